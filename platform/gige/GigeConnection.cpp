#include "GigeConnection.h"

#include "AravisError.h"
#include "AravisNode.h"
#include "BoundSocket.h"
#include "GObjectRef.h"
#include "GigeError.h"
#include "GvcpDatagram.h"

#include <QMutex>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>
#include <QXmlStreamReader>
#include <QtEndian>

#include <arv.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>

#include <dirent.h>
#include <poll.h>

namespace Hv::Gige
{

namespace
{
// Bootstrap registers of every GigE Vision camera.
constexpr quint32 MacHighRegister = 0x0008;
constexpr quint32 MacLowRegister = 0x000c;
constexpr quint32 AddressRegister = 0x0024;
constexpr quint32 MaskRegister = 0x0034;
constexpr quint32 GatewayRegister = 0x0044;
constexpr quint32 ManufacturerMemory = 0x0048;
constexpr quint32 ModelMemory = 0x0068;
constexpr quint32 VersionMemory = 0x0088;
constexpr quint32 SerialMemory = 0x00d8;
constexpr quint32 HeartbeatRegister = 0x0938;
constexpr quint32 ControlPrivilegeRegister = 0x0a00;
constexpr quint32 PacketSizeRegister = 0x0d04;
constexpr quint32 NameSize = 32;
constexpr quint32 SerialSize = 16;

// The library sends its heartbeat once a second and retries a lost one: a
// shorter time-out would let the camera drop control between two beats.
constexpr qint64 HeartbeatMinimumMs = 3000;
constexpr qint64 HeartbeatMaximumMs = 60000;
// Stream time-outs are kept in microseconds by the library.
constexpr qint64 StreamTimeoutMaximumMs = std::numeric_limits<guint>::max() / 1000;
constexpr guint DefaultPacketTimeoutUs = 20000;
constexpr guint DefaultFrameRetentionUs = 100000;
// The packets of a frame that the library asks for again at most, in percent of the
// frame's packets: its own default, and the most it takes.
constexpr qint64 DefaultResendRequestPercent = 25;
constexpr qint64 ResendRequestMaximumPercent = 200;
constexpr int StreamBufferCount = 10;
// Room in the stream socket: a few pictures, so that a receiver held up for a few frame
// periods on a busy machine loses nothing, and never less than a system's usual default,
// which a small picture's size would shrink. The system caps it (net.core.rmem_max).
constexpr qint64 StreamSocketPictures = 4;
constexpr qint64 StreamSocketMinimumBytes = 1024 * 1024;
// Longest wait for the grab loop to let go of a stream that is being renewed.
constexpr qint64 OldStreamWaitMs = 2000;

// The nodes of the stream and transport maps, served by the layer itself.
enum class LayerNodeId
{
    AutoPacketSize,
    EnableResend,
    PacketTimeout,
    ResendTimeout,
    ResendRequestLimit,
    HeartbeatTimeout,
    Serial,
    ModelName,
    VendorName,
    Version,
    DriverVersion,
    IpAddress,
    SubnetMask,
    Gateway,
    MacAddress,
};

struct LayerNode
{
    NodeMap Map;
    const char* Name;
    LayerNodeId Id;
    NodeType Type;
    NodeAccess Access;
    qint64 Minimum;
    qint64 Maximum;
};

const LayerNode LayerNodes[] = {
    {NodeMap::Stream, "AutoPacketSize", LayerNodeId::AutoPacketSize, NodeType::Boolean, NodeAccess::ReadWrite,
     0, 0},
    {NodeMap::Stream, "EnableResend", LayerNodeId::EnableResend, NodeType::Boolean, NodeAccess::ReadWrite, 0,
     0},
    {NodeMap::Stream, "GevPacketResendMode", LayerNodeId::EnableResend, NodeType::Boolean,
     NodeAccess::ReadWrite, 0, 0},
    {NodeMap::Stream, "PacketTimeout", LayerNodeId::PacketTimeout, NodeType::Integer, NodeAccess::ReadWrite,
     0, StreamTimeoutMaximumMs},
    {NodeMap::Stream, "ResendTimeout", LayerNodeId::ResendTimeout, NodeType::Integer, NodeAccess::ReadWrite,
     0, StreamTimeoutMaximumMs},
    {NodeMap::Stream, "ResendRequestLimit", LayerNodeId::ResendRequestLimit, NodeType::Integer,
     NodeAccess::ReadWrite, 0, ResendRequestMaximumPercent},
    {NodeMap::Transport, "HeartbeatTimeout", LayerNodeId::HeartbeatTimeout, NodeType::Integer,
     NodeAccess::ReadWrite, HeartbeatMinimumMs, HeartbeatMaximumMs},
    {NodeMap::Transport, "DeviceID", LayerNodeId::Serial, NodeType::String, NodeAccess::ReadOnly, 0, 0},
    {NodeMap::Transport, "DeviceSerialNumber", LayerNodeId::Serial, NodeType::String, NodeAccess::ReadOnly, 0,
     0},
    {NodeMap::Transport, "DeviceModelName", LayerNodeId::ModelName, NodeType::String, NodeAccess::ReadOnly, 0,
     0},
    {NodeMap::Transport, "DeviceVendorName", LayerNodeId::VendorName, NodeType::String, NodeAccess::ReadOnly,
     0, 0},
    {NodeMap::Transport, "DeviceVersion", LayerNodeId::Version, NodeType::String, NodeAccess::ReadOnly, 0, 0},
    {NodeMap::Transport, "DeviceDriverVersion", LayerNodeId::DriverVersion, NodeType::String,
     NodeAccess::ReadOnly, 0, 0},
    {NodeMap::Transport, "GevDeviceIPAddress", LayerNodeId::IpAddress, NodeType::Integer,
     NodeAccess::ReadOnly, 0, 0xffffffffLL},
    {NodeMap::Transport, "GevDeviceSubnetMask", LayerNodeId::SubnetMask, NodeType::Integer,
     NodeAccess::ReadOnly, 0, 0xffffffffLL},
    {NodeMap::Transport, "GevDeviceDefaultGateway", LayerNodeId::Gateway, NodeType::Integer,
     NodeAccess::ReadOnly, 0, 0xffffffffLL},
    {NodeMap::Transport, "GevDeviceMACAddress", LayerNodeId::MacAddress, NodeType::Integer,
     NodeAccess::ReadOnly, 0, 0xffffffffffffLL},
};

const LayerNode* FindLayerNode(NodeMap map, const QString& name)
{
    for (const LayerNode& node : LayerNodes)
        if (node.Map == map && name == QLatin1String(node.Name))
            return &node;
    return nullptr;
}

const LayerNode& RequireLayerNode(NodeMap map, const QString& name)
{
    if (const LayerNode* node = FindLayerNode(map, name))
        return *node;
    throw GigeError(GigeError::Kind::NodeMissing, QStringLiteral("[%1] Feature not found").arg(name));
}

[[noreturn]] void ThrowLayerType(const LayerNode& node, const char* what)
{
    throw GigeError(GigeError::Kind::AccessRefused,
                    QStringLiteral("[%1] Not %2 feature").arg(QLatin1String(node.Name), QLatin1String(what)));
}

GInetAddress* NewInetAddress(quint32 address)
{
    const quint32 network = qToBigEndian(address);
    return g_inet_address_new_from_bytes(reinterpret_cast<const guint8*>(&network), G_SOCKET_FAMILY_IPV4);
}

// What the control-lost callback shares with the connection; the signal's
// closure keeps its own reference, so a late emission never sees freed memory.
struct ControlLostState
{
    std::atomic<bool> Lost{false};
    std::mutex Mutex;
    std::function<void()> Handler;
};

using SharedLostState = std::shared_ptr<ControlLostState>;

extern "C" void OnAravisControlLost(ArvDevice*, gpointer data)
{
    // Runs on the library's heartbeat thread: nothing may escape into GLib. The
    // handler runs under the lock so that the connection, once it has cleared
    // the handler, never sees it called again.
    try
    {
        ControlLostState& state = **static_cast<SharedLostState*>(data);
        state.Lost = true;
        std::lock_guard<std::mutex> lock(state.Mutex);
        if (state.Handler)
            state.Handler();
    }
    catch (...)
    {
    }
}

extern "C" void ReleaseLostState(gpointer data, GClosure*)
{
    delete static_cast<SharedLostState*>(data);
}

// The library sizes its stream socket's receive buffer only when the first packet
// of the stream's first frame comes in; until then the socket has the system's
// default room, a fraction of a large picture. Every start of acquisition makes a
// new stream, so a host late to read a leader would lose the rest of the first
// picture after every start. Sized here as soon as the stream exists, to what the
// library gives it then. The socket is the library's: it is found among the
// process's descriptors by the address and port it is bound to.
void SizeStreamSocket(ArvGvDevice* device, ArvStream* stream, qint64 bytes)
{
    const guint16 port = arv_gv_stream_get_port(ARV_GV_STREAM(stream));
    GSocketAddress* interfaceAddress = arv_gv_device_get_interface_address(device);
    if (port == 0 || interfaceAddress == nullptr || bytes <= 0 || bytes > INT_MAX)
        return;
    sockaddr_in wanted{};
    if (!g_socket_address_to_native(interfaceAddress, &wanted, sizeof(wanted), nullptr) ||
        wanted.sin_family != AF_INET)
        return;
    DIR* folder = ::opendir("/proc/self/fd");
    if (folder == nullptr)
        return;
    while (const dirent* entry = ::readdir(folder))
    {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == ::dirfd(folder))
            continue;
        sockaddr_in local{};
        socklen_t length = sizeof(local);
        if (::getsockname(int(fd), reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
            local.sin_family != AF_INET || ntohs(local.sin_port) != port ||
            local.sin_addr.s_addr != wanted.sin_addr.s_addr)
            continue;
        int type = 0;
        socklen_t typeLength = sizeof(type);
        if (::getsockopt(int(fd), SOL_SOCKET, SO_TYPE, &type, &typeLength) != 0 || type != SOCK_DGRAM)
            continue;
        const int size = int(bytes);
        ::setsockopt(int(fd), SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
        break;
    }
    ::closedir(folder);
}

// The stream in use with the tick frequency its timestamps were converted with.
struct StreamSlot
{
    GObjectRef<ArvStream> Stream;
    quint64 TickFrequency = 0;
};

// Inverts the library's tick-to-nanosecond conversion exactly for clocks up to
// 1 GHz (the nearest tick at or above the time for faster ones).
quint64 TicksFromNs(quint64 ns, quint64 frequency)
{
    if (frequency == 0)
        return 0;
    constexpr quint64 NsPerSecond = 1000000000ULL;
    const unsigned __int128 seconds = ns / NsPerSecond;
    const unsigned __int128 remainder = ns % NsPerSecond;
    const unsigned __int128 ticks =
        seconds * frequency + (remainder * frequency + NsPerSecond - 1) / NsPerSecond;
    return quint64(ticks);
}

GigePicture::Status StatusFromBuffer(ArvBufferStatus status)
{
    // The installed library may know more states than its headers name.
    constexpr int PayloadNotSupported = 8;
    switch (int(status))
    {
    case ARV_BUFFER_STATUS_SUCCESS:
        return GigePicture::Status::Success;
    case ARV_BUFFER_STATUS_CLEARED:
        return GigePicture::Status::Cleared;
    case ARV_BUFFER_STATUS_TIMEOUT:
        return GigePicture::Status::Timeout;
    case ARV_BUFFER_STATUS_MISSING_PACKETS:
        return GigePicture::Status::MissingPackets;
    case ARV_BUFFER_STATUS_WRONG_PACKET_ID:
        return GigePicture::Status::WrongPacketId;
    case ARV_BUFFER_STATUS_SIZE_MISMATCH:
        return GigePicture::Status::SizeMismatch;
    case ARV_BUFFER_STATUS_FILLING:
        return GigePicture::Status::Filling;
    case ARV_BUFFER_STATUS_ABORTED:
        return GigePicture::Status::Aborted;
    case PayloadNotSupported:
        return GigePicture::Status::PayloadNotSupported;
    default:
        return GigePicture::Status::Unknown;
    }
}

// Whether the buffer holds a whole picture (the library complains when asked
// for the size of anything else, an incomplete one included).
bool HoldsImage(ArvBuffer* buffer)
{
    if (arv_buffer_get_status(buffer) != ARV_BUFFER_STATUS_SUCCESS || arv_buffer_get_n_parts(buffer) == 0)
        return false;
    switch (arv_buffer_get_payload_type(buffer))
    {
    case ARV_BUFFER_PAYLOAD_TYPE_IMAGE:
    case ARV_BUFFER_PAYLOAD_TYPE_EXTENDED_CHUNK_DATA:
        return true;
    case ARV_BUFFER_PAYLOAD_TYPE_MULTIPART:
        return arv_buffer_get_part_data_type(buffer, 0) == ARV_BUFFER_PART_DATA_TYPE_2D_IMAGE;
    default:
        return false;
    }
}
} // namespace

class GigeConnectionPrivate
{
public:
    ~GigeConnectionPrivate() { Release(); }

    ArvDevice* Device() const { return _device.Get(); }
    ArvGvDevice* GvDevice() const { return ARV_GV_DEVICE(_device.Get()); }

    void Open(const DiscoveredCamera& camera);
    void Release();

    quint32 ReadRegister(quint32 address) const;
    void WriteRegister(quint32 address, quint32 value);
    QString ReadText(quint32 address, quint32 size) const;

    NodeInfo LayerInfo(const LayerNode& node) const;
    qint64 GetLayerInteger(const LayerNode& node) const;
    bool GetLayerBoolean(const LayerNode& node) const;
    QString GetLayerString(const LayerNode& node) const;
    QString GetLayerText(const LayerNode& node) const;
    void SetLayerInteger(const LayerNode& node, qint64 value);
    void SetLayerBoolean(const LayerNode& node, bool value);
    void SetLayerText(const LayerNode& node, const QString& text);

    void MakeStream();
    void ApplyStreamSettings(ArvStream* stream) const;
    StreamSlot CurrentStream() const;
    void LockTransportParameters(bool locked);

    DiscoveredCamera Camera;
    bool Acquiring = false;
    SharedLostState LostState = std::make_shared<ControlLostState>();

    // Stream settings written through the stream map; unset ones keep the
    // library's defaults.
    std::optional<bool> PacketResend;
    std::optional<guint> PacketTimeoutUs;
    std::optional<guint> FrameRetentionUs;
    std::optional<qint64> ResendRequestPercent;
    bool AutoPacketSize = true;

private:
    GObjectRef<ArvDevice> _device;
    gulong _lostHandler = 0;
    // The grab loop pops from the stream on another thread.
    mutable QMutex _streamMutex;
    StreamSlot _stream;
};

// The library reads whatever part of a broken description it can and carries
// on; a camera whose description is not well-formed GenICam is refused instead,
// before any of its features is trusted.
static void CheckDescription(ArvDevice* device)
{
    size_t size = 0;
    const char* text = arv_device_get_genicam_xml(device, &size);
    // The description may be padded with zeros up to its declared length.
    while (text != nullptr && size > 0 && text[size - 1] == '\0')
        --size;
    if (text == nullptr || size == 0 || size > size_t(INT_MAX))
        throw GigeError(GigeError::Kind::InvalidDescription,
                        QStringLiteral("The camera gives no usable GenICam description"));

    QXmlStreamReader reader(QByteArray::fromRawData(text, int(size)));
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement)
    {
    }
    if (!reader.hasError() && reader.name() != QLatin1String("RegisterDescription"))
        throw GigeError(GigeError::Kind::InvalidDescription,
                        QStringLiteral("The camera's description is not GenICam (root element \"%1\")")
                            .arg(reader.name().toString()));
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        throw GigeError(GigeError::Kind::InvalidDescription,
                        QStringLiteral("The camera's GenICam description is broken at line %1: %2")
                            .arg(reader.lineNumber())
                            .arg(reader.errorString()));
}

void GigeConnectionPrivate::Open(const DiscoveredCamera& camera)
{
    Camera = camera;
    const quint32 target = camera.SourceAddress != 0 ? camera.SourceAddress : camera.Address;
    GObjectRef<GInetAddress> interfaceAddress(NewInetAddress(camera.Interface.Address));
    GObjectRef<GInetAddress> deviceAddress(NewInetAddress(target));

    GError* error = nullptr;
    ArvDevice* device = arv_gv_device_new(interfaceAddress.Get(), deviceAddress.Get(), &error);
    if (device == nullptr)
    {
        // A camera that never answers is a camera that is not there.
        GigeError::Kind kind = AravisError::KindOf(error);
        if (kind == GigeError::Kind::Timeout)
            kind = GigeError::Kind::NotFound;
        throw AravisError::Take(error, kind);
    }
    _device = GObjectRef<ArvDevice>(device);

    // The library keeps a camera it could not take control of open as a monitor.
    if (!arv_gv_device_is_controller(GvDevice()))
        throw GigeError(GigeError::Kind::AccessDenied,
                        QStringLiteral("Camera %1 (%2) is controlled by another host")
                            .arg(camera.Serial, Ipv4Text(target)));

    const QString serial = ReadText(SerialMemory, SerialSize);
    if (serial != camera.Serial)
        throw GigeError(GigeError::Kind::NotConnected,
                        QStringLiteral("Camera at %1 reports serial \"%2\" instead of \"%3\"")
                            .arg(Ipv4Text(target), serial, camera.Serial));

    CheckDescription(device);

    arv_device_set_range_check_policy(device, ARV_RANGE_CHECK_POLICY_ENABLE);
    arv_device_set_access_check_policy(device, ARV_ACCESS_CHECK_POLICY_ENABLE);
    // Loopback and ordinary sockets only: no packet socket.
    arv_gv_device_set_stream_options(GvDevice(), ARV_GV_STREAM_OPTION_PACKET_SOCKET_DISABLED);

    _lostHandler = g_signal_connect_data(device, "control-lost", G_CALLBACK(OnAravisControlLost),
                                         new SharedLostState(LostState), ReleaseLostState, GConnectFlags(0));
}

void GigeConnectionPrivate::Release()
{
    {
        // Waits for a handler that runs right now; none runs after this.
        std::lock_guard<std::mutex> lock(LostState->Mutex);
        LostState->Handler = nullptr;
    }
    if (_lostHandler != 0 && _device)
        g_signal_handler_disconnect(_device.Get(), _lostHandler);
    _lostHandler = 0;
    {
        QMutexLocker lock(&_streamMutex);
        _stream = StreamSlot();
    }
    // Joins the heartbeat thread and gives up control (a picture still held
    // keeps the stream, and with it the device, until it goes).
    _device.Reset();
}

quint32 GigeConnectionPrivate::ReadRegister(quint32 address) const
{
    guint32 value = 0;
    GError* error = nullptr;
    arv_device_read_register(Device(), address, &value, &error);
    AravisError::ThrowIfSet(error);
    return value;
}

void GigeConnectionPrivate::WriteRegister(quint32 address, quint32 value)
{
    GError* error = nullptr;
    arv_device_write_register(Device(), address, value, &error);
    AravisError::ThrowIfSet(error);
}

QString GigeConnectionPrivate::ReadText(quint32 address, quint32 size) const
{
    QByteArray bytes(int(size), '\0');
    GError* error = nullptr;
    arv_device_read_memory(Device(), address, size, bytes.data(), &error);
    AravisError::ThrowIfSet(error);
    const int end = bytes.indexOf('\0');
    return QString::fromUtf8(bytes.constData(), end < 0 ? bytes.size() : end).trimmed();
}

NodeInfo GigeConnectionPrivate::LayerInfo(const LayerNode& node) const
{
    NodeInfo info;
    info.Name = QString::fromLatin1(node.Name);
    info.Type = node.Type;
    info.Access = node.Access;
    if (node.Type == NodeType::Integer)
    {
        info.Minimum = double(node.Minimum);
        info.Maximum = double(node.Maximum);
        info.Increment = 1.0;
    }
    return info;
}

qint64 GigeConnectionPrivate::GetLayerInteger(const LayerNode& node) const
{
    switch (node.Id)
    {
    case LayerNodeId::PacketTimeout:
    case LayerNodeId::ResendTimeout:
    {
        const bool packet = node.Id == LayerNodeId::PacketTimeout;
        const StreamSlot slot = CurrentStream();
        if (slot.Stream)
        {
            guint value = 0;
            g_object_get(slot.Stream.Get(), packet ? "packet-timeout" : "frame-retention", &value, nullptr);
            return qint64(value / 1000);
        }
        const std::optional<guint>& set = packet ? PacketTimeoutUs : FrameRetentionUs;
        return qint64(set.value_or(packet ? DefaultPacketTimeoutUs : DefaultFrameRetentionUs) / 1000);
    }
    case LayerNodeId::ResendRequestLimit:
    {
        const StreamSlot slot = CurrentStream();
        if (slot.Stream)
        {
            double ratio = 0.0;
            g_object_get(slot.Stream.Get(), "packet-request-ratio", &ratio, nullptr);
            return qRound64(ratio * 100.0);
        }
        return ResendRequestPercent.value_or(DefaultResendRequestPercent);
    }
    case LayerNodeId::HeartbeatTimeout:
        return ReadRegister(HeartbeatRegister);
    case LayerNodeId::IpAddress:
        return ReadRegister(AddressRegister);
    case LayerNodeId::SubnetMask:
        return ReadRegister(MaskRegister);
    case LayerNodeId::Gateway:
        return ReadRegister(GatewayRegister);
    case LayerNodeId::MacAddress:
        return (qint64(ReadRegister(MacHighRegister) & 0xffff) << 32) | qint64(ReadRegister(MacLowRegister));
    default:
        ThrowLayerType(node, "an integer");
    }
}

bool GigeConnectionPrivate::GetLayerBoolean(const LayerNode& node) const
{
    switch (node.Id)
    {
    case LayerNodeId::AutoPacketSize:
        return AutoPacketSize;
    case LayerNodeId::EnableResend:
    {
        const StreamSlot slot = CurrentStream();
        if (slot.Stream)
        {
            ArvGvStreamPacketResend resend = ARV_GV_STREAM_PACKET_RESEND_ALWAYS;
            g_object_get(slot.Stream.Get(), "packet-resend", &resend, nullptr);
            return resend != ARV_GV_STREAM_PACKET_RESEND_NEVER;
        }
        return PacketResend.value_or(true);
    }
    default:
        ThrowLayerType(node, "a boolean");
    }
}

QString GigeConnectionPrivate::GetLayerString(const LayerNode& node) const
{
    switch (node.Id)
    {
    case LayerNodeId::Serial:
        return ReadText(SerialMemory, SerialSize);
    case LayerNodeId::ModelName:
        return ReadText(ModelMemory, NameSize);
    case LayerNodeId::VendorName:
        return ReadText(ManufacturerMemory, NameSize);
    case LayerNodeId::Version:
        return ReadText(VersionMemory, NameSize);
    case LayerNodeId::DriverVersion:
        return QStringLiteral("Aravis %1.%2.%3")
            .arg(arv_get_major_version())
            .arg(arv_get_minor_version())
            .arg(arv_get_micro_version());
    default:
        ThrowLayerType(node, "a string");
    }
}

QString GigeConnectionPrivate::GetLayerText(const LayerNode& node) const
{
    switch (node.Type)
    {
    case NodeType::Integer:
        return QString::number(GetLayerInteger(node));
    case NodeType::Boolean:
        return GetLayerBoolean(node) ? QStringLiteral("1") : QStringLiteral("0");
    case NodeType::String:
        return GetLayerString(node);
    default:
        return QString();
    }
}

void GigeConnectionPrivate::SetLayerInteger(const LayerNode& node, qint64 value)
{
    if (node.Type != NodeType::Integer)
        ThrowLayerType(node, "an integer");
    if (node.Access != NodeAccess::ReadWrite)
        throw GigeError(
            GigeError::Kind::AccessRefused,
            QStringLiteral("[%1] Write error on read only feature").arg(QLatin1String(node.Name)));
    if (value < node.Minimum || value > node.Maximum)
        throw GigeError(GigeError::Kind::AccessRefused, QStringLiteral("[%1] %2 not in range [%3, %4]")
                                                            .arg(QLatin1String(node.Name))
                                                            .arg(value)
                                                            .arg(node.Minimum)
                                                            .arg(node.Maximum));
    switch (node.Id)
    {
    case LayerNodeId::HeartbeatTimeout:
        WriteRegister(HeartbeatRegister, quint32(value));
        return;
    case LayerNodeId::PacketTimeout:
    case LayerNodeId::ResendTimeout:
    {
        const bool packet = node.Id == LayerNodeId::PacketTimeout;
        const guint microseconds = guint(value * 1000);
        (packet ? PacketTimeoutUs : FrameRetentionUs) = microseconds;
        const StreamSlot slot = CurrentStream();
        if (slot.Stream)
            g_object_set(slot.Stream.Get(), packet ? "packet-timeout" : "frame-retention", microseconds,
                         nullptr);
        return;
    }
    case LayerNodeId::ResendRequestLimit:
    {
        ResendRequestPercent = value;
        const StreamSlot slot = CurrentStream();
        if (slot.Stream)
            g_object_set(slot.Stream.Get(), "packet-request-ratio", double(value) / 100.0, nullptr);
        return;
    }
    default:
        ThrowLayerType(node, "a writable integer");
    }
}

void GigeConnectionPrivate::SetLayerBoolean(const LayerNode& node, bool value)
{
    switch (node.Id)
    {
    case LayerNodeId::AutoPacketSize:
        // Takes effect when the next stream is made.
        AutoPacketSize = value;
        arv_gv_device_set_packet_size_adjustment(GvDevice(), value ? ARV_GV_PACKET_SIZE_ADJUSTMENT_ONCE
                                                                   : ARV_GV_PACKET_SIZE_ADJUSTMENT_NEVER);
        return;
    case LayerNodeId::EnableResend:
    {
        PacketResend = value;
        const StreamSlot slot = CurrentStream();
        if (slot.Stream)
            g_object_set(slot.Stream.Get(), "packet-resend",
                         value ? ARV_GV_STREAM_PACKET_RESEND_ALWAYS : ARV_GV_STREAM_PACKET_RESEND_NEVER,
                         nullptr);
        return;
    }
    default:
        ThrowLayerType(node, "a boolean");
    }
}

void GigeConnectionPrivate::SetLayerText(const LayerNode& node, const QString& text)
{
    const QString value = text.trimmed();
    switch (node.Type)
    {
    case NodeType::Integer:
    {
        bool ok = false;
        qint64 number = value.toLongLong(&ok);
        if (!ok)
        {
            const double real = value.toDouble(&ok);
            ok = ok && std::isfinite(real) && real == std::trunc(real) && std::fabs(real) < 9.2e18;
            number = ok ? qint64(real) : 0;
        }
        if (!ok)
            throw GigeError(
                GigeError::Kind::AccessRefused,
                QStringLiteral("[%1] \"%2\" is not a whole number").arg(QLatin1String(node.Name), text));
        SetLayerInteger(node, number);
        return;
    }
    case NodeType::Boolean:
        SetLayerBoolean(node, value == QLatin1String("1") ||
                                  value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
        return;
    default:
        throw GigeError(
            GigeError::Kind::AccessRefused,
            QStringLiteral("[%1] Write error on read only feature").arg(QLatin1String(node.Name)));
    }
}

void GigeConnectionPrivate::MakeStream()
{
    const qint64 payload = AravisNode::GetInteger(AravisNode::Find(Device(), QStringLiteral("PayloadSize")));
    if (payload <= 0)
        throw GigeError(GigeError::Kind::InvalidDescription,
                        QStringLiteral("[PayloadSize] Invalid payload size %1").arg(payload));

    // The old stream goes first: one stream channel, one receiver. Its end
    // clears the camera's stream port, so it must really be gone before the new
    // stream sets the port, or the camera stops sending for good: wait (bounded)
    // for a pop in progress on the grab loop's thread and for pictures still held.
    GObjectRef<ArvStream> old;
    {
        QMutexLocker lock(&_streamMutex);
        old = std::move(_stream.Stream);
        _stream = StreamSlot();
    }
    if (old)
    {
        QElapsedTimer waited;
        waited.start();
        while (g_atomic_int_get(&G_OBJECT(old.Get())->ref_count) > 1 && waited.elapsed() < OldStreamWaitMs)
            QThread::msleep(1);
        if (waited.elapsed() >= OldStreamWaitMs)
            qWarning("GigE Vision stream renewed while a picture of the old stream is still held");
        old.Reset();
    }

    arv_gv_device_set_stream_options(GvDevice(), ARV_GV_STREAM_OPTION_PACKET_SOCKET_DISABLED);
    GError* error = nullptr;
    GObjectRef<ArvStream> stream(arv_device_create_stream(Device(), nullptr, nullptr, &error));
    AravisError::ThrowIfSet(error);
    if (!stream)
        throw GigeError(GigeError::Kind::NotFound, QStringLiteral("No stream channel"));

    // Fixed: in its automatic mode the library sizes the socket to one picture when the
    // first one comes in.
    const qint64 socketBytes = qBound(StreamSocketMinimumBytes, payload * StreamSocketPictures,
                                      qint64(std::numeric_limits<gint>::max()));
    g_object_set(stream.Get(), "socket-buffer", ARV_GV_STREAM_SOCKET_BUFFER_FIXED, "socket-buffer-size",
                 gint(socketBytes), nullptr);
    ApplyStreamSettings(stream.Get());
    SizeStreamSocket(GvDevice(), stream.Get(), socketBytes);
    for (int i = 0; i < StreamBufferCount; ++i)
        arv_stream_push_buffer(stream.Get(), arv_buffer_new_allocate(size_t(payload)));

    GError* frequencyError = nullptr;
    const quint64 frequency = arv_gv_device_get_timestamp_tick_frequency(GvDevice(), &frequencyError);
    AravisError::ThrowIfSet(frequencyError);

    QMutexLocker lock(&_streamMutex);
    _stream.Stream = std::move(stream);
    _stream.TickFrequency = frequency;
}

void GigeConnectionPrivate::ApplyStreamSettings(ArvStream* stream) const
{
    if (PacketResend)
        g_object_set(stream, "packet-resend",
                     *PacketResend ? ARV_GV_STREAM_PACKET_RESEND_ALWAYS : ARV_GV_STREAM_PACKET_RESEND_NEVER,
                     nullptr);
    if (PacketTimeoutUs)
        g_object_set(stream, "packet-timeout", *PacketTimeoutUs, nullptr);
    if (FrameRetentionUs)
        g_object_set(stream, "frame-retention", *FrameRetentionUs, nullptr);
    if (ResendRequestPercent)
        g_object_set(stream, "packet-request-ratio", double(*ResendRequestPercent) / 100.0, nullptr);
}

StreamSlot GigeConnectionPrivate::CurrentStream() const
{
    QMutexLocker lock(&_streamMutex);
    return _stream;
}

void GigeConnectionPrivate::LockTransportParameters(bool locked)
{
    // The library does not honour locks itself; the camera's own lock is the
    // node that makes the size read-only while it streams.
    if (ArvGcFeatureNode* node = AravisNode::TryFind(Device(), QStringLiteral("TLParamsLocked")))
        AravisNode::ForceInteger(node, locked ? 1 : 0);
}

GigeConnection::GigeConnection(const DiscoveredCamera& camera) : d(std::make_unique<GigeConnectionPrivate>())
{
    // On failure the private part releases whatever was opened.
    d->Open(camera);
}

GigeConnection::~GigeConnection()
{
    // A camera that is gone would only make each command wait for its time-out.
    if (d->Acquiring && !d->LostState->Lost)
    {
        try
        {
            StopAcquisition();
        }
        catch (...)
        {
            // The camera may be gone already; the connection goes anyway.
        }
    }
    d->Release();
}

const DiscoveredCamera& GigeConnection::GetCamera() const
{
    return d->Camera;
}

NodeInfo GigeConnection::GetNode(NodeMap map, const QString& name) const
{
    if (map != NodeMap::Camera)
        return d->LayerInfo(RequireLayerNode(map, name));
    return AravisNode::Info(AravisNode::Find(d->Device(), name));
}

bool GigeConnection::IsAvailable(NodeMap map, const QString& name) const
{
    if (map != NodeMap::Camera)
        return FindLayerNode(map, name) != nullptr;
    ArvGcFeatureNode* node = AravisNode::TryFind(d->Device(), name);
    if (node == nullptr)
        return false;
    const NodeAccess access = AravisNode::AccessOf(node);
    return access != NodeAccess::NotImplemented && access != NodeAccess::NotAvailable;
}

QString GigeConnection::GetText(NodeMap map, const QString& name) const
{
    if (map != NodeMap::Camera)
        return d->GetLayerText(RequireLayerNode(map, name));
    return AravisNode::GetText(AravisNode::Find(d->Device(), name));
}

void GigeConnection::SetText(NodeMap map, const QString& name, const QString& text)
{
    if (map != NodeMap::Camera)
        return d->SetLayerText(RequireLayerNode(map, name), text);
    AravisNode::SetText(AravisNode::Find(d->Device(), name), text);
}

qint64 GigeConnection::GetInteger(NodeMap map, const QString& name) const
{
    if (map != NodeMap::Camera)
        return d->GetLayerInteger(RequireLayerNode(map, name));
    return AravisNode::GetInteger(AravisNode::Find(d->Device(), name));
}

double GigeConnection::GetFloat(NodeMap map, const QString& name) const
{
    if (map != NodeMap::Camera)
        ThrowLayerType(RequireLayerNode(map, name), "a floating-point");
    return AravisNode::GetFloat(AravisNode::Find(d->Device(), name));
}

QString GigeConnection::GetEnumeration(NodeMap map, const QString& name) const
{
    if (map != NodeMap::Camera)
        ThrowLayerType(RequireLayerNode(map, name), "an enumeration");
    return AravisNode::GetEnumeration(AravisNode::Find(d->Device(), name));
}

bool GigeConnection::GetBoolean(NodeMap map, const QString& name) const
{
    if (map != NodeMap::Camera)
        return d->GetLayerBoolean(RequireLayerNode(map, name));
    return AravisNode::GetBoolean(AravisNode::Find(d->Device(), name));
}

QString GigeConnection::GetString(NodeMap map, const QString& name) const
{
    if (map != NodeMap::Camera)
        return d->GetLayerString(RequireLayerNode(map, name));
    return AravisNode::GetString(AravisNode::Find(d->Device(), name));
}

void GigeConnection::SetInteger(NodeMap map, const QString& name, qint64 value)
{
    if (map != NodeMap::Camera)
        return d->SetLayerInteger(RequireLayerNode(map, name), value);
    AravisNode::SetInteger(AravisNode::Find(d->Device(), name), value);
}

void GigeConnection::SetFloat(NodeMap map, const QString& name, double value)
{
    if (map != NodeMap::Camera)
        ThrowLayerType(RequireLayerNode(map, name), "a floating-point");
    AravisNode::SetFloat(AravisNode::Find(d->Device(), name), value);
}

void GigeConnection::SetEnumeration(NodeMap map, const QString& name, const QString& entry)
{
    if (map != NodeMap::Camera)
        ThrowLayerType(RequireLayerNode(map, name), "an enumeration");
    AravisNode::SetEnumeration(AravisNode::Find(d->Device(), name), entry);
}

void GigeConnection::SetBoolean(NodeMap map, const QString& name, bool value)
{
    if (map != NodeMap::Camera)
        return d->SetLayerBoolean(RequireLayerNode(map, name), value);
    AravisNode::SetBoolean(AravisNode::Find(d->Device(), name), value);
}

void GigeConnection::Execute(NodeMap map, const QString& name)
{
    if (map != NodeMap::Camera)
        ThrowLayerType(RequireLayerNode(map, name), "a command");
    AravisNode::Execute(AravisNode::Find(d->Device(), name));
}

quint64 GigeConnection::GetTickFrequency() const
{
    GError* error = nullptr;
    const quint64 frequency = arv_gv_device_get_timestamp_tick_frequency(d->GvDevice(), &error);
    AravisError::ThrowIfSet(error);
    return frequency;
}

quint32 GigeConnection::GetPacketSize() const
{
    return d->ReadRegister(PacketSizeRegister) & 0xffffu;
}

quint32 GigeConnection::NegotiatePacketSize()
{
    GError* error = nullptr;
    const guint size = arv_gv_device_auto_packet_size(d->GvDevice(), &error);
    AravisError::ThrowIfSet(error);
    return size;
}

void GigeConnection::StartAcquisition()
{
    if (d->Acquiring)
        StopAcquisition();
    d->MakeStream();
    d->LockTransportParameters(true);
    try
    {
        AravisNode::Execute(AravisNode::Find(d->Device(), QStringLiteral("AcquisitionStart")));
    }
    catch (...)
    {
        try
        {
            d->LockTransportParameters(false);
        }
        catch (...)
        {
            // The start's own failure is the one to report.
        }
        throw;
    }
    d->Acquiring = true;
}

void GigeConnection::StopAcquisition()
{
    d->Acquiring = false;
    try
    {
        AravisNode::Execute(AravisNode::Find(d->Device(), QStringLiteral("AcquisitionStop")));
    }
    catch (...)
    {
        try
        {
            d->LockTransportParameters(false);
        }
        catch (...)
        {
            // The stop's own failure is the one to report.
        }
        throw;
    }
    d->LockTransportParameters(false);
}

bool GigeConnection::IsAcquiring() const
{
    return d->Acquiring;
}

bool GigeConnection::NextPicture(int timeoutMs, GigePicture& picture)
{
    picture.Reset();
    // While a stream is being renewed there is none for a moment: wait for the
    // new one within the time-out rather than return at once to a caller's loop.
    QElapsedTimer waited;
    waited.start();
    StreamSlot slot = d->CurrentStream();
    while (!slot.Stream)
    {
        if (waited.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(1);
        slot = d->CurrentStream();
    }
    timeoutMs = int(qMax<qint64>(0, timeoutMs - waited.elapsed()));
    ArvBuffer* buffer = arv_stream_timeout_pop_buffer(slot.Stream.Get(), guint64(qMax(0, timeoutMs)) * 1000u);
    if (buffer == nullptr)
        return false;

    picture.PictureStatus = StatusFromBuffer(arv_buffer_get_status(buffer));
    picture.BlockId = arv_buffer_get_frame_id(buffer);
    picture.TimestampNs = arv_buffer_get_timestamp(buffer);
    picture.Ticks = TicksFromNs(picture.TimestampNs, slot.TickFrequency);
    if (HoldsImage(buffer))
    {
        picture.Width = arv_buffer_get_image_width(buffer);
        picture.Height = arv_buffer_get_image_height(buffer);
        picture.PixelFormat = arv_buffer_get_image_pixel_format(buffer);
        size_t size = 0;
        picture.Data = static_cast<const uchar*>(arv_buffer_get_image_data(buffer, &size));
        picture.Size = qint64(size);
    }
    // The picture keeps the stream alive until it hands the buffer back.
    ArvStream* stream = GObjectRef<ArvStream>(slot.Stream).Release();
    picture._release = [stream, buffer]()
    {
        arv_stream_push_buffer(stream, buffer);
        g_object_unref(stream);
    };
    picture._valid = true;
    return true;
}

void GigeConnection::SetControlLostHandler(std::function<void()> handler)
{
    std::lock_guard<std::mutex> lock(d->LostState->Mutex);
    d->LostState->Handler = std::move(handler);
}

bool GigeConnection::IsControlLost() const
{
    return d->LostState->Lost;
}

bool GigeConnection::Answers(int timeoutMs) const
{
    if (d->LostState->Lost)
        return false;
    const BoundSocket socket(d->Camera.Interface.Address);
    // Without a socket of its own the layer cannot tell: the camera is taken to answer.
    if (!socket.IsValid())
        return true;
    const quint32 target = d->Camera.SourceAddress != 0 ? d->Camera.SourceAddress : d->Camera.Address;
    const quint16 requestId = GvcpDatagram::NextRequestId();
    const QByteArray command = GvcpDatagram::ReadRegisterCommand(requestId, ControlPrivilegeRegister);
    // Sent twice, at the start and halfway, as one datagram may be lost.
    const int attempts = 2;
    QElapsedTimer clock;
    clock.start();
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        socket.SendTo(target, command);
        const qint64 until = qint64(timeoutMs) * (attempt + 1) / attempts;
        for (qint64 left = until - clock.elapsed(); left > 0; left = until - clock.elapsed())
        {
            pollfd descriptor{socket.Descriptor(), POLLIN, 0};
            if (::poll(&descriptor, 1, int(left)) <= 0)
                continue;
            QByteArray datagram;
            quint32 source = 0;
            while (socket.Receive(datagram, source))
                if (source == target && GvcpDatagram::IsReadRegisterAck(datagram, requestId))
                    return true;
        }
    }
    return false;
}

} // namespace Hv::Gige
