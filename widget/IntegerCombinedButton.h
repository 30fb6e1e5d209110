#pragma once

#include "hvwidget_export.h"

#include "CombinedButton.h"

class QSpinBox;

namespace Hv::Widget
{

// The parameter editor for whole values: range and step cut toward zero.
class HVWIDGET_EXPORT IntegerCombinedButton : public CombinedButton
{
    Q_OBJECT

public:
    IntegerCombinedButton(QHBoxLayout* box, QIcon icon, Hv::Entity::Parameter parameter);
    ~IntegerCombinedButton() override;

public slots:
    void OnBoxValueChanged(int value);

protected slots:
    void UpdateBoxValue() override;

private:
    QSpinBox* _box;
};

} // namespace Hv::Widget
