#pragma once

// What the program benchmarks share: the environment a benchmark gives the program
// (offscreen, timing network on loopback, a home folder of its own) and one run of
// the program's start-up, watched from the GUI thread until it is live, then closed
// the operator's way.

#include "Kelvaro.h"
#include "KelvaroController.h"
#include "KelvaroProgram.h"

#include "entity/DeviceFrame.h"
#include "enum/ApplicationStatus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTimer>
#include <QVector>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace Bench
{

// Before the application object: the offscreen platform unless another is asked for,
// the timing network on loopback only, and the settings under the given home folder.
inline void PrepareProgramEnvironment(const QString& home)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KELVARO_CONTROL_INTERFACES", "lo");
    qputenv("KELVARO_CONTROL_BROADCAST", "127.255.255.255");
    qputenv("HOME", home.toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
}

inline double Milliseconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

// The program started as the entry point starts it, with the controller's status
// changes and live frames timed on the GUI thread as the window receives them.
// GUI thread only; the application object must exist.
template <typename Controller = KelvaroController> class ProgramRun
{
public:
    // The clock runs from the program's first step.
    explicit ProgramRun(const QElapsedTimer& clock) : _clock(clock) {}

    void Start()
    {
        program.makeController = [this]
        {
            auto* controller = new Controller();
            Watch(controller);
            return controller;
        };
        program.Start();
    }

    // Runs the event loop until "Ready" and the first live frame have both arrived;
    // false when they did not within the time given.
    bool WaitUntilLive(int timeoutMilliseconds)
    {
        if (IsLive())
            return true;
        QEventLoop loop;
        _loop = &loop;
        QTimer::singleShot(timeoutMilliseconds, &loop, &QEventLoop::quit);
        loop.exec();
        _loop = nullptr;
        return IsLive();
    }

    // Closes the window as the operator does and runs the loop until the controller
    // has shut down and the window has ended the loop; then the program's shutdown.
    int Close(int timeoutMilliseconds = 60000)
    {
        QTimer guard;
        guard.setSingleShot(true);
        // A shutdown that hangs would leave the benchmark waiting for ever.
        QObject::connect(&guard, &QTimer::timeout,
                         []
                         {
                             std::fprintf(stderr, "the program did not shut down\n");
                             std::_Exit(3);
                         });
        guard.start(timeoutMilliseconds);
        program.GetWindow()->close();
        const int result = QApplication::exec();
        guard.stop();
        return program.Finish(result);
    }

    Controller* GetController() const { return static_cast<Controller*>(program.GetController()); }
    bool IsLive() const { return readyAt >= 0 && firstFrameAt >= 0; }

    KelvaroProgram program;
    // Nanoseconds on the clock; negative until it happened.
    qint64 readyAt = -1;
    qint64 firstFrameAt = -1;
    int frameWidth = 0;
    int frameHeight = 0;
    // Every status the window was told, with its time.
    QVector<std::pair<Hv::Enum::ApplicationStatus, qint64>> statuses;

private:
    void Watch(Controller* controller)
    {
        // The receiver lives on the GUI thread, so both arrive queued as the window's do.
        QObject::connect(controller, &Hv::Controller::GenericController::ApplicationStatusChanged, &_context,
                         [this](Hv::Enum::ApplicationStatus status)
                         {
                             const qint64 now = _clock.nsecsElapsed();
                             statuses.append({status, now});
                             if (status == Hv::Enum::ApplicationStatus::Ready && readyAt < 0)
                                 readyAt = now;
                             Arrived();
                         });
        QObject::connect(controller, &Hv::Controller::GenericController::NewStreamingFrame, &_context,
                         [this](const Hv::Entity::DeviceFrame& frame)
                         {
                             if (firstFrameAt >= 0)
                                 return;
                             firstFrameAt = _clock.nsecsElapsed();
                             frameWidth = frame.Width;
                             frameHeight = frame.Height;
                             Arrived();
                         });
    }

    void Arrived()
    {
        if (_loop && IsLive())
            _loop->quit();
    }

    const QElapsedTimer& _clock;
    QObject _context;
    QEventLoop* _loop = nullptr;
};

} // namespace Bench
