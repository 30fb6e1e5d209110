// The recorder module's rules, each read back from the files it writes: the
// window before a trigger, segment gaps, stops, pauses, new files by size and by
// picture format, and the description of the file being written.

#include "ClipRig.h"

#include "enum/ControlFrameType.h"
#include "exception/ErrorHandler.h"
#include "setting/VideoFileParameters.h"

using namespace Clip;
using Hv::Entity::ControlFrameType;
using Hv::Exception::ErrorHandler;
using Hv::Setting::VideoFileParameters;

class ClipCaptureTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        PrepareTests();
    }

    void preTriggerWindow_data()
    {
        QTest::addColumn<QString>("timeSpacing");
        QTest::newRow("no setting") << QString();
        QTest::newRow("0 is 2 s") << QStringLiteral("0");
        QTest::newRow("2 s") << QStringLiteral("2000000");
    }

    // Frames buffered before the resume at R: only those less than 2 s older go in.
    void preTriggerWindow()
    {
        QFETCH(QString, timeSpacing);
        Rig rig(100, 25, timeSpacing);
        const quint64 r = T0 + 10000000;
        const QList<quint64> buffered = {r - 3000000, r - 2000000, r - 1999999, r - 500000, r + 100000};
        rig.clip->Start(Command());
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Ready);
        rig.Feed(buffered);
        QCOMPARE(rig.store->GetFramesCount(), 5);
        rig.clip->Resume(Command(qint64(r)));
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Running);
        QCOMPARE(rig.store->GetFramesCount(), 0);
        QCOMPARE(rig.clip->GetParameters().GetInt(QStringLiteral("Frames")), 3);
        QVERIFY(rig.StopAndFinish(r + 5000000));

        const File file = ReadFile(rig.Files().value(0));
        QVERIFY2(file.Complete, qPrintable(file.Path));
        QCOMPARE(file.Times, (QList<quint64>{r - 1999999, r - 500000, r + 100000}));
        QCOMPARE(file.Segments.size(), 1);
    }

    void segmentGaps_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<quint64>("step");
        QTest::addColumn<int>("segments");
        QTest::newRow("25 fps, 44 ms") << 25 << quint64(44000) << 1;
        QTest::newRow("25 fps, 45 ms") << 25 << quint64(45000) << 2;
        QTest::newRow("30 fps, 36.3 ms") << 30 << quint64(36300) << 1;
        QTest::newRow("30 fps, 36.301 ms") << 30 << quint64(36301) << 2;
        QTest::newRow("24 fps, 45.1 ms") << 24 << quint64(45100) << 1;
        QTest::newRow("24 fps, 45.101 ms") << 24 << quint64(45101) << 2;
    }

    void segmentGaps()
    {
        QFETCH(int, rate);
        QFETCH(quint64, step);
        QFETCH(int, segments);
        Rig rig(100, rate);
        rig.clip->Start(Command());
        rig.clip->Resume(Command(qint64(T0)));
        const quint64 interval = quint64(1000000 / rate);
        const QList<quint64> times = {T0 + 1, T0 + 1 + interval, T0 + 1 + 2 * interval,
                                      T0 + 1 + 2 * interval + step, T0 + 1 + 3 * interval + step};
        rig.Feed(times);
        QVERIFY(rig.StopAndFinish(T0 + 10000000));

        const File file = ReadFile(rig.Files().value(0));
        QVERIFY(file.Complete);
        QCOMPARE(file.Times, times);
        QCOMPARE(file.Segments.size(), segments);
        if (segments == 2)
            QCOMPARE(file.Segments.last(),
                     Hv::Module::Utility::Video::RecordingFormat::ContentText(2, 3, times.at(3)));
    }

    // The window after the latest frame is still written; the first frame later
    // than it is not, and the file is finished.
    void stopWhileRecording()
    {
        Rig rig;
        QSignalSpy statuses(rig.clip, &Hv::Interface::HvModule::StatusChanged);
        rig.clip->Start(Command());
        rig.clip->Resume(Command(qint64(T0)));
        rig.Feed({T0 + 40000, T0 + 80000});
        rig.clip->Stop(Command());
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Stopping);
        const quint64 stop = T0 + 80000 + 2000000;
        rig.Feed({T0 + 1080000, stop});
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Stopping);
        rig.Feed({stop + 1});
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Idle);
        QCOMPARE(statuses.size(), 4);
        QCOMPARE(statuses.at(0).at(0).value<ModuleStatus>(), ModuleStatus::Ready);
        QCOMPARE(statuses.at(1).at(0).value<ModuleStatus>(), ModuleStatus::Running);
        QCOMPARE(statuses.at(2).at(0).value<ModuleStatus>(), ModuleStatus::Stopping);
        QCOMPARE(statuses.at(3).at(0).value<ModuleStatus>(), ModuleStatus::Idle);

        const File file = ReadFile(rig.Files().value(0));
        QVERIFY(file.Complete);
        QCOMPARE(file.Times, (QList<quint64>{T0 + 40000, T0 + 80000, T0 + 1080000, stop}));
        QCOMPARE(file.Segments.size(), 3);
    }

    void stopCountsFromTheEndFrame_data()
    {
        QTest::addColumn<quint64>("endFrame");
        QTest::addColumn<QString>("inData");
        QTest::addColumn<quint64>("stop");
        // The recorder has been handed frames up to T0 + 80 ms when the end reaches it.
        QTest::newRow("end frame not handed yet") << T0 + 200000 << QString() << T0 + 200000 + 2000000;
        QTest::newRow("end frame handed long ago") << T0 + 40000 << QString() << T0 + 80000 + 2000000;
        QTest::newRow("no end frame") << quint64(0) << QString() << T0 + 80000 + 2000000;
        // A command's data may come from anyone on the timing network.
        QTest::newRow("a capture time in the data only")
            << quint64(0) << QString::number(T0 + 200000) << T0 + 80000 + 2000000;
        QTest::newRow("end frame, and another capture time in the data")
            << T0 + 200000 << QString::number(T0 + 3600000000) << T0 + 200000 + 2000000;
    }

    // The window after a motion's end counts from the frame the motion ended on
    // when the recorder's own frames trail it, as they do on a busy machine; never
    // from earlier than the latest frame it has been handed, and never from a
    // time in the command's data.
    void stopCountsFromTheEndFrame()
    {
        QFETCH(quint64, endFrame);
        QFETCH(QString, inData);
        QFETCH(quint64, stop);
        Rig rig;
        rig.clip->Start(Command());
        rig.clip->Resume(Command(qint64(T0)));
        rig.Feed({T0 + 40000, T0 + 80000});
        ControlFrame end = Command();
        end.CaptureTime = endFrame;
        if (!inData.isNull())
            end.Data.Add(QStringLiteral("CaptureTime"), inData);
        rig.clip->Stop(end);
        QList<quint64> window = {T0 + 120000, T0 + 200000, T0 + 1080000, T0 + 80000 + 2000000};
        if (!window.contains(stop))
            window << stop;
        for (const quint64 time : window)
        {
            rig.Feed({time});
            QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Stopping);
        }
        rig.Feed({stop + 1});
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Idle);

        const File file = ReadFile(rig.Files().value(0));
        QVERIFY(file.Complete);
        QCOMPARE(file.Times, QList<quint64>({T0 + 40000, T0 + 80000}) + window);
    }

    // A pause's window is counted as a stop's: a time in the command's data,
    // where a timing master's message puts its keys, does not move it.
    void pauseIgnoresATimeInTheData()
    {
        Rig rig;
        rig.clip->Start(Command());
        rig.clip->Resume(Command(qint64(T0)));
        rig.Feed({T0 + 40000, T0 + 80000});
        ControlFrame pause = Command();
        pause.Data.Add(QStringLiteral("CaptureTime"), QString::number(T0 + 3600000000));
        rig.clip->Pause(pause);
        const quint64 stop = T0 + 80000 + 2000000;
        rig.Feed({T0 + 1080000, stop, stop + 1, stop + 40000});
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Running);
        // Paused by then: a stop finishes the file at once.
        rig.clip->Stop(Command());
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Idle);

        const File file = ReadFile(rig.Files().value(0));
        QVERIFY(file.Complete);
        QCOMPARE(file.Times, (QList<quint64>{T0 + 40000, T0 + 80000, T0 + 1080000, stop}));
    }

    // The camera falls silent right after the stop: the window ends by the
    // clock all the same, and the file is finished with the frames it has.
    void stopWhenFramesStopComing()
    {
        Rig rig(100, 25, QStringLiteral("300000"));
        rig.clip->Start(Command());
        rig.clip->Resume(Command(qint64(T0)));
        rig.Feed({T0 + 40000, T0 + 80000});
        rig.clip->Stop(Command());
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Stopping);
        QTRY_COMPARE_WITH_TIMEOUT(rig.clip->GetStatus(), ModuleStatus::Idle, 20000);
        const File file = ReadFile(rig.Files().value(0));
        QVERIFY(file.Complete);
        QCOMPARE(file.Times, (QList<quint64>{T0 + 40000, T0 + 80000}));
        // Frames that come back later start nothing.
        rig.Feed({T0 + 120000});
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Idle);
        QCOMPARE(rig.Files().size(), 1);
    }

    void silentCameraWithFramesBuffered_data()
    {
        QTest::addColumn<QList<quint64>>("buffered");
        QTest::addColumn<QList<quint64>>("written");
        const quint64 stop = T0 + 80000 + 300000;
        QTest::newRow("up to the stop time")
            << QList<quint64>{T0 + 120000, stop} << QList<quint64>{T0 + 40000, T0 + 80000, T0 + 120000, stop};
        QTest::newRow("and one later") << QList<quint64>{T0 + 120000, stop, stop + 1}
                                       << QList<quint64>{T0 + 40000, T0 + 80000, T0 + 120000, stop};
    }

    // The camera falls silent while frames of the window are in the buffer but
    // their signals have not reached the recorder: the clock ends the window,
    // and they are written first, up to the stop time.
    void silentCameraWithFramesBuffered()
    {
        QFETCH(QList<quint64>, buffered);
        QFETCH(QList<quint64>, written);
        Rig rig(100, 25, QStringLiteral("300000"));
        rig.clip->Start(Command());
        rig.clip->Resume(Command(qint64(T0)));
        rig.Feed({T0 + 40000, T0 + 80000});
        rig.clip->Stop(Command());
        auto* store = rig.store;
        QMetaObject::invokeMethod(
            store, [store] { store->blockSignals(true); }, Qt::BlockingQueuedConnection);
        rig.Feed(buffered);
        QCOMPARE(rig.store->GetFramesCount(), buffered.size());
        QTRY_COMPARE_WITH_TIMEOUT(rig.clip->GetStatus(), ModuleStatus::Idle, 20000);
        QMetaObject::invokeMethod(
            store, [store] { store->blockSignals(false); }, Qt::BlockingQueuedConnection);
        const File file = ReadFile(rig.Files().value(0));
        QVERIFY(file.Complete);
        QCOMPARE(file.Times, written);
        // Taken as the frame signals take them: the gap before the last starts a segment.
        QCOMPARE(file.Segments.size(), 2);
    }

    void stopWhileReadyFinishesAtOnce()
    {
        Rig rig;
        rig.clip->Start(Command());
        rig.clip->Stop(Command());
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Idle);
        // Nothing was recorded: no file without a frame is left behind.
        QCOMPARE(rig.Files().size(), 0);
        // A stop while idle does nothing.
        rig.clip->Stop(Command());
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Idle);
    }

    void pauseAndResume_data()
    {
        QTest::addColumn<bool>("afterStopTime");
        QTest::addColumn<int>("segments");
        QTest::newRow("resumed within the window") << false << 1;
        // Segment 1 before the pause, 2 the drained frames, 3 those after them.
        QTest::newRow("resumed after the window") << true << 3;
    }

    void pauseAndResume()
    {
        QFETCH(bool, afterStopTime);
        QFETCH(int, segments);
        Rig rig;
        rig.clip->Start(Command());
        rig.clip->Resume(Command(qint64(T0)));
        QList<quint64> written = {T0 + 40000, T0 + 80000, T0 + 120000};
        rig.Feed(written);
        rig.clip->Pause(Command());
        quint64 next = T0 + 160000;
        if (afterStopTime)
        {
            // Later than the stop time: not written, the segment ends, the file stays open.
            const quint64 late = T0 + 120000 + 2000001;
            rig.Feed({late, late + 40000, late + 80000});
            QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Running);
            QCOMPARE(rig.store->GetFramesCount(), 2);
            rig.clip->Resume(Command(qint64(late + 100000)));
            written << late + 40000 << late + 80000;
            next = late + 120000;
        }
        else
            rig.clip->Resume(Command(qint64(next)));
        rig.Feed({next, next + 40000});
        written << next << next + 40000;
        QVERIFY(rig.StopAndFinish(next + 10000000));

        const File file = ReadFile(rig.Files().value(0));
        QVERIFY(file.Complete);
        QCOMPARE(file.Times, written);
        QCOMPARE(file.Segments.size(), segments);
        QCOMPARE(rig.Files().size(), 1);
    }

    // The frame passing the limit is the old file's last; the next is the new file's first.
    void byteLimitStartsANewFile()
    {
        Rig rig;
        rig.clip->SetByteLimit(qint64(FrameBytes) * 3 + FrameBytes / 2);
        QSignalSpy statuses(rig.clip, &Hv::Interface::HvModule::StatusChanged);
        rig.clip->Start(Command());
        rig.clip->Resume(Command(qint64(T0)));
        QList<quint64> times;
        for (int k = 1; k <= 6; ++k)
            times.append(T0 + quint64(k) * 40000);
        rig.Feed(times);
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Running);
        QVERIFY(statuses.contains({QVariant::fromValue(ModuleStatus::NewFile)}));
        QCOMPARE(statuses.last().at(0).value<ModuleStatus>(), ModuleStatus::Running);
        QVERIFY(rig.StopAndFinish(T0 + 10000000));

        // Both made within one second: two names all the same.
        const QStringList files = rig.Files();
        QCOMPARE(files.size(), 2);
        const File first = ReadFile(files.at(0));
        const File second = ReadFile(files.at(1));
        QVERIFY(first.Complete && second.Complete);
        QCOMPARE(first.Times, times.mid(0, 4));
        QCOMPARE(second.Times, times.mid(4));
    }

    void followsThePictureFormat_data()
    {
        QTest::addColumn<Bucket>("report");
        QTest::addColumn<bool>("newFile");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("rate");
        Bucket exposure;
        exposure.Add(QStringLiteral("Exposure"), 500);
        QTest::newRow("exposure only") << exposure << false << Width << Height << 25;
        Bucket rate;
        rate.Add(QStringLiteral("Framerate"), 30);
        QTest::newRow("frame rate") << rate << true << Width << Height << 30;
        // Beyond the processor settings' 2000: written as the camera has it.
        Bucket large;
        large.Add(QStringLiteral("Width"), 2448);
        large.Add(QStringLiteral("Height"), 2048);
        QTest::newRow("2448 x 2048") << large << true << 2448 << 2048 << 25;
    }

    void followsThePictureFormat()
    {
        QFETCH(Bucket, report);
        QFETCH(bool, newFile);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, rate);
        Rig rig;
        rig.clip->Start(Command());
        rig.clip->Resume(Command(qint64(T0)));
        rig.Feed({T0 + 40000, T0 + 80000});
        QSignalSpy statuses(rig.clip, &Hv::Interface::HvModule::StatusChanged);
        rig.Report(report);
        QCOMPARE(statuses.contains({QVariant::fromValue(ModuleStatus::NewFile)}), newFile);
        QCOMPARE(rig.clip->GetStatus(), ModuleStatus::Running);
        // "Frames" counts the file's frames: a camera report alone does not reset it.
        QCOMPARE(rig.clip->GetParameters().GetInt(QStringLiteral("Frames")), newFile ? 0 : 2);
        rig.pictureWidth = width;
        rig.pictureHeight = height;
        rig.Feed({T0 + 120000});
        QVERIFY(rig.StopAndFinish(T0 + 10000000));
        QCOMPARE(rig.clip->GetParameters().GetInt(QStringLiteral("Width")), width);

        const QStringList files = rig.Files();
        QCOMPARE(files.size(), newFile ? 2 : 1);
        const Discovered last = Discover(files.last());
        QVERIFY(last.Ok);
        QCOMPARE(last.Width, width);
        QCOMPARE(last.Height, height);
        QCOMPARE(last.RateNumerator, rate);
        QCOMPARE(ReadFile(files.last()).Times.contains(T0 + 120000), true);
    }

    void seakFrame()
    {
        Rig rig;
        ControlFrame command = Command(qint64(T0 + 50000));
        // Before anything was recorded: empty whatever the type.
        command.Type = ControlFrameType::SegmentsByTime;
        QVERIFY(rig.clip->SeakFrame(command).IsEmpty());
        rig.clip->Start(Command());
        command.Type = ControlFrameType::SeekByTime;
        QVERIFY(rig.clip->SeakFrame(command).IsEmpty());

        rig.clip->Resume(Command(qint64(T0)));
        rig.Feed({T0 + 40000, T0 + 80000, T0 + 120000});
        const QString path = rig.clip->GetParameters().GetString(QStringLiteral("Path"));

        struct Case
        {
            ControlFrameType Type;
            qint64 Time;
            QString Name;
            int RemoteOffset;
            bool Healty;
            qint64 OffsetTime;
        };
        const QList<Case> cases = {
            {ControlFrameType::SeekByTime, qint64(T0 + 50000), QString(), 0, true, -1},
            {ControlFrameType::SeekByTime, qint64(T0 + 39999), QString(), 0, false, -1},
            {ControlFrameType::SeekByTime, qint64(T0 + 120001), QString(), 0, false, -1},
            {ControlFrameType::OpenFile, 0, path, 0, true, -1},
            {ControlFrameType::OpenFile, 0, path + QStringLiteral("x"), 0, false, -1},
            {ControlFrameType::SeekByTimeAndOffset, qint64(T0 + 40000), QString(), 2, true, 80000},
            {ControlFrameType::SeekByTimeAndOffset, qint64(T0 + 80000), QString(), 2, false, 80000},
            {ControlFrameType::SeekByTimeAndOffset, qint64(T0), QString(), 2, false, 0},
        };
        for (const Case& c : cases)
        {
            ControlFrame seek = Command(c.Time);
            seek.Type = c.Type;
            seek.Name = c.Name;
            seek.Data.Add(QStringLiteral("RemoteFrameOffset"), c.RemoteOffset);
            const VideoFileParameters answer(rig.clip->SeakFrame(seek));
            QCOMPARE(bool(answer.Healty), c.Healty);
            QCOMPARE(QString(answer.Path), path);
            QCOMPARE(int(answer.Frames), 3);
            QCOMPARE(quint64(answer.StartTime), T0 + 40000);
            if (c.OffsetTime >= 0)
                QCOMPARE(answer.GetLongLong(QStringLiteral("RemoteFrameOffsetTime")), c.OffsetTime);
        }
        command.Type = ControlFrameType::SegmentsByTime;
        try
        {
            rig.clip->SeakFrame(command);
            QFAIL("type 7 answered");
        }
        catch (const ErrorHandler& error)
        {
            QCOMPARE(error.Code, 4013);
            QVERIFY(error.RetryAllowed);
        }

        // The finished file is still described.
        QVERIFY(rig.StopAndFinish(T0 + 10000000));
        command.Type = ControlFrameType::SeekByTime;
        QCOMPARE(int(VideoFileParameters(rig.clip->SeakFrame(command)).Frames), 3);
    }
};

QTEST_GUILESS_MAIN(ClipCaptureTest)
#include "tst_ClipCapture.moc"
