/*
 * Carries one adjustable parameter by value and reads its number out strictly. Copying shares the
 * Bucket's data while the views stay bound to the new object; the integer read builds on the
 * finite read, and both leave the caller's variable untouched when they give false.
 */
#include "entity/Parameter.h"

#include <cmath>
#include <limits>

namespace Hv::Entity
{

Parameter::Parameter() = default;

Parameter::Parameter(const Bucket& bucket) : Bucket(bucket) {}

// Deliberately not defaulted: a defaulted copy would copy the views' binding to `other`.
Parameter::Parameter(const Parameter& other) : Bucket(other) {}

// The views' own assignments copy values, not bindings, so each line below writes into this
// object's keys.
Parameter& Parameter::operator=(const Parameter& other)
{
    // Must come first: the view assignments then write into the data just taken over.
    Bucket::operator=(other);
    Name = other.Name;
    Section = other.Section;
    Status = other.Status;
    View = other.View;
    Value = other.Value;
    Maximum = other.Maximum;
    Minimum = other.Minimum;
    Step = other.Step;
    Enable = other.Enable;
    Auto = other.Auto;
    Unit = other.Unit;
    return *this;
}

Parameter::~Parameter() = default;

bool Parameter::GetFiniteValue(double& value) const
{
    // Reads the raw text, since a typed read would hide whether it was a number.
    const QString text = GetString(QStringLiteral("Value"));
    if (text.isEmpty())
    {
        value = 0.0;
        return true;
    }
    bool ok = false;
    const double read = text.toDouble(&ok);
    if (!ok || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

bool Parameter::GetIntegerValue(int& value) const
{
    double read = 0.0;
    if (!GetFiniteValue(read))
        return false;
    // Converting a value beyond int to int is undefined.
    const double cut = std::trunc(read);
    // Checked after the cut, so 2147483647.9 passes as 2147483647 while 2147483648 is refused.
    if (cut < static_cast<double>(std::numeric_limits<int>::min()) ||
        cut > static_cast<double>(std::numeric_limits<int>::max()))
        return false;
    value = static_cast<int>(cut);
    return true;
}

} // namespace Hv::Entity
