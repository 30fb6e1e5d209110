/*
 * Both doubles log a seek under their own mutex first and answer it afterwards. ScriptedIndex
 * passes the command to the test's function, while ScriptedPlayer turns it into Open, Show or
 * both, so its results leave as signals and a completed seek returns an empty Bucket. Locks end
 * before signals, status changes and the scripted function, because these may run code that calls
 * back into the same object and a plain QMutex is not recursive. Frame numbers are always derived
 * from a "StartTime" key, which MakeFileRecord also writes.
 */
#include "support/ScriptedPlayback.h"

#include "enum/ControlFrameType.h"
#include "exception/ErrorHandler.h"

#include <QMutexLocker>

namespace Test
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::DeviceFrame;
using Hv::Enum::ModuleStatus;

ScriptedIndex::ScriptedIndex()
{
    SetStatus(ModuleStatus::Ready);
}

Bucket ScriptedIndex::SeakFrame(ControlFrame command)
{
    {
        QMutexLocker lock(&_mutex);
        _commands.append(command);
    }
    // Runs unlocked, so the scripted function may call Commands() or CountTime(); both already
    // include this command.
    return answer ? answer(command) : Bucket();
}

QList<ControlFrame> ScriptedIndex::Commands() const
{
    QMutexLocker lock(&_mutex);
    return _commands;
}

int ScriptedIndex::CountTime(qint64 time) const
{
    QMutexLocker lock(&_mutex);
    int count = 0;
    for (const ControlFrame& command : _commands)
        count += command.Time == time ? 1 : 0;
    return count;
}

Bucket MakeFileRecord(const QString& path, quint64 start, quint64 end, int rate)
{
    Bucket record;
    record.Add(QStringLiteral("Path"), path);
    record.Add(QStringLiteral("StartTime"), start);
    record.Add(QStringLiteral("EndTime"), end);
    record.Add(QStringLiteral("Framerate"), rate);
    // Both ends count, hence the + 1: with Interval 40000, start 0 and end 80000 give 2 + 1 = 3
    // frames. The rate plays no part. The difference is unsigned, so end must not lie before
    // start.
    record.Add(QStringLiteral("Frames"), int((end - start) / ScriptedPlayer::Interval) + 1);
    record.Add(QStringLiteral("Inspected"), 1);
    record.Add(QStringLiteral("Healty"), 1);
    return record;
}

ScriptedPlayer::ScriptedPlayer()
{
    SetStatus(ModuleStatus::Idle);
}

void ScriptedPlayer::SetParameters(Bucket parameters)
{
    {
        QMutexLocker lock(&_mutex);
        _parameters = parameters;
        _calls.append(QStringLiteral("SetParameters"));
    }
    emit ParametersChanged(parameters);
}

Bucket ScriptedPlayer::GetParameters()
{
    QMutexLocker lock(&_mutex);
    return _parameters;
}

void ScriptedPlayer::Initialize(Bucket parameters)
{
    QMutexLocker lock(&_mutex);
    // Unlike SetParameters, this is neither logged nor announced by a signal.
    _parameters = parameters;
}

void ScriptedPlayer::Start(ControlFrame)
{
    QMutexLocker lock(&_mutex);
    // Only logs the call; unlike Resume, it leaves the status alone.
    _calls.append(QStringLiteral("Start"));
}

void ScriptedPlayer::Stop(ControlFrame)
{
    {
        QMutexLocker lock(&_mutex);
        _calls.append(QStringLiteral("Stop"));
        // With file and path forgotten, the next seek that names a file counts as naming another
        // one and opens it again.
        _file = Bucket();
        _parameters.Remove(QStringLiteral("Path"));
    }
    SetStatus(ModuleStatus::Idle);
}

void ScriptedPlayer::Close(ControlFrame command)
{
    // A close therefore appears in Calls() as "Stop".
    Stop(command);
}

void ScriptedPlayer::Pause(ControlFrame)
{
    {
        QMutexLocker lock(&_mutex);
        _calls.append(QStringLiteral("Pause"));
    }
    SetStatus(ModuleStatus::Ready);
}

void ScriptedPlayer::Resume(ControlFrame)
{
    {
        QMutexLocker lock(&_mutex);
        _calls.append(QStringLiteral("Resume"));
    }
    SetStatus(ModuleStatus::Running);
}

QList<ControlFrame> ScriptedPlayer::Seeks() const
{
    QMutexLocker lock(&_mutex);
    return _seeks;
}

QStringList ScriptedPlayer::Calls() const
{
    QMutexLocker lock(&_mutex);
    return _calls;
}

void ScriptedPlayer::Open(const ControlFrame& command)
{
    Bucket parameters;
    {
        QMutexLocker lock(&_mutex);
        _file = Bucket();
        // Adding to a fresh Bucket copies the values; plain assignment would share data with the
        // command.
        _file.Add(command.Data);
        _parameters.Add(QStringLiteral("Path"), command.Name);
        parameters = _parameters;
    }
    ++opened;
    SetStatus(ModuleStatus::Ready);
    emit ParametersChanged(parameters);
}

void ScriptedPlayer::Show(quint64 time, qint64 id)
{
    DeviceFrame frame;
    frame.Kind = 1;
    frame.Width = 2;
    frame.Height = 2;
    frame.InitializeFrame(12);
    frame.Timestamps.append(time);
    frame.Id = id;
    emit NewFrame(frame);
}

Bucket ScriptedPlayer::SeakFrame(ControlFrame command)
{
    QString open;
    quint64 start = 0;
    {
        QMutexLocker lock(&_mutex);
        _seeks.append(command);
        // Path and start time are read together, before Open can replace them.
        open = _parameters.GetString(QStringLiteral("Path"));
        start = _file.GetULongLong(QStringLiteral("StartTime"), 0);
    }
    // The exchange reads and resets the code in one step, so one armed failure fails one seek.
    // That seek is already in _seeks, but opens and shows nothing.
    const int failure = failNextSeek.exchange(0);
    if (failure != 0)
        throw Hv::Exception::ErrorHandler(this, failure, QStringLiteral("scripted seek failure"), true);

    const bool other = command.Name != open;
    switch (command.Type)
    {
    case ControlFrameType::OpenFile:
        Open(command);
        break;
    case ControlFrameType::SeekInFile:
        if (other)
        {
            Open(command);
            break;
        }
        // Time 1080000 in a file starting at 1000000 is frame 2.
        Show(quint64(command.Time), qint64((quint64(command.Time) - start) / Interval));
        break;
    case ControlFrameType::SeekByTime:
    case ControlFrameType::SeekByTimeAndOffset:
    {
        if (other)
            Open(command);
        const qint64 offset = command.Type == ControlFrameType::SeekByTimeAndOffset
                                  ? command.Data.GetLongLong(QStringLiteral("RemoteFrameOffsetTime"), 0)
                                  : 0;
        const quint64 time = quint64(command.Time + offset);
        // The start comes from the command, not from the earlier snapshot, which is out of date if
        // Open has just run.
        const quint64 first = command.Data.GetULongLong(QStringLiteral("StartTime"), 0);
        Show(time, qint64((time - first) / Interval));
        break;
    }
    case ControlFrameType::SeekByIndex:
        // An index seek without a name is logged and otherwise ignored.
        if (command.Name.isEmpty())
            break;
        if (other)
            Open(command);
        // The reverse calculation: index 3 with "StartTime" 1000000 shows time 1120000.
        Show(command.Data.GetULongLong(QStringLiteral("StartTime"), 0) + quint64(command.Index) * Interval,
             command.Index);
        break;
    default:
        throw Hv::Exception::ErrorHandler(this, 4013, QStringLiteral("can not start seek on this parameter"),
                                          true);
    }
    return Bucket();
}

} // namespace Test
