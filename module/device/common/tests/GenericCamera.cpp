#include "GenericCamera.h"

#include "GigeNetwork.h"

#include <algorithm>
#include <cmath>

namespace Test
{

using Hv::Entity::IpDevice;
using Hv::Entity::ParameterName;
using Hv::Gige::DiscoveredCamera;
using Hv::Gige::GigeError;
using Hv::Gige::GigeNetwork;
using Hv::Gige::GigePicture;
using Hv::Gige::HostInterface;
using Hv::Module::Device::GigeFrameBuilder;

namespace
{
// RGB pictures copied as delivered, stamped from the camera's ticks.
class GenericFrameBuilder : public GigeFrameBuilder
{
public:
    GenericFrameBuilder(int waitMs, quint64 nanosecondsPerTick)
        : _waitMs(waitMs), _nanosecondsPerTick(nanosecondsPerTick)
    {
    }

    int GetWaitMilliseconds() const override { return _waitMs; }
    quint64 GetCameraTime(const GigePicture& picture) const override
    {
        return picture.Ticks * _nanosecondsPerTick / 1000;
    }

private:
    int _waitMs;
    quint64 _nanosecondsPerTick;
};

QList<DiscoveredCamera> DiscoverOrThrow(const GenericCamera* module)
{
    try
    {
        return GigeNetwork::Discover();
    }
    catch (const GigeError& error)
    {
        throw Hv::Exception::ErrorHandler(module, 5200, error.GetMessage(), true);
    }
}
} // namespace

GenericCamera::GenericCamera()
{
    SetName(QString::fromLatin1(metaObject()->className()));
}

GenericCamera::~GenericCamera()
{
    Close(Hv::Entity::ControlFrame());
}

QList<IpDevice> GenericCamera::GetAllDevices()
{
    QList<IpDevice> devices;
    for (const DiscoveredCamera& camera : DiscoverOrThrow(this))
    {
        const bool known = std::any_of(devices.cbegin(), devices.cend(),
                                       [&camera](const IpDevice& device) { return device.Serial == camera.Serial; });
        if (known)
            continue;
        IpDevice device;
        device.Serial = camera.Serial;
        device.MacAddress = camera.MacAddress;
        device.Index = devices.size();
        device.InterfaceAddress = camera.Interface.AddressText();
        device.InterfaceHardwareAddress = camera.Interface.HardwareAddress;
        device.Gateway = camera.GatewayText();
        devices.append(device);
    }
    return devices;
}

Hv::Enum::DeviceStatus GenericCamera::CheckDevice(IpDevice device)
{
    Q_UNUSED(device)
    return Hv::Enum::DeviceStatus::Unchecked;
}

bool GenericCamera::IsCameraAccessible(IpDevice device)
{
    for (const DiscoveredCamera& camera : DiscoverOrThrow(this))
    {
        if (camera.Serial != device.Serial)
            continue;
        if (camera.Mask == 0)
            return false;
        return (camera.Address & camera.Mask) == (camera.Interface.Address & camera.Mask);
    }
    return false;
}

void GenericCamera::ForceCameraIp(IpDevice device, unsigned ip, unsigned mask)
{
    try
    {
        for (const HostInterface& through : GigeNetwork::GetInterfaces())
        {
            if (through.AddressText() == device.InterfaceAddress)
            {
                GigeNetwork::ForceIp(through, device.MacAddress, ip, mask, Hv::Gige::Ipv4FromText(device.Gateway));
                return;
            }
        }
    }
    catch (const GigeError& error)
    {
        throw MakeError(5206, error.GetMessage());
    }
    throw MakeError(5206, device.InterfaceAddress);
}

void GenericCamera::RescanBus(IpDevice device)
{
    Q_UNUSED(device)
}

void GenericCamera::ConnectToCamera(IpDevice device)
{
    for (const DiscoveredCamera& camera : DiscoverOrThrow(this))
    {
        if (camera.Serial != device.Serial)
            continue;
        try
        {
            OpenConnection(camera);
        }
        catch (const GigeError& error)
        {
            throw MakeError(error.GetKind() == GigeError::Kind::NotFound ? 5205 : 5209, error.GetMessage());
        }
        return;
    }
    throw MakeError(5205, QStringLiteral("Camera not found"));
}

void GenericCamera::ConfigureCamera(Hv::Setting::VideoSettings settings)
{
    Q_UNUSED(settings)
    SetSensorSize(static_cast<double>(ReadWhole(GetDeviceParameter(ParameterName::WidthMax))),
                  static_cast<double>(ReadWhole(GetDeviceParameter(ParameterName::HeightMax))));
    const qint64 frequency = ReadWhole(GetCameraProperty(QStringLiteral("GevTimestampTickFrequency")));
    SetNanosecondsPerTick(frequency > 0 ? static_cast<quint64>(1000000000LL / frequency) : 1);
    try
    {
        SetPacketSize(GetConnection()->GetPacketSize());
    }
    catch (const GigeError& error)
    {
        throw MakeError(5209, error.GetMessage());
    }
}

void GenericCamera::SetDeviceParameter(Hv::Entity::Parameter parameter)
{
    Q_UNUSED(parameter)
}

QString GenericCamera::WriteSelected(const QString& selector, const QString& entry, const QString& name, double value)
{
    Write(selector, entry);
    return Write(name, Number(value));
}

QString GenericCamera::ReadSelected(const QString& selector, const QString& entry, const QString& name)
{
    Write(selector, entry);
    return Read(name);
}

QString GenericCamera::GammaNode()
{
    return IsPropertyAvailable(Hv::Gige::NodeMap::Camera, Node(QStringLiteral("GammaEnabled")))
               ? QStringLiteral("GammaEnabled")
               : QStringLiteral("GammaEnable");
}

bool GenericCamera::IsBfs()
{
    return GetTransportProperty(QStringLiteral("DeviceModelName")).contains(QLatin1String("BFS"));
}

QString GenericCamera::SetCameraParameter(ParameterName name, double value)
{
    const QString v = Number(value);
    switch (name)
    {
    case ParameterName::PacketDelay:
        return Write(QStringLiteral("GevSCPD"), v);
    case ParameterName::PacketSize:
        return Write(QStringLiteral("GevSCPSPacketSize"), v);
    case ParameterName::PixelFormat:
        return Write(QStringLiteral("PixelFormat"), QStringLiteral("RGB8Packed"));
    case ParameterName::PacketTimeout:
    {
        const int framerate = qMax(1, static_cast<int>(GetCameraSettings().Framerate));
        return SetStreamProperty(QStringLiteral("ResendTimeout"), QString::number(3 * (1000 / framerate)));
    }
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
        Write(QStringLiteral("ExposureMode"), QStringLiteral("Timed"));
        Write(QStringLiteral("ExposureAuto"), QStringLiteral("Off"));
        return Number(Write(QStringLiteral("ExposureTime"), v).toDouble());
    case ParameterName::Framerate:
        try
        {
            Write(QStringLiteral("AcquisitionFrameRateEnabled"), QStringLiteral("1"));
            Write(QStringLiteral("AcquisitionFrameRateAuto"), QStringLiteral("Off"));
        }
        catch (...)
        {
            Write(QStringLiteral("AcquisitionFrameRateEnable"), QStringLiteral("1"));
        }
        return Write(QStringLiteral("AcquisitionFrameRate"), v);
    case ParameterName::Gain:
        Write(QStringLiteral("GainAuto"), QStringLiteral("Off"));
        return Write(QStringLiteral("Gain"), v);
    case ParameterName::GainAuto:
        return Write(QStringLiteral("GainAuto"), QStringLiteral("Continuous"));
    case ParameterName::GainRed:
        return WriteSelected(QStringLiteral("BalanceRatioSelector"), QStringLiteral("Red"), QStringLiteral("BalanceRatio"),
                             value);
    case ParameterName::GainBlue:
        return WriteSelected(QStringLiteral("BalanceRatioSelector"), QStringLiteral("Blue"),
                             QStringLiteral("BalanceRatio"), value);
    case ParameterName::BlackLevel:
        return Write(QStringLiteral("BlackLevel"), v);
    case ParameterName::AutoWhiteBalanceOff:
        return Write(QStringLiteral("BalanceWhiteAuto"), QStringLiteral("Off"));
    case ParameterName::Gamma:
    {
        const QString enable = GammaNode();
        if (value == 1.0)
            return Write(enable, QStringLiteral("0"));
        const QString returned = Write(enable, QStringLiteral("1"));
        Write(QStringLiteral("Gamma"), v);
        return returned;
    }
    case ParameterName::AutoWhiteBalance:
        return Write(QStringLiteral("BalanceWhiteAuto"), value == 1.0 ? QStringLiteral("Once") : QStringLiteral("Off"));
    default:
        return QString(QLatin1String(""));
    }
}

QString GenericCamera::GetCameraParameter(ParameterName name)
{
    switch (name)
    {
    case ParameterName::PacketSize:
        return Read(QStringLiteral("GevSCPSPacketSize"));
    case ParameterName::ScanType:
        return Read(QStringLiteral("DeviceScanType"));
    case ParameterName::Width:
        return Read(QStringLiteral("Width"));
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
        return ReadSelected(QStringLiteral("BalanceRatioSelector"), QStringLiteral("Red"), QStringLiteral("BalanceRatio"));
    case ParameterName::GainBlue:
        return ReadSelected(QStringLiteral("BalanceRatioSelector"), QStringLiteral("Blue"), QStringLiteral("BalanceRatio"));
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

GenericCamera::ExposureLimits GenericCamera::GetExposureLimits()
{
    return ExposureLimits{16.0, IsBfs() ? 50000.0 : 16000.0};
}

double GenericCamera::GetGammaValue()
{
    return IsBfs() ? 0.55 : 1.8;
}

int GenericCamera::ToStoredFramerate(double returned) const
{
    return static_cast<int>(std::floor(returned + 0.5));
}

bool GenericCamera::CentresWithOffsets() const
{
    return true;
}

std::unique_ptr<GigeFrameBuilder> GenericCamera::CreateFrameBuilder()
{
    return std::make_unique<GenericFrameBuilder>(_waitMs, GetNanosecondsPerTick());
}

} // namespace Test
