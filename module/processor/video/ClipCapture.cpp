#include "ClipCapture.h"

#include "GStreamerRecorder.h"
#include "RecordingFormat.h"
#include "enum/ControlFrameType.h"
#include "interface/BufferInterface.h"
#include "setting/BufferSettings.h"
#include "tool/Logger.h"

#include <QMutexLocker>
#include <QTimer>

#include <exception>

namespace Hv::Module::Processor::Video
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::DeviceFrame;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Module::Utility::Video::GStreamerRecorder;
using Hv::Module::Utility::Video::RecordingFormat;
using Hv::Setting::VideoFileParameters;
using Hv::Setting::VideoProcessorSettings;
using Hv::Tool::Logger;

namespace
{
// Camera geometry and rate as a camera can report them; anything else is not a report.
constexpr int MaxReported = 9999;
// Below this (ms) no silence of the camera is believed, whatever the window.
constexpr int MinimumSilence = 2000;

quint64 CaptureTime(const DeviceFrame& frame)
{
    return frame.Timestamps.isEmpty() ? 0 : frame.Timestamps.first();
}

void Trace(const QString& message)
{
    Logger::Trace(QStringLiteral("ClipCapture"), message);
}
} // namespace

ClipCapture::ClipCapture() : ClipCapture(std::make_unique<GStreamerRecorder>()) {}

ClipCapture::ClipCapture(std::unique_ptr<GStreamerRecorder> recorder) : _recorder(std::move(recorder))
{
    SetName(QString::fromLatin1(metaObject()->className()));
    SetStatus(ModuleStatus::Idle);
}

ClipCapture::~ClipCapture()
{
    QMutexLocker lock(&_lock);
    // The recorder finishes a file still open and keeps its own errors.
    _recorder.reset();
}

void ClipCapture::SetByteLimit(qint64 bytes)
{
    QMutexLocker lock(&_lock);
    _byteLimit = bytes;
}

// ---- parameters ----------------------------------------------------------

void ClipCapture::SetParameters(Bucket parameters)
{
    QMutexLocker lock(&_lock);
    // Shares the caller's data; the views' clamping is not written back.
    static_cast<Bucket&>(_settings) = parameters;
    const int spacing = _settings.GetInt(QStringLiteral("TimeSpacing"), 0);
    _timeSpacing = spacing > 0 ? spacing : DefaultTimeSpacing;
    emit ParametersChanged(_settings);
}

void ClipCapture::SetParameters(const VideoProcessorSettings& settings)
{
    SetParameters(static_cast<const Bucket&>(settings));
}

void ClipCapture::Initialize(Bucket parameters)
{
    SetParameters(parameters);
}

Bucket ClipCapture::GetParameters()
{
    QMutexLocker lock(&_lock);
    return _settings;
}

int ClipCapture::RawValue(const QString& key, int fallback) const
{
    const int value = _settings.GetInt(key, fallback);
    return value >= 1 && value <= MaxReported ? value : fallback;
}

int ClipCapture::SegmentGap() const
{
    const int rate = RawValue(QStringLiteral("Framerate"), 24);
    return int(double(1000 / rate) * 1.1 * 1000.0);
}

int ClipCapture::SilenceLimit() const
{
    // Frames of a streaming camera reach this module one frame period apart,
    // later only by a stall of the path before it (a busy machine holds it for
    // some hundred milliseconds). A whole window without a frame, and never less
    // than 2 s (50 frames at 25 a second), is no stall: the camera has stopped.
    // Waiting longer only finishes a stopped camera's file later.
    const int period = 1000 / RawValue(QStringLiteral("Framerate"), 24) + 1;
    return qMax(_timeSpacing / 1000, MinimumSilence) + period;
}

int ClipCapture::StopWindowLimit() const
{
    return _timeSpacing / 1000 + StopWindowMargin;
}

// ---- commands ------------------------------------------------------------

void ClipCapture::Start(ControlFrame command)
{
    QMutexLocker lock(&_lock);
    StartLocked(command);
    if (_autoStart)
        ResumeLocked(command);
}

void ClipCapture::StartLocked(const ControlFrame& command)
{
    // A file still open (a start within the window after a stop) is finished
    // whole before the next one is made.
    if (_fileOpen)
        FinishFile();

    _startCommand = command;
    Bucket data = command.Data;
    _metadata = data.IsCategoryExist(QStringLiteral("Metadata")) ? data.GetCategory(QStringLiteral("Metadata"))
                                                                  : Bucket();
    _extension = data.GetString(QStringLiteral("Extension"), QString());
    if (_extension.isEmpty())
        _extension = QStringLiteral("mkv");

    MakeRecordingFile(_settings.GetString(QStringLiteral("BaseDir"), QString(_settings.BaseDir)), _metadata,
                      _extension);

    // The offset comes from the network unauthenticated: more than a day either way is not applied.
    const qint64 offset = data.GetLongLong(QStringLiteral("TimeOffset"), 0);
    if (offset > MaxTimeOffset || offset < -MaxTimeOffset)
    {
        Logger::Trace(QStringLiteral("TimeOffset"), QStringLiteral("not applied: ") + QString::number(offset));
        _timeOffset = 0;
    }
    else
        _timeOffset = offset;
    try
    {
        _autoStart = data.GetBool(QStringLiteral("AutoStart"), false);
    }
    catch (...)
    {
        _autoStart = false;
    }
    _previousFrameTime = 0;
    _stopTime = 0;
    _segmentGap = SegmentGap();
    SetStatus(ModuleStatus::Ready);
}

void ClipCapture::Resume(ControlFrame command)
{
    QMutexLocker lock(&_lock);
    ResumeLocked(command);
}

void ClipCapture::ResumeLocked(const ControlFrame& command)
{
    // The window after a stop may have ended (and the file with it) since the
    // caller last looked: start again as the last start did.
    if (!_fileOpen)
        StartLocked(_startCommand);
    _stopTime = 0;
    if (_recording)
        return;
    _resumeTime = quint64(command.Time);
    ProcessBufferFrames();
    _recording = true;
    SetStatus(ModuleStatus::Running);
}

void ClipCapture::Pause(ControlFrame command)
{
    QMutexLocker lock(&_lock);
    _stopTime = StopTimeFor(command);
}

quint64 ClipCapture::StopTimeFor(const ControlFrame& command) const
{
    // The typed field only: a command's data may be a peer's message, whose
    // keys anyone on the timing network can set.
    return qMax(_latestFrameTime, command.CaptureTime) + quint64(_timeSpacing);
}

void ClipCapture::Stop(ControlFrame command)
{
    QMutexLocker lock(&_lock);
    if (int(GetStatus()) <= int(ModuleStatus::Idle))
        return;
    SetStatus(ModuleStatus::Stopping);
    if (!_recording)
    {
        FinishFile();
        return;
    }
    _stopTime = StopTimeFor(command);
    // The window ends with the first picture captured after it, however late the
    // frames come. The clock ends it for a camera fallen silent, and in any case
    // StopWindowLimit after the stop; the timer runs on the module's thread,
    // where the frames are served.
    const quint64 stop = ++_stops;
    _sinceFrame.start();
    _sinceStop.start();
    const int delay = qMin(SilenceLimit(), StopWindowLimit());
    QMetaObject::invokeMethod(
        this,
        [this, stop, delay] { QTimer::singleShot(delay, this, [this, stop] { OnStopWindowEnded(stop); }); },
        Qt::QueuedConnection);
}

void ClipCapture::OnStopWindowEnded(quint64 stop)
{
    Guarded(QStringLiteral("stop window"),
            [this, stop]
            {
                // A later stop, a resume or a finished file has made this one moot.
                if (stop != _stops || !_recording || GetStatus() != ModuleStatus::Stopping)
                    return;
                const qint64 left = qMin(qint64(SilenceLimit()) - _sinceFrame.elapsed(),
                                         qint64(StopWindowLimit()) - _sinceStop.elapsed());
                if (left > 0)
                {
                    QTimer::singleShot(int(left), this, [this, stop] { OnStopWindowEnded(stop); });
                    return;
                }
                // The camera has stopped, or its frames never get past the window.
                // What it captured within the window and the buffer still holds
                // (their signals may still be queued here) goes in first.
                Hv::Interface::BufferInterface* buffer = GetBuffer();
                const int held = buffer != nullptr ? buffer->GetFramesCount() : 0;
                for (int taken = 0; taken < held && _recording && buffer->GetFramesCount() != 0; ++taken)
                    ServeFrame(buffer->GetFirstFrame());
                if (_recording)
                    StopRecording();
            });
}

void ClipCapture::Close(ControlFrame command)
{
    Stop(command);
}

// ---- recording -----------------------------------------------------------

void ClipCapture::MakeRecordingFile(const QString& baseDirectory, const Bucket& metadata, const QString& extension)
{
    RecordingFormat::PathFailure failure;
    const QString path = RecordingFormat::MakeRecordingPath(baseDirectory, extension, &failure);
    // A folder that cannot be made or written to: said with the folder and the system's reason.
    if (path.isEmpty())
        throw GStreamerRecorder::WriteError(4106, failure.Path, failure.Reason);
    _settings.Add(QStringLiteral("Frames"), 0);
    _settings.Add(QStringLiteral("Path"), path);
    _bytes = 0;
    // The video queue may take a whole buffer's drain: its frames share their
    // pixels with the buffer, so waiting would only stall the caller.
    int queueFrames = GStreamerRecorder::VideoQueueFrames;
    if (GetBuffer() != nullptr)
        queueFrames = qMax(queueFrames, int(Hv::Setting::BufferSettings(GetBuffer()->GetParameters()).Lenght));
    _recorder->SetVideoQueueFrames(queueFrames);
    _recorder->AttachMetadata(metadata);
    const int width = RawValue(QStringLiteral("Width"), 800);
    const int height = RawValue(QStringLiteral("Height"), 400);
    const int rate = RawValue(QStringLiteral("Framerate"), 24);
    // A start that fails leaves no file behind: the recorder removes the reserved name.
    _recorder->StartVideoFile(path, width, height, rate);
    _frameBytes = qint64(width) * qint64(height) * 3;
    _fileOpen = true;
}

bool ClipCapture::IsRecordable(const DeviceFrame& frame) const
{
    if (frame.Kind != 1 || CaptureTime(frame) == 0 || frame.GetPixels() == nullptr || qint64(frame.Size) != _frameBytes)
    {
        Trace(QStringLiteral("frame skipped: kind %1, time %2, %3 bytes (the file takes %4)")
                  .arg(frame.Kind)
                  .arg(CaptureTime(frame))
                  .arg(frame.Size)
                  .arg(_frameBytes));
        return false;
    }
    return true;
}

void ClipCapture::ProcessBufferFrames()
{
    Hv::Interface::BufferInterface* buffer = GetBuffer();
    if (buffer == nullptr)
        return;
    // Only what is held now: frames arriving meanwhile are taken one per frame
    // signal, so a writer slower than the camera cannot keep the caller here.
    const int held = buffer->GetFramesCount();
    for (int taken = 0; taken < held && buffer->GetFramesCount() != 0; ++taken)
    {
        const DeviceFrame frame = buffer->GetFirstFrame();
        if (!IsRecordable(frame))
            continue;
        // Signed: frames captured after the resume time always qualify.
        if (qint64(_resumeTime) - qint64(CaptureTime(frame)) < qint64(_timeSpacing))
            RecordFrame(frame);
    }
}

void ClipCapture::RecordFrame(const DeviceFrame& frame)
{
    _recorder->AttachFrameImage(frame, quint64(qint64(CaptureTime(frame)) + _timeOffset));
    _settings.Frames++;
    emit ParametersChanged(_settings);
}

void ClipCapture::StopRecording()
{
    _recording = false;
    if (GetStatus() == ModuleStatus::Stopping)
        FinishFile();
    else
        _recorder->StartNewSegment();
}

void ClipCapture::FinishFile()
{
    _recording = false;
    _fileOpen = false;
    _stopTime = 0;
    // Idle only once the file is complete (its index written), also when finishing fails.
    try
    {
        _recorder->StopVideoFile();
    }
    catch (...)
    {
        SetStatus(ModuleStatus::Idle);
        throw;
    }
    SetStatus(ModuleStatus::Idle);
}

void ClipCapture::AbandonFile()
{
    _recording = false;
    _fileOpen = false;
    _stopTime = 0;
    try
    {
        _recorder->StopVideoFile();
    }
    catch (const ErrorHandler& error)
    {
        Logger::Trace(QStringLiteral("throw"), error.GetMessage());
    }
    catch (...)
    {
        Logger::Trace(QStringLiteral("throw"), QStringLiteral("finishing the failed recording"));
    }
    SetStatus(ModuleStatus::Idle);
}

void ClipCapture::ResetRecording()
{
    // The new file goes on in the state the old one was in: a recording records
    // on, a pending stop still ends it, and no trigger is invented.
    const bool wasRecording = _recording;
    const ModuleStatus status = GetStatus();
    _recording = false;
    _fileOpen = false;
    _recorder->StopVideoFile();
    SetStatus(ModuleStatus::NewFile);
    MakeRecordingFile(_settings.GetString(QStringLiteral("BaseDir"), QString(_settings.BaseDir)), _metadata,
                      _extension);
    _segmentGap = SegmentGap();
    if (wasRecording)
    {
        ProcessBufferFrames();
        _recording = true;
    }
    SetStatus(status == ModuleStatus::NewFile ? ModuleStatus::Running : status);
}

// ---- slots ---------------------------------------------------------------

template <typename Call> void ClipCapture::Guarded(const QString& where, Call call)
{
    QMutexLocker lock(&_lock);
    ErrorHandler error;
    try
    {
        call();
        return;
    }
    catch (...)
    {
        error = ToError(this, std::current_exception());
    }
    Logger::Trace(QStringLiteral("throw"), where + QStringLiteral(": ") + error.GetMessage());
    AbandonFile();
    lock.unlock();
    emit ErrorOccurred(error);
}

void ClipCapture::OnNewFrame(DeviceFrame frame)
{
    Guarded(QStringLiteral("OnNewFrame"),
            [this, &frame]
            {
                _latestFrameTime = CaptureTime(frame);
                _sinceFrame.start();
                Hv::Interface::BufferInterface* buffer = GetBuffer();
                if (!_recording || buffer == nullptr || buffer->GetFramesCount() == 0)
                    return;
                ServeFrame(buffer->GetFirstFrame());
            });
}

void ClipCapture::ServeFrame(const DeviceFrame& frame)
{
    if (IsRecordable(frame))
        TakeFrame(frame);
    // A picture this file cannot take (of another size, say) still shows that the
    // camera is past the window.
    else if (_stopTime != 0 && frame.Kind == 1 && CaptureTime(frame) > _stopTime)
        StopRecording();
}

void ClipCapture::TakeFrame(const DeviceFrame& frame)
{
    const quint64 time = CaptureTime(frame);
    if (_stopTime != 0 && time > _stopTime)
        StopRecording();
    else
    {
        if (_previousFrameTime != 0 && qint64(time) - qint64(_previousFrameTime) > qint64(_segmentGap))
            _recorder->StartNewSegment();
        RecordFrame(frame);
    }
    _previousFrameTime = time;
    _bytes += frame.Size;
    // The frame that passes the limit is in the old file; the next goes to a new one.
    if (_fileOpen && _bytes > _byteLimit)
        ResetRecording();
}

void ClipCapture::OnParametersChanged(Bucket parameters)
{
    Guarded(QStringLiteral("OnParametersChanged"),
            [this, &parameters]
            {
                // The camera's own report, read raw: its geometry is not clamped to the
                // processor settings' range, and a key it lacks keeps the current value.
                bool changed = false;
                for (const QString& key :
                     {QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("Framerate")})
                {
                    if (!parameters.IsExist(key))
                        continue;
                    const int value = parameters.GetInt(key, 0);
                    if (value < 1 || value > MaxReported)
                    {
                        Trace(QStringLiteral("reported %1 ignored: %2").arg(key, parameters.GetString(key)));
                        continue;
                    }
                    if (value != RawValue(key, -1))
                        changed = true;
                    _settings.Add(key, value);
                }
                if (_fileOpen && changed)
                    ResetRecording();
                emit ParametersChanged(_settings);
            });
}

void ClipCapture::OnStatusChanged(ModuleStatus)
{
}

// ---- describing the file -------------------------------------------------

Bucket ClipCapture::SeakFrame(ControlFrame command)
{
    QMutexLocker lock(&_lock);
    // Only Start clears the previous frame time: a finished file is still described.
    if (!_recording && _previousFrameTime == 0)
        return Bucket();
    switch (command.Type)
    {
    case ControlFrameType::SeekByTime:
        return SeakFrameByTime(quint64(qMax<qint64>(0, command.Time)));
    case ControlFrameType::OpenFile:
        return SeekFrameByName(command.Name);
    case ControlFrameType::SeekByTimeAndOffset:
    {
        const VideoFileParameters at = SeakFrameByTime(quint64(qMax<qint64>(0, command.Time)));
        qint64 offset = 0;
        if (bool(at.Healty))
        {
            const qint64 frames = command.Data.GetInt(QStringLiteral("RemoteFrameOffset"), 0);
            offset = frames * qint64(1000000 / qMax(1, int(at.Framerate)));
        }
        VideoFileParameters answer = SeakFrameByTime(quint64(qMax<qint64>(0, command.Time + offset)));
        answer.Add(QStringLiteral("RemoteFrameOffsetTime"), offset);
        return answer;
    }
    default:
        throw ErrorHandler(this, 4013, QStringLiteral("can not start seek on this parameter"), true);
    }
}

VideoFileParameters ClipCapture::SeakFrameByTime(quint64 time)
{
    VideoFileParameters parameters = _recorder->GetVideoSettings();
    if (time < quint64(parameters.StartTime) || time > quint64(parameters.EndTime))
        parameters.Healty = false;
    return parameters;
}

VideoFileParameters ClipCapture::SeekFrameByName(const QString& path)
{
    VideoFileParameters parameters = _recorder->GetVideoSettings();
    if (QString(parameters.Path) != path)
        parameters.Healty = false;
    return parameters;
}

// ---- kept for completeness; nothing calls them -----------------------------

void ClipCapture::StartNewSegment()
{
    _recorder->StartNewSegment();
}

void ClipCapture::StartRecording()
{
    _recording = true;
    SetStatus(ModuleStatus::Running);
}

void ClipCapture::StopVideoFile()
{
    _fileOpen = false;
    _recorder->StopVideoFile();
}

} // namespace Hv::Module::Processor::Video
