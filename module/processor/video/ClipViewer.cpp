#include "ClipViewer.h"

#include "GStreamerPlayer.h"
#include "enum/ControlFrameType.h"
#include "tool/Logger.h"

#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <exception>

namespace Hv::Module::Processor::Video
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::DeviceFrame;
using Hv::Enum::ModuleStatus;
using Hv::Enum::PlaybackDirection;
using Hv::Exception::ErrorHandler;
using Hv::Module::Utility::Video::GStreamerPlayer;
using Hv::Setting::VideoFileParameters;
using Hv::Setting::VideoProcessorSettings;
using Hv::Tool::Logger;

namespace
{
const QString DirectionKey = QStringLiteral("Direction");
} // namespace

ClipViewer::ClipViewer() : ClipViewer(std::make_unique<GStreamerPlayer>()) {}

ClipViewer::ClipViewer(std::unique_ptr<GStreamerPlayer> player) : _player(std::move(player))
{
    SetName(QString::fromLatin1(metaObject()->className()));
    _tick = TickOf(int(_settings.Framerate));
    SetStatus(ModuleStatus::Idle);
}

ClipViewer::~ClipViewer()
{
    QMutexLocker lock(&_lock);
    _playing = false;
    // The player's destructor closes a file still open.
    _player.reset();
}

int ClipViewer::StepOf(int framerate)
{
    return qMin(framerate / 25 + 1, 4);
}

int ClipViewer::TickOf(int framerate)
{
    const int rate = qMax(1, framerate);
    return int((1000.0 / rate) * StepOf(rate));
}

// ---- parameters ----------------------------------------------------------

void ClipViewer::SetParameters(Bucket parameters)
{
    QMutexLocker lock(&_lock);
    // Shares the caller's data.
    static_cast<Bucket&>(_settings) = parameters;
    emit ParametersChanged(_settings);
}

void ClipViewer::SetParameters(const VideoProcessorSettings& settings)
{
    SetParameters(static_cast<const Bucket&>(settings));
}

Bucket ClipViewer::GetParameters()
{
    QMutexLocker lock(&_lock);
    return _settings;
}

void ClipViewer::Initialize(Bucket parameters)
{
    SetParameters(parameters);
    SetStatus(ModuleStatus::Idle);
}

// ---- commands ------------------------------------------------------------

void ClipViewer::Start(ControlFrame command)
{
    QMutexLocker lock(&_lock);
    if (GetStatus() != ModuleStatus::Idle)
        StopLocked();
    SeakFrame(command);
}

void ClipViewer::Stop(ControlFrame)
{
    QMutexLocker lock(&_lock);
    StopLocked();
}

void ClipViewer::Close(ControlFrame)
{
    QMutexLocker lock(&_lock);
    StopLocked();
}

void ClipViewer::StopLocked()
{
    _playing = false;
    SyncTimer();
    ForgetFile();
    QThread::usleep(100);
    SetStatus(ModuleStatus::Idle);
}

void ClipViewer::ForgetFile()
{
    _player->CloseVideoFile();
    // A later seek opens its file again rather than seeking in a closed one.
    _file = VideoFileParameters();
    _index = 0;
    _ready = true;
}

void ClipViewer::Pause(ControlFrame)
{
    QMutexLocker lock(&_lock);
    PauseLocked();
}

void ClipViewer::PauseLocked()
{
    if (GetStatus() != ModuleStatus::Running)
        return;
    _playing = false;
    SyncTimer();
    _direction = PlaybackDirection::Stopped;
    _settings.Add(DirectionKey, 0);
    SetStatus(ModuleStatus::Ready);
}

void ClipViewer::Resume(ControlFrame command)
{
    QMutexLocker lock(&_lock);
    bool number = false;
    int direction = command.Data.GetString(DirectionKey, QString()).toInt(&number);
    if (!number)
        direction = 0;
    _direction = PlaybackDirection(direction);
    _settings.Add(DirectionKey, direction);
    _playing = true;
    SyncTimer();
    SetStatus(ModuleStatus::Running);
}

// ---- the timer, on the module's thread -----------------------------------

void ClipViewer::SyncTimer()
{
    // Qt ignores a timer started or stopped from another thread: the call goes
    // to the module's thread, after whatever was posted there before it.
    if (QThread::currentThread() == thread())
        ApplyTimer();
    else
        QMetaObject::invokeMethod(
            this, [this] { ApplyTimer(); }, Qt::QueuedConnection);
}

void ClipViewer::ApplyTimer()
{
    QMutexLocker lock(&_lock);
    if (!_playing)
    {
        if (_timer != nullptr)
            _timer->stop();
        return;
    }
    if (_timer == nullptr)
    {
        _timer = new QTimer(this);
        connect(_timer, &QTimer::timeout, this, &ClipViewer::PlaybackTimerFunction);
        // A worker thread that ends stops the timer on its own thread, so the
        // module can be deleted from another one afterwards.
        connect(QThread::currentThread(), &QThread::finished, _timer, &QTimer::stop);
    }
    _timer->start(_tick);
}

void ClipViewer::PlaybackTimerFunction()
{
    ErrorHandler error;
    {
        QMutexLocker lock(&_lock);
        // A tick already on its way when playback was paused or a seek came.
        if (!_playing || !_ready)
            return;
        try
        {
            // Signed: an empty file has no last frame (-1), and a step back from
            // frame 1 must not wrap.
            const qint64 frames = int(_settings.Frames);
            const qint64 last = frames - 1;
            const qint64 index = qint64(_index);
            const qint64 step = StepOf(int(_settings.Framerate));
            qint64 next = index;
            bool pause = false;
            switch (_direction)
            {
            case PlaybackDirection::Forward:
                next = index + step;
                if (next >= last && index < last)
                    next = last;
                break;
            case PlaybackDirection::Backward:
                if (index == 0)
                    pause = true;
                else
                    next = qMax<qint64>(0, index - step);
                break;
            default:
                break;
            }
            if (pause || next < 0 || next >= frames)
            {
                PauseLocked();
                return;
            }
            _ready = false;
            const DeviceFrame frame = _player->SeekVideoFrameByIndex(int(next));
            if (frame.Size == 0)
                throw ErrorHandler(this, 4007, QStringLiteral("frame %1 has no picture").arg(next), true);
            OnNewFrame(frame);
            return;
        }
        catch (...)
        {
            error = ToError(this, std::current_exception());
        }
        Logger::Trace(QStringLiteral("throw"), QStringLiteral("PlaybackTimerFunction: ") + error.GetMessage());
        // Shown as paused, not as playing on without frames; a later Resume
        // tries again from the frame shown last.
        PauseLocked();
        _ready = true;
    }
    emit ErrorOccurred(error);
}

// ---- seeking -------------------------------------------------------------

Bucket ClipViewer::SeakFrame(ControlFrame command)
{
    QMutexLocker lock(&_lock);
    _playing = false;
    SyncTimer();
    switch (command.Type)
    {
    case ControlFrameType::None:
        break;
    case ControlFrameType::SeekByTime:
        SeakFrameByTime(command);
        break;
    case ControlFrameType::OpenFile:
        OpenVideoFile(command);
        break;
    case ControlFrameType::SeekByIndex:
        SeakFrameByIndex(command);
        break;
    case ControlFrameType::SeekByTimeAndOffset:
        SeakFrameByTimeAndOffset(command);
        break;
    case ControlFrameType::SeekInFile:
        // The file still being recorded: another file is only opened; in the
        // open one, a time beyond its description opens it again.
        if (command.Name != QString(_file.Path))
            OpenVideoFile(command);
        else
            SeakFrameByTime(command);
        break;
    default:
        throw ErrorHandler(this, 4013, QStringLiteral("can not start seek on this parameter"), true);
    }
    return Bucket();
}

void ClipViewer::SeakFrameByIndex(const ControlFrame& command)
{
    if (command.Name.isEmpty())
        return;
    if (command.Name != QString(_file.Path))
        OpenVideoFile(command);
    SeakFrameByIndexInCurrentFile(command.Index);
}

void ClipViewer::SeakFrameByIndexInCurrentFile(qint64 index)
{
    // The player refuses an index outside the file (4108).
    const int at = index < 0 || index > qint64(INT_MAX) ? -1 : int(index);
    OnNewFrame(_player->SeekVideoFrameByIndex(at));
}

void ClipViewer::SeakFrameByTime(const ControlFrame& command)
{
    const quint64 time = quint64(qMax<qint64>(0, command.Time));
    if (time < quint64(_file.StartTime) || time > quint64(_file.EndTime))
        OpenVideoFile(command);
    // A time outside the file gives a frame without picture, which is not shown.
    OnNewFrame(_player->SeekVideoFrameByTime(time));
}

void ClipViewer::SeakFrameByTimeAndOffset(const ControlFrame& command)
{
    ControlFrame shifted(command);
    shifted.Time = command.Time + command.Data.GetLongLong(QStringLiteral("RemoteFrameOffsetTime"), 0);
    SeakFrameByTime(shifted);
}

// ---- opening -------------------------------------------------------------

void ClipViewer::OpenVideoFile(const ControlFrame& command)
{
    const VideoFileParameters described(command.Data);
    if (bool(described.Inspected))
        OpenVideoFile(described);
    else if (!command.Name.isEmpty())
        OpenVideoFile(command.Name);
    else if (GetStatus() == ModuleStatus::Idle)
        return; // nothing to open and nothing open: Ready would claim a file
    _index = 0;
    SetStatus(ModuleStatus::Ready);
    UpdateVideoSettings(_file);
}

void ClipViewer::OpenVideoFile(const QString& path)
{
    try
    {
        _player->CloseVideoFile();
        _player->OpenVideoFile(path);
        _file = _player->GetVideoSettings();
    }
    catch (...)
    {
        // The file that was open is closed already: nothing is open now.
        ForgetFile();
        SetStatus(ModuleStatus::Idle);
        throw;
    }
}

void ClipViewer::OpenVideoFile(const VideoFileParameters& description)
{
    try
    {
        _player->CloseVideoFile();
        // Its segments come with the description: no need to walk the file.
        _player->OpenVideoFile(description);
        _file = description;
    }
    catch (...)
    {
        ForgetFile();
        SetStatus(ModuleStatus::Idle);
        throw;
    }
}

void ClipViewer::UpdateVideoSettings(const VideoFileParameters& description)
{
    for (const QString& key : {QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("Framerate"),
                               QStringLiteral("Path"), QStringLiteral("Frames")})
        _settings.Add(description, key);
    _tick = TickOf(int(_settings.Framerate));
    emit ParametersChanged(_settings);
}

// ---- frames --------------------------------------------------------------

void ClipViewer::OnNewFrame(DeviceFrame frame)
{
    QMutexLocker lock(&_lock);
    if (frame.Size == 0)
        return;
    _index = quint64(qMax<qint64>(0, frame.Id));
    emit NewFrame(frame);
    _ready = true;
}

void ClipViewer::OnParametersChanged(Bucket)
{
}

void ClipViewer::OnStatusChanged(ModuleStatus)
{
}

// ---- kept for completeness; nothing calls them -----------------------------

void ClipViewer::CloseVideoFile()
{
    ForgetFile();
}

void ClipViewer::InspectVideoFile()
{
    _file = _player->GetVideoSettings();
}

void ClipViewer::StepFramesForwardInCurrentFile(int frames)
{
    OnNewFrame(_player->StepFramesForward(frames));
}

void ClipViewer::StepOneFrameForwardInCurrentFile()
{
    OnNewFrame(_player->StepOneFrameForward());
}

void ClipViewer::StepOneFrameBackwardsInCurrentFile()
{
    OnNewFrame(_player->StepOneFrameBackwards());
}

} // namespace Hv::Module::Processor::Video
