/*
 * Lets the operator pick a recording while a table shows details of the highlighted file.
 * OpenVideoFile ties the dialog to its parent, blocks in exec and returns the chosen path, or an
 * empty string. Each highlight is remembered in _highlighted, fills the table with a placeholder
 * and emits VideoInfoRequested; the answer comes back through OnVideoInfoReceived, which compares
 * its path with _highlighted before showing it.
 */
#include "VideoFileDialog.h"

#include "ui_VideoFileDialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTableWidgetItem>
#include <QTime>

namespace Hv::Widget
{

namespace
{
QString LocalTime(quint64 microseconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(microseconds / 1000), Qt::LocalTime)
        .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// The length of so many frames, as the playback tab shows a file's.
QString Length(qint64 frames, qint64 framerate)
{
    constexpr qint64 Day = 86400000;
    // The rate must not be zero; the caller checks it. 1500 frames at 25 per second give 60000 ms,
    // shown as 00:01:00.000.
    const qint64 milliseconds = frames * 1000 / framerate;
    const QString time =
        QTime::fromMSecsSinceStartOfDay(int(milliseconds % Day)).toString(QStringLiteral("HH:mm:ss.zzz"));
    return milliseconds >= Day ? QString::number(milliseconds / Day) + QLatin1Char(' ') + time : time;
}
} // namespace

VideoFileDialog::VideoFileDialog(QString directory, QString title, QString extension, QWidget* parent)
    : QDialog(parent), _ui(new Ui::VideoFileDialog())
{
    // Created without a parent; inserting it into the layout below makes this dialog its owner.
    _fileDialog = new QFileDialog(nullptr);
    _ui->setupUi(this);
    // Embedded as a plain widget: a native dialog would open a window of its own.
    _fileDialog->setOption(QFileDialog::DontUseNativeDialog, true);
    _fileDialog->setWindowFlags(Qt::Widget);
    _fileDialog->setNameFilters(
        {title + QStringLiteral(" (*.") + extension + QStringLiteral(")"), tr("Any files (*)")});
    _fileDialog->setFileMode(QFileDialog::ExistingFile);
    _fileDialog->setDirectory(directory);
    setWindowTitle(title);
    _ui->DialogLayout->insertWidget(0, _fileDialog, 1);

    connect(_fileDialog, &QFileDialog::currentChanged, this, &VideoFileDialog::OnCurrentChanged);
    connect(_fileDialog, &QFileDialog::fileSelected, this, &VideoFileDialog::OnFileSelected);
    connect(_fileDialog, &QFileDialog::accepted, this, &QDialog::accept);
    // The embedded chooser's own buttons end the whole dialog, in both directions.
    connect(_fileDialog, &QFileDialog::rejected, this, &QDialog::reject);

    // Row 0 holds the captions and row 1 the values, so this order must match the columns filled
    // in OnVideoInfoReceived.
    const QStringList captions{tr("Start time"), tr("End time"), tr("Framerate"), tr("Sections")};
    for (int column = 0; column < captions.size(); ++column)
        _ui->DetailsTable->setItem(0, column, new QTableWidgetItem(captions[column]));
}

VideoFileDialog::~VideoFileDialog()
{
    delete _ui;
}

QString VideoFileDialog::GetSelectedFile()
{
    return _selectedFile;
}

void VideoFileDialog::ShowValues(const QString& text)
{
    // The table owns its items and deletes the one that a new item replaces.
    for (int column = 0; column < 4; ++column)
        _ui->DetailsTable->setItem(1, column, new QTableWidgetItem(text));
}

void VideoFileDialog::OnCurrentChanged(QString path)
{
    _highlighted = path;
    _ui->VideoFileName->setText(path);
    // The label shortens a long path to its width; the tool tip holds it whole.
    _ui->VideoFileName->setToolTip(path);
    // The placeholder goes in before the request, since a directly connected receiver may answer
    // within the emit and its values would then be overwritten.
    ShowValues(QStringLiteral("processing"));
    emit VideoInfoRequested(path);
}

void VideoFileDialog::OnVideoInfoReceived(Hv::Setting::VideoFileParameters parameters)
{
    // A late answer for a file highlighted before must not show as this one's.
    const QString path = parameters.GetString(QStringLiteral("Path"));
    // An answer without a path is taken as meant for the current file. Comparing as QFileInfo lets
    // two spellings of the same file match.
    if (!path.isEmpty() && QFileInfo(path) != QFileInfo(_highlighted))
        return;

    if (!parameters.GetBool(QStringLiteral("Healty"), false))
    {
        // A file not reported as "Healty" is called wrong only after it was inspected; until then
        // the answer counts as still pending.
        const bool inspected = parameters.GetBool(QStringLiteral("Inspected"), false);
        ShowValues(inspected ? QStringLiteral("wrong format") : QStringLiteral("processing"));
        return;
    }

    const quint64 start = parameters.GetULongLong(QStringLiteral("StartTime"), 0);
    const quint64 end = parameters.GetULongLong(QStringLiteral("EndTime"), 0);
    const int framerate = parameters.GetInt(QStringLiteral("Framerate"), 0);
    // A recording cut short (a crash, a full disk) plays up to its last whole frame; its
    // error marks it. Said under its name, with what is left of it.
    if (!_highlighted.isEmpty())
    {
        QString name = _highlighted;
        // The default of -1 keeps an answer without an error entry from being taken for a
        // recording cut short.
        if (parameters.GetInt(QStringLiteral("Error"), -1) == 4003)
        {
            const int frames = parameters.GetInt(QStringLiteral("Frames"), 0);
            name += QLatin1Char('\n') +
                    (framerate > 0 ? tr("cut short: %1 frames, %2").arg(frames).arg(Length(frames, framerate))
                                   : tr("cut short: %1 frames").arg(frames));
        }
        // Setting the plain name also removes a note from an earlier answer; the tool tip keeps
        // the bare path.
        _ui->VideoFileName->setText(name);
    }
    const int sections = parameters.IsCategoryExist(QStringLiteral("Content"))
                             ? parameters.GetCategory(QStringLiteral("Content")).GetCategoriesCount()
                             : 0;
    QTableWidget* table = _ui->DetailsTable;
    table->setItem(1, 0, new QTableWidgetItem(LocalTime(start)));
    table->setItem(1, 1, new QTableWidgetItem(LocalTime(end)));
    table->setItem(1, 2, new QTableWidgetItem(QString::number(framerate)));
    table->setItem(1, 3, new QTableWidgetItem(QString::number(sections)));
    table->resizeColumnsToContents();
}

void VideoFileDialog::OnFileSelected(QString path)
{
    // The path is stored before accept ends exec, because OpenVideoFile reads it right after.
    _selectedFile = path;
    accept();
}

QString VideoFileDialog::OpenVideoFile(QWidget* parent, QString directory, QString title, QString extension)
{
    // exec runs an event loop in which the parent, and this dialog with it, may be destroyed. The
    // QPointer then turns null, which the test after exec catches, and the result is an empty
    // path.
    QPointer<VideoFileDialog> dialog = new VideoFileDialog(directory, title, extension, parent);
    if (parent)
    {
        // The parent is known only as a QWidget, so its signal and slot are looked up by name at
        // run time. If it lacks them, the connection fails with a warning and the table stays at
        // "processing".
        connect(dialog, SIGNAL(VideoInfoRequested(QString)), parent, SLOT(OnVideoInfoRequested(QString)));
        connect(parent, SIGNAL(VideoInfoReceived(Hv::Setting::VideoFileParameters)), dialog,
                SLOT(OnVideoInfoReceived(Hv::Setting::VideoFileParameters)));
    }
    const int result = dialog->exec();
    QString path;
    if (dialog)
    {
        if (result == QDialog::Accepted)
            path = dialog->GetSelectedFile();
        delete dialog;
    }
    return path;
}

} // namespace Hv::Widget
