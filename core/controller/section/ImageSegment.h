#pragma once

#include "setting/VideoFileParameters.h"

#include <QList>
#include <QtGlobal>

namespace Hv::Controller::Section
{

// A stretch of time around an event, or of one recording file within it: times in
// microseconds since the epoch, and the file that holds the stretch (empty while
// only the time is known). Copies share the file description.
struct ImageSegment
{
    quint64 StartTime = 0;
    quint64 EventTime = 0;
    quint64 EndTime = 0;
    Hv::Setting::VideoFileParameters File;
};

using ImageSegments = QList<ImageSegment>;

} // namespace Hv::Controller::Section
