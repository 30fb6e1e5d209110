#pragma once

#include "hvcore_export.h"

#include "entity/DeviceMetaData.h"
#include "entity/IntegerProperty.h"
#include "entity/StringProperty.h"

#include <QMetaType>

namespace Hv::Entity
{

// A line over the picture, in image pixels. Built over an item of a DeviceMeta
// (or any Bucket) it reads and writes that item's data. Nothing here sets
// "Type": the producer marks the item as a line (3).
class HVCORE_EXPORT DeviceMetaLine : public DeviceMetaData
{
public:
    DeviceMetaLine();
    // Shares the data of the given Bucket, such as an item of DeviceMeta::Items.
    DeviceMetaLine(const Bucket& bucket);
    DeviceMetaLine(const DeviceMetaLine& other);
    // Shares the other's data, then writes every key back as text.
    DeviceMetaLine& operator=(const DeviceMetaLine& other);
    ~DeviceMetaLine() override;

    // "Reference" or "Scale".
    StringProperty Name;
    // 1 reference line, 2 scale line, 3 a vertical marker at X0.
    IntegerProperty Category;
    IntegerProperty X0;
    IntegerProperty Y0;
    IntegerProperty X1;
    IntegerProperty Y1;
};

} // namespace Hv::Entity

Q_DECLARE_METATYPE(Hv::Entity::DeviceMetaLine)
