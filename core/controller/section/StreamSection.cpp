#include "controller/section/StreamSection.h"

#include "interface/ProcessorInterface.h"

namespace Hv::Controller::Section
{

StreamSection::StreamSection(GenericController* controller, Hv::Interface::ProcessorInterface* streamer)
    : _controller(controller), _streamer(streamer)
{
    connect(streamer, &Hv::Interface::ProcessorInterface::NewFrame, this, &StreamSection::NewFrame);
    connect(streamer, &Hv::Interface::ProcessorInterface::ParametersChanged, this, &StreamSection::ParametersChanged);
    connect(streamer, &Hv::Interface::ProcessorInterface::StatusChanged, this, &StreamSection::StreamingStatusChanged);
}

Hv::Entity::Bucket StreamSection::GetParameters()
{
    return _streamer->GetParameters();
}

Hv::Enum::ModuleStatus StreamSection::GetStatus() const
{
    return _streamer->GetStatus();
}

} // namespace Hv::Controller::Section
