#pragma once

#include "hvcore_export.h"

#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>
#include <QStringList>

namespace Hv::Setting
{

// Where the network control modules join, send and broadcast. By default: every
// Ethernet or Wi-Fi adapter that is running and can multicast, and the broadcast
// address 255.255.255.255, as an operator with a timing network needs. A machine
// with a camera network and a timing network on two adapters names the timing one;
// tests, benchmarks and the run command name the loopback adapter and broadcast to
// 127.255.255.255, so no datagram leaves the machine.
//
// The environment variables KELVARO_CONTROL_INTERFACES (comma-separated adapter
// names, "lo") and KELVARO_CONTROL_BROADCAST (an IPv4 address) set it for a whole
// process; the setters override them. Each module's standard UDP port can be
// replaced as well (tests give the modules ports of their own). Thread-safe.
class HVCORE_EXPORT ControlNetworkSettings
{
public:
    // Adapter names; an empty list restores the default.
    static void SetInterfaceSetting(const QStringList& names);
    static QStringList GetInterfaceSetting();
    // A null address restores the default.
    static void SetBroadcastTarget(const QHostAddress& address);
    static QHostAddress GetBroadcastTarget();
    // The port a module binds and sends to in place of its standard one; 0 restores the standard.
    static void SetPort(quint16 standard, quint16 port);
    static quint16 GetPort(quint16 standard);

    // The default's rule for one adapter.
    static bool IsEligible(QNetworkInterface::InterfaceType type, QNetworkInterface::InterfaceFlags flags);
    // The adapters the setting selects, read afresh from the system, each once.
    static QList<QNetworkInterface> GetEligibleInterfaces();
    // The names in the setting that no adapter of the system bears, in the setting's order.
    static QStringList GetUnknownInterfaces();

private:
    ControlNetworkSettings() = delete;
};

} // namespace Hv::Setting
