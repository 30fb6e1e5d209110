#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"
#include "entity/DeviceFrame.h"
#include "entity/Parameter.h"
#include "enum/ModuleStatus.h"

#include <QObject>
#include <QTimer>

namespace Hv::Interface
{
class ProcessorInterface;
}

namespace Hv::Controller
{
class GenericController;

namespace Section
{

// The controller's section for the live streamer: starts and stops streaming,
// keeps the application status in step, relays the streamer's frames, parameters
// and status, and takes the operator's live brightness and contrast.
//
// Lives on the controller thread, with its timer (a child, so it follows the
// section) and the streamer; every connection among them is direct.
//
// Brightness and contrast go straight into the streamer's own parameter bucket,
// never through its SetParameters: the streamer sees them at once, and the
// window is told only once the operator has stopped changing them for a second.
class HVCORE_EXPORT StreamSection : public QObject
{
    Q_OBJECT

public:
    StreamSection(GenericController* controller, Hv::Interface::ProcessorInterface* streamer);
    ~StreamSection() override;

    // Not in offline mode: there is no camera picture to stream then.
    void StartStreaming();
    void StopStreaming();
    void SetStreamingBrightness(int value);
    void SetStreamongContrast(int value);
    // Brightness (21) and contrast (22), the value cut toward zero; anything else is ignored.
    void SetParameter(Hv::Entity::Parameter parameter);
    Hv::Entity::Bucket GetParameters();
    Hv::Enum::ModuleStatus GetStatus() const;

signals:
    void NewFrame(Hv::Entity::DeviceFrame frame);
    void ParametersChanged(Hv::Entity::Bucket parameters);
    void StreamingStatusChanged(Hv::Enum::ModuleStatus status);
    void ParametersUpdated();

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame frame);
    void OnParametersChanged(Hv::Entity::Bucket parameters);
    void OnStreamingStatusChanged(Hv::Enum::ModuleStatus status);
    void ResetUpdateParametersTimer();
    void UpdateParameters();

private:
    GenericController* _controller;
    Hv::Interface::ProcessorInterface* _streamer;
    QTimer _parameterTimer;
};

} // namespace Section
} // namespace Hv::Controller
