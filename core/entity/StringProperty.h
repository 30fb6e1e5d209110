#pragma once

#include "hvcore_export.h"

#include "entity/Property.h"

namespace Hv::Entity
{

// A text key. Without a default a missing key reads as a null text; with one,
// a missing or empty key reads as the default.
class HVCORE_EXPORT StringProperty : public Property
{
public:
    StringProperty(Bucket* owner, const QString& key);
    StringProperty(Bucket* owner, const QString& key, const QString& defaultValue);
    StringProperty(const StringProperty& other) = default;
    // Copies the other view's current value into this view's key, not its binding.
    StringProperty& operator=(const StringProperty& other);
    StringProperty& operator=(const QString& value);

    bool operator==(const StringProperty& other) const;
    bool operator!=(const StringProperty& other) const;
    int Length() const;
    QString mid(int position, int count = -1) const;

    operator QString() const { return GetValue(); }

protected:
    QString GetValue() const;
    void SetValue(const QString& value);

private:
    QString _default;
    bool _hasDefault;
};

} // namespace Hv::Entity
