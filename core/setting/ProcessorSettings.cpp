#include "setting/ProcessorSettings.h"

namespace Hv::Setting
{

ProcessorSettings::ProcessorSettings() = default;

ProcessorSettings::ProcessorSettings(const Entity::Bucket& bucket) : Bucket(bucket) {}

// Deliberately not defaulted: a defaulted copy would copy the view's binding to `other`.
ProcessorSettings::ProcessorSettings(const ProcessorSettings& other) : Bucket(other) {}

ProcessorSettings& ProcessorSettings::operator=(const ProcessorSettings& other)
{
    Bucket::operator=(other);
    Quality = other.Quality;
    return *this;
}

ProcessorSettings::~ProcessorSettings() = default;

} // namespace Hv::Setting
