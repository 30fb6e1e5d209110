/*
 * A plain value of a type number and a text, copied member by member; the number is stored as
 * given, without a range check.
 */
#include "exception/MessageHandler.h"

namespace Hv::Exception
{

MessageHandler::MessageHandler() = default;

MessageHandler::MessageHandler(int type, const QString& text) : Type(type), Text(text)
{
}

MessageHandler::MessageHandler(const MessageHandler& other) = default;

MessageHandler& MessageHandler::operator=(const MessageHandler& other) = default;

MessageHandler::~MessageHandler() = default;

} // namespace Hv::Exception
