#pragma once

#include "hvcore_export.h"

#include "entity/ControlFrame.h"
#include "enum/ControlStatus.h"
#include "enum/ModuleStatus.h"
#include "controller/section/MasterWatch.h"
#include "exception/ErrorHandler.h"
#include "exception/MessageHandler.h"
#include "setting/ControlSettings.h"
#include "tool/Decoder.h"

#include <QObject>

namespace Hv::Interface
{
class ControlInterface;
class ProcessorInterface;
} // namespace Hv::Interface

namespace Test
{
class ControllingSectionProbe;
}

namespace Hv::Controller
{
class GenericController;

namespace Section
{

// The controller's section that follows a timing master through the two network
// control modules: it learns how regularly the frames arrive, connects to the master
// of the settings as soon as it is heard (or to the one the operator chooses), lets
// the master's status messages stop, pause and resume the recording, and its mouse
// moves seek the playback. Lives on the controller thread; the modules' frames and
// errors arrive queued from their worker threads. The controller owns it.
//
// Broadcast frames (type 2) come from Corvisk timing systems as key/value records,
// multicast frames (type 3) from Orbek systems as JSON objects; the readers below
// turn them into the master's status, the master's time and playback times, and
// remember what they need of the previous messages.
class HVCORE_EXPORT ControllingSection : public QObject
{
    Q_OBJECT

public:
    // The status code no Corvisk message carries: marks an arrival whose own message was lost.
    static constexpr qint32 MissingArrivalCode = MasterWatch::MissingArrivalCode;

    ControllingSection(GenericController* controller, Hv::Interface::ControlInterface* broadcast,
                       Hv::Interface::ControlInterface* multicast,
                       Hv::Interface::ProcessorInterface* recorder, Hv::Interface::ProcessorInterface* player,
                       Hv::Interface::ProcessorInterface* inspector);
    ~ControllingSection() override = default;
    ControllingSection(const ControllingSection&) = delete;
    ControllingSection& operator=(const ControllingSection&) = delete;

    // Handles one received frame; what the recording or playback throws goes on to the caller.
    void ProcessCommand(Hv::Entity::ControlFrame frame);
    // Lets the operator choose a master among the senders heard, then follows it.
    void ActivateControlledRecording();
    void ActivateControlledRecording(QString master);
    void StopControlledRecording();
    void ActivateControlledPlayback();
    void StopControlledPlayback();
    // Both modules forward only this sender's frames (all of them for the empty text);
    // kept as the broadcast module's "Master" setting.
    void SetMaster(QString master);
    QString GetMaster();
    QStringList GetSources();
    Hv::Setting::ControlSettings GetParameters();
    Hv::Enum::ModuleStatus GetRecordingStatus() const { return _recordingControl; }
    Hv::Enum::ModuleStatus GetPlaybackStatus() const { return _playbackControl; }
    Hv::Enum::ModuleStatus GetControlStatus();

signals:
    void NewFrame(Hv::Entity::ControlFrame frame);
    void MasterStatusChanged(Hv::Enum::ControlStatus status);
    // The master's race time in milliseconds.
    void MasterTimeChanged(qulonglong Time);
    void MessageOccurred(Hv::Exception::MessageHandler message);
    // Controlled recording: 10 on, 8 off.
    void StatusChanged(Hv::Enum::ModuleStatus status);
    // Controlled playback: 10 on, 8 off.
    void PlaybackStatusChanged(Hv::Enum::ModuleStatus status);
    void ErrorOccurred(Hv::Exception::ErrorHandler error);

public slots:
    void OnNewFrame(Hv::Entity::ControlFrame frame);
    void OnErrorOccurred(Hv::Exception::ErrorHandler error);

private:
    friend class ::Test::ControllingSectionProbe;

    Hv::Enum::ControlStatus GetMasterStatus() const { return _masterStatus; }
    // Each stores the value and announces it only when it changed; returns whether it did.
    bool SetMasterStatus(Hv::Enum::ControlStatus status);
    void SetRecordingStatus(Hv::Enum::ModuleStatus status);
    void SetPlaybackStatus(Hv::Enum::ModuleStatus status);

    void CheckConnectionQuality(Hv::Entity::ControlFrame frame);
    void ProcessAutoConnection(Hv::Entity::ControlFrame frame);
    void ProcessPlaybackCommand(Hv::Entity::ControlFrame frame);
    void ControlledRecordingTimeout();

    bool IsCorviskCommand(Hv::Entity::ControlFrame frame);
    bool IsOrbekCommand(Hv::Entity::ControlFrame frame);
    bool IsOrbekMouseMoveCommand(Hv::Entity::ControlFrame frame);
    bool IsOrbekStatusCommand(Hv::Entity::ControlFrame frame);
    bool IsMouseMoveCommand(Hv::Entity::ControlFrame frame);
    bool IsStatusCommand(Hv::Entity::ControlFrame frame);
    Hv::Enum::ControlStatus ProcessStatusUpdate(Hv::Entity::ControlFrame frame);
    Hv::Enum::ControlStatus ProcessCorviskStatusUpdate(Hv::Entity::ControlFrame frame);
    Hv::Enum::ControlStatus ProcessOrbekStatusUpdate(Hv::Entity::ControlFrame frame);
    // Stops, pauses or resumes the recording for the master's new status; what the
    // recorder throws goes on to the caller.
    void ProcessRecordingCommand(Hv::Enum::ControlStatus status, Hv::Entity::ControlFrame frame);
    // Playback times in microseconds since the epoch, 0 for no seek.
    quint64 ProcessPlaybackCommandCorvisk(Hv::Entity::ControlFrame frame);
    quint64 ProcessPlaybackCommandOrbek(Hv::Entity::ControlFrame frame);
    quint64 ProcessPlaybackCommandJSON(Hv::Entity::ControlFrame frame);

    void StopRecording(Hv::Entity::ControlFrame frame);
    void PauseRecording(Hv::Entity::ControlFrame frame);
    void ResumeRecording(Hv::Entity::ControlFrame frame);
    void StopRecording();

    bool IsOffline() const;

    GenericController* _controller;
    Hv::Interface::ControlInterface* _broadcast;
    Hv::Interface::ControlInterface* _multicast;
    Hv::Interface::ProcessorInterface* _recorder;
    Hv::Interface::ProcessorInterface* _player;
    Hv::Interface::ProcessorInterface* _inspector;

    Hv::Tool::Decoder _decoder;
    Hv::Enum::ControlStatus _masterStatus = Hv::Enum::ControlStatus::Disconnected;
    Hv::Enum::ModuleStatus _recordingControl = Hv::Enum::ModuleStatus::Idle;
    Hv::Enum::ModuleStatus _playbackControl = Hv::Enum::ModuleStatus::Running;
    MasterWatch _quality;

    // What the readers remember of earlier messages.
    qint32 _lastCorviskStatus = 0;
    qint32 _arrivalCount = 0;
    qint64 _lastOrbekArrivalTime = 0;
    quint64 _lastCorviskRaceStart = 0;
    QString _lastCorviskPreviewRaceTime;
    qint32 _lastRemoteOffset = 0;
    qint64 _lastOrbekCommandTime = 0;
};

} // namespace Section
} // namespace Hv::Controller
