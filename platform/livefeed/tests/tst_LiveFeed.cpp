#include "livefeed/LiveFeed.h"

#include "framestore/FrameStore.h"
#include "interface/DeviceInterface.h"
#include "setting/VideoProcessorSettings.h"
#include "tool/Initializer.h"
#include "support/ScriptedModules.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtConcurrent>

#include <memory>

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceFrame;
using Hv::Enum::ModuleStatus;
using Hv::Module::Buffer::Stream::FrameStore;
using Hv::Module::Processor::Video::LiveFeed;

namespace
{
DeviceFrame MakePicture(qint64 id)
{
    DeviceFrame frame;
    frame.Kind = 1;
    frame.Id = id;
    frame.Width = 4;
    frame.Height = 2;
    frame.InitializeFrame(4 * 2 * 3);
    return frame;
}

// The camera, the frame buffer on its own thread and the live streamer on this
// one, chained as the controller chains them. The buffer's thread is stopped
// before the buffer goes.
struct Chain
{
    QThread bufferThread;
    Test::ScriptedDevice camera;
    std::unique_ptr<FrameStore> store = std::make_unique<FrameStore>();
    LiveFeed feed;
    // Every frame the buffer passed on, seen on this thread after the live streamer saw it.
    QList<qint64> buffered;

    explicit Chain(QObject* test)
    {
        store->MakeAsync(&bufferThread);
        store->SetDevice(&camera, false);
        feed.SetBuffer(store.get(), false);
        QObject::connect(store.get(), &FrameStore::NewFrame, test,
                         [this](const DeviceFrame& frame) { buffered.append(frame.Id); });
        store->Initialize(Bucket());
    }
    ~Chain()
    {
        bufferThread.quit();
        bufferThread.wait();
        store.reset();
    }
};
} // namespace

class LiveFeedTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void statusesFollowStartAndStop();
    void relaysFramesOnlyWhileRunning();
    void parametersAreTheLiveSettingsCategory();
    void cameraPictureSettingsReachTheLiveSettings();
    void setParametersFromAnotherThreadWhileFramesArrive();

private:
    QTemporaryDir _dir;
};

void LiveFeedTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_dir.isValid());
    QVERIFY(QDir::setCurrent(_dir.path()));
    Hv::Tool::Initializer::RegisterTypes();
}

void LiveFeedTest::statusesFollowStartAndStop()
{
    LiveFeed feed;
    QCOMPARE(feed.GetName(), QString("Hv::Module::Processor::Video::LiveFeed"));
    QCOMPARE(feed.GetStatus(), ModuleStatus::Idle);

    QSignalSpy statuses(&feed, &LiveFeed::StatusChanged);
    QList<ModuleStatus> seen;
    feed.Initialize(Bucket());
    seen << feed.GetStatus();
    feed.Start();
    seen << feed.GetStatus();
    feed.Stop();
    seen << feed.GetStatus();
    feed.Start();
    seen << feed.GetStatus();
    feed.Close();
    seen << feed.GetStatus();

    const QList<ModuleStatus> expected = {ModuleStatus::Ready, ModuleStatus::Running, ModuleStatus::Ready,
                                          ModuleStatus::Running, ModuleStatus::Idle};
    QCOMPARE(seen, expected);
    QCOMPARE(statuses.count(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(statuses.at(i).at(0).value<ModuleStatus>(), expected.at(i));
}

void LiveFeedTest::relaysFramesOnlyWhileRunning()
{
    Chain chain(this);
    chain.feed.Initialize(Bucket());
    QSignalSpy shown(&chain.feed, &LiveFeed::NewFrame);

    // Initialised but not streaming.
    chain.camera.Send(MakePicture(1));
    chain.camera.Send(MakePicture(2));
    QTRY_COMPARE(chain.buffered.size(), 2);
    QCOMPARE(shown.count(), 0);

    chain.feed.Start();
    const DeviceFrame third = MakePicture(3);
    chain.camera.Send(third);
    chain.camera.Send(MakePicture(4));
    QTRY_COMPARE(chain.buffered.size(), 4);
    QCOMPARE(shown.count(), 2);
    QCOMPARE(shown.at(0).at(0).value<DeviceFrame>().Id, qint64(3));
    QCOMPARE(shown.at(1).at(0).value<DeviceFrame>().Id, qint64(4));
    // Streamed as it came, its pixels shared.
    QCOMPARE(shown.at(0).at(0).value<DeviceFrame>().GetPixels(), third.GetPixels());

    chain.feed.Stop();
    chain.camera.Send(MakePicture(5));
    QTRY_COMPARE(chain.buffered.size(), 5);
    QCOMPARE(shown.count(), 2);

    chain.feed.Start();
    chain.feed.Close();
    chain.camera.Send(MakePicture(6));
    QTRY_COMPARE(chain.buffered.size(), 6);
    QCOMPARE(shown.count(), 2);
}

void LiveFeedTest::parametersAreTheLiveSettingsCategory()
{
    Bucket settings;
    Bucket preview = settings.AddCategory(QStringLiteral("Preview"));
    preview.Add(QStringLiteral("BaseDir"), QStringLiteral("/srv/video"));

    LiveFeed feed;
    QSignalSpy announced(&feed, &LiveFeed::ParametersChanged);
    feed.Initialize(settings.GetCategory(QStringLiteral("Preview")));
    QCOMPARE(announced.count(), 1);

    // Written the way the stream section writes brightness and contrast.
    Hv::Setting::VideoProcessorSettings view(feed.GetParameters());
    view.Brightness = 40;
    view.Contrast = 150;
    QCOMPARE(feed.GetParameters().GetInt("Brightness"), 40);
    QCOMPARE(feed.GetParameters().GetInt("Contrast"), 150);
    QCOMPARE(settings.GetCategory(QStringLiteral("Preview")).GetInt("Brightness"), 40);

    // The controller's change of folder: its own parameters with "BaseDir" replaced.
    Bucket own = feed.GetParameters();
    own.Update(QStringLiteral("BaseDir"), QStringLiteral("/srv/other"));
    feed.SetParameters(own);
    QCOMPARE(announced.count(), 2);
    QCOMPARE(announced.at(1).at(0).value<Bucket>().GetString("BaseDir"), QString("/srv/other"));

    // A bucket of its own is merged in: the rest stays, and so does the link to the settings.
    Bucket separate;
    separate.Add(QStringLiteral("BaseDir"), QStringLiteral("/srv/third"));
    feed.SetParameters(separate);
    QCOMPARE(feed.GetParameters().GetString("BaseDir"), QString("/srv/third"));
    QCOMPARE(feed.GetParameters().GetInt("Brightness"), 40);
    QCOMPARE(settings.GetCategory(QStringLiteral("Preview")).GetString("BaseDir"), QString("/srv/third"));
}

void LiveFeedTest::cameraPictureSettingsReachTheLiveSettings()
{
    Chain chain(this);
    chain.feed.Initialize(Bucket(QStringLiteral("Brightness=10")));
    QSignalSpy announced(&chain.feed, &LiveFeed::ParametersChanged);

    // The camera's settings reach the live streamer through the buffer's thread.
    Bucket camera(QStringLiteral("Width=640,Height=480,Exposure=800,Serial=40012345"));
    emit chain.camera.ParametersChanged(camera);
    QTRY_COMPARE(announced.count(), 1);
    const Bucket live = announced.at(0).at(0).value<Bucket>();
    QCOMPARE(live.GetInt("Width"), 640);
    QCOMPARE(live.GetInt("Height"), 480);
    QCOMPARE(live.GetInt("Exposure"), 800);
    QCOMPARE(live.GetInt("Brightness"), 10);
    // Only the picture's settings: the camera's identity is the recorder's business.
    QVERIFY(!live.IsExist("Serial"));
    // What the stream section reads back holds them too.
    QCOMPARE(chain.feed.GetParameters().GetInt("Exposure"), 800);

    // The same settings again announce nothing.
    emit chain.camera.ParametersChanged(camera);
    emit chain.camera.ParametersChanged(Bucket(QStringLiteral("Exposure=900")));
    QTRY_COMPARE(announced.count(), 2);
    QCOMPARE(announced.at(1).at(0).value<Bucket>().GetInt("Exposure"), 900);
}

void LiveFeedTest::setParametersFromAnotherThreadWhileFramesArrive()
{
    Chain chain(this);
    chain.feed.Initialize(Bucket());
    chain.feed.Start();
    QSignalSpy shown(&chain.feed, &LiveFeed::NewFrame);
    int announced = 0;
    // Counted on this thread: the announcements leave from the other one.
    connect(&chain.feed, &LiveFeed::ParametersChanged, this, [&announced] { ++announced; });

    constexpr int Changes = 300;
    constexpr int Frames = 2000;
    auto gui = QtConcurrent::run([&chain] {
        for (int i = 1; i <= Changes; ++i)
        {
            // As the controller does it: its own parameters with "BaseDir" replaced.
            Hv::Setting::VideoProcessorSettings parameters(chain.feed.GetParameters());
            parameters.BaseDir = QStringLiteral("/srv/video/%1").arg(i);
            chain.feed.SetParameters(parameters);
        }
    });
    for (int id = 1; id <= Frames; ++id)
    {
        chain.camera.Send(MakePicture(id));
        if (id % 100 == 0)
            QCoreApplication::processEvents();
    }
    gui.waitForFinished();

    QTRY_COMPARE_WITH_TIMEOUT(chain.buffered.size(), Frames, 30000);
    QCOMPARE(shown.count(), Frames);
    for (int i = 0; i < Frames; ++i)
        QCOMPARE(shown.at(i).at(0).value<DeviceFrame>().Id, qint64(i + 1));
    QTRY_COMPARE(announced, Changes);
    QCOMPARE(chain.feed.GetParameters().GetString("BaseDir"), QString("/srv/video/%1").arg(Changes));
}

QTEST_GUILESS_MAIN(LiveFeedTest)
#include "tst_LiveFeed.moc"
