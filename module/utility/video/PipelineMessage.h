#pragma once

#include <QMetaType>

namespace Hv::Module::Utility::Video
{

// A pipeline event that an engine wait can be waiting for; numbered as stored.
enum class PipelineMessage : int
{
    // A new duration is known (the reader queries it again first).
    DurationChanged = 1,
    // An asynchronous state change has completed: a seek or a pause has prerolled.
    AsyncDone = 2,
    // A segment seek has played its segment.
    SegmentDone = 3,
    EndOfStream = 4,
};

} // namespace Hv::Module::Utility::Video

Q_DECLARE_METATYPE(Hv::Module::Utility::Video::PipelineMessage)
