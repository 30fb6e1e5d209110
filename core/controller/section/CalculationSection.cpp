/*
 * Decides what an operator's action on a picture means and hands it to the calculator, then passes
 * the calculator's signals on. Stream and playback actions take the same path through UserAction,
 * so both views calibrate and measure alike. The settings frame filled in the constructor serves
 * both a calibration that is started and a set of points that is loaded. No status is kept here:
 * each decision asks the calculator afresh.
 */
#include "controller/section/CalculationSection.h"

namespace Hv::Controller::Section
{

using Hv::Entity::ControlFrameType;
using Hv::Tool::Calculator;

CalculationSection::CalculationSection(Hv::Controller::GenericController* controller)
    : QObject(nullptr), _controller(controller), _calculator(this)
{
    // The calibration rectangle never changes: only the clicked points do.
    _settings.Data.Add("Offset", 0);
    _settings.Data.Add("Width", 200);
    _settings.Data.Add("Height", 1000);

    connect(&_calculator, &Calculator::NewCalibrationSlot, this, &CalculationSection::OnNewCalibrationSlot);
    connect(&_calculator, &Calculator::NewCalibrationResult, this,
            &CalculationSection::OnNewCalibrationResult);
    connect(&_calculator, &Calculator::CurrentCalibrationSlot, this,
            &CalculationSection::OnCurrentCalibrationSlot);
    connect(&_calculator, &Calculator::StatusChanged, this, &CalculationSection::OnStatusChanged);
}

CalculationSection::~CalculationSection() = default;

void CalculationSection::StartCalibration()
{
    _calculator.Calibrate(_settings);
}

void CalculationSection::UserStreamAction(ControlFrame action)
{
    UserAction(action);
}

void CalculationSection::UserPlaybackAction(ControlFrame action)
{
    UserAction(action);
}

void CalculationSection::UserAction(ControlFrame action)
{
    // In a status other than InProgress and Ready the action is dropped without a trace, so
    // clicking before a calibration has begun does nothing.
    switch (_calculator.GetStatus())
    {
    case ModuleStatus::InProgress:
        // Only a click collects a point; pointer moves pass over the picture.
        if (action.Type == ControlFrameType::Click)
            _calculator.OnNewCalibrationPoint(action);
        break;
    case ModuleStatus::Ready:
        // Clicks and pointer moves are both measured.
        _calculator.Calculate(action);
        break;
    default:
        break;
    }
}

void CalculationSection::SetCalibrationPoints(DeviceMeta points)
{
    // Loading always starts from four fresh rectangular points.
    _calculator.SetSettings(_settings);
    // Must come after SetSettings: the fresh points made there would otherwise replace the loaded
    // ones.
    _calculator.SetCalibrationPoints(points);
}

DeviceMeta CalculationSection::GetCalibrationPoints() const
{
    return _calculator.GetCalibrationPoints();
}

ModuleStatus CalculationSection::GetStatus() const
{
    return _calculator.GetStatus();
}

void CalculationSection::ResetCalibration()
{
    _calculator.Reset();
}

void CalculationSection::CalculatePoint(ControlFrame point)
{
    // Does not look at the status as UserAction does, so the caller must know that the calculator
    // can measure.
    _calculator.Calculate(point);
}

void CalculationSection::SetCalibrationPoint(ControlFrame point)
{
    // Moves are dropped as in UserAction, but the status is not checked here.
    if (point.Type == ControlFrameType::Click)
        _calculator.OnNewCalibrationPoint(point);
}

void CalculationSection::OnNewCalibrationSlot(ControlFrame slot)
{
    emit NewCalibrationSlot(slot);
}

void CalculationSection::OnNewCalibrationResult(ControlFrame slot)
{
    emit NewCalibrationResult(slot);
}

void CalculationSection::OnCurrentCalibrationSlot(ControlFrame slot)
{
    emit CurrentCalibrationSlot(slot);
}

void CalculationSection::OnStatusChanged(ModuleStatus status)
{
    emit StatusChanged(status);
}

} // namespace Hv::Controller::Section
