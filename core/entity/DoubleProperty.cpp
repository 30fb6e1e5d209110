#include "entity/DoubleProperty.h"

#include <cmath>

namespace Hv::Entity
{

DoubleProperty::DoubleProperty(Bucket* owner, const QString& key)
    : Property(owner, key), _default(0.0), _minimum(0.0), _maximum(0.0), _hasRange(false), _hasDefault(false)
{
}

DoubleProperty::DoubleProperty(Bucket* owner, const QString& key, double defaultValue)
    : Property(owner, key), _default(defaultValue), _minimum(0.0), _maximum(0.0), _hasRange(false),
      _hasDefault(true)
{
}

DoubleProperty::DoubleProperty(Bucket* owner, const QString& key, double defaultValue, double minimum,
                               double maximum)
    : Property(owner, key), _default(defaultValue), _minimum(minimum), _maximum(maximum), _hasRange(true),
      _hasDefault(true)
{
}

DoubleProperty& DoubleProperty::operator=(const DoubleProperty& other)
{
    SetValue(other.GetValue());
    return *this;
}

DoubleProperty& DoubleProperty::operator=(double value)
{
    SetValue(value);
    return *this;
}

DoubleProperty& DoubleProperty::operator=(const QString& text)
{
    SetValue(text.toDouble());
    return *this;
}

double DoubleProperty::GetValue() const
{
    double value = 0.0;
    if (!_hasDefault)
        value = _owner->GetDouble(_key);
    else if (!_hasRange)
        value = _owner->GetDouble(_key, _default);
    else
        value = _owner->GetDouble(_key, _default, _minimum, _maximum);
    if (!std::isnan(value))
        return value;
    // The text "nan" converts, but is no number a setting can use and would slip through
    // every range check: read it as text that is not a number, 0 brought into the range.
    if (_hasRange && 0.0 > _maximum)
        return _maximum;
    if (_hasRange && 0.0 < _minimum)
        return _minimum;
    return 0.0;
}

void DoubleProperty::SetValue(double value)
{
    _owner->Add(_key, QString::number(value, 'g', 6));
}

} // namespace Hv::Entity
