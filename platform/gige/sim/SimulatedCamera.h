#pragma once

#include "gigesim_export.h"

#include "GigeTypes.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace Hv::Gige::Sim
{

class SimulatedCameraPrivate;

// Which family's GenICam description and defaults the camera takes on.
enum class Family
{
    // The node set the shared camera code is tested with.
    Generic,
    Basler,
    PointGray,
};

struct GIGESIM_EXPORT CameraSetup
{
    // A Basler acA1920-40gc: BayerRG8, 125 MHz clock.
    static CameraSetup Basler(const QString& serial);
    // A Point Grey Blackfly BFLY-PGE-23S6C: RGB8Packed, 1 GHz clock; give
    // Model "Blackfly S BFS-PGE-31S4C" for the newer model. Serials are decimal.
    static CameraSetup PointGray(const QString& serial);

    Family CameraFamily = Family::Generic;
    QString Serial = QStringLiteral("SIM0001");
    QString Manufacturer = QStringLiteral("Kelvaro Simulation");
    QString Model = QStringLiteral("SIM-GEV-1");
    QString Version = QStringLiteral("1.0");
    // Empty: 02:00 and the camera's first address ("02:00:7f:0c:22:0a").
    QString MacAddress;
    // Raised to Width and Height when smaller.
    int SensorWidth = 1920;
    int SensorHeight = 1200;
    int Width = 640;
    int Height = 480;
    // RGB8Packed (0x02180014), BayerRG8 (0x01080009) or Mono8 (0x01080001).
    quint32 PixelFormat = 0x02180014;
    double FrameRate = 25.0;
    quint64 TickFrequency = 1000000000ULL;
    // Frame number (counted from 0, the first frame of an acquisition) at which
    // the foot lands on the board.
    int FootFrame = 25;
    // Milliseconds of the camera's clock from one landing to the next (see
    // SimulatedScene), whatever the frame rate; 0: the foot lands once and stays.
    int JumpPeriodMs = 0;
    // Which nodes a camera offers (pIsAvailable); the families that lack a node
    // ignore its switch. Basler: GevTimestampTickFrequency.
    bool TickFrequencyReadable = true;
    // Point Grey: GammaEnabled beside GammaEnable.
    bool GammaEnabledNode = true;
    // Point Grey: how the frame rate is switched on.
    enum class FrameRateNodes
    {
        // AcquisitionFrameRateEnabled and AcquisitionFrameRateAuto.
        EnabledAndAuto,
        // AcquisitionFrameRateEnable.
        EnableOnly,
    };
    FrameRateNodes FrameRateSwitch = FrameRateNodes::EnabledAndAuto;
    // Point Grey: TimestampLatch and TimestampLatchValue.
    bool TimestampLatch = true;
    // Served in place of the family's GenICam description when not empty (to
    // try a client on a broken one); the camera side keeps the family's features.
    QByteArray Description;
};

// A GigE Vision camera on a loopback address 127.x.y.n: a GVCP responder
// (discovery, register and memory access, FORCEIP, control with heartbeat) and
// a paced GVSP sender over the library's register model of a camera, drawing
// the scene of SimulatedScene. Every control below is for tests and may be
// called from any thread.
//
// Threads: one answers GVCP on the camera's control socket (port 3956 of its
// address), one sends GVSP from a socket of the same address; both end in the
// destructor. Control: the first host to write the control privilege register
// gets it; another host's writes (and reads, under exclusive control) are then
// answered "access denied" until the controller lets go or sends nothing for
// the heartbeat time-out, which also stops acquisition. Writes are answered
// "write protect" for refused features, read-only registers and, while
// TLParamsLocked is 1, the image format. The stream answers packet resend
// requests with the packets asked for, from the last four frames it sent and
// only those already sent; a request for an older frame goes unanswered, and a
// packet DropNextPacket lost is answered "packet unavailable".
class GIGESIM_EXPORT SimulatedCamera
{
public:
    ~SimulatedCamera();

    quint32 GetAddress() const;
    QString GetSerial() const;
    QString GetMacAddress() const;
    const CameraSetup& GetSetup() const;

    // What discovery and the bootstrap registers report; by default the
    // camera's own address and the mask of the segment it is on, with no
    // gateway, as loopback has none. The camera stays on its own address.
    void SetReportedNetwork(quint32 address, quint32 mask, quint32 gateway);

    // What a FORCEIP command with the camera's MAC does. Counted either way.
    enum class ForceIpEffect
    {
        // Moves the camera to the forced address and reports it, then answers from
        // there. A forced address outside loopback is only reported; one that is
        // taken leaves the camera where it is, unanswered. Address 0 changes nothing.
        Apply,
        // Acknowledges and changes nothing.
        Ignore,
        // Does not answer.
        Silent,
    };
    void SetForceIpEffect(ForceIpEffect effect);
    int GetForceIpCount() const;
    quint32 GetLastForcedAddress() const;

    // Features by name, on the camera side (no GVCP), in GenICam text form:
    // integers in decimal, floats 'g' with up to 15 digits, booleans "1" or "0"
    // (true and false are taken too), enumerations by entry name, "" for commands;
    // setting a command executes it. Indexed features (BalanceRatio) follow
    // their selector. Neither refusals nor locks apply; side effects do (a
    // started acquisition streams). Throws GigeError: NodeMissing for a name the
    // family lacks, Other for a value the feature cannot take.
    QString GetFeature(const QString& name) const;
    void SetFeature(const QString& name, const QString& value);
    // Writes to this feature are answered with "write protect" while refused.
    void RefuseWrites(const QString& name, bool refuse);
    // Counts every GVCP write that reached the feature's register, refused ones
    // included (a register shared by two features counts for both).
    int GetWriteCount(const QString& name) const;

    // Clock: by default it runs at the setup's tick frequency from 0 at creation.
    // A write of 2 to the timestamp control register latches it, 1 resets it;
    // every GVSP leader carries its ticks when the frame was taken.
    void SetClockRunning(quint64 tickFrequency, quint64 ticksNow);
    // Frozen at ticks; every frame sent advances it by ticksPerFrame.
    void SetClockManual(quint64 tickFrequency, quint64 ticks, quint64 ticksPerFrame);
    void StepClock(qint64 ticks);
    quint64 GetClockTicks() const;

    // While "GainAuto" is "Continuous" the gain moves by this much a second
    // (default 1 dB), within 0 to 48 dB. "GainAuto" "Once" is over at once.
    void SetGainAutoDrift(double perSecond);
    // A one-shot white balance ("BalanceWhiteAuto" "Once") ends after this many
    // milliseconds (negative: never) with these ratios (default 1500 ms, red
    // 1.5, blue 2.0).
    void SetBalanceOnce(int milliseconds, double red, double blue);

    // Stream. Block ids are 16 bits: 65535 is followed by 1 (0 is never used).
    void SetNextBlockId(quint16 id);
    // Leaves out one data packet of the next frame sent, for good: resending
    // cannot bring it back, so that frame comes out incomplete.
    void DropNextPacket();
    // Leaves out one data packet of the next frame sent as a network may lose
    // it: a resend request brings it.
    void DropNextPacketOnce();
    // The block id of the last frame sent with a packet left out; 0 before any.
    quint16 GetDroppedBlockId() const;
    // Packets sent again on request.
    int GetResentPacketCount() const;
    void SetFootFrame(int frame);
    quint64 GetFramesSent() const;
    // Acquisition started and not stopped since (a single frame stops it).
    bool IsAcquiring() const;

    // Control channel
    bool IsControlled() const;
    // The camera gives up its controller, as after a heartbeat time-out; the
    // library's heartbeat then reports the control lost.
    void ReleaseControl();
    // Stops answering and streaming altogether, and back. A controller that
    // cannot reach the camera for its heartbeat time-out loses control.
    void SetSilent(bool silent);

private:
    friend class SimulatedSegment;
    friend class SimulatedSegmentPrivate;
    SimulatedCamera(const CameraSetup& setup, quint32 address, quint32 discoveryAddress);
    std::unique_ptr<SimulatedCameraPrivate> d;
};

} // namespace Hv::Gige::Sim
