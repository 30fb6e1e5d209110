#pragma once

#include "gstreamer_export.h"

#include "GStreamerReader.h"
#include "setting/VideoFileParameters.h"

namespace Hv::Module::Utility::Video
{

// Describes a recording file for the recordings index: reads only the timing,
// content and metadata tracks, never decodes a picture.
class GSTREAMER_EXPORT GStreamerInspector : public GStreamerReader
{
    Q_OBJECT

public:
    GStreamerInspector();
    ~GStreamerInspector() override;

    // Errors: 4004 (not a readable recording, or it stalls), 4003 (a missing
    // track, or one without samples), 4102 (a track of a codec it cannot read),
    // 4109 (a video track without size or rate), 4006 (bad timing).
    void OpenVideoFile(const QString& path);
    // The file's size, rate, frame count, first and last capture times and its
    // segments ("Content", Item 0 the last); 4003 "Empty content track" when the
    // last two frames carry no segment descriptor.
    Setting::VideoFileParameters GetVideoSettings();
    void CloseVideoFile();

    static void NewPadAddedConnector(GstElement* demuxer, GstPad* pad, gpointer data);
    static void NoMorePadsConnector(GstElement* demuxer, gpointer data);
    static int BusCallbackConnector(GstBus* bus, GstMessage* message, gpointer data);

protected:
    // Tests reach the pipeline between its making and its pausing.
    void MakeInspectionPipeline(const QString& path);
};

} // namespace Hv::Module::Utility::Video
