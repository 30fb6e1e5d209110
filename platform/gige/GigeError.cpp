/*
 * Stores the message also as UTF-8, so what() returns a pointer valid for the error's lifetime.
 */
#include "GigeError.h"

namespace Hv::Gige
{

GigeError::GigeError(Kind kind, const QString& message) : _kind(kind), _message(message), _utf8(message.toUtf8()) {}

} // namespace Hv::Gige
