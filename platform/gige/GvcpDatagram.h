#pragma once

#include "gige_export.h"

#include "GigeTypes.h"

#include <QByteArray>

namespace Hv::Gige
{

// The few GVCP datagrams the layer sends and reads itself, outside the
// library: discovery, FORCEIP and a register read, with their acknowledgements. Everything is
// checked before it is believed: a short, foreign or stale datagram is no
// answer.
class GIGE_EXPORT GvcpDatagram
{
public:
    static constexpr quint16 Port = 3956;

    static QByteArray DiscoveryCommand(quint16 requestId);
    static QByteArray ForceIpCommand(quint16 requestId, quint64 macAddress, quint32 address, quint32 mask,
                                     quint32 gateway);

    // Fills the camera fields of a discovery acknowledgement (not the interface
    // nor the source address); false for anything else.
    static bool ParseDiscoveryAck(const QByteArray& datagram, quint16 requestId, DiscoveredCamera& camera);

    enum class AckResult
    {
        // Not the acknowledgement asked for.
        NoAck,
        Accepted,
        // The right acknowledgement with an error status.
        Refused,
    };
    static AckResult ParseForceIpAck(const QByteArray& datagram, quint16 requestId,
                                     quint16* status = nullptr);

    // READREG of one register, and whether a datagram is its acknowledgement
    // (with any status: a refusal is an answer too).
    static QByteArray ReadRegisterCommand(quint16 requestId, quint32 address);
    static bool IsReadRegisterAck(const QByteArray& datagram, quint16 requestId);

    // "00:11:22:aa:bb:cc" (or with '-'), either case; false when it is not one.
    static bool ParseMacAddress(const QString& text, quint64& macAddress);
    // Lower-case pairs joined by colons.
    static QString MacAddressText(quint64 macAddress);

    // A request id for a new command: never 0, different from the last ones.
    static quint16 NextRequestId();

private:
    GvcpDatagram() = delete;
};

} // namespace Hv::Gige
