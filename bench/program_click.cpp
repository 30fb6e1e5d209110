// Click through the program: how long a measuring click on the live view takes
// from the mouse button to the "RESULT" line at the scoreboard's end of the line.
//
// The program runs whole in this process, as the entry point starts it, on the
// offscreen platform: the window, the application's controller on its thread with
// every real module, and a simulated Basler camera on a loopback segment of its
// own. The scoreboard port is the module's end of a socat pseudo-terminal pair,
// given through KELVARO_SCOREBOARD_PORT; this thread reads the other end, as the
// scoreboard does. The operator's way in: the calibrate button and four clicks on
// the live picture, then the scoreboard button to start sending; then each timed
// click is a real mouse press and release on the live view's viewport.
//
// Reference, alternated with the clicks: the same finished scoreboard frame handed
// straight to the program's serial link by a queued call, which is the thread hop
// and the line alone.

#include "ProgramRun.h"
#include "ScoreboardTiming.h"

#include "GigeNetwork.h"
#include "SimulatedCamera.h"
#include "SimulatedSegment.h"
#include "VideoFrameWidget.h"
#include "interface/ProcessorInterface.h"
#include "tool/Initializer.h"
#include "tool/Logger.h"

#include "PtyPair.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGraphicsView>
#include <QLayout>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace
{
constexpr int Clicks = 100;
constexpr int WarmUp = 10;
constexpr int LiveTimeoutMilliseconds = 30000;
constexpr int StepTimeoutMilliseconds = 10000;

// The application's controller, with the serial link within reach for the reference.
class ClickController : public KelvaroController
{
public:
    Hv::Interface::ProcessorInterface* Communicator() const { return _communicator; }
};

// Serves the event loop until the condition holds; false when it did not in time.
bool WaitFor(const std::function<bool()>& condition, int timeoutMilliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition())
    {
        if (waited.elapsed() > timeoutMilliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents();
    }
    return true;
}

// The live view's picture area and where an image pixel lies on it.
class LiveView
{
public:
    LiveView(QWidget* window, int frameWidth) : _frameWidth(frameWidth)
    {
        const QLayout* layout = window->findChild<QLayout*>(QStringLiteral("PreviewFrameLayout"));
        if (!layout || !layout->parentWidget())
            return;
        for (auto* view : layout->parentWidget()->findChildren<Hv::Widget::VideoFrameWidget*>())
        {
            if (view->parentWidget() == layout->parentWidget())
                _image = view->findChild<QGraphicsView*>(QStringLiteral("ImageView"));
        }
    }

    bool IsShown() const { return _image && _image->isVisible() && _image->sceneRect().width() > 0.0; }
    QWidget* Viewport() const { return _image->viewport(); }

    // The viewport point that the view turns back into the image pixel.
    QPoint At(QPoint pixel) const
    {
        const double scale = _image->sceneRect().width() / double(_frameWidth);
        return _image->mapFromScene(QPointF((pixel.x() + 0.25) * scale, (pixel.y() + 0.25) * scale));
    }

    void Click(QPoint pixel) const { QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, At(pixel)); }

private:
    QGraphicsView* _image = nullptr;
    int _frameWidth = 1;
};

QAbstractButton* Button(QWidget* window, const char* name)
{
    return window->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

int Fail(const char* what)
{
    std::fprintf(stderr, "program_click: %s\n", what);
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid() || !QDir::setCurrent(home.path()))
        return Fail("no temporary folder");
    Bench::PrepareProgramEnvironment(home.path());
    if (!Test::PtyPair::Available())
        return Fail("socat is not installed");

    QElapsedTimer clock;
    clock.start();
    // The entry point's steps, in its order; the camera and the line join before the
    // program starts.
    Hv::Tool::Initializer::RegisterTypes();
    Hv::Tool::Logger::Drop();
    const std::shared_ptr<void> cameraRuntime = DefaultCameraRuntime()();
    QApplication application(argc, argv);
    // The program's name, which it takes from its file: its settings file and window title.
    QCoreApplication::setApplicationName(QStringLiteral("Kelvaro"));
    ReserveThreadPool();

    std::unique_ptr<Hv::Gige::Sim::SimulatedSegment> segment;
    try
    {
        segment = std::make_unique<Hv::Gige::Sim::SimulatedSegment>();
        Hv::Gige::GigeNetwork::SetInterfaceSetting({segment->GetInterfaceSetting()});
        segment->AddCamera(Hv::Gige::Sim::CameraSetup::Basler(QStringLiteral("40012345")));
    }
    catch (...)
    {
        return Fail("no simulated camera");
    }
    Test::PtyPair line(home.path());
    if (!line.Start())
        return Fail("no pseudo-terminal pair");
    qputenv("KELVARO_SCOREBOARD_PORT", line.link.toLocal8Bit());

    Bench::ProgramRun<ClickController> run(clock);
    run.Start();
    if (!run.WaitUntilLive(LiveTimeoutMilliseconds))
        return Fail("the program did not come up live");
    QWidget* window = run.program.GetWindow();
    ClickController* controller = run.GetController();
    const LiveView live(window, run.frameWidth);
    if (!WaitFor([&live] { return live.IsShown(); }, StepTimeoutMilliseconds))
        return Fail("no live picture on the window");

    // Calibration as the operator does it: the button, then the reference line's two
    // ends and the scale line's two ends on the picture.
    QAbstractButton* calibrate = Button(window, "CalibrateCalculatorStreamButton");
    QAbstractButton* send = Button(window, "CommunicationControlStreamButton");
    if (!calibrate || !send)
        return Fail("the window has no calibrate or scoreboard button");
    const int width = run.frameWidth;
    const int height = run.frameHeight;
    calibrate->click();
    if (!WaitFor([controller] { return controller->GetCalibrationStatus() == Hv::Enum::ModuleStatus::InProgress; },
                 StepTimeoutMilliseconds))
        return Fail("the calibration did not start");
    for (const QPoint& pixel : {QPoint(width / 4, height / 10), QPoint(width / 4, height * 9 / 10),
                                QPoint(width * 3 / 4, height * 9 / 10), QPoint(width * 3 / 4, height / 10)})
    {
        live.Click(pixel);
        QCoreApplication::processEvents();
    }
    if (!WaitFor([controller] { return controller->GetCalibrationStatus() == Hv::Enum::ModuleStatus::Ready; },
                 StepTimeoutMilliseconds))
        return Fail("the four clicks did not calibrate");
    send->click();
    if (!WaitFor([controller] { return controller->GetCommunicationStatus() == Hv::Enum::ModuleStatus::Running; },
                 StepTimeoutMilliseconds))
        return Fail("sending to the scoreboard did not start");

    Hv::Entity::DeviceFrame finished;
    finished.Kind = 5;
    finished.Metadata.Add(QStringLiteral("Result"), QStringLiteral("-999"));
    Hv::Interface::ProcessorInterface* link = controller->Communicator();
    const QPoint measured(width / 2, height / 2);

    Bench::Scoreboard board(line);
    // Alternated, so both see the same machine.
    const Bench::AlternatedTimes times = Bench::TimeAlternated(
        board, WarmUp, Clicks, [&live, measured] { live.Click(measured); }, link, finished);
    const std::vector<double>& clicks = times.clicks;
    const std::vector<double>& bare = times.bare;
    const int lost = times.lost;
    // What the clicks put on the board: every line but the reference's.
    QByteArrayList clickLines;
    for (const QByteArray& text : line.received.split('\n'))
    {
        const QByteArray trimmed = text.trimmed();
        if (!trimmed.isEmpty() && trimmed != "RESULT -999" && !clickLines.contains(trimmed))
            clickLines.append(trimmed);
    }
    const int result = run.Close();

    if (clicks.empty())
        return Fail("no result reached the board");
    const Bench::Figures ours = Bench::Summarise(clicks);
    const Bench::Figures reference = Bench::Summarise(bare);
    std::fprintf(stderr, "(%zu clicks timed on a %dx%d live picture, %d lost; median %.3f ms, bare line median %.3f ms; "
                         "program closed with %d; the clicks' lines: %s)\n",
                 clicks.size(), width, height, lost, ours.median, reference.median, result,
                 clickLines.join(", ").constData());
    Bench::PrintLine("click_through_program_mean", ours.mean, reference.mean, "<= 20 ms");
    Bench::PrintLine("click_through_program_max", ours.max, reference.max, "<= 20 ms");
    return lost == 0 && result == 0 ? 0 : 1;
}
