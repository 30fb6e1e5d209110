#pragma once

#include "hvcore_export.h"

#include "enum/ModuleStatus.h"

#include <QObject>

namespace Hv::Interface
{
class ControlInterface;
class ProcessorInterface;
} // namespace Hv::Interface

namespace Hv::Controller
{
class GenericController;

namespace Section
{

// The controller's section that follows a timing master through the two network
// control modules. Lives on the controller thread.
class HVCORE_EXPORT ControllingSection : public QObject
{
    Q_OBJECT

public:
    ControllingSection(GenericController* controller, Hv::Interface::ControlInterface* broadcast,
                       Hv::Interface::ControlInterface* multicast, Hv::Interface::ProcessorInterface* recorder,
                       Hv::Interface::ProcessorInterface* player, Hv::Interface::ProcessorInterface* inspector);
    ~ControllingSection() override = default;

private:
    GenericController* _controller;
    Hv::Interface::ControlInterface* _broadcast;
    Hv::Interface::ControlInterface* _multicast;
    Hv::Interface::ProcessorInterface* _recorder;
    Hv::Interface::ProcessorInterface* _player;
    Hv::Interface::ProcessorInterface* _inspector;
};

} // namespace Section
} // namespace Hv::Controller
