/*
 * Sends GVCP datagrams from a chosen host address and collects the answers without blocking. The
 * constructor does not throw: a failed open or bind shows only in IsValid, which callers check
 * first. They then send, poll the descriptor and call Receive until it returns false. Addresses go
 * in and out in host byte order.
 */
#pragma once

#include "GvcpDatagram.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Hv::Gige
{

// A non-blocking UDP socket bound to one host address, for the GVCP datagrams
// the layer sends itself; closed when it goes.
class BoundSocket
{
public:
    explicit BoundSocket(quint32 address)
    {
        _fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (_fd < 0)
            return;
        // Without this option the system refuses to send to a broadcast address.
        const int on = 1;
        ::setsockopt(_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on));
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(address);
        // Port 0 lets the system pick a free port, to which the answers return.
        local.sin_port = 0;
        if (::bind(_fd, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0)
            Close();
    }
    ~BoundSocket() { Close(); }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    // The source is left with -1, so its destructor does not close the descriptor that moved.
    BoundSocket(BoundSocket&& other) noexcept : _fd(other._fd) { other._fd = -1; }

    bool IsValid() const { return _fd >= 0; }
    int Descriptor() const { return _fd; }

    // To the GVCP port of the address.
    bool SendTo(quint32 address, const QByteArray& datagram) const
    {
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_addr.s_addr = htonl(address);
        target.sin_port = htons(GvcpDatagram::Port);
        // True means the system took the whole datagram, not that it arrived.
        return ::sendto(_fd, datagram.constData(), size_t(datagram.size()), 0,
                        reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == datagram.size();
    }

    // One waiting datagram, false when none is left.
    bool Receive(QByteArray& datagram, quint32& source) const
    {
        char buffer[2048];
        sockaddr_in from{};
        socklen_t fromSize = sizeof(from);
        const ssize_t count =
            ::recvfrom(_fd, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        // Covers an empty queue and real errors alike.
        if (count < 0)
            return false;
        datagram = QByteArray(buffer, int(count));
        source = ntohl(from.sin_addr.s_addr);
        return true;
    }

private:
    void Close()
    {
        if (_fd >= 0)
            ::close(_fd);
        _fd = -1;
    }

    int _fd = -1;
};

} // namespace Hv::Gige
