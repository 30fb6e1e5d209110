#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"
#include "entity/ControlFrame.h"
#include "entity/Parameter.h"
#include "enum/ModuleStatus.h"

#include <QObject>

#include <atomic>

namespace Hv::Interface
{
class ProcessorInterface;
}

namespace Hv::Controller
{
class GenericController;

namespace Section
{

// The controller's section for the recorder: turns the recording commands of the
// operator, the motion detection and a timing master into the recorder's Start,
// Stop, Pause and Resume with a prepared command, sets the recording's time
// spacing and keeps the application status in step.
//
// Lives on the controller thread; the recorder runs on its own worker thread, is
// called directly and is not owned. Whatever the recorder throws goes on to the
// caller, and then no status is set for the failed step.
class HVCORE_EXPORT RecordingSection : public QObject
{
    Q_OBJECT

public:
    // A master's clock further than this from ours, either way, is not believed: its
    // time comes in unauthenticated datagrams. Microseconds (one day).
    static constexpr qint64 MaximumTimeOffset = 86400000000LL;

    RecordingSection(GenericController* controller, Hv::Interface::ProcessorInterface* recorder);
    ~RecordingSection() override = default;

    // Starts a new recording. Adds "Metadata", "Extension" and, when the command's
    // "CurrentTime" (the master's milliseconds) is not 0, "TimeOffset" to the command's
    // data, which the caller shares. Nothing happens in offline mode.
    void StartRecording(Hv::Entity::ControlFrame command);
    // The operator's start: a new command with "AutoStart" = 1.
    void StartRecording();
    void StopRecording(Hv::Entity::ControlFrame command);
    void StopRecording();
    // Only while the recorder is not idle.
    void PauseRecording(Hv::Entity::ControlFrame command);
    // An idle recorder first starts a new recording, so that it begins with its buffered frames.
    void ResumeRecording(Hv::Entity::ControlFrame command);

    void SetVideoSpacing(int value);
    // Only the recording offset (name 1) is taken, cut toward zero; a value that is no
    // finite number or lies beyond int changes nothing.
    void SetParameter(Hv::Entity::Parameter parameter);

    Hv::Entity::Bucket GetParameters();
    Hv::Enum::ModuleStatus GetStatus() const;

    void SetStartTimeRecordingByEvent(qint64 time);
    qint64 GetStartTimeRecordingByEvent() const;
    // The start time, cleared in the same step: it is offered once.
    qint64 TakeStartTimeRecordingByEvent();

signals:
    void ParametersChanged(Hv::Entity::Bucket parameters);
    void StatusChanged(Hv::Enum::ModuleStatus status);

public slots:
    void OnParametersChanged(Hv::Entity::Bucket parameters);
    void OnStatusChanged(Hv::Enum::ModuleStatus status);

private:
    GenericController* _controller;
    Hv::Interface::ProcessorInterface* _recorder;
    // Set by a motion start or an interval recording, cleared when the next playback
    // parameters are offered to the window; read from the GUI thread as well.
    std::atomic<qint64> _startTimeRecordingByEvent{0};
};

} // namespace Section
} // namespace Hv::Controller
