/*
 * Wraps Linux UDP sockets and eventfds in two owning objects whose descriptors can be waited on
 * together in poll(). Addresses and ports are in host order on the caller's side: MakeAddress
 * turns them into network order for bind and send, and Receive turns the sender's back. A
 * constructor leaves an open descriptor or throws GigeError, while SendTo and Receive report
 * trouble through their return value.
 */
#include "UdpSocket.h"

#include "GigeError.h"
#include "GigeTypes.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Hv::Gige::Sim
{

namespace
{

sockaddr_in MakeAddress(quint32 address, quint16 port)
{
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_addr.s_addr = htonl(address);
    socketAddress.sin_port = htons(port);
    return socketAddress;
}

QString SystemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

UdpSocket::UdpSocket(quint32 address, quint16 port, bool reuseAddress) : _address(address)
{
    _fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (_fd < 0)
        throw GigeError(GigeError::Kind::Io, QStringLiteral("UDP socket: %1").arg(SystemText(errno)));
    const int on = 1;
    // Has to come before bind(), which is where the kernel decides whether the address may be
    // shared.
    if (reuseAddress)
        ::setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    // Frames go out in bursts; a roomy send buffer keeps a burst from blocking.
    const int sendBuffer = 4 * 1024 * 1024;
    ::setsockopt(_fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof(sendBuffer));
    const sockaddr_in socketAddress = MakeAddress(address, port);
    if (::bind(_fd, reinterpret_cast<const sockaddr*>(&socketAddress), sizeof(socketAddress)) != 0)
    {
        // close() may overwrite errno, so the reason bind() failed is kept first.
        const int error = errno;
        ::close(_fd);
        _fd = -1;
        throw GigeError(error == EADDRINUSE ? GigeError::Kind::AccessDenied : GigeError::Kind::Io,
                        QStringLiteral("Cannot bind %1:%2: %3")
                            .arg(Ipv4Text(address))
                            .arg(port)
                            .arg(SystemText(error)));
    }
    // With port 0 the kernel picks a free port during bind(); reading the name back puts the real
    // number into _port.
    sockaddr_in bound{};
    socklen_t length = sizeof(bound);
    ::getsockname(_fd, reinterpret_cast<sockaddr*>(&bound), &length);
    _port = ntohs(bound.sin_port);
}

UdpSocket::~UdpSocket()
{
    if (_fd >= 0)
        ::close(_fd);
}

bool UdpSocket::SendTo(const void* data, int size, quint32 address, quint16 port) const
{
    const sockaddr_in target = MakeAddress(address, port);
    ssize_t sent;
    do
        sent = ::sendto(_fd, data, size_t(size), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&target),
                        sizeof(target));
    while (sent < 0 && errno == EINTR);
    return sent == size;
}

int UdpSocket::Receive(void* buffer, int capacity, quint32* address, quint16* port) const
{
    sockaddr_in source{};
    socklen_t length = sizeof(source);
    ssize_t received;
    do
        received = ::recvfrom(_fd, buffer, size_t(capacity), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&source),
                              &length);
    while (received < 0 && errno == EINTR);
    // An empty datagram gives 0 and is a valid result; -1 covers both "nothing waiting" and a
    // receive error.
    if (received < 0)
        return -1;
    if (address)
        *address = ntohl(source.sin_addr.s_addr);
    if (port)
        *port = ntohs(source.sin_port);
    return int(received);
}

WakeEvent::WakeEvent()
{
    _fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (_fd < 0)
        throw GigeError(GigeError::Kind::Io, QStringLiteral("eventfd: %1").arg(SystemText(errno)));
}

WakeEvent::~WakeEvent()
{
    ::close(_fd);
}

void WakeEvent::Signal() const
{
    // The kernel adds written values to a counter, so several signals before one Clear() make a
    // single wake-up.
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t written = ::write(_fd, &one, sizeof(one));
}

void WakeEvent::Clear() const
{
    // One read takes the whole count and sets it to zero. Without a signal the non-blocking read
    // fails at once instead of hanging.
    quint64 value;
    [[maybe_unused]] const ssize_t read = ::read(_fd, &value, sizeof(value));
}

} // namespace Hv::Gige::Sim
