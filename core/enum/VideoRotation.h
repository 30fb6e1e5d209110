/*
 * Selects one picture orientation; a single value can't combine Mirror with a quarter turn.
 */
#pragma once

#include <QMetaType>

namespace Hv::Entity
{

enum class VideoRotation : int
{
    NoRotation = 0,
    CounterClockwise90 = 1,
    Clockwise90 = 2,
    Mirror = 3,
};

} // namespace Hv::Entity

Q_DECLARE_METATYPE(Hv::Entity::VideoRotation)
