/*
 * Ties a decimal spin box to the value the base class holds: an edit in the box goes to SetValue,
 * and UpdateBoxValue writes the held value back.
 */
#include "DoubleCombinedButton.h"

#include <QDoubleSpinBox>

namespace Hv::Widget
{

DoubleCombinedButton::DoubleCombinedButton(QHBoxLayout* box, QIcon icon, Hv::Entity::Parameter parameter)
    : CombinedButton(box, icon, parameter)
{
    _box = new QDoubleSpinBox(this);
    // Set before the connection below: a minimum of 5 moves the new box from 0 to 5, and that move
    // must not reach SetValue.
    _box->setRange(_minimum, _maximum);
    _box->setSingleStep(_step);
    connect(_box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &DoubleCombinedButton::OnBoxValueChanged);
    InitLayout(_box, 100);
}

DoubleCombinedButton::~DoubleCombinedButton() = default;

void DoubleCombinedButton::OnBoxValueChanged(double value)
{
    SetValue(value);
}

void DoubleCombinedButton::UpdateBoxValue()
{
    // Rewriting a box that already holds the value would disturb the operator's typing.
    if (_box->value() != _value)
        _box->setValue(_value);
}

} // namespace Hv::Widget
