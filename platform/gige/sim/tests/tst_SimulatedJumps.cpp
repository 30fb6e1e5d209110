// The simulated scene with a jumper landing again and again, as the run
// command's camera shows it: motion detection at its default sensitivity sees
// one motion around each landing, and nothing between two landings.

#include "SimulatedScene.h"

#include "controller/section/MotionDetector.h"
#include "entity/DeviceFrame.h"

#include <QProcess>
#include <QTest>

using Hv::Controller::Section::MotionDetector;
using Hv::Entity::DeviceFrame;
using Hv::Gige::Sim::SimulatedScene;

class TestSimulatedJumps : public QObject
{
    Q_OBJECT

private slots:
    void defaultSensitivitySeesEachLanding_data();
    void defaultSensitivitySeesEachLanding();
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
    frame.Size = width * height * 3;
    QVERIFY(frame.InitializeFrame());
    QList<int> starts;
    QList<int> ends;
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

    QCOMPARE(starts.size(), Landings);
    QCOMPARE(ends.size(), Landings);
    for (int i = 0; i < Landings; ++i)
    {
        const int landing = FootFrame + i * period;
        const QString seen = QStringLiteral("landing %1: motion %2 to %3").arg(landing).arg(starts[i]).arg(ends[i]);
        QVERIFY2(starts[i] >= landing - SimulatedScene::ApproachFrames && starts[i] <= landing, qPrintable(seen));
        QVERIFY2(ends[i] > landing && ends[i] < landing + period - SimulatedScene::ApproachFrames, qPrintable(seen));
    }
}

void TestSimulatedJumps::programRefusesBadJumpPeriods_data()
{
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
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 2);
    QVERIFY(program.readAllStandardError().contains("--jump-every"));
}

QTEST_GUILESS_MAIN(TestSimulatedJumps)
#include "tst_SimulatedJumps.moc"
