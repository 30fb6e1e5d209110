#pragma once

#include "hvcore_export.h"

#include "entity/Property.h"

namespace Hv::Entity
{

// A 32-bit signed key, stored as base-10 digits. The range applies only together
// with a default, and only on reading: a stored value outside it is kept as written
// and clamped every time it is read.
class HVCORE_EXPORT IntegerProperty : public Property
{
public:
    IntegerProperty(Bucket* owner, const QString& key);
    IntegerProperty(Bucket* owner, const QString& key, int defaultValue);
    IntegerProperty(Bucket* owner, const QString& key, int defaultValue, int minimum, int maximum);
    IntegerProperty(const IntegerProperty& other) = default;
    // Copies the other view's current value into this view's key, not its binding.
    IntegerProperty& operator=(const IntegerProperty& other);
    IntegerProperty& operator=(int value);
    // Takes a number in any notation and rounds it half down ("2.5" gives 2, "2.6" gives 3).
    IntegerProperty& operator=(const QString& text);
    // Stores the current value plus one and returns the new value.
    int operator++(int);

    operator int() const { return GetValue(); }

protected:
    int GetValue() const;
    void SetValue(int value);

private:
    int _default;
    int _minimum;
    int _maximum;
    bool _hasRange;
    bool _hasDefault;
};

} // namespace Hv::Entity
