/*
 * Runs the stream and communication sections in a controller on its own thread, with the real live
 * streamer and the real serial communicator behind them. The stream cases change brightness and
 * contrast, then watch a timer gather the changes into one later announcement, or into none when
 * offline. The communication cases send results over a pseudo-terminal pair and compare the bytes
 * that arrive, or name a port that does not exist. Calls into the controller go through
 * OnController(), and an Announcements object, attached after the start, collects the signals
 * under a mutex. A message handler counts Qt's warnings about QObject use, and cleanup() fails a
 * case that caused one.
 */
#include "controller/RunningController.h"
#include "support/CalibrationFixtures.h"
#include "support/ScriptedOperator.h"

#include "controller/section/CalculationSection.h"
#include "controller/section/CommunicationSection.h"
#include "controller/section/StreamSection.h"
#include "entity/Parameter.h"
#include "livefeed/LiveFeed.h"
#include "seriallink/SerialLink.h"
#include "tool/Initializer.h"

#include "PtyPair.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <type_traits>

using namespace Test;
using Hv::Controller::Section::CalculationSection;
using Hv::Controller::Section::CommunicationSection;
using Hv::Controller::Section::StreamSection;
using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::Parameter;
using Hv::Entity::ParameterName;
using Hv::Enum::ApplicationMode;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;

namespace
{
// The test controller with its sections in reach.
class SectionsInReach : public TestController
{
public:
    // The section pointers are inherited members; tests use what these return inside
    // OnController(), on the controller thread.
    StreamSection* Stream() const { return _streamSection; }
    CommunicationSection* Communication() const { return _communicationSection; }
};

// The application as it runs: the controller on a thread of its own with the real live
// streamer and scoreboard communicator, and an operator on this thread.
class Application : public RunningController<SectionsInReach>
{
public:
    Application() : RunningController(new SectionsInReach()), person(controller)
    {
        // Both factories are replaced in the constructor, before a test can call Start() and have
        // the modules made.
        controller->makePreview = [] { return new Hv::Module::Processor::Video::LiveFeed(); };
        controller->makeCommunicator = [] { return new Hv::Module::Processor::Communication::SerialLink(); };
        // With person as context the lambda runs on the test thread, so statuses needs no lock. In
        // return, a status appears in the list only once this thread has processed its events.
        QObject::connect(controller, &Hv::Controller::GenericController::ApplicationStatusChanged, &person,
                         [this](ApplicationStatus status) { statuses << status; });
    }

    ~Application() { Close(); }

    // Tells whether an announcement is still pending, by the first timer found among the section's
    // children. A section without a timer counts as not running. The question is asked on the
    // controller thread, where the timer is used.
    bool TimerRunning()
    {
        return OnController(
            [](SectionsInReach* c)
            {
                const QList<QTimer*> timers = c->Stream()->findChildren<QTimer*>();
                return !timers.isEmpty() && timers.first()->isActive();
            });
    }

    // Reads the streamer's current parameters, not the saved settings. A key that is not there
    // comes back as an empty string, which the data rows use to say "not written".
    QString Preview(const char* key)
    {
        return OnController([key](SectionsInReach* c)
                            { return c->Preview()->GetParameters().GetString(key); });
    }

    ScriptedOperator person;
    // Application statuses as the window saw them.
    QList<ApplicationStatus> statuses;
};

// What the stream section and its streamer announce, recorded on the controller thread.
class Announcements
{
public:
    // The clock is held by reference, so the caller must have started it and must keep it alive
    // longer than this object.
    Announcements(SectionsInReach* c, const QElapsedTimer& started) : clock(started)
    {
        // Direct: the time is taken on the controller thread, when the signal is emitted.
        connections << QObject::connect(c->Stream(), &StreamSection::ParametersChanged,
                                        [this](const Bucket& parameters)
                                        {
                                            QMutexLocker lock(&mutex);
                                            // Pairs the milliseconds since the clock's start with
                                            // the brightness as it was announced.
                                            announced << qMakePair(clock.elapsed(),
                                                                   parameters.GetString("Brightness"));
                                        });
        // Sent for a change as it is made, in contrast to ParametersChanged above, which waits for
        // the values to settle.
        connections << QObject::connect(c->Stream(), &StreamSection::ParametersUpdated,
                                        [this]
                                        {
                                            QMutexLocker lock(&mutex);
                                            ++updates;
                                        });
        // The streamer's own signal, not the section's. The cases expect it to stay silent, which
        // shows that the section writes the values without the streamer's SetParameters().
        connections << QObject::connect(c->Preview(), &Hv::Interface::ProcessorInterface::ParametersChanged,
                                        [this]
                                        {
                                            QMutexLocker lock(&mutex);
                                            ++streamerAnnouncements;
                                        });
    }

    // The connections have no context object that would end them, and their lambdas hold this, so
    // they are cut by hand. Tests declare the log after the application, so it goes first, while
    // the controller still exists.
    ~Announcements()
    {
        for (const QMetaObject::Connection& connection : connections)
            QObject::disconnect(connection);
    }

    // A copy made under the lock; the controller thread may go on appending to the original.
    QList<QPair<qint64, QString>> Announced()
    {
        QMutexLocker lock(&mutex);
        return announced;
    }
    int Updates()
    {
        QMutexLocker lock(&mutex);
        return updates;
    }
    int StreamerAnnouncements()
    {
        QMutexLocker lock(&mutex);
        return streamerAnnouncements;
    }

private:
    const QElapsedTimer& clock;
    QList<QMetaObject::Connection> connections;
    // Guards the list and the two counters, which are written on the emitting thread and read on
    // the test thread.
    QMutex mutex;
    QList<QPair<qint64, QString>> announced;
    int updates = 0;
    int streamerAnnouncements = 0;
};

Parameter MakeParameter(int name, const QString& value)
{
    Parameter parameter;
    parameter.Add("Name", name);
    parameter.Add("Value", value);
    return parameter;
}

// Qt's complaints about objects used from the wrong thread (timers stopped elsewhere, connections
// that could not be made) count as failures.
std::atomic<int> objectWarnings{0};
// The handler that was active before ours. CountObjectWarnings() passes each message on to it, so
// the normal test output is kept.
QtMessageHandler previousHandler = nullptr;

// Counts only warnings whose text starts with "QObject::"; other messages just pass through. It
// runs on whichever thread logs the message, which is why the counter is atomic.
void CountObjectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith("QObject::"))
        ++objectWarnings;
    previousHandler(type, context, message);
}

// Builds a click result with a chosen text, so that a test can send a value without going through
// a calculation.
ControlFrame MakeResult(const QString& result)
{
    ControlFrame frame;
    frame.Type = ControlFrameType::Click;
    frame.Data.Add("Result", result);
    return frame;
}
} // namespace

class StreamAndScoreboardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void brightnessSettlesIntoOneAnnouncement();
    void streamingFollowsTheMode();
    void setParameter_data();
    void setParameter();

    void resultsReachTheBoardOnlyWhileSending();
    void missingPortAsksOnceAndDoesNotStart();
    void moduleFailuresReachTheCaller_data();
    void moduleFailuresReachTheCaller();

private:
    QScopedPointer<QTemporaryDir> _dir;
};

void StreamAndScoreboardTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName("KelvaroStreamAndScoreboardTest");
    Hv::Tool::Initializer::RegisterTypes();
    QThreadPool::globalInstance()->setMaxThreadCount(
        qMax(16, QThreadPool::globalInstance()->maxThreadCount()));
    // Stays installed for all cases; init() only sets the counter back.
    previousHandler = qInstallMessageHandler(CountObjectWarnings);
}

void StreamAndScoreboardTest::init()
{
    _dir.reset(new QTemporaryDir);
    QVERIFY(_dir->isValid());
    QVERIFY(QDir::setCurrent(_dir->path()));
    QFile::remove(Bucket::GetSettingsFilePath());
    // Reset last, so that a case answers only for warnings from its own run, including the closing
    // of its application.
    objectWarnings = 0;
}

void StreamAndScoreboardTest::cleanup()
{
    // Every case's application has closed and gone by now.
    QCOMPARE(objectWarnings.load(), 0);
}

void StreamAndScoreboardTest::brightnessSettlesIntoOneAnnouncement()
{
    // A slider dragged over five values, one every 200 ms, on the controller thread.
    const QList<int> values = {10, -40, 120, -255, -37};
    // The moment each value was set, in milliseconds on the same clock as the announcements. The
    // controller thread fills it, hence the mutex beside it.
    QList<qint64> changed;
    QMutex changedMutex;
    QElapsedTimer clock;
    clock.start();
    // Declared after the values, the list, the mutex and the clock, so it closes before they go:
    // the delayed steps refer to them from the controller thread.
    Application app;
    QVERIFY(app.Start());
    Announcements log(app.controller, clock);
    app.OnController(
        [&](SectionsInReach* c)
        {
            // The later steps run from timers after this call has returned. The function therefore
            // lives in a shared pointer, held by its own lambda and by each waiting timer.
            auto step = std::make_shared<std::function<void(int)>>();
            *step = [&, c, step](int index)
            {
                c->Stream()->SetStreamingBrightness(values.at(index));
                QMutexLocker lock(&changedMutex);
                changed << clock.elapsed();
                // With c as context the next step also runs on the controller thread, and is
                // dropped should the controller be gone by then.
                if (index + 1 < values.size())
                    QTimer::singleShot(200, c, [step, index] { (*step)(index + 1); });
                else
                    *step = nullptr; // ends the cycle the lambda holds on itself
            };
            (*step)(0);
        });

    // The values are set at about 0, 200, 400, 600 and 800 ms, so the announcement is due near
    // 1800 ms. A timer that was not restarted by each change would fire near 1000 ms, only 200 ms
    // after the last value, and fail the check below.
    QTRY_COMPARE_WITH_TIMEOUT(log.Announced().size(), 1, 15000);
    // Once the timer rests, no second announcement is on its way, so the list read next is final.
    QTRY_VERIFY(!app.TimerRunning());
    const QList<QPair<qint64, QString>> announced = log.Announced();
    QCOMPARE(announced.size(), 1);
    // Only the last of the five values is announced; the ones in between are never seen by
    // listeners.
    QCOMPARE(announced.first().second, QString("-37"));
    {
        QMutexLocker lock(&changedMutex);
        QCOMPARE(changed.size(), values.size());
        // A second after the last change (a coarse timer may fire a little early), not before.
        QVERIFY2(announced.first().first - changed.last() >= 900,
                 qPrintable(QString("announced %1 ms after the last change")
                                .arg(announced.first().first - changed.last())));
    }
    // The immediate signal is not gathered: each of the five changes sends one.
    QCOMPARE(log.Updates(), values.size());

    // The value sits in the streamer's live parameters, which are the saved "Preview" settings.
    QCOMPARE(app.Preview("Brightness"), QString("-37"));
    QCOMPARE(app.controller->Settings().GetCategory("Preview").GetString("Brightness"), QString("-37"));
    // Written into the streamer's bucket, never handed to its SetParameters.
    QCOMPARE(log.StreamerAnnouncements(), 0);
}

// Goes through stop, start and stop online, then repeats the start and two changes offline, where
// neither an application status nor a parameter announcement may follow.
void StreamAndScoreboardTest::streamingFollowsTheMode()
{
    Application app;
    QVERIFY(app.Start());
    QElapsedTimer clock;
    clock.start();
    Announcements log(app.controller, clock);
    auto streamer = [&app]
    { return app.OnController([](SectionsInReach* c) { return c->Stream()->GetStatus(); }); };
    // Starting the application online has already started the streamer, so the first step is a
    // stop.
    QCOMPARE(streamer(), ModuleStatus::Running);

    app.OnController([](SectionsInReach* c) { c->Stream()->StopStreaming(); });
    QCOMPARE(streamer(), ModuleStatus::Ready);
    QCOMPARE(app.controller->GetApplicationStatus(), ApplicationStatus::Ready);
    app.OnController([](SectionsInReach* c) { c->Stream()->StartStreaming(); });
    QCOMPARE(streamer(), ModuleStatus::Running);
    QCOMPARE(app.controller->GetApplicationStatus(), ApplicationStatus::Preview);
    app.OnController([](SectionsInReach* c) { c->Stream()->StopStreaming(); });
    // The statuses arrive through this thread's event queue, so the check is retried. Only the
    // last three count, as those of the startup come before them.
    QTRY_COMPARE(app.statuses.mid(app.statuses.size() - 3),
                 QList<ApplicationStatus>(
                     {ApplicationStatus::Ready, ApplicationStatus::Preview, ApplicationStatus::Ready}));

    // Offline there is no camera picture: starting leaves the streamer and the status alone.
    app.OnController([](SectionsInReach* c) { c->SetApplicationMode(ApplicationMode::Offline); });
    // The number of statuses seen before the offline part, compared again at the end.
    const int statuses = app.statuses.size();
    app.OnController([](SectionsInReach* c) { c->Stream()->StartStreaming(); });
    QCOMPARE(streamer(), ModuleStatus::Ready);
    QCOMPARE(app.controller->GetApplicationStatus(), ApplicationStatus::Ready);

    // Offline changes are written but never announced; the brightness keeps its full range.
    app.OnController(
        [](SectionsInReach* c)
        {
            c->Stream()->SetStreamingBrightness(-20);
            c->Stream()->SetStreamongContrast(300);
        });
    // The timer runs offline too. Waiting for it to finish makes the missing announcement below a
    // real result and not one that is merely not due yet.
    QVERIFY(app.TimerRunning());
    QTRY_VERIFY(!app.TimerRunning());
    // One update each for brightness and contrast, although nothing is announced.
    QCOMPARE(log.Updates(), 2);
    QCOMPARE(log.Announced().size(), 0);
    QCOMPARE(app.Preview("Brightness"), QString("-20"));
    QCOMPARE(app.Preview("Contrast"), QString("300"));
    QCOMPARE(log.StreamerAnnouncements(), 0);
    // Delivers statuses still queued for this thread; without it, an unwanted one could go unseen
    // by the comparison below.
    QCoreApplication::processEvents();
    QCOMPARE(app.statuses.size(), statuses);
}

// The last two columns hold the text expected under each key, and an empty text means that the key
// must not have been written.
void StreamAndScoreboardTest::setParameter_data()
{
    QTest::addColumn<int>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("brightness");
    QTest::addColumn<QString>("contrast");

    const int brightness = static_cast<int>(ParameterName::Brightness);
    const int contrast = static_cast<int>(ParameterName::Contrast);
    // The settings start without either key.
    QTest::newRow("contrast cut toward zero") << contrast << "150.7"
                                              << ""
                                              << "150";
    QTest::newRow("brightness cut toward zero") << brightness << "-20.9"
                                                << "-20"
                                                << "";
    // The fraction goes toward zero and the sign with it: -0.5 is stored as "0". That still counts
    // as a change.
    QTest::newRow("brightness just below zero") << brightness << "-0.5"
                                                << "0"
                                                << "";
    QTest::newRow("brightness at the bottom of its range") << brightness << "-255"
                                                           << "-255"
                                                           << "";
    // A valid number under a name this section does not handle must leave both keys unwritten.
    QTest::newRow("another parameter") << static_cast<int>(ParameterName::Gain) << "7"
                                       << ""
                                       << "";
    // 3000000000 is above the largest int, 2147483647, so the parameter is ignored and not
    // clamped.
    QTest::newRow("beyond int") << contrast << "3e+09"
                                << ""
                                << "";
    QTest::newRow("below int") << brightness << "-3e+09"
                               << ""
                               << "";
    // The contrast has no narrower limit than int itself here.
    QTest::newRow("largest int") << contrast << "2147483647"
                                 << ""
                                 << "2147483647";
}

void StreamAndScoreboardTest::setParameter()
{
    QFETCH(int, name);
    QFETCH(QString, value);
    QFETCH(QString, brightness);
    QFETCH(QString, contrast);

    Application app;
    QVERIFY(app.Start());
    QElapsedTimer clock;
    clock.start();
    Announcements log(app.controller, clock);
    const Parameter parameter = MakeParameter(name, value);
    app.OnController([parameter](SectionsInReach* c) { c->Stream()->SetParameter(parameter); });

    QCOMPARE(app.Preview("Brightness"), brightness);
    QCOMPARE(app.Preview("Contrast"), contrast);
    // "0" is not an empty text, so a brightness of 0 counts as changed; only the ignored rows give
    // false.
    const bool changed = !brightness.isEmpty() || !contrast.isEmpty();
    QCOMPARE(log.Updates(), changed ? 1 : 0);
    // Asked straight after the call, while the delay of about a second is still running. An
    // ignored parameter must not start the timer at all.
    QCOMPARE(app.TimerRunning(), changed);
    QCOMPARE(log.StreamerAnnouncements(), 0);
}

void StreamAndScoreboardTest::resultsReachTheBoardOnlyWhileSending()
{
    // The pair of connected terminals is made by socat; without it the case is skipped, not
    // failed.
    if (!PtyPair::Available())
        QSKIP("socat is not installed: no pseudo-terminal pair to talk over");
    PtyPair line(_dir->path());
    QVERIFY(line.Start());
    Application app;
    QVERIFY(app.Start());

    // The communicator's settings come back through the section.
    QList<QString> relayed;
    // With person as context the lambda runs on this thread, so the list needs no lock, and the
    // comparison below has to wait for the event.
    QObject::connect(app.controller->Communication(), &CommunicationSection::ParametersChanged, &app.person,
                     [&relayed](const Bucket& parameters) { relayed << parameters.GetString("Port"); });
    const Bucket parameters = line.Parameters();
    app.OnController([parameters](SectionsInReach* c) { c->Communicator()->SetParameters(parameters); });
    QTRY_COMPARE(relayed, QList<QString>({line.link}));

    // A calibrated calculation section whose click results go to the scoreboard, as the controller wires
    // them.
    app.OnController(
        [](SectionsInReach* c)
        {
            // Made a child of the controller, which then deletes it and lets findChild() in
            // click() find it.
            auto* calculation = new CalculationSection(c);
            calculation->setParent(c);
            CommunicationSection* communication = c->Communication();
            // Only click results are passed on, so other kinds of result from the calculation do
            // not reach the board.
            QObject::connect(calculation, &CalculationSection::NewCalibrationResult, communication,
                             [communication](const ControlFrame& result)
                             {
                                 if (result.Type == ControlFrameType::Click)
                                     communication->SendData(result);
                             });
            calculation->StartCalibration();
            // Four calibration points around the area from (100, 0) to (300, 1000). The later
            // click at (200, 500) lies in its middle, and shows up on the line as -100.
            for (const QPoint& point : {QPoint(100, 0), QPoint(100, 1000), QPoint(300, 1000), QPoint(300, 0)})
                calculation->UserStreamAction(MakeAction(point.x(), point.y()));
        });
    auto click = [&app]
    {
        app.OnController([](SectionsInReach* c)
                         { c->findChild<CalculationSection*>()->UserStreamAction(MakeAction(200, 500)); });
    };
    auto status = [&app]
    { return app.OnController([](SectionsInReach* c) { return c->Communication()->GetStatus(); }); };

    // Not started: the port is not even open, so there is nothing to clear either.
    QCOMPARE(status(), ModuleStatus::Offline);
    // Neither this result nor the clear after it may appear in the bytes compared later, or fail
    // for want of an open port.
    click();
    app.OnController([](SectionsInReach* c) { c->Communication()->ClearBoard(); });

    app.OnController(
        [](SectionsInReach* c)
        {
            c->Communicator()->SetMaster("Board");
            c->Communication()->StartCommunication();
        });
    QCOMPARE(status(), ModuleStatus::Running);
    click();
    app.OnController([](SectionsInReach* c) { c->Communication()->SendData(MakeResult("-135")); });
    // One result comes from a click and one was sent directly; both end in CR LF and keep their
    // order.
    QTRY_COMPARE(line.received, QByteArray("RESULT -100\r\nRESULT -135\r\n"));

    // Stopped with the port still open: results are dropped, a clear still goes out.
    app.OnController([](SectionsInReach* c) { c->Communication()->StopCommunication(); });
    // Stopping goes back to Ready and not to Offline, because the port stays open. The master's
    // name is emptied at the same time.
    QCOMPARE(status(), ModuleStatus::Ready);
    QCOMPARE(app.OnController([](SectionsInReach* c) { return c->Communicator()->GetMaster(); }),
             QString(""));
    click();
    app.OnController([](SectionsInReach* c) { c->Communication()->ClearBoard(); });

    // Dropped results are not kept for the next start.
    app.OnController([](SectionsInReach* c) { c->Communication()->StartCommunication(); });
    QCOMPARE(status(), ModuleStatus::Running);
    app.OnController([](SectionsInReach* c) { c->Communication()->SendData(MakeResult("735")); });

    // The click made while stopped would have been a second "RESULT -100" before or after the
    // clear. Its absence shows that it was neither sent nor held back for the next start.
    const QByteArray expected("RESULT -100\r\nRESULT -135\r\nCLEAR\r\nRESULT 735\r\n");
    // Waits for the number of bytes first, then compares the text, as the line delivers them piece
    // by piece.
    QTRY_COMPARE(line.received.size(), expected.size());
    QCOMPARE(line.received, expected);
    // With a working port the operator must not have been asked anything.
    QVERIFY(app.person.questions.isEmpty());
}

void StreamAndScoreboardTest::missingPortAsksOnceAndDoesNotStart()
{
    Application app;
    QVERIFY(app.Start());
    Bucket parameters;
    // A path inside the case's own empty directory, so no such device can exist.
    parameters.Add("Port", _dir->filePath("no-such-port"));
    app.OnController([parameters](SectionsInReach* c) { c->Communicator()->SetParameters(parameters); });

    // The operator gives up; the answer has to reach the controller while it waits, so the call is queued.
    std::atomic<bool> done{false};
    std::atomic<bool> threw{false};
    app.Post(
        [&done, &threw](SectionsInReach* c)
        {
            try
            {
                c->Communication()->StartCommunication();
            }
            catch (...)
            {
                // The exception is caught here, because it must not travel out of a queued call
                // through the event loop; the flag carries it to the test thread.
                threw = true;
            }
            // Set last, so that threw has its final value once the waiting thread sees this flag.
            done = true;
        });
    // This thread stays free to answer the operator's question while it waits. A blocking
    // OnController() would hold it up while the controller waits for that answer.
    QVERIFY(WaitFor([&done] { return done.load(); }, 30000));

    // Exactly one question: after the operator gives up, the port is not tried again.
    QCOMPARE(app.person.questions, QStringList({"error 5000"}));
    QCOMPARE(app.person.senders, QStringList({"Hv::Module::Processor::Communication::SerialLink"}));
    QVERIFY2(!threw, "a communicator the operator gave up on is not started");
    QCOMPARE(app.OnController([](SectionsInReach* c) { return c->Communication()->GetStatus(); }),
             ModuleStatus::Offline);
}

// Each row names the section's operation and the module call under it that is made to fail.
void StreamAndScoreboardTest::moduleFailuresReachTheCaller_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("failing");

    QTest::newRow("start streaming") << "StartStreaming"
                                     << "Start";
    QTest::newRow("stop streaming") << "StopStreaming"
                                    << "Stop";
    QTest::newRow("start communication") << "StartCommunication"
                                         << "Start";
    QTest::newRow("stop communication") << "StopCommunication"
                                        << "Stop";
}

// Checks that a module's error leaves the section unchanged, and that the steps after the failed
// call are not carried out.
void StreamAndScoreboardTest::moduleFailuresReachTheCaller()
{
    QFETCH(QString, operation);
    QFETCH(QString, failing);

    Application app;
    QVERIFY(app.Start());
    const ApplicationStatus before = app.controller->GetApplicationStatus();

    // A module of our own that fails the operation, under sections made the way the controller makes them.
    int code = 0;
    const QString master = app.OnController(
        [&](SectionsInReach* c)
        {
            // One scripted module serves both sections. As a child of the controller it outlives
            // them, since they are local to this lambda, and it is deleted with the controller.
            auto* module = new ScriptedProcessor();
            module->setParent(c);
            module->SetMaster("Board");
            module->script.SetOutcome(failing, Outcome::Fail(4100));
            StreamSection stream(c, module);
            CommunicationSection communication(c, module);
            try
            {
                if (operation == "StartStreaming")
                    stream.StartStreaming();
                else if (operation == "StopStreaming")
                    stream.StopStreaming();
                else if (operation == "StartCommunication")
                    communication.StartCommunication();
                else
                    communication.StopCommunication();
            }
            catch (const ErrorHandler& error)
            {
                // Caught on the controller thread already, so that the lambda can go on and return
                // the module's master. A code still 0 afterwards means that no error came.
                code = error.Code;
            }
            return module->GetMaster();
        });

    QCOMPARE(code, 4100);
    // Nothing that was to follow the failed call happened.
    QCOMPARE(app.controller->GetApplicationStatus(), before);
    // A stop that succeeds empties the master, as the scoreboard case above shows. After a failed
    // one the name must still be there.
    QCOMPARE(master, QString("Board"));
    QVERIFY(app.person.questions.isEmpty());
}

QTEST_GUILESS_MAIN(StreamAndScoreboardTest)
#include "tst_StreamAndScoreboard.moc"
