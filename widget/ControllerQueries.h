/*
 * Puts one null check in front of the controller's getters. The reading wrappers give Ask a
 * pointer to a getter and a fallback value; Ask either calls the getter on the controller or hands
 * the fallback back, so callers need no check of their own. Nothing is cached: each call asks the
 * controller anew. SetBaseDir goes the other way and drops the folder when there is no controller.
 */
#pragma once

// The controller's state as the form reads it, from the GUI thread. A form may live
// before it has a controller; then it reads as nothing running and no folder.

#include "controller/GenericController.h"
#include "enum/PlaybackDirection.h"
#include "setting/VideoProcessorSettings.h"

#include <QString>

namespace Hv::Widget::Queries
{
using Hv::Controller::GenericController;
using Hv::Enum::ModuleStatus;

// Result is deduced from the fallback, not from the getter: the getter's answer is converted to
// the fallback's type, so changing a fallback's type changes what the caller receives.
template <typename Result, typename Getter>
Result Ask(GenericController* controller, Getter getter, Result fallback)
{
    return controller ? Result((controller->*getter)()) : fallback;
}

inline ModuleStatus GetStreamingStatus(GenericController* controller)
{
    return Ask(controller, &GenericController::GetStreamingStatus, ModuleStatus::Placeholder);
}
inline ModuleStatus GetRecordingStatus(GenericController* controller)
{
    return Ask(controller, &GenericController::GetRecordingStatus, ModuleStatus::Placeholder);
}
inline ModuleStatus GetRecordingControlStatus(GenericController* controller)
{
    return Ask(controller, &GenericController::GetRecordingControlStatus, ModuleStatus::Placeholder);
}
inline ModuleStatus GetPlaybackControlStatus(GenericController* controller)
{
    return Ask(controller, &GenericController::GetPlaybackControlStatus, ModuleStatus::Placeholder);
}
inline ModuleStatus GetPlaybackStatus(GenericController* controller)
{
    return Ask(controller, &GenericController::GetPlaybackStatus, ModuleStatus::Placeholder);
}
inline Hv::Enum::PlaybackDirection GetPlaybackDirection(GenericController* controller)
{
    // The literal 0 makes Result an int, so the answer passes through int before the cast to the
    // enum. Without a controller the direction is the enum value numbered 0.
    return Hv::Enum::PlaybackDirection(Ask(controller, &GenericController::GetPlaybackDirection, 0));
}
inline QString GetControlledRecordingMaster(GenericController* controller)
{
    return Ask(controller, &GenericController::GetControlledRecordingMaster, QStringLiteral("N/A"));
}
inline QString GetBaseDir(GenericController* controller)
{
    return Ask(controller, &GenericController::GetBaseDir, QString());
}
inline Hv::Setting::VideoProcessorSettings GetPlaybackParameters(GenericController* controller)
{
    return Ask(controller, &GenericController::GetPlaybackParameters, Hv::Setting::VideoProcessorSettings());
}
inline Hv::Setting::VideoProcessorSettings GetRecordingParameters(GenericController* controller)
{
    return Ask(controller, &GenericController::GetRecordingParameters, Hv::Setting::VideoProcessorSettings());
}

// Hands a new recordings folder to the controller.
inline void SetBaseDir(GenericController* controller, const QString& path)
{
    if (controller)
        controller->SetBaseDir(path);
}
} // namespace Hv::Widget::Queries
