#pragma once

#include "controller/GenericController.h"

#include "entity/Bucket.h"
#include "entity/ControlFrame.h"
#include "entity/DeviceMeta.h"
#include "entity/MotionStatusFrame.h"

// The take-off application's controller: it makes the camera the network offers
// and the application's modules, gives six of them worker threads, adds the
// playback section, stores the calibration lines with every recording and loads
// the stored calibration once the application is up. Lives on its own thread
// (the entry point starts it there); the window calls the constant getters
// directly from the GUI thread.
class KelvaroController : public Hv::Controller::GenericController
{
    Q_OBJECT

public:
    explicit KelvaroController(QObject* parent = nullptr);
    ~KelvaroController() override;

    void PrepareParameters() override;
    void CreateModules() override;
    void InitializeSections() override;
    void LoadViewDefaults() override;
    Hv::Entity::Bucket GetRecordingMetadata() override;
    void LoadCalibration() override;
    QString GetApplicationName() override;
    QString GetApplicationVersion() override;
    QString GetApplicationDescription() override;
    QString GetVideoFileExtension() override;
    QString GetVideoFileType() override;

    // The overlay of the two calibration lines from the keys of a "Calibration"
    // category; empty when the bucket holds no key. Reads nothing but its argument.
    Hv::Entity::DeviceMeta MakeCalibrationPoints(Hv::Entity::Bucket calibration);

public slots:
    void OnStartCalibration();
    void OnNewStreamAction(Hv::Entity::ControlFrame clickPoint);
    void OnNewPlaybackAction(Hv::Entity::ControlFrame clickPoint);
    void OnEnableMotionDetection(bool enable) override;
    void OnMotionSensitivityChanged(int value);
    void OnMotionThresholdChanged(int value);
    void OnMotionAmountChanged(int percent);
    void OnCameraNewMotionStatus(Hv::Entity::MotionStatusFrame motion) override;
    void OnArmMotionDetection();
    void OnInitMotionDetection();

protected:
    // The camera the network offers, a new module not yet initialised (tests replace it).
    virtual Hv::Interface::DeviceInterface* CreateCamera();
};
