/*
 * Draws a label's text shortened in the middle when it does not fit. Painting and ShownText share
 * the same two steps: ReadableText gives the plain text and TextArea the room for it, so what is
 * reported matches what is drawn. A text that fits is left to QLabel.
 */
#include "ElidedLabel.h"

#include <QMovie>
#include <QPainter>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>

namespace Hv::Widget
{

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {}

ElidedLabel::~ElidedLabel() = default;

QSize ElidedLabel::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    // A picture or an animation cannot be shortened, so it keeps QLabel's own minimum.
    if (!pixmap(Qt::ReturnByValue).isNull() || movie())
        return hint;
    // Room for the ellipsis, with a text or without: whatever more the text would take,
    // the layout gives or not.
    const QMargins frame = contentsMargins();
    // An indent of -1 (none set) counts as 0; a margin of 2 adds 4, for both sides.
    hint.setWidth(fontMetrics().horizontalAdvance(QChar(0x2026)) + frame.left() + frame.right() +
                  2 * margin() + qMax(indent(), 0));
    return hint;
}

QString ElidedLabel::ShownText() const
{
    const QString whole = ReadableText(nullptr);
    return fontMetrics().elidedText(whole, Qt::ElideMiddle, TextArea().width());
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    QColor colour;
    const QString whole = ReadableText(&colour);
    const QRect area = TextArea();
    const QString shown = fontMetrics().elidedText(whole, Qt::ElideMiddle, area.width());
    // An empty text also covers a label that shows a picture.
    if (whole.isEmpty() || shown == whole)
    {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    QPalette colours = palette();
    if (colour.isValid())
        colours.setColor(foregroundRole(), colour);
    style()->drawItemText(&painter, area, int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          colours, isEnabled(), shown, foregroundRole());
}

QRect ElidedLabel::TextArea() const
{
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int shift = indent();
    // A negative indent on a framed label means half the width of an "x", as QLabel itself reckons
    // it.
    if (shift < 0 && frameWidth() > 0)
        shift = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (shift > 0)
    {
        // A centred text gets no indent; in a right-to-left layout the visual side is the mirrored
        // one.
        const Qt::Alignment side = QStyle::visualAlignment(layoutDirection(), alignment());
        if (side & Qt::AlignLeft)
            area.setLeft(area.left() + shift);
        else if (side & Qt::AlignRight)
            area.setRight(area.right() - shift);
    }
    return area;
}

QString ElidedLabel::ReadableText(QColor* colour) const
{
    const bool rich =
        textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    if (!rich)
        return text();
    QTextDocument document;
    document.setDefaultFont(font());
    document.setHtml(text());
    if (colour)
    {
        QTextCursor cursor(&document);
        // charFormat() describes the character before the cursor, so the cursor first steps over
        // the first one.
        cursor.movePosition(QTextCursor::NextCharacter);
        const QTextCharFormat format = cursor.charFormat();
        if (format.hasProperty(QTextFormat::ForegroundBrush))
            *colour = format.foreground().color();
    }
    return document.toPlainText();
}

} // namespace Hv::Widget
