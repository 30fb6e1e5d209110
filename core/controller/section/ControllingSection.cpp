/*
 * Turns a timing master's frames into recording commands, playback seeks and status signals. A
 * frame from either control module is queued to OnNewFrame and goes on to ProcessCommand, which
 * checks its timing, connects to the configured master if none is followed yet, then reads a
 * status and a seek time from it. A status that differs from the stored one stops, pauses or
 * resumes the recording through the controller; a nonzero time becomes a seek. Status and seeks
 * take effect only once ActivateControlledRecording has set the recording control to Running. The
 * readers recognise news by comparing with values kept from earlier messages.
 */
#include "controller/section/ControllingSection.h"

#include "controller/GenericController.h"
#include "interface/ControlInterface.h"
#include "interface/HvModule.h"
#include "tool/Logger.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <limits>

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

namespace
{
// Orbek race states; 7 and 8 are our own: no race reported, and an arrival.
constexpr int OrbekNoRace = 7;
constexpr int OrbekArrival = 8;

// JSON numbers come as doubles: a whole number is taken from the fixed-point text of
// the double, so fractions are rounded and anything beyond 64 bits reads as 0.
qint64 WholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    bool ok = false;
    // For example, 2.6 becomes the text "3" and gives 3, while 1e20 becomes 21 digits, fails to
    // parse and gives 0 through ok.
    const qint64 number = QString::fromLatin1("%1").arg(value.toDouble(), 0, 'f', 0).toLongLong(&ok, 10);
    return ok ? number : 0;
}

// The sum is made in 64 bits, so a count of 2147483647 plus 1 stays at 2147483647 instead of
// turning negative. Only the upper bound is checked: the caller passes a counter that is never
// below 0.
qint32 AddSaturated(qint32 count, qint64 more)
{
    const qint64 sum = qint64(count) + more;
    if (sum > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    return static_cast<qint32>(sum);
}
} // namespace

ControllingSection::ControllingSection(GenericController* controller,
                                       Hv::Interface::ControlInterface* broadcast,
                                       Hv::Interface::ControlInterface* multicast,
                                       Hv::Interface::ProcessorInterface* recorder,
                                       Hv::Interface::ProcessorInterface* player,
                                       Hv::Interface::ProcessorInterface* inspector)
    : _controller(controller), _broadcast(broadcast), _multicast(multicast), _recorder(recorder),
      _player(player), _inspector(inspector)
{
    // The modules live on worker threads: their frames and errors come through this thread's queue.
    for (Hv::Interface::ControlInterface* module : {broadcast, multicast})
    {
        // Either module may be null, so every method that uses one tests it first.
        if (!module)
            continue;
        connect(module, &Hv::Interface::ControlInterface::NewFrame, this, &ControllingSection::OnNewFrame,
                Qt::QueuedConnection);
        connect(module, &Hv::Interface::HvModule::ErrorOccurred, this, &ControllingSection::OnErrorOccurred,
                Qt::QueuedConnection);
    }
}

// Nothing may leave this slot: Qt does not support exceptions passing through its event loop.
// Direct callers of ProcessCommand get the exception themselves.
void ControllingSection::OnNewFrame(ControlFrame frame)
{
    try
    {
        ProcessCommand(frame);
    }
    catch (...)
    {
        // A frame the recording or playback could not follow: the next one is handled as usual.
        const ErrorHandler error = Hv::Interface::HvModule::ToError(this, std::current_exception());
        Hv::Tool::Logger::Trace(QStringLiteral("throw"), QStringLiteral("Master's frame not followed: %1 %2")
                                                             .arg(error.Code)
                                                             .arg(error.Text));
    }
}

// The recording control stays as it was, so frames are still followed after an error. Because the
// stored status is now ConnectionError, the next readable status counts as a change: a master that
// was Running before and reports Running again has the recording paused once more.
void ControllingSection::OnErrorOccurred(ErrorHandler)
{
    MasterWatch::Beep();
    SetMasterStatus(ControlStatus::ConnectionError);
    _controller->SetApplicationStatus(ApplicationStatus::ConnectionError);
}

void ControllingSection::ControlledRecordingTimeout()
{
    OnErrorOccurred(ErrorHandler(this, 4202, tr("Master timeout"), true));
}

void ControllingSection::ProcessCommand(ControlFrame frame)
{
    // Only the two families of master messages mean anything here.
    if (frame.Type != ControlFrameType::BroadcastMessage && frame.Type != ControlFrameType::MulticastMessage)
        return;

    // Done before the connection test, so the frame timing is also judged while no master is
    // followed.
    CheckConnectionQuality(frame);
    if (_recordingControl == ModuleStatus::Idle)
    {
        // This may switch the recording control to Running, hence the second test: the frame that
        // made the connection is then handled in full, not lost.
        ProcessAutoConnection(frame);
        if (_recordingControl == ModuleStatus::Idle)
            return;
    }

    // Read for every frame: the master's time and the arrival memory move with playback commands too.
    const ControlStatus status = ProcessStatusUpdate(frame);
    if (IsStatusCommand(frame) && status != _masterStatus)
    {
        // The status is stored before the recording is told. If the recorder throws, the next
        // frame with the same status does not repeat the command; only another change does.
        SetMasterStatus(status);
        ProcessRecordingCommand(status, frame);
    }
    if (IsMouseMoveCommand(frame) && _playbackControl == ModuleStatus::Running)
        ProcessPlaybackCommand(frame);
}

// A late frame is only announced. The master's status stays, and ProcessCommand goes on with the
// frame.
void ControllingSection::CheckConnectionQuality(ControlFrame frame)
{
    if (_quality.IsLate(frame.Time))
        emit ErrorOccurred(ErrorHandler(this, 4202, tr("Master timeout"), true));
}

void ControllingSection::ProcessAutoConnection(ControlFrame frame)
{
    // The broadcast module's setting names the master for both families.
    const QString master = GetParameters().Master;
    // The match is exact, case included. With an empty setting nobody is connected automatically.
    // This path takes the overload with a name, so the application mode is not tested.
    if (!master.isEmpty() && master == frame.Name)
        ActivateControlledRecording(master);
}

void ControllingSection::ProcessPlaybackCommand(ControlFrame frame)
{
    quint64 time = 0;
    if (frame.Type == ControlFrameType::BroadcastMessage)
        time = ProcessPlaybackCommandCorvisk(frame);
    else if (frame.Type == ControlFrameType::MulticastMessage)
        time = ProcessPlaybackCommandOrbek(frame);
    // A 0 from the family's reader means no preview or a repeated one; the frame may still carry
    // an action. The action reader leaves _lastRemoteOffset alone, so its seek goes out with the
    // offset remembered last.
    if (time == 0)
        time = ProcessPlaybackCommandJSON(frame);
    if (time == 0)
        return;
    if (_lastRemoteOffset != 0)
        _controller->SeekPlaybackFrameByTimeAndOffset(time, _lastRemoteOffset);
    else
        _controller->SeekPlaybackFrameByTime(time);
}

// Does nothing outside the Online and Offline modes or while a master is already followed. An
// empty answer from the operator leaves the master and all statuses untouched.
void ControllingSection::ActivateControlledRecording()
{
    const ApplicationMode mode = _controller->GetApplicationMode();
    if (mode != ApplicationMode::Online && mode != ApplicationMode::Offline)
        return;
    if (_recordingControl == ModuleStatus::Running)
        return;

    const QStringList sources = GetSources();
    if (sources.isEmpty())
    {
        SetMaster(QString());
        emit MessageOccurred(MessageHandler(1, tr("There is no photofinish camera found on the network")));
        return;
    }
    const QString choice = MasterWatch::AskOperator(
        _controller, SelectionHandler(5200, QStringLiteral("Photofinish"),
                                      QStringLiteral("Select a photofinish to listen to:"), sources));
    if (!choice.isEmpty())
        ActivateControlledRecording(choice);
}

// Also used to change to another master while one is followed; StatusChanged is then not sent
// again, as the recording control is already Running.
void ControllingSection::ActivateControlledRecording(QString master)
{
    // No master is no one to follow.
    if (master.isEmpty())
        return;
    SetMaster(master);
    SetRecordingStatus(ModuleStatus::Running);
    // Idle is the starting point for the comparison in ProcessCommand: a first Idle message gives
    // no recording command, a first Ready stops the recording and a first Running pauses it.
    SetMasterStatus(ControlStatus::Idle);
    _quality.Restart();
    _controller->SetApplicationStatus(ApplicationStatus::ConnectedToMaster);
}

void ControllingSection::StopControlledRecording()
{
    SetRecordingStatus(ModuleStatus::Idle);
    // Clearing the master also empties the setting that ProcessAutoConnection reads; otherwise the
    // next frame from that master would connect again at once.
    SetMaster(QString());
    try
    {
        _controller->StopRecording(ControlFrame());
    }
    catch (...)
    {
        // The section ends up Disconnected even when the recorder fails to stop, and the caller
        // still gets the exception.
        SetMasterStatus(ControlStatus::Disconnected);
        throw;
    }
    SetMasterStatus(ControlStatus::Disconnected);
}

// Needs a followed master. The playback control starts as Running and StopControlledRecording does
// not change it, so seeks resume with the next connection unless StopControlledPlayback was
// called.
void ControllingSection::ActivateControlledPlayback()
{
    if (_recordingControl == ModuleStatus::Idle || _playbackControl == ModuleStatus::Running)
        return;
    SetPlaybackStatus(ModuleStatus::Running);
}

void ControllingSection::StopControlledPlayback()
{
    SetPlaybackStatus(ModuleStatus::Idle);
}

void ControllingSection::SetMaster(QString master)
{
    if (master.isNull())
        master = QString(QLatin1String(""));
    if (_broadcast)
    {
        _broadcast->SetMaster(master);
        // The settings object is a local view of the module's parameters; the assignment writes
        // through it to where GetParameters finds the name again.
        Hv::Setting::ControlSettings settings(_broadcast->GetParameters());
        settings.Master = master;
    }
    if (_multicast)
        _multicast->SetMaster(master);
}

// The broadcast module's name wins over the multicast module's. Without either the result is
// "N/A", not an empty text, so callers cannot test it with isEmpty.
QString ControllingSection::GetMaster()
{
    const QString broadcast = _broadcast ? _broadcast->GetMaster() : QString();
    if (!broadcast.isEmpty())
        return broadcast;
    const QString multicast = _multicast ? _multicast->GetMaster() : QString();
    if (!multicast.isEmpty())
        return multicast;
    return QStringLiteral("N/A");
}

// The broadcast senders come first. Nothing is merged: a name in both lists appears twice.
QStringList ControllingSection::GetSources()
{
    QStringList sources;
    if (_broadcast)
        sources << _broadcast->GetSources();
    if (_multicast)
        sources << _multicast->GetSources();
    return sources;
}

Hv::Setting::ControlSettings ControllingSection::GetParameters()
{
    return _broadcast ? Hv::Setting::ControlSettings(_broadcast->GetParameters()) : Hv::Setting::ControlSettings();
}

ModuleStatus ControllingSection::GetControlStatus()
{
    return _broadcast ? _broadcast->GetStatus() : ModuleStatus::Idle;
}

void ControllingSection::SetRecordingStatus(ModuleStatus status)
{
    if (_recordingControl == status)
        return;
    // Stored before the signal, so a directly connected slot that reads the status back sees the
    // new value. The playback and master setters keep the same order.
    _recordingControl = status;
    emit StatusChanged(status);
}

void ControllingSection::SetPlaybackStatus(ModuleStatus status)
{
    if (_playbackControl == status)
        return;
    _playbackControl = status;
    emit PlaybackStatusChanged(status);
}

bool ControllingSection::SetMasterStatus(ControlStatus status)
{
    if (_masterStatus == status)
        return false;
    _masterStatus = status;
    emit MasterStatusChanged(status);
    return true;
}

// Without a controller the section counts as not offline.
bool ControllingSection::IsOffline() const
{
    return _controller && _controller->GetApplicationMode() == Hv::Enum::ApplicationMode::Offline;
}

bool ControllingSection::IsCorviskCommand(ControlFrame frame)
{
    return frame.Type == ControlFrameType::BroadcastMessage;
}

bool ControllingSection::IsOrbekCommand(ControlFrame frame)
{
    return frame.Type == ControlFrameType::MulticastMessage;
}

bool ControllingSection::IsOrbekMouseMoveCommand(ControlFrame frame)
{
    return frame.Data.GetJsonObject().contains(QLatin1String("mousemove"));
}

// Races in a message without "cameras" still move the master's time and the arrival memory, but no
// status change follows from them.
bool ControllingSection::IsOrbekStatusCommand(ControlFrame frame)
{
    return frame.Data.GetJsonObject().contains(QLatin1String("cameras"));
}

bool ControllingSection::IsMouseMoveCommand(ControlFrame frame)
{
    if (frame.Type == ControlFrameType::BroadcastMessage)
        return true;
    if (frame.Type == ControlFrameType::MulticastMessage)
        return IsOrbekMouseMoveCommand(frame);
    return false;
}

bool ControllingSection::IsStatusCommand(ControlFrame frame)
{
    // Every broadcast record counts as a status and as a mouse move, so one record can both change
    // the recording and seek. The readers find out what it holds.
    if (frame.Type == ControlFrameType::BroadcastMessage)
        return true;
    if (frame.Type == ControlFrameType::MulticastMessage)
        return IsOrbekStatusCommand(frame);
    return false;
}

ControlStatus ControllingSection::ProcessStatusUpdate(ControlFrame frame)
{
    if (frame.Type == ControlFrameType::BroadcastMessage)
        return ProcessCorviskStatusUpdate(frame);
    if (frame.Type == ControlFrameType::MulticastMessage)
        return ProcessOrbekStatusUpdate(frame);
    return ControlStatus::Disconnected;
}

ControlStatus ControllingSection::ProcessCorviskStatusUpdate(ControlFrame frame)
{
    // Returning the stored status makes ProcessCommand see no change, so offline the master
    // neither touches the recording nor moves the time shown.
    if (IsOffline())
        return _masterStatus;

    // Race times are kept whole: a 32-bit microsecond count turns negative after 35 minutes.
    quint64 time = frame.Data.GetULongLong(QStringLiteral("RaceTime"));
    if (time == 0)
        time = frame.Data.GetULongLong(QStringLiteral("runningtime"));
    // Microseconds to milliseconds: 12345678 is announced as 12345.
    emit MasterTimeChanged(time / 1000);

    switch (MasterWatch::TakeCorviskStatus(frame.Data, _lastCorviskStatus, _arrivalCount))
    {
    case MasterWatch::CorviskIdle:
        return ControlStatus::Idle;
    case MasterWatch::CorviskReady:
        return ControlStatus::Ready;
    case MasterWatch::CorviskRunning:
    case MasterWatch::CorviskRunningAgain:
        return ControlStatus::Running;
    case MasterWatch::CorviskArrival:
    case MasterWatch::CorviskArrivalAgain:
        return ControlStatus::Arrival;
    case MasterWatch::MissingArrivalCode:
        // The lost arrival is reported, yet still returned as Arrival so that the recording
        // resumes for it.
        emit ErrorOccurred(ErrorHandler(this, 4203, tr("Missing arrival"), true));
        return ControlStatus::Arrival;
    default:
        // An unknown code keeps the stored status and so gives no recording command.
        return _masterStatus;
    }
}

// Reads the races meant for the scoreboard; with several, the last one decides the status and the
// time. With none, the status stays and a time of 0 is announced. Example: status 4 with
// lastarrivaltime 5000000 after a memory of 0 gives Arrival; the same message again gives Running,
// unless arrivalspending is true, which holds Arrival without counting a new one.
ControlStatus ControllingSection::ProcessOrbekStatusUpdate(ControlFrame frame)
{
    if (IsOffline())
        return _masterStatus;

    int raceStatus = OrbekNoRace;
    qint64 newArrivals = 0;
    qint64 raceTime = 0;

    const QJsonObject message = frame.Data.GetJsonObject();
    const qint64 computerTime = WholeNumber(message.value(QLatin1String("computertime")));
    const QJsonArray races = message.value(QLatin1String("races")).toArray();
    for (const QJsonValue& element : races)
    {
        const QJsonObject race = element.toObject();
        // Only a JSON true selects a race; a missing value, 1 or "true" does not.
        const QJsonValue scoreboard = race.value(QLatin1String("toscoreboard"));
        if (!scoreboard.isBool() || !scoreboard.toBool())
            continue;
        // A missing status reads as 0, which matches no case below and leaves the master's status
        // as it is.
        raceStatus = race.value(QLatin1String("status")).toInt(0);
        const bool pending = race.value(QLatin1String("arrivalspending")).toBool(false);
        raceTime = WholeNumber(race.value(QLatin1String("racetime")));
        const qint64 arrivalTime = WholeNumber(race.value(QLatin1String("lastarrivaltime")));
        if (raceStatus == 4)
        {
            if (arrivalTime > 0 && arrivalTime != _lastOrbekArrivalTime)
            {
                ++newArrivals;
                raceStatus = OrbekArrival;
            }
            else if (pending)
                raceStatus = OrbekArrival;
        }
        // Kept for every race status, not just 4: an arrival time already seen under status 5 is
        // not new when the race returns to 4.
        _lastOrbekArrivalTime = arrivalTime;
    }

    frame.Data.Add(QStringLiteral("CurrentTime"), computerTime / 1000);
    // A race time before the start is no time of the race.
    emit MasterTimeChanged(raceTime > 0 ? static_cast<qulonglong>(raceTime / 1000) : 0);
    _arrivalCount = AddSaturated(_arrivalCount, newArrivals);

    switch (raceStatus)
    {
    case 1:
    case 2:
        // Before a race the memory returns to 0, so its first arrival counts as new even if its
        // time equals the last one of the previous race.
        _arrivalCount = 0;
        _lastOrbekArrivalTime = 0;
        return ControlStatus::Idle;
    case 3:
        _arrivalCount = 0;
        _lastOrbekArrivalTime = 0;
        return ControlStatus::Ready;
    case 4:
    case 5:
    case 6:
        return ControlStatus::Running;
    case OrbekArrival:
        return ControlStatus::Arrival;
    default:
        return _masterStatus;
    }
}

// Called only on a change of status. Ready, Running, Arrival, Running gives stop, pause, resume,
// pause. A lost connection leaves the recording as it is.
void ControllingSection::ProcessRecordingCommand(ControlStatus status, ControlFrame frame)
{
    switch (status)
    {
    case ControlStatus::Idle:
    case ControlStatus::Ready:
        StopRecording(frame);
        break;
    case ControlStatus::Running:
        PauseRecording(frame);
        break;
    case ControlStatus::Arrival:
        ResumeRecording(frame);
        break;
    case ControlStatus::Disconnected:
    case ControlStatus::ConnectionError:
        break;
    }
}

quint64 ControllingSection::ProcessPlaybackCommandCorvisk(ControlFrame frame)
{
    const quint64 start = frame.Data.GetULongLong(QStringLiteral("RaceStartTime"));
    if (start == 0)
        return 0;
    const QString preview = frame.Data.GetString(QStringLiteral("PreviewRaceTime"));
    if (preview.isEmpty())
        return 0;
    const qint32 offset = frame.Data.GetInt(QStringLiteral("RemoteTrakkelOffset"));

    // The same start, preview and offset as last time is no new request. A change in the offset
    // alone does seek again.
    if (start == _lastCorviskRaceStart && preview == _lastCorviskPreviewRaceTime &&
        offset == _lastRemoteOffset)
        return 0;
    _lastCorviskRaceStart = start;
    _lastCorviskPreviewRaceTime = preview;
    _lastRemoteOffset = offset;

    bool plain = false;
    // A preview of digits only is taken as milliseconds; other notations go through the decoder.
    qint64 raceMs = preview.toLongLong(&plain, 10);
    if (!plain)
        raceMs = static_cast<qint64>(_decoder.DecodeCK4RaceTime(preview));
    // Unsigned arithmetic throughout: a nonsense preview wraps instead of overflowing.
    return (start + static_cast<quint64>(raceMs)) * 1000u;
}

// The time is already in microseconds and is returned unscaled. A missing offset means 0. The
// offset memory is shared with the Corvisk reader, so each one's test for repeats also sees the
// other's last offset.
quint64 ControllingSection::ProcessPlaybackCommandOrbek(ControlFrame frame)
{
    if (!IsOrbekMouseMoveCommand(frame))
        return 0;
    const QJsonObject move = frame.Data.GetJsonObject().value(QLatin1String("mousemove")).toObject();
    if (!move.contains(QLatin1String("computer")))
        return 0;
    const qint64 time = WholeNumber(move.value(QLatin1String("computer")));
    if (time <= 0)
        return 0;
    const qint32 offset = move.contains(QLatin1String("remotetrakkeloffset"))
                              ? move.value(QLatin1String("remotetrakkeloffset")).toInt(0)
                              : 0;
    if (time == _lastOrbekCommandTime && offset == _lastRemoteOffset)
        return 0;
    _lastOrbekCommandTime = time;
    _lastRemoteOffset = offset;
    return static_cast<quint64>(time);
}

// Only whether ActionType is 0 matters. ActionTime is in milliseconds, and a time of 0 means no
// seek. Nothing is remembered here, so a repeated action seeks again each time.
quint64 ControllingSection::ProcessPlaybackCommandJSON(ControlFrame frame)
{
    quint32 actionType = 0;
    quint64 actionTime = 0;
    if (frame.Type == ControlFrameType::BroadcastMessage)
    {
        actionType = static_cast<quint32>(frame.Data.GetULongLong(QStringLiteral("ActionType")));
        actionTime = frame.Data.GetULongLong(QStringLiteral("ActionTime"));
    }
    else if (frame.Type == ControlFrameType::MulticastMessage)
    {
        const QJsonObject message = frame.Data.GetJsonObject();
        actionType = static_cast<quint32>(WholeNumber(message.value(QLatin1String("ActionType"))));
        const qint64 time = WholeNumber(message.value(QLatin1String("ActionTime")));
        actionTime = time > 0 ? static_cast<quint64>(time) : 0;
    }
    if (actionType == 0)
        return 0;
    return actionTime * 1000u;
}

void ControllingSection::StopRecording(ControlFrame frame)
{
    _controller->StopRecording(frame);
}

void ControllingSection::PauseRecording(ControlFrame frame)
{
    _controller->PauseStreamRecording(frame);
}

void ControllingSection::ResumeRecording(ControlFrame frame)
{
    _controller->ResumeStreamRecording(frame);
}

void ControllingSection::StopRecording()
{
    StopRecording(ControlFrame());
}

} // namespace Hv::Controller::Section
