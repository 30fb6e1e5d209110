#pragma once

#include "hvwidget_export.h"

#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPen>
#include <QString>

class QPainter;

namespace Hv::Widget
{

// Draws the time ruler above a line-scan picture: given one timestamp per
// picture column (microseconds since the epoch, rising) and the picture's width,
// a width x 90 picture of three tick rows (60 s, 1 s and 0.2 s boundaries).
// A tick is black when its line falls within 3 ms after the boundary, grey when
// later, yellow and wide when the lines around it are more than 100 ms apart
// (a gap in the line timing), red on a major boundary. The upper two rows carry
// local date/time labels.
//
// GetHeader may be called from any thread; calls are served one at a time.
class HVWIDGET_EXPORT TimeTable : public QObject
{
    Q_OBJECT

public:
    TimeTable();
    ~TimeTable() override;

    // A null image for an empty stamp list or a width below 1.
    QImage GetHeader(QList<quint64> stamps, int width);

private:
    QImage MakeHeader(const QList<quint64>& stamps, int width);
    void FillHeader(QImage& image, const QList<quint64>& stamps);
    void FillMarkupRow(QPainter& painter, int top, quint64 step, quint64 majorEvery, quint64 labelEvery,
                       const QString& format, const QList<quint64>& stamps, double pixelsPerLine);

    int _rows;
    int _rowHeight;
    int _height;
    // Microseconds.
    quint64 _preciseLimit;
    quint64 _gapLimit;
    int _labelOffset;

    QPen _precisePen;
    QPen _latePen;
    QPen _gapPen;
    QPen _majorPen;
    QPen _labelPen;
    QPen _leadingLabelPen;

    QMutex _mutex;
};

} // namespace Hv::Widget
