#include "setting/ControlSettings.h"

namespace Hv::Setting
{

ControlSettings::ControlSettings() = default;

ControlSettings::ControlSettings(const Entity::Bucket& bucket) : Bucket(bucket) {}

// Deliberately not defaulted: a defaulted copy would copy the views' binding to `other`.
ControlSettings::ControlSettings(const ControlSettings& other) : Bucket(other) {}

ControlSettings& ControlSettings::operator=(const ControlSettings& other)
{
    Bucket::operator=(other);
    Type = other.Type;
    Source = other.Source;
    Master = other.Master;
    Content = other.Content;
    Data = other.Data;
    return *this;
}

ControlSettings::~ControlSettings() = default;

} // namespace Hv::Setting
