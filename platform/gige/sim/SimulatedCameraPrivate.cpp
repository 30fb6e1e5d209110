/*
 * Runs a camera as two threads over one set of registers, which the Aravis fake camera holds. The
 * control thread turns GVCP datagrams into register reads and writes, and a client write that is
 * let through ends in OnRegisterWritten, where starting, latching and centring happen; feature
 * calls on the camera side reach the same registers by name. The stream thread sleeps until the
 * registers ask for pictures, captures a frame with all that sending needs, and sends it with the
 * lock released. One mutex guards registers, clock, controller and recent frames, and the helpers
 * that touch them expect their caller to hold it.
 */
#include "SimulatedCameraPrivate.h"

#include "GigeError.h"
#include "GigeTypes.h"
#include "SimulatedScene.h"
#include "SimulatorProtocol.h"

#include <QRegularExpression>
#include <QTemporaryFile>

// GLib's headers name a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <arv.h>
#pragma pop_macro("signals")

#include <algorithm>
#include <cmath>
#include <cstring>
#include <poll.h>

namespace Hv::Gige::Sim
{

using namespace Protocol;

namespace
{

constexpr quint32 LoopbackNet = 0x7f000000;
constexpr quint32 LoopbackMask = 0xff000000;
// Payload packets sent back to back before the sender pauses.
constexpr int PacketsPerBurst = 8;
// Part of a frame period over which one frame's packets are spread.
constexpr double SpreadFraction = 0.75;
// The camera's frame memory: the latest frames whose packets a resend request can still
// get, as many as fit in it, and never fewer than a few. A receiver held up on a busy
// machine asks late, and a camera that forgot the frame leaves it to time out.
constexpr size_t FrameMemoryBytes = 64 * 1024 * 1024;
// These stay even when they exceed the byte limit: four frames of 20 MB are 80 MB and none is
// dropped. Frames of 921600 bytes (640 × 480 RGB) reach the limit at 72.
constexpr size_t RecentFramesAtLeast = 4;

// Checked at creation, before a FORCEIP move and before stream packets go out, so that pictures
// stay on this machine.
bool IsLoopback(quint32 address)
{
    return (address & LoopbackMask) == LoopbackNet;
}

// Takes the digits with colons, dashes, dots or no separators: "02:00:7f:0c:22:0a" becomes
// 0x02007f0c220a. The length is checked after the separators are gone, so a shortened pair such as
// "2:0" is refused.
quint64 ParseMac(const QString& text)
{
    QString digits = text;
    digits.remove(QRegularExpression(QStringLiteral("[:\\-.]")));
    bool ok = false;
    const quint64 value = digits.toULongLong(&ok, 16);
    if (!ok || digits.size() != 12)
        throw GigeError(GigeError::Kind::Other, QStringLiteral("Not a MAC address: %1").arg(text));
    return value;
}

// Walks from the highest of the six bytes (shift 40) down to the lowest and pads each to two
// digits, so 0x0a gives "0a".
QString MacText(quint64 mac)
{
    QStringList pairs;
    for (int shift = 40; shift >= 0; shift -= 8)
        pairs << QStringLiteral("%1").arg((mac >> shift) & 0xff, 2, 16, QLatin1Char('0'));
    return pairs.join(QLatin1Char(':'));
}

// Fifteen digits hide the rounding noise of a double: 0.1 + 0.2 reads "0.3", not
// 0.30000000000000004.
QString FloatText(double value)
{
    return QString::number(value, 'g', 15);
}

double ParseNumber(const FeatureBinding& feature, const QString& value)
{
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok)
        throw GigeError(GigeError::Kind::Other,
                        QStringLiteral("%1 takes a number, not \"%2\"").arg(feature.Name, value));
    return number;
}

// Clamps to the register's range before rounding, because converting an out-of-range double to an
// integer is undefined. -3 gives 0, 2.5 gives 3 and 5e9 gives 0xffffffff. The first test is
// written as a negation so that NaN also gives 0.
quint32 ToRegister(double value)
{
    if (!(value > 0.0))
        return 0;
    if (value >= 4294967295.0)
        return 0xffffffffu;
    return quint32(std::llround(value));
}

} // namespace

// Fills the registers, then binds the sockets, and starts the threads last, so that neither thread
// meets a half-built camera. Throws GigeError for an address outside loopback, an unusable serial
// or MAC address, a frame rate not above 0, or a description that cannot be written or loaded.
SimulatedCameraPrivate::SimulatedCameraPrivate(const CameraSetup& setup, quint32 address)
    : Setup(setup), _family(CameraFamily::Get(setup.CameraFamily)), _clock(setup.TickFrequency)
{
    if (!IsLoopback(address))
        throw GigeError(GigeError::Kind::Other,
                        QStringLiteral("A simulated camera lives on loopback, not on %1").arg(Ipv4Text(address)));
    const QByteArray serial = setup.Serial.toUtf8();
    // The serial number register has 16 bytes and WriteText keeps one for the closing zero. The
    // limit counts UTF-8 bytes, not characters.
    if (serial.isEmpty() || serial.size() > 15)
        throw GigeError(GigeError::Kind::Other,
                        QStringLiteral("A camera serial has 1 to 15 bytes: \"%1\"").arg(setup.Serial));
    _mac = setup.MacAddress.isEmpty() ? (quint64(0x0200) << 32) | address : ParseMac(setup.MacAddress);
    _footFrame = setup.FootFrame;
    _jumpPeriodMs = setup.JumpPeriodMs;

    // The register model reads its description from a file.
    const QByteArray& served = setup.Description.isEmpty() ? _family.GetDescription() : setup.Description;
    // The file is removed when this object goes out of scope at the end of the constructor. It has
    // to be flushed before the model opens it by name, or the model could read a shortened
    // description.
    QTemporaryFile description;
    if (!description.open() || description.write(served) != served.size() || !description.flush())
        throw GigeError(GigeError::Kind::Io, QStringLiteral("Cannot write the camera description"));
    _fake = arv_fake_camera_new_full(serial.constData(), description.fileName().toLocal8Bit().constData());
    if (!_fake)
        throw GigeError(GigeError::Kind::InvalidDescription, QStringLiteral("Cannot create the register model"));

    try
    {
        // The size is kept because DescriptionEnd uses it to tell which addresses above the
        // registers a client may still read.
        arv_fake_camera_get_genicam_xml(_fake, &_descriptionSize);
        // From here on, filling a buffer calls FillScene with this object, in place of the model's
        // own test pattern.
        arv_fake_camera_set_fill_pattern(_fake, &FillScene, this);
        IndexFeatures();
        std::lock_guard<std::mutex> lock(_mutex);
        WriteWord(Bootstrap::Version, 0x00020000);
        WriteWord(Bootstrap::DeviceMode, Bootstrap::DeviceModeValue);
        WriteWord(Bootstrap::MacHigh, quint32(_mac >> 32));
        WriteWord(Bootstrap::MacLow, quint32(_mac));
        // Persistent IP, DHCP and link-local supported; persistent and link-local on.
        WriteWord(Bootstrap::SupportedIpConfiguration, 0x7);
        WriteWord(Bootstrap::CurrentIpConfiguration, 0x5);
        SetReportedNetworkLocked(address, 0xffffff00, 0);
        WriteText(Bootstrap::ManufacturerName, 32, setup.Manufacturer);
        WriteText(Bootstrap::ModelName, 32, setup.Model);
        WriteText(Bootstrap::DeviceVersion, 32, setup.Version);
        WriteText(Bootstrap::ManufacturerInfo, 48,
                  QStringLiteral("Simulated camera, %1 family").arg(_family.GetName()));
        WriteText(Bootstrap::SerialNumber, 16, setup.Serial);
        WriteText(Bootstrap::UserName, 16, QString());
        WriteWord(Bootstrap::MessageChannelCount, 0);
        WriteWord(Bootstrap::GvcpCapability, Bootstrap::Capabilities);
        WriteWord(Bootstrap::ControlPrivilege, 0);
        WriteWord(Bootstrap::TimestampControl, 0);
        SetClockRegisters();

        const auto now = Clock::now();
        // The family's defaults go first, so the setup's own values written below win where both
        // name the same register.
        for (const auto& [name, value] : _family.GetDefaults())
            WriteFeature(Binding(name), value);
        // The sensor grows to hold the picture: a setup 2048 wide on a 1920 sensor gets a sensor
        // width of 2048. CaptureFrame sends nothing for a picture larger than the sensor.
        WriteWord(Camera::SensorWidth, quint32(std::max(setup.SensorWidth, setup.Width)));
        WriteWord(Camera::SensorHeight, quint32(std::max(setup.SensorHeight, setup.Height)));
        WriteWord(Camera::Width, quint32(setup.Width));
        WriteWord(Camera::Height, quint32(setup.Height));
        WriteWord(Camera::OffsetX, 0);
        WriteWord(Camera::OffsetY, 0);
        WriteWord(Camera::PixelFormat, setup.PixelFormat);
        WriteWord(Camera::Acquisition, 0);
        WriteWord(Camera::ScanType, 0);
        if (!(setup.FrameRate > 0.0))
            throw GigeError(GigeError::Kind::Other, QStringLiteral("A camera's frame rate must be above 0"));
        // The register holds a period in microseconds, so 25 frames a second become 40000.
        WriteWord(Camera::FramePeriod, ToRegister(1000000.0 / setup.FrameRate));
        WriteWord(Camera::TickFrequencyAvailable, setup.TickFrequencyReadable ? 1 : 0);
        WriteWord(Camera::GammaEnabledAvailable, setup.GammaEnabledNode ? 1 : 0);
        // The two ways to switch the frame rate exclude each other: exactly one of the two
        // availability registers below is 1.
        const bool enabledAndAuto = setup.FrameRateSwitch == CameraSetup::FrameRateNodes::EnabledAndAuto;
        WriteWord(Camera::FrameRateEnabledAvailable, enabledAndAuto ? 1 : 0);
        WriteWord(Camera::FrameRateEnableAvailable, enabledAndAuto ? 0 : 1);
        WriteWord(Camera::TimestampLatchAvailable, setup.TimestampLatch ? 1 : 0);
        _gainAutoSince = now;
        _balanceSince = now;

        // Binding throws when the address or its GVCP port is in use, and the handler below then
        // undoes the construction. The stream socket asks for port 0, which lets the system choose
        // one; the chosen port is then published in its register.
        _control = std::make_shared<UdpSocket>(address, GvcpPort);
        _stream = std::make_shared<UdpSocket>(address, 0);
        WriteWord(Bootstrap::StreamSourcePort, _stream->GetPort());
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor throws, so the register
        // model has to be let go here.
        g_clear_object(&_fake);
        throw;
    }

    // Both loops catch what one datagram or frame can throw; this is the last guard.
    _controlThread = std::thread([this] {
        try
        {
            ControlLoop();
        }
        catch (...)
        {
        }
    });
    _streamThread = std::thread([this] {
        try
        {
            StreamLoop();
        }
        catch (...)
        {
        }
    });
}

// Sets the stop flag first, then wakes both threads, since either may be asleep. A frame being
// sent gives up at its next burst.
SimulatedCameraPrivate::~SimulatedCameraPrivate()
{
    _stopping = true;
    _controlWake.Signal();
    {
        // Signalling under the lock closes a gap: without it the stream thread could test the
        // flag, miss this signal and then wait for good.
        std::lock_guard<std::mutex> lock(_mutex);
        _streamWake.notify_all();
    }
    if (_controlThread.joinable())
        _controlThread.join();
    if (_streamThread.joinable())
        _streamThread.join();
    // Freed after both joins, because the threads use the model and the buffer until they end.
    g_clear_object(&_buffer);
    g_clear_object(&_fake);
}

// Register model access

quint32 SimulatedCameraPrivate::ReadWord(quint32 address) const
{
    // Stays 0 when the address lies beyond the registers, so a caller cannot tell such an address
    // from a register that holds 0.
    guint32 value = 0;
    if (address + 4 <= Camera::MemorySize)
        arv_fake_camera_read_register(_fake, address, &value);
    return value;
}

void SimulatedCameraPrivate::WriteWord(quint32 address, quint32 value)
{
    // A write beyond the registers is dropped without an error. No side effects run here; callers
    // that want them call OnRegisterWritten afterwards.
    if (address + 4 <= Camera::MemorySize)
        arv_fake_camera_write_register(_fake, address, value);
}

double SimulatedCameraPrivate::ReadDouble(quint32 address) const
{
    // Registers are big-endian, so the eight bytes are turned into host order as an integer first
    // and then copied bit by bit into the double.
    uchar bytes[8] = {};
    arv_fake_camera_read_memory(_fake, address, sizeof(bytes), bytes);
    const quint64 bits = qFromBigEndian<quint64>(bytes);
    double value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

void SimulatedCameraPrivate::WriteDouble(quint32 address, double value)
{
    // The reverse of ReadDouble: the bits are copied into an integer, which can be byte-swapped
    // without passing through an invalid double.
    quint64 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    uchar bytes[8];
    qToBigEndian<quint64>(bits, bytes);
    arv_fake_camera_write_memory(_fake, address, sizeof(bytes), bytes);
}

// Writes the whole field, so that no rest of a longer earlier text survives. At most length - 1
// bytes are taken and the field ends in a zero: a 16-byte field holds 15 bytes. The length must be
// at least 1.
void SimulatedCameraPrivate::WriteText(quint32 address, quint32 length, const QString& text)
{
    std::vector<uchar> bytes(length, 0);
    const QByteArray utf8 = text.toUtf8().left(int(length) - 1);
    std::memcpy(bytes.data(), utf8.constData(), size_t(utf8.size()));
    arv_fake_camera_write_memory(_fake, address, length, bytes.data());
}

quint32 SimulatedCameraPrivate::DescriptionEnd() const
{
    // The description is served directly above the registers, so this is the first address a
    // client can neither read nor write.
    return Camera::MemorySize + quint32(_descriptionSize);
}

// Features

const FeatureBinding& SimulatedCameraPrivate::Binding(const QString& name) const
{
    // Turns an unknown name into an error, so that callers can use the result without a null
    // check. The binding belongs to the family, not to this camera.
    const FeatureBinding* feature = _family.Find(name);
    if (!feature)
        throw GigeError(GigeError::Kind::NodeMissing, name);
    return *feature;
}

quint32 SimulatedCameraPrivate::EntryAddress(const FeatureBinding& feature) const
{
    // A stride of 0 marks a feature without an index. Otherwise the index register picks the entry
    // and is held to the last one: with 3 entries, a stride of 16 and an index of 7, the result
    // lies 32 bytes above the first entry.
    if (feature.IndexStride == 0)
        return feature.Address;
    const quint32 index = std::min<quint32>(ReadWord(feature.IndexAddress), quint32(feature.IndexCount - 1));
    return feature.Address + index * feature.IndexStride;
}

// Builds the map from register word to feature that ClientWrite uses to find out which features a
// write touches. Several features may share a word, and an indexed feature is entered for each of
// its entries.
void SimulatedCameraPrivate::IndexFeatures()
{
    const QList<FeatureBinding>& features = _family.GetFeatures();
    for (int i = 0; i < features.size(); ++i)
    {
        const FeatureBinding& feature = features[i];
        // The payload size is computed from the image format and has no register of its own to
        // write.
        if (feature.Layout == FeatureBinding::Encoding::Payload)
            continue;
        for (int entry = 0; entry < feature.IndexCount; ++entry)
        {
            const quint32 start = feature.Address + quint32(entry) * feature.IndexStride;
            // Starts at the word that holds the first byte: a feature at 0x102 with 4 bytes is
            // entered under 0x100 and 0x104.
            for (quint32 word = start & ~3u; word < start + feature.Length; word += 4)
                _featuresByWord.insert(word, i);
        }
    }
}

// Gives the feature in the text form that WriteFeature takes back. An indexed feature is read at
// the entry its selector points to, and a command reads as an empty text.
QString SimulatedCameraPrivate::ReadFeature(const FeatureBinding& feature) const
{
    using Encoding = FeatureBinding::Encoding;
    using Type = FeatureBinding::Type;
    if (feature.NodeType == Type::Command)
        return QString();
    const quint32 address = EntryAddress(feature);
    switch (feature.Layout)
    {
    case Encoding::Word:
    case Encoding::LowHalf:
    {
        quint32 value = ReadWord(address);
        // The upper half of such a register holds flags of other features, which must not show up
        // in the number.
        if (feature.Layout == Encoding::LowHalf)
            value &= Bootstrap::PacketSizeMask;
        if (feature.NodeType == Type::Boolean)
            return value ? QStringLiteral("1") : QStringLiteral("0");
        // A value that matches no entry falls through to the plain number, so a client's odd write
        // remains visible.
        if (feature.NodeType == Type::Enumeration)
            for (const auto& [entry, entryValue] : feature.Entries)
                if (entryValue == value)
                    return entry;
        return QString::number(value);
    }
    case Encoding::WordPair:
        return QString::number((quint64(ReadWord(address)) << 32) | ReadWord(address + 4));
    case Encoding::Double:
        return FloatText(ReadDouble(address));
    case Encoding::Scaled:
        return FloatText(ReadWord(address) / feature.Scale);
    case Encoding::Reciprocal:
    {
        // With a scale of 1000000, a period of 33367 gives 299.7 tenths, rounded to 300, and so
        // reads "30". A period of 0 reads "0" instead of being divided by.
        const quint32 period = ReadWord(address);
        // Tenths, as the description reads it back.
        return period ? FloatText(std::round(feature.Scale * 10.0 / period) / 10.0) : QStringLiteral("0");
    }
    case Encoding::Text:
    {
        // One byte more than the field, left at 0, ends the text even when the field is full.
        std::vector<char> bytes(feature.Length + 1, 0);
        arv_fake_camera_read_memory(_fake, address, feature.Length, bytes.data());
        return QString::fromUtf8(bytes.data());
    }
    case Encoding::Payload:
    {
        // 640 × 480 at 24 bits a pixel gives 921600 bytes. The product is formed in 64 bits, as
        // large sizes would overflow 32.
        const quint64 bits = quint64(ReadWord(Camera::Width)) * ReadWord(Camera::Height)
                             * quint64(PixelFormats::BitsPerPixel(ReadWord(Camera::PixelFormat)));
        return QString::number(bits / 8);
    }
    }
    return QString();
}

// Writes from the camera side, past refusals, locks and read-only marks, which ClientWrite applies
// to clients. A text that does not parse throws before anything is stored, so the register keeps
// its old value.
void SimulatedCameraPrivate::WriteFeature(const FeatureBinding& feature, const QString& value)
{
    using Encoding = FeatureBinding::Encoding;
    using Type = FeatureBinding::Type;
    const auto now = Clock::now();
    const quint32 address = EntryAddress(feature);
    if (feature.NodeType == Type::Command)
    {
        // The test packet bit shares its register with the packet size. It is added to what is
        // there, since writing the bit alone would clear the size that the test packet needs.
        if (feature.Layout == Encoding::Word && feature.CommandValue == Bootstrap::FireTestPacket)
            WriteWord(address, ReadWord(address) | feature.CommandValue);
        else
            WriteWord(address, feature.CommandValue);
        OnRegisterWritten(address, now);
        return;
    }
    const QString text = value.trimmed();
    switch (feature.Layout)
    {
    case Encoding::Word:
    case Encoding::LowHalf:
    {
        quint32 word = 0;
        if (feature.NodeType == Type::Boolean)
        {
            if (text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                word = 1;
            else if (text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                word = 0;
            else
                throw GigeError(GigeError::Kind::Other,
                                QStringLiteral("%1 takes 1 or 0, not \"%2\"").arg(feature.Name, value));
        }
        else if (feature.NodeType == Type::Enumeration)
        {
            bool found = false;
            for (const auto& [entry, entryValue] : feature.Entries)
                if (entry == text)
                {
                    word = entryValue;
                    found = true;
                }
            if (!found)
                throw GigeError(GigeError::Kind::Other,
                                QStringLiteral("%1 has no entry \"%2\"").arg(feature.Name, value));
        }
        else
        {
            bool ok = false;
            word = quint32(text.toLongLong(&ok));
            if (!ok)
                throw GigeError(GigeError::Kind::Other,
                                QStringLiteral("%1 takes a whole number, not \"%2\"").arg(feature.Name, value));
        }
        // Replaces the low half and keeps the flags above it: 0x40000000 + 1500 with a new value
        // of 9000 becomes 0x40000000 + 9000.
        if (feature.Layout == Encoding::LowHalf)
            word = (ReadWord(address) & ~Bootstrap::PacketSizeMask) | (word & Bootstrap::PacketSizeMask);
        WriteWord(address, word);
        OnRegisterWritten(address, now);
        return;
    }
    case Encoding::WordPair:
    {
        bool ok = false;
        const quint64 number = text.toULongLong(&ok);
        if (!ok)
            throw GigeError(GigeError::Kind::Other,
                            QStringLiteral("%1 takes a whole number, not \"%2\"").arg(feature.Name, value));
        // High word first, as ReadFeature puts them together. The caller's lock keeps a reader
        // from seeing one new half beside one old.
        WriteWord(address, quint32(number >> 32));
        WriteWord(address + 4, quint32(number));
        return;
    }
    case Encoding::Double:
        WriteDouble(address, ParseNumber(feature, text));
        return;
    case Encoding::Scaled:
        // A negative number ends as 0 and one too large as 0xffffffff, without an error.
        WriteWord(address, ToRegister(ParseNumber(feature, text) * feature.Scale));
        OnRegisterWritten(address, now);
        return;
    case Encoding::Reciprocal:
    {
        const double number = ParseNumber(feature, text);
        // Rules out a division by 0 as well as negative rates and NaN. A rate of 25 with a scale
        // of 1000000 stores 40000.
        if (!(number > 0.0))
            throw GigeError(GigeError::Kind::Other, QStringLiteral("%1 must be above 0").arg(feature.Name));
        WriteWord(address, ToRegister(feature.Scale / number));
        OnRegisterWritten(address, now);
        return;
    }
    case Encoding::Text:
        WriteText(address, feature.Length, value);
        return;
    case Encoding::Payload:
        throw GigeError(GigeError::Kind::AccessRefused, QStringLiteral("%1 follows the image format").arg(feature.Name));
    }
}

// Tells whether any byte of the range belongs to a protected register. A block write that covers
// one protected word is therefore refused whole.
bool SimulatedCameraPrivate::IsReadOnlyRange(quint32 address, quint32 size) const
{
    // Bootstrap registers a client may not change (identity, capabilities, clock).
    static const quint32 ranges[][2] = {
        {Bootstrap::Version, Bootstrap::CurrentIpConfiguration},
        {Bootstrap::CurrentIpConfiguration + 4, Bootstrap::UserName},
        {Bootstrap::FirstUrl, Bootstrap::NetworkInterfaceCount + 4},
        {Bootstrap::MessageChannelCount, Bootstrap::HeartbeatTimeout},
        {Bootstrap::TickFrequencyHigh, Bootstrap::TimestampControl},
        {Bootstrap::TimestampValueHigh, Bootstrap::TimestampValueLow + 4},
        {Bootstrap::StreamSourcePort, Bootstrap::StreamSourcePort + 4},
        // Which nodes the camera offers.
        {Camera::TickFrequencyAvailable, Camera::AvailabilityEnd},
    };
    // The end of each range is exclusive. For a range from 0x100 to 0x108, 8 bytes at 0xfc reach
    // up to 0x104 and overlap, while 4 bytes at 0xfc stop just before it.
    for (const auto& range : ranges)
        if (address < range[1] && address + size > range[0])
            return true;
    return false;
}

// Automatic functions, side effects, control

void SimulatedCameraPrivate::UpdateAutomatics(Clock::time_point now)
{
    // Brings the registers up to the given moment, and so has to run before they are read. The
    // gain is computed from its base and the time since then, not added up step by step, so it
    // does not matter how often this is called: base 3 dB, drift 1 dB a second and 2.5 seconds
    // give 5.5 dB.
    if (ReadWord(Camera::GainMode) == Camera::AutoContinuous)
    {
        const double seconds = std::chrono::duration<double>(now - _gainAutoSince).count();
        const double maximum = _family.GetGainRegisterMaximum() / Camera::GainScale;
        const double gain = std::clamp(_gainAutoBase + _gainDrift * seconds, 0.0, maximum);
        // Written without OnRegisterWritten, which would take this gain as a new base and restart
        // the time.
        WriteWord(Camera::GainRaw, ToRegister(gain * Camera::GainScale));
    }
    // A negative duration leaves the one-shot balance running for good. Otherwise it ends at the
    // first call after the time is up, switches the mode off and puts the results into the red and
    // blue entries.
    if (_balancing && _balanceOnceMilliseconds >= 0
        && now - _balanceSince >= std::chrono::milliseconds(_balanceOnceMilliseconds))
    {
        _balancing = false;
        WriteWord(Camera::BalanceWhiteAuto, Camera::AutoOff);
        WriteDouble(Camera::BalanceRatio, _balanceRed);
        WriteDouble(Camera::BalanceRatio + 16, _balanceBlue);
    }
}

// Carries out what a register write means beyond the stored value. It has to be called after the
// write, because it reads the value back. The writes it makes itself use WriteWord and so do not
// come round here again.
void SimulatedCameraPrivate::OnRegisterWritten(quint32 address, Clock::time_point now)
{
    const quint32 value = ReadWord(address);
    switch (address)
    {
    case Camera::Acquisition:
        if (value != 0)
        {
            // A new start counts the scene from frame 0 again, even when the camera is already
            // acquiring. The restart flag makes the stream loop send at once, without waiting for
            // the old frame time.
            _sceneFrame = 0;
            _restartStream = true;
        }
        _streamWake.notify_all();
        break;
    case Camera::AcquisitionStop:
        // Cleared before anything else, so the command register reads 0 again and the next stop is
        // seen as new.
        WriteWord(Camera::AcquisitionStop, 0);
        if (value != 0)
            StopAcquisition();
        break;
    case Camera::GainMode:
        // One-shot gain is finished as soon as it is asked for: the mode falls back to off and the
        // gain stays as it is.
        if (value == Camera::AutoOnce)
            WriteWord(Camera::GainMode, Camera::AutoOff);
        // The drift continues from the gain of this moment. Without a new base, switching to
        // continuous would count the time since some earlier change.
        _gainAutoBase = ReadWord(Camera::GainRaw) / Camera::GainScale;
        _gainAutoSince = now;
        break;
    case Camera::GainRaw:
        // A gain written while automatic gain runs becomes its new starting point; otherwise the
        // next update would overwrite it.
        _gainAutoBase = value / Camera::GainScale;
        _gainAutoSince = now;
        break;
    case Camera::BalanceWhiteAuto:
        // Any value other than one-shot also ends a balance in progress, which then leaves the
        // ratios untouched.
        _balancing = value == Camera::AutoOnce;
        _balanceSince = now;
        break;
    case Bootstrap::TimestampControl:
        // Reset comes before latch, so a write with both bits set latches the clock after its
        // reset.
        if (value & Bootstrap::TimestampReset)
            _clock.Reset();
        if (value & Bootstrap::TimestampLatch)
        {
            const quint64 ticks = _clock.GetTicks();
            WriteWord(Bootstrap::TimestampValueHigh, quint32(ticks >> 32));
            WriteWord(Bootstrap::TimestampValueLow, quint32(ticks));
        }
        WriteWord(Bootstrap::TimestampControl, 0);
        break;
    case Camera::TimestampLatch:
        // 125000000 ticks at 125 MHz give 1000000000 nanoseconds. The product needs 128 bits: at
        // that frequency 64 bits would overflow after about 147 seconds. The frequency is held to
        // at least 1 to avoid a division by 0.
        if (value != 0)
        {
            // Nanoseconds whatever the tick frequency, as the latch node promises.
            const auto nanoseconds = quint64((unsigned __int128)_clock.GetTicks() * 1000000000u /
                                             std::max<quint64>(_clock.GetTickFrequency(), 1));
            WriteWord(Camera::TimestampLatchValueHigh, quint32(nanoseconds >> 32));
            WriteWord(Camera::TimestampLatchValueLow, quint32(nanoseconds));
        }
        WriteWord(Camera::TimestampLatch, 0);
        break;
    case Camera::Width:
    case Camera::Height:
    case Camera::CenterX:
    case Camera::CenterY:
        CentrePicture();
        break;
    case Bootstrap::StreamPacketSize:
        if (value & Bootstrap::FireTestPacket)
        {
            // The bit is taken out before sending, so the register reads as a plain size again and
            // each write with the bit fires one packet.
            WriteWord(Bootstrap::StreamPacketSize, value & ~Bootstrap::FireTestPacket);
            SendTestPacket();
        }
        break;
    case Camera::FramePeriod:
    case Camera::AcquisitionMode:
    case Bootstrap::StreamPort:
    case Bootstrap::StreamDestination:
        // Wakes the stream thread to look at the registers again. A changed frame period counts
        // from the frame after the next, since the time already set for the next frame stays.
        _streamWake.notify_all();
        break;
    default:
        break;
    }
}

// Recomputes the offset of each direction whose centring is on; a direction with centring off
// keeps the offset it has.
void SimulatedCameraPrivate::CentrePicture()
{
    // Offsets kept even, the offsets' increment.
    const quint32 width = ReadWord(Camera::Width);
    const quint32 height = ReadWord(Camera::Height);
    // The size test keeps the unsigned subtraction from wrapping round. A sensor of 1200 and a
    // height of 482 leave 718, half of that is 359, and clearing the lowest bit gives 358.
    if (ReadWord(Camera::CenterX) != 0 && width <= ReadWord(Camera::SensorWidth))
        WriteWord(Camera::OffsetX, ((ReadWord(Camera::SensorWidth) - width) / 2) & ~1u);
    if (ReadWord(Camera::CenterY) != 0 && height <= ReadWord(Camera::SensorHeight))
        WriteWord(Camera::OffsetY, ((ReadWord(Camera::SensorHeight) - height) / 2) & ~1u);
}

// Clears the register that ShouldStream looks at. A frame already being sent is finished; the
// stream loop stops before the following one.
void SimulatedCameraPrivate::StopAcquisition()
{
    WriteWord(Camera::Acquisition, 0);
    _streamWake.notify_all();
}

// Does nothing without a controller. The time-out register is read at each call, so a controller
// can change it while connected. At 3000 ms, a silence of exactly 3000 ms still keeps control.
void SimulatedCameraPrivate::CheckHeartbeat(Clock::time_point now)
{
    if (!_controller)
        return;
    const auto timeout = std::chrono::milliseconds(ReadWord(Bootstrap::HeartbeatTimeout));
    if (now - _controller->LastSeen > timeout)
        DropController();
}

void SimulatedCameraPrivate::DropController()
{
    // Losing the controller resets the stream channel's acquisition, as a
    // camera does after a heartbeat time-out.
    _controller.reset();
    WriteWord(Bootstrap::ControlPrivilege, 0);
    StopAcquisition();
}

// Has to follow each change of the clock's frequency, since clients convert ticks to time with
// these registers.
void SimulatedCameraPrivate::SetClockRegisters()
{
    const quint64 frequency = _clock.GetTickFrequency();
    WriteWord(Bootstrap::TickFrequencyHigh, quint32(frequency >> 32));
    WriteWord(Bootstrap::TickFrequencyLow, quint32(frequency));
}

void SimulatedCameraPrivate::SetReportedNetworkLocked(quint32 address, quint32 mask, quint32 gateway)
{
    WriteWord(Bootstrap::CurrentIp, address);
    WriteWord(Bootstrap::CurrentMask, mask);
    WriteWord(Bootstrap::CurrentGateway, gateway);
}

// Sends one datagram of the configured packet size, which tells a client whether packets that
// large get through. Nothing goes out without a destination and port, for a size too small for the
// header, or towards an address outside loopback.
void SimulatedCameraPrivate::SendTestPacket()
{
    const quint32 destination = ReadWord(Bootstrap::StreamDestination);
    const quint16 port = quint16(ReadWord(Bootstrap::StreamPort) & 0xffff);
    // The packet size register counts the IP and UDP headers, which the system adds, so the
    // datagram itself is that much smaller.
    const int size = int(ReadWord(Bootstrap::StreamPacketSize) & Bootstrap::PacketSizeMask) - Gvsp::IpUdpOverhead;
    if (destination == 0 || port == 0 || size < Gvsp::HeaderSize || !IsLoopback(destination))
        return;
    // A test packet carries its size and nothing else of meaning.
    std::vector<uchar> packet(size_t(size), 0);
    WriteU32(packet.data() + 4, quint32(Gvsp::FormatPayload) << 24);
    _stream->SendTo(packet.data(), size, destination, port);
}

// GVCP

void SimulatedCameraPrivate::OnSegmentDatagram(const uchar* data, int size, quint32 from, quint16 fromPort)
{
    // Takes broadcasts that the segment received for its cameras. The last argument marks them,
    // and HandleDatagram then goes no further than discovery and FORCEIP.
    if (_silent)
        return;
    std::lock_guard<std::mutex> lock(_mutex);
    HandleDatagram(data, size, from, fromPort, true);
}

// Puts the acknowledge header (status, command, payload length, request id) before the payload.
// The id is repeated from the request, as this is how a client pairs an answer with its question.
void SimulatedCameraPrivate::Answer(quint16 status, quint16 command, quint16 id, const std::vector<uchar>& payload,
                                    quint32 to, quint16 toPort, const std::shared_ptr<UdpSocket>& socket) const
{
    std::vector<uchar> datagram(HeaderSize + payload.size());
    WriteU16(datagram.data(), status);
    WriteU16(datagram.data() + 2, command);
    WriteU16(datagram.data() + 4, quint16(payload.size()));
    WriteU16(datagram.data() + 6, id);
    if (!payload.empty())
        std::memcpy(datagram.data() + HeaderSize, payload.data(), payload.size());
    socket->SendTo(datagram.data(), int(datagram.size()), to, toPort);
}

// Sorts a GVCP datagram by who may send it. Discovery and FORCEIP are open to any host, resend
// requests come from the receiver's stream socket, and the register commands that follow depend on
// who holds control. The caller holds the lock.
void SimulatedCameraPrivate::HandleDatagram(const uchar* data, int size, quint32 from, quint16 fromPort,
                                            bool viaSegment)
{
    // Anything that is not a well-formed command goes unanswered.
    if (size < HeaderSize || data[0] != CommandKey)
        return;
    const quint8 flags = data[1];
    const quint16 command = ReadU16(data + 2);
    const quint16 length = ReadU16(data + 4);
    const quint16 id = ReadU16(data + 6);
    // The length in the header must fit the bytes that arrived; the reads from the body below rely
    // on it. Extra bytes at the end are ignored.
    if (HeaderSize + int(length) > size)
        return;
    const uchar* body = data + HeaderSize;
    const auto now = Clock::now();

    if (command == DiscoveryCommand)
    {
        std::vector<uchar> payload(DiscoveryDataSize);
        // The discovery answer is the start of the bootstrap registers as they are, so a changed
        // name or reported address shows up without further work.
        arv_fake_camera_read_memory(_fake, 0, DiscoveryDataSize, payload.data());
        Answer(Success, DiscoveryAnswer, id, payload, from, fromPort, _control);
        return;
    }
    if (command == ForceIpCommand)
    {
        if (length >= ForceIpBodySize)
            HandleForceIp(body, id, from, fromPort);
        return;
    }
    // Reading or writing registers needs the camera's own address, as a broadcast would reach
    // every camera of the segment.
    if (viaSegment)
        return;
    // The receiver asks from its stream socket, not from the controller's: no
    // heartbeat, no privilege, and no acknowledge, which the command does not have.
    if (command == PacketResendCommand)
    {
        HandlePacketResend(body, length, flags & FlagExtendedIds);
        return;
    }

    // Checked before the sender's time is renewed, so a controller that comes back after the
    // time-out finds control lost and has to ask for it again.
    CheckHeartbeat(now);
    UpdateAutomatics(now);
    const bool fromController = _controller && _controller->Address == from && _controller->Port == fromPort;
    // Any register or memory command from the controller counts as a sign of life, not just a read
    // of the privilege register.
    if (fromController)
        _controller->LastSeen = now;
    const bool heldByOther = _controller && !fromController;
    // Other hosts may still read under plain control; exclusive control shuts them out of reading
    // too.
    const bool exclusive = ReadWord(Bootstrap::ControlPrivilege) & Bootstrap::PrivilegeExclusive;

    switch (command)
    {
    case ReadRegisterCommand:
    {
        if (length == 0 || length % 4 != 0)
            return;
        std::vector<uchar> values;
        quint16 status = Success;
        if (heldByOther && exclusive)
            status = AccessDenied;
        // Stops at the first bad address. The answer then carries that status and the values read
        // up to there.
        for (int i = 0; status == Success && i < length / 4; ++i)
        {
            const quint32 address = ReadU32(body + i * 4);
            if (address % 4 != 0)
                status = BadAlignment;
            else if (address >= DescriptionEnd())
                status = InvalidAddress;
            else
            {
                // The bytes are passed on as stored, already big-endian. Reading memory and not a
                // register also lets a client reach the description above the registers.
                uchar word[4];
                arv_fake_camera_read_memory(_fake, address, 4, word);
                values.insert(values.end(), word, word + 4);
            }
        }
        Answer(status, ReadRegisterAnswer, id, values, from, fromPort, _control);
        return;
    }
    case WriteRegisterCommand:
    {
        if (length == 0 || length % 8 != 0)
            return;
        quint16 status = heldByOther ? AccessDenied : Success;
        int written = 0;
        // Pairs of address and value are written in order until one fails, and those before it
        // stay written.
        for (int i = 0; status == Success && i < length / 8; ++i)
        {
            const quint32 address = ReadU32(body + i * 8);
            if (address % 4 != 0)
            {
                status = BadAlignment;
                break;
            }
            status = ClientWrite(address, body + i * 8 + 4, 4, from, fromPort, now);
            if (status == Success)
                ++written;
        }
        // Reports how many pairs were written: if the second of three is refused, the answer says
        // 1 and the third was never tried.
        std::vector<uchar> index(4, 0);
        WriteU16(index.data() + 2, quint16(written));
        Answer(status, WriteRegisterAnswer, id, index, from, fromPort, _control);
        return;
    }
    case ReadMemoryCommand:
    {
        if (length != 8)
            return;
        const quint32 address = ReadU32(body);
        const quint32 count = ReadU32(body + 4) & 0xffff;
        quint16 status = Success;
        if (heldByOther && exclusive)
            status = AccessDenied;
        else if (count == 0 || count > quint32(MaximumMemoryBlock))
            status = InvalidParameter;
        // Clients round the description's last block up: past its end reads as zeros.
        else if (address >= DescriptionEnd())
            status = InvalidAddress;
        std::vector<uchar> payload;
        if (status == Success)
        {
            // The answer repeats the address before the data, hence the 4 extra bytes.
            payload.resize(4 + count);
            WriteU32(payload.data(), address);
            arv_fake_camera_read_memory(_fake, address, count, payload.data() + 4);
        }
        Answer(status, ReadMemoryAnswer, id, payload, from, fromPort, _control);
        return;
    }
    case WriteMemoryCommand:
    {
        if (length <= 4)
            return;
        const quint32 address = ReadU32(body);
        const quint32 count = length - 4u;
        // A memory write is taken whole or not at all, so the answer reports either all bytes or
        // 0.
        const quint16 status =
            heldByOther ? quint16(AccessDenied) : ClientWrite(address, body + 4, count, from, fromPort, now);
        std::vector<uchar> index(4, 0);
        WriteU16(index.data() + 2, quint16(status == Success ? count : 0));
        Answer(status, WriteMemoryAnswer, id, index, from, fromPort, _control);
        return;
    }
    default:
        // An unknown command gets an answer if its sender asked for one. An acknowledge has the
        // number of its command plus 1.
        if (flags & FlagAcknowledge)
            Answer(NotImplemented, quint16(command + 1), id, {}, from, fromPort, _control);
        return;
    }
}

// The single way in for client writes. It checks range, control privilege, feature locks and
// protected registers in that order, and stores the bytes after all of them have passed, so a
// refused write changes no register.
quint16 SimulatedCameraPrivate::ClientWrite(quint32 address, const uchar* bytes, quint32 size, quint32 from,
                                            quint16 fromPort, Clock::time_point now)
{
    // Added up in 64 bits: 4 bytes at 0xfffffffc end at 0x100000000, which in 32 bits would wrap
    // to 0 and pass the range check.
    const quint64 end = quint64(address) + size;
    if (end > Camera::MemorySize)
        return address < DescriptionEnd() ? WriteProtect : InvalidAddress;
    if (address <= Bootstrap::ControlPrivilege && end > Bootstrap::ControlPrivilege)
    {
        // The privilege register changes the camera's controller and so must be written alone. A
        // block write that runs across it is turned down before it is counted for any feature.
        if (address != Bootstrap::ControlPrivilege || size != 4)
            return InvalidParameter;
        return WriteControlPrivilege(ReadU32(bytes), from, fromPort, now);
    }

    // Every feature whose register the write reaches counts it, refused or not.
    QSet<int> reached;
    // Collects the features in a set, so a feature of two words counts once for a write that
    // covers both. Entries with the same word follow one another in the map, which the inner loop
    // relies on.
    for (quint32 word = address & ~3u; word < end; word += 4)
        for (auto it = _featuresByWord.constFind(word); it != _featuresByWord.constEnd() && it.key() == word; ++it)
            reached.insert(it.value());
    const QList<FeatureBinding>& features = _family.GetFeatures();
    for (int index : reached)
        ++_writeCounts[features[index].Name];
    // Read before the write, so a block that would itself release the lock is still judged by the
    // old state.
    const bool locked = ReadWord(Camera::TlParamsLocked) != 0;
    for (int index : reached)
    {
        const FeatureBinding& feature = features[index];
        if (_refused.contains(feature.Name) || feature.ReadOnly ||
            (locked && feature.LockedByTransportLayer) ||
            (feature.LockedBy != 0 && ReadWord(feature.LockedBy) != 0))
            return WriteProtect;
    }
    if (IsReadOnlyRange(address, size))
        return WriteProtect;

    // The whole block is stored before the side effects run, word by word in rising order, so each
    // of them sees the other new values.
    arv_fake_camera_write_memory(_fake, address, size, bytes);
    for (quint32 word = address & ~3u; word < end; word += 4)
        OnRegisterWritten(word, now);
    return Success;
}

// Gives control to the first host that asks and refuses others until it is free again. A
// controller is known by address and port together, so a second socket of the same host counts as
// another client.
quint16 SimulatedCameraPrivate::WriteControlPrivilege(quint32 value, quint32 from, quint16 fromPort,
                                                      Clock::time_point now)
{
    const bool fromController = _controller && _controller->Address == from && _controller->Port == fromPort;
    if (_controller && !fromController)
        return AccessDenied;
    if (value & (Bootstrap::PrivilegeControl | Bootstrap::PrivilegeExclusive))
    {
        // Also renews the time of a controller that writes the register again, for instance to
        // change between plain and exclusive control.
        _controller = Controller{from, fromPort, now};
        WriteWord(Bootstrap::ControlPrivilege,
                  value & (Bootstrap::PrivilegeControl | Bootstrap::PrivilegeExclusive));
    }
    else if (fromController)
        DropController();
    return Success;
}

// Acts when the MAC address in the command is this camera's; for any other it neither answers nor
// counts.
void SimulatedCameraPrivate::HandleForceIp(const uchar* body, quint16 id, quint32 from, quint16 fromPort)
{
    // The MAC address is split into its upper 16 and lower 32 bits, as in the bootstrap registers.
    const quint64 mac = (quint64(ReadU16(body + 2)) << 32) | ReadU32(body + 4);
    if (mac != _mac)
        return;
    const quint32 address = ReadU32(body + 20);
    const quint32 mask = ReadU32(body + 36);
    const quint32 gateway = ReadU32(body + 52);
    // Recorded whatever the effect, so a test can see the address asked for even when the camera
    // ignores it.
    _lastForced = address;

    switch (_forceIpEffect)
    {
    case SimulatedCamera::ForceIpEffect::Silent:
        break;
    case SimulatedCamera::ForceIpEffect::Ignore:
        Answer(Success, ForceIpAnswer, id, {}, from, fromPort, _control);
        break;
    case SimulatedCamera::ForceIpEffect::Apply:
        // Address 0 asks the camera to restart its own configuration: nothing to do here.
        if (address != 0)
        {
            if (IsLoopback(address) && address != _control->GetAddress())
            {
                std::shared_ptr<UdpSocket> control;
                std::shared_ptr<UdpSocket> stream;
                // Both sockets are made before either replaces an old one. If the second fails,
                // the camera still has its old pair, and leaving the switch here skips the answer
                // but not the count.
                try
                {
                    control = std::make_shared<UdpSocket>(address, GvcpPort);
                    stream = std::make_shared<UdpSocket>(address, 0);
                }
                catch (const GigeError&)
                {
                    // The address is taken: a camera keeps the one it has.
                    break;
                }
                // The answer below goes out through this new socket, so it already comes from the
                // forced address.
                _control = std::move(control);
                _stream = std::move(stream);
                // The old address's sockets close once no frame holds them.
                _recentFrames.clear();
                _recentBytes = 0;
                WriteWord(Bootstrap::StreamSourcePort, _stream->GetPort());
                // The control thread may be waiting on the old socket; the signal makes it fetch
                // the new one without waiting for its time-out.
                _controlWake.Signal();
            }
            // Outside loopback the camera only reports the address.
            SetReportedNetworkLocked(address, mask, gateway);
        }
        Answer(Success, ForceIpAnswer, id, {}, from, fromPort, _control);
        break;
    }
    // Counted after the answer went out, so a test that sees the count also sees the answer.
    ++_forceIpCount;
}

// Waits for datagrams or a wake-up, keeps heartbeat and automatic functions current, then handles
// what has arrived. The lock is taken anew for each datagram, which lets the stream thread and
// callers in between.
void SimulatedCameraPrivate::ControlLoop()
{
    std::vector<uchar> buffer(65536);
    while (!_stopping)
    {
        std::shared_ptr<UdpSocket> socket;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // This copy keeps the socket and its descriptor alive while the thread waits on it,
            // even if a FORCEIP command replaces it meanwhile.
            socket = _control;
        }
        pollfd descriptors[2] = {{socket->GetDescriptor(), POLLIN, 0}, {_controlWake.GetDescriptor(), POLLIN, 0}};
        // The time-out bounds how late a lapsed heartbeat is noticed.
        ::poll(descriptors, 2, 50);
        if (_stopping)
            break;
        // Cleared after waking, or the next poll would return at once and the loop would spin.
        if (descriptors[1].revents & POLLIN)
            _controlWake.Clear();
        {
            std::lock_guard<std::mutex> lock(_mutex);
            const auto now = Clock::now();
            // Done on each round, with or without a datagram, so control lapses although no host
            // speaks to the camera.
            CheckHeartbeat(now);
            UpdateAutomatics(now);
        }
        if (!(descriptors[0].revents & POLLIN))
            continue;
        for (;;)
        {
            quint32 from = 0;
            quint16 fromPort = 0;
            // Drains the socket until it has nothing more to give, then goes back to waiting.
            const int size = socket->Receive(buffer.data(), int(buffer.size()), &from, &fromPort);
            if (size < 0)
                break;
            // Datagrams that arrive while the camera is silent are still taken from the socket, so
            // they are not answered later when it speaks again.
            if (_silent)
                continue;
            std::lock_guard<std::mutex> lock(_mutex);
            try
            {
                HandleDatagram(buffer.data(), size, from, fromPort, false);
            }
            catch (...)
            {
                // A datagram that trips the camera up is dropped; the camera goes on.
            }
        }
    }
}

// GVSP

void SimulatedCameraPrivate::FillScene(ArvBuffer* buffer, void* self, quint32, quint32, quint32 pixelFormat)
{
    // Called back from CaptureFrame while the model fills the buffer. The lock is therefore
    // already held and must not be taken here. The scene frame and time it reads are set before
    // that call.
    auto* d = static_cast<SimulatedCameraPrivate*>(self);
    size_t size = 0;
    auto* target = static_cast<uchar*>(const_cast<void*>(arv_buffer_get_data(buffer, &size)));
    const int width = arv_buffer_get_image_width(buffer);
    const int height = arv_buffer_get_image_height(buffer);
    if (!target || width <= 0 || height <= 0)
        return;
    // One landing keeps to the frame count; jumps keep to the camera's clock.
    SimulatedScene::Moment moment{qint64(d->_sceneFrame), 1, 0};
    // With jumps, position, frame length and jump period are all in microseconds. A jump period of
    // 500 ms becomes 500000, and a frame period of 0 is raised to 1.
    if (d->_jumpPeriodMs > 0)
        moment = SimulatedScene::Moment{d->_sceneElapsedUs, qint64(std::max<quint32>(d->ReadWord(Camera::FramePeriod), 1)),
                                        qint64(d->_jumpPeriodMs) * 1000};
    try
    {
        switch (pixelFormat)
        {
        case PixelFormats::RGB8Packed:
            SimulatedScene::DrawRgb(target, width, height, moment, d->_footFrame);
            break;
        case PixelFormats::BayerRG8:
            SimulatedScene::DrawBayer(target, width, height, moment, d->_footFrame);
            break;
        case PixelFormats::Mono8:
            SimulatedScene::DrawMono(target, width, height, moment, d->_footFrame);
            break;
        default:
            break;
        }
    }
    catch (...)
    {
        // Out of memory for the picture: the frame goes out as it is.
    }
}

// Decides from the registers alone, so stopping acquisition or setting the destination or port to
// 0 ends the stream without further signals. Needs the lock.
bool SimulatedCameraPrivate::ShouldStream() const
{
    return !_stopping && !_silent && ReadWord(Camera::Acquisition) != 0
           && (ReadWord(Bootstrap::StreamPort) & 0xffff) != 0 && ReadWord(Bootstrap::StreamDestination) != 0;
}

// Draws the next picture and copies into the frame all that its packets need, since the registers
// may change while it is sent. Returns false for a format that cannot be sent, and then no block
// id is used up and a requested packet loss waits for the next frame.
bool SimulatedCameraPrivate::CaptureFrame(Frame& frame)
{
    frame.Width = ReadWord(Camera::Width);
    frame.Height = ReadWord(Camera::Height);
    frame.PixelFormat = ReadWord(Camera::PixelFormat);
    frame.OffsetX = ReadWord(Camera::OffsetX);
    frame.OffsetY = ReadWord(Camera::OffsetY);
    const int bits = PixelFormats::BitsPerPixel(frame.PixelFormat);
    // A size the sensor cannot give (written past the limits) sends nothing.
    if (frame.Width == 0 || frame.Height == 0 || frame.Width > ReadWord(Camera::SensorWidth)
        || frame.Height > ReadWord(Camera::SensorHeight) || bits == 0 || bits % 8 != 0)
        return false;
    const size_t payload = arv_fake_camera_get_payload(_fake);
    // The buffer is kept from frame to frame and made anew when a changed format changes the
    // payload size.
    if (!_buffer || _bufferSize != payload)
    {
        g_clear_object(&_buffer);
        _buffer = arv_buffer_new_allocate(payload);
        _bufferSize = payload;
    }

    // Taken before the picture is drawn, which keeps to it.
    frame.Timestamp = _clock.GetTicks();
    // A clock reset within the acquisition starts the scene's time again.
    if (_sceneFrame == 0 || frame.Timestamp < _sceneStartTicks)
        _sceneStartTicks = frame.Timestamp;
    const auto frequency = std::max<quint64>(_clock.GetTickFrequency(), 1);
    // Microseconds since the scene began: at 125 MHz, 5000000 ticks give 40000. The wider type
    // keeps the product from overflowing in a long acquisition.
    _sceneElapsedUs = qint64((unsigned __int128)(frame.Timestamp - _sceneStartTicks) * 1000000u / frequency);
    arv_fake_camera_fill_buffer(_fake, _buffer, nullptr);
    size_t ignored = 0;
    const auto* pixels = static_cast<const uchar*>(arv_buffer_get_data(_buffer, &ignored));
    // Copied out of the buffer because the next capture draws over it, while this frame may still
    // be sent again.
    frame.Pixels.assign(pixels, pixels + payload);

    frame.BlockId = _nextBlockId;
    // 0 is skipped on the way round: 65534, 65535, 1, 2.
    _nextBlockId = _nextBlockId == 0xffff ? 1 : quint16(_nextBlockId + 1);
    // A register of 0 or a very small value gives 576. The lower bound leaves room for picture
    // data after the headers, and the divisions by the data size rely on that.
    frame.PacketSize = std::clamp(int(ReadWord(Bootstrap::StreamPacketSize) & Bootstrap::PacketSizeMask), 576, 65500);
    const int dataPerPacket = frame.PacketSize - Gvsp::IpUdpOverhead - Gvsp::HeaderSize;
    // Rounds up: 921600 bytes at 1000 per packet need 922 packets, the last one carrying 600.
    const int packets = int((payload + size_t(dataPerPacket) - 1) / size_t(dataPerPacket));
    frame.DroppedPacket = 0;
    frame.DroppedOncePacket = 0;
    // Picks a packet in the middle: number 462 of 922, or number 1 when there is just one, so
    // leader and trailer are never the ones left out. If both kinds of loss are asked for, this
    // frame takes the lasting one and the other waits for the next frame.
    if (_dropNext)
    {
        frame.DroppedPacket = packets / 2 + 1;
        _dropNext = false;
        _droppedBlockId = frame.BlockId;
    }
    else if (_dropNextOnce)
    {
        frame.DroppedOncePacket = packets / 2 + 1;
        _dropNextOnce = false;
        _droppedBlockId = frame.BlockId;
    }
    frame.Destination = ReadWord(Bootstrap::StreamDestination);
    frame.Port = quint16(ReadWord(Bootstrap::StreamPort) & 0xffff);
    // The frame keeps its socket, so it can be finished from the old address if the camera moves
    // meanwhile.
    frame.Socket = _stream;
    return true;
}

// Has to round as CaptureFrame does, or the packet chosen there to be lost and the trailer's
// number would not fit the packets sent.
int SimulatedCameraPrivate::PayloadPackets(const Frame& frame)
{
    const int dataPerPacket = frame.PacketSize - Gvsp::IpUdpOverhead - Gvsp::HeaderSize;
    return int((frame.Pixels.size() + size_t(dataPerPacket) - 1) / size_t(dataPerPacket));
}

// Builds any packet of a frame from its number alone: 0 is the leader, 1 to N the picture data,
// and anything above N the trailer. Sending and resending both use it, so a repeated packet equals
// the first one. Returns the length to send, which may be less than the size of the buffer.
int SimulatedCameraPrivate::BuildPacket(const Frame& frame, quint32 packetId, std::vector<uchar>& datagram)
{
    const int dataPerPacket = frame.PacketSize - Gvsp::IpUdpOverhead - Gvsp::HeaderSize;
    const quint32 packets = quint32(PayloadPackets(frame));
    // Room for the larger of a data packet and the 36 bytes that the leader writes after the
    // header.
    datagram.resize(size_t(Gvsp::HeaderSize + std::max(dataPerPacket, 36)));
    const quint8 format = packetId == 0 ? Gvsp::FormatLeader
                          : packetId > packets ? Gvsp::FormatTrailer
                                               : Gvsp::FormatPayload;
    WriteU16(datagram.data(), 0);
    WriteU16(datagram.data() + 2, frame.BlockId);
    WriteU32(datagram.data() + 4, (quint32(format) << 24) | (packetId & Gvsp::PacketIdMask));
    uchar* body = datagram.data() + Gvsp::HeaderSize;
    switch (format)
    {
    case Gvsp::FormatLeader:
        WriteU16(body, 0);
        WriteU16(body + 2, Gvsp::PayloadImage);
        WriteU32(body + 4, quint32(frame.Timestamp >> 32));
        WriteU32(body + 8, quint32(frame.Timestamp));
        WriteU32(body + 12, frame.PixelFormat);
        WriteU32(body + 16, frame.Width);
        WriteU32(body + 20, frame.Height);
        WriteU32(body + 24, frame.OffsetX);
        WriteU32(body + 28, frame.OffsetY);
        WriteU16(body + 32, 0);
        WriteU16(body + 34, 0);
        return Gvsp::LeaderSize;
    case Gvsp::FormatTrailer:
        WriteU16(body, 0);
        WriteU16(body + 2, Gvsp::PayloadImage);
        WriteU32(body + 4, frame.Height);
        return Gvsp::TrailerSize;
    default:
    {
        // Data packets count from 1: with 1000 bytes each, packet 3 starts at byte 2000. The last
        // one is cut to what is left.
        const size_t offset = size_t(packetId - 1) * size_t(dataPerPacket);
        const size_t size = std::min(size_t(dataPerPacket), frame.Pixels.size() - offset);
        std::memcpy(body, frame.Pixels.data() + offset, size);
        return Gvsp::HeaderSize + int(size);
    }
    }
}

// Sends leader and picture data but not the trailer, which StreamLoop sends once the frame is
// counted. Runs without the lock and so works from the frame and the stop and silence flags, not
// from registers. Returns false when the frame was not sent to its end.
bool SimulatedCameraPrivate::SendFrame(const Frame& frame, Clock::duration period)
{
    if (!IsLoopback(frame.Destination))
        return false;
    const int packets = PayloadPackets(frame);
    std::vector<uchar> datagram;
    const int leaderSize = BuildPacket(frame, 0, datagram);
    frame.Socket->SendTo(datagram.data(), leaderSize, frame.Destination, frame.Port);
    frame.PacketsSent = 1;

    // Bursts spread evenly over part of the period, the first one a slot after
    // the leader: a receiver on the same core gets to read between them, and a
    // receiver that sizes its socket buffer on a frame's first packet has done so
    // before the picture arrives.
    const int bursts = std::max(1, (packets + PacketsPerBurst - 1) / PacketsPerBurst);
    const auto spread = std::chrono::duration_cast<Clock::duration>(period * SpreadFraction);
    const auto start = Clock::now();
    for (int packet = 1; packet <= packets; ++packet)
    {
        if ((packet - 1) % PacketsPerBurst == 0)
        {
            // 20 packets make 3 bursts, sent at 1/4, 2/4 and 3/4 of the spread. At a period of 40
            // ms the spread is 30 ms, so they go out 7.5, 15 and 22.5 ms after the start. Times
            // are taken from the start, so that delays do not add up.
            std::this_thread::sleep_until(start + spread * ((packet - 1) / PacketsPerBurst + 1) / (bursts + 1));
            // Looked at once per burst, so the destructor or SetSilent waits no longer than one
            // pause. The frame is then left without a trailer and is not counted.
            if (_stopping || _silent)
                return false;
        }
        if (packet != frame.DroppedPacket && packet != frame.DroppedOncePacket)
        {
            const int size = BuildPacket(frame, quint32(packet), datagram);
            frame.Socket->SendTo(datagram.data(), size, frame.Destination, frame.Port);
        }
        // Counts the leader too, so after packet 5 it is 6. A packet left out counts as sent,
        // otherwise a resend request for it would be ignored.
        frame.PacketsSent = quint32(packet + 1);
    }
    return true;
}

// The trailer's number follows the last data packet. A receiver takes it as the end of the frame,
// so StreamLoop updates counters and state before this call.
void SimulatedCameraPrivate::SendTrailer(const Frame& frame)
{
    std::vector<uchar> datagram;
    const int size = BuildPacket(frame, quint32(PayloadPackets(frame) + 1), datagram);
    frame.Socket->SendTo(datagram.data(), size, frame.Destination, frame.Port);
    frame.PacketsSent = quint32(PayloadPackets(frame) + 2);
}

// Repeats the packets asked for from the frames still in memory. The caller holds the lock, which
// keeps the list of frames steady; the frame asked for may still be on its way out.
void SimulatedCameraPrivate::HandlePacketResend(const uchar* body, quint16 length, bool extendedIds)
{
    // Standard ids: channel and 16-bit block id, then the first and last packet
    // ids (24 bits). Extended ids: channel, then 32-bit packet ids and a 64-bit block id.
    if (length < (extendedIds ? 20 : 12))
        return;
    // Extended requests have the block id after the packet ids, standard ones have it before them.
    const quint64 blockId = extendedIds ? (quint64(ReadU32(body + 12)) << 32) | ReadU32(body + 16) : ReadU16(body + 2);
    quint32 first = ReadU32(body + 4);
    quint32 last = ReadU32(body + 8);
    if (!extendedIds)
    {
        first &= Gvsp::PacketIdMask;
        last &= Gvsp::PacketIdMask;
    }
    std::shared_ptr<const Frame> frame;
    // Goes through to the end, so if a block id occurs twice the newest frame with it is used.
    for (const auto& recent : _recentFrames)
        if (recent->BlockId == blockId)
            frame = recent;
    if (!frame || !frame->Socket || !IsLoopback(frame->Destination))
        return;
    // Only what went out already (a receiver that asks ahead asks again later); a
    // range given backwards asks for nothing.
    const quint32 sent = frame->PacketsSent;
    // Nothing has gone out yet. Without this test, the subtraction below would wrap round to the
    // largest number.
    if (sent == 0)
        return;
    last = std::min(last, sent - 1);
    std::vector<uchar> datagram;
    // With 6 packets sent and a request for 4 to 9, packets 4 and 5 go out. A packet left out just
    // once gets no special treatment here and is sent like the others.
    for (quint32 packet = first; packet <= last; ++packet)
    {
        int size = BuildPacket(*frame, packet, datagram);
        // DroppedPacket 0 stands for none: the leader, packet 0, is always there.
        if (frame->DroppedPacket != 0 && int(packet) == frame->DroppedPacket)
        {
            // Lost for good, as a packet the camera's memory no longer holds: the
            // header alone, with that status.
            WriteU16(datagram.data(), Gvsp::StatusPacketUnavailable);
            size = Gvsp::HeaderSize;
        }
        else
            ++_resentPackets;
        frame->Socket->SendTo(datagram.data(), size, frame->Destination, frame->Port);
    }
}

// Paces the frames: waits until the registers ask for a stream, waits for the time of the next
// frame, captures under the lock and sends without it. After each wake-up it starts over and
// checks everything again, since a wake-up may have any cause or none.
void SimulatedCameraPrivate::StreamLoop()
{
    std::unique_lock<std::mutex> lock(_mutex);
    Clock::time_point nextFrame;
    bool active = false;
    while (!_stopping)
    {
        if (!ShouldStream())
        {
            active = false;
            _streamWake.wait(lock);
            continue;
        }
        const auto now = Clock::now();
        // The first frame after a start goes out at once, and its time becomes the beat for those
        // that follow.
        if (!active || _restartStream)
        {
            active = true;
            _restartStream = false;
            nextFrame = now;
        }
        if (now < nextFrame)
        {
            _streamWake.wait_until(lock, nextFrame);
            continue;
        }
        // At least 1000 microseconds, so a period of 0 does not make the loop run without pause.
        const quint32 periodMicroseconds = std::max<quint32>(ReadWord(Camera::FramePeriod), 1000);
        const Clock::duration period = std::chrono::microseconds(periodMicroseconds);
        nextFrame += period;
        // A small delay is caught up and a large one is not. With a period of 40 ms and a frame
        // due at 100, a start at 120 keeps 140 as the next time, while a start at 150 moves it to
        // 190, which avoids a rush of overdue frames.
        if (nextFrame < now)
            nextFrame = now + period;

        bool sent = false;
        std::shared_ptr<Frame> frame;
        try
        {
            frame = std::make_shared<Frame>();
            // The next time is already set, so a format that cannot be sent is tried again one
            // period later and not in a tight loop.
            if (!CaptureFrame(*frame))
                continue;
            // Held for resend requests from its first packet on.
            _recentFrames.push_back(frame);
            _recentBytes += frame->Pixels.size();
            // Drops the oldest frames until the rest fits. A frame dropped while still in use
            // lives on through its shared pointer.
            while (_recentFrames.size() > RecentFramesAtLeast && _recentBytes > FrameMemoryBytes)
            {
                _recentBytes -= _recentFrames.front()->Pixels.size();
                _recentFrames.pop_front();
            }
            // Sending takes a good part of the period. Holding the lock that long would keep the
            // control thread from answering heartbeats and resend requests.
            lock.unlock();
            sent = SendFrame(*frame, period);
            lock.lock();
        }
        catch (...)
        {
            // No memory for this frame: it is skipped.
            if (!lock.owns_lock())
                lock.lock();
            continue;
        }
        if (sent)
        {
            // Counted before the trailer completes the frame, so whoever has the
            // frame sees it counted.
            ++_framesSent;
            ++_sceneFrame;
            _clock.OnFrameSent();
            // Stopping before the trailer goes out means that a client holding the single frame
            // already finds the acquisition stopped.
            if (ReadWord(Camera::AcquisitionMode) == Camera::ModeSingleFrame)
                StopAcquisition();
            lock.unlock();
            SendTrailer(*frame);
            lock.lock();
        }
    }
}

// Controls

quint32 SimulatedCameraPrivate::GetAddress() const
{
    // Needs the lock because a FORCEIP command can replace the socket at any time.
    std::lock_guard<std::mutex> lock(_mutex);
    return _control->GetAddress();
}

QString SimulatedCameraPrivate::GetMacText() const
{
    // No lock is needed: the MAC address is set in the constructor and does not change afterwards.
    return MacText(_mac);
}

void SimulatedCameraPrivate::SetReportedNetwork(quint32 address, quint32 mask, quint32 gateway)
{
    std::lock_guard<std::mutex> lock(_mutex);
    SetReportedNetworkLocked(address, mask, gateway);
}

void SimulatedCameraPrivate::SetForceIpEffect(SimulatedCamera::ForceIpEffect effect)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _forceIpEffect = effect;
}

int SimulatedCameraPrivate::GetForceIpCount() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _forceIpCount;
}

quint32 SimulatedCameraPrivate::GetLastForcedAddress() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _lastForced;
}

QString SimulatedCameraPrivate::GetFeature(const QString& name)
{
    std::lock_guard<std::mutex> lock(_mutex);
    // Brings a drifting gain or a balance that is due up to this moment before the register is
    // read.
    UpdateAutomatics(Clock::now());
    return ReadFeature(Binding(name));
}

void SimulatedCameraPrivate::SetFeature(const QString& name, const QString& value)
{
    std::lock_guard<std::mutex> lock(_mutex);
    // Done before the write, so that a balance already due ends first and does not overwrite the
    // new value later.
    UpdateAutomatics(Clock::now());
    WriteFeature(Binding(name), value);
}

void SimulatedCameraPrivate::RefuseWrites(const QString& name, bool refuse)
{
    std::lock_guard<std::mutex> lock(_mutex);
    // Called for its error alone: an unknown name throws here and does not end up in the set
    // unnoticed.
    Binding(name);
    if (refuse)
        _refused.insert(name);
    else
        _refused.remove(name);
}

int SimulatedCameraPrivate::GetWriteCount(const QString& name) const
{
    std::lock_guard<std::mutex> lock(_mutex);
    // A name never written gives 0, and so does a name the family lacks; unlike the feature calls,
    // this does not throw.
    return _writeCounts.value(name);
}

void SimulatedCameraPrivate::SetClockRunning(quint64 tickFrequency, quint64 ticksNow)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _clock.SetRunning(tickFrequency, ticksNow);
    SetClockRegisters();
}

void SimulatedCameraPrivate::SetClockManual(quint64 tickFrequency, quint64 ticks, quint64 ticksPerFrame)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _clock.SetManual(tickFrequency, ticks, ticksPerFrame);
    SetClockRegisters();
}

void SimulatedCameraPrivate::StepClock(qint64 ticks)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _clock.Step(ticks);
}

quint64 SimulatedCameraPrivate::GetClockTicks() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _clock.GetTicks();
}

void SimulatedCameraPrivate::SetGainAutoDrift(double perSecond)
{
    std::lock_guard<std::mutex> lock(_mutex);
    const auto now = Clock::now();
    // Settles the gain reached at the old rate and makes it the new base. Otherwise the new rate
    // would apply to time already past: after 10 seconds at 1 dB, a change to 2 dB would jump from
    // 10 to 20 dB.
    UpdateAutomatics(now);
    _gainAutoBase = ReadWord(Camera::GainRaw) / Camera::GainScale;
    _gainAutoSince = now;
    _gainDrift = perSecond;
}

void SimulatedCameraPrivate::SetBalanceOnce(int milliseconds, double red, double blue)
{
    std::lock_guard<std::mutex> lock(_mutex);
    // A balance already running keeps its start time but is measured against the new duration and
    // ends with the new ratios.
    _balanceOnceMilliseconds = milliseconds;
    _balanceRed = red;
    _balanceBlue = blue;
}

void SimulatedCameraPrivate::SetNextBlockId(quint16 id)
{
    std::lock_guard<std::mutex> lock(_mutex);
    // 0 is not a valid block id and becomes 1. The id goes to the next frame captured, not to one
    // already on its way.
    _nextBlockId = id == 0 ? 1 : id;
}

void SimulatedCameraPrivate::DropNextPacket()
{
    std::lock_guard<std::mutex> lock(_mutex);
    // A flag, not a count: asking twice before the next frame still loses one packet.
    _dropNext = true;
}

void SimulatedCameraPrivate::DropNextPacketOnce()
{
    std::lock_guard<std::mutex> lock(_mutex);
    _dropNextOnce = true;
}

int SimulatedCameraPrivate::GetResentPacketCount() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _resentPackets;
}

quint16 SimulatedCameraPrivate::GetDroppedBlockId() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _droppedBlockId;
}

void SimulatedCameraPrivate::SetFootFrame(int frame)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _footFrame = frame;
}

quint64 SimulatedCameraPrivate::GetFramesSent() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _framesSent;
}

bool SimulatedCameraPrivate::IsAcquiring() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    // Looks at the acquisition register, so it is true even when no frames flow because
    // destination or port is missing.
    return ReadWord(Camera::Acquisition) != 0;
}

// Not const, because it checks the heartbeat itself: a controller whose time has run out is
// dropped here and not at the control thread's next round.
bool SimulatedCameraPrivate::IsControlled()
{
    std::lock_guard<std::mutex> lock(_mutex);
    CheckHeartbeat(Clock::now());
    return _controller.has_value();
}

void SimulatedCameraPrivate::ReleaseControl()
{
    std::lock_guard<std::mutex> lock(_mutex);
    // Works without a controller too, and then still stops the acquisition.
    DropController();
}

void SimulatedCameraPrivate::SetSilent(bool silent)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _silent = silent;
    // Going silent ends a wait for the next frame, and speaking again wakes a stream loop that had
    // nothing to do. Acquisition stays on in the registers, so the stream resumes unless control
    // was lost meanwhile.
    _streamWake.notify_all();
}

} // namespace Hv::Gige::Sim
