#pragma once

// What the camera benchmarks share: the figure line, and timing a frame builder
// against a bare allocation and copy of the frame's bytes.

#include "GigeFrameBuilder.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Bench
{

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

inline void PrintLine(const char* name, double value, const char* unit, double reference, const char* referenceUnit,
                      double ratio, const char* target)
{
    std::printf("%s: %.3f %s (reference: %.3f %s, ratio %.3f, target %s)\n", name, value, unit, reference,
                referenceUnit, ratio, target);
    std::fflush(stdout);
}

struct BuildTiming
{
    // Median microseconds of one frame built, and of one allocation and copy.
    double Built = 0.0;
    double Copied = 0.0;
};

// Builds a frame from the picture and copies the reference bytes into a fresh
// allocation, round after round, interleaved so both see the same machine. Each
// round the picture gets the next block id and ticksPerRound more ticks.
inline BuildTiming TimeBuildAgainstCopy(Hv::Module::Device::GigeFrameBuilder& builder,
                                        Hv::Gige::GigePicture& picture, const std::vector<uchar>& reference,
                                        int rounds, quint64 ticksPerRound)
{
    const std::size_t size = reference.size();
    std::vector<double> building;
    std::vector<double> copying;
    quint64 checksum = 0;
    QElapsedTimer clock;
    for (int round = 0; round < rounds; ++round)
    {
        picture.BlockId = quint64(round + 1);
        picture.Ticks = quint64(round) * ticksPerRound;

        clock.start();
        {
            const Hv::Entity::DeviceFrame frame = builder.Build(picture, 1700000000000000LL);
            checksum += frame.GetPixels()[std::size_t(round) % size] + frame.Timestamps.first();
        }
        building.push_back(double(clock.nsecsElapsed()) / 1000.0);

        clock.start();
        {
            auto* buffer = static_cast<uchar*>(std::malloc(size));
            std::memcpy(buffer, reference.data(), size);
            checksum += buffer[std::size_t(round) % size];
            std::free(buffer);
        }
        copying.push_back(double(clock.nsecsElapsed()) / 1000.0);
    }
    // Keeps the work from being optimised away.
    if (checksum == 0)
        std::printf("(checksum 0)\n");
    return {Median(building), Median(copying)};
}

} // namespace Bench
