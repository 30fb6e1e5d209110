/*
 * Lists the IPv4 subnets the host's adapters sit in and walks the host addresses of each.
 * GetIpRanges takes adapters from the replaceable source or the host, filters them and turns each
 * remaining address and netmask into a range. A range keeps a cursor, _index, that GetNextIp moves
 * down, so copies made midway continue independently. The mutex guards only the source, not a
 * range's cursor.
 */
#include "tool/NetworkRange.h"

#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAddressEntry>
#include <QNetworkInterface>

namespace Hv::Tool
{

namespace
{
QMutex sourceMutex;
NetworkRange::AdapterSource adapterSource;

NetworkRange FromAddress(quint32 address, quint32 mask)
{
    // With a /24 mask hostBits is 255 and count 254, which leaves out the all-ones broadcast
    // index; a host numbered 20 gets own index 20.
    const quint32 hostBits = ~mask;
    // /31 and /32 masks leave no host index: 0, not a wrapped-around count.
    const quint32 count = hostBits > 0 ? hostBits - 1 : 0;
    return NetworkRange(address & mask, mask, address & hostBits, count);
}
} // namespace

NetworkRange::NetworkRange(quint32 base, quint32 mask, quint32 ownIndex, quint32 count)
    : _count(count), _base(base), _mask(mask), _ownIndex(ownIndex), _index(count)
{
}

QList<NetworkRange> NetworkRange::GetIpRanges(const QString& hardwareAddress, const QString& address)
{
    AdapterSource source;
    {
        QMutexLocker lock(&sourceMutex);
        // Copied under the lock and called after it is released, so a slow source blocks nobody
        // and one that calls SetAdapterSource does not deadlock.
        source = adapterSource;
    }
    const QList<Adapter> adapters = source ? source() : ReadHostAdapters();

    QList<NetworkRange> ranges;
    for (const Adapter& adapter : adapters)
    {
        if (!adapter.Up || adapter.Loopback)
            continue;
        // Filters compare exact text, so letter case and separators must match the platform's
        // form.
        if (!hardwareAddress.isEmpty() && adapter.HardwareAddress != hardwareAddress)
            continue;
        for (const auto& entry : adapter.Entries)
        {
            if (entry.first.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            if (!address.isEmpty() && entry.first.toString() != address)
                continue;
            ranges.append(FromAddress(entry.first.toIPv4Address(), entry.second.toIPv4Address()));
        }
    }
    return ranges;
}

QList<NetworkRange> NetworkRange::GetIpRanges()
{
    return GetIpRanges(QString(), QString());
}

void NetworkRange::SetAdapterSource(AdapterSource source)
{
    QMutexLocker lock(&sourceMutex);
    adapterSource = std::move(source);
}

QList<NetworkRange::Adapter> NetworkRange::ReadHostAdapters()
{
    QList<Adapter> adapters;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& networkInterface : interfaces)
    {
        Adapter adapter;
        adapter.Up = networkInterface.flags().testFlag(QNetworkInterface::IsUp);
        adapter.Loopback = networkInterface.flags().testFlag(QNetworkInterface::IsLoopBack);
        adapter.HardwareAddress = networkInterface.hardwareAddress();
        const QList<QNetworkAddressEntry> entries = networkInterface.addressEntries();
        for (const QNetworkAddressEntry& entry : entries)
            adapter.Entries.append(qMakePair(entry.ip(), entry.netmask()));
        adapters.append(adapter);
    }
    return adapters;
}

quint32 NetworkRange::GetIp(quint32 index) const
{
    // Index 0 gives the base itself; the cursor of GetNextIp is not touched.
    if (index > _count)
        return 0;
    return _base + index;
}

quint32 NetworkRange::GetNextIp()
{
    if (_index == 0)
        return 0;
    --_index;
    // Steps over the own address: from _index 21 with own index 20, the cursor drops to 20, then
    // 19, and base + 19 is returned.
    if (_index == _ownIndex)
    {
        // An adapter sitting on the network address itself would otherwise wrap below 0.
        if (_index == 0)
            return 0;
        --_index;
        if (_index == 0)
            return 0;
    }
    return _base + _index;
}

} // namespace Hv::Tool
