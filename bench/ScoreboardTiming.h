#pragma once

// What the click benchmarks share: the scoreboard's end of the serial line, which
// times each "RESULT" line against the post of its click, and the figures printed.

#include "PtyPair.h"

#include "entity/DeviceFrame.h"
#include "interface/ProcessorInterface.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

namespace Bench
{

constexpr int LineTimeoutMilliseconds = 2000;

inline void PrintLine(const char* name, double value, double reference, const char* target)
{
    std::printf("%s: %.3f ms (reference: %.3f ms, ratio %.3f, target %s)\n", name, value, reference,
                reference > 0.0 ? value / reference : 0.0, target);
    std::fflush(stdout);
}

// Reads the scoreboard's end line by line and times each "RESULT" line against the post.
class Scoreboard
{
public:
    explicit Scoreboard(Test::PtyPair& line) : _line(line)
    {
        _clock.start();
        _line.arrived = [this] { Read(); };
    }

    // Posts the call and waits for the next "RESULT" line; milliseconds, or a negative number when none came.
    template <typename Call> double Time(Call post)
    {
        _arrivedAt = -1;
        QEventLoop loop;
        _loop = &loop;
        QTimer::singleShot(LineTimeoutMilliseconds, &loop, &QEventLoop::quit);
        const qint64 postedAt = _clock.nsecsElapsed();
        post();
        if (_arrivedAt < 0)
            loop.exec();
        _loop = nullptr;
        return _arrivedAt < 0 ? -1.0 : static_cast<double>(_arrivedAt - postedAt) / 1e6;
    }

private:
    void Read()
    {
        const qint64 now = _clock.nsecsElapsed();
        for (int end = _line.received.indexOf("\r\n", _consumed); end >= 0;
             end = _line.received.indexOf("\r\n", _consumed))
        {
            const bool result = _line.received.mid(_consumed, end - _consumed).startsWith("RESULT ");
            _consumed = end + 2;
            if (result && _arrivedAt < 0)
            {
                _arrivedAt = now;
                if (_loop)
                    _loop->quit();
            }
        }
    }

    Test::PtyPair& _line;
    QElapsedTimer _clock;
    int _consumed = 0;
    qint64 _arrivedAt = -1;
    QEventLoop* _loop = nullptr;
};

// Clicks timed against the bare line, alternated so that both see the same machine.
struct AlternatedTimes
{
    std::vector<double> clicks;
    std::vector<double> bare;
    // Rounds in which a line never came.
    int lost = 0;
};

// Each round times one click (posted by the given call), then the link sending a
// finished scoreboard frame by itself; the first warmUp rounds are not kept.
template <typename Click>
AlternatedTimes TimeAlternated(Scoreboard& board, int warmUp, int rounds, Click click,
                               Hv::Interface::ProcessorInterface* link, const Hv::Entity::DeviceFrame& finished)
{
    AlternatedTimes times;
    for (int index = 0; index < warmUp + rounds; ++index)
    {
        const double clicked = board.Time(click);
        const double direct = board.Time(
            [link, finished]
            {
                QMetaObject::invokeMethod(
                    link, [link, finished] { link->OnNewFrame(finished); }, Qt::QueuedConnection);
            });
        if (clicked < 0.0 || direct < 0.0)
        {
            ++times.lost;
            continue;
        }
        if (index < warmUp)
            continue;
        times.clicks.push_back(clicked);
        times.bare.push_back(direct);
    }
    return times;
}

struct Figures
{
    double mean = 0.0;
    double max = 0.0;
    double median = 0.0;
};

inline Figures Summarise(std::vector<double> values)
{
    Figures figures;
    if (values.empty())
        return figures;
    figures.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    figures.max = *std::max_element(values.begin(), values.end());
    std::sort(values.begin(), values.end());
    figures.median = values.at(values.size() / 2);
    return figures;
}

} // namespace Bench
