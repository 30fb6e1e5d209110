#pragma once

// The image player the image playback section talks to, for tests: a processor on a
// worker thread that keeps the file stretches it is handed (type-7 commands) and
// answers the request for the strip (type 5) with a strip that a Diafilmer joins
// from one generated line frame per 10 ms of those stretches. Every command is
// recorded with the thread it ran on.

#include "interface/ProcessorInterface.h"

#include <QList>
#include <QMutex>
#include <QThread>

#include <atomic>

namespace Test
{

class ImagePlayerDouble : public Hv::Interface::ProcessorInterface
{
    Q_OBJECT

public:
    // Pixels across a generated line: the strip's height.
    static constexpr int LineWidth = 4;
    // One line frame per this many microseconds, on a grid from the epoch.
    static constexpr quint64 LineSpacing = 10000;

    // Moved to the worker thread, which it starts; status Idle, as an initialised player.
    explicit ImagePlayerDouble(QThread* thread);
    ~ImagePlayerDouble() override;

    void SetParameters(Hv::Entity::Bucket parameters) override;
    Hv::Entity::Bucket GetParameters() override;
    void Initialize(Hv::Entity::Bucket parameters) override;
    void Start(Hv::Entity::ControlFrame command) override;
    void Stop(Hv::Entity::ControlFrame command) override;
    void Close(Hv::Entity::ControlFrame command) override;
    // Records the command on the caller's thread, then queues it as any player does.
    void SeakFrameQueue(Hv::Entity::ControlFrame command) override;
    Hv::Entity::Bucket SeakFrame(Hv::Entity::ControlFrame command) override;
    void Pause(Hv::Entity::ControlFrame command) override;
    void Resume(Hv::Entity::ControlFrame command) override;

    using Hv::Interface::HvModule::SetStatus;
    using Hv::Interface::HvModule::Start;
    using Hv::Interface::HvModule::Stop;

    // Every command handed over so far, in call order: queued seeks (types 7 and 5) as
    // they were queued, and "Start", "Stop", "Pause", "Resume", "Close" as type-0 frames
    // named after the operation.
    QList<Hv::Entity::ControlFrame> Commands() const;
    // The seeks the worker thread has run.
    int Seeks() const;
    int Count(const QString& operation) const;
    void ClearCommands();
    // The strips sent, in order.
    QList<Hv::Entity::DeviceFrame> Strips() const;
    // Makes the next seek of this type throw an error record with the code on the worker
    // thread, where the player's queue keeps it for the caller of the next queued seek.
    void FailNextSeek(Hv::Entity::ControlFrameType type, int code);
    // Sends a frame of its own, as a player sending something unasked.
    void Send(const Hv::Entity::DeviceFrame& frame) { emit NewFrame(frame); }
    // Reports an error, as a player failing later.
    void Report(int code);

    // The thread the seeks ran on.
    std::atomic<QThread*> seekThread{nullptr};

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame) override {}
    void OnParametersChanged(Hv::Entity::Bucket) override {}
    void OnStatusChanged(Hv::Enum::ModuleStatus) override {}

private:
    void Record(const QString& operation, const Hv::Entity::ControlFrame& command);

    mutable QMutex _mutex;
    Hv::Entity::Bucket _parameters;
    QList<Hv::Entity::ControlFrame> _commands;
    int _seeks = 0;
    QList<Hv::Entity::ControlFrame> _stretches;
    QList<Hv::Entity::DeviceFrame> _strips;
    int _failCode = 0;
    Hv::Entity::ControlFrameType _failType = Hv::Entity::ControlFrameType::None;
};

// The player on its thread, ended in the order the application ends its modules:
// the thread first, then the module.
class ImagePlayerOnThread
{
public:
    ImagePlayerOnThread() : player(new ImagePlayerDouble(&_thread)) {}
    ~ImagePlayerOnThread()
    {
        _thread.quit();
        _thread.wait();
        delete player;
    }
    ImagePlayerOnThread(const ImagePlayerOnThread&) = delete;
    ImagePlayerOnThread& operator=(const ImagePlayerOnThread&) = delete;

private:
    QThread _thread;

public:
    ImagePlayerDouble* player;
};

// One generated line frame: LineWidth pixels whose bytes carry the line's time.
Hv::Entity::DeviceFrame MakeLineFrame(quint64 time);

} // namespace Test
