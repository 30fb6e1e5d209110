/*
 * Selects a decimal or whole-number editor; 0 selects neither.
 */
#pragma once

#include <QMetaType>

namespace Hv::Entity
{

enum class ParameterView : int
{
    DoubleEditor = 1,
    IntegerEditor = 2,
};

} // namespace Hv::Entity
