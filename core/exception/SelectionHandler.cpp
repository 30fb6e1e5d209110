/*
 * A plain value that carries a question and its possible answers, copied member by member. Options
 * keep the order they were given in, and an empty list is accepted.
 */
#include "exception/SelectionHandler.h"

namespace Hv::Exception
{

SelectionHandler::SelectionHandler() = default;

// Leaves Prompt null, for producers with no question of their own.
SelectionHandler::SelectionHandler(int code, const QString& subject, const QStringList& options)
    : Code(code), Subject(subject), Options(options)
{
}

SelectionHandler::SelectionHandler(int code, const QString& subject, const QString& prompt,
                                   const QStringList& options)
    : Code(code), Subject(subject), Prompt(prompt), Options(options)
{
}

SelectionHandler::SelectionHandler(const SelectionHandler& other) = default;

SelectionHandler& SelectionHandler::operator=(const SelectionHandler& other) = default;

SelectionHandler::~SelectionHandler() = default;

} // namespace Hv::Exception
