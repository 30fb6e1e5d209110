#pragma once

// A test application controller: creates scripted camera, recorder, index, player
// and network modules (the threaded ones on the controller's real worker threads)
// and the given buffer, live streamer and communicator, like the application does.

#include "support/ScriptedModules.h"
#include "support/SectionController.h"

#include "controller/GenericController.h"
#include "interface/PlaybackSectionInterface.h"

#include <QMutex>

#include <functional>

namespace Test
{

// Records what the controller asks of its playback section.
class RecordingPlayback : public Hv::Interface::PlaybackSectionInterface
{
public:
    Hv::Setting::VideoProcessorSettings GetParameters() override { return parameters; }
    Hv::Enum::ModuleStatus GetStatus() override { return Hv::Enum::ModuleStatus::Idle; }
    void StartPlayback(QString path) override { started << path; }
    void PausePlayback(Hv::Entity::ControlFrame) override {}
    void ResumePlayback(Hv::Entity::ControlFrame) override {}
    void SeekPlaybackFrameByTime(qulonglong) override {}
    void SeekPlaybackFrameByIndex(qulonglong) override {}
    void SeekPlaybackFrameByTimeAndOffset(qulonglong, int) override {}
    void StopPlayback() override {}
    void SetParameter(Hv::Entity::Parameter) override {}
    void SetPlaybackBrightness(int) override {}
    void SetPlaybackContrast(int) override {}
    void SetPlaybackOffset(int, int) override {}

    Hv::Setting::VideoProcessorSettings parameters;
    QStringList started;
};

// A recordings index (or recorder) whose seeks answer from a function the test sets;
// scripted otherwise.
class AnsweringIndex : public ScriptedProcessor
{
    Q_OBJECT

public:
    using Answer = std::function<Hv::Entity::Bucket(const Hv::Entity::ControlFrame&)>;
    Hv::Entity::Bucket SeakFrame(Hv::Entity::ControlFrame command) override;
    void SetAnswer(Answer answer);

private:
    QMutex _answerLock;
    Answer _answer;
};

class TestController : public SectionController
{
    Q_OBJECT

public:
    TestController() : SectionController(Hv::Enum::ApplicationMode::Initialization) {}

    // Factories for the three outside modules; scripted ones when not set.
    std::function<Hv::Interface::BufferInterface*()> makeBuffer;
    std::function<Hv::Interface::ProcessorInterface*()> makePreview;
    std::function<Hv::Interface::ProcessorInterface*()> makeCommunicator;
    // Runs on the controller thread right after the modules exist: scripts go here.
    std::function<void(TestController*)> configure;
    // Thrown from CreateModules instead of creating anything.
    std::function<void()> failCreation;
    // The application's playback section instead of the recording stand-in.
    bool realPlayback = false;

    ScriptedDevice* camera = nullptr;
    ScriptedProcessor* recorder = nullptr;
    ScriptedProcessor* inspector = nullptr;
    ScriptedProcessor* player = nullptr;
    ScriptedControl* broadcast = nullptr;
    ScriptedControl* multicast = nullptr;
    RecordingPlayback* playback = nullptr;
    // The index (the inspector) answers seeks through it.
    AnsweringIndex* index = nullptr;
    std::atomic<int> calibrationLoads{0};
    std::atomic<int> preparations{0};

    Hv::Interface::BufferInterface* Buffer() const { return _buffer; }
    Hv::Interface::ProcessorInterface* Preview() const { return _preview; }
    Hv::Interface::ProcessorInterface* Communicator() const { return _communicator; }
    QThread* Worker(int index) { return GetWorkerThread(WorkerThread(index)); }
    Hv::Entity::Bucket Settings() { return _parameters; }
    void RequestReconnection() { ReconnectCamera(); }

    void PrepareParameters() override { ++preparations; }
    void CreateModules() override;
    void InitializeSections() override;
    void LoadCalibration() override { ++calibrationLoads; }
};

} // namespace Test
