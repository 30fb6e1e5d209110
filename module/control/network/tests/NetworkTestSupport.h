#pragma once

// The network control modules as the application runs them: each on a worker thread
// of its own, initialised, started and closed through its thread, its frames and
// errors collected on the test thread. Every datagram stays on loopback.

#include "GroupLink.h"
#include "SubnetLink.h"
#include "support/ControlPorts.h"

#include "entity/Bucket.h"
#include "entity/ControlFrame.h"
#include "exception/ErrorHandler.h"
#include "interface/ControlInterface.h"
#include "setting/ControlNetworkSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QThread>
#include <QUdpSocket>

#include <atomic>
#include <functional>

namespace NetTest
{

// Joins, sends and broadcasts on the loopback adapter only, on ports of the test's own.
inline void UseLoopback()
{
    Test::ReserveControlPorts(
        {Hv::Module::Control::Network::SubnetLink::Port, Hv::Module::Control::Network::GroupLink::Port});
    Hv::Setting::ControlNetworkSettings::SetInterfaceSetting({QStringLiteral("lo")});
    Hv::Setting::ControlNetworkSettings::SetBroadcastTarget(QHostAddress(QStringLiteral("127.255.255.255")));
}

// Where the modules listen.
inline quint16 GroupPort()
{
    return Test::ControlPort(Hv::Module::Control::Network::GroupLink::Port);
}
inline quint16 SubnetPort()
{
    return Test::ControlPort(Hv::Module::Control::Network::SubnetLink::Port);
}

// Serves the test thread's events until the predicate holds or the time is up.
inline bool WaitFor(const std::function<bool()>& predicate, int milliseconds = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!predicate())
    {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::usleep(200);
    }
    return true;
}

// A clock the test moves; microseconds since the epoch.
struct TestClock
{
    std::atomic<qint64> now{1700000000000000LL};
    std::function<qint64()> Function()
    {
        return [this] { return now.load(); };
    }
};

template <typename Module> class Running
{
public:
    Running() : module(new Module())
    {
        QObject::connect(
            module, &Hv::Interface::ControlInterface::NewFrame, &receiver,
            [this](const Hv::Entity::ControlFrame& frame) { frames << frame; }, Qt::QueuedConnection);
        QObject::connect(
            module, &Hv::Interface::HvModule::ErrorOccurred, &receiver,
            [this](const Hv::Exception::ErrorHandler& error) { errors << error; }, Qt::QueuedConnection);
        module->MakeAsync(&thread);
    }

    ~Running()
    {
        Close();
        thread.quit();
        thread.wait();
        delete module;
    }

    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    // Initialises through the worker thread; what Initialize throws is thrown here.
    void Initialize(const Hv::Entity::Bucket& parameters) { module->InitializeAsync(parameters); }
    void Initialize(int type, int content = 1, const QString& interval = QString())
    {
        Hv::Entity::Bucket parameters;
        parameters.Add(QStringLiteral("Type"), type);
        parameters.Add(QStringLiteral("Content"), content);
        if (!interval.isNull())
            parameters.Add(QStringLiteral("Interval"), interval);
        Initialize(parameters);
    }
    void Start() { module->StartAsync(); }
    void Stop() { module->StopAsync(); }
    void Close() { module->CloseAsync(); }

    // Runs a slot of the module on its thread and waits for it.
    template <typename Slot> void RunOnModule(Slot slot)
    {
        QMetaObject::invokeMethod(module, slot, Qt::BlockingQueuedConnection);
    }

    QStringList Names() const
    {
        QStringList names;
        for (const auto& frame : frames)
            names << frame.Name;
        return names;
    }

    QThread thread;
    QObject receiver;
    Module* module;
    QList<Hv::Entity::ControlFrame> frames;
    QList<Hv::Exception::ErrorHandler> errors;
};

// Sends from one loopback address (127.0.0.1 unless told otherwise).
class Sender
{
public:
    explicit Sender(const QString& from = QStringLiteral("127.0.0.1"))
    {
        _socket.bind(QHostAddress(from), 0);
        _socket.setMulticastInterface(QNetworkInterface::interfaceFromName(QStringLiteral("lo")));
    }
    qint64 Send(const QByteArray& bytes, const QString& to, quint16 port)
    {
        return _socket.writeDatagram(bytes, QHostAddress(to), port);
    }

private:
    QUdpSocket _socket;
};

// Listens on a port beside the modules (and in a group on loopback) to see what they send.
class Listener
{
public:
    Listener(quint16 port, const QString& group = QString())
    {
        _socket.bind(QHostAddress(QHostAddress::AnyIPv4), port,
                     QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
        if (!group.isEmpty())
            _socket.joinMulticastGroup(QHostAddress(group),
                                       QNetworkInterface::interfaceFromName(QStringLiteral("lo")));
    }
    // Everything received so far, oldest first.
    QList<QByteArray> Received()
    {
        while (_socket.hasPendingDatagrams())
            _received << _socket.receiveDatagram().data();
        return _received;
    }
    bool IsBound() const { return _socket.state() == QAbstractSocket::BoundState; }

private:
    QUdpSocket _socket;
    QList<QByteArray> _received;
};

} // namespace NetTest
