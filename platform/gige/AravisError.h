#pragma once

#include "GigeError.h"

#include <glib.h>

namespace Hv::Gige
{

// Turns the library's GLib errors into the layer's one error type: each GError
// becomes one GigeError carrying the library's own message.
class AravisError
{
public:
    // The kind a GLib error stands for.
    static GigeError::Kind KindOf(const GError* error);
    // Frees the error and returns it as a GigeError (with the given kind when
    // the caller knows better).
    static GigeError Take(GError* error);
    static GigeError Take(GError* error, GigeError::Kind kind);
    // Throws the error when there is one; frees it either way.
    static void ThrowIfSet(GError*& error);

private:
    AravisError() = delete;
};

} // namespace Hv::Gige
