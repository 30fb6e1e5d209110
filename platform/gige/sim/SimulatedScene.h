#pragma once

#include "gigesim_export.h"

#include <QtGlobal>

namespace Hv::Gige::Sim
{

// The picture every simulated camera shows: the run-up track, the take-off
// board across the picture with the plasticine strip on its far edge, and a foot
// that comes down on the board at the foot frame. Deterministic: the same size,
// moment and foot frame always give the same bytes. Frames count from 0, the
// first frame of an acquisition.
//
// Jump period 0: one landing. Before the foot frame the foot comes in from the
// upper left, one step a frame; from it on the foot stays on the board.
// A jump period: a jumper lands at the foot frame and every jump period after
// it. Each jump shows the jumper (a leg above the foot, about a sixth of the
// picture's width and half its height) for ApproachFrames steps coming in from
// the upper left and StayFrames frames on the board; then the picture is the
// empty board again. A jump changes far more of the picture than motion
// detection's default amount, and is short enough that the detector's
// background has not taken it in before it is gone: one motion a jump.
class GIGESIM_EXPORT SimulatedScene
{
public:
    static constexpr int ApproachFrames = 8;
    static constexpr int StayFrames = 8;

    struct Rgb
    {
        uchar R;
        uchar G;
        uchar B;
    };

    // When a frame was taken, in one unit of time: since the acquisition's first
    // frame, from one frame to the next, and from one landing to the next (0: one
    // landing). A camera gives its clock's microseconds, so the jumper keeps to
    // the clock whatever the frame rate; in frames (period 1) it keeps to the count.
    struct Moment
    {
        qint64 Elapsed = 0;
        qint64 FramePeriod = 1;
        qint64 JumpPeriod = 0;
    };

    // Packed RGB8, width × height × 3 bytes.
    static void DrawRgb(uchar* target, int width, int height, const Moment& moment, int footFrame);
    // BayerRG8 (R G / G B), width × height bytes, sampled from the RGB picture.
    static void DrawBayer(uchar* target, int width, int height, const Moment& moment, int footFrame);
    // Mono8, width × height bytes: the RGB picture's luma (77 R + 150 G + 29 B) / 256.
    static void DrawMono(uchar* target, int width, int height, const Moment& moment, int footFrame);
    // The same with the moment counted in frames: a jump period of n frames.
    static void DrawRgb(uchar* target, int width, int height, quint64 frame, int footFrame, int jumpPeriod = 0);
    static void DrawBayer(uchar* target, int width, int height, quint64 frame, int footFrame, int jumpPeriod = 0);
    static void DrawMono(uchar* target, int width, int height, quint64 frame, int footFrame, int jumpPeriod = 0);

    // Where the strip lies in a picture of this size, and its colour, for checks.
    static int StripColumn(int width);
    static int StripRow(int height);
    // Where the landed foot covers the board.
    static int FootColumn(int width);
    static int FootRow(int height);
    static Rgb StripColour();
    static Rgb BoardColour();
    static Rgb FootColour();
    static Rgb TrackColour();
    static Rgb SandColour();
};

} // namespace Hv::Gige::Sim
