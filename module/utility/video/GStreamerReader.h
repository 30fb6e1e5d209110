#pragma once

#include "gstreamer_export.h"

#include "GStreamer.h"
#include "SinkBuffer.h"
#include "entity/DeviceFrame.h"
#include "entity/VideoFrame.h"
#include "setting/SegmentParameters.h"

#include <QByteArray>
#include <QString>

#include <atomic>

namespace Hv::Module::Utility::Video
{

// Reads a recording file: the demuxer feeds up to six application sinks, one
// per track, and every read takes the sample the paused pipeline prerolled at
// the current position. Positions are frame starts (index × frame duration).
//
// Threads: the owner's thread opens, seeks and reads. The demuxer's pad
// callbacks run on streaming threads and only set atomic flags, queue errors
// and link chains; the process-wide seek mutexes keep seeks of all readers
// (player and inspector) one at a time.
//
// Each public call of the player and the inspector waits at most the wait
// time-out in all, however many waits it is made of: one that stalls ends as a
// stalled wait does (4004 an opening's, 4107 a seek's).
class GSTREAMER_EXPORT GStreamerReader : public GStreamer
{
    Q_OBJECT

public:
    // What one call (an opening, a description, a seek, a step) may wait in
    // all before it ends as a stalled wait does: far above what opening the
    // longest recording costs on a busy machine, and short enough that the
    // index and playback never hang on a file.
    static constexpr int DefaultCallTimeout = 5000;

    GStreamerReader();
    ~GStreamerReader() override;

    void NewPadAddedProcessor(GstElement* demuxer, GstPad* pad);
    void NoMorePadsProcessor(GstElement* demuxer);
    void ReadVideoFile();
    void ReadVideoSettings();
    int CallbackProcessor(GstBus* bus, GstMessage* message) override;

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
    using PadConnector = void (*)(GstElement*, GstPad*, gpointer);
    using NoMorePadsConnector = void (*)(GstElement*, gpointer);

    static constexpr quint64 NoPosition = ~quint64(0);

    void Initialize(const QString& path);
    void InitPipeline(const QString& name, const QString& path, PadConnector padAdded,
                      NoMorePadsConnector noMorePads);
    void ActivateVideoChain();
    void ActivateSubtitleChain();
    void ActivateTimeChain();
    void ActivateTimingChain();
    void ActivateContentChain();
    void ActivateMetadataChain();

    SinkBuffer PullBuffer(GstElement* sink);
    int PullBuffer(GstElement* sink, char* area);
    static quint64 ExtractData(const QString& text, int& index);
    quint64 GetTimingData();
    quint64 GetTimingData(quint64 position);
    int GetTimingDataSize();
    Setting::SegmentParameters GetContentData();
    Setting::SegmentParameters GetContentData(quint64 position);
    QString GetMetadata();
    Entity::VideoFrame GetVideoData();
    // The decoded picture of the current frame copied once, straight from the
    // sink's sample into the frame's own buffer (Size set); false, with the
    // frame left without pixels, when the frame has no picture of its own.
    bool ReadVideoData(Entity::DeviceFrame& frame);

    void SeekFrame(quint64 position);
    // The frame's capture time (text seek); false when its timing text is damaged.
    bool ReadableTime(quint64 frame, quint64& time);
    // The same for the text tracks only: the picture is neither decoded nor
    // waited for (a timing or content read costs about a millisecond).
    void SeekTextFrame(quint64 position);
    void SeekSegment(quint64 start, quint64 stop);
    void StepFrame(qint64 frames);
    void DeactivatePipeline();

    GstElement* _demuxer = nullptr;
    GstElement* _sinks[TrackCount] = {};
    // Frame start of the current position in ns; NoPosition when there is none.
    quint64 _position = NoPosition;
    quint64 _timingFactor = 1;
    bool _chains[TrackCount] = {};
    std::atomic<bool> _tracks[TrackCount] = {};
    std::atomic<bool> _samples[TrackCount] = {};
    char _timingArea[20] = {};
    // The file read last was cut short (a crash, a full disk): it ends before its
    // last frame is whole, or was never finished. Its description stops at the last
    // whole frame.
    bool _cutShort = false;

private:
    static GstFlowReturn NewSampleProcessor(GstElement* sink, gpointer data);
    // Lets a picture reach the decoder only up to the frame a seek aims at.
    static GstPadProbeReturn PictureGate(GstPad* pad, GstPadProbeInfo* info, gpointer data);
    // Notes that the decoder gave out a picture for the frame sought; a flush
    // clears the note.
    static GstPadProbeReturn PictureDecoded(GstPad* pad, GstPadProbeInfo* info, gpointer data);
    // Notes that a picture has reached the video chain; once is enough.
    static GstPadProbeReturn PictureCame(GstPad* pad, GstPadProbeInfo* info, gpointer data);
    // A text track's queue is full: queues an error when no picture has come
    // meanwhile, which only a video track without pictures does.
    static void TextQueueFull(GstElement* queue, gpointer data);
    // The track's elements from its filter to its sink, each added to the list as it is made.
    void MakeChain(int track, QList<GstElement*>& chain);
    void BuildChain(int track, GstPad* pad);
    // Takes a chain that was added but cannot be used out of the pipeline again.
    void RemoveChain(const QList<GstElement*>& chain);
    // The segment descriptor of the current frame with its metadata.
    Setting::SegmentParameters ReadSegmentHere();
    void Seek(quint64 position, bool pictures);
    // The error of a seek that has not reached its frame in time.
    Exception::ErrorHandler SeekPositionError(quint64 position);
    // After a seek whose wait ended unanswered: its preroll may still complete
    // and report, and that report must not end the next seek's wait.
    void Settle();
    // Waits until the pipeline has prerolled; throws as StartWaitgLoop does.
    void WaitPrerolled();
    // Waits, at most until the deadline, until the element has completed its
    // state change; throws as StartWaitgLoop does, a queued error as soon as it
    // is queued.
    void WaitCommitted(GstElement* element, const QDeadlineTimer& deadline);
    // Waits at most until the deadline for the element's state change, ending
    // as soon as an error is queued; the result of the element's last answer.
    GstStateChangeReturn WaitState(GstElement* element, const QDeadlineTimer& deadline);
    // After pausing a new pipeline: waits until the demuxer has announced its
    // tracks and each of their sinks has prerolled.
    void WaitTracksPrerolled();
    // Whether a sample of that presentation time is the current frame's.
    bool IsCurrentSample(quint64 time) const;
    // The presentation time of the sample a sink holds; NoPosition without one.
    static quint64 SampleTime(GstElement* sink);
    // Whether all of the frame's samples are in the file (text seek).
    bool IsWholeFrame(quint64 frame);
    // The whole frames from the first on: the stated count (0 when unknown)
    // when its last frame is whole and no frame follows it, else the frames
    // before the first missing one, with cut set.
    quint64 CountWholeFrames(quint64 stated, bool& cut);
    // The frame's time and segment descriptor; false when either is damaged.
    bool ReadFrameTexts(quint64 frame, quint64& time, Setting::SegmentParameters& segment);
    // How many damaged frames in a row a description walks past.
    static constexpr quint64 DamagedFramesPassed = 64;
    // Expected characters in a timing sample: 20, or 16 for a legacy file.
    int _timingDigits = 20;
    // What the video pad's caps said, kept until the owner's thread takes them.
    std::atomic<int> _padWidth{0};
    std::atomic<int> _padHeight{0};
    std::atomic<int> _padRate{0};
    // Pictures presented later than this (ns) wait before the decoder until the
    // next seek flushes them: a paused pipeline would otherwise decode ahead
    // into its queues, frames the next seek throws away. NoPosition: no limit.
    std::atomic<quint64> _pictureLimit{NoPosition};
    // A picture has left the decoder since the seek. Until then the gate lets
    // later pictures through: the decoder drops a damaged one, and the sink
    // then prerolls on the next frame's.
    std::atomic<bool> _pictureDecoded{false};
    // A picture has reached the video chain since the file was opened.
    std::atomic<bool> _pictureCame{false};
    // The error for a video track without pictures has been queued.
    std::atomic<bool> _picturesMissing{false};
    // False while text-only seeks keep every picture before the decoder.
    std::atomic<bool> _picturesWanted{true};
    // Whether the video sink holds up the preroll (it must not while no picture comes).
    bool _videoAsync = true;
    // Whether the current position's picture was prerolled with it.
    bool _pictureHere = false;
    // The last seek's wait ended without its preroll.
    bool _unsettled = false;
    // The demuxer has announced all its tracks (under _lock).
    bool _tracksAnnounced = false;
    // Marks this reader posted on its bus and its loop has seen (under _lock).
    int _marksSeen = 0;
};

} // namespace Hv::Module::Utility::Video
