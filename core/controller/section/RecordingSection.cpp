#include "controller/section/RecordingSection.h"

#include "controller/GenericController.h"
#include "interface/ProcessorInterface.h"
#include "setting/VideoProcessorSettings.h"
#include "tool/Logger.h"

namespace Hv::Controller::Section
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ParameterName;
using Hv::Enum::ApplicationMode;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ModuleStatus;
using Hv::Tool::Logger;

namespace
{
const QString TimeOffsetChannel = QStringLiteral("TimeOffset");
} // namespace

RecordingSection::RecordingSection(GenericController* controller, Hv::Interface::ProcessorInterface* recorder)
    : _controller(controller), _recorder(recorder)
{
    connect(recorder, &Hv::Interface::ProcessorInterface::ParametersChanged, this,
            &RecordingSection::OnParametersChanged);
    connect(recorder, &Hv::Interface::ProcessorInterface::StatusChanged, this,
            &RecordingSection::OnStatusChanged);
}

void RecordingSection::StartRecording(ControlFrame command)
{
    if (_controller->GetApplicationMode() == ApplicationMode::Offline)
        return;
    if (_recorder->GetStatus() != ModuleStatus::Idle)
        StopRecording();

    // The frame's data is shared with the caller's frame: what is added here is seen there too.
    command.Data.AddCategory(QStringLiteral("Metadata"), _controller->GetRecordingMetadata());
    command.Data.Add(QStringLiteral("Extension"), _controller->GetVideoFileExtension());

    // The master's milliseconds as microseconds; a number beyond 64 bits wraps round.
    const quint64 currentTime = command.Data.GetULongLong(QStringLiteral("CurrentTime"), 0) * 1000ULL;
    const quint64 commandTime = static_cast<quint64>(command.Time);
    if (currentTime != 0)
    {
        // Unsigned subtraction: wraps instead of overflowing, then read as signed.
        qint64 offset = static_cast<qint64>(currentTime - commandTime);
        if (offset > MaximumTimeOffset || offset < -MaximumTimeOffset)
        {
            // Anyone on the network can send a master's message: a clock a day or more
            // away is no clock of ours. The recording goes ahead without an offset.
            Logger::Trace(TimeOffsetChannel,
                          QStringLiteral("offset %1 beyond one day: not applied").arg(offset));
            offset = 0;
        }
        command.Data.Add(QStringLiteral("TimeOffset"), offset);
    }
    Logger::Trace(TimeOffsetChannel,
                  QStringLiteral("currentTime %1 command time %2").arg(currentTime).arg(commandTime));

    _recorder->Start(command);
    _controller->SetApplicationStatus(ApplicationStatus::Recording);
}

void RecordingSection::StartRecording()
{
    ControlFrame command;
    command.Data.Add(QStringLiteral("AutoStart"), 1);
    StartRecording(command);
}

void RecordingSection::StopRecording(ControlFrame command)
{
    _recorder->Stop(command);
    emit StatusChanged(_recorder->GetStatus());
    _controller->SetApplicationStatus(ApplicationStatus::Ready);
}

void RecordingSection::StopRecording()
{
    StopRecording(ControlFrame());
}

void RecordingSection::PauseRecording(ControlFrame command)
{
    if (_recorder->GetStatus() == ModuleStatus::Idle)
        return;
    _recorder->Pause(command);
    _controller->SetApplicationStatus(ApplicationStatus::RecordingPaused);
}

void RecordingSection::ResumeRecording(ControlFrame command)
{
    if (_recorder->GetStatus() == ModuleStatus::Idle)
        StartRecording(command);
    _recorder->Resume(command);
    _controller->SetApplicationStatus(ApplicationStatus::Recording);
}

void RecordingSection::SetVideoSpacing(int value)
{
    // A view over the recorder's own parameters: assigning a view would write every key's
    // clamped value back into them.
    Hv::Setting::VideoProcessorSettings settings(_recorder->GetParameters());
    settings.Add(QStringLiteral("TimeSpacing"), value);
    _recorder->SetParameters(settings);
}

void RecordingSection::SetParameter(Hv::Entity::Parameter parameter)
{
    const ParameterName name = parameter.Name;
    if (name != ParameterName::RecordingOffset)
        return;
    int value = 0;
    if (parameter.GetIntegerValue(value))
        SetVideoSpacing(value);
}

Bucket RecordingSection::GetParameters()
{
    return _recorder->GetParameters();
}

ModuleStatus RecordingSection::GetStatus() const
{
    return _recorder->GetStatus();
}

void RecordingSection::SetStartTimeRecordingByEvent(qint64 time)
{
    _startTimeRecordingByEvent = time;
}

qint64 RecordingSection::GetStartTimeRecordingByEvent() const
{
    return _startTimeRecordingByEvent.load();
}

qint64 RecordingSection::TakeStartTimeRecordingByEvent()
{
    return _startTimeRecordingByEvent.exchange(0);
}

void RecordingSection::OnParametersChanged(Bucket parameters)
{
    emit ParametersChanged(parameters);
}

void RecordingSection::OnStatusChanged(ModuleStatus status)
{
    emit StatusChanged(status);
}

} // namespace Hv::Controller::Section
