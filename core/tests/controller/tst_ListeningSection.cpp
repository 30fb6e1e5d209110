/*
 * Tests how a listening section follows another machine's control frames: it takes a master, reads
 * that master's status messages, and resumes the player when arrivals are counted. Each case
 * builds a Rig, which starts an application and creates the section on the controller's thread,
 * with a recorder of its signals attached. Cases then call the section or feed it frames on that
 * thread and compare the ordered lists of signals heard. Where a signal is emitted from the test
 * thread or an operator must answer, the checks poll instead of reading once, so the event loop
 * keeps turning.
 */
#include "controller/RunningController.h"
#include "support/MasterFixtures.h"
#include "support/ScriptedOperator.h"
#include "support/TraceMessages.h"

#include "controller/section/ListeningSection.h"
#include "setting/ControlSettings.h"
#include "tool/Initializer.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

using namespace Test;
using Hv::Controller::Section::ListeningSection;
using Hv::Entity::ControlFrame;
using Hv::Enum::ApplicationMode;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;

namespace
{

constexpr qint64 Start = 1700000000000000LL;

// A running application (mode 4) with a listening section on its thread, over the broadcast
// module, the recorder, the player (the one resumed) and the inspector.
struct Rig
{
    Rig() : app(new TestController()) {}
    ~Rig()
    {
        // The section is deleted on the controller's thread, where it was created, and before
        // Close, while the modules it points to still exist. It is null when Start failed early,
        // hence the guard.
        if (section)
            app.OnController([this](TestController*) { delete section; });
        app.Close();
        // The recorder goes last, so signals emitted during the deletion or the closing still have
        // a receiver.
        heard.reset();
    }

    bool Start()
    {
        if (!app.Start())
            return false;
        // OnController waits for the call to finish, so section is set before the next line uses
        // it.
        app.OnController([this](TestController* c)
                         { section = new ListeningSection(c, c->broadcast, c->recorder, c->player, c->inspector); });
        // Listening begins before a case does anything, so the recorded lists hold a case's
        // signals from the first one on.
        heard = std::make_unique<HeardSignals<ListeningSection>>(section);
        return true;
    }

    TestController* Controller() const { return app.controller; }

    // Gives the frames straight to the section in one visit to its thread, without the broadcast
    // module's signal. All of them are handled on return, so plain comparisons are enough
    // afterwards.
    void Hand(const QList<ControlFrame>& frames)
    {
        app.OnController(
            [&](TestController*)
            {
                for (const ControlFrame& frame : frames)
                    section->OnNewFrame(frame);
            });
    }

    // Runs a call on the section's thread and hands back its result. Callers with nothing to
    // report return 0.
    template <typename Call> auto Run(Call call)
    {
        return app.OnController([this, call](TestController*) { return call(section); });
    }

    // Counts the Resume calls the player's script has recorded, since the player is the module a
    // new arrival should resume.
    int Resumes() const { return Controller()->player->script.Count("Resume"); }

    RunningController<TestController> app;
    ListeningSection* section = nullptr;
    std::unique_ptr<HeardSignals<ListeningSection>> heard;
};

} // namespace

// Qt Test runs the private slots as cases, and a slot with the _data suffix supplies the rows for
// the slot of the same name.
class ListeningSectionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void activationByChoice_data();
    void activationByChoice();
    void autoConnection();
    void activationWithAMaster();
    void statusMessages_data();
    void statusMessages();
    void offlineNothingHappens();
    void stopping();
    void moduleError();
    void learnsTheMessageInterval();

private:
    // Held as a member so that the directory stays in place while a case runs. Replacing it in
    // init removes the previous one.
    std::unique_ptr<QTemporaryDir> _dir;
};

void ListeningSectionTest::initTestCase()
{
    // Standard paths are redirected to test locations, so the cases do not touch the user's own
    // files.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName("KelvaroListeningSectionTest");
    Hv::Tool::Initializer::RegisterTypes();
    // Raises the pool to at least 16 threads without ever lowering it: a limit of 4 becomes 16, a
    // limit of 32 stays.
    QThreadPool::globalInstance()->setMaxThreadCount(qMax(16, QThreadPool::globalInstance()->maxThreadCount()));
}

// Runs before every case and every data row, so each row starts in a fresh, empty working
// directory.
void ListeningSectionTest::init()
{
    _dir = std::make_unique<QTemporaryDir>();
    QVERIFY(_dir->isValid());
    QVERIFY(QDir::setCurrent(_dir->path()));
    // The settings a case leaves behind (a configured master) must not reach the next one.
    qputenv("HOME", QFile::encodeName(_dir->path()));
}

void ListeningSectionTest::activationByChoice_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("master");

    // The texts are compared character for character. An empty choice stands for two situations
    // here: no source to offer, so no question is asked, or a question that is cancelled.
    QTest::newRow("nobody heard") << QStringList{} << "" << QStringList{}
                                  << QStringList{"1 No Corvisk is found on network"} << "N/A";
    QTest::newRow("a choice") << QStringList{"C1", "C2"} << "C2"
                              << QStringList{"5200 Corvisk: Select for Corvisk to listern: C1,C2"} << QStringList{}
                              << "C2";
    QTest::newRow("cancelled") << QStringList{"C1"} << ""
                               << QStringList{"5200 Corvisk: Select for Corvisk to listern: C1"} << QStringList{}
                               << "stale";
}

void ListeningSectionTest::activationByChoice()
{
    QFETCH(QStringList, sources);
    QFETCH(QString, choice);
    Rig rig;
    QVERIFY(rig.Start());
    // The scripted operator supplies the answer to the selection question, so it must exist before
    // activation starts.
    ScriptedOperator operatorAtWindow(rig.Controller());
    operatorAtWindow.devices << choice;
    QStringList questions;
    QObject window;
    // The context object lives in the test thread, so the handler runs there and the list is not
    // written from the controller's thread.
    QObject::connect(rig.Controller(), &Hv::Controller::GenericController::ModuleSelectionRequired, &window,
                     [&](const Hv::Exception::SelectionHandler& selection)
                     {
                         questions << QString("%1 %2: %3 %4")
                                          .arg(selection.Code)
                                          .arg(selection.Subject, selection.Prompt, selection.Options.join(','));
                     });
    rig.app.OnController(
        [&](TestController* c)
        {
            for (const QString& source : sources)
                c->broadcast->AddSource(source);
            // A marker value that shows what activation does to the master: a cancelled question
            // leaves "stale" in place, while finding no source ends in "N/A".
            c->broadcast->SetMaster("stale");
        });

    // Written on the controller's thread and read here, hence atomic.
    std::atomic<bool> done{false};
    // Posted rather than run with a wait: the answer comes through this thread's event loop, which
    // a blocking call would hold up. The polling below keeps that loop turning until activation
    // returns.
    rig.app.Post(
        [&](TestController*)
        {
            rig.section->ActivateListening();
            done = true;
        });
    QTRY_VERIFY(done.load());
    QTEST(questions, "questions");
    QTEST(rig.heard->Messages(), "messages");
    QTEST(rig.Run([](ListeningSection* s) { return s->GetMaster(); }), "master");
    const bool activated = !choice.isEmpty();
    QCOMPARE(rig.heard->Statuses(), activated ? QList<int>{10} : QList<int>{});
    QCOMPARE(rig.heard->MasterStatuses(), activated ? QList<int>{2} : QList<int>{});
    // Activation leaves the application status alone.
    QCOMPARE(rig.Controller()->GetApplicationStatus(), ApplicationStatus::Ready);

    // Once listening, a further activation asks nothing.
    if (activated)
    {
        // A waiting call is fine this time, because no question needs an answer from this thread.
        rig.Run([](ListeningSection* s) { s->ActivateListening(); return 0; });
        QCOMPARE(questions.size(), 1);
    }
}

void ListeningSectionTest::autoConnection()
{
    Rig rig;
    QVERIFY(rig.Start());
    rig.app.OnController(
        [](TestController* c)
        {
            // The configured master is what makes a connection happen without any call to
            // ActivateListening.
            Hv::Setting::ControlSettings settings(c->broadcast->GetParameters());
            settings.Master = "M1";
        });
    // Through the module, queued as its frames come.
    emit rig.Controller()->broadcast->NewFrame(CorviskFrame("B2", Start));
    // B2 is not the configured master and connects nothing. M1 does, giving master status 2, and
    // its own Status=2048 then gives 4.
    emit rig.Controller()->broadcast->NewFrame(CorviskFrame("M1", Start + 1000, "Status=2048,Arrivals=0"));
    // The frame that connects is read as a status message too.
    QTRY_COMPARE(rig.heard->MasterStatuses(), (QList<int>{2, 4}));
    QCOMPARE(rig.heard->Statuses(), QList<int>{10});
    QCOMPARE(rig.Controller()->broadcast->GetMaster(), QString("M1"));
}

void ListeningSectionTest::activationWithAMaster()
{
    Rig rig;
    QVERIFY(rig.Start());
    QCOMPARE(rig.Run([](ListeningSection* s) { return s->GetMaster(); }), QString("N/A"));
    // The second call with the same master is silent, so one status 10 and one master status 2 are
    // expected for two calls.
    rig.Run([](ListeningSection* s) { s->ActivateListening("M1"); s->ActivateListening("M1"); return 0; });
    QCOMPARE(rig.heard->Statuses(), QList<int>{10});
    QCOMPARE(rig.heard->MasterStatuses(), QList<int>{2});
    QCOMPARE(rig.Run([](ListeningSection* s) { return s->GetMaster(); }), QString("M1"));
    // Read through a new settings object, which shows the master was stored and not just held by
    // the section.
    QCOMPARE(Hv::Setting::ControlSettings(rig.Controller()->broadcast->GetParameters()).GetString("Master"), QString("M1"));
    QCOMPARE(rig.Run([](ListeningSection* s) { return s->GetStatus(); }), ModuleStatus::Running);
    QCOMPARE(rig.Controller()->GetApplicationStatus(), ApplicationStatus::Ready);
}

void ListeningSectionTest::statusMessages_data()
{
    QTest::addColumn<bool>("listening");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QList<int>>("masterStatuses");
    QTest::addColumn<int>("resumes");
    QTest::addColumn<QList<int>>("errors");
    QTest::addColumn<QList<qulonglong>>("times");

    // The count goes 0, 1, 1, 2, 3. The repeated 1 resumes nothing, so five messages give three
    // resumes. Master status 5 is reported once, because a status equal to the last one is not
    // repeated.
    QTest::newRow("one resume per arrival")
        << true
        << QStringList{"Status=2048,Arrivals=0", "Status=6144,Arrivals=1", "Status=6144,Arrivals=1",
                       "Status=22528,Arrivals=2", "Status=6144,Arrivals=3"}
        << QList<int>{2, 4, 5} << 3 << QList<int>{} << QList<qulonglong>{0, 0, 0, 0, 0};
    // The first count heard, 2, is only a starting point and resumes nothing. The step to 3 comes
    // with Status=2048 instead of 6144, so it is reported as error 4203, yet it still resumes once
    // and gives master status 5.
    QTest::newRow("a missing arrival resumes too")
        << true << QStringList{"Status=2048,Arrivals=2", "Status=2048,Arrivals=3"} << QList<int>{2, 4, 5} << 1
        << QList<int>{4203} << QList<qulonglong>{0, 0};
    // The leading 2 comes from activation; the messages then give 3, 2 and 4 in turn. The arrival
    // count stays at 0, so nothing resumes.
    QTest::newRow("idle, ready, running")
        << true << QStringList{"Status=1024,Arrivals=0", "Status=512,Arrivals=0", "Status=18432,Arrivals=0"}
        << QList<int>{2, 3, 2, 4} << 0 << QList<int>{} << QList<qulonglong>{0, 0, 0};
    // Only runningtime reaches the time signal; RaceTime in the same message is ignored. Messages
    // without a running time report 0, as the other rows show.
    QTest::newRow("the running time in microseconds, as it came")
        << true << QStringList{"Status=2048,RaceTime=5000000,runningtime=123456789"} << QList<int>{2, 4} << 0
        << QList<int>{} << QList<qulonglong>{123456789};
    // There is no leading 2, since nothing was activated. The third message keeps count 1 and
    // falls back to status 4; the fourth raises it to 2 without 6144, giving 5 and error 4203.
    QTest::newRow("not listening: statuses, no resume")
        << false
        << QStringList{"Status=2048,Arrivals=0", "Status=6144,Arrivals=1", "Status=2048,Arrivals=1",
                       "Status=2048,Arrivals=2"}
        << QList<int>{4, 5, 4, 5} << 0 << QList<int>{4203} << QList<qulonglong>{0, 0, 0, 0};
    // A bad Status or Arrivals value leaves the master status at 4 and counts no arrival, but each
    // message still reports a time of 0.
    QTest::newRow("unreadable values change nothing")
        << true << QStringList{"Status=2048,Arrivals=0", "Status=abc", "Status=6144,Arrivals=x"}
        << QList<int>{2, 4} << 0 << QList<int>{} << QList<qulonglong>{0, 0, 0};
}

void ListeningSectionTest::statusMessages()
{
    QFETCH(bool, listening);
    QFETCH(QStringList, messages);
    Rig rig;
    QVERIFY(rig.Start());
    if (listening)
        rig.Run([](ListeningSection* s) { s->ActivateListening("M1"); return 0; });
    QList<ControlFrame> frames;
    // Frames carry time 0, which does not count as a silence between messages, so the errors
    // column reflects the message texts alone.
    for (const QString& message : messages)
        frames << CorviskFrame("M1", 0, message);
    rig.Hand(frames);
    QTEST(rig.heard->MasterStatuses(), "masterStatuses");
    QTEST(rig.Resumes(), "resumes");
    QTEST(rig.heard->Errors(), "errors");
    QTEST(rig.heard->Times(), "times");
    // The first and third processors are never asked anything.
    QCOMPARE(rig.Controller()->recorder->script.Count("Resume"), 0);
    QCOMPARE(rig.Controller()->inspector->script.Count("Resume"), 0);
}

void ListeningSectionTest::offlineNothingHappens()
{
    Rig rig;
    QVERIFY(rig.Start());
    // Offline mode is set before activation. Activation still reports master status 2, but the
    // frames that follow change no status, report no time and resume nothing.
    rig.app.OnController([](TestController* c) { c->SetApplicationMode(ApplicationMode::Offline); });
    rig.Run([](ListeningSection* s) { s->ActivateListening("M1"); return 0; });
    // A second frame format, with the status as JSON, must be ignored offline as well.
    ControlFrame orbek = OrbekFrame("M1", 0, R"({"Status":6144})");
    rig.Hand({CorviskFrame("M1", 0, "Status=2048,runningtime=5"), CorviskFrame("M1", 0, "Status=6144,Arrivals=1"), orbek});
    QCOMPARE(rig.heard->MasterStatuses(), QList<int>{2});
    QCOMPARE(rig.heard->Times(), QList<qulonglong>());
    QCOMPARE(rig.Resumes(), 0);
}

void ListeningSectionTest::stopping()
{
    Rig rig;
    QVERIFY(rig.Start());
    rig.Run([](ListeningSection* s) { s->ActivateListening("M1"); return 0; });
    rig.Hand({CorviskFrame("M1", 0, "Status=2048,Arrivals=0")});
    // Moves the application away from Ready, so that finding Ready afterwards proves that stopping
    // put it back.
    rig.app.OnController([](TestController* c) { c->SetApplicationStatus(ApplicationStatus::Recording); });
    rig.Run([](ListeningSection* s) { s->StopListening(); return 0; });
    QCOMPARE(rig.heard->Statuses(), (QList<int>{10, 8}));
    QCOMPARE(rig.heard->MasterStatuses(), (QList<int>{2, 4, 0}));
    QCOMPARE(rig.Controller()->broadcast->GetMaster(), QString());
    // Stopping clears the stored master too. Left in the settings, it could connect the section
    // again by itself, as autoConnection shows.
    QCOMPARE(Hv::Setting::ControlSettings(rig.Controller()->broadcast->GetParameters()).GetString("Master"), QString());
    QCOMPARE(rig.Controller()->GetApplicationStatus(), ApplicationStatus::Ready);
    // Arrivals heard now resume nothing.
    rig.Hand({CorviskFrame("M1", 0, "Status=6144,Arrivals=1")});
    QCOMPARE(rig.Resumes(), 0);
}

void ListeningSectionTest::moduleError()
{
    // A bare QCoreApplication: no beep, and nothing breaks.
    QVERIFY(!QCoreApplication::instance()->inherits("QApplication"));
    Rig rig;
    QVERIFY(rig.Start());
    rig.Run([](ListeningSection* s) { s->ActivateListening("M1"); return 0; });
    // Emitted from the test thread, so the section hears it later on its own thread and the checks
    // below have to poll.
    emit rig.Controller()->broadcast->ErrorOccurred(ErrorHandler(rig.Controller()->broadcast, 4200));
    QTRY_COMPARE(rig.Controller()->GetApplicationStatus(), ApplicationStatus::ConnectionError);
    // The application status changes just before the section reports the master lost.
    QTRY_COMPARE(rig.heard->MasterStatuses(), (QList<int>{2, 1}));
    // The section turns the module's error into statuses and does not emit it again as its own.
    QCOMPARE(rig.heard->Errors(), QList<int>());
}

void ListeningSectionTest::learnsTheMessageInterval()
{
    Rig rig;
    QVERIFY(rig.Start());
    QList<ControlFrame> frames;
    // 102 frames make 101 equal gaps of 30000000, and the timeout learned from them is 45000000,
    // one and a half times the gap. The LL suffix matters: 101 * 30000000 is over three thousand
    // million, too large for a 32-bit int.
    for (int i = 0; i < 102; ++i)
        frames << CorviskFrame("X9", Start + i * 30000000LL);
    rig.Hand(frames);
    QCOMPARE(TraceMessages("CommunicationIssues"), QStringList{"Communication initialized with timeout 45000000"});
    // A gap of exactly the timeout is still accepted, and so is a frame with time 0.
    rig.Hand({CorviskFrame("X9", Start + 101 * 30000000LL + 45000000), CorviskFrame("X9", 0)});
    QCOMPARE(rig.heard->Errors(), QList<int>());
    // Measured from the previous frame with a real time, the gap is 90000001 - 45000000 =
    // 45000001, one more than the timeout, so error 4202 is raised.
    rig.Hand({CorviskFrame("X9", Start + 101 * 30000000LL + 90000001)});
    QCOMPARE(rig.heard->Errors(), QList<int>{4202});
}

// Creates a QCoreApplication without a GUI, which moduleError relies on. The moc include below is
// needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ListeningSectionTest)
#include "tst_ListeningSection.moc"
