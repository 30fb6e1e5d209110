#include "setting/VideoProcessorSettings.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace Hv::Setting
{

VideoProcessorSettings::VideoProcessorSettings() = default;

VideoProcessorSettings::VideoProcessorSettings(const Entity::Bucket& bucket) : Bucket(bucket) {}

// Deliberately not defaulted: a defaulted copy would copy the views' binding to `other`
// and share its metadata.
VideoProcessorSettings::VideoProcessorSettings(const VideoProcessorSettings& other) : Bucket(other) {}

VideoProcessorSettings& VideoProcessorSettings::operator=(const VideoProcessorSettings& other)
{
    Bucket::operator=(other);
    Width = other.Width;
    Height = other.Height;
    Framerate = other.Framerate;
    Frames = other.Frames;
    Brightness = other.Brightness;
    Contrast = other.Contrast;
    RecordingOffset = other.RecordingOffset;
    Exposure = other.Exposure;
    Gain = other.Gain;
    GainAuto = other.GainAuto;
    GainRed = other.GainRed;
    GainBlue = other.GainBlue;
    BlackLevel = other.BlackLevel;
    Gamma = other.Gamma;
    Rotation = other.Rotation;
    BaseDir = other.BaseDir;
    Path = other.Path;
    return *this;
}

VideoProcessorSettings::~VideoProcessorSettings() = default;

QString VideoProcessorSettings::DefaultBaseDir()
{
    // value(0), not first(): a platform without a documents location must not crash a record.
    const QString documents = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
    return documents + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral("/Video");
}

} // namespace Hv::Setting
