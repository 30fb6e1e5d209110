#pragma once

#include "devicescout_export.h"

#include "interface/DeviceInterface.h"

#include <QString>

namespace Hv::Module::Utility::GigE
{

// Makes the program's camera module: it looks at the network once, through the
// GigE Vision layer's own discovery on the adapters its interface setting
// selects, and returns a new camera module, not yet initialised, of the maker
// that the camera reports. The caller owns it.
//
// Which module:
// - The answers are taken in the layer's order (by host interface, then camera
//   address). The first usable one decides: it has a non-empty serial and came
//   in through a host adapter.
// - Manufacturer containing "Basler" (in any case): a BaslerCamera.
// - Manufacturer containing "Point Grey", "PointGrey", "FLIR" or "Teledyne" (in
//   any case): a PointGrayCamera.
// - A camera of any other maker is passed over.
// - No usable camera, or a discovery that fails: a BaslerCamera, whose own
//   initialisation then reports the missing camera to the operator.
// It never returns null and nothing it meets is thrown on.
//
// The answers are offered to the layer (GigeNetwork::OfferDiscovery), so the
// module's own first search during its initialisation does not wait for the
// network a second time.
class DEVICESCOUT_EXPORT DeviceScout
{
public:
    static Hv::Interface::DeviceInterface* CreateGigEVisionCameraDevice();

    // The camera families a maker's name belongs to.
    enum class Family
    {
        None,
        Basler,
        PointGray
    };
    static Family FamilyOf(const QString& manufacturer);

private:
    DeviceScout() = delete;
};

} // namespace Hv::Module::Utility::GigE
