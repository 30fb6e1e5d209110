/*
 * Answers UDP datagrams on port 3956 of one address by a script that the test supplies, and
 * records what arrives. The constructor binds the socket and starts a thread; the thread notes
 * each datagram with its source and destination, asks the script for replies and sends them in
 * order. The script and the recorded commands are shared with the caller's threads and guarded by
 * one mutex. The static helpers read the fields of a command and build answers for a script to
 * return. A pipe wakes the thread when the object is destroyed.
 */
#include "GvcpResponder.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Writes the high byte first, as the network expects: 0x0102 becomes 01 02 whatever the byte order
// of the machine.
void Put16(char* data, quint16 value)
{
    data[0] = char(value >> 8);
    data[1] = char(value);
}

void Put32(char* data, quint32 value)
{
    Put16(data, quint16(value >> 16));
    Put16(data + 2, quint16(value));
}

// Cuts the text to one byte less than the field and writes no terminator, so the caller must pass
// a zeroed field. A 16-byte field takes at most 15 bytes of UTF-8.
void PutText(char* data, const QString& text, int size)
{
    const QByteArray bytes = text.toUtf8().left(size - 1);
    std::memcpy(data, bytes.constData(), size_t(bytes.size()));
}

// Takes address and port in host order, as the rest of the class keeps them, and converts them
// here.
sockaddr_in Endpoint(quint32 address, quint16 port)
{
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_addr.s_addr = htonl(address);
    endpoint.sin_port = htons(port);
    return endpoint;
}
} // namespace

// When the socket, the bind or the pipe fails, _fd is left at -1 and no thread starts; the object
// then records and answers nothing.
GvcpResponder::GvcpResponder(quint32 address) : _address(address)
{
    _fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in local = Endpoint(address, 3956);
    if (_fd >= 0 && ::bind(_fd, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0)
    {
        ::close(_fd);
        _fd = -1;
    }
    if (_fd < 0)
        return;
    // Makes the kernel attach the destination address to each datagram, which Run reads from the
    // control data.
    const int on = 1;
    ::setsockopt(_fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof(on));
    if (::pipe2(_wake, O_CLOEXEC) != 0)
    {
        ::close(_fd);
        _fd = -1;
        return;
    }
    // Started last, because Run uses both the socket and the pipe from its first step.
    _thread = std::thread([this] { Run(); });
}

// One byte in the pipe ends the poll in Run. The descriptors are closed only after the join, so
// the thread cannot use a closed one. If replies are being sent, the join waits for them and their
// delays.
GvcpResponder::~GvcpResponder()
{
    if (_thread.joinable())
    {
        const char stop = 1;
        [[maybe_unused]] const ssize_t written = ::write(_wake[1], &stop, 1);
        _thread.join();
    }
    for (int fd : {_fd, _wake[0], _wake[1]})
        if (fd >= 0)
            ::close(fd);
}

// Takes effect with the next datagram; replies already under way come from the thread's own copy
// of the earlier script.
void GvcpResponder::SetScript(Script script)
{
    QMutexLocker lock(&_mutex);
    _script = std::move(script);
}

QList<GvcpResponder::Command> GvcpResponder::GetCommands() const
{
    QMutexLocker lock(&_mutex);
    // Returned by value under the lock, so the caller can go through the list while the thread
    // appends to its own.
    return _commands;
}

quint16 GvcpResponder::RequestId(const QByteArray& command)
{
    // A datagram shorter than the 8-byte header gives 0. The casts to uchar keep bytes from 0x80
    // up from turning negative and spoiling the other half: 12 34 gives 0x1234.
    return command.size() < 8 ? 0 : quint16((uchar(command[6]) << 8) | uchar(command[7]));
}

quint16 GvcpResponder::CommandCode(const QByteArray& command)
{
    return command.size() < 8 ? 0 : quint16((uchar(command[2]) << 8) | uchar(command[3]));
}

QByteArray GvcpResponder::Answer(quint16 status, quint16 code, quint16 requestId, const QByteArray& payload)
{
    char header[8] = {};
    Put16(header, status);
    Put16(header + 2, code);
    // Counts the payload without the 8 header bytes, so a discovery answer carries 0xf8 here. The
    // field has 16 bits, so a payload must stay below 65536 bytes.
    Put16(header + 4, quint16(payload.size()));
    Put16(header + 6, requestId);
    return QByteArray(header, sizeof(header)) + payload;
}

QByteArray GvcpResponder::DiscoveryAnswer(quint16 requestId, const Identity& identity)
{
    // Starts zeroed, so bytes not written below go out as zero and each text keeps its terminator.
    // The last field starts at 0xe8 and its 16 bytes end exactly at 0xf8.
    char data[0xf8] = {};
    Put32(data + 0x00, 0x00010002);
    Put32(data + 0x04, 0x80000001);
    // The address is split over two words, the upper 16 of its 48 bits first: 0x001122334455
    // becomes 0x00000011 and 0x22334455.
    Put32(data + 0x08, quint32(identity.Mac >> 32));
    Put32(data + 0x0c, quint32(identity.Mac));
    Put32(data + 0x24, identity.Address);
    Put32(data + 0x34, identity.Mask);
    Put32(data + 0x44, identity.Gateway);
    PutText(data + 0x48, identity.Manufacturer, 32);
    PutText(data + 0x68, identity.Model, 32);
    PutText(data + 0x88, identity.Version, 32);
    PutText(data + 0xa8, identity.ManufacturerInfo, 48);
    PutText(data + 0xd8, identity.Serial, 16);
    PutText(data + 0xe8, identity.UserName, 16);
    return Answer(0, 0x0003, requestId, QByteArray(data, sizeof(data)));
}

// Looks for a loopback subnet on which port 3956 can be bound and returns it in host order, or 0
// after 200 failed attempts. The process id and the salt spread the starting points of parallel
// tests.
quint32 GvcpResponder::FreeSubnet(int salt)
{
    // Away from the simulated segments, which count from the process id too.
    const quint32 seed = quint32(QCoreApplication::applicationPid()) * 7u + quint32(salt) * 131u;
    for (quint32 attempt = 0; attempt < 200; ++attempt)
    {
        const quint32 value = seed + attempt * 17u;
        // The second octet runs from 200 to 249 and the third from 0 to 255: a value of 1234 gives
        // 34 and 24, so 127.234.24.0.
        const quint32 subnet = (127u << 24) | ((200u + value % 50u) << 16) | (((value / 50u) % 256u) << 8);
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // Tries the subnet's .255 address; the bind fails if another socket already holds that
        // address and port.
        const sockaddr_in local = Endpoint(subnet | 0xff, 3956);
        const bool free =
            fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) == 0;
        if (fd >= 0)
            ::close(fd);
        if (free)
            return subnet;
    }
    return 0;
}

bool GvcpResponder::SendFrom(quint32 from, const QByteArray& datagram, quint32 to, quint16 port)
{
    int fd = _fd;
    int own = -1;
    // Zero or the responder's own address uses the main socket, so the datagram leaves from port
    // 3956. Another address gets a socket for this one datagram, with a port that the kernel
    // picks; if it cannot be bound, nothing is sent.
    if (from != 0 && from != _address)
    {
        own = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const sockaddr_in local = Endpoint(from, 0);
        if (own < 0 || ::bind(own, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0)
        {
            if (own >= 0)
                ::close(own);
            return false;
        }
        fd = own;
    }
    const sockaddr_in target = Endpoint(to, port);
    const bool sent = ::sendto(fd, datagram.constData(), size_t(datagram.size()), 0,
                               reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == datagram.size();
    if (own >= 0)
        ::close(own);
    return sent;
}

void GvcpResponder::Run()
{
    pollfd descriptors[2] = {{_fd, POLLIN, 0}, {_wake[0], POLLIN, 0}};
    for (;;)
    {
        // Waits without a time limit. An error such as an interrupting signal just starts the wait
        // again.
        if (::poll(descriptors, 2, -1) < 0)
            continue;
        // Looked at before the socket, so a stop request wins over datagrams still waiting.
        if (descriptors[1].revents != 0)
            return;
        char buffer[2048];
        char control[256];
        sockaddr_in from{};
        iovec vector{buffer, sizeof(buffer)};
        // Built anew for each datagram, because recvmsg overwrites the lengths with what it
        // received.
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof(from);
        message.msg_iov = &vector;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        const ssize_t count = ::recvmsg(_fd, &message, 0);
        if (count < 0)
            continue;
        Command command;
        command.Datagram = QByteArray(buffer, int(count));
        command.Source = ntohl(from.sin_addr.s_addr);
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
             header = CMSG_NXTHDR(&message, header))
            if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO)
            {
                in_pktinfo info{};
                std::memcpy(&info, CMSG_DATA(header), sizeof(info));
                // The address in the datagram's own header, which lets a test tell a broadcast
                // from a command sent straight to the responder.
                command.Destination = ntohl(info.ipi_addr.s_addr);
            }
        // The script is copied under the lock but called without it, so it may call GetCommands or
        // SetScript itself, and a long delay does not block other threads. The command is recorded
        // first, even if no script is set.
        Script script;
        {
            QMutexLocker lock(&_mutex);
            _commands << command;
            script = _script;
        }
        if (!script)
            continue;
        for (const Reply& reply : script(command))
        {
            // Delays add up, because replies go out one after another: 100 ms and then 50 ms sends
            // the second about 150 ms after the command. Datagrams arriving meanwhile wait in the
            // socket.
            if (reply.DelayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(reply.DelayMs));
            // Goes back to the port the command came from. The result is ignored, so a reply that
            // cannot be sent does not stop the ones after it.
            SendFrom(reply.From, reply.Datagram, command.Source, ntohs(from.sin_port));
        }
    }
}
