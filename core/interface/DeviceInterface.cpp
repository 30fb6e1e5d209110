/*
 * Passes a frame, held by copy, to OnNewFrame on the thread pool.
 */
#include "interface/DeviceInterface.h"

#include "interface/AsyncTask.h"

namespace Hv::Interface
{

void DeviceInterface::OnNewFrameAsync(Hv::Entity::DeviceFrame frame)
{
    RunOnPool([this, frame] { OnNewFrame(frame); });
}

} // namespace Hv::Interface
