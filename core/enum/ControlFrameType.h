#pragma once

#include <QMetaType>

namespace Hv::Entity
{

// Move and BroadcastMessage share the number 2: one name for each producer.
enum class ControlFrameType : int
{
    None = 0,
    Move = 2,
    BroadcastMessage = 2,
    MulticastMessage = 3,
    Click = 4,
    RequestResult = 5,
    SeekByTime = 6,
    SegmentsByTime = 7,
    OpenFile = 8,
    SeekByIndex = 9,
    SeekByTimeAndOffset = 11,
    SeekInFile = 12,
};

} // namespace Hv::Entity
