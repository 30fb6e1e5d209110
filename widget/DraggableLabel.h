#pragma once

#include "hvwidget_export.h"

#include <QLabel>
#include <QPainterPath>
#include <QPoint>
#include <QPointer>
#include <QPolygon>
#include <QString>

class QFrame;

namespace Hv::Widget
{

// A tag-shaped marker with a red vertical line through its left edge, which
// the operator drags sideways (or anywhere inside its parent). Each accepted
// step of a drag is reported as Moved(index, new left edge).
//
// The line is a sibling on the same parent, so that it can run the parent's
// whole height; the label deletes it with itself. GUI thread only.
class HVWIDGET_EXPORT DraggableLabel : public QLabel
{
    Q_OBJECT

public:
    DraggableLabel(QWidget* parent, int index);
    ~DraggableLabel() override;

    void SetText(QString text);
    void SetTime(QString time);

    int GetIndex() const { return _index; }
    // The tag outline for the label's size when the text was last set.
    QPolygon GetShape() const { return _shape; }

signals:
    void Moved(int index, int position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateLabel();
    void UpdateShape();

    int _index;
    bool _dragging = false;
    QString _text;
    QString _time;
    // Owned by the label though parented to the label's parent: the parent may
    // also go first, hence the guarded pointer.
    QPointer<QFrame> _line;
    QPolygon _shape;
    int _notch = 10;
    QPainterPath _path;
    QPoint _pressOffset;
};

} // namespace Hv::Widget
