/*
 * Turns one network discovery into a new camera module. The answers are walked in order, unusable
 * ones and unknown makers are skipped, and the first manufacturer text that maps to a family picks
 * the constructor. An exception from the search or from the PointGrayCamera constructor is logged
 * and leads on to the BaslerCamera.
 */
#include "DeviceScout.h"

#include "BaslerCamera.h"
#include "GigeNetwork.h"
#include "PointGrayCamera.h"

#include "tool/Logger.h"

#include <exception>

namespace Hv::Module::Utility::GigE
{

using Hv::Gige::DiscoveredCamera;
using Hv::Gige::GigeNetwork;
using Hv::Tool::Logger;

namespace
{
const QString ThrowChannel = QStringLiteral("throw");

bool IsUsable(const DiscoveredCamera& camera)
{
    // Trimming makes a serial of blanks count as empty. Interface index 0 passes, address 0 does
    // not.
    return !camera.Serial.trimmed().isEmpty() && camera.Interface.Index >= 0 && camera.Interface.Address != 0;
}

DeviceScout::Family LookAtNetwork()
{
    const QList<DiscoveredCamera> cameras = GigeNetwork::Discover();
    // The module's own search at its initialisation takes this answer instead of asking again.
    GigeNetwork::OfferDiscovery(cameras);
    for (const DiscoveredCamera& camera : cameras)
    {
        if (!IsUsable(camera))
            continue;
        const DeviceScout::Family family = DeviceScout::FamilyOf(camera.Manufacturer);
        if (family != DeviceScout::Family::None)
            return family;
    }
    return DeviceScout::Family::None;
}
} // namespace

DeviceScout::Family DeviceScout::FamilyOf(const QString& manufacturer)
{
    // A substring is enough, so "BASLER AG" matches. This test runs first, so a text naming both
    // families gives Basler.
    if (manufacturer.contains(QLatin1String("Basler"), Qt::CaseInsensitive))
        return Family::Basler;
    for (const char* maker : {"Point Grey", "PointGrey", "FLIR", "Teledyne"})
        if (manufacturer.contains(QLatin1String(maker), Qt::CaseInsensitive))
            return Family::PointGray;
    return Family::None;
}

Hv::Interface::DeviceInterface* DeviceScout::CreateGigEVisionCameraDevice()
{
    // Stays None if the search throws, because the assignment is then never reached.
    Family family = Family::None;
    try
    {
        family = LookAtNetwork();
    }
    catch (const std::exception& error)
    {
        Logger::Trace(ThrowChannel, QStringLiteral("CreateGigEVisionCameraDevice\t") + QString::fromLocal8Bit(error.what()));
    }
    catch (...)
    {
        // Whatever went wrong, the default module's initialisation says what is missing.
        Logger::Trace(ThrowChannel, QStringLiteral("CreateGigEVisionCameraDevice\tdiscovery failed"));
    }

    if (family == Family::PointGray)
    {
        try
        {
            // If the constructor throws, new releases the memory itself, so the handler has
            // nothing to delete.
            return new Hv::Module::Device::PointGray::PointGrayCamera();
        }
        catch (...)
        {
            Logger::Trace(ThrowChannel, QStringLiteral("CreateGigEVisionCameraDevice\tPointGrayCamera not created"));
        }
    }
    return new Hv::Module::Device::Basler::BaslerCamera();
}

} // namespace Hv::Module::Utility::GigE
