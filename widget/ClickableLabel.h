#pragma once

#include "hvwidget_export.h"

#include <QLabel>

namespace Hv::Widget
{

// A label that reports every mouse press, of any button, as clicked(). The
// press goes no further.
class HVWIDGET_EXPORT ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget* parent = nullptr);
    ~ClickableLabel() override;

signals:
    void clicked();

public slots:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace Hv::Widget
