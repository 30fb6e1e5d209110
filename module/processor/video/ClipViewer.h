#pragma once

#include "clipviewer_export.h"

#include "entity/Bucket.h"
#include "entity/ControlFrame.h"
#include "entity/DeviceFrame.h"
#include "enum/PlaybackDirection.h"
#include "interface/ProcessorInterface.h"
#include "setting/VideoFileParameters.h"
#include "setting/VideoProcessorSettings.h"

#include <QPointer>
#include <QRecursiveMutex>
#include <QString>

#include <memory>

class QTimer;

namespace Hv::Module::Utility::Video
{
class GStreamerPlayer;
}

namespace Hv::Module::Processor::Video
{

// The playback module. Opens the recording a command names or describes and
// shows single frames of it, chosen by frame index, by capture time or by
// capture time plus a remote offset, or plays it forward or backward on a timer
// by stepping through frame indexes. Every frame shown leaves through NewFrame.
//
// It lives on a worker thread of its own (MakeAsync): queued seeks run there,
// and so does its timer, which is created, started and stopped only there —
// Resume and Pause, called directly from the controller thread, post their
// timer calls to it, and a tick that comes after a Pause does nothing. Every
// operation that touches the player (Start, Stop, Close, Pause, Resume,
// SeakFrame and the tick) holds the one module lock, so Stop never closes the
// file under a running seek. The lock is recursive: the module's own signals
// may be answered directly on the thread that holds it.
//
// Statuses: Idle (8, no file), Ready (9, a file open, not playing), Running
// (10, playing). A seek that fails throws the player's error; a tick that fails
// (an error of the player, or a frame without its picture) pauses playback and
// emits ErrorOccurred.
class CLIPVIEWER_EXPORT ClipViewer : public Hv::Interface::ProcessorInterface
{
    Q_OBJECT

public:
    ClipViewer();
    ~ClipViewer() override;

    void SetParameters(Hv::Entity::Bucket parameters) override;
    // The same, from a settings record.
    void SetParameters(const Hv::Setting::VideoProcessorSettings& settings);
    Hv::Entity::Bucket GetParameters() override;
    void Initialize(Hv::Entity::Bucket parameters) override;
    // Stops a file still open, then acts as SeakFrame (its answer is dropped).
    void Start(Hv::Entity::ControlFrame command) override;
    void Stop(Hv::Entity::ControlFrame command) override;
    void Close(Hv::Entity::ControlFrame command) override;
    // 6 SeekByTime, 8 OpenFile, 9 SeekByIndex, 11 SeekByTimeAndOffset (data
    // "RemoteFrameOffsetTime", µs), 12 SeekInFile, 0 nothing; any other type
    // throws 4013. The command's data may carry the file's description. Always
    // answers an empty Bucket.
    Hv::Entity::Bucket SeakFrame(Hv::Entity::ControlFrame command) override;
    void Pause(Hv::Entity::ControlFrame command) override;
    // Plays in the data's "Direction" (1 forward, 2 backward, anything else
    // re-shows the current frame at every tick).
    void Resume(Hv::Entity::ControlFrame command) override;
    using HvModule::Close;
    using HvModule::Initialize;
    using HvModule::Start;
    using HvModule::Stop;

    // Frames one tick advances at the rate: 1 below 25 fps, up to 4 from 75 fps.
    static int StepOf(int framerate);
    // The tick interval in ms at the rate.
    static int TickOf(int framerate);

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame frame) override;
    void OnParametersChanged(Hv::Entity::Bucket parameters) override;
    void OnStatusChanged(Hv::Enum::ModuleStatus status) override;
    void PlaybackTimerFunction();

protected:
    // For tests that need the player's pipeline within reach.
    explicit ClipViewer(std::unique_ptr<Hv::Module::Utility::Video::GStreamerPlayer> player);

private:
    // Everything below runs with _lock held.
    void StopLocked();
    void PauseLocked();
    void OpenVideoFile(const Hv::Entity::ControlFrame& command);
    void OpenVideoFile(const QString& path);
    void OpenVideoFile(const Hv::Setting::VideoFileParameters& description);
    void UpdateVideoSettings(const Hv::Setting::VideoFileParameters& description);
    void SeakFrameByIndex(const Hv::Entity::ControlFrame& command);
    void SeakFrameByTime(const Hv::Entity::ControlFrame& command);
    void SeakFrameByTimeAndOffset(const Hv::Entity::ControlFrame& command);
    void SeakFrameByIndexInCurrentFile(qint64 index);
    // Nothing calls these.
    void CloseVideoFile();
    void InspectVideoFile();
    void StepFramesForwardInCurrentFile(int frames);
    void StepOneFrameForwardInCurrentFile();
    void StepOneFrameBackwardsInCurrentFile();

    // Brings the timer in line with _playing, on the module's own thread: at
    // once when called there, else posted there.
    void SyncTimer();
    void ApplyTimer();
    // The player closes its file; the module forgets it.
    void ForgetFile();

    mutable QRecursiveMutex _lock;
    Hv::Setting::VideoProcessorSettings _settings;
    std::unique_ptr<Hv::Module::Utility::Video::GStreamerPlayer> _player;
    Hv::Setting::VideoFileParameters _file;
    // Lives on the module's thread; made there the first time it is started.
    QPointer<QTimer> _timer;
    // Whether the timer should run: set by Resume, cleared by Pause, Stop and every seek.
    bool _playing = false;
    bool _ready = true;
    Hv::Enum::PlaybackDirection _direction = Hv::Enum::PlaybackDirection::Stopped;
    int _tick = 0;
    quint64 _index = 0;
};

} // namespace Hv::Module::Processor::Video
