/*
 * Checks how SubnetLink turns datagrams into control frames, sending them over loopback addresses.
 * A socket test starts a fresh link, sends text to its port, waits for the expected frames and
 * then compares names, values and sender addresses. The table rows cover the signed 8-bit check
 * sum, the two text forms (TAB lines and brace text) and the datagrams that must be dropped. The
 * last test passes a received frame on to a ControllingSection and checks the status and times it
 * derives.
 */
#include "NetworkTestSupport.h"
#include "support/ControllingSectionProbe.h"
#include "support/SectionController.h"

#include "SubnetLink.h"
#include "tool/Initializer.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace NetTest;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Enum::ControlStatus;
using Hv::Module::Control::Network::SubnetLink;

namespace
{
// Serves both as the target address and as the SenderIP expected from a Sender built without an
// address of its own.
const QString Self = QStringLiteral("127.0.0.1");

// Line text with a check sum line computed over everything before it.
QByteArray WithCrc(const QByteArray& lines)
{
    // The lines must end with a newline so that CRC starts a line of its own. The signed byte is
    // written in decimal: a total of 158 becomes 158 - 256 = -98 and goes out as "CRC", TAB,
    // "-98".
    const qint8 sum = SubnetLink::CalculateCRC(lines.constData(), lines.size());
    return lines + "CRC\t" + QByteArray::number(sum) + "\n";
}
} // namespace

// Qt Test runs initTestCase first and then the other slots in order; a slot with a _data partner
// runs once for each row of that table.
class SubnetLinkTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void checkSum_data();
    void checkSum();
    void readsDatagrams_data();
    void readsDatagrams();
    void emptySerialIsRegisteredUnderItsAddress();
    void hearsTheBroadcastTarget();
    void corviskMessageEndToEnd();
};

void SubnetLinkTest::initTestCase()
{
    // Comes first so that standard paths resolved later lead to test locations and not to the
    // user's own data.
    QStandardPaths::setTestModeEnabled(true);
    Hv::Tool::Initializer::RegisterTypes();
    UseLoopback();
}

void SubnetLinkTest::checkSum_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("sum");

    QTest::newRow("empty") << QByteArray() << 0;
    // The 21 bytes add up to 1694. Taking off 6 * 256 leaves 158, which is -98 as a signed byte.
    QTest::newRow("the example lines sum to 158: -98") << QByteArray("Serial\tA1\nwindtype\t2\n") << -98;
    QTest::newRow("127 stays positive") << QByteArray("\x7f") << 127;
    QTest::newRow("128 is -128") << QByteArray("\x80") << -128;
    // 255 + 2 = 257, and its low byte is 1.
    QTest::newRow("wraps at 256") << QByteArray("\xff\x02") << 1;
}

void SubnetLinkTest::checkSum()
{
    QFETCH(QByteArray, bytes);
    // The cast matches the int column: QTEST needs the same type on both sides.
    QTEST(int(SubnetLink::CalculateCRC(bytes.constData(), bytes.size())), "sum");
}

// Rows that are not forwarded carry empty texts as fillers, since readsDatagrams returns before it
// compares them.
void SubnetLinkTest::readsDatagrams_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("forwarded");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("windtype");

    const QByteArray example("Serial\tA1\nwindtype\t2\n");
    QTest::newRow("lines without CRC") << QByteArray("Serial\tA1\nwindtype\t2\nStatus\t2048") << true << "A1"
                                       << "2";
    QTest::newRow("lines with their signed sum")
        << WithCrc("Serial\tB7\nwindtype\t0.3\nRaceTime\t123\n") << true << "B7"
        << "0.3";
    QTest::newRow("example with -98") << example + "CRC\t-98\n"
                                      << true << "A1"
                                      << "2";
    // 158 and -98 share the same low byte, yet this row is refused: the number must be written in
    // its signed form.
    QTest::newRow("example with 158") << example + "CRC\t158\n"
                                      << false << ""
                                      << "";
    // -354 is -98 - 256, so it would pass if the number were cut to 8 bits before the comparison.
    QTest::newRow("example with -354") << example + "CRC\t-354\n"
                                       << false << ""
                                       << "";
    // The text counts as 0, which does not match the -98 of the lines.
    QTest::newRow("CRC not a number reads 0") << example + "CRC\tabc\n"
                                              << false << ""
                                              << "";
    QTest::newRow("40-digit CRC") << example + "CRC\t1234567890123456789012345678901234567890\n"
                                  << false << ""
                                  << "";
    // No bytes stand before a CRC on the first line, so the sum to match is 0, and the lines after
    // it are still read.
    QTest::newRow("CRC found only as written: sum 0")
        << QByteArray("CRC\t0\nSerial\tC1\nwindtype\t1\n") << true << "C1"
        << "1";
    QTest::newRow("windtype missing") << QByteArray("Serial\tA1\nStatus\t512\n") << false << ""
                                      << "";
    QTest::newRow("windtype empty") << QByteArray("Serial\tA1\nwindtype\t\n") << false << ""
                                    << "";
    QTest::newRow("line without TAB") << QByteArray("Serial\tA1\nwindtype\n") << false << ""
                                      << "";
    QTest::newRow("brace text") << QByteArray(R"({"Serial":"D4";"windtype":"2";})") << true << "D4"
                                << "2";
    // Brace text is not summed like lines: the two characters before this key add up to 157, yet 0
    // is what passes.
    QTest::newRow("brace text with CRC 0")
        << QByteArray(R"({"CRC":"0";"Serial":"D4";"windtype":"2";})") << true << "D4"
        << "2";
    QTest::newRow("brace text with another CRC")
        << QByteArray(R"({"CRC":"-98";"Serial":"D4";"windtype":"2";})") << false << ""
        << "";
    QTest::newRow("broken brace text") << QByteArray(R"({"Serial":"D4";"windtype")") << false << ""
                                       << "";
    // The length is given because a QByteArray built from a plain literal would end at the zero
    // byte. The CRC of 55 behind that byte would not match, so acceptance shows it was not read.
    QTest::newRow("bytes after a zero byte are ignored")
        << QByteArray("Serial\tE5\nwindtype\t2\n\0CRC\t55\n", 29) << true << "E5"
        << "2";
    QTest::newRow("leading zero byte") << QByteArray("\0Serial\tE5\nwindtype\t2\n", 22) << false << ""
                                       << "";
    QTest::newRow("CRLF lines keep their carriage returns")
        << QByteArray("Serial\tF6\r\nwindtype\t2\r\n") << true << "F6\r"
        << "2\r";
    QTest::newRow("CRLF check sum is no number")
        << QByteArray("Serial\tF6\r\nwindtype\t2\r\nCRC\t0\r\n") << false << ""
        << "";
    QTest::newRow("own status datagram")
        << QByteArray(R"({"Serial":"Timing master";"Status":"1";})") << false << ""
        << "";
    // The row above also lacks a windtype. This one has it, so the name alone must cause the
    // refusal.
    QTest::newRow("own name with a windtype")
        << QByteArray("Serial\tTiming master\nwindtype\t2\n") << false << ""
        << "";
}

void SubnetLinkTest::readsDatagrams()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, forwarded);
    Running<SubnetLink> link;
    link.Initialize(0);
    Sender sender;
    // Every case ends with a marker datagram: once it is there, the case's datagram was read.
    QCOMPARE(sender.Send(datagram, Self, SubnetPort()), qint64(datagram.size()));
    const QByteArray marker("Serial\tmarker\nwindtype\t1\n");
    sender.Send(marker, Self, SubnetPort());
    QVERIFY(WaitFor([&] { return link.Names().contains("marker"); }));
    // The marker is a frame too, hence 2 for a forwarded case and 1 for a dropped one.
    QCOMPARE(link.frames.size(), forwarded ? 2 : 1);
    if (!forwarded)
        return;
    const ControlFrame frame = link.frames.first();
    QCOMPARE(frame.Type, ControlFrameType::BroadcastMessage);
    QCOMPARE(frame.Marker, 1);
    QTEST(frame.Name, "serial");
    QTEST(frame.Data.GetString("windtype"), "windtype");
    QCOMPARE(frame.Data.GetString("SenderIP"), Self);
}

void SubnetLinkTest::emptySerialIsRegisteredUnderItsAddress()
{
    Running<SubnetLink> link;
    link.Initialize(0);
    Sender from2("127.0.0.2");
    from2.Send("Serial\t\nwindtype\t2\n", Self, SubnetPort());
    // One datagram has an empty serial, the other none at all. Both must give a frame, but share a
    // single sender entry.
    from2.Send("windtype\t2\n", Self, SubnetPort());
    QVERIFY(WaitFor([&] { return link.frames.size() == 2; }));
    // The frame keeps the empty name; the address stands in for it only in the sender list.
    QCOMPARE(link.frames.at(0).Name, QString());
    QCOMPARE(link.frames.at(0).Data.GetString("SenderIP"), QString("127.0.0.2"));
    const auto senders = link.module->GetSenders();
    QCOMPARE(senders.size(), 1);
    QCOMPARE(senders.at(0).Serial, QString("127.0.0.2"));
    QCOMPARE(senders.at(0).Address, QString("127.0.0.2"));
    QCOMPARE(link.module->GetSources(), QStringList{"127.0.0.2"});
}

void SubnetLinkTest::hearsTheBroadcastTarget()
{
    Running<SubnetLink> link;
    link.Initialize(0);
    Sender sender("127.0.0.3");
    sender.Send("Serial\tG1\nwindtype\t2\n", "127.255.255.255", SubnetPort());
    QVERIFY(WaitFor([&] { return link.frames.size() == 1; }));
    // A dual-stack socket reports a mapped address: the frame carries the dotted form.
    QCOMPARE(link.frames.at(0).Data.GetString("SenderIP"), QString("127.0.0.3"));
}

void SubnetLinkTest::corviskMessageEndToEnd()
{
    Running<SubnetLink> link;
    link.Initialize(0);
    link.Start();
    Sender sender;
    sender.Send(WithCrc("Serial\tCK-17\nwindtype\t+0.4\nStatus\t2048\nArrivals\t0\nRaceTime\t12345678\n"
                        "RaceStartTime\t1700000000000\nPreviewRaceTime\t0:10.5\nRemoteTrakkelOffset\t-1\n"),
                Self, SubnetPort());
    QVERIFY(WaitFor([&] { return link.frames.size() == 1; }));

    Test::SectionController controller;
    Hv::Controller::Section::ControllingSection section(&controller, link.module, nullptr, nullptr, nullptr,
                                                        nullptr);
    Test::ControllingSectionProbe probe(&section);
    // The spy must exist before ProcessStatusUpdate, or the signal it emits would go uncounted.
    QSignalSpy times(&section, &Hv::Controller::Section::ControllingSection::MasterTimeChanged);
    const ControlFrame frame = link.frames.at(0);
    QVERIFY(probe.IsStatusCommand(frame));
    QVERIFY(probe.IsMouseMoveCommand(frame));
    QCOMPARE(probe.ProcessStatusUpdate(frame), ControlStatus::Running);
    QCOMPARE(times.count(), 1);
    // RaceTime 12345678 is divided by 1000 and cut to 12345.
    QCOMPARE(times.at(0).at(0).toULongLong(), 12345ULL);
    // The preview time 0:10.5 is 10500 ms. Added to the start time it gives 1700000010500 ms, and
    // times 1000 that is microseconds.
    QCOMPARE(probe.ProcessPlaybackCommandCorvisk(frame), (1700000000000ULL + 10500) * 1000);
    QCOMPARE(probe.LastRemoteOffset(), -1);
}

QTEST_GUILESS_MAIN(SubnetLinkTest)
#include "tst_SubnetLink.moc"
