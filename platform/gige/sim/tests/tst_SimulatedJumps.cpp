// The simulated scene with a jumper landing again and again, as the run
// command's camera shows it: motion detection at its default sensitivity sees
// one motion around each landing, and nothing between two landings; the
// landings keep to the camera's clock whatever frame rate the camera is set to.

#include "AravisTest.h"
#include "SimulatedScene.h"
#include "SimulatedSegment.h"

#include "controller/section/MotionDetector.h"
#include "entity/DeviceFrame.h"

#include <QProcess>
#include <QTest>

using Hv::Controller::Section::MotionDetector;
using Hv::Entity::DeviceFrame;
using Hv::Gige::Sim::CameraSetup;
using Hv::Gige::Sim::SimulatedCamera;
using Hv::Gige::Sim::SimulatedScene;
using Hv::Gige::Sim::SimulatedSegment;
using namespace AravisTest;

// Qt Test runs the private slots as tests, calling each one once for every row that the slot of
// the same name ending in _data adds. The first test draws frames and feeds them straight to the
// detector, the second receives them through Aravis from a simulated camera, and the third only
// starts the program with bad arguments.
class TestSimulatedJumps : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test knows this name and calls it once after the last test, although it is declared
    // first.
    void cleanupTestCase();
    void defaultSensitivitySeesEachLanding_data();
    void defaultSensitivitySeesEachLanding();
    void landingsKeepToTheCameraClock_data();
    void landingsKeepToTheCameraClock();
    void programRefusesBadJumpPeriods_data();
    void programRefusesBadJumpPeriods();
};

void TestSimulatedJumps::defaultSensitivitySeesEachLanding_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // The band between the highest and the lowest calibration point, in percent of the height.
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    // Counted in frames, not in time: at 25 frames a second, 200 frames are 8 s and 50 frames are
    // 2 s.
    QTest::addColumn<int>("period");
    QTest::newRow("run command, board's whole length") << 640 << 480 << 10 << 90 << 200;
    QTest::newRow("run command, around the landing") << 640 << 480 << 55 << 80 << 200;
    QTest::newRow("small picture, every 2 s") << 160 << 120 << 10 << 90 << 50;
}

void TestSimulatedJumps::defaultSensitivitySeesEachLanding()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, period);
    constexpr int FootFrame = 25;
    constexpr int Landings = 3;

    MotionDetector detector;
    const int x = SimulatedScene::FootColumn(width);
    // The four points go round an upright strip 50 pixels wide that starts at the foot's column.
    // Multiplying before dividing matters in integers: 480 * 10 / 100 gives row 48, while 10 / 100
    // first would give 0.
    detector.SetRegionPoint(0, x, height * top / 100);
    detector.SetRegionPoint(1, x, height * bottom / 100);
    detector.SetRegionPoint(2, x + 50, height * bottom / 100);
    detector.SetRegionPoint(3, x + 50, height * top / 100);
    detector.BuildGrid(width);
    // The default sensitivity.
    detector.SetThreshold(35);
    detector.SetAmount(3.0);
    detector.SetEnabled(true);
    detector.SetArmed(true);

    DeviceFrame frame;
    frame.Width = width;
    frame.Height = height;
    // Three bytes a pixel, for the RGB picture that DrawRgb writes.
    frame.Size = width * height * 3;
    QVERIFY(frame.InitializeFrame());
    QList<int> starts;
    QList<int> ends;
    // Stops one frame before the approach to a fourth landing, which would otherwise start a
    // motion too many. With a period of 200 the landings are at 25, 225 and 425, the next would be
    // at 625, and the last frame drawn is 624 less the approach frames.
    const int last = FootFrame + (Landings - 1) * period + period - SimulatedScene::ApproachFrames - 1;
    for (int number = 0; number <= last; ++number)
    {
        SimulatedScene::DrawRgb(frame.GetPixels(), width, height, quint64(number), FootFrame, period);
        const MotionDetector::Report report = detector.Process(frame);
        if (report.started)
            starts.append(number);
        if (report.ended)
        {
            ends.append(number);
            // The operator arms again for the next jump.
            detector.SetArmed(true);
        }
    }

    // A failed comparison returns from the test, so the loop below indexes both lists only when
    // each holds one entry per landing.
    QCOMPARE(starts.size(), Landings);
    QCOMPARE(ends.size(), Landings);
    for (int i = 0; i < Landings; ++i)
    {
        const int landing = FootFrame + i * period;
        const QString seen = QStringLiteral("landing %1: motion %2 to %3").arg(landing).arg(starts[i]).arg(ends[i]);
        // A motion may start anywhere from the first approach frame up to the landing itself. It
        // must end after the landing but before the next approach: for the landing at 225 with a
        // period of 200, the end lies between 226 and 424 less the approach frames.
        QVERIFY2(starts[i] >= landing - SimulatedScene::ApproachFrames && starts[i] <= landing, qPrintable(seen));
        QVERIFY2(ends[i] > landing && ends[i] < landing + period - SimulatedScene::ApproachFrames, qPrintable(seen));
    }
}

void TestSimulatedJumps::landingsKeepToTheCameraClock_data()
{
    QTest::addColumn<int>("framesPerSecond");
    // The camera's own rate, and the rate the program sets on it.
    QTest::newRow("25 fps") << 25;
    QTest::newRow("20 fps") << 20;
}

void TestSimulatedJumps::landingsKeepToTheCameraClock()
{
    QFETCH(int, framesPerSecond);
    constexpr int FootFrame = 5;
    constexpr qint64 JumpPeriodNs = 2000000000;
    constexpr int Landings = 3;
    // Declared before the device and the stream, so that it is destroyed after them and the camera
    // outlives its connection.
    SimulatedSegment segment;
    CameraSetup setup;
    setup.Serial = QStringLiteral("JMP%1").arg(framesPerSecond);
    setup.Width = 160;
    setup.Height = 120;
    setup.FrameRate = 25.0;
    setup.FootFrame = FootFrame;
    setup.JumpPeriodMs = int(JumpPeriodNs / 1000000);
    SimulatedCamera* camera = segment.AddCamera(setup);
    // The setup above keeps 25 in both rows, so the 20 fps row tests a rate changed on the camera
    // afterwards. Two seconds are then 40 frames instead of 50, and a scene that counted its jumps
    // in frames of the old rate would land late.
    camera->SetFeature(QStringLiteral("AcquisitionFrameRate"), QString::number(framesPerSecond));
    // A clock that moves by one frame period a frame: the same times on a busy machine.
    const qint64 periodNs = 1000000000 / framesPerSecond;
    camera->SetClockManual(1000000000, 0, quint64(periodNs));

    DevicePtr device = OpenDevice(segment.GetInterface().Address, camera->GetAddress());
    QVERIFY(device);
    StreamPtr stream = CreateStream(device.get(), 8);
    QVERIFY(stream);
    GErrorHolder error;
    arv_device_execute_command(device.get(), "AcquisitionStart", &error);
    QVERIFY2(!error, qPrintable(error.Text()));

    // A landing is the first frame with the foot on the board after one without.
    const size_t foot = (size_t(SimulatedScene::FootRow(120)) * 160 + size_t(SimulatedScene::FootColumn(160))) * 3;
    QList<qint64> landings;
    qint64 start = -1;
    bool footDown = false;
    for (int frame = 0; landings.size() < Landings; ++frame)
    {
        // Bounds the wait when landings fail to appear. At 25 fps the limit is 5 + 3 * 50 = 155
        // frames and the third landing is due at frame 105, so about one jump period is left to
        // spare.
        QVERIFY2(frame < FootFrame + Landings * int(JumpPeriodNs / periodNs), "every landing within its time");
        // The timeout is in microseconds, so 5 s; the result is null when no buffer arrives by
        // then.
        ArvBuffer* buffer = arv_stream_timeout_pop_buffer(stream.get(), 5000000);
        QVERIFY(buffer);
        const auto status = arv_buffer_get_status(buffer);
        const auto timestamp = qint64(arv_buffer_get_timestamp(buffer));
        size_t size = 0;
        const auto* pixels = static_cast<const uchar*>(arv_buffer_get_data(buffer, &size));
        // The size is checked first, so a short or empty buffer counts as no foot and is not read
        // beyond its end.
        const bool down = size > foot && pixels[foot] == SimulatedScene::FootColour().R;
        // Pushing gives the buffer back to the stream, which may fill it again, so everything
        // needed from it is read before this. The status is compared only afterwards, so a failed
        // comparison does not keep the buffer from the stream.
        arv_stream_push_buffer(stream.get(), buffer);
        QCOMPARE(int(status), int(ARV_BUFFER_STATUS_SUCCESS));
        // Times are taken relative to the first buffer received, which drops the clock's starting
        // value. The -1 marks that no buffer has come yet.
        if (start < 0)
            start = timestamp;
        // Only the change from no foot to foot counts, so a foot that stays down for many frames
        // gives one landing.
        if (down && !footDown)
            landings << timestamp - start;
        footDown = down;
    }
    arv_device_execute_command(device.get(), "AcquisitionStop", nullptr);

    // At the foot frame, then every jump period of the camera's time.
    QList<qint64> expected;
    // The foot frame is a number of frames and the jump period a time, so only the first part
    // changes with the rate: 200, 2200 and 4200 ms at 25 fps, but 250, 2250 and 4250 ms at 20 fps.
    for (int i = 0; i < Landings; ++i)
        expected << FootFrame * periodNs + i * JumpPeriodNs;
    QCOMPARE(landings, expected);
}

void TestSimulatedJumps::programRefusesBadJumpPeriods_data()
{
    // Kept as text because it goes onto the command line as it stands, including the row that is
    // no number.
    QTest::addColumn<QString>("seconds");
    QTest::newRow("one second") << "1";
    QTest::newRow("negative") << "-8";
    QTest::newRow("over an hour") << "3601";
    QTest::newRow("no number") << "often";
}

void TestSimulatedJumps::programRefusesBadJumpPeriods()
{
    QFETCH(QString, seconds);
    QProcess program;
    program.start(QStringLiteral(GIGE_CAMERA_SIM), {QStringLiteral("--jump-every"), seconds});
    // Also fails when the program cannot be started, or when it accepts the period and goes on
    // running past the 30 s.
    QVERIFY(program.waitForFinished(30000));
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 2);
    // The message must name the option, which tells this refusal from another failure with the
    // same exit code.
    QVERIFY(program.readAllStandardError().contains("--jump-every"));
}

void TestSimulatedJumps::cleanupTestCase()
{
    // Every device and stream is a local of its test and gone by now, so Aravis can release its
    // global state.
    arv_shutdown();
}

// Makes a main with a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestSimulatedJumps)
#include "tst_SimulatedJumps.moc"
