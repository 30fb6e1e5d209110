/*
 * Holds a single state, which is also the zero-initialised value.
 */
#pragma once

#include <QMetaType>

namespace Hv::Enum
{

enum class DeviceStatus : int
{
    Unchecked = 0,
};

} // namespace Hv::Enum
