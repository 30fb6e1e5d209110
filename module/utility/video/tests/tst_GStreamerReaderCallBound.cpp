// A reader call that nothing answers and nothing fails: a recording whose bytes
// stop coming (a pipe whose writer has gone quiet), a track whose samples are
// held. Each call ends by the reader's own bound, counted over the whole call
// however many waits it is made of, with the error a stalled wait gives there;
// the reader then reads the next file as before.

#include "GStreamerInspector.h"
#include "GStreamerPlayer.h"
#include "HeldReader.h"
#include "PlaybackFixture.h"
#include "RecorderFixture.h"
#include "entity/DeviceFrame.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

using Hv::Entity::DeviceFrame;
using Hv::Module::Utility::Video::GStreamerInspector;
using Hv::Module::Utility::Video::GStreamerPlayer;

namespace
{

constexpr int Rate = 25;
// No reader call may last longer, whatever the file.
constexpr qint64 CallLimitMs = 5000;
// What ending a call past its deadline may add: waking up and unwinding.
constexpr qint64 EndingMs = 500;
// How long the test waits for a call at most before it frees the call itself.
constexpr unsigned long PatienceMs = 15000;

// A recording read through a pipe that delivers its first bytes and then
// neither more nor an end, as a copy from a share that has gone away. The test
// holds the writing end: the reader's opening finds a writer and does not wait
// for one. Finish ends the file (the reader then sees its end).
class StalledPipe
{
public:
    ~StalledPipe() { Finish(); }

    bool Open(const QString& path, const QByteArray& first)
    {
        const QByteArray name = QFile::encodeName(path);
        if (mkfifo(name.constData(), 0600) != 0)
            return false;
        // Both ends in one: opening does not wait for a reader.
        _fd = ::open(name.constData(), O_RDWR);
        // The pipe takes the first bytes without a reader (64 KiB).
        return _fd >= 0 && first.size() < 16384 &&
               ::write(_fd, first.constData(), size_t(first.size())) == first.size();
    }

    void Finish()
    {
        if (_fd >= 0)
            ::close(_fd);
        _fd = -1;
    }

private:
    int _fd = -1;
};

// How a call ended: whether within the test's patience, after how long, with
// which error (code -1 for none); when it began, and when the test's own thread
// woke at the call's bound.
struct Outcome
{
    bool Ended = false;
    qint64 Ms = 0;
    QPair<int, QString> Failure{-1, QString()};
    qint64 Started = 0;
    qint64 Woke = 0;
};

// Makes the call on a thread of its own and waits for it; when it has not ended
// within the test's patience, free() lets it end, and it is waited for. The
// call cannot end before its bound: the test's thread wakes then, and how late
// it does is how late a busy machine lets a thread wake at that moment.
Outcome Run(const std::function<void()>& call, const std::function<void()>& free, qint64 bound)
{
    Outcome outcome;
    QElapsedTimer clock;
    const std::unique_ptr<QThread> thread(QThread::create(
        [&]()
        {
            outcome.Started = clock.elapsed();
            outcome.Failure = Fixture::Failure(call);
            outcome.Ms = clock.elapsed();
        }));
    clock.start();
    const QDeadlineTimer patience(qint64(PatienceMs), Qt::PreciseTimer);
    thread->start();
    outcome.Ended = thread->wait(QDeadlineTimer(qMin(bound, qint64(PatienceMs)), Qt::PreciseTimer));
    outcome.Woke = clock.elapsed();
    if (!outcome.Ended)
        outcome.Ended = thread->wait(patience);
    if (!outcome.Ended)
    {
        free();
        thread->wait();
    }
    return outcome;
}

} // namespace

class TestGStreamerReaderCallBound : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir _folder;
    Fixture::PlaybackFile _file;
    QByteArray _bytes;
    Fixture::Layout _layout;

    // The outcome is the stalled wait's error, after the whole bound and no
    // more than ending it takes; the limit is the bound a test set, else the
    // longest a reader call may last. What the machine itself took to start
    // the call and to wake a thread at the bound is not the call's.
    static QString Late(const Outcome& outcome, qint64 bound, qint64 limit, int code, const QString& text)
    {
        const qint64 machine = outcome.Started + qMax<qint64>(0, outcome.Woke - bound);
        const QString what = QStringLiteral("ended after %1 ms with %2 %3")
                                 .arg(outcome.Ms)
                                 .arg(outcome.Failure.first)
                                 .arg(outcome.Failure.second);
        if (!outcome.Ended)
            return QStringLiteral("still waiting after %1 ms; freed, it %2").arg(PatienceMs).arg(what);
        if (outcome.Failure.first != code || !outcome.Failure.second.startsWith(text))
            return QStringLiteral("not %1 %2: %3").arg(code).arg(text, what);
        if (outcome.Ms < bound)
            return QStringLiteral("before its bound of %1 ms: %2").arg(bound).arg(what);
        if (outcome.Ms > limit + machine + EndingMs)
            return QStringLiteral("later than %1 ms (and %2 ms the machine was late itself): %3")
                .arg(limit)
                .arg(machine)
                .arg(what);
        return QString();
    }

    QString SeekError(quint64 frame = ~quint64(0)) const
    {
        QString text = QStringLiteral("seek position error in file %1 for position ").arg(_file.Path);
        if (frame != ~quint64(0))
            text += QStringLiteral("%1. current value is ").arg(frame * (1000000000 / Rate));
        return text;
    }

private slots:
    void initTestCase()
    {
        Fixture::PrepareRecorderTests();
        QVERIFY(_folder.isValid());
        _file = Fixture::WritePlaybackFile(_folder.filePath(QStringLiteral("whole.kel")), Rate);
        _bytes = Fixture::FileBytes(_file.Path);
        QVERIFY(!_bytes.isEmpty());
        _layout = Fixture::ReadLayout(_bytes);
        QVERIFY(_layout.HeaderEnd > 0);
        QVERIFY(_layout.Clusters.size() > 1);
    }

    void openingStalls_data()
    {
        QTest::addColumn<bool>("player");
        // Whether half of the first frame comes after the header.
        QTest::addColumn<bool>("inFirstFrame");
        for (bool player : {false, true})
        {
            const char* reader = player ? "player" : "inspector";
            // Before the demuxer has announced the tracks.
            QTest::newRow(
                qPrintable(QStringLiteral("%1, the file stops after its header").arg(QLatin1String(reader))))
                << player << false;
            // The tracks announced, and their sinks wait for their first samples.
            QTest::newRow(qPrintable(
                QStringLiteral("%1, the file stops in its first frame").arg(QLatin1String(reader))))
                << player << true;
        }
    }

    // Opening a file whose bytes stop coming.
    void openingStalls()
    {
        QFETCH(bool, player);
        QFETCH(bool, inFirstFrame);
        const auto& first = _layout.Clusters.first();
        const qint64 end = inFirstFrame ? first.first + (first.second - first.first) / 2 : _layout.HeaderEnd;
        const QString path = _folder.filePath(QStringLiteral("%1.kel").arg(QTest::currentDataTag()));

        GStreamerInspector inspector;
        GStreamerPlayer playing;
        // Made after the readers, so that it ends first: closing a reader waits
        // for its read of the pipe, which only the pipe's end ends.
        StalledPipe pipe;
        QVERIFY(pipe.Open(path, _bytes.left(int(end))));
        const qint64 bound = player ? playing.GetWaitTimeout() : inspector.GetWaitTimeout();
        const Outcome outcome = Run(
            [&]()
            {
                if (player)
                    playing.OpenVideoFile(path);
                else
                    inspector.OpenVideoFile(path);
            },
            [&]() { pipe.Finish(); }, bound);
        pipe.Finish();
        QCOMPARE(Late(outcome, bound, CallLimitMs, 4004, QStringLiteral("error during reading file")),
                 QString());

        // Nothing of it is left behind.
        if (player)
        {
            playing.CloseVideoFile();
            playing.OpenVideoFile(_file.Path);
            QCOMPARE(Fixture::PlayedFrameProblem(playing.SeekVideoFrameByIndex(7), _file, 7), QString());
        }
        else
        {
            inspector.CloseVideoFile();
            inspector.OpenVideoFile(_file.Path);
            QCOMPARE(int(inspector.GetVideoSettings().Frames), Fixture::PlaybackFrames);
        }
    }

    // The index describing a file whose timing samples are held after its
    // opening: the first seek beyond frame 0 cannot complete.
    void describingStalls()
    {
        Fixture::Held<GStreamerInspector> inspector;
        inspector.OpenVideoFile(_file.Path);
        QVERIFY(inspector.Hold("TimingSubtitles"));
        const qint64 bound = inspector.GetWaitTimeout();
        const Outcome outcome =
            Run([&]() { inspector.GetVideoSettings(); }, [&]() { inspector.Release(); }, bound);
        QCOMPARE(Late(outcome, bound, CallLimitMs, 4107, SeekError()), QString());

        inspector.Release();
        inspector.CloseVideoFile();
        inspector.OpenVideoFile(_file.Path);
        QCOMPARE(int(inspector.GetVideoSettings().Frames), Fixture::PlaybackFrames);
    }

    // The seeks of all readers take turns: while the index's seek stalls on a
    // file of its own, the player's seek waits for its turn no longer than its
    // own bound allows.
    void waitingForTheTurnStalls()
    {
        Fixture::Held<GStreamerInspector> inspector;
        inspector.OpenVideoFile(_file.Path);
        GStreamerPlayer player;
        player.OpenVideoFile(_file.Path);
        QCOMPARE(Fixture::PlayedFrameProblem(player.SeekVideoFrameByIndex(3), _file, 3), QString());
        // Shorter than the inspector's: its turn does not come before its deadline.
        constexpr int Bound = 1000;
        QVERIFY(inspector.GetWaitTimeout() > 2 * Bound);
        player.SetWaitTimeout(Bound);

        QVERIFY(inspector.Hold("TimingSubtitles"));
        QPair<int, QString> described{-1, QString()};
        // However the test ends, the description ends before the inspector goes.
        const auto join = [&](QThread* thread)
        {
            inspector.Release();
            thread->wait();
            delete thread;
        };
        const std::unique_ptr<QThread, decltype(join)> describing(
            QThread::create([&]() { described = Fixture::Failure([&]() { inspector.GetVideoSettings(); }); }),
            join);
        describing->start();
        // A held sample: the inspector's seek has its turn and waits.
        QTRY_VERIFY_WITH_TIMEOUT(inspector.GetHeld() > 0, int(PatienceMs));
        const Outcome outcome =
            Run([&]() { player.SeekVideoFrameByIndex(30); }, [&]() { inspector.Release(); }, Bound);
        QCOMPARE(Late(outcome, Bound, Bound, 4107, SeekError(30)), QString());
        QVERIFY(describing->wait(PatienceMs));
        QCOMPARE(described.first, 4107);

        // Once the turn is free, the player's seeks go on.
        inspector.Release();
        for (int k : {30, 7})
            QCOMPARE(Fixture::PlayedFrameProblem(player.SeekVideoFrameByIndex(k), _file, k), QString());
    }

    void seekingStalls_data()
    {
        QTest::addColumn<QString>("seek");
        // The bound the test sets; 0: the reader's own.
        QTest::addColumn<int>("bound");
        // Whether a seek has stalled just before: the next one first lets that
        // preroll settle, a wait of its own.
        QTest::addColumn<bool>("again");
        QTest::newRow("by index") << QStringLiteral("by index") << 0 << false;
        // Its frame found by text seeks first, which are answered.
        QTest::newRow("by time") << QStringLiteral("by time") << 0 << false;
        QTest::newRow("by index, after a stalled one") << QStringLiteral("by index") << 0 << true;
        QTest::newRow("by index, after a stalled one, bound 2 s")
            << QStringLiteral("by index") << 2000 << true;
        QTest::newRow("step back, bound 2 s") << QStringLiteral("step back") << 2000 << false;
    }

    // Seeking while no picture can reach the player.
    void seekingStalls()
    {
        QFETCH(QString, seek);
        QFETCH(int, bound);
        QFETCH(bool, again);
        Fixture::Held<GStreamerPlayer> player;
        player.OpenVideoFile(_file.Path);
        QCOMPARE(Fixture::PlayedFrameProblem(player.SeekVideoFrameByIndex(3), _file, 3), QString());
        if (bound > 0)
            player.SetWaitTimeout(bound);
        const qint64 limit = bound > 0 ? bound : CallLimitMs;
        QVERIFY(player.Hold());
        if (again)
        {
            const Outcome first = Run([&]() { player.SeekVideoFrameByIndex(20); },
                                      [&]() { player.Release(); }, player.GetWaitTimeout());
            QCOMPARE(Late(first, player.GetWaitTimeout(), limit, 4107, SeekError(20)), QString());
        }

        const qint64 own = player.GetWaitTimeout();
        int target = 30;
        const Outcome outcome = Run(
            [&]()
            {
                if (seek == QLatin1String("by time"))
                    player.SeekVideoFrameByTime(_file.Times.at(target));
                else if (seek == QLatin1String("step back"))
                {
                    // From frame 3, the last one reached.
                    target = 2;
                    player.StepOneFrameBackwards();
                }
                else
                    player.SeekVideoFrameByIndex(target);
            },
            [&]() { player.Release(); }, own);
        QCOMPARE(Late(outcome, own, limit, 4107, SeekError(quint64(target))), QString());

        player.Release();
        for (int k : {target, 7, Fixture::PlaybackSecondSegment})
            QCOMPARE(Fixture::PlayedFrameProblem(player.SeekVideoFrameByIndex(k), _file, k), QString());
    }
};

QTEST_GUILESS_MAIN(TestGStreamerReaderCallBound)
#include "tst_GStreamerReaderCallBound.moc"
