/*
 * Covers what the module base classes share: status signals, the source list, handing work to a
 * worker thread, carrying failures back, and passing frames from device to buffer to processor. A
 * scripted module records how often and on which thread each operation ran, and the tests compare
 * those records. After MakeAsync the asynchronous calls run on the worker. Without a worker they
 * throw, do nothing or run on the caller, depending on the operation. A worker thread is stopped
 * before the module living on it is deleted, except where the deletion itself is being tested.
 */
#include "support/ScriptedModules.h"

#include "module/dummy/DummyBuffer.h"
#include "module/dummy/DummyControl.h"
#include "module/dummy/DummyDevice.h"
#include "module/dummy/DummyProcessor.h"
#include "tool/Initializer.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

using namespace Test;
using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceFrame;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;

namespace
{
// Returns the integer that the call throws, or 0 if it throws nothing. Exceptions of other types
// pass through and fail the test.
int ThrownInteger(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (int value)
    {
        return value;
    }
    return 0;
}

// A worker thread that is stopped and waited for at the end of the test.
struct Worker
{
    QThread thread;
    QObject* owned = nullptr;
    // The order matters. Once the thread has finished, no code on it can still be using the
    // module, and the module must go before the thread because its destructor still speaks to that
    // thread. Deleting a null pointer is harmless if nothing was assigned.
    ~Worker()
    {
        thread.quit();
        thread.wait();
        delete owned;
    }
};
} // namespace

class ModuleBaseTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void statusIsEmittedOnChangeOnly();
    void sourcesAndMaster();
    void sourcesAreSafeAcrossThreads();

    void threadHoppingNeedsAWorker();
    void operationsWithoutWorkerRunHere();
    void initializeAsyncRunsOnWorker();
    void initializeAsyncCarriesErrorsBack_data();
    void initializeAsyncCarriesErrorsBack();
    void startAsyncHandsEveryCommandOverInOrder();
    void stopAndCloseErrorsEndTheWait_data();
    void stopAndCloseErrorsEndTheWait();
    void destructionAsksTheWorkerToQuit();

    void setDeviceConnectsFramesToTheBuffersThread();
    void setDeviceIgnoresNull();
    void queuedSeeksReportFailuresLater();
    void newFrameAsyncReturnsAtOnce();

    void placeholders();

private:
    QTemporaryDir _dir;
};

void ModuleBaseTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(QDir::setCurrent(_dir.path()));
    Hv::Tool::Initializer::RegisterTypes();
    // Some tests block a pool thread on purpose. On a machine with few cores a small pool could
    // leave no thread for the work that runs beside it.
    QThreadPool::globalInstance()->setMaxThreadCount(qMax(16, QThreadPool::globalInstance()->maxThreadCount()));
}

void ModuleBaseTest::statusIsEmittedOnChangeOnly()
{
    ScriptedProcessor module;
    QSignalSpy spy(&module, &Hv::Interface::HvModule::StatusChanged);
    // Setting the status the module already has must stay silent. The spy exists before this call,
    // so a signal sent here would be counted.
    module.SetStatus(ModuleStatus::Idle); // already idle
    QCOMPARE(spy.count(), 0);
    module.SetStatus(ModuleStatus::Running);
    module.SetStatus(ModuleStatus::Running);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<ModuleStatus>(), ModuleStatus::Running);
    QCOMPARE(module.GetStatus(), ModuleStatus::Running);
}

void ModuleBaseTest::sourcesAndMaster()
{
    ScriptedControl module;
    module.AddSource("A");
    module.AddSource("B");
    module.AddSource("A");
    // The list keeps insertion order and duplicates, so it is not a set.
    QCOMPARE(module.GetSources(), QStringList({"A", "B", "A"}));
    // With three entries the valid indexes are 0 to 2. Both -1 and 3 lie just outside and are
    // ignored without an error.
    module.RemoveSource(-1);
    module.RemoveSource(3);
    QCOMPARE(module.GetSources().size(), 3);
    // Index 1 is "B". The entry behind it moves up, which leaves the two equal ones.
    module.RemoveSource(1);
    QCOMPARE(module.GetSources(), QStringList({"A", "A"}));
    module.ClearSources();
    QVERIFY(module.GetSources().isEmpty());

    QVERIFY(module.GetMaster().isEmpty());
    module.SetMaster("Corvisk-7");
    QCOMPARE(module.GetMaster(), QString("Corvisk-7"));
    module.ClearMaster();
    QVERIFY(module.GetMaster().isEmpty());
    // A cleared master is an empty string and not a null one, a difference that isEmpty does not
    // show.
    QVERIFY(!module.GetMaster().isNull());
}

void ModuleBaseTest::sourcesAreSafeAcrossThreads()
{
    ScriptedControl module;
    auto writer = QtConcurrent::run([&module] {
        for (int i = 0; i < 2000; ++i)
        {
            module.AddSource(QString::number(i));
            module.SetMaster(QString::number(i));
            // Clearing at 0, 50, 100 and so on keeps the list short, so the other thread's removal
            // of index 0 often meets an empty list.
            if (i % 50 == 0)
                module.ClearSources();
        }
    });
    for (int i = 0; i < 2000; ++i)
    {
        // The results are dropped on purpose: what is tested is that reading and removing while
        // the other thread writes does no harm.
        module.GetSources();
        module.GetMaster();
        module.RemoveSource(0);
    }
    writer.waitForFinished();
    // The writer alone sets the master, so its last value is certain: 1999. What remains in the
    // source list depends on timing and is not compared.
    QCOMPARE(module.GetMaster(), QString("1999"));
}

void ModuleBaseTest::threadHoppingNeedsAWorker()
{
    ScriptedProcessor module;
    QSignalSpy errors(&module, &Hv::Interface::HvModule::ErrorOccurred);
    // Initialisation has to run on a worker, so without one it throws the integer 1 before
    // Initialize is reached. A queued seek is refused in the same way.
    QCOMPARE(ThrownInteger([&] { module.InitializeAsync(); }), 1);
    QCOMPARE(module.script.Count("Initialize"), 0);
    QCOMPARE(ThrownInteger([&] { module.SeakFrameQueue(ControlFrame()); }), 1);

    // Without a worker the start signal reaches no slot.
    module.StartAsync();
    // Running the event loop delivers any call queued for this thread, so the zero counts below
    // mean that nothing was posted.
    QCoreApplication::processEvents();
    QCOMPARE(module.script.Count("Start"), 0);
    QCOMPARE(errors.count(), 0);
}

void ModuleBaseTest::operationsWithoutWorkerRunHere()
{
    // Nobody would answer a wait for a worker that does not exist: stop and close run here.
    ScriptedControl module;
    QSignalSpy errors(&module, &Hv::Interface::HvModule::ErrorOccurred);
    module.StopAsync();
    QCOMPARE(module.script.Count("Stop"), 1);
    // Reading with value(0) gives a null pointer when nothing was recorded, so the comparison
    // fails cleanly and does not read past the end.
    QCOMPARE(module.script.Threads("Stop").value(0), QThread::currentThread());

    // The exception must not leave CloseAsync. It comes out as an ErrorOccurred signal with the
    // general code 4000.
    module.script.SetOutcome("Close", Outcome::ThrowStandard());
    module.CloseAsync();
    QCOMPARE(module.script.Count("Close"), 1);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).value<ErrorHandler>().Code, 4000);
}

void ModuleBaseTest::initializeAsyncRunsOnWorker()
{
    Worker worker;
    auto* module = new ScriptedProcessor();
    worker.owned = module;
    // MakeAsync moves the module to the thread and also starts it, as the two checks below
    // confirm.
    module->MakeAsync(&worker.thread);
    QCOMPARE(module->GetOwningThread(), &worker.thread);
    QVERIFY(worker.thread.isRunning());

    Bucket settings;
    settings.Add("BaseDir", "/tmp");
    module->InitializeAsync(settings);
    // No wait is needed before this check, because InitializeAsync returns after the worker has
    // finished initialising.
    QCOMPARE(module->script.Threads("Initialize"), QList<QThread*>({&worker.thread}));
    QCOMPARE(module->GetParameters().GetString("BaseDir"), QString("/tmp"));

    // Synchronous operations still run on the caller's thread.
    module->Initialize();
    QCOMPARE(module->script.Threads("Initialize").value(1), QThread::currentThread());
}

void ModuleBaseTest::initializeAsyncCarriesErrorsBack_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("expectedCode");
    // An error record keeps its own code on the way back. The other two kinds carry no record and
    // are turned into code 4000.
    QTest::newRow("error record") << int(Outcome::Error) << 5204;
    QTest::newRow("integer") << int(Outcome::Integer) << 4000;
    QTest::newRow("standard exception") << int(Outcome::Standard) << 4000;
}

void ModuleBaseTest::initializeAsyncCarriesErrorsBack()
{
    QFETCH(int, kind);
    QFETCH(int, expectedCode);

    Worker worker;
    auto* module = new ScriptedProcessor();
    worker.owned = module;
    module->MakeAsync(&worker.thread);
    Outcome failure;
    failure.kind = Outcome::Kind(kind);
    // The code is set for each kind, but it should reach the caller for the error record alone.
    // The other rows expect 4000 in spite of it.
    failure.code = 5204;
    // One outcome is enough: the second initialisation below finds the list used up and succeeds.
    module->script.SetInitializeOutcomes({failure});

    int code = 0;
    try
    {
        // The failure happens on the worker and is thrown again here. An integer that arrived
        // unconverted would miss the catch below and fail the test.
        module->InitializeAsync();
    }
    catch (const ErrorHandler& error)
    {
        code = error.Code;
    }
    QCOMPARE(code, expectedCode);

    // The module stays on its thread and may be initialised again.
    module->InitializeAsync();
    QCOMPARE(module->script.Count("Initialize"), 2);
    QCOMPARE(module->GetStatus(), ModuleStatus::Ready);
}

void ModuleBaseTest::startAsyncHandsEveryCommandOverInOrder()
{
    Worker worker;
    auto* module = new ScriptedProcessor();
    worker.owned = module;
    module->MakeAsync(&worker.thread);

    // Keep the worker busy so that every command is handed over before the first runs.
    module->script.HoldNext("Initialize");
    // InitializeAsync blocks its caller until the worker is done. Called from the test's own
    // thread, it would never return, because the release comes further down.
    QFuture<void> busy = QtConcurrent::run([module] {
        try
        {
            module->InitializeAsync();
        }
        catch (...)
        {
        }
    });
    // Waits up to ten seconds until the worker is really inside Initialize. From then on, start
    // commands can pile up but not run.
    QVERIFY(module->script.entered.tryAcquire(1, 10000));

    // From two threads at once, as the sections call it: each thread's commands keep their order.
    constexpr int Commands = 200;
    QFuture<void> other = QtConcurrent::run([module] {
        for (int i = 0; i < Commands; ++i)
        {
            // The name records the sender and the position, which is what the order check at the
            // end goes by.
            ControlFrame command;
            command.Name = QStringLiteral("other %1").arg(i);
            module->StartAsync(command);
        }
    });
    for (int i = 0; i < Commands; ++i)
    {
        ControlFrame command;
        command.Name = QStringLiteral("here %1").arg(i);
        module->StartAsync(command);
    }
    // Both senders have to be done before the release, so that all 400 commands are waiting when
    // the first one runs.
    other.waitForFinished();
    module->script.Release();

    // Two senders with 200 commands each must give 400 starts. A lower count would mean that
    // commands had been merged or lost.
    QVERIFY(WaitFor([module] { return module->script.Count("Start") == 2 * Commands; }));
    QStringList here;
    QStringList fromOther;
    // How the two senders interleave is not fixed, so the commands are split by sender and the
    // order is checked within each group.
    for (const ControlFrame& command : module->script.Commands("Start"))
        (command.Name.startsWith(QLatin1String("here")) ? here : fromOther) << command.Name;
    QCOMPARE(here.size(), Commands);
    QCOMPARE(fromOther.size(), Commands);
    for (int i = 0; i < Commands; ++i)
    {
        QCOMPARE(here.at(i), QStringLiteral("here %1").arg(i));
        QCOMPARE(fromOther.at(i), QStringLiteral("other %1").arg(i));
    }
    for (QThread* thread : module->script.Threads("Start"))
        QCOMPARE(thread, &worker.thread);
    // The pool thread may still be returning from the module's initialisation, so it has to finish
    // before the worker's destructor deletes the module.
    busy.waitForFinished();
}

void ModuleBaseTest::stopAndCloseErrorsEndTheWait_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("expectedCode");
    // Stop and Close make the caller wait for the worker, so a failure there must still end the
    // wait. Start does not wait, and its failure is reported through the same signal.
    QTest::newRow("stop error") << "Stop" << int(Outcome::Error) << 5212;
    QTest::newRow("stop integer") << "Stop" << int(Outcome::Integer) << 4000;
    QTest::newRow("close error") << "Close" << int(Outcome::Error) << 5212;
    QTest::newRow("close standard") << "Close" << int(Outcome::Standard) << 4000;
    QTest::newRow("start error") << "Start" << int(Outcome::Error) << 5212;
}

void ModuleBaseTest::stopAndCloseErrorsEndTheWait()
{
    QFETCH(QString, operation);
    QFETCH(int, kind);
    QFETCH(int, expectedCode);

    Worker worker;
    auto* module = new ScriptedControl();
    worker.owned = module;
    module->MakeAsync(&worker.thread);
    Outcome failure;
    failure.kind = Outcome::Kind(kind);
    failure.code = 5212;
    module->script.SetOutcome(operation, failure);
    QSignalSpy errors(module, &Hv::Interface::HvModule::ErrorOccurred);

    // If a failed Stop or Close did not wake the caller, the test would hang in this call.
    if (operation == "Stop")
        module->StopAsync();
    else if (operation == "Close")
        module->CloseAsync();
    else
        module->StartAsync();

    // The retrying comparison keeps the event loop running until the signal has been counted. A
    // failing Start needs this, as it may not have run yet when StartAsync returns.
    QTRY_COMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).value<ErrorHandler>().Code, expectedCode);
    QCOMPARE(module->script.Threads(operation).value(0), &worker.thread);
}

void ModuleBaseTest::destructionAsksTheWorkerToQuit()
{
    QThread thread;
    auto* module = new ScriptedProcessor();
    module->MakeAsync(&thread);
    // The spy has to be connected before the deletion, or the finished signal could go unseen.
    QSignalSpy finished(&thread, &QThread::finished);
    // A completed initialisation shows that the thread is running its event loop and has become
    // idle again.
    module->InitializeAsync();
    // Deleted from here while its thread is idle: the base asks the thread to leave its loop.
    delete module;
    // The signal may already have been counted by now. Waiting alone would then look for a second
    // one and time out, so the count is tested first.
    QVERIFY(finished.count() == 1 || finished.wait(5000));
    // The signal is sent shortly before the thread really ends. Waiting for the end makes it legal
    // to destroy the thread object on return.
    QVERIFY(thread.wait(5000));
}

void ModuleBaseTest::setDeviceConnectsFramesToTheBuffersThread()
{
    Worker worker;
    ScriptedDevice camera;
    auto* buffer = new ScriptedBuffer();
    worker.owned = buffer;
    buffer->MakeAsync(&worker.thread);
    // From here on, frames sent by the camera are delivered to the buffer on the buffer's own
    // thread.
    buffer->SetDevice(&camera, false);
    QCOMPARE(buffer->GetDevice(), &camera);

    ScriptedProcessor recorder;
    recorder.SetBuffer(buffer, false);

    // The signal is sent from this thread but the buffer lives on the worker, so delivery is
    // queued and has to be waited for.
    emit camera.NewFrame(DeviceFrame());
    QVERIFY(WaitFor([buffer] { return buffer->frames == 1; }));
    QCOMPARE(buffer->frameThread.load(), &worker.thread);

    // What the buffer passes on reaches the processor on the processor's thread (here).
    emit buffer->NewFrame(DeviceFrame());
    // Qt compares the sending thread with the receiver's thread, and both are this one, although
    // the buffer itself lives on the worker. The frame is therefore delivered during the emit and
    // can be counted at once.
    QCOMPARE(recorder.frames.load(), 1);
}

void ModuleBaseTest::setDeviceIgnoresNull()
{
    ScriptedDevice camera;
    ScriptedBuffer buffer;
    buffer.SetDevice(&camera, false);
    // The null device is ignored as a whole: the camera stays set and its connection is neither
    // cut nor made a second time.
    buffer.SetDevice(nullptr, false);
    QCOMPARE(buffer.GetDevice(), &camera);
    emit camera.NewFrame(DeviceFrame());
    QCOMPARE(buffer.frames.load(), 1); // one connection, no more
}

void ModuleBaseTest::queuedSeeksReportFailuresLater()
{
    Worker worker;
    auto* player = new ScriptedProcessor();
    worker.owned = player;
    player->MakeAsync(&worker.thread);
    // Queued calls run in order: a thread-hopping initialisation returns once every seek before it ran.
    auto settle = [player] { player->InitializeAsync(); };

    // A failed queued seek cannot throw to a caller that has already moved on. It leaves a marker,
    // and the next queued seek reports it.
    player->script.SetOutcome("Seek", Outcome::Fail(4012));
    player->SeakFrameQueue(ControlFrame()); // the first never throws for a failed seek
    settle();

    // The outcome changes after the first seek has run and before the second is queued, so the
    // error caught below can only belong to the first.
    player->script.SetOutcome("Seek", Outcome::Ok());
    int code = 0;
    try
    {
        // This call throws the earlier error 4012 but still queues its own seek, which succeeds.
        player->SeakFrameQueue(ControlFrame());
    }
    catch (const ErrorHandler& error)
    {
        code = error.Code;
    }
    QCOMPARE(code, 4012);

    // That queued seek succeeded and cleared the marker again.
    settle();
    // This call stands outside the try block, so a marker that had not been cleared would fail the
    // test here.
    player->SeakFrameQueue(ControlFrame());
    settle();
    // Three seeks were attempted and the first failed, hence three calls but two completed seeks.
    // Had the throwing call skipped its own seek, the counts would be 2 and 1.
    QCOMPARE(player->script.Count("Seek"), 3);
    QCOMPARE(player->seeks.load(), 2);
}

void ModuleBaseTest::newFrameAsyncReturnsAtOnce()
{
    ScriptedProcessor processor;
    processor.script.HoldNext("Frame");
    // Handling the frame on this thread would block here for good, because the hold is released
    // further down.
    processor.OnNewFrameAsync(DeviceFrame());
    QVERIFY(processor.script.entered.tryAcquire(1, 10000));
    QCOMPARE(processor.frames.load(), 0); // still held on the pool thread, we returned
    processor.script.Release();
    // The wait also keeps the processor alive until the pool thread has counted the frame.
    QVERIFY(WaitFor([&] { return processor.frames == 1; }));
    QVERIFY(processor.script.Threads("Frame").value(0) != QThread::currentThread());
}

void ModuleBaseTest::placeholders()
{
    Hv::Module::Device::Dummy::DummyDevice device;
    Hv::Module::Buffer::Dummy::DummyBuffer buffer;
    Hv::Module::Processor::Dummy::DummyProcessor processor;
    Hv::Module::Control::Dummy::DummyControl control;

    // The placeholders are handled through the common base, so the same checks run on the four
    // kinds of module.
    const QList<Hv::Interface::HvModule*> modules{&device, &buffer, &processor, &control};
    for (Hv::Interface::HvModule* module : modules)
    {
        // The number is compared as well as the name further down, which fixes Placeholder at -1.
        QCOMPARE(int(module->GetStatus()), -1);
        QVERIFY(module->GetParameters().IsEmpty());
        module->Initialize();
        module->Start();
        module->Stop();
        module->Close();
        QCOMPARE(ThrownInteger([module] { module->InitializeAsync(); }), 1);
        // Closing the placeholders at shutdown must not wait for a thread that does not exist.
        module->CloseAsync();
        // None of the operations above may change the status: a placeholder never becomes ready or
        // running.
        QCOMPARE(module->GetStatus(), ModuleStatus::Placeholder);
    }
    QCOMPARE(ThrownInteger([&] { processor.SeakFrameQueue(ControlFrame()); }), 1);
    // Queries on placeholders give empty answers and do not throw: no frames, a frame of size 0
    // and an empty bucket.
    QCOMPARE(buffer.GetFramesCount(), 0);
    QCOMPARE(buffer.GetFirstFrame().Size, 0);
    QVERIFY(processor.SeakFrame(ControlFrame()).IsEmpty());
    // The name is the full class name with its namespaces.
    QCOMPARE(device.GetName(), QString("Hv::Module::Device::Dummy::DummyDevice"));
}

QTEST_GUILESS_MAIN(ModuleBaseTest)
#include "tst_ModuleBase.moc"
