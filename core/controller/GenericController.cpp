/*
 * Runs the application from start-up to shutdown and stands between the window and the sections
 * that drive the camera, preview, recorder, playback and network modules. A request comes in as a
 * slot, runs in a section inside Guard or GuardRecorder, and its outcome returns as a section
 * signal that a slot here passes on to the window. Start-up loads the settings, makes and links
 * the modules, builds the sections on them, and brings up the camera last. Waits during start-up
 * and reconnection serve the event queue, so _initializing, _reconnectionPending, _closing and
 * _closed decide what a call arriving inside such a wait may do.
 */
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
#include <QDateTime>
#include <QThread>

#include <cmath>
#include <limits>

namespace Hv::Controller
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceFrame;
using Hv::Entity::DeviceMeta;
using Hv::Enum::ApplicationMode;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ControlStatus;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Exception::MessageHandler;
using Hv::Interface::HvModule;
using Hv::Setting::VideoFileParameters;
using Hv::Setting::VideoProcessorSettings;
using Hv::Setting::VideoSettings;

namespace
{
// Handed to the initializer with the camera in InitializeApplication; a reconnection hands it the
// larger count below.
constexpr int CameraStartupRetries = 2;
constexpr int CameraReconnectRetries = 5;
// Slept through on the controller's own thread before the camera is initialised again, so no
// queued request is served during that second.
constexpr unsigned long ReconnectDelayMilliseconds = 1000;
// Travels under the "Direction" key of a resume command. GetPlaybackDirection reads a key of the
// same name from the playback parameters and returns 0, which is neither direction, while there is
// no playback section.
constexpr int DirectionForward = 1;
constexpr int DirectionBackward = 2;
// The value of Qt::Checked. OnVideoGammaChanged compares for equality, so 0 and also 1
// (Qt::PartiallyChecked) switch gamma off.
constexpr int GammaTicked = 2;
// As often as the window sums up the lost frames for the operator.
constexpr int FrameLossPeriodMilliseconds = 10000;
const QString ThrowChannel = QStringLiteral("throw");

// An error as the operator's critical message: its own text, or, for one that has
// none (an integer or unknown throw, a module error without a detail), the full
// message with its code's standard text, the code and the sender.
MessageHandler CriticalMessage(const ErrorHandler& error)
{
    return MessageHandler(2, error.Text.isEmpty() ? error.GetMessage() : error.Text);
}

// A playback offset from the window's spin box: cut toward zero, NaN as 0, anything
// beyond int as int's nearest end (a plain cast of those is undefined).
int ToOffset(double value)
{
    // NaN has to be caught first: both range comparisons below are false for it, so it would reach
    // the cast.
    if (std::isnan(value))
        return 0;
    // The comparison is made in double, where an int's end is exact. 3e9 is caught here and gives
    // 2147483647 instead of an undefined conversion.
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    // In range by now, so the conversion is defined: 2.9 gives 2 and -2.9 gives -2, both toward
    // zero rather than down.
    return static_cast<int>(std::trunc(value));
}

// One line on the "throw" channel for a failure that ended its operation or goes to the operator.
void TraceFailure(const QString& where, const ErrorHandler& error)
{
    Tool::Logger::Trace(ThrowChannel, QStringLiteral("%1: %2 %3").arg(where).arg(error.Code).arg(error.Text));
}

// Takes the operation names that Guard and GuardRecorder are given as plain literals. They are
// read as Latin-1, so a name should keep to ASCII.
void TraceFailure(const char* operation, const ErrorHandler& error)
{
    TraceFailure(QLatin1String(operation), error);
}

// Builds the command for ResumePlayback; the direction is the one entry added to its Data.
ControlFrame DirectionCommand(int direction)
{
    ControlFrame command;
    command.Data.Add(QStringLiteral("Direction"), direction);
    return command;
}
} // namespace

// The parent argument is ignored and QObject gets none, because an object with a parent cannot be
// moved to another thread. The module pointers are filled with dummies here so that they can be
// used without a null test, while the section pointers are set later, in InitializeSections; that
// is why the slots test a section before they call it.
GenericController::GenericController(QObject*) : QObject(nullptr)
{
    // Every type the controller's queued signals and slots carry, before any connection.
    Hv::Tool::Initializer::RegisterTypes();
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
    // Never early: two lines about lost frames are at least a period apart.
    _frameLossTimer.setTimerType(Qt::PreciseTimer);
    _frameLossTimer.setInterval(FrameLossPeriodMilliseconds);
    // The timer repeats. CountFrameLoss starts it with the first loss, and OnFrameLossTimeout
    // stops it after a period that brought none.
    connect(&_frameLossTimer, &QTimer::timeout, this, &GenericController::OnFrameLossTimeout);
}

// Tears down in a fixed order: threads, modules, sections, initializer, and then the settings are
// written. The modules go before the sections, so a section's destructor must not touch the module
// it was built on.
GenericController::~GenericController()
{
    // Has to happen while the section still exists and before the Serialize at the end of this
    // destructor. The playback section is tested on its own because InitializeSections does not
    // create it.
    if (_playbackSection)
        _playbackSection->GetParameters().Remove(QStringLiteral("Metadata"));

    // Each thread must have ended before the modules are deleted, or code still running there
    // could use a deleted object. quit() only asks the event loop to return; wait() blocks without
    // a time limit, so a slot that never returns on one of these threads would hold up the exit
    // here. On a thread that was never started both calls have no effect.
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

    // Comes last, so that whatever the modules and sections changed in the settings while they
    // were being destroyed is still written.
    _parameters.Serialize();
}

// ---------------------------------------------------------------------------------------------
// State

namespace
{
// Statuses that say what the application does, as against where its start-up is.
bool IsWorkingStatus(ApplicationStatus status)
{
    // Goes by the numeric order of the enumeration. As the table in bench/startup.cpp numbers it,
    // Ready is 7 and Closing 15: Recording (11) is a working status, StartApplication (6) and
    // Fault (1) are not. A new start-up status must therefore be numbered below Ready.
    return int(status) >= int(ApplicationStatus::Ready) && status != ApplicationStatus::Closing;
}
} // namespace

// Stores and announces the status, and during a reconnection also remembers the latest working
// one. If playback begins while the reconnection waits, Playback is kept in _statusMeanwhile; the
// later StartApplication is not a working status and leaves it alone, so ReconnectCamera can
// return to Playback.
void GenericController::SetApplicationStatus(ApplicationStatus status)
{
    if (_reconnecting && IsWorkingStatus(status))
        _statusMeanwhile = status;
    // Stored before the signal, so that a directly connected slot that asks for the status gets
    // the new one.
    _status = status;
    emit ApplicationStatusChanged(status);
}

// The mode is more than a display value: Offline holds back the streaming and recording parameters
// in their slots, and Shutdown keeps RunDeferredReconnection from starting a reconnection.
void GenericController::SetApplicationMode(ApplicationMode mode)
{
    _mode = mode;
    emit ApplicationModeChanged(mode);
}

// Accepts exactly one argument, and only if it ends in the video file extension; anything else is
// ignored without a message. It has to run before Initialize, because CheckRunMode reads
// _commandLineFile during start-up and then plays the file without initialising the camera. The
// argument is decoded in the system's local encoding, and the extension is compared with regard to
// case.
void GenericController::ProcessCommandLine(int argc, char** argv)
{
    if (argc != 2 || !argv || !argv[1])
        return;
    const QString file = QString::fromLocal8Bit(argv[1]);
    if (file.endsWith(GetVideoFileExtension()))
        _commandLineFile = file;
}

// Links the chain the frames take: the camera feeds the buffer, and the preview and the recorder
// both read from that buffer. Runs after CreateModules, because the links are made to the objects
// the pointers hold at this moment; a module replaced afterwards would have to be linked again.
void GenericController::ConnectModules()
{
    SetApplicationStatus(ApplicationStatus::ConnectingModules);
    _buffer->SetDevice(_camera, false);
    _preview->SetBuffer(_buffer, false);
    _recorder->SetBuffer(_buffer, false);
}

// The first step of start-up, since every later one takes its module's category from _parameters.
void GenericController::CheckEnvironment()
{
    SetApplicationStatus(ApplicationStatus::CheckEnvironment);
    _parameters.Deserialize();
}

// Writes the settings while the application runs and reports whether that worked; the destructor
// writes them once more at the end.
bool GenericController::PersistParameters()
{
    return _parameters.Serialize();
}

// Answers Failed until InitializeSections has made the initializer, so a caller that comes too
// early sees a failed module and not a crash.
ModuleStatus GenericController::InitializeModule(HvModule* module, Bucket parameters)
{
    return _initializer ? _initializer->InitializeModule(module, parameters) : ModuleStatus::Failed;
}

QString GenericController::ProcessModuleSelection(Hv::Exception::SelectionHandler selection)
{
    return _initializer ? _initializer->ProcessModuleSelection(selection) : QString();
}

// Recording commands go through GuardRecorder, so a failure reaches the operator; the playback
// commands below use Guard, which only traces it.
void GenericController::StopRecording(ControlFrame command)
{
    GuardRecorder("StopRecording",
                  [&]
                  {
                      if (_recordingSection)
                          _recordingSection->StopRecording(command);
                  });
}

void GenericController::PauseStreamRecording(ControlFrame command)
{
    GuardRecorder("PauseStreamRecording",
                  [&]
                  {
                      if (_recordingSection)
                          _recordingSection->PauseRecording(command);
                  });
}

void GenericController::ResumeStreamRecording(ControlFrame command)
{
    GuardRecorder("ResumeStreamRecording",
                  [&]
                  {
                      if (_recordingSection)
                          _recordingSection->ResumeRecording(command);
                  });
}

// Serves the window's request and also OnNewCameraFrame, which turns certain camera frames into a
// seek.
void GenericController::SeekPlaybackFrameByTime(qulonglong time)
{
    Guard("SeekPlaybackFrameByTime",
          [&]
          {
              if (_playbackSection)
                  _playbackSection->SeekPlaybackFrameByTime(time);
          });
}

void GenericController::SeekPlaybackFrameByTimeAndOffset(qulonglong time, int offset)
{
    Guard("SeekPlaybackFrameByTimeAndOffset",
          [&]
          {
              if (_playbackSection)
                  _playbackSection->SeekPlaybackFrameByTimeAndOffset(time, offset);
          });
}

// Has no guard of its own, so an exception reaches the caller. OnCameraScanModeChanged supplies
// the guard for the window's request.
void GenericController::SetCameraScanMode(Hv::Setting::DeviceScanMode mode)
{
    if (_cameraSection)
        _cameraSection->SetScanMode(mode);
}

void GenericController::OnEnableMotionDetection(bool) {}

// ---------------------------------------------------------------------------------------------
// Getters (the window's from the GUI thread)

QString GenericController::GetBaseDir()
{
    // The window may ask before start-up has built the sections, from another thread. Until
    // RunStartup sets _sectionsReady the getters answer with an empty or neutral value and do not
    // touch the section pointers.
    if (!SectionsReady())
        return QString();
    // The typed key, so a settings file without one names the folder the recorder writes to.
    return VideoProcessorSettings(_recordingSection->GetParameters()).BaseDir;
}

DeviceMeta GenericController::GetCalibrationPoints()
{
    // OnCalculatorStatusChanged replaces the lines under the same lock. The copy returned is made
    // before the lock is released, so the caller never sees half of an update.
    QMutexLocker lock(&_calibrationLock);
    return _calibrationLines;
}

Hv::Setting::DeviceScanMode GenericController::GetCameraScanMode()
{
    if (!SectionsReady())
        return Hv::Setting::DeviceScanMode::AreaScan;
    return _cameraSection->GetParameters().ScanMode;
}

ModuleStatus GenericController::GetCommunicationStatus()
{
    return SectionsReady() ? _communicationSection->GetStatus() : ModuleStatus::Offline;
}

QString GenericController::GetControlledRecordingMaster()
{
    return SectionsReady() ? _controllingSection->GetMaster() : QString();
}

int GenericController::GetPlaybackDirection()
{
    // The playback section needs a test of its own here and in the getters below: _sectionsReady
    // covers only the sections that InitializeSections builds.
    if (!SectionsReady() || !_playbackSection)
        return 0;
    return _playbackSection->GetParameters().GetInt(QStringLiteral("Direction"));
}

VideoProcessorSettings GenericController::GetPlaybackParameters()
{
    if (!SectionsReady() || !_playbackSection)
        return VideoProcessorSettings(Bucket());
    return _playbackSection->GetParameters();
}

ModuleStatus GenericController::GetPlaybackStatus()
{
    return SectionsReady() && _playbackSection ? _playbackSection->GetStatus() : ModuleStatus::Offline;
}

VideoProcessorSettings GenericController::GetRecordingParameters()
{
    if (!SectionsReady())
        return VideoProcessorSettings(Bucket());
    return VideoProcessorSettings(_recordingSection->GetParameters());
}

ModuleStatus GenericController::GetRecordingStatus()
{
    return SectionsReady() ? _recordingSection->GetStatus() : ModuleStatus::Offline;
}

ModuleStatus GenericController::GetStreamingStatus()
{
    return SectionsReady() ? _streamSection->GetStatus() : ModuleStatus::Offline;
}

Bucket GenericController::GetStreamingParameters()
{
    return SectionsReady() ? _streamSection->GetParameters() : Bucket();
}

Hv::Setting::ControlSettings GenericController::GetControlSettings()
{
    if (!SectionsReady())
        return Hv::Setting::ControlSettings(Bucket());
    return _controllingSection->GetParameters();
}

// Returns 0 before the sections exist, the same value that OnPlaybackParametersChanged takes as no
// time to offer.
qint64 GenericController::GetStreamRecordingStartTime()
{
    return SectionsReady() ? _recordingSection->GetStartTimeRecordingByEvent() : 0;
}

VideoSettings GenericController::GetVideoSettings()
{
    return SectionsReady() ? _cameraSection->GetParameters() : VideoSettings(Bucket());
}

VideoProcessorSettings GenericController::GetInspectorParameters()
{
    return SectionsReady() ? _inspectionSection->GetParameters() : VideoProcessorSettings(Bucket());
}

ModuleStatus GenericController::GetInspectorStatus()
{
    return SectionsReady() ? _inspectionSection->GetStatus() : ModuleStatus::Offline;
}

Hv::Setting::BufferSettings GenericController::GetBufferSettings()
{
    // Needs no readiness test, unlike the getters around it: the constructor has already given
    // _buffer a dummy.
    return Hv::Setting::BufferSettings(_buffer->GetParameters());
}

QStringList GenericController::GetControlSources()
{
    return SectionsReady() ? _controllingSection->GetSources() : QStringList();
}

// Works on the caller's thread and returns the answer directly. OnVideoInfoRequested asks the
// section for the same thing but answers with a signal.
VideoFileParameters GenericController::GetVideoFileInfo(QString path)
{
    return SectionsReady() ? _inspectionSection->GetVideoFileInfo(path) : VideoFileParameters(Bucket());
}

// ---------------------------------------------------------------------------------------------
// Setters and commands

void GenericController::SetBaseDir(QString dir)
{
    if (!SectionsReady())
        return;
    const QString key = QStringLiteral("BaseDir");
    // Pairs a module with the parameters it runs on. SetParameters is handed that whole set with
    // the folder added, not the folder alone.
    struct Target
    {
        HvModule* module;
        Bucket parameters;
    };
    // Without a playback section the player's own parameters are used, so the player still learns
    // of the new folder.
    Target targets[] = {
        {_preview, _streamSection->GetParameters()},
        {_recorder, _recordingSection->GetParameters()},
        {_player, _playbackSection ? Bucket(_playbackSection->GetParameters()) : _player->GetParameters()},
        {_inspector, _inspectionSection->GetParameters()},
    };
    for (Target& target : targets)
    {
        // A module that refuses the folder must not keep the others on the old one.
        try
        {
            target.parameters.Add(key, dir);
            target.module->SetParameters(target.parameters);
        }
        catch (...)
        {
            // ToError is given the module that refused, so the error is made out for that module
            // and not for the controller. It is traced only, and the loop goes on to the next
            // target.
            const ErrorHandler error = HvModule::ToError(target.module, std::current_exception());
            Tool::Logger::Trace(ThrowChannel, QStringLiteral("SetBaseDir %1: %2 %3")
                                                  .arg(target.module->GetName())
                                                  .arg(error.Code)
                                                  .arg(error.Text));
        }
    }
}

void GenericController::SetCalibrationPoints(DeviceMeta points)
{
    Guard("SetCalibrationPoints",
          [&]
          {
              if (_calculationSection)
                  _calculationSection->SetCalibrationPoints(points);
          });
}

void GenericController::StartCalibration()
{
    Guard("StartCalibration",
          [&]
          {
              if (_calculationSection)
                  _calculationSection->StartCalibration();
          });
}

void GenericController::UserStreamAction(ControlFrame action)
{
    Guard("UserStreamAction",
          [&]
          {
              if (_calculationSection)
                  _calculationSection->UserStreamAction(action);
          });
}

void GenericController::StartStreamRecording(ControlFrame command)
{
    GuardRecorder("StartStreamRecording",
                  [&]
                  {
                      if (_recordingSection)
                          _recordingSection->StartRecording(command);
                  });
}

// The time is in microseconds since the epoch, as OnStartStreamIntervalRecording sets it, and 0
// stands for none. It is kept in the recording section until the next playback parameters pass
// through OnPlaybackParametersChanged.
void GenericController::SetStreamRecordingStartTime(qint64 time)
{
    if (_recordingSection)
        _recordingSection->SetStartTimeRecordingByEvent(time);
}

void GenericController::StartPlayback(QString path)
{
    Guard("StartPlayback",
          [&]
          {
              if (_playbackSection)
                  _playbackSection->StartPlayback(path);
          });
}

void GenericController::StopPlayback()
{
    Guard("StopPlayback",
          [&]
          {
              if (_playbackSection)
                  _playbackSection->StopPlayback();
          });
}

void GenericController::PausePlayback(ControlFrame command)
{
    Guard("PausePlayback",
          [&]
          {
              if (_playbackSection)
                  _playbackSection->PausePlayback(command);
          });
}

void GenericController::ResumePlayback(ControlFrame command)
{
    Guard("ResumePlayback",
          [&]
          {
              if (_playbackSection)
                  _playbackSection->ResumePlayback(command);
          });
}

void GenericController::SetPlaybackOffset(int offset)
{
    Guard("SetPlaybackOffset",
          [&]
          {
              if (_playbackSection)
                  _playbackSection->SetPlaybackOffset(0, offset);
          });
}

void GenericController::ActivateControlledRecording(QString master)
{
    Guard("ActivateControlledRecording",
          [&]
          {
              if (_controllingSection)
                  _controllingSection->ActivateControlledRecording(master);
          });
}

// Runs the body at once on the calling thread, which is why the lambdas may capture by reference.
// Everything thrown ends here as one line in the trace: these bodies run in slots, and Qt does not
// support an exception leaving a slot into its event loop. The caller is not told of the failure,
// so code after a Guard call runs either way.
void GenericController::Guard(const char* operation, const std::function<void()>& body)
{
    try
    {
        body();
    }
    catch (...)
    {
        // Must stay inside the handler, because std::current_exception() is empty outside it.
        TraceFailure(operation, HvModule::ToError(this, std::current_exception()));
    }
}

// Like Guard, but the failure is also shown to the operator. The error is made out for _recorder,
// even if the section threw it, so the message names the recorder rather than the controller. With
// a disk that is full when a recording starts, the operator gets one critical message and the
// trace one line.
void GenericController::GuardRecorder(const char* operation, const std::function<void()>& body)
{
    try
    {
        body();
    }
    catch (...)
    {
        // A full disk or an unwritable folder: the operator has to know, and measuring,
        // the live picture and the queue go on.
        const ErrorHandler error = HvModule::ToError(_recorder, std::current_exception());
        TraceFailure(operation, error);
        // A slot connected directly runs inside this emit and may throw in turn; the inner Guard
        // keeps that from leaving the handler. The message is built from error, which outlives the
        // call because Guard runs its body before it returns.
        Guard(operation, [&] { emit ModuleMessageOccurred(CriticalMessage(error)); });
    }
}

// ---------------------------------------------------------------------------------------------
// The window's requests

void GenericController::OnVideoWidthChanged(int value)
{
    Guard("SetVideoWidth",
          [&]
          {
              // Testing the camera section covers the calculation section too: InitializeSections
              // creates the calculation section first, so it exists whenever the camera section
              // does.
              if (!_cameraSection)
                  return;
              _cameraSection->SetWidth(value);
              // The calibration lines belong to the old picture size. If SetWidth throws, this is
              // skipped and the calibration stays with the width that is still in force.
              _calculationSection->ResetCalibration();
          });
}

// Same order as for the width: the calibration is dropped only after the new height has been
// accepted.
void GenericController::OnVideoHeightChanged(int value)
{
    Guard("SetVideoHeight",
          [&]
          {
              if (!_cameraSection)
                  return;
              _cameraSection->SetHeight(value);
              _calculationSection->ResetCalibration();
          });
}

void GenericController::OnVideoExposureChanged(int value)
{
    Guard("SetVideoExposure",
          [&]
          {
              if (_cameraSection)
                  _cameraSection->SetExposure(value);
          });
}

void GenericController::OnVideoGainChanged(double value)
{
    Guard("SetVideoGain",
          [&]
          {
              if (_cameraSection)
                  _cameraSection->SetGain(value);
          });
}

void GenericController::OnVideoGainAutoChanged(int value)
{
    Guard("SetVideoGainAuto",
          [&]
          {
              if (_cameraSection)
                  _cameraSection->SetGainAuto(value);
          });
}

void GenericController::OnVideoGainRedChanged(double value)
{
    Guard("SetVideoGainRed",
          [&]
          {
              if (_cameraSection)
                  _cameraSection->SetGainRed(value);
          });
}

void GenericController::OnVideoGainBlueChanged(double value)
{
    Guard("SetVideoGainBlue",
          [&]
          {
              if (_cameraSection)
                  _cameraSection->SetGainBlue(value);
          });
}

void GenericController::OnVideoBlackLevelChanged(double value)
{
    Guard("SetVideoBlackLevel",
          [&]
          {
              if (_cameraSection)
                  _cameraSection->SetBlackLevel(value);
          });
}

void GenericController::OnVideoGammaChanged(int state)
{
    Guard("SetVideoGamma",
          [&]
          {
              if (_cameraSection)
                  _cameraSection->SetGamma(state == GammaTicked);
          });
}

void GenericController::OnVideoAutoWhiteBalanceClicked()
{
    Guard("DoAutoWhiteBalance",
          [&]
          {
              if (_cameraSection)
                  _cameraSection->DoAutoWhiteBalance();
          });
}

void GenericController::OnVideoFramerateChanged(int value)
{
    Guard("SetVideoFramerate",
          [&]
          {
              if (_cameraSection)
                  _cameraSection->SetFramerate(value);
          });
}

void GenericController::OnVideoSpacingChanged(int value)
{
    // The spacing belongs to the recording section and not to the camera, so a failure is shown to
    // the operator like that of any recording command.
    GuardRecorder("SetVideoSpacing",
                  [&]
                  {
                      if (_recordingSection)
                          _recordingSection->SetVideoSpacing(value);
                  });
}

void GenericController::OnPreviewBrightnessChanged(int value)
{
    Guard("SetStreamingBrightness",
          [&]
          {
              if (_streamSection)
                  _streamSection->SetStreamingBrightness(value);
          });
}

void GenericController::OnPreviewContrastChanged(int value)
{
    Guard("SetStreamongContrast",
          [&]
          {
              if (_streamSection)
                  _streamSection->SetStreamongContrast(value);
          });
}

void GenericController::OnPlaybackBrightnessChanged(int value)
{
    Guard("SetPlaybackBrightness",
          [&]
          {
              if (_playbackSection)
                  _playbackSection->SetPlaybackBrightness(value);
          });
}

void GenericController::OnPlaybackContrastChanged(int value)
{
    Guard("SetPlaybackContrast",
          [&]
          {
              if (_playbackSection)
                  _playbackSection->SetPlaybackContrast(value);
          });
}

// The window's spin box delivers a double, the section takes whole numbers: 12.7 becomes 12 and
// -0.5 becomes 0.
void GenericController::OnPlaybackOffsetChanged(double value)
{
    SetPlaybackOffset(ToOffset(value));
}

void GenericController::OnPausePlayback()
{
    PausePlayback(ControlFrame());
}

// Forward and backward are both a resume that carries a direction (1 or 2), so either also
// continues a paused playback.
void GenericController::OnForwardPlayback()
{
    ResumePlayback(DirectionCommand(DirectionForward));
}

void GenericController::OnBackwardPlayback()
{
    ResumePlayback(DirectionCommand(DirectionBackward));
}

void GenericController::OnStartPlayback(QString path)
{
    StartPlayback(path);
}

void GenericController::OnSeekPlaybackFrameByIndex(qulonglong index)
{
    Guard("SeekPlaybackFrameByIndex",
          [&]
          {
              if (_playbackSection)
                  _playbackSection->SeekPlaybackFrameByIndex(index);
          });
}

void GenericController::OnSeekPlaybackFrameByTime(qulonglong time)
{
    SeekPlaybackFrameByTime(time);
}

void GenericController::OnSeekPlaybackFrameByTimeAndOffset(qulonglong time, int offset)
{
    SeekPlaybackFrameByTimeAndOffset(time, offset);
}

void GenericController::OnStartStreaming()
{
    Guard("StartStreaming",
          [&]
          {
              if (_streamSection)
                  _streamSection->StartStreaming();
          });
}

void GenericController::OnStopStreaming()
{
    Guard("StopStreaming",
          [&]
          {
              if (_streamSection)
                  _streamSection->StopStreaming();
          });
}

void GenericController::OnStartStreamIntervalRecording()
{
    // Tested ahead of the guard because the section is used again after it, outside the lambda.
    if (!_recordingSection)
        return;
    GuardRecorder("StartStreamIntervalRecording",
                  [&]
                  {
                      // The recorder keeps the spacing before and after: a start and an immediate stop
                      // make one interval.
                      _recordingSection->StartRecording();
                      // Skipped if the start throws, so a recording that never began is not
                      // stopped.
                      _recordingSection->StopRecording();
                  });
    // Milliseconds to microseconds: 1700000000000 ms becomes 1700000000000000, far below the limit
    // of qint64. The next playback parameters offer this time to the window as the place to seek
    // to.
    _recordingSection->SetStartTimeRecordingByEvent(QDateTime::currentMSecsSinceEpoch() * 1000);
}

void GenericController::OnStartRecording()
{
    GuardRecorder("StartStreamRecording",
                  [&]
                  {
                      if (_recordingSection)
                          _recordingSection->StartRecording();
                  });
}

void GenericController::OnStopRecording()
{
    GuardRecorder("StopStreamRecording",
                  [&]
                  {
                      if (_recordingSection)
                          _recordingSection->StopRecording();
                  });
}

void GenericController::OnStartCommunication()
{
    // Read before the request is carried out; AnswerCommunicationRequest compares it with the
    // status afterwards to find out whether anything changed.
    const ModuleStatus before = GetCommunicationStatus();
    Guard("StartCommunication",
          [&]
          {
              if (_communicationSection)
                  _communicationSection->StartCommunication();
          });
    AnswerCommunicationRequest(before);
}

void GenericController::OnStopCommunication()
{
    // A stop is answered like a start: if the link stays as it was, the window still gets a status
    // and can correct its button.
    const ModuleStatus before = GetCommunicationStatus();
    Guard("StopCommunication",
          [&]
          {
              if (_communicationSection)
                  _communicationSection->StopCommunication();
          });
    AnswerCommunicationRequest(before);
}

void GenericController::AnswerCommunicationRequest(ModuleStatus before)
{
    // Every change of the link reaches the window as it happens. The window showed the
    // operator's request at once, so a request that changed nothing (a port that would
    // not open) is answered with the state as it stays.
    const ModuleStatus now = GetCommunicationStatus();
    // If the link was Offline and its port would not open, both values are Offline and the window
    // is told so. If it went from Offline to Ready, the communicator's own StatusChanged signal
    // has already gone out and a second one would be a repeat.
    if (now == before)
        emit CommunicationStatusChanged(now);
}

void GenericController::OnClearBoard()
{
    Guard("ClearBoard",
          [&]
          {
              if (_communicationSection)
                  _communicationSection->ClearBoard();
          });
}

void GenericController::OnActivateControlledRecording()
{
    Guard("ActivateControlledRecording",
          [&]
          {
              if (_controllingSection)
                  _controllingSection->ActivateControlledRecording();
          });
}

void GenericController::OnStopControlledRecording()
{
    // Stopping uses GuardRecorder although activating uses Guard: the controlling section works on
    // the recorder it was given in InitializeSections, and a recording that cannot be ended
    // properly concerns the operator.
    GuardRecorder("StopControlledRecording",
                  [&]
                  {
                      if (_controllingSection)
                          _controllingSection->StopControlledRecording();
                  });
}

void GenericController::OnActivateControlledPlayback()
{
    Guard("ActivateControlledPlayback",
          [&]
          {
              if (_controllingSection)
                  _controllingSection->ActivateControlledPlayback();
          });
}

void GenericController::OnStopControlledPlayback()
{
    Guard("StopControlledPlayback",
          [&]
          {
              if (_controllingSection)
                  _controllingSection->StopControlledPlayback();
          });
}

// If the section throws, the emit is never reached: the trace gets a line, and the window receives
// no VideoInfoReceived for this path.
void GenericController::OnVideoInfoRequested(QString path)
{
    Guard("VideoInfoRequested",
          [&]
          {
              if (_inspectionSection)
                  emit VideoInfoReceived(_inspectionSection->GetVideoFileInfo(path));
          });
}

void GenericController::OnCameraScanModeChanged(Hv::Setting::DeviceScanMode mode)
{
    Guard("SetCameraScanMode", [&] { SetCameraScanMode(mode); });
}

// Passes a single changed setting to the section that its Section number names. A number without a
// case here is ignored, and a playback setting is dropped while there is no playback section.
void GenericController::OnParameterChanged(Hv::Entity::Parameter parameter)
{
    Guard("ParameterChanged",
          [&]
          {
              if (!SectionsReady())
                  return;
              switch (static_cast<Hv::Entity::ParameterSection>(parameter.Section))
              {
              case Hv::Entity::ParameterSection::Camera:
                  _cameraSection->SetParameter(parameter);
                  break;
              case Hv::Entity::ParameterSection::Playback:
                  if (_playbackSection)
                      _playbackSection->SetParameter(parameter);
                  break;
              case Hv::Entity::ParameterSection::Recording:
                  _recordingSection->SetParameter(parameter);
                  break;
              case Hv::Entity::ParameterSection::Stream:
                  _streamSection->SetParameter(parameter);
                  break;
              default:
                  break;
              }
          });
}

// ---------------------------------------------------------------------------------------------
// The sections' news

void GenericController::CalculatorNewCalibrationSlot(ControlFrame slot)
{
    emit NewCalibrationSlot(slot);
}

// Shows the result first and only then decides about the scoreboard, so a failing link cannot keep
// a measurement from the window.
void GenericController::CalculatorNewCalculationResult(ControlFrame result)
{
    emit NewCalculationResult(result);
    // A measurement by mouse move is shown only; a click goes to the scoreboard too.
    if (result.Type != Hv::Entity::ControlFrameType::Click)
        return;
    // Where the calibration gives no distance there is nothing to show: the value
    // would reach the scoreboard as its clearing.
    if (result.Data.GetInt(QStringLiteral("Result"), 0) == Tool::Calculator::NoResult)
        return;
    Guard("SendData",
          [&]
          {
              if (_communicationSection)
                  _communicationSection->SendData(result);
          });
}

// Keeps three things in step with the calculator: the saved calibration, the copy the window reads
// through GetCalibrationPoints, and _calibrationStatus. Any status but Ready leaves the new line
// set empty, so the window's copy is cleared as soon as the calibration is no longer valid.
void GenericController::OnCalculatorStatusChanged(ModuleStatus status)
{
    Guard("CalculatorStatusChanged",
          [&]
          {
              DeviceMeta lines;
              lines.Source = QStringLiteral("Calculator");
              if (status == ModuleStatus::Ready && _calculationSection)
              {
                  lines = _calculationSection->GetCalibrationPoints();
                  // With fewer than two lines nothing is written, and the settings keep the
                  // calibration they had.
                  if (lines.Items.size() >= 2)
                  {
                      // What the application loads at its next start.
                      Bucket calibration = _parameters.GetCategory(QStringLiteral("Calibration"));
                      // The first line is stored under R and the second under S, which gives eight
                      // entries: RX0, RY0, RX1, RY1, SX0, SY0, SX1 and SY1.
                      const char* const prefixes[] = {"R", "S"};
                      for (int line = 0; line < 2; ++line)
                      {
                          const Bucket item = lines.Items.at(line);
                          for (const char* key : {"X0", "Y0", "X1", "Y1"})
                          {
                              const QString name = QLatin1String(key);
                              // The bucket is never handed back to _parameters. The entry reaches
                              // the settings only because copies of a Bucket share their contents,
                              // which this code relies on.
                              calibration.Add(QLatin1String(prefixes[line]) + name, item.GetString(name));
                          }
                      }
                  }
              }
              {
                  // Held for the assignment alone, so a getter on the GUI thread never waits for
                  // the calculation section or the settings.
                  QMutexLocker lock(&_calibrationLock);
                  _calibrationLines = lines;
              }
              _calibrationStatus = status;
          });
    // Sent after the new lines are in place, so a window that reacts by calling
    // GetCalibrationPoints gets the matching set. It stands outside the guard and goes out even if
    // storing the lines failed.
    emit CalculatorStatusChanged(status);
}

void GenericController::OnNewStreamingFrame(DeviceFrame frame)
{
    emit NewStreamingFrame(frame);
}

void GenericController::OnStreamingParametersChanged(Bucket parameters)
{
    // In offline mode the preview is not started, so its parameters are of no use to the window
    // and are held back.
    if (GetApplicationMode() != ApplicationMode::Offline)
        emit StreamingParametersChanged(VideoProcessorSettings(parameters));
}

void GenericController::OnStreamingStatusChanged(ModuleStatus status)
{
    emit StreamingStatusChanged(status);
}

void GenericController::OnNewCameraFrame(DeviceFrame frame)
{
    // Only a request to seek the playback is acted on here; it needs a time to seek to.
    if (frame.Kind != 4 || frame.Timestamps.isEmpty())
        return;
    SeekPlaybackFrameByTime(frame.Timestamps.first());
}

void GenericController::OnCameraParametersChanged(Bucket parameters)
{
    emit CameraParametersChanged(VideoSettings(parameters));
}

void GenericController::OnCameraStatusChanged(ModuleStatus status)
{
    emit CameraStatusChanged(status);
}

void GenericController::CameraSectionMessageOccurred(MessageHandler message)
{
    emit ModuleMessageOccurred(message);
}

// Motion resumes the recording, and OnCameraEndMotion stops it. The time of the motion is then
// kept so that the next playback parameters can lead the window to it.
void GenericController::OnCameraStartMotion(ControlFrame command)
{
    if (!_recordingSection)
        return;
    GuardRecorder("StartMotion", [&] { _recordingSection->ResumeRecording(command); });
    _recordingSection->SetStartTimeRecordingByEvent(command.Time);
}

void GenericController::OnCameraEndMotion(ControlFrame command)
{
    GuardRecorder("EndMotion",
                  [&]
                  {
                      if (_recordingSection)
                          _recordingSection->StopRecording(command);
                  });
}

void GenericController::OnCameraNewMotionStatus(Hv::Entity::MotionStatusFrame motion)
{
    emit NewMotionStatus(motion);
}

void GenericController::OnRecordingParametersChanged(Bucket parameters)
{
    // Held back in offline mode like the streaming parameters, since nothing is recorded from the
    // camera there.
    if (GetApplicationMode() != ApplicationMode::Offline)
        emit RecordingParametersChanged(VideoProcessorSettings(parameters));
}

void GenericController::OnRecorderStatusChanged(ModuleStatus status)
{
    // The recorder goes on in a new file: the index looks at the recordings again.
    if (status == ModuleStatus::NewFile)
        Guard("StartInspection",
              [&]
              {
                  if (_inspectionSection)
                      _inspectionSection->StartInspection();
              });
    // Reached even if the inspection could not be started, because Guard keeps that failure to
    // itself; the window always learns of the new file.
    emit RecorderStatusChanged(status);
}

void GenericController::OnControlMasterStatusChanged(ControlStatus status)
{
    emit ControlMasterStatusChanged(status);
}

void GenericController::OnControlMasterTimeUpdate(qulonglong time)
{
    emit ControlMasterTimeUpdate(time);
}

// Takes the same way to the window as the camera section's messages, so both appear there through
// ModuleMessageOccurred.
void GenericController::OnControlMessageOccurred(MessageHandler message)
{
    CameraSectionMessageOccurred(message);
}

void GenericController::OnControlStatusChanged(ModuleStatus status)
{
    // Keeps the latest state beside the signal; the starting value was read in InitializeSections.
    _recordingControlStatus = status;
    emit ControlRecordingStatusChanged(status);
}

void GenericController::OnControlPlaybackStatusChanged(ModuleStatus status)
{
    _playbackControlStatus = status;
    emit ControlPlaybackStatusChanged(status);
}

void GenericController::OnCommunicatorParametersChanged(Bucket) {}

void GenericController::OnNewPlaybackFrame(DeviceFrame frame)
{
    emit NewPlaybackFrame(frame);
}

void GenericController::OnPlaybackParametersChanged(Bucket parameters)
{
    // The time of the last triggered recording is offered to the window once, with the
    // next playback parameters; the window seeks there.
    const qint64 time = _recordingSection ? _recordingSection->TakeStartTimeRecordingByEvent() : 0;
    // A time of 0 means that no recording was triggered since the last offer. The entry is then
    // left out altogether, so the window has nothing to seek to.
    if (time != 0)
        parameters.Add(QStringLiteral("SeekFrameByTimeOnOpen"), time);
    emit PlaybackParametersChanged(VideoProcessorSettings(parameters));
}

void GenericController::OnPlaybackStatusChanged(ModuleStatus status)
{
    emit PlaybackStatusChanged(status);
}

// Receives what the recorder and the communicator report on their own, outside any command. There
// is no operation name in that case, so the trace line begins with the sender.
void GenericController::OnModuleErrorOccurred(ErrorHandler error)
{
    TraceFailure(error.Sender, error);
    emit ModuleMessageOccurred(CriticalMessage(error));
}

// ---------------------------------------------------------------------------------------------
// Start-up

void GenericController::OnStart()
{
    Initialize();
}

// _initializing is held for the whole of RunStartup. A camera lost inside one of its waits is only
// noted by ReconnectCamera, and RunDeferredReconnection queues the reconnection once start-up has
// ended.
ApplicationMode GenericController::Initialize()
{
    _initializing = true;
    const ApplicationMode mode = RunStartup();
    _initializing = false;
    RunDeferredReconnection();
    return mode;
}

// The order of the steps matters: the settings supply the parameters, the modules must exist
// before they are linked, and the sections take the module pointers as they are when built. The
// result is Online or Offline for a running application and Shutdown for one that has ended or is
// about to. After each step that may serve the event queue, _closed is tested before anything else
// is started.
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
        // From here the GUI thread's getters read the sections.
        _sectionsReady.store(true, std::memory_order_release);
        LoadViewDefaults();

        // A Close served inside one of the start-up's waits has ended the application:
        // nothing more is initialised, started or asked.
        const ApplicationMode environment = InitializeEnvironment();
        if (_closed)
            return ApplicationMode::Shutdown;
        // One of the modules came back as Failed. The steps of Close() follow in the same order:
        // stop the modules, announce Closing, set _closed, emit Closed and leave the event loop.
        if (environment == ApplicationMode::Shutdown)
        {
            StopApplication();
            SetApplicationStatus(ApplicationStatus::Closing);
            _closed = true;
            emit Closed();
            QuitControllerThread();
            return ApplicationMode::Shutdown;
        }

        // CheckRunMode does more than check: with a file from the command line it has already
        // started the offline application and the playback, so the camera is left out entirely.
        if (CheckRunMode() != ApplicationMode::Offline)
        {
            const ApplicationMode camera = InitializeApplication();
            if (_closed)
                return ApplicationMode::Shutdown;
            switch (camera)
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

        // Delivers what start-up has queued for this thread before Ready is announced. A close
        // request may be among it, hence the test that follows; without it a closed application
        // would report Ready.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (_closed)
            return ApplicationMode::Shutdown;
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

// Needs _playbackSection to be set. It should run once for each section object: Qt does not merge
// repeated connections, so a second call would deliver every playback frame twice.
void GenericController::ConnectPlaybackSection()
{
    using Hv::Interface::PlaybackSectionInterface;
    connect(_playbackSection, &PlaybackSectionInterface::NewFrame, this, &GenericController::OnNewPlaybackFrame);
    connect(_playbackSection, &PlaybackSectionInterface::ParametersChanged, this,
            &GenericController::OnPlaybackParametersChanged);
    connect(_playbackSection, &PlaybackSectionInterface::StatusChanged, this,
            &GenericController::OnPlaybackStatusChanged);
    connect(_playbackSection, &PlaybackSectionInterface::ErrorOccurred, this,
            &GenericController::OnPlaybackErrorOccurred);
}

// Builds the sections on the modules and wires their signals to the slots here. The module
// pointers must be final by now, because each section keeps working with the one it is handed; the
// controlling section also gets the recorder, player and inspector that other code here uses.
// RunStartup opens the getters only after this method has returned.
void GenericController::InitializeSections()
{
    using namespace Section;
    _initializer = new Hv::Tool::Initializer();
    _initializer->SetController(this);

    _inspectionSection = new InspectionSection(this, _inspector);
    _calculationSection = new CalculationSection(this);
    _streamSection = new StreamSection(this, _preview);
    _cameraSection = new CameraSection(this, _camera);
    _recordingSection = new RecordingSection(this, _recorder);
    _controllingSection =
        new ControllingSection(this, _broadcastControl, _multicastControl, _recorder, _player, _inspector);
    _communicationSection = new CommunicationSection(this, _communicator);

    connect(_calculationSection, &CalculationSection::NewCalibrationSlot, this,
            &GenericController::CalculatorNewCalibrationSlot);
    connect(_calculationSection, &CalculationSection::NewCalibrationResult, this,
            &GenericController::CalculatorNewCalculationResult);
    connect(_calculationSection, &CalculationSection::StatusChanged, this,
            &GenericController::OnCalculatorStatusChanged);
    connect(_streamSection, &StreamSection::NewFrame, this, &GenericController::OnNewStreamingFrame);
    connect(_streamSection, &StreamSection::ParametersChanged, this,
            &GenericController::OnStreamingParametersChanged);
    connect(_streamSection, &StreamSection::StreamingStatusChanged, this,
            &GenericController::OnStreamingStatusChanged);
    connect(_cameraSection, &CameraSection::NewFrame, this, &GenericController::OnNewCameraFrame);
    connect(_cameraSection, &CameraSection::ParametersChanged, this,
            &GenericController::OnCameraParametersChanged);
    connect(_cameraSection, &CameraSection::StatusChanged, this, &GenericController::OnCameraStatusChanged);
    connect(_cameraSection, &CameraSection::ErrorOccurred, this, &GenericController::OnCameraErrorOccurred);
    connect(_cameraSection, &CameraSection::MessageOccurred, this,
            &GenericController::CameraSectionMessageOccurred);
    connect(_cameraSection, &CameraSection::StartMotion, this, &GenericController::OnCameraStartMotion);
    connect(_cameraSection, &CameraSection::EndMotion, this, &GenericController::OnCameraEndMotion);
    connect(_cameraSection, &CameraSection::NewMotionStatus, this,
            &GenericController::OnCameraNewMotionStatus);
    // Goes straight from one section to the other, so the camera section follows the calibration
    // step without passing through the controller.
    connect(_calculationSection, &CalculationSection::CurrentCalibrationSlot, _cameraSection,
            &CameraSection::OnCalculatorCurrentCalibrationSlot);
    connect(_recordingSection, &RecordingSection::ParametersChanged, this,
            &GenericController::OnRecordingParametersChanged);
    connect(_recordingSection, &RecordingSection::StatusChanged, this,
            &GenericController::OnRecorderStatusChanged);
    // The second receiver of the recorder's status. Qt calls directly connected slots in the order
    // of connection, so OnRecorderStatusChanged above has run before this one.
    connect(_recordingSection, &RecordingSection::StatusChanged, _inspectionSection,
            &InspectionSection::OnRecorderStatusChanged);
    connect(_controllingSection, &ControllingSection::MasterStatusChanged, this,
            &GenericController::OnControlMasterStatusChanged);
    connect(_controllingSection, &ControllingSection::MasterTimeChanged, this,
            &GenericController::OnControlMasterTimeUpdate);
    connect(_controllingSection, &ControllingSection::MessageOccurred, this,
            &GenericController::OnControlMessageOccurred);
    connect(_controllingSection, &ControllingSection::StatusChanged, this,
            &GenericController::OnControlStatusChanged);
    connect(_controllingSection, &ControllingSection::PlaybackStatusChanged, this,
            &GenericController::OnControlPlaybackStatusChanged);
    connect(_controllingSection, &ControllingSection::ErrorOccurred, this,
            &GenericController::ControlErrorOccurred);
    connect(_communicationSection, &CommunicationSection::ParametersChanged, this,
            &GenericController::OnCommunicatorParametersChanged);

    // Failures the recorder and the scoreboard link meet on their own (a write error, a
    // full disk, a port lost mid-run) have no section to report them: the operator sees them.
    connect(_recorder, &HvModule::ErrorOccurred, this, &GenericController::OnModuleErrorOccurred);
    connect(_communicator, &HvModule::ErrorOccurred, this, &GenericController::OnModuleErrorOccurred);
    // The scoreboard buttons follow the link as it goes, a port that fails mid-run included.
    connect(_communicator, &HvModule::StatusChanged, this, &GenericController::CommunicationStatusChanged);

    // The signals report changes only, so the three starting states are read once here.
    _calibrationStatus = _calculationSection->GetStatus();
    _recordingControlStatus = _controllingSection->GetRecordingStatus();
    _playbackControlStatus = _controllingSection->GetPlaybackStatus();
}

// Brings up everything but the camera, in the order of the table, each module with its own
// settings category. The first one that ends as Failed stops the loop and leads to shutdown. A
// wait for the operator may serve a close in between, which is why the caller tests _closed before
// it looks at the result.
ApplicationMode GenericController::InitializeEnvironment()
{
    SetApplicationStatus(ApplicationStatus::InitializingEnvironment);

    // One row of the start-up table: the module, the name of its settings category, and whether it
    // is initialised asynchronously, as the two network controls are.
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
        // Only Failed ends the start-up; a module that comes back as Offline, for instance, lets
        // it go on.
        if (result == ModuleStatus::Failed)
            return ApplicationMode::Shutdown;
    }
    return ApplicationMode::Online;
}

// Returns Online when there is no file to play, which only means that the camera may now be tried;
// the mode itself is not changed in that case. With a file, the offline application is started
// here, before the playback, because the player has to run first.
ApplicationMode GenericController::CheckRunMode()
{
    if (_commandLineFile.isEmpty())
        return ApplicationMode::Online;
    StartApplicationOffline();
    if (_playbackSection)
        _playbackSection->StartPlayback(_commandLineFile);
    return ApplicationMode::Offline;
}

// Translates the camera's result: Ready leads to Online, Offline to Offline, and any other status
// to Shutdown, which RunStartup answers with Close().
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

// Starts the receivers before the source: the buffer and the preview are running when the camera
// delivers its first frame. The mode becomes Online only after every start has gone through, so an
// exception on the way leaves it at Initialization. A reconnection uses the same method.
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

// Runs without a live picture: the player is started in place of the camera, buffer and preview,
// and the scoreboard link is stopped. The inspection and both network controls run as they do
// online.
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
    // Operator answers like this one arrive while the initializer is waiting inside
    // InitializeModule, which serves the queue for that purpose. The answer to an offline module
    // takes the same way as the answer to an error.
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
    // Sorts camera errors into three kinds: 5212 starts a reconnection, the three frame losses are
    // counted and passed to the window one by one, and everything else is only traced.
    switch (error.Code)
    {
    case 5212:
        TraceFailure(error.Sender, error);
        ReconnectCamera();
        break;
    case 4007:
    case 4008:
    case 5213:
        // A poor link loses frames all day, one error each: a line apiece would grow
        // the trace without end, so they are counted as the window counts them.
        CountFrameLoss(error);
        InformCameraConnectionError(error);
        break;
    default:
        TraceFailure(error.Sender, error);
        break;
    }
}

// Counts one loss and, if no period is running, traces it at once and starts one. For losses at 0,
// 3 and 7 s, a line with a total of 1 appears at 0 s and a line with a total of 2 at 10 s; if
// nothing more is lost, the timer stops at 20 s. The last branch stands for 5213, because the
// caller lets no other code through.
void GenericController::CountFrameLoss(const ErrorHandler& error)
{
    if (error.Code == 4007)
        ++_frameLosses.corrupted;
    else if (error.Code == 4008)
        ++_frameLosses.empty;
    else
        ++_frameLosses.timedOut;
    // One line covers all the losses of a period, so it carries the sender of the latest one.
    _frameLossSender = error.Sender;
    if (!_frameLossTimer.isActive())
    {
        TraceFrameLosses(true);
        _frameLossTimer.start();
    }
}

void GenericController::OnFrameLossTimeout()
{
    // A period without losses ends the counting: the next loss is traced at once again.
    if (_frameLosses.corrupted + _frameLosses.empty + _frameLosses.timedOut == 0)
        _frameLossTimer.stop();
    else
        TraceFrameLosses(false);
}

void GenericController::TraceFrameLosses(bool first)
{
    // Copied because the counters are reset at the end for the next period.
    const FrameLosses lost = _frameLosses;
    const int total = lost.corrupted + lost.empty + lost.timedOut;
    // StopApplication calls this without knowing whether anything was lost; a total of 0 writes no
    // line and leaves the clock alone.
    if (total == 0)
        return;
    // The first line has no span, as no period lies behind it. Later ones give the time since the
    // previous line: 10004 ms reads as "in 10.0 s".
    const QString span =
        first ? QString() : QStringLiteral(" in %1 s").arg(_frameLossClock.elapsed() / 1000.0, 0, 'f', 1);
    Tool::Logger::Trace(ThrowChannel,
                        QStringLiteral("%1: lost frames%2: %3 (corrupted 4007: %4, empty 4008: %5, "
                                       "timed out 5213: %6)")
                            .arg(_frameLossSender, span)
                            .arg(total)
                            .arg(lost.corrupted)
                            .arg(lost.empty)
                            .arg(lost.timedOut));
    _frameLosses = FrameLosses();
    // Restarted with every line, so the next span is measured from this one, also for the
    // unfinished period that StopApplication writes out.
    _frameLossClock.start();
}

void GenericController::OnReconnectCamera()
{
    ReconnectCamera();
}

// Initialises the camera again and restarts the application online or offline, depending on the
// result. Only one such run may be active at a time, and start-up counts as one. Afterwards the
// application's earlier status is restored; a camera that ends neither Ready nor Offline shuts the
// application down.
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
    // Restarting the camera passes through "Start application"; what the application was
    // doing before (ready, playing back, recording) is what it does again afterwards, unless
    // that changed while the reconnection waited for the operator.
    const ApplicationStatus before = GetApplicationStatus();
    // Fault serves as "nothing seen yet", because IsWorkingStatus rejects it.
    _statusMeanwhile = ApplicationStatus::Fault;
    _reconnecting = true;
    try
    {
        SetApplicationMode(ApplicationMode::Initialization);
        QThread::msleep(ReconnectDelayMilliseconds);
        const ModuleStatus result = _initializer->InitializeModule(
            _camera, _parameters.GetCategory(QStringLiteral("Camera")), CameraReconnectRetries, true);
        if (_closed)
        {
            // Closed while the reconnection waited: the camera stays as the shutdown left it.
            _reconnecting = false;
            // The flags are cleared by hand on this early return. No deferred reconnection is run,
            // since a closed application has no use for one.
            _initializing = false;
            return;
        }
        if (result == ModuleStatus::Ready || result == ModuleStatus::Offline)
        {
            if (result == ModuleStatus::Ready)
                StartApplicationOnline();
            else
                StartApplicationOffline();
            // Cleared before the status is set below; otherwise SetApplicationStatus would note
            // the restored status as a change made in the meantime.
            _reconnecting = false;
            const ApplicationStatus meanwhile = _statusMeanwhile;
            // The newer status wins. With Recording before and Playback begun during the wait, the
            // result is Playback; without such a change it is Recording again. If the earlier
            // status was not a working one, such as StartApplication, the result is Ready.
            if (IsWorkingStatus(meanwhile))
                SetApplicationStatus(meanwhile);
            else
                SetApplicationStatus(IsWorkingStatus(before) ? before : ApplicationStatus::Ready);
        }
        else
        {
            // The camera could not be recovered, so the application ends here with the same steps
            // as in Close().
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
    _reconnecting = false;
    _initializing = false;
    RunDeferredReconnection();
}

// Several losses during one run leave a single flag and so lead to a single reconnection.
void GenericController::RunDeferredReconnection()
{
    if (!_reconnectionPending)
        return;
    _reconnectionPending = false;
    if (_closed || GetApplicationMode() == ApplicationMode::Shutdown)
        return;
    // Queued and not called directly, so the start-up or reconnection that is ending returns
    // first. ReconnectCamera tests _closed again when the call arrives, since a close may have
    // been served before it.
    QMetaObject::invokeMethod(
        this, [this] { ReconnectCamera(); }, Qt::QueuedConnection);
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
    // The losses of the last, unfinished period are not left out of the trace.
    if (QThread::currentThread() == thread())
    {
        // Has to come before the timer is stopped and only on the controller's own thread: the
        // loss counters are used there without a lock.
        TraceFrameLosses(false);
        _frameLossTimer.stop();
    }
    else
        QMetaObject::invokeMethod(&_frameLossTimer, &QTimer::stop, Qt::QueuedConnection);
    // The camera is closed first, so no new frames arrive while the buffer and the modules that
    // read from it are closed.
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
    // The network controls are closed asynchronously, as they were initialised and started, and
    // after the modules above.
    _broadcastControl->CloseAsync(ControlFrame());
    _multicastControl->CloseAsync(ControlFrame());
}

void GenericController::OnClose()
{
    Close();
}

// Closes the application for good: ends a pending wait, closes the modules, announces it and
// leaves the thread's event loop. The overload that takes an error does none of this and only
// informs the window.
void GenericController::Close()
{
    // A queued close served inside one of the waits below must not close the modules again.
    if (_closing)
        return;
    // Set before anything that may serve the queue, so a second close request returns at once.
    _closing = true;
    // A start-up or reconnection waiting for the operator ends with this close.
    if (_initializer)
        _initializer->Abandon();
    StopApplication();
    SetApplicationStatus(ApplicationStatus::Closing);
    // Set before Closed is emitted, so a directly connected slot already finds the application
    // closed. RunStartup and ReconnectCamera test this flag after their waits and stop there.
    _closed = true;
    emit Closed();
    QuitControllerThread();
}

// Closes nothing by itself. The window receives the error through Closing, and the shutdown takes
// place when it comes back with OnClose.
void GenericController::Close(ErrorHandler error)
{
    emit Closing(error);
}

void GenericController::QuitControllerThread()
{
    // Ends the event loop of the thread the controller lives on, once control has returned to it.
    // It is the last step, because slots queued to this thread are no longer served after that.
    thread()->quit();
}

} // namespace Hv::Controller
