#include "GStreamerReader.h"

#include "RecordingFormat.h"
#include "entity/Bucket.h"
#include "tool/Logger.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

#include <gst/app/gstappsink.h>

#include <chrono>
#include <limits>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

namespace Hv::Module::Utility::Video
{

using Exception::ErrorHandler;
using Exception::MessageHandler;

namespace
{

const char* const SinkNames[] = {"VideoFrame",      "RaceTitles",       "TimeSubtitles",
                                 "TimingSubtitles", "ContentSubtitles", "MetadataSubtitles"};
const char* const LinkTexts[] = {"Video",        "subtitles track", "time track",
                                 "timing track", "content track",   "metadata track"};
const char* const MissingTexts[] = {"No video track", "No subtitles track", "No time track",
                                    "No timing track", "No content track"};

// Fresh memory from the allocator faults a page at a time as the copy first
// touches it, which costs more than the copy itself on some (virtual) machines:
// the pages are made present in one call instead. Best effort.
void PrefaultPages(uchar* data, gsize size)
{
#ifdef MADV_POPULATE_WRITE
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    if (page == 0 || size < 16 * page)
        return;
    const quintptr first = (quintptr(data) + page - 1) / page * page;
    const quintptr end = (quintptr(data) + size) / page * page;
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

// The size a JPEG picture's frame header (its SOFn segment) states; false when
// no frame header comes before the scan. Only the markers are read: the
// segments before it are a few hundred bytes of tables.
bool PictureSize(const guint8* data, gsize size, int& width, int& height)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    gsize at = 2;
    while (at + 1 < size)
    {
        if (data[at] != 0xFF)
            return false;
        const guint8 marker = data[at + 1];
        if (marker == 0xFF)
        {
            ++at; // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
        {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9 || at + 4 > size)
            return false;
        const gsize length = gsize(data[at + 2]) << 8 | data[at + 3];
        if (length < 2)
            return false;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
        {
            if (length < 7 || at + 9 > size)
                return false;
            height = data[at + 5] << 8 | data[at + 6];
            width = data[at + 7] << 8 | data[at + 8];
            return true;
        }
        at += 2 + length;
    }
    return false;
}

// Whether a picture has the recording's size. A damaged frame header claims
// another, and the decoder would renegotiate the stream for that one picture.
bool PictureFits(GstBuffer* buffer, int width, int height)
{
    if (width <= 0 || height <= 0)
        return true;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
        return false;
    int pictureWidth = 0;
    int pictureHeight = 0;
    const bool found = PictureSize(map.data, map.size, pictureWidth, pictureHeight);
    gst_buffer_unmap(buffer, &map);
    return found && pictureWidth == width && pictureHeight == height;
}

QString PadName(GstPad* pad)
{
    gchar* name = gst_pad_get_name(pad);
    const QString text = QString::fromUtf8(name);
    g_free(name);
    return text;
}

} // namespace

GStreamerReader::GStreamerReader()
{
    SetWaitTimeout(DefaultCallTimeout);
    Initialize(QString());
}

GStreamerReader::~GStreamerReader() = default;

void GStreamerReader::Initialize(const QString& path)
{
    _description = Setting::VideoFileParameters();
    _description.Width = 0;
    _description.Height = 0;
    _description.Framerate = 0;
    _description.Path = path;
    _position = NoPosition;
    for (int track = 0; track < TrackCount; ++track)
    {
        _chains[track] = false;
        _tracks[track] = false;
        _samples[track] = false;
        _sinks[track] = nullptr;
    }
    _demuxer = nullptr;
    _timingFactor = 1;
    _timingDigits = 20;
    _cutShort = false;
    _frameDuration = 0;
    _streamDuration = 0;
    _padWidth = 0;
    _padHeight = 0;
    _padRate = 0;
    _pictureLimit = NoPosition;
    _pictureDecoded = false;
    _picturesWanted = true;
    _videoAsync = true;
    _pictureHere = false;
    _unsettled = false;
    _pictureCame = false;
    _picturesMissing = false;
    QMutexLocker locker(&_lock);
    _tracksAnnounced = false;
}

void GStreamerReader::InitPipeline(const QString& name, const QString& path, PadConnector padAdded,
                                   NoMorePadsConnector noMorePads)
{
    MakePipeline(name);
    const QList<GstElement*> made = MakeElements(
        [this](QList<GstElement*>& elements)
        {
            elements << MakeElement(QStringLiteral("filesrc"), QStringLiteral("Reader"))
                     << MakeElement(QStringLiteral("capsfilter"), QStringLiteral("FileFilter"), MakeFileCap())
                     << MakeElement(QStringLiteral("matroskademux"), QStringLiteral("Demuxer"));
        });
    GstElement* source = made.at(0);
    GstElement* filter = made.at(1);
    GstElement* demuxer = made.at(2);
    g_object_set(source, "location", path.toUtf8().constData(), nullptr);
    gst_bin_add_many(GST_BIN(_pipeline), source, filter, demuxer, nullptr);
    _demuxer = demuxer;
    g_signal_connect(demuxer, "pad-added", G_CALLBACK(padAdded), this);
    g_signal_connect(demuxer, "no-more-pads", G_CALLBACK(noMorePads), this);
    if (!gst_element_link_many(source, filter, demuxer, nullptr))
        throw EngineError(4102, QStringLiteral("Common"));
}

void GStreamerReader::ActivateVideoChain()
{
    _chains[VideoTrack] = true;
}

void GStreamerReader::ActivateSubtitleChain()
{
    _chains[TitlesTrack] = true;
}

void GStreamerReader::ActivateTimeChain()
{
    _chains[TimeTrack] = true;
}

void GStreamerReader::ActivateTimingChain()
{
    _chains[TimingTrack] = true;
}

void GStreamerReader::ActivateContentChain()
{
    _chains[ContentTrack] = true;
}

void GStreamerReader::ActivateMetadataChain()
{
    _chains[MetadataTrack] = true;
}

void GStreamerReader::NewPadAddedProcessor(GstElement*, GstPad* pad)
{
    const QString name = PadName(pad);
    int track = -1;
    if (name.startsWith(QLatin1Char('v')))
    {
        track = VideoTrack;
        GstCaps* caps = gst_pad_get_current_caps(pad);
        const GstStructure* structure = caps != nullptr ? gst_caps_get_structure(caps, 0) : nullptr;
        int numerator = 0;
        int denominator = 0;
        int width = 0;
        int height = 0;
        if (structure == nullptr ||
            !gst_structure_get_fraction(structure, "framerate", &numerator, &denominator) || numerator <= 0)
            RegisterError(EngineError(4109, QStringLiteral("framerate")));
        if (structure == nullptr || !gst_structure_get_int(structure, "width", &width))
            RegisterError(EngineError(4109, QStringLiteral("width")));
        if (structure == nullptr || !gst_structure_get_int(structure, "height", &height))
            RegisterError(EngineError(4109, QStringLiteral("height")));
        if (caps != nullptr)
            gst_caps_unref(caps);
        _padWidth = width;
        _padHeight = height;
        _padRate = numerator;
    }
    else if (name.size() >= 10 && name.at(0) == QLatin1Char('s') && name.at(9) >= QLatin1Char('0') &&
             name.at(9) <= QLatin1Char('4'))
    {
        track = TitlesTrack + (name.at(9).toLatin1() - '0');
    }
    if (track < 0)
        return;
    _tracks[track] = true;
    if (!_chains[track])
        return;
    try
    {
        BuildChain(track, pad);
    }
    catch (const ErrorHandler& error)
    {
        RegisterError(error);
    }
}

void GStreamerReader::MakeChain(int track, QList<GstElement*>& chain)
{
    if (track == VideoTrack)
    {
        chain << MakeElement(QStringLiteral("capsfilter"), QStringLiteral("VideoFilter"), MakeVideoCap())
              << MakeElement(QStringLiteral("queue"), QStringLiteral("VideoQueue"))
              << MakeElement(QStringLiteral("jpegdec"), QStringLiteral("VideoDecoder"))
              << MakeElement(QStringLiteral("capsfilter"), QStringLiteral("VideoFormatImage"),
                             MakeVideoCapImageEmpty())
              << MakeElement(QStringLiteral("queue"), QStringLiteral("ImagesQueue"))
              << MakeElement(QStringLiteral("videoconvert"), QStringLiteral("VideoConvertor"))
              << MakeElement(QStringLiteral("capsfilter"), QStringLiteral("VideoFormatRaw"),
                             MakeVideoCapRawEmpty());
    }
    else
    {
        static const char* const Prefixes[] = {"", "Titles", "Time", "Timing", "Content", "Metadata"};
        static const char* const Queues[] = {
            "", "TitleQueue", "TimeQueue", "TimingQueue", "ContentQueue", "MetadataQueue"};
        // Any text format: the demuxer offers the written UTF-8 tracks as Pango markup.
        chain << MakeElement(QStringLiteral("capsfilter"),
                             QLatin1String(Prefixes[track]) + QStringLiteral("Filter"),
                             gst_caps_new_empty_simple("text/x-raw"))
              << MakeElement(QStringLiteral("queue"), QLatin1String(Queues[track]));
    }
    chain << MakeElement(QStringLiteral("appsink"), QLatin1String(SinkNames[track]));
}

void GStreamerReader::BuildChain(int track, GstPad* pad)
{
    const QList<GstElement*> chain =
        MakeElements([this, track](QList<GstElement*>& elements) { MakeChain(track, elements); });
    GstElement* const sink = chain.last();
    g_object_set(sink, "emit-signals", TRUE, "sync", FALSE, nullptr);
    g_signal_connect(sink, "new-sample", G_CALLBACK(&GStreamerReader::NewSampleProcessor), this);
    if (track == VideoTrack)
    {
        // The demuxer may read only a few pictures ahead of the one prerolled.
        g_object_set(chain.at(1), "max-size-buffers", guint(4), "max-size-bytes", guint(0), "max-size-time",
                     guint64(0), nullptr);
        GstPad* decoderPad = gst_element_get_static_pad(chain.at(2), "sink");
        gst_pad_add_probe(decoderPad, GstPadProbeType(GST_PAD_PROBE_TYPE_BLOCK | GST_PAD_PROBE_TYPE_BUFFER),
                          &GStreamerReader::PictureGate, this, nullptr);
        gst_object_unref(decoderPad);
        GstPad* decodedPad = gst_element_get_static_pad(chain.at(2), "src");
        gst_pad_add_probe(decodedPad,
                          GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                          &GStreamerReader::PictureDecoded, this, nullptr);
        gst_object_unref(decodedPad);
        GstPad* inputPad = gst_element_get_static_pad(chain.first(), "sink");
        gst_pad_add_probe(inputPad, GST_PAD_PROBE_TYPE_BUFFER, &GStreamerReader::PictureCame, this, nullptr);
        gst_object_unref(inputPad);
    }
    else
    {
        g_signal_connect(chain.at(1), "overrun", G_CALLBACK(&GStreamerReader::TextQueueFull), this);
    }
    // A chain that the track cannot reach would hold up the pipeline's preroll
    // for good: it leaves the pipeline again, its error queued. Nothing flows on
    // the pad before this callback returns, so the chain comes up only once
    // linked; until then the pipeline, which may still be pausing its children
    // on the owner's thread, must not bring it up either.
    for (GstElement* element : chain)
    {
        gst_element_set_locked_state(element, TRUE);
        gst_bin_add(GST_BIN(_pipeline), element);
    }
    for (int i = 0; i + 1 < chain.size(); ++i)
    {
        if (!gst_element_link(chain.at(i), chain.at(i + 1)))
        {
            RegisterError(EngineError(4102, QLatin1String(LinkTexts[track])));
            RemoveChain(chain);
            return;
        }
    }
    GstPad* sinkPad = gst_element_get_static_pad(chain.first(), "sink");
    const bool linked = gst_pad_link(pad, sinkPad) == GST_PAD_LINK_OK;
    gst_object_unref(sinkPad);
    if (!linked)
    {
        gchar* name = gst_element_get_name(chain.first());
        RegisterError(EngineError(4102, QString::fromUtf8(name)));
        g_free(name);
        RemoveChain(chain);
        return;
    }
    for (int i = chain.size() - 1; i >= 0; --i)
    {
        gst_element_set_locked_state(chain.at(i), FALSE);
        gst_element_sync_state_with_parent(chain.at(i));
    }
    _sinks[track] = sink;
}

void GStreamerReader::RemoveChain(const QList<GstElement*>& chain)
{
    for (GstElement* element : chain)
    {
        gst_element_set_state(element, GST_STATE_NULL);
        gst_bin_remove(GST_BIN(_pipeline), element);
    }
}

void GStreamerReader::NoMorePadsProcessor(GstElement*)
{
    for (int track = VideoTrack; track <= ContentTrack; ++track)
    {
        if (!_tracks[track])
            RegisterError(EngineError(4003, QLatin1String(MissingTexts[track])));
    }
    if (!_tracks[MetadataTrack])
        RegisterWarning(MessageHandler(1, QStringLiteral("No metadata track")));
    ValidatePipeline();
    QMutexLocker locker(&_lock);
    _tracksAnnounced = true;
    _queueChanged.wakeAll();
}

GstFlowReturn GStreamerReader::NewSampleProcessor(GstElement* sink, gpointer data)
{
    auto* reader = static_cast<GStreamerReader*>(data);
    for (int track = 0; track < TrackCount; ++track)
    {
        if (reader->_sinks[track] == sink)
            reader->_samples[track] = true;
    }
    return GST_FLOW_OK;
}

GstPadProbeReturn GStreamerReader::PictureGate(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    const auto* reader = static_cast<const GStreamerReader*>(data);
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    const quint64 limit = reader->_pictureLimit.load();
    const bool sought = buffer == nullptr || limit == NoPosition || !GST_BUFFER_PTS_IS_VALID(buffer) ||
                        GST_BUFFER_PTS(buffer) <= limit;
    // A text-only seek: the pictures up to the frame go (their cluster may hold
    // the frame's texts behind them), later ones wait.
    if (!reader->_picturesWanted.load())
        return sought ? GST_PAD_PROBE_DROP : GST_PAD_PROBE_OK;
    if (sought || !reader->_pictureDecoded.load())
    {
        // A picture of another size than the recording's is damaged: it goes
        // as one the decoder rejects, and the next one prerolls instead.
        if (buffer != nullptr && !PictureFits(buffer, reader->_padWidth.load(), reader->_padHeight.load()))
            return GST_PAD_PROBE_DROP;
        return GST_PAD_PROBE_PASS;
    }
    // Blocks; the flush of the next seek drops it.
    return GST_PAD_PROBE_OK;
}

GstPadProbeReturn GStreamerReader::PictureCame(GstPad*, GstPadProbeInfo*, gpointer data)
{
    static_cast<GStreamerReader*>(data)->_pictureCame = true;
    return GST_PAD_PROBE_REMOVE;
}

void GStreamerReader::TextQueueFull(GstElement*, gpointer data)
{
    // The demuxer hands out the blocks in file order on this thread: a second
    // of texts has gone by, and every picture stored among them would have
    // reached the video chain first. None did: the track's blocks name a track
    // the header does not hold. The video sink would wait for a picture for good,
    // as the demuxer sends a lagging picture track nothing before it is three
    // seconds ahead of it, and the full text queues stop it before that.
    auto* reader = static_cast<GStreamerReader*>(data);
    if (reader->_sinks[VideoTrack] == nullptr || reader->_pictureCame.load() ||
        reader->_picturesMissing.exchange(true))
        return;
    reader->RegisterError(EngineError(4003, QStringLiteral("Empty content track")));
}

GstPadProbeReturn GStreamerReader::PictureDecoded(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    auto* reader = static_cast<GStreamerReader*>(data);
    if ((GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_FLUSH) != 0)
    {
        // The decoder may still give out a picture of the stream before the
        // seek while the seek is being made; it is flushed, and must not count
        // for the frame sought, or a damaged picture there would leave the
        // gate shut on the next frame's. Pictures after the flush start over.
        if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_FLUSH_STOP)
            reader->_pictureDecoded = false;
        return GST_PAD_PROBE_OK;
    }
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    const quint64 limit = reader->_pictureLimit.load();
    // Pictures of an earlier seek's frame do not count.
    if (buffer != nullptr && limit != NoPosition && GST_BUFFER_PTS_IS_VALID(buffer) &&
        GST_BUFFER_PTS(buffer) + reader->_frameDuration >= limit)
        reader->_pictureDecoded = true;
    return GST_PAD_PROBE_OK;
}

SinkBuffer GStreamerReader::PullBuffer(GstElement* sink)
{
    SinkBuffer result;
    if (sink == nullptr)
        return result;
    // The sample the last seek prerolled: a paused appsink hands its preroll
    // sample out only once, and the flush of the next seek clears this one.
    GstSample* sample = nullptr;
    g_object_get(sink, "last-sample", &sample, nullptr);
    if (sample == nullptr)
        return result;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer != nullptr && gst_buffer_map(buffer, &map, GST_MAP_READ))
    {
        result.data = QByteArray(reinterpret_cast<const char*>(map.data), int(map.size));
        result.size = int(map.size);
        result.time = GST_BUFFER_PTS(buffer);
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    if (sink != _sinks[VideoTrack] && result.size > 0)
    {
        result.data = RecordingFormat::TextFromMarkup(result.data);
        result.size = result.data.size();
    }
    return result;
}

int GStreamerReader::PullBuffer(GstElement* sink, char* area)
{
    const SinkBuffer buffer = PullBuffer(sink);
    memset(area, 0, sizeof(_timingArea));
    memcpy(area, buffer.data.constData(), size_t(qMin(buffer.size, int(sizeof(_timingArea)))));
    // The whole sample's size, so a longer text is told apart from a timing text.
    return buffer.size;
}

quint64 GStreamerReader::ExtractData(const QString& text, int& index)
{
    quint64 value = 0;
    while (index < text.size() && text.at(index) != QLatin1Char(';'))
    {
        if (text.at(index).isDigit())
            value = value * 10 + quint64(text.at(index).digitValue());
        ++index;
    }
    if (index < text.size())
        ++index;
    return value;
}

quint64 GStreamerReader::GetTimingData()
{
    const int size = PullBuffer(_sinks[TimingTrack], _timingArea);
    if (size == 0)
        return 0;
    if (size != _timingDigits)
        throw EngineError(4006, QStringLiteral("wrong time of the frame"));
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
    {
        const char c = _timingArea[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0 || value > (std::numeric_limits<quint64>::max() >> 4))
            throw EngineError(4006, QStringLiteral("wrong time of the frame"));
        value = (value << 4) | quint64(digit);
    }
    const quint64 limit = quint64(std::numeric_limits<qint64>::max());
    if (value > limit / _timingFactor)
        throw EngineError(4006, QStringLiteral("wrong time of the frame"));
    return value * _timingFactor;
}

quint64 GStreamerReader::GetTimingData(quint64 position)
{
    SeekTextFrame(position);
    return GetTimingData();
}

int GStreamerReader::GetTimingDataSize()
{
    SeekFrame(0);
    return PullBuffer(_sinks[TimingTrack], _timingArea);
}

Setting::SegmentParameters GStreamerReader::GetContentData()
{
    Setting::SegmentParameters segment;
    segment.Healty = false;
    segment.Index = 0;
    segment.FirstFrame = 0;
    segment.Time = 0;
    segment.Lenght = 0;
    const SinkBuffer buffer = PullBuffer(_sinks[ContentTrack]);
    if (buffer.size == 0)
        return segment;
    quint64 index = 0;
    quint64 first = 0;
    quint64 start = 0;
    const quint64 limit = quint64(std::numeric_limits<qint64>::max());
    if (!RecordingFormat::ReadContentText(buffer.data, index, first, start) || index > quint64(INT_MAX) ||
        start > limit / _timingFactor)
        return segment;
    segment.Healty = true;
    segment.Index = int(index);
    segment.FirstFrame = first;
    segment.Time = start * _timingFactor;
    return segment;
}

Setting::SegmentParameters GStreamerReader::GetContentData(quint64 position)
{
    SeekTextFrame(position);
    return GetContentData();
}

QString GStreamerReader::GetMetadata()
{
    if (_sinks[MetadataTrack] == nullptr)
        return QString();
    return QString::fromUtf8(PullBuffer(_sinks[MetadataTrack]).data);
}

bool GStreamerReader::IsCurrentSample(quint64 time) const
{
    // A damaged picture is dropped by the decoder, which then prerolls the next
    // frame's, and past the end of a file cut short nothing comes: a sample
    // counts only when it is this frame's own. The decoder clips a frame's start
    // to the seek target, the frame's middle.
    const quint64 half = _frameDuration / 2;
    return time != NoPosition && _position != NoPosition && time + half >= _position && time <= _position + half;
}

Entity::VideoFrame GStreamerReader::GetVideoData()
{
    Entity::VideoFrame frame;
    const SinkBuffer buffer = PullBuffer(_sinks[VideoTrack]);
    if (buffer.size == 0 || !IsCurrentSample(buffer.time))
        return frame;
    frame.size = buffer.size;
    frame.data = buffer.data;
    return frame;
}

bool GStreamerReader::ReadVideoData(Entity::DeviceFrame& frame)
{
    frame.Size = 0;
    GstElement* sink = _sinks[VideoTrack];
    if (sink == nullptr)
        return false;
    GstSample* sample = nullptr;
    g_object_get(sink, "last-sample", &sample, nullptr);
    if (sample == nullptr)
        return false;
    bool read = false;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer != nullptr && IsCurrentSample(GST_BUFFER_PTS(buffer)) &&
        gst_buffer_map(buffer, &map, GST_MAP_READ))
    {
        // A whole picture is several megabytes: one copy, into memory the frame owns.
        read = map.size > 0 && map.size <= gsize(INT_MAX) && frame.InitializeFrame(int(map.size));
        if (read)
        {
            PrefaultPages(frame.GetPixels(), map.size);
            read = frame.FillFrame(map.data);
        }
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    if (!read)
        frame.Size = 0;
    return read;
}

void GStreamerReader::ReadVideoFile()
{
    const CallDeadline call(*this);
    PauseElement(_pipeline);
    WaitTracksPrerolled();
    ThrowQueuedError();
    // A file that ends before its first frame prerolls at its end without a
    // sample, and the demuxer then answers no seek at all. A text track without
    // a sample there (its blocks name a track the header does not hold)
    // prerolls on the demuxer's gap instead, sent only once the demuxer has read
    // far beyond it: a seek, which lets the pictures run only up to its frame,
    // would wait for that track in vain. The timing track is always read.
    for (int track = TitlesTrack; track < TrackCount; ++track)
    {
        if ((track == TimingTrack || _sinks[track] != nullptr) && SampleTime(_sinks[track]) == NoPosition)
            throw EngineError(4003, QStringLiteral("Empty content track"));
    }
    _frameDuration = RecordingFormat::FrameDuration(_padRate);
    if (_frameDuration == 0)
        throw EngineError(4109, QStringLiteral("framerate"));
    _description.Framerate = int(_padRate);
    _description.Width = int(_padWidth);
    _description.Height = int(_padHeight);
    SeekFrame(0);
    const int size = PullBuffer(_sinks[TimingTrack], _timingArea);
    // Older files stored milliseconds in 16 digits; frame 0 decides for the file.
    if (size == 16)
    {
        _timingFactor = 1000;
        _timingDigits = 16;
    }
}

Setting::SegmentParameters GStreamerReader::ReadSegmentHere()
{
    Setting::SegmentParameters segment = GetContentData();
    segment.AddCategory(QStringLiteral("Metadata"), Entity::Bucket::FromJSON(GetMetadata()));
    return segment;
}

quint64 GStreamerReader::SampleTime(GstElement* sink)
{
    if (sink == nullptr)
        return NoPosition;
    GstSample* sample = nullptr;
    g_object_get(sink, "last-sample", &sample, nullptr);
    if (sample == nullptr)
        return NoPosition;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    const quint64 time =
        buffer != nullptr && GST_BUFFER_PTS_IS_VALID(buffer) ? GST_BUFFER_PTS(buffer) : NoPosition;
    gst_sample_unref(sample);
    return time;
}

bool GStreamerReader::IsWholeFrame(quint64 frame)
{
    SeekTextFrame(frame * _frameDuration);
    // A frame's samples are stored in track order, the metadata (or, without
    // it, the content) last: when that one is there, the frame is whole.
    GstElement* last = _sinks[MetadataTrack] != nullptr ? _sinks[MetadataTrack] : _sinks[ContentTrack];
    return IsCurrentSample(SampleTime(last));
}

quint64 GStreamerReader::CountWholeFrames(quint64 stated, bool& cut)
{
    cut = false;
    // Frame low - 1 is whole, frame high - 1 is not (high 0: not known yet).
    quint64 low = 1;
    quint64 high = 0;
    if (stated > 0 && IsWholeFrame(stated - 1))
    {
        // A file never finished states only the length the demuxer estimates
        // from its last cluster, a frame or two short: whole frames after it
        // count as well. A finished file's demuxer refuses a seek past its end.
        bool after = false;
        try
        {
            after = IsWholeFrame(stated);
        }
        catch (const ErrorHandler& error)
        {
            // Refused, not stalled: one that ran out of time answers nothing.
            if (error.Code != 4107 || _unsettled || WaitDeadline().hasExpired())
                throw;
        }
        if (!after)
            return stated;
        low = stated + 1;
    }
    else
    {
        // The file ends before the length it states, or states none (it was
        // never finished): the frames up to the first one missing are what
        // there is.
        if (!IsWholeFrame(0))
        {
            cut = true;
            return 0;
        }
        if (stated > low)
            high = stated;
    }
    cut = true;
    if (high == 0)
    {
        high = low * 2;
        while (IsWholeFrame(high - 1))
        {
            low = high;
            if (high > quint64(INT_MAX))
                return low;
            high *= 2;
        }
    }
    while (high - low > 1)
    {
        const quint64 middle = low + (high - low) / 2;
        if (IsWholeFrame(middle - 1))
            low = middle;
        else
            high = middle;
    }
    return low;
}

bool GStreamerReader::ReadableTime(quint64 frame, quint64& time)
{
    try
    {
        time = GetTimingData(frame * _frameDuration);
        return true;
    }
    catch (const ErrorHandler& error)
    {
        if (error.Code != 4006)
            throw;
    }
    return false;
}

bool GStreamerReader::ReadFrameTexts(quint64 frame, quint64& time, Setting::SegmentParameters& segment)
{
    if (!ReadableTime(frame, time))
        return false;
    segment = ReadSegmentHere();
    return bool(segment.Healty);
}

void GStreamerReader::ReadVideoSettings()
{
    const CallDeadline call(*this);
    const quint64 d = _frameDuration;
    if (_pipeline == nullptr || d == 0)
        throw EngineError(4107, QStringLiteral("pipeline not exist"));
    SeekTextFrame(0);
    _description.StartTime = GetTimingData();
    gint64 duration = 0;
    quint64 stated = 0;
    // Timecodes are whole milliseconds: round to the nearest frame.
    if (gst_element_query_duration(_pipeline, GST_FORMAT_TIME, &duration) && duration > 0)
        stated = (quint64(duration) + d / 2) / d;
    bool cut = false;
    const quint64 frames = CountWholeFrames(qMin(stated, quint64(INT_MAX)), cut);
    if (frames == 0)
        throw EngineError(4003, QStringLiteral("Empty content track"));
    // A file never finished may end right after a whole frame, and its demuxer then states
    // just the frames there are: its unfinished container tells that it was cut short.
    if (!cut && !RecordingFormat::IsFinished(QString(_description.Path)))
        cut = true;
    _streamDuration = frames * d;
    _description.Frames = int(frames);
    _description.Healty = !cut;
    _cutShort = cut;

    // The last frame whose time and segment descriptor can be read ends the
    // description; a damaged sample spoils a frame or two, not the file.
    quint64 lastFrame = frames - 1;
    quint64 endTime = 0;
    Setting::SegmentParameters last;
    for (quint64 tried = 0; !ReadFrameTexts(lastFrame, endTime, last) || quint64(last.FirstFrame) > lastFrame;
         ++tried)
    {
        if (lastFrame == 0 || tried + 1 >= DamagedFramesPassed)
            throw EngineError(4003, QStringLiteral("Empty content track"));
        --lastFrame;
    }
    _description.EndTime = endTime;

    Entity::Bucket content = _description.GetContent();
    content.ClearCategories();
    last.Lenght = frames - quint64(last.FirstFrame);
    content.AddCategory(QStringLiteral("Item 0"), last);
    const int segments = int(last.Index);
    int added = 1;
    while (quint64(last.FirstFrame) != 0 && added < segments)
    {
        if (quint64(added) >= frames)
            throw EngineError(4003, QStringLiteral("Empty content track"));
        // The previous segment's descriptor is on each of its frames: the
        // nearest readable one before this segment will do.
        Setting::SegmentParameters current;
        quint64 time = 0;
        quint64 frame = quint64(last.FirstFrame) - 1;
        for (quint64 tried = 0; !ReadFrameTexts(frame, time, current); ++tried)
        {
            if (frame == 0 || tried + 1 >= DamagedFramesPassed)
                throw EngineError(4003, QStringLiteral("Empty content track"));
            --frame;
        }
        // Each segment begins before the next one, or the walk would not end.
        if (quint64(current.FirstFrame) >= quint64(last.FirstFrame))
            throw EngineError(4003, QStringLiteral("Empty content track"));
        current.Lenght = quint64(last.FirstFrame) - quint64(current.FirstFrame);
        content.AddCategory(QStringLiteral("Item ") + QString::number(added), current);
        ++added;
        last = current;
    }
}

void GStreamerReader::SeekFrame(quint64 position)
{
    Seek(position, true);
}

void GStreamerReader::SeekTextFrame(quint64 position)
{
    Seek(position, false);
}

void GStreamerReader::Seek(quint64 position, bool pictures)
{
    if (_pipeline == nullptr)
        throw EngineError(4107, QStringLiteral("pipeline not exist"));
    GstElement* video = _sinks[VideoTrack];
    if (position == _position && (_pictureHere || !pictures || video == nullptr))
        return;
    // The seeks of all readers take turns. Waiting for this one's counts as a
    // wait of the call: another reader's stalled seek must not hold it up
    // beyond its deadline.
    std::unique_lock<QMutex> turn(FrameSeekMutex(), std::defer_lock);
    if (!turn.try_lock_for(std::chrono::milliseconds(qMax<qint64>(0, WaitDeadline().remainingTime()))))
        throw SeekPositionError(position);
    ThrowQueuedError();
    if (_unsettled)
        Settle();
    {
        // A stale completion must not end this seek's wait.
        QMutexLocker locker(&_lock);
        _messages.removeAll(PipelineMessage::AsyncDone);
    }
    // Timecodes are whole milliseconds, so a frame may start up to half a
    // millisecond after its nominal start: aim at the frame's middle.
    const quint64 target = position + _frameDuration / 2;
    _pictureDecoded = false;
    _pictureLimit = target;
    _picturesWanted = pictures;
    if (video != nullptr && _videoAsync != pictures)
    {
        g_object_set(video, "async", gboolean(pictures), nullptr);
        _videoAsync = pictures;
    }
    _pictureHere = false;
    if (!gst_element_seek(_pipeline, 1.0, GST_FORMAT_TIME,
                          GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), GST_SEEK_TYPE_SET,
                          gint64(target), GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE))
    {
        _position = NoPosition;
        throw EngineError(4107, QStringLiteral("seek error "));
    }
    _position = position;
    try
    {
        WaitPrerolled();
        _pictureHere = pictures && video != nullptr;
    }
    catch (const ErrorHandler&)
    {
        _position = NoPosition;
        _unsettled = true;
        {
            QMutexLocker locker(&_lock);
            if (!_errors.isEmpty())
                throw;
        }
        throw SeekPositionError(position);
    }
}

ErrorHandler GStreamerReader::SeekPositionError(quint64 position)
{
    // Where the pipeline is instead; -1 when it cannot say.
    gint64 reached = -1;
    if (!gst_element_query_position(_pipeline, GST_FORMAT_TIME, &reached))
        reached = -1;
    return EngineError(4107, QStringLiteral("seek position error in file ") + QString(_description.Path) +
                                 QStringLiteral(" for position ") + QString::number(position) +
                                 QStringLiteral(". current value is ") + QString::number(qint64(reached)));
}

void GStreamerReader::WaitPrerolled()
{
    const QDeadlineTimer deadline = WaitDeadline();
    StartWaitgLoop(PipelineMessage::AsyncDone);
    // The bus hands reports over on its own thread: the one just taken may be an
    // earlier preroll's, delivered after this wait began. Whether this preroll
    // has completed, the pipeline's state tells.
    WaitCommitted(_pipeline, deadline);
}

void GStreamerReader::WaitCommitted(GstElement* element, const QDeadlineTimer& deadline)
{
    switch (WaitState(element, deadline))
    {
    case GST_STATE_CHANGE_SUCCESS:
    case GST_STATE_CHANGE_NO_PREROLL:
        return;
    case GST_STATE_CHANGE_FAILURE:
        // The error that failed it follows on the bus.
        StartWaitgLoop(PipelineMessage::DurationChanged);
        break;
    default:
        break;
    }
    ThrowQueuedError();
    throw EngineError(4004, QStringLiteral("error during reading file"));
}

GstStateChangeReturn GStreamerReader::WaitState(GstElement* element, const QDeadlineTimer& deadline)
{
    // The element's own wait does not see the errors queued meanwhile: it is
    // taken a short slice at a time, and a queued error ends it at the next.
    constexpr qint64 SliceNs = 10 * qint64(GST_MSECOND);
    for (;;)
    {
        const qint64 left = deadline.isForever() ? SliceNs : qMax<qint64>(0, deadline.remainingTimeNSecs());
        const GstStateChangeReturn result =
            gst_element_get_state(element, nullptr, nullptr, GstClockTime(qMin(left, SliceNs)));
        if (result != GST_STATE_CHANGE_ASYNC || deadline.hasExpired())
            return result;
        QMutexLocker locker(&_lock);
        if (!_errors.isEmpty())
            return result;
    }
}

void GStreamerReader::WaitTracksPrerolled()
{
    // Not the pipeline's report that it has paused: the demuxer announces the
    // tracks on its own thread, and a sink whose preroll starts between the
    // pipeline's last change of a child's state and its own commit is left out
    // of it (GstBin), so that then no report comes at all.
    const QDeadlineTimer deadline = WaitDeadline();
    WaitUntil([this]() { return _tracksAnnounced || !_errors.isEmpty(); });
    // A track that cannot be read is reported before the tracks are all
    // announced: its error ends the opening, whatever the sinks do.
    ThrowQueuedError();
    // Each sink made for an announced track: prerolled on its first sample, or
    // on the end of a track without one.
    for (GstElement* sink : _sinks)
    {
        if (sink != nullptr)
            WaitCommitted(sink, deadline);
    }
    WaitCommitted(_pipeline, deadline);
}

void GStreamerReader::Settle()
{
    _unsettled = false;
    const QDeadlineTimer deadline = WaitDeadline();
    // A preroll that was only late completes now; one that cannot is cancelled
    // by the next flush and reports nothing.
    WaitState(_pipeline, qMin(QDeadlineTimer(1000, Qt::PreciseTimer), deadline));
    // Whatever it posted is on the bus before this mark: once the loop has seen
    // the mark, the report is queued and can be dropped.
    int wanted = 0;
    {
        QMutexLocker locker(&_lock);
        wanted = _marksSeen + 1;
    }
    gst_bus_post(_bus, gst_message_new_application(GST_OBJECT(_pipeline), gst_structure_new_empty("ReaderMark")));
    ActivateMainLoop();
    QMutexLocker locker(&_lock);
    // An error ends it too: the next wait throws it.
    while (_marksSeen < wanted && _errors.isEmpty() && !deadline.hasExpired())
        _queueChanged.wait(&_lock, deadline);
    _messages.removeAll(PipelineMessage::AsyncDone);
}

void GStreamerReader::SeekSegment(quint64 start, quint64 stop)
{
    QMutexLocker seekLocker(&SegmentSeekMutex());
    if (_pipeline == nullptr)
        throw EngineError(4107, QStringLiteral("pipeline not exist"));
    PauseElement(_pipeline);
    {
        QMutexLocker locker(&_lock);
        _messages.removeAll(PipelineMessage::AsyncDone);
    }
    // Played through: every picture of the segment is wanted.
    _pictureLimit = NoPosition;
    _picturesWanted = true;
    if (_sinks[VideoTrack] != nullptr && !_videoAsync)
    {
        g_object_set(_sinks[VideoTrack], "async", TRUE, nullptr);
        _videoAsync = true;
    }
    _pictureHere = false;
    if (!gst_element_seek(_pipeline, 1.0, GST_FORMAT_TIME,
                          GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_SEGMENT | GST_SEEK_FLAG_ACCURATE),
                          GST_SEEK_TYPE_SET, gint64(start + _frameDuration / 2), GST_SEEK_TYPE_SET,
                          gint64(stop)))
        throw EngineError(4107, QStringLiteral("seek error "));
    _position = NoPosition;
    WaitPrerolled();
    for (auto& sample : _samples)
        sample = false;
    PlayElement(_pipeline);
    // Bounded, unlike waiting for a sample on every sink: a sparse track may
    // deliver nothing within the segment.
    StartWaitgLoop(PipelineMessage::SegmentDone);
    PauseElement(_pipeline);
}

void GStreamerReader::StepFrame(qint64 frames)
{
    if (_pipeline == nullptr)
        throw EngineError(4107, QStringLiteral("pipeline not exist"));
    if (_frameDuration == 0 || _position == NoPosition)
        throw EngineError(4107, QStringLiteral("pipeline not exist"));
    // A frame-exact seek: the step event refuses a negative rate.
    const qint64 current = qint64(_position / _frameDuration);
    const qint64 target = qMax<qint64>(0, current + frames);
    SeekFrame(quint64(target) * _frameDuration);
}

void GStreamerReader::DeactivatePipeline()
{
    ClosePipeline();
    for (auto& sink : _sinks)
        sink = nullptr;
    _demuxer = nullptr;
    _position = NoPosition;
}

int GStreamerReader::CallbackProcessor(GstBus*, GstMessage* message)
{
    switch (GST_MESSAGE_TYPE(message))
    {
    case GST_MESSAGE_EOS:
        RegisterMessage(PipelineMessage::EndOfStream);
        break;
    case GST_MESSAGE_ERROR:
    {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        Tool::Logger::Trace(QStringLiteral("throw"),
                            QString::fromUtf8(error != nullptr ? error->message : "reading failed"));
        if (error != nullptr)
            g_error_free(error);
        RegisterError(EngineError(4004, QStringLiteral("error during reading file")));
        break;
    }
    case GST_MESSAGE_WARNING:
    {
        GError* error = nullptr;
        gst_message_parse_warning(message, &error, nullptr);
        RegisterWarning(MessageHandler(1, QString::fromUtf8(error != nullptr ? error->message : "")));
        if (error != nullptr)
            g_error_free(error);
        break;
    }
    case GST_MESSAGE_SEGMENT_DONE:
        RegisterMessage(PipelineMessage::SegmentDone);
        break;
    case GST_MESSAGE_DURATION_CHANGED:
    {
        // The owner's thread queries the duration itself when it needs it.
        RegisterMessage(PipelineMessage::DurationChanged);
        break;
    }
    case GST_MESSAGE_ASYNC_DONE:
        RegisterMessage(PipelineMessage::AsyncDone);
        break;
    case GST_MESSAGE_APPLICATION:
        if (gst_message_has_name(message, "ReaderMark"))
        {
            QMutexLocker locker(&_lock);
            ++_marksSeen;
            _queueChanged.wakeAll();
        }
        break;
    default:
        break;
    }
    return TRUE;
}

} // namespace Hv::Module::Utility::Video
