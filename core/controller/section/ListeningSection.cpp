/*
 * Turns a network control module's broadcast frames into a master's status, and callers' requests
 * into the choice of master. Queued frames enter at OnNewFrame and pass the lateness check, the
 * auto-connection and the status reading, in that order. MasterWatch measures the rhythm and
 * decides which status codes are news; this class turns its answers into signals and resumes the
 * second processor on an arrival. Both ways into listening end in ActivateListening(QString), and
 * StopListening undoes it.
 */
#include "controller/section/ListeningSection.h"

#include "controller/GenericController.h"
#include "interface/ControlInterface.h"
#include "interface/HvModule.h"
#include "interface/ProcessorInterface.h"
#include "tool/Logger.h"

namespace Hv::Controller::Section
{

using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Enum::ApplicationMode;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ControlStatus;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Exception::MessageHandler;
using Hv::Exception::SelectionHandler;

// A null control module is accepted: nothing is connected and the getters fall back to defaults.
// Queued delivery runs both slots on this object's thread.
ListeningSection::ListeningSection(GenericController* controller, Hv::Interface::ControlInterface* control,
                                   Hv::Interface::ProcessorInterface* first,
                                   Hv::Interface::ProcessorInterface* second,
                                   Hv::Interface::ProcessorInterface* third)
    : _controller(controller), _control(control), _first(first), _second(second), _third(third)
{
    if (control)
    {
        connect(control, &Hv::Interface::ControlInterface::NewFrame, this, &ListeningSection::OnNewFrame,
                Qt::QueuedConnection);
        connect(control, &Hv::Interface::HvModule::ErrorOccurred, this, &ListeningSection::OnErrorOccurred,
                Qt::QueuedConnection);
    }
}

// Nothing may escape from here, since Qt does not support exceptions thrown out of a slot its
// event loop calls. A failure is traced and raises no connection error.
void ListeningSection::OnNewFrame(ControlFrame frame)
{
    try
    {
        ProcessCommand(frame);
    }
    catch (...)
    {
        // A processor that could not resume: the next arrival tries again.
        const ErrorHandler error = Hv::Interface::HvModule::ToError(this, std::current_exception());
        Hv::Tool::Logger::Trace(QStringLiteral("throw"),
                                QStringLiteral("Master's frame not followed: %1 %2").arg(error.Code).arg(error.Text));
    }
}

// The error's content is not looked at. _listening stays as it is, so the next status that is news
// replaces the connection error.
void ListeningSection::OnErrorOccurred(ErrorHandler)
{
    MasterWatch::Beep();
    SetMasterStatus(ControlStatus::ConnectionError);
    if (_controller)
        _controller->SetApplicationStatus(ApplicationStatus::ConnectionError);
}

void ListeningSection::ListeningTimeout()
{
    OnErrorOccurred(ErrorHandler(this, 4202, tr("Master timeout"), true));
}

// The order matters: lateness is measured first because auto-connecting restarts the learning, and
// the connection comes before the status so that an arrival in the connecting frame already
// resumes the processor.
void ListeningSection::ProcessCommand(ControlFrame frame)
{
    // Corvisk status messages come as broadcast frames; nothing else is read here.
    if (frame.Type != ControlFrameType::BroadcastMessage)
        return;
    CheckConnectionQuality(frame);
    if (_listening == ModuleStatus::Idle)
        ProcessAutoConnection(frame);
    ProcessStatusUpdate(frame);
}

// Must run for every broadcast frame, since IsLate also stores the time the next one is measured
// from. A late frame is reported but still processed.
void ListeningSection::CheckConnectionQuality(ControlFrame frame)
{
    if (_quality.IsLate(frame.Time))
        emit ErrorOccurred(ErrorHandler(this, 4202, tr("Master timeout"), true));
}

void ListeningSection::ProcessAutoConnection(ControlFrame frame)
{
    const QString master = GetParameters().Master;
    if (!master.isEmpty() && master == frame.Name)
        ActivateListening(master);
}

void ListeningSection::ProcessStatusUpdate(ControlFrame frame)
{
    if (_controller && _controller->GetApplicationMode() == ApplicationMode::Offline)
        return;

    // The running time goes out as it came: microseconds.
    emit MasterTimeChanged(frame.Data.GetULongLong(QStringLiteral("runningtime")));

    switch (MasterWatch::TakeCorviskStatus(frame.Data, _lastStatusCode, _arrivalCount))
    {
    case MasterWatch::CorviskIdle:
        SetMasterStatus(ControlStatus::Idle);
        break;
    case MasterWatch::CorviskReady:
        SetMasterStatus(ControlStatus::Ready);
        break;
    case MasterWatch::CorviskRunning:
    case MasterWatch::CorviskRunningAgain:
        SetMasterStatus(ControlStatus::Running);
        break;
    // A second 2048 whose count went from 3 to 4 lands here: the loss is reported, then handled
    // like an arrival that did come, so the processor still resumes.
    case MasterWatch::MissingArrivalCode:
        emit ErrorOccurred(ErrorHandler(this, 4203, tr("Missing arrival"), true));
        [[fallthrough]];
    case MasterWatch::CorviskArrival:
    case MasterWatch::CorviskArrivalAgain:
        // Only the master listened to resumes the processor; while not listening anybody may send.
        if (_listening == ModuleStatus::Running && _second)
            _second->Resume(ControlFrame());
        // Set after Resume: if that throws, the previous master status stays.
        SetMasterStatus(ControlStatus::Arrival);
        break;
    default:
        break;
    }
}

void ListeningSection::ActivateListening()
{
    if (!_controller)
        return;
    const ApplicationMode mode = _controller->GetApplicationMode();
    if (mode != ApplicationMode::Online && mode != ApplicationMode::Offline)
        return;
    if (_listening == ModuleStatus::Running)
        return;

    const QStringList sources = GetSources();
    if (sources.isEmpty())
    {
        SetMaster(QString());
        emit MessageOccurred(MessageHandler(1, tr("No Corvisk is found on network")));
        return;
    }
    // The wait serves events, so a queued frame can auto-connect meanwhile; a choice made
    // afterwards replaces that master. An empty choice changes nothing.
    const QString choice = MasterWatch::AskOperator(
        _controller,
        SelectionHandler(5200, QStringLiteral("Corvisk"), QStringLiteral("Select for Corvisk to listern:"), sources));
    if (!choice.isEmpty())
        ActivateListening(choice);
}

void ListeningSection::ActivateListening(QString master)
{
    if (master.isEmpty())
        return;
    SetMaster(master);
    SetStatus(ModuleStatus::Running);
    SetMasterStatus(ControlStatus::Idle);
    // After an auto-connection the current frame's time is already stored, so the first interval
    // learned runs from this frame to the next.
    _quality.Restart();
}

void ListeningSection::StopListening()
{
    SetStatus(ModuleStatus::Idle);
    // Replaces the stored name that ProcessAutoConnection compares with; otherwise the next
    // broadcast from the same master would start listening again.
    SetMaster(QString());
    SetMasterStatus(ControlStatus::Disconnected);
    if (_controller)
        _controller->SetApplicationStatus(ApplicationStatus::Ready);
}

void ListeningSection::SetMaster(QString master)
{
    if (master.isNull())
        master = QString(QLatin1String(""));
    if (!_control)
        return;
    _control->SetMaster(master);
    Hv::Setting::ControlSettings settings(_control->GetParameters());
    settings.Master = master;
}

// Gives "N/A" instead of an empty text, so test for a master through GetParameters().Master.
QString ListeningSection::GetMaster()
{
    const QString master = _control ? _control->GetMaster() : QString();
    return master.isEmpty() ? QStringLiteral("N/A") : master;
}

QStringList ListeningSection::GetSources()
{
    return _control ? _control->GetSources() : QStringList();
}

Hv::Setting::ControlSettings ListeningSection::GetParameters()
{
    return _control ? Hv::Setting::ControlSettings(_control->GetParameters()) : Hv::Setting::ControlSettings();
}

ModuleStatus ListeningSection::GetListenerStatus()
{
    return _control ? _control->GetStatus() : ModuleStatus::Idle;
}

void ListeningSection::SetPlaybackSpacing(int before, int after)
{
    _spacingBefore = before;
    _spacingAfter = after;
}

void ListeningSection::SetStatus(ModuleStatus status)
{
    if (_listening == status)
        return;
    // Stored before the signal, so a directly connected slot that calls GetStatus sees the new
    // value.
    _listening = status;
    emit StatusChanged(status);
}

bool ListeningSection::SetMasterStatus(ControlStatus status)
{
    // Running again after running, or one arrival code after the other, is thus announced once.
    if (_masterStatus == status)
        return false;
    _masterStatus = status;
    emit MasterStatusChanged(status);
    return true;
}

} // namespace Hv::Controller::Section
