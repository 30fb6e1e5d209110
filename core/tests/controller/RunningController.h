#pragma once

// A test controller as the application runs it: on a thread of its own, started
// through its thread's started signal, called from the test thread the way the
// window calls it, and closed at the end.

#include "controller/TestController.h"

#include <QThread>

#include <exception>
#include <type_traits>

namespace Test
{

template <typename Controller> class RunningController
{
public:
    explicit RunningController(Controller* controller) : controller(controller) {}

    ~RunningController()
    {
        Close();
        delete controller;
    }

    // Closes the application and waits for its thread to end. A test whose own members
    // hear the controller calls it first in its destructor, while they still exist.
    void Close()
    {
        if (thread.isRunning())
            Post([](Controller* c) { c->OnClose(); });
        WaitFor([this] { return thread.isFinished(); }, 30000);
        thread.wait();
    }

    RunningController(const RunningController&) = delete;
    RunningController& operator=(const RunningController&) = delete;

    // Starts the application and waits until it is up and online.
    bool Start()
    {
        controller->moveToThread(&thread);
        QObject::connect(&thread, &QThread::started, controller, &Hv::Controller::GenericController::OnStart);
        thread.start();
        return WaitFor([this] { return controller->calibrationLoads.load() == 1; }, 30000) &&
               controller->GetApplicationMode() == Hv::Enum::ApplicationMode::Online;
    }

    // Runs a call on the controller thread and waits for it; what it throws is thrown here.
    template <typename Call> auto OnController(Call call)
    {
        using Result = decltype(call(controller));
        std::exception_ptr failure;
        Controller* target = controller;
        std::conditional_t<std::is_void_v<Result>, int, Result> result{};
        QMetaObject::invokeMethod(
            target,
            [&]
            {
                try
                {
                    if constexpr (std::is_void_v<Result>)
                        call(target);
                    else
                        result = call(target);
                }
                catch (...)
                {
                    failure = std::current_exception();
                }
            },
            Qt::BlockingQueuedConnection);
        if (failure)
            std::rethrow_exception(failure);
        if constexpr (!std::is_void_v<Result>)
            return result;
    }

    // Queues a call on the controller thread, as the window does, without waiting for it.
    template <typename Call> void Post(Call call)
    {
        Controller* target = controller;
        QMetaObject::invokeMethod(
            target, [target, call] { call(target); }, Qt::QueuedConnection);
    }

    QThread thread;
    Controller* controller;
};

} // namespace Test
