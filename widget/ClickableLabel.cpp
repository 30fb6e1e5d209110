/*
 * Takes each mouse press for itself and emits clicked(), without calling QLabel's own press
 * handling.
 */
#include "ClickableLabel.h"

#include <QMouseEvent>

namespace Hv::Widget
{

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent)
{
}

ClickableLabel::~ClickableLabel() = default;

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit clicked();
}

} // namespace Hv::Widget
