#pragma once

#include "hvwidget_export.h"

#include "setting/VideoFileParameters.h"

#include <QDialog>
#include <QString>

class QFileDialog;

namespace Ui
{
class VideoFileDialog;
}

namespace Hv::Widget
{

// The dialog in which the operator picks a recording to play: a Qt file dialog
// (never the desktop's native one, which could not be embedded) with a table of
// the highlighted file's start and end time, frame rate and sections under it.
// The details are asked for with VideoInfoRequested and arrive, possibly from
// another thread through the parent, at OnVideoInfoReceived. GUI thread.
class HVWIDGET_EXPORT VideoFileDialog : public QDialog
{
    Q_OBJECT

public:
    VideoFileDialog(QString directory, QString title, QString extension, QWidget* parent = nullptr);
    ~VideoFileDialog() override;

    // Runs the dialog on parent, which must have the slot OnVideoInfoRequested(QString)
    // and the signal VideoInfoReceived(Hv::Setting::VideoFileParameters). The chosen
    // path, or "" when the operator cancels.
    static QString OpenVideoFile(QWidget* parent, QString directory, QString title, QString extension);

    QString GetSelectedFile();

signals:
    void VideoInfoRequested(QString path);

public slots:
    void OnVideoInfoReceived(Hv::Setting::VideoFileParameters parameters);

private slots:
    void OnCurrentChanged(QString path);
    void OnFileSelected(QString path);

private:
    void ShowValues(const QString& text);

    Ui::VideoFileDialog* _ui;
    QFileDialog* _fileDialog;
    QString _selectedFile;
    // The file whose details the table waits for: answers naming another are late.
    QString _highlighted;
};

} // namespace Hv::Widget
