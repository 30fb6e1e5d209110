// The streaming and recording controls.

#include "GeneralView.h"

#include "ui_GeneralView.h"

#include "ControllerQueries.h"

#include <QSignalBlocker>
#include <QTime>

// ---------------------------------------------------------------- streaming and recording

void GeneralView::OnPreviewControlButtonClicked()
{
    // The click is judged by the controller's status at that moment, not by the icon shown, so
    // every status but Running asks for a start. The method only emits the request; the icon
    // follows later in OnStreamingStatusChanged.
    if (Hv::Widget::Queries::GetStreamingStatus(_controller) == Hv::Enum::ModuleStatus::Running)
        emit StopStreaming();
    else
        emit StartStreaming();
}

void GeneralView::OnStreamingStatusChanged(Hv::Enum::ModuleStatus status)
{
    // A status without a case here leaves the icon as it was, so the button changes only on the
    // settled off and on states.
    switch (status)
    {
    case Hv::Enum::ModuleStatus::Idle:
    case Hv::Enum::ModuleStatus::Ready:
        _ui->PreviewControlButton->setIcon(QIcon(QStringLiteral(":/Icons/Resources/PreviewOff.png")));
        break;
    case Hv::Enum::ModuleStatus::Running:
        _ui->PreviewControlButton->setIcon(QIcon(QStringLiteral(":/Icons/Resources/PreviewOn.png")));
        break;
    default:
        break;
    }
}

void GeneralView::OnControlledRecordingControlButtonClicked()
{
    // The same toggle rule as for the preview: only Running leads to a stop, anything else to an
    // activation.
    if (Hv::Widget::Queries::GetRecordingControlStatus(_controller) == Hv::Enum::ModuleStatus::Running)
        emit StopControlledRecording();
    else
        emit ActivateControlledRecording();
}

void GeneralView::OnStreamRecordingControlPlaybackDuplicateButtonClicked()
{
    // The Measurement tab's copy of the manual-recording button.
    OnStreamRecordingControlButtonClicked();
}

// Everything is derived from the three arguments, so the order of earlier calls does not matter.
// The slots for recorder and control pass the status they were just given and ask the controller
// for the others.
void GeneralView::UpdateRecordingControls(Hv::Enum::ModuleStatus recorder, Hv::Enum::ModuleStatus control,
                                          Hv::Enum::ModuleStatus playbackControl)
{
    using Hv::Enum::ModuleStatus;
    Ui::GeneralViewClass* ui = _ui;
    // The folder cannot change while anything records or follows a master.
    const bool folderFree = recorder == ModuleStatus::Idle && control == ModuleStatus::Idle;
    // Ready is not free here: recorder Ready with control Idle locks both folder controls,
    // although the icon below still offers to record.
    ui->FileStorageDirComboBox->setEnabled(folderFree);
    ui->FileStorageDirButton->setEnabled(folderFree);

    const bool recorderAtRest = recorder == ModuleStatus::Idle || recorder == ModuleStatus::Ready;
    ui->StreamRecordingControlButton->setIcon(QIcon(recorderAtRest
                                                        ? QStringLiteral(":/Icons/Resources/Record.png")
                                                        : QStringLiteral(":/Icons/Resources/Stop.png")));
    // A recorder that is stopping takes no further click, and while control is Running the manual
    // button is off even if it shows the stop icon.
    ui->StreamRecordingControlButton->setDisabled(recorder == ModuleStatus::Stopping ||
                                                  control == ModuleStatus::Running);

    ui->ControlledRecordingControlButton->setIcon(QIcon(control == ModuleStatus::Idle
                                                            ? QStringLiteral(":/Icons/Resources/Corvisk.ico")
                                                            : QStringLiteral(":/Icons/Resources/Stop.png")));
    ui->ControlledRecordingControlButton->setEnabled(true);

    ui->ControlledPlaybackControlButton->setIcon(QIcon(playbackControl == ModuleStatus::Idle
                                                           ? QStringLiteral(":/Icons/Resources/Corvisk.ico")
                                                           : QStringLiteral(":/Icons/Resources/Stop.png")));
    // Controlled playback can be used only once control has left Idle.
    ui->ControlledPlaybackControlButton->setDisabled(control == ModuleStatus::Idle);
}

void GeneralView::OnRecorderStatusChanged(Hv::Enum::ModuleStatus status)
{
    UpdateRecordingControls(status, Hv::Widget::Queries::GetRecordingControlStatus(_controller),
                            Hv::Widget::Queries::GetPlaybackControlStatus(_controller));
}

void GeneralView::OnControlStatusChanged(Hv::Enum::ModuleStatus status)
{
    UpdateRecordingControls(Hv::Widget::Queries::GetRecordingStatus(_controller), status,
                            Hv::Widget::Queries::GetPlaybackControlStatus(_controller));
}

void GeneralView::OnRecordingParametersChanged(Hv::Setting::VideoProcessorSettings settings)
{
    // The gauge looks at the volume of the whole recordings folder, not a drive letter.
    _recordingDrive = settings.BaseDir;
    ShowPath(_ui->RecordingFileNameLabel, settings.GetString(QStringLiteral("Path"), QString()));
    // A missing frame count or rate reads as 0, for which DurationToTime gives an empty label.
    _ui->RecordingFileDurationLabel->setText(
        DurationToTime(settings.GetLongLong(QStringLiteral("Frames"), 0),
                       settings.GetLongLong(QStringLiteral("Framerate"), 0)));
    // Signals stay blocked until the method returns, so a value arriving from the settings is not
    // announced as an edit made in the box.
    const QSignalBlocker blocker(_ui->RecordingTimeSpacingDoubleSpinBox);
    // The setting is divided by a million for display: the default 2000000 shows as 2.0.
    _ui->RecordingTimeSpacingDoubleSpinBox->setValue(
        double(settings.GetLongLong(QStringLiteral("TimeSpacing"), 2000000)) / 1000000.0);
}

void GeneralView::OnRecordingFileNameButtonClicked()
{
    const QString path = _ui->RecordingFileNameLabel->text();
    // An empty label means there is no recording to play, so neither the tab nor the playback
    // changes.
    if (path.isEmpty())
        return;
    _ui->DistanceMeasurementTabs->setCurrentIndex(1);
    emit StartPlayback(path);
}

// For example, 9000000 frames at 100 per second are 90000000 ms: one day is split off, 3600000 ms
// remain, and the text is "1 01:00:00.000".
QString GeneralView::DurationToTime(qint64 frames, qint64 framerate)
{
    // A zero rate would divide by zero below.
    if (frames == 0 || framerate == 0)
        return QString();
    constexpr qint64 day = 86400000;
    // Multiplying before the whole-number division keeps the milliseconds: one frame at 30 per
    // second gives 33, not 0.
    const qint64 milliseconds = frames * 1000 / framerate;
    const qint64 days = milliseconds / day;
    // QTime holds less than one day, so whole days are taken out first and prefixed to the text.
    const qint64 rest = milliseconds - days * day;
    QString text = QTime::fromMSecsSinceStartOfDay(int(rest)).toString(QStringLiteral("HH:mm:ss.zzz"));
    if (days >= 1)
        text = QString::number(days) + QStringLiteral(" ") + text;
    return text;
}

void GeneralView::UpdateControllingParametersControls(bool disabled)
{
    // UpdateRecordingControls sets these same two widgets, so whichever of the two ran last
    // decides.
    _ui->FileStorageDirComboBox->setDisabled(disabled);
    _ui->FileStorageDirButton->setDisabled(disabled);
}
