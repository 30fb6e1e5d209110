#pragma once

#include "hvcore_export.h"

#include "controller/section/MotionDetector.h"
#include "entity/Bucket.h"
#include "entity/ControlFrame.h"
#include "entity/DeviceFrame.h"
#include "entity/DeviceMeta.h"
#include "entity/MotionStatusFrame.h"
#include "entity/Parameter.h"
#include "enum/DeviceScanMode.h"
#include "enum/ModuleStatus.h"
#include "exception/ErrorHandler.h"
#include "exception/MessageHandler.h"
#include "setting/VideoSettings.h"

#include <QObject>
#include <QTimer>

#include <atomic>

namespace Hv::Interface
{
class DeviceInterface;
}

namespace Hv::Controller
{
class GenericController;

namespace Section
{

// The controller's section for the camera: relays the camera's frames,
// parameters, status and errors, applies the operator's camera settings one
// second after the last change, switches the scan mode and hosts the motion
// detector, which sees every camera frame.
//
// Lives on the controller thread, with its parameter timer. Setters write into
// the camera's own settings from whichever thread calls them; the timer is only
// ever started and stopped on the section's thread (a call from elsewhere hands
// the restart over by a queued call). The motion detector runs on the section's
// thread only. The camera is not owned.
class HVCORE_EXPORT CameraSection : public QObject
{
    Q_OBJECT

public:
    CameraSection(GenericController* controller, Hv::Interface::DeviceInterface* camera);
    ~CameraSection() override;

    Hv::Setting::VideoSettings GetParameters();
    Hv::Enum::ModuleStatus GetStatus() const;

    void SetWidth(int value);
    void SetHeight(int value);
    void SetExposure(int value);
    void SetFramerate(int value);
    void SetGain(double value);
    void SetGainRed(double value);
    void SetGainBlue(double value);
    void SetBlackLevel(double value);
    void SetGamma(bool value);
    // 2 (a ticked box) switches the automatic gain on, anything else off.
    void SetGainAuto(int value);
    void DoAutoWhiteBalance();
    void SetScanMode(Hv::Setting::DeviceScanMode mode);
    // An unknown name, or a value that is not a number or out of range, changes nothing.
    void SetParameter(Hv::Entity::Parameter parameter);
    // Sends the reference to the camera at once, in any mode.
    void SetTimingReference(quint64 reference);

    // Stops the parameter timer for good: nothing is applied after the controller closes.
    void StopTimers();

    // Motion detection.
    void SetCalibrationPoints(Hv::Entity::DeviceMeta points);
    void ReinitMotionDetection();
    void ToggleArmMotionDetection();
    void SetArmMotionDetection(bool armed);
    bool getArmMotionDetection() const;
    void SetMotionEnabled(bool enabled);
    void SetMotionIntensityDiff(unsigned char threshold);
    void SetMotionAmountOfDiffPixels(double percent);
    void ResetMotionDetectionStatus();
    const MotionDetector& GetMotionDetector() const { return _motion; }

    // Automatic gain control: measures the picture's brightness over some frames,
    // then nudges the gain whenever a frame leaves the measured range.
    void ProcessAutoGain(Hv::Entity::DeviceFrame frame);
    void ResetAutoGain();
    void InitAutoGainParameters(Hv::Entity::DeviceFrame frame);
    void MonitoreGain(Hv::Entity::DeviceFrame frame);
    void CorrectGain(double delta);
    int GetGainState() const { return _gainState; }
    void SetGainState(int state) { _gainState = state; }

    // Traces the mean colour of every line of a line-scan frame on the "Colors" channel.
    void ProcessFrame(Hv::Entity::DeviceFrame frame);

signals:
    void NewFrame(Hv::Entity::DeviceFrame frame);
    void ParametersChanged(Hv::Entity::Bucket parameters);
    void StatusChanged(Hv::Enum::ModuleStatus status);
    void ErrorOccurred(Hv::Exception::ErrorHandler error);
    void StartMotion(Hv::Entity::ControlFrame command);
    void EndMotion(Hv::Entity::ControlFrame command);
    void NewMotionStatus(Hv::Entity::MotionStatusFrame motion);
    void MessageOccurred(Hv::Exception::MessageHandler message);

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame frame);
    void OnParametersChanged(Hv::Entity::Bucket parameters);
    void OnStatusChanged(Hv::Enum::ModuleStatus status);
    void OnErrorOccurred(Hv::Exception::ErrorHandler error);
    void OnCalculatorCurrentCalibrationSlot(Hv::Entity::ControlFrame slot);
    void UpdateParameters();

private:
    void StartParametersUpdateTimer(int interval);
    void SetCalibrationPoint(Hv::Entity::Bucket point);
    void InitMotionDetection();
    void CleanUpMotionDetection();
    void ProcessMotionDetection(const Hv::Entity::DeviceFrame& frame);
    void ReportSettingFailure(const QString& reason);

    GenericController* _controller;
    Hv::Interface::DeviceInterface* _camera;
    // 1 reset, 2 measuring, 3 in range, 4 corrected; 0 idle.
    int _gainState = 0;
    int _gainLevelSum = 0;
    int _gainTolerance = 0;
    int _gainLowBound = 0;
    int _gainHighBound = 0;
    int _gainFramesCounted = 0;
    int _gainFramesToAverage = 0;
    double _gainStep = 0.0;
    int _bytesPerPixel = 3;
    MotionDetector _motion;
    int _parameterDelay = 1000;
    int _gainCorrectionDelay = 1;
    QTimer _parameterTimer;
    std::atomic<bool> _timersStopped{false};
};

} // namespace Section
} // namespace Hv::Controller
