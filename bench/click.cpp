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

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceFrame;

namespace
{
constexpr int Clicks = 200;
constexpr int WarmUp = 10;
constexpr int LineTimeoutMilliseconds = 2000;

// The application's controller as far as a click goes: the window's stream action
// reaches the calculation section.
class ClickController : public Test::TestController
{
public:
    using GenericController::StartCalibration;
    using GenericController::UserStreamAction;
};

void PrintLine(const char* name, double value, double reference, const char* target)
{
    std::printf("%s: %.3f ms (reference: %.3f ms, ratio %.3f, target %s)\n", name, value, reference,
                reference > 0.0 ? value / reference : 0.0, target);
    std::fflush(stdout);
}

// Reads the scoreboard's end line by line and times each "RESULT" line against the post.
class Scoreboard
{
public:
    explicit Scoreboard(Test::PtyPair& line) : _line(line)
    {
        _clock.start();
        _line.arrived = [this] { Read(); };
    }

    // Posts the call and waits for the next "RESULT" line; milliseconds, or a negative number when none came.
    template <typename Call> double Time(Call post)
    {
        _arrivedAt = -1;
        QEventLoop loop;
        _loop = &loop;
        QTimer::singleShot(LineTimeoutMilliseconds, &loop, &QEventLoop::quit);
        const qint64 postedAt = _clock.nsecsElapsed();
        post();
        if (_arrivedAt < 0)
            loop.exec();
        _loop = nullptr;
        return _arrivedAt < 0 ? -1.0 : static_cast<double>(_arrivedAt - postedAt) / 1e6;
    }

private:
    void Read()
    {
        const qint64 now = _clock.nsecsElapsed();
        for (int end = _line.received.indexOf("\r\n", _consumed); end >= 0;
             end = _line.received.indexOf("\r\n", _consumed))
        {
            const bool result = _line.received.mid(_consumed, end - _consumed).startsWith("RESULT ");
            _consumed = end + 2;
            if (result && _arrivedAt < 0)
            {
                _arrivedAt = now;
                if (_loop)
                    _loop->quit();
            }
        }
    }

    Test::PtyPair& _line;
    QElapsedTimer _clock;
    int _consumed = 0;
    qint64 _arrivedAt = -1;
    QEventLoop* _loop = nullptr;
};

struct Figures
{
    double mean = 0.0;
    double max = 0.0;
    double median = 0.0;
};

Figures Summarise(std::vector<double> values)
{
    Figures figures;
    if (values.empty())
        return figures;
    figures.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    figures.max = *std::max_element(values.begin(), values.end());
    std::sort(values.begin(), values.end());
    figures.median = values.at(values.size() / 2);
    return figures;
}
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

    Scoreboard board(line);
    std::vector<double> clicks;
    std::vector<double> bare;
    int lost = 0;
    // Alternated, so both see the same machine.
    for (int index = 0; index < WarmUp + Clicks; ++index)
    {
        const double click = board.Time(
            [controller]
            {
                QMetaObject::invokeMethod(
                    controller, [controller] { controller->UserStreamAction(Test::MakeAction(200, 500)); },
                    Qt::QueuedConnection);
            });
        const double direct = board.Time(
            [link, finished]
            {
                QMetaObject::invokeMethod(
                    link, [link, finished] { link->OnNewFrame(finished); }, Qt::QueuedConnection);
            });
        if (click < 0.0 || direct < 0.0)
        {
            ++lost;
            continue;
        }
        if (index < WarmUp)
            continue;
        clicks.push_back(click);
        bare.push_back(direct);
    }
    run.Close();

    if (clicks.empty())
    {
        std::fprintf(stderr, "click: no result reached the board\n");
        return 1;
    }
    const Figures ours = Summarise(clicks);
    const Figures reference = Summarise(bare);
    std::fprintf(stderr, "(%zu clicks timed, %d lost; median %.3f ms, bare line median %.3f ms)\n",
                 clicks.size(), lost, ours.median, reference.median);
    PrintLine("click_through_controller_mean", ours.mean, reference.mean, "<= 20 ms");
    PrintLine("click_through_controller_max", ours.max, reference.max, "<= 20 ms");
    return lost == 0 ? 0 : 1;
}
