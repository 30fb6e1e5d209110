#include "moduleversion/ModuleVersion.h"

namespace Hv::Platform
{
QString ModuleVersion(const QString& modulePath)
{
    // No module carries version information yet.
    Q_UNUSED(modulePath)
    return QString();
}
} // namespace Hv::Platform
