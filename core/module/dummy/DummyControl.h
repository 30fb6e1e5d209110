#pragma once

#include "module/dummy/DummyOperations.h"
#include "interface/ControlInterface.h"

namespace Hv::Module::Control::Dummy
{

// Stands in a network control module's place until the real module exists.
class HVCORE_EXPORT DummyControl : public Hv::Interface::ControlInterface
{
    Q_OBJECT
    HV_DUMMY_MODULE_OPERATIONS

public:
    DummyControl();
    ~DummyControl() override = default;

public slots:
    void OnNewFrame(Hv::Entity::ControlFrame) override {}
    void OnParametersChanged(Hv::Entity::Bucket) override {}
    void OnStatusChanged(Hv::Enum::ModuleStatus) override {}
};

} // namespace Hv::Module::Control::Dummy
