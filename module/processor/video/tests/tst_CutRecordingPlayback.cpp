// A recording cut short, as a crash or a full disk leaves it, along the way the
// operator plays it: the recordings index lists it with its whole frames, the
// file dialog shows it as cut with its frames and length, and the playback
// section and the player show every whole frame by index and by time, while a
// seek past the last whole frame is refused with a message that says so.
//
// Each row cuts a real two-segment recording after its frame k, either right
// after that frame or inside the next one, and leaves the copy an hour old in
// the recordings folder, alone. The recording is a finished file, or one that
// was still being written, as a crash leaves it (its container never finished).

#include "ClipViewer.h"
#include "GStreamerPlayer.h"
#include "PlaybackFixture.h"
#include "ProbeRig.h"
#include "VideoFileDialog.h"
#include "controller/section/ClipViewerSection.h"
#include "support/SectionController.h"
#include "support/TraceMessages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTime>
#include <QtTest>

#include <memory>

using Hv::Controller::Section::ClipViewerSection;
using Hv::Entity::DeviceFrame;
using Hv::Exception::ErrorHandler;
using Hv::Module::Utility::Video::GStreamerPlayer;
using Hv::Setting::VideoFileParameters;
using namespace Probe;

namespace
{
constexpr int Rate = 25;

QString PathOf(const Bucket& bucket)
{
    return bucket.GetString(QStringLiteral("Path"));
}

QString LocalTime(quint64 microseconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(microseconds / 1000), Qt::LocalTime)
        .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}
} // namespace

class CutRecordingPlaybackTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        PrepareTests();
        QVERIFY(_whole.isValid());
        const Fixture::PlaybackFile finished =
            Fixture::WritePlaybackFile(_whole.filePath(QStringLiteral("whole.mkv")), Rate);
        _bytes[0] = Fixture::FileBytes(finished.Path);
        QVERIFY(!_bytes[0].isEmpty());
        _clusters[0] = Fixture::ReadLayout(_bytes[0]).Clusters;
        // One frame to a cluster.
        QCOMPARE(_clusters[0].size(), Fixture::PlaybackFrames);
        const Fixture::UnfinishedRecording unfinished = Fixture::CopyWhileRecording(
            _whole.filePath(QStringLiteral("unfinished.mkv")), Rate, _bytes[0].size());
        _bytes[1] = unfinished.Bytes;
        _clusters[1] = Fixture::ReadLayout(_bytes[1]).Clusters;
        // The last cluster of a file still being written may not be whole.
        while (!_clusters[1].isEmpty() && _clusters[1].last().second > _bytes[1].size())
            _clusters[1].removeLast();
        QVERIFY(_clusters[1].size() > Fixture::PlaybackFrames);
        // The same frames in both: frame k, captured at its time, shows picture k.
        QCOMPARE(finished.Times, unfinished.Times.mid(0, Fixture::PlaybackFrames));
        _times = unfinished.Times;
        _times.append(Fixture::DriftingTime(_times.size(), Rate));

        _rig = std::make_unique<Rig>(false);
        _rig->Initialize();
        _viewer = new Hv::Module::Processor::Video::ClipViewer();
        _viewer->MakeAsync(&_viewerThread);
        _viewer->Initialize(Bucket());
        // No recording runs: the recorder answers for no file.
        _section = std::make_unique<ClipViewerSection>(&_controller, _viewer, _rig->probe, nullptr);
    }

    void cleanupTestCase()
    {
        if (_viewer)
            _viewer->Stop();
        _viewerThread.quit();
        _viewerThread.wait();
        _section.reset();
        delete _viewer;
        _rig.reset();
    }

    void cuts_data()
    {
        QTest::addColumn<bool>("unfinished");
        QTest::addColumn<int>("k");
        QTest::addColumn<qint64>("cut");
        const int second = Fixture::PlaybackSecondSegment;
        for (bool unfinished : {false, true})
        {
            const QList<QPair<qint64, qint64>>& clusters = _clusters[int(unfinished)];
            const QString source = unfinished ? QStringLiteral("unfinished") : QStringLiteral("finished");
            const QList<int> ks = unfinished
                                      ? QList<int>{0, 13, second}
                                      : QList<int>{0, 1, 13, second - 1, second, Fixture::PlaybackFrames - 2};
            for (int k : ks)
            {
                const QPair<qint64, qint64> next = clusters.at(k + 1);
                QTest::newRow(qPrintable(QStringLiteral("%1, after frame %2").arg(source).arg(k)))
                    << unfinished << k << clusters.at(k).second;
                QTest::newRow(qPrintable(QStringLiteral("%1, inside frame %2").arg(source).arg(k + 1)))
                    << unfinished << k << (next.first + next.second) / 2;
            }
        }
        // All that a crash left.
        QTest::newRow("unfinished, as left")
            << true << int(_clusters[1].size()) - 1 << qint64(_bytes[1].size());
    }

    // Listed as playable, with the whole frames described and the cut marked; found by
    // the capture time of each whole frame, and by none after them.
    void index_data() { cuts_data(); }
    void index()
    {
        QFETCH(bool, unfinished);
        QFETCH(int, k);
        QFETCH(qint64, cut);
        const QString path = LeaveCut(unfinished, cut);
        QVERIFY(!path.isEmpty());
        const VideoFileParameters listed = _rig->ByName(path);
        QCOMPARE(PathOf(listed), path);
        QVERIFY(bool(listed.Inspected));
        QVERIFY2(bool(listed.Healty),
                 qPrintable(QStringLiteral("not playable, error %1").arg(int(listed.Error))));
        QCOMPARE(int(listed.Error), 4003);
        QCOMPARE(DescriptionProblem(listed, k), QString());
        QVERIFY2(Test::TraceMessages(QStringLiteral("ClipProbe"))
                         .filter(path)
                         .filter(QStringLiteral("cut short"))
                         .size() == 1,
                 qPrintable(Test::TraceMessages(QStringLiteral("ClipProbe")).join('\n')));
        for (int j : {0, k / 2, k})
        {
            _rig->ForgetAnswer();
            QCOMPARE(PathOf(_rig->ByTime(_times.at(j))), path);
        }
        _rig->ForgetAnswer();
        QVERIFY(!bool(_rig->ByTime(_times.at(k) + 1).Healty));
        QVERIFY(!bool(_rig->ByTime(_times.at(k + 1)).Healty));
    }

    // The file dialog, given the index's answer as the inspection section passes it on:
    // times, frame rate and sections, and under the name that the file is cut, with its
    // frames and their length.
    void fileDialog_data() { cuts_data(); }
    void fileDialog()
    {
        QFETCH(bool, unfinished);
        QFETCH(int, k);
        QFETCH(qint64, cut);
        const QString path = LeaveCut(unfinished, cut);
        QVERIFY(!path.isEmpty());
        Hv::Widget::VideoFileDialog dialog(_rig->base, QStringLiteral("Video"), QStringLiteral("mkv"));
        QVERIFY(QMetaObject::invokeMethod(&dialog, "OnCurrentChanged", Q_ARG(QString, path)));
        dialog.OnVideoInfoReceived(_rig->ByName(path));
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("DetailsTable"));
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column)
            cells << (table->item(1, column) ? table->item(1, column)->text() : QString());
        const int sections = k < Fixture::PlaybackSecondSegment ? 1 : 2;
        QCOMPARE(cells, QStringList({LocalTime(_times.first()), LocalTime(_times.at(k)),
                                     QString::number(Rate), QString::number(sections)}));
        const QString length =
            QTime::fromMSecsSinceStartOfDay((k + 1) * 1000 / Rate).toString(QStringLiteral("HH:mm:ss.zzz"));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("VideoFileName"))->text(),
                 path + QStringLiteral("\ncut short: %1 frames, %2").arg(k + 1).arg(length));
    }

    // Opened as the operator opens it, then sought as the window seeks: by time within
    // the whole frames, and by index to the last of them and one past it. The refusal
    // comes, as every failed seek does, with the next seek.
    void section_data() { cuts_data(); }
    void section()
    {
        QFETCH(bool, unfinished);
        QFETCH(int, k);
        QFETCH(qint64, cut);
        const QString path = LeaveCut(unfinished, cut);
        QVERIFY(!path.isEmpty());
        QSignalSpy frames(_section.get(), &ClipViewerSection::NewFrame);
        QSignalSpy errors(_section.get(), &ClipViewerSection::ErrorOccurred);
        const auto shown = [&](int j) -> QString
        {
            if (!QTest::qWaitFor([&] { return !frames.isEmpty() || !errors.isEmpty(); }, 30000))
                return QStringLiteral("no frame %1 within 30 s").arg(j);
            if (!errors.isEmpty())
                return QStringLiteral("frame %1: %2")
                    .arg(j)
                    .arg(errors.first().at(0).value<ErrorHandler>().GetMessage());
            const DeviceFrame frame = frames.takeFirst().at(0).value<DeviceFrame>();
            if (!frames.isEmpty())
                return QStringLiteral("more than one frame for frame %1").arg(j);
            return FrameProblem(frame, j);
        };

        _section->StartPlayback(path);
        QCOMPARE(shown(0), QString());
        QTRY_COMPARE_WITH_TIMEOUT(_section->GetStatus(), ModuleStatus::Ready, 30000);
        QCOMPARE(_section->GetCurrentPath(), path);
        for (int j : {k, k / 2})
        {
            _section->SeekPlaybackFrameByTime(_times.at(j));
            QCOMPARE(shown(j), QString());
        }
        _section->SeekPlaybackFrameByIndex(quint64(k));
        QCOMPARE(shown(k), QString());

        _section->SeekPlaybackFrameByIndex(quint64(k + 1));
        FlushViewer();
        QVERIFY(frames.isEmpty());
        QVERIFY(errors.isEmpty());
        _section->SeekPlaybackFrameByIndex(0);
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 30000);
        const ErrorHandler refusal = errors.takeFirst().at(0).value<ErrorHandler>();
        QCOMPARE(refusal.Code, 4108);
        QCOMPARE(
            refusal.Text,
            QStringLiteral("frame %1 is not in the file: it was cut short after frame %2").arg(k + 1).arg(k));
        QCOMPARE(shown(0), QString());
        FlushViewer();
        QVERIFY(errors.isEmpty());
        _section->StopPlayback();
        QTRY_COMPARE_WITH_TIMEOUT(_section->GetStatus(), ModuleStatus::Idle, 30000);
    }

    // The player opened with the index's description, as playback opens it: every whole
    // frame by index and by its capture time; nothing after them is made up.
    void player_data() { cuts_data(); }
    void player()
    {
        QFETCH(bool, unfinished);
        QFETCH(int, k);
        QFETCH(qint64, cut);
        const QString path = LeaveCut(unfinished, cut);
        QVERIFY(!path.isEmpty());
        GStreamerPlayer player;
        player.OpenVideoFile(_rig->ByName(path));
        for (int j = 0; j <= k; ++j)
        {
            QCOMPARE(FrameProblem(player.SeekVideoFrameByIndex(j), j), QString());
            QCOMPARE(FrameProblem(player.SeekVideoFrameByTime(_times.at(j)), j), QString());
        }
        const QPair<int, QString> refusal = Fixture::Failure([&] { player.SeekVideoFrameByIndex(k + 1); });
        QCOMPARE(refusal.first, 4108);
        QCOMPARE(
            refusal.second,
            QStringLiteral("frame %1 is not in the file: it was cut short after frame %2").arg(k + 1).arg(k));
        // A time past the cut finds no frame.
        const DeviceFrame after = player.SeekVideoFrameByTime(_times.at(k + 1));
        QCOMPARE(after.Size, 0);
        QCOMPARE(after.Timestamps, QList<quint64>{0});
    }

private:
    // The first `cut` bytes of the finished or the unfinished recording, left by a crash an
    // hour ago, alone in the recordings folder and looked at by the index. Empty on failure.
    QString LeaveCut(bool unfinished, qint64 cut)
    {
        const QString day = _rig->Day(QStringLiteral("2020.09.13"), QString());
        QDir().mkpath(day);
        const QString name = QStringLiteral("%1-%2.mkv")
                                 .arg(unfinished ? QStringLiteral("unfinished") : QStringLiteral("finished"))
                                 .arg(cut);
        const QString path = QDir::cleanPath(day + name);
        for (const QString& other : QDir(day).entryList({QStringLiteral("*.mkv")}, QDir::Files))
        {
            if (other != name)
                QFile::remove(day + other);
        }
        if (!QFileInfo::exists(path))
        {
            // Made beside the folder and moved in whole: the index's watcher never sees it half made.
            const QString made = _whole.filePath(name);
            {
                QFile file(made);
                if (!file.open(QIODevice::WriteOnly) ||
                    file.write(_bytes[int(unfinished)].left(int(cut))) != cut)
                    return QString();
                if (!file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                      QFileDevice::FileModificationTime))
                    return QString();
            }
            if (!QFile::rename(made, path))
                return QString();
        }
        if (!_rig->Pass())
            return QString();
        return path;
    }

    // "Frames", the times and the segments describe exactly frames 0 to k.
    QString DescriptionProblem(VideoFileParameters description, int k) const
    {
        if (int(description.Frames) != k + 1)
            return QStringLiteral("%1 frames instead of %2").arg(int(description.Frames)).arg(k + 1);
        if (quint64(description.StartTime) != _times.first() || quint64(description.EndTime) != _times.at(k))
            return QStringLiteral("wrong start or end time");
        const int segments = k < Fixture::PlaybackSecondSegment ? 1 : 2;
        if (description.GetContent().GetCategoriesCount() != segments)
            return QStringLiteral("%1 segments").arg(description.GetContent().GetCategoriesCount());
        return QString();
    }

    QString FrameProblem(const DeviceFrame& frame, int j) const
    {
        if (frame.Id != j)
            return QStringLiteral("id %1 instead of %2").arg(frame.Id).arg(j);
        if (frame.Timestamps != QList<quint64>{_times.at(j)})
            return QStringLiteral("frame %1: wrong capture time").arg(j);
        const QByteArray pixels(reinterpret_cast<const char*>(frame.GetPixels()), frame.Size);
        if (!Fixture::IsFrame(pixels, Fixture::PlaybackWidth, Fixture::PlaybackHeight, j))
            return QStringLiteral("frame %1: not its own picture").arg(j);
        return QString();
    }

    // Everything posted to the player's thread so far has run, and what it sent has arrived.
    void FlushViewer()
    {
        QMetaObject::invokeMethod(
            _viewer, [] {}, Qt::BlockingQueuedConnection);
        QCoreApplication::processEvents();
    }

    QTemporaryDir _whole;
    // The finished recording [0] and the unfinished one [1]: their bytes and clusters.
    QByteArray _bytes[2];
    QList<QPair<qint64, qint64>> _clusters[2];
    // Frame k's capture time, in both; one more after the last.
    QList<quint64> _times;
    std::unique_ptr<Rig> _rig;
    Test::SectionController _controller;
    QThread _viewerThread;
    Hv::Module::Processor::Video::ClipViewer* _viewer = nullptr;
    std::unique_ptr<ClipViewerSection> _section;
};

QTEST_MAIN(CutRecordingPlaybackTest)
#include "tst_CutRecordingPlayback.moc"
