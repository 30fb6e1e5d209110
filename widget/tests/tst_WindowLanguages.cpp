// The form's languages and about page on real widgets (offscreen), with the
// translations compiled beside the test program and the system locale fr_BE
// set through the environment: which language is loaded at the first fill,
// what a language change retranslates, one sample per translation context in
// every language, the storage folder list and the library list.

#include "ViewTestSupport.h"

#include "tool/Initializer.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using Hv::Enum::ApplicationMode;

namespace
{
// Counts the language changes a widget is told of.
class LanguageChanges : public QObject
{
public:
    // Goes up by one for each LanguageChange event sent to an object this filter is installed on.
    // It is never reset, so a new counter is needed for a new measurement.
    int count = 0;

protected:
    // An event filter sees an event before the watched object does. Handing the result of the base
    // class back, which is false, lets the widget still process the event, so counting does not
    // alter what is being tested.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// The text Qt gives a question box's Retry button.
QString RetryButtonText()
{
    // The box is never shown. The button gets its text when it is added, so a new box is made on
    // every call to pick up the language installed at that moment.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Retry);
    return box.button(QMessageBox::Retry)->text();
}
} // namespace

// Fixture in which every test function, and every data row of one, gets its own controller and
// view from init(). Installed translators and the default locale belong to the process rather than
// to the view, so a test sets the language it needs before it reads any text.
class tst_WindowLanguages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void StartingLanguage_data();
    void StartingLanguage();
    void FrenchRetranslatesTheForm();
    void EveryLanguageTranslatesEachContext_data();
    void EveryLanguageTranslatesEachContext();
    void SameLanguageAgainChangesNothing();
    void MissingTranslationKeepsEnglish();

    void StorageFolders();
    void UnwritableFolderRefused();
    void LibraryList();

private:
    // Returns the codes of all ticked entries instead of the first one found, so comparing with a
    // one-element list also proves that no second language is ticked.
    QStringList Ticked() const;
    // Looks the tabs up by object name in the live form. The callers use the result without a null
    // check, so renaming the widget in the form means renaming it here too.
    QTabWidget* Tabs() const
    {
        return _view->findChild<QTabWidget*>(QStringLiteral("DistanceMeasurementTabs"));
    }

    // Both objects are owned by the fixture through raw pointers: made in init(), deleted in
    // cleanup(), and valid only between the two.
    ViewControllerDouble* _controller = nullptr;
    ExposedView* _view = nullptr;
};

void tst_WindowLanguages::initTestCase()
{
    // Points the settings and data locations of QStandardPaths at test folders, so a run does not
    // touch the user's own. It has to come before anything asks for such a path.
    QStandardPaths::setTestModeEnabled(true);
    Hv::Tool::Initializer::RegisterTypes();
    ConnectWarnings::Install();
    // A failure in initTestCase() skips all the tests, so a missing translation file is reported
    // once, with this message, instead of as many wrong texts.
    QVERIFY2(
        QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/translations/Kelvaro_fr.qm")),
        "the translations are built beside the test program");
    // Confirms that the environment set in main() reached Qt. The row with saved "de" expects
    // "fr", which can only come from this system locale.
    QCOMPARE(QLocale::system().name(), QStringLiteral("fr_BE"));
}

void tst_WindowLanguages::init()
{
    // The controller comes first because the view is handed a pointer to it, and the view must
    // have it before a test calls any of the Fill functions.
    _controller = new ViewControllerDouble();
    _view = new ExposedView();
    _view->SetController(_controller);
}

void tst_WindowLanguages::cleanup()
{
    // The view goes first, while the controller it points to still exists. Setting the pointers to
    // null keeps a stale address from reaching the next test.
    delete _view;
    _view = nullptr;
    delete _controller;
    _controller = nullptr;
    // Loading a language also changes the default locale, which is shared by the whole process.
    // Without this reset the next test would start with the locale of the last one.
    QLocale::setDefault(QLocale::c());
    // Taken after both deletions, so warnings given during destruction count as well. The check
    // stands last because a failing QVERIFY2 returns at once and would skip any cleaning up below
    // it.
    const QStringList warnings = ConnectWarnings::Take();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

QStringList tst_WindowLanguages::Ticked() const
{
    QStringList ticked;
    for (QAction* action : _view->findChild<QMenu*>(QStringLiteral("menuLanguage"))->actions())
        if (action->isChecked())
            ticked.append(action->data().toString());
    return ticked;
}

void tst_WindowLanguages::StartingLanguage_data()
{
    QTest::addColumn<QString>("saved"); // empty: no setting
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("measurement");

    QTest::newRow("unset: the default en wins over the system's fr") << ""
                                                                     << "en"
                                                                     << "Measurement";
    QTest::newRow("saved nl") << "nl"
                              << "nl"
                              << "Meting";
    QTest::newRow("saved ru, listed after the system's fr") << "ru"
                                                            << "ru" << QString::fromUtf8("Измерение");
    // Traced: no translation exists for "de", the system locale fr_BE gives "fr", and the second
    // tab then reads "Mesure". The default "en" is not used here, unlike in the row with no
    // setting at all.
    QTest::newRow("saved without a file: the system's fr") << "de"
                                                           << "fr"
                                                           << "Mesure";
}

void tst_WindowLanguages::StartingLanguage()
{
    QFETCH(QString, saved);
    QFETCH(QString, loaded);
    QFETCH(QString, measurement);

    // With an empty value the key is not added at all, so the first row tests an absent setting
    // and not one that holds an empty text.
    if (!saved.isEmpty())
        _controller->GetApplicationParameters().Add(QStringLiteral("Language"), saved);
    _view->FillLanguages();
    QCOMPARE(Ticked(), QStringList(loaded));
    // The language really loaded is written back to the settings: after starting with "de" the
    // parameter reads "fr".
    QCOMPARE(_controller->GetApplicationParameters().GetString(QStringLiteral("Language")), loaded);
    // Qt posts the language change to the windows, so the tabs are renamed only once the event
    // loop runs. QTRY_COMPARE runs it and retries until the text fits or the time is up.
    QTRY_COMPARE(Tabs()->tabText(1), measurement);

    auto* menu = _view->findChild<QMenu*>(QStringLiteral("menuLanguage"));
    // Six entries for be, en, es, fr, nl and ru, which puts French at index 3. Its text is
    // "French" in every row, so the entry names do not follow the loaded language. A new
    // translation changes this count and perhaps the index.
    QCOMPARE(menu->actions().size(), 6);
    QCOMPARE(menu->actions().at(3)->text(), QStringLiteral("French"));
    QCOMPARE(menu->title(), QString());
    QVERIFY(!menu->icon().isNull());
}

void tst_WindowLanguages::FrenchRetranslatesTheForm()
{
    _controller->GetApplicationParameters().Add(QStringLiteral("Language"), QStringLiteral("fr"));
    _view->FillLanguages();
    QTRY_COMPARE(Tabs()->tabText(0), QStringLiteral("Étalonnage"));
    // This text is set while the program runs, after the language was loaded, so it tests another
    // path than the retranslated tab titles above.
    _view->OnApplicationModeChanged(ApplicationMode::Offline);
    QCOMPARE(_view->findChild<QLabel*>(QStringLiteral("StatusLabel"))->text(), QStringLiteral("Hors ligne"));
    QCOMPARE(_view->findChild<QWidget*>(QStringLiteral("ModeButton"))->toolTip(),
             QStringLiteral("Mode de l'application"));

    // A modal box blocks the call that opens it, so the answer has to be queued before that call.
    // Each queued function handles one dialog, in order.
    ModalDriver driver;
    QString question;
    driver.Queue(
        [&question](QWidget* widget)
        {
            auto* box = qobject_cast<QMessageBox*>(widget);
            question = box->text() + QLatin1Char('|') + box->informativeText();
            box->reject();
        });
    // Returns only after the box was rejected, so the question is filled in by the next line.
    // Title text and informative text are joined by a bar to check both in one comparison.
    _view->OnModuleOfflineRequest();
    QCOMPARE(question,
             QStringLiteral("Voulez-vous lancer l'application en mode hors ligne ?|Mode hors ligne"));

    QString retry;
    driver.Queue(
        [&retry](QWidget* widget)
        {
            retry = qobject_cast<QMessageBox*>(widget)->informativeText();
            widget->close();
        });
    _view->OnModuleErrorOccurred(Hv::Exception::ErrorHandler(nullptr, 4001, QStringLiteral("x"), true));
    QCOMPARE(retry, QStringLiteral("Voulez-vous réessayer ?"));

    // Back to English through the menu.
    for (QAction* action : _view->findChild<QMenu*>(QStringLiteral("menuLanguage"))->actions())
        if (action->data().toString() == QLatin1String("en"))
            action->trigger();
    QTRY_COMPARE(Tabs()->tabText(0), QStringLiteral("Calibration"));
    // Choosing from the menu also saves the choice: the setting was "fr" at the start of this
    // test.
    QCOMPARE(_controller->GetApplicationParameters().GetString(QStringLiteral("Language")),
             QStringLiteral("en"));
}

void tst_WindowLanguages::EveryLanguageTranslatesEachContext_data()
{
    // Each row holds nine texts in the same order as the list built in the test function. A new
    // sample needs an entry at the same position there and in all six rows.
    QTest::addColumn<QString>("code");
    // GeneralViewClass, StatusBar, GeneralView, VideoFileDialog, frame view, the error table, Qt's own
    // button, the listening section, and the camera chooser's label with its subject.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("be") << "be"
                        << QStringList({QString::fromUtf8("Вымярэнне"), QString::fromUtf8("Рэжым праграмы"),
                                        QString::fromUtf8("Аўтаномна"),
                                        QString::fromUtf8("Выберыце файл, каб убачыць звесткі"),
                                        QString::fromUtf8("Кантэкстнае меню"),
                                        QString::fromUtf8("Камеры не выяўлены"),
                                        QString::fromUtf8("Паўтарыць"),
                                        QString::fromUtf8("У сетцы не знойдзена ніводнага Corvisk"),
                                        QString::fromUtf8("Выберыце з выяўленых: камера")});
    QTest::newRow("en") << "en"
                        << QStringList({"Measurement", "Application mode", "Offline",
                                        "Select file to view details", "Context menu", "No cameras detected",
                                        "Retry", "No Corvisk is found on network",
                                        "Select one of detected camera"});
    QTest::newRow("es") << "es"
                        << QStringList({QString::fromUtf8("Medición"),
                                        QString::fromUtf8("Modo de la aplicación"),
                                        QString::fromUtf8("Sin conexión"),
                                        QString::fromUtf8("Seleccione un archivo para ver los detalles"),
                                        QString::fromUtf8("Menú contextual"),
                                        QString::fromUtf8("No se han detectado cámaras"), "Reintentar",
                                        QString::fromUtf8("No se ha encontrado ningún Corvisk en la red"),
                                        QString::fromUtf8("Seleccione uno de los detectados: cámara")});
    QTest::newRow("fr") << "fr"
                        << QStringList({"Mesure", "Mode de l'application", "Hors ligne",
                                        QString::fromUtf8("Choisissez un fichier pour voir les détails"),
                                        "Menu contextuel", QString::fromUtf8("Aucune caméra détectée"),
                                        QString::fromUtf8("Réessayer"),
                                        QString::fromUtf8("Aucun Corvisk n'a été trouvé sur le réseau"),
                                        QString::fromUtf8("Choisissez parmi les appareils détectés : caméra")});
    QTest::newRow("nl") << "nl"
                        << QStringList({"Meting", "Toepassingsmodus", "Offline",
                                        "Kies een bestand om de details te zien", "Contextmenu",
                                        QString::fromUtf8("Geen camera's gevonden"), "Opnieuw proberen",
                                        "Er is geen Corvisk op het netwerk gevonden",
                                        "Kies een van de gevonden: camera"});
    QTest::newRow("ru") << "ru"
                        << QStringList({QString::fromUtf8("Измерение"), QString::fromUtf8("Режим программы"),
                                        QString::fromUtf8("Автономно"),
                                        QString::fromUtf8("Выберите файл, чтобы увидеть сведения"),
                                        QString::fromUtf8("Контекстное меню"),
                                        QString::fromUtf8("Камеры не обнаружены"),
                                        QString::fromUtf8("Повторить"),
                                        QString::fromUtf8("В сети не найдено ни одного Corvisk"),
                                        QString::fromUtf8("Выберите из обнаруженных: камера")});
}

// Loads the language directly, without settings or menu. No waiting is needed, because translate()
// asks the installed translators at once and both dialogs are built after the load.
void tst_WindowLanguages::EveryLanguageTranslatesEachContext()
{
    QFETCH(QString, code);
    QFETCH(QStringList, expected);
    _view->LoadLanguage(code);
    // The subject as the camera layer asks for a choice among several cameras.
    QString chooser;
    ModalDriver driver;
    // If some other kind of dialog appears it is closed as well, so the test does not hang; the
    // chooser text then stays empty and the comparison fails.
    driver.Queue(
        [&](QWidget* widget)
        {
            if (auto* dialog = qobject_cast<QInputDialog*>(widget))
                chooser = dialog->labelText();
            widget->close();
        });
    const QStringList cameras = {QStringLiteral("21830001"), QStringLiteral("21830002")};
    // The subject is passed in English as "camera" and must come out translated inside the label,
    // for example as "caméra" in the French row.
    _view->OnModuleSelectionRequired(Hv::Exception::SelectionHandler(5200, QStringLiteral("camera"), cameras));
    const QStringList translated = {
        QCoreApplication::translate("GeneralViewClass", "Measurement"),
        QCoreApplication::translate("StatusBar", "Application mode"),
        QCoreApplication::translate("GeneralView", "Offline"),
        QCoreApplication::translate("VideoFileDialog", "Select file to view details"),
        QCoreApplication::translate("Hv::Widget::VideoFrameWidget", "Context menu"),
        Hv::Exception::ErrorHandler::GetCodeText(5202),
        RetryButtonText(),
        QCoreApplication::translate("Hv::Controller::Section::ListeningSection", "No Corvisk is found on network"),
        chooser};
    QCOMPARE(translated, expected);
    // The default locale must follow the language too. Its name carries a territory, as in
    // "fr_FR", so only the first two letters are compared with the code.
    QCOMPARE(QLocale().name().left(2), code);
}

void tst_WindowLanguages::SameLanguageAgainChangesNothing()
{
    _controller->GetApplicationParameters().Add(QStringLiteral("Language"), QStringLiteral("es"));
    _view->FillLanguages();
    QTRY_COMPARE(Tabs()->tabText(1), QString::fromUtf8("Medición"));
    // Installed only after the Spanish text has appeared, so the language change of the first fill
    // is not counted.
    LanguageChanges changes;
    _view->installEventFilter(&changes);
    for (QAction* action : _view->findChild<QMenu*>(QStringLiteral("menuLanguage"))->actions())
        if (action->data().toString() == QLatin1String("es"))
            action->trigger();
    // Delivers any posted language change before the count is read. Without it the count could be
    // zero merely because the event was still waiting.
    QCoreApplication::processEvents();
    QCOMPARE(changes.count, 0);
    // Triggering a checkable action normally flips its tick, so this makes sure that choosing the
    // current language again does not leave the menu without one.
    QCOMPARE(Ticked(), QStringList(QStringLiteral("es")));
    // Filling again lists nothing twice.
    _view->FillLanguages();
    QCOMPARE(_view->findChild<QMenu*>(QStringLiteral("menuLanguage"))->actions().size(), 6);
    _view->removeEventFilter(&changes);
}

void tst_WindowLanguages::MissingTranslationKeepsEnglish()
{
    // French comes first so that the step to "de" has something to undo: the tab must go from
    // "Mesure" back to the source text. Loading directly does not fall back on the system
    // language, as the first fill does.
    _view->LoadLanguage(QStringLiteral("fr"));
    QTRY_COMPARE(Tabs()->tabText(1), QStringLiteral("Mesure"));
    _view->LoadLanguage(QStringLiteral("de"));
    QTRY_COMPARE(Tabs()->tabText(1), QStringLiteral("Measurement"));
}

// ---------------------------------------------------------------- about page

void tst_WindowLanguages::StorageFolders()
{
    _view->FillDirectory();
    auto* box = _view->findChild<QComboBox*>(QStringLiteral("FileStorageDirComboBox"));
    QStringList listed;
    for (int i = 0; i < box->count(); ++i)
        listed.append(box->itemText(i));
    // First the folder recordings go to: the recorder's own default while the settings name none.
    const QString current = _controller->GetRecordingParameters().BaseDir;
    // Needed for the next comparison: value(0) gives an empty string for an empty list, which
    // would equal an empty folder.
    QVERIFY(!current.isEmpty());
    QCOMPARE(listed.value(0), current);
    QVERIFY(listed.contains(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                            QStringLiteral("/Kelvaro/Video")));
    QVERIFY(listed.contains(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) +
                            QStringLiteral("/Kelvaro/Video")));
    // A set drops duplicates, so equal sizes mean that no folder is listed twice, even where the
    // current folder is also one of the standard ones.
    QCOMPARE(QSet<QString>(listed.begin(), listed.end()).size(), listed.size());
    for (const QString& folder : listed)
        QVERIFY2(!folder.startsWith(QLatin1String("C:")) && !folder.startsWith(QLatin1String("D:")),
                 qPrintable(folder));

    // Filling again replaces the list.
    _view->FillDirectory();
    // Had the second call appended instead, the count would be twice the size noted from the
    // first.
    QCOMPARE(box->count(), listed.size());
}

void tst_WindowLanguages::UnwritableFolderRefused()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    // A file where the folder would be: it can be neither made nor written.
    const QString blocked = temporary.path() + QStringLiteral("/file");
    // A folder cannot be created below a regular file, whatever rights the user has, so the
    // refusal does not depend on permissions, which an administrator account would pass.
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    ModalDriver driver;
    QString told;
    driver.Queue(
        [&told](QWidget* widget)
        {
            told = qobject_cast<QMessageBox*>(widget)->text();
            widget->close();
        });
    // Read before the attempt, to show that a refused folder leaves the old one in force. It
    // serves again below as the unchanged path.
    const QString before = _controller->GetBaseDir();
    _view->OnFileStorageDirComboBoxIndexChanged(blocked + QStringLiteral("/Video"));
    QVERIFY(told.contains(blocked + QStringLiteral("/Video")));
    QCOMPARE(_controller->GetBaseDir(), before);

    // Empty and unchanged paths ask nothing.
    _view->OnFileStorageDirComboBoxIndexChanged(QString());
    _view->OnFileStorageDirComboBoxIndexChanged(before);
    // The one answered box is the refusal above; the two later calls added none.
    QCOMPARE(driver.Answered, 1);
}

void tst_WindowLanguages::LibraryList()
{
    _view->FillLibrariesInformation();
    const QString text =
        _view->findChild<QPlainTextEdit*>(QStringLiteral("LibraryVersionsLabelTextEdit"))->toPlainText();
    QStringList lines = text.split(QLatin1Char('\n'));
    // The text ends with a line break, so splitting leaves an empty last piece: "a 1\nb 2\n" gives
    // "a 1", "b 2" and "". It is checked and removed here, leaving one line per library.
    QCOMPARE(lines.takeLast(), QString());
    // The order counts, since lines are compared by position and the list returned at the end must
    // equal this one.
    const QStringList names = {"HvCore",     "HvWidget",   "GStreamer",  "PointGrayCamera", "Fennick",
                               "FrameStore", "Pictorix",   "ClipViewer", "ClipCapture",     "LiveFeed",
                               "ClipProbe",  "SubnetLink", "Qt5Core",    "Qt5Gui",          "Qt5Network"};
    // Checked before the loop, which indexes the lines up to 14 and would run past the end of a
    // shorter list.
    QCOMPARE(lines.size(), 15);
    // Our modules beside the program carry the program's version, the Qt libraries Qt's;
    // the two that are not part of this build show none.
    for (int i = 0; i < 15; ++i)
    {
        // Written out here, so it has to be changed together with the program's version.
        QString version = QStringLiteral("1.0.5.0");
        if (names[i].startsWith(QLatin1String("Qt5")))
            version = QString::fromLatin1(qVersion()) + QStringLiteral(".0");
        else if (names[i] == QLatin1String("Fennick") || names[i] == QLatin1String("Pictorix"))
            version.clear();
        // The space stays even when the version is empty, so the expected line for Fennick is
        // "Fennick " with a trailing space.
        QCOMPARE(lines[i], names[i] + QStringLiteral(" ") + version);
    }
    QCOMPARE(_view->FillLibrariesList(), names);
}

int main(int argc, char** argv)
{
    // The system language the form falls back on.
    qputenv("LC_ALL", "fr_BE.UTF-8");
    // LC_ALL takes precedence over LANG. Both are set before the application object exists,
    // because Qt reads the locale from the environment, and this is why main() is written out
    // instead of using the QTEST_MAIN macro.
    qputenv("LANG", "fr_BE.UTF-8");
    QApplication application(argc, argv);
    tst_WindowLanguages test;
    // The result is the number of failed tests, or nonzero on other errors, and becomes the exit
    // code, so a test runner sees zero only when all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WindowLanguages.moc"
