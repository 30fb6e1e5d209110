#include "support/ControlPorts.h"

#include <QRandomGenerator>
#include <QtGlobal>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Test
{

namespace
{
// Below the range of ports the system hands out to unbound sockets (32768 and up by
// default): no program's passing socket takes one of these between two binds of a test.
constexpr quint32 FirstPort = 20000;
constexpr quint32 EndPort = 32768;

// A socket of the type bound to the port on every address, IPv4 and IPv6, sharing it with
// no one; -1 when anything holds the port already.
int BindAlone(int type, quint16 port)
{
    int socket = ::socket(AF_INET6, type, 0);
    if (socket >= 0)
    {
        const int off = 0;
        ::setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(port);
        address.sin6_addr = in6addr_any;
        if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return socket;
        ::close(socket);
        return -1;
    }
    // A system without IPv6.
    socket = ::socket(AF_INET, type, 0);
    if (socket < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return socket;
    ::close(socket);
    return -1;
}
} // namespace

void ReserveControlPorts(std::initializer_list<quint16> standards)
{
    for (const quint16 standard : standards)
    {
        if (ControlPort(standard) != standard)
            continue;
        for (int attempt = 0;; ++attempt)
        {
            if (attempt == 1000)
                qFatal("No free port found in place of %u", unsigned(standard));
            const auto port = static_cast<quint16>(QRandomGenerator::system()->bounded(FirstPort, EndPort));
            // Kept open until the process ends: the TCP port of the same number marks it as taken.
            const int mark = BindAlone(SOCK_STREAM, port);
            if (mark < 0)
                continue;
            const int probe = BindAlone(SOCK_DGRAM, port);
            if (probe < 0)
            {
                ::close(mark);
                continue;
            }
            ::close(probe);
            Hv::Setting::ControlNetworkSettings::SetPort(standard, port);
            break;
        }
    }
}

} // namespace Test
