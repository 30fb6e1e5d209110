// The application mode and the status strip.

#include "GeneralView.h"

#include "ui_GeneralView.h"
#include "ui_StatusBar.h"

#include "VideoFrameWidget.h"
#include "controller/GenericController.h"
#include "ControllerQueries.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTime>

#include <climits>

// ---------------------------------------------------------------- application mode and status strip

void GeneralView::EnterInitializationMode()
{
    // StatusUpdateFunction reads _mode to decide whether it may touch the mode button.
    _mode = Hv::Enum::ApplicationMode::Initialization;
    _ui->RecordingTab->setEnabled(false);
    _ui->PlaybackTab->setEnabled(false);
    _statusBar->StatusLabel->setText(tr("Initialization"));
    // While the animation runs, OnStatusAnimatedIconChanged puts its current picture on the mode
    // button.
    _connectingAnimation.start();
    _liveView->setEnabled(true);
    _liveView->ActivateWaitingMode();
}

void GeneralView::EnterOnlineMode()
{
    _mode = Hv::Enum::ApplicationMode::Online;
    _ui->RecordingTab->setEnabled(true);
    _ui->PlaybackTab->setEnabled(true);
    // The animation stops before the fixed icon is set; a later animation step would replace that
    // icon.
    _connectingAnimation.stop();
    _statusBar->ModeButton->setIcon(QIcon(QStringLiteral(":/Icons/Resources/OnlineGood.png")));
    _liveView->setEnabled(true);
    _liveView->DeactivateWaitingMode();
    // The interval is one second, which the tick count in StatusUpdateFunction relies on for its
    // rating of lost frames.
    _statusTimer.start(1000);
    FillAboutPage();
}

void GeneralView::EnterOfflineMode()
{
    _mode = Hv::Enum::ApplicationMode::Offline;
    _ui->RecordingTab->setEnabled(false);
    // Recorded files can still be played without a camera, so only the recording tab is closed.
    _ui->PlaybackTab->setEnabled(true);
    _statusBar->StatusLabel->setText(tr("Offline"));
    _connectingAnimation.stop();
    _statusBar->ModeButton->setIcon(QIcon(QStringLiteral(":/Icons/Resources/Offline.png")));
    _liveView->setEnabled(false);
    _liveView->DeactivateWaitingMode();
    FillAboutPage();
}

void GeneralView::OnApplicationModeChanged(Hv::Enum::ApplicationMode mode)
{
    // A mode without a case is ignored and the previous mode stays in force.
    switch (mode)
    {
    case Hv::Enum::ApplicationMode::Initialization:
        EnterInitializationMode();
        break;
    case Hv::Enum::ApplicationMode::Online:
        EnterOnlineMode();
        break;
    case Hv::Enum::ApplicationMode::Offline:
        EnterOfflineMode();
        break;
    default:
        break;
    }
}

QString GeneralView::ApplicationStatusText(Hv::Enum::ApplicationStatus status)
{
    using Hv::Enum::ApplicationStatus;
    // There is no default label, so a status without a case leaves the switch and gets the text
    // after it.
    switch (status)
    {
    case ApplicationStatus::Fault:
        return tr("Fault");
    case ApplicationStatus::CheckEnvironment:
        return tr("Check environment");
    case ApplicationStatus::CreatingModules:
        return tr("Creating modules");
    case ApplicationStatus::InitializingEnvironment:
        return tr("Initializing environment");
    case ApplicationStatus::ConnectingModules:
        return tr("Connecting modules");
    case ApplicationStatus::StartApplication:
        return tr("Start application");
    case ApplicationStatus::Ready:
        return tr("Ready");
    case ApplicationStatus::Preview:
        return tr("Preview");
    case ApplicationStatus::Playback:
        return tr("Playback");
    case ApplicationStatus::Follow:
        return tr("Follow");
    case ApplicationStatus::Recording:
        return tr("Recording");
    case ApplicationStatus::RecordingPaused:
        return tr("Recording paused");
    case ApplicationStatus::ConnectedToMaster:
        return tr("Connected to master");
    case ApplicationStatus::ConnectionError:
        return tr("Connection error");
    case ApplicationStatus::Closing:
        return tr("Closing");
    }
    return tr("Unknown status");
}

void GeneralView::OnApplicationStatusChanged(Hv::Enum::ApplicationStatus status)
{
    // A fault puts the view back into its waiting state. This must come before the label is set,
    // since EnterInitializationMode writes "Initialization" there and the fault text has to
    // replace it.
    if (status == Hv::Enum::ApplicationStatus::Fault)
        EnterInitializationMode();
    _statusBar->StatusLabel->setText(ApplicationStatusText(status));
}

void GeneralView::ShowStatusNote(const QString& text)
{
    _statusBar->StatusLabel->setText(text);
}

void GeneralView::OnCameraStatusChanged(Hv::Enum::ModuleStatus status)
{
    // The test is a range over the numeric values, so it depends on the order in which
    // ModuleStatus declares its members. Statuses outside Standby to Running change nothing.
    const int value = int(status);
    if (value < int(Hv::Enum::ModuleStatus::Standby) || value > int(Hv::Enum::ModuleStatus::Running))
        return;
    _liveView->DeactivateWaitingMode();
    // The label returns to the application's own status, replacing any note left by
    // ShowStatusNote.
    if (_controller)
        _statusBar->StatusLabel->setText(ApplicationStatusText(_controller->GetApplicationStatus()));
}

void GeneralView::OnCameraErrorOccurred(Hv::Exception::ErrorHandler error)
{
    // Errors are only counted here; StatusUpdateFunction turns the three counters into an icon and
    // a tool tip and then clears them. Other codes are not counted as lost frames.
    switch (error.Code)
    {
    case 4007:
        ++_corruptedFrames;
        break;
    case 4008:
        ++_emptyFrames;
        break;
    case 5213:
        ++_timedOutFrames;
        break;
    default:
        break;
    }
}

void GeneralView::OnControlErrorOccurred(Hv::Exception::ErrorHandler error)
{
    if (error.Code != 4203)
        return;
    // Unlike the frame counters, this one is shown at once and is not cleared by
    // StatusUpdateFunction, so the label holds a running total.
    ++_missingArrivals;
    _statusBar->MissingArrivalCountLabel->setText(QString::number(_missingArrivals));
}

void GeneralView::OnControlMasterStatusChanged(Hv::Enum::ControlStatus status)
{
    // The name is read again on each status change, because the master may differ from the one
    // shown before.
    _statusBar->ControllMasterNameButton->setText(
        Hv::Widget::Queries::GetControlledRecordingMaster(_controller));
    // This stays the choice for a status that has no case below.
    const char* file = "Connected.png";
    switch (status)
    {
    case Hv::Enum::ControlStatus::Disconnected:
        file = "Disconnected.png";
        break;
    case Hv::Enum::ControlStatus::ConnectionError:
        file = "ConnectionError.png";
        break;
    case Hv::Enum::ControlStatus::Idle:
        file = "Idle.bmp";
        break;
    case Hv::Enum::ControlStatus::Ready:
        file = "Ready.bmp";
        break;
    case Hv::Enum::ControlStatus::Running:
        file = "Running.bmp";
        break;
    case Hv::Enum::ControlStatus::Arrival:
        file = "Arrival.bmp";
        break;
    }
    _statusBar->ControlMasterStatusButton->setIcon(
        QIcon(QStringLiteral(":/Icons/Resources/") + QLatin1String(file)));
}

void GeneralView::OnControlMasterTimeUpdate(qulonglong time)
{
    // The master sends the time of day in milliseconds in the low 32 bits.
    const quint32 milliseconds = quint32(time & 0xFFFFFFFFu);
    // A day has 86400000 ms, so this value and above are no time of day and clear the text. A
    // value of 3661000 shows as 01:01:01.
    if (milliseconds >= 86400000u)
    {
        _statusBar->ControlMasterTimeButton->setText(QString());
        return;
    }
    _statusBar->ControlMasterTimeButton->setText(
        QTime::fromMSecsSinceStartOfDay(int(milliseconds)).toString(QStringLiteral("HH:mm:ss")));
}

QString GeneralView::ExistingFolderOf(const QString& path)
{
    // A recordings folder not made yet lies on the volume of its nearest existing parent.
    QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // With "/data/rec/new" where only "/data" exists, the loop steps to "/data/rec", then "/data",
    // and stops. Testing for a directory rather than for existence also steps over a plain file in
    // the path.
    while (!QFileInfo(folder).isDir())
    {
        const QString parent = QFileInfo(folder).path();
        // A root is its own parent, so without this test a path on a missing drive would loop for
        // ever. The empty result tells the caller to leave the gauge alone.
        if (parent == folder)
            return QString();
        folder = parent;
    }
    return folder;
}

void GeneralView::StatusUpdateFunction()
{
    if (!_recordingDrive.isEmpty())
    {
        const QString folder = ExistingFolderOf(_recordingDrive);
        if (!folder.isEmpty())
        {
            const QStorageInfo volume(folder);
            // A volume that cannot be read leaves the gauge at its last reading.
            if (volume.isValid() && volume.isReady())
            {
                // Sizes go from bytes to mebibytes to suit the gauge's int range, and are capped
                // at INT_MAX beyond that. With 512000 in total and 128000 available, the gauge
                // runs to 512000 and stands at 384000.
                const qint64 total = volume.bytesTotal() / 1024 / 1024;
                const qint64 free = volume.bytesAvailable() / 1024 / 1024;
                // The range comes first, because a new value is checked against the range in
                // force.
                _statusBar->DiskUsage->setRange(0, int(qMin<qint64>(total, INT_MAX)));
                _statusBar->DiskUsage->setValue(int(qMin<qint64>(total - free, INT_MAX)));
            }
        }
    }

    _statusBar->Time->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));

    ++_statusTicks;
    // The first ten ticks end here, after the gauge and the clock were refreshed; the rating of
    // lost frames starts with the eleventh.
    if (_statusTicks <= 10)
        return;

    // The quality icon and its tool tip belong to the live camera: offline and
    // while connecting the button keeps the icon of that mode.
    const bool online = _mode == Hv::Enum::ApplicationMode::Online;
    const int lost = _emptyFrames + _timedOutFrames + _corruptedFrames;
    if (lost == 0)
    {
        if (online)
        {
            _statusBar->ModeButton->setIcon(QIcon(QStringLiteral(":/Icons/Resources/OnlineGood.png")));
            _statusBar->ModeButton->setToolTip(QString());
        }
        return;
    }

    // At least one frame was lost at this point, so the divisor cannot be zero. With 495 frames
    // shown and 5 lost the share is 1.0 percent.
    const double share = double(lost) / double(_framesShown + lost) * 100.0;
    if (online)
    {
        _statusBar->ModeButton->setToolTip(
            tr("Lost frames for last 10 sec: %1(%2%)\nEmpty: %3\nCorrupted: %4\nTimeout: %5")
                .arg(QString::number(lost), QString::number(share, 'f', 1), QString::number(_emptyFrames),
                     QString::number(_corruptedFrames), QString::number(_timedOutFrames)));
        // One to nine lost frames give the medium icon, ten or more the poor one.
        _statusBar->ModeButton->setIcon(QIcon(lost >= 10
                                                  ? QStringLiteral(":/Icons/Resources/OnlinePoor.png")
                                                  : QStringLiteral(":/Icons/Resources/OnlineMedium.png")));
    }
    // The counters are cleared in other modes too, so losses counted while connecting do not weigh
    // on the next online rating.
    _statusTicks = 0;
    _framesShown = 0;
    _emptyFrames = 0;
    _timedOutFrames = 0;
    _corruptedFrames = 0;
}

void GeneralView::OnStatusAnimatedIconChanged(int)
{
    _statusBar->ModeButton->setIcon(QIcon(_connectingAnimation.currentPixmap()));
}

void GeneralView::OnModeButtonClicked()
{
    // Without a controller, or in any mode but Online, a click asks for a new connection; while
    // online it does nothing.
    if (!_controller || _controller->GetApplicationMode() != Hv::Enum::ApplicationMode::Online)
        emit ReconnectCamera();
}

void GeneralView::OnControlledRecordingButtonsClicked()
{
    emit ActivateControlledRecording();
}

void GeneralView::OnCommunicationStatusChanged(Hv::Enum::ModuleStatus) {}
