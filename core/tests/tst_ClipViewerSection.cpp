// The playback section between a scripted recordings index, a scripted recorder and
// a scripted player on its own thread: which file each seek goes to, the retries of
// a seek whose file is not found, what is relayed, and how failures reach the operator.

#include "controller/section/ClipViewerSection.h"
#include "enum/ApplicationStatus.h"
#include "enum/ControlFrameType.h"
#include "support/ScriptedModules.h"
#include "support/ScriptedPlayback.h"
#include "support/SectionController.h"
#include "tool/Initializer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <memory>

using Hv::Controller::Section::ClipViewerSection;
using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::DeviceFrame;
using Hv::Entity::Parameter;
using Hv::Entity::ParameterName;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using namespace Test;

namespace
{
// Times in this file are whole microseconds, so one second is 1000000. The files' spans and the
// sought times are written as offsets from this base, which keeps comparisons exact.
constexpr quint64 T0 = Q_UINT64_C(1750000000000000);
const QString FileA = QStringLiteral("/recordings/2025.06.15/A.mkv");
const QString FileB = QStringLiteral("/recordings/2025.06.15/B.mkv");
const QString Recording = QStringLiteral("/recordings/2025.06.16/R.mkv");
// A: T0 .. T0 + 4 s; B: T0 + 10 s .. T0 + 14 s; the recording: T0 + 20 s .. T0 + 24 s.
const quint64 AStart = T0;
// A ends at T0 + 4 s and B at T0 + 14 s, so the gaps of six seconds before B and before the
// recording belong to no file. Tests that need a time without a file take 6, 7 or 8 s after T0;
// moving or lengthening a file must keep those values in the gap.
const quint64 BStart = T0 + 10000000;
const quint64 RStart = T0 + 20000000;
const quint64 Length = 4000000;

// ScriptedProcessor answers empty; a recorder that writes a file answers this way.
class WritingRecorder : public ScriptedProcessor
{
public:
    // Handed out whatever time the command asks for. While it is empty the recorder has no file to
    // offer, so a test that fills it must seek inside the recording's span itself.
    Bucket answer;
    bool throwing = false;
    Bucket SeakFrame(ControlFrame command) override
    {
        // The base call comes before the throw so that the attempt is counted in seeks even when
        // it fails; recorderExceptionsAreSwallowed relies on that count.
        ScriptedProcessor::SeakFrame(command);
        if (throwing)
            throw ErrorHandler(this, 4013, QStringLiteral("can not start seek on this parameter"), true);
        // A new Bucket is filled for each call instead of returning the member, so keys that a
        // caller adds go into the returned Bucket.
        Bucket copy;
        copy.Add(answer);
        return copy;
    }
};

// Wires one section to its three scripted partners. The player is served by its own thread, so its
// frames reach the test only while the test's event loop runs, whereas the index and the recorder
// stay in the test's thread. Tests reach the members directly to script answers and to read what
// was asked.
class Fixture
{
public:
    Fixture()
    {
        player = new ScriptedPlayer();
        player->MakeAsync(&thread);
        index = new ScriptedIndex();
        recorder = new WritingRecorder();
        // The lambda holds this and reads damagedAt at each call, so a test may set the damaged
        // time after construction. The fixture must stay at one address, which the unique_ptr in
        // the test class ensures.
        index->answer = [this](const ControlFrame& command) { return Answer(command); };
        section = std::make_unique<ClipViewerSection>(&controller, player, index, recorder);
        controller.SetApplicationStatus(ApplicationStatus::Ready);
    }

    ~Fixture()
    {
        // The player's thread ends first: a frame it sends while the section goes away would race
        // the section's disconnection inside Qt.
        thread.quit();
        // quit() only asks the event loop to end. Waiting here guarantees that the player's thread
        // has finished before the player is deleted below.
        thread.wait();
        // Reset by hand because a member is destroyed only after the destructor's body. Left to
        // itself, the section would outlive the player, index and recorder whose pointers it was
        // given.
        section.reset();
        delete player;
        delete index;
        delete recorder;
    }

    // What the index knows: A and B, plus a damaged file.
    Bucket Answer(const ControlFrame& command)
    {
        // Both ends of a span count as inside: T0 + 4000000 still finds A, T0 + 4000001 finds
        // nothing. A time outside A and B falls through to the damaged file and then to an empty
        // answer.
        const auto byTime = [this](qint64 time) -> Bucket
        {
            for (const auto& file : {qMakePair(FileA, AStart), qMakePair(FileB, BStart)})
            {
                if (time >= qint64(file.second) && time <= qint64(file.second + Length))
                    return MakeFileRecord(file.first, file.second, file.second + Length);
            }
            // Zero stands for no damaged file. Otherwise only the exact microsecond matches, so a
            // seek even one microsecond away gets an empty answer.
            if (damagedAt != 0 && time == qint64(damagedAt))
            {
                // This record has a path but also an error. The section turns the two into the
                // text and the code of the ErrorHandler that damagedFileReachesTheOperator
                // compares.
                Bucket broken;
                broken.Add(QStringLiteral("Path"), QStringLiteral("/recordings/broken.mkv"));
                broken.Add(QStringLiteral("Inspected"), 1);
                broken.Add(QStringLiteral("Healty"), 0);
                broken.Add(QStringLiteral("Error"), 4004);
                return broken;
            }
            return Bucket();
        };
        switch (command.Type)
        {
        case ControlFrameType::SeekByTime:
            return byTime(command.Time);
        case ControlFrameType::SeekByTimeAndOffset:
        {
            // A remote frame counts as 40000 µs, so an offset of 3 frames becomes 120000. Without
            // the key the offset is 0 and the lookup equals a plain time seek.
            const qint64 offset = command.Data.GetLongLong(QStringLiteral("RemoteFrameOffset"), 0) * 40000;
            // The shifted time decides the file, so an offset can carry a seek over a file's end:
            // T0 + 3960000 with 2 frames looks for T0 + 4040000 and finds nothing.
            Bucket file = byTime(command.Time + offset);
            // Added even if no file was found, so an answer to this type is never an empty Bucket.
            // A miss shows by the absent path.
            file.Add(QStringLiteral("RemoteFrameOffsetTime"), offset);
            return file;
        }
        // Both types are matched by the file name alone; the frame index and the time in the
        // command play no part. An unknown name, the recording's included, gives an empty answer.
        case ControlFrameType::OpenFile:
        case ControlFrameType::SeekByIndex:
            if (command.Name == FileA)
                return MakeFileRecord(FileA, AStart, AStart + Length);
            if (command.Name == FileB)
                return MakeFileRecord(FileB, BStart, BStart + Length);
            return Bucket();
        default:
            return Bucket();
        }
    }

    // The recorder's file, as ClipCapture answers for the file it writes.
    void RecorderWrites(qint64 remoteOffsetTime = 0)
    {
        Bucket record = MakeFileRecord(Recording, RStart, RStart + Length);
        // The offset is the caller's number and is not worked out from a command. A test that
        // seeks by 3 frames therefore has to pass 120000 itself.
        record.Add(QStringLiteral("RemoteFrameOffsetTime"), remoteOffsetTime);
        // Only prepared here. The test copies it to the recorder's answer when it wants the file
        // to appear, which fileFoundOnALaterAttempt uses to make the first attempt miss.
        recorderAnswer = record;
    }

    // Opens A through StartPlayback and waits for its frame 0.
    bool OpenA()
    {
        // The spy exists before playback starts, so a frame that arrives early is still counted.
        QSignalSpy frames(section.get(), &ClipViewerSection::NewFrame);
        section->StartPlayback(FileA);
        // The wait comes first in the condition: after a timeout the && stops there, and last() is
        // never called on an empty list.
        return WaitFor([&] { return frames.count() >= 1; }) &&
               frames.last().at(0).value<DeviceFrame>().Timestamps.value(0) == AStart;
    }

    quint64 LastFrameTime(QSignalSpy& frames) const
    {
        // With no frame yet the result is 0, which equals none of the files' times, so a
        // comparison fails plainly instead of reading from an empty list.
        return frames.isEmpty() ? 0 : frames.last().at(0).value<DeviceFrame>().Timestamps.value(0);
    }

    // Waits until the player has served everything queued so far and its signals have arrived.
    void Settle()
    {
        // The empty call is queued behind the player's earlier events and blocks until it has run,
        // so those events are done on return. It must be called from the test's thread; from the
        // player's own thread it would deadlock.
        QMetaObject::invokeMethod(
            player, [] {}, Qt::BlockingQueuedConnection);
        // Delivers what the player's thread queued for this one. The section may react by sending
        // the player another seek.
        QCoreApplication::processEvents();
        // The second round serves seeks that were sent while the first round's signals were
        // handled, then delivers their frames. One round would miss a seek that is repeated once
        // its file is open.
        QMetaObject::invokeMethod(
            player, [] {}, Qt::BlockingQueuedConnection);
        QCoreApplication::processEvents();
    }

    SectionController controller;
    QThread thread;
    // The fixture owns these three raw pointers and deletes them in its destructor; the section
    // only uses them.
    ScriptedPlayer* player = nullptr;
    ScriptedIndex* index = nullptr;
    WritingRecorder* recorder = nullptr;
    std::unique_ptr<ClipViewerSection> section;
    quint64 damagedAt = 0;
    Bucket recorderAnswer;
};

} // namespace

// Each test function, and each row of a data table, runs on a fresh Fixture, so scripted answers,
// recorded calls and retry counters do not carry over to the next one.
class ClipViewerSectionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt's standard locations point to separate test folders from here on, so nothing done
        // through them touches the user's own settings or data.
        QStandardPaths::setTestModeEnabled(true);
        Hv::Tool::Initializer::RegisterTypes();
    }

    void init()
    {
        _fixture = std::make_unique<Fixture>();
        // A shortcut into the fixture, valid only until cleanup() destroys it.
        _recorder = _fixture->recorder;
    }

    // Qt Test calls this after a failed check too, so the player's thread is stopped whatever the
    // outcome.
    void cleanup() { _fixture.reset(); }

    void startPlaybackShowsFrameZero()
    {
        QSignalSpy parameters(_fixture->section.get(), &ClipViewerSection::ParametersChanged);
        QSignalSpy statuses(_fixture->section.get(), &ClipViewerSection::StatusChanged);
        QVERIFY(_fixture->OpenA());
        QCOMPARE(_fixture->controller.GetApplicationStatus(), ApplicationStatus::Playback);
        QCOMPARE(_fixture->section->GetCurrentPath(), FileA);
        QCOMPARE(_fixture->section->GetCurrentTime(), AStart);
        const QList<ControlFrame> seeks = _fixture->player->Seeks();
        // Starting playback sends two commands in this order: one opens the file, with the path in
        // Data, and the next asks for frame 0 by index, with the path in Name.
        QCOMPARE(seeks.size(), 2);
        QCOMPARE(seeks.at(0).Type, ControlFrameType::OpenFile);
        QCOMPARE(seeks.at(0).Data.GetString(QStringLiteral("Path")), FileA);
        QCOMPARE(seeks.at(1).Type, ControlFrameType::SeekByIndex);
        QCOMPARE(seeks.at(1).Index, 0);
        QCOMPARE(seeks.at(1).Name, FileA);
        QVERIFY(parameters.count() >= 1);
        QVERIFY(!statuses.isEmpty());
        QCOMPARE(statuses.last().at(0).value<ModuleStatus>(), ModuleStatus::Ready);
    }

    void startPlaybackWhilePlayingStopsFirst()
    {
        QVERIFY(_fixture->OpenA());
        // Resumed on the player itself and not through the section, so the next check also shows
        // that the section reports its player's status.
        _fixture->player->Resume(ControlFrame());
        QCOMPARE(_fixture->section->GetStatus(), ModuleStatus::Running);
        // Created after A has been opened, so A's frame 0 is not in the count and the first frame
        // seen here belongs to B.
        QSignalSpy frames(_fixture->section.get(), &ClipViewerSection::NewFrame);
        _fixture->section->StartPlayback(FileB);
        // Checked without waiting: the stop has to be made within StartPlayback, before it
        // returns.
        QVERIFY(_fixture->player->Calls().contains(QStringLiteral("Stop")));
        QVERIFY(WaitFor([&] { return frames.count() >= 1; }));
        // The new file's frame 0.
        QCOMPARE(_fixture->LastFrameTime(frames), BStart);
        QCOMPARE(frames.last().at(0).value<DeviceFrame>().Id, qint64(0));
        QCOMPARE(_fixture->section->GetCurrentPath(), FileB);
    }

    void timeSeekIntoAnotherFileEndsOnTheSoughtFrame()
    {
        QVERIFY(_fixture->OpenA());
        QSignalSpy frames(_fixture->section.get(), &ClipViewerSection::NewFrame);
        // The seventh interval of B is neither its first nor its last frame, so a fall back to
        // frame 0 would show in the time.
        const quint64 sought = BStart + 7 * ScriptedPlayer::Interval;
        _fixture->section->SeekPlaybackFrameByTime(sought);
        QVERIFY(WaitFor([&] { return frames.count() >= 1; }));
        // WaitFor returns at the first frame. Settling afterwards gives a surplus frame the chance
        // to arrive, without which the count of 1 would prove little.
        _fixture->Settle();
        // The player opened B on the way; nothing sent it to frame 0 afterwards.
        QCOMPARE(frames.count(), 1);
        QCOMPARE(_fixture->LastFrameTime(frames), sought);
        QCOMPARE(_fixture->player->Seeks().last().Type, ControlFrameType::SeekByTime);
        QCOMPARE(_fixture->player->Seeks().last().Time, qint64(sought));
        QCOMPARE(_fixture->section->GetCurrentPath(), FileB);
        QCOMPARE(_fixture->section->GetCurrentTime(), sought);
    }

    void indexSeekGoesToTheCurrentFile()
    {
        QVERIFY(_fixture->OpenA());
        QSignalSpy frames(_fixture->section.get(), &ClipViewerSection::NewFrame);
        _fixture->section->SeekPlaybackFrameByIndex(12);
        QVERIFY(WaitFor([&] { return frames.count() >= 1; }));
        const ControlFrame seek = _fixture->player->Seeks().last();
        QCOMPARE(seek.Type, ControlFrameType::SeekByIndex);
        QCOMPARE(seek.Index, 12);
        // The caller gave only a number. The section adds the path of the file now open, since an
        // index means nothing without its file.
        QCOMPARE(seek.Name, FileA);
        QCOMPARE(_fixture->LastFrameTime(frames), AStart + 12 * ScriptedPlayer::Interval);
    }

    void seeksIgnoredByPlayerStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("timeSeeks");
        QTest::addColumn<bool>("indexSeeks");
        QTest::newRow("placeholder") << int(ModuleStatus::Placeholder) << false << false;
        QTest::newRow("failed") << int(ModuleStatus::Failed) << false << false;
        QTest::newRow("offline") << int(ModuleStatus::Offline) << false << false;
        // Idle is the one status here that treats the two kinds differently: a time can be looked
        // up without an open file, while an index seek is dropped.
        QTest::newRow("idle") << int(ModuleStatus::Idle) << true << false;
        QTest::newRow("ready") << int(ModuleStatus::Ready) << true << true;
        QTest::newRow("running") << int(ModuleStatus::Running) << true << true;
    }

    void seeksIgnoredByPlayerStatus()
    {
        QFETCH(int, status);
        QFETCH(bool, timeSeeks);
        QFETCH(bool, indexSeeks);
        // The status is set on the player, and the effect is read from the index: an ignored seek
        // is dropped before any file lookup.
        _fixture->player->SetStatus(ModuleStatus(status));
        _fixture->section->SeekPlaybackFrameByIndex(3);
        QCOMPARE(_fixture->index->Commands().size(), indexSeeks ? 1 : 0);
        // Both time seeks fall inside A, the second at AStart + 40000 + 2 × 40000 = AStart +
        // 120000. Each is found at once, so no retry adds to the count.
        _fixture->section->SeekPlaybackFrameByTime(AStart + 40000);
        _fixture->section->SeekPlaybackFrameByTimeAndOffset(AStart + 40000, 2);
        // Ready and Running give 1 + 2 = 3 commands, Idle gives 0 + 2 = 2, and the other rows give
        // 0.
        QCOMPARE(_fixture->index->Commands().size(), (indexSeeks ? 1 : 0) + (timeSeeks ? 2 : 0));
    }

    void retriesThenDropsSilently()
    {
        _fixture->player->SetStatus(ModuleStatus::Idle);
        QSignalSpy errors(_fixture->section.get(), &ClipViewerSection::ErrorOccurred);
        const quint64 nowhere = T0 + 7000000;
        QElapsedTimer clock;
        clock.start();
        _fixture->section->SeekPlaybackFrameByTime(nowhere);
        // The first attempt is made inside the call itself, so it is already counted here, with
        // five retries still to come.
        QCOMPARE(_fixture->index->CountTime(qint64(nowhere)), 1);
        QCOMPARE(_fixture->section->GetRetriesLeft(), 5);
        // A pending time of 0 means that the section has given the seek up. The limit of 10 s is
        // only a guard against hanging.
        QVERIFY(WaitFor([&] { return _fixture->section->GetPendingSeek().Time == 0; }, 10000));
        const qint64 elapsed = clock.elapsed();
        // One immediate attempt and five retries make six lookups.
        QCOMPARE(_fixture->index->CountTime(qint64(nowhere)), 6);
        // The recorder was asked each time as well.
        QCOMPARE(_recorder->seeks.load(), 6);
        // A lower bound only, as a loaded machine may take longer. Five retries in no less than
        // 450 ms are at least 90 ms apart on average, so they cannot all run in one burst.
        QVERIFY2(elapsed >= 450, qPrintable(QString::number(elapsed)));
        QCOMPARE(_fixture->section->GetRetriesLeft(), 0);
        QVERIFY(!_fixture->section->IsRetrying());
        // A seek without a file never reaches the player, raises no error and leaves the
        // application's status as it was.
        QVERIFY(_fixture->player->Seeks().isEmpty());
        QCOMPARE(errors.count(), 0);
        QCOMPARE(_fixture->controller.GetApplicationStatus(), ApplicationStatus::Ready);
    }

    void newTimeReplacesThePendingSeek()
    {
        _fixture->player->SetStatus(ModuleStatus::Idle);
        const quint64 first = T0 + 6000000;
        const quint64 second = T0 + 8000000;
        _fixture->section->SeekPlaybackFrameByTime(first);
        _fixture->section->SeekPlaybackFrameByTime(second);
        // The second time takes the first one's place and gets a full set of five retries; it does
        // not inherit what the first had left.
        QCOMPARE(qint64(_fixture->section->GetPendingSeek().Time), qint64(second));
        QCOMPARE(_fixture->section->GetRetriesLeft(), 5);
        // The same time again counts as one of its retries.
        _fixture->section->SeekPlaybackFrameByTime(second);
        QCOMPARE(_fixture->section->GetRetriesLeft(), 4);
        QVERIFY(WaitFor([&] { return _fixture->section->GetPendingSeek().Time == 0; }, 10000));
        // The first time keeps its single immediate attempt. The second is looked up once at its
        // first call, once at the repeated call and four times by the remaining retries, which
        // makes six.
        QCOMPARE(_fixture->index->CountTime(qint64(first)), 1);
        QCOMPARE(_fixture->index->CountTime(qint64(second)), 6);
    }

    void successfulSeekStopsTheRetries()
    {
        _fixture->player->SetStatus(ModuleStatus::Idle);
        QSignalSpy frames(_fixture->section.get(), &ClipViewerSection::NewFrame);
        const quint64 nowhere = T0 + 6000000;
        _fixture->section->SeekPlaybackFrameByTime(nowhere);
        QVERIFY(_fixture->section->IsRetrying());
        _fixture->section->SeekPlaybackFrameByTime(AStart + 80000);
        // Tested before any frame has arrived: finding the file is enough to end the old retries,
        // and the player's answer is not needed.
        QVERIFY(!_fixture->section->IsRetrying());
        QCOMPARE(_fixture->section->GetRetriesLeft(), 0);
        QVERIFY(WaitFor([&] { return frames.count() >= 1; }));
        // By now the player has answered the newer seek, and the abandoned time has still been
        // looked up only once.
        QCOMPARE(_fixture->index->CountTime(qint64(nowhere)), 1);
    }

    void fileFoundOnALaterAttempt()
    {
        _fixture->player->SetStatus(ModuleStatus::Idle);
        QSignalSpy frames(_fixture->section.get(), &ClipViewerSection::NewFrame);
        const quint64 later = RStart + 2 * ScriptedPlayer::Interval;
        // The index does not know the recording, and the recorder's answer is still empty, so this
        // attempt has to miss.
        _fixture->section->SeekPlaybackFrameByTime(later);
        QVERIFY(_fixture->section->IsRetrying());
        // The recorder starts answering for its file.
        _fixture->RecorderWrites();
        // The test makes no second call. The frame can only come from a retry that asks the
        // recorder again, so the answer must be in place before the five retries run out.
        _recorder->answer = _fixture->recorderAnswer;
        QVERIFY(WaitFor([&] { return frames.count() >= 1; }));
        QCOMPARE(_fixture->LastFrameTime(frames), later);
        QVERIFY(!_fixture->section->IsRetrying());
    }

    void damagedFileReachesTheOperator()
    {
        _fixture->player->SetStatus(ModuleStatus::Idle);
        // Set before the seek, and placed in the gap between A and B; inside a file's span the
        // healthy file would be returned first.
        _fixture->damagedAt = T0 + 6000000;
        QSignalSpy errors(_fixture->section.get(), &ClipViewerSection::ErrorOccurred);
        _fixture->section->SeekPlaybackFrameByTime(_fixture->damagedAt);
        QVERIFY(WaitFor([&] { return _fixture->section->GetPendingSeek().Time == 0; }, 10000));
        // The damaged record comes back on each of the six lookups, yet the operator is told once
        // for the whole seek.
        QCOMPARE(errors.count(), 1);
        const ErrorHandler error = errors.first().at(0).value<ErrorHandler>();
        QCOMPARE(error.Code, 4004);
        QCOMPARE(error.Text, QStringLiteral("/recordings/broken.mkv"));
        QCOMPARE(_fixture->index->CountTime(qint64(_fixture->damagedAt)), 6);
    }

    void remoteOffsetSeeks_data()
    {
        QTest::addColumn<bool>("recording");
        QTest::addColumn<int>("frames");
        QTest::addColumn<qint64>("recorderOffset");
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("playerTime");
        QTest::addColumn<QString>("path");
        // Into an indexed file: type 11, the player adds the offset the index found.
        QTest::newRow("indexed file") << false << 3 << qint64(0) << int(ControlFrameType::SeekByTimeAndOffset)
                                      << qint64(AStart + 400000) << FileA;
        // Into the file being recorded: type 12, the recorder's offset added here.
        QTest::newRow("file being recorded")
            << true << 3 << qint64(120000) << int(ControlFrameType::SeekInFile)
            << qint64(RStart + 400000 + 120000) << Recording;
        // Without any offset the time goes out unchanged but the type is still SeekInFile, so the
        // type follows from where the file was found and not from the offset.
        QTest::newRow("recorded, no offset") << true << 0 << qint64(0) << int(ControlFrameType::SeekInFile)
                                             << qint64(RStart + 400000) << Recording;
    }

    void remoteOffsetSeeks()
    {
        QFETCH(bool, recording);
        QFETCH(int, frames);
        QFETCH(qint64, recorderOffset);
        QFETCH(int, type);
        QFETCH(qint64, playerTime);
        QFETCH(QString, path);
        _fixture->player->SetStatus(ModuleStatus::Idle);
        if (recording)
        {
            _fixture->RecorderWrites(recorderOffset);
            _recorder->answer = _fixture->recorderAnswer;
        }
        // 0.4 s into a file of 4 s. Even with 120000 µs added the time stays well inside the same
        // file.
        const quint64 base = (recording ? RStart : AStart) + 400000;
        _fixture->section->SeekPlaybackFrameByTimeAndOffset(base, frames);
        QVERIFY(WaitFor([&] { return !_fixture->player->Seeks().isEmpty(); }));
        // The first command is taken because a seek into the recording may be sent again once the
        // file is open, which would make last() depend on timing.
        const ControlFrame seek = _fixture->player->Seeks().first();
        QCOMPARE(int(seek.Type), type);
        QCOMPARE(seek.Time, playerTime);
        QCOMPARE(seek.Name, path);
        QCOMPARE(seek.Data.GetString(QStringLiteral("Path")), path);
        // The index receives the frame count in the rows of the recording too, since it is asked
        // there as well although the recorder supplies the file.
        QCOMPARE(_fixture->index->Commands().first().Data.GetInt(QStringLiteral("RemoteFrameOffset")),
                 frames);
        QCOMPARE(_fixture->controller.GetApplicationStatus(), ApplicationStatus::Playback);
    }

    void seekIntoTheRecordingIsSentAgainOnceOpen()
    {
        // With A open the player has to change files, which is the case where the seek is
        // repeated.
        QVERIFY(_fixture->OpenA());
        _fixture->RecorderWrites();
        _recorder->answer = _fixture->recorderAnswer;
        QSignalSpy frames(_fixture->section.get(), &ClipViewerSection::NewFrame);
        const quint64 sought = RStart + 5 * ScriptedPlayer::Interval;
        _fixture->section->SeekPlaybackFrameByTime(sought);
        QVERIFY(WaitFor([&] { return frames.count() >= 1; }));
        _fixture->Settle();
        QCOMPARE(frames.count(), 1);
        QCOMPARE(_fixture->LastFrameTime(frames), sought);
        QList<ControlFrame> twelve;
        for (const ControlFrame& seek : _fixture->player->Seeks())
        {
            if (seek.Type == ControlFrameType::SeekInFile)
                twelve << seek;
        }
        // The same seek goes out twice: the first makes the player open the recording, the second
        // asks for the sought time in it. The operator still sees only one frame.
        QCOMPARE(twelve.size(), 2);
        QCOMPARE(twelve.at(1).Time, qint64(sought));
        // A second seek in the now open file goes once.
        _fixture->section->SeekPlaybackFrameByTime(sought + ScriptedPlayer::Interval);
        QVERIFY(WaitFor([&] { return frames.count() >= 2; }));
        _fixture->Settle();
        QCOMPARE(frames.count(), 2);
        QCOMPARE(_fixture->LastFrameTime(frames), sought + ScriptedPlayer::Interval);
    }

    void recorderExceptionsAreSwallowed()
    {
        _fixture->player->SetStatus(ModuleStatus::Idle);
        // The recorder now throws error 4013 on each seek. The section has to treat that like an
        // empty answer and go on retrying.
        _recorder->throwing = true;
        QSignalSpy errors(_fixture->section.get(), &ClipViewerSection::ErrorOccurred);
        _fixture->section->SeekPlaybackFrameByTime(T0 + 6000000);
        // Both checks follow without a wait, so the exception was caught within the call; had it
        // escaped, the test would have ended there.
        QCOMPARE(_recorder->seeks.load(), 1);
        QVERIFY(_fixture->section->IsRetrying());
        QCOMPARE(errors.count(), 0);
    }

    void failedSeekReachesTheOperator()
    {
        QVERIFY(_fixture->OpenA());
        QSignalSpy errors(_fixture->section.get(), &ClipViewerSection::ErrorOccurred);
        // Only the player's next seek fails. The one after it works again, so the test can tell a
        // late report from a second failure.
        _fixture->player->failNextSeek = 4107;
        _fixture->section->SeekPlaybackFrameByTime(AStart + 40000);
        // Needed for the order of events: without it the next seek could be made before the player
        // has failed the first, and there would be nothing to report yet.
        _fixture->Settle();
        // The failure is known once the player has finished that seek: the next one reports it.
        QSignalSpy frames(_fixture->section.get(), &ClipViewerSection::NewFrame);
        _fixture->section->SeekPlaybackFrameByTime(AStart + 80000);
        // No wait here, because the report is made inside the second call. That call also goes on
        // with its own seek, whose frame is checked below.
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().at(0).value<ErrorHandler>().Code, 4107);
        QCOMPARE(_fixture->controller.GetApplicationStatus(), ApplicationStatus::Playback);
        QVERIFY(WaitFor([&] { return frames.count() >= 1; }));
        QCOMPARE(_fixture->LastFrameTime(frames), AStart + 80000);
    }

    void placeholderPlayerCannotSeek()
    {
        // A player without a thread of its own, as the placeholders are: its queue throws 1.
        ScriptedPlayer placeholder;
        // Ready lets the seeks past the status check, so it is the player's missing queue that
        // stops them.
        placeholder.SetStatus(ModuleStatus::Ready);
        // A second section on the same controller, index and recorder. Being declared after the
        // placeholder it is destroyed first, so its player pointer stays valid throughout.
        ClipViewerSection section(&_fixture->controller, &placeholder, _fixture->index, _recorder);
        section.SeekPlaybackFrameByTime(AStart + 40000);
        section.StartPlayback(FileA);
        QVERIFY(placeholder.Seeks().isEmpty());
        // Opening a file normally moves the application to Playback. Here no command was accepted,
        // so the status has to stay at Ready, and neither call may let the exception out.
        QCOMPARE(_fixture->controller.GetApplicationStatus(), ApplicationStatus::Ready);
    }

    void brightnessAndContrastKeepThePosition_data()
    {
        // The key names both the setter to call and the player's parameter to read back.
        QTest::addColumn<QString>("key");
        QTest::newRow("brightness") << "Brightness";
        QTest::newRow("contrast") << "Contrast";
    }

    void brightnessAndContrastKeepThePosition()
    {
        QFETCH(QString, key);
        QVERIFY(_fixture->OpenA());
        // The baseline is taken after A is open, so the commands that opened it are not counted
        // against the setter.
        const int seeks = _fixture->player->Seeks().size();
        QSignalSpy parameters(_fixture->section.get(), &ClipViewerSection::ParametersChanged);
        if (key == QLatin1String("Brightness"))
            _fixture->section->SetPlaybackBrightness(40);
        else
            _fixture->section->SetPlaybackContrast(150);
        // Exactly one signal, already there when the setter returns.
        QCOMPARE(parameters.count(), 1);
        const Bucket player = _fixture->player->GetParameters();
        QCOMPARE(player.GetInt(key), key == QLatin1String("Brightness") ? 40 : 150);
        // The flag is gone from the player's own parameters after the relay.
        QVERIFY(!player.IsExist(key + QStringLiteral("Changed")));
        // Gives an unwanted seek time to reach the player before the commands are counted again.
        _fixture->Settle();
        QCOMPARE(_fixture->player->Seeks().size(), seeks);
    }

    void setParameterByName_data()
    {
        QTest::addColumn<int>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("expected");
        // The value arrives as text. 41.9 becomes 41, where rounding would give 42.
        QTest::newRow("brightness, cut toward zero") << int(ParameterName::Brightness) << "41.9"
                                                     << "Brightness" << 41;
        // The negative case separates cutting from rounding down: -2.5 becomes -2, while rounding
        // down would give -3.
        QTest::newRow("contrast") << int(ParameterName::Contrast) << "-2.5"
                                  << "Contrast" << -2;
        // In this row and the next, -1 is not a value that was set but the default of the final
        // lookup. It shows that the player has no such parameter.
        QTest::newRow("not a number") << int(ParameterName::Contrast) << "nan"
                                      << "Contrast" << -1;
        QTest::newRow("another name") << int(ParameterName::Gain) << "7"
                                      << "Gain" << -1;
    }

    void setParameterByName()
    {
        QFETCH(int, name);
        QFETCH(QString, value);
        QFETCH(QString, key);
        QFETCH(int, expected);
        Parameter parameter;
        parameter.Add(QStringLiteral("Name"), name);
        parameter.Add(QStringLiteral("Value"), value);
        _fixture->section->SetParameter(parameter);
        QCOMPARE(_fixture->player->GetParameters().GetInt(key, -1), expected);
    }

    void playbackOffset()
    {
        QVERIFY(_fixture->OpenA());
        QSignalSpy frames(_fixture->section.get(), &ClipViewerSection::NewFrame);
        // The current frame is sought again, 40000 µs later.
        _fixture->section->SetPlaybackOffset(0, 40000);
        QVERIFY(WaitFor([&] { return frames.count() >= 1; }));
        // The frame on show was AStart, so the new offset alone gives AStart + 40000 without any
        // seek by the test.
        QCOMPARE(_fixture->player->Seeks().last().Time, qint64(AStart + 40000));
        QCOMPARE(_fixture->LastFrameTime(frames), AStart + 40000);
        // The current time is the frame's less the offset.
        QCOMPARE(_fixture->section->GetCurrentTime(), AStart);
        _fixture->section->SeekPlaybackFrameByTime(AStart + 400000);
        QVERIFY(WaitFor([&] { return frames.count() >= 2; }));
        // 400000 asked for plus the offset of 40000 gives 440000 at the player.
        QCOMPARE(_fixture->player->Seeks().last().Time, qint64(AStart + 440000));
        _fixture->section->SeekPlaybackFrameByTimeAndOffset(AStart + 400000, 1);
        QVERIFY(WaitFor([&] { return frames.count() >= 3; }));
        // The index gets the time with the playback offset added but not the remote frame, which
        // travels separately in Data. The scripted index then adds 1 × 40000 and looks up AStart +
        // 480000.
        QCOMPARE(_fixture->index->Commands().last().Time, qint64(AStart + 440000));
        // The recording offset's parameter goes to the argument that is not read: back to 0.
        Parameter recordingOffset;
        recordingOffset.Add(QStringLiteral("Name"), int(ParameterName::RecordingOffset));
        recordingOffset.Add(QStringLiteral("Value"), 3);
        _fixture->section->SetParameter(recordingOffset);
        QCOMPARE(_fixture->section->GetPlaybackOffset(), qint64(0));
    }

    void stopPlayback()
    {
        _fixture->player->SetStatus(ModuleStatus::Idle);
        _fixture->section->StopPlayback();
        // With an idle player there is nothing to stop, so the request is not passed on. This has
        // to be checked before A is opened, as the list of calls keeps growing.
        QVERIFY(!_fixture->player->Calls().contains(QStringLiteral("Stop")));
        QVERIFY(_fixture->OpenA());
        _fixture->section->StopPlayback();
        QVERIFY(_fixture->player->Calls().contains(QStringLiteral("Stop")));
        // Stopping undoes what opening did: the application returns from Playback to Ready, and
        // the section reports the player's Idle.
        QCOMPARE(_fixture->controller.GetApplicationStatus(), ApplicationStatus::Ready);
        QCOMPARE(_fixture->section->GetStatus(), ModuleStatus::Idle);
    }

    void pauseResumeAndRelays()
    {
        QVERIFY(_fixture->OpenA());
        QSignalSpy errors(_fixture->section.get(), &ClipViewerSection::ErrorOccurred);
        ControlFrame resume;
        resume.Data.Add(QStringLiteral("Direction"), 1);
        _fixture->section->ResumePlayback(resume);
        QCOMPARE(_fixture->section->GetStatus(), ModuleStatus::Running);
        _fixture->section->PausePlayback(ControlFrame());
        QCOMPARE(_fixture->section->GetStatus(), ModuleStatus::Ready);
        // filter() keeps the entries that contain the text, so this holds even if an entry carries
        // more than the bare name.
        QCOMPARE(_fixture->player->Calls().filter(QStringLiteral("Resume")).size(), 1);
        // Queued so that the signal is emitted in the player's own thread and the relay has to
        // carry the error across threads.
        QMetaObject::invokeMethod(
            _fixture->player,
            [this] { emit _fixture->player->ErrorOccurred(ErrorHandler(_fixture->player, 4106)); },
            Qt::QueuedConnection);
        QVERIFY(errors.wait(5000));
        QCOMPARE(errors.first().at(0).value<ErrorHandler>().Code, 4106);
        // The section's parameters include the path of the file that its player has open.
        QCOMPARE(_fixture->section->GetParameters().GetString(QStringLiteral("Path")), FileA);
    }

private:
    std::unique_ptr<Fixture> _fixture;
    WritingRecorder* _recorder = nullptr;
};

// The main function creates an application object without a GUI, whose event loop the retries and
// the queued frames depend on.
QTEST_GUILESS_MAIN(ClipViewerSectionTest)
#include "tst_ClipViewerSection.moc"
