/*
 * Runs cameras over GigE Vision: finds them on the network interfaces, gives unreachable ones a
 * fitting address, opens one and maps parameter names to its nodes. A scan fills the interface
 * list, and a device's Index is a position in it, so the later steps need a scan first.
 * IsCameraAccessible chooses the camera, ConnectToCamera opens it, and ConfigureCamera then finds
 * its clock and the tick length that the frame builder works with. Library errors met while
 * scanning, forcing an address, opening or negotiating the packet size leave as numbered module
 * errors.
 */
#include "PointGrayCamera.h"

#include "GigeConnection.h"
#include "GigeNetwork.h"

#include "tool/Logger.h"

#include <QSet>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace Hv::Module::Device::PointGray
{

using Hv::Entity::ControlFrame;
using Hv::Entity::IpDevice;
using Hv::Entity::ParameterName;
using Hv::Gige::DiscoveredCamera;
using Hv::Gige::GigeError;
using Hv::Gige::GigeNetwork;
using Hv::Gige::GigePicture;
using Hv::Gige::HostInterface;
using Hv::Gige::NodeMap;
using Hv::Module::Device::GigeFrameBuilder;
using Hv::Tool::Logger;

namespace
{
const QString TraceChannel = QStringLiteral("ClipCapture");
// GVSP block ids are 16 bits wide and skip 0: 65535 is followed by 1.
constexpr quint64 LastBlockId = 65535;
constexpr quint64 NanosecondsPerSecond = 1000000000ULL;
constexpr int ImageWaitMs = 2;
constexpr int LinePollMs = 20;

// The id of the previous frame, for the whole process.
std::atomic<quint64> lastFrameId{0};
} // namespace

// ---------------------------------------------------------------------------------------------
// Frames

PointGrayFrameBuilder::PointGrayFrameBuilder(quint64 nanosecondsPerTick)
    : _nanosecondsPerTick(nanosecondsPerTick)
{
}

// Turns the library's status into the numbered image status that Classify judges by range. The
// switch has no default, so a compiler can warn about an enumerator without a case; the return
// after it catches values outside the enum.
int PointGrayFrameBuilder::ToImageStatus(GigePicture::Status status)
{
    switch (status)
    {
    case GigePicture::Status::Success:
        return NoError;
    case GigePicture::Status::MissingPackets:
        return MissingPackets;
    case GigePicture::Status::WrongPacketId:
        return PacketIdInconsistent;
    case GigePicture::Status::SizeMismatch:
        return LeaderSizeInconsistent;
    case GigePicture::Status::Timeout:
    case GigePicture::Status::Filling:
        return DataIncomplete;
    case GigePicture::Status::PayloadNotSupported:
    case GigePicture::Status::Unknown:
        return InfoInconsistent;
    case GigePicture::Status::Cleared:
    case GigePicture::Status::Aborted:
        // Buffers the stream handed back unfilled when acquisition stopped.
        return Unused;
    }
    return InfoInconsistent;
}

int PointGrayFrameBuilder::GetWaitMilliseconds() const
{
    return ImageWaitMs;
}

GigeFrameBuilder::Verdict PointGrayFrameBuilder::Classify(const GigePicture& picture) const
{
    const int status = ToImageStatus(picture.PictureStatus);
    if (status == NoError)
        return Verdict::Good;
    // A range check, so it rests on the numeric order of the status values: one inserted between
    // these two counts as corrupted. What is neither good nor in the range is ignored rather than
    // reported as damaged.
    if (status >= CrcCheckFailed && status <= NoSystemResources)
        return Verdict::Corrupted;
    return Verdict::Ignored;
}

quint64 PointGrayFrameBuilder::GetCameraTime(const GigePicture& picture) const
{
    // Gives whole microseconds: at 8 ns a tick, 1000000 ticks are 8000 µs. The multiplication has
    // to come first, since 8 / 1000 in whole numbers would be 0.
    return picture.Ticks * _nanosecondsPerTick / 1000;
}

void PointGrayFrameBuilder::NoteFrameId(quint64 id)
{
    // Reads the previous id and stores the new one in a single atomic step, so callers on
    // different threads never get the same predecessor. The new id is stored after a gap too, so a
    // gap is logged once and counting goes on from there.
    const quint64 last = lastFrameId.exchange(id);
    if (id == last + 1 || (last == LastBlockId && id == 1))
        return;
    // Signed, so that an id that jumps back, say from 500 to 1, comes out as -499 and not as a
    // huge unsigned number.
    const qint64 missing = static_cast<qint64>(id) - static_cast<qint64>(last);
    Logger::Trace(TraceChannel, QStringLiteral("OnImageGrabbed\t missung %1 frames after %2 next is %3")
                                    .arg(missing)
                                    .arg(last)
                                    .arg(id));
}

// ---------------------------------------------------------------------------------------------
// Module

PointGrayCamera::PointGrayCamera()
{
    // Inside a constructor the virtual metaObject call doesn't reach a derived class, so a
    // subclass gets this name unless it sets its own.
    SetName(QString::fromLatin1(metaObject()->className()));
    SetIgnoreRemovalWhileIdle(true);
}

PointGrayCamera::~PointGrayCamera()
{
    // An exception that leaves a destructor ends the program, so a failing Close is swallowed
    // here.
    try
    {
        Close(ControlFrame());
    }
    catch (...)
    {
        // The camera is let go below all the same.
    }
    ReleaseConnection();
    _camera.reset();
    _cameras.clear();
    _interfaces.clear();
}

// IsCameraAccessible compares a camera's driver version with this exact text, and a match ends in
// error 5200.
QString PointGrayCamera::NoDriverVersion()
{
    return QStringLiteral("none : 0.0.0.0");
}

QString PointGrayCamera::InterfaceIdentifier(const HostInterface& through)
{
    // Colons go and letters become lower case, so the identifier ends in the twelve bare digits
    // that HardwareAddressFromIdentifier turns back into pairs.
    QString digits = through.HardwareAddress;
    digits.remove(QLatin1Char(':'));
    return QStringLiteral("GEV_%1_%2").arg(through.Name, digits.toLower());
}

QString PointGrayCamera::HardwareAddressFromIdentifier(const QString& identifier)
{
    static const QString hex = QStringLiteral("0123456789abcdefABCDEF");
    const QString tail = identifier.right(12);
    // The length is checked as well, because right(12) gives back a shorter identifier whole.
    // Anything but twelve hexadecimal digits is not refused but returned in upper case.
    const bool whole =
        tail.size() == 12 && std::all_of(tail.cbegin(), tail.cend(), [](QChar c) { return hex.contains(c); });
    if (!whole)
        return identifier.toUpper();
    QString text;
    // Takes two digits at a time with a colon before every pair but the first: twelve digits
    // become six pairs and five colons.
    for (int i = 0; i < tail.size(); i += 2)
    {
        if (i > 0)
            text += QLatin1Char(':');
        text += tail.mid(i, 2);
    }
    return text.toUpper();
}

bool PointGrayCamera::IsReachable(quint32 cameraAddress, quint32 cameraMask, quint32 interfaceAddress,
                                  quint32 interfaceMask)
{
    // The masks must be equal and not merely overlap. A /24 camera sharing the first three bytes
    // with a /24 interface is reachable; a /16 camera is not, even if its address would fit, and
    // ForceCameraIp then gives it a new one.
    return cameraMask == interfaceMask && (cameraAddress & cameraMask) == (interfaceAddress & cameraMask);
}

// A camera that doesn't answer counts the same as one that isn't there. ConnectToCamera only tells
// InitNotAvailable from the rest, so a denied access and a general failure both end as 5209.
int PointGrayCamera::ToInitErrorCode(GigeError::Kind kind)
{
    switch (kind)
    {
    case GigeError::Kind::NotFound:
    case GigeError::Kind::Timeout:
        return InitNotAvailable;
    case GigeError::Kind::AccessDenied:
        return InitAccessDenied;
    default:
        return InitError;
    }
}

// ---- The system ---------------------------------------------------------------------------

QList<HostInterface> PointGrayCamera::ListInterfaces()
{
    return GigeNetwork::GetInterfaces();
}

QList<DiscoveredCamera> PointGrayCamera::UpdateCameras(const HostInterface& through)
{
    return GigeNetwork::Discover(through);
}

QString PointGrayCamera::GetDriverVersion(const DiscoveredCamera& camera)
{
    Q_UNUSED(camera)
    // Every camera that answers is served by the GigE Vision layer itself.
    return QStringLiteral("GigE Vision layer : 0.8.0.0");
}

void PointGrayCamera::SendForceIp(const HostInterface& through, const DiscoveredCamera& camera,
                                  quint32 address, quint32 mask)
{
    // The camera is named by its hardware address, since its present IP address may not be
    // reachable from this interface.
    GigeNetwork::ForceIp(through, camera.MacAddress, address, mask, 0);
}

HostInterface PointGrayCamera::InterfaceOf(const IpDevice& device) const
{
    // The index refers to the list of the last GetAllDevices. Before a scan the list is empty, so
    // any index ends in 5205.
    if (device.Index < 0 || device.Index >= _interfaces.size())
        throw MakeError(5205, QStringLiteral("Camera not found"));
    return _interfaces.at(device.Index);
}

QList<DiscoveredCamera> PointGrayCamera::UpdateCamerasOrThrow(const HostInterface& through)
{
    try
    {
        return UpdateCameras(through);
    }
    catch (const GigeError& error)
    {
        throw MakeError(5209, error.GetMessage());
    }
}

// ---- The ten operations ---------------------------------------------------------------------

QList<IpDevice> PointGrayCamera::GetAllDevices()
{
    try
    {
        // Replaced before anything else, as the Index values handed out below are positions in
        // this list.
        _interfaces = ListInterfaces();
    }
    catch (const GigeError& error)
    {
        throw MakeError(5209, error.GetMessage());
    }
    QList<IpDevice> devices;
    for (int i = 0; i < _interfaces.size(); ++i)
    {
        const HostInterface& through = _interfaces.at(i);
        // An interface without an address is skipped but keeps its place in the list, so i still
        // fits what InterfaceOf looks up.
        if (through.Address == 0)
            continue;
        // Each interface's list replaces the last: the module keeps that of the last interface.
        _cameras = UpdateCamerasOrThrow(through);
        if (_cameras.isEmpty())
            continue;
        const QString hardwareAddress = HardwareAddressFromIdentifier(InterfaceIdentifier(through));
        for (const DiscoveredCamera& camera : qAsConst(_cameras))
        {
            IpDevice device;
            device.Serial = camera.Serial;
            device.Index = i;
            device.InterfaceHardwareAddress = hardwareAddress;
            devices.append(device);
        }
    }
    return devices;
}

Hv::Enum::DeviceStatus PointGrayCamera::CheckDevice(IpDevice device)
{
    Q_UNUSED(device)
    return Hv::Enum::DeviceStatus::Unchecked;
}

// Chooses the camera as well as testing it: the one with the device's serial number is kept in
// _camera, and that is what ConnectToCamera opens. If the scan throws, the earlier choice stays,
// because it is only reset afterwards.
bool PointGrayCamera::IsCameraAccessible(IpDevice device)
{
    const HostInterface through = InterfaceOf(device);
    // The system's list is live: a camera that went since the scan is not in it.
    _cameras = UpdateCamerasOrThrow(through);
    _camera.reset();
    for (const DiscoveredCamera& camera : qAsConst(_cameras))
    {
        if (camera.Serial == device.Serial)
        {
            _camera = camera;
            break;
        }
    }
    // Why a test of the handle: without one there is nothing to ask, and a
    // camera gone since the scan must say so rather than count as unreachable
    // (which would send its address to be forced).
    if (!_camera)
        throw MakeError(5205, QStringLiteral("Camera not found"));
    if (GetDriverVersion(*_camera) == NoDriverVersion())
        throw MakeError(5200);
    return IsReachable(_camera->Address, _camera->Mask, through.Address, through.Mask);
}

void PointGrayCamera::ForceCameraIp(IpDevice device, unsigned ip, unsigned mask)
{
    // The interface's automatic force-IP chooses the addresses itself.
    Q_UNUSED(ip)
    Q_UNUSED(mask)
    const HostInterface through = InterfaceOf(device);
    const QList<DiscoveredCamera> cameras = UpdateCamerasOrThrow(through);
    // The host part runs from 0 to hosts. On a /24 network hosts is 255, so the search starts at
    // 254 and ends at 1, leaving out the network address and the broadcast address.
    const quint32 base = through.Address & through.Mask;
    const quint32 hosts = ~through.Mask;
    // A /31 or /32 mask gives 1 or 0 here, which leaves no address to hand out.
    if (hosts < 2)
        return;
    // Holds the interface's own address and those of all cameras found, reachable or not, so that
    // no address is given twice.
    QSet<quint32> taken{through.Address};
    for (const DiscoveredCamera& camera : cameras)
        taken.insert(camera.Address);
    // Free addresses from the top of the range down: cameras placed by hand sit low.
    quint32 next = hosts - 1;
    // Every unreachable camera on the interface gets an address, not just the given device, which
    // only serves to name the interface.
    for (const DiscoveredCamera& camera : cameras)
    {
        if (IsReachable(camera.Address, camera.Mask, through.Address, through.Mask))
            continue;
        // Stops at 0, so the unsigned counter can't wrap round. If 254 is taken and 253 is free,
        // 253 is used; it then joins the taken ones and the next camera starts looking below it.
        while (next >= 1 && taken.contains(base + next))
            --next;
        // The range is used up: the remaining cameras keep their addresses, and no error is
        // raised.
        if (next < 1)
            return;
        const quint32 address = base + next;
        taken.insert(address);
        try
        {
            SendForceIp(through, camera, address, through.Mask);
        }
        catch (const GigeError& error)
        {
            throw MakeError(5209, error.GetMessage());
        }
    }
}

void PointGrayCamera::RescanBus(IpDevice device)
{
    // Leaves _cameras empty: the search is run for its effect and its errors, and
    // IsCameraAccessible fills the list with a search of its own.
    _cameras.clear();
    UpdateCamerasOrThrow(InterfaceOf(device));
}

void PointGrayCamera::ConnectToCamera(IpDevice device)
{
    Q_UNUSED(device)
    if (!_camera)
        throw MakeError(5205, QStringLiteral("Camera not found"));
    const DiscoveredCamera camera = *_camera;
    try
    {
        OpenConnection(camera);
    }
    catch (const GigeError& error)
    {
        // Why released again: a failed opening must leave no half-made connection behind.
        ReleaseConnection();
        // Why 5209 for every code but -1015: a refused or failed opening is never a connection.
        throw MakeError(ToInitErrorCode(error.GetKind()) == InitNotAvailable ? 5205 : 5209,
                        error.GetMessage());
    }
    // The removal event names the camera by its serial number as a 32-bit number.
    // The handler runs on the library's thread: it keeps its own copy of the
    // serial, since a later Initialize chooses the selected camera anew.
    bool decimal = false;
    // The flag stays false for a serial with other characters or one above 4294967295; the handler
    // then does nothing, as no 32-bit number could stand for it.
    const quint32 serial = camera.Serial.toUInt(&decimal);
    const QString selected = camera.Serial;
    const std::function<void()> notice = MakeLossNotice();
    // This copy serves OnCameraDisconnection. The handler holds its own, so the library's thread
    // doesn't read a member that a later connection replaces.
    _lossNotice = notice;
    GetConnection()->SetControlLostHandler(
        [this, serial, decimal, selected, notice]
        {
            if (decimal)
                HandleRemoval(serial, selected, notice);
        });
}

void PointGrayCamera::OnCameraDisconnection(quint32 serial)
{
    // Takes the same path as the handler, but with the serial selected now and the notice of the
    // latest connection.
    HandleRemoval(serial, GetSelectedCamera().Serial, _lossNotice);
}

void PointGrayCamera::HandleRemoval(quint32 serial, const QString& selected,
                                    const std::function<void()>& notice)
{
    // A camera that goes away while the module is idle raises no notice.
    if (GetStatus() == Hv::Enum::ModuleStatus::Idle)
        return;
    // A selected serial that is no decimal number matches no event.
    if (QString::number(serial) != selected)
        return;
    // Calling an empty std::function throws, and the stored notice can be empty when no connection
    // was made yet.
    if (notice)
        notice();
}

void PointGrayCamera::ConfigureCamera(Hv::Setting::VideoSettings settings)
{
    Q_UNUSED(settings)
    if (GetConnection() == nullptr)
        throw MakeError(5209, QStringLiteral("Camera not found"));
    SetSensorSize(static_cast<double>(ReadWhole(GetDeviceParameter(ParameterName::WidthMax))),
                  static_cast<double>(ReadWhole(GetDeviceParameter(ParameterName::HeightMax))));

    // The TimestampLatch pair is preferred; its value counts nanoseconds, so a tick is 1 ns. A
    // camera that has the latch but not the value is refused and doesn't fall back to the other
    // pair.
    if (IsPropertyAvailable(NodeMap::Camera, QStringLiteral("TimestampLatch")))
    {
        if (!IsPropertyAvailable(NodeMap::Camera, QStringLiteral("TimestampLatchValue")))
            throw MakeError(4302, QStringLiteral("TimestampLatchValue"));
        SetClockLatch(QStringLiteral("TimestampLatch"), QStringLiteral("TimestampLatchValue"));
        SetNanosecondsPerTick(1);
    }
    else
    {
        for (const QString& name :
             {QStringLiteral("GevTimestampControlLatch"), QStringLiteral("GevTimestampValue")})
        {
            if (!IsPropertyAvailable(NodeMap::Camera, name))
                throw MakeError(4302, name);
        }
        const QString frequencyNode = QStringLiteral("GevTimestampTickFrequency");
        const qint64 frequency = ReadWhole(GetCameraProperty(frequencyNode));
        // Why refused rather than divided: 0 would divide by zero, and a clock
        // above 1 GHz would count 0 ns a tick and stamp every frame alike.
        if (frequency <= 0 || static_cast<quint64>(frequency) > NanosecondsPerSecond)
            throw MakeError(4302, frequencyNode);
        SetClockLatch(QStringLiteral("GevTimestampControlLatch"), QStringLiteral("GevTimestampValue"));
        // A 125 MHz clock gives 1000000000 / 125000000 = 8 ns a tick. The check above keeps the
        // divisor above zero and the result at 1 or more.
        SetNanosecondsPerTick(NanosecondsPerSecond / static_cast<quint64>(frequency));
    }

    try
    {
        SetPacketSize(GetConnection()->NegotiatePacketSize());
    }
    catch (const GigeError& error)
    {
        throw MakeError(5209, error.GetMessage());
    }
}

void PointGrayCamera::SetDeviceParameter(Hv::Entity::Parameter parameter)
{
    Q_UNUSED(parameter)
}

// ---- Node tables ------------------------------------------------------------------------------

QString PointGrayCamera::WriteSelected(const QString& entry, const QString& name, double value)
{
    // Red and blue share the one BalanceRatio node, and the selector decides which of them it
    // stands for. It has to be written before each access, since it still points at the colour
    // used last.
    Write(QStringLiteral("BalanceRatioSelector"), entry);
    return Write(name, Number(value));
}

QString PointGrayCamera::ReadSelected(const QString& entry, const QString& name)
{
    Write(QStringLiteral("BalanceRatioSelector"), entry);
    return Read(name);
}

QString PointGrayCamera::GammaNode()
{
    // The name of the gamma switch depends on the camera. Setting and reading both ask here, so
    // they use the same node.
    return IsPropertyAvailable(NodeMap::Camera, QStringLiteral("GammaEnabled"))
               ? QStringLiteral("GammaEnabled")
               : QStringLiteral("GammaEnable");
}

bool PointGrayCamera::IsBfs()
{
    return GetTransportProperty(QStringLiteral("DeviceModelName")).contains(QLatin1String("BFS"));
}

// Writes the nodes behind a parameter and returns the text that came back from the write that
// counts. Several parameters need others switched first, so the order within a case matters. A
// name without a case gives an empty text and writes nothing.
QString PointGrayCamera::SetCameraParameter(ParameterName name, double value)
{
    const QString v = Number(value);
    switch (name)
    {
    case ParameterName::PacketDelay:
        return Write(QStringLiteral("GevSCPD"), v);
    case ParameterName::PacketSize:
        return Write(QStringLiteral("GevSCPSPacketSize"), v);
    case ParameterName::PixelFormat:
        // The given value plays no part: the camera is put on this format whatever the caller
        // passes.
        return Write(QStringLiteral("PixelFormat"), QStringLiteral("RGB8Packed"));
    case ParameterName::PacketTimeout:
        // This and the resend mode belong to the receiving stream, not to the camera's nodes, and
        // neither uses the given value.
        return SetStreamProperty(QStringLiteral("ResendTimeout"), PacketTimeoutText());
    case ParameterName::PacketResend:
        return SetStreamProperty(QStringLiteral("GevPacketResendMode"), QStringLiteral("0"));
    case ParameterName::Width:
        return Write(QStringLiteral("Width"), v);
    case ParameterName::OffsetX:
        return Write(QStringLiteral("OffsetX"), v);
    case ParameterName::Height:
        return Write(QStringLiteral("Height"), v);
    case ParameterName::OffsetY:
        return Write(QStringLiteral("OffsetY"), v);
    case ParameterName::Exposure:
        // A fixed time only holds with timed exposure and the automatic off, so both are written
        // before the time itself.
        Write(QStringLiteral("ExposureMode"), QStringLiteral("Timed"));
        Write(QStringLiteral("ExposureAuto"), QStringLiteral("Off"));
        // The answer is parsed and written out again in the module's own number form; text that is
        // no number would come out as 0.
        return Number(Write(QStringLiteral("ExposureTime"), v).toDouble());
    case ParameterName::Framerate:
        // Older models name the switch differently and have no automatic rate.
        try
        {
            Write(QStringLiteral("AcquisitionFrameRateEnabled"), QStringLiteral("1"));
            Write(QStringLiteral("AcquisitionFrameRateAuto"), QStringLiteral("Off"));
        }
        catch (...)
        {
            // Reached when either write above fails, so also when only the automatic rate is
            // missing. A failure here is not caught and leaves the method before the rate is
            // written.
            Write(QStringLiteral("AcquisitionFrameRateEnable"), QStringLiteral("1"));
        }
        return Write(QStringLiteral("AcquisitionFrameRate"), v);
    case ParameterName::Gain:
        // The automatic would go on changing the gain, so it is switched off before the value is
        // written.
        Write(QStringLiteral("GainAuto"), QStringLiteral("Off"));
        return Write(QStringLiteral("Gain"), v);
    case ParameterName::GainAuto:
        return Write(QStringLiteral("GainAuto"), QStringLiteral("Continuous"));
    case ParameterName::GainRed:
        return WriteSelected(QStringLiteral("Red"), QStringLiteral("BalanceRatio"), value);
    case ParameterName::GainBlue:
        return WriteSelected(QStringLiteral("Blue"), QStringLiteral("BalanceRatio"), value);
    case ParameterName::BlackLevel:
        return Write(QStringLiteral("BlackLevel"), v);
    case ParameterName::AutoWhiteBalanceOff:
        return Write(QStringLiteral("BalanceWhiteAuto"), QStringLiteral("Off"));
    case ParameterName::Gamma:
    {
        const QString enable = GammaNode();
        // A gamma of 1 changes nothing in the picture, so the correction is switched off and the
        // Gamma node stays as it was.
        if (value == 1.0)
            return Write(enable, QStringLiteral("0"));
        // The switch goes on before the value is written. The caller gets the switch's answer, not
        // the gamma value, and GetCameraParameter reads the same switch for Gamma.
        const QString returned = Write(enable, QStringLiteral("1"));
        Write(QStringLiteral("Gamma"), v);
        return returned;
    }
    case ParameterName::AutoWhiteBalance:
        return Write(QStringLiteral("BalanceWhiteAuto"),
                     value == 1.0 ? QStringLiteral("Once") : QStringLiteral("Off"));
    default:
        return QString(QLatin1String(""));
    }
}

QString PointGrayCamera::GetCameraParameter(ParameterName name)
{
    switch (name)
    {
    case ParameterName::PacketSize:
        return Read(QStringLiteral("GevSCPSPacketSize"));
    case ParameterName::ScanType:
        return Read(QStringLiteral("DeviceScanType"));
    case ParameterName::Width:
        return Read(QStringLiteral("Width"));
    // The size of the sensor itself, not of the picture set at the moment; ConfigureCamera stores
    // it as the sensor size.
    case ParameterName::WidthMax:
        return Read(QStringLiteral("SensorWidth"));
    case ParameterName::Height:
        return Read(QStringLiteral("Height"));
    case ParameterName::HeightMax:
        return Read(QStringLiteral("SensorHeight"));
    case ParameterName::Exposure:
        return Read(QStringLiteral("ExposureTime"));
    case ParameterName::Framerate:
        return Read(QStringLiteral("AcquisitionFrameRate"));
    case ParameterName::Gain:
        return Read(QStringLiteral("Gain"));
    case ParameterName::GainAuto:
        return Read(QStringLiteral("GainAuto"));
    case ParameterName::GainRed:
        // Reading also writes to the camera, since the selector has to be moved to the colour
        // first.
        return ReadSelected(QStringLiteral("Red"), QStringLiteral("BalanceRatio"));
    case ParameterName::GainBlue:
        return ReadSelected(QStringLiteral("Blue"), QStringLiteral("BalanceRatio"));
    case ParameterName::BlackLevel:
        return Read(QStringLiteral("BlackLevel"));
    case ParameterName::Gamma:
        return Read(GammaNode());
    case ParameterName::AutoWhiteBalance:
        return Read(QStringLiteral("BalanceWhiteAuto"));
    default:
        return QString(QLatin1String(""));
    }
}

PointGrayCamera::ExposureLimits PointGrayCamera::GetExposureLimits()
{
    // In microseconds, the unit of the ExposureTime node: from 16 µs up to 50 ms for a model with
    // BFS in its name, up to 16 ms for the others.
    return ExposureLimits{16.0, IsBfs() ? 50000.0 : 16000.0};
}

double PointGrayCamera::GetGammaValue()
{
    return IsBfs() ? 0.55 : 1.8;
}

int PointGrayCamera::ToStoredFramerate(double returned) const
{
    // Rounds to the nearest whole rate: 29.97 + 0.5 is 30.47, which gives 30, where a plain cast
    // would give 29.
    return static_cast<int>(std::floor(returned + 0.5));
}

bool PointGrayCamera::CentresWithOffsets() const
{
    return true;
}

std::unique_ptr<GigeFrameBuilder> PointGrayCamera::CreateFrameBuilder()
{
    // The builder copies the tick length, so ConfigureCamera must have set it before; a later
    // change doesn't reach a builder already made.
    return std::make_unique<PointGrayFrameBuilder>(GetNanosecondsPerTick());
}

// ---- Line monitoring --------------------------------------------------------------------------

void PointGrayCamera::StartLineMonitoring()
{
    // Blocks the calling thread until the module stops running. The end is noticed after the
    // current pause, so about 20 ms late at most.
    while (IsRunning())
    {
        GetLineStatus();
        QThread::msleep(LinePollMs);
    }
}

bool PointGrayCamera::GetLineStatus()
{
    return false;
}

} // namespace Hv::Module::Device::PointGray
