#pragma once

// The recordings index as the application runs it: ClipProbe on a worker thread of
// its own, the test thread as the controller, a temporary base directory with day
// folders, and small recordings written by the engine's own recorder whose pictures
// tell their frame index and whose capture times the test chooses.

#include "ClipProbe.h"
#include "RecorderFixture.h"
#include "enum/ControlFrameType.h"
#include "setting/VideoFileParameters.h"
#include "tool/Initializer.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>

namespace Probe
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Enum::ModuleStatus;
using Hv::Setting::VideoFileParameters;

constexpr int Width = 32;
constexpr int Height = 24;
// 1,750,000,000 s: the recordings' capture times start here.
constexpr quint64 T0 = Q_UINT64_C(1750000000000000);

// A recording as written: its path and every frame's capture time.
struct Clip
{
    QString Path;
    int Rate = 25;
    QList<quint64> Times;
    quint64 Start() const { return Times.first(); }
    quint64 End() const { return Times.last(); }
};

// Frames at the nominal interval from start; from frame gapAt on, 2 s later (a second segment).
inline Clip WriteClip(const QString& path, quint64 start, int rate = 25, int frames = 20, int gapAt = -1,
                      int width = Width, int height = Height)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    Clip clip;
    clip.Path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    clip.Rate = rate;
    Fixture::Recorder recorder;
    recorder.StartVideoFile(path, width, height, rate);
    for (int k = 0; k < frames; ++k)
    {
        if (k == gapAt)
            recorder.StartNewSegment();
        quint64 time = start + quint64(k) * quint64(1000000 / rate);
        if (gapAt >= 0 && k >= gapAt)
            time += 2000000;
        clip.Times.append(time);
        recorder.AttachFrameImage(Fixture::MakeFrame(width, height, k), time);
    }
    recorder.StopVideoFile();
    return clip;
}

// ClipProbe with its pass count within reach and a pass that can be held at its start.
class TestProbe : public Hv::Module::Processor::Video::ClipProbe
{
public:
    using ClipProbe::GetPassCount;

    // The next pass stops at its start until Release.
    void HoldNextPass() { _hold = true; }
    bool WaitHeld(int ms = 30000) { return _entered.tryAcquire(1, ms); }
    void Release() { _gate.release(); }
    std::atomic<QThread*> passThread{nullptr};
    // Passes that ran off the module's thread, and the most that ever ran at once.
    std::atomic<int> foreignPasses{0};
    std::atomic<int> mostAtOnce{0};

protected:
    void PassStarted() override
    {
        passThread = QThread::currentThread();
        if (QThread::currentThread() != thread())
            ++foreignPasses;
        const int now = ++_running;
        int most = mostAtOnce.load();
        while (now > most && !mostAtOnce.compare_exchange_weak(most, now))
        {
        }
        if (_hold.exchange(false))
        {
            _entered.release();
            _gate.acquire();
        }
    }
    void PassFinished() override { --_running; }

private:
    std::atomic<int> _running{0};
    std::atomic<bool> _hold{false};
    QSemaphore _entered;
    QSemaphore _gate;
};

inline ControlFrame Command(ControlFrameType type, qint64 time = 0, const QString& name = QString())
{
    ControlFrame command;
    command.Type = type;
    command.Time = time;
    command.Name = name;
    return command;
}

// Until the index has ended at least n passes and is ready again.
inline bool WaitForPassCount(TestProbe* probe, int n, int ms = 60000)
{
    return QTest::qWaitFor(
        [probe, n] { return probe->GetPassCount() >= n && probe->GetStatus() == ModuleStatus::Ready; }, ms);
}

// The index on its thread over a folder of someone else's, from its first pass on.
class FolderIndex
{
public:
    explicit FolderIndex(const QString& base)
    {
        probe = new TestProbe();
        probe->MakeAsync(&_thread);
        Bucket settings;
        settings.Add(QStringLiteral("BaseDir"), base);
        probe->Initialize(settings);
    }

    ~FolderIndex()
    {
        _thread.quit();
        _thread.wait();
        delete probe;
    }

    FolderIndex(const FolderIndex&) = delete;
    FolderIndex& operator=(const FolderIndex&) = delete;

    bool WaitForPass() { return WaitForPassCount(probe, 1); }

    TestProbe* probe = nullptr;

private:
    QThread _thread;
};

// The index on its thread over "<temporary>/Video"; the working directory is the temporary folder.
class Rig
{
public:
    explicit Rig(bool start = true)
    {
        QDir::setCurrent(folder.path());
        base = folder.path() + QStringLiteral("/Video");
        QDir().mkpath(base);
        probe = new TestProbe();
        probe->MakeAsync(&thread);
        settings.Add(QStringLiteral("BaseDir"), base);
        if (start)
            Initialize();
    }

    ~Rig()
    {
        thread.quit();
        thread.wait();
        delete probe;
    }

    void Initialize()
    {
        const int before = probe->GetPassCount();
        probe->Initialize(settings);
        WaitForPasses(before + 1);
    }

    // Until at least n passes have ended and the module's thread is idle again.
    bool WaitForPasses(int n, int ms = 60000)
    {
        if (!WaitForPassCount(probe, n, ms))
            return false;
        Flush();
        return true;
    }

    // Asks for a pass as the inspection section does when a recording has ended, and waits for it.
    bool Pass()
    {
        const int before = probe->GetPassCount();
        probe->OnStatusChanged(ModuleStatus::Idle);
        return WaitForPasses(before + 1);
    }

    // Everything posted to the module's thread so far has been served.
    void Flush()
    {
        QMetaObject::invokeMethod(
            probe, [] {}, Qt::BlockingQueuedConnection);
        QMetaObject::invokeMethod(
            probe, [] {}, Qt::BlockingQueuedConnection);
    }

    VideoFileParameters ByTime(quint64 time)
    {
        return VideoFileParameters(probe->SeakFrame(Command(ControlFrameType::SeekByTime, qint64(time))));
    }

    VideoFileParameters ByName(const QString& path)
    {
        return VideoFileParameters(probe->SeakFrame(Command(ControlFrameType::OpenFile, 0, path)));
    }

    // Forgets the last answer, so that a time lookup scans the index.
    void ForgetAnswer() { ByName(folder.path() + QStringLiteral("/none.mkv")); }

    QString Day(const QString& day, const QString& name) const
    {
        return base + QLatin1Char('/') + day + QLatin1Char('/') + name;
    }

    QTemporaryDir folder;
    QString base;
    Bucket settings;
    QThread thread;
    TestProbe* probe = nullptr;
};

inline void PrepareTests()
{
    Fixture::PrepareRecorderTests();
    Hv::Tool::Initializer::RegisterTypes();
    gst_init(nullptr, nullptr);
}

// The six lines of report.txt in the working directory, as label → number.
inline QMap<QString, qint64> ReadReport()
{
    QMap<QString, qint64> lines;
    QFile file(QStringLiteral("report.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    while (!file.atEnd())
    {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        lines.insert(line.left(colon + 1), line.mid(colon + 1).toLongLong());
    }
    return lines;
}

} // namespace Probe
