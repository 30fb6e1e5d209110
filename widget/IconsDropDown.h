#pragma once

#include "hvwidget_export.h"

#include "entity/Bucket.h"
#include "entity/ControlFrame.h"

#include <QWidget>

class QComboBox;

namespace Hv::Widget
{

// A drop-down of automatic and manual settings, not yet part of any form: it
// keeps its parameters and switches its combo box between read-only and
// editable by the chosen item.
class HVWIDGET_EXPORT IconsDropDown : public QWidget
{
    Q_OBJECT

public:
    explicit IconsDropDown(QWidget* parent = nullptr);
    ~IconsDropDown() override;

    void Initialize(Hv::Entity::Bucket parameters);
    void SetParameters(Hv::Entity::Bucket parameters);

signals:
    void NewFrame(Hv::Entity::ControlFrame command);

public slots:
    void ComboBoxItemChaged(int index);

private:
    Hv::Entity::Bucket _parameters;
    QComboBox* _comboBox;
};

} // namespace Hv::Widget
