/*
 * Drives a recording section inside a controller that runs on its own thread, with a scripted
 * recorder in place of a real one, and checks the recorder calls, application statuses and command
 * data that follow. A case starts an Application, brings the recorder into a status, notes how
 * many calls the script already holds, issues an operation through OnController() and compares
 * what came after that mark. Signals are collected on the controller thread into lists under a
 * mutex, and the test thread reads copies of them. The working directory is shared state too: the
 * offset trace is read back from it by a relative name, so init() changes to a new directory each
 * time.
 */
#include "controller/RunningController.h"
#include "support/ScriptedOperator.h"

#include "controller/section/RecordingSection.h"
#include "entity/Parameter.h"
#include "tool/Initializer.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThreadPool>

#include <exception>
#include <stdexcept>
#include <type_traits>

using namespace Test;
using Hv::Controller::GenericController;
using Hv::Controller::Section::RecordingSection;
using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::Parameter;
using Hv::Entity::ParameterName;
using Hv::Enum::ApplicationMode;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;

namespace
{

// The test controller with its recording section in reach and metadata of its own.
class SectionsInReach : public TestController
{
public:
    // Gives tests the inherited section pointer. They call the section itself inside
    // OnController(), so that it runs on the controller thread like the rest of the controller.
    RecordingSection* Recording() const { return _recordingSection; }

    // Fixed values, so that the start cases can recognise them in the "Metadata" category of the
    // frame that reaches the recorder.
    Bucket GetRecordingMetadata() override
    {
        Bucket metadata;
        metadata.Add("Title", "Long jump, men's final");
        metadata.Add("Venue", "Stadium");
        return metadata;
    }
};

// The application as it runs: the controller on a thread of its own, the scripted recorder on
// its worker thread, an operator on this thread.
class Application : public RunningController<SectionsInReach>
{
public:
    // The base is constructed before the members, so controller is already set when person is
    // built from it.
    Application() : RunningController(new SectionsInReach()), person(controller) {}
    // Closes in the destructor body, while the mutex and the lists still exist: the lambdas
    // connected in Start() write to them through this.
    ~Application() { Close(); }

    // Starts the application, waits until it is up, online, and from then on records what
    // the controller and the section announce, on the controller thread as it happens.
    bool Start()
    {
        // A failed start leaves nothing connected, and the recorder's status is not touched.
        if (!RunningController::Start())
            return false;
        // Connecting only after the base has started keeps the application statuses of the startup
        // itself out of the lists. The calls run on the controller thread, where the section is
        // used.
        OnController(
            [this](SectionsInReach* c)
            {
                // A recorder without a recording is idle; the scripted one says Ready once initialised.
                c->recorder->SetStatus(ModuleStatus::Idle);
                // With c as context the lambda runs on the controller's thread. Statuses are kept
                // as int so that they compare directly with the int lists of the data tables.
                QObject::connect(c, &GenericController::ApplicationStatusChanged, c,
                                 [this](ApplicationStatus status)
                                 {
                                     QMutexLocker lock(&mutex);
                                     statuses << static_cast<int>(status);
                                 });
                QObject::connect(c->Recording(), &RecordingSection::StatusChanged, c,
                                 [this](ModuleStatus status)
                                 {
                                     QMutexLocker lock(&mutex);
                                     sectionStatuses << static_cast<int>(status);
                                 });
                QObject::connect(c->Recording(), &RecordingSection::ParametersChanged, c,
                                 [this](const Bucket& parameters)
                                 {
                                     QMutexLocker lock(&mutex);
                                     sectionParameters << parameters;
                                 });
            });
        return true;
    }

    // The scripted recorder itself, through which a test reads the call log and presets outcomes.
    ScriptedProcessor* Recorder() const { return controller->recorder; }

    // The recorder's calls from the given one on, leaving out frames.
    QStringList CallsFrom(int first) const
    {
        // If nothing was called since the mark, first equals the size of the log and mid() gives
        // an empty list, which is what the rows without calls compare with.
        QStringList calls = Recorder()->script.Calls().mid(first);
        calls.removeAll("Frame");
        return calls;
    }

    // Returns a copy taken under the lock, so the caller can go through it while the controller
    // thread appends further statuses.
    QList<int> Statuses()
    {
        QMutexLocker lock(&mutex);
        return statuses;
    }
    QList<int> SectionStatuses()
    {
        QMutexLocker lock(&mutex);
        return sectionStatuses;
    }
    QList<Bucket> SectionParameters()
    {
        QMutexLocker lock(&mutex);
        return sectionParameters;
    }
    // Empties both status lists but keeps sectionParameters. Cases call it after their setup, so
    // that statuses caused by the setup do not count as results of the operation under test.
    void ForgetStatuses()
    {
        QMutexLocker lock(&mutex);
        statuses.clear();
        sectionStatuses.clear();
    }

    ScriptedOperator person;

private:
    // Guards the three lists below: the controller thread appends to them while the test thread
    // reads and clears them.
    QMutex mutex;
    QList<int> statuses;
    QList<int> sectionStatuses;
    QList<Bucket> sectionParameters;
};

// The messages of the "TimeOffset" trace, without number and time.
QStringList TimeOffsetTrace()
{
    QStringList messages;
    // A relative name, so it is found in the directory that init() made current. A missing file
    // gives an empty list, the same as a file without any trace line.
    QFile file("TimeOffset.txt");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return messages;
    QTextStream stream(&file);
    while (!stream.atEnd())
    {
        const QStringList fields = stream.readLine().split("\t|\t");
        // A trace line has exactly three fields parted by tab, bar, tab, and the message is the
        // last. Lines of another shape are passed over.
        if (fields.size() == 3)
            messages << fields.at(2);
    }
    return messages;
}

// The name is the number of a ParameterName, which a data table can hold as int. A null value
// leaves "Value" out altogether, while an empty but non-null one would still be added.
Parameter MakeParameter(int name, const QString& value)
{
    Parameter parameter;
    parameter.Add("Name", name);
    if (!value.isNull())
        parameter.Add("Value", value);
    return parameter;
}

// The statuses as plain numbers, in the form in which Application records them.
constexpr int Ready = static_cast<int>(ApplicationStatus::Ready);
constexpr int Recording = static_cast<int>(ApplicationStatus::Recording);
constexpr int Paused = static_cast<int>(ApplicationStatus::RecordingPaused);

} // namespace

// Qt Test calls init() before every data row, not just before every slot, so each row has a fresh
// directory and builds an Application of its own.
class RecordingSectionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void startCommandData_data();
    void startCommandData();
    void manualStart();
    void resumeCarriesTheMastersCommand();
    void commandsAndStatuses_data();
    void commandsAndStatuses();
    void recorderFailuresReachTheCaller_data();
    void recorderFailuresReachTheCaller();
    void setParameter_data();
    void setParameter();
    void relaysTheRecorder();

private:
    // Resetting the pointer deletes the previous directory with its trace files; the last one goes
    // with the test object.
    QScopedPointer<QTemporaryDir> _dir;
};

void RecordingSectionTest::initTestCase()
{
    // Test mode sends the writable standard locations to test directories, and the application
    // name becomes part of the application's own ones. Both therefore come before anything looks
    // up a path.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName("KelvaroRecordingSectionTest");
    Hv::Tool::Initializer::RegisterTypes();
    // Raises the pool to at least 16 threads and never lowers it: a limit of 8 becomes 16, a limit
    // of 32 stays 32.
    QThreadPool::globalInstance()->setMaxThreadCount(
        qMax(16, QThreadPool::globalInstance()->maxThreadCount()));
}

void RecordingSectionTest::init()
{
    // The trace files are written into the working directory: a fresh one for every case.
    _dir.reset(new QTemporaryDir);
    QVERIFY(_dir->isValid());
    // Must succeed before a case runs, since the trace is looked up relative to the current
    // directory.
    QVERIFY(QDir::setCurrent(_dir->path()));
    // Settings saved by an earlier case would otherwise carry over. The result is not checked,
    // because there may be no such file.
    QFile::remove(Bucket::GetSettingsFilePath());
}

// "CurrentTime" is text in milliseconds and the command's time is in microseconds, so the expected
// offset is CurrentTime * 1000 - Time. For the first row that is 1700000000000000 -
// 1700000000500000 = -500000.
void RecordingSectionTest::startCommandData_data()
{
    QTest::addColumn<QString>("currentTime"); // null: no "CurrentTime" in the command
    QTest::addColumn<qint64>("commandTime");
    QTest::addColumn<QString>("timeOffset"); // null: no "TimeOffset" added
    QTest::addColumn<QString>("traced");     // the trace line of every start
    QTest::addColumn<QString>("rejected");   // null: no line about an offset not applied

    // Half a second past a whole second, in microseconds, so that an offset cut to seconds would
    // show.
    const qint64 time = 1700000000500000LL;
    QTest::newRow("master half a second behind")
        << "1700000000000" << time << "-500000"
        << "currentTime 1700000000000000 command time 1700000000500000" << QString();
    // 1700000003000000 - 1700000000500000 = 2500000: a positive offset means that the master's
    // clock is ahead.
    QTest::newRow("master ahead") << "1700000003000" << time << "2500000"
                                  << "currentTime 1700000003000000 command time 1700000000500000"
                                  << QString();
    // Without a current time the calculation is skipped and the trace shows 0, but the start still
    // takes place.
    QTest::newRow("no current time") << QString() << time << QString()
                                     << "currentTime 0 command time 1700000000500000" << QString();
    // An explicit 0 counts as no time at all. Taken at face value it would give an offset of
    // -1700000000500000 and a line about the one-day limit.
    QTest::newRow("current time 0") << "0" << time << QString()
                                    << "currentTime 0 command time 1700000000500000" << QString();
    // One day either way is still believed; a microsecond more is not, and the recording
    // goes ahead without an offset.
    QTest::newRow("one day ahead") << "1700086400000" << 1700000000000000LL << "86400000000"
                                   << "currentTime 1700086400000000 command time 1700000000000000"
                                   << QString();
    // The limit is inclusive on this side as well: one day is 86400 s, or 86400000000 µs, and
    // exactly minus that is still applied.
    QTest::newRow("one day behind") << "1699913600000" << 1700000000000000LL << "-86400000000"
                                    << "currentTime 1699913600000000 command time 1700000000000000"
                                    << QString();
    // 1700086400000000 - 1699999999999999 = 86400000001, one over the limit. "TimeOffset" is then
    // present with the value 0, unlike the rows without a current time, where the key is absent.
    QTest::newRow("a microsecond over one day ahead")
        << "1700086400000" << 1699999999999999LL << "0"
        << "currentTime 1700086400000000 command time 1699999999999999"
        << "offset 86400000001 beyond one day: not applied";
    QTest::newRow("two days ahead") << "1700172800000" << 1700000000000000LL << "0"
                                    << "currentTime 1700172800000000 command time 1700000000000000"
                                    << "offset 172800000000 beyond one day: not applied";
    // The rejected offset is traced with its sign, so the trace tells which clock was behind.
    QTest::newRow("two days behind") << "1699827200000" << 1700000000000000LL << "0"
                                     << "currentTime 1699827200000000 command time 1700000000000000"
                                     << "offset -172800000000 beyond one day: not applied";
    // 18446744073709552 ms is 2^64 + 384 µs: the product wraps round to 384.
    QTest::newRow("current time wraps round") << "18446744073709552" << 1000LL << "-616"
                                              << "currentTime 384 command time 1000" << QString();
    // The time -1 appears in the trace as 2^64 - 1. With no "CurrentTime" no offset is worked out
    // from it.
    QTest::newRow("command time traced unsigned")
        << QString() << -1LL << QString() << "currentTime 0 command time 18446744073709551615" << QString();
}

// Starts one recording with the row's frame, then looks at four results: the recorder's calls, the
// announced status, the data added to the frame and the lines of the trace.
void RecordingSectionTest::startCommandData()
{
    QFETCH(QString, currentTime);
    QFETCH(qint64, commandTime);
    QFETCH(QString, timeOffset);
    QFETCH(QString, traced);
    QFETCH(QString, rejected);

    Application app;
    QVERIFY(app.Start());
    // Starting the application may already have put calls into the log, so only those after this
    // count are compared.
    const int first = app.Recorder()->script.Calls().size();

    ControlFrame command;
    command.Time = commandTime;
    if (!currentTime.isNull())
        command.Data.Add("CurrentTime", currentTime);
    // The lambda captures a copy of the frame, yet the checks below look for the added keys in
    // this function's command as well. They rely on copies of a Bucket sharing their content.
    app.OnController([command](SectionsInReach* c) { c->Recording()->StartRecording(command); });

    QCOMPARE(app.CallsFrom(first), QStringList{"Start"});
    QCOMPARE(app.Statuses(), QList<int>{Recording});

    // The recorder got the caller's own frame: what the section added is seen by both.
    const ControlFrame started = app.Recorder()->script.Commands("Start").last();
    for (Bucket data : {command.Data, started.Data})
    {
        // A missing key and an empty value look the same in the text comparison on the next line,
        // so presence is checked separately. It also tells a missing offset from an offset of "0".
        QCOMPARE(data.IsExist("TimeOffset"), !timeOffset.isNull());
        QCOMPARE(data.GetString("TimeOffset"), timeOffset.isNull() ? QString() : timeOffset);
        QCOMPARE(data.GetString("Extension"), QString("kel"));
        QVERIFY(data.IsCategoryExist("Metadata"));
        QCOMPARE(data.GetCategory("Metadata").GetString("Title"), QString("Long jump, men's final"));
        QCOMPARE(data.GetCategory("Metadata").GetString("Venue"), QString("Stadium"));
        // "AutoStart" belongs to the start without a command, see manualStart(); a start on
        // command must not carry it.
        QVERIFY(!data.IsExist("AutoStart"));
    }

    // The refusal of an offset is traced before the line with the two times. The whole list is
    // compared, so an extra or repeated line fails as well.
    QStringList expected;
    if (!rejected.isNull())
        expected << rejected;
    expected << traced;
    QCOMPARE(TimeOffsetTrace(), expected);
}

// The overload without an argument makes its own frame. That frame still gets the extension and
// the metadata, and "AutoStart" tells it from a commanded start.
void RecordingSectionTest::manualStart()
{
    Application app;
    QVERIFY(app.Start());
    const int first = app.Recorder()->script.Calls().size();

    app.OnController([](SectionsInReach* c) { c->Recording()->StartRecording(); });

    QCOMPARE(app.CallsFrom(first), QStringList{"Start"});
    QCOMPARE(app.Statuses(), QList<int>{Recording});
    Bucket data = app.Recorder()->script.Commands("Start").last().Data;
    QCOMPARE(data.GetString("AutoStart"), QString("1"));
    QCOMPARE(data.GetString("Extension"), QString("kel"));
    QCOMPARE(data.GetCategory("Metadata").GetString("Title"), QString("Long jump, men's final"));
    QVERIFY(!data.IsExist("TimeOffset"));
    QCOMPARE(TimeOffsetTrace().size(), 1);
    // The command time is chosen by the section and not known here, so only the part before it is
    // compared. The current time reads 0 because the section's frame has no "CurrentTime".
    QVERIFY(TimeOffsetTrace().first().startsWith("currentTime 0 command time "));
}

void RecordingSectionTest::resumeCarriesTheMastersCommand()
{
    // A master's resume with the recorder idle: the new recording and the resume both get the
    // master's frame, offset included.
    Application app;
    QVERIFY(app.Start());
    const int first = app.Recorder()->script.Calls().size();

    ControlFrame command;
    command.Time = 1700000000500000LL;
    command.Data.Add("CurrentTime", "1700000000000");
    // Start() left the recorder idle, so this resume has to open a recording first.
    app.OnController([command](SectionsInReach* c) { c->Recording()->ResumeRecording(command); });

    // The inner parentheses keep the preprocessor from taking the comma inside the braces as the
    // next macro argument.
    QCOMPARE(app.CallsFrom(first), (QStringList{"Start", "Resume"}));
    // Recording is announced twice, once for the start and once for the resume that follows it.
    QCOMPARE(app.Statuses(), (QList<int>{Recording, Recording}));
    QCOMPARE(app.Recorder()->script.Commands("Start").last().Data.GetString("TimeOffset"),
             QString("-500000"));
    QCOMPARE(app.Recorder()->script.Commands("Resume").last().Data.GetString("TimeOffset"),
             QString("-500000"));
    // The offset is added to the data only; the time of the command reaches the recorder
    // unchanged.
    QCOMPARE(app.Recorder()->script.Commands("Resume").last().Time, command.Time);
}

// Each row gives the recorder's calls and the application statuses in the order they must come. An
// empty list means that the operation leaves that side alone.
void RecordingSectionTest::commandsAndStatuses_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("recorderStatus");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QList<int>>("statuses");

    const int online = static_cast<int>(ApplicationMode::Online);
    const int offline = static_cast<int>(ApplicationMode::Offline);
    const int idle = static_cast<int>(ModuleStatus::Idle);
    const int running = static_cast<int>(ModuleStatus::Running);
    const int stopping = static_cast<int>(ModuleStatus::Stopping);

    QTest::newRow("start") << online << idle << "start" << QStringList{"Start"} << QList<int>{Recording};
    QTest::newRow("start with a command")
        << online << idle << "start command" << QStringList{"Start"} << QList<int>{Recording};
    // Offline, a start ends before it reaches the recorder, and no status is announced.
    QTest::newRow("start offline") << offline << idle << "start" << QStringList{} << QList<int>{};
    QTest::newRow("start with a command offline")
        << offline << idle << "start command" << QStringList{} << QList<int>{};
    // The mode is looked at before the running recording is: offline, not even the stop that
    // normally precedes a new recording is sent.
    QTest::newRow("start offline while running")
        << offline << running << "start" << QStringList{} << QList<int>{};
    // A running recording is closed before the new one is opened. Each of the two steps announces
    // its own status, Ready and then Recording.
    QTest::newRow("start while running")
        << online << running << "start" << QStringList{"Stop", "Start"} << QList<int>{Ready, Recording};
    // A recorder still stopping is treated like a running one and gets a stop of its own before
    // the start.
    QTest::newRow("start while stopping") << online << stopping << "start command"
                                          << QStringList{"Stop", "Start"} << QList<int>{Ready, Recording};
    QTest::newRow("stop") << online << running << "stop" << QStringList{"Stop"} << QList<int>{Ready};
    QTest::newRow("stop with a command")
        << online << running << "stop command" << QStringList{"Stop"} << QList<int>{Ready};
    // A stop is passed on whatever the recorder's status, while the pause in the next row is
    // dropped when there is nothing to pause.
    QTest::newRow("stop while idle") << online << idle << "stop" << QStringList{"Stop"} << QList<int>{Ready};
    QTest::newRow("pause while idle") << online << idle << "pause" << QStringList{} << QList<int>{};
    QTest::newRow("pause while running")
        << online << running << "pause" << QStringList{"Pause"} << QList<int>{Paused};
    // Resuming without a recording opens one first, then still sends the resume.
    QTest::newRow("resume while idle")
        << online << idle << "resume" << QStringList{"Start", "Resume"} << QList<int>{Recording, Recording};
    QTest::newRow("resume while running")
        << online << running << "resume" << QStringList{"Resume"} << QList<int>{Recording};
    // Of the three recorder statuses tried, only idle makes a resume start a new recording; here
    // the resume goes out alone.
    QTest::newRow("resume while stopping")
        << online << stopping << "resume" << QStringList{"Resume"} << QList<int>{Recording};
}

// Brings mode and recorder into the row's state, runs one operation and compares calls, statuses,
// trace and the origin of each frame.
void RecordingSectionTest::commandsAndStatuses()
{
    QFETCH(int, mode);
    QFETCH(int, recorderStatus);
    QFETCH(QString, operation);
    QFETCH(QStringList, calls);
    QFETCH(QList<int>, statuses);

    Application app;
    QVERIFY(app.Start());
    app.OnController(
        [mode, recorderStatus](SectionsInReach* c)
        {
            c->SetApplicationMode(static_cast<ApplicationMode>(mode));
            c->recorder->SetStatus(static_cast<ModuleStatus>(recorderStatus));
        });
    // Comes after mode and status are set, and before the operation, so that only the operation's
    // own announcements are left to compare.
    app.ForgetStatuses();
    const int first = app.Recorder()->script.Calls().size();

    ControlFrame command;
    // The marker tells the caller's frame from one the section makes itself, which has no such
    // key.
    command.Data.Add("Marker", "from the test");
    app.OnController(
        [operation, command](SectionsInReach* c)
        {
            RecordingSection* section = c->Recording();
            if (operation == "start")
                section->StartRecording();
            else if (operation == "start command")
                section->StartRecording(command);
            else if (operation == "stop")
                section->StopRecording();
            else if (operation == "stop command")
                section->StopRecording(command);
            else if (operation == "pause")
                section->PauseRecording(command);
            else if (operation == "resume")
                section->ResumeRecording(command);
        });

    QCOMPARE(app.CallsFrom(first), calls);
    QCOMPARE(app.Statuses(), statuses);
    // Nothing is traced for a start that does not happen.
    QCOMPARE(QFile::exists("TimeOffset.txt"), calls.contains("Start"));

    // The caller's frame reaches the recorder; a start made by the section (the manual start,
    // the stop before a new recording) carries a frame of its own.
    for (const QString& call : calls)
    {
        const ControlFrame given = app.Recorder()->script.Commands(call).last();
        // For "start command" while stopping, callersFrame is true for both calls, but
        // sectionsStop is true for "Stop". So "Stop" must come without the marker and "Start" with
        // it.
        const bool callersFrame =
            operation.endsWith("command") || operation == "pause" || operation == "resume";
        const bool sectionsStop = call == "Stop" && operation.startsWith("start");
        QCOMPARE(given.Data.GetString("Marker"),
                 callersFrame && !sectionsStop ? QString("from the test") : QString());
    }

    // A stop tells the section's listeners the recorder's status right after the stop: idle.
    if (calls.contains("Stop"))
        QVERIFY(app.SectionStatuses().contains(static_cast<int>(ModuleStatus::Idle)));
    else
        QVERIFY(!app.SectionStatuses().contains(static_cast<int>(ModuleStatus::Idle)));
}

// The failing call is itself in the list of calls, because the script logs it before the failure
// comes out. The statuses hold only what was announced by the steps that had succeeded.
void RecordingSectionTest::recorderFailuresReachTheCaller_data()
{
    QTest::addColumn<int>("recorderStatus");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("outcome"); // Outcome::Kind
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QList<int>>("statuses");

    const int idle = static_cast<int>(ModuleStatus::Idle);
    const int running = static_cast<int>(ModuleStatus::Running);

    QTest::newRow("start refused") << idle << "start"
                                   << "Start" << int(Outcome::Error) << QStringList{"Start"} << QList<int>{};
    // A bare int can be thrown as well as an ErrorHandler, and has to come through with its type
    // and value intact.
    QTest::newRow("start refused with the integer 1")
        << idle << "start"
        << "Start" << int(Outcome::Integer) << QStringList{"Start"} << QList<int>{};
    // The stop had worked, so its Ready stays announced although the start then fails.
    QTest::newRow("start refused after the stop")
        << running << "start"
        << "Start" << int(Outcome::Error) << QStringList{"Stop", "Start"} << QList<int>{Ready};
    // When the old recording cannot be closed, the start is not attempted.
    QTest::newRow("stop before a new recording refused")
        << running << "start"
        << "Stop" << int(Outcome::Error) << QStringList{"Stop"} << QList<int>{};
    QTest::newRow("stop refused") << running << "stop"
                                  << "Stop" << int(Outcome::Standard) << QStringList{"Stop"} << QList<int>{};
    QTest::newRow("pause refused") << running << "pause"
                                   << "Pause" << int(Outcome::Error) << QStringList{"Pause"} << QList<int>{};
    QTest::newRow("resume refused") << running << "resume"
                                    << "Resume" << int(Outcome::Error) << QStringList{"Resume"}
                                    << QList<int>{};
    QTest::newRow("start before a resume refused")
        << idle << "resume"
        << "Start" << int(Outcome::Error) << QStringList{"Start"} << QList<int>{};
    // The start inside the resume has already announced Recording; the failing resume adds no
    // second one.
    QTest::newRow("resume after a new recording refused")
        << idle << "resume"
        << "Resume" << int(Outcome::Error) << QStringList{"Start", "Resume"} << QList<int>{Recording};
}

void RecordingSectionTest::recorderFailuresReachTheCaller()
{
    QFETCH(int, recorderStatus);
    QFETCH(QString, operation);
    QFETCH(QString, failing);
    QFETCH(int, outcome);
    QFETCH(QStringList, calls);
    QFETCH(QList<int>, statuses);

    Application app;
    QVERIFY(app.Start());
    app.OnController([recorderStatus](SectionsInReach* c)
                     { c->recorder->SetStatus(static_cast<ModuleStatus>(recorderStatus)); });
    // The table carries the kind as int, and the default branch serves the rows with
    // Outcome::Standard.
    switch (static_cast<Outcome::Kind>(outcome))
    {
    case Outcome::Error:
        // The number only has to come back unchanged in the caught error.
        app.Recorder()->script.SetOutcome(failing, Outcome::Fail(4013));
        break;
    case Outcome::Integer:
        app.Recorder()->script.SetOutcome(failing, Outcome::ThrowInteger());
        break;
    default:
        app.Recorder()->script.SetOutcome(failing, Outcome::ThrowStandard());
        break;
    }
    app.ForgetStatuses();
    const int first = app.Recorder()->script.Calls().size();

    // Stays 0 when nothing is thrown, and the comparison after the handlers then fails the row.
    int caught = 0;
    try
    {
        // The section throws on the controller thread. The handlers below catch on this thread
        // because OnController() hands the exception on to its caller.
        app.OnController(
            [operation](SectionsInReach* c)
            {
                if (operation == "start")
                    c->Recording()->StartRecording();
                else if (operation == "stop")
                    c->Recording()->StopRecording();
                else if (operation == "pause")
                    c->Recording()->PauseRecording(ControlFrame());
                else
                    c->Recording()->ResumeRecording(ControlFrame());
            });
    }
    catch (const ErrorHandler& error)
    {
        QCOMPARE(error.Code, 4013);
        caught = Outcome::Error;
    }
    catch (int code)
    {
        QCOMPARE(code, 1);
        caught = Outcome::Integer;
    }
    catch (const std::runtime_error&)
    {
        caught = Outcome::Standard;
    }
    QCOMPARE(caught, outcome);
    QCOMPARE(app.CallsFrom(first), calls);
    QCOMPARE(app.Statuses(), statuses);

    // The section holds nothing over from the failure: the next start goes through.
    app.Recorder()->script.SetOutcome(failing, Outcome::Ok());
    app.ForgetStatuses();
    app.OnController([](SectionsInReach* c) { c->Recording()->StartRecording(); });
    // After a failed stop or pause the recorder may still be running; a new start then announces
    // Ready before Recording. Only the last status is therefore compared.
    QCOMPARE(app.Statuses().last(), Recording);
}

// The value of RecordingOffset becomes the recorder's "TimeSpacing" as a whole number. A value
// that is no number or does not fit an int changes nothing, which the null spacing stands for.
void RecordingSectionTest::setParameter_data()
{
    QTest::addColumn<int>("name");
    QTest::addColumn<QString>("value");   // null: no "Value" at all
    QTest::addColumn<QString>("spacing"); // null: the recorder's parameters are left alone

    const int offset = static_cast<int>(ParameterName::RecordingOffset);
    QTest::newRow("cut toward zero") << offset << "2.9"
                                     << "2";
    // Cut and not rounded down: -2.9 gives -2, where rounding down would give -3.
    QTest::newRow("negative cut toward zero") << offset << "-2.9"
                                              << "-2";
    QTest::newRow("whole seconds") << offset << "5"
                                   << "5";
    // A parameter without a value is still written, as 0; text that is no number, further down, is
    // ignored.
    QTest::newRow("no value reads 0") << offset << QString() << "0";
    // The fraction is dropped before it can count against the range, so 2147483647.5 still fits as
    // the largest int.
    QTest::newRow("largest int") << offset << "2147483647.5"
                                 << "2147483647";
    // 2^31, one above the largest int: ignored, neither wrapped nor clamped.
    QTest::newRow("beyond int") << offset << "2147483648" << QString();
    QTest::newRow("below int") << offset << "-3e+09" << QString();
    QTest::newRow("not a number") << offset << "nan" << QString();
    QTest::newRow("infinite") << offset << "inf" << QString();
    QTest::newRow("text") << offset << "two" << QString();
    // Only RecordingOffset has a meaning here; a valid number under another name must not touch
    // the recorder.
    QTest::newRow("another parameter") << static_cast<int>(ParameterName::Brightness) << "2.9" << QString();
}

void RecordingSectionTest::setParameter()
{
    QFETCH(int, name);
    QFETCH(QString, value);
    QFETCH(QString, spacing);

    Application app;
    QVERIFY(app.Start());
    // Values outside the settings' typed ranges: a typed copy of them would clamp them.
    app.OnController(
        [](SectionsInReach* c)
        {
            // Replaces the recorder's whole bucket, so that exactly two keys are there before the
            // parameter is set.
            Bucket parameters;
            parameters.Add("Width", "2448");
            parameters.Add("BaseDir", "/recordings");
            c->recorder->parameters = parameters;
        });
    // Taken after the setup, so that the difference below counts only what SetParameter() causes.
    const int before = app.Recorder()->script.Count("SetParameters");

    const Parameter parameter = MakeParameter(name, value);
    app.OnController([parameter](SectionsInReach* c) { c->Recording()->SetParameter(parameter); });

    const Bucket parameters =
        app.OnController([](SectionsInReach* c) { return c->recorder->GetParameters(); });
    QCOMPARE(app.Recorder()->script.Count("SetParameters") - before, spacing.isNull() ? 0 : 1);
    QCOMPARE(parameters.IsExist("TimeSpacing"), !spacing.isNull());
    QCOMPARE(parameters.GetString("TimeSpacing"), spacing.isNull() ? QString() : spacing);
    // Only the spacing is written: every other key stays as the recorder had it.
    QCOMPARE(parameters.GetString("Width"), QString("2448"));
    QCOMPARE(parameters.GetString("BaseDir"), QString("/recordings"));
    // The two keys from the setup, plus "TimeSpacing" when it was written.
    QCOMPARE(parameters.GetCount(), spacing.isNull() ? 2 : 3);
}

void RecordingSectionTest::relaysTheRecorder()
{
    Application app;
    QVERIFY(app.Start());
    app.ForgetStatuses();

    // From the recorder's own thread, as it reports.
    Bucket announced;
    announced.Add("Frames", 42);
    ScriptedProcessor* recorder = app.Recorder();
    // With the recorder as context the lambda runs on the recorder's thread. The blocking
    // connection waits for it to end, and would deadlock if the recorder lived on this thread.
    QMetaObject::invokeMethod(
        recorder,
        [recorder, announced]
        {
            emit recorder->ParametersChanged(announced);
            recorder->SetStatus(ModuleStatus::NewFile);
        },
        Qt::BlockingQueuedConnection);

    // The reports cross from the recorder's thread to the controller's, so they may arrive after
    // the call above has returned; the check is retried until they do.
    QTRY_COMPARE(app.SectionStatuses(), QList<int>{static_cast<int>(ModuleStatus::NewFile)});
    QTRY_COMPARE(app.SectionParameters().size(), 1);
    QCOMPARE(app.SectionParameters().first().GetString("Frames"), QString("42"));
    QCOMPARE(app.OnController([](SectionsInReach* c) { return c->Recording()->GetStatus(); }),
             ModuleStatus::NewFile);

    // The event start time is only kept.
    QCOMPARE(
        app.OnController([](SectionsInReach* c) { return c->Recording()->GetStartTimeRecordingByEvent(); }),
        qint64(0));
    // A negative time is accepted and must be read back exactly, without a range check or
    // conversion.
    app.OnController([](SectionsInReach* c)
                     { c->Recording()->SetStartTimeRecordingByEvent(-1700000000500000LL); });
    QCOMPARE(
        app.OnController([](SectionsInReach* c) { return c->Recording()->GetStartTimeRecordingByEvent(); }),
        -1700000000500000LL);
    // Neither the relayed NewFile status nor the event time may change the application's status.
    QCOMPARE(app.Statuses(), QList<int>{});
}

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(RecordingSectionTest)

#include "tst_RecordingSection.moc"
