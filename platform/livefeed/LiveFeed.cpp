#include "livefeed/LiveFeed.h"

#include <QMutexLocker>

namespace Hv::Module::Processor::Video
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceFrame;
using Hv::Enum::ModuleStatus;

LiveFeed::LiveFeed()
{
    SetName(QString::fromLatin1(metaObject()->className()));
    SetStatus(ModuleStatus::Idle);
}

LiveFeed::~LiveFeed() = default;

void LiveFeed::SetParameters(Bucket parameters)
{
    Bucket live;
    {
        QMutexLocker lock(&_mutex);
        // Merged rather than replaced, so the live bucket stays the settings category.
        _parameters.Add(parameters);
        live = _parameters;
    }
    emit ParametersChanged(live);
}

Bucket LiveFeed::GetParameters()
{
    QMutexLocker lock(&_mutex);
    return _parameters;
}

void LiveFeed::Initialize(Bucket parameters)
{
    {
        QMutexLocker lock(&_mutex);
        _parameters = parameters;
    }
    SetStatus(ModuleStatus::Ready);
    emit ParametersChanged(parameters);
}

void LiveFeed::Start(ControlFrame)
{
    SetStatus(ModuleStatus::Running);
}

void LiveFeed::Stop(ControlFrame)
{
    SetStatus(ModuleStatus::Ready);
}

void LiveFeed::Close(ControlFrame)
{
    SetStatus(ModuleStatus::Idle);
}

Bucket LiveFeed::SeakFrame(ControlFrame)
{
    return Bucket();
}

void LiveFeed::Pause(ControlFrame)
{
}

void LiveFeed::Resume(ControlFrame)
{
}

void LiveFeed::OnNewFrame(DeviceFrame frame)
{
    try
    {
        if (GetStatus() == ModuleStatus::Running)
            emit NewFrame(frame);
    }
    catch (...)
    {
        emit ErrorOccurred(ToError(this, std::current_exception()));
    }
}

void LiveFeed::OnParametersChanged(Bucket)
{
    // The camera's settings concern the recorder, not the live picture.
}

void LiveFeed::OnStatusChanged(ModuleStatus)
{
}

} // namespace Hv::Module::Processor::Video
