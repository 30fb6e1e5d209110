#include "GigeTypes.h"

#include <QHostAddress>

namespace Hv::Gige
{

QString Ipv4Text(quint32 address)
{
    return QHostAddress(address).toString();
}

quint32 Ipv4FromText(const QString& text)
{
    QHostAddress address;
    if (!address.setAddress(text.trimmed()) || address.protocol() != QAbstractSocket::IPv4Protocol)
        return 0;
    return address.toIPv4Address();
}

QString HostInterface::AddressText() const
{
    return Ipv4Text(Address);
}

QString HostInterface::MaskText() const
{
    return Ipv4Text(Mask);
}

QString DiscoveredCamera::AddressText() const
{
    return Ipv4Text(Address);
}

QString DiscoveredCamera::MaskText() const
{
    return Ipv4Text(Mask);
}

QString DiscoveredCamera::GatewayText() const
{
    return Ipv4Text(Gateway);
}

} // namespace Hv::Gige
