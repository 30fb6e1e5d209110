/*
 * Sorts the library's GLib errors into the layer's own kinds and turns them into exceptions. The
 * domain is compared before the code, because the same code number means something else in another
 * domain. Callers give a library call a null GError pointer and then hand it to ThrowIfSet, which
 * goes through Take and KindOf to build the exception. Take ends the GError's life, so nothing may
 * read it afterwards.
 */
#include "AravisError.h"

#include <arv.h>

namespace Hv::Gige
{

// Only reads the error, so a caller can ask for the kind first, change it and still pass the error
// to Take, as GigeConnectionPrivate::Open does to turn Timeout into NotFound.
GigeError::Kind AravisError::KindOf(const GError* error)
{
    using Kind = GigeError::Kind;
    if (error == nullptr)
        return Kind::Other;

    if (error->domain == ARV_DEVICE_ERROR)
    {
        switch (error->code)
        {
        case ARV_DEVICE_ERROR_FEATURE_NOT_FOUND:
            return Kind::NodeMissing;
        case ARV_DEVICE_ERROR_TIMEOUT:
            return Kind::Timeout;
        case ARV_DEVICE_ERROR_NOT_FOUND:
        case ARV_DEVICE_ERROR_NO_STREAM_CHANNEL:
            return Kind::NotFound;
        case ARV_DEVICE_ERROR_NOT_CONNECTED:
            return Kind::NotConnected;
        case ARV_DEVICE_ERROR_NOT_CONTROLLER:
            return Kind::AccessDenied;
        case ARV_DEVICE_ERROR_GENICAM_NOT_FOUND:
            return Kind::InvalidDescription;
        case ARV_DEVICE_ERROR_PROTOCOL_ERROR:
        case ARV_DEVICE_ERROR_TRANSFER_ERROR:
            return Kind::Io;
        // The camera answered the command with an error status.
        case ARV_DEVICE_ERROR_PROTOCOL_ERROR_NOT_IMPLEMENTED:
        case ARV_DEVICE_ERROR_PROTOCOL_ERROR_INVALID_PARAMETER:
        case ARV_DEVICE_ERROR_PROTOCOL_ERROR_INVALID_ADDRESS:
        case ARV_DEVICE_ERROR_PROTOCOL_ERROR_WRITE_PROTECT:
        case ARV_DEVICE_ERROR_PROTOCOL_ERROR_BAD_ALIGNMENT:
        case ARV_DEVICE_ERROR_PROTOCOL_ERROR_ACCESS_DENIED:
        case ARV_DEVICE_ERROR_PROTOCOL_ERROR_BUSY:
        case ARV_DEVICE_ERROR_WRONG_FEATURE:
        case ARV_DEVICE_ERROR_INVALID_PARAMETER:
            return Kind::AccessRefused;
        default:
            return Kind::Other;
        }
    }

    if (error->domain == ARV_GC_ERROR)
    {
        switch (error->code)
        {
        case ARV_GC_ERROR_NODE_NOT_FOUND:
            return Kind::NodeMissing;
        case ARV_GC_ERROR_OUT_OF_RANGE:
        case ARV_GC_ERROR_READ_ONLY:
        case ARV_GC_ERROR_ENUM_ENTRY_NOT_FOUND:
        case ARV_GC_ERROR_SET_FROM_STRING_UNDEFINED:
        case ARV_GC_ERROR_GET_AS_STRING_UNDEFINED:
            return Kind::AccessRefused;
        case ARV_GC_ERROR_NO_DEVICE_SET:
            return Kind::NotConnected;
        case ARV_GC_ERROR_NO_EVENT_IMPLEMENTATION:
            return Kind::NodeUnavailable;
        // The description refers to something it does not define properly.
        case ARV_GC_ERROR_PROPERTY_NOT_DEFINED:
        case ARV_GC_ERROR_PVALUE_NOT_DEFINED:
        case ARV_GC_ERROR_INVALID_PVALUE:
        case ARV_GC_ERROR_EMPTY_ENUMERATION:
        case ARV_GC_ERROR_INVALID_LENGTH:
        case ARV_GC_ERROR_INVALID_BIT_RANGE:
        case ARV_GC_ERROR_INVALID_SYNTAX:
            return Kind::InvalidDescription;
        default:
            return Kind::Other;
        }
    }

    if (error->domain == ARV_XML_SCHEMA_ERROR || error->domain == G_MARKUP_ERROR)
        return Kind::InvalidDescription;

    // Only the time-out is told apart here: G_IO_ERROR_TIMED_OUT gives Timeout, while
    // G_IO_ERROR_CLOSED gives Io.
    if (error->domain == G_IO_ERROR)
        return error->code == G_IO_ERROR_TIMED_OUT ? Kind::Timeout : Kind::Io;

    return Kind::Other;
}

GigeError AravisError::Take(GError* error)
{
    // The kind is worked out before the other overload runs, which frees the error.
    return Take(error, KindOf(error));
}

GigeError AravisError::Take(GError* error, GigeError::Kind kind)
{
    // The text is copied into the QString before the error that owns it is freed. A null error is
    // accepted and gives "Unknown error".
    const QString message = error != nullptr && error->message != nullptr ? QString::fromUtf8(error->message)
                                                                          : QStringLiteral("Unknown error");
    if (error != nullptr)
        g_error_free(error);
    return GigeError(kind, message);
}

void AravisError::ThrowIfSet(GError*& error)
{
    if (error == nullptr)
        return;
    GError* taken = error;
    // The caller's pointer is cleared before the throw, so it does not dangle once Take has freed
    // the error.
    error = nullptr;
    throw Take(taken);
}

} // namespace Hv::Gige
