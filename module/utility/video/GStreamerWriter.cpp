/*
 * Builds a pipeline that turns each frame into one JPEG sample and five text samples and muxes all
 * six tracks into one Matroska file. Initialize sets sizes and frame duration, InitPipeline and
 * ActivateCommonChain must come next because every track chain links to the muxer, and the push
 * methods then feed the sources. Each track has a time buffer that carries no data: its timestamp
 * stamps the next sample and moves on one frame duration after each successful track push. The
 * caller's thread pushes, while streaming threads report progress through pad probes and bus
 * messages through CallbackProcessor, meeting under _lock or in atomics. DeactivatePipeline ends
 * all sources and waits for the end of stream; ReleasePipeline alone drops the pipeline without
 * finishing the file.
 */
#include "GStreamerWriter.h"

#include "RecordingFormat.h"
#include "tool/Logger.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutexLocker>

#include <gst/app/gstappsrc.h>

#include <cerrno>
#include <sys/stat.h>

namespace Hv::Module::Utility::Video
{

using Exception::ErrorHandler;
using Exception::MessageHandler;

namespace
{
// Called by GStreamer when the wrapped memory is freed, possibly on a streaming thread; deleting
// the heap copy gives up the pipeline's share of the pixels.
void ReleaseSharedFrame(gpointer data)
{
    delete static_cast<Entity::DeviceFrame*>(data);
}

// Gives "source: message (detail)", leaving out what is absent. Whatever is not an error is parsed
// as a warning, so only those two message types may come in.
QString MessageText(GstMessage* message)
{
    GError* error = nullptr;
    gchar* debug = nullptr;
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
        gst_message_parse_error(message, &error, &debug);
    else
        gst_message_parse_warning(message, &error, &debug);
    QString text = QString::fromUtf8(GST_OBJECT_NAME(GST_MESSAGE_SRC(message)));
    if (error != nullptr)
        text += QStringLiteral(": ") + QString::fromUtf8(error->message);
    if (debug != nullptr)
        text += QStringLiteral(" (") + QString::fromUtf8(debug) + QLatin1Char(')');
    // The parse call hands both over to the caller. g_free takes null, g_error_free does not.
    if (error != nullptr)
        g_error_free(error);
    g_free(debug);
    return text;
}

// The file sink's error in the system's words: a full disk is ENOSPC's text;
// otherwise the sink's detail ends with strerror ("system error: Read-only file
// system"), and the message itself says it when there is no detail.
QString SinkReason(GstMessage* message)
{
    GError* error = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(message, &error, &debug);
    QString reason;
    // Error codes are unique only within their domain, so both are compared.
    if (error != nullptr && error->domain == GST_RESOURCE_ERROR && error->code == GST_RESOURCE_ERROR_NO_SPACE_LEFT)
        reason = qt_error_string(ENOSPC);
    else if (debug != nullptr)
    {
        // Only the detail's last line holds the system's words: "...open_file ():\nsystem error:
        // Read-only file system" becomes "Read-only file system". An empty result falls back to
        // the message below.
        reason = QString::fromUtf8(debug).split(QLatin1Char('\n')).last().trimmed();
        const QString prefix = QStringLiteral("system error: ");
        if (reason.startsWith(prefix))
            reason = reason.mid(prefix.size());
    }
    if (reason.isEmpty() && error != nullptr)
        reason = QString::fromUtf8(error->message);
    if (error != nullptr)
        g_error_free(error);
    g_free(debug);
    return reason;
}

// Matches the element name ActivateCommonChain gives the file sink; renaming it in one place only
// would turn write failures into the general error.
bool IsSinkMessage(GstMessage* message)
{
    return g_strcmp0(GST_OBJECT_NAME(GST_MESSAGE_SRC(message)), "Recorder") == 0;
}
} // namespace

// Both values go into one arg call, so a "%2" inside the path is not taken for the reason's place.
ErrorHandler GStreamerWriter::WriteError(int code, const QString& path, const QString& reason)
{
    return EngineError(code, tr("Recording cannot be written to %1: %2").arg(QDir::toNativeSeparators(path), reason));
}

GStreamerWriter::GStreamerWriter()
{
    RegisterCallbackConnector(&GStreamer::BusConnector);
    Initialize(QString(), 0, 0, 0);
}

GStreamerWriter::~GStreamerWriter()
{
    ReleasePipeline();
}

// Expects the previous pipeline to be released already: ReleaseTracks forgets the elements here
// but does not stop them.
void GStreamerWriter::Initialize(const QString& path, int width, int height, int rate)
{
    _description = Setting::VideoFileParameters();
    _description.Path = path;
    _description.Width = width;
    _description.Height = height;
    _description.Framerate = rate;
    _description.Frames = 0;
    // Three bytes a pixel, widened before multiplying so that large sizes do not overflow int:
    // 1920 × 1080 × 3 = 6,220,800.
    _imageSize = qint64(width) * qint64(height) * 3;
    _frameDuration = RecordingFormat::FrameDuration(rate);
    ReleaseTracks();
}

// At least one frame, because with a bound of 0 WaitForVideoRoom would never find room. A change
// counts for that wait at once, but for the source's own max-bytes only when the next video chain
// is built.
void GStreamerWriter::SetVideoQueueFrames(int frames)
{
    _videoQueueFrames = qMax(1, frames);
}

int GStreamerWriter::GetVideoQueueFrames() const
{
    return _videoQueueFrames.load();
}

void GStreamerWriter::InitPipeline(const QString& name)
{
    MakePipeline(name);
}

void GStreamerWriter::ActivateCommonChain(const QString& path)
{
    _muxer = MakeElement(QStringLiteral("matroskamux"), QStringLiteral("Container"));
    gst_bin_add(GST_BIN(_pipeline), _muxer);
    // Every JPEG is a key frame: a cluster per frame makes every frame an exact,
    // cheap seek target.
    g_object_set(_muxer, "min-cluster-duration", G_GINT64_CONSTANT(0), nullptr);
    _sink = MakeElement(QStringLiteral("filesink"), QStringLiteral("Recorder"));
    gst_bin_add(GST_BIN(_pipeline), _sink);
    g_object_set(_sink, "location", path.toUtf8().constData(), nullptr);
    if (!gst_element_link(_muxer, _sink))
        throw EngineError(4102, QStringLiteral("Storage"));
    // Cleared before data flows, so a block of the previous file cannot make FrameReachedFile true
    // for this one.
    _firstBlockEnd = 0;
    GstPad* pad = gst_element_get_static_pad(_sink, "sink");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &GStreamerWriter::OnFileData, this, nullptr);
    gst_object_unref(pad);
}

// Runs on a streaming thread for each buffer on its way into the file, and notes where the first
// frame block ends; 0 stands for none yet.
GstPadProbeReturn GStreamerWriter::OnFileData(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    auto* writer = static_cast<GStreamerWriter*>(data);
    // The container's header carries no decoding time; every block of a frame does.
    const GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    if (writer->_firstBlockEnd.load() == 0 && buffer != nullptr && GST_BUFFER_DTS_IS_VALID(buffer) &&
        GST_BUFFER_OFFSET_END_IS_VALID(buffer))
        writer->_firstBlockEnd = GST_BUFFER_OFFSET_END(buffer);
    return GST_PAD_PROBE_OK;
}

QString GStreamerWriter::GetWriteFailure() const
{
    QMutexLocker locker(&_lock);
    return _writeFailure;
}

// Looks the file up by name on purpose: on POSIX systems writing to an open file goes on without
// an error after its name is deleted.
void GStreamerWriter::CheckFileInPlace()
{
    const QString path = _description.Path;
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        return;
    const ErrorHandler error = WriteError(4004, path, qt_error_string(errno));
    // While the pipeline exists the error is also queued, so later frames are refused with it.
    // When FinishFile checks after the release, the throw alone carries it.
    if (_pipeline != nullptr)
        RegisterError(error);
    throw error;
}

// Gives -1 for a missing file, an empty path or anything but a regular file, and 0 for an existing
// empty one, which RemoveReservedFile relies on. lstat does not follow a symbolic link, so
// RemoveFile leaves links and devices alone.
qint64 GStreamerWriter::GetRegularFileSize() const
{
    const QString path = _description.Path;
    struct stat status;
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return qint64(status.st_size);
}

// Compares the size on disk with the first block's end: with an end at 90,000, a file of 65,536
// bytes holds no whole block, one of 90,000 does.
bool GStreamerWriter::FrameReachedFile() const
{
    const quint64 blockEnd = _firstBlockEnd.load();
    const qint64 size = GetRegularFileSize();
    return blockEnd != 0 && size >= 0 && quint64(size) >= blockEnd;
}

// A failed removal is only logged, so the error a caller is passing on stays the one reported.
void GStreamerWriter::RemoveFile()
{
    const QString path = _description.Path;
    if (GetRegularFileSize() < 0)
        return;
    if (!QFile::remove(path))
        Tool::Logger::Trace(QStringLiteral("throw"),
                            QStringLiteral("cannot remove the recording without a frame ") + path);
}

void GStreamerWriter::ActivateVideoChain()
{
    const int width = _description.Width;
    const int height = _description.Height;
    const int rate = _description.Framerate;
    GstElement* source = MakeSourceElement(QStringLiteral("appsrc"), QStringLiteral("VideoFrame"));
    gst_bin_add(GST_BIN(_pipeline), source);
    _sources[VideoTrack] = source;
    // For 4 frames of 6,220,800 bytes the bound is 24,883,200. With "block" off a push never waits
    // in the source; the waiting is left to WaitForVideoRoom, which also ends on an error or a
    // time-out.
    g_object_set(source, "max-bytes", guint64(_videoQueueFrames.load()) * guint64(_imageSize), "block", FALSE, nullptr);
    GstElement* raw = MakeElement(QStringLiteral("capsfilter"), QStringLiteral("VideoFormatRaw"),
                                  MakeVideoCapRaw(width, height, rate));
    gst_bin_add(GST_BIN(_pipeline), raw);
    GstElement* convertor = MakeElement(QStringLiteral("videoconvert"), QStringLiteral("VideoConvertor"));
    gst_bin_add(GST_BIN(_pipeline), convertor);
    GstElement* image = MakeElement(QStringLiteral("capsfilter"), QStringLiteral("VideoFormatImage"),
                                    MakeVideoCapImage(width, height, rate));
    gst_bin_add(GST_BIN(_pipeline), image);
    GstElement* encoder = MakeElement(QStringLiteral("jpegenc"), QStringLiteral("VideoEncoder"));
    gst_bin_add(GST_BIN(_pipeline), encoder);
    g_object_set(encoder, "quality", 95, nullptr);
    if (!gst_element_link_many(source, raw, convertor, image, encoder, nullptr))
        throw EngineError(4102, QStringLiteral("Video"));
    if (!gst_element_link_pads(encoder, "src", _muxer, "video_0"))
        throw EngineError(4102, QStringLiteral("Video chain"));
    _trackTimes[VideoTrack] = MakeBuffer(gsize(_imageSize), 0, _frameDuration);

    // Each frame the encoder takes makes room in the bounded source queue.
    GstPad* pad = gst_element_get_static_pad(source, "src");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &GStreamerWriter::OnVideoTaken, this, nullptr);
    gst_object_unref(pad);
}

// One text track: source, caps filter, named muxer pad. The two texts at the end only tell in a
// 4102 error which link failed.
void GStreamerWriter::MakeTextChain(Track track, const QString& sourceName, const QString& filterName,
                                    const char* muxerPad, const QString& chainText, const QString& linkText)
{
    // Indexed by Track. These sizes apply to the time buffer only; PushText sizes each sample by
    // its own bytes, so they limit no text.
    static const gsize Sizes[TrackCount] = {0, 0, 23, 20, 0, 0};
    GstElement* source = MakeSourceElement(QStringLiteral("appsrc"), sourceName);
    gst_bin_add(GST_BIN(_pipeline), source);
    _sources[track] = source;
    GstElement* filter = MakeElement(QStringLiteral("capsfilter"), filterName, MakeSubtitleCap());
    gst_bin_add(GST_BIN(_pipeline), filter);
    if (!gst_element_link(source, filter))
        throw EngineError(4102, chainText);
    if (!gst_element_link_pads(filter, "src", _muxer, muxerPad))
        throw EngineError(4102, linkText);
    // Starts at 0, so with a 40 ms frame duration the samples fall at 0, 40, 80 ms, in step with
    // the video track.
    _trackTimes[track] = MakeBuffer(Sizes[track], 0, _frameDuration);
}

// The text chains use muxer pads subtitle_0 to subtitle_4; the names must differ, since two pads
// of one element cannot share one.
void GStreamerWriter::ActivateTitleChain()
{
    MakeTextChain(TitlesTrack, QStringLiteral("RaceTitles"), QStringLiteral("TitlesFilter"), "subtitle_0",
                  QStringLiteral("Subtitles"), QStringLiteral("Subtitles chain"));
}

void GStreamerWriter::ActivateTimeChain()
{
    MakeTextChain(TimeTrack, QStringLiteral("Time"), QStringLiteral("TimeFilter"), "subtitle_1", QStringLiteral("Time"),
                  QStringLiteral("Time chain"));
}

void GStreamerWriter::ActivateTimingChain()
{
    MakeTextChain(TimingTrack, QStringLiteral("Timing"), QStringLiteral("TimingFilter"), "subtitle_2",
                  QStringLiteral("Timing"), QStringLiteral("Timing chain"));
}

void GStreamerWriter::ActivateContentChain()
{
    MakeTextChain(ContentTrack, QStringLiteral("Content"), QStringLiteral("ContentFilter"), "subtitle_3",
                  QStringLiteral("Content"), QStringLiteral("Content chain"));
}

void GStreamerWriter::ActivateMetadataChain()
{
    MakeTextChain(MetadataTrack, QStringLiteral("Metadata"), QStringLiteral("MetadataFilter"), "subtitle_4",
                  QStringLiteral("Metadata"), QStringLiteral("Metadata chain"));
}

// Runs on the streaming thread as a frame leaves the source. It only wakes; the waiter measures
// the level again itself.
GstPadProbeReturn GStreamerWriter::OnVideoTaken(GstPad*, GstPadProbeInfo*, gpointer data)
{
    auto* writer = static_cast<GStreamerWriter*>(data);
    // Taking the lock orders this wake after a waiter's look at the level.
    QMutexLocker locker(&writer->_lock);
    writer->_queueChanged.wakeAll();
    return GST_PAD_PROBE_OK;
}

// Returns once one more frame fits under the bound, or throws the first queued error, or 4004 when
// the time-out passes. To be called before the frame's first push, so that a refusal leaves all
// tracks equally long.
void GStreamerWriter::WaitForVideoRoom()
{
    GstElement* source = _sources[VideoTrack];
    if (source == nullptr)
        return;
    const quint64 bound = quint64(_videoQueueFrames.load()) * quint64(_imageSize);
    QElapsedTimer elapsed;
    elapsed.start();
    const int timeout = GetWaitTimeout();
    QMutexLocker locker(&_lock);
    for (;;)
    {
        if (!_errors.isEmpty())
        {
            // Copied while the lock is held, as the list may change once it is released.
            const ErrorHandler error = _errors.first();
            locker.unlock();
            throw error;
        }
        // With a bound of two frames, one queued frame leaves room and two do not. Frames already
        // past the source are not counted.
        if (gst_app_src_get_current_level_bytes(GST_APP_SRC(source)) + quint64(_imageSize) <= bound)
            return;
        // The time-out covers the whole call, not each wake: after 1200 of 5000 ms, 3800 remain. A
        // wait that ran out still gets one more look at errors and level before this ends it.
        const qint64 left = timeout - elapsed.elapsed();
        if (left <= 0)
        {
            locker.unlock();
            throw EngineError(4004, QStringLiteral("error during reading file"));
        }
        // Waiting releases _lock, without which OnVideoTaken could not deliver its wake.
        _queueChanged.wait(&_lock, static_cast<unsigned long>(left));
    }
}

// The source takes over the buffer even when it refuses it, so callers must not touch or unref it
// afterwards. A throw here also skips the caller's Advance.
void GStreamerWriter::Push(Track track, GstBuffer* buffer)
{
    if (gst_app_src_push_buffer(GST_APP_SRC(_sources[track]), buffer) != GST_FLOW_OK)
    {
        // The file's tracks are out of step from here on: nothing more goes in.
        const ErrorHandler error = EngineError(4103);
        RegisterError(error);
        throw error;
    }
}

// With a frame duration of 0 the time stays 0, which is why GetContentString counts frames in that
// case.
void GStreamerWriter::Advance(Track track)
{
    GstBuffer* time = _trackTimes[track];
    GST_BUFFER_PTS(time) += GST_BUFFER_DURATION(time);
}

// The time of the track's next sample, not of its last: at 40 ms a frame, 120 ms means three
// samples are in and frame 3 comes next. 0 without a chain.
quint64 GStreamerWriter::GetTrackTime(Track track) const
{
    const GstBuffer* time = _trackTimes[track];
    return time == nullptr ? 0 : GST_BUFFER_PTS(time);
}

// Unlike PushText, this neither queues a refusal nor moves the track time on; both are left to the
// caller.
void GStreamerWriter::PushBuffer(GstElement* element, GstBuffer* trackTime, const char* data, gsize size)
{
    GstBuffer* buffer = MakeBuffer(size, GST_BUFFER_PTS(trackTime), GST_BUFFER_DURATION(trackTime));
    if (size > 0)
        gst_buffer_fill(buffer, 0, data, size);
    if (gst_app_src_push_buffer(GST_APP_SRC(element), buffer) != GST_FLOW_OK)
        throw EngineError(4103);
}

// An empty text still goes in as an empty sample, which keeps the track at one sample per frame.
void GStreamerWriter::PushText(Track track, const QByteArray& bytes)
{
    const GstBuffer* time = _trackTimes[track];
    GstBuffer* buffer = MakeBuffer(gsize(bytes.size()), GST_BUFFER_PTS(time), GST_BUFFER_DURATION(time));
    if (!bytes.isEmpty())
        gst_buffer_fill(buffer, 0, bytes.constData(), gsize(bytes.size()));
    Push(track, buffer);
    Advance(track);
}

// Reads _imageSize bytes whatever the frame's own size, so the caller must have checked size and
// pixels first, as AttachFrameImage does. The memory is marked read-only because the caller's
// frame shares it.
void GStreamerWriter::PushVideoBuffer(const Entity::DeviceFrame& pixels)
{
    const gsize size = gsize(_imageSize);
    // The pipeline keeps its own share of the frame's buffer until the encoder
    // has read it.
    GstBuffer* buffer = gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_READONLY, pixels.GetPixels(), size, 0, size,
                                                    new Entity::DeviceFrame(pixels), &ReleaseSharedFrame);
    GST_BUFFER_PTS(buffer) = GST_BUFFER_PTS(_trackTimes[VideoTrack]);
    GST_BUFFER_DURATION(buffer) = GST_BUFFER_DURATION(_trackTimes[VideoTrack]);
    Push(VideoTrack, buffer);
    Advance(VideoTrack);
}

void GStreamerWriter::PushTitleBuffer(const QString& text)
{
    PushText(TitlesTrack, text.toUtf8());
}

void GStreamerWriter::PushContentBuffer(const QString& text)
{
    PushText(ContentTrack, text.toUtf8());
}

void GStreamerWriter::PushMetadataBuffer(const QString& text)
{
    PushText(MetadataTrack, text.toUtf8());
}

void GStreamerWriter::PushTimeBuffer(quint64 time)
{
    PushText(TimeTrack, RecordingFormat::TimeText(time));
}

// The same capture time as in PushTimeBuffer, in RecordingFormat's other text form.
void GStreamerWriter::PushTimingBuffer(quint64 time)
{
    PushText(TimingTrack, RecordingFormat::TimingText(time));
}

void GStreamerWriter::DeactivatePipeline()
{
    if (_pipeline == nullptr)
        return;
    try
    {
        // Every source must end, since the muxer passes the end of stream on only when all its
        // inputs have. Sources of chains never built are null.
        for (GstElement* source : _sources)
        {
            if (source != nullptr)
                gst_app_src_end_of_stream(GST_APP_SRC(source));
        }
        // The muxer has written its index and closed the file once the end of
        // stream has reached the sink.
        StartWaitgLoop(PipelineMessage::EndOfStream);
    }
    catch (...)
    {
        // Released on failure too, so the caller finds no pipeline and can start another file.
        ReleasePipeline();
        throw;
    }
    ReleasePipeline();
}

void GStreamerWriter::ReleasePipeline()
{
    // Closed first, so that the elements are no longer running when their pointers and the time
    // buffers go.
    ClosePipeline();
    ReleaseTracks();
}

void GStreamerWriter::ReleaseTracks()
{
    for (int track = 0; track < TrackCount; ++track)
    {
        if (_trackTimes[track] != nullptr)
        {
            // The time buffers belong to the writer and need an unref; the elements belong to the
            // pipeline's bin, so their pointers are only cleared.
            gst_buffer_unref(_trackTimes[track]);
            _trackTimes[track] = nullptr;
        }
        _sources[track] = nullptr;
    }
    _muxer = nullptr;
    _sink = nullptr;
    // Whoever wants the reason must read it before the release, as StartVideoFile does; the next
    // file starts without one.
    QMutexLocker locker(&_lock);
    _writeFailure.clear();
}

int GStreamerWriter::CallbackProcessor(GstBus*, GstMessage* message)
{
    switch (GST_MESSAGE_TYPE(message))
    {
    case GST_MESSAGE_EOS:
        // This is what ends the wait in DeactivatePipeline.
        RegisterMessage(PipelineMessage::EndOfStream);
        break;
    case GST_MESSAGE_ERROR:
        Tool::Logger::Trace(QStringLiteral("throw"), MessageText(message));
        if (IsSinkMessage(message))
        {
            // The file itself failed: said as a write failure, with the file and the reason.
            const ErrorHandler error = WriteError(4004, _description.Path, SinkReason(message));
            {
                QMutexLocker locker(&_lock);
                // The first reason is kept, as later sink errors may only follow from it. The
                // inner block lets go of _lock before RegisterError is called.
                if (_writeFailure.isEmpty())
                    _writeFailure = error.Text;
            }
            RegisterError(error);
        }
        else
            RegisterError(EngineError(4004, QStringLiteral("error during reading file")));
        break;
    case GST_MESSAGE_WARNING:
        // A warning leaves the file intact: kept for whoever looks, never a failure.
        RegisterWarning(MessageHandler(1, MessageText(message)));
        break;
    case GST_MESSAGE_STATE_CHANGED:
    case GST_MESSAGE_STREAM_STATUS:
    default:
        break;
    }
    // TRUE is the answer that keeps a bus watch installed.
    return TRUE;
}

} // namespace Hv::Module::Utility::Video
