// Recording: 1920 × 1200 RGB pictures into a recording file.
//
//   recorder [frames]
//
// The same pictures (a rendered scene, 320 by default, rendered once) are
// written (a) through the bare pipeline — appsrc, videoconvert to I420, jpegenc
// quality 95, matroskamux with a cluster per frame, filesink — and (b) through
// GStreamerRecorder, which adds the five text tracks, the bounded queue and the
// bookkeeping. Best of 3 each, interleaved, into a temporary folder. The program
// pins itself to one core of those it may use, so the encoder and the caller
// share it as on a loaded recording machine.
//
// With the recorder module built, (c) the same pictures (copies sharing their
// pixels) go the application's way: fed to the frame buffer on its thread, taken
// by ClipCapture on its own thread one per frame signal, timed from the resume
// to the finished file. The buffer holds them all, so none is dropped.

#include "GStreamerRecorder.h"
#include "RecordingFormat.h"
#include "TakeOffScene.h"
#include "entity/DeviceFrame.h"

#ifdef KELVARO_BENCH_CLIPCAPTURE
#include "ClipCapture.h"
#include "framestore/FrameStore.h"
#include "tool/Initializer.h"

#include <QThread>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

using Hv::Entity::DeviceFrame;
using Hv::Module::Utility::Video::GStreamerRecorder;
using Hv::Module::Utility::Video::RecordingFormat;

constexpr int Width = 1920;
constexpr int Height = 1200;
constexpr int Rate = 25;
constexpr int QueueFrames = 4;

void ReleaseFrame(gpointer data)
{
    delete static_cast<DeviceFrame*>(data);
}

// (a) The bare pipeline; seconds from building it to the end of stream, or -1.
double WriteBare(const std::vector<DeviceFrame>& frames, const QString& path)
{
    QElapsedTimer elapsed;
    elapsed.start();
    GstElement* pipeline = gst_pipeline_new("Bare");
    gst_pipeline_use_clock(GST_PIPELINE(pipeline), nullptr);
    GstElement* source = gst_element_factory_make("appsrc", nullptr);
    GstElement* convertor = gst_element_factory_make("videoconvert", nullptr);
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    GstElement* encoder = gst_element_factory_make("jpegenc", nullptr);
    GstElement* muxer = gst_element_factory_make("matroskamux", nullptr);
    GstElement* sink = gst_element_factory_make("filesink", nullptr);
    GstCaps* raw = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGB", "width", G_TYPE_INT, Width,
                                       "height", G_TYPE_INT, Height, "framerate", GST_TYPE_FRACTION, Rate, 1, nullptr);
    GstCaps* image = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "I420", nullptr);
    const guint64 frameBytes = guint64(Width) * Height * 3;
    g_object_set(source, "caps", raw, "format", GST_FORMAT_TIME, "block", TRUE, "max-bytes",
                 guint64(QueueFrames) * frameBytes, nullptr);
    g_object_set(filter, "caps", image, nullptr);
    g_object_set(encoder, "quality", 95, nullptr);
    g_object_set(muxer, "min-cluster-duration", G_GINT64_CONSTANT(0), nullptr);
    g_object_set(sink, "location", path.toUtf8().constData(), nullptr);
    gst_caps_unref(raw);
    gst_caps_unref(image);
    gst_bin_add_many(GST_BIN(pipeline), source, convertor, filter, encoder, muxer, sink, nullptr);
    if (!gst_element_link_many(source, convertor, filter, encoder, muxer, sink, nullptr))
    {
        gst_object_unref(pipeline);
        return -1.0;
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    const quint64 duration = RecordingFormat::FrameDuration(Rate);
    for (std::size_t k = 0; k < frames.size(); ++k)
    {
        const DeviceFrame& frame = frames[k];
        GstBuffer* buffer = gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_READONLY, frame.GetPixels(), frameBytes, 0,
                                                        frameBytes, new DeviceFrame(frame), &ReleaseFrame);
        GST_BUFFER_PTS(buffer) = k * duration;
        GST_BUFFER_DURATION(buffer) = duration;
        if (gst_app_src_push_buffer(GST_APP_SRC(source), buffer) != GST_FLOW_OK)
            break;
    }
    gst_app_src_end_of_stream(GST_APP_SRC(source));
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* message =
        gst_bus_timed_pop_filtered(bus, 600 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool finished = message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (message != nullptr)
        gst_message_unref(message);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return finished ? elapsed.nsecsElapsed() / 1e9 : -1.0;
}

// (b) The recorder; seconds from starting the file to its end, or -1.
double WriteRecorded(GStreamerRecorder& recorder, const std::vector<DeviceFrame>& frames, const QString& path)
{
    const quint64 firstTime = Q_UINT64_C(1600000000000000);
    try
    {
        QElapsedTimer elapsed;
        elapsed.start();
        recorder.StartVideoFile(path, Width, Height, Rate);
        for (std::size_t k = 0; k < frames.size(); ++k)
            recorder.AttachFrameImage(frames[k], firstTime + k * 40000);
        recorder.StopVideoFile();
        return elapsed.nsecsElapsed() / 1e9;
    }
    catch (...)
    {
        return -1.0;
    }
}

#ifdef KELVARO_BENCH_CLIPCAPTURE
using Hv::Module::Buffer::Stream::FrameStore;
using Hv::Module::Processor::Video::ClipCapture;

// Polls (the module works on its own threads) until done or a minute passed.
template <typename Done> bool WaitUntil(Done done)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done())
    {
        if (elapsed.elapsed() > 60000)
            return false;
        QThread::usleep(200);
    }
    return true;
}

// (c) Through the frame buffer and the recorder module; seconds from the resume
// to the finished file, or -1.
double WriteThroughModule(const std::vector<DeviceFrame>& frames, const QString& folder)
{
    const quint64 firstTime = Q_UINT64_C(1600000000000000);
    QThread storeThread;
    QThread clipThread;
    auto* store = new FrameStore();
    auto* clip = new ClipCapture();
    double seconds = -1.0;
    try
    {
        store->MakeAsync(&storeThread);
        Hv::Entity::Bucket buffer;
        buffer.Add(QStringLiteral("Lenght"), int(std::min<std::size_t>(frames.size() + 1, 10000)));
        store->Initialize(buffer);
        clip->SetBuffer(store, false);
        clip->MakeAsync(&clipThread);
        Hv::Entity::Bucket settings;
        settings.Add(QStringLiteral("BaseDir"), folder);
        settings.Add(QStringLiteral("Width"), Width);
        settings.Add(QStringLiteral("Height"), Height);
        settings.Add(QStringLiteral("Framerate"), Rate);
        clip->Initialize(settings);
        clip->Start(Hv::Entity::ControlFrame());

        QElapsedTimer elapsed;
        elapsed.start();
        Hv::Entity::ControlFrame resume;
        resume.Time = qint64(firstTime);
        clip->Resume(resume);
        auto send = [store](DeviceFrame frame) {
            QMetaObject::invokeMethod(
                store, [store, frame] { store->OnNewFrame(frame); }, Qt::QueuedConnection);
        };
        for (std::size_t k = 0; k < frames.size(); ++k)
        {
            DeviceFrame frame(frames[k]);
            frame.Timestamps = {firstTime + (k + 1) * 40000};
            send(frame);
        }
        // Every frame signal served: the buffer's thread, then the module's, in order.
        // (Counting "Frames" would not do: files over 1000 MiB go on in a new file.)
        QMetaObject::invokeMethod(store, [] {}, Qt::BlockingQueuedConnection);
        QMetaObject::invokeMethod(clip, [] {}, Qt::BlockingQueuedConnection);
        const bool taken = store->GetFramesCount() == 0;
        clip->Stop(Hv::Entity::ControlFrame());
        // The first frame past the window after the stop finishes the file.
        DeviceFrame late(frames.front());
        late.Timestamps = {firstTime + (frames.size() + 200) * 40000};
        send(late);
        const bool finished =
            WaitUntil([clip] { return clip->GetStatus() == Hv::Enum::ModuleStatus::Idle; });
        if (taken && finished)
            seconds = elapsed.nsecsElapsed() / 1e9;
    }
    catch (...)
    {
        seconds = -1.0;
    }
    clipThread.quit();
    clipThread.wait();
    storeThread.quit();
    storeThread.wait();
    delete clip;
    delete store;
    return seconds;
}
#endif

} // namespace

int main(int argc, char** argv)
{
    const int cpu = Bench::PinToOneCore();
    QCoreApplication application(argc, argv);
    QThreadPool::globalInstance()->setMaxThreadCount(qMax(16, QThreadPool::globalInstance()->maxThreadCount()));
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 320;

    std::fprintf(stderr, "pinned to core %d; rendering %d pictures of %d x %d\n", cpu, count, Width, Height);
    std::vector<DeviceFrame> frames;
    frames.reserve(std::size_t(count));
    for (int k = 0; k < count; ++k)
        frames.push_back(Bench::RenderTakeOffScene(Width, Height, k, count));

    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    GStreamerRecorder recorder;
    double bare = 0.0;
    double recorded = 0.0;
    double module = 0.0;
#ifdef KELVARO_BENCH_CLIPCAPTURE
    Hv::Tool::Initializer::RegisterTypes();
#endif
    for (int round = 0; round < 3; ++round)
    {
        const QString barePath = folder.filePath(QStringLiteral("bare.mkv"));
        const QString recordedPath = folder.filePath(QStringLiteral("recorded.kel"));
        const double bareSeconds = WriteBare(frames, barePath);
        const double recordedSeconds = WriteRecorded(recorder, frames, recordedPath);
        QFile::remove(barePath);
        QFile::remove(recordedPath);
        if (bareSeconds <= 0.0 || recordedSeconds <= 0.0)
        {
            std::fprintf(stderr, "a write failed (bare %.3f s, recorder %.3f s)\n", bareSeconds, recordedSeconds);
            return 1;
        }
        std::fprintf(stderr, "round %d: bare %.2f fps, recorder %.2f fps\n", round + 1, count / bareSeconds,
                     count / recordedSeconds);
        bare = std::max(bare, count / bareSeconds);
        recorded = std::max(recorded, count / recordedSeconds);
#ifdef KELVARO_BENCH_CLIPCAPTURE
        const QString moduleFolder = folder.filePath(QStringLiteral("module"));
        const double moduleSeconds = WriteThroughModule(frames, moduleFolder);
        QDir(moduleFolder).removeRecursively();
        if (moduleSeconds <= 0.0)
        {
            std::fprintf(stderr, "the module's recording failed\n");
            return 1;
        }
        std::fprintf(stderr, "round %d: recorder module %.2f fps\n", round + 1, count / moduleSeconds);
        module = std::max(module, count / moduleSeconds);
#endif
    }
    std::printf("recorder_fps: %.2f fps (reference: %.2f fps bare pipeline, ratio %.3f, target >= 0.90)\n", recorded,
                bare, recorded / bare);
#ifdef KELVARO_BENCH_CLIPCAPTURE
    std::printf("clipcapture_fps: %.2f fps (reference: %.2f fps bare pipeline, ratio %.3f, target >= 0.90)\n", module,
                bare, module / bare);
#else
    (void)module;
#endif
    return 0;
}
