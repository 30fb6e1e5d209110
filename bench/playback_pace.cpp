// The image playback section's own thread while it follows a recording being written.
//
//   playback_pace [seeks]
//
// The recorder module (with the frame buffer) writes small pictures, a frame every
// 40 ms of capture time, into a temporary folder that the recordings index watches.
// The image playback section runs on a thread of its own, as the controller runs it,
// beside a 20 ms timer on that same thread. Each round seeks an event 0.2 s before
// the latest frame, waits for its strip, writes 0.2 s more and waits for the strip
// rebuilt over them, so the section keeps asking the recorder and the index and
// rebuilding its strips from a timer; the events are sought as the viewer seeks
// them, each followed by its place in the list. The figure is the longest the timer waited beyond its period: how long anything held
// the section's thread (it must never wait for the recorder or the index there).
// The reference is the same timer on an idle thread of its own over the same time.

#include "ClipRig.h"
#include "ProbeRig.h"
#include "controller/section/ImagePlaybackSection.h"
#include "support/ImagePlayerDouble.h"
#include "support/SectionController.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace
{

using Hv::Controller::Section::ImagePlaybackSection;

constexpr int Period = 20;

// A timer on a thread's event loop that keeps the longest gap between its ticks.
class Pace
{
public:
    explicit Pace(QThread* thread)
    {
        _timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&_timer, &QTimer::timeout, &_timer,
                         [this]
                         {
                             const qint64 now = _clock.elapsed();
                             if (_last >= 0)
                                 longest = qMax(longest.load(), now - _last);
                             _last = now;
                         });
        _timer.moveToThread(thread);
    }

    void Start()
    {
        QMetaObject::invokeMethod(
            &_timer,
            [this]
            {
                _clock.start();
                _timer.start(Period);
            },
            Qt::BlockingQueuedConnection);
    }

    void Stop()
    {
        QMetaObject::invokeMethod(
            &_timer, [this] { _timer.stop(); }, Qt::BlockingQueuedConnection);
    }

    std::atomic<qint64> longest{0};

private:
    QTimer _timer;
    QElapsedTimer _clock;
    qint64 _last = -1;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Clip::PrepareTests();
    const int seeks = argc > 1 ? qMax(1, std::atoi(argv[1])) : 20;
    // The recorder and the index write their traces into the working folder.
    QTemporaryDir traces;
    if (!traces.isValid() || !QDir::setCurrent(traces.path()))
    {
        std::fprintf(stderr, "no folder for the traces\n");
        return 1;
    }

    const quint64 t1 = quint64(QDateTime::currentMSecsSinceEpoch()) * 1000 - 1000000;
    Clip::Rig live(100, 25);
    Probe::FolderIndex index(live.settings.GetString(QStringLiteral("BaseDir")));
    if (!index.WaitForPass())
    {
        std::fprintf(stderr, "the index made no first pass\n");
        return 1;
    }
    live.StartAt(t1);
    live.FeedNext(25);

    Test::SectionController controller;
    Test::ImagePlayerOnThread player;
    QThread sectionThread;
    QThread idleThread;
    auto* section = new ImagePlaybackSection(&controller, player.player, index.probe, live.clip);
    section->moveToThread(&sectionThread);
    Pace busy(&sectionThread);
    Pace idle(&idleThread);
    sectionThread.start();
    idleThread.start();
    std::atomic<int> strips{0};
    std::atomic<int> errors{0};
    QObject::connect(section, &ImagePlaybackSection::NewFrame, &application, [&] { ++strips; });
    QObject::connect(section, &ImagePlaybackSection::ErrorOccurred, &application, [&] { ++errors; });

    busy.Start();
    idle.Start();
    QElapsedTimer clock;
    clock.start();
    int failed = 0;
    for (int round = 0; round < seeks; ++round)
    {
        const int before = strips;
        const quint64 event = live.latest - 200000;
        // As the viewer seeks: the event, then the event's place in the list.
        QMetaObject::invokeMethod(section,
                                  [section, event, round]
                                  {
                                      section->SeekPlaybackFrameByTime(event);
                                      section->SeekPlaybackFrameByIndex(qulonglong(round));
                                  });
        if (!QTest::qWaitFor([&] { return strips > before; }, 10000))
            ++failed;
        live.FeedNext(5);
        // The strip rebuilt once the recording has grown.
        const int shown = strips;
        if (!QTest::qWaitFor([&] { return strips > shown; }, 10000))
            ++failed;
    }
    const qint64 elapsed = clock.elapsed();
    busy.Stop();
    idle.Stop();
    live.StopAndFinish(live.latest + 60000000);

    QMetaObject::invokeMethod(
        section, [section] { delete section; }, Qt::BlockingQueuedConnection);
    sectionThread.quit();
    sectionThread.wait();
    idleThread.quit();
    idleThread.wait();

    std::fprintf(stderr, "%d seeks in %lld ms, %d strips, %d without a strip, %d errors\n", seeks,
                 static_cast<long long>(elapsed), strips.load(), failed, errors.load());
    if (failed > 0 || errors > 0)
        return 1;
    const double held = double(busy.longest - Period);
    const double reference = double(idle.longest - Period);
    std::printf("playback_thread_longest_hold: %.0f ms (reference: %.0f ms idle thread, ratio %.2f, target <= 100 ms)\n",
                held, reference, reference > 0 ? held / reference : 0.0);
    return 0;
}
