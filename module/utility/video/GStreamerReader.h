#pragma once

#include "gstreamer_export.h"

#include "GStreamer.h"
#include "SinkBuffer.h"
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
class GSTREAMER_EXPORT GStreamerReader : public GStreamer
{
    Q_OBJECT

public:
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

    void SeekFrame(quint64 position);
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

private:
    static GstFlowReturn NewSampleProcessor(GstElement* sink, gpointer data);
    void BuildChain(int track, GstPad* pad);
    // The segment descriptor of the current frame with its metadata.
    Setting::SegmentParameters ReadSegmentHere();
    // Expected characters in a timing sample: 20, or 16 for a legacy file.
    int _timingDigits = 20;
    // What the video pad's caps said, kept until the owner's thread takes them.
    std::atomic<int> _padWidth{0};
    std::atomic<int> _padHeight{0};
    std::atomic<int> _padRate{0};
};

} // namespace Hv::Module::Utility::Video
