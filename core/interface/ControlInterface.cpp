/*
 * Moves control frame handling to the thread pool; the module must outlive its queued jobs.
 */
#include "interface/ControlInterface.h"

#include "interface/AsyncTask.h"

namespace Hv::Interface
{

void ControlInterface::OnNewFrameAsync(Hv::Entity::ControlFrame frame)
{
    RunOnPool([this, frame] { OnNewFrame(frame); });
}

} // namespace Hv::Interface
