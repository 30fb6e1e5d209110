/*
 * Keeps the newest frames in a deque, oldest at the front, and announces each one as it comes in.
 * OnNewFrame appends and trims, GetFirstFrame removes from the front, and both parameter methods
 * trim through ApplyLength. One mutex covers frames, length and parameters; signals and status
 * changes go out after it is released.
 */
#include "framestore/FrameStore.h"

#include "setting/BufferSettings.h"

#include <QMutexLocker>

namespace Hv::Module::Buffer::Stream
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceFrame;
using Hv::Enum::ModuleStatus;

FrameStore::FrameStore()
{
    SetName(QString::fromLatin1(metaObject()->className()));
    SetStatus(ModuleStatus::Idle);
}

FrameStore::~FrameStore() = default;

void FrameStore::ApplyLength()
{
    _length = Hv::Setting::BufferSettings(_parameters).Lenght;
    // With ids 1 to 10 kept and a new length of 4, this drops 1 to 6 and leaves 7 to 10.
    while (static_cast<int>(_frames.size()) > _length)
        _frames.pop_front();
}

void FrameStore::SetParameters(Bucket parameters)
{
    QMutexLocker lock(&_mutex);
    _parameters.Add(parameters);
    ApplyLength();
}

Bucket FrameStore::GetParameters()
{
    QMutexLocker lock(&_mutex);
    return _parameters;
}

void FrameStore::Initialize(Bucket parameters)
{
    {
        QMutexLocker lock(&_mutex);
        _parameters = parameters;
        // Frames already kept survive a new initialisation as far as they fit.
        ApplyLength();
    }
    SetStatus(ModuleStatus::Ready);
}

void FrameStore::Start(ControlFrame)
{
    // Only the status changes: OnNewFrame keeps and passes on frames without looking at it.
    SetStatus(ModuleStatus::Running);
}

void FrameStore::Stop(ControlFrame)
{
    SetStatus(ModuleStatus::Ready);
}

void FrameStore::Close(ControlFrame)
{
    {
        QMutexLocker lock(&_mutex);
        _frames.clear();
    }
    SetStatus(ModuleStatus::Idle);
}

int FrameStore::GetFramesCount()
{
    QMutexLocker lock(&_mutex);
    return static_cast<int>(_frames.size());
}

DeviceFrame FrameStore::GetFirstFrame()
{
    QMutexLocker lock(&_mutex);
    if (_frames.empty())
        return DeviceFrame();
    // Copied first, because pop_front destroys the element that front refers to.
    DeviceFrame first = _frames.front();
    _frames.pop_front();
    return first;
}

void FrameStore::OnNewFrame(DeviceFrame frame)
{
    try
    {
        // Kept before it is announced, so whoever reacts to NewFrame finds it here.
        {
            QMutexLocker lock(&_mutex);
            _frames.push_back(frame);
            if (static_cast<int>(_frames.size()) > _length)
                _frames.pop_front();
        }
        // Emitted after the lock is released: a directly connected receiver may call
        // GetFirstFrame, which would deadlock on this non-recursive mutex.
        emit NewFrame(frame);
    }
    catch (...)
    {
        // Exceptions from directly connected receivers end here, as Qt does not allow them to
        // leave a slot into the event loop.
        emit ErrorOccurred(ToError(this, std::current_exception()));
    }
}

void FrameStore::OnParametersChanged(Bucket parameters)
{
    try
    {
        emit ParametersChanged(parameters);
    }
    catch (...)
    {
        emit ErrorOccurred(ToError(this, std::current_exception()));
    }
}

void FrameStore::OnStatusChanged(ModuleStatus)
{
}

} // namespace Hv::Module::Buffer::Stream
