/*
 * Wires a buffer to its device and offers a slot that moves frame handling to the thread pool.
 */
#include "interface/BufferInterface.h"

#include "interface/AsyncTask.h"

namespace Hv::Interface
{

// Adds connections and removes none, so a second call with the same device would deliver each
// frame twice.
void BufferInterface::SetDevice(DeviceInterface* device, bool async)
{
    if (!device)
        return;
    _device = device;
    if (async)
        connect(device, &DeviceInterface::NewFrame, this, &BufferInterface::OnNewFrameAsync);
    else
        connect(device, &DeviceInterface::NewFrame, this, &BufferInterface::OnNewFrame);
    connect(device, &DeviceInterface::ParametersChanged, this, &BufferInterface::OnParametersChanged);
}

void BufferInterface::OnNewFrameAsync(Hv::Entity::DeviceFrame frame)
{
    // The job holds its own copy of the frame but only a plain pointer to the buffer, which must
    // outlive it. Jobs may overlap or finish out of order.
    RunOnPool([this, frame] { OnNewFrame(frame); });
}

} // namespace Hv::Interface
