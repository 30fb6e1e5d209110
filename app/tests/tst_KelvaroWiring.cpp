// The connections between the window and the controller: each of the 76 exchanges
// exists once, nothing else is connected, no connection by name fails, and a
// window request made while the controller is still starting is served on the
// controller's thread.

#include "AppControllers.h"
#include "AppTestEnvironment.h"
#include "Kelvaro.h"
#include "ViewTestSupport.h"

#include "controller/RunningController.h"
#include "support/ScriptedModules.h"

#include <QCheckBox>
#include <QFile>
#include <QMessageBox>
#include <QMetaMethod>
#include <QSet>
#include <QtTest>

#include <atomic>
#include <memory>

using Hv::Enum::ApplicationMode;

namespace
{
// Opens the window's count of receivers.
class CountedKelvaro : public Kelvaro
{
public:
    // receivers() is protected in QObject. It expects the string the SIGNAL macro produces,
    // leading digit included, so pass the result of SignalString and not a bare name.
    int Receivers(const char* signal) const { return receivers(signal); }
    // Takes the meta method itself, so a redeclared signal and the base's signal of the same
    // signature can be asked about separately, which a string cannot do.
    bool Connected(const QMetaMethod& signal) const { return isSignalConnected(signal); }
};

// Adds the same view of connections to the controller, and counts arriving motion switch requests
// before passing them on, so the real handling still runs.
class CountedController : public Test::AppController
{
public:
    bool Connected(const QMetaMethod& signal) const { return isSignalConnected(signal); }
    // Each request to switch motion detection on or off that arrives.
    std::atomic<int> motionSwitches{0};
    void OnEnableMotionDetection(bool enable) override
    {
        // Counted before forwarding, so a request is recorded whatever the base handler does with
        // it.
        ++motionSwitches;
        Test::AppController::OnEnableMotionDetection(enable);
    }
};

// One expected connection, identified by its sending side and the bare signal name; the parameter
// list is looked up from the meta object later.
struct Row
{
    bool fromController;
    const char* signal;
};

// The signals of the exchanges, in their order, each with the side that sends it.
const Row Rows[] = {
    {true, "NewCalibrationSlot"},           {true, "NewCalculationResult"},
    {true, "CalculatorStatusChanged"},      {true, "CommunicationStatusChanged"},
    {true, "CameraParametersChanged"},      {false, "EnableMotionDetection"},
    {false, "MotionSensitivityChanged"},    {false, "MotionThresholdChanged"},
    {false, "MotionAmountChanged"},         {false, "ArmMotionDetection"},
    {false, "InitMotionDetection"},         {false, "NewStreamAction"},
    {false, "NewPlaybackAction"},           {false, "ClearBoard"},
    {false, "StartCommunication"},          {false, "StopCommunication"},
    {false, "StartCalibration"},            {true, "NewStreamingFrame"},
    {true, "NewPlaybackFrame"},             {true, "StreamingParametersChanged"},
    {true, "RecordingParametersChanged"},   {true, "PlaybackParametersChanged"},
    {true, "CameraStatusChanged"},          {true, "RecorderStatusChanged"},
    {true, "ControlRecordingStatusChanged"}, {true, "PlaybackStatusChanged"},
    {true, "ControlMasterStatusChanged"},   {true, "ApplicationStatusChanged"},
    {true, "ApplicationModeChanged"},       {true, "ControlMasterTimeUpdate"},
    {true, "CameraErrorOccurred"},          {true, "PlaybackErrorOccurred"},
    {true, "ControlErrorOccurred"},         {true, "ModuleErrorOccurred"},
    {true, "ModuleOfflineRequest"},         {true, "ModuleSelectionRequired"},
    {true, "ModuleMessageOccurred"},        {true, "NewMotionStatus"},
    {true, "Closing"},                      {true, "Closed"},
    {true, "VideoInfoReceived"},            {true, "LoadViewDefaultSettings"},
    {false, "Close"},                       {false, "ModuleErrorSolved"},
    {false, "ModuleOfflineSolved"},         {false, "ModuleSelectionSolved"},
    {false, "VideoWidthChanged"},           {false, "VideoHeightChanged"},
    {false, "VideoExposureChanged"},        {false, "VideoGainChanged"},
    {false, "VideoGainAutoChanged"},        {false, "VideoGainRedChanged"},
    {false, "VideoGainBlueChanged"},        {false, "VideoBlackLevelChanged"},
    {false, "VideoGammaChanged"},           {false, "VideoAutoWhiteBalanceClicked"},
    {false, "VideoFramerateChanged"},       {false, "VideoSpacingChanged"},
    {false, "PreviewBrightnessChanged"},    {false, "PreviewContrastChanged"},
    {false, "PlaybackBrightnessChanged"},   {false, "PlaybackContrastChanged"},
    {false, "PlaybackOffsetChanged"},       {false, "PausePlayback"},
    {false, "BackwardPlayback"},            {false, "ForwardPlayback"},
    {false, "SeekPlaybackFrameByIndex"},    {false, "SeekPlaybackFrameByTime"},
    {false, "StopControlledRecording"},     {false, "ActivateControlledRecording"},
    {false, "StopStreaming"},               {false, "StartStreaming"},
    {false, "StartStreamIntervalRecording"}, {false, "StartPlayback"},
    {false, "ReconnectCamera"},             {false, "VideoInfoRequested"},
};

// The most derived signal of that name: the one a connection by name finds.
QMetaMethod SignalNamed(const QMetaObject* meta, const QByteArray& name)
{
    // Method indexes run from the base class to the most derived one, so counting down meets a
    // redeclaration before the signal it hides.
    for (int i = meta->methodCount() - 1; i >= 0; --i)
    {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal && method.name() == name)
            return method;
    }
    // An invalid method tells the caller that no signal has this name; callers check isValid()
    // before using it.
    return QMetaMethod();
}

QByteArray SignalString(const QMetaMethod& method)
{
    // Qt marks signal strings with a leading 2, so EnableMotionDetection(bool) becomes
    // 2EnableMotionDetection(bool). Without the digit receivers() would not recognise the string
    // as a signal.
    return QByteArray("2") + method.methodSignature();
}
} // namespace

// Rows is the single expectation behind the first two checks: one asks that each row has exactly
// one receiver, the other that signals outside the table have none. The remaining tests observe
// the effect of an emission, where a doubled connection would show up as a doubled result.
class tst_KelvaroWiring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eachRowIsOneConnection_data();
    void eachRowIsOneConnection();
    void nothingElseIsConnected();
    void oneCameraReportOneTraceLine();
    void oneSwitchStoresOnce_data();
    void oneSwitchStoresOnce();
    void requestDuringTheFirstQuestionRunsOnTheControllerThread();

private:
    // Both are created in init() and deleted in cleanup(), so they are valid only while a test
    // runs. The last test gets this pair too but builds its own beside it.
    CountedController* _controller = nullptr;
    CountedKelvaro* _window = nullptr;
};

void tst_KelvaroWiring::initTestCase()
{
    Test::PrepareApplicationTests();
    ConnectWarnings::Install();
    // Guards the table itself: a row dropped by accident would otherwise just mean one check
    // fewer.
    QCOMPARE(int(sizeof(Rows) / sizeof(Rows[0])), 76);
}

// Qt Test calls this before each test function and again for each data row, so receiver counts
// start from a fresh pair wired by a single ConnectController call.
void tst_KelvaroWiring::init()
{
    _controller = new CountedController();
    _window = new CountedKelvaro();
    _window->ConnectController(_controller);
}

void tst_KelvaroWiring::cleanup()
{
    delete _window;
    _window = nullptr;
    delete _controller;
    _controller = nullptr;
    // Read after both deletions, so warnings raised during teardown count as well, and a failure
    // here leaves no objects behind.
    const QStringList warnings = ConnectWarnings::Take();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

void tst_KelvaroWiring::eachRowIsOneConnection_data()
{
    QTest::addColumn<bool>("fromController");
    QTest::addColumn<QByteArray>("signal");

    // The running number starts at 1 and keeps row names distinct and traceable to the table: the
    // sixth row is named "6 EnableMotionDetection".
    int number = 0;
    for (const Row& row : Rows)
        QTest::addRow("%d %s", ++number, row.signal) << row.fromController << QByteArray(row.signal);
}

void tst_KelvaroWiring::eachRowIsOneConnection()
{
    QFETCH(bool, fromController);
    QFETCH(QByteArray, signal);

    // The two pointer types are unrelated to each other, so one branch is cast to QObject to give
    // the conditional a common type.
    const QObject* sender = fromController ? static_cast<QObject*>(_controller) : _window;
    const QMetaMethod method = SignalNamed(sender->metaObject(), signal);
    // A signal that was renamed or removed stops here, before an empty signature could be turned
    // into a lookup string.
    QVERIFY(method.isValid());
    const QByteArray name = SignalString(method);
    if (fromController)
    {
        QVERIFY(_controller->Connected(method));
        QCOMPARE(_controller->Receivers(name.constData()), 1);
    }
    else
    {
        QVERIFY(_window->Connected(method));
        // Exactly 1 is the point: 0 means a lost connection, 2 means each request would be handled
        // twice.
        QCOMPARE(_window->Receivers(name.constData()), 1);
    }
}

void tst_KelvaroWiring::nothingElseIsConnected()
{
    // Split by sender, because a name expected on one side must not excuse a connection of the
    // same name on the other.
    QSet<QByteArray> windowRows;
    QSet<QByteArray> controllerRows;
    for (const Row& row : Rows)
        (row.fromController ? controllerRows : windowRows).insert(row.signal);

    // The window's own signals and the base form's, the one Kelvaro redeclares included.
    QStringList connected;
    const QMetaObject* windowMeta = _window->metaObject();
    // Starting at the base form's own offset leaves out signals inherited from Qt classes, which
    // Qt may connect for its own purposes.
    for (int i = GeneralView::staticMetaObject.methodOffset(); i < windowMeta->methodCount(); ++i)
    {
        const QMetaMethod method = windowMeta->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        // The name alone is not enough: EnableMotionDetection appears twice among the window's
        // methods, and only the most derived one counts as a row. The base's entry gives false
        // here and so has to be unconnected.
        const bool row = windowRows.contains(method.name()) && SignalNamed(windowMeta, method.name()) == method;
        // A mismatch in either direction is collected instead of failing at once, so one run
        // reports all deviations.
        if (_window->Connected(method) != row)
            connected << QStringLiteral("window %1 %2").arg(QString::fromLatin1(method.methodSignature()),
                                                           row ? QStringLiteral("unconnected")
                                                               : QStringLiteral("connected"));
    }
    const QMetaObject* controllerMeta = _controller->metaObject();
    for (int i = Hv::Controller::GenericController::staticMetaObject.methodOffset();
         i < controllerMeta->methodCount(); ++i)
    {
        const QMetaMethod method = controllerMeta->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        const bool row = controllerRows.contains(method.name());
        if (_controller->Connected(method) != row)
            connected << QStringLiteral("controller %1 %2")
                             .arg(QString::fromLatin1(method.methodSignature()),
                                  row ? QStringLiteral("unconnected") : QStringLiteral("connected"));
    }
    QVERIFY2(connected.isEmpty(), qPrintable(connected.join(QLatin1Char('\n'))));

    // The form's own declaration of the motion switch stays unconnected: the
    // application's check-box hook emits the window's.
    const int base = GeneralView::staticMetaObject.indexOfSignal("EnableMotionDetection(bool)");
    // indexOfSignal returns -1 when the signature is not found; otherwise the index is absolute
    // and can go straight to method().
    QVERIFY(base >= 0);
    QVERIFY(!_window->Connected(GeneralView::staticMetaObject.method(base)));
}

void tst_KelvaroWiring::oneCameraReportOneTraceLine()
{
    QFile trace(QStringLiteral("Exposure.txt"));
    // Lines left by an earlier run would be counted too, so the file has to be gone before the
    // signal is emitted.
    trace.remove();
    Hv::Entity::Bucket settings;
    settings.Add(QStringLiteral("Exposure"), 1234);
    emit _controller->CameraParametersChanged(Hv::Setting::VideoSettings(settings));

    // No event loop runs between the emission and this read, so the test relies on the line being
    // written before emit returns.
    QVERIFY(trace.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString lines = QString::fromUtf8(trace.readAll());
    QCOMPARE(lines.count(QStringLiteral("OnCameraParametersChanged 1234")), 1);
}

void tst_KelvaroWiring::oneSwitchStoresOnce_data()
{
    QTest::addColumn<bool>("enable");
    QTest::addColumn<QString>("stored");

    QTest::newRow("on") << true << "1";
    QTest::newRow("off") << false << "0";
}

void tst_KelvaroWiring::oneSwitchStoresOnce()
{
    QFETCH(bool, enable);
    QFETCH(QString, stored);

    auto* box = _window->findChild<QCheckBox*>(QStringLiteral("MotionDetectionCheckbox"));
    // From the other state, so that the click changes it.
    box->setChecked(!enable);
    // Moving the box to the other state may itself have sent a request and stored a value. Both
    // traces are cleared, so what is checked below can come only from the second change.
    _controller->motionSwitches = 0;
    _controller->GetViewParameters().Remove(QStringLiteral("MotionEnabled"));

    box->setChecked(enable);
    QCOMPARE(_controller->motionSwitches.load(), 1);
    QCOMPARE(_controller->GetViewParameters().GetString(QStringLiteral("MotionEnabled")), stored);
}

void tst_KelvaroWiring::requestDuringTheFirstQuestionRunsOnTheControllerThread()
{
    // A controller of its own: started, its camera failing so that start-up asks.
    auto* controller = new Test::ScriptedAppController();
    // The failures are scripted before the thread starts, so they are in place when OnStart runs.
    controller->configure = [](Test::ScriptedAppController* c)
    { c->camera->script.SetInitializeOutcomes(Test::Failures(50, 5210)); };
    Test::RunningController<Test::ScriptedAppController> running(controller);
    auto window = std::make_unique<Kelvaro>();
    window->ConnectController(controller);
    window->ConfigureView();
    // Done after the wiring: an automatic connection picks direct or queued delivery at each
    // emission from the receiver's current thread, so connections made earlier follow the move.
    controller->moveToThread(&running.thread);
    QObject::connect(&running.thread, &QThread::started, controller, &Test::ScriptedAppController::OnStart);

    // Answers are queued before the thread starts, so a dialog never waits without a handler.
    ModalDriver driver;
    QString question;
    driver.Queue(
        [&](QWidget* modal)
        {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            question = box->text();
            // A camera setting changed while the question is open.
            emit window->VideoWidthChanged(640);
            // Waiting here processes events while the message box stays open. The request must
            // therefore be served before the question is answered; clicking first would only show
            // that it arrives some time later.
            QTRY_COMPARE_WITH_TIMEOUT(controller->widthRequests.load(), 1, 10000);
            box->button(QMessageBox::Close)->click();
        });
    driver.Queue(
        [](QWidget* modal)
        {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            box->button(QMessageBox::Ok)->click();
        });
    running.thread.start();

    // The wait also keeps the GUI thread's event loop turning, which the dialogs and their queued
    // answers need.
    QTRY_COMPARE_WITH_TIMEOUT(controller->GetApplicationMode(), ApplicationMode::Offline, 30000);
    QCOMPARE(driver.Answered, 2);
    QVERIFY(!question.isEmpty());
    // Checked again at the end, to catch a second delivery after the dialog closed.
    QCOMPARE(controller->widthRequests.load(), 1);
    // Compares the thread recorded for the width request with the controller's own; the GUI thread
    // here would mean the request was handled on the emitting side.
    QCOMPARE(controller->widthThread.load(), &running.thread);

    // The window goes first: the controller's Closed would end the application's loop.
    window.reset();
    running.Close();
}

QTEST_MAIN(tst_KelvaroWiring)
#include "tst_KelvaroWiring.moc"
