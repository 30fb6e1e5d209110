#pragma once

#include "gigesim_export.h"

#include <QtGlobal>

namespace Hv::Gige::Sim
{

// The picture every simulated camera shows: the run-up track, the take-off
// board across the picture with the plasticine strip on its far edge, and a foot
// that comes down on the board at the foot frame and stays there. Deterministic:
// the same size, frame and foot frame always give the same bytes. Frames count
// from 0, the first frame of an acquisition; before the foot frame the foot
// comes in from the upper left, one step a frame.
class GIGESIM_EXPORT SimulatedScene
{
public:
    struct Rgb
    {
        uchar R;
        uchar G;
        uchar B;
    };

    // Packed RGB8, width × height × 3 bytes.
    static void DrawRgb(uchar* target, int width, int height, quint64 frame, int footFrame);
    // BayerRG8 (R G / G B), width × height bytes, sampled from the RGB picture.
    static void DrawBayer(uchar* target, int width, int height, quint64 frame, int footFrame);
    // Mono8, width × height bytes: the RGB picture's luma (77 R + 150 G + 29 B) / 256.
    static void DrawMono(uchar* target, int width, int height, quint64 frame, int footFrame);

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
