#pragma once

#include "gstreamer_export.h"

#include "PipelineMessage.h"
#include "PipelineState.h"
#include "exception/ErrorHandler.h"
#include "exception/MessageHandler.h"
#include "setting/VideoFileParameters.h"

#include <QDeadlineTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

#include <gst/gst.h>

#include <functional>

namespace Hv::Module::Utility::Video
{

// The common base of the engine's writer and reader: one pipeline at a time,
// driven synchronously from the owning module's thread.
//
// Threads: every operation runs on the owner's thread, except that the bus
// callbacks run on this object's own GLib main loop. That loop runs on a private
// main context (never GLib's default one, which Qt's main-thread event loop owns
// while it dispatches) on a thread of Qt's global pool; the pool's maximum is
// raised by one for as long as the loop runs, so the loop always finds a thread.
// Callbacks only fill the three queues; waits on the owner's thread read them.
//
// Waits end when their message arrives, when an error is queued (thrown by every
// later wait until the queues are cleared) or at the wait time-out (4004), so a
// pipeline that stalls never hangs its owner. Within a CallDeadline the time-out
// bounds all the waits of the call together.
class GSTREAMER_EXPORT GStreamer : public QObject
{
    Q_OBJECT

public:
    // The connector a bus watch calls: (bus, message, engine object) → keep the watch.
    using CallbackConnector = int (*)(GstBus* bus, GstMessage* message, gpointer data);

    // How long a wait may last before it gives up with 4004: long enough for the
    // muxer to drain its bounded queue and write its index on a slow disk.
    static constexpr int DefaultWaitTimeout = 60000;

    GStreamer();
    ~GStreamer() override;

    // Always 1.
    int Test();

    // Milliseconds a wait lasts at most (DefaultWaitTimeout unless set); within
    // a CallDeadline, what all the waits of the call last together.
    void SetWaitTimeout(int milliseconds);
    int GetWaitTimeout() const;

protected:
    // While one exists, every wait of the engine object ends by one deadline:
    // the wait time-out counted from its making. A call made of several waits
    // then lasts no longer than one wait may. They nest; the outermost counts.
    // Only the owner's thread makes them.
    class CallDeadline
    {
    public:
        explicit CallDeadline(GStreamer& engine);
        ~CallDeadline();
        CallDeadline(const CallDeadline&) = delete;
        CallDeadline& operator=(const CallDeadline&) = delete;

    private:
        GStreamer& _engine;
    };

    // When a wait that starts now must have ended: at its own time-out, or at
    // the call's deadline when that comes first.
    QDeadlineTimer WaitDeadline() const;

    // Called on the loop thread for every bus message; returns true to keep the watch.
    virtual int CallbackProcessor(GstBus* bus, GstMessage* message) = 0;

    // The connector every subclass registers: calls CallbackProcessor on the
    // object given as user data and keeps any exception inside the callback.
    static int BusConnector(GstBus* bus, GstMessage* message, gpointer data);

    void ActivateMainLoop();
    void ActivateMainLoopFunction();

    GstElement* MakePipeline(const QString& name);
    void RegisterCallbackConnector(CallbackConnector connector);
    GstElement* MakeElement(const QString& factory, const QString& name);
    // Sets the caps (when given) as the element's "caps" and releases the caller's reference.
    GstElement* MakeElement(const QString& factory, const QString& name, GstCaps* caps);
    GstElement* MakeSourceElement(const QString& factory, const QString& name);
    // The elements the call makes, appending each as it is made. Should it throw, those
    // made so far are freed (in no bin yet, nothing else holds them) and the error goes on.
    static QList<GstElement*> MakeElements(const std::function<void(QList<GstElement*>&)>& make);

    // New caps; the caller owns the reference.
    GstCaps* MakeFileCap();
    GstCaps* MakeSubtitleCap();
    GstCaps* MakeVideoCap();
    GstCaps* MakeVideoCapImage(int width, int height, int rate);
    GstCaps* MakeVideoCapImageEmpty();
    GstCaps* MakeVideoCapRaw(int width, int height, int rate);
    GstCaps* MakeVideoCapRawEmpty();
    GstBuffer* MakeBuffer(gsize size, quint64 presentationTime, quint64 duration);

    GstElement* PauseElement(GstElement* element);
    GstElement* PlayElement(GstElement* element);
    PipelineState GetElementState(GstElement* element);
    void ClosePipeline();
    // Stops the loop and hands whatever the bus still holds to the callback, so
    // that every error posted so far is queued (a failed state change posts its
    // reason just before it returns).
    void SettleBus();

    void RegisterMessage(PipelineMessage message);
    void RegisterError(const Exception::ErrorHandler& error);
    void RegisterWarning(const Exception::MessageHandler& warning);

    void StartWaitgLoop(PipelineMessage message);
    // Waits until arrived (called with _lock held) is true; throws the first queued
    // error, or 4004 once the wait time-out has passed.
    void WaitUntil(const std::function<bool()>& arrived);
    // Consume queued messages; called by the wait with the lock held.
    bool CheckForAsyncDone();
    bool CheckForSegmentDone();
    bool CheckForEOS();
    bool CheckLoopForMessage(PipelineMessage message);
    void ResetLoopMessages();
    void ValidatePipeline();

    // An engine error: retry allowed, and the engine's sender
    // "Hv::Module::Utility::Video::GStreamer" whichever engine class raised it.
    static Exception::ErrorHandler EngineError(int code, const QString& text = QString());
    // Throws the first queued error, if any.
    void ThrowQueuedError();
    QList<Exception::MessageHandler> GetWarnings() const;

    // Process-wide: the reader's frame seeks and steps, and its segment seeks,
    // of all engine objects happen one at a time.
    static QMutex& FrameSeekMutex();
    static QMutex& SegmentSeekMutex();
    // How often this process has initialised GStreamer (once at most).
    static int GetInitializationCount();

    GstElement* _pipeline = nullptr;
    GstBus* _bus = nullptr;
    Setting::VideoFileParameters _description;
    // Nanoseconds per frame; 0 until a file is opened (and for a rate of 0).
    quint64 _frameDuration = 0;
    quint64 _streamDuration = 0;

    // Guards the three queues; _queueChanged is signalled whenever one grows, so
    // waits (and the writer's wait for room) sleep instead of polling.
    mutable QMutex _lock;
    QWaitCondition _queueChanged;
    QList<PipelineMessage> _messages;
    QList<Exception::ErrorHandler> _errors;
    QList<Exception::MessageHandler> _warnings;
    int _seen = 0;
    int _awaited = 1;

private:
    void StopMainLoop();
    void ClearQueues();

    GMainContext* _context = nullptr;
    GMainLoop* _mainLoop = nullptr;
    GSource* _busWatch = nullptr;
    CallbackConnector _connector = nullptr;
    int _waitTimeout = DefaultWaitTimeout;
    // The deadline of the call under way and how deeply CallDeadlines are nested
    // (owner's thread only).
    QDeadlineTimer _callDeadline{QDeadlineTimer::Forever};
    int _callDepth = 0;

    // Loop run bookkeeping: active from ActivateMainLoop until StopMainLoop has
    // seen the run end.
    QMutex _loopLock;
    QWaitCondition _loopEnded;
    bool _loopActive = false;
    bool _loopFinished = false;
};

} // namespace Hv::Module::Utility::Video
