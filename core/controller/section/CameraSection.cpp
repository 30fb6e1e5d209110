#include "controller/section/CameraSection.h"

#include "interface/DeviceInterface.h"

namespace Hv::Controller::Section
{

CameraSection::CameraSection(GenericController* controller, Hv::Interface::DeviceInterface* camera)
    : _controller(controller), _camera(camera)
{
    connect(camera, &Hv::Interface::DeviceInterface::NewFrame, this, &CameraSection::OnNewFrame);
    connect(camera, &Hv::Interface::DeviceInterface::ParametersChanged, this, &CameraSection::OnParametersChanged);
    connect(camera, &Hv::Interface::DeviceInterface::StatusChanged, this, &CameraSection::OnStatusChanged);
    connect(camera, &Hv::Interface::DeviceInterface::ErrorOccurred, this, &CameraSection::OnErrorOccurred);
}

void CameraSection::SetScanMode(Hv::Setting::DeviceScanMode mode)
{
    _camera->GetParameters().Add(QStringLiteral("ScanMode"), static_cast<int>(mode));
}

void CameraSection::OnNewFrame(Hv::Entity::DeviceFrame frame)
{
    emit NewFrame(frame);
}

void CameraSection::OnParametersChanged(Hv::Entity::Bucket parameters)
{
    emit ParametersChanged(parameters);
}

void CameraSection::OnStatusChanged(Hv::Enum::ModuleStatus status)
{
    emit StatusChanged(status);
}

void CameraSection::OnErrorOccurred(Hv::Exception::ErrorHandler error)
{
    emit ErrorOccurred(error);
}

} // namespace Hv::Controller::Section
