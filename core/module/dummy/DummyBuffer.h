#pragma once

#include "module/dummy/DummyOperations.h"
#include "interface/BufferInterface.h"

namespace Hv::Module::Buffer::Dummy
{

// Stands in the frame buffer's place until the real module exists; holds nothing.
class HVCORE_EXPORT DummyBuffer : public Hv::Interface::BufferInterface
{
    Q_OBJECT
    HV_DUMMY_MODULE_OPERATIONS

public:
    DummyBuffer();
    ~DummyBuffer() override = default;
    int GetFramesCount() override { return 0; }
    Hv::Entity::DeviceFrame GetFirstFrame() override { return Hv::Entity::DeviceFrame(); }

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame) override {}
    void OnParametersChanged(Hv::Entity::Bucket) override {}
    void OnStatusChanged(Hv::Enum::ModuleStatus) override {}
};

} // namespace Hv::Module::Buffer::Dummy
