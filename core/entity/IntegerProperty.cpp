/*
 * Converts between an int and the owner's stored value for one key. Reads pick the owner's lookup
 * by which constructor built the view: plain, with a default, or with a default and a range. Every
 * assignment and the increment end in SetValue, which stores the number without looking at the
 * range.
 */
#include "entity/IntegerProperty.h"

#include <cmath>
#include <limits>

namespace Hv::Entity
{

IntegerProperty::IntegerProperty(Bucket* owner, const QString& key)
    : Property(owner, key), _default(0), _minimum(0), _maximum(0), _hasRange(false), _hasDefault(false)
{
}

IntegerProperty::IntegerProperty(Bucket* owner, const QString& key, int defaultValue)
    : Property(owner, key), _default(defaultValue), _minimum(0), _maximum(0), _hasRange(false),
      _hasDefault(true)
{
}

IntegerProperty::IntegerProperty(Bucket* owner, const QString& key, int defaultValue, int minimum,
                                 int maximum)
    : Property(owner, key), _default(defaultValue), _minimum(minimum), _maximum(maximum), _hasRange(true),
      _hasDefault(true)
{
}

IntegerProperty& IntegerProperty::operator=(const IntegerProperty& other)
{
    // The number is read under the other view's default and range, then stored without applying
    // this view's own.
    SetValue(other.GetValue());
    return *this;
}

IntegerProperty& IntegerProperty::operator=(int value)
{
    SetValue(value);
    return *this;
}

IntegerProperty& IntegerProperty::operator=(const QString& text)
{
    // Text that is not a number converts to 0, so 0 is stored for it.
    const double number = text.toDouble();
    int value = 0;
    // Converting a double outside the int range (or NaN) is undefined, so such text saturates.
    if (std::isnan(number))
        value = 0;
    else if (number >= static_cast<double>(std::numeric_limits<int>::max()))
        value = std::numeric_limits<int>::max();
    else if (number <= static_cast<double>(std::numeric_limits<int>::min()))
        value = std::numeric_limits<int>::min();
    else
    {
        value = static_cast<int>(number);
        // The cast cut the fraction off: 2.6 leaves 0.6 over 2 and becomes 3, while 2.5 leaves
        // exactly 0.5 and stays 2. The number is below the int maximum here, so the increment
        // cannot overflow.
        if (number - value > 0.5)
            ++value;
    }
    SetValue(value);
    return *this;
}

int IntegerProperty::operator++(int)
{
    // Wraps like the machine's own arithmetic instead of overflowing a signed int.
    const int value = static_cast<int>(static_cast<unsigned int>(GetValue()) + 1u);
    SetValue(value);
    return value;
}

int IntegerProperty::GetValue() const
{
    if (!_hasDefault)
        return _owner->GetInt(_key);
    if (!_hasRange)
        return _owner->GetInt(_key, _default);
    return _owner->GetInt(_key, _default, _minimum, _maximum);
}

void IntegerProperty::SetValue(int value)
{
    _owner->Add(_key, value);
}

} // namespace Hv::Entity
