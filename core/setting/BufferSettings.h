#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"
#include "entity/IntegerProperty.h"

namespace Hv::Setting
{

// The frame buffer module's settings (the "Buffer" category), typed over a Bucket.
// Every constructor binds the view to this very object, never to the one copied from.
class HVCORE_EXPORT BufferSettings : public Entity::Bucket
{
public:
    BufferSettings();
    BufferSettings(const Entity::Bucket& bucket);
    BufferSettings(const BufferSettings& other);
    // Shares the other's data, then writes the key's effective value back as text.
    BufferSettings& operator=(const BufferSettings& other);
    ~BufferSettings() override;

    // Number of frames held. The key's spelling is what the settings files hold.
    Entity::IntegerProperty Lenght{this, QStringLiteral("Lenght"), 100, 1, 10000};
};

} // namespace Hv::Setting

Q_DECLARE_METATYPE(Hv::Setting::BufferSettings)
