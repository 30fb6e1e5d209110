#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"
#include "entity/IntegerProperty.h"

#include <QMetaType>

namespace Hv::Entity
{

// One overlay item drawn over a picture. A record over its own data: copies
// share the data and get views of their own. "Type" 3 marks a line, which a
// reader views through a DeviceMetaLine built over the item.
class HVCORE_EXPORT DeviceMetaData : public Bucket
{
public:
    DeviceMetaData();
    // Shares the data of the given Bucket.
    DeviceMetaData(const Bucket& bucket);
    DeviceMetaData(const DeviceMetaData& other);
    // Shares the other's data, then writes its "Type" back as text.
    DeviceMetaData& operator=(const DeviceMetaData& other);
    ~DeviceMetaData() override;

    // 3 = a line; a missing key reads 0.
    IntegerProperty Type;
};

} // namespace Hv::Entity

Q_DECLARE_METATYPE(Hv::Entity::DeviceMetaData)
