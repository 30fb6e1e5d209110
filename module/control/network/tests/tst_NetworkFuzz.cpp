/*
 * Floods each link with malformed datagrams, frames of many other devices and frames using the
 * master's serial from a different address, then checks that nothing but the master's own frames
 * was forwarded. Malformed draws the data from a seeded generator, and Fuzz mixes it with valid
 * frames and sends it from three loopback addresses. Frames of the real master are sent in between
 * as checkpoints: the test goes on once the last one has been forwarded. The master has to be
 * heard first, because the module follows its serial from the address where it first appears.
 */
#include "NetworkTestSupport.h"

#include "GroupLink.h"
#include "SubnetLink.h"
#include "tool/Initializer.h"

#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace NetTest;
using Hv::Module::Control::Network::GroupLink;
using Hv::Module::Control::Network::NetworkControlModule;
using Hv::Module::Control::Network::SubnetLink;

namespace
{
const QString Master = QStringLiteral("127.0.0.1");
const QString Stranger = QStringLiteral("127.0.0.2");
const QString Crowd = QStringLiteral("127.0.0.3");
// The largest payload of a UDP datagram over IPv4: 65,535 bytes less 20 for the IP header and 8
// for the UDP header.
constexpr int MaximumDatagram = 65507;

// Datagrams that are not valid, of the kinds that reach a timing network.
class Malformed
{
public:
    // The same seed gives the same series of datagrams, so a failure can be repeated.
    Malformed(quint32 seed, bool json) : _random(seed), _json(json) {}

    QByteArray Next()
    {
        switch (_random.bounded(12))
        {
        case 0:
            return Random(_random.bounded(600));
        case 1:
            return Cut(Valid("X"));
        case 2:
            // About one draw in twenty of this case has the full datagram size; the others have 1
            // to 40 bytes.
            return _random.bounded(20) == 0 ? Random(MaximumDatagram) : Random(1 + _random.bounded(40));
        case 3:
            // A zero byte stands before a frame that is otherwise valid and carries the master's
            // serial.
            return QByteArray(1, '\0') + Valid("M");
        case 4:
            return _json ? QByteArray("[{\"cameras\":{\"M\":1}}]") : QByteArray("Serial\tM\nwindtype\n");
        case 5:
            return QByteArray(10000, '[') + QByteArray(10000, ']');
        case 6:
            return _json ? QByteArray(R"({"cameras":{"M":)") : QByteArray(R"({"Serial":"M";"windtype":)");
        case 7:
            return _json ? QByteArray(R"({"mousemove":{"camera":7}})")
                         : QByteArray("Serial M windtype 2 CRC 0");
        case 8:
            return _json ? QByteArray("\"M\"") : QByteArray("Serial\tM\r\nwindtype\t2\r\nCRC\t5\r\n");
        case 9:
            // A CRC of forty nines is far beyond a 64-bit integer, so reading the number must cope
            // with overflow.
            return _json ? QByteArray("12345") : Valid("M") + "CRC\t" + QByteArray(40, '9') + "\n";
        case 10:
            return Cut(Valid("M"));
        default:
            return _json ? QByteArray(R"({"cameras":{}, "mousemove":{"camera":"M"}})")
                         : QByteArray("windtype\t\nSerial\tM\n");
        }
    }

    // The serial is put in without escaping, so it must hold no quotes, tabs or line ends.
    QByteArray Valid(const QString& serial) const
    {
        if (_json)
            return R"({"cameras":{")" + serial.toUtf8() + R"(":{}},"races":[]})";
        return "Serial\t" + serial.toUtf8() + "\nwindtype\t2\n";
    }

    // Fuzz draws its own choices from the same generator, so the seed settles the whole run and
    // not just the bytes.
    quint32 Bounded(quint32 range) { return _random.bounded(range); }

private:
    QByteArray Random(int size)
    {
        QByteArray bytes(size, '\0');
        // A size of 0 skips the loop and gives an empty datagram.
        for (char& byte : bytes)
            byte = char(_random.bounded(256));
        return bytes;
    }

    // A valid datagram cut short somewhere before its end.
    QByteArray Cut(const QByteArray& datagram) { return datagram.left(_random.bounded(datagram.size())); }

    QRandomGenerator _random;
    bool _json;
};

template <typename Module> void Fuzz(bool json, const QString& destination, quint32 seed)
{
    Running<Module> link;
    // The master is set before listening begins, so other serials are never forwarded, not even at
    // the start.
    link.module->SetMaster("M");
    link.Initialize(0);
    link.Start();

    Sender master(Master);
    Sender stranger(Stranger);
    Sender crowd(Crowd);
    Malformed malformed(seed, json);
    const quint16 port = Test::ControlPort(Module::Port);
    int synced = 0;
    qint64 unsynced = 0;

    // The master's frames mark how far the module has read: everything sent before one
    // has been read once it is forwarded. Waiting for it also keeps the socket's buffer
    // from overflowing.
    const auto sync = [&]
    {
        const QByteArray frame = malformed.Valid("M");
        master.Send(frame, destination, port);
        ++synced;
        unsynced = 0;
        // The count covers every checkpoint since the start. A frame forwarded by mistake puts it
        // out of step, which the comparison at the end would show.
        return WaitFor([&] { return link.frames.size() == synced; });
    };

    // This first frame ties the serial M to the master's address. Without it, a frame with that
    // serial from the stranger could be followed instead.
    QVERIFY(sync());
    for (int i = 0; i < 2500; ++i)
    {
        QByteArray datagram;
        Sender* from = &stranger;
        // Of ten draws, one on average is a valid frame from the crowd, one is the master's serial
        // from the stranger, and eight are malformed.
        switch (malformed.Bounded(10))
        {
        case 0:
            // Valid frames of other devices, more of them than the registry holds; some
            // with huge serials.
            from = &crowd;
            datagram = malformed.Valid(malformed.Bounded(8) == 0
                                           ? QString(60000, QChar('A' + int(malformed.Bounded(26))))
                                           : QString("D%1").arg(malformed.Bounded(200)));
            break;
        case 1:
            // The master's serial from an address it was not first heard from.
            datagram = malformed.Valid("M");
            break;
        default:
            datagram = malformed.Next();
        }
        // The sum is checked before sending. With 60,000 bytes waiting, a datagram of 65,507 would
        // make 125,507, so the module has to catch up first.
        if (unsynced + datagram.size() > 100000)
            QVERIFY2(sync(), qPrintable(QString("stalled before datagram %1").arg(i)));
        from->Send(datagram, destination, port);
        unsynced += datagram.size();
        // A checkpoint after every eighth datagram also limits how many small ones wait, which the
        // byte count alone would not.
        if (i % 8 == 7)
            QVERIFY2(sync(), qPrintable(QString("stalled after datagram %1").arg(i)));
    }
    QVERIFY(sync());

    // Only the master's own frames went on, and it is still heard.
    QCOMPARE(link.frames.size(), synced);
    for (const auto& frame : link.frames)
    {
        // The serial alone is not enough, since the stranger sends it too; the address shows that
        // the frame is the master's.
        QCOMPARE(frame.Name, QString("M"));
        QCOMPARE(frame.Data.GetString("SenderIP"), Master);
    }
    // More devices were heard than the registry holds.
    QCOMPARE(link.module->GetSenders().size(), NetworkControlModule::MaximumSenders);
    // The list of sources has to stay in step with the registry, even after many senders were
    // turned away.
    QCOMPARE(link.module->GetSources().size(), link.module->GetSenders().size());
    QVERIFY(link.errors.isEmpty());
}
} // namespace

class NetworkFuzzTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void malformedDatagrams_data();
    void malformedDatagrams();
};

void NetworkFuzzTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    Hv::Tool::Initializer::RegisterTypes();
    UseLoopback();
}

void NetworkFuzzTest::malformedDatagrams_data()
{
    QTest::addColumn<bool>("multicast");
    QTest::addColumn<quint32>("seed");
    // The seeds are fixed, so a row sends the same datagrams in each run.
    QTest::newRow("broadcast") << false << quint32(1201);
    QTest::newRow("multicast") << true << quint32(45454);
}

void NetworkFuzzTest::malformedDatagrams()
{
    QFETCH(bool, multicast);
    QFETCH(quint32, seed);
    // GroupLink takes only datagrams addressed to its group, while SubnetLink also reads those
    // sent straight to the loopback address.
    if (multicast)
        Fuzz<GroupLink>(true, QStringLiteral("239.255.23.2"), seed);
    else
        Fuzz<SubnetLink>(false, QStringLiteral("127.0.0.1"), seed);
}

QTEST_GUILESS_MAIN(NetworkFuzzTest)
#include "tst_NetworkFuzz.moc"
