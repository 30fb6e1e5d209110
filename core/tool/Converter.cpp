#include "tool/Converter.h"

#include <algorithm>
#include <climits>
#include <cmath>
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

// The table as a line in fixed point, entry i = clamp((offset + slope · i) >> shift),
// for processors that have no byte permute across a whole table: a multiply per
// byte costs less than a 256-entry look-up assembled from 16-entry shuffles.
// Usable only when it gives every entry of the table exactly.
struct ContrastLine
{
    // Fitted to the current table; only the AVX2 path asks for it.
    bool Fitted = false;
    bool Usable = false;
    qint32 Offset = 0;
    qint32 Slope = 0;
    int Shift = 0;
};
ContrastLine contrastLine;

// The factor goes through single precision on purpose: it moves a few entries of
// some levels (level 20 maps 0 to 101, not 102).
double ContrastFactor(int level)
{
    return static_cast<double>(static_cast<float>(level / 100.0));
}

// What the vector arithmetic gives for byte i: 32-bit products, an arithmetic
// shift (a floor), then saturation to a byte.
unsigned char LineEntry(const ContrastLine& line, int i)
{
    const qint64 value = (qint64(line.Offset) + qint64(line.Slope) * i) >> line.Shift;
    return static_cast<unsigned char>(std::clamp<qint64>(value, 0, 255));
}

// Entry i holds floor(a + k·i) up to the double rounding, so for a slope near
// k the offsets that give every entry form an interval: the intersection over
// i of [T(i), T(i) + 1) · 2^shift − slope · i, open at the clamped ends. A few
// slopes around k are tried at the finest shift whose sums fit in 32 bits.
ContrastLine FitContrastLine(int level)
{
    const double k = ContrastFactor(level);
    constexpr qint64 unbounded = qint64(1) << 60;
    constexpr qint64 limit = (qint64(1) << 31) - 1;
    for (int shift = 22; shift >= 8; --shift)
    {
        const double scaled = k * double(qint64(1) << shift);
        if (std::abs(scaled) * 255.0 > double(limit) / 2)
            continue;
        const qint64 nearest = std::llround(scaled);
        for (qint64 step = 0; step <= 8; ++step)
        {
            for (const qint64 slope : {nearest + step, nearest - step})
            {
                qint64 low = -unbounded;
                qint64 high = unbounded;
                for (int i = 0; i < 256; ++i)
                {
                    const qint64 entry = contrastTable[i];
                    if (entry > 0)
                        low = std::max(low, (entry << shift) - slope * i);
                    if (entry < 255)
                        high = std::min(high, ((entry + 1) << shift) - 1 - slope * i);
                }
                low = std::max(low, -limit);
                high = std::min(high, limit);
                if (low > high)
                    continue;
                ContrastLine line;
                line.Offset = qint32(std::clamp<qint64>(0, low, high));
                line.Slope = qint32(slope);
                line.Shift = shift;
                // The sums at both ends (the line is straight) must fit in 32 bits.
                const qint64 last = qint64(line.Offset) + slope * 255;
                if (last < -limit || last > limit)
                    continue;
                bool exact = true;
                for (int i = 0; i < 256 && exact; ++i)
                    exact = LineEntry(line, i) == contrastTable[i];
                if (!exact)
                    continue;
                line.Fitted = true;
                line.Usable = true;
                return line;
            }
        }
    }
    ContrastLine none;
    none.Fitted = true;
    return none;
}

void BuildContrastTable(int level)
{
    const double k = ContrastFactor(level);
    for (int i = 0; i < 256; ++i)
    {
        const double v = ((i / 255.0 - 0.5) * k + 0.5) * 255.0;
        contrastTable[i] = static_cast<unsigned char>(std::clamp(v, 0.0, 255.0));
    }
    contrastLine = ContrastLine();
}

// Saturating byte arithmetic as byte minimum or maximum and a wrap-free add or
// subtract, which the compiler vectorises on any processor; the paths below do
// the same explicitly where they can. d is 1 to 255.
void AddPlain(unsigned char* data, qsizetype length, unsigned d)
{
    const auto step = static_cast<unsigned char>(d);
    const auto top = static_cast<unsigned char>(255 - d);
    for (qsizetype i = 0; i < length; ++i)
        data[i] = static_cast<unsigned char>(std::min(data[i], top) + step);
}

void SubtractPlain(unsigned char* data, qsizetype length, unsigned d)
{
    const auto step = static_cast<unsigned char>(d);
    for (qsizetype i = 0; i < length; ++i)
        data[i] = static_cast<unsigned char>(std::max(data[i], step) - step);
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

// Eight bytes through the table's line, in 32-bit lanes.
__attribute__((target("avx2"))) inline __m256i Line8Avx2(const unsigned char* eight, __m256i offset, __m256i slope,
                                                         __m128i shift)
{
    const __m256i wide = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(eight)));
    return _mm256_sra_epi32(_mm256_add_epi32(_mm256_mullo_epi32(wide, slope), offset), shift);
}

// The packs saturate to a byte as the table clamps, and work within 128-bit
// halves, so a final permute puts the 32 bytes back in order.
__attribute__((target("avx2"))) void LineAvx2(unsigned char* data, qsizetype length, const ContrastLine& line,
                                              const unsigned char* table)
{
    const __m256i offset = _mm256_set1_epi32(line.Offset);
    const __m256i slope = _mm256_set1_epi32(line.Slope);
    const __m128i shift = _mm_cvtsi32_si128(line.Shift);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    qsizetype i = 0;
    for (; i + 32 <= length; i += 32)
    {
        unsigned char* bytes = data + i;
        const __m256i low = _mm256_packs_epi32(Line8Avx2(bytes, offset, slope, shift),
                                               Line8Avx2(bytes + 8, offset, slope, shift));
        const __m256i high = _mm256_packs_epi32(Line8Avx2(bytes + 16, offset, slope, shift),
                                                Line8Avx2(bytes + 24, offset, slope, shift));
        const __m256i packed = _mm256_packus_epi16(low, high);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes), _mm256_permutevar8x32_epi32(packed, order));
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

void MapThroughContrastTable(ConverterPath path, unsigned char* data, qsizetype length)
{
    switch (path)
    {
#ifdef KELVARO_CONVERTER_X86
    case ConverterPath::Avx512:
        return LookupAvx512(data, length, contrastTable);
    case ConverterPath::Avx2:
        if (!contrastLine.Fitted)
            contrastLine = FitContrastLine(contrastTableValue);
        if (contrastLine.Usable)
            return LineAvx2(data, length, contrastLine, contrastTable);
        return LookupAvx2(data, length, contrastTable);
#endif
    default:
        return LookupPlain(data, length, contrastTable);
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
    MapThroughContrastTable(path, data, length);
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
