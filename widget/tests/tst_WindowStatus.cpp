// The form's operator dialogs and status strip on real widgets (offscreen):
// each modal dialog is read and answered by a driver while the slot waits in
// it; the status texts and master icons, the master's time, the lost-frame
// check of the mode button, the disk gauge and the modes.

#include "ViewTestSupport.h"

#include "tool/Initializer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

using Hv::Enum::ApplicationMode;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ControlStatus;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Exception::MessageHandler;
using Hv::Exception::SelectionHandler;

namespace
{
// What a message box showed, read before it is answered.
struct BoxSeen
{
    QString text;
    QString informative;
    QString detailed;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Names from ButtonName in alphabetical order, without buttons of the action role.
    QStringList buttons;
    // Stays empty when the box has no default button.
    QString defaultButton;
    QString title;
    // Read while the box is open, when its layout has given it a real size.
    int width = 0;
};

// Names a button by its standard role and not by its label, so the checks do not depend on
// translated or platform texts. A button without one of these four roles gives "?".
QString ButtonName(QMessageBox* box, QAbstractButton* button)
{
    switch (box->standardButton(button))
    {
    case QMessageBox::Retry:
        return QStringLiteral("Retry");
    case QMessageBox::Close:
        return QStringLiteral("Close");
    case QMessageBox::Ok:
        return QStringLiteral("OK");
    case QMessageBox::Cancel:
        return QStringLiteral("Cancel");
    default:
        return QStringLiteral("?");
    }
}

// Reads the box into seen, then presses the named button ("Escape" closes it by the key).
ModalDriver::Answer ReadAndPress(BoxSeen* seen, QString press)
{
    // The answer runs later, inside the dialog's own event loop. It keeps the pointer to seen, so
    // the caller's BoxSeen must live until the slot returns; the button name is copied.
    return [seen, press](QWidget* widget)
    {
        auto* box = qobject_cast<QMessageBox*>(widget);
        // An unexpected dialog is closed after the warning, because the slot under test waits
        // until its dialog ends.
        if (!box)
        {
            qWarning("not a message box: %s", widget->metaObject()->className());
            widget->close();
            return;
        }
        seen->text = box->text();
        seen->informative = box->informativeText();
        seen->detailed = box->detailedText();
        seen->icon = box->icon();
        seen->title = box->windowTitle();
        seen->width = box->width();
        // Qt adds the button that unfolds the detailed text with the action role. Skipping that
        // role leaves only the buttons that answer the question.
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) != QMessageBox::ActionRole)
                seen->buttons.append(ButtonName(box, button));
        // The order of buttons can differ with the platform's layout. Sorting gives one fixed
        // order to compare with, such as Close before Retry.
        seen->buttons.sort();
        seen->defaultButton = box->defaultButton() ? ButtonName(box, box->defaultButton()) : QString();
        // Everything has been read by now, since the key may end the dialog. Escape takes its own
        // path to show what the box answers when no button is clicked.
        if (press == QLatin1String("Escape"))
        {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton* button : box->buttons())
            if (ButtonName(box, button) == press)
            {
                // Returns right after the click: it ends the box, and the loop must not go on over
                // its buttons.
                button->click();
                return;
            }
        // No button has the wanted name. The box is closed so that the slot does not go on waiting
        // for an answer.
        box->close();
    };
}
} // namespace

// The tests call the window's slots directly and look at its widgets and signals. Window,
// controller double and dialog driver are made anew for each test, so counters, labels and queued
// answers start from the beginning.
class tst_WindowStatus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ModuleError_data();
    void ModuleError();
    void OfflineQuestion_data();
    void OfflineQuestion();
    void Selection_data();
    void Selection();
    void Messages_data();
    void Messages();
    void FatalErrorCloses();
    void PlaybackErrorInLabel();

    void StatusTexts_data();
    void StatusTexts();
    void FaultEntersInitialization();
    void MasterIcons_data();
    void MasterIcons();
    void MasterTime_data();
    void MasterTime();
    void MissingArrivals();
    void LostFrames_data();
    void LostFrames();
    void QuietWindowThenOneLoss();
    void OfflineKeepsItsIcon();
    void DiskGauge();
    void Modes();
    void ModeButtonReconnects_data();
    void ModeButtonReconnects();

private:
    // Looks a child up by type and object name. Gives null when there is none, after a warning
    // that names both.
    template <typename T> T* Find(const char* name)
    {
        T* widget = _view->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qWarning("no %s named %s", T::staticMetaObject.className(), name);
        return widget;
    }
    bool IconIs(const char* button, const QString& file);
    void Ticks(int count);

    // The window is given this pointer in init(), and cleanup() deletes the two separately, the
    // window first.
    ViewControllerDouble* _controller = nullptr;
    ExposedView* _view = nullptr;
    ModalDriver* _driver = nullptr;
};

void tst_WindowStatus::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The C library reads TZ again only when tzset is called. With both lines, local time is UTC
    // whatever zone the machine is set to.
    qputenv("TZ", "UTC");
    tzset();
    Hv::Tool::Initializer::RegisterTypes();
    ConnectWarnings::Install();
}

void tst_WindowStatus::init()
{
    _controller = new ViewControllerDouble();
    _view = new ExposedView();
    _view->SetController(_controller);
    // A new driver for each test starts with no answers given, which the comparisons of Answered
    // with 0 and 1 rely on.
    _driver = new ModalDriver();
}

void tst_WindowStatus::cleanup()
{
    // An answer still in the queue means that a dialog the test expected never opened.
    QCOMPARE(_driver->Pending(), 0);
    delete _driver;
    _driver = nullptr;
    delete _view;
    _view = nullptr;
    delete _controller;
    _controller = nullptr;
    // Collected after all three objects are deleted, so warnings from their destruction are
    // included.
    const QStringList warnings = ConnectWarnings::Take();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

bool tst_WindowStatus::IconIs(const char* button, const QString& file)
{
    // QIcon has no comparison operator, so both icons are drawn at 16 pixels and their images
    // compared. The expected one comes from the resource file of that name.
    return Find<QAbstractButton>(button)->icon().pixmap(16).toImage() ==
           QIcon(QStringLiteral(":/Icons/Resources/") + file).pixmap(16).toImage();
}

void tst_WindowStatus::Ticks(int count)
{
    // Calls the periodic update by hand, so a test of a ten-tick window needs no real waiting and
    // knows exactly how many updates have run.
    for (int i = 0; i < count; ++i)
        _view->StatusUpdateFunction();
}

// ---------------------------------------------------------------- dialogs

void tst_WindowStatus::ModuleError_data()
{
    QTest::addColumn<bool>("retry");
    QTest::addColumn<QString>("press");
    // Kept as an int, so a failed comparison prints the number of the status.
    QTest::addColumn<int>("answer");

    QTest::newRow("retry allowed, Retry") << true << "Retry" << int(ModuleStatus::InProgress);
    QTest::newRow("retry allowed, Close") << true << "Close" << int(ModuleStatus::Failed);
    // Escape must give the same answer as Close, also when Retry is the default button.
    QTest::newRow("retry allowed, Escape") << true << "Escape" << int(ModuleStatus::Failed);
    QTest::newRow("no retry, Close") << false << "Close" << int(ModuleStatus::Failed);
    QTest::newRow("no retry, Escape") << false << "Escape" << int(ModuleStatus::Failed);
}

void tst_WindowStatus::ModuleError()
{
    QFETCH(bool, retry);
    QFETCH(QString, press);
    QFETCH(int, answer);

    const ErrorHandler error(nullptr, 4001, QStringLiteral("camera 21"), retry);
    BoxSeen seen;
    // The answer must be queued and the spy set before the slot is called: the slot does not
    // return until the dialog is answered, and the signal is out by then.
    _driver->Queue(ReadAndPress(&seen, press));
    QSignalSpy solved(_view, &GeneralView::ModuleErrorSolved);
    _view->OnModuleErrorOccurred(error);

    QCOMPARE(solved.size(), 1);
    // The signal carries the decision as a status: Retry gives InProgress, and Close or Escape
    // gives Failed.
    QCOMPARE(int(solved.first().first().value<ModuleStatus>()), answer);
    QCOMPARE(seen.text, ErrorHandler::GetCodeText(4001));
    // The short text comes from the code alone, while the details hold the error's whole message.
    QCOMPARE(seen.detailed, error.GetMessage());
    QVERIFY(seen.width >= 350);
    // With retry allowed, the box is a question with two buttons and Retry as default. Without it,
    // the same error becomes a critical message that only announces the closing.
    if (retry)
    {
        QCOMPARE(seen.informative, QStringLiteral("Do you want to retry?"));
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.buttons, QStringList({QStringLiteral("Close"), QStringLiteral("Retry")}));
        QCOMPARE(seen.defaultButton, QStringLiteral("Retry"));
    }
    else
    {
        QCOMPARE(seen.informative, QStringLiteral("Application will close"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QStringList(QStringLiteral("Close")));
        QCOMPARE(seen.defaultButton, QStringLiteral("Close"));
    }
}

void tst_WindowStatus::OfflineQuestion_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("answer");
    QTest::newRow("OK") << "OK" << int(ModuleStatus::Offline);
    QTest::newRow("Cancel") << "Cancel" << int(ModuleStatus::Failed);
    // Leaving the question by Escape counts as Cancel and must not switch to offline mode.
    QTest::newRow("Escape") << "Escape" << int(ModuleStatus::Failed);
}

void tst_WindowStatus::OfflineQuestion()
{
    QFETCH(QString, press);
    QFETCH(int, answer);
    BoxSeen seen;
    _driver->Queue(ReadAndPress(&seen, press));
    QSignalSpy solved(_view, &GeneralView::ModuleOfflineSolved);
    _view->OnModuleOfflineRequest();
    QCOMPARE(solved.size(), 1);
    QCOMPARE(int(solved.first().first().value<ModuleStatus>()), answer);
    QCOMPARE(seen.text, QStringLiteral("Do you want to run the application in offline mode?"));
    QCOMPARE(seen.informative, QStringLiteral("Offline mode"));
    QCOMPARE(seen.icon, QMessageBox::Question);
    // Alphabetical, as ReadAndPress sorts the names; this is not the order on the screen.
    QCOMPARE(seen.buttons, QStringList({QStringLiteral("Cancel"), QStringLiteral("OK")}));
}

void tst_WindowStatus::Selection_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("choose"); // -1 cancels
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("master");

    const QStringList cameras = {QStringLiteral("21000001"), QStringLiteral("21000002")};
    QTest::newRow("second camera") << 5200 << "camera" << cameras << 1 << "Select one of detected camera"
                                   << int(ModuleStatus::Ready) << "21000002";
    QTest::newRow("first camera") << 5200 << "camera" << cameras << 0 << "Select one of detected camera"
                                  << int(ModuleStatus::Ready) << "21000001";
    // A cancelled choice still reports the first entry, but with Failed. A receiver has to look at
    // the status before it uses the name.
    QTest::newRow("cancelled") << 5200 << "camera" << cameras << -1 << "Select one of detected camera"
                               << int(ModuleStatus::Failed) << "21000001";
    // The label depends on the code: 5200 asks for a choice and puts the subject at its end, while
    // 17 gives the general text.
    QTest::newRow("other code, no subject")
        << 17 << "" << cameras << -1 << "No text is available" << int(ModuleStatus::Failed) << "21000001";
    // With an empty list the dialog still opens, and the name reported with Failed is empty.
    QTest::newRow("no options") << 5200 << "Corvisk" << QStringList() << -1
                                << "Select one of detected Corvisk" << int(ModuleStatus::Failed) << "";
}

void tst_WindowStatus::Selection()
{
    QFETCH(int, code);
    QFETCH(QString, subject);
    QFETCH(QStringList, options);
    QFETCH(int, choose);
    QFETCH(QString, label);
    QFETCH(int, answer);
    QFETCH(QString, master);

    QString seenLabel;
    QString seenTitle;
    QStringList seenItems;
    // Starts as true, so the final check passes only if the dialog was really read and said that
    // its list is fixed.
    bool editable = true;
    // Taking the locals by reference is fine here, because OnModuleSelectionRequired returns only
    // after this answer has run.
    _driver->Queue(
        [&](QWidget* widget)
        {
            auto* dialog = qobject_cast<QInputDialog*>(widget);
            QVERIFY(dialog);
            seenLabel = dialog->labelText();
            seenTitle = dialog->windowTitle();
            seenItems = dialog->comboBoxItems();
            editable = dialog->isComboBoxEditable();
            // A negative index stands for the user's cancel, so no entry is picked.
            if (choose < 0)
            {
                dialog->reject();
                return;
            }
            // Picks the entry in the dialog's own combo box, as a user would. accept() then hands
            // that text on: index 1 gives "21000002".
            dialog->findChild<QComboBox*>()->setCurrentIndex(choose);
            dialog->accept();
        });
    QSignalSpy solved(_view, &GeneralView::ModuleSelectionSolved);
    _view->OnModuleSelectionRequired(SelectionHandler(code, subject, options));
    QCOMPARE(solved.size(), 1);
    QCOMPARE(int(solved.first().at(0).value<ModuleStatus>()), answer);
    // The second argument of the signal is the chosen text, not its index.
    QCOMPARE(solved.first().at(1).toString(), master);
    QCOMPARE(seenLabel, label);
    QCOMPARE(seenTitle, QStringLiteral("Selection requested"));
    QCOMPARE(seenItems, options);
    QVERIFY(!editable);
}

void tst_WindowStatus::Messages_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("icon");

    // Type 2 puts "Critical error" before the text. The colon appears only when there is a text,
    // as the next row shows.
    QTest::newRow("critical") << 2 << "Link lost"
                              << "Critical error: Link lost" << int(QMessageBox::Critical);
    QTest::newRow("critical, no text") << 2 << ""
                                       << "Critical error" << int(QMessageBox::Critical);
    QTest::newRow("information") << 1 << "Saved"
                                 << "Saved" << int(QMessageBox::Information);
    // Types 0, -1 and 3 show the text as it is, without an icon.
    QTest::newRow("plain 0") << 0 << "Hello"
                             << "Hello" << int(QMessageBox::NoIcon);
    QTest::newRow("plain -1") << -1 << "Hello"
                              << "Hello" << int(QMessageBox::NoIcon);
    QTest::newRow("plain 3") << 3 << "Hello"
                             << "Hello" << int(QMessageBox::NoIcon);
    // A type outside the known ones is still shown, marked by a prefix, so the message is not
    // lost.
    QTest::newRow("undefined 7") << 7 << "Odd"
                                 << "Undefined code: Odd" << int(QMessageBox::NoIcon);
}

void tst_WindowStatus::Messages()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(int, icon);
    BoxSeen seen;
    _driver->Queue(ReadAndPress(&seen, QStringLiteral("Close")));
    // Watches the window's signals during the call. A message only informs, so unlike the error
    // dialogs it must not send an answer.
    ViewSignalSpies all(_view);
    _view->OnModuleMessageOccurred(MessageHandler(type, text));
    // Exactly one box was shown and answered.
    QCOMPARE(_driver->Answered, 1);
    QCOMPARE(seen.text, shown);
    QCOMPARE(int(seen.icon), icon);
    QCOMPARE(seen.buttons, QStringList(QStringLiteral("Close")));
    QCOMPARE(seen.defaultButton, QStringLiteral("Close"));
    QCOMPARE(all.Emitted(), QStringList());
}

void tst_WindowStatus::FatalErrorCloses()
{
    BoxSeen seen;
    _driver->Queue(ReadAndPress(&seen, QStringLiteral("Close")));
    // Close must be sent once the operator has answered the box. There is no retry on this path,
    // whatever the error.
    QSignalSpy close(_view, &GeneralView::Close);
    _view->OnClosing(ErrorHandler(nullptr, 4001));
    QCOMPARE(close.size(), 1);
    QCOMPARE(seen.text, ErrorHandler::GetCodeText(4001));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QStringList(QStringLiteral("Close")));
}

void tst_WindowStatus::PlaybackErrorInLabel()
{
    auto* name = Find<QLabel>("PlaybackFileNameLabel");
    auto* duration = Find<QLabel>("PlaybackFileDurationLabel");
    // Both labels are filled first, so that their replacement or clearing can be seen.
    name->setText(QStringLiteral("/v/a.kel"));
    duration->setText(QStringLiteral("00:00:10.000"));
    _view->OnPlaybackErrorOccurred(
        ErrorHandler(nullptr, 4013, QStringLiteral("bad <b>file</b> & co"), false));
    // The label shows rich text because of the red colour, so the error's own text has to be
    // escaped. Otherwise "<b>" would be taken as markup: it must arrive as "&lt;b&gt;", and "&" as
    // "&amp;".
    QCOMPARE(name->text(),
             QStringLiteral("<font color = 'red'>bad &lt;b&gt;file&lt;/b&gt; &amp; co< / font>"));
    QCOMPARE(duration->text(), QString());
    // A playback error is reported in the label alone, with no dialog for the operator to answer.
    QCOMPARE(_driver->Answered, 0);

    // Code -1 carries no error to show: it empties both labels and so removes the earlier red
    // text.
    _view->OnPlaybackErrorOccurred(ErrorHandler(nullptr, -1));
    QCOMPARE(name->text(), QString());
    QCOMPARE(duration->text(), QString());
}

// ---------------------------------------------------------------- status strip

void tst_WindowStatus::StatusTexts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    // The index is the numeric value of the status, so the order must follow the enum. Entry 7 is
    // "Ready", for example, and the entries at both ends, 0 and 16, are values without a text of
    // their own.
    const char* texts[] = {"Unknown status",
                           "Fault",
                           "Check environment",
                           "Creating modules",
                           "Initializing environment",
                           "Connecting modules",
                           "Start application",
                           "Ready",
                           "Preview",
                           "Playback",
                           "Follow",
                           "Recording",
                           "Recording paused",
                           "Connected to master",
                           "Connection error",
                           "Closing",
                           "Unknown status"};
    // Runs through all 17 entries, both ends included. A new status needs its text in the array
    // and a new upper limit here.
    for (int status = 0; status <= 16; ++status)
        QTest::newRow(qPrintable(QString::number(status))) << status << QString::fromLatin1(texts[status]);
}

void tst_WindowStatus::StatusTexts()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    _view->OnApplicationStatusChanged(ApplicationStatus(status));
    QCOMPARE(Find<QLabel>("StatusLabel")->text(), text);
}

void tst_WindowStatus::FaultEntersInitialization()
{
    // The text before any status has been reported. It differs from the "Initialization" that the
    // mode of that name writes.
    QCOMPARE(Find<QLabel>("StatusLabel")->text(), QStringLiteral("Initializing"));
    // Online first, because it enables the tabs. Only then can the test see that the fault
    // disables them.
    _view->OnApplicationModeChanged(ApplicationMode::Online);
    QVERIFY(Find<QWidget>("RecordingTab")->isEnabled());
    _view->OnApplicationStatusChanged(ApplicationStatus::Fault);
    // Entering initialization mode writes its own name into this label, as Modes() shows. The
    // fault must still be readable afterwards.
    QCOMPARE(Find<QLabel>("StatusLabel")->text(), QStringLiteral("Fault"));
    QVERIFY(!Find<QWidget>("RecordingTab")->isEnabled());
    QVERIFY(!Find<QWidget>("PlaybackTab")->isEnabled());
}

void tst_WindowStatus::MasterIcons_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("icon");
    QTest::newRow("disconnected") << 0 << "Disconnected.png";
    QTest::newRow("connection error") << 1 << "ConnectionError.png";
    QTest::newRow("idle") << 2 << "Idle.bmp";
    QTest::newRow("ready") << 3 << "Ready.bmp";
    QTest::newRow("running") << 4 << "Running.bmp";
    QTest::newRow("arrival") << 5 << "Arrival.bmp";
    // Values on either side of 0 to 5 fall back to the general connected icon.
    QTest::newRow("beyond") << 6 << "Connected.png";
    QTest::newRow("negative") << -1 << "Connected.png";
}

void tst_WindowStatus::MasterIcons()
{
    QFETCH(int, state);
    QFETCH(QString, icon);
    // The cast lets values outside the listed states, such as 6 and -1, reach the slot.
    _view->OnControlMasterStatusChanged(ControlStatus(state));
    QVERIFY(IconIs("ControlMasterStatusButton", icon));
    // A controller not started follows no master.
    QCOMPARE(Find<QAbstractButton>("ControllMasterNameButton")->text(),
             _controller->GetControlledRecordingMaster());
}

void tst_WindowStatus::MasterTime_data()
{
    QTest::addColumn<qulonglong>("time");
    QTest::addColumn<QString>("text");
    // Milliseconds since midnight: 12 * 3600 + 34 * 60 + 56 = 45296 seconds, times 1000.
    QTest::newRow("12:34:56") << qulonglong(45296000) << "12:34:56";
    // Only the lower 32 bits hold the time of day, so adding 2^32 must not change the text. The
    // sum is formed before the value enters the row, since + binds tighter than <<.
    QTest::newRow("high bits ignored") << (qulonglong(1) << 32) + 45296000 << "12:34:56";
    QTest::newRow("midnight") << qulonglong(0) << "00:00:00";
    // The milliseconds are cut off, not rounded: 86399999 stays at 23:59:59.
    QTest::newRow("last millisecond") << qulonglong(86399999) << "23:59:59";
    // One millisecond more is no longer a time of day, and the button is left without text.
    QTest::newRow("a whole day") << qulonglong(86400000) << "";
}

void tst_WindowStatus::MasterTime()
{
    QFETCH(qulonglong, time);
    QFETCH(QString, text);
    _view->OnControlMasterTimeUpdate(time);
    QCOMPARE(Find<QAbstractButton>("ControlMasterTimeButton")->text(), text);
}

void tst_WindowStatus::MissingArrivals()
{
    _view->OnControlErrorOccurred(ErrorHandler(nullptr, 4203));
    // Error 4202 lies between two 4203 and must not be counted, so three errors give 2.
    _view->OnControlErrorOccurred(ErrorHandler(nullptr, 4202));
    _view->OnControlErrorOccurred(ErrorHandler(nullptr, 4203));
    QCOMPARE(Find<QLabel>("MissingArrivalCountLabel")->text(), QStringLiteral("2"));
}

void tst_WindowStatus::LostFrames_data()
{
    // Frames that arrived well. The base for the share is these plus the lost ones: 992 + 5 + 2 +
    // 1 = 1000, of which 8 are lost, so 0.8%.
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("corrupted");
    QTest::addColumn<int>("empty");
    QTest::addColumn<int>("timedOut");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("icon");

    QTest::newRow("eight of a thousand")
        << 992 << 5 << 2 << 1 << "Lost frames for last 10 sec: 8(0.8%)\nEmpty: 2\nCorrupted: 5\nTimeout: 1"
        << "OnlineMedium.png";
    // Ten lost frames give the poor icon. The share alone does not decide it: 1 of 100 is 1.0% as
    // well, and QuietWindowThenOneLoss expects the medium icon for it.
    QTest::newRow("ten") << 990 << 10 << 0 << 0
                         << "Lost frames for last 10 sec: 10(1.0%)\nEmpty: 0\nCorrupted: 10\nTimeout: 0"
                         << "OnlinePoor.png";
    // Without a loss the tooltip is emptied and not filled with zeros.
    QTest::newRow("none") << 1000 << 0 << 0 << 0 << ""
                          << "OnlineGood.png";
}

void tst_WindowStatus::LostFrames()
{
    QFETCH(int, shown);
    QFETCH(int, corrupted);
    QFETCH(int, empty);
    QFETCH(int, timedOut);
    QFETCH(QString, tooltip);
    QFETCH(QString, icon);

    // The check changes the button in online mode; offline it keeps its icon and tooltip, as
    // OfflineKeepsItsIcon shows.
    _view->OnApplicationModeChanged(ApplicationMode::Online);
    for (int i = 0; i < shown; ++i)
        _view->OnNewStreamingFrame(Hv::Entity::DeviceFrame());
    // Each kind of loss has its own error code: 4007 counts as corrupted, 4008 as empty and 5213
    // as timeout.
    for (int i = 0; i < corrupted; ++i)
        _view->OnCameraErrorOccurred(ErrorHandler(nullptr, 4007));
    for (int i = 0; i < empty; ++i)
        _view->OnCameraErrorOccurred(ErrorHandler(nullptr, 4008));
    for (int i = 0; i < timedOut; ++i)
        _view->OnCameraErrorOccurred(ErrorHandler(nullptr, 5213));
    _view->OnCameraErrorOccurred(ErrorHandler(nullptr, 4001)); // not a lost frame

    auto* mode = Find<QAbstractButton>("ModeButton");
    // A marker text. As long as it is still there, the check has not run.
    mode->setToolTip(QStringLiteral("before"));
    // Ten ticks must leave the button alone; the eleventh makes the check. This fixes the exact
    // length of the window.
    Ticks(10);
    QCOMPARE(mode->toolTip(), QStringLiteral("before"));
    Ticks(1);
    QCOMPARE(mode->toolTip(), tooltip);
    QVERIFY(IconIs("ModeButton", icon));
}

void tst_WindowStatus::QuietWindowThenOneLoss()
{
    _view->OnApplicationModeChanged(ApplicationMode::Online);
    for (int i = 0; i < 50; ++i)
        _view->OnNewStreamingFrame(Hv::Entity::DeviceFrame());
    // The eleventh tick does check, but finds 50 good frames and no loss.
    Ticks(11);
    auto* mode = Find<QAbstractButton>("ModeButton");
    QCOMPARE(mode->toolTip(), QString());
    // Nothing was reset: the next tick checks again, over every frame since the start.
    for (int i = 0; i < 49; ++i)
        _view->OnNewStreamingFrame(Hv::Entity::DeviceFrame());
    _view->OnCameraErrorOccurred(ErrorHandler(nullptr, 4008));
    Ticks(1);
    // 50 + 49 good frames and 1 lost make 100, so 1.0%. Had the quiet check reset the counters,
    // the base would be 50 and the text would say 2.0%.
    QCOMPARE(mode->toolTip(),
             QStringLiteral("Lost frames for last 10 sec: 1(1.0%)\nEmpty: 1\nCorrupted: 0\nTimeout: 0"));
    QVERIFY(IconIs("ModeButton", QStringLiteral("OnlineMedium.png")));
    // Reset after a loss: ten quiet ticks before the next check.
    Ticks(10);
    // The icon of the last check stays for the whole window. It may not turn good before the next
    // check has found no loss.
    QVERIFY(IconIs("ModeButton", QStringLiteral("OnlineMedium.png")));
    Ticks(1);
    QVERIFY(IconIs("ModeButton", QStringLiteral("OnlineGood.png")));
}

void tst_WindowStatus::OfflineKeepsItsIcon()
{
    _view->OnApplicationModeChanged(ApplicationMode::Offline);
    QVERIFY(IconIs("ModeButton", QStringLiteral("Offline.png")));
    _view->OnCameraErrorOccurred(ErrorHandler(nullptr, 4007));
    // Twelve ticks go past the point where an online window would have checked, so the loss would
    // show by now.
    Ticks(12);
    QVERIFY(IconIs("ModeButton", QStringLiteral("Offline.png")));
    QCOMPARE(Find<QAbstractButton>("ModeButton")->toolTip(), QStringLiteral("Application mode"));
}

void tst_WindowStatus::DiskGauge()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    auto* gauge = Find<QProgressBar>("DiskUsage");
    auto* clock = Find<QLabel>("Time");
    // No recordings folder is known yet, so the gauge stays at 0, while the same tick already sets
    // the clock.
    Ticks(1);
    QCOMPARE(gauge->value(), 0);
    QVERIFY(clock->text() != QStringLiteral("00/00/0000 00:00"));
    // Parsing the text back proves the format, which a comparison with the current time could miss
    // by a second.
    QVERIFY(QDateTime::fromString(clock->text(), QStringLiteral("dd/MM/yyyy HH:mm:ss")).isValid());

    // A recordings folder not made yet: the volume of its nearest existing parent.
    Hv::Entity::Bucket recording;
    // Two levels are missing below the temporary folder, so the search for an existing parent has
    // to climb more than one step.
    recording.Add(QStringLiteral("BaseDir"), folder.path() + QStringLiteral("/not/yet"));
    _view->OnRecordingParametersChanged(Hv::Setting::VideoProcessorSettings(recording));
    Ticks(1);
    const QStorageInfo volume(folder.path());
    QVERIFY(volume.isValid() && volume.isReady());
    // Counted in MiB, because a progress bar holds an int: a volume of 500 GiB is 512000 here,
    // while its bytes would not fit.
    const qint64 total = volume.bytesTotal() / 1024 / 1024;
    QCOMPARE(gauge->maximum(), int(total));
    // Other tests write meanwhile: the used space is close to what the volume says now.
    const qint64 used = total - QStorageInfo(folder.path()).bytesAvailable() / 1024 / 1024;
    // Allows 64 MiB either way, since the gauge and this line read the volume at different
    // moments.
    QVERIFY2(qAbs(gauge->value() - used) <= 64,
             qPrintable(QStringLiteral("%1 vs %2").arg(gauge->value()).arg(used)));
}

void tst_WindowStatus::Modes()
{
    auto* recordingTab = Find<QWidget>("RecordingTab");
    auto* playbackTab = Find<QWidget>("PlaybackTab");
    auto* status = Find<QLabel>("StatusLabel");

    // The steps build on each other: both tabs off, then only playback, then both on. Each mode is
    // entered from the state the one before has left.
    _view->OnApplicationModeChanged(ApplicationMode::Initialization);
    QVERIFY(!recordingTab->isEnabled());
    QVERIFY(!playbackTab->isEnabled());
    QCOMPARE(status->text(), QStringLiteral("Initialization"));

    _view->OnApplicationModeChanged(ApplicationMode::Offline);
    // Offline there is nothing to record from, but recordings already made can still be played.
    QVERIFY(!recordingTab->isEnabled());
    QVERIFY(playbackTab->isEnabled());
    QCOMPARE(status->text(), QStringLiteral("Offline"));
    // The about page is filled without a status timer.
    QCOMPARE(Find<QWidget>("LibraryVersionsLabelTextEdit")
                 ->property("plainText")
                 .toString()
                 .count(QLatin1Char('\n')),
             15);

    _view->OnApplicationModeChanged(ApplicationMode::Online);
    QVERIFY(recordingTab->isEnabled());
    QVERIFY(playbackTab->isEnabled());
    QVERIFY(IconIs("ModeButton", QStringLiteral("OnlineGood.png")));
    // Ticks() is not called here: going online must by itself lead to regular updates, so the test
    // waits for the clock to change.
    QTRY_VERIFY(Find<QLabel>("Time")->text() != QStringLiteral("00/00/0000 00:00"));

    // Shutdown is no mode the form shows.
    _view->OnApplicationModeChanged(ApplicationMode::Shutdown);
    // The tab keeps the state that online mode gave it.
    QVERIFY(recordingTab->isEnabled());
}

void tst_WindowStatus::ModeButtonReconnects_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("reconnects");
    // A click asks for a new connection as long as the application is not online: once in
    // initialization and offline, not at all when online.
    QTest::newRow("initialization") << int(ApplicationMode::Initialization) << 1;
    QTest::newRow("offline") << int(ApplicationMode::Offline) << 1;
    QTest::newRow("online") << int(ApplicationMode::Online) << 0;
}

void tst_WindowStatus::ModeButtonReconnects()
{
    QFETCH(int, mode);
    QFETCH(int, reconnects);
    // Sets the mode on the controller, without a call to the window's OnApplicationModeChanged, so
    // the answer to the click has to follow the controller's mode.
    _controller->SetApplicationMode(ApplicationMode(mode));
    QSignalSpy reconnect(_view, &GeneralView::ReconnectCamera);
    Find<QAbstractButton>("ModeButton")->click();
    QCOMPARE(reconnect.size(), reconnects);
}

QTEST_MAIN(tst_WindowStatus)
#include "tst_WindowStatus.moc"
