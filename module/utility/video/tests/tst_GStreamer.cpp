// The pipeline base on real pipelines: bus dispatch on the engine's own loop,
// the wait rules (discarding, sticky errors, time-outs), factories and errors.

#include "GStreamer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSemaphore>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

using Hv::Exception::ErrorHandler;
using Hv::Module::Utility::Video::GStreamer;
using Hv::Module::Utility::Video::PipelineMessage;
using Hv::Module::Utility::Video::PipelineState;

namespace
{

// Translates the bus the way the reader does, so the waits can be driven by
// real bus messages; every protected operation is opened up for the test.
class Engine : public GStreamer
{
public:
    // The connector is registered in the constructor, so it is already in place whenever a test
    // calls MakePipeline.
    Engine()
    {
        RegisterCallbackConnector(&GStreamer::BusConnector);
    }
    // Closes while this object is still an Engine: after this body ends, a virtual call to
    // CallbackProcessor no longer reaches the override. Some tests never make a pipeline or have
    // already closed it, so ClosePipeline must also accept an engine without one.
    ~Engine() override
    {
        ClosePipeline();
    }

    // Turns the type of a bus message into an entry in the engine's queues, which StartWaitgLoop
    // and CheckLoopForMessage then look at. Types without a case are dropped. The result is TRUE
    // for every message because GLib removes a bus watch whose callback returns FALSE, and later
    // messages would then go unseen.
    int CallbackProcessor(GstBus*, GstMessage* message) override
    {
        switch (GST_MESSAGE_TYPE(message))
        {
        case GST_MESSAGE_EOS:
            RegisterMessage(PipelineMessage::EndOfStream);
            break;
        case GST_MESSAGE_ASYNC_DONE:
            RegisterMessage(PipelineMessage::AsyncDone);
            break;
        case GST_MESSAGE_SEGMENT_DONE:
            RegisterMessage(PipelineMessage::SegmentDone);
            break;
        case GST_MESSAGE_DURATION_CHANGED:
            RegisterMessage(PipelineMessage::DurationChanged);
            break;
        // The GError inside the message is not read: each bus error becomes the same 4004 with the
        // same text. The tests expect 4004 from a timed-out wait as well, so the code alone does
        // not tell the two apart; errorStaysUntilThePipelineGoes therefore also checks the text
        // and the elapsed time.
        case GST_MESSAGE_ERROR:
            RegisterError(EngineError(4004, QStringLiteral("error during reading file")));
            break;
        default:
            break;
        }
        return TRUE;
    }

    // Needs a pipeline from MakePipeline. gst_element_post_message takes over the message, so the
    // callers must not release it.
    void Post(GstMessage* message)
    {
        gst_element_post_message(_pipeline, message);
    }
    void PostEos()
    {
        Post(gst_message_new_eos(GST_OBJECT(_pipeline)));
    }
    void PostAsyncDone()
    {
        Post(gst_message_new_async_done(GST_OBJECT(_pipeline), GST_CLOCK_TIME_NONE));
    }
    void PostSegmentDone()
    {
        // The format and position are fillers, since CallbackProcessor looks at nothing but the
        // message type.
        Post(gst_message_new_segment_done(GST_OBJECT(_pipeline), GST_FORMAT_TIME, 0));
    }
    void PostDurationChanged()
    {
        Post(gst_message_new_duration_changed(GST_OBJECT(_pipeline)));
    }
    void PostError()
    {
        // The message keeps its own copy of the error, so this one still has to be freed after
        // posting.
        GError* error = g_error_new_literal(GST_STREAM_ERROR, GST_STREAM_ERROR_FAILED, "broken");
        Post(gst_message_new_error(GST_OBJECT(_pipeline), error, nullptr));
        g_error_free(error);
    }
    int QueuedErrors() const
    {
        // Bus dispatch can add an error while a test polls this count, hence the lock.
        QMutexLocker locker(&_lock);
        return _errors.size();
    }

    using GStreamer::_frameDuration;
    using GStreamer::CheckLoopForMessage;
    using GStreamer::EngineError;
    using GStreamer::_pipeline;
    using GStreamer::ClosePipeline;
    using GStreamer::GetElementState;
    using GStreamer::GetInitializationCount;
    using GStreamer::MakeElement;
    using GStreamer::MakePipeline;
    using GStreamer::MakeSourceElement;
    using GStreamer::MakeSubtitleCap;
    using GStreamer::MakeVideoCapImage;
    using GStreamer::MakeVideoCapRaw;
    using GStreamer::MakeBuffer;
    using GStreamer::PauseElement;
    using GStreamer::PlayElement;
    using GStreamer::RegisterError;
    using GStreamer::RegisterMessage;
    using GStreamer::StartWaitgLoop;
    using GStreamer::ValidatePipeline;
    using GStreamer::FrameSeekMutex;
    using GStreamer::SegmentSeekMutex;
};

// Runs the wait and reports its error code, 0 when it returned.
int WaitCode(Engine& engine, PipelineMessage message)
{
    // Nothing but ErrorHandler is caught; an exception of another type goes through to the test.
    try
    {
        engine.StartWaitgLoop(message);
        return 0;
    }
    catch (const ErrorHandler& error)
    {
        return error.Code;
    }
}

// Consumes the caller's reference to the caps, so a freshly made cap can be passed in directly and
// must not be used afterwards. The text from GStreamer is allocated for the caller; it is copied
// into the QString before it is freed.
QString CapsText(GstCaps* caps)
{
    gchar* text = gst_caps_to_string(caps);
    const QString result = QString::fromUtf8(text);
    g_free(text);
    gst_caps_unref(caps);
    return result;
}

} // namespace

// Each test builds its own engines, so queued messages, errors and time-outs do not carry over
// from one test to the next.
class TestGStreamer : public QObject
{
    Q_OBJECT

private slots:
    // Test mode moves the standard paths away from the user's real folders. The pool is only ever
    // raised: a maximum of 4 becomes 8, while 16 stays 16.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QThreadPool::globalInstance()->setMaxThreadCount(qMax(8, QThreadPool::globalInstance()->maxThreadCount()));
    }

    void initialisesGStreamerOnce()
    {
        Engine first;
        Engine second;
        QCOMPARE(Engine::GetInitializationCount(), 1);
        QVERIFY(gst_is_initialized());
        QCOMPARE(first.Test(), 1);
        // Addresses are compared, not states: frame seeks and segment seeks need two separate
        // mutexes, and each accessor must return the same object on every call, or callers would
        // not exclude each other.
        QVERIFY(&Engine::FrameSeekMutex() != &Engine::SegmentSeekMutex());
        QCOMPARE(&Engine::FrameSeekMutex(), &Engine::FrameSeekMutex());
    }

    void waitsEndOnTheirMessage_data()
    {
        QTest::addColumn<QList<int>>("posted");
        QTest::addColumn<int>("awaited");
        QTest::addColumn<int>("secondWait");
        QTest::addColumn<int>("secondCode");

        const int eos = int(PipelineMessage::EndOfStream);
        const int async = int(PipelineMessage::AsyncDone);
        const int segment = int(PipelineMessage::SegmentDone);
        // The end of stream and segment done queued before an AsyncDone are lost
        // to the AsyncDone wait: a later wait for them times out.
        QTest::newRow("async discards eos") << QList<int>{eos, async} << async << eos << 4004;
        QTest::newRow("async discards segment") << QList<int>{segment, async} << async << segment << 4004;
        // What comes after the awaited message stays queued.
        QTest::newRow("eos keeps later async") << QList<int>{eos, async} << eos << async << 0;
        // The wait for SegmentDone gets past the AsyncDone in front of it and leaves the end of
        // stream behind it, so the second wait returns 0.
        QTest::newRow("segment skips async") << QList<int>{async, segment, eos} << segment << eos << 0;
        // One AsyncDone ends one wait. The first wait uses it up and the second runs into the
        // time-out.
        QTest::newRow("second async needs its own") << QList<int>{async} << async << async << 4004;
    }

    void waitsEndOnTheirMessage()
    {
        QFETCH(QList<int>, posted);
        QFETCH(int, awaited);
        QFETCH(int, secondWait);
        QFETCH(int, secondCode);

        Engine engine;
        // Milliseconds. Kept short because the rows that expect 4004 sit through the whole
        // time-out in their second wait.
        engine.SetWaitTimeout(300);
        engine.MakePipeline(QStringLiteral("Waits"));
        for (int message : posted)
        {
            switch (PipelineMessage(message))
            {
            case PipelineMessage::EndOfStream:
                engine.PostEos();
                break;
            case PipelineMessage::AsyncDone:
                engine.PostAsyncDone();
                break;
            case PipelineMessage::SegmentDone:
                engine.PostSegmentDone();
                break;
            case PipelineMessage::DurationChanged:
                engine.PostDurationChanged();
                break;
            }
        }
        // Let every posted message reach the queue before the first wait.
        QTRY_VERIFY(engine.CheckLoopForMessage(PipelineMessage(posted.last())));
        // The bus keeps its order, so finding the last posted message above means the earlier ones
        // are queued too. That check must leave the message in place: in the first row it finds
        // the very AsyncDone that this wait has to consume.
        QCOMPARE(WaitCode(engine, PipelineMessage(awaited)), 0);
        QCOMPARE(WaitCode(engine, PipelineMessage(secondWait)), secondCode);
    }

    void errorStaysUntilThePipelineGoes()
    {
        Engine engine;
        engine.SetWaitTimeout(300);
        engine.MakePipeline(QStringLiteral("Sticky"));
        engine.PostError();
        QElapsedTimer elapsed;
        elapsed.start();
        try
        {
            engine.StartWaitgLoop(PipelineMessage::EndOfStream);
            QFAIL("the wait returned");
        }
        catch (const ErrorHandler& error)
        {
            QCOMPARE(error.Code, 4004);
            QCOMPARE(error.Text, QStringLiteral("error during reading file"));
            QCOMPARE(error.Sender, QStringLiteral("Hv::Module::Utility::Video::GStreamer"));
            QVERIFY(error.RetryAllowed);
        }
        // The same error again, for any message, at once.
        QCOMPARE(WaitCode(engine, PipelineMessage::AsyncDone), 4004);
        QCOMPARE(WaitCode(engine, PipelineMessage::SegmentDone), 4004);
        // Three waits together took less than one time-out, so each 4004 came from the queued
        // error and not from waiting in vain.
        QVERIFY(elapsed.elapsed() < 300);

        // A queued error is also put back on the bus on request.
        QCOMPARE(engine.QueuedErrors(), 1);
        engine.ValidatePipeline();
        // The reposted error comes back through CallbackProcessor and is registered as a second
        // entry, so the count goes from 1 to 2. That happens asynchronously, hence the retrying
        // compare.
        QTRY_COMPARE(engine.QueuedErrors(), 2);

        // A message that arrives still ends its wait before the error is looked at.
        engine.PostEos();
        // The message must be queued before the wait starts; otherwise the wait would find only
        // the errors and fail at once.
        QTRY_VERIFY(engine.CheckLoopForMessage(PipelineMessage::EndOfStream));
        QCOMPARE(WaitCode(engine, PipelineMessage::EndOfStream), 0);

        // Closing forgets the error; a new pipeline starts clean.
        engine.ClosePipeline();
        QCOMPARE(engine.QueuedErrors(), 0);
        engine.MakePipeline(QStringLiteral("Fresh"));
        engine.PostEos();
        // No check of the queue is needed first this time: with no error left, the wait can simply
        // stay until the end of stream arrives.
        QCOMPARE(WaitCode(engine, PipelineMessage::EndOfStream), 0);

        // MakePipeline clears the queues too.
        engine.PostError();
        QTRY_COMPARE(engine.QueuedErrors(), 1);
        engine.ClosePipeline();
        // Registered directly because there is no pipeline to post on. The error is queued after
        // the close, so MakePipeline alone can have removed it.
        engine.RegisterError(Engine::EngineError(4007));
        engine.MakePipeline(QStringLiteral("Again"));
        QCOMPARE(engine.QueuedErrors(), 0);
    }

    void waitEndsAtItsTimeout_data()
    {
        QTest::addColumn<int>("awaited");
        QTest::newRow("duration changed never ends a wait") << int(PipelineMessage::DurationChanged);
        QTest::newRow("end of stream that never comes") << int(PipelineMessage::EndOfStream);
        QTest::newRow("async done that never comes") << int(PipelineMessage::AsyncDone);
    }

    void waitEndsAtItsTimeout()
    {
        QFETCH(int, awaited);
        Engine engine;
        engine.SetWaitTimeout(250);
        QCOMPARE(engine.GetWaitTimeout(), 250);
        engine.MakePipeline(QStringLiteral("Silent"));
        // Posted for every row: in the first it is the awaited message itself, in the others an
        // unrelated one that must not end the wait early.
        engine.PostDurationChanged();
        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(WaitCode(engine, PipelineMessage(awaited)), 4004);
        // No error was posted, so the 4004 is the time-out's. The elapsed time shows that the wait
        // was not cut short; there is no upper limit, so a slow machine does not fail here.
        QVERIFY2(elapsed.elapsed() >= 250, qPrintable(QString::number(elapsed.elapsed())));
    }

    void busReachesAWaitInsideTheMainThreadEventLoop()
    {
        // Qt's event loop owns GLib's default context while it dispatches; the
        // engine's bus must still reach a wait called from a slot there.
        Engine engine;
        // Far longer than delivery should take, yet finite: a bus that cannot get through gives
        // 4004 after ten seconds instead of a hang.
        engine.SetWaitTimeout(10000);
        engine.MakePipeline(QStringLiteral("Slot"));
        int code = -1;
        QEventLoop loop;
        // Posting and waiting both happen inside the slot, so the main loop cannot dispatch
        // anything in between; the message has to arrive by another way.
        QTimer::singleShot(0, &loop, [&]() {
            engine.PostEos();
            code = WaitCode(engine, PipelineMessage::EndOfStream);
            loop.quit();
        });
        loop.exec();
        QCOMPARE(code, 0);
    }

    void busReachesAWaitWhileThePoolIsFull()
    {
        QThreadPool* pool = QThreadPool::globalInstance();
        const int maximum = pool->maxThreadCount();
        QSemaphore release;
        QSemaphore started;
        for (int i = 0; i < maximum; ++i)
            pool->start([&]() {
                started.release();
                release.acquire();
            });
        // Returns once every pool thread is held by a blocked task, so from here on the pool has
        // no thread to lend.
        started.acquire(maximum);
        int codes[2] = {-1, -1};
        {
            // The inner scope destroys both engines while the pool is still full, so closing a
            // pipeline must not depend on a pool thread either.
            Engine first;
            Engine second;
            first.SetWaitTimeout(10000);
            second.SetWaitTimeout(10000);
            first.MakePipeline(QStringLiteral("First"));
            second.MakePipeline(QStringLiteral("Second"));
            // Posted in the opposite order to the waits, with both engines alive, so each wait has
            // to be answered by its own engine's bus.
            second.PostEos();
            first.PostEos();
            codes[0] = WaitCode(first, PipelineMessage::EndOfStream);
            codes[1] = WaitCode(second, PipelineMessage::EndOfStream);
        }
        // The tasks are released and finished before the first compare. A failing QCOMPARE leaves
        // the function, and tasks still blocked would then be using semaphores that no longer
        // exist.
        release.release(maximum);
        pool->waitForDone();
        QCOMPARE(codes[0], 0);
        QCOMPARE(codes[1], 0);
        // The engine must not have made room for itself by enlarging the pool.
        QCOMPARE(pool->maxThreadCount(), maximum);
    }

    void factoriesRaiseTheEngineErrors_data()
    {
        QTest::addColumn<QString>("factory");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("source");
        QTest::newRow("missing factory") << QStringLiteral("nosuchelement") << QStringLiteral("Decoder") << false;
        QTest::newRow("missing source factory") << QStringLiteral("nosuchsource") << QStringLiteral("Reader") << true;
    }

    void factoriesRaiseTheEngineErrors()
    {
        QFETCH(QString, factory);
        QFETCH(QString, name);
        QFETCH(bool, source);
        Engine engine;
        try
        {
            if (source)
                engine.MakeSourceElement(factory, name);
            else
                engine.MakeElement(factory, name, engine.MakeSubtitleCap());
            QFAIL("no error");
        }
        catch (const ErrorHandler& error)
        {
            QCOMPARE(error.Code, 4101);
            // The text is the name given to the element, not the factory's: asking for
            // "nosuchelement" as "Decoder" reports "Decoder".
            QCOMPARE(error.Text, name);
            QCOMPARE(error.Sender, QStringLiteral("Hv::Module::Utility::Video::GStreamer"));
        }
    }

    void factoriesMakeWhatTheyName()
    {
        Engine engine;
        QCOMPARE(CapsText(engine.MakeSubtitleCap()), QStringLiteral("text/x-raw, format=(string)utf8"));
        QCOMPARE(CapsText(engine.MakeVideoCapRaw(64, 48, 25)),
                 QStringLiteral("video/x-raw, format=(string)RGB, width=(int)64, height=(int)48, "
                                "framerate=(fraction)25/1"));
        QCOMPARE(CapsText(engine.MakeVideoCapImage(64, 48, 30)),
                 QStringLiteral("video/x-raw, format=(string)I420, width=(int)64, height=(int)48, "
                                "framerate=(fraction)30/1, colorimetry=(string)1:4:0:0"));

        GstElement* source = engine.MakeSourceElement(QStringLiteral("appsrc"), QStringLiteral("Source"));
        GstFormat format = GST_FORMAT_UNDEFINED;
        g_object_get(source, "format", &format, nullptr);
        // 3 is GST_FORMAT_TIME. An appsrc starts out in bytes, which is 2, so the value shows that
        // MakeSourceElement changed it.
        QCOMPARE(int(format), 3);
        // The element never joined a bin, so nothing has claimed its floating reference. Sinking
        // takes that reference over and the unref then destroys the element.
        gst_object_unref(gst_object_ref_sink(source));

        // Size, time stamp and duration all differ, so swapped arguments would show.
        GstBuffer* buffer = engine.MakeBuffer(23, 80, 40);
        QCOMPARE(gst_buffer_get_size(buffer), gsize(23));
        QCOMPARE(GST_BUFFER_PTS(buffer), GstClockTime(80));
        QCOMPARE(GST_BUFFER_DURATION(buffer), GstClockTime(40));
        gst_buffer_unref(buffer);
    }

    void statesAreReportedOneAboveGStreamers()
    {
        Engine engine;
        engine._frameDuration = 250000000;
        GstElement* pipeline = engine.MakePipeline(QStringLiteral("States"));
        QCOMPARE(engine.GetElementState(pipeline), PipelineState::Null);
        GstElement* source = engine.MakeElement(QStringLiteral("fakesrc"), QStringLiteral("Source"));
        GstElement* sink = engine.MakeElement(QStringLiteral("fakesink"), QStringLiteral("Sink"));
        // The bin takes ownership of both elements, so they go with the pipeline and are not
        // released here.
        gst_bin_add_many(GST_BIN(pipeline), source, sink, nullptr);
        QVERIFY(gst_element_link(source, sink));
        QCOMPARE(engine.PauseElement(pipeline), pipeline);
        // Pausing completes only when the sink has received its first buffer from the source's
        // streaming thread, so the state is polled.
        QTRY_COMPARE(engine.GetElementState(pipeline), PipelineState::Paused);
        engine.PlayElement(pipeline);
        QTRY_COMPARE(engine.GetElementState(pipeline), PipelineState::Playing);
        gst_element_set_state(pipeline, GST_STATE_READY);
        // Going down to Ready completes within the call, so one plain compare is enough.
        QCOMPARE(engine.GetElementState(pipeline), PipelineState::Ready);
        engine.ClosePipeline();
        QVERIFY(engine._pipeline == nullptr);
    }

    void failedStateChangeIs4106()
    {
        Engine engine;
        GstElement* pipeline = engine.MakePipeline(QStringLiteral("Unwritable"));
        GstElement* source = engine.MakeElement(QStringLiteral("fakesrc"), QStringLiteral("Source"));
        GstElement* sink = engine.MakeElement(QStringLiteral("filesink"), QStringLiteral("Sink"));
        // The folder does not exist and /proc does not let one be created, not even by root, so
        // filesink cannot open its file on the way up.
        g_object_set(sink, "location", "/proc/kelvaro-no-such-dir/file.kel", nullptr);
        gst_bin_add_many(GST_BIN(pipeline), source, sink, nullptr);
        QVERIFY(gst_element_link(source, sink));
        try
        {
            engine.PlayElement(pipeline);
            QFAIL("no error");
        }
        catch (const ErrorHandler& error)
        {
            // The failing sink also posts an error on the bus, which CallbackProcessor would
            // register as 4004. Getting 4106 shows that PlayElement reports the refused state
            // change itself.
            QCOMPARE(error.Code, 4106);
            QCOMPARE(error.Text, QString());
        }
    }
};

// Creates a QCoreApplication, which gives the tests an event loop without needing a display.
QTEST_GUILESS_MAIN(TestGStreamer)
#include "tst_GStreamer.moc"
