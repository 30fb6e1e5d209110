/*
 * Sends datagrams over loopback multicast to GroupLink modules on worker threads and checks which
 * serial is found, what the forwarded frame holds and how the receive buffer behaves. A dropped
 * datagram leaves no trace of its own, so several tests send a marker document after it: once the
 * marker's frame arrives, the earlier datagram has been read. initTestCase must run first, because
 * it reserves the port and restricts the traffic to loopback. The last test hands the received
 * frames to a ControllingSection and checks the values it derives from them.
 */
#include "NetworkTestSupport.h"
#include "support/ControllingSectionProbe.h"
#include "support/SectionController.h"

#include "GroupLink.h"
#include "tool/Initializer.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

#include <time.h>

using namespace NetTest;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Enum::ControlStatus;
using Hv::Module::Control::Network::GroupLink;

namespace
{
const QString Group = QStringLiteral("239.255.23.2");
// A document whose serial is "marker". It must go out from the same socket as the datagram under
// test, so that it is read after it.
const QByteArray Marker = R"({"cameras":{"marker":{}}})";

// Reading any one datagram costs the link's thread well under this much processor time,
// sanitizers included: nothing in it is followed deeper than Qt's parser goes.
constexpr qint64 ReadingLimitMicroseconds = 100000;

// Processor time the calling thread has used, in microseconds.
qint64 ThreadTime()
{
    // The thread's own processor clock leaves out waiting and the work of other threads, so this
    // must run on the link's thread to measure reading. For example, 2 s and 500,000 ns give
    // 2,000,500.
    timespec time;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return qint64(time.tv_sec) * 1000000 + time.tv_nsec / 1000;
}
} // namespace

class GroupLinkTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void groupAddress();
    void findsTheSerial_data();
    void findsTheSerial();
    void readsDatagrams_data();
    void readsDatagrams();
    void ignoresOtherDestinations_data();
    void ignoresOtherDestinations();
    void receiveBufferGrowsAndIsReused();
    void twoInstancesBothReceive();
    void orbekDocumentEndToEnd();
};

void GroupLinkTest::initTestCase()
{
    // Test mode moves Qt's standard paths to separate test locations, so a user's own settings
    // stay untouched.
    QStandardPaths::setTestModeEnabled(true);
    Hv::Tool::Initializer::RegisterTypes();
    // This has to come before a module or socket is created, since GroupPort() gives the reserved
    // port from here on.
    UseLoopback();
}

void GroupLinkTest::groupAddress()
{
    QCOMPARE(GroupLink::GetGroup(), QHostAddress(Group));
    // Port is the standard number in the class, whereas the modules here listen on the reserved
    // one from GroupPort().
    QCOMPARE(GroupLink::Port, quint16(45454));
}

void GroupLinkTest::findsTheSerial_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("serial");

    // A JSON object in Qt keeps its keys sorted, so A07 is found first although B12 is written
    // first.
    QTest::newRow("first camera in ascending order")
        << QByteArray(R"({"cameras":{"B12":{},"A07":{}}})") << "A07";
    QTest::newRow("cameras before mousemove")
        << QByteArray(R"({"mousemove":{"camera":"M1"},"cameras":{"C3":1}})") << "C3";
    // The presence of "cameras" settles the choice: an empty object gives no serial, and
    // "mousemove" is not tried after it.
    QTest::newRow("empty cameras wins over mousemove")
        << QByteArray(R"({"cameras":{},"mousemove":{"camera":"M1"}})") << "";
    QTest::newRow("cameras not an object") << QByteArray(R"({"cameras":["X"]})") << "";
    QTest::newRow("mousemove camera") << QByteArray(R"({"mousemove":{"camera":"M1","computer":5}})") << "M1";
    // A number is not turned into text, so 12 counts as no serial.
    QTest::newRow("mousemove camera is a number") << QByteArray(R"({"mousemove":{"camera":12}})") << "";
    QTest::newRow("mousemove without camera") << QByteArray(R"({"mousemove":{}})") << "";
    QTest::newRow("neither") << QByteArray(R"({"camera":"X"})") << "";
}

void GroupLinkTest::findsTheSerial()
{
    QFETCH(QByteArray, json);
    // FindSerial is static and works on a parsed object, so these rows need no thread or socket.
    // An empty result means that no serial was found.
    QTEST(GroupLink::FindSerial(QJsonDocument::fromJson(json).object()), "serial");
}

void GroupLinkTest::readsDatagrams_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QString>("serial");

    QTest::newRow("status document") << QByteArray(R"({"cameras":{"B12":{},"A07":{}},"races":[]})") << "A07";
    QTest::newRow("mouse move") << QByteArray(R"({"mousemove":{"camera":"M1","computer":5}})") << "M1";
    QTest::newRow("number as camera") << QByteArray(R"({"mousemove":{"camera":12}})") << "";
    QTest::newRow("array") << QByteArray(R"([{"cameras":{"A":1}}])") << "";
    QTest::newRow("not JSON") << QByteArray("Serial\tA1\nwindtype\t2\n") << "";
    QTest::newRow("brace text") << QByteArray(R"({"Serial":"A1";"windtype":"2";})") << "";
    QTest::newRow("cut document") << QByteArray(R"({"cameras":{"A07":)") << "";
    QTest::newRow("empty") << QByteArray() << "";
    // This is the serial the modules put in their own status datagrams, so a document carrying it
    // is dropped like one without a serial.
    QTest::newRow("own name") << QByteArray(R"({"cameras":{"Timing master":1}})") << "";
    // Qt's parser keeps the values of a key an object names twice for the life of the
    // process: anyone on the group could fill the memory with such documents.
    QTest::newRow("repeated key") << QByteArray(R"({"cameras":{"A07":{}},"races":[1],"races":[2]})") << "";
    // Neither of the two values is preferred: a camera named twice costs the whole document its
    // frame.
    QTest::newRow("repeated camera")
        << QByteArray(R"({"cameras":{"A07":{"fps":1},"A07":{"fps":2}}})") << "";
    QTest::newRow("repeated in an array's object")
        << QByteArray(R"({"cameras":{"A07":{}},"races":[{"status":4},{"status":1,"status":2}]})") << "";
    QTest::newRow("repeated through an escape")
        << QByteArray(R"({"cameras":{"A07":{}},"x\u0061":"long text","xa":[1,2,3]})") << "";
    // "fps" stands four times but once in each object, so nothing is repeated and the document is
    // accepted.
    QTest::newRow("same key in other objects")
        << QByteArray(R"({"cameras":{"A07":{"fps":1}},"races":[{"fps":2},{"fps":3}],"x":{"fps":4}})") << "A07";
    // Unescaped, the keys are a"b, a\b and ab, all different. The text "ab": inside the value of
    // "note" must not be taken for a key.
    QTest::newRow("keys only alike")
        << QByteArray(R"({"cameras":{"A07":{}},"a\"b":1,"a\\b":2,"ab":3,"note":"\"ab\":"})") << "A07";
    // Qt's parser follows arrays and objects 1024 deep and refuses anything deeper there.
    QTest::newRow("nested as deep as the parser goes")
        << R"({"cameras":{"A07":{}},"deep":)" + QByteArray(1023, '[') + QByteArray(1023, ']') + "}"
        << "A07";
    // The outer object is level 1, so 1,023 arrays inside it end at level 1,024 and pass, while
    // 1,024 arrays reach level 1,025 and are refused.
    QTest::newRow("nested deeper than the parser goes")
        << R"({"cameras":{"A07":{}},"deep":)" + QByteArray(1024, '[') + QByteArray(1024, ']') + "}"
        << "";
    // The brackets make 64,000 bytes, which still fits one UDP datagram.
    QTest::newRow("32,000 nested arrays") << QByteArray(32000, '[') + QByteArray(32000, ']') << "";
    QTest::newRow("10,000 nested objects")
        << "{" + QByteArray(R"("a":{)").repeated(9999) + QByteArray(10000, '}') << "";
    // The escaped keys begin below 1,024 arrays, at a depth the parser refuses. The time limit in
    // readsDatagrams shows whether work is still spent on them there.
    QTest::newRow("objects past the parser's depth")
        << QByteArray(1024, '[') + QByteArray(R"({"\n":)").repeated(8000) + "{}" + QByteArray(8000, '}') +
               QByteArray(1024, ']')
        << "";
}

void GroupLinkTest::readsDatagrams()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QString, serial);
    Running<GroupLink> link;
    // Type 0 listens without sending. Frames are forwarded after Initialize alone, so Start is not
    // needed here.
    link.Initialize(0);
    Sender sender;
    qint64 before = 0;
    // The reading runs on the module's thread and blocks until done, so the time is taken before
    // the datagram is sent.
    link.RunOnModule([&before] { before = ThreadTime(); });
    // The size returned shows that the datagram left whole; for the empty row it is 0.
    QCOMPARE(sender.Send(datagram, Group, GroupPort()), qint64(datagram.size()));
    sender.Send(Marker, Group, GroupPort());
    QVERIFY(WaitFor([&] { return link.Names().contains("marker"); }));
    qint64 after = 0;
    link.RunOnModule([&after] { after = ThreadTime(); });
    QVERIFY2(after - before < ReadingLimitMicroseconds, qPrintable(QString("%1 us").arg(after - before)));
    // The marker always gives one frame, so a second one can come only from the datagram under
    // test.
    QCOMPARE(link.frames.size(), serial.isEmpty() ? 1 : 2);
    if (serial.isEmpty())
        return;
    // Frames keep the order of the datagrams, so the tested one stands before the marker.
    const ControlFrame frame = link.frames.first();
    QCOMPARE(frame.Type, ControlFrameType::MulticastMessage);
    QCOMPARE(frame.Marker, 1);
    QCOMPARE(frame.Name, serial);
    QCOMPARE(frame.Data.GetString("SenderIP"), QString("127.0.0.1"));
    // The document itself travels in the data's JSON mirror.
    QJsonObject expected = QJsonDocument::fromJson(datagram).object();
    // The sender's address is added to the document's own keys, so the expected object needs it
    // before the two are compared.
    expected.insert("SenderIP", "127.0.0.1");
    QCOMPARE(frame.Data.GetJsonObject(), expected);
}

void GroupLinkTest::ignoresOtherDestinations_data()
{
    QTest::addColumn<QString>("destination");
    QTest::newRow("another group") << "239.255.23.3";
    // The datagram reaches the right port but is not addressed to the group, so the destination
    // has to be checked as well as the port.
    QTest::newRow("unicast") << "127.0.0.1";
}

void GroupLinkTest::ignoresOtherDestinations()
{
    QFETCH(QString, destination);
    Running<GroupLink> link;
    link.Initialize(0);
    // Linux hands a socket bound to the port the traffic of every group joined on the
    // host: someone else is in the other group.
    std::unique_ptr<Listener> other;
    // The listener joins the other group so that the host accepts its traffic; the unicast row
    // needs no such member.
    if (destination != "127.0.0.1")
        other = std::make_unique<Listener>(GroupPort(), "239.255.23.3");
    Sender sender;
    sender.Send(R"({"cameras":{"A07":{}}})", destination, GroupPort());
    sender.Send(Marker, Group, GroupPort());
    QVERIFY(WaitFor([&] { return link.Names().contains("marker"); }));
    QCOMPARE(link.Names(), QStringList{"marker"});
    // The one sender is the marker, so the dropped datagram's A07 was not registered either.
    QVERIFY(link.module->GetSenders().size() == 1);
}

void GroupLinkTest::receiveBufferGrowsAndIsReused()
{
    Running<GroupLink> link;
    link.Initialize(0);
    Sender sender;
    QByteArray large = R"({"cameras":{"BIG":{}},"padding":")";
    large += QByteArray(60000, 'x');
    large += "\"}";
    sender.Send(large, Group, GroupPort());
    QVERIFY(WaitFor([&] { return link.frames.size() == 1; }));
    QCOMPARE(link.frames.at(0).Name, QString("BIG"));
    QCOMPARE(link.frames.at(0).Data.GetJsonObject().value("padding").toString().size(), 60000);
    const int capacity = link.module->GetReceiveBufferCapacity();
    // The buffer grows to exactly the size of the largest datagram so far, here a little over
    // 60,000 bytes.
    QCOMPARE(capacity, large.size());

    // A smaller one after it: read whole, with nothing of the larger one left in it.
    sender.Send(R"({"cameras":{"SMALL":{}}})", Group, GroupPort());
    QVERIFY(WaitFor([&] { return link.frames.size() == 2; }));
    QCOMPARE(link.frames.at(1).Name, QString("SMALL"));
    QVERIFY(!link.frames.at(1).Data.GetJsonObject().contains("padding"));
    // The capacity is unchanged after the small datagram, so the buffer neither shrinks nor is
    // sized anew.
    QCOMPARE(link.module->GetReceiveBufferCapacity(), capacity);
}

void GroupLinkTest::twoInstancesBothReceive()
{
    Running<GroupLink> first;
    Running<GroupLink> second;
    first.Initialize(0);
    second.Initialize(0);
    // An address other than the default shows that SenderIP comes from the datagram itself.
    Sender sender("127.0.0.2");
    sender.Send(R"({"cameras":{"A07":{}}})", Group, GroupPort());
    // Both modules share the port and the group, and one datagram has to reach each of them.
    QVERIFY(WaitFor([&] { return first.frames.size() == 1 && second.frames.size() == 1; }));
    QCOMPARE(first.frames.at(0).Data.GetString("SenderIP"), QString("127.0.0.2"));
    QCOMPARE(second.frames.at(0).Name, QString("A07"));
}

void GroupLinkTest::orbekDocumentEndToEnd()
{
    Running<GroupLink> link;
    link.Initialize(0);
    link.Start();
    Sender sender;
    sender.Send(R"({"cameras":{"OB-3":{"fps":1000}},"computertime":1700000000123456,)"
                R"("races":[{"toscoreboard":true,"status":4,"arrivalspending":false,"racetime":9876543,)"
                R"("lastarrivaltime":1700000000000000}],"ActionType":1,"ActionTime":1700000000000})",
                Group, GroupPort());
    sender.Send(R"({"mousemove":{"camera":"OB-3","computer":1700000000222333,"remotetrakkeloffset":4}})",
                Group, GroupPort());
    QVERIFY(WaitFor([&] { return link.frames.size() == 2; }));

    // The section gets the link as its one module; the null arguments leave its other places
    // empty.
    Test::SectionController controller;
    Hv::Controller::Section::ControllingSection section(&controller, nullptr, link.module, nullptr, nullptr,
                                                        nullptr);
    Test::ControllingSectionProbe probe(&section);
    // The spy must exist before ProcessStatusUpdate runs, or the signal sent during that call
    // would be missed.
    QSignalSpy times(&section, &Hv::Controller::Section::ControllingSection::MasterTimeChanged);
    const ControlFrame status = link.frames.at(0);
    QVERIFY(probe.IsStatusCommand(status));
    QVERIFY(!probe.IsMouseMoveCommand(status));
    QCOMPARE(probe.ProcessStatusUpdate(status), ControlStatus::Arrival);
    // The race time of 9,876,543 microseconds is reported in whole milliseconds, with the rest cut
    // off: 9,876.
    QCOMPARE(times.at(0).at(0).toULongLong(), 9876ULL);
    QCOMPARE(status.Data.GetString("CurrentTime"), QString("1700000000123"));
    // The status document has no "mousemove", so this reading gives 0, while its ActionTime of
    // 1,700,000,000,000 ms gives 1,700,000,000,000,000 microseconds below.
    QCOMPARE(probe.ProcessPlaybackCommandOrbek(status), quint64(0));
    QCOMPARE(probe.ProcessPlaybackCommandJSON(status), quint64(1700000000000000ULL));

    const ControlFrame move = link.frames.at(1);
    QCOMPARE(move.Name, QString("OB-3"));
    QVERIFY(probe.IsMouseMoveCommand(move));
    // The "computer" time is already in microseconds and passes through unchanged.
    QCOMPARE(probe.ProcessPlaybackCommandOrbek(move), quint64(1700000000222333ULL));
    QCOMPARE(probe.LastRemoteOffset(), 4);
}

// The test class with Q_OBJECT is defined in a source file, so its moc output has to be included
// after it.
QTEST_GUILESS_MAIN(GroupLinkTest)
#include "tst_GroupLink.moc"
