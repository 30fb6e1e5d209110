/*
 * States of a control connection; a zero-initialised value reads as Disconnected.
 */
#pragma once

#include <QMetaType>

namespace Hv::Enum
{

enum class ControlStatus : int
{
    Disconnected = 0,
    ConnectionError = 1,
    Idle = 2,
    Ready = 3,
    Running = 4,
    Arrival = 5,
};

} // namespace Hv::Enum

Q_DECLARE_METATYPE(Hv::Enum::ControlStatus)
