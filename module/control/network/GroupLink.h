#pragma once

#include "grouplink_export.h"

#include "NetworkControlModule.h"

#include <QHostAddress>
#include <QJsonObject>

namespace Hv::Module::Control::Network
{

// The network control module that talks UDP multicast with Orbek timing and
// photo-finish systems: JSON datagrams to the group 239.255.23.2, port 45454,
// received and sent on the adapters of the control network setting
// (ControlNetworkSettings). Lives on its own worker thread.
class GROUPLINK_EXPORT GroupLink : public NetworkControlModule
{
    Q_OBJECT

public:
    // The standard port; the control network setting may give another.
    static constexpr quint16 Port = 45454;
    // As the timing systems write it; the leading zero reads as 2.
    static QHostAddress GetGroup();

    GroupLink();
    ~GroupLink() override;

    void SetParameters(Hv::Entity::Bucket parameters) override;
    Hv::Entity::Bucket GetParameters() override;
    void Initialize(Hv::Entity::Bucket parameters) override;
    void Start(Hv::Entity::ControlFrame command) override;
    void Stop(Hv::Entity::ControlFrame command) override;
    void Close(Hv::Entity::ControlFrame command) override;
    using NetworkControlModule::Close;
    using NetworkControlModule::Initialize;
    using NetworkControlModule::Start;
    using NetworkControlModule::Stop;

    QList<Hv::Entity::Sender> GetSenders() const override;
    void SetClock(Clock clock) override;
    qint64 GetInterval() const override;
    int GetReceiveBufferCapacity() const override;
    Hv::Entity::Bucket GetStatusDatagram() const override;

    // The serial a JSON document names its sender by; empty when it names none.
    static QString FindSerial(const QJsonObject& document);

public slots:
    void OnNewFrame(Hv::Entity::ControlFrame frame) override;
    void OnParametersChanged(Hv::Entity::Bucket parameters) override;
    void OnStatusChanged(Hv::Enum::ModuleStatus status) override;
    void ProcessPendingDatagrams() override;
    void TimeoutFinction() override;
    void TransmitFunction() override;

protected:
    QUdpSocket* CreateSocket() override;
    Hv::Entity::ControlFrame ReadDatagram(QUdpSocket* socket) override;
    void SendDatagram(QUdpSocket* socket, const QByteArray& bytes) override;
    void ReleaseSocket(QUdpSocket* socket) override;
};

} // namespace Hv::Module::Control::Network
