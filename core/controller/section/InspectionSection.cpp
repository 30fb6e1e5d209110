/*
 * Passes requests to a single index processor and keeps no copy of its state: status, parameters
 * and file descriptions are fetched from the index on each call.
 */
#include "controller/section/InspectionSection.h"

#include "controller/GenericController.h"
#include "enum/ControlFrameType.h"
#include "interface/ProcessorInterface.h"

namespace Hv::Controller::Section
{

using Hv::Enum::ModuleStatus;

// Both pointers are borrowed, so they must be non-null and stay valid as long as the methods are
// called.
InspectionSection::InspectionSection(GenericController* controller,
                                     Hv::Interface::ProcessorInterface* inspector)
    : _controller(controller), _inspector(inspector)
{
}

void InspectionSection::StartInspection()
{
    Hv::Entity::Bucket parameters = _inspector->GetParameters();
    // Set before the start, so the index begins with the extension already in its parameters.
    parameters.Add(QStringLiteral("Extension"), _controller->GetVideoFileExtension());
    _inspector->SetParameters(parameters);
    _inspector->StartAsync(Hv::Entity::ControlFrame());
}

Hv::Setting::VideoFileParameters InspectionSection::GetVideoFileInfo(QString path)
{
    Hv::Entity::ControlFrame command;
    command.Type = Hv::Entity::ControlFrameType::OpenFile;
    command.Name = path;
    // Nothing is caught here: an exception from the index reaches the caller.
    return Hv::Setting::VideoFileParameters(_inspector->SeakFrame(command));
}

Hv::Setting::VideoFileParameters InspectionSection::GetVideoFileInfo(qulonglong time)
{
    Hv::Entity::ControlFrame command;
    command.Type = Hv::Entity::ControlFrameType::SeekByTime;
    // The cast keeps times up to 2^63 - 1; a larger one would turn negative.
    command.Time = qint64(time);
    return Hv::Setting::VideoFileParameters(_inspector->SeakFrame(command));
}

Hv::Setting::VideoProcessorSettings InspectionSection::GetParameters()
{
    return Hv::Setting::VideoProcessorSettings(_inspector->GetParameters());
}

ModuleStatus InspectionSection::GetStatus() const
{
    return _inspector->GetStatus();
}

// Statuses other than Idle are dropped, so Running never reaches the index from here.
void InspectionSection::OnRecorderStatusChanged(ModuleStatus status)
{
    // The recorder finished a recording: the index looks at the recordings again.
    if (status == ModuleStatus::Idle)
        _inspector->OnStatusChanged(ModuleStatus::Idle);
}

} // namespace Hv::Controller::Section
