#pragma once

#include "livefeed_export.h"

#include "interface/ProcessorInterface.h"

#include <QMutex>

namespace Hv::Module::Processor::Video
{

// The live streamer: passes the frame buffer's frames on to the live picture
// while it runs. It has no worker thread and lives on the controller thread,
// where the buffer's frames arrive; SetParameters also comes from the GUI
// thread, so the parameter handle is under the module's one lock.
//
// The parameters are the "Preview" settings category itself (a shared Bucket):
// what a caller writes into the bucket GetParameters returns stays in effect
// and is saved with the settings. Frames go on unchanged (their pixels shared);
// brightness and contrast are applied by whoever shows them.
class LIVEFEED_EXPORT LiveFeed : public Hv::Interface::ProcessorInterface
{
    Q_OBJECT

public:
    LiveFeed();
    ~LiveFeed() override;

    // Merges the given keys into the live parameters and announces them.
    void SetParameters(Hv::Entity::Bucket parameters) override;
    Hv::Entity::Bucket GetParameters() override;
    // Takes the "Preview" settings category as the live parameters.
    void Initialize(Hv::Entity::Bucket parameters) override;
    void Start(Hv::Entity::ControlFrame command) override;
    void Stop(Hv::Entity::ControlFrame command) override;
    void Close(Hv::Entity::ControlFrame command) override;
    using HvModule::Close;
    using HvModule::Initialize;
    using HvModule::Start;
    using HvModule::Stop;

    // Nothing to seek, pause or resume in a live stream.
    Hv::Entity::Bucket SeakFrame(Hv::Entity::ControlFrame command) override;
    void Pause(Hv::Entity::ControlFrame command) override;
    void Resume(Hv::Entity::ControlFrame command) override;

public slots:
    // Emits NewFrame with the frame while streaming; drops it otherwise.
    void OnNewFrame(Hv::Entity::DeviceFrame frame) override;
    // Takes the camera's picture settings (size, frame rate, exposure, gains, black
    // level, gamma, white balance) into the live parameters and announces them when
    // any of them changed.
    void OnParametersChanged(Hv::Entity::Bucket parameters) override;
    void OnStatusChanged(Hv::Enum::ModuleStatus status) override;

private:
    QMutex _mutex;
    Hv::Entity::Bucket _parameters;
};

} // namespace Hv::Module::Processor::Video
