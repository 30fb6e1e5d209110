#include "entity/Parameter.h"

namespace Hv::Entity
{

Parameter::Parameter() = default;

Parameter::Parameter(const Bucket& bucket) : Bucket(bucket) {}

// Deliberately not defaulted: a defaulted copy would copy the views' binding to `other`.
Parameter::Parameter(const Parameter& other) : Bucket(other) {}

Parameter& Parameter::operator=(const Parameter& other)
{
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

} // namespace Hv::Entity
