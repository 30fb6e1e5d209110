#pragma once

#include "BaslerCamera.h"
#include "CameraRig.h"

#include "exception/SelectionHandler.h"
#include "setting/VideoSettings.h"

#include <QList>
#include <QObject>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace Test
{

// The Basler module with its family operations open to the tests, and its
// discovery answers replaceable by made-up ones.
class TestBaslerCamera : public Hv::Module::Device::Basler::BaslerCamera
{
    Q_OBJECT

public:
    void SetAnswers(const QList<Hv::Gige::DiscoveredCamera>& answers) { _answers = answers; }

    using BaslerCamera::CheckDevice;
    using BaslerCamera::ConfigureCamera;
    using BaslerCamera::ConnectToCamera;
    using BaslerCamera::ForceCameraIp;
    using BaslerCamera::GetAllDevices;
    using BaslerCamera::GetCameraParameter;
    using BaslerCamera::GetCameraProperty;
    using BaslerCamera::GetConnection;
    using BaslerCamera::GetMaximumHeight;
    using BaslerCamera::GetMaximumWidth;
    using BaslerCamera::GetNanosecondsPerTick;
    using BaslerCamera::GetPacketSize;
    using BaslerCamera::GetStreamProperty;
    using BaslerCamera::GetTransportProperty;
    using BaslerCamera::IsCameraAccessible;
    using BaslerCamera::OnCameraOpened;
    using BaslerCamera::ResetDeviceParameter;
    using BaslerCamera::SetCameraParameter;
    using BaslerCamera::SetCameraProperty;
    using BaslerCamera::SetTransportProperty;

protected:
    QList<Hv::Gige::DiscoveredCamera> Enumerate() override
    {
        return _answers ? *_answers : BaslerCamera::Enumerate();
    }

private:
    std::optional<QList<Hv::Gige::DiscoveredCamera>> _answers;
};

// The test rig with Basler cameras whose pictures are small, to spare the
// loopback on a busy machine.
class BaslerRig : public CameraRig
{
public:
    using CameraRig::AddCamera;

    Hv::Gige::Sim::SimulatedCamera* AddCamera(const QString& serial) { return AddCamera(BaslerSetup(serial)); }

    static Hv::Gige::Sim::CameraSetup BaslerSetup(const QString& serial)
    {
        Hv::Gige::Sim::CameraSetup setup = Hv::Gige::Sim::CameraSetup::Basler(serial);
        setup.Width = 160;
        setup.Height = 120;
        return setup;
    }
};

// Settings with a small picture.
inline Hv::Setting::VideoSettings SmallSettings()
{
    Hv::Setting::VideoSettings settings;
    settings.Width = 160;
    settings.Height = 120;
    return settings;
}

} // namespace Test
