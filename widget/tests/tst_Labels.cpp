// The three label classes on real widgets: the marker's text and outline, a
// marker dragged with the mouse through the window, the cloud that keeps the
// markers of one view, and the clickable label.

#include "ClickableLabel.h"
#include "DraggableLabel.h"
#include "DraggableLabelsCloud.h"

#include <QFrame>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QWindow>
#include <QtTest>

using Hv::Widget::ClickableLabel;
using Hv::Widget::DraggableLabel;
using Hv::Widget::DraggableLabelsCloud;

// Qt Test runs init and cleanup around every test function and around every row of a _data table,
// so each run starts with a fresh, empty host. Mouse input goes to the host's window rather than
// to a label, which leaves it to Qt to pick the widget under the pointer, as with a real mouse.
class tst_Labels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void MarkerTextAndOutline();
    void MarkerDraggedThroughTheWindow();
    void MarkerStaysInsideItsParent_data();
    void MarkerStaysInsideItsParent();
    void CloudRelabelsByIndex();
    void CloudClearsLabelsWithTheirLines();
    void ClickableLabelReportsEveryButton_data();
    void ClickableLabelReportsEveryButton();

private:
    // windowHandle() is null until the host has a native window, so this works only after init has
    // shown the host.
    QWindow* Window() const { return _host->windowHandle(); }
    // Presses on the marker's middle and moves by the given steps, all through the window.
    void Drag(DraggableLabel* label, const QList<QPoint>& steps);

    // Owned by the fixture from init to cleanup. Labels and lines are its children and are found
    // through it.
    QWidget* _host = nullptr;
};

void tst_Labels::initTestCase()
{
    // Turns QStandardPaths to test locations, away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_Labels::init()
{
    _host = new QWidget;
    _host->resize(600, 300);
    _host->show();
    QVERIFY(QTest::qWaitForWindowExposed(_host));
}

void tst_Labels::cleanup()
{
    // Takes any widgets left on the host with it. The clouds are locals of the test functions, so
    // they are gone before this runs.
    delete _host;
    _host = nullptr;
}

void tst_Labels::Drag(DraggableLabel* label, const QList<QPoint>& steps)
{
    // The host is a top-level widget, so a child's geometry is already in window coordinates. A
    // marker at (100, 100) of 155 x 16 is pressed at (177, 107).
    QPoint at = label->geometry().center();
    QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, at);
    for (const QPoint& step : steps)
    {
        // The pointer moves on even when the marker refuses a step, so later steps count from the
        // pointer and not from the marker.
        at += step;
        QTest::mouseMove(Window(), at);
    }
    QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, at);
}

void tst_Labels::MarkerTextAndOutline()
{
    DraggableLabelsCloud cloud(_host);
    cloud.AddLabel(2, QStringLiteral("Event 2"), QStringLiteral("01:07.250"), 100);
    auto* label = _host->findChild<DraggableLabel*>();
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), QStringLiteral("   Event 2 : 01:07.250"));
    // Only x comes from AddLabel; y 100 and the size 155 x 16 are the widget's own.
    QCOMPARE(label->geometry(), QRect(100, 100, 155, 16));
    QCOMPARE(label->GetShape(), QPolygon({QPoint(0, 8), QPoint(10, 0), QPoint(145, 0), QPoint(155, 8),
                                          QPoint(145, 16), QPoint(10, 16)}));

    // Drawn: white inside the tag, blue edge, and the red line from the top of
    // the parent through the marker's left edge.
    QTRY_COMPARE(_host->findChild<QFrame*>(QStringLiteral("line"))->geometry(), QRect(100, 0, 1, 5000));
    // At x 5 the slanted tip spans y 4 to 12, so (5, 8) lies inside the outline; (75, 0) lies on
    // the top edge, which runs from x 10 to 145.
    const QImage picture = label->grab().toImage();
    QCOMPARE(QColor(picture.pixel(5, 8)), QColor(Qt::white));
    QCOMPARE(QColor(picture.pixel(75, 0)), QColor(Qt::blue));
    // (100, 50) is above the marker's top at y 100, so only the line can colour it. Green must be
    // checked too, since a white background also has red 255.
    const QImage host = _host->grab().toImage();
    QCOMPARE(QColor(host.pixel(100, 50)).red(), 255);
    QCOMPARE(QColor(host.pixel(100, 50)).green(), 0);
}

void tst_Labels::MarkerDraggedThroughTheWindow()
{
    DraggableLabelsCloud cloud(_host);
    cloud.AddLabel(4, QStringLiteral("Event 4"), QStringLiteral("00:01.000"), 100);
    auto* label = _host->findChild<DraggableLabel*>();
    QSignalSpy labelMoves(label, &DraggableLabel::Moved);
    QSignalSpy cloudMoves(&cloud, &DraggableLabelsCloud::Moved);

    Drag(label, {QPoint(30, 0)});
    QCOMPARE(labelMoves.size(), 1);
    // The arguments are the index given to AddLabel and the marker's new x: 100 + 30 = 130. The
    // cloud passes on the same pair.
    QCOMPARE(labelMoves.at(0), (QVariantList{4, 130}));
    QCOMPARE(cloudMoves.size(), 1);
    QCOMPARE(cloudMoves.at(0), (QVariantList{4, 130}));
    QCOMPARE(label->pos(), QPoint(130, 100));
    QCOMPARE(_host->findChild<QFrame*>(QStringLiteral("line"))->x(), 130);

    // Once released, moving the mouse drags nothing.
    QTest::mouseMove(Window(), QPoint(400, 200));
    QCOMPARE(labelMoves.size(), 1);
    QCOMPARE(label->pos(), QPoint(130, 100));
}

void tst_Labels::MarkerStaysInsideItsParent_data()
{
    QTest::addColumn<QList<QPoint>>("steps");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<int>("moves");

    // The parent is 600 x 300, the marker 155 x 16 at (100, 100).
    QTest::newRow("to the right edge exactly") << QList<QPoint>{QPoint(345, 0)} << QPoint(445, 100) << 1;
    // The first step gives x 300. The second would end at 500 + 155 = 655, beyond 600, and is
    // refused whole: the marker stays at 300 instead of being pushed on to 445.
    QTest::newRow("past the right edge") << QList<QPoint>{QPoint(200, 0), QPoint(200, 0)} << QPoint(300, 100) << 1;
    QTest::newRow("past the left edge") << QList<QPoint>{QPoint(-60, 0), QPoint(-60, 0)} << QPoint(40, 100) << 1;
    // 250 + 16 = 266 fits into the height of 300; 290 + 16 = 306 does not.
    QTest::newRow("past the bottom") << QList<QPoint>{QPoint(0, 150), QPoint(0, 40)} << QPoint(100, 250) << 1;
    QTest::newRow("above the top") << QList<QPoint>{QPoint(0, -101)} << QPoint(100, 100) << 0;
    // 450 + 155 = 605 is refused. The pointer then stands 20 right of where it was pressed, so the
    // marker lands at 120: its place follows the distance from the press, not the last step alone.
    QTest::newRow("out and back in") << QList<QPoint>{QPoint(350, 0), QPoint(-330, 0)} << QPoint(120, 100) << 1;
}

void tst_Labels::MarkerStaysInsideItsParent()
{
    QFETCH(QList<QPoint>, steps);
    QFETCH(QPoint, end);
    QFETCH(int, moves);

    DraggableLabelsCloud cloud(_host);
    cloud.AddLabel(0, QStringLiteral("Event 0"), QStringLiteral("00:00.000"), 100);
    auto* label = _host->findChild<DraggableLabel*>();
    QSignalSpy spy(label, &DraggableLabel::Moved);
    Drag(label, steps);
    QCOMPARE(label->pos(), end);
    QCOMPARE(spy.size(), moves);
    // With no move expected the spy is empty and has no last entry to read.
    if (moves > 0)
        QCOMPARE(spy.last(), (QVariantList{0, end.x()}));
}

void tst_Labels::CloudRelabelsByIndex()
{
    DraggableLabelsCloud cloud(_host);
    cloud.AddLabel(1, QStringLiteral("Event 1"), QStringLiteral("00:01.000"), 10);
    // Two markers may share an index; relabelling that index has to reach both.
    cloud.AddLabel(1, QStringLiteral("Event 1"), QStringLiteral("00:01.000"), 200);
    cloud.AddLabel(2, QStringLiteral("Event 2"), QStringLiteral("00:02.000"), 400);
    const auto labels = _host->findChildren<DraggableLabel*>();
    QCOMPARE(labels.size(), 3);
    // Reads the texts afresh on each call through the same pointers, so SetLabel has to change the
    // existing labels rather than replace them.
    auto texts = [&labels] {
        QStringList result;
        for (auto* label : labels)
            result.append(label->text());
        return result;
    };

    cloud.SetLabel(7, QStringLiteral("Event 7"), QStringLiteral("00:07.000"));
    QCOMPARE(texts(), (QStringList{"   Event 1 : 00:01.000", "   Event 1 : 00:01.000", "   Event 2 : 00:02.000"}));

    cloud.SetLabel(1, QStringLiteral("Event 1"), QStringLiteral("00:09.500"));
    QCOMPARE(texts(), (QStringList{"   Event 1 : 00:09.500", "   Event 1 : 00:09.500", "   Event 2 : 00:02.000"}));
}

void tst_Labels::CloudClearsLabelsWithTheirLines()
{
    DraggableLabelsCloud cloud(_host);
    cloud.ClearLabels();
    QVERIFY(_host->findChildren<QWidget*>().isEmpty());

    cloud.AddLabel(0, QStringLiteral("Event 0"), QStringLiteral("00:00.000"), 10);
    cloud.AddLabel(1, QStringLiteral("Event 1"), QStringLiteral("00:01.000"), 300);
    QCOMPARE(_host->findChildren<DraggableLabel*>().size(), 2);
    QCOMPARE(_host->findChildren<QFrame*>(QStringLiteral("line")).size(), 2);
    cloud.ClearLabels();
    // No event loop runs between clearing and this check, so labels and lines must be deleted at
    // once and not left to deleteLater.
    QVERIFY(_host->findChildren<QWidget*>().isEmpty());
    // Clearing again, and relabelling what is gone, touch nothing.
    cloud.ClearLabels();
    cloud.SetLabel(0, QStringLiteral("Event 0"), QStringLiteral("00:00.000"));

    // A label deleted by its parent leaves the cloud safe to clear.
    cloud.AddLabel(3, QStringLiteral("Event 3"), QStringLiteral("00:03.000"), 50);
    delete _host->findChild<DraggableLabel*>();
    // The line goes with its label, even when the cloud did not delete the label.
    QVERIFY(_host->findChildren<QWidget*>().isEmpty());
    cloud.SetLabel(3, QStringLiteral("Event 3"), QStringLiteral("00:04.000"));
    cloud.ClearLabels();
}

void tst_Labels::ClickableLabelReportsEveryButton_data()
{
    QTest::addColumn<int>("pressed");
    QTest::newRow("left") << int(Qt::LeftButton);
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

void tst_Labels::ClickableLabelReportsEveryButton()
{
    QFETCH(int, pressed);
    const auto button = Qt::MouseButton(pressed);
    // The host owns the label, so cleanup deletes it.
    auto* label = new ClickableLabel(_host);
    label->setGeometry(20, 20, 80, 20);
    label->show();
    QSignalSpy spy(label, &ClickableLabel::clicked);
    // The host sees nothing of the press.
    bool hostPressed = false;
    // A mouse press that a child ignores is passed on to its parent. The filter on the host would
    // see it there, which shows whether the label accepted the press.
    struct Watcher : QObject
    {
        bool* pressed;
        explicit Watcher(bool* p) : pressed(p) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonPress)
                *pressed = true;
            // False lets the event go on, so watching changes nothing.
            return false;
        }
    } watcher(&hostPressed);
    _host->installEventFilter(&watcher);

    QTest::mousePress(Window(), button, Qt::NoModifier, QPoint(40, 30));
    QTest::mouseRelease(Window(), button, Qt::NoModifier, QPoint(40, 30));
    QCOMPARE(spy.size(), 1);
    QVERIFY(!hostPressed);
    _host->removeEventFilter(&watcher);
}

// The class is declared in a source file, so its moc output has to be included below it.
QTEST_MAIN(tst_Labels)
#include "tst_Labels.moc"
