#include "GeneralView.h"

#include "ui_GeneralView.h"
#include "ui_StatusBar.h"

#include "CombinedButton.h"
#include "DoubleCombinedButton.h"
#include "IntegerCombinedButton.h"
#include "VideoFrameWidget.h"

#include "controller/GenericController.h"
#include "entity/ParametersLibrary.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>

using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceFrame;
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
    throw 1;
}
} // namespace

GeneralView::GeneralView(QWidget* parent) : QMainWindow(parent)
{
    _ui = new Ui::GeneralViewClass();
    _statusBar = new Ui::StatusBar();
    _ui->setupUi(this);
    _ui->DistanceMeasurementTabs->setCurrentIndex(0);

    _statusTicks = 0;
    _framesShown = 0;
    _emptyFrames = 0;
    _timedOutFrames = 0;
    _corruptedFrames = 0;
    _missingArrivals = 0;
    _lastPlaybackFolder = QString(QLatin1String(""));

    _statusHost = new QWidget();
    _statusBar->setupUi(_statusHost);
    _ui->statusBar->addPermanentWidget(_statusHost, 1);

    connect(_statusBar->ControllMasterNameButton, &QPushButton::clicked, this,
            &GeneralView::OnControlledRecordingButtonsClicked);
    connect(_statusBar->ControlMasterStatusButton, &QPushButton::clicked, this,
            &GeneralView::OnControlledRecordingButtonsClicked);
    connect(_statusBar->ControlMasterTimeButton, &QPushButton::clicked, this,
            &GeneralView::OnControlledRecordingButtonsClicked);
    connect(_statusBar->ModeButton, &QPushButton::clicked, this, &GeneralView::OnModeButtonClicked);
    connect(&_sliderTimer, &QTimer::timeout, this, &GeneralView::OnPlaybackSliderMouseMoveTimerTimeout);

    _liveView = new VideoFrameWidget(_ui->PreviewFrameLayout);
    _playbackView = new VideoFrameWidget(_ui->PlaybackFrameLayout);

    _connectingAnimation.setFileName(QStringLiteral(":/Icons/Resources/Connecting.gif"));
    connect(&_connectingAnimation, &QMovie::frameChanged, this, &GeneralView::OnStatusAnimatedIconChanged);

    _ui->DistanceMeasurementTabs->setCurrentIndex(0);

    Ui::GeneralViewClass* ui = _ui;
    connect(ui->CalibrateCalculatorStreamButton, &QPushButton::clicked, this,
            &GeneralView::OnCalibrateCalculatorStreamButtonClicked);
    connect(ui->CommunicationControlStreamButton, &QPushButton::clicked, this,
            &GeneralView::OnCommunicationControlStreamButtonClicked);
    connect(ui->CalibrateCalculatorPlaybackButton, &QPushButton::clicked, this,
            &GeneralView::OnCalibrateCalculatorPlaybackButtonClicked);
    connect(ui->CommunicationControlPlaybackButton, &QPushButton::clicked, this,
            &GeneralView::OnCommunicationControlPlaybackButtonClicked);
    connect(ui->ClearBoardAutoCheckbox, &QCheckBox::stateChanged, this,
            &GeneralView::OnClearBoardAutoCheckboxStateChanged);
    connect(ui->ClearBoardButton, &QPushButton::clicked, this, &GeneralView::OnClearBoardButtonClicked);
    connect(ui->btnRecordingArmMotionDetection, &QPushButton::clicked, this,
            &GeneralView::OnRecordingArmMotionDetectionClicked);
    connect(ui->MotionDetectionCheckbox, &QCheckBox::stateChanged, this,
            &GeneralView::OnEnableMotionDetectionCheckboxStateChanged);
    connect(ui->MotionDetectionStatusLabel, &Hv::Widget::ClickableLabel::clicked, this,
            &GeneralView::OnMotionDetectionStatusLabelClicked);
    connect(ui->MotionSensitivitySlider, &QSlider::valueChanged, this,
            &GeneralView::OnMotionSensitivityValueChanged);
    connect(ui->MotionThresholdSlider, &QSlider::valueChanged, this,
            &GeneralView::OnMotionThresholdValueChanged);
    connect(ui->MotionAmountSlider, &QSlider::valueChanged, this, &GeneralView::OnMotionAmountValueChanged);
    connect(ui->StreamRecordingControlPlaybackDuplicateButton, &QPushButton::clicked, this,
            &GeneralView::OnStreamRecordingControlPlaybackDuplicateButtonClicked);
    connect(ui->ControlledPlaybackControlButton, &QPushButton::clicked, this,
            &GeneralView::OnControlledPlaybackControlButtonClicked);
    connect(ui->btnPlaybackArmMotionDetection, &QPushButton::clicked, this,
            &GeneralView::OnPlaybackArmMotionDetectionClicked);
    connect(ui->PreviewControlButton, &QPushButton::clicked, this,
            &GeneralView::OnPreviewControlButtonClicked);
    connect(ui->CameraScanModeControlButton, &QPushButton::clicked, this,
            &GeneralView::OnCameraScanModeControlButtonClicked);
    connect(ui->StreamRecordingControlButton, &QPushButton::clicked, this,
            &GeneralView::OnStreamRecordingControlButtonClicked);
    connect(ui->ControlledRecordingControlButton, &QPushButton::clicked, this,
            &GeneralView::OnControlledRecordingControlButtonClicked);
    connect(ui->RecordingFileNameButton, &QPushButton::clicked, this,
            &GeneralView::OnRecordingFileNameButtonClicked);
    connect(ui->PlaybackFileNameButton, &QPushButton::clicked, this,
            &GeneralView::OnPlaybackFileNameButtonClicked);
    connect(ui->PlaybackOpenFileButton, &QPushButton::clicked, this,
            &GeneralView::OnPlaybackOpenFileButtonClicked);
    connect(ui->PlaybackFirstFrameButton, &QPushButton::clicked, this,
            &GeneralView::OnPlaybackFirstFrameButtonClicked);
    connect(ui->PlaybackStepBackwardButton, &QPushButton::clicked, this,
            &GeneralView::OnPlaybackStepBackwardButtonClicked);
    connect(ui->PlaybackPlayBackwardButton, &QPushButton::clicked, this,
            &GeneralView::OnPlaybackPlayBackwardButtonClicked);
    connect(ui->PlaybackPlayForwardButton, &QPushButton::clicked, this,
            &GeneralView::OnPlaybackPlayForwardButtonClicked);
    connect(ui->PlaybackStepForwardButton, &QPushButton::clicked, this,
            &GeneralView::OnPlaybackStepForwardButtonClicked);
    connect(ui->PlaybackLastFrameButton, &QPushButton::clicked, this,
            &GeneralView::OnPlaybackLastFrameButtonClicked);
    connect(ui->PlaybackSlider, &QSlider::actionTriggered, this,
            &GeneralView::OnPlaybackSliderActionTriggered);
    connect(ui->PlaybackSlider, &QSlider::valueChanged, this, &GeneralView::OnPlaybackSliderValueChanged);
    connect(ui->PlaybackGetFrameByTimeButton, &QPushButton::clicked, this,
            &GeneralView::OnPlaybackGetFrameByTimeButtonClicked);
    connect(ui->FileStorageDirButton, &QPushButton::clicked, this,
            &GeneralView::OnFileStorageDirButtonClicked);
    connect(ui->FileStorageDirOpenButton, &QPushButton::clicked, this,
            &GeneralView::OnFileStorageDirOpenButtonClicked);
    // The text overload of currentIndexChanged is obsolete in this Qt: reach it by name.
    connect(ui->FileStorageDirComboBox, SIGNAL(currentIndexChanged(QString)), this,
            SLOT(OnFileStorageDirComboBoxIndexChanged(QString)));

    const auto doubleChanged = QOverload<double>::of(&QDoubleSpinBox::valueChanged);
    const auto intChanged = QOverload<int>::of(&QSpinBox::valueChanged);
    connect(ui->PreviewWidthSpinBox, intChanged, this, &GeneralView::OnVideoWidthChanged);
    connect(ui->PreviewHeightSpinBox, intChanged, this, &GeneralView::OnVideoHeightChanged);
    connect(ui->PreviewFramerateSpinBox, intChanged, this, &GeneralView::OnVideoFramerateChanged);
    connect(ui->PreviewExposureDoubleSpinBox, doubleChanged, this, &GeneralView::OnVideoExposureChanged);
    connect(ui->PreviewGainDoubleSpinBox, doubleChanged, this, &GeneralView::OnVideoGainChanged);
    connect(ui->previewGainAutoCheckbox, &QCheckBox::stateChanged, this,
            &GeneralView::OnVideoGainAutoStateChanged);
    connect(ui->PreviewGainRedDoubleSpinBox, doubleChanged, this, &GeneralView::OnVideoGainRedChanged);
    connect(ui->PreviewGainBlueDoubleSpinBox, doubleChanged, this, &GeneralView::OnVideoGainBlueChanged);
    connect(ui->PreviewBlackLevelDoubleSpinBox, doubleChanged, this, &GeneralView::OnVideoBlackLevelChanged);
    connect(ui->PreviewGammaCheckbox, &QCheckBox::stateChanged, this, &GeneralView::OnVideoGammaChanged);
    connect(ui->PreviewAutoWhiteBalanceButton, &QPushButton::clicked, this,
            &GeneralView::OnVideoAutoWhiteBalanceClicked);
    connect(ui->RecordingTimeSpacingDoubleSpinBox, doubleChanged, this, &GeneralView::OnVideoSpacingChanged);

    connect(ui->PreviewBrightnessSpinBox, intChanged, this, &GeneralView::OnPreviewBrightnessChanged);
    connect(ui->PreviewContrastSpinBox, intChanged, this, &GeneralView::OnPreviewContrastChanged);
    connect(ui->PlaybackBrightnessSpinBox, intChanged, this, &GeneralView::OnPlaybackBrightnessChanged);
    connect(ui->PlaybackContrastSpinBox, intChanged, this, &GeneralView::OnPlaybackContrastChanged);
    connect(ui->PlaybackOffselDoubleSpinBox, doubleChanged, this, &GeneralView::OnPlaybackOffsetChanged);
    connect(ui->DistanceMeasurementTabs, &QTabWidget::currentChanged, this,
            &GeneralView::OnCurrentTabChanged);

    connect(&_statusTimer, &QTimer::timeout, this, &GeneralView::StatusUpdateFunction);
}

GeneralView::~GeneralView()
{
    _statusTimer.stop();
    delete _ui;
    delete _statusBar;
}

void GeneralView::ConfigureView()
{
    if (!_controller)
        return;
    const QString name = _controller->GetApplicationName();
    SetFormTitle(name);
    SetApplicationName(name + QStringLiteral(" ") + _controller->GetApplicationVersion());
    SetApplicationDescription(_controller->GetApplicationDescription());
}

void GeneralView::SetController(Hv::Controller::GenericController* controller)
{
    _controller = controller;
}

void GeneralView::SetActiveTab(int index)
{
    _ui->DistanceMeasurementTabs->setCurrentIndex(index);
}

void GeneralView::SetFormTitle(QString title)
{
    setWindowTitle(title);
}

void GeneralView::SetApplicationName(QString name)
{
    _ui->VersionLabel->setText(name);
}

void GeneralView::SetApplicationDescription(QString description)
{
    _ui->ApplicationDescriptionEdit->setHtml(description);
}

void GeneralView::UpdateLayout() {}

// ---------------------------------------------------------------- hooks

void GeneralView::OnNewPlaybackFrame(DeviceFrame) {}

void GeneralView::OnNewMotionStatus(Hv::Entity::MotionStatusFrame) {}

void GeneralView::OnLoadViewDefaults() {}

void GeneralView::OnCameraScanModeControlButtonClicked() {}

void GeneralView::OnStreamRecordingControlButtonClicked() {}

void GeneralView::OnCalibrateCalculatorStreamButtonClicked() {}

void GeneralView::OnCommunicationControlStreamButtonClicked() {}

void GeneralView::OnControlledPlaybackControlButtonClicked() {}

void GeneralView::OnCalibrateCalculatorPlaybackButtonClicked() {}

void GeneralView::OnCommunicationControlPlaybackButtonClicked() {}

void GeneralView::OnClearBoardAutoCheckboxStateChanged(int) {}

void GeneralView::OnClearBoardButtonClicked() {}

void GeneralView::OnClearBoardTimerTimeout() {}

void GeneralView::OnRecordingArmMotionDetectionClicked() {}

void GeneralView::OnPlaybackArmMotionDetectionClicked() {}

void GeneralView::OnEnableMotionDetectionCheckboxStateChanged(int state)
{
    emit EnableMotionDetection(state == Qt::Checked);
}

void GeneralView::OnMotionDetectionStatusLabelClicked() {}

void GeneralView::OnMotionSensitivityValueChanged(int value)
{
    emit MotionSensitivityChanged(value);
}

void GeneralView::OnMotionThresholdValueChanged(int value)
{
    emit MotionThresholdChanged(value);
}

void GeneralView::OnMotionAmountValueChanged(int value)
{
    emit MotionAmountChanged(value);
}

void GeneralView::OnNewStreamAction(ControlFrame clickPoint)
{
    emit NewStreamAction(clickPoint);
}

void GeneralView::OnNewPlaybackAction(ControlFrame clickPoint)
{
    emit NewPlaybackAction(clickPoint);
}

// ---------------------------------------------------------------- camera and motion detection

void GeneralView::OnNewStreamingFrame(DeviceFrame) {}

void GeneralView::OnCameraParametersChanged(Hv::Setting::VideoSettings) {}

void GeneralView::OnStreamingParametersChanged(Hv::Setting::VideoProcessorSettings) {}

void GeneralView::OnVideoWidthChanged(int) {}

void GeneralView::OnVideoHeightChanged(int) {}

void GeneralView::OnVideoFramerateChanged(int) {}

void GeneralView::OnVideoExposureChanged(double) {}

void GeneralView::OnVideoGainChanged(double) {}

void GeneralView::OnVideoGainAutoStateChanged(int) {}

void GeneralView::OnVideoGainRedChanged(double) {}

void GeneralView::OnVideoGainBlueChanged(double) {}

void GeneralView::OnVideoBlackLevelChanged(double) {}

void GeneralView::OnVideoGammaChanged(int) {}

void GeneralView::OnVideoAutoWhiteBalanceClicked() {}

void GeneralView::OnVideoSpacingChanged(double) {}

void GeneralView::OnPreviewBrightnessChanged(int) {}

void GeneralView::OnPreviewContrastChanged(int) {}

void GeneralView::OnMotionParametersChanged(Hv::Entity::Bucket) {}

void GeneralView::OnArmMotionDetection() {}

void GeneralView::OnInitMotionDetection() {}

// ---------------------------------------------------------------- application mode and status strip

void GeneralView::OnApplicationModeChanged(Hv::Enum::ApplicationMode) {}

void GeneralView::OnApplicationStatusChanged(Hv::Enum::ApplicationStatus) {}

void GeneralView::OnCameraStatusChanged(Hv::Enum::ModuleStatus) {}

void GeneralView::OnCameraErrorOccurred(Hv::Exception::ErrorHandler) {}

void GeneralView::OnControlErrorOccurred(Hv::Exception::ErrorHandler) {}

void GeneralView::OnControlMasterStatusChanged(Hv::Enum::ControlStatus) {}

void GeneralView::OnControlMasterTimeUpdate(qulonglong) {}

void GeneralView::StatusUpdateFunction() {}

void GeneralView::OnStatusAnimatedIconChanged(int) {}

void GeneralView::OnModeButtonClicked() {}

void GeneralView::OnControlledRecordingButtonsClicked() {}

void GeneralView::OnCommunicationStatusChanged(Hv::Enum::ModuleStatus) {}

// ---------------------------------------------------------------- operator dialogs

void GeneralView::OnModuleErrorOccurred(Hv::Exception::ErrorHandler) {}

void GeneralView::OnModuleOfflineRequest() {}

void GeneralView::OnModuleSelectionRequired(Hv::Exception::SelectionHandler) {}

void GeneralView::OnModuleMessageOccurred(Hv::Exception::MessageHandler) {}

void GeneralView::OnClosing(Hv::Exception::ErrorHandler) {}

void GeneralView::OnClosed()
{
    QCoreApplication::quit();
}

void GeneralView::OnPlaybackErrorOccurred(Hv::Exception::ErrorHandler) {}

// ---------------------------------------------------------------- streaming and recording

void GeneralView::OnPreviewControlButtonClicked() {}

void GeneralView::OnStreamingStatusChanged(Hv::Enum::ModuleStatus) {}

void GeneralView::OnControlledRecordingControlButtonClicked() {}

void GeneralView::OnStreamRecordingControlPlaybackDuplicateButtonClicked()
{
    // The Measurement tab's copy of the manual-recording button.
    OnStreamRecordingControlButtonClicked();
}

void GeneralView::OnRecorderStatusChanged(Hv::Enum::ModuleStatus) {}

void GeneralView::OnControlStatusChanged(Hv::Enum::ModuleStatus) {}

void GeneralView::OnRecordingParametersChanged(Hv::Setting::VideoProcessorSettings) {}

void GeneralView::OnRecordingFileNameButtonClicked() {}

QString GeneralView::DurationToTime(qint64, qint64)
{
    return QString();
}

void GeneralView::UpdateControllingParametersControls(bool) {}

// ---------------------------------------------------------------- playback

void GeneralView::OnPlaybackOpenFileButtonClicked() {}

void GeneralView::OnPlaybackFileNameButtonClicked() {}

void GeneralView::OnDropEvent(QString) {}

void GeneralView::OnVideoInfoRequested(QString path)
{
    emit VideoInfoRequested(path);
}

void GeneralView::OnVideoInfoReceived(Hv::Setting::VideoFileParameters parameters)
{
    emit VideoInfoReceived(parameters);
}

void GeneralView::OnPlaybackParametersChanged(Hv::Setting::VideoProcessorSettings) {}

void GeneralView::OnPlaybackStatusChanged(Hv::Enum::ModuleStatus) {}

void GeneralView::OnPlaybackFirstFrameButtonClicked() {}

void GeneralView::OnPlaybackLastFrameButtonClicked() {}

void GeneralView::OnPlaybackStepBackwardButtonClicked() {}

void GeneralView::OnPlaybackStepForwardButtonClicked() {}

void GeneralView::OnPlaybackPlayBackwardButtonClicked() {}

void GeneralView::OnPlaybackPlayForwardButtonClicked() {}

void GeneralView::OnPlaybackSliderActionTriggered(int) {}

void GeneralView::OnPlaybackSliderMouseMoveTimerTimeout() {}

void GeneralView::OnPlaybackSliderValueChanged(int) {}

void GeneralView::OnPlaybackGetFrameByTimeButtonClicked() {}

void GeneralView::OnPlaybackBrightnessChanged(int) {}

void GeneralView::OnPlaybackContrastChanged(int) {}

void GeneralView::OnPlaybackOffsetChanged(double) {}

void GeneralView::OnCurrentTabChanged(int) {}

void GeneralView::SetPlaybackControls(bool) {}

void GeneralView::ActivatePlaybackControls() {}

void GeneralView::DeactivatePlaybackControls() {}

// ---------------------------------------------------------------- languages and storage folder

void GeneralView::onLanguageChanged(QAction*) {}

void GeneralView::OnFileStorageDirComboBoxIndexChanged(QString) {}

void GeneralView::OnFileStorageDirButtonClicked() {}

void GeneralView::OnFileStorageDirOpenButtonClicked() {}

// ---------------------------------------------------------------- events

bool GeneralView::eventFilter(QObject* watched, QEvent* event)
{
    return QMainWindow::eventFilter(watched, event);
}

void GeneralView::keyPressEvent(QKeyEvent* event)
{
    QMainWindow::keyPressEvent(event);
}

void GeneralView::closeEvent(QCloseEvent* event)
{
    // The window stays until the controller has shut down and reports Closed.
    event->ignore();
    if (_closeRequested)
        return;
    _closeRequested = true;
    emit Close();
}

void GeneralView::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
}

void GeneralView::showEvent(QShowEvent*) {}

// ---------------------------------------------------------------- control access

VideoFrameWidget* GeneralView::FrameView(GeneralViewControls control) const
{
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

void GeneralView::SetRange(GeneralViewControls control, int minimum, int maximum)
{
    MotionSlider(_ui, control)->setRange(minimum, maximum);
}

void GeneralView::SetValue(GeneralViewControls control, quint64 value)
{
    switch (control)
    {
    case GeneralViewControls::PlaybackTimeValue:
        // Microseconds since the epoch, shown in local time.
        _ui->PlaybackTimeValue->setDateTime(
            QDateTime::fromMSecsSinceEpoch(qint64(value / 1000), Qt::LocalTime));
        return;
    case GeneralViewControls::PlaybackTimestampValue:
        _ui->PlaybackTimestampValue->setText(QString::number(value));
        return;
    default:
        MotionSlider(_ui, control)->setValue(int(value));
    }
}

double GeneralView::GetDoubleValue(GeneralViewControls control)
{
    if (control != GeneralViewControls::ClearBoardDoubleSpinBox)
        Reject();
    return _ui->ClearBoardDoubleSpinBox->value();
}

bool GeneralView::IsChecked(GeneralViewControls control)
{
    if (control != GeneralViewControls::ClearBoardAutoCheckbox)
        Reject();
    return _ui->ClearBoardAutoCheckbox->isChecked();
}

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
    case GeneralViewControls::ControlledPlaybackControlButton:
        _ui->ControlledPlaybackControlButton->setChecked(checked);
        return;
    default:
        Reject();
    }
}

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
    case GeneralViewControls::CalibrationDataLabel:
        _ui->CalibrationDataLabel->setText(text);
        return;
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

void GeneralView::SetIcon(GeneralViewControls control, QString path)
{
    CommunicationButton(_ui, control)->setIcon(QIcon(path));
}

void GeneralView::SetIcon(GeneralViewControls control, QIcon icon)
{
    ArmButton(_ui, control)->setIcon(icon);
}

void GeneralView::SetPixmap(GeneralViewControls control, QPixmap pixmap)
{
    MotionLabel(_ui, control)->setPixmap(pixmap);
}

QSize GeneralView::GetSize(GeneralViewControls control)
{
    switch (control)
    {
    case GeneralViewControls::btnRecordingArmMotionDetection:
    case GeneralViewControls::btnPlaybackArmMotionDetection:
        return ArmButton(_ui, control)->size();
    default:
        return MotionLabel(_ui, control)->size();
    }
}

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

void GeneralView::SetBoolValue(GeneralViewControls, bool)
{
    Reject();
}

void GeneralView::ActivateMouseTracking(GeneralViewControls control)
{
    VideoFrameWidget* view = FrameView(control);
    view->ActivateMouseTracking();
    if (view == _liveView)
        connect(view, &VideoFrameWidget::NewFrame, this, &GeneralView::OnNewStreamAction);
    else
        connect(view, &VideoFrameWidget::NewFrame, this, &GeneralView::OnNewPlaybackAction);
}

void GeneralView::ActivateDropEvents(GeneralViewControls control)
{
    VideoFrameWidget* view = FrameView(control);
    view->ActivateDropEvents(_controller ? _controller->GetVideoFileExtension() : QString());
    connect(view, &VideoFrameWidget::DropEvent, this, &GeneralView::OnDropEvent);
}

void GeneralView::ActivateFilterEvents(GeneralViewControls control)
{
    if (control != GeneralViewControls::PlaybackTab)
        Reject();
    _ui->PlaybackTab->installEventFilter(this);
}

// ---------------------------------------------------------------- custom parameter editors

QHBoxLayout* GeneralView::GetParameterLayout(ParameterSection section)
{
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
    const char* file = nullptr;
    switch (name)
    {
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
    return QIcon(QStringLiteral(":/Icons/Resources/") + QLatin1String(file));
}

void GeneralView::AddCustomControl(ParameterView view, ParameterSection section, ParameterName name)
{
    Parameter parameter = Hv::Entity::ParametersLibrary::GetParameter(name);
    parameter.View = view;
    parameter.Section = section;
    if (view != ParameterView::DoubleEditor && view != ParameterView::IntegerEditor)
        return;

    // Both lookups throw for what they do not serve, before an editor exists.
    QHBoxLayout* layout = GetParameterLayout(section);
    const QIcon icon = GetParameterIcon(name);

    Hv::Widget::CombinedButton* editor = nullptr;
    if (view == ParameterView::DoubleEditor)
        editor = new Hv::Widget::DoubleCombinedButton(layout, icon, parameter);
    else
        editor = new Hv::Widget::IntegerCombinedButton(layout, icon, parameter);
    _customControls.append(editor);
    connect(editor, &Hv::Widget::CombinedButton::ValueChanged, this, &GeneralView::OnParameterChanged);
}

void GeneralView::OnParameterChanged(Parameter parameter)
{
    emit ParameterChanged(parameter);
}
