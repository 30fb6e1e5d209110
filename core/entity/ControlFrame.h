#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"
#include "enum/ControlFrameType.h"

#include <QMetaType>
#include <QString>

namespace Hv::Entity
{

// A command or an event passed by value between modules, sections, the
// controller and the window. Copies carry their own plain fields but share Data,
// so keys a receiver writes into a received frame are seen by every holder.
class HVCORE_EXPORT ControlFrame
{
public:
    // Time is the moment of making, in whole milliseconds, as microseconds.
    ControlFrame();
    ControlFrame(const ControlFrame& other);
    ControlFrame& operator=(const ControlFrame& other);
    ~ControlFrame();

    // 1 on a frame built from a received datagram, 0 otherwise.
    int Marker = 0;
    ControlFrameType Type = ControlFrameType::None;
    QString Name;
    // Microseconds since the Unix epoch.
    qint64 Time = 0;
    int Index = 0;
    Bucket Data;
    // On a command that a camera frame gave rise to: that frame's capture time, in
    // microseconds on the frames' own scale; 0 on all others. Only the program's
    // own code sets it, never a message's content, so no peer can choose it.
    quint64 CaptureTime = 0;
};

} // namespace Hv::Entity

Q_DECLARE_METATYPE(Hv::Entity::ControlFrame)
