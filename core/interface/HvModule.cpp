/*
 * Runs module operations on a worker thread and brings their outcome back to the caller. MakeAsync
 * moves the object to the worker and connects each private signal to its slot, so an emit from
 * another thread becomes a queued call there. The waiting operations clear an atomic flag, emit,
 * then poll until the slot sets it. InitializeAsync rethrows the worker's error, while start, stop
 * and close report theirs through ErrorOccurred. One mutex guards the source list, the master and
 * its counter.
 */
#include "interface/HvModule.h"

#include "tool/Logger.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

#include <exception>

namespace Hv::Interface
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;

HvModule::HvModule() = default;

HvModule::~HvModule()
{
    // Only asks the worker's event loop to end; the thread is neither waited for nor deleted here.
    if (_thread)
        _thread->exit(0);
}

void HvModule::SetStatus(ModuleStatus status)
{
    // The exchange stores and compares in one atomic step, so setting the same status again emits
    // nothing.
    if (_status.exchange(status) != status)
        emit StatusChanged(status);
}

void HvModule::AddSource(const QString& source)
{
    QMutexLocker lock(&_peersMutex);
    _sources.append(source);
}

void HvModule::RemoveSource(int index)
{
    QMutexLocker lock(&_peersMutex);
    // An index outside the list is ignored.
    if (index >= 0 && index < _sources.size())
        _sources.removeAt(index);
}

void HvModule::ClearSources()
{
    QMutexLocker lock(&_peersMutex);
    _sources.clear();
}

QStringList HvModule::GetSources() const
{
    QMutexLocker lock(&_peersMutex);
    return _sources;
}

void HvModule::SetMaster(const QString& master)
{
    QMutexLocker lock(&_peersMutex);
    _master = master;
    ++_masterChoice;
}

quint64 HvModule::GetMasterChoice() const
{
    QMutexLocker lock(&_peersMutex);
    return _masterChoice;
}

QString HvModule::GetMaster() const
{
    QMutexLocker lock(&_peersMutex);
    return _master;
}

void HvModule::ClearMaster()
{
    // Goes through SetMaster, so clearing also raises the choice counter.
    SetMaster(QString(QLatin1String("")));
}

void HvModule::MakeAsync(QThread* thread)
{
    _thread = thread;
    moveToThread(thread);
    connect(this, &HvModule::InitializeAsyncSignal, this, &HvModule::InitializeAsyncSlot);
    connect(this, &HvModule::StartAsyncSignal, this, &HvModule::StartAsyncSlot);
    connect(this, &HvModule::StopAsyncSignal, this, &HvModule::StopAsyncSlot);
    connect(this, &HvModule::CloseAsyncSignal, this, &HvModule::CloseAsyncSlot);
    thread->start(QThread::InheritPriority);
}

void HvModule::WaitFor(const std::atomic<bool>& done)
{
    while (!done.load())
    {
        // Handlers on the calling thread can run during this loop, so a caller must expect its own
        // state to change before the wait ends.
        QThread::msleep(10);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

ErrorHandler HvModule::ToError(const QObject* sender, std::exception_ptr error)
{
    try
    {
        std::rethrow_exception(error);
    }
    catch (const ErrorHandler& handler)
    {
        // Passed on unchanged and not traced here; the other two branches trace and wrap what they
        // catch as error 4000.
        return handler;
    }
    catch (const std::exception& exception)
    {
        const QString text = QString::fromLocal8Bit(exception.what());
        Tool::Logger::Trace(QStringLiteral("throw"), text);
        return ErrorHandler(sender, 4000, text, true);
    }
    catch (...)
    {
        Tool::Logger::Trace(QStringLiteral("throw"), QStringLiteral("Unknown exception in a module operation"));
        return ErrorHandler(sender, 4000, QString(), true);
    }
}

void HvModule::InitializeAsync(Bucket parameters)
{
    if (!_thread)
        throw 1;
    // Cleared before the emit: clearing it afterwards could wipe out a fast worker's answer and
    // leave the wait endless.
    _initializeDone = false;
    emit InitializeAsyncSignal(parameters);
    WaitFor(_initializeDone);
    if (!_initializeSucceeded)
        throw ErrorHandler(_initializeError);
}

void HvModule::InitializeAsyncSlot(Bucket parameters)
{
    try
    {
        Initialize(parameters);
        _initializeSucceeded = true;
    }
    catch (...)
    {
        // Anything at all must end the caller's wait: it is carried back as an error.
        _initializeError = ToError(this, std::current_exception());
        _initializeSucceeded = false;
    }
    // Set last, so the waiting thread finds the result and the error already written when it sees
    // the flag.
    _initializeDone = true;
}

template <typename Operation> void HvModule::RunReportingErrors(Operation operation)
{
    try
    {
        operation();
    }
    catch (...)
    {
        emit ErrorOccurred(ToError(this, std::current_exception()));
    }
}

void HvModule::StartAsync(ControlFrame command)
{
    emit StartAsyncSignal(command);
}

void HvModule::StartAsyncSlot(ControlFrame command)
{
    RunReportingErrors([this, command] { Start(command); });
}

void HvModule::StopAsync(ControlFrame command)
{
    if (!_thread)
    {
        // Nobody would answer the wait: stop right here instead.
        RunReportingErrors([this, command] { Stop(command); });
        return;
    }
    // The signal carries no argument, so the command must be stored before the emit for the slot
    // to pick up.
    _stopCommand = command;
    _stopDone = false;
    emit StopAsyncSignal();
    WaitFor(_stopDone);
}

void HvModule::StopAsyncSlot()
{
    const ControlFrame command = _stopCommand;
    RunReportingErrors([this, command] { Stop(command); });
    // Reached even when Stop threw: the error has been emitted by then, and StopAsync returns
    // normally.
    _stopDone = true;
}

void HvModule::CloseAsync(ControlFrame command)
{
    if (!_thread)
    {
        RunReportingErrors([this, command] { Close(command); });
        return;
    }
    _closeCommand = command;
    _closeDone = false;
    emit CloseAsyncSignal();
    WaitFor(_closeDone);
}

void HvModule::CloseAsyncSlot()
{
    const ControlFrame command = _closeCommand;
    RunReportingErrors([this, command] { Close(command); });
    _closeDone = true;
}

} // namespace Hv::Interface
