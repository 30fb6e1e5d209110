#pragma once

#include "hvwidget_export.h"

#include <QLabel>

namespace Hv::Widget
{

// A label for a text that the operator or the file system chooses, such as a path.
// Where the label is narrower than the text, the text is drawn shortened in the
// middle, so that both its start and its end (the file's own name) stay in sight.
// Its minimum width is that of the ellipsis, whatever the text: the text never sets
// the window's. The label keeps the text whole: text() gives it back as it was set,
// and whoever sets it puts it in the tool tip where the whole of it is wanted. A rich
// text (an error in colour) is shortened as the plain text it reads, in its first colour.
class HVWIDGET_EXPORT ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    ~ElidedLabel() override;

    QSize minimumSizeHint() const override;

    // The text as the label draws it at its present width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where QLabel draws its text: inside the frame, the margin and the indent.
    QRect TextArea() const;
    // The text as it reads (a rich text's plain text) and, for a rich text, its first colour.
    QString ReadableText(QColor* colour) const;
};

} // namespace Hv::Widget
