/*
 * Runs GigeNetwork against GvcpResponder objects that play cameras on loopback subnets, so no
 * hardware is needed. A network test takes a free subnet, sets up a responder on its broadcast
 * address, gives it a script of answers and makes the subnet the interface setting. It then calls
 * Discover or ForceIp and checks both the result and the commands the responder recorded. The
 * command counts matter as much as the results, because they show whether a search really went out
 * or was served from an offered list. Interface setting and quiet time are static state shared by
 * all tests, so they are reset after each one.
 */
#include "GigeError.h"
#include "GigeNetwork.h"
#include "GvcpDatagram.h"
#include "GvcpResponder.h"

#include <QStandardPaths>
#include <QtTest>

using Hv::Gige::DiscoveredCamera;
using Hv::Gige::GigeError;
using Hv::Gige::GigeNetwork;
using Hv::Gige::GvcpDatagram;
using Hv::Gige::HostInterface;
using Hv::Gige::Ipv4FromText;
using Hv::Gige::Ipv4Text;

// Makes one answer datagram for the request id of the command it answers.
using Builder = std::function<QByteArray(quint16 requestId)>;

// Test data columns travel in a QVariant, which needs both types declared as metatypes before
// addColumn and QFETCH use them. QList<Builder> then works as a column too.
Q_DECLARE_METATYPE(GigeError::Kind)
Q_DECLARE_METATYPE(Builder)

namespace
{

QString Entry(quint32 subnet)
{
    return Ipv4Text(subnet | 1) + QStringLiteral("/24");
}

// Puts the number into the MAC address and most text fields, so a test can tell which camera it
// got and whether two fields were swapped. Number 7 gives a MAC ending in b7, model "RAW-7" and
// serial "RAW0007".
GvcpResponder::Identity CameraIdentity(quint32 address, int number)
{
    GvcpResponder::Identity identity;
    identity.Mac = 0x00305300a0b0ULL + quint64(number);
    identity.Address = address;
    identity.Mask = 0xffffff00u;
    identity.Gateway = (address & 0xffffff00u) | 0xfe;
    identity.Manufacturer = QStringLiteral("Raw Maker");
    identity.Model = QStringLiteral("RAW-%1").arg(number);
    identity.Version = QStringLiteral("2.%1").arg(number);
    identity.ManufacturerInfo = QStringLiteral("info %1").arg(number);
    identity.Serial = QStringLiteral("RAW%1").arg(number, 4, 10, QLatin1Char('0'));
    identity.UserName = QStringLiteral("user%1").arg(number);
    return identity;
}

// Answers every discovery with the given datagrams, each from its own address.
GvcpResponder::Script Answering(QList<std::pair<quint32, Builder>> answers)
{
    // The list is captured by value because the script runs long after this function and its
    // argument are gone.
    return [answers](const GvcpResponder::Command& command)
    {
        QList<GvcpResponder::Reply> replies;
        // Commands other than discovery get an empty list, which means no answer.
        if (GvcpResponder::CommandCode(command.Datagram) != 0x0002)
            return replies;
        // Answers are built per command, since each must carry the request id of the command just
        // received. They keep the order of the list, which the tests use to put a bad or
        // later-sorting answer first.
        for (const auto& [from, build] : answers)
            replies << GvcpResponder::Reply{from, build(GvcpResponder::RequestId(command.Datagram))};
        return replies;
    };
}

// The builder keeps its own copy of the identity, so callers can pass a temporary.
Builder Valid(const GvcpResponder::Identity& identity)
{
    return [identity](quint16 id) { return GvcpResponder::DiscoveryAnswer(id, identity); };
}

// Big-endian bytes of the value, for comparing with datagram fields. Padding to eight hex digits
// keeps leading zero bytes: 0x0a000001 prints as "a000001" and must become "0a000001" to yield
// four bytes.
QByteArray Be32(quint32 value)
{
    return QByteArray::fromHex(QByteArray::number(value, 16).rightJustified(8, '0'));
}

// Sets the datagram's 16-bit field at the offset.
QByteArray With16(QByteArray datagram, int offset, quint16 value)
{
    // High byte first, as in network order: 0x8001 at offset 0 stores 80 then 01. The datagram was
    // passed by value, so the caller's copy is unchanged. Offset + 1 must still lie inside it.
    datagram[offset] = char(value >> 8);
    datagram[offset + 1] = char(value);
    return datagram;
}
} // namespace

// Each private slot is a test, and a slot ending in _data supplies the rows for the slot it is
// named after. A failed QCOMPARE or QVERIFY returns from the slot at once, so later lines may rely
// on what was checked before them.
class tst_GigeNetwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Points the standard writable locations at test directories, so the user's real files
        // stay out of the run.
        QStandardPaths::setTestModeEnabled(true);
        qRegisterMetaType<GigeError::Kind>();
    }

    // Runs after every test and every data row, including failed ones that returned early.
    // Resetting here rather than at the end of each test keeps one failure from changing the setup
    // of the next test.
    void cleanup()
    {
        GigeNetwork::SetInterfaceSetting({});
        GigeNetwork::SetQuietTime(200);
    }

    void interfacesFromSetting_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QStringList>("masks");
        QTest::addColumn<QStringList>("broadcasts");

        QTest::newRow("loopback /24") << QStringList{"127.31.7.1/24"} << QStringList{"127.31.7.1"}
                                      << QStringList{"255.255.255.0"} << QStringList{"127.31.7.255"};
        QTest::newRow("loopback /16") << QStringList{"127.31.7.1/16"} << QStringList{"127.31.7.1"}
                                      << QStringList{"255.255.0.0"} << QStringList{"127.31.255.255"};
        // Also covers spaces around an entry, which must be trimmed, and keeps the higher subnet
        // first to show that the list is not sorted by address.
        QTest::newRow("two subnets in order")
            << QStringList{"127.31.9.1/24", " 127.31.8.1/24 "} << QStringList{"127.31.9.1", "127.31.8.1"}
            << QStringList{"255.255.255.0", "255.255.255.0"} << QStringList{"127.31.9.255", "127.31.8.255"};
        // The first entry for an address wins along with its mask, so the /16 repeat leaves no
        // trace.
        QTest::newRow("an address once")
            << QStringList{"127.31.7.1/24", "127.31.7.1/16"} << QStringList{"127.31.7.1"}
            << QStringList{"255.255.255.0"} << QStringList{"127.31.7.255"};
        // One bad entry of each sort: text that is no address, a prefix length above 32 and an
        // unknown adapter name. None of them may stop the good entry behind them from being used.
        QTest::newRow("unusable entries skipped")
            << QStringList{"nonsense/24", "127.31.7.1/40", "no-such-adapter-kelvaro", "127.31.7.2/24"}
            << QStringList{"127.31.7.2"} << QStringList{"255.255.255.0"} << QStringList{"127.31.7.255"};
    }

    void interfacesFromSetting()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, addresses);
        QFETCH(QStringList, masks);
        QFETCH(QStringList, broadcasts);

        GigeNetwork::SetInterfaceSetting(entries);
        const QList<HostInterface> interfaces = GigeNetwork::GetInterfaces();
        // Checked before the loop, which indexes the expected lists by the number of interfaces
        // found.
        QCOMPARE(interfaces.size(), addresses.size());
        for (int i = 0; i < interfaces.size(); ++i)
        {
            // The index counts resulting interfaces, not setting entries: in the last row the
            // fourth entry becomes interface 0.
            QCOMPARE(interfaces[i].Index, i);
            QCOMPARE(interfaces[i].Name, QStringLiteral("lo"));
            QCOMPARE(interfaces[i].HardwareAddress, QStringLiteral("00:00:00:00:00:00"));
            QCOMPARE(interfaces[i].AddressText(), addresses[i]);
            QCOMPARE(interfaces[i].MaskText(), masks[i]);
            QCOMPARE(Ipv4Text(interfaces[i].Broadcast), broadcasts[i]);
        }
    }

    void loopbackAdapterByName()
    {
        GigeNetwork::SetInterfaceSetting({QStringLiteral("lo")});
        const QList<HostInterface> interfaces = GigeNetwork::GetInterfaces();
        // Searches rather than taking the first element, because an adapter named in the setting
        // may have more than one address.
        const auto loopback = std::find_if(interfaces.cbegin(), interfaces.cend(),
                                           [](const HostInterface& host)
                                           { return host.AddressText() == QLatin1String("127.0.0.1"); });
        // Must come before the iterator is used, since the end iterator cannot be dereferenced.
        QVERIFY(loopback != interfaces.cend());
        QCOMPARE(loopback->Name, QStringLiteral("lo"));
        QCOMPARE(loopback->MaskText(), QStringLiteral("255.0.0.0"));
        QCOMPARE(Ipv4Text(loopback->Broadcast), QStringLiteral("127.255.255.255"));
        QCOMPARE(loopback->HardwareAddress, QStringLiteral("00:00:00:00:00:00"));
    }

    void environmentSetsTheDefault()
    {
        const QByteArray saved = qgetenv("KELVARO_GIGE_INTERFACES");
        // The variable holds a comma-separated list. The space before "lo" must be gone from the
        // setting read back below.
        qputenv("KELVARO_GIGE_INTERFACES", "127.31.7.1/24, lo");
        GigeNetwork::SetInterfaceSetting({});
        QCOMPARE(GigeNetwork::GetInterfaceSetting(), (QStringList{"127.31.7.1/24", "lo"}));
        // value(0) returns a default-constructed interface for an empty list, so having no
        // interfaces shows up as a failed comparison instead of an out-of-range access.
        QCOMPARE(GigeNetwork::GetInterfaces().value(0).AddressText(), QStringLiteral("127.31.7.1"));

        // An explicit setting wins over the environment; clearing it returns to it.
        GigeNetwork::SetInterfaceSetting({QStringLiteral("127.31.8.1/24")});
        QCOMPARE(GigeNetwork::GetInterfaceSetting(), QStringList{"127.31.8.1/24"});
        GigeNetwork::SetInterfaceSetting({});
        QCOMPARE(GigeNetwork::GetInterfaceSetting().value(0), QStringLiteral("127.31.7.1/24"));

        // A null array means the variable was not set at all, which differs from set but empty, so
        // it has to be removed rather than written back.
        if (saved.isNull())
            qunsetenv("KELVARO_GIGE_INTERFACES");
        else
            qputenv("KELVARO_GIGE_INTERFACES", saved);
    }

    void discoveryReadsEveryField()
    {
        const quint32 subnet = GvcpResponder::FreeSubnet(1);
        QVERIFY(subnet != 0);
        GvcpResponder responder(subnet | 0xff);
        QVERIFY(responder.IsValid());
        // The camera reports an address other than the one it answers from.
        GvcpResponder::Identity identity = CameraIdentity(Ipv4FromText("192.168.7.50"), 7);
        responder.SetScript(Answering({{subnet | 20, Valid(identity)}}));
        GigeNetwork::SetInterfaceSetting({Entry(subnet)});

        const QList<DiscoveredCamera> cameras = GigeNetwork::Discover();
        QCOMPARE(cameras.size(), 1);
        const DiscoveredCamera& camera = cameras.first();
        // The base 0x00305300a0b0 plus camera number 7, written as lower-case pairs.
        QCOMPARE(camera.MacAddress, QStringLiteral("00:30:53:00:a0:b7"));
        QCOMPARE(camera.AddressText(), QStringLiteral("192.168.7.50"));
        QCOMPARE(camera.MaskText(), QStringLiteral("255.255.255.0"));
        QCOMPARE(camera.GatewayText(), QStringLiteral("192.168.7.254"));
        QCOMPARE(camera.Manufacturer, QStringLiteral("Raw Maker"));
        QCOMPARE(camera.Model, QStringLiteral("RAW-7"));
        QCOMPARE(camera.Version, QStringLiteral("2.7"));
        QCOMPARE(camera.ManufacturerInfo, QStringLiteral("info 7"));
        QCOMPARE(camera.Serial, QStringLiteral("RAW0007"));
        QCOMPARE(camera.UserName, QStringLiteral("user7"));
        QCOMPARE(camera.SourceAddress, subnet | 20);
        QCOMPARE(camera.Interface.Index, 0);
        QCOMPARE(camera.Interface.Address, subnet | 1);
        QCOMPARE(camera.Interface.Name, QStringLiteral("lo"));

        // One GVCP discovery command from the interface address to its broadcast address.
        const QList<GvcpResponder::Command> commands = responder.GetCommands();
        QCOMPARE(commands.size(), 1);
        const QByteArray command = commands.first().Datagram;
        // A discovery command is a bare header without payload.
        QCOMPARE(command.size(), 8);
        QCOMPARE(uchar(command[0]), uchar(0x42));
        // Bit 0 of the flags asks for an acknowledgement. It is masked out so that other flag bits
        // do not matter here.
        QVERIFY(uchar(command[1]) & 0x01);
        QCOMPARE(GvcpResponder::CommandCode(command), quint16(0x0002));
        // Shows that the command left from the configured interface address and not from one the
        // system picked.
        QCOMPARE(commands.first().Source, subnet | 1);
        QCOMPARE(commands.first().Destination, subnet | 0xff);
    }

    // Most rows start from a valid answer and spoil one thing, so a single check has to reject it.
    // The camera in them is number 99, whose serial would stand out if it were accepted.
    void discoveryIgnoresMalformedAnswers_data()
    {
        QTest::addColumn<Builder>("malformed");

        const GvcpResponder::Identity other = CameraIdentity(0x7f000001, 99);
        // Captured by value in the rows, because the builders run after this function has
        // returned. They receive the live request id, so a rejection is not just due to a wrong
        // id, except in the row about that.
        const auto valid = [other](quint16 id) { return GvcpResponder::DiscoveryAnswer(id, other); };
        QTest::newRow("empty") << Builder([](quint16) { return QByteArray(); });
        // One byte less than the 8-byte header.
        QTest::newRow("shorter than a header") << Builder([](quint16) { return QByteArray(7, '\0'); });
        QTest::newRow("header only") << Builder([valid](quint16 id) { return valid(id).left(8); });
        QTest::newRow("payload cut short")
            << Builder([valid](quint16 id) { return valid(id).left(8 + 0x80); });
        // The header fields changed in these rows are the status at offset 0, the answer code at
        // 2, the payload length at 4 and the request id at 6, each 16 bits wide.
        QTest::newRow("error status")
            << Builder([valid](quint16 id) { return With16(valid(id), 0, 0x8001); });
        // 0x4201 puts the command key byte 0x42 and the acknowledge flag where an answer has its
        // status, so the datagram looks like a command.
        QTest::newRow("another host's command")
            << Builder([valid](quint16 id) { return With16(valid(id), 0, 0x4201); });
        QTest::newRow("FORCEIP answer code")
            << Builder([valid](quint16 id) { return With16(valid(id), 2, 0x0005); });
        // The cast keeps the id in 16 bits, so 65535 becomes 0 and still differs.
        QTest::newRow("stale request id")
            << Builder([valid](quint16 id) { return With16(valid(id), 6, quint16(id + 1)); });
        // Announces 16 payload bytes although the whole payload is still attached.
        QTest::newRow("length too small")
            << Builder([valid](quint16 id) { return With16(valid(id), 4, 0x0010); });
        QTest::newRow("length past the datagram")
            << Builder([valid](quint16 id) { return With16(valid(id), 4, 0x0200); });
        // Long enough to hold a header and more, so it must be rejected by its field values and
        // not by its size.
        QTest::newRow("garbage") << Builder([](quint16) { return QByteArray(300, char(0xa5)); });
    }

    void discoveryIgnoresMalformedAnswers()
    {
        QFETCH(Builder, malformed);

        const quint32 subnet = GvcpResponder::FreeSubnet(2);
        GvcpResponder responder(subnet | 0xff);
        QVERIFY(responder.IsValid());
        const GvcpResponder::Identity identity = CameraIdentity(subnet | 30, 3);
        // The bad one comes from another address first, so it cannot pass as a repeat.
        responder.SetScript(Answering({{subnet | 40, malformed}, {subnet | 30, Valid(identity)}}));
        GigeNetwork::SetInterfaceSetting({Entry(subnet)});

        const QList<DiscoveredCamera> cameras = GigeNetwork::Discover();
        // A malformed answer must neither become a camera nor end the search, since the valid
        // answer comes after it.
        QCOMPARE(cameras.size(), 1);
        QCOMPARE(cameras.first().Serial, identity.Serial);
        QCOMPARE(cameras.first().SourceAddress, subnet | 30);
    }

    void discoverySortsAndMergesAnswers()
    {
        const quint32 first = GvcpResponder::FreeSubnet(3);
        GvcpResponder firstResponder(first | 0xff);
        QVERIFY(firstResponder.IsValid());
        const quint32 second = GvcpResponder::FreeSubnet(4);
        // Each responder needs a broadcast address of its own. The second subnet is therefore
        // requested while the first responder already exists.
        QVERIFY(second != first);
        GvcpResponder secondResponder(second | 0xff);
        QVERIFY(secondResponder.IsValid());

        // Out of order, and one camera answering twice.
        firstResponder.SetScript(Answering({{first | 30, Valid(CameraIdentity(first | 30, 30))},
                                            {first | 20, Valid(CameraIdentity(first | 20, 20))},
                                            {first | 30, Valid(CameraIdentity(first | 30, 30))}}));
        secondResponder.SetScript(Answering({{second | 10, Valid(CameraIdentity(second | 10, 10))}}));
        // The second subnet is listed first, so it is interface 0.
        GigeNetwork::SetInterfaceSetting({Entry(second), Entry(first)});

        const QList<DiscoveredCamera> cameras = GigeNetwork::Discover();
        // Four answers give three cameras, as the repeat from host 30 is merged.
        QCOMPARE(cameras.size(), 3);
        // Interface order comes first, so number 10 on interface 0 leads. Within interface 1 the
        // cameras ascend, 20 before 30, although 30 answered first.
        QCOMPARE(cameras[0].Serial, QStringLiteral("RAW0010"));
        QCOMPARE(cameras[0].Interface.Index, 0);
        QCOMPARE(cameras[1].Serial, QStringLiteral("RAW0020"));
        QCOMPARE(cameras[1].Interface.Index, 1);
        QCOMPARE(cameras[2].Serial, QStringLiteral("RAW0030"));
        QCOMPARE(cameras[2].Interface.Index, 1);
        QCOMPARE(cameras[2].Interface.Address, first | 1);

        // Through one interface only: only its cameras.
        const QList<DiscoveredCamera> through = GigeNetwork::Discover(GigeNetwork::GetInterfaces().value(1));
        QCOMPARE(through.size(), 2);
        QCOMPARE(through[0].Serial, QStringLiteral("RAW0020"));
        QCOMPARE(through[1].Serial, QStringLiteral("RAW0030"));
        // Still the one command from the full search, so the search through a single interface
        // sent nothing to the other subnet.
        QCOMPARE(secondResponder.GetCommands().size(), 1);
    }

    void discoveryWaitsForLateAnswers_data()
    {
        QTest::addColumn<int>("quietMs");
        QTest::addColumn<QList<int>>("delaysMs");
        // The second camera answers well after the first, but well within the quiet time.
        QTest::newRow("second answer within the quiet time") << 1500 << QList<int>{0, 300};
        // The only camera answers twice the quiet time late: a slow camera, or a busy host.
        QTest::newRow("first answer after the quiet time") << 200 << QList<int>{400};
    }

    void discoveryWaitsForLateAnswers()
    {
        QFETCH(int, quietMs);
        QFETCH(QList<int>, delaysMs);
        const quint32 subnet = GvcpResponder::FreeSubnet(5);
        GvcpResponder responder(subnet | 0xff);
        QVERIFY(responder.IsValid());
        responder.SetScript(
            [subnet, delaysMs](const GvcpResponder::Command& command)
            {
                const quint16 id = GvcpResponder::RequestId(command.Datagram);
                QList<GvcpResponder::Reply> replies;
                for (int i = 0; i < delaysMs.size(); ++i)
                {
                    const quint32 camera = subnet | quint32(11 + i);
                    // Camera i answers from host 11 + i after its own delay in milliseconds. The
                    // datagram is built now, with the id of this command, and sent later.
                    replies.append({camera, Valid(CameraIdentity(camera, 11 + i))(id), delaysMs[i]});
                }
                return replies;
            });
        GigeNetwork::SetInterfaceSetting({Entry(subnet)});
        GigeNetwork::SetQuietTime(quietMs);
        QCOMPARE(GigeNetwork::GetQuietTime(), quietMs);

        const QList<DiscoveredCamera> cameras = GigeNetwork::Discover();
        // In the second row the answer comes after 400 ms with a quiet time of 200 ms, so silence
        // before any answer must be allowed to last longer than the quiet time.
        QCOMPARE(cameras.size(), delaysMs.size());
        // The highest number sorts last: two delays give "RAW0012", one gives "RAW0011".
        QCOMPARE(cameras.last().Serial, QStringLiteral("RAW00%1").arg(10 + delaysMs.size()));
    }

    // A discovery answer handed on is taken by the next search instead of a new
    // one, once; every later search asks the network again.
    void offeredDiscoveryIsTakenOnce()
    {
        const quint32 first = GvcpResponder::FreeSubnet(6);
        GvcpResponder firstResponder(first | 0xff);
        QVERIFY(firstResponder.IsValid());
        const quint32 second = GvcpResponder::FreeSubnet(7);
        GvcpResponder secondResponder(second | 0xff);
        QVERIFY(secondResponder.IsValid());
        firstResponder.SetScript(Answering({{first | 20, Valid(CameraIdentity(first | 20, 20))}}));
        secondResponder.SetScript(Answering({{second | 10, Valid(CameraIdentity(second | 10, 10))}}));
        GigeNetwork::SetInterfaceSetting({Entry(first), Entry(second)});

        const QList<DiscoveredCamera> seen = GigeNetwork::Discover();
        QCOMPARE(seen.size(), 2);
        // The baseline for the counts below: one command per subnet so far.
        QCOMPARE(firstResponder.GetCommands().size(), 1);

        // Whole: the offered list comes back as it was, nothing is sent.
        GigeNetwork::OfferDiscovery(seen);
        QList<DiscoveredCamera> taken = GigeNetwork::Discover();
        QCOMPARE(taken.size(), 2);
        QCOMPARE(taken[0].Serial, seen[0].Serial);
        QCOMPARE(taken[1].Serial, seen[1].Serial);
        QCOMPARE(firstResponder.GetCommands().size(), 1);
        QCOMPARE(secondResponder.GetCommands().size(), 1);
        // The offer was used up by the previous call, so this search goes out and both counts rise
        // to 2.
        taken = GigeNetwork::Discover();
        QCOMPARE(taken.size(), 2);
        QCOMPARE(firstResponder.GetCommands().size(), 2);
        QCOMPARE(secondResponder.GetCommands().size(), 2);

        // Through one interface: its own cameras, once per interface.
        GigeNetwork::OfferDiscovery(seen);
        const HostInterface firstInterface = GigeNetwork::GetInterfaces().value(0);
        const HostInterface secondInterface = GigeNetwork::GetInterfaces().value(1);
        // Only this interface's part of the offer is taken, without sending, so its count stays at
        // 2.
        taken = GigeNetwork::Discover(firstInterface);
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken[0].Serial, QStringLiteral("RAW0020"));
        QCOMPARE(firstResponder.GetCommands().size(), 2);
        // The part for this interface is gone, so the same call now asks the network.
        taken = GigeNetwork::Discover(firstInterface);
        QCOMPARE(taken.size(), 1);
        QCOMPARE(firstResponder.GetCommands().size(), 3);
        // The search just made on the first interface has not touched the second one's part, which
        // is still served from the offer.
        taken = GigeNetwork::Discover(secondInterface);
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken[0].Serial, QStringLiteral("RAW0010"));
        QCOMPARE(secondResponder.GetCommands().size(), 2);
        // Every interface served: the offer is used up.
        taken = GigeNetwork::Discover();
        // Both counts rise by one, from 3 to 4 and from 2 to 3, so no remainder of the offer was
        // served.
        QCOMPARE(firstResponder.GetCommands().size(), 4);
        QCOMPARE(secondResponder.GetCommands().size(), 3);

        // An offered empty answer is an answer too: no camera, nothing sent.
        GigeNetwork::OfferDiscovery({});
        QVERIFY(GigeNetwork::Discover().isEmpty());
        QCOMPARE(firstResponder.GetCommands().size(), 4);
    }

    // The offer belongs to the adapters it was made on.
    void offeredDiscoveryEndsWithTheSetting()
    {
        const quint32 first = GvcpResponder::FreeSubnet(8);
        GvcpResponder firstResponder(first | 0xff);
        QVERIFY(firstResponder.IsValid());
        const quint32 second = GvcpResponder::FreeSubnet(9);
        GvcpResponder secondResponder(second | 0xff);
        QVERIFY(secondResponder.IsValid());
        firstResponder.SetScript(Answering({{first | 20, Valid(CameraIdentity(first | 20, 20))}}));
        secondResponder.SetScript(Answering({{second | 10, Valid(CameraIdentity(second | 10, 10))}}));

        GigeNetwork::SetInterfaceSetting({Entry(first)});
        GigeNetwork::OfferDiscovery(GigeNetwork::Discover());
        GigeNetwork::SetInterfaceSetting({Entry(second)});
        // Finding number 10 proves that the new subnet was asked. The withdrawn offer held only
        // number 20.
        QList<DiscoveredCamera> cameras = GigeNetwork::Discover();
        QCOMPARE(cameras.size(), 1);
        QCOMPARE(cameras[0].Serial, QStringLiteral("RAW0010"));

        // The same setting given again withdraws it as well.
        GigeNetwork::OfferDiscovery({});
        GigeNetwork::SetInterfaceSetting({Entry(second)});
        // If the empty offer were still pending, this would return no camera. The count of 2 below
        // confirms a second real search.
        QCOMPARE(GigeNetwork::Discover().size(), 1);
        QCOMPARE(secondResponder.GetCommands().size(), 2);

        // An interface the offer does not cover is asked.
        GigeNetwork::OfferDiscovery({});
        // The configured interface is covered even by an empty offer, so this call takes the offer
        // and sends nothing.
        cameras = GigeNetwork::Discover(GigeNetwork::GetInterfaces().value(0));
        QVERIFY(cameras.isEmpty());
        QCOMPARE(secondResponder.GetCommands().size(), 2);
        // A copy of the configured interface moved to the first subnet, which is not in the
        // current setting. The mask can stay because both subnets are /24.
        HostInterface other = GigeNetwork::GetInterfaces().value(0);
        other.Address = first | 1;
        other.Broadcast = first | 0xff;
        // Offered anew, because the search above took the previous one. Number 20 can then only
        // come from the network.
        GigeNetwork::OfferDiscovery({});
        cameras = GigeNetwork::Discover(other);
        QCOMPARE(cameras.size(), 1);
        QCOMPARE(cameras[0].Serial, QStringLiteral("RAW0020"));
    }

    // The answers are sent in order for each command, and an empty list means silence. In accepted
    // rows the kind is a filler: it is compared only when ForceIp throws, and Other does not
    // demand a repeated command.
    void forceIp_data()
    {
        QTest::addColumn<QList<Builder>>("answers");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<GigeError::Kind>("kind");

        const auto ack = [](quint16 status)
        { return Builder([status](quint16 id) { return GvcpResponder::Answer(status, 0x0005, id); }); };
        QTest::newRow("acknowledged") << QList<Builder>{ack(0)} << true << GigeError::Kind::Other;
        QTest::newRow("refused") << QList<Builder>{ack(0x8006)} << false << GigeError::Kind::AccessRefused;
        QTest::newRow("silent") << QList<Builder>{} << false << GigeError::Kind::Timeout;
        // Five bytes are too short for a header and 0x0003 is the discovery answer code. Both must
        // be passed over without failing the call, so that the real acknowledgement still counts.
        QTest::newRow("garbage, then acknowledged")
            << QList<Builder>{Builder([](quint16) { return QByteArray(5, 'x'); }),
                              Builder([](quint16 id) { return GvcpResponder::Answer(0, 0x0003, id); }),
                              ack(0)}
            << true << GigeError::Kind::Other;
        // An acknowledgement with a foreign request id counts as no answer, so the call ends in a
        // timeout.
        QTest::newRow("stale acknowledgement only")
            << QList<Builder>{Builder([](quint16 id)
                                      { return GvcpResponder::Answer(0, 0x0005, quint16(id + 7)); })}
            << false << GigeError::Kind::Timeout;
    }

    void forceIp()
    {
        QFETCH(QList<Builder>, answers);
        QFETCH(bool, accepted);
        QFETCH(GigeError::Kind, kind);

        const quint32 subnet = GvcpResponder::FreeSubnet(6);
        GvcpResponder responder(subnet | 0xff);
        QVERIFY(responder.IsValid());
        // Replies to every command with the same list, so repeated attempts meet the same
        // conditions as the first.
        responder.SetScript(
            [answers](const GvcpResponder::Command& command)
            {
                QList<GvcpResponder::Reply> replies;
                for (const Builder& build : answers)
                    replies << GvcpResponder::Reply{0, build(GvcpResponder::RequestId(command.Datagram))};
                return replies;
            });
        GigeNetwork::SetInterfaceSetting({Entry(subnet)});
        const HostInterface through = GigeNetwork::GetInterfaces().value(0);

        const quint32 address = subnet | 77;
        // Set only once ForceIp has returned. Comparing it after the try block catches a missing
        // exception as well as an unexpected one.
        bool done = false;
        try
        {
            // The MAC text mixes upper and lower case on purpose. Both must parse to the bytes
            // compared below.
            GigeNetwork::ForceIp(through, QStringLiteral("00:30:53:0A:b0:c1"), address, 0xffffff00u,
                                 subnet | 0xfe);
            done = true;
        }
        catch (const GigeError& error)
        {
            QCOMPARE(error.GetKind(), kind);
            QVERIFY(!error.GetMessage().isEmpty());
        }
        QCOMPARE(done, accepted);

        const QList<GvcpResponder::Command> commands = responder.GetCommands();
        QVERIFY(!commands.isEmpty());
        // Without an answer it tries again before it gives up.
        if (kind == GigeError::Kind::Timeout)
            QVERIFY(commands.size() >= 2);
        // The first command is enough for the layout, as a timeout row records several.
        const QByteArray command = commands.first().Datagram;
        // An 8-byte header and a 56-byte payload. Within the payload the MAC starts at 2, the
        // address at 20, the mask at 36 and the gateway at 52, whose four bytes end the payload
        // exactly.
        QCOMPARE(command.size(), 8 + 56);
        QCOMPARE(uchar(command[0]), uchar(0x42));
        QVERIFY(uchar(command[1]) & 0x01);
        QCOMPARE(GvcpResponder::CommandCode(command), quint16(0x0004));
        QCOMPARE(command.mid(8 + 2, 6), QByteArray::fromHex("0030530ab0c1"));
        QCOMPARE(command.mid(8 + 20, 4), Be32(address));
        QCOMPARE(command.mid(8 + 36, 4), Be32(0xffffff00u));
        QCOMPARE(command.mid(8 + 52, 4), Be32(subnet | 0xfe));
        QCOMPARE(commands.first().Source, subnet | 1);
    }

    void forceIpNeedsAMacAddress()
    {
        GigeNetwork::SetInterfaceSetting({QStringLiteral("127.31.7.1/24")});
        QVERIFY_EXCEPTION_THROWN(GigeNetwork::ForceIp(GigeNetwork::GetInterfaces().value(0),
                                                      QStringLiteral("00:30:53:0a:b0"), 0x7f1f0714,
                                                      0xffffff00u, 0),
                                 GigeError);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_GigeNetwork)
#include "tst_GigeNetwork.moc"
