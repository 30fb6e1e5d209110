// Brightness and contrast run over every byte of every picture a frame view
// shows: each is timed on a 1920 x 1200 RGB frame against a plain copy of the
// same frame, measured in the same rounds.

#include "tool/Converter.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
constexpr int width = 1920;
constexpr int height = 1200;
constexpr int length = width * height * 3;
constexpr int rounds = 200;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Each round copies the frame into the working buffer (the reference) and then
// runs the operation on that buffer, so both see the same data and cache.
void Measure(const char* name, const char* target, const std::function<void(unsigned char*)>& operation)
{
    std::vector<unsigned char> frame(length);
    for (int i = 0; i < length; ++i)
        frame[std::size_t(i)] = static_cast<unsigned char>((i * 31 + i / 5760) & 0xFF);
    std::vector<unsigned char> work(length);
    std::vector<double> copying;
    std::vector<double> operating;
    unsigned checksum = 0;
    QElapsedTimer clock;
    for (int round = 0; round < rounds; ++round)
    {
        clock.start();
        std::memcpy(work.data(), frame.data(), std::size_t(length));
        copying.push_back(double(clock.nsecsElapsed()) / 1000.0);

        clock.start();
        operation(work.data());
        operating.push_back(double(clock.nsecsElapsed()) / 1000.0);
        checksum += work[std::size_t(round) * 7919 % length];
    }
    // Keeps the work from being optimised away.
    if (checksum == 0)
        std::printf("(checksum 0)\n");
    const double value = Median(operating);
    const double reference = Median(copying);
    std::printf("%s: %.1f us (reference: %.1f us copy, ratio %.2f, target <= %s)\n", name, value, reference,
                value / reference, target);
    std::fflush(stdout);
}
} // namespace

int main()
{
    using Hv::Tool::Converter;
    Measure("converter_brightnes", "1", [](unsigned char* data) { Converter::Brightnes(data, length, 30); });
    // One level throughout: the table is built once, as for a frame view whose
    // contrast stays put.
    Measure("converter_contrast", "3", [](unsigned char* data) { Converter::Contrast(data, length, 150); });
    return 0;
}
