#pragma once

#include "hvcore_export.h"

#include "entity/ControlFrame.h"
#include "entity/DeviceMeta.h"
#include "enum/ModuleStatus.h"
#include "tool/Calculator.h"

#include <QObject>

namespace Hv::Controller
{
class GenericController;
}

namespace Hv::Controller::Section
{

using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceMeta;
using Hv::Enum::ModuleStatus;

// The controller's section for measuring: owns the calculator and its fixed
// calibration settings, decides what an operator action on a frame view means in
// the calculator's state, and relays the calculator's signals. Lives on the
// controller thread; the calculator is its child, so both always share a thread
// and the relays are direct.
class HVCORE_EXPORT CalculationSection : public QObject
{
    Q_OBJECT

public:
    explicit CalculationSection(Hv::Controller::GenericController* controller);
    ~CalculationSection() override;

    void StartCalibration();
    void UserStreamAction(ControlFrame action);
    void UserPlaybackAction(ControlFrame action);
    void SetCalibrationPoints(DeviceMeta points);
    DeviceMeta GetCalibrationPoints() const;
    ModuleStatus GetStatus() const;
    void ResetCalibration();

signals:
    void NewCalibrationSlot(ControlFrame slot);
    void NewCalibrationResult(ControlFrame slot);
    void CurrentCalibrationSlot(ControlFrame slot);
    void StatusChanged(ModuleStatus status);

public slots:
    void OnNewCalibrationSlot(ControlFrame slot);
    void OnNewCalibrationResult(ControlFrame slot);
    void OnCurrentCalibrationSlot(ControlFrame slot);
    void OnStatusChanged(ModuleStatus status);

private:
    void UserAction(ControlFrame action);
    void CalculatePoint(ControlFrame point);
    void SetCalibrationPoint(ControlFrame point);

    // Kept for the controller's sake; the section's own logic does not use it.
    [[maybe_unused]] Hv::Controller::GenericController* _controller;
    Hv::Tool::Calculator _calculator;
    ControlFrame _settings;
};

} // namespace Hv::Controller::Section
