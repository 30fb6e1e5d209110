#pragma once

// The application's controller as the tests run it: its camera comes from a
// function the test gives (every other module is the application's own), or
// every module is scripted (no network, no files, no camera). Both open what a
// test needs to look at: the worker threads and the modules on them, the
// motion detector, the receivers of a signal, and on which thread a window
// request was served.

#include "KelvaroController.h"

#include "support/ScriptedModules.h"

#include "controller/section/CameraSection.h"
#include "interface/BufferInterface.h"
#include "interface/ControlInterface.h"
#include "interface/DeviceInterface.h"
#include "interface/ProcessorInterface.h"

#include <QThread>

#include <atomic>
#include <functional>

namespace Test
{

class AppController : public KelvaroController
{
    Q_OBJECT

public:
    // Makes the camera module; the application's factory when not set.
    std::function<Hv::Interface::DeviceInterface*()> makeCamera;

    // Start-up is over once the stored calibration is loaded.
    std::atomic<int> calibrationLoads{0};
    // Where and how often the window's picture-width request was served.
    std::atomic<QThread*> widthThread{nullptr};
    std::atomic<int> widthRequests{0};

    void LoadCalibration() override
    {
        KelvaroController::LoadCalibration();
        ++calibrationLoads;
    }

    QThread* Worker(int index) { return GetWorkerThread(WorkerThread(index)); }
    // The modules that get worker threads, in the order of the worker threads:
    // player, buffer, inspector, recorder, broadcast, multicast.
    QList<QObject*> ThreadedModules()
    {
        return {_player, _buffer, _inspector, _recorder, _broadcastControl, _multicastControl};
    }
    QObject* Camera() { return _camera; }
    const Hv::Controller::Section::MotionDetector* Motion() const
    {
        return _cameraSection ? &_cameraSection->GetMotionDetector() : nullptr;
    }
    int Receivers(const char* signal) const { return receivers(signal); }
    // Mode and status, for a failure's message.
    QByteArray State() const
    {
        return QByteArrayLiteral("mode ") + QByteArray::number(int(GetApplicationMode())) +
               QByteArrayLiteral(" status ") + QByteArray::number(int(GetApplicationStatus()));
    }

public slots:
    // Found by the wiring's name in place of the base class's slot.
    void OnVideoWidthChanged(int value)
    {
        widthThread = QThread::currentThread();
        ++widthRequests;
        GenericController::OnVideoWidthChanged(value);
    }

protected:
    Hv::Interface::DeviceInterface* CreateCamera() override
    {
        return makeCamera ? makeCamera() : KelvaroController::CreateCamera();
    }
};

// Initialize fails this many times over with the code.
inline QList<Outcome> Failures(int count, int code)
{
    QList<Outcome> outcomes;
    for (int i = 0; i < count; ++i)
        outcomes << Outcome::Fail(code);
    return outcomes;
}

// Every module scripted, the six threaded ones on their worker threads: the
// window's and the wiring's tests need a controller that starts, not the modules
// behind it.
class ScriptedAppController : public AppController
{
    Q_OBJECT

public:
    // Runs on the controller thread right after the modules exist: scripts go here.
    std::function<void(ScriptedAppController*)> configure;
    // Makes the scoreboard link in place of the scripted one (communicator then stays null).
    std::function<Hv::Interface::ProcessorInterface*()> makeCommunicator;

    ScriptedDevice* camera = nullptr;
    ScriptedProcessor* communicator = nullptr;

    void CreateModules() override
    {
        SetApplicationStatus(Hv::Enum::ApplicationStatus::CreatingModules);
        camera = new ScriptedDevice();
        if (!makeCommunicator)
            communicator = new ScriptedProcessor();
        ReplaceModule(_camera, static_cast<Hv::Interface::DeviceInterface*>(camera));
        ReplaceModule(_buffer, static_cast<Hv::Interface::BufferInterface*>(new ScriptedBuffer()));
        ReplaceModule(_recorder, static_cast<Hv::Interface::ProcessorInterface*>(new ScriptedProcessor()));
        ReplaceModule(_inspector, static_cast<Hv::Interface::ProcessorInterface*>(new ScriptedProcessor()));
        ReplaceModule(_player, static_cast<Hv::Interface::ProcessorInterface*>(new ScriptedProcessor()));
        ReplaceModule(_preview, static_cast<Hv::Interface::ProcessorInterface*>(new ScriptedProcessor()));
        ReplaceModule(_communicator, makeCommunicator ? makeCommunicator()
                                                      : static_cast<Hv::Interface::ProcessorInterface*>(communicator));
        ReplaceModule(_broadcastControl, static_cast<Hv::Interface::ControlInterface*>(new ScriptedControl()));
        ReplaceModule(_multicastControl, static_cast<Hv::Interface::ControlInterface*>(new ScriptedControl()));
        if (configure)
            configure(this);
        _player->MakeAsync(GetWorkerThread(PlayerThread));
        _buffer->MakeAsync(GetWorkerThread(BufferThread));
        _inspector->MakeAsync(GetWorkerThread(InspectorThread));
        _recorder->MakeAsync(GetWorkerThread(RecorderThread));
        _broadcastControl->MakeAsync(GetWorkerThread(BroadcastThread));
        _multicastControl->MakeAsync(GetWorkerThread(MulticastThread));
    }
};

} // namespace Test
