#pragma once

#include "pointgray_export.h"

#include "GigeCameraModule.h"
#include "GigeFrameBuilder.h"

#include "GigeError.h"
#include "GigePicture.h"
#include "GigeTypes.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace Hv::Module::Device::PointGray
{

// Pictures of a PointGray camera: packed 8-bit RGB from the camera, copied as
// delivered, stamped from the camera's clock, with gaps in the frame ids traced.
class POINTGRAY_EXPORT PointGrayFrameBuilder : public Hv::Module::Device::GigeFrameBuilder
{
public:
    // The image status codes the camera's pictures are judged by: 0 a whole
    // picture, 1 to 12 a damaged one, anything else a buffer the stream gave
    // back unused.
    enum ImageStatus
    {
        NoError = 0,
        CrcCheckFailed = 1,
        DataOverflow = 2,
        MissingPackets = 3,
        LeaderSizeInconsistent = 4,
        TrailerSizeInconsistent = 5,
        PacketIdInconsistent = 6,
        MissingLeader = 7,
        MissingTrailer = 8,
        DataIncomplete = 9,
        InfoInconsistent = 10,
        ChunkDataInvalid = 11,
        NoSystemResources = 12,
        Unused = -1,
    };

    explicit PointGrayFrameBuilder(quint64 nanosecondsPerTick);

    // The status code of a picture as the layer reports it.
    static int ToImageStatus(Hv::Gige::GigePicture::Status status);

    int GetWaitMilliseconds() const override;
    Verdict Classify(const Hv::Gige::GigePicture& picture) const override;
    // Ticks × nanoseconds per tick ÷ 1000, the same conversion as the latch at Start.
    quint64 GetCameraTime(const Hv::Gige::GigePicture& picture) const override;
    // Traces a gap before this id on the "ClipCapture" channel; the last id is
    // one for the whole process.
    void NoteFrameId(quint64 id) override;

private:
    quint64 _nanosecondsPerTick;
};

// The PointGray GigE Vision camera module. The system, interface and camera
// objects of the vendor's SDK are small adapters over the GigE Vision layer here:
// the system's interfaces are the layer's host interfaces, updating an interface
// runs discovery on it, and a camera is opened as a layer connection.
class POINTGRAY_EXPORT PointGrayCamera : public Hv::Module::Device::GigeCameraModule
{
    Q_OBJECT

public:
    PointGrayCamera();
    ~PointGrayCamera() override;

    // Error codes of the camera's initialisation as the SDK numbers them.
    static constexpr int InitNotAvailable = -1015;
    static constexpr int InitAccessDenied = -1005;
    static constexpr int InitError = -1010;
    // The driver version text of a camera that no driver serves.
    static QString NoDriverVersion();

    // The identifier of a host interface: its type and name, then the adapter's
    // hardware address as twelve lower-case hexadecimal digits.
    static QString InterfaceIdentifier(const Hv::Gige::HostInterface& through);
    // The adapter's hardware address from the last twelve characters of an
    // identifier ("00:C0:DF:12:34:56"). An identifier that does not end in twelve
    // hexadecimal digits gives its own text in upper case, which names no adapter.
    static QString HardwareAddressFromIdentifier(const QString& identifier);
    // Same mask on both sides and the same subnet under it.
    static bool IsReachable(quint32 cameraAddress, quint32 cameraMask, quint32 interfaceAddress,
                            quint32 interfaceMask);
    // The initialisation error code of a failed opening.
    static int ToInitErrorCode(Hv::Gige::GigeError::Kind kind);

    // The system's removal event: the removed camera's serial number as an
    // unsigned 32-bit number. Ignored while idle and for another camera.
    void OnCameraDisconnection(quint32 serial);

    // Nothing in the system calls the line monitoring, and no node is bound to
    // it: it reports the line low.
    void StartLineMonitoring();
    bool GetLineStatus();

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
    bool CentresWithOffsets() const override;
    std::unique_ptr<Hv::Module::Device::GigeFrameBuilder> CreateFrameBuilder() override;

    // ---- The system as the module sees it (tests may replace it) ----------
    // The system's interfaces, updated.
    virtual QList<Hv::Gige::HostInterface> ListInterfaces();
    // The cameras an update of this interface finds.
    virtual QList<Hv::Gige::DiscoveredCamera> UpdateCameras(const Hv::Gige::HostInterface& through);
    // The camera's transport-layer "DeviceDriverVersion" before it is opened.
    virtual QString GetDriverVersion(const Hv::Gige::DiscoveredCamera& camera);
    // Sends FORCEIP to one camera through an interface.
    virtual void SendForceIp(const Hv::Gige::HostInterface& through, const Hv::Gige::DiscoveredCamera& camera,
                             quint32 address, quint32 mask);

    // The interface list and the camera list as last stored; the selected camera's handle.
    const QList<Hv::Gige::HostInterface>& GetInterfaceList() const { return _interfaces; }
    const QList<Hv::Gige::DiscoveredCamera>& GetCameraList() const { return _cameras; }
    bool HasCameraHandle() const { return _camera.has_value(); }

private:
    // The interface an IpDevice's index points at; 5205 when there is none.
    Hv::Gige::HostInterface InterfaceOf(const Hv::Entity::IpDevice& device) const;
    // The interface's cameras, each SDK failure as an error of this module.
    QList<Hv::Gige::DiscoveredCamera> UpdateCamerasOrThrow(const Hv::Gige::HostInterface& through);
    QString Write(const QString& name, const QString& value) { return SetCameraProperty(name, value); }
    QString Read(const QString& name) { return GetCameraProperty(name); }
    QString WriteSelected(const QString& entry, const QString& name, double value);
    QString ReadSelected(const QString& entry, const QString& name);
    QString GammaNode();
    bool IsBfs();

    void HandleRemoval(quint32 serial, const QString& selected, const std::function<void()>& notice);

    QList<Hv::Gige::HostInterface> _interfaces;
    QList<Hv::Gige::DiscoveredCamera> _cameras;
    std::optional<Hv::Gige::DiscoveredCamera> _camera;
    // Reports the loss of the connection open now (see ConnectToCamera).
    std::function<void()> _lossNotice;
};

} // namespace Hv::Module::Device::PointGray
