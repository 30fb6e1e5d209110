#include "SimulatedClock.h"

namespace Hv::Gige::Sim
{

SimulatedClock::SimulatedClock(quint64 tickFrequency) : _frequency(tickFrequency), _since(std::chrono::steady_clock::now())
{
}

void SimulatedClock::SetRunning(quint64 tickFrequency, quint64 ticksNow)
{
    _frequency = tickFrequency;
    _manual = false;
    _ticks = ticksNow;
    _since = std::chrono::steady_clock::now();
}

void SimulatedClock::SetManual(quint64 tickFrequency, quint64 ticks, quint64 ticksPerFrame)
{
    _frequency = tickFrequency;
    _manual = true;
    _ticks = ticks;
    _ticksPerFrame = ticksPerFrame;
}

void SimulatedClock::Step(qint64 ticks)
{
    // Running, it shifts the count; two's complement wraps a negative step back.
    _ticks += quint64(ticks);
}

void SimulatedClock::Reset()
{
    _ticks = 0;
    _since = std::chrono::steady_clock::now();
}

void SimulatedClock::OnFrameSent()
{
    if (_manual)
        _ticks += _ticksPerFrame;
}

quint64 SimulatedClock::GetTicks() const
{
    if (_manual)
        return _ticks;
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - _since);
    // 128-bit product: a GHz clock times hours of nanoseconds overflows 64 bits.
    const unsigned __int128 product = static_cast<unsigned __int128>(elapsed.count()) * _frequency;
    return _ticks + quint64(product / 1000000000u);
}

} // namespace Hv::Gige::Sim
