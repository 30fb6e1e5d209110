/*
 * Builds GVCP commands as byte arrays and decodes the answers to them. Numbers go over the wire
 * with the high byte first, so they pass through the read and write helpers instead of being
 * copied as host integers. A command is a header followed by its payload; an answer is checked for
 * size before its fields are read, then for its code and request id. The caller has to give the
 * parser the same id it gave the command. The id counter is the only changing state.
 */
#include "GvcpDatagram.h"

#include <QRegularExpression>

#include <atomic>
#include <cstring>

namespace Hv::Gige
{

namespace
{
// GVCP header: key or status, flags, command or answer code, payload length, id.
constexpr int HeaderSize = 8;
constexpr quint8 CommandKey = 0x42;
constexpr quint8 FlagAcknowledge = 0x01;
constexpr quint16 DiscoveryCmd = 0x0002;
constexpr quint16 DiscoveryAck = 0x0003;
constexpr quint16 ForceIpCmd = 0x0004;
constexpr quint16 ForceIpAck = 0x0005;
constexpr quint16 ReadRegisterCmd = 0x0080;
constexpr quint16 ReadRegisterAck = 0x0081;

// The discovery answer carries the first bootstrap registers.
constexpr int DiscoveryPayloadSize = 0xf8;
constexpr int MacHighOffset = 0x08;
constexpr int MacLowOffset = 0x0c;
constexpr int AddressOffset = 0x24;
constexpr int MaskOffset = 0x34;
constexpr int GatewayOffset = 0x44;
constexpr int ManufacturerOffset = 0x48;
constexpr int ModelOffset = 0x68;
constexpr int VersionOffset = 0x88;
constexpr int ManufacturerInfoOffset = 0xa8;
constexpr int SerialOffset = 0xd8;
constexpr int UserNameOffset = 0xe8;

// FORCEIP payload: MAC, then address, mask and gateway each in the last four
// bytes of a sixteen-byte field.
constexpr int ForceIpPayloadSize = 0x38;
constexpr int ForceIpMacHighOffset = 0x02;
constexpr int ForceIpMacLowOffset = 0x04;
constexpr int ForceIpAddressOffset = 0x14;
constexpr int ForceIpMaskOffset = 0x24;
constexpr int ForceIpGatewayOffset = 0x34;

quint16 Read16(const char* data)
{
    // Plain char may be signed: a byte such as 0xf8 would be sign-extended and its ones would
    // spill over the high byte, so the bytes are read as uchar.
    const auto* bytes = reinterpret_cast<const uchar*>(data);
    return quint16((bytes[0] << 8) | bytes[1]);
}

quint32 Read32(const char* data)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data);
    // Each byte is widened before the shift, because a byte of 0x80 or more shifted by 24 does not
    // fit an int.
    return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) |
           quint32(bytes[3]);
}

void Write16(char* data, quint16 value)
{
    data[0] = char(value >> 8);
    data[1] = char(value & 0xff);
}

void Write32(char* data, quint32 value)
{
    Write16(data, quint16(value >> 16));
    Write16(data + 2, quint16(value & 0xffff));
}

// The length counts the payload without the header: 0 for discovery, 4 for a register read, 56 for
// FORCEIP.
void WriteHeader(char* data, quint16 command, quint16 length, quint16 requestId)
{
    data[0] = char(CommandKey);
    data[1] = char(FlagAcknowledge);
    Write16(data + 2, command);
    Write16(data + 4, length);
    Write16(data + 6, requestId);
}

// A fixed-size text field: up to its first zero byte.
QString Text(const char* field, int size)
{
    // A text that fills its whole field has no zero byte; the field size then bounds it, so the
    // next field is not read into it.
    const void* end = std::memchr(field, 0, size_t(size));
    const int length = end != nullptr ? int(static_cast<const char*>(end) - field) : size;
    return QString::fromUtf8(field, length).trimmed();
}
} // namespace

QByteArray GvcpDatagram::DiscoveryCommand(quint16 requestId)
{
    char packet[HeaderSize] = {};
    WriteHeader(packet, DiscoveryCmd, 0, requestId);
    return QByteArray(packet, sizeof(packet));
}

QByteArray GvcpDatagram::ForceIpCommand(quint16 requestId, quint64 macAddress, quint32 address, quint32 mask,
                                        quint32 gateway)
{
    // The gaps between the payload fields are sent too, so the packet has to start out zeroed. It
    // is 8 + 56 = 64 bytes long.
    char packet[HeaderSize + ForceIpPayloadSize] = {};
    WriteHeader(packet, ForceIpCmd, ForceIpPayloadSize, requestId);
    char* payload = packet + HeaderSize;
    // The two parts lie side by side: 00:11:22:aa:bb:cc puts 0x0011 at offset 2 and 0x22aabbcc at
    // offset 4.
    Write16(payload + ForceIpMacHighOffset, quint16(macAddress >> 32));
    Write32(payload + ForceIpMacLowOffset, quint32(macAddress & 0xffffffffu));
    Write32(payload + ForceIpAddressOffset, address);
    Write32(payload + ForceIpMaskOffset, mask);
    Write32(payload + ForceIpGatewayOffset, gateway);
    return QByteArray(packet, sizeof(packet));
}

// The camera is written only after every check has passed, so a rejected datagram leaves it as it
// was.
bool GvcpDatagram::ParseDiscoveryAck(const QByteArray& datagram, quint16 requestId, DiscoveredCamera& camera)
{
    // At least 8 + 248 = 256 bytes. The last text field ends at 0xe8 + 16 = 0xf8, the payload
    // size, so this check covers all the reads below.
    if (datagram.size() < HeaderSize + DiscoveryPayloadSize)
        return false;
    const char* data = datagram.constData();
    // An answer carries its status in the two bytes where a command has its key and flags.
    const quint16 status = Read16(data);
    const quint16 answer = Read16(data + 2);
    const quint16 length = Read16(data + 4);
    const quint16 id = Read16(data + 6);
    if (status != 0 || answer != DiscoveryAck || id != requestId)
        return false;
    // Later versions may add to the payload, never shorten it.
    if (length < DiscoveryPayloadSize || HeaderSize + int(length) > datagram.size())
        return false;

    const char* payload = data + HeaderSize;
    // The high register is four bytes wide but only its lower two belong to the MAC, hence the +
    // 2. The cast comes first because the shift by 32 needs 64 bits.
    const quint64 mac = (quint64(Read16(payload + MacHighOffset + 2)) << 32) | Read32(payload + MacLowOffset);
    camera.MacAddress = MacAddressText(mac);
    camera.Address = Read32(payload + AddressOffset);
    camera.Mask = Read32(payload + MaskOffset);
    camera.Gateway = Read32(payload + GatewayOffset);
    camera.Manufacturer = Text(payload + ManufacturerOffset, 32);
    camera.Model = Text(payload + ModelOffset, 32);
    camera.Version = Text(payload + VersionOffset, 32);
    camera.ManufacturerInfo = Text(payload + ManufacturerInfoOffset, 48);
    camera.Serial = Text(payload + SerialOffset, 16);
    camera.UserName = Text(payload + UserNameOffset, 16);
    return true;
}

GvcpDatagram::AckResult GvcpDatagram::ParseForceIpAck(const QByteArray& datagram, quint16 requestId,
                                                      quint16* status)
{
    if (datagram.size() < HeaderSize)
        return AckResult::NoAck;
    const char* data = datagram.constData();
    const quint16 ackStatus = Read16(data);
    const quint16 length = Read16(data + 4);
    // The status takes no part in this test, so that a refusal can be told from an unrelated or
    // cut-off datagram. On NoAck the caller's status stays untouched.
    if (Read16(data + 2) != ForceIpAck || Read16(data + 6) != requestId ||
        HeaderSize + int(length) > datagram.size())
        return AckResult::NoAck;
    if (status != nullptr)
        *status = ackStatus;
    return ackStatus == 0 ? AckResult::Accepted : AckResult::Refused;
}

QByteArray GvcpDatagram::ReadRegisterCommand(quint16 requestId, quint32 address)
{
    char packet[HeaderSize + 4] = {};
    WriteHeader(packet, ReadRegisterCmd, 4, requestId);
    Write32(packet + HeaderSize, address);
    return QByteArray(packet, sizeof(packet));
}

bool GvcpDatagram::IsReadRegisterAck(const QByteArray& datagram, quint16 requestId)
{
    // The size test has to come first: the id occupies bytes 6 and 7.
    return datagram.size() >= HeaderSize && Read16(datagram.constData() + 2) == ReadRegisterAck &&
           Read16(datagram.constData() + 6) == requestId;
}

bool GvcpDatagram::ParseMacAddress(const QString& text, quint64& macAddress)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9a-fA-F]{2})[:-]([0-9a-fA-F]{2})[:-]([0-9a-fA-F]{2})[:-]([0-9a-fA-F]{2})[:-]"
                       "([0-9a-fA-F]{2})[:-]([0-9a-fA-F]{2})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    quint64 value = 0;
    // Group 0 is the whole match, so the pairs are groups 1 to 6. Each one pushes the earlier ones
    // up by a byte, giving 0x001122aabbcc for "00:11:22:aa:bb:cc".
    for (int i = 1; i <= 6; ++i)
        value = (value << 8) | quint64(match.captured(i).toUInt(nullptr, 16));
    macAddress = value;
    return true;
}

QString GvcpDatagram::MacAddressText(quint64 macAddress)
{
    QStringList pairs;
    // Starts at the highest of the six bytes and ignores the bits above 48. The padding keeps 0x0a
    // as "0a".
    for (int shift = 40; shift >= 0; shift -= 8)
        pairs << QStringLiteral("%1").arg(uint((macAddress >> shift) & 0xff), 2, 16, QLatin1Char('0'));
    return pairs.join(QLatin1Char(':'));
}

quint16 GvcpDatagram::NextRequestId()
{
    // Atomic, so that threads can draw ids at the same time without getting the same count.
    static std::atomic<quint32> counter{0x4b00};
    for (;;)
    {
        // Only the low 16 bits are used: after 0xffff comes 0, which is skipped, then 1. An id
        // comes round again after 65535 others.
        const quint16 id = quint16(counter.fetch_add(1) & 0xffff);
        if (id != 0)
            return id;
    }
}

} // namespace Hv::Gige
