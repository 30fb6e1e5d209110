#include "interface/GigeVisionCameraDeviceInterface.h"

#include "exception/ErrorHandler.h"
#include "exception/SelectionHandler.h"
#include "tool/NetworkRange.h"

#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace Hv::Interface
{

using Hv::Entity::IpDevice;
using Hv::Entity::ParameterName;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Exception::SelectionHandler;
using Hv::Setting::VideoSettings;
using Hv::Tool::NetworkRange;

namespace
{
// Scaled bounds closer than this (relative) to a whole number are taken as that
// number: 16.00 * 100 may come out as 1599.9999999999998 and must stay 1600.
constexpr double GridTolerance = 1e-9;

double SnapToWhole(double scaled)
{
    const double whole = std::round(scaled);
    if (std::abs(scaled - whole) <= GridTolerance * std::max(1.0, std::abs(scaled)))
        return whole;
    return scaled;
}
} // namespace

GigeVisionCameraDeviceInterface::GigeVisionCameraDeviceInterface() = default;

GigeVisionCameraDeviceInterface::~GigeVisionCameraDeviceInterface() = default;

void GigeVisionCameraDeviceInterface::Initialize(Hv::Entity::Bucket parameters)
{
    // The given record is deliberately not applied: the camera starts with the
    // module's own settings, the defaults or what an earlier SetParameters stored.
    const VideoSettings given(parameters);
    Q_UNUSED(given)

    _selectedCamera = SelectCamera();
    AdjustNetwork(_selectedCamera);
    ConnectToCamera(_selectedCamera);
    ConfigureCamera(_settings);
    InitializeCamera();
    SetParameters(_settings);
    SetStatus(ModuleStatus::Ready);
}

IpDevice GigeVisionCameraDeviceInterface::SelectCamera()
{
    const QList<IpDevice> devices = GetAllDevices();
    if (devices.isEmpty())
        throw ErrorHandler(this, 5202, QString(), true);

    IpDevice chosen = devices.first();
    if (devices.size() > 1)
    {
        ClearSources();
        for (const IpDevice& device : devices)
            AddSource(device.Serial);
        const QStringList sources = GetSources();
        const QString master = GetMaster();
        if (master.isEmpty())
        {
            // The subject stays English here; the window translates it when it asks.
            throw SelectionHandler(5200, QString::fromLatin1(QT_TRANSLATE_NOOP("QObject", "camera")),
                                   QString(QLatin1String("")), sources);
        }
        if (!sources.contains(master, Qt::CaseSensitive))
            throw ErrorHandler(this, 5204, master, true);
        for (const IpDevice& device : devices)
        {
            if (device.Serial == master)
            {
                chosen = device;
                break;
            }
        }
    }
    _settings.Add(QStringLiteral("Serial"), chosen.Serial);
    return chosen;
}

void GigeVisionCameraDeviceInterface::AdjustNetwork(IpDevice device)
{
    if (IsCameraAccessible(device))
        return;

    const QList<NetworkRange> ranges =
        NetworkRange::GetIpRanges(device.InterfaceHardwareAddress, device.InterfaceAddress);
    if (ranges.isEmpty())
    {
        // The adapter the camera was seen through is gone (or never matched): say
        // which one, so the operator can check the cable or the adapter settings.
        QStringList text{QStringLiteral("No network adapter")};
        if (!device.InterfaceHardwareAddress.isEmpty())
            text.append(device.InterfaceHardwareAddress);
        if (!device.InterfaceAddress.isEmpty())
            text.append(device.InterfaceAddress);
        throw ErrorHandler(this, 5206, text.join(QLatin1Char(' ')), true);
    }

    const NetworkRange& range = ranges.first();
    // Forcing the host's own address onto the camera could only fail (and would
    // disturb the host): that index is passed over and counted as used.
    if (_nextCandidateIndex == range.GetOwnIndex())
        ++_nextCandidateIndex;
    const quint32 candidate = range.GetIp(_nextCandidateIndex);
    if (candidate == 0)
        throw ErrorHandler(this, 5206, QStringLiteral("No more possibilities left"), true);
    ++_nextCandidateIndex;

    ForceCameraIp(device, candidate, range.GetMask());
    // The camera takes a moment to apply the address before a rescan can find it.
    if (_forceWaitMs > 0)
        QThread::msleep(static_cast<unsigned long>(_forceWaitMs));
    RescanBus(device);
    if (!IsCameraAccessible(device))
        throw ErrorHandler(this, 5206, QString(), true);
}

void GigeVisionCameraDeviceInterface::InitializeCamera()
{
    static const ParameterName resets[] = {ParameterName::PixelFormat, ParameterName::PacketResend,
                                           ParameterName::PacketDelay, ParameterName::PacketSize,
                                           ParameterName::Gain,        ParameterName::Brightness,
                                           ParameterName::Framerate,   ParameterName::AutoWhiteBalanceOff};
    for (const ParameterName name : resets)
        ResetDeviceParameter(name);
}

void GigeVisionCameraDeviceInterface::InitializeParameters(VideoSettings settings)
{
    Q_UNUSED(settings)
}

double GigeVisionCameraDeviceInterface::Round(double value, int digits)
{
    Q_UNUSED(digits)
    return std::round(value);
}

double GigeVisionCameraDeviceInterface::ValidateBoundaries(double value, double minimum, double maximum) const
{
    // A bound is cut onto the 0.01 grid toward the inside of the range, so the
    // written value never lies outside what the node accepts. Where no grid point
    // lies inside the range, the bound itself is used.
    if (minimum > value)
    {
        const double bound = std::ceil(SnapToWhole(minimum * _roundingScale)) / _roundingScale;
        return bound <= maximum ? bound : minimum;
    }
    if (value > maximum)
    {
        const double bound = std::floor(SnapToWhole(maximum * _roundingScale)) / _roundingScale;
        return bound >= minimum ? bound : maximum;
    }
    return value;
}

qint64 GigeVisionCameraDeviceInterface::ValidateParity(qint64 anchor, qint64 value, qint64 increment)
{
    // Nodes without a real increment report 0 (or nothing): every whole value is on the grid.
    if (increment < 1)
        increment = 1;
    if (value % increment == 0)
        return value;
    const qint64 distance = value - anchor;
    const qint64 remainder = distance % increment;
    if (value >= anchor)
        return anchor + (distance - remainder) + increment;
    return anchor + (distance - remainder) - increment;
}

qint64 GigeVisionCameraDeviceInterface::ValidateParity(qint64 anchor, qint64 value, qint64 increment,
                                                       qint64 minimum, qint64 maximum)
{
    const qint64 result = ValidateParity(anchor, value, increment);
    if (result == value)
        return result;
    // The grid point away from the anchor may lie past the node's range; the one
    // on the other side of the value is inside it.
    const qint64 step = std::max<qint64>(increment, 1);
    if (result > maximum)
        return result - step;
    if (result < minimum)
        return result + step;
    return result;
}

} // namespace Hv::Interface
