/*
 * Drives Basler GigE cameras: finds them on the network, opens one by serial number, configures it
 * and translates the program's parameter names into the camera's node names. Data flows from
 * discovery into IpDevice entries, which callers hand back to connect, test reachability or force
 * an address. ConnectToCamera must come before ConfigureCamera, which needs the open connection
 * and sets the tick frequency that CreateFrameBuilder later passes on. Transport failures arrive
 * as GigeError and are mostly turned into numbered errors: 5200 for discovery, 5206 for forcing an
 * address, 5209 for connecting and configuring.
 */
#include "BaslerCamera.h"

#include "BaslerFrameBuilder.h"

#include "GigeNetwork.h"

#include "tool/Logger.h"

#include <algorithm>
#include <cmath>

namespace Hv::Module::Device::Basler
{

using Hv::Entity::IpDevice;
using Hv::Entity::ParameterName;
using Hv::Gige::DiscoveredCamera;
using Hv::Gige::GigeError;
using Hv::Gige::GigeNetwork;
using Hv::Gige::HostInterface;
using Hv::Gige::NodeInfo;
using Hv::Gige::NodeMap;
using Hv::Tool::Logger;

namespace
{
const QString ThrowChannel = QStringLiteral("throw");
// The camera's keep-alive time-out asked for at configuration, in milliseconds.
constexpr qint64 HeartbeatTimeoutMs = 1000;
// Both bounds are handed out by GetExposureLimits; SetCameraParameter writes an exposure as given,
// without applying them.
constexpr double MinimumExposure = 10.0;
constexpr double MaximumExposure = 90000.0;
// Differs from 1.0 on purpose of the Gamma case in SetCameraParameter, where exactly 1.0 switches
// gamma off and another value switches it on.
constexpr double GammaOn = 0.5;

// An answer the family takes: seen through a host adapter, and with a serial to
// select and connect it by (an answer without one would match any empty key).
bool IsUsable(const DiscoveredCamera& camera)
{
    return camera.Interface.Address != 0 && !camera.Serial.isEmpty();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Configuration handler

void BaslerCamera::CConfigurationEventHandler::OnOpened()
{
    // Runs inside ConnectToCamera, right after the connection has opened and before the connected
    // state is checked.
    _module->OnCameraOpened();
}

// ---------------------------------------------------------------------------------------------
// Life

BaslerCamera::BaslerCamera() : _configurationHandler(std::make_unique<CConfigurationEventHandler>(this))
{
    // During construction metaObject() resolves no further down than BaslerCamera, so a class
    // derived from it would not get its own name here.
    SetName(QString::fromLatin1(metaObject()->className()));
    // Names the node that makes the camera latch its running clock and the node from which the
    // latched value is then read.
    SetClockLatch(QStringLiteral("GevTimestampControlLatch"), QStringLiteral("GevTimestampValue"));
}

BaslerCamera::~BaslerCamera()
{
    // The loop ends before the handler and the connection go, while the Basler
    // object it may still ask for frames is whole.
    try
    {
        // An exception that left the destructor would end the program, so whatever Close throws is
        // caught and only logged.
        Close(Hv::Entity::ControlFrame());
    }
    catch (...)
    {
        Logger::Trace(ThrowChannel, QStringLiteral("~BaslerCamera\tClose failed"));
    }
    _configurationHandler.reset();
    ReleaseConnection();
}

// ---------------------------------------------------------------------------------------------
// Discovery and connection

QList<DiscoveredCamera> BaslerCamera::Enumerate()
{
    try
    {
        // Without an IPv4 adapter to send discovery through there is no GigE transport.
        if (GigeNetwork::GetInterfaces().isEmpty())
            throw MakeError(5200);
        return GigeNetwork::Discover();
    }
    catch (const GigeError& error)
    {
        // Turns a failure to list the adapters or to run the discovery into the same error number
        // as having no adapter, with the transport's message added.
        throw MakeError(5200, error.GetMessage());
    }
}

// GetAllDevices stores this text in InterfaceAddress, and ForceCameraIp compares it with
// AddressText() to find the adapter again. The two forms must therefore stay the same; "0" stands
// for a camera seen without an adapter.
QString BaslerCamera::InterfaceText(const DiscoveredCamera& camera)
{
    return camera.Interface.Address == 0 ? QStringLiteral("0") : camera.Interface.AddressText();
}

bool BaslerCamera::IsReachable(quint32 camera, quint32 mask, quint32 interface)
{
    // The subnets are compared bit by bit rather than by the mask's whole "255"
    // parts, so that a /25 or /20 network is judged right; a mask of 0 tells
    // nothing about where the camera is.
    if (mask == 0)
        return false;
    return (camera & mask) == (interface & mask);
}

// Runs a new discovery on each call and keeps the usable answers in the order they came. A
// discovery failure goes to the caller as an error, while a network without cameras gives an empty
// list.
QList<IpDevice> BaslerCamera::GetAllDevices()
{
    QList<IpDevice> devices;
    for (const DiscoveredCamera& camera : Enumerate())
    {
        if (!IsUsable(camera))
            continue;
        // One camera seen through two adapters is listed once, as first seen.
        const bool known = std::any_of(devices.cbegin(), devices.cend(),
                                       [&camera](const IpDevice& device) { return device.Serial == camera.Serial; });
        if (known)
            continue;
        IpDevice device;
        device.Serial = camera.Serial;
        device.MacAddress = camera.MacAddress;
        // Taken before the append, so the numbers run from 0 without gaps even when answers were
        // skipped. They are positions in this list and can change with the next discovery.
        device.Index = devices.size();
        device.InterfaceAddress = InterfaceText(camera);
        device.Gateway = camera.GatewayText();
        devices.append(device);
    }
    return devices;
}

// Answers without asking the camera; IsCameraAccessible is the method that looks at the network.
Hv::Enum::DeviceStatus BaslerCamera::CheckDevice(IpDevice device)
{
    Q_UNUSED(device)
    return Hv::Enum::DeviceStatus::Unchecked;
}

// Discovers afresh and looks the camera up by serial, so the addresses compared are the current
// ones and not those stored in the device. The first usable answer with that serial decides; later
// answers through other adapters are not looked at.
bool BaslerCamera::IsCameraAccessible(IpDevice device)
{
    if (device.Serial.isEmpty())
        return false;
    for (const DiscoveredCamera& camera : Enumerate())
    {
        if (!IsUsable(camera) || camera.Serial != device.Serial)
            continue;
        return IsReachable(camera.Address, camera.Mask, camera.Interface.Address);
    }
    return false;
}

// Tries the adapters one after another until ForceIp returns without an error. The camera is named
// by its MAC address, since its present IP address may lie outside the adapter's subnet, which is
// the usual reason to force a new one.
void BaslerCamera::ForceCameraIp(IpDevice device, unsigned ip, unsigned mask)
{
    const quint32 gateway = Hv::Gige::Ipv4FromText(device.Gateway);
    QList<HostInterface> through;
    try
    {
        const QList<HostInterface> interfaces = GigeNetwork::GetInterfaces();
        for (const HostInterface& candidate : interfaces)
            if (candidate.AddressText() == device.InterfaceAddress)
                through.append(candidate);
        // The adapter the camera was seen through is gone: any selected one may still reach it.
        if (through.isEmpty())
            through = interfaces;
    }
    catch (const GigeError& error)
    {
        throw MakeError(5206, error.GetMessage());
    }
    // Reported as it stands if there is no adapter to try; otherwise each failed attempt replaces
    // it, so the error carries the message of the last one.
    QString failure = device.InterfaceAddress;
    for (const HostInterface& candidate : through)
    {
        try
        {
            GigeNetwork::ForceIp(candidate, device.MacAddress, ip, mask, gateway);
            return;
        }
        catch (const GigeError& error)
        {
            failure = error.GetMessage();
        }
    }
    throw MakeError(5206, failure);
}

void BaslerCamera::RescanBus(IpDevice device)
{
    // IsCameraAccessible discovers afresh anyway.
    Q_UNUSED(device)
}

// Opens the first discovered entry with the wanted serial that lets itself be opened. An empty
// serial skips the search and ends in the error below, as does a serial that was not found. The
// previous camera is released in either case, so a failed call leaves no connection behind.
void BaslerCamera::ConnectToCamera(IpDevice device)
{
    // A camera connected before is let go first, so that only this one can count as connected.
    ReleaseConnection();
    if (!device.Serial.isEmpty())
    {
        for (const DiscoveredCamera& camera : Enumerate())
        {
            if (camera.Serial != device.Serial)
                continue;
            try
            {
                // A failed open leaves nothing open (OpenConnection releases it).
                OpenConnection(camera);
            }
            catch (const GigeError& error)
            {
                Logger::Trace(ThrowChannel, QStringLiteral("ConnectToCamera\t") + camera.Serial + QStringLiteral(" ") +
                                                InterfaceText(camera) + QStringLiteral(": ") + error.GetMessage());
                // The same camera may appear again through another adapter, and that path may
                // still open.
                continue;
            }
            _configurationHandler->OnOpened();
            // The first entry that opens is the camera: one seen through a second
            // adapter must not be opened again, which would drop the first connection.
            break;
        }
    }
    if (!IsConnected())
        throw MakeError(5209, QStringLiteral("Cannot connect to camera"));
}

// A GigeError here is reported through the ErrorOccurred signal and not thrown, so the camera
// stays connected and ConnectToCamera goes on as if the setting had been made.
void BaslerCamera::OnCameraOpened()
{
    try
    {
        Hv::Gige::GigeConnection* connection = GetConnection();
        if (connection == nullptr)
            throw GigeError(GigeError::Kind::NotConnected, QStringLiteral("AutoPacketSize"));
        // The node belongs to the stream side of the connection, not to the camera, and is left
        // alone if it cannot be written.
        if (connection->GetNode(NodeMap::Stream, QStringLiteral("AutoPacketSize")).IsWritable())
            connection->SetBoolean(NodeMap::Stream, QStringLiteral("AutoPacketSize"), true);
    }
    catch (const GigeError& error)
    {
        Logger::Trace(ThrowChannel, QStringLiteral("OnCameraOpened\t") + error.GetMessage());
        emit ErrorOccurred(MakeError(5209, QStringLiteral("Could not apply AutoPacketSizeConfiguration")));
    }
}

// Writes the closest value the transport node accepts instead of failing on one that is out of
// range or off the grid. Throws GigeError without a connection; ConfigureCamera turns that into
// error 5209.
void BaslerCamera::TrySetValue(const QString& name, qint64 value)
{
    Hv::Gige::GigeConnection* connection = GetConnection();
    if (connection == nullptr)
        throw GigeError(GigeError::Kind::NotConnected, name);
    const NodeInfo node = connection->GetNode(NodeMap::Transport, name);
    // Rounding the minimum up and the maximum down keeps whole numbers inside fractional limits:
    // 10.2 to 20.8 becomes 11 to 20.
    const qint64 minimum = static_cast<qint64>(std::ceil(node.Minimum));
    const qint64 maximum = static_cast<qint64>(std::floor(node.Maximum));
    // std::clamp is undefined when the upper bound is below the lower one. Limits of 10.6 and 10.9
    // round to 11 and 10, and the inner max turns the upper bound into 11.
    qint64 valid = std::clamp(value, minimum, std::max(minimum, maximum));
    const qint64 increment = static_cast<qint64>(node.Increment);
    if (increment > 1)
    {
        // The nearest point of the grid minimum + k·increment that lies in range.
        const qint64 below = minimum + (valid - minimum) / increment * increment;
        const qint64 above = below + increment;
        // Example with minimum 500, maximum 3000, increment 300 and value 1000: below is 800,
        // above is 1100, and 1100 is nearer. With a maximum of 1050 the result would be 800,
        // because 1100 is out of range. A tie goes to the lower point.
        valid = (valid - below <= above - valid || above > maximum) ? below : above;
    }
    connection->SetInteger(NodeMap::Transport, name, valid);
}

// Needs an open connection. The sensor size is read from the camera first, then the clock, the
// heartbeat and the packet size are settled.
void BaslerCamera::ConfigureCamera(Hv::Setting::VideoSettings settings)
{
    Q_UNUSED(settings)
    SetSensorSize(static_cast<double>(ReadWhole(GetDeviceParameter(ParameterName::WidthMax))),
                  static_cast<double>(ReadWhole(GetDeviceParameter(ParameterName::HeightMax))));
    try
    {
        Hv::Gige::GigeConnection* connection = GetConnection();
        if (connection == nullptr)
            throw GigeError(GigeError::Kind::NotConnected, QStringLiteral("Cannot connect to camera"));

        // A frequency the camera does not let us read, or one that cannot be a
        // clock's (0, above 1 GHz), leaves the usual 125 MHz.
        _tickFrequency = DefaultTickFrequency;
        const QString frequencyNode = QStringLiteral("GevTimestampTickFrequency");
        if (connection->IsAvailable(NodeMap::Camera, frequencyNode) &&
            connection->GetNode(NodeMap::Camera, frequencyNode).IsReadable())
        {
            const qint64 frequency = connection->GetInteger(NodeMap::Camera, frequencyNode);
            if (frequency > 0 && static_cast<quint64>(frequency) <= MaximumTickFrequency)
                _tickFrequency = static_cast<quint64>(frequency);
        }
        // 125 MHz gives 8 ns per tick. The division is whole, so 300 MHz gives 3; the upper limit
        // of 1 GHz keeps the result from becoming 0. The frame builder receives the frequency
        // itself and not this rounded figure.
        SetNanosecondsPerTick(1000000000ULL / _tickFrequency);

        // A GigE Vision camera gives up its control connection when it hears nothing for this
        // long. A short time frees it soon after a crash, but a program halted for longer, as in a
        // debugger, loses the camera.
        TrySetValue(QStringLiteral("HeartbeatTimeout"), HeartbeatTimeoutMs);
    }
    catch (const GigeError& error)
    {
        throw MakeError(5209, DescribeError(error));
    }
    // The packet size belongs to a stream channel, so the channel has to be selected before the
    // size is read.
    SetCameraProperty(QStringLiteral("GevStreamChannelSelector"), QStringLiteral("StreamChannel0"));
    const qint64 packetSize = ReadWhole(GetCameraProperty(QStringLiteral("GevSCPSPacketSize")));
    // Zero, negative numbers and numbers beyond 32 bits are stored as 0, since the cast would
    // otherwise wrap them into a plausible but wrong size.
    SetPacketSize(packetSize > 0 && packetSize <= 0xffffffffLL ? static_cast<quint32>(packetSize) : 0U);
}

void BaslerCamera::SetDeviceParameter(Hv::Entity::Parameter parameter)
{
    SetCameraParameter(parameter.Name, parameter.Value);
}

// ---------------------------------------------------------------------------------------------
// Node tables

QString BaslerCamera::WriteSelected(const QString& selector, const QString& entry, const QString& name,
                                    const QString& value)
{
    // What the selector write returns is of no interest.
    SetCameraProperty(selector, entry);
    // The named node shows whichever entry the selector points to, so this write must follow the
    // selector's. The selector stays on that entry afterwards.
    return SetCameraProperty(name, value);
}

// Reading is not free of side effects: it moves the selector on the camera, just as WriteSelected
// does.
QString BaslerCamera::ReadSelected(const QString& selector, const QString& entry, const QString& name)
{
    SetCameraProperty(selector, entry);
    return GetCameraProperty(name);
}

// Maps a parameter to one or more node writes and returns text that comes from the camera rather
// than the requested value. PixelFormat, PacketTimeout, PacketResend, GainAuto and
// AutoWhiteBalanceOff write a fixed setting and ignore the value.
QString BaslerCamera::SetCameraParameter(ParameterName name, double value)
{
    const QString v = Number(value);
    switch (name)
    {
    case ParameterName::PacketDelay:
        return SetCameraProperty(QStringLiteral("GevSCPD"), v);
    case ParameterName::PacketSize:
        return SetCameraProperty(QStringLiteral("GevSCPSPacketSize"), v);
    case ParameterName::PixelFormat:
        return SetCameraProperty(QStringLiteral("PixelFormat"), QStringLiteral("BayerRG8"));
    case ParameterName::PacketTimeout:
        return SetStreamProperty(QStringLiteral("PacketTimeout"), PacketTimeoutText());
    case ParameterName::PacketResend:
        return SetStreamProperty(QStringLiteral("EnableResend"), QStringLiteral("0"));
    case ParameterName::Width:
        return SetCameraProperty(QStringLiteral("Width"), v);
    case ParameterName::OffsetX:
        return SetCameraProperty(QStringLiteral("OffsetX"), v);
    case ParameterName::Height:
        return SetCameraProperty(QStringLiteral("Height"), v);
    case ParameterName::OffsetY:
        return SetCameraProperty(QStringLiteral("OffsetY"), v);
    case ParameterName::Exposure:
        // Timed mode with the automatic off must come first, or the camera would go on choosing
        // the exposure time itself.
        SetCameraProperty(QStringLiteral("ExposureMode"), QStringLiteral("Timed"));
        SetCameraProperty(QStringLiteral("ExposureAuto"), QStringLiteral("Off"));
        return QString::number(ReadWhole(SetCameraProperty(QStringLiteral("ExposureTimeRaw"), v)));
    case ParameterName::Framerate:
        SetCameraProperty(QStringLiteral("AcquisitionFrameRateEnable"), QStringLiteral("1"));
        // Rates below 1 are raised to 1, so 0.5 asks for 1 frame a second. The limit takes effect
        // only because it was enabled just before.
        SetCameraProperty(QStringLiteral("AcquisitionFrameRateAbs"), Number(std::max(value, 1.0)));
        // The rate really reached can be lower than the one asked for, as exposure time and
        // bandwidth also limit it.
        return GetCameraProperty(QStringLiteral("ResultingFrameRateAbs"));
    case ParameterName::Gain:
        // With automatic gain left on, the camera would overwrite the manual value.
        SetCameraProperty(QStringLiteral("GainAuto"), QStringLiteral("Off"));
        return WriteSelected(QStringLiteral("GainSelector"), QStringLiteral("DigitalAll"), QStringLiteral("GainRaw"), v);
    case ParameterName::GainAuto:
        return SetCameraProperty(QStringLiteral("GainAuto"), QStringLiteral("Continuous"));
    case ParameterName::GainRed:
        return WriteSelected(QStringLiteral("BalanceRatioSelector"), QStringLiteral("Red"),
                             QStringLiteral("BalanceRatioAbs"), v);
    case ParameterName::GainBlue:
        return WriteSelected(QStringLiteral("BalanceRatioSelector"), QStringLiteral("Blue"),
                             QStringLiteral("BalanceRatioAbs"), v);
    case ParameterName::BlackLevel:
        return WriteSelected(QStringLiteral("BlackLevelSelector"), QStringLiteral("All"), QStringLiteral("BlackLevelRaw"),
                             v);
    case ParameterName::AutoWhiteBalanceOff:
        return SetCameraProperty(QStringLiteral("BalanceWhiteAuto"), QStringLiteral("Off"));
    case ParameterName::Gamma:
    {
        if (value == 1.0)
            return SetCameraProperty(QStringLiteral("GammaEnable"), QStringLiteral("0"));
        // The answer to the switch is what the caller gets, not the gamma number written next. It
        // matches GetCameraParameter, which reads GammaEnable too.
        const QString returned = SetCameraProperty(QStringLiteral("GammaEnable"), QStringLiteral("1"));
        WriteSelected(QStringLiteral("GammaSelector"), QStringLiteral("User"), QStringLiteral("Gamma"), v);
        return returned;
    }
    case ParameterName::AutoWhiteBalance:
        // Exactly 1.0 starts a single balancing run; another value switches the automatic off.
        return SetCameraProperty(QStringLiteral("BalanceWhiteAuto"),
                                 value == 1.0 ? QStringLiteral("Once") : QStringLiteral("Off"));
    case ParameterName::CenterX:
        return SetCameraProperty(QStringLiteral("CenterX"), v);
    case ParameterName::CenterY:
        return SetCameraProperty(QStringLiteral("CenterY"), v);
    default:
        // A parameter without a case writes nothing to the camera and gives an empty text.
        return QString(QLatin1String(""));
    }
}

// Reads the current value from the camera on each call. Parameters that can be set but have no
// case here, such as OffsetX or PacketDelay, give an empty text.
QString BaslerCamera::GetCameraParameter(ParameterName name)
{
    switch (name)
    {
    case ParameterName::PacketSize:
        // Selects the channel again, because the size read next is that of the selected one.
        SetCameraProperty(QStringLiteral("GevStreamChannelSelector"), QStringLiteral("StreamChannel0"));
        return GetCameraProperty(QStringLiteral("GevSCPSPacketSize"));
    case ParameterName::ScanType:
        return GetCameraProperty(QStringLiteral("DeviceScanType"));
    case ParameterName::Width:
        return GetCameraProperty(QStringLiteral("Width"));
    case ParameterName::WidthMax:
        return GetCameraProperty(QStringLiteral("WidthMax"));
    case ParameterName::Height:
        return GetCameraProperty(QStringLiteral("Height"));
    case ParameterName::HeightMax:
        return GetCameraProperty(QStringLiteral("HeightMax"));
    case ParameterName::Exposure:
        return GetCameraProperty(QStringLiteral("ExposureTimeRaw"));
    case ParameterName::Framerate:
        // The same node that setting the frame rate reads back, so both report the reached rate
        // and not the requested one.
        return GetCameraProperty(QStringLiteral("ResultingFrameRateAbs"));
    case ParameterName::Gain:
        return ReadSelected(QStringLiteral("GainSelector"), QStringLiteral("DigitalAll"), QStringLiteral("GainRaw"));
    case ParameterName::GainAuto:
        return GetCameraProperty(QStringLiteral("GainAuto"));
    case ParameterName::GainRed:
        return ReadSelected(QStringLiteral("BalanceRatioSelector"), QStringLiteral("Red"),
                            QStringLiteral("BalanceRatioAbs"));
    case ParameterName::GainBlue:
        return ReadSelected(QStringLiteral("BalanceRatioSelector"), QStringLiteral("Blue"),
                            QStringLiteral("BalanceRatioAbs"));
    case ParameterName::BlackLevel:
        return ReadSelected(QStringLiteral("BlackLevelSelector"), QStringLiteral("All"), QStringLiteral("BlackLevelRaw"));
    case ParameterName::Gamma:
        return GetCameraProperty(QStringLiteral("GammaEnable"));
    case ParameterName::AutoWhiteBalance:
        return GetCameraProperty(QStringLiteral("BalanceWhiteAuto"));
    default:
        return QString(QLatin1String(""));
    }
}

BaslerCamera::ExposureLimits BaslerCamera::GetExposureLimits()
{
    return ExposureLimits{MinimumExposure, MaximumExposure};
}

double BaslerCamera::GetGammaValue()
{
    return GammaOn;
}

// NaN, infinity and magnitudes from 2147483647 up give 0, because converting a double that does
// not fit into an int is undefined.
int BaslerCamera::ToStoredFramerate(double returned) const
{
    // Cut toward zero: 24.9 frames a second is stored as 24.
    if (!std::isfinite(returned) || std::fabs(returned) >= 2147483647.0)
        return 0;
    return static_cast<int>(returned);
}

void BaslerCamera::PrepareImageFormat()
{
    // The camera centres the picture on its sensor itself.
    SetCameraParameter(ParameterName::CenterX, 1.0);
    SetCameraParameter(ParameterName::CenterY, 1.0);
}

std::unique_ptr<GigeFrameBuilder> BaslerCamera::CreateFrameBuilder()
{
    // Uses the tick frequency as it is at this moment, so ConfigureCamera has to run first for the
    // camera's own clock rate to count.
    return std::make_unique<BaslerFrameBuilder>(_tickFrequency);
}

bool BaslerCamera::WritesFloatsInSinglePrecision() const
{
    return true;
}

bool BaslerCamera::HandlesOtherNodeTypes() const
{
    return false;
}

QString BaslerCamera::GetTransportProperty(const QString& name)
{
    Q_UNUSED(name)
    return QString(QLatin1String(""));
}

QString BaslerCamera::SetTransportProperty(const QString& name, const QString& value)
{
    // Goes to the camera's own nodes. TrySetValue is the path that writes to the transport's node
    // map.
    return SetCameraProperty(name, value);
}

} // namespace Hv::Module::Device::Basler
