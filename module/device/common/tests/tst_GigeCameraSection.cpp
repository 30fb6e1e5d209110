/*
 * Drives the camera section through a GenericCamera that runs on a simulated camera, and checks
 * what comes out as Qt signals. A test first builds a rig and adds the simulated camera to it,
 * then initializes the GenericCamera and hands that to the section, so this order has to be kept.
 * One test lets the simulated camera refuse a write and follows the message up to the section. The
 * other calibrates a grid, arms motion detection and waits for the foot to appear in the picture.
 */
#include "CameraRig.h"
#include "GenericCamera.h"
#include "SimulatedScene.h"

#include "support/SectionController.h"
#include "controller/section/CalculationSection.h"
#include "controller/section/CameraSection.h"

#include <QSignalSpy>

using namespace Test;
using Hv::Controller::Section::CalculationSection;
using Hv::Controller::Section::CameraSection;
using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceFrame;
using Hv::Exception::MessageHandler;
using Hv::Gige::Sim::CameraSetup;
using Hv::Gige::Sim::SimulatedCamera;
using Hv::Gige::Sim::SimulatedScene;
using Hv::Setting::VideoSettings;

namespace
{

// Generous: the whole suite also runs under the sanitizers, pinned to one core.
constexpr int FrameTimeoutMs = 30000;

// Calibration corners arrive as control frames, so a corner is packed as a click with whole X and
// Y values in picture pixels.
ControlFrame Click(int x, int y)
{
    ControlFrame click;
    click.Type = Hv::Entity::ControlFrameType::Click;
    click.Data.Add("X", x);
    click.Data.Add("Y", y);
    return click;
}

bool ShowsFoot(const DeviceFrame& frame, int x, int y)
{
    // The last byte of the pixel must lie within the frame: at width 640, x 10 and y 2 need (1280
    // + 11) * 3 = 3873 bytes. Widening to 64 bits before multiplying keeps large pictures from
    // overflowing int.
    if (frame.GetPixels() == nullptr || x >= frame.Width || y >= frame.Height ||
        (qint64(y) * frame.Width + x + 1) * 3 > frame.Size)
        return false;
    const uchar* pixel = frame.GetPixels() + (qint64(y) * frame.Width + x) * 3;
    const SimulatedScene::Rgb foot = SimulatedScene::FootColour();
    return pixel[0] == foot.R && pixel[1] == foot.G && pixel[2] == foot.B;
}

} // namespace

// The camera section on the real camera module and a simulated camera: what the
// operator sees of a refused setting, and the motion the landing foot starts.
class GigeCameraSectionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void refusedSettingReachesTheOperator();
    void landingFootStartsOneMotion();

private:
    QTemporaryDir _folder;
    // Held by the fixture so that a failed check, which returns early from the test, still leaves
    // it to cleanup, after the test's own camera and section are gone.
    std::unique_ptr<CameraRig> _rig;
};

void GigeCameraSectionTest::initTestCase()
{
    PrepareCameraTests(_folder);
}

void GigeCameraSectionTest::cleanup()
{
    _rig.reset();
}

void GigeCameraSectionTest::refusedSettingReachesTheOperator()
{
    _rig = std::make_unique<CameraRig>();
    SimulatedCamera* simulated = _rig->AddCamera(CameraSetup());
    GenericCamera camera;
    camera.Initialize();
    Test::SectionController controller;
    CameraSection section(&controller, &camera);
    // Both spies are attached before the setting changes, so nothing it emits can be missed.
    QSignalSpy messages(&section, &CameraSection::MessageOccurred);
    QSignalSpy errors(&section, &CameraSection::ErrorOccurred);

    simulated->RefuseWrites(QStringLiteral("Gain"), true);
    section.SetGain(20.0);
    // The wait runs an event loop and counts only what arrives during it, so the message has to
    // come after SetGain has returned.
    QVERIFY(messages.wait(10000));
    QCOMPARE(messages.count(), 1);
    const MessageHandler message = qvariant_cast<MessageHandler>(messages.at(0).at(0));
    QCOMPARE(message.Type, 2);
    QVERIFY2(message.Text.startsWith(QStringLiteral("Can not set camera parameters.\n")),
             qPrintable(message.Text));
    QVERIFY2(message.Text.contains(QStringLiteral("(4308)")), qPrintable(message.Text));
    QVERIFY2(message.Text.contains(QStringLiteral("Gain 20")), qPrintable(message.Text));
    QCOMPARE(errors.count(), 0);
    // The setting stays written for the next try.
    QCOMPARE(double(VideoSettings(camera.GetParameters()).Gain), 20.0);

    // Accepted again, the next change goes through quietly.
    simulated->RefuseWrites(QStringLiteral("Gain"), false);
    section.SetGain(21.0);
    QTRY_COMPARE_WITH_TIMEOUT(simulated->GetFeature(QStringLiteral("Gain")).toDouble(), 21.0, 10000);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(errors.count(), 0);
}

void GigeCameraSectionTest::landingFootStartsOneMotion()
{
    _rig = std::make_unique<CameraRig>();
    CameraSetup setup;
    // Room to learn the background first, even when a frame or two is lost.
    setup.FootFrame = 60;
    _rig->AddCamera(setup);
    GenericCamera camera;
    camera.Initialize();
    const VideoSettings settings(camera.GetParameters());
    const int width = settings.Width;
    const int height = settings.Height;

    // Connected before the section, so it holds the frame the section is looking at.
    QList<DeviceFrame> lastFrames;
    // Receiver of the lambda connections. Declared after lastFrames, it is destroyed first and so
    // cuts the NewFrame connection before the list it fills goes away.
    QObject context;
    QObject::connect(&camera, &GenericCamera::NewFrame, &context,
                     [&lastFrames](DeviceFrame frame)
                     {
                         // Two frames are enough: the last is the one just delivered, the first
                         // the one before it.
                         lastFrames.append(frame);
                         if (lastFrames.size() > 2)
                             lastFrames.removeFirst();
                     });

    Test::SectionController controller;
    CameraSection section(&controller, &camera);
    CalculationSection calculation(&controller);
    QObject::connect(&calculation, &CalculationSection::CurrentCalibrationSlot, &section,
                     &CameraSection::OnCalculatorCurrentCalibrationSlot);

    // A band of rows around where the foot comes down on the board.
    const int footRow = SimulatedScene::FootRow(height);
    const int footColumn = SimulatedScene::FootColumn(width);
    // The corners go round the band: upper left, lower left, lower right, upper right. It is 20
    // rows high with footRow in the middle, and at width 640 it runs from column 100 to 540.
    calculation.StartCalibration();
    for (const ControlFrame& click : {Click(100, footRow - 10), Click(100, footRow + 10),
                                      Click(width - 100, footRow + 10), Click(width - 100, footRow - 10)})
        calculation.UserStreamAction(click);
    QVERIFY(section.GetMotionDetector().IsGridReady());

    section.SetMotionIntensityDiff(35);
    section.SetMotionAmountOfDiffPixels(5.0);
    section.SetMotionEnabled(true);
    section.ToggleArmMotionDetection();

    QSignalSpy starts(&section, &CameraSection::StartMotion);
    QSignalSpy ends(&section, &CameraSection::EndMotion);
    QSignalSpy reports(&section, &CameraSection::NewMotionStatus);
    // Both flags start with the failing value, so the checks can't pass unless the StartMotion
    // handler has run.
    bool landedWhenStarted = false;
    bool landedBefore = true;
    QObject::connect(&section, &CameraSection::StartMotion, &context,
                     [&]
                     {
                         // Judged at the moment of the signal, as the list moves on with the next
                         // frame. Foot in the last frame and none in the one before pins the start
                         // to the frame of the landing.
                         landedWhenStarted =
                             !lastFrames.isEmpty() && ShowsFoot(lastFrames.last(), footColumn, footRow);
                         landedBefore =
                             lastFrames.size() > 1 && ShowsFoot(lastFrames.first(), footColumn, footRow);
                     });

    camera.Start();
    QTRY_COMPARE_WITH_TIMEOUT(starts.count(), 1, FrameTimeoutMs);
    QVERIFY(landedWhenStarted);
    QVERIFY(!landedBefore);

    // The foot stays on the board: the motion goes on, and no second one starts.
    const int seen = reports.count();
    // Ten more reports show that frames are still being judged, so the unchanged counts below are
    // more than silence.
    QTRY_VERIFY_WITH_TIMEOUT(reports.count() >= seen + 10, FrameTimeoutMs);
    QCOMPARE(starts.count(), 1);
    QCOMPARE(ends.count(), 0);
    QVERIFY(section.GetMotionDetector().IsInMotion());
    camera.Stop();
}

QTEST_GUILESS_MAIN(GigeCameraSectionTest)
#include "tst_GigeCameraSection.moc"
