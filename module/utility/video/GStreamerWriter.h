#pragma once

#include "gstreamer_export.h"

#include "GStreamer.h"
#include "entity/DeviceFrame.h"

#include <QByteArray>
#include <QString>

#include <atomic>

namespace Hv::Module::Utility::Video
{

// Builds and feeds the pipeline that writes one recording file: six application
// sources, one per track, ending in the Matroska muxer and a file sink.
//
//   VideoFrame (appsrc) ! VideoFormatRaw (RGB W×H F/1) ! VideoConvertor
//       ! VideoFormatImage (I420) ! VideoEncoder (jpegenc q95) ! Container.video_0
//   RaceTitles ! TitlesFilter   ! Container.subtitle_0   (empty text)
//   Time       ! TimeFilter     ! Container.subtitle_1   (23-byte local time)
//   Timing     ! TimingFilter   ! Container.subtitle_2   (20 hex digits, µs)
//   Content    ! ContentFilter  ! Container.subtitle_3   (segment descriptor)
//   Metadata   ! MetadataFilter ! Container.subtitle_4   (brace text)
//   Container (matroskamux, a cluster per frame) ! Recorder (filesink)
//
// Every sample of frame k carries the presentation time k × D and the duration
// D on all six tracks. The video source holds at most VideoQueueFrames frames:
// a push waits for room (woken as the encoder takes frames) instead of dropping
// a frame or letting the queue grow, and gives up once an error is queued or
// the wait time-out passes.
//
// Owned and called by one thread (the recorder module's); the bus callback runs
// on the engine's loop thread and only queues.
class GSTREAMER_EXPORT GStreamerWriter : public GStreamer
{
    Q_OBJECT

public:
    // Frames the video source may hold before a push waits for room.
    static constexpr int VideoQueueFrames = 4;

    GStreamerWriter();
    ~GStreamerWriter() override;

    // Frames the video source of the next file may hold (VideoQueueFrames unless
    // set, at least 1). The pixels are shared, not copied, so a bound as long as
    // the frame buffer lets a whole buffer go in without waiting for the encoder.
    void SetVideoQueueFrames(int frames);
    int GetVideoQueueFrames() const;

    // A recording that cannot be written (a full disk, a read-only or vanished
    // folder): the file or folder and the system's reason, in the operator's
    // language. 4004 while writing, 4106 when the file cannot be started.
    static Exception::ErrorHandler WriteError(int code, const QString& path, const QString& reason);

protected:
    enum Track
    {
        VideoTrack = 0,
        TitlesTrack,
        TimeTrack,
        TimingTrack,
        ContentTrack,
        MetadataTrack,
        TrackCount
    };

    void Initialize(const QString& path, int width, int height, int rate);
    void InitPipeline(const QString& name);
    void ActivateCommonChain(const QString& path);
    void ActivateVideoChain();
    void ActivateTitleChain();
    void ActivateTimeChain();
    void ActivateTimingChain();
    void ActivateContentChain();
    void ActivateMetadataChain();

    // Image size bytes of the frame's pixels; the pixels are shared with the
    // pipeline (not copied) until the encoder is done with them.
    void PushVideoBuffer(const Entity::DeviceFrame& pixels);
    void PushTitleBuffer(const QString& text);
    void PushContentBuffer(const QString& text);
    void PushMetadataBuffer(const QString& text);
    void PushTimeBuffer(quint64 time);
    void PushTimingBuffer(quint64 time);

    // Waits until the video source has room for one more frame.
    void WaitForVideoRoom();
    // Ends the streams, waits for the file to be complete and always releases
    // the pipeline, also when the wait throws (its error is then thrown).
    void DeactivatePipeline();
    // Releases the pipeline and the tracks without finishing the file.
    void ReleasePipeline();

    // Why the file sink failed (WriteError's text); empty while it has not.
    QString GetWriteFailure() const;
    // The file is still where it was started: one whose folder was removed takes
    // frames that nobody will ever find. Throws (and queues) WriteError 4004.
    void CheckFileInPlace();
    // The size of the file at the path when it is a regular file; -1 for none,
    // and for a device or a link given as the path (those are never removed).
    qint64 GetRegularFileSize() const;
    // Frame data reached the file: its first media block is on the disk.
    bool FrameReachedFile() const;
    // Removes the file when it is a regular one (after the pipeline is released).
    void RemoveFile();

    int CallbackProcessor(GstBus* bus, GstMessage* message) override;

    // Presentation time the next sample of the track gets.
    quint64 GetTrackTime(Track track) const;

    qint64 _imageSize = 0;
    const int _timeTextSize = 23;
    const int _timingTextSize = 20;
    // One never-pushed buffer per track: the next presentation time and the duration.
    GstBuffer* _trackTimes[TrackCount] = {};
    GstElement* _muxer = nullptr;
    GstElement* _sink = nullptr;
    GstElement* _sources[TrackCount] = {};

private:
    std::atomic<int> _videoQueueFrames{VideoQueueFrames};

    // Pushes the bytes with the track's timestamps, without advancing them.
    void PushBuffer(GstElement* element, GstBuffer* trackTime, const char* data, gsize size);
    void PushText(Track track, const QByteArray& bytes);
    void Push(Track track, GstBuffer* buffer);
    void Advance(Track track);
    void MakeTextChain(Track track, const QString& sourceName, const QString& filterName, const char* muxerPad,
                       const QString& chainText, const QString& linkText);
    void ReleaseTracks();

    static GstPadProbeReturn OnVideoTaken(GstPad* pad, GstPadProbeInfo* info, gpointer data);
    static GstPadProbeReturn OnFileData(GstPad* pad, GstPadProbeInfo* info, gpointer data);

    // File offset where the first media block the muxer wrote ends; 0 while
    // only the container's header has gone to the sink.
    std::atomic<quint64> _firstBlockEnd{0};
    // Under _lock: the file sink's failure, as WriteError's text.
    QString _writeFailure;
};

} // namespace Hv::Module::Utility::Video
