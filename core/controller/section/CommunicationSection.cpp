#include "controller/section/CommunicationSection.h"

#include "interface/ProcessorInterface.h"

namespace Hv::Controller::Section
{

CommunicationSection::CommunicationSection(GenericController* controller,
                                           Hv::Interface::ProcessorInterface* communicator)
    : _controller(controller), _communicator(communicator)
{
    connect(communicator, &Hv::Interface::ProcessorInterface::ParametersChanged, this,
            &CommunicationSection::OnParametersChanged);
}

Hv::Enum::ModuleStatus CommunicationSection::GetStatus() const
{
    return _communicator->GetStatus();
}

void CommunicationSection::OnParametersChanged(Hv::Entity::Bucket parameters)
{
    emit ParametersChanged(parameters);
}

} // namespace Hv::Controller::Section
