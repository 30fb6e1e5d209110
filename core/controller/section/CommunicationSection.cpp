#include "controller/section/CommunicationSection.h"

#include "controller/GenericController.h"
#include "entity/DeviceFrame.h"
#include "interface/ProcessorInterface.h"

namespace Hv::Controller::Section
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Enum::ModuleStatus;
using Hv::Interface::ProcessorInterface;

const QString CommunicationSection::ClearResult = QStringLiteral("-10000");

namespace
{
// A scoreboard message: no picture, only the text to show.
constexpr int ScoreboardFrameKind = 5;
} // namespace

CommunicationSection::CommunicationSection(GenericController* controller, ProcessorInterface* communicator)
    : QObject(nullptr), _controller(controller), _communicator(communicator)
{
    connect(communicator, &ProcessorInterface::ParametersChanged, this,
            &CommunicationSection::OnParametersChanged);
}

void CommunicationSection::SendData(ControlFrame result)
{
    // A result measured while sending is off is dropped, not kept for later.
    if (_communicator->GetStatus() != ModuleStatus::Running)
        return;
    Show(result.Data.GetString(QStringLiteral("Result")));
}

void CommunicationSection::ClearBoard()
{
    Show(ClearResult);
}

void CommunicationSection::StartCommunication()
{
    // The initialisation puts any failure to the operator. Starting a communicator the
    // operator gave up on would only fail again, and this time past the operator.
    if (_controller->InitializeModule(_communicator, Bucket()) != ModuleStatus::Ready)
        return;
    _communicator->Start(ControlFrame());
}

void CommunicationSection::StopCommunication()
{
    _communicator->Stop(ControlFrame());
    _communicator->SetMaster(QString(QLatin1String("")));
}

ModuleStatus CommunicationSection::GetStatus() const
{
    return _communicator->GetStatus();
}

void CommunicationSection::OnParametersChanged(Bucket parameters)
{
    emit ParametersChanged(parameters);
}

void CommunicationSection::Show(const QString& result)
{
    // A fresh frame for every message: frames share their metadata between copies.
    Hv::Entity::DeviceFrame frame;
    frame.Kind = ScoreboardFrameKind;
    frame.Metadata.Add(QStringLiteral("Result"), result);
    _communicator->OnNewFrame(frame);
}

} // namespace Hv::Controller::Section
