#pragma once

#include "interface/DeviceInterface.h"

#include "entity/IpDevice.h"
#include "entity/Parameter.h"
#include "enum/DeviceStatus.h"
#include "enum/ParameterName.h"
#include "setting/VideoSettings.h"

#include <QList>

namespace Hv::Interface
{

// The shared start-up of both GigE Vision camera modules: Initialize chooses one
// camera among those found, brings it into the host's subnet when the host cannot
// reach it, connects, configures, resets eight parameters and applies the camera
// settings, over ten operations each camera family implements with its own
// transport. Also the value checks both families make before writing a node.
class HVCORE_EXPORT GigeVisionCameraDeviceInterface : public DeviceInterface
{
    Q_OBJECT

public:
    GigeVisionCameraDeviceInterface();
    ~GigeVisionCameraDeviceInterface() override;

    // Throws ErrorHandler (5202, 5204, 5206, or what a family operation throws)
    // or SelectionHandler 5200; the status stays as it was on failure.
    void Initialize(Hv::Entity::Bucket parameters) override;
    using HvModule::Initialize;

    static double Round(double value, int digits);
    // Clamps a value to [minimum, maximum]; a bound that is used is cut to the
    // 0.01 grid inside the range (minimum up, maximum down).
    double ValidateBoundaries(double value, double minimum, double maximum) const;
    // Moves a value onto the grid anchor + k·increment (the next point away from
    // the anchor); a value that is a whole multiple of the increment is kept.
    static qint64 ValidateParity(qint64 anchor, qint64 value, qint64 increment);
    // The same, and a result outside [minimum, maximum] takes the grid point on
    // the other side of the value.
    static qint64 ValidateParity(qint64 anchor, qint64 value, qint64 increment, qint64 minimum, qint64 maximum);

    quint32 GetNextCandidateIndex() const { return _nextCandidateIndex; }

protected:
    virtual QList<Hv::Entity::IpDevice> GetAllDevices() = 0;
    virtual Hv::Enum::DeviceStatus CheckDevice(Hv::Entity::IpDevice device) = 0;
    virtual bool IsCameraAccessible(Hv::Entity::IpDevice device) = 0;
    virtual void ForceCameraIp(Hv::Entity::IpDevice device, unsigned ip, unsigned mask) = 0;
    virtual void RescanBus(Hv::Entity::IpDevice device) = 0;
    virtual void ConnectToCamera(Hv::Entity::IpDevice device) = 0;
    virtual void ConfigureCamera(Hv::Setting::VideoSettings settings) = 0;
    virtual void SetDeviceParameter(Hv::Entity::Parameter parameter) = 0;
    virtual void ResetDeviceParameter(Hv::Entity::ParameterName name) = 0;
    virtual QString GetDeviceParameter(Hv::Entity::ParameterName name) = 0;

    // Does nothing; kept for the camera families.
    void InitializeParameters(Hv::Setting::VideoSettings settings);

    // The module's live camera settings; GetParameters of a family hands out a
    // Bucket sharing this data.
    Hv::Setting::VideoSettings& GetCameraSettings() { return _settings; }
    const Hv::Entity::IpDevice& GetSelectedCamera() const { return _selectedCamera; }
    // How long AdjustNetwork waits after forcing an address (3000 ms).
    void SetForceWait(int milliseconds) { _forceWaitMs = milliseconds; }

private:
    Hv::Entity::IpDevice SelectCamera();
    void AdjustNetwork(Hv::Entity::IpDevice device);
    void InitializeCamera();

    Hv::Setting::VideoSettings _settings;
    Hv::Entity::IpDevice _selectedCamera;
    quint32 _nextCandidateIndex = 2;
    double _roundingScale = 100.0;
    int _forceWaitMs = 3000;
};

} // namespace Hv::Interface
