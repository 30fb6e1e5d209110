/*
 * Paints a time ruler by walking the timestamps once per row and drawing a tick where time has
 * passed a multiple of that row's step. GetHeader takes the lock and checks the input, MakeHeader
 * allocates the picture, and FillHeader draws the frame and has FillMarkupRow fill each row. Pens
 * and measures are set in the constructor and only read afterwards.
 */
#include "TimeTable.h"

#include <QDateTime>
#include <QFont>
#include <QGuiApplication>
#include <QMutexLocker>
#include <QPainter>

namespace Hv::Widget
{

namespace
{
QPen SolidPen(const QColor& colour, int width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QString LocalTime(quint64 stamp, const QString& format)
{
    // Stamps are in microseconds and QDateTime takes milliseconds.
    return QDateTime::fromMSecsSinceEpoch(qint64(stamp / 1000)).toString(format);
}
} // namespace

// The height is three rows of 30, and FillHeader passes the row tops 60, 30 and 0 as plain
// numbers; a change to one needs the others changed too.
TimeTable::TimeTable()
    : _rows(3), _rowHeight(30), _height(90), _preciseLimit(3000), _gapLimit(100000), _labelOffset(10),
      _precisePen(SolidPen(Qt::black, 3)), _latePen(SolidPen(Qt::gray, 3)), _gapPen(SolidPen(Qt::yellow, 10)),
      _majorPen(SolidPen(Qt::red, 3)), _labelPen(SolidPen(Qt::black, 3)), _leadingLabelPen(SolidPen(Qt::blue, 3))
{
}

TimeTable::~TimeTable() = default;

QImage TimeTable::GetHeader(QList<quint64> stamps, int width)
{
    // The lock is held until the picture is finished.
    QMutexLocker lock(&_mutex);
    if (stamps.isEmpty() || width < 1)
        return QImage();
    return MakeHeader(stamps, width);
}

QImage TimeTable::MakeHeader(const QList<quint64>& stamps, int width)
{
    QImage image(width, _height, QImage::Format_RGB888);
    // A width beyond what memory allows gives a null image; nothing to draw on.
    if (image.isNull())
        return image;
    FillHeader(image, stamps);
    return image;
}

void TimeTable::FillHeader(QImage& image, const QList<quint64>& stamps)
{
    const int width = image.width();
    QPainter painter(&image);
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.setPen(_precisePen);
    painter.setFont(QFont(QGuiApplication::font().family(), 10));
    painter.drawRect(0, 0, width, _height);
    for (int row = 0; row < _rows; ++row)
        painter.drawLine(0, _rowHeight * row, width, _rowHeight * row);

    const double pixelsPerLine = double(width) / double(stamps.size());
    // Periods are multiples of the step: here 200000 times 5000 makes a major tick every 1000 s,
    // and the zero turns labels off. The next row is labelled every 2 s, the top one every minute.
    FillMarkupRow(painter, 60, 200000, 5000, 0, QString(), stamps, pixelsPerLine);
    FillMarkupRow(painter, 30, 1000000, 10000, 2, QStringLiteral("ss"), stamps, pixelsPerLine);
    FillMarkupRow(painter, 0, 60000000, 1000, 1, QStringLiteral("yyyy/MM/dd HH:mm:ss"), stamps, pixelsPerLine);
}

void TimeTable::FillMarkupRow(QPainter& painter, int top, quint64 step, quint64 majorEvery, quint64 labelEvery,
                              const QString& format, const QList<quint64>& stamps, double pixelsPerLine)
{
    const int bottom = top + _rowHeight;
    const int baseline = bottom - _rowHeight / 4;
    const quint64 majorPeriod = step * majorEvery;
    const quint64 labelPeriod = step * labelEvery;
    // Room is reckoned at 23 pixels per format character: 46 for "ss", 437 for the full date and
    // time.
    const int labelSpacing = int(format.size()) * 23;

    const quint64 first = stamps.first();
    // Rounds down to a multiple of the step: 1234567 with step 200000 gives 1200000.
    quint64 previousBoundary = first - first % step;
    quint64 previousStamp = first;
    int lastLabelX = -1;
    int firstLabelX = -1;

    for (int i = 0; i < stamps.size(); ++i)
    {
        const quint64 stamp = stamps.at(i);
        const quint64 remainder = stamp % step;
        const quint64 boundary = stamp - remainder;
        // Only when a boundary lies between the previous line and this one; so
        // the first line never gets a tick, and lines out of order get none.
        if (boundary > previousBoundary)
        {
            // The order of the tests is the order of rank: a gap hides a major tick, and a major
            // tick hides how late its line came.
            if (i > 0 && stamp - previousStamp > _gapLimit)
                painter.setPen(_gapPen);
            else if (majorPeriod != 0 && boundary % majorPeriod == 0)
                painter.setPen(_majorPen);
            else if (remainder < _preciseLimit)
                painter.setPen(_precisePen);
            else
                painter.setPen(_latePen);
            const int x = int(i * pixelsPerLine);
            painter.drawLine(x, top, x, bottom);

            if (labelPeriod != 0 && boundary % labelPeriod == 0)
            {
                painter.setPen(_labelPen);
                int textX = x + _labelOffset;
                // With ticks at 100 and 120 in the "ss" row, the text would start at 130, only 30
                // from the last tick, so it moves to 146.
                if (lastLabelX != -1 && textX - lastLabelX < labelSpacing)
                    textX = lastLabelX + labelSpacing;
                painter.drawText(textX, baseline, LocalTime(stamp, format));
                // Spacing counts from the tick, not from where the text went.
                lastLabelX = x;
                if (firstLabelX == -1)
                    firstLabelX = x;
            }
            previousBoundary = boundary;
        }
        previousStamp = stamp;
    }

    // When the row has no label, or its first one leaves enough room on the left, the time of the
    // first line is written at the left edge.
    if (labelPeriod != 0 && (lastLabelX == -1 || firstLabelX > labelSpacing))
    {
        painter.setPen(_leadingLabelPen);
        painter.drawText(_labelOffset, baseline, LocalTime(first, format));
    }
}

} // namespace Hv::Widget
