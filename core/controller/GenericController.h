#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"
#include "entity/ControlFrame.h"
#include "entity/DeviceFrame.h"
#include "entity/MotionStatusFrame.h"
#include "enum/ApplicationMode.h"
#include "enum/ApplicationStatus.h"
#include "enum/ControlStatus.h"
#include "enum/DeviceScanMode.h"
#include "enum/ModuleStatus.h"
#include "exception/ErrorHandler.h"
#include "exception/MessageHandler.h"
#include "exception/SelectionHandler.h"

#include <QObject>
#include <QThread>

#include <array>
#include <atomic>

namespace Hv::Interface
{
class HvModule;
class DeviceInterface;
class BufferInterface;
class ProcessorInterface;
class ControlInterface;
class PlaybackSectionInterface;
} // namespace Hv::Interface
namespace Hv::Tool
{
class Initializer;
}

namespace Hv::Controller
{
namespace Section
{
class CameraSection;
class RecordingSection;
class InspectionSection;
class StreamSection;
class CalculationSection;
class CommunicationSection;
class ControllingSection;
class ListeningSection;
class MasterWatch;
} // namespace Section

// The application framework. It owns the nine modules, their six worker threads,
// the settings, the sections and the module initializer, and runs the start-up
// on its own thread (OnStart is connected to that thread's started()). Until the
// application's CreateModules replaces them, every module place holds a
// placeholder, so every module pointer is valid at all times.
//
// Lives on the controller thread; the window calls the getters directly from the
// GUI thread, which is why mode and status are atomic.
class HVCORE_EXPORT GenericController : public QObject
{
    Q_OBJECT

public:
    explicit GenericController(QObject* parent = nullptr);
    ~GenericController() override;

    Hv::Enum::ApplicationMode GetApplicationMode() const { return _mode.load(); }
    Hv::Enum::ApplicationStatus GetApplicationStatus() const { return _status.load(); }
    Hv::Entity::Bucket GetApplicationParameters() { return _parameters.GetCategory(QStringLiteral("Application")); }
    Hv::Entity::Bucket GetViewParameters() { return _parameters.GetCategory(QStringLiteral("View")); }

    void SetApplicationStatus(Hv::Enum::ApplicationStatus status);
    void SetApplicationMode(Hv::Enum::ApplicationMode mode);

    void ProcessCommandLine(int argc, char** argv);
    void ConnectModules();
    void CheckEnvironment();
    // Writes the settings to the user's file at once.
    bool PersistParameters();

    Hv::Enum::ModuleStatus InitializeModule(Hv::Interface::HvModule* module, Hv::Entity::Bucket parameters);
    QString ProcessModuleSelection(Hv::Exception::SelectionHandler selection);

    // The timing master's recording commands, handed on to the recording section
    // (what the recorder throws goes on to the caller).
    void StopRecording(Hv::Entity::ControlFrame command);
    void PauseStreamRecording(Hv::Entity::ControlFrame command);
    void ResumeStreamRecording(Hv::Entity::ControlFrame command);

    // Hooks the application fills in.
    virtual void PrepareParameters() = 0;
    virtual void CreateModules() = 0;
    virtual void InitializeSections();
    virtual void LoadViewDefaults() {}
    virtual Hv::Entity::Bucket GetRecordingMetadata() = 0;
    virtual void LoadCalibration() = 0;
    virtual QString GetApplicationName() = 0;
    virtual QString GetApplicationVersion() = 0;
    virtual QString GetApplicationDescription() = 0;
    virtual QString GetVideoFileExtension() = 0;
    virtual QString GetVideoFileType() = 0;

public slots:
    void OnStart();
    void OnModuleErrorSolved(Hv::Enum::ModuleStatus status);
    void OnModuleOfflineSolved(Hv::Enum::ModuleStatus status);
    void OnModuleSelectionSolved(Hv::Enum::ModuleStatus status, QString master);
    void OnCameraErrorOccurred(Hv::Exception::ErrorHandler error);
    void OnReconnectCamera();
    void OnPlaybackErrorOccurred(Hv::Exception::ErrorHandler error);
    void OnClose();
    virtual void OnEnableMotionDetection(bool enable);

signals:
    void NewStreamingFrame(Hv::Entity::DeviceFrame frame);
    void NewPlaybackFrame(Hv::Entity::DeviceFrame frame);
    void ModuleErrorOccurred(Hv::Exception::ErrorHandler error);
    void ModuleOfflineRequest();
    void ModuleSelectionRequired(Hv::Exception::SelectionHandler error);
    void ModuleMessageOccurred(Hv::Exception::MessageHandler message);
    void NewCalibrationSlot(Hv::Entity::ControlFrame slot);
    void NewCalculationResult(Hv::Entity::ControlFrame slot);
    void CameraStatusChanged(Hv::Enum::ModuleStatus status);
    void StreamingStatusChanged(Hv::Enum::ModuleStatus status);
    void RecorderStatusChanged(Hv::Enum::ModuleStatus status);
    void PlaybackStatusChanged(Hv::Enum::ModuleStatus status);
    void CalculatorStatusChanged(Hv::Enum::ModuleStatus status);
    void CommunicationStatusChanged(Hv::Enum::ModuleStatus status);
    void ControlRecordingStatusChanged(Hv::Enum::ModuleStatus status);
    void ControlPlaybackStatusChanged(Hv::Enum::ModuleStatus status);
    void ControlMasterStatusChanged(Hv::Enum::ControlStatus status);
    void NewMotionStatus(Hv::Entity::MotionStatusFrame motion);
    void ApplicationModeChanged(Hv::Enum::ApplicationMode mode);
    void ApplicationStatusChanged(Hv::Enum::ApplicationStatus status);
    void ControlMasterTimeUpdate(qulonglong seconds);
    void CameraErrorOccurred(Hv::Exception::ErrorHandler error);
    void PlaybackErrorOccurred(Hv::Exception::ErrorHandler error);
    void ControlErrorOccurred(Hv::Exception::ErrorHandler error);
    void Closing(Hv::Exception::ErrorHandler reason);
    void Closed();
    void LoadViewDefaultSettings();

protected:
    enum WorkerThread
    {
        PlayerThread = 0,
        BufferThread = 1,
        InspectorThread = 2,
        RecorderThread = 3,
        BroadcastThread = 4,
        MulticastThread = 5,
        WorkerThreadCount = 6
    };

    virtual void SetCameraScanMode(Hv::Setting::DeviceScanMode mode);

    Hv::Enum::ApplicationMode Initialize();
    void StopStreamRecording(Hv::Entity::ControlFrame command) { StopRecording(command); }
    // The timing master's playback commands, handed straight on to the playback section
    // (capture times in microseconds).
    void SeekPlaybackFrameByTime(qulonglong time);
    void SeekPlaybackFrameByTimeAndOffset(qulonglong time, int offset);
    Hv::Enum::ApplicationMode InitializeEnvironment();
    Hv::Enum::ApplicationMode CheckRunMode();
    Hv::Enum::ApplicationMode InitializeApplication();
    void StartApplicationOnline();
    void StartApplicationOffline();
    void ReconnectCamera();
    void InformCameraConnectionError(Hv::Exception::ErrorHandler error);
    void StopApplication();
    void Close();
    void Close(Hv::Exception::ErrorHandler error);

    QThread* GetWorkerThread(WorkerThread which) { return &_threads[which]; }
    // Replaces a module place's current module (placeholder or not), deleting the old one.
    template <typename Module> void ReplaceModule(Module*& place, Module* module)
    {
        delete place;
        place = module;
    }

    Hv::Interface::DeviceInterface* _camera = nullptr;
    Hv::Interface::BufferInterface* _buffer = nullptr;
    Hv::Interface::ProcessorInterface* _recorder = nullptr;
    Hv::Interface::ProcessorInterface* _inspector = nullptr;
    Hv::Interface::ProcessorInterface* _player = nullptr;
    Hv::Interface::ProcessorInterface* _preview = nullptr;
    Hv::Interface::ProcessorInterface* _communicator = nullptr;
    Hv::Interface::ControlInterface* _broadcastControl = nullptr;
    Hv::Interface::ControlInterface* _multicastControl = nullptr;
    std::array<QThread, WorkerThreadCount> _threads;

    Hv::Entity::Bucket _parameters;
    QString _commandLineFile;

    Section::CameraSection* _cameraSection = nullptr;
    Section::RecordingSection* _recordingSection = nullptr;
    Section::InspectionSection* _inspectionSection = nullptr;
    Hv::Interface::PlaybackSectionInterface* _playbackSection = nullptr;
    Section::StreamSection* _streamSection = nullptr;
    Section::CalculationSection* _calculationSection = nullptr;
    Section::CommunicationSection* _communicationSection = nullptr;
    Section::ControllingSection* _controllingSection = nullptr;
    Hv::Tool::Initializer* _initializer = nullptr;

private:
    // The master's seeks are the controlling section's to ask for; the sections that follow a
    // master check that someone answers the operator's questions before they wait for one.
    friend class Section::ControllingSection;
    friend class Section::MasterWatch;

    // Runs the start-up steps; any failure becomes Closing and Shutdown.
    Hv::Enum::ApplicationMode RunStartup();
    // Quits the controller thread's event loop (or ends its start-up).
    void QuitControllerThread();
    // A camera reconnection asked for while start-up or another reconnection runs waits for it.
    void RunDeferredReconnection();

    std::atomic<Hv::Enum::ApplicationMode> _mode{Hv::Enum::ApplicationMode::Initialization};
    std::atomic<Hv::Enum::ApplicationStatus> _status{Hv::Enum::ApplicationStatus::Fault};
    bool _initializing = false;
    bool _reconnectionPending = false;
    bool _closed = false;
};

} // namespace Hv::Controller
