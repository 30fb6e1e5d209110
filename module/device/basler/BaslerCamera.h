#pragma once

#include "baslercamera_export.h"

#include "GigeCameraModule.h"

#include "GigeTypes.h"

#include <memory>

namespace Hv::Module::Device::Basler
{

// The Basler camera family: discovery, connection and the Basler node tables
// (ExposureTimeRaw, GainRaw, BalanceRatioAbs, ...) over the GigE Vision layer;
// BayerRG8 pictures delivered as RGB frames stamped from the camera's clock.
// Everything else (settings onto the nodes, the grab loop, the loss of the
// camera) is the shared camera module's.
//
// Threads: as GigeCameraModule. The opened notification runs inside
// ConnectToCamera on the owning thread.
class BASLERCAMERA_EXPORT BaslerCamera : public Hv::Module::Device::GigeCameraModule
{
    Q_OBJECT

public:
    // The camera clock's tick frequency until the camera tells its own.
    static constexpr quint64 DefaultTickFrequency = 125000000ULL;
    // A declared frequency above this is not believed (nor is 0).
    static constexpr quint64 MaximumTickFrequency = 1000000000ULL;

    // Notifications of the connection's life that the module acts on.
    class BASLERCAMERA_EXPORT CConfigurationEventHandler
    {
    public:
        explicit CConfigurationEventHandler(BaslerCamera* module) : _module(module) {}
        // The camera was opened: the module applies its automatic packet sizing.
        void OnOpened();

    private:
        BaslerCamera* _module;
    };

    BaslerCamera();
    ~BaslerCamera() override;

    quint64 GetTickFrequency() const { return _tickFrequency; }

    // Whether a camera at this address and mask is reached through the host
    // adapter at this address.
    static bool IsReachable(quint32 camera, quint32 mask, quint32 interface);

protected:
    QList<Hv::Entity::IpDevice> GetAllDevices() override;
    Hv::Enum::DeviceStatus CheckDevice(Hv::Entity::IpDevice device) override;
    bool IsCameraAccessible(Hv::Entity::IpDevice device) override;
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
    void PrepareImageFormat() override;
    std::unique_ptr<GigeFrameBuilder> CreateFrameBuilder() override;
    bool WritesFloatsInSinglePrecision() const override;
    bool HandlesOtherNodeTypes() const override;

    // The transport layer's own nodes are not reached by name here.
    QString GetTransportProperty(const QString& name) override;
    QString SetTransportProperty(const QString& name, const QString& value) override;

    // Every camera discovery answers, in the layer's order (tests replace it).
    // ErrorHandler 5200 when the host has no adapter to look through or
    // discovery fails.
    virtual QList<Hv::Gige::DiscoveredCamera> Enumerate();
    // The adapter text of an answer: its IPv4 address, "0" when there is none.
    static QString InterfaceText(const Hv::Gige::DiscoveredCamera& camera);

    // Switches the stream's automatic packet sizing on; a refusal is reported,
    // not thrown, since the camera still works with the size it has.
    void OnCameraOpened();

private:
    // Sets an integer node of the transport map to the valid value nearest to
    // the one asked for.
    void TrySetValue(const QString& name, qint64 value);
    QString WriteSelected(const QString& selector, const QString& entry, const QString& name, const QString& value);
    QString ReadSelected(const QString& selector, const QString& entry, const QString& name);

    std::unique_ptr<CConfigurationEventHandler> _configurationHandler;
    quint64 _tickFrequency = DefaultTickFrequency;
};

} // namespace Hv::Module::Device::Basler
