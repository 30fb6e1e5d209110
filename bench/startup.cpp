// Start-up: how long the program takes from its first step to "Ready" and to the
// first live frame at the window, on a simulated Basler camera.
//
//   startup [runs]
//   startup --program <folder>    one start of the program, its traces kept in the folder
//                                 (the camera as for the program: KELVARO_GIGE_INTERFACES)
//
// This process holds the simulated camera on a loopback segment of its own and
// starts the program once per run as a fresh process, as an operator starts it
// (types registered, old log dropped, camera layer, application object, thread
// pool, window, controller and its thread), on the offscreen platform, with the
// timing network on loopback and a home folder of its own. The child times from
// its first step; the window's "Ready" and first live frame are taken when they
// reach the GUI thread.
//
// Reference, alternated with the program's runs: a fresh process that makes the
// camera module the way the program does (one look at the network, the maker's
// module) and initialises it until it is ready, from the same first step. That is
// the camera's share of the program's start-up.
//
// Every run finds GStreamer's plugin registry made, as an installed program does
// from its second start on; the first start, which makes it, is run and reported
// but not counted.

#include "ProgramRun.h"
#include "ScoreboardTiming.h"

#include "DeviceScout.h"
#include "SimulatedCamera.h"
#include "SimulatedSegment.h"
#include "exception/ErrorHandler.h"
#include "tool/Initializer.h"
#include "tool/Logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int DefaultRuns = 5;
constexpr int LiveTimeoutMilliseconds = 30000;
constexpr const char* ProgramRole = "--program";
constexpr const char* CameraRole = "--camera";

const char* StatusName(Hv::Enum::ApplicationStatus status)
{
    static const char* const names[] = {"?",
                                        "Fault",
                                        "CheckEnvironment",
                                        "CreatingModules",
                                        "InitializingEnvironment",
                                        "ConnectingModules",
                                        "StartApplication",
                                        "Ready",
                                        "Preview",
                                        "Playback",
                                        "Follow",
                                        "Recording",
                                        "RecordingPaused",
                                        "ConnectedToMaster",
                                        "ConnectionError",
                                        "Closing"};
    const int index = int(status);
    return index > 0 && index < int(sizeof(names) / sizeof(names[0])) ? names[index] : names[0];
}

// One start of the program in this process, timed from its first step; prints
// "program <ready ms> <first frame ms>".
int RunProgram(int argc, char** argv)
{
    // A folder given after the role keeps the program's traces and settings for a look.
    QTemporaryDir temporary;
    const QString home = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    if (!QDir().mkpath(home) || !QDir::setCurrent(home))
        return 2;
    Bench::PrepareProgramEnvironment(home);

    QElapsedTimer clock;
    clock.start();
    // The entry point's steps, in its order.
    Hv::Tool::Initializer::RegisterTypes();
    Hv::Tool::Logger::Drop();
    const std::shared_ptr<void> cameraRuntime = DefaultCameraRuntime()();
    QApplication application(argc, argv);
    // The program's name, which it takes from its file: its settings file and window title.
    QCoreApplication::setApplicationName(QStringLiteral("Kelvaro"));
    ReserveThreadPool();
    const qint64 applicationAt = clock.nsecsElapsed();
    Bench::ProgramRun<> run(clock);
    run.Start();
    const qint64 startedAt = clock.nsecsElapsed();
    const bool live = run.WaitUntilLive(LiveTimeoutMilliseconds);

    std::fprintf(stderr, "  application object %.0f ms, window and controller thread started %.0f ms;",
                 Bench::Milliseconds(applicationAt), Bench::Milliseconds(startedAt));
    for (const auto& status : qAsConst(run.statuses))
        std::fprintf(stderr, " %s %.0f", StatusName(status.first), Bench::Milliseconds(status.second));
    std::fprintf(stderr, "; first frame %dx%d\n", run.frameWidth, run.frameHeight);
    if (live)
        std::printf("program %.3f %.3f\n", Bench::Milliseconds(run.readyAt), Bench::Milliseconds(run.firstFrameAt));
    std::fflush(stdout);
    const int result = run.Close();
    return live && result == 0 ? 0 : 1;
}

// The camera module alone, as the program makes it, timed from the same first step;
// prints "camera <ready ms>".
int RunCamera(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    Hv::Tool::Initializer::RegisterTypes();
    const std::shared_ptr<void> cameraRuntime = DefaultCameraRuntime()();
    QCoreApplication application(argc, argv);
    ReserveThreadPool();
    std::unique_ptr<Hv::Interface::DeviceInterface> camera(
        Hv::Module::Utility::GigE::DeviceScout::CreateGigEVisionCameraDevice());
    try
    {
        camera->Initialize();
    }
    catch (const Hv::Exception::ErrorHandler& error)
    {
        std::fprintf(stderr, "startup: the camera did not start: %d %s\n", error.Code, qPrintable(error.Text));
        return 1;
    }
    catch (...)
    {
        std::fprintf(stderr, "startup: the camera did not start\n");
        return 1;
    }
    const qint64 readyAt = clock.nsecsElapsed();
    if (camera->GetStatus() != Hv::Enum::ModuleStatus::Ready)
    {
        std::fprintf(stderr, "startup: the camera is not ready\n");
        return 1;
    }
    std::printf("camera %.3f\n", Bench::Milliseconds(readyAt));
    std::fflush(stdout);
    try
    {
        camera->Close();
    }
    catch (...)
    {
    }
    return 0;
}

// Runs this program in a role and returns the numbers of its line, or none.
std::vector<double> RunChild(const QString& role, const QProcessEnvironment& environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setReadChannel(QProcess::StandardOutput);
    child.start(QCoreApplication::applicationFilePath(), {role});
    const bool finished = child.waitForFinished(3 * LiveTimeoutMilliseconds);
    const QByteArray log = child.readAllStandardError();
    if (!log.isEmpty())
        std::fprintf(stderr, "%s", log.constData());
    if (!finished)
    {
        child.kill();
        child.waitForFinished();
        return {};
    }
    const QList<QByteArray> words = child.readAllStandardOutput().simplified().split(' ');
    if (child.exitCode() != 0 || words.size() < 2)
        return {};
    std::vector<double> numbers;
    for (int index = 1; index < words.size(); ++index)
        numbers.push_back(words.at(index).toDouble());
    return numbers;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], ProgramRole) == 0)
        return RunProgram(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], CameraRole) == 0)
        return RunCamera(argc, argv);

    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : DefaultRuns;

    // The camera stays up in this process for every run; the program finds it on
    // this segment only.
    std::unique_ptr<Hv::Gige::Sim::SimulatedSegment> segment;
    try
    {
        segment = std::make_unique<Hv::Gige::Sim::SimulatedSegment>();
        segment->AddCamera(Hv::Gige::Sim::CameraSetup::Basler(QStringLiteral("40012345")));
    }
    catch (...)
    {
        std::fprintf(stderr, "startup: no simulated camera\n");
        return 1;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELVARO_GIGE_INTERFACES"), segment->GetInterfaceSetting());
    environment.remove(QStringLiteral("KELVARO_SCOREBOARD_PORT"));

    // GStreamer keeps its plugin registry in the user's cache; a home folder of its own
    // would scan every plugin at each start, which an installed program does once. The
    // runs share a registry of their own, built by a first start that is not counted.
    QTemporaryDir shared;
    if (!shared.isValid())
        return 1;
    environment.insert(QStringLiteral("GST_REGISTRY"), shared.filePath(QStringLiteral("gstreamer-registry.bin")));
    const std::vector<double> first = RunChild(QString::fromLatin1(ProgramRole), environment);
    if (first.size() != 2)
    {
        std::fprintf(stderr, "startup: the first start failed\n");
        return 1;
    }
    std::fprintf(stderr, "(not counted: the first start, which built GStreamer's plugin registry: \"Ready\" at %.0f ms)\n",
                 first.at(0));

    std::vector<double> ready;
    std::vector<double> firstFrame;
    std::vector<double> camera;
    for (int round = 0; round < runs; ++round)
    {
        const std::vector<double> program = RunChild(QString::fromLatin1(ProgramRole), environment);
        const std::vector<double> alone = RunChild(QString::fromLatin1(CameraRole), environment);
        if (program.size() != 2 || alone.size() != 1)
        {
            std::fprintf(stderr, "startup: run %d failed\n", round + 1);
            return 1;
        }
        ready.push_back(program.at(0));
        firstFrame.push_back(program.at(1));
        camera.push_back(alone.at(0));
    }

    const Bench::Figures toReady = Bench::Summarise(ready);
    const Bench::Figures toFrame = Bench::Summarise(firstFrame);
    const Bench::Figures cameraAlone = Bench::Summarise(camera);
    std::fprintf(stderr, "(%d runs; reference: the camera module alone, made and initialised from the same first step)\n",
                 runs);
    Bench::PrintLine("startup_to_ready_mean", toReady.mean, cameraAlone.mean, "<= 2000 ms");
    Bench::PrintLine("startup_to_ready_max", toReady.max, cameraAlone.max, "<= 2000 ms");
    Bench::PrintLine("startup_to_first_live_frame_mean", toFrame.mean, cameraAlone.mean, "<= 2000 ms");
    Bench::PrintLine("startup_to_first_live_frame_max", toFrame.max, cameraAlone.max, "<= 2000 ms");
    return toReady.max <= 2000.0 && toFrame.max <= 2000.0 ? 0 : 1;
}
