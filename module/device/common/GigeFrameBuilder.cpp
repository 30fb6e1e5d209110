#include "GigeFrameBuilder.h"

#include <limits>

#if defined(__x86_64__) && defined(__ELF__) && (defined(__GNUC__) || defined(__clang__))
#define KELVARO_BAYER_AVX2 1
#include <immintrin.h>
#endif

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

// One row's inner columns [first, width − 1). Red rows hold R G R G…, blue rows G B G B….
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
                        int first, int width, uchar* __restrict out)
{
    for (int x = first; x < width - 1; ++x)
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
VECTOR_CLONES void ConvertRedRow(const uchar* up, const uchar* row, const uchar* down, int first, int width,
                                 uchar* out)
{
    ConvertInnerColumns<true>(up, row, down, first, width, out);
}

VECTOR_CLONES void ConvertBlueRow(const uchar* up, const uchar* row, const uchar* down, int first, int width,
                                  uchar* out)
{
    ConvertInnerColumns<false>(up, row, down, first, width, out);
}

#ifdef KELVARO_BAYER_AVX2
// The same means, 32 columns at a time, written out by hand: the compiler's own
// stride-three stores cost more than all the arithmetic. Only called where the
// processor has AVX2.
#pragma GCC push_options
#pragma GCC target("avx2")

// (a + b + c + d + 2) >> 2 from byte averages: the mean of the two pair means,
// less one where that rounded up a second time.
inline __m256i Mean4Bytes(__m256i a, __m256i b, __m256i c, __m256i d)
{
    const __m256i first = _mm256_avg_epu8(a, b);
    const __m256i second = _mm256_avg_epu8(c, d);
    const __m256i odd = _mm256_or_si256(_mm256_xor_si256(a, b), _mm256_xor_si256(c, d));
    const __m256i twice = _mm256_and_si256(_mm256_and_si256(_mm256_xor_si256(first, second), odd),
                                           _mm256_set1_epi8(1));
    return _mm256_sub_epi8(_mm256_avg_epu8(first, second), twice);
}

// Packs 32 pixels held as three planes into 96 bytes R G B R G B….
inline void StoreInterleaved(__m256i red, __m256i green, __m256i blue, uchar* out)
{
    // Within each 128-bit half: the 16 pixels' 48 bytes, a third per vector.
    const __m256i r0 = _mm256_setr_epi8(0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, 5, 0, -1, -1, 1, -1,
                                        -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, 5);
    const __m256i g0 = _mm256_setr_epi8(-1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, -1, 0, -1, -1, 1,
                                        -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1);
    const __m256i b0 = _mm256_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, -1, 0, -1, -1,
                                        1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1);
    const __m256i r1 = _mm256_setr_epi8(-1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10, -1, -1, -1, 6, -1, -1,
                                        7, -1, -1, 8, -1, -1, 9, -1, -1, 10, -1);
    const __m256i g1 = _mm256_setr_epi8(5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10, 5, -1, -1, 6, -1,
                                        -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10);
    const __m256i b1 = _mm256_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, -1, 5, -1, -1, 6,
                                        -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1);
    const __m256i r2 = _mm256_setr_epi8(-1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1, -1, -1, 11, -1,
                                        -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1, -1);
    const __m256i g2 = _mm256_setr_epi8(-1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1, -1, -1, 11,
                                        -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1);
    const __m256i b2 = _mm256_setr_epi8(10, -1, -1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, 10, -1, -1,
                                        11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15);
    const __m256i part0 = _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(red, r0), _mm256_shuffle_epi8(green, g0)),
                                          _mm256_shuffle_epi8(blue, b0));
    const __m256i part1 = _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(red, r1), _mm256_shuffle_epi8(green, g1)),
                                          _mm256_shuffle_epi8(blue, b1));
    const __m256i part2 = _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(red, r2), _mm256_shuffle_epi8(green, g2)),
                                          _mm256_shuffle_epi8(blue, b2));
    // The low halves hold bytes 0–47, the high halves 48–95.
    auto* target = reinterpret_cast<__m256i*>(out);
    _mm256_storeu_si256(target, _mm256_permute2x128_si256(part0, part1, 0x20));
    _mm256_storeu_si256(target + 1, _mm256_permute2x128_si256(part2, part0, 0x30));
    _mm256_storeu_si256(target + 2, _mm256_permute2x128_si256(part1, part2, 0x31));
}

inline __m256i LoadBytes(const uchar* line, int x)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + x));
}

// Converts columns from 1 in steps of 32 while the step's right neighbours stay
// inside the row, and gives back the first column left over.
template <bool RedRow>
int ConvertColumnsAvx2(const uchar* up, const uchar* row, const uchar* down, int width, uchar* out)
{
    // Every step starts on an odd column, so the odd bytes of a step are the even columns.
    const __m256i evenColumns = _mm256_set1_epi16(static_cast<short>(0xff00));
    int x = 1;
    for (; x + 33 <= width; x += 32)
    {
        const __m256i left = LoadBytes(row, x - 1);
        const __m256i here = LoadBytes(row, x);
        const __m256i right = LoadBytes(row, x + 1);
        const __m256i above = LoadBytes(up, x);
        const __m256i below = LoadBytes(down, x);
        const __m256i across = _mm256_avg_epu8(left, right);
        const __m256i vertical = _mm256_avg_epu8(above, below);
        const __m256i cross = Mean4Bytes(left, right, above, below);
        const __m256i diagonal = Mean4Bytes(LoadBytes(up, x - 1), LoadBytes(up, x + 1), LoadBytes(down, x - 1),
                                                LoadBytes(down, x + 1));
        uchar* pixels = out + qsizetype(x) * 3;
        // blendv takes the second operand where the mask is set: the even columns.
        if (RedRow)
            StoreInterleaved(_mm256_blendv_epi8(across, here, evenColumns),
                             _mm256_blendv_epi8(here, cross, evenColumns),
                             _mm256_blendv_epi8(vertical, diagonal, evenColumns), pixels);
        else
            StoreInterleaved(_mm256_blendv_epi8(diagonal, vertical, evenColumns),
                             _mm256_blendv_epi8(cross, here, evenColumns),
                             _mm256_blendv_epi8(here, across, evenColumns), pixels);
    }
    return x;
}
#pragma GCC pop_options

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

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
            int first = 1;
#ifdef KELVARO_BAYER_AVX2
            if (HasAvx2())
                first = redRow ? ConvertColumnsAvx2<true>(up, row, down, width, out)
                               : ConvertColumnsAvx2<false>(up, row, down, width, out);
#endif
            if (redRow)
                ConvertRedRow(up, row, down, first, width, out);
            else
                ConvertBlueRow(up, row, down, first, width, out);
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
