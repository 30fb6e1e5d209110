/*
 * Finds cameras by broadcasting a discovery command from the selected host addresses and
 * collecting the answers, and gives a camera an address by FORCEIP. Two process-wide records, the
 * interface setting and the offered discovery answer, are each guarded by a mutex of their own. A
 * search reads the setting, then tries the offer, and asks the network only when the offer does
 * not serve it. No function holds both mutexes at once, and neither is held while sockets are in
 * use, so a slow search does not block a change of setting.
 */
#include "GigeNetwork.h"

#include "BoundSocket.h"
#include "GigeError.h"
#include "GvcpDatagram.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInterface>

#include <algorithm>
#include <optional>
#include <vector>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Hv::Gige
{

namespace
{
const char* const EnvironmentVariable = "KELVARO_GIGE_INTERFACES";
// Also stands in for an adapter that reports no hardware address and for an entry whose address no
// adapter holds.
const QString LoopbackHardwareAddress = QStringLiteral("00:00:00:00:00:00");
// However busy the segment, discovery ends after this long.
constexpr int DiscoveryLimitMs = 2000;
// How long discovery waits for a first answer: GigE Vision cameras answer within a
// second, and a busy host may read an answer late.
constexpr int FirstAnswerMs = 1000;
constexpr int ForceIpAttempts = 3;
constexpr int ForceIpWaitMs = 500;

// How long an offered discovery answer stands in for a new one.
constexpr int OfferLifetimeMs = 2000;

// A discovery answer that one search hands to the next (see OfferDiscovery).
struct DiscoveryOffer
{
    // Guards all the fields below. Withdraw and OfferStands do not lock it themselves: their
    // callers must already hold it.
    QMutex Mutex;
    bool Valid = false;
    QList<DiscoveredCamera> Cameras;
    // The interface setting in force when the offer was made. The lists are compared entry by
    // entry, so a mere change of order ends the offer too.
    QStringList Setting;
    QElapsedTimer Since;
    // The addresses of the interfaces the answer covers that no search through one interface has taken yet.
    QList<quint32> Unserved;
};

// Built on first use, which C++ makes safe when several threads arrive together.
DiscoveryOffer& Offer()
{
    static DiscoveryOffer offer;
    return offer;
}

// The next search asks the network.
void Withdraw(DiscoveryOffer& offer)
{
    // Setting and Since may keep old values, because OfferStands reads neither once Valid is
    // false.
    offer.Valid = false;
    offer.Cameras.clear();
    offer.Unserved.clear();
}

// Whether the offer still stands for a search under this setting; withdraws it when it does not.
bool OfferStands(DiscoveryOffer& offer, const QStringList& setting)
{
    if (!offer.Valid)
        return false;
    // An age of exactly 2000 ms still counts as fresh; 2001 ms does not.
    if (offer.Setting != setting || !offer.Since.isValid() || offer.Since.elapsed() > OfferLifetimeMs)
    {
        Withdraw(offer);
        return false;
    }
    return true;
}

struct NetworkSetting
{
    QMutex Mutex;
    QStringList Entries;
    int QuietTimeMs = 200;
};

NetworkSetting& Setting()
{
    static NetworkSetting setting;
    return setting;
}

// Prefix 24 leaves 8 host bits: (1 << 8) - 1 is 0xff, inverted 0xffffff00. Prefix 0 needs its own
// case, since shifting a 32-bit value by 32 is undefined.
quint32 MaskFromPrefix(int prefix)
{
    return prefix <= 0 ? 0u : (prefix >= 32 ? 0xffffffffu : ~((1u << (32 - prefix)) - 1u));
}

bool IsLoopback(quint32 address)
{
    return (address >> 24) == 127;
}

// Leaves Index alone; GetInterfaces numbers the interfaces once duplicates are gone.
HostInterface MakeInterface(const QString& name, const QString& hardwareAddress, quint32 address,
                            quint32 mask, quint32 broadcast)
{
    HostInterface host;
    host.Name = name;
    host.HardwareAddress = hardwareAddress.toUpper();
    host.Address = address;
    host.Mask = mask;
    host.Broadcast = broadcast != 0 ? broadcast : (address | ~mask);
    return host;
}

// Every IPv4 address of an adapter that is up.
QList<HostInterface> AdapterAddresses(const QNetworkInterface& adapter)
{
    QList<HostInterface> result;
    if (!adapter.isValid() || !(adapter.flags() & QNetworkInterface::IsUp))
        return result;
    for (const QNetworkAddressEntry& entry : adapter.addressEntries())
    {
        if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        const quint32 address = entry.ip().toIPv4Address();
        const quint32 mask = entry.netmask().toIPv4Address();
        // An adapter without a broadcast address yields a null one here; the 0 makes MakeInterface
        // derive it from the mask.
        const quint32 broadcast = entry.broadcast().protocol() == QAbstractSocket::IPv4Protocol
                                      ? entry.broadcast().toIPv4Address()
                                      : 0;
        QString hardware = adapter.hardwareAddress();
        if (hardware.isEmpty())
            hardware = LoopbackHardwareAddress;
        result << MakeInterface(adapter.name(), hardware, address, mask, broadcast);
    }
    return result;
}

// "127.31.7.1/24": a virtual loopback adapter for a loopback address, else the
// adapter that holds the address (or an unnamed one).
bool InterfaceFromEntry(const QString& entry, HostInterface& host)
{
    const int slash = entry.indexOf(QLatin1Char('/'));
    const quint32 address = Ipv4FromText(entry.left(slash));
    bool ok = false;
    const int prefix = entry.mid(slash + 1).trimmed().toInt(&ok);
    // Address 0 is refused even with a valid prefix. On false, host is left untouched and the
    // caller drops the entry.
    if (address == 0 || !ok || prefix < 0 || prefix > 32)
        return false;
    const quint32 mask = MaskFromPrefix(prefix);
    const quint32 broadcast = address | ~mask;
    if (IsLoopback(address))
    {
        host = MakeInterface(QStringLiteral("lo"), LoopbackHardwareAddress, address, mask, broadcast);
        return true;
    }
    // Only the name and hardware address come from the adapter. Mask and broadcast follow the
    // entry's prefix, so an entry can narrow or widen the range the broadcast reaches.
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces())
        for (const HostInterface& known : AdapterAddresses(adapter))
            if (known.Address == address)
            {
                host = MakeInterface(known.Name, known.HardwareAddress, address, mask, broadcast);
                return true;
            }
    host = MakeInterface(QString(), LoopbackHardwareAddress, address, mask, broadcast);
    return true;
}

struct Probe
{
    HostInterface Through;
    BoundSocket Socket;
};

bool SameAnswer(const DiscoveredCamera& a, const DiscoveredCamera& b)
{
    // The interface is part of the identity, so a camera reachable through two interfaces is
    // listed twice, once for each. The camera's IP address is not: a second answer with the same
    // MAC is dropped even if its address differs.
    return a.Interface.Index == b.Interface.Index && a.Interface.Address == b.Interface.Address &&
           a.MacAddress == b.MacAddress;
}

QList<DiscoveredCamera> DiscoverThrough(const QList<HostInterface>& interfaces)
{
    const int quietMs = GigeNetwork::GetQuietTime();
    // Lets a long quiet time take effect: 200 ms keeps the limit at 2000 ms, while 1500 ms raises
    // it to 3000 ms.
    const int limitMs = std::max(DiscoveryLimitMs, 2 * quietMs);
    const quint16 requestId = GvcpDatagram::NextRequestId();
    const QByteArray command = GvcpDatagram::DiscoveryCommand(requestId);

    std::vector<Probe> probes;
    for (const HostInterface& through : interfaces)
    {
        Probe probe{through, BoundSocket(through.Address)};
        // An interface that cannot be bound or sent on is skipped, so one bad adapter does not
        // spoil the search on the others. If none is left, the result is an empty list, not an
        // error.
        if (!probe.Socket.IsValid() || !probe.Socket.SendTo(through.Broadcast, command))
            continue;
        probes.push_back(std::move(probe));
    }

    QList<DiscoveredCamera> cameras;
    if (probes.empty())
        return cameras;

    // Entry i here belongs to probes[i], so probes must not be reordered or resized from now on.
    std::vector<pollfd> descriptors;
    for (const Probe& probe : probes)
        descriptors.push_back(pollfd{probe.Socket.Descriptor(), POLLIN, 0});

    QElapsedTimer clock;
    clock.start();
    std::optional<qint64> lastAnswerMs;
    for (;;)
    {
        // With a quiet time of 200 ms and no answer, the end is at 1000 ms. A camera first heard
        // at 300 ms moves it to 500 ms, another at 450 ms to 650 ms, up to limitMs.
        const qint64 endMs =
            std::min<qint64>(lastAnswerMs ? *lastAnswerMs + quietMs : std::max(FirstAnswerMs, quietMs), limitMs);
        // Answers that came in while this thread was held up past the end are still read.
        const int ready = ::poll(descriptors.data(), nfds_t(descriptors.size()),
                                 int(std::max<qint64>(0, endMs - clock.elapsed())));
        if (ready < 0 && errno != EINTR)
            break;
        // A poll interrupted by a signal before the end passes this test, skips the reading loop
        // and polls again for the time that remains.
        if (ready <= 0 && clock.elapsed() >= endMs)
            break;
        for (size_t i = 0; ready > 0 && i < probes.size(); ++i)
        {
            if (!(descriptors[i].revents & POLLIN))
                continue;
            QByteArray datagram;
            quint32 source = 0;
            // Empties the socket before polling again, as several cameras may have answered on one
            // interface.
            while (probes[i].Socket.Receive(datagram, source))
            {
                DiscoveredCamera camera;
                if (!GvcpDatagram::ParseDiscoveryAck(datagram, requestId, camera))
                    continue;
                camera.Interface = probes[i].Through;
                camera.SourceAddress = source;
                const bool known =
                    std::any_of(cameras.cbegin(), cameras.cend(),
                                [&](const DiscoveredCamera& seen) { return SameAnswer(seen, camera); });
                if (known)
                    continue;
                cameras << camera;
                // Only a camera not seen before extends the wait. Repeated or malformed answers do
                // not, so a camera that keeps repeating itself cannot prolong the search.
                lastAnswerMs = clock.elapsed();
            }
        }
    }

    // The source address separates cameras that report the same IP address on one interface;
    // complete ties stay in order of arrival.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const DiscoveredCamera& a, const DiscoveredCamera& b)
                     {
                         if (a.Interface.Index != b.Interface.Index)
                             return a.Interface.Index < b.Interface.Index;
                         if (a.Address != b.Address)
                             return a.Address < b.Address;
                         return a.SourceAddress < b.SourceAddress;
                     });
    return cameras;
}
} // namespace

// Replaces the whole list. Blank entries are dropped, so a list of blanks acts like an empty one
// and hands the choice back to the environment variable.
void GigeNetwork::SetInterfaceSetting(const QStringList& entries)
{
    {
        NetworkSetting& setting = Setting();
        QMutexLocker lock(&setting.Mutex);
        setting.Entries.clear();
        for (const QString& entry : entries)
            if (!entry.trimmed().isEmpty())
                setting.Entries << entry.trimmed();
    }
    // Whoever sets the adapters starts a new look at the network.
    DiscoveryOffer& offer = Offer();
    // Taken only after the setting's lock is released. The offer goes even when the new entries
    // equal the old ones.
    QMutexLocker lock(&offer.Mutex);
    Withdraw(offer);
}

// Entries set in the program win over the environment variable, which is read anew on each call.
// An empty result means that every adapter is used.
QStringList GigeNetwork::GetInterfaceSetting()
{
    {
        NetworkSetting& setting = Setting();
        QMutexLocker lock(&setting.Mutex);
        if (!setting.Entries.isEmpty())
            return setting.Entries;
    }
    QStringList entries;
    const QString environment = qEnvironmentVariable(EnvironmentVariable);
    for (const QString& entry : environment.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!entry.trimmed().isEmpty())
            entries << entry.trimmed();
    return entries;
}

// An entry with a slash is an address with its prefix, any other an adapter name. Entries that
// match nothing add nothing, and if all fail the result is empty: it does not fall back to every
// adapter, which would send beyond the restriction.
QList<HostInterface> GigeNetwork::GetInterfaces()
{
    const QStringList entries = GetInterfaceSetting();
    QList<HostInterface> candidates;
    if (entries.isEmpty())
    {
        for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces())
            candidates << AdapterAddresses(adapter);
    }
    else
    {
        for (const QString& entry : entries)
        {
            if (entry.contains(QLatin1Char('/')))
            {
                HostInterface host;
                if (InterfaceFromEntry(entry, host))
                    candidates << host;
            }
            else
                candidates << AdapterAddresses(QNetworkInterface::interfaceFromName(entry));
        }
    }

    QList<HostInterface> result;
    for (HostInterface& host : candidates)
    {
        // The first entry for an address wins, with its mask and broadcast.
        const bool known =
            std::any_of(result.cbegin(), result.cend(),
                        [&](const HostInterface& seen) { return seen.Address == host.Address; });
        if (known)
            continue;
        // Numbered after duplicates are dropped, so Index is the position in this list, not the
        // system's interface number, and can change with the setting.
        host.Index = result.size();
        result << host;
    }
    return result;
}

void GigeNetwork::SetQuietTime(int milliseconds)
{
    NetworkSetting& setting = Setting();
    QMutexLocker lock(&setting.Mutex);
    // Negative values become 0, which ends a search once the first answer and those already queued
    // are read; the wait for a first answer remains.
    setting.QuietTimeMs = std::max(0, milliseconds);
}

int GigeNetwork::GetQuietTime()
{
    NetworkSetting& setting = Setting();
    QMutexLocker lock(&setting.Mutex);
    return setting.QuietTimeMs;
}

void GigeNetwork::OfferDiscovery(const QList<DiscoveredCamera>& cameras)
{
    // Setting and addresses are gathered before the offer is locked, because both calls take the
    // setting's mutex.
    const QStringList setting = GetInterfaceSetting();
    QList<quint32> addresses;
    for (const HostInterface& host : GetInterfaces())
        addresses << host.Address;
    DiscoveryOffer& offer = Offer();
    QMutexLocker lock(&offer.Mutex);
    // Replaces any earlier offer. An empty camera list is offered as well, and the next search
    // then returns it without asking the network.
    offer.Valid = true;
    offer.Cameras = cameras;
    offer.Setting = setting;
    offer.Unserved = addresses;
    offer.Since.start();
}

QList<DiscoveredCamera> GigeNetwork::Discover()
{
    {
        const QStringList setting = GetInterfaceSetting();
        DiscoveryOffer& offer = Offer();
        QMutexLocker lock(&offer.Mutex);
        if (OfferStands(offer, setting))
        {
            // Copied before Withdraw clears the list.
            const QList<DiscoveredCamera> cameras = offer.Cameras;
            Withdraw(offer);
            return cameras;
        }
    }
    return DiscoverThrough(GetInterfaces());
}

QList<DiscoveredCamera> GigeNetwork::Discover(const HostInterface& through)
{
    {
        const QStringList setting = GetInterfaceSetting();
        DiscoveryOffer& offer = Offer();
        QMutexLocker lock(&offer.Mutex);
        // removeOne both checks that this interface has not been served and marks it as served.
        // With interfaces A and B on offer, a second search through A asks the network, while the
        // offer still stands for B.
        if (OfferStands(offer, setting) && offer.Unserved.removeOne(through.Address))
        {
            QList<DiscoveredCamera> cameras;
            for (const DiscoveredCamera& camera : qAsConst(offer.Cameras))
                if (camera.Interface.Address == through.Address)
                    cameras << camera;
            // The last interface has taken its share, so a later Discover() must ask the network.
            if (offer.Unserved.isEmpty())
                Withdraw(offer);
            return cameras;
        }
    }
    return DiscoverThrough({through});
}

void GigeNetwork::ForceIp(const HostInterface& through, const QString& macAddress, quint32 address,
                          quint32 mask, quint32 gateway)
{
    quint64 mac = 0;
    if (!GvcpDatagram::ParseMacAddress(macAddress, mac))
        throw GigeError(GigeError::Kind::Other, QStringLiteral("Not a MAC address: \"%1\"").arg(macAddress));

    BoundSocket socket(through.Address);
    if (!socket.IsValid())
        throw GigeError(GigeError::Kind::NotFound,
                        QStringLiteral("Cannot send on interface %1: %2")
                            .arg(through.AddressText(), QString::fromLocal8Bit(std::strerror(errno))));

    // All attempts share one request id, so a late acknowledgement of the first send still counts
    // during the second or third.
    const quint16 requestId = GvcpDatagram::NextRequestId();
    const QByteArray command = GvcpDatagram::ForceIpCommand(requestId, mac, address, mask, gateway);
    pollfd descriptor{socket.Descriptor(), POLLIN, 0};

    for (int attempt = 0; attempt < ForceIpAttempts; ++attempt)
    {
        if (!socket.SendTo(through.Broadcast, command))
            throw GigeError(GigeError::Kind::Io,
                            QStringLiteral("Cannot send FORCEIP on interface %1: %2")
                                .arg(through.AddressText(), QString::fromLocal8Bit(std::strerror(errno))));
        QElapsedTimer clock;
        clock.start();
        for (;;)
        {
            // An acknowledgement that came in while this thread was held up is still read.
            descriptor.revents = 0;
            const int ready = ::poll(&descriptor, 1, int(std::max<qint64>(0, ForceIpWaitMs - clock.elapsed())));
            if (ready <= 0)
            {
                // A signal does not cut the attempt short: the loop polls again for what is left
                // of the 500 ms. Any other poll error ends this attempt, and the next one sends
                // again.
                if (clock.elapsed() >= ForceIpWaitMs || (ready < 0 && errno != EINTR))
                    break;
                continue;
            }
            QByteArray datagram;
            quint32 source = 0;
            while (socket.Receive(datagram, source))
            {
                quint16 status = 0;
                switch (GvcpDatagram::ParseForceIpAck(datagram, requestId, &status))
                {
                case GvcpDatagram::AckResult::Accepted:
                    return;
                // A refusal is final and is thrown at once, without using the attempts that
                // remain.
                case GvcpDatagram::AckResult::Refused:
                    throw GigeError(GigeError::Kind::AccessRefused,
                                    QStringLiteral("FORCEIP refused by %1 (status 0x%2)")
                                        .arg(macAddress)
                                        .arg(status, 4, 16, QLatin1Char('0')));
                // Other datagrams are passed over and do not restart the attempt's clock.
                case GvcpDatagram::AckResult::NoAck:
                    break;
                }
            }
        }
    }
    throw GigeError(GigeError::Kind::Timeout,
                    QStringLiteral("No FORCEIP acknowledgement from %1 on interface %2")
                        .arg(macAddress, through.AddressText()));
}

} // namespace Hv::Gige
