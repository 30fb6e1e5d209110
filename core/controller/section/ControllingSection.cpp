#include "controller/section/ControllingSection.h"

namespace Hv::Controller::Section
{

ControllingSection::ControllingSection(GenericController* controller, Hv::Interface::ControlInterface* broadcast,
                                       Hv::Interface::ControlInterface* multicast,
                                       Hv::Interface::ProcessorInterface* recorder,
                                       Hv::Interface::ProcessorInterface* player,
                                       Hv::Interface::ProcessorInterface* inspector)
    : _controller(controller), _broadcast(broadcast), _multicast(multicast), _recorder(recorder), _player(player),
      _inspector(inspector)
{
}

} // namespace Hv::Controller::Section
