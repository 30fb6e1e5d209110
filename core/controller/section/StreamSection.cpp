#include "controller/section/StreamSection.h"

#include "controller/GenericController.h"
#include "interface/ProcessorInterface.h"
#include "setting/VideoProcessorSettings.h"

#include <QThread>

namespace Hv::Controller::Section
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceFrame;
using Hv::Entity::ParameterName;
using Hv::Enum::ApplicationMode;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ModuleStatus;
using Hv::Interface::ProcessorInterface;

namespace
{
// Quiet time after the last brightness or contrast change before the window is told.
constexpr int ParameterSettleMilliseconds = 1000;
} // namespace

StreamSection::StreamSection(GenericController* controller, ProcessorInterface* streamer)
    : QObject(nullptr), _controller(controller), _streamer(streamer), _parameterTimer(this)
{
    connect(streamer, &ProcessorInterface::NewFrame, this, &StreamSection::OnNewFrame);
    connect(streamer, &ProcessorInterface::ParametersChanged, this, &StreamSection::OnParametersChanged);
    connect(streamer, &ProcessorInterface::StatusChanged, this, &StreamSection::OnStreamingStatusChanged);
    connect(this, &StreamSection::ParametersUpdated, this, &StreamSection::ResetUpdateParametersTimer);
    connect(&_parameterTimer, &QTimer::timeout, this, &StreamSection::UpdateParameters);
    // The controller deletes its sections after its thread has ended, and a timer can only be
    // stopped on its own thread: a change still waiting to be announced is dropped there.
    connect(
        thread(), &QThread::finished, this, [this] { _parameterTimer.stop(); }, Qt::DirectConnection);
}

StreamSection::~StreamSection() = default;

void StreamSection::StartStreaming()
{
    if (_controller->GetApplicationMode() == ApplicationMode::Offline)
        return;
    _streamer->Start(ControlFrame());
    _controller->SetApplicationStatus(ApplicationStatus::Preview);
}

void StreamSection::StopStreaming()
{
    _streamer->Stop(ControlFrame());
    _controller->SetApplicationStatus(ApplicationStatus::Ready);
}

void StreamSection::SetStreamingBrightness(int value)
{
    // A view made over the streamer's own bucket, never assigned: assigning a view writes
    // every key back clamped, and the brightness range (down to -255) is wider than the
    // view's. Writing through the key stores the plain value.
    Hv::Setting::VideoProcessorSettings settings(_streamer->GetParameters());
    settings.Brightness = value;
    emit ParametersUpdated();
}

void StreamSection::SetStreamongContrast(int value)
{
    Hv::Setting::VideoProcessorSettings settings(_streamer->GetParameters());
    settings.Contrast = value;
    emit ParametersUpdated();
}

void StreamSection::SetParameter(Hv::Entity::Parameter parameter)
{
    int cut = 0;
    if (!parameter.GetIntegerValue(cut))
        return;

    const ParameterName name = parameter.Name;
    switch (name)
    {
    case ParameterName::Brightness:
        SetStreamingBrightness(cut);
        break;
    case ParameterName::Contrast:
        SetStreamongContrast(cut);
        break;
    default:
        break;
    }
}

Bucket StreamSection::GetParameters()
{
    return _streamer->GetParameters();
}

ModuleStatus StreamSection::GetStatus() const
{
    return _streamer->GetStatus();
}

void StreamSection::ResetUpdateParametersTimer()
{
    _parameterTimer.stop();
    _parameterTimer.start(ParameterSettleMilliseconds);
}

void StreamSection::UpdateParameters()
{
    _parameterTimer.stop();
    // Runs from the timer, in the event loop: nothing may escape from here.
    try
    {
        if (_controller->GetApplicationMode() != ApplicationMode::Online)
            return;
        emit ParametersChanged(Hv::Setting::VideoProcessorSettings(_streamer->GetParameters()));
    }
    catch (...)
    {
        Hv::Interface::HvModule::ToError(this, std::current_exception());
    }
}

void StreamSection::OnNewFrame(DeviceFrame frame)
{
    emit NewFrame(frame);
}

void StreamSection::OnParametersChanged(Bucket parameters)
{
    emit ParametersChanged(parameters);
}

void StreamSection::OnStreamingStatusChanged(ModuleStatus status)
{
    emit StreamingStatusChanged(status);
}

} // namespace Hv::Controller::Section
