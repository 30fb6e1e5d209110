#pragma once

#include <QtEndian>
#include <QtGlobal>

#include <cstring>

// GigE Vision wire constants and the register layout of the simulated cameras.
// GVCP and GVSP are big-endian; addresses and values here are numbers in host
// order.
namespace Hv::Gige::Sim::Protocol
{

constexpr quint16 GvcpPort = 3956;

// Every GVCP command starts with this key byte; an answer starts with its status.
constexpr quint8 CommandKey = 0x42;
constexpr quint8 FlagAcknowledge = 0x01;
// PACKETRESEND with 64-bit block ids and 32-bit packet ids.
constexpr quint8 FlagExtendedIds = 0x10;
constexpr int HeaderSize = 8;

enum Command : quint16
{
    DiscoveryCommand = 0x0002,
    DiscoveryAnswer = 0x0003,
    ForceIpCommand = 0x0004,
    ForceIpAnswer = 0x0005,
    PacketResendCommand = 0x0040,
    ReadRegisterCommand = 0x0080,
    ReadRegisterAnswer = 0x0081,
    WriteRegisterCommand = 0x0082,
    WriteRegisterAnswer = 0x0083,
    ReadMemoryCommand = 0x0084,
    ReadMemoryAnswer = 0x0085,
    WriteMemoryCommand = 0x0086,
    WriteMemoryAnswer = 0x0087,
};

enum Status : quint16
{
    Success = 0x0000,
    NotImplemented = 0x8001,
    InvalidParameter = 0x8002,
    InvalidAddress = 0x8003,
    WriteProtect = 0x8004,
    BadAlignment = 0x8005,
    AccessDenied = 0x8006,
};

// The largest READMEM block a device has to serve (548-byte answer).
constexpr int MaximumMemoryBlock = 536;
// Bytes of the bootstrap registers that a discovery answer carries.
constexpr int DiscoveryDataSize = 0xf8;
// FORCEIP command body: MAC at 2, address at 20, mask at 36, gateway at 52.
constexpr int ForceIpBodySize = 56;

// Bootstrap registers.
namespace Bootstrap
{
constexpr quint32 Version = 0x0000;
constexpr quint32 DeviceMode = 0x0004;
constexpr quint32 MacHigh = 0x0008;
constexpr quint32 MacLow = 0x000c;
constexpr quint32 SupportedIpConfiguration = 0x0010;
constexpr quint32 CurrentIpConfiguration = 0x0014;
constexpr quint32 CurrentIp = 0x0024;
constexpr quint32 CurrentMask = 0x0034;
constexpr quint32 CurrentGateway = 0x0044;
constexpr quint32 ManufacturerName = 0x0048;
constexpr quint32 ModelName = 0x0068;
constexpr quint32 DeviceVersion = 0x0088;
constexpr quint32 ManufacturerInfo = 0x00a8;
constexpr quint32 SerialNumber = 0x00d8;
constexpr quint32 UserName = 0x00e8;
constexpr quint32 UserNameEnd = 0x00f8;
constexpr quint32 FirstUrl = 0x0200;
constexpr quint32 NetworkInterfaceCount = 0x0600;
constexpr quint32 PersistentIp = 0x064c;
constexpr quint32 MessageChannelCount = 0x0900;
constexpr quint32 StreamChannelCount = 0x0904;
constexpr quint32 GvcpCapability = 0x0934;
constexpr quint32 HeartbeatTimeout = 0x0938;
constexpr quint32 TickFrequencyHigh = 0x093c;
constexpr quint32 TickFrequencyLow = 0x0940;
constexpr quint32 TimestampControl = 0x0944;
constexpr quint32 TimestampValueHigh = 0x0948;
constexpr quint32 TimestampValueLow = 0x094c;
constexpr quint32 ControlPrivilege = 0x0a00;
constexpr quint32 StreamPort = 0x0d00;
constexpr quint32 StreamPacketSize = 0x0d04;
constexpr quint32 StreamPacketDelay = 0x0d08;
constexpr quint32 StreamDestination = 0x0d18;
constexpr quint32 StreamSourcePort = 0x0d1c;

// Control privilege bits.
constexpr quint32 PrivilegeExclusive = 0x1;
constexpr quint32 PrivilegeControl = 0x2;
// Timestamp control values.
constexpr quint32 TimestampReset = 0x1;
constexpr quint32 TimestampLatch = 0x2;
// Stream packet size register: the size in the low 16 bits, the test-packet
// request in the top bit.
constexpr quint32 PacketSizeMask = 0xffff;
constexpr quint32 FireTestPacket = 0x80000000;
// Capabilities: user-defined name, serial number, PACKETRESEND, WRITEMEM.
constexpr quint32 Capabilities = 0x80000000 | 0x40000000 | 0x4 | 0x2;
// Big-endian device, UTF-8 strings.
constexpr quint32 DeviceModeValue = 0x80000001;
} // namespace Bootstrap

// Registers of the camera proper: those the library's register model of a
// camera acts on, then ours from 0x1000 on.
namespace Camera
{
constexpr quint32 Width = 0x100;
constexpr quint32 Height = 0x104;
constexpr quint32 GainRaw = 0x110;
constexpr quint32 GainMode = 0x114;
constexpr quint32 SensorHeight = 0x118;
constexpr quint32 SensorWidth = 0x11c;
constexpr quint32 ExposureTime = 0x120;
constexpr quint32 Acquisition = 0x124;
constexpr quint32 PixelFormat = 0x128;
constexpr quint32 AcquisitionMode = 0x12c;
constexpr quint32 OffsetX = 0x130;
constexpr quint32 OffsetY = 0x134;
constexpr quint32 FramePeriod = 0x138;

constexpr quint32 TlParamsLocked = 0x1000;
constexpr quint32 ExposureMode = 0x1004;
constexpr quint32 ExposureAuto = 0x1008;
constexpr quint32 FrameRateEnable = 0x100c;
constexpr quint32 AcquisitionStop = 0x1010;
constexpr quint32 BalanceRatioSelector = 0x1014;
constexpr quint32 BalanceWhiteAuto = 0x1018;
constexpr quint32 GammaEnable = 0x101c;
// Three doubles, one per selector entry (red, green, blue).
constexpr quint32 BalanceRatio = 0x1020;
constexpr quint32 BlackLevel = 0x1038;
constexpr quint32 Gamma = 0x1040;
constexpr quint32 ScanType = 0x1048;
constexpr quint32 GainSelector = 0x104c;
constexpr quint32 BlackLevelSelector = 0x1050;
constexpr quint32 BlackLevelRaw = 0x1054;
constexpr quint32 GammaSelector = 0x1058;
constexpr quint32 CenterX = 0x105c;
constexpr quint32 CenterY = 0x1060;
constexpr quint32 StreamChannelSelector = 0x1064;
constexpr quint32 FrameRateAuto = 0x1068;
// Latches the clock in nanoseconds into the two words that follow.
constexpr quint32 TimestampLatch = 0x106c;
constexpr quint32 TimestampLatchValueHigh = 0x1070;
constexpr quint32 TimestampLatchValueLow = 0x1074;
// Read-only words behind the descriptions' pIsAvailable: 1 offers the nodes.
constexpr quint32 TickFrequencyAvailable = 0x1078;
constexpr quint32 GammaEnabledAvailable = 0x107c;
constexpr quint32 FrameRateEnabledAvailable = 0x1080;
constexpr quint32 FrameRateEnableAvailable = 0x1084;
constexpr quint32 TimestampLatchAvailable = 0x1088;
constexpr quint32 AvailabilityEnd = 0x108c;

// Register model size; the GenICam description follows it in the address space.
constexpr quint32 MemorySize = 0x10000;

// Values of the enumerations the camera itself acts on.
constexpr quint32 ModeContinuous = 1;
constexpr quint32 ModeSingleFrame = 2;
constexpr quint32 AutoOff = 0;
constexpr quint32 AutoOnce = 1;
constexpr quint32 AutoContinuous = 2;
// Gain register unit: hundredths of a decibel.
constexpr double GainScale = 100.0;
} // namespace Camera

namespace PixelFormats
{
constexpr quint32 Mono8 = 0x01080001;
constexpr quint32 BayerRG8 = 0x01080009;
constexpr quint32 RGB8Packed = 0x02180014;

inline int BitsPerPixel(quint32 format)
{
    return int((format >> 16) & 0xff);
}
} // namespace PixelFormats

// GVSP: 8-byte header (status, 16-bit block id, packet format and 24-bit packet id).
namespace Gvsp
{
constexpr int HeaderSize = 8;
constexpr quint8 FormatLeader = 1;
constexpr quint8 FormatTrailer = 2;
constexpr quint8 FormatPayload = 3;
constexpr quint16 PayloadImage = 0x0001;
constexpr int LeaderSize = HeaderSize + 36;
constexpr int TrailerSize = HeaderSize + 8;
constexpr quint32 PacketIdMask = 0xffffff;
// Packet status of the answer to a resend request for a packet no longer held.
constexpr quint16 StatusPacketUnavailable = 0x800c;
// IP and UDP headers: what the stream packet size counts beyond the datagram.
constexpr int IpUdpOverhead = 28;
} // namespace Gvsp

inline quint16 ReadU16(const uchar* p)
{
    return qFromBigEndian<quint16>(p);
}

inline quint32 ReadU32(const uchar* p)
{
    return qFromBigEndian<quint32>(p);
}

inline void WriteU16(uchar* p, quint16 value)
{
    qToBigEndian<quint16>(value, p);
}

inline void WriteU32(uchar* p, quint32 value)
{
    qToBigEndian<quint32>(value, p);
}

} // namespace Hv::Gige::Sim::Protocol
