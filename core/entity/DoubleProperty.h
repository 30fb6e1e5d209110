#pragma once

#include "hvcore_export.h"

#include "entity/Property.h"

namespace Hv::Entity
{

// A floating point key, stored with 6 significant digits in the shorter of fixed
// and exponent notation (12.5, 0.1, 1e+06). The range applies only together with
// a default, and only on reading.
class HVCORE_EXPORT DoubleProperty : public Property
{
public:
    DoubleProperty(Bucket* owner, const QString& key);
    DoubleProperty(Bucket* owner, const QString& key, double defaultValue);
    DoubleProperty(Bucket* owner, const QString& key, double defaultValue, double minimum, double maximum);
    DoubleProperty(const DoubleProperty& other) = default;
    // Copies the other view's current value into this view's key, not its binding.
    DoubleProperty& operator=(const DoubleProperty& other);
    DoubleProperty& operator=(double value);
    // Text that is not a number stores 0.
    DoubleProperty& operator=(const QString& text);

    operator double() const { return GetValue(); }

protected:
    double GetValue() const;
    void SetValue(double value);

private:
    double _default;
    double _minimum;
    double _maximum;
    bool _hasRange;
    bool _hasDefault;
};

} // namespace Hv::Entity
