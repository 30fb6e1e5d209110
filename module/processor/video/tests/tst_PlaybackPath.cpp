// The whole playback path with the real modules on their threads: the recorder,
// fed through the frame buffer, writes clips with segments; the recordings index
// finds them; the playback section seeks through the index (and, for the clip still
// being written, the recorder) and the player shows exactly the sought frame.

#include "ClipRig.h"
#include "ClipViewer.h"
#include "ProbeRig.h"
#include "controller/section/ClipViewerSection.h"
#include "enum/ApplicationStatus.h"
#include "support/SectionController.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Hv::Controller::Section::ClipViewerSection;
using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceFrame;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ModuleStatus;

namespace
{
// A recorded clip: its file and, per capture time, the picture index it was sent with.
struct Recorded
{
    QString Path;
    QList<quint64> Times;
    QMap<quint64, int> Pictures;
};

// Empty when the frame is the one captured at time, with its own picture when known.
QString FrameProblem(const DeviceFrame& frame, quint64 time, const QMap<quint64, int>& pictures)
{
    if (frame.Timestamps.value(0) != time)
        return QStringLiteral("time %1 instead of %2").arg(frame.Timestamps.value(0)).arg(time);
    if (pictures.contains(time))
    {
        const QByteArray pixels(reinterpret_cast<const char*>(frame.GetPixels()), frame.Size);
        if (!Fixture::IsFrame(pixels, Clip::Width, Clip::Height, pictures.value(time)))
            return QStringLiteral("frame at %1: not its own picture").arg(time);
    }
    return QString();
}
} // namespace

class PlaybackPathTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Clip::PrepareTests();
        _rig = std::make_unique<Clip::Rig>(100, 25);
        QDir::setCurrent(_rig->folder.path());
        // Two clips of two segments each, a second apart.
        _first = Record(Clip::T0, 12, 1000000, 8);
        QVERIFY(!_first.Path.isEmpty());
        _second = Record(Clip::T0 + 60000000, 10, 1000000, 20 + 8);
        QVERIFY(!_second.Path.isEmpty());
        QVERIFY(_first.Path != _second.Path);

        _probe = new Probe::TestProbe();
        _probe->MakeAsync(&_probeThread);
        Bucket settings;
        settings.Add(QStringLiteral("BaseDir"), _rig->settings.GetString(QStringLiteral("BaseDir")));
        _probe->Initialize(settings);
        // Both clips inspected: the section's retries last half a second, a slow pass longer.
        QVERIFY(WaitForIndex(_first.Times.at(3)));
        QVERIFY(WaitForIndex(_second.Times.at(3)));

        _viewer = new Hv::Module::Processor::Video::ClipViewer();
        _viewer->MakeAsync(&_viewerThread);
        _viewer->Initialize(Bucket());
        _section = std::make_unique<ClipViewerSection>(&_controller, _viewer, _probe, _rig->clip);
    }

    void cleanupTestCase()
    {
        if (_viewer)
            _viewer->Stop();
        // The viewer's thread ends before the section goes: a frame sent while the section
        // disconnects would race it inside Qt.
        _viewerThread.quit();
        _viewerThread.wait();
        _section.reset();
        delete _viewer;
        _probeThread.quit();
        _probeThread.wait();
        delete _probe;
        _rig.reset();
    }

    void startPlaybackShowsFrameZero()
    {
        QSignalSpy frames(_section.get(), &ClipViewerSection::NewFrame);
        _section->StartPlayback(_first.Path);
        QVERIFY(frames.wait(30000) || !frames.isEmpty());
        QCOMPARE(
            FrameProblem(frames.last().at(0).value<DeviceFrame>(), _first.Times.first(), _first.Pictures),
            QString());
        QCOMPARE(frames.last().at(0).value<DeviceFrame>().Id, qint64(0));
        QTRY_COMPARE(_section->GetStatus(), ModuleStatus::Ready);
        QCOMPARE(_controller.GetApplicationStatus(), ApplicationStatus::Playback);
    }

    void timeSeeks_data()
    {
        QTest::addColumn<int>("clip");
        QTest::addColumn<int>("frame");
        QTest::newRow("first clip, frame 5") << 1 << 5;
        QTest::newRow("first clip, last of its first segment") << 1 << 11;
        QTest::newRow("first clip, first of its second segment") << 1 << 12;
        QTest::newRow("into the second clip") << 2 << 4;
        QTest::newRow("second clip, across its segments") << 2 << 13;
        QTest::newRow("back into the first clip") << 1 << 15;
        QTest::newRow("first clip, frame 0") << 1 << 0;
    }

    void timeSeeks()
    {
        QFETCH(int, clip);
        QFETCH(int, frame);
        const Recorded& recorded = clip == 1 ? _first : _second;
        const quint64 time = recorded.Times.at(frame);
        QSignalSpy frames(_section.get(), &ClipViewerSection::NewFrame);
        _section->SeekPlaybackFrameByTime(time);
        QVERIFY(frames.wait(30000) || !frames.isEmpty());
        // The player's thread has nothing more to show: a file opened on the way did not
        // bring frame 0 after the sought one.
        QMetaObject::invokeMethod(
            _viewer, [] {}, Qt::BlockingQueuedConnection);
        QCoreApplication::processEvents();
        QMetaObject::invokeMethod(
            _viewer, [] {}, Qt::BlockingQueuedConnection);
        QCoreApplication::processEvents();
        QCOMPARE(FrameProblem(frames.last().at(0).value<DeviceFrame>(), time, recorded.Pictures), QString());
        QCOMPARE(frames.last().at(0).value<DeviceFrame>().Id, qint64(frame));
        QCOMPARE(_section->GetCurrentPath(), recorded.Path);
        QCOMPARE(_section->GetCurrentTime(), time);
    }

    void seekIntoTheClipBeingRecorded()
    {
        // A third clip, still open: the index has not got it yet, the recorder answers.
        const quint64 start = Clip::T0 + 120000000;
        _rig->clip->Start(Clip::Command());
        _rig->clip->Resume(Clip::Command(qint64(start)));
        QList<quint64> times;
        for (int k = 0; k < 40; ++k)
            times << start + quint64(k) * 40000;
        for (int k = 0; k < times.size(); ++k)
            _rig->Send(times.at(k), 100 + k);
        _rig->Flush();
        QCOMPARE(_rig->clip->GetStatus(), ModuleStatus::Running);

        // The muxer writes the open file's last cluster as it goes: a reader that meets it
        // half written fails that seek. As an operator would, the file is closed and sought
        // again, with more frames written meanwhile.
        QSignalSpy frames(_section.get(), &ClipViewerSection::NewFrame);
        int next = 100 + times.size();
        for (int attempt = 0; attempt < 5 && frames.isEmpty(); ++attempt)
        {
            if (attempt > 0)
            {
                _section->StopPlayback();
                for (int k = 0; k < 25; ++k)
                {
                    const quint64 later = times.last() + 40000;
                    times << later;
                    _rig->Send(later, next++);
                }
                _rig->Flush();
            }
            _section->SeekPlaybackFrameByTime(times.at(5));
            if (QTest::qWaitFor([&] { return !frames.isEmpty(); }, 5000))
                break;
        }
        QVERIFY(!frames.isEmpty());
        const DeviceFrame shown = frames.last().at(0).value<DeviceFrame>();
        const QByteArray pixels(reinterpret_cast<const char*>(shown.GetPixels()), shown.Size);
        QCOMPARE(shown.Timestamps.value(0), times.at(5));
        QVERIFY(Fixture::IsFrame(pixels, Clip::Width, Clip::Height, 105));
        QCOMPARE(_section->GetCurrentPath(), _rig->clip->GetParameters().GetString(QStringLiteral("Path")));
        QVERIFY(_rig->StopAndFinish(start + 10000000));
    }

    void forwardPlaybackReachesTheEnd()
    {
        QSignalSpy frames(_section.get(), &ClipViewerSection::NewFrame);
        _section->StartPlayback(_second.Path);
        QVERIFY(QTest::qWaitFor([&] { return !frames.isEmpty(); }, 30000));
        QTRY_COMPARE(_section->GetStatus(), ModuleStatus::Ready);
        frames.clear();
        ControlFrame forward;
        forward.Data.Add(QStringLiteral("Direction"), QStringLiteral("1"));
        _section->ResumePlayback(forward);
        QTRY_COMPARE_WITH_TIMEOUT(_section->GetStatus(), ModuleStatus::Running, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(_section->GetStatus(), ModuleStatus::Ready, 60000);
        QVERIFY(!frames.isEmpty());
        QCOMPARE(frames.last().at(0).value<DeviceFrame>().Timestamps.value(0), _second.Times.last());
        QCOMPARE(frames.last().at(0).value<DeviceFrame>().Id, qint64(_second.Times.size() - 1));
    }

private:
    // Records one clip: `first` frames, a gap, `second` frames (a second segment), each
    // frame with its own picture; the frames sent while the window after the stop runs
    // are recorded too and read back from the file.
    Recorded Record(quint64 start, int first, quint64 gap, int pictureBase)
    {
        Recorded recorded;
        const QStringList before = _rig->Files();
        _rig->clip->Start(Clip::Command());
        _rig->clip->Resume(Clip::Command(qint64(start)));
        QList<quint64> times;
        for (int k = 0; k < 2 * first; ++k)
            times << start + quint64(k) * 40000 + (k >= first ? gap : 0);
        for (int k = 0; k < times.size(); ++k)
        {
            _rig->Send(times.at(k), pictureBase + k);
            recorded.Pictures.insert(times.at(k), pictureBase + k);
        }
        _rig->Flush();
        if (!_rig->StopAndFinish(times.last() + 40000))
            return Recorded();
        for (const QString& file : _rig->Files())
        {
            if (!before.contains(file))
                recorded.Path = QDir::cleanPath(file);
        }
        recorded.Times = Clip::ReadFile(recorded.Path).Times;
        if (recorded.Times.mid(0, times.size()) != times)
            return Recorded();
        return recorded;
    }

    bool WaitForIndex(quint64 time)
    {
        return QTest::qWaitFor(
            [&]
            {
                ControlFrame command;
                command.Type = Hv::Entity::ControlFrameType::SeekByTime;
                command.Time = qint64(time);
                return bool(Hv::Setting::VideoFileParameters(_probe->SeakFrame(command)).Healty);
            },
            // A pass inspects every file through a pipeline of its own: generous on a busy core.
            120000);
    }

    std::unique_ptr<Clip::Rig> _rig;
    Recorded _first;
    Recorded _second;
    Test::SectionController _controller;
    QThread _probeThread;
    QThread _viewerThread;
    Probe::TestProbe* _probe = nullptr;
    Hv::Module::Processor::Video::ClipViewer* _viewer = nullptr;
    std::unique_ptr<ClipViewerSection> _section;
};

QTEST_GUILESS_MAIN(PlaybackPathTest)
#include "tst_PlaybackPath.moc"
