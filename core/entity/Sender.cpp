/*
 * A plain value type with memberwise copies and moves. The constructor taking only a serial leaves
 * the address null and the time at its initialiser, 0.
 */
#include "entity/Sender.h"

#include <utility>

namespace Hv::Entity
{

Sender::Sender(const QString& serial, const QString& address, qint64 time)
    : Serial(serial), Address(address), Time(time)
{
}

Sender::Sender(const QString& serial) : Serial(serial)
{
}

Sender::Sender(const Sender& other) = default;

Sender::Sender(Sender&& other) noexcept = default;

Sender& Sender::operator=(const Sender& other) = default;

Sender& Sender::operator=(Sender&& other) noexcept = default;

Sender::~Sender() = default;

} // namespace Hv::Entity
