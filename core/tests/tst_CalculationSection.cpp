/*
 * Checks how a calibration section turns user actions into calibration points or distance results,
 * with its status deciding which. Each test builds a section, calls it and compares what it
 * signals or exports, often as one list of texts so that the order of emission counts too. Actions
 * arrive through a live and a playback entry point, which have to behave alike and fill one common
 * set of points. The section gets ready either by four clicks after StartCalibration or by loading
 * two stored lines. In the logged texts status 6 is offline, 2 in progress and 9 ready.
 */
#include "controller/section/CalculationSection.h"
#include "entity/DeviceMeta.h"
#include "entity/DeviceMetaLine.h"
#include "support/CalibrationFixtures.h"

#include <QDir>
#include <QPoint>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using Hv::Controller::Section::CalculationSection;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::DeviceMeta;
using Hv::Entity::DeviceMetaLine;
using Hv::Enum::ModuleStatus;
using Hv::Tool::Calculator;
using namespace Test;

namespace
{

// Every signal of the section in the order of emission.
class SignalLog
{
public:
    // Connected without a receiver object, the lambdas run inside the emit, so the entries are
    // complete when the section's call returns. They hold this log's address, so it must stay in
    // place while the section can signal.
    explicit SignalLog(CalculationSection& section)
    {
        QObject::connect(&section, &CalculationSection::NewCalibrationSlot,
                         [this](const ControlFrame& slot)
                         { entries << "NewCalibrationSlot " + slot.Data.GetString("Index"); });
        QObject::connect(&section, &CalculationSection::NewCalibrationResult,
                         [this](const ControlFrame& slot)
                         {
                             // The answer has to keep the type of the action behind it, so the
                             // type is logged too: 4 for a click, 2 for a move.
                             entries << QString("NewCalibrationResult %1 type %2")
                                            .arg(slot.Data.GetString("Result"))
                                            .arg(static_cast<int>(slot.Type));
                         });
        QObject::connect(&section, &CalculationSection::CurrentCalibrationSlot,
                         [this](const ControlFrame& slot)
                         { entries << "CurrentCalibrationSlot " + slot.Data.GetString("Index"); });
        QObject::connect(&section, &CalculationSection::StatusChanged,
                         [this](ModuleStatus status)
                         { entries << "StatusChanged " + QString::number(static_cast<int>(status)); });
    }

    // Empties the log as well, so each comparison covers only what came since the last one.
    QStringList Take()
    {
        QStringList taken = entries;
        entries.clear();
        return taken;
    }

    QStringList entries;
};

// Puts the reference line at x 100 and the scale line at x 300. The order matters: the first two
// points form the reference line, the last two the scale line.
void ClickCalibration(CalculationSection& section)
{
    section.StartCalibration();
    for (const QPoint& point : {QPoint(100, 0), QPoint(100, 1000), QPoint(300, 1000), QPoint(300, 0)})
        section.UserStreamAction(MakeAction(point.x(), point.y()));
}

} // namespace

class tst_CalculationSection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void startsUncalibratedWithTheFixedRectangle();
    void calibrationIsRelayedInOrder();
    void actionByState_data();
    void actionByState();
    void recalibrationStopsMeasuring();
    void loadingStartsFromFreshPoints();
    void emptyLoadOnACalibratedSectionMeasuresNothing();
    void resetStopsMeasuring();

private:
    QTemporaryDir _folder;
};

void tst_CalculationSection::initTestCase()
{
    // Standard paths and relative paths are both redirected before a section exists, so that a run
    // stays away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_folder.isValid());
    QVERIFY(QDir::setCurrent(_folder.path()));
    // QSignalSpy keeps arguments as QVariant and needs these types registered for it.
    qRegisterMetaType<ControlFrame>("ControlFrame");
    qRegisterMetaType<ModuleStatus>("ModuleStatus");
}

void tst_CalculationSection::startsUncalibratedWithTheFixedRectangle()
{
    CalculationSection section(nullptr);
    QVERIFY(section.parent() == nullptr);
    QCOMPARE(section.GetStatus(), ModuleStatus::Offline);
    QCOMPARE(section.GetCalibrationPoints().Source, QString("Calculator"));
    QVERIFY(section.GetCalibrationPoints().Items.isEmpty());

    // The prompts carry the corners of the rectangle of offset 0, width 200 and height 1000.
    QSignalSpy prompts(&section, &CalculationSection::NewCalibrationSlot);
    // The start asks for point 0 and each of the next three clicks for the following one, so three
    // clicks give four prompts.
    section.StartCalibration();
    for (const QPoint& point : {QPoint(1, 1), QPoint(2, 2), QPoint(3, 3)})
        section.UserStreamAction(MakeAction(point.x(), point.y()));
    QCOMPARE(prompts.count(), 4);
    // X and Y keep the wanted corner although the clicks were elsewhere; a clicked pixel is stored
    // apart, in PointX and PointY.
    const QList<QPoint> corners = {{0, 0}, {0, 1000}, {200, 1000}, {200, 0}};
    for (int index = 0; index < 4; ++index)
    {
        const ControlFrame prompt = prompts.at(index).at(0).value<ControlFrame>();
        QCOMPARE(QPoint(prompt.Data.GetInt("X"), prompt.Data.GetInt("Y")), corners.at(index));
    }
}

void tst_CalculationSection::calibrationIsRelayedInOrder()
{
    CalculationSection section(nullptr);
    SignalLog log(section);
    QSignalSpy collected(&section, &CalculationSection::CurrentCalibrationSlot);

    section.StartCalibration();
    QCOMPARE(log.Take(), QStringList({"StatusChanged 2", "NewCalibrationSlot 0"}));
    QCOMPARE(section.GetStatus(), ModuleStatus::InProgress);

    // Clicks alternate between live and playback, yet the index runs on from 0 to 3, which one
    // common set of points makes possible.
    section.UserStreamAction(MakeAction(100, 0));
    section.UserPlaybackAction(MakeAction(100, 1000));
    section.UserStreamAction(MakeAction(300, 1000));
    QCOMPARE(log.Take(),
             QStringList({"CurrentCalibrationSlot 0", "NewCalibrationSlot 1", "CurrentCalibrationSlot 1",
                          "NewCalibrationSlot 2", "CurrentCalibrationSlot 2", "NewCalibrationSlot 3"}));
    // With no point left to ask for, the ready status takes the place of the prompt.
    section.UserPlaybackAction(MakeAction(300, 0));
    QCOMPARE(log.Take(), QStringList({"CurrentCalibrationSlot 3", "StatusChanged 9"}));
    QCOMPARE(section.GetStatus(), ModuleStatus::Ready);

    // The collected point goes out with the clicked pixel, for the motion band.
    const ControlFrame last = collected.last().at(0).value<ControlFrame>();
    QCOMPARE(QPoint(last.Data.GetInt("PointX"), last.Data.GetInt("PointY")), QPoint(300, 0));

    const DeviceMeta lines = section.GetCalibrationPoints();
    QCOMPARE(lines.Items.size(), 2);
    const DeviceMetaLine scale(lines.Items[1]);
    QCOMPARE(scale.GetString("Name"), QString("Scale"));
    QCOMPARE(QPoint(scale.GetInt("X0"), scale.GetInt("Y0")), QPoint(300, 1000));
}

void tst_CalculationSection::actionByState_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("playback");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("expected");

    const QStringList nothing;
    const QStringList collects = {"CurrentCalibrationSlot 0", "NewCalibrationSlot 1"};
    for (bool playback : {false, true})
    {
        const char* view = playback ? "playback" : "live";
        auto row = [&](const char* what) -> QTestData&
        { return QTest::newRow(qPrintable(QString("%1, %2").arg(view, what))); };
        row("not calibrated, click") << 6 << playback << static_cast<int>(ControlFrameType::Click) << nothing;
        row("not calibrated, move") << 6 << playback << static_cast<int>(ControlFrameType::Move) << nothing;
        row("calibrating, click") << 2 << playback << static_cast<int>(ControlFrameType::Click) << collects;
        // If a move counted as a point, just passing over the picture would fill the calibration.
        row("calibrating, move") << 2 << playback << static_cast<int>(ControlFrameType::Move) << nothing;
        row("calibrating, other type")
            << 2 << playback << static_cast<int>(ControlFrameType::SeekByTime) << nothing;
        row("calibrated, click") << 9 << playback << static_cast<int>(ControlFrameType::Click)
                                 << QStringList({"NewCalibrationResult -100 type 4"});
        row("calibrated, move") << 9 << playback << static_cast<int>(ControlFrameType::Move)
                                << QStringList({"NewCalibrationResult -100 type 2"});
        // Once calibrated, the type is no filter: even None is measured and comes back as type 0.
        row("calibrated, other type") << 9 << playback << static_cast<int>(ControlFrameType::None)
                                      << QStringList({"NewCalibrationResult -100 type 0"});
    }
}

void tst_CalculationSection::actionByState()
{
    QFETCH(int, status);
    QFETCH(bool, playback);
    QFETCH(int, type);
    QFETCH(QStringList, expected);

    // Status 6 is that of a new section. Lines can be loaded without StartCalibration.
    CalculationSection section(nullptr);
    if (status == 2)
        section.StartCalibration();
    else if (status == 9)
        section.SetCalibrationPoints(ExampleLines());
    QCOMPARE(static_cast<int>(section.GetStatus()), status);

    SignalLog log(section);
    // 100 pixels right of the reference line and 200 between the lines, at width 200: 100 * 200 /
    // 200, negative on the right, so -100.
    ControlFrame action = MakeAction(200, 500, static_cast<ControlFrameType>(type));
    if (playback)
        section.UserPlaybackAction(action);
    else
        section.UserStreamAction(action);
    QCOMPARE(log.Take(), expected);
    // One click of four does not end a calibration, so the status holds in the collecting rows
    // too.
    QCOMPARE(static_cast<int>(section.GetStatus()), status);
}

void tst_CalculationSection::recalibrationStopsMeasuring()
{
    CalculationSection section(nullptr);
    ClickCalibration(section);
    SignalLog log(section);
    QSignalSpy prompts(&section, &CalculationSection::NewCalibrationSlot);

    // A new start has to replace the four collected points, or no free point would be left to
    // prompt for.
    section.StartCalibration();
    QCOMPARE(log.Take(), QStringList({"StatusChanged 2", "NewCalibrationSlot 0"}));
    QCOMPARE(prompts.at(0).at(0).value<ControlFrame>().Data.GetString("Name"),
             QString("Top reference point"));

    // Pointer moves are not measured, and clicks are points, until four are in.
    section.UserStreamAction(MakeAction(200, 500, ControlFrameType::Move));
    QVERIFY(log.entries.isEmpty());
    for (const QPoint& point : {QPoint(100, 0), QPoint(100, 1000), QPoint(200, 1000), QPoint(200, 0)})
        section.UserStreamAction(MakeAction(point.x(), point.y()));
    QCOMPARE(log.entries.last(), QString("StatusChanged 9"));
    QVERIFY(!log.Take().join(',').contains("NewCalibrationResult"));

    // The new calibration measures with its own scale line.
    section.UserStreamAction(MakeAction(200, 500));
    // The scale line is now only 100 pixels away, so the same click gives 100 * 200 / 100 = 200,
    // negative on the right.
    QCOMPARE(log.Take(), QStringList({"NewCalibrationResult -200 type 4"}));
}

void tst_CalculationSection::loadingStartsFromFreshPoints()
{
    CalculationSection section(nullptr);
    SignalLog log(section);

    // A half-finished calibration is replaced by the stored lines.
    section.StartCalibration();
    section.UserStreamAction(MakeAction(5, 5));
    log.Take();
    section.SetCalibrationPoints(ExampleLines());
    // Loading fills the points without announcing them; only the status is signalled.
    QCOMPARE(log.Take(), QStringList({"StatusChanged 9"}));
    QCOMPARE(section.GetStatus(), ModuleStatus::Ready);

    const DeviceMeta lines = section.GetCalibrationPoints();
    QCOMPARE(lines.Items.size(), 2);
    const DeviceMetaLine reference(lines.Items[0]);
    QCOMPARE(QPoint(reference.GetInt("X0"), reference.GetInt("Y0")), QPoint(100, 0));
    QCOMPARE(QPoint(reference.GetInt("X1"), reference.GetInt("Y1")), QPoint(100, 1000));

    // 50 pixels to the left, where results are positive: 50 * 200 / 200 = 50.
    section.UserStreamAction(MakeAction(50, 500));
    QCOMPARE(log.Take(), QStringList({"NewCalibrationResult 50 type 4"}));
}

void tst_CalculationSection::emptyLoadOnACalibratedSectionMeasuresNothing()
{
    CalculationSection section(nullptr);
    ClickCalibration(section);
    SignalLog log(section);

    // The status stays calibrated, but the points are fresh ones with no clicked pixel.
    section.SetCalibrationPoints(DeviceMeta());
    // No lines were loaded, so the status is not announced again. The section still renews its
    // points first; a calculator given an empty load by itself keeps the old ones.
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(section.GetStatus(), ModuleStatus::Ready);
    const DeviceMeta lines = section.GetCalibrationPoints();
    // Export depends on the status, not on collected points, so there are two lines even now.
    QCOMPARE(lines.Items.size(), 2);
    for (const auto& item : lines.Items)
    {
        const DeviceMetaLine line(item);
        // The OR is 0 only if all four coordinates are 0.
        QCOMPARE(line.GetInt("X0") | line.GetInt("Y0") | line.GetInt("X1") | line.GetInt("Y1"), 0);
    }

    // Measuring then has no geometry: every action gets the no-result value.
    section.UserStreamAction(MakeAction(200, 500));
    section.UserPlaybackAction(MakeAction(0, 0, ControlFrameType::Move));
    QCOMPARE(log.Take(), QStringList({QString("NewCalibrationResult %1 type 4").arg(Calculator::NoResult),
                                      QString("NewCalibrationResult %1 type 2").arg(Calculator::NoResult)}));
}

void tst_CalculationSection::resetStopsMeasuring()
{
    CalculationSection section(nullptr);
    section.SetCalibrationPoints(ExampleLines());
    SignalLog log(section);

    // The offline status makes both views ignore clicks, as points and for measuring.
    section.ResetCalibration();
    QCOMPARE(log.Take(), QStringList({"StatusChanged 6"}));
    QCOMPARE(section.GetStatus(), ModuleStatus::Offline);
    QVERIFY(section.GetCalibrationPoints().Items.isEmpty());
    section.UserStreamAction(MakeAction(200, 500));
    section.UserPlaybackAction(MakeAction(200, 500));
    QVERIFY(log.entries.isEmpty());

    // The stored lines bring it back.
    section.SetCalibrationPoints(ExampleLines());
    section.UserPlaybackAction(MakeAction(200, 500));
    QCOMPARE(log.Take(), QStringList({"StatusChanged 9", "NewCalibrationResult -100 type 4"}));
}

// Makes a main() with a QCoreApplication, so no display is needed. The moc include belongs here
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_CalculationSection)
#include "tst_CalculationSection.moc"
