#pragma once

#include "hvwidget_export.h"

#include <QComboBox>

class QStyleOptionComboBox;

namespace Hv::Widget
{

// A drop-down list of paths. Where the box is narrower than the chosen path, the path
// is drawn shortened in the middle, so that the last folder's name stays in sight; its
// tool tip holds it whole. The entries' lengths set only the box's preferred width,
// never its minimum, and so never the window's. The entries' texts stay whole
// (currentText() and the signals give them as they were added).
class HVWIDGET_EXPORT ElidedComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ElidedComboBox(QWidget* parent = nullptr);
    ~ElidedComboBox() override;

    // The chosen entry as the box draws it at its present width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The option the box is drawn with, its text shortened to the room it has.
    QStyleOptionComboBox DrawnOption() const;
};

} // namespace Hv::Widget
