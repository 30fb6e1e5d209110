// Reading recordings back: the player and the inspector on files the recorder
// wrote. Every frame k must come back as frame k, with its own capture time and
// picture, however it is reached; a damaged file gives an error, never a hang.

#include "GStreamerInspector.h"
#include "GStreamerPlayer.h"
#include "PlaybackFixture.h"
#include "RecorderFixture.h"
#include "entity/Bucket.h"
#include "exception/ErrorHandler.h"
#include "setting/SegmentParameters.h"
#include "setting/VideoFileParameters.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

#include <atomic>

using Hv::Entity::Bucket;
using Hv::Entity::DeviceFrame;
using Hv::Exception::ErrorHandler;
using Hv::Module::Utility::Video::GStreamerInspector;
using Hv::Module::Utility::Video::GStreamerPlayer;
using Hv::Setting::SegmentParameters;
using Hv::Setting::VideoFileParameters;

namespace
{

// Empty when the frame is frame k of the file, else what is wrong with it.
QString FrameProblem(const DeviceFrame& frame, const Fixture::PlaybackFile& file, int k)
{
    if (frame.Id != k)
        return QStringLiteral("id %1 instead of %2").arg(frame.Id).arg(k);
    if (frame.Timestamps != QList<quint64>{file.Times.at(k)})
        return QStringLiteral("frame %1: wrong capture time").arg(k);
    const QByteArray pixels(reinterpret_cast<const char*>(frame.GetPixels()), frame.Size);
    if (!Fixture::IsFrame(pixels, Fixture::PlaybackWidth, Fixture::PlaybackHeight, k))
        return QStringLiteral("frame %1: not its own picture (%2 bytes, first %3)")
            .arg(k)
            .arg(frame.Size)
            .arg(frame.Size > 0 ? int(frame.GetPixels()[0]) : -1);
    if (frame.Metadata.ToJSON() != Fixture::PlaybackMetadata().ToJSON())
        return QStringLiteral("frame %1: metadata %2").arg(k).arg(frame.Metadata.ToJSON());
    return QString();
}

// The code and text an operation fails with; code -1 when it does not fail.
using Fixture::Failure;

QList<SegmentParameters> Segments(VideoFileParameters& description)
{
    QList<SegmentParameters> segments;
    Bucket content = description.GetContent();
    for (int item = 0; item < content.GetCategoriesCount(); ++item)
        segments.append(
            SegmentParameters(content.GetCategory(QStringLiteral("Item ") + QString::number(item))));
    return segments;
}

// An inspector whose pipeline never reports that its pausing has completed.
// GstBin does not count a sink whose preroll starts between the last of its
// children's state changes and its own commit: when the demuxer announces the
// tracks just then, the pipeline is paused at once and reports nothing when the
// tracks' sinks have prerolled. Rare by chance; made certain here.
class UnreportedPauseInspector : public GStreamerInspector
{
public:
    void Open(const QString& path)
    {
        MakeInspectionPipeline(path);
        GstBus* bus = gst_element_get_bus(_pipeline);
        gst_bus_set_sync_handler(bus, &UnreportedPauseInspector::DropFirstReport, this, nullptr);
        gst_object_unref(bus);
        ReadVideoFile();
    }

    bool Dropped() const { return _dropped.load(); }

private:
    static GstBusSyncReply DropFirstReport(GstBus*, GstMessage* message, gpointer data)
    {
        auto* self = static_cast<UnreportedPauseInspector*>(data);
        if (GST_MESSAGE_TYPE(message) != GST_MESSAGE_ASYNC_DONE ||
            GST_MESSAGE_SRC(message) != GST_OBJECT(self->_pipeline) || self->_dropped.exchange(true))
            return GST_BUS_PASS;
        // A handler that drops a message releases it.
        gst_message_unref(message);
        return GST_BUS_DROP;
    }

    std::atomic<bool> _dropped{false};
};

} // namespace

class TestGStreamerPlayer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir _folder;
    QMap<int, Fixture::PlaybackFile> _files;

    void addRates()
    {
        QTest::addColumn<int>("rate");
        QTest::newRow("24 fps") << 24;
        QTest::newRow("25 fps") << 25;
        QTest::newRow("30 fps") << 30;
    }

private slots:
    void initTestCase()
    {
        Fixture::PrepareRecorderTests();
        QVERIFY(_folder.isValid());
        for (int rate : {24, 25, 30})
            _files.insert(
                rate, Fixture::WritePlaybackFile(_folder.filePath(QStringLiteral("%1.mkv").arg(rate)), rate));
    }

    void everyFrameExactly_data() { addRates(); }

    // By index, by its own capture time and by that time plus most of an
    // interval, across the segment boundary; the same index twice.
    void everyFrameExactly()
    {
        QFETCH(int, rate);
        const Fixture::PlaybackFile& file = _files[rate];
        GStreamerPlayer player;
        QCOMPARE(Failure([&]() { player.OpenVideoFile(file.Path); }), qMakePair(-1, QString()));
        for (int k = 0; k < Fixture::PlaybackFrames; ++k)
        {
            QCOMPARE(FrameProblem(player.SeekVideoFrameByIndex(k), file, k), QString());
            QCOMPARE(FrameProblem(player.SeekVideoFrameByTime(file.Times.at(k)), file, k), QString());
            if (k + 1 < Fixture::PlaybackFrames)
            {
                const quint64 next = file.Times.at(k + 1);
                const quint64 late = file.Times.at(k) + (next - file.Times.at(k)) * 9 / 10;
                QCOMPARE(FrameProblem(player.SeekVideoFrameByTime(late), file, k), QString());
                QCOMPARE(FrameProblem(player.SeekVideoFrameByTime(next - 1), file, k), QString());
            }
        }
        QCOMPARE(FrameProblem(player.SeekVideoFrameByIndex(7), file, 7), QString());
        QCOMPARE(FrameProblem(player.SeekVideoFrameByIndex(7), file, 7), QString());
        player.CloseVideoFile();
    }

    void stepping_data() { addRates(); }

    // Forward from 0 to the end, then back to 0, one frame at a time.
    void stepping()
    {
        QFETCH(int, rate);
        const Fixture::PlaybackFile& file = _files[rate];
        GStreamerPlayer player;
        player.OpenVideoFile(file.Path);
        QCOMPARE(FrameProblem(player.SeekVideoFrameByIndex(0), file, 0), QString());
        for (int k = 1; k < Fixture::PlaybackFrames; ++k)
            QCOMPARE(FrameProblem(player.StepOneFrameForward(), file, k), QString());
        for (int k = Fixture::PlaybackFrames - 2; k >= 0; --k)
            QCOMPARE(FrameProblem(player.StepOneFrameBackwards(), file, k), QString());
        QCOMPARE(FrameProblem(player.StepFramesForward(3), file, 3), QString());
        QCOMPARE(FrameProblem(player.StepFramesForward(Fixture::PlaybackSecondSegment - 3), file,
                              Fixture::PlaybackSecondSegment),
                 QString());
    }

    void descriptionMatchesWriter_data() { addRates(); }

    // The inspector and the player describe the file as its writer did.
    void descriptionMatchesWriter()
    {
        QFETCH(int, rate);
        const Fixture::PlaybackFile& file = _files[rate];
        VideoFileParameters written = file.Written;
        GStreamerInspector inspector;
        inspector.OpenVideoFile(file.Path);
        VideoFileParameters inspected = inspector.GetVideoSettings();
        inspector.CloseVideoFile();
        GStreamerPlayer player;
        player.OpenVideoFile(file.Path);
        VideoFileParameters played = player.GetVideoSettings();

        for (VideoFileParameters* read : {&inspected, &played})
        {
            for (const char* key : {"Width", "Height", "Framerate", "Frames", "StartTime", "EndTime", "Path"})
                QCOMPARE(read->GetString(QLatin1String(key)), written.GetString(QLatin1String(key)));
            QList<SegmentParameters> readSegments = Segments(*read);
            QList<SegmentParameters> writtenSegments = Segments(written);
            QCOMPARE(readSegments.size(), 2);
            QCOMPARE(readSegments.size(), writtenSegments.size());
            for (int item = 0; item < readSegments.size(); ++item)
            {
                for (const char* key : {"Healty", "Index", "Lenght", "FirstFrame", "Time"})
                    QCOMPARE(readSegments[item].GetString(QLatin1String(key)),
                             writtenSegments[item].GetString(QLatin1String(key)));
                // Each segment also carries its metadata, in the writer's description as in the reader's.
                QCOMPARE(readSegments[item].GetCategory(QStringLiteral("Metadata")).ToJSON(),
                         Fixture::PlaybackMetadata().ToJSON());
                QCOMPARE(writtenSegments[item].GetCategory(QStringLiteral("Metadata")).ToJSON(),
                         Fixture::PlaybackMetadata().ToJSON());
            }
        }
        QCOMPARE(quint64(inspected.StartTime), file.Times.first());
        QCOMPARE(quint64(inspected.EndTime), file.Times.last());
    }

    void edges()
    {
        const Fixture::PlaybackFile& file = _files[25];
        GStreamerPlayer player;
        player.OpenVideoFile(file.Path);
        const int frames = Fixture::PlaybackFrames;
        QCOMPARE(Failure([&]() { player.SeekVideoFrameByIndex(frames); }).first, 4108);
        QCOMPARE(Failure([&]() { player.SeekVideoFrameByIndex(frames + 1); }).first, 4108);
        QCOMPARE(Failure([&]() { player.SeekVideoFrameByIndex(-1); }).first, 4108);
        for (quint64 outside : {file.Times.last() + 1, file.Times.first() - 1})
        {
            const DeviceFrame frame = player.SeekVideoFrameByTime(outside);
            QCOMPARE(frame.Size, 0);
            QCOMPARE(frame.Timestamps, QList<quint64>{0});
        }
        // Between the segments: the last frame of the first one.
        const int lastOfFirst = Fixture::PlaybackSecondSegment - 1;
        QCOMPARE(FrameProblem(player.SeekVideoFrameByTime(file.Times.at(lastOfFirst) + 1000000), file,
                              lastOfFirst),
                 QString());
        QCOMPARE(FrameProblem(player.SeekVideoFrameByIndex(frames - 1), file, frames - 1), QString());
        // Still usable after a refused seek, and after reopening.
        player.CloseVideoFile();
        player.OpenVideoFile(file.Path);
        QCOMPARE(FrameProblem(player.SeekVideoFrameByIndex(12), file, 12), QString());
    }

    void oneFrameFile()
    {
        const Fixture::PlaybackFile file =
            Fixture::WritePlaybackFile(_folder.filePath(QStringLiteral("one.mkv")), 25, 1);
        GStreamerPlayer player;
        player.OpenVideoFile(file.Path);
        QCOMPARE(int(player.GetVideoSettings().Frames), 1);
        QCOMPARE(FrameProblem(player.SeekVideoFrameByIndex(0), file, 0), QString());
        QCOMPARE(FrameProblem(player.SeekVideoFrameByTime(file.Times.first()), file, 0), QString());
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero bytes") << QStringLiteral("empty") << 4004
                                    << QStringLiteral("error during reading file");
        QTest::newRow("text file") << QStringLiteral("text") << 4004
                                   << QStringLiteral("error during reading file");
        // Cut before the first frame is whole: there is nothing to describe.
        QTest::newRow("cut at 2 %") << QStringLiteral("cut") << 4003 << QStringLiteral("Empty content track");
    }

    // Opening and describing fail with the file's error; the next file then
    // opens normally.
    void badInput()
    {
        QFETCH(QString, kind);
        QFETCH(int, code);
        QFETCH(QString, text);
        const QString path = _folder.filePath(kind + QStringLiteral(".mkv"));
        if (kind == QLatin1String("cut"))
        {
            QVERIFY(Fixture::WriteCutCopy(_files[25].Path, path, 0.02));
        }
        else
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("text"))
                out.write(QByteArray("not a recording\n").repeated(200));
        }
        GStreamerInspector inspector;
        GStreamerPlayer player;
        inspector.SetWaitTimeout(20000);
        player.SetWaitTimeout(20000);
        const auto inspected = Failure(
            [&]()
            {
                inspector.OpenVideoFile(path);
                inspector.GetVideoSettings();
            });
        const auto played = Failure([&]() { player.OpenVideoFile(path); });
        QCOMPARE(inspected.first, code);
        QCOMPARE(inspected.second, text);
        QCOMPARE(played.first, code);
        QCOMPARE(played.second, text);
        inspector.CloseVideoFile();
        player.CloseVideoFile();

        const Fixture::PlaybackFile& good = _files[30];
        inspector.OpenVideoFile(good.Path);
        QCOMPARE(int(inspector.GetVideoSettings().Frames), Fixture::PlaybackFrames);
        player.OpenVideoFile(good.Path);
        QCOMPARE(FrameProblem(player.SeekVideoFrameByIndex(30), good, 30), QString());
    }

    // A player and an inspector, each on its own thread and file, seeking at once.
    // Opening ends once the tracks' sinks have prerolled, whether or not the
    // pipeline reports it; never at the wait's time-out.
    void opensWithoutThePipelinesReport()
    {
        const Fixture::PlaybackFile& file = _files[25];
        UnreportedPauseInspector inspector;
        const auto failure = Fixture::Failure([&]() { inspector.Open(file.Path); });
        QVERIFY(inspector.Dropped());
        QCOMPARE(failure.second, QString());
        VideoFileParameters description = inspector.GetVideoSettings();
        QCOMPARE(int(description.Frames), Fixture::PlaybackFrames);
        QCOMPARE(quint64(description.StartTime), file.Times.first());
        QCOMPARE(quint64(description.EndTime), file.Times.last());
        QCOMPARE(Segments(description).size(), 2);
    }

    void playerAndInspectorAtOnce()
    {
        const Fixture::PlaybackFile& played = _files[24];
        const Fixture::PlaybackFile& inspected = _files[30];
        // Pool tasks: an engine error comes back as the task's answer.
        QFuture<QString> playing = QtConcurrent::run(
            [&]() -> QString
            {
                try
                {
                    GStreamerPlayer player;
                    player.OpenVideoFile(played.Path);
                    for (int round = 0; round < 3; ++round)
                    {
                        for (int k = Fixture::PlaybackFrames - 1; k >= 0; k -= 3)
                        {
                            const QString problem = FrameProblem(player.SeekVideoFrameByIndex(k), played, k);
                            if (!problem.isEmpty())
                                return problem;
                        }
                    }
                }
                catch (const ErrorHandler& error)
                {
                    return error.GetMessage();
                }
                return QString();
            });
        QFuture<QString> inspecting = QtConcurrent::run(
            [&]() -> QString
            {
                try
                {
                    GStreamerInspector inspector;
                    for (int round = 0; round < 4; ++round)
                    {
                        inspector.OpenVideoFile(inspected.Path);
                        VideoFileParameters description = inspector.GetVideoSettings();
                        inspector.CloseVideoFile();
                        if (int(description.Frames) != Fixture::PlaybackFrames ||
                            quint64(description.EndTime) != inspected.Times.last() ||
                            Segments(description).size() != 2)
                            return QStringLiteral("inspection %1 differs").arg(round);
                    }
                }
                catch (const ErrorHandler& error)
                {
                    return error.GetMessage();
                }
                return QString();
            });
        QCOMPARE(playing.result(), QString());
        QCOMPARE(inspecting.result(), QString());
    }
};

QTEST_GUILESS_MAIN(TestGStreamerPlayer)
#include "tst_GStreamerPlayer.moc"
