#pragma once

// What the recording benchmarks share: pinning to one core, and the picture a
// long-jump camera sees, drawn the same for every run.

#include "entity/DeviceFrame.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>

namespace Bench
{

// One core of the allowed set, for this thread and every thread started later.
inline int PinToOneCore()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    {
        if (CPU_ISSET(cpu, &allowed))
        {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            return sched_setaffinity(0, sizeof(one), &one) == 0 ? cpu : -1;
        }
    }
    return -1;
}

// The take-off area from the side: sky and track gradients, lane lines, the board
// with its plasticine strip and a foot crossing over it; with a noise source, a
// few levels of sensor noise on top.
inline Hv::Entity::DeviceFrame RenderTakeOffScene(int width, int height, int index, int count,
                                                  std::minstd_rand* noise = nullptr)
{
    Hv::Entity::DeviceFrame frame;
    frame.Kind = 1;
    frame.Width = width;
    frame.Height = height;
    frame.InitializeFrame(width * height * 3);
    uchar* pixels = frame.GetPixels();
    const int horizon = height * 2 / 5;
    const int boardTop = height * 3 / 4;
    const int boardLeft = width * 2 / 5;
    const int boardRight = boardLeft + width / 5;
    const double progress = double(index) / double(std::max(1, count - 1));
    const double footX = width * (0.1 + 0.8 * progress);
    const double footY = boardTop - 40 - 260 * std::fabs(std::sin(progress * 3.14159 * 3));
    for (int y = 0; y < height; ++y)
    {
        uchar* row = pixels + std::size_t(y) * width * 3;
        for (int x = 0; x < width; ++x)
        {
            int r;
            int g;
            int b;
            if (y < horizon)
            {
                r = 90 + y * 60 / horizon;
                g = 140 + y * 60 / horizon;
                b = 230 - y * 20 / horizon;
            }
            else
            {
                // Red track, darker towards the camera, with white lane lines.
                r = 170 - (y - horizon) * 50 / (height - horizon) + ((x / 7 + y / 5) % 3) * 4;
                g = 70 - (y - horizon) * 20 / (height - horizon);
                b = 55;
                if ((y - horizon) % 160 < 6)
                    r = g = b = 235;
            }
            if (y >= boardTop && y < boardTop + 40 && x >= boardLeft && x < boardRight)
            {
                r = g = b = 245;
                if (x >= boardRight - 30)
                {
                    r = 120;
                    g = 150;
                    b = 90;
                }
            }
            const double dx = (x - footX) / 110.0;
            const double dy = (y - footY) / 45.0;
            if (dx * dx + dy * dy < 1.0)
            {
                r = 30 + int(20 * dy);
                g = 30;
                b = 40 + int(30 * dx);
            }
            // The same noise on all three channels.
            const int n = noise ? int((*noise)() % 7) - 3 : 0;
            row[3 * x] = uchar(std::clamp(r + n, 0, 255));
            row[3 * x + 1] = uchar(std::clamp(g + n, 0, 255));
            row[3 * x + 2] = uchar(std::clamp(b + n, 0, 255));
        }
    }
    return frame;
}

} // namespace Bench
