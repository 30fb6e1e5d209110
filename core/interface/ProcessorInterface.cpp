/*
 * Connects a processor to its frame buffer and queues seeks to the worker thread. A seek's outcome
 * is kept under a mutex, and the next SeakFrameQueue call reads it before queuing its own.
 */
#include "interface/ProcessorInterface.h"

#include "interface/AsyncTask.h"

#include <QMutexLocker>

namespace Hv::Interface
{

using Hv::Entity::ControlFrame;
using Hv::Exception::ErrorHandler;

void ProcessorInterface::SetBuffer(BufferInterface* buffer, bool async)
{
    _buffer = buffer;
    // A null buffer is stored, but nothing is connected.
    if (!buffer)
        return;
    if (async)
        connect(buffer, &BufferInterface::NewFrame, this, &ProcessorInterface::OnNewFrameAsync);
    else
        connect(buffer, &BufferInterface::NewFrame, this, &ProcessorInterface::OnNewFrame);
    connect(buffer, &BufferInterface::ParametersChanged, this, &ProcessorInterface::OnParametersChanged);
}

void ProcessorInterface::MakeAsync(QThread* thread)
{
    HvModule::MakeAsync(thread);
    connect(this, &ProcessorInterface::SeakFrameQueueSignal, this, &ProcessorInterface::SeakFrameQueueSlot);
}

void ProcessorInterface::SeakFrameQueue(ControlFrame command)
{
    if (!GetOwningThread())
        throw 1;

    // What the worker finished before this call: a seek never reports its own failure,
    // however fast the worker runs it.
    bool failed = false;
    ErrorHandler error;
    {
        QMutexLocker lock(&_seekMutex);
        failed = _seekFailed;
        error = _seekError;
    }
    // Emitted before the throw, so the new seek is queued even when an older failure is reported.
    // If seek A failed, the call for B throws A's error and B still runs; once B succeeds, the
    // call for C throws nothing.
    emit SeakFrameQueueSignal(command);
    if (!failed)
        return;
    Tool::Logger::Trace(QStringLiteral("throw"), QStringLiteral("SeakFrameQueue"));
    throw error;
}

void ProcessorInterface::SeakFrameQueueSlot(ControlFrame command)
{
    try
    {
        SeakFrame(command);
        // Locked only after SeakFrame returns, so a long seek does not block callers reading the
        // last outcome.
        QMutexLocker lock(&_seekMutex);
        _seekFailed = false;
    }
    catch (...)
    {
        const ErrorHandler error = ToError(this, std::current_exception());
        QMutexLocker lock(&_seekMutex);
        _seekFailed = true;
        _seekError = error;
    }
}

void ProcessorInterface::OnNewFrameAsync(Hv::Entity::DeviceFrame frame)
{
    RunOnPool([this, frame] { OnNewFrame(frame); });
}

} // namespace Hv::Interface
