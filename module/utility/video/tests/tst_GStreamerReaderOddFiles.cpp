// The reader on files the recorder never writes: older timing, tracks missing,
// a last frame without its segment descriptor, a frame rate of 0, timing that
// is not hexadecimal.

#include "GStreamerInspector.h"
#include "GStreamerPlayer.h"
#include "OddRecording.h"
#include "PlaybackFixture.h"
#include "RecorderFixture.h"
#include "entity/Bucket.h"
#include "exception/ErrorHandler.h"
#include "setting/SegmentParameters.h"
#include "setting/VideoFileParameters.h"

#include <QTemporaryDir>
#include <QtTest>

#include <gst/gst.h>

using Hv::Entity::Bucket;
using Hv::Entity::DeviceFrame;
using Hv::Exception::ErrorHandler;
using Hv::Exception::MessageHandler;
using Hv::Module::Utility::Video::GStreamerInspector;
using Hv::Module::Utility::Video::GStreamerPlayer;
using Hv::Setting::SegmentParameters;
using Hv::Setting::VideoFileParameters;

namespace
{

class Inspector : public GStreamerInspector
{
public:
    QList<MessageHandler> Warnings() const { return GetWarnings(); }
};

using Fixture::Failure;

// Empty when the frame is frame k of the odd file, with the given metadata.
QString FrameProblem(const DeviceFrame& frame, const Fixture::OddRecording& file, int k,
                     const Bucket& metadata)
{
    if (frame.Id != k)
        return QStringLiteral("id %1 instead of %2").arg(frame.Id).arg(k);
    if (frame.Timestamps != QList<quint64>{file.Time(k)})
        return QStringLiteral("frame %1: wrong capture time").arg(k);
    const QByteArray pixels(reinterpret_cast<const char*>(frame.GetPixels()), frame.Size);
    if (!Fixture::IsFrame(pixels, Fixture::PlaybackWidth, Fixture::PlaybackHeight, k, file.LimitedRange))
        return QStringLiteral("frame %1: not its own picture").arg(k);
    if (frame.Metadata.ToJSON() != metadata.ToJSON())
        return QStringLiteral("frame %1: metadata %2").arg(k).arg(frame.Metadata.ToJSON());
    return QString();
}

SegmentParameters Item(VideoFileParameters& description, int item)
{
    return SegmentParameters(
        description.GetContent().GetCategory(QStringLiteral("Item ") + QString::number(item)));
}

} // namespace

class TestGStreamerReaderOddFiles : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir _folder;

    QString Write(const Fixture::OddRecording& file, const QString& name)
    {
        const QString path = _folder.filePath(name + QStringLiteral(".mkv"));
        return file.Write(path) ? path : QString();
    }

private slots:
    void initTestCase()
    {
        Fixture::PrepareRecorderTests();
        QVERIFY(_folder.isValid());
    }

    void unreadable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("no content track")
            << QStringLiteral("content") << 4003 << QStringLiteral("No content track");
        QTest::newRow("frame rate 0") << QStringLiteral("rate") << 4109 << QStringLiteral("framerate");
        QTest::newRow("timing not hexadecimal")
            << QStringLiteral("timing") << 4006 << QStringLiteral("wrong time of the frame");
        QTest::newRow("millisecond timing beyond 64 bits")
            << QStringLiteral("overflow") << 4006 << QStringLiteral("wrong time of the frame");
        // The segment walk ends rather than going round.
        QTest::newRow("segments not in order")
            << QStringLiteral("overlap") << 4003 << QStringLiteral("Empty content track");
    }

    // The player fails to open, the inspector to open or describe; both then
    // read a good file.
    void unreadable()
    {
        QFETCH(QString, kind);
        QFETCH(int, code);
        QFETCH(QString, text);
        Fixture::OddRecording odd;
        // The demuxer numbers text tracks in order: a file ending before the
        // content track is one without it.
        odd.ContentTrack = kind != QLatin1String("content");
        odd.MetadataTrack = odd.ContentTrack;
        odd.CapsRate = kind == QLatin1String("rate") ? 0 : odd.Rate;
        odd.BadTiming = kind == QLatin1String("timing");
        odd.LegacyOverflow = kind == QLatin1String("overflow");
        odd.SegmentsOverlap = kind == QLatin1String("overlap");
        const QString path = Write(odd, kind);
        QVERIFY(!path.isEmpty());

        GStreamerPlayer player;
        GStreamerInspector inspector;
        player.SetWaitTimeout(20000);
        inspector.SetWaitTimeout(20000);
        QCOMPARE(Failure([&]() { player.OpenVideoFile(path); }), qMakePair(code, text));
        QCOMPARE(Failure(
                     [&]()
                     {
                         inspector.OpenVideoFile(path);
                         inspector.GetVideoSettings();
                     }),
                 qMakePair(code, text));
        player.CloseVideoFile();
        inspector.CloseVideoFile();

        const Fixture::OddRecording good;
        const QString goodPath = Write(good, kind + QStringLiteral("-good"));
        player.OpenVideoFile(goodPath);
        QCOMPARE(FrameProblem(player.SeekVideoFrameByIndex(9), good, 9, Fixture::PlaybackMetadata()),
                 QString());
        inspector.OpenVideoFile(goodPath);
        QCOMPARE(int(inspector.GetVideoSettings().Frames), good.Frames);
    }

    // Without the JPEG decoder the video chain cannot be made: the opening fails
    // with the factory's error, and the elements made before it are freed (the
    // leak check at the end of the run sees any that are not).
    void missingDecoder()
    {
        const Fixture::OddRecording good;
        const QString path = Write(good, QStringLiteral("decoder"));
        QVERIFY(!path.isEmpty());
        GstRegistry* registry = gst_registry_get();
        GstPluginFeature* decoder = gst_registry_lookup_feature(registry, "jpegdec");
        QVERIFY(decoder != nullptr);
        gst_registry_remove_feature(registry, decoder);
        GStreamerPlayer player;
        player.SetWaitTimeout(20000);
        const QPair<int, QString> failure = Failure([&]() { player.OpenVideoFile(path); });
        player.CloseVideoFile();
        gst_registry_add_feature(registry, decoder);
        gst_object_unref(decoder);
        QCOMPARE(failure, qMakePair(4101, QStringLiteral("VideoDecoder")));

        player.OpenVideoFile(path);
        QCOMPARE(FrameProblem(player.SeekVideoFrameByIndex(9), good, 9, Fixture::PlaybackMetadata()), QString());
    }

    // Frames carry empty metadata; the file is described all the same.
    void noMetadataTrack()
    {
        Fixture::OddRecording odd;
        odd.MetadataTrack = false;
        const QString path = Write(odd, QStringLiteral("metadata"));
        QVERIFY(!path.isEmpty());
        Inspector inspector;
        inspector.OpenVideoFile(path);
        bool warned = false;
        for (const MessageHandler& warning : inspector.Warnings())
            warned = warned || warning.Text == QLatin1String("No metadata track");
        QVERIFY(warned);
        VideoFileParameters description = inspector.GetVideoSettings();
        QCOMPARE(int(description.Frames), odd.Frames);
        QCOMPARE(description.GetContent().GetCategoriesCount(), 2);

        GStreamerPlayer player;
        player.OpenVideoFile(path);
        for (int k : {0, odd.SecondSegment, odd.Frames - 1})
            QCOMPARE(FrameProblem(player.SeekVideoFrameByIndex(k), odd, k, Bucket()), QString());
    }

    // "EndTime" and the last segment come from the frame before the last.
    void noContentOnLastFrame_data()
    {
        QTest::addColumn<bool>("garbage");
        QTest::newRow("no descriptor") << false;
        QTest::newRow("descriptor not a number") << true;
    }

    void noContentOnLastFrame()
    {
        QFETCH(bool, garbage);
        Fixture::OddRecording odd;
        odd.ContentOnLastFrame = garbage;
        odd.GarbageOnLastFrame = garbage;
        const QString path = Write(odd, QStringLiteral("last%1").arg(garbage));
        QVERIFY(!path.isEmpty());
        GStreamerInspector inspector;
        inspector.OpenVideoFile(path);
        VideoFileParameters description = inspector.GetVideoSettings();
        QCOMPARE(int(description.Frames), odd.Frames);
        QCOMPARE(quint64(description.EndTime), odd.Time(odd.Frames - 2));
        SegmentParameters last = Item(description, 0);
        QCOMPARE(int(last.Index), 2);
        QCOMPARE(quint64(last.FirstFrame), quint64(odd.SecondSegment));
        QCOMPARE(quint64(last.Lenght), quint64(odd.Frames - odd.SecondSegment));
        SegmentParameters first = Item(description, 1);
        QCOMPARE(quint64(first.Lenght), quint64(odd.SecondSegment));
        QCOMPARE(quint64(first.Time), odd.Time(0));
    }

    // The decoder drops a damaged picture and prerolls the next frame's: the
    // damaged frame comes back with its capture time and no picture, and its
    // neighbours whole.
    void damagedPicture()
    {
        Fixture::OddRecording odd;
        odd.DamagedFrame = 4;
        const QString path = Write(odd, QStringLiteral("damaged"));
        QVERIFY(!path.isEmpty());
        GStreamerPlayer player;
        player.OpenVideoFile(path);
        const DeviceFrame damaged = player.SeekVideoFrameByIndex(odd.DamagedFrame);
        QCOMPARE(damaged.Size, 0);
        QCOMPARE(damaged.Timestamps, QList<quint64>{odd.Time(odd.DamagedFrame)});
        for (int k : {odd.DamagedFrame - 1, odd.DamagedFrame + 1})
            QCOMPARE(FrameProblem(player.SeekVideoFrameByIndex(k), odd, k, Fixture::PlaybackMetadata()),
                     QString());
        QCOMPARE(player.StepOneFrameBackwards().Size, 0);
        QCOMPARE(FrameProblem(player.StepOneFrameBackwards(), odd, 3, Fixture::PlaybackMetadata()),
                 QString());
    }

    // Older files hold limited-range pictures: they open and every frame reads
    // back as it was stored.
    void limitedRangePictures()
    {
        Fixture::OddRecording odd;
        odd.LimitedRange = true;
        const QString path = Write(odd, QStringLiteral("limited"));
        QVERIFY(!path.isEmpty());
        GStreamerPlayer player;
        player.OpenVideoFile(path);
        QCOMPARE(int(player.GetVideoSettings().Frames), odd.Frames);
        for (int k = 0; k < odd.Frames; ++k)
            QCOMPARE(FrameProblem(player.SeekVideoFrameByIndex(k), odd, k, Fixture::PlaybackMetadata()),
                     QString());
    }

    // Older files store milliseconds in 16 digits: every time reads ×1000 and
    // each frame's own time still finds that frame.
    void legacyTiming()
    {
        Fixture::OddRecording odd;
        odd.Legacy = true;
        const QString path = Write(odd, QStringLiteral("legacy"));
        QVERIFY(!path.isEmpty());
        GStreamerPlayer player;
        player.OpenVideoFile(path);
        VideoFileParameters description = player.GetVideoSettings();
        QCOMPARE(quint64(description.StartTime), odd.Time(0));
        QCOMPARE(quint64(description.EndTime), odd.Time(odd.Frames - 1));
        QCOMPARE(quint64(Item(description, 0).Time), odd.Time(odd.SecondSegment));
        for (int k = 0; k < odd.Frames; ++k)
            QCOMPARE(
                FrameProblem(player.SeekVideoFrameByTime(odd.Time(k)), odd, k, Fixture::PlaybackMetadata()),
                QString());
    }
};

QTEST_GUILESS_MAIN(TestGStreamerReaderOddFiles)
#include "tst_GStreamerReaderOddFiles.moc"
