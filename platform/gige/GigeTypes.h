#pragma once

#include "gige_export.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

namespace Hv::Gige
{

// One IPv4 address of a host network adapter that discovery and FORCEIP go out
// on. Addresses and masks are numbers in host byte order.
struct GIGE_EXPORT HostInterface
{
    // Position in the list GigeNetwork::GetInterfaces returns.
    int Index = -1;
    // The adapter's name ("eth0", "lo").
    QString Name;
    // Qt's text form: six upper-case hexadecimal pairs joined by colons
    // ("00:00:00:00:00:00" for the loopback adapter).
    QString HardwareAddress;
    quint32 Address = 0;
    quint32 Mask = 0;
    // Where discovery is sent: the adapter's broadcast address.
    quint32 Broadcast = 0;

    QString AddressText() const;
    QString MaskText() const;
};

// A camera that answered discovery, as its answer describes it, together with
// the host interface through which it answered.
struct GIGE_EXPORT DiscoveredCamera
{
    HostInterface Interface;
    // Six lower-case hexadecimal pairs joined by colons, as GigE Vision tools show it.
    QString MacAddress;
    quint32 Address = 0;
    quint32 Mask = 0;
    quint32 Gateway = 0;
    QString Manufacturer;
    QString Model;
    QString Version;
    QString ManufacturerInfo;
    QString Serial;
    QString UserName;
    // Where the answer came from (the camera's control address as the host sees it).
    quint32 SourceAddress = 0;

    QString AddressText() const;
    QString MaskText() const;
    QString GatewayText() const;
};

// Dotted text of a host-order IPv4 address, and back (0 for text that is not one).
GIGE_EXPORT QString Ipv4Text(quint32 address);
GIGE_EXPORT quint32 Ipv4FromText(const QString& text);

} // namespace Hv::Gige
