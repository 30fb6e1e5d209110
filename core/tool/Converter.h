#pragma once

#include "hvcore_export.h"

#include <QObject>

namespace Hv::Tool
{

// Operations on raw picture bytes, mostly RGB24 (red, green, blue; rows of width
// pixels without gaps). Buffers belong to the caller. Null data or sizes below
// one touch nothing.
//
// Contrast keeps one process-wide lookup table for the level it was last built
// for, unlocked: call it from one thread only (the GUI thread). Everything else
// keeps no state.
class HVCORE_EXPORT Converter : public QObject
{
    Q_OBJECT

public:
    Converter();
    ~Converter() override;

    // Adds delta to each of the first length bytes, saturating at 0 and 255.
    static void Brightnes(unsigned char* data, int length, int delta);
    // Maps each of the first length bytes through the table of level; 100 leaves them as they are.
    static void Contrast(unsigned char* data, int length, int level);

    // Red + green + blue over every 100th pixel of every 100th row.
    static int CalculateRGBImageIntensity(const unsigned char* data, int width, int height);
    // The same sample per byte of the pixel: a new array of three sums the caller frees with delete[].
    static int* CalculateRGBComponentsIntensity(const unsigned char* data, int width, int height);

    static void MirrorRGBImage(unsigned char* data, int width, int height);
    // A quarter turn counter-clockwise; throws the integer 1, writing nothing, when
    // the destination does not fit (height other than the source width, or
    // narrower than the source height).
    static void RotateFrameCounterClockwise90(unsigned char* destination, int destinationWidth,
                                              int destinationHeight, const unsigned char* source, int sourceWidth,
                                              int sourceHeight);
    static void RotateFrameClockwise90(unsigned char* destination, int destinationWidth, int destinationHeight,
                                       const unsigned char* source, int sourceWidth, int sourceHeight);
    static void RotateFrameMirror(unsigned char* destination, int destinationWidth, int destinationHeight,
                                  const unsigned char* source, int sourceWidth, int sourceHeight);

    // Half height: one pixel per sample pair of each G R / B G row pair, (width − 2) × (height / 2) pixels.
    static void BayerGR8_To_RGB8(unsigned char* destination, const unsigned char* source, int width, int height);
    // Full size: every missing colour the mean of its nearest samples inside the picture.
    static void BayerRG8_To_RGB8(unsigned char* destination, const unsigned char* source, int width, int height);
};

// The instruction sets Brightnes and Contrast can run on. Converter itself takes
// the widest the processor has; these run one of them on its own, so that each
// can be checked against the plain one.
enum class ConverterPath
{
    Plain,
    Avx2,
    // AVX-512 with the byte instructions (BW) and byte permutes (VBMI).
    Avx512
};

namespace ConverterPaths
{
HVCORE_EXPORT bool IsAvailable(ConverterPath path);
// As Converter's own; nothing happens where the processor lacks the path.
HVCORE_EXPORT void Brightnes(ConverterPath path, unsigned char* data, int length, int delta);
HVCORE_EXPORT void Contrast(ConverterPath path, unsigned char* data, int length, int level);
} // namespace ConverterPaths

} // namespace Hv::Tool
