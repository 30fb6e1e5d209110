// Every wait of a seek is bounded: a preroll that cannot complete ends the seek
// with 4107 once the wait time-out has passed, and the player afterwards either
// goes on reading frame-exactly or closes and opens files as before.

#include "GStreamerPlayer.h"
#include "HeldReader.h"
#include "PlaybackFixture.h"
#include "RecorderFixture.h"
#include "entity/DeviceFrame.h"

#include <QTemporaryDir>
#include <QtTest>

using Hv::Entity::DeviceFrame;
using Hv::Module::Utility::Video::GStreamerPlayer;

namespace
{

// The player with a hand on its video chain: Hold keeps every picture from the
// video sink, so no seek's preroll can complete until Release.
using HeldPlayer = Fixture::Held<GStreamerPlayer>;

} // namespace

class TestGStreamerPlayerSeekTimeout : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir _folder;
    Fixture::PlaybackFile _file;

private slots:
    void initTestCase()
    {
        Fixture::PrepareRecorderTests();
        QVERIFY(_folder.isValid());
        _file = Fixture::WritePlaybackFile(_folder.filePath(QStringLiteral("25.mkv")), 25);
    }

    void seekTimesOut_data()
    {
        QTest::addColumn<QString>("seek");
        QTest::addColumn<bool>("reopen");
        for (const char* seek : {"by index", "by time", "step"})
        {
            QTest::newRow(qPrintable(QStringLiteral("%1, then on").arg(QLatin1String(seek))))
                << QString::fromLatin1(seek) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, then closed").arg(QLatin1String(seek))))
                << QString::fromLatin1(seek) << true;
        }
    }

    void seekTimesOut()
    {
        QFETCH(QString, seek);
        QFETCH(bool, reopen);
        HeldPlayer player;
        player.OpenVideoFile(_file.Path);
        QCOMPARE(Fixture::PlayedFrameProblem(player.SeekVideoFrameByIndex(3), _file, 3), QString());

        QVERIFY(player.Hold());
        // Nothing can answer: the wait ends at its time-out, however short.
        player.SetWaitTimeout(200);
        const quint64 duration = 1000000000 / 25;
        int target = 0;
        const auto failure = Fixture::Failure(
            [&]()
            {
                if (seek == QLatin1String("by index"))
                    player.SeekVideoFrameByIndex(target = 30);
                else if (seek == QLatin1String("by time"))
                    player.SeekVideoFrameByTime(_file.Times.at(target = 30));
                else
                {
                    target = 4;
                    player.StepOneFrameForward();
                }
            });
        QCOMPARE(failure.first, 4107);
        const QString prefix =
            QStringLiteral("seek position error in file %1 for position %2. current value is ")
                .arg(_file.Path)
                .arg(quint64(target) * duration);
        QVERIFY2(failure.second.startsWith(prefix), qPrintable(failure.second));
        bool number = false;
        failure.second.mid(prefix.size()).toLongLong(&number);
        QVERIFY2(number, qPrintable(failure.second));

        player.SetWaitTimeout(GStreamerPlayer::DefaultCallTimeout);
        if (reopen)
        {
            // Closing does not wait for the held preroll.
            player.CloseVideoFile();
            player.Release();
            player.OpenVideoFile(_file.Path);
        }
        else
        {
            // The held picture arrives late; its preroll must not answer a later seek.
            player.Release();
        }
        for (int k : {target, 7, Fixture::PlaybackSecondSegment, 6})
            QCOMPARE(Fixture::PlayedFrameProblem(player.SeekVideoFrameByIndex(k), _file, k), QString());
        QCOMPARE(Fixture::PlayedFrameProblem(player.SeekVideoFrameByTime(_file.Times.at(33)), _file, 33), QString());
        QCOMPARE(Fixture::PlayedFrameProblem(player.StepOneFrameBackwards(), _file, 32), QString());
    }

    // A report of an earlier preroll that the bus delivers only after the next
    // seek has begun does not answer that seek: while its picture cannot come,
    // the seek ends with 4107, never with a frame that has no picture.
    void lateReportDoesNotAnswerASeek()
    {
        HeldPlayer player;
        player.OpenVideoFile(_file.Path);
        QCOMPARE(Fixture::PlayedFrameProblem(player.SeekVideoFrameByIndex(3), _file, 3), QString());
        QVERIFY(player.Hold());
        QVERIFY(player.ReportLateOnNextFlush());
        player.SetWaitTimeout(200);
        QString answered;
        const auto failure = Fixture::Failure(
            [&]() {
                answered =
                    QStringLiteral("answered: ") + Fixture::PlayedFrameProblem(player.SeekVideoFrameByIndex(30), _file, 30);
            });
        QVERIFY2(answered.isEmpty(), qPrintable(answered));
        QCOMPARE(failure.first, 4107);

        player.SetWaitTimeout(GStreamerPlayer::DefaultCallTimeout);
        player.Release();
        for (int k : {30, 7, Fixture::PlaybackSecondSegment, 6})
            QCOMPARE(Fixture::PlayedFrameProblem(player.SeekVideoFrameByIndex(k), _file, k), QString());
    }

    // A time-out on every wait: opening fails with 4004 and leaves nothing
    // behind; the next file opens normally.
    void openTimesOut()
    {
        HeldPlayer player;
        player.SetWaitTimeout(0);
        const auto failure = Fixture::Failure([&]() { player.OpenVideoFile(_file.Path); });
        QVERIFY2(failure.first == 4004 || failure.first == 4107, qPrintable(failure.second));
        player.CloseVideoFile();
        player.SetWaitTimeout(GStreamerPlayer::DefaultCallTimeout);
        player.OpenVideoFile(_file.Path);
        QCOMPARE(Fixture::PlayedFrameProblem(player.SeekVideoFrameByIndex(11), _file, 11), QString());
    }
};

QTEST_GUILESS_MAIN(TestGStreamerPlayerSeekTimeout)
#include "tst_GStreamerPlayerSeekTimeout.moc"
