/*
 * Relays frames by signal while the status is Running, and keeps one parameter bucket that both
 * callers and the camera's settings write to. Initialize, Start, Stop and Close steer the relay
 * through the status alone, which OnNewFrame reads afresh for each frame. Access to the bucket
 * handle goes through _mutex, and changes are announced with ParametersChanged once the lock is
 * released.
 */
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
    // Taken under the lock, emitted after it: the mutex is not recursive, so a directly connected
    // slot that calls GetParameters would deadlock if the signal left inside the block.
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
        // Replaced here, not merged as in SetParameters: this is where the bucket to work on is
        // chosen.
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
    // Only the status changes; the parameters stay readable after closing.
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
    // Qt does not support exceptions leaving a slot, so a failure is reported as a signal instead.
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

void LiveFeed::OnParametersChanged(Bucket parameters)
{
    // The live picture's settings carry the camera's picture settings, which the window
    // shows with the live picture (its size, exposure, gains); the rest of the camera's
    // settings concern the recorder.
    static const char* const pictureKeys[] = {"Width",   "Height",     "Framerate", "Exposure",
                                              "Gain",    "GainAuto",   "GainRed",   "GainBlue",
                                              "BlackLevel", "Gamma", "AutoWhiteBalance"};
    Bucket live;
    bool changed = false;
    {
        QMutexLocker lock(&_mutex);
        for (const char* name : pictureKeys)
        {
            const QString key = QLatin1String(name);
            // A key that was not sent keeps its stored value: Exposure=900 alone leaves a Width of
            // 640 as it is.
            if (!parameters.IsExist(key))
                continue;
            const QString value = parameters.GetString(key);
            // Compared as text. A stored Exposure of 800 that arrives again as 800 is skipped and
            // does not count as a change.
            if (_parameters.IsExist(key) && _parameters.GetString(key) == value)
                continue;
            _parameters.Add(key, value);
            changed = true;
        }
        live = _parameters;
    }
    // One announcement however many keys changed, and none for a repeat of the same settings.
    if (changed)
        emit ParametersChanged(live);
}

void LiveFeed::OnStatusChanged(ModuleStatus)
{
}

} // namespace Hv::Module::Processor::Video
