#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"
#include "entity/ControlFrame.h"
#include "enum/ModuleStatus.h"
#include "exception/ErrorHandler.h"

#include <QMutex>
#include <QObject>
#include <QStringList>

#include <atomic>

class QThread;

namespace Hv::Interface
{

// Base of every module. A module lives on its creator's thread until MakeAsync
// moves it to a worker thread of its own; from then on its slots and the four
// thread-hopping operations (InitializeAsync, StartAsync, StopAsync, CloseAsync)
// run there, while the plain operations still run on whatever thread calls them.
// The waiting operations poll and keep the caller's own event queue served.
class HVCORE_EXPORT HvModule : public QObject
{
    Q_OBJECT

public:
    HvModule();
    ~HvModule() override;

    Hv::Enum::ModuleStatus GetStatus() const { return _status.load(); }
    QString GetName() const { return _name; }
    QThread* GetOwningThread() const { return _thread; }

    void AddSource(const QString& source);
    void RemoveSource(int index);
    void ClearSources();
    QStringList GetSources() const;
    void SetMaster(const QString& master);
    QString GetMaster() const;
    void ClearMaster();
    // Grows with every SetMaster, the same master set again included: tells a new
    // choice of the master from the one before.
    quint64 GetMasterChoice() const;

    void MakeAsync(QThread* thread);

    // Runs Initialize on the worker thread and waits; throws the integer 1 without
    // a worker thread, and the worker's error when initialisation failed.
    void InitializeAsync(Hv::Entity::Bucket parameters);
    void InitializeAsync() { InitializeAsync(Hv::Entity::Bucket()); }
    // Hands Start to the worker thread and returns at once. Each call goes over as a
    // queued call of its own with its own command: calls in a row run once each, in order.
    void StartAsync(Hv::Entity::ControlFrame command);
    void StartAsync() { StartAsync(Hv::Entity::ControlFrame()); }
    // Run on the worker thread and wait; without a worker thread they run here.
    void StopAsync(Hv::Entity::ControlFrame command);
    void StopAsync() { StopAsync(Hv::Entity::ControlFrame()); }
    void CloseAsync(Hv::Entity::ControlFrame command);
    void CloseAsync() { CloseAsync(Hv::Entity::ControlFrame()); }

    virtual void SetParameters(Hv::Entity::Bucket parameters) = 0;
    virtual Hv::Entity::Bucket GetParameters() = 0;
    virtual void Initialize(Hv::Entity::Bucket parameters) = 0;
    virtual void Start(Hv::Entity::ControlFrame command) = 0;
    virtual void Stop(Hv::Entity::ControlFrame command) = 0;
    virtual void Close(Hv::Entity::ControlFrame command) = 0;

    void Initialize() { Initialize(Hv::Entity::Bucket()); }
    void Start() { Start(Hv::Entity::ControlFrame()); }
    void Stop() { Stop(Hv::Entity::ControlFrame()); }
    void Close() { Close(Hv::Entity::ControlFrame()); }

    // Turns anything a module operation threw into an error record, tracing it on
    // the "throw" channel. The integer 1 and foreign exceptions become a software error.
    static Hv::Exception::ErrorHandler ToError(const QObject* sender, std::exception_ptr error);

signals:
    void StatusChanged(Hv::Enum::ModuleStatus status);
    void ErrorOccurred(Hv::Exception::ErrorHandler error);
    void InitializeAsyncSignal(Hv::Entity::Bucket parameters);
    void StartAsyncSignal(Hv::Entity::ControlFrame command);
    void StopAsyncSignal();
    void CloseAsyncSignal();

protected:
    void SetStatus(Hv::Enum::ModuleStatus status);
    void SetName(const QString& name) { _name = name; }
    // Sleeps in 10 ms steps, serving the calling thread's events, until done is set.
    static void WaitFor(const std::atomic<bool>& done);

private slots:
    void InitializeAsyncSlot(Hv::Entity::Bucket parameters);
    void StartAsyncSlot(Hv::Entity::ControlFrame command);
    void StopAsyncSlot();
    void CloseAsyncSlot();

private:
    // Runs a start, stop or close, turning whatever it throws into ErrorOccurred.
    template <typename Operation> void RunReportingErrors(Operation operation);

    QString _name;
    QThread* _thread = nullptr;
    mutable QMutex _peersMutex;
    QStringList _sources;
    QString _master;
    quint64 _masterChoice = 0;
    std::atomic<Hv::Enum::ModuleStatus> _status{Hv::Enum::ModuleStatus::Idle};

    std::atomic<bool> _initializeDone{false};
    std::atomic<bool> _initializeSucceeded{false};
    Hv::Exception::ErrorHandler _initializeError;
    Hv::Entity::ControlFrame _stopCommand;
    std::atomic<bool> _stopDone{false};
    Hv::Entity::ControlFrame _closeCommand;
    std::atomic<bool> _closeDone{false};
};

} // namespace Hv::Interface
