/*
 * Describes the simulated camera families as data: for each one a name, a GenICam description read
 * from a Qt resource, a table that binds feature names to registers, and an ordered list of
 * starting values. Small helpers build the bindings. A family's table is the common features, then
 * its own, then the transport features, and its defaults extend a common list in the same way. Get
 * builds a family when it is first asked for and hands out that one constant object; Find looks up
 * a binding in it by name.
 */
#include "CameraFamily.h"

#include "GigeError.h"
#include "SimulatorProtocol.h"

#include <QFile>

namespace Hv::Gige::Sim
{

namespace
{

using Type = FeatureBinding::Type;
using Encoding = FeatureBinding::Encoding;
namespace Boot = Protocol::Bootstrap;
namespace Cam = Protocol::Camera;

// The base of the other binding helpers. The length is in bytes: 4 for a single register, 8 for a
// double or a pair of registers. Whatever is not set here keeps the default of FeatureBinding.
FeatureBinding Make(const char* name, Type type, Encoding layout, quint32 address, quint32 length = 4)
{
    FeatureBinding binding;
    binding.Name = QString::fromLatin1(name);
    binding.NodeType = type;
    binding.Layout = layout;
    binding.Address = address;
    binding.Length = length;
    return binding;
}

// Read-only unless told otherwise, as identity texts are; DeviceUserID is the one text that passes
// false.
FeatureBinding Text(const char* name, quint32 address, quint32 length, bool readOnly = true)
{
    FeatureBinding binding = Make(name, Type::String, Encoding::Text, address, length);
    binding.ReadOnly = readOnly;
    return binding;
}

// Mind the order of the two flags: Width passes false, true and so is writable but subject to the
// transport layer lock, while SensorWidth passes true and is read-only throughout.
FeatureBinding Integer(const char* name, quint32 address, bool readOnly = false, bool locked = false)
{
    FeatureBinding binding = Make(name, Type::Integer, Encoding::Word, address);
    binding.ReadOnly = readOnly;
    binding.LockedByTransportLayer = locked;
    return binding;
}

FeatureBinding Enumeration(const char* name, quint32 address, QList<QPair<QString, quint32>> entries,
                           bool readOnly = false, bool locked = false)
{
    FeatureBinding binding = Make(name, Type::Enumeration, Encoding::Word, address);
    binding.Entries = std::move(entries);
    binding.ReadOnly = readOnly;
    binding.LockedByTransportLayer = locked;
    return binding;
}

FeatureBinding Command(const char* name, quint32 address, quint32 value)
{
    // A command has no register to itself by right: its address may be that of an ordinary
    // feature, as with GevSCPSFireTestPacket and GevSCPSPacketSize, and CommandValue is what sets
    // it apart.
    FeatureBinding binding = Make(name, Type::Command, Encoding::Word, address);
    binding.CommandValue = value;
    return binding;
}

QPair<QString, quint32> Entry(const char* name, quint32 value)
{
    return {QString::fromLatin1(name), value};
}

// For features that offer all three modes. ExposureAuto spells out its own list because it has no
// Once.
QList<QPair<QString, quint32>> AutoModes()
{
    return {Entry("Off", Cam::AutoOff), Entry("Once", Cam::AutoOnce),
            Entry("Continuous", Cam::AutoContinuous)};
}

FeatureBinding Boolean(const char* name, quint32 address, bool locked = false)
{
    FeatureBinding binding = Make(name, Type::Boolean, Encoding::Word, address);
    binding.LockedByTransportLayer = locked;
    return binding;
}

FeatureBinding Scaled(const char* name, quint32 address, double scale)
{
    FeatureBinding binding = Make(name, Type::Float, Encoding::Scaled, address);
    binding.Scale = scale;
    return binding;
}

// A rate has no register of its own. It is bound to the frame period as a reciprocal, so the rate
// features of one family are views of the same register and change together.
FeatureBinding Rate(const char* name)
{
    FeatureBinding binding = Make(name, Type::Float, Encoding::Reciprocal, Cam::FramePeriod);
    binding.Scale = 1000000.0;
    return binding;
}

FeatureBinding Ratio(const char* name)
{
    // One name stands for three doubles, and the selector register says which one is meant. With a
    // stride of 8 and the selector values 0, 1 and 2 for Red, Green and Blue, they lie 0, 8 and 16
    // bytes after BalanceRatio. The count has to agree with the entries of BalanceRatioSelector.
    FeatureBinding binding = Make(name, Type::Float, Encoding::Double, Cam::BalanceRatio, 8);
    binding.IndexAddress = Cam::BalanceRatioSelector;
    binding.IndexStride = 8;
    binding.IndexCount = 3;
    return binding;
}

// Takes the address of the high word; the length of 8 covers the low word behind it. Such a value
// is always read-only.
FeatureBinding Pair(const char* name, quint32 highAddress)
{
    FeatureBinding binding = Make(name, Type::Integer, Encoding::WordPair, highAddress, 8);
    binding.ReadOnly = true;
    return binding;
}

// What every family has alike: identity, image format and acquisition basics.
QList<FeatureBinding> CommonFeatures()
{
    QList<FeatureBinding> features;
    // DeviceSerialNumber and DeviceID are two names for one register, so they always read alike.
    features << Text("DeviceVendorName", Boot::ManufacturerName, 32) << Text("DeviceModelName", Boot::ModelName, 32)
             << Text("DeviceVersion", Boot::DeviceVersion, 32)
             << Text("DeviceManufacturerInfo", Boot::ManufacturerInfo, 48)
             << Text("DeviceSerialNumber", Boot::SerialNumber, 16) << Text("DeviceID", Boot::SerialNumber, 16)
             << Text("DeviceUserID", Boot::UserName, 16, false)
             << Enumeration("DeviceScanType", Cam::ScanType, {Entry("Areascan", 0)}, true);

    // The sensor size also serves as WidthMax and HeightMax. The size, offset and pixel format are
    // writable but carry the transport layer lock.
    features << Integer("SensorWidth", Cam::SensorWidth, true) << Integer("SensorHeight", Cam::SensorHeight, true)
             << Integer("WidthMax", Cam::SensorWidth, true) << Integer("HeightMax", Cam::SensorHeight, true)
             << Integer("Width", Cam::Width, false, true) << Integer("Height", Cam::Height, false, true)
             << Integer("OffsetX", Cam::OffsetX, false, true) << Integer("OffsetY", Cam::OffsetY, false, true)
             << Enumeration("PixelFormat", Cam::PixelFormat,
                            {Entry("RGB8Packed", Protocol::PixelFormats::RGB8Packed),
                             Entry("BayerRG8", Protocol::PixelFormats::BayerRG8),
                             Entry("Mono8", Protocol::PixelFormats::Mono8)},
                            false, true);
    // Shares its address with Width but has an encoding of its own, so it must not be turned into
    // a plain Integer binding. Make does not set the read-only flag, hence the extra line.
    FeatureBinding payload = Make("PayloadSize", Type::Integer, Encoding::Payload, Cam::Width);
    payload.ReadOnly = true;
    features << payload;

    features << Integer("TLParamsLocked", Cam::TlParamsLocked)
             << Enumeration("AcquisitionMode", Cam::AcquisitionMode,
                            {Entry("Continuous", Cam::ModeContinuous), Entry("SingleFrame", Cam::ModeSingleFrame)})
             << Command("AcquisitionStart", Cam::Acquisition, 1) << Command("AcquisitionStop", Cam::AcquisitionStop, 1)
             << Enumeration("ExposureMode", Cam::ExposureMode, {Entry("Timed", 1)})
             << Enumeration("ExposureAuto", Cam::ExposureAuto,
                            {Entry("Off", Cam::AutoOff), Entry("Continuous", Cam::AutoContinuous)});

    features << Enumeration("GainAuto", Cam::GainMode, AutoModes())
             << Enumeration("BalanceRatioSelector", Cam::BalanceRatioSelector,
                            {Entry("Red", 0), Entry("Green", 1), Entry("Blue", 2)})
             << Enumeration("BalanceWhiteAuto", Cam::BalanceWhiteAuto, AutoModes());
    return features;
}

QList<FeatureBinding> TransportFeatures()
{
    QList<FeatureBinding> features;
    // The packet size and the test packet command use the same register. The size is bound to the
    // low half only, so it has to keep this layout and not become a full word.
    features << Integer("GevSCPD", Boot::StreamPacketDelay)
             << Make("GevSCPSPacketSize", Type::Integer, Encoding::LowHalf, Boot::StreamPacketSize)
             << Command("GevSCPSFireTestPacket", Boot::StreamPacketSize, Boot::FireTestPacket)
             << Pair("GevTimestampTickFrequency", Boot::TickFrequencyHigh)
             << Command("GevTimestampControlLatch", Boot::TimestampControl, Boot::TimestampLatch)
             << Pair("GevTimestampValue", Boot::TimestampValueHigh)
             << Integer("GevHeartbeatTimeout", Boot::HeartbeatTimeout);
    return features;
}

QList<FeatureBinding> GenericFeatures()
{
    QList<FeatureBinding> features = CommonFeatures();
    // Exposure and gain appear here as floating-point features over the registers that the Basler
    // table exposes as the integers ExposureTimeRaw and GainRaw.
    features << Scaled("ExposureTime", Cam::ExposureTime, 1.0)
             << Boolean("AcquisitionFrameRateEnable", Cam::FrameRateEnable) << Rate("AcquisitionFrameRate")
             << Scaled("Gain", Cam::GainRaw, Cam::GainScale) << Ratio("BalanceRatio")
             << Make("BlackLevel", Type::Float, Encoding::Double, Cam::BlackLevel, 8)
             << Boolean("GammaEnable", Cam::GammaEnable)
             << Make("Gamma", Type::Float, Encoding::Double, Cam::Gamma, 8);
    return features << TransportFeatures();
}

QList<FeatureBinding> BaslerFeatures()
{
    // Much of this table gives other names to registers the other families use too, such as
    // BalanceRatioAbs for the BalanceRatio array. The black level differs: BlackLevelRaw has its
    // own register, apart from the double behind BlackLevel.
    QList<FeatureBinding> features = CommonFeatures();
    features << Boolean("CenterX", Cam::CenterX) << Boolean("CenterY", Cam::CenterY)
             << Integer("ExposureTimeRaw", Cam::ExposureTime)
             << Boolean("AcquisitionFrameRateEnable", Cam::FrameRateEnable)
             << Rate("AcquisitionFrameRateAbs")
             // Read-only through its description; the period register it reads is
             // AcquisitionFrameRateAbs's to write.
             << Rate("ResultingFrameRateAbs")
             << Enumeration("GainSelector", Cam::GainSelector,
                            {Entry("All", 0), Entry("AnalogAll", 1), Entry("DigitalAll", 2)})
             << Integer("GainRaw", Cam::GainRaw) << Ratio("BalanceRatioAbs")
             << Enumeration("BlackLevelSelector", Cam::BlackLevelSelector, {Entry("All", 0)})
             << Integer("BlackLevelRaw", Cam::BlackLevelRaw) << Boolean("GammaEnable", Cam::GammaEnable)
             << Enumeration("GammaSelector", Cam::GammaSelector, {Entry("User", 0), Entry("sRGB", 1)})
             << Make("Gamma", Type::Float, Encoding::Double, Cam::Gamma, 8)
             << Enumeration("GevStreamChannelSelector", Cam::StreamChannelSelector,
                            {Entry("StreamChannel0", 0)});
    // The offsets come from the common table, which knows nothing of centring, so the lock is
    // added afterwards. They keep their transport layer lock as well, which gives each offset two
    // locks in this family. The search goes by name: renaming an offset in the common table would
    // silently drop its lock here.
    for (FeatureBinding& feature : features)
        if (feature.Name == QLatin1String("OffsetX"))
            feature.LockedBy = Cam::CenterX;
        else if (feature.Name == QLatin1String("OffsetY"))
            feature.LockedBy = Cam::CenterY;
    return features << TransportFeatures();
}

QList<FeatureBinding> PointGrayFeatures()
{
    QList<FeatureBinding> features = CommonFeatures();
    // Some registers have two names here, AcquisitionFrameRateEnabled and
    // AcquisitionFrameRateEnable for one, GammaEnabled and GammaEnable for another. The defaults
    // use the forms without the final d, so those have to stay in the table.
    features << Scaled("ExposureTime", Cam::ExposureTime, 1.0)
             << Boolean("AcquisitionFrameRateEnabled", Cam::FrameRateEnable)
             << Enumeration("AcquisitionFrameRateAuto", Cam::FrameRateAuto,
                            {Entry("Off", Cam::AutoOff), Entry("Continuous", Cam::AutoContinuous)})
             << Boolean("AcquisitionFrameRateEnable", Cam::FrameRateEnable) << Rate("AcquisitionFrameRate")
             << Scaled("Gain", Cam::GainRaw, Cam::GainScale) << Ratio("BalanceRatio")
             << Make("BlackLevel", Type::Float, Encoding::Double, Cam::BlackLevel, 8)
             << Boolean("GammaEnabled", Cam::GammaEnable) << Boolean("GammaEnable", Cam::GammaEnable)
             << Make("Gamma", Type::Float, Encoding::Double, Cam::Gamma, 8)
             << Command("TimestampLatch", Cam::TimestampLatch, 1)
             << Pair("TimestampLatchValue", Cam::TimestampLatchValueHigh);
    return features << TransportFeatures();
}

using Defaults = QList<QPair<QString, QString>>;

Defaults Value(const char* name, const char* value)
{
    // A list of one pair rather than a bare pair, so that calls can be chained with << and the
    // lists join in order.
    return {{QString::fromLatin1(name), QString::fromLatin1(value)}};
}

// Set in order: a selector before the entry it selects.
Defaults CommonDefaults(const char* ratio)
{
    Defaults defaults;
    defaults << Value("TLParamsLocked", "0") << Value("AcquisitionMode", "Continuous")
             << Value("ExposureMode", "Timed") << Value("ExposureAuto", "Off") << Value("GainAuto", "Off");
    // The ratio name differs between families, so it is passed in. Each round selects a colour and
    // then sets its ratio to 1; as Red comes last, it is the colour left selected.
    for (const char* entry : {"Blue", "Green", "Red"})
        defaults << Value("BalanceRatioSelector", entry) << Value(ratio, "1");
    defaults << Value("BalanceWhiteAuto", "Off") << Value("GammaEnable", "0") << Value("Gamma", "1")
             << Value("GevSCPD", "0") << Value("GevSCPSPacketSize", "1400")
             << Value("GevHeartbeatTimeout", "3000");
    return defaults;
}

Defaults GenericDefaults()
{
    return CommonDefaults("BalanceRatio")
           << Value("AcquisitionFrameRateEnable", "1") << Value("ExposureTime", "10000") << Value("Gain", "0")
           << Value("BlackLevel", "0");
}

Defaults BaslerDefaults()
{
    // The names have to be those of the Basler table, hence BalanceRatioAbs and the Raw forms.
    // GainSelector comes before GainRaw and BlackLevelSelector before BlackLevelRaw, to keep the
    // rule of selectors first.
    return CommonDefaults("BalanceRatioAbs")
           << Value("AcquisitionFrameRateEnable", "1") << Value("ExposureTimeRaw", "10000")
           << Value("GainSelector", "All") << Value("GainRaw", "0") << Value("BlackLevelSelector", "All")
           << Value("BlackLevelRaw", "0") << Value("GammaSelector", "User") << Value("CenterX", "0")
           << Value("CenterY", "0") << Value("GevStreamChannelSelector", "StreamChannel0");
}

Defaults PointGrayDefaults()
{
    return CommonDefaults("BalanceRatio")
           << Value("AcquisitionFrameRateEnable", "1") << Value("AcquisitionFrameRateAuto", "Off")
           << Value("ExposureTime", "10000") << Value("Gain", "0") << Value("BlackLevel", "0");
}

QByteArray ReadDescription(const QString& resource)
{
    QFile file(resource);
    // Throwing here keeps a family without a description from coming into being: the constructor
    // fails, and with it the call of Get.
    if (!file.open(QIODevice::ReadOnly))
        throw GigeError(GigeError::Kind::InvalidDescription,
                        QStringLiteral("Missing camera description %1").arg(resource));
    return file.readAll();
}

} // namespace

CameraFamily::CameraFamily(Family family) : _family(family)
{
    // A new family needs a case here and another in Get. There is no default branch, so a value
    // without a case would pass through with none of these members set.
    switch (family)
    {
    case Family::Generic:
        _name = QStringLiteral("generic");
        _description = ReadDescription(QStringLiteral(":/gigesim/families/generic.xml"));
        _features = GenericFeatures();
        _defaults = GenericDefaults();
        break;
    case Family::Basler:
        _name = QStringLiteral("basler");
        _description = ReadDescription(QStringLiteral(":/gigesim/families/basler.xml"));
        _features = BaslerFeatures();
        _defaults = BaslerDefaults();
        // Raw units: the gain register holds GainRaw itself.
        _gainRegisterMaximum = 1023;
        break;
    case Family::PointGray:
        _name = QStringLiteral("pointgray");
        _description = ReadDescription(QStringLiteral(":/gigesim/families/pointgray.xml"));
        _features = PointGrayFeatures();
        _defaults = PointGrayDefaults();
        break;
    }
}

const CameraFamily& CameraFamily::Get(Family family)
{
    // Built once on first use; static initialisation is thread-safe.
    switch (family)
    {
    case Family::Generic:
    {
        // Each family has its own static, so asking for one does not load the others. If the
        // constructor throws, the static stays unbuilt and the next call tries again.
        static const CameraFamily generic(Family::Generic);
        return generic;
    }
    case Family::Basler:
    {
        static const CameraFamily basler(Family::Basler);
        return basler;
    }
    case Family::PointGray:
    {
        static const CameraFamily pointGray(Family::PointGray);
        return pointGray;
    }
    }
    // Reached only by a value that has no case above, for example a number cast to Family.
    throw GigeError(GigeError::Kind::NotFound, QStringLiteral("Unknown camera family"));
}

// Compares names exactly, case included, and gives null for a name the family does not have:
// "ExposureTime" is found in the generic table but not in the Basler one, which has
// ExposureTimeRaw. The pointer leads into the family's own list, so it is valid as long as the
// family is.
const FeatureBinding* CameraFamily::Find(const QString& name) const
{
    for (const FeatureBinding& feature : _features)
        if (feature.Name == name)
            return &feature;
    return nullptr;
}

} // namespace Hv::Gige::Sim
