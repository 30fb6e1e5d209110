/*
 * Runs the camera module against simulated cameras and checks what reaches a recorder: pixels,
 * capture times, error codes and status changes. Each test connects through one helper, attaches
 * the recorder before Start, then waits for pictures by polling, since frames arrive while the
 * test's event loop runs. Two cameras normally share the rig, and the module is told by serial
 * number which one to use. Later tests disturb the stream by dropping a packet, releasing control
 * or destroying the module in mid-grab.
 */
#include "BaslerRig.h"

#include "SimulatedScene.h"

#include <QElapsedTimer>

#include <cstdlib>

using namespace Test;
using Hv::Entity::DeviceFrame;
using Hv::Enum::ModuleStatus;
using Hv::Gige::Sim::SimulatedCamera;
using Hv::Gige::Sim::SimulatedScene;
using Hv::Setting::VideoSettings;

namespace
{
// Generous: the suite also runs under the sanitizers, pinned to one core.
constexpr int FrameTimeoutMs = 20000;
// The camera gives up its controller; the library notices at its next heartbeat.
constexpr int RemovalTimeoutMs = 30000;
// Demosaicing blurs the strip's edges; its middle keeps the colour closely.
constexpr int ColourTolerance = 12;

// Packet-loss handling is set up only once initialization has succeeded; the module is returned
// either way, so callers check its state through their own assertions.
std::unique_ptr<TestBaslerCamera> Connect(const VideoSettings& settings = SmallSettings())
{
    auto camera = std::make_unique<TestBaslerCamera>();
    ThrownError([&] { camera->SetParameters(settings); });
    camera->SetMaster(QStringLiteral("21000001"));
    if (InitializeOrFail(*camera))
        AskForLostPackets(*camera);
    return camera;
}
} // namespace

// Pictures from simulated Basler cameras: BayerRG8 delivered as RGB frames,
// stamped from the camera's clock; the loss of the camera.
class BaslerAcquisitionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // Qt Test calls init and cleanup around every test function and every data row, so no camera
    // state carries over.
    void cleanup();

    void framesAreRgbWithTheStrip();
    void captureTimesAreExact_data();
    void captureTimesAreExact();
    void droppedPacketGivesOneCorruptedFrame();
    void removalWithAutoGainEndsGrabbingAndInitializeConnectsAgain();
    void destroyingWhileGrabbingDoesNotHang();

private:
    QTemporaryDir _folder;
    std::unique_ptr<BaslerRig> _rig;
    // Both pointers are borrowed: the rig owns the simulated cameras, so they are valid only while
    // it lives.
    SimulatedCamera* _first = nullptr;
    SimulatedCamera* _second = nullptr;
};

void BaslerAcquisitionTest::initTestCase()
{
    PrepareCameraTests(_folder);
}

void BaslerAcquisitionTest::init()
{
    _rig = std::make_unique<BaslerRig>();
    _first = _rig->AddCamera(QStringLiteral("21000001"));
    _second = _rig->AddCamera(QStringLiteral("21000002"));
}

void BaslerAcquisitionTest::cleanup()
{
    // Cleared before the rig goes, so neither pointer outlives its camera.
    _first = nullptr;
    _second = nullptr;
    _rig.reset();
}

void BaslerAcquisitionTest::framesAreRgbWithTheStrip()
{
    const auto camera = Connect();
    CameraRecorder recorder(*camera, true);
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Pictures.size() >= 3, FrameTimeoutMs);
    camera->Stop();
    QCOMPARE(recorder.ErrorCodes(), QString());
    // Selecting 21000001 must leave the other camera on the segment idle.
    QVERIFY(!_second->IsAcquiring());

    const DeviceFrame& frame = recorder.Pictures.last();
    QCOMPARE(frame.Kind, 1);
    QCOMPARE(frame.Width, 160);
    QCOMPARE(frame.Height, 120);
    // Three bytes a pixel with no row padding: 160 × 120 × 3 = 57600.
    QCOMPARE(frame.Size, 160 * 120 * 3);
    QVERIFY(frame.GetPixels() != nullptr);
    const int column = SimulatedScene::StripColumn(160);
    const int row = SimulatedScene::StripRow(120);
    // Rows are packed, so the byte offset is the pixel index times three; row 2, column 5 would
    // start at (2 × 160 + 5) × 3 = 975.
    const uchar* pixel = frame.GetPixels() + (row * 160 + column) * 3;
    const auto colour = SimulatedScene::StripColour();
    const QString seen = QStringLiteral("%1 %2 %3").arg(pixel[0]).arg(pixel[1]).arg(pixel[2]);
    QVERIFY2(std::abs(int(pixel[0]) - int(colour.R)) <= ColourTolerance, qPrintable(seen));
    QVERIFY2(std::abs(int(pixel[1]) - int(colour.G)) <= ColourTolerance, qPrintable(seen));
    QVERIFY2(std::abs(int(pixel[2]) - int(colour.B)) <= ColourTolerance, qPrintable(seen));
}

void BaslerAcquisitionTest::captureTimesAreExact_data()
{
    QTest::addColumn<bool>("readable");
    QTest::addColumn<quint64>("frequency");

    QTest::newRow("125 MHz declared") << true << quint64(125000000);
    // A camera whose frequency cannot be read runs at the usual 125 MHz.
    QTest::newRow("frequency unreadable") << false << quint64(125000000);
    // The highest frequency the module still believes, so this row tests the inclusive end of the
    // range.
    QTest::newRow("1 GHz declared") << true << quint64(1000000000);
}

void BaslerAcquisitionTest::captureTimesAreExact()
{
    QFETCH(bool, readable);
    QFETCH(quint64, frequency);

    // The frequency belongs to the camera's setup, so the rig from init is replaced. That destroys
    // its cameras, which is why both pointers are reassigned below.
    _rig = std::make_unique<BaslerRig>();
    Hv::Gige::Sim::CameraSetup setup = BaslerRig::BaslerSetup(QStringLiteral("21000001"));
    setup.TickFrequencyReadable = readable;
    setup.TickFrequency = frequency;
    _first = _rig->Segment->AddCamera(setup);
    _second = nullptr;

    // One frame a second of the camera clock: each is one whole second after the last.
    const quint64 reference = Q_UINT64_C(1700000000123456);
    // The 7 ticks beyond ten whole seconds exercise the cut toward zero: at 125 MHz, 1250000007
    // ticks are 10000000.056 microseconds, kept as 10000000.
    _first->SetClockManual(frequency, frequency * 10 + 7, frequency);
    VideoSettings settings = SmallSettings();
    settings.Add(QStringLiteral("Reference"), reference);
    const auto camera = Connect(settings);
    // In the unreadable row this passes because the module keeps its default of 125 MHz.
    QCOMPARE(camera->GetTickFrequency(), frequency);
    CameraRecorder recorder(*camera, true);
    _first->SetNextBlockId(1);
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Pictures.size() >= 4, FrameTimeoutMs);
    camera->Stop();

    // One frame a second.
    const QString mismatch = LatchedTimesMismatch(recorder.Pictures, reference, 1000000);
    // The step passed above is in microseconds, so consecutive pictures must lie exactly 1000000
    // apart whichever tick frequency the row uses.
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void BaslerAcquisitionTest::droppedPacketGivesOneCorruptedFrame()
{
    VideoSettings settings = SmallSettings();
    settings.Framerate = DroppedPacketFramerate;
    const auto camera = Connect(settings);
    CameraRecorder recorder(*camera, true);
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Pictures.size() >= 3, FrameTimeoutMs);
    // Taken before the drop, so the wait below ends only on a newly reported error.
    const int spoiledBefore = recorder.CountErrors(4007);

    _first->DropNextPacket();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.CountErrors(4007) > spoiledBefore, FrameTimeoutMs);
    // Three more pictures after the error show that one spoiled picture does not end the grab
    // loop.
    const int after = recorder.Pictures.size();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Pictures.size() >= after + 3, FrameTimeoutMs);
    camera->Stop();
    // Time-outs of the 500 ms wait are no corrupted frames: only the spoiled
    // picture is reported, once.
    QCOMPARE(recorder.ErrorCodes(), QStringLiteral("4007"));
    // The class name comes from the runtime meta-object, so the expected sender is the test
    // subclass, not its base.
    QCOMPARE(recorder.Errors.first().Sender, QString::fromLatin1(camera->metaObject()->className()));
    // The spoiled picture must be reported without being delivered, so no recorded picture may
    // carry its block id.
    for (const DeviceFrame& picture : qAsConst(recorder.Pictures))
        QVERIFY(picture.Id != qint64(_first->GetDroppedBlockId()));
}

void BaslerAcquisitionTest::removalWithAutoGainEndsGrabbingAndInitializeConnectsAgain()
{
    VideoSettings settings = SmallSettings();
    settings.GainAuto = true;
    const auto camera = Connect(settings);
    // Confirms the precondition: without active auto gain the loss would not be tested together
    // with it.
    QVERIFY(camera->IsAutoGainActive());
    CameraRecorder recorder(*camera, true);
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Pictures.size() >= 3, FrameTimeoutMs);

    _first->ReleaseControl();
    // Exactly one loss report is expected, however many operations fail once control is gone.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.CountErrors(5212), 1, RemovalTimeoutMs);
    // Polled separately, because the error may be recorded before the connection has been taken
    // down.
    QTRY_VERIFY_WITH_TIMEOUT(!camera->IsConnected(), FrameTimeoutMs);
    QVERIFY(!camera->IsGrabbing());
    QVERIFY(!camera->IsRunning());
    // After the loss the module must be back at Ready, the state from which it can be initialized
    // and started again.
    QCOMPARE(camera->GetStatus(), ModuleStatus::Ready);
    QTRY_COMPARE(recorder.Statuses.last(), ModuleStatus::Ready);
    QVERIFY2(recorder.ReportsOnlyTheLoss(), qPrintable(recorder.ErrorCodes()));

    // The camera is back: the controller's reconnection works and grabs again.
    InitializeOrFail(*camera);
    AskForLostPackets(*camera);
    QCOMPARE(camera->GetStatus(), ModuleStatus::Ready);
    QVERIFY(camera->IsConnected());
    QVERIFY(_first->IsControlled());
    // The recorder still holds the pictures from before the loss, so new ones are counted from
    // here.
    const int before = recorder.Pictures.size();
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Pictures.size() >= before + 3, FrameTimeoutMs);
    camera->Stop();
    // Checked again so that errors from the second connection or run would also show.
    QVERIFY2(recorder.ReportsOnlyTheLoss(), qPrintable(recorder.ErrorCodes()));
}

void BaslerAcquisitionTest::destroyingWhileGrabbingDoesNotHang()
{
    auto camera = Connect();
    CameraRecorder recorder(*camera, true);
    camera->Start();
    // Waiting for a picture ensures the loop is really running when the module is destroyed.
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.Pictures.isEmpty(), FrameTimeoutMs);
    QElapsedTimer timer;
    timer.start();
    // Destroyed without Stop, so the destructor itself has to end the grabbing.
    camera.reset();
    // One pass of the loop waits at most 500 ms.
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    // The simulated camera may notice the release a little later, so its side is polled instead of
    // read once.
    QTRY_VERIFY_WITH_TIMEOUT(!_first->IsControlled(), FrameTimeoutMs);
}

QTEST_GUILESS_MAIN(BaslerAcquisitionTest)
#include "tst_BaslerAcquisition.moc"
