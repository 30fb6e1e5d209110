#pragma once

#include "framestore_export.h"

#include "interface/BufferInterface.h"

#include <QMutex>

#include <deque>

namespace Hv::Module::Buffer::Stream
{

// The frame buffer behind the camera. It lives on a worker thread of its own
// (MakeAsync): the camera's frames reach OnNewFrame there, are kept, oldest
// first, up to "Lenght" of them, and are passed on at once with NewFrame.
// The recorder takes kept frames from its own thread (GetFramesCount,
// GetFirstFrame) and the controller thread initialises, starts and closes the
// buffer, so the kept frames, the length and the parameters are under one lock.
// Frames are kept and handed out as DeviceFrame copies, which share their pixels.
class FRAMESTORE_EXPORT FrameStore : public Hv::Interface::BufferInterface
{
    Q_OBJECT

public:
    FrameStore();
    ~FrameStore() override;

    // Merges the given keys into the live parameters and applies "Lenght".
    void SetParameters(Hv::Entity::Bucket parameters) override;
    Hv::Entity::Bucket GetParameters() override;
    // Takes the "Buffer" settings category as the live parameters.
    void Initialize(Hv::Entity::Bucket parameters) override;
    void Start(Hv::Entity::ControlFrame command) override;
    void Stop(Hv::Entity::ControlFrame command) override;
    // Drops every kept frame.
    void Close(Hv::Entity::ControlFrame command) override;
    using HvModule::Close;
    using HvModule::Initialize;
    using HvModule::Start;
    using HvModule::Stop;

    int GetFramesCount() override;
    // The oldest kept frame, removed from the buffer; an empty frame (kind 0)
    // when nothing is kept.
    Hv::Entity::DeviceFrame GetFirstFrame() override;

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame frame) override;
    // Passes the camera's settings on unchanged.
    void OnParametersChanged(Hv::Entity::Bucket parameters) override;
    void OnStatusChanged(Hv::Enum::ModuleStatus status) override;

private:
    // Reads "Lenght" from the live parameters and drops what no longer fits; under the lock.
    void ApplyLength();

    QMutex _mutex;
    Hv::Entity::Bucket _parameters;
    int _length = 100;
    std::deque<Hv::Entity::DeviceFrame> _frames;
};

} // namespace Hv::Module::Buffer::Stream
