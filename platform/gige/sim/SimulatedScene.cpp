#include "SimulatedScene.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Hv::Gige::Sim
{

namespace
{

constexpr SimulatedScene::Rgb Track{176, 72, 52};
constexpr SimulatedScene::Rgb LaneLine{244, 244, 240};
constexpr SimulatedScene::Rgb Board{236, 236, 226};
constexpr SimulatedScene::Rgb Strip{96, 152, 84};
constexpr SimulatedScene::Rgb Sand{218, 196, 140};
constexpr SimulatedScene::Rgb Foot{34, 30, 44};

// Columns of the board, the strip after it, and the sand pit beyond.
struct Layout
{
    int BoardLeft;
    int BoardRight;
    int StripRight;
    int LaneTop;
    int LaneBottom;
    int LaneThickness;
    int FootWidth;
    int FootHeight;
    int FootCentre;
    int Ground;

    Layout(int width, int height)
    {
        BoardLeft = width * 45 / 100;
        BoardRight = width * 55 / 100;
        StripRight = std::min(width, BoardRight + std::max(2, width / 32));
        LaneTop = height * 10 / 100;
        LaneBottom = height * 90 / 100;
        LaneThickness = std::max(1, height / 120);
        FootWidth = std::max(4, width / 12);
        FootHeight = std::max(2, height / 16);
        FootCentre = (BoardLeft + BoardRight) / 2;
        Ground = height * 70 / 100;
    }
};

void Put(uchar* pixel, const SimulatedScene::Rgb& colour)
{
    pixel[0] = colour.R;
    pixel[1] = colour.G;
    pixel[2] = colour.B;
}

void Fill(uchar* target, int width, int height, qint64 left, qint64 top, qint64 right, qint64 bottom,
          const SimulatedScene::Rgb& colour)
{
    const size_t stride = size_t(width) * 3;
    const int x0 = int(std::clamp<qint64>(left, 0, width));
    const int x1 = int(std::clamp<qint64>(right, 0, width));
    const int y0 = int(std::clamp<qint64>(top, 0, height));
    const int y1 = int(std::clamp<qint64>(bottom, 0, height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            Put(target + size_t(y) * stride + size_t(x) * 3, colour);
}

qint64 FloorDivide(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Frames the foot still has to come before it is on the board, or -1 when the
// picture shows no foot at all (between two jumps). Times are rounded to the
// nearest frame.
qint64 StepsToGo(const SimulatedScene::Moment& moment, int footFrame)
{
    const qint64 period = std::max<qint64>(1, moment.FramePeriod);
    const qint64 half = period / 2;
    qint64 landing = qint64(footFrame) * period;
    if (moment.JumpPeriod <= 0)
        return std::max<qint64>(0, FloorDivide(landing - moment.Elapsed + half, period));
    // The landing this frame belongs to: the first one it is not yet StayFrames past,
    // the next one while it approaches.
    const qint64 earliest = moment.Elapsed - half - SimulatedScene::StayFrames * period;
    if (landing < earliest)
        landing += (earliest - landing + moment.JumpPeriod - 1) / moment.JumpPeriod * moment.JumpPeriod;
    const qint64 steps = FloorDivide(landing - moment.Elapsed + half, period);
    if (steps > SimulatedScene::ApproachFrames)
        return -1;
    return std::max<qint64>(0, steps);
}

} // namespace

void SimulatedScene::DrawRgb(uchar* target, int width, int height, quint64 frame, int footFrame, int jumpPeriod)
{
    DrawRgb(target, width, height, Moment{qint64(frame), 1, jumpPeriod}, footFrame);
}

void SimulatedScene::DrawBayer(uchar* target, int width, int height, quint64 frame, int footFrame, int jumpPeriod)
{
    DrawBayer(target, width, height, Moment{qint64(frame), 1, jumpPeriod}, footFrame);
}

void SimulatedScene::DrawMono(uchar* target, int width, int height, quint64 frame, int footFrame, int jumpPeriod)
{
    DrawMono(target, width, height, Moment{qint64(frame), 1, jumpPeriod}, footFrame);
}

void SimulatedScene::DrawRgb(uchar* target, int width, int height, const Moment& moment, int footFrame)
{
    if (!target || width <= 0 || height <= 0)
        return;
    const Layout layout(width, height);
    const size_t stride = size_t(width) * 3;

    // Every row is the same apart from the lane lines on the track and the foot.
    std::vector<uchar> plain(stride);
    std::vector<uchar> lane(stride);
    for (int x = 0; x < width; ++x)
    {
        const Rgb colour = x < layout.BoardLeft    ? Track
                           : x < layout.BoardRight ? Board
                           : x < layout.StripRight ? Strip
                                                   : Sand;
        Put(&plain[size_t(x) * 3], colour);
        Put(&lane[size_t(x) * 3], x < layout.BoardLeft ? LaneLine : colour);
    }
    for (int y = 0; y < height; ++y)
    {
        const bool onLane = (y >= layout.LaneTop && y < layout.LaneTop + layout.LaneThickness)
                            || (y >= layout.LaneBottom && y < layout.LaneBottom + layout.LaneThickness);
        std::memcpy(target + size_t(y) * stride, onLane ? lane.data() : plain.data(), stride);
    }

    // The foot: on the board at its landing, before it one foot length further
    // back and one foot height higher for every frame still to come, so it never
    // covers its landing spot early.
    const qint64 stepsToGo = StepsToGo(moment, footFrame);
    if (stepsToGo < 0)
        return;
    const qint64 left = layout.FootCentre - layout.FootWidth / 2 - stepsToGo * layout.FootWidth;
    const qint64 bottom = layout.Ground - stepsToGo * layout.FootHeight;
    const qint64 right = left + layout.FootWidth;
    const qint64 top = bottom - layout.FootHeight;
    Fill(target, width, height, left, top, right, bottom, Foot);
    // A jumper brings a leg along, up from the foot to the upper lane line.
    if (moment.JumpPeriod > 0)
        Fill(target, width, height, right - 2 * layout.FootWidth, layout.LaneTop - stepsToGo * layout.FootHeight,
             right, top, Foot);
}

void SimulatedScene::DrawBayer(uchar* target, int width, int height, const Moment& moment, int footFrame)
{
    if (!target || width <= 0 || height <= 0)
        return;
    std::vector<uchar> rgb(size_t(width) * size_t(height) * 3);
    DrawRgb(rgb.data(), width, height, moment, footFrame);
    for (int y = 0; y < height; ++y)
    {
        const uchar* source = rgb.data() + size_t(y) * size_t(width) * 3;
        uchar* row = target + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
        {
            // R G on even rows, G B on odd rows.
            const int channel = (y % 2 == 0) ? (x % 2 == 0 ? 0 : 1) : (x % 2 == 0 ? 1 : 2);
            row[x] = source[size_t(x) * 3 + size_t(channel)];
        }
    }
}

void SimulatedScene::DrawMono(uchar* target, int width, int height, const Moment& moment, int footFrame)
{
    if (!target || width <= 0 || height <= 0)
        return;
    std::vector<uchar> rgb(size_t(width) * size_t(height) * 3);
    DrawRgb(rgb.data(), width, height, moment, footFrame);
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i)
    {
        const uchar* pixel = rgb.data() + i * 3;
        target[i] = uchar((77 * pixel[0] + 150 * pixel[1] + 29 * pixel[2]) >> 8);
    }
}

int SimulatedScene::StripColumn(int width)
{
    const Layout layout(width, 1);
    return (layout.BoardRight + layout.StripRight) / 2;
}

int SimulatedScene::StripRow(int height)
{
    return height / 4;
}

int SimulatedScene::FootColumn(int width)
{
    return Layout(width, 1).FootCentre;
}

int SimulatedScene::FootRow(int height)
{
    const Layout layout(1, height);
    return layout.Ground - (layout.FootHeight + 1) / 2;
}

SimulatedScene::Rgb SimulatedScene::StripColour()
{
    return Strip;
}

SimulatedScene::Rgb SimulatedScene::BoardColour()
{
    return Board;
}

SimulatedScene::Rgb SimulatedScene::FootColour()
{
    return Foot;
}

SimulatedScene::Rgb SimulatedScene::TrackColour()
{
    return Track;
}

SimulatedScene::Rgb SimulatedScene::SandColour()
{
    return Sand;
}

} // namespace Hv::Gige::Sim
