/*
 * Runs a GStreamer pipeline whose bus is served by a GLib main loop on a thread of the global
 * pool, and lets callers block until the pipeline reports something. MakePipeline creates
 * pipeline, bus and watch and starts the loop; the connector callback then runs on the loop's
 * thread, and the Register methods queue messages, errors and warnings under _lock and wake
 * WaitUntil. _loopLock separately guards the loop's start and end. ClosePipeline and the
 * destructor stop the loop before releasing anything its callback could touch. The remaining
 * helpers build elements, caps and buffers.
 */
#include "GStreamer.h"

#include "tool/Logger.h"

#include <QMutexLocker>
#include <QThreadPool>

#include <exception>

namespace Hv::Module::Utility::Video
{

using Exception::ErrorHandler;
using Exception::MessageHandler;

namespace
{
const char* const EngineSender = "Hv::Module::Utility::Video::GStreamer";

QMutex InitializationLock;
bool Initialized = false;
int InitializationCount = 0;

// Serialises the pool maximum's read-modify-write between engine objects.
QMutex PoolLock;

// The floor of 1 keeps the pool usable: a maximum of 4 goes to 5 and back, while lowering 1 leaves
// it at 1.
void RaisePoolMaximum(int change)
{
    QMutexLocker locker(&PoolLock);
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(qMax(1, pool->maxThreadCount() + change));
}

// Runs once inside the loop's own context; G_SOURCE_REMOVE detaches the source after that.
gboolean QuitLoop(gpointer data)
{
    g_main_loop_quit(static_cast<GMainLoop*>(data));
    return G_SOURCE_REMOVE;
}

// The returned array is a temporary, so constData() on it is good only within the same full
// expression, as in the calls below.
QByteArray Utf8(const QString& text)
{
    return text.toUtf8();
}
} // namespace

GStreamer::GStreamer()
{
    {
        QMutexLocker locker(&InitializationLock);
        if (!Initialized)
        {
            gst_init(nullptr, nullptr);
            Initialized = true;
            ++InitializationCount;
        }
    }
    // A private context keeps this engine's bus callbacks off the default context and on the
    // thread that runs _mainLoop.
    _context = g_main_context_new();
    _mainLoop = g_main_loop_new(_context, FALSE);
    _connector = &GStreamer::BusConnector;
}

GStreamer::~GStreamer()
{
    // Subclasses close their pipeline; whatever is left must not reach a
    // callback on a half-destroyed object.
    StopMainLoop();
    if (_busWatch != nullptr)
    {
        // Destroying detaches the source from the context; the unref then gives back the reference
        // gst_bus_create_watch returned.
        g_source_destroy(_busWatch);
        g_source_unref(_busWatch);
    }
    if (_pipeline != nullptr)
    {
        // An element must be in the NULL state before its last reference goes.
        gst_element_set_state(_pipeline, GST_STATE_NULL);
        gst_object_unref(_pipeline);
    }
    if (_bus != nullptr)
        gst_object_unref(_bus);
    g_main_loop_unref(_mainLoop);
    g_main_context_unref(_context);
}

int GStreamer::Test()
{
    return 1;
}

void GStreamer::SetWaitTimeout(int milliseconds)
{
    QMutexLocker locker(&_lock);
    _waitTimeout = qMax(0, milliseconds);
}

int GStreamer::GetWaitTimeout() const
{
    QMutexLocker locker(&_lock);
    return _waitTimeout;
}

// The outermost scope fixes one deadline for all waits inside it; nested scopes only count depth.
// With a time-out of 5000 ms, a first wait that takes 3000 leaves the second 2000, not another
// 5000.
GStreamer::CallDeadline::CallDeadline(GStreamer& engine) : _engine(engine)
{
    if (_engine._callDepth++ == 0)
        _engine._callDeadline = QDeadlineTimer(_engine.GetWaitTimeout(), Qt::PreciseTimer);
}

GStreamer::CallDeadline::~CallDeadline()
{
    // Forever lifts the shared limit, so waits outside a scope are bounded by their own time-out
    // alone.
    if (--_engine._callDepth == 0)
        _engine._callDeadline = QDeadlineTimer(QDeadlineTimer::Forever);
}

QDeadlineTimer GStreamer::WaitDeadline() const
{
    const QDeadlineTimer own(GetWaitTimeout(), Qt::PreciseTimer);
    return qMin(own, _callDeadline);
}

// Static entry point for GLib, with the engine as data. Exceptions end here because they must not
// unwind through GLib's C frames.
int GStreamer::BusConnector(GstBus* bus, GstMessage* message, gpointer data)
{
    try
    {
        return static_cast<GStreamer*>(data)->CallbackProcessor(bus, message);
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
        Tool::Logger::Trace(QStringLiteral("throw"), QStringLiteral("bus callback failed"));
    }
    // Keeps the watch attached, so one failed callback does not silence later messages.
    return TRUE;
}

// Does nothing while a loop is active, so callers can invoke it before every wait. The flags are
// set before the task is queued, which lets a StopMainLoop that follows at once still wait for the
// run.
void GStreamer::ActivateMainLoop()
{
    QMutexLocker locker(&_loopLock);
    if (_loopActive)
        return;
    _loopActive = true;
    _loopFinished = false;
    // One more pool thread for as long as this loop runs: it must never wait
    // behind other tasks (or other loops) for a thread.
    RaisePoolMaximum(1);
    QThreadPool::globalInstance()->start([this]() { ActivateMainLoopFunction(); });
}

void GStreamer::ActivateMainLoopFunction()
{
    g_main_context_push_thread_default(_context);
    g_main_loop_run(_mainLoop);
    g_main_context_pop_thread_default(_context);
    // Announced last: once _loopFinished is seen, the stopping thread may free the context and the
    // engine, so neither is used after this lock is released.
    QMutexLocker locker(&_loopLock);
    _loopFinished = true;
    _loopEnded.wakeAll();
}

// Blocks until the loop function has finished. It must not be called from a bus callback: the loop
// could not dispatch the quit source while its thread waited here for itself.
void GStreamer::StopMainLoop()
{
    QMutexLocker locker(&_loopLock);
    if (!_loopActive)
        return;
    // Quitting from inside the context also works when the run has not begun
    // yet: the source is dispatched by the run's first iteration.
    GSource* quit = g_idle_source_new();
    // An idle source has lower priority than the bus watch, so messages already on the bus are
    // dispatched before the quit.
    g_source_set_callback(quit, &QuitLoop, _mainLoop, nullptr);
    g_source_attach(quit, _context);
    g_source_unref(quit);
    // The wait releases _loopLock, which the loop's thread needs to set the flag.
    while (!_loopFinished)
        _loopEnded.wait(&_loopLock);
    _loopActive = false;
    RaisePoolMaximum(-1);
}

// Returns a borrowed pointer; the engine keeps the reference. A previous pipeline is not released
// here, so ClosePipeline has to come first.
GstElement* GStreamer::MakePipeline(const QString& name)
{
    GstElement* pipeline = gst_pipeline_new(Utf8(name).constData());
    if (pipeline == nullptr)
        throw EngineError(4100, QStringLiteral("Pipeline"));
    // Leftovers of an earlier pipeline would otherwise end or fail the first wait on this one.
    ClearQueues();
    _pipeline = GST_ELEMENT(gst_object_ref_sink(pipeline));
    _bus = gst_element_get_bus(_pipeline);
    _busWatch = gst_bus_create_watch(_bus);
    // A bus watch calls its callback with (bus, message, data); GLib's own cast
    // goes through a function type without arguments.
    g_source_set_callback(_busWatch, reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(_connector)), this,
                          nullptr);
    g_source_attach(_busWatch, _context);
    // No clock: data flows as fast as it is produced and consumed.
    gst_pipeline_use_clock(GST_PIPELINE(_pipeline), nullptr);
    ActivateMainLoop();
    return _pipeline;
}

// The watch takes the connector when the pipeline is made, so a subclass registers its own before
// MakePipeline; a later change reaches only SettleBus.
void GStreamer::RegisterCallbackConnector(CallbackConnector connector)
{
    _connector = connector;
}

// The element comes back with a floating reference, which the bin it is added to takes over.
GstElement* GStreamer::MakeElement(const QString& factory, const QString& name)
{
    GstElement* element = gst_element_factory_make(Utf8(factory).constData(), Utf8(name).constData());
    if (element == nullptr)
        throw EngineError(4101, name);
    return element;
}

// Takes over the caller's reference to caps on success and on failure alike, so a caps maker can
// be called directly in the argument list.
GstElement* GStreamer::MakeElement(const QString& factory, const QString& name, GstCaps* caps)
{
    GstElement* element = nullptr;
    try
    {
        element = MakeElement(factory, name);
    }
    catch (...)
    {
        if (caps != nullptr)
            gst_caps_unref(caps);
        throw;
    }
    if (caps != nullptr)
    {
        g_object_set(element, "caps", caps, nullptr);
        gst_caps_unref(caps);
    }
    return element;
}

// The factory must offer a "format" property. Time format matches the nanosecond timestamps that
// MakeBuffer sets.
GstElement* GStreamer::MakeSourceElement(const QString& factory, const QString& name)
{
    GstElement* element = MakeElement(factory, name);
    g_object_set(element, "format", GST_FORMAT_TIME, nullptr);
    return element;
}

// The callback has to append each element as soon as it is made: only listed elements are released
// when a later one fails.
QList<GstElement*> GStreamer::MakeElements(const std::function<void(QList<GstElement*>&)>& make)
{
    QList<GstElement*> made;
    try
    {
        make(made);
    }
    catch (...)
    {
        for (GstElement* element : qAsConst(made))
        {
            // Sinking turns a floating reference into an owned one that the unref can drop; for an
            // element already in a bin the pair cancels out.
            gst_object_ref_sink(element);
            gst_object_unref(element);
        }
        throw;
    }
    return made;
}

// As with the other caps makers, the caller owns the result and must unref it or hand it to
// MakeElement.
GstCaps* GStreamer::MakeFileCap()
{
    return gst_caps_new_empty_simple("video/x-matroska");
}

GstCaps* GStreamer::MakeSubtitleCap()
{
    // The bare "text/x-raw" does not negotiate with the Matroska muxer; the
    // written track is the same.
    return gst_caps_new_simple("text/x-raw", "format", G_TYPE_STRING, "utf8", nullptr);
}

GstCaps* GStreamer::MakeVideoCap()
{
    return gst_caps_new_empty_simple("image/jpeg");
}

GstCaps* GStreamer::MakeVideoCapImage(int width, int height, int rate)
{
    // Full-range BT.601, as every JPEG decoder reads a picture: the converter's
    // default (16-235) would come back washed out.
    return gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "I420", "width", G_TYPE_INT, width,
                               "height", G_TYPE_INT, height, "framerate", GST_TYPE_FRACTION, rate, 1,
                               "colorimetry", G_TYPE_STRING, "1:4:0:0", nullptr);
}

// Size and frame rate stay open, to be settled by negotiation.
GstCaps* GStreamer::MakeVideoCapImageEmpty()
{
    return gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "I420", nullptr);
}

GstCaps* GStreamer::MakeVideoCapRaw(int width, int height, int rate)
{
    return gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGB", "width", G_TYPE_INT, width,
                               "height", G_TYPE_INT, height, "framerate", GST_TYPE_FRACTION, rate, 1, nullptr);
}

GstCaps* GStreamer::MakeVideoCapRawEmpty()
{
    return gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGB", nullptr);
}

// Times are in nanoseconds: a 40 ms frame has a duration of 40000000. The memory is not
// initialised, so the caller fills all size bytes.
GstBuffer* GStreamer::MakeBuffer(gsize size, quint64 presentationTime, quint64 duration)
{
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, size, nullptr);
    GST_BUFFER_PTS(buffer) = presentationTime;
    GST_BUFFER_DURATION(buffer) = duration;
    return buffer;
}

// Only an outright failure throws. An asynchronous change also returns normally, before the state
// is reached.
GstElement* GStreamer::PauseElement(GstElement* element)
{
    if (gst_element_set_state(element, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        throw EngineError(4106);
    return element;
}

GstElement* GStreamer::PlayElement(GstElement* element)
{
    if (gst_element_set_state(element, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        throw EngineError(4106);
    return element;
}

PipelineState GStreamer::GetElementState(GstElement* element)
{
    GstState current = GST_STATE_VOID_PENDING;
    GstState pending = GST_STATE_VOID_PENDING;
    // Waits at most four frame durations for a pending change, for example 160 ms at 40 ms a
    // frame; after that the state reached so far is reported.
    gst_element_get_state(element, &current, &pending, 4 * _frameDuration);
    switch (current)
    {
    case GST_STATE_VOID_PENDING:
        return PipelineState::NoPending;
    case GST_STATE_NULL:
        return PipelineState::Null;
    case GST_STATE_READY:
        return PipelineState::Ready;
    case GST_STATE_PAUSED:
        return PipelineState::Paused;
    case GST_STATE_PLAYING:
        return PipelineState::Playing;
    }
    return PipelineState::Unknown;
}

// Pointers are cleared as they are released, so a second call or the destructor finds nothing left
// to free and MakePipeline can be used again.
void GStreamer::ClosePipeline()
{
    StopMainLoop();
    if (_busWatch != nullptr)
    {
        g_source_destroy(_busWatch);
        g_source_unref(_busWatch);
        _busWatch = nullptr;
    }
    if (_pipeline != nullptr)
    {
        gst_element_set_state(_pipeline, GST_STATE_NULL);
        gst_object_unref(_pipeline);
        _pipeline = nullptr;
    }
    if (_bus != nullptr)
    {
        gst_object_unref(_bus);
        _bus = nullptr;
    }
    ClearQueues();
}

// Handles what is still on the bus in the calling thread, so the queues are up to date on return.
// Stopping the loop first keeps two threads from running the connector at once. The loop stays
// stopped until the next ActivateMainLoop.
void GStreamer::SettleBus()
{
    StopMainLoop();
    if (_bus == nullptr)
        return;
    while (GstMessage* message = gst_bus_pop(_bus))
    {
        _connector(_bus, message, this);
        gst_message_unref(message);
    }
}

void GStreamer::ClearQueues()
{
    QMutexLocker locker(&_lock);
    _messages.clear();
    _errors.clear();
    _warnings.clear();
}

void GStreamer::RegisterMessage(PipelineMessage message)
{
    QMutexLocker locker(&_lock);
    _messages.append(message);
    _queueChanged.wakeAll();
}

void GStreamer::RegisterError(const ErrorHandler& error)
{
    QMutexLocker locker(&_lock);
    _errors.append(error);
    _queueChanged.wakeAll();
}

// Wakes the waiter, but WaitUntil does not look at warnings and goes back to sleep.
void GStreamer::RegisterWarning(const MessageHandler& warning)
{
    QMutexLocker locker(&_lock);
    _warnings.append(warning);
    _queueChanged.wakeAll();
}

// Queued messages are kept, so one that arrived between the triggering call and this wait still
// counts.
void GStreamer::StartWaitgLoop(PipelineMessage message)
{
    ActivateMainLoop();
    {
        QMutexLocker locker(&_lock);
        _seen = 0;
        _awaited = 1;
    }
    WaitUntil(
        [this, message]()
        {
            switch (message)
            {
            case PipelineMessage::AsyncDone:
                return CheckForAsyncDone();
            case PipelineMessage::SegmentDone:
                return CheckForSegmentDone();
            case PipelineMessage::EndOfStream:
                return CheckForEOS();
            case PipelineMessage::DurationChanged:
                // Never ends a wait: only an error or the time-out does.
                break;
            }
            return false;
        });
}

// The predicate runs with _lock held and must not take it. It is asked before errors and time are
// checked, so an arrived message wins over a queued error, and a time-out of 0 still succeeds if
// the message is already there.
void GStreamer::WaitUntil(const std::function<bool()>& arrived)
{
    // Computed before locking, because GetWaitTimeout takes _lock itself.
    const QDeadlineTimer deadline = WaitDeadline();
    QMutexLocker locker(&_lock);
    while (!arrived())
    {
        if (!_errors.isEmpty())
        {
            // The error stays queued: every later wait on this pipeline throws it too.
            const ErrorHandler error = _errors.first();
            locker.unlock();
            throw error;
        }
        if (deadline.hasExpired())
        {
            locker.unlock();
            throw EngineError(4004, QStringLiteral("error during reading file"));
        }
        _queueChanged.wait(&_lock, deadline);
    }
}

// Needs _lock held, like the two checks below. Messages are consumed up to the match: from
// SegmentDone, AsyncDone, EndOfStream the first two go and EndOfStream stays for a later wait.
// _seen survives between calls, so arrivals add up across wake-ups.
bool GStreamer::CheckForAsyncDone()
{
    while (!_messages.isEmpty())
    {
        if (_messages.takeFirst() == PipelineMessage::AsyncDone && ++_seen >= _awaited)
            return true;
    }
    return false;
}

bool GStreamer::CheckForSegmentDone()
{
    while (!_messages.isEmpty())
    {
        if (_messages.takeFirst() == PipelineMessage::SegmentDone)
            return true;
    }
    return false;
}

bool GStreamer::CheckForEOS()
{
    while (!_messages.isEmpty())
    {
        if (_messages.takeFirst() == PipelineMessage::EndOfStream)
            return true;
    }
    return false;
}

// Only peeks: the message stays queued and the answer stays true until a wait consumes it or the
// queues are cleared.
bool GStreamer::CheckLoopForMessage(PipelineMessage message)
{
    ActivateMainLoop();
    QMutexLocker locker(&_lock);
    return _messages.contains(message);
}

void GStreamer::ResetLoopMessages()
{
}

// With an error queued, posts a new, generic one on the bus instead of throwing; the queued
// error's code and text are not carried over.
void GStreamer::ValidatePipeline()
{
    if (_pipeline == nullptr)
        return;
    {
        QMutexLocker locker(&_lock);
        if (_errors.isEmpty())
            return;
    }
    GError* error = g_error_new_literal(GST_CORE_ERROR, GST_CORE_ERROR_FAILED, "");
    gst_element_post_message(_pipeline, gst_message_new_error(GST_OBJECT(_pipeline), error, nullptr));
    // The message holds its own copy of the error.
    g_error_free(error);
}

// Only builds the error; throwing is left to the caller.
ErrorHandler GStreamer::EngineError(int code, const QString& text)
{
    ErrorHandler error(nullptr, code, text, true);
    error.Sender = QString::fromLatin1(EngineSender);
    return error;
}

// The non-waiting counterpart of WaitUntil's error check; here too the error stays queued.
void GStreamer::ThrowQueuedError()
{
    QMutexLocker locker(&_lock);
    if (_errors.isEmpty())
        return;
    const ErrorHandler error = _errors.first();
    locker.unlock();
    throw error;
}

QList<MessageHandler> GStreamer::GetWarnings() const
{
    QMutexLocker locker(&_lock);
    return _warnings;
}

// One mutex for all engines in the process, created on first use; locking it is up to the caller.
// SegmentSeekMutex is independent of it.
QMutex& GStreamer::FrameSeekMutex()
{
    static QMutex mutex;
    return mutex;
}

QMutex& GStreamer::SegmentSeekMutex()
{
    static QMutex mutex;
    return mutex;
}

// Stays at 1 however many engines are made, since only the first constructor initialises the
// library.
int GStreamer::GetInitializationCount()
{
    QMutexLocker locker(&InitializationLock);
    return InitializationCount;
}

} // namespace Hv::Module::Utility::Video
