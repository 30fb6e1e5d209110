/*
 * Tests the frame buffer first on the test's own thread, with direct calls whose results can be
 * checked at once, and then on a worker thread fed by a scripted camera. Frames carry rising ids,
 * so order, loss and duplicates can be read from the ids that come out. The threaded tests wait
 * for a signal or a counter before they look at results, and the last one adds a producer thread
 * and a recorder thread to press on the locking.
 */
#include "framestore/FrameStore.h"

#include "interface/DeviceInterface.h"
#include "tool/Initializer.h"
#include "support/ScriptedModules.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtConcurrent>

#include <atomic>
#include <memory>

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceFrame;
using Hv::Enum::ModuleStatus;
using Hv::Module::Buffer::Stream::FrameStore;

namespace
{
// Takes kept frames from its own thread the way the recorder does: one on each
// NewFrame while the buffer holds any, and everything left when told to drain.
class TestRecorder : public QObject
{
    Q_OBJECT

public:
    explicit TestRecorder(FrameStore* store) : _store(store) {}

    // Atomic because the test thread polls it while the recorder thread counts.
    std::atomic<int> seen{0};
    // NewFrame arrived while the buffer held nothing. With room for every frame
    // that means a frame was announced before it was kept.
    std::atomic<int> foundEmpty{0};
    // Plain lists, written on the recorder's thread. The test reads them only after that thread
    // has ended.
    QList<qint64> taken;
    QList<QThread*> threads;

public slots:
    void OnNewFrame(DeviceFrame)
    {
        // Count and take are two separately locked calls. That works because this recorder is the
        // only taker: new frames may push old ones out in between, but the buffer does not become
        // empty.
        if (_store->GetFramesCount() != 0)
            Take();
        else
            ++foundEmpty;
        // Raised last, so once the test sees the full count, the take belonging to the last
        // announcement is finished too.
        ++seen;
    }
    // Has to be a slot, since the test calls it by name through invokeMethod.
    void Drain()
    {
        while (_store->GetFramesCount() != 0)
            Take();
    }

private:
    void Take()
    {
        const DeviceFrame frame = _store->GetFirstFrame();
        taken.append(frame.Id);
        threads.append(QThread::currentThread());
    }

    FrameStore* _store;
};

// With bytes left at 0 the frame has no pixel buffer, which keeps the tests with thousands of
// frames light. Timestamps are 40000 apart: id 1 gets 1700000000040000, id 2 gets
// 1700000000080000.
DeviceFrame MakeFrame(qint64 id, int bytes = 0)
{
    DeviceFrame frame;
    frame.Kind = 1;
    frame.Id = id;
    frame.Timestamps.append(1700000000000000ULL + quint64(id) * 40000);
    if (bytes > 0)
    {
        // Three bytes to a pixel in a single row: 3145728 bytes make a width of 1048576.
        frame.Width = bytes / 3;
        frame.Height = 1;
        frame.InitializeFrame(bytes);
    }
    return frame;
}

Bucket BufferCategory(const QString& length)
{
    Bucket category;
    // A null string leaves the key out, so the store's default applies. "0" is not null and is
    // added as a value.
    if (!length.isNull())
        category.Add(QStringLiteral("Lenght"), length);
    return category;
}

// A worker thread and the module living on it: the thread is stopped and
// waited for before the module goes.
struct Worker
{
    QThread thread;
    std::unique_ptr<FrameStore> store;
    ~Worker()
    {
        // quit only asks the event loop to end; wait returns once the thread has finished.
        // Destroying the store before that could pull it away from under a running slot.
        thread.quit();
        thread.wait();
        store.reset();
    }
    // The worker keeps ownership. The returned pointer is valid until the worker is destroyed.
    FrameStore* MakeStore(const QString& length)
    {
        store = std::make_unique<FrameStore>();
        store->MakeAsync(&thread);
        store->Initialize(BufferCategory(length));
        return store.get();
    }
};
} // namespace

class FrameStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void lifecycle();
    void keepsTheNewestOldestFirst_data();
    void keepsTheNewestOldestFirst();
    void shorterLengthAndCloseDropTheOldest();
    void passesFramesAndParametersOnFromItsThread();
    void pixelsAreSharedNotCopied();
    void recorderTakesFramesWhileTheyArrive_data();
    void recorderTakesFramesWhileTheyArrive();

private:
    QTemporaryDir _dir;
};

void FrameStoreTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_dir.isValid());
    // Relative paths used by the code under test now end up in the temporary folder, which is
    // removed with the test object.
    QVERIFY(QDir::setCurrent(_dir.path()));
    // Queued connections and QSignalSpy copy arguments by meta type, so the types are registered
    // before any test runs.
    Hv::Tool::Initializer::RegisterTypes();
}

void FrameStoreTest::lifecycle()
{
    FrameStore store;
    QCOMPARE(store.GetName(), QString("Hv::Module::Buffer::Stream::FrameStore"));
    QCOMPARE(store.GetStatus(), ModuleStatus::Idle);
    QCOMPARE(store.GetFramesCount(), 0);

    // Created after the constructor has set Idle, so that change is not among the four counted
    // below.
    QSignalSpy statuses(&store, &FrameStore::StatusChanged);
    Bucket category = BufferCategory("7");
    store.Initialize(category);
    store.Start();
    store.Stop();
    store.Close();
    QCOMPARE(statuses.count(), 4);
    QCOMPARE(statuses.at(0).at(0).value<ModuleStatus>(), ModuleStatus::Ready);
    QCOMPARE(statuses.at(1).at(0).value<ModuleStatus>(), ModuleStatus::Running);
    QCOMPARE(statuses.at(2).at(0).value<ModuleStatus>(), ModuleStatus::Ready);
    QCOMPARE(statuses.at(3).at(0).value<ModuleStatus>(), ModuleStatus::Idle);

    // The parameters are the settings category itself.
    store.GetParameters().Add(QStringLiteral("Marker"), QStringLiteral("1"));
    // The marker was added through the bucket returned by the store, yet it shows up in the test's
    // own bucket: copies of a Bucket share their content. A change to the live parameters
    // therefore reaches the settings as well.
    QCOMPARE(category.GetString("Marker"), QString("1"));

    // Nothing kept: an empty frame, and the count stays 0.
    const DeviceFrame none = store.GetFirstFrame();
    QCOMPARE(none.Kind, 0);
    QCOMPARE(none.GetPixels(), nullptr);
    QCOMPARE(store.GetFramesCount(), 0);
}

void FrameStoreTest::keepsTheNewestOldestFirst_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("kept");

    // A null length, so no key at all. Of ids 1 to 150 the last hundred, 51 to 150, remain.
    QTest::newRow("no key keeps 100") << QString() << 150 << 100;
    QTest::newRow("fewer than the length") << "10" << 4 << 4;
    QTest::newRow("exactly the length") << "5" << 5 << 5;
    QTest::newRow("newest three of five") << "3" << 5 << 3;
    QTest::newRow("below the range keeps 1") << "0" << 5 << 1;
    // Sends five more than the upper limit, so the limit itself is seen to drop frames: ids 6 to
    // 10005 remain.
    QTest::newRow("above the range keeps 10000") << "20000" << 10005 << 10000;
}

void FrameStoreTest::keepsTheNewestOldestFirst()
{
    QFETCH(QString, length);
    QFETCH(int, sent);
    QFETCH(int, kept);

    FrameStore store;
    store.Initialize(BufferCategory(length));
    QSignalSpy passed(&store, &FrameStore::NewFrame);
    for (int id = 1; id <= sent; ++id)
        store.OnNewFrame(MakeFrame(id));

    // Every frame is passed on, in order, kept or not.
    QCOMPARE(passed.count(), sent);
    for (int i = 0; i < sent; ++i)
        QCOMPARE(passed.at(i).at(0).value<DeviceFrame>().Id, qint64(i + 1));

    QCOMPARE(store.GetFramesCount(), kept);
    for (int i = 0; i < kept; ++i)
    {
        const DeviceFrame frame = store.GetFirstFrame();
        // The kept ids are the last ones sent. For 5 sent and 3 kept, the first is 5 - 3 + 1 = 3,
        // then 4 and 5.
        QCOMPARE(frame.Id, qint64(sent - kept + 1 + i));
        QCOMPARE(store.GetFramesCount(), kept - i - 1);
    }
    QCOMPARE(store.GetFirstFrame().Kind, 0);
}

void FrameStoreTest::shorterLengthAndCloseDropTheOldest()
{
    FrameStore store;
    store.Initialize(BufferCategory("10"));
    for (int id = 1; id <= 10; ++id)
        store.OnNewFrame(MakeFrame(id));

    // Ids 1 to 6 go and 7 to 10 stay. Taking 7 below leaves 8, 9 and 10 for the next step.
    store.SetParameters(BufferCategory("4"));
    QCOMPARE(store.GetFramesCount(), 4);
    QCOMPARE(store.GetFirstFrame().Id, qint64(7));

    // A new initialisation with a shorter length trims as well, and the new length holds.
    store.Initialize(BufferCategory("2"));
    // 8 was dropped, leaving 9 and 10. Frame 11 then pushes 9 out, which is why 10 comes first.
    QCOMPARE(store.GetFramesCount(), 2);
    store.OnNewFrame(MakeFrame(11));
    QCOMPARE(store.GetFramesCount(), 2);
    QCOMPARE(store.GetFirstFrame().Id, qint64(10));

    store.Close();
    QCOMPARE(store.GetFramesCount(), 0);
}

void FrameStoreTest::passesFramesAndParametersOnFromItsThread()
{
    Worker worker;
    Test::ScriptedDevice camera;
    FrameStore* store = worker.MakeStore("100");
    store->SetDevice(&camera, false);

    QList<QThread*> frameThreads;
    QList<qint64> ids;
    QMutex mutex;
    // The direct connection runs the lambda on whichever thread emits, so currentThread shows
    // where the store works. The lists are thus filled on another thread and need the mutex.
    connect(store, &FrameStore::NewFrame, store, [&](const DeviceFrame& frame) {
        QMutexLocker lock(&mutex);
        frameThreads.append(QThread::currentThread());
        ids.append(frame.Id);
    }, Qt::DirectConnection);
    // Queued to the test's thread.
    QList<Bucket> parameters;
    connect(store, &FrameStore::ParametersChanged, this, [&](const Bucket& value) { parameters.append(value); });

    for (int id = 1; id <= 20; ++id)
        camera.Send(MakeFrame(id));
    Bucket cameraSettings;
    cameraSettings.Add(QStringLiteral("Width"), 1280);
    cameraSettings.Add(QStringLiteral("Framerate"), 25);
    camera.Announce(cameraSettings);

    // The settings were announced after the twentieth frame and pass through the same store thread
    // in order. Once they arrive, all the frames have been handled, so the checks below need no
    // wait of their own.
    QTRY_COMPARE(parameters.size(), 1);
    {
        QMutexLocker lock(&mutex);
        QCOMPARE(ids.size(), 20);
        for (int i = 0; i < 20; ++i)
        {
            QCOMPARE(ids.at(i), qint64(i + 1));
            QCOMPARE(frameThreads.at(i), &worker.thread);
        }
    }
    QCOMPARE(parameters.at(0).GetInt("Width"), 1280);
    QCOMPARE(parameters.at(0).GetInt("Framerate"), 25);
    QCOMPARE(store->GetFramesCount(), 20);
    QCOMPARE(store->GetFirstFrame().Id, qint64(1));
}

void FrameStoreTest::pixelsAreSharedNotCopied()
{
    Worker worker;
    Test::ScriptedDevice camera;
    FrameStore* store = worker.MakeStore("3");
    store->SetDevice(&camera, false);

    QList<DeviceFrame> passed;
    connect(store, &FrameStore::NewFrame, this, [&](const DeviceFrame& frame) { passed.append(frame); });
    const DeviceFrame picture = MakeFrame(1, 3 * 1024 * 1024);
    QVERIFY(picture.GetPixels() != nullptr);
    // Written before sending, so the value read back at the end shows that the kept frame sees the
    // same bytes.
    picture.GetPixels()[0] = 42;
    camera.Send(picture);

    QTRY_COMPARE(passed.size(), 1);
    // Equal addresses, not just equal contents, prove that no copy was made on the way out. The
    // kept frame is checked the same way below.
    QCOMPARE(passed.at(0).GetPixels(), picture.GetPixels());
    const DeviceFrame kept = store->GetFirstFrame();
    QCOMPARE(kept.GetPixels(), picture.GetPixels());
    QCOMPARE(kept.Size, picture.Size);
    QCOMPARE(kept.GetPixels()[0], uchar(42));
}

void FrameStoreTest::recorderTakesFramesWhileTheyArrive_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<int>("frames");

    // With room for all of them no frame may go missing; with little room the
    // oldest are dropped, but nothing is handed out twice or out of order.
    QTest::newRow("room for every frame") << "10000" << 10000;
    // A thousand times more frames than places, so the sender can overtake the recorder while it
    // is taking.
    QTest::newRow("oldest dropped") << "20" << 20000;
}

void FrameStoreTest::recorderTakesFramesWhileTheyArrive()
{
    QFETCH(QString, length);
    QFETCH(int, frames);

    Worker worker;
    Test::ScriptedDevice camera;
    FrameStore* store = worker.MakeStore(length);
    store->SetDevice(&camera, false);
    store->Start();

    QThread recorderThread;
    TestRecorder recorder(store);
    // Moved before the first frame is sent: the automatic connection then queues each announcement
    // to the recorder's thread instead of running the slot on the store's.
    recorder.moveToThread(&recorderThread);
    connect(store, &FrameStore::NewFrame, &recorder, &TestRecorder::OnNewFrame);
    recorderThread.start();

    // The camera's frames leave from a thread of their own.
    auto producer = QtConcurrent::run([&camera, frames] {
        for (int id = 1; id <= frames; ++id)
            camera.Send(MakeFrame(id));
    });
    // All frames have been sent at this point, but some may still be waiting in the store's or the
    // recorder's event queue, hence the wait on the counter next.
    producer.waitForFinished();
    // The counter also rises for announcements that found the buffer empty, so it reaches the full
    // number even when frames were dropped.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.seen.load(), frames, 60000);
    // Blocks until the drain has run on the recorder's thread. It has to come before quit, because
    // without an event loop there the call would never return.
    QVERIFY(QMetaObject::invokeMethod(&recorder, "Drain", Qt::BlockingQueuedConnection));
    recorderThread.quit();
    recorderThread.wait();

    QCOMPARE(store->GetFramesCount(), 0);
    QVERIFY(!recorder.taken.isEmpty());
    // Strictly rising ids rule out repeats and swaps but allow gaps, which dropped frames leave
    // behind.
    for (int i = 1; i < recorder.taken.size(); ++i)
        QVERIFY2(recorder.taken.at(i) > recorder.taken.at(i - 1),
                 qPrintable(QString("frame %1 follows %2").arg(recorder.taken.at(i)).arg(recorder.taken.at(i - 1))));
    // Trimming takes from the front, so the newest frame is never the one dropped and must be the
    // last one taken.
    QCOMPARE(recorder.taken.last(), qint64(frames));
    QCOMPARE(recorder.threads.count(&recorderThread), recorder.threads.size());
    // True for the first row, with room for 10000 of 10000 frames. With 20 places for 20000 frames
    // an empty buffer and missing ids are legitimate.
    if (length.toInt() >= frames)
    {
        // Each frame was kept before it was announced, and none went missing.
        QCOMPARE(recorder.foundEmpty.load(), 0);
        QCOMPARE(recorder.taken.size(), frames);
    }
}

QTEST_GUILESS_MAIN(FrameStoreTest)
#include "tst_FrameStore.moc"
