// The application controller without its window: the modules it makes and where
// they live, a camera factory that fails, the metadata stored with recordings,
// the calibration overlay, the motion settings and the application's texts.

#include "AppControllers.h"
#include "AppTestEnvironment.h"

#include "controller/RunningController.h"
#include "support/ScriptedModules.h"

#include "entity/DeviceMetaLine.h"
#include "exception/ErrorHandler.h"

#include <QSet>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

#include <memory>
#include <stdexcept>

using Hv::Entity::Bucket;
using Hv::Entity::DeviceMeta;
using Hv::Entity::DeviceMetaLine;
using Hv::Enum::ApplicationMode;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Test::AppController;
using Test::RunningController;
using Test::ScriptedAppController;

namespace
{
using CameraFactory = std::function<Hv::Interface::DeviceInterface*()>;

// The pairs of the bucket among the keys a recording's metadata can hold, and
// how many keys it holds in all.
QStringList MetadataPairs(const Bucket& bucket)
{
    // Pairs come out in the fixed order of the loop, not the bucket's, so the expected lists have
    // to follow it, with "exposure" last. The closing count catches what the loop can't see: a key
    // outside the nine adds no pair but raises the number.
    QStringList pairs;
    for (const char* key : {"RX0", "RX1", "RY0", "RY1", "SX0", "SX1", "SY0", "SY1", "exposure"})
        if (bucket.IsExist(QLatin1String(key)))
            pairs << QLatin1String(key) + QLatin1Char('=') + bucket.GetString(QLatin1String(key));
    pairs << QStringLiteral("%1 keys").arg(bucket.GetCount());
    return pairs;
}

// "key=value" pairs, as a "Calibration" category holds them.
Bucket BucketOf(const QStringList& pairs)
{
    Bucket bucket;
    for (const QString& pair : pairs)
    {
        // The split is at the first '=', so "RY0=" gives the key RY0 with an empty value. A text
        // without '=' would be added whole as both key and value, since left(-1) returns the
        // entire string and mid(0) does too.
        const int equals = pair.indexOf(QLatin1Char('='));
        bucket.Add(pair.left(equals), pair.mid(equals + 1));
    }
    return bucket;
}

// Name, category and the four coordinates of each overlay line.
QStringList Describe(const DeviceMeta& meta)
{
    QStringList lines;
    for (const auto& item : meta.Items)
    {
        // The items are stored in a general form; the line built from each one gives access to its
        // coordinates. Enums are printed as numbers, which is why the expected rows read "type 3
        // category 1".
        DeviceMetaLine line(item);
        lines << QStringLiteral("%1 type %2 category %3: %4,%5 %6,%7")
                     .arg(QString(line.Name))
                     .arg(int(line.Type))
                     .arg(int(line.Category))
                     .arg(int(line.X0))
                     .arg(int(line.Y0))
                     .arg(int(line.X1))
                     .arg(int(line.Y1));
    }
    return lines;
}

// The scale line runs upwards, from y 455 to y 25, while the reference line runs downwards, from
// 20 to 460. An overlay that sorted its end points would therefore fail the "both lines" row.
const QStringList CalibrationPairs = {"RX0=110", "RY0=20",  "RX1=112", "RY1=460",
                                      "SX0=520", "SY0=455", "SX1=518", "SY1=25"};
} // namespace

// QTest columns hold their values as QVariant, so the function type has to be a declared metatype.
// The macro specialises a Qt template and must stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(CameraFactory)

class tst_KelvaroController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void applicationTexts();
    void calibrationOverlay_data();
    void calibrationOverlay();
    void cameraFactoryFailureCloses_data();
    void cameraFactoryFailureCloses();
    void modulesOnTheirWorkerThreads();
    void recordingMetadata_data();
    void recordingMetadata();
    void motionSettingsStoredAndApplied_data();
    void motionSettingsStoredAndApplied();
};

void tst_KelvaroController::initTestCase()
{
    Test::PrepareApplicationTests();
}

void tst_KelvaroController::init()
{
    // Runs before each data row, so a calibration or a motion setting saved by one row can't reach
    // the next. Tests that need stored settings overwrite this empty file themselves.
    QVERIFY(Test::WriteUserSettings(Bucket()));
}

void tst_KelvaroController::applicationTexts()
{
    // The texts are read from a controller that is neither started nor moved to a thread.
    KelvaroController controller;
    QCOMPARE(controller.GetApplicationName(), QStringLiteral("Kelvaro"));
    QCOMPARE(controller.GetApplicationVersion(), QStringLiteral("v1.0.5"));
    QCOMPARE(controller.GetVideoFileExtension(), QStringLiteral("kel"));
    QCOMPARE(controller.GetVideoFileType(), QStringLiteral("Video"));

    const QString description = controller.GetApplicationDescription();
    QVERIFY(description.startsWith(QLatin1String("<!DOCTYPE HTML")));
    QVERIFY(Qt::mightBeRichText(description));
    QTextDocument document;
    document.setHtml(description);
    QCOMPARE(document.toPlainText().trimmed(),
             QStringLiteral("Kelvaro is an application for distance measurement on the take off board"));
}

void tst_KelvaroController::calibrationOverlay_data()
{
    QTest::addColumn<QStringList>("calibration");
    QTest::addColumn<QStringList>("lines");

    // An empty category gives no line at all, while a single key of whatever name gives both, as
    // the last row shows with "Other=5".
    QTest::newRow("no key") << QStringList() << QStringList();
    QTest::newRow("both lines") << CalibrationPairs
                                << QStringList{"Reference type 3 category 1: 110,20 112,460",
                                               "Scale type 3 category 2: 520,455 518,25"};
    QTest::newRow("one key, the rest read 0")
        << QStringList{"SY1=7"}
        << QStringList{"Reference type 3 category 1: 0,0 0,0", "Scale type 3 category 2: 0,0 0,7"};
    // A value has to be a whole integer from end to end: "12.5" and "1e9" are refused rather than
    // cut to 12 or 1, while "-3" is kept. The scale line thus becomes 0,-3 9,0.
    QTest::newRow("garbled values read 0")
        << QStringList{"RX0=abc", "RY0=", "RX1=12.5", "RY1=40", "SX0=1e9", "SY0=-3", "SX1=9", "SY1=x9"}
        << QStringList{"Reference type 3 category 1: 0,0 0,40", "Scale type 3 category 2: 0,-3 9,0"};
    QTest::newRow("unknown keys only") << QStringList{"Other=5"}
                                       << QStringList{"Reference type 3 category 1: 0,0 0,0",
                                                      "Scale type 3 category 2: 0,0 0,0"};
}

void tst_KelvaroController::calibrationOverlay()
{
    QFETCH(QStringList, calibration);
    QFETCH(QStringList, lines);

    KelvaroController controller;
    const DeviceMeta meta = controller.MakeCalibrationPoints(BucketOf(calibration));
    QCOMPARE(meta.Source, QString());
    QCOMPARE(Describe(meta), lines);
}

void tst_KelvaroController::cameraFactoryFailureCloses_data()
{
    QTest::addColumn<CameraFactory>("factory");

    QTest::newRow("no camera") << CameraFactory([]() -> Hv::Interface::DeviceInterface* { return nullptr; });
    // The return type must be written out: a lambda that only throws would be deduced as returning
    // void, which CameraFactory doesn't accept.
    QTest::newRow("error") << CameraFactory(
        []() -> Hv::Interface::DeviceInterface* { throw ErrorHandler(nullptr, 5210, QStringLiteral("lost"), false); });
    QTest::newRow("standard exception")
        << CameraFactory([]() -> Hv::Interface::DeviceInterface* { throw std::runtime_error("no network"); });
    // An int matches no handler for std::exception, so this row needs the start-up code to catch
    // values of other types too.
    QTest::newRow("integer") << CameraFactory([]() -> Hv::Interface::DeviceInterface* { throw 1; });
}

void tst_KelvaroController::cameraFactoryFailureCloses()
{
    QFETCH(CameraFactory, factory);

    auto* controller = new AppController();
    // Set before the thread starts, because the factory is used during start-up.
    controller->makeCamera = factory;
    RunningController<AppController> running(controller);
    // Both spies are connected before the thread runs, so a failure that comes at once is still
    // counted.
    QSignalSpy closing(controller, &Hv::Controller::GenericController::Closing);
    QSignalSpy closed(controller, &Hv::Controller::GenericController::Closed);
    // The start is wired by hand because this one is meant to fail, while the other tests require
    // Start() to succeed. The move has to come first: started is emitted in the new thread, and
    // OnStart runs there only if the controller already belongs to it.
    controller->moveToThread(&running.thread);
    QObject::connect(&running.thread, &QThread::started, controller, &AppController::OnStart);
    running.thread.start();

    QTRY_COMPARE_WITH_TIMEOUT(closing.count(), 1, 20000);
    // The factory's own error doesn't show through: the row that throws code 5210 also closes with
    // 3001.
    QCOMPARE(closing.at(0).at(0).value<ErrorHandler>().Code, 3001);
    QCOMPARE(controller->calibrationLoads.load(), 0);
    // The window answers a start-up error with Close, and the controller ends.
    running.Post([](AppController* c) { c->OnClose(); });
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 20000);
    // Closed alone doesn't prove the end; wait() returns false if the thread is still running
    // after 20 seconds.
    QVERIFY(running.thread.wait(20000));
}

void tst_KelvaroController::modulesOnTheirWorkerThreads()
{
    auto* controller = new AppController();
    controller->makeCamera = [] { return new Test::ScriptedDevice(); };
    RunningController<AppController> running(controller);
    QVERIFY(running.Start());

    // A set drops duplicates, so two modules sharing one thread would leave five entries and fail
    // the size check below.
    QSet<QThread*> workers;
    for (int i = 0; i < 6; ++i)
    {
        QThread* worker = controller->Worker(i);
        QVERIFY(worker->isRunning());
        QVERIFY(worker != &running.thread && worker != QThread::currentThread());
        workers.insert(worker);
    }
    QCOMPARE(workers.size(), 6);

    // Player, buffer, inspector, recorder, broadcast and multicast, each on its own thread.
    const QList<QObject*> modules = controller->ThreadedModules();
    // One index serves the module list, the workers and these names, so a change of order in one
    // must be made in all three.
    const char* const names[] = {"player", "buffer", "inspector", "recorder", "broadcast", "multicast"};
    for (int i = 0; i < 6; ++i)
        QVERIFY2(modules.at(i)->thread() == controller->Worker(i), names[i]);
    // The camera stays with the controller.
    QCOMPARE(controller->Camera()->thread(), &running.thread);
    // The settings written by init() hold no calibration, hence Offline even after a complete
    // start.
    QCOMPARE(controller->GetCalibrationStatus(), ModuleStatus::Offline);
}

void tst_KelvaroController::recordingMetadata_data()
{
    QTest::addColumn<QStringList>("calibration");
    QTest::addColumn<QStringList>("metadata");

    QTest::newRow("not calibrated") << QStringList() << QStringList{"exposure=4321", "1 keys"};
    // Eight coordinates and the exposure make nine keys.
    QTest::newRow("two lines") << CalibrationPairs
                               << QStringList{"RX0=110", "RX1=112", "RY0=20",  "RY1=460",  "SX0=520",
                                              "SX1=518", "SY0=455", "SY1=25", "exposure=4321", "9 keys"};
}

void tst_KelvaroController::recordingMetadata()
{
    QFETCH(QStringList, calibration);
    QFETCH(QStringList, metadata);

    Bucket settings;
    settings.GetCategory(QStringLiteral("Camera")).Add(QStringLiteral("Exposure"), 4321);
    if (!calibration.isEmpty())
        settings.GetCategory(QStringLiteral("Calibration")).Add(BucketOf(calibration));
    // Written before the controller is made, so that its start-up finds the exposure and the
    // calibration.
    QVERIFY(Test::WriteUserSettings(settings));

    auto* controller = new ScriptedAppController();
    RunningController<ScriptedAppController> running(controller);
    QVERIFY2(running.Start(), controller->State().constData());
    QCOMPARE(controller->GetCalibrationStatus(),
             calibration.isEmpty() ? ModuleStatus::Offline : ModuleStatus::Ready);

    const Bucket stored = running.OnController([](ScriptedAppController* c) { return c->GetRecordingMetadata(); });
    QCOMPARE(MetadataPairs(stored), metadata);
}

void tst_KelvaroController::motionSettingsStoredAndApplied_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("applied");

    // QTest turns the bare literals into QString, but numbers must match their column's type
    // exactly: the last value has to be 1.0, as a plain 1 would abort the run.
    QTest::newRow("enable") << "enable" << 1 << "MotionEnabled" << "1" << 1.0;
    QTest::newRow("disable") << "enable" << 0 << "MotionEnabled" << "0" << 0.0;
    QTest::newRow("threshold") << "threshold" << 47 << "MotionThresholdDiff" << "47" << 47.0;
    // The detector takes the threshold as an unsigned 8-bit number.
    QTest::newRow("threshold past a byte") << "threshold" << 300 << "MotionThresholdDiff" << "300" << 44.0;
    QTest::newRow("amount") << "amount" << 12 << "MotionAmountDiffPixels" << "12" << 12.0;
    QTest::newRow("amount nothing") << "amount" << 0 << "MotionAmountDiffPixels" << "0" << 0.0;
}

void tst_KelvaroController::motionSettingsStoredAndApplied()
{
    QFETCH(QString, slot);
    QFETCH(int, value);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(double, applied);

    auto* controller = new ScriptedAppController();
    RunningController<ScriptedAppController> running(controller);
    QVERIFY2(running.Start(), controller->State().constData());

    // OnController hands back the lambda's result, so the lambda has finished before this function
    // goes on and the locals captured by reference are still alive. No return type is given, so
    // each branch must return a double, hence 1.0 or 0.0 for the flag and the cast of the
    // threshold.
    const double detector = running.OnController(
        [&](ScriptedAppController* c)
        {
            const auto* motion = c->Motion();
            if (slot == QLatin1String("enable"))
            {
                c->OnEnableMotionDetection(value != 0);
                return motion->IsEnabled() ? 1.0 : 0.0;
            }
            if (slot == QLatin1String("threshold"))
            {
                c->OnMotionThresholdChanged(value);
                return double(motion->GetThreshold());
            }
            // Any other slot name ends up here, so a misspelt one in the table would test the
            // amount instead.
            c->OnMotionAmountChanged(value);
            return motion->GetAmount();
        });
    QCOMPARE(detector, applied);
    QCOMPARE(controller->GetViewParameters().GetString(key), stored);

    // The view settings reach the user's file when the controller goes.
    running.Close();
    // The file must be read after this delete; before it, the file still holds the empty settings
    // from init().
    delete running.controller;
    // Cleared so that the fixture is not left holding a pointer to the deleted controller.
    running.controller = nullptr;
    QCOMPARE(Test::ReadUserSettings().GetCategory(QStringLiteral("View")).GetString(key), stored);
}

// The Q_OBJECT class is defined in this .cpp, so its moc code has to be included after it for the
// program to link.
QTEST_MAIN(tst_KelvaroController)
#include "tst_KelvaroController.moc"
