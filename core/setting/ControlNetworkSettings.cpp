/*
 * Keeps the process-wide choice of adapters, broadcast address and ports behind one mutex. A value
 * stored by a setter wins; without one, the adapter and broadcast getters read the environment on
 * each call and then fall back to the default. Ports have no environment step.
 * GetEligibleInterfaces and GetUnknownInterfaces both start from GetInterfaceSetting.
 */
#include "setting/ControlNetworkSettings.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace Hv::Setting
{

namespace
{
const char* const InterfacesVariable = "KELVARO_CONTROL_INTERFACES";
const char* const BroadcastVariable = "KELVARO_CONTROL_BROADCAST";

struct Store
{
    QMutex Mutex;
    QStringList Names;
    QHostAddress Broadcast;
    QHash<quint16, quint16> Ports;
};

Store& Current()
{
    // Built once on first use, even when threads race for it, so a caller during static
    // initialisation finds it ready.
    static Store store;
    return store;
}
} // namespace

void ControlNetworkSettings::SetInterfaceSetting(const QStringList& names)
{
    Store& store = Current();
    QMutexLocker lock(&store.Mutex);
    store.Names.clear();
    // Blank names are dropped, so a list holding only blanks leaves Names empty and counts as no
    // setting.
    for (const QString& name : names)
        if (!name.trimmed().isEmpty())
            store.Names << name.trimmed();
}

QStringList ControlNetworkSettings::GetInterfaceSetting()
{
    {
        Store& store = Current();
        QMutexLocker lock(&store.Mutex);
        if (!store.Names.isEmpty())
            return store.Names;
    }
    QStringList names;
    const QString environment = qEnvironmentVariable(InterfacesVariable);
    // A value of " lo, ,eth0" gives lo and eth0: SkipEmptyParts drops only zero-length pieces, so
    // the piece that is a single space needs the trimmed check.
    for (const QString& name : environment.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty())
            names << name.trimmed();
    return names;
}

void ControlNetworkSettings::SetBroadcastTarget(const QHostAddress& address)
{
    Store& store = Current();
    QMutexLocker lock(&store.Mutex);
    store.Broadcast = address;
}

QHostAddress ControlNetworkSettings::GetBroadcastTarget()
{
    {
        Store& store = Current();
        QMutexLocker lock(&store.Mutex);
        if (!store.Broadcast.isNull())
            return store.Broadcast;
    }
    const QHostAddress fromEnvironment(qEnvironmentVariable(BroadcastVariable).trimmed());
    // An unset, malformed or IPv6 value fails this test and gives the default below.
    if (fromEnvironment.protocol() == QAbstractSocket::IPv4Protocol)
        return fromEnvironment;
    return QHostAddress(QHostAddress::Broadcast);
}

void ControlNetworkSettings::SetPort(quint16 standard, quint16 port)
{
    Store& store = Current();
    QMutexLocker lock(&store.Mutex);
    if (port == 0)
        store.Ports.remove(standard);
    else
        store.Ports.insert(standard, port);
}

quint16 ControlNetworkSettings::GetPort(quint16 standard)
{
    Store& store = Current();
    QMutexLocker lock(&store.Mutex);
    // After SetPort(5000, 15000), 5000 gives 15000; a port without an entry gives itself.
    return store.Ports.value(standard, standard);
}

bool ControlNetworkSettings::IsEligible(QNetworkInterface::InterfaceType type,
                                        QNetworkInterface::InterfaceFlags flags)
{
    const bool networkKind = type == QNetworkInterface::Ethernet || type == QNetworkInterface::Wifi;
    return networkKind && flags.testFlag(QNetworkInterface::IsRunning) &&
           flags.testFlag(QNetworkInterface::CanMulticast);
}

QList<QNetworkInterface> ControlNetworkSettings::GetEligibleInterfaces()
{
    QList<QNetworkInterface> result;
    const QStringList names = GetInterfaceSetting();
    if (names.isEmpty())
    {
        for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces())
            if (IsEligible(adapter.type(), adapter.flags()))
                result << adapter;
        return result;
    }
    QStringList seen;
    for (const QString& name : names)
    {
        // Named adapters are not put through IsEligible, so loopback, which its type rules out by
        // default, can be chosen.
        const QNetworkInterface adapter = QNetworkInterface::interfaceFromName(name);
        // Two entries for one adapter would otherwise list it twice.
        if (!adapter.isValid() || seen.contains(adapter.name()))
            continue;
        seen << adapter.name();
        result << adapter;
    }
    return result;
}

QStringList ControlNetworkSettings::GetUnknownInterfaces()
{
    QStringList unknown;
    for (const QString& name : GetInterfaceSetting())
        if (!QNetworkInterface::interfaceFromName(name).isValid())
            unknown << name;
    return unknown;
}

} // namespace Hv::Setting
