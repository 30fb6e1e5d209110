#pragma once

#include "gstreamer_export.h"

#include "GStreamerReader.h"
#include "entity/DeviceFrame.h"
#include "setting/VideoFileParameters.h"

#include <QList>
#include <QMutex>

namespace Hv::Module::Utility::Video
{

// Plays a recording file back frame by frame: every frame k comes back as a
// DeviceFrame with id k, its own capture time, picture and metadata, whether it
// is sought by index, by capture time or stepped to.
class GSTREAMER_EXPORT GStreamerPlayer : public GStreamerReader
{
    Q_OBJECT

public:
    GStreamerPlayer();
    ~GStreamerPlayer() override;

    void OpenVideoFile(const QString& path);
    // Opens the file at its "Path" and takes the given description as its own.
    void OpenVideoFile(const Setting::VideoFileParameters& description);
    void CloseVideoFile();
    Setting::VideoFileParameters GetVideoSettings();

    // 4108 for an index outside 0 .. "Frames" − 1.
    Entity::DeviceFrame SeekVideoFrameByIndex(int index);
    // The last frame captured at or before time (µs) within its segment; a time
    // outside the file gives an empty frame with the single timestamp 0.
    Entity::DeviceFrame SeekVideoFrameByTime(quint64 time);
    QList<Entity::DeviceFrame> SeekVideoSegmentByTime(quint64 start, quint64 end);
    [[noreturn]] void SeekVideoSegmentByIndex(int first, int last);
    Entity::DeviceFrame StepFramesForward(int frames);
    Entity::DeviceFrame StepOneFrameForward();
    Entity::DeviceFrame StepOneFrameBackwards();

private:
    Entity::DeviceFrame GetDeviceFrame();
    quint64 SearchContent(quint64 time);
    quint64 SeekTime(quint64 time);
    void MakePlaybackPipeline(const QString& path);

    QMutex _segmentLock;
    // Capture time of frame 1 minus that of frame 0, µs.
    quint64 _interval = 0;
};

} // namespace Hv::Module::Utility::Video
