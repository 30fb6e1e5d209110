#include "KelvaroProgram.h"

#include "Kelvaro.h"
#include "KelvaroController.h"

#include "GigeRuntime.h"
#include "tool/Initializer.h"
#include "tool/Logger.h"

#include <QApplication>
#include <QMetaObject>
#include <QScreen>
#include <QThreadPool>

namespace
{
// Long-running loops hold a pool thread each; short tasks need some besides.
constexpr int PoolThreads = 32;
} // namespace

KelvaroProgram::KelvaroProgram() = default;

KelvaroProgram::~KelvaroProgram()
{
    // Destroying a running thread aborts the program.
    EndControllerThread();
    delete _thread;
    delete _controller;
    delete _window;
}

void KelvaroProgram::Start()
{
    _window = new Kelvaro();
    // Without a window manager (a bare X server) maximising does nothing: the window
    // takes the screen's free area itself.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        _window->setGeometry(screen->availableGeometry());
    _window->setWindowState(Qt::WindowMaximized);
    _window->show();

    _controller = makeController ? makeController() : new KelvaroController();
    _thread = new QThread();
    _controller->moveToThread(_thread);

    _window->ConnectController(_controller);
    _window->ConfigureView();

    // The controller lives on the thread, so its start-up runs there, before the
    // thread's own event loop.
    QObject::connect(_thread, &QThread::started, _controller, &KelvaroController::OnStart);
    _thread->start(QThread::InheritPriority);
}

int KelvaroProgram::Finish(int result)
{
    EndControllerThread();
    delete _thread;
    _thread = nullptr;
    delete _controller;
    _controller = nullptr;
    delete _window;
    _window = nullptr;
    return result;
}

void KelvaroProgram::EndControllerThread()
{
    if (!_thread)
        return;
    // The window quits its loop only on Closed, so normally the thread has ended or is
    // ending; a close asked again is ignored by a controller that has closed.
    if (_thread->isRunning() && _controller)
        QMetaObject::invokeMethod(_controller, "OnClose", Qt::QueuedConnection);
    _thread->wait();
}

CameraRuntimeFactory DefaultCameraRuntime()
{
    return [] { return std::shared_ptr<void>(std::make_shared<Hv::Gige::GigeRuntime>()); };
}

void ReserveThreadPool()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(qMax(PoolThreads, pool->maxThreadCount()));
}

int KelvaroMain(int& argc, char** argv, const CameraRuntimeFactory& runtime)
{
    Hv::Tool::Initializer::RegisterTypes();
    Hv::Tool::Logger::Drop();
    try
    {
        // Declared in the order of creation: a failure destroys them in reverse.
        const std::shared_ptr<void> cameraRuntime = runtime();
        QApplication application(argc, argv);
        ReserveThreadPool();
        KelvaroProgram program;
        program.Start();
        const int result = QApplication::exec();
        return program.Finish(result);
    }
    catch (...)
    {
        return 1;
    }
}
