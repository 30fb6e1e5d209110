/*
 * Builds a controller on scripted modules and, unless realPlayback is set, a recording playback
 * section, so tests can steer it and see what it asks for. Hooks set before CreateModules can make
 * creation fail, supply some modules or adjust the finished set. AnsweringIndex serves as the
 * inspector and answers seeks with a function the test can swap.
 */
#include "controller/TestController.h"

#include "controller/section/ClipViewerSection.h"

namespace Test
{

using Hv::Enum::ApplicationStatus;

void TestController::CreateModules()
{
    // Set before failCreation runs, so a failure raised there finds the controller in this status.
    SetApplicationStatus(ApplicationStatus::CreatingModules);
    if (failCreation)
        failCreation();

    // The inner assignment keeps the scripted type for the test, while ReplaceModule receives the
    // interface type.
    ReplaceModule(_camera, static_cast<Hv::Interface::DeviceInterface*>(camera = new ScriptedDevice()));
    ReplaceModule(_buffer, makeBuffer ? makeBuffer() : new ScriptedBuffer());
    ReplaceModule(_recorder,
                  static_cast<Hv::Interface::ProcessorInterface*>(recorder = new ScriptedProcessor()));
    ReplaceModule(_inspector,
                  static_cast<Hv::Interface::ProcessorInterface*>(inspector = index = new AnsweringIndex()));
    ReplaceModule(_player, static_cast<Hv::Interface::ProcessorInterface*>(player = new ScriptedProcessor()));
    ReplaceModule(_preview, makePreview ? makePreview() : new ScriptedProcessor());
    ReplaceModule(_communicator, makeCommunicator ? makeCommunicator() : new ScriptedProcessor());
    ReplaceModule(_broadcastControl,
                  static_cast<Hv::Interface::ControlInterface*>(broadcast = new ScriptedControl()));
    ReplaceModule(_multicastControl,
                  static_cast<Hv::Interface::ControlInterface*>(multicast = new ScriptedControl()));

    // Runs once all nine modules exist but before the MakeAsync calls give six of them worker
    // threads.
    if (configure)
        configure(this);

    player->MakeAsync(GetWorkerThread(PlayerThread));
    _buffer->MakeAsync(GetWorkerThread(BufferThread));
    inspector->MakeAsync(GetWorkerThread(InspectorThread));
    recorder->MakeAsync(GetWorkerThread(RecorderThread));
    broadcast->MakeAsync(GetWorkerThread(BroadcastThread));
    multicast->MakeAsync(GetWorkerThread(MulticastThread));
}

void TestController::InitializeSections()
{
    GenericController::InitializeSections();
    // The section must be chosen before ConnectPlaybackSection, which wires it.
    if (realPlayback)
        _playbackSection =
            new Hv::Controller::Section::ClipViewerSection(this, _player, _inspector, _recorder);
    else
        _playbackSection = playback = new RecordingPlayback();

    // The playback section's reports, wired as the application wires them.
    ConnectPlaybackSection();
}

Hv::Entity::Bucket AnsweringIndex::SeakFrame(Hv::Entity::ControlFrame command)
{
    // Copied under the lock but called outside it, so a slow answer does not block SetAnswer and
    // an answer may call SetAnswer itself.
    Answer answer;
    {
        QMutexLocker lock(&_answerLock);
        answer = _answer;
    }
    if (!answer)
        return ScriptedProcessor::SeakFrame(command);
    // Recorded before the answer runs, so the seek stays on record even if the answer throws.
    script.RecordCommand(QStringLiteral("Seek"), command);
    return answer(command);
}

void AnsweringIndex::SetAnswer(Answer answer)
{
    QMutexLocker lock(&_answerLock);
    _answer = std::move(answer);
}

} // namespace Test
