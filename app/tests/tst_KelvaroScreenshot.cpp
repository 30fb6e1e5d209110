// The program on the simulated camera, calibrated with four clicks on the live
// picture; the window is saved as a PNG in the build folder to be looked at, and
// checked for a live picture with the calibration lines over it.

#include "AppSimulatedProgram.h"

#include "support/CalibrationFixtures.h"

#include "SimulatedScene.h"
#include "VideoFrameWidget.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QSet>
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
} // namespace

class tst_KelvaroScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void calibratedLiveWindow();
};

void tst_KelvaroScreenshot::initTestCase()
{
    Test::PrepareApplicationTests();
}

void tst_KelvaroScreenshot::calibratedLiveWindow()
{
    CameraSetup setup = CameraSetup::Basler(QStringLiteral("21830003"));
    setup.Width = 640;
    setup.Height = 480;
    Test::SimulatedProgram running(setup);
    Test::OperatorStandIn operatorStandIn;
    QVERIFY(running.StartAndWaitForLive());
    Kelvaro* window = running.Window();
    window->resize(1280, 800);

    QLayout* liveLayout = window->findChild<QLayout*>(QStringLiteral("PreviewFrameLayout"));
    QVERIFY(liveLayout && liveLayout->parentWidget());
    auto* live = liveLayout->parentWidget()->findChild<Hv::Widget::VideoFrameWidget*>(QString(),
                                                                                     Qt::FindDirectChildrenOnly);
    QVERIFY(live);
    QCOMPARE(Count(live->grab().toImage()).reference, 0);

    // Calibrate: the reference line down the plasticine strip, the scale line parallel
    // to it a quarter of the picture before it (the picture as the camera sends it now).
    window->OnCalibrateCalculatorStreamButtonClicked();
    QTRY_COMPARE_WITH_TIMEOUT(running.Controller()->GetCalibrationStatus(), ModuleStatus::InProgress, 10000);
    const int width = running.camera->GetFeature(QStringLiteral("Width")).toInt();
    const int height = running.camera->GetFeature(QStringLiteral("Height")).toInt();
    QVERIFY(width > 0 && height > 0);
    const int strip = SimulatedScene::StripColumn(width);
    const int before = strip - width / 4;
    const QPoint clicks[] = {
        {strip, height / 10}, {strip, height * 9 / 10}, {before, height * 9 / 10}, {before, height / 10}};
    for (const QPoint& click : clicks)
        window->OnNewStreamAction(Test::MakeAction(click.x(), click.y()));
    QTRY_COMPARE_WITH_TIMEOUT(running.Controller()->GetCalibrationStatus(), ModuleStatus::Ready, 10000);
    auto* status = window->findChild<QLabel*>(QStringLiteral("CalibratioStatusLabel"));
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Calibrated"), 10000);

    // A few more live frames under the lines.
    QVERIFY(running.WaitForLive(20000));
    Colours after;
    QTRY_VERIFY_WITH_TIMEOUT((after = Count(live->grab().toImage())).reference > 0 && after.scale > 0, 10000);
    // A picture, not a plain area: the scene's track, board, strip and sand.
    QVERIFY2(after.distinct >= 5, qPrintable(QString::number(after.distinct)));
    QVERIFY(operatorStandIn.questions.isEmpty());

    const QString folder = QStringLiteral(KELVARO_SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/KelvaroCalibrated.png");
    QVERIFY(window->grab().save(path, "PNG"));
    qInfo("Screenshot: %s", qPrintable(path));
}

QTEST_MAIN(tst_KelvaroScreenshot)
#include "tst_KelvaroScreenshot.moc"
