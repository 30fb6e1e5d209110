#pragma once

#include "GigeCameraModule.h"

#include <QMap>

namespace Test
{

// A camera family over the simulated camera's generic node set, laid out like
// the PointGray family (RGB pictures from the camera, centring through the
// offsets, the "BFS" model rule), discovering and connecting through the layer.
// Tests may rename a node of its tables to one the camera lacks.
class GenericCamera : public Hv::Module::Device::GigeCameraModule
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
    using GigeCameraModule::GetCameraProperty;
    using GigeCameraModule::GetConnection;
    using GigeCameraModule::GetNanosecondsPerTick;
    using GigeCameraModule::GetPacketSize;
    using GigeCameraModule::ResetDeviceParameter;
    using GigeCameraModule::SetCameraProperty;

protected:
    Hv::Enum::DeviceStatus CheckDevice(Hv::Entity::IpDevice device) override;
    void ForceCameraIp(Hv::Entity::IpDevice device, unsigned ip, unsigned mask) override;
    void RescanBus(Hv::Entity::IpDevice device) override;
    void ConnectToCamera(Hv::Entity::IpDevice device) override;
    void ConfigureCamera(Hv::Setting::VideoSettings settings) override;
    void SetDeviceParameter(Hv::Entity::Parameter parameter) override;

    QString SetCameraParameter(Hv::Entity::ParameterName name, double value) override;
    QString GetCameraParameter(Hv::Entity::ParameterName name) override;
    ExposureLimits GetExposureLimits() override;
    double GetGammaValue() override;
    int ToStoredFramerate(double returned) const override;
    bool CentresWithOffsets() const override;
    std::unique_ptr<Hv::Module::Device::GigeFrameBuilder> CreateFrameBuilder() override;

private:
    QString Node(const QString& name) const { return _renamed.value(name, name); }
    QString Write(const QString& name, const QString& value) { return SetCameraProperty(Node(name), value); }
    QString Read(const QString& name) { return GetCameraProperty(Node(name)); }
    QString WriteSelected(const QString& selector, const QString& entry, const QString& name, double value);
    QString ReadSelected(const QString& selector, const QString& entry, const QString& name);
    QString GammaNode();
    bool IsBfs();

    QMap<QString, QString> _renamed;
    int _waitMs = 50;
};

} // namespace Test
