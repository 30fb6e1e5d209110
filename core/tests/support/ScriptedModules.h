#pragma once

// Test doubles for the module contracts: each records what was called on which
// thread and plays a script of outcomes for Initialize (and can be told to fail
// Start, Stop, Close or a seek), so tests can drive real worker threads and
// queued signals through the same interfaces the controller uses.

#include "interface/BufferInterface.h"
#include "interface/ControlInterface.h"
#include "interface/DeviceInterface.h"
#include "interface/ProcessorInterface.h"

#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <functional>

namespace Test
{

// What one call of an operation does.
struct Outcome
{
    enum Kind
    {
        Succeed,
        Error,     // throws ErrorHandler with the code
        Selection, // throws SelectionHandler with the options
        Integer,   // throws the integer 1
        Standard   // throws std::runtime_error
    };
    Kind kind = Succeed;
    int code = 0;
    QStringList options;

    static Outcome Ok() { return {}; }
    static Outcome Fail(int code) { return {Error, code, {}}; }
    static Outcome Choose(const QStringList& options) { return {Selection, 5200, options}; }
    static Outcome ThrowInteger() { return {Integer, 1, {}}; }
    static Outcome ThrowStandard() { return {Standard, 0, {}}; }
};

// Shared bookkeeping of the scripted modules.
class Script
{
public:
    // Initialize plays these in order; once used up, it succeeds.
    void SetInitializeOutcomes(const QList<Outcome>& outcomes);
    // Makes every later call of the named operation ("Start", "Stop", "Close", "Seek",
    // "SetParameters", and a processor's "Pause" and "Resume") play this.
    void SetOutcome(const QString& operation, const Outcome& outcome);
    // Makes the next call of the operation block until Release.
    void HoldNext(const QString& operation);
    void Release();

    void Play(const QObject* sender, const QString& operation);

    int Count(const QString& operation) const;
    QList<QThread*> Threads(const QString& operation) const;
    // When each call of the operation began, on the Now() clock.
    QList<qint64> Times(const QString& operation) const;
    // A monotonic clock in nanoseconds, to set call times against.
    static qint64 Now();
    QStringList Calls() const;
    // The Start, Stop, Pause and Resume calls in the order they came, from the given call on.
    QStringList TransportCalls(int from = 0) const;
    QList<Hv::Entity::ControlFrame> Commands(const QString& operation) const;
    void RecordCommand(const QString& operation, const Hv::Entity::ControlFrame& command);
    // Set when the operation is running and held.
    QSemaphore entered;

private:
    mutable QMutex _mutex;
    QList<Outcome> _initialize;
    QMap<QString, Outcome> _outcomes;
    QStringList _calls;
    QMap<QString, QList<QThread*>> _threads;
    QMap<QString, QList<qint64>> _times;
    QMap<QString, QList<Hv::Entity::ControlFrame>> _commands;
    QString _hold;
    QSemaphore _gate;
};

#define TEST_SCRIPTED_OPERATIONS                                                                                       \
public:                                                                                                                \
    Script script;                                                                                                     \
    Hv::Entity::Bucket parameters;                                                                                     \
    void SetParameters(Hv::Entity::Bucket value) override                                                              \
    {                                                                                                                  \
        script.Play(this, QStringLiteral("SetParameters"));                                                            \
        parameters = value;                                                                                            \
    }                                                                                                                  \
    Hv::Entity::Bucket GetParameters() override { return parameters; }                                                 \
    void Initialize(Hv::Entity::Bucket value) override                                                                 \
    {                                                                                                                  \
        script.Play(this, QStringLiteral("Initialize"));                                                               \
        parameters = value;                                                                                            \
        SetStatus(Hv::Enum::ModuleStatus::Ready);                                                                      \
    }                                                                                                                  \
    void Start(Hv::Entity::ControlFrame command) override                                                              \
    {                                                                                                                  \
        script.RecordCommand(QStringLiteral("Start"), command);                                                        \
        script.Play(this, QStringLiteral("Start"));                                                                    \
        SetStatus(Hv::Enum::ModuleStatus::Running);                                                                    \
    }                                                                                                                  \
    void Stop(Hv::Entity::ControlFrame command) override                                                               \
    {                                                                                                                  \
        script.RecordCommand(QStringLiteral("Stop"), command);                                                         \
        script.Play(this, QStringLiteral("Stop"));                                                                     \
        SetStatus(Hv::Enum::ModuleStatus::Idle);                                                                       \
    }                                                                                                                  \
    void Close(Hv::Entity::ControlFrame command) override                                                              \
    {                                                                                                                  \
        script.RecordCommand(QStringLiteral("Close"), command);                                                        \
        script.Play(this, QStringLiteral("Close"));                                                                    \
        SetStatus(Hv::Enum::ModuleStatus::Idle);                                                                       \
    }                                                                                                                  \
    using Hv::Interface::HvModule::Close;                                                                              \
    using Hv::Interface::HvModule::Initialize;                                                                         \
    using Hv::Interface::HvModule::Start;                                                                              \
    using Hv::Interface::HvModule::Stop;                                                                               \
    using Hv::Interface::HvModule::SetStatus;

class ScriptedDevice : public Hv::Interface::DeviceInterface
{
    Q_OBJECT
    TEST_SCRIPTED_OPERATIONS

public:
    ScriptedDevice();
    // Frames, settings and errors leave from whichever thread calls these.
    void Send(const Hv::Entity::DeviceFrame& frame) { emit NewFrame(frame); }
    void Announce(const Hv::Entity::Bucket& settings) { emit ParametersChanged(settings); }
    void EmitError(int code) { emit ErrorOccurred(Hv::Exception::ErrorHandler(this, code)); }

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame frame) override;
    void OnParametersChanged(Hv::Entity::Bucket) override {}
    void OnStatusChanged(Hv::Enum::ModuleStatus) override {}

public:
    std::atomic<int> frames{0};
};

class ScriptedBuffer : public Hv::Interface::BufferInterface
{
    Q_OBJECT
    TEST_SCRIPTED_OPERATIONS

public:
    ScriptedBuffer();
    int GetFramesCount() override { return 0; }
    Hv::Entity::DeviceFrame GetFirstFrame() override { return Hv::Entity::DeviceFrame(); }

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame frame) override;
    void OnParametersChanged(Hv::Entity::Bucket) override {}
    void OnStatusChanged(Hv::Enum::ModuleStatus) override {}

public:
    std::atomic<int> frames{0};
    std::atomic<QThread*> frameThread{nullptr};
};

class ScriptedProcessor : public Hv::Interface::ProcessorInterface
{
    Q_OBJECT
    TEST_SCRIPTED_OPERATIONS

public:
    ScriptedProcessor();
    Hv::Entity::Bucket SeakFrame(Hv::Entity::ControlFrame command) override;
    // Recorded and played like Start; the status stays as it is (set it with SetStatus).
    void Pause(Hv::Entity::ControlFrame command) override;
    void Resume(Hv::Entity::ControlFrame command) override;

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame frame) override;
    void OnParametersChanged(Hv::Entity::Bucket) override {}
    void OnStatusChanged(Hv::Enum::ModuleStatus status) override { statuses.append(status); }

public:
    std::atomic<int> frames{0};
    std::atomic<int> seeks{0};
    QList<Hv::Enum::ModuleStatus> statuses;
};

class ScriptedControl : public Hv::Interface::ControlInterface
{
    Q_OBJECT
    TEST_SCRIPTED_OPERATIONS

public:
    ScriptedControl();

public slots:
    void OnNewFrame(Hv::Entity::ControlFrame) override {}
    void OnParametersChanged(Hv::Entity::Bucket) override {}
    void OnStatusChanged(Hv::Enum::ModuleStatus) override {}
};

// Waits, serving events, until the predicate holds or the time is up.
bool WaitFor(const std::function<bool()>& predicate, int milliseconds = 10000);

} // namespace Test

Q_DECLARE_METATYPE(Test::Outcome)
