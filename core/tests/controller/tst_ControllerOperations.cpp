// The whole controller as the window meets it: the window's calls queued from this
// thread reach their sections and modules, the sections' news comes back under the
// controller's signals, measuring reaches the scoreboard over a pseudo-terminal pair,
// triggered recordings are offered once to the playback, recorder failures reach the
// operator, and the getters are safe from another thread at every moment.

#include "controller/RunningController.h"
#include "support/CalibrationFixtures.h"
#include "support/ScriptedOperator.h"

#include "controller/section/CalculationSection.h"
#include "controller/section/CameraSection.h"
#include "controller/section/RecordingSection.h"
#include "framestore/FrameStore.h"
#include "livefeed/LiveFeed.h"
#include "seriallink/SerialLink.h"
#include "tool/Initializer.h"

#include "PtyPair.h"

#include <QDateTime>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

using namespace Test;
using Hv::Controller::GenericController;
using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::DeviceFrame;
using Hv::Entity::DeviceMeta;
using Hv::Enum::ApplicationMode;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Exception::MessageHandler;
using Hv::Setting::VideoFileParameters;
using Hv::Setting::VideoProcessorSettings;

namespace
{
// How long a call may take to come round on a busy machine; passing checks end the wait at once.
constexpr int Patience = 30000;

// Warnings that mean a connection by name or a queued argument went wrong.
std::atomic<int> wiringWarnings{0};
// Still null for a message that arrives between the installation of WatchWiring and the assignment
// of its result, hence the check before it is called.
QtMessageHandler previousHandler = nullptr;

// Messages can come from any thread, so the counter is atomic. Both texts are those of Qt's own
// warnings, which are otherwise easy to miss: the connection or the queued call just does not
// happen. Each message is then handed on to the handler that was there before.
void WatchWiring(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("QObject::connect")) ||
        message.contains(QLatin1String("Cannot queue arguments")))
        ++wiringWarnings;
    if (previousHandler)
        previousHandler(type, context, message);
}

// The test controller with its sections and protected operations in reach.
class Operations : public TestController
{
public:
    using GenericController::GetVideoFileInfo;
    using GenericController::StartCalibration;
    using GenericController::UserStreamAction;

    // The tests emit signals of these sections themselves, on the controller thread, to stand for
    // a motion or a frame seen by the camera.
    Hv::Controller::Section::CameraSection* Camera() const { return _cameraSection; }
    Hv::Controller::Section::RecordingSection* Recording() const { return _recordingSection; }
    Hv::Controller::Section::CalculationSection* Calculation() const { return _calculationSection; }
};

// The window's side: every controller signal, with its arguments, as a queued call reached it.
class Window : public QObject
{
public:
    // The text given here is the key under which the tests look a signal up. A misspelt key in a
    // test compiles and gives a count of 0, so a wait on it runs out.
    explicit Window(GenericController* c)
    {
        Hear(c, &GenericController::NewStreamingFrame, "NewStreamingFrame");
        Hear(c, &GenericController::NewPlaybackFrame, "NewPlaybackFrame");
        Hear(c, &GenericController::ModuleErrorOccurred, "ModuleErrorOccurred");
        Hear(c, &GenericController::ModuleOfflineRequest, "ModuleOfflineRequest");
        Hear(c, &GenericController::ModuleSelectionRequired, "ModuleSelectionRequired");
        Hear(c, &GenericController::ModuleMessageOccurred, "ModuleMessageOccurred");
        Hear(c, &GenericController::NewCalibrationSlot, "NewCalibrationSlot");
        Hear(c, &GenericController::NewCalculationResult, "NewCalculationResult");
        Hear(c, &GenericController::CameraParametersChanged, "CameraParametersChanged");
        Hear(c, &GenericController::StreamingParametersChanged, "StreamingParametersChanged");
        Hear(c, &GenericController::RecordingParametersChanged, "RecordingParametersChanged");
        Hear(c, &GenericController::PlaybackParametersChanged, "PlaybackParametersChanged");
        Hear(c, &GenericController::CameraStatusChanged, "CameraStatusChanged");
        Hear(c, &GenericController::StreamingStatusChanged, "StreamingStatusChanged");
        Hear(c, &GenericController::RecorderStatusChanged, "RecorderStatusChanged");
        Hear(c, &GenericController::PlaybackStatusChanged, "PlaybackStatusChanged");
        Hear(c, &GenericController::CalculatorStatusChanged, "CalculatorStatusChanged");
        Hear(c, &GenericController::CommunicationStatusChanged, "CommunicationStatusChanged");
        Hear(c, &GenericController::ControlRecordingStatusChanged, "ControlRecordingStatusChanged");
        Hear(c, &GenericController::ControlPlaybackStatusChanged, "ControlPlaybackStatusChanged");
        Hear(c, &GenericController::ControlMasterStatusChanged, "ControlMasterStatusChanged");
        Hear(c, &GenericController::NewMotionStatus, "NewMotionStatus");
        Hear(c, &GenericController::ApplicationModeChanged, "ApplicationModeChanged");
        Hear(c, &GenericController::ApplicationStatusChanged, "ApplicationStatusChanged");
        Hear(c, &GenericController::ControlMasterTimeUpdate, "ControlMasterTimeUpdate");
        Hear(c, &GenericController::CameraErrorOccurred, "CameraErrorOccurred");
        Hear(c, &GenericController::PlaybackErrorOccurred, "PlaybackErrorOccurred");
        Hear(c, &GenericController::ControlErrorOccurred, "ControlErrorOccurred");
        Hear(c, &GenericController::VideoInfoReceived, "VideoInfoReceived");
        Hear(c, &GenericController::Closing, "Closing");
        Hear(c, &GenericController::Closed, "Closed");
        Hear(c, &GenericController::LoadViewDefaultSettings, "LoadViewDefaultSettings");
    }

    // The lookup gives an empty list for a signal not heard yet and adds no entry to the map.
    int Count(const QString& name) const { return heard.value(name).size(); }
    // The first argument of the signal's last arrival.
    template <typename Type> Type Last(const QString& name) const
    {
        // Without an arrival, or for a signal without arguments, the result is a default value. A
        // check that expects a default value therefore also has to make sure that the signal came,
        // as windowCalls does through its signal column.
        const QList<QVariantList> calls = heard.value(name);
        return calls.isEmpty() || calls.last().isEmpty() ? Type() : calls.last().first().value<Type>();
    }
    template <typename Type> QList<Type> All(const QString& name) const
    {
        // Has one entry per arrival, so its size equals the count; an arrival without arguments
        // gives a default value in its place.
        QList<Type> values;
        for (const QVariantList& call : heard.value(name))
            values << call.value(0).value<Type>();
        return values;
    }

    // Filled and read on the test's thread. The order is kept within one signal only; which of two
    // different signals came first cannot be read from it.
    QMap<QString, QList<QVariantList>> heard;

private:
    // The argument types are deduced from the signal, so one template serves all of them,
    // including those without arguments, which leave an empty list. The name is captured by value
    // because the lambda is called long after the constructor has returned.
    template <typename... Args>
    void Hear(GenericController* c, void (GenericController::*signal)(Args...), const QString& name)
    {
        connect(c, signal, this,
                [this, name](Args... args)
                { heard[name].append(QVariantList{QVariant::fromValue(args)...}); });
    }
};

// The application running with the real sections, the real playback section, the
// frame buffer, the live streamer and the scoreboard link; the index answers seeks
// with a healthy file at the path asked (or "/recordings/found.kel").
class App : public RunningController<Operations>
{
public:
    // The controller is created by the base class, which is complete before window and operator
    // are built from it. Everything is set here before the thread runs.
    App() : RunningController(new Operations()), window(controller), person(controller)
    {
        controller->realPlayback = true;
        controller->makeBuffer = [] { return new Hv::Module::Buffer::Stream::FrameStore(); };
        controller->makePreview = [] { return new Hv::Module::Processor::Video::LiveFeed(); };
        controller->makeCommunicator = [] { return new Hv::Module::Processor::Communication::SerialLink(); };
        controller->configure = [](TestController* c)
        {
            // Set from configure because the index exists only after the modules have been
            // created; there it is in place before the first request.
            c->index->SetAnswer(
                [](const ControlFrame& command)
                {
                    // Echoing the requested path lets a test recognise its own request in the
                    // result. A seek by time or index carries no name and gets the fixed path.
                    VideoFileParameters file;
                    file.Path =
                        command.Name.isEmpty() ? QStringLiteral("/recordings/found.kel") : command.Name;
                    // Marked as healthy so that the file is accepted; the row with the empty path
                    // replaces this answer to get the opposite.
                    file.Healty = true;
                    return Bucket(file);
                });
        };
    }

    // Closes here and not in the base class: window and operator are destroyed before the base
    // destructor runs, and the controller thread must not outlive them.
    ~App() { Close(); }

    // The last request the index answered.
    ControlFrame LastIndexRequest() const
    {
        // Gives an empty request before the first seek, so a check can be repeated until the
        // expected one appears.
        const QList<ControlFrame> requests = controller->index->script.Commands("Seek");
        return requests.isEmpty() ? ControlFrame() : requests.last();
    }

    Window window;
    ScriptedOperator person;
};

// Calls the getters in a loop on a thread of its own until destroyed.
class GetterReader
{
public:
    // The round function is called without a pause, so that the getters meet the controller in as
    // many moments as possible. Whatever the function refers to has to outlive this object.
    explicit GetterReader(std::function<void()> round)
        : _thread(
              [this, round]
              {
                  while (!_stop.load())
                  {
                      round();
                      ++rounds;
                  }
              })
    {
    }
    ~GetterReader()
    {
        // The flag is looked at between rounds, so the round under way is finished first. A getter
        // that blocked for good would hold the join, and the test with it.
        _stop = true;
        _thread.join();
    }

    // Shows that the reader is alive: a test notes the number and waits for it to rise.
    std::atomic<int> rounds{0};

private:
    // Members are initialised in the order of their declaration. The thread stands last because it
    // uses the counter and this flag as soon as it is constructed.
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

using Call = std::function<void(Operations*)>;
using Check = std::function<bool(App&)>;

// Values are compared as text, so a width of 640 is expected as "640".
QString Parameter(Hv::Interface::HvModule* module, const char* key)
{
    return module->GetParameters().GetString(QLatin1String(key));
}

// Four clicks on the example rectangle: reference line x = 100, scale line x = 300.
void Calibrate(Operations* c)
{
    // The order of the clicks counts: the first two become the ends of the reference line, the
    // next two those of the scale line. The measurement test finds them stored in just this order.
    c->StartCalibration();
    for (const QPoint& point : {QPoint(100, 0), QPoint(100, 1000), QPoint(300, 1000), QPoint(300, 0)})
        c->UserStreamAction(MakeAction(point.x(), point.y()));
}
} // namespace

// Test data columns are stored as variants, which need the function types declared. The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Check)

class ControllerOperationsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowCalls_data();
    void windowCalls();
    void baseDirReachesFourModulesInOrder();
    void playbackDirection();
    void communicationOverTheLine();
    void measurement();
    void motionStartRecordsAndIsOfferedOnce();
    void intervalRecordingIsOfferedOnce();
    void newFileTwiceStartsTwoInspections();
    void offlineSendsNoStreamingOrRecordingParameters();
    void recorderFailuresReachTheOperator_data();
    void recorderFailuresReachTheOperator();
    void errorsOnModuleThreadsReachTheOperator_data();
    void errorsOnModuleThreadsReachTheOperator();
    void kindFourFrameSeeksThePlayback();
    void liveFrameSharesItsPixels();
    void gettersFromAnotherThread_data();
    void gettersFromAnotherThread();
    void closeEnteredAgainReturns();
    void windowSignaturesResolve();
    void everyArgumentTypeIsRegistered();

private:
    // Holds the trace, the serial line's files and the recordings folder of the running test, and
    // goes when the next test replaces it.
    QScopedPointer<QTemporaryDir> _dir;
};

void ControllerOperationsTest::initTestCase()
{
    // Keeps settings of an installed application out of reach, together with the application name
    // of its own set below.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName("KelvaroControllerOperationsTest");
    // Has to come before the first controller: its signals are queued to the window, and an
    // unregistered type would be dropped and counted as a wiring warning.
    Hv::Tool::Initializer::RegisterTypes();
    // At least 16 pool threads, more if the machine's default is higher, so that waiting tasks
    // leave room for others.
    QThreadPool::globalInstance()->setMaxThreadCount(
        qMax(16, QThreadPool::globalInstance()->maxThreadCount()));
    // Installed once for the whole program; the count is set back before and looked at after each
    // test.
    previousHandler = qInstallMessageHandler(WatchWiring);
}

void ControllerOperationsTest::init()
{
    _dir.reset(new QTemporaryDir);
    QVERIFY(QDir::setCurrent(_dir->path()));
    QFile::remove(Bucket::GetSettingsFilePath());
    // Set back for each data row, so a warning is charged to the row that caused it.
    wiringWarnings = 0;
}

void ControllerOperationsTest::cleanup()
{
    // The test function's local application is destroyed by now, so warnings given during its
    // shutdown count as well. One of them fails the row even if all its own checks passed.
    QCOMPARE(wiringWarnings.load(), 0);
}

void ControllerOperationsTest::windowCalls_data()
{
    // Each row holds a call to post, a condition that tells that it got through, and the signal
    // the window has to hear because of it. An empty name means that no signal is waited for.
    QTest::addColumn<Call>("call");
    QTest::addColumn<Check>("reached");
    QTest::addColumn<QString>("signal");

    // Camera settings go out once, after the section's collection time.
    auto cameraGot = [](const char* key, const QString& value)
    {
        // The count has to be exactly 1 over the whole run. The row therefore also shows that the
        // start-up itself sets no camera parameters and that one change is not sent twice.
        return Check(
            [key, value](App& app)
            {
                return app.controller->camera->script.Count("SetParameters") == 1 &&
                       Parameter(app.controller->camera, key) == value;
            });
    };
    // A change of the picture's size makes a calibration void, so besides the camera getting the
    // value the window has to hear of the calculator.
    QTest::newRow("width, calibration reset") << Call([](Operations* c) { c->OnVideoWidthChanged(640); })
                                              << cameraGot("Width", "640") << "CalculatorStatusChanged";
    QTest::newRow("height, calibration reset") << Call([](Operations* c) { c->OnVideoHeightChanged(480); })
                                               << cameraGot("Height", "480") << "CalculatorStatusChanged";
    QTest::newRow("exposure") << Call([](Operations* c) { c->OnVideoExposureChanged(500); })
                              << cameraGot("Exposure", "500") << "";
    QTest::newRow("framerate") << Call([](Operations* c) { c->OnVideoFramerateChanged(30); })
                               << cameraGot("Framerate", "30") << "";
    // The stored value is read through the settings type, so the check does not depend on how a
    // truth value is written as text.
    auto gamma = [](bool expected)
    {
        return Check(
            [expected](App& app)
            {
                return app.controller->camera->script.Count("SetParameters") == 1 &&
                       bool(Hv::Setting::VideoSettings(app.controller->camera->GetParameters()).Gamma) ==
                           expected;
            });
    };
    // The argument is a check box state: 2 is ticked and 1 half ticked.
    QTest::newRow("gamma ticked") << Call([](Operations* c) { c->OnVideoGammaChanged(2); }) << gamma(true)
                                  << "";
    QTest::newRow("gamma half ticked") << Call(
                                              [](Operations* c)
                                              {
                                                  // Two changes right after each other: the camera
                                                  // must still get one set of parameters, holding the
                                                  // later value, and half ticked counts as off.
                                                  c->OnVideoGammaChanged(2);
                                                  c->OnVideoGammaChanged(1);
                                              })
                                       << gamma(false) << "";

    // The spacing belongs to the recorder under the name TimeSpacing and does not go to the camera
    // like the settings above.
    QTest::newRow("spacing") << Call([](Operations* c) { c->OnVideoSpacingChanged(7); })
                             << Check([](App& app)
                                      { return Parameter(app.controller->recorder, "TimeSpacing") == "7"; })
                             << "";
    // Preview and playback have separate values for the same setting; different numbers in the
    // rows would show a value that reached the wrong module.
    QTest::newRow("preview brightness")
        << Call([](Operations* c) { c->OnPreviewBrightnessChanged(40); })
        << Check([](App& app) { return Parameter(app.controller->Preview(), "Brightness") == "40"; }) << "";
    QTest::newRow("preview contrast")
        << Call([](Operations* c) { c->OnPreviewContrastChanged(41); })
        << Check([](App& app) { return Parameter(app.controller->Preview(), "Contrast") == "41"; }) << "";
    QTest::newRow("playback brightness")
        << Call([](Operations* c) { c->OnPlaybackBrightnessChanged(42); })
        << Check([](App& app) { return Parameter(app.controller->player, "Brightness") == "42"; }) << "";
    QTest::newRow("playback contrast")
        << Call([](Operations* c) { c->OnPlaybackContrastChanged(43); })
        << Check([](App& app) { return Parameter(app.controller->player, "Contrast") == "43"; }) << "";

    // The offset is added to the next seek by time: cut toward zero, NaN as nothing, the
    // infinities as int's ends.
    auto seekWithOffset = [](double offset)
    {
        // Both calls are made in one posted function, so nothing can come between setting the
        // offset and the seek that uses it.
        return Call(
            [offset](Operations* c)
            {
                c->OnPlaybackOffsetChanged(offset);
                c->OnSeekPlaybackFrameByTime(1000000);
            });
    };
    auto indexAsked = [](qint64 time)
    {
        // Checks the type of the request besides the time, so a seek of another kind with the same
        // number does not pass.
        return Check(
            [time](App& app)
            {
                const ControlFrame request = app.LastIndexRequest();
                return request.Type == ControlFrameType::SeekByTime && request.Time == time;
            });
    };
    // 2.9 is cut to 2, which gives 1000002; rounding would give 1000003.
    QTest::newRow("offset 2.9") << seekWithOffset(2.9) << indexAsked(1000002) << "";
    // Cut toward zero this is -2 and gives 999998; rounding down would give 999997.
    QTest::newRow("offset -2.9") << seekWithOffset(-2.9) << indexAsked(999998) << "";
    QTest::newRow("offset NaN") << seekWithOffset(std::numeric_limits<double>::quiet_NaN())
                                << indexAsked(1000000) << "";
    // The lowest int is -2147483648, so 1000000 becomes -2146483648. The widening to 64 bits is
    // done before the addition here.
    QTest::newRow("offset -infinity") << seekWithOffset(-std::numeric_limits<double>::infinity())
                                      << indexAsked(1000000 + qint64(std::numeric_limits<int>::min())) << "";

    QTest::newRow("pause") << Call([](Operations* c) { c->OnPausePlayback(); })
                           << Check([](App& app)
                                    { return app.controller->player->script.Count("Pause") == 1; })
                           << "";
    auto resumed = [](const QString& direction)
    {
        // The direction travels in the command's data as text, 1 for forward and 2 for backward.
        // Exactly one resume is allowed.
        return Check(
            [direction](App& app)
            {
                const QList<ControlFrame> resumes = app.controller->player->script.Commands("Resume");
                return resumes.size() == 1 && resumes.first().Data.GetString("Direction") == direction;
            });
    };
    QTest::newRow("forward") << Call([](Operations* c) { c->OnForwardPlayback(); }) << resumed("1") << "";
    QTest::newRow("backward") << Call([](Operations* c) { c->OnBackwardPlayback(); }) << resumed("2") << "";

    // A start goes through two modules: the index is asked to open the path, and its healthy
    // answer then makes the player seek once.
    QTest::newRow("start playback") << Call([](Operations* c) { c->OnStartPlayback("/recordings/a.kel"); })
                                    << Check(
                                           [](App& app)
                                           {
                                               const ControlFrame request = app.LastIndexRequest();
                                               return request.Type == ControlFrameType::OpenFile &&
                                                      request.Name == "/recordings/a.kel" &&
                                                      app.controller->player->seeks.load() == 1;
                                           })
                                    << "ApplicationStatusChanged";
    // The index turns the number into a file, and the player is sent there with a single seek.
    QTest::newRow("seek by index") << Call([](Operations* c) { c->OnSeekPlaybackFrameByIndex(5); })
                                   << Check(
                                          [](App& app)
                                          {
                                              const ControlFrame request = app.LastIndexRequest();
                                              return request.Type == ControlFrameType::SeekByIndex &&
                                                     request.Index == 5 &&
                                                     app.controller->player->seeks.load() == 1;
                                          })
                                   << "";
    QTest::newRow("seek by time") << Call([](Operations* c) { c->OnSeekPlaybackFrameByTime(123456); })
                                  << indexAsked(123456) << "";
    // The time stays as given and the offset goes along on its own under RemoteFrameOffset, unlike
    // the playback offset above, which is added to the time.
    QTest::newRow("seek by time and offset")
        << Call([](Operations* c) { c->OnSeekPlaybackFrameByTimeAndOffset(123456, 3); })
        << Check(
               [](App& app)
               {
                   const ControlFrame request = app.LastIndexRequest();
                   return request.Type == ControlFrameType::SeekByTimeAndOffset && request.Time == 123456 &&
                          request.Data.GetString("RemoteFrameOffset") == "3";
               })
        << "";

    // Being stopped is checked as anything but Running, and the window has to hear of the change
    // as well.
    QTest::newRow("stop streaming")
        << Call([](Operations* c) { c->OnStopStreaming(); })
        << Check([](App& app) { return app.controller->Preview()->GetStatus() != ModuleStatus::Running; })
        << "StreamingStatusChanged";
    QTest::newRow("stop and start streaming")
        << Call(
               [](Operations* c)
               {
                   c->OnStopStreaming();
                   c->OnStartStreaming();
               })
        << Check(
               [](App& app)
               {
                   // Both changes leave from the controller's thread in the call's order:
                   // after the start-up's ready and running, the window hears them in turn.
                   const QList<ModuleStatus> heard = app.window.All<ModuleStatus>("StreamingStatusChanged");
                   // The list covers the whole run, so its first pair belongs to the start-up and
                   // the second pair to the call. Comparing all of it also rules out a repeated
                   // status.
                   return app.controller->Preview()->GetStatus() == ModuleStatus::Running &&
                          heard == QList<ModuleStatus>({ModuleStatus::Ready, ModuleStatus::Running,
                                                        ModuleStatus::Ready, ModuleStatus::Running});
               })
        << "StreamingStatusChanged";

    // No sender heard: the operator is told so, nothing waits for a choice.
    QTest::newRow("controlled recording")
        << Call([](Operations* c) { c->OnActivateControlledRecording(); })
        << Check(
               [](App& app)
               {
                   // Type 1 marks this as a notice; the failures reported further down arrive as
                   // type 2.
                   const MessageHandler message = app.window.Last<MessageHandler>("ModuleMessageOccurred");
                   return message.Type == 1 &&
                          message.Text == "There is no photofinish camera found on the network";
               })
        << "ModuleMessageOccurred";
    // Nothing is being recorded in this row, and the stop is passed on to the recorder all the
    // same.
    QTest::newRow("stop controlled recording")
        << Call([](Operations* c) { c->OnStopControlledRecording(); })
        << Check([](App& app) { return app.controller->recorder->script.Count("Stop") == 1; })
        << "RecorderStatusChanged";
    QTest::newRow("video info")
        << Call([](Operations* c) { c->OnVideoInfoRequested("/recordings/b.kel"); })
        << Check(
               [](App& app) {
                   // The path in the result is the one the index echoed, so it shows that the
                   // request made the whole way there and back.
                   return QString(app.window.Last<VideoFileParameters>("VideoInfoReceived").Path) ==
                          "/recordings/b.kel";
               })
        << "VideoInfoReceived";
    QTest::newRow("video info, empty path")
        << Call(
               [](Operations* c)
               {
                   // Replaces the index's answer on the controller thread just before the request,
                   // which is thus certain to meet the empty one.
                   c->index->SetAnswer([](const ControlFrame&) { return Bucket(); });
                   c->OnVideoInfoRequested("");
               })
        << Check([](App& app)
                 { return !bool(app.window.Last<VideoFileParameters>("VideoInfoReceived").Healty); })
        << "VideoInfoReceived";
}

void ControllerOperationsTest::windowCalls()
{
    // One function runs all rows, each with an application of its own, so no row depends on what
    // another one left behind.
    QFETCH(Call, call);
    QFETCH(Check, reached);
    QFETCH(QString, signal);

    App app;
    QVERIFY(app.Start());
    // The comparison also accepts a player whose state lies beyond Ready.
    QTRY_VERIFY(app.controller->player->GetStatus() >= ModuleStatus::Ready);
    // Start-up is over and heard: what comes now is the call's.
    app.OnController([](Operations*) {});
    // The empty call lets the controller thread work off what was queued before it, and the short
    // wait delivers the signals this sent here. A late status of the start-up would otherwise be
    // taken for the call's effect.
    QTest::qWait(0);
    const int before = signal.isEmpty() ? 0 : app.window.Count(signal);

    // Posted and not called directly, as a queued call from the window would be; the conditions
    // below are therefore looked at again and again.
    app.Post(call);
    QTRY_VERIFY_WITH_TIMEOUT(reached(app), Patience);
    // Any further arrival is enough. How many there are is left to the rows that compare the whole
    // list.
    if (!signal.isEmpty())
        QTRY_VERIFY(app.window.Count(signal) > before);
}

void ControllerOperationsTest::baseDirReachesFourModulesInOrder()
{
    App app;
    QVERIFY(app.Start());
    // The folder is only a name here and is not created.
    const QString folder = _dir->filePath("recordings");

    // From this thread, as the window calls it.
    app.controller->SetBaseDir(folder);

    Operations* c = app.controller;
    // The modules are looked at right after the call without waiting: setting the folder has
    // reached all of them by the time it returns.
    QCOMPARE(Parameter(c->Preview(), "BaseDir"), folder);
    QCOMPARE(Parameter(c->recorder, "BaseDir"), folder);
    QCOMPARE(Parameter(c->player, "BaseDir"), folder);
    QCOMPARE(Parameter(c->inspector, "BaseDir"), folder);
    QCOMPARE(c->GetBaseDir(), folder);
    // Recorder, player, inspector, each given its parameters once, in that order.
    const qint64 recorder = c->recorder->script.Times("SetParameters").last();
    const qint64 player = c->player->script.Times("SetParameters").last();
    const qint64 inspector = c->inspector->script.Times("SetParameters").last();
    // With the next check this fixes the order strictly; equal times would fail.
    QVERIFY(recorder < player);
    QVERIFY(player < inspector);
}

void ControllerOperationsTest::playbackDirection()
{
    App app;
    // Asked before the start, when there is no player yet; the getter has to give 0 and must not
    // rely on one.
    QCOMPARE(app.controller->GetPlaybackDirection(), 0);
    QVERIFY(app.Start());
    Operations* c = app.controller;
    QCOMPARE(c->GetPlaybackDirection(), 0);
    // Changes the player's own parameters in place, from where the getter reads the direction at
    // each call.
    c->player->GetParameters().Add("Direction", "2");
    QCOMPARE(c->GetPlaybackDirection(), 2);
    // A text that is not a number counts as 0, the same as no direction.
    c->player->GetParameters().Add("Direction", "backward");
    QCOMPARE(c->GetPlaybackDirection(), 0);
}

void ControllerOperationsTest::communicationOverTheLine()
{
    // The test depends on an external tool; without it the test is reported as skipped and not as
    // failed.
    if (!PtyPair::Available())
        QSKIP("socat is not installed: no pseudo-terminal pair to talk over");
    // Declared before the application and so destroyed after it: the line is still there while the
    // communicator closes its port.
    PtyPair line(_dir->path());
    QVERIFY(line.Start());
    App app;
    QVERIFY(app.Start());
    const Bucket parameters = line.Parameters();
    // The port's parameters are set on the controller thread and have to be there before the
    // communication is started by the next call.
    app.OnController([parameters](Operations* c) { c->Communicator()->SetParameters(parameters); });

    app.Post([](Operations* c) { c->OnStartCommunication(); });
    QTRY_COMPARE(app.controller->GetCommunicationStatus(), ModuleStatus::Running);
    app.Post([](Operations* c) { c->OnClearBoard(); });
    // Compares all bytes received so far, so anything sent merely by opening the port or starting
    // would show up here.
    QTRY_COMPARE(line.received, QByteArray("CLEAR\r\n"));
    app.Post([](Operations* c) { c->OnStopCommunication(); });
    // Stopping leads back to Ready and not to a closed port, which is why the clear command that
    // follows is still written.
    QTRY_COMPARE(app.controller->GetCommunicationStatus(), ModuleStatus::Ready);
    app.Post([](Operations* c) { c->OnClearBoard(); });
    QTRY_COMPARE(line.received, QByteArray("CLEAR\r\nCLEAR\r\n"));
    // The window hears every change of the communicator's state, once: opened, sending, stopped.
    QCOMPARE(app.window.All<ModuleStatus>("CommunicationStatusChanged"),
             QList<ModuleStatus>({ModuleStatus::Ready, ModuleStatus::Running, ModuleStatus::Ready}));
    QVERIFY(app.person.questions.isEmpty());
}

void ControllerOperationsTest::measurement()
{
    if (!PtyPair::Available())
        QSKIP("socat is not installed: no pseudo-terminal pair to talk over");
    PtyPair line(_dir->path());
    // The line has to be up before the communicator opens its port.
    QVERIFY(line.Start());
    App app;
    QVERIFY(app.Start());
    const Bucket parameters = line.Parameters();
    // Parameters and start go in one call, in this order, as the communicator needs the port's
    // name when it starts.
    app.OnController(
        [parameters](Operations* c)
        {
            c->Communicator()->SetParameters(parameters);
            c->OnStartCommunication();
        });

    // What the settings held when the window was told the calibration is done.
    QStringList storedAtReady;
    Operations* controller = app.controller;
    // A direct connection, so the handler runs at the moment of the signal and sees the settings
    // as they are then. A queued one would look later and could not tell whether the points had
    // been stored before the signal.
    QObject::connect(
        controller, &GenericController::CalculatorStatusChanged, controller,
        [controller, &storedAtReady](ModuleStatus status)
        {
            // InProgress comes first and is passed over; the points are complete only with Ready.
            if (status != ModuleStatus::Ready)
                return;
            Bucket calibration = controller->Settings().GetCategory("Calibration");
            for (const char* key : {"RX0", "RY0", "RX1", "RY1", "SX0", "SY0", "SX1", "SY1"})
                storedAtReady << calibration.GetString(key);
        },
        Qt::DirectConnection);

    app.Post(Calibrate);
    // Waits for the complete list: one InProgress when the calibration starts and one Ready after
    // the fourth click, with nothing between.
    QTRY_COMPARE(app.window.All<ModuleStatus>("CalculatorStatusChanged"),
                 QList<ModuleStatus>({ModuleStatus::InProgress, ModuleStatus::Ready}));
    // The eight values are the four clicks in order: (100, 0) and (100, 1000) for the reference
    // line, (300, 1000) and (300, 0) for the scale line.
    QCOMPARE(storedAtReady, QStringList({"100", "0", "100", "1000", "300", "1000", "300", "0"}));
    // One signal for each click.
    QCOMPARE(app.window.Count("NewCalibrationSlot"), 4);
    QCOMPARE(controller->GetCalibrationStatus(), ModuleStatus::Ready);
    // The four points have become two lines.
    QCOMPARE(controller->GetCalibrationPoints().Items.size(), 2);

    // A click is shown and written; a mouse move is shown only.
    app.Post([](Operations* c) { c->UserStreamAction(MakeAction(200, 500)); });
    // The result is counted from the reference line at x = 100, positive to its left: a click at x
    // = 200 gives 100 - 200 = -100.
    QTRY_COMPARE(line.received, QByteArray("RESULT -100\r\n"));
    app.Post([](Operations* c) { c->UserStreamAction(MakeAction(50, 500, ControlFrameType::Move)); });
    // Both the click and the move give the window a result, which makes 2; at x = 50 the move
    // gives 100 - 50 = 50.
    QTRY_COMPARE(app.window.Count("NewCalculationResult"), 2);
    const QList<ControlFrame> results = app.window.All<ControlFrame>("NewCalculationResult");
    QCOMPARE(results.at(0).Data.GetString("Result"), QString("-100"));
    QCOMPARE(results.at(1).Data.GetString("Result"), QString("50"));
    // The result keeps the kind of the action it came from, by which the window can tell a move
    // from a click.
    QCOMPARE(results.at(1).Type, ControlFrameType::Move);
    // The move's result would have come before this clear.
    app.Post([](Operations* c) { c->OnClearBoard(); });
    // The bytes are compared as a whole: a line with the result 50 between the two would mean that
    // the move had been written.
    QTRY_COMPARE(line.received, QByteArray("RESULT -100\r\nCLEAR\r\n"));

    // A new width makes the calibration void, even when it is the same width.
    const int width = Parameter(controller->camera, "Width").toInt();
    app.Post([width](Operations* c) { c->OnVideoWidthChanged(width); });
    QTRY_COMPARE(app.window.Last<ModuleStatus>("CalculatorStatusChanged"), ModuleStatus::Offline);
    QCOMPARE(controller->GetCalibrationStatus(), ModuleStatus::Offline);
    // The status goes to Offline and the lines are gone as well, so no old line can be shown for
    // the new picture.
    QVERIFY(controller->GetCalibrationPoints().Items.isEmpty());
}

void ControllerOperationsTest::motionStartRecordsAndIsOfferedOnce()
{
    App app;
    QVERIFY(app.Start());
    Operations* c = app.controller;
    // An idle recorder has to be started first; the checks below therefore expect a start as well
    // as a resume.
    c->recorder->SetStatus(ModuleStatus::Idle);

    ControlFrame motion;
    // Microseconds since 1970. The last three digits are not zero, so a time cut to milliseconds
    // on its way would be noticed.
    motion.Time = 1765900000123456;
    // Emitted on the controller thread, where the camera section's own signal would come from; the
    // checks after it need no waiting.
    app.OnController([motion](Operations* c) { emit c->Camera()->StartMotion(motion); });
    QCOMPARE(c->recorder->script.Count("Start"), 1);
    QCOMPARE(c->recorder->script.Count("Resume"), 1);
    QCOMPARE(c->GetStreamRecordingStartTime(), motion.Time);

    // Only the first playback parameters after it carry the time.
    app.OnController([](Operations* c) { emit c->player->ParametersChanged(Bucket()); });
    // A second set of parameters, to show that the time is handed out once and not with each
    // change.
    app.OnController([](Operations* c) { emit c->player->ParametersChanged(Bucket()); });
    QTRY_COMPARE(app.window.Count("PlaybackParametersChanged"), 2);
    const QList<VideoProcessorSettings> offered =
        app.window.All<VideoProcessorSettings>("PlaybackParametersChanged");
    // The time travels as text inside the playback parameters.
    QCOMPARE(offered.at(0).GetString("SeekFrameByTimeOnOpen"), QString::number(motion.Time));
    QVERIFY(!offered.at(1).IsExist("SeekFrameByTimeOnOpen"));
    // Handing the time out also clears it, so the next recording starts from 0.
    QCOMPARE(c->GetStreamRecordingStartTime(), 0);

    // The motion's end stops the recorder.
    app.OnController([](Operations* c) { emit c->Camera()->EndMotion(ControlFrame()); });
    QCOMPARE(c->recorder->script.Count("Stop"), 1);
}

void ControllerOperationsTest::intervalRecordingIsOfferedOnce()
{
    App app;
    QVERIFY(app.Start());
    Operations* c = app.controller;
    c->recorder->SetStatus(ModuleStatus::Idle);

    // Clock readings before and after enclose the recording's start. They are brought from
    // milliseconds to microseconds, the unit of the time they are compared with.
    const qint64 before = QDateTime::currentMSecsSinceEpoch() * 1000;
    app.Post([](Operations* c) { c->OnStartStreamIntervalRecording(); });
    // The call is posted, so the time stays 0 until the controller has served it; a time other
    // than 0 tells that the recording has been made.
    QTRY_VERIFY(c->GetStreamRecordingStartTime() != 0);
    const qint64 after = QDateTime::currentMSecsSinceEpoch() * 1000;
    // Keeps only the calls named exactly Start or Stop, so setting parameters and the like does
    // not matter. What is left has to be one start followed by one stop.
    QCOMPARE(c->recorder->script.Calls().filter(QRegularExpression("^(Start|Stop)$")),
             QStringList({"Start", "Stop"}));

    app.OnController([](Operations* c) { emit c->player->ParametersChanged(Bucket()); });
    app.OnController([](Operations* c) { emit c->player->ParametersChanged(Bucket()); });
    QTRY_COMPARE(app.window.Count("PlaybackParametersChanged"), 2);
    const QList<VideoProcessorSettings> offered =
        app.window.All<VideoProcessorSettings>("PlaybackParametersChanged");
    // If the value were absent this would be 0, which lies before the first clock reading and
    // fails the range check.
    const qint64 time = offered.at(0).GetLongLong("SeekFrameByTimeOnOpen", 0);
    QVERIFY2(time >= before && time <= after, qPrintable(QString::number(time)));
    // The time comes from a clock with milliseconds, so as microseconds it ends in three zeros,
    // unlike the motion's time, which is passed on as it came.
    QCOMPARE(time % 1000, 0);
    QVERIFY(!offered.at(1).IsExist("SeekFrameByTimeOnOpen"));
}

void ControllerOperationsTest::newFileTwiceStartsTwoInspections()
{
    App app;
    QVERIFY(app.Start());
    Operations* c = app.controller;
    // The start-up makes one inspection of its own. It has to be over first, or it would mix with
    // those counted below.
    QTRY_COMPARE(c->inspector->script.Count("Start"), 1);
    app.OnController([](Operations*) {});
    QTest::qWait(0);
    // Taken after the start-up's signals have been delivered, so only the two new files are
    // counted from here.
    const int before = app.window.Count("RecorderStatusChanged");

    // Emitted from this thread, as a recorder working on a thread of its own would do it; the
    // controller gets it through its queue.
    emit c->recorder->StatusChanged(ModuleStatus::NewFile);
    emit c->recorder->StatusChanged(ModuleStatus::NewFile);
    QTRY_COMPARE(app.window.Count("RecorderStatusChanged"), before + 2);
    QCOMPARE(app.window.All<ModuleStatus>("RecorderStatusChanged").mid(before),
             QList<ModuleStatus>({ModuleStatus::NewFile, ModuleStatus::NewFile}));
    // One inspection from the start-up and one for each new file make 3; the second is not dropped
    // although it follows at once.
    QTRY_COMPARE(c->inspector->script.Count("Start"), 3);
}

void ControllerOperationsTest::offlineSendsNoStreamingOrRecordingParameters()
{
    App app;
    const QByteArray program("kelvaro");
    // Only the name is needed: the file does not exist, and giving it makes the application start
    // offline.
    const QByteArray file = _dir->filePath("race.kel").toLocal8Bit();
    // The list ends with a null pointer that the count of 2 leaves out, as in the arguments of a
    // main function. The byte arrays stay alive through the test.
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(file.constData()), nullptr};
    app.controller->ProcessCommandLine(2, argv);
    app.controller->moveToThread(&app.thread);
    QObject::connect(&app.thread, &QThread::started, app.controller, &GenericController::OnStart);
    app.thread.start();
    // Loading the calibration is taken as the sign that the start-up has come this far and the
    // mode is settled.
    QTRY_COMPARE(app.controller->calibrationLoads.load(), 1);
    QCOMPARE(app.controller->GetApplicationMode(), ApplicationMode::Offline);
    // What the start-up reported before the mode was known is not the point here.
    app.OnController([](Operations*) {});
    QTest::qWait(0);
    // Counts taken after the start-up; the comparison below is against these and not against 0.
    const int recording = app.window.Count("RecordingParametersChanged");
    const int streaming = app.window.Count("StreamingParametersChanged");
    const int playback = app.window.Count("PlaybackParametersChanged");

    app.OnController(
        [](Operations* c)
        {
            // All three are emitted in one go on one thread and reach the window in the same
            // order, with the playback's last.
            emit c->recorder->ParametersChanged(Bucket());
            emit c->Preview()->ParametersChanged(Bucket());
            emit c->player->ParametersChanged(Bucket());
        });
    // The playback parameters came after the other two: those would have arrived first.
    QTRY_VERIFY(app.window.Count("PlaybackParametersChanged") > playback);
    QCOMPARE(app.window.Count("RecordingParametersChanged"), recording);
    QCOMPARE(app.window.Count("StreamingParametersChanged"), streaming);
}

void ControllerOperationsTest::recorderFailuresReachTheOperator_data()
{
    // Each row names the failure, the recorder operation that is to fail with it, and the call
    // that leads to this operation.
    QTest::addColumn<Outcome>("failure");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Call>("call");

    // The two ways into a recording, each tried with the three kinds of failure: an error record,
    // a thrown integer and a standard exception.
    const Call interval([](Operations* c) { c->OnStartStreamIntervalRecording(); });
    const Call motion([](Operations* c) { emit c->Camera()->StartMotion(ControlFrame()); });
    QTest::newRow("interval, module error") << Outcome::Fail(3301) << "Start" << interval;
    QTest::newRow("interval, integer") << Outcome::ThrowInteger() << "Start" << interval;
    QTest::newRow("interval, standard") << Outcome::ThrowStandard() << "Start" << interval;
    QTest::newRow("motion, module error") << Outcome::Fail(3301) << "Start" << motion;
    QTest::newRow("motion, integer") << Outcome::ThrowInteger() << "Start" << motion;
    QTest::newRow("motion, standard") << Outcome::ThrowStandard() << "Start" << motion;
    // The end of a motion stops the recorder, so here it is the stop that fails and not the start.
    QTest::newRow("motion end") << Outcome::Fail(3301) << "Stop"
                                << Call([](Operations* c) { emit c->Camera()->EndMotion(ControlFrame()); });
    // The timing master's commands, as the controlling section hands them on.
    QTest::newRow("master's stop") << Outcome::Fail(3301) << "Stop"
                                   << Call([](Operations* c) { c->OnStopControlledRecording(); });
    QTest::newRow("master's pause") << Outcome::ThrowStandard() << "Pause"
                                    << Call([](Operations* c) { c->PauseStreamRecording(ControlFrame()); });
    QTest::newRow("master's resume") << Outcome::ThrowInteger() << "Resume"
                                     << Call([](Operations* c) { c->ResumeStreamRecording(ControlFrame()); });
}

void ControllerOperationsTest::recorderFailuresReachTheOperator()
{
    QFETCH(Outcome, failure);
    QFETCH(QString, operation);
    QFETCH(Call, call);

    App app;
    QVERIFY(app.Start());
    Operations* c = app.controller;
    // Idle: a start is needed; recording: pause and resume are passed on.
    c->recorder->SetStatus(operation == "Start" ? ModuleStatus::Idle : ModuleStatus::Running);
    // Set after the start-up, so that only the operation caused by the call below meets the
    // failure.
    c->recorder->script.SetOutcome(operation, failure);

    app.Post(call);
    // The failure has to arrive as one message; it is neither swallowed nor reported at two
    // levels.
    QTRY_COMPARE(app.window.Count("ModuleMessageOccurred"), 1);
    const MessageHandler message = app.window.Last<MessageHandler>("ModuleMessageOccurred");
    // Type 2 is the kind used for failures, where the notice about the absent photofinish camera
    // had type 1.
    QCOMPARE(message.Type, 2);
    // A failure with a text of its own shows that text; one without shows its code's
    // standard text, the code and the module that failed.
    if (failure.kind == Outcome::Standard)
        QCOMPARE(message.Text, QStringLiteral("scripted failure"));
    else
    {
        // A thrown integer carries no code the controller could use and is reported under 4000;
        // the error record keeps its 3301.
        const int code = failure.kind == Outcome::Error ? failure.code : 4000;
        // The text starts with the code's standard text directly followed by the number in
        // parentheses, for example (3301).
        QVERIFY2(message.Text.startsWith(ErrorHandler::GetCodeText(code) + QStringLiteral("(%1)").arg(code)),
                 qPrintable(message.Text));
        // The class name is asked from the object itself, so the check follows the type of module
        // that stands in for the recorder.
        QVERIFY2(message.Text.contains(QStringLiteral("in object ") + c->recorder->metaObject()->className()),
                 qPrintable(message.Text));
    }

    // The controller goes on: the next call is answered, and measuring still works.
    app.Post([](Operations* c) { c->OnVideoInfoRequested("/recordings/next.kel"); });
    // An answer to an ordinary call shows that the failure has not left the controller's event
    // loop stuck.
    QTRY_COMPARE(app.window.Count("VideoInfoReceived"), 1);
    app.Post(Calibrate);
    QTRY_COMPARE(c->GetCalibrationStatus(), ModuleStatus::Ready);
    // An exception that escaped into the event loop would have ended more than this one call.
    QVERIFY(c->thread()->isRunning());
}

void ControllerOperationsTest::errorsOnModuleThreadsReachTheOperator_data()
{
    QTest::addColumn<bool>("scoreboard");
    QTest::newRow("recorder, disk full") << false;
    QTest::newRow("scoreboard link, port lost") << true;
}

void ControllerOperationsTest::errorsOnModuleThreadsReachTheOperator()
{
    QFETCH(bool, scoreboard);

    App app;
    QVERIFY(app.Start());
    // Both modules are reached through their common interface, so the same signal can be emitted
    // for either.
    Hv::Interface::ProcessorInterface* module =
        scoreboard ? app.controller->Communicator()
                   : static_cast<Hv::Interface::ProcessorInterface*>(app.controller->recorder);
    // From this thread, as from the module's own.
    emit module->ErrorOccurred(ErrorHandler(module, 3302, "Lost", false));
    QTRY_COMPARE(app.window.Count("ModuleMessageOccurred"), 1);
    const MessageHandler message = app.window.Last<MessageHandler>("ModuleMessageOccurred");
    QCOMPARE(message.Type, 2);
    // The error has a text of its own, and that is shown alone, without the code's standard text.
    QCOMPARE(message.Text, QString("Lost"));
}

void ControllerOperationsTest::kindFourFrameSeeksThePlayback()
{
    App app;
    QVERIFY(app.Start());
    QTRY_VERIFY(app.controller->player->GetStatus() >= ModuleStatus::Ready);
    Operations* c = app.controller;

    // Neither of the first two frames may cause a seek: this one has the right kind but no time,
    // the next one a time but the wrong kind.
    DeviceFrame untimed;
    untimed.Kind = 4;
    DeviceFrame picture;
    picture.Kind = 1;
    picture.Timestamps << 111;
    DeviceFrame request;
    request.Kind = 4;
    request.Timestamps << 777000;
    app.OnController(
        [untimed, picture, request](Operations* c)
        {
            // Sent in one call with the valid request last, so the two others have been dealt with
            // when its seek appears.
            emit c->Camera()->NewFrame(untimed);
            emit c->Camera()->NewFrame(picture);
            emit c->Camera()->NewFrame(request);
        });
    QTRY_COMPARE(c->index->script.Commands("Seek").size(), 1);
    // The time tells which frame caused the single seek: 777000 is that of the request, 111 would
    // be the picture's.
    QCOMPARE(app.LastIndexRequest().Time, qint64(777000));
}

void ControllerOperationsTest::liveFrameSharesItsPixels()
{
    App app;
    QVERIFY(app.Start());
    // The streamer has to run before the frame is sent, or the frame could be gone before anyone
    // shows it.
    QTRY_COMPARE(app.controller->Preview()->GetStatus(), ModuleStatus::Running);

    DeviceFrame frame;
    frame.Kind = 1;
    frame.Width = 4;
    frame.Height = 2;
    // Four by two pixels with three bytes each make 24 bytes; the test stops here if the frame
    // could not get its memory.
    QVERIFY(frame.InitializeFrame(4 * 2 * 3));
    frame.Timestamps << 42;
    // Takes the whole way from the camera through buffer and streamer, across several threads, to
    // the window.
    app.controller->camera->Send(frame);

    QTRY_COMPARE(app.window.Count("NewStreamingFrame"), 1);
    const DeviceFrame shown = app.window.Last<DeviceFrame>("NewStreamingFrame");
    // The frame sent is kept in this function, so its pixels still exist to be compared with those
    // the window received.
    QCOMPARE(shown.GetPixels(), frame.GetPixels());
    QCOMPARE(shown.Timestamps, QList<quint64>({42}));
}

void ControllerOperationsTest::gettersFromAnotherThread_data()
{
    // The second row covers the getters of a controller whose modules do not exist.
    QTest::addColumn<bool>("failCreation");
    QTest::newRow("start, calibrate, record, close") << false;
    QTest::newRow("modules not created") << true;
}

void ControllerOperationsTest::gettersFromAnotherThread()
{
    QFETCH(bool, failCreation);

    App app;
    if (failCreation)
        app.controller->failCreation = [] { throw ErrorHandler(nullptr, 1001, "no modules", false); };

    // The window's getters, as it calls them from the GUI thread, all the time.
    Operations* c = app.controller;
    // Running before the controller's thread is started, so the getters are also called before any
    // module exists. Declared after the application, the reader is stopped and joined before the
    // controller is deleted.
    GetterReader reader(
        [c]
        {
            {
                // The results are not looked at: the test is that each call comes back, whatever
                // the controller is doing at the moment.
                c->GetApplicationMode();
                c->GetApplicationStatus();
                c->GetApplicationParameters();
                c->GetViewParameters();
                c->GetBaseDir();
                c->GetCalibrationPoints();
                c->GetCalibrationStatus();
                c->GetCameraScanMode();
                c->GetCommunicationStatus();
                c->GetControlledRecordingMaster();
                c->GetPlaybackControlStatus();
                c->GetRecordingControlStatus();
                c->GetPlaybackDirection();
                c->GetPlaybackParameters();
                c->GetPlaybackStatus();
                c->GetRecordingParameters();
                c->GetRecordingStatus();
                c->GetStreamingStatus();
                c->GetStreamRecordingStartTime();
            }
        });

    if (failCreation)
    {
        // Started step by step here, as this start-up does not become ready: it reports Closing
        // and then waits for the window's OnClose.
        c->moveToThread(&app.thread);
        QObject::connect(&app.thread, &QThread::started, c, &GenericController::OnStart);
        app.thread.start();
        QTRY_COMPARE(app.window.Count("Closing"), 1);
        app.Post([](Operations* c) { c->OnClose(); });
    }
    else
    {
        QVERIFY(app.Start());
        // An idle recorder makes the interval and the motion below start it, which changes the
        // state that the getters read.
        c->recorder->SetStatus(ModuleStatus::Idle);
        app.Post(Calibrate);
        app.Post([](Operations* c) { c->OnStartStreamIntervalRecording(); });
        app.Post([](Operations* c) { emit c->Camera()->StartMotion(ControlFrame()); });
        // Replaces the calibration lines as a whole while the reader keeps asking for them.
        app.Post([](Operations* c) { c->SetCalibrationPoints(ExampleLines()); });
        // Reads the status from this thread while the reader does the same from its own.
        QTRY_COMPARE(c->GetCalibrationStatus(), ModuleStatus::Ready);
        app.Post([](Operations* c) { c->OnClose(); });
    }
    QTRY_COMPARE(app.window.Count("Closed"), 1);
    // From here on the controller has no running thread, and the reader goes on asking it.
    app.thread.wait();
    // A number above this one means that at least one round ended after the thread did, so no
    // getter waits for an answer from a thread that is gone.
    const int seen = reader.rounds.load();
    QTRY_VERIFY(reader.rounds.load() > seen);
}

void ControllerOperationsTest::closeEnteredAgainReturns()
{
    App app;
    QVERIFY(app.Start());
    Operations* c = app.controller;
    // As when a queued close is served inside one of the first close's waits.
    app.OnController(
        [](Operations* c)
        {
            // The second call finds the close already made or under way and has to return without
            // repeating any of it.
            c->OnClose();
            c->OnClose();
        });
    // Counts the signal and not just its arrival: a second close that went through would send it
    // again.
    QTRY_COMPARE(app.window.Count("Closed"), 1);
    app.thread.wait();
    QCOMPARE(app.window.Count("Closed"), 1);
    // Each module is closed once, whichever of the two calls did it.
    QCOMPARE(c->recorder->script.Count("Close"), 1);
    QCOMPARE(c->camera->script.Count("Close"), 1);
}

void ControllerOperationsTest::windowSignaturesResolve()
{
    // The controller's side of the window's connections by name.
    const QStringList signalSignatures = {"NewCalibrationSlot(ControlFrame)",
                                          "NewCalculationResult(ControlFrame)",
                                          "CalculatorStatusChanged(ModuleStatus)",
                                          "CommunicationStatusChanged(ModuleStatus)",
                                          "CameraParametersChanged(VideoSettings)",
                                          "NewStreamingFrame(DeviceFrame)",
                                          "NewPlaybackFrame(DeviceFrame)",
                                          "StreamingParametersChanged(VideoProcessorSettings)",
                                          "RecordingParametersChanged(VideoProcessorSettings)",
                                          "PlaybackParametersChanged(VideoProcessorSettings)",
                                          "CameraStatusChanged(ModuleStatus)",
                                          "RecorderStatusChanged(ModuleStatus)",
                                          "ControlRecordingStatusChanged(ModuleStatus)",
                                          "PlaybackStatusChanged(ModuleStatus)",
                                          "ControlMasterStatusChanged(ControlStatus)",
                                          "ApplicationStatusChanged(ApplicationStatus)",
                                          "ApplicationModeChanged(ApplicationMode)",
                                          "ControlMasterTimeUpdate(unsigned long long)",
                                          "CameraErrorOccurred(ErrorHandler)",
                                          "PlaybackErrorOccurred(ErrorHandler)",
                                          "ControlErrorOccurred(ErrorHandler)",
                                          "ModuleErrorOccurred(ErrorHandler)",
                                          "ModuleOfflineRequest()",
                                          "ModuleSelectionRequired(SelectionHandler)",
                                          "ModuleMessageOccurred(MessageHandler)",
                                          "NewMotionStatus(MotionStatusFrame)",
                                          "Closing(ErrorHandler)",
                                          "Closed()",
                                          "VideoInfoReceived(VideoFileParameters)",
                                          "LoadViewDefaultSettings()"};
    // The slots the window connects to by name. Such a connection is resolved at run time, so a
    // changed name or argument would otherwise show only as a warning then.
    const QStringList slotSignatures = {"OnEnableMotionDetection(bool)",
                                        "OnClearBoard()",
                                        "OnStartCommunication()",
                                        "OnStopCommunication()",
                                        "OnClose()",
                                        "OnModuleErrorSolved(ModuleStatus)",
                                        "OnModuleOfflineSolved(ModuleStatus)",
                                        "OnModuleSelectionSolved(ModuleStatus,QString)",
                                        "OnVideoWidthChanged(int)",
                                        "OnVideoHeightChanged(int)",
                                        "OnVideoExposureChanged(int)",
                                        "OnVideoGainChanged(double)",
                                        "OnVideoGainAutoChanged(int)",
                                        "OnVideoGainRedChanged(double)",
                                        "OnVideoGainBlueChanged(double)",
                                        "OnVideoBlackLevelChanged(double)",
                                        "OnVideoGammaChanged(int)",
                                        "OnVideoAutoWhiteBalanceClicked()",
                                        "OnVideoFramerateChanged(int)",
                                        "OnVideoSpacingChanged(int)",
                                        "OnPreviewBrightnessChanged(int)",
                                        "OnPreviewContrastChanged(int)",
                                        "OnPlaybackBrightnessChanged(int)",
                                        "OnPlaybackContrastChanged(int)",
                                        "OnPlaybackOffsetChanged(double)",
                                        "OnPausePlayback()",
                                        "OnBackwardPlayback()",
                                        "OnForwardPlayback()",
                                        "OnSeekPlaybackFrameByIndex(unsigned long long)",
                                        "OnSeekPlaybackFrameByTime(unsigned long long)",
                                        "OnStopControlledRecording()",
                                        "OnActivateControlledRecording()",
                                        "OnStopStreaming()",
                                        "OnStartStreaming()",
                                        "OnStartStreamIntervalRecording()",
                                        "OnStartPlayback(QString)",
                                        "OnVideoInfoRequested(QString)",
                                        "OnReconnectCamera()"};

    // Matched as a connection by name matches: the name, then each argument's type.
    const QMetaObject& meta = GenericController::staticMetaObject;
    // Searches the controller's own methods for one with the given name, kind and argument types,
    // and so also finds the right one among overloads.
    auto resolves = [&meta](const QString& signature, QMetaMethod::MethodType kind)
    {
        // Brings spaces and the like into the form Qt itself uses, so the way a signature is
        // written in the lists does not matter.
        const QByteArray normalized = QMetaObject::normalizedSignature(signature.toLatin1().constData());
        const QByteArray name = normalized.left(normalized.indexOf('('));
        // Cuts out what lies between the parentheses: OnVideoWidthChanged(int) has 24 characters
        // and a name of 19, so 24 - 19 - 2 = 3 characters from position 20 give int.
        const QByteArray arguments = normalized.mid(name.size() + 1, normalized.size() - name.size() - 2);
        // Splitting an empty text would give a list with one empty entry, and a signature without
        // arguments would then look for one parameter.
        const QList<QByteArray> types = arguments.isEmpty() ? QList<QByteArray>() : arguments.split(',');
        // Begins after the methods inherited from the base classes, so only those declared by the
        // controller itself are found.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        {
            const QMetaMethod method = meta.method(i);
            if (method.methodType() != kind || method.name() != name ||
                method.parameterCount() != types.size())
                continue;
            bool same = true;
            // Types are compared by their number and not by their text, so two names of one type
            // match. An unregistered type is ruled out separately: both sides would give the same
            // unknown number and seem equal.
            for (int a = 0; a < types.size(); ++a)
                same = same && QMetaType::type(types.at(a).constData()) == method.parameterType(a) &&
                       method.parameterType(a) != QMetaType::UnknownType;
            if (same)
                return true;
        }
        return false;
    };
    for (const QString& signature : signalSignatures)
        QVERIFY2(resolves(signature, QMetaMethod::Signal), qPrintable(signature));
    for (const QString& signature : slotSignatures)
        QVERIFY2(resolves(signature, QMetaMethod::Slot), qPrintable(signature));

    // The signals in their order.
    QStringList order;
    // The meta-object lists the methods as declared, so this collects the signals in the order of
    // the class declaration.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        if (meta.method(i).methodType() == QMetaMethod::Signal)
            order << QString::fromLatin1(meta.method(i).name());
    // Fails when a signal is added, removed, renamed or moved; a change to the controller's
    // signals has to be repeated here.
    QCOMPARE(order, QStringList({"NewStreamingFrame",
                                 "NewPlaybackFrame",
                                 "ModuleErrorOccurred",
                                 "ModuleOfflineRequest",
                                 "ModuleSelectionRequired",
                                 "ModuleMessageOccurred",
                                 "NewCalibrationSlot",
                                 "NewCalculationResult",
                                 "CameraParametersChanged",
                                 "StreamingParametersChanged",
                                 "RecordingParametersChanged",
                                 "PlaybackParametersChanged",
                                 "CameraStatusChanged",
                                 "StreamingStatusChanged",
                                 "RecorderStatusChanged",
                                 "PlaybackStatusChanged",
                                 "CalculatorStatusChanged",
                                 "CommunicationStatusChanged",
                                 "ControlRecordingStatusChanged",
                                 "ControlPlaybackStatusChanged",
                                 "ControlMasterStatusChanged",
                                 "NewMotionStatus",
                                 "ApplicationModeChanged",
                                 "ApplicationStatusChanged",
                                 "ControlMasterTimeUpdate",
                                 "CameraErrorOccurred",
                                 "PlaybackErrorOccurred",
                                 "ControlErrorOccurred",
                                 "VideoInfoReceived",
                                 "Closing",
                                 "Closed",
                                 "LoadViewDefaultSettings"}));
}

void ControllerOperationsTest::everyArgumentTypeIsRegistered()
{
    // Relies on the registration done once in initTestCase; slots are looked at as well as
    // signals, since the window's calls are queued too.
    const QMetaObject& meta = GenericController::staticMetaObject;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
    {
        const QMetaMethod method = meta.method(i);
        // A parameter of unknown type could not be copied into a queued call. On failure the
        // message names the method's signature followed by the type in question.
        for (int a = 0; a < method.parameterCount(); ++a)
            QVERIFY2(method.parameterType(a) != QMetaType::UnknownType,
                     qPrintable(method.methodSignature() + " " + method.parameterTypes().at(a)));
    }
}

// Provides a main function with an application object but no GUI; the generated code included next
// belongs to the test class defined in this source file.
QTEST_GUILESS_MAIN(ControllerOperationsTest)
#include "tst_ControllerOperations.moc"
