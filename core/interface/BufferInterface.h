#pragma once

#include "interface/DeviceInterface.h"

namespace Hv::Interface
{

// The frame buffer behind the camera: passes frames on and keeps the newest of
// them for the recorder, which takes them oldest first.
class HVCORE_EXPORT BufferInterface : public HvModule
{
    Q_OBJECT

public:
    BufferInterface() = default;
    ~BufferInterface() override = default;

    // Attaches the buffer to a device (a null device is ignored); with async the
    // frames are handled on the thread pool instead of the buffer's own thread.
    virtual void SetDevice(DeviceInterface* device, bool async);
    DeviceInterface* GetDevice() const { return _device; }
    virtual int GetFramesCount() = 0;
    // Hands out the oldest frame kept and removes it.
    virtual Hv::Entity::DeviceFrame GetFirstFrame() = 0;

public slots:
    virtual void OnNewFrame(Hv::Entity::DeviceFrame frame) = 0;
    virtual void OnNewFrameAsync(Hv::Entity::DeviceFrame frame);
    virtual void OnParametersChanged(Hv::Entity::Bucket parameters) = 0;
    virtual void OnStatusChanged(Hv::Enum::ModuleStatus status) = 0;

signals:
    void NewFrame(Hv::Entity::DeviceFrame frame);
    void ParametersChanged(Hv::Entity::Bucket parameters);

private:
    DeviceInterface* _device = nullptr;
};

} // namespace Hv::Interface
