#include "controller/section/InspectionSection.h"

#include "controller/GenericController.h"
#include "interface/ProcessorInterface.h"

namespace Hv::Controller::Section
{

using Hv::Enum::ModuleStatus;

InspectionSection::InspectionSection(GenericController* controller, Hv::Interface::ProcessorInterface* inspector)
    : _controller(controller), _inspector(inspector)
{
}

void InspectionSection::StartInspection()
{
    Hv::Entity::Bucket parameters = _inspector->GetParameters();
    parameters.Add(QStringLiteral("Extension"), _controller->GetVideoFileExtension());
    _inspector->SetParameters(parameters);
    _inspector->StartAsync(Hv::Entity::ControlFrame());
}

ModuleStatus InspectionSection::GetStatus() const
{
    return _inspector->GetStatus();
}

void InspectionSection::OnRecorderStatusChanged(ModuleStatus status)
{
    // The recorder finished a recording: the index looks at the recordings again.
    if (status == ModuleStatus::Idle)
        _inspector->OnStatusChanged(ModuleStatus::Idle);
}

} // namespace Hv::Controller::Section
