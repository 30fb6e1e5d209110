#pragma once

#include "gigesim_export.h"

#include "GigeTypes.h"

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

struct GIGESIM_EXPORT CameraSpec
{
    Family CameraFamily = Family::Generic;
    QString Serial = QStringLiteral("SIM0001");
    QString Manufacturer = QStringLiteral("Kelvaro Simulation");
    QString Model = QStringLiteral("SIM-GEV-1");
    QString Version = QStringLiteral("1.0");
    // Empty: made from the camera's address.
    QString MacAddress;
    int SensorWidth = 1920;
    int SensorHeight = 1200;
    int Width = 640;
    int Height = 480;
    // Hv::Gige::PixelFormat::RGB8Packed or BayerRG8.
    quint32 PixelFormat = 0x02180014;
    double FrameRate = 25.0;
    quint64 TickFrequency = 1000000000ULL;
    // Frame number (counted from the first frame of an acquisition) at which the
    // foot lands on the board.
    int FootFrame = 25;
};

// A GigE Vision camera on a loopback address 127.x.y.n: a GVCP responder
// (discovery, register and memory access, FORCEIP, control with heartbeat) and
// a paced GVSP sender over the library's register model of a camera, drawing
// the scene of SimulatedScene. Every control below is for tests and may be
// called from any thread.
class GIGESIM_EXPORT SimulatedCamera
{
public:
    ~SimulatedCamera();

    quint32 GetAddress() const;
    QString GetSerial() const;
    QString GetMacAddress() const;
    const CameraSpec& GetSpec() const;

    // What discovery and the bootstrap registers report; by default the
    // camera's own address, mask 255.255.255.0 and gateway 0.
    void SetReportedNetwork(quint32 address, quint32 mask, quint32 gateway);

    enum class ForceIpEffect
    {
        // Moves the camera to the forced address and reports it.
        Apply,
        // Acknowledges and changes nothing.
        Ignore,
        // Does not answer.
        Silent,
    };
    void SetForceIpEffect(ForceIpEffect effect);
    int GetForceIpCount() const;
    quint32 GetLastForcedAddress() const;

    // Features by name, on the camera side (no GVCP), in GenICam text form.
    QString GetFeature(const QString& name) const;
    void SetFeature(const QString& name, const QString& value);
    // Writes to this feature are answered with an error status while refused.
    void RefuseWrites(const QString& name, bool refuse);
    // Counts every GVCP write that reached the feature's register.
    int GetWriteCount(const QString& name) const;

    // Clock: by default it runs at the spec's tick frequency from 0 at creation.
    void SetClockRunning(quint64 tickFrequency, quint64 ticksNow);
    // Frozen at ticks; every frame sent advances it by ticksPerFrame.
    void SetClockManual(quint64 tickFrequency, quint64 ticks, quint64 ticksPerFrame);
    void StepClock(qint64 ticks);
    quint64 GetClockTicks() const;

    // While "GainAuto" is "Continuous" the gain moves by this much a second.
    void SetGainAutoDrift(double perSecond);
    // A one-shot white balance ("BalanceWhiteAuto" "Once") ends after this many
    // milliseconds (negative: never) with these ratios.
    void SetBalanceOnce(int milliseconds, double red, double blue);

    // Stream
    void SetNextBlockId(quint16 id);
    // Leaves out one data packet of the next frame sent.
    void DropNextPacket();
    void SetFootFrame(int frame);
    quint64 GetFramesSent() const;

    // Control channel
    bool IsControlled() const;
    // The camera gives up its controller, as after a heartbeat time-out.
    void ReleaseControl();
    // Stops answering and streaming altogether, and back.
    void SetSilent(bool silent);

private:
    friend class SimulatedSegment;
    SimulatedCamera(const CameraSpec& spec, quint32 address, quint32 discoveryAddress);
    std::unique_ptr<SimulatedCameraPrivate> d;
};

} // namespace Hv::Gige::Sim
