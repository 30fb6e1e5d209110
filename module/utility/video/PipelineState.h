#pragma once

#include <QMetaType>

namespace Hv::Module::Utility::Video
{

// An element's state as the engine reports it: one above GStreamer's own
// numbering, with 0 for anything GStreamer does not name. The engine maps each
// state explicitly, so a change of GStreamer's numbers cannot shift these.
enum class PipelineState : int
{
    Unknown = 0,
    NoPending = 1,
    Null = 2,
    Ready = 3,
    Paused = 4,
    Playing = 5,
};

} // namespace Hv::Module::Utility::Video

Q_DECLARE_METATYPE(Hv::Module::Utility::Video::PipelineState)
