#pragma once

// Ports of the test's own for the timing network's modules, so that a test works
// whatever else on the machine holds their standard ports.

#include "setting/ControlNetworkSettings.h"

#include <initializer_list>

namespace Test
{

// Gives each module whose standard port is listed a port of its own through the control
// network setting, for the rest of the process. Each is a number below the range the
// system hands out for unbound sockets, free for UDP when chosen, and held for TCP by
// this process so that test programs running beside it choose others. Call before the
// modules bind.
void ReserveControlPorts(std::initializer_list<quint16> standards);

// Where the module whose standard port is given binds and sends.
inline quint16 ControlPort(quint16 standard)
{
    return Hv::Setting::ControlNetworkSettings::GetPort(standard);
}

} // namespace Test
