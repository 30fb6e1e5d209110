#pragma once

#include "interface/DeviceInterface.h"

namespace Hv::Module::Device::Dummy
{

// Stands in the camera's place until the real module exists; does nothing.
class HVCORE_EXPORT DummyDevice : public Hv::Interface::DeviceInterface
{
    Q_OBJECT

public:
    DummyDevice();
    ~DummyDevice() override = default;

    void SetParameters(Hv::Entity::Bucket) override {}
    Hv::Entity::Bucket GetParameters() override { return Hv::Entity::Bucket(); }
    void Initialize(Hv::Entity::Bucket) override {}
    void Start(Hv::Entity::ControlFrame) override {}
    void Stop(Hv::Entity::ControlFrame) override {}
    void Close(Hv::Entity::ControlFrame) override {}
    using HvModule::Close;
    using HvModule::Initialize;
    using HvModule::Start;
    using HvModule::Stop;

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame) override {}
    void OnParametersChanged(Hv::Entity::Bucket) override {}
    void OnStatusChanged(Hv::Enum::ModuleStatus) override {}
};

} // namespace Hv::Module::Device::Dummy
