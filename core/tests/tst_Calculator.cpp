/*
 * Checks the calculator that turns a click into a distance from a reference line, scaled by a
 * second line and a known width, and the set of four points behind it. Points enter by clicks
 * after Calibrate or as two stored lines after SetSettings, and both ways have to give the same
 * results. The outcome is read from signals: SignalLog shows their order, QSignalSpy the frames
 * they carry and Measure a single number. Copied frames share their data, so some checks read a
 * value through another copy. The last test reads status and lines from a second thread during
 * calibration.
 */
#include "entity/DeviceMeta.h"
#include "entity/DeviceMetaLine.h"
#include "tool/Calculator.h"
#include "tool/CalibrationSet.h"
#include "support/CalibrationFixtures.h"

#include <QDir>
#include <QPoint>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <climits>

#include <atomic>

using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::DeviceMeta;
using Hv::Entity::DeviceMetaLine;
using Hv::Enum::ModuleStatus;
using Hv::Tool::Calculator;
using namespace Test;
using Hv::Tool::CalibrationSet;

namespace
{

// Builds the rectangle that Calibrate and SetSettings take. X runs from Offset to Offset + Width
// and Y from 0 to Height. Width has a second use: it is the size of the result for a click on the
// scale line.
ControlFrame MakeSettings(int offset, int width, int height)
{
    ControlFrame settings;
    settings.Data.Add("Offset", offset);
    settings.Data.Add("Width", width);
    settings.Data.Add("Height", height);
    return settings;
}

// The point number comes from the data, not from the frame's own Index field, which stays 0 for
// the points of a rectangular set.
QString Describe(const ControlFrame& frame)
{
    return frame.Data.GetString("Index");
}

// Every signal of the calculator in the order of emission, with the point index
// or status it carried.
class SignalLog
{
public:
    // Without a receiver object the lambdas run directly during the emit, in the emitting thread.
    // They keep a pointer to this log, so it must not move while the calculator can signal.
    explicit SignalLog(Calculator& calculator)
    {
        QObject::connect(&calculator, &Calculator::NewCalibrationSlot,
                         [this](const ControlFrame& slot)
                         { entries << "NewCalibrationSlot " + Describe(slot); });
        QObject::connect(&calculator, &Calculator::NewCalibrationResult,
                         [this](const ControlFrame& slot)
                         { entries << "NewCalibrationResult " + slot.Data.GetString("Result"); });
        QObject::connect(&calculator, &Calculator::CurrentCalibrationSlot,
                         [this](const ControlFrame& slot)
                         { entries << "CurrentCalibrationSlot " + Describe(slot); });
        QObject::connect(&calculator, &Calculator::StatusChanged,
                         [this](ModuleStatus status)
                         { entries << "StatusChanged " + QString::number(static_cast<int>(status)); });
    }

    // Hands over the entries and starts again from none, so that earlier steps do not show up in
    // later comparisons.
    QStringList Take()
    {
        QStringList taken = entries;
        entries.clear();
        return taken;
    }

    // Tests also read this directly, to check for silence without emptying the log.
    QStringList entries;
};

// The result of measuring one action on a calculator that is calibrated.
int Measure(Calculator& calculator, const ControlFrame& action)
{
    // The spy exists for this one call and counts only its signals. A SignalLog on the same
    // calculator records the result as well, so a test that goes on checking its log has to clear
    // it after measuring.
    QSignalSpy results(&calculator, &Calculator::NewCalibrationResult);
    calculator.Calculate(action);
    // INT_MIN stands for no signal or more than one. Geometry without a distance is another case:
    // it still sends one result, which holds Calculator::NoResult.
    if (results.count() != 1)
        return INT_MIN;
    // Text that is no number would come out as 0 here.
    return results.at(0).at(0).value<ControlFrame>().Data.GetString("Result").toInt();
}

} // namespace

// Each test makes its own calculators, so none depends on the status or points another one left
// behind.
class tst_Calculator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void rectangularSetFollowsTheEdge();
    void copiesOfASetShareTheListUntilOneChanges();
    void freshCalculatorIsNotCalibrated();
    void calibrationByClicksSignalsInOrder();
    void clicksAfterTheFourthPointAreIgnored();
    void distance_data();
    void distance();
    void absurdCoordinatesStayDefined_data();
    void absurdCoordinatesStayDefined();
    void resultKeepsTheActionsHeader();
    void nothingIsMeasuredWhileNotCalibrated();
    void exportedLinesLoadBack();
    void loadingNeedsTwoLinesAndTheRectangle();
    void resetKeepsThePoints();
    void recalibrationStartsFromFreshPoints();
    void readersOnAnotherThreadSeeWholeCalibrations();

private:
    // Not among the slots, so Qt Test does not run it as a test.
    void CalibrateByClicks(Calculator& calculator, const QList<QPoint>& clicks);

    QTemporaryDir _folder;
};

void tst_Calculator::initTestCase()
{
    // Both standard and relative paths are redirected before the first calculator is made, which
    // keeps a run out of the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_folder.isValid());
    QVERIFY(QDir::setCurrent(_folder.path()));
    // The spies store frames and statuses as QVariant, and value<ControlFrame>() reads them back;
    // both need the registration.
    qRegisterMetaType<ControlFrame>("ControlFrame");
    qRegisterMetaType<ModuleStatus>("ModuleStatus");
}

// Starts a new calibration of width 200 and feeds the clicks in order. Four clicks end in the
// ready status; fewer would leave the calculator in progress.
void tst_Calculator::CalibrateByClicks(Calculator& calculator, const QList<QPoint>& clicks)
{
    calculator.Calibrate(MakeSettings(0, 200, 1000));
    for (const QPoint& click : clicks)
        calculator.OnNewCalibrationPoint(MakeAction(click.x(), click.y()));
}

void tst_Calculator::rectangularSetFollowsTheEdge()
{
    // The right side lies at 10 + 200 = 210. An offset other than 0 reveals whether it is added on
    // both sides.
    const CalibrationSet set = CalibrationSet::GetRectangularSet(10, 200, 1000);
    QCOMPARE(set.GetCount(), 4);

    const QStringList names = {"Top reference point", "Bottom reference point", "Top scaling point",
                               "Bottom scaling point"};
    // The corners go once round the edge, so the third point has Y 1000 and the fourth Y 0,
    // whatever Top and Bottom in the names suggest. The index decides a point's role.
    const QList<QPoint> corners = {{10, 0}, {10, 1000}, {210, 1000}, {210, 0}};
    for (int index = 0; index < 4; ++index)
    {
        const ControlFrame& point = set[index];
        QCOMPARE(point.Data.GetString("Name"), names.at(index));
        QCOMPARE(point.Data.GetString("Collected"), QString("0"));
        QCOMPARE(point.Data.GetInt("X"), corners.at(index).x());
        QCOMPARE(point.Data.GetInt("Y"), corners.at(index).y());
        QCOMPARE(point.Data.GetInt("Index"), index);
        // A missing PointX tells an unclicked point from one clicked at x 0, since both read as 0.
        QVERIFY(!point.Data.IsExist("PointX"));
        QVERIFY(!point.Data.IsExist("PointY"));
        // The header keeps the defaults of a fresh frame.
        QCOMPARE(point.Type, ControlFrameType::None);
        QCOMPARE(point.Marker, 0);
        QCOMPARE(point.Index, 0);
        QVERIFY(point.Name.isEmpty());
    }
}

void tst_Calculator::copiesOfASetShareTheListUntilOneChanges()
{
    CalibrationSet original = CalibrationSet::GetRectangularSet(0, 200, 1000);
    CalibrationSet copy(original);
    // The append gives the copy a list of its own, so the type set next on its first frame does
    // not reach the original.
    copy.Append(ControlFrame());
    copy[0].Type = ControlFrameType::Click;
    QCOMPARE(original.GetCount(), 4);
    QCOMPARE(copy.GetCount(), 5);
    QCOMPARE(original[0].Type, ControlFrameType::None);

    // The points are frames: their data stays shared between the two lists.
    copy[1].Data.Add("PointX", 42);
    // A pixel written through one set shows in its copies even after the lists have parted. Fresh
    // points therefore need a new rectangular set, not a copy of an old one.
    QCOMPARE(original[1].Data.GetInt("PointX"), 42);

    CalibrationSet assigned;
    assigned = original;
    CalibrationSet moved(std::move(assigned));
    QCOMPARE(moved.GetCount(), 4);
    QCOMPARE(moved[3].Data.GetString("Name"), QString("Bottom scaling point"));
}

void tst_Calculator::freshCalculatorIsNotCalibrated()
{
    Calculator calculator;
    QCOMPARE(calculator.GetStatus(), ModuleStatus::Offline);
    // The source is named even without a calibration, so the empty item list is what says that
    // there are no lines.
    const DeviceMeta lines = calculator.GetCalibrationPoints();
    QCOMPARE(lines.Source, QString("Calculator"));
    QVERIFY(lines.Items.isEmpty());
}

void tst_Calculator::calibrationByClicksSignalsInOrder()
{
    Calculator calculator;
    SignalLog log(calculator);
    QSignalSpy prompts(&calculator, &Calculator::NewCalibrationSlot);
    QSignalSpy collected(&calculator, &Calculator::CurrentCalibrationSlot);

    // The status goes out before the prompt for point 0. From then on each click announces the
    // collected point first and the next prompt after it.
    calculator.Calibrate(MakeSettings(0, 200, 1000));
    QCOMPARE(log.Take(), QStringList({"StatusChanged 2", "NewCalibrationSlot 0"}));
    QCOMPARE(calculator.GetStatus(), ModuleStatus::InProgress);
    // Taking the prompt off the spy leaves the loop below with the prompt of its own click in
    // front. The frame is checked before any click because announced frames share their data with
    // the point.
    const ControlFrame first = prompts.takeFirst().at(0).value<ControlFrame>();
    QCOMPARE(first.Data.GetString("Name"), QString("Top reference point"));
    QCOMPARE(first.Data.GetString("Collected"), QString("0"));
    QCOMPARE(first.Data.GetInt("Index"), 0);

    const QList<QPoint> clicks = {{100, 0}, {100, 1000}, {300, 1000}, {300, 0}};
    // The prompts that follow clicks 0 to 2; the one for point 0 came from Calibrate.
    const QStringList names = {"Bottom reference point", "Top scaling point", "Bottom scaling point"};
    for (int index = 0; index < 3; ++index)
    {
        calculator.OnNewCalibrationPoint(MakeAction(clicks[index].x(), clicks[index].y()));
        QCOMPARE(log.Take(), QStringList({QString("CurrentCalibrationSlot %1").arg(index),
                                          QString("NewCalibrationSlot %1").arg(index + 1)}));
        const ControlFrame point = collected.takeFirst().at(0).value<ControlFrame>();
        QCOMPARE(point.Data.GetString("Collected"), QString("1"));
        QCOMPARE(point.Data.GetInt("PointX"), clicks[index].x());
        QCOMPARE(point.Data.GetInt("PointY"), clicks[index].y());
        QCOMPARE(prompts.takeFirst().at(0).value<ControlFrame>().Data.GetString("Name"), names.at(index));
        QCOMPARE(calculator.GetStatus(), ModuleStatus::InProgress);
    }

    // The fourth click has no successor to prompt for, so the change to ready follows the
    // collected point.
    calculator.OnNewCalibrationPoint(MakeAction(300, 0));
    QCOMPARE(log.Take(), QStringList({"CurrentCalibrationSlot 3", "StatusChanged 9"}));
    QCOMPARE(calculator.GetStatus(), ModuleStatus::Ready);
    QCOMPARE(Measure(calculator, MakeAction(200, 500)), -100);
}

void tst_Calculator::clicksAfterTheFourthPointAreIgnored()
{
    Calculator fresh;
    SignalLog freshLog(fresh);
    fresh.OnNewCalibrationPoint(MakeAction(1, 1)); // no points at all yet
    QVERIFY(freshLog.entries.isEmpty());
    QCOMPARE(fresh.GetStatus(), ModuleStatus::Offline);

    Calculator calculator;
    CalibrateByClicks(calculator, {{100, 0}, {100, 1000}, {300, 1000}, {300, 0}});
    SignalLog log(calculator);
    // In place of any of the four points, (700, 700) would shift a line on row 500, so the
    // unchanged -100 below shows that nothing was overwritten.
    calculator.OnNewCalibrationPoint(MakeAction(700, 700));
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(calculator.GetStatus(), ModuleStatus::Ready);
    QCOMPARE(Measure(calculator, MakeAction(200, 500)), -100);
}

// All distances are taken along the click's row: the pixels from the reference line to the click,
// times the width, divided by the pixels between the two lines. The result is positive on the left
// of the reference line and negative on the right, with fractions cut off. For lines at x 100 and
// 300, width 200 and a click at x 50 this gives 50 * 200 / 200 = 50.
void tst_Calculator::distance_data()
{
    QTest::addColumn<QPoint>("p0");
    QTest::addColumn<QPoint>("p1");
    QTest::addColumn<QPoint>("p2");
    QTest::addColumn<QPoint>("p3");
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<int>("result");

    const QPoint top(100, 0), bottom(100, 1000), scaleTop(300, 1000), scaleBottom(300, 0);
    const int none = Calculator::NoResult;

    QTest::newRow("example, right of the reference line")
        << top << bottom << scaleTop << scaleBottom << 200 << QPoint(200, 500) << -100;
    QTest::newRow("example, left of the reference line")
        << top << bottom << scaleTop << scaleBottom << 200 << QPoint(50, 500) << 50;
    QTest::newRow("example, on the reference line")
        << top << bottom << scaleTop << scaleBottom << 200 << QPoint(100, 500) << 0;
    QTest::newRow("example, reference line's end")
        << top << bottom << scaleTop << scaleBottom << 200 << QPoint(100, 0) << 0;
    // A click on the scale line measures the full width.
    QTest::newRow("example, on the scale line")
        << top << bottom << scaleTop << scaleBottom << 200 << QPoint(300, 500) << -200;
    // Width 1009 over 10 pixels: one pixel is 100.9.
    QTest::newRow("-100.9 is cut to -100")
        << top << bottom << QPoint(110, 1000) << QPoint(110, 0) << 1009 << QPoint(101, 500) << -100;
    // The cut goes towards zero on both sides; rounding down would turn the -100.9 above into
    // -101.
    QTest::newRow("100.9 is cut to 100")
        << top << bottom << QPoint(110, 1000) << QPoint(110, 0) << 1009 << QPoint(99, 500) << 100;

    // A leaning scale line: the same 100 pixels from the reference line measure
    // differently on each row, since the scale line is 200, 250 and 300 pixels away.
    const QPoint leaningTop(300, 1000), leaningBottom(400, 0);
    QTest::newRow("leaning scale line, row 1000")
        << top << bottom << leaningTop << leaningBottom << 200 << QPoint(200, 1000) << -100;
    // The scale line is at x 350 on this row, 250 pixels from the reference line: 100 * 200 / 250
    // = 80.
    QTest::newRow("leaning scale line, row 500")
        << top << bottom << leaningTop << leaningBottom << 200 << QPoint(200, 500) << -80;
    // 100 * 200 / 300 = 66.67, cut to 66.
    QTest::newRow("leaning scale line, row 0")
        << top << bottom << leaningTop << leaningBottom << 200 << QPoint(200, 0) << -66;
    // On row 500 the lines are at x 150 and x 550, and the click is 100 pixels from the first: 100
    // * 200 / 400 = 50.
    QTest::newRow("both lines leaning") << QPoint(100, 0) << QPoint(200, 1000) << QPoint(500, 1000)
                                        << QPoint(600, 0) << 200 << QPoint(250, 500) << -50;
    // Through the line's length the offset of 260 whole pixels comes out as 259
    // (and -258 as -257), so these results are -129 and 128 rather than -130 and 129.
    QTest::newRow("offset through the length, right")
        << QPoint(100, 0) << QPoint(105, 1000) << QPoint(500, 1000) << QPoint(500, 0) << 200 << QPoint(360, 0)
        << -129;
    // The lines are 400 pixels apart on row 0, so 257 * 200 / 400 = 128.5 is cut to 128. On the
    // right, 259 gives 129.5 and so -129.
    QTest::newRow("offset through the length, left")
        << QPoint(100, 0) << QPoint(105, 1000) << QPoint(500, 1000) << QPoint(500, 0) << 200
        << QPoint(-158, 0) << 128;

    // Geometry that gives no distance.
    QTest::newRow("reference line along one row")
        << QPoint(100, 500) << QPoint(300, 500) << scaleTop << scaleBottom << 200 << QPoint(200, 500) << none;
    // Here the length of the line is zero too, not just its height as in the row above.
    QTest::newRow("equal reference points")
        << QPoint(100, 500) << QPoint(100, 500) << scaleTop << scaleBottom << 200 << QPoint(200, 500) << none;
    // A scale line that stays on one row has no single x there, so there is nothing to scale by.
    QTest::newRow("scale line along one row")
        << top << bottom << QPoint(300, 500) << QPoint(400, 500) << 200 << QPoint(200, 500) << none;
    // On row 1000 both lines are at x 100, which leaves 0 to divide by. On row 0 the same lines
    // are 200 pixels apart and could be measured.
    QTest::newRow("scale line meets the reference line at the click's row")
        << top << bottom << QPoint(100, 1000) << QPoint(300, 0) << 200 << QPoint(200, 1000) << none;
    // QPoint() is (0, 0), the same geometry as four uncollected points.
    QTest::newRow("all points at the origin")
        << QPoint() << QPoint() << QPoint() << QPoint() << 200 << QPoint(200, 500) << none;
    // The lines are 1 pixel apart and the click is 2 pixels away, so the result would be
    // 4000000000 in size, above the 2147483647 an int can hold.
    QTest::newRow("result beyond the integer range")
        << QPoint(0, 0) << QPoint(0, 1) << QPoint(1, 1) << QPoint(1, 0) << 2000000000 << QPoint(2, 0) << none;
}

void tst_Calculator::distance()
{
    QFETCH(QPoint, p0);
    QFETCH(QPoint, p1);
    QFETCH(QPoint, p2);
    QFETCH(QPoint, p3);
    QFETCH(int, width);
    QFETCH(QPoint, click);
    QFETCH(int, result);

    // Loaded lines and clicked points give the same calibration.
    Calculator loaded;
    // The settings must come first: the lines are loaded into the points of their rectangle, and
    // the width comes from them as well.
    loaded.SetSettings(MakeSettings(0, width, 1000));
    loaded.SetCalibrationPoints(MakeLines(p0, p1, p2, p3));
    QCOMPARE(loaded.GetStatus(), ModuleStatus::Ready);
    QCOMPARE(Measure(loaded, MakeAction(click.x(), click.y())), result);

    Calculator clicked;
    clicked.Calibrate(MakeSettings(0, width, 1000));
    for (const QPoint& point : {p0, p1, p2, p3})
        clicked.OnNewCalibrationPoint(MakeAction(point.x(), point.y()));
    QCOMPARE(clicked.GetStatus(), ModuleStatus::Ready);
    // Measured as a move this time, so the value must not depend on the type of the action.
    QCOMPARE(Measure(clicked, MakeAction(click.x(), click.y(), ControlFrameType::Move)), result);
}

void tst_Calculator::absurdCoordinatesStayDefined_data()
{
    QTest::addColumn<QPoint>("p0");
    QTest::addColumn<QPoint>("p1");
    QTest::addColumn<QPoint>("click");

    // 70000 squared is 4900000000, so a length worked out in int would overflow.
    QTest::newRow("squares past the range") << QPoint(0, 0) << QPoint(70000, 70000) << QPoint(200, 500);
    // The difference in x alone is 4000000000, past the int range before anything is multiplied.
    QTest::newRow("products past the range")
        << QPoint(-2000000000, 0) << QPoint(2000000000, 3) << QPoint(200, 500);
    // 65536 squared is 2 to the power of 32, which leaves 0 in 32 bits. A wrapped length would
    // make this line look like two equal points.
    QTest::newRow("squares wrap to zero") << QPoint(0, 0) << QPoint(65536, 65536) << QPoint(200, 500);
    QTest::newRow("click at the range's ends")
        << QPoint(100, 0) << QPoint(100, 1000) << QPoint(INT_MIN, INT_MAX);
}

void tst_Calculator::absurdCoordinatesStayDefined()
{
    QFETCH(QPoint, p0);
    QFETCH(QPoint, p1);
    QFETCH(QPoint, click);

    // Whatever comes out, it is an integer and the sanitizers stay silent.
    Calculator calculator;
    // The width and the ends of the scale line sit at the limits for every row as well.
    calculator.SetSettings(MakeSettings(0, INT_MAX, 1000));
    calculator.SetCalibrationPoints(MakeLines(p0, p1, {INT_MAX, 1000}, {INT_MIN, 0}));
    ControlFrame action = MakeAction(click.x(), click.y());
    // Passing means that exactly one result came; its value is left open.
    QVERIFY(Measure(calculator, action) != INT_MIN);
    // Measure cannot tell bad text from 0, so the flag does. The result can be read from the
    // action because the answer shares its data.
    bool isNumber = false;
    action.Data.GetString("Result").toInt(&isNumber);
    QVERIFY(isNumber);
}

void tst_Calculator::resultKeepsTheActionsHeader()
{
    Calculator calculator;
    calculator.SetSettings(MakeSettings(0, 200, 1000));
    calculator.SetCalibrationPoints(ExampleLines());

    // The header fields below get values of their own, so one that falls back to its default is
    // noticed.
    ControlFrame move = MakeAction(200, 500, ControlFrameType::Move);
    move.Name = "view";
    move.Index = 17;
    move.Marker = 1;
    move.Time = 123456789;
    QSignalSpy results(&calculator, &Calculator::NewCalibrationResult);
    calculator.Calculate(move);
    QCOMPARE(results.count(), 1);
    const ControlFrame answer = results.at(0).at(0).value<ControlFrame>();
    QCOMPARE(answer.Type, ControlFrameType::Move);
    QCOMPARE(answer.Name, QString("view"));
    QCOMPARE(answer.Index, 17);
    QCOMPARE(answer.Marker, 1);
    QCOMPARE(answer.Time, qint64(123456789));
    QCOMPARE(answer.Data.GetString("Result"), QString("-100"));
    QCOMPARE(answer.Data.GetInt("X"), 200);
    // The answer is a copy of the action: the result is also in the action's data.
    QCOMPARE(move.Data.GetString("Result"), QString("-100"));
}

void tst_Calculator::nothingIsMeasuredWhileNotCalibrated()
{
    Calculator calculator;
    SignalLog log(calculator);
    // Kept in a variable because Calculate writes the result into the action's data. No Result
    // entry there means that it stopped before measuring.
    ControlFrame click = MakeAction(200, 500);
    calculator.Calculate(click);
    QVERIFY(log.entries.isEmpty());
    QVERIFY(!click.Data.IsExist("Result"));

    // The settings alone change neither the status nor anything else observable.
    calculator.SetSettings(MakeSettings(0, 200, 1000));
    // The rectangle exists now, so it is the offline status that has to stop the measuring.
    calculator.Calculate(click);
    QVERIFY(log.entries.isEmpty());
    QCOMPARE(calculator.GetStatus(), ModuleStatus::Offline);
}

void tst_Calculator::exportedLinesLoadBack()
{
    Calculator calculator;
    // All eight coordinates differ, so a swapped end or axis shows up below.
    CalibrateByClicks(calculator, {{101, 2}, {103, 998}, {305, 997}, {307, 4}});
    const DeviceMeta lines = calculator.GetCalibrationPoints();
    QCOMPARE(lines.Source, QString("Calculator"));
    QCOMPARE(lines.Items.size(), 2);

    // Points 0 and 1 become the first item and points 2 and 3 the second, each line running from
    // the earlier click to the later one.
    const DeviceMetaLine reference(lines.Items[0]);
    const DeviceMetaLine scale(lines.Items[1]);
    QCOMPARE(reference.GetString("Name"), QString("Reference"));
    QCOMPARE(reference.GetInt("Type"), 3);
    QCOMPARE(reference.GetInt("Category"), 1);
    QCOMPARE(QPoint(reference.GetInt("X0"), reference.GetInt("Y0")), QPoint(101, 2));
    QCOMPARE(QPoint(reference.GetInt("X1"), reference.GetInt("Y1")), QPoint(103, 998));
    QCOMPARE(scale.GetString("Name"), QString("Scale"));
    QCOMPARE(scale.GetInt("Type"), 3);
    QCOMPARE(scale.GetInt("Category"), 2);
    QCOMPARE(QPoint(scale.GetInt("X0"), scale.GetInt("Y0")), QPoint(305, 997));
    QCOMPARE(QPoint(scale.GetInt("X1"), scale.GetInt("Y1")), QPoint(307, 4));

    Calculator restored;
    // The width has to be the 200 that CalibrateByClicks uses. The lines hold only pixels, so
    // another width would scale the restored results differently.
    restored.SetSettings(MakeSettings(0, 200, 1000));
    SignalLog log(restored);
    restored.SetCalibrationPoints(lines);
    QCOMPARE(log.Take(), QStringList({"StatusChanged 9"}));
    // The clicks lie on both sides of the reference line and on different rows, since both lines
    // lean a little.
    for (const QPoint& click : {QPoint(250, 100), QPoint(20, 900), QPoint(180, 500)})
        QCOMPARE(Measure(restored, MakeAction(click.x(), click.y())),
                 Measure(calculator, MakeAction(click.x(), click.y())));
}

void tst_Calculator::loadingNeedsTwoLinesAndTheRectangle()
{
    Calculator calculator;
    CalibrateByClicks(calculator, {{100, 0}, {100, 1000}, {300, 1000}, {300, 0}});
    SignalLog log(calculator);

    // No item, or any count but two, leaves status and points alone.
    DeviceMeta single;
    // A partial load would show in the result: the first two of the three lines, at x 1 and 2,
    // would turn -100 into -199 * 200 / 1 = -39800.
    single.Items.append(MakeLine("Reference", 1, {500, 0}, {500, 1000}));
    DeviceMeta three = MakeLines({1, 0}, {1, 1000}, {2, 1000}, {2, 0});
    three.Items.append(MakeLine("Extra", 3, {0, 0}, {0, 0}));
    for (const DeviceMeta& meta : {DeviceMeta(), single, three})
    {
        calculator.SetCalibrationPoints(meta);
        QVERIFY(log.entries.isEmpty());
        QCOMPARE(calculator.GetStatus(), ModuleStatus::Ready);
        QCOMPARE(Measure(calculator, MakeAction(200, 500)), -100);
        // Measure left a result in the log, and the next round expects it empty.
        log.Take();
    }

    // Without settings there are no points to load the lines into.
    Calculator fresh;
    SignalLog freshLog(fresh);
    fresh.SetCalibrationPoints(ExampleLines());
    QVERIFY(freshLog.entries.isEmpty());
    QCOMPARE(fresh.GetStatus(), ModuleStatus::Offline);
    QVERIFY(fresh.GetCalibrationPoints().Items.isEmpty());
}

void tst_Calculator::resetKeepsThePoints()
{
    Calculator calculator;
    QSignalSpy collected(&calculator, &Calculator::CurrentCalibrationSlot);
    CalibrateByClicks(calculator, {{100, 0}, {100, 1000}, {300, 1000}, {300, 0}});
    QCOMPARE(collected.count(), 4);

    SignalLog log(calculator);
    // Only the status changes, and that alone hides the lines and stops the measuring.
    calculator.Reset();
    calculator.Reset(); // every assignment is announced, even an unchanged one
    QCOMPARE(log.Take(), QStringList({"StatusChanged 6", "StatusChanged 6"}));
    QCOMPARE(calculator.GetStatus(), ModuleStatus::Offline);
    QVERIFY(calculator.GetCalibrationPoints().Items.isEmpty());
    calculator.Calculate(MakeAction(200, 500));
    QVERIFY(log.entries.isEmpty());

    // The collected points are still there (the announced copies share their data)
    // and a further click finds no point left to fill.
    const ControlFrame last = collected.last().at(0).value<ControlFrame>();
    QCOMPARE(last.Data.GetString("Collected"), QString("1"));
    QCOMPARE(last.Data.GetInt("PointX"), 300);
    // Had the reset emptied the points, this click would be taken as point 0 and announced.
    calculator.OnNewCalibrationPoint(MakeAction(1, 1));
    QVERIFY(log.entries.isEmpty());

    // Stored lines make it usable again without clicks.
    calculator.SetCalibrationPoints(MakeLines({100, 0}, {100, 1000}, {200, 1000}, {200, 0}));
    QCOMPARE(log.Take(), QStringList({"StatusChanged 9"}));
    // The width of 200 still holds from the first calibration, while the lines are now 100 pixels
    // apart: 100 * 200 / 100 = 200, negative on the right.
    QCOMPARE(Measure(calculator, MakeAction(200, 500)), -200);
}

void tst_Calculator::recalibrationStartsFromFreshPoints()
{
    Calculator calculator;
    CalibrateByClicks(calculator, {{100, 0}, {100, 1000}, {300, 1000}, {300, 0}});
    SignalLog log(calculator);
    QSignalSpy prompts(&calculator, &Calculator::NewCalibrationSlot);

    calculator.Calibrate(MakeSettings(0, 200, 1000));
    QCOMPARE(log.Take(), QStringList({"StatusChanged 2", "NewCalibrationSlot 0"}));
    const ControlFrame first = prompts.at(0).at(0).value<ControlFrame>();
    QCOMPARE(first.Data.GetString("Collected"), QString("0"));
    QVERIFY(!first.Data.IsExist("PointX"));
    // Lines are exported in the ready status only, so the old ones are gone as soon as a
    // recalibration starts.
    QVERIFY(calculator.GetCalibrationPoints().Items.isEmpty());

    // Measuring now meets four uncollected points, which read as the origin.
    QCOMPARE(Measure(calculator, MakeAction(200, 500)), Calculator::NoResult);
    // Unlike offline, the status in progress does not stop Calculate, so a result was logged and
    // has to go before the next comparison.
    log.Take();

    // The next click is point 0 of the new calibration.
    calculator.OnNewCalibrationPoint(MakeAction(50, 0));
    QCOMPARE(log.Take(), QStringList({"CurrentCalibrationSlot 0", "NewCalibrationSlot 1"}));
}

void tst_Calculator::readersOnAnotherThreadSeeWholeCalibrations()
{
    // The window reads the status and the lines from its own thread while the
    // controller thread calibrates.
    Calculator calculator;
    // The reader captures these and the calculator by reference, so its thread has to end before
    // this function returns.
    std::atomic<bool> stop{false};
    // Faults are counted rather than checked in the reader, since QVERIFY only returns from the
    // function it stands in. The test thread compares the count at the end.
    std::atomic<int> faults{0};
    std::atomic<int> reads{0};
    QThread* reader = QThread::create(
        [&]
        {
            while (!stop.load())
            {
                const ModuleStatus status = calculator.GetStatus();
                if (status != ModuleStatus::Offline && status != ModuleStatus::InProgress &&
                    status != ModuleStatus::Ready)
                    ++faults;
                // Status and lines come from two separate calls, and the calibration may move on
                // in between. Each is therefore judged by itself: no lines or both are whole
                // answers, a single one would be half built.
                const DeviceMeta lines = calculator.GetCalibrationPoints();
                if (lines.Items.size() != 0 && lines.Items.size() != 2)
                    ++faults;
                ++reads;
            }
        });
    reader->start();

    // Each round passes through every status: in progress and ready by clicks, ready again by
    // loading, offline by the reset.
    for (int round = 0; round < 300; ++round)
    {
        CalibrateByClicks(calculator, {{100, 0}, {100, 1000}, {300, 1000}, {300, 0}});
        calculator.SetSettings(MakeSettings(0, 200, 1000));
        calculator.SetCalibrationPoints(ExampleLines());
        calculator.Reset();
    }
    // The rounds may be over before the reader has run at all. Waiting for one read, up to a time
    // limit, keeps the test from passing with nothing read.
    QTRY_VERIFY(reads.load() > 0);
    stop = true;
    // A QThread must not be deleted while it runs, and the fault count is final only after the
    // loop has ended.
    QVERIFY(reader->wait());
    delete reader;
    QCOMPARE(faults.load(), 0);
}

// A QCoreApplication is enough for signals and the event loop behind QTRY_VERIFY, so the test runs
// without a display.
QTEST_GUILESS_MAIN(tst_Calculator)
#include "tst_Calculator.moc"
