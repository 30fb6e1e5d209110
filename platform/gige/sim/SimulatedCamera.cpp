/*
 * Forwards the public camera interface to the private object that owns the registers, sockets and
 * threads, so that none of those types show in the header. The two factory functions fill a
 * CameraSetup, which the constructor passes on together with the loopback address; from then on
 * the private object does the work. No locking or checking is done at this level: the private
 * methods take the camera's lock, and the errors they throw for a missing feature or a bad value
 * pass straight through to the caller.
 */
#include "SimulatedCamera.h"

#include "SimulatedCameraPrivate.h"
#include "SimulatorProtocol.h"

namespace Hv::Gige::Sim
{

// Fields not set here keep the defaults of CameraSetup, for instance 640 × 480 at 25 frames a
// second. The family and the model text are separate: the family picks the description, and the
// texts are what the camera reports.
CameraSetup CameraSetup::Basler(const QString& serial)
{
    CameraSetup setup;
    setup.CameraFamily = Family::Basler;
    setup.Serial = serial;
    setup.Manufacturer = QStringLiteral("Basler");
    setup.Model = QStringLiteral("acA1920-40gc");
    setup.Version = QStringLiteral("106628-16");
    setup.PixelFormat = Protocol::PixelFormats::BayerRG8;
    setup.TickFrequency = 125000000ULL;
    return setup;
}

// Change the returned setup before the camera is created; the camera is built from it once.
CameraSetup CameraSetup::PointGray(const QString& serial)
{
    CameraSetup setup;
    setup.CameraFamily = Family::PointGray;
    setup.Serial = serial;
    setup.Manufacturer = QStringLiteral("Point Grey Research");
    setup.Model = QStringLiteral("Blackfly BFLY-PGE-23S6C");
    setup.Version = QStringLiteral("1.52.3.0");
    setup.PixelFormat = Protocol::PixelFormats::RGB8Packed;
    setup.TickFrequency = 1000000000ULL;
    return setup;
}

// Discovery sent to the segment's broadcast address reaches the camera through
// the segment's own socket, so the camera itself never binds that address.
SimulatedCamera::SimulatedCamera(const CameraSetup& setup, quint32 address, quint32 /*discoveryAddress*/)
    : d(std::make_unique<SimulatedCameraPrivate>(setup, address))
{
}

// Defined here because the unique_ptr needs the complete private type to delete it, and the header
// merely declares that type.
SimulatedCamera::~SimulatedCamera() = default;

quint32 SimulatedCamera::GetAddress() const
{
    return d->GetAddress();
}

QString SimulatedCamera::GetSerial() const
{
    return d->Setup.Serial;
}

QString SimulatedCamera::GetMacAddress() const
{
    return d->GetMacText();
}

// The reference lives as long as the camera. It shows the values given at creation: later feature
// writes change registers, not the setup.
const CameraSetup& SimulatedCamera::GetSetup() const
{
    return d->Setup;
}

void SimulatedCamera::SetReportedNetwork(quint32 address, quint32 mask, quint32 gateway)
{
    d->SetReportedNetwork(address, mask, gateway);
}

void SimulatedCamera::SetForceIpEffect(ForceIpEffect effect)
{
    d->SetForceIpEffect(effect);
}

int SimulatedCamera::GetForceIpCount() const
{
    return d->GetForceIpCount();
}

quint32 SimulatedCamera::GetLastForcedAddress() const
{
    return d->GetLastForcedAddress();
}

// Follows the selector of an indexed feature, so set the selector first when one particular entry
// is wanted.
QString SimulatedCamera::GetFeature(const QString& name) const
{
    return d->GetFeature(name);
}

void SimulatedCamera::SetFeature(const QString& name, const QString& value)
{
    d->SetFeature(name, value);
}

void SimulatedCamera::RefuseWrites(const QString& name, bool refuse)
{
    d->RefuseWrites(name, refuse);
}

int SimulatedCamera::GetWriteCount(const QString& name) const
{
    return d->GetWriteCount(name);
}

void SimulatedCamera::SetClockRunning(quint64 tickFrequency, quint64 ticksNow)
{
    d->SetClockRunning(tickFrequency, ticksNow);
}

void SimulatedCamera::SetClockManual(quint64 tickFrequency, quint64 ticks, quint64 ticksPerFrame)
{
    d->SetClockManual(tickFrequency, ticks, ticksPerFrame);
}

void SimulatedCamera::StepClock(qint64 ticks)
{
    d->StepClock(ticks);
}

quint64 SimulatedCamera::GetClockTicks() const
{
    return d->GetClockTicks();
}

void SimulatedCamera::SetGainAutoDrift(double perSecond)
{
    d->SetGainAutoDrift(perSecond);
}

void SimulatedCamera::SetBalanceOnce(int milliseconds, double red, double blue)
{
    d->SetBalanceOnce(milliseconds, red, blue);
}

void SimulatedCamera::SetNextBlockId(quint16 id)
{
    d->SetNextBlockId(id);
}

void SimulatedCamera::DropNextPacket()
{
    d->DropNextPacket();
}

void SimulatedCamera::DropNextPacketOnce()
{
    d->DropNextPacketOnce();
}

int SimulatedCamera::GetResentPacketCount() const
{
    return d->GetResentPacketCount();
}

quint16 SimulatedCamera::GetDroppedBlockId() const
{
    return d->GetDroppedBlockId();
}

void SimulatedCamera::SetFootFrame(int frame)
{
    d->SetFootFrame(frame);
}

quint64 SimulatedCamera::GetFramesSent() const
{
    return d->GetFramesSent();
}

bool SimulatedCamera::IsAcquiring() const
{
    return d->IsAcquiring();
}

bool SimulatedCamera::IsControlled() const
{
    return d->IsControlled();
}

void SimulatedCamera::ReleaseControl()
{
    d->ReleaseControl();
}

void SimulatedCamera::SetSilent(bool silent)
{
    d->SetSilent(silent);
}

} // namespace Hv::Gige::Sim
