/*
 * Drives a CameraSection against a scripted camera and checks what reaches that camera, when, and
 * on which thread. A setter writes its value into the camera's settings at once and starts a
 * one-second timer; when the timer runs out, the section sends the settings in a single
 * SetParameters call if the application is online. The tests read both ends of that path: the
 * settings for what was written, and the camera's script for the number, times and threads of the
 * calls. Frames and camera signals go the other way, often from a pool thread, and are caught with
 * signal spies. Results that depend on the timer or on another thread are waited for, so the test
 * thread's event loop has to run.
 */
#include "controller/section/CameraSection.h"
#include "controller/section/MotionDetector.h"
#include "entity/Parameter.h"
#include "setting/VideoSettings.h"
#include "support/CalibrationFixtures.h"
#include "support/CameraSectionFixtures.h"
#include "support/ScriptedModules.h"
#include "tool/Converter.h"
#include "tool/Initializer.h"

#include <QFile>
#include <QMutex>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using Hv::Controller::Section::CameraSection;
using Hv::Controller::Section::MotionDetector;
using Hv::Entity::Bucket;
using Hv::Entity::DeviceFrame;
using Hv::Entity::Parameter;
using Hv::Entity::ParameterName;
using Hv::Enum::ApplicationMode;
using Hv::Exception::ErrorHandler;
using Hv::Exception::MessageHandler;
using Hv::Setting::DeviceScanMode;
using Hv::Setting::VideoSettings;
using namespace Test;

namespace
{

// In nanoseconds, the unit in which the script's times are compared. The product is computed as
// int before it is widened: 1,000,000,000 still fits below 2,147,483,647, but another factor of
// 1000 would overflow.
constexpr qint64 Second = 1000 * 1000 * 1000;

// Qt's complaints about timers used from the wrong thread, caught while a test runs.
QMutex warningsLock;
// Guarded by warningsLock, since Qt calls the message handler on whichever thread logs the
// message.
QStringList timerWarnings;
// Set when initTestCase installs the catching handler. It has to be restored at the end, and
// messages are passed on to it in the meantime so that the test log stays complete.
QtMessageHandler previousHandler = nullptr;

// Keeps a copy of timer complaints and forwards each message, matching or not, to the earlier
// handler. The match is on Qt's English wording, so a change of that wording would leave the list
// empty and the checks on it without effect.
void CatchTimerWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("Timers cannot")) ||
        message.contains(QLatin1String("QObject::startTimer")) ||
        message.contains(QLatin1String("QObject::killTimer")))
    {
        // Held for the append only; the block ends before the earlier handler is called.
        QMutexLocker lock(&warningsLock);
        timerWarnings << message;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

// Returns a copy taken under the lock, so the caller can compare it while other threads go on
// logging.
QStringList TimerWarnings()
{
    QMutexLocker lock(&warningsLock);
    return timerWarnings;
}

// A camera section on a scripted camera with its settings' defaults written out.
struct Rig
{
    // Writes known values before the section exists, so no setter runs and the timer is not
    // started by them. Tests count on these numbers: an unknown scan mode must leave 640 x 400 at
    // 33, and automatic gain starts from 6.0.
    explicit Rig(ApplicationMode mode = ApplicationMode::Online) : controller(mode)
    {
        VideoSettings settings(camera.GetParameters());
        settings.Width = 640;
        settings.Height = 400;
        settings.Framerate = 33;
        settings.Gain = 6.0;
        section = std::make_unique<CameraSection>(&controller, &camera);
        // The section's timer is not reached through an accessor but found as a child object.
        // Should there be none, the pointer is null and TimerRunning() reports false.
        timer = section->findChild<QTimer*>();
    }

    // Counts calls, not changed values: three setters followed by one update give 1.
    int Sent() const { return camera.script.Count(QStringLiteral("SetParameters")); }
    bool TimerRunning() const { return timer && timer->isActive(); }

    // Members are destroyed in reverse order, so the section goes before the camera and the
    // controller whose addresses it was given. Keep the section declared after both.
    SectionController controller;
    ScriptedDevice camera;
    std::unique_ptr<CameraSection> section;
    // Belongs to the section; it must not be deleted here or used once the section is gone.
    QTimer* timer = nullptr;
};

// The settings as text, to tell whether anything was written.
QByteArray Snapshot(ScriptedDevice& camera)
{
    return camera.GetParameters().ToJSON().toUtf8();
}

// Emits the frame from a thread of the global pool, as a grabbing camera does.
void SendFromPool(ScriptedDevice& camera, const DeviceFrame& frame)
{
    QtConcurrent::run([&camera, frame] { camera.Send(frame); }).waitForFinished();
}

// Returns the messages of a trace file without their first two fields: a line "a, b, message",
// parted by tab-bar-tab, gives "message". Tabs inside the message stay, because only the full
// separator splits. A file that does not exist gives an empty list, the same result as a channel
// nothing was written to.
QStringList ReadTrace(const QString& channel)
{
    QFile file(channel + QStringLiteral(".txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList messages;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
        messages << line.section(QStringLiteral("\t|\t"), 2);
    return messages;
}

} // namespace

// Qt Test runs the private slots in order of declaration and pairs a test with its table by name,
// so a test and its "_data" slot have to be renamed together. initTestCase, init and
// cleanupTestCase are reserved names: the first and last run once, init before each test and
// before each row of a table.
class tst_CameraSection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void burstOfChangesIsAppliedOnce();
    void offlineWritesButSendsNothing();
    void settersWriteTheirKeys_data();
    void settersWriteTheirKeys();
    void setterFromAnotherThread();
    void scanModes_data();
    void scanModes();
    void parameterDispatch_data();
    void parameterDispatch();
    void refusedSettingsReachTheOperator_data();
    void refusedSettingsReachTheOperator();
    void framesByKind();
    void cameraSignalsAreRelayed();
    void stoppedTimersStayStopped();
    void closingTheControllerStopsTheTimer();
    void timingReferenceGoesOutAtOnce();
    void automaticGain();
    void colourTraceOfLineScanFrames();

private:
    // Working directory of the run, removed with its contents when the test object is destroyed.
    QTemporaryDir _dir;
};

void tst_CameraSection::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_dir.isValid());
    // Trace files are opened by relative name, so without this step they would be looked up in,
    // and left behind in, the directory the test was started from.
    QVERIFY(QDir::setCurrent(_dir.path()));
    Hv::Tool::Initializer::RegisterTypes();
    // Tasks need a free thread to start at once. One still queued can be run by waitForFinished on
    // the waiting thread itself, and then a test of calls from another thread would no longer test
    // that.
    QThreadPool::globalInstance()->setMaxThreadCount(
        qMax(8, QThreadPool::globalInstance()->maxThreadCount()));
    previousHandler = qInstallMessageHandler(CatchTimerWarnings);
}

void tst_CameraSection::init()
{
    QMutexLocker lock(&warningsLock);
    timerWarnings.clear();
}

void tst_CameraSection::cleanupTestCase()
{
    // The catching handler uses globals of this program, so it is taken out before they are
    // destroyed.
    qInstallMessageHandler(previousHandler);
}

// Shows that each change restarts the timer. The changes come at about 0, 300 and 600 ms; a timer
// that kept its first start would fire at 1000 ms, only 400 ms after the last change, and fail the
// check for a full second.
void tst_CameraSection::burstOfChangesIsAppliedOnce()
{
    Rig rig;
    rig.section->SetWidth(1024);
    rig.section->SetHeight(600);
    QTest::qWait(300);
    rig.section->SetGain(8.5);
    QTest::qWait(300);
    // Taken before the last setter, so the measured gap cannot come out shorter than the timer's
    // own wait.
    const qint64 lastChange = Script::Now();
    rig.section->SetExposure(1200);
    QVERIFY(rig.TimerRunning());

    QTRY_COMPARE_WITH_TIMEOUT(rig.Sent(), 1, 5000);
    QVERIFY(rig.camera.script.Times(QStringLiteral("SetParameters")).at(0) - lastChange >= Second);
    // The test thread created the section, so this is the section's thread too.
    QCOMPARE(rig.camera.script.Threads(QStringLiteral("SetParameters")).at(0), QThread::currentThread());
    QVERIFY(!rig.TimerRunning());
    // Every change went out together, in the camera's own settings.
    const VideoSettings sent(rig.camera.parameters);
    QCOMPARE(int(sent.Width), 1024);
    QCOMPARE(int(sent.Height), 600);
    QCOMPARE(double(sent.Gain), 8.5);
    QCOMPARE(int(sent.Exposure), 1200);

    // The next change is the next update: nothing of the burst was left over.
    rig.section->SetBlackLevel(2.0);
    QTRY_COMPARE_WITH_TIMEOUT(rig.Sent(), 2, 5000);
    QVERIFY(!rig.TimerRunning());
    QCOMPARE(rig.Sent(), 2);
}

void tst_CameraSection::offlineWritesButSendsNothing()
{
    Rig rig(ApplicationMode::Offline);
    // The timer runs offline as well; only the sending is left out. Waiting for the timeout makes
    // the count of 0 mean "ran out and sent nothing" and not "has not run out yet".
    QSignalSpy fired(rig.timer, &QTimer::timeout);
    rig.section->SetWidth(1280);
    QCOMPARE(VideoSettings(rig.camera.GetParameters()).Width, 1280);
    QVERIFY(fired.wait(5000));
    QCOMPARE(rig.Sent(), 0);
    QVERIFY(!rig.TimerRunning());

    // The first update made online takes the earlier change along.
    rig.controller.SetApplicationMode(ApplicationMode::Online);
    rig.section->SetHeight(720);
    QTRY_COMPARE_WITH_TIMEOUT(rig.Sent(), 1, 5000);
    QCOMPARE(VideoSettings(rig.camera.parameters).Width, 1280);
    QCOMPARE(VideoSettings(rig.camera.parameters).Height, 720);
}

// Expected values are the stored text, so a double of -4.0 reads "-4" and a switch reads "1" or
// "0". For automatic gain the argument follows the setter's name after a space.
void tst_CameraSection::settersWriteTheirKeys_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("written");

    QTest::newRow("width") << "SetWidth"
                           << "Width"
                           << "1920";
    QTest::newRow("height") << "SetHeight"
                            << "Height"
                            << "1080";
    QTest::newRow("exposure") << "SetExposure"
                              << "Exposure"
                              << "2500";
    QTest::newRow("framerate") << "SetFramerate"
                               << "Framerate"
                               << "50";
    QTest::newRow("gain") << "SetGain"
                          << "Gain"
                          << "12.5";
    QTest::newRow("gain red") << "SetGainRed"
                              << "GainRed"
                              << "1.75";
    QTest::newRow("gain blue") << "SetGainBlue"
                               << "GainBlue"
                               << "2.25";
    QTest::newRow("black level") << "SetBlackLevel"
                                 << "BlackLevel"
                                 << "-4";
    QTest::newRow("gamma on") << "SetGamma"
                              << "Gamma"
                              << "1";
    // The argument is a check state as Qt numbers it: 2 checked, 1 partially checked, 0 unchecked.
    // Only 2 turns automatic gain on; a plain conversion to bool would turn it on for 1 too.
    QTest::newRow("automatic gain ticked") << "SetGainAuto 2"
                                           << "GainAuto"
                                           << "1";
    QTest::newRow("automatic gain partly ticked") << "SetGainAuto 1"
                                                  << "GainAuto"
                                                  << "0";
    QTest::newRow("automatic gain unticked") << "SetGainAuto 0"
                                             << "GainAuto"
                                             << "0";
    QTest::newRow("white balance") << "DoAutoWhiteBalance"
                                   << "AutoWhiteBalance"
                                   << "1";
}

void tst_CameraSection::settersWriteTheirKeys()
{
    QFETCH(QString, setter);
    QFETCH(QString, key);
    QFETCH(QString, written);

    Rig rig(ApplicationMode::Offline);
    // Starts as on, so that the two rows expecting "0" pass only if the setter really writes.
    rig.camera.parameters.Add("GainAuto", "1");
    CameraSection& section = *rig.section;
    // Names are compared whole, so "SetGain" does not catch "SetGainRed" or "SetGainAuto 2". A new
    // row needs its own branch: with none matching, no setter is called and the check for a
    // running timer fails.
    if (setter == "SetWidth")
        section.SetWidth(1920);
    else if (setter == "SetHeight")
        section.SetHeight(1080);
    else if (setter == "SetExposure")
        section.SetExposure(2500);
    else if (setter == "SetFramerate")
        section.SetFramerate(50);
    else if (setter == "SetGain")
        section.SetGain(12.5);
    else if (setter == "SetGainRed")
        section.SetGainRed(1.75);
    else if (setter == "SetGainBlue")
        section.SetGainBlue(2.25);
    else if (setter == "SetBlackLevel")
        section.SetBlackLevel(-4.0);
    else if (setter == "SetGamma")
        section.SetGamma(true);
    else if (setter.startsWith("SetGainAuto"))
        section.SetGainAuto(setter.section(' ', 1).toInt());
    else if (setter == "DoAutoWhiteBalance")
        section.DoAutoWhiteBalance();

    QCOMPARE(rig.camera.GetParameters().GetString(key), written);
    QVERIFY(rig.TimerRunning());
    QCOMPARE(rig.timer->interval(), 1000);
    QCOMPARE(section.GetParameters().GetString(key), written);
}

// A QTimer may be started only on its own thread. The value must therefore be in the settings as
// soon as the call returns, while the start of the timer has to find its way to the section's
// thread.
void tst_CameraSection::setterFromAnotherThread()
{
    Rig rig;
    const qint64 before = Script::Now();
    QtConcurrent::run([&rig] { rig.section->SetGain(17.0); }).waitForFinished();
    // Written at once, applied later on the section's own thread.
    QCOMPARE(double(VideoSettings(rig.camera.GetParameters()).Gain), 17.0);
    QTRY_COMPARE_WITH_TIMEOUT(rig.Sent(), 1, 5000);
    QCOMPARE(rig.camera.script.Threads(QStringLiteral("SetParameters")).at(0), QThread::currentThread());
    QVERIFY(rig.camera.script.Times(QStringLiteral("SetParameters")).at(0) - before >= Second);

    // A burst from several threads is still one update.
    QList<QFuture<void>> calls;
    for (int i = 0; i < 4; ++i)
        calls << QtConcurrent::run([&rig, i] { rig.section->SetExposure(1000 + i); });
    for (QFuture<void>& call : calls)
        call.waitForFinished();
    QTRY_COMPARE_WITH_TIMEOUT(rig.Sent(), 2, 5000);
    // Started from the section's own thread this time, to show that the timer still works normally
    // after the starts asked for by other threads.
    rig.section->SetGamma(true);
    QTRY_COMPARE_WITH_TIMEOUT(rig.Sent(), 3, 5000);
    QCOMPARE(TimerWarnings(), QStringList());
}

void tst_CameraSection::scanModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("framerate");

    QTest::newRow("area scan") << 0 << 500 << 5000 << 20;
    QTest::newRow("line scan") << 1 << 5000 << 64 << 33;
    // The mode is stored and the timer started even for an unknown value, but size and frame rate
    // keep what the rig wrote.
    QTest::newRow("unknown mode") << 7 << 640 << 400 << 33;
}

void tst_CameraSection::scanModes()
{
    QFETCH(int, mode);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, framerate);

    Rig rig(ApplicationMode::Offline);
    rig.section->SetScanMode(static_cast<DeviceScanMode>(mode));
    const Bucket settings = rig.camera.GetParameters();
    QCOMPARE(settings.GetInt("ScanMode"), mode);
    QCOMPARE(settings.GetInt("Width"), width);
    QCOMPARE(settings.GetInt("Height"), height);
    QCOMPARE(settings.GetInt("Framerate"), framerate);
    QVERIFY(rig.TimerRunning());
}

// The numeric names are those SetParameter receives, and the row titles tell which setting each
// stands for. Integer settings drop the fraction toward zero (1023.9 gives 1023, -7.9 gives -7),
// while gains and black level keep it. Values that are not finite or do not fit an int must leave
// everything untouched.
void tst_CameraSection::parameterDispatch_data()
{
    QTest::addColumn<int>("name");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("key"); // empty: nothing written
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("text"); // written as such instead of the value, when given

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("width cut") << 8 << 1023.9 << "Width"
                               << "1023" << QString();
    QTest::newRow("height cut toward zero") << 11 << -7.9 << "Height"
                                            << "-7" << QString();
    QTest::newRow("exposure") << 14 << 4000.5 << "Exposure"
                              << "4000" << QString();
    QTest::newRow("framerate") << 15 << 25.0 << "Framerate"
                               << "25" << QString();
    // A parameter keeps six significant digits.
    QTest::newRow("large width") << 8 << 2147480000.0 << "Width"
                                 << "2147480000" << QString();
    QTest::newRow("small width") << 8 << -2147480000.0 << "Width"
                                 << "-2147480000" << QString();
    QTest::newRow("gain") << 16 << 3.25 << "Gain"
                          << "3.25" << QString();
    QTest::newRow("gain red") << 18 << 1.5 << "GainRed"
                              << "1.5" << QString();
    QTest::newRow("gain blue") << 19 << 0.75 << "GainBlue"
                               << "0.75" << QString();
    QTest::newRow("black level") << 20 << -2.5 << "BlackLevel"
                                 << "-2.5" << QString();
    QTest::newRow("width maximum is not set here") << 9 << 100.0 << ""
                                                   << "" << QString();
    QTest::newRow("automatic gain is not set here") << 17 << 2.0 << ""
                                                    << "" << QString();
    QTest::newRow("unknown name") << 99 << 1.0 << ""
                                  << "" << QString();
    QTest::newRow("no name") << 0 << 1.0 << ""
                             << "" << QString();
    QTest::newRow("width not a number") << 8 << nan << ""
                                        << "" << QString();
    QTest::newRow("width past int") << 8 << 3e10 << ""
                                    << "" << QString();
    // The largest int is 2147483647. With six digits kept, 2147480000 is the nearest value below
    // it and 2147490000 the nearest above, so this row and "large width" lie on either side of the
    // limit.
    QTest::newRow("width just past int") << 8 << 2147490000.0 << ""
                                         << "" << QString();
    QTest::newRow("width below int") << 8 << -3e10 << ""
                                     << "" << QString();
    QTest::newRow("exposure infinite") << 14 << infinity << ""
                                       << "" << QString();
    QTest::newRow("gain not a number") << 16 << nan << ""
                                       << "" << QString();
    QTest::newRow("black level infinite") << 20 << -infinity << ""
                                          << "" << QString();
    // The 0.0 in the text rows is only a filler; the test ignores the number when a text is given.
    QTest::newRow("width as text") << 8 << 0.0 << "Width"
                                   << "800"
                                   << "800";
    QTest::newRow("width not a number as text") << 8 << 0.0 << ""
                                                << ""
                                                << "wide";
    QTest::newRow("gain infinite as text") << 16 << 0.0 << ""
                                           << ""
                                           << "inf";
}

void tst_CameraSection::parameterDispatch()
{
    QFETCH(int, name);
    QFETCH(double, value);
    QFETCH(QString, key);
    QFETCH(QString, written);
    QFETCH(QString, text);

    Rig rig(ApplicationMode::Offline);
    const QByteArray before = Snapshot(rig.camera);
    Parameter parameter;
    parameter.Name = name;
    if (text.isEmpty())
        parameter.Value = value;
    else
        parameter.Add("Value", text);
    rig.section->SetParameter(parameter);

    if (key.isEmpty())
    {
        // A refused parameter must neither change a setting nor start the timer, since a started
        // timer would send an update for nothing.
        QCOMPARE(Snapshot(rig.camera), before);
        QVERIFY(!rig.TimerRunning());
        return;
    }
    QCOMPARE(rig.camera.GetParameters().GetString(key), written);
    QVERIFY(rig.TimerRunning());
}

// An empty reason marks failures that carry no camera error code; for those only the presence of
// some text after the prefix is checked.
void tst_CameraSection::refusedSettingsReachTheOperator_data()
{
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("reason"); // empty: any text of the section's own

    QTest::newRow("camera error") << Outcome::Fail(5209) << ErrorHandler(nullptr, 5209).GetMessage();
    QTest::newRow("misuse") << Outcome::ThrowInteger() << "";
    QTest::newRow("library failure") << Outcome::ThrowStandard() << "";
}

// A failure inside the timed update has no caller to return to, whether the camera reports a code
// or throws. It has to come out as one MessageOccurred, with no ErrorOccurred beside it, and must
// not stop later updates.
void tst_CameraSection::refusedSettingsReachTheOperator()
{
    QFETCH(Outcome, outcome);
    QFETCH(QString, reason);

    Rig rig;
    rig.camera.script.SetOutcome(QStringLiteral("SetParameters"), outcome);
    QSignalSpy messages(rig.section.get(), &CameraSection::MessageOccurred);
    QSignalSpy errors(rig.section.get(), &CameraSection::ErrorOccurred);
    rig.section->SetGain(40.0);
    QVERIFY(messages.wait(5000));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(rig.Sent(), 1);

    const MessageHandler message = qvariant_cast<MessageHandler>(messages.at(0).at(0));
    QCOMPARE(message.Type, 2);
    const QString prefix = QStringLiteral("Can not set camera parameters.\n");
    QVERIFY(message.Text.startsWith(prefix));
    if (reason.isEmpty())
        QVERIFY(message.Text.size() > prefix.size());
    else
    {
        // The camera names itself as the sender.
        ErrorHandler expected(&rig.camera, 5209);
        QCOMPARE(message.Text, prefix + expected.GetMessage());
    }
    // The setting stays written, and the section carries on.
    QCOMPARE(double(VideoSettings(rig.camera.GetParameters()).Gain), 40.0);
    rig.camera.script.SetOutcome(QStringLiteral("SetParameters"), Outcome::Ok());
    rig.section->SetGain(41.0);
    QTRY_COMPARE_WITH_TIMEOUT(rig.Sent(), 2, 5000);
    // Still the single message from the first attempt, so the successful update did not report the
    // old failure again.
    QCOMPARE(messages.count(), 1);
}

// Every kind sent here yields a motion report, but only kind 4 is passed on as NewFrame. The
// reports are therefore waited for first: they show that a frame went through before the number of
// passed frames is read.
void tst_CameraSection::framesByKind()
{
    Rig rig;
    rig.section->SetCalibrationPoints(MakeLines({0, 100}, {0, 100}, {0, 200}, {0, 200}));
    QSignalSpy frames(rig.section.get(), &CameraSection::NewFrame);
    QSignalSpy reports(rig.section.get(), &CameraSection::NewMotionStatus);

    const Picture picture(640, 400, 90);
    SendFromPool(rig.camera, picture.ToFrame(1));
    QTRY_COMPARE(reports.count(), 1);
    QCOMPARE(frames.count(), 0);

    DeviceFrame event = picture.ToFrame(4);
    event.Timestamps << 123456789;
    SendFromPool(rig.camera, event);
    QTRY_COMPARE(reports.count(), 2);
    QCOMPARE(frames.count(), 1);
    const DeviceFrame passed = qvariant_cast<DeviceFrame>(frames.at(0).at(0));
    QCOMPARE(passed.Kind, 4);
    QCOMPARE(passed.Timestamps, QList<quint64>{123456789});
    // Both frames, the event too, taught the detector.
    QCOMPARE(rig.section->GetMotionDetector().GetFramesLearned(), 2);

    for (int kind : {0, 2, 5})
        SendFromPool(rig.camera, picture.ToFrame(kind));
    QTRY_COMPARE(reports.count(), 5);
    QCOMPARE(frames.count(), 1);
}

// The camera emits from a pool thread while the spies are read on the test thread. Its error must
// come out as ErrorOccurred with the code kept, and not be turned into an operator message as a
// refused update is.
void tst_CameraSection::cameraSignalsAreRelayed()
{
    Rig rig;
    QSignalSpy parameters(rig.section.get(), &CameraSection::ParametersChanged);
    QSignalSpy statuses(rig.section.get(), &CameraSection::StatusChanged);
    QSignalSpy errors(rig.section.get(), &CameraSection::ErrorOccurred);
    QSignalSpy messages(rig.section.get(), &CameraSection::MessageOccurred);

    Bucket announced;
    announced.Add("Width", 800);
    QtConcurrent::run(
        [&rig, announced]
        {
            rig.camera.Announce(announced);
            rig.camera.EmitError(5206);
            rig.camera.Start();
        })
        .waitForFinished();
    QTRY_COMPARE(errors.count(), 1);
    QTRY_COMPARE(statuses.count(), 1);
    QTRY_COMPARE(parameters.count(), 1);
    QCOMPARE(qvariant_cast<Bucket>(parameters.at(0).at(0)).GetInt("Width"), 800);
    QCOMPARE(qvariant_cast<ErrorHandler>(errors.at(0).at(0)).Code, 5206);
    QCOMPARE(qvariant_cast<Hv::Enum::ModuleStatus>(statuses.at(0).at(0)), Hv::Enum::ModuleStatus::Running);
    QCOMPARE(rig.section->GetStatus(), Hv::Enum::ModuleStatus::Running);
    QCOMPARE(messages.count(), 0);
}

void tst_CameraSection::stoppedTimersStayStopped()
{
    Rig rig;
    rig.section->SetWidth(700);
    QVERIFY(rig.TimerRunning());
    rig.section->StopTimers();
    QVERIFY(!rig.TimerRunning());
    // After close a change is still written but never sent.
    rig.section->SetHeight(500);
    QtConcurrent::run([&rig] { rig.section->SetGain(3.0); }).waitForFinished();
    // Handles whatever the call from the pool thread queued for this thread. Without it, a request
    // to start the timer could still be pending and the next check would pass too early.
    QCoreApplication::processEvents();
    QVERIFY(!rig.TimerRunning());
    QCOMPARE(VideoSettings(rig.camera.GetParameters()).Height, 500);
    QCOMPARE(rig.Sent(), 0);

    // Stopped from another thread, the stop is carried out on the section's thread.
    Rig other;
    other.section->SetWidth(700);
    QtConcurrent::run([&other] { other.section->StopTimers(); }).waitForFinished();
    // The stop needs the event loop of this thread, so right after the call the timer may still be
    // running.
    QTRY_VERIFY(!other.TimerRunning());
    QCOMPARE(TimerWarnings(), QStringList());
}

// The controller's own sections, on its placeholder modules.
class ClosingController : public SectionController
{
public:
    // Gives the section the base class holds; the test calls InitializeSections first and checks
    // the pointer before using it.
    CameraSection* Camera() const { return _cameraSection; }
};

void tst_CameraSection::closingTheControllerStopsTheTimer()
{
    ClosingController controller;
    controller.InitializeSections();
    QVERIFY(controller.Camera() != nullptr);
    controller.Camera()->SetWidth(1000);
    // Fetched before closing so that the same timer can be checked afterwards, including after a
    // further change that must not start it again.
    QTimer* timer = controller.Camera()->findChild<QTimer*>();
    QVERIFY(timer && timer->isActive());

    controller.OnClose();
    QVERIFY(!timer->isActive());
    controller.Camera()->SetHeight(500);
    QVERIFY(!timer->isActive());
}

// Unlike the setters, this one skips the timer and sends even offline; the count is already 1 with
// no event loop run in between.
void tst_CameraSection::timingReferenceGoesOutAtOnce()
{
    Rig rig(ApplicationMode::Offline);
    // The largest unsigned 64-bit value. It has to be carried as an integer or text: a double
    // would round it to 18446744073709551616.
    rig.section->SetTimingReference(18446744073709551615ull);
    QCOMPARE(rig.Sent(), 1);
    QCOMPARE(rig.camera.parameters.GetString("Reference"), QStringLiteral("18446744073709551615"));
    QVERIFY(!rig.TimerRunning());
}

// Walks through the gain states: 0 ignores frames, 1 moves to 2 with the next frame, 2 collects
// ten whole frames for a mean and moves to 3, and from there each frame is compared with that
// mean. A frame outside the tolerance moves the gain by 0.05 and the state to 4; one back inside
// returns it to 3.
void tst_CameraSection::automaticGain()
{
    Rig rig;
    const Picture middle(400, 300, 100);
    const int intensity = Hv::Tool::Converter::CalculateRGBImageIntensity(
        reinterpret_cast<const uchar*>(middle.bytes.constData()), middle.width, middle.height);
    // The tolerance is a share of the mean, so a reference of zero would make the comparisons
    // below meaningless.
    QVERIFY(intensity > 0);

    // Idle by default: nothing happens.
    rig.section->ProcessAutoGain(middle.ToFrame());
    QCOMPARE(rig.section->GetGainState(), 0);

    rig.section->SetGainState(1);
    rig.section->ProcessAutoGain(middle.ToFrame());
    // This frame only changes the state. Nine whole frames after it must not be enough and the
    // tenth must be; had the cut frame been counted, state 3 would come one frame early.
    QCOMPARE(rig.section->GetGainState(), 2);
    // A frame that does not hold its picture is not measured.
    rig.section->ProcessAutoGain(middle.ToFrame(1, 100));
    for (int i = 0; i < 9; ++i)
        rig.section->ProcessAutoGain(middle.ToFrame());
    QCOMPARE(rig.section->GetGainState(), 2);
    rig.section->ProcessAutoGain(middle.ToFrame());
    QCOMPARE(rig.section->GetGainState(), 3);
    QVERIFY(!rig.TimerRunning());

    // Within 3 % of the mean nothing changes.
    rig.section->ProcessAutoGain(Picture(400, 300, 102).ToFrame());
    QCOMPARE(rig.section->GetGainState(), 3);
    QCOMPARE(double(VideoSettings(rig.camera.GetParameters()).Gain), 6.0);

    // Darker: the gain goes up a step and is applied almost at once.
    rig.section->ProcessAutoGain(Picture(400, 300, 80).ToFrame());
    QCOMPARE(rig.section->GetGainState(), 4);
    QCOMPARE(double(VideoSettings(rig.camera.GetParameters()).Gain), 6.05);
    QVERIFY(rig.TimerRunning());
    QCOMPARE(rig.timer->interval(), 1);
    // The limit of 500 ms is below the usual one-second wait, so this passes only with the short
    // interval.
    QTRY_COMPARE_WITH_TIMEOUT(rig.Sent(), 1, 500);

    // Brighter: a step down.
    rig.section->ProcessAutoGain(Picture(400, 300, 130).ToFrame());
    QCOMPARE(double(VideoSettings(rig.camera.GetParameters()).Gain), 6.0);
    rig.section->ProcessAutoGain(middle.ToFrame());
    QCOMPARE(rig.section->GetGainState(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(rig.Sent(), 2, 500);
}

// A trace line holds a time and the mean red, green and blue of one picture line. The time between
// two frames is shared out over the lines of the later one: 1000600 - 1000000 = 600 over 2 lines
// gives steps of 300, hence 1000600 and 1000900.
void tst_CameraSection::colourTraceOfLineScanFrames()
{
    Rig rig;
    // Two lines of 2000 pixels: the trace covers the first 1596 of each.
    Picture wide(2000, 2);
    for (int x = 0; x < 2000; ++x)
    {
        // Red jumps to 255 beyond pixel 1596, so a mean of exactly 30 proves the rest is left out.
        // In the second line green is 0 for 798 pixels and 40 for the other 798, which gives 20.
        wide.Set(x, 0, x < 1596 ? 30 : 255, 60, 90);
        wide.Set(x, 1, 10, x < 798 ? 0 : 40, 200);
    }
    DeviceFrame first = wide.ToFrame(1);
    first.Timestamps << 1000000;
    DeviceFrame second = wide.ToFrame(1);
    second.Timestamps << 1000600;
    DeviceFrame event = wide.ToFrame(4);
    event.Timestamps << 5000000;

    rig.section->ProcessFrame(first);
    // The first frame has no earlier time to measure from, so nothing is traced yet.
    QCOMPARE(ReadTrace("Colors"), QStringList());
    // Sent between the two frames on purpose of order: it must add no trace line and must not
    // become the earlier time, or the steps of 300 would not come out.
    rig.section->ProcessFrame(event);
    rig.section->ProcessFrame(second);
    QCOMPARE(ReadTrace("Colors"), QStringList({"1000600\t30\t60\t90", "1000900\t10\t20\t200"}));

    // A narrow frame that is shorter than it says: lines are its own, and only those it holds.
    Picture narrow(4, 3);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y)
            narrow.Set(x, y, static_cast<quint8>(10 * (y + 1)), static_cast<quint8>(x), 7);
    // Room for one full line of 4 pixels and 2 pixels of the next, at 3 bytes each: 18 of 36
    // bytes.
    DeviceFrame cut = narrow.ToFrame(1, 4 * 3 + 6);
    cut.Timestamps << 1000900;
    rig.section->ProcessFrame(cut);
    // The step is 300 / 3 = 100, by the stated height of 3, though only two lines have data. Green
    // is 0, 1, 2, 3 in the first line, 1.5 cut to 1; the second holds just 0 and 1, 0.5 cut to 0.
    // The first two entries belong to the wide frame and are skipped.
    QCOMPARE(ReadTrace("Colors").mid(2), QStringList({"1000900\t10\t1\t7", "1001000\t20\t0\t7"}));
}

// Creates a QCoreApplication, which is enough for timers and queued signals. As the test class is
// declared in a source file, its moc output has to be included after it.
QTEST_GUILESS_MAIN(tst_CameraSection)
#include "tst_CameraSection.moc"
