#pragma once

#include "gigesim_export.h"

#include "GigeTypes.h"
#include "SimulatedCamera.h"

#include <QList>
#include <QString>

#include <memory>

namespace Hv::Gige::Sim
{

class SimulatedSegmentPrivate;

// A piece of the loopback network with simulated cameras on it. The host side
// is one address of the segment; discovery sent to the segment's broadcast
// address reaches every camera of the segment, which answer from their own
// addresses. The default segment is a /24 of 127.0.0.0/8 chosen from the process
// id, so test processes running side by side never see each other's cameras.
class GIGESIM_EXPORT SimulatedSegment
{
public:
    // The process's own 127.a.b.0/24; the host is 127.a.b.1.
    SimulatedSegment();
    // Host address and mask given; cameras take free addresses of the subnet
    // from host index 10 on. Throws GigeError when the discovery address is taken
    // (AccessDenied) or lies outside loopback. 127.255.255.255, loopback's one
    // real broadcast address, is bound shared, so that several programs with a
    // camera each all hear discovery.
    SimulatedSegment(quint32 hostAddress, quint32 mask);
    // Stops and removes every camera.
    ~SimulatedSegment();

    SimulatedSegment(const SimulatedSegment&) = delete;
    SimulatedSegment& operator=(const SimulatedSegment&) = delete;

    // The host side as the layer sees it (name "lo", hardware address of loopback).
    Hv::Gige::HostInterface GetInterface() const;
    // The entry for GigeNetwork::SetInterfaceSetting ("127.a.b.1/24").
    QString GetInterfaceSetting() const;

    // Owned by the segment. Address 0: the next free one. Throws GigeError when
    // the camera cannot be made (an address taken or outside loopback, an unknown
    // family, a serial longer than 15 bytes).
    SimulatedCamera* AddCamera(const CameraSetup& setup, quint32 address = 0);
    // The camera is gone: it stops answering and streaming and is deleted.
    void RemoveCamera(SimulatedCamera* camera);
    QList<SimulatedCamera*> GetCameras() const;

private:
    std::unique_ptr<SimulatedSegmentPrivate> d;
};

} // namespace Hv::Gige::Sim
