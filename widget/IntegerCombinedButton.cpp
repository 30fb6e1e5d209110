/*
 * Puts a spin box on the CombinedButton base: edits go to SetValue, and UpdateBoxValue brings the
 * base's value back into the box.
 */
#include "IntegerCombinedButton.h"

#include <QSpinBox>

namespace Hv::Widget
{

IntegerCombinedButton::IntegerCombinedButton(QHBoxLayout* box, QIcon icon, Hv::Entity::Parameter parameter)
    : CombinedButton(box, icon, parameter)
{
    _box = new QSpinBox(this);
    // Range and step are set before the connection, so a value moved by the new range does not
    // reach OnBoxValueChanged.
    _box->setRange(Truncate(_minimum), Truncate(_maximum));
    _box->setSingleStep(Truncate(_step));
    connect(_box, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &IntegerCombinedButton::OnBoxValueChanged);
    InitLayout(_box, 1);
}

IntegerCombinedButton::~IntegerCombinedButton() = default;

void IntegerCombinedButton::OnBoxValueChanged(int value)
{
    SetValue(value);
}

void IntegerCombinedButton::UpdateBoxValue()
{
    // Rewriting a box that already holds the value would disturb the operator's typing.
    if (_box->value() != Truncate(_value))
        _box->setValue(Truncate(_value));
}

} // namespace Hv::Widget
