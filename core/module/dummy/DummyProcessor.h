#pragma once

#include "interface/ProcessorInterface.h"

namespace Hv::Module::Processor::Dummy
{

// Stands in a processor's place until the real module exists; does nothing.
class HVCORE_EXPORT DummyProcessor : public Hv::Interface::ProcessorInterface
{
    Q_OBJECT

public:
    DummyProcessor();
    ~DummyProcessor() override = default;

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
    Hv::Entity::Bucket SeakFrame(Hv::Entity::ControlFrame) override { return Hv::Entity::Bucket(); }
    void Pause(Hv::Entity::ControlFrame) override {}
    void Resume(Hv::Entity::ControlFrame) override {}

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame) override {}
    void OnParametersChanged(Hv::Entity::Bucket) override {}
    void OnStatusChanged(Hv::Enum::ModuleStatus) override {}
};

} // namespace Hv::Module::Processor::Dummy
