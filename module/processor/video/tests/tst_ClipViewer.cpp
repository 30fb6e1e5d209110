// The playback module on its worker thread, driven as the playback section
// drives it: files opened by name or by description, frames sought by index and
// by time, playback forward and backward on the timer, pauses and stops from the
// controller thread, and failures inside a tick.

#include "ViewerRig.h"

#include "GStreamerInspector.h"
#include "OddRecording.h"
#include "setting/SegmentParameters.h"
#include "setting/VideoFileParameters.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

using namespace Viewer;
using Hv::Setting::VideoFileParameters;

namespace
{
constexpr int Wait = 20000;
} // namespace

class ClipViewerTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir _folder;
    // Short files by rate, and a longer one (24 fps, 40 frames, two segments).
    QMap<int, Fixture::PlaybackFile> _files;
    Fixture::PlaybackFile _long;

    QString PathOf(const QString& name) { return _folder.filePath(name); }

    // Opens the file and shows its frame k.
    static void OpenAt(Rig& rig, const Fixture::PlaybackFile& file, int k)
    {
        rig.Queue(Command(ControlFrameType::SeekByIndex, file.Path, k));
        rig.frames.clear();
        rig.statuses.clear();
    }

private slots:
    void initTestCase()
    {
        PrepareTests();
        QVERIFY(_folder.isValid());
        const QList<QPair<int, int>> files = {{24, 8}, {25, 10}, {30, 10}, {100, 11}};
        for (const auto& file : files)
            _files.insert(file.first, Fixture::WritePlaybackFile(PathOf(QStringLiteral("%1.mkv").arg(file.first)),
                                                                 file.first, file.second));
        _long = Fixture::WritePlaybackFile(PathOf(QStringLiteral("long.mkv")), 24);
    }

    void playsForward_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<int>("tick");
        QTest::newRow("24 fps, 8 frames") << 24 << QList<qint64>{1, 2, 3, 4, 5, 6, 7} << 41;
        QTest::newRow("25 fps, 10 frames") << 25 << QList<qint64>{2, 4, 6, 8, 9} << 80;
        QTest::newRow("30 fps, 10 frames") << 30 << QList<qint64>{2, 4, 6, 8, 9} << 66;
        QTest::newRow("100 fps, 11 frames") << 100 << QList<qint64>{4, 8, 10} << 40;
    }

    // From frame 0 every tick advances by the rate's step, lands on the last
    // frame and pauses at the next tick.
    void playsForward()
    {
        QFETCH(int, rate);
        QFETCH(QList<qint64>, ids);
        QFETCH(int, tick);
        const Fixture::PlaybackFile& file = _files[rate];
        Rig rig;
        rig.Queue(Command(ControlFrameType::OpenFile, file.Path));
        QCOMPARE(rig.viewer->GetStatus(), ModuleStatus::Ready);
        QCOMPARE(rig.Setting(QStringLiteral("Path")), file.Path);
        QCOMPARE(rig.Setting(QStringLiteral("Framerate")), QString::number(rate));
        QCOMPARE(rig.Setting(QStringLiteral("Frames")), QString::number(file.Times.size()));
        QCOMPARE(rig.Setting(QStringLiteral("Width")), QStringLiteral("64"));
        QCOMPARE(rig.Setting(QStringLiteral("Height")), QStringLiteral("48"));
        QVERIFY(rig.frames.isEmpty());
        OpenAt(rig, file, 0);

        rig.viewer->Resume(Direction(QStringLiteral("1")));
        QCOMPARE(rig.viewer->GetStatus(), ModuleStatus::Running);
        QCOMPARE(rig.Setting(QStringLiteral("Direction")), QStringLiteral("1"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.viewer->GetStatus(), ModuleStatus::Ready, Wait);
        rig.Flush();
        QCOMPARE(rig.Ids(), ids);
        for (const DeviceFrame& frame : rig.frames)
            QCOMPARE(FrameProblem(frame, file, int(frame.Id)), QString());
        QCOMPARE(rig.statuses, (QList<ModuleStatus>{ModuleStatus::Running, ModuleStatus::Ready}));
        QCOMPARE(rig.Setting(QStringLiteral("Direction")), QStringLiteral("0"));
        QCOMPARE(rig.TimerState(), -tick);
        QVERIFY(rig.errors.isEmpty());
    }

    void playsFromFrame_data()
    {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("backward from 3") << QStringLiteral("2") << 3 << QList<qint64>{1, 0};
        QTest::newRow("backward from 1") << QStringLiteral("2") << 1 << QList<qint64>{0};
        QTest::newRow("backward from 0") << QStringLiteral("2") << 0 << QList<qint64>{};
        QTest::newRow("forward from Frames - 2") << QStringLiteral("1") << 8 << QList<qint64>{9};
        QTest::newRow("forward from the last") << QStringLiteral("1") << 9 << QList<qint64>{};
    }

    // 25 fps, 10 frames, step 2: the ends are reached exactly and playback pauses there.
    void playsFromFrame()
    {
        QFETCH(QString, direction);
        QFETCH(int, start);
        QFETCH(QList<qint64>, ids);
        const Fixture::PlaybackFile& file = _files[25];
        Rig rig;
        OpenAt(rig, file, start);
        rig.viewer->Resume(Direction(direction));
        QTRY_COMPARE_WITH_TIMEOUT(rig.viewer->GetStatus(), ModuleStatus::Ready, Wait);
        rig.Flush();
        QCOMPARE(rig.Ids(), ids);
        for (const DeviceFrame& frame : rig.frames)
            QCOMPARE(FrameProblem(frame, file, int(frame.Id)), QString());
        QCOMPARE(rig.Setting(QStringLiteral("Direction")), QStringLiteral("0"));
        QVERIFY(!rig.TimerActive());
    }

    void resumeWithoutDirection_data()
    {
        QTest::addColumn<QString>("direction");
        QTest::newRow("absent") << QString();
        QTest::newRow("not a number") << QStringLiteral("forward");
        QTest::newRow("0") << QStringLiteral("0");
    }

    // Stopped: every tick shows the current frame again, until a pause.
    void resumeWithoutDirection()
    {
        QFETCH(QString, direction);
        const Fixture::PlaybackFile& file = _files[25];
        Rig rig;
        OpenAt(rig, file, 5);
        rig.viewer->Resume(Direction(direction));
        QCOMPARE(rig.Setting(QStringLiteral("Direction")), QStringLiteral("0"));
        QTRY_VERIFY_WITH_TIMEOUT(rig.frames.size() >= 3, Wait);
        QCOMPARE(rig.viewer->GetStatus(), ModuleStatus::Running);
        rig.viewer->Pause(ControlFrame());
        QCOMPARE(rig.viewer->GetStatus(), ModuleStatus::Ready);
        rig.Flush();
        for (const DeviceFrame& frame : rig.frames)
            QCOMPARE(FrameProblem(frame, file, 5), QString());
    }

    // The seek commands by type, on the module's thread.
    void seekCommands()
    {
        const Fixture::PlaybackFile& first = _files[25];
        const Fixture::PlaybackFile& other = _files[100];
        Rig rig;

        // An index seek without a file name does nothing, not even open.
        rig.Queue(Command(ControlFrameType::SeekByIndex, QString(), 3));
        rig.Queue(Command(ControlFrameType::None, first.Path, 3));
        QCOMPARE(rig.viewer->GetStatus(), ModuleStatus::Idle);
        QVERIFY(rig.frames.isEmpty());

        // By time: opens the named file when the time is outside the open one.
        rig.Queue(Command(ControlFrameType::SeekByTime, first.Path, 0, qint64(first.Times.at(3))));
        QCOMPARE(rig.viewer->GetStatus(), ModuleStatus::Ready);
        QCOMPARE(rig.frames.size(), 1);
        QCOMPARE(FrameProblem(rig.frames.last(), first, 3), QString());
        // Within the open file: no reopening (no new parameters), the frame captured at or before.
        const int changes = rig.parameterChanges.size();
        rig.Queue(Command(ControlFrameType::SeekByTime, other.Path, 0, qint64(first.Times.at(6) + 1000)));
        QCOMPARE(FrameProblem(rig.frames.last(), first, 6), QString());
        QCOMPARE(rig.parameterChanges.size(), changes);
        QCOMPARE(rig.Setting(QStringLiteral("Path")), first.Path);

        // By time and offset: the remote offset is added to the time.
        ControlFrame shifted =
            Command(ControlFrameType::SeekByTimeAndOffset, first.Path, 0, qint64(first.Times.at(8)) - 500000);
        shifted.Data.Add(QStringLiteral("RemoteFrameOffsetTime"), qint64(500000));
        rig.Queue(shifted);
        QCOMPARE(FrameProblem(rig.frames.last(), first, 8), QString());

        // In file, another file: it is opened and nothing is shown.
        const int shown = rig.frames.size();
        rig.Queue(Command(ControlFrameType::SeekInFile, other.Path, 0, qint64(other.Times.at(2))));
        QCOMPARE(rig.frames.size(), shown);
        QCOMPARE(rig.viewer->GetStatus(), ModuleStatus::Ready);
        QCOMPARE(rig.Setting(QStringLiteral("Path")), other.Path);
        QCOMPARE(rig.Setting(QStringLiteral("Frames")), QString::number(other.Times.size()));
        // In file, the open one: a time seek.
        rig.Queue(Command(ControlFrameType::SeekInFile, other.Path, 0, qint64(other.Times.at(5))));
        QCOMPARE(rig.frames.size(), shown + 1);
        QCOMPARE(FrameProblem(rig.frames.last(), other, 5), QString());
        // A time outside the file, with nothing to open, shows nothing.
        rig.Queue(Command(ControlFrameType::SeekByTime, QString(), 0, qint64(other.Times.last() + 1)));
        QCOMPARE(rig.frames.size(), shown + 1);

        // Unsupported types: 4013, directly and from the queue (reported by the next queued seek).
        for (ControlFrameType type : {ControlFrameType::SegmentsByTime, ControlFrameType::Click})
            QCOMPARE(Fixture::Failure([&] { rig.viewer->SeakFrame(Command(type, other.Path)); }),
                     qMakePair(4013, QStringLiteral("can not start seek on this parameter")));
        rig.Queue(Command(ControlFrameType::SegmentsByTime, other.Path));
        QCOMPARE(Fixture::Failure([&] { rig.Queue(Command(ControlFrameType::SeekByIndex, other.Path, 1)); }).first,
                 4013);
        rig.Flush();
        QCOMPARE(FrameProblem(rig.frames.last(), other, 1), QString());
        QCOMPARE(rig.viewer->GetStatus(), ModuleStatus::Ready);
        // An index the file does not have: the player's 4108, the file stays open.
        QCOMPARE(Fixture::Failure([&] { rig.viewer->SeakFrame(Command(ControlFrameType::SeekByIndex, other.Path,
                                                                        other.Times.size())); })
                     .first,
                 4108);
        rig.Queue(Command(ControlFrameType::SeekByIndex, other.Path, 3));
        QCOMPARE(FrameProblem(rig.frames.last(), other, 3), QString());
        QVERIFY(rig.errors.isEmpty());
    }

    // The file's description as the recordings index answers it: opened with
    // its segments as given, without walking the file.
    void opensDescribedFile()
    {
        const Fixture::PlaybackFile& file = _long;
        Hv::Module::Utility::Video::GStreamerInspector inspector;
        inspector.OpenVideoFile(file.Path);
        VideoFileParameters description = inspector.GetVideoSettings();
        inspector.CloseVideoFile();
        description.Inspected = true;
        Rig rig;
        // The name may be anything: the description says which file.
        ControlFrame open = Command(ControlFrameType::OpenFile);
        open.Data = description;
        rig.Queue(open);
        QCOMPARE(rig.viewer->GetStatus(), ModuleStatus::Ready);
        QCOMPARE(rig.Setting(QStringLiteral("Path")), file.Path);
        QCOMPARE(rig.Setting(QStringLiteral("Frames")), QStringLiteral("40"));
        // Into the second segment by time.
        rig.Queue(Command(ControlFrameType::SeekByTime, QString(), 0, qint64(file.Times.at(31))));
        QCOMPARE(FrameProblem(rig.frames.last(), file, 31), QString());
    }

    // Pause and seeks from the controller thread stop the timer on the module's
    // thread: no frame comes after them.
    void nothingAfterPauseOrSeek()
    {
        Rig rig;
        OpenAt(rig, _long, 0);
        for (int round = 0; round < 4; ++round)
        {
            rig.frames.clear();
            rig.viewer->Resume(Direction(QStringLiteral("1")));
            // Rounds 0 and 2 stop at once; the others once playback shows frames.
            if (round % 2 == 1)
                QTRY_VERIFY_WITH_TIMEOUT(rig.frames.size() >= 2, Wait);
            if (round < 2)
            {
                rig.viewer->Pause(ControlFrame());
                QCOMPARE(rig.viewer->GetStatus(), ModuleStatus::Ready);
                QCOMPARE(rig.Setting(QStringLiteral("Direction")), QStringLiteral("0"));
            }
            else
            {
                // A direct seek while playing: the frame asked for, then nothing.
                rig.viewer->SeakFrame(Command(ControlFrameType::SeekByIndex, _long.Path, 2 * round));
                QCOMPARE(rig.viewer->GetStatus(), ModuleStatus::Running);
            }
            rig.Flush();
            QVERIFY(!rig.TimerActive());
            const QList<qint64> shown = rig.Ids();
            if (round >= 2)
                QCOMPARE(shown.last(), qint64(2 * round));
            // Whatever was on its way has arrived; the timer is stopped, so nothing more will.
            rig.Flush();
            QCOMPARE(rig.Ids(), shown);
            for (const DeviceFrame& frame : rig.frames)
                QCOMPARE(FrameProblem(frame, _long, int(frame.Id)), QString());
            rig.viewer->Pause(ControlFrame());
        }
        QVERIFY(rig.errors.isEmpty());
    }

    // Stop from the controller thread while seeks are queued and running: the
    // file is never closed under a seek; the later seeks open it again.
    void stopDuringQueuedSeeks()
    {
        Rig rig;
        for (int round = 0; round < 3; ++round)
        {
            rig.frames.clear();
            const auto queued = Fixture::Failure(
                [&]
                {
                    for (int k = 0; k < 20; ++k)
                    {
                        rig.viewer->SeakFrameQueue(Command(ControlFrameType::SeekByIndex, _long.Path, (k * 7) % 40));
                        if (k == 5 + round * 5)
                            rig.viewer->Stop();
                    }
                });
            QCOMPARE(queued.first, -1);
            rig.Flush();
            QVERIFY(!rig.frames.isEmpty());
            QCOMPARE(rig.frames.last().Id, qint64((19 * 7) % 40));
            for (const DeviceFrame& frame : rig.frames)
                QCOMPARE(FrameProblem(frame, _long, int(frame.Id)), QString());
            QCOMPARE(rig.viewer->GetStatus(), ModuleStatus::Ready);
            rig.viewer->Stop();
            QCOMPARE(rig.viewer->GetStatus(), ModuleStatus::Idle);
        }
        // Stop while playing: the timer stops with the file.
        OpenAt(rig, _long, 0);
        rig.viewer->Resume(Direction(QStringLiteral("1")));
        QTRY_VERIFY_WITH_TIMEOUT(!rig.frames.isEmpty(), Wait);
        rig.viewer->Stop();
        QCOMPARE(rig.viewer->GetStatus(), ModuleStatus::Idle);
        rig.Flush();
        QVERIFY(!rig.TimerActive());
        QVERIFY(rig.errors.isEmpty());
    }

    // A file that ends before its first whole frame fails to open at once, and a
    // Stop from the controller thread meanwhile does not wait for it either.
    void stopWhileOpeningACutFile()
    {
        Rig rig;
        const QString cut = PathOf(QStringLiteral("cut.mkv"));
        // Two bytes into the first cluster's head: the demuxer then answers no seek.
        QVERIFY(Fixture::WriteCutCopy(_long.Path, cut, 0, 2));
        QElapsedTimer clock;
        clock.start();
        rig.viewer->SeakFrameQueue(Command(ControlFrameType::OpenFile, cut));
        rig.viewer->Stop();
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        rig.Flush();
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(rig.viewer->GetStatus(), ModuleStatus::Idle);
        // The failure is reported with the next seek, which opens a good file.
        const auto failure = Fixture::Failure(
            [&] { rig.viewer->SeakFrameQueue(Command(ControlFrameType::SeekByIndex, _long.Path, 3)); });
        QCOMPARE(failure.first, 4003);
        rig.Flush();
        QVERIFY(!rig.frames.isEmpty());
        QCOMPARE(FrameProblem(rig.frames.last(), _long, 3), QString());
    }

    void tickError_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<int>("code");
        QTest::newRow("player error") << false << 4004;
        QTest::newRow("frame without picture") << true << 4007;
    }

    // A tick that fails pauses playback (Ready, "Direction" 0) and reports the
    // error once; a later seek or resume goes on.
    void tickError()
    {
        QFETCH(bool, damaged);
        QFETCH(int, code);
        Fixture::OddRecording odd;
        odd.Rate = 24;
        odd.CapsRate = 24;
        odd.DamagedFrame = 4;
        const QString damagedPath = PathOf(QStringLiteral("damaged.mkv"));
        if (damaged && !QFile::exists(damagedPath))
            QVERIFY(odd.Write(damagedPath));
        const QString path = damaged ? damagedPath : _long.Path;

        Rig rig;
        rig.Queue(Command(ControlFrameType::SeekByIndex, path, 0));
        rig.frames.clear();
        rig.statuses.clear();
        rig.viewer->Resume(Direction(QStringLiteral("1")));
        if (!damaged)
        {
            QTRY_VERIFY_WITH_TIMEOUT(!rig.frames.isEmpty(), Wait);
            // On the module's thread, between two ticks.
            QMetaObject::invokeMethod(
                rig.viewer, [&rig] { rig.viewer->Player->PostBusError(); }, Qt::BlockingQueuedConnection);
        }
        QTRY_COMPARE_WITH_TIMEOUT(rig.errors, QList<int>{code}, Wait);
        QCOMPARE(rig.viewer->GetStatus(), ModuleStatus::Ready);
        QCOMPARE(rig.Setting(QStringLiteral("Direction")), QStringLiteral("0"));
        rig.Flush();
        QVERIFY(!rig.TimerActive());
        QCOMPARE(rig.statuses.last(), ModuleStatus::Ready);
        if (damaged)
            QCOMPARE(rig.Ids(), (QList<qint64>{1, 2, 3}));

        // The failing file goes on from a frame after the fault; a broken
        // pipeline needs the file opened afresh.
        if (!damaged)
            rig.viewer->Stop();
        rig.Queue(Command(ControlFrameType::SeekByIndex, path, 6));
        QCOMPARE(rig.frames.last().Id, qint64(6));
        rig.frames.clear();
        rig.viewer->Resume(Direction(QStringLiteral("1")));
        QTRY_VERIFY_WITH_TIMEOUT(rig.frames.size() >= 2, Wait);
        rig.viewer->Pause(ControlFrame());
        rig.Flush();
        QCOMPARE(rig.Ids().mid(0, 2), (QList<qint64>{7, 8}));
        QCOMPARE(rig.errors, QList<int>{code});
    }

    // The writer records 25 fps in two segments, the inspector describes the
    // file, and the module plays it through forward and back again.
    void recordedDescribedPlayed()
    {
        const Fixture::PlaybackFile file =
            Fixture::WritePlaybackFile(PathOf(QStringLiteral("recorded.mkv")), 25, Fixture::PlaybackFrames);
        Hv::Module::Utility::Video::GStreamerInspector inspector;
        inspector.OpenVideoFile(file.Path);
        VideoFileParameters description = inspector.GetVideoSettings();
        inspector.CloseVideoFile();
        QCOMPARE(description.GetContent().GetCategoriesCount(), 2);
        QCOMPARE(quint64(description.StartTime), file.Times.first());
        QCOMPARE(quint64(description.EndTime), file.Times.last());
        description.Inspected = true;

        Rig rig;
        ControlFrame open = Command(ControlFrameType::OpenFile, file.Path);
        open.Data = description;
        rig.viewer->Start(open);
        QCOMPARE(rig.viewer->GetStatus(), ModuleStatus::Ready);
        QCOMPARE(rig.Setting(QStringLiteral("Frames")), QString::number(Fixture::PlaybackFrames));
        rig.Queue(Command(ControlFrameType::SeekByTime, file.Path, 0, qint64(file.Times.first())));
        QCOMPARE(FrameProblem(rig.frames.last(), file, 0), QString());

        QList<qint64> forward;
        for (int k = 2; k < Fixture::PlaybackFrames; k += 2)
            forward.append(k);
        forward.append(Fixture::PlaybackFrames - 1);
        QList<qint64> backward;
        for (int k = Fixture::PlaybackFrames - 3; k > 0; k -= 2)
            backward.append(k);
        backward.append(0);
        for (const auto& pass : {qMakePair(QStringLiteral("1"), forward), qMakePair(QStringLiteral("2"), backward)})
        {
            rig.frames.clear();
            rig.viewer->Resume(Direction(pass.first));
            QTRY_COMPARE_WITH_TIMEOUT(rig.viewer->GetStatus(), ModuleStatus::Ready, Wait);
            rig.Flush();
            QCOMPARE(rig.Ids(), pass.second);
            for (const DeviceFrame& frame : rig.frames)
            {
                QCOMPARE(FrameProblem(frame, file, int(frame.Id)), QString());
                QCOMPARE(frame.Metadata.ToJSON(), Fixture::PlaybackMetadata().ToJSON());
            }
        }
        // Start on an open file stops it first, then seeks as told.
        rig.viewer->Start(Command(ControlFrameType::SeekByIndex, file.Path, 30));
        QCOMPARE(rig.viewer->GetStatus(), ModuleStatus::Ready);
        rig.Flush();
        QCOMPARE(FrameProblem(rig.frames.last(), file, 30), QString());
        rig.viewer->Close();
        QCOMPARE(rig.viewer->GetStatus(), ModuleStatus::Idle);
        QVERIFY(rig.errors.isEmpty());
    }
};

QTEST_GUILESS_MAIN(ClipViewerTest)
#include "tst_ClipViewer.moc"
