#pragma once

// Reads a recording file back with a plain pipeline, independent of the
// engine: filesrc ! matroskademux, an appsink per demuxer pad, every sample
// pulled. The video track is also decoded (jpegdec) to packed RGB so a test can
// tell which picture each sample holds and that it is whole.

#include "RecordingFormat.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <cmath>

namespace ReadBack
{

struct Track
{
    // The demuxer's caps of the track, e.g. "image/jpeg, width=(int)64, ...".
    QString Caps;
    QList<quint64> Times;
    QList<quint64> Durations;
    // Text tracks: the sample bytes; the video track: the decoded RGB picture.
    QList<QByteArray> Samples;
};

struct Recording
{
    bool Complete = false;
    QString Error;
    // By demuxer pad name: "video_0", "subtitle_0", ...
    QMap<QString, Track> Tracks;
};

namespace Detail
{
struct Context
{
    GstElement* Pipeline = nullptr;
    QMutex Lock;
    Recording Result;
};

struct SinkData
{
    Context* Owner;
    QString Pad;
};

inline GstFlowReturn OnSample(GstAppSink* sink, gpointer data)
{
    auto* sinkData = static_cast<SinkData*>(data);
    const bool text = sinkData->Pad.startsWith(QLatin1String("subtitle"));
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (sample == nullptr)
        return GST_FLOW_EOS;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    QByteArray bytes;
    if (gst_buffer_map(buffer, &map, GST_MAP_READ))
    {
        bytes = QByteArray(reinterpret_cast<const char*>(map.data), int(map.size));
        gst_buffer_unmap(buffer, &map);
    }
    {
        QMutexLocker locker(&sinkData->Owner->Lock);
        Track& track = sinkData->Owner->Result.Tracks[sinkData->Pad];
        track.Times.append(GST_BUFFER_PTS(buffer));
        track.Durations.append(GST_BUFFER_DURATION(buffer));
        track.Samples.append(text ? Hv::Module::Utility::Video::RecordingFormat::TextFromMarkup(bytes) : bytes);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

inline void FreeSinkData(gpointer data)
{
    delete static_cast<SinkData*>(data);
}

inline void OnPadAdded(GstElement*, GstPad* pad, gpointer data)
{
    auto* context = static_cast<Context*>(data);
    gchar* padName = gst_pad_get_name(pad);
    const QString name = QString::fromUtf8(padName);
    g_free(padName);
    GstCaps* caps = gst_pad_get_current_caps(pad);
    gchar* capsText = caps != nullptr ? gst_caps_to_string(caps) : nullptr;
    {
        QMutexLocker locker(&context->Lock);
        context->Result.Tracks[name].Caps = QString::fromUtf8(capsText);
    }
    g_free(capsText);
    if (caps != nullptr)
        gst_caps_unref(caps);

    // The demuxer feeds every track from one thread: without a queue per track,
    // the first sink to preroll would block it before the others get a sample.
    GstElement* queue = gst_element_factory_make("queue", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
    GstAppSinkCallbacks callbacks = {};
    callbacks.new_sample = &OnSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new SinkData{context, name}, &FreeSinkData);
    GstElement* first = sink;
    gst_bin_add_many(GST_BIN(context->Pipeline), queue, sink, nullptr);
    if (name.startsWith(QLatin1String("video")))
    {
        GstElement* decoder = gst_element_factory_make("jpegdec", nullptr);
        GstElement* convertor = gst_element_factory_make("videoconvert", nullptr);
        GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
        GstCaps* rgb = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGB", nullptr);
        g_object_set(filter, "caps", rgb, nullptr);
        gst_caps_unref(rgb);
        gst_bin_add_many(GST_BIN(context->Pipeline), decoder, convertor, filter, nullptr);
        gst_element_link_many(decoder, convertor, filter, sink, nullptr);
        gst_element_sync_state_with_parent(filter);
        gst_element_sync_state_with_parent(convertor);
        gst_element_sync_state_with_parent(decoder);
        first = decoder;
    }
    gst_element_sync_state_with_parent(sink);
    gst_element_link(queue, first);
    gst_element_sync_state_with_parent(queue);
    GstPad* sinkPad = gst_element_get_static_pad(queue, "sink");
    gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);
}
} // namespace Detail

// Reads every sample of every track; Complete when the end of stream was reached
// without an error within the time-out.
inline Recording Read(const QString& path, int timeoutMs = 60000)
{
    Detail::Context context;
    context.Pipeline = gst_pipeline_new("ReadBack");
    gst_pipeline_use_clock(GST_PIPELINE(context.Pipeline), nullptr);
    GstElement* source = gst_element_factory_make("filesrc", nullptr);
    GstElement* demuxer = gst_element_factory_make("matroskademux", nullptr);
    g_object_set(source, "location", path.toUtf8().constData(), nullptr);
    gst_bin_add_many(GST_BIN(context.Pipeline), source, demuxer, nullptr);
    gst_element_link(source, demuxer);
    g_signal_connect(demuxer, "pad-added", G_CALLBACK(&Detail::OnPadAdded), &context);

    gst_element_set_state(context.Pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(context.Pipeline);
    GstMessage* message = gst_bus_timed_pop_filtered(bus, GstClockTime(timeoutMs) * GST_MSECOND,
                                                     GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    QString error;
    bool complete = false;
    if (message == nullptr)
        error = QStringLiteral("time-out");
    else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS)
        complete = true;
    else
    {
        GError* gerror = nullptr;
        gst_message_parse_error(message, &gerror, nullptr);
        error = QString::fromUtf8(gerror->message);
        g_error_free(gerror);
    }
    if (message != nullptr)
        gst_message_unref(message);
    gst_object_unref(bus);
    gst_element_set_state(context.Pipeline, GST_STATE_NULL);
    gst_object_unref(context.Pipeline);
    context.Result.Complete = complete;
    context.Result.Error = error;
    return context.Result;
}

// round(time / duration): the frame index of a sample read back (the file
// stores whole milliseconds).
inline qint64 FrameIndex(quint64 time, quint64 duration)
{
    return qint64(std::llround(double(time) / double(duration)));
}

} // namespace ReadBack
