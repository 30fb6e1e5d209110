/*
 * Feeds hand-made control frames straight to the readers of ControllingSection and compares the
 * status or seek time they return, the signals they emit and the counters they keep. Frames come
 * from key=value text or JSON, and a probe gives access to the section's inner methods, so no
 * socket is involved. The readers remember the previous message, so a test that sends several
 * keeps one section and its order of messages matters. The recording commands are the exception to
 * the bare setup: they need a running controller with a scripted recorder.
 */
#include "controller/RunningController.h"
#include "support/ControllingSectionProbe.h"
#include "support/SectionController.h"
#include "support/TraceMessages.h"

#include "controller/section/ControllingSection.h"
#include "tool/Initializer.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

using namespace Test;
using Hv::Controller::Section::ControllingSection;
using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Enum::ApplicationMode;
using Hv::Enum::ControlStatus;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;

namespace
{

// A Corvisk frame from "key=value,key=value".
ControlFrame Corvisk(const QString& pairs)
{
    ControlFrame frame;
    frame.Marker = 1;
    frame.Type = ControlFrameType::BroadcastMessage;
    // An empty text leaves Data as default-constructed, which gives a frame with no keys.
    if (!pairs.isEmpty())
        frame.Data = Bucket(pairs);
    return frame;
}

// An Orbek frame carrying a JSON document, as the multicast module makes it.
ControlFrame Orbek(const QByteArray& json)
{
    ControlFrame frame;
    frame.Marker = 1;
    frame.Type = ControlFrameType::MulticastMessage;
    // Text that does not parse gives a null document without any failure here, so a typo in a
    // row's JSON shows up only as values that read as absent.
    frame.Data.SetJson(QJsonDocument::fromJson(json));
    return frame;
}

// A section with nothing around it but a controller that knows the application mode.
struct Bench
{
    // The five null arguments stand where the section's neighbours would be, so only code paths
    // that never reach them can run on this bench. The spies are attached before the first
    // message, so their counts start at zero.
    explicit Bench(ApplicationMode mode = ApplicationMode::Online)
        : controller(mode), section(&controller, nullptr, nullptr, nullptr, nullptr, nullptr),
          probe(&section), times(&section, &ControllingSection::MasterTimeChanged),
          errors(&section, &ControllingSection::ErrorOccurred)
    {
    }

    // Reads a status message and stores what it yields, as the section does.
    ControlStatus Status(const ControlFrame& frame)
    {
        // The reader only returns the status. Storing it is a separate step, and later messages
        // depend on it: after Status=1024 gives Ready, an unknown code can keep Ready only because
        // it was stored here.
        const ControlStatus status = probe.ProcessStatusUpdate(frame);
        probe.SetMasterStatus(status);
        return status;
    }

    // Without a signal this gives the largest 64-bit value instead of 0, because 0 is an expected
    // time in many rows and a missing signal must not look like one.
    qulonglong LastTime() const { return times.isEmpty() ? ~0ULL : times.last().at(0).toULongLong(); }

    // The order of these members matters: the section takes the controller's address, and the
    // probe and spies take the section's. Destruction runs in reverse, so nothing outlives what it
    // points to.
    SectionController controller;
    ControllingSection section;
    ControllingSectionProbe probe;
    QSignalSpy times;
    QSignalSpy errors;
};

// The test controller with its controlling section in reach.
class SectionsInReach : public TestController
{
public:
    // Hands out the inherited pointer so that a probe can be placed on the section of a running
    // controller.
    ControllingSection* Controlling() const { return _controllingSection; }
};

} // namespace

// Qt Test runs the private slots in the order they are declared and pairs a slot with its rows by
// the _data suffix, so both names have to change together. init runs before every row, not once
// per slot.
class ControllingReadersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void classifiesFrames_data();
    void classifiesFrames();
    void corviskStatus_data();
    void corviskStatus();
    void missingArrivalIsTracedAndSignalled();
    void orbekStatus_data();
    void orbekStatus();
    void orbekArrivalsAreCountedOnce();
    void offlineStatusChangesNothing();
    void corviskPlayback();
    void orbekPlayback();
    void jsonAction_data();
    void jsonAction();
    void recordingCommandsReachTheRecorder_data();
    void recordingCommandsReachTheRecorder();
    void randomFramesNeverFail();

private:
    // Holds the directory the process works in. Replacing it in init deletes the previous one with
    // its trace files, and the last one goes with the test object.
    std::unique_ptr<QTemporaryDir> _dir;
};

void ControllingReadersTest::initTestCase()
{
    // Redirects Qt's standard paths to test locations, so the user's own settings and data stay
    // untouched. It has to come before anything asks for such a path.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName("KelvaroControllingReadersTest");
    Hv::Tool::Initializer::RegisterTypes();
    // Registered under its fully qualified name, since Qt looks up argument types by the name
    // spelled in a signal's signature.
    qRegisterMetaType<ControlStatus>("Hv::Enum::ControlStatus");
    // Raises the pool to at least 16 threads and never lowers it: a limit of 4 becomes 16, a limit
    // of 32 stays.
    QThreadPool::globalInstance()->setMaxThreadCount(
        qMax(16, QThreadPool::globalInstance()->maxThreadCount()));
}

void ControllingReadersTest::init()
{
    // Trace files go into the working directory: a fresh one for every case.
    _dir = std::make_unique<QTemporaryDir>();
    // A failure here makes Qt Test skip the test function, so no case runs in a leftover
    // directory.
    QVERIFY(_dir->isValid());
    QVERIFY(QDir::setCurrent(_dir->path()));
}

void ControllingReadersTest::classifiesFrames_data()
{
    // The type is a plain number that the body casts, so a row can also use values outside the two
    // families, such as 6 or 0.
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("corvisk");
    QTest::addColumn<bool>("orbek");
    QTest::addColumn<bool>("status");
    QTest::addColumn<bool>("mouseMove");

    // A Corvisk frame counts as both status and move whatever it contains: this one has no keys at
    // all.
    QTest::newRow("Corvisk: both") << 2 << QByteArray() << true << false << true << true;
    QTest::newRow("Orbek status") << 3 << QByteArray(R"({"cameras":{}})") << false << true << true << false;
    QTest::newRow("Orbek mouse move")
        << 3 << QByteArray(R"({"mousemove":{}})") << false << true << false << true;
    // The presence of the key decides, not its value: mousemove is a number here instead of an
    // object, and the frame is still a move.
    QTest::newRow("Orbek with both") << 3 << QByteArray(R"({"cameras":{},"mousemove":1})") << false << true
                                     << true << true;
    QTest::newRow("Orbek with neither") << 3 << QByteArray(R"({"x":1})") << false << true << false << false;
    // The type is checked before the content, so a document that would be a status under type 3 is
    // nothing under type 6.
    QTest::newRow("other type with a status document")
        << 6 << QByteArray(R"({"cameras":{}})") << false << false << false << false;
    QTest::newRow("no type") << 0 << QByteArray() << false << false << false << false;
}

void ControllingReadersTest::classifiesFrames()
{
    QFETCH(int, type);
    QFETCH(QByteArray, json);
    Bench bench;
    // Empty JSON selects a Corvisk frame without keys. The type is overwritten afterwards, which
    // lets a row combine any content with any type.
    ControlFrame frame = json.isEmpty() ? Corvisk(QString()) : Orbek(json);
    frame.Type = ControlFrameType(type);
    QTEST(bench.probe.IsCorviskCommand(frame), "corvisk");
    QTEST(bench.probe.IsOrbekCommand(frame), "orbek");
    QTEST(bench.probe.IsStatusCommand(frame), "status");
    QTEST(bench.probe.IsMouseMoveCommand(frame), "mouseMove");
    // A frame of neither family yields Disconnected and emits no time, whereas a frame that is
    // read online emits exactly one.
    if (type != 2 && type != 3)
    {
        QCOMPARE(bench.probe.ProcessStatusUpdate(frame), ControlStatus::Disconnected);
        QCOMPARE(bench.times.count(), 0);
    }
}

void ControllingReadersTest::corviskStatus_data()
{
    // Each message is read in turn and what it yields becomes the master status.
    QTest::addColumn<QStringList>("messages");
    // The status and time lists need one entry per message, as the body indexes them together. The
    // error and arrival columns are totals after the last message.
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<QList<qulonglong>>("times");
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("arrivalCount");

    // The signalled time is RaceTime divided by 1000: 5000000 becomes 5000.
    QTest::newRow("running") << QStringList{"Status=2048,Arrivals=0,RaceTime=5000000"} << QList<int>{4}
                             << QList<qulonglong>{5000} << 0 << 0;
    QTest::newRow("repeat changes only the time")
        << QStringList{"Status=18432,Arrivals=0,RaceTime=1000000", "Status=18432,Arrivals=0,RaceTime=2500000"}
        << QList<int>{4, 4} << QList<qulonglong>{1000, 2500} << 0 << 0;
    // The first message stores count 0. The second repeats the code with count 1, so an arrival
    // message must have been lost: it yields Arrival and one error. The third matches the stored
    // count and is running again.
    QTest::newRow("a moved count is a missing arrival")
        << QStringList{"Status=2048,Arrivals=0", "Status=2048,Arrivals=1", "Status=2048,Arrivals=1"}
        << QList<int>{4, 5, 4} << QList<qulonglong>{0, 0, 0} << 1 << 1;
    // This code announces an arrival itself, so the count may move from 1 to 2 without an error,
    // and the status stays Arrival even when the count does not move.
    QTest::newRow("6144 only updates the count")
        << QStringList{"Status=6144,Arrivals=1", "Status=6144,Arrivals=2", "Status=6144,Arrivals=2"}
        << QList<int>{5, 5, 5} << QList<qulonglong>{0, 0, 0} << 0 << 2;
    // The count is taken over from the message, not incremented: it goes from 1 to 3 in one step.
    QTest::newRow("22528 only updates the count")
        << QStringList{"Status=2048,Arrivals=0", "Status=22528,Arrivals=1", "Status=22528,Arrivals=3"}
        << QList<int>{4, 5, 5} << QList<qulonglong>{0, 0, 0} << 0 << 3;
    // The first 777 keeps Ready but is remembered as the last code. The second is therefore a
    // repeat, and its count going from 0 to 4 is treated as a missing arrival, with status 5 and
    // one error.
    QTest::newRow("an unknown code is stored, the status kept")
        << QStringList{"Status=1024", "Status=777,Arrivals=0", "Status=777,Arrivals=4"} << QList<int>{3, 3, 5}
        << QList<qulonglong>{0, 0, 0} << 1 << 4;
    // While idle, the count in the message is ignored: it stays 0 although 3 is reported, and the
    // difference raises no error.
    QTest::newRow("repeated idle with arrivals")
        << QStringList{"Status=512,Arrivals=3", "Status=512,Arrivals=3", "Status=512,Arrivals=3"}
        << QList<int>{2, 2, 2} << QList<qulonglong>{0, 0, 0} << 0 << 0;
    QTest::newRow("repeated ready with a new count")
        << QStringList{"Status=1024,Arrivals=0", "Status=1024,Arrivals=5"} << QList<int>{3, 3}
        << QList<qulonglong>{0, 0} << 0 << 0;
    // Idle clears the count of 4 even though its own message still reports 4.
    QTest::newRow("idle resets the count") << QStringList{"Status=6144,Arrivals=4", "Status=512,Arrivals=4"}
                                           << QList<int>{5, 2} << QList<qulonglong>{0, 0} << 0 << 0;
    // 2400000000 is above the signed 32-bit limit of 2147483647, so the race time has to be read
    // in 64 bits.
    QTest::newRow("a 40-minute race") << QStringList{"Status=2048,RaceTime=2400000000"} << QList<int>{4}
                                      << QList<qulonglong>{2400000} << 0 << 0;
    // A race time of 0 falls back to runningtime, scaled the same way: 7000 becomes 7.
    QTest::newRow("running time when the race time is 0")
        << QStringList{"Status=2048,RaceTime=0,runningtime=7000"} << QList<int>{4} << QList<qulonglong>{7}
        << 0 << 0;
    // Text that is not a number and a negative time both read as 0. No code is recognised, so the
    // fresh section stays Disconnected, yet the time signal is still emitted.
    QTest::newRow("nothing readable") << QStringList{"Status=abc,Arrivals=x,RaceTime=-5"} << QList<int>{0}
                                      << QList<qulonglong>{0} << 0 << 0;
    // Values too large for 64 bits read as 0; they neither wrap round nor stop at the maximum.
    QTest::newRow("numbers beyond 64 bits")
        << QStringList{"Status=99999999999999999999,Arrivals=99999999999999999999,RaceTime="
                       "99999999999999999999"}
        << QList<int>{0} << QList<qulonglong>{0} << 0 << 0;
}

void ControllingReadersTest::corviskStatus()
{
    QFETCH(QStringList, messages);
    QFETCH(QList<int>, statuses);
    QFETCH(QList<qulonglong>, times);
    Bench bench;
    for (int i = 0; i < messages.size(); ++i)
    {
        QCOMPARE(int(bench.Status(Corvisk(messages.at(i)))), statuses.at(i));
        // Exactly one time signal per message, including repeats that leave the status alone.
        QCOMPARE(bench.times.count(), i + 1);
        QCOMPARE(bench.LastTime(), times.at(i));
    }
    QTEST(int(bench.errors.count()), "errors");
    QTEST(bench.probe.ArrivalCount(), "arrivalCount");
}

void ControllingReadersTest::missingArrivalIsTracedAndSignalled()
{
    Bench bench;
    // The first message changes the code, so its count of 2 is accepted silently. Only a repeated
    // code with a different count reports a missing arrival.
    bench.Status(Corvisk("Status=2048,Arrivals=2"));
    QCOMPARE(bench.Status(Corvisk("Status=2048,Arrivals=3")), ControlStatus::Arrival);
    QCOMPARE(bench.errors.count(), 1);
    const ErrorHandler error = bench.errors.at(0).at(0).value<ErrorHandler>();
    QCOMPARE(error.Code, 4203);
    QCOMPARE(error.Text, QString("Missing arrival"));
    QVERIFY(error.RetryAllowed);
    QCOMPARE(error.Sender, QString("Hv::Controller::Section::ControllingSection"));
    // The comparison is with the whole list, so it also proves that one message was written. That
    // works because init gave this case an empty directory.
    QCOMPARE(TraceMessages("MissingArrivals"),
             QStringList{"Arrival signal was missing for index 3 with last index 2"});
    // The marker code is stored: the next running message is a change again.
    QCOMPARE(bench.probe.LastCorviskStatus(), ControllingSection::MissingArrivalCode);
    QCOMPARE(bench.Status(Corvisk("Status=2048,Arrivals=3")), ControlStatus::Running);
}

void ControllingReadersTest::orbekStatus_data()
{
    QTest::addColumn<QByteArray>("json");
    // The master status set before reading; it is what must come back when the document decides
    // nothing.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("status");
    QTest::addColumn<qulonglong>("time");
    QTest::addColumn<QString>("currentTime");
    QTest::addColumn<int>("arrivals");

    // The race lacks the scoreboard flag, so neither its status 4 nor its race time is used:
    // status 3 is kept and time 0 is signalled. The computer time is still written, divided by
    // 1000.
    QTest::newRow("no race on the scoreboard")
        << QByteArray(
               R"({"cameras":{"A":1},"computertime":1700000000123456,"races":[{"status":4,"racetime":9000000}]})")
        << 3 << 3 << qulonglong(0) << "1700000000123" << 0;
    QTest::newRow("scoreboard flag must be true, not a text")
        << QByteArray(R"({"computertime":5000,"races":[{"toscoreboard":"true","status":1}]})") << 4 << 4
        << qulonglong(0) << "5" << 0;
    // The division drops the remainder: 1500 becomes 1.
    QTest::newRow("idle") << QByteArray(R"({"races":[{"toscoreboard":true,"status":2,"racetime":1500}]})")
                          << 4 << 2 << qulonglong(1) << "0" << 0;
    QTest::newRow("ready") << QByteArray(R"({"races":[{"toscoreboard":true,"status":3}]})") << 2 << 3
                           << qulonglong(0) << "0" << 0;
    // A fractional race time is accepted and cut, so 61000000.6 gives 61000. A last arrival time
    // of 0 means there has been none.
    QTest::newRow("running, no arrival")
        << QByteArray(
               R"({"races":[{"toscoreboard":true,"status":4,"racetime":61000000.6,"lastarrivaltime":0}]})")
        << 3 << 4 << qulonglong(61000) << "0" << 0;
    // Pending arrivals give the Arrival status but leave the count at 0; only a new last arrival
    // time is counted.
    QTest::newRow("running with arrivals pending")
        << QByteArray(R"({"races":[{"toscoreboard":true,"status":4,"arrivalspending":true}]})") << 4 << 5
        << qulonglong(0) << "0" << 0;
    QTest::newRow("a new arrival time")
        << QByteArray(R"({"races":[{"toscoreboard":true,"status":4,"lastarrivaltime":77}]})") << 4 << 5
        << qulonglong(0) << "0" << 1;
    QTest::newRow("status 6 is running") << QByteArray(R"({"races":[{"toscoreboard":true,"status":6}]})") << 2
                                         << 4 << qulonglong(0) << "0" << 0;
    QTest::newRow("unknown race status keeps the master's")
        << QByteArray(R"({"races":[{"toscoreboard":true,"status":9}]})") << 3 << 3 << qulonglong(0) << "0"
        << 0;
    // Flagged races are read in order. The first counts an arrival for time 5, the unflagged one
    // is skipped and so does not reset that count, and the third sets the final status 4 and time
    // 8.
    QTest::newRow("the last flagged race decides")
        << QByteArray(
               R"({"races":[{"toscoreboard":true,"status":4,"lastarrivaltime":5,"racetime":3000},)"
               R"({"toscoreboard":false,"status":1},{"toscoreboard":true,"status":5,"racetime":8000}]})")
        << 2 << 4 << qulonglong(8) << "0" << 1;
    // Integer division rounds toward zero, so -1999 gives -1 and not -2.
    QTest::newRow("negative computer time truncates toward zero")
        << QByteArray(R"({"computertime":-1999,"races":[]})") << 2 << 2 << qulonglong(0) << "-1" << 0;
    // 1e30 and 1e300 do not fit in 64 bits, and converting such a double directly is undefined in
    // C++, so the range has to be checked first.
    QTest::newRow("numbers beyond 64 bits read 0")
        << QByteArray(R"({"computertime":1e30,"races":[{"toscoreboard":true,"status":4,"racetime":1e300}]})")
        << 2 << 4 << qulonglong(0) << "0" << 0;
    // A number given as text reads as 0, and races given as an object instead of an array holds no
    // race, even though the object looks like one.
    QTest::newRow("wrong types") << QByteArray(
                                        R"({"computertime":"5","races":{"toscoreboard":true,"status":3}})")
                                 << 4 << 4 << qulonglong(0) << "0" << 0;
}

void ControllingReadersTest::orbekStatus()
{
    QFETCH(QByteArray, json);
    QFETCH(int, before);
    Bench bench;
    bench.probe.SetMasterStatus(ControlStatus(before));
    const ControlFrame frame = Orbek(json);
    QTEST(int(bench.probe.ProcessOrbekStatusUpdate(frame)), "status");
    // The time is signalled once even when no race was found.
    QCOMPARE(bench.times.count(), 1);
    QTEST(bench.LastTime(), "time");
    // Written into the shared data: the recording command made from this frame carries it.
    QTEST(frame.Data.GetString("CurrentTime"), "currentTime");
    QTEST(bench.probe.ArrivalCount(), "arrivals");
}

void ControllingReadersTest::orbekArrivalsAreCountedOnce()
{
    Bench bench;
    const QByteArray arrival =
        R"({"cameras":{},"races":[{"toscoreboard":true,"status":4,"lastarrivaltime":100}]})";
    // Differs from the first document only in its last arrival time, 250 instead of 100, so
    // nothing else can cause the second arrival.
    const QByteArray next =
        R"({"cameras":{},"races":[{"toscoreboard":true,"status":4,"lastarrivaltime":250}]})";
    QCOMPARE(bench.Status(Orbek(arrival)), ControlStatus::Arrival);
    QCOMPARE(bench.probe.ArrivalCount(), 1);
    // The same arrival time again: the race is running.
    QCOMPARE(bench.Status(Orbek(arrival)), ControlStatus::Running);
    QCOMPARE(bench.probe.ArrivalCount(), 1);
    QCOMPARE(bench.Status(Orbek(next)), ControlStatus::Arrival);
    QCOMPARE(bench.probe.ArrivalCount(), 2);
    // Idle forgets the count and the last arrival time.
    QCOMPARE(bench.Status(Orbek(R"({"races":[{"toscoreboard":true,"status":1}]})")), ControlStatus::Idle);
    QCOMPARE(bench.probe.ArrivalCount(), 0);
    QCOMPARE(bench.probe.LastOrbekArrivalTime(), qint64(0));
    // 250 was already counted above. It is an arrival again only because idle set the remembered
    // time back to 0.
    QCOMPARE(bench.Status(Orbek(next)), ControlStatus::Arrival);
}

void ControllingReadersTest::offlineStatusChangesNothing()
{
    Bench bench(ApplicationMode::Offline);
    // Ready differs from both a fresh section's status and the running status in the messages
    // below, so an accidental update would show.
    bench.probe.SetMasterStatus(ControlStatus::Ready);
    const ControlFrame orbek = Orbek(R"({"computertime":5000,"races":[{"toscoreboard":true,"status":4}]})");
    QCOMPARE(bench.probe.ProcessStatusUpdate(orbek), ControlStatus::Ready);
    QCOMPARE(bench.probe.ProcessStatusUpdate(Corvisk("Status=2048,Arrivals=7,RaceTime=5000")),
             ControlStatus::Ready);
    QCOMPARE(bench.times.count(), 0);
    QVERIFY(!orbek.Data.IsExist("CurrentTime"));
    QCOMPARE(bench.probe.ArrivalCount(), 0);
    QCOMPARE(bench.probe.LastCorviskStatus(), 0);
}

void ControllingReadersTest::corviskPlayback()
{
    Bench bench;
    const quint64 start = 1700000000000ULL;
    const auto command = [](const QString& pairs) { return Corvisk(pairs); };
    // Start and preview are added in milliseconds and the sum is multiplied by 1000: 1700000000000
    // + 83450 gives 1700000083450000.
    QCOMPARE(bench.probe.ProcessPlaybackCommandCorvisk(
                 command("RaceStartTime=1700000000000,PreviewRaceTime=83450,RemoteTrakkelOffset=2")),
             (start + 83450) * 1000);
    QCOMPARE(bench.probe.LastRemoteOffset(), 2);
    // The same command again: no seek.
    QCOMPARE(bench.probe.ProcessPlaybackCommandCorvisk(
                 command("RaceStartTime=1700000000000,PreviewRaceTime=83450,RemoteTrakkelOffset=2")),
             quint64(0));
    // Only the offset changed: a seek.
    QCOMPARE(bench.probe.ProcessPlaybackCommandCorvisk(
                 command("RaceStartTime=1700000000000,PreviewRaceTime=83450,RemoteTrakkelOffset=3")),
             (start + 83450) * 1000);
    // A CK4 text seeks to the same time as its milliseconds.
    QCOMPARE(bench.probe.ProcessPlaybackCommandCorvisk(
                 command("RaceStartTime=1700000000000,PreviewRaceTime=1:23.45")),
             (start + 83450) * 1000);
    // A start time of 0 means no seek, whatever the preview says.
    QCOMPARE(bench.probe.ProcessPlaybackCommandCorvisk(command("RaceStartTime=0,PreviewRaceTime=12")),
             quint64(0));
    QCOMPARE(bench.probe.ProcessPlaybackCommandCorvisk(command("RaceStartTime=5")), quint64(0));
    // A preview text without a time counts as 0, giving (5 + 0) * 1000 = 5000, while a missing
    // preview in the line above gives no seek.
    QCOMPARE(bench.probe.ProcessPlaybackCommandCorvisk(command("RaceStartTime=5,PreviewRaceTime=NO GPS")),
             quint64(5000));
    QCOMPARE(bench.probe.ProcessPlaybackCommandCorvisk(command("RaceStartTime=abc,PreviewRaceTime=1.0")),
             quint64(0));
}

void ControllingReadersTest::orbekPlayback()
{
    Bench bench;
    const auto move = [](const QByteArray& inside) { return Orbek("{\"mousemove\":" + inside + "}"); };
    // The computer time is returned unchanged, without the factor of 1000 used for Corvisk.
    QCOMPARE(bench.probe.ProcessPlaybackCommandOrbek(
                 move(R"({"computer":1700000000123456,"remotetrakkeloffset":2})")),
             quint64(1700000000123456ULL));
    QCOMPARE(bench.probe.LastRemoteOffset(), 2);
    QCOMPARE(bench.probe.ProcessPlaybackCommandOrbek(
                 move(R"({"computer":1700000000123456,"remotetrakkeloffset":2})")),
             quint64(0));
    // A missing offset reads as 0. That differs from the remembered 2, so the same time seeks
    // again.
    QCOMPARE(bench.probe.ProcessPlaybackCommandOrbek(move(R"({"computer":1700000000123456})")),
             quint64(1700000000123456ULL));
    QCOMPARE(bench.probe.LastRemoteOffset(), 0);
    QCOMPARE(bench.probe.ProcessPlaybackCommandOrbek(move(R"({"camera":"A"})")), quint64(0));
    QCOMPARE(bench.probe.ProcessPlaybackCommandOrbek(move(R"({"computer":0})")), quint64(0));
    // Only a JSON number is accepted; the same digits as text give no seek.
    QCOMPARE(bench.probe.ProcessPlaybackCommandOrbek(move(R"({"computer":"1700000000123456"})")), quint64(0));
    QCOMPARE(bench.probe.ProcessPlaybackCommandOrbek(move(R"({"computer":1e40})")), quint64(0));
    QCOMPARE(bench.probe.ProcessPlaybackCommandOrbek(move(R"(5)")), quint64(0));
    // The value is looked for inside mousemove only, so a computer key under cameras is ignored.
    QCOMPARE(bench.probe.ProcessPlaybackCommandOrbek(Orbek(R"({"cameras":{"computer":5}})")), quint64(0));
    // An unreadable offset does not block the seek; the time alone decides here.
    QCOMPARE(bench.probe.ProcessPlaybackCommandOrbek(move(R"({"computer":42,"remotetrakkeloffset":"x"})")),
             quint64(42));
}

void ControllingReadersTest::jsonAction_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("content");
    QTest::addColumn<quint64>("time");

    // The action time is multiplied by 1000 to give the seek time, and 0 stands for no seek.
    QTest::newRow("Corvisk action") << 2 << "ActionType=1,ActionTime=1700000000000"
                                    << quint64(1700000000000000ULL);
    QTest::newRow("Corvisk no action") << 2 << "ActionType=0,ActionTime=5" << quint64(0);
    // 4294967296 is 2 to the power of 32, so its lower 32 bits are all zero and the frame counts
    // as having no action.
    QTest::newRow("Corvisk action type beyond 32 bits, cut to 0")
        << 2 << "ActionType=4294967296,ActionTime=5" << quint64(0);
    QTest::newRow("Corvisk action without time") << 2 << "ActionType=3" << quint64(0);
    QTest::newRow("Orbek action") << 3 << R"({"ActionType":1,"ActionTime":1700000000000})"
                                  << quint64(1700000000000000ULL);
    // JSON fields must be numbers, whereas the Corvisk rows carry the same fields as text by
    // nature.
    QTest::newRow("Orbek action as texts") << 3 << R"({"ActionType":"1","ActionTime":"5"})" << quint64(0);
    QTest::newRow("Orbek no action") << 3 << R"({"ActionTime":5})" << quint64(0);
    QTest::newRow("other type") << 6 << "ActionType=1,ActionTime=5" << quint64(0);
}

void ControllingReadersTest::jsonAction()
{
    QFETCH(int, type);
    QFETCH(QString, content);
    Bench bench;
    // Only type 3 builds a JSON frame. The row of type 6 gets Corvisk text and then its own type,
    // so it shows that the type alone rules it out.
    ControlFrame frame = type == 3 ? Orbek(content.toUtf8()) : Corvisk(content);
    frame.Type = ControlFrameType(type);
    QTEST(bench.probe.ProcessPlaybackCommandJSON(frame), "time");
}

void ControllingReadersTest::recordingCommandsReachTheRecorder_data()
{
    QTest::addColumn<int>("status");
    // An empty operation means that the recorder must not receive any recording call.
    QTest::addColumn<QString>("operation");

    QTest::newRow("idle stops") << 2 << "Stop";
    QTest::newRow("ready stops") << 3 << "Stop";
    QTest::newRow("running pauses") << 4 << "Pause";
    QTest::newRow("arrival resumes") << 5 << "Resume";
    QTest::newRow("disconnected does nothing") << 0 << "";
    QTest::newRow("connection error does nothing") << 1 << "";
}

void ControllingReadersTest::recordingCommandsReachTheRecorder()
{
    QFETCH(int, status);
    QFETCH(QString, operation);
    // The bare bench will not do here, because the command has to reach a recorder.
    RunningController<SectionsInReach> application(new SectionsInReach());
    QVERIFY(application.Start());
    ScriptedProcessor* recorder = application.controller->recorder;
    // A recording is on: the recorder is not idle.
    application.OnController([](SectionsInReach* c) { c->recorder->SetStatus(ModuleStatus::Running); });
    // Calls made during start-up are already in the script; remembering them lets the check below
    // skip that many entries.
    const QStringList before = recorder->script.Calls();

    ControlFrame frame = Corvisk("Serial=A1");
    // The lambda captures locals by reference and the script is read right afterwards, so this
    // relies on OnController running it to completion before returning.
    application.OnController(
        [&](SectionsInReach* c)
        {
            ControllingSectionProbe probe(c->Controlling());
            probe.ProcessRecordingCommand(ControlStatus(status), frame);
        });

    QStringList calls = recorder->script.Calls().mid(before.size());
    // Frame and SetParameters calls are dropped, so that only recording operations are compared.
    calls.removeAll("Frame");
    calls.removeAll("SetParameters");
    if (operation.isEmpty())
    {
        QVERIFY2(calls.isEmpty(), qPrintable(calls.join(',')));
        return;
    }
    QCOMPARE(calls, QStringList{operation});
    const QList<ControlFrame> commands = recorder->script.Commands(operation);
    QVERIFY(!commands.isEmpty());
    // The master's own frame goes on: its data is shared.
    QCOMPARE(commands.last().Data.GetString("Serial"), QString("A1"));
}

void ControllingReadersTest::randomFramesNeverFail()
{
    // Frames of both families with random keys, types and values: nothing may crash or
    // overflow, and every reader answers something.
    const QStringList keys{"Status",
                           "Arrivals",
                           "RaceTime",
                           "runningtime",
                           "RaceStartTime",
                           "PreviewRaceTime",
                           "RemoteTrakkelOffset",
                           "ActionType",
                           "ActionTime"};
    const QStringList jsonKeys{"cameras", "computertime", "races", "mousemove", "ActionType", "ActionTime"};
    const QStringList values{"0",
                             "-1",
                             "512",
                             "1024",
                             "2048",
                             "6144",
                             "22528",
                             "18432",
                             "1.5",
                             "x",
                             "1:23.45",
                             "",
                             "1e400",
                             "99999999999999999999",
                             "-9223372036854775808",
                             "2147483647",
                             "4294967295",
                             "NO GPS",
                             "-M0:05.1234"};
    // These are pasted into the document as raw JSON, so the text value brings its own quotes.
    // Several lie around or beyond the signed 64-bit limit: 9.2e18 still fits, 9.3e18 does not.
    const QStringList jsonValues{
        "0",
        "-1",
        "1e300",
        "-1e300",
        "true",
        "\"t\"",
        "null",
        "[]",
        "{}",
        R"([{"toscoreboard":true,"status":4,"lastarrivaltime":1e20,"racetime":-1e19}])",
        R"({"computer":9.3e18,"remotetrakkeloffset":1e12})",
        R"({"B":1,"A":2})",
        "2147483647",
        "9.2e18"};
    // The fixed seed repeats the same frames on every run, so a failure can be reproduced.
    QRandomGenerator random(4203);
    // One bench serves all frames, so the status, count and offset left by one frame are the
    // starting point of the next.
    Bench bench;
    for (int i = 0; i < 3000; ++i)
    {
        ControlFrame frame;
        if (random.bounded(2) == 0)
        {
            frame.Type = ControlFrameType::BroadcastMessage;
            // Draws 0 to 5 entries, so frames without keys occur too.
            for (int k = random.bounded(6); k > 0; --k)
                frame.Data.Add(keys.at(random.bounded(keys.size())),
                               values.at(random.bounded(values.size())));
        }
        else
        {
            frame.Type = ControlFrameType::MulticastMessage;
            QByteArray json = "{";
            QSet<QString> used;
            for (int k = random.bounded(5); k > 0; --k)
            {
                // A key once: the document keeps only the last value of a repeated key
                // anyway, and Qt's parser loses the array or object it drops.
                const QString key = jsonKeys.at(random.bounded(jsonKeys.size()));
                const QByteArray value = jsonValues.at(random.bounded(jsonValues.size())).toUtf8();
                if (used.contains(key))
                    continue;
                used.insert(key);
                // A length of 1 means that only the opening brace is there, so the first member
                // gets no comma.
                if (json.size() > 1)
                    json += ",";
                json += "\"" + key.toUtf8() + "\":" + value;
            }
            json += "}";
            frame.Data.SetJson(QJsonDocument::fromJson(json));
        }
        const ControlStatus status = bench.Status(frame);
        // 0 to 5 are the status numbers used throughout these tests, from Disconnected to Arrival.
        QVERIFY(int(status) >= 0 && int(status) <= 5);
        // All three readers get every frame, so each family's reader also meets frames of the
        // other family.
        bench.probe.ProcessPlaybackCommandCorvisk(frame);
        bench.probe.ProcessPlaybackCommandOrbek(frame);
        bench.probe.ProcessPlaybackCommandJSON(frame);
    }
}

// Creates a QCoreApplication, so these tests need no display. The moc include below is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(ControllingReadersTest)
#include "tst_ControllingReaders.moc"
