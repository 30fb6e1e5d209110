#pragma once

#include "hvcore_export.h"

#include "entity/BoolProperty.h"
#include "entity/Bucket.h"
#include "entity/DoubleProperty.h"
#include "entity/EnumProperty.h"
#include "entity/IntegerProperty.h"
#include "entity/StringProperty.h"
#include "enum/ParameterName.h"
#include "enum/ParameterSection.h"
#include "enum/ParameterView.h"

namespace Hv::Entity
{

// One adjustable camera or picture parameter as an editor shows it and a section
// or camera module applies it. Keys without a default read 0 when missing.
//
// The views are bound to this very object, never to the object copied from: every
// constructor, the copy constructor included, builds them afresh from the member
// initialisers below.
class HVCORE_EXPORT Parameter : public Bucket
{
public:
    Parameter();
    Parameter(const Bucket& bucket);
    Parameter(const Parameter& other);
    // Shares the other's data, then writes every key's effective value back as text.
    Parameter& operator=(const Parameter& other);
    ~Parameter() override;

    // The value as it is held, for a section applying it. Read through Value, text that is
    // no finite number ("nan", "inf") would become 0, a value a setting would take: such a
    // value, or text that is no number at all, gives false. A missing value reads 0.
    bool GetFiniteValue(double& value) const;
    // The same value cut toward zero, when it also lies inside int.
    bool GetIntegerValue(int& value) const;

    EnumProperty<ParameterName> Name{this, QStringLiteral("Name")};
    EnumProperty<ParameterSection> Section{this, QStringLiteral("Section")};
    IntegerProperty Status{this, QStringLiteral("Status")};
    EnumProperty<ParameterView> View{this, QStringLiteral("View")};
    DoubleProperty Value{this, QStringLiteral("Value")};
    DoubleProperty Maximum{this, QStringLiteral("Maximum")};
    DoubleProperty Minimum{this, QStringLiteral("Minimum")};
    DoubleProperty Step{this, QStringLiteral("Step")};
    BoolProperty Enable{this, QStringLiteral("Enable"), true};
    BoolProperty Auto{this, QStringLiteral("Auto"), false};
    StringProperty Unit{this, QStringLiteral("Unit"), QString(QLatin1String(""))};
};

} // namespace Hv::Entity

Q_DECLARE_METATYPE(Hv::Entity::Parameter)
