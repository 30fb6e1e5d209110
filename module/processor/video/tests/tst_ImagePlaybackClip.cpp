// The image playback section over real recordings: files written by the real
// recorder from pictures with chosen capture times, indexed by the real
// recordings index, cut into strips by the test image player. Then a recording
// still being written: strips rebuilt as it grows, and no more once it stops.

#include "ClipRig.h"
#include "ProbeRig.h"
#include "controller/section/ImagePlaybackSection.h"
#include "support/ImagePlayerDouble.h"
#include "support/SectionController.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QSemaphore>

#include <algorithm>
#include <atomic>
#include <memory>

using Hv::Controller::Section::ImagePlaybackSection;
using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::DeviceFrame;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Setting::VideoFileParameters;

namespace
{
constexpr quint64 T0 = Clip::T0;
constexpr quint64 FrameStep = 40000;

quint64 At(qint64 milliseconds)
{
    return quint64(qint64(T0) + milliseconds * 1000);
}

qint64 Milliseconds(quint64 time, quint64 origin = T0)
{
    return (qint64(time) - qint64(origin)) / 1000;
}

// What the player was handed, one line each: "Resume", "7 <name> <start>..<end> <file label>"
// (milliseconds from the origin), "5".
QStringList Show(const QList<ControlFrame>& commands, const QMap<QString, QString>& labels,
                 quint64 origin = T0)
{
    QStringList lines;
    for (const ControlFrame& command : commands)
    {
        if (command.Type == ControlFrameType::SegmentsByTime)
        {
            const QString path = command.Data.GetString(QStringLiteral("Path"));
            lines << QStringLiteral("7 %1 %2..%3 %4")
                         .arg(command.Name)
                         .arg(Milliseconds(command.Data.GetULongLong(QStringLiteral("SegmentStartTime")),
                                           origin))
                         .arg(Milliseconds(command.Data.GetULongLong(QStringLiteral("SegmentEndTime")),
                                           origin))
                         .arg(labels.value(QDir::cleanPath(path), path));
        }
        else if (command.Type == ControlFrameType::RequestResult)
        {
            lines << QStringLiteral("5");
        }
        else
        {
            lines << command.Name;
        }
    }
    return lines;
}
} // namespace

class ImagePlaybackClipTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void recordings_data();
    void recordings();
    void growingRecording();

private:
    std::unique_ptr<Clip::Rig> _rig;
    std::unique_ptr<Probe::FolderIndex> _index;
    // Path of each recording → "first" or "second", and their frame counts.
    QMap<QString, QString> _labels;
    QMap<QString, int> _frames;
};

void ImagePlaybackClipTest::initTestCase()
{
    Clip::PrepareTests();
    // Two files back to back, then a gap: the first takes 50 frames and the recorder goes
    // on in a second file, stopped after 49 more.
    _rig = std::make_unique<Clip::Rig>(100, 25);
    _rig->clip->SetByteLimit(qint64(Clip::FrameBytes) * 49 + Clip::FrameBytes / 2);
    _rig->clip->Start(Clip::Command());
    _rig->clip->Resume(Clip::Command(qint64(T0)));
    QList<quint64> times;
    for (int k = 1; k <= 99; ++k)
        times << T0 + quint64(k) * FrameStep;
    _rig->Feed(times);
    QVERIFY(_rig->StopAndFinish(T0 + 60000000));

    QList<Clip::File> files;
    for (const QString& path : _rig->Files())
        files << Clip::ReadFile(path);
    QCOMPARE(files.size(), 2);
    std::sort(files.begin(), files.end(),
              [](const Clip::File& a, const Clip::File& b) { return a.Times.value(0) < b.Times.value(0); });
    QCOMPARE(files.at(0).Times, times.mid(0, 50));
    QCOMPARE(files.at(1).Times, times.mid(50));
    _labels.insert(QDir::cleanPath(files.at(0).Path), QStringLiteral("first"));
    _labels.insert(QDir::cleanPath(files.at(1).Path), QStringLiteral("second"));
    _frames.insert(QStringLiteral("first"), 50);
    _frames.insert(QStringLiteral("second"), 49);

    _index = std::make_unique<Probe::FolderIndex>(_rig->settings.GetString(QStringLiteral("BaseDir")));
    QVERIFY(_index->WaitForPass());
}

void ImagePlaybackClipTest::cleanupTestCase()
{
    _index.reset();
    _rig.reset();
}

void ImagePlaybackClipTest::recordings_data()
{
    QTest::addColumn<QList<qint64>>("events");
    QTest::addColumn<int>("seekIndex");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("error");

    const QStringList first = {QStringLiteral("Resume"), QStringLiteral("7 0 500..1500 first"),
                               QStringLiteral("5")};
    QTest::newRow("event inside one file") << QList<qint64>{1000} << -1 << first << QString();
    QTest::newRow("event across the two files")
        << QList<qint64>{2000} << -1
        << QStringList{QStringLiteral("Resume"), QStringLiteral("7 0 1500..2000 first"),
                       QStringLiteral("7 1 2040..2500 second"), QStringLiteral("5")}
        << QString();
    // The recorder still describes its last file: the same stretch, shown as it is.
    QTest::newRow("event at the end of the recordings")
        << QList<qint64>{3800} << -1
        << QStringList{QStringLiteral("Resume"), QStringLiteral("7 0 3300..3960 second"), QStringLiteral("5")}
        << QString();
    QTest::newRow("event in the gap") << QList<qint64>{8000} << -1 << QStringList{QStringLiteral("Resume")}
                                      << QStringLiteral("Video not found for time interval 2023.11.14 "
                                                        "23.13.27:500 - 2023.11.14 23.13.28:500");
    // The recording ended 1.04 s before the event: looked at once more 2.08 s later.
    QTest::newRow("event shortly after the recordings")
        << QList<qint64>{5000} << -1 << QStringList{QStringLiteral("Resume")}
        << QStringLiteral(
               "Video not found for time interval 2023.11.14 23.13.24:500 - 2023.11.14 23.13.25:500");
    QTest::newRow("a second event sought by index")
        << QList<qint64>{1000, 3000} << 1
        << first + QStringList{QStringLiteral("Resume"), QStringLiteral("7 0 2500..3500 second"),
                               QStringLiteral("5")}
        << QString();
}

void ImagePlaybackClipTest::recordings()
{
    QFETCH(QList<qint64>, events);
    QFETCH(int, seekIndex);
    QFETCH(QStringList, sent);
    QFETCH(QString, error);

    Test::SectionController controller;
    controller.SetApplicationStatus(ApplicationStatus::Ready);
    Test::ImagePlayerOnThread player;
    ImagePlaybackSection section(&controller, player.player, _index->probe, _rig->clip);
    QSignalSpy frames(&section, &ImagePlaybackSection::NewFrame);
    QSignalSpy errors(&section, &ImagePlaybackSection::ErrorOccurred);
    auto stripsBack = [&]
    { return frames.count() == Show(player.player->Commands(), _labels).count(QStringLiteral("5")); };

    for (qint64 event : events)
        section.SeekPlaybackFrameByTime(At(event));
    if (seekIndex >= 0)
    {
        QTRY_VERIFY(stripsBack());
        section.SeekPlaybackFrameByIndex(qulonglong(seekIndex));
    }
    QTRY_VERIFY_WITH_TIMEOUT(stripsBack() && !section.IsRebuildPending(), 20000);

    QCOMPARE(Show(player.player->Commands(), _labels), sent);
    if (error.isEmpty())
    {
        QCOMPARE(errors.count(), 0);
    }
    else
    {
        QCOMPARE(errors.count(), 1);
        const ErrorHandler reported = errors.at(0).at(0).value<ErrorHandler>();
        QCOMPARE(reported.Code, 4010);
        QCOMPARE(reported.Text, error);
    }

    // Each stretch carries its file's description as the index or the recorder gave it.
    for (const ControlFrame& command : player.player->Commands())
    {
        if (command.Type != ControlFrameType::SegmentsByTime)
            continue;
        const VideoFileParameters file(command.Data);
        QVERIFY(bool(file.Healty));
        QCOMPARE(int(file.Frames), _frames.value(_labels.value(QDir::cleanPath(file.Path))));
    }
    const int strips = int(sent.count(QStringLiteral("5")));
    QCOMPARE(frames.count(), strips);
    QCOMPARE(controller.GetApplicationStatus(),
             strips > 0 ? ApplicationStatus::Playback : ApplicationStatus::Ready);
    if (strips > 0)
    {
        const DeviceFrame strip = frames.last().at(0).value<DeviceFrame>();
        QCOMPARE(strip.Kind, 2);
        QCOMPARE(strip.Height, Test::ImagePlayerDouble::LineWidth);
        Bucket metadata = strip.Metadata;
        Bucket listed = metadata.GetCategory(QStringLiteral("Events"));
        QCOMPARE(listed.GetCount(), events.size());
        QVERIFY(listed.GetULongLong(QStringLiteral("0")) == At(events.first()));
    }
}

void ImagePlaybackClipTest::growingRecording()
{
    // A recording going on now, a frame every 40 ms from a second ago; the index has seen
    // nothing of it.
    const quint64 t1 = quint64(QDateTime::currentMSecsSinceEpoch()) * 1000 - 1000000;
    Clip::Rig live(100, 25);
    Probe::FolderIndex index(live.settings.GetString(QStringLiteral("BaseDir")));
    QVERIFY(index.WaitForPass());
    live.StartAt(t1);
    live.FeedNext(25);

    // The section on a thread of its own, as the controller runs it.
    Test::SectionController controller;
    Test::ImagePlayerOnThread player;
    QThread sectionThread;
    auto* section = new ImagePlaybackSection(&controller, player.player, index.probe, live.clip);
    section->moveToThread(&sectionThread);
    sectionThread.start();
    // Deleted on its own thread, timers and all, whatever the outcome.
    const auto teardown = qScopeGuard(
        [&]
        {
            QMetaObject::invokeMethod(
                section, [section] { delete section; }, Qt::BlockingQueuedConnection);
            sectionThread.quit();
            sectionThread.wait();
        });

    std::atomic<int> strips{0};
    std::atomic<int> errors{0};
    connect(section, &ImagePlaybackSection::NewFrame, this, [&] { ++strips; });
    connect(section, &ImagePlaybackSection::ErrorOccurred, this, [&] { ++errors; });
    auto onSection = [section](auto call)
    { QMetaObject::invokeMethod(section, call, Qt::BlockingQueuedConnection); };
    auto shown = [&]
    {
        QStringList lines;
        for (const QString& line :
             Show(player.player->Commands(), {{QDir::cleanPath(live.Files().value(0)), "live"}}, t1))
        {
            if (line.startsWith(QLatin1Char('7')))
                lines << line;
        }
        return lines;
    };
    auto settled = [&]
    {
        bool pending = true;
        onSection([&] { pending = section->IsRebuildPending(); });
        return !pending && strips == shown().size();
    };

    // 0.2 s before the latest frame: each strip ends where the recording has got to,
    // and before the next rebuild is due the recording grows by 200 ms. The section's
    // thread is held where it hands out each strip until those frames are in, so the
    // rebuild after it can only come later, however slow the machine.
    QSemaphore fed;
    std::atomic<bool> holdStrips{true};
    const auto release = qScopeGuard([&] { holdStrips = false; fed.release(100); });
    connect(
        section, &ImagePlaybackSection::NewFrame, section,
        [&]
        {
            if (holdStrips)
                fed.acquire();
        },
        Qt::DirectConnection);
    const quint64 event = live.latest - 200000;
    onSection([&] { section->SeekPlaybackFrameByTime(event); });
    for (int seen = 0; seen < 3;)
    {
        QTRY_VERIFY_WITH_TIMEOUT(strips > seen, 10000);
        seen = strips;
        live.FeedNext(5);
        fed.release();
    }
    holdStrips = false;
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
    QCOMPARE(shown(), (QStringList{QStringLiteral("7 0 300..1000 live"), QStringLiteral("7 0 300..1200 live"),
                                   QStringLiteral("7 0 300..1300 live")}));

    // A second event, sought as the viewer does; the recording stops after its first
    // strip, before the segment's end: the rebuild already due shows the file as it
    // ended, and none follows.
    const quint64 second = live.latest - 200000;
    const int before = strips;
    onSection(
        [&]
        {
            section->SeekPlaybackFrameByTime(second);
            section->SeekPlaybackFrameByIndex(1);
        });
    QTRY_VERIFY_WITH_TIMEOUT(strips > before, 10000);
    QVERIFY(live.StopAndFinish(live.latest + 60000000));
    QCOMPARE(live.clip->GetStatus(), ModuleStatus::Idle);
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
    QCOMPARE(shown().mid(3),
             (QStringList{QStringLiteral("7 0 900..1600 live"), QStringLiteral("7 0 900..1600 live")}));
    QCOMPARE(errors.load(), 0);
}

QTEST_MAIN(ImagePlaybackClipTest)
#include "tst_ImagePlaybackClip.moc"
