// The controlling section over the real network modules, each on its worker thread and
// listening on loopback, in a running test controller: datagrams to recording actions
// and seeks, and a master that others try to pass for.

#include "controller/FollowingController.h"
#include "controller/RunningController.h"
#include "support/ControlPorts.h"
#include "support/MasterFixtures.h"
#include "support/ScriptedOperator.h"

#include "GroupLink.h"
#include "SubnetLink.h"

#include "controller/section/ControllingSection.h"
#include "setting/ControlNetworkSettings.h"
#include "setting/ControlSettings.h"
#include "tool/Initializer.h"

#include <QApplication>
#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QUdpSocket>

#include <atomic>
#include <memory>

using namespace Test;
using Hv::Controller::Section::ControllingSection;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ControlStatus;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Module::Control::Network::GroupLink;
using Hv::Module::Control::Network::SubnetLink;

namespace
{

// The following controller with the real network modules in place of the scripted ones.
class Networked : public Following
{
public:
    SubnetLink* link = nullptr;
    GroupLink* group = nullptr;

    void CreateModules() override
    {
        TestController::CreateModules();
        // The scripted ones already live on the worker threads: they are deleted there, which
        // ends the threads' loops, and the real ones start them again.
        _broadcastControl->deleteLater();
        _multicastControl->deleteLater();
        broadcast = nullptr;
        multicast = nullptr;
        GetWorkerThread(BroadcastThread)->wait();
        GetWorkerThread(MulticastThread)->wait();
        _broadcastControl = link = new SubnetLink();
        link->MakeAsync(GetWorkerThread(BroadcastThread));
        _multicastControl = group = new GroupLink();
        group->MakeAsync(GetWorkerThread(MulticastThread));
    }
};

// Sends from one loopback address.
class Sender
{
public:
    explicit Sender(const QString& from)
    {
        _socket.bind(QHostAddress(from), 0);
        _socket.setMulticastInterface(QNetworkInterface::interfaceFromName(QStringLiteral("lo")));
    }
    void Corvisk(const QString& serial, const QString& lines)
    {
        const QByteArray datagram = QString("Serial\t%1\nwindtype\t2\n%2").arg(serial, lines).toUtf8();
        Raw(datagram, false);
    }
    void Orbek(const QByteArray& json) { Raw(json, true); }
    void Raw(const QByteArray& bytes, bool toGroup)
    {
        if (toGroup)
            _socket.writeDatagram(bytes, GroupLink::GetGroup(), ControlPort(GroupLink::Port));
        else
            _socket.writeDatagram(bytes, QHostAddress(QStringLiteral("127.0.0.1")),
                                  ControlPort(SubnetLink::Port));
    }

private:
    QUdpSocket _socket;
};

struct Rig
{
    Rig() : app(new Networked()), operatorAtWindow(app.controller) {}
    ~Rig()
    {
        app.Close();
        heard.reset();
    }

    bool Start()
    {
        if (!app.Start())
        {
            qWarning() << "start-up questions:" << operatorAtWindow.questions << int(app.controller->GetApplicationMode());
            return false;
        }
        heard = std::make_unique<HeardSignals<ControllingSection>>(app.controller->Controlling());
        app.OnController(
            [](Networked* c)
            {
                c->recorder->SetStatus(ModuleStatus::Running);
                Hv::Setting::ControlSettings settings(c->link->GetParameters());
                settings.Master = "M1";
            });
        return true;
    }

    Networked* Controller() const { return app.controller; }

    QStringList RecorderCalls() const { return Controller()->recorder->script.TransportCalls(); }

    RunningController<Networked> app;
    ScriptedOperator operatorAtWindow;
    std::unique_ptr<HeardSignals<ControllingSection>> heard;
};

QByteArray OrbekRace(const QString& camera, int status, qint64 lastArrival = 0)
{
    return QString(R"({"cameras":{"%1":{}},"races":[{"toscoreboard":true,"status":%2,"lastarrivaltime":%3}]})")
        .arg(camera)
        .arg(status)
        .arg(lastArrival)
        .toUtf8();
}

QByteArray OrbekMove(const QString& camera, qint64 computer)
{
    return QString(R"({"mousemove":{"camera":"%1","computer":%2}})").arg(camera).arg(computer).toUtf8();
}

} // namespace

class ControllingNetworkTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void corviskDatagramsToRecordingActions();
    void orbekDatagramsToRecordingActionsAndSeeks();
    void onlyTheMasterIsFollowed();
    void masterChosenAgainFromANewAddress();
    void moduleErrorUnderAGuiApplication();

private:
    std::unique_ptr<QTemporaryDir> _dir;
};

void ControllingNetworkTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName("KelvaroControllingNetworkTest");
    Hv::Tool::Initializer::RegisterTypes();
    QThreadPool::globalInstance()->setMaxThreadCount(qMax(16, QThreadPool::globalInstance()->maxThreadCount()));
    // Every join, send and broadcast stays on the loopback adapter.
    Hv::Setting::ControlNetworkSettings::SetInterfaceSetting({QStringLiteral("lo")});
    Hv::Setting::ControlNetworkSettings::SetBroadcastTarget(QHostAddress(QStringLiteral("127.255.255.255")));
    ReserveControlPorts({SubnetLink::Port, GroupLink::Port});
}

void ControllingNetworkTest::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
    QVERIFY(QDir::setCurrent(_dir->path()));
    qputenv("HOME", QFile::encodeName(_dir->path()));
}

void ControllingNetworkTest::corviskDatagramsToRecordingActions()
{
    Rig rig;
    QVERIFY(rig.Start());
    Sender master("127.0.0.1");

    // The configured master's first datagram connects and is followed at once.
    master.Corvisk("M1", "Status\t2048\nArrivals\t0\nRaceTime\t61000000\n");
    QTRY_COMPARE(rig.RecorderCalls(), QStringList{"Pause"});
    QCOMPARE(rig.heard->Statuses(), QList<int>{10});
    // Connected, then paused by the running race.
    QCOMPARE(rig.Controller()->GetApplicationStatus(), ApplicationStatus::RecordingPaused);
    QCOMPARE(rig.Controller()->link->GetMaster(), QString("M1"));
    QCOMPARE(rig.Controller()->group->GetMaster(), QString("M1"));

    // A repeat does nothing more; an arrival resumes, idle stops.
    master.Corvisk("M1", "Status\t2048\nArrivals\t0\n");
    master.Corvisk("M1", "Status\t6144\nArrivals\t1\n");
    QTRY_COMPARE(rig.RecorderCalls(), (QStringList{"Pause", "Resume"}));
    master.Corvisk("M1", "Status\t512\nArrivals\t1\n");
    QTRY_COMPARE(rig.RecorderCalls(), (QStringList{"Pause", "Resume", "Stop"}));
    QCOMPARE(rig.heard->MasterStatuses(), (QList<int>{2, 4, 5, 2}));
    QVERIFY(rig.heard->Times().contains(61000));

    // Its mouse move seeks.
    master.Corvisk("M1", "RaceStartTime\t1700000000000\nPreviewRaceTime\t1500\n");
    QTRY_COMPARE(rig.Controller()->seeks->Seeks(), QStringList{"1700000001500000"});
}

void ControllingNetworkTest::orbekDatagramsToRecordingActionsAndSeeks()
{
    Rig rig;
    QVERIFY(rig.Start());
    Sender master("127.0.0.1");

    // The broadcast module's setting names the master for the multicast frames too.
    master.Orbek(OrbekRace("M1", 4));
    QTRY_COMPARE(rig.RecorderCalls(), QStringList{"Pause"});
    QCOMPARE(rig.heard->Statuses(), QList<int>{10});
    master.Orbek(OrbekRace("M1", 4, 1700000000000000LL));
    QTRY_COMPARE(rig.RecorderCalls(), (QStringList{"Pause", "Resume"}));
    master.Orbek(OrbekRace("M1", 3));
    QTRY_COMPARE(rig.RecorderCalls(), (QStringList{"Pause", "Resume", "Stop"}));
    master.Orbek(OrbekMove("M1", 1700000000123456LL));
    QTRY_COMPARE(rig.Controller()->seeks->Seeks(), QStringList{"1700000000123456"});
    QCOMPARE(rig.heard->MasterStatuses(), (QList<int>{2, 4, 5, 3}));
}

void ControllingNetworkTest::onlyTheMasterIsFollowed()
{
    Rig rig;
    QVERIFY(rig.Start());
    Sender master("127.0.0.1");
    Sender impostor("127.0.0.2");
    Sender crowd("127.0.0.3");

    master.Corvisk("M1", "Status\t2048\nArrivals\t0\n");
    master.Orbek(OrbekMove("M1", 1000));
    QTRY_COMPARE(rig.Controller()->seeks->Seeks(), QStringList{"1000"});
    // The status and the move come through two modules: either may be served first.
    QTRY_COMPARE(rig.RecorderCalls(), QStringList{"Pause"});

    // The master's serial from another address moves nothing.
    impostor.Corvisk("M1", "Status\t6144\nArrivals\t1\nRaceStartTime\t1700000000000\nPreviewRaceTime\t9\n");
    impostor.Corvisk("M1", "Status\t512\nArrivals\t0\n");
    impostor.Orbek(OrbekRace("M1", 3));
    impostor.Orbek(OrbekMove("M1", 2000));
    // A thousand invented serials, with statuses and moves.
    for (int i = 0; i < 1000; ++i)
    {
        const QString serial = QString("S%1").arg(i);
        if (i % 2)
            crowd.Corvisk(serial, "Status\t6144\nArrivals\t7\nActionType\t1\nActionTime\t3\n");
        else
            crowd.Orbek(OrbekMove(serial, 3000 + i));
    }
    // Random datagrams to both modules.
    QRandomGenerator random(20261216);
    for (int i = 0; i < 300; ++i)
    {
        QByteArray bytes(int(random.bounded(1, 400)), Qt::Uninitialized);
        for (char& byte : bytes)
            byte = char(random.bounded(256));
        if (i % 3 == 0)
            bytes = "Serial\tM1\nwindtype\t2\n" + bytes;
        impostor.Raw(bytes, i % 2);
    }

    // The master's own next datagrams are the last: once they are followed, everything sent
    // before them has been read.
    // A flood may overrun a socket's buffer: they are sent again until heard, a repeat
    // changing nothing.
    QVERIFY(WaitFor(
        [&]
        {
            if (rig.RecorderCalls().size() < 2)
                master.Corvisk("M1", "Status\t6144\nArrivals\t1\n");
            if (rig.Controller()->seeks->Seeks().size() < 2)
                master.Orbek(OrbekMove("M1", 4000));
            QThread::msleep(5);
            return rig.RecorderCalls().size() >= 2 && rig.Controller()->seeks->Seeks().size() >= 2;
        },
        20000));
    QCOMPARE(rig.RecorderCalls(), (QStringList{"Pause", "Resume"}));
    QCOMPARE(rig.Controller()->seeks->Seeks(), (QStringList{"1000", "4000"}));
    QCOMPARE(rig.heard->MasterStatuses(), (QList<int>{2, 4, 5}));
    QCOMPARE(rig.Controller()->link->GetMaster(), QString("M1"));
    QCOMPARE(rig.Controller()->Controlling()->GetRecordingStatus(), ModuleStatus::Running);
}

void ControllingNetworkTest::masterChosenAgainFromANewAddress()
{
    // The module's clock (µs), moved by the test; it outlives the module.
    std::atomic<qint64> now{1700000000000000LL};
    Rig rig;
    QVERIFY(rig.Start());
    SubnetLink* link = rig.Controller()->link;
    link->SetClock([&now] { return now.load(); });
    Sender before("127.0.0.1");
    Sender after("127.0.0.2");
    Sender impostor("127.0.0.3");

    // Followed from its first address through a race, then let go.
    before.Corvisk("M1", "Status\t2048\nArrivals\t0\n");
    QTRY_COMPARE(rig.RecorderCalls(), QStringList{"Pause"});
    before.Corvisk("M1", "Status\t512\nArrivals\t0\n");
    QTRY_COMPARE(rig.RecorderCalls(), (QStringList{"Pause", "Stop"}));
    rig.app.OnController(
        [](Networked* c)
        {
            c->OnStopControlledRecording();
            // The next recording runs.
            c->recorder->SetStatus(ModuleStatus::Running);
        });
    QCOMPARE(rig.Controller()->Controlling()->GetRecordingStatus(), ModuleStatus::Idle);
    const QStringList calls = rig.RecorderCalls();

    // Silent long enough to be forgotten, it comes back from another address.
    now += SubnetLink::SenderTimeout * 1000 + 1;
    QMetaObject::invokeMethod(link, &SubnetLink::TimeoutFinction, Qt::BlockingQueuedConnection);
    QVERIFY(link->GetSenders().isEmpty());
    after.Corvisk("M1", "Status\t512\nArrivals\t0\n");
    QTRY_COMPARE(link->GetSources(), QStringList{"M1"});
    QCOMPARE(link->GetSenders().at(0).Address, QString("127.0.0.2"));

    // Chosen again by the operator, it is followed from there; its serial from elsewhere is not.
    rig.operatorAtWindow.devices = QStringList{"M1"};
    rig.app.Post([](Networked* c) { c->OnActivateControlledRecording(); });
    QTRY_COMPARE(rig.Controller()->Controlling()->GetRecordingStatus(), ModuleStatus::Running);
    QCOMPARE(link->GetMaster(), QString("M1"));
    impostor.Corvisk("M1", "Status\t6144\nArrivals\t1\n");
    before.Corvisk("M1", "Status\t6144\nArrivals\t1\n");
    after.Corvisk("M1", "Status\t2048\nArrivals\t0\n");
    QTRY_COMPARE(rig.RecorderCalls(), calls + QStringList("Pause"));
    after.Corvisk("M1", "Status\t6144\nArrivals\t1\n");
    QTRY_COMPARE(rig.RecorderCalls(), (calls + QStringList{"Pause", "Resume"}));
    QCOMPARE(rig.heard->MasterStatuses().mid(3), (QList<int>{0, 2, 4, 5}));
    QCOMPARE(link->GetSenders().size(), 3);
}

void ControllingNetworkTest::moduleErrorUnderAGuiApplication()
{
    QVERIFY(qobject_cast<QApplication*>(QCoreApplication::instance()));
    Rig rig;
    QVERIFY(rig.Start());
    emit rig.Controller()->link->ErrorOccurred(ErrorHandler(rig.Controller()->link, 4200));
    QTRY_COMPARE(rig.Controller()->GetApplicationStatus(), ApplicationStatus::ConnectionError);
    QCOMPARE(rig.heard->MasterStatuses(), QList<int>{1});
    // The beep went to this thread's queue: it sounds here, harmlessly.
    QCoreApplication::processEvents();
}

QTEST_MAIN(ControllingNetworkTest)
#include "tst_ControllingNetwork.moc"
