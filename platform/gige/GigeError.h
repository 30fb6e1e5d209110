#pragma once

#include "gige_export.h"

#include <QString>

#include <exception>

namespace Hv::Gige
{

// The one failure of the GigE Vision layer: every GLib error, refused command,
// time-out or malformed answer of the camera arrives as this, with a kind the
// camera modules map to their own error codes and the library's own message.
// It never crosses a GLib callback: callbacks catch it and report otherwise.
class GIGE_EXPORT GigeError : public std::exception
{
public:
    enum class Kind
    {
        Other = 0,
        // No answer in time (a grab time-out too).
        Timeout,
        // No such camera, interface or stream.
        NotFound,
        // The camera is controlled by another host, or refused control.
        AccessDenied,
        // The feature does not exist in the camera's description.
        NodeMissing,
        // The feature exists but is not implemented or not available now.
        NodeUnavailable,
        // The camera or the library refused a read or a write.
        AccessRefused,
        // The camera's GenICam description could not be read or parsed.
        InvalidDescription,
        // Socket or protocol failure.
        Io,
        // The connection was lost or never made.
        NotConnected,
    };

    GigeError(Kind kind, const QString& message);

    Kind GetKind() const { return _kind; }
    QString GetMessage() const { return _message; }
    const char* what() const noexcept override { return _utf8.constData(); }

private:
    Kind _kind;
    QString _message;
    QByteArray _utf8;
};

} // namespace Hv::Gige
