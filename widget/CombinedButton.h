#pragma once

#include "hvwidget_export.h"

#include "entity/Parameter.h"

#include <QIcon>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace Hv::Widget
{

// A compact editor of one Parameter: at rest a button with an icon and the value
// with its unit; a click opens a panel with a spin box, a slider and the range;
// the wheel steps the value in either state; leaving the editor closes the panel.
// Every change leaves as ValueChanged with the whole parameter. The subclasses
// bring the spin box (decimal or integer). GUI thread only.
class HVWIDGET_EXPORT CombinedButton : public QWidget
{
    Q_OBJECT

public:
    // Joins box and shows icon on its button.
    CombinedButton(QHBoxLayout* box, QIcon icon, Hv::Entity::Parameter parameter);
    ~CombinedButton() override;

    // Takes any value, in range or not; an unchanged value emits nothing.
    void SetValue(double value);

signals:
    void ValueChanged(Hv::Entity::Parameter parameter);

public slots:
    void OnButtonClicked();
    void OnSliderValueChanged(int value);

protected slots:
    virtual void UpdateViewMode();
    virtual void UpdateBoxValue() = 0;
    virtual void SetViewMode();
    virtual void SetEditMode();

protected:
    void InitLayout(QWidget* spinBox, int scale);
    void Update();
    void UpdateEditMode();
    bool IsEditMode() const;
    // The slider position of the value held, rounded so that a value the box
    // shows comes back from the slider unchanged.
    int SliderPosition() const;
    // A double cut toward zero into int, clamped (and 0 for what is no number).
    static int Truncate(double value);

    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

    Hv::Entity::Parameter _parameter;
    double _value = 0.0;
    double _step = 0.0;
    double _minimum = 0.0;
    double _maximum = 0.0;
    QString _unit;
    int _scale = 1;

    QVBoxLayout* _layout = nullptr;
    QPushButton* _button = nullptr;
    QWidget* _spinBox = nullptr;
    QSlider* _slider = nullptr;
    QLabel* _minimumLabel = nullptr;
    QLabel* _unitLabel = nullptr;
    QLabel* _maximumLabel = nullptr;
};

} // namespace Hv::Widget
