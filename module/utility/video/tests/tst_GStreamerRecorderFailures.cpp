// The recorder when things go wrong: unwritable places, a full disk, bus
// warnings, bad frames, a rate of 0, a new file over an open one, a writer that
// falls behind, and finishing from another thread while frames arrive.

#include "RecorderFixture.h"
#include "RecordingFormat.h"
#include "setting/SegmentParameters.h"
#include "setting/VideoFileParameters.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <gst/app/gstappsrc.h>

#include <cerrno>
#include <ctime>
#include <functional>

using Hv::Exception::ErrorHandler;
using Hv::Module::Utility::Video::RecordingFormat;
using Hv::Setting::SegmentParameters;
using Hv::Setting::VideoFileParameters;

namespace
{
// A whole frame of this size has 64 * 48 * 3 = 9216 bytes. The frame without pixels claims this
// size, and the bound on the video queue is a multiple of it.
constexpr int Width = 64;
constexpr int Height = 48;

// Selects the disturbance that failures() brings in. The values travel through the int column of
// the table, which is why the rows cast them.
enum Scenario
{
    UnwritableFolder,
    DiskFull,
    BusWarning,
    WrongSizedFrame,
    FrameWithoutPixels,
    RateZero,
    StartWhileOpen,
    NoFrame,
};

// The engine error code an operation throws (the error itself into caught); 0 when it returns.
int CodeOf(const std::function<void()>& operation, ErrorHandler* caught = nullptr)
{
    // Turns the outcome of a call into one number, so a table row can state it. Two negative codes
    // stand for surprises, -2 for an engine error from another sender and -1 for any other
    // exception. No row expects them, so they show up as a failed comparison.
    try
    {
        operation();
        return 0;
    }
    catch (const ErrorHandler& error)
    {
        if (error.Sender != QLatin1String("Hv::Module::Utility::Video::GStreamer"))
            return -2;
        // The error is copied out just for the expected sender. After a return without an error,
        // or one of the negative codes, the caller's object keeps what it held before.
        if (caught != nullptr)
            *caught = error;
        return error.Code;
    }
    catch (...)
    {
        return -1;
    }
}

// A frame accepted by the recorder: which picture, captured when.
struct Written
{
    // The picture number can differ from the position in the file. When frame 7 is refused,
    // position 7 holds picture 8, and the comparison follows this field and not the loop counter.
    int Picture;
    quint64 Time;
};

// Every track holds exactly the accepted frames, in order, each whole.
void VerifyFile(const QString& path, const QList<Written>& frames, int rate)
{
    // A failed check leaves this function but not the test that called it. The test is already
    // marked as failed then, and its remaining lines still run.
    const ReadBack::Recording recording = ReadBack::Read(path);
    QVERIFY2(recording.Complete, qPrintable(recording.Error));
    // One video track and the five subtitle tracks.
    QCOMPARE(recording.Tracks.size(), 6);
    const quint64 duration = RecordingFormat::FrameDuration(rate);
    for (auto track = recording.Tracks.cbegin(); track != recording.Tracks.cend(); ++track)
    {
        QCOMPARE(track->Samples.size(), frames.size());
        for (int k = 0; k < frames.size(); ++k)
        {
            // A rate of 0 gives a duration of 0, by which no index can be worked out. Every sample
            // is then expected at time 0, and just the order of the samples tells the frames
            // apart.
            if (duration > 0)
                QCOMPARE(ReadBack::FrameIndex(track->Times.at(k), duration), qint64(k));
            else
                QCOMPARE(track->Times.at(k), quint64(0));
        }
    }
    for (int k = 0; k < frames.size(); ++k)
    {
        QVERIFY2(Fixture::IsFrame(recording.Tracks[QStringLiteral("video_0")].Samples.at(k), Width, Height,
                                  frames.at(k).Picture),
                 qPrintable(QString::number(k)));
        // Ties the picture to its own capture time, so a text track that slipped by one frame
        // against the video is noticed.
        QCOMPARE(recording.Tracks[QStringLiteral("subtitle_2")].Samples.at(k),
                 RecordingFormat::TimingText(frames.at(k).Time));
    }
}
} // namespace

class TestGStreamerRecorderFailures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Fixture::PrepareRecorderTests();
    }

    void failures_data()
    {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<int>("startCode");
        QTest::addColumn<int>("attachCode");
        QTest::addColumn<int>("stopCode");
        // The count also steers the final checks: a positive number is the length of the file to
        // read back, 0 demands that no file exists, and -1 ends the case before the file is read.
        QTest::addColumn<int>("framesInFile");
        // The system's reason (errno) the first error names with the path; 0 for none.
        QTest::addColumn<int>("reason");

        // An unwritable place is refused at the start, saying where and why; the
        // recorder is then idle and the next start works (its frames are the ones counted).
        QTest::newRow("unwritable folder") << int(UnwritableFolder) << 4106 << 0 << 0 << 20 << ENOENT;
        // A full disk: the next frame reports it, finishing reports it again.
        QTest::newRow("disk full") << int(DiskFull) << 0 << 4004 << 4004 << -1 << ENOSPC;
        // A warning does not end a recording: all 20 frames are kept and finishing succeeds.
        QTest::newRow("warning on the bus") << int(BusWarning) << 0 << 0 << 0 << 20 << 0;
        // The refused frame raises an error for the caller but leaves the recording usable, so 20
        // - 1 = 19 frames are written and finishing reports nothing.
        QTest::newRow("wrong-sized frame") << int(WrongSizedFrame) << 0 << 4016 << 0 << 19 << 0;
        QTest::newRow("frame without pixels") << int(FrameWithoutPixels) << 0 << 4016 << 0 << 19 << 0;
        QTest::newRow("frame rate 0") << int(RateZero) << 0 << 0 << 0 << 20 << 0;
        // The first file is finished, whole, before the second begins.
        QTest::newRow("start while a file is open") << int(StartWhileOpen) << 0 << 0 << 0 << 5 << 0;
        // A file that took no frame is not left behind.
        QTest::newRow("no frame") << int(NoFrame) << 0 << 0 << 0 << 0 << 0;
    }

    // The scenarios share one course: start, attach up to 20 frames with the disturbance at a
    // fixed index, finish, confirm that the recorder is idle, then read the file. Path follows the
    // file being written, so the checks at the end look at the last one started.
    void failures()
    {
        QFETCH(int, scenario);
        QFETCH(int, startCode);
        QFETCH(int, attachCode);
        QFETCH(int, stopCode);
        QFETCH(int, framesInFile);
        QFETCH(int, reason);

        QTemporaryDir folder;
        QString path = folder.filePath(QStringLiteral("clip.kel"));
        // Both places belong to Linux. /proc refuses new folders even to root, and /dev/full can
        // be opened but answers each write with ENOSPC, so neither depends on the rights of the
        // user or on real free space.
        if (scenario == UnwritableFolder)
            path = QStringLiteral("/proc/kelvaro-no-such-folder/clip.kel");
        else if (scenario == DiskFull)
            path = QStringLiteral("/dev/full");
        const int rate = scenario == RateZero ? 0 : 25;

        Fixture::Recorder recorder;
        recorder.SetWaitTimeout(20000);
        ErrorHandler firstError;
        QCOMPARE(CodeOf([&]() { recorder.StartVideoFile(path, Width, Height, rate); }, &firstError), startCode);
        // The code alone does not tell the user where or why it failed, so the text has to hold
        // the path and the system's own wording for the errno.
        if (reason != 0 && startCode != 0)
            QVERIFY2(firstError.Text.contains(path) && firstError.Text.contains(qt_error_string(reason)),
                     qPrintable(firstError.Text));
        if (startCode != 0)
        {
            // A refused start must leave no half-built pipeline. The second start is called
            // without CodeOf, so an exception from it fails the case at once.
            QVERIFY(recorder.Pipeline() == nullptr);
            path = folder.filePath(QStringLiteral("next.kel"));
            recorder.StartVideoFile(path, Width, Height, rate);
        }

        QList<Written> written;
        int firstAttachCode = 0;
        // A full disk shows once the sink's write buffer is flushed: go on until it does.
        const int frames = scenario == DiskFull ? 2000 : scenario == NoFrame ? 0 : 20;
        for (int k = 0; k < frames; ++k)
        {
            Hv::Entity::DeviceFrame frame = Fixture::MakeFrame(Width, Height, k);
            // One row less makes 64 * 47 * 3 = 9024 bytes instead of 9216.
            if (k == 7 && scenario == WrongSizedFrame)
                frame = Fixture::MakeFrame(Width, Height - 1, k);
            if (k == 7 && scenario == FrameWithoutPixels)
            {
                // The size is set to the correct 9216 bytes, so the missing pixels remain the
                // reason for refusal and not the length.
                frame = Hv::Entity::DeviceFrame();
                frame.Size = Width * Height * 3;
            }
            if (k == 10 && scenario == BusWarning)
            {
                // The message takes its own copy of the error, so the local one is freed after
                // posting. The message itself is handed over to the bus.
                GError* warning = g_error_new_literal(GST_STREAM_ERROR, GST_STREAM_ERROR_FAILED, "just a warning");
                gst_element_post_message(recorder.Pipeline(),
                                         gst_message_new_warning(GST_OBJECT(recorder.Pipeline()), warning, nullptr));
                g_error_free(warning);
                // The warning reaches the recorder asynchronously. The macro keeps processing
                // events until it has been counted or a few seconds have passed.
                QTRY_COMPARE(recorder.Warnings().size(), 1);
            }
            if (k == 12 && scenario == RateZero)
                recorder.StartNewSegment();
            // The first file is read right after the second start returns, so finishing the open
            // file has to be complete by then. The list is cleared because the second file begins
            // with frame 15 at its own position 0.
            if (k == 15 && scenario == StartWhileOpen)
            {
                const QString first = path;
                path = folder.filePath(QStringLiteral("second.kel"));
                recorder.StartVideoFile(path, Width, Height, rate);
                VerifyFile(first, written, rate);
                written.clear();
            }
            // Capture times are computed with 25 in every scenario, also where the file's rate is
            // 0, because the rate given to the file does not describe the capture clock.
            const quint64 time = Fixture::CaptureTime(k, 25);
            ErrorHandler error;
            const int code = CodeOf([&]() { recorder.AttachFrameImage(frame, time); }, &error);
            // Just accepted frames enter the list, and just the first refusal is remembered. The
            // loop goes on after a refused frame to show that later ones are still taken.
            if (code == 0)
                written.append({k, time});
            else if (firstAttachCode == 0)
            {
                firstAttachCode = code;
                firstError = error;
            }
            // With a full disk, further frames would repeat the same error up to 2000 times.
            if (code != 0 && scenario == DiskFull)
                break;
        }
        QCOMPARE(firstAttachCode, attachCode);
        if (reason != 0 && attachCode != 0)
            QVERIFY2(firstError.Text.contains(path) && firstError.Text.contains(qt_error_string(reason)),
                     qPrintable(firstError.Text));
        if (scenario == DiskFull)
        {
            // Nothing more goes into a failed file.
            QCOMPARE(CodeOf([&]() {
                         recorder.AttachFrameImage(Fixture::MakeFrame(Width, Height, 0), Fixture::FirstTime);
                     }),
                     4004);
        }

        VideoFileParameters settings = recorder.GetVideoSettings();
        QCOMPARE(CodeOf([&]() { recorder.StopVideoFile(); }), stopCode);
        // The pipeline is gone even when finishing threw, as it does with 4004 on a full disk. The
        // calls below then find an idle recorder and return normally.
        QVERIFY(recorder.Pipeline() == nullptr);
        // Finishing again, or attaching, without a file does nothing.
        QCOMPARE(CodeOf([&]() { recorder.StopVideoFile(); }), 0);
        QCOMPARE(CodeOf([&]() { recorder.AttachFrameImage(Fixture::MakeFrame(Width, Height, 0), 1); }), 0);
        // A device given as the file is never removed, whatever went wrong.
        if (scenario == DiskFull)
            QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
        if (framesInFile < 0)
            return;
        if (framesInFile == 0)
        {
            QVERIFY(!QFileInfo::exists(path));
            return;
        }

        QCOMPARE(written.size(), framesInFile);
        QCOMPARE(int(settings.Frames), framesInFile);
        VerifyFile(path, written, rate);
        if (scenario == RateZero)
        {
            // Without a frame duration the frame index is the count of frames.
            SegmentParameters later(settings.GetContent().GetCategory(QStringLiteral("Item 0")));
            QCOMPARE(int(later.Index), 2);
            QCOMPARE(quint64(later.FirstFrame), quint64(12));
            QCOMPARE(quint64(later.Lenght), quint64(8));
            const ReadBack::Recording recording = ReadBack::Read(path);
            QCOMPARE(recording.Tracks[QStringLiteral("subtitle_3")].Samples.at(12),
                     RecordingFormat::ContentText(2, 12, Fixture::CaptureTime(12, 25)));
        }
    }

    void slowWriterKeepsEveryFrameWithinTheBound()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("slow.kel"));
        Fixture::Recorder recorder;
        recorder.StartVideoFile(path, Width, Height, 25);

        // Shared between the test and the streaming thread that runs the probe. The two counters
        // are atomic because both threads can meet on them. The plain fields are written by the
        // probe and read after StopVideoFile has returned.
        struct Hold
        {
            GstElement* Source;
            QAtomicInt Attached;
            QAtomicInt Held;
            quint64 MaxLevel = 0;
            // Stays at -1 if the probe was not reached, which the final check tells apart from a
            // real count.
            int AttachedWhenReleased = -1;
        } hold;
        // Element hands out a reference the caller has to release. This one is kept until the
        // frames are attached, because the probe reads the level through it.
        hold.Source = recorder.Element("VideoFrame");
        GstElement* sink = recorder.Element("Recorder");
        GstPad* pad = gst_element_get_static_pad(sink, "sink");
        // The file sink stops taking data for 2 s at its first buffer; meanwhile
        // the level of the video source is watched.
        gst_pad_add_probe(
            pad, GST_PAD_PROBE_TYPE_BUFFER,
            [](GstPad*, GstPadProbeInfo*, gpointer data) -> GstPadProbeReturn {
                auto* state = static_cast<Hold*>(data);
                // The flag changes from 0 to 1 once, so the first buffer is held and later ones
                // pass straight through.
                if (!state->Held.testAndSetRelaxed(0, 1))
                    return GST_PAD_PROBE_OK;
                // 100 slices of 20 ms make the two seconds. Sampling in between catches the
                // highest level, which a single reading could miss.
                for (int slice = 0; slice < 100; ++slice)
                {
                    state->MaxLevel = qMax(state->MaxLevel,
                                           quint64(gst_app_src_get_current_level_bytes(GST_APP_SRC(state->Source))));
                    QThread::msleep(20);
                }
                state->AttachedWhenReleased = state->Attached.loadAcquire();
                return GST_PAD_PROBE_OK;
            },
            &hold, nullptr);
        gst_object_unref(pad);
        gst_object_unref(sink);

        QList<Written> written;
        for (int k = 0; k < 100; ++k)
        {
            const quint64 time = Fixture::CaptureTime(k, 25);
            recorder.AttachFrameImage(Fixture::MakeFrame(Width, Height, k), time);
            written.append({k, time});
            // Counted after the attach returns, so a frame still waiting for room in the queue is
            // not included.
            hold.Attached.fetchAndAddRelease(1);
        }
        // The variable has to be exactly 64 bits wide, because g_object_get writes through an
        // untyped pointer.
        guint64 bound = 0;
        g_object_get(hold.Source, "max-bytes", &bound, nullptr);
        gst_object_unref(hold.Source);
        recorder.StopVideoFile();

        QCOMPARE(bound, quint64(Fixture::Recorder::VideoQueueFrames) * Width * Height * 3);
        QVERIFY2(hold.MaxLevel <= bound, qPrintable(QString::number(hold.MaxLevel)));
        // A level of 0 would also stay below the bound, so this shows that the probe did see
        // queued data.
        QVERIFY(hold.MaxLevel > 0);
        // The attaching side waited for room instead of queueing all it had.
        QVERIFY2(hold.AttachedWhenReleased >= 0 && hold.AttachedWhenReleased < 100,
                 qPrintable(QString::number(hold.AttachedWhenReleased)));
        VerifyFile(path, written, 25);
    }

    void finishingThatTimesOutStillReleasesThePipeline()
    {
        QTemporaryDir folder;
        Fixture::Recorder recorder;
        // The finishing wait of 300 ms is far shorter than the 1500 ms the sink is held, so the
        // timeout is certain to come first.
        recorder.SetWaitTimeout(300);
        recorder.StartVideoFile(folder.filePath(QStringLiteral("stuck.kel")), Width, Height, 25);
        // The file sink takes nothing for 1.5 s: longer than the finishing wait.
        GstElement* sink = recorder.Element("Recorder");
        GstPad* pad = gst_element_get_static_pad(sink, "sink");
        gst_pad_add_probe(
            pad, GST_PAD_PROBE_TYPE_BUFFER,
            [](GstPad*, GstPadProbeInfo*, gpointer data) -> GstPadProbeReturn {
                auto* held = static_cast<QAtomicInt*>(data);
                if (held->testAndSetRelaxed(0, 1))
                    QThread::msleep(1500);
                return GST_PAD_PROBE_OK;
            },
            new QAtomicInt(0), [](gpointer data) { delete static_cast<QAtomicInt*>(data); });
        gst_object_unref(pad);
        gst_object_unref(sink);
        recorder.AttachFrameImage(Fixture::MakeFrame(Width, Height, 0), Fixture::CaptureTime(0, 25));
        recorder.AttachFrameImage(Fixture::MakeFrame(Width, Height, 1), Fixture::CaptureTime(1, 25));

        // A timeout carries the same code as a failed write on a full disk.
        QCOMPARE(CodeOf([&]() { recorder.StopVideoFile(); }), 4004);
        QVERIFY(recorder.Pipeline() == nullptr);

        // The recorder is idle and starts the next file normally.
        recorder.SetWaitTimeout(Fixture::Recorder::DefaultWaitTimeout);
        const QString next = folder.filePath(QStringLiteral("next.kel"));
        recorder.StartVideoFile(next, Width, Height, 25);
        recorder.AttachFrameImage(Fixture::MakeFrame(Width, Height, 2), Fixture::CaptureTime(2, 25));
        recorder.StopVideoFile();
        VerifyFile(next, {{2, Fixture::CaptureTime(2, 25)}}, 25);
    }

    void finishingFromAnotherThreadWhileFramesArrive()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("raced.kel"));
        Fixture::Recorder recorder;
        recorder.StartVideoFile(path, Width, Height, 30);

        QAtomicInt attached;
        QAtomicInt failures;
        // The thread uses the recorder and both counters by reference, so it has to end before
        // this function does. Exceptions are counted inside it, because one that left the thread
        // would end the program.
        QThread* producer = QThread::create([&]() {
            for (int k = 0; k < 400; ++k)
            {
                try
                {
                    recorder.AttachFrameImage(Fixture::MakeFrame(Width, Height, k), Fixture::CaptureTime(k, 30));
                    attached.fetchAndAddRelease(1);
                }
                catch (...)
                {
                    failures.fetchAndAddRelease(1);
                }
            }
        });
        producer->start();
        // Waits for 30 attached frames, so the stop falls into a running recording and not before
        // its beginning.
        QTRY_VERIFY(attached.loadAcquire() >= 30);
        recorder.StopVideoFile();
        // Joined before the delete, since destroying a running QThread aborts the program. The
        // frames that arrive after the stop are ignored without an error, which the failure count
        // of 0 confirms.
        QVERIFY(producer->wait(60000));
        delete producer;
        QCOMPARE(failures.loadAcquire(), 0);

        // The attached counter also includes calls ignored after the stop, so the length comes
        // from the description, which can still be read once the file is finished.
        const int inFile = int(recorder.GetVideoSettings().Frames);
        QVERIFY(inFile >= 30);
        QList<Written> written;
        // A single producer attaches in order, so the accepted frames are an unbroken run from 0.
        // A gap or a frame cut in half by the stop would fail in VerifyFile.
        for (int k = 0; k < inFile; ++k)
            written.append({k, Fixture::CaptureTime(k, 30)});
        VerifyFile(path, written, 30);
    }
};

QTEST_GUILESS_MAIN(TestGStreamerRecorderFailures)
#include "tst_GStreamerRecorderFailures.moc"
