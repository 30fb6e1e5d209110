#pragma once

#include "hvcore_export.h"

#include "entity/Property.h"

namespace Hv::Entity
{

// Names a category of the owner instead of a value. Reading gives a handle to the
// category (created empty when missing); writing makes the category share the
// given Bucket's data.
class HVCORE_EXPORT CategoryProperty : public Property
{
public:
    CategoryProperty(Bucket* owner, const QString& key);
    CategoryProperty(const CategoryProperty& other) = default;
    // Both categories then share one data set.
    CategoryProperty& operator=(const CategoryProperty& other);
    CategoryProperty& operator=(const Bucket& value);

    operator Bucket() const { return GetValue(); }

protected:
    Bucket GetValue() const;
    void SetValue(const Bucket& value);
};

} // namespace Hv::Entity
