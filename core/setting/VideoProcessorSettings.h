#pragma once

#include "hvcore_export.h"

#include "entity/BoolProperty.h"
#include "entity/Bucket.h"
#include "entity/DoubleProperty.h"
#include "entity/EnumProperty.h"
#include "entity/IntegerProperty.h"
#include "entity/StringProperty.h"
#include "enum/VideoRotation.h"

namespace Hv::Setting
{

// The settings of a video processor module (recorder, recordings index, player,
// live streamer) and of a frame view, typed over a Bucket. Each user reads the
// keys it needs.
//
// The views are bound to this very object, never to the object copied from: every
// constructor, the copy constructor included, builds them afresh from the member
// initialisers below.
class HVCORE_EXPORT VideoProcessorSettings : public Entity::Bucket
{
public:
    VideoProcessorSettings();
    VideoProcessorSettings(const Entity::Bucket& bucket);
    VideoProcessorSettings(const VideoProcessorSettings& other);
    // Shares the other's data, then writes every key's effective value back as text.
    // The metadata stays this record's own.
    VideoProcessorSettings& operator=(const VideoProcessorSettings& other);
    ~VideoProcessorSettings() override;

    Entity::IntegerProperty Width{this, QStringLiteral("Width"), 800, 1, 2000};
    Entity::IntegerProperty Height{this, QStringLiteral("Height"), 400, 1, 2000};
    Entity::IntegerProperty Framerate{this, QStringLiteral("Framerate"), 24, 1, 2000};
    Entity::IntegerProperty Frames{this, QStringLiteral("Frames"), 0};
    Entity::IntegerProperty Brightness{this, QStringLiteral("Brightness"), 0, 0, 255};
    // 100 leaves the picture unchanged.
    Entity::IntegerProperty Contrast{this, QStringLiteral("Contrast"), 100, 0, 900};
    // Seconds.
    Entity::DoubleProperty RecordingOffset{this, QStringLiteral("RecordingOffset"), 2.0, 0.0, 50.0};
    Entity::IntegerProperty Exposure{this, QStringLiteral("Exposure"), 800, 200, 90000};
    Entity::DoubleProperty Gain{this, QStringLiteral("Gain"), 12.0, 0.0, 24.0};
    Entity::BoolProperty GainAuto{this, QStringLiteral("GainAuto"), false};
    Entity::DoubleProperty GainRed{this, QStringLiteral("GainRed"), 1.2, 0.25, 3.99};
    Entity::DoubleProperty GainBlue{this, QStringLiteral("GainBlue"), 1.5, 0.25, 3.99};
    Entity::DoubleProperty BlackLevel{this, QStringLiteral("BlackLevel"), 0.0, 0.0, 16.0};
    Entity::BoolProperty Gamma{this, QStringLiteral("Gamma"), false};
    Entity::EnumProperty<Entity::VideoRotation> Rotation{this, QStringLiteral("Rotation"),
                                                         Entity::VideoRotation::NoRotation};
    Entity::StringProperty BaseDir{this, QStringLiteral("BaseDir"), DefaultBaseDir()};
    Entity::StringProperty Path{this, QStringLiteral("Path"), QString(QLatin1String(""))};

    // Not part of the shared data: every record, a copy included, starts with an empty one.
    Entity::Bucket Metadata;

private:
    // The documents folder + "/" + the application name + "/Video".
    static QString DefaultBaseDir();
};

} // namespace Hv::Setting

Q_DECLARE_METATYPE(Hv::Setting::VideoProcessorSettings)
