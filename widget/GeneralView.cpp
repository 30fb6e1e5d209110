// The form: construction, the wiring of its own controls, the hooks' base behaviour and the window's events.

#include "GeneralView.h"

#include "ui_GeneralView.h"
#include "ui_StatusBar.h"

#include "VideoFrameWidget.h"
#include "controller/GenericController.h"
#include "ControllerQueries.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWheelEvent>

using Hv::Entity::ControlFrame;
using Hv::Widget::VideoFrameWidget;

// setupUi must come first, since everything after it uses the controls it creates. Values set
// before a control's connection is made do not reach this form's slots.
GeneralView::GeneralView(QWidget* parent) : QMainWindow(parent)
{
    _ui = new Ui::GeneralViewClass();
    _statusBar = new Ui::StatusBar();
    _ui->setupUi(this);
    _ui->DistanceMeasurementTabs->setCurrentIndex(0);
    // Passes the label its own text: the text stays and the tool tip gets a copy of it.
    ShowHint(_ui->CalibrationDataLabel->text());
    // The motion meters are pictures drawn to their labels' size: they take the width
    // their column has (set by the texts and sliders above them) and must not hold the
    // column, and so the window, at the width they were last drawn at.
    const QList<QLabel*> meters = {_ui->MotionDetectionStatusLabel, _ui->MotionSensitivityGraphLabel,
                                   _ui->MotionThresholdGraphLabel, _ui->MotionAmountGraphLabel};
    for (QLabel* meter : meters)
        meter->setSizePolicy(QSizePolicy::Ignored, meter->sizePolicy().verticalPolicy());

    _statusTicks = 0;
    _framesShown = 0;
    _emptyFrames = 0;
    _timedOutFrames = 0;
    _corruptedFrames = 0;
    _missingArrivals = 0;
    _lastPlaybackFolder = QString(QLatin1String(""));

    // Created without a parent; addPermanentWidget makes it a child of the status bar, which then
    // deletes it. The pointer is kept because retranslateUi needs this widget again when the
    // language changes. The stretch of 1 lets it take the width the bar has to spare.
    _statusHost = new QWidget();
    _statusBar->setupUi(_statusHost);
    _ui->statusBar->addPermanentWidget(_statusHost, 1);

    // The name, status and time buttons share one slot, so a click on one of them has the same
    // effect as a click on another.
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
    // Each new frame of the animation calls the slot, so the slot runs repeatedly while the
    // animation plays and should stay cheap.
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
    // stateChanged passes the check state as a number: 0 unchecked, 1 partly checked, 2 checked.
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
    // The slider has two connections because the signals differ: actionTriggered comes from slider
    // actions such as a page step or a drag, before the value has changed, while valueChanged also
    // fires when code sets a new value.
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

    // valueChanged is overloaded in the spin boxes, so its address alone would be ambiguous;
    // QOverload picks the variant that carries the number.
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
    // Connected after the tab was set to 0 above, so that choice does not run OnCurrentTabChanged
    // during construction.
    connect(ui->DistanceMeasurementTabs, &QTabWidget::currentChanged, this,
            &GeneralView::OnCurrentTabChanged);

    // Only the connection is made here; the constructor does not start the timer.
    connect(&_statusTimer, &QTimer::timeout, this, &GeneralView::StatusUpdateFunction);
}

// Deleting the two Ui objects frees only the structures that hold the pointers. The controls
// themselves are children of the window and go later, in the base class's destructor, so nothing
// may use _ui or _statusBar after this body.
GeneralView::~GeneralView()
{
    _statusTimer.stop();
    delete _ui;
    delete _statusBar;
}

// Copies the application's name, version and description from the controller to the title and the
// about texts. With the name "App" and the version "1.2" the title reads "App" and the version
// label "App 1.2". It runs again after a language change, so it must stay repeatable.
void GeneralView::ConfigureView()
{
    if (!_controller)
        return;
    const QString name = _controller->GetApplicationName();
    SetFormTitle(name);
    SetApplicationName(name + QStringLiteral(" ") + _controller->GetApplicationVersion());
    SetApplicationDescription(_controller->GetApplicationDescription());
}

// Only stores the pointer: the form neither deletes the controller nor reads from it here, so
// ConfigureView has to be called afterwards for the title and the about texts. Null is allowed,
// and the queries then return their fallbacks.
void GeneralView::SetController(Hv::Controller::GenericController* controller)
{
    _controller = controller;
}

// A real change of tab also runs OnCurrentTabChanged through the connection made in the
// constructor; choosing the tab already open does not.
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

// The description is read as HTML, so a plain "<" or "&" in it is taken as markup.
void GeneralView::SetApplicationDescription(QString description)
{
    _ui->ApplicationDescriptionEdit->setHtml(description);
}

void GeneralView::UpdateLayout() {}

void GeneralView::ShowHint(const QString& text)
{
    // The bar's hint wraps on a narrow window rather than widen it; the tool tip holds it whole.
    _ui->CalibrationDataLabel->setText(text);
    _ui->CalibrationDataLabel->setToolTip(text);
}

// The tool tip is set along with the text, so a label that draws the path shortened still offers
// the whole of it. Setting the label's text elsewhere would leave the old path in the tool tip.
void GeneralView::ShowPath(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setToolTip(text);
}

// ---------------------------------------------------------------- hooks

void GeneralView::OnNewMotionStatus(Hv::Entity::MotionStatusFrame) {}

void GeneralView::OnLoadViewDefaults() {}

// An empty body such as this one means that the control wired to it in the constructor changes
// nothing through this class.
void GeneralView::OnCameraScanModeControlButtonClicked() {}

// Besides its button, the F7 and Space keys call this, so whatever is put here also answers to the
// keyboard.
void GeneralView::OnStreamRecordingControlButtonClicked() {}

void GeneralView::OnCalibrateCalculatorStreamButtonClicked() {}

void GeneralView::OnCommunicationControlStreamButtonClicked() {}

void GeneralView::OnControlledPlaybackControlButtonClicked() {}

void GeneralView::OnCalibrateCalculatorPlaybackButtonClicked() {}

void GeneralView::OnCommunicationControlPlaybackButtonClicked() {}

void GeneralView::OnClearBoardAutoCheckboxStateChanged(int) {}

void GeneralView::OnClearBoardButtonClicked() {}

void GeneralView::OnClearBoardTimerTimeout() {}

// Also reached by the F4 key, through keyPressEvent.
void GeneralView::OnRecordingArmMotionDetectionClicked() {}

void GeneralView::OnPlaybackArmMotionDetectionClicked() {}

// Only Qt::Checked (2) counts as on: a partly checked box (1) reports false, just as an unchecked
// one (0) does.
void GeneralView::OnEnableMotionDetectionCheckboxStateChanged(int state)
{
    emit EnableMotionDetection(state == Qt::Checked);
}

void GeneralView::OnMotionDetectionStatusLabelClicked() {}

// The slider's number goes out unscaled, here and in the two handlers below. The slider also calls
// this when code moves it, so a new value written from the program is announced like one chosen by
// the operator, unless the slider's signals are blocked.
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

// Passes the click on unchanged; the live picture and the playback have separate signals, so a
// listener can tell which one was clicked.
void GeneralView::OnNewStreamAction(ControlFrame clickPoint)
{
    emit NewStreamAction(clickPoint);
}

void GeneralView::OnNewPlaybackAction(ControlFrame clickPoint)
{
    emit NewPlaybackAction(clickPoint);
}

// ---------------------------------------------------------------- events

bool GeneralView::eventFilter(QObject* watched, QEvent* event)
{
    // Turns the wheel over the playback tab into single steps: up goes one frame back, down one
    // forward. Only the sign of the delta counts, so an event of 240 steps once, like one of 120,
    // and a purely sideways turn (0) does nothing.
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
    // The base filter returns false, so the wheel event still reaches the tab after the step.
    return QObject::eventFilter(watched, event);
}

// The window sees a key only when the focused control has not used it: a focused button, for
// example, takes Space as its own click.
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
        // Calls SeekRelative directly, so a change to the step-backward button's slot does not
        // affect F5 and B. At position 0 the key does nothing.
        if (slider->value() > 0)
            SeekRelative(-1);
        break;
    case Qt::Key_F6:
    case Qt::Key_N:
        // This direction goes through the button's slot, so a change there also changes F6 and N.
        // With a maximum of 99 the key works up to position 98 and does nothing at 99.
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
    // A repeated attempt to close is ignored as well, but does not ask for the shutdown a second
    // time.
    if (_closeRequested)
        return;
    // Set before the signal goes out: a directly connected handler that tries to close the window
    // again then finds the request already made.
    _closeRequested = true;
    emit Close();
}

// Reacts to two events. A change of the system's locale loads the matching language; Qt sends
// LanguageChange when a translator is installed or removed, and that branch rewrites the texts on
// screen. Other events go straight to the base class.
void GeneralView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
    {
        LoadLanguage(SystemLanguage());
    }
    else if (event->type() == QEvent::LanguageChange)
    {
        // Must come before the rest of this branch: it puts the form's own translated texts back
        // into the controls, overwriting those set while running, such as the window title. The
        // calls below then write the current ones again.
        _ui->retranslateUi(this);
        // retranslateUi has just renewed the hint, so its tool tip is brought into line with it.
        ShowHint(_ui->CalibrationDataLabel->text());
        _statusBar->retranslateUi(_statusHost);
        ShowLanguageFlag();
        // Without a controller there are no current values to restore, and the form's own texts
        // remain.
        if (_controller)
        {
            OnRecordingParametersChanged(Hv::Widget::Queries::GetRecordingParameters(_controller));
            OnMotionParametersChanged(_controller->GetViewParameters());
            OnPlaybackParametersChanged(Hv::Widget::Queries::GetPlaybackParameters(_controller));
            // The status text is built anew from the controller's status, because the text shown
            // so far is in the previous language.
            _statusBar->StatusLabel->setText(ApplicationStatusText(_controller->GetApplicationStatus()));
            ConfigureView();
            FillAboutPage();
        }
    }
    // Called for every event, including the two handled above, so that the base class can do its
    // own part.
    QMainWindow::changeEvent(event);
}

// QWidget's own handler does nothing either, so no call to the base is needed.
void GeneralView::showEvent(QShowEvent*) {}
