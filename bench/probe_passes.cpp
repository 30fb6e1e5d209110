// The recordings index over a folder that fills up one recording at a time.
//
//   probe_passes [files]
//
// The engine's recorder writes one small recording (100 frames of 64 × 48 at
// 25 fps) into a temporary folder. ClipProbe runs on a thread of its own over a
// day folder beside it; the recording is copied there 1000 times (or [files]),
// one copy after another, with a pass after each copy, as motion recordings
// come in while the program runs. Figures:
//
// - memory per file: the heap in use (and the resident set) after n files less
//   what was in use with one file, divided by the files added; at 100 and at
//   1000 files. Kept per file, it does not grow with the passes made;
// - the time of a pass over unchanged files (nothing to inspect) at 1, 100 and
//   1000 files, against the pass at 100: a pass costs in proportion to the files;
// - the time of the last pass against the first, each with one new file inspected.
//
// The program pins itself to one core of those it may use.

#include "ClipProbe.h"
#include "GStreamerRecorder.h"
#include "TakeOffScene.h"
#include "enum/ModuleStatus.h"
#include "tool/Initializer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <gst/gst.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace
{

using Hv::Enum::ModuleStatus;
using Hv::Module::Processor::Video::ClipProbe;

constexpr int Width = 64;
constexpr int Height = 48;
constexpr int Rate = 25;
constexpr int Frames = 100;
constexpr quint64 FirstTime = Q_UINT64_C(1750000000000000);

// The index with each pass timed on its own thread.
class TimedProbe : public ClipProbe
{
public:
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    std::atomic<qint64> lastNs{0};

protected:
    void PassStarted() override
    {
        ++started;
        _clock.start();
    }
    void PassFinished() override
    {
        lastNs = _clock.nsecsElapsed();
        ++finished;
    }

private:
    QElapsedTimer _clock;
};

bool Record(const QString& path)
{
    try
    {
        Hv::Module::Utility::Video::GStreamerRecorder recorder;
        recorder.StartVideoFile(path, Width, Height, Rate);
        for (int k = 0; k < Frames; ++k)
            recorder.AttachFrameImage(Bench::RenderTakeOffScene(Width, Height, k, Frames),
                                      FirstTime + quint64(k) * 40000);
        recorder.StopVideoFile();
    }
    catch (...)
    {
        return false;
    }
    return QFile(path).size() > 0;
}

// A pass that starts from now on has ended; its time in ms, or -1 after a minute without one.
double Pass(TimedProbe* probe)
{
    const int after = probe->started.load() + 1;
    probe->OnStatusChanged(ModuleStatus::Idle);
    QElapsedTimer waited;
    waited.start();
    while (probe->finished.load() < after || probe->GetStatus() != ModuleStatus::Ready)
    {
        if (waited.elapsed() > 600000)
            return -1.0;
        QThread::usleep(200);
    }
    return double(probe->lastNs.load()) / 1e6;
}

double HeapKb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1024.0;
}

double RssKb()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

struct Mark
{
    int Files = 0;
    double HeapKb = 0.0;
    double RssKb = 0.0;
    // A pass with one new file inspected, and one more over the same files.
    double NewMs = 0.0;
    double IdleMs = 0.0;
};

} // namespace

int main(int argc, char** argv)
{
    const int cpu = Bench::PinToOneCore();
    QCoreApplication application(argc, argv);
    QThreadPool::globalInstance()->setMaxThreadCount(qMax(16, QThreadPool::globalInstance()->maxThreadCount()));
    gst_init(nullptr, nullptr);
    Hv::Tool::Initializer::RegisterTypes();
    const int count = argc > 1 ? std::max(101, std::atoi(argv[1])) : 1000;

    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const QString source = folder.path() + QStringLiteral("/source.mkv");
    if (!Record(source))
    {
        std::fprintf(stderr, "recording failed\n");
        return 1;
    }
    const QString base = folder.path() + QStringLiteral("/Video");
    const QString day = base + QStringLiteral("/2025.06.15");
    QDir().mkpath(day);
    std::fprintf(stderr, "pinned to core %d; %d copies of %lld bytes\n", cpu, count,
                 static_cast<long long>(QFile(source).size()));
    // The index writes its statistics into the working directory: the temporary one.
    QDir::setCurrent(folder.path());

    QThread thread;
    auto* probe = new TimedProbe();
    probe->MakeAsync(&thread);
    Hv::Entity::Bucket settings;
    settings.Add(QStringLiteral("BaseDir"), base);
    probe->Initialize(settings);
    bool failed = Pass(probe) < 0.0;

    Mark first;
    Mark at100;
    Mark last;
    QElapsedTimer total;
    total.start();
    for (int n = 1; n <= count && !failed; ++n)
    {
        const QString copy = day + QStringLiteral("/clip %1.mkv").arg(n, 5, 10, QLatin1Char('0'));
        if (!QFile::copy(source, copy))
        {
            failed = true;
            break;
        }
        const double newMs = Pass(probe);
        if (newMs < 0.0)
            failed = true;
        if (n == 1 || n == 100 || n == count)
        {
            Mark mark;
            mark.Files = n;
            mark.NewMs = newMs;
            mark.IdleMs = Pass(probe);
            malloc_trim(0);
            mark.HeapKb = HeapKb();
            mark.RssKb = RssKb();
            (n == 1 ? first : n == 100 ? at100 : last) = mark;
            std::fprintf(stderr, "%d files after %.1f s: heap %.0f KB, RSS %.0f KB, pass %.2f ms (%.2f ms new)\n", n,
                         total.elapsed() / 1000.0, mark.HeapKb, mark.RssKb, mark.IdleMs, mark.NewMs);
        }
        else if (n % 100 == 0)
        {
            std::fprintf(stderr, "%d files after %.1f s: pass %.2f ms\n", n, total.elapsed() / 1000.0, newMs);
        }
    }
    thread.quit();
    thread.wait();
    delete probe;
    QDir::setCurrent(QDir::tempPath());
    if (failed || last.Files != count)
    {
        std::fprintf(stderr, "the passes failed\n");
        return 1;
    }

    const double heap100 = (at100.HeapKb - first.HeapKb) / 99.0;
    const double heapLast = (last.HeapKb - first.HeapKb) / double(count - 1);
    const double rss100 = (at100.RssKb - first.RssKb) / 99.0;
    const double rssLast = (last.RssKb - first.RssKb) / double(count - 1);
    const double linear = double(count) / 100.0;
    std::printf("probe_heap_per_file_100: %.2f KB (reference: none, ratio -, target <= 10 KB)\n", heap100);
    std::printf("probe_heap_per_file_%d: %.2f KB (reference: %.2f KB per file at 100 files, ratio %.2f, target <= 1.5)\n",
                count, heapLast, heap100, heapLast / heap100);
    std::printf("probe_rss_per_file_%d: %.2f KB (reference: %.2f KB per file at 100 files, ratio %.2f, target <= 10 KB)\n",
                count, rssLast, rss100, rssLast / rss100);
    std::printf("probe_pass_100: %.2f ms (reference: %.2f ms pass over 1 file, ratio %.2f, target none)\n",
                at100.IdleMs, first.IdleMs, at100.IdleMs / first.IdleMs);
    std::printf("probe_pass_%d: %.2f ms (reference: %.2f ms pass over 100 files, ratio %.2f, target <= %.0f)\n", count,
                last.IdleMs, at100.IdleMs, last.IdleMs / at100.IdleMs, 1.5 * linear);
    std::printf("probe_pass_last_new: %.2f ms (reference: %.2f ms first pass with its one new file, ratio %.2f, "
                "target none)\n",
                last.NewMs, first.NewMs, last.NewMs / first.NewMs);
    std::printf("probe_total: %.1f s (reference: none, ratio -, target none)\n", total.elapsed() / 1000.0);
    return 0;
}
