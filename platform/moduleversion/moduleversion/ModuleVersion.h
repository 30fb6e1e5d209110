#pragma once

#include "moduleversion/moduleversion_export.h"

#include <QString>

namespace Hv::Platform
{
// The file version of a module of the program as "a.b.c.d", given the module's
// path without the platform's file suffix; empty when the module carries no
// version information or cannot be read. The file is read, never loaded.
//
// The program's own deliverables carry the version they were built with
// (kelvaro_stamp_version): the file is found as the path given, then as
// "<folder>/lib<name>.so", then as "<path>.so", and searched for the stamp.
// Qt's libraries (names starting with "Qt5") answer Qt's version, taken from the
// real file name that Qt's "lib<name>.so.5" in Qt's library folder resolves to
// ("libQt5Core.so.5.15.8" gives "5.15.8.0").
MODULEVERSION_EXPORT QString ModuleVersion(const QString& modulePath);
} // namespace Hv::Platform
