/*
 * Plays recorded clips: turns open, time and index requests into seek commands, finds the file
 * that answers each one, and relays the player's frames, parameters, status and errors. A command
 * goes from the public methods through SeekPlaybackFrame to TrySeek, which asks the index and then
 * the recorder for a file, and on to the player through Queue. When neither has a healthy file,
 * Retry keeps the command and the retry timer sends it through the same path again. The player's
 * parameter reports close the loop: OnParametersChanged uses flags left by TrySeek to decide
 * whether an opened file still needs a follow-up seek.
 */
#include "controller/section/ClipViewerSection.h"

#include "controller/GenericController.h"
#include "enum/ApplicationStatus.h"
#include "enum/ControlFrameType.h"
#include "enum/ParameterName.h"
#include "interface/ProcessorInterface.h"
#include "setting/VideoFileParameters.h"
#include "tool/Logger.h"

#include <exception>

namespace Hv::Controller::Section
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::DeviceFrame;
using Hv::Entity::ParameterName;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Setting::VideoFileParameters;
using Hv::Tool::Logger;

namespace
{
void Trace(const QString& message)
{
    Logger::Trace(QStringLiteral("ClipViewerSection"), message);
}

void TraceThrow(const QString& message)
{
    Logger::Trace(QStringLiteral("throw"), message);
}

// A flag as the player's parameters carry it; text that is no flag reads false.
bool IsSet(const Bucket& bucket, const QString& key)
{
    try
    {
        return bucket.GetBool(key, false);
    }
    catch (...)
    {
        return false;
    }
}

// What a module answered, or an empty record when asking it failed.
VideoFileParameters Ask(Hv::Interface::ProcessorInterface* module, const ControlFrame& command, bool trace)
{
    // A missing index or recorder counts as one that found nothing. The player gets no such check:
    // the methods below use it directly.
    if (module == nullptr)
        return VideoFileParameters();
    try
    {
        return VideoFileParameters(module->SeakFrame(command));
    }
    catch (const ErrorHandler& error)
    {
        // The caller sees the same empty record whether the module threw or was absent, so this
        // trace is the one sign of a failure. It is switched off where a throw is an expected
        // answer.
        if (trace)
            TraceThrow(error.GetMessage());
    }
    catch (const std::exception& error)
    {
        if (trace)
            TraceThrow(QString::fromLocal8Bit(error.what()));
    }
    catch (...)
    {
        if (trace)
            TraceThrow(QStringLiteral("SeakFrame of ") + module->GetName());
    }
    return VideoFileParameters();
}

// Tells which requested types may be sent a second time after the player has merely opened the
// file. Opening a file and seeking by index are left out.
bool IsTimeSeek(ControlFrameType type)
{
    return type == ControlFrameType::SeekByTime || type == ControlFrameType::SeekByTimeAndOffset ||
           type == ControlFrameType::SeekInFile;
}
} // namespace

ClipViewerSection::ClipViewerSection(GenericController* controller, Hv::Interface::ProcessorInterface* player,
                                     Hv::Interface::ProcessorInterface* index,
                                     Hv::Interface::ProcessorInterface* recorder)
    : _controller(controller), _player(player), _index(index), _recorder(recorder)
{
    connect(player, &Hv::Interface::ProcessorInterface::NewFrame, this, &ClipViewerSection::OnNewFrame);
    connect(player, &Hv::Interface::ProcessorInterface::ParametersChanged, this,
            &ClipViewerSection::OnParametersChanged);
    connect(player, &Hv::Interface::ProcessorInterface::StatusChanged, this,
            &ClipViewerSection::OnStatusChanged);
    connect(player, &Hv::Interface::ProcessorInterface::ErrorOccurred, this,
            &ClipViewerSection::OnErrorOccurred);
    // The timer repeats by itself, so OnTimerTimeout stops it first and Retry starts it again for
    // each further try.
    _retryTimer.setSingleShot(false);
    connect(&_retryTimer, &QTimer::timeout, this, &ClipViewerSection::OnTimerTimeout);
}

ClipViewerSection::~ClipViewerSection() = default;

Hv::Setting::VideoProcessorSettings ClipViewerSection::GetParameters()
{
    return Hv::Setting::VideoProcessorSettings(_player->GetParameters());
}

ModuleStatus ClipViewerSection::GetStatus()
{
    return _player->GetStatus();
}

bool ClipViewerSection::PlayerAtLeast(ModuleStatus status) const
{
    // Compares the numeric values, so it relies on the order in which ModuleStatus declares its
    // states.
    return int(_player->GetStatus()) >= int(status);
}

// ---- operations ----------------------------------------------------------

void ClipViewerSection::StartPlayback(QString path)
{
    if (_player->GetStatus() == ModuleStatus::Running)
        StopPlayback();
    // Holds the requested path until a file is found; TrySeek then replaces it with the path from
    // the answer.
    _currentPath = path;
    ControlFrame command;
    command.Type = ControlFrameType::OpenFile;
    command.Name = path;
    SeekPlaybackFrame(command);
}

void ClipViewerSection::PausePlayback(ControlFrame command)
{
    _player->Pause(command);
}

void ClipViewerSection::ResumePlayback(ControlFrame command)
{
    _player->Resume(command);
}

void ClipViewerSection::SeekPlaybackFrameByTime(qulonglong time)
{
    if (!PlayerAtLeast(ModuleStatus::Idle))
        return;
    ControlFrame command;
    command.Type = ControlFrameType::SeekByTime;
    // Callers give times without the playback offset. It is added here and taken off again in
    // OnNewFrame, so both directions must use the same sign.
    command.Time = qint64(time) + _playbackOffset;
    SeekPlaybackFrame(command);
}

void ClipViewerSection::SeekPlaybackFrameByIndex(qulonglong index)
{
    if (!PlayerAtLeast(ModuleStatus::Ready))
        return;
    ControlFrame command;
    command.Type = ControlFrameType::SeekByIndex;
    command.Index = int(index);
    // An index has meaning only within one file, so the command names the current one. The time
    // seeks leave the name empty.
    command.Name = _currentPath;
    SeekPlaybackFrame(command);
}

void ClipViewerSection::SeekPlaybackFrameByTimeAndOffset(qulonglong time, int offset)
{
    if (!PlayerAtLeast(ModuleStatus::Idle))
        return;
    ControlFrame command;
    command.Type = ControlFrameType::SeekByTimeAndOffset;
    command.Time = qint64(time) + _playbackOffset;
    // The offset travels in Data for the index and the recorder to read. TrySeek later replaces
    // Data with the file record, so the player does not get this entry from here.
    command.Data.Add(QStringLiteral("RemoteFrameOffset"), offset);
    SeekPlaybackFrame(command);
}

void ClipViewerSection::StopPlayback()
{
    if (_player->GetStatus() == ModuleStatus::Idle)
        return;
    try
    {
        _player->Stop(ControlFrame());
    }
    catch (const ErrorHandler& error)
    {
        TraceThrow(error.GetMessage());
        emit ErrorOccurred(error);
    }
    catch (...)
    {
        emit ErrorOccurred(Hv::Interface::HvModule::ToError(_player, std::current_exception()));
    }
    // Reached after a failed stop too: the error is reported and the application still leaves
    // playback. A player that was already idle returns above and leaves the application status
    // alone.
    _controller->SetApplicationStatus(ApplicationStatus::Ready);
}

void ClipViewerSection::SetParameter(Hv::Entity::Parameter parameter)
{
    int value = 0;
    switch (ParameterName(parameter.Name))
    {
    case ParameterName::Brightness:
        if (parameter.GetIntegerValue(value))
            SetPlaybackBrightness(value);
        break;
    case ParameterName::Contrast:
        if (parameter.GetIntegerValue(value))
            SetPlaybackContrast(value);
        break;
    case ParameterName::RecordingOffset:
        // The value lands in the argument that is not read: the offset goes back to 0.
        if (parameter.GetIntegerValue(value))
            SetPlaybackOffset(value, 0);
        break;
    default:
        break;
    }
}

void ClipViewerSection::SetPlaybackBrightness(int brightness)
{
    Bucket parameters = GetParameters();
    parameters.Add(QStringLiteral("Brightness"), brightness);
    // Marks the report that follows as a brightness change. OnParametersChanged removes the mark
    // and does not take that report for an opened file.
    parameters.Add(QStringLiteral("BrightnessChanged"), 1);
    _player->SetParameters(parameters);
}

void ClipViewerSection::SetPlaybackContrast(int contrast)
{
    Bucket parameters = GetParameters();
    parameters.Add(QStringLiteral("Contrast"), contrast);
    parameters.Add(QStringLiteral("ContrastChanged"), 1);
    _player->SetParameters(parameters);
}

void ClipViewerSection::SetPlaybackOffset(int, int offset)
{
    // Must be stored before the seek, which adds it to the time. With an old offset of 500 and a
    // frame stamped 10500, the current time is 10000; a new offset of 0 then seeks to 10000.
    _playbackOffset = offset;
    SeekPlaybackFrameByTime(_currentTime);
}

// ---- slots ---------------------------------------------------------------

void ClipViewerSection::OnNewFrame(DeviceFrame frame)
{
    const quint64 firstLine = frame.Timestamps.isEmpty() ? 0 : frame.Timestamps.first();
    // Signed arithmetic lets the offset be negative or larger than the timestamp. A frame without
    // timestamps counts as 0; the wrapped result turns back into the right value when a seek casts
    // it to signed and adds the offset.
    _currentTime = quint64(qint64(firstLine) - _playbackOffset);
    emit NewFrame(frame);
}

void ClipViewerSection::OnParametersChanged(Bucket parameters)
{
    // Emitted before the marks are removed, so a directly connected receiver still sees which
    // value changed.
    emit ParametersChanged(parameters);
    try
    {
        // The bucket is the player's own: a flag removed here is gone there too.
        if (IsSet(parameters, QStringLiteral("ContrastChanged")))
        {
            parameters.Remove(QStringLiteral("ContrastChanged"));
            return;
        }
        if (IsSet(parameters, QStringLiteral("BrightnessChanged")))
        {
            parameters.Remove(QStringLiteral("BrightnessChanged"));
            return;
        }
        // A file was opened. After StartPlayback it shows its first frame; a time seek
        // that opened it has its own frame coming, except a seek into the file being
        // recorded, which the player only opens: that seek goes again now.
        if (_showFirstFrame)
        {
            _showFirstFrame = false;
            SeekPlaybackFrameByIndex(0);
            return;
        }
        if (_resendArmed && parameters.GetString(QStringLiteral("Path")) == _resend.Name)
        {
            // Disarmed before queueing, so the next report for the same path does not send the
            // seek once more. Queue is called directly because the stored command already carries
            // its file; the index and recorder are not asked again.
            _resendArmed = false;
            Queue(_resend);
        }
    }
    catch (...)
    {
        // Runs from the event loop: nothing may escape.
        Hv::Interface::HvModule::ToError(this, std::current_exception());
    }
}

void ClipViewerSection::OnStatusChanged(ModuleStatus status)
{
    emit StatusChanged(status);
}

void ClipViewerSection::OnErrorOccurred(ErrorHandler error)
{
    emit ErrorOccurred(ErrorHandler(error));
}

void ClipViewerSection::OnTimerTimeout()
{
    _retryTimer.stop();
    if (_retriesLeft > 0)
        SeekPlaybackFrame(_pendingSeek);
}

// ---- seeking -------------------------------------------------------------

void ClipViewerSection::SeekPlaybackFrame(ControlFrame command)
{
    try
    {
        TrySeek(command);
    }
    catch (...)
    {
        // Called from the controller's slots and the retry timer: nothing may escape.
        Hv::Interface::HvModule::ToError(this, std::current_exception());
    }
}

void ClipViewerSection::TrySeek(ControlFrame command)
{
    // Kept because the type may become SeekInFile below, while the follow-up depends on what was
    // first asked for.
    const ControlFrameType requested = command.Type;
    VideoFileParameters file = Ask(_index, command, true);
    if (!bool(file.Healty))
    {
        // A file the index found damaged: its error is what the operator hears if this
        // seek is given up.
        const bool damaged = bool(file.Inspected) && int(file.Error) > 0;
        const ErrorHandler found =
            damaged ? ErrorHandler(_index, int(file.Error), QString(file.Path), true) : ErrorHandler();
        // The recorder throws for what it does not write; its answer then does not count.
        const VideoFileParameters recording = Ask(_recorder, command, false);
        if (!bool(recording.Healty))
        {
            // A damage error found on an earlier try of the same seek survives later tries that
            // find nothing; a seek to another time drops it. This must run before Retry, which
            // overwrites the pending seek and may report the error.
            if (damaged)
                _pendingError = found;
            else if (_pendingSeek.Time != command.Time)
                _pendingError = ErrorHandler();
            Retry(command);
            return;
        }
        file = recording;
        // The recorder gives the frame offset as a time, so the target moves by it: 10000 with an
        // answer of 40 becomes 10040. Without that entry the time stays as it is.
        if (command.Type == ControlFrameType::SeekByTimeAndOffset)
            command.Time += file.GetLongLong(QStringLiteral("RemoteFrameOffsetTime"), 0);
        command.Type = ControlFrameType::SeekInFile;
    }

    // A found file ends any waiting retry, so an older seek cannot fire later and move the picture
    // away. The command is a copy, so clearing the pending seek does not touch it even when the
    // timer started this try.
    _pendingSeek = ControlFrame();
    _retriesLeft = 0;
    _pendingError = ErrorHandler();
    _retryTimer.stop();

    _currentPath = QString(file.Path);
    command.Name = _currentPath;
    command.Data = file;

    // What the player's next report of an opened file means for this seek.
    const bool opensOnly = command.Type == ControlFrameType::SeekInFile &&
                           _player->GetParameters().GetString(QStringLiteral("Path")) != command.Name;
    // Both flags are set before queueing, so they are in place whenever the player reports. At
    // most one is true, since opening a file is not a time seek.
    _showFirstFrame = requested == ControlFrameType::OpenFile;
    _resendArmed = opensOnly && IsTimeSeek(requested);
    if (_resendArmed)
        _resend = command;

    if (Queue(command))
        _controller->SetApplicationStatus(ApplicationStatus::Playback);
}

// Returns true when the player took the command or threw an ErrorHandler, which is passed on as
// the failure of an earlier seek. After any other exception it drops both follow-up flags, so a
// later report cannot trigger a seek that belonged to this one.
bool ClipViewerSection::Queue(const ControlFrame& command)
{
    try
    {
        _player->SeakFrameQueue(command);
        return true;
    }
    catch (const ErrorHandler& error)
    {
        // An earlier seek failed on the player's thread: the operator hears of it now.
        TraceThrow(QStringLiteral("SeakFrameQueue: ") + error.GetMessage());
        emit ErrorOccurred(error);
        return true;
    }
    catch (int)
    {
        // A placeholder player has no thread to seek on.
        TraceThrow(QStringLiteral("SeakFrameQueue: the player cannot seek (") + _player->GetName() +
                   QStringLiteral(")"));
    }
    catch (...)
    {
        Hv::Interface::HvModule::ToError(_player, std::current_exception());
    }
    _showFirstFrame = false;
    _resendArmed = false;
    return false;
}

// Seeks count as the same when their times are equal, whatever their type or name; another time
// replaces the pending seek and starts a new count. With a RetryCount of 3, the first failure sets
// 3 and the timer's tries bring it to 2, 1 and 0, so the seek is given up after the third repeat.
void ClipViewerSection::Retry(const ControlFrame& command)
{
    if (_pendingSeek.Time == command.Time)
    {
        --_retriesLeft;
        if (_retriesLeft > 0)
        {
            _retryTimer.start(RetryInterval);
            return;
        }
        _retriesLeft = 0;
        // Forgets the time, so that asking for the same nonzero time later starts a full new round
        // of tries.
        _pendingSeek.Time = 0;
        _retryTimer.stop();
        if (_pendingError.Code > 0)
        {
            // Copied and cleared before the signal, so a directly connected receiver that starts
            // another seek does not meet the old error.
            const ErrorHandler error = _pendingError;
            _pendingError = ErrorHandler();
            TraceThrow(QStringLiteral("seek given up: ") + error.GetMessage());
            emit ErrorOccurred(error);
        }
        else
            Trace(
                QStringLiteral("seek given up: no file covers %1 (%2)").arg(command.Time).arg(command.Name));
        return;
    }
    _pendingSeek = command;
    _retriesLeft = RetryCount;
    _retryTimer.start(RetryInterval);
}

} // namespace Hv::Controller::Section
