/*
 * Lays named views over the keys of one line item. Every constructor binds all six views to the
 * object being built, so a new key needs its view added to the three initialiser lists and to the
 * assignment.
 */
#include "entity/DeviceMetaLine.h"

namespace Hv::Entity
{

DeviceMetaLine::DeviceMetaLine()
    : DeviceMetaData(), Name(this, QStringLiteral("Name")), Category(this, QStringLiteral("Category")),
      X0(this, QStringLiteral("X0")), Y0(this, QStringLiteral("Y0")), X1(this, QStringLiteral("X1")),
      Y1(this, QStringLiteral("Y1"))
{
}

DeviceMetaLine::DeviceMetaLine(const Bucket& bucket)
    : DeviceMetaData(bucket), Name(this, QStringLiteral("Name")), Category(this, QStringLiteral("Category")),
      X0(this, QStringLiteral("X0")), Y0(this, QStringLiteral("Y0")), X1(this, QStringLiteral("X1")),
      Y1(this, QStringLiteral("Y1"))
{
}

// The copy views its own data handle, never the other line.
DeviceMetaLine::DeviceMetaLine(const DeviceMetaLine& other)
    : DeviceMetaData(other), Name(this, QStringLiteral("Name")), Category(this, QStringLiteral("Category")),
      X0(this, QStringLiteral("X0")), Y0(this, QStringLiteral("Y0")), X1(this, QStringLiteral("X1")),
      Y1(this, QStringLiteral("Y1"))
{
}

DeviceMetaLine& DeviceMetaLine::operator=(const DeviceMetaLine& other)
{
    // Sharing comes first so that the writes below land in the other's data; done later, they
    // would alter the data this line held before, which other holders may still share.
    DeviceMetaData::operator=(other);
    Name = other.Name;
    Category = other.Category;
    X0 = other.X0;
    Y0 = other.Y0;
    X1 = other.X1;
    Y1 = other.Y1;
    return *this;
}

DeviceMetaLine::~DeviceMetaLine() = default;

} // namespace Hv::Entity
