/*
 * Runs the PointGray camera code against simulated cameras, with discovery, addressing and
 * connection going straight to the gige layer. Devices are matched by serial against a fresh
 * discovery, so nothing found earlier is cached here. The layer's GigeError is turned into the
 * module's ErrorHandler on the way out: 5200 for discovery, 5205 for a missing camera, 5206 for
 * forcing an address, 5209 for a connection. ConfigureCamera stores the tick length that
 * CreateFrameBuilder later hands to the builder, so a camera has to be configured before its
 * frames can be stamped correctly.
 */
#include "GenericCamera.h"

#include "GigeNetwork.h"

#include <algorithm>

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
        // Microseconds: 5000000 ticks of 8 ns give 40000. Multiplying first matters, as 8 / 1000
        // alone would be 0 in whole numbers.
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
        // The module is passed along so that the error can carry its sender.
        throw Hv::Exception::ErrorHandler(module, 5200, error.GetMessage(), true);
    }
}
} // namespace

GenericCamera::GenericCamera()
{
    // Within this constructor metaObject() is this class's own, giving "Test::GenericCamera", the
    // Sender the acquisition tests expect.
    SetName(QString::fromLatin1(metaObject()->className()));
    // Its cameras are lost through the layer alone, whatever the module's status.
    SetIgnoreRemovalWhileIdle(false);
}

GenericCamera::~GenericCamera()
{
    // Closes while virtual calls still reach this class's overrides; in the base destructor they
    // no longer do.
    Close(Hv::Entity::ControlFrame());
}

QList<IpDevice> GenericCamera::GetAllDevices()
{
    QList<IpDevice> devices;
    for (const DiscoveredCamera& camera : DiscoverOrThrow(this))
    {
        // A serial that discovery gives more than once is listed once, as first found.
        const bool known = std::any_of(devices.cbegin(), devices.cend(),
                                       [&camera](const IpDevice& device) { return device.Serial == camera.Serial; });
        if (known)
            continue;
        IpDevice device;
        device.Serial = camera.Serial;
        device.MacAddress = camera.MacAddress;
        // Taken before the append, so the kept devices count 0, 1, 2 without gaps even when
        // duplicates were skipped.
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
        // A mask of 0 would turn both sides below into 0 and make any address look reachable.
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
            // Matches the text that GetAllDevices stored in the device. When no interface has that
            // address any more, the throw at the end reports the address itself.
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
            // NotFound counts as a missing camera. Other refusals, such as a camera controlled
            // elsewhere or a description that cannot be read, become 5209.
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
    // 125 MHz gives 8 ns a tick. A camera that reports no frequency gets 1, which also avoids
    // dividing by zero.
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

QString GenericCamera::GetCameraProperty(const QString& name)
{
    // The qualified call goes to the base version; an unqualified one would call this override
    // again without end.
    return PointGrayCamera::GetCameraProperty(Node(name));
}

QString GenericCamera::SetCameraProperty(const QString& name, const QString& value)
{
    return PointGrayCamera::SetCameraProperty(Node(name), value);
}

std::unique_ptr<GigeFrameBuilder> GenericCamera::CreateFrameBuilder()
{
    // The builder copies both values, so a later SetWaitMilliseconds reaches only builders made
    // after it.
    return std::make_unique<GenericFrameBuilder>(_waitMs, GetNanosecondsPerTick());
}

} // namespace Test
