#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"
#include "entity/DeviceFrame.h"
#include "enum/ModuleStatus.h"

#include <QObject>

namespace Hv::Interface
{
class ProcessorInterface;
}

namespace Hv::Controller
{
class GenericController;

namespace Section
{

// The controller's section for the live streamer. Lives on the controller thread.
class HVCORE_EXPORT StreamSection : public QObject
{
    Q_OBJECT

public:
    StreamSection(GenericController* controller, Hv::Interface::ProcessorInterface* streamer);
    ~StreamSection() override = default;

    Hv::Entity::Bucket GetParameters();
    Hv::Enum::ModuleStatus GetStatus() const;

signals:
    void NewFrame(Hv::Entity::DeviceFrame frame);
    void ParametersChanged(Hv::Entity::Bucket parameters);
    void StreamingStatusChanged(Hv::Enum::ModuleStatus status);

private:
    GenericController* _controller;
    Hv::Interface::ProcessorInterface* _streamer;
};

} // namespace Section
} // namespace Hv::Controller
