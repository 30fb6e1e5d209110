// The recordings index on its own thread over real recordings in day folders:
// time, path and range lookups, the statistics file, files that change, go or are
// damaged, and passes merged while one runs.

#include "OddRecording.h"
#include "PlaybackFixture.h"
#include "ProbeRig.h"
#include "support/AllocatedBytes.h"
#include "support/TraceMessages.h"

#include <QDateTime>
#include <QFile>
#include <QtTest>

#include <memory>

using namespace Probe;

namespace
{
// Three recordings: A (two segments, 25 fps), B (30 fps) in one day folder, C in the next.
struct Three
{
    Clip A;
    Clip B;
    Clip C;
};

Three WriteThree(Rig& rig)
{
    Three three;
    three.A = WriteClip(rig.Day(QStringLiteral("2025.06.15"), QStringLiteral("A.mkv")), T0, 25, 20, 10);
    three.B =
        WriteClip(rig.Day(QStringLiteral("2025.06.15"), QStringLiteral("B.mkv")), T0 + 10000000, 30, 15);
    three.C =
        WriteClip(rig.Day(QStringLiteral("2025.06.16"), QStringLiteral("C.mkv")), T0 + 20000000, 25, 12);
    return three;
}

QString PathOf(const Bucket& bucket)
{
    return bucket.GetString(QStringLiteral("Path"));
}

// As a crash or a power cut a year ago left it.
bool MakeOld(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) &&
           file.setFileTime(QDateTime::currentDateTime().addYears(-1), QFileDevice::FileModificationTime);
}
} // namespace

class ClipProbeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        PrepareTests();
        _rig = std::make_unique<Rig>(false);
        _three = WriteThree(*_rig);
        _rig->Initialize();
        QCOMPARE(_rig->probe->GetStatus(), ModuleStatus::Ready);
    }

    void cleanupTestCase() { _rig.reset(); }

    void statisticsFile()
    {
        // Written into the working directory by the last pass over the three files.
        QVERIFY(_rig->Pass());
        const QMap<QString, qint64> report = ReadReport();
        QCOMPARE(report.value(QStringLiteral("Files :"), -1), 3);
        QCOMPARE(report.value(QStringLiteral("Video files :"), -1), 3);
        QCOMPARE(report.value(QStringLiteral("Sectors :"), -1), 4);
        const qint64 time = qint64(_three.A.End() - _three.A.Start() + _three.B.End() - _three.B.Start() +
                                   _three.C.End() - _three.C.Start());
        QCOMPARE(report.value(QStringLiteral("Time :"), -1), time);
        QCOMPARE(report.value(QStringLiteral("Frames :"), -1), 47);
        QVERIFY(report.contains(QStringLiteral("indexing time :")));
        QVERIFY(report.value(QStringLiteral("indexing time :")) >= 0);
    }

    void statisticsFileWithoutRecordings()
    {
        Rig empty;
        const QMap<QString, qint64> report = ReadReport();
        QCOMPARE(report.size(), 6);
        for (const QString& label :
             {QStringLiteral("Files :"), QStringLiteral("Video files :"), QStringLiteral("Sectors :"),
              QStringLiteral("Time :"), QStringLiteral("Frames :")})
            QCOMPARE(report.value(label, -1), 0);
        QDir::setCurrent(_rig->folder.path());
    }

    void fileOfTime_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<int>("frame");
        QTest::addColumn<qint64>("shift");
        QTest::addColumn<QString>("expected");

        QTest::newRow("first frame of A") << "A" << 0 << qint64(0) << "A";
        QTest::newRow("inside A's first segment") << "A" << 4 << qint64(7) << "A";
        QTest::newRow("inside A's second segment") << "A" << 15 << qint64(0) << "A";
        QTest::newRow("between A's segments") << "A" << 9 << qint64(1000000) << "A";
        QTest::newRow("last frame of A") << "A" << 19 << qint64(0) << "A";
        QTest::newRow("just after A") << "A" << 19 << qint64(1) << "";
        QTest::newRow("between A and B") << "A" << 19 << qint64(3000000) << "";
        QTest::newRow("inside B (30 fps)") << "B" << 7 << qint64(0) << "B";
        QTest::newRow("inside C, the next day") << "C" << 11 << qint64(0) << "C";
        QTest::newRow("before every file") << "A" << 0 << qint64(-1) << "";
        QTest::newRow("after every file") << "C" << 11 << qint64(1) << "";
    }

    void fileOfTime()
    {
        QFETCH(QString, clip);
        QFETCH(int, frame);
        QFETCH(qint64, shift);
        QFETCH(QString, expected);
        const Clip& c = Pick(clip);
        const quint64 time = quint64(qint64(c.Times.at(frame)) + shift);
        _rig->ForgetAnswer();
        const VideoFileParameters file = _rig->ByTime(time);
        if (expected.isEmpty())
        {
            QVERIFY(!bool(file.Healty));
            QVERIFY(PathOf(file).isEmpty());
            return;
        }
        QCOMPARE(PathOf(file), Pick(expected).Path);
        QVERIFY(bool(file.Healty));
        QVERIFY(bool(file.Inspected));
        QCOMPARE(quint64(file.StartTime), Pick(expected).Start());
        QCOMPARE(quint64(file.EndTime), Pick(expected).End());
        QCOMPARE(int(file.Frames), Pick(expected).Times.size());
        QCOMPARE(int(file.Framerate), Pick(expected).Rate);
        QCOMPARE(int(file.Width), Width);
        // The answer again, now from the last answer rather than the scan.
        QCOMPARE(PathOf(_rig->ByTime(time)), Pick(expected).Path);
    }

    void fileOfPath()
    {
        const VideoFileParameters a = _rig->ByName(_three.A.Path);
        QVERIFY(bool(a.Healty));
        QCOMPARE(a.GetContent().GetCategoriesCount(), 2);

        // A file beside the recordings but without their extension is not in the index.
        const QString notes = _rig->Day(QStringLiteral("2025.06.15"), QStringLiteral("notes.txt"));
        QFile file(notes);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a recording");
        file.close();
        for (const QString& path :
             {notes, _rig->Day(QStringLiteral("2025.06.15"), QStringLiteral("gone.mkv")),
              _rig->folder.path() + QStringLiteral("/elsewhere/gone.mkv")})
        {
            const VideoFileParameters bare = _rig->ByName(path);
            QCOMPARE(PathOf(bare), path);
            QCOMPARE(bare.GetCount(), 1);
            QVERIFY(!bool(bare.Inspected));
            QVERIFY(!bool(bare.Healty));
        }
        QFile::remove(notes);
    }

    void fileOutsideTheWatchedFolders()
    {
        // Inspected on the spot, and not taken into the index.
        const Clip outside =
            WriteClip(_rig->folder.path() + QStringLiteral("/Elsewhere/O.mkv"), T0 + 40000000, 25, 10);
        const VideoFileParameters file = _rig->ByName(outside.Path);
        QVERIFY(bool(file.Inspected));
        QVERIFY(bool(file.Healty));
        QCOMPARE(quint64(file.StartTime), outside.Start());
        QCOMPARE(quint64(file.EndTime), outside.End());
        QVERIFY(quint64(file.Size) > 0);
        // Asked by a path that is not clean, it is the same file.
        QCOMPARE(PathOf(_rig->ByName(_rig->folder.path() + QStringLiteral("/Elsewhere/./O.mkv"))),
                 outside.Path);
        _rig->ForgetAnswer();
        QVERIFY(!bool(_rig->ByTime(outside.Times.at(3)).Healty));
        QVERIFY(_rig->Pass());
        QCOMPARE(ReadReport().value(QStringLiteral("Video files :")), 3);
    }

    void baseDirectoryWithTrailingSlash()
    {
        // The folders are compared cleaned: its own files are not "outside" and stay cached.
        Rig rig(false);
        rig.settings.Add(QStringLiteral("BaseDir"), rig.base + QStringLiteral("/"));
        const Clip clip =
            WriteClip(rig.Day(QStringLiteral("2025.06.17"), QStringLiteral("S.mkv")), T0, 25, 8);
        rig.Initialize();
        QVERIFY(rig.probe->GetWatchedFolders().contains(QDir::cleanPath(rig.base)));
        QCOMPARE(PathOf(rig.ByName(clip.Path)), clip.Path);
        rig.ForgetAnswer();
        QCOMPARE(PathOf(rig.ByTime(clip.Times.at(4))), clip.Path);
        QDir::setCurrent(_rig->folder.path());
    }

    void filesOfTimeRange_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<QStringList>("expected");
        const qint64 t0 = qint64(T0);
        QTest::newRow("spanning three files") << t0 - 5000000 << t0 + 30000000 << QStringList{"A", "B", "C"};
        QTest::newRow("from inside A to inside B") << t0 + 100000 << t0 + 10100000 << QStringList{"A", "B"};
        QTest::newRow("only the gap between B and C") << t0 + 12000000 << t0 + 19000000 << QStringList{};
        QTest::newRow("before every file") << t0 - 10000000 << t0 - 5000000 << QStringList{};
        QTest::newRow("after every file") << t0 + 40000000 << t0 + 50000000 << QStringList{};
        QTest::newRow("end before start") << t0 + 30000000 << t0 << QStringList{};
    }

    void filesOfTimeRange()
    {
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(QStringList, expected);
        ControlFrame command = Command(ControlFrameType::SegmentsByTime);
        command.Data.Add(QStringLiteral("SegmentStartTime"), quint64(start));
        command.Data.Add(QStringLiteral("SegmentEndTime"), quint64(end));
        Bucket result = _rig->probe->SeakFrame(command);
        QCOMPARE(result.GetCategoriesCount(), expected.size());
        QCOMPARE(result.GetCount(), 0);
        for (int i = 0; i < expected.size(); ++i)
        {
            const QString name = QStringLiteral("Segment") + QString::number(i);
            QVERIFY2(result.IsCategoryExist(name), qPrintable(name));
            const VideoFileParameters file(result.GetCategory(name));
            QCOMPARE(PathOf(file), Pick(expected.at(i)).Path);
            QCOMPARE(quint64(file.StartTime), Pick(expected.at(i)).Start());
        }
    }

    void timeWithRemoteOffset_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<QString>("offset");
        QTest::addColumn<qint64>("offsetTime");
        QTest::addColumn<QString>("expected");
        QTest::newRow("3 frames on, 25 fps") << 2 << "3" << qint64(120000) << "A";
        QTest::newRow("2 frames back") << 5 << "-2" << qint64(-80000) << "A";
        QTest::newRow("not a number") << 2 << "three" << qint64(0) << "A";
        QTest::newRow("absent") << 2 << QString() << qint64(0) << "A";
        QTest::newRow("beyond the file") << 19 << "100" << qint64(4000000) << "";
        QTest::newRow("huge") << 19 << "9223372036854775807" << qint64(4611686018427360000) << "";
    }

    void timeWithRemoteOffset()
    {
        QFETCH(int, frame);
        QFETCH(QString, offset);
        QFETCH(qint64, offsetTime);
        QFETCH(QString, expected);
        ControlFrame command =
            Command(ControlFrameType::SeekByTimeAndOffset, qint64(_three.A.Times.at(frame)));
        if (!offset.isNull())
            command.Data.Add(QStringLiteral("RemoteFrameOffset"), offset);
        const VideoFileParameters file(_rig->probe->SeakFrame(command));
        QCOMPARE(file.GetLongLong(QStringLiteral("RemoteFrameOffsetTime")), offsetTime);
        QCOMPARE(PathOf(file), expected.isEmpty() ? QString() : Pick(expected).Path);
        // The offset is the answer's own: a plain lookup of the same time right
        // after, or of the same file, carries none.
        QVERIFY(!_rig->ByTime(_three.A.Times.at(frame)).IsExist(QStringLiteral("RemoteFrameOffsetTime")));
        QVERIFY(!VideoFileParameters(_rig->probe->SeakFrame(Command(ControlFrameType::None)))
                     .IsExist(QStringLiteral("RemoteFrameOffsetTime")));
        _rig->ForgetAnswer();
        const VideoFileParameters plain = _rig->ByTime(_three.A.Times.at(frame));
        QVERIFY(!plain.IsExist(QStringLiteral("RemoteFrameOffsetTime")));
    }

    void answersAreCopies()
    {
        Bucket first =
            _rig->probe->SeakFrame(Command(ControlFrameType::SeekByTime, qint64(_three.B.Times.at(3))));
        first.Add(QStringLiteral("Path"), QStringLiteral("changed"));
        first.GetCategory(QStringLiteral("Content")).ClearCategories();
        // The last answer, by a type that does not look anything up.
        const VideoFileParameters again(_rig->probe->SeakFrame(Command(ControlFrameType::None)));
        QCOMPARE(PathOf(again), _three.B.Path);
        QCOMPARE(again.GetContent().GetCategoriesCount(), 1);
        _rig->ForgetAnswer();
        QCOMPARE(PathOf(_rig->ByTime(_three.B.Times.at(3))), _three.B.Path);
    }

    void overlappingFiles()
    {
        // The later-created file wins where both cover a time.
        Rig rig(false);
        const Clip older =
            WriteClip(rig.Day(QStringLiteral("2025.06.18"), QStringLiteral("X.mkv")), T0, 25, 50);
        const Clip newer =
            WriteClip(rig.Day(QStringLiteral("2025.06.18"), QStringLiteral("Y.mkv")), T0 + 1000000, 25, 50);
        rig.Initialize();
        rig.ForgetAnswer();
        QCOMPARE(PathOf(rig.ByTime(T0 + 1500000)), newer.Path);
        rig.ForgetAnswer();
        QCOMPARE(PathOf(rig.ByTime(T0 + 500000)), older.Path);
        rig.ForgetAnswer();
        QCOMPARE(PathOf(rig.ByTime(newer.End())), newer.Path);
        QDir::setCurrent(_rig->folder.path());
    }

    void changedAndDeletedFiles()
    {
        Rig rig(false);
        const Clip grows =
            WriteClip(rig.Day(QStringLiteral("2025.06.19"), QStringLiteral("G.mkv")), T0, 25, 10);
        const Clip still =
            WriteClip(rig.Day(QStringLiteral("2025.06.19"), QStringLiteral("U.mkv")), T0 + 5000000, 25, 10);
        const Clip goes =
            WriteClip(rig.Day(QStringLiteral("2025.06.19"), QStringLiteral("D.mkv")), T0 + 9000000, 25, 10);
        rig.Initialize();
        rig.ForgetAnswer();
        QCOMPARE(int(rig.ByTime(grows.Times.at(5)).Frames), 10);

        // The untouched file is spoilt behind the index's back, keeping its size and
        // time: a pass that inspected it again would find it damaged.
        const QFileInfo info(still.Path);
        const QDateTime modified = info.lastModified();
        {
            QFile file(still.Path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray garbage(int(file.size()), 'x');
            file.write(garbage);
            file.close();
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
            file.close();
        }
        QCOMPARE(QFileInfo(still.Path).lastModified(), modified);

        // The growing file gets more frames; the other one goes.
        const Clip grown = WriteClip(grows.Path, T0, 25, 30);
        QVERIFY(QFile::remove(goes.Path));
        QVERIFY(rig.Pass());
        rig.ForgetAnswer();
        const VideoFileParameters g = rig.ByTime(grown.Times.at(25));
        QCOMPARE(PathOf(g), grows.Path);
        QCOMPARE(int(g.Frames), 30);
        rig.ForgetAnswer();
        const VideoFileParameters u = rig.ByTime(still.Times.at(5));
        QCOMPARE(PathOf(u), still.Path);
        QVERIFY(bool(u.Healty));
        rig.ForgetAnswer();
        QVERIFY(!bool(rig.ByTime(goes.Times.at(5)).Healty));
        QCOMPARE(ReadReport().value(QStringLiteral("Video files :")), 2);
        QDir::setCurrent(_rig->folder.path());
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code");
        QTest::newRow("zero bytes") << "empty" << 4004;
        QTest::newRow("not a recording") << "text" << 4004;
        QTest::newRow("the header only") << "header" << 4003;
        QTest::newRow("cut after the header") << "cluster" << 4003;
        QTest::newRow("the header and 500 bytes") << "500" << 4003;
        QTest::newRow("frame rate 0") << "rate" << 4109;
    }

    // Files that a crash, a power cut or a stray copy left a year ago: inspected and
    // reported with the reader's error, not taken for recordings just begun.
    void damagedFiles()
    {
        QFETCH(QString, kind);
        QFETCH(int, code);
        Rig rig(false);
        const Clip good =
            WriteClip(rig.Day(QStringLiteral("2025.06.20"), QStringLiteral("A.mkv")), T0, 25, 10);
        const QString bad = rig.Day(QStringLiteral("2025.06.20"), QStringLiteral("Z.mkv"));
        if (kind == QLatin1String("empty") || kind == QLatin1String("text"))
        {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("text"))
                file.write(QByteArray("this is no recording at all\n").repeated(40));
        }
        else if (kind == QLatin1String("rate"))
        {
            Fixture::OddRecording odd;
            odd.CapsRate = 0;
            QVERIFY(odd.Write(bad));
        }
        else
        {
            const Clip whole =
                WriteClip(rig.folder.path() + QStringLiteral("/whole.mkv"), T0 + 5000000, 25, 40, -1, 64, 48);
            const qint64 into = kind == QLatin1String("header")    ? 0
                                : kind == QLatin1String("cluster") ? 2
                                                                   : 500;
            QVERIFY(Fixture::WriteCutCopy(whole.Path, bad, 0.0, into));
            // Still no whole frame in it.
            const Fixture::Layout layout = Fixture::ReadLayout(Fixture::FileBytes(whole.Path));
            QVERIFY(!layout.Clusters.isEmpty());
            QVERIFY(layout.Clusters.first().second - layout.Clusters.first().first > into);
        }
        QVERIFY(MakeOld(bad));
        rig.Initialize();
        // Cached, not healthy, with the reader's code; the pass went on to the good file.
        const VideoFileParameters z = rig.ByName(bad);
        QVERIFY(bool(z.Inspected));
        QVERIFY(!bool(z.Healty));
        QCOMPARE(int(z.Error), code);
        // A file that is no whole recording is reported with the reader's error.
        QCOMPARE(Test::TraceMessages(QStringLiteral("ClipProbe")).filter(bad).size(), 1);
        rig.ForgetAnswer();
        QCOMPARE(PathOf(rig.ByTime(good.Times.at(5))), good.Path);
        QCOMPARE(ReadReport().value(QStringLiteral("Video files :")), 2);

        // A further pass keeps it as it is; time lookups never take it.
        QVERIFY(rig.Pass());
        const VideoFileParameters again = rig.ByName(bad);
        QVERIFY(!bool(again.Healty));
        QCOMPARE(int(again.Error), code);
        QCOMPARE(Test::TraceMessages(QStringLiteral("ClipProbe")).filter(bad).size(), 1);
        rig.ForgetAnswer();
        QVERIFY(!bool(rig.ByTime(T0 + 5000000).Healty));
        QDir::setCurrent(_rig->folder.path());
    }

    // A recording cut short after some frames: listed as playable up to its last whole
    // frame, found by time there, and marked with the reader's error for a cut file.
    void cutFile()
    {
        Rig rig(false);
        const Clip good =
            WriteClip(rig.Day(QStringLiteral("2025.06.20"), QStringLiteral("A.mkv")), T0, 25, 10);
        const QString cut = rig.Day(QStringLiteral("2025.06.20"), QStringLiteral("Z.mkv"));
        const Clip whole =
            WriteClip(rig.folder.path() + QStringLiteral("/whole.mkv"), T0 + 5000000, 25, 40, -1, 64, 48);
        QVERIFY(Fixture::WriteCutCopy(whole.Path, cut, 0.6));
        QVERIFY(MakeOld(cut));
        rig.Initialize();
        const VideoFileParameters z = rig.ByName(cut);
        QVERIFY(bool(z.Inspected));
        QVERIFY(bool(z.Healty));
        QCOMPARE(int(z.Error), 4003);
        // Described up to the damage.
        const int frames = int(z.Frames);
        QVERIFY2(frames > 0 && frames < 40, qPrintable(QString::number(frames)));
        QCOMPARE(quint64(z.StartTime), whole.Times.first());
        QCOMPARE(quint64(z.EndTime), whole.Times.at(frames - 1));
        QCOMPARE(z.GetContent().GetCategoriesCount(), 1);
        rig.ForgetAnswer();
        QCOMPARE(PathOf(rig.ByTime(good.Times.at(5))), good.Path);
        QCOMPARE(ReadReport().value(QStringLiteral("Video files :")), 2);
        QCOMPARE(ReadReport().value(QStringLiteral("Frames :")), 10 + frames);

        // A further pass keeps it as it is; time lookups take it up to its last whole frame.
        QVERIFY(rig.Pass());
        const VideoFileParameters again = rig.ByName(cut);
        QVERIFY(bool(again.Healty));
        QCOMPARE(int(again.Error), 4003);
        rig.ForgetAnswer();
        QCOMPARE(PathOf(rig.ByTime(whole.Times.at(frames - 1))), PathOf(z));
        rig.ForgetAnswer();
        QVERIFY(!bool(rig.ByTime(whole.Times.at(frames)).Healty));
        QDir::setCurrent(_rig->folder.path());
    }

    void recordingJustBegun_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("opened by the recorder") << "recorder";
        QTest::newRow("zero bytes") << "empty";
        QTest::newRow("the header only") << "header";
        QTest::newRow("two bytes into the first cluster") << "cluster";
    }

    void recordingJustBegun()
    {
        QFETCH(QString, kind);
        // The index starts once the files are there: a pass that the folder watcher
        // starts while a file is being written lists it as it was and looks at it as
        // it is, and so rightly looks at it again on the next pass.
        Rig rig(false);
        const QString path = rig.Day(QStringLiteral("2025.06.24"), QStringLiteral("R.mkv"));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        Fixture::Recorder recorder;
        if (kind == QLatin1String("recorder"))
        {
            // Nothing reaches the file before the first frame. However long the recorder
            // has held it, it is the recorder's.
            recorder.StartVideoFile(path, Width, Height, 25);
            QVERIFY(MakeOld(path));
        }
        else if (kind == QLatin1String("empty"))
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        else
        {
            const Clip whole = WriteClip(rig.folder.path() + QStringLiteral("/whole.mkv"), T0, 25, 10);
            QVERIFY(Fixture::WriteCutCopy(whole.Path, path, 0.0, kind == QLatin1String("header") ? 0 : 2));
        }
        // A not-a-recording beside it is still reported.
        const QString text = rig.Day(QStringLiteral("2025.06.24"), QStringLiteral("T.mkv"));
        {
            QFile file(text);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("this is no recording at all\n").repeated(40));
        }
        rig.Initialize();
        QVERIFY(rig.Pass());
        QVERIFY(rig.Pass());

        // Listed, not playable, and no failure: nothing traced, no error to pass on.
        QVERIFY2(Test::TraceMessages(QStringLiteral("ClipProbe")).filter(QStringLiteral("R.mkv")).isEmpty(),
                 qPrintable(Test::TraceMessages(QStringLiteral("ClipProbe")).join('\n')));
        QVERIFY2(Test::TraceMessages(QStringLiteral("throw")).filter(QStringLiteral("demultiplex")).size() == 1,
                 qPrintable(Test::TraceMessages(QStringLiteral("throw")).join('\n')));
        QCOMPARE(Test::TraceMessages(QStringLiteral("ClipProbe")).filter(QStringLiteral("T.mkv")).size(), 1);
        QCOMPARE(ReadReport().value(QStringLiteral("Video files :")), 2);
        const VideoFileParameters begun = rig.ByName(path);
        QCOMPARE(PathOf(begun), clean);
        QVERIFY(!bool(begun.Healty));
        QVERIFY(!bool(begun.Inspected));
        QCOMPARE(int(begun.Error), -1);

        // Once it holds frames it is listed and playable.
        QList<quint64> times;
        if (kind == QLatin1String("recorder"))
        {
            for (int k = 0; k < 5; ++k)
            {
                times.append(T0 + quint64(k) * 40000);
                recorder.AttachFrameImage(Fixture::MakeFrame(Width, Height, k), times.last());
            }
            // Read once the recorder is done with it: the demuxer of this GStreamer overreads a
            // block cut mid-write, which the sanitizer build would stop at.
            recorder.StopVideoFile();
        }
        else
        {
            times = WriteClip(path, T0, 25, 5).Times;
        }
        QVERIFY(rig.Pass());
        rig.ForgetAnswer();
        const VideoFileParameters grown = rig.ByTime(times.last());
        QCOMPARE(PathOf(grown), clean);
        QVERIFY(bool(grown.Healty));
        QCOMPARE(int(grown.Frames), 5);
        QVERIFY(Test::TraceMessages(QStringLiteral("ClipProbe")).filter(QStringLiteral("R.mkv")).isEmpty());
        QDir::setCurrent(_rig->folder.path());
    }

    // A file without a whole frame that nobody writes any more: once it can no longer be
    // a recording just begun, the index looks at it again by itself and reports it.
    void frameLessFileLookedAtAgain()
    {
        Rig rig;
        const QString path = rig.Day(QStringLiteral("2025.06.24"), QStringLiteral("E.mkv"));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(rig.Pass());
        const int passes = rig.probe->GetPassCount();
        QTRY_VERIFY_WITH_TIMEOUT(bool(rig.ByName(path).Inspected), 60000);
        QVERIFY(rig.probe->GetPassCount() > passes);
        const VideoFileParameters reported = rig.ByName(path);
        QVERIFY(!bool(reported.Healty));
        QCOMPARE(int(reported.Error), 4004);
        QDir::setCurrent(_rig->folder.path());
    }

    void repeatedPassesKeepTheIndexStill()
    {
        Rig rig(false);
        const Clip clip = WriteClip(rig.folder.path() + QStringLiteral("/one.mkv"), T0, 25, 10);
        const int files = 16;
        for (int i = 0; i < files; ++i)
        {
            const QString copy = rig.Day(QStringLiteral("2025.06.25"), QStringLiteral("C%1.mkv").arg(i, 2, 10, QLatin1Char('0')));
            QVERIFY(QDir().mkpath(QFileInfo(copy).absolutePath()));
            QVERIFY(QFile::copy(clip.Path, copy));
        }
        rig.Initialize();
        for (int pass = 0; pass < 5; ++pass)
            QVERIFY(rig.Pass());
        QCOMPARE(ReadReport().value(QStringLiteral("Video files :")), files);
        const qint64 before = Test::AllocatedBytes();
        // Passes over files that do not change: nothing to inspect, nothing to keep.
        for (int pass = 0; pass < 40; ++pass)
            QVERIFY(rig.Pass());
        const qint64 grown = Test::AllocatedBytes() - before;
        QCOMPARE(ReadReport().value(QStringLiteral("Video files :")), files);
        QVERIFY2(grown < 64 * 1024, qPrintable(QStringLiteral("%1 bytes more after 40 passes").arg(grown)));
        rig.ForgetAnswer();
        QVERIFY(bool(rig.ByTime(clip.Times.at(5)).Healty));
        QDir::setCurrent(_rig->folder.path());
    }

    void missingBaseDirectory()
    {
        Rig rig(false);
        const QString base = rig.folder.path() + QStringLiteral("/Later/Video");
        rig.settings.Add(QStringLiteral("BaseDir"), base);
        rig.Initialize();
        QCOMPARE(ReadReport().value(QStringLiteral("Files :"), -1), 0);
        // When it appears with a recording, the index follows without being asked.
        const QString staging = rig.folder.path() + QStringLiteral("/staging");
        const Clip clip = WriteClip(staging + QStringLiteral("/2025.06.21/L.mkv"), T0, 25, 10);
        QVERIFY(QDir().mkpath(rig.folder.path() + QStringLiteral("/Later")));
        QVERIFY(QDir().rename(staging, base));
        const QString moved = base + QStringLiteral("/2025.06.21/L.mkv");
        QTRY_COMPARE_WITH_TIMEOUT(PathOf(rig.ByTime(clip.Times.at(5))), moved, 30000);
        QDir::setCurrent(_rig->folder.path());
    }

    void closeEmptiesTheIndexForGood()
    {
        Rig rig(false);
        const Clip clip =
            WriteClip(rig.Day(QStringLiteral("2025.06.22"), QStringLiteral("A.mkv")), T0, 25, 10);
        rig.Initialize();
        rig.ForgetAnswer();
        QVERIFY(bool(rig.ByTime(clip.Times.at(3)).Healty));
        rig.probe->Close();
        QVERIFY(rig.Pass());
        rig.ForgetAnswer();
        QVERIFY(!bool(rig.ByTime(clip.Times.at(3)).Healty));
        rig.probe->Start();
        QVERIFY(rig.Pass());
        QCOMPARE(ReadReport().value(QStringLiteral("Video files :"), -1), 0);
        QDir::setCurrent(_rig->folder.path());
    }

    void requestsDuringAPassMakeOneMore()
    {
        Rig rig;
        const int before = rig.probe->GetPassCount();
        rig.probe->HoldNextPass();
        rig.probe->OnStatusChanged(ModuleStatus::Idle);
        QVERIFY(rig.probe->WaitHeld());
        // Requests of every kind while it runs: one more pass for all of them.
        rig.probe->OnStatusChanged(ModuleStatus::Idle);
        rig.probe->StartAsync();
        rig.probe->Start();
        rig.probe->SetParameters(rig.probe->GetParameters());
        rig.probe->OnStatusChanged(ModuleStatus::Idle);
        rig.probe->StartAsync();
        rig.probe->Release();
        QVERIFY(rig.WaitForPasses(before + 2));
        rig.Flush();
        QCOMPARE(rig.probe->GetPassCount(), before + 2);
        // And a request with nothing running makes exactly one.
        QVERIFY(rig.Pass());
        rig.Flush();
        QCOMPARE(rig.probe->GetPassCount(), before + 3);
        QDir::setCurrent(_rig->folder.path());
    }

private:
    const Clip& Pick(const QString& name) const
    {
        return name == QLatin1String("A") ? _three.A : name == QLatin1String("B") ? _three.B : _three.C;
    }

    std::unique_ptr<Rig> _rig;
    Three _three;
};

QTEST_GUILESS_MAIN(ClipProbeTest)
#include "tst_ClipProbe.moc"
