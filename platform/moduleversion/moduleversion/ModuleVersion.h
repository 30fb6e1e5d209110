#pragma once

#include "moduleversion/moduleversion_export.h"

#include <QString>

namespace Hv::Platform
{
// The file version of a module of the program as "a.b.c.d", given the module's
// path without the platform's file suffix; empty when the module carries no
// version information or cannot be read.
MODULEVERSION_EXPORT QString ModuleVersion(const QString& modulePath);
} // namespace Hv::Platform
