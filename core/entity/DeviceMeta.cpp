/*
 * Copying is memberwise, so Source and the Items list travel together, in order.
 */
#include "entity/DeviceMeta.h"

namespace Hv::Entity
{

DeviceMeta::DeviceMeta() = default;

DeviceMeta::DeviceMeta(const DeviceMeta& other) = default;

DeviceMeta& DeviceMeta::operator=(const DeviceMeta& other) = default;

DeviceMeta::~DeviceMeta() = default;

} // namespace Hv::Entity
