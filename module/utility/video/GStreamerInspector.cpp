/*
 * Describes a recording from its text tracks alone. Opening builds a pipeline, pauses it and reads
 * frame 0; GetVideoSettings then seeks from text to text to count the whole frames and walk the
 * segments backwards. It needs an open file and throws 4107 without one. The static connectors
 * turn GStreamer's C callbacks into calls on the reader, and GStreamerPlayer registers the same
 * ones.
 */
#include "GStreamerInspector.h"

#include "tool/Logger.h"

#include <exception>

namespace Hv::Module::Utility::Video
{

using Exception::ErrorHandler;

namespace
{

// Pad callbacks run on a streaming thread: an exception stops there as a queued error.
template <typename Call> void Guarded(GStreamerReader* reader, Call call)
{
    try
    {
        call();
    }
    catch (const ErrorHandler& error)
    {
        Tool::Logger::Trace(QStringLiteral("throw"), error.GetMessage());
    }
    catch (const std::exception& error)
    {
        Tool::Logger::Trace(QStringLiteral("throw"), QString::fromLocal8Bit(error.what()));
    }
    catch (...)
    {
        Tool::Logger::Trace(QStringLiteral("throw"), QStringLiteral("pad callback failed"));
    }
    Q_UNUSED(reader)
}

} // namespace

GStreamerInspector::GStreamerInspector()
{
    RegisterCallbackConnector(&GStreamerInspector::BusCallbackConnector);
}

GStreamerInspector::~GStreamerInspector()
{
    // Closed here because CallbackProcessor, which bus messages reach, is pure virtual once only
    // the GStreamer base is left.
    if (_pipeline != nullptr)
        DeactivatePipeline();
}

void GStreamerInspector::OpenVideoFile(const QString& path)
{
    const CallDeadline call(*this);
    MakeInspectionPipeline(path);
    ReadVideoFile();
}

void GStreamerInspector::MakeInspectionPipeline(const QString& path)
{
    if (_pipeline != nullptr)
        DeactivatePipeline();
    // Clears the chain flags and sinks, so it must precede the Activate calls below.
    Initialize(path);
    InitPipeline(QStringLiteral("VideoInspection"), path, &GStreamerInspector::NewPadAddedConnector,
                 &GStreamerInspector::NoMorePadsConnector);
    // Chosen before the pipeline is paused, as each new pad checks its flag. The video track gets
    // no chain, yet its pad still supplies size and rate.
    ActivateTimingChain();
    ActivateContentChain();
    ActivateMetadataChain();
}

Setting::VideoFileParameters GStreamerInspector::GetVideoSettings()
{
    const CallDeadline call(*this);
    ReadVideoSettings();
    return Setting::VideoFileParameters(_description);
}

void GStreamerInspector::CloseVideoFile()
{
    if (_pipeline != nullptr)
        DeactivatePipeline();
}

void GStreamerInspector::NewPadAddedConnector(GstElement* demuxer, GstPad* pad, gpointer data)
{
    // InitPipeline passes its this as a GStreamerReader pointer, so the cast must name exactly
    // that type.
    auto* reader = static_cast<GStreamerReader*>(data);
    Guarded(reader, [&]() { reader->NewPadAddedProcessor(demuxer, pad); });
}

void GStreamerInspector::NoMorePadsConnector(GstElement* demuxer, gpointer data)
{
    auto* reader = static_cast<GStreamerReader*>(data);
    Guarded(reader, [&]() { reader->NoMorePadsProcessor(demuxer); });
}

int GStreamerInspector::BusCallbackConnector(GstBus* bus, GstMessage* message, gpointer data)
{
    return BusConnector(bus, message, data);
}

} // namespace Hv::Module::Utility::Video
