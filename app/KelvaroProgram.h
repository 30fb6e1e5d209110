#pragma once

#include <QThread>

#include <functional>
#include <memory>

class Kelvaro;
class KelvaroController;

// The running application: the window, the controller and the controller's thread,
// made, wired and started in the program's order, and taken down in its order.
// GUI thread only.
class KelvaroProgram
{
public:
    KelvaroProgram();
    // After a failure: a controller whose thread still runs is closed and its thread
    // waited for before anything is destroyed; then thread, controller and window go.
    ~KelvaroProgram();

    KelvaroProgram(const KelvaroProgram&) = delete;
    KelvaroProgram& operator=(const KelvaroProgram&) = delete;

    // Shows the window maximised, makes the controller and its thread, wires them,
    // configures the window and starts the controller's thread, whose start runs
    // the whole start-up of the controller.
    void Start();
    // Once the event loop has returned: waits for the controller's thread, then
    // destroys thread, controller and window; returns the loop's result.
    int Finish(int result);

    Kelvaro* GetWindow() const { return _window; }
    KelvaroController* GetController() const { return _controller; }
    QThread* GetThread() const { return _thread; }

    // Makes the controller (tests give their own); the application's when not set.
    std::function<KelvaroController*()> makeController;

private:
    // Asks a controller whose thread still runs to close and waits for the thread.
    void EndControllerThread();

    Kelvaro* _window = nullptr;
    KelvaroController* _controller = nullptr;
    QThread* _thread = nullptr;
};

// The camera layer's runtime for the life of the program: made first, released last.
using CameraRuntimeFactory = std::function<std::shared_ptr<void>()>;
CameraRuntimeFactory DefaultCameraRuntime();

// Raises the global thread pool's maximum so that every long-running loop (camera grab
// loop, video engines' main loops) and every short task always finds a thread.
void ReserveThreadPool();

// The program: registers the shared types, drops the old log, then starts the camera
// runtime, the application object and the program, runs the event loop and takes
// everything down. Returns the loop's result, or 1 when anything is thrown.
int KelvaroMain(int& argc, char** argv, const CameraRuntimeFactory& runtime = DefaultCameraRuntime());
