#include "controller/GenericController.h"

#include "controller/section/CalculationSection.h"
#include "controller/section/CameraSection.h"
#include "controller/section/CommunicationSection.h"
#include "controller/section/ControllingSection.h"
#include "controller/section/InspectionSection.h"
#include "controller/section/RecordingSection.h"
#include "controller/section/StreamSection.h"
#include "interface/BufferInterface.h"
#include "interface/ControlInterface.h"
#include "interface/DeviceInterface.h"
#include "interface/PlaybackSectionInterface.h"
#include "interface/ProcessorInterface.h"
#include "module/dummy/DummyBuffer.h"
#include "module/dummy/DummyControl.h"
#include "module/dummy/DummyDevice.h"
#include "module/dummy/DummyProcessor.h"
#include "tool/Initializer.h"
#include "tool/Logger.h"

#include <QCoreApplication>
#include <QThread>

namespace Hv::Controller
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Enum::ApplicationMode;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Interface::HvModule;

namespace
{
constexpr int CameraStartupRetries = 2;
constexpr int CameraReconnectRetries = 5;
constexpr unsigned long ReconnectDelayMilliseconds = 1000;
} // namespace

GenericController::GenericController(QObject*) : QObject(nullptr)
{
    _commandLineFile = QString(QLatin1String(""));
    _camera = new Hv::Module::Device::Dummy::DummyDevice();
    _buffer = new Hv::Module::Buffer::Dummy::DummyBuffer();
    _recorder = new Hv::Module::Processor::Dummy::DummyProcessor();
    _inspector = new Hv::Module::Processor::Dummy::DummyProcessor();
    _player = new Hv::Module::Processor::Dummy::DummyProcessor();
    _preview = new Hv::Module::Processor::Dummy::DummyProcessor();
    _communicator = new Hv::Module::Processor::Dummy::DummyProcessor();
    _broadcastControl = new Hv::Module::Control::Dummy::DummyControl();
    _multicastControl = new Hv::Module::Control::Dummy::DummyControl();
}

GenericController::~GenericController()
{
    if (_playbackSection)
        _playbackSection->GetParameters().Remove(QStringLiteral("Metadata"));

    for (QThread& thread : _threads)
    {
        thread.quit();
        thread.wait();
    }

    delete _camera;
    delete _buffer;
    delete _recorder;
    delete _inspector;
    delete _player;
    delete _preview;
    delete _communicator;
    delete _broadcastControl;
    delete _multicastControl;

    delete _recordingSection;
    delete _streamSection;
    delete _inspectionSection;
    delete _playbackSection;
    delete _calculationSection;
    delete _communicationSection;
    delete _controllingSection;
    delete _cameraSection;
    delete _initializer;

    _parameters.Serialize();
}

// ---------------------------------------------------------------------------------------------
// State

void GenericController::SetApplicationStatus(ApplicationStatus status)
{
    _status = status;
    emit ApplicationStatusChanged(status);
}

void GenericController::SetApplicationMode(ApplicationMode mode)
{
    _mode = mode;
    emit ApplicationModeChanged(mode);
}

void GenericController::ProcessCommandLine(int argc, char** argv)
{
    if (argc != 2 || !argv || !argv[1])
        return;
    const QString file = QString::fromLocal8Bit(argv[1]);
    if (file.endsWith(GetVideoFileExtension()))
        _commandLineFile = file;
}

void GenericController::ConnectModules()
{
    SetApplicationStatus(ApplicationStatus::ConnectingModules);
    _buffer->SetDevice(_camera, false);
    _preview->SetBuffer(_buffer, false);
    _recorder->SetBuffer(_buffer, false);
}

void GenericController::CheckEnvironment()
{
    SetApplicationStatus(ApplicationStatus::CheckEnvironment);
    _parameters.Deserialize();
}

bool GenericController::PersistParameters()
{
    return _parameters.Serialize();
}

ModuleStatus GenericController::InitializeModule(HvModule* module, Bucket parameters)
{
    return _initializer ? _initializer->InitializeModule(module, parameters) : ModuleStatus::Failed;
}

QString GenericController::ProcessModuleSelection(Hv::Exception::SelectionHandler selection)
{
    return _initializer ? _initializer->ProcessModuleSelection(selection) : QString();
}

void GenericController::StopRecording(ControlFrame command)
{
    if (_recordingSection)
        _recordingSection->StopRecording(command);
}

void GenericController::PauseStreamRecording(ControlFrame command)
{
    if (_recordingSection)
        _recordingSection->PauseRecording(command);
}

void GenericController::ResumeStreamRecording(ControlFrame command)
{
    if (_recordingSection)
        _recordingSection->ResumeRecording(command);
}

void GenericController::SeekPlaybackFrameByTime(qulonglong time)
{
    if (_playbackSection)
        _playbackSection->SeekPlaybackFrameByTime(time);
}

void GenericController::SeekPlaybackFrameByTimeAndOffset(qulonglong time, int offset)
{
    if (_playbackSection)
        _playbackSection->SeekPlaybackFrameByTimeAndOffset(time, offset);
}

void GenericController::SetCameraScanMode(Hv::Setting::DeviceScanMode mode)
{
    if (_cameraSection)
        _cameraSection->SetScanMode(mode);
}

void GenericController::OnEnableMotionDetection(bool)
{
}

// ---------------------------------------------------------------------------------------------
// Start-up

void GenericController::OnStart()
{
    Initialize();
}

ApplicationMode GenericController::Initialize()
{
    _initializing = true;
    const ApplicationMode mode = RunStartup();
    _initializing = false;
    RunDeferredReconnection();
    return mode;
}

ApplicationMode GenericController::RunStartup()
{
    SetApplicationMode(ApplicationMode::Initialization);
    try
    {
        CheckEnvironment();
        PrepareParameters();
        CreateModules();
        ConnectModules();
        InitializeSections();
        LoadViewDefaults();

        if (InitializeEnvironment() == ApplicationMode::Shutdown)
        {
            StopApplication();
            SetApplicationStatus(ApplicationStatus::Closing);
            _closed = true;
            emit Closed();
            QuitControllerThread();
            return ApplicationMode::Shutdown;
        }

        if (CheckRunMode() != ApplicationMode::Offline)
        {
            switch (InitializeApplication())
            {
            case ApplicationMode::Online:
                StartApplicationOnline();
                break;
            case ApplicationMode::Offline:
                StartApplicationOffline();
                break;
            default:
                Close();
                return ApplicationMode::Shutdown;
            }
        }

        QCoreApplication::processEvents(QEventLoop::AllEvents);
        SetApplicationStatus(ApplicationStatus::Ready);
        LoadCalibration();
        return GetApplicationMode();
    }
    catch (...)
    {
        // Whatever stops the start-up goes to the window, which shows it and closes normally.
        Close(HvModule::ToError(this, std::current_exception()));
        return ApplicationMode::Shutdown;
    }
}

void GenericController::InitializeSections()
{
    _initializer = new Hv::Tool::Initializer();
    _initializer->SetController(this);

    _inspectionSection = new Section::InspectionSection(this, _inspector);
    _calculationSection = new Section::CalculationSection(this);
    _streamSection = new Section::StreamSection(this, _preview);
    _cameraSection = new Section::CameraSection(this, _camera);
    connect(_cameraSection, &Section::CameraSection::ErrorOccurred, this, &GenericController::OnCameraErrorOccurred);
    _recordingSection = new Section::RecordingSection(this, _recorder);
    connect(_recordingSection, &Section::RecordingSection::StatusChanged, _inspectionSection,
            &Section::InspectionSection::OnRecorderStatusChanged);
    _controllingSection =
        new Section::ControllingSection(this, _broadcastControl, _multicastControl, _recorder, _player, _inspector);
    _communicationSection = new Section::CommunicationSection(this, _communicator);
}

ApplicationMode GenericController::InitializeEnvironment()
{
    SetApplicationStatus(ApplicationStatus::InitializingEnvironment);

    struct Step
    {
        HvModule* module;
        const char* category;
        bool async;
    };
    const Step steps[] = {
        {_recorder, "Recording", false},
        {_inspector, "Inspection", false},
        {_player, "Playback", false},
        {_preview, "Preview", false},
        {_broadcastControl, "NetworkBroadcast", true},
        {_multicastControl, "NetworkMulticast", true},
        {_buffer, "Buffer", false},
    };
    for (const Step& step : steps)
    {
        const Bucket category = _parameters.GetCategory(QString::fromLatin1(step.category));
        const ModuleStatus result = step.async ? _initializer->InitializeModuleAsync(step.module, category)
                                               : _initializer->InitializeModule(step.module, category);
        if (result == ModuleStatus::Failed)
            return ApplicationMode::Shutdown;
    }
    return ApplicationMode::Online;
}

ApplicationMode GenericController::CheckRunMode()
{
    if (_commandLineFile.isEmpty())
        return ApplicationMode::Online;
    StartApplicationOffline();
    if (_playbackSection)
        _playbackSection->StartPlayback(_commandLineFile);
    return ApplicationMode::Offline;
}

ApplicationMode GenericController::InitializeApplication()
{
    SetApplicationStatus(ApplicationStatus::StartApplication);
    const ModuleStatus result = _initializer->InitializeModule(
        _camera, _parameters.GetCategory(QStringLiteral("Camera")), CameraStartupRetries, true);
    if (result == ModuleStatus::Ready)
        return ApplicationMode::Online;
    if (result == ModuleStatus::Offline)
        return ApplicationMode::Offline;
    return ApplicationMode::Shutdown;
}

void GenericController::StartApplicationOnline()
{
    SetApplicationStatus(ApplicationStatus::StartApplication);
    _buffer->Start(ControlFrame());
    _preview->Start(ControlFrame());
    _inspectionSection->StartInspection();
    _broadcastControl->StartAsync(ControlFrame());
    _multicastControl->StartAsync(ControlFrame());
    _camera->Start(ControlFrame());
    SetApplicationMode(ApplicationMode::Online);
}

void GenericController::StartApplicationOffline()
{
    _communicator->Stop(ControlFrame());
    _player->Start(ControlFrame());
    _inspectionSection->StartInspection();
    _broadcastControl->StartAsync(ControlFrame());
    _multicastControl->StartAsync(ControlFrame());
    SetApplicationMode(ApplicationMode::Offline);
}

// ---------------------------------------------------------------------------------------------
// Operator answers

void GenericController::OnModuleErrorSolved(ModuleStatus status)
{
    if (_initializer)
        _initializer->ModuleErrorSolved(status);
}

void GenericController::OnModuleOfflineSolved(ModuleStatus status)
{
    if (_initializer)
        _initializer->ModuleErrorSolved(status);
}

void GenericController::OnModuleSelectionSolved(ModuleStatus status, QString master)
{
    if (_initializer)
        _initializer->ModuleSelectionSolved(status, master);
}

// ---------------------------------------------------------------------------------------------
// Camera loss and errors

void GenericController::OnCameraErrorOccurred(ErrorHandler error)
{
    switch (error.Code)
    {
    case 5212:
        ReconnectCamera();
        break;
    case 4007:
    case 4008:
    case 5213:
        InformCameraConnectionError(error);
        break;
    default:
        break;
    }
}

void GenericController::OnReconnectCamera()
{
    ReconnectCamera();
}

void GenericController::ReconnectCamera()
{
    // Nothing to reconnect once closed, or when start-up failed before the sections existed.
    if (_closed || !_initializer)
        return;
    if (_initializing)
    {
        // Start-up or another reconnection is running and serves our queue inside its
        // waits: a second one must not start inside it. It runs once that one has ended.
        _reconnectionPending = true;
        return;
    }

    _initializing = true;
    try
    {
        SetApplicationMode(ApplicationMode::Initialization);
        QThread::msleep(ReconnectDelayMilliseconds);
        const ModuleStatus result = _initializer->InitializeModule(
            _camera, _parameters.GetCategory(QStringLiteral("Camera")), CameraReconnectRetries, true);
        if (result == ModuleStatus::Ready)
            StartApplicationOnline();
        else if (result == ModuleStatus::Offline)
            StartApplicationOffline();
        else
        {
            StopApplication();
            SetApplicationStatus(ApplicationStatus::Closing);
            _closed = true;
            emit Closed();
            QuitControllerThread();
        }
    }
    catch (...)
    {
        // Restarting the modules failed: the window shows it and closes the normal way.
        Close(HvModule::ToError(this, std::current_exception()));
    }
    _initializing = false;
    RunDeferredReconnection();
}

void GenericController::RunDeferredReconnection()
{
    if (!_reconnectionPending)
        return;
    _reconnectionPending = false;
    if (_closed || GetApplicationMode() == ApplicationMode::Shutdown)
        return;
    QMetaObject::invokeMethod(this, [this] { ReconnectCamera(); }, Qt::QueuedConnection);
}

void GenericController::InformCameraConnectionError(ErrorHandler error)
{
    emit CameraErrorOccurred(error);
}

void GenericController::OnPlaybackErrorOccurred(ErrorHandler error)
{
    emit PlaybackErrorOccurred(error);
}

// ---------------------------------------------------------------------------------------------
// Shutdown

void GenericController::StopApplication()
{
    // No camera setting goes out after close, and the timer must stop on this thread.
    if (_cameraSection)
        _cameraSection->StopTimers();
    HvModule* const direct[] = {_camera, _buffer, _preview, _recorder, _inspector, _player, _communicator};
    for (HvModule* module : direct)
    {
        // One module that fails to close must not keep the others open.
        try
        {
            module->Close(ControlFrame());
        }
        catch (...)
        {
            const ErrorHandler error = HvModule::ToError(module, std::current_exception());
            Tool::Logger::Trace(QStringLiteral("throw"),
                                QStringLiteral("Close %1: %2").arg(module->GetName()).arg(error.Code));
        }
    }
    _broadcastControl->CloseAsync(ControlFrame());
    _multicastControl->CloseAsync(ControlFrame());
}

void GenericController::OnClose()
{
    Close();
}

void GenericController::Close()
{
    StopApplication();
    SetApplicationStatus(ApplicationStatus::Closing);
    _closed = true;
    emit Closed();
    QuitControllerThread();
}

void GenericController::Close(ErrorHandler error)
{
    emit Closing(error);
}

void GenericController::QuitControllerThread()
{
    thread()->quit();
}

} // namespace Hv::Controller
