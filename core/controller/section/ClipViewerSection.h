#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"
#include "entity/ControlFrame.h"
#include "entity/DeviceFrame.h"
#include "entity/Parameter.h"
#include "enum/ModuleStatus.h"
#include "exception/ErrorHandler.h"
#include "interface/PlaybackSectionInterface.h"
#include "setting/VideoProcessorSettings.h"

#include <QString>
#include <QTimer>

namespace Hv::Interface
{
class ProcessorInterface;
}

namespace Hv::Controller
{
class GenericController;

namespace Section
{

// The controller's playback section: opens recordings in the player, seeks in them
// by time, frame index or time with a remote frame offset, pauses, resumes and stops
// the player and passes the picture settings on.
//
// Before every seek it asks the recordings index (and, when the index has no healthy
// answer, the recorder) which file covers the request, and hands the player that
// file's description with the command. A seek whose file is not found is tried once
// at once and up to 5 more times, 100 ms apart. The player's frames, parameters,
// status and errors are relayed.
//
// Lives on the controller thread, its retry timer included. The index and the
// recorder are called directly (they guard themselves); seeks hop to the player's
// thread through its queue and the section never waits for them. A seek that opens
// another file by time ends on the sought frame; only StartPlayback shows frame 0.
class HVCORE_EXPORT ClipViewerSection : public Hv::Interface::PlaybackSectionInterface
{
    Q_OBJECT

public:
    // Between two attempts of a seek whose file was not found, and how many more attempts.
    static constexpr int RetryInterval = 100;
    static constexpr int RetryCount = 5;

    ClipViewerSection(GenericController* controller, Hv::Interface::ProcessorInterface* player,
                      Hv::Interface::ProcessorInterface* index, Hv::Interface::ProcessorInterface* recorder);
    ~ClipViewerSection() override;
    ClipViewerSection(const ClipViewerSection&) = delete;
    ClipViewerSection& operator=(const ClipViewerSection&) = delete;

    // A view sharing the player's parameters.
    Hv::Setting::VideoProcessorSettings GetParameters() override;
    Hv::Enum::ModuleStatus GetStatus() override;
    // Opens the file (the player is stopped first while it plays) and shows its frame 0.
    void StartPlayback(QString path) override;
    void PausePlayback(Hv::Entity::ControlFrame command) override;
    // The command's data carries "Direction".
    void ResumePlayback(Hv::Entity::ControlFrame command) override;
    // Ignored while the player's status is below Idle (8); the playback offset is added.
    void SeekPlaybackFrameByTime(qulonglong time) override;
    // In the current file; ignored unless a file is open (Ready, 9, or more).
    void SeekPlaybackFrameByIndex(qulonglong index) override;
    // Ignored below Idle; offset in frames, as "RemoteFrameOffset".
    void SeekPlaybackFrameByTimeAndOffset(qulonglong time, int offset) override;
    void StopPlayback() override;
    // Brightness (21) and contrast (22) by value cut toward zero; the recording offset (1)
    // goes to SetPlaybackOffset's first argument, which is not read.
    void SetParameter(Hv::Entity::Parameter parameter) override;
    void SetPlaybackBrightness(int brightness) override;
    void SetPlaybackContrast(int contrast) override;
    // The playback offset (µs) becomes offset, and the current frame is sought again.
    void SetPlaybackOffset(int unused, int offset) override;

    // For the controller and tests: the seek waiting for its file and its attempts left.
    Hv::Entity::ControlFrame GetPendingSeek() const { return _pendingSeek; }
    int GetRetriesLeft() const { return _retriesLeft; }
    bool IsRetrying() const { return _retryTimer.isActive(); }
    quint64 GetCurrentTime() const { return _currentTime; }
    QString GetCurrentPath() const { return _currentPath; }
    qint64 GetPlaybackOffset() const { return _playbackOffset; }

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame frame);
    void OnParametersChanged(Hv::Entity::Bucket parameters);
    void OnStatusChanged(Hv::Enum::ModuleStatus status);
    void OnErrorOccurred(Hv::Exception::ErrorHandler error);
    void OnTimerTimeout();

private:
    void SeekPlaybackFrame(Hv::Entity::ControlFrame command);
    // One attempt; throws nothing.
    void TrySeek(Hv::Entity::ControlFrame command);
    void Retry(const Hv::Entity::ControlFrame& command);
    // Hands a command to the player's queue; false when it could not be queued at all.
    bool Queue(const Hv::Entity::ControlFrame& command);
    bool PlayerAtLeast(Hv::Enum::ModuleStatus status) const;

    GenericController* _controller;
    Hv::Interface::ProcessorInterface* _player;
    Hv::Interface::ProcessorInterface* _index;
    Hv::Interface::ProcessorInterface* _recorder;
    quint64 _currentTime = 0;
    qint64 _playbackOffset = 0;
    QString _currentPath;
    QTimer _retryTimer;
    Hv::Entity::ControlFrame _pendingSeek;
    int _retriesLeft = 0;
    // The error of the damaged file the pending seek's last attempt found, code 0 for none.
    Hv::Exception::ErrorHandler _pendingError;
    // StartPlayback's open: the player's next parameter change shows frame 0.
    bool _showFirstFrame = false;
    // A time seek into the file being recorded that the player only opens: sent again
    // once the player reports that file open.
    bool _resendArmed = false;
    Hv::Entity::ControlFrame _resend;
};

} // namespace Section
} // namespace Hv::Controller
