#pragma once

#include "interface/BufferInterface.h"

namespace Hv::Interface
{

// A consumer of frames or files: recorder, recordings index, player, live
// streamer, scoreboard communicator. Seeks can be queued to the worker thread;
// a queued seek that fails is reported to the caller of the next one.
class HVCORE_EXPORT ProcessorInterface : public HvModule
{
    Q_OBJECT

public:
    ProcessorInterface() = default;
    ~ProcessorInterface() override = default;

    virtual void SetBuffer(BufferInterface* buffer, bool async);
    BufferInterface* GetBuffer() const { return _buffer; }
    // Throws the integer 1 without a worker thread, and the error of the last
    // finished queued seek when that one failed.
    virtual void SeakFrameQueue(Hv::Entity::ControlFrame command);
    virtual Hv::Entity::Bucket SeakFrame(Hv::Entity::ControlFrame command) = 0;
    virtual void Pause(Hv::Entity::ControlFrame command) = 0;
    virtual void Resume(Hv::Entity::ControlFrame command) = 0;

    // Hides the base's: also wires the queued seeks to the worker thread.
    void MakeAsync(QThread* thread);

public slots:
    virtual void OnNewFrameAsync(Hv::Entity::DeviceFrame frame);
    virtual void OnNewFrame(Hv::Entity::DeviceFrame frame) = 0;
    virtual void OnParametersChanged(Hv::Entity::Bucket parameters) = 0;
    virtual void OnStatusChanged(Hv::Enum::ModuleStatus status) = 0;
    void SeakFrameQueueSlot(Hv::Entity::ControlFrame command);

signals:
    void NewFrame(Hv::Entity::DeviceFrame frame);
    void ParametersChanged(Hv::Entity::Bucket parameters);
    void SeakFrameQueueSignal(Hv::Entity::ControlFrame command);

private:
    BufferInterface* _buffer = nullptr;
    QMutex _seekMutex;
    bool _seekFailed = false;
    Hv::Exception::ErrorHandler _seekError;
};

} // namespace Hv::Interface
