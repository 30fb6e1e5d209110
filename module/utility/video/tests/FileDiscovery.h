/*
 * Runs GStreamer's discoverer on one path, blocking until it answers, and copies the answer into a
 * plain struct that holds no GStreamer references, so a caller has nothing to release; GStreamer
 * must be initialised first.
 */
#pragma once

// What an ordinary GStreamer application sees of a recording file, through the
// discoverer: it must read the file whole.

#include <QString>
#include <QtGlobal>

#include <gst/pbutils/pbutils.h>

namespace ReadBack
{

struct Discovered
{
    // Stays false on a time-out or a missing plugin, even where other fields got filled, so check
    // it first.
    bool Ok = false;
    // In nanoseconds.
    quint64 Duration = 0;
    int VideoStreams = 0;
    int SubtitleStreams = 0;
    QString VideoCaps;
    int Width = 0;
    int Height = 0;
    // A fraction: 25 frames per second reads as 25 over 1.
    int RateNumerator = 0;
    int RateDenominator = 0;
};

inline Discovered Discover(const QString& path)
{
    Discovered result;
    GError* error = nullptr;
    GstDiscoverer* discoverer = gst_discoverer_new(30 * GST_SECOND, &error);
    if (discoverer == nullptr)
        return result;
    gchar* uri = gst_filename_to_uri(path.toUtf8().constData(), nullptr);
    GstDiscovererInfo* info = gst_discoverer_discover_uri(discoverer, uri, &error);
    g_free(uri);
    if (error != nullptr)
        g_error_free(error);
    // Tested apart from the error, since a failed discovery can still return an info with partial
    // results.
    if (info != nullptr)
    {
        result.Ok = gst_discoverer_info_get_result(info) == GST_DISCOVERER_OK;
        result.Duration = gst_discoverer_info_get_duration(info);
        GList* videos = gst_discoverer_info_get_video_streams(info);
        result.VideoStreams = int(g_list_length(videos));
        // Only the first video stream is described; with none, size and rate stay 0 and the caps
        // name empty.
        if (videos != nullptr)
        {
            auto* video = static_cast<GstDiscovererVideoInfo*>(videos->data);
            result.Width = int(gst_discoverer_video_info_get_width(video));
            result.Height = int(gst_discoverer_video_info_get_height(video));
            result.RateNumerator = int(gst_discoverer_video_info_get_framerate_num(video));
            result.RateDenominator = int(gst_discoverer_video_info_get_framerate_denom(video));
            GstCaps* caps = gst_discoverer_stream_info_get_caps(GST_DISCOVERER_STREAM_INFO(video));
            // The name belongs to the caps, so it is copied before they are released.
            result.VideoCaps = QString::fromUtf8(gst_structure_get_name(gst_caps_get_structure(caps, 0)));
            gst_caps_unref(caps);
        }
        // Also drops the list's stream references, so the video pointer is dead from here.
        gst_discoverer_stream_info_list_free(videos);
        GList* subtitles = gst_discoverer_info_get_subtitle_streams(info);
        result.SubtitleStreams = int(g_list_length(subtitles));
        gst_discoverer_stream_info_list_free(subtitles);
        gst_discoverer_info_unref(info);
    }
    g_object_unref(discoverer);
    return result;
}

} // namespace ReadBack
