/*
 * Drives the motion detector through a camera section on a scripted camera and checks when a
 * motion starts, when it ends and what the reports say. Calibration points, clicked or set
 * directly, fix a grid of sample points; FramesNeeded pictures then teach the background, and
 * later pictures are compared with it sample by sample. The order matters: a new grid or a reinit
 * starts the learning again, and a motion starts only while the section is both armed and enabled.
 * The end of a motion disarms the section. Each test builds its own Rig, so no detector state
 * passes from one to the next.
 */
#include "controller/section/CalculationSection.h"
#include "controller/section/CameraSection.h"
#include "controller/section/MotionDetector.h"
#include "setting/VideoSettings.h"
#include "support/CalibrationFixtures.h"
#include "support/CameraSectionFixtures.h"
#include "support/ScriptedModules.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <memory>

using Hv::Controller::Section::CalculationSection;
using Hv::Controller::Section::CameraSection;
using Hv::Controller::Section::MotionDetector;
using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceFrame;
using Hv::Entity::MotionStatusFrame;
using namespace Test;

namespace
{

// A camera section on a scripted camera of the given picture width, with spies on
// the detector's signals; frames are handed to the section as the camera's
// queued connection would, on the section's thread.
struct Rig
{
    // The width goes into the camera's parameters before the section is built, so it is in place
    // from the section's constructor on. It decides the grid's columns, which lie 20 pixels apart:
    // a width of 60 gives columns 0, 20 and 40.
    explicit Rig(int cameraWidth = BoardScene::Width)
    {
        Hv::Setting::VideoSettings(camera.GetParameters()).Width = cameraWidth;
        section = std::make_unique<CameraSection>(&controller, &camera);
        starts = std::make_unique<QSignalSpy>(section.get(), &CameraSection::StartMotion);
        ends = std::make_unique<QSignalSpy>(section.get(), &CameraSection::EndMotion);
        reports = std::make_unique<QSignalSpy>(section.get(), &CameraSection::NewMotionStatus);
    }

    // Returns the report caused by this one frame. The spy records while OnNewFrame runs, so the
    // report is in the list on return. If the frame caused no report, or more than one, a default
    // status comes back instead of a report that belongs to another frame.
    MotionStatusFrame Send(const DeviceFrame& frame)
    {
        const int before = reports->count();
        section->OnNewFrame(frame);
        if (reports->count() != before + 1)
            return MotionStatusFrame();
        return qvariant_cast<MotionStatusFrame>(reports->last().at(0));
    }
    MotionStatusFrame Send(const Picture& picture) { return Send(picture.ToFrame()); }

    void ArmAndEnable()
    {
        // A sample counts as changed when it differs by more than 35 grey levels, and a motion
        // needs more than 10 percent of the samples changed. The expected counts in the tests
        // below rest on these two numbers.
        section->SetMotionIntensityDiff(35);
        section->SetMotionAmountOfDiffPixels(10.0);
        section->SetMotionEnabled(true);
        // This call flips the state, so it arms only because a new section starts disarmed. A
        // second ArmAndEnable on the same rig would disarm it again.
        section->ToggleArmMotionDetection();
    }

    // Declaration order is also lifetime order: the section holds pointers to the controller and
    // the camera, so both must be built before it and destroyed after it. The spies watch the
    // section and go first.
    SectionController controller;
    ScriptedDevice camera;
    std::unique_ptr<CameraSection> section;
    std::unique_ptr<QSignalSpy> starts;
    std::unique_ptr<QSignalSpy> ends;
    std::unique_ptr<QSignalSpy> reports;
};

// Clicks a calibration whose points lie on the given rows, through the real
// calculation section wired to the camera section as the controller wires them.
void ClickCalibration(CalculationSection& calculation, int top, int bottom, int clicks = 4)
{
    // A calibration must be started before the clicks, and only the fourth click completes it. The
    // number of clicks must stay within 0 to 4, the size of the array below.
    calculation.StartCalibration();
    const QPoint points[] = {{100, top}, {100, bottom}, {500, bottom}, {500, top}};
    for (int i = 0; i < clicks; ++i)
        calculation.UserStreamAction(MakeAction(points[i].x(), points[i].y()));
}

// The band of the board scene: rows 180 to 250, sampled at 180, 193, ... 245:
// 32 columns by 6 rows, 192 samples, so 19 changed samples are still no motion.
constexpr int BandTop = 180;
// The lower bound of the band. After 245 the next step of 13 rows would be 258, which lies past
// it, so 245 is the last sampled row.
constexpr int BandBottom = 250;

// The foot over columns 260 to 379 (6 sample columns) reaching down to the given row.
QRect Foot(int bottom)
{
    // A QRect made from two points includes both corners. The sample columns hit are 260, 280,
    // 300, 320, 340 and 360. Down to row 185 the foot covers only sample row 180, so 6 samples;
    // down to 225 it covers 180, 193, 206 and 219, so 24.
    return QRect(QPoint(260, 40), QPoint(379, bottom));
}

// The worked grid: rows 100, 100, 300 and 310 with a camera 60 pixels wide give
// 3 columns by 17 rows, 51 samples; amount 10 puts the limit at 5.
Hv::Entity::DeviceMeta WorkedPoints()
{
    // The band runs from the smallest to the largest of the four rows, here 100 to 310. In steps
    // of 13 the last sampled row is 100 + 16 * 13 = 308. Ten percent of 51 is 5.1, of which the
    // whole part 5 is the limit.
    return MakeLines({0, 100}, {0, 100}, {0, 300}, {0, 310});
}

// A flat grey picture of the worked grid's size with the first count samples
// (column by column) brightened by difference.
Picture WorkedPicture(const MotionDetector& detector, int count, int difference, quint8 grey = 100)
{
    // The size must cover the whole grid, whose last sample is at column 40, row 308; a smaller
    // picture would leave samples unread.
    Picture picture(60, 320, grey);
    const QVector<QPoint>& samples = detector.GetSamples();
    // A count above the number of samples changes them all. The sum of grey and difference must
    // stay within 0 to 255, or the cast to a byte would wrap it; a negative difference darkens the
    // sample.
    for (int i = 0; i < count && i < samples.size(); ++i)
        picture.SetGrey(samples[i].x(), samples[i].y(), static_cast<quint8>(grey + difference));
    return picture;
}

// Sends the same picture repeatedly, so the background becomes exactly that picture. With the
// default count the next frame is the first one compared.
void Learn(Rig& rig, const Picture& picture, int frames = MotionDetector::FramesNeeded)
{
    for (int i = 0; i < frames; ++i)
        rig.Send(picture);
}

} // namespace

// Qt Test runs the private slots in the order declared here, after initTestCase. A slot with a
// matching _data slot runs once for each row, and each run starts with a new Rig.
class tst_MotionDetection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void footLandingOnTheBoard();
    void startNeedsArmedAndEnabled_data();
    void startNeedsArmedAndEnabled();
    void footOutsideTheBandTriggersNothing();
    void calibrationClickPausesUntilTheFourth();

    void workedGrid();
    void limitOfTheAmount_data();
    void limitOfTheAmount();
    void thresholdIsStrict_data();
    void thresholdIsStrict();
    void learningTakesTwentyFrames();
    void switchingOffEndsTheMotion();
    void relearningKeepsTheMotion();
    void newGridKeepsTheMotion();
    void storedBands_data();
    void storedBands();
    void framesWithoutSamplesOnlyReport();
    void reportsAndCommandsCarryTheTime();
    void loadingNeedsALine();

private:
    // A member, so the directory outlives all the tests that run inside it; QTemporaryDir removes
    // it when the test object is destroyed.
    QTemporaryDir _dir;
};

void tst_MotionDetection::initTestCase()
{
    // Test mode turns standard locations to test directories, and the current directory moves to a
    // temporary one. Both happen before the first section exists, so files written to either place
    // stay away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_dir.isValid());
    QVERIFY(QDir::setCurrent(_dir.path()));
}

void tst_MotionDetection::footLandingOnTheBoard()
{
    Rig rig;
    CalculationSection calculation(&rig.controller);
    // Must be connected before the first click, because the clicks reach the camera section only
    // through this signal.
    QObject::connect(&calculation, &CalculationSection::CurrentCalibrationSlot, rig.section.get(),
                     &CameraSection::OnCalculatorCurrentCalibrationSlot);
    ClickCalibration(calculation, BandTop, BandBottom);
    const MotionDetector& detector = rig.section->GetMotionDetector();
    QVERIFY(detector.IsGridReady());
    QCOMPARE(detector.GetSamples().size(), 32 * 6);
    rig.ArmAndEnable();

    int frame = 0;
    // QCOMPARE evaluates its arguments once, so each pass sends one frame. While learning, nothing
    // is compared and the share stays 0.
    for (; frame < MotionDetector::FramesNeeded; ++frame)
        QCOMPARE(rig.Send(BoardScene::Draw(frame)).ChangedPercent, 0.0);
    // The noise alone never counts.
    for (int i = 0; i < 10; ++i, ++frame)
    {
        const MotionStatusFrame status = rig.Send(BoardScene::Draw(frame));
        QCOMPARE(status.ChangedPercent, 0.0);
        QVERIFY(status.AverageDifference < 10);
        QVERIFY(status.Armed);
    }

    // The foot comes down into the band: 6, 12, 18 changed samples are no motion; 24 are.
    const int bottoms[] = {185, 200, 215};
    // Ten percent of 192 is 19.2, so the limit is 19. The lower edges 185, 200 and 215 change 6,
    // 12 and 18 samples, which shows in the share but starts nothing.
    for (int bottom : bottoms)
    {
        const MotionStatusFrame status = rig.Send(BoardScene::Draw(frame++, Foot(bottom)));
        QVERIFY(status.ChangedPercent > 0.0);
        QCOMPARE(rig.starts->count(), 0);
    }
    // Row 225 brings in a fourth sample row: 24 samples, or 12.5 percent, is the first count over
    // the limit.
    MotionStatusFrame status = rig.Send(BoardScene::Draw(frame++, Foot(225)));
    QCOMPARE(status.ChangedPercent, 24 * 100.0 / 192);
    QCOMPARE(rig.starts->count(), 1);
    QVERIFY(status.Armed);

    // Standing on the board: one motion, however long.
    for (int i = 0; i < 3; ++i)
        rig.Send(BoardScene::Draw(frame++, Foot(235)));
    QCOMPARE(rig.starts->count(), 1);
    QCOMPARE(rig.ends->count(), 0);

    // The foot lifts: the motion ends within a few frames (the background has
    // taken in some of the shoe meanwhile) and the detector disarms.
    int quietFrames = 0;
    // The bound of 5 keeps the loop finite: if the end never comes, the count below fails instead
    // of the test hanging.
    while (rig.ends->isEmpty() && quietFrames < 5)
    {
        status = rig.Send(BoardScene::Draw(frame++));
        ++quietFrames;
    }
    QCOMPARE(rig.ends->count(), 1);
    // The report of the ending frame already shows the section disarmed, so disarming comes before
    // the report is sent.
    QVERIFY(!status.Armed);
    QVERIFY(!rig.section->getArmMotionDetection());

    // Disarmed, a second landing is no motion.
    rig.Send(BoardScene::Draw(frame++, Foot(235)));
    QCOMPARE(rig.starts->count(), 1);
    // The variable frame was raised once for each picture sent, so this proves one report per
    // frame through learning, motion, end and disarmed state alike.
    QCOMPARE(rig.reports->count(), frame);
}

void tst_MotionDetection::startNeedsArmedAndEnabled_data()
{
    QTest::addColumn<bool>("armed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("starts");

    // Only the combination of both flags may start a motion; the other rows show that neither is
    // enough alone.
    QTest::newRow("armed and enabled") << true << true << 1;
    QTest::newRow("not armed") << false << true << 0;
    QTest::newRow("not enabled") << true << false << 0;
    QTest::newRow("neither") << false << false << 0;
}

void tst_MotionDetection::startNeedsArmedAndEnabled()
{
    QFETCH(bool, armed);
    QFETCH(bool, enabled);
    QFETCH(int, starts);

    Rig rig;
    rig.section->SetCalibrationPoints(
        MakeLines({100, BandTop}, {100, BandBottom}, {500, BandBottom}, {500, BandTop}));
    // ArmAndEnable is not used because each flag needs its own value. The intensity and amount
    // limits therefore stay as the section starts with them.
    rig.section->SetArmMotionDetection(armed);
    rig.section->SetMotionEnabled(enabled);
    for (int frame = 0; frame < MotionDetector::FramesNeeded; ++frame)
        rig.Send(BoardScene::Draw(frame));

    // The share is measured either way.
    const MotionStatusFrame status = rig.Send(BoardScene::Draw(20, Foot(260)));
    // A foot down to row 260 covers all 6 sample rows in 6 columns: 36 of 192 samples, or 18.75
    // percent. The value is the same in all four rows of the table, as measuring does not depend
    // on the flags.
    QCOMPARE(status.ChangedPercent, 36 * 100.0 / 192);
    QCOMPARE(rig.starts->count(), starts);
    QCOMPARE(status.Armed, armed);
    QCOMPARE(rig.ends->count(), 0);
}

void tst_MotionDetection::footOutsideTheBandTriggersNothing()
{
    Rig rig;
    rig.section->SetCalibrationPoints(
        MakeLines({100, BandTop}, {100, BandBottom}, {500, BandBottom}, {500, BandTop}));
    rig.ArmAndEnable();
    int frame = 0;
    for (; frame < MotionDetector::FramesNeeded; ++frame)
        rig.Send(BoardScene::Draw(frame));
    // Above the band, and just under its last sampled row.
    for (const QRect& foot :
         {QRect(QPoint(260, 20), QPoint(379, 179)), QRect(QPoint(0, 246), QPoint(639, 399))})
    {
        const MotionStatusFrame status = rig.Send(BoardScene::Draw(frame++, foot));
        QCOMPARE(status.ChangedPercent, 0.0);
    }
    QCOMPARE(rig.starts->count(), 0);
}

void tst_MotionDetection::calibrationClickPausesUntilTheFourth()
{
    Rig rig;
    CalculationSection calculation(&rig.controller);
    QObject::connect(&calculation, &CalculationSection::CurrentCalibrationSlot, rig.section.get(),
                     &CameraSection::OnCalculatorCurrentCalibrationSlot);
    ClickCalibration(calculation, BandTop, BandBottom);
    rig.ArmAndEnable();
    int frame = 0;
    for (; frame < MotionDetector::FramesNeeded; ++frame)
        rig.Send(BoardScene::Draw(frame));
    // Shows that the old grid was working and comparing before the new calibration begins; without
    // this the zeros below would prove nothing.
    QVERIFY(rig.Send(BoardScene::Draw(frame++, Foot(200))).ChangedPercent > 0.0);

    // A new calibration: from its first click until its fourth nothing is compared.
    calculation.StartCalibration();
    const QPoint clicks[] = {{100, 0}, {100, 399}, {500, 399}, {500, 0}};
    for (int i = 0; i < 3; ++i)
    {
        calculation.UserStreamAction(MakeAction(clicks[i].x(), clicks[i].y()));
        // The old grid is dropped at the first click and not kept until the new one is complete.
        // Under it this foot would change 36 samples and start a motion, so the start count of 0
        // confirms the pause.
        QVERIFY(!rig.section->GetMotionDetector().IsGridReady());
        const MotionStatusFrame status = rig.Send(BoardScene::Draw(frame++, Foot(399)));
        QCOMPARE(status.ChangedPercent, 0.0);
        QCOMPARE(status.AverageDifference, quint8(0));
    }
    QCOMPARE(rig.starts->count(), 0);

    // The fourth click builds the new grid over the whole picture, which learns again.
    calculation.UserStreamAction(MakeAction(clicks[3].x(), clicks[3].y()));
    const MotionDetector& detector = rig.section->GetMotionDetector();
    QVERIFY(detector.IsGridReady());
    // Rows 0 to 399 in steps of 13 give 0 to 390, which is 31 rows in each of the 32 columns.
    QCOMPARE(detector.GetSamples().size(), 32 * 31);
    // The background belonged to the old sample points, so a new grid has to begin from no learned
    // frames.
    QCOMPARE(detector.GetFramesLearned(), 0);
    for (int i = 0; i < MotionDetector::FramesNeeded; ++i)
        QCOMPARE(rig.Send(BoardScene::Draw(frame++)).ChangedPercent, 0.0);
    const MotionStatusFrame status =
        rig.Send(BoardScene::Draw(frame++, QRect(QPoint(0, 0), QPoint(639, 100))));
    // The bright area ends at row 100 and so covers sample rows 0 to 91, which are 8 of 31. That
    // is 256 of 992 samples, about 25.8 percent and well over the limit.
    QCOMPARE(status.ChangedPercent, 32 * 8 * 100.0 / (32 * 31));
    QCOMPARE(rig.starts->count(), 1);
}

void tst_MotionDetection::workedGrid()
{
    Rig rig(60);
    rig.section->SetCalibrationPoints(WorkedPoints());
    const QVector<QPoint>& samples = rig.section->GetMotionDetector().GetSamples();
    QCOMPARE(samples.size(), 51);
    // Column by column, the band's lower row left out.
    QCOMPARE(samples.first(), QPoint(0, 100));
    // Rows step by 13 inside a column, so index 1 is row 113 and index 16 is row 308. Index 17
    // starts the next column, 20 pixels to the right.
    QCOMPARE(samples.at(1), QPoint(0, 113));
    QCOMPARE(samples.at(16), QPoint(0, 308));
    QCOMPARE(samples.at(17), QPoint(20, 100));
    QCOMPARE(samples.last(), QPoint(40, 308));
    // The region points keep the order and rows they were given, although the grid itself uses
    // only the smallest and largest row.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(rig.section->GetMotionDetector().GetRegionPoint(i).y(),
                 QList<int>({100, 100, 300, 310}).at(i));
}

void tst_MotionDetection::limitOfTheAmount_data()
{
    QTest::addColumn<int>("changed");
    QTest::addColumn<int>("starts");

    // The amount 10 gives a limit of 5 for 51 samples, and a motion needs more than that. This row
    // and the next stand on either side of the limit.
    QTest::newRow("5 of 51 is the limit") << 5 << 0;
    QTest::newRow("6 of 51 is over it") << 6 << 1;
    QTest::newRow("all") << 51 << 1;
}

void tst_MotionDetection::limitOfTheAmount()
{
    QFETCH(int, changed);
    QFETCH(int, starts);

    Rig rig(60);
    rig.section->SetCalibrationPoints(WorkedPoints());
    rig.ArmAndEnable();
    const MotionDetector& detector = rig.section->GetMotionDetector();
    Learn(rig, WorkedPicture(detector, 0, 0));

    const MotionStatusFrame status = rig.Send(WorkedPicture(detector, changed, 100));
    QCOMPARE(rig.starts->count(), starts);
    QCOMPARE(status.ChangedPercent, changed * 100.0 / 51);
    // The mean runs over all samples read, changed or not, and drops the fraction: 5 samples off
    // by 100 give 500 / 51 = 9, and 6 give 600 / 51 = 11.
    QCOMPARE(status.AverageDifference, quint8(changed * 100 / 51));
}

void tst_MotionDetection::thresholdIsStrict_data()
{
    QTest::addColumn<int>("threshold");
    QTest::addColumn<int>("difference");
    QTest::addColumn<double>("share");

    // A sample must exceed the threshold to count, so a difference equal to it gives a share of 0.
    // The darker row shows that the sign of the difference does not matter.
    QTest::newRow("35 at threshold 35") << 35 << 35 << 0.0;
    QTest::newRow("36 at threshold 35") << 35 << 36 << 100.0;
    QTest::newRow("darker by 36") << 35 << -36 << 100.0;
    QTest::newRow("0 at threshold 0") << 0 << 0 << 0.0;
    QTest::newRow("1 at threshold 0") << 0 << 1 << 100.0;
    // No byte difference can exceed 255, so this threshold never counts a sample as changed. 155
    // is the largest step up from grey 100.
    QTest::newRow("155 at threshold 255") << 255 << 155 << 0.0;
}

void tst_MotionDetection::thresholdIsStrict()
{
    QFETCH(int, threshold);
    QFETCH(int, difference);
    QFETCH(double, share);

    Rig rig(60);
    rig.section->SetCalibrationPoints(WorkedPoints());
    // The section is neither armed nor enabled here, since share and mean difference are measured
    // without that.
    rig.section->SetMotionIntensityDiff(static_cast<unsigned char>(threshold));
    const MotionDetector& detector = rig.section->GetMotionDetector();
    Learn(rig, WorkedPicture(detector, 0, 0));

    const MotionStatusFrame status = rig.Send(WorkedPicture(detector, 51, difference));
    QCOMPARE(status.ChangedPercent, share);
    QCOMPARE(status.AverageDifference, quint8(qAbs(difference)));
}

void tst_MotionDetection::learningTakesTwentyFrames()
{
    Rig rig(60);
    rig.section->SetCalibrationPoints(WorkedPoints());
    rig.ArmAndEnable();
    const MotionDetector& detector = rig.section->GetMotionDetector();

    // The 20th frame is very different, yet still learned rather than compared.
    Learn(rig, WorkedPicture(detector, 0, 0), 19);
    // Frame 20 still goes into the background: 19 * 100 + 200 = 2100. Had it been compared, all 51
    // samples would have differed by 100 and started a motion.
    MotionStatusFrame status = rig.Send(WorkedPicture(detector, 51, 100));
    QCOMPARE(status.ChangedPercent, 0.0);
    QCOMPARE(status.AverageDifference, quint8(0));
    QCOMPARE(rig.starts->count(), 0);
    QCOMPARE(detector.GetFramesLearned(), 20);

    // Background 2100 / 20 = 105: the 21st frame, at 140, is compared and differs by 35.
    status = rig.Send(WorkedPicture(detector, 0, 0, 140));
    // The difference of 35 equals the threshold and does not exceed it, so the share stays 0 while
    // the mean shows the full 35. A background of 100 would have given 40 and a share of 100
    // percent.
    QCOMPARE(status.ChangedPercent, 0.0);
    QCOMPARE(status.AverageDifference, quint8(35));
    QCOMPARE(detector.GetFramesLearned(), 20);
}

void tst_MotionDetection::switchingOffEndsTheMotion()
{
    Rig rig(60);
    rig.section->SetCalibrationPoints(WorkedPoints());
    rig.ArmAndEnable();
    const MotionDetector& detector = rig.section->GetMotionDetector();
    Learn(rig, WorkedPicture(detector, 0, 0));
    rig.Send(WorkedPicture(detector, 51, 100));
    QCOMPARE(rig.starts->count(), 1);

    // Switching off only sets the state and sends no end by itself. The end is decided when the
    // next frame is handled, as the counts before and after that frame show.
    rig.section->SetMotionEnabled(false);
    QCOMPARE(rig.ends->count(), 0);
    // Still changed, but detection is off: the next detecting frame ends the motion.
    const MotionStatusFrame status = rig.Send(WorkedPicture(detector, 51, 100));
    QCOMPARE(rig.ends->count(), 1);
    QVERIFY(!status.Armed);
    QVERIFY(status.ChangedPercent > 50.0);

    // Back on, the change is no motion until armed again.
    rig.section->SetMotionEnabled(true);
    // The end of the motion has disarmed the section, so enabling it again is not enough to start
    // another one.
    rig.Send(WorkedPicture(detector, 51, 100));
    QCOMPARE(rig.starts->count(), 1);
    // The section is disarmed at this point, so the toggle arms it. The lasting change then starts
    // a second motion on the next frame.
    rig.section->ToggleArmMotionDetection();
    rig.Send(WorkedPicture(detector, 51, 100));
    QCOMPARE(rig.starts->count(), 2);
}

void tst_MotionDetection::relearningKeepsTheMotion()
{
    Rig rig(60);
    rig.section->SetCalibrationPoints(WorkedPoints());
    rig.ArmAndEnable();
    const MotionDetector& detector = rig.section->GetMotionDetector();
    Learn(rig, WorkedPicture(detector, 0, 0));
    rig.Send(WorkedPicture(detector, 51, 100));
    QCOMPARE(rig.starts->count(), 1);

    // Clears the learned background but keeps both the sample points and the running motion.
    rig.section->ReinitMotionDetection();
    QCOMPARE(detector.GetFramesLearned(), 0);
    QCOMPARE(detector.GetSamples().size(), 51);
    // Quiet frames while learning end nothing.
    for (int i = 0; i < MotionDetector::FramesNeeded; ++i)
        QCOMPARE(rig.Send(WorkedPicture(detector, 0, 0)).ChangedPercent, 0.0);
    QCOMPARE(rig.ends->count(), 0);
    QVERIFY(detector.IsInMotion());

    // The first frame compared after relearning. It matches the new background, so only now can
    // the motion end and the section disarm.
    rig.Send(WorkedPicture(detector, 0, 0));
    QCOMPARE(rig.ends->count(), 1);
    QVERIFY(!rig.section->getArmMotionDetection());
}

void tst_MotionDetection::newGridKeepsTheMotion()
{
    Rig rig(60);
    rig.section->SetCalibrationPoints(WorkedPoints());
    rig.ArmAndEnable();
    const MotionDetector& detector = rig.section->GetMotionDetector();
    Learn(rig, WorkedPicture(detector, 0, 0));
    rig.Send(WorkedPicture(detector, 51, 100));
    QCOMPARE(rig.starts->count(), 1);

    // Even the same points build a new grid that must learn again. The detector reference stays
    // usable, and the running motion and the armed state carry over.
    rig.section->SetCalibrationPoints(WorkedPoints());
    QVERIFY(detector.IsInMotion());
    QVERIFY(rig.section->getArmMotionDetection());
    Learn(rig, WorkedPicture(detector, 0, 0));
    QCOMPARE(rig.ends->count(), 0);
    rig.Send(WorkedPicture(detector, 0, 0));
    QCOMPARE(rig.ends->count(), 1);
}

void tst_MotionDetection::storedBands_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("cameraWidth");
    QTest::addColumn<QSize>("frameSize");
    QTest::addColumn<int>("frameBytes"); // -1: as the geometry says
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("samplesRead");

    const QSize picture(640, 400);
    // The order of the rows makes no difference: this case and the next name the same band and
    // expect the same 192 samples.
    QTest::newRow("top down") << QList<int>{180, 180, 250, 250} << 640 << picture << -1 << 192 << 192;
    QTest::newRow("bottom up") << QList<int>{250, 250, 180, 180} << 640 << picture << -1 << 192 << 192;
    // The lower bound is not sampled, so a band of height 0 has no samples at all and never learns
    // a frame.
    QTest::newRow("one row") << QList<int>{200, 200, 200, 200} << 640 << picture << -1 << 0 << 0;
    QTest::newRow("partly above the picture")
        << QList<int>{-50, -50, 30, 30} << 640 << picture << -1 << 32 * 3 << 32 * 3;
    // The grid is built without knowing the frame's height: rows 380 to 445 give 6 sample rows, of
    // which only 380 and 393 lie within 400 rows.
    QTest::newRow("partly below the picture")
        << QList<int>{380, 380, 450, 450} << 640 << picture << -1 << 32 * 6 << 32 * 2;
    // The grid is bounded even for the full integer range: 770 rows per column, of which a 400-row
    // picture can supply 31.
    QTest::newRow("whole range") << QList<int>{INT_MIN, INT_MIN, INT_MAX, INT_MAX} << 640 << picture << -1
                                 << 32 * 770 << 32 * 31;
    // A camera width of 1290 gives 65 columns, 0 to 1280. A frame 640 pixels wide holds only the
    // first 32 of them, so 192 of 390 samples are read.
    QTest::newRow("camera wider than the frames")
        << QList<int>{180, 180, 250, 250} << 1290 << picture << -1 << 65 * 6 << 192;
    // Columns 0 to 300 lie inside a width of 301, which makes 16.
    QTest::newRow("odd frame width") << QList<int>{180, 180, 250, 250} << 640 << QSize(301, 400) << -1 << 192
                                     << 16 * 6;
    // At 3 bytes a pixel the data ends after 100 full rows, so sample rows 0 to 91 can be read, 8
    // of the 31.
    QTest::newRow("frame shorter than its geometry")
        << QList<int>{0, 0, 400, 400} << 640 << picture << 640 * 3 * 100 << 32 * 31 << 32 * 8;
    // The data holds 13 full rows and 300 pixels of row 13. Row 0 gives all 32 samples; row 13
    // gives columns 0 to 280, which is 15.
    QTest::newRow("frame cut inside a row")
        << QList<int>{0, 0, 400, 400} << 640 << picture << (640 * 13 + 300) * 3 << 32 * 31 << 32 + 15;
}

// Any band a calibration file may hold is read inside the frame only, and the
// share is over the samples actually read.
void tst_MotionDetection::storedBands()
{
    QFETCH(QList<int>, rows);
    QFETCH(int, cameraWidth);
    QFETCH(QSize, frameSize);
    QFETCH(int, frameBytes);
    QFETCH(int, samples);
    QFETCH(int, samplesRead);

    Rig rig(cameraWidth);
    // The x values are arbitrary, as the columns come from the camera width and only the rows
    // matter.
    rig.section->SetCalibrationPoints(MakeLines({1, rows[0]}, {2, rows[1]}, {3, rows[2]}, {4, rows[3]}));
    rig.ArmAndEnable();
    const MotionDetector& detector = rig.section->GetMotionDetector();
    QCOMPARE(detector.GetSamples().size(), samples);

    const Picture quiet(frameSize.width(), frameSize.height(), 100);
    const Picture changed(frameSize.width(), frameSize.height(), 200);
    for (int i = 0; i < MotionDetector::FramesNeeded; ++i)
        rig.Send(quiet.ToFrame(1, frameBytes));
    // A frame from which no sample could be read does not count as learned.
    QCOMPARE(detector.GetFramesLearned(), samplesRead > 0 ? MotionDetector::FramesNeeded : 0);

    // Processing goes to a copy so that the section's own detector does not see the changed
    // picture early; its motion must start on the Send below.
    MotionDetector probe = detector;
    QCOMPARE(probe.Process(changed.ToFrame(1, frameBytes)).samplesRead, samplesRead);

    const MotionStatusFrame status = rig.Send(changed.ToFrame(1, frameBytes));
    // The share is over samples read, not over the grid: with 192 of 390 samples read and all of
    // them changed it is 100 percent. Counting the unread ones would give about 49.
    QCOMPARE(status.ChangedPercent, samplesRead > 0 ? 100.0 : 0.0);
    QCOMPARE(status.AverageDifference, quint8(samplesRead > 0 ? 100 : 0));
    QCOMPARE(rig.starts->count(), samplesRead > 0 ? 1 : 0);
    QCOMPARE(rig.ends->count(), 0);
}

void tst_MotionDetection::framesWithoutSamplesOnlyReport()
{
    Rig rig(60);
    rig.section->SetCalibrationPoints(WorkedPoints());
    rig.ArmAndEnable();
    const MotionDetector& detector = rig.section->GetMotionDetector();
    Learn(rig, WorkedPicture(detector, 0, 0), 5);

    // A camera event without pixels, and a picture all above the band.
    DeviceFrame event;
    event.Kind = 4;
    event.Width = 60;
    event.Height = 320;
    rig.Send(event);
    // This picture is 90 rows high and the first sample row is 100, so it has pixels but no
    // sample.
    rig.Send(Picture(60, 90, 255).ToFrame());
    QCOMPARE(detector.GetFramesLearned(), 5);
    // Five learning frames and the two without samples: each is reported, though only the five
    // were learned.
    QCOMPARE(rig.reports->count(), 7);

    // The 5 frames learned earlier still count, so 15 more complete the 20.
    Learn(rig, WorkedPicture(detector, 0, 0), 15);
    rig.Send(WorkedPicture(detector, 51, 100));
    QCOMPARE(rig.starts->count(), 1);
    // In motion, such frames neither end it nor count as quiet.
    const MotionStatusFrame status = rig.Send(event);
    QCOMPARE(status.ChangedPercent, 0.0);
    QVERIFY(status.Armed);
    QCOMPARE(rig.ends->count(), 0);
}

void tst_MotionDetection::reportsAndCommandsCarryTheTime()
{
    Rig rig(60);
    // Without a grid every frame is reported, share and difference 0.
    const qint64 before = QDateTime::currentMSecsSinceEpoch() * 1000;
    MotionStatusFrame status = rig.Send(Picture(60, 320, 100).ToFrame());
    QCOMPARE(rig.reports->count(), 1);
    QCOMPARE(status.ChangedPercent, 0.0);
    QVERIFY(!status.Armed);
    QVERIFY(status.Data.IsEmpty());

    rig.section->SetCalibrationPoints(WorkedPoints());
    rig.ArmAndEnable();
    const MotionDetector& detector = rig.section->GetMotionDetector();
    Learn(rig, WorkedPicture(detector, 0, 0));
    status = rig.Send(WorkedPicture(detector, 51, 100));
    // The end names the frame it came on by that frame's capture time.
    DeviceFrame quiet = WorkedPicture(detector, 0, 0).ToFrame();
    // Lies more than a second before the test began, so it cannot be mistaken for the time at
    // which a command was made. Of the two timestamps the first is the one expected in the
    // command.
    const quint64 captured = quint64(before) - 1234567;
    quiet.Timestamps = {captured, captured + 5};
    rig.Send(quiet);
    const qint64 after = QDateTime::currentMSecsSinceEpoch() * 1000;

    QVERIFY(status.Time >= before && status.Time <= after);
    // The clock is read in milliseconds and scaled by 1000, so the last three digits are 0.
    QCOMPARE(status.Time % 1000, 0);
    QCOMPARE(rig.starts->count(), 1);
    QCOMPARE(rig.ends->count(), 1);
    for (QSignalSpy* spy : {rig.starts.get(), rig.ends.get()})
    {
        const ControlFrame command = qvariant_cast<ControlFrame>(spy->first().at(0));
        QCOMPARE(command.Type, Hv::Entity::ControlFrameType::None);
        QVERIFY(command.Name.isEmpty());
        QVERIFY(command.Data.IsEmpty());
        QVERIFY(command.Time >= before && command.Time <= after);
    }
    // The start came on a picture whose timestamps were left as ToFrame made them, and its capture
    // time is 0.
    QCOMPARE(qvariant_cast<ControlFrame>(rig.starts->first().at(0)).CaptureTime, quint64(0));
    QCOMPARE(qvariant_cast<ControlFrame>(rig.ends->first().at(0)).CaptureTime, captured);

    // The operator's reset clears the last measurements.
    rig.Send(WorkedPicture(detector, 51, 100));
    QVERIFY(detector.GetShare() > 0.0);
    rig.section->ResetMotionDetectionStatus();
    QCOMPARE(detector.GetShare(), 0.0);
    QCOMPARE(detector.GetMeanDifference(), quint8(0));
}

void tst_MotionDetection::loadingNeedsALine()
{
    Rig rig(60);
    // Without any line there are no rows to build a band from, so no grid appears.
    rig.section->SetCalibrationPoints(Hv::Entity::DeviceMeta());
    QVERIFY(!rig.section->GetMotionDetector().IsGridReady());

    // One line only: the missing scale line reads as row 0.
    Hv::Entity::DeviceMeta one;
    one.Items.append(MakeLine("Reference", 1, {0, 100}, {0, 140}));
    rig.section->SetCalibrationPoints(one);
    QVERIFY(rig.section->GetMotionDetector().IsGridReady());
    // The rows 100, 140 and the two zeros make a band from 0 to 140. Steps of 13 give 0 to 130,
    // which is 11 rows in 3 columns.
    QCOMPARE(rig.section->GetMotionDetector().GetSamples().size(), 3 * 11);
}

QTEST_GUILESS_MAIN(tst_MotionDetection)
#include "tst_MotionDetection.moc"
