// The simulated camera as a GigE Vision client sees it: raw GVCP over UDP and
// the Aravis library itself, never the camera layer.

#include "AravisTest.h"
#include "GigeTypes.h"
#include "SimulatedScene.h"
#include "SimulatedSegment.h"

#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QUdpSocket>
#include <QtEndian>
#include <QtTest>

// GLib's headers name a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <arv.h>
#pragma pop_macro("signals")

#include <atomic>
#include <memory>
#include <optional>

using namespace Hv::Gige;
using namespace Hv::Gige::Sim;

// Lets the enumeration travel through QVariant, which addColumn and QFETCH use in forceIp. The
// macro has to stand at global scope and before the first use of the type.
Q_DECLARE_METATYPE(SimulatedCamera::ForceIpEffect)

namespace
{

// Wire values are written out as literals here and in the tests below instead of being taken from
// SimulatorProtocol.h, so a changed constant there makes a test fail rather than changing both
// sides alike.
constexpr quint16 GvcpPort = 3956;
constexpr quint32 Rgb8 = 0x02180014;
constexpr quint32 Bayer8 = 0x01080009;

using namespace AravisTest;

// One GVCP command as it goes on the wire.
QByteArray Command(quint16 command, quint16 id, const QByteArray& body = {}, quint8 flags = 0x01)
{
    // The length field counts the body without these eight bytes. Reading register 0x100 with id
    // 77 gives 42 01 00 80 00 04 00 4d, followed by 00 00 01 00. The default flag asks for an
    // acknowledge.
    uchar header[8] = {0x42, flags};
    qToBigEndian<quint16>(command, header + 2);
    qToBigEndian<quint16>(quint16(body.size()), header + 4);
    qToBigEndian<quint16>(id, header + 6);
    return QByteArray(reinterpret_cast<const char*>(header), sizeof(header)) + body;
}

// Packs 32-bit numbers in big-endian order, the form in which register addresses, register values
// and packet ranges travel.
QByteArray Words(std::initializer_list<quint32> words)
{
    QByteArray bytes;
    for (quint32 word : words)
    {
        char big[4];
        qToBigEndian<quint32>(word, big);
        bytes.append(big, 4);
    }
    return bytes;
}

// Builds the 56-byte FORCEIP body, with the bytes between the fields left zero. The MAC is split
// into its upper 16 and lower 32 bits: 02:00:00:00:00:01 becomes 0x0200 at offset 2 and 0x00000001
// at offset 4. The text is copied first because remove() edits in place.
QByteArray ForceIpBody(const QString& mac, quint32 address, quint32 mask, quint32 gateway)
{
    uchar body[56] = {};
    const quint64 value = QString(mac).remove(QLatin1Char(':')).toULongLong(nullptr, 16);
    qToBigEndian<quint16>(quint16(value >> 32), body + 2);
    qToBigEndian<quint32>(quint32(value), body + 4);
    qToBigEndian<quint32>(address, body + 20);
    qToBigEndian<quint32>(mask, body + 36);
    qToBigEndian<quint32>(gateway, body + 52);
    return QByteArray(reinterpret_cast<const char*>(body), sizeof(body));
}

// One answer with its header fields already in host order. Body starts after the 8-byte header, so
// in a discovery answer a body offset equals the bootstrap register address: 0x24 is the current
// IP. From is the sender's address.
struct Reply
{
    quint16 Status = 0;
    quint16 Answer = 0;
    quint16 Length = 0;
    quint16 Id = 0;
    QByteArray Body;
    quint32 From = 0;

    // The offset counts bytes, not words, and four bytes must follow it in the body; callers check
    // the answer first.
    quint32 Word(int offset) const { return qFromBigEndian<quint32>(Body.constData() + offset); }
    // Going through a plain char pointer cuts the text at the first zero byte, so the padding of a
    // fixed-size field drops out. A field filled to its last byte works too, since mid() returns a
    // terminated copy.
    QString Text(int offset, int size) const { return QString::fromUtf8(Body.mid(offset, size).constData()); }
};

// A host-side GVCP socket on the segment's host address.
class RawHost
{
public:
    // Port 0 gives each RawHost a port of its own. Several of them on the one host address
    // therefore count as different hosts to the camera, which the control tests depend on. The
    // bind is kept outside Q_ASSERT because release builds drop the macro's argument.
    explicit RawHost(quint32 host)
    {
        const bool bound = _socket.bind(QHostAddress(host), 0);
        Q_ASSERT(bound);
        Q_UNUSED(bound);
    }

    // Returns without waiting for an answer, so a test can queue several commands and then look at
    // which answers come and in what order.
    void Send(const QByteArray& datagram, quint32 to)
    {
        _socket.writeDatagram(datagram, QHostAddress(to), GvcpPort);
    }

    // Takes one datagram off the queue. The pending check comes first because an answer may have
    // arrived together with an earlier one, and waiting for a new arrival would then run into the
    // timeout. Nothing in time, or less than a full header, gives nullopt.
    std::optional<Reply> Receive(int milliseconds = 5000)
    {
        if (!_socket.hasPendingDatagrams() && !_socket.waitForReadyRead(milliseconds))
            return std::nullopt;
        QHostAddress from;
        // Sized to the waiting datagram, since reading into a smaller buffer would drop the rest
        // of it.
        QByteArray datagram(int(_socket.pendingDatagramSize()), '\0');
        _socket.readDatagram(datagram.data(), datagram.size(), &from);
        if (datagram.size() < 8)
            return std::nullopt;
        Reply reply;
        reply.Status = qFromBigEndian<quint16>(datagram.constData());
        reply.Answer = qFromBigEndian<quint16>(datagram.constData() + 2);
        reply.Length = qFromBigEndian<quint16>(datagram.constData() + 4);
        reply.Id = qFromBigEndian<quint16>(datagram.constData() + 6);
        reply.Body = datagram.mid(8);
        reply.From = from.toIPv4Address();
        return reply;
    }

    // Looks without waiting, for tests that must show that no answer was sent.
    bool HasPending() { return _socket.hasPendingDatagrams(); }

    // A register write and its status.
    quint16 WriteRegister(quint32 camera, quint32 address, quint32 value, quint16 id)
    {
        Send(Command(0x0082, id, Words({address, value})), camera);
        const auto reply = Receive();
        // 0xffff is none of the protocol's status values, so a missing answer, or one to a
        // different command, cannot pass for a real status in a comparison.
        return reply && reply->Id == id ? reply->Status : 0xffff;
    }

private:
    QUdpSocket _socket;
};

// Atomic because the library may emit the signal from a thread of its own while the test reads the
// count. init() sets it back to zero.
std::atomic<int> controlLostCount{0};

// Has the signature of the device's "control-lost" signal; a mismatch would not be caught by the
// compiler, since G_CALLBACK casts the type away.
void OnControlLost(ArvDevice*, gpointer)
{
    ++controlLostCount;
}

} // namespace

// Each test function, and each of its data rows, runs between init() and cleanup() with a fresh
// segment, so registers, counters and addresses do not carry over. A test adds cameras, talks to
// them as a client through RawHost or Aravis, and compares the outcome with what SimulatedCamera
// itself reports. Device and stream handles are locals of the test: they go before cleanup()
// deletes the cameras, so the library can still return control to a camera that exists. A slot
// ending in _data supplies the rows for the slot of the same name.
class TestGigeSimulator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void sceneIsDeterministic_data();
    void sceneIsDeterministic();
    void discoveryAnswerCarriesTheBootstrapFields();
    void camerasOfOneSegmentAnswerFromTheirOwnAddresses();
    void featuresReadAndWriteThroughAravis_data();
    void featuresReadAndWriteThroughAravis();
    void everyFeatureReadsAlikeOnBothSides_data();
    void everyFeatureReadsAlikeOnBothSides();
    void readOnlyFeaturesReportTheCamera();
    void limitsAndOutOfRangeWrites_data();
    void limitsAndOutOfRangeWrites();
    void balanceRatioHasOneValuePerSelectorEntry();
    void secondHostIsRefusedControl();
    void refusedWriteAnswersAnErrorAndIsCounted();
    void registerWriteStatus_data();
    void registerWriteStatus();
    void latchGivesTheClockTicks();
    void forceIp_data();
    void forceIp();
    void forceIpForAnotherMacIsIgnored();
    void malformedDatagramsAreIgnored_data();
    void malformedDatagramsAreIgnored();
    void unknownCommandIsNotImplemented();
    void streamsFrames_data();
    void streamsFrames();
    void droppedPacket_data();
    void droppedPacket();
    void packetResendCommand_data();
    void packetResendCommand();
    void singleFrameStopsAfterOneFrame();
    void releaseControlIsSeenAsControlLost();
    void heartbeatTimeOutFreesControl();
    void automaticGainAndWhiteBalance();
    void silentCameraDoesNotAnswer();
    void removedCameraFreesItsAddress();
    void programRefusesBadOptions_data();
    void programRefusesBadOptions();
    void programRunsUntilTerminated();
    void programRunsAFamily_data();
    void programRunsAFamily();

private:
    CameraSetup Setup(const QString& serial) const;
    // Small pictures: a whole frame fits the receiving socket's buffer even
    // while the receiver waits for a core, so no test frame loses packets.
    CameraSetup StreamSetup(const QString& serial) const;
    quint32 Host() const { return _segment->GetInterface().Address; }
    quint32 Broadcast() const { return _segment->GetInterface().Broadcast; }

    // Owns the cameras behind the raw pointers in the tests; those pointers are dead once
    // cleanup() has run or RemoveCamera was called.
    std::unique_ptr<SimulatedSegment> _segment;
};

// Sends QStandardPaths to separate test locations, so nothing here reads or writes the settings
// and data of the user who runs the tests.
void TestGigeSimulator::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// Runs before every data row as well. A leftover count from an earlier row would let the
// control-lost test pass without a signal.
void TestGigeSimulator::init()
{
    _segment = std::make_unique<SimulatedSegment>();
    controlLostCount = 0;
}

// Called after a failed test too, so its cameras release their addresses before the next segment
// is made.
void TestGigeSimulator::cleanup()
{
    _segment.reset();
}

// Releases what Aravis keeps for the whole process. It belongs here and not in cleanup(), since
// later tests would still use the library.
void TestGigeSimulator::cleanupTestCase()
{
    arv_shutdown();
}

// Fields not set here keep the defaults of CameraSetup, and some tests check those. The values
// below are what other tests expect to read back; in RGB a picture is 640 * 480 * 3 = 921,600
// bytes.
CameraSetup TestGigeSimulator::Setup(const QString& serial) const
{
    CameraSetup setup;
    setup.Width = 640;
    setup.Height = 480;
    setup.Serial = serial;
    setup.Manufacturer = QStringLiteral("Test Optics");
    setup.Model = QStringLiteral("TO-640");
    setup.Version = QStringLiteral("2.5");
    return setup;
}

// At three bytes a pixel this makes 160 * 120 * 3 = 57,600 bytes a frame, a sixteenth of Setup()'s
// picture.
CameraSetup TestGigeSimulator::StreamSetup(const QString& serial) const
{
    CameraSetup setup = Setup(serial);
    setup.Width = 160;
    setup.Height = 120;
    return setup;
}

// The scene's positions are computed from the picture size, so a small, a usual and a large
// picture are tried, with different proportions.
void TestGigeSimulator::sceneIsDeterministic_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("640x480") << 640 << 480;
    QTest::newRow("64x48") << 64 << 48;
    QTest::newRow("1920x1200") << 1920 << 1200;
}

// Draws the same frame twice and in all three formats, then checks a few known pixels. The
// streaming test relies on this: it compares received frames with ones drawn locally.
void TestGigeSimulator::sceneIsDeterministic()
{
    QFETCH(int, width);
    QFETCH(int, height);
    const int footFrame = 5;
    const int stripX = SimulatedScene::StripColumn(width);
    const int stripY = SimulatedScene::StripRow(height);
    const int footX = SimulatedScene::FootColumn(width);
    const int footY = SimulatedScene::FootRow(height);
    const size_t pixels = size_t(width) * size_t(height);
    // With the foot due in frame 5, frames 0 and 4 must still show the board, 5 is the first with
    // the foot and 30 shows that it stays.
    for (quint64 frame : {quint64(0), quint64(4), quint64(5), quint64(30)})
    {
        std::vector<uchar> rgb(pixels * 3);
        // Filled with a different value than the zeros in rgb, so a pixel that DrawRgb leaves
        // unwritten makes the two buffers differ.
        std::vector<uchar> again(pixels * 3, 0xaa);
        std::vector<uchar> bayer(pixels);
        std::vector<uchar> mono(pixels);
        SimulatedScene::DrawRgb(rgb.data(), width, height, frame, footFrame);
        SimulatedScene::DrawRgb(again.data(), width, height, frame, footFrame);
        SimulatedScene::DrawBayer(bayer.data(), width, height, frame, footFrame);
        SimulatedScene::DrawMono(mono.data(), width, height, frame, footFrame);
        QVERIFY(rgb == again);

        // Rows follow each other without padding at three bytes a pixel. The row is widened to
        // size_t before multiplying, so the whole index is computed in that type.
        const uchar* strip = &rgb[(size_t(stripY) * width + stripX) * 3];
        const auto stripColour = SimulatedScene::StripColour();
        QCOMPARE(strip[0], stripColour.R);
        QCOMPARE(strip[1], stripColour.G);
        QCOMPARE(strip[2], stripColour.B);

        const uchar* foot = &rgb[(size_t(footY) * width + footX) * 3];
        // The frame number equal to footFrame already counts as landed.
        const auto expected = frame >= quint64(footFrame) ? SimulatedScene::FootColour() : SimulatedScene::BoardColour();
        QCOMPARE(foot[0], expected.R);
        QCOMPARE(foot[1], expected.G);
        QCOMPARE(foot[2], expected.B);

        // R G / G B sampling of the same picture, and its luma.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
            {
                const int px = stripX + x;
                const int py = stripY + y;
                // Even rows alternate red and green, odd rows green and blue: (0,0) gives channel
                // 0, (1,0) and (0,1) give 1, (1,1) gives 2. The two loops cover a 2 by 2 block, so
                // all three channels are checked whether the strip starts on an even or an odd
                // pixel.
                const int channel = (py % 2 == 0) ? (px % 2 == 0 ? 0 : 1) : (px % 2 == 0 ? 1 : 2);
                const size_t at = size_t(py) * width + px;
                QCOMPARE(bayer[at], rgb[at * 3 + channel]);
                // The weights add up to 256, so shifting by 8 brings the sum back to one byte:
                // white gives 255 * 256 >> 8 = 255. The fraction is cut off, not rounded, and
                // DrawMono has to do the same.
                QCOMPARE(int(mono[at]), (77 * rgb[at * 3] + 150 * rgb[at * 3 + 1] + 29 * rgb[at * 3 + 2]) >> 8);
            }
    }
}

// Compares the discovery answer field by field with the setup. The camera is told to report a
// foreign network first, so the address in the body and the address the answer comes from can be
// told apart.
void TestGigeSimulator::discoveryAnswerCarriesTheBootstrapFields()
{
    SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("DISC0001")));
    camera->SetReportedNetwork(Ipv4FromText(QStringLiteral("10.1.2.3")), Ipv4FromText(QStringLiteral("255.255.0.0")),
                               Ipv4FromText(QStringLiteral("10.1.0.1")));
    camera->SetFeature(QStringLiteral("DeviceUserID"), QStringLiteral("Left board"));

    RawHost host(Host());
    host.Send(Command(0x0002, 4711), Broadcast());
    const auto reply = host.Receive();
    QVERIFY(reply);
    // The sender is still the real loopback address, although the body names 10.1.2.3.
    QCOMPARE(reply->From, camera->GetAddress());
    QCOMPARE(reply->Status, quint16(0));
    QCOMPARE(reply->Answer, quint16(0x0003));
    QCOMPARE(reply->Id, quint16(4711));
    // 0xf8 is 248 bytes, the bootstrap registers from 0 to the end of the user-defined name. Both
    // the header's length field and the bytes received must agree with it.
    QCOMPARE(int(reply->Length), 0xf8);
    QCOMPARE(reply->Body.size(), 0xf8);

    // The 48-bit MAC is spread over two registers: the low half of the one at 0x08 holds the upper
    // 16 bits, the one at 0x0c the lower 32. The mask drops the unused upper half.
    const quint64 mac = (quint64(reply->Word(0x08) & 0xffff) << 32) | reply->Word(0x0c);
    QCOMPARE(mac, QString(camera->GetMacAddress()).remove(QLatin1Char(':')).toULongLong(nullptr, 16));
    QCOMPARE(Ipv4Text(reply->Word(0x24)), QStringLiteral("10.1.2.3"));
    QCOMPARE(Ipv4Text(reply->Word(0x34)), QStringLiteral("255.255.0.0"));
    QCOMPARE(Ipv4Text(reply->Word(0x44)), QStringLiteral("10.1.0.1"));
    QCOMPARE(reply->Text(0x48, 32), QStringLiteral("Test Optics"));
    QCOMPARE(reply->Text(0x68, 32), QStringLiteral("TO-640"));
    QCOMPARE(reply->Text(0x88, 32), QStringLiteral("2.5"));
    QVERIFY(reply->Text(0xa8, 48).startsWith(QStringLiteral("Simulated camera")));
    QCOMPARE(reply->Text(0xd8, 16), QStringLiteral("DISC0001"));
    QCOMPARE(reply->Text(0xe8, 16), QStringLiteral("Left board"));
}

// One broadcast must bring one answer per camera, each from that camera's own address; after that,
// discovery and control aimed at one camera must leave the other alone.
void TestGigeSimulator::camerasOfOneSegmentAnswerFromTheirOwnAddresses()
{
    SimulatedCamera* first = _segment->AddCamera(Setup(QStringLiteral("PAIR0001")));
    SimulatedCamera* second = _segment->AddCamera(Setup(QStringLiteral("PAIR0002")));
    QVERIFY(first->GetAddress() != second->GetAddress());
    QCOMPARE(_segment->GetCameras().size(), 2);

    RawHost host(Host());
    host.Send(Command(0x0002, 1), Broadcast());
    // Keyed by sender, so the check does not depend on which camera answers first. Two answers
    // from the same address would leave the other camera's entry empty and fail below.
    QMap<quint32, QString> answers;
    for (int i = 0; i < 2; ++i)
    {
        const auto reply = host.Receive();
        QVERIFY(reply);
        answers.insert(reply->From, reply->Text(0xd8, 16));
        // Without SetReportedNetwork the address in the body is the one the camera really answers
        // from.
        QCOMPARE(reply->Word(0x24), reply->From);
    }
    QCOMPARE(answers.value(first->GetAddress()), QStringLiteral("PAIR0001"));
    QCOMPARE(answers.value(second->GetAddress()), QStringLiteral("PAIR0002"));

    // Discovery sent to one camera's own address.
    host.Send(Command(0x0002, 2), second->GetAddress());
    const auto reply = host.Receive();
    QVERIFY(reply);
    QCOMPARE(reply->Id, quint16(2));
    QCOMPARE(reply->From, second->GetAddress());
    QCOMPARE(reply->Text(0xd8, 16), QStringLiteral("PAIR0002"));

    // Each camera is controlled through its own address.
    DevicePtr device = OpenDevice(Host(), second->GetAddress());
    QVERIFY(device);
    // Opening the device already takes control; no separate call is needed.
    QVERIFY(second->IsControlled());
    QVERIFY(!first->IsControlled());
    QCOMPARE(QString::fromUtf8(arv_device_get_string_feature_value(device.get(), "DeviceSerialNumber", nullptr)),
             QStringLiteral("PAIR0002"));
}

// Each row names a feature, the kind of access to use, the value to write and the text the camera
// must then report for it. The numbers have to print in the same short form on both sides, which
// is why 20000 stands there and not 20000.0.
void TestGigeSimulator::featuresReadAndWriteThroughAravis_data()
{
    QTest::addColumn<QString>("feature");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("onCamera");
    QTest::newRow("Width") << "Width" << "integer" << "320" << "320";
    QTest::newRow("Height") << "Height" << "integer" << "240" << "240";
    QTest::newRow("OffsetX") << "OffsetX" << "integer" << "64" << "64";
    QTest::newRow("OffsetY") << "OffsetY" << "integer" << "32" << "32";
    QTest::newRow("GevSCPD") << "GevSCPD" << "integer" << "1000" << "1000";
    QTest::newRow("GevSCPSPacketSize") << "GevSCPSPacketSize" << "integer" << "8192" << "8192";
    QTest::newRow("GevHeartbeatTimeout") << "GevHeartbeatTimeout" << "integer" << "5000" << "5000";
    QTest::newRow("TLParamsLocked") << "TLParamsLocked" << "integer" << "1" << "1";
    QTest::newRow("ExposureTime") << "ExposureTime" << "float" << "20000" << "20000";
    QTest::newRow("AcquisitionFrameRate") << "AcquisitionFrameRate" << "float" << "30" << "30";
    QTest::newRow("AcquisitionFrameRate 24") << "AcquisitionFrameRate" << "float" << "24" << "24";
    QTest::newRow("Gain") << "Gain" << "float" << "6.5" << "6.5";
    QTest::newRow("BlackLevel") << "BlackLevel" << "float" << "12.5" << "12.5";
    QTest::newRow("Gamma") << "Gamma" << "float" << "0.55" << "0.55";
    QTest::newRow("PixelFormat") << "PixelFormat" << "enumeration" << "BayerRG8" << "BayerRG8";
    QTest::newRow("AcquisitionMode") << "AcquisitionMode" << "enumeration" << "SingleFrame" << "SingleFrame";
    QTest::newRow("ExposureAuto") << "ExposureAuto" << "enumeration" << "Continuous" << "Continuous";
    QTest::newRow("ExposureMode") << "ExposureMode" << "enumeration" << "Timed" << "Timed";
    QTest::newRow("GainAuto") << "GainAuto" << "enumeration" << "Off" << "Off";
    QTest::newRow("BalanceWhiteAuto") << "BalanceWhiteAuto" << "enumeration" << "Continuous" << "Continuous";
    QTest::newRow("GammaEnable") << "GammaEnable" << "boolean" << "1" << "1";
    QTest::newRow("AcquisitionFrameRateEnable") << "AcquisitionFrameRateEnable" << "boolean" << "0" << "0";
    QTest::newRow("DeviceUserID") << "DeviceUserID" << "string" << "Lane 3" << "Lane 3";
}

// Writes a feature through the library, reads it back the same way and then asks the camera
// directly. Agreement of all three shows that the description, the register and the camera's own
// view mean the same thing.
void TestGigeSimulator::featuresReadAndWriteThroughAravis()
{
    QFETCH(QString, feature);
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QString, onCamera);
    SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("FEAT0001")));
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    const QByteArray name = feature.toLatin1();
    const int writesBefore = camera->GetWriteCount(feature);

    GErrorHolder error;
    QString readBack;
    if (kind == QLatin1String("integer"))
    {
        arv_device_set_integer_feature_value(device.get(), name, value.toLongLong(), &error);
        readBack = QString::number(arv_device_get_integer_feature_value(device.get(), name, &error));
    }
    else if (kind == QLatin1String("float"))
    {
        arv_device_set_float_feature_value(device.get(), name, value.toDouble(), &error);
        // Prints up to six significant digits, so 0.55 comes back as "0.55". A row with a value
        // such as 1000000 would turn into "1e+06" and no longer match its text.
        readBack = QString::number(arv_device_get_float_feature_value(device.get(), name, &error));
    }
    else if (kind == QLatin1String("boolean"))
    {
        arv_device_set_boolean_feature_value(device.get(), name, value == QLatin1String("1"), &error);
        readBack = arv_device_get_boolean_feature_value(device.get(), name, &error) ? QStringLiteral("1")
                                                                                    : QStringLiteral("0");
    }
    else
    {
        // Enumerations and plain strings share this branch, as the library sets an enumeration by
        // the name of its entry.
        arv_device_set_string_feature_value(device.get(), name, value.toUtf8().constData(), &error);
        readBack = QString::fromUtf8(arv_device_get_string_feature_value(device.get(), name, &error));
    }
    QVERIFY2(!error, qPrintable(error.Text()));
    QCOMPARE(readBack, value);
    QCOMPARE(camera->GetFeature(feature), onCamera);
    // Reading back alone would also succeed for a value the camera already had; the count shows
    // that the write arrived. It may rise by more than one, so no exact number is asked for.
    QVERIFY(camera->GetWriteCount(feature) > writesBefore);
}

// The row name is the feature name itself and the one column says how to read it. Enumerations are
// listed as "string", because the library returns the name of the selected entry.
void TestGigeSimulator::everyFeatureReadsAlikeOnBothSides_data()
{
    QTest::addColumn<QString>("kind");
    const QList<QPair<const char*, const char*>> features{
        {"DeviceVendorName", "string"}, {"DeviceModelName", "string"}, {"DeviceVersion", "string"},
        {"DeviceManufacturerInfo", "string"}, {"DeviceSerialNumber", "string"}, {"DeviceID", "string"},
        {"DeviceUserID", "string"}, {"DeviceScanType", "string"}, {"SensorWidth", "integer"},
        {"SensorHeight", "integer"}, {"WidthMax", "integer"}, {"HeightMax", "integer"}, {"Width", "integer"},
        {"Height", "integer"}, {"OffsetX", "integer"}, {"OffsetY", "integer"}, {"PixelFormat", "string"},
        {"PayloadSize", "integer"}, {"TLParamsLocked", "integer"}, {"AcquisitionMode", "string"},
        {"ExposureMode", "string"}, {"ExposureAuto", "string"}, {"ExposureTime", "float"},
        {"AcquisitionFrameRateEnable", "boolean"}, {"AcquisitionFrameRate", "float"}, {"GainAuto", "string"},
        {"Gain", "float"}, {"BalanceRatioSelector", "string"}, {"BalanceRatio", "float"},
        {"BalanceWhiteAuto", "string"}, {"BlackLevel", "float"}, {"GammaEnable", "boolean"}, {"Gamma", "float"},
        {"GevSCPD", "integer"}, {"GevSCPSPacketSize", "integer"}, {"GevTimestampTickFrequency", "integer"},
        {"GevTimestampValue", "integer"}, {"GevHeartbeatTimeout", "integer"}, {"AcquisitionStart", "command"},
        {"AcquisitionStop", "command"}, {"GevTimestampControlLatch", "command"}, {"GevSCPSFireTestPacket", "command"}};
    for (const auto& [name, kind] : features)
        QTest::newRow(name) << QString::fromLatin1(kind);
}

// Reads one feature through the library and from the camera and expects the same text. The setup
// and the values set below move several features to distinct numbers, so a feature wired to the
// wrong register is more likely to show.
void TestGigeSimulator::everyFeatureReadsAlikeOnBothSides()
{
    QFETCH(QString, kind);
    const QString feature = QString::fromLatin1(QTest::currentDataTag());
    const QByteArray name = feature.toLatin1();
    CameraSetup setup = Setup(QStringLiteral("ALL00001"));
    setup.Width = 800;
    setup.Height = 600;
    setup.FrameRate = 29.5;
    SimulatedCamera* camera = _segment->AddCamera(setup);
    camera->SetFeature(QStringLiteral("DeviceUserID"), QStringLiteral("Board cam"));
    // The selector has to be set before the ratio, which goes to whichever entry is selected at
    // that moment.
    camera->SetFeature(QStringLiteral("BalanceRatioSelector"), QStringLiteral("Blue"));
    camera->SetFeature(QStringLiteral("BalanceRatio"), QStringLiteral("3.5"));
    camera->SetFeature(QStringLiteral("Gain"), QStringLiteral("7.25"));
    // This is 0x0123456789abcdef, so the high and low register words differ and a swap would show.
    // It is odd and above 2^53, so a detour through a double would change it as well.
    camera->SetFeature(QStringLiteral("GevTimestampValue"), QStringLiteral("81985529216486895"));
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    // Checks that the description has the node at all. For a command this is the main check, as
    // the branches below read nothing for that kind.
    QVERIFY(arv_device_get_feature(device.get(), name));

    GErrorHolder error;
    QString aravis;
    if (kind == QLatin1String("integer"))
        aravis = QString::number(arv_device_get_integer_feature_value(device.get(), name, &error));
    else if (kind == QLatin1String("float"))
        aravis = QString::number(arv_device_get_float_feature_value(device.get(), name, &error), 'g', 15);
    else if (kind == QLatin1String("boolean"))
        aravis = arv_device_get_boolean_feature_value(device.get(), name, &error) ? QStringLiteral("1")
                                                                                  : QStringLiteral("0");
    else if (kind == QLatin1String("string"))
        aravis = QString::fromUtf8(arv_device_get_string_feature_value(device.get(), name, &error));
    QVERIFY2(!error, qPrintable(error.Text()));
    // For a command aravis is still empty here, so the camera has to report empty text for it too.
    QCOMPARE(aravis, camera->GetFeature(feature));
}

// Checks identity, sensor and payload values against the setup, then that a write to a read-only
// node changes nothing and that the payload follows the pixel format.
void TestGigeSimulator::readOnlyFeaturesReportTheCamera()
{
    CameraSetup setup = Setup(QStringLiteral("RO000001"));
    // Larger than the 640 by 480 picture, so WidthMax and HeightMax can be seen to follow the
    // sensor and not the current picture.
    setup.SensorWidth = 1280;
    setup.SensorHeight = 1024;
    SimulatedCamera* camera = _segment->AddCamera(setup);
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    ArvDevice* d = device.get();
    auto text = [d](const char* name) { return QString::fromUtf8(arv_device_get_string_feature_value(d, name, nullptr)); };
    auto integer = [d](const char* name) { return arv_device_get_integer_feature_value(d, name, nullptr); };
    QCOMPARE(text("DeviceVendorName"), QStringLiteral("Test Optics"));
    QCOMPARE(text("DeviceModelName"), QStringLiteral("TO-640"));
    QCOMPARE(text("DeviceVersion"), QStringLiteral("2.5"));
    QCOMPARE(text("DeviceSerialNumber"), QStringLiteral("RO000001"));
    QCOMPARE(text("DeviceID"), QStringLiteral("RO000001"));
    QCOMPARE(text("DeviceScanType"), QStringLiteral("Areascan"));
    QCOMPARE(integer("SensorWidth"), 1280);
    QCOMPARE(integer("SensorHeight"), 1024);
    QCOMPARE(integer("WidthMax"), 1280);
    QCOMPARE(integer("HeightMax"), 1024);
    QCOMPARE(integer("PayloadSize"), 640 * 480 * 3);
    QCOMPARE(integer("GevTimestampTickFrequency"), 1000000000);

    // Read-only nodes refuse a write in the library already.
    GErrorHolder error;
    // The value is a plausible width, so the refusal is due to the node being read-only.
    arv_device_set_integer_feature_value(d, "SensorWidth", 2000, &error);
    QVERIFY(error);
    QCOMPARE(camera->GetFeature(QStringLiteral("SensorWidth")), QStringLiteral("1280"));

    // Changes three bytes a pixel to one: the payload drops from 921,600 to 307,200 bytes without
    // being written itself.
    arv_device_set_string_feature_value(d, "PixelFormat", "BayerRG8", nullptr);
    QCOMPARE(integer("PayloadSize"), 640 * 480);
    QCOMPARE(camera->GetFeature(QStringLiteral("PayloadSize")), QStringLiteral("307200"));
}

// The minimum, maximum and increment as the library has to read them from the camera's
// description. Width and height end at 1920 and 1200 because Setup() leaves the sensor size at its
// default. An increment of 0 marks the floats, where it is not checked.
void TestGigeSimulator::limitsAndOutOfRangeWrites_data()
{
    QTest::addColumn<QString>("feature");
    QTest::addColumn<bool>("isFloat");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("increment");
    QTest::newRow("Width") << "Width" << false << 16.0 << 1920.0 << 4.0;
    QTest::newRow("Height") << "Height" << false << 16.0 << 1200.0 << 2.0;
    QTest::newRow("GevSCPSPacketSize") << "GevSCPSPacketSize" << false << 576.0 << 9000.0 << 4.0;
    QTest::newRow("GevHeartbeatTimeout") << "GevHeartbeatTimeout" << false << 500.0 << 600000.0 << 1.0;
    QTest::newRow("TLParamsLocked") << "TLParamsLocked" << false << 0.0 << 1.0 << 1.0;
    QTest::newRow("ExposureTime") << "ExposureTime" << true << 16.0 << 1000000.0 << 0.0;
    QTest::newRow("AcquisitionFrameRate") << "AcquisitionFrameRate" << true << 1.0 << 120.0 << 0.0;
    QTest::newRow("Gain") << "Gain" << true << 0.0 << 48.0 << 0.0;
    QTest::newRow("BalanceRatio") << "BalanceRatio" << true << 0.25 << 8.0 << 0.0;
    QTest::newRow("BlackLevel") << "BlackLevel" << true << 0.0 << 100.0 << 0.0;
    QTest::newRow("Gamma") << "Gamma" << true << 0.25 << 4.0 << 0.0;
}

// Compares the bounds the library sees with the row, then writes a value beyond the maximum and
// expects an error and an unchanged camera. OpenDevice has switched on the library's range check
// for this.
void TestGigeSimulator::limitsAndOutOfRangeWrites()
{
    QFETCH(QString, feature);
    QFETCH(bool, isFloat);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, increment);
    SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("LIM00001")));
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    const QByteArray name = feature.toLatin1();
    const QString before = camera->GetFeature(feature);

    GErrorHolder error;
    if (isFloat)
    {
        double low = 0;
        double high = 0;
        arv_device_get_float_feature_bounds(device.get(), name, &low, &high, &error);
        QCOMPARE(low, minimum);
        QCOMPARE(high, maximum);
        // Kept apart from error, which has to stay empty until the final check; GLib also expects
        // an empty GError to write into.
        GErrorHolder refused;
        arv_device_set_float_feature_value(device.get(), name, maximum * 2 + 1, &refused);
        QVERIFY(refused);
    }
    else
    {
        gint64 low = 0;
        gint64 high = 0;
        arv_device_get_integer_feature_bounds(device.get(), name, &low, &high, &error);
        QCOMPARE(double(low), minimum);
        QCOMPARE(double(high), maximum);
        QCOMPARE(double(arv_device_get_integer_feature_increment(device.get(), name, &error)), increment);
        GErrorHolder refused;
        // One increment past the maximum stays on the grid, so only the range can be the reason
        // for refusal: for Width 1920 + 4 = 1924, and 1924 - 16 is still a multiple of 4.
        arv_device_set_integer_feature_value(device.get(), name, gint64(maximum + increment), &refused);
        QVERIFY(refused);
    }
    QVERIFY2(!error, qPrintable(error.Text()));
    QCOMPARE(camera->GetFeature(feature), before);
}

// Three ratios live behind one feature and the selector decides which is meant. The values are
// exact in binary, so they can be compared without a tolerance.
void TestGigeSimulator::balanceRatioHasOneValuePerSelectorEntry()
{
    SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("BAL00001")));
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    const QList<QPair<const char*, double>> ratios{{"Red", 1.5}, {"Green", 0.75}, {"Blue", 2.25}};
    for (const auto& [entry, ratio] : ratios)
    {
        arv_device_set_string_feature_value(device.get(), "BalanceRatioSelector", entry, nullptr);
        arv_device_set_float_feature_value(device.get(), "BalanceRatio", ratio, nullptr);
    }
    // Reading starts after all three were written. With a single shared register each entry would
    // now return the last value, 2.25.
    for (const auto& [entry, ratio] : ratios)
    {
        arv_device_set_string_feature_value(device.get(), "BalanceRatioSelector", entry, nullptr);
        QCOMPARE(arv_device_get_float_feature_value(device.get(), "BalanceRatio", nullptr), ratio);
        // Selects the entry from the camera's side as well, so GetFeature is checked with a
        // selection made by SetFeature.
        camera->SetFeature(QStringLiteral("BalanceRatioSelector"), QString::fromLatin1(entry));
        QCOMPARE(camera->GetFeature(QStringLiteral("BalanceRatio")).toDouble(), ratio);
    }
}

// Opens the same camera twice from one address. The two connections use different ports, and the
// camera must treat them as two hosts, of which one has control at a time.
void TestGigeSimulator::secondHostIsRefusedControl()
{
    SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("CTRL0001")));
    DevicePtr first = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(first);
    QVERIFY(arv_gv_device_is_controller(ARV_GV_DEVICE(first.get())));
    QVERIFY(camera->IsControlled());

    DevicePtr second = OpenDevice(Host(), camera->GetAddress());
    // Opening succeeds even without control, since reading is open to others; whether control was
    // obtained has to be asked separately.
    QVERIFY(second);
    QVERIFY(!arv_gv_device_is_controller(ARV_GV_DEVICE(second.get())));
    GErrorHolder denied;
    QVERIFY(!arv_gv_device_take_control(ARV_GV_DEVICE(second.get()), &denied));
    QCOMPARE(denied.Code(), int(ARV_DEVICE_ERROR_PROTOCOL_ERROR_ACCESS_DENIED));
    GErrorHolder refusedWrite;
    arv_device_set_integer_feature_value(second.get(), "Width", 320, &refusedWrite);
    QVERIFY(refusedWrite);
    // 640 is the starting width, so the refused write left no trace on the camera.
    QCOMPARE(camera->GetFeature(QStringLiteral("Width")), QStringLiteral("640"));
    // Reading stays open to everyone.
    QCOMPARE(arv_device_get_integer_feature_value(second.get(), "Width", nullptr), 640);

    // The first host lets go: now the second gets control.
    first.reset();
    // Destroying the device hands control back before reset() returns, so this needs no waiting.
    QVERIFY(!camera->IsControlled());
    GErrorHolder error;
    QVERIFY2(arv_gv_device_take_control(ARV_GV_DEVICE(second.get()), &error), qPrintable(error.Text()));
    QVERIFY(camera->IsControlled());
}

// A refused write must reach the client as a write-protect error, leave the value alone and still
// be counted. Lifting the refusal makes the same write succeed.
void TestGigeSimulator::refusedWriteAnswersAnErrorAndIsCounted()
{
    SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("REF00001")));
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    QCOMPARE(camera->GetWriteCount(QStringLiteral("Gain")), 0);

    camera->RefuseWrites(QStringLiteral("Gain"), true);
    GErrorHolder refused;
    arv_device_set_float_feature_value(device.get(), "Gain", 12.0, &refused);
    QVERIFY(refused);
    QCOMPARE(refused.Code(), int(ARV_DEVICE_ERROR_PROTOCOL_ERROR_WRITE_PROTECT));
    QCOMPARE(camera->GetFeature(QStringLiteral("Gain")), QStringLiteral("0"));
    QCOMPARE(camera->GetWriteCount(QStringLiteral("Gain")), 1);
    // Other features are not touched by the refusal.
    GErrorHolder error;
    arv_device_set_float_feature_value(device.get(), "BlackLevel", 3.0, &error);
    QVERIFY(!error);

    camera->RefuseWrites(QStringLiteral("Gain"), false);
    // The error holder can be used again here because the check above showed it is still empty.
    arv_device_set_float_feature_value(device.get(), "Gain", 12.0, &error);
    QVERIFY2(!error, qPrintable(error.Text()));
    QCOMPARE(camera->GetFeature(QStringLiteral("Gain")), QStringLiteral("12"));
    // One refused and one accepted write; the count tells how often a client tried, not how often
    // the value changed.
    QCOMPARE(camera->GetWriteCount(QStringLiteral("Gain")), 2);
}

// Status codes used here: 0 success, 0x8003 invalid address, 0x8004 write protect, 0x8005 bad
// alignment, 0x8006 access denied. The two "while locked" rows belong together: the lock covers
// the picture width but not the gain.
void TestGigeSimulator::registerWriteStatus_data()
{
    QTest::addColumn<quint32>("address");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("controlledByOther");
    QTest::addColumn<quint16>("status");
    QTest::newRow("width") << 0x100u << 320u << false << false << quint16(0);
    QTest::newRow("width while locked") << 0x100u << 320u << true << false << quint16(0x8004);
    QTest::newRow("gain while locked") << 0x110u << 100u << true << false << quint16(0);
    QTest::newRow("sensor width") << 0x11cu << 320u << false << false << quint16(0x8004);
    QTest::newRow("MAC address") << 0x0cu << 1u << false << false << quint16(0x8004);
    QTest::newRow("tick frequency") << 0x940u << 1u << false << false << quint16(0x8004);
    // 0x102 lies inside the width register but is not a multiple of four.
    QTest::newRow("unaligned") << 0x102u << 1u << false << false << quint16(0x8005);
    // 0x10000 is the size of the register model, so it is the first address of the camera
    // description: readable, but not writable. The next row is far enough out to lie past its end.
    QTest::newRow("description") << 0x10000u << 1u << false << false << quint16(0x8004);
    QTest::newRow("past the description") << 0x400000u << 1u << false << false << quint16(0x8003);
    QTest::newRow("controlled by another host") << 0x100u << 320u << false << true << quint16(0x8006);
}

// Sends one raw register write and compares the status, with no library in between that could
// refuse the write first.
void TestGigeSimulator::registerWriteStatus()
{
    QFETCH(quint32, address);
    QFETCH(quint32, value);
    QFETCH(bool, locked);
    QFETCH(bool, controlledByOther);
    QFETCH(quint16, status);
    SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("REG00001")));
    // Set from the camera's side, so no host has taken control before the write under test.
    camera->SetFeature(QStringLiteral("TLParamsLocked"), locked ? QStringLiteral("1") : QStringLiteral("0"));
    RawHost other(Host());
    // Register 0xa00 with value 2 takes control for this second socket. In the other rows nobody
    // has control, and the camera accepts the write from a host that did not ask for it.
    if (controlledByOther)
        QCOMPARE(other.WriteRegister(camera->GetAddress(), 0xa00, 2, 1), quint16(0));

    RawHost host(Host());
    QCOMPARE(host.WriteRegister(camera->GetAddress(), address, value, 99), status);
}

// With a clock that stands still, the latched value can be predicted to the tick.
void TestGigeSimulator::latchGivesTheClockTicks()
{
    SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("CLK00001")));
    // A 125 MHz clock stopped at 123456789012 ticks. That number needs more than 32 bits, so both
    // halves of the latched value take part. The last argument is the advance per frame and has no
    // effect here, as no frame is sent.
    camera->SetClockManual(125000000, 123456789012ULL, 5000000);
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    GErrorHolder error;
    arv_device_execute_command(device.get(), "GevTimestampControlLatch", &error);
    QVERIFY2(!error, qPrintable(error.Text()));
    QCOMPARE(arv_device_get_integer_feature_value(device.get(), "GevTimestampValue", nullptr), 123456789012LL);
    QCOMPARE(arv_device_get_integer_feature_value(device.get(), "GevTimestampTickFrequency", nullptr), 125000000LL);
    // Asks for the frequency by the library's own call instead of the feature; both must agree
    // with the clock set above.
    QCOMPARE(arv_gv_device_get_timestamp_tick_frequency(ARV_GV_DEVICE(device.get()), nullptr), 125000000ULL);

    // 123456789012 + 1000 = 123456790012. The new value shows after another latch command.
    camera->StepClock(1000);
    arv_device_execute_command(device.get(), "GevTimestampControlLatch", &error);
    QCOMPARE(arv_device_get_integer_feature_value(device.get(), "GevTimestampValue", nullptr), 123456790012LL);

    // A running clock latches where it has got to.
    camera->SetClockRunning(1000000000, 5000000000ULL);
    arv_device_execute_command(device.get(), "GevTimestampControlLatch", &error);
    const gint64 latched = arv_device_get_integer_feature_value(device.get(), "GevTimestampValue", nullptr);
    QVERIFY(latched >= 5000000000LL);
    // The camera's clock is read after the latch, so it is an upper bound, while the start value
    // is the lower one. No exact number can be expected from a running clock.
    QVERIFY(latched <= gint64(camera->GetClockTicks()));
}

void TestGigeSimulator::forceIp_data()
{
    QTest::addColumn<SimulatedCamera::ForceIpEffect>("effect");
    QTest::newRow("apply") << SimulatedCamera::ForceIpEffect::Apply;
    QTest::newRow("ignore") << SimulatedCamera::ForceIpEffect::Ignore;
    QTest::newRow("silent") << SimulatedCamera::ForceIpEffect::Silent;
}

// Sends a FORCEIP to the broadcast address, where the MAC in the body picks the camera, and checks
// the three ways a camera may react: move and answer, answer but stay, or do nothing visible. In
// all three the command is counted and its address remembered.
void TestGigeSimulator::forceIp()
{
    QFETCH(SimulatedCamera::ForceIpEffect, effect);
    SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("FIP00001")));
    camera->SetForceIpEffect(effect);
    const quint32 before = camera->GetAddress();
    // Host index 77 of the segment's /24, clear of the first addresses from index 10 on that the
    // segment gives to added cameras. For a host 127.a.b.1 it is 127.a.b.77.
    const quint32 forced = (Host() & 0xffffff00) | 77;
    const quint32 mask = 0xffffff00;

    RawHost host(Host());
    host.Send(Command(0x0004, 31, ForceIpBody(camera->GetMacAddress(), forced, mask, Host())), Broadcast());
    // The command is handled on the camera's side in its own time, so the count is polled. It also
    // orders the steps: once it reads 1, the checks below see the finished result.
    QTRY_COMPARE(camera->GetForceIpCount(), 1);
    QCOMPARE(camera->GetLastForcedAddress(), forced);

    if (effect == SimulatedCamera::ForceIpEffect::Silent)
    {
        // The count follows the answer, so an answer would be waiting by now.
        QVERIFY(!host.HasPending());
        QCOMPARE(camera->GetAddress(), before);
        return;
    }
    const auto answer = host.Receive();
    QVERIFY(answer);
    QCOMPARE(answer->Answer, quint16(0x0005));
    QCOMPARE(answer->Id, quint16(31));
    QCOMPARE(answer->Status, quint16(0));

    const quint32 now = effect == SimulatedCamera::ForceIpEffect::Apply ? forced : before;
    // When the address is applied, the answer already comes from the new one.
    QCOMPARE(answer->From, now);
    QCOMPARE(camera->GetAddress(), now);
    // Sent directly to the address, not to the broadcast, to show that the camera listens there.
    host.Send(Command(0x0002, 32), now);
    const auto discovery = host.Receive();
    QVERIFY(discovery);
    QCOMPARE(discovery->From, now);
    QCOMPARE(discovery->Word(0x24), now);
    if (effect == SimulatedCamera::ForceIpEffect::Apply)
    {
        // The mask and gateway come from the FORCEIP body too, and discovery must report them from
        // now on.
        QCOMPARE(discovery->Word(0x34), mask);
        QCOMPARE(discovery->Word(0x44), Host());
        // The old address is free again.
        QUdpSocket old;
        QVERIFY(old.bind(QHostAddress(before), GvcpPort));
        // The moved camera must also accept control and register access at its new address, not
        // just discovery.
        DevicePtr device = OpenDevice(Host(), forced);
        QVERIFY(device);
        QCOMPARE(arv_device_get_integer_feature_value(device.get(), "Width", nullptr), 640);
    }
}

// The first command names a MAC that is not the camera's, the second the right one. Both go out
// from one socket in order, so an answer to the first would be received first; getting id 2 and a
// count of 1 shows it had none.
void TestGigeSimulator::forceIpForAnotherMacIsIgnored()
{
    SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("FIP00002")));
    camera->SetForceIpEffect(SimulatedCamera::ForceIpEffect::Ignore);
    RawHost host(Host());
    const quint32 forced = (Host() & 0xffffff00) | 78;
    host.Send(Command(0x0004, 1, ForceIpBody(QStringLiteral("02:00:00:00:00:01"), forced, 0xffffff00, 0)), Broadcast());
    host.Send(Command(0x0004, 2, ForceIpBody(camera->GetMacAddress(), forced, 0xffffff00, 0)), Broadcast());
    const auto answer = host.Receive();
    QVERIFY(answer);
    QCOMPARE(answer->Id, quint16(2));
    QCOMPARE(camera->GetForceIpCount(), 1);
}

// Each datagram breaks one rule of the framing. The explicit lengths are needed because the bytes
// contain zeros, at which a plain string would end.
void TestGigeSimulator::malformedDatagramsAreIgnored_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("\x42", 1);
    QTest::newRow("short header") << QByteArray("\x42\x01\x00\x80\x00\x04\x00", 7);
    QTest::newRow("not a command") << Command(0x0080, 5, Words({0x100})).replace(0, 1, "\x41");
    // The header announces four body bytes, but cutting at 10 leaves only two after the 8-byte
    // header.
    QTest::newRow("length past the end") << Command(0x0080, 5, Words({0x100})).left(10);
    QTest::newRow("register read of 3 bytes") << Command(0x0080, 5, QByteArray(3, '\0'));
    QTest::newRow("register write without value") << Command(0x0082, 5, Words({0x100}));
    QTest::newRow("memory read without count") << Command(0x0084, 5, Words({0x100}));
    QTest::newRow("memory write without data") << Command(0x0086, 5, Words({0x100}));
    QTest::newRow("FORCEIP too short") << Command(0x0004, 5, QByteArray(20, '\0'));
    // Starts with the right key byte, but its length field reads 0x4242, which is 16,962 bytes in
    // a datagram of 600.
    QTest::newRow("garbage") << QByteArray(600, '\x42');
}

// Silence cannot be proved by waiting briefly, so a proper command follows the bad one and must
// get the first answer. The bad datagram goes to the camera's address and to the broadcast
// address, as both are listened to.
void TestGigeSimulator::malformedDatagramsAreIgnored()
{
    QFETCH(QByteArray, datagram);
    SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("BAD00001")));
    RawHost host(Host());
    host.Send(datagram, camera->GetAddress());
    host.Send(datagram, Broadcast());
    // Answers come in order: the first one must be for the well-formed read.
    host.Send(Command(0x0080, 77, Words({0x100})), camera->GetAddress());
    const auto reply = host.Receive();
    QVERIFY(reply);
    QCOMPARE(reply->Id, quint16(77));
    QCOMPARE(reply->Answer, quint16(0x0081));
    // Register 0x100 is the width, still 640, so the bad writes changed nothing either.
    QCOMPARE(reply->Word(0), 640u);
    // Shows that the broadcast side also survived the datagram and still answers discovery.
    host.Send(Command(0x0002, 78), Broadcast());
    const auto discovery = host.Receive();
    QVERIFY(discovery);
    QCOMPARE(discovery->Id, quint16(78));
}

// A well-formed command with an unknown number does get an answer, unlike a malformed one: status
// 0x8001, and the command number plus one, the same pairing as 0x0080 and 0x0081.
void TestGigeSimulator::unknownCommandIsNotImplemented()
{
    SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("UNK00001")));
    RawHost host(Host());
    host.Send(Command(0x0100, 9, QByteArray(12, '\0')), camera->GetAddress());
    const auto reply = host.Receive();
    QVERIFY(reply);
    QCOMPARE(reply->Id, quint16(9));
    QCOMPARE(reply->Status, quint16(0x8001));
    QCOMPARE(reply->Answer, quint16(0x0101));
}

void TestGigeSimulator::streamsFrames_data()
{
    QTest::addColumn<quint32>("pixelFormat");
    QTest::newRow("RGB8Packed") << Rgb8;
    QTest::newRow("BayerRG8") << Bayer8;
}

// Streams three frames through the library and checks ids, timestamps, sizes and pixels against
// values known beforehand. The manual clock and the chosen first block id make them predictable.
void TestGigeSimulator::streamsFrames()
{
    QFETCH(quint32, pixelFormat);
    CameraSetup setup = StreamSetup(QStringLiteral("STR00001"));
    setup.PixelFormat = pixelFormat;
    setup.FootFrame = 1;
    SimulatedCamera* camera = _segment->AddCamera(setup);
    // 40,000,000 ticks at 1 GHz are 40 ms. The clock starts at 1000, so the frames must carry
    // 1000, 40,001,000 and 80,001,000.
    const quint64 step = 40000000;
    camera->SetClockManual(1000000000, 1000, step);
    // Two below the end of the 16-bit range, so the wrap falls within the three frames examined.
    camera->SetNextBlockId(65534);
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    // Created before the start command, so that its buffers and socket are ready for the first
    // packet.
    StreamPtr stream = CreateStream(device.get(), 6);
    QVERIFY(stream);
    GErrorHolder error;
    arv_device_execute_command(device.get(), "AcquisitionStart", &error);
    QVERIFY2(!error, qPrintable(error.Text()));

    const int width = setup.Width;
    const int height = setup.Height;
    const int stripX = SimulatedScene::StripColumn(width);
    const int stripY = SimulatedScene::StripRow(height);
    const int footX = SimulatedScene::FootColumn(width);
    const int footY = SimulatedScene::FootRow(height);
    // Block ids skip 0. Every frame comes whole: what loopback loses on a busy
    // machine is sent again.
    const QList<quint64> expectedIds{65534, 65535, 1};
    for (int i = 0; i < expectedIds.size(); ++i)
    {
        // The timeout is in microseconds, so this waits up to five seconds for a frame.
        ArvBuffer* buffer = arv_stream_timeout_pop_buffer(stream.get(), 5000000);
        QVERIFY(buffer);
        const auto status = arv_buffer_get_status(buffer);
        const quint64 id = arv_buffer_get_frame_id(buffer);
        const quint64 timestamp = arv_buffer_get_timestamp(buffer);
        const int bufferWidth = arv_buffer_get_image_width(buffer);
        const int bufferHeight = arv_buffer_get_image_height(buffer);
        const quint32 format = arv_buffer_get_image_pixel_format(buffer);
        size_t size = 0;
        const auto* data = static_cast<const uchar*>(arv_buffer_get_data(buffer, &size));
        // Everything needed is read out before the buffer goes back, since the library may fill it
        // with another frame at once. Returning it before the comparisons also means that a
        // failing one, which leaves the function, does not keep the buffer.
        QByteArray copy(reinterpret_cast<const char*>(data), int(size));
        arv_stream_push_buffer(stream.get(), buffer);

        QCOMPARE(id, expectedIds[i]);
        QCOMPARE(int(status), int(ARV_BUFFER_STATUS_SUCCESS));
        QCOMPARE(timestamp, 1000 + quint64(i) * step);
        QCOMPARE(bufferWidth, width);
        QCOMPARE(bufferHeight, height);
        QCOMPARE(format, pixelFormat);
        const auto* pixels = reinterpret_cast<const uchar*>(copy.constData());
        if (pixelFormat == Rgb8)
        {
            QCOMPARE(int(size), width * height * 3);
            const uchar* strip = pixels + (size_t(stripY) * width + stripX) * 3;
            QCOMPARE(strip[0], SimulatedScene::StripColour().R);
            QCOMPARE(strip[1], SimulatedScene::StripColour().G);
            QCOMPARE(strip[2], SimulatedScene::StripColour().B);
            // The foot lands with the second frame of the acquisition.
            const uchar* foot = pixels + (size_t(footY) * width + footX) * 3;
            QCOMPARE(foot[0], i == 0 ? SimulatedScene::BoardColour().R : SimulatedScene::FootColour().R);
        }
        else
        {
            QCOMPARE(int(size), width * height);
            std::vector<uchar> expected(size_t(width) * height);
            // The locally drawn frame is number i counted from the start of the acquisition, not
            // the block id, with the foot landing in frame 1 as in the setup.
            SimulatedScene::DrawBayer(expected.data(), width, height, quint64(i), 1);
            QVERIFY(std::equal(expected.begin(), expected.end(), pixels));
        }
    }
    arv_device_execute_command(device.get(), "AcquisitionStop", &error);
    QVERIFY(!camera->IsAcquiring());
    // At least three, as the camera may have sent more before the stop command reached it.
    QVERIFY(camera->GetFramesSent() >= 3);
}

void TestGigeSimulator::droppedPacket_data()
{
    QTest::addColumn<bool>("forGood");
    QTest::newRow("lost on the way: sent again") << false;
    QTest::newRow("lost for good: one incomplete frame") << true;
}

// Loses one packet of the first frame and follows three frames through the library.
// DropNextPacketOnce loses it on the way but can send it again, while DropNextPacket makes it
// unavailable for resending too.
void TestGigeSimulator::droppedPacket()
{
    QFETCH(bool, forGood);
    SimulatedCamera* camera = _segment->AddCamera(StreamSetup(QStringLiteral("DRP00001")));
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    StreamPtr stream = CreateStream(device.get(), 6);
    QVERIFY(stream);
    // Gives the first frame id 10, so the loop can wait for 12 and the dropped block can be named.
    camera->SetNextBlockId(10);
    if (forGood)
        camera->DropNextPacket();
    else
        camera->DropNextPacketOnce();
    arv_device_execute_command(device.get(), "AcquisitionStart", nullptr);

    QList<bool> whole;
    QList<quint64> ids;
    while (ids.isEmpty() || ids.last() < 12)
    {
        ArvBuffer* buffer = arv_stream_timeout_pop_buffer(stream.get(), 5000000);
        QVERIFY(buffer);
        // Status and id are noted before the buffer is returned, after which its contents belong
        // to the library again.
        whole << (arv_buffer_get_status(buffer) == ARV_BUFFER_STATUS_SUCCESS);
        ids << arv_buffer_get_frame_id(buffer);
        arv_stream_push_buffer(stream.get(), buffer);
    }
    arv_device_execute_command(device.get(), "AcquisitionStop", nullptr);
    // The damaged frame is delivered as well, in its place: it is marked incomplete, not skipped.
    QCOMPARE(ids, (QList<quint64>{10, 11, 12}));
    QCOMPARE(camera->GetDroppedBlockId(), quint16(10));
    // The library asked for the missing packet either way; only the frame whose
    // packet the camera no longer had is incomplete (the library gives up on it
    // when its time is up).
    QCOMPARE(whole, (QList<bool>{!forGood, true, true}));
    // At least one, since loopback on a busy machine may lose further packets, which are then
    // resent too.
    if (!forGood)
        QVERIFY(camera->GetResentPacketCount() >= 1);
}

// Covers both forms of the command, a packet that cannot be resent, and a range that begins with
// the frame's first packet.
void TestGigeSimulator::packetResendCommand_data()
{
    QTest::addColumn<bool>("extendedIds");
    QTest::addColumn<bool>("forGood");
    // The run asked for starts at the leader instead of around the dropped packet.
    QTest::addColumn<bool>("fromLeader");
    QTest::newRow("16-bit block id") << false << false << false;
    QTest::newRow("64-bit block id") << true << false << false;
    QTest::newRow("packet lost for good") << false << true << false;
    // A receiver that missed a frame's first packet asks for packet 0.
    QTest::newRow("the leader") << false << false << true;
}

// Receives one frame on a plain socket, then asks for three of its packets again and compares them
// with the first delivery. No library is involved, so the exact number and order of the resent
// packets can be checked.
void TestGigeSimulator::packetResendCommand()
{
    QFETCH(bool, extendedIds);
    QFETCH(bool, forGood);
    QFETCH(bool, fromLeader);
    SimulatedCamera* camera = _segment->AddCamera(StreamSetup(QStringLiteral("RSD00001")));
    RawHost host(Host());
    QUdpSocket receiver;
    QVERIFY(receiver.bind(QHostAddress(Host()), 0));
    // Takes control, then sets the stream's destination address (0x0d18) and port (0x0d00) to the
    // receiving socket. All of it has to be done before the acquisition starts.
    QCOMPARE(host.WriteRegister(camera->GetAddress(), 0x0a00, 2, 1), quint16(0));
    QCOMPARE(host.WriteRegister(camera->GetAddress(), 0x0d18, Host(), 2), quint16(0));
    QCOMPARE(host.WriteRegister(camera->GetAddress(), 0x0d00, receiver.localPort(), 3), quint16(0));
    camera->SetNextBlockId(20);
    if (forGood)
        camera->DropNextPacket();
    // A single frame means the socket later receives the resent packets and nothing of a following
    // frame in between.
    camera->SetFeature(QStringLiteral("AcquisitionMode"), QStringLiteral("SingleFrame"));
    camera->SetFeature(QStringLiteral("AcquisitionStart"), QString());

    // Frame 20 as it came, packet by packet, up to its trailer.
    QMap<quint32, QByteArray> sent;
    quint32 trailer = 0;
    // Returns an empty array on a timeout, which the size checks of the callers turn into a
    // failure.
    auto next = [&receiver]() -> QByteArray {
        if (!receiver.hasPendingDatagrams() && !receiver.waitForReadyRead(5000))
            return {};
        QByteArray datagram(int(receiver.pendingDatagramSize()), '\0');
        receiver.readDatagram(datagram.data(), datagram.size());
        return datagram;
    };
    for (;;)
    {
        const QByteArray datagram = next();
        QVERIFY(datagram.size() >= 8);
        QCOMPARE(qFromBigEndian<quint16>(datagram.constData() + 2), quint16(20));
        // The packet format is in the top byte and the packet id in the lower 24 bits: 0x02000028
        // would be format 2, the trailer, with id 40.
        const quint32 word = qFromBigEndian<quint32>(datagram.constData() + 4);
        sent[word & 0xffffff] = datagram;
        if (word >> 24 == 2)
        {
            trailer = word & 0xffffff;
            break;
        }
    }
    // Packet 0 is the leader and the trailer is last. With a trailer id of at least 5, the dropped
    // packet and both its neighbours are payload packets: for 5, the dropped one is (5 - 1) / 2 +
    // 1 = 3, with 2 and 4 beside it.
    QVERIFY(trailer > 4);
    // The camera leaves out the packet halfway.
    const quint32 dropped = (trailer - 1) / 2 + 1;
    // Confirms that the packet computed here is the one the camera left out; otherwise the checks
    // below would look at the wrong place.
    QCOMPARE(sent.contains(dropped), !forGood);

    // Asked from the stream's socket, as a receiver does, without an acknowledge
    // (the command has none): a run of packets around the dropped one, or from the
    // leader on, again, byte for byte.
    const quint32 first = fromLeader ? 0 : dropped - 1;
    const quint32 last = first + 2;
    // The short form has the block id in the first word, followed by the first and last packet
    // ids. The extended form leaves that word zero and appends the 64-bit block id as two words,
    // here 0 and 20. The flag 0x10 tells the camera which one it gets.
    const QByteArray body = extendedIds ? Words({0, first, last, 0, 20}) : Words({20, first, last});
    receiver.writeDatagram(Command(0x0040, 7, body, extendedIds ? 0x10 : 0x00), QHostAddress(camera->GetAddress()),
                           GvcpPort);
    for (quint32 packet = first; packet <= last; ++packet)
    {
        const QByteArray again = next();
        QVERIFY(again.size() >= 8);
        // The packets must come back in ascending order, including the placeholder for one that is
        // gone.
        QCOMPARE(qFromBigEndian<quint32>(again.constData() + 4) & 0xffffff, packet);
        if (forGood && packet == dropped)
        {
            // The header alone, "packet unavailable".
            QCOMPARE(again.size(), 8);
            QCOMPARE(qFromBigEndian<quint16>(again.constData()), quint16(0x800c));
        }
        else
            QCOMPARE(again, sent.value(packet));
    }
    // The bare header for an unavailable packet does not count as a resent one, so two of the
    // three remain.
    QCOMPARE(camera->GetResentPacketCount(), forGood ? 2 : 3);
}

// In single-frame mode the camera must end the acquisition by itself; no stop command is sent
// here.
void TestGigeSimulator::singleFrameStopsAfterOneFrame()
{
    SimulatedCamera* camera = _segment->AddCamera(StreamSetup(QStringLiteral("SGL00001")));
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    StreamPtr stream = CreateStream(device.get(), 2);
    QVERIFY(stream);
    arv_device_set_string_feature_value(device.get(), "AcquisitionMode", "SingleFrame", nullptr);
    arv_device_execute_command(device.get(), "AcquisitionStart", nullptr);
    ArvBuffer* buffer = arv_stream_timeout_pop_buffer(stream.get(), 5000000);
    QVERIFY(buffer);
    const auto status = arv_buffer_get_status(buffer);
    arv_stream_push_buffer(stream.get(), buffer);
    QCOMPARE(int(status), int(ARV_BUFFER_STATUS_SUCCESS));
    // Polled, because the frame can reach the client slightly before the camera has finished with
    // the acquisition.
    QTRY_VERIFY(!camera->IsAcquiring());
    // The camera's own count shows that no second frame went out, which the client could not tell
    // from one popped buffer.
    QCOMPARE(camera->GetFramesSent(), quint64(1));
}

// The camera drops its controller without telling it. The client finds out when its periodic check
// of the control register no longer succeeds, and then emits the signal.
void TestGigeSimulator::releaseControlIsSeenAsControlLost()
{
    SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("LOST0001")));
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    // Connected while control is still held, so that the signal cannot come before the handler is
    // in place.
    g_signal_connect(device.get(), "control-lost", G_CALLBACK(OnControlLost), nullptr);
    QVERIFY(camera->IsControlled());
    camera->ReleaseControl();
    QVERIFY(!camera->IsControlled());
    // The library's heartbeat notices within about a second.
    QTRY_VERIFY_WITH_TIMEOUT(controlLostCount.load() >= 1, 10000);
}

// Raw sockets are used because the library would keep the heartbeat going by itself. The first
// host takes control, sets the timeout to 500 ms and falls silent.
void TestGigeSimulator::heartbeatTimeOutFreesControl()
{
    SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("BEAT0001")));
    RawHost first(Host());
    RawHost second(Host());
    QCOMPARE(first.WriteRegister(camera->GetAddress(), 0xa00, 2, 1), quint16(0));
    QCOMPARE(first.WriteRegister(camera->GetAddress(), 0x938, 500, 2), quint16(0));
    QCOMPARE(second.WriteRegister(camera->GetAddress(), 0xa00, 2, 1), quint16(0x8006));
    // The first host says nothing more: its control lapses after half a second.
    quint16 id = 2;
    // Evaluated again on each try, so every attempt carries a new id and a late answer to an
    // earlier one is not mistaken for it. The refused attempts must not count as a sign of life
    // from the first host, or this polling would keep its control alive.
    QTRY_COMPARE_WITH_TIMEOUT(second.WriteRegister(camera->GetAddress(), 0xa00, 2, ++id), quint16(0), 5000);
    // Control has changed hands, so the former controller is now the one refused.
    QCOMPARE(first.WriteRegister(camera->GetAddress(), 0x100, 320, 3), quint16(0x8006));
}

// The camera changes these values by itself, so the client sees registers move that it did not
// write. Continuous gain runs until it is switched off, whereas a single white balance ends on its
// own.
void TestGigeSimulator::automaticGainAndWhiteBalance()
{
    SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("AUTO0001")));
    camera->SetGainAutoDrift(20.0);
    camera->SetBalanceOnce(200, 1.75, 2.5);
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    ArvDevice* d = device.get();

    arv_device_set_string_feature_value(d, "GainAuto", "Continuous", nullptr);
    // Each try reads the register anew until the climbing gain has passed 2.
    QTRY_VERIFY(arv_device_get_float_feature_value(d, "Gain", nullptr) > 2.0);
    arv_device_set_string_feature_value(d, "GainAuto", "Off", nullptr);
    // Read after the switch to Off, from which point the gain has to stand still; the last line of
    // the test compares against it.
    const QString frozen = camera->GetFeature(QStringLiteral("Gain"));
    QVERIFY(frozen.toDouble() > 2.0);

    arv_device_set_string_feature_value(d, "BalanceWhiteAuto", "Once", nullptr);
    // The mode returns to Off by itself when the balance is done, so this waits for the end, and
    // the ratios below are final.
    QTRY_COMPARE(QString::fromLatin1(arv_device_get_string_feature_value(d, "BalanceWhiteAuto", nullptr)),
                 QStringLiteral("Off"));
    arv_device_set_string_feature_value(d, "BalanceRatioSelector", "Red", nullptr);
    QCOMPARE(arv_device_get_float_feature_value(d, "BalanceRatio", nullptr), 1.75);
    arv_device_set_string_feature_value(d, "BalanceRatioSelector", "Blue", nullptr);
    QCOMPARE(arv_device_get_float_feature_value(d, "BalanceRatio", nullptr), 2.5);
    // Time has passed during the white balance, so a gain still drifting would have moved away
    // from the frozen value.
    QCOMPARE(camera->GetFeature(QStringLiteral("Gain")), frozen);
}

void TestGigeSimulator::silentCameraDoesNotAnswer()
{
    // The segment hands discovery to its cameras one after the other, in the
    // order they were added: an answer of the silent camera would come first.
    SimulatedCamera* silent = _segment->AddCamera(Setup(QStringLiteral("SIL00001")));
    SimulatedCamera* speaking = _segment->AddCamera(Setup(QStringLiteral("SIL00002")));
    silent->SetSilent(true);
    RawHost host(Host());
    host.Send(Command(0x0002, 1), Broadcast());
    host.Send(Command(0x0002, 2), Broadcast());
    // Both requests were sent before any answer was read. An answer of the silent camera to the
    // first would stand in the queue ahead of the other camera's answer to the second and break
    // this sequence.
    for (quint16 id : {quint16(1), quint16(2)})
    {
        const auto reply = host.Receive();
        QVERIFY(reply);
        QCOMPARE(reply->Id, id);
        QCOMPARE(reply->From, speaking->GetAddress());
    }

    silent->SetSilent(false);
    host.Send(Command(0x0002, 3), Broadcast());
    QList<quint32> from;
    for (int i = 0; i < 2; ++i)
    {
        const auto reply = host.Receive();
        QVERIFY(reply);
        from << reply->From;
    }
    // Compares the order as well as the senders, which confirms the sequence that the check above
    // is built on.
    QCOMPARE(from, (QList<quint32>{silent->GetAddress(), speaking->GetAddress()}));
}

// After removal the address must be free for others and the remaining camera must go on answering.
void TestGigeSimulator::removedCameraFreesItsAddress()
{
    SimulatedCamera* kept = _segment->AddCamera(Setup(QStringLiteral("RMV00001")));
    SimulatedCamera* removed = _segment->AddCamera(Setup(QStringLiteral("RMV00002")));
    // Taken beforehand, because RemoveCamera deletes the object that the pointer refers to.
    const quint32 address = removed->GetAddress();
    _segment->RemoveCamera(removed);
    QCOMPARE(_segment->GetCameras(), QList<SimulatedCamera*>{kept});
    QUdpSocket socket;
    // Binding to the camera's own port works once the camera has closed its socket there.
    QVERIFY(socket.bind(QHostAddress(address), GvcpPort));

    RawHost host(Host());
    host.Send(Command(0x0002, 5), Broadcast());
    const auto reply = host.Receive();
    QVERIFY(reply);
    QCOMPARE(reply->From, kept->GetAddress());
}

// Each row breaks one option and leaves the others at their defaults. 642 is in range but not a
// multiple of 4, 8 is even but below 16, and the serial has 16 bytes, one more than allowed.
void TestGigeSimulator::programRefusesBadOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("outside loopback") << QStringList{"--address", "192.168.1.5"};
    QTest::newRow("the host's address") << QStringList{"--address", "127.0.0.1"};
    QTest::newRow("not an address") << QStringList{"--address", "camera"};
    QTest::newRow("pixel format") << QStringList{"--pixel-format", "yuv"};
    QTest::newRow("family") << QStringList{"--family", "nikon"};
    QTest::newRow("width") << QStringList{"--width", "642"};
    QTest::newRow("height") << QStringList{"--height", "8"};
    QTest::newRow("rate") << QStringList{"--fps", "0"};
    QTest::newRow("serial") << QStringList{"--serial", "0123456789ABCDEF"};
    QTest::newRow("unknown option") << QStringList{"--colour"};
}

// Runs the real program, whose path the build passes in as a macro. An option accepted by mistake
// would leave it running as a camera, so the wait for its end would time out and fail.
void TestGigeSimulator::programRefusesBadOptions()
{
    QFETCH(QStringList, arguments);
    QProcess program;
    program.start(QStringLiteral(GIGE_CAMERA_SIM), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // 2 stands for a refused command line; 1 would mean that the options passed and starting the
    // camera failed.
    QCOMPARE(program.exitCode(), 2);
    QVERIFY(!program.readAllStandardError().isEmpty());
}

void TestGigeSimulator::programRunsUntilTerminated()
{
    // An address of this test's own segment, so that test runs side by side never meet.
    const quint32 address = (Host() & 0xffffff00) | 200;
    QProcess program;
    program.start(QStringLiteral(GIGE_CAMERA_SIM),
                  {QStringLiteral("--address"), Ipv4Text(address), QStringLiteral("--serial"), QStringLiteral("RUN0001"),
                   QStringLiteral("--pixel-format"), QStringLiteral("bayer"), QStringLiteral("--fps"),
                   QStringLiteral("30")});
    QVERIFY(program.waitForStarted());
    // The program prints its first line after the camera is up, so a readable line means it can be
    // contacted. The second condition ends the wait early if the program has already stopped,
    // which the next line then reports.
    QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine() || program.state() != QProcess::Running, 20000);
    QCOMPARE(program.state(), QProcess::Running);

    DevicePtr device = OpenDevice(Host(), address);
    QVERIFY(device);
    QCOMPARE(QString::fromUtf8(arv_device_get_string_feature_value(device.get(), "DeviceSerialNumber", nullptr)),
             QStringLiteral("RUN0001"));
    QCOMPARE(QString::fromUtf8(arv_device_get_string_feature_value(device.get(), "PixelFormat", nullptr)),
             QStringLiteral("BayerRG8"));
    QCOMPARE(arv_device_get_float_feature_value(device.get(), "AcquisitionFrameRate", nullptr), 30.0);
    // Control is given back while the camera still runs; after the program has ended there would
    // be nobody to answer the library.
    device.reset();

    // Sends SIGTERM. The signal is caught and main returns normally, which is why a normal exit
    // with code 0 is expected and not an end by signal.
    program.terminate();
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// The expected serial and pixel format are the ones a family brings along when neither option is
// given on the command line.
void TestGigeSimulator::programRunsAFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("pixelFormat");
    QTest::newRow("basler") << "basler"
                            << "acA1920-40gc"
                            << "40012345"
                            << "BayerRG8";
    QTest::newRow("pointgray") << "pointgray"
                               << "Blackfly BFLY-PGE-23S6C"
                               << "17012345"
                               << "RGB8Packed";
}

// Starts the program with just an address and a family, so what the library reads back comes from
// the family's own setup.
void TestGigeSimulator::programRunsAFamily()
{
    QFETCH(QString, family);
    QFETCH(QString, model);
    QFETCH(QString, serial);
    QFETCH(QString, pixelFormat);
    // Host index 201, next to the 200 of the previous test and well away from the first addresses
    // that AddCamera hands out.
    const quint32 address = (Host() & 0xffffff00) | 201;
    QProcess program;
    program.start(QStringLiteral(GIGE_CAMERA_SIM),
                  {QStringLiteral("--address"), Ipv4Text(address), QStringLiteral("--family"), family});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine() || program.state() != QProcess::Running, 20000);
    QCOMPARE(program.state(), QProcess::Running);

    DevicePtr device = OpenDevice(Host(), address);
    QVERIFY(device);
    auto text = [&device](const char* name)
    { return QString::fromUtf8(arv_device_get_string_feature_value(device.get(), name, nullptr)); };
    QCOMPARE(text("DeviceModelName"), model);
    QCOMPARE(text("DeviceSerialNumber"), serial);
    QCOMPARE(text("PixelFormat"), pixelFormat);
    device.reset();

    program.terminate();
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
}

// Supplies a main with a QCoreApplication, which the sockets, processes and polling macros need
// for their events, but without a display.
QTEST_GUILESS_MAIN(TestGigeSimulator)
#include "tst_GigeSimulator.moc"
