#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"
#include "enum/ModuleStatus.h"

#include <QObject>

namespace Hv::Interface
{
class ProcessorInterface;
}

namespace Hv::Controller
{
class GenericController;

namespace Section
{

// The controller's section for the recorder. Lives on the controller thread; the
// recorder runs on its own worker thread and is called directly.
class HVCORE_EXPORT RecordingSection : public QObject
{
    Q_OBJECT

public:
    RecordingSection(GenericController* controller, Hv::Interface::ProcessorInterface* recorder);
    ~RecordingSection() override = default;

    Hv::Entity::Bucket GetParameters();
    Hv::Enum::ModuleStatus GetStatus() const;

signals:
    void ParametersChanged(Hv::Entity::Bucket parameters);
    void StatusChanged(Hv::Enum::ModuleStatus status);

public slots:
    void OnParametersChanged(Hv::Entity::Bucket parameters);
    void OnStatusChanged(Hv::Enum::ModuleStatus status);

private:
    GenericController* _controller;
    Hv::Interface::ProcessorInterface* _recorder;
};

} // namespace Section
} // namespace Hv::Controller
