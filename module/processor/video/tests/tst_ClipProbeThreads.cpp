// The recordings index kept current by its folder watcher, started through the
// inspection section without holding the controller thread, and asked for passes
// from several threads while lookups go on.

#include "ProbeRig.h"
#include "controller/section/InspectionSection.h"
#include "support/SectionController.h"

#include <QFile>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace Probe;

namespace
{
// An empty result stands for no recording found: the removal check below compares it with an empty
// QString.
QString PathOf(const Bucket& bucket)
{
    return bucket.GetString(QStringLiteral("Path"));
}
} // namespace

// Each test writes its clips into the folder of its own Rig, and clips that share an index start
// millions of time units apart, so a looked-up time points to one recording.
class ClipProbeThreadsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PrepareTests(); }

    void followsTheFoldersUnasked()
    {
        Rig rig(false);
        const Clip kept =
            WriteClip(rig.Day(QStringLiteral("2025.07.01"), QStringLiteral("K.mkv")), T0, 25, 10);
        const Clip doomed =
            WriteClip(rig.Day(QStringLiteral("2025.07.01"), QStringLiteral("D.mkv")), T0 + 5000000, 25, 10);
        const Clip renamed =
            WriteClip(rig.Day(QStringLiteral("2025.07.01"), QStringLiteral("R.mkv")), T0 + 9000000, 25, 10);
        // Kept out of the day folders at first. The later lookup by its times expects the path of
        // the copy, not this one.
        const Clip outside =
            WriteClip(rig.folder.path() + QStringLiteral("/staging/N.mkv"), T0 + 13000000, 25, 10);
        rig.Initialize();
        rig.ForgetAnswer();
        QCOMPARE(PathOf(rig.ByTime(kept.Times.at(2))), kept.Path);

        // Nothing calls the index from here on: only its watcher tells it.
        const QString copied = rig.Day(QStringLiteral("2025.07.02"), QStringLiteral("N.mkv"));
        // QFile::copy does not create directories. The day folder is new to the index as well, so
        // the watcher has to notice the folder and not just a file in it.
        QVERIFY(QDir().mkpath(QFileInfo(copied).absolutePath()));
        QVERIFY(QFile::copy(outside.Path, copied));
        QVERIFY(QFile::remove(doomed.Path));
        const QString newName = rig.Day(QStringLiteral("2025.07.01"), QStringLiteral("R2.mkv"));
        QVERIFY(QFile::rename(renamed.Path, newName));

        // QTRY macros evaluate their expression again at each poll, so ForgetAnswer has to be
        // inside the lambda to run before every lookup.
        const auto lookup = [&rig](quint64 time)
        {
            rig.ForgetAnswer();
            return PathOf(rig.ByTime(time));
        };
        QTRY_COMPARE_WITH_TIMEOUT(lookup(outside.Times.at(4)), QDir::cleanPath(copied), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(lookup(doomed.Times.at(4)), QString(), 30000);
        // The times are those of the clip written as R.mkv; only the path in the answer should
        // change.
        QTRY_COMPARE_WITH_TIMEOUT(lookup(renamed.Times.at(4)), QDir::cleanPath(newName), 30000);
        QCOMPARE(lookup(kept.Times.at(2)), kept.Path);
        // The new day folder is watched too: a file added there is found.
        const QString second = rig.Day(QStringLiteral("2025.07.02"), QStringLiteral("M.mkv"));
        // The copy is finished in staging and then renamed, so the day folder receives a whole
        // file instead of one still growing.
        QVERIFY(QFile::copy(kept.Path, rig.folder.path() + QStringLiteral("/staging/M.mkv")));
        QVERIFY(QFile::rename(rig.folder.path() + QStringLiteral("/staging/M.mkv"), second));
        // Checked once without polling, because the wait for N.mkv has already shown that the
        // index answers from this folder.
        QVERIFY(rig.probe->GetWatchedFolders().contains(QFileInfo(copied).absolutePath()));
        // M.mkv is a copy of K.mkv with the same times, so a lookup by time could not tell them
        // apart; it is asked for by name.
        QTRY_VERIFY_WITH_TIMEOUT(rig.ByName(second).IsExist(QStringLiteral("StartTime")), 30000);
        QCOMPARE(rig.probe->foreignPasses.load(), 0);
    }

    void startInspectionDoesNotWait()
    {
        Rig rig(false);
        const Clip clip =
            WriteClip(rig.Day(QStringLiteral("2025.07.03"), QStringLiteral("A.kel")), T0, 25, 10);
        rig.probe->Initialize(rig.settings);
        // The first pass has to be over before a hold is set, or the hold could catch that one
        // instead of the pass StartInspection asks for.
        QVERIFY(rig.WaitForPasses(1));
        Test::SectionController controller;
        Hv::Controller::Section::InspectionSection section(&controller, rig.probe);

        // Read before the request, so that before + 1 is the count once the held pass is through.
        const int before = rig.probe->GetPassCount();
        // Set before StartInspection, since the pass could otherwise run through before it is
        // held.
        rig.probe->HoldNextPass();
        section.StartInspection();
        // Back here while the pass it asked for is held on the index's thread.
        QVERIFY(rig.probe->WaitHeld());
        QCOMPARE(rig.probe->passThread.load(), &rig.thread);
        QCOMPARE(section.GetParameters().GetString(QStringLiteral("Extension")), QStringLiteral("kel"));
        QCOMPARE(rig.probe->GetParameters().GetString(QStringLiteral("Extension")), QStringLiteral("kel"));
        // A lookup does not wait for the pass either.
        QVERIFY(!bool(section.GetVideoFileInfo(rig.folder.path() + QStringLiteral("/none.kel")).Healty));
        rig.probe->Release();
        QVERIFY(rig.WaitForPasses(before + 1));
        const Hv::Setting::VideoFileParameters info = section.GetVideoFileInfo(clip.Path);
        QVERIFY(bool(info.Healty));
        QCOMPARE(quint64(info.StartTime), clip.Start());
        // The integer overload looks up by time, the string overload by path; both have to lead to
        // the same clip.
        QCOMPARE(PathOf(section.GetVideoFileInfo(qulonglong(clip.Times.at(5)))), clip.Path);
        QCOMPARE(section.GetStatus(), ModuleStatus::Ready);
        QCOMPARE(rig.probe->foreignPasses.load(), 0);
    }

    void passesFromThreeThreadsDuringLookups()
    {
        Rig rig(false);
        QList<Clip> clips;
        for (int i = 0; i < 3; ++i)
            clips << WriteClip(rig.Day(QStringLiteral("2025.07.04"), QStringLiteral("F%1.mkv").arg(i)),
                               T0 + quint64(i) * 5000000, 25, 10);
        rig.Initialize();
        // The threads hand back these same parameters, so their requests change nothing that a
        // lookup should find.
        const Bucket parameters = rig.probe->GetParameters();

        // Misses are counted and compared after the join: a failing QCOMPARE returns from its
        // function, and destroying threads that are still joinable would terminate the program.
        std::atomic<int> misses{0};
        std::atomic<bool> done{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < 3; ++t)
        {
            // t is captured by value because the loop changes it while the threads run.
            threads.emplace_back(
                [&, t]
                {
                    for (int k = 0; k < 40; ++k)
                    {
                        // The threads are out of step: at k = 0 they call SetParameters,
                        // OnStatusChanged and Start, at k = 1 OnStatusChanged, Start and
                        // SetParameters.
                        switch ((t + k) % 3)
                        {
                        case 0:
                            rig.probe->SetParameters(parameters);
                            break;
                        case 1:
                            rig.probe->OnStatusChanged(ModuleStatus::Idle);
                            break;
                        default:
                            rig.probe->Start();
                            break;
                        }
                        // Clip and frame follow k separately: k = 13 asks for frame 3 of clip 1.
                        // As 3 and 10 share no factor, 40 rounds cover all 30 pairs.
                        const Clip& clip = clips.at(k % 3);
                        const Bucket answer = rig.probe->SeakFrame(
                            Command(ControlFrameType::SeekByTime, qint64(clip.Times.at(k % 10))));
                        if (PathOf(answer) != clip.Path)
                            ++misses;
                    }
                });
        }
        // Lookups by path and by range from here meanwhile.
        int rounds = 0;
        while (!done.load() && rounds < 200)
        {
            const Bucket byName =
                rig.probe->SeakFrame(Command(ControlFrameType::OpenFile, 0, clips.at(1).Path));
            if (!Hv::Setting::VideoFileParameters(byName).Healty)
                ++misses;
            ControlFrame range = Command(ControlFrameType::SegmentsByTime);
            // The clips start at T0, T0 + 5000000 and T0 + 10000000, so the range takes in all
            // three and the answer has to hold three categories.
            range.Data.Add(QStringLiteral("SegmentStartTime"), T0);
            range.Data.Add(QStringLiteral("SegmentEndTime"), T0 + 20000000);
            if (rig.probe->SeakFrame(range).GetCategoriesCount() != 3)
                ++misses;
            ++rounds;
            QCoreApplication::processEvents();
        }
        for (std::thread& thread : threads)
            thread.join();
        done = true;
        QVERIFY(rig.Pass());
        QCOMPARE(misses.load(), 0);
        // Requests came from several threads, yet passes never overlapped; exactly 1 also shows
        // that at least one ran.
        QCOMPARE(rig.probe->mostAtOnce.load(), 1);
        QCOMPARE(rig.probe->foreignPasses.load(), 0);
    }
};

// Provides a QCoreApplication for event delivery without needing a display.
QTEST_GUILESS_MAIN(ClipProbeThreadsTest)
#include "tst_ClipProbeThreads.moc"
