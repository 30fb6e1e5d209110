#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"
#include "entity/IntegerProperty.h"

namespace Hv::Setting
{

// The quality setting of a processor, typed over a Bucket.
// Every constructor binds the view to this very object, never to the one copied from.
class HVCORE_EXPORT ProcessorSettings : public Entity::Bucket
{
public:
    ProcessorSettings();
    ProcessorSettings(const Entity::Bucket& bucket);
    ProcessorSettings(const ProcessorSettings& other);
    // Shares the other's data, then writes the key's effective value back as text.
    ProcessorSettings& operator=(const ProcessorSettings& other);
    ~ProcessorSettings() override;

    Entity::IntegerProperty Quality{this, QStringLiteral("Quality"), 800, 100, 1600};
};

} // namespace Hv::Setting

Q_DECLARE_METATYPE(Hv::Setting::ProcessorSettings)
