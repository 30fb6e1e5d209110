#pragma once

// The recorder module as it runs in the application: the real frame buffer and
// ClipCapture, each on a thread of its own, the test thread as the controller,
// and a scripted source of small kind-1 pictures whose capture times the test
// chooses. Files are read back with the writer tests' plain pipelines.

#include "ClipCapture.h"
#include "FileDiscovery.h"
#include "RecorderFixture.h"
#include "RecordingFormat.h"
#include "RecordingReadBack.h"
#include "framestore/FrameStore.h"
#include "tool/Initializer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QObject>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <gst/pbutils/pbutils.h>

#include <functional>
#include <memory>

namespace Clip
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceFrame;
using Hv::Enum::ModuleStatus;

constexpr int Width = 32;
constexpr int Height = 24;
constexpr int FrameBytes = Width * Height * 3;
// 1,700,000,000 s: capture times of the scripted camera start here.
constexpr quint64 T0 = Q_UINT64_C(1700000000000000);

// ClipCapture with the test recorder, whose pipeline elements a test can reach.
class TestClip : public Hv::Module::Processor::Video::ClipCapture
{
public:
    static TestClip* Make()
    {
        auto recorder = std::make_unique<Fixture::Recorder>();
        Fixture::Recorder* raw = recorder.get();
        auto* clip = new TestClip(std::move(recorder));
        clip->Recorder = raw;
        return clip;
    }
    using ClipCapture::SetByteLimit;
    Fixture::Recorder* Recorder = nullptr;

private:
    explicit TestClip(std::unique_ptr<Fixture::Recorder> recorder) : ClipCapture(std::move(recorder)) {}
};

inline DeviceFrame Picture(quint64 time, int index = 0, int width = Width, int height = Height)
{
    DeviceFrame frame = Fixture::MakeFrame(width, height, index);
    frame.Timestamps.append(time);
    return frame;
}

// A recording file as read back.
struct File
{
    QString Path;
    bool Complete = false;
    QString Caps;
    QList<quint64> Times;
    // The distinct content texts, in file order: one per segment.
    QList<QByteArray> Segments;
};

inline File ReadFile(const QString& path)
{
    File file;
    file.Path = path;
    const ReadBack::Recording recording = ReadBack::Read(path);
    file.Complete = recording.Complete;
    file.Caps = recording.Tracks.value(QStringLiteral("video_0")).Caps;
    for (const QByteArray& sample : recording.Tracks.value(QStringLiteral("subtitle_2")).Samples)
    {
        quint64 time = 0;
        bool legacy = false;
        Hv::Module::Utility::Video::RecordingFormat::ReadTimingText(sample, time, legacy);
        file.Times.append(time);
    }
    for (const QByteArray& sample : recording.Tracks.value(QStringLiteral("subtitle_3")).Samples)
    {
        if (file.Segments.isEmpty() || file.Segments.last() != sample)
            file.Segments.append(sample);
    }
    return file;
}

using ReadBack::Discover;
using ReadBack::Discovered;

inline ControlFrame Command(qint64 time = 0)
{
    ControlFrame command;
    command.Time = time;
    return command;
}

// Buffer and recorder on their threads; the test thread drives them.
class Rig
{
public:
    explicit Rig(int length = 100, int rate = 25, const QString& timeSpacing = QString())
    {
        store = new Hv::Module::Buffer::Stream::FrameStore();
        store->MakeAsync(&_storeThread);
        Bucket buffer;
        buffer.Add(QStringLiteral("Lenght"), length);
        store->Initialize(buffer);

        clip = TestClip::Make();
        clip->SetBuffer(store, false);
        clip->MakeAsync(&_clipThread);
        settings.Add(QStringLiteral("BaseDir"), folder.path() + QStringLiteral("/Video"));
        settings.Add(QStringLiteral("Width"), Width);
        settings.Add(QStringLiteral("Height"), Height);
        settings.Add(QStringLiteral("Framerate"), rate);
        if (!timeSpacing.isNull())
            settings.Add(QStringLiteral("TimeSpacing"), timeSpacing);
        clip->Initialize(settings);
    }

    ~Rig()
    {
        DestroyClip();
        _storeThread.quit();
        _storeThread.wait();
        delete store;
    }

    // As the application ends: the recorder's thread first, then the module.
    void DestroyClip()
    {
        _clipThread.quit();
        _clipThread.wait();
        delete clip;
        clip = nullptr;
    }

    // Waits until everything sent so far has passed the buffer and the recorder:
    // each thread serves its events in order.
    void Flush()
    {
        QMetaObject::invokeMethod(store, [] {}, Qt::BlockingQueuedConnection);
        QMetaObject::invokeMethod(clip, [] {}, Qt::BlockingQueuedConnection);
    }

    // As the camera's signal would: queued to the buffer's thread.
    void Send(const DeviceFrame& frame)
    {
        auto* buffer = store;
        QMetaObject::invokeMethod(
            buffer, [buffer, frame] { buffer->OnNewFrame(frame); }, Qt::QueuedConnection);
    }

    void Send(quint64 time, int index = 0)
    {
        Send(Picture(time, index, pictureWidth, pictureHeight));
    }

    // Frames at the times, then waits until they have been taken in.
    void Feed(const QList<quint64>& times)
    {
        for (int i = 0; i < times.size(); ++i)
            Send(times.at(i), i);
        Flush();
    }

    void Report(const Bucket& parameters)
    {
        auto* buffer = store;
        QMetaObject::invokeMethod(
            buffer, [buffer, parameters] { buffer->OnParametersChanged(parameters); }, Qt::QueuedConnection);
        Flush();
    }

    // A recording going on from the time on, as the recording section starts one.
    void StartAt(quint64 time)
    {
        clip->Start(Command());
        clip->Resume(Command(qint64(time)));
        latest = time;
    }

    // The next frames, one every step after the latest sent, taken in.
    void FeedNext(int frames, quint64 step = 40000)
    {
        QList<quint64> times;
        for (int k = 0; k < frames; ++k)
            times << (latest += step);
        Feed(times);
    }

    // Stops and sends later frames until the window has ended and the file is finished.
    bool StopAndFinish(quint64 after)
    {
        if (clip->GetStatus() != ModuleStatus::Idle)
            clip->Stop(Command());
        for (int k = 0; k < 400 && clip->GetStatus() != ModuleStatus::Idle; ++k)
        {
            Send(after + quint64(k) * 40000);
            Flush();
        }
        return clip->GetStatus() == ModuleStatus::Idle;
    }

    // Every recording file, oldest first.
    QStringList Files() const
    {
        QStringList files;
        QDirIterator it(folder.path(), {QStringLiteral("*.mkv"), QStringLiteral("*.kel")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        files.sort();
        return files;
    }

    QTemporaryDir folder;
    Bucket settings;
    // The size of the pictures the scripted camera sends.
    int pictureWidth = Width;
    int pictureHeight = Height;
    // The capture time of the last frame FeedNext sent.
    quint64 latest = 0;
    Hv::Module::Buffer::Stream::FrameStore* store = nullptr;
    TestClip* clip = nullptr;

private:
    QThread _storeThread;
    QThread _clipThread;
};

// A camera in real time, 25 frames a second: every 40 ms the test thread's event
// loop queues the next frame to the buffer, its capture time 40 ms after the one
// before, the first at `first`. A tick that comes late sends every frame due by then,
// as a camera's frames wait in the host's buffers: camera time keeps up with the clock
// however busy the machine is.
class PacedCamera
{
public:
    static constexpr quint64 Step = 40000;

    PacedCamera(Rig& rig, quint64 first) : _rig(rig), _next(first)
    {
        _timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&_timer, &QTimer::timeout, [this] { SendDue(); });
    }

    void Start()
    {
        _clock.start();
        _started = sent.size();
        _timer.start(int(Step / 1000));
    }
    void Stop() { _timer.stop(); }

    // From the next frame on, capture times step on by `step` µs while frames still
    // come every 40 ms: a camera whose clock has stalled.
    void SetCaptureStep(quint64 step) { _captureStep = step; }

    // Before the frame captured at `time` is sent, the buffer's thread stalls for
    // the given time, as on a busy machine: that frame and the following ones
    // reach the recorder late.
    void HoldBefore(quint64 time, int milliseconds)
    {
        _holdAt = time;
        _hold = milliseconds;
    }

    // Capture times of the frames sent, in order.
    QList<quint64> sent;
    // Called right after each frame is sent, with its capture time.
    std::function<void(quint64)> onSent;

private:
    void SendDue()
    {
        const qint64 due = _started + _clock.elapsed() / qint64(Step / 1000);
        do
            SendNext();
        while (_timer.isActive() && sent.size() < due);
    }

    void SendNext()
    {
        if (_hold > 0 && _next >= _holdAt)
        {
            const unsigned long hold = static_cast<unsigned long>(_hold);
            _hold = 0;
            QMetaObject::invokeMethod(
                _rig.store, [hold] { QThread::msleep(hold); }, Qt::QueuedConnection);
        }
        _rig.Send(_next, sent.size());
        sent.append(_next);
        _next += _captureStep;
        if (onSent)
            onSent(sent.last());
    }

    Rig& _rig;
    quint64 _next;
    quint64 _captureStep = Step;
    quint64 _holdAt = 0;
    int _hold = 0;
    qint64 _started = 0;
    QElapsedTimer _clock;
    QTimer _timer;
};

inline void PrepareTests()
{
    Fixture::PrepareRecorderTests();
    Hv::Tool::Initializer::RegisterTypes();
    gst_init(nullptr, nullptr);
}

} // namespace Clip
