#include "tool/Diafilmer.h"

#include <QByteArray>
#include <QStandardPaths>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>

using Hv::Entity::DeviceFrame;
using Hv::Entity::VideoRotation;
using Hv::Tool::Diafilmer;

namespace
{
using Times = QList<quint64>;

// A line frame: width pixels by lines lines, one timestamp per line (first, first + 1,
// ...). Each pixel's bytes are (tag, line, column), so a strip shows where every byte came from.
DeviceFrame LineFrame(int width, int lines, quint64 first, int tag = 0)
{
    DeviceFrame frame;
    frame.Kind = 1;
    frame.Width = width;
    frame.Height = lines;
    frame.Size = width * lines * 3;
    frame.InitializeFrame();
    uchar* pixel = frame.GetPixels();
    for (int line = 0; line < lines; ++line)
    {
        for (int column = 0; column < width; ++column, pixel += 3)
        {
            pixel[0] = uchar(tag);
            pixel[1] = uchar(line);
            pixel[2] = uchar(column);
        }
        frame.Timestamps.append(first + quint64(line));
    }
    return frame;
}

QByteArray Pixels(const DeviceFrame& frame)
{
    if (frame.GetPixels() == nullptr)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(frame.GetPixels()), frame.Size);
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(value));
    return bytes;
}

// Runs the call on a thread of its own: a lock left held by an earlier throw shows as a
// call that never returns instead of a test that hangs.
bool ReturnsWithin(const std::function<void()>& call, int milliseconds = 5000)
{
    std::unique_ptr<QThread> thread(QThread::create(call));
    thread->start();
    if (thread->wait(milliseconds))
        return true;
    // Left running on purpose: it is stuck on the lock and cannot be stopped.
    thread.release();
    return false;
}
} // namespace

class DiafilmerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void strip_data();
    void strip();
    void ordering_data();
    void ordering();
    void cap_data();
    void cap();
    void emptyStrip();
    void unwrittenRotations_data();
    void unwrittenRotations();
    void unknownRotationReleasesTheLock();
    void misfitFramesWriteNothing_data();
    void misfitFramesWriteNothing();
    void framesAreSharedNotCopied();
    void addWhileReading();
};

void DiafilmerTest::strip_data()
{
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<bool>("lineTiming");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<Times>("times");

    // Two 3x2 frames, tag 1 at 100 and tag 2 at 200, turned a quarter turn
    // counter-clockwise: a line's last pixel goes to the top row, and the lines
    // follow one another from left to right. The width and height handed to
    // SetParameters never shape the strip.
    QTest::newRow("in order, first time only") << QList<int>{1, 2} << false << 0 << 0 << Times{100};
    QTest::newRow("in order, every line's time")
        << QList<int>{1, 2} << true << 0 << 0 << Times{100, 101, 200, 201};
    QTest::newRow("out of order") << QList<int>{2, 1} << true << 0 << 0 << Times{100, 101, 200, 201};
    QTest::newRow("set-up size ignored") << QList<int>{2, 1} << false << 7 << 9 << Times{100};
}

void DiafilmerTest::strip()
{
    QFETCH(QList<int>, order);
    QFETCH(bool, lineTiming);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(Times, times);

    Diafilmer diafilmer;
    diafilmer.SetParameters(VideoRotation::CounterClockwise90, width, height, lineTiming);
    for (int tag : order)
        diafilmer.AddFrame(LineFrame(3, 2, quint64(tag) * 100, tag));
    QCOMPARE(diafilmer.Count(), 4);

    const DeviceFrame strip = diafilmer.GetDiafilm();
    QCOMPARE(strip.Kind, 2);
    QCOMPARE(strip.Width, 4);
    QCOMPARE(strip.Height, 3);
    QCOMPARE(strip.Size, 4 * 3 * 3);
    QCOMPARE(strip.Timestamps, times);
    // Rows of 4 pixels (line count x 3 bytes), top to bottom.
    const QByteArray expected = Bytes({
        1, 0, 2, 1, 1, 2, 2, 0, 2, 2, 1, 2, // column 2 of every line
        1, 0, 1, 1, 1, 1, 2, 0, 1, 2, 1, 1, // column 1
        1, 0, 0, 1, 1, 0, 2, 0, 0, 2, 1, 0, // column 0
    });
    QCOMPARE(Pixels(strip), expected);
}

void DiafilmerTest::ordering_data()
{
    QTest::addColumn<Times>("firsts");
    QTest::addColumn<int>("count");
    QTest::addColumn<Times>("times");

    QTest::newRow("out of order") << Times{300, 100, 200} << 6 << Times{100, 101, 200, 201, 300, 301};
    QTest::newRow("repeated time ignored, not counted")
        << Times{300, 100, 200, 200} << 6 << Times{100, 101, 200, 201, 300, 301};
    QTest::newRow("repeat of the newest") << Times{100, 200, 200} << 4 << Times{100, 101, 200, 201};
    QTest::newRow("repeat of the oldest") << Times{100, 200, 100} << 4 << Times{100, 101, 200, 201};
    // Compared as unsigned numbers: the largest time is the newest, not a negative one.
    QTest::newRow("beyond the signed range")
        << Times{Q_UINT64_C(0xFFFFFFFFFFFFFF00), 5} << 4
        << Times{5, 6, Q_UINT64_C(0xFFFFFFFFFFFFFF00), Q_UINT64_C(0xFFFFFFFFFFFFFF01)};
}

void DiafilmerTest::ordering()
{
    QFETCH(Times, firsts);
    QFETCH(int, count);
    QFETCH(Times, times);

    Diafilmer diafilmer;
    diafilmer.SetParameters(VideoRotation::CounterClockwise90, 0, 0, true);
    for (quint64 first : firsts)
        diafilmer.AddFrame(LineFrame(2, 2, first));
    QCOMPARE(diafilmer.Count(), count);
    const DeviceFrame strip = diafilmer.GetDiafilm();
    QCOMPARE(strip.Timestamps, times);
    QCOMPARE(strip.Width, count);
}

void DiafilmerTest::cap_data()
{
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<int>("count");
    // First time of the oldest frame kept; frame k starts at k x 10000.
    QTest::addColumn<quint64>("oldest");

    QTest::newRow("three 1000-line frames keep two")
        << QList<int>{1000, 1000, 1000} << 2000 << quint64(10000);
    QTest::newRow("exactly at the cap") << QList<int>{1000, 1000, 500} << 2500 << quint64(0);
    QTest::newRow("one over the cap") << QList<int>{1000, 1000, 501} << 1501 << quint64(10000);
    QTest::newRow("the frame just added is evicted") << QList<int>{2600} << 0 << quint64(0);
    QTest::newRow("a large frame sweeps the older ones")
        << QList<int>{100, 100, 2500} << 2500 << quint64(20000);
    QTest::newRow("frames without a timestamp are not counted")
        << QList<int>{0, 1000, 0} << 1000 << quint64(10000);
}

void DiafilmerTest::cap()
{
    QFETCH(QList<int>, lines);
    QFETCH(int, count);
    QFETCH(quint64, oldest);

    Diafilmer diafilmer;
    for (int k = 0; k < lines.size(); ++k)
    {
        if (lines.at(k) == 0)
        {
            // A picture without any line time: no place in the order.
            DeviceFrame untimed = LineFrame(4, 1, 0);
            untimed.Timestamps.clear();
            diafilmer.AddFrame(untimed);
            continue;
        }
        diafilmer.AddFrame(LineFrame(4, lines.at(k), quint64(k) * 10000));
    }
    QCOMPARE(diafilmer.Count(), count);
    const DeviceFrame strip = diafilmer.GetDiafilm();
    QCOMPARE(strip.Timestamps, Times{oldest});
    if (count > 0)
    {
        QCOMPARE(strip.Width, count);
        QCOMPARE(strip.Size, count * 4 * 3);
    }
}

void DiafilmerTest::emptyStrip()
{
    Diafilmer diafilmer;
    for (int pass = 0; pass < 2; ++pass)
    {
        const DeviceFrame strip = diafilmer.GetDiafilm();
        QCOMPARE(strip.Kind, 0);
        QCOMPARE(strip.Timestamps, Times{0});
        QCOMPARE(strip.Size, 0);
        QVERIFY(strip.GetPixels() == nullptr);
        QCOMPARE(diafilmer.Count(), 0);
        // Emptied again: the same as a new one.
        diafilmer.AddFrame(LineFrame(3, 2, 100));
        diafilmer.Clear();
    }
}

void DiafilmerTest::unwrittenRotations_data()
{
    QTest::addColumn<VideoRotation>("rotation");
    QTest::newRow("none") << VideoRotation::NoRotation;
    QTest::newRow("clockwise") << VideoRotation::Clockwise90;
    QTest::newRow("mirror") << VideoRotation::Mirror;
}

void DiafilmerTest::unwrittenRotations()
{
    QFETCH(VideoRotation, rotation);

    Diafilmer diafilmer;
    diafilmer.SetParameters(rotation, 0, 0, false);
    diafilmer.AddFrame(LineFrame(5, 3, 100));
    diafilmer.AddFrame(LineFrame(5, 2, 200));
    const DeviceFrame strip = diafilmer.GetDiafilm();
    QCOMPARE(strip.Kind, 2);
    QCOMPARE(strip.Size, 5 * 5 * 3);
    QVERIFY(strip.GetPixels() != nullptr);
    QCOMPARE(strip.Timestamps, Times{100});
    // Only the counter-clockwise turn lays the frames in and gives the strip its shape.
    QCOMPARE(strip.Width, 0);
    QCOMPARE(strip.Height, 0);
}

void DiafilmerTest::unknownRotationReleasesTheLock()
{
    Diafilmer diafilmer;
    diafilmer.SetParameters(static_cast<VideoRotation>(5), 0, 0, false);
    diafilmer.AddFrame(LineFrame(3, 2, 100));

    int thrown = 0;
    try
    {
        diafilmer.GetDiafilm();
    }
    catch (int value)
    {
        thrown = value;
    }
    QCOMPARE(thrown, 1);
    int count = -1;
    QVERIFY(ReturnsWithin([&] { count = diafilmer.Count(); }));
    QCOMPARE(count, 2);
}

void DiafilmerTest::misfitFramesWriteNothing_data()
{
    QTest::addColumn<DeviceFrame>("misfit");

    // Held after a good 3-wide line frame of two lines.
    DeviceFrame areaScan = LineFrame(3, 2, 500);
    areaScan.Timestamps = Times{500};
    QTest::newRow("area-scan picture: one time, many rows") << areaScan;

    QTest::newRow("wider than the strip is high") << LineFrame(4, 2, 500);
    QTest::newRow("narrower than the strip is high") << LineFrame(2, 2, 500);

    DeviceFrame shortSize = LineFrame(3, 2, 500);
    shortSize.Size -= 3;
    QTest::newRow("size short of width x height x 3") << shortSize;

    DeviceFrame moreLines = LineFrame(3, 2, 500);
    moreLines.Timestamps.append(502);
    QTest::newRow("more times than rows") << moreLines;

    DeviceFrame bare;
    bare.Width = 3;
    bare.Height = 2;
    bare.Size = 18;
    bare.Timestamps = Times{500, 501};
    QTest::newRow("no pixels") << bare;
}

void DiafilmerTest::misfitFramesWriteNothing()
{
    QFETCH(DeviceFrame, misfit);

    for (bool misfitFirst : {false, true})
    {
        Diafilmer diafilmer;
        diafilmer.SetParameters(VideoRotation::CounterClockwise90, 0, 0, true);
        if (misfitFirst)
            misfit.Timestamps.first() = 50;
        else
            misfit.Timestamps.first() = 500;
        diafilmer.AddFrame(LineFrame(3, 2, 100));
        diafilmer.AddFrame(misfit);

        // Any write past the strip would show under the address sanitizer.
        int thrown = 0;
        try
        {
            diafilmer.GetDiafilm();
        }
        catch (int value)
        {
            thrown = value;
        }
        QCOMPARE(thrown, 1);
        QVERIFY(ReturnsWithin([&] { diafilmer.Clear(); }));
        diafilmer.AddFrame(LineFrame(3, 2, 100));
        QCOMPARE(diafilmer.GetDiafilm().Width, 2);
    }
}

void DiafilmerTest::framesAreSharedNotCopied()
{
    Diafilmer diafilmer;
    DeviceFrame frame = LineFrame(2, 1, 100);
    diafilmer.AddFrame(frame);
    // Written after adding: the strip shows it, since the held frame shares these pixels.
    frame.GetPixels()[0] = 77;
    const DeviceFrame strip = diafilmer.GetDiafilm();
    // The line's first pixel ends up in the bottom row.
    QCOMPARE(int(strip.GetPixels()[3]), 77);
    QVERIFY(strip.GetPixels() != frame.GetPixels());
}

void DiafilmerTest::addWhileReading()
{
    constexpr int width = 1920;
    constexpr int lines = 8;
    constexpr int frames = 600;

    Diafilmer diafilmer;
    diafilmer.SetParameters(VideoRotation::CounterClockwise90, 0, 0, true);
    // One permit for every frame added.
    QSemaphore added;
    std::unique_ptr<QThread> feeder(QThread::create(
        [&]
        {
            for (int k = 0; k < frames; ++k)
            {
                diafilmer.AddFrame(LineFrame(width, lines, quint64(k) * 1000, k));
                added.release();
            }
        }));
    feeder->start();

    int taken = 0;
    QString fault;
    while (fault.isEmpty())
    {
        const DeviceFrame strip = diafilmer.GetDiafilm();
        if (strip.Kind != 0)
        {
            // One consistent state: the shape, the times and the pixels of one set of frames.
            if (strip.Height != width || strip.Width > Diafilmer::LineCap ||
                strip.Width != strip.Timestamps.size() || strip.Size != strip.Width * width * 3)
                fault = QStringLiteral("strip %1x%2 with %3 times")
                            .arg(strip.Width)
                            .arg(strip.Height)
                            .arg(strip.Timestamps.size());
            for (int column = 1; fault.isEmpty() && column < strip.Timestamps.size(); ++column)
            {
                if (strip.Timestamps.at(column) <= strip.Timestamps.at(column - 1))
                    fault = QStringLiteral("times out of order at column %1").arg(column);
            }
            // The bottom row holds each line's first pixel: (frame tag, line, 0).
            const uchar* bottom = strip.GetPixels() + qsizetype(width - 1) * strip.Width * 3;
            for (int column = 0; fault.isEmpty() && column < strip.Width; ++column)
            {
                const quint64 time = strip.Timestamps.at(column);
                if (bottom[column * 3] != uchar(time / 1000) || bottom[column * 3 + 1] != uchar(time % 1000))
                    fault = QStringLiteral("column %1 is not the line of time %2").arg(column).arg(time);
            }
        }
        if (taken == frames)
            break;
        // The next read waits for the feeder's next frames: a reader that takes the lock
        // again the moment it lets it go can keep the feeder from ever getting it.
        const int more = qMin(frames - taken, qMax(frames / 30, added.available()));
        added.acquire(more);
        taken += more;
    }
    QVERIFY(feeder->wait(60000));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(diafilmer.Count(), Diafilmer::LineCap / lines * lines);
}

QTEST_GUILESS_MAIN(DiafilmerTest)
#include "tst_Diafilmer.moc"
