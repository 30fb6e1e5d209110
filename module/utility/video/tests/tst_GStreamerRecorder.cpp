// Recording files written by the recorder and read back by plain pipelines:
// every track's samples in step, the exact capture times and segment texts,
// the description the recorder gives, and what any GStreamer player sees.

#include "FileDiscovery.h"
#include "GStreamerPlayer.h"
#include "RecorderFixture.h"
#include "RecordingFormat.h"
#include "entity/Bucket.h"
#include "setting/SegmentParameters.h"
#include "setting/VideoFileParameters.h"

#include <QDateTime>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QVector>
#include <QtTest>

#include <gst/pbutils/pbutils.h>

#include <cstdlib>
#include <ctime>

using Hv::Entity::Bucket;
using Hv::Entity::DeviceFrame;
using Hv::Module::Utility::Video::GStreamerPlayer;
using Hv::Module::Utility::Video::RecordingFormat;
using Hv::Setting::SegmentParameters;
using Hv::Setting::VideoFileParameters;
using ReadBack::Discover;
using ReadBack::Discovered;

namespace
{
constexpr int Width = 64;
constexpr int Height = 48;
// The second segment begins at frame 60 of 100, so the segments are 60 and 40 frames long. With
// unequal lengths, a description that swapped them would not match.
constexpr int Frames = 100;
constexpr int SecondSegmentAt = 60;

// Plays the file with playbin into fake sinks; empty when it reached the end
// of stream without an error.
QString Play(const QString& path)
{
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    // The conversion needs an absolute path and escapes characters such as the ü in the folder
    // name. It returns an allocated string, which is freed once the property has been set, because
    // setting a string property copies it.
    gchar* uri = gst_filename_to_uri(path.toUtf8().constData(), nullptr);
    g_object_set(playbin, "uri", uri, nullptr);
    g_free(uri);
    for (const char* property : {"video-sink", "audio-sink", "text-sink"})
    {
        GstElement* sink = gst_element_factory_make("fakesink", nullptr);
        // Without sync the sinks take buffers as fast as they arrive instead of holding them to
        // the clock. At 24 fps the 100 frames would otherwise take more than four seconds of real
        // time.
        g_object_set(sink, "sync", FALSE, nullptr);
        // The new sink has a floating reference which playbin takes over, so it is not
        // unreferenced here and goes away together with playbin.
        g_object_set(playbin, property, sink, nullptr);
    }
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(playbin);
    // Blocks for up to 60 seconds and discards other messages on the way. A null message means
    // that the time ran out, which is reported as a problem of its own, so a stalled pipeline
    // fails the test instead of hanging it.
    GstMessage* message =
        gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    QString problem;
    if (message == nullptr)
        problem = QStringLiteral("no end of stream");
    else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
    {
        // Parsing hands out a copy of the error that belongs to the caller. Its text is converted
        // to a QString before the copy is freed.
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        problem = QString::fromUtf8(error->message);
        g_error_free(error);
    }
    if (message != nullptr)
        gst_message_unref(message);
    gst_object_unref(bus);
    // An element has to be back in the NULL state before its last reference goes, otherwise its
    // streaming threads and open file are still in use when it is destroyed.
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    return problem;
}
} // namespace

class TestGStreamerRecorder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Fixture::PrepareRecorderTests();
    }

    // At 25 fps a frame lasts exactly 40000000 ns. At 24 and 30 fps the duration is cut to whole
    // nanoseconds (41666666 and 33333333), so those rows also show that the cut does not shift a
    // frame to another index.
    void roundTrip_data()
    {
        QTest::addColumn<int>("rate");
        QTest::newRow("24 fps") << 24;
        QTest::newRow("25 fps") << 25;
        QTest::newRow("30 fps") << 30;
    }

    // Records one file with a segment change in the middle, then checks it from three sides: the
    // description the recorder gave, the raw samples of the tracks, and what discovery and
    // playback report.
    void roundTrip()
    {
        QFETCH(int, rate);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The ü in the folder checks that a path outside ASCII survives the recorder, the reader
        // and the player. MakeRecordingPath also creates the day folder and an empty file of that
        // name, which the recorder then writes to.
        const QString path = RecordingFormat::MakeRecordingPath(folder.path() + QStringLiteral("/Zürich"),
                                                                QStringLiteral("kel"));
        QVERIFY(!path.isEmpty());

        Bucket metadata;
        metadata.Add(QStringLiteral("Athlete"), QStringLiteral("Zoë Łukasiewicz 東京"));
        metadata.Add(QStringLiteral("Event"), QStringLiteral("Long jump"));
        // The text is taken once before recording and later compared with the metadata sample of
        // every frame, so a change of encoding or key order on the way would show.
        const QByteArray metadataText = metadata.ToJSON().toUtf8();

        Fixture::Recorder recorder;
        recorder.AttachMetadata(metadata);
        // Two clock readings around the start enclose the moment of creation. CreationTime is in
        // milliseconds of the wall clock, while StartTime, EndTime and ModificationTime carry the
        // capture times of frames in microseconds, so the two kinds cannot be compared with each
        // other.
        const quint64 before = quint64(QDateTime::currentMSecsSinceEpoch());
        recorder.StartVideoFile(path, Width, Height, rate);
        const quint64 after = quint64(QDateTime::currentMSecsSinceEpoch());
        for (int k = 0; k < Frames; ++k)
        {
            // The segment is opened before frame 60 is attached, which makes that frame the first
            // one of segment 2. Called after the attach, the same line would move the boundary to
            // frame 61.
            if (k == SecondSegmentAt)
                recorder.StartNewSegment();
            recorder.AttachFrameImage(Fixture::MakeFrame(Width, Height, k),
                                      Fixture::CaptureTime(k, rate, SecondSegmentAt));
        }
        // The description is fetched while the file is still open. It already counts all 100
        // frames and has the last capture time as its end, but the size is expected to be 0.
        const VideoFileParameters settings = recorder.GetVideoSettings();
        recorder.StopVideoFile();
        QVERIFY(recorder.Pipeline() == nullptr);

        const quint64 first = Fixture::CaptureTime(0, rate, SecondSegmentAt);
        const quint64 second = Fixture::CaptureTime(SecondSegmentAt, rate, SecondSegmentAt);
        const quint64 last = Fixture::CaptureTime(Frames - 1, rate, SecondSegmentAt);

        // What the recorder says of the file it wrote.
        VideoFileParameters described = settings;
        QCOMPARE(int(described.Width), Width);
        QCOMPARE(int(described.Height), Height);
        QCOMPARE(int(described.Framerate), rate);
        QCOMPARE(int(described.Frames), Frames);
        QCOMPARE(QString(described.Path), path);
        QCOMPARE(quint64(described.StartTime), first);
        QCOMPARE(quint64(described.EndTime), last);
        QCOMPARE(quint64(described.ModificationTime), last);
        QVERIFY(quint64(described.CreationTime) >= before && quint64(described.CreationTime) <= after);
        QCOMPARE(quint64(described.Size), quint64(0));
        QVERIFY(bool(described.Inspected));
        QVERIFY(bool(described.Healty));
        Bucket content = described.GetContent();
        QCOMPARE(content.GetCategoriesCount(), 2);
        struct Expected
        {
            int Index;
            quint64 FirstFrame;
            quint64 Length;
            quint64 Time;
        };
        // The newest segment is listed first: "Item 0" is segment 2 with first frame 60 and length
        // 100 - 60 = 40, "Item 1" is segment 1 with first frame 0 and length 60.
        const Expected items[2] = {{2, SecondSegmentAt, Frames - SecondSegmentAt, second},
                                   {1, 0, SecondSegmentAt, first}};
        for (int item = 0; item < 2; ++item)
        {
            SegmentParameters segment(content.GetCategory(QStringLiteral("Item ") + QString::number(item)));
            QCOMPARE(int(segment.Index), items[item].Index);
            QCOMPARE(quint64(segment.FirstFrame), items[item].FirstFrame);
            QCOMPARE(quint64(segment.Lenght), items[item].Length);
            QCOMPARE(quint64(segment.Time), items[item].Time);
            QVERIFY(bool(segment.Healty));
        }
        QCOMPARE(recorder.GetFirstFrameTime(), first);
        QCOMPARE(recorder.GetLastFrameTime(), last);

        // What is in the file.
        const ReadBack::Recording recording = ReadBack::Read(path);
        QVERIFY2(recording.Complete, qPrintable(recording.Error));
        // The comparison goes by position, so the names are given in sorted order, with the video
        // track after the five subtitle tracks.
        QCOMPARE(recording.Tracks.keys(),
                 QStringList({QStringLiteral("subtitle_0"), QStringLiteral("subtitle_1"), QStringLiteral("subtitle_2"),
                              QStringLiteral("subtitle_3"), QStringLiteral("subtitle_4"), QStringLiteral("video_0")}));
        const quint64 duration = RecordingFormat::FrameDuration(rate);
        for (auto track = recording.Tracks.cbegin(); track != recording.Tracks.cend(); ++track)
        {
            // Each track needs one sample per frame, and the sample times are turned back into
            // frame numbers. At 25 fps frame 60 belongs at 60 * 40000000 = 2400000000 ns, so the
            // file's timeline runs on without a jump where the second segment starts.
            QCOMPARE(track->Samples.size(), Frames);
            for (int k = 0; k < Frames; ++k)
                QCOMPARE(ReadBack::FrameIndex(track->Times.at(k), duration), qint64(k));
        }
        const ReadBack::Track& video = recording.Tracks[QStringLiteral("video_0")];
        QVERIFY2(video.Caps.startsWith(QLatin1String("image/jpeg")), qPrintable(video.Caps));
        for (int k = 0; k < Frames; ++k)
        {
            const quint64 time = Fixture::CaptureTime(k, rate, SecondSegmentAt);
            const bool later = k >= SecondSegmentAt;
            QVERIFY2(Fixture::IsFrame(video.Samples.at(k), Width, Height, k), qPrintable(QString::number(k)));
            QCOMPARE(recording.Tracks[QStringLiteral("subtitle_0")].Samples.at(k), QByteArray());
            QCOMPARE(recording.Tracks[QStringLiteral("subtitle_1")].Samples.at(k), RecordingFormat::TimeText(time));
            QCOMPARE(recording.Tracks[QStringLiteral("subtitle_2")].Samples.at(k), RecordingFormat::TimingText(time));
            // The segment text changes exactly at the boundary: frame 59 still carries "1;0;" and
            // the first capture time, frame 60 carries "2;60;" and its own. The frames after it
            // repeat that text unchanged.
            QCOMPARE(recording.Tracks[QStringLiteral("subtitle_3")].Samples.at(k),
                     RecordingFormat::ContentText(later ? 2 : 1, later ? SecondSegmentAt : 0, later ? second : first));
            QCOMPARE(recording.Tracks[QStringLiteral("subtitle_4")].Samples.at(k), metadataText);
        }
        // The expected texts above come from the same functions the format is defined by, so a
        // changed format would match itself. This literal pins the written bytes: 1600000000123456
        // microseconds in hexadecimal, padded to 20 digits.
        QCOMPARE(recording.Tracks[QStringLiteral("subtitle_2")].Samples.at(0), QByteArray("00000005AF3107A5E240"));

        // What a player sees.
        const Discovered discovered = Discover(path);
        QVERIFY(discovered.Ok);
        const qint64 expectedDuration = qint64(Frames) * qint64(duration);
        // The sum of cut durations is slightly short. At 24 fps it is 100 * 41666666 = 4166666600
        // ns, 67 ns below the exact length, and the margin of one millisecond absorbs that along
        // with rounding of times in the file.
        QVERIFY2(std::llabs(qint64(discovered.Duration) - expectedDuration) <= qint64(GST_MSECOND),
                 qPrintable(QString::number(discovered.Duration)));
        QCOMPARE(discovered.VideoStreams, 1);
        QCOMPARE(discovered.VideoCaps, QStringLiteral("image/jpeg"));
        QCOMPARE(discovered.Width, Width);
        QCOMPARE(discovered.Height, Height);
        // The rate has to come back as the exact fraction, for instance 24/1, and not as a value
        // worked out from the rounded frame duration.
        QCOMPARE(discovered.RateNumerator, rate);
        QCOMPARE(discovered.RateDenominator, 1);
        QCOMPARE(discovered.SubtitleStreams, 5);
        // Comparing with an empty string, rather than testing for emptiness, prints the playback
        // error when the test fails.
        QCOMPARE(Play(path), QString());
    }

    void oneFrameFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("one.kel"));
        Fixture::Recorder recorder;
        recorder.StartVideoFile(path, Width, Height, 25);
        recorder.AttachFrameImage(Fixture::MakeFrame(Width, Height, 0), Fixture::FirstTime);
        VideoFileParameters settings = recorder.GetVideoSettings();
        recorder.StopVideoFile();
        // With a single frame the start and end times coincide, yet the segment has length 1:
        // lengths count frames and are not the difference between the last and first index.
        QCOMPARE(quint64(settings.StartTime), quint64(settings.EndTime));
        SegmentParameters segment(settings.GetContent().GetCategory(QStringLiteral("Item 0")));
        QCOMPARE(quint64(segment.Lenght), quint64(1));
        const ReadBack::Recording recording = ReadBack::Read(path);
        QVERIFY2(recording.Complete, qPrintable(recording.Error));
        // Starting a file opens segment 1 by itself, without a call to StartNewSegment, and it
        // takes its start time from the first frame.
        QCOMPARE(recording.Tracks[QStringLiteral("subtitle_3")].Samples,
                 QList<QByteArray>({QByteArray("1;0;1600000000123456;")}));
        QCOMPARE(recording.Tracks[QStringLiteral("subtitle_2")].Samples,
                 QList<QByteArray>({QByteArray("00000005AF3107A5E240")}));
        // A file without metadata carries the brace text of an empty Bucket.
        QCOMPARE(recording.Tracks[QStringLiteral("subtitle_4")].Samples, QList<QByteArray>({QByteArray("{}")}));
    }

    void threeSegmentsAreListedLastFirst()
    {
        QTemporaryDir folder;
        Fixture::Recorder recorder;
        recorder.StopVideoFile(); // without a file: nothing
        recorder.StartVideoFile(folder.filePath(QStringLiteral("three.kel")), Width, Height, 30);
        for (int k = 0; k < 9; ++k)
        {
            // The changes before frames 3 and 7 split the nine frames into 0 to 2, 3 to 6 and 7 to
            // 8. That gives lengths of 3, 4 and 2, which the arrays below hold in reverse order.
            if (k == 3 || k == 7)
                recorder.StartNewSegment();
            recorder.AttachFrameImage(Fixture::MakeFrame(Width, Height, k), Fixture::CaptureTime(k, 30));
        }
        VideoFileParameters settings = recorder.GetVideoSettings();
        recorder.StopVideoFile();
        Bucket content = settings.GetContent();
        QCOMPARE(content.GetCategoriesCount(), 3);
        const int indexes[3] = {3, 2, 1};
        const quint64 firsts[3] = {7, 3, 0};
        const quint64 lengths[3] = {2, 4, 3};
        for (int item = 0; item < 3; ++item)
        {
            SegmentParameters segment(content.GetCategory(QStringLiteral("Item ") + QString::number(item)));
            QCOMPARE(int(segment.Index), indexes[item]);
            QCOMPARE(quint64(segment.FirstFrame), firsts[item]);
            QCOMPARE(quint64(segment.Lenght), lengths[item]);
            QCOMPARE(quint64(segment.Time), Fixture::CaptureTime(int(firsts[item]), 30));
        }
    }

    // Pictures keep their full range: a grey ramp and colours come back as they
    // went in, through the engine's player and through any plain decoder.
    void coloursKeepTheirRange()
    {
        QList<QVector<int>> colours;
        for (int grey = 0; grey <= 240; grey += 16)
            colours << QVector<int>{grey, grey, grey};
        colours << QVector<int>{255, 255, 255};
        // Taken before the colours are appended: 16 steps from 0 to 240 plus white make 17, so
        // indexes 0 to 16 are grey and the rest are coloured.
        const int greys = colours.size();
        colours << QVector<int>{236, 236, 226} << QVector<int>{255, 0, 0} << QVector<int>{0, 255, 0}
                << QVector<int>{0, 0, 255} << QVector<int>{200, 120, 40} << QVector<int>{30, 90, 160};
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("colours.kel"));
        Fixture::Recorder recorder;
        recorder.StartVideoFile(path, Width, Height, 25);
        for (int k = 0; k < colours.size(); ++k)
        {
            const uchar rgb[3] = {uchar(colours[k][0]), uchar(colours[k][1]), uchar(colours[k][2])};
            recorder.AttachFrameImage(Fixture::MakeFlatFrame(Width, Height, rgb),
                                      Fixture::CaptureTime(k, 25));
        }
        recorder.StopVideoFile();

        const ReadBack::Recording recording = ReadBack::Read(path);
        QVERIFY2(recording.Complete, qPrintable(recording.Error));
        const QList<QByteArray> plain = recording.Tracks[QStringLiteral("video_0")].Samples;
        QCOMPARE(plain.size(), colours.size());
        GStreamerPlayer player;
        player.OpenVideoFile(path);
        for (int k = 0; k < colours.size(); ++k)
        {
            const DeviceFrame frame = player.SeekVideoFrameByIndex(k);
            const QByteArray engine(reinterpret_cast<const char*>(frame.GetPixels()), frame.Size);
            // Greys may be off by 4 and colours by 6. Squeezing the picture into the video range
            // of 16 to 235 would turn black into 16 or white into 235, well outside either margin.
            const int tolerance = k < greys ? 4 : 6;
            for (const QByteArray& decoded : {plain.at(k), engine})
            {
                const int error = Fixture::FlatError(decoded, Width, Height, colours[k].constData());
                // A negative result counts as a failure of its own, so it cannot pass as a small
                // deviation.
                QVERIFY2(error >= 0 && error <= tolerance, qPrintable(QStringLiteral("%1,%2,%3 off by %4")
                                                                          .arg(colours[k][0])
                                                                          .arg(colours[k][1])
                                                                          .arg(colours[k][2])
                                                                          .arg(error)));
            }
        }
    }
};

// Runs the cases under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestGStreamerRecorder)
#include "tst_GStreamerRecorder.moc"
