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

FeatureBinding Text(const char* name, quint32 address, quint32 length, bool readOnly = true)
{
    FeatureBinding binding = Make(name, Type::String, Encoding::Text, address, length);
    binding.ReadOnly = readOnly;
    return binding;
}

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
    FeatureBinding binding = Make(name, Type::Command, Encoding::Word, address);
    binding.CommandValue = value;
    return binding;
}

QPair<QString, quint32> Entry(const char* name, quint32 value)
{
    return {QString::fromLatin1(name), value};
}

QList<FeatureBinding> GenericFeatures()
{
    const QList<QPair<QString, quint32>> autoModes{Entry("Off", Cam::AutoOff), Entry("Once", Cam::AutoOnce),
                                                   Entry("Continuous", Cam::AutoContinuous)};
    QList<FeatureBinding> features;
    features << Text("DeviceVendorName", Boot::ManufacturerName, 32) << Text("DeviceModelName", Boot::ModelName, 32)
             << Text("DeviceVersion", Boot::DeviceVersion, 32)
             << Text("DeviceManufacturerInfo", Boot::ManufacturerInfo, 48)
             << Text("DeviceSerialNumber", Boot::SerialNumber, 16) << Text("DeviceID", Boot::SerialNumber, 16)
             << Text("DeviceUserID", Boot::UserName, 16, false)
             << Enumeration("DeviceScanType", Cam::ScanType, {Entry("Areascan", 0)}, true);

    features << Integer("SensorWidth", Cam::SensorWidth, true) << Integer("SensorHeight", Cam::SensorHeight, true)
             << Integer("WidthMax", Cam::SensorWidth, true) << Integer("HeightMax", Cam::SensorHeight, true)
             << Integer("Width", Cam::Width, false, true) << Integer("Height", Cam::Height, false, true)
             << Integer("OffsetX", Cam::OffsetX, false, true) << Integer("OffsetY", Cam::OffsetY, false, true)
             << Enumeration("PixelFormat", Cam::PixelFormat,
                            {Entry("RGB8Packed", Protocol::PixelFormats::RGB8Packed),
                             Entry("BayerRG8", Protocol::PixelFormats::BayerRG8),
                             Entry("Mono8", Protocol::PixelFormats::Mono8)},
                            false, true);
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
    FeatureBinding exposure = Make("ExposureTime", Type::Float, Encoding::Scaled, Cam::ExposureTime);
    exposure.Scale = 1.0;
    features << exposure << Make("AcquisitionFrameRateEnable", Type::Boolean, Encoding::Word, Cam::FrameRateEnable);
    FeatureBinding rate = Make("AcquisitionFrameRate", Type::Float, Encoding::Reciprocal, Cam::FramePeriod);
    rate.Scale = 1000000.0;
    features << rate;

    features << Enumeration("GainAuto", Cam::GainMode, autoModes);
    FeatureBinding gain = Make("Gain", Type::Float, Encoding::Scaled, Cam::GainRaw);
    gain.Scale = Cam::GainScale;
    features << gain
             << Enumeration("BalanceRatioSelector", Cam::BalanceRatioSelector,
                            {Entry("Red", 0), Entry("Green", 1), Entry("Blue", 2)});
    FeatureBinding ratio = Make("BalanceRatio", Type::Float, Encoding::Double, Cam::BalanceRatio, 8);
    ratio.IndexAddress = Cam::BalanceRatioSelector;
    ratio.IndexStride = 8;
    ratio.IndexCount = 3;
    features << ratio << Enumeration("BalanceWhiteAuto", Cam::BalanceWhiteAuto, autoModes)
             << Make("BlackLevel", Type::Float, Encoding::Double, Cam::BlackLevel, 8)
             << Make("GammaEnable", Type::Boolean, Encoding::Word, Cam::GammaEnable)
             << Make("Gamma", Type::Float, Encoding::Double, Cam::Gamma, 8);

    features << Integer("GevSCPD", Boot::StreamPacketDelay)
             << Make("GevSCPSPacketSize", Type::Integer, Encoding::LowHalf, Boot::StreamPacketSize)
             << Command("GevSCPSFireTestPacket", Boot::StreamPacketSize, Boot::FireTestPacket);
    FeatureBinding frequency =
        Make("GevTimestampTickFrequency", Type::Integer, Encoding::WordPair, Boot::TickFrequencyHigh, 8);
    frequency.ReadOnly = true;
    FeatureBinding latched = Make("GevTimestampValue", Type::Integer, Encoding::WordPair, Boot::TimestampValueHigh, 8);
    latched.ReadOnly = true;
    features << frequency << Command("GevTimestampControlLatch", Boot::TimestampControl, Boot::TimestampLatch)
             << latched << Integer("GevHeartbeatTimeout", Boot::HeartbeatTimeout);
    return features;
}

QList<QPair<QString, QString>> GenericDefaults()
{
    return {
        {QStringLiteral("TLParamsLocked"), QStringLiteral("0")},
        {QStringLiteral("AcquisitionMode"), QStringLiteral("Continuous")},
        {QStringLiteral("AcquisitionFrameRateEnable"), QStringLiteral("1")},
        {QStringLiteral("ExposureMode"), QStringLiteral("Timed")},
        {QStringLiteral("ExposureAuto"), QStringLiteral("Off")},
        {QStringLiteral("ExposureTime"), QStringLiteral("10000")},
        {QStringLiteral("GainAuto"), QStringLiteral("Off")},
        {QStringLiteral("Gain"), QStringLiteral("0")},
        {QStringLiteral("BalanceRatioSelector"), QStringLiteral("Blue")},
        {QStringLiteral("BalanceRatio"), QStringLiteral("1")},
        {QStringLiteral("BalanceRatioSelector"), QStringLiteral("Green")},
        {QStringLiteral("BalanceRatio"), QStringLiteral("1")},
        {QStringLiteral("BalanceRatioSelector"), QStringLiteral("Red")},
        {QStringLiteral("BalanceRatio"), QStringLiteral("1")},
        {QStringLiteral("BalanceWhiteAuto"), QStringLiteral("Off")},
        {QStringLiteral("BlackLevel"), QStringLiteral("0")},
        {QStringLiteral("GammaEnable"), QStringLiteral("0")},
        {QStringLiteral("Gamma"), QStringLiteral("1")},
        {QStringLiteral("GevSCPD"), QStringLiteral("0")},
        {QStringLiteral("GevSCPSPacketSize"), QStringLiteral("1400")},
        {QStringLiteral("GevHeartbeatTimeout"), QStringLiteral("3000")},
    };
}

QByteArray ReadDescription(const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw GigeError(GigeError::Kind::InvalidDescription,
                        QStringLiteral("Missing camera description %1").arg(resource));
    return file.readAll();
}

} // namespace

CameraFamily::CameraFamily(Family family) : _family(family)
{
    switch (family)
    {
    case Family::Generic:
        _name = QStringLiteral("generic");
        _description = ReadDescription(QStringLiteral(":/gigesim/families/generic.xml"));
        _features = GenericFeatures();
        _defaults = GenericDefaults();
        break;
    case Family::Basler:
    case Family::PointGray:
        throw GigeError(GigeError::Kind::NotFound, QStringLiteral("This camera family is not simulated yet"));
    }
}

const CameraFamily& CameraFamily::Get(Family family)
{
    // Built once on first use; static initialisation is thread-safe.
    static const CameraFamily generic(Family::Generic);
    switch (family)
    {
    case Family::Generic:
        return generic;
    case Family::Basler:
    case Family::PointGray:
        break;
    }
    throw GigeError(GigeError::Kind::NotFound, QStringLiteral("This camera family is not simulated yet"));
}

const FeatureBinding* CameraFamily::Find(const QString& name) const
{
    for (const FeatureBinding& feature : _features)
        if (feature.Name == name)
            return &feature;
    return nullptr;
}

} // namespace Hv::Gige::Sim
