#pragma once

// What the end-to-end run sees of the controller: its signals, taken on the GUI
// thread (queued, as the window takes them), kept as plain values for the checks.

#include "EndToEndScene.h"

#include "controller/GenericController.h"
#include "entity/DeviceFrame.h"
#include "entity/MotionStatusFrame.h"
#include "enum/ApplicationMode.h"
#include "enum/ApplicationStatus.h"
#include "setting/VideoProcessorSettings.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

namespace EndToEnd
{

// One frame of the playback as the window got it.
struct PlayedFrame
{
    qint64 Id = 0;
    quint64 Time = 0;
    // The foot covers its landing spot in this picture.
    bool FootLanded = false;
};

// Whether the frame's picture (RGB24) shows the foot on its landing spot: the
// dark sole against the light board.
inline bool ShowsLandedFoot(const Hv::Entity::DeviceFrame& frame)
{
    const QPoint toe = Scene(frame.Width, frame.Height).FootToe();
    if (!frame.GetPixels() || frame.Width <= toe.x() || frame.Height <= toe.y() ||
        qint64(frame.Width) * frame.Height * 3 > frame.GetBufferLength())
        return false;
    const uchar* pixel = frame.GetPixels() + (qint64(toe.y()) * frame.Width + toe.x()) * 3;
    return (int(pixel[0]) + pixel[1] + pixel[2]) / 3 < 100;
}

class ControllerWatch : public QObject
{
public:
    // Connects before the controller's thread starts, so nothing is missed.
    void Watch(Hv::Controller::GenericController* controller)
    {
        using Hv::Controller::GenericController;
        connect(controller, &GenericController::ApplicationStatusChanged, this,
                [this](Hv::Enum::ApplicationStatus status) { statuses.append(status); });
        connect(controller, &GenericController::ApplicationModeChanged, this,
                [this](Hv::Enum::ApplicationMode mode) { modes.append(mode); });
        connect(controller, &GenericController::NewStreamingFrame, this,
                [this](const Hv::Entity::DeviceFrame& frame)
                {
                    ++liveFrames;
                    liveWidth = frame.Width;
                    liveHeight = frame.Height;
                    if (!frame.Timestamps.isEmpty())
                    {
                        liveTimes.insert(frame.Timestamps.first());
                        newestLive = qMax(newestLive, frame.Timestamps.first());
                    }
                });
        connect(controller, &GenericController::NewPlaybackFrame, this,
                [this](const Hv::Entity::DeviceFrame& frame)
                {
                    PlayedFrame played;
                    played.Id = frame.Id;
                    played.Time = frame.Timestamps.value(0);
                    played.FootLanded = ShowsLandedFoot(frame);
                    playback.append(played);
                });
        connect(controller, &GenericController::NewMotionStatus, this,
                [this](const Hv::Entity::MotionStatusFrame& motion)
                {
                    ++motionReports;
                    if (motion.Armed)
                        armedReports++;
                    else if (armedReports > 0 && motionEnd == 0)
                    {
                        motionEnd = motion.Time;
                        motionEndCaptured = newestLive;
                    }
                });
        connect(controller, &GenericController::RecordingParametersChanged, this,
                [this](const Hv::Setting::VideoProcessorSettings& parameters)
                {
                    const QString path = parameters.GetString(QStringLiteral("Path"), QString());
                    if (!path.isEmpty())
                        recordingPath = path;
                    timeSpacing = parameters.GetLongLong(QStringLiteral("TimeSpacing"), 0);
                });
        connect(controller, &GenericController::PlaybackParametersChanged, this,
                [this](const Hv::Setting::VideoProcessorSettings& parameters)
                {
                    const QString seek = parameters.GetString(QStringLiteral("SeekFrameByTimeOnOpen"), QString());
                    if (!seek.isEmpty())
                        seekOnOpen.append(seek.toULongLong());
                });
        connect(controller, &GenericController::Closed, this, [this] { ++closed; });
    }

    QList<Hv::Enum::ApplicationStatus> statuses;
    QList<Hv::Enum::ApplicationMode> modes;
    int liveFrames = 0;
    int liveWidth = 0;
    int liveHeight = 0;
    QSet<quint64> liveTimes;
    QList<PlayedFrame> playback;
    int motionReports = 0;
    int armedReports = 0;
    // The time of the first report after arming that is no longer armed: the motion's end.
    qint64 motionEnd = 0;
    // The motion's end by capture times: the newest live frame when its report came.
    // The controller relays a live frame after the camera's own frame reached the
    // detection, and the report follows the detection: so this frame is no later
    // than the one the motion ended on.
    quint64 motionEndCaptured = 0;
    quint64 newestLive = 0;
    QString recordingPath;
    qint64 timeSpacing = 0;
    QList<quint64> seekOnOpen;
    int closed = 0;
};

} // namespace EndToEnd
