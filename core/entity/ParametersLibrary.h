#pragma once

#include "hvcore_export.h"

#include "entity/Parameter.h"
#include "enum/ParameterName.h"

namespace Hv::Entity
{

// The fixed ranges, steps and units of the parameters an editor can show.
class HVCORE_EXPORT ParametersLibrary
{
public:
    // A new Parameter with "Name" and "Value" set and, for a parameter the library
    // knows, its range, step and unit. Section, view and flags are left to the caller.
    static Parameter GetParameter(ParameterName name);
};

} // namespace Hv::Entity
