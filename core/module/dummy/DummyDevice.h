#pragma once

#include "module/dummy/DummyOperations.h"
#include "interface/DeviceInterface.h"

namespace Hv::Module::Device::Dummy
{

// Stands in the camera's place until the real module exists; does nothing.
class HVCORE_EXPORT DummyDevice : public Hv::Interface::DeviceInterface
{
    Q_OBJECT
    HV_DUMMY_MODULE_OPERATIONS

public:
    DummyDevice();
    ~DummyDevice() override = default;

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame) override {}
    void OnParametersChanged(Hv::Entity::Bucket) override {}
    void OnStatusChanged(Hv::Enum::ModuleStatus) override {}
};

} // namespace Hv::Module::Device::Dummy
