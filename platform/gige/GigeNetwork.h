#pragma once

#include "gige_export.h"

#include "GigeTypes.h"

namespace Hv::Gige
{

// Discovery and FORCEIP on the host's adapters, sent by the layer itself (the
// library's own device list lacks mask, gateway and host interface and waits a
// whole second per scan).
//
// The adapters used come from a setting: by default every IPv4 address of every
// adapter that is up, loopback included, as an operator with a real camera
// needs. Tests, benchmarks and the run command restrict it to loopback (or to a
// simulated loopback segment), so no datagram ever leaves the machine. The
// environment variable KELVARO_GIGE_INTERFACES sets it for a whole process:
// a comma-separated list of adapter names ("lo") or of address/prefix entries
// ("127.31.7.1/24"; its broadcast is the subnet's last address).
//
// All operations are blocking and thread-safe; none touches a camera's control
// channel, so they may run while a camera is connected.
class GIGE_EXPORT GigeNetwork
{
public:
    // Entries as described above; an empty list restores the default.
    static void SetInterfaceSetting(const QStringList& entries);
    static QStringList GetInterfaceSetting();
    // The adapters the setting selects, in the platform's order, each address once.
    static QList<HostInterface> GetInterfaces();

    // How long discovery keeps collecting answers after the last one (default 200 ms).
    // The first answer is awaited for a second, or this long if longer.
    static void SetQuietTime(int milliseconds);
    static int GetQuietTime();

    // Sends GVCP DISCOVERY on every selected adapter (to its broadcast address)
    // and returns the answers, sorted by interface index and then camera address.
    // Short or malformed answers are ignored; a camera that answers on the same
    // interface twice is listed once.
    static QList<DiscoveredCamera> Discover();
    static QList<DiscoveredCamera> Discover(const HostInterface& through);

    // Hands a discovery answer just received to the next search, so that a
    // camera module initialised right after a look at the network does not wait
    // for the cameras a second time. For up to 2 s, while the interface setting
    // stays the same, the next Discover() returns these answers once instead of
    // sending, and Discover(through) returns, once per interface, those that
    // came in through that interface. Every other search asks the network, and
    // SetInterfaceSetting withdraws the offer.
    static void OfferDiscovery(const QList<DiscoveredCamera>& cameras);

    // Sends FORCEIP for the camera with this MAC address through the given
    // interface and waits for the acknowledgement (throws GigeError Timeout
    // without one, AccessRefused when the camera refuses).
    static void ForceIp(const HostInterface& through, const QString& macAddress, quint32 address, quint32 mask,
                        quint32 gateway);

private:
    GigeNetwork() = delete;
};

} // namespace Hv::Gige
