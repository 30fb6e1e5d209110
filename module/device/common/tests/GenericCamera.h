#pragma once

#include "PointGrayCamera.h"

#include <QMap>

namespace Test
{

// A camera family over the simulated camera's generic node set, which names its
// nodes as PointGray cameras do: the PointGray node tables, limits and rules,
// with discovery and connection of its own straight through the layer (plain
// serials, every camera on its own address). Tests may rename a node of the
// tables to one the camera lacks.
class GenericCamera : public Hv::Module::Device::PointGray::PointGrayCamera
{
    Q_OBJECT

public:
    GenericCamera();
    ~GenericCamera() override;

    // The tables use `to` wherever they name `from`.
    void RenameNode(const QString& from, const QString& to) { _renamed.insert(from, to); }
    void SetWaitMilliseconds(int milliseconds) { _waitMs = milliseconds; }

    // Open to the tests.
    QList<Hv::Entity::IpDevice> GetAllDevices() override;
    bool IsCameraAccessible(Hv::Entity::IpDevice device) override;
    // Camera nodes by the names the tests gave them.
    QString GetCameraProperty(const QString& name) override;
    QString SetCameraProperty(const QString& name, const QString& value) override;
    using GigeCameraModule::GetConnection;
    using GigeCameraModule::GetNanosecondsPerTick;
    using GigeCameraModule::GetPacketSize;
    using GigeCameraModule::ResetDeviceParameter;

protected:
    Hv::Enum::DeviceStatus CheckDevice(Hv::Entity::IpDevice device) override;
    void ForceCameraIp(Hv::Entity::IpDevice device, unsigned ip, unsigned mask) override;
    void RescanBus(Hv::Entity::IpDevice device) override;
    void ConnectToCamera(Hv::Entity::IpDevice device) override;
    void ConfigureCamera(Hv::Setting::VideoSettings settings) override;
    std::unique_ptr<Hv::Module::Device::GigeFrameBuilder> CreateFrameBuilder() override;

private:
    QString Node(const QString& name) const { return _renamed.value(name, name); }

    QMap<QString, QString> _renamed;
    int _waitMs = 50;
};

} // namespace Test
