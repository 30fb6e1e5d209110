/*
 * Copies and assigns the camera settings: a copy builds fresh views, while an assignment keeps the
 * existing ones and passes the other's values through them.
 */
#include "setting/VideoSettings.h"

namespace Hv::Setting
{

VideoSettings::VideoSettings() = default;

VideoSettings::VideoSettings(const Entity::Bucket& bucket) : Bucket(bucket) {}

// Deliberately not defaulted: a defaulted copy would copy the views' binding to `other`.
VideoSettings::VideoSettings(const VideoSettings& other) : Bucket(other) {}

VideoSettings& VideoSettings::operator=(const VideoSettings& other)
{
    Bucket::operator=(other);
    // These twelve lines match the header's twelve views; one left out would not have its value
    // written back.
    Width = other.Width;
    Height = other.Height;
    Exposure = other.Exposure;
    Gain = other.Gain;
    GainAuto = other.GainAuto;
    GainRed = other.GainRed;
    GainBlue = other.GainBlue;
    BlackLevel = other.BlackLevel;
    Framerate = other.Framerate;
    ScanMode = other.ScanMode;
    Gamma = other.Gamma;
    AutoWhiteBalance = other.AutoWhiteBalance;
    return *this;
}

VideoSettings::~VideoSettings() = default;

} // namespace Hv::Setting
