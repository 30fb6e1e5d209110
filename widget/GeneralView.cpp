#include "GeneralView.h"

#include "ui_GeneralView.h"
#include "ui_StatusBar.h"

#include "CombinedButton.h"
#include "DoubleCombinedButton.h"
#include "IntegerCombinedButton.h"
#include "VideoFrameWidget.h"

#include "controller/GenericController.h"
#include "entity/ParametersLibrary.h"

#include "ControllerQueries.h"
#include "VideoFileDialog.h"

#include "moduleversion/ModuleVersion.h"
#include "tool/Logger.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTime>
#include <QUrl>
#include <QWheelEvent>

#include <climits>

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

void GeneralView::OnNewStreamingFrame(DeviceFrame frame)
{
    _liveView->SetFrame(frame);
    ++_framesShown;
}

void GeneralView::OnCameraParametersChanged(Hv::Setting::VideoSettings settings)
{
    const int exposure = settings.GetInt(QStringLiteral("Exposure"), 0);
    Hv::Tool::Logger::Trace(QStringLiteral("Exposure"),
                            QStringLiteral("OnCameraParametersChanged %1").arg(exposure));

    // A report from the controller is shown, not sent back: an echo would come
    // back clamped or cut by the editors' ranges and steps.
    Ui::GeneralViewClass* ui = _ui;
    const QSignalBlocker b1(ui->PreviewExposureDoubleSpinBox);
    const QSignalBlocker b2(ui->PreviewFramerateSpinBox);
    const QSignalBlocker b3(ui->PreviewGainDoubleSpinBox);
    const QSignalBlocker b4(ui->previewGainAutoCheckbox);
    const QSignalBlocker b5(ui->PreviewGainRedDoubleSpinBox);
    const QSignalBlocker b6(ui->PreviewGainBlueDoubleSpinBox);
    const QSignalBlocker b7(ui->PreviewBlackLevelDoubleSpinBox);
    const QSignalBlocker b8(ui->PreviewGammaCheckbox);
    ui->PreviewExposureDoubleSpinBox->setValue(exposure / 1000.0);
    ui->PreviewFramerateSpinBox->setValue(settings.GetInt(QStringLiteral("Framerate"), 0));
    ui->PreviewGainDoubleSpinBox->setValue(settings.GetDouble(QStringLiteral("Gain"), 0.0));
    ui->previewGainAutoCheckbox->setChecked(settings.GetBool(QStringLiteral("GainAuto"), false));
    ui->PreviewGainRedDoubleSpinBox->setValue(settings.GetDouble(QStringLiteral("GainRed"), 0.0));
    ui->PreviewGainBlueDoubleSpinBox->setValue(settings.GetDouble(QStringLiteral("GainBlue"), 0.0));
    ui->PreviewBlackLevelDoubleSpinBox->setValue(settings.GetDouble(QStringLiteral("BlackLevel"), 0.0));
    ui->PreviewGammaCheckbox->setChecked(settings.GetBool(QStringLiteral("Gamma"), false));

    const bool autoWhiteBalance = settings.GetBool(QStringLiteral("AutoWhiteBalance"), false);
    ui->PreviewAutoWhiteBalanceButton->setDisabled(autoWhiteBalance);
    ui->PreviewGainRedDoubleSpinBox->setDisabled(autoWhiteBalance);
    ui->PreviewGainBlueDoubleSpinBox->setDisabled(autoWhiteBalance);
}

namespace
{
// A flag that is missing or holds no boolean text leaves the check box as it is.
void ShowStrictFlag(QCheckBox* box, const Hv::Entity::Bucket& settings, const QString& key)
{
    try
    {
        box->setChecked(settings.GetBool(key));
    }
    catch (...)
    {
    }
}
} // namespace

void GeneralView::OnStreamingParametersChanged(Hv::Setting::VideoProcessorSettings settings)
{
    Ui::GeneralViewClass* ui = _ui;
    const int brightness = settings.GetInt(QStringLiteral("Brightness"), 0);
    const int contrast = settings.GetInt(QStringLiteral("Contrast"), 100);
    {
        const QSignalBlocker b1(ui->PreviewWidthSpinBox);
        const QSignalBlocker b2(ui->PreviewHeightSpinBox);
        const QSignalBlocker b3(ui->PreviewBrightnessSpinBox);
        const QSignalBlocker b4(ui->PreviewContrastSpinBox);
        const QSignalBlocker b5(ui->PreviewExposureDoubleSpinBox);
        const QSignalBlocker b6(ui->PreviewGainDoubleSpinBox);
        const QSignalBlocker b7(ui->previewGainAutoCheckbox);
        const QSignalBlocker b8(ui->PreviewGainRedDoubleSpinBox);
        const QSignalBlocker b9(ui->PreviewGainBlueDoubleSpinBox);
        const QSignalBlocker b10(ui->PreviewBlackLevelDoubleSpinBox);
        const QSignalBlocker b11(ui->PreviewGammaCheckbox);

        const int width = settings.GetInt(QStringLiteral("Width"), ui->PreviewWidthSpinBox->value());
        const int height = settings.GetInt(QStringLiteral("Height"), ui->PreviewHeightSpinBox->value());
        if (width != ui->PreviewWidthSpinBox->value())
            ui->PreviewWidthSpinBox->setValue(width);
        if (height != ui->PreviewHeightSpinBox->value())
            ui->PreviewHeightSpinBox->setValue(height);
        ui->PreviewBrightnessSpinBox->setValue(brightness);
        ui->PreviewContrastSpinBox->setValue(contrast);

        const int exposure = settings.GetInt(QStringLiteral("Exposure"), 0);
        Hv::Tool::Logger::Trace(QStringLiteral("Exposure"),
                                QStringLiteral("OnStreamingParametersChanged %1").arg(exposure));
        ui->PreviewExposureDoubleSpinBox->setValue(exposure / 1000.0);
        ui->PreviewGainDoubleSpinBox->setValue(settings.GetDouble(QStringLiteral("Gain"), 0.0));
        ShowStrictFlag(ui->previewGainAutoCheckbox, settings, QStringLiteral("GainAuto"));
        ui->PreviewGainRedDoubleSpinBox->setValue(settings.GetDouble(QStringLiteral("GainRed"), 0.0));
        ui->PreviewGainBlueDoubleSpinBox->setValue(settings.GetDouble(QStringLiteral("GainBlue"), 0.0));
        ui->PreviewBlackLevelDoubleSpinBox->setValue(settings.GetDouble(QStringLiteral("BlackLevel"), 0.0));
        ShowStrictFlag(ui->PreviewGammaCheckbox, settings, QStringLiteral("Gamma"));
    }
    // The live levels are handed on to playback: these boxes still send.
    ui->PlaybackBrightnessSpinBox->setValue(brightness);
    ui->PlaybackContrastSpinBox->setValue(contrast);

    Hv::Tool::Logger::Trace(QStringLiteral("streaming"), settings.ToJSON());
    _liveView->SetParameters(settings);
}

void GeneralView::OnVideoWidthChanged(int value)
{
    emit VideoWidthChanged(value);
}

void GeneralView::OnVideoHeightChanged(int value)
{
    emit VideoHeightChanged(value);
}

void GeneralView::OnVideoFramerateChanged(int value)
{
    emit VideoFramerateChanged(value);
}

void GeneralView::OnVideoExposureChanged(double value)
{
    // Milliseconds shown, microseconds sent; rounded so that 2.01 is 2010.
    emit VideoExposureChanged(int(qRound64(value * 1000.0)));
}

void GeneralView::OnVideoGainChanged(double value)
{
    emit VideoGainChanged(value);
}

void GeneralView::OnVideoGainAutoStateChanged(int state)
{
    emit VideoGainAutoChanged(state);
}

void GeneralView::OnVideoGainRedChanged(double value)
{
    emit VideoGainRedChanged(value);
}

void GeneralView::OnVideoGainBlueChanged(double value)
{
    emit VideoGainBlueChanged(value);
}

void GeneralView::OnVideoBlackLevelChanged(double value)
{
    emit VideoBlackLevelChanged(value);
}

void GeneralView::OnVideoGammaChanged(int state)
{
    emit VideoGammaChanged(state);
}

void GeneralView::OnVideoAutoWhiteBalanceClicked()
{
    // The camera balances on its own; the gains come back with its settings.
    _ui->PreviewAutoWhiteBalanceButton->setDisabled(true);
    _ui->PreviewGainRedDoubleSpinBox->setDisabled(true);
    _ui->PreviewGainBlueDoubleSpinBox->setDisabled(true);
    emit VideoAutoWhiteBalanceClicked();
}

void GeneralView::OnVideoSpacingChanged(double value)
{
    emit VideoSpacingChanged(int(qRound64(value * 1000000.0)));
}

void GeneralView::OnPreviewBrightnessChanged(int value)
{
    emit PreviewBrightnessChanged(value);
}

void GeneralView::OnPreviewContrastChanged(int value)
{
    emit PreviewContrastChanged(value);
}

void GeneralView::OnMotionParametersChanged(Hv::Entity::Bucket parameters)
{
    OnMotionThresholdValueChanged(parameters.GetInt(QStringLiteral("MotionThresholdDiff"), 25));
    const double amount = parameters.GetDouble(QStringLiteral("MotionAmountDiffPixels"), 3.0);
    QSlider* slider = _ui->MotionAmountSlider;
    OnMotionAmountValueChanged(int(amount / 100.0 * slider->maximum() + slider->minimum()));
}

void GeneralView::OnArmMotionDetection()
{
    emit ArmMotionDetection();
}

void GeneralView::OnInitMotionDetection()
{
    emit InitMotionDetection();
}

// ---------------------------------------------------------------- application mode and status strip

void GeneralView::EnterInitializationMode()
{
    _mode = Hv::Enum::ApplicationMode::Initialization;
    _ui->RecordingTab->setEnabled(false);
    _ui->PlaybackTab->setEnabled(false);
    _statusBar->StatusLabel->setText(tr("Initialization"));
    _connectingAnimation.start();
    _liveView->setEnabled(true);
    _liveView->ActivateWaitingMode();
}

void GeneralView::EnterOnlineMode()
{
    _mode = Hv::Enum::ApplicationMode::Online;
    _ui->RecordingTab->setEnabled(true);
    _ui->PlaybackTab->setEnabled(true);
    _connectingAnimation.stop();
    _statusBar->ModeButton->setIcon(QIcon(QStringLiteral(":/Icons/Resources/OnlineGood.png")));
    _liveView->setEnabled(true);
    _liveView->DeactivateWaitingMode();
    _statusTimer.start(1000);
    FillAboutPage();
}

void GeneralView::EnterOfflineMode()
{
    _mode = Hv::Enum::ApplicationMode::Offline;
    _ui->RecordingTab->setEnabled(false);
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
    if (status == Hv::Enum::ApplicationStatus::Fault)
        EnterInitializationMode();
    _statusBar->StatusLabel->setText(ApplicationStatusText(status));
}

void GeneralView::OnCameraStatusChanged(Hv::Enum::ModuleStatus status)
{
    const int value = int(status);
    if (value < int(Hv::Enum::ModuleStatus::Standby) || value > int(Hv::Enum::ModuleStatus::Running))
        return;
    _liveView->DeactivateWaitingMode();
    if (_controller)
        _statusBar->StatusLabel->setText(ApplicationStatusText(_controller->GetApplicationStatus()));
}

void GeneralView::OnCameraErrorOccurred(Hv::Exception::ErrorHandler error)
{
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
    ++_missingArrivals;
    _statusBar->MissingArrivalCountLabel->setText(QString::number(_missingArrivals));
}

void GeneralView::OnControlMasterStatusChanged(Hv::Enum::ControlStatus status)
{
    _statusBar->ControllMasterNameButton->setText(
        Hv::Widget::Queries::GetControlledRecordingMaster(_controller));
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
    while (!QFileInfo(folder).isDir())
    {
        const QString parent = QFileInfo(folder).path();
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
            if (volume.isValid() && volume.isReady())
            {
                const qint64 total = volume.bytesTotal() / 1024 / 1024;
                const qint64 free = volume.bytesAvailable() / 1024 / 1024;
                _statusBar->DiskUsage->setRange(0, int(qMin<qint64>(total, INT_MAX)));
                _statusBar->DiskUsage->setValue(int(qMin<qint64>(total - free, INT_MAX)));
            }
        }
    }

    _statusBar->Time->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));

    ++_statusTicks;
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

    const double share = double(lost) / double(_framesShown + lost) * 100.0;
    if (online)
    {
        _statusBar->ModeButton->setToolTip(
            QStringLiteral("Lost frames for last 10 sec: ") + QString::number(lost) + QStringLiteral("(") +
            QString::number(share, 'f', 1) + QStringLiteral("%)") + QStringLiteral("\nEmpty: ") +
            QString::number(_emptyFrames) + QStringLiteral("\nCorrupted: ") +
            QString::number(_corruptedFrames) + QStringLiteral("\nTimeout: ") +
            QString::number(_timedOutFrames));
        _statusBar->ModeButton->setIcon(QIcon(lost >= 10
                                                  ? QStringLiteral(":/Icons/Resources/OnlinePoor.png")
                                                  : QStringLiteral(":/Icons/Resources/OnlineMedium.png")));
    }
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
    if (!_controller || _controller->GetApplicationMode() != Hv::Enum::ApplicationMode::Online)
        emit ReconnectCamera();
}

void GeneralView::OnControlledRecordingButtonsClicked()
{
    emit ActivateControlledRecording();
}

void GeneralView::OnCommunicationStatusChanged(Hv::Enum::ModuleStatus) {}

// ---------------------------------------------------------------- operator dialogs

void GeneralView::OnModuleErrorOccurred(Hv::Exception::ErrorHandler error)
{
    QMessageBox box;
    box.setText(Hv::Exception::ErrorHandler::GetCodeText(error.Code));
    box.setDetailedText(error.GetMessage());
    if (error.RetryAllowed)
    {
        box.setInformativeText(QStringLiteral("Do you want to retry?"));
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Close);
        box.setDefaultButton(QMessageBox::Retry);
    }
    else
    {
        box.setInformativeText(QStringLiteral("Application will close"));
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Close);
        box.setDefaultButton(QMessageBox::Close);
    }
    // Keeps the box wide enough for the code's text.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(350, 50, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 0, 1,
                      grid->columnCount());
    const int answer = box.exec();
    emit ModuleErrorSolved(answer == QMessageBox::Retry ? Hv::Enum::ModuleStatus::InProgress
                                                        : Hv::Enum::ModuleStatus::Failed);
}

void GeneralView::OnModuleOfflineRequest()
{
    QMessageBox box;
    box.setText(tr("Do you want to run the application in offline mode?"));
    box.setInformativeText(tr("Offline mode"));
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    const int answer = box.exec();
    emit ModuleOfflineSolved(answer == QMessageBox::Ok ? Hv::Enum::ModuleStatus::Offline
                                                       : Hv::Enum::ModuleStatus::Failed);
}

void GeneralView::OnModuleSelectionRequired(Hv::Exception::SelectionHandler selection)
{
    QString label = selection.Code == 5200 ? QStringLiteral("Select one of detected")
                                           : QStringLiteral("No text is available");
    if (!selection.Subject.isEmpty())
        label += QStringLiteral(" ") + selection.Subject;
    const QString first = selection.Options.isEmpty() ? QString() : selection.Options.first();

    QInputDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Selection requested"));
    dialog.setLabelText(label);
    dialog.setComboBoxItems(selection.Options);
    dialog.setComboBoxEditable(false);
    dialog.setTextValue(first);
    if (dialog.exec() == QDialog::Accepted)
        emit ModuleSelectionSolved(Hv::Enum::ModuleStatus::Ready, dialog.textValue());
    else
        emit ModuleSelectionSolved(Hv::Enum::ModuleStatus::Failed, first);
}

void GeneralView::OnModuleMessageOccurred(Hv::Exception::MessageHandler message)
{
    QString prefix;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (message.Type)
    {
    case -1:
    case 0:
    case 3:
        break;
    case 1:
        icon = QMessageBox::Information;
        break;
    case 2:
        prefix = tr("Critical error");
        icon = QMessageBox::Critical;
        break;
    default:
        prefix = tr("Undefined code");
        break;
    }
    QString text = prefix;
    if (!message.Text.isEmpty())
        text += (prefix.isEmpty() ? QString() : QStringLiteral(": ")) + message.Text;

    QMessageBox box;
    box.setText(text);
    box.setIcon(icon);
    box.setStandardButtons(QMessageBox::Close);
    box.setDefaultButton(QMessageBox::Close);
    box.exec();
}

void GeneralView::OnClosing(Hv::Exception::ErrorHandler reason)
{
    QMessageBox box;
    box.setText(Hv::Exception::ErrorHandler::GetCodeText(reason.Code));
    box.setIcon(QMessageBox::Critical);
    box.setStandardButtons(QMessageBox::Close);
    box.setDefaultButton(QMessageBox::Close);
    box.exec();
    emit Close();
}

void GeneralView::OnClosed()
{
    QCoreApplication::quit();
}

void GeneralView::OnPlaybackErrorOccurred(Hv::Exception::ErrorHandler error)
{
    if (error.Code == -1)
    {
        _ui->PlaybackFileNameLabel->setText(QString());
        _ui->PlaybackFileDurationLabel->setText(QString());
        return;
    }
    // The text is the module's own (a path, a library's message): shown as text, not markup.
    _ui->PlaybackFileNameLabel->setText(QStringLiteral("<font color = 'red'>") + error.Text.toHtmlEscaped() +
                                        QStringLiteral("< / font>"));
    _ui->PlaybackFileDurationLabel->setText(QString());
}

void GeneralView::ShowBadPlaybackFile(Hv::Exception::ErrorHandler error)
{
    QMessageBox box;
    box.setText(tr("File have wrong format"));
    box.setDetailedText(error.GetMessage());
    box.setIcon(QMessageBox::Critical);
    box.setStandardButtons(QMessageBox::Close);
    box.setDefaultButton(QMessageBox::Close);
    box.exec();
}

// ---------------------------------------------------------------- streaming and recording

void GeneralView::OnPreviewControlButtonClicked()
{
    if (Hv::Widget::Queries::GetStreamingStatus(_controller) == Hv::Enum::ModuleStatus::Running)
        emit StopStreaming();
    else
        emit StartStreaming();
}

void GeneralView::OnStreamingStatusChanged(Hv::Enum::ModuleStatus status)
{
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

void GeneralView::UpdateRecordingControls(Hv::Enum::ModuleStatus recorder, Hv::Enum::ModuleStatus control,
                                          Hv::Enum::ModuleStatus playbackControl)
{
    using Hv::Enum::ModuleStatus;
    Ui::GeneralViewClass* ui = _ui;
    // The folder cannot change while anything records or follows a master.
    const bool folderFree = recorder == ModuleStatus::Idle && control == ModuleStatus::Idle;
    ui->FileStorageDirComboBox->setEnabled(folderFree);
    ui->FileStorageDirButton->setEnabled(folderFree);

    const bool recorderAtRest = recorder == ModuleStatus::Idle || recorder == ModuleStatus::Ready;
    ui->StreamRecordingControlButton->setIcon(QIcon(recorderAtRest
                                                        ? QStringLiteral(":/Icons/Resources/Record.png")
                                                        : QStringLiteral(":/Icons/Resources/Stop.png")));
    ui->StreamRecordingControlButton->setDisabled(recorder == ModuleStatus::Stopping ||
                                                  control == ModuleStatus::Running);

    ui->ControlledRecordingControlButton->setIcon(QIcon(control == ModuleStatus::Idle
                                                            ? QStringLiteral(":/Icons/Resources/Corvisk.ico")
                                                            : QStringLiteral(":/Icons/Resources/Stop.png")));
    ui->ControlledRecordingControlButton->setEnabled(true);

    ui->ControlledPlaybackControlButton->setIcon(QIcon(playbackControl == ModuleStatus::Idle
                                                           ? QStringLiteral(":/Icons/Resources/Corvisk.ico")
                                                           : QStringLiteral(":/Icons/Resources/Stop.png")));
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
    _ui->RecordingFileNameLabel->setText(settings.GetString(QStringLiteral("Path"), QString()));
    _ui->RecordingFileDurationLabel->setText(
        DurationToTime(settings.GetLongLong(QStringLiteral("Frames"), 0),
                       settings.GetLongLong(QStringLiteral("Framerate"), 0)));
    const QSignalBlocker blocker(_ui->RecordingTimeSpacingDoubleSpinBox);
    _ui->RecordingTimeSpacingDoubleSpinBox->setValue(
        double(settings.GetLongLong(QStringLiteral("TimeSpacing"), 2000000)) / 1000000.0);
}

void GeneralView::OnRecordingFileNameButtonClicked()
{
    const QString path = _ui->RecordingFileNameLabel->text();
    if (path.isEmpty())
        return;
    _ui->DistanceMeasurementTabs->setCurrentIndex(1);
    emit StartPlayback(path);
}

QString GeneralView::DurationToTime(qint64 frames, qint64 framerate)
{
    if (frames == 0 || framerate == 0)
        return QString();
    constexpr qint64 day = 86400000;
    const qint64 milliseconds = frames * 1000 / framerate;
    const qint64 days = milliseconds / day;
    const qint64 rest = milliseconds - days * day;
    QString text = QTime::fromMSecsSinceStartOfDay(int(rest)).toString(QStringLiteral("HH:mm:ss.zzz"));
    if (days >= 1)
        text = QString::number(days) + QStringLiteral(" ") + text;
    return text;
}

void GeneralView::UpdateControllingParametersControls(bool disabled)
{
    _ui->FileStorageDirComboBox->setDisabled(disabled);
    _ui->FileStorageDirButton->setDisabled(disabled);
}

// ---------------------------------------------------------------- playback

void GeneralView::OnPlaybackOpenFileButtonClicked()
{
    QString folder = _lastPlaybackFolder;
    if (folder.isEmpty())
        folder = Hv::Widget::Queries::GetPlaybackParameters(_controller).BaseDir;
    const QString type = _controller ? _controller->GetVideoFileType() : QString();
    const QString extension = _controller ? _controller->GetVideoFileExtension() : QString();
    const QString path = Hv::Widget::VideoFileDialog::OpenVideoFile(this, folder, type, extension);
    if (path.isEmpty())
        return;
    _lastPlaybackFolder = path.left(path.lastIndexOf(QLatin1Char('/')));
    emit StartPlayback(path);
}

void GeneralView::OnPlaybackFileNameButtonClicked()
{
    const QString path = _ui->PlaybackFileNameLabel->text();
    if (!path.isEmpty())
        emit StartPlayback(path);
}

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
    ui->PlaybackFileNameLabel->setText(settings.GetString(QStringLiteral("Path"), QString()));
    ui->PlaybackSlider->setMaximum(int(qBound<qint64>(0, frames - 1, INT_MAX)));
    UpdatePlaybackControls();

    // The settings share their data with the playback module's own: removing the
    // key there makes the seek on opening happen once.
    const quint64 seekOnOpen = settings.GetULongLong(QStringLiteral("SeekFrameByTimeOnOpen"), 0);
    if (seekOnOpen != 0)
    {
        settings.Remove(QStringLiteral("SeekFrameByTimeOnOpen"));
        emit SeekPlaybackFrameByTime(seekOnOpen);
    }
}

void GeneralView::OnNewPlaybackFrame(DeviceFrame frame)
{
    _playbackView->SetFrame(frame);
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

void GeneralView::OnPlaybackStatusChanged(Hv::Enum::ModuleStatus status)
{
    switch (status)
    {
    case Hv::Enum::ModuleStatus::Standby:
        _playbackView->DeactivateWaitingMode();
        break;
    case Hv::Enum::ModuleStatus::Idle:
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

void GeneralView::UpdatePlaybackControls()
{
    Ui::GeneralViewClass* ui = _ui;
    QSlider* slider = ui->PlaybackSlider;
    if (slider->maximum() != 0)
    {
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
        _sliderTimer.start(50);
        break;
    default:
        break;
    }
}

void GeneralView::OnPlaybackSliderMouseMoveTimerTimeout()
{
    _sliderTimer.stop();
    emit SeekPlaybackFrameByIndex(qulonglong(qint64(_ui->PlaybackSlider->sliderPosition())));
}

void GeneralView::OnPlaybackSliderValueChanged(int)
{
    UpdatePlaybackControls();
}

void GeneralView::OnPlaybackGetFrameByTimeButtonClicked()
{
    // A time that is not a whole number asks for nothing, rather than for the epoch.
    bool ok = false;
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

void GeneralView::OnPlaybackOffsetChanged(double seconds)
{
    emit PlaybackOffsetChanged(double(qint32(qRound64(seconds * 1000000.0))));
}

void GeneralView::OnCurrentTabChanged(int) {}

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

void GeneralView::ActivatePlaybackControls()
{
    SetPlaybackControls(false);
}

void GeneralView::DeactivatePlaybackControls()
{
    SetPlaybackControls(true);
}

// ---------------------------------------------------------------- about page, languages and storage folder

void GeneralView::FillAboutPage()
{
    FillLanguages();
    FillDirectory();
    FillSupportLink();
    FillLibrariesInformation();
}

QString GeneralView::ApplicationName() const
{
    return _controller ? _controller->GetApplicationName() : QCoreApplication::applicationName();
}

QString GeneralView::SystemLanguage()
{
    const QString name = QLocale::system().name();
    const int cut = name.lastIndexOf(QLatin1Char('_'));
    return cut < 0 ? name : name.left(cut);
}

void GeneralView::FillLanguages()
{
    if (_languagesFilled)
        return;
    auto* group = new QActionGroup(_ui->menuLanguage);
    group->setExclusive(true);
    connect(group, &QActionGroup::triggered, this, &GeneralView::onLanguageChanged);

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
        const QString code = first < 0 || last <= first ? QString() : file.mid(first + 1, last - first - 1);

        auto* action = new QAction(QLocale::languageToString(QLocale(code).language()), this);
        action->setIcon(QIcon(QStringLiteral(":/flags/%1").arg(code)));
        action->setCheckable(true);
        action->setData(code);
        _ui->menuLanguage->addAction(action);
        group->addAction(action);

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
    _language = language;
    QLocale::setDefault(QLocale(language));
    switchTranslator(_translator, QStringLiteral("%1_%2.qm").arg(ApplicationName(), language));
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
    box->addItem(current);
    // Drive letters mean nothing here: the user's documents and videos folders stand in for them.
    const QString tail = QStringLiteral("/") + ApplicationName() + QStringLiteral("/Video");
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
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString folder = dialog.selectedFiles().first();
    if (folder.isEmpty() || !AcceptStorageFolder(folder))
        return;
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
    _ui->SupportEmailLabel->setText(QStringLiteral("<a href=\"mailto:%1?subject=%2\">%1</a>")
                                        .arg(address, QString::fromLatin1(QUrl::toPercentEncoding(subject))));
    _ui->SupportEmailLabel->setOpenExternalLinks(true);
}

// ---------------------------------------------------------------- events

bool GeneralView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _ui->PlaybackTab && event->type() == QEvent::Wheel)
    {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        QSlider* slider = _ui->PlaybackSlider;
        // At the ends a step sends nothing, like the disabled step buttons.
        if (delta > 0 && slider->value() > 0)
            SeekRelative(-1);
        else if (delta < 0 && slider->value() < slider->maximum())
            SeekRelative(1);
    }
    return QObject::eventFilter(watched, event);
}

void GeneralView::keyPressEvent(QKeyEvent* event)
{
    QSlider* slider = _ui->PlaybackSlider;
    switch (event->key())
    {
    case Qt::Key_F7:
    case Qt::Key_Space:
        OnStreamRecordingControlButtonClicked();
        break;
    case Qt::Key_F5:
    case Qt::Key_B:
        if (slider->value() > 0)
            SeekRelative(-1);
        break;
    case Qt::Key_F6:
    case Qt::Key_N:
        if (slider->value() < slider->maximum())
            OnPlaybackStepForwardButtonClicked();
        break;
    case Qt::Key_F4:
        OnRecordingArmMotionDetectionClicked();
        break;
    default:
        break;
    }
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
    if (event->type() == QEvent::LocaleChange)
    {
        LoadLanguage(SystemLanguage());
    }
    else if (event->type() == QEvent::LanguageChange)
    {
        _ui->retranslateUi(this);
        _statusBar->retranslateUi(_statusHost);
        ShowLanguageFlag();
        if (_controller)
        {
            OnRecordingParametersChanged(Hv::Widget::Queries::GetRecordingParameters(_controller));
            OnMotionParametersChanged(_controller->GetViewParameters());
            OnPlaybackParametersChanged(Hv::Widget::Queries::GetPlaybackParameters(_controller));
            _statusBar->StatusLabel->setText(ApplicationStatusText(_controller->GetApplicationStatus()));
            ConfigureView();
            FillAboutPage();
        }
    }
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
