/*
 * Numbers the parameters from 1 to 27 without a gap. A Parameter whose "Name" key is missing reads
 * 0 there, which matches no name, so it can't be mistaken for a real parameter.
 */
#pragma once

#include <QMetaType>

namespace Hv::Entity
{

enum class ParameterName : int
{
    RecordingOffset = 1,
    PacketDelay = 2,
    PacketSize = 3,
    PixelFormat = 4,
    PacketTimeout = 5,
    PacketResend = 6,
    ScanType = 7,
    Width = 8,
    WidthMax = 9,
    OffsetX = 10,
    Height = 11,
    HeightMax = 12,
    OffsetY = 13,
    Exposure = 14,
    Framerate = 15,
    Gain = 16,
    GainAuto = 17,
    GainRed = 18,
    GainBlue = 19,
    BlackLevel = 20,
    Brightness = 21,
    Contrast = 22,
    AutoWhiteBalanceOff = 23,
    Gamma = 24,
    AutoWhiteBalance = 25,
    CenterX = 26,
    CenterY = 27,
};

} // namespace Hv::Entity
