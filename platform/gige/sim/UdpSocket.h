#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace Hv::Gige::Sim
{

// One IPv4 UDP socket bound to an address and port (addresses in host order),
// closed with the object. Receiving never blocks; sending may, briefly.
class UdpSocket
{
public:
    // Throws GigeError (Io, or AccessDenied when the address is taken).
    UdpSocket(quint32 address, quint16 port, bool reuseAddress = false);
    ~UdpSocket();

    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    int GetDescriptor() const { return _fd; }
    quint32 GetAddress() const { return _address; }
    quint16 GetPort() const { return _port; }

    bool SendTo(const void* data, int size, quint32 address, quint16 port) const;
    // The next waiting datagram, or -1 when none waits.
    int Receive(void* buffer, int capacity, quint32* address, quint16* port) const;

private:
    int _fd = -1;
    quint32 _address = 0;
    quint16 _port = 0;
};

// An event file descriptor that wakes a thread waiting in poll().
class WakeEvent
{
public:
    WakeEvent();
    ~WakeEvent();

    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;

    int GetDescriptor() const { return _fd; }
    void Signal() const;
    void Clear() const;

private:
    int _fd = -1;
};

} // namespace Hv::Gige::Sim
