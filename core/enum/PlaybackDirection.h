/*
 * Gives the direction of playback; a zero-initialised value means Stopped.
 */
#pragma once

#include <QMetaType>

namespace Hv::Enum
{

enum class PlaybackDirection : int
{
    Stopped = 0,
    Forward = 1,
    Backward = 2,
};

} // namespace Hv::Enum
