/*
 * Lays its items out as an ordinary row while they fit, and otherwise breaks the row into lines
 * after its spacers. Groups cuts the items into runs, and Arrange moves a run to the next line as
 * a whole, never splitting it. heightForWidth and setGeometry both decide through FitsOnOneLine
 * and measure with Arrange, so the height reported matches the one used.
 */
#include "WrappingRowLayout.h"

#include <QWidget>

namespace Hv::Widget
{
namespace
{
// The width an item takes on a wrapped line: its preferred one, within its limits.
int LineWidth(const QLayoutItem* item)
{
    return qBound(item->minimumSize().width(), item->sizeHint().width(), item->maximumSize().width());
}
} // namespace

WrappingRowLayout::WrappingRowLayout() = default;

WrappingRowLayout::WrappingRowLayout(QWidget* parent) : QHBoxLayout(parent) {}

WrappingRowLayout::~WrappingRowLayout() = default;

QList<QList<QLayoutItem*>> WrappingRowLayout::Groups() const
{
    QList<QList<QLayoutItem*>> groups{{}};
    for (int i = 0; i < count(); ++i)
    {
        QLayoutItem* item = itemAt(i);
        // A spacer also reports itself as empty, so it is told apart from a hidden widget, which
        // is skipped. Items A, B, spacer, C give the groups A B spacer and C.
        if (item->isEmpty() && !item->spacerItem())
            continue;
        groups.last().append(item);
        if (item->spacerItem())
            groups.append(QList<QLayoutItem*>());
    }
    if (groups.last().isEmpty())
        groups.removeLast();
    return groups;
}

bool WrappingRowLayout::FitsOnOneLine(int width) const
{
    return width >= QHBoxLayout::minimumSize().width();
}

QSize WrappingRowLayout::minimumSize() const
{
    int widest = 0;
    for (const QList<QLayoutItem*>& group : Groups())
    {
        int width = 0;
        for (const QLayoutItem* item : group)
            width += item->minimumSize().width();
        widest = qMax(widest, width + spacing() * (int(group.size()) - 1));
    }
    const QMargins margins = contentsMargins();
    // The widest group must fit, since groups are not split, but the result never exceeds the
    // plain row's minimum.
    return QSize(qMin(widest + margins.left() + margins.right(), QHBoxLayout::minimumSize().width()),
                 QHBoxLayout::minimumSize().height());
}

bool WrappingRowLayout::hasHeightForWidth() const
{
    return true;
}

int WrappingRowLayout::heightForWidth(int width) const
{
    if (FitsOnOneLine(width))
        return QHBoxLayout::hasHeightForWidth() ? QHBoxLayout::heightForWidth(width)
                                                : QHBoxLayout::sizeHint().height();
    // A dry run: the lines are measured and no item is moved.
    return Arrange(QRect(0, 0, width, 0), false);
}

int WrappingRowLayout::minimumHeightForWidth(int width) const
{
    return heightForWidth(width);
}

void WrappingRowLayout::setGeometry(const QRect& rect)
{
    if (FitsOnOneLine(rect.width()))
    {
        QHBoxLayout::setGeometry(rect);
        return;
    }
    // Skips the row's own placement and only records the rectangle; Arrange then places the items.
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int WrappingRowLayout::Arrange(const QRect& rect, bool place) const
{
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    const int gap = qMax(0, spacing());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    QList<QPair<QLayoutItem*, QRect>> line;
    const auto endLine = [&]
    {
        // Items are placed only once their line is complete, because each gets the height of the
        // tallest.
        if (place)
            for (const auto& [item, span] : line)
                item->setGeometry(QRect(span.x(), y, span.width(), lineHeight));
        y += lineHeight + gap;
        x = area.x();
        lineHeight = 0;
        line.clear();
    };
    for (const QList<QLayoutItem*>& group : Groups())
    {
        int width = gap * (int(group.size()) - 1);
        for (const QLayoutItem* item : group)
            width += LineWidth(item);
        // In an area 300 wide with gap 10, groups of 180 and 150 need 190 + 150 = 340, so the
        // second wraps. A group too wide for any line still gets one, as an empty line is never
        // ended.
        if (!line.isEmpty() && x + width > area.x() + area.width())
            endLine();
        for (QLayoutItem* item : group)
        {
            const int itemWidth = LineWidth(item);
            line.append({item, QRect(x, 0, itemWidth, 0)});
            x += itemWidth + gap;
            lineHeight = qMax(lineHeight, qMax(item->sizeHint().height(), item->minimumSize().height()));
        }
    }
    if (line.isEmpty())
        return margins.top() + margins.bottom();
    endLine();
    // The last endLine added one gap too many. Two lines of 20 with gap 5 and margins of 9 give 50
    // - 5 + 18 = 63.
    return y - gap - area.y() + margins.top() + margins.bottom();
}

} // namespace Hv::Widget
