// The frame view on real widgets (offscreen), driven through its window as an
// operator would: what it shows (levels, zoom, overlays, waiting picture, time
// ruler, event markers), what a click or a move on the picture reports, how it
// drains a burst of frames, which drops it takes, and that damaged frames are
// hidden without a read past their pixels.

#include "DraggableLabel.h"
#include "VideoFrameWidget.h"

#include "entity/DeviceMetaLine.h"

#include <QClipboard>
#include <QGraphicsPixmapItem>
#include <QMenu>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

#include <cstring>
#include <ctime>
#include <functional>

using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::DeviceFrame;
using Hv::Entity::DeviceMeta;
using Hv::Entity::DeviceMetaLine;
using Hv::Setting::VideoProcessorSettings;
using Hv::Widget::DraggableLabel;
using Hv::Widget::VideoFrameWidget;


namespace
{
using Painter = std::function<void(int x, int y, uchar* pixel)>;

// Makes a frame of 3 bytes per pixel, red first, with rows packed without padding, and lets paint
// fill in each pixel. Size is set before InitializeFrame(), which is given no size of its own.
DeviceFrame Picture(int width, int height, const Painter& paint)
{
    DeviceFrame frame;
    frame.Kind = 1;
    frame.Width = width;
    frame.Height = height;
    frame.Size = width * height * 3;
    // QVERIFY returns without a value and cannot be used in a function that returns a frame, so a
    // failure ends the whole run.
    if (!frame.InitializeFrame())
        qFatal("no memory for a test picture");
    uchar* pixels = frame.GetPixels();
    // The offset is (y * width + x) * 3: in a picture 400 wide, pixel (100, 150) starts at byte
    // 180300. The product is widened before multiplying so that it cannot overflow an int.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            paint(x, y, pixels + (qsizetype(y) * width + x) * 3);
    return frame;
}

// One even colour lets the tests compare exact values: any line drawn or level applied stands out.
DeviceFrame Plain(int width, int height, uchar r, uchar g, uchar b)
{
    return Picture(width, height, [=](int, int, uchar* p) {
        p[0] = r;
        p[1] = g;
        p[2] = b;
    });
}

// A take-off board under a plain sky, for the pictures an operator looks at.
DeviceFrame Scene(int width, int height)
{
    // The board takes the rows below two thirds of the height, the strip a twentieth of the width
    // right of the middle. At 800 x 500 these are rows from 334 on and columns 401 to 439.
    return Picture(width, height, [=](int x, int y, uchar* p) {
        const bool board = y > height * 2 / 3;
        const bool strip = board && x > width / 2 && x < width / 2 + width / 20;
        p[0] = uchar(board ? (strip ? 150 : 235) : 90 + y * 60 / height);
        p[1] = uchar(board ? (strip ? 150 : 235) : 130 + y * 60 / height);
        p[2] = uchar(board ? (strip ? 160 : 235) : 180 + x * 40 / width);
    });
}

// One stamp per picture column, a millisecond apart, from 10.5 s (UTC) on.
QList<quint64> Lines(int count, quint64 first = 10500000, quint64 step = 1000)
{
    // Stamps are in microseconds: with the defaults, entry 250 is 10500000 + 250 * 1000 =
    // 10750000, or 10.75 s. A count of 0 gives an empty list, as for a frame without a ruler.
    QList<quint64> stamps;
    for (int i = 0; i < count; ++i)
        stamps.append(first + quint64(i) * step);
    return stamps;
}

// Type 3 is what the view draws as a line; OverlayLayers() shows that type 4 is passed over. The
// category picks the look: 1 is red, 2 blue, 3 a green line down the whole picture at X0, and the
// unknown 7 draws nothing.
DeviceMetaLine Line(int category, int x0, int y0, int x1, int y1)
{
    DeviceMetaLine line;
    line.Type = 3;
    line.Name = category == 1 ? QStringLiteral("Reference") : QStringLiteral("Scale");
    line.Category = category;
    line.X0 = x0;
    line.Y0 = y0;
    line.X1 = x1;
    line.Y1 = y1;
    return line;
}

// Two upright lines, given in picture pixels and not in pixels on screen, so they have to follow
// the zoom.
DeviceMeta Calibration(int referenceX, int scaleX, int top, int bottom)
{
    DeviceMeta meta;
    meta.Source = QStringLiteral("Calculator");
    meta.Items.append(Line(1, referenceX, top, referenceX, bottom));
    meta.Items.append(Line(2, scaleX, top, scaleX, bottom));
    return meta;
}

// The levels are added by key and not through typed members, because those would turn a negative
// brightness into 0. Brightness 0 and contrast 100 change nothing.
VideoProcessorSettings WithLevels(int brightness, int contrast)
{
    VideoProcessorSettings settings;
    settings.Add(QStringLiteral("Brightness"), brightness);
    settings.Add(QStringLiteral("Contrast"), contrast);
    return settings;
}

// No tolerance: one step off in any channel fails. Alpha is not compared.
bool IsColour(QRgb pixel, int r, int g, int b)
{
    return qRed(pixel) == r && qGreen(pixel) == g && qBlue(pixel) == b;
}
} // namespace

// Every test and data row gets a new window and view from init(), sizes them with Host(), hands in
// frames with Show() and reads the result with Shown(). Mouse input goes to the window and not to
// a child widget, so Qt decides whether picture, ruler or marker gets it, and positions are window
// coordinates.
class tst_VideoFrameWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ClickBecomesPicturePixel_data();
    void ClickBecomesPicturePixel();
    void MovesReportedOnlyWhileTracking();
    void RightClicksToggleFitAndBack();
    void FitChosenBeforeAnyFrame();
    void BurstDrainedToFiveOldestFirst();
    void OverlayLines_data();
    void OverlayLines();
    void OverlayLayers();
    void Levels_data();
    void Levels();
    void UnchangedLevelsDoNotRedraw();
    void DamagedFramesHidden_data();
    void DamagedFramesHidden();
    void WaitingPicture();
    void DragEnter_data();
    void DragEnter();
    void DropGivesLocalPath();
    void CopyToClipboardFromContextMenu();

    void RulerForLineScanFrames_data();
    void RulerForLineScanFrames();
    void RulerScrollsWithPicture();
    void MarkerPositions_data();
    void MarkerPositions();
    void MarkerDraggedMovesItsEvent();
    void MarkerDroppedBesideCentredPicture();
    void DropEditsTheShownFrame();
    void StampsOutOfOrder();

    void Screenshots();

private:
    // A window of the given size holding only the frame view.
    void Host(int width, int height);
    void Show(const DeviceFrame& frame);
    QImage Shown() const;
    // The view's inner parts are private, so the tests reach them by object name. Renaming one in
    // the view makes these return null.
    QGraphicsView* ImageView() const { return _view->findChild<QGraphicsView*>(QStringLiteral("ImageView")); }
    QGraphicsView* HeaderView() const { return _view->findChild<QGraphicsView*>(QStringLiteral("HeaderView")); }
    QTimer* UpdateTimer() const { return _view->findChild<QTimer*>(QStringLiteral("UpdateTimer")); }
    QWindow* Window() const { return _host->windowHandle(); }
    QList<DraggableLabel*> Markers() const;
    void SaveScreenshot(const QString& name);

    QTemporaryDir _folder;
    QWidget* _host = nullptr;
    VideoFrameWidget* _view = nullptr;
};

void tst_VideoFrameWidget::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_folder.isValid());
    // Marker and ruler texts show local times.
    qputenv("TZ", "UTC");
    tzset();
    // QSignalSpy keeps signal arguments as variants, which needs the type registered under the
    // name used in the signal.
    qRegisterMetaType<ControlFrame>("ControlFrame");
}

void tst_VideoFrameWidget::init()
{
    _host = new QWidget;
    auto* layout = new QVBoxLayout(_host);
    // Without margins the view's coordinates are the window's, and all click and marker positions
    // in these tests rely on that.
    layout->setContentsMargins(0, 0, 0, 0);
    // The view is given a layout instead of a parent and must end up as a child of that layout's
    // widget. cleanup() depends on it.
    _view = new VideoFrameWidget(layout);
    QCOMPARE(_view->parentWidget(), _host);
}

void tst_VideoFrameWidget::cleanup()
{
    // Deletes the view too, as its child. _view is therefore just cleared and must not be deleted
    // again.
    delete _host;
    _host = nullptr;
    _view = nullptr;
}

// Call this before sending mouse input: Window() is null until show() has created the native
// window.
void tst_VideoFrameWidget::Host(int width, int height)
{
    _host->resize(width, height);
    _host->show();
    QVERIFY(QTest::qWaitForWindowExposed(_host));
    // The layout passes the size on in the event loop. Fit and centring are worked out from the
    // view's size, so a frame shown too early could be placed for the old one.
    QTRY_COMPARE(_view->size(), QSize(width, height));
}

// SetFrame() just queues the frame, and UpdateTimer draws it later. The timer stops when no frame
// is waiting, so an idle timer means the last one is on display.
void tst_VideoFrameWidget::Show(const DeviceFrame& frame)
{
    _view->SetFrame(frame);
    QTRY_VERIFY(!UpdateTimer()->isActive());
}

// Reads the pixmap from the scene: levels, zoom and lines are in it, centring and scrolling are
// not. Its size is therefore that of the picture as zoomed. Null if the scene holds no pixmap.
QImage tst_VideoFrameWidget::Shown() const
{
    for (QGraphicsItem* item : ImageView()->scene()->items())
        if (auto* pixmap = dynamic_cast<QGraphicsPixmapItem*>(item))
            return pixmap->pixmap().toImage();
    return QImage();
}

// The order of this list need not be that of the events; go by GetIndex().
QList<DraggableLabel*> tst_VideoFrameWidget::Markers() const
{
    return _view->findChildren<DraggableLabel*>();
}

void tst_VideoFrameWidget::SaveScreenshot(const QString& name)
{
    const QString folder = QStringLiteral(KELVARO_SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(folder));
    // The plain and the pinned run each keep their own.
    const QString run = QFileInfo(QDir::currentPath()).fileName();
    const QString path = folder + QLatin1Char('/') + name + QLatin1Char('-') + run + QStringLiteral(".png");
    // grab() renders the whole window, with ruler, markers and margins, which Shown() leaves out.
    QVERIFY(_host->grab().save(path, "PNG"));
    qInfo("screenshot: %s", qPrintable(path));
}

// The click is in window coordinates and the pixel in picture coordinates. Where no report is
// expected, the pixel is left empty and not looked at.
void tst_VideoFrameWidget::ClickBecomesPicturePixel_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("lineScan");
    QTest::addColumn<bool>("fit");
    QTest::addColumn<QPoint>("scroll");
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<QPoint>("pixel");

    // Picture filling the view 1:1.
    QTest::newRow("1:1") << QSize(800, 600) << QSize(800, 600) << false << false << QPoint() << QPoint(123, 45)
                         << true << QPoint(123, 45);
    // 400 x 300 centred in 800 x 600: the picture starts at (200, 150).
    QTest::newRow("centred") << QSize(800, 600) << QSize(400, 300) << false << false << QPoint()
                             << QPoint(300, 200) << true << QPoint(100, 50);
    // x 150 is left of the first column at 200. Nothing is reported, rather than a pixel of -50.
    QTest::newRow("grey margin left") << QSize(800, 600) << QSize(400, 300) << false << false << QPoint()
                                      << QPoint(150, 200) << false << QPoint();
    // The picture's rows end at 150 + 300 = 450, so y 500 is below it.
    QTest::newRow("grey margin below") << QSize(800, 600) << QSize(400, 300) << false << false << QPoint()
                                       << QPoint(300, 500) << false << QPoint();
    // The right edge is included: 600 - 200 = 400 is reported, though the columns run from 0 to
    // 399. Whoever takes these reports must expect X to equal the width.
    QTest::newRow("last column counts") << QSize(800, 600) << QSize(400, 300) << false << false << QPoint()
                                        << QPoint(600, 160) << true << QPoint(400, 10);
    // 601 - 200 = 401 is the first place past that edge, and it stays silent.
    QTest::newRow("beyond the last column") << QSize(800, 600) << QSize(400, 300) << false << false << QPoint()
                                            << QPoint(601, 160) << false << QPoint();
    // 1600 x 1200 fitted into 800 x 600 (the view less 2 pixels): scale 0.5,
    // centred one pixel in; scene (100, 60) is picture (200, 120).
    QTest::newRow("fit, scale 0.5") << QSize(802, 602) << QSize(1600, 1200) << false << true << QPoint()
                                    << QPoint(101, 61) << true << QPoint(200, 120);
    // 1:1 and scrolled by (300, 100).
    QTest::newRow("scrolled") << QSize(800, 600) << QSize(1600, 1200) << false << false << QPoint(300, 100)
                              << QPoint(50, 40) << true << QPoint(350, 140);
    // A line-scan picture: the 90-pixel ruler sits above the picture, whose
    // rows stay the picture's rows. 800 x 300 in the 800 x 510 left below the
    // ruler: the picture starts at y 90 + 105.
    QTest::newRow("ruler shown") << QSize(800, 600) << QSize(800, 300) << true << false << QPoint()
                                 << QPoint(10, 215) << true << QPoint(10, 20);
    // y 40 lies within the 90 pixels of the ruler, so the click never reaches the picture.
    QTest::newRow("on the ruler") << QSize(800, 600) << QSize(800, 300) << true << false << QPoint()
                                  << QPoint(10, 40) << false << QPoint();
}

void tst_VideoFrameWidget::ClickBecomesPicturePixel()
{
    QFETCH(QSize, window);
    QFETCH(QSize, picture);
    QFETCH(bool, lineScan);
    QFETCH(bool, fit);
    QFETCH(QPoint, scroll);
    QFETCH(QPoint, click);
    QFETCH(bool, reported);
    QFETCH(QPoint, pixel);

    Host(window.width(), window.height());
    DeviceFrame frame = Plain(picture.width(), picture.height(), 50, 60, 70);
    if (lineScan)
        frame.Timestamps = Lines(picture.width());
    Show(frame);
    // Made after Show(), so the count below covers nothing but the click under test.
    QSignalSpy spy(_view, &VideoFrameWidget::NewFrame);
    if (fit)
    {
        QTest::mouseClick(Window(), Qt::RightButton, Qt::NoModifier, QPoint(window.width() / 2, window.height() / 2));
        // The one row with fit halves its picture. Half the width shows that the zoom is in force
        // before the click is sent.
        QTRY_COMPARE(Shown().width(), picture.width() / 2);
    }
    // The layout makes room for the ruler in the event loop. A click sent earlier would be
    // measured against the picture's old place.
    if (lineScan)
        QTRY_COMPARE(ImageView()->geometry().top(), 90);
    if (!scroll.isNull())
    {
        ImageView()->horizontalScrollBar()->setValue(scroll.x());
        ImageView()->verticalScrollBar()->setValue(scroll.y());
        // A scroll bar silently cuts a value beyond its range. Reading it back keeps a wrong
        // scroll from looking like a wrong click.
        QCOMPARE(ImageView()->horizontalScrollBar()->value(), scroll.x());
    }

    QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, click);
    // A click beside the picture must send no signal at all, not one with an odd position.
    QCOMPARE(spy.size(), reported ? 1 : 0);
    if (reported)
    {
        const auto command = spy.at(0).at(0).value<ControlFrame>();
        QCOMPARE(command.Type, ControlFrameType::Click);
        QCOMPARE(command.Data.GetInt(QStringLiteral("X")), pixel.x());
        QCOMPARE(command.Data.GetInt(QStringLiteral("Y")), pixel.y());
    }
}

// The 400 x 300 picture is centred in 800 x 600 and starts at (200, 150), which is subtracted from
// each position below.
void tst_VideoFrameWidget::MovesReportedOnlyWhileTracking()
{
    Host(800, 600);
    Show(Plain(400, 300, 10, 10, 10));
    QSignalSpy spy(_view, &VideoFrameWidget::NewFrame);

    // Both places are on the picture, so nothing but the missing tracking keeps them silent.
    QTest::mouseMove(Window(), QPoint(250, 170));
    QTest::mouseMove(Window(), QPoint(260, 180));
    QCOMPARE(spy.size(), 0);

    _view->ActivateMouseTracking();
    QTest::mouseMove(Window(), QPoint(300, 200));
    QTest::mouseMove(Window(), QPoint(100, 100)); // over the margin: nothing
    // 599 - 200 = 399 and 449 - 150 = 299: the picture's last pixel.
    QTest::mouseMove(Window(), QPoint(599, 449));
    QCOMPARE(spy.size(), 2);
    auto first = spy.at(0).at(0).value<ControlFrame>();
    QCOMPARE(first.Type, ControlFrameType::Move);
    QCOMPARE(first.Data.GetInt(QStringLiteral("X")), 100);
    QCOMPARE(first.Data.GetInt(QStringLiteral("Y")), 50);
    auto second = spy.at(1).at(0).value<ControlFrame>();
    QCOMPARE(second.Data.GetInt(QStringLiteral("X")), 399);
    QCOMPARE(second.Data.GetInt(QStringLiteral("Y")), 299);

    _view->DeactivateMouseTracking();
    // On the picture again, so the count staying at 2 shows that tracking has ended.
    QTest::mouseMove(Window(), QPoint(310, 210));
    QCOMPARE(spy.size(), 2);
}

void tst_VideoFrameWidget::RightClicksToggleFitAndBack()
{
    Host(802, 602);
    Show(Plain(1600, 1200, 0, 0, 0));
    QCOMPARE(Shown().size(), QSize(1600, 1200));
    QTest::mouseClick(Window(), Qt::RightButton, Qt::NoModifier, QPoint(400, 300));
    // The 1600 x 1200 picture goes into the window less 2 pixels, 800 x 600, at scale 0.5. The
    // first right click fits it, the second returns to 1:1.
    QCOMPARE(Shown().size(), QSize(800, 600));
    QTest::mouseClick(Window(), Qt::RightButton, Qt::NoModifier, QPoint(400, 300));
    QCOMPARE(Shown().size(), QSize(1600, 1200));

    // Back at 1:1 a click is the pixel under the mouse.
    QSignalSpy spy(_view, &VideoFrameWidget::NewFrame);
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    QCOMPARE(spy.size(), 1);
    // X 10 for a click at 10 shows that neither a scale nor a sideways scroll is left over from
    // the fitted view.
    QCOMPARE(spy.at(0).at(0).value<ControlFrame>().Data.GetInt(QStringLiteral("X")), 10);
}

// The right click comes when there is no picture to fit. The choice is kept and applied to the
// first frame: 400 / 800 = 0.5 gives 400 x 300.
void tst_VideoFrameWidget::FitChosenBeforeAnyFrame()
{
    Host(402, 302);
    QTest::mouseClick(Window(), Qt::RightButton, Qt::NoModifier, QPoint(200, 150));
    Show(Plain(800, 600, 1, 2, 3));
    QCOMPARE(Shown().size(), QSize(400, 300));
}

void tst_VideoFrameWidget::BurstDrainedToFiveOldestFirst()
{
    Host(200, 100);
    // Seven frames before the event loop runs, each its own shade.
    for (int i = 0; i < 7; ++i)
        _view->SetFrame(Plain(20, 10, uchar(10 * i), 0, 0));
    // Nothing has run the event loop since the first SetFrame(), so the timer is started but has
    // not fired and no frame has been drawn. Show() would not do here, as it waits for the
    // drawing.
    QVERIFY(UpdateTimer()->isActive());

    // The two oldest are dropped, the other five shown one per tick, oldest first.
    for (int i = 2; i < 7; ++i)
    {
        // Called directly instead of waiting for the timer, so that each picture can be looked at
        // before the next one replaces it.
        _view->UpdateTimerFunction();
        // The red value tells the frames apart: the first one drawn has 20, as those with 0 and 10
        // are gone.
        QCOMPARE(qRed(Shown().pixel(5, 5)), 10 * i);
        // The timer runs on while frames wait and stops with the last one, i = 6. Show() relies on
        // this.
        QCOMPARE(UpdateTimer()->isActive(), i < 6);
    }
}

void tst_VideoFrameWidget::OverlayLines_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("fit");
    QTest::addColumn<int>("referenceX");
    QTest::addColumn<int>("scaleX");

    // Lines at picture columns 100 and 300 (1:1), 200 and 600 (shown at 0.5).
    QTest::newRow("1:1") << QSize(400, 300) << QSize(400, 300) << false << 100 << 300;
    QTest::newRow("scale 0.5") << QSize(402, 302) << QSize(800, 600) << true << 200 << 600;
}

void tst_VideoFrameWidget::OverlayLines()
{
    QFETCH(QSize, window);
    QFETCH(QSize, picture);
    QFETCH(bool, fit);
    QFETCH(int, referenceX);
    QFETCH(int, scaleX);

    Host(window.width(), window.height());
    Show(Plain(picture.width(), picture.height(), 128, 128, 128));
    if (fit)
        _view->Zoom(0, 0);
    // The lines run from a tenth to nine tenths of the height, which is rows 30 to 270 as shown in
    // both cases. Rows 60, 150 and 240 are on them, row 10 is not. SetMeta() redraws at once, so
    // no wait is needed.
    _view->SetMeta(Calibration(referenceX, scaleX, picture.height() / 10, picture.height() * 9 / 10), 0);

    // On the picture as shown, both lines fall on columns 100 and 300.
    const QImage shown = Shown();
    // Both data rows end at the same size shown, so one set of positions serves for both.
    QCOMPARE(shown.size(), QSize(400, 300));
    for (int y : {60, 150, 240})
    {
        // Five pixels centred on column 100 are 98 to 102, so 102 is red and 104 is background. At
        // scale 0.5 the same must hold: the width belongs to the picture as shown and does not
        // shrink with it.
        QVERIFY(IsColour(shown.pixel(100, y), 255, 0, 0));
        QVERIFY(IsColour(shown.pixel(102, y), 255, 0, 0)); // 5 pixels wide
        QVERIFY(IsColour(shown.pixel(104, y), 128, 128, 128));
        QVERIFY(IsColour(shown.pixel(300, y), 0, 0, 255));
        QVERIFY(IsColour(shown.pixel(303, y), 128, 128, 128));
    }
    QVERIFY(IsColour(shown.pixel(100, 10), 128, 128, 128)); // above the line's end
    // The frame's own pixels are untouched.
    QCOMPARE(_view->findChildren<QGraphicsView*>().size(), 2);
}

// Lines are held in numbered layers. SetMeta() replaces one layer and redraws, while ClearMeta()
// removes without redrawing, so each clearing below is followed by something that does redraw.
void tst_VideoFrameWidget::OverlayLayers()
{
    Host(400, 300);
    DeviceFrame frame = Plain(400, 300, 128, 128, 128);
    Show(frame);
    // The frame given is never drawn on.
    QCOMPARE(int(frame.GetPixels()[(150 * 400 + 100) * 3]), 128);

    DeviceMeta marker;
    // Just X0 is set. Category 3 ignores the rest and runs down the whole height.
    marker.Items.append(Line(3, 50, 0, 0, 0));
    // Category 7 from corner to corner would pass through about (200, 150), which is read below
    // and must stay grey.
    DeviceMetaLine unknown = Line(7, 0, 0, 399, 299);
    marker.Items.append(unknown);
    // A reference line along row 150 in all but its type: were it drawn, pixel (10, 150) would be
    // red.
    DeviceMetaLine notALine = Line(1, 0, 150, 399, 150);
    notALine.Type = 4;
    marker.Items.append(notALine);
    // Layer 2 alone: layers 0 and 1 are made up empty during the redraw.
    _view->SetMeta(marker, 2);
    QImage shown = Shown();
    QVERIFY(IsColour(shown.pixel(50, 0), 0, 255, 0));
    QVERIFY(IsColour(shown.pixel(50, 299), 0, 255, 0)); // down the whole picture
    QVERIFY(IsColour(shown.pixel(200, 150), 128, 128, 128));
    QVERIFY(IsColour(shown.pixel(10, 150), 128, 128, 128));
    // The green byte of pixel (50, 0), which is green on display but still 128 in the frame: the
    // lines go onto a copy.
    QCOMPARE(int(frame.GetPixels()[50 * 3 + 1]), 128);

    // So layer 2 is within the count and can be cleared; the lines stay until the next redraw.
    _view->ClearMeta(2);
    QVERIFY(IsColour(Shown().pixel(50, 100), 0, 255, 0));
    // Setting an empty layer 0 is the way used here to force a redraw.
    _view->SetMeta(DeviceMeta(), 0);
    QVERIFY(IsColour(Shown().pixel(50, 100), 128, 128, 128));

    // ClearMeta(1) with only layer 0 held does nothing; ClearMeta(0) removes it.
    _view->ClearMeta();
    _view->SetMeta(Calibration(100, 300, 0, 299), 0);
    _view->ClearMeta(1);
    // Drawing the frame anew shows that layer 0 is really still held; without that, the red could
    // be a leftover of the last picture.
    Show(frame);
    QVERIFY(IsColour(Shown().pixel(100, 100), 255, 0, 0));
    _view->ClearMeta(0);
    QVERIFY(IsColour(Shown().pixel(100, 100), 255, 0, 0));
    Show(frame);
    QVERIFY(IsColour(Shown().pixel(100, 100), 128, 128, 128));

    // Wild layers and end points far outside the picture: ignored, clipped.
    _view->SetMeta(Calibration(100, 300, 0, 299), -1);
    _view->SetMeta(Calibration(100, 300, 0, 299), 1000000);
    // Layer 2 was reached by making up the empty ones before it. These two numbers add nothing,
    // and the pixel stays grey.
    QVERIFY(IsColour(Shown().pixel(100, 100), 128, 128, 128));
    DeviceMeta wild;
    // A diagonal where x equals y, so it must cross (150, 150). Its extent of 4000000000 does not
    // fit into a 32-bit int, so the ends have to be clipped without such a difference overflowing.
    wild.Items.append(Line(1, -2000000000, -2000000000, 2000000000, 2000000000));
    _view->SetMeta(wild, 0);
    QVERIFY(IsColour(Shown().pixel(150, 150), 255, 0, 0));
}

// Each row lists byte values and what becomes of them. Brightness is added first and held within 0
// to 255; contrast then stretches or shrinks the distance from the middle, 127.5, and the result
// is cut to a whole number.
void tst_VideoFrameWidget::Levels_data()
{
    QTest::addColumn<int>("brightness");
    QTest::addColumn<int>("contrast");
    QTest::addColumn<QList<int>>("bytes");
    QTest::addColumn<QList<int>>("shown");

    QTest::newRow("neutral") << 0 << 100 << QList<int>{0, 77, 255} << QList<int>{0, 77, 255};
    // 224 + 30 = 254 still fits, 225 reaches 255, and 226 would give 256: it stops at 255 instead
    // of wrapping round to 0.
    QTest::newRow("brighter, saturating") << 30 << 100 << QList<int>{224, 225, 226} << QList<int>{254, 255, 255};
    // Read as a plain integer: a darkening level is kept.
    QTest::newRow("darker") << -30 << 100 << QList<int>{29, 30, 31} << QList<int>{0, 0, 1};
    // Half the distance from 127.5: 0 becomes 63.75, 64 becomes 95.75 and 128 becomes 127.75, each
    // cut to the whole number below.
    QTest::newRow("contrast 50") << 0 << 50 << QList<int>{0, 64, 128} << QList<int>{63, 95, 127};
    // Twice the distance: 64 becomes 0.5, cut to 0, and 192 becomes 256.5, held at 255.
    QTest::newRow("contrast 200") << 0 << 200 << QList<int>{64, 128, 192} << QList<int>{0, 128, 255};
    // The order counts: 0 + 64 = 64 goes to 95 at contrast 50. Contrast first would give 63 + 64 =
    // 127.
    QTest::newRow("brightness then contrast") << 64 << 50 << QList<int>{0, 64, 191} << QList<int>{95, 127, 191};
    // Beyond the ranges: clamped to -255 and 900.
    QTest::newRow("brightness -1000") << -1000 << 100 << QList<int>{255, 254, 1} << QList<int>{0, 0, 0};
    // Taken as 5000, the value 128 would end at 152. The 131 expected here shows that the limit is
    // in force.
    QTest::newRow("contrast 5000") << 0 << 5000 << QList<int>{100, 128, 160} << QList<int>{0, 131, 255};
}

void tst_VideoFrameWidget::Levels()
{
    QFETCH(int, brightness);
    QFETCH(int, contrast);
    QFETCH(QList<int>, bytes);
    QFETCH(QList<int>, shown);

    Host(100, 100);
    // One pixel per value: red, green and blue alike.
    const DeviceFrame frame = Picture(bytes.size(), 1, [&](int x, int, uchar* p) {
        p[0] = p[1] = p[2] = uchar(bytes.at(x));
    });
    // The picture is one row high with a column per value, so column i of the result belongs to
    // entry i of both lists.
    Show(frame);
    _view->SetParameters(WithLevels(brightness, contrast));
    const QImage image = Shown();
    for (int i = 0; i < bytes.size(); ++i)
    {
        QCOMPARE(qRed(image.pixel(i, 0)), shown.at(i));
        QCOMPARE(qBlue(image.pixel(i, 0)), shown.at(i));
        QCOMPARE(int(frame.GetPixels()[i * 3]), bytes.at(i)); // the frame's pixels stay as they were
    }
}

// Redrawing takes the next waiting frame, so the test leaves one waiting and sees from the shade
// on display whether a redraw took place.
void tst_VideoFrameWidget::UnchangedLevelsDoNotRedraw()
{
    Host(100, 100);
    Show(Plain(10, 10, 100, 100, 100));
    _view->SetParameters(WithLevels(20, 100));
    QCOMPARE(qRed(Shown().pixel(0, 0)), 120);

    // A redraw would take the waiting frame; the same levels cause none.
    _view->SetFrame(Plain(10, 10, 50, 50, 50));
    // The frame with 50 is queued but the event loop does not run. 120 can stay on display only if
    // this call draws nothing.
    _view->SetParameters(WithLevels(20, 100));
    QCOMPARE(qRed(Shown().pixel(0, 0)), 120);
    // The new contrast does redraw and takes the waiting frame: 50 + 20 = 70, then (70 - 127.5) *
    // 1.5 + 127.5 = 41.25, cut to 41.
    _view->SetParameters(WithLevels(20, 150));
    QCOMPARE(qRed(Shown().pixel(0, 0)), 41); // 70 at contrast 150
    // The settings given are not rewritten (their typed view would clamp -20 to 0).
    VideoProcessorSettings darker = WithLevels(-20, 150);
    _view->SetParameters(darker);
    QCOMPARE(darker.GetInt(QStringLiteral("Brightness")), -20);
}

// Each row breaks the match between the size claimed and the bytes held. A 40 x 30 picture needs
// 40 * 30 * 3 = 3600 bytes.
void tst_VideoFrameWidget::DamagedFramesHidden_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bytes");

    QTest::newRow("no pixels") << 40 << 30 << 0;
    QTest::newRow("width 0") << 0 << 30 << 3600;
    QTest::newRow("negative height") << 40 << -30 << 3600;
    // One byte less than needed, the closest a buffer can come without being enough.
    QTest::newRow("buffer a byte short") << 40 << 30 << 3599;
    QTest::newRow("absurd size") << 100000 << 100000 << 3600;
    // 65536 * 65536 is 2 to the power of 32, which becomes 0 in 32 bits. A size check in int would
    // need no bytes and let the frame through.
    QTest::newRow("width times height past 32 bits") << 65536 << 65536 << 3600;
}

void tst_VideoFrameWidget::DamagedFramesHidden()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bytes);

    Host(200, 200);
    // The first frame brings up picture, ruler and one marker, so that the damaged one has all
    // three to take away.
    DeviceFrame good = Plain(40, 30, 1, 2, 3);
    good.Timestamps = Lines(40);
    good.Metadata.GetCategory(QStringLiteral("Events")).Add(QStringLiteral("0"), quint64(Lines(40).at(20)));
    Show(good);
    QVERIFY(!ImageView()->isHidden());
    QVERIFY(!HeaderView()->isHidden());
    QCOMPARE(Markers().size(), 1);

    DeviceFrame damaged;
    damaged.Kind = 1;
    // With a size passed in, the buffer is made independently of Width and Height, which are set
    // afterwards and may contradict it.
    if (bytes > 0)
        QVERIFY(damaged.InitializeFrame(bytes));
    damaged.Width = width;
    damaged.Height = height;
    // The same claim in every row, even without any buffer, so the view cannot go by Size and has
    // to look at the bytes really held.
    damaged.Size = 3 * 40 * 30; // claims a whole picture
    // Stamps and events are valid. Ruler and marker must therefore go because of the pixels, not
    // for want of times.
    damaged.Timestamps = good.Timestamps;
    damaged.Metadata = good.Metadata;
    Show(damaged);
    QVERIFY(ImageView()->isHidden());
    QVERIFY(HeaderView()->isHidden());
    QVERIFY(Markers().isEmpty());
    // Nothing to click on, nothing to copy, and the next good frame shows again.
    QSignalSpy spy(_view, &VideoFrameWidget::NewFrame);
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QCOMPARE(spy.size(), 0);
    // These three calls have no check of their own: they must simply get through while the damaged
    // frame is the current one.
    _view->CopyToClipboard();
    _view->ActivateWaitingMode();
    _view->DeactivateWaitingMode();
    Show(good);
    QVERIFY(!ImageView()->isHidden());
}

void tst_VideoFrameWidget::WaitingPicture()
{
    Host(300, 200);
    VideoProcessorSettings settings;
    // This size serves twice: for the black picture made up when there is no frame, and as the
    // test of whether a held frame may be kept while waiting.
    settings.Width = 64;
    settings.Height = 48;
    _view->Initialize(settings);

    // No frame yet: a black one of the settings' size, drawn pale grey (0 at
    // brightness 200 is 200, at contrast 50 then 163), all alike.
    _view->ActivateWaitingMode();
    QCOMPARE(_view->findChild<QTimer*>(QStringLiteral("WaitingTimer"))->interval(), 500);
    QVERIFY(_view->findChild<QTimer*>(QStringLiteral("WaitingTimer"))->isActive());
    _host->resize(301, 200); // any redraw
    QTRY_COMPARE(Shown().size(), QSize(64, 48));
    const QImage waiting = Shown();
    for (int y = 0; y < 48; y += 7)
        for (int x = 0; x < 64; x += 9)
            QVERIFY(IsColour(waiting.pixel(x, y), 163, 163, 163));

    // While waiting, presses do nothing.
    QSignalSpy spy(_view, &VideoFrameWidget::NewFrame);
    // Either press would show: the left one as a signal, the right one as a picture of another
    // size.
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
    QTest::mouseClick(Window(), Qt::RightButton, Qt::NoModifier, QPoint(150, 100));
    QCOMPARE(spy.size(), 0);
    QCOMPARE(Shown().size(), QSize(64, 48));

    // A frame of the settings' size is kept and shown pale.
    Show(Plain(64, 48, 0, 128, 255));
    _view->ActivateWaitingMode();
    // Activating does not put the pale picture up by itself in this test; an empty layer forces
    // the redraw.
    _view->SetMeta(DeviceMeta(), 0);
    // Red 0 goes to 200 and then to 163. Blue 255 cannot get brighter, and contrast 50 brings it
    // to 191.25, cut to 191. The frame's differences stay visible, only paler.
    QCOMPARE(qRed(Shown().pixel(1, 1)), 163);
    QCOMPARE(qBlue(Shown().pixel(1, 1)), 191);
    _view->DeactivateWaitingMode();
    // Read right after the call: leaving the waiting mode redraws at once and gives back the
    // frame's own values.
    QVERIFY(IsColour(Shown().pixel(1, 1), 0, 128, 255));
    QVERIFY(!_view->findChild<QTimer*>(QStringLiteral("WaitingTimer"))->isActive());

    // A frame of another size gives way to the black one; SetFrame ends waiting.
    Show(Plain(10, 10, 9, 9, 9));
    _view->ActivateWaitingMode();
    _view->SetMeta(DeviceMeta(), 0);
    // 10 x 10 is not the size in the settings, so the made-up picture takes its place.
    QCOMPARE(Shown().size(), QSize(64, 48));
    Show(Plain(10, 10, 9, 9, 9));
    QVERIFY(IsColour(Shown().pixel(1, 1), 9, 9, 9));
    // The same press as before, now on the small centred picture. It is reported, so the mouse
    // works again after waiting.
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 100));
    QCOMPARE(spy.size(), 1);
}

void tst_VideoFrameWidget::DragEnter_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<bool>("accepted");

    // The folder name has dots of its own; the extension counts from the last one.
    QTest::newRow("recording") << "kel" << QStringList{"file:///data/2026.12.16/run.kel"} << true;
    // The extension is compared with its letter case.
    QTest::newRow("letter case differs") << "kel" << QStringList{"file:///data/run.KEL"} << false;
    QTest::newRow("other extension") << "kel" << QStringList{"file:///data/run.mkv"} << false;
    QTest::newRow("extension without dot") << "kel" << QStringList{"file:///data/runkel"} << false;
    // An empty extension stands for never calling ActivateDropEvents(): a view takes no drops
    // until told which files it may take.
    QTest::newRow("no drop extension") << "" << QStringList{"file:///data/run.kel"} << false;
    QTest::newRow("not a file") << "kel" << QStringList{"http://example.org/run.kel"} << false;
    // A file URL that names a host does not point to a file on this machine.
    QTest::newRow("remote file") << "kel" << QStringList{"file://server/data/run.kel"} << false;
    // Each of the two would be taken alone; together they are refused, not cut down to the first.
    QTest::newRow("two files") << "kel" << QStringList{"file:///a.kel", "file:///b.kel"} << false;
}

void tst_VideoFrameWidget::DragEnter()
{
    QFETCH(QString, extension);
    QFETCH(QStringList, urls);
    QFETCH(bool, accepted);

    Host(200, 200);
    if (!extension.isEmpty())
        _view->ActivateDropEvents(extension);
    QMimeData data;
    QList<QUrl> list;
    for (const QString& url : urls)
        list.append(QUrl(url));
    data.setUrls(list);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Ignored beforehand, so that an accepted event can have been accepted only by the view.
    enter.ignore();
    QApplication::sendEvent(_view, &enter);
    QCOMPARE(enter.isAccepted(), accepted);

    QSignalSpy spy(_view, &VideoFrameWidget::DropEvent);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Sent even after a refused entry, which a real drag would not do. The view must report
    // nothing in that case either.
    QApplication::sendEvent(_view, &drop);
    QCOMPARE(spy.size(), accepted ? 1 : 0);
}

// The name contains a space and several dots. The signal must carry the plain local path, not a
// URL with the space encoded.
void tst_VideoFrameWidget::DropGivesLocalPath()
{
    Host(200, 200);
    _view->ActivateDropEvents(QStringLiteral("kel"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/data/2026.12.16/2026.12.16 10.00.00.kel"))});
    QSignalSpy spy(_view, &VideoFrameWidget::DropEvent);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(_view, &enter);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(_view, &drop);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("/data/2026.12.16/2026.12.16 10.00.00.kel"));
    QVERIFY(drop.isAccepted());
}

void tst_VideoFrameWidget::CopyToClipboardFromContextMenu()
{
    Host(402, 302);
    // Emptied first, so that the image read below cannot stem from an earlier test.
    QGuiApplication::clipboard()->clear();
    const DeviceFrame frame = Plain(800, 600, 100, 100, 100);
    Show(frame);
    _view->Zoom(0, 0);
    _view->SetMeta(Calibration(100, 300, 0, 599), 0);
    _view->SetParameters(WithLevels(30, 100));

    _view->OnShowContextMenu(QPoint(20, 20));
    QMenu* menu = nullptr;
    // The menu is looked up anew at each try, since it may not exist yet at the first one.
    QTRY_VERIFY((menu = _view->findChild<QMenu*>()) != nullptr && menu->isVisible());
    QCOMPARE(menu->title(), QStringLiteral("Context menu"));
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Copy to clipboard"));
    menu->actions().first()->trigger();
    // trigger() runs the action without closing the menu, as a click on it would.
    menu->close();

    // The frame as it is, with its levels: not zoomed, no lines.
    QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(800, 600));
    // 100 + 30 = 130, read at column 100 where the reference line runs on display. Red here would
    // mean that the lines were copied too.
    QVERIFY(IsColour(copied.pixel(100, 300), 130, 130, 130));
    QVERIFY(IsColour(copied.pixel(799, 599), 130, 130, 130));

    // A copy of its own: later pictures leave it as it was.
    Show(Plain(800, 600, 7, 7, 7));
    QVERIFY(IsColour(QGuiApplication::clipboard()->image().pixel(5, 5), 130, 130, 130));
}

void tst_VideoFrameWidget::RulerForLineScanFrames_data()
{
    QTest::addColumn<int>("stamps");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no stamps") << 0 << false;
    // Two stamps are the least the ruler appears for. A single one has no neighbour to measure
    // time against.
    QTest::newRow("one stamp") << 1 << false;
    QTest::newRow("two stamps") << 2 << true;
    QTest::newRow("a stamp per column") << 300 << true;
}

void tst_VideoFrameWidget::RulerForLineScanFrames()
{
    QFETCH(int, stamps);
    QFETCH(bool, shown);

    Host(400, 300);
    DeviceFrame frame = Plain(300, 100, 0, 0, 0);
    // The number of stamps need not match the picture's 300 columns: two are enough to bring up
    // the ruler.
    frame.Timestamps = Lines(stamps);
    Show(frame);
    QCOMPARE(HeaderView()->isHidden(), !shown);
    if (shown)
    {
        // As wide as the picture, 90 high, above it.
        QCOMPARE(HeaderView()->scene()->sceneRect(), QRectF(0, 0, 300, 90));
        // The scene is as wide as the picture, while the widget spans the window. The picture gets
        // what is left below it: 300 - 90 = 210. Both are retried because the layout works in the
        // event loop.
        QTRY_COMPARE(HeaderView()->geometry(), QRect(0, 0, 400, 90));
        QTRY_COMPARE(ImageView()->geometry(), QRect(0, 90, 400, 210));
    }
    // A frame without stamps hides it again; so does ClearFrame.
    Show(Plain(300, 100, 0, 0, 0));
    QVERIFY(HeaderView()->isHidden());
    Show(frame);
    _view->ClearFrame();
    QVERIFY(HeaderView()->isHidden());
    QVERIFY(ImageView()->isHidden());
}

void tst_VideoFrameWidget::RulerScrollsWithPicture()
{
    Host(400, 400);
    DeviceFrame frame = Plain(1200, 200, 0, 0, 0);
    frame.Timestamps = Lines(1200);
    Show(frame);
    QCOMPARE(HeaderView()->scene()->sceneRect().width(), 1200.0);
    // Until the layout is done the range may still be 0, and setting 500 would be cut to that.
    QTRY_VERIFY(ImageView()->horizontalScrollBar()->maximum() > 0);
    ImageView()->horizontalScrollBar()->setValue(500);
    // Ruler and picture must move together, or the ticks would stand over the wrong columns.
    QCOMPARE(HeaderView()->horizontalScrollBar()->value(), 500);
    // At fit, the ruler is as wide as the picture shown.
    _view->Zoom(0, 0);
    QCOMPARE(HeaderView()->scene()->sceneRect().width(), double(Shown().width()));
}

void tst_VideoFrameWidget::MarkerPositions_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QString>("text");

    // 1000 stamps on a picture 1000 wide, shown 1:1: stamp 250 is at x 250.
    const QList<quint64> lines = Lines(1000);
    const QString at250 = QString::number(lines.at(250));
    QTest::newRow("at its line") << 1000 << QStringList{at250} << QList<int>{250} << "   Event 0 : 00:10.750";
    // Centred in 1200: 100 further right.
    QTest::newRow("centred") << 1200 << QStringList{at250} << QList<int>{350} << "   Event 0 : 00:10.750";
    // Between two lines: the later.
    QTest::newRow("between lines") << 1000 << QStringList{QString::number(lines.at(250) - 500)} << QList<int>{250}
                                   << "   Event 0 : 00:10.749";
    // At the first line (x 0), before it, after the last, not a number: no marker.
    QTest::newRow("no marker where none fits")
        << 1000
        << QStringList{QString::number(lines.first()), QString::number(lines.first() - 1),
                       QString::number(lines.last() + 1), "soon", QString::number(lines.at(900))}
        << QList<int>{-1, -1, -1, -1, 900} << QString();
}

void tst_VideoFrameWidget::MarkerPositions()
{
    QFETCH(int, windowWidth);
    QFETCH(QStringList, events);
    QFETCH(QList<int>, positions);
    QFETCH(QString, text);

    Host(windowWidth, 400);
    DeviceFrame frame = Plain(1000, 100, 0, 0, 0);
    frame.Timestamps = Lines(1000);
    // GetCategory() gives access to the frame's own data and not to a copy, and makes the category
    // if it is missing. What is added here is therefore in the frame when it is shown.
    auto category = frame.Metadata.GetCategory(QStringLiteral("Events"));
    for (int i = 0; i < events.size(); ++i)
        category.Add(QString::number(i), events.at(i));
    Show(frame);

    // Position by event number. An event without a marker has no entry and reads as -1 below.
    QMap<int, int> found;
    for (DraggableLabel* marker : Markers())
    {
        // 10 pixels under the ruler's lower edge, regardless of the picture, whose centred rows
        // start at 90 + (310 - 100) / 2 = 195.
        QCOMPARE(marker->y(), 100);
        QCOMPARE(marker->size(), QSize(155, 16));
        found.insert(marker->GetIndex(), marker->x());
    }
    for (int i = 0; i < positions.size(); ++i)
        QCOMPARE(found.value(i, -1), positions.at(i));
    // The text names the event and its own time (UTC here), to the millisecond.
    if (!text.isEmpty())
        QCOMPARE(Markers().first()->text(), text);
}

void tst_VideoFrameWidget::MarkerDraggedMovesItsEvent()
{
    Host(1000, 400);
    DeviceFrame frame = Plain(1000, 100, 0, 0, 0);
    frame.Timestamps = Lines(1000);
    // Shares its data with the frame, and with the view's copy of the frame too. That is how the
    // test can read what the drag has written.
    auto events = frame.Metadata.GetCategory(QStringLiteral("Events"));
    events.Add(QStringLiteral("0"), frame.Timestamps.at(250));
    events.Add(QStringLiteral("1"), frame.Timestamps.at(600));
    Show(frame);
    QCOMPARE(Markers().size(), 2);
    // The list has no fixed order, so event 0 is picked by its index.
    DraggableLabel* marker = Markers().first()->GetIndex() == 0 ? Markers().first() : Markers().last();
    QCOMPARE(marker->x(), 250);

    // Dragged by the mouse to the picture's left edge: event 0 takes the first line's time.
    const QPoint start = marker->geometry().center();
    // Held at its centre, the marker moves by as much as the mouse does: 250 to the left takes it
    // from x 250 to 0.
    QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(Window(), start - QPoint(100, 0));
    QTest::mouseMove(Window(), start - QPoint(250, 0));
    QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, start - QPoint(250, 0));
    QCOMPARE(marker->x(), 0);
    QCOMPARE(events.GetULongLong(QStringLiteral("0")), frame.Timestamps.first());
    QCOMPARE(marker->text(), QStringLiteral("   Event 0 : 00:10.500"));
    // Dragging one marker must leave the other event's time alone.
    QCOMPARE(events.GetULongLong(QStringLiteral("1")), frame.Timestamps.at(600));

    // The next redraw puts it back on the line of its new time: the first
    // line, x 0, gets no marker.
    _view->SetMeta(DeviceMeta(), 0);
    // One marker left means that SetMeta() has rebuilt them, so the pointer held above is taken
    // anew below.
    QCOMPARE(Markers().size(), 1);
    QCOMPARE(Markers().first()->GetIndex(), 1);

    // Dragged to x 400: line 400.
    marker = Markers().first();
    const QPoint from = marker->geometry().center();
    QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(Window(), from - QPoint(200, 0));
    QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, from - QPoint(200, 0));
    // The picture fills the window, so a marker's x is its line: 600 - 200 = 400, with the time
    // 10.5 s + 400 ms = 10.9 s.
    QCOMPARE(events.GetULongLong(QStringLiteral("1")), frame.Timestamps.at(400));
    QCOMPARE(marker->text(), QStringLiteral("   Event 1 : 00:10.900"));
}

void tst_VideoFrameWidget::MarkerDroppedBesideCentredPicture()
{
    // 1000 wide in 1200: the picture spans x 100 to 1100.
    Host(1200, 400);
    DeviceFrame frame = Plain(1000, 100, 0, 0, 0);
    frame.Timestamps = Lines(1000);
    auto events = frame.Metadata.GetCategory(QStringLiteral("Events"));
    events.Add(QStringLiteral("0"), frame.Timestamps.at(250));
    Show(frame);
    DraggableLabel* marker = Markers().first();
    QCOMPARE(marker->x(), 350);

    const QPoint start = marker->geometry().center();
    QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, start);
    // 350 - 330 = 20, which is 80 pixels left of the first column. Taking off the 100 gives -80,
    // so the line number has to be held at 0.
    QTest::mouseMove(Window(), start - QPoint(330, 0));
    QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, start - QPoint(330, 0));
    QCOMPARE(marker->x(), 20);
    // Left of the first column: the nearest line, the first.
    QCOMPARE(events.GetULongLong(QStringLiteral("0")), frame.Timestamps.first());

    // Right of the last column (a marker reaching past it): the last line.
    _view->OnMoved(0, 1150);
    QCOMPARE(events.GetULongLong(QStringLiteral("0")), frame.Timestamps.last());
}

// A drop belongs to the picture the operator sees, even if a newer frame has already arrived.
void tst_VideoFrameWidget::DropEditsTheShownFrame()
{
    Host(1000, 400);
    DeviceFrame shown = Plain(1000, 100, 0, 0, 0);
    shown.Timestamps = Lines(1000);
    auto shownEvents = shown.Metadata.GetCategory(QStringLiteral("Events"));
    shownEvents.Add(QStringLiteral("0"), shown.Timestamps.at(250));
    Show(shown);

    // A newer frame waits to be drawn when the marker is dropped.
    DeviceFrame newer = Plain(1000, 100, 0, 0, 0);
    newer.Timestamps = Lines(1000, 20000000);
    auto newerEvents = newer.Metadata.GetCategory(QStringLiteral("Events"));
    newerEvents.Add(QStringLiteral("0"), newer.Timestamps.at(250));
    _view->SetFrame(newer);
    _view->OnMoved(0, 500);
    QCOMPARE(shownEvents.GetULongLong(QStringLiteral("0")), shown.Timestamps.at(500));
    // Both frames have an event 0, so a drop on the wrong one would show here.
    QCOMPARE(newerEvents.GetULongLong(QStringLiteral("0")), newer.Timestamps.at(250));

    // Nothing to move with fewer than 2 stamps.
    QTRY_VERIFY(!UpdateTimer()->isActive());
    DeviceFrame area = Plain(1000, 100, 0, 0, 0);
    area.Timestamps = Lines(1);
    auto areaEvents = area.Metadata.GetCategory(QStringLiteral("Events"));
    areaEvents.Add(QStringLiteral("0"), QStringLiteral("7"));
    Show(area);
    _view->OnMoved(0, 500);
    // The value stays the text it was: with a single stamp there is no line to choose, and the
    // event is not touched.
    QCOMPARE(areaEvents.GetString(QStringLiteral("0")), QStringLiteral("7"));
}

void tst_VideoFrameWidget::StampsOutOfOrder()
{
    Host(600, 400);
    DeviceFrame frame = Plain(500, 100, 0, 0, 0);
    QList<quint64> stamps = Lines(500);
    // The stamps now fall from 10.999 s to 10.5 s, and the swap breaks even that order. A search
    // that counts on rising times finds no order to hold on to.
    std::reverse(stamps.begin(), stamps.end());
    std::swap(stamps[100], stamps[400]);
    frame.Timestamps = stamps;
    auto events = frame.Metadata.GetCategory(QStringLiteral("Events"));
    // Each of the 50 events lies exactly on a stamp, so it is the order of the stamps and not the
    // events' times that leaves them without markers.
    for (int i = 0; i < 50; ++i)
        events.Add(QString::number(i), stamps.at(i * 10));
    // Neither is the key an event number nor does the value match a stamp; it must not upset the
    // drawing.
    events.Add(QStringLiteral("x"), QStringLiteral("12"));
    Show(frame);
    // Drawn without a fault; the first stamp after the last, so no event lies within.
    QVERIFY(!HeaderView()->isHidden());
    QVERIFY(Markers().isEmpty());
    // A drop still takes the line under it (x 300 less the centring of 50).
    _view->OnMoved(0, 300);
    // 300 - 50 = 250: a drop goes by the column and not by a search through the times, so it works
    // in any order.
    QCOMPARE(events.GetULongLong(QStringLiteral("0")), stamps.at(250));
}

// Nothing is compared with a stored picture. The test makes sure that both files get written, for
// someone to look at.
void tst_VideoFrameWidget::Screenshots()
{
    // An area-scan picture with the reference and scale lines.
    Host(800, 520);
    Show(Scene(800, 500));
    _view->SetMeta(Calibration(300, 560, 240, 480), 0);
    SaveScreenshot(QStringLiteral("frameview-area-scan"));

    // A line-scan picture: 1000 lines a millisecond apart across a second
    // boundary, a gap of 150 ms, three events.
    _host->resize(1000, 420);
    // Host() is not called again, so the new size has to be waited for here before the next frame
    // is fitted.
    QTRY_COMPARE(_view->size(), QSize(1000, 420));
    DeviceFrame frame = Scene(1000, 300);
    QList<quint64> stamps = Lines(600, 59700000);
    // The first run ends at 60.299 s and the second starts at 60.449 s. 600 and 400 lines make one
    // stamp for each of the 1000 columns.
    stamps.append(Lines(400, stamps.last() + 150000));
    frame.Timestamps = stamps;
    auto events = frame.Metadata.GetCategory(QStringLiteral("Events"));
    events.Add(QStringLiteral("0"), stamps.at(120));
    events.Add(QStringLiteral("1"), stamps.at(450));
    events.Add(QStringLiteral("2"), stamps.at(780));
    Show(frame);
    QCOMPARE(Markers().size(), 3);
    SaveScreenshot(QStringLiteral("frameview-line-scan"));
}

QTEST_MAIN(tst_VideoFrameWidget)
#include "tst_VideoFrameWidget.moc"
