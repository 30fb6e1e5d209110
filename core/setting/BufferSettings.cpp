#include "setting/BufferSettings.h"

namespace Hv::Setting
{

BufferSettings::BufferSettings() = default;

BufferSettings::BufferSettings(const Entity::Bucket& bucket) : Bucket(bucket) {}

// Deliberately not defaulted: a defaulted copy would copy the view's binding to `other`.
BufferSettings::BufferSettings(const BufferSettings& other) : Bucket(other) {}

BufferSettings& BufferSettings::operator=(const BufferSettings& other)
{
    Bucket::operator=(other);
    Lenght = other.Lenght;
    return *this;
}

BufferSettings::~BufferSettings() = default;

} // namespace Hv::Setting
