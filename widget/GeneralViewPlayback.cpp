// The playback controls.

#include "GeneralView.h"

#include "ui_GeneralView.h"

#include "VideoFrameWidget.h"
#include "controller/GenericController.h"
#include "ControllerQueries.h"
#include "VideoFileDialog.h"

#include <QDateTime>

#include <climits>

using Hv::Entity::DeviceFrame;

// ---------------------------------------------------------------- playback

void GeneralView::OnPlaybackOpenFileButtonClicked()
{
    // The dialog starts in the folder of the last file chosen through it, or in the configured
    // base folder if there has been none.
    QString folder = _lastPlaybackFolder;
    if (folder.isEmpty())
        folder = Hv::Widget::Queries::GetPlaybackParameters(_controller).BaseDir;
    const QString type = _controller ? _controller->GetVideoFileType() : QString();
    const QString extension = _controller ? _controller->GetVideoFileExtension() : QString();
    const QString path = Hv::Widget::VideoFileDialog::OpenVideoFile(this, folder, type, extension);
    // An empty path means no file was chosen; the remembered folder and the current playback stay
    // as they are.
    if (path.isEmpty())
        return;
    // Keeps what precedes the last slash, so D:/video/a.avi is remembered as D:/video.
    _lastPlaybackFolder = path.left(path.lastIndexOf(QLatin1Char('/')));
    emit StartPlayback(path);
}

void GeneralView::OnPlaybackFileNameButtonClicked()
{
    const QString path = _ui->PlaybackFileNameLabel->text();
    if (!path.isEmpty())
        emit StartPlayback(path);
}

// A dropped file starts directly and, unlike one picked in the dialog, does not change
// _lastPlaybackFolder.
void GeneralView::OnDropEvent(QString path)
{
    emit StartPlayback(path);
}

void GeneralView::OnVideoInfoRequested(QString path)
{
    emit VideoInfoRequested(path);
}

void GeneralView::OnVideoInfoReceived(Hv::Setting::VideoFileParameters parameters)
{
    emit VideoInfoReceived(parameters);
}

// Shows the properties of the playback file and sizes the slider to it. The editors are not
// blocked here, so a changed brightness or contrast is signalled like an operator's edit.
void GeneralView::OnPlaybackParametersChanged(Hv::Setting::VideoProcessorSettings settings)
{
    Ui::GeneralViewClass* ui = _ui;
    _playbackView->SetParameters(settings);
    ui->PlaybackWidthSpinBox->setValue(settings.GetInt(QStringLiteral("Width"), 0));
    ui->PlaybackHeightSpinBox->setValue(settings.GetInt(QStringLiteral("Height"), 0));
    ui->PlaybackFramerateSpinBox->setValue(settings.GetInt(QStringLiteral("Framerate"), 0));
    const qint64 frames = settings.GetLongLong(QStringLiteral("Frames"), 0);
    ui->PlaybackFileDurationLabel->setText(
        DurationToTime(frames, settings.GetLongLong(QStringLiteral("Framerate"), 0)));
    ui->PlaybackBrightnessSpinBox->setValue(settings.GetInt(QStringLiteral("Brightness"), 0));
    ui->PlaybackContrastSpinBox->setValue(settings.GetInt(QStringLiteral("Contrast"), 100));
    ShowPath(ui->PlaybackFileNameLabel, settings.GetString(QStringLiteral("Path"), QString()));
    // The maximum is the last frame index: 250 frames give 249. No frames would give -1, which is
    // raised to 0, and a count beyond the int range is cut to INT_MAX. UpdatePlaybackControls
    // takes a maximum of 0 as nothing to move through.
    ui->PlaybackSlider->setMaximum(int(qBound<qint64>(0, frames - 1, INT_MAX)));
    // Called explicitly because a new maximum need not change the slider's value, and without a
    // value change OnPlaybackSliderValueChanged does not run.
    UpdatePlaybackControls();

    // The settings share their data with the playback module's own: removing the
    // key there makes the seek on opening happen once.
    const quint64 seekOnOpen = settings.GetULongLong(QStringLiteral("SeekFrameByTimeOnOpen"), 0);
    if (seekOnOpen != 0)
    {
        // Removed before the signal goes out: if the seek causes these settings to be reported
        // again, the key is already gone and no second seek follows.
        settings.Remove(QStringLiteral("SeekFrameByTimeOnOpen"));
        emit SeekPlaybackFrameByTime(seekOnOpen);
    }
}

void GeneralView::OnNewPlaybackFrame(DeviceFrame frame)
{
    _playbackView->SetFrame(frame);
    // A frame without timestamps leaves the previous time on display; the picture and the slider
    // still move on.
    if (!frame.Timestamps.isEmpty())
    {
        const quint64 time = frame.Timestamps.first();
        _ui->PlaybackTimeValue->setDateTime(
            QDateTime::fromMSecsSinceEpoch(qint64(time / 1000), Qt::LocalTime));
        _ui->PlaybackTimestampValue->setText(QString::number(time));
    }
    // Moves the slider without a seek: only the controls follow.
    _ui->PlaybackSlider->setValue(int(frame.Id));
}

// Adjusts the view and the controls to the playback state. A status without a case here changes
// nothing.
void GeneralView::OnPlaybackStatusChanged(Hv::Enum::ModuleStatus status)
{
    switch (status)
    {
    case Hv::Enum::ModuleStatus::Standby:
        _playbackView->DeactivateWaitingMode();
        break;
    case Hv::Enum::ModuleStatus::Idle:
        // True means disabled. UpdatePlaybackControls would not do here, because the slider can
        // still have the range of the last file and the buttons would come back.
        SetPlaybackControls(true);
        _playbackView->ClearFrame();
        break;
    case Hv::Enum::ModuleStatus::Ready:
        _playbackView->DeactivateWaitingMode();
        UpdatePlaybackControls();
        break;
    default:
        break;
    }
}

// Enables everything, then takes away the directions that lead nowhere. With a maximum of 249,
// position 0 turns off the three backward buttons, 249 the three forward ones, and 100 none.
void GeneralView::UpdatePlaybackControls()
{
    Ui::GeneralViewClass* ui = _ui;
    QSlider* slider = ui->PlaybackSlider;
    if (slider->maximum() != 0)
    {
        // Starting from all enabled matters: a button turned off at the first frame would
        // otherwise stay off after moving on.
        SetPlaybackControls(false);
        if (slider->sliderPosition() == 0)
        {
            ui->PlaybackFirstFrameButton->setEnabled(false);
            ui->PlaybackStepBackwardButton->setEnabled(false);
            ui->PlaybackPlayBackwardButton->setEnabled(false);
        }
        if (slider->sliderPosition() == slider->maximum())
        {
            ui->PlaybackPlayForwardButton->setEnabled(false);
            ui->PlaybackStepForwardButton->setEnabled(false);
            ui->PlaybackLastFrameButton->setEnabled(false);
        }
    }
    else
    {
        SetPlaybackControls(true);
    }

    ShowPlaybackDirection(Hv::Widget::Queries::GetPlaybackDirection(_controller));
}

// The button of the running direction shows the pause icon and the other keeps its play icon, so
// at most one of them offers pause.
void GeneralView::ShowPlaybackDirection(Hv::Enum::PlaybackDirection direction)
{
    Ui::GeneralViewClass* ui = _ui;
    const QIcon playBackward(QStringLiteral(":/Icons/Resources/PlayBackward.png"));
    const QIcon playForward(QStringLiteral(":/Icons/Resources/PlayForward.png"));
    const QIcon pause(QStringLiteral(":/Icons/Resources/Pause.png"));
    switch (direction)
    {
    case Hv::Enum::PlaybackDirection::Stopped:
        ui->PlaybackPlayBackwardButton->setIcon(playBackward);
        ui->PlaybackPlayForwardButton->setIcon(playForward);
        break;
    case Hv::Enum::PlaybackDirection::Forward:
        ui->PlaybackPlayBackwardButton->setIcon(playBackward);
        ui->PlaybackPlayForwardButton->setIcon(pause);
        break;
    case Hv::Enum::PlaybackDirection::Backward:
        ui->PlaybackPlayBackwardButton->setIcon(pause);
        ui->PlaybackPlayForwardButton->setIcon(playForward);
        break;
    default:
        break;
    }
}

// Sends the request without moving the slider, which follows when OnNewPlaybackFrame delivers the
// frame. The value is widened before the addition, so a step at INT_MAX does not overflow. At
// position 0 a step of -1 becomes 18446744073709551615.
void GeneralView::SeekRelative(int step)
{
    // An index computed from the slider is sign-extended on purpose: the
    // controller treats a step before the first frame as out of range.
    emit SeekPlaybackFrameByIndex(qulonglong(qint64(_ui->PlaybackSlider->value()) + step));
}

void GeneralView::OnPlaybackFirstFrameButtonClicked()
{
    emit SeekPlaybackFrameByIndex(0);
}

void GeneralView::OnPlaybackLastFrameButtonClicked()
{
    // The slider's maximum is the last index and not the frame count, so it can be sought without
    // subtracting one.
    emit SeekPlaybackFrameByIndex(qulonglong(qint64(_ui->PlaybackSlider->maximum())));
}

void GeneralView::OnPlaybackStepBackwardButtonClicked()
{
    SeekRelative(-1);
}

void GeneralView::OnPlaybackStepForwardButtonClicked()
{
    SeekRelative(1);
}

void GeneralView::OnPlaybackPlayBackwardButtonClicked()
{
    // The status is queried at the click and not derived from the icon. While playback runs,
    // either play button pauses it, whatever the direction; changing direction takes a pause
    // first.
    if (Hv::Widget::Queries::GetPlaybackStatus(_controller) == Hv::Enum::ModuleStatus::Running)
        emit PausePlayback();
    else
        emit BackwardPlayback();
}

void GeneralView::OnPlaybackPlayForwardButtonClicked()
{
    if (Hv::Widget::Queries::GetPlaybackStatus(_controller) == Hv::Enum::ModuleStatus::Running)
        emit PausePlayback();
    else
        emit ForwardPlayback();
}

void GeneralView::OnPlaybackSliderActionTriggered(int action)
{
    // The action comes before the slider moves: its position is where it goes.
    switch (action)
    {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderPageStepSub:
        emit SeekPlaybackFrameByIndex(qulonglong(qint64(_ui->PlaybackSlider->sliderPosition())));
        break;
    case QAbstractSlider::SliderMove:
        // Each move of a drag restarts the 50 ms timer, so a seek is sent once the handle rests
        // that long and not for every position passed.
        _sliderTimer.start(50);
        break;
    default:
        break;
    }
}

void GeneralView::OnPlaybackSliderMouseMoveTimerTimeout()
{
    // Stopping first makes the timer fire once per pause in the drag. The position is read now and
    // not at the move, so the latest one is used.
    _sliderTimer.stop();
    emit SeekPlaybackFrameByIndex(qulonglong(qint64(_ui->PlaybackSlider->sliderPosition())));
}

// Refreshes the buttons and deliberately sends no seek: OnNewPlaybackFrame also moves the slider,
// and a seek from here would answer each frame with another request.
void GeneralView::OnPlaybackSliderValueChanged(int)
{
    UpdatePlaybackControls();
}

void GeneralView::OnPlaybackGetFrameByTimeButtonClicked()
{
    // A time that is not a whole number asks for nothing, rather than for the epoch.
    bool ok = false;
    // Surrounding blanks are accepted, but an empty field, "12abc" or "-5" leaves ok false. The
    // number is in the unit of the frame timestamps shown in this field, so a displayed value can
    // be sent back unchanged.
    const qulonglong time = _ui->PlaybackTimestampValue->text().trimmed().toULongLong(&ok, 10);
    if (ok)
        emit SeekPlaybackFrameByTime(time);
}

void GeneralView::OnPlaybackBrightnessChanged(int value)
{
    emit PlaybackBrightnessChanged(value);
}

void GeneralView::OnPlaybackContrastChanged(int value)
{
    emit PlaybackContrastChanged(value);
}

// Converts seconds to whole microseconds: 1.5 is sent as 1500000.0. The count passes through 32
// bits, so the offset must stay within about 2147 seconds either way.
void GeneralView::OnPlaybackOffsetChanged(double seconds)
{
    emit PlaybackOffsetChanged(double(qint32(qRound64(seconds * 1000000.0))));
}

void GeneralView::OnCurrentTabChanged(int) {}

// Switches the six transport buttons and the slider together. The casts give the braced list one
// element type, which the loop needs.
void GeneralView::SetPlaybackControls(bool disabled)
{
    Ui::GeneralViewClass* ui = _ui;
    for (QWidget* widget :
         {static_cast<QWidget*>(ui->PlaybackFirstFrameButton),
          static_cast<QWidget*>(ui->PlaybackStepBackwardButton),
          static_cast<QWidget*>(ui->PlaybackPlayBackwardButton),
          static_cast<QWidget*>(ui->PlaybackPlayForwardButton),
          static_cast<QWidget*>(ui->PlaybackStepForwardButton),
          static_cast<QWidget*>(ui->PlaybackLastFrameButton), static_cast<QWidget*>(ui->PlaybackSlider)})
        widget->setDisabled(disabled);
}

// Enables every control without looking at the slider position; UpdatePlaybackControls is what
// turns off buttons at either end.
void GeneralView::ActivatePlaybackControls()
{
    SetPlaybackControls(false);
}

void GeneralView::DeactivatePlaybackControls()
{
    SetPlaybackControls(true);
}
