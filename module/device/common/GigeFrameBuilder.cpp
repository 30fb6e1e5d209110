#include "GigeFrameBuilder.h"

#include <limits>

namespace Hv::Module::Device
{

using Hv::Entity::DeviceFrame;
using Hv::Gige::GigePicture;

GigeFrameBuilder::~GigeFrameBuilder() = default;

GigeFrameBuilder::Verdict GigeFrameBuilder::Classify(const GigePicture& picture) const
{
    return picture.PictureStatus == GigePicture::Status::Success ? Verdict::Good : Verdict::Corrupted;
}

bool GigeFrameBuilder::FillFrame(const GigePicture& picture, DeviceFrame& frame)
{
    if (picture.Data == nullptr || picture.Size <= 0 || picture.Size > std::numeric_limits<int>::max())
        return false;
    return frame.InitializeFrame(static_cast<int>(picture.Size)) && frame.FillFrame(picture.Data);
}

void GigeFrameBuilder::NoteFrameId(quint64 id)
{
    Q_UNUSED(id)
}

DeviceFrame GigeFrameBuilder::Build(const GigePicture& picture, qint64 clockOffset)
{
    DeviceFrame frame;
    frame.Kind = 1;
    frame.Timestamps.append(static_cast<quint64>(clockOffset + static_cast<qint64>(GetCameraTime(picture))));
    frame.Id = static_cast<qint64>(picture.BlockId);
    frame.Width = picture.Width;
    frame.Height = picture.Height;
    if (!FillFrame(picture, frame))
        return DeviceFrame();
    NoteFrameId(picture.BlockId);
    return frame;
}

namespace
{
// A neighbour's index, mirrored at the edges so that it keeps the colour of the
// one beyond the edge (the mosaic repeats every two samples).
inline int Mirror(int index, int size)
{
    if (index < 0)
        return -index;
    if (index >= size)
        return 2 * size - 2 - index;
    return index;
}

inline uchar Mean2(int a, int b)
{
    return static_cast<uchar>((a + b + 1) / 2);
}

inline uchar Mean4(int a, int b, int c, int d)
{
    return static_cast<uchar>((a + b + c + d + 2) / 4);
}
} // namespace

// Functions built for the wider vector units as well (AVX-512 and AVX2), picked
// at load time where the processor has them (x86-64 with GCC or Clang on ELF); elsewhere built once.
#if defined(__x86_64__) && defined(__ELF__) && (defined(__GNUC__) || defined(__clang__))
#define VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define VECTOR_CLONES
#endif

namespace
{

// One row's inner columns [1, width − 1). Red rows hold R G R G…, blue rows G B G B….
// Every candidate is computed at every column and the column's parity picks, so
// the loop has no branch and goes through the vector units.
template <bool RedRow>
#if defined(__GNUC__) || defined(__clang__)
inline
    __attribute__((always_inline))
#else
inline
#endif
    void
    ConvertInnerColumns(const uchar* __restrict up, const uchar* __restrict row, const uchar* __restrict down,
                        int width, uchar* __restrict out)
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
VECTOR_CLONES void ConvertRedRow(const uchar* up, const uchar* row, const uchar* down, int width, uchar* out)
{
    ConvertInnerColumns<true>(up, row, down, width, out);
}

VECTOR_CLONES void ConvertBlueRow(const uchar* up, const uchar* row, const uchar* down, int width, uchar* out)
{
    ConvertInnerColumns<false>(up, row, down, width, out);
}

// One pixel, with neighbours beyond the edge mirrored (the first and last
// columns, and every column of a picture too narrow for the row functions).
void ConvertEdgePixel(const uchar* up, const uchar* row, const uchar* down, int width, int x, bool redRow,
                      uchar* pixel)
{
    const int left = Mirror(x - 1, width);
    const int right = Mirror(x + 1, width);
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

void GigeFrameBuilder::ConvertBayerRG8(const uchar* bayer, int width, int height, uchar* rgb)
{
    if (bayer == nullptr || rgb == nullptr || width <= 0 || height <= 0)
        return;
    if (width >= 4 && height >= 2)
    {
        // The columns inside the edges need no mirroring: each computes every
        // candidate and its parity picks, without a branch, through the vector units.
        for (int y = 0; y < height; ++y)
        {
            const uchar* row = bayer + qsizetype(y) * width;
            const uchar* up = bayer + qsizetype(Mirror(y - 1, height)) * width;
            const uchar* down = bayer + qsizetype(Mirror(y + 1, height)) * width;
            uchar* out = rgb + qsizetype(y) * width * 3;
            const bool redRow = (y & 1) == 0;
            if (redRow)
                ConvertRedRow(up, row, down, width, out);
            else
                ConvertBlueRow(up, row, down, width, out);
            ConvertEdgePixel(up, row, down, width, 0, redRow, out);
            ConvertEdgePixel(up, row, down, width, width - 1, redRow, out + qsizetype(width - 1) * 3);
        }
        return;
    }
    if (width < 2 || height < 2)
    {
        // Too small for a mosaic: every colour from the nearest sample of its kind.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const int evenX = x & ~1;
                const int evenY = y & ~1;
                const int oddX = evenX + 1 < width ? evenX + 1 : qMax(0, evenX - 1);
                const int oddY = evenY + 1 < height ? evenY + 1 : qMax(0, evenY - 1);
                uchar* out = rgb + (qsizetype(y) * width + x) * 3;
                out[0] = bayer[qsizetype(evenY) * width + evenX];
                out[1] = bayer[qsizetype(evenY) * width + oddX];
                out[2] = bayer[qsizetype(oddY) * width + oddX];
            }
        return;
    }

    // Two or three columns: every pixel is an edge pixel.
    for (int y = 0; y < height; ++y)
    {
        const uchar* row = bayer + qsizetype(y) * width;
        const uchar* up = bayer + qsizetype(Mirror(y - 1, height)) * width;
        const uchar* down = bayer + qsizetype(Mirror(y + 1, height)) * width;
        for (int x = 0; x < width; ++x)
            ConvertEdgePixel(up, row, down, width, x, (y & 1) == 0, rgb + (qsizetype(y) * width + x) * 3);
    }
}

bool GigeFrameBuilder::FillFrameFromBayerRG8(const GigePicture& picture, DeviceFrame& frame)
{
    const qint64 samples = qint64(picture.Width) * picture.Height;
    if (picture.PixelFormat != Hv::Gige::PixelFormat::BayerRG8 || picture.Data == nullptr || samples <= 0 ||
        picture.Size < samples || samples * 3 > std::numeric_limits<int>::max())
        return false;
    if (!frame.InitializeFrame(static_cast<int>(samples * 3)))
        return false;
    ConvertBayerRG8(picture.Data, picture.Width, picture.Height, frame.GetPixels());
    return true;
}

} // namespace Hv::Module::Device
