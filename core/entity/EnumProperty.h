#pragma once

#include "entity/IntegerProperty.h"

namespace Hv::Entity
{

// A key of an enumeration type: an integer view whose number is taken as the
// enumeration value and written back as base-10 digits. It reads and writes
// plain numbers as well, like any IntegerProperty.
template <typename Enumeration> class EnumProperty : public IntegerProperty
{
public:
    EnumProperty(Bucket* owner, const QString& key) : IntegerProperty(owner, key) {}
    EnumProperty(Bucket* owner, const QString& key, Enumeration defaultValue)
        : IntegerProperty(owner, key, static_cast<int>(defaultValue))
    {
    }
    EnumProperty(const EnumProperty& other) = default;
    EnumProperty& operator=(const EnumProperty& other)
    {
        IntegerProperty::operator=(other);
        return *this;
    }
    using IntegerProperty::operator=;
    EnumProperty& operator=(Enumeration value)
    {
        IntegerProperty::operator=(static_cast<int>(value));
        return *this;
    }

    operator Enumeration() const { return static_cast<Enumeration>(GetValue()); }
};

} // namespace Hv::Entity
