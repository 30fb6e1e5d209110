/*
 * Checks how network adapters are turned into IPv4 address ranges and how the addresses of a range
 * are handed out. Most tests install an adapter source, a function that returns made-up adapters,
 * and then read the ranges built from them, so the results do not depend on the machine. The
 * source is shared by all of NetworkRange and stays until replaced, which is why cleanup resets it
 * after each test. The walk test builds its range directly and needs no adapters.
 */
#include "tool/NetworkRange.h"

#include <QHostAddress>
#include <QStandardPaths>
#include <QTest>

using Hv::Tool::NetworkRange;

namespace
{
quint32 Ip(const char* text)
{
    return QHostAddress(QString::fromLatin1(text)).toIPv4Address();
}

QString Text(quint32 address)
{
    return QHostAddress(address).toString();
}

// "base/mask own N" for comparing whole range lists.
QString Describe(const NetworkRange& range)
{
    // The two texts fill the first two places in one call; the own index then takes the remaining
    // one.
    return QStringLiteral("%1/%2 own %3")
        .arg(Text(range.GetBase()), Text(range.GetMask()))
        .arg(range.GetOwnIndex());
}

QStringList Describe(const QList<NetworkRange>& ranges)
{
    QStringList result;
    for (const NetworkRange& range : ranges)
        result.append(Describe(range));
    return result;
}

// Entries pair an address with its netmask and keep their order, which the filter tests rely on
// when they compare lists. IPv6 entries can be given too.
NetworkRange::Adapter MakeAdapter(bool up, bool loopback, const QString& hardwareAddress,
                                  const QList<QPair<const char*, const char*>>& entries)
{
    NetworkRange::Adapter adapter;
    adapter.Up = up;
    adapter.Loopback = loopback;
    adapter.HardwareAddress = hardwareAddress;
    for (const auto& entry : entries)
        adapter.Entries.append(
            qMakePair(QHostAddress(QString::fromLatin1(entry.first)), QHostAddress(QString::fromLatin1(entry.second))));
    return adapter;
}

// One adapter with one IPv4 address.
QList<NetworkRange::Adapter> SingleAdapter(const QString& address, const QString& netmask)
{
    NetworkRange::Adapter adapter;
    // Up has to be set, as adapters that are down give no range. Loopback is left at its default.
    adapter.Up = true;
    adapter.HardwareAddress = QStringLiteral("00:C0:DF:00:00:01");
    adapter.Entries.append(qMakePair(QHostAddress(address), QHostAddress(netmask)));
    return {adapter};
}

// A host with a down adapter, a loopback, an adapter with two IPv4 addresses and
// an IPv6 one between them, and a plain adapter.
QList<NetworkRange::Adapter> MixedHost()
{
    return {
        MakeAdapter(false, false, QStringLiteral("00:11:22:33:44:01"), {{"10.1.0.5", "255.255.255.0"}}),
        MakeAdapter(true, true, QStringLiteral("00:11:22:33:44:02"), {{"127.0.0.1", "255.0.0.0"}}),
        MakeAdapter(true, false, QStringLiteral("AA:BB:CC:00:00:03"),
                    {{"192.168.1.10", "255.255.255.0"}, {"fe80::1", "ffff:ffff:ffff:ffff::"}, {"10.2.0.7", "255.255.0.0"}}),
        MakeAdapter(true, false, QStringLiteral("00:11:22:33:44:04"), {{"172.16.0.9", "255.255.255.252"}}),
    };
}
} // namespace

// The rows of a _data slot each run as a separate test, with cleanup called after every one of
// them.
class tst_NetworkRange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void rangeOfAnAddress_data();
    void rangeOfAnAddress();
    void addressAtIndex_data();
    void addressAtIndex();
    void nextAddressWalk_data();
    void nextAddressWalk();
    void filters_data();
    void filters();
    void noFiltersListsEveryEligibleRange();
    void hostAdaptersNeverGiveLoopbackRanges();
};

void tst_NetworkRange::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_NetworkRange::cleanup()
{
    // An empty source brings back the host's own adapters, so no later test reads the made-up ones
    // of this one.
    NetworkRange::SetAdapterSource({});
}

void tst_NetworkRange::rangeOfAnAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("netmask");
    QTest::addColumn<QString>("base");
    QTest::addColumn<quint32>("ownIndex");
    QTest::addColumn<quint32>("count");

    QTest::newRow("/24") << "192.168.1.10" << "255.255.255.0" << "192.168.1.0" << 10u << 254u;
    QTest::newRow("/16") << "172.16.5.20" << "255.255.0.0" << "172.16.0.0" << 1300u << 65534u;
    QTest::newRow("/30") << "10.0.0.5" << "255.255.255.252" << "10.0.0.4" << 1u << 2u;
    // Point-to-point and single-host masks have no host index to hand out.
    QTest::newRow("/31") << "10.0.0.7" << "255.255.255.254" << "10.0.0.6" << 1u << 0u;
    QTest::newRow("/32") << "10.0.0.7" << "255.255.255.255" << "10.0.0.7" << 0u << 0u;
}

void tst_NetworkRange::rangeOfAnAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, netmask);
    QFETCH(QString, base);
    QFETCH(quint32, ownIndex);
    QFETCH(quint32, count);

    // The lambda copies both strings, so they stay valid for as long as the source is installed. A
    // capture by reference would leave it pointing at locals of a finished test.
    NetworkRange::SetAdapterSource([=] { return SingleAdapter(address, netmask); });
    const QList<NetworkRange> ranges = NetworkRange::GetIpRanges();
    QCOMPARE(ranges.size(), 1);
    const NetworkRange& range = ranges.first();
    QCOMPARE(Text(range.GetBase()), base);
    QCOMPARE(Text(range.GetMask()), netmask);
    QCOMPARE(range.GetOwnIndex(), ownIndex);
    QCOMPARE(range.GetCount(), count);
    // The walk starts at the top of the range.
    QCOMPARE(range.GetIndex(), count);
}

void tst_NetworkRange::addressAtIndex_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("netmask");
    QTest::addColumn<quint32>("index");
    QTest::addColumn<QString>("expected"); // empty: 0

    QTest::newRow("/24 index 0 is the network address") << "192.168.1.10" << "255.255.255.0" << 0u << "192.168.1.0";
    QTest::newRow("/24 first candidate") << "192.168.1.10" << "255.255.255.0" << 2u << "192.168.1.2";
    QTest::newRow("/24 own index is not held back") << "192.168.1.10" << "255.255.255.0" << 10u << "192.168.1.10";
    QTest::newRow("/24 count is the last host") << "192.168.1.10" << "255.255.255.0" << 254u << "192.168.1.254";
    // Index 255 would be the broadcast address 192.168.1.255. Indices above the count give 0
    // instead of running on into the next network.
    QTest::newRow("/24 count + 1 is beyond") << "192.168.1.10" << "255.255.255.0" << 255u << "";
    QTest::newRow("/24 far beyond") << "192.168.1.10" << "255.255.255.0" << 100000u << "";
    QTest::newRow("/30 count") << "10.0.0.5" << "255.255.255.252" << 2u << "10.0.0.6";
    QTest::newRow("/30 count + 1") << "10.0.0.5" << "255.255.255.252" << 3u << "";
    QTest::newRow("/32 index 0") << "10.0.0.7" << "255.255.255.255" << 0u << "10.0.0.7";
    QTest::newRow("/32 index 1") << "10.0.0.7" << "255.255.255.255" << 1u << "";
    // The count of a /31 range is 0, so index 1 is beyond it even though it is the host's own
    // index.
    QTest::newRow("/31 index 1") << "10.0.0.7" << "255.255.255.254" << 1u << "";
}

void tst_NetworkRange::addressAtIndex()
{
    QFETCH(QString, address);
    QFETCH(QString, netmask);
    QFETCH(quint32, index);
    QFETCH(QString, expected);

    NetworkRange::SetAdapterSource([=] { return SingleAdapter(address, netmask); });
    const QList<NetworkRange> ranges = NetworkRange::GetIpRanges();
    QCOMPARE(ranges.size(), 1);
    // GetIp is a plain lookup by index: it does not skip the host's own address, unlike the walk
    // with GetNextIp.
    const quint32 ip = ranges.first().GetIp(index);
    if (expected.isEmpty())
        QCOMPARE(ip, 0u);
    else
        QCOMPARE(Text(ip), expected);
}

void tst_NetworkRange::nextAddressWalk_data()
{
    QTest::addColumn<quint32>("ownIndex");
    QTest::addColumn<quint32>("count");
    QTest::addColumn<QList<quint32>>("indices"); // host indices handed out before the first 0

    // 192.168.1.3/29: six host indices, counting down past the host's own.
    QTest::newRow("/29 own 3") << 3u << 6u << QList<quint32>{5, 4, 2, 1, 0};
    QTest::newRow("own index first in line") << 5u << 6u << QList<quint32>{4, 3, 2, 1, 0};
    // Skipping the own index 1 leaves nothing but the network address: the walk ends.
    QTest::newRow("own index 1 ends before the network address") << 1u << 6u << QList<quint32>{5, 4, 3, 2};
    // The walk goes from 2 to 1 and hands that out; the next index, 0, is the host's own, so the
    // walk ends there.
    QTest::newRow("own index 0") << 0u << 2u << QList<quint32>{1};
    QTest::newRow("empty range") << 0u << 0u << QList<quint32>{};
    // An own index that the walk never meets skips nothing, so both indices below the count are
    // handed out.
    QTest::newRow("own index outside the range") << 9u << 2u << QList<quint32>{1, 0};
}

void tst_NetworkRange::nextAddressWalk()
{
    QFETCH(quint32, ownIndex);
    QFETCH(quint32, count);
    QFETCH(QList<quint32>, indices);

    const quint32 base = Ip("192.168.1.0");
    // The constructor takes base, mask, own index and count as given, which allows combinations
    // that no adapter would produce, such as an own index of 9 with a count of 2.
    NetworkRange range(base, Ip("255.255.255.248"), ownIndex, count);
    QCOMPARE(range.GetIndex(), count);
    QList<quint32> walked;
    for (int call = 0; call < indices.size(); ++call)
    {
        const quint32 ip = range.GetNextIp();
        // The base is not 0, so even index 0 yields a nonzero address, and a result of 0 can only
        // mean that the walk has ended.
        QVERIFY2(ip != 0, qPrintable(QStringLiteral("0 after %1 addresses").arg(call)));
        walked.append(ip - base);
        // After a call the range's index is that of the address just handed out, not of the next
        // one.
        QCOMPARE(range.GetIndex(), walked.last());
    }
    QCOMPARE(walked, indices);
    // Used up: 0 from then on, however often it is asked.
    for (int call = 0; call < 3; ++call)
        QCOMPARE(range.GetNextIp(), 0u);
}

void tst_NetworkRange::filters_data()
{
    QTest::addColumn<QString>("hardwareAddress");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("expected");

    const QString first = QStringLiteral("192.168.1.0/255.255.255.0 own 10");
    const QString second = QStringLiteral("10.2.0.0/255.255.0.0 own 7");
    const QString plain = QStringLiteral("172.16.0.8/255.255.255.252 own 1");

    QTest::newRow("none") << "" << "" << QStringList{first, second, plain};
    QTest::newRow("hardware address: two IPv4 addresses, two ranges")
        << "AA:BB:CC:00:00:03" << "" << QStringList{first, second};
    QTest::newRow("hardware address of the plain adapter") << "00:11:22:33:44:04" << "" << QStringList{plain};
    // The hardware address is compared with its case, so the same digits in lower case find
    // nothing.
    QTest::newRow("hardware address in lower case") << "aa:bb:cc:00:00:03" << "" << QStringList{};
    QTest::newRow("address alone") << "" << "172.16.0.9" << QStringList{plain};
    QTest::newRow("second address of an adapter") << "" << "10.2.0.7" << QStringList{second};
    QTest::newRow("both matching") << "AA:BB:CC:00:00:03" << "10.2.0.7" << QStringList{second};
    // Both filters must match on the same adapter. Each of these values would find a range alone,
    // but together they find none.
    QTest::newRow("both, address on another adapter") << "AA:BB:CC:00:00:03" << "172.16.0.9" << QStringList{};
    QTest::newRow("down adapter by hardware address") << "00:11:22:33:44:01" << "" << QStringList{};
    QTest::newRow("down adapter by address") << "" << "10.1.0.5" << QStringList{};
    QTest::newRow("loopback by hardware address") << "00:11:22:33:44:02" << "" << QStringList{};
    QTest::newRow("loopback by address") << "" << "127.0.0.1" << QStringList{};
    QTest::newRow("IPv6 entry") << "AA:BB:CC:00:00:03" << "fe80::1" << QStringList{};
    QTest::newRow("unknown hardware address") << "00:00:00:00:00:99" << "" << QStringList{};
    QTest::newRow("unknown address") << "" << "192.168.1.11" << QStringList{};
}

void tst_NetworkRange::filters()
{
    QFETCH(QString, hardwareAddress);
    QFETCH(QString, address);
    QFETCH(QStringList, expected);

    NetworkRange::SetAdapterSource(MixedHost);
    QCOMPARE(Describe(NetworkRange::GetIpRanges(hardwareAddress, address)), expected);
}

void tst_NetworkRange::noFiltersListsEveryEligibleRange()
{
    NetworkRange::SetAdapterSource(MixedHost);
    QCOMPARE(Describe(NetworkRange::GetIpRanges()), Describe(NetworkRange::GetIpRanges(QString(), QString())));
    // Five IPv4 entries are listed; the down adapter and the loopback lose one each, which leaves
    // three.
    QCOMPARE(NetworkRange::GetIpRanges().size(), 3);

    // A source that returns no adapters differs from having no source: the result is empty, with
    // no return to the host's own list.
    NetworkRange::SetAdapterSource([] { return QList<NetworkRange::Adapter>{}; });
    QVERIFY(NetworkRange::GetIpRanges().isEmpty());
}

void tst_NetworkRange::hostAdaptersNeverGiveLoopbackRanges()
{
    // The host's own list is back once the injected source is cleared.
    NetworkRange::SetAdapterSource(MixedHost);
    NetworkRange::SetAdapterSource({});
    const QList<NetworkRange> ranges = NetworkRange::GetIpRanges();
    // The real adapters vary from machine to machine, so only what must hold on any of them is
    // checked. On a host without a usable adapter the loop has nothing to do.
    for (const NetworkRange& range : ranges)
    {
        QVERIFY2((range.GetBase() & 0xFF000000u) != (Ip("127.0.0.0") & 0xFF000000u), qPrintable(Describe(range)));
        QVERIFY2(Describe(range) != QStringLiteral("172.16.0.8/255.255.255.252 own 1"), "injected adapter still read");
    }
    QVERIFY(NetworkRange::GetIpRanges(QString(), QStringLiteral("127.0.0.1")).isEmpty());
}

QTEST_GUILESS_MAIN(tst_NetworkRange)
#include "tst_NetworkRange.moc"
