#pragma once

#include "hvcore_export.h"

#include "entity/Property.h"

namespace Hv::Entity
{

// A 64-bit unsigned key (times in microseconds, sizes, counts), stored as base-10
// digits. The range applies only together with a default, and only on reading.
class HVCORE_EXPORT ULongLongProperty : public Property
{
public:
    ULongLongProperty(Bucket* owner, const QString& key);
    ULongLongProperty(Bucket* owner, const QString& key, quint64 defaultValue);
    ULongLongProperty(Bucket* owner, const QString& key, quint64 defaultValue, quint64 minimum,
                      quint64 maximum);
    ULongLongProperty(const ULongLongProperty& other) = default;
    // Copies the other view's current value into this view's key, not its binding.
    ULongLongProperty& operator=(const ULongLongProperty& other);
    ULongLongProperty& operator=(quint64 value);
    // Stores the current value plus one and returns the new value.
    quint64 operator++(int);
    // Numeric comparison of the two views' current values.
    bool operator<(const ULongLongProperty& other) const;
    bool operator>(const ULongLongProperty& other) const;

    operator quint64() const { return GetValue(); }

protected:
    quint64 GetValue() const;
    void SetValue(quint64 value);

private:
    quint64 _default;
    quint64 _minimum;
    quint64 _maximum;
    bool _hasRange;
    bool _hasDefault;
};

} // namespace Hv::Entity
