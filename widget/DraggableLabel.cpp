#include "DraggableLabel.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace Hv::Widget
{

DraggableLabel::DraggableLabel(QWidget* parent, int index) : QLabel(parent), _index(index)
{
    // The marker is 16 pixels high and 155 wide: a text of 11 pixels keeps
    // "   Event 12 : 59:59.999" whole inside the tag.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    _line = new QFrame(parent);
    _line->setObjectName(QStringLiteral("line"));
    _line->setFrameShape(QFrame::VLine);
    _line->setFrameShadow(QFrame::Sunken);
    _line->setStyleSheet(QStringLiteral("border: 1px solid red"));
    _line->show();
}

DraggableLabel::~DraggableLabel()
{
    delete _line.data();
}

void DraggableLabel::SetText(QString text)
{
    _text = std::move(text);
    UpdateLabel();
}

void DraggableLabel::SetTime(QString time)
{
    _time = std::move(time);
    UpdateLabel();
}

void DraggableLabel::UpdateLabel()
{
    setText(QStringLiteral("   ") + _text + QStringLiteral(" : ") + _time);
    UpdateShape();
}

void DraggableLabel::UpdateShape()
{
    const int w = width();
    const int h = height();
    const int m = h / 2;
    const int n = _notch;
    _shape = QPolygon({QPoint(0, m), QPoint(n, 0), QPoint(w - n, 0), QPoint(w, m), QPoint(w - n, h), QPoint(n, h)});
    _path = QPainterPath();
    _path.addPolygon(_shape);
}

void DraggableLabel::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.fillPath(_path, Qt::white);
        painter.setPen(QPen(Qt::blue, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawPolygon(_shape, Qt::OddEvenFill);
    }
    // Back to the top of the parent after a drag moved it along with the label.
    if (_line)
        _line->setGeometry(x(), 0, 1, 5000);
    QLabel::paintEvent(event);
}

void DraggableLabel::mousePressEvent(QMouseEvent* event)
{
    _dragging = true;
    _pressOffset = event->pos();
    event->accept();
}

void DraggableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    _dragging = false;
    event->accept();
}

void DraggableLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (!_dragging)
        return;
    const QWidget* parent = parentWidget();
    const QPoint target = pos() + event->pos() - _pressOffset;
    // Step by step: a step that would leave the parent is dropped, the label
    // stays at its last position that fitted.
    if (target.x() < 0 || target.y() < 0)
        return;
    if (parent != nullptr &&
        (target.x() + width() > parent->width() || target.y() + height() > parent->height()))
        return;
    move(target);
    if (_line)
        _line->move(target);
    emit Moved(_index, target.x());
}

} // namespace Hv::Widget
