#pragma once

// Test doubles for the playback section: a recordings index whose answers the test
// scripts, and a player that behaves as the playback module does towards its
// section (on a worker thread of its own: opening a file reports new parameters, a
// seek shows the frame of the sought time or index, a seek into the file being
// recorded that names another file only opens it) and can be told to fail a seek.

#include "entity/Bucket.h"
#include "entity/ControlFrame.h"
#include "entity/DeviceFrame.h"
#include "interface/ProcessorInterface.h"

#include <QList>
#include <QMutex>

#include <atomic>
#include <functional>

namespace Test
{

// Records every SeakFrame and answers it with the scripted function (an empty bucket without one).
class ScriptedIndex : public Hv::Interface::ProcessorInterface
{
    Q_OBJECT

public:
    ScriptedIndex();

    std::function<Hv::Entity::Bucket(const Hv::Entity::ControlFrame&)> answer;
    QList<Hv::Entity::ControlFrame> Commands() const;
    // How many requests carried this time.
    int CountTime(qint64 time) const;

    Hv::Entity::Bucket SeakFrame(Hv::Entity::ControlFrame command) override;
    void SetParameters(Hv::Entity::Bucket parameters) override { _parameters = parameters; }
    Hv::Entity::Bucket GetParameters() override { return _parameters; }
    void Initialize(Hv::Entity::Bucket) override {}
    void Start(Hv::Entity::ControlFrame) override {}
    void Stop(Hv::Entity::ControlFrame) override {}
    void Close(Hv::Entity::ControlFrame) override {}
    void Pause(Hv::Entity::ControlFrame) override {}
    void Resume(Hv::Entity::ControlFrame) override {}
    using Hv::Interface::HvModule::SetStatus;

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame) override {}
    void OnParametersChanged(Hv::Entity::Bucket) override {}
    void OnStatusChanged(Hv::Enum::ModuleStatus) override {}

private:
    mutable QMutex _mutex;
    QList<Hv::Entity::ControlFrame> _commands;
    Hv::Entity::Bucket _parameters;
};

// A recording description as the index answers it: healthy, inspected, one file.
Hv::Entity::Bucket MakeFileRecord(const QString& path, quint64 start, quint64 end, int rate = 25);

class ScriptedPlayer : public Hv::Interface::ProcessorInterface
{
    Q_OBJECT

public:
    // Frame k of every file lies this far after its "StartTime".
    static constexpr quint64 Interval = 40000;

    ScriptedPlayer();

    // Stores (sharing the caller's data) and reports the parameters, as the playback module does.
    void SetParameters(Hv::Entity::Bucket parameters) override;
    Hv::Entity::Bucket GetParameters() override;
    void Initialize(Hv::Entity::Bucket parameters) override;
    void Start(Hv::Entity::ControlFrame command) override;
    void Stop(Hv::Entity::ControlFrame command) override;
    void Close(Hv::Entity::ControlFrame command) override;
    void Pause(Hv::Entity::ControlFrame command) override;
    void Resume(Hv::Entity::ControlFrame command) override;
    Hv::Entity::Bucket SeakFrame(Hv::Entity::ControlFrame command) override;
    using Hv::Interface::HvModule::Close;
    using Hv::Interface::HvModule::Initialize;
    using Hv::Interface::HvModule::SetStatus;
    using Hv::Interface::HvModule::Start;
    using Hv::Interface::HvModule::Stop;

    // The next seek throws ErrorHandler with this code (0: none).
    std::atomic<int> failNextSeek{0};
    QList<Hv::Entity::ControlFrame> Seeks() const;
    QStringList Calls() const;
    std::atomic<int> opened{0};

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame) override {}
    void OnParametersChanged(Hv::Entity::Bucket) override {}
    void OnStatusChanged(Hv::Enum::ModuleStatus) override {}

private:
    void Open(const Hv::Entity::ControlFrame& command);
    void Show(quint64 time, qint64 id);

    mutable QMutex _mutex;
    Hv::Entity::Bucket _parameters;
    // The open file's description as the command carried it.
    Hv::Entity::Bucket _file;
    QList<Hv::Entity::ControlFrame> _seeks;
    QStringList _calls;
};

} // namespace Test
