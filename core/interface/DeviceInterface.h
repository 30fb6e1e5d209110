#pragma once

#include "interface/HvModule.h"

#include "entity/DeviceFrame.h"

namespace Hv::Interface
{

// A picture source: the camera. Emits one NewFrame per captured picture.
class HVCORE_EXPORT DeviceInterface : public HvModule
{
    Q_OBJECT

public:
    DeviceInterface() = default;
    ~DeviceInterface() override = default;

public slots:
    virtual void OnStartCapturing(Hv::Entity::ControlFrame command) { Start(command); }
    virtual void OnStartCapturing() { Start(Hv::Entity::ControlFrame()); }
    virtual void OnNewFrame(Hv::Entity::DeviceFrame frame) = 0;
    // Runs OnNewFrame on the global thread pool and returns at once.
    virtual void OnNewFrameAsync(Hv::Entity::DeviceFrame frame);
    virtual void OnParametersChanged(Hv::Entity::Bucket parameters) = 0;
    virtual void OnStatusChanged(Hv::Enum::ModuleStatus status) = 0;

signals:
    void NewFrame(Hv::Entity::DeviceFrame frame);
    void ParametersChanged(Hv::Entity::Bucket parameters);
};

} // namespace Hv::Interface
