// The program's start and end: the old log goes, a camera layer that cannot
// start ends the program with 1 and no dialog, and a program taken down while its
// controller still runs (or still starts) closes the controller and waits for it.

#include "AppControllers.h"
#include "AppTestEnvironment.h"
#include "Kelvaro.h"
#include "KelvaroProgram.h"

#include "support/ScriptedModules.h"

#include "exception/ErrorHandler.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMessageBox>
#include <QtTest>

#include <atomic>
#include <memory>
#include <stdexcept>

using Hv::Exception::ErrorHandler;

namespace
{
using Failure = std::function<void()>;

// Waits without serving the GUI thread's events: the window must not answer.
bool WaitWithoutEvents(const std::function<bool()>& condition, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition())
    {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

bool AnyDialogShown()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(widget) || qobject_cast<Kelvaro*>(widget))
            return true;
    return false;
}

// Watches the controller's end from the controller's own thread.
struct Ending
{
    std::atomic<int> closed{0};
    std::atomic<int> threadFinished{0};
    std::atomic<int> questions{0};

    // Before the controller starts, so that nothing it says is missed.
    void Watch(KelvaroController* controller)
    {
        QObject::connect(
            controller, &Hv::Controller::GenericController::Closed, controller, [this] { ++closed; },
            Qt::DirectConnection);
        QObject::connect(
            controller, &Hv::Controller::GenericController::ModuleErrorOccurred, controller,
            [this] { ++questions; }, Qt::DirectConnection);
    }
    void WatchThread(QThread* thread)
    {
        QObject::connect(
            thread, &QThread::finished, thread, [this] { ++threadFinished; }, Qt::DirectConnection);
    }
};
} // namespace

Q_DECLARE_METATYPE(Failure)

class tst_KelvaroProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void failingCameraLayerEndsWithOne_data();
    void failingCameraLayerEndsWithOne();
    void destroyedWhileRunningClosesAndWaits();
    void destroyedDuringTheFirstQuestionClosesAndWaits();
};

void tst_KelvaroProgram::initTestCase()
{
    Test::PrepareApplicationTests();
}

void tst_KelvaroProgram::failingCameraLayerEndsWithOne_data()
{
    QTest::addColumn<Failure>("failure");

    QTest::newRow("error") << Failure([] { throw ErrorHandler(nullptr, 3001, QStringLiteral("no camera layer"), false); });
    QTest::newRow("standard exception") << Failure([] { throw std::runtime_error("no camera layer"); });
    QTest::newRow("anything") << Failure([] { throw 7; });
}

void tst_KelvaroProgram::failingCameraLayerEndsWithOne()
{
    QFETCH(Failure, failure);

    {
        QFile log(QStringLiteral("log.txt"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("the last run's log\n");
    }
    QVERIFY(QFile::exists(QStringLiteral("log.txt")));

    int argc = 1;
    char name[] = "Kelvaro";
    char* argv[] = {name, nullptr};
    int runtimes = 0;
    const int result = KelvaroMain(argc, argv,
                                   [&]() -> std::shared_ptr<void>
                                   {
                                       ++runtimes;
                                       failure();
                                       return nullptr;
                                   });

    QCOMPARE(result, 1);
    QCOMPARE(runtimes, 1);
    QVERIFY(!QFile::exists(QStringLiteral("log.txt")));
    QVERIFY(!AnyDialogShown());
}

void tst_KelvaroProgram::destroyedWhileRunningClosesAndWaits()
{
    Ending ending;
    Test::ScriptedAppController* controller = nullptr;
    {
        KelvaroProgram program;
        program.makeController = [&]
        {
            controller = new Test::ScriptedAppController();
            ending.Watch(controller);
            return controller;
        };
        program.Start();
        ending.WatchThread(program.GetThread());
        QTRY_COMPARE_WITH_TIMEOUT(controller->calibrationLoads.load(), 1, 30000);
        QVERIFY(program.GetThread()->isRunning());
        // A failure in the program from here: everything goes, the running thread first.
    }
    QCOMPARE(ending.closed.load(), 1);
    QCOMPARE(ending.threadFinished.load(), 1);
}

void tst_KelvaroProgram::destroyedDuringTheFirstQuestionClosesAndWaits()
{
    Ending ending;
    {
        KelvaroProgram program;
        program.makeController = [&]
        {
            auto* controller = new Test::ScriptedAppController();
            controller->configure = [](Test::ScriptedAppController* c)
            { c->camera->script.SetInitializeOutcomes(Test::Failures(50, 5210)); };
            ending.Watch(controller);
            return controller;
        };
        program.Start();
        ending.WatchThread(program.GetThread());
        // Start-up waits for the operator's answer, which never comes.
        QVERIFY(WaitWithoutEvents([&] { return ending.questions.load() == 1; }, 30000));
        QVERIFY(program.GetThread()->isRunning());
    }
    QCOMPARE(ending.threadFinished.load(), 1);
    // The close served inside the wait ended the start-up: no further question.
    QCOMPARE(ending.closed.load(), 1);
    QCOMPARE(ending.questions.load(), 1);
    QVERIFY(!AnyDialogShown());
}

QTEST_MAIN(tst_KelvaroProgram)
#include "tst_KelvaroProgram.moc"
