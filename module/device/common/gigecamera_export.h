#pragma once

#include <QtGlobal>

// The shared camera code is linked whole into each camera family's plug-in, which
// hands its classes on to the program: they keep default visibility although the
// project hides symbols unless told otherwise.
#define GIGECAMERA_EXPORT Q_DECL_EXPORT
