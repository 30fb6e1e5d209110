#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"

#include <QMetaType>
#include <QtGlobal>

namespace Hv::Entity
{

// The motion detector's report for one camera frame. Copies share Data.
class HVCORE_EXPORT MotionStatusFrame
{
public:
    // Time is the moment of making, in whole milliseconds, as microseconds.
    MotionStatusFrame();
    MotionStatusFrame(const MotionStatusFrame& other);
    MotionStatusFrame& operator=(const MotionStatusFrame& other);
    ~MotionStatusFrame();

    // The detector is armed after this frame.
    bool Armed = false;
    // Mean absolute luma difference of the sample points against the learned background.
    quint8 AverageDifference = 0;
    // Share of the sample points that changed, in percent.
    double ChangedPercent = 0.0;
    // Microseconds since the Unix epoch.
    qint64 Time = 0;
    Bucket Data;
};

} // namespace Hv::Entity

Q_DECLARE_METATYPE(Hv::Entity::MotionStatusFrame)
