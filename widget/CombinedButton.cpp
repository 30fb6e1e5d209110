/*
 * Shows a value as the text of a button and, after a click on it, opens a box and a slider to edit
 * it. InitLayout must follow construction: it takes the box, lays out the parts and sets the scale
 * between the value and the slider's whole numbers. Slider and wheel both change the value through
 * SetValue, which reports it and refreshes the mode in use. A second click or the mouse leaving
 * returns to the plain button.
 */
#include "CombinedButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <climits>
#include <cmath>

namespace Hv::Widget
{

CombinedButton::CombinedButton(QHBoxLayout* box, QIcon icon, Hv::Entity::Parameter parameter)
    : QWidget(nullptr), _parameter(parameter)
{
    _value = _parameter.GetDouble(QStringLiteral("Value"));
    _step = _parameter.GetDouble(QStringLiteral("Step"));
    _minimum = _parameter.GetDouble(QStringLiteral("Minimum"));
    _maximum = _parameter.GetDouble(QStringLiteral("Maximum"));
    _unit = _parameter.Unit;
    // The unit follows the number after a comma: 7.5 with the unit mm reads "7.5,mm".
    if (!_unit.isEmpty())
        _unit = QStringLiteral(",") + _unit;

    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setMinimumSize(100, 0);

    _layout = new QVBoxLayout(this);
    _button = new QPushButton(this);
    _button->setIcon(icon);
    _button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _slider = new QSlider(Qt::Horizontal, this);
    _minimumLabel = new QLabel(QString::number(_minimum, 'g', 6), this);
    _minimumLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _unitLabel = new QLabel(_unit, this);
    _unitLabel->setAlignment(Qt::AlignCenter);
    _maximumLabel = new QLabel(QString::number(_maximum, 'g', 6), this);
    _maximumLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    connect(_button, &QPushButton::clicked, this, &CombinedButton::OnButtonClicked);
    connect(_slider, &QSlider::valueChanged, this, &CombinedButton::OnSliderValueChanged);

    if (box)
        box->addWidget(this);
}

CombinedButton::~CombinedButton() = default;

// Converting a double outside int's range is undefined, so such values stop at the limits and NaN
// becomes 0. The rest is cut towards zero: 7.9 gives 7, -7.9 gives -7.
int CombinedButton::Truncate(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

void CombinedButton::InitLayout(QWidget* spinBox, int scale)
{
    _spinBox = spinBox;
    _scale = scale;
    // At scale 100, a range of -1 to 2.5 with step 0.25 becomes -100 to 250 with step 25.
    _slider->setMinimum(Truncate(_scale * _minimum));
    _slider->setMaximum(Truncate(_scale * _maximum));
    _slider->setSingleStep(Truncate(_scale * _step));

    auto* top = new QHBoxLayout();
    top->addWidget(_button);
    top->addWidget(_spinBox);
    auto* labels = new QHBoxLayout();
    labels->addWidget(_minimumLabel);
    labels->addWidget(_unitLabel);
    labels->addWidget(_maximumLabel);
    _layout->addLayout(top);
    _layout->addLayout(labels);
    _layout->addWidget(_slider);
    SetViewMode();
}

bool CombinedButton::IsEditMode() const
{
    // isHidden looks at the box's own flag, so the answer holds even while the window is not
    // shown.
    return _spinBox && !_spinBox->isHidden();
}

int CombinedButton::SliderPosition() const
{
    // Rounded before the cut: 0.29 * 100 is slightly below 29 as a double and would end up at 28.
    const double position = std::round(_scale * _value);
    return Truncate(position);
}

void CombinedButton::SetValue(double value)
{
    // An unchanged value ends here, so an echo of the current value causes no second ValueChanged.
    if (value == _value)
        return;
    _value = value;
    _parameter.Value = value;
    emit ValueChanged(_parameter);
    if (IsEditMode())
        UpdateEditMode();
    else
        UpdateViewMode();
}

void CombinedButton::UpdateViewMode()
{
    _button->setText(QString::number(_value, 'g', 6) + _unit);
}

void CombinedButton::SetViewMode()
{
    if (_spinBox)
        _spinBox->hide();
    _slider->hide();
    _minimumLabel->hide();
    _unitLabel->hide();
    _maximumLabel->hide();
    UpdateViewMode();
}

void CombinedButton::SetEditMode()
{
    _button->setText(QString());
    if (_spinBox)
    {
        _spinBox->show();
        _spinBox->setFocus();
    }
    _slider->show();
    _minimumLabel->show();
    _unitLabel->show();
    _maximumLabel->show();
    UpdateEditMode();
}

void CombinedButton::Update()
{
    if (IsEditMode())
        UpdateEditMode();
    else
        UpdateViewMode();
}

void CombinedButton::UpdateEditMode()
{
    // Filled quietly: the box and the slider would report a value they can
    // only approximate back as a second change.
    {
        const QSignalBlocker blockBox(_spinBox);
        UpdateBoxValue();
    }
    const QSignalBlocker blockSlider(_slider);
    // At scale 10, 0.123 puts the slider at 1; unblocked, that would come back as 0.1 and replace
    // the value.
    _slider->setValue(SliderPosition());
}

void CombinedButton::OnButtonClicked()
{
    if (IsEditMode())
        SetViewMode();
    else
        SetEditMode();
}

void CombinedButton::OnSliderValueChanged(int value)
{
    // The cast keeps the fraction: 25 at scale 10 is 2.5, not 2.
    SetValue(double(value) / _scale);
}

void CombinedButton::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() > 0)
        SetValue(_value + _step);
    else
        SetValue(_value - _step);
    // Accepted so that the same turn does not scroll a parent as well.
    event->accept();
}

void CombinedButton::leaveEvent(QEvent* event)
{
    SetViewMode();
    QWidget::leaveEvent(event);
}

} // namespace Hv::Widget
