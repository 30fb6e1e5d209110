#pragma once

#include "hvcore_export.h"

#include <QEvent>
#include <QMetaType>
#include <QString>

class QObject;

namespace Hv::Exception
{

// A failure on its way to the operator. Thrown by value, passed on by value in
// error signals; the code picks a standard text and a suggested solution, and
// GetMessage puts everything together. It is a QEvent (type 1000) by descent
// only: it is never posted or sent.
class HVCORE_EXPORT ErrorHandler : public QEvent
{
public:
    // Code 0, detail 0, no retry, no sender.
    ErrorHandler();
    ErrorHandler(const QObject* sender, int code);
    ErrorHandler(const QObject* sender, int code, const QString& text, bool retryAllowed);
    ErrorHandler(const QObject* sender, int code, int detail, bool retryAllowed);
    ErrorHandler(const ErrorHandler& other);
    ErrorHandler& operator=(const ErrorHandler& other);
    ~ErrorHandler() override;

    static QString GetCodeText(int code);
    // Empty for codes whose text already says what to do.
    static QString GetCodeSolution(int code);
    QString GetMessage() const;

    // -1 means no error.
    int Code = 0;
    // A detail the thrower adds (a path, a serial, a library's message).
    QString Text;
    // A further number (a UDP port that could not be bound); -1 when none.
    int Detail = 0;
    // The operator may try again.
    bool RetryAllowed = false;
    // Class name of the object that raised the error, "Not defined" without one.
    QString Sender;
};

} // namespace Hv::Exception

Q_DECLARE_METATYPE(Hv::Exception::ErrorHandler)
