#pragma once

#include "entity/Bucket.h"
#include "entity/ControlFrame.h"
#include "entity/Sender.h"
#include "interface/ControlInterface.h"
#include "setting/ControlSettings.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QNetworkDatagram>

#include <atomic>
#include <functional>

class QTimer;
class QUdpSocket;

namespace Hv::Module::Control::Network
{

// What the multicast and the broadcast control modules share: settings, life cycle,
// the registry of the devices heard, which received frames go on, and the status
// datagram sent at an interval. The modules add their socket and datagram format.
//
// Lives on the module's own worker thread (MakeAsync): the socket and the timers are
// made in Initialize and used only there. The master is set from the controller's
// thread; it, the registry and the sources are read and written under locks, and
// readers get copies.
//
// Compiled into each module's library and private to it: every module repeats the
// public operations as its own (HV_NETWORK_LINK_DEFINITIONS), so that callers
// outside the library reach them through the module's exported class.
class NetworkControlModule : public Hv::Interface::ControlInterface
{
    Q_OBJECT

public:
    // Microseconds since the Unix epoch.
    using Clock = std::function<qint64()>;

    static constexpr qint64 SenderTimeout = 20000; // ms
    static constexpr int CleanUpInterval = 5000;   // ms
    static constexpr int MaximumSenders = 64;
    static constexpr qint64 DefaultInterval = 1000; // ms
    static constexpr int ListenType = 0;
    static constexpr int TransmitType = 1;
    static constexpr int BothType = 2;

    ~NetworkControlModule() override;

    void SetParameters(Hv::Entity::Bucket parameters) override;
    Hv::Entity::Bucket GetParameters() override;
    void Initialize(Hv::Entity::Bucket parameters) override;
    void Start(Hv::Entity::ControlFrame command) override;
    void Stop(Hv::Entity::ControlFrame command) override;
    void Close(Hv::Entity::ControlFrame command) override;
    using Hv::Interface::HvModule::Close;
    using Hv::Interface::HvModule::Initialize;
    using Hv::Interface::HvModule::Start;
    using Hv::Interface::HvModule::Stop;

    // The devices heard, in the order first heard (a copy).
    virtual QList<Hv::Entity::Sender> GetSenders() const;
    // Replaces the clock that stamps received frames and ages senders (tests).
    virtual void SetClock(Clock clock);
    virtual qint64 GetInterval() const;
    virtual int GetReceiveBufferCapacity() const;
    // A copy of what the next tick sends.
    virtual Hv::Entity::Bucket GetStatusDatagram() const;

public slots:
    // Reads one pending datagram: further ones wait for the next readyRead.
    virtual void ProcessPendingDatagrams();
    // Drops the senders silent for longer than the sender time-out.
    virtual void TimeoutFinction();
    virtual void TransmitFunction();

protected:
    // The standard port stands unless the control network setting replaces it.
    NetworkControlModule(const QString& name, quint16 standardPort);

    // Makes, binds and prepares the socket; throws ErrorHandler 4200 (and the
    // module's own codes) when it cannot.
    virtual QUdpSocket* CreateSocket() = 0;
    // Reads exactly one datagram; a datagram that is not valid gives type None.
    virtual Hv::Entity::ControlFrame ReadDatagram(QUdpSocket* socket) = 0;
    virtual void SendDatagram(QUdpSocket* socket, const QByteArray& bytes) = 0;
    // The module's own clean-up before the socket is deleted.
    virtual void ReleaseSocket(QUdpSocket* socket) = 0;

    // A socket bound to the port on the address, shared with other listeners; throws
    // ErrorHandler 4200 with the port when it cannot be bound.
    QUdpSocket* BindSocket(const QHostAddress& address);
    // Reads the next datagram through the receive buffer, which grows to the
    // largest datagram seen and is cleared before each read.
    QNetworkDatagram ReceiveOne(QUdpSocket* socket);
    qint64 Now() const;
    // The port the socket is bound to, taken from the setting when it is made.
    quint16 GetPort() const { return _port; }
    // The sender's address in dotted IPv4 form (dual-stack sockets report "::ffff:a.b.c.d").
    static QString ToIpv4Text(const QHostAddress& address);

    // What the destructor does; the modules call it from their own destructors, while
    // their socket clean-up still exists.
    void Shutdown();

private:
    // Records the sender and answers whether its frame goes on: every registered sender's
    // without a master, only the master's with one.
    bool RegisterCommand(const Hv::Entity::ControlFrame& frame);
    int FindSender(const QString& serial, const QString& address) const;
    int FindSender(const QString& serial) const;
    int FindStalestSender() const;
    void AddSender(const Hv::Entity::ControlFrame& frame, const QString& address);
    void DropSender(int index);
    // The master is followed from one address for as long as it stays chosen.
    bool IsMasterAddress(quint64 choice, const QString& master, const QString& address);
    void InitializeSocket();
    void InitializeListening(const Hv::Setting::ControlSettings& settings);
    void InitializeTransmission(const Hv::Setting::ControlSettings& settings);
    void ResetSocket();
    void SetParameters(const Hv::Setting::ControlSettings& settings);
    template <typename Operation> void Guarded(const char* what, Operation operation);
    void UpdateSenders() {}

    const quint16 _standardPort;
    quint16 _port;
    QUdpSocket* _socket = nullptr;
    QTimer* _transmitTimer = nullptr;
    QTimer* _timeoutTimer = nullptr;
    QByteArray _buffer;
    // The buffer's size, for readers on other threads.
    std::atomic<int> _bufferCapacity{0};
    std::atomic<bool> _listening{false};

    // Settings, status datagram and what SetParameters derives from them.
    mutable QMutex _stateMutex;
    Hv::Entity::Bucket _parameters;
    Hv::Entity::Bucket _statusDatagram;
    QString _ownName;
    qint64 _interval = DefaultInterval;
    int _content = 1;
    int _type = ListenType;
    Clock _clock;

    // The registry and the module's sources change together.
    mutable QMutex _registryMutex;
    QList<Hv::Entity::Sender> _senders;
    // The choice of the master (HvModule::GetMasterChoice) that the address belongs to.
    quint64 _masterChoice = 0;
    QString _masterAddress;
    bool _masterTimeoutRaised = false;
};

} // namespace Hv::Module::Control::Network

// The module's own definitions of the shared public operations (in its source file).
#define HV_NETWORK_LINK_DEFINITIONS(Module)                                                                  \
    void Module::SetParameters(Hv::Entity::Bucket parameters)                                                \
    {                                                                                                        \
        NetworkControlModule::SetParameters(parameters);                                                     \
    }                                                                                                        \
    Hv::Entity::Bucket Module::GetParameters()                                                               \
    {                                                                                                        \
        return NetworkControlModule::GetParameters();                                                        \
    }                                                                                                        \
    void Module::Initialize(Hv::Entity::Bucket parameters)                                                   \
    {                                                                                                        \
        NetworkControlModule::Initialize(parameters);                                                        \
    }                                                                                                        \
    void Module::Start(Hv::Entity::ControlFrame command)                                                     \
    {                                                                                                        \
        NetworkControlModule::Start(command);                                                                \
    }                                                                                                        \
    void Module::Stop(Hv::Entity::ControlFrame command)                                                      \
    {                                                                                                        \
        NetworkControlModule::Stop(command);                                                                 \
    }                                                                                                        \
    void Module::Close(Hv::Entity::ControlFrame command)                                                     \
    {                                                                                                        \
        NetworkControlModule::Close(command);                                                                \
    }                                                                                                        \
    QList<Hv::Entity::Sender> Module::GetSenders() const                                                     \
    {                                                                                                        \
        return NetworkControlModule::GetSenders();                                                           \
    }                                                                                                        \
    void Module::SetClock(Clock clock)                                                                       \
    {                                                                                                        \
        NetworkControlModule::SetClock(std::move(clock));                                                    \
    }                                                                                                        \
    qint64 Module::GetInterval() const                                                                       \
    {                                                                                                        \
        return NetworkControlModule::GetInterval();                                                          \
    }                                                                                                        \
    int Module::GetReceiveBufferCapacity() const                                                             \
    {                                                                                                        \
        return NetworkControlModule::GetReceiveBufferCapacity();                                             \
    }                                                                                                        \
    Hv::Entity::Bucket Module::GetStatusDatagram() const                                                     \
    {                                                                                                        \
        return NetworkControlModule::GetStatusDatagram();                                                    \
    }                                                                                                        \
    void Module::OnNewFrame(Hv::Entity::ControlFrame) {}                                                     \
    void Module::OnParametersChanged(Hv::Entity::Bucket) {}                                                  \
    void Module::OnStatusChanged(Hv::Enum::ModuleStatus) {}                                                  \
    void Module::ProcessPendingDatagrams()                                                                   \
    {                                                                                                        \
        NetworkControlModule::ProcessPendingDatagrams();                                                     \
    }                                                                                                        \
    void Module::TimeoutFinction()                                                                           \
    {                                                                                                        \
        NetworkControlModule::TimeoutFinction();                                                             \
    }                                                                                                        \
    void Module::TransmitFunction()                                                                          \
    {                                                                                                        \
        NetworkControlModule::TransmitFunction();                                                            \
    }
