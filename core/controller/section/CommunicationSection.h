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

// The controller's section for the scoreboard communicator. Lives on the
// controller thread, where the communicator lives too.
class HVCORE_EXPORT CommunicationSection : public QObject
{
    Q_OBJECT

public:
    CommunicationSection(GenericController* controller, Hv::Interface::ProcessorInterface* communicator);
    ~CommunicationSection() override = default;

    Hv::Enum::ModuleStatus GetStatus() const;

signals:
    void ParametersChanged(Hv::Entity::Bucket parameters);

public slots:
    void OnParametersChanged(Hv::Entity::Bucket parameters);

private:
    GenericController* _controller;
    Hv::Interface::ProcessorInterface* _communicator;
};

} // namespace Section
} // namespace Hv::Controller
