/*
 * Reads and writes one text key of the owning Bucket. Comparison, length and slicing work on the
 * value as read, so a default counts as if it were stored.
 */
#include "entity/StringProperty.h"

namespace Hv::Entity
{

StringProperty::StringProperty(Bucket* owner, const QString& key) : Property(owner, key), _hasDefault(false)
{
}

StringProperty::StringProperty(Bucket* owner, const QString& key, const QString& defaultValue)
    : Property(owner, key), _default(defaultValue), _hasDefault(true)
{
}

// Stores what the other view reads: if its key is missing and its default is "x", "x" is written
// here.
StringProperty& StringProperty::operator=(const StringProperty& other)
{
    SetValue(other.GetValue());
    return *this;
}

StringProperty& StringProperty::operator=(const QString& value)
{
    SetValue(value);
    return *this;
}

bool StringProperty::operator==(const StringProperty& other) const
{
    return GetValue() == other.GetValue();
}

bool StringProperty::operator!=(const StringProperty& other) const
{
    return !(*this == other);
}

int StringProperty::Length() const
{
    return GetValue().length();
}

// A count of -1 takes everything from the position to the end.
QString StringProperty::mid(int position, int count) const
{
    return GetValue().mid(position, count);
}

QString StringProperty::GetValue() const
{
    // The flag, not the default's content, decides, so an empty default is still passed on.
    return _hasDefault ? _owner->GetString(_key, _default) : _owner->GetString(_key);
}

void StringProperty::SetValue(const QString& value)
{
    _owner->Add(_key, value);
}

} // namespace Hv::Entity
