/*
 * Stamps a newly made frame with the wall clock; copying is memberwise, so a copy keeps the
 * original's Time.
 */
#include "entity/ControlFrame.h"

#include <QDateTime>

namespace Hv::Entity
{

ControlFrame::ControlFrame() : Time(QDateTime::currentMSecsSinceEpoch() * 1000)
{
}

ControlFrame::ControlFrame(const ControlFrame& other) = default;

ControlFrame& ControlFrame::operator=(const ControlFrame& other) = default;

ControlFrame::~ControlFrame() = default;

} // namespace Hv::Entity
