#pragma once

#include "clipcapture_export.h"

#include "entity/Bucket.h"
#include "entity/ControlFrame.h"
#include "entity/DeviceFrame.h"
#include "interface/ProcessorInterface.h"
#include "setting/VideoFileParameters.h"
#include "setting/VideoProcessorSettings.h"

#include <QElapsedTimer>
#include <QRecursiveMutex>
#include <QString>

#include <memory>

namespace Hv::Module::Utility::Video
{
class GStreamerRecorder;
}

namespace Hv::Module::Processor::Video
{

// The recorder module. Attached to the frame buffer (SetBuffer(buffer, false)),
// it keeps a window of "TimeSpacing" µs before a trigger and after a stop and
// writes the buffer's frames into recording files through one GStreamerRecorder:
// a gap between frames starts a new segment, a full file or a new picture format
// goes on in a new file.
//
// It lives on a worker thread of its own (MakeAsync): the buffer's frame and
// parameter signals are served there. Start, Resume, Pause, Stop, Close and
// SeakFrame are called directly from the controller thread. Every member is
// shared by the two sides and kept under one lock; it is recursive because the
// module's own signals may be answered directly on the thread that holds it.
//
// Statuses: Idle (8, no file), Ready (9, file open, nothing recorded), Running
// (10), NewFile (11, an instant: the recording goes on in a new file), Stopping
// (12, the window after a stop: it ends with the first picture captured after it,
// whether the file could take that picture or not; the clock ends it when the
// camera falls silent, and in any case StopWindowMargin after the window's span,
// each time with every frame of the window still buffered written first). The
// window is counted from the module's own frames or from the camera frame that a
// command carries in its CaptureTime, never from a command's data, which a peer
// on the timing network can fill. Errors met in the slots (a full disk,
// a folder removed under the file, a refused frame, a failed new file) are traced
// on "throw" and emitted once as ErrorOccurred; that file is finished and the
// status goes to Idle. A write failure's text names the file (or folder) and the
// system's reason. The base and day folders are made anew for every file, so
// recording works again as soon as the place can be written.
class CLIPCAPTURE_EXPORT ClipCapture : public Hv::Interface::ProcessorInterface
{
    Q_OBJECT

public:
    // Raw frame bytes one file takes at most (1000 MiB).
    static constexpr qint64 ByteLimit = Q_INT64_C(1048576000);
    // The window when "TimeSpacing" is 0 or absent.
    static constexpr int DefaultTimeSpacing = 2000000;
    // A "TimeOffset" beyond a day either way is not believed.
    static constexpr qint64 MaxTimeOffset = Q_INT64_C(86400000000);
    // However frames come, the window after a stop ends by the clock this long (ms)
    // after its span: well above the lag of a loaded machine, so that the frames
    // of the window are in by then.
    static constexpr int StopWindowMargin = 5000;

    ClipCapture();
    ~ClipCapture() override;

    void SetParameters(Hv::Entity::Bucket parameters) override;
    // The same, from a settings record.
    void SetParameters(const Hv::Setting::VideoProcessorSettings& settings);
    Hv::Entity::Bucket GetParameters() override;
    void Initialize(Hv::Entity::Bucket parameters) override;
    // Opens a new file (a file still open is finished first). Data: "Metadata"
    // category, "Extension" ("mkv"), "TimeOffset" (µs), "AutoStart".
    void Start(Hv::Entity::ControlFrame command) override;
    void Stop(Hv::Entity::ControlFrame command) override;
    void Close(Hv::Entity::ControlFrame command) override;
    // 6 SeekByTime, 8 OpenFile, 11 SeekByTimeAndOffset: the file being (or last)
    // written; empty before anything was recorded; other types throw 4013.
    Hv::Entity::Bucket SeakFrame(Hv::Entity::ControlFrame command) override;
    // The window after the latest frame is still recorded, then the segment ends.
    void Pause(Hv::Entity::ControlFrame command) override;
    // Writes the buffered frames of the window before the command's time and
    // goes on recording; makes a file first when none is open.
    void Resume(Hv::Entity::ControlFrame command) override;
    using HvModule::Close;
    using HvModule::Initialize;
    using HvModule::Start;
    using HvModule::Stop;

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame frame) override;
    void OnParametersChanged(Hv::Entity::Bucket parameters) override;
    void OnStatusChanged(Hv::Enum::ModuleStatus status) override;

protected:
    // For tests that need the recorder's pipeline within reach.
    explicit ClipCapture(std::unique_ptr<Hv::Module::Utility::Video::GStreamerRecorder> recorder);
    // For tests: a file limit that small frames reach.
    void SetByteLimit(qint64 bytes);

private:
    // Everything below runs with _lock held.
    void StartLocked(const Hv::Entity::ControlFrame& command);
    void ResumeLocked(const Hv::Entity::ControlFrame& command);
    void MakeRecordingFile(const QString& baseDirectory, const Hv::Entity::Bucket& metadata,
                           const QString& extension);
    void ProcessBufferFrames();
    void RecordFrame(const Hv::Entity::DeviceFrame& frame);
    void ResetRecording();
    void StopRecording();
    // Finishes the open file; the status becomes Idle.
    void FinishFile();
    // After an error in a slot: the file finished as far as it goes, Idle.
    void AbandonFile();
    Hv::Setting::VideoFileParameters SeakFrameByTime(quint64 time);
    Hv::Setting::VideoFileParameters SeekFrameByName(const QString& path);
    // Nothing calls these three.
    void StartNewSegment();
    void StartRecording();
    void StopVideoFile();

    // A frame this file can take: a picture of kind 1 with a capture time and
    // exactly the file's byte count. Others are traced and skipped.
    bool IsRecordable(const Hv::Entity::DeviceFrame& frame) const;
    // The camera geometry as reported, not through the settings' clamped views.
    int RawValue(const QString& key, int fallback) const;
    int SegmentGap() const;
    // One buffered frame: a recordable one is taken, and any picture captured
    // after a pending stop time ends the recording.
    void ServeFrame(const Hv::Entity::DeviceFrame& frame);
    // One recordable frame in the trigger path: written, or the end of the window.
    void TakeFrame(const Hv::Entity::DeviceFrame& frame);
    // Where the window after a pause or a stop ends: the spacing after the latest
    // frame handed over, or after the frame the command was made on (its
    // CaptureTime) when that one is later (the handed frames trail the camera's
    // on a busy machine).
    quint64 StopTimeFor(const Hv::Entity::ControlFrame& command) const;
    // How long without a frame signal (ms) means the camera has stopped.
    int SilenceLimit() const;
    // How long after a stop (ms) its window ends at the latest.
    int StopWindowLimit() const;
    // The clock's look at the window after stop number `stop`: it ends it when
    // the camera has been silent for SilenceLimit, or StopWindowLimit after the stop.
    void OnStopWindowEnded(quint64 stop);
    // Runs a slot's work under the lock; an error is traced, ends the file and
    // is emitted once as ErrorOccurred.
    template <typename Call> void Guarded(const QString& where, Call call);

    mutable QRecursiveMutex _lock;
    Hv::Setting::VideoProcessorSettings _settings;
    std::unique_ptr<Hv::Module::Utility::Video::GStreamerRecorder> _recorder;
    Hv::Entity::Bucket _metadata;
    QString _extension;
    // The last start command, for a resume that finds no file open.
    Hv::Entity::ControlFrame _startCommand;
    bool _recording = false;
    bool _fileOpen = false;
    bool _autoStart = false;
    int _timeSpacing = DefaultTimeSpacing;
    qint64 _timeOffset = 0;
    int _segmentGap = 0;
    quint64 _latestFrameTime = 0;
    quint64 _previousFrameTime = 0;
    quint64 _stopTime = 0;
    // Counts the stops while recording: a window's timer acts only for the latest.
    quint64 _stops = 0;
    // Since the latest frame signal (or the latest stop, if later).
    QElapsedTimer _sinceFrame;
    // Since the latest stop while recording.
    QElapsedTimer _sinceStop;
    quint64 _resumeTime = 0;
    qint64 _bytes = 0;
    qint64 _byteLimit = ByteLimit;
    // Raw bytes of one frame of the open file.
    qint64 _frameBytes = 0;
};

} // namespace Hv::Module::Processor::Video
