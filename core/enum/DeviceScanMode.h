/*
 * Tells area from line scanning; a zero-initialised value means AreaScan.
 */
#pragma once

#include <QMetaType>

namespace Hv::Setting
{

enum class DeviceScanMode : int
{
    AreaScan = 0,
    LineScan = 1,
};

} // namespace Hv::Setting

Q_DECLARE_METATYPE(Hv::Setting::DeviceScanMode)
