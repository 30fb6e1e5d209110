/*
 * Each constructor binds Type to this very object, so a copy's view works through its own handle.
 */
#include "entity/DeviceMetaData.h"

namespace Hv::Entity
{

DeviceMetaData::DeviceMetaData() : Bucket(), Type(this, QStringLiteral("Type"))
{
}

DeviceMetaData::DeviceMetaData(const Bucket& bucket) : Bucket(bucket), Type(this, QStringLiteral("Type"))
{
}

DeviceMetaData::DeviceMetaData(const DeviceMetaData& other) : Bucket(other), Type(this, QStringLiteral("Type"))
{
}

DeviceMetaData& DeviceMetaData::operator=(const DeviceMetaData& other)
{
    Bucket::operator=(other);
    // A "Type" missing from the other's data reads 0 and is stored as 0.
    Type = other.Type;
    return *this;
}

DeviceMetaData::~DeviceMetaData() = default;

} // namespace Hv::Entity
