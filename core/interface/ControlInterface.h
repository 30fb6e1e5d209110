/*
 * Sets the contract for control modules: slots take in frames, parameters and status changes, and
 * signals pass frames and parameters on.
 */
#pragma once

#include "interface/HvModule.h"

namespace Hv::Interface
{

// Exchanges control frames with outside devices (timing and photo-finish systems).
class HVCORE_EXPORT ControlInterface : public HvModule
{
    Q_OBJECT

public:
    ControlInterface() = default;
    ~ControlInterface() override = default;

public slots:
    virtual void OnNewFrame(Hv::Entity::ControlFrame frame) = 0;
    // By default runs OnNewFrame on the pool, so implementations must allow calls from several
    // threads at once when this slot is used.
    virtual void OnNewFrameAsync(Hv::Entity::ControlFrame frame);
    virtual void OnParametersChanged(Hv::Entity::Bucket parameters) = 0;
    virtual void OnStatusChanged(Hv::Enum::ModuleStatus status) = 0;

signals:
    void NewFrame(Hv::Entity::ControlFrame frame);
    void ParametersChanged(Hv::Entity::Bucket parameters);
};

} // namespace Hv::Interface
