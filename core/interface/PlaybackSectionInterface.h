#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"
#include "entity/ControlFrame.h"
#include "entity/DeviceFrame.h"
#include "entity/Parameter.h"
#include "enum/ModuleStatus.h"
#include "exception/ErrorHandler.h"
#include "setting/VideoProcessorSettings.h"

#include <QObject>

namespace Hv::Interface
{

// What the controller needs of its playback section: start, pause, resume, seek
// and stop the playback, and its picture settings.
class HVCORE_EXPORT PlaybackSectionInterface : public QObject
{
    Q_OBJECT

public:
    PlaybackSectionInterface() = default;
    ~PlaybackSectionInterface() override = default;

    virtual Hv::Setting::VideoProcessorSettings GetParameters() = 0;
    virtual Hv::Enum::ModuleStatus GetStatus() = 0;
    virtual void StartPlayback(QString path) = 0;
    virtual void PausePlayback(Hv::Entity::ControlFrame command) = 0;
    virtual void ResumePlayback(Hv::Entity::ControlFrame command) = 0;
    // A capture time in microseconds.
    virtual void SeekPlaybackFrameByTime(qulonglong time) = 0;
    virtual void SeekPlaybackFrameByIndex(qulonglong index) = 0;
    virtual void SeekPlaybackFrameByTimeAndOffset(qulonglong time, int offset) = 0;
    virtual void StopPlayback() = 0;
    virtual void SetParameter(Hv::Entity::Parameter parameter) = 0;
    virtual void SetPlaybackBrightness(int value) = 0;
    virtual void SetPlaybackContrast(int value) = 0;
    // The controller always passes 0 as the first argument.
    virtual void SetPlaybackOffset(int unused, int offset) = 0;

signals:
    void NewFrame(Hv::Entity::DeviceFrame frame);
    void ParametersChanged(Hv::Entity::Bucket parameters);
    void StatusChanged(Hv::Enum::ModuleStatus status);
    void ErrorOccurred(Hv::Exception::ErrorHandler error);
};

} // namespace Hv::Interface
