#pragma once

// Shared pieces of the recorder tests: pictures that tell their frame index,
// capture times with jitter, and a recorder opened up for inspection.

#include "GStreamerRecorder.h"
#include "RecordingReadBack.h"
#include "entity/DeviceFrame.h"

#include <QByteArray>
#include <QStandardPaths>
#include <QThreadPool>
#include <QtGlobal>

#include <cstdlib>
#include <time.h>

namespace Fixture
{

// Every recorder test program starts so: its own settings, local time pinned (the
// time track is local time), and room in the pool for the engine's loops.
inline void PrepareRecorderTests()
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QThreadPool::globalInstance()->setMaxThreadCount(qMax(8, QThreadPool::globalInstance()->maxThreadCount()));
}

// 1,600,000,000,123,456 µs: a capture time whose timing text is known.
constexpr quint64 FirstTime = Q_UINT64_C(1600000000123456);

// A flat picture whose colour names its index (256 indexes apart), kept in the
// middle of the range where the trip through I420 and JPEG is nearly exact.
inline void FrameColour(int index, uchar rgb[3])
{
    rgb[0] = uchar(48 + (index % 8) * 20);
    rgb[1] = uchar(48 + ((index / 8) % 8) * 20);
    rgb[2] = uchar(48 + ((index / 64) % 4) * 40);
}

// A picture of one colour all over.
inline Hv::Entity::DeviceFrame MakeFlatFrame(int width, int height, const uchar rgb[3])
{
    Hv::Entity::DeviceFrame frame;
    frame.Kind = 1;
    frame.Width = width;
    frame.Height = height;
    frame.InitializeFrame(width * height * 3);
    uchar* pixels = frame.GetPixels();
    for (int i = 0; i < width * height; ++i)
    {
        pixels[3 * i] = rgb[0];
        pixels[3 * i + 1] = rgb[1];
        pixels[3 * i + 2] = rgb[2];
    }
    return frame;
}

inline Hv::Entity::DeviceFrame MakeFrame(int width, int height, int index)
{
    uchar rgb[3];
    FrameColour(index, rgb);
    return MakeFlatFrame(width, height, rgb);
}

// The largest difference of any channel of any pixel from the colour; -1 when
// the decoded picture is not whole.
inline int FlatError(const QByteArray& decoded, int width, int height, const int rgb[3])
{
    if (decoded.size() != width * height * 3)
        return -1;
    const auto* pixels = reinterpret_cast<const uchar*>(decoded.constData());
    int worst = 0;
    for (int i = 0; i < width * height * 3; ++i)
        worst = qMax(worst, std::abs(int(pixels[i]) - rgb[i % 3]));
    return worst;
}

// True when the decoded picture is whole and is the picture of that index:
// every pixel within the JPEG's error of its colour. Files written before the
// pictures were stored full range come back as 16 + v × 219 / 255 (limited).
inline bool IsFrame(const QByteArray& decoded, int width, int height, int index, bool limited = false)
{
    uchar rgb[3];
    FrameColour(index, rgb);
    int expected[3];
    for (int c = 0; c < 3; ++c)
        expected[c] = limited ? 16 + (rgb[c] * 219 + 127) / 255 : rgb[c];
    const int error = FlatError(decoded, width, height, expected);
    return error >= 0 && error <= 5;
}

// Capture time of frame k at the rate: the nominal interval plus up to 0.9 ms of
// jitter either way, and a gap before frame `gapAt` (a new segment).
inline quint64 CaptureTime(int index, int rate, int gapAt = -1)
{
    const quint64 interval = rate > 0 ? quint64(1000000 / rate) : 40000;
    const qint64 jitter = qint64((index * 7919) % 1801) - 900;
    quint64 time = FirstTime + quint64(index) * interval + quint64(qint64(900) + jitter);
    if (gapAt >= 0 && index >= gapAt)
        time += 2000000;
    return time;
}

// The recorder with its pipeline and elements within a test's reach.
class Recorder : public Hv::Module::Utility::Video::GStreamerRecorder
{
public:
    GstElement* Pipeline() const
    {
        return _pipeline;
    }
    GstElement* Element(const char* name) const
    {
        return _pipeline == nullptr ? nullptr : gst_bin_get_by_name(GST_BIN(_pipeline), name);
    }
    QList<Hv::Exception::MessageHandler> Warnings() const
    {
        return GetWarnings();
    }
    // Before the first frame: the file sink writes to this place instead (the
    // recorder still names its own file). "/dev/full" fails every write with
    // ENOSPC, exactly as a full disk does.
    void SendWritesTo(const char* location) const
    {
        GstElement* sink = Element("Recorder");
        // Locked, so that the pipeline's own state change cannot reopen the file meanwhile.
        gst_element_set_locked_state(sink, TRUE);
        gst_element_set_state(sink, GST_STATE_NULL);
        g_object_set(sink, "location", location, nullptr);
        gst_element_set_locked_state(sink, FALSE);
        gst_element_sync_state_with_parent(sink);
        gst_object_unref(sink);
    }
};

} // namespace Fixture
