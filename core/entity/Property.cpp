/*
 * Binds a key to a Bucket and passes text straight through to it, keeping no value itself.
 */
#include "entity/Property.h"

namespace Hv::Entity
{

Property::Property(Bucket* owner, const QString& key) : _owner(owner), _key(key) {}

QString Property::ToString() const
{
    return _owner->GetString(_key);
}

void Property::FromString(const QString& text)
{
    _owner->Update(_key, text);
}

} // namespace Hv::Entity
