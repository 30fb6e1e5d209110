#pragma once

// The playback module as it runs in the application: ClipViewer on a worker
// thread of its own, the test thread as the controller. Whatever it emits is
// collected on the test thread, in order, through queued connections.

#include "ClipViewer.h"
#include "GStreamerPlayer.h"
#include "PlaybackFixture.h"
#include "RecorderFixture.h"
#include "entity/ControlFrame.h"
#include "entity/DeviceFrame.h"
#include "enum/ControlFrameType.h"
#include "exception/ErrorHandler.h"
#include "tool/Initializer.h"

#include <QObject>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace Viewer
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::DeviceFrame;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;

// The player with its pipeline within a test's reach.
class TestPlayer : public Hv::Module::Utility::Video::GStreamerPlayer
{
public:
    // An error on the pipeline's bus, as a failing element would post it.
    void PostBusError()
    {
        GError* error = g_error_new_literal(GST_STREAM_ERROR, GST_STREAM_ERROR_FAILED, "injected");
        gst_element_post_message(_pipeline, gst_message_new_error(GST_OBJECT(_pipeline), error, nullptr));
        g_error_free(error);
    }
};

// ClipViewer with the test player.
class TestViewer : public Hv::Module::Processor::Video::ClipViewer
{
public:
    static TestViewer* Make()
    {
        auto player = std::make_unique<TestPlayer>();
        TestPlayer* raw = player.get();
        auto* viewer = new TestViewer(std::move(player));
        viewer->Player = raw;
        return viewer;
    }
    TestPlayer* Player = nullptr;

private:
    explicit TestViewer(std::unique_ptr<TestPlayer> player) : ClipViewer(std::move(player)) {}
};

inline ControlFrame Command(ControlFrameType type, const QString& path = QString(), int index = 0, qint64 time = 0)
{
    ControlFrame command;
    command.Type = type;
    command.Name = path;
    command.Index = index;
    command.Time = time;
    return command;
}

inline ControlFrame Direction(const QString& direction)
{
    ControlFrame command;
    if (!direction.isNull())
        command.Data.Add(QStringLiteral("Direction"), direction);
    return command;
}

// Empty when the frame is frame k of the file, else what is wrong with it.
inline QString FrameProblem(const DeviceFrame& frame, const Fixture::PlaybackFile& file, int k)
{
    if (frame.Id != k)
        return QStringLiteral("id %1 instead of %2").arg(frame.Id).arg(k);
    if (frame.Timestamps != QList<quint64>{file.Times.value(k)})
        return QStringLiteral("frame %1: wrong capture time").arg(k);
    const QByteArray pixels(reinterpret_cast<const char*>(frame.GetPixels()), frame.Size);
    if (!Fixture::IsFrame(pixels, Fixture::PlaybackWidth, Fixture::PlaybackHeight, k))
        return QStringLiteral("frame %1: not its own picture").arg(k);
    return QString();
}

// The viewer on its thread and what it emitted, collected on the test thread.
class Rig
{
public:
    Rig()
    {
        viewer = TestViewer::Make();
        viewer->MakeAsync(&_thread);
        viewer->Initialize(Bucket());
        auto* module = viewer;
        QObject::connect(
            module, &Hv::Interface::ProcessorInterface::NewFrame, &_receiver,
            [this](DeviceFrame frame) { frames.append(frame); }, Qt::QueuedConnection);
        QObject::connect(
            module, &Hv::Interface::HvModule::StatusChanged, &_receiver,
            [this](ModuleStatus status) { statuses.append(status); }, Qt::QueuedConnection);
        QObject::connect(
            module, &Hv::Interface::HvModule::ErrorOccurred, &_receiver,
            [this](ErrorHandler error) { errors.append(error.Code); }, Qt::QueuedConnection);
        QObject::connect(
            module, &Hv::Interface::ProcessorInterface::ParametersChanged, &_receiver,
            [this](Bucket parameters) { parameterChanges.append(parameters.ToJSON()); }, Qt::QueuedConnection);
    }

    ~Rig()
    {
        // As the application ends: the module stopped, its thread ended, then the module.
        viewer->Stop();
        _thread.quit();
        _thread.wait();
        delete viewer;
    }

    // Waits until everything posted to the module's thread so far has run, then
    // takes in what it emitted meanwhile.
    void Flush()
    {
        QMetaObject::invokeMethod(viewer, [] {}, Qt::BlockingQueuedConnection);
        QCoreApplication::sendPostedEvents(&_receiver);
    }

    // Runs a seek on the module's thread, as the playback section queues it.
    void Queue(const ControlFrame& command)
    {
        viewer->SeakFrameQueue(command);
        Flush();
    }

    QList<qint64> Ids() const
    {
        QList<qint64> ids;
        for (const DeviceFrame& frame : frames)
            ids.append(frame.Id);
        return ids;
    }

    // The playback timer's state, read on the module's thread, where it lives:
    // -1 when no timer was made, else its interval (ms), negated when stopped.
    int TimerState()
    {
        int state = -1;
        QMetaObject::invokeMethod(
            viewer,
            [this, &state]
            {
                if (const QTimer* timer = viewer->findChild<QTimer*>())
                    state = timer->isActive() ? timer->interval() : -timer->interval();
            },
            Qt::BlockingQueuedConnection);
        return state;
    }
    bool TimerActive() { return TimerState() > 0; }

    QString Setting(const QString& key) const { return viewer->GetParameters().GetString(key); }

    TestViewer* viewer = nullptr;
    QList<DeviceFrame> frames;
    QList<ModuleStatus> statuses;
    QList<int> errors;
    QStringList parameterChanges;

private:
    QThread _thread;
    QObject _receiver;
};

inline void PrepareTests()
{
    Fixture::PrepareRecorderTests();
    Hv::Tool::Initializer::RegisterTypes();
    gst_init(nullptr, nullptr);
}

} // namespace Viewer
