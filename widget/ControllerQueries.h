#pragma once

// The controller's state as the form reads it, from the GUI thread: each reader
// calls the controller's own getter where the controller class offers it, and
// otherwise gives a neutral value (nothing running, no folder), so the form
// builds against any GenericController.

#include "controller/GenericController.h"
#include "enum/PlaybackDirection.h"
#include "setting/VideoProcessorSettings.h"

#include <QString>

namespace Hv::Widget::Queries
{
#define KELVARO_CONTROLLER_QUERY(Getter, Type, Fallback)                                                     \
    template <typename C> auto Getter##Of(C* controller, int)->decltype(Type(controller->Getter()))          \
    {                                                                                                        \
        return Type(controller->Getter());                                                                   \
    }                                                                                                        \
    template <typename C> Type Getter##Of(C*, long)                                                          \
    {                                                                                                        \
        return Fallback;                                                                                     \
    }                                                                                                        \
    inline Type Getter(Hv::Controller::GenericController* controller)                                        \
    {                                                                                                        \
        if (!controller)                                                                                     \
            return Fallback;                                                                                 \
        return Getter##Of(controller, 0);                                                                    \
    }

KELVARO_CONTROLLER_QUERY(GetStreamingStatus, Hv::Enum::ModuleStatus, Hv::Enum::ModuleStatus::Placeholder)
KELVARO_CONTROLLER_QUERY(GetRecordingStatus, Hv::Enum::ModuleStatus, Hv::Enum::ModuleStatus::Placeholder)
KELVARO_CONTROLLER_QUERY(GetRecordingControlStatus, Hv::Enum::ModuleStatus,
                         Hv::Enum::ModuleStatus::Placeholder)
KELVARO_CONTROLLER_QUERY(GetPlaybackControlStatus, Hv::Enum::ModuleStatus,
                         Hv::Enum::ModuleStatus::Placeholder)
KELVARO_CONTROLLER_QUERY(GetPlaybackStatus, Hv::Enum::ModuleStatus, Hv::Enum::ModuleStatus::Placeholder)
KELVARO_CONTROLLER_QUERY(GetPlaybackDirection, Hv::Enum::PlaybackDirection,
                         Hv::Enum::PlaybackDirection::Stopped)
KELVARO_CONTROLLER_QUERY(GetCameraScanMode, Hv::Setting::DeviceScanMode, Hv::Setting::DeviceScanMode(-1))
KELVARO_CONTROLLER_QUERY(GetControlledRecordingMaster, QString, QStringLiteral("N/A"))
KELVARO_CONTROLLER_QUERY(GetBaseDir, QString, QString())
KELVARO_CONTROLLER_QUERY(GetPlaybackParameters, Hv::Setting::VideoProcessorSettings,
                         Hv::Setting::VideoProcessorSettings())
KELVARO_CONTROLLER_QUERY(GetRecordingParameters, Hv::Setting::VideoProcessorSettings,
                         Hv::Setting::VideoProcessorSettings())

#undef KELVARO_CONTROLLER_QUERY

// Hands a new recordings folder to the controller.
template <typename C>
auto SetBaseDirOf(C* controller, const QString& path, int) -> decltype(controller->SetBaseDir(path))
{
    return controller->SetBaseDir(path);
}
template <typename C> void SetBaseDirOf(C*, const QString&, long) {}
inline void SetBaseDir(Hv::Controller::GenericController* controller, const QString& path)
{
    if (controller)
        SetBaseDirOf(controller, path, 0);
}
} // namespace Hv::Widget::Queries
