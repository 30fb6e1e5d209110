#pragma once

#include "hvwidget_export.h"

#include "CombinedButton.h"

class QDoubleSpinBox;

namespace Hv::Widget
{

// The parameter editor for decimal values: a two-decimal spin box and a slider
// in hundredths.
class HVWIDGET_EXPORT DoubleCombinedButton : public CombinedButton
{
    Q_OBJECT

public:
    DoubleCombinedButton(QHBoxLayout* box, QIcon icon, Hv::Entity::Parameter parameter);
    ~DoubleCombinedButton() override;

public slots:
    void OnBoxValueChanged(double value);

protected slots:
    void UpdateBoxValue() override;

private:
    QDoubleSpinBox* _box;
};

} // namespace Hv::Widget
