#pragma once

#include "gige_export.h"

namespace Hv::Gige
{

// The camera layer's lifetime in the process, held the way a vendor SDK's
// automatic initialise/terminate object is: the program makes one before any
// camera module exists and destroys it after the last camera object (module,
// connection, stream) is gone.
//
// Construction checks what the layer cannot work without and throws GigeError
// instead of leaving a camera search to fail quietly later:
// - the GigE Vision library loaded at run time is 0.8 or newer (Other);
// - an interface setting given explicitly (GigeNetwork::SetInterfaceSetting or
//   KELVARO_GIGE_INTERFACES) selects at least one adapter (NotFound).
// Destruction releases the library's process-wide resources (its interface
// lists and GenICam document types; arv_shutdown). Runtimes may nest: the
// library is released when the last one goes. The layer keeps working after
// that (the library sets itself up again on use), but nothing may still use a
// camera at that moment.
class GIGE_EXPORT GigeRuntime
{
public:
    GigeRuntime();
    ~GigeRuntime();

    GigeRuntime(const GigeRuntime&) = delete;
    GigeRuntime& operator=(const GigeRuntime&) = delete;

    // How many runtimes exist now.
    static int GetCount();
};

} // namespace Hv::Gige
