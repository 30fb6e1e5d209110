#pragma once

#include "hvcore_export.h"

#include <QString>

namespace Hv::Tool
{

// Plain text traces in the working directory: "log.txt" for Record, and one
// "<channel>.txt" file per trace channel. Every trace line carries a process-wide
// number and the local time. Safe to call from any thread; never throws.
class HVCORE_EXPORT Logger
{
public:
    Logger(const Logger&) = default;
    Logger& operator=(const Logger&) = default;

    static void Drop();
    static void Record(const QString& message);
    static void Trace(const QString& channel, const QString& message);

private:
    Logger() = default;
};

} // namespace Hv::Tool
