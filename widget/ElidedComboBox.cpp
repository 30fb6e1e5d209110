#include "ElidedComboBox.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace Hv::Widget
{

namespace
{
// The width, in characters, that the box keeps at the least, whatever its entries.
constexpr int FewestCharacters = 8;
} // namespace

ElidedComboBox::ElidedComboBox(QWidget* parent) : QComboBox(parent)
{
    setMinimumContentsLength(FewestCharacters);
    // An entry wider than the open list (or the screen) keeps its end in sight there too.
    view()->setTextElideMode(Qt::ElideMiddle);
    connect(this, &QComboBox::currentTextChanged, this, &QWidget::setToolTip);
}

ElidedComboBox::~ElidedComboBox() = default;

QString ElidedComboBox::ShownText() const
{
    return DrawnOption().currentText;
}

void ElidedComboBox::paintEvent(QPaintEvent*)
{
    // As QComboBox draws itself, with the shortened text.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option = DrawnOption();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        option.palette.setBrush(QPalette::ButtonText,
                                option.palette.brush(QPalette::ButtonText).color().lighter());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

QStyleOptionComboBox ElidedComboBox::DrawnOption() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (currentIndex() < 0 && !placeholderText().isEmpty())
        option.currentText = placeholderText();
    // An editable box's line edit shows the text itself.
    if (isEditable())
        return option;
    // The label goes into the edit field, after the icon, a pixel in from either side.
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    int room = field.width() - 2;
    if (!option.currentIcon.isNull())
        room -= option.iconSize.width() + 4;
    option.currentText = option.fontMetrics.elidedText(option.currentText, Qt::ElideMiddle, qMax(room, 0));
    return option;
}

} // namespace Hv::Widget
