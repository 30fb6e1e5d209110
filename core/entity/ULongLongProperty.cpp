/*
 * Reads and writes one unsigned 64-bit key of the owning Bucket. Which constructor was used
 * decides how each read is done, while writes take the same path whatever the constructor.
 * Assignment, comparison and increment all go through that one read and write pair.
 */
#include "entity/ULongLongProperty.h"

namespace Hv::Entity
{

ULongLongProperty::ULongLongProperty(Bucket* owner, const QString& key)
    : Property(owner, key), _default(0), _minimum(0), _maximum(0), _hasRange(false), _hasDefault(false)
{
}

ULongLongProperty::ULongLongProperty(Bucket* owner, const QString& key, quint64 defaultValue)
    : Property(owner, key), _default(defaultValue), _minimum(0), _maximum(0), _hasRange(false),
      _hasDefault(true)
{
}

// The only constructor that sets the range flag; it sets the default flag too, which the order of
// tests in GetValue relies on.
ULongLongProperty::ULongLongProperty(Bucket* owner, const QString& key, quint64 defaultValue, quint64 minimum,
                                     quint64 maximum)
    : Property(owner, key), _default(defaultValue), _minimum(minimum), _maximum(maximum), _hasRange(true),
      _hasDefault(true)
{
}

ULongLongProperty& ULongLongProperty::operator=(const ULongLongProperty& other)
{
    SetValue(other.GetValue());
    return *this;
}

ULongLongProperty& ULongLongProperty::operator=(quint64 value)
{
    SetValue(value);
    return *this;
}

// A stored 7 becomes 8 and 8 is returned. The sum is unsigned, so the largest value wraps to 0.
quint64 ULongLongProperty::operator++(int)
{
    const quint64 value = GetValue() + 1;
    SetValue(value);
    return value;
}

bool ULongLongProperty::operator<(const ULongLongProperty& other) const
{
    return GetValue() < other.GetValue();
}

bool ULongLongProperty::operator>(const ULongLongProperty& other) const
{
    return GetValue() > other.GetValue();
}

quint64 ULongLongProperty::GetValue() const
{
    // Tested first because without a default there is nothing to hand to the GetULongLong calls.
    if (!_hasDefault)
        return _owner->GetTime(_key);
    if (!_hasRange)
        return _owner->GetULongLong(_key, _default);
    return _owner->GetULongLong(_key, _default, _minimum, _maximum);
}

void ULongLongProperty::SetValue(quint64 value)
{
    _owner->Add(_key, value);
}

} // namespace Hv::Entity
