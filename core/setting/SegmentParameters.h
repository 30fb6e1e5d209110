#pragma once

#include "hvcore_export.h"

#include "entity/BoolProperty.h"
#include "entity/Bucket.h"
#include "entity/IntegerProperty.h"
#include "entity/ULongLongProperty.h"

namespace Hv::Setting
{

// One segment of a recorded file (a run of frames recorded without a gap), typed
// over a Bucket; usually built over an "Item N" category of a file's "Content".
//
// The views are bound to this very object, never to the object copied from: every
// constructor, the copy constructor included, builds them afresh from the member
// initialisers below.
class HVCORE_EXPORT SegmentParameters : public Entity::Bucket
{
public:
    SegmentParameters();
    SegmentParameters(const Entity::Bucket& bucket);
    SegmentParameters(const SegmentParameters& other);
    // Shares the other's data, then writes every key's effective value back as text.
    SegmentParameters& operator=(const SegmentParameters& other);
    ~SegmentParameters() override;

    // The segment's content text was read.
    Entity::BoolProperty Healty{this, QStringLiteral("Healty"), false};
    // The segment's number within the file (1 for the first).
    Entity::IntegerProperty Index{this, QStringLiteral("Index"), 0};
    // Number of frames in the segment.
    Entity::ULongLongProperty Lenght{this, QStringLiteral("Lenght"), 0};
    // Index in the file of the segment's first frame.
    Entity::ULongLongProperty FirstFrame{this, QStringLiteral("FirstFrame"), 0};
    // Capture time of the segment's first frame, microseconds since the epoch.
    Entity::ULongLongProperty Time{this, QStringLiteral("Time"), 0};
};

} // namespace Hv::Setting

Q_DECLARE_METATYPE(Hv::Setting::SegmentParameters)
