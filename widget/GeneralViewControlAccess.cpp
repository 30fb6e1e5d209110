// The control access operations and the custom parameter editors.

#include "GeneralView.h"

#include "ui_GeneralView.h"
#include "ui_StatusBar.h"

#include "CombinedButton.h"
#include "DoubleCombinedButton.h"
#include "IntegerCombinedButton.h"
#include "VideoFrameWidget.h"
#include "controller/GenericController.h"
#include "entity/ParametersLibrary.h"

#include <QDateTime>
#include <QHBoxLayout>

using Hv::Entity::Parameter;
using Hv::Entity::ParameterName;
using Hv::Entity::ParameterSection;
using Hv::Entity::ParameterView;
using Hv::Widget::VideoFrameWidget;

namespace
{
// Misuse of the control-access operations: the caller passed a control that
// the operation does not serve.
[[noreturn]] void Reject()
{
    // The thrown object is a plain int, so a handler for std::exception does not catch it; callers
    // need catch (int) or catch (...). Because the function is marked noreturn, the switches below
    // can end in it without returning a value.
    throw 1;
}
} // namespace

// ---------------------------------------------------------------- control access

VideoFrameWidget* GeneralView::FrameView(GeneralViewControls control) const
{
    // Yields one of the two views or throws, so the callers here use the result without a null
    // check.
    switch (control)
    {
    case GeneralViewControls::PreviewFrameWidget:
        return _liveView;
    case GeneralViewControls::PlaybackFrameWidget:
        return _playbackView;
    default:
        Reject();
    }
}

namespace
{
// The single list of controls that count as sliders. GetValue, GetMinimum, GetMaximum, SetRange
// and the default branch of SetValue all go through it, so adding a slider here opens it to all
// five.
QSlider* MotionSlider(Ui::GeneralViewClass* ui, GeneralViewControls control)
{
    switch (control)
    {
    case GeneralViewControls::MotionSensitivitySlider:
        return ui->MotionSensitivitySlider;
    case GeneralViewControls::MotionThresholdSlider:
        return ui->MotionThresholdSlider;
    case GeneralViewControls::MotionAmountSlider:
        return ui->MotionAmountSlider;
    default:
        Reject();
    }
}

// Serves SetPixmap and GetSize. These are the status and graph labels that carry pictures; the
// text captions beside the sliders are handled in SetText instead.
QLabel* MotionLabel(Ui::GeneralViewClass* ui, GeneralViewControls control)
{
    switch (control)
    {
    case GeneralViewControls::MotionDetectionStatusLabel:
        return ui->MotionDetectionStatusLabel;
    case GeneralViewControls::MotionSensitivityGraphLabel:
        return ui->MotionSensitivityGraphLabel;
    case GeneralViewControls::MotionThresholdGraphLabel:
        return ui->MotionThresholdGraphLabel;
    case GeneralViewControls::MotionAmountGraphLabel:
        return ui->MotionAmountGraphLabel;
    default:
        Reject();
    }
}

// Shared by SetTooltip and the SetIcon overload that takes a path, so both accept the same two
// buttons.
QPushButton* CommunicationButton(Ui::GeneralViewClass* ui, GeneralViewControls control)
{
    switch (control)
    {
    case GeneralViewControls::CommunicationControlStreamButton:
        return ui->CommunicationControlStreamButton;
    case GeneralViewControls::CommunicationControlPlaybackButton:
        return ui->CommunicationControlPlaybackButton;
    default:
        Reject();
    }
}

// Shared by the SetIcon overload that takes a finished icon and by GetSize.
QPushButton* ArmButton(Ui::GeneralViewClass* ui, GeneralViewControls control)
{
    switch (control)
    {
    case GeneralViewControls::btnRecordingArmMotionDetection:
        return ui->btnRecordingArmMotionDetection;
    case GeneralViewControls::btnPlaybackArmMotionDetection:
        return ui->btnPlaybackArmMotionDetection;
    default:
        Reject();
    }
}
} // namespace

// An unsupported control throws inside the lookup, before any widget is read. The same holds for
// the other accessors built on these lookups.
int GeneralView::GetValue(GeneralViewControls control)
{
    return MotionSlider(_ui, control)->value();
}

int GeneralView::GetMinimum(GeneralViewControls control)
{
    return MotionSlider(_ui, control)->minimum();
}

int GeneralView::GetMaximum(GeneralViewControls control)
{
    return MotionSlider(_ui, control)->maximum();
}

// The slider pulls its current value into the new range and signals if that changes it: 80 becomes
// 50 when the range is set to 0 to 50. Set the range before the value, or the value is clamped to
// the old limits.
void GeneralView::SetRange(GeneralViewControls control, int minimum, int maximum)
{
    MotionSlider(_ui, control)->setRange(minimum, maximum);
}

// The parameter is 64 bits wide for the sake of playback timestamps; the sliders share the call
// but hold an int.
void GeneralView::SetValue(GeneralViewControls control, quint64 value)
{
    switch (control)
    {
    // The editor works in milliseconds, so the integer division drops the rest: 1500999 is shown
    // as 1500 ms. PlaybackTimestampValue keeps the full number, which is why
    // OnPlaybackGetFrameByTimeButtonClicked reads that field and not this one.
    case GeneralViewControls::PlaybackTimeValue:
        // Microseconds since the epoch, shown in local time.
        _ui->PlaybackTimeValue->setDateTime(
            QDateTime::fromMSecsSinceEpoch(qint64(value / 1000), Qt::LocalTime));
        return;
    case GeneralViewControls::PlaybackTimestampValue:
        _ui->PlaybackTimestampValue->setText(QString::number(value));
        return;
    default:
        // Anything else must be a motion slider, and MotionSlider throws if it is not. The value
        // should fit an int; the slider then clamps it to its range.
        MotionSlider(_ui, control)->setValue(int(value));
    }
}

double GeneralView::GetDoubleValue(GeneralViewControls control)
{
    // Reject does not return, so the read below is reached for this one control.
    if (control != GeneralViewControls::ClearBoardDoubleSpinBox)
        Reject();
    return _ui->ClearBoardDoubleSpinBox->value();
}

// Accepts fewer controls than SetChecked: the motion detection check box and the controlled
// playback button can be set through this interface but not read back.
bool GeneralView::IsChecked(GeneralViewControls control)
{
    if (control != GeneralViewControls::ClearBoardAutoCheckbox)
        Reject();
    return _ui->ClearBoardAutoCheckbox->isChecked();
}

// Signals are not blocked here, so a real change of state reaches whatever is connected to the
// control, just as a click would.
void GeneralView::SetChecked(GeneralViewControls control, bool checked)
{
    switch (control)
    {
    case GeneralViewControls::MotionDetectionCheckbox:
        _ui->MotionDetectionCheckbox->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        return;
    case GeneralViewControls::ClearBoardAutoCheckbox:
        _ui->ClearBoardAutoCheckbox->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        return;
    // This control is a button and not a check box, so it has no check state to set; setChecked
    // takes effect on it only while it is checkable.
    case GeneralViewControls::ControlledPlaybackControlButton:
        _ui->ControlledPlaybackControlButton->setChecked(checked);
        return;
    default:
        Reject();
    }
}

// True means disabled, the opposite sense to SetVisible. A widget disabled here stays disabled
// when its parent is enabled again, so it takes another call to release it.
void GeneralView::SetDisabled(GeneralViewControls control, bool disabled)
{
    switch (control)
    {
    case GeneralViewControls::ClearBoardButton:
        _ui->ClearBoardButton->setDisabled(disabled);
        return;
    case GeneralViewControls::ClearBoardDoubleSpinBox:
        _ui->ClearBoardDoubleSpinBox->setDisabled(disabled);
        return;
    case GeneralViewControls::ControlledPlaybackControlButton:
        _ui->ControlledPlaybackControlButton->setDisabled(disabled);
        return;
    default:
        Reject();
    }
}

// Read-only stops typing but not the program: SetValue and OnNewPlaybackFrame keep updating both
// fields while they are locked.
void GeneralView::SetReadOnly(GeneralViewControls control, bool readOnly)
{
    switch (control)
    {
    case GeneralViewControls::PlaybackTimeValue:
        _ui->PlaybackTimeValue->setReadOnly(readOnly);
        return;
    case GeneralViewControls::PlaybackTimestampValue:
        _ui->PlaybackTimestampValue->setReadOnly(readOnly);
        return;
    default:
        Reject();
    }
}

void GeneralView::SetText(GeneralViewControls control, QString text)
{
    switch (control)
    {
    // The tabs are addressed by position, recording at 0 and playback at 1. Reordering the pages
    // or inserting one before them in the form would rename the wrong tab.
    case GeneralViewControls::RecordingTab:
        _ui->DistanceMeasurementTabs->setTabText(0, text);
        return;
    case GeneralViewControls::PlaybackTab:
        _ui->DistanceMeasurementTabs->setTabText(1, text);
        return;
    case GeneralViewControls::MotionSensitivityLabel:
        _ui->MotionSensitivityLabel->setText(text);
        return;
    case GeneralViewControls::MotionThresholdLabel:
        _ui->MotionThresholdLabel->setText(text);
        return;
    case GeneralViewControls::MotionAmountLabel:
        _ui->MotionAmountLabel->setText(text);
        return;
    case GeneralViewControls::CalibratioStatusLabel:
        _ui->CalibratioStatusLabel->setText(text);
        return;
    // This text is not written to a label here but passed to ShowHint, so changes to how it is
    // displayed belong there.
    case GeneralViewControls::CalibrationDataLabel:
        ShowHint(text);
        return;
    // The button lives in the status bar's own form object, so it is reached through _statusBar
    // and not through _ui.
    case GeneralViewControls::ControllMasterNameButton:
        _statusBar->ControllMasterNameButton->setText(text);
        return;
    default:
        Reject();
    }
}

void GeneralView::SetTooltip(GeneralViewControls control, QString text)
{
    CommunicationButton(_ui, control)->setToolTip(text);
}

// The path may name a Qt resource or a file. An image that cannot be loaded raises no error and
// leaves the button without a picture.
void GeneralView::SetIcon(GeneralViewControls control, QString path)
{
    CommunicationButton(_ui, control)->setIcon(QIcon(path));
}

// The two overloads serve different buttons: a path is for the communication buttons, a ready icon
// for the arm buttons. Passing a control to the wrong overload throws, although the name suits
// both.
void GeneralView::SetIcon(GeneralViewControls control, QIcon icon)
{
    ArmButton(_ui, control)->setIcon(icon);
}

// Takes the same labels as the default branch of GetSize, so a caller can ask for the size first
// and draw a picture that fits.
void GeneralView::SetPixmap(GeneralViewControls control, QPixmap pixmap)
{
    MotionLabel(_ui, control)->setPixmap(pixmap);
}

QSize GeneralView::GetSize(GeneralViewControls control)
{
    switch (control)
    {
    // The arm buttons have to be picked out before the default branch, because MotionLabel throws
    // for them.
    case GeneralViewControls::btnRecordingArmMotionDetection:
    case GeneralViewControls::btnPlaybackArmMotionDetection:
        return ArmButton(_ui, control)->size();
    default:
        return MotionLabel(_ui, control)->size();
    }
}

// The switch first gathers the widgets that belong to a control, then one loop applies the flag.
// An unsupported control throws before the loop, so nothing is left half changed.
void GeneralView::SetVisible(GeneralViewControls control, bool visible)
{
    QList<QWidget*> widgets;
    Ui::GeneralViewClass* ui = _ui;
    switch (control)
    {
    case GeneralViewControls::PreviewControlButton:
        widgets = {ui->PreviewControlButton};
        break;
    case GeneralViewControls::CameraScanModeControlButton:
        widgets = {ui->CameraScanModeControlButton};
        break;
    case GeneralViewControls::ControlledRecordingControlButton:
        widgets = {ui->ControlledRecordingControlButton};
        break;
    case GeneralViewControls::CalibrateCalculatorStreamButton:
        widgets = {ui->CalibrateCalculatorStreamButton};
        break;
    case GeneralViewControls::CommunicationControlStreamButton:
        widgets = {ui->CommunicationControlStreamButton};
        break;
    case GeneralViewControls::MotionDetectionCheckbox:
        widgets = {ui->MotionDetectionCheckbox};
        break;
    case GeneralViewControls::MotionDetectionStatusLabel:
        widgets = {ui->MotionDetectionStatusLabel};
        break;
    // A slider takes its companions along, so that no caption remains beside a hidden slider. The
    // group differs by slider: the caption here, the caption and the graph label for threshold and
    // amount.
    case GeneralViewControls::MotionSensitivitySlider:
        widgets = {ui->MotionSensitivitySlider, ui->MotionSensitivityLabel};
        break;
    case GeneralViewControls::MotionThresholdSlider:
        widgets = {ui->MotionThresholdSlider, ui->MotionThresholdLabel, ui->MotionThresholdGraphLabel};
        break;
    case GeneralViewControls::MotionAmountSlider:
        widgets = {ui->MotionAmountSlider, ui->MotionAmountLabel, ui->MotionAmountGraphLabel};
        break;
    case GeneralViewControls::btnRecordingArmMotionDetection:
        widgets = {ui->btnRecordingArmMotionDetection};
        break;
    // This control has no widget of the same name; it stands for the label and the spin box
    // together.
    case GeneralViewControls::RecordingTimeSpacing:
        widgets = {ui->RecordingTimeSpacingLabel, ui->RecordingTimeSpacingDoubleSpinBox};
        break;
    case GeneralViewControls::StreamRecordingControlPlaybackDuplicateButton:
        widgets = {ui->StreamRecordingControlPlaybackDuplicateButton};
        break;
    case GeneralViewControls::PlaybackGetFrameByTimeButton:
        widgets = {ui->PlaybackGetFrameByTimeButton};
        break;
    case GeneralViewControls::PlaybackTimeValue:
        widgets = {ui->PlaybackTimeValue};
        break;
    case GeneralViewControls::PlaybackTimestampValue:
        widgets = {ui->PlaybackTimestampValue};
        break;
    case GeneralViewControls::ClearBoardButton:
        widgets = {ui->ClearBoardButton};
        break;
    case GeneralViewControls::ClearBoardAutoCheckbox:
        widgets = {ui->ClearBoardAutoCheckbox};
        break;
    case GeneralViewControls::ClearBoardDoubleSpinBox:
        widgets = {ui->ClearBoardDoubleSpinBox};
        break;
    case GeneralViewControls::CalibrateCalculatorPlaybackButton:
        widgets = {ui->CalibrateCalculatorPlaybackButton};
        break;
    case GeneralViewControls::CommunicationControlPlaybackButton:
        widgets = {ui->CommunicationControlPlaybackButton};
        break;
    case GeneralViewControls::ControlledPlaybackControlButton:
        widgets = {ui->ControlledPlaybackControlButton};
        break;
    case GeneralViewControls::btnPlaybackArmMotionDetection:
        widgets = {ui->btnPlaybackArmMotionDetection};
        break;
    case GeneralViewControls::InformationBar:
        widgets = {ui->InformationBar};
        break;
    case GeneralViewControls::ControllMasterNameButton:
        widgets = {_statusBar->ControllMasterNameButton};
        break;
    case GeneralViewControls::ControlMasterStatusButton:
        widgets = {_statusBar->ControlMasterStatusButton};
        break;
    case GeneralViewControls::ControlMasterTimeButton:
        widgets = {_statusBar->ControlMasterTimeButton};
        break;
    default:
        Reject();
    }
    for (QWidget* widget : widgets)
        widget->setVisible(visible);
}

// Part of the interface, but no control is served: each call throws, whatever the arguments.
void GeneralView::SetBoolValue(GeneralViewControls, bool)
{
    Reject();
}

// Call this once per view. A plain connect adds another connection each time, and after a second
// call the slot would run twice for every NewFrame.
void GeneralView::ActivateMouseTracking(GeneralViewControls control)
{
    // The lookup comes first, so a wrong control throws before tracking is switched on or a
    // connection is made.
    VideoFrameWidget* view = FrameView(control);
    view->ActivateMouseTracking();
    // FrameView returns one of two views, so whatever is not the live view is the playback view.
    if (view == _liveView)
        connect(view, &VideoFrameWidget::NewFrame, this, &GeneralView::OnNewStreamAction);
    else
        connect(view, &VideoFrameWidget::NewFrame, this, &GeneralView::OnNewPlaybackAction);
}

void GeneralView::ActivateDropEvents(GeneralViewControls control)
{
    VideoFrameWidget* view = FrameView(control);
    // The extension comes from the controller, and an empty string is passed when none is set. The
    // value is read at this moment, so a controller set later does not change what the view was
    // given.
    view->ActivateDropEvents(_controller ? _controller->GetVideoFileExtension() : QString());
    // Repeated calls would add connections here too, and one drop would then start playback more
    // than once.
    connect(view, &VideoFrameWidget::DropEvent, this, &GeneralView::OnDropEvent);
}

void GeneralView::ActivateFilterEvents(GeneralViewControls control)
{
    if (control != GeneralViewControls::PlaybackTab)
        Reject();
    // From here on, this object's eventFilter sees the tab's events before the tab does.
    // Installing the same filter again does not duplicate it, so this call may be repeated.
    _ui->PlaybackTab->installEventFilter(this);
}

// ---------------------------------------------------------------- custom parameter editors

QHBoxLayout* GeneralView::GetParameterLayout(ParameterSection section)
{
    // Camera, recording and stream parameters share one row of editors on the live side; playback
    // has its own. A new section needs a case here before AddCustomControl can place an editor in
    // it.
    switch (section)
    {
    case ParameterSection::Camera:
    case ParameterSection::Recording:
    case ParameterSection::Stream:
        return _ui->VideoSettingsLayout;
    case ParameterSection::Playback:
        return _ui->PlaybackParamatersLayout;
    default:
        Reject();
    }
}

QIcon GeneralView::GetParameterIcon(ParameterName name)
{
    // The null does not reach the path below: each case sets a name and the default branch throws.
    const char* file = nullptr;
    switch (name)
    {
    // The file name is not always the parameter name: RecordingOffset uses Offset.png. That is why
    // the names are listed one by one and not built from the enumeration.
    case ParameterName::RecordingOffset:
        file = "Offset.png";
        break;
    case ParameterName::Width:
        file = "Width.png";
        break;
    case ParameterName::Height:
        file = "Height.png";
        break;
    case ParameterName::Exposure:
        file = "Exposure.png";
        break;
    case ParameterName::Framerate:
        file = "Framerate.png";
        break;
    case ParameterName::Gain:
        file = "Gain.png";
        break;
    case ParameterName::GainRed:
        file = "GainRed.png";
        break;
    case ParameterName::GainBlue:
        file = "GainBlue.png";
        break;
    case ParameterName::BlackLevel:
        file = "BlackLevel.png";
        break;
    case ParameterName::Brightness:
        file = "Brightness.png";
        break;
    case ParameterName::Contrast:
        file = "Contrast.png";
        break;
    case ParameterName::Gamma:
        file = "Gamma.png";
        break;
    case ParameterName::AutoWhiteBalance:
        file = "AutoWhiteBalance.png";
        break;
    default:
        Reject();
    }
    // Builds a path in the compiled-in resources, for example :/Icons/Resources/Gain.png. A new
    // parameter needs both a case above and an image there.
    return QIcon(QStringLiteral(":/Icons/Resources/") + QLatin1String(file));
}

// Takes the library's description of a parameter, replaces its view and section with the caller's,
// and builds a matching editor whose changes arrive in OnParameterChanged.
void GeneralView::AddCustomControl(ParameterView view, ParameterSection section, ParameterName name)
{
    Parameter parameter = Hv::Entity::ParametersLibrary::GetParameter(name);
    parameter.View = view;
    parameter.Section = section;
    // Other views end here without an exception or an editor. Section and name are not checked by
    // the two lookups in that case.
    if (view != ParameterView::DoubleEditor && view != ParameterView::IntegerEditor)
        return;

    // Both lookups throw for what they do not serve, before an editor exists.
    QHBoxLayout* layout = GetParameterLayout(section);
    const QIcon icon = GetParameterIcon(name);

    // Held by the base type so that both kinds of editor share the list and the connection below.
    // A further kind needs a branch here and must be let through by the early return above.
    Hv::Widget::CombinedButton* editor = nullptr;
    if (view == ParameterView::DoubleEditor)
        editor = new Hv::Widget::DoubleCombinedButton(layout, icon, parameter);
    else
        editor = new Hv::Widget::IntegerCombinedButton(layout, icon, parameter);
    _customControls.append(editor);
    // Connected after construction, so a signal sent while the constructor sets the initial value
    // does not reach OnParameterChanged.
    connect(editor, &Hv::Widget::CombinedButton::ValueChanged, this, &GeneralView::OnParameterChanged);
}

// One slot serves each editor made by AddCustomControl, so receivers have to tell the editors
// apart by the contents of the Parameter.
void GeneralView::OnParameterChanged(Parameter parameter)
{
    emit ParameterChanged(parameter);
}
