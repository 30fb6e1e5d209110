#pragma once

#include "hvcore_export.h"

#include "entity/DeviceMetaData.h"

#include <QList>
#include <QMetaType>
#include <QString>

namespace Hv::Entity
{

// A set of overlay items (the calibration lines), in drawing order. Each item is
// held as a DeviceMetaData sharing the data of what was appended, so a line
// keeps its keys; read it back with DeviceMetaLine line(meta.Items.at(i)).
class HVCORE_EXPORT DeviceMeta
{
public:
    DeviceMeta();
    DeviceMeta(const DeviceMeta& other);
    DeviceMeta& operator=(const DeviceMeta& other);
    ~DeviceMeta();

    // Who made the set ("Calculator" for the calibration lines).
    QString Source;
    QList<DeviceMetaData> Items;
};

} // namespace Hv::Entity

Q_DECLARE_METATYPE(Hv::Entity::DeviceMeta)
