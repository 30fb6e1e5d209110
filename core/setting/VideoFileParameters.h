#pragma once

#include "hvcore_export.h"

#include "entity/BoolProperty.h"
#include "entity/Bucket.h"
#include "entity/CategoryProperty.h"
#include "entity/IntegerProperty.h"
#include "entity/StringProperty.h"
#include "entity/ULongLongProperty.h"

namespace Hv::Setting
{

// What is known of one recorded video file, typed over a Bucket. The video engine
// fills it when it writes or reads a file; the recordings index keeps one per file.
//
// "Content" is a category holding one SegmentParameters category per segment,
// named "Item 0", "Item 1", ... (Item 0 is the file's last segment).
//
// The views are bound to this very object, never to the object copied from: every
// constructor, the copy constructor included, builds them afresh from the member
// initialisers below.
class HVCORE_EXPORT VideoFileParameters : public Entity::Bucket
{
public:
    VideoFileParameters();
    VideoFileParameters(const Entity::Bucket& bucket);
    VideoFileParameters(const VideoFileParameters& other);
    // Shares the other's data, then writes every key's effective value back as text;
    // "Content" becomes a handle to the other's segments.
    VideoFileParameters& operator=(const VideoFileParameters& other);
    ~VideoFileParameters() override;

    // The "Content" category, created empty when missing.
    Entity::Bucket GetContent() const;

    Entity::IntegerProperty Width{this, QStringLiteral("Width")};
    Entity::IntegerProperty Height{this, QStringLiteral("Height")};
    Entity::IntegerProperty Framerate{this, QStringLiteral("Framerate")};
    Entity::IntegerProperty Frames{this, QStringLiteral("Frames")};
    // Capture times of the first and last frame, microseconds since the epoch.
    Entity::ULongLongProperty StartTime{this, QStringLiteral("StartTime"), 0};
    Entity::ULongLongProperty EndTime{this, QStringLiteral("EndTime"), 0};
    Entity::CategoryProperty Content{this, QStringLiteral("Content")};
    // The time and content tracks have been read.
    Entity::BoolProperty Inspected{this, QStringLiteral("Inspected"), false};
    Entity::StringProperty Path{this, QStringLiteral("Path")};
    // File system times, milliseconds since the epoch.
    Entity::ULongLongProperty CreationTime{this, QStringLiteral("CreationTime"), 0};
    Entity::ULongLongProperty ModificationTime{this, QStringLiteral("ModificationTime"), 0};
    Entity::ULongLongProperty Size{this, QStringLiteral("Size"), 0};
    Entity::BoolProperty Healty{this, QStringLiteral("Healty"), false};
    // The code of a failure met while reading the file; -1 when there is none.
    Entity::IntegerProperty Error{this, QStringLiteral("Error"), -1};
};

} // namespace Hv::Setting

Q_DECLARE_METATYPE(Hv::Setting::VideoFileParameters)
