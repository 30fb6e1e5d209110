#pragma once

#include "hvwidget_export.h"

#include <QHBoxLayout>
#include <QList>

namespace Hv::Widget
{

// A row of controls that goes on to a further line where the window is too narrow
// for all of it. While the row fits it is an ordinary horizontal box; narrower, it
// breaks only after a spacer, so that a label stays with its editor, and each line
// keeps its items' preferred widths from the left. Its minimum width is that of
// its widest group; the lines it needs at a width come through heightForWidth.
class HVWIDGET_EXPORT WrappingRowLayout : public QHBoxLayout
{
    Q_OBJECT

public:
    WrappingRowLayout();
    explicit WrappingRowLayout(QWidget* parent);
    ~WrappingRowLayout() override;

    QSize minimumSize() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    // The shown items in groups that each end after a spacer.
    QList<QList<QLayoutItem*>> Groups() const;
    // Whether the row fits the width on one line, as a plain box lays it out.
    bool FitsOnOneLine(int width) const;
    // Places the groups in lines within the rectangle (only measures when not placing);
    // returns the height the lines take, margins included.
    int Arrange(const QRect& rect, bool place) const;
};

} // namespace Hv::Widget
