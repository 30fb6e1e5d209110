#include "controller/section/RecordingSection.h"

#include "interface/ProcessorInterface.h"

namespace Hv::Controller::Section
{

RecordingSection::RecordingSection(GenericController* controller, Hv::Interface::ProcessorInterface* recorder)
    : _controller(controller), _recorder(recorder)
{
    connect(recorder, &Hv::Interface::ProcessorInterface::ParametersChanged, this,
            &RecordingSection::OnParametersChanged);
    connect(recorder, &Hv::Interface::ProcessorInterface::StatusChanged, this, &RecordingSection::OnStatusChanged);
}

Hv::Entity::Bucket RecordingSection::GetParameters()
{
    return _recorder->GetParameters();
}

Hv::Enum::ModuleStatus RecordingSection::GetStatus() const
{
    return _recorder->GetStatus();
}

void RecordingSection::OnParametersChanged(Hv::Entity::Bucket parameters)
{
    emit ParametersChanged(parameters);
}

void RecordingSection::OnStatusChanged(Hv::Enum::ModuleStatus status)
{
    emit StatusChanged(status);
}

} // namespace Hv::Controller::Section
