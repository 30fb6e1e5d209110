/*
 * Stamps a newly made report with the wall clock; copies are memberwise and keep that Time instead
 * of taking a new one.
 */
#include "entity/MotionStatusFrame.h"

#include <QDateTime>

namespace Hv::Entity
{

MotionStatusFrame::MotionStatusFrame() : Time(QDateTime::currentMSecsSinceEpoch() * 1000)
{
}

MotionStatusFrame::MotionStatusFrame(const MotionStatusFrame& other) = default;

MotionStatusFrame& MotionStatusFrame::operator=(const MotionStatusFrame& other) = default;

MotionStatusFrame::~MotionStatusFrame() = default;

} // namespace Hv::Entity
