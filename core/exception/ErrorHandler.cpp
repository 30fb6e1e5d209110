/*
 * Turns an error code, with optional text, number and sender, into one message for the operator.
 * The constructors record the facts of the failure; nothing is worded until GetMessage asks for
 * the code's text and solution. Those come from two separate lookups that test single codes first
 * and ranges after, so a new code usually needs an entry in both. The lookups return untranslated
 * literals, and translation happens in the public functions, in the language active at that
 * moment.
 */
#include "exception/ErrorHandler.h"

#include <QObject>

namespace Hv::Exception
{

namespace
{
// Lies at QEvent::User, the first number Qt leaves to applications.
constexpr QEvent::Type EventType = static_cast<QEvent::Type>(1000);

// Takes the name at once, so the error keeps no pointer and may outlive its sender. During a
// sender's constructor, the name is that of the class being constructed.
QString SenderName(const QObject* sender)
{
    if (sender == nullptr)
        return QStringLiteral("Not defined");
    return QString::fromLatin1(sender->metaObject()->className());
}

// Both ends are included.
bool In(int code, int first, int last)
{
    return code >= first && code <= last;
}

// The macro only marks a literal for translation and returns it unchanged. The literal is also the
// lookup key, and its "QObject" context must match the QObject::tr call in GetCodeText; after a
// change of wording, an existing translation is no longer found.
const char* CodeText(int code)
{
    switch (code)
    {
    case -1:
        return QT_TRANSLATE_NOOP("QObject", "No error is detected");
    case 0:
        return QT_TRANSLATE_NOOP("QObject", "Undefined error is detected");
    case 3004:
        return QT_TRANSLATE_NOOP("QObject", "Module initialization error");
    case 4000:
    case 4001:
        return QT_TRANSLATE_NOOP("QObject", "Software error");
    case 4002:
    case 4003:
        return QT_TRANSLATE_NOOP("QObject", "Wrong file format");
    case 4004:
        return QT_TRANSLATE_NOOP("QObject", "Vide file processing error");
    case 4005:
        return QT_TRANSLATE_NOOP("QObject", "File open timeout");
    case 4006:
        return QT_TRANSLATE_NOOP("QObject", "Bad frame time");
    case 4007:
        return QT_TRANSLATE_NOOP("QObject", "Corrupted frame");
    case 4012:
        return QT_TRANSLATE_NOOP("QObject", "Can not find file");
    case 4013:
        return QT_TRANSLATE_NOOP("QObject", "Wrong seek parameter");
    case 4015:
        return QT_TRANSLATE_NOOP("QObject", "Images burrer is empty");
    case 4016:
        return QT_TRANSLATE_NOOP("QObject", "Buffer have wrong size");
    case 4017:
        return QT_TRANSLATE_NOOP("QObject", "Buffer is empty");
    case 4200:
    case 4201:
        return QT_TRANSLATE_NOOP("QObject", "Communication error");
    case 5000:
        return QT_TRANSLATE_NOOP("QObject", "Hardware error");
    case 5200:
        return QT_TRANSLATE_NOOP("QObject", "Camera driver is not installed");
    case 5201:
        return QT_TRANSLATE_NOOP("QObject", "Can not start looking for the cameras");
    case 5202:
    case 5205:
        return QT_TRANSLATE_NOOP("QObject", "No cameras detected");
    case 5203:
        return QT_TRANSLATE_NOOP("QObject", "More than one camera on network is detected");
    case 5204:
        return QT_TRANSLATE_NOOP("QObject", "Cannot find camera");
    case 5206:
        return QT_TRANSLATE_NOOP("QObject", "Cannot force camera to correct subnet");
    default:
        break;
    }
    if (In(code, 4100, 4109))
        return QT_TRANSLATE_NOOP("QObject", "Video processing module error");
    // 4306 and 4307 are not camera module codes.
    if (In(code, 4300, 4305) || In(code, 4308, 4313))
        return QT_TRANSLATE_NOOP("QObject", "Camera module error");
    if (In(code, 5207, 5213))
        return QT_TRANSLATE_NOOP("QObject", "Camera connection error");
    // Reached by codes in neither the switch nor a range, such as 4306, so the result is never
    // null.
    return QT_TRANSLATE_NOOP("QObject", "Not listed error");
}

// Null for codes whose solution is the empty text.
const char* CodeSolution(int code)
{
    switch (code)
    {
    case 3004:
        return QT_TRANSLATE_NOOP("QObject", "Module initialization is taking too long");
    case 5200:
        return QT_TRANSLATE_NOOP("QObject", "Repeat driver installation");
    case 5201:
        return QT_TRANSLATE_NOOP("QObject", "Check network interface");
    case 5202:
    case 5205:
        return QT_TRANSLATE_NOOP("QObject", "Check network connection");
    // These are known codes without advice; null keeps them apart from unlisted codes, which get a
    // text at the end.
    case -1:
    case 0:
    case 4012:
    case 4013:
    case 5000:
    case 5203:
    case 5204:
        return nullptr;
    default:
        break;
    }
    // 5213 has a text of its own but no solution entry.
    if (In(code, 4000, 4007) || In(code, 4015, 4017) || In(code, 4100, 4109) || In(code, 4200, 4201) ||
        In(code, 4300, 4305) || In(code, 4308, 4313) || In(code, 5206, 5212))
        return nullptr;
    // 5213 ends here, while its neighbour 5212 returned null above.
    return QT_TRANSLATE_NOOP("QObject", "Not listed solution");
}
} // namespace

ErrorHandler::ErrorHandler() : QEvent(EventType)
{
}

// Detail is set to -1 because the member's own initialiser, 0, would be printed as a detail.
ErrorHandler::ErrorHandler(const QObject* sender, int code)
    : QEvent(EventType), Code(code), Detail(-1), RetryAllowed(true), Sender(SenderName(sender))
{
}

ErrorHandler::ErrorHandler(const QObject* sender, int code, const QString& text, bool retryAllowed)
    : QEvent(EventType), Code(code), Text(text), Detail(-1), RetryAllowed(retryAllowed), Sender(SenderName(sender))
{
}

// Leaves Text empty, so the message shows the number alone; passing -1 as the detail leaves that
// out as well.
ErrorHandler::ErrorHandler(const QObject* sender, int code, int detail, bool retryAllowed)
    : QEvent(EventType), Code(code), Detail(detail), RetryAllowed(retryAllowed), Sender(SenderName(sender))
{
}

// A fresh event rather than QEvent's copy, so the copy never inherits posted or accepted state.
ErrorHandler::ErrorHandler(const ErrorHandler& other)
    : QEvent(EventType), Code(other.Code), Text(other.Text), Detail(other.Detail), RetryAllowed(other.RetryAllowed),
      Sender(other.Sender)
{
}

// Leaves the QEvent part alone: every ErrorHandler has the same type already, and this event's
// accepted state stays its own.
ErrorHandler& ErrorHandler::operator=(const ErrorHandler& other)
{
    Code = other.Code;
    Text = other.Text;
    Detail = other.Detail;
    RetryAllowed = other.RetryAllowed;
    Sender = other.Sender;
    return *this;
}

ErrorHandler::~ErrorHandler() = default;

QString ErrorHandler::GetCodeText(int code)
{
    return QObject::tr(CodeText(code));
}

// Null must be caught before tr; a known code without advice thus gives an empty text.
QString ErrorHandler::GetCodeSolution(int code)
{
    const char* solution = CodeSolution(code);
    return solution == nullptr ? QString() : QObject::tr(solution);
}

// Code 5202 with no text, detail -1 and a null sender gives, untranslated, "No cameras
// detected(5202)", then "in object Not defined", then "Check network connection", with a blank
// line between the parts.
QString ErrorHandler::GetMessage() const
{
    QString message = GetCodeText(Code) + QLatin1Char('(') + QString::number(Code) + QLatin1Char(')');
    if (!Text.isEmpty())
        message += QObject::tr(" with text: ") + Text;
    // Only -1 hides the number; a detail of 0 is printed.
    if (Detail != -1)
        message += QObject::tr(" with code: ") + QString::number(Detail);
    message += QObject::tr("\n\nin object ") + Sender;
    // The blank line is added even when the solution is empty, so such a message ends in two line
    // breaks.
    message += QStringLiteral("\n\n") + GetCodeSolution(Code);
    return message;
}

} // namespace Hv::Exception
