// Seeking a recording frame by frame: what one shown frame costs the player.
//
//   seek [frames]
//
// The writer records a scene (250 frames of 1920 × 1200 at 25 fps by default: a
// take-off board with its plasticine strip, a foot moving over it, light sensor
// noise) into a temporary folder. GStreamerPlayer then does 200 seeks by index
// in shuffled order and 50 seeks by capture time between two frames; every
// answer is checked for its frame id and capture time, and timed on its own.
// The reference is a plain decode of the same file, wall time per frame:
//
//   filesrc ! matroskademux ! jpegdec ! videoconvert ! video/x-raw,format=RGB ! fakesink sync=false
//
// The program pins itself to one core of those it may use (as `taskset -c 0`
// would), so decoder threads and the caller share it.
//
// Built with the playback and index modules, it also times the whole path the
// operator's time seek takes: the recording indexed by ClipProbe in the temporary
// base directory, SeekPlaybackFrameByTime on the playback section, its lookup in
// the index, the queued hop to ClipViewer on its thread, until the section relays
// the frame; the reference is a bare player's time seek to the same frame, taken
// in turn with each path seek.

#include "GStreamerPlayer.h"
#include "GStreamerRecorder.h"
#include "TakeOffScene.h"
#include "entity/DeviceFrame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gst/gst.h>

#ifdef KELVARO_BENCH_INDEX
#include "ClipProbe.h"
#include "ClipViewer.h"
#include "controller/section/ClipViewerSection.h"
#include "enum/ControlFrameType.h"
#include "support/SectionController.h"
#include "tool/Initializer.h"

#include <QDir>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace
{

using Hv::Entity::DeviceFrame;
using Hv::Module::Utility::Video::GStreamerPlayer;
using Hv::Module::Utility::Video::GStreamerRecorder;

constexpr int Width = 1920;
constexpr int Height = 1200;
constexpr int Rate = 25;
constexpr int IndexSeeks = 200;
constexpr int TimeSeeks = 50;
constexpr quint64 FirstTime = Q_UINT64_C(1600000000000000);

// A recording on disk and the capture time of each of its frames.
struct Recording
{
    QString Path;
    std::vector<quint64> Times;
};

// Capture time of frame k: 40 ms apart with up to ±0.6 ms of camera jitter.
quint64 CaptureTime(int index)
{
    const qint64 jitter = qint64((index * 7919) % 1201) - 600;
    return FirstTime + quint64(index) * 40000 + quint64(1000 + jitter);
}

// Records the scene through the writer; an empty path when writing failed.
Recording RecordScene(const QString& folder, int count)
{
    Recording recording;
    const QString path = folder + QStringLiteral("/scene.mkv");
    std::minstd_rand noise(20260101);
    try
    {
        GStreamerRecorder recorder;
        recorder.StartVideoFile(path, Width, Height, Rate);
        for (int k = 0; k < count; ++k)
        {
            recording.Times.push_back(CaptureTime(k));
            recorder.AttachFrameImage(Bench::RenderTakeOffScene(Width, Height, k, count, &noise), recording.Times.back());
        }
        recorder.StopVideoFile();
    }
    catch (...)
    {
        return Recording();
    }
    recording.Path = path;
    return recording;
}

struct Figures
{
    double Mean = 0.0;
    double P95 = 0.0;
    double Max = 0.0;
};

Figures Summarise(std::vector<double> ms)
{
    Figures figures;
    if (ms.empty())
        return figures;
    std::sort(ms.begin(), ms.end());
    double sum = 0.0;
    for (double value : ms)
        sum += value;
    figures.Mean = sum / double(ms.size());
    figures.P95 = ms[std::min(ms.size() - 1, std::size_t(std::ceil(0.95 * double(ms.size()))) - 1)];
    figures.Max = ms.back();
    return figures;
}

// What the player's seeks cost, and how many answers were not the frame asked for.
struct SeekResult
{
    std::vector<double> IndexMs;
    std::vector<double> TimeMs;
    int Wrong = 0;
    QString Error;
};

bool IsFrame(const DeviceFrame& frame, int index, const Recording& recording)
{
    return frame.Id == index && frame.Timestamps.size() == 1 &&
           frame.Timestamps.first() == recording.Times[std::size_t(index)] && frame.Size == Width * Height * 3 &&
           frame.GetPixels() != nullptr;
}

SeekResult MeasureSeeks(const Recording& recording)
{
    SeekResult result;
    const int count = int(recording.Times.size());
    std::minstd_rand order(7);
    std::vector<int> indexes;
    for (int i = 0; i < IndexSeeks; ++i)
        indexes.push_back(i % count);
    std::shuffle(indexes.begin(), indexes.end(), order);
    std::vector<int> between;
    for (int i = 0; i < TimeSeeks; ++i)
        between.push_back(int(order() % quint32(std::max(1, count - 1))));
    try
    {
        GStreamerPlayer player;
        player.OpenVideoFile(recording.Path);
        QElapsedTimer elapsed;
        for (int k : indexes)
        {
            elapsed.start();
            const DeviceFrame frame = player.SeekVideoFrameByIndex(k);
            result.IndexMs.push_back(elapsed.nsecsElapsed() / 1e6);
            if (!IsFrame(frame, k, recording))
                ++result.Wrong;
        }
        for (int k : between)
        {
            // Halfway to the next frame: the frame captured before is the answer.
            const quint64 time = recording.Times[std::size_t(k)] +
                                 (recording.Times[std::size_t(k) + 1] - recording.Times[std::size_t(k)]) / 2;
            elapsed.start();
            const DeviceFrame frame = player.SeekVideoFrameByTime(time);
            result.TimeMs.push_back(elapsed.nsecsElapsed() / 1e6);
            if (!IsFrame(frame, k, recording))
                ++result.Wrong;
        }
        player.CloseVideoFile();
    }
    catch (const Hv::Exception::ErrorHandler& error)
    {
        result.Error = error.GetMessage();
    }
    catch (...)
    {
        result.Error = QStringLiteral("the player failed");
    }
    return result;
}

// The plain decode of the whole file, ms of wall time per frame; -1 on failure.
double MeasurePlainDecode(const Recording& recording)
{
    const QByteArray description = "filesrc location=\"" + recording.Path.toUtf8() +
                                   "\" ! matroskademux ! jpegdec ! videoconvert ! video/x-raw,format=RGB ! "
                                   "fakesink sync=false";
    GError* error = nullptr;
    QElapsedTimer elapsed;
    elapsed.start();
    GstElement* pipeline = gst_parse_launch(description.constData(), &error);
    if (pipeline == nullptr || error != nullptr)
    {
        if (error != nullptr)
            g_error_free(error);
        if (pipeline != nullptr)
            gst_object_unref(pipeline);
        return -1.0;
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* message =
        gst_bus_timed_pop_filtered(bus, 600 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool finished = message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    const double ms = elapsed.nsecsElapsed() / 1e6;
    if (message != nullptr)
        gst_message_unref(message);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return finished ? ms / double(recording.Times.size()) : -1.0;
}

// Player figures beside the plain decode; false when a seek failed or missed.
bool ReportSeeks(const SeekResult& seeks, double plain)
{
    if (!seeks.Error.isEmpty() || seeks.Wrong != 0 || plain <= 0.0)
    {
        std::fprintf(stderr, "seeks failed: %s; %d wrong answers; plain decode %.3f ms\n",
                     qPrintable(seeks.Error), seeks.Wrong, plain);
        return false;
    }
    std::vector<double> all = seeks.IndexMs;
    all.insert(all.end(), seeks.TimeMs.begin(), seeks.TimeMs.end());
    const Figures index = Summarise(seeks.IndexMs);
    const Figures time = Summarise(seeks.TimeMs);
    const Figures both = Summarise(all);
    const auto line = [plain](const char* name, double value, const char* target)
    {
        std::printf("%s: %.2f ms (reference: %.2f ms plain decode per frame, ratio %.2f, target %s)\n", name, value,
                    plain, value / plain, target);
    };
    line("seek_mean", both.Mean, "<= 15 ms");
    line("seek_p95", both.P95, "none");
    line("seek_max", both.Max, "<= 30 ms");
    line("seek_by_index_mean", index.Mean, "none");
    line("seek_by_index_max", index.Max, "none");
    line("seek_by_time_mean", time.Mean, "none");
    line("seek_by_time_max", time.Max, "none");
    return true;
}

#ifdef KELVARO_BENCH_INDEX
// What the operator's time seek costs through the playback section, and how many
// relayed frames were not the frame asked for.
struct PathResult
{
    std::vector<double> Ms;
    // The bare player's seek to the same frame, timed in turn with the path's.
    std::vector<double> BareMs;
    int Wrong = 0;
    QString Error;
};

// Runs the event loop until the section relays a frame or the time is up; the frame relayed.
bool WaitForFrame(Hv::Controller::Section::ClipViewerSection& section, DeviceFrame& shown, int ms = 30000)
{
    QEventLoop loop;
    bool got = false;
    const QMetaObject::Connection connection =
        QObject::connect(&section, &Hv::Controller::Section::ClipViewerSection::NewFrame, &loop,
                         [&](DeviceFrame frame) {
                             shown = frame;
                             got = true;
                             loop.quit();
                         });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return got;
}

PathResult MeasurePath(const Recording& recording, const QString& baseDir)
{
    using Hv::Module::Processor::Video::ClipProbe;
    using Hv::Module::Processor::Video::ClipViewer;
    PathResult result;
    // The index writes its statistics into the working directory: the temporary one.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(baseDir);
    QThread indexThread;
    QThread playerThread;
    auto* index = new ClipProbe();
    auto* player = new ClipViewer();
    index->MakeAsync(&indexThread);
    player->MakeAsync(&playerThread);
    {
        Test::SectionController controller;
        Hv::Controller::Section::ClipViewerSection section(&controller, player, index, nullptr);
        try
        {
            Hv::Entity::Bucket settings;
            settings.Add(QStringLiteral("BaseDir"), baseDir);
            index->Initialize(settings);
            player->Initialize(Hv::Entity::Bucket());
            // Until the index has the recording.
            Hv::Entity::ControlFrame probe;
            probe.Type = Hv::Entity::ControlFrameType::SeekByTime;
            probe.Time = qint64(recording.Times.front());
            QElapsedTimer waited;
            waited.start();
            while (!bool(Hv::Setting::VideoFileParameters(index->SeakFrame(probe)).Healty))
            {
                if (waited.elapsed() > 120000)
                    throw Hv::Exception::ErrorHandler(nullptr, 4004, QStringLiteral("not indexed"), false);
                QThread::msleep(5);
            }
            DeviceFrame shown;
            section.StartPlayback(recording.Path);
            if (!WaitForFrame(section, shown) || shown.Id != 0)
                throw Hv::Exception::ErrorHandler(nullptr, 4004, QStringLiteral("no first frame"), false);

            const int count = int(recording.Times.size());
            std::minstd_rand order(11);
            std::vector<int> frames;
            for (int i = 0; i < IndexSeeks + TimeSeeks; ++i)
                frames.push_back(i % count);
            std::shuffle(frames.begin(), frames.end(), order);
            // Each time seek goes through the section and, in turn, to a bare player on this
            // thread: both meet the machine in the same state, and the difference is the path's.
            GStreamerPlayer bare;
            bare.OpenVideoFile(recording.Path);
            QElapsedTimer elapsed;
            for (int k : frames)
            {
                const quint64 time = recording.Times[std::size_t(k)];
                elapsed.start();
                const DeviceFrame direct = bare.SeekVideoFrameByTime(time);
                result.BareMs.push_back(elapsed.nsecsElapsed() / 1e6);
                if (!IsFrame(direct, k, recording))
                    ++result.Wrong;
                elapsed.start();
                section.SeekPlaybackFrameByTime(time);
                const bool got = WaitForFrame(section, shown);
                result.Ms.push_back(elapsed.nsecsElapsed() / 1e6);
                if (!got || !IsFrame(shown, k, recording))
                    ++result.Wrong;
            }
            bare.CloseVideoFile();
        }
        catch (const Hv::Exception::ErrorHandler& error)
        {
            result.Error = error.GetMessage();
        }
        catch (...)
        {
            result.Error = QStringLiteral("the playback path failed");
        }
        try
        {
            player->Stop();
        }
        catch (...)
        {
        }
    }
    playerThread.quit();
    playerThread.wait();
    indexThread.quit();
    indexThread.wait();
    delete player;
    delete index;
    QDir::setCurrent(previous);
    return result;
}

// The path's figures beside the bare player's seeks to the same frames; false when a
// seek failed or missed.
bool ReportPath(const PathResult& path)
{
    if (!path.Error.isEmpty() || path.Wrong != 0 || path.Ms.empty())
    {
        std::fprintf(stderr, "playback path failed: %s; %d wrong answers\n", qPrintable(path.Error), path.Wrong);
        return false;
    }
    const Figures reference = Summarise(path.BareMs);
    const Figures figures = Summarise(path.Ms);
    std::printf("seek_path_mean: %.2f ms (reference: %.2f ms bare player time seek, ratio %.2f, target <= %.2f ms)\n",
                figures.Mean, reference.Mean, figures.Mean / reference.Mean, reference.Mean + 2.0);
    std::printf("seek_path_max: %.2f ms (reference: %.2f ms bare player time seek, ratio %.2f, target none)\n",
                figures.Max, reference.Max, figures.Max / reference.Max);
    std::printf("seek_path_added_mean: %.2f ms (reference: %.2f ms bare player time seek, ratio %.2f, target <= 2 ms)\n",
                figures.Mean - reference.Mean, reference.Mean, figures.Mean / reference.Mean);
    return true;
}
#endif

} // namespace

int main(int argc, char** argv)
{
    const int cpu = Bench::PinToOneCore();
    QCoreApplication application(argc, argv);
    QThreadPool::globalInstance()->setMaxThreadCount(qMax(16, QThreadPool::globalInstance()->maxThreadCount()));
    gst_init(nullptr, nullptr);
    const int count = argc > 1 ? std::max(2, std::atoi(argv[1])) : 250;

    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    std::fprintf(stderr, "pinned to core %d; recording %d frames of %d x %d at %d fps\n", cpu, count, Width, Height,
                 Rate);
    const Recording recording = RecordScene(folder.path(), count);
    if (recording.Path.isEmpty())
    {
        std::fprintf(stderr, "recording failed\n");
        return 1;
    }
    std::fprintf(stderr, "%s: %lld bytes\n", qPrintable(recording.Path),
                 static_cast<long long>(QFile(recording.Path).size()));

    // The plain decode first, so both read a file already in the page cache.
    const double plain = MeasurePlainDecode(recording);
    const SeekResult seeks = MeasureSeeks(recording);
    if (!ReportSeeks(seeks, plain))
        return 1;
#ifdef KELVARO_BENCH_INDEX
    Hv::Tool::Initializer::RegisterTypes();
    if (!ReportPath(MeasurePath(recording, folder.path())))
        return 1;
#endif
    return 0;
}
