// The time ruler, read back pixel by pixel: which ticks are drawn, in which
// colour and width, and where the labels go.

#include "TimeTable.h"

#include <QImage>
#include <QStandardPaths>
#include <QtTest>

#include <ctime>

using Hv::Widget::TimeTable;

namespace
{
// What a rectangle of the ruler must show: every pixel of the colour, at least
// one, or none.
struct Probe
{
    QRect area;
    QString colour;
    QString rule;
};

bool Matches(QRgb pixel, const QString& colour)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    if (colour == QLatin1String("black"))
        return r < 70 && g < 70 && b < 70;
    if (colour == QLatin1String("grey"))
        return QColor(pixel) == QColor(Qt::gray);
    if (colour == QLatin1String("yellow"))
        return r > 220 && g > 220 && b < 40;
    if (colour == QLatin1String("red"))
        return r > 220 && g < 40 && b < 40;
    if (colour == QLatin1String("blue"))
        return b > 180 && r < 90 && g < 90;
    if (colour == QLatin1String("ink"))
        return !(r > 230 && g > 230 && b > 230);
    return false;
}

// Microsecond stamps from first to last (both included) every step.
QList<quint64> Run(double firstSeconds, double lastSeconds, double stepSeconds)
{
    QList<quint64> stamps;
    const quint64 first = quint64(firstSeconds * 1e6 + 0.5);
    const quint64 last = quint64(lastSeconds * 1e6 + 0.5);
    const quint64 step = quint64(stepSeconds * 1e6 + 0.5);
    for (quint64 stamp = first; stamp <= last; stamp += step)
        stamps.append(stamp);
    return stamps;
}

QList<quint64> Without(QList<quint64> stamps, double first, double last)
{
    stamps.erase(std::remove_if(stamps.begin(), stamps.end(),
                                [&](quint64 s) { return s >= quint64(first * 1e6 + 0.5) && s <= quint64(last * 1e6 + 0.5); }),
                 stamps.end());
    return stamps;
}

// Tick probes: the middle of a row's tick line, and the empty places beside it.
Probe Tick(int x, int top, const QString& colour)
{
    return {QRect(x, top + 10, 1, 10), colour, QStringLiteral("all")};
}
Probe NoTick(int fromX, int toX, int top)
{
    return {QRect(fromX, top + 2, toX - fromX, 2), QStringLiteral("ink"), QStringLiteral("none")};
}
// The band where a row's label text sits (baseline at top + 23).
Probe Text(int fromX, int toX, int top, const QString& colour, const QString& rule)
{
    return {QRect(fromX, top + 8, toX - fromX, 16), colour, rule};
}

constexpr int bottomRow = 60;
constexpr int middleRow = 30;
constexpr int topRow = 0;
} // namespace

Q_DECLARE_METATYPE(QList<Probe>)

class tst_TimeTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void Ruler_data();
    void Ruler();
    void NoPicture_data();
    void NoPicture();
};

void tst_TimeTable::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Labels show local time.
    qputenv("TZ", "UTC");
    tzset();
}

void tst_TimeTable::Ruler_data()
{
    QTest::addColumn<QList<quint64>>("stamps");
    QTest::addColumn<int>("pixelsPerLine");
    QTest::addColumn<QList<Probe>>("probes");

    {
        // 1 ms lines over 11.000 s: black ticks at its line (index 10, x 100) on
        // the 0.2 s and 1 s rows, none on the minute row; 11 s is odd, so no label
        // of its own; the blue leading label on the labelled rows.
        QTest::newRow("precise ticks, leading labels")
            << Run(10.990, 11.010, 0.001) << 10
            << QList<Probe>{Tick(100, bottomRow, "black"), Tick(100, middleRow, "black"),
                            NoTick(2, 208, topRow), NoTick(2, 99, bottomRow), NoTick(102, 208, bottomRow),
                            Text(10, 40, middleRow, "blue", "some"), Text(10, 40, topRow, "blue", "some"),
                            Text(102, 209, middleRow, "ink", "none"), Text(1, 209, bottomRow, "blue", "none")};
    }
    {
        // Without the line at 11.000 s the tick falls on 11.004 s: late, grey.
        QTest::newRow("late ticks grey")
            << Without(Run(10.990, 11.010, 0.001), 11.000, 11.003) << 10
            << QList<Probe>{Tick(100, bottomRow, "grey"), Tick(100, middleRow, "grey"),
                            NoTick(102, 169, bottomRow)};
    }
    {
        // 150 ms between two lines across the 10.2 s boundary: a gap, yellow and 10 pixels wide.
        QList<quint64> stamps{10150000};
        stamps.append(Run(10.300, 10.320, 0.001));
        QTest::newRow("gap tick yellow, 10 pixels")
            << stamps << 20
            << QList<Probe>{{QRect(16, bottomRow + 5, 9, 20), "yellow", "all"},
                            {QRect(27, bottomRow + 5, 10, 20), "yellow", "none"},
                            {QRect(5, bottomRow + 5, 9, 20), "yellow", "none"}};
    }
    {
        // Labelled ticks of 10 s and 12 s 20 pixels apart: the second text goes
        // to 46 pixels right of the first tick (x 10 + 46), not to its own 40.
        // (The first text lies under the gap tick of 11 s, drawn after it.)
        QList<quint64> stamps{9900000, 10000000, 11000000, 12000000};
        stamps.append(Run(12.001, 12.100, 0.001));
        QTest::newRow("crowded label pushed to 46 pixels")
            << stamps << 10
            << QList<Probe>{Tick(10, middleRow, "black"), Text(40, 55, middleRow, "black", "none"),
                            Text(56, 70, middleRow, "black", "some")};
    }
    {
        // First label 30 pixels in: no leading label.
        QTest::newRow("first label at 30: no leading label")
            << Run(9.7, 10.5, 0.1) << 10
            << QList<Probe>{Tick(30, middleRow, "black"), Text(0, 90, middleRow, "blue", "none"),
                            Text(40, 60, middleRow, "black", "some")};
    }
    {
        // First label 60 pixels in: the leading label too, blue at x 10.
        QTest::newRow("first label at 60: leading label")
            << Run(9.4, 10.5, 0.1) << 10
            << QList<Probe>{Tick(60, middleRow, "black"), Text(10, 40, middleRow, "blue", "some"),
                            Text(70, 90, middleRow, "black", "some")};
    }
    {
        // 1000 s is a major boundary of the 0.2 s row: red; not of the 1 s row (10000 s): black.
        QTest::newRow("major boundary red")
            << Run(999.9, 1000.1, 0.1) << 20
            << QList<Probe>{Tick(20, bottomRow, "red"), Tick(20, middleRow, "black")};
    }
    {
        // The same boundary after a gap of 150 ms: the gap wins.
        QList<quint64> stamps{999850000};
        stamps.append(Run(1000.0, 1000.1, 0.05));
        QTest::newRow("major boundary after a gap yellow")
            << stamps << 20 << QList<Probe>{Tick(20, bottomRow, "yellow"), Tick(20, middleRow, "yellow")};
    }
    {
        // One line: no tick anywhere, only the leading labels.
        QTest::newRow("one stamp")
            << QList<quint64>{11000000} << 300
            << QList<Probe>{NoTick(2, 298, bottomRow), NoTick(2, 298, middleRow), NoTick(2, 298, topRow),
                            Text(10, 40, middleRow, "blue", "some"), Text(10, 40, topRow, "blue", "some")};
    }
    {
        // Lines out of order: drawn without a fault, whatever it shows.
        QTest::newRow("stamps out of order")
            << QList<quint64>{12000000, 11000000, 13000000, 10000000, 14000000} << 40 << QList<Probe>{};
    }
}

void tst_TimeTable::Ruler()
{
    QFETCH(QList<quint64>, stamps);
    QFETCH(int, pixelsPerLine);
    QFETCH(QList<Probe>, probes);

    TimeTable table;
    const int width = stamps.size() * pixelsPerLine;
    const QImage ruler = table.GetHeader(stamps, width);
    if (qEnvironmentVariableIsSet("KELVARO_SAVE_RULERS"))
        ruler.save(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')) + ".png");
    QCOMPARE(ruler.size(), QSize(width, 90));
    // Row lines at 0, 30 and 60.
    for (int y : {0, 30, 60})
        QVERIFY(Matches(ruler.pixel(width / 2, y), QStringLiteral("black")) || stamps.size() < 3);

    for (const Probe& probe : probes)
    {
        int matching = 0;
        const QRect area = probe.area.intersected(ruler.rect());
        QVERIFY2(area == probe.area, "probe outside the ruler");
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                matching += Matches(ruler.pixel(x, y), probe.colour) ? 1 : 0;
        const int all = area.width() * area.height();
        const QString what = QStringLiteral("%1 %2 in (%3,%4 %5x%6): %7 of %8")
                                 .arg(probe.rule, probe.colour)
                                 .arg(area.x())
                                 .arg(area.y())
                                 .arg(area.width())
                                 .arg(area.height())
                                 .arg(matching)
                                 .arg(all);
        if (probe.rule == QLatin1String("all"))
            QVERIFY2(matching == all, qPrintable(what));
        else if (probe.rule == QLatin1String("some"))
            QVERIFY2(matching > 0, qPrintable(what));
        else
            QVERIFY2(matching == 0, qPrintable(what));
    }
}

void tst_TimeTable::NoPicture_data()
{
    QTest::addColumn<QList<quint64>>("stamps");
    QTest::addColumn<int>("width");
    QTest::newRow("no stamps") << QList<quint64>{} << 100;
    QTest::newRow("width 0") << QList<quint64>{1, 2} << 0;
    QTest::newRow("negative width") << QList<quint64>{1, 2} << -5;
}

void tst_TimeTable::NoPicture()
{
    QFETCH(QList<quint64>, stamps);
    QFETCH(int, width);
    TimeTable table;
    QVERIFY(table.GetHeader(stamps, width).isNull());
}

QTEST_MAIN(tst_TimeTable)
#include "tst_TimeTable.moc"
