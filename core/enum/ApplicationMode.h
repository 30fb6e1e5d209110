/*
 * Numbers the application's modes; 3 is not used, and 0 matches no mode.
 */
#pragma once

#include <QMetaType>

namespace Hv::Enum
{

enum class ApplicationMode : int
{
    Initialization = 1,
    Shutdown = 2,
    Online = 4,
    Offline = 5,
};

} // namespace Hv::Enum

Q_DECLARE_METATYPE(Hv::Enum::ApplicationMode)
