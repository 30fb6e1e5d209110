#pragma once

#include "hvcore_export.h"

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace Hv::Tool
{

// The IPv4 subnet of one address of one host network adapter, handing out
// candidate host addresses in it. Addresses are numbers in host byte order.
class HVCORE_EXPORT NetworkRange
{
public:
    // What the range listing needs to know of one host adapter.
    struct Adapter
    {
        bool Up = false;
        bool Loopback = false;
        // "00:C0:DF:12:34:56" style, as the platform reports it.
        QString HardwareAddress;
        // Address and netmask of each address entry, in the platform's order.
        QList<QPair<QHostAddress, QHostAddress>> Entries;
    };
    using AdapterSource = std::function<QList<Adapter>()>;

    NetworkRange() = default;
    // The current index starts at count.
    NetworkRange(quint32 base, quint32 mask, quint32 ownIndex, quint32 count);

    // The ranges of the adapters that are up and not loopback, one per IPv4
    // address; an empty filter lets everything through.
    static QList<NetworkRange> GetIpRanges(const QString& hardwareAddress, const QString& address);
    static QList<NetworkRange> GetIpRanges();

    // Replaces where the adapters are read from (tests); an empty function
    // restores the host's own interface list.
    static void SetAdapterSource(AdapterSource source);

    // base + index, or 0 when the index is beyond the range.
    quint32 GetIp(quint32 index) const;
    // Counts down from the top of the range, leaving out the adapter's own
    // address; 0 once the range is used up.
    quint32 GetNextIp();
    quint32 GetMask() const { return _mask; }
    quint32 GetIndex() const { return _index; }
    quint32 GetBase() const { return _base; }
    quint32 GetCount() const { return _count; }
    quint32 GetOwnIndex() const { return _ownIndex; }

private:
    static QList<Adapter> ReadHostAdapters();

    quint32 _count = 0;
    quint32 _base = 0;
    quint32 _mask = 0;
    quint32 _ownIndex = 0;
    quint32 _index = 0;
};

} // namespace Hv::Tool
