/*
 * Runs a whole controller through start-up, camera loss, reconnection and shutdown on a thread of
 * its own, with scripted modules in place of the devices, and checks what a window on the test's
 * thread gets to hear. Failures are scripted in the modules and the operator's answers are listed
 * beforehand; the controller then meets them in its own order. Signals cross to the test's thread
 * through its event queue, so the recorded lists grow only while that thread processes events,
 * which is why checks wait rather than look once. Calls into the running controller go the other
 * way, posted to its thread. The controller thread has to end before the controller is deleted.
 */
#include "controller/TestController.h"
#include "support/TraceMessages.h"
#include "support/ScriptedOperator.h"

#include "framestore/FrameStore.h"
#include "livefeed/LiveFeed.h"
#include "seriallink/SerialLink.h"
#include "tool/Initializer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>
#include <stdexcept>

using namespace Test;
using Hv::Controller::GenericController;
using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceFrame;
using Hv::Enum::ApplicationMode;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;

namespace
{
// The window's side of the controller: what reached it, in order, through queued signals.
class Window : public QObject
{
public:
    // Each lambda has the window as its context object, so a signal emitted on the controller
    // thread is queued and the lambda runs on the window's thread. That is why the lists need no
    // lock.
    explicit Window(GenericController* controller)
    {
        connect(controller, &GenericController::ApplicationStatusChanged, this,
                [this](ApplicationStatus status) { statuses << status; });
        connect(controller, &GenericController::ApplicationModeChanged, this,
                [this](ApplicationMode mode) { modes << mode; });
        connect(controller, &GenericController::Closing, this, [this](const ErrorHandler& error) {
            closing << error.Code;
            closingTexts << error.Text;
        });
        connect(controller, &GenericController::Closed, this, [this] { ++closed; });
        connect(controller, &GenericController::CameraErrorOccurred, this,
                [this](const ErrorHandler& error) { cameraErrors << error.Code; });
    }

    // Kept in order of arrival and not cleared, so a test that looks at a later phase takes the
    // list's size first and compares only what follows it.
    QList<ApplicationStatus> statuses;
    QList<ApplicationMode> modes;
    QList<int> closing;
    QStringList closingTexts;
    // A count and not a flag, so that a second Closed signal would show up as 2.
    int closed = 0;
    QList<int> cameraErrors;
};

// One run of the application: the controller on a thread of its own, started the
// way the entry point starts it, with a window and an operator on this thread.
class Run
{
public:
    // Window and operator are built from the controller pointer and connect before the thread
    // starts, so the first status of the start-up is heard too. The factories are set while
    // nothing else runs yet and need no protection.
    Run() : controller(new TestController()), window(controller), person(controller)
    {
        // The outside modules are their real stand-ins, created the way the application creates them.
        controller->makeBuffer = [] { return new Hv::Module::Buffer::Stream::FrameStore(); };
        controller->makePreview = [] { return new Hv::Module::Processor::Video::LiveFeed(); };
        controller->makeCommunicator = [] { return new Hv::Module::Processor::Communication::SerialLink(); };
    }

    // The thread has to be over before the controller living on it is deleted here. A test that
    // fails halfway also leaves through this path, so a running application is closed in that case
    // as well.
    ~Run()
    {
        Finish();
        delete controller;
    }

    void Start()
    {
        // The move comes before the start: the controller then belongs to the new thread, and
        // OnStart runs there when the thread reports that it has started. A call posted earlier
        // moves along with the controller.
        controller->moveToThread(&thread);
        QObject::connect(&thread, &QThread::started, controller, &GenericController::OnStart);
        thread.start();
    }

    // Runs a call on the controller thread, as a queued call from the window would.
    template <typename Call> void Post(Call call)
    {
        // The pointer is copied so that the queued lambda holds the controller itself and not this
        // object. The call returns at once; a test has to wait for the effect.
        TestController* target = controller;
        QMetaObject::invokeMethod(target, [target, call] { call(target); }, Qt::QueuedConnection);
    }

    bool WaitForStatus(ApplicationStatus status)
    {
        // Looks for the status anywhere in the list, so one that has already been passed also
        // counts. A test that needs the current status compares the last entry instead.
        return WaitFor([this, status] { return window.statuses.contains(status); }, 30000);
    }

    bool WaitForClosed() { return WaitFor([this] { return window.closed > 0; }, 30000); }

    // Closes the application if it still runs and waits for the controller thread to end.
    void Finish()
    {
        // Nothing is posted when the thread was not started or Closed has been heard, so calling
        // this again, as the destructor does after an explicit call, asks for no second close.
        if (thread.isRunning() && window.closed == 0)
            Post([](TestController* c) { c->OnClose(); });
        // This wait goes on processing events while the controller shuts down, so its last signals
        // still arrive. The plain wait after it has no time limit and holds the destructor until
        // the thread has really ended.
        WaitFor([this] { return !thread.isRunning(); }, 30000);
        thread.wait();
    }

    // The order of these members matters: window and operator take the controller in the
    // constructor's initialiser list, so the controller has to be declared before them.
    QThread thread;
    TestController* controller;
    Window window;
    ScriptedOperator person;
};

// A scripted module succeeds again once its listed outcomes are used up, so a list longer than the
// number of attempts keeps it failing throughout: 20 failures against 3 attempts leave 17 unused.
QList<Outcome> Repeat(const Outcome& outcome, int times)
{
    QList<Outcome> list;
    for (int i = 0; i < times; ++i)
        list << outcome;
    return list;
}

// The parentheses of this call keep the commas of the braced list from splitting the argument of
// the QCOMPARE macro.
QList<ApplicationStatus> Statuses(std::initializer_list<ApplicationStatus> list)
{
    return QList<ApplicationStatus>(list);
}
} // namespace

class ControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void onlineStart();
    void recorderFailureIsNotRetried();
    void cameraBackWithinTheQuietRetries();
    void cameraGoneForGood();
    void cameraGoneChoosingOffline();
    void offlineStartWithACommandLineFile();
    void creationFailures_data();
    void creationFailures();
    void cameraErrors();
    void reconnectionDuringStartupWaitsForIt();
    void statusAfterReconnectionIsWhatHappenedDuringIt_data();
    void statusAfterReconnectionIsWhatHappenedDuringIt();
    void errorsPutToTheOperatorAreTraced();
    void lostFramesAreTracedAsACountOncePerPeriod();
    void closingWhileAskedEndsTheStartup_data();
    void closingWhileAskedEndsTheStartup();
    void closingClosesEveryModuleAndWritesSettingsOnce();
    void closeFailureDoesNotKeepOthersOpen();

private:
    // Also the working directory of the running test; the trace file is opened by its bare name
    // and is therefore looked for in here.
    QScopedPointer<QTemporaryDir> _dir;
    QString SettingsPath() const { return Bucket::GetSettingsFilePath(); }
};

void ControllerTest::initTestCase()
{
    // Standard paths point to test locations from here on, which keeps the tests away from the
    // files of an installed application.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName("KelvaroControllerTest");
    // Queued signals can carry only argument types known to Qt's type system; without the
    // registration they would be dropped with a warning and the window would hear nothing.
    Hv::Tool::Initializer::RegisterTypes();
    // Raises the pool to at least 16 threads: a default of 4 becomes 16, a default of 32 stays.
    // Pool tasks that wait then do not hold up the others on a small machine.
    QThreadPool::globalInstance()->setMaxThreadCount(qMax(16, QThreadPool::globalInstance()->maxThreadCount()));
}

void ControllerTest::init()
{
    // A new directory for each test, so a trace left by the test before is not read as this one's.
    _dir.reset(new QTemporaryDir);
    QVERIFY(QDir::setCurrent(_dir->path()));
    // With the old file gone, no start-up sees settings of an earlier test, and a test can take
    // the file's existence as proof that it was written.
    QFile::remove(SettingsPath());
}

void ControllerTest::onlineStart()
{
    Run run;
    run.Start();
    QVERIFY(run.WaitForStatus(ApplicationStatus::Ready));

    // The whole list is compared, so an extra, absent or swapped status fails the test.
    // StartApplication is expected twice in a row in an ordinary online start.
    QCOMPARE(run.window.statuses,
             Statuses({ApplicationStatus::CheckEnvironment, ApplicationStatus::CreatingModules,
                       ApplicationStatus::ConnectingModules, ApplicationStatus::InitializingEnvironment,
                       ApplicationStatus::StartApplication, ApplicationStatus::StartApplication,
                       ApplicationStatus::Ready}));
    QCOMPARE(run.window.modes, QList<ApplicationMode>({ApplicationMode::Initialization, ApplicationMode::Online}));
    QVERIFY(run.person.questions.isEmpty());
    TestController* c = run.controller;
    QCOMPARE(c->GetApplicationMode(), ApplicationMode::Online);
    QCOMPARE(c->preparations.load(), 1);
    QCOMPARE(c->calibrationLoads.load(), 1);

    // Each module was initialised once with its own settings category; the network modules on their threads.
    for (ScriptedProcessor* module : {c->recorder, c->inspector, c->player})
        QCOMPARE(module->script.Count("Initialize"), 1);
    // The list holds one thread per call, so comparing it with a single entry checks two things at
    // once: that there was one call, and that it ran on that worker.
    QCOMPARE(c->broadcast->script.Threads("Initialize"), QList<QThread*>({c->Worker(4)}));
    QCOMPARE(c->multicast->script.Threads("Initialize"), QList<QThread*>({c->Worker(5)}));
    // The recorder, unlike the network modules, is initialised on the controller's own thread.
    QCOMPARE(c->recorder->script.Threads("Initialize"), QList<QThread*>({&run.thread}));
    QVERIFY(c->Settings().IsCategoryExist("Recording"));
    QVERIFY(c->Settings().IsCategoryExist("NetworkMulticast"));
    QVERIFY(c->Settings().IsCategoryExist("Buffer"));

    // The camera came up and grabs; the network modules were started on their threads.
    QCOMPARE(c->camera->script.Count("Initialize"), 1);
    QCOMPARE(c->camera->script.Count("Start"), 1);
    // The network modules start on their worker threads, so their calls may come after Ready has
    // been heard; a direct comparison here could be too early.
    QVERIFY(WaitFor([c] { return c->broadcast->script.Count("Start") == 1 && c->multicast->script.Count("Start") == 1; }));
    // Reads the first entry with value, which gives a null pointer for an empty list, so the
    // comparison fails instead of running past the end.
    QCOMPARE(c->broadcast->script.Threads("Start").value(0), c->Worker(4));
    // The index was started with the application's extension.
    QVERIFY(WaitFor([c] { return c->inspector->script.Count("Start") == 1; }));
    QCOMPARE(c->inspector->GetParameters().GetString("Extension"), QString("kel"));
    // Online there is nothing to play yet, so the player stays unstarted;
    // cameraGoneChoosingOffline expects one start instead.
    QCOMPARE(c->player->script.Count("Start"), 0);

    // A camera frame goes through the buffer, on its own thread, to the live streamer.
    QCOMPARE(c->Buffer()->GetStatus(), ModuleStatus::Running);
    QCOMPARE(c->Preview()->GetStatus(), ModuleStatus::Running);
    // Filled on this thread, since the window is the context of the connection, and therefore
    // readable in the wait below without a lock.
    QList<qint64> streamed;
    QObject::connect(c->Preview(), &Hv::Interface::ProcessorInterface::NewFrame, &run.window,
                     [&streamed](const DeviceFrame& frame) { streamed << frame.Id; });
    DeviceFrame frame;
    frame.Kind = 1;
    frame.Id = 42;
    // The identifier 42 is the mark that is followed: the frame enters through the camera's
    // signal, passes the buffer and leaves the streamer with the same number. The comparison with
    // a one-entry list would also fail if the frame came out twice.
    emit c->camera->NewFrame(frame);
    QVERIFY(WaitFor([&streamed] { return streamed == QList<qint64>({42}); }));
    QCOMPARE(c->Buffer()->GetFramesCount(), 1);
    // The scoreboard communicator is only initialised when the operator switches sending on.
    QVERIFY(c->Communicator()->GetStatus() != ModuleStatus::Running);
}

void ControllerTest::recorderFailureIsNotRetried()
{
    Run run;
    // One failure is enough to tell the cases apart: a silent second attempt would succeed, and
    // then there would be no question and a count of 2.
    run.controller->configure = [](TestController* c) { c->recorder->script.SetInitializeOutcomes({Outcome::Fail(4100)}); };
    // Answering Failed gives up on the recorder. No offline question follows, unlike with the
    // camera, and the application closes.
    run.person.answers = {ModuleStatus::Failed};
    run.Start();
    QVERIFY(run.WaitForClosed());
    run.Finish();

    TestController* c = run.controller;
    QCOMPARE(run.person.questions, QStringList({"error 4100"}));
    QCOMPARE(c->recorder->script.Count("Initialize"), 1);
    for (ScriptedProcessor* module : {c->inspector, c->player})
        QCOMPARE(module->script.Count("Initialize"), 0);
    QCOMPARE(c->broadcast->script.Count("Initialize"), 0);
    QCOMPARE(c->camera->script.Count("Initialize"), 0);
    QCOMPARE(run.window.statuses.last(), ApplicationStatus::Closing);
    // The status just before Closing shows how far the start-up got: it stopped among the modules'
    // initialisations, before StartApplication.
    QCOMPARE(run.window.statuses.at(run.window.statuses.size() - 2), ApplicationStatus::InitializingEnvironment);
    QCOMPARE(c->calibrationLoads.load(), 0);
    // Everything was closed on the way out.
    QCOMPARE(c->camera->script.Count("Close"), 1);
    QCOMPARE(c->multicast->script.Count("Close"), 1);
}

void ControllerTest::cameraBackWithinTheQuietRetries()
{
    Run run;
    run.controller->configure = [](TestController* c) {
        // Two failures and then success make three attempts, which is just within what the
        // start-up tries without asking.
        c->camera->script.SetInitializeOutcomes({Outcome::Fail(5204), Outcome::Fail(5204)});
    };
    run.Start();
    QVERIFY(run.WaitForStatus(ApplicationStatus::Ready));
    QVERIFY(run.person.questions.isEmpty());
    QCOMPARE(run.controller->camera->script.Count("Initialize"), 3);
    QCOMPARE(run.controller->GetApplicationMode(), ApplicationMode::Online);
}

void ControllerTest::cameraGoneForGood()
{
    Run run;
    run.controller->configure = [](TestController* c) {
        // All attempts fail. After the third the operator is asked about error 5204, answers
        // Failed, is offered to go on offline and answers Failed again, which closes the
        // application.
        c->camera->script.SetInitializeOutcomes(Repeat(Outcome::Fail(5204), 20));
    };
    run.person.answers = {ModuleStatus::Failed, ModuleStatus::Failed};
    run.Start();
    QVERIFY(run.WaitForClosed());
    run.Finish();

    QCOMPARE(run.person.questions, QStringList({"error 5204", "offline"}));
    QCOMPARE(run.controller->camera->script.Count("Initialize"), 3);
    QCOMPARE(run.window.statuses.last(), ApplicationStatus::Closing);
    QVERIFY(!run.window.statuses.contains(ApplicationStatus::Ready));
    QCOMPARE(run.window.closed, 1);
    QCOMPARE(run.controller->camera->script.Count("Start"), 0);
}

void ControllerTest::cameraGoneChoosingOffline()
{
    Run run;
    run.controller->configure = [](TestController* c) {
        c->camera->script.SetInitializeOutcomes(Repeat(Outcome::Fail(5204), 20));
    };
    // The same path as in cameraGoneForGood up to the second question, whose answer Offline lets
    // the start-up go on to Ready without a camera.
    run.person.answers = {ModuleStatus::Failed, ModuleStatus::Offline};
    run.Start();
    QVERIFY(run.WaitForStatus(ApplicationStatus::Ready));
    TestController* c = run.controller;
    QCOMPARE(c->GetApplicationMode(), ApplicationMode::Offline);
    QCOMPARE(c->player->script.Count("Start"), 1);
    QVERIFY(c->Communicator()->GetStatus() != ModuleStatus::Running);
    QCOMPARE(c->camera->script.Count("Start"), 0);
}

void ControllerTest::offlineStartWithACommandLineFile()
{
    Run run;
    // The arguments are kept in byte arrays because the command line is taken as writable char
    // pointers; the arrays live until the end of the test.
    QByteArray program("Kelvaro");
    QByteArray file("/data/2026.12.16/2026.12.16 10.00.00.kel");
    char* argv[] = {program.data(), file.data()};
    // Called directly, as the controller still belongs to this thread. It has to come before the
    // start, which decides on the mode.
    run.controller->ProcessCommandLine(2, argv);
    run.Start();
    QVERIFY(run.WaitForStatus(ApplicationStatus::Ready));

    TestController* c = run.controller;
    QCOMPARE(c->GetApplicationMode(), ApplicationMode::Offline);
    QCOMPARE(c->playback->started, QStringList({QString::fromLatin1(file)}));
    // With a file given, the camera is not tried at all, so there is also no failure to ask the
    // operator about.
    QCOMPARE(c->camera->script.Count("Initialize"), 0);
    QCOMPARE(c->camera->script.Count("Start"), 0);
    QVERIFY(!run.window.statuses.contains(ApplicationStatus::StartApplication));

}

void ControllerTest::creationFailures_data()
{
    QTest::addColumn<bool>("errorRecord");
    QTest::newRow("error record") << true;
    QTest::newRow("anything else") << false;
}

void ControllerTest::creationFailures()
{
    QFETCH(bool, errorRecord);
    Run run;
    // An error record keeps its own code, 3001, on its way to the window; an exception of another
    // kind arrives under the general code 4000.
    run.controller->failCreation = [errorRecord] {
        if (errorRecord)
            throw ErrorHandler(nullptr, 3001);
        throw std::runtime_error("out of memory");
    };
    run.Start();
    QVERIFY(WaitFor([&run] { return !run.window.closing.isEmpty(); }, 30000));
    QCOMPARE(run.window.closing.first(), errorRecord ? 3001 : 4000);
    QCOMPARE(run.window.statuses.last(), ApplicationStatus::CreatingModules);
    // After a failed creation the controller reports Closing and then waits: Closed comes only
    // after the window has called OnClose.
    QCOMPARE(run.window.closed, 0);
    // The window then closes the normal way: placeholders are closed without waiting for threads.
    run.Post([](TestController* c) { c->OnClose(); });
    QVERIFY(run.WaitForClosed());
}

void ControllerTest::cameraErrors()
{
    Run run;
    run.Start();
    QVERIFY(run.WaitForStatus(ApplicationStatus::Ready));
    // The sizes so far serve as marks, so that the checks below concern only what the camera
    // errors cause.
    const int statuses = run.window.statuses.size();
    const int modes = run.window.modes.size();

    // A time-out is only shown.
    run.Post([](TestController* c) { c->camera->EmitError(5213); });
    QVERIFY(WaitFor([&run] { return run.window.cameraErrors.size() == 1; }));
    QCOMPARE(run.window.cameraErrors.first(), 5213);
    QCOMPARE(run.window.statuses.size(), statuses);
    QCOMPARE(run.window.modes.size(), modes);

    // A lost camera that comes back within the quiet retries: no question.
    run.Post([](TestController* c) {
        // The outcomes are set in the same call that reports the loss, so they are in place before
        // the reconnection makes its first attempt.
        c->camera->script.SetInitializeOutcomes({Outcome::Fail(5212), Outcome::Fail(5212)});
        c->camera->EmitError(5212);
    });
    QVERIFY(WaitFor([&run, modes] { return run.window.modes.size() == modes + 2; }, 30000));
    QCOMPARE(run.window.modes.mid(modes), QList<ApplicationMode>({ApplicationMode::Initialization, ApplicationMode::Online}));
    // Restarted, the application is ready again.
    QVERIFY(WaitFor([&run] { return run.window.statuses.last() == ApplicationStatus::Ready; }));
    QCOMPARE(run.window.statuses.mid(statuses),
             Statuses({ApplicationStatus::StartApplication, ApplicationStatus::Ready}));
    QVERIFY(run.person.questions.isEmpty());
    // One attempt at start-up plus three in the reconnection, two failing and one succeeding, make
    // 4.
    QCOMPARE(run.controller->camera->script.Count("Initialize"), 4);
    QCOMPARE(run.controller->camera->script.Count("Start"), 2);
    // The loss 5212 started a reconnection and was not passed to the window as a camera error, so
    // the time-out is still the only one.
    QCOMPARE(run.window.cameraErrors.size(), 1);

    // Gone for good: five quiet retries, then the operator gives up and refuses offline.
    run.person.answers = {ModuleStatus::Failed, ModuleStatus::Failed};
    run.Post([](TestController* c) {
        c->camera->script.SetInitializeOutcomes(Repeat(Outcome::Fail(5204), 20));
        c->camera->EmitError(5212);
    });
    QVERIFY(run.WaitForClosed());
    QCOMPARE(run.person.questions, QStringList({"error 5204", "offline"}));
    // Adds the first attempt and the five quiet retries of this reconnection, 6, to the 4 counted
    // before. At start-up the question comes after 3 attempts.
    QCOMPARE(run.controller->camera->script.Count("Initialize"), 4 + 6);
    QCOMPARE(run.window.statuses.last(), ApplicationStatus::Closing);
}

void ControllerTest::reconnectionDuringStartupWaitsForIt()
{
    Run run;
    // The camera is lost while the operator is still being asked about the recorder.
    run.controller->configure = [](TestController* c) { c->recorder->script.SetInitializeOutcomes({Outcome::Fail(4100)}); };
    // InProgress asks for another attempt; the recorder's only scripted failure is used up, so
    // that one succeeds and the start-up goes on.
    run.person.answers = {ModuleStatus::InProgress};
    // Posted before the thread runs, so the call is waiting when OnStart begins. It is served as
    // soon as the controller processes events, which it does while waiting for the operator's
    // answer.
    run.Post([](TestController* c) { c->OnReconnectCamera(); });
    run.Start();
    QVERIFY(run.WaitForStatus(ApplicationStatus::Ready));
    // The reconnection ran after the start-up, not inside it.
    QVERIFY(WaitFor([&run] { return run.window.modes.size() == 4; }, 30000));
    QCOMPARE(run.window.modes, QList<ApplicationMode>({ApplicationMode::Initialization, ApplicationMode::Online,
                                                      ApplicationMode::Initialization, ApplicationMode::Online}));
    const int ready = run.window.statuses.indexOf(ApplicationStatus::Ready);
    // Three entries counted from the first Ready: that one, the StartApplication of the
    // reconnection, and the Ready after it.
    QVERIFY(WaitFor([&run, ready] { return run.window.statuses.size() == ready + 3; }));
    QCOMPARE(run.window.statuses.mid(ready),
             Statuses({ApplicationStatus::Ready, ApplicationStatus::StartApplication, ApplicationStatus::Ready}));
    // One attempt by the start-up and one by the reconnection; a reconnection run inside the
    // start-up would upset this count or the order of the modes above.
    QCOMPARE(run.controller->camera->script.Count("Initialize"), 2);
}

void ControllerTest::statusAfterReconnectionIsWhatHappenedDuringIt_data()
{
    QTest::addColumn<bool>("recordingBefore");
    QTest::addColumn<ApplicationStatus>("after");
    // The operator stops, or a master starts, a recording while the camera question is open.
    QTest::newRow("stopped during the question") << true << ApplicationStatus::Ready;
    QTest::newRow("started during the question") << false << ApplicationStatus::Recording;
}

void ControllerTest::statusAfterReconnectionIsWhatHappenedDuringIt()
{
    QFETCH(bool, recordingBefore);
    QFETCH(ApplicationStatus, after);
    Run run;
    run.person.answers = {ModuleStatus::InProgress};
    run.Start();
    QVERIFY(run.WaitForStatus(ApplicationStatus::Ready));
    if (recordingBefore)
    {
        run.Post([](TestController* c) { c->OnStartRecording(); });
        QVERIFY(WaitFor([&run] { return run.window.statuses.last() == ApplicationStatus::Recording; }));
    }
    // The question is put while the reconnection runs, on the controller's thread: what the
    // operator or the master does before answering happens inside the reconnection.
    QObject::connect(
        run.controller, &GenericController::ModuleErrorOccurred, run.controller,
        [c = run.controller, recordingBefore]
        {
            // The direct connection runs this on the controller thread while the signal is being
            // emitted, so the recording has changed before the operator's queued answer can
            // arrive.
            if (recordingBefore)
                c->OnStopRecording();
            else
                c->OnStartRecording();
        },
        Qt::DirectConnection);
    // Taken before the loss is posted, so that the restart is looked for only among statuses that
    // come after it.
    const int from = run.window.statuses.size();
    run.Post([](TestController* c) {
        // Six failures use up the first attempt and the five quiet retries, which brings up one
        // question. The answer InProgress leads to a further attempt, which succeeds.
        c->camera->script.SetInitializeOutcomes(Repeat(Outcome::Fail(5204), 6));
        c->camera->EmitError(5212);
    });
    // Asked once, answered to go on trying; then the camera comes back.
    const auto settled = [&run, from]
    {
        const QList<ApplicationStatus> since = run.window.statuses.mid(from);
        const int restart = since.indexOf(ApplicationStatus::StartApplication);
        // Waits until something follows the restart. With only StartApplication in the list the
        // index is 0 and the size 1, so 0 < 0 is false; with one more status 0 < 1 holds. If there
        // was no restart the index is -1.
        return restart >= 0 && restart < since.size() - 1;
    };
    QVERIFY(WaitFor(settled, 60000));
    QCOMPARE(run.person.questions, QStringList({"error 5204"}));
    QCOMPARE(run.window.statuses.last(), after);
    QCOMPARE(run.controller->GetApplicationStatus(), after);
}

void ControllerTest::errorsPutToTheOperatorAreTraced()
{
    Run run;
    run.controller->configure = [](TestController* c) {
        c->camera->script.SetInitializeOutcomes(Repeat(Outcome::Fail(5202), 20));
    };
    // Giving up the camera and then choosing offline brings the application to Ready with error
    // 5202 already put to the operator.
    run.person.answers = {ModuleStatus::Failed, ModuleStatus::Offline};
    run.Start();
    QVERIFY(run.WaitForStatus(ApplicationStatus::Ready));
    // A camera time-out, and the scoreboard's port failing while the program runs.
    run.Post([](TestController* c) {
        c->camera->EmitError(5213);
        emit c->Communicator()->ErrorOccurred(
            ErrorHandler(c->Communicator(), 5000, QStringLiteral("/dev/pts/77: Input/output error"), true));
    });
    const auto trace = []
    {
        // Gives an empty text while the file cannot be opened, so the wait simply looks again.
        QFile file(QStringLiteral("throw.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // The port failure is emitted last, so once its text is in the file the two errors before it
    // are expected there too.
    QVERIFY2(WaitFor([&trace] { return trace().contains(QStringLiteral("/dev/pts/77")); }), qPrintable(trace()));
    const QString text = trace();
    QVERIFY2(text.contains(QStringLiteral("5202")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("5000")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("5213")), qPrintable(text));
}

namespace
{
bool TraceContains(const QString& text)
{
    // Opened anew for each look, as the file grows while the controller runs. The read happens
    // only if opening succeeded.
    QFile file(QStringLiteral("throw.txt"));
    return file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(text);
}

// A poor link: each round a corrupted, an empty and a timed-out frame; then a scoreboard
// port failure that the operator is told of, named by the given text.
void LoseFrames(TestController* c, int rounds, const QString& failure)
{
    // The corrupted frame comes first in a round, so the very first loss, the one traced at once,
    // has code 4007.
    for (int i = 0; i < rounds; ++i)
    {
        c->camera->EmitError(4007);
        c->camera->EmitError(4008);
        c->camera->EmitError(5213);
    }
    // Emitted on the same thread after the losses; when its text shows up in the trace, all of
    // them have been handled.
    emit c->Communicator()->ErrorOccurred(ErrorHandler(c->Communicator(), 5000, failure, true));
}
} // namespace

void ControllerTest::lostFramesAreTracedAsACountOncePerPeriod()
{
    Run run;
    run.Start();
    QVERIFY(run.WaitForStatus(ApplicationStatus::Ready));
    // Started before the first loss, so the time measured cannot be shorter than the period
    // between the two trace lines.
    QElapsedTimer clock;
    clock.start();
    run.Post([](TestController* c) { LoseFrames(c, 200, QStringLiteral("/dev/pts/77: Input/output error")); });

    // What the operator is told of is traced as it happens; of the lost frames only the first, yet.
    QVERIFY(WaitFor([] { return TraceContains(QStringLiteral("/dev/pts/77")); }));
    QStringList lines = Test::LostFrameLines();
    // 600 losses have been reported by now, 200 rounds of three, and one line stands for the first
    // of them.
    QCOMPARE(lines.size(), 1);
    const QString first = QStringLiteral(": lost frames: 1 (corrupted 4007: 1, empty 4008: 0, timed out 5213: 0)");
    QVERIFY2(lines.at(0).endsWith(first), qPrintable(lines.at(0)));
    // The window still counts every one of them.
    QVERIFY(WaitFor([&run] { return run.window.cameraErrors.size() == 600; }));

    // The others follow as one count, a status period after the first.
    QVERIFY(WaitFor([] { return Test::LostFrameLines().size() == 2; }, 30000));
    QVERIFY2(clock.elapsed() >= 10000, qPrintable(QString::number(clock.elapsed())));
    lines = Test::LostFrameLines();
    // The remaining 599 are 199 corrupted, 200 empty and 200 timed out. The pattern takes any
    // period from 10.0 to 19.9 seconds, which leaves room for a slow machine.
    const QRegularExpression period(QStringLiteral(": lost frames in 1\\d\\.\\d s: 599 "
                                                   "\\(corrupted 4007: 199, empty 4008: 200, timed out 5213: 200\\)$"));
    QVERIFY2(period.match(lines.at(1)).hasMatch(), qPrintable(lines.at(1)));

    // Losses within the next period wait for its end, or for the application's close.
    run.Post([](TestController* c) { LoseFrames(c, 50, QStringLiteral("/dev/pts/78: Input/output error")); });
    QVERIFY(WaitFor([] { return TraceContains(QStringLiteral("/dev/pts/78")); }));
    QCOMPARE(Test::LostFrameLines().size(), 2);
    // Closing ends the period early: the 150 losses of the 50 rounds are written then, as a third
    // line.
    run.Finish();
    lines = Test::LostFrameLines();
    QCOMPARE(lines.size(), 3);
    // Checks the counts only, since the length of the period cut short by the close differs from
    // run to run.
    QVERIFY2(lines.at(2).contains(QStringLiteral(": 150 (corrupted 4007: 50, empty 4008: 50, timed out 5213: 50)")),
             qPrintable(lines.at(2)));
}

void ControllerTest::closingWhileAskedEndsTheStartup_data()
{
    QTest::addColumn<bool>("cameraFails");
    QTest::newRow("recorder asked about") << false;
    QTest::newRow("camera asked about") << true;
}

void ControllerTest::closingWhileAskedEndsTheStartup()
{
    QFETCH(bool, cameraFails);
    Run run;
    run.controller->configure = [cameraFails](TestController* c)
    {
        if (cameraFails)
            c->camera->script.SetInitializeOutcomes(Repeat(Outcome::Fail(5204), 20));
        else
            c->recorder->script.SetInitializeOutcomes(Repeat(Outcome::Fail(4100), 20));
    };
    // The operator closes the window instead of answering the first question.
    QObject::disconnect(run.controller, nullptr, &run.person, nullptr);
    int questions = 0;
    const auto close = [&run, &questions]
    {
        // The first question alone triggers the close; further ones are still counted, so that a
        // start-up that went on asking would be noticed.
        if (++questions == 1)
            run.Post([](TestController* c) { c->OnClose(); });
    };
    QObject::connect(run.controller, &GenericController::ModuleErrorOccurred, &run.person, close);
    QObject::connect(run.controller, &GenericController::ModuleOfflineRequest, &run.person, close);
    run.Start();
    QVERIFY(run.WaitForClosed());
    QVERIFY(WaitFor([&run] { return run.thread.isFinished(); }, 30000));
    // Delivers what the controller queued before its thread ended, so a late question or a second
    // Closed is included in the counts below.
    QCoreApplication::processEvents();

    TestController* c = run.controller;
    QCOMPARE(questions, 1);
    QCOMPARE(run.window.closed, 1);
    QVERIFY(!run.window.statuses.contains(ApplicationStatus::Ready));
    QCOMPARE(run.window.statuses.last(), ApplicationStatus::Closing);
    QCOMPARE(c->calibrationLoads.load(), 0);
    QCOMPARE(c->camera->script.Count("Start"), 0);
    // The camera is asked about after three attempts. When the question concerns the recorder, the
    // start-up has not come to the camera yet.
    QCOMPARE(c->camera->script.Count("Initialize"), cameraFails ? 3 : 0);
    // The inspector comes after the recorder and before the camera, so it has been initialised
    // only if the camera is the one asked about.
    QCOMPARE(c->inspector->script.Count("Initialize"), cameraFails ? 1 : 0);
    QCOMPARE(c->Buffer()->GetStatus() == ModuleStatus::Running, false);
}

void ControllerTest::closingClosesEveryModuleAndWritesSettingsOnce()
{
    // Held by pointer so that the test can destroy the run halfway and look at what the
    // destruction leaves on disk.
    auto run = std::make_unique<Run>();
    run->Start();
    QVERIFY(run->WaitForStatus(ApplicationStatus::Ready));
    // A value the window changes while the application runs (from the GUI thread).
    run->controller->GetViewParameters().Add("Language", "de");

    run->Post([](TestController* c) { c->OnClose(); });
    QVERIFY(run->WaitForClosed());
    QCOMPARE(run->window.statuses.last(), ApplicationStatus::Closing);
    QVERIFY(WaitFor([&run] { return run->thread.isFinished(); }));

    TestController* c = run->controller;
    for (Script* script : {&c->camera->script, &c->recorder->script, &c->inspector->script, &c->player->script})
        QCOMPARE(script->Count("Close"), 1);
    QCOMPARE(c->Buffer()->GetStatus(), ModuleStatus::Idle);
    // One call each, on the same worker that initialised the module.
    QCOMPARE(c->broadcast->script.Threads("Close"), QList<QThread*>({c->Worker(4)}));
    QCOMPARE(c->multicast->script.Threads("Close"), QList<QThread*>({c->Worker(5)}));
    QVERIFY2(!QFile::exists(SettingsPath()), "settings are written only when the controller goes");

    // Destroying the run deletes the controller, and only that writes the settings; Closed alone
    // does not.
    run.reset();
    QVERIFY(QFile::exists(SettingsPath()));
    QSettings written(SettingsPath(), QSettings::IniFormat);
    // The category becomes the group and the name the key, so Language in the view parameters is
    // read back as View/Language.
    QCOMPARE(written.value("View/Language").toString(), QString("de"));
}

void ControllerTest::closeFailureDoesNotKeepOthersOpen()
{
    Run run;
    // The exception leaves the camera's Close, and the modules closed besides it have to get their
    // call nonetheless.
    run.controller->configure = [](TestController* c) { c->camera->script.SetOutcome("Close", Outcome::ThrowStandard()); };
    run.Start();
    QVERIFY(run.WaitForStatus(ApplicationStatus::Ready));
    run.Post([](TestController* c) { c->OnClose(); });
    QVERIFY(run.WaitForClosed());
    // The call is counted although it throws, and it is not tried a second time.
    QCOMPARE(run.controller->camera->script.Count("Close"), 1);
    QCOMPARE(run.controller->player->script.Count("Close"), 1);
    QCOMPARE(run.controller->multicast->script.Count("Close"), 1);
}

// The main function creates an application object without a GUI, enough for event loops and queued
// signals. The include after it is needed because the test class with its Q_OBJECT is defined in a
// source file.
QTEST_GUILESS_MAIN(ControllerTest)
#include "tst_Controller.moc"
