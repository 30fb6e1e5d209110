#pragma once

#include "interface/BufferInterface.h"

namespace Hv::Module::Buffer::Dummy
{

// Stands in the frame buffer's place until the real module exists; holds nothing.
class HVCORE_EXPORT DummyBuffer : public Hv::Interface::BufferInterface
{
    Q_OBJECT

public:
    DummyBuffer();
    ~DummyBuffer() override = default;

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
    int GetFramesCount() override { return 0; }
    Hv::Entity::DeviceFrame GetFirstFrame() override { return Hv::Entity::DeviceFrame(); }

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame) override {}
    void OnParametersChanged(Hv::Entity::Bucket) override {}
    void OnStatusChanged(Hv::Enum::ModuleStatus) override {}
};

} // namespace Hv::Module::Buffer::Dummy
