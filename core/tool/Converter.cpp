#include "tool/Converter.h"

#include <algorithm>
#include <climits>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KELVARO_CONVERTER_X86 1
#include <immintrin.h>
#endif

namespace Hv::Tool
{

namespace
{
// The contrast table and the level it was built for, shared by every caller and
// not locked: the frame views call Contrast on the GUI thread only. 100 is never
// built (that level returns before the table), so the initial contents are never read.
unsigned char contrastTable[256] = {};
int contrastTableValue = 100;

void BuildContrastTable(int level)
{
    // The factor goes through single precision on purpose: it moves a few entries
    // of some levels (level 20 maps 0 to 101, not 102).
    const double k = static_cast<double>(static_cast<float>(level / 100.0));
    for (int i = 0; i < 256; ++i)
    {
        const double v = ((i / 255.0 - 0.5) * k + 0.5) * 255.0;
        contrastTable[i] = static_cast<unsigned char>(std::clamp(v, 0.0, 255.0));
    }
}

// Saturating byte arithmetic written without branches, so the compiler vectorises
// it on any processor; the paths below do the same explicitly where they can.
void AddPlain(unsigned char* data, qsizetype length, unsigned d)
{
    for (qsizetype i = 0; i < length; ++i)
        data[i] = static_cast<unsigned char>(std::min(255u, data[i] + d));
}

void SubtractPlain(unsigned char* data, qsizetype length, unsigned d)
{
    for (qsizetype i = 0; i < length; ++i)
        data[i] = static_cast<unsigned char>(std::max(unsigned(data[i]), d) - d);
}

void LookupPlain(unsigned char* data, qsizetype length, const unsigned char* table)
{
    for (qsizetype i = 0; i < length; ++i)
        data[i] = table[data[i]];
}

#ifdef KELVARO_CONVERTER_X86

template <bool Up>
__attribute__((target("avx2"))) void SaturateAvx2(unsigned char* data, qsizetype length, unsigned d)
{
    const __m256i step = _mm256_set1_epi8(static_cast<char>(d));
    qsizetype i = 0;
    for (; i + 32 <= length; i += 32)
    {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        const __m256i result = Up ? _mm256_adds_epu8(bytes, step) : _mm256_subs_epu8(bytes, step);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(data + i), result);
    }
    if (Up)
        AddPlain(data + i, length - i, d);
    else
        SubtractPlain(data + i, length - i, d);
}

template <bool Up>
__attribute__((target("avx512f,avx512bw"))) void SaturateAvx512(unsigned char* data, qsizetype length, unsigned d)
{
    const __m512i step = _mm512_set1_epi8(static_cast<char>(d));
    qsizetype i = 0;
    for (; i + 64 <= length; i += 64)
    {
        const __m512i bytes = _mm512_loadu_si512(data + i);
        _mm512_storeu_si512(data + i, Up ? _mm512_adds_epu8(bytes, step) : _mm512_subs_epu8(bytes, step));
    }
    if (i < length)
    {
        // Masked-off bytes are neither read nor written.
        const __mmask64 rest = ~0ULL >> (64 - (length - i));
        const __m512i bytes = _mm512_maskz_loadu_epi8(rest, data + i);
        _mm512_mask_storeu_epi8(data + i, rest, Up ? _mm512_adds_epu8(bytes, step) : _mm512_subs_epu8(bytes, step));
    }
}

// A 256-entry look-up from 16-entry shuffles: every sixteenth of the table is
// looked up by the low nibble, then bits 4 to 7 pick among the 16 answers, a
// halving at a time (each blend reads the top bit of its selector byte, so the
// bit in question is shifted up there first).
__attribute__((target("avx2"))) void LookupAvx2(unsigned char* data, qsizetype length, const unsigned char* table)
{
    __m256i rows[16];
    for (int h = 0; h < 16; ++h)
        rows[h] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table + 16 * h)));
    const __m256i lowNibble = _mm256_set1_epi8(0x0F);
    qsizetype i = 0;
    for (; i + 32 <= length; i += 32)
    {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        const __m256i index = _mm256_and_si256(bytes, lowNibble);
        __m256i pick[16];
        for (int h = 0; h < 16; ++h)
            pick[h] = _mm256_shuffle_epi8(rows[h], index);
        int count = 16;
        for (int bit = 4; bit < 8; ++bit)
        {
            // A 16-bit shift: the bytes' own top bits are all that the blend reads.
            const __m256i selector = _mm256_slli_epi16(bytes, 7 - bit);
            count /= 2;
            for (int h = 0; h < count; ++h)
                pick[h] = _mm256_blendv_epi8(pick[2 * h], pick[2 * h + 1], selector);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(data + i), pick[0]);
    }
    LookupPlain(data + i, length - i, table);
}

// Two byte permutes over two 64-byte halves each cover 128 entries; the byte's
// top bit picks between them.
#define KELVARO_AVX512_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

KELVARO_AVX512_VBMI inline __m512i Map512(__m512i bytes, __m512i t0, __m512i t1, __m512i t2, __m512i t3)
{
    const __m512i low = _mm512_permutex2var_epi8(t0, bytes, t1);
    const __m512i high = _mm512_permutex2var_epi8(t2, bytes, t3);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(bytes), low, high);
}

KELVARO_AVX512_VBMI void LookupAvx512(unsigned char* data, qsizetype length, const unsigned char* table)
{
    const __m512i t0 = _mm512_loadu_si512(table);
    const __m512i t1 = _mm512_loadu_si512(table + 64);
    const __m512i t2 = _mm512_loadu_si512(table + 128);
    const __m512i t3 = _mm512_loadu_si512(table + 192);
    qsizetype i = 0;
    for (; i + 64 <= length; i += 64)
        _mm512_storeu_si512(data + i, Map512(_mm512_loadu_si512(data + i), t0, t1, t2, t3));
    if (i < length)
    {
        const __mmask64 rest = ~0ULL >> (64 - (length - i));
        _mm512_mask_storeu_epi8(data + i, rest, Map512(_mm512_maskz_loadu_epi8(rest, data + i), t0, t1, t2, t3));
    }
}

#undef KELVARO_AVX512_VBMI

#endif

void Saturate(ConverterPath path, unsigned char* data, qsizetype length, bool up, unsigned d)
{
    switch (path)
    {
#ifdef KELVARO_CONVERTER_X86
    case ConverterPath::Avx512:
        return up ? SaturateAvx512<true>(data, length, d) : SaturateAvx512<false>(data, length, d);
    case ConverterPath::Avx2:
        return up ? SaturateAvx2<true>(data, length, d) : SaturateAvx2<false>(data, length, d);
#endif
    default:
        return up ? AddPlain(data, length, d) : SubtractPlain(data, length, d);
    }
}

void Lookup(ConverterPath path, unsigned char* data, qsizetype length, const unsigned char* table)
{
    switch (path)
    {
#ifdef KELVARO_CONVERTER_X86
    case ConverterPath::Avx512:
        return LookupAvx512(data, length, table);
    case ConverterPath::Avx2:
        return LookupAvx2(data, length, table);
#endif
    default:
        return LookupPlain(data, length, table);
    }
}

ConverterPath WidestPath()
{
    static const ConverterPath widest = [] {
        if (ConverterPaths::IsAvailable(ConverterPath::Avx512))
            return ConverterPath::Avx512;
        if (ConverterPaths::IsAvailable(ConverterPath::Avx2))
            return ConverterPath::Avx2;
        return ConverterPath::Plain;
    }();
    return widest;
}

void RunBrightnes(ConverterPath path, unsigned char* data, int length, int delta)
{
    if (data == nullptr || length <= 0 || delta == 0)
        return;
    // Only the low 8 bits count; the negation is unsigned so that INT_MIN has one.
    const unsigned magnitude = delta > 0 ? unsigned(delta) : 0u - unsigned(delta);
    const unsigned d = magnitude & 0xFFu;
    if (d != 0)
        Saturate(path, data, length, delta > 0, d);
}

void RunContrast(ConverterPath path, unsigned char* data, int length, int level)
{
    if (level == 100 || data == nullptr || length <= 0)
        return;
    if (level != contrastTableValue)
    {
        contrastTableValue = level;
        BuildContrastTable(level);
    }
    Lookup(path, data, length, contrastTable);
}

// Calls visit with every 100th pixel of every 100th row: enough of a large
// picture, spread over all of it, to follow its exposure.
template <typename Visit>
void VisitSample(const unsigned char* data, int width, int height, Visit visit)
{
    if (data == nullptr || width < 1 || height < 1)
        return;
    for (qsizetype y = 0; y < height; y += 100)
        for (qsizetype x = 0; x < width; x += 100)
            visit(data + (y * width + x) * 3);
}

int ClampToInt(qint64 sum)
{
    return static_cast<int>(std::min<qint64>(sum, INT_MAX));
}

unsigned char Mean(unsigned sum, unsigned count)
{
    return static_cast<unsigned char>(count == 0 ? 0 : sum / count);
}

void Put(unsigned char* pixel, unsigned char red, unsigned char green, unsigned char blue)
{
    pixel[0] = red;
    pixel[1] = green;
    pixel[2] = blue;
}
} // namespace

namespace ConverterPaths
{
bool IsAvailable(ConverterPath path)
{
    switch (path)
    {
    case ConverterPath::Plain:
        return true;
#ifdef KELVARO_CONVERTER_X86
    case ConverterPath::Avx2:
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
    case ConverterPath::Avx512:
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vbmi");
#endif
    default:
        return false;
    }
}

void Brightnes(ConverterPath path, unsigned char* data, int length, int delta)
{
    if (IsAvailable(path))
        RunBrightnes(path, data, length, delta);
}

void Contrast(ConverterPath path, unsigned char* data, int length, int level)
{
    if (IsAvailable(path))
        RunContrast(path, data, length, level);
}
} // namespace ConverterPaths

Converter::Converter() = default;

Converter::~Converter() = default;

void Converter::Brightnes(unsigned char* data, int length, int delta)
{
    RunBrightnes(WidestPath(), data, length, delta);
}

void Converter::Contrast(unsigned char* data, int length, int level)
{
    RunContrast(WidestPath(), data, length, level);
}

int Converter::CalculateRGBImageIntensity(const unsigned char* data, int width, int height)
{
    qint64 sum = 0;
    VisitSample(data, width, height, [&](const unsigned char* pixel) { sum += pixel[0] + pixel[1] + pixel[2]; });
    return ClampToInt(sum);
}

int* Converter::CalculateRGBComponentsIntensity(const unsigned char* data, int width, int height)
{
    qint64 sums[3] = {};
    VisitSample(data, width, height, [&](const unsigned char* pixel) {
        for (int c = 0; c < 3; ++c)
            sums[c] += pixel[c];
    });
    int* result = new int[3]();
    for (int c = 0; c < 3; ++c)
        result[c] = ClampToInt(sums[c]);
    return result;
}

void Converter::MirrorRGBImage(unsigned char* data, int width, int height)
{
    if (data == nullptr || width < 1 || height < 1)
        return;
    for (qsizetype y = 0; y < height; ++y)
    {
        unsigned char* row = data + y * width * 3;
        for (qsizetype i = 0; i < width / 2; ++i)
            std::swap_ranges(row + i * 3, row + i * 3 + 3, row + (width - 1 - i) * 3);
    }
}

void Converter::RotateFrameCounterClockwise90(unsigned char* destination, int destinationWidth,
                                              int destinationHeight, const unsigned char* source, int sourceWidth,
                                              int sourceHeight)
{
    // Checked before anything is written: a destination too narrow would be
    // written past its rows.
    if (destinationHeight != sourceWidth || destinationWidth < sourceHeight)
        throw 1;
    if (destination == nullptr || source == nullptr || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    const qsizetype destinationRow = qsizetype(destinationWidth) * 3;
    for (qsizetype j = 0; j < sourceHeight; ++j)
    {
        const unsigned char* pixel = source + j * sourceWidth * 3;
        for (qsizetype i = 0; i < sourceWidth; ++i, pixel += 3)
            std::memcpy(destination + (destinationHeight - 1 - i) * destinationRow + j * 3, pixel, 3);
    }
}

void Converter::RotateFrameClockwise90(unsigned char*, int, int, const unsigned char*, int, int)
{
}

void Converter::RotateFrameMirror(unsigned char*, int, int, const unsigned char*, int, int)
{
}

void Converter::BayerGR8_To_RGB8(unsigned char* destination, const unsigned char* source, int width, int height)
{
    if (destination == nullptr || source == nullptr || width < 3 || height < 2)
        return;
    unsigned char* out = destination;
    for (qsizetype pair = 0; pair < height / 2; ++pair)
    {
        const unsigned char* first = source + pair * 2 * width;
        const unsigned char* second = first + width;
        for (qsizetype i = 0; i + 2 < width; ++i, out += 3)
        {
            // Even columns start at a green sample, odd ones at a red one.
            const bool even = (i % 2) == 0;
            out[0] = even ? first[i + 1] : first[i];
            out[1] = even ? first[i] : first[i + 1];
            out[2] = even ? second[i] : second[i + 1];
        }
    }
}

void Converter::BayerRG8_To_RGB8(unsigned char* destination, const unsigned char* source, int width, int height)
{
    if (destination == nullptr || source == nullptr || width < 1 || height < 1)
        return;
    const qsizetype w = width;
    const qsizetype h = height;
    for (qsizetype y = 0; y < h; ++y)
    {
        const unsigned char* row = source + y * w;
        const unsigned char* up = y > 0 ? row - w : nullptr;
        const unsigned char* down = y + 1 < h ? row + w : nullptr;
        for (qsizetype x = 0; x < w; ++x)
        {
            const bool left = x > 0;
            const bool right = x + 1 < w;
            // Sums and counts of the neighbours inside the picture.
            const unsigned acrossSum = (left ? row[x - 1] : 0u) + (right ? row[x + 1] : 0u);
            const unsigned acrossCount = unsigned(left) + unsigned(right);
            const unsigned verticalSum = (up ? up[x] : 0u) + (down ? down[x] : 0u);
            const unsigned verticalCount = unsigned(up != nullptr) + unsigned(down != nullptr);
            unsigned diagonalSum = 0;
            unsigned diagonalCount = 0;
            for (const unsigned char* other : {up, down})
            {
                if (other == nullptr)
                    continue;
                diagonalSum += (left ? other[x - 1] : 0u) + (right ? other[x + 1] : 0u);
                diagonalCount += unsigned(left) + unsigned(right);
            }
            const unsigned char own = row[x];
            const unsigned char edges = Mean(acrossSum + verticalSum, acrossCount + verticalCount);
            const unsigned char diagonal = Mean(diagonalSum, diagonalCount);
            const unsigned char across = Mean(acrossSum, acrossCount);
            const unsigned char vertical = Mean(verticalSum, verticalCount);

            unsigned char* out = destination + (y * w + x) * 3;
            const bool redRow = (y % 2) == 0;
            const bool evenColumn = (x % 2) == 0;
            if (redRow && evenColumn) // red
                Put(out, own, edges, diagonal);
            else if (redRow) // green between reds
                Put(out, across, own, vertical);
            else if (evenColumn) // green between blues
                Put(out, vertical, own, across);
            else // blue
                Put(out, diagonal, edges, own);
        }
    }
}

} // namespace Hv::Tool
