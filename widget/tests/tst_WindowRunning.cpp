// The form against a started controller whose modules are scripted: the buttons
// that read a running module stop or pause it, the idle ones start or resume it,
// and a recordings folder chosen on the About page reaches every module once.

#include "ViewTestSupport.h"

#include "controller/RunningController.h"

#include "controller/section/ControllingSection.h"
#include "tool/Initializer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <memory>

using Hv::Controller::GenericController;
using Hv::Enum::ModuleStatus;
using Test::RunningController;
using Test::ScriptedProcessor;
using Test::TestController;

namespace
{

// The test controller with its controlling section in reach.
class Controller : public TestController
{
public:
    // The recorder rows start controlled recording through this section directly, with no request
    // from the window.
    Hv::Controller::Section::ControllingSection* Controlling() const { return _controllingSection; }
};

} // namespace

// Each test gets a newly started controller and a new window from init(), so a row never sees
// calls or states left by another row.
class tst_WindowRunning : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ButtonsReadRunningModules_data();
    void ButtonsReadRunningModules();
    void StorageFolderReachesModulesOnce_data();
    void StorageFolderReachesModulesOnce();

private:
    // Knows the names "preview" and "recorder"; every other name gives the player.
    ScriptedProcessor* Module(const QString& name) const;
    QList<ScriptedProcessor*> FolderModules() const;

    // Owns the harness around the controller. The window keeps using that controller, so _app has
    // to outlive _view.
    std::unique_ptr<RunningController<Controller>> _app;
    ExposedView* _view = nullptr;
};

void tst_WindowRunning::initTestCase()
{
    // Test mode sends the standard writable locations to separate test folders, so a run leaves
    // the user's own files alone.
    QStandardPaths::setTestModeEnabled(true);
    Hv::Tool::Initializer::RegisterTypes();
    // Raises the pool to at least 16 threads: a limit of 4 becomes 16, a limit of 32 stays. Work
    // that runs for long holds its pool thread all that time, and on a small machine later work
    // would wait in the queue.
    QThreadPool::globalInstance()->setMaxThreadCount(qMax(16, QThreadPool::globalInstance()->maxThreadCount()));
    ConnectWarnings::Install();
}

void tst_WindowRunning::init()
{
    _app = std::make_unique<RunningController<Controller>>(new Controller());
    // The application's playback section: pause and resume reach the player module.
    _app->controller->realPlayback = true;
    QVERIFY(_app->Start());

    _view = new ExposedView();
    _view->SetController(_app->controller);
    // The window's requests, queued to the controller's thread as the application wires them.
    GenericController* c = _app->controller;
    // These connections run one way, from the window to the controller. No report comes back over
    // them, so what a button does rests on what the window reads at the click.
    connect(_view, &GeneralView::StartStreaming, c, &GenericController::OnStartStreaming);
    connect(_view, &GeneralView::StopStreaming, c, &GenericController::OnStopStreaming);
    connect(_view, &GeneralView::ActivateControlledRecording, c, &GenericController::OnActivateControlledRecording);
    connect(_view, &GeneralView::StopControlledRecording, c, &GenericController::OnStopControlledRecording);
    connect(_view, &GeneralView::PausePlayback, c, &GenericController::OnPausePlayback);
    connect(_view, &GeneralView::ForwardPlayback, c, &GenericController::OnForwardPlayback);
    connect(_view, &GeneralView::BackwardPlayback, c, &GenericController::OnBackwardPlayback);
}

void tst_WindowRunning::cleanup()
{
    // The window reads the controller to its end: it goes first.
    delete _view;
    _view = nullptr;
    _app.reset();
    // Taken after the window and the controller are gone, so a warning raised while they are torn
    // down fails the test as well.
    const QStringList warnings = ConnectWarnings::Take();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

ScriptedProcessor* tst_WindowRunning::Module(const QString& name) const
{
    Controller* c = _app->controller;
    // The cast is unchecked. It holds as long as the test controller makes its preview module a
    // ScriptedProcessor.
    if (name == QLatin1String("preview"))
        return static_cast<ScriptedProcessor*>(c->Preview());
    if (name == QLatin1String("recorder"))
        return c->recorder;
    return c->player;
}

QList<ScriptedProcessor*> tst_WindowRunning::FolderModules() const
{
    Controller* c = _app->controller;
    // The order has to be the same on each call: the folder test pairs counts from one call with
    // modules from a later one by index.
    return {static_cast<ScriptedProcessor*>(c->Preview()), c->recorder, c->player, c->inspector};
}

// ---------------------------------------------------------------- running modules

void tst_WindowRunning::ButtonsReadRunningModules_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("module");
    // The streamer's or player's state; for the recorder, whether controlled recording runs.
    QTest::addColumn<ModuleStatus>("state");
    // The transport calls the module must receive after the click, in order. An empty list means
    // that it must receive none.
    QTest::addColumn<QStringList>("heard");

    QTest::newRow("streaming runs: stop") << "PreviewControlButton" << "preview" << ModuleStatus::Running
                                          << QStringList{"Stop"};
    QTest::newRow("streaming ready: start") << "PreviewControlButton" << "preview" << ModuleStatus::Ready
                                            << QStringList{"Start"};
    QTest::newRow("controlled recording runs: stop")
        << "ControlledRecordingControlButton" << "recorder" << ModuleStatus::Running << QStringList{"Stop"};
    // No master on the network: nothing is started and the recorder hears nothing.
    QTest::newRow("controlled recording idle: activate")
        << "ControlledRecordingControlButton" << "recorder" << ModuleStatus::Idle << QStringList();
    // Forward and backward both pause a running player: the direction does not matter until it is
    // resumed.
    QTest::newRow("playback runs: forward pauses")
        << "PlaybackPlayForwardButton" << "player" << ModuleStatus::Running << QStringList{"Pause"};
    QTest::newRow("playback runs: backward pauses")
        << "PlaybackPlayBackwardButton" << "player" << ModuleStatus::Running << QStringList{"Pause"};
    // Idle and Ready both count as not running, so either state leads to Resume.
    QTest::newRow("playback idle: forward resumes")
        << "PlaybackPlayForwardButton" << "player" << ModuleStatus::Idle << QStringList{"Resume"};
    QTest::newRow("playback ready: backward resumes")
        << "PlaybackPlayBackwardButton" << "player" << ModuleStatus::Ready << QStringList{"Resume"};
}

void tst_WindowRunning::ButtonsReadRunningModules()
{
    QFETCH(QString, button);
    QFETCH(QString, module);
    QFETCH(ModuleStatus, state);
    QFETCH(QStringList, heard);

    ScriptedProcessor* target = Module(module);
    // The change is made through OnController, and the lambda takes locals by reference. The lines
    // after the call rely on it having run by then.
    _app->OnController(
        [&](Controller* c)
        {
            // The recorder's button follows the state of controlled recording, not the module's
            // own status, so SetStatus would not do here. The Idle row changes nothing and relies
            // on a new controller having no controlled recording.
            if (target == c->recorder)
            {
                if (state == ModuleStatus::Running)
                    c->Controlling()->ActivateControlledRecording(QStringLiteral("M1"));
            }
            else
                target->SetStatus(state);
        });
    if (target == _app->controller->recorder)
        QCOMPARE(_app->controller->GetRecordingControlStatus(), state);

    // Marks where the script stands before the click. If starting up had made 5 calls, only those
    // from the sixth on are compared.
    const int before = target->script.Calls().size();
    auto* clicked = _view->findChild<QAbstractButton*>(button);
    QVERIFY(clicked);
    // The window enables these from reports that are not wired here.
    clicked->setEnabled(true);
    clicked->click();
    // The click reaches the controller through a queue, so the call may arrive late and is waited
    // for. When nothing is expected this passes at once, and the comparison after the next
    // OnController is the one that counts.
    QTRY_COMPARE(target->script.TransportCalls(before), heard);
    // Once the controller has done all it was asked, nothing more arrived.
    _app->OnController([](Controller*) {});
    QCOMPARE(target->script.TransportCalls(before), heard);
    // Stop must also end the controlled recording itself, not just reach the module.
    if (target == _app->controller->recorder && state == ModuleStatus::Running)
        QCOMPARE(_app->controller->GetRecordingControlStatus(), ModuleStatus::Idle);
}

// ---------------------------------------------------------------- About page

void tst_WindowRunning::StorageFolderReachesModulesOnce_data()
{
    QTest::addColumn<QString>("choice"); // "new", "same" or "empty"
    // How many SetParameters calls each single module gets, not the sum over the modules.
    QTest::addColumn<int>("calls");

    QTest::newRow("new folder") << "new" << 1;
    QTest::newRow("same folder") << "same" << 0;
    QTest::newRow("empty") << "empty" << 0;
}

void tst_WindowRunning::StorageFolderReachesModulesOnce()
{
    QFETCH(QString, choice);
    QFETCH(int, calls);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Only this folder is created. The new one is just a path, and the choice must be accepted all
    // the same.
    const QString current = root.filePath(QStringLiteral("Video"));
    const QString fresh = root.filePath(QStringLiteral("Elsewhere"));
    QVERIFY(QDir().mkpath(current));
    _app->OnController([&](Controller* c) { c->SetBaseDir(current); });
    QCOMPARE(_app->controller->GetBaseDir(), current);
    _view->FillDirectory();

    // Setting the base folder and filling the page may already have sent parameters, so the test
    // compares differences from these counts and not totals.
    QList<int> before;
    for (ScriptedProcessor* module : FolderModules())
        before.append(module->script.Count(QStringLiteral("SetParameters")));

    const QString path = choice == QLatin1String("new") ? fresh
                         : choice == QLatin1String("same") ? current
                                                           : QString();
    auto* combo = _view->findChild<QComboBox*>(QStringLiteral("FileStorageDirComboBox"));
    QVERIFY(combo);
    combo->setEnabled(true);
    combo->addItem(path);
    // Selects the entry just added by its index. A search by text could find an older entry with
    // the same path in the "same" row.
    combo->setCurrentIndex(combo->count() - 1);
    QCOMPARE(combo->currentText(), path);

    const QList<ScriptedProcessor*> modules = FolderModules();
    // There is no waiting here: the modules must have their parameters by the time the selection
    // returns. With a count of 3 before, the new folder must give exactly 4 and the other choices
    // 3.
    for (int i = 0; i < modules.size(); ++i)
        QCOMPARE(modules[i]->script.Count(QStringLiteral("SetParameters")) - before[i], calls);
    // A count of 1 means the new folder was taken, 0 that the old one stays. An empty choice must
    // therefore not clear the folder.
    QCOMPARE(_app->controller->GetBaseDir(), calls ? fresh : current);
    QCOMPARE(_app->controller->recorder->GetParameters().GetString(QStringLiteral("BaseDir")),
             calls ? fresh : current);
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(tst_WindowRunning)
#include "tst_WindowRunning.moc"
