/*
 * Tests grabbing from start to loss on a GenericCamera connected to a simulated camera on
 * loopback. Each test gets a new rig from init(), a module from Connect() and usually a
 * CameraRecorder, then drives the module through Start, Stop, Close or a lost camera. Frames,
 * errors and states reach the recorder through queued connections, so they are seen only while the
 * test's event loop runs, which is what the QTRY macros do. Connect() initialises the module
 * before it touches the stream's resend settings, because these belong to the connection and must
 * be given again after a new Initialize.
 */
#include "CameraRig.h"
#include "GenericCamera.h"

#include "SimulatedScene.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <algorithm>

using namespace Test;
using Hv::Entity::ControlFrame;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Gige::Sim::CameraSetup;
using Hv::Gige::Sim::SimulatedCamera;
using Hv::Gige::Sim::SimulatedScene;
using Hv::Setting::VideoSettings;

namespace
{
// Generous: the whole suite also runs under the sanitizers, pinned to one core.
constexpr int FrameTimeoutMs = 20000;
// The camera gives up its controller; the library notices at its next heartbeat.
constexpr int RemovalTimeoutMs = 30000;

// Strictly increasing: 3 4 7 passes in spite of the gap, 3 4 4 fails as a picture delivered twice.
// A list of no or one frame passes.
bool IdsIncrease(const QList<FrameRecord>& frames)
{
    for (int i = 1; i < frames.size(); ++i)
        if (frames.at(i).Id <= frames.at(i - 1).Id)
            return false;
    return true;
}
} // namespace

// QtTest runs initTestCase() once, and init() and cleanup() around each test function and around
// each row of its _data function.
class GigeCameraAcquisitionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void framesArriveWhileGrabbing();
    void secondStartRunsNoSecondLoop();
    void captureTimesFollowTheCameraClock_data();
    void captureTimesFollowTheCameraClock();
    void captureTimesWithoutReferenceFollowThePcClock();
    void resizeWhileGrabbingRestartsTheLoop();
    void lockedNodeIsWrittenUnderTheLoop();
    void droppedPacketGivesOneCorruptedFrame_data();
    void droppedPacketGivesOneCorruptedFrame();
    void packetLostOnceIsAskedForAgain();
    void removalEndsGrabbingOnceAndInitializeConnectsAgain();
    void closeWhileGrabbingEndsTheLoop();
    void destroyingRightAfterStartDoesNotHang_data();
    void destroyingRightAfterStartDoesNotHang();
    void stopAndCloseWithoutALoopReturnAtOnce();
    void startCapturingReportsWhatStartThrows();
    void cameraControlledElsewhereIsRefused();
    void brokenDescriptionGivesConnectionError();

private:
    // askForLostPackets false: packet resend off, as Initialize leaves it.
    std::unique_ptr<GenericCamera> Connect(const VideoSettings& settings = VideoSettings(),
                                           bool askForLostPackets = true);

    // Holds the working directory set by PrepareCameraTests, so it has to last as long as the test
    // object.
    QTemporaryDir _folder;
    std::unique_ptr<CameraRig> _rig;
    // Belongs to the segment in _rig and is valid only as long as that rig.
    SimulatedCamera* _camera = nullptr;
};

void GigeCameraAcquisitionTest::initTestCase()
{
    PrepareCameraTests(_folder);
}

void GigeCameraAcquisitionTest::init()
{
    // The rig's constructor points discovery at its own segment, so a test finds just the camera
    // added here, in its initial state.
    _rig = std::make_unique<CameraRig>();
    _camera = _rig->AddCamera(CameraSetup());
}

void GigeCameraAcquisitionTest::cleanup()
{
    // The modules are locals of the test functions, so they have let go of the camera before it is
    // taken down here. QtTest calls this after a failed test too.
    _camera = nullptr;
    _rig.reset();
}

// Gives an initialised module with the longer frame retention in either case. An error from
// Initialize is not caught here, so tests that expect a refusal build their GenericCamera
// themselves.
std::unique_ptr<GenericCamera> GigeCameraAcquisitionTest::Connect(const VideoSettings& settings,
                                                                  bool askForLostPackets)
{
    auto camera = std::make_unique<GenericCamera>();
    // Settings pushed before a camera is connected are kept for the start-up.
    if (!settings.IsEmpty())
        ThrownError([&] { camera->SetParameters(settings); });
    // Comes after the settings, which the start-up applies, and before the stream options, which
    // need the connection made here.
    camera->Initialize();
    if (askForLostPackets)
        AskForLostPackets(*camera);
    else
        RetainFramesLonger(*camera);
    return camera;
}

void GigeCameraAcquisitionTest::framesArriveWhileGrabbing()
{
    const auto camera = Connect();
    // Made after Connect, so the states of the start-up are not recorded and the list checked at
    // the end begins with Running.
    CameraRecorder recorder(*camera);
    QCOMPARE(camera->GetStatus(), ModuleStatus::Ready);

    camera->Start();
    QVERIFY(camera->IsRunning());
    // The wait runs the event loop; without it the queued frames would not be delivered to this
    // thread.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= 5, FrameTimeoutMs);
    QCOMPARE(camera->GetStatus(), ModuleStatus::Running);
    QVERIFY(camera->IsGrabbing());

    // 800 x 400 pixels of three bytes, 960000 in all. The scene is drawn for picture 0, yet its
    // first pixel is compared with that of each recorded frame, so that pixel must not change from
    // picture to picture.
    QByteArray expected(800 * 400 * 3, '\0');
    SimulatedScene::DrawRgb(reinterpret_cast<uchar*>(expected.data()), 800, 400, 0, CameraSetup().FootFrame);
    for (const FrameRecord& frame : recorder.Frames)
    {
        QCOMPARE(frame.Kind, 1);
        QCOMPARE(frame.Width, 800);
        QCOMPARE(frame.Height, 400);
        QCOMPARE(frame.Size, 800 * 400 * 3);
        QCOMPARE(frame.Head, expected.left(3));
    }
    QVERIFY(IdsIncrease(recorder.Frames));

    camera->Stop();
    QVERIFY(!camera->IsGrabbing());
    QVERIFY(!camera->IsRunning());
    QCOMPARE(camera->GetStatus(), ModuleStatus::Ready);
    // The getters above change at once, but the recorded states are queued and may still be on
    // their way.
    QTRY_COMPARE(recorder.Statuses, (QList<ModuleStatus>{ModuleStatus::Running, ModuleStatus::Ready}));
    QCOMPARE(recorder.ErrorCodes(), QString());
}

void GigeCameraAcquisitionTest::secondStartRunsNoSecondLoop()
{
    const auto camera = Connect();
    CameraRecorder recorder(*camera);
    camera->Start();
    // Called while the first loop is running; it must neither throw nor start another.
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= 10, FrameTimeoutMs);
    // Two loops would share the pictures out of order or deliver some twice. A busy
    // machine may lose a picture outright, so a gap in the ids is no sign of either.
    QVERIFY(IdsIncrease(recorder.Frames));
    camera->Stop();
}

void GigeCameraAcquisitionTest::captureTimesFollowTheCameraClock_data()
{
    // The columns of a row belong together: ticksPerFrame times the tick length in nanoseconds,
    // divided by 1000, is microsecondsPerFrame. Changing one means changing the others.
    QTest::addColumn<quint64>("frequency");
    QTest::addColumn<quint64>("ticksPerFrame");
    QTest::addColumn<quint64>("microsecondsPerFrame");

    // 125 MHz: 8 ns a tick, 40 ms a frame.
    QTest::newRow("125 MHz") << quint64(125000000) << quint64(5000000) << quint64(40000);
    // 1 ns a tick: 40000000 ticks are again 40 ms, so the stamps must equal those of the row
    // above.
    QTest::newRow("1 GHz") << quint64(1000000000) << quint64(40000000) << quint64(40000);
    // 1 MHz: one tick is exactly one microsecond.
    QTest::newRow("1 MHz") << quint64(1000000) << quint64(33333) << quint64(33333);
}

void GigeCameraAcquisitionTest::captureTimesFollowTheCameraClock()
{
    QFETCH(quint64, frequency);
    QFETCH(quint64, ticksPerFrame);
    QFETCH(quint64, microsecondsPerFrame);

    // In microseconds, the unit of the frame stamps.
    const quint64 reference = Q_UINT64_C(1700000000123456);
    // frequency * 10 is ten seconds' worth of ticks in each row, 1250000000 at 125 MHz. The clock
    // is set before Connect, where the module reads the tick frequency.
    _camera->SetClockManual(frequency, frequency * 10, ticksPerFrame);
    VideoSettings settings;
    settings.Add(QStringLiteral("Reference"), reference);
    const auto camera = Connect(settings);
    // Gives 8, 1 and 1000 for the three rows.
    QCOMPARE(camera->GetNanosecondsPerTick(), quint64(1000000000) / frequency);
    CameraRecorder recorder(*camera);

    // LatchedTimesMismatch takes frame n to have id n + 1, so the first picture has to carry id 1.
    // This must come before Start sends anything.
    _camera->SetNextBlockId(1);
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= 5, FrameTimeoutMs);
    camera->Stop();

    // With a period of 40000 and one frame sent before the latch, id 3 must be stamped (3 - 1 - 1)
    // * 40000 = 40000 after the reference. The sum uses the id and not the place in the list, so a
    // lost picture does no harm.
    const QString mismatch = LatchedTimesMismatch(recorder.Frames, reference, microsecondsPerFrame);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void GigeCameraAcquisitionTest::captureTimesWithoutReferenceFollowThePcClock()
{
    const auto camera = Connect();
    CameraRecorder recorder(*camera);
    // Milliseconds turned into microseconds to compare with the stamps.
    const quint64 before = quint64(QDateTime::currentMSecsSinceEpoch()) * 1000;
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.Frames.isEmpty(), FrameTimeoutMs);
    const quint64 after = quint64(QDateTime::currentMSecsSinceEpoch()) * 1000;
    camera->Stop();
    // A running camera clock: the first picture lies within a frame or two of the start.
    const FrameRecord& first = recorder.Frames.first();
    // Allows 200 ms on either side. The margin is added to the smaller side instead of subtracted
    // from the other, since these are unsigned values. A frame without a stamp is recorded as 0
    // and fails here.
    QVERIFY2(first.Timestamp + 200000 >= before && first.Timestamp <= after + 200000,
             qPrintable(QStringLiteral("%1 %2 %3").arg(before).arg(first.Timestamp).arg(after)));
}

void GigeCameraAcquisitionTest::resizeWhileGrabbingRestartsTheLoop()
{
    const auto camera = Connect();
    CameraRecorder recorder(*camera);
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= 2, FrameTimeoutMs);

    // A copy is needed because the module's own bucket shares its live settings; changing that
    // would alter them before SetParameters could compare or apply anything.
    VideoSettings settings = CopyOfSettings(*camera);
    settings.Width = 640;
    settings.Height = 480;
    camera->SetParameters(settings);
    QVERIFY(camera->IsRunning());
    // Read from the simulated camera, so the size has reached the camera itself by the time
    // SetParameters returns.
    QCOMPARE(_camera->GetFeature(QStringLiteral("Width")), QStringLiteral("640"));

    // Pictures of the old size may still be queued, so this waits until the newest one has the new
    // width.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= 3 && recorder.Frames.last().Width == 640, FrameTimeoutMs);
    const int resized = recorder.Frames.size();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= resized + 3, FrameTimeoutMs);
    // Starts at the picture that ended the wait. If it was the fourth, the loop runs from index 3
    // through at least index 6, and no picture of the old size may turn up among them.
    for (int i = resized - 1; i < recorder.Frames.size(); ++i)
    {
        QCOMPARE(recorder.Frames.at(i).Width, 640);
        QCOMPARE(recorder.Frames.at(i).Height, 480);
        QCOMPARE(recorder.Frames.at(i).Size, 640 * 480 * 3);
    }
    QVERIFY(camera->IsGrabbing());
    QCOMPARE(recorder.ErrorCodes(), QString());
    camera->Stop();
}

void GigeCameraAcquisitionTest::lockedNodeIsWrittenUnderTheLoop()
{
    // The size is locked while the camera streams: the write stops the camera's
    // acquisition underneath the loop and starts it again.
    const auto camera = Connect();
    CameraRecorder recorder(*camera);
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.Frames.isEmpty(), FrameTimeoutMs);

    // The call returns what the camera made of the value: 1001 is asked for and 1004 is set, so
    // 1004 is the width to look for in the pictures.
    QCOMPARE(camera->SetCameraProperty(QStringLiteral("Width"), QStringLiteral("1001")), QStringLiteral("1004"));
    // Pictures of the new size keep coming: the renewed stream stays open.
    const auto wider = [&recorder] {
        // Counts matching pictures, as the list still begins with those of the old width.
        return std::count_if(recorder.Frames.cbegin(), recorder.Frames.cend(),
                             [](const FrameRecord& frame) { return frame.Width == 1004; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(wider() >= 10, FrameTimeoutMs);
    QVERIFY(camera->IsGrabbing());
    QCOMPARE(camera->GetStatus(), ModuleStatus::Running);
    // A loop that ended and was started anew would have left a Ready behind. The Ready of the
    // start-up came before the recorder existed.
    QVERIFY(!recorder.Statuses.contains(ModuleStatus::Ready));
    QCOMPARE(recorder.ErrorCodes(), QString());
    camera->Stop();
}

void GigeCameraAcquisitionTest::droppedPacketGivesOneCorruptedFrame_data()
{
    QTest::addColumn<bool>("askForLostPackets");
    // The program's own setting: the library gives a frame up as soon as the next
    // one begins.
    QTest::newRow("resend off, as Initialize leaves it") << false;
    // The camera answers that it no longer has the packet.
    QTest::newRow("lost packets asked for") << true;
}

void GigeCameraAcquisitionTest::droppedPacketGivesOneCorruptedFrame()
{
    QFETCH(bool, askForLostPackets);
    // Small pictures at a slow rate. Without resend, a packet that loopback loses on
    // a busy machine spoils its frame for good: the library's thread has a whole
    // frame period to read each picture, with room in its socket for all of it.
    VideoSettings settings;
    settings.Width = 160;
    settings.Height = 120;
    // Five pictures a second, which is 200 ms for each.
    settings.Framerate = DroppedPacketFramerate;
    const auto camera = Connect(settings, askForLostPackets);
    QVERIFY(camera->GetConnection() != nullptr);
    // Makes sure the row really runs with the resend setting it names before anything is dropped.
    QCOMPARE(camera->GetConnection()->GetBoolean(Hv::Gige::NodeMap::Stream, QStringLiteral("EnableResend")),
             askForLostPackets);
    CameraRecorder recorder(*camera);
    // Pictures (their ids) and corrupted-picture reports (0) in the order the grab loop
    // sent them: both come queued from its thread.
    QList<qint64> sent;
    // Declared after the list, so it is destroyed first and its connections end before the list
    // they write to is gone.
    QObject context;
    connect(
        camera.get(), &GenericCamera::NewFrame, &context,
        [&sent](Hv::Entity::DeviceFrame frame) { sent << frame.Id; }, Qt::QueuedConnection);
    connect(
        camera.get(), &GenericCamera::ErrorOccurred, &context,
        [&sent](ErrorHandler error)
        {
            if (error.Code == 4007)
                sent << 0;
        },
        Qt::QueuedConnection);
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= 3, FrameTimeoutMs);

    const int before = recorder.CountErrors(4007);
    // Dropped for good: a resend request does not bring this packet back, so both rows must end in
    // a report.
    _camera->DropNextPacket();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.CountErrors(4007) > before, FrameTimeoutMs);
    const int after = recorder.Frames.size();
    // The check below credits a report only when a picture follows it, so a few more have to
    // arrive before Stop.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= after + 5, FrameTimeoutMs);
    camera->Stop();
    // The list and the recorder are filled by separate queued connections. The comparison below
    // needs both to have received what was sent before Stop.
    QTRY_COMPARE(sent.size(), recorder.Frames.size() + recorder.CountErrors(4007));

    // The one picture dropped here is reported, once, by this module.
    QCOMPARE(recorder.ErrorCodes(), QStringLiteral("4007"));
    QCOMPARE(recorder.Errors.first().Sender, QStringLiteral("Test::GenericCamera"));
    // The camera's block ids are the ids of the delivered pictures, so the two can be compared
    // directly.
    const qint64 dropped = qint64(_camera->GetDroppedBlockId());
    QVERIFY(!sent.contains(dropped));
    // Every report stands for one picture missing from the ids between the pictures
    // delivered around it: no delivered picture is reported, none is reported twice,
    // and the one report comes where the dropped picture belongs.
    int reportsBetween = 0;
    // Reports seen since the last delivered picture; previous is that picture's id, or 0 while
    // there is none.
    int pending = 0;
    qint64 previous = 0;
    for (const qint64 id : qAsConst(sent))
    {
        if (id == 0)
        {
            ++pending;
            continue;
        }
        // Before the first picture there is no lower neighbour to measure from. A report there is
        // not counted, and the final check then fails.
        if (previous != 0)
        {
            QVERIFY2(id > previous, qPrintable(QStringLiteral("%1 after %2").arg(id).arg(previous)));
            // Between 4 and 6 one picture is missing, which leaves room for one report; between 4
            // and 5 there is room for none.
            QVERIFY2(pending <= id - previous - 1,
                     qPrintable(QStringLiteral("%1 reports between %2 and %3").arg(pending).arg(previous).arg(id)));
            QVERIFY2(pending == 0 || (previous < dropped && dropped < id),
                     qPrintable(QStringLiteral("a report between %1 and %2, picture %3 dropped")
                                    .arg(previous)
                                    .arg(id)
                                    .arg(dropped)));
            reportsBetween += pending;
        }
        pending = 0;
        previous = id;
    }
    // With picture 5 dropped, the sequence 3 4 0 6 7 gives 1: the report waits in pending until 6
    // arrives, and 4 < 5 < 6 holds.
    QCOMPARE(reportsBetween, 1);
}

void GigeCameraAcquisitionTest::packetLostOnceIsAskedForAgain()
{
    const auto camera = Connect();
    CameraRecorder recorder(*camera);
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= 3, FrameTimeoutMs);

    // Withheld a single time, so the same packet gets through when the library asks for it again.
    // Connect() has switched those requests on.
    _camera->DropNextPacketOnce();
    // The id stays 0 until a packet has really been dropped; reading it earlier would name no
    // picture.
    QTRY_VERIFY_WITH_TIMEOUT(_camera->GetDroppedBlockId() != 0, FrameTimeoutMs);
    const qint64 dropped = _camera->GetDroppedBlockId();
    // Pictures come in the order of their ids, so once a later one is here the repaired one must
    // be here as well.
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.Frames.isEmpty() && recorder.Frames.last().Id > dropped, FrameTimeoutMs);
    camera->Stop();

    // The packet came again on request, and its picture is whole.
    QCOMPARE(recorder.ErrorCodes(), QString());
    // At least one, since a busy machine may lose further packets that are then sent again too.
    QVERIFY(_camera->GetResentPacketCount() >= 1);
    const auto found = std::find_if(recorder.Frames.cbegin(), recorder.Frames.cend(),
                                    [dropped](const FrameRecord& frame) { return frame.Id == dropped; });
    QVERIFY2(found != recorder.Frames.cend(), qPrintable(QStringLiteral("picture %1 missing").arg(dropped)));
    QCOMPARE(found->Size, 800 * 400 * 3);
}

void GigeCameraAcquisitionTest::removalEndsGrabbingOnceAndInitializeConnectsAgain()
{
    VideoSettings settings;
    // Keeps the automatic gain at work when the camera goes, to show that it ends without an error
    // of its own.
    settings.GainAuto = true;
    const auto camera = Connect(settings);
    QVERIFY(camera->IsAutoGainActive());
    CameraRecorder recorder(*camera);
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= 3, FrameTimeoutMs);

    _camera->ReleaseControl();
    // Waits for the library to notice the loss by itself; nothing in the test tells the module
    // about it.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.CountErrors(5212), 1, RemovalTimeoutMs);
    // The loop ends and the connection goes on this thread, once the loop has ended.
    QTRY_VERIFY_WITH_TIMEOUT(!camera->IsConnected(), FrameTimeoutMs);
    QVERIFY(!camera->IsGrabbing());
    QVERIFY(!camera->IsRunning());
    QCOMPARE(camera->GetStatus(), ModuleStatus::Ready);
    QVERIFY(!camera->IsAutoGainActive());
    // One 5212 is required, and one 4007 is accepted for a picture that was cut short as the
    // camera went.
    QVERIFY2(recorder.ReportsOnlyTheLoss(), qPrintable(recorder.ErrorCodes()));
    QTRY_COMPARE(recorder.Statuses.last(), ModuleStatus::Ready);

    // The controller's reconnection: a new connection, and grabbing again.
    camera->Initialize();
    // Needed a second time, as the new connection starts with resend switched off.
    AskForLostPackets(*camera);
    QCOMPARE(camera->GetStatus(), ModuleStatus::Ready);
    QVERIFY(camera->IsConnected());
    QVERIFY(_camera->IsControlled());
    QVERIFY(camera->IsAutoGainActive());
    // The recorder still holds the frames from before the loss, so new ones are counted from here.
    const int before = recorder.Frames.size();
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= before + 3, FrameTimeoutMs);
    camera->Stop();
    // The first loss is still in the list, so a second 5212 after the reconnection would fail
    // here.
    QVERIFY2(recorder.ReportsOnlyTheLoss(), qPrintable(recorder.ErrorCodes()));
}

void GigeCameraAcquisitionTest::closeWhileGrabbingEndsTheLoop()
{
    const auto camera = Connect();
    CameraRecorder recorder(*camera);
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.Frames.isEmpty(), FrameTimeoutMs);

    // Called without a Stop before it, so Close has to end the loop itself before it returns.
    camera->Close();
    QVERIFY(!camera->IsGrabbing());
    QVERIFY(!camera->IsRunning());
    QCOMPARE(camera->GetStatus(), ModuleStatus::Ready);
    // The camera stays open for the next Start.
    QVERIFY(camera->IsConnected());
    const int before = recorder.Frames.size();
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() > before, FrameTimeoutMs);
    camera->Close();
}

void GigeCameraAcquisitionTest::destroyingRightAfterStartDoesNotHang_data()
{
    QTest::addColumn<bool>("waitForAFrame");
    QTest::newRow("at once") << false;
    QTest::newRow("after the first frame") << true;
}

void GigeCameraAcquisitionTest::destroyingRightAfterStartDoesNotHang()
{
    QFETCH(bool, waitForAFrame);
    // The rounds share one simulated camera, so Connect() succeeds again only if the module before
    // it gave up control.
    for (int round = 0; round < 3; ++round)
    {
        auto camera = Connect();
        CameraRecorder recorder(*camera);
        camera->Start();
        if (waitForAFrame)
            QTRY_VERIFY_WITH_TIMEOUT(!recorder.Frames.isEmpty(), FrameTimeoutMs);
        // Destroys the module while its loop is under way or, in the row without a wait, perhaps
        // before the pool thread has begun it. The recorder outlives the module here.
        camera.reset();
        // Checked without waiting: control must be free by the time the destructor returns.
        QVERIFY(!_camera->IsControlled());
    }
}

void GigeCameraAcquisitionTest::stopAndCloseWithoutALoopReturnAtOnce()
{
    // Never initialised, so there is neither a connection nor a loop, and the state has to stay
    // Idle.
    GenericCamera idle;
    idle.Stop();
    idle.Close();
    QCOMPARE(idle.GetStatus(), ModuleStatus::Idle);

    const auto camera = Connect();
    QElapsedTimer clock;
    clock.start();
    camera->Stop();
    camera->Close();
    camera->Close();
    // Far more than three calls with nothing to wait for can take, yet short enough to show one
    // that waits for a loop that was never started.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(camera->GetStatus(), ModuleStatus::Ready);
    QVERIFY(camera->IsConnected());
}

void GigeCameraAcquisitionTest::startCapturingReportsWhatStartThrows()
{
    GenericCamera camera;
    QSignalSpy errors(&camera, &GenericCamera::ErrorOccurred);
    // Start hands its error to the caller, while OnStartCapturing emits it. The count of 1 below
    // also shows that the throwing Start emitted nothing.
    QVERIFY_EXCEPTION_THROWN(camera.Start(), ErrorHandler);
    camera.OnStartCapturing();
    QCOMPARE(errors.count(), 1);
    // The first argument of the first emission. The spy is called directly on this thread, so no
    // waiting is needed.
    const auto error = errors.first().first().value<ErrorHandler>();
    // Without a connection Start already fails at AcquisitionMode, which the error's text names.
    QCOMPARE(error.Code, 4302);
    QCOMPARE(error.Text, QStringLiteral("AcquisitionMode"));
    QVERIFY(!camera.IsRunning());
}

void GigeCameraAcquisitionTest::cameraControlledElsewhereIsRefused()
{
    // Has to stay alive through the test, as it holds control of the camera that the second module
    // tries to open.
    const auto first = Connect();
    GenericCamera second;
    const ErrorHandler error = ThrownError([&] { second.Initialize(); });
    // 5209 and not 5205: discovery still finds the camera, and only opening it fails.
    QCOMPARE(error.Code, 5209);
    QVERIFY(!error.Text.isEmpty());
    QVERIFY(!second.IsConnected());
    QCOMPARE(second.GetStatus(), ModuleStatus::Idle);

    // The first keeps the camera.
    CameraRecorder recorder(*first);
    first->Start();
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.Frames.isEmpty(), FrameTimeoutMs);
    first->Stop();
}

void GigeCameraAcquisitionTest::brokenDescriptionGivesConnectionError()
{
    // Replaces the rig from init(), whose camera has a usable description. _camera points to that
    // old camera until it is set again below.
    _rig = std::make_unique<CameraRig>();
    CameraSetup setup;
    // Ends in the middle of an element, and its value refers to a node that is not defined, so no
    // node map can be built from it.
    setup.Description = QByteArrayLiteral("<RegisterDescription><Integer Name=\"Width\"><pValue>Nowhere");
    _camera = _rig->AddCamera(setup);
    GenericCamera camera;
    const ErrorHandler error = ThrownError([&] { camera.Initialize(); });
    // The camera is found, but its connection cannot be completed, which ConnectToCamera reports
    // with the same code as a refused one.
    QCOMPARE(error.Code, 5209);
    QVERIFY(!error.Text.isEmpty());
    QVERIFY(!camera.IsConnected());
    QCOMPARE(camera.GetStatus(), ModuleStatus::Idle);
}

// Runs the tests with a QCoreApplication: the queued signals need its event loop, but no display
// is required.
QTEST_GUILESS_MAIN(GigeCameraAcquisitionTest)
#include "tst_GigeCameraAcquisition.moc"
