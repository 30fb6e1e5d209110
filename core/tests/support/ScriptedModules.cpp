/*
 * Lets tests script how module doubles behave and inspect how they were called. The doubles pass
 * operations through Script::Play, which logs the call, may block it, and then returns or throws
 * the chosen outcome; a throw skips the status or counter update that follows in the double. Tests
 * set outcomes before the call and read copies of the logs under the same mutex. WaitFor keeps
 * queued signals flowing while a test waits.
 */
#include "support/ScriptedModules.h"

#include "exception/SelectionHandler.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>

#include <chrono>
#include <stdexcept>

namespace Test
{

void Script::SetInitializeOutcomes(const QList<Outcome>& outcomes)
{
    QMutexLocker lock(&_mutex);
    _initialize = outcomes;
}

void Script::SetOutcome(const QString& operation, const Outcome& outcome)
{
    QMutexLocker lock(&_mutex);
    _outcomes.insert(operation, outcome);
}

void Script::HoldNext(const QString& operation)
{
    QMutexLocker lock(&_mutex);
    _hold = operation;
}

// The permit is kept if nothing is held yet, so a Release that comes early lets the next held call
// pass straight through.
void Script::Release()
{
    _gate.release();
}

void Script::RecordCommand(const QString& operation, const Hv::Entity::ControlFrame& command)
{
    QMutexLocker lock(&_mutex);
    _commands[operation].append(command);
}

// The outcome is picked before any hold, so changing the script while a call is blocked doesn't
// alter that call.
void Script::Play(const QObject* sender, const QString& operation)
{
    Outcome outcome;
    bool hold = false;
    {
        QMutexLocker lock(&_mutex);
        _calls.append(operation);
        _threads[operation].append(QThread::currentThread());
        _times[operation].append(Now());
        // Listed Initialize outcomes are used up first, one per call; after that Initialize looks
        // in _outcomes like the other operations.
        if (operation == QLatin1String("Initialize") && !_initialize.isEmpty())
            outcome = _initialize.takeFirst();
        else
            outcome = _outcomes.value(operation, Outcome::Ok());
        if (_hold == operation)
        {
            hold = true;
            _hold.clear();
        }
    }
    if (hold)
    {
        // Blocks outside the lock, so other threads can still log calls and the test can read
        // them. Acquiring entered tells the test that the call has begun.
        entered.release();
        _gate.acquire();
    }
    switch (outcome.kind)
    {
    case Outcome::Succeed:
        return;
    case Outcome::Error:
        throw Hv::Exception::ErrorHandler(sender, outcome.code);
    case Outcome::Selection:
        throw Hv::Exception::SelectionHandler(outcome.code, QStringLiteral("camera"), outcome.options);
    case Outcome::Integer:
        throw 1;
    case Outcome::Standard:
        throw std::runtime_error("scripted failure");
    }
}

int Script::Count(const QString& operation) const
{
    QMutexLocker lock(&_mutex);
    return _calls.count(operation);
}

QList<QThread*> Script::Threads(const QString& operation) const
{
    QMutexLocker lock(&_mutex);
    return _threads.value(operation);
}

QList<qint64> Script::Times(const QString& operation) const
{
    QMutexLocker lock(&_mutex);
    return _times.value(operation);
}

qint64 Script::Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QStringList Script::Calls() const
{
    QMutexLocker lock(&_mutex);
    return _calls;
}

// The start index counts in the full call list, not the filtered one: with Initialize, Start, Stop
// logged, 2 yields only Stop.
QStringList Script::TransportCalls(int from) const
{
    QStringList calls;
    for (const QString& call : Calls().mid(from))
        if (call == QLatin1String("Start") || call == QLatin1String("Stop") || call == QLatin1String("Pause") ||
            call == QLatin1String("Resume"))
            calls << call;
    return calls;
}

QList<Hv::Entity::ControlFrame> Script::Commands(const QString& operation) const
{
    QMutexLocker lock(&_mutex);
    return _commands.value(operation);
}

ScriptedDevice::ScriptedDevice()
{
    SetStatus(Hv::Enum::ModuleStatus::Idle);
}

void ScriptedDevice::OnNewFrame(Hv::Entity::DeviceFrame)
{
    ++frames;
}

ScriptedBuffer::ScriptedBuffer()
{
    SetStatus(Hv::Enum::ModuleStatus::Idle);
}

void ScriptedBuffer::OnNewFrame(Hv::Entity::DeviceFrame)
{
    // Set before Play, so the thread is known even when the frame is held or fails; frames counts
    // only those that got through.
    frameThread = QThread::currentThread();
    script.Play(this, QStringLiteral("Frame"));
    ++frames;
}

ScriptedProcessor::ScriptedProcessor()
{
    SetStatus(Hv::Enum::ModuleStatus::Idle);
}

Hv::Entity::Bucket ScriptedProcessor::SeakFrame(Hv::Entity::ControlFrame)
{
    script.Play(this, QStringLiteral("Seek"));
    ++seeks;
    return Hv::Entity::Bucket();
}

void ScriptedProcessor::Pause(Hv::Entity::ControlFrame command)
{
    // Recorded first, so the command is kept even if Play throws.
    script.RecordCommand(QStringLiteral("Pause"), command);
    script.Play(this, QStringLiteral("Pause"));
}

void ScriptedProcessor::Resume(Hv::Entity::ControlFrame command)
{
    script.RecordCommand(QStringLiteral("Resume"), command);
    script.Play(this, QStringLiteral("Resume"));
}

void ScriptedProcessor::OnNewFrame(Hv::Entity::DeviceFrame)
{
    script.Play(this, QStringLiteral("Frame"));
    ++frames;
}

ScriptedControl::ScriptedControl()
{
    SetStatus(Hv::Enum::ModuleStatus::Idle);
}

bool WaitFor(const std::function<bool()>& predicate, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    // The predicate is tested before the deadline, so it runs at least once, even with zero
    // milliseconds. processEvents delivers the queued signals meant for objects of this thread.
    while (!predicate())
    {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

} // namespace Test
