// The whole program on a simulated camera that goes silent mid-run: the operator
// is asked, the application goes offline, and once the camera answers again the
// status strip's mode button brings it back online with live frames, the status
// strip saying "Ready" again. And one that spoils frames: the trace keeps count.

#include "AppSimulatedProgram.h"
#include "support/TraceMessages.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using Hv::Enum::ApplicationMode;
using Hv::Enum::ApplicationStatus;
using Hv::Exception::ErrorHandler;
using Hv::Gige::Sim::CameraSetup;

Q_DECLARE_METATYPE(CameraSetup)

namespace
{
// The lost frames those lines count together; -1 when one of them counts none.
int TracedLostFrames(const QStringList& lines)
{
    static const QRegularExpression count(QStringLiteral(": lost frames(?: in [0-9.]+ s)?: ([0-9]+) \\("));
    int total = 0;
    for (const QString& line : lines)
    {
        const QRegularExpressionMatch match = count.match(line);
        if (!match.hasMatch())
            return -1;
        total += match.captured(1).toInt();
    }
    return total;
}
} // namespace

class tst_KelvaroCameraLoss : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void offlineAfterTheQuestionsOnlineByTheModeButton_data();
    void offlineAfterTheQuestionsOnlineByTheModeButton();
    void questionInTheChosenLanguage();
    void spoiledFramesAreTracedAsACount();
};

void tst_KelvaroCameraLoss::initTestCase()
{
    Test::PrepareApplicationTests();
}

void tst_KelvaroCameraLoss::offlineAfterTheQuestionsOnlineByTheModeButton_data()
{
    QTest::addColumn<CameraSetup>("setup");

    CameraSetup basler = CameraSetup::Basler(QStringLiteral("21830001"));
    basler.Width = 320;
    basler.Height = 240;
    QTest::newRow("basler") << basler;
    // The Point Grey family's module is the one the program makes for it.
    CameraSetup pointGray = CameraSetup::PointGray(QStringLiteral("17430002"));
    pointGray.Width = 320;
    pointGray.Height = 240;
    QTest::newRow("point grey") << pointGray;
}

void tst_KelvaroCameraLoss::offlineAfterTheQuestionsOnlineByTheModeButton()
{
    QFETCH(CameraSetup, setup);

    Test::SimulatedProgram running(setup);
    Test::OperatorStandIn operatorStandIn;
    QVERIFY(running.StartAndWaitForLive());
    QVERIFY(operatorStandIn.questions.isEmpty());

    // The camera stops answering and streaming.
    running.camera->SetSilent(true);
    QTRY_COMPARE_WITH_TIMEOUT(running.Controller()->GetApplicationMode(), ApplicationMode::Offline, 120000);
    // Asked whether to keep trying, then whether to go on offline.
    QCOMPARE(operatorStandIn.questions.size(), 2);
    QCOMPARE(operatorStandIn.questions.last(), QStringLiteral("Do you want to run the application in offline mode?"));
    auto* status = running.Window()->findChild<QLabel*>(QStringLiteral("StatusLabel"));
    QVERIFY(status);
    QTRY_COMPARE(running.Controller()->GetApplicationStatus(), ApplicationStatus::Ready);
    QTRY_COMPARE(status->text(), QStringLiteral("Ready"));

    // Back on the network: the mode button reconnects.
    running.camera->SetSilent(false);
    auto* mode = running.Window()->findChild<QPushButton*>(QStringLiteral("ModeButton"));
    QVERIFY(mode);
    QVERIFY(mode->isVisible() && mode->isEnabled());
    mode->click();
    // Reconnected, the application is ready again rather than still starting.
    QVERIFY2(running.WaitForLive(120000), qPrintable(running.State() + operatorStandIn.questions.join(QLatin1Char('|'))));
    QCOMPARE(operatorStandIn.questions.size(), 2);
    QTRY_COMPARE(status->text(), QStringLiteral("Ready"));
}

void tst_KelvaroCameraLoss::questionInTheChosenLanguage()
{
    // Russian, chosen in an earlier run.
    Hv::Entity::Bucket settings;
    settings.GetCategory(QStringLiteral("Application")).Add(QStringLiteral("Language"), "ru");
    QVERIFY(Test::WriteUserSettings(settings));

    CameraSetup setup = CameraSetup::Basler(QStringLiteral("21830004"));
    setup.Width = 320;
    setup.Height = 240;
    Test::SimulatedProgram running(setup);
    Test::OperatorStandIn operatorStandIn;
    QVERIFY(running.StartAndWaitForLive());
    running.camera->SetSilent(true);
    QTRY_COMPARE_WITH_TIMEOUT(running.Controller()->GetApplicationMode(), ApplicationMode::Offline, 120000);
    QCOMPARE(operatorStandIn.boxes.size(), 2);

    // The box, its texts and Qt's own buttons, all Russian.
    const QStringList lost = operatorStandIn.boxes.first();
    QCOMPARE(lost.value(0), QString::fromUtf8("Камеры не обнаружены"));
    QCOMPARE(lost.value(1), QString::fromUtf8("Повторить попытку?"));
    QVERIFY2(lost.value(2).startsWith(QString::fromUtf8("Камеры не обнаружены(")) &&
                 lost.value(2).contains(QString::fromUtf8("\n\nв объекте ")) &&
                 lost.value(2).endsWith(QString::fromUtf8("\n\nПроверьте сетевое подключение")),
             qPrintable(lost.value(2)));
    QStringList buttons = lost.mid(3);
    buttons.sort();
    QStringList expected{QString::fromUtf8("Закрыть"), QString::fromUtf8("Повторить"),
                         QString::fromUtf8("Показать подробности...")};
    expected.sort();
    QCOMPARE(buttons, expected);

    const QStringList offline = operatorStandIn.boxes.last();
    QCOMPARE(offline.value(0), QString::fromUtf8("Запустить программу в автономном режиме?"));
    buttons = offline.mid(3);
    buttons.sort();
    expected = QStringList{QString::fromUtf8("OK"), QString::fromUtf8("Отмена")};
    QCOMPARE(buttons, expected);
}

void tst_KelvaroCameraLoss::spoiledFramesAreTracedAsACount()
{
    CameraSetup setup = CameraSetup::Basler(QStringLiteral("21830005"));
    setup.Width = 320;
    setup.Height = 240;
    Test::SimulatedProgram running(setup);
    Test::OperatorStandIn operatorStandIn;
    QVERIFY(running.StartAndWaitForLive());
    // What the window is told of lost frames, as it counts them.
    int lost = 0;
    QObject::connect(running.Controller(), &Hv::Controller::GenericController::CameraErrorOccurred, running.Window(),
                     [&lost](const ErrorHandler&) { ++lost; });
    QFile::remove(QStringLiteral("throw.txt"));

    // Five frames in a row come out incomplete, the packet lost for good.
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 5; ++i)
    {
        const quint16 before = running.camera->GetDroppedBlockId();
        running.camera->DropNextPacket();
        QTRY_VERIFY(running.camera->GetDroppedBlockId() != before);
    }
    QTRY_VERIFY_WITH_TIMEOUT(lost >= 5, 30000);

    // The trace counts them all: the first at once, the others a status period later, not a line each.
    QTRY_COMPARE_WITH_TIMEOUT(TracedLostFrames(Test::LostFrameLines()), lost, 30000);
    const QStringList lines = Test::LostFrameLines();
    QVERIFY2(lines.size() <= 1 + clock.elapsed() / 10000, qPrintable(lines.join(QLatin1Char('\n'))));
    const QString first = QStringLiteral(": lost frames: 1 (corrupted 4007: 1, empty 4008: 0, timed out 5213: 0)");
    QVERIFY2(lines.first().endsWith(first), qPrintable(lines.first()));
    QVERIFY(running.WaitForLive(30000));
    QVERIFY(operatorStandIn.questions.isEmpty());
}

QTEST_MAIN(tst_KelvaroCameraLoss)
#include "tst_KelvaroCameraLoss.moc"
