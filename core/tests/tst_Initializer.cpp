/*
 * Runs the initializer against scripted devices and a scripted operator, and checks the final
 * status, the questions that were put and how often Initialize ran. A test builds a controller,
 * attaches the operator to it, loads the outcomes and answers in the order they will be used up,
 * and then makes a blocking call on the controller's initializer. A failing outcome is either
 * retried quietly or turned into a question, and the operator's answer decides whether the loop
 * goes on. The type registration done in initTestCase has to come before the other tests, because
 * the last one looks those types up by name.
 */
#include "support/ScriptedModules.h"
#include "support/ScriptedOperator.h"

#include "controller/GenericController.h"
#include "tool/Initializer.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Test;
using Hv::Entity::Bucket;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Exception::SelectionHandler;

namespace
{
// Only the controller's question signals and answer slots are used here.
class QuestionController : public Hv::Controller::GenericController
{
public:
    void PrepareParameters() override {}
    void CreateModules() override {}
    Bucket GetRecordingMetadata() override { return Bucket(); }
    void LoadCalibration() override {}
    QString GetApplicationName() override { return "Test"; }
    QString GetApplicationVersion() override { return "0"; }
    QString GetApplicationDescription() override { return QString(); }
    QString GetVideoFileExtension() override { return "kel"; }
    QString GetVideoFileType() override { return "Test files"; }
    // The answers reach the initializer that the controller creates with its sections.
    Hv::Tool::Initializer* Initializer()
    {
        // The sections, and the initializer with them, are created on the first call. Later calls
        // return the same object, so the instance under test is the one the operator's answers go
        // to.
        if (!_initializer)
            InitializeSections();
        return _initializer;
    }
};

} // namespace

class InitializerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void questions_data();
    void questions();
    void nullModuleGoesToTheOperator();
    void selectionsAskAfterElevenQuietTries();
    void asyncInitialisationOnTheWorker();
    void typesAreRegistered();

private:
    QTemporaryDir _dir;
};

void InitializerTest::initTestCase()
{
    // Test mode points the writable standard locations at separate test folders, so the user's own
    // settings and data stay untouched.
    QStandardPaths::setTestModeEnabled(true);
    // Files written with a relative path now land in the temporary folder, which is removed
    // together with this object.
    QVERIFY(QDir::setCurrent(_dir.path()));
    Hv::Tool::Initializer::RegisterTypes();
}

void InitializerTest::questions_data()
{
    // One outcome is used up per Initialize call. When the list runs out, Initialize succeeds, so
    // an empty list means success at the first try.
    QTest::addColumn<QList<Outcome>>("outcomes");
    QTest::addColumn<int>("retries");
    QTest::addColumn<bool>("offline");
    // Error questions and the offline question take their replies from this one list, in order.
    // Device selections are answered from the devices column instead.
    QTest::addColumn<QList<ModuleStatus>>("answers");
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("initializeCalls");

    QTest::newRow("success") << QList<Outcome>{} << 0 << false << QList<ModuleStatus>{} << QStringList{}
                             << QStringList{} << int(ModuleStatus::Ready) << 1;
    // InProgress as an answer means "try again". The second call finds no outcome left and
    // succeeds, which gives two calls and one question.
    QTest::newRow("fail once, retry") << QList<Outcome>{Outcome::Fail(4100)} << 0 << false
                                      << QList<ModuleStatus>{ModuleStatus::InProgress} << QStringList{}
                                      << QStringList{"error 4100"} << int(ModuleStatus::Ready) << 2;
    QTest::newRow("fail once, give up") << QList<Outcome>{Outcome::Fail(4100)} << 0 << false
                                        << QList<ModuleStatus>{ModuleStatus::Failed} << QStringList{}
                                        << QStringList{"error 4100"} << int(ModuleStatus::Failed) << 1;
    // With two quiet retries, calls 1 and 2 fail unseen and call 3 succeeds, so the operator is
    // never asked and needs no answers.
    QTest::newRow("two quiet retries then back")
        << QList<Outcome>{Outcome::Fail(5204), Outcome::Fail(5204)} << 2 << true << QList<ModuleStatus>{}
        << QStringList{} << QStringList{} << int(ModuleStatus::Ready) << 3;
    // The third failure exceeds the two quiet retries and raises the error question. Declining it
    // leads to a second question because offline is allowed, and that answer becomes the result.
    QTest::newRow("camera gone, offline chosen")
        << QList<Outcome>{Outcome::Fail(5204), Outcome::Fail(5204), Outcome::Fail(5204)} << 2 << true
        << QList<ModuleStatus>{ModuleStatus::Failed, ModuleStatus::Offline} << QStringList{}
        << QStringList{"error 5204", "offline"} << int(ModuleStatus::Offline) << 3;
    // Calls 1 to 3 use up the quiet retries and raise the first question. After the retry answer,
    // call 4 fails quietly and call 5 raises the second question. If the answer restored both
    // quiet retries, a sixth call would run and succeed.
    QTest::newRow("retry answer gives one further quiet retry")
        << QList<Outcome>{Outcome::Fail(5204), Outcome::Fail(5204), Outcome::Fail(5204), Outcome::Fail(5204),
                          Outcome::Fail(5204)}
        << 2 << true << QList<ModuleStatus>{ModuleStatus::InProgress, ModuleStatus::Failed, ModuleStatus::Failed}
        << QStringList{} << QStringList{"error 5204", "error 5204", "offline"} << int(ModuleStatus::Failed) << 5;
    // No device is supplied, so the selection comes back empty. That ends the attempt as Failed at
    // once: neither the error question nor the offline question follows, although offline is
    // allowed.
    QTest::newRow("empty selection fails without error question")
        << QList<Outcome>{Outcome::Choose({"A", "B"})} << 0 << true << QList<ModuleStatus>{} << QStringList{}
        << QStringList{"select A,B"} << int(ModuleStatus::Failed) << 1;
    // The chosen device must also end up as the module's master, which the test body checks for
    // this row.
    QTest::newRow("selection then success") << QList<Outcome>{Outcome::Choose({"A", "B"})} << 0 << false
                                            << QList<ModuleStatus>{} << QStringList{"B"} << QStringList{"select A,B"}
                                            << int(ModuleStatus::Ready) << 2;
    // An exception that carries no error record is reported under the general code 4000, whatever
    // its type. This row declines the retry and the next one accepts it.
    QTest::newRow("integer thrown becomes a question")
        << QList<Outcome>{Outcome::ThrowInteger()} << 0 << false << QList<ModuleStatus>{ModuleStatus::Failed}
        << QStringList{} << QStringList{"error 4000"} << int(ModuleStatus::Failed) << 1;
    QTest::newRow("standard exception becomes a question")
        << QList<Outcome>{Outcome::ThrowStandard()} << 0 << false << QList<ModuleStatus>{ModuleStatus::InProgress}
        << QStringList{} << QStringList{"error 4000"} << int(ModuleStatus::Ready) << 2;
}

void InitializerTest::questions()
{
    QFETCH(QList<Outcome>, outcomes);
    QFETCH(int, retries);
    QFETCH(bool, offline);
    QFETCH(QList<ModuleStatus>, answers);
    QFETCH(QStringList, devices);
    QFETCH(QStringList, questions);
    QFETCH(int, result);
    QFETCH(int, initializeCalls);

    QuestionController controller;
    // The operator has to be attached before the module is initialised, because the questions are
    // asked and answered while that call is still running.
    ScriptedOperator person(&controller);
    person.answers = answers;
    person.devices = devices;

    ScriptedDevice camera;
    camera.script.SetInitializeOutcomes(outcomes);
    const ModuleStatus status = controller.Initializer()->InitializeModule(&camera, Bucket(), retries, offline);
    QCOMPARE(int(status), result);
    QCOMPARE(person.questions, questions);
    QCOMPARE(camera.script.Count("Initialize"), initializeCalls);
    // The master is compared just where one device was offered and the module became ready. In the
    // other rows there is no accepted choice to compare with.
    if (devices.size() == 1 && status == ModuleStatus::Ready)
        QCOMPARE(camera.GetMaster(), devices.first());
    // The sender text tells the operator which module is asking, so it has to contain the module's
    // class name.
    for (const QString& sender : person.senders)
        QVERIFY2(sender.contains("ScriptedDevice"), qPrintable(sender));
}

void InitializerTest::nullModuleGoesToTheOperator()
{
    QuestionController controller;
    ScriptedOperator person(&controller);
    // The first answer asks for a retry, which meets the same null pointer and raises 3001 again.
    // The second answer ends the loop. With the default arguments there is no quiet retry in
    // between and no offline question afterwards.
    person.answers = {ModuleStatus::InProgress, ModuleStatus::Failed};
    QCOMPARE(controller.Initializer()->InitializeModule(nullptr, Bucket()), ModuleStatus::Failed);
    QCOMPARE(person.questions, QStringList({"error 3001", "error 3001"}));
    // There is no module to take a name from, so a fixed text fills the sender.
    QCOMPARE(person.senders.value(0), QString("Not defined"));
}

void InitializerTest::selectionsAskAfterElevenQuietTries()
{
    QuestionController controller;
    ScriptedOperator person(&controller);
    QList<Outcome> outcomes;
    QStringList devices;
    // Twelve outcomes and twelve devices are one more than the eleven that get used. The loop
    // therefore stops because of its own limit and not because the script ran dry.
    for (int i = 0; i < 12; ++i)
    {
        outcomes << Outcome::Choose({"A", "B"});
        devices << "A";
    }
    person.devices = devices;
    // The single answer is meant for the error question, as selections are served from the devices
    // list.
    person.answers = {ModuleStatus::Failed};

    ScriptedDevice camera;
    camera.script.SetInitializeOutcomes(outcomes);
    // Giving up at question 3004 ends at once, even though offline is allowed.
    QCOMPARE(controller.Initializer()->InitializeModule(&camera, Bucket(), 2, true), ModuleStatus::Failed);
    // Eleven selections and one error question make twelve. The retry count of 2 passed above does
    // not limit selections, which are counted separately.
    QCOMPARE(person.questions.size(), 12);
    QCOMPARE(person.questions.last(), QString("error 3004"));
    QCOMPARE(person.questions.count("select A,B"), 11);
    QCOMPARE(camera.script.Count("Initialize"), 11);
}

void InitializerTest::asyncInitialisationOnTheWorker()
{
    QuestionController controller;
    ScriptedOperator person(&controller);
    person.answers = {ModuleStatus::InProgress};

    QThread worker;
    auto* control = new ScriptedControl();
    // The control now belongs to the worker thread, so its initialisation runs there while the
    // questions are answered through the controller here.
    control->MakeAsync(&worker);
    control->script.SetInitializeOutcomes({Outcome::Fail(4200)});
    QCOMPARE(controller.Initializer()->InitializeModuleAsync(control, Bucket()), ModuleStatus::Ready);
    QCOMPARE(person.questions, QStringList({"error 4200"}));
    // Both the failed attempt and the repeated one ran on the worker. The error had to cross back
    // to this thread to become a question.
    QCOMPARE(control->script.Threads("Initialize"), QList<QThread*>({&worker, &worker}));

    // A module without a worker thread cannot be initialised that way: it goes to the operator.
    ScriptedControl lonely;
    person.answers = {ModuleStatus::Failed};
    QCOMPARE(controller.Initializer()->InitializeModuleAsync(&lonely, Bucket()), ModuleStatus::Failed);
    // The operator still holds the question from the first module, so just the newest one is
    // compared.
    QCOMPARE(person.questions.last(), QString("error 4000"));

    // The thread must have finished before the control is deleted, or it could still be using it.
    // The thread object itself must not be destroyed while running, which Qt treats as fatal.
    worker.quit();
    worker.wait();
    delete control;
}

void InitializerTest::typesAreRegistered()
{
    // The lookup is by text at run time, so the types must be registered under these short names
    // without their namespaces. The name is also the failure message, which shows at once which
    // type is absent.
    for (const char* name : {"Bucket", "DeviceFrame", "ControlFrame", "MotionStatusFrame", "VideoRotation",
                             "DeviceScanMode", "ApplicationMode", "ModuleStatus", "ApplicationStatus",
                             "ControlStatus", "ErrorHandler", "SelectionHandler", "MessageHandler", "Parameter",
                             "VideoSettings", "BufferSettings", "ProcessorSettings", "VideoProcessorSettings",
                             "ControlSettings", "DeviceFrameHeader", "DeviceMeta", "DeviceMetaData",
                             "DeviceMetaLine", "VideoFileParameters", "SegmentParameters"})
        QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
    // Being known by name is not enough for this type: it must also be marked as an enumeration,
    // which Qt relies on when converting such a value to and from an integer.
    QVERIFY(QMetaType::typeFlags(QMetaType::type("ModuleStatus")) & QMetaType::IsEnumeration);
}

QTEST_GUILESS_MAIN(InitializerTest)
#include "tst_Initializer.moc"
