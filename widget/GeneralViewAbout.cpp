// The about page: languages, the storage folder, the support line and the module versions.

#include "GeneralView.h"

#include "ui_GeneralView.h"

#include "controller/GenericController.h"
#include "ControllerQueries.h"
#include "moduleversion/ModuleVersion.h"

#include <QActionGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>

// ---------------------------------------------------------------- about page, languages and storage folder

void GeneralView::FillAboutPage()
{
    // The languages come first because the module names filled in last go through tr() and so need
    // the translators in place. A repeated call refills the other three parts but leaves the
    // language menu as it is.
    FillLanguages();
    FillDirectory();
    FillSupportLink();
    FillLibrariesInformation();
}

// Falls back to Qt's application name while no controller is set. The result is the prefix of the
// translation files, a folder name in the storage paths and the start of the mail subject.
QString GeneralView::ApplicationName() const
{
    return _controller ? _controller->GetApplicationName() : QCoreApplication::applicationName();
}

QString GeneralView::SystemLanguage()
{
    const QString name = QLocale::system().name();
    const int cut = name.lastIndexOf(QLatin1Char('_'));
    // "de_DE" becomes "de"; a name without an underscore, such as "C", is returned whole.
    return cut < 0 ? name : name.left(cut);
}

void GeneralView::FillLanguages()
{
    // A second pass would add each language to the menu again.
    if (_languagesFilled)
        return;
    auto* group = new QActionGroup(_ui->menuLanguage);
    group->setExclusive(true);
    // The group's triggered signal follows the operator's choice, not setChecked(), so the check
    // marks set below do not come back through onLanguageChanged.
    connect(group, &QActionGroup::triggered, this, &GeneralView::onLanguageChanged);

    // Read before the loop, because LoadLanguage overwrites the "Language" parameter when it loads
    // the system language.
    QString saved = QStringLiteral("en");
    if (_controller)
        saved = _controller->GetApplicationParameters().GetString(QStringLiteral("Language"), saved);
    const QString system = SystemLanguage();

    _translationsFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    const QStringList files =
        QDir(_translationsFolder).entryList(QStringList(ApplicationName() + QStringLiteral("*.qm")));
    bool savedFound = false;
    for (const QString& file : files)
    {
        // The code lies between the first "_" and the last ".".
        const int first = file.indexOf(QLatin1Char('_'));
        const int last = file.lastIndexOf(QLatin1Char('.'));
        // For "App_de.qm" first is 3 and last is 6, so mid(4, 2) gives "de". A name without an
        // underscore gives an empty code.
        const QString code = first < 0 || last <= first ? QString() : file.mid(first + 1, last - first - 1);

        auto* action = new QAction(QLocale::languageToString(QLocale(code).language()), this);
        action->setIcon(QIcon(QStringLiteral(":/flags/%1").arg(code)));
        action->setCheckable(true);
        action->setData(code);
        _ui->menuLanguage->addAction(action);
        group->addAction(action);

        // The saved language wins in either order. With "fr" saved and a "de" system, "de" is
        // loaded first and "fr" then replaces it, the exclusive group moving the check mark; once
        // the saved one is found, the system language is no longer considered. If neither has a
        // file, nothing is loaded or checked here.
        if (code == saved)
        {
            LoadLanguage(code);
            action->setChecked(true);
            savedFound = true;
        }
        else if (!savedFound && code == system)
        {
            LoadLanguage(code);
            action->setChecked(true);
        }
    }
    _languagesFilled = true;
}

void GeneralView::LoadLanguage(QString language)
{
    if (language == _language)
        return;
    // Set before the translators change, since Qt sends language-change events while they are
    // removed and installed, and a handler reading the field then gets the new code.
    _language = language;
    QLocale::setDefault(QLocale(language));
    switchTranslator(_translator, QStringLiteral("%1_%2.qm").arg(ApplicationName(), language));
    // Qt's own texts in the same language, only beside a translation of the form's: Qt's translations
    // (Debian: qttranslations5-l10n), else ours beside the program for a language Qt has none for.
    QCoreApplication::removeTranslator(&_qtTranslator);
    const QString qtFile = QStringLiteral("qtbase_") + language;
    // A failed load leaves _translator empty, and Qt's texts then stay untranslated like the
    // form's own. The second folder is tried when the first has no file for the language.
    if (!_translator.isEmpty() &&
        (_qtTranslator.load(qtFile, QLibraryInfo::location(QLibraryInfo::TranslationsPath)) ||
         _qtTranslator.load(qtFile,
                            QCoreApplication::applicationDirPath() + QStringLiteral("/translations"))))
        QCoreApplication::installTranslator(&_qtTranslator);
    // Without a controller the language still takes effect but is not stored in the parameters.
    if (_controller)
        _controller->GetApplicationParameters().Add(QStringLiteral("Language"), language);
    ShowLanguageFlag();
}

void GeneralView::ShowLanguageFlag()
{
    // The menu bar shows the flag alone.
    if (_language.isEmpty())
        return;
    _ui->menuLanguage->setIcon(QIcon(QStringLiteral(":/flags/%1").arg(_language)));
    _ui->menuLanguage->setTitle(QString());
    _ui->menuLanguage->menuAction()->setText(QString());
}

void GeneralView::switchTranslator(QTranslator& translator, QString const& file)
{
    // Taken out before loading, so a file that fails to load leaves no translator installed and
    // the texts fall back to those in the source.
    QCoreApplication::removeTranslator(&translator);
    if (translator.load(QCoreApplication::applicationDirPath() + QStringLiteral("/translations/") + file))
        QCoreApplication::installTranslator(&translator);
}

void GeneralView::onLanguageChanged(QAction* action)
{
    if (action)
        LoadLanguage(action->data().toString());
}

void GeneralView::FillDirectory()
{
    QComboBox* box = _ui->FileStorageDirComboBox;
    box->clear();
    const QString current = Hv::Widget::Queries::GetRecordingParameters(_controller).BaseDir;
    // The first item added to the empty box becomes the selected one, so the folder in use has to
    // go in before the candidates.
    box->addItem(current);
    // Drive letters mean nothing here: the user's documents and videos folders stand in for them.
    const QString tail = QStringLiteral("/") + ApplicationName() + QStringLiteral("/Video");
    // With an application named "App", a documents folder "/home/u/Documents" yields
    // "/home/u/Documents/App/Video".
    const QStringList candidates = {
        QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0) + tail,
        QStandardPaths::standardLocations(QStandardPaths::MoviesLocation).value(0) + tail};
    for (const QString& candidate : candidates)
        if (box->findText(candidate) < 0)
            box->addItem(candidate);
}

bool GeneralView::AcceptStorageFolder(const QString& path)
{
    // A folder is made when missing; one that cannot be written leaves the recordings where they are.
    QDir().mkpath(path);
    // Queried after mkpath, so a folder just created passes. The check rests on the folder's
    // state, not on mkpath's result, and a path that names a file fails isDir().
    const QFileInfo info(path);
    if (info.isDir() && info.isWritable())
        return true;
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(tr("The folder %1 cannot be used for recordings.").arg(path));
    box.setStandardButtons(QMessageBox::Close);
    box.exec();
    return false;
}

void GeneralView::OnFileStorageDirComboBoxIndexChanged(QString path)
{
    // Clearing the box in FillDirectory leaves an empty text, and its first item is the folder in
    // use; neither counts as a new choice.
    if (path.isEmpty() || path == Hv::Widget::Queries::GetBaseDir(_controller))
        return;
    if (AcceptStorageFolder(path))
        Hv::Widget::Queries::SetBaseDir(_controller, path);
    else
        QTimer::singleShot(0, this, &GeneralView::FillDirectory);
}

void GeneralView::OnFileStorageDirButtonClicked()
{
    QFileDialog dialog(this, tr("Select Directory"), Hv::Widget::Queries::GetBaseDir(_controller));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::DontResolveSymlinks, true);
    // Qt's own dialog takes its texts from the installed translators, so it follows the form's
    // language.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString folder = dialog.selectedFiles().first();
    if (folder.isEmpty() || !AcceptStorageFolder(folder))
        return;
    // Must precede FillDirectory, which reads the folder back to make it the first entry.
    Hv::Widget::Queries::SetBaseDir(_controller, folder);
    FillDirectory();
}

void GeneralView::OnFileStorageDirOpenButtonClicked()
{
    const QString path = _ui->FileStorageDirComboBox->currentText();
    // Only a folder: the desktop's handler would run or open a file.
    if (!path.isEmpty() && QFileInfo(path).isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QStringList GeneralView::FillLibrariesList()
{
    // Each name is both the label shown and the file name looked up beside the program, so
    // translations have to keep it unchanged.
    return {tr("HvCore"),     tr("HvWidget"),   tr("GStreamer"),  tr("PointGrayCamera"), tr("Fennick"),
            tr("FrameStore"), tr("Pictorix"),   tr("ClipViewer"), tr("ClipCapture"),     tr("LiveFeed"),
            tr("ClipProbe"),  tr("SubnetLink"), tr("Qt5Core"),    tr("Qt5Gui"),          tr("Qt5Network")};
}

QStringList GeneralView::FillLibrariesVersions(QStringList names)
{
    // The modules lie beside the program, where the build and the installation put them.
    QStringList entries;
    const QString folder = QCoreApplication::applicationDirPath();
    for (const QString& name : names)
        entries.append(name + QStringLiteral(" ") +
                       GetLibraryVersionWindows(folder + QStringLiteral("/") + name));
    return entries;
}

void GeneralView::FillLibrariesInformation()
{
    QString text;
    for (const QString& entry : FillLibrariesVersions(FillLibrariesList()))
        text += entry + QStringLiteral("\n");
    _ui->LibraryVersionsLabelTextEdit->setPlainText(text);
}

QString GeneralView::GetLibraryVersionWindows(QString path)
{
    return Hv::Platform::ModuleVersion(path);
}

// Same result as GetLibraryVersionWindows, which despite its name holds no platform-specific code
// and passes the path to ModuleVersion.
QString GeneralView::GetLibraryVersion(QString path)
{
    return GetLibraryVersionWindows(path);
}

void GeneralView::FillSupportLink()
{
    const QString address = QStringLiteral("support@halvern.example");
    QString version;
    if (_controller)
        version = _controller->GetApplicationVersion();
    const QString subject = ApplicationName() + QStringLiteral(" ") + version;
    // "App 1.2" is encoded as "App%201.2". The two-argument arg() fills both places in one pass,
    // so the percent signs in the subject are not taken for place markers.
    _ui->SupportEmailLabel->setText(QStringLiteral("<a href=\"mailto:%1?subject=%2\">%1</a>")
                                        .arg(address, QString::fromLatin1(QUrl::toPercentEncoding(subject))));
    _ui->SupportEmailLabel->setOpenExternalLinks(true);
}

void GeneralView::LoadSavedLanguage()
{
    // The same files the controller reads at its start.
    Hv::Entity::Bucket settings;
    // Uses a Bucket of its own, so no controller is needed. When FillLanguages later meets the
    // same code, LoadLanguage returns at once and just the menu entry is checked.
    settings.Deserialize();
    if (!settings.IsCategoryExist(QStringLiteral("Application")))
        return;
    const QString saved =
        settings.GetCategory(QStringLiteral("Application")).GetString(QStringLiteral("Language"), QString());
    if (!saved.isEmpty())
        LoadLanguage(saved);
}
