#pragma once

// A reader with a hand on one of its tracks: Hold keeps every sample from the
// named sink, so that no seek's preroll can complete until Release. The
// reader's own waits are what is left to end the call.

#include <gst/gst.h>

#include <atomic>

namespace Fixture
{

template <typename Reader> class Held : public Reader
{
public:
    ~Held() override { Release(); }

    // The picture sink by default; a text track's sink by its name ("TimingSubtitles").
    bool Hold(const char* sink = "VideoFrame")
    {
        Release();
        _pad = SinkPad(sink);
        if (_pad == nullptr)
            return false;
        _probe = gst_pad_add_probe(
            _pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BLOCK | GST_PAD_PROBE_TYPE_BUFFER),
            [](GstPad*, GstPadProbeInfo*, gpointer data)
            {
                ++static_cast<Held*>(data)->_held;
                return GST_PAD_PROBE_OK;
            },
            this, nullptr);
        return _probe != 0;
    }

    // How many samples have been held so far: once one is, the seek that
    // wanted it is waiting.
    int GetHeld() const { return _held.load(); }

    // On the next flush, the pipeline reports a completed preroll once more, as
    // a report of an earlier seek's preroll does when the bus delivers it late.
    bool ReportLateOnNextFlush()
    {
        GstPad* pad = SinkPad("TimingSubtitles");
        if (pad == nullptr)
            return false;
        const gulong probe = gst_pad_add_probe(
            pad, GST_PAD_PROBE_TYPE_EVENT_FLUSH,
            [](GstPad*, GstPadProbeInfo* info, gpointer data)
            {
                if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) != GST_EVENT_FLUSH_STOP)
                    return GST_PAD_PROBE_OK;
                auto* pipeline = static_cast<GstElement*>(data);
                gst_element_post_message(
                    pipeline, gst_message_new_async_done(GST_OBJECT(pipeline), GST_CLOCK_TIME_NONE));
                return GST_PAD_PROBE_REMOVE;
            },
            this->_pipeline, nullptr);
        gst_object_unref(pad);
        return probe != 0;
    }

    void Release()
    {
        if (_pad == nullptr)
            return;
        gst_pad_remove_probe(_pad, _probe);
        gst_object_unref(_pad);
        _pad = nullptr;
    }

private:
    // The named sink's input; nullptr without such a sink.
    GstPad* SinkPad(const char* name) const
    {
        if (this->_pipeline == nullptr)
            return nullptr;
        GstElement* sink = gst_bin_get_by_name(GST_BIN(this->_pipeline), name);
        if (sink == nullptr)
            return nullptr;
        GstPad* pad = gst_element_get_static_pad(sink, "sink");
        gst_object_unref(sink);
        return pad;
    }

    GstPad* _pad = nullptr;
    gulong _probe = 0;
    std::atomic<int> _held{0};
};

} // namespace Fixture
