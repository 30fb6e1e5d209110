#pragma once

#include "CameraFamily.h"
#include "SimulatedCamera.h"
#include "SimulatedClock.h"
#include "UdpSocket.h"

#include <QHash>
#include <QMultiHash>
#include <QSet>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

typedef struct _ArvFakeCamera ArvFakeCamera;
typedef struct _ArvBuffer ArvBuffer;

namespace Hv::Gige::Sim
{

// The camera behind SimulatedCamera. Threads: the control thread answers GVCP
// on the camera's control socket, the stream thread sends GVSP, the segment's
// thread hands in discovery and FORCEIP sent to the segment; the controls run
// on the caller's thread. One mutex guards everything but the two sockets'
// traffic: the register model, the clock, control and stream state.
class SimulatedCameraPrivate
{
public:
    using Clock = std::chrono::steady_clock;

    // Throws GigeError: not a loopback address, a bad serial or MAC, the address taken.
    SimulatedCameraPrivate(const CameraSetup& setup, quint32 address);
    ~SimulatedCameraPrivate();

    SimulatedCameraPrivate(const SimulatedCameraPrivate&) = delete;
    SimulatedCameraPrivate& operator=(const SimulatedCameraPrivate&) = delete;

    // Discovery or FORCEIP that reached the segment's broadcast address.
    void OnSegmentDatagram(const uchar* data, int size, quint32 from, quint16 fromPort);

    quint32 GetAddress() const;
    QString GetMacText() const;
    void SetReportedNetwork(quint32 address, quint32 mask, quint32 gateway);
    void SetForceIpEffect(SimulatedCamera::ForceIpEffect effect);
    int GetForceIpCount() const;
    quint32 GetLastForcedAddress() const;

    QString GetFeature(const QString& name);
    void SetFeature(const QString& name, const QString& value);
    void RefuseWrites(const QString& name, bool refuse);
    int GetWriteCount(const QString& name) const;

    void SetClockRunning(quint64 tickFrequency, quint64 ticksNow);
    void SetClockManual(quint64 tickFrequency, quint64 ticks, quint64 ticksPerFrame);
    void StepClock(qint64 ticks);
    quint64 GetClockTicks() const;

    void SetGainAutoDrift(double perSecond);
    void SetBalanceOnce(int milliseconds, double red, double blue);

    void SetNextBlockId(quint16 id);
    void DropNextPacket();
    void DropNextPacketOnce();
    quint16 GetDroppedBlockId() const;
    int GetResentPacketCount() const;
    void SetFootFrame(int frame);
    quint64 GetFramesSent() const;
    bool IsAcquiring() const;

    bool IsControlled();
    void ReleaseControl();
    void SetSilent(bool silent);

    CameraSetup Setup;

private:
    struct Controller
    {
        quint32 Address;
        quint16 Port;
        Clock::time_point LastSeen;
    };

    // One frame as it goes out: the picture and its leader's fields.
    struct Frame
    {
        std::vector<uchar> Pixels;
        quint16 BlockId = 1;
        quint64 Timestamp = 0;
        quint32 PixelFormat = 0;
        quint32 Width = 0;
        quint32 Height = 0;
        quint32 OffsetX = 0;
        quint32 OffsetY = 0;
        int PacketSize = 1400;
        // Payload packet (1-based) left out for good, 0 for none.
        int DroppedPacket = 0;
        // Payload packet left out of the first sending only, 0 for none.
        int DroppedOncePacket = 0;
        quint32 Destination = 0;
        quint16 Port = 0;
        std::shared_ptr<UdpSocket> Socket;
        // Packets sent so far (the leader is packet 0): only those can be sent again.
        mutable std::atomic<quint32> PacketsSent{0};
    };

    // The register model's picture callback (a GLib callback: it never throws).
    static void FillScene(ArvBuffer* buffer, void* self, quint32 exposure, quint32 gain, quint32 pixelFormat);

    // Everything below runs with the mutex held.
    quint32 ReadWord(quint32 address) const;
    void WriteWord(quint32 address, quint32 value);
    double ReadDouble(quint32 address) const;
    void WriteDouble(quint32 address, double value);
    void WriteText(quint32 address, quint32 length, const QString& text);
    quint32 DescriptionEnd() const;

    const FeatureBinding& Binding(const QString& name) const;
    quint32 EntryAddress(const FeatureBinding& feature) const;
    QString ReadFeature(const FeatureBinding& feature) const;
    void WriteFeature(const FeatureBinding& feature, const QString& value);
    void IndexFeatures();
    bool IsReadOnlyRange(quint32 address, quint32 size) const;

    void UpdateAutomatics(Clock::time_point now);
    void OnRegisterWritten(quint32 address, Clock::time_point now);
    void CheckHeartbeat(Clock::time_point now);
    void DropController();
    void StopAcquisition();
    // Offsets that centre the picture on the sensor where CenterX or CenterY is on.
    void CentrePicture();
    void SetClockRegisters();
    void SetReportedNetworkLocked(quint32 address, quint32 mask, quint32 gateway);

    void HandleDatagram(const uchar* data, int size, quint32 from, quint16 fromPort, bool viaSegment);
    void Answer(quint16 status, quint16 command, quint16 id, const std::vector<uchar>& payload, quint32 to,
                quint16 toPort, const std::shared_ptr<UdpSocket>& socket) const;
    void HandleForceIp(const uchar* body, quint16 id, quint32 from, quint16 fromPort);
    // A write from the control channel: refusals, read-only parts, the lock, then
    // the register model and the write's side effects.
    quint16 ClientWrite(quint32 address, const uchar* bytes, quint32 size, quint32 from, quint16 fromPort,
                        Clock::time_point now);
    quint16 WriteControlPrivilege(quint32 value, quint32 from, quint16 fromPort, Clock::time_point now);
    void SendTestPacket();

    void ControlLoop();
    void StreamLoop();
    bool ShouldStream() const;
    bool CaptureFrame(Frame& frame);
    // The leader and the picture; the trailer goes out once the frame is counted.
    bool SendFrame(const Frame& frame, Clock::duration period);
    void SendTrailer(const Frame& frame);
    // Payload packets of a frame; the leader is packet 0, the trailer the one after the last.
    static int PayloadPackets(const Frame& frame);
    // Writes the frame's packet into the datagram (grown as needed) and gives its size.
    static int BuildPacket(const Frame& frame, quint32 packetId, std::vector<uchar>& datagram);
    // PACKETRESEND: the packets asked for, from the recent frames.
    void HandlePacketResend(const uchar* body, quint16 length, bool extendedIds);

    const CameraFamily& _family;
    quint64 _mac = 0;
    ArvFakeCamera* _fake = nullptr;
    ArvBuffer* _buffer = nullptr;
    size_t _bufferSize = 0;
    size_t _descriptionSize = 0;
    QMultiHash<quint32, int> _featuresByWord;

    mutable std::mutex _mutex;
    std::condition_variable _streamWake;
    std::shared_ptr<UdpSocket> _control;
    std::shared_ptr<UdpSocket> _stream;
    WakeEvent _controlWake;
    std::atomic<bool> _stopping{false};
    std::atomic<bool> _silent{false};

    std::optional<Controller> _controller;
    SimulatedCamera::ForceIpEffect _forceIpEffect = SimulatedCamera::ForceIpEffect::Apply;
    int _forceIpCount = 0;
    quint32 _lastForced = 0;
    QSet<QString> _refused;
    QHash<QString, int> _writeCounts;

    SimulatedClock _clock;
    double _gainDrift = 1.0;
    double _gainAutoBase = 0.0;
    Clock::time_point _gainAutoSince;
    int _balanceOnceMilliseconds = 1500;
    double _balanceRed = 1.5;
    double _balanceBlue = 2.0;
    bool _balancing = false;
    Clock::time_point _balanceSince;

    quint16 _nextBlockId = 1;
    bool _dropNext = false;
    bool _dropNextOnce = false;
    quint16 _droppedBlockId = 0;
    // The last frames sent, newest last: what a resend request can still get.
    std::deque<std::shared_ptr<const Frame>> _recentFrames;
    // The pixels those frames hold.
    size_t _recentBytes = 0;
    int _resentPackets = 0;
    int _footFrame = 25;
    int _jumpPeriodMs = 0;
    quint64 _sceneFrame = 0;
    // The clock when the acquisition's first frame was taken, and how long after
    // it the frame being drawn was: the jumper keeps to the camera's clock.
    quint64 _sceneStartTicks = 0;
    qint64 _sceneElapsedUs = 0;
    quint64 _framesSent = 0;
    bool _restartStream = false;

    std::thread _controlThread;
    std::thread _streamThread;
};

} // namespace Hv::Gige::Sim
