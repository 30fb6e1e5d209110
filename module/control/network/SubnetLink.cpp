/*
 * Receives and sends control datagrams by IPv4 or IPv6 socket and broadcast, leaving life cycle
 * and registry to the shared base. ReadDatagram turns JSON or tab-separated lines into a frame,
 * and anything it rejects comes back as a default frame, which the base ignores. Sending uses the
 * same port the socket is bound to.
 */
#include "SubnetLink.h"

#include "setting/ControlNetworkSettings.h"

#include <QUdpSocket>

namespace Hv::Module::Control::Network
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Setting::ControlNetworkSettings;

HV_NETWORK_LINK_DEFINITIONS(SubnetLink)

SubnetLink::SubnetLink() : NetworkControlModule(QStringLiteral("SubnetLink"), Port) {}

SubnetLink::~SubnetLink()
{
    Shutdown();
}

// Adds the bytes modulo 256 and reads the result as signed: 100 + 100 gives 200, returned as -56.
qint8 SubnetLink::CalculateCRC(const char* bytes, int count)
{
    quint8 sum = 0;
    for (int i = 0; i < count; ++i)
        sum = static_cast<quint8>(sum + static_cast<quint8>(bytes[i]));
    return static_cast<qint8>(sum);
}

QUdpSocket* SubnetLink::CreateSocket()
{
    return BindSocket(QHostAddress(QHostAddress::Any));
}

ControlFrame SubnetLink::ReadDatagram(QUdpSocket* socket)
{
    const QNetworkDatagram datagram = ReceiveOne(socket);
    const qint64 received = Now();
    if (!datagram.isValid())
        return ControlFrame();

    QByteArray bytes = datagram.data();
    // Whatever follows the first zero byte is ignored.
    const int end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    // Latin-1 maps each byte to one character, so the text position found below is also the byte
    // count to sum.
    const QString text = QString::fromLatin1(bytes);

    Bucket data;
    if (text.startsWith(QLatin1Char('{')))
        data = Bucket::FromJSON(text);
    else
        data.Deserialize(text, QLatin1Char('\n'), QLatin1Char('\t'));

    if (data.GetString(QStringLiteral("windtype")).isEmpty())
        return ControlFrame();

    const QString crc = data.GetString(QStringLiteral("CRC"));
    if (!crc.isEmpty())
    {
        bool number = false;
        // A check sum that is not a decimal number counts as 0.
        const qint64 expected = crc.toLongLong(&number, 10);
        // The sum runs over the bytes before the check sum's own line.
        const int at = text.indexOf(QLatin1String("CRC\t") + crc);
        const qint8 sum = at < 0 ? qint8(0) : CalculateCRC(bytes.constData(), at);
        if ((number ? expected : 0) != sum)
            return ControlFrame();
    }

    ControlFrame frame;
    frame.Marker = 1;
    frame.Type = ControlFrameType::BroadcastMessage;
    frame.Name = data.GetString(QStringLiteral("Serial"));
    frame.Time = received;
    // RegisterCommand reads this field to tell senders with the same serial apart.
    data.Add(QStringLiteral("SenderIP"), ToIpv4Text(datagram.senderAddress()));
    frame.Data = data;
    return frame;
}

void SubnetLink::SendDatagram(QUdpSocket* socket, const QByteArray& bytes)
{
    socket->writeDatagram(bytes, ControlNetworkSettings::GetBroadcastTarget(), GetPort());
}

void SubnetLink::ReleaseSocket(QUdpSocket* socket)
{
    socket->close();
}

} // namespace Hv::Module::Control::Network
