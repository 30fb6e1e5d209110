#pragma once

#include <QtGlobal>

// The shared camera code is a library of its own under both camera plug-ins; its
// classes are exported whole, as the plug-ins' are.
#define GIGECAMERA_EXPORT Q_DECL_EXPORT
