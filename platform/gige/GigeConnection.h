#pragma once

#include "gige_export.h"

#include "GigeNode.h"
#include "GigePicture.h"
#include "GigeTypes.h"

#include <QString>

#include <functional>
#include <memory>

namespace Hv::Gige
{

class GigeConnectionPrivate;

// One camera opened for exclusive control. Thread ownership: the thread that
// opens the connection (the camera module's thread) does everything but
// NextPicture, which the grab loop calls from a pool thread; the library's
// streams are safe only for pushing and popping buffers.
//
// Feature maps:
// - Camera: the camera's own GenICam description, with the library's range
//   and access checks on.
// - Stream: "AutoPacketSize" (Boolean), "EnableResend" (Boolean),
//   "GevPacketResendMode" (Boolean), "PacketTimeout" and "ResendTimeout"
//   (Integer, milliseconds), "ResendRequestLimit" (Integer, the packets of a
//   frame that may be asked for again, in percent of its packets, 0 to 200,
//   25 unless set), served from the stream's properties (values written before
//   the stream exists are applied when it is made).
// - Transport: "HeartbeatTimeout" (Integer, ms, the bootstrap heartbeat
//   register), "DeviceID" and "DeviceSerialNumber" (String, the serial),
//   "DeviceModelName", "DeviceVendorName", "DeviceVersion", "DeviceDriverVersion"
//   (String), "GevDeviceIPAddress", "GevDeviceSubnetMask",
//   "GevDeviceDefaultGateway", "GevDeviceMACAddress" (Integer), served from the
//   bootstrap registers and the discovery answer.
//
// Every failure is a GigeError.
class GIGE_EXPORT GigeConnection
{
public:
    // Opens the camera through the interface it was discovered on and takes
    // control. Throws NotFound when it does not answer, AccessDenied when another
    // host controls it (or it refuses control), InvalidDescription when its
    // GenICam description cannot be read, NotConnected when the serial it reports
    // is not the one discovered. Nothing is left open on failure.
    explicit GigeConnection(const DiscoveredCamera& camera);
    // Stops acquisition, releases the stream and the control channel. Joins the
    // library's threads: never call from the control-lost handler.
    ~GigeConnection();

    GigeConnection(const GigeConnection&) = delete;
    GigeConnection& operator=(const GigeConnection&) = delete;

    const DiscoveredCamera& GetCamera() const;

    // Node look-up: NodeMissing for an unknown name.
    NodeInfo GetNode(NodeMap map, const QString& name) const;
    // Exists and is neither not implemented nor not available.
    bool IsAvailable(NodeMap map, const QString& name) const;

    // The node's own text form: integers in decimal, floats 'g' with six digits,
    // enumerations the symbolic name of the current entry, booleans "1" or "0",
    // strings as they are, "" for commands.
    QString GetText(NodeMap map, const QString& name) const;
    // Sets from the text form above (an enumeration by entry name, a boolean true
    // for "1" or "true").
    void SetText(NodeMap map, const QString& name, const QString& text);

    qint64 GetInteger(NodeMap map, const QString& name) const;
    double GetFloat(NodeMap map, const QString& name) const;
    QString GetEnumeration(NodeMap map, const QString& name) const;
    bool GetBoolean(NodeMap map, const QString& name) const;
    QString GetString(NodeMap map, const QString& name) const;

    void SetInteger(NodeMap map, const QString& name, qint64 value);
    void SetFloat(NodeMap map, const QString& name, double value);
    void SetEnumeration(NodeMap map, const QString& name, const QString& entry);
    void SetBoolean(NodeMap map, const QString& name, bool value);
    void Execute(NodeMap map, const QString& name);

    // The timestamp tick frequency in the bootstrap registers (0 when the camera
    // declares none).
    quint64 GetTickFrequency() const;
    // The stream channel's packet size, and the largest the path carries as the
    // library finds it by test packets (set on the camera as well).
    quint32 GetPacketSize() const;
    quint32 NegotiatePacketSize();

    // Makes or renews the stream (packet socket off, automatic socket buffer,
    // buffers for the current payload), locks the transport parameters
    // ("TLParamsLocked" 1 when the camera has it) and runs "AcquisitionStart".
    void StartAcquisition();
    // "AcquisitionStop", then unlocks the transport parameters. The stream stays.
    void StopAcquisition();
    bool IsAcquiring() const;

    // Waits up to timeoutMs for the next picture of the stream. False on time-out
    // or when no stream runs. Safe from any thread while the connection exists.
    bool NextPicture(int timeoutMs, GigePicture& picture);

    // Called on the library's heartbeat thread when control of the camera is lost
    // (about 1 s after the camera releases control, 6 s after it falls silent).
    // The handler must only note it: the connection is destroyed elsewhere.
    void SetControlLostHandler(std::function<void()> handler);
    bool IsControlLost() const;

    // Whether the camera answers at all: a register read on a socket of the
    // layer's own, apart from the library's control channel, waiting at most
    // timeoutMs (an answer is usually there within a millisecond). The library
    // gives a silent camera seconds for every access and holds its channel
    // meanwhile, the heartbeat's included; this never touches that channel.
    // False once control is lost. Safe from any thread while the connection exists.
    bool Answers(int timeoutMs) const;

private:
    std::unique_ptr<GigeConnectionPrivate> d;
};

} // namespace Hv::Gige
