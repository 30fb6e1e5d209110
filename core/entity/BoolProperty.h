#pragma once

#include "hvcore_export.h"

#include "entity/Property.h"

namespace Hv::Entity
{

// A boolean key, stored as "1" or "0". It always has a default (false unless
// given), so reading never throws: unrecognised text reads as the default.
class HVCORE_EXPORT BoolProperty : public Property
{
public:
    BoolProperty(Bucket* owner, const QString& key);
    BoolProperty(Bucket* owner, const QString& key, bool defaultValue);
    BoolProperty(const BoolProperty& other) = default;
    // Copies the other view's current value into this view's key, not its binding.
    BoolProperty& operator=(const BoolProperty& other);
    BoolProperty& operator=(bool value);

    operator bool() const { return GetValue(); }

protected:
    bool GetValue() const;
    void SetValue(bool value);

private:
    bool _default;
    bool _hasDefault;
};

} // namespace Hv::Entity
