#include "controller/section/ControllingSection.h"

#include "controller/GenericController.h"
#include "tool/Logger.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <limits>

namespace Hv::Controller::Section
{

using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Enum::ControlStatus;
using Hv::Exception::ErrorHandler;

namespace
{
// Corvisk status codes.
constexpr qint32 CorviskIdle = 512;
constexpr qint32 CorviskReady = 1024;
constexpr qint32 CorviskRunning = 2048;
constexpr qint32 CorviskRunningAgain = 18432;
constexpr qint32 CorviskArrival = 6144;
constexpr qint32 CorviskArrivalAgain = 22528;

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
    const qint64 number = QString::fromLatin1("%1").arg(value.toDouble(), 0, 'f', 0).toLongLong(&ok, 10);
    return ok ? number : 0;
}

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
}

bool ControllingSection::SetMasterStatus(ControlStatus status)
{
    if (_masterStatus == status)
        return false;
    _masterStatus = status;
    emit MasterStatusChanged(status);
    return true;
}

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
    if (IsOffline())
        return _masterStatus;

    const QString statusText = frame.Data.GetString(QStringLiteral("Status"));
    qint32 code = statusText.isEmpty() ? 0 : statusText.toInt(nullptr, 10);
    const qint32 arrivals = frame.Data.GetInt(QStringLiteral("Arrivals"));
    // Race times are kept whole: a 32-bit microsecond count turns negative after 35 minutes.
    quint64 time = frame.Data.GetULongLong(QStringLiteral("RaceTime"));
    if (time == 0)
        time = frame.Data.GetULongLong(QStringLiteral("runningtime"));
    emit MasterTimeChanged(time / 1000);

    if (code == _lastCorviskStatus)
    {
        // Idle and ready repeat the count of the race before: nothing new.
        if (code == CorviskIdle || code == CorviskReady)
            return _masterStatus;
        if (arrivals == _arrivalCount)
            return _masterStatus;
        if (code == CorviskArrivalAgain || code == CorviskArrival)
        {
            _arrivalCount = arrivals;
            return _masterStatus;
        }
        // The count moved while the status stayed: an arrival message went missing.
        code = MissingArrivalCode;
    }

    const qint32 previousCount = _arrivalCount;
    _lastCorviskStatus = code;
    _arrivalCount = arrivals;

    switch (code)
    {
    case CorviskIdle:
        _arrivalCount = 0;
        return ControlStatus::Idle;
    case CorviskReady:
        _arrivalCount = 0;
        return ControlStatus::Ready;
    case CorviskRunning:
    case CorviskRunningAgain:
        return ControlStatus::Running;
    case CorviskArrival:
    case CorviskArrivalAgain:
        return ControlStatus::Arrival;
    case MissingArrivalCode:
        Hv::Tool::Logger::Trace(QStringLiteral("MissingArrivals"),
                                QStringLiteral("Arrival signal was missing for index %1 with last index %2")
                                    .arg(arrivals)
                                    .arg(previousCount));
        emit ErrorOccurred(ErrorHandler(this, 4203, QStringLiteral("Missing arrival"), true));
        return ControlStatus::Arrival;
    default:
        return _masterStatus;
    }
}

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
        const QJsonValue scoreboard = race.value(QLatin1String("toscoreboard"));
        if (!scoreboard.isBool() || !scoreboard.toBool())
            continue;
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

    if (start == _lastCorviskRaceStart && preview == _lastCorviskPreviewRaceTime &&
        offset == _lastRemoteOffset)
        return 0;
    _lastCorviskRaceStart = start;
    _lastCorviskPreviewRaceTime = preview;
    _lastRemoteOffset = offset;

    bool plain = false;
    qint64 raceMs = preview.toLongLong(&plain, 10);
    if (!plain)
        raceMs = static_cast<qint64>(_decoder.DecodeCK4RaceTime(preview));
    // Unsigned arithmetic throughout: a nonsense preview wraps instead of overflowing.
    return (start + static_cast<quint64>(raceMs)) * 1000u;
}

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

} // namespace Hv::Controller::Section
