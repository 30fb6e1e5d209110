/*
 * Tests what the two links share: the choice of adapters and ports, the registry of senders,
 * following a master, the periodic status datagram, and starting, stopping and failing. Modules
 * run on worker threads and exchange real datagrams over loopback, while a clock moved by the test
 * replaces waiting for time-outs. Where nothing is supposed to happen, a second module or a later
 * datagram acts as a witness, so the test need not wait blindly. The network settings and
 * environment variables are shared by the whole process, so a test that changes them puts loopback
 * back before it ends.
 */
#include "NetworkTestSupport.h"

#include "GroupLink.h"
#include "SubnetLink.h"
#include "tool/Initializer.h"

#include "support/TraceMessages.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace NetTest;
using Hv::Entity::Bucket;
using Hv::Exception::ErrorHandler;
using Hv::Module::Control::Network::GroupLink;
using Hv::Module::Control::Network::NetworkControlModule;
using Hv::Module::Control::Network::SubnetLink;
using Hv::Setting::ControlNetworkSettings;

namespace
{
const QString Self = QStringLiteral("127.0.0.1");
const QString Broadcast = QStringLiteral("127.255.255.255");
const QString Group = QStringLiteral("239.255.23.2");
// The status datagram sent with content 0. Content 1 adds time and action fields, so tests can
// tell two sending modules apart by their content.
const QByteArray BareStatus = R"({"Serial":"Timing master";"Status":"1";})";

// The extra text is appended as it is, so it must consist of whole lines, each with its own line
// end.
QByteArray Corvisk(const QString& serial, const QByteArray& more = QByteArray())
{
    return "Serial\t" + serial.toUtf8() + "\nwindtype\t2\n" + more;
}

// A listener also hears the test's own datagrams. The Serial pair stands in both the bare and the
// full status, so both kinds are kept.
QList<QByteArray> StatusDatagrams(const QList<QByteArray>& received)
{
    QList<QByteArray> status;
    for (const QByteArray& datagram : received)
        if (datagram.contains("\"Serial\":\"Timing master\""))
            status << datagram;
    return status;
}
} // namespace

// Qt Test runs the slots in the order they are declared and calls a slot ending in _data first, to
// fill the table of the test with the same name.
class NetworkLinkTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void eligibleInterfaces_data();
    void eligibleInterfaces();
    void interfaceSetting();
    void parameters_data();
    void parameters();
    void registryAndForwarding();
    void masterIsFollowedFromItsFirstAddress_data();
    void masterIsFollowedFromItsFirstAddress();
    void registryIsBounded();
    void returningMasterFindsAPlace();
    void silentSendersAreDropped();
    void statusDatagramBytes_data();
    void statusDatagramBytes();
    void onePerInterfacePerTick();
    void listenOnlySendsNothing();
    void transmitOnlyHearsNothing_data();
    void transmitOnlyHearsNothing();
    void bothListensAndSends();
    void startWithoutInitializeHearsNothing();
    void stopThenStartDoesNotResume();
    void closedBeforeStartStopsSending();
    void bindFailure_data();
    void bindFailure();
    void unknownAdapter_data();
    void unknownAdapter();
    void burstArrivesInOrder();
    void destroyedAfterItsWorkerEnded();

private:
    // The folder is deleted together with the test object, so it outlasts all the tests that write
    // traces into it.
    QTemporaryDir _folder;
};

void NetworkLinkTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Traces are written to the working folder.
    QVERIFY(QDir::setCurrent(_folder.path()));
    Hv::Tool::Initializer::RegisterTypes();
    UseLoopback();
}

void NetworkLinkTest::eligibleInterfaces_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("eligible");

    const int up = QNetworkInterface::IsUp;
    const int running = QNetworkInterface::IsRunning;
    const int multicast = QNetworkInterface::CanMulticast;
    const int broadcast = QNetworkInterface::CanBroadcast;
    QTest::newRow("Ethernet running, multicast")
        << int(QNetworkInterface::Ethernet) << (up | running | multicast) << true;
    // IsUp is missing here and the adapter still counts: being a running one is what matters.
    QTest::newRow("Wi-Fi running, multicast")
        << int(QNetworkInterface::Wifi) << (running | multicast | broadcast) << true;
    QTest::newRow("Ethernet up, not running")
        << int(QNetworkInterface::Ethernet) << (up | multicast) << false;
    // The ability to broadcast does not make up for missing multicast.
    QTest::newRow("Ethernet without multicast")
        << int(QNetworkInterface::Ethernet) << (up | running | broadcast) << false;
    // Loopback fails by its type even with the needed flags, which is why these tests have to name
    // "lo" in the setting.
    QTest::newRow("loopback") << int(QNetworkInterface::Loopback)
                              << (up | running | multicast | int(QNetworkInterface::IsLoopBack)) << false;
    QTest::newRow("virtual") << int(QNetworkInterface::Virtual) << (up | running | multicast) << false;
    QTest::newRow("point to point") << int(QNetworkInterface::Ppp) << (up | running | multicast) << false;
    QTest::newRow("unknown") << int(QNetworkInterface::Unknown) << (up | running | multicast) << false;
}

void NetworkLinkTest::eligibleInterfaces()
{
    // The table holds plain integers, which are turned back into Qt's adapter type and flags for
    // the call.
    QFETCH(int, type);
    QFETCH(int, flags);
    QTEST(ControlNetworkSettings::IsEligible(QNetworkInterface::InterfaceType(type),
                                             QNetworkInterface::InterfaceFlags(flags)),
          "eligible");
}

void NetworkLinkTest::interfaceSetting()
{
    // Named adapters: each once, unknown names left out.
    ControlNetworkSettings::SetInterfaceSetting({"lo", " lo ", "no-such-adapter"});
    const auto named = ControlNetworkSettings::GetEligibleInterfaces();
    // Of the three entries, " lo " is trimmed and merges with "lo", and the unknown name is left
    // out, so one adapter remains.
    QCOMPARE(named.size(), 1);
    QCOMPARE(named.at(0).name(), QString("lo"));
    QCOMPARE(ControlNetworkSettings::GetBroadcastTarget(), QHostAddress(Broadcast));

    // The default: every adapter the rule admits, loopback never; the broadcast address.
    ControlNetworkSettings::SetInterfaceSetting({});
    // A null address clears the target set for the tests, so the default or the environment
    // applies again.
    ControlNetworkSettings::SetBroadcastTarget(QHostAddress());
    // Both variables are remembered and removed first, because a value from outside would hide the
    // defaults checked below.
    const QByteArray environment = qgetenv("KELVARO_CONTROL_INTERFACES");
    qunsetenv("KELVARO_CONTROL_INTERFACES");
    const QByteArray broadcastEnvironment = qgetenv("KELVARO_CONTROL_BROADCAST");
    qunsetenv("KELVARO_CONTROL_BROADCAST");
    for (const QNetworkInterface& adapter : ControlNetworkSettings::GetEligibleInterfaces())
    {
        QVERIFY(ControlNetworkSettings::IsEligible(adapter.type(), adapter.flags()));
        QVERIFY(adapter.name() != "lo");
    }
    QCOMPARE(ControlNetworkSettings::GetBroadcastTarget(), QHostAddress(QHostAddress::Broadcast));

    // The environment names them for a whole process.
    qputenv("KELVARO_CONTROL_INTERFACES", "lo");
    qputenv("KELVARO_CONTROL_BROADCAST", "127.255.255.255");
    // The setting is still empty at this point, so the value has to come from the environment.
    QCOMPARE(ControlNetworkSettings::GetInterfaceSetting(), QStringList{"lo"});
    QCOMPARE(ControlNetworkSettings::GetBroadcastTarget(), QHostAddress(Broadcast));
    qputenv("KELVARO_CONTROL_INTERFACES", environment);
    qputenv("KELVARO_CONTROL_BROADCAST", broadcastEnvironment);
    UseLoopback();

    // Ports: the standard ones unless replaced, as this test replaces them.
    const quint16 reserved = SubnetPort();
    QVERIFY(reserved != SubnetLink::Port);
    // Port 0 removes the replacement, and the standard number comes back.
    ControlNetworkSettings::SetPort(SubnetLink::Port, 0);
    QCOMPARE(SubnetPort(), quint16(1201));
    // The reserved port is put back because the following tests listen and send on it.
    ControlNetworkSettings::SetPort(SubnetLink::Port, reserved);
    QCOMPARE(SubnetPort(), reserved);
}

void NetworkLinkTest::parameters_data()
{
    QTest::addColumn<QString>("interval");
    QTest::addColumn<qint64>("effective");

    // An interval that is absent, zero, negative or not a number becomes 1,000 ms.
    QTest::newRow("absent") << QString() << qint64(1000);
    QTest::newRow("500") << "500" << qint64(500);
    QTest::newRow("zero") << "0" << qint64(1000);
    QTest::newRow("negative") << "-20" << qint64(1000);
    QTest::newRow("not a number") << "soon" << qint64(1000);
    // The value is larger than a 32-bit signed integer can hold, so it is limited to the largest
    // one, 2,147,483,647.
    QTest::newRow("beyond a timer's range") << "99999999999" << qint64(2147483647);
}

void NetworkLinkTest::parameters()
{
    QFETCH(QString, interval);
    // This module stays on the test thread and is never initialised, since parameters can be set
    // and read without a socket.
    SubnetLink link;
    QCOMPARE(link.GetName(), QString("SubnetLink"));
    // The status datagram is built from the parameters, so it is empty until SetParameters has
    // run.
    QVERIFY(link.GetStatusDatagram().IsEmpty());
    Bucket parameters;
    // A null string means that the parameter is left out, which is different from an empty value.
    if (!interval.isNull())
        parameters.Add("Interval", interval);
    link.SetParameters(parameters);
    QTEST(link.GetInterval(), "effective");
    QCOMPARE(link.GetStatusDatagram().ToJSON().toUtf8(), BareStatus);
    // The module's parameters are the caller's, shared.
    parameters.Add("Extra", "1");
    QCOMPARE(link.GetParameters().GetString("Extra"), QString("1"));
}

void NetworkLinkTest::registryAndForwarding()
{
    TestClock clock;
    Running<SubnetLink> link;
    link.module->SetClock(clock.Function());
    link.Initialize(0);
    Sender from1(Self);
    Sender from2("127.0.0.2");

    // This goes first on the same socket as A1, so the single frame awaited below shows that the
    // module's own name was dropped.
    from1.Send(Corvisk("Timing master"), Self, SubnetPort());
    from1.Send(Corvisk("A1"), Self, SubnetPort());
    QVERIFY(WaitFor([&] { return link.frames.size() == 1; }));
    // Five seconds on the test clock, so that the first and the renewed hearing of A1 can be told
    // apart.
    clock.now += 5000000;
    from1.Send(Corvisk("A1"), Self, SubnetPort());
    from2.Send(Corvisk("A1"), Self, SubnetPort());
    QVERIFY(WaitFor([&] { return link.frames.size() == 3; }));
    QCOMPARE(link.Names(), (QStringList{"A1", "A1", "A1"}));

    // Our own name is never registered; one serial from two addresses is two senders.
    auto senders = link.module->GetSenders();
    // Three frames came from A1 but make two entries, since an entry is known by serial and
    // address together.
    QCOMPARE(senders.size(), 2);
    QCOMPARE(senders.at(0).Serial, QString("A1"));
    QCOMPARE(senders.at(0).Address, Self);
    // The entry was made five seconds earlier and carries the new time: hearing a known sender
    // renews its entry.
    QCOMPARE(senders.at(0).Time, clock.now.load());
    QCOMPARE(senders.at(1).Address, QString("127.0.0.2"));
    QCOMPARE(link.module->GetSources(), (QStringList{"A1", "A1"}));
    QCOMPARE(link.frames.at(0).Time, clock.now.load() - 5000000);

    // With a master, others are registered but not forwarded.
    link.module->SetMaster("M");
    from1.Send(Corvisk("B2"), Self, SubnetPort());
    from1.Send(Corvisk("M"), Self, SubnetPort());
    // B2 was sent before M from the same socket, so it has been read by the time the frame of M
    // arrives.
    QVERIFY(WaitFor([&] { return link.frames.size() == 4; }));
    QCOMPARE(link.frames.last().Name, QString("M"));
    // B2 appears here although it was not forwarded; the master decides about forwarding, not
    // about registration.
    QCOMPARE(link.module->GetSources(), (QStringList{"A1", "A1", "B2", "M"}));
}

void NetworkLinkTest::masterIsFollowedFromItsFirstAddress_data()
{
    QTest::addColumn<bool>("heardBeforeSet");
    QTest::newRow("heard before it was set") << true;
    QTest::newRow("set before it was heard") << false;
}

void NetworkLinkTest::masterIsFollowedFromItsFirstAddress()
{
    QFETCH(bool, heardBeforeSet);
    Running<GroupLink> link;
    link.Initialize(0);
    Sender first("127.0.0.2");
    Sender other(Self);
    // Both documents give the serial M, one through "cameras" and one through "mousemove", so a
    // frame shows which of them was forwarded.
    const QByteArray master = R"({"cameras":{"M":{}}})";
    const QByteArray marker = R"({"mousemove":{"camera":"M","computer":1}})";
    if (heardBeforeSet)
    {
        first.Send(master, Group, GroupPort());
        // No master is set yet, so the frame is forwarded like that of any other sender, and the
        // address is known before SetMaster.
        QVERIFY(WaitFor([&] { return link.frames.size() == 1; }));
        link.frames.clear();
    }
    link.module->SetMaster("M");
    if (!heardBeforeSet)
    {
        first.Send(master, Group, GroupPort());
        QVERIFY(WaitFor([&] { return link.frames.size() == 1; }));
        link.frames.clear();
    }
    // The master's serial from another address is registered, never forwarded.
    other.Send(master, Group, GroupPort());
    first.Send(marker, Group, GroupPort());
    // The other address sent first. If its document had been forwarded, the count would pass one
    // or the frame would hold the wrong content.
    QVERIFY(WaitFor([&] { return link.frames.size() == 1; }));
    QCOMPARE(link.frames.at(0).Data.GetString("SenderIP"), QString("127.0.0.2"));
    QVERIFY(link.frames.at(0).Data.GetJsonObject().contains("mousemove"));
    QCOMPARE(link.module->GetSenders().size(), 2);

    // Another master is followed from where it is first heard.
    link.module->SetMaster("N");
    // N is heard from this address first, which settles whom to follow; the same serial from the
    // first address is then not forwarded.
    other.Send(R"({"cameras":{"N":{}}})", Group, GroupPort());
    first.Send(R"({"cameras":{"N":{}}})", Group, GroupPort());
    other.Send(R"({"mousemove":{"camera":"N"}})", Group, GroupPort());
    // One frame is left from before, and two of the three new documents are forwarded.
    QVERIFY(WaitFor([&] { return link.frames.size() == 3; }));
    QCOMPARE(link.frames.at(1).Data.GetString("SenderIP"), Self);
    QCOMPARE(link.frames.at(2).Data.GetString("SenderIP"), Self);
}

void NetworkLinkTest::registryIsBounded()
{
    Running<SubnetLink> link;
    link.Initialize(0);
    Sender sender;
    // Six more serials than there are places, so the last six find the registry full.
    const int total = NetworkControlModule::MaximumSenders + 6;
    for (int i = 0; i < total; ++i)
        sender.Send(Corvisk(QString("S%1").arg(i)), Self, SubnetPort());
    // Known senders are still heard when the registry is full.
    sender.Send(Corvisk("S0", "Mark\t1\n"), Self, SubnetPort());
    // The extra Mark line sets this datagram apart from the first one of S0. Its arrival shows
    // that all the others have been read.
    QVERIFY(WaitFor([&] { return !link.frames.isEmpty() && link.frames.last().Data.IsExist("Mark"); }));
    // One frame for each registered serial and one more for the second datagram of S0; the six
    // without a place are not forwarded.
    QCOMPARE(link.frames.size(), NetworkControlModule::MaximumSenders + 1);
    QCOMPARE(link.module->GetSenders().size(), NetworkControlModule::MaximumSenders);
    QCOMPARE(link.module->GetSources().size(), NetworkControlModule::MaximumSenders);
    // Numbering starts at 0, so the serial with the number MaximumSenders is the first to find no
    // place.
    QVERIFY(!link.Names().contains(QString("S%1").arg(NetworkControlModule::MaximumSenders)));
}

void NetworkLinkTest::returningMasterFindsAPlace()
{
    TestClock clock;
    Running<SubnetLink> link;
    link.module->SetClock(clock.Function());
    link.Initialize(0);
    link.module->SetMaster("M");
    Sender master(Self);
    Sender impostor("127.0.0.2");
    Sender crowd("127.0.0.3");
    master.Send(Corvisk("M"), Self, SubnetPort());
    QVERIFY(WaitFor([&] { return link.frames.size() == 1; }));

    // The master falls silent and is forgotten while others fill the registry.
    clock.now += NetworkControlModule::SenderTimeout * 1000 + 1;
    // The check is run directly on the module's thread and has finished when this returns, so no
    // timer has to be awaited.
    link.RunOnModule(&SubnetLink::TimeoutFinction);
    QVERIFY(WaitFor([&] { return link.errors.size() == 1; }));
    QVERIFY(link.module->GetSenders().isEmpty());
    for (int i = 0; i < NetworkControlModule::MaximumSenders; ++i)
    {
        // The clock moves with each serial, so S0, heard first, is the stalest when a place is
        // needed.
        clock.now += 1;
        crowd.Send(Corvisk(QString("S%1").arg(i)), Self, SubnetPort());
    }
    // A master is set, so the crowd's datagrams give no frames, and the registry itself has to be
    // watched.
    QVERIFY(
        WaitFor([&] { return link.module->GetSenders().size() == NetworkControlModule::MaximumSenders; }));

    // Its serial from another address finds no place; the master itself takes the stalest one's.
    impostor.Send(Corvisk("M"), Self, SubnetPort());
    // The master is remembered by its address although its entry is gone, so it may push out
    // another sender, which the same serial from elsewhere may not.
    master.Send(Corvisk("M", "Mark\t1\n"), Self, SubnetPort());
    // The first frame dates from the start and the second carries the Mark, so the datagram from
    // the other address was not forwarded.
    QVERIFY(WaitFor([&] { return link.frames.size() == 2; }));
    QVERIFY(link.frames.last().Data.IsExist("Mark"));
    QCOMPARE(link.frames.last().Data.GetString("SenderIP"), Self);
    const auto senders = link.module->GetSenders();
    QCOMPARE(senders.size(), NetworkControlModule::MaximumSenders);
    // The returning master is added at the end and S0 has gone from the front, so S1 is now first.
    QCOMPARE(senders.last().Serial, QString("M"));
    QCOMPARE(senders.last().Address, Self);
    QCOMPARE(senders.first().Serial, QString("S1"));
    const QStringList sources = link.module->GetSources();
    QCOMPARE(sources.size(), senders.size());
    QVERIFY(!sources.contains("S0"));
    QCOMPARE(sources.count("M"), 1);
    QCOMPARE(link.errors.size(), 1);
}

void NetworkLinkTest::silentSendersAreDropped()
{
    TestClock clock;
    Running<SubnetLink> link;
    link.module->SetClock(clock.Function());
    link.Initialize(0);
    Sender from1(Self);
    Sender from2("127.0.0.2");
    // No master is set yet, so both addresses are registered under M and both frames are
    // forwarded.
    from1.Send(Corvisk("M"), Self, SubnetPort());
    from2.Send(Corvisk("M"), Self, SubnetPort());
    QVERIFY(WaitFor([&] { return link.frames.size() == 2; }));
    clock.now += 10000000;
    // A is heard ten seconds after the entries of M, so it outlives them in the check below.
    from1.Send(Corvisk("A"), Self, SubnetPort());
    QVERIFY(WaitFor([&] { return link.frames.size() == 3; }));
    link.module->SetMaster("M");

    // Exactly the time-out is not yet silent.
    clock.now += 10000000;
    // The entries of M are exactly 20 s old here; an entry is dropped only when it is older than
    // that.
    link.RunOnModule(&SubnetLink::TimeoutFinction);
    QCOMPARE(link.module->GetSenders().size(), 3);

    // Both entries of the master go, with one error; the other sender stays.
    clock.now += 1;
    // The entries of M are now 20,000,001 microseconds old and go, while A, at 10,000,001, stays.
    link.RunOnModule(&SubnetLink::TimeoutFinction);
    QCOMPARE(link.module->GetSources(), QStringList{"A"});
    QCOMPARE(link.module->GetSenders().size(), 1);
    QVERIFY(WaitFor([&] { return link.errors.size() == 1; }));
    const ErrorHandler error = link.errors.at(0);
    QCOMPARE(error.Code, 4201);
    QCOMPARE(error.Text, QString("Master timeout"));
    QVERIFY(error.RetryAllowed);
    QCOMPARE(error.Sender, QString("Hv::Module::Control::Network::SubnetLink"));

    // A is now over 40 s old and is dropped too. It is not the master, so this adds no error, as
    // the count at the end confirms.
    clock.now += 30000000;
    link.RunOnModule(&SubnetLink::TimeoutFinction);
    QVERIFY(link.module->GetSenders().isEmpty());
    QVERIFY(link.module->GetSources().isEmpty());

    // Heard again, then silent again: one more error, and only one.
    from1.Send(Corvisk("M"), Self, SubnetPort());
    QVERIFY(WaitFor([&] { return link.module->GetSenders().size() == 1; }));
    clock.now += 20000001;
    link.RunOnModule(&SubnetLink::TimeoutFinction);
    // The second check finds no entry of the master any more, so it must not report the time-out
    // again.
    link.RunOnModule(&SubnetLink::TimeoutFinction);
    QVERIFY(WaitFor([&] { return link.errors.size() == 2; }));
    // Errors arrive through a queued connection, so a surplus one would still be waiting; this
    // delivers it before the count.
    QCoreApplication::processEvents();
    QCOMPARE(link.errors.size(), 2);
}

void NetworkLinkTest::statusDatagramBytes_data()
{
    QTest::addColumn<bool>("multicast");
    QTest::addColumn<int>("content");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QByteArray>("expected");

    // The fields stand in alphabetical order. ActionTime carries the interval in effect, so %1
    // becomes 1000 or 500.
    const QByteArray full = R"({"ActionTime":"%1";"ActionType":"1";"CurrentTime":"1700000000123";)"
                            R"("Serial":"Timing master";"Status":"1";})";
    // Two modules with three rows each: both send the same bytes, and only the transport differs.
    for (bool multicast : {false, true})
    {
        const char* module = multicast ? "multicast" : "broadcast";
        QTest::addRow("%s, content 1, interval absent", module)
            << multicast << 1 << QString() << QByteArray(full).replace("%1", "1000");
        // replace() changes the array it is called on, so each row works on a copy of the pattern.
        QTest::addRow("%s, content 1, interval 500", module)
            << multicast << 1 << "500" << QByteArray(full).replace("%1", "500");
        QTest::addRow("%s, content 0, interval 500", module) << multicast << 0 << "500" << BareStatus;
    }
}

void NetworkLinkTest::statusDatagramBytes()
{
    QFETCH(bool, multicast);
    QFETCH(int, content);
    QFETCH(QString, interval);
    QFETCH(QByteArray, expected);
    TestClock clock;
    // CurrentTime is in milliseconds, so 1700000000123456 microseconds must appear as
    // 1700000000123.
    clock.now = 1700000000123456LL;
    // The listener is bound before the module exists, so it cannot miss the first status datagram.
    Listener listener(multicast ? GroupPort() : SubnetPort(), multicast ? Group : QString());
    QVERIFY(listener.IsBound());
    std::unique_ptr<Running<GroupLink>> group;
    std::unique_ptr<Running<SubnetLink>> subnet;
    if (multicast)
    {
        group = std::make_unique<Running<GroupLink>>();
        group->module->SetClock(clock.Function());
        // Type 1 sends without listening, and sending begins with Initialize, with no call of
        // Start.
        group->Initialize(1, content, interval);
    }
    else
    {
        subnet = std::make_unique<Running<SubnetLink>>();
        subnet->module->SetClock(clock.Function());
        subnet->Initialize(1, content, interval);
    }
    QVERIFY(WaitFor([&] { return StatusDatagrams(listener.Received()).size() >= 2; }, 5000));
    const QList<QByteArray> sent = StatusDatagrams(listener.Received());
    QCOMPARE(sent.at(0), expected);
    // Each tick writes its values afresh.
    QCOMPARE(sent.at(1), expected);
}

void NetworkLinkTest::onePerInterfacePerTick()
{
    // Every call of the clock moves it 1 ms on, so each tick has its own time.
    std::atomic<qint64> now{1700000000000000LL};
    Listener listener(GroupPort(), Group);
    Running<GroupLink> link;
    // A step of 1,000 microseconds changes the millisecond value with each call, so two ticks
    // never share a CurrentTime.
    link.module->SetClock([&now] { return now.fetch_add(1000); });
    link.Initialize(1, 1, "50");
    QVERIFY(WaitFor([&] { return StatusDatagrams(listener.Received()).size() >= 5; }));
    // Sending ends before the count, so a tick cannot be counted halfway through its datagrams.
    link.Close();
    QMap<QString, int> perTick;
    // Datagrams are grouped by CurrentTime, so the count under one time is what a single tick
    // sent.
    for (const QByteArray& datagram : StatusDatagrams(listener.Received()))
        ++perTick[Bucket::FromJSON(QString::fromUtf8(datagram)).GetString("CurrentTime")];
    const int adapters = ControlNetworkSettings::GetEligibleInterfaces().size();
    QCOMPARE(adapters, 1);
    for (auto it = perTick.cbegin(); it != perTick.cend(); ++it)
        QCOMPARE(it.value(), adapters);
}

void NetworkLinkTest::listenOnlySendsNothing()
{
    // A sending module beside it shows how many ticks have passed.
    Listener listener(SubnetPort());
    Running<SubnetLink> listening;
    Running<SubnetLink> witness;
    // Content 0 would make this module's datagram the bare one, while the witness sends the full
    // one, so the two cannot be confused.
    listening.Initialize(0, 0, "20");
    witness.Initialize(1, 1, "20");
    // Both modules have the same interval, so five datagrams from the witness mean time enough for
    // the other to have sent as well.
    QVERIFY(WaitFor([&] { return StatusDatagrams(listener.Received()).size() >= 5; }));
    QVERIFY(!listener.Received().contains(BareStatus));
}

void NetworkLinkTest::transmitOnlyHearsNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("transmit only") << 1;
    QTest::newRow("type outside 0 to 2") << 5;
}

void NetworkLinkTest::transmitOnlyHearsNothing()
{
    QFETCH(int, type);
    Listener listener(SubnetPort());
    Running<SubnetLink> link;
    Running<SubnetLink> witness;
    link.Initialize(type, 1, "20");
    link.Start();
    witness.Initialize(0);
    Sender sender;
    // A broadcast reaches all the sockets sharing the port, so the witness and the module under
    // test would both get it.
    sender.Send(Corvisk("A1"), Broadcast, SubnetPort());
    QVERIFY(WaitFor([&] { return witness.frames.size() == 1; }));
    QVERIFY(link.frames.isEmpty());
    QVERIFY(link.module->GetSenders().isEmpty());
    // Type 1 must be seen to send; a type outside the known ones must do neither.
    if (type == 1)
        QVERIFY(WaitFor([&] { return !StatusDatagrams(listener.Received()).isEmpty(); }));
    else
    {
        // Nothing sent either: the only status datagrams would be its own.
        Running<SubnetLink> sending;
        // This module sends the bare status, while the one under test, with content 1, would send
        // the full one, so a single different datagram would give it away.
        sending.Initialize(1, 0, "20");
        QVERIFY(WaitFor([&] { return StatusDatagrams(listener.Received()).size() >= 3; }));
        for (const QByteArray& datagram : StatusDatagrams(listener.Received()))
            QCOMPARE(datagram, BareStatus);
    }
}

void NetworkLinkTest::bothListensAndSends()
{
    Listener listener(GroupPort(), Group);
    Running<GroupLink> link;
    // Type 2 listens and sends at once.
    link.Initialize(2, 0, "20");
    Sender sender("127.0.0.2");
    sender.Send(R"({"cameras":{"A07":{}}})", Group, GroupPort());
    QVERIFY(WaitFor([&] { return link.frames.size() == 1; }));
    QVERIFY(WaitFor([&] { return listener.Received().contains(BareStatus); }));
    // Its own status datagram comes back over loopback and is dropped.
    QCOMPARE(link.module->GetSenders().size(), 1);
}

void NetworkLinkTest::startWithoutInitializeHearsNothing()
{
    Running<SubnetLink> link;
    Running<SubnetLink> witness;
    witness.Initialize(0);
    // The socket is opened by Initialize, so Start alone leaves the module deaf.
    link.Start();
    Sender sender;
    sender.Send(Corvisk("A1"), Broadcast, SubnetPort());
    QVERIFY(WaitFor([&] { return witness.frames.size() == 1; }));
    QVERIFY(link.frames.isEmpty());
}

void NetworkLinkTest::stopThenStartDoesNotResume()
{
    Running<SubnetLink> link;
    Running<SubnetLink> witness;
    witness.Initialize(0);
    link.Initialize(0);
    Sender sender;
    sender.Send(Corvisk("A1"), Broadcast, SubnetPort());
    QVERIFY(WaitFor([&] { return link.frames.size() == 1 && witness.frames.size() == 1; }));

    link.Stop();
    // Stop gives up listening for good, and Start does not bring it back.
    link.Start();
    sender.Send(Corvisk("A2"), Broadcast, SubnetPort());
    // The witness shares the port, so its second frame shows that A2 was delivered there while the
    // stopped module heard nothing.
    QVERIFY(WaitFor([&] { return witness.frames.size() == 2; }));
    QCOMPARE(link.frames.size(), 1);

    // A new Initialize listens again.
    link.Initialize(0);
    sender.Send(Corvisk("A3"), Broadcast, SubnetPort());
    QVERIFY(WaitFor([&] { return link.frames.size() == 2; }));
    QCOMPARE(link.frames.last().Name, QString("A3"));
}

void NetworkLinkTest::closedBeforeStartStopsSending()
{
    Listener listener(SubnetPort());
    Running<SubnetLink> link;
    link.Initialize(1, 0, "20");
    QVERIFY(WaitFor([&] { return listener.Received().contains(BareStatus); }));
    // Start was never called: Close has to end the sending that Initialize began.
    link.Close();
    // The count is taken after Close, so a datagram sent just before it is still included.
    const int sentBefore = listener.Received().count(BareStatus);
    // The witness sends the full datagram: once it has ticked a few times, any tick
    // of the closed module would have been heard as well.
    Running<SubnetLink> witness;
    witness.Initialize(1, 1, "20");
    // The witness's full datagrams count here as well, so five more status datagrams can come from
    // it alone.
    QVERIFY(WaitFor([&] { return StatusDatagrams(listener.Received()).size() >= sentBefore + 5; }));
    QCOMPARE(listener.Received().count(BareStatus), sentBefore);
}

void NetworkLinkTest::bindFailure_data()
{
    QTest::addColumn<bool>("multicast");
    QTest::newRow("broadcast") << false;
    QTest::newRow("multicast") << true;
}

void NetworkLinkTest::bindFailure()
{
    QFETCH(bool, multicast);
    const quint16 port = multicast ? GroupPort() : SubnetPort();
    auto blocker = std::make_unique<QUdpSocket>();
    // The port is held without sharing, so the module's attempt to bind it fails even though the
    // module itself would share it.
    QVERIFY(blocker->bind(QHostAddress(QHostAddress::AnyIPv4), port, QUdpSocket::DontShareAddress));

    std::unique_ptr<Running<GroupLink>> group;
    std::unique_ptr<Running<SubnetLink>> subnet;
    // The same call is made twice, first against the held port and then on the same module once
    // the port is free.
    const auto initialize = [&]
    {
        if (multicast)
            group->Initialize(0);
        else
            subnet->Initialize(0);
    };
    if (multicast)
        group = std::make_unique<Running<GroupLink>>();
    else
        subnet = std::make_unique<Running<SubnetLink>>();
    try
    {
        // The failure happens on the worker thread and is thrown again here by the initialisation
        // call.
        initialize();
        QFAIL("Initialize bound a port held exclusively");
    }
    catch (const ErrorHandler& error)
    {
        QCOMPARE(error.Code, 4200);
        // Detail names the port that could not be bound, which is the reserved one in these tests.
        QCOMPARE(error.Detail, int(port));
        QVERIFY(error.RetryAllowed);
    }
    // Once the port is free, a retry succeeds.
    blocker.reset();
    // A failed Initialize must leave the module usable; an exception from this second call would
    // fail the test.
    initialize();
}

void NetworkLinkTest::unknownAdapter_data()
{
    QTest::addColumn<QStringList>("setting");
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<QString>("reported");

    QTest::newRow("setting") << QStringList{"kelvaro-no-such-adapter"} << QByteArray()
                             << "kelvaro-no-such-adapter";
    // One unknown name is enough to refuse the whole setting, although "lo" exists.
    QTest::newRow("one of two") << QStringList{"lo", "kelvaro-lo2"} << QByteArray() << "kelvaro-lo2";
    // With an empty setting the names come from the environment, and an unknown one there is
    // reported in the same way.
    QTest::newRow("environment") << QStringList() << QByteArray("kelvaro-eth9") << "kelvaro-eth9";
}

void NetworkLinkTest::unknownAdapter()
{
    QFETCH(QStringList, setting);
    QFETCH(QByteArray, environment);
    QFETCH(QString, reported);
    // Earlier tests may have traced errors too, so only the increase is compared.
    const int tracedBefore = Test::TraceMessages("throw").size();
    const QByteArray previous = qgetenv("KELVARO_CONTROL_INTERFACES");
    qputenv("KELVARO_CONTROL_INTERFACES", environment);
    ControlNetworkSettings::SetInterfaceSetting(setting);

    Running<GroupLink> link;
    try
    {
        // GetEligibleInterfaces quietly leaves unknown names out, but Initialize must not, or the
        // module would listen on fewer adapters than were asked for.
        link.Initialize(0);
        QFAIL("Initialize joined on an adapter that does not exist");
    }
    catch (const ErrorHandler& error)
    {
        QCOMPARE(error.Code, 4204);
        QCOMPARE(error.Text, reported);
        QVERIFY(error.RetryAllowed);
    }
    const QStringList traced = Test::TraceMessages("throw");
    // The error passes from the worker to the test thread and may be traced only once on its way.
    QCOMPARE(traced.size(), tracedBefore + 1);
    QVERIFY2(traced.last().contains(reported), qPrintable(traced.last()));
    // The variable holds for the whole process, so the later tests would otherwise see the unknown
    // adapter.
    qputenv("KELVARO_CONTROL_INTERFACES", previous);
    UseLoopback();
}

void NetworkLinkTest::burstArrivesInOrder()
{
    Running<SubnetLink> link;
    link.Initialize(0);
    link.Start();
    Sender sender;
    for (int i = 0; i < 200; ++i)
        sender.Send(Corvisk("B", "Sequence\t" + QByteArray::number(i) + "\n"), Self, SubnetPort());
    // All 200 must arrive, even when many datagrams are waiting at the same time.
    QVERIFY(WaitFor([&] { return link.frames.size() == 200; }));
    // The numbers have to match the positions, so a datagram that was lost, doubled or out of
    // order would show.
    for (int i = 0; i < 200; ++i)
        QCOMPARE(link.frames.at(i).Data.GetInt("Sequence"), i);
    QCOMPARE(link.module->GetSenders().size(), 1);
}

void NetworkLinkTest::destroyedAfterItsWorkerEnded()
{
    // The application ends the worker threads; a module left initialised is then
    // destroyed on another thread and must not reach for its socket or timers.
    QStringList warnings;
    // A message handler is a plain function pointer, so the lambda cannot capture the list and
    // reaches it through this static pointer.
    static QStringList* collected = nullptr;
    collected = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& message)
        {
            // Qt reports the use of a socket or timer from the wrong thread as a warning, so
            // everything above debug level is collected.
            if (type != QtDebugMsg && collected)
                collected->append(message);
        });
    {
        QThread thread;
        // Running is not used here because its destructor closes the module first, and this test
        // needs one that was never closed.
        auto* link = new GroupLink();
        link->SetMaster("M");
        link->MakeAsync(&thread);
        Bucket parameters;
        // Type 2 opens the socket for listening and also starts the sending, so there is something
        // of both kinds left to destroy.
        parameters.Add("Type", 2);
        parameters.Add("Interval", 20);
        link->InitializeAsync(parameters);
        thread.quit();
        thread.wait();
        // The parameters are copied before the module is deleted, so they can be compared
        // afterwards.
        const Bucket kept = link->GetParameters();
        delete link;
        // The master is written back into the settings.
        QCOMPARE(kept.GetString("Master"), QString("M"));
    }
    // The previous handler returns before the check, so the failure text of the test is not
    // collected itself.
    qInstallMessageHandler(previous);
    // The list is local to this function, so the static pointer must not outlive it.
    collected = nullptr;
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

QTEST_GUILESS_MAIN(NetworkLinkTest)
#include "tst_NetworkLink.moc"
