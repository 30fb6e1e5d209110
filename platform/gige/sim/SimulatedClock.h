#pragma once

#include <QtGlobal>

#include <chrono>

namespace Hv::Gige::Sim
{

// A camera's timestamp counter. Running: it counts at its tick frequency from the
// value it was set to. Manual: it stands still and moves only when stepped, by a
// fixed amount for every frame sent. Not thread-safe: the camera guards it.
class SimulatedClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit SimulatedClock(quint64 tickFrequency);

    void SetRunning(quint64 tickFrequency, quint64 ticksNow);
    void SetManual(quint64 tickFrequency, quint64 ticks, quint64 ticksPerFrame);
    void Step(qint64 ticks);
    void Reset();
    // Called once for every frame sent.
    void OnFrameSent();

    quint64 GetTicks() const;
    quint64 GetTickFrequency() const { return _frequency; }
    bool IsManual() const { return _manual; }

private:
    quint64 _frequency;
    bool _manual = false;
    quint64 _ticks = 0;
    quint64 _ticksPerFrame = 0;
    TimePoint _since;
};

} // namespace Hv::Gige::Sim
