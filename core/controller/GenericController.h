#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"
#include "entity/ControlFrame.h"
#include "entity/DeviceFrame.h"
#include "entity/DeviceMeta.h"
#include "entity/MotionStatusFrame.h"
#include "entity/Parameter.h"
#include "enum/ApplicationMode.h"
#include "enum/ApplicationStatus.h"
#include "enum/ControlStatus.h"
#include "enum/DeviceScanMode.h"
#include "enum/ModuleStatus.h"
#include "exception/ErrorHandler.h"
#include "exception/MessageHandler.h"
#include "exception/SelectionHandler.h"
#include "setting/BufferSettings.h"
#include "setting/ControlSettings.h"
#include "setting/VideoFileParameters.h"
#include "setting/VideoProcessorSettings.h"
#include "setting/VideoSettings.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <array>
#include <atomic>
#include <functional>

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

    // The getters below are called directly from the GUI thread (the window) while the
    // controller thread works: before the sections exist they give empty defaults, and
    // what they read is atomic, a copy under a lock or a module's own locked bucket.
    Hv::Enum::ApplicationMode GetApplicationMode() const { return _mode.load(); }
    Hv::Enum::ApplicationStatus GetApplicationStatus() const { return _status.load(); }
    Hv::Entity::Bucket GetApplicationParameters()
    {
        return _parameters.GetCategory(QStringLiteral("Application"));
    }
    Hv::Entity::Bucket GetViewParameters() { return _parameters.GetCategory(QStringLiteral("View")); }
    QString GetBaseDir();
    Hv::Entity::DeviceMeta GetCalibrationPoints();
    Hv::Enum::ModuleStatus GetCalibrationStatus() const { return _calibrationStatus.load(); }
    Hv::Setting::DeviceScanMode GetCameraScanMode();
    Hv::Enum::ModuleStatus GetCommunicationStatus();
    QString GetControlledRecordingMaster();
    Hv::Enum::ModuleStatus GetPlaybackControlStatus() const { return _playbackControlStatus.load(); }
    Hv::Enum::ModuleStatus GetRecordingControlStatus() const { return _recordingControlStatus.load(); }
    int GetPlaybackDirection();
    Hv::Setting::VideoProcessorSettings GetPlaybackParameters();
    Hv::Enum::ModuleStatus GetPlaybackStatus();
    Hv::Setting::VideoProcessorSettings GetRecordingParameters();
    Hv::Enum::ModuleStatus GetRecordingStatus();
    Hv::Enum::ModuleStatus GetStreamingStatus();
    Hv::Entity::Bucket GetStreamingParameters();
    Hv::Setting::ControlSettings GetControlSettings();
    // Microseconds since the Unix epoch; 0 when none is waiting for the playback.
    qint64 GetStreamRecordingStartTime();

    void SetApplicationStatus(Hv::Enum::ApplicationStatus status);
    void SetApplicationMode(Hv::Enum::ApplicationMode mode);

    // Writes "BaseDir" into the live streamer's, recorder's, player's and inspector's
    // parameters and hands each its parameters (called from the GUI thread).
    void SetBaseDir(QString dir);
    void SetCalibrationPoints(Hv::Entity::DeviceMeta points);
    void StartStreamRecording(Hv::Entity::ControlFrame command);
    void SetStreamRecordingStartTime(qint64 time);

    void ProcessCommandLine(int argc, char** argv);
    void ConnectModules();
    void CheckEnvironment();
    // Writes the settings to the user's file at once.
    bool PersistParameters();

    Hv::Enum::ModuleStatus InitializeModule(Hv::Interface::HvModule* module, Hv::Entity::Bucket parameters);
    QString ProcessModuleSelection(Hv::Exception::SelectionHandler selection);

    // The timing master's recording commands, handed on to the recording section; what the
    // recorder throws (a full disk, an unwritable folder) is shown to the operator.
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

    // The window's requests.
    void OnVideoWidthChanged(int value);
    void OnVideoHeightChanged(int value);
    void OnVideoExposureChanged(int value);
    void OnVideoGainChanged(double value);
    void OnVideoGainAutoChanged(int value);
    void OnVideoGainRedChanged(double value);
    void OnVideoGainBlueChanged(double value);
    void OnVideoBlackLevelChanged(double value);
    void OnVideoGammaChanged(int state);
    void OnVideoAutoWhiteBalanceClicked();
    void OnVideoFramerateChanged(int value);
    void OnVideoSpacingChanged(int value);
    void OnPreviewBrightnessChanged(int value);
    void OnPreviewContrastChanged(int value);
    void OnPlaybackBrightnessChanged(int value);
    void OnPlaybackContrastChanged(int value);
    void OnPlaybackOffsetChanged(double value);
    void OnPausePlayback();
    void OnForwardPlayback();
    void OnBackwardPlayback();
    void OnStartPlayback(QString path);
    void OnSeekPlaybackFrameByIndex(qulonglong index);
    void OnSeekPlaybackFrameByTime(qulonglong time);
    void OnSeekPlaybackFrameByTimeAndOffset(qulonglong time, int offset);
    void OnStartStreaming();
    void OnStopStreaming();
    void OnStartStreamIntervalRecording();
    void OnStartRecording();
    void OnStopRecording();
    void OnStartCommunication();
    void OnStopCommunication();
    void OnClearBoard();
    void OnActivateControlledRecording();
    void OnStopControlledRecording();
    void OnActivateControlledPlayback();
    void OnStopControlledPlayback();
    void OnVideoInfoRequested(QString path);
    void OnCameraScanModeChanged(Hv::Setting::DeviceScanMode mode);
    void OnParameterChanged(Hv::Entity::Parameter parameter);

    // The sections' news.
    void CalculatorNewCalibrationSlot(Hv::Entity::ControlFrame slot);
    void CalculatorNewCalculationResult(Hv::Entity::ControlFrame result);
    void OnCalculatorStatusChanged(Hv::Enum::ModuleStatus status);
    void OnNewStreamingFrame(Hv::Entity::DeviceFrame frame);
    void OnStreamingParametersChanged(Hv::Entity::Bucket parameters);
    void OnStreamingStatusChanged(Hv::Enum::ModuleStatus status);
    void OnNewCameraFrame(Hv::Entity::DeviceFrame frame);
    void OnCameraParametersChanged(Hv::Entity::Bucket parameters);
    void OnCameraStatusChanged(Hv::Enum::ModuleStatus status);
    void CameraSectionMessageOccurred(Hv::Exception::MessageHandler message);
    void OnCameraStartMotion(Hv::Entity::ControlFrame command);
    void OnCameraEndMotion(Hv::Entity::ControlFrame command);
    // The application adds its own handling of motion reports.
    virtual void OnCameraNewMotionStatus(Hv::Entity::MotionStatusFrame motion);
    void OnRecordingParametersChanged(Hv::Entity::Bucket parameters);
    void OnRecorderStatusChanged(Hv::Enum::ModuleStatus status);
    void OnControlMasterStatusChanged(Hv::Enum::ControlStatus status);
    void OnControlMasterTimeUpdate(qulonglong time);
    void OnControlMessageOccurred(Hv::Exception::MessageHandler message);
    void OnControlStatusChanged(Hv::Enum::ModuleStatus status);
    void OnControlPlaybackStatusChanged(Hv::Enum::ModuleStatus status);
    void OnCommunicatorParametersChanged(Hv::Entity::Bucket parameters);
    void OnNewPlaybackFrame(Hv::Entity::DeviceFrame frame);
    void OnPlaybackParametersChanged(Hv::Entity::Bucket parameters);
    void OnPlaybackStatusChanged(Hv::Enum::ModuleStatus status);
    // A failure a module met on its own thread (the recorder's write error, the
    // scoreboard port lost), shown to the operator.
    void OnModuleErrorOccurred(Hv::Exception::ErrorHandler error);

signals:
    void NewStreamingFrame(Hv::Entity::DeviceFrame frame);
    void NewPlaybackFrame(Hv::Entity::DeviceFrame frame);
    void ModuleErrorOccurred(Hv::Exception::ErrorHandler error);
    void ModuleOfflineRequest();
    void ModuleSelectionRequired(Hv::Exception::SelectionHandler error);
    void ModuleMessageOccurred(Hv::Exception::MessageHandler message);
    void NewCalibrationSlot(Hv::Entity::ControlFrame slot);
    void NewCalculationResult(Hv::Entity::ControlFrame slot);
    void CameraParametersChanged(Hv::Setting::VideoSettings parameters);
    void StreamingParametersChanged(Hv::Setting::VideoProcessorSettings parameters);
    void RecordingParametersChanged(Hv::Setting::VideoProcessorSettings parameters);
    void PlaybackParametersChanged(Hv::Setting::VideoProcessorSettings parameters);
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
    void VideoInfoReceived(Hv::Setting::VideoFileParameters parameters);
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

    Hv::Setting::VideoSettings GetVideoSettings();
    Hv::Setting::VideoProcessorSettings GetInspectorParameters();
    Hv::Enum::ModuleStatus GetInspectorStatus();
    Hv::Setting::BufferSettings GetBufferSettings();
    QStringList GetControlSources();
    Hv::Setting::VideoFileParameters GetVideoFileInfo(QString path);

    void StartCalibration();
    void UserStreamAction(Hv::Entity::ControlFrame action);
    void UserPlaybackAction(Hv::Entity::ControlFrame action) { UserStreamAction(action); }
    void StopRecording(Hv::Entity::ControlFrame command);
    void StopStreamRecording(Hv::Entity::ControlFrame command) { StopRecording(command); }
    void StartPlayback(QString path);
    void StartPlayback() { StartPlayback(QString(QLatin1String(""))); }
    void StopPlayback();
    void PausePlayback(Hv::Entity::ControlFrame command);
    void ResumePlayback(Hv::Entity::ControlFrame command);
    void SetPlaybackOffset(int offset);
    void ActivateControlledRecording(QString master);

    // The window's requests under their other names.
    void SetVideoWidth(int value) { OnVideoWidthChanged(value); }
    void SetVideoHeight(int value) { OnVideoHeightChanged(value); }
    void SetVideoExposure(int value) { OnVideoExposureChanged(value); }
    void SetVideoGain(double value) { OnVideoGainChanged(value); }
    void SetVideoGainAuto(int value) { OnVideoGainAutoChanged(value); }
    void SetVideoGainRed(double value) { OnVideoGainRedChanged(value); }
    void SetVideoGainBlue(double value) { OnVideoGainBlueChanged(value); }
    void SetVideoBlackLevel(double value) { OnVideoBlackLevelChanged(value); }
    void SetVideoGamma(int state) { OnVideoGammaChanged(state); }
    void DoAutoWhiteBalance() { OnVideoAutoWhiteBalanceClicked(); }
    void SetVideoFramerate(int value) { OnVideoFramerateChanged(value); }
    void SetVideoSpacing(int value) { OnVideoSpacingChanged(value); }
    void SetStreamingBrightness(int value) { OnPreviewBrightnessChanged(value); }
    void SetStreamongContrast(int value) { OnPreviewContrastChanged(value); }
    void SetPlaybackBrightness(int value) { OnPlaybackBrightnessChanged(value); }
    void SetPlaybackContrast(int value) { OnPlaybackContrastChanged(value); }
    void SeekPlaybackFrameByIndex(qulonglong index) { OnSeekPlaybackFrameByIndex(index); }
    void StartStreaming() { OnStartStreaming(); }
    void StopStreaming() { OnStopStreaming(); }
    void StartStreamIntervalRecording() { OnStartStreamIntervalRecording(); }
    void StartStreamRecording() { OnStartRecording(); }
    void StopStreamRecording() { OnStopRecording(); }
    void StartCommunication() { OnStartCommunication(); }
    void StopCommunication() { OnStopCommunication(); }
    void ActivateControlledRecording() { OnActivateControlledRecording(); }
    void StopControlledRecording() { OnStopControlledRecording(); }
    void ActivateControlledPlayback() { OnActivateControlledPlayback(); }
    void StopControlledPlayback() { OnStopControlledPlayback(); }

    // Runs one operation: nothing it throws goes further. A recorder failure is shown to
    // the operator as a critical message; anything else is traced and ends the operation.
    void Guard(const char* operation, const std::function<void()>& body);
    void GuardRecorder(const char* operation, const std::function<void()>& body);
    // True once InitializeSections has run: the GUI thread's getters read the sections then.
    bool SectionsReady() const { return _sectionsReady.load(std::memory_order_acquire); }

    Hv::Enum::ApplicationMode Initialize();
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
    // The playback section's frames, parameters, states and errors reach the controller's
    // playback slots (the application calls it once it has made its playback section).
    void ConnectPlaybackSection();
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
    // Tells the window the scoreboard link's state when the operator's start or stop left it as before.
    void AnswerCommunicationRequest(Hv::Enum::ModuleStatus before);
    // Lost frames go to the "throw" trace as counts: the first after a quiet period at once,
    // those that follow it once a status period, the rest when the application stops.
    void CountFrameLoss(const Hv::Exception::ErrorHandler& error);
    void OnFrameLossTimeout();
    void TraceFrameLosses(bool first);

    std::atomic<Hv::Enum::ApplicationMode> _mode{Hv::Enum::ApplicationMode::Initialization};
    std::atomic<Hv::Enum::ApplicationStatus> _status{Hv::Enum::ApplicationStatus::Fault};
    std::atomic<bool> _sectionsReady{false};
    std::atomic<Hv::Enum::ModuleStatus> _calibrationStatus{Hv::Enum::ModuleStatus::Offline};
    std::atomic<Hv::Enum::ModuleStatus> _recordingControlStatus{Hv::Enum::ModuleStatus::Idle};
    std::atomic<Hv::Enum::ModuleStatus> _playbackControlStatus{Hv::Enum::ModuleStatus::Running};
    // The calculation section's lines as of its last status, for the GUI thread.
    QMutex _calibrationLock;
    Hv::Entity::DeviceMeta _calibrationLines;
    bool _initializing = false;
    // While a reconnection runs, the last status that says what the application does (the
    // operator stopped a recording, a master started one); Fault when none came.
    std::atomic<bool> _reconnecting{false};
    std::atomic<Hv::Enum::ApplicationStatus> _statusMeanwhile{Hv::Enum::ApplicationStatus::Fault};
    bool _reconnectionPending = false;
    bool _closed = false;
    bool _closing = false;
    // Frames lost since the last trace line about them (controller thread only).
    struct FrameLosses
    {
        int corrupted = 0;
        int empty = 0;
        int timedOut = 0;
    };
    FrameLosses _frameLosses;
    QString _frameLossSender;
    QElapsedTimer _frameLossClock;
    QTimer _frameLossTimer{this};
};

} // namespace Hv::Controller
