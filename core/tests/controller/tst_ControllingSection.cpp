/*
 * Runs the controlling section inside a live controller and checks what it makes of control
 * frames: learning the message interval, connecting to a configured master, driving the recorder,
 * seeking and reporting errors. A test builds a Rig, calls its Start before anything else, passes
 * frames or calls to the controller's thread, and compares the signals, recorder calls and seeks
 * recorded there. Work passed through OnController has run when the call returns, so its results
 * are compared directly; emitted signals and posted calls are polled with the QTRY macros. Every
 * case gets a fresh directory, so traces and settings do not carry over.
 */
#include "controller/FollowingController.h"
#include "controller/RunningController.h"
#include "support/ControllingSectionProbe.h"
#include "support/MasterFixtures.h"
#include "support/ScriptedOperator.h"
#include "support/TraceMessages.h"

#include "controller/section/ControllingSection.h"
#include "setting/ControlSettings.h"
#include "tool/Initializer.h"

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

using namespace Test;
using Hv::Controller::Section::ControllingSection;
using Hv::Entity::ControlFrame;
using Hv::Enum::ApplicationMode;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ControlStatus;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;

namespace
{

// Microseconds, the unit of a frame's time stamp. The frame texts below use the same instant in
// milliseconds, 1700000000000. Inside Rig the name Start means the method, which hides this
// constant.
constexpr qint64 Start = 1700000000000000LL;

// A running application (mode 4) with its section's signals recorded.
struct Rig
{
    Rig() : app(new Following()) {}
    ~Rig()
    {
        // The application closes while the signal recorder still exists, so signals sent during
        // the shutdown still have their receiver. Left to member destruction alone, heard would go
        // first, because it is declared after app.
        app.Close();
        heard.reset();
    }

    bool Start()
    {
        // The section is reached through the controller, so the recorder of its signals is
        // attached only after a successful start. On failure heard stays null, which is why every
        // test wraps this call in QVERIFY and leaves at once.
        if (!app.Start())
            return false;
        heard = std::make_unique<HeardSignals<ControllingSection>>(Section());
        return true;
    }

    Following* Controller() const { return app.controller; }
    ControllingSection* Section() const { return app.controller->Controlling(); }

    // Hands frames to the section on its thread, as the modules' queued frames arrive.
    void Hand(const QList<ControlFrame>& frames)
    {
        // The section's slot is called directly, in list order, within one call on the
        // controller's thread. Hand returns after the last frame has been processed, so callers
        // can compare results without polling.
        app.OnController(
            [&](Following* c)
            {
                for (const ControlFrame& frame : frames)
                    c->Controlling()->OnNewFrame(frame);
            });
    }
    void Hand(const ControlFrame& frame) { Hand(QList<ControlFrame>{frame}); }

    void SetConfiguredMaster(const QString& master)
    {
        // Writes the setting of the broadcast module only, without calling the module's SetMaster.
        // This is the value the section compares senders with when it connects by itself; the
        // multicast module's setting has no such effect.
        app.OnController(
            [&](Following* c)
            {
                Hv::Setting::ControlSettings settings(c->broadcast->GetParameters());
                settings.Master = master;
            });
    }

    void Activate(const QString& master)
    {
        // Naming the master skips the operator's question. The overload without an argument, used
        // in activationByChoice, has to ask first.
        app.OnController([&](Following* c) { c->Controlling()->ActivateControlledRecording(master); });
    }

    ControlStatus MasterStatus()
    {
        // The section's own master status is read through the probe, on the controller's thread,
        // so that the read cannot overlap with a frame being processed.
        return app.OnController([](Following* c) { return ControllingSectionProbe(c->Controlling()).GetMasterStatus(); });
    }

    // The recorder's start, stop, pause and resume calls so far.
    QStringList RecorderCalls() const { return Controller()->recorder->script.TransportCalls(); }

    RunningController<Following> app;
    // Null until Start succeeds. It records from the start of the application onwards, so the
    // compared lists hold everything since then, including what an activation itself sends.
    std::unique_ptr<HeardSignals<ControllingSection>> heard;
};

// Frames every interval µs from the start: count of them.
QList<ControlFrame> Regular(const QString& serial, qint64 from, qint64 interval, int count)
{
    QList<ControlFrame> frames;
    // A count of n frames spans n - 1 intervals: 101 frames end at from + 100 * interval, so the
    // next regular frame is due at from + 101 * interval. The product is computed in 64 bits
    // because interval is a qint64.
    for (int i = 0; i < count; ++i)
        frames << CorviskFrame(serial, from + i * interval);
    return frames;
}

} // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills the table for the test of
// the same name, which then runs once per row. A new test therefore has to be declared among these
// slots to run at all.
class ControllingSectionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void learnsTheMessageInterval_data();
    void learnsTheMessageInterval();
    void framesWithoutAFairTimeRaiseNothing();
    void reactivationLearnsAnew();
    void autoConnection_data();
    void autoConnection();
    void noAutoConnectionWithoutTheBroadcastSetting_data();
    void noAutoConnectionWithoutTheBroadcastSetting();
    void theConnectingFrameIsAlsoFollowed();
    void mastersAndSources();
    void recordingActions_data();
    void recordingActions();
    void seeks_data();
    void seeks();
    void playbackSwitches();
    void stopping();
    void activationByChoice_data();
    void activationByChoice();
    void nothingWaitsInsideTheOperatorsWait();
    void aQuestionNobodyAnswersIsCancelled();
    void moduleErrorWithoutAGuiApplication();
    void otherFrameTypesChangeNothing();

private:
    // Keeps the current case's directory alive. Replacing the pointer deletes the previous
    // directory with its contents, and the last one goes with the test object.
    std::unique_ptr<QTemporaryDir> _dir;
};

void ControllingSectionTest::initTestCase()
{
    // Test mode makes QStandardPaths return separate locations, so that a run does not touch the
    // user's real files.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName("KelvaroControllingSectionTest");
    Hv::Tool::Initializer::RegisterTypes();
    // Raises the global pool to at least 16 threads and never lowers it: a machine with a default
    // of 8 gets 16, one with 32 keeps 32.
    QThreadPool::globalInstance()->setMaxThreadCount(qMax(16, QThreadPool::globalInstance()->maxThreadCount()));
}

void ControllingSectionTest::init()
{
    // Trace and settings files go into the working directory: a fresh one for every case.
    _dir = std::make_unique<QTemporaryDir>();
    // When a check fails here, Qt Test does not run the case, so no test works in a directory left
    // from another one. The tests that compare complete trace lists depend on this, since an old
    // trace line would break the comparison.
    QVERIFY(_dir->isValid());
    QVERIFY(QDir::setCurrent(_dir->path()));
    // The settings a case leaves behind (a configured master) must not reach the next one.
    qputenv("HOME", QFile::encodeName(_dir->path()));
}

void ControllingSectionTest::learnsTheMessageInterval_data()
{
    // Times are microseconds. The expected time-out is one and a half times the learned interval:
    // 100000 gives 150000, and 30000000 gives 45000000. The column lastGap is the distance of the
    // final frame from the one before it.
    QTest::addColumn<qint64>("interval");
    QTest::addColumn<qint64>("lastGap");
    QTest::addColumn<qint64>("timeout");
    QTest::addColumn<int>("errors");

    QTest::newRow("100 ms, late by 1 µs") << qint64(100000) << qint64(150001) << qint64(150000) << 1;
    // A gap equal to the time-out is still in time; only a longer one counts as late. Together
    // with the row above, this pins the limit to the microsecond.
    QTest::newRow("100 ms, on the time-out") << qint64(100000) << qint64(150000) << qint64(150000) << 0;
    // 101 intervals of 30 s overflow a 32-bit sum.
    QTest::newRow("30 s, late") << qint64(30000000) << qint64(45000001) << qint64(45000000) << 1;
    QTest::newRow("30 s, on the time-out") << qint64(30000000) << qint64(45000000) << qint64(45000000) << 0;
    // An interval of 40 minutes wraps a 32-bit difference of microseconds.
    QTest::newRow("40 min, late") << qint64(2400000000LL) << qint64(3600000001LL) << qint64(3600000000LL) << 1;
}

void ControllingSectionTest::learnsTheMessageInterval()
{
    QFETCH(qint64, interval);
    QFETCH(qint64, lastGap);
    QFETCH(qint64, timeout);
    Rig rig;
    QVERIFY(rig.Start());

    // Whoever sends: the section learns from every frame, following a master or not.
    rig.Hand(Regular("X9", Start, interval, 101));
    QCOMPARE(TraceMessages("CommunicationIssues"), QStringList());
    // This is frame 102 and completes the 101st interval. Only now may the time-out be traced; the
    // check above shows that 101 frames are not enough.
    rig.Hand(CorviskFrame("X9", Start + 101 * interval));
    QCOMPARE(TraceMessages("CommunicationIssues"),
             QStringList{QString("Communication initialized with timeout %1").arg(timeout)});
    // Frames 1 to 102 are learned, never checked; a silent master raises nothing meanwhile.
    QCOMPARE(rig.heard->Errors(), QList<int>());

    // The first frame that is checked rather than learned. For the first row it comes 150001 µs
    // after its predecessor, 1 µs over the time-out of 150000, and raises one error.
    rig.Hand(CorviskFrame("X9", Start + 101 * interval + lastGap));
    QTEST(rig.heard->Errors().size(), "errors");
    // In the rows without an error the list is empty, and first() must not be called on an empty
    // list.
    if (!rig.heard->Errors().isEmpty())
        QCOMPARE(rig.heard->Errors().first(), 4202);
    // Nothing of the section's state moves with a time-out.
    QCOMPARE(rig.MasterStatus(), ControlStatus::Disconnected);
    QCOMPARE(rig.Section()->GetRecordingStatus(), ModuleStatus::Idle);
}

void ControllingSectionTest::framesWithoutAFairTimeRaiseNothing()
{
    Rig rig;
    QVERIFY(rig.Start());
    // 102 regular frames complete the learning with a time-out of 150000 µs, so the frames that
    // follow are checked.
    rig.Hand(Regular("X9", Start, 100000, 102));
    const qint64 last = Start + 101 * 100000;
    // Unstamped, and older than the last frame (a clock set back): neither learned nor late,
    // and the next frame is measured from the last fair one.
    rig.Hand({CorviskFrame("X9", 0), CorviskFrame("X9", last - 5000000), CorviskFrame("X9", last + 100000)});
    // Had the older stamp become the reference, the third frame would have seemed 5100000 µs late
    // and raised an error. Measured from the last fair frame, its gap is only 100000 µs.
    QCOMPARE(rig.heard->Errors(), QList<int>());
    // The gap is 150001 µs from the last fair frame, 1 µs over the limit. This shows that checking
    // still works after the unusable stamps.
    rig.Hand(CorviskFrame("X9", last + 100000 + 150001));
    QCOMPARE(rig.heard->Errors(), QList<int>{4202});
}

void ControllingSectionTest::reactivationLearnsAnew()
{
    Rig rig;
    QVERIFY(rig.Start());
    rig.Hand(Regular("M1", Start, 100000, 102));
    const qint64 last = Start + 101 * 100000;
    rig.Activate("M1");
    // Activating the same master a second time must not announce the connection again, so status
    // 10 is expected only once.
    rig.Activate("M1");
    QCOMPARE(rig.heard->Statuses(), QList<int>{10});
    // 10.1 s pass before the next frame: no time-out while learning, and that interval counts,
    // so the learned average is (10.1 s + 101 x 0.1 s) / 101 = 0.2 s.
    rig.Hand(CorviskFrame("M1", last + 10100000));
    // With the frame above, these 101 frames make up the 102 of a new learning round. One and a
    // half times the average of 200000 µs gives the second traced time-out, 300000.
    rig.Hand(Regular("M1", last + 10100000 + 100000, 100000, 101));
    QCOMPARE(rig.heard->Errors(), QList<int>());
    QCOMPARE(TraceMessages("CommunicationIssues"),
             (QStringList{"Communication initialized with timeout 150000",
                          "Communication initialized with timeout 300000"}));
}

void ControllingSectionTest::autoConnection_data()
{
    QTest::addColumn<bool>("multicast");
    QTest::newRow("by a broadcast frame") << false;
    QTest::newRow("by a multicast frame") << true;
}

void ControllingSectionTest::autoConnection()
{
    QFETCH(bool, multicast);
    Rig rig;
    QVERIFY(rig.Start());
    // Without a master in either module the section reports the text N/A rather than an empty
    // name.
    QCOMPARE(rig.app.OnController([](Following* c) { return c->Controlling()->GetMaster(); }), QString("N/A"));
    rig.SetConfiguredMaster("M1");

    // Other senders first: nothing happens.
    const ControlFrame other = multicast ? OrbekFrame("B2", Start, R"({"x":1})") : CorviskFrame("B2", Start);
    const ControlFrame master = multicast ? OrbekFrame("M1", Start + 1000, R"({"x":1})") : CorviskFrame("M1", Start + 1000);
    // The two modules have different types, so one side of the conditional is cast to their common
    // base; the other then converts by itself.
    Hv::Interface::ControlInterface* module = multicast ? static_cast<Hv::Interface::ControlInterface*>(rig.Controller()->multicast)
                                                        : rig.Controller()->broadcast;
    // Unlike Hand, this goes through the modules' own signals and so covers their connection to
    // the section too. The emit may return before the frame is processed, which is why the test
    // polls next.
    emit module->NewFrame(other);
    emit module->NewFrame(master);

    // The application status is the activation's last step.
    QTRY_COMPARE(rig.Controller()->GetApplicationStatus(), ApplicationStatus::ConnectedToMaster);
    QCOMPARE(rig.heard->Statuses(), QList<int>{10});
    QCOMPARE(rig.heard->MasterStatuses(), QList<int>{2});
    QCOMPARE(rig.Controller()->broadcast->GetMaster(), QString("M1"));
    QCOMPARE(rig.Controller()->multicast->GetMaster(), QString("M1"));
    QCOMPARE(Hv::Setting::ControlSettings(rig.Controller()->broadcast->GetParameters()).GetString("Master"), QString("M1"));
    QCOMPARE(rig.app.OnController([](Following* c) { return c->Controlling()->GetMaster(); }), QString("M1"));
    // Activation switches controlled playback on together with recording, without a separate call.
    QCOMPARE(rig.Section()->GetPlaybackStatus(), ModuleStatus::Running);
    QCOMPARE(rig.heard->Messages(), QStringList());
}

void ControllingSectionTest::noAutoConnectionWithoutTheBroadcastSetting_data()
{
    QTest::addColumn<QString>("broadcastMaster");
    QTest::addColumn<QString>("multicastMaster");
    QTest::newRow("no master set") << "" << "";
    // The multicast module's own setting names the very sender of the frames and still must not
    // lead to a connection.
    QTest::newRow("only the multicast module names it") << "" << "M1";
    QTest::newRow("another master set") << "Z7" << "";
}

void ControllingSectionTest::noAutoConnectionWithoutTheBroadcastSetting()
{
    QFETCH(QString, broadcastMaster);
    QFETCH(QString, multicastMaster);
    Rig rig;
    QVERIFY(rig.Start());
    rig.SetConfiguredMaster(broadcastMaster);
    rig.app.OnController(
        [&](Following* c)
        {
            Hv::Setting::ControlSettings settings(c->multicast->GetParameters());
            settings.Master = multicastMaster;
        });
    // The frames carry a running status, a position and a race. If one of them were followed by
    // mistake, it would show in the master statuses or the seeks and not only in the recording
    // status.
    rig.Hand({CorviskFrame("M1", Start, "Status=2048,RaceStartTime=1700000000000,PreviewRaceTime=100"),
              OrbekFrame("M1", Start + 1, R"({"cameras":{"M1":1},"races":[{"toscoreboard":true,"status":4}]})"),
              CorviskFrame("", Start + 2)});
    QCOMPARE(rig.Section()->GetRecordingStatus(), ModuleStatus::Idle);
    QCOMPARE(rig.heard->Statuses(), QList<int>());
    QCOMPARE(rig.heard->MasterStatuses(), QList<int>());
    QCOMPARE(rig.heard->Times(), QList<qulonglong>());
    QCOMPARE(rig.Controller()->seeks->Seeks(), QStringList());
    QCOMPARE(rig.RecorderCalls(), QStringList());
}

void ControllingSectionTest::theConnectingFrameIsAlsoFollowed()
{
    Rig rig;
    QVERIFY(rig.Start());
    // Every test that expects recorder calls first sets the recorder to Running.
    rig.app.OnController([](Following* c) { c->recorder->SetStatus(ModuleStatus::Running); });
    rig.SetConfiguredMaster("M1");
    rig.Hand(CorviskFrame("M1", Start, "Status=2048,Arrivals=0,RaceTime=5000000,RaceStartTime=1700000000000,"
                                       "PreviewRaceTime=1500"));
    // One frame both connects and is followed. Activation reports master status 2, then the
    // frame's own status 2048 turns it into 4 and pauses the recorder.
    QCOMPARE(rig.heard->Statuses(), QList<int>{10});
    QCOMPARE(rig.heard->MasterStatuses(), (QList<int>{2, 4}));
    // The frame's RaceTime is divided by 1000 on its way out: 5000000 becomes 5000.
    QCOMPARE(rig.heard->Times(), QList<qulonglong>{5000});
    QCOMPARE(rig.RecorderCalls(), QStringList{"Pause"});
    // The position is the race start plus the preview time, both in milliseconds, turned into
    // microseconds: (1700000000000 + 1500) * 1000 = 1700000001500000.
    QCOMPARE(rig.Controller()->seeks->Seeks(), QStringList{"1700000001500000"});
}

void ControllingSectionTest::mastersAndSources()
{
    Rig rig;
    QVERIFY(rig.Start());
    rig.app.OnController(
        [](Following* c)
        {
            c->multicast->AddSource("O1");
            c->broadcast->AddSource("C1");
            c->broadcast->AddSource("C2");
            c->multicast->SetMaster("O1");
        });
    // The broadcast module's sources come first, although O1 was added before them.
    QCOMPARE(rig.app.OnController([](Following* c) { return c->Controlling()->GetSources(); }),
             (QStringList{"C1", "C2", "O1"}));
    // The broadcast module's master goes first; the multicast module's stands in for an empty one.
    QCOMPARE(rig.app.OnController([](Following* c) { return c->Controlling()->GetMaster(); }), QString("O1"));
    rig.app.OnController([](Following* c) { c->broadcast->SetMaster("C2"); });
    QCOMPARE(rig.app.OnController([](Following* c) { return c->Controlling()->GetMaster(); }), QString("C2"));
    // Setting the master on the section reaches the multicast module and the section's parameters,
    // replacing O1 as the multicast module's master.
    rig.app.OnController([](Following* c) { c->Controlling()->SetMaster("C1"); });
    QCOMPARE(rig.Controller()->multicast->GetMaster(), QString("C1"));
    QCOMPARE(rig.app.OnController([](Following* c) { return QString(c->Controlling()->GetParameters().Master); }),
             QString("C1"));
}

void ControllingSectionTest::recordingActions_data()
{
    QTest::addColumn<QList<ControlFrame>>("frames");
    QTest::addColumn<QList<int>>("masterStatuses");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("offline");

    // Time 0 counts as unstamped, so these frames take no part in interval learning and cannot
    // raise a time-out.
    auto corvisk = [](const QString& pairs) { return CorviskFrame("M1", 0, pairs); };
    // The second argument is extra JSON placed right after the status number, so it has to bring
    // its own leading comma.
    auto orbek = [](int status, const QString& more = QString())
    {
        return OrbekFrame("M1", 0,
                          QString(R"({"cameras":{"M1":1},"races":[{"toscoreboard":true,"status":%1%2}]})")
                              .arg(status)
                              .arg(more)
                              .toUtf8());
    };

    QTest::newRow("Corvisk: running pauses") << QList<ControlFrame>{corvisk("Status=2048,Arrivals=0")} << QList<int>{2, 4}
                                             << QStringList{"Pause"} << false;
    // 18432 is 16384 + 2048 and still reads as running. The recorder is driven by changes of the
    // master status, not by frames, so three frames cause a single pause.
    QTest::newRow("Corvisk: a repeated status does nothing more")
        << QList<ControlFrame>{corvisk("Status=2048,Arrivals=0"), corvisk("Status=18432,Arrivals=0"),
                               corvisk("Status=2048,Arrivals=0")}
        << QList<int>{2, 4} << QStringList{"Pause"} << false;
    // Traced by master status: 2 from activation, 4 for 2048, 5 for 6144 with an arrival, 2 for
    // 512 and 3 for 1024. The last two are separate changes, so the recorder is stopped twice.
    QTest::newRow("Corvisk: arrival resumes, idle and ready stop")
        << QList<ControlFrame>{corvisk("Status=2048,Arrivals=0"), corvisk("Status=6144,Arrivals=1"),
                               corvisk("Status=512,Arrivals=1"), corvisk("Status=1024,Arrivals=0")}
        << QList<int>{2, 4, 5, 2, 3} << QStringList{"Pause", "Resume", "Stop", "Stop"} << false;
    // Activation already set master status 2, the value 512 stands for, so neither a signal nor a
    // stop follows.
    QTest::newRow("Corvisk: idle right after activation is no change")
        << QList<ControlFrame>{corvisk("Status=512,Arrivals=0")} << QList<int>{2} << QStringList{} << false;
    // The status stays at 2048; the arrival count going from 0 to 1 is enough to move the master
    // status from 4 to 5.
    QTest::newRow("Corvisk: a missing arrival resumes")
        << QList<ControlFrame>{corvisk("Status=2048,Arrivals=0"), corvisk("Status=2048,Arrivals=1")}
        << QList<int>{2, 4, 5} << QStringList{"Pause", "Resume"} << false;
    // If either value cannot be read, the whole status is dropped: the readable Arrivals=1 beside
    // Status=x does not resume the recorder.
    QTest::newRow("Corvisk: unreadable values change nothing")
        << QList<ControlFrame>{corvisk("Status=2048,Arrivals=0"), corvisk("Status=x,Arrivals=1"),
                               corvisk("Status=2048,Arrivals=y")}
        << QList<int>{2, 4} << QStringList{"Pause"} << false;
    // Here an arrival shows by the field lastarrivaltime while the race status stays 4. The
    // resulting actions match those of the Corvisk frames.
    QTest::newRow("Orbek: running, arrival, ready")
        << QList<ControlFrame>{orbek(4), orbek(4, R"(,"lastarrivaltime":1700000000000000)"), orbek(3)}
        << QList<int>{2, 4, 5, 3} << QStringList{"Pause", "Resume", "Stop"} << false;
    // The document also holds a race with status 4, but the mousemove entry decides how it is
    // read, so the status is ignored.
    QTest::newRow("Orbek: a mouse move is no status")
        << QList<ControlFrame>{OrbekFrame("M1", 0, R"({"mousemove":{"camera":"M1"},"races":[{"toscoreboard":true,"status":4}]})")}
        << QList<int>{2} << QStringList{} << false;
    QTest::newRow("offline: read, nothing done")
        << QList<ControlFrame>{corvisk("Status=2048,Arrivals=0"), orbek(4), corvisk("Status=6144,Arrivals=1")}
        << QList<int>{2} << QStringList{} << true;
}

void ControllingSectionTest::recordingActions()
{
    QFETCH(QList<ControlFrame>, frames);
    QFETCH(QList<int>, masterStatuses);
    QFETCH(QStringList, calls);
    QFETCH(bool, offline);
    Rig rig;
    QVERIFY(rig.Start());
    // Mode and recorder status are set before the activation, so every frame already meets them.
    rig.app.OnController(
        [&](Following* c)
        {
            c->recorder->SetStatus(ModuleStatus::Running);
            if (offline)
                c->SetApplicationMode(ApplicationMode::Offline);
        });
    rig.Activate("M1");
    rig.Hand(frames);
    // The first entry of each expected list, 2, comes from the activation and not from a frame.
    QCOMPARE(rig.heard->MasterStatuses(), masterStatuses);
    QCOMPARE(rig.RecorderCalls(), calls);
}

void ControllingSectionTest::seeks_data()
{
    QTest::addColumn<QList<ControlFrame>>("frames");
    QTest::addColumn<QStringList>("seeks");

    auto corvisk = [](const QString& pairs) { return CorviskFrame("M1", 0, pairs); };
    auto orbek = [](const QByteArray& json) { return OrbekFrame("M1", 0, json); };

    QTest::newRow("Corvisk") << QList<ControlFrame>{corvisk("RaceStartTime=1700000000000,PreviewRaceTime=1500")}
                             << QStringList{"1700000001500000"};
    // The same position twice seeks once; moving the preview time by 1000 ms seeks again, 1000000
    // µs further on.
    QTest::newRow("Corvisk repeated, then moved")
        << QList<ControlFrame>{corvisk("RaceStartTime=1700000000000,PreviewRaceTime=1500"),
                               corvisk("RaceStartTime=1700000000000,PreviewRaceTime=1500"),
                               corvisk("RaceStartTime=1700000000000,PreviewRaceTime=2500")}
        << QStringList{"1700000001500000", "1700000002500000"};
    // The mouse move's computer time is already in microseconds and passes unchanged, whereas the
    // Corvisk times and ActionTime are milliseconds and are multiplied by 1000.
    QTest::newRow("Orbek") << QList<ControlFrame>{orbek(R"({"mousemove":{"camera":"M1","computer":1700000000123456}})")}
                           << QStringList{"1700000000123456"};
    QTest::newRow("Orbek repeated")
        << QList<ControlFrame>{orbek(R"({"mousemove":{"camera":"M1","computer":1700000000123456}})"),
                               orbek(R"({"mousemove":{"camera":"M1","computer":1700000000123456}})")}
        << QStringList{"1700000000123456"};
    QTest::newRow("JSON action, Corvisk") << QList<ControlFrame>{corvisk("ActionType=3,ActionTime=1700000000250")}
                                          << QStringList{"1700000000250000"};
    // The mousemove entry is empty and names no camera, yet the action beside it still seeks.
    QTest::newRow("JSON action, Orbek")
        << QList<ControlFrame>{orbek(R"({"mousemove":{},"ActionType":1,"ActionTime":1700000000250})")}
        << QStringList{"1700000000250000"};
    QTest::newRow("JSON action type 0") << QList<ControlFrame>{corvisk("ActionType=0,ActionTime=1700000000250")}
                                        << QStringList{};
    // Unlike the positions above, actions are not compared with the previous one: the same time
    // twice gives two seeks.
    QTest::newRow("JSON actions repeat")
        << QList<ControlFrame>{corvisk("ActionType=1,ActionTime=5"), corvisk("ActionType=1,ActionTime=5")}
        << QStringList{"5000", "5000"};
    // Expected entries read time@offset. The -250 is kept for the following action, which brings
    // no offset itself, while the later Orbek mouse move without an offset seeks with none.
    QTest::newRow("the offset sticks, JSON actions included")
        << QList<ControlFrame>{corvisk("RaceStartTime=1700000000000,PreviewRaceTime=1500,RemoteTrakkelOffset=-250"),
                               corvisk("ActionType=1,ActionTime=7"),
                               orbek(R"({"mousemove":{"camera":"M1","computer":1700000000999999}})")}
        << QStringList{"1700000001500000@-250", "7000@-250", "1700000000999999"};
    // An offset taken from an Orbek mouse move applies to a later action in a Corvisk frame, so
    // both kinds share it.
    QTest::newRow("Orbek offset sticks for Corvisk")
        << QList<ControlFrame>{orbek(R"({"mousemove":{"camera":"M1","computer":9,"remotetrakkeloffset":40}})"),
                               corvisk("ActionType=1,ActionTime=8")}
        << QStringList{"9@40", "8000@40"};
    QTest::newRow("an Orbek status document seeks nothing")
        << QList<ControlFrame>{orbek(R"({"cameras":{"M1":1},"ActionType":1,"ActionTime":5})")} << QStringList{};
}

void ControllingSectionTest::seeks()
{
    QFETCH(QList<ControlFrame>, frames);
    Rig rig;
    QVERIFY(rig.Start());
    rig.Activate("M1");
    rig.Hand(frames);
    QTEST(rig.Controller()->seeks->Seeks(), "seeks");
}

void ControllingSectionTest::playbackSwitches()
{
    Rig rig;
    QVERIFY(rig.Start());
    // Each move carries its own time, so the list of seeks shows which moves got through: move(2)
    // appears as 2000.
    auto move = [](qint64 at) { return CorviskFrame("M1", 0, QString("ActionType=1,ActionTime=%1").arg(at)); };
    auto playback = [&] { return rig.app.OnController([](Following* c) { return c->Controlling()->GetPlaybackStatus(); }); };

    rig.Activate("M1");
    rig.app.OnController([](Following* c) { c->Controlling()->StopControlledPlayback(); });
    QCOMPARE(playback(), ModuleStatus::Idle);
    rig.Hand(move(1));
    // The move received while playback is off is dropped, not kept: after switching on again, only
    // the seek to 2000 appears.
    QCOMPARE(rig.Controller()->seeks->Seeks(), QStringList());

    rig.app.OnController([](Following* c) { c->Controlling()->ActivateControlledPlayback(); });
    QCOMPARE(playback(), ModuleStatus::Running);
    rig.Hand(move(2));
    QCOMPARE(rig.Controller()->seeks->Seeks(), QStringList{"2000"});

    // Without controlled recording, playback cannot be switched back on, and nothing moves it.
    rig.app.OnController(
        [](Following* c)
        {
            // The order matters: with recording stopped first, the later attempt to activate
            // playback has to be refused and the status stays Idle.
            c->Controlling()->StopControlledRecording();
            c->Controlling()->StopControlledPlayback();
            c->Controlling()->ActivateControlledPlayback();
        });
    QCOMPARE(playback(), ModuleStatus::Idle);
    rig.Hand(move(3));
    QCOMPARE(rig.Controller()->seeks->Seeks(), QStringList{"2000"});
}

void ControllingSectionTest::stopping()
{
    Rig rig;
    QVERIFY(rig.Start());
    rig.app.OnController([](Following* c) { c->recorder->SetStatus(ModuleStatus::Running); });
    rig.Activate("M1");
    rig.Hand(CorviskFrame("M1", 0, "Status=2048,Arrivals=0"));
    // Turned into microseconds to match a frame's time stamp.
    const qint64 before = QDateTime::currentMSecsSinceEpoch() * 1000;
    rig.app.OnController([](Following* c) { c->Controlling()->StopControlledRecording(); });

    QCOMPARE(rig.Section()->GetRecordingStatus(), ModuleStatus::Idle);
    // Status 10 reports the activation and 8 the stop. The master status returns to 0 in the same
    // way.
    QCOMPARE(rig.heard->Statuses(), (QList<int>{10, 8}));
    QCOMPARE(rig.heard->MasterStatuses(), (QList<int>{2, 4, 0}));
    // Stopping clears the master in both modules and in the stored setting, so later frames from
    // M1 do not connect again by themselves.
    QCOMPARE(rig.Controller()->broadcast->GetMaster(), QString());
    QCOMPARE(rig.Controller()->multicast->GetMaster(), QString());
    QCOMPARE(Hv::Setting::ControlSettings(rig.Controller()->broadcast->GetParameters()).GetString("Master"), QString());
    QCOMPARE(rig.RecorderCalls(), (QStringList{"Pause", "Stop"}));
    // The stop carries a frame of its own, stamped now.
    const QList<ControlFrame> stops = rig.Controller()->recorder->script.Commands("Stop");
    // The comparison of the recorder calls above ends the test when no stop was recorded, so
    // last() never meets an empty list here.
    QVERIFY(stops.last().Time >= before - 1000);
    QCOMPARE(rig.Controller()->GetApplicationStatus(), ApplicationStatus::Ready);

    // Status messages are no longer looked at.
    rig.Hand(CorviskFrame("M1", 0, "Status=6144,Arrivals=1"));
    QCOMPARE(rig.RecorderCalls(), (QStringList{"Pause", "Stop"}));
    QCOMPARE(rig.heard->MasterStatuses(), (QList<int>{2, 4, 0}));
}

void ControllingSectionTest::activationByChoice_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QString>("choice");
    // The application mode as a number: 4 is running, 5 offline and 1 starting up. The test casts
    // it to ApplicationMode.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QString>("master");
    QTest::addColumn<QStringList>("messages");

    // With no source heard there is nothing to choose from, so a message replaces the question.
    // The master left from before is cleared, and the section reports N/A.
    QTest::newRow("nobody heard") << QStringList{} << "" << 4 << QStringList{} << "N/A"
                                  << QStringList{"1 There is no photofinish camera found on the network"};
    QTest::newRow("a choice") << QStringList{"C1", "O1"} << "O1" << 4 << QStringList{"select C1,O1"} << "O1"
                              << QStringList{};
    QTest::newRow("offline, a choice") << QStringList{"C1"} << "C1" << 5 << QStringList{"select C1"} << "C1"
                                       << QStringList{};
    QTest::newRow("cancelled") << QStringList{"C1", "O1"} << "" << 4 << QStringList{"select C1,O1"} << "stale"
                               << QStringList{};
    // During startup the activation ends before asking: no question, no message and the old master
    // kept, although an answer was prepared.
    QTest::newRow("while starting up") << QStringList{"C1"} << "C1" << 1 << QStringList{} << "stale"
                                       << QStringList{};
}

void ControllingSectionTest::activationByChoice()
{
    QFETCH(QStringList, sources);
    QFETCH(QString, choice);
    QFETCH(int, mode);
    Rig rig;
    QVERIFY(rig.Start());
    ScriptedOperator operatorAtWindow(rig.Controller());
    operatorAtWindow.devices << choice;
    rig.app.OnController(
        [&](Following* c)
        {
            // Sources beginning with C go to the broadcast module and all others to the multicast
            // module. The cast gives both sides of the conditional the common base type that
            // AddSource is called on.
            for (const QString& source : sources)
                (source.startsWith('C') ? static_cast<Hv::Interface::HvModule*>(c->broadcast) : c->multicast)
                    ->AddSource(source);
            c->broadcast->SetMaster("stale");
            c->SetApplicationMode(ApplicationMode(mode));
        });

    // The question waits for the operator, whose answer comes through the test thread's events.
    std::atomic<bool> done{false};
    // Posted rather than run through OnController: that call would hold the test thread until the
    // activation ends, while the activation itself waits for an answer from this thread.
    rig.app.Post(
        [&](Following* c)
        {
            c->Controlling()->ActivateControlledRecording();
            done = true;
        });
    QTRY_VERIFY(done.load());

    QTEST(operatorAtWindow.questions, "questions");
    // A master left from before stays unless someone was chosen or nobody was heard.
    QTEST(rig.app.OnController([](Following* c) { return c->Controlling()->GetMaster(); }), "master");
    QTEST(rig.heard->Messages(), "messages");
    // An empty choice covers both the cancelled row and the one where nobody was heard; mode 1
    // refuses even a prepared choice.
    const bool activated = !choice.isEmpty() && mode != 1;
    QCOMPARE(rig.Section()->GetRecordingStatus(), activated ? ModuleStatus::Running : ModuleStatus::Idle);
    QCOMPARE(rig.heard->MasterStatuses(), activated ? QList<int>{2} : QList<int>{});
    if (activated)
        QCOMPARE(rig.Controller()->GetApplicationStatus(), ApplicationStatus::ConnectedToMaster);
}

void ControllingSectionTest::nothingWaitsInsideTheOperatorsWait()
{
    Rig rig;
    QVERIFY(rig.Start());
    // An operator who takes time: the questions are kept, answered when the test says.
    QStringList questions;
    // As the context object of the connection it makes the lambda run on the thread it lives on,
    // the test's, so the questions list is touched by one thread only.
    QObject window;
    QObject::connect(rig.Controller(), &Hv::Controller::GenericController::ModuleSelectionRequired, &window,
                     [&](const Hv::Exception::SelectionHandler& selection)
                     { questions << selection.Subject + ": " + selection.Options.join(','); });
    rig.SetConfiguredMaster("M1");
    rig.app.OnController([](Following* c) { c->broadcast->AddSource("B2"); });

    // Counts activations that have returned. It is atomic because the controller's thread
    // increments it while the test thread polls it.
    std::atomic<int> finished{0};
    auto activate = [&](Following* c)
    {
        c->Controlling()->ActivateControlledRecording();
        ++finished;
    };
    rig.app.Post(activate);
    QTRY_COMPARE(questions, QStringList{"Photofinish: B2"});

    // Served inside the wait: a second activation is ignored at once, and the configured
    // master's frame connects meanwhile.
    rig.app.Post(activate);
    // The one that finished is the second activation, as the first still waits for its answer. A
    // later check of the questions shows that the second asked nothing.
    QTRY_COMPARE(finished.load(), 1);
    rig.Hand(CorviskFrame("M1", Start));
    QCOMPARE(rig.Section()->GetRecordingStatus(), ModuleStatus::Running);
    QCOMPARE(rig.Controller()->broadcast->GetMaster(), QString("M1"));
    QCOMPARE(questions.size(), 1);

    // The operator's answer then sets its own master.
    Following* controller = rig.Controller();
    // The answer is queued to the controller's thread, where the wait serves it. The lambda takes
    // the pointer by value, so it does not depend on this function's locals.
    QMetaObject::invokeMethod(
        controller, [controller] { controller->OnModuleSelectionSolved(ModuleStatus::Ready, "B2"); },
        Qt::QueuedConnection);
    QTRY_COMPARE(finished.load(), 2);
    QCOMPARE(rig.Controller()->broadcast->GetMaster(), QString("B2"));
    QCOMPARE(rig.Controller()->multicast->GetMaster(), QString("B2"));
    // The operator's choice replaces M1 by B2 in both modules, but the section is already running,
    // so status 10 is not sent again.
    QCOMPARE(rig.heard->Statuses(), QList<int>{10});
    QCOMPARE(rig.Controller()->GetApplicationStatus(), ApplicationStatus::ConnectedToMaster);
}

void ControllingSectionTest::aQuestionNobodyAnswersIsCancelled()
{
    // Nothing hears the controller's questions: the activation ends at once, changing nothing
    // (this call would never return otherwise).
    Rig rig;
    QVERIFY(rig.Start());
    // A source has to be known, otherwise the activation would end with the message about missing
    // cameras and never reach the question.
    rig.app.OnController([](Following* c) { c->broadcast->AddSource("B2"); });
    rig.app.OnController([](Following* c) { c->Controlling()->ActivateControlledRecording(); });
    QCOMPARE(rig.Section()->GetRecordingStatus(), ModuleStatus::Idle);
    QCOMPARE(rig.heard->Statuses(), QList<int>());
}

void ControllingSectionTest::moduleErrorWithoutAGuiApplication()
{
    // Makes sure the case really runs without a GUI application, so an error path that needed one
    // would fail here.
    QVERIFY(!QCoreApplication::instance()->inherits("QApplication"));
    Rig rig;
    QVERIFY(rig.Start());
    rig.Activate("M1");
    // Emitted on the test thread, so the reaction on the controller's thread is polled for through
    // the application status.
    emit rig.Controller()->multicast->ErrorOccurred(ErrorHandler(rig.Controller()->multicast, 4200));
    QTRY_COMPARE(rig.Controller()->GetApplicationStatus(), ApplicationStatus::ConnectionError);
    QCOMPARE(rig.MasterStatus(), ControlStatus::ConnectionError);
    QCOMPARE(rig.heard->MasterStatuses(), (QList<int>{2, 1}));
    // The module's error goes no further than the section.
    QCOMPARE(rig.heard->Errors(), QList<int>());
    // A module error changes the master status to 1 but does not end controlled recording.
    QCOMPARE(rig.Section()->GetRecordingStatus(), ModuleStatus::Running);
}

void ControllingSectionTest::otherFrameTypesChangeNothing()
{
    Rig rig;
    QVERIFY(rig.Start());
    rig.SetConfiguredMaster("M1");
    QList<ControlFrame> frames;
    // All frames come from the configured master and carry a status and an action, so a type that
    // was handled by mistake would connect, change the master status or seek. The value 99 stands
    // for a type number far outside the others.
    for (int type : {0, 1, 4, 5, 6, 9, 11, 99})
    {
        ControlFrame frame = CorviskFrame("M1", Start + type, "Status=2048,ActionType=1,ActionTime=5");
        frame.Type = Hv::Entity::ControlFrameType(type);
        frames << frame;
    }
    rig.Hand(frames);
    QCOMPARE(rig.Section()->GetRecordingStatus(), ModuleStatus::Idle);
    QCOMPARE(rig.heard->MasterStatuses(), QList<int>());
    QCOMPARE(rig.heard->Times(), QList<qulonglong>());
    QCOMPARE(rig.Controller()->seeks->Seeks(), QStringList());
}

// Creates a QCoreApplication without GUI support, which moduleErrorWithoutAGuiApplication relies
// on. The moc file is included after it because the Q_OBJECT class is defined in a source file and
// not in a header.
QTEST_GUILESS_MAIN(ControllingSectionTest)
#include "tst_ControllingSection.moc"
