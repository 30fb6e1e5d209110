/*
 * Numbers a module's states from 1 to 12, with -1 as a placeholder; 0 matches no state.
 */
#pragma once

#include <QMetaType>

namespace Hv::Enum
{

enum class ModuleStatus : int
{
    Placeholder = -1,
    ErrorPending = 1,
    InProgress = 2,
    OfflinePending = 3,
    SelectionPending = 4,
    Failed = 5,
    Offline = 6,
    Standby = 7,
    Idle = 8,
    Ready = 9,
    Running = 10,
    NewFile = 11,
    Stopping = 12,
};

} // namespace Hv::Enum

Q_DECLARE_METATYPE(Hv::Enum::ModuleStatus)
