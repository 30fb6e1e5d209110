#pragma once

#include "entity/Bucket.h"
#include "entity/ControlFrame.h"

// The module operations of a placeholder: each does nothing, and the parameters
// are always empty. Shared by the four placeholder modules.
#define HV_DUMMY_MODULE_OPERATIONS                                                                                     \
public:                                                                                                                \
    void SetParameters(Hv::Entity::Bucket) override {}                                                                 \
    Hv::Entity::Bucket GetParameters() override { return Hv::Entity::Bucket(); }                                       \
    void Initialize(Hv::Entity::Bucket) override {}                                                                    \
    void Start(Hv::Entity::ControlFrame) override {}                                                                   \
    void Stop(Hv::Entity::ControlFrame) override {}                                                                    \
    void Close(Hv::Entity::ControlFrame) override {}                                                                   \
    using Hv::Interface::HvModule::Close;                                                                              \
    using Hv::Interface::HvModule::Initialize;                                                                         \
    using Hv::Interface::HvModule::Start;                                                                              \
    using Hv::Interface::HvModule::Stop;
