// The program on the simulated camera, calibrated with four clicks on the live
// picture; the window is saved as a PNG in the build folder to be looked at, and
// checked for a live picture with the calibration lines over it, and for a
// played-back picture under the same lines with a click that has no distance.

#include "AppSimulatedProgram.h"

#include "support/CalibrationFixtures.h"

#include "SimulatedScene.h"
#include "VideoFrameWidget.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QSet>
#include <QTabWidget>
#include <QtTest>

using Hv::Enum::ModuleStatus;
using Hv::Gige::Sim::CameraSetup;
using Hv::Gige::Sim::SimulatedScene;

namespace
{
struct Colours
{
    int distinct = 0;
    int reference = 0; // the reference line's pure red
    int scale = 0;     // the scale line's pure blue
};

Colours Count(const QImage& image)
{
    Colours colours;
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QRgb pixel = image.pixel(x, y) | 0xff000000u;
            seen.insert(pixel);
            if (pixel == qRgb(255, 0, 0))
                ++colours.reference;
            else if (pixel == qRgb(0, 0, 255))
                ++colours.scale;
        }
    colours.distinct = seen.size();
    return colours;
}

// The frame view of the layout that holds it.
Hv::Widget::VideoFrameWidget* View(QWidget* window, const char* layout)
{
    auto* holder = window->findChild<QLayout*>(QLatin1String(layout));
    return holder && holder->parentWidget()
               ? holder->parentWidget()->findChild<Hv::Widget::VideoFrameWidget*>(QString(),
                                                                                  Qt::FindDirectChildrenOnly)
               : nullptr;
}

// The program on a 640 x 480 camera, live.
CameraSetup Camera(const QString& serial)
{
    CameraSetup setup = CameraSetup::Basler(serial);
    setup.Width = 640;
    setup.Height = 480;
    return setup;
}

// Four clicks on the live picture, in the picture as the camera sends it now: the
// reference line down the plasticine strip from a tenth to nine tenths of the
// height, the scale line from nine tenths of the height a quarter of the picture
// before it up to the top end given. True once calibrated.
bool Calibrate(Test::SimulatedProgram& running, int topOffset)
{
    Kelvaro* window = running.Window();
    window->OnCalibrateCalculatorStreamButtonClicked();
    if (!QTest::qWaitFor([&] { return running.Controller()->GetCalibrationStatus() == ModuleStatus::InProgress; },
                         10000))
        return false;
    const int width = running.camera->GetFeature(QStringLiteral("Width")).toInt();
    const int height = running.camera->GetFeature(QStringLiteral("Height")).toInt();
    if (width <= 0 || height <= 0)
        return false;
    const int strip = SimulatedScene::StripColumn(width);
    const int before = strip - width / 4;
    const QPoint clicks[] = {{strip, height / 10},
                             {strip, height * 9 / 10},
                             {before, height * 9 / 10},
                             {before + topOffset * width / 4, height / 10}};
    for (const QPoint& click : clicks)
        window->OnNewStreamAction(Test::MakeAction(click.x(), click.y()));
    return QTest::qWaitFor([&] { return running.Controller()->GetCalibrationStatus() == ModuleStatus::Ready; },
                           10000);
}

QString Save(QWidget* window, const QString& name)
{
    const QString folder = QStringLiteral(KELVARO_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    if (!window->grab().save(path, "PNG"))
        return QString();
    qInfo("Screenshot: %s", qPrintable(path));
    return path;
}
} // namespace

class tst_KelvaroScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void calibratedLiveWindow();
    void playbackUnderTheLinesWithoutDistance();
};

void tst_KelvaroScreenshot::initTestCase()
{
    Test::PrepareApplicationTests();
}

void tst_KelvaroScreenshot::init()
{
    // Uncalibrated: the last case's program stored its calibration at exit.
    QVERIFY(Test::WriteUserSettings(Hv::Entity::Bucket()));
}

void tst_KelvaroScreenshot::calibratedLiveWindow()
{
    Test::SimulatedProgram running(Camera(QStringLiteral("21830003")));
    Test::OperatorStandIn operatorStandIn;
    QVERIFY(running.StartAndWaitForLive());
    Kelvaro* window = running.Window();
    window->resize(1280, 800);

    Hv::Widget::VideoFrameWidget* live = View(window, "PreviewFrameLayout");
    QVERIFY(live);
    QCOMPARE(Count(live->grab().toImage()).reference, 0);

    // The scale line parallel to the reference line.
    QVERIFY(Calibrate(running, 0));
    auto* status = window->findChild<QLabel*>(QStringLiteral("CalibratioStatusLabel"));
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Calibrated"), 10000);

    // A few more live frames under the lines.
    QVERIFY(running.WaitForLive(20000));
    Colours after;
    QTRY_VERIFY_WITH_TIMEOUT((after = Count(live->grab().toImage())).reference > 0 && after.scale > 0, 10000);
    // A picture, not a plain area: the scene's track, board, strip and sand.
    QVERIFY2(after.distinct >= 5, qPrintable(QString::number(after.distinct)));
    QVERIFY(operatorStandIn.questions.isEmpty());
    QVERIFY(!Save(window, QStringLiteral("KelvaroCalibrated.png")).isEmpty());
}

void tst_KelvaroScreenshot::playbackUnderTheLinesWithoutDistance()
{
    Test::SimulatedProgram running(Camera(QStringLiteral("21830004")));
    Test::OperatorStandIn operatorStandIn;
    QVERIFY(running.StartAndWaitForLive());
    Kelvaro* window = running.Window();
    window->resize(1280, 800);
    Hv::Entity::DeviceFrame picture;
    QObject::connect(running.Controller(), &Hv::Controller::GenericController::NewStreamingFrame, window,
                     [&](Hv::Entity::DeviceFrame frame) { picture = frame; });

    // The scale line leans over to meet the reference line at its top end: clicks on
    // that row have no distance.
    QVERIFY(Calibrate(running, 1));
    QVERIFY(running.WaitForLive(20000));
    QTRY_VERIFY(picture.Width > 0);

    // The picture played back on the "Measurement" tab, under the same lines.
    QTabWidget* tabs = window->findChild<QTabWidget*>(QStringLiteral("DistanceMeasurementTabs"));
    QVERIFY(tabs);
    tabs->setCurrentIndex(1);
    Hv::Widget::VideoFrameWidget* playback = View(window, "PlaybackFrameLayout");
    QVERIFY(playback);
    window->OnNewPlaybackFrame(picture);
    Colours shown;
    QTRY_VERIFY_WITH_TIMEOUT((shown = Count(playback->grab().toImage())).reference > 0 && shown.scale > 0, 10000);
    QVERIFY2(shown.distinct >= 5, qPrintable(QString::number(shown.distinct)));

    auto* bar = window->findChild<QLabel*>(QStringLiteral("CalibrationDataLabel"));
    window->OnNewPlaybackAction(Test::MakeAction(picture.Width / 2, picture.Height / 10));
    QTRY_COMPARE_WITH_TIMEOUT(bar->text(), QStringLiteral("No distance can be measured at this point."), 10000);
    QVERIFY(operatorStandIn.questions.isEmpty());
    QVERIFY(!Save(window, QStringLiteral("KelvaroPlaybackNoDistance.png")).isEmpty());
}

QTEST_MAIN(tst_KelvaroScreenshot)
#include "tst_KelvaroScreenshot.moc"
