#pragma once

#include "interface/ControlInterface.h"

namespace Hv::Module::Control::Dummy
{

// Stands in a network control module's place until the real module exists.
class HVCORE_EXPORT DummyControl : public Hv::Interface::ControlInterface
{
    Q_OBJECT

public:
    DummyControl();
    ~DummyControl() override = default;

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
    void OnNewFrame(Hv::Entity::ControlFrame) override {}
    void OnParametersChanged(Hv::Entity::Bucket) override {}
    void OnStatusChanged(Hv::Enum::ModuleStatus) override {}
};

} // namespace Hv::Module::Control::Dummy
