#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"
#include "entity/IntegerProperty.h"
#include "entity/StringProperty.h"

namespace Hv::Setting
{

// A network control module's settings (the "NetworkBroadcast" and "NetworkMulticast"
// categories), typed over a Bucket. No key has a range.
// Every constructor binds the views to this very object, never to the one copied from.
class HVCORE_EXPORT ControlSettings : public Entity::Bucket
{
public:
    ControlSettings();
    ControlSettings(const Entity::Bucket& bucket);
    ControlSettings(const ControlSettings& other);
    // Shares the other's data, then writes every key's effective value back as text.
    ControlSettings& operator=(const ControlSettings& other);
    ~ControlSettings() override;

    // 0 listen, 1 transmit, 2 both.
    Entity::IntegerProperty Type{this, QStringLiteral("Type"), 0};
    Entity::StringProperty Source{this, QStringLiteral("Source"), QStringLiteral("127.0.0.1")};
    Entity::StringProperty Master{this, QStringLiteral("Master"), QString(QLatin1String(""))};
    Entity::IntegerProperty Content{this, QStringLiteral("Content"), 1};
    Entity::StringProperty Data{this, QStringLiteral("Data"), QString(QLatin1String(""))};
};

} // namespace Hv::Setting

Q_DECLARE_METATYPE(Hv::Setting::ControlSettings)
