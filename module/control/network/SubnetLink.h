#pragma once

#include "subnetlink_export.h"

#include "NetworkControlModule.h"

#include <QHostAddress>

namespace Hv::Module::Control::Network
{

// The network control module that talks UDP broadcast with Corvisk timing and
// photo-finish systems on port 1201: datagrams of tab-separated lines or brace
// text, checked by their "windtype" and optional "CRC"; the status datagram goes
// to the broadcast target of the control network setting (ControlNetworkSettings).
// Lives on its own worker thread.
class SUBNETLINK_EXPORT SubnetLink : public NetworkControlModule
{
    Q_OBJECT

public:
    // The standard port; the control network setting may give another.
    static constexpr quint16 Port = 1201;

    SubnetLink();
    ~SubnetLink() override;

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

    // The sum of the first count bytes modulo 256, as a signed byte.
    static qint8 CalculateCRC(const char* bytes, int count);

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
