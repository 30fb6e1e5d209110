/*
 * Numbers the application's states from 1 to 15 without a gap. A zero-initialised value matches
 * none of them, and the metatype declaration lets a QVariant carry one.
 */
#pragma once

#include <QMetaType>

namespace Hv::Enum
{

enum class ApplicationStatus : int
{
    Fault = 1,
    CheckEnvironment = 2,
    CreatingModules = 3,
    InitializingEnvironment = 4,
    ConnectingModules = 5,
    StartApplication = 6,
    Ready = 7,
    Preview = 8,
    Playback = 9,
    Follow = 10,
    Recording = 11,
    RecordingPaused = 12,
    ConnectedToMaster = 13,
    ConnectionError = 14,
    Closing = 15,
};

} // namespace Hv::Enum

Q_DECLARE_METATYPE(Hv::Enum::ApplicationStatus)
