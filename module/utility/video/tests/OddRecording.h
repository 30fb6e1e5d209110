#pragma once

// Writes recording files the recorder never would: a track missing, no segment
// descriptor on the last frame, the older 16-digit millisecond timing, a frame
// rate of 0, timing that is not hexadecimal. A plain appsrc pipeline into the
// Matroska muxer, the tracks in the recorder's order.

#include "PlaybackFixture.h"
#include "RecorderFixture.h"
#include "RecordingFormat.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

namespace Fixture
{

struct OddRecording
{
    int Rate = 25;
    // Rate written into the video caps (0 for a file without one).
    int CapsRate = 25;
    int Frames = 12;
    int SecondSegment = 7;
    bool ContentTrack = true;
    bool MetadataTrack = true;
    bool ContentOnLastFrame = true;
    // The last frame's descriptor has a field that is not a number.
    bool GarbageOnLastFrame = false;
    bool Legacy = false;
    bool BadTiming = false;
    // 16 digits whose milliseconds overflow as microseconds.
    bool LegacyOverflow = false;
    // The first segment's frames claim to begin where the second one does.
    bool SegmentsOverlap = false;
    // A frame whose JPEG is replaced by bytes no decoder accepts; -1 for none.
    int DamagedFrame = -1;
    // Pictures stored as the converter's default limited range (16-235), as
    // older recordings were.
    bool LimitedRange = false;

    // Capture time of frame k in µs (whole milliseconds, so a legacy file holds it exactly).
    quint64 Time(int k) const
    {
        quint64 time = FirstTime / 1000 * 1000 + quint64(k) * quint64(1000000 / qMax(1, Rate)) / 1000 * 1000;
        if (k >= SecondSegment)
            time += 2000000;
        return time;
    }

    QByteArray TimingText(int k) const
    {
        if (BadTiming)
            return QByteArray("0005AF3107A4G1C0XYZ0");
        if (LegacyOverflow)
            return QByteArray("FFFFFFFFFFFFFFFF");
        if (Legacy)
            return QByteArray::number(Time(k) / 1000, 16).toUpper().rightJustified(16, '0');
        return Hv::Module::Utility::Video::RecordingFormat::TimingText(Time(k));
    }

    QByteArray ContentText(int k) const
    {
        if (GarbageOnLastFrame && k == Frames - 1)
            return QByteArray("2;x7;12;");
        const int segment = k >= SecondSegment ? 2 : 1;
        const int first = k >= SecondSegment || SegmentsOverlap ? SecondSegment : 0;
        const quint64 start = Time(first) / (Legacy ? 1000 : 1);
        return Hv::Module::Utility::Video::RecordingFormat::ContentText(quint64(segment), quint64(first),
                                                                        start);
    }

    quint64 FrameDuration() const { return Hv::Module::Utility::Video::RecordingFormat::FrameDuration(Rate); }

    // Keeps the JPEG's start of image, then garbage.
    static GstPadProbeReturn Damage(GstPad*, GstPadProbeInfo* info, gpointer data)
    {
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        if (GST_BUFFER_PTS(buffer) != *static_cast<quint64*>(data))
            return GST_PAD_PROBE_OK;
        buffer = gst_buffer_make_writable(buffer);
        GstMapInfo map;
        if (gst_buffer_map(buffer, &map, GST_MAP_WRITE))
        {
            for (gsize i = 2; i < map.size; ++i)
                map.data[i] = guint8(0xA5 ^ i);
            gst_buffer_unmap(buffer, &map);
        }
        GST_PAD_PROBE_INFO_DATA(info) = buffer;
        return GST_PAD_PROBE_OK;
    }

    // True when the whole file was written.
    bool Write(const QString& path) const
    {
        gst_init(nullptr, nullptr);
        GstElement* pipeline = gst_pipeline_new("OddRecording");
        GstElement* muxer = gst_element_factory_make("matroskamux", nullptr);
        GstElement* sink = gst_element_factory_make("filesink", nullptr);
        g_object_set(sink, "location", path.toUtf8().constData(), nullptr);
        gst_bin_add_many(GST_BIN(pipeline), muxer, sink, nullptr);
        gst_element_link(muxer, sink);

        GstElement* video = gst_element_factory_make("appsrc", nullptr);
        GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
        GstElement* encoder = gst_element_factory_make("jpegenc", nullptr);
        GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGB", "width",
                                            G_TYPE_INT, PlaybackWidth, "height", G_TYPE_INT, PlaybackHeight,
                                            "framerate", GST_TYPE_FRACTION, CapsRate, 1, nullptr);
        g_object_set(video, "caps", caps, "format", GST_FORMAT_TIME, "max-bytes", guint64(0), nullptr);
        gst_caps_unref(caps);
        gst_bin_add_many(GST_BIN(pipeline), video, convert, encoder, nullptr);
        // I420 pictures, as the recorder encodes them.
        GstCaps* planar = LimitedRange
                              ? gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "I420", nullptr)
                              : gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "I420",
                                                    "colorimetry", G_TYPE_STRING, "1:4:0:0", nullptr);
        gst_element_link(video, convert);
        gst_element_link_filtered(convert, encoder, planar);
        gst_caps_unref(planar);
        if (DamagedFrame >= 0)
        {
            GstPad* encoded = gst_element_get_static_pad(encoder, "src");
            gst_pad_add_probe(encoded, GST_PAD_PROBE_TYPE_BUFFER, &OddRecording::Damage,
                              new quint64(quint64(DamagedFrame) * FrameDuration()),
                              [](gpointer data) { delete static_cast<quint64*>(data); });
            gst_object_unref(encoded);
        }
        gst_element_link_pads(encoder, "src", muxer, "video_%u");

        // Titles, time, timing, content, metadata: the demuxer numbers the text
        // tracks in the order they are written.
        QList<int> texts{0, 1, 2};
        if (ContentTrack)
            texts << 3;
        if (MetadataTrack)
            texts << 4;
        QList<GstElement*> sources;
        for (int i = 0; i < texts.size(); ++i)
        {
            GstElement* source = gst_element_factory_make("appsrc", nullptr);
            GstCaps* text = gst_caps_new_simple("text/x-raw", "format", G_TYPE_STRING, "utf8", nullptr);
            g_object_set(source, "caps", text, "format", GST_FORMAT_TIME, "max-bytes", guint64(0), nullptr);
            gst_caps_unref(text);
            gst_bin_add(GST_BIN(pipeline), source);
            const QByteArray padName = "subtitle_" + QByteArray::number(i);
            gst_element_link_pads(source, "src", muxer, padName.constData());
            sources << source;
        }
        gst_element_set_state(pipeline, GST_STATE_PLAYING);

        const quint64 d = FrameDuration();
        const auto push = [d](GstElement* source, const QByteArray& bytes, int k)
        {
            GstBuffer* buffer = gst_buffer_new_allocate(nullptr, gsize(bytes.size()), nullptr);
            gst_buffer_fill(buffer, 0, bytes.constData(), gsize(bytes.size()));
            GST_BUFFER_PTS(buffer) = quint64(k) * d;
            GST_BUFFER_DURATION(buffer) = d;
            gst_app_src_push_buffer(GST_APP_SRC(source), buffer);
        };
        for (int k = 0; k < Frames; ++k)
        {
            const Hv::Entity::DeviceFrame frame = MakeFrame(PlaybackWidth, PlaybackHeight, k);
            push(video, QByteArray(reinterpret_cast<const char*>(frame.GetPixels()), frame.Size), k);
            for (int i = 0; i < texts.size(); ++i)
            {
                QByteArray bytes;
                switch (texts.at(i))
                {
                case 0:
                    bytes = "Title";
                    break;
                case 1:
                    bytes = Hv::Module::Utility::Video::RecordingFormat::TimeText(Time(k));
                    break;
                case 2:
                    bytes = TimingText(k);
                    break;
                case 3:
                    if (k == Frames - 1 && !ContentOnLastFrame)
                        continue;
                    bytes = ContentText(k);
                    break;
                default:
                    bytes = PlaybackMetadata().ToJSON().toUtf8();
                    break;
                }
                push(sources.at(i), bytes, k);
            }
        }
        gst_app_src_end_of_stream(GST_APP_SRC(video));
        for (GstElement* source : sources)
            gst_app_src_end_of_stream(GST_APP_SRC(source));
        GstBus* bus = gst_element_get_bus(pipeline);
        GstMessage* message = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND,
                                                         GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        const bool done = message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
        if (message != nullptr)
            gst_message_unref(message);
        gst_object_unref(bus);
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
        return done;
    }
};

} // namespace Fixture
