#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"
#include "entity/ControlFrame.h"
#include "entity/DeviceFrame.h"
#include "entity/MotionStatusFrame.h"
#include "enum/DeviceScanMode.h"
#include "enum/ModuleStatus.h"
#include "exception/ErrorHandler.h"
#include "exception/MessageHandler.h"

#include <QObject>

namespace Hv::Interface
{
class DeviceInterface;
}

namespace Hv::Controller
{
class GenericController;

namespace Section
{

// The controller's section for the camera: relays the camera's frames,
// parameters, status and errors to the controller. Lives on the controller thread.
class HVCORE_EXPORT CameraSection : public QObject
{
    Q_OBJECT

public:
    CameraSection(GenericController* controller, Hv::Interface::DeviceInterface* camera);
    ~CameraSection() override = default;

    void SetScanMode(Hv::Setting::DeviceScanMode mode);

signals:
    void NewFrame(Hv::Entity::DeviceFrame frame);
    void ParametersChanged(Hv::Entity::Bucket parameters);
    void StatusChanged(Hv::Enum::ModuleStatus status);
    void ErrorOccurred(Hv::Exception::ErrorHandler error);
    void StartMotion(Hv::Entity::ControlFrame command);
    void EndMotion(Hv::Entity::ControlFrame command);
    void NewMotionStatus(Hv::Entity::MotionStatusFrame motion);
    void MessageOccurred(Hv::Exception::MessageHandler message);

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame frame);
    void OnParametersChanged(Hv::Entity::Bucket parameters);
    void OnStatusChanged(Hv::Enum::ModuleStatus status);
    void OnErrorOccurred(Hv::Exception::ErrorHandler error);

private:
    GenericController* _controller;
    Hv::Interface::DeviceInterface* _camera;
};

} // namespace Section
} // namespace Hv::Controller
