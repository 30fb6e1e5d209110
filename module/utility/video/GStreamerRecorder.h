#pragma once

#include "gstreamer_export.h"

#include "GStreamerWriter.h"
#include "entity/Bucket.h"
#include "entity/DeviceFrame.h"
#include "setting/SegmentParameters.h"
#include "setting/VideoFileParameters.h"

#include <QList>
#include <QMutex>
#include <QString>

namespace Hv::Module::Utility::Video
{

// One recording file at a time: its segments and their content text, the
// attached metadata, one call per frame, and the description of the file
// being written.
//
// The recorder module owns it and attaches frames from its own thread;
// StopVideoFile may come from another thread. Attaching, starting and finishing
// exclude each other through one lock, so a frame is either wholly in the file
// or not at all, and nothing enters a file that is being finished.
//
// Once an error is queued for the file (a bus error such as a full disk, a
// refused sample, or the file gone from its folder), every further frame is
// refused with that error: the file keeps only frames whose six samples all
// went in, and StopVideoFile reports the error after releasing the pipeline.
class GSTREAMER_EXPORT GStreamerRecorder : public GStreamerWriter
{
    Q_OBJECT

public:
    GStreamerRecorder();
    ~GStreamerRecorder() override;

    // Starts a new file at path (a file already open is finished first; when
    // finishing it fails, its error is thrown and no new file is started).
    // Failures (4101, 4102, 4106; a file that cannot be opened is 4106 with the
    // path and the reason) leave the recorder idle and no file behind.
    void StartVideoFile(const QString& path, int width, int height, int rate);
    // Shared, not copied: later changes to the Bucket reach the next frames.
    void AttachMetadata(const Entity::Bucket& metadata);
    void ClearMetadata();
    // Writes the frame's pixels as the next frame, captured at time (µs since
    // the epoch). A frame of another byte count than width × height × 3, or
    // without pixels, is refused with 4016 before any sample is written.
    // Waits for room while the encoder is behind. Does nothing without a file.
    void AttachFrameImage(const Entity::DeviceFrame& pixels, quint64 time);
    void StartNewSegment();
    // Finishes the file; the pipeline is released even when finishing fails,
    // and then the failure is thrown. A file that holds no frame is removed; a
    // file removed meanwhile is a write failure (4004). Nothing happens without a file.
    void StopVideoFile();
    Setting::VideoFileParameters GetVideoSettings();
    quint64 GetFirstFrameTime();
    quint64 GetLastFrameTime();
    // Whether a recorder of this process has the file at path in hand: from
    // StartVideoFile until the file is finished. The recordings index leaves
    // such a file to the recorder.
    static bool IsWriting(const QString& path);

private:
    void ResetContent();
    void MakeRecordingPipeline(const QString& path);
    QString GetContentString(quint64 time);
    // StopVideoFile's work, with the frame lock held.
    void FinishFile();
    // After a failed start: the file, when it is still the empty name reserved for it.
    void RemoveReservedFile();
    // The file in hand, for IsWriting.
    void Hold(const QString& path);
    void Release();

    QList<Setting::SegmentParameters> _segments;
    int _segmentIndex = 1;
    QString _contentText;
    Entity::Bucket _metadata;
    // Frames attached to the current file: the frame index where D is 0.
    quint64 _framesAttached = 0;
    // True while a frame is being attached (under _frameLock).
    bool _busy = false;
    quint64 _lastFrameTime = 0;
    // Milliseconds since the epoch when the current file was started.
    quint64 _creationTime = 0;
    // The path given to IsWriting's list while this recorder has it; empty otherwise.
    QString _heldPath;
    QMutex _frameLock;
};

} // namespace Hv::Module::Utility::Video
