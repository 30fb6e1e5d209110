/*
 * Runs the measuring window on top of GeneralView: button presses and slider moves go out as
 * signals, while statuses, results and motion figures come back as texts, icons, lines and meters.
 * ConnectController has to run first, because it stores the controller pointer that many slots ask
 * for the current state and pairs signals with slots by name. The sensitivity slider sets the
 * hidden threshold and amount sliders from a table, and those two report to the controller and
 * scale the meters. Calibration status decides which lines both pictures show, and one timer
 * clears the scoreboard after a click's result.
 */
#include "Kelvaro.h"

#include "VideoFrameWidget.h"
#include "controller/GenericController.h"
#include "tool/Calculator.h"
#include "tool/Logger.h"

#include <QColor>
#include <QIcon>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <cstdlib>

using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::MotionStatusFrame;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ModuleStatus;
using C = GeneralViewControls;

namespace
{
// A double cut toward zero to an int, as the percentages and meters are; a value
// out of range (a garbled setting, a wild report) cannot reach the cast.
int Cut(double value)
{
    // Not-a-number and both infinities become 0 here rather than a limit of int, so an infinite
    // setting does not turn into the largest value.
    if (!std::isfinite(value))
        return 0;
    // Clamping comes before the cast because converting a double outside int's range is undefined
    // behaviour. 2.9 gives 2, -2.9 gives -2, and 1e12 gives 2147483647.
    return static_cast<int>(std::trunc(qBound(-2147483648.0, value, 2147483647.0)));
}
} // namespace

// The window keeps the table as a member; a QList shares its data until one side is written to, so
// this costs no deep copy.
Kelvaro::Kelvaro(QWidget* parent) : GeneralView(parent), _sensitivityTable(SensitivityTable())
{
    // The timer is left in QTimer's repeating mode, so the slot connected here has to stop it
    // itself.
    connect(&_clearBoardTimer, &QTimer::timeout, this, &Kelvaro::OnClearBoardTimerTimeout);
}

Kelvaro::~Kelvaro() = default;

// There are 31 rows, so the slider runs from 0 to 30. Each pair must fit the ranges ConfigureView
// gives the two hidden sliders, 0 to 70 and 0 to 100, or the slider would clamp it and the row
// would no longer be found by OnLoadViewDefaults.
const QList<QList<int>>& Kelvaro::SensitivityTable()
{
    // Further right is less sensitive: a larger luma difference, a larger share of samples.
    static const QList<QList<int>> table = {
        {5, 1},   {10, 1},  {12, 2},  {15, 2},  {16, 3},  {18, 3},  {20, 3},  {25, 3},
        {28, 4},  {29, 4},  {30, 4},  {32, 4},  {34, 5},  {35, 5},  {35, 6},  {40, 6},
        {42, 6},  {44, 7},  {45, 7},  {46, 8},  {47, 8},  {47, 9},  {48, 10}, {49, 10},
        {50, 10}, {55, 11}, {60, 11}, {60, 12}, {65, 12}, {65, 15}, {65, 20}};
    // The list is a function-local static, built on the first call and alive until the program
    // ends, so handing out a reference is fine for callers that keep it.
    return table;
}

// ---------------------------------------------------------------------------------------------
// Wiring

void Kelvaro::ConnectController(Hv::Controller::GenericController* controller)
{
    // The base class and this class each keep the pointer. Both are set before the language is
    // loaded, because a language change can lead to ConfigureView, which reads _controller.
    SetController(controller);
    _controller = controller;
    // Before the controller starts: its first statuses already in the operator's language.
    LoadSavedLanguage();

    // One connection of the table below: which side emits, then the signal and the slot as plain
    // signature text.
    struct Row
    {
        // True connects the controller's signal to this window's slot, false connects this
        // window's signal to the controller's slot.
        bool fromController;
        const char* signal;
        const char* slot;
    };
    // Every exchange between the two, by the signatures' names; the argument types are
    // the names the shared types are registered under.
    static const Row rows[] = {
        {true, "NewCalibrationSlot(ControlFrame)", "OnNewCalibrationSlot(ControlFrame)"},
        {true, "NewCalculationResult(ControlFrame)", "OnNewCalculationResult(ControlFrame)"},
        {true, "CalculatorStatusChanged(ModuleStatus)", "OnCalculatorStatusChanged(ModuleStatus)"},
        {true, "CommunicationStatusChanged(ModuleStatus)", "OnCommunicationStatusChanged(ModuleStatus)"},
        {true, "CameraParametersChanged(VideoSettings)", "OnCameraParametersChanged(VideoSettings)"},
        {false, "EnableMotionDetection(bool)", "OnEnableMotionDetection(bool)"},
        {false, "MotionSensitivityChanged(int)", "OnMotionSensitivityChanged(int)"},
        {false, "MotionThresholdChanged(int)", "OnMotionThresholdChanged(int)"},
        {false, "MotionAmountChanged(int)", "OnMotionAmountChanged(int)"},
        {false, "ArmMotionDetection()", "OnArmMotionDetection()"},
        {false, "InitMotionDetection()", "OnInitMotionDetection()"},
        {false, "NewStreamAction(ControlFrame)", "OnNewStreamAction(ControlFrame)"},
        {false, "NewPlaybackAction(ControlFrame)", "OnNewPlaybackAction(ControlFrame)"},
        {false, "ClearBoard()", "OnClearBoard()"},
        {false, "StartCommunication()", "OnStartCommunication()"},
        {false, "StopCommunication()", "OnStopCommunication()"},
        {false, "StartCalibration()", "OnStartCalibration()"},
        {true, "NewStreamingFrame(DeviceFrame)", "OnNewStreamingFrame(DeviceFrame)"},
        {true, "NewPlaybackFrame(DeviceFrame)", "OnNewPlaybackFrame(DeviceFrame)"},
        {true, "StreamingParametersChanged(VideoProcessorSettings)",
         "OnStreamingParametersChanged(VideoProcessorSettings)"},
        {true, "RecordingParametersChanged(VideoProcessorSettings)",
         "OnRecordingParametersChanged(VideoProcessorSettings)"},
        {true, "PlaybackParametersChanged(VideoProcessorSettings)",
         "OnPlaybackParametersChanged(VideoProcessorSettings)"},
        {true, "CameraStatusChanged(ModuleStatus)", "OnCameraStatusChanged(ModuleStatus)"},
        {true, "RecorderStatusChanged(ModuleStatus)", "OnRecorderStatusChanged(ModuleStatus)"},
        {true, "ControlRecordingStatusChanged(ModuleStatus)", "OnControlStatusChanged(ModuleStatus)"},
        {true, "PlaybackStatusChanged(ModuleStatus)", "OnPlaybackStatusChanged(ModuleStatus)"},
        {true, "ControlMasterStatusChanged(ControlStatus)", "OnControlMasterStatusChanged(ControlStatus)"},
        {true, "ApplicationStatusChanged(ApplicationStatus)", "OnApplicationStatusChanged(ApplicationStatus)"},
        {true, "ApplicationModeChanged(ApplicationMode)", "OnApplicationModeChanged(ApplicationMode)"},
        {true, "ControlMasterTimeUpdate(unsigned long long)", "OnControlMasterTimeUpdate(unsigned long long)"},
        {true, "CameraErrorOccurred(ErrorHandler)", "OnCameraErrorOccurred(ErrorHandler)"},
        {true, "PlaybackErrorOccurred(ErrorHandler)", "OnPlaybackErrorOccurred(ErrorHandler)"},
        {true, "ControlErrorOccurred(ErrorHandler)", "OnControlErrorOccurred(ErrorHandler)"},
        {true, "ModuleErrorOccurred(ErrorHandler)", "OnModuleErrorOccurred(ErrorHandler)"},
        {true, "ModuleOfflineRequest()", "OnModuleOfflineRequest()"},
        {true, "ModuleSelectionRequired(SelectionHandler)", "OnModuleSelectionRequired(SelectionHandler)"},
        {true, "ModuleMessageOccurred(MessageHandler)", "OnModuleMessageOccurred(MessageHandler)"},
        {true, "NewMotionStatus(MotionStatusFrame)", "OnNewMotionStatus(MotionStatusFrame)"},
        {true, "Closing(ErrorHandler)", "OnClosing(ErrorHandler)"},
        {true, "Closed()", "OnClosed()"},
        {true, "VideoInfoReceived(VideoFileParameters)", "OnVideoInfoReceived(VideoFileParameters)"},
        {true, "LoadViewDefaultSettings()", "OnLoadViewDefaults()"},
        {false, "Close()", "OnClose()"},
        {false, "ModuleErrorSolved(ModuleStatus)", "OnModuleErrorSolved(ModuleStatus)"},
        {false, "ModuleOfflineSolved(ModuleStatus)", "OnModuleOfflineSolved(ModuleStatus)"},
        {false, "ModuleSelectionSolved(ModuleStatus,QString)", "OnModuleSelectionSolved(ModuleStatus,QString)"},
        {false, "VideoWidthChanged(int)", "OnVideoWidthChanged(int)"},
        {false, "VideoHeightChanged(int)", "OnVideoHeightChanged(int)"},
        {false, "VideoExposureChanged(int)", "OnVideoExposureChanged(int)"},
        {false, "VideoGainChanged(double)", "OnVideoGainChanged(double)"},
        {false, "VideoGainAutoChanged(int)", "OnVideoGainAutoChanged(int)"},
        {false, "VideoGainRedChanged(double)", "OnVideoGainRedChanged(double)"},
        {false, "VideoGainBlueChanged(double)", "OnVideoGainBlueChanged(double)"},
        {false, "VideoBlackLevelChanged(double)", "OnVideoBlackLevelChanged(double)"},
        {false, "VideoGammaChanged(int)", "OnVideoGammaChanged(int)"},
        {false, "VideoAutoWhiteBalanceClicked()", "OnVideoAutoWhiteBalanceClicked()"},
        {false, "VideoFramerateChanged(int)", "OnVideoFramerateChanged(int)"},
        {false, "VideoSpacingChanged(int)", "OnVideoSpacingChanged(int)"},
        {false, "PreviewBrightnessChanged(int)", "OnPreviewBrightnessChanged(int)"},
        {false, "PreviewContrastChanged(int)", "OnPreviewContrastChanged(int)"},
        {false, "PlaybackBrightnessChanged(int)", "OnPlaybackBrightnessChanged(int)"},
        {false, "PlaybackContrastChanged(int)", "OnPlaybackContrastChanged(int)"},
        {false, "PlaybackOffsetChanged(double)", "OnPlaybackOffsetChanged(double)"},
        {false, "PausePlayback()", "OnPausePlayback()"},
        {false, "BackwardPlayback()", "OnBackwardPlayback()"},
        {false, "ForwardPlayback()", "OnForwardPlayback()"},
        {false, "SeekPlaybackFrameByIndex(unsigned long long)", "OnSeekPlaybackFrameByIndex(unsigned long long)"},
        {false, "SeekPlaybackFrameByTime(unsigned long long)", "OnSeekPlaybackFrameByTime(unsigned long long)"},
        {false, "StopControlledRecording()", "OnStopControlledRecording()"},
        {false, "ActivateControlledRecording()", "OnActivateControlledRecording()"},
        {false, "StopStreaming()", "OnStopStreaming()"},
        {false, "StartStreaming()", "OnStartStreaming()"},
        {false, "StartStreamIntervalRecording()", "OnStartStreamIntervalRecording()"},
        {false, "StartPlayback(QString)", "OnStartPlayback(QString)"},
        {false, "ReconnectCamera()", "OnReconnectCamera()"},
        {false, "VideoInfoRequested(QString)", "OnVideoInfoRequested(QString)"},
    };
    // Connecting by text is checked at run time only: a misspelt or changed signature still
    // compiles, and Qt merely prints a warning. Change a row together with both declarations it
    // names. AutoConnection calls directly within one thread and queues across threads, and a
    // queued call needs its argument types registered.
    for (const Row& row : rows)
    {
        // The macros' markers: 2 for a signal, 1 for a slot.
        const QByteArray signal = QByteArray("2") + row.signal;
        // Both byte arrays are named variables so that the pointers from constData stay valid
        // until connect returns.
        const QByteArray slot = QByteArray("1") + row.slot;
        if (row.fromController)
            connect(controller, signal.constData(), this, slot.constData(), Qt::AutoConnection);
        else
            connect(this, signal.constData(), controller, slot.constData(), Qt::AutoConnection);
    }

    // Results also arrive for a pointer that only passes over the picture, not just for clicks, so
    // both pictures have to report moves without a pressed button.
    ActivateMouseTracking(C::PreviewFrameWidget);
    ActivateMouseTracking(C::PlaybackFrameWidget);
}

// ---------------------------------------------------------------------------------------------
// Configuration and defaults

void Kelvaro::ConfigureView()
{
    // The base class sets up the form first. The titles, hidden controls and ranges below are laid
    // over its result, so they have to come after it.
    GeneralView::ConfigureView();
    SetActiveTab(0);
    SetText(C::RecordingTab, tr("Calibration"));
    SetText(C::PlaybackTab, tr("Measurement"));
    // The threshold and amount sliders are hidden but stay in use: the sensitivity slider writes
    // to them, and the labels and meters read their values and ranges.
    for (C control : {C::PreviewControlButton, C::CameraScanModeControlButton, C::PlaybackGetFrameByTimeButton,
                      C::ControlledRecordingControlButton, C::ControlledPlaybackControlButton,
                      C::ControllMasterNameButton, C::ControlMasterStatusButton, C::ControlMasterTimeButton,
                      C::MotionThresholdSlider, C::MotionAmountSlider})
        SetVisible(control, false);
    SetReadOnly(C::PlaybackTimeValue, true);
    // The range follows the table, so a row added there becomes reachable without a change here.
    SetRange(C::MotionSensitivitySlider, 0, _sensitivityTable.size() - 1);
    SetRange(C::MotionAmountSlider, 0, 100);
    SetRange(C::MotionThresholdSlider, 0, 70);

    // A language change rebuilds the form's texts: whatever the application is doing,
    // the calibration state and the sending state are shown again as they are, rather
    // than the form's "Not calibrated" and "Send ...".
    if (_controller)
    {
        // Before ConnectController has run there is no state to ask for, hence the null check
        // around these calls.
        OnCalculatorStatusChanged(_controller->GetCalibrationStatus());
        // Only the buttons are redrawn. Going through OnCommunicationStatusChanged instead would
        // also overwrite the remembered state and could report a lost line.
        ShowCommunication(_controller->GetCommunicationStatus() == ModuleStatus::Running);
    }
}

// Puts the saved motion settings back into the controls. Threshold and amount are set first from
// the settings themselves, and the sensitivity slider follows only if the pair is one of its rows.
void Kelvaro::OnLoadViewDefaults()
{
    if (!_controller)
        return;
    const Hv::Entity::Bucket view = _controller->GetViewParameters();
    SetChecked(C::MotionDetectionCheckbox, view.GetBool(QStringLiteral("MotionEnabled"), false));
    const int threshold = view.GetInt(QStringLiteral("MotionThresholdDiff"), 25);
    const double amount = view.GetDouble(QStringLiteral("MotionAmountDiffPixels"), 3.0);
    // A negative number converted to quint64 would wrap round to a huge one and land at the
    // slider's top end, so it is raised to 0 first.
    SetValue(C::MotionThresholdSlider, quint64(qMax(0, threshold)));
    // The slider's own range clamps what a garbled setting gives.
    const double raw =
        double(GetMinimum(C::MotionAmountSlider)) + double(GetMaximum(C::MotionAmountSlider)) * (amount / 100.0);
    // The amount is saved as a percentage and turned into a slider position: with the range 0 to
    // 100, the default 3.0 gives 0 + 100 * 0.03, which is position 3.
    const int position = Cut(raw);
    SetValue(C::MotionAmountSlider, quint64(qMax(0, position)));

    const QList<int> wanted = {threshold, position};
    // The whole pair has to match. The defaults 25 and 3 are row 7, so the slider goes to 7. A
    // pair such as 26 and 3 is in no row and gives -1, which leaves the sensitivity slider where
    // it was and keeps the saved values in the other two.
    const int row = _sensitivityTable.indexOf(wanted);
    if (row >= 0)
        SetValue(C::MotionSensitivitySlider, quint64(row));
}

// ---------------------------------------------------------------------------------------------
// Calibration and results

void Kelvaro::OnNewCalibrationSlot(ControlFrame slot)
{
    SetText(C::CalibrationDataLabel, slot.Data.GetString(QStringLiteral("Name")));
}

// Shows the result for moves and clicks alike, but starts the countdown to clearing the board only
// for a click. The entry "Result" is read as a number to recognise NoResult and as text for
// display.
void Kelvaro::OnNewCalculationResult(ControlFrame slot)
{
    // Nothing was measured, nothing went to the scoreboard, and nothing is to be cleared.
    if (slot.Data.GetInt(QStringLiteral("Result"), 0) == Hv::Tool::Calculator::NoResult)
    {
        // The early return also leaves a countdown from an earlier click running, so the board is
        // still cleared on time.
        SetText(C::CalibrationDataLabel, tr("No distance can be measured at this point."));
        return;
    }
    SetText(C::CalibrationDataLabel, slot.Data.GetString(QStringLiteral("Result")));
    // Only a click's result goes to the scoreboard: the pointer passing over the
    // picture must not keep postponing the clearing of the board.
    if (slot.Type != ControlFrameType::Click)
        return;
    if (IsChecked(C::ClearBoardAutoCheckbox))
    {
        const double seconds = GetDoubleValue(C::ClearBoardDoubleSpinBox);
        // Starting a running QTimer restarts it, so the time counts from the last click. 2.5
        // seconds become 2500 ms; a negative entry becomes 0, which fires as soon as the event
        // loop is free.
        _clearBoardTimer.start(qMax(0, Cut(seconds * 1000.0)));
    }
}

// Once the application is ready, the calibration state is asked for again, so labels and lines
// match it even if no calculator status arrives afterwards.
void Kelvaro::OnApplicationStatusChanged(ApplicationStatus status)
{
    GeneralView::OnApplicationStatusChanged(status);
    if (status == ApplicationStatus::Ready && _controller)
        OnCalculatorStatusChanged(_controller->GetCalibrationStatus());
}

// Sets both calibration labels and redraws the lines on both pictures. Lines are fetched only for
// Ready; for InProgress and Offline the list stays empty, so the loop at the end just removes the
// old ones.
void Kelvaro::OnCalculatorStatusChanged(ModuleStatus status)
{
    // Clicks on either view measure with the one calibration: both views show its lines.
    const Hv::Entity::DeviceMeta lines = status == ModuleStatus::Ready && _controller
                                             ? _controller->GetCalibrationPoints()
                                             : Hv::Entity::DeviceMeta();
    switch (status)
    {
    // The data label is left alone here, because OnNewCalibrationSlot fills it with the name of
    // the current slot during calibration.
    case ModuleStatus::InProgress:
        SetText(C::CalibratioStatusLabel, tr("Calibrating"));
        break;
    case ModuleStatus::Offline:
        SetText(C::CalibratioStatusLabel, tr("Not calibrated"));
        SetText(C::CalibrationDataLabel, tr("Calibration required to measure the distance."));
        break;
    case ModuleStatus::Ready:
        SetText(C::CalibratioStatusLabel, tr("Calibrated"));
        SetText(C::CalibrationDataLabel,
                tr("Move on the image to measure the distance. Click to send the distance to the scoreboard."));
        break;
    default:
        // Any other status returns before the loop, so texts and lines stay as they are.
        return;
    }
    for (C view : {C::PreviewFrameWidget, C::PlaybackFrameWidget})
    {
        // Clearing comes first and without a condition, so lines from an earlier calibration
        // vanish even when there are no new ones to set.
        FrameView(view)->ClearMeta(0);
        if (!lines.Items.isEmpty())
            FrameView(view)->SetMeta(lines, 0);
    }
}

void Kelvaro::OnCalibrateCalculatorStreamButtonClicked()
{
    AskForCalibration();
}

void Kelvaro::OnCalibrateCalculatorPlaybackButtonClicked()
{
    AskForCalibration();
}

// Shared by the calibrate buttons of both tabs. With no calibration in place, or while one is in
// progress, the request goes out without a question.
void Kelvaro::AskForCalibration()
{
    if (_controller && _controller->GetCalibrationStatus() == ModuleStatus::Ready)
    {
        QMessageBox box;
        box.setIcon(QMessageBox::Question);
        box.setText(tr("Application is calibrated. Do you want to recalibrate."));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // No is the default button, so pressing Enter by habit keeps the present calibration.
        box.setDefaultButton(QMessageBox::No);
        // exec runs its own event loop, so statuses and frames keep arriving while the question is
        // open. Anything but Yes, including closing the box, ends here with nothing emitted.
        if (box.exec() != QMessageBox::Yes)
            return;
    }
    emit StartCalibration();
}

// ---------------------------------------------------------------------------------------------
// Recording and playback

void Kelvaro::OnStreamRecordingControlButtonClicked()
{
    emit StartStreamIntervalRecording();
}

// After the base class has handled the status, a recorder gone idle triggers the same slot as a
// press on the file name button.
void Kelvaro::OnRecorderStatusChanged(ModuleStatus status)
{
    GeneralView::OnRecorderStatusChanged(status);
    if (status == ModuleStatus::Idle)
        OnRecordingFileNameButtonClicked();
}

// The controller's ControlRecordingStatusChanged signal ends up here under a different name, and
// idle is treated just as for the recorder.
void Kelvaro::OnControlStatusChanged(ModuleStatus status)
{
    GeneralView::OnControlStatusChanged(status);
    if (status == ModuleStatus::Idle)
        OnRecordingFileNameButtonClicked();
}

// ---------------------------------------------------------------------------------------------
// Scoreboard

void Kelvaro::OnCommunicationControlStreamButtonClicked()
{
    if (!_controller)
        return;
    switch (_controller->GetCommunicationStatus())
    {
    case ModuleStatus::Offline:
    case ModuleStatus::Ready:
        // The icon changes before the signal is emitted: should the answer come back during the
        // emit, its status must be the last to draw the buttons. The same order is used for
        // stopping.
        ShowCommunication(true);
        emit StartCommunication();
        break;
    case ModuleStatus::Running:
        ShowCommunication(false);
        emit StopCommunication();
        break;
    // In any other state a press does nothing, and the icon stays as it is.
    default:
        break;
    }
}

void Kelvaro::OnCommunicationControlPlaybackButtonClicked()
{
    OnCommunicationControlStreamButtonClicked();
}

// Redraws the buttons for each status and picks out the one change that means a loss: from Ready
// or Running to Offline. Running to Ready is a normal stop, and Offline to Offline is a start that
// never opened the line.
void Kelvaro::OnCommunicationStatusChanged(ModuleStatus status)
{
    // An open line only closes by itself when its device or the scoreboard's end went away;
    // the operator's stop leaves it ready, and closing the program is no loss.
    const bool open = _communicationStatus == ModuleStatus::Ready || _communicationStatus == ModuleStatus::Running;
    const bool lost = open && status == ModuleStatus::Offline && _controller &&
                      _controller->GetApplicationStatus() != ApplicationStatus::Closing;
    // The old state is replaced only after it has been compared, and a second Offline in a row is
    // therefore not reported as another loss.
    _communicationStatus = status;
    ShowCommunication(status == ModuleStatus::Running);
    // This has to follow ShowCommunication, which would otherwise put the plain icon over the
    // error icon.
    if (lost)
        ShowCommunicationLost();
}

// The error icon and its tooltip last until the next call of ShowCommunication. A press while the
// status is Offline starts the communication again, as the tooltip says.
void Kelvaro::ShowCommunicationLost()
{
    const QString tip = tr("The scoreboard line is lost: press to send take-off results again");
    for (C button : {C::CommunicationControlStreamButton, C::CommunicationControlPlaybackButton})
    {
        SetIcon(button, QStringLiteral(":/Icons/Resources/ConnectionError.png"));
        SetTooltip(button, tip);
    }
    ShowStatusNote(tr("Scoreboard line lost"));
}

// Icon and tooltip name what a press will do, not the present state, and both tabs' buttons are
// kept alike.
void Kelvaro::ShowCommunication(bool sending)
{
    // While sending, the buttons offer to stop.
    const QString icon = sending ? QStringLiteral(":/Icons/Resources/NotCommunicate.png")
                                 : QStringLiteral(":/Icons/Resources/Communicate.png");
    const QString tip = sending ? tr("Stop sending take-off result to the scoreboard")
                                : tr("Send take-off result to the scoreboard");
    for (C button : {C::CommunicationControlStreamButton, C::CommunicationControlPlaybackButton})
    {
        SetIcon(button, icon);
        SetTooltip(button, tip);
    }
}

// Clearing by hand and clearing by time exclude each other: ticked, the button is locked and the
// seconds can be edited; unticked, it is the other way round. A partly checked state changes
// neither.
void Kelvaro::OnClearBoardAutoCheckboxStateChanged(int state)
{
    if (state == Qt::Checked)
    {
        SetDisabled(C::ClearBoardButton, true);
        SetDisabled(C::ClearBoardDoubleSpinBox, false);
    }
    else if (state == Qt::Unchecked)
    {
        SetDisabled(C::ClearBoardButton, false);
        SetDisabled(C::ClearBoardDoubleSpinBox, true);
    }
}

void Kelvaro::OnClearBoardButtonClicked()
{
    emit ClearBoard();
}

void Kelvaro::OnClearBoardTimerTimeout()
{
    // Without this stop the repeating timer would clear the board again after each further
    // interval.
    _clearBoardTimer.stop();
    emit ClearBoard();
}

// ---------------------------------------------------------------------------------------------
// Motion detection

void Kelvaro::OnRecordingArmMotionDetectionClicked()
{
    // Both tabs' arm buttons send the same request, which the controller treats as a toggle. The
    // icons change only when the next motion status reports the new state.
    emit ArmMotionDetection();
}

void Kelvaro::OnPlaybackArmMotionDetectionClicked()
{
    emit ArmMotionDetection();
}

void Kelvaro::OnEnableMotionDetectionCheckboxStateChanged(int state)
{
    // Only a full tick enables the detection; a partly checked state counts as off.
    emit EnableMotionDetection(state == Qt::Checked);
}

void Kelvaro::OnMotionDetectionStatusLabelClicked()
{
    // The motion lamp doubles as a button: clicking it makes the controller initialise the
    // detection again.
    emit InitMotionDetection();
}

// Translates one position into the two hidden sliders, whose own change slots pass the values on.
// Position 7, for example, sets threshold 25 and amount 3. MotionSensitivityChanged is not emitted
// here.
void Kelvaro::OnMotionSensitivityValueChanged(int value)
{
    // QList::at requires a valid index, so a position outside the table is dropped.
    if (value < 0 || value >= _sensitivityTable.size())
        return;
    const QList<int>& row = _sensitivityTable.at(value);
    SetValue(C::MotionThresholdSlider, quint64(row.at(0)));
    SetValue(C::MotionAmountSlider, quint64(row.at(1)));
}

// The offset from the minimum is divided by the maximum, which is the share of the range as long
// as the minimum is 0, as ConfigureView sets it. Threshold 25 of 70 gives 35.71, shown as 35.
int Kelvaro::SliderPercent(GeneralViewControls slider, int value)
{
    const int maximum = GetMaximum(slider);
    // A slider with maximum 0 has no scale, and this check keeps the division from being by zero.
    if (maximum == 0)
        return 0;
    return Cut(double(value - GetMinimum(slider)) / double(maximum) * 100.0);
}

// The controller receives the raw slider value while the labels show its percentage: at 25 it is
// sent 25, and the label reads 35%.
void Kelvaro::OnMotionThresholdValueChanged(int value)
{
    // The combined label shows both figures, so the other slider's present value is read here too.
    const int amount = SliderPercent(C::MotionAmountSlider, GetValue(C::MotionAmountSlider));
    const int threshold = SliderPercent(C::MotionThresholdSlider, value);
    emit MotionThresholdChanged(value);
    Hv::Tool::Logger::Trace(QStringLiteral("Status"),
                            QStringLiteral("threshold value %1 percent %2").arg(value).arg(threshold));
    SetText(C::MotionThresholdLabel, tr("Threshold: %1%").arg(threshold));
    SetText(C::MotionSensitivityLabel, tr("Sensitivity: %1%, %2%").arg(threshold).arg(amount));
}

void Kelvaro::OnMotionAmountValueChanged(int value)
{
    const int threshold = SliderPercent(C::MotionThresholdSlider, GetValue(C::MotionThresholdSlider));
    const int amount = SliderPercent(C::MotionAmountSlider, value);
    Hv::Tool::Logger::Trace(QStringLiteral("Status"), QStringLiteral("Amount value %1 percent %2").arg(value).arg(amount));
    // Unlike the threshold, the amount goes out as a percentage, the same unit OnLoadViewDefaults
    // expects when it reads the setting back.
    emit MotionAmountChanged(amount);
    SetText(C::MotionAmountLabel, tr("Amount: %1%").arg(amount));
    SetText(C::MotionSensitivityLabel, tr("Sensitivity: %1%, %2%").arg(threshold).arg(amount));
}

// Paints a new pixmap at the label's present size, so the meter follows a resized window from the
// next status on.
void Kelvaro::DrawMeter(GeneralViewControls label, const QColor& colour, double bar)
{
    const QSize size = GetSize(label);
    // A label without an area gives a null pixmap, on which a QPainter cannot paint.
    if (size.width() <= 0 || size.height() <= 0)
        return;
    QPixmap pixmap(size);
    const int width = size.width();
    // A negative bar is drawn by its length, and one longer than the label is cut to its width: at
    // 200 pixels, -20 fills 20 and 350 fills 200. The lower limit is there because -2147483648 has
    // no positive counterpart in int for std::abs.
    const int filled = qMin(width, std::abs(qMax(Cut(bar), -2147483647)));
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter painter(&pixmap);
        // A new QPixmap starts with undefined contents, so the two rectangles together must cover
        // its full width.
        painter.fillRect(0, 0, filled, size.height(), colour);
        painter.fillRect(filled, 0, width - filled, size.height(), Qt::white);
    }
    SetPixmap(label, pixmap);
}

// Updates the arm icons and four meters from one report. The figures are scaled by the sliders'
// ranges and the labels' present widths, so nothing is remembered between reports.
void Kelvaro::OnNewMotionStatus(MotionStatusFrame motion)
{
    const QIcon icon(motion.Armed ? QStringLiteral(":/Icons/armed") : QStringLiteral(":/Icons/idle"));
    SetIcon(C::btnRecordingArmMotionDetection, icon);
    SetIcon(C::btnPlaybackArmMotionDetection, icon);
    // This happens for each armed report, so the first tab keeps coming back to the front while
    // the detection is armed.
    if (motion.Armed)
        SetActiveTab(0);

    const double p = motion.ChangedPercent;
    const double d = motion.AverageDifference;
    const int thresholdMinimum = GetMinimum(C::MotionThresholdSlider);
    const int thresholdMaximum = GetMaximum(C::MotionThresholdSlider);
    const int amountMinimum = GetMinimum(C::MotionAmountSlider);
    const int amountMaximum = GetMaximum(C::MotionAmountSlider);

    const int amountWidth = GetSize(C::MotionAmountGraphLabel).width();
    DrawMeter(C::MotionAmountGraphLabel, Qt::red, p / 100.0 * amountWidth);

    const int thresholdWidth = GetSize(C::MotionThresholdGraphLabel).width();
    // The threshold meter shares the slider's scale: an average difference of 35 with maximum 70
    // fills half the label.
    DrawMeter(C::MotionThresholdGraphLabel, Qt::red,
              thresholdMaximum == 0 ? 0.0 : thresholdWidth * (d - thresholdMinimum) / thresholdMaximum);

    const int amountPercent = SliderPercent(C::MotionAmountSlider, GetValue(C::MotionAmountSlider));
    const int lampWidth = GetSize(C::MotionDetectionStatusLabel).width();
    // The percentage is cut before a strict comparison, so with the amount at 3 a change of 3.9
    // leaves the lamp off and 4.0 lights it.
    const bool moving = Cut(p) > amountPercent;
    DrawMeter(C::MotionDetectionStatusLabel, Qt::green, moving ? lampWidth : 0);

    const int amountSpan = amountMaximum - amountMinimum;
    const int thresholdSpan = thresholdMaximum - thresholdMinimum;
    // The sensitivity meter first turns both figures into pixels of their own labels, with 1 added
    // to the percentage. At label widths of 200, p = 1 gives a = 4 and d = 7 gives b = 20.
    const int a = amountSpan == 0 ? 0 : Cut((p + 1 - amountMinimum) * amountWidth / amountSpan);
    const int b = thresholdSpan == 0 ? 0 : Cut((d - thresholdMinimum) * thresholdWidth / thresholdSpan);
    // Continuing those numbers, 0.38 * 20 + 1.2 * 4 is 12.4, so s is 12. The bar below treats s as
    // a position among the table's 31 rows: 200 * 12 / 31 fills 77 pixels.
    const int s = Cut(0.38 * b + 1.2 * a);
    const int sensitivityWidth = GetSize(C::MotionSensitivityGraphLabel).width();
    DrawMeter(C::MotionSensitivityGraphLabel, Qt::red,
              double(sensitivityWidth) * s / double(_sensitivityTable.size()));
}
