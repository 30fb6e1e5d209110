#pragma once

#include "hvcore_export.h"

#include <QMetaType>
#include <QString>
#include <QtGlobal>

namespace Hv::Entity
{

// A camera found on the network, as the camera module's scan describes it.
// Which texts are filled depends on the camera family's discovery.
class HVCORE_EXPORT IpDevice
{
public:
    // The camera's serial number: the key by which it is selected and reported.
    QString Serial;
    QString Name;
    // The camera's hardware address as the discovery reports it.
    QString MacAddress;
    // Position in the scan (a running count, or the host interface's index).
    int Index = 0;
    // Dotted IPv4 address of the host adapter through which the camera is seen.
    QString InterfaceAddress;
    // That adapter's hardware address, "00:C0:DF:12:34:56" style.
    QString InterfaceHardwareAddress;
    // The camera's default gateway.
    QString Gateway;
    int Reserved = 0;
};

} // namespace Hv::Entity

Q_DECLARE_METATYPE(Hv::Entity::IpDevice)
