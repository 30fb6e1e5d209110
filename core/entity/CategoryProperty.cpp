/*
 * Both assignments go through SetValue and store into the owner under this view's key; the view
 * stays bound to the owner and key it was built with.
 */
#include "entity/CategoryProperty.h"

namespace Hv::Entity
{

CategoryProperty::CategoryProperty(Bucket* owner, const QString& key) : Property(owner, key) {}

CategoryProperty& CategoryProperty::operator=(const CategoryProperty& other)
{
    SetValue(other.GetValue());
    return *this;
}

CategoryProperty& CategoryProperty::operator=(const Bucket& value)
{
    SetValue(value);
    return *this;
}

Bucket CategoryProperty::GetValue() const
{
    return _owner->GetCategory(_key);
}

void CategoryProperty::SetValue(const Bucket& value)
{
    _owner->AddCategory(_key, value);
}

} // namespace Hv::Entity
