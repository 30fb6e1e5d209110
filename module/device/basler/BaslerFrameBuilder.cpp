#include "BaslerFrameBuilder.h"

#include <cstring>
#include <limits>

namespace Hv::Module::Device::Basler
{

BaslerFrameBuilder::BaslerFrameBuilder(quint64 tickFrequency) : _tickFrequency(tickFrequency) {}

int BaslerFrameBuilder::GetWaitMilliseconds() const
{
    return WaitMilliseconds;
}

quint64 BaslerFrameBuilder::GetCameraTime(const Hv::Gige::GigePicture& picture) const
{
    return TicksToMicroseconds(picture.Ticks, _tickFrequency);
}

bool BaslerFrameBuilder::FillFrame(const Hv::Gige::GigePicture& picture, Hv::Entity::DeviceFrame& frame)
{
    const qint64 samples = qint64(picture.Width) * picture.Height;
    if (picture.PixelFormat != Hv::Gige::PixelFormat::BayerRG8 || picture.Data == nullptr || samples <= 0 ||
        picture.Size < samples || samples * 3 > std::numeric_limits<int>::max())
        return false;
    if (!frame.InitializeFrame(static_cast<int>(samples * 3)))
        return false;
    ConvertMosaic(picture.Data, picture.Width, picture.Height, frame.GetPixels());
    return true;
}

// Functions built for the wider vector units as well, picked at load time where
// the processor has them (x86-64 with GCC or Clang on ELF); elsewhere built once.
#if defined(__x86_64__) && defined(__ELF__) && (defined(__GNUC__) || defined(__clang__))
#define VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VECTOR_CLONES
#endif

namespace
{
inline uchar Mean2(unsigned a, unsigned b)
{
    return static_cast<uchar>((a + b + 1) >> 1);
}

inline uchar Mean4(unsigned a, unsigned b, unsigned c, unsigned d)
{
    return static_cast<uchar>((a + b + c + d + 2) >> 2);
}

// One row's inner columns [1, width − 1). Red rows hold R G R G…, blue rows G B G B….
// Every candidate is computed at every column and the column's parity picks, so
// the loop has no branch and goes through the vector units.
template <bool RedRow>
#if defined(__GNUC__) || defined(__clang__)
inline __attribute__((always_inline))
#else
inline
#endif
void ConvertInnerColumns(const uchar* __restrict up, const uchar* __restrict row,
                                                             const uchar* __restrict down, int width,
                                                             uchar* __restrict out)
{
    for (int x = 1; x < width - 1; ++x)
    {
        const unsigned left = row[x - 1];
        const unsigned right = row[x + 1];
        const unsigned above = up[x];
        const unsigned below = down[x];
        const uchar here = row[x];
        const uchar across = static_cast<uchar>((left + right + 1) >> 1);
        const uchar vertical = static_cast<uchar>((above + below + 1) >> 1);
        const uchar cross = static_cast<uchar>((left + right + above + below + 2) >> 2);
        const uchar diagonal =
            static_cast<uchar>((unsigned(up[x - 1]) + up[x + 1] + down[x - 1] + down[x + 1] + 2) >> 2);
        const bool even = (x & 1) == 0;
        uchar* pixel = out + qsizetype(x) * 3;
        if (RedRow)
        {
            pixel[0] = even ? here : across;
            pixel[1] = even ? cross : here;
            pixel[2] = even ? diagonal : vertical;
        }
        else
        {
            pixel[0] = even ? vertical : diagonal;
            pixel[1] = even ? here : cross;
            pixel[2] = even ? across : here;
        }
    }
}

// Most of the time goes into the interleaved stores, which the wider units halve.
VECTOR_CLONES void ConvertRedRow(const uchar* up, const uchar* row,
                                                                     const uchar* down, int width, uchar* out)
{
    ConvertInnerColumns<true>(up, row, down, width, out);
}

VECTOR_CLONES void ConvertBlueRow(const uchar* up, const uchar* row,
                                                                      const uchar* down, int width, uchar* out)
{
    ConvertInnerColumns<false>(up, row, down, width, out);
}

// A pixel of the first or last column: its missing neighbour is mirrored.
void ConvertEdgePixel(const uchar* up, const uchar* row, const uchar* down, int width, int x, bool redRow, uchar* pixel)
{
    const int left = x == 0 ? 1 : x - 1;
    const int right = x + 1 < width ? x + 1 : width - 2;
    const bool evenColumn = (x & 1) == 0;
    if (redRow && evenColumn)
    {
        pixel[0] = row[x];
        pixel[1] = Mean4(row[left], row[right], up[x], down[x]);
        pixel[2] = Mean4(up[left], up[right], down[left], down[right]);
    }
    else if (!redRow && !evenColumn)
    {
        pixel[0] = Mean4(up[left], up[right], down[left], down[right]);
        pixel[1] = Mean4(row[left], row[right], up[x], down[x]);
        pixel[2] = row[x];
    }
    else if (redRow)
    {
        pixel[0] = Mean2(row[left], row[right]);
        pixel[1] = row[x];
        pixel[2] = Mean2(up[x], down[x]);
    }
    else
    {
        pixel[0] = Mean2(up[x], down[x]);
        pixel[1] = row[x];
        pixel[2] = Mean2(row[left], row[right]);
    }
}
} // namespace

void BaslerFrameBuilder::ConvertMosaic(const uchar* bayer, int width, int height, uchar* rgb)
{
    if (bayer == nullptr || rgb == nullptr || width < 4 || height < 2)
    {
        ConvertBayerRG8(bayer, width, height, rgb);
        return;
    }
    for (int y = 0; y < height; ++y)
    {
        const uchar* row = bayer + qsizetype(y) * width;
        const uchar* up = bayer + qsizetype(y == 0 ? 1 : y - 1) * width;
        const uchar* down = bayer + qsizetype(y + 1 < height ? y + 1 : height - 2) * width;
        uchar* out = rgb + qsizetype(y) * width * 3;
        if ((y & 1) == 0)
            ConvertRedRow(up, row, down, width, out);
        else
            ConvertBlueRow(up, row, down, width, out);
        ConvertEdgePixel(up, row, down, width, 0, (y & 1) == 0, out);
        ConvertEdgePixel(up, row, down, width, width - 1, (y & 1) == 0, out + qsizetype(width - 1) * 3);
    }
}

quint64 BaslerFrameBuilder::TicksToMicroseconds(quint64 ticks, quint64 tickFrequency)
{
    // The module never keeps a frequency of 0; this only guards the division.
    if (tickFrequency == 0)
        return 0;
    const double microseconds = static_cast<double>(ticks) / static_cast<double>(tickFrequency) * 1000000.0;
    if (microseconds >= 1.8e19)
        return 0;
    return static_cast<quint64>(microseconds);
}

} // namespace Hv::Module::Device::Basler
