// Click through the whole controller: how long a measuring click takes from the
// window's queued call to the "RESULT" line at the scoreboard's end of the serial line.
//
// The application controller runs on a thread of its own with every section, the
// frame buffer, the live streamer and the serial link, and scripted camera, recorder,
// index, player and network modules on their worker threads, as the application
// runs. This thread plays the window (it posts each click to the controller, as the
// window's signal does) and the scoreboard (it reads the far end of a socat
// pseudo-terminal pair and timestamps each line).
//
// Reference, in the same run: the same finished scoreboard frame handed straight to
// the serial link by a queued call, which is the thread hop and the line alone.

#include "controller/RunningController.h"
#include "controller/TestController.h"
#include "framestore/FrameStore.h"
#include "livefeed/LiveFeed.h"
#include "seriallink/SerialLink.h"
#include "support/CalibrationFixtures.h"
#include "tool/Initializer.h"

#include "PtyPair.h"
#include "ScoreboardTiming.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using Hv::Entity::DeviceFrame;

namespace
{
constexpr int Clicks = 200;
constexpr int WarmUp = 10;

// The application's controller as far as a click goes: the window's stream action
// reaches the calculation section.
class ClickController : public Test::TestController
{
public:
    using GenericController::StartCalibration;
    using GenericController::UserStreamAction;
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    Hv::Tool::Initializer::RegisterTypes();

    if (!Test::PtyPair::Available())
    {
        std::fprintf(stderr, "click: socat is not installed\n");
        return 1;
    }
    QTemporaryDir folder;
    Test::PtyPair line(folder.path());
    if (!folder.isValid() || !line.Start() || !QDir::setCurrent(folder.path()))
    {
        std::fprintf(stderr, "click: no pseudo-terminal pair\n");
        return 1;
    }

    auto* controller = new ClickController();
    controller->makeBuffer = [] { return new Hv::Module::Buffer::Stream::FrameStore(); };
    controller->makePreview = [] { return new Hv::Module::Processor::Video::LiveFeed(); };
    controller->makeCommunicator = [] { return new Hv::Module::Processor::Communication::SerialLink(); };
    Test::RunningController<ClickController> run(controller);
    if (!run.Start())
    {
        std::fprintf(stderr, "click: the application did not come up online\n");
        return 1;
    }

    const Hv::Entity::Bucket parameters = line.Parameters();
    const bool ready = run.OnController(
        [parameters](ClickController* c)
        {
            c->Communicator()->SetParameters(parameters);
            c->OnStartCommunication();
            c->StartCalibration();
            for (const QPoint& point : {QPoint(100, 0), QPoint(100, 1000), QPoint(300, 1000), QPoint(300, 0)})
                c->UserStreamAction(Test::MakeAction(point.x(), point.y()));
            return c->GetCommunicationStatus() == Hv::Enum::ModuleStatus::Running &&
                   c->GetCalibrationStatus() == Hv::Enum::ModuleStatus::Ready;
        });
    if (!ready)
    {
        std::fprintf(stderr, "click: the line or the calibration did not come up\n");
        return 1;
    }

    DeviceFrame finished;
    finished.Kind = 5;
    finished.Metadata.Add(QStringLiteral("Result"), QStringLiteral("-100"));
    Hv::Interface::ProcessorInterface* link = controller->Communicator();

    Bench::Scoreboard board(line);
    // Alternated, so both see the same machine.
    const Bench::AlternatedTimes times = Bench::TimeAlternated(
        board, WarmUp, Clicks, [controller]
            {
                QMetaObject::invokeMethod(
                    controller, [controller] { controller->UserStreamAction(Test::MakeAction(200, 500)); },
                    Qt::QueuedConnection);
            }, link, finished);
    const std::vector<double>& clicks = times.clicks;
    const std::vector<double>& bare = times.bare;
    const int lost = times.lost;
    run.Close();

    if (clicks.empty())
    {
        std::fprintf(stderr, "click: no result reached the board\n");
        return 1;
    }
    const Bench::Figures ours = Bench::Summarise(clicks);
    const Bench::Figures reference = Bench::Summarise(bare);
    std::fprintf(stderr, "(%zu clicks timed, %d lost; median %.3f ms, bare line median %.3f ms)\n",
                 clicks.size(), lost, ours.median, reference.median);
    Bench::PrintLine("click_through_controller_mean", ours.mean, reference.mean, "<= 20 ms");
    Bench::PrintLine("click_through_controller_max", ours.max, reference.max, "<= 20 ms");
    return lost == 0 ? 0 : 1;
}
