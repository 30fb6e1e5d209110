// The recorder module where recordings meet trouble: starts and resumes at odd
// moments, new files in the middle of a stop, doubtful time offsets, a full
// disk, bad frames, a file sink that stalls, and the module going away.

#include "ClipRig.h"

#include "enum/ControlFrameType.h"
#include "exception/ErrorHandler.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Clip;
using Hv::Entity::ControlFrameType;
using Hv::Exception::ErrorHandler;
using Hv::Module::Processor::Video::ClipCapture;

namespace
{
QList<quint64> Times(quint64 first, int count, quint64 step = 40000)
{
    QList<quint64> times;
    for (int k = 0; k < count; ++k)
        times.append(first + quint64(k) * step);
    return times;
}

// Holds the file sink's first buffer for the given time.
void HoldSink(Fixture::Recorder* recorder, int milliseconds)
{
    GstElement* sink = recorder->Element("Recorder");
    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    auto* hold = new std::pair<QAtomicInt, int>(0, milliseconds);
    gst_pad_add_probe(
        pad, GST_PAD_PROBE_TYPE_BUFFER,
        [](GstPad*, GstPadProbeInfo*, gpointer data) -> GstPadProbeReturn {
            auto* state = static_cast<std::pair<QAtomicInt, int>*>(data);
            if (state->first.testAndSetRelaxed(0, 1))
                QThread::msleep(static_cast<unsigned long>(state->second));
            return GST_PAD_PROBE_OK;
        },
        hold, [](gpointer data) { delete static_cast<std::pair<QAtomicInt, int>*>(data); });
    gst_object_unref(pad);
    gst_object_unref(sink);
}
// A write failure as the operator reads it: the file or folder and the system's reason.
bool SaysWriteFailure(const ErrorHandler& error, const QString& path, int reason)
{
    return error.Text.contains(QDir::toNativeSeparators(path)) && error.Text.contains(qt_error_string(reason));
}

QString Describe(const ErrorHandler& error)
{
    return QString::number(error.Code) + QStringLiteral(" ") + error.Text;
}

// The calling thread without the right to write past a folder's mode, as every
// user but root works. Tests run as root, where a read-only mode alone stops
// nothing; giving up one's own capability needs no privilege.
class WithoutPermissionOverride
{
public:
    WithoutPermissionOverride() : _dropped(Set(false)) {}
    ~WithoutPermissionOverride()
    {
        if (_dropped)
            Set(true);
    }

private:
    // True when the effective bit was changed.
    static bool Set(bool on)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        if (syscall(SYS_capget, &header, data) != 0)
            return false;
        const __u32 bit = 1u << CAP_DAC_OVERRIDE;
        if (((data[0].effective & bit) != 0) == on)
            return false;
        data[0].effective = on ? (data[0].effective | bit) : (data[0].effective & ~bit);
        return syscall(SYS_capset, &header, data) == 0;
    }
    const bool _dropped;
};

// A master's message as the multicast module delivers it: the JSON document,
// read through the data's mirror.
ControlFrame MasterDocument(quint64 captureTime)
{
    ControlFrame frame;
    frame.Marker = 1;
    frame.Type = ControlFrameType::MulticastMessage;
    frame.Name = QStringLiteral("M1");
    QJsonObject race;
    race.insert(QStringLiteral("status"), 3);
    QJsonObject document;
    document.insert(QStringLiteral("cameras"), QJsonObject{{QStringLiteral("M1"), QJsonObject()}});
    document.insert(QStringLiteral("races"), QJsonArray{race});
    document.insert(QStringLiteral("CaptureTime"), QString::number(captureTime));
    frame.Data.SetJson(QJsonDocument(document));
    frame.Data.Add(QStringLiteral("SenderIP"), QStringLiteral("127.0.0.1"));
    return frame;
}

// The same as the broadcast module delivers it: the datagram's lines as keys.
ControlFrame MasterLines(quint64 captureTime)
{
    ControlFrame frame;
    frame.Marker = 1;
    frame.Type = ControlFrameType::BroadcastMessage;
    frame.Name = QStringLiteral("M1");
    frame.Data.Deserialize(QStringLiteral("Serial\tM1\nwindtype\t2\nStatus\t512\nCaptureTime\t%1\n").arg(captureTime),
                           QLatin1Char('\n'), QLatin1Char('\t'));
    frame.Data.Add(QStringLiteral("SenderIP"), QStringLiteral("127.0.0.1"));
    return frame;
}

// A recording in real time, 25 frames a second, with a window of 1 s after its
// stop, which comes right after the tenth frame has been handed to the recorder.
// Notes when the test thread learns that the window has ended.
class StopInRealTime
{
public:
    static constexpr quint64 Spacing = 1000000;
    static constexpr int StopAfter = 10;
    static constexpr quint64 StopFrame = T0 + StopAfter * PacedCamera::Step;
    // The latest end by the clock after the stop (ms).
    static constexpr int Bound = int(Spacing / 1000) + ClipCapture::StopWindowMargin;
    // How long the camera goes on after the stop while the window is open (ms).
    static constexpr int Patience = Bound + 4000;

    // `afterStop` runs right after the stop, before the next frame.
    void Run(const ControlFrame& command, std::function<void()> afterStop = {})
    {
        rig.clip->Start(Command());
        rig.clip->Resume(Command(qint64(T0)));
        path = rig.clip->GetParameters().GetString(QStringLiteral("Path"));
        QObject::connect(rig.clip, &Hv::Interface::HvModule::StatusChanged, &_context,
                         [this](ModuleStatus status)
                         {
                             if (status == ModuleStatus::Idle && stopped && endedAfter < 0)
                             {
                                 endedAfter = sinceStop.elapsed();
                                 sentAtEnd = camera.sent.size();
                             }
                         });
        camera.onSent = [this, command, afterStop](quint64)
        {
            if (camera.sent.size() != StopAfter)
                return;
            rig.Flush();
            sinceStop.start();
            stopped = true;
            rig.clip->Stop(command);
            if (afterStop)
                afterStop();
        };
        camera.Start();
    }

    // Frames come until the window has ended or the patience is out; ten more
    // follow, then the camera stops and the file is finished either way.
    bool Finish()
    {
        const bool over = QTest::qWaitFor(
            [this] { return endedAfter >= 0 || (stopped && sinceStop.elapsed() > Patience); }, 60000);
        waited = sinceStop.elapsed();
        const int more = camera.sent.size() + 10;
        const bool sent = QTest::qWaitFor([this, more] { return camera.sent.size() >= more; }, 30000);
        camera.Stop();
        const bool idle = QTest::qWaitFor([this] { return rig.clip->GetStatus() == ModuleStatus::Idle; }, 30000);
        return over && sent && idle;
    }

    QString Summary(const File& file) const
    {
        const QString frames = QStringLiteral("%1 frames written, %2 of them after the stop frame")
                                   .arg(file.Times.size())
                                   .arg(std::count_if(file.Times.cbegin(), file.Times.cend(),
                                                      [](quint64 time) { return time > StopFrame; }));
        if (endedAfter < 0)
            return QStringLiteral("still stopping %1 s after the stop, %2 frames sent; ")
                       .arg(double(waited) / 1000.0, 0, 'f', 1)
                       .arg(camera.sent.size()) +
                   frames;
        return QStringLiteral("ended %1 s after the stop, %2 frames sent; ")
                   .arg(double(endedAfter) / 1000.0, 0, 'f', 1)
                   .arg(sentAtEnd) +
               frames;
    }

    Rig rig{100, 25, QString::number(Spacing)};
    PacedCamera camera{rig, T0 + PacedCamera::Step};
    QString path;
    QElapsedTimer sinceStop;
    bool stopped = false;
    // Milliseconds from the stop to the end of its window, as the test thread learns it.
    qint64 endedAfter = -1;
    int sentAtEnd = 0;
    qint64 waited = 0;

private:
    // Last: goes first, and with it the connection that reads the members above.
    QObject _context;
};
} // namespace

class ClipCaptureTroubleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        PrepareTests();
    }

    void startWhileAFileIsStillOpen_data()
    {
        QTest::addColumn<bool>("windowEnding");
        QTest::newRow("while stopping") << false;
        QTest::newRow("while the recorder's thread finishes") << true;
    }

    // The open file is finished whole before the next one is made.
    void startWhileAFileIsStillOpen()
    {
        QFETCH(bool, windowEnding);
        Rig rig;
        rig.clip->Start(Command());
        rig.clip->Resume(Command(qint64(T0)));
        rig.Feed(Times(T0 + 40000, 3));
        rig.clip->Stop(Command());
        if (windowEnding)
            rig.Send(T0 + 5000000); // the recorder's thread finishes the file meanwhile
        rig.clip->Start(Command());
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Ready);
        rig.clip->Resume(Command(qint64(T0 + 6000000)));
        rig.Feed(Times(T0 + 6040000, 2));
        QVERIFY(rig.StopAndFinish(T0 + 20000000));

        const QStringList files = rig.Files();
        QCOMPARE(files.size(), 2);
        for (const QString& path : files)
            QVERIFY2(Discover(path).Ok, qPrintable(path));
        QCOMPARE(ReadFile(files.at(0)).Times, Times(T0 + 40000, 3));
        // The frame that ends the window either ended it before the start or, taken
        // after it, is drained into the new file as part of its window.
        QList<quint64> second = ReadFile(files.at(1)).Times;
        if (windowEnding && second.value(0) == T0 + 5000000)
            second.removeFirst();
        QCOMPARE(second, Times(T0 + 6040000, 2));
    }

    // The section saw "Stopping" but the window ended meanwhile: the resume records
    // into a new file made as the last start made its file.
    void resumeAfterTheWindowEnded()
    {
        Rig rig;
        ControlFrame start = Command();
        start.Data.Add(QStringLiteral("Extension"), QStringLiteral("kel"));
        rig.clip->Start(start);
        rig.clip->Resume(Command(qint64(T0)));
        rig.Feed(Times(T0 + 40000, 2));
        QVERIFY(rig.StopAndFinish(T0 + 5000000));
        rig.clip->Resume(Command(qint64(T0 + 6000000)));
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Running);
        rig.Feed(Times(T0 + 6040000, 3));
        QVERIFY(rig.StopAndFinish(T0 + 20000000));

        const QStringList files = rig.Files();
        QCOMPARE(files.size(), 2);
        QVERIFY(files.at(1).endsWith(QLatin1String(".kel")));
        QCOMPARE(ReadFile(files.at(1)).Times, Times(T0 + 6040000, 3));
    }

    // Not recording stays not recording: no drain, no trigger, the status as before.
    void newFileWhileReady()
    {
        Rig rig;
        rig.clip->Start(Command());
        rig.Feed(Times(T0, 3));
        QSignalSpy statuses(rig.clip, &Hv::Interface::HvModule::StatusChanged);
        Bucket report;
        report.Add(QStringLiteral("Framerate"), 30);
        rig.Report(report);
        QCOMPARE(statuses.size(), 2);
        QCOMPARE(statuses.at(0).at(0).value<ModuleStatus>(), ModuleStatus::NewFile);
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Ready);
        QCOMPARE(rig.store->GetFramesCount(), 3);
        // The file that took no frame is not kept: only the new one is there.
        const QStringList files = rig.Files();
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first(), rig.clip->GetParameters().GetString(QStringLiteral("Path")));
        rig.clip->Stop(Command());
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Idle);
        QVERIFY(rig.Files().isEmpty());
    }

    // A pending stop survives the new file: its window still ends the recording.
    void newFileWhileStopping()
    {
        Rig rig;
        rig.clip->SetByteLimit(qint64(FrameBytes) * 2);
        rig.clip->Start(Command());
        rig.clip->Resume(Command(qint64(T0)));
        rig.Feed(Times(T0 + 40000, 2));
        rig.clip->Stop(Command());
        QSignalSpy statuses(rig.clip, &Hv::Interface::HvModule::StatusChanged);
        rig.Feed({T0 + 120000});
        QCOMPARE(statuses.size(), 2);
        QCOMPARE(statuses.at(0).at(0).value<ModuleStatus>(), ModuleStatus::NewFile);
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Stopping);
        rig.Feed({T0 + 160000, T0 + 80000 + 2000000 + 1});
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Idle);

        const QStringList files = rig.Files();
        QCOMPARE(files.size(), 2);
        QCOMPARE(ReadFile(files.at(0)).Times, Times(T0 + 40000, 3));
        const File second = ReadFile(files.at(1));
        QVERIFY(second.Complete);
        QCOMPARE(second.Times, QList<quint64>{T0 + 160000});
    }

    void timeOffset_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("applied");
        QTest::newRow("-0.5 s") << qint64(-500000) << qint64(-500000);
        QTest::newRow("one day") << qint64(86400000000) << qint64(86400000000);
        QTest::newRow("two days") << qint64(172800000000) << qint64(0);
        QTest::newRow("minus two days") << qint64(-172800000000) << qint64(0);
    }

    void timeOffset()
    {
        QFETCH(qint64, offset);
        QFETCH(qint64, applied);
        Rig rig;
        ControlFrame start = Command();
        start.Data.Add(QStringLiteral("TimeOffset"), offset);
        start.Data.Add(QStringLiteral("AutoStart"), QStringLiteral("true"));
        start.Time = qint64(T0);
        rig.clip->Start(start);
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Running);
        rig.Feed(Times(T0 + 40000, 2));
        QVERIFY(rig.StopAndFinish(T0 + 5000000));
        QList<quint64> expected;
        for (quint64 time : Times(T0 + 40000, 2))
            expected.append(quint64(qint64(time) + applied));
        QCOMPARE(ReadFile(rig.Files().value(0)).Times, expected);
    }

    // Reported once, the file finished as far as it got, Idle; the next start works.
    void diskFullWhileRecording()
    {
        Rig rig;
        QSignalSpy errors(rig.clip, &Hv::Interface::HvModule::ErrorOccurred);
        rig.clip->Start(Command());
        rig.clip->Resume(Command(qint64(T0)));
        rig.Feed(Times(T0 + 40000, 2));
        GstElement* sink = rig.clip->Recorder->Element("Recorder");
        GError* failure = g_error_new_literal(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NO_SPACE_LEFT,
                                              "No space left on device");
        gst_element_post_message(sink, gst_message_new_error(GST_OBJECT(sink), failure, "test"));
        g_error_free(failure);
        gst_object_unref(sink);
        for (int k = 0; k < 200 && errors.isEmpty(); ++k)
            rig.Feed({T0 + 120000 + quint64(k) * 40000});
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).at(0).value<ErrorHandler>().Code, 4004);
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Idle);
        rig.Feed(Times(T0 + 9000000, 3));
        QCOMPARE(errors.size(), 1);

        rig.clip->Start(Command());
        rig.clip->Resume(Command(qint64(T0 + 20000000)));
        rig.Feed(Times(T0 + 20040000, 2));
        QVERIFY(rig.StopAndFinish(T0 + 30000000));
        QCOMPARE(ReadFile(rig.Files().last()).Times, Times(T0 + 20040000, 2));
    }

    // The disk is full from the recording's start (its writes go to /dev/full,
    // which fails each one with ENOSPC as a full disk does): said once with the
    // file and the reason, nothing of that file left, the recording made before
    // it intact, and recording works again.
    void diskFullIsSaidAndLeavesNoFile()
    {
        Rig rig;
        QSignalSpy errors(rig.clip, &Hv::Interface::HvModule::ErrorOccurred);
        rig.StartAt(T0);
        rig.FeedNext(3);
        QVERIFY(rig.StopAndFinish(rig.latest + 5000000));
        const QStringList before = rig.Files();
        QCOMPARE(before.size(), 1);

        rig.clip->Start(Command());
        const QString path = rig.clip->GetParameters().GetString(QStringLiteral("Path"));
        rig.clip->Recorder->SendWritesTo("/dev/full");
        rig.clip->Resume(Command(qint64(T0 + 20000000)));
        rig.latest = T0 + 20000000;
        // The sink writes in blocks: the failure shows once its first block is due.
        for (int k = 0; k < 2000 && errors.isEmpty(); ++k)
            rig.FeedNext(1);
        QCOMPARE(errors.size(), 1);
        const ErrorHandler error = errors.at(0).at(0).value<ErrorHandler>();
        QCOMPARE(error.Code, 4004);
        QVERIFY2(SaysWriteFailure(error, path, ENOSPC), qPrintable(Describe(error)));
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Idle);
        QCOMPARE(rig.Files(), before);
        QVERIFY(QFileInfo::exists(QStringLiteral("/dev/full")));
        const File kept = ReadFile(before.first());
        QVERIFY(kept.Complete);
        QCOMPARE(kept.Times, Times(T0 + 40000, 3));

        rig.StartAt(T0 + 60000000);
        rig.FeedNext(2);
        QVERIFY(rig.StopAndFinish(rig.latest + 5000000));
        QCOMPARE(rig.Files().size(), 2);
        QCOMPARE(ReadFile(rig.Files().last()).Times, Times(T0 + 60040000, 2));
        QCOMPARE(errors.size(), 1);
    }

    // A recording folder that cannot be written to: the start says so with the
    // folder and the reason, leaves nothing, and the next start works once the
    // folder can be written again.
    void readOnlyFolderIsSaid()
    {
        Rig rig;
        const QString base = rig.folder.path() + QStringLiteral("/Video");
        QVERIFY(QDir().mkpath(base));
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(base, readOnly));
        ErrorHandler error;
        {
            WithoutPermissionOverride asUser;
            try
            {
                rig.clip->Start(Command());
            }
            catch (const ErrorHandler& thrown)
            {
                error = thrown;
            }
        }
        QVERIFY(QFile::setPermissions(base, readOnly | QFile::WriteOwner));
        QCOMPARE(error.Code, 4106);
        QVERIFY2(SaysWriteFailure(error, base, EACCES), qPrintable(Describe(error)));
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Idle);
        QVERIFY(rig.Files().isEmpty());

        rig.StartAt(T0);
        rig.FeedNext(2);
        QVERIFY(rig.StopAndFinish(rig.latest + 5000000));
        QCOMPARE(rig.Files().size(), 1);
        QCOMPARE(ReadFile(rig.Files().first()).Times, Times(T0 + 40000, 2));
    }

    // The recordings folder removed under the file being written: said with the
    // file and the reason, that file ended, and the next recording makes its
    // folders anew.
    void folderRemovedWhileRecording()
    {
        Rig rig;
        QSignalSpy errors(rig.clip, &Hv::Interface::HvModule::ErrorOccurred);
        rig.StartAt(T0);
        rig.FeedNext(3);
        const QString path = rig.clip->GetParameters().GetString(QStringLiteral("Path"));
        QVERIFY(QDir(rig.folder.path() + QStringLiteral("/Video")).removeRecursively());
        rig.FeedNext(1);
        QCOMPARE(errors.size(), 1);
        const ErrorHandler error = errors.at(0).at(0).value<ErrorHandler>();
        QCOMPARE(error.Code, 4004);
        QVERIFY2(SaysWriteFailure(error, path, ENOENT), qPrintable(Describe(error)));
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Idle);
        rig.FeedNext(3);
        QCOMPARE(errors.size(), 1);

        // Later than the window: the frames buffered meanwhile are not drained into it.
        rig.StartAt(rig.latest + 10000000);
        const quint64 first = rig.latest;
        rig.FeedNext(2);
        QVERIFY(rig.StopAndFinish(rig.latest + 5000000));
        QCOMPARE(rig.Files().size(), 1);
        QCOMPARE(ReadFile(rig.Files().first()).Times, Times(first + 40000, 2));
        QCOMPARE(errors.size(), 1);
    }

    void destroyedWhileRecording()
    {
        Rig rig;
        rig.clip->Start(Command());
        rig.clip->Resume(Command(qint64(T0)));
        rig.Feed(Times(T0 + 40000, 4));
        const QString path = rig.clip->GetParameters().GetString(QStringLiteral("Path"));
        rig.DestroyClip();
        const File file = ReadFile(path);
        QVERIFY(file.Complete);
        QCOMPARE(file.Times, Times(T0 + 40000, 4));
    }

    void unwritableBaseDir()
    {
        Rig rig;
        Bucket settings;
        settings.Add(rig.settings);
        settings.Add(QStringLiteral("BaseDir"), QStringLiteral("/proc"));
        rig.clip->SetParameters(settings);
        bool thrown = false;
        try
        {
            rig.clip->Start(Command());
        }
        catch (const ErrorHandler& error)
        {
            thrown = error.Code > 4000;
        }
        QVERIFY(thrown);
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Idle);
        rig.clip->Stop(Command());
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Idle);
    }

    // Skipped alike in the drain and in the trigger path, never written.
    void badFramesAreSkipped()
    {
        Rig rig;
        DeviceFrame noTime = Picture(0);
        noTime.Timestamps = {0};
        DeviceFrame event = Picture(T0 + 10);
        event.Kind = 4;
        const DeviceFrame wrongSize = Picture(T0 + 20, 0, Width + 2, Height);
        const DeviceFrame noPixels = [] {
            DeviceFrame frame;
            frame.Kind = 1;
            frame.Size = FrameBytes;
            frame.Timestamps = {T0 + 30};
            return frame;
        }();
        rig.clip->Start(Command());
        for (const DeviceFrame& bad : {noTime, event, wrongSize, noPixels})
            rig.Send(bad);
        rig.Send(T0 + 40000);
        rig.Flush();
        rig.clip->Resume(Command(qint64(T0 + 50000)));
        QCOMPARE(rig.store->GetFramesCount(), 0);
        const QList<DeviceFrame> bads = {noTime, event, wrongSize, noPixels};
        for (int i = 0; i < bads.size(); ++i)
        {
            rig.Send(bads.at(i));
            rig.Send(T0 + 80000 + quint64(i) * 40000);
        }
        rig.Flush();
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Running);
        QVERIFY(rig.StopAndFinish(T0 + 5000000));
        const File file = ReadFile(rig.Files().value(0));
        QVERIFY(file.Complete);
        QCOMPARE(file.Times.size(), 5);
        QCOMPARE(file.Times.first(), T0 + 40000);
    }

    void burst_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("segments");
        // 50 frames arrive while the sink is held: the writer's queue and the buffer take them.
        QTest::newRow("within the buffer") << 100 << 1;
        // More than the buffer and the queue hold: the lost frames show as a gap.
        QTest::newRow("beyond the buffer") << 10 << 2;
    }

    void burst()
    {
        QFETCH(int, length);
        QFETCH(int, segments);
        Rig rig(length);
        rig.clip->Start(Command());
        HoldSink(rig.clip->Recorder, 2000);
        rig.clip->Resume(Command(qint64(T0)));
        constexpr int Frames = 100;
        int sent = 0;
        QTimer camera;
        camera.setTimerType(Qt::PreciseTimer);
        QObject::connect(&camera, &QTimer::timeout, [&] {
            if (sent < Frames)
            {
                rig.Send(T0 + 40000 + quint64(sent) * 40000, sent);
                ++sent;
            }
        });
        camera.start(40);
        QTRY_COMPARE_WITH_TIMEOUT(sent, Frames, 60000);
        camera.stop();
        rig.Flush();
        QVERIFY(rig.StopAndFinish(T0 + 10000000));

        const File file = ReadFile(rig.Files().value(0));
        QVERIFY(file.Complete);
        QCOMPARE(file.Segments.size(), segments);
        QList<quint64> sorted = file.Times;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(file.Times, sorted);
        if (segments == 1)
            QCOMPARE(file.Times, Times(T0 + 40000, Frames));
        else
            QVERIFY(file.Times.size() < Frames);
    }

    void postRollInRealTime_data()
    {
        QTest::addColumn<int>("hold");
        QTest::newRow("no hold-up") << 0;
        QTest::newRow("400 ms hold-up before the recorder") << 400;
    }

    // Frames in real time, 25 a second, and a window of 1 s after each stop:
    // every file holds each frame captured up to its stop time, also when the
    // path to the recorder stalls near the window's end.
    void postRollInRealTime()
    {
        QFETCH(int, hold);
        constexpr quint64 Spacing = 1000000;
        constexpr quint64 Step = PacedCamera::Step;
        constexpr int Attempts = 8;
        Rig rig(100, 25, QString::number(Spacing));
        PacedCamera camera(rig, T0 + Step);
        quint64 resume = T0;
        rig.clip->Start(Command());
        rig.clip->Resume(Command(qint64(resume)));
        camera.Start();
        for (int attempt = 0; attempt < Attempts; ++attempt)
        {
            const QString path = rig.clip->GetParameters().GetString(QStringLiteral("Path"));
            // The stop comes right after a frame has been handed to the recorder, as
            // the end of a motion seen on that frame does: the window runs from it.
            const int stopAfter = camera.sent.size() + 10;
            quint64 stop = 0;
            camera.onSent = [&](quint64 time)
            {
                if (camera.sent.size() != stopAfter)
                    return;
                rig.Flush();
                rig.clip->Stop(Command());
                stop = time + Spacing;
                if (hold > 0)
                    camera.HoldBefore(stop - 6 * Step, hold);
            };
            QTRY_VERIFY_WITH_TIMEOUT(stop != 0, 30000);
            QTRY_COMPARE_WITH_TIMEOUT(rig.clip->GetStatus(), ModuleStatus::Idle, 30000);

            // The window before the resume, what came after it, the window after the stop.
            QList<quint64> expected;
            for (quint64 time = T0 + Step; time <= stop; time += Step)
                if (qint64(resume) - qint64(time) < qint64(Spacing))
                    expected.append(time);
            const File file = ReadFile(path);
            QVERIFY2(file.Complete, qPrintable(path));
            const auto postRoll = [stop](const QList<quint64>& times)
            {
                return std::count_if(times.cbegin(), times.cend(),
                                     [stop](quint64 time) { return time + Spacing > stop; });
            };
            QVERIFY2(file.Times == expected,
                     qPrintable(QStringLiteral("stop %1: %2 of the %3 frames of the window after it kept, "
                                               "%4 of %5 in all")
                                    .arg(attempt)
                                    .arg(postRoll(file.Times))
                                    .arg(postRoll(expected))
                                    .arg(file.Times.size())
                                    .arg(expected.size())));

            if (attempt + 1 == Attempts)
                break;
            // The next recording, once the buffer holds a whole window before its trigger.
            const int idle = camera.sent.size();
            QTRY_VERIFY_WITH_TIMEOUT(camera.sent.size() >= idle + 30, 30000);
            rig.Flush();
            resume = camera.sent.last();
            rig.clip->Start(Command());
            rig.clip->Resume(Command(qint64(resume)));
        }
    }

    void stopWindowInRealTime_data()
    {
        QTest::addColumn<ControlFrame>("command");
        QTest::addColumn<bool>("otherSize");
        const quint64 hourAhead = StopInRealTime::StopFrame + Q_UINT64_C(3600000000);
        QTest::newRow("a plain stop") << Command() << false;
        QTest::newRow("a master's document with a capture time an hour ahead") << MasterDocument(hourAhead)
                                                                                << false;
        QTest::newRow("a master's lines with a capture time an hour ahead") << MasterLines(hourAhead) << false;
        QTest::newRow("pictures of another size after the stop") << Command() << true;
    }

    // Frames in real time and a window of 1 s after the stop: the window ends with
    // the first picture captured after it, long before the clock would end it,
    // and the file holds every frame up to its end. Nothing in the stop command
    // moves the window, and a picture the file cannot take ends it all the same.
    void stopWindowInRealTime()
    {
        QFETCH(ControlFrame, command);
        QFETCH(bool, otherSize);
        StopInRealTime run;
        run.Run(command,
                [&run, otherSize]
                {
                    if (!otherSize)
                        return;
                    run.rig.pictureWidth = Width + 8;
                    run.rig.pictureHeight = Height + 8;
                });
        QVERIFY(run.Finish());

        const File file = ReadFile(run.path);
        QVERIFY2(file.Complete, qPrintable(run.path));
        QVERIFY2(run.endedAfter >= 0 && run.endedAfter < run.Bound, qPrintable(run.Summary(file)));
        // The frames before the stop and the whole window after it; none of another size.
        const quint64 last = otherSize ? run.StopFrame : run.StopFrame + run.Spacing;
        QList<quint64> expected;
        for (const quint64 time : run.camera.sent)
            if (time <= last)
                expected.append(time);
        QVERIFY2(file.Times == expected,
                 qPrintable(run.Summary(file) + QStringLiteral("; %1 expected").arg(expected.size())));
        QCOMPARE(run.rig.Files().size(), 1);
    }

    // The camera's clock stalls right after the stop: its frames keep coming, but
    // their capture times creep on by a millisecond a frame and never get past
    // the window. The clock ends the window then, not sooner than its span and
    // a margin; every frame that came until then is written, none after.
    void stopWindowEndsByTheClock()
    {
        StopInRealTime run;
        run.Run(Command(), [&run] { run.camera.SetCaptureStep(1000); });
        QVERIFY(run.Finish());

        const File file = ReadFile(run.path);
        QVERIFY2(file.Complete, qPrintable(run.path));
        QVERIFY2(run.endedAfter >= run.Bound, qPrintable(run.Summary(file)));
        const int written = file.Times.size();
        QVERIFY2(written > run.StopAfter && written < run.camera.sent.size(), qPrintable(run.Summary(file)));
        QCOMPARE(file.Times, run.camera.sent.mid(0, written));
        QCOMPARE(run.rig.Files().size(), 1);
    }
};

QTEST_GUILESS_MAIN(ClipCaptureTroubleTest)
#include "tst_ClipCaptureTrouble.moc"
