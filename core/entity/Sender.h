#pragma once

#include "hvcore_export.h"

#include <QString>
#include <QtGlobal>

namespace Hv::Entity
{

// One remote device a network control module has heard.
class HVCORE_EXPORT Sender
{
public:
    Sender(const QString& serial, const QString& address, qint64 time);
    // Not heard yet: an empty address and time 0.
    explicit Sender(const QString& serial);
    Sender(const Sender& other);
    Sender(Sender&& other) noexcept;
    Sender& operator=(const Sender& other);
    Sender& operator=(Sender&& other) noexcept;
    ~Sender();

    // The device's serial as it names itself in its messages.
    QString Serial;
    // IPv4 address in dotted form.
    QString Address;
    // Microseconds since the Unix epoch of its last message.
    qint64 Time = 0;
};

} // namespace Hv::Entity
