// Recordings whose end is missing (power loss, a crash, a full disk, a copy that
// stopped): the readers open them up to the damage and every whole frame before
// it reads back exactly; a file without a whole frame fails quickly and clearly.

#include "GStreamerInspector.h"
#include "GStreamerPlayer.h"
#include "PlaybackFixture.h"
#include "RecorderFixture.h"
#include "RecordingFormat.h"
#include "RecordingReadBack.h"
#include "exception/ErrorHandler.h"
#include "setting/SegmentParameters.h"
#include "setting/VideoFileParameters.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using Hv::Entity::DeviceFrame;
using Hv::Exception::ErrorHandler;
using Hv::Module::Utility::Video::GStreamerInspector;
using Hv::Module::Utility::Video::GStreamerPlayer;
using Hv::Setting::SegmentParameters;
using Hv::Setting::VideoFileParameters;

namespace
{

// Frames per second of both recordings. lastFrames also hands it to FrameDuration to turn sample
// times back into frame numbers, so writing and reading must use the same value.
constexpr int Rate = 25;
// Far below the 60 s every wait allows: what a cut file may cost at most.
constexpr qint64 CallLimitMs = 5000;

} // namespace

// Every test starts from two byte arrays that initTestCase fills once: a finished recording and a
// copy taken during recording. A test cuts or spoils a copy of those bytes, writes it to a file of
// its own and reads that file with the inspector and the player. The expected values come from the
// finished file's layout and times or, in lastFrames, from a separate reading of the same file.
// The _data functions use the members too, which works because Qt Test runs initTestCase before
// them.
class TestGStreamerReaderCutFiles : public QObject
{
    Q_OBJECT

private:
    // Holds every file the tests write and deletes them when the test object goes.
    QTemporaryDir _folder;
    // The finished recording's path and its capture times by frame number, which is what frames
    // and descriptions are compared with.
    Fixture::PlaybackFile _file;
    QByteArray _bytes;
    // Start and end offset of each cluster in _bytes, in file order. The end is one past the
    // cluster's last byte, so a cut at that offset keeps the cluster whole.
    QList<QPair<qint64, qint64>> _clusters;
    // Offset at which the header ends. A cut here or earlier leaves no frame at all.
    qint64 _headerEnd = 0;
    // A copy taken while a recording was still being written, as a crash leaves it.
    Fixture::UnfinishedRecording _unfinished;

    // The whole frames of a copy cut at offset: one frame to a cluster.
    int WholeFrames(qint64 cut) const
    {
        // A cluster ending exactly at the cut counts, since the copy keeps the bytes before that
        // offset. With ends at 1000, 1900 and 2800, a cut at 1900 gives 2 frames and a cut at 1899
        // gives 1.
        int frames = 0;
        for (const auto& cluster : _clusters)
            frames += cluster.second <= cut ? 1 : 0;
        return frames;
    }

    // For copies of the finished recording. The unfinished one has capture times of its own and
    // needs the overload that takes them.
    QString FrameProblem(const DeviceFrame& frame, int k) const
    {
        return FrameProblem(frame, k, _file.Times);
    }

    // Returns an empty string for the right frame, else the first thing wrong with it. Callers
    // compare the result with QString(), so a failed test prints the reason. k must be a valid
    // index into times.
    QString FrameProblem(const DeviceFrame& frame, int k, const QList<quint64>& times) const
    {
        if (frame.Id != k)
            return QStringLiteral("id %1 instead of %2").arg(frame.Id).arg(k);
        // The whole list is compared: a second timestamp fails as much as a wrong one.
        if (frame.Timestamps != QList<quint64>{times.at(k)})
            return QStringLiteral("frame %1: wrong capture time").arg(k);
        // The picture is checked against k as well, so a neighbour's picture under the right id
        // and time is still noticed.
        const QByteArray pixels(reinterpret_cast<const char*>(frame.GetPixels()), frame.Size);
        if (!Fixture::IsFrame(pixels, Fixture::PlaybackWidth, Fixture::PlaybackHeight, k))
            return QStringLiteral("frame %1: not its own picture").arg(k);
        return QString();
    }

    // "Frames", the times and the segments describe exactly the first `frames` frames.
    QString DescriptionProblem(VideoFileParameters description, int frames) const
    {
        // The count comes first because the checks below take it as given. frames must be at least
        // 1: the end time is looked up at frames - 1.
        if (int(description.Frames) != frames)
            return QStringLiteral("%1 frames instead of %2").arg(int(description.Frames)).arg(frames);
        if (quint64(description.StartTime) != _file.Times.first() ||
            quint64(description.EndTime) != _file.Times.at(frames - 1))
            return QStringLiteral("wrong start or end time");
        const int second = Fixture::PlaybackSecondSegment;
        QList<QList<quint64>> expected; // index, first frame, length, time; last segment first
        // The second segment is expected only once one of its frames is whole. If it began at
        // frame 20, 23 frames would give {2, 20, 3, time of 20} and then {1, 0, 20, time of 0},
        // while 20 frames would give the latter alone.
        if (frames > second)
            expected << QList<quint64>{2, quint64(second), quint64(frames - second), _file.Times.at(second)};
        expected << QList<quint64>{1, 0, quint64(qMin(frames, second)), _file.Times.first()};
        auto content = description.GetContent();
        // With the count equal, the names "Item 0" up to the last expected one account for every
        // segment described; a surplus one cannot go unseen.
        if (content.GetCategoriesCount() != expected.size())
            return QStringLiteral("%1 segments").arg(content.GetCategoriesCount());
        for (int item = 0; item < expected.size(); ++item)
        {
            const SegmentParameters segment(
                content.GetCategory(QStringLiteral("Item ") + QString::number(item)));
            // All four fields are brought to one type, in the order used for expected, so that a
            // single list comparison covers them.
            const QList<quint64> got{quint64(int(segment.Index)), quint64(segment.FirstFrame),
                                     quint64(segment.Lenght), quint64(segment.Time)};
            if (got != expected.at(item))
                return QStringLiteral("segment %1 wrong").arg(item);
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        Fixture::PrepareRecorderTests();
        QVERIFY(_folder.isValid());
        _file = Fixture::WritePlaybackFile(_folder.filePath(QStringLiteral("whole.kel")), Rate);
        _bytes = Fixture::FileBytes(_file.Path);
        QVERIFY(!_bytes.isEmpty());
        const Fixture::Layout layout = Fixture::ReadLayout(_bytes);
        _clusters = layout.Clusters;
        _headerEnd = layout.HeaderEnd;
        // WholeFrames counts clusters as frames, and cuts_data picks a cluster by frame number.
        // Both hold only with exactly one cluster to a frame.
        QCOMPARE(_clusters.size(), Fixture::PlaybackFrames);

        _unfinished = Fixture::CopyWhileRecording(_folder.filePath(QStringLiteral("unfinished.kel")), Rate,
                                                  _bytes.size());
        QVERIFY(!_unfinished.Bytes.isEmpty());
    }

    void cuts_data()
    {
        // The number of bytes kept from the start of the finished recording.
        QTest::addColumn<qint64>("cut");
        const qint64 size = _bytes.size();
        const auto middle = [](const QPair<qint64, qint64>& range)
        { return (range.first + range.second) / 2; };
        QTest::newRow("header only") << _headerEnd;
        QTest::newRow("mid-header") << _headerEnd / 2;
        // Half of the only cluster begun: like the two header cuts, this leaves no whole frame and
        // takes the failing branch of cuts.
        QTest::newRow("first cluster") << middle(_clusters.first());
        QTest::newRow("10 %") << size / 10;
        QTest::newRow("50 %") << size / 2;
        QTest::newRow("90 %") << size * 9 / 10;
        // The frame after the second segment's first.
        QTest::newRow("mid-cluster") << middle(_clusters.at(Fixture::PlaybackSecondSegment + 1));
        // Every frame is whole here, so the file is expected to count as healthy even if bytes
        // after the last cluster are gone.
        QTest::newRow("after the last cluster") << _clusters.last().second;
        QTest::newRow("minus one byte") << size - 1;
    }

    // The player and the inspector describe the whole frames there are, the
    // player reads each back by index and by time; nothing takes long.
    void cuts()
    {
        QFETCH(qint64, cut);
        const QString path = _folder.filePath(QStringLiteral("cut-%1.kel").arg(cut));
        {
            // The block closes the file, which writes out buffered bytes, before a reader opens
            // it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(_bytes.left(int(cut))), cut);
        }
        const int frames = WholeFrames(cut);
        QElapsedTimer clock;
        // The longest single step, not their sum: 100 steps of 80 ms leave 80 here, far from the
        // limit of 5000.
        qint64 slowest = 0;
        const auto timed = [&](auto call)
        {
            clock.start();
            call();
            slowest = qMax(slowest, clock.elapsed());
        };

        GStreamerPlayer player;
        GStreamerInspector inspector;
        // Without a whole frame the player has to fail on opening already.
        if (frames == 0)
        {
            QPair<int, QString> failure;
            timed([&]() { failure = Fixture::Failure([&]() { player.OpenVideoFile(path); }); });
            QVERIFY2(failure.first > 0 && !failure.second.isEmpty(), qPrintable(failure.second));
            timed(
                [&]()
                {
                    // Opening and describing are one step for the inspector: the error may come
                    // from either call.
                    failure = Fixture::Failure(
                        [&]()
                        {
                            inspector.OpenVideoFile(path);
                            inspector.GetVideoSettings();
                        });
                });
            QVERIFY2(failure.first > 0 && !failure.second.isEmpty(), qPrintable(failure.second));
            QVERIFY2(slowest < CallLimitMs, qPrintable(QString::number(slowest)));
            return;
        }

        VideoFileParameters described;
        timed(
            [&]()
            {
                inspector.OpenVideoFile(path);
                described = inspector.GetVideoSettings();
            });
        QCOMPARE(DescriptionProblem(described, frames), QString());
        const bool whole = frames == _file.Times.size();
        // Healthy is expected exactly when no frame is missing, whatever else the cut removed.
        QCOMPARE(bool(described.Healty), whole);

        timed([&]() { player.OpenVideoFile(path); });
        // Opened by path alone, the player has to arrive at the same description as the inspector.
        QCOMPARE(DescriptionProblem(player.GetVideoSettings(), frames), QString());
        for (int k = 0; k < frames; ++k)
        {
            // The time taken includes checking the picture, not just the seek.
            timed([&]() { QCOMPARE(FrameProblem(player.SeekVideoFrameByIndex(k), k), QString()); });
            timed([&]()
                  { QCOMPARE(FrameProblem(player.SeekVideoFrameByTime(_file.Times.at(k)), k), QString()); });
        }
        // Nothing after the damage is made up.
        QCOMPARE(Fixture::Failure([&]() { player.SeekVideoFrameByIndex(frames); }).first, 4108);
        QVERIFY2(slowest < CallLimitMs, qPrintable(QString::number(slowest)));
    }

    void lastFrames_data()
    {
        QTest::addColumn<bool>("unfinished");
        QTest::addColumn<qint64>("cut");
        for (bool unfinished : {false, true})
        {
            const QByteArray& bytes = unfinished ? _unfinished.Bytes : _bytes;
            const QString name = unfinished ? QStringLiteral("unfinished") : QStringLiteral("finished");
            QList<QPair<qint64, qint64>> clusters = Fixture::ReadLayout(bytes).Clusters;
            // The last cluster of a file still being written may not be whole.
            while (!clusters.isEmpty() && clusters.last().second > bytes.size())
                clusters.removeLast();
            // The loop below goes back three clusters. With at least five, the earliest one cut is
            // the third, so two whole clusters always precede the damage.
            QVERIFY(clusters.size() > 4);
            if (unfinished)
                QTest::newRow("unfinished, as left") << true << qint64(bytes.size());
            for (int back = 3; back >= 1; --back)
            {
                // With 10 clusters, back = 3 gives k = 7, which the row's name calls "last frame -
                // 2".
                const int k = clusters.size() - back;
                const QPair<qint64, qint64> cluster = clusters.at(k);
                // The offset just past the first FF D9 pair in the cluster, taken as the end of
                // its picture; the 2 steps over the pair itself.
                const qint64 picture = bytes.indexOf(QByteArray("\xFF\xD9"), int(cluster.first)) + 2;
                const auto row = [&](const char* where, qint64 cut)
                {
                    QTest::newRow(qPrintable(QStringLiteral("%1, last frame - %2, %3")
                                                 .arg(name)
                                                 .arg(back - 1)
                                                 .arg(QLatin1String(where))))
                        << unfinished << cut;
                };
                row("at its end", cluster.second);
                row("in its metadata", cluster.second - 1);
                row("after its picture", picture);
                // Removes the closing pair and the 8 bytes before it, so the picture has begun but
                // lacks its end.
                row("in its picture", picture - 10);
            }
        }
    }

    // Every whole frame before the cut plays, as far as stock GStreamer reads
    // the same file: each frame whose picture it decodes and whose last text
    // sample is there. The player opens with the index's description of the
    // file, as playback does.
    void lastFrames()
    {
        QFETCH(bool, unfinished);
        QFETCH(qint64, cut);
        const QByteArray& bytes = unfinished ? _unfinished.Bytes : _bytes;
        const QList<quint64>& times = unfinished ? _unfinished.Times : _file.Times;
        // The flag is part of the name because both recordings may be cut at the same offset.
        const QString path = _folder.filePath(QStringLiteral("last-%1-%2.kel").arg(int(unfinished)).arg(cut));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes.left(int(cut))), cut);
        }
        const quint64 d = Hv::Module::Utility::Video::RecordingFormat::FrameDuration(Rate);
        const ReadBack::Recording stock = ReadBack::Read(path);
        QVERIFY2(stock.Complete, qPrintable(stock.Error));
        QList<qint64> decoded;
        for (quint64 time : stock.Tracks.value(QStringLiteral("video_0")).Times)
            decoded << ReadBack::FrameIndex(time, d);
        // The text samples must be numbered 0, 1, 2 without a gap, and whole grows only when the
        // picture was decoded too. Texts 0 to 5 with pictures 0 to 4 give 5. A missing picture
        // earlier on would hold whole back, and the next text's comparison would fail.
        int whole = 0;
        for (quint64 time : stock.Tracks.value(QStringLiteral("subtitle_4")).Times)
        {
            const qint64 k = ReadBack::FrameIndex(time, d);
            QCOMPARE(k, qint64(whole));
            whole += decoded.contains(k) ? 1 : 0;
        }
        QVERIFY(whole > 0);

        GStreamerInspector inspector;
        // No call is timed in this test. The shorter wait makes a stalled reader fail with an
        // error instead.
        inspector.SetWaitTimeout(int(CallLimitMs));
        inspector.OpenVideoFile(path);
        const VideoFileParameters described = inspector.GetVideoSettings();
        QCOMPARE(int(described.Frames), whole);
        // Frames missing, or a container never finished: cut short either way.
        QCOMPARE(bool(described.Healty), !unfinished && whole == times.size());
        GStreamerPlayer player;
        player.SetWaitTimeout(int(CallLimitMs));
        player.OpenVideoFile(described);
        for (int k = 0; k < whole; ++k)
            QCOMPARE(FrameProblem(player.SeekVideoFrameByIndex(k), k, times), QString());
        // By time, only the frame next to the damage is tried.
        QCOMPARE(FrameProblem(player.SeekVideoFrameByTime(times.at(whole - 1)), whole - 1, times), QString());
        QCOMPARE(Fixture::Failure([&]() { player.SeekVideoFrameByIndex(whole); }).first, 4108);
    }

    void damagedTexts_data()
    {
        using Hv::Module::Utility::Video::RecordingFormat;
        QTest::addColumn<int>("frame");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("occurrence");
        const int second = Fixture::PlaybackSecondSegment;
        const int last = Fixture::PlaybackFrames - 1;
        const QList<quint64>& times = _file.Times;
        // Every frame of a segment carries the same descriptor: its occurrence tells the frame.
        QTest::newRow("descriptor before the second segment")
            << second - 1 << RecordingFormat::ContentText(1, 0, times.first()) << second - 1;
        // Occurrences count from 0 within one segment's identical texts, so the segment's first
        // frame is subtracted: if it were 20 and the last frame 39, this would be occurrence 19.
        QTest::newRow("descriptor of the last frame")
            << last << RecordingFormat::ContentText(2, quint64(second), times.at(second)) << last - second;
        // A timing text is made from its own frame's time, so the first match is the one wanted.
        QTest::newRow("time of frame 1") << 1 << RecordingFormat::TimingText(times.at(1)) << 0;
        QTest::newRow("time of the last frame") << last << RecordingFormat::TimingText(times.at(last)) << 0;
    }

    // One text sample spoilt in place: the file still opens, whole, and every
    // other frame reads back exactly, by index and by time.
    void damagedTexts()
    {
        QFETCH(int, frame);
        QFETCH(QByteArray, text);
        QFETCH(int, occurrence);
        QByteArray bytes = _bytes;
        // Starting at -1 makes the first search begin at offset 0. The loop searches occurrence +
        // 1 times, each from one byte past the previous match; occurrence 2 ends on the third
        // match.
        int at = -1;
        for (int i = 0; i <= occurrence; ++i)
            at = bytes.indexOf(text, at + 1);
        QVERIFY(at > 0);
        // One byte is replaced and none added or removed, so all sizes and offsets in the
        // container still hold and only the text's content is spoilt.
        bytes[at + 5] = 'x';
        const QString path = _folder.filePath(QStringLiteral("damaged-%1.kel").arg(at));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), qint64(bytes.size()));
        }
        GStreamerInspector inspector;
        inspector.OpenVideoFile(path);
        QCOMPARE(int(inspector.GetVideoSettings().Frames), Fixture::PlaybackFrames);
        GStreamerPlayer player;
        player.OpenVideoFile(path);
        VideoFileParameters described = player.GetVideoSettings();
        QCOMPARE(int(described.Frames), Fixture::PlaybackFrames);
        QCOMPARE(quint64(described.StartTime), _file.Times.first());
        // Both segments must still be found: the other frames of a segment carry the same
        // descriptor.
        QCOMPARE(described.GetContent().GetCategoriesCount(), 2);
        for (int k = 0; k < Fixture::PlaybackFrames; ++k)
        {
            // Nothing is asserted about reading the frame whose text was spoilt, only about its
            // neighbours.
            if (k == frame)
                continue;
            QCOMPARE(FrameProblem(player.SeekVideoFrameByIndex(k), k), QString());
            QCOMPARE(FrameProblem(player.SeekVideoFrameByTime(_file.Times.at(k)), k), QString());
        }
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestGStreamerReaderCutFiles)
#include "tst_GStreamerReaderCutFiles.moc"
