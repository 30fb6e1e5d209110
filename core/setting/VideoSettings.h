#pragma once

#include "hvcore_export.h"

#include "entity/BoolProperty.h"
#include "entity/Bucket.h"
#include "entity/DoubleProperty.h"
#include "entity/EnumProperty.h"
#include "entity/IntegerProperty.h"
#include "enum/DeviceScanMode.h"

namespace Hv::Setting
{

// A camera module's settings (the "Camera" category), typed over a Bucket.
//
// The views are bound to this very object, never to the object copied from: every
// constructor, the copy constructor included, builds them afresh from the member
// initialisers below, so a copy kept in a container or outliving its source still
// reads and writes its own (shared) data.
class HVCORE_EXPORT VideoSettings : public Entity::Bucket
{
public:
    VideoSettings();
    VideoSettings(const Entity::Bucket& bucket);
    VideoSettings(const VideoSettings& other);
    // Shares the other's data, then writes every key's effective value back as text.
    VideoSettings& operator=(const VideoSettings& other);
    ~VideoSettings() override;

    Entity::IntegerProperty Width{this, QStringLiteral("Width"), 800, 4, 9999};
    Entity::IntegerProperty Height{this, QStringLiteral("Height"), 400, 2, 9999};
    // Exposure time in microseconds.
    Entity::IntegerProperty Exposure{this, QStringLiteral("Exposure"), 800, 16, 90000};
    Entity::DoubleProperty Gain{this, QStringLiteral("Gain"), 12.0, 0.0, 95.0};
    Entity::BoolProperty GainAuto{this, QStringLiteral("GainAuto"), false};
    Entity::DoubleProperty GainRed{this, QStringLiteral("GainRed"), 1.2, 0.0, 256.0};
    Entity::DoubleProperty GainBlue{this, QStringLiteral("GainBlue"), 1.5, 0.0, 256.0};
    Entity::DoubleProperty BlackLevel{this, QStringLiteral("BlackLevel"), 0.0, -128.0, 127.0};
    Entity::IntegerProperty Framerate{this, QStringLiteral("Framerate"), 20, 1, 9999};
    Entity::EnumProperty<DeviceScanMode> ScanMode{this, QStringLiteral("ScanMode"), DeviceScanMode::AreaScan};
    Entity::BoolProperty Gamma{this, QStringLiteral("Gamma"), false};
    Entity::BoolProperty AutoWhiteBalance{this, QStringLiteral("AutoWhiteBalance"), false};
};

} // namespace Hv::Setting

Q_DECLARE_METATYPE(Hv::Setting::VideoSettings)
