/*
 * Runs a network segment on loopback where simulated cameras can be discovered. A listener thread
 * receives what is sent to the segment's broadcast address and hands it to the cameras, while
 * callers add, remove and list those cameras; one mutex guards the list they share. The discovery
 * socket is bound before the listener starts, and the listener is joined before the cameras are
 * destroyed. Addresses are plain numbers with the first octet in the top byte, so network and
 * broadcast come from masking.
 */
#include "SimulatedSegment.h"

#include "GigeError.h"
#include "SimulatedCameraPrivate.h"
#include "SimulatorProtocol.h"
#include "UdpSocket.h"

#include <atomic>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Hv::Gige::Sim
{

namespace
{

constexpr quint32 LoopbackNet = 0x7f000000;
constexpr quint32 LoopbackMask = 0xff000000;
// The one loopback address that Linux routes as a broadcast: every socket bound
// to it with address reuse gets a copy.
constexpr quint32 LoopbackBroadcast = 0x7fffffff;
constexpr quint32 FirstCameraIndex = 10;

// Counts the leading one bits and stops at the first zero: 0xffffff00 gives 24. The length test
// comes first, so the shift never reaches 32, which would be undefined.
int PrefixLength(quint32 mask)
{
    int length = 0;
    while (length < 32 && (mask & (0x80000000u >> length)))
        ++length;
    return length;
}

} // namespace

class SimulatedSegmentPrivate
{
public:
    SimulatedSegmentPrivate(quint32 hostAddress, quint32 mask, std::unique_ptr<UdpSocket> discovery)
        : Host(hostAddress), Mask(mask), Broadcast((hostAddress & mask) | ~mask), Discovery(std::move(discovery))
    {
        // Started in the body, not the initialiser list: Mutex and Cameras are declared after
        // Thread and must exist before Listen uses them.
        Thread = std::thread([this] { Listen(); });
    }

    ~SimulatedSegmentPrivate()
    {
        // Set before the signal, so the woken listener finds the flag and leaves its loop.
        Stopping = true;
        Wake.Signal();
        if (Thread.joinable())
            Thread.join();
        // Cameras go after the listener, which uses them.
        Cameras.clear();
    }

    static std::unique_ptr<UdpSocket> BindDiscovery(quint32 broadcast)
    {
        // Address reuse is asked for only on 127.255.255.255. Elsewhere the bind is exclusive,
        // which lets MakeProcessSegment recognise a network that is already taken.
        return std::make_unique<UdpSocket>(broadcast, Protocol::GvcpPort, broadcast == LoopbackBroadcast);
    }

    // Discovery and FORCEIP reach every camera of the segment, which answer
    // from their own addresses.
    void Listen()
    {
        std::vector<uchar> buffer(65536);
        while (!Stopping)
        {
            pollfd descriptors[2] = {{Discovery->GetDescriptor(), POLLIN, 0}, {Wake.GetDescriptor(), POLLIN, 0}};
            ::poll(descriptors, 2, 200);
            if (Stopping)
                break;
            // The revents start at zero, so a timeout, a failed poll or a bare wake-up all end
            // here.
            if (!(descriptors[0].revents & POLLIN))
                continue;
            // One poll may stand for several waiting datagrams, so read until Receive gives a
            // negative size.
            for (;;)
            {
                quint32 from = 0;
                quint16 fromPort = 0;
                const int size = Discovery->Receive(buffer.data(), int(buffer.size()), &from, &fromPort);
                if (size < 0)
                    break;
                // Taken anew for each datagram: no camera can be removed while it is being called,
                // and AddCamera or RemoveCamera can get in between two datagrams.
                std::lock_guard<std::mutex> lock(Mutex);
                for (const auto& camera : Cameras)
                {
                    try
                    {
                        camera->d->OnSegmentDatagram(buffer.data(), size, from, fromPort);
                    }
                    catch (...)
                    {
                        // One camera's trouble does not keep the others from answering.
                    }
                }
            }
        }
    }

    // Call with Mutex held. It does not lock by itself, because AddCamera already holds this
    // non-recursive mutex.
    bool IsUsed(quint32 address) const
    {
        for (const auto& camera : Cameras)
            if (camera->GetAddress() == address)
                return true;
        return false;
    }

    const quint32 Host;
    const quint32 Mask;
    const quint32 Broadcast;
    std::unique_ptr<UdpSocket> Discovery;
    WakeEvent Wake;
    std::atomic<bool> Stopping{false};
    std::thread Thread;
    mutable std::mutex Mutex;
    // Owns the cameras. Callers hold raw pointers, which stay valid when the vector grows because
    // only the unique_ptrs move.
    std::vector<std::unique_ptr<SimulatedCamera>> Cameras;
};

namespace
{

std::unique_ptr<SimulatedSegmentPrivate> MakeProcessSegment()
{
    // 127.a.b.0/24 with a from 1 to 254: never 127.0.0.0/24 (the run command's
    // camera) nor 127.255.255.0/24 (whose last address is loopback's broadcast).
    constexpr int Choices = 254 * 256;
    const int start = int(::getpid() % Choices);
    for (int attempt = 0; attempt < Choices; ++attempt)
    {
        const int index = (start + attempt) % Choices;
        const quint32 network = LoopbackNet | (quint32(1 + index / 256) << 16) | (quint32(index % 256) << 8);
        try
        {
            // The bound socket is the claim on the network. AccessDenied moves on to the next
            // candidate; any other error ends the search.
            auto discovery = SimulatedSegmentPrivate::BindDiscovery(network | 0xff);
            return std::make_unique<SimulatedSegmentPrivate>(network | 1, 0xffffff00, std::move(discovery));
        }
        catch (const GigeError& error)
        {
            if (error.GetKind() != GigeError::Kind::AccessDenied)
                throw;
        }
    }
    throw GigeError(GigeError::Kind::AccessDenied, QStringLiteral("No free loopback segment"));
}

} // namespace

SimulatedSegment::SimulatedSegment() : d(MakeProcessSegment()) {}

SimulatedSegment::SimulatedSegment(quint32 hostAddress, quint32 mask)
{
    if ((hostAddress & LoopbackMask) != LoopbackNet)
        throw GigeError(GigeError::Kind::Other,
                        QStringLiteral("A simulated segment lives on loopback, not on %1").arg(Ipv4Text(hostAddress)));
    const quint32 broadcast = (hostAddress & mask) | ~mask;
    d = std::make_unique<SimulatedSegmentPrivate>(hostAddress, mask, SimulatedSegmentPrivate::BindDiscovery(broadcast));
}

// Stops the listener and deletes the cameras, so pointers from AddCamera and GetCameras end here.
SimulatedSegment::~SimulatedSegment() = default;

HostInterface SimulatedSegment::GetInterface() const
{
    HostInterface host;
    host.Index = 0;
    host.Name = QStringLiteral("lo");
    host.HardwareAddress = QStringLiteral("00:00:00:00:00:00");
    host.Address = d->Host;
    host.Mask = d->Mask;
    host.Broadcast = d->Broadcast;
    return host;
}

QString SimulatedSegment::GetInterfaceSetting() const
{
    return Ipv4Text(d->Host) + QLatin1Char('/') + QString::number(PrefixLength(d->Mask));
}

// A non-zero address is used as given and its errors reach the caller; zero searches for a free
// one. The lock is held throughout, so two callers cannot pick the same candidate.
SimulatedCamera* SimulatedSegment::AddCamera(const CameraSetup& setup, quint32 address)
{
    std::lock_guard<std::mutex> lock(d->Mutex);
    if (address != 0)
    {
        std::unique_ptr<SimulatedCamera> camera(new SimulatedCamera(setup, address, d->Broadcast));
        camera->SetReportedNetwork(address, d->Mask, 0);
        d->Cameras.push_back(std::move(camera));
        return d->Cameras.back().get();
    }
    const quint32 network = d->Host & d->Mask;
    for (quint32 index = FirstCameraIndex; (network | index) < d->Broadcast && index <= ~d->Mask; ++index)
    {
        const quint32 candidate = network | index;
        if (candidate == d->Host || d->IsUsed(candidate))
            continue;
        try
        {
            std::unique_ptr<SimulatedCamera> camera(new SimulatedCamera(setup, candidate, d->Broadcast));
            camera->SetReportedNetwork(candidate, d->Mask, 0);
            d->Cameras.push_back(std::move(camera));
            return d->Cameras.back().get();
        }
        catch (const GigeError& error)
        {
            // Taken by something outside the segment: try the next one.
            if (error.GetKind() != GigeError::Kind::AccessDenied)
                throw;
        }
    }
    throw GigeError(GigeError::Kind::AccessDenied, QStringLiteral("No free address on the segment"));
}

// A pointer not in the list, null included, removes nothing. After a match the caller's pointer is
// dangling.
void SimulatedSegment::RemoveCamera(SimulatedCamera* camera)
{
    std::unique_ptr<SimulatedCamera> removed;
    {
        std::lock_guard<std::mutex> lock(d->Mutex);
        for (auto it = d->Cameras.begin(); it != d->Cameras.end(); ++it)
            if (it->get() == camera)
            {
                removed = std::move(*it);
                d->Cameras.erase(it);
                break;
            }
    }
    // Deleted outside the lock: its threads end before the memory goes.
    removed.reset();
}

// A snapshot: the list is the caller's own, but the cameras still belong to the segment.
QList<SimulatedCamera*> SimulatedSegment::GetCameras() const
{
    std::lock_guard<std::mutex> lock(d->Mutex);
    QList<SimulatedCamera*> cameras;
    for (const auto& camera : d->Cameras)
        cameras << camera.get();
    return cameras;
}

} // namespace Hv::Gige::Sim
