#pragma once

#include "GeneralView.h"

#include <QList>
#include <QTimer>

// The take-off application's main window: the "Calibration" and "Measurement"
// tabs of the form, the calibration state and lines, the motion detection's one
// sensitivity slider over its threshold and amount, the motion meters, and the
// scoreboard's sending switch and clearing (by hand or a set time after the last
// click's result). GUI thread only; it reaches the controller through the wiring
// of ConnectController and calls its getters directly.
class Kelvaro : public GeneralView
{
    Q_OBJECT

public:
    explicit Kelvaro(QWidget* parent = nullptr);
    ~Kelvaro() override;

    // Hands the window the controller and makes every connection between the two.
    // Called once, before the controller's thread starts.
    void ConnectController(Hv::Controller::GenericController* controller);

    void ConfigureView() override;

    // Position i of the sensitivity slider sets the threshold and amount sliders to
    // row i: {threshold, amount}.
    static const QList<QList<int>>& SensitivityTable();

signals:
    void StartCalibration();
    void ClearBoard();
    void EnableMotionDetection(bool enable);

public slots:
    void OnStreamRecordingControlButtonClicked() override;
    void OnNewCalibrationSlot(Hv::Entity::ControlFrame slot);
    void OnNewCalculationResult(Hv::Entity::ControlFrame slot);
    void OnApplicationStatusChanged(Hv::Enum::ApplicationStatus status);
    void OnRecorderStatusChanged(Hv::Enum::ModuleStatus status);
    void OnControlStatusChanged(Hv::Enum::ModuleStatus status);
    void OnCalculatorStatusChanged(Hv::Enum::ModuleStatus status);
    void OnNewMotionStatus(Hv::Entity::MotionStatusFrame motion) override;
    void OnMotionSensitivityValueChanged(int value) override;
    void OnLoadViewDefaults() override;
    void OnCalibrateCalculatorStreamButtonClicked() override;
    void OnCommunicationControlStreamButtonClicked() override;
    void OnCalibrateCalculatorPlaybackButtonClicked() override;
    void OnCommunicationControlPlaybackButtonClicked() override;
    void OnClearBoardAutoCheckboxStateChanged(int state) override;
    void OnClearBoardButtonClicked() override;
    void OnClearBoardTimerTimeout() override;
    void OnRecordingArmMotionDetectionClicked() override;
    void OnPlaybackArmMotionDetectionClicked() override;
    void OnEnableMotionDetectionCheckboxStateChanged(int state) override;
    void OnMotionDetectionStatusLabelClicked() override;
    void OnMotionThresholdValueChanged(int value) override;
    void OnMotionAmountValueChanged(int value) override;
    // The scoreboard buttons follow the communicator's state whenever it changes.
    void OnCommunicationStatusChanged(Hv::Enum::ModuleStatus status);

protected:
    // Asks before a recalibration while calibrated, then starts the calibration.
    void AskForCalibration();
    // Both scoreboard buttons as sending (true) or not sending.
    void ShowCommunication(bool sending);
    // Both scoreboard buttons, and the status strip, show a line that went away.
    void ShowCommunicationLost();
    // The percent a slider's value stands for within its range, cut toward zero.
    int SliderPercent(GeneralViewControls slider, int value);
    // One motion meter: colour from the left over the bar, white after it.
    void DrawMeter(GeneralViewControls label, const QColor& colour, double bar);

private:
    Hv::Controller::GenericController* _controller = nullptr;
    QList<QList<int>> _sensitivityTable;
    QTimer _clearBoardTimer;
    // The communicator's state as last heard, to tell a lost line from one the operator stopped.
    Hv::Enum::ModuleStatus _communicationStatus = Hv::Enum::ModuleStatus::Offline;
};
