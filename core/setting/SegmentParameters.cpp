#include "setting/SegmentParameters.h"

namespace Hv::Setting
{

SegmentParameters::SegmentParameters() = default;

SegmentParameters::SegmentParameters(const Entity::Bucket& bucket) : Bucket(bucket) {}

// Deliberately not defaulted: a defaulted copy would copy the views' binding to `other`.
SegmentParameters::SegmentParameters(const SegmentParameters& other) : Bucket(other) {}

SegmentParameters& SegmentParameters::operator=(const SegmentParameters& other)
{
    Bucket::operator=(other);
    Healty = other.Healty;
    Index = other.Index;
    Lenght = other.Lenght;
    FirstFrame = other.FirstFrame;
    Time = other.Time;
    return *this;
}

SegmentParameters::~SegmentParameters() = default;

} // namespace Hv::Setting
