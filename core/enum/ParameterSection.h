/*
 * Groups parameters by section; the numbers have gaps, so don't count through them.
 */
#pragma once

#include <QMetaType>

namespace Hv::Entity
{

enum class ParameterSection : int
{
    Camera = 2,
    Playback = 5,
    Recording = 7,
    Stream = 8,
};

} // namespace Hv::Entity
