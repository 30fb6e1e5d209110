/*
 * Reads and writes one key of an owning Bucket as a boolean: each read asks the Bucket again
 * through GetBool, and both assignments store through SetValue.
 */
#include "entity/BoolProperty.h"

namespace Hv::Entity
{

BoolProperty::BoolProperty(Bucket* owner, const QString& key) : BoolProperty(owner, key, false) {}

BoolProperty::BoolProperty(Bucket* owner, const QString& key, bool defaultValue)
    : Property(owner, key), _default(defaultValue), _hasDefault(true)
{
}

BoolProperty& BoolProperty::operator=(const BoolProperty& other)
{
    SetValue(other.GetValue());
    return *this;
}

BoolProperty& BoolProperty::operator=(bool value)
{
    SetValue(value);
    return *this;
}

bool BoolProperty::GetValue() const
{
    // The default also answers for a missing key, whose text is as unreadable as any unknown word.
    return _hasDefault ? _owner->GetBool(_key, _default) : _owner->GetBool(_key);
}

void BoolProperty::SetValue(bool value)
{
    _owner->Add(_key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace Hv::Entity
