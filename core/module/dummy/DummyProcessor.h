/*
 * Fills a processor's slot with empty overrides, so frames, parameter changes and status changes
 * delivered to it are dropped, and pausing or resuming it has no effect.
 */
#pragma once

#include "module/dummy/DummyOperations.h"
#include "interface/ProcessorInterface.h"

namespace Hv::Module::Processor::Dummy
{

// Stands in a processor's place until the real module exists; does nothing.
class HVCORE_EXPORT DummyProcessor : public Hv::Interface::ProcessorInterface
{
    Q_OBJECT
    HV_DUMMY_MODULE_OPERATIONS

public:
    DummyProcessor();
    ~DummyProcessor() override = default;
    // Whatever the command, the caller gets a default-constructed Bucket, so a seek brings back no
    // result.
    Hv::Entity::Bucket SeakFrame(Hv::Entity::ControlFrame) override { return Hv::Entity::Bucket(); }
    void Pause(Hv::Entity::ControlFrame) override {}
    void Resume(Hv::Entity::ControlFrame) override {}

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame) override {}
    void OnParametersChanged(Hv::Entity::Bucket) override {}
    void OnStatusChanged(Hv::Enum::ModuleStatus) override {}
};

} // namespace Hv::Module::Processor::Dummy
