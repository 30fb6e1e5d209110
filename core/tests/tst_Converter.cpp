/*
 * Checks Converter's brightness, contrast, intensity, mirror, rotation and Bayer operations
 * against values worked by hand and against scalar definitions written here. Each _data method
 * fills a table that QtTest feeds row by row to the method of the same name. The two EveryPath
 * tests instead force each ConverterPath in turn and compare a GuardedRun byte by byte with
 * BrightenedByte or ContrastedByte. initTestCase runs first and requires the plain path, so those
 * loops cannot pass without checking something. Contrast keeps a table between calls, so the level
 * 100 test depends on the order of its calls.
 */
#include "tool/Converter.h"

#include <QByteArray>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

using Hv::Tool::Converter;
using Hv::Tool::ConverterPath;
namespace ConverterPaths = Hv::Tool::ConverterPaths;

namespace
{
// The EveryPath tests walk this list, so a new path is exercised only once it is added here;
// PathName needs a case for it as well.
const ConverterPath allPaths[] = {ConverterPath::Plain, ConverterPath::Avx2, ConverterPath::Avx512};

const char* PathName(ConverterPath path)
{
    // Without a default label the compiler can warn when an enumerator has no case; the return
    // after the switch covers values outside the enumeration.
    switch (path)
    {
    case ConverterPath::Plain:
        return "plain";
    case ConverterPath::Avx2:
        return "AVX2";
    case ConverterPath::Avx512:
        return "AVX-512";
    }
    return "?";
}

// Taking int lets the rows write bytes as 0 to 255 without a cast on each one. Where char is
// signed, 255 is stored as -1, which is the same bit pattern, so comparing byte arrays still
// works.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(static_cast<char>(value));
    return bytes;
}

// The non-const data() detaches the array from any copy sharing its storage, so converting through
// this pointer leaves the fetched input as it was. The pointer holds only until the array is
// resized, assigned or shared and detached again.
unsigned char* Data(QByteArray& bytes)
{
    return reinterpret_cast<unsigned char*>(bytes.data());
}

// What Brightnes does to one byte, from its definition.
unsigned char BrightenedByte(unsigned char b, int delta)
{
    if (delta > 0)
    {
        // Only the low byte counts, so 286 acts as 30 and 256 as 0. Comparing with 255 - d before
        // adding finds the saturation point: with d = 30 the limit is 225, so 226 becomes 255
        // while 225 reaches 255 exactly.
        const int d = delta & 0xFF;
        return static_cast<unsigned char>(b > 255 - d ? 255 : b + d);
    }
    if (delta < 0)
    {
        // The negation is done in unsigned arithmetic because -INT_MIN does not fit an int.
        // INT_MIN gives 0x80000000, whose low byte is 0, so nothing changes; INT_MIN + 1 gives
        // 0x7FFFFFFF, whose low byte is 255, so every byte drops to 0.
        const int d = static_cast<int>((0u - static_cast<unsigned>(delta)) & 0xFFu);
        return static_cast<unsigned char>(b < d ? 0 : b - d);
    }
    return b;
}

// The contrast table of a level, from its definition.
unsigned char ContrastedByte(unsigned char b, int level)
{
    // A factor of 1 is the identity, returned directly so that rounding followed by truncation
    // cannot lower a byte by one.
    if (level == 100)
        return b;
    // The detour through float matters because the result is truncated. At level 20 the float
    // factor is slightly above 0.2, so byte 0 comes to just under 102 and is cut to 101.
    const double k = static_cast<double>(static_cast<float>(level / 100.0));
    double v = ((b / 255.0 - 0.5) * k + 0.5) * 255.0;
    // The clamp must come before the cast, since converting a double outside the range of unsigned
    // char is undefined. At level 200 byte 0 reaches -127.5 here and becomes 0.
    v = v < 0.0 ? 0.0 : (v > 255.0 ? 255.0 : v);
    return static_cast<unsigned char>(v);
}

// Every byte value several times over, starting off any alignment and ending in
// a partial vector, between guard bytes that must survive.
struct GuardedRun
{
    // Wider than or equal to a 64-byte AVX-512 vector, so one whole vector written too far still
    // lands inside the buffer, where GuardsIntact sees it.
    static constexpr int guard = 64;
    // Five full rounds of the 256 byte values plus 45 makes 1325 bytes. That leaves 45 bytes after
    // the last full 64-byte vector and 13 after the last full 32-byte one, so the tail handling
    // runs for both widths.
    static constexpr int length = 256 * 5 + 45;
    // The extra 3 shifts the data to an odd offset, 67, away from vector alignment. The vector is
    // spelled out with parentheses because braces would make a two-element list instead of a count
    // and a fill value.
    std::vector<unsigned char> buffer = std::vector<unsigned char>(guard + 3 + length + guard, 0xA5);

    GuardedRun()
    {
        // Since 7 is odd, i * 7 + 3 modulo 256 takes each byte value once in any 256 consecutive
        // positions, and neighbouring bytes differ, so a swapped lane shows up.
        for (int i = 0; i < length; ++i)
            Data()[i] = static_cast<unsigned char>((i * 7 + 3) & 0xFF);
    }
    unsigned char* Data()
    {
        return buffer.data() + guard + 3;
    }
    // Recomputes the starting value from the index, so the expected result can be found after the
    // run was converted in place. The formula must stay the same as in the constructor.
    unsigned char Input(int i) const
    {
        return static_cast<unsigned char>((i * 7 + 3) & 0xFF);
    }
    bool GuardsIntact() const
    {
        // The front guard includes the 3 shift bytes, so 67 bytes are checked before the data and
        // 64 after it.
        const auto intact = [](unsigned char b) { return b == 0xA5; };
        return std::all_of(buffer.begin(), buffer.begin() + guard + 3, intact) &&
               std::all_of(buffer.end() - guard, buffer.end(), intact);
    }
};
} // namespace

class tst_Converter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void brightnes_data();
    void brightnes();
    void brightnesEveryPathMatchesItsDefinition();
    void contrast_data();
    void contrast();
    void contrastEveryPathMatchesItsDefinition();
    void contrastLevel100LeavesBytesAndTable();
    void badInputTouchesNothing();
    void intensity_data();
    void intensity();
    void mirror_data();
    void mirror();
    void rotateCounterClockwise();
    void rotateRefusesDestinationsThatDoNotFit_data();
    void rotateRefusesDestinationsThatDoNotFit();
    void otherRotationsDoNothing();
    void bayer_data();
    void bayer();
};

void tst_Converter::initTestCase()
{
    // Sends QStandardPaths locations to test folders, keeping the user's own settings and data out
    // of the run.
    QStandardPaths::setTestModeEnabled(true);
    // A failure here makes QtTest skip the test methods, which is wanted: the path loops pass over
    // unavailable paths and would otherwise succeed with nothing compared.
    QVERIFY(ConverterPaths::IsAvailable(ConverterPath::Plain));
    for (ConverterPath path : allPaths)
        qInfo("%s path: %s", PathName(path), ConverterPaths::IsAvailable(path) ? "checked" : "not on this processor");
}

void tst_Converter::brightnes_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // The inputs sit around the limit: 224 + 30 is 254, 225 + 30 is exactly 255, and 226 is the
    // first byte that saturates.
    QTest::newRow("+30 saturates at 255") << 30 << Bytes({0, 224, 225, 226, 255}) << Bytes({30, 254, 255, 255, 255});
    QTest::newRow("-30 saturates at 0") << -30 << Bytes({29, 30, 31, 255, 0}) << Bytes({0, 0, 1, 225, 0});
    QTest::newRow("0 leaves bytes") << 0 << Bytes({0, 1, 128, 255}) << Bytes({0, 1, 128, 255});
    // Only the low 8 bits of the delta count.
    QTest::newRow("256 is 0") << 256 << Bytes({0, 200, 255}) << Bytes({0, 200, 255});
    QTest::newRow("286 is +30") << 286 << Bytes({0, 224, 226}) << Bytes({30, 254, 255});
    QTest::newRow("-286 is -30") << -286 << Bytes({29, 31, 255}) << Bytes({0, 1, 225});
    QTest::newRow("INT_MIN is 0") << INT_MIN << Bytes({0, 99, 255}) << Bytes({0, 99, 255});
    // The two ends of the int range differ: INT_MIN has a low byte of 0, while its neighbour
    // negates to a number whose low byte is 255.
    QTest::newRow("INT_MIN + 1 is -255") << INT_MIN + 1 << Bytes({0, 254, 255}) << Bytes({0, 0, 0});
    QTest::newRow("INT_MAX is +255") << INT_MAX << Bytes({0, 1, 255}) << Bytes({255, 255, 255});
}

void tst_Converter::brightnes()
{
    QFETCH(int, delta);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);

    QByteArray bytes = input;
    Converter::Brightnes(Data(bytes), bytes.size(), delta);
    QCOMPARE(bytes, expected);
}

void tst_Converter::brightnesEveryPathMatchesItsDefinition()
{
    // The values lie around the sign limit of a byte (127, 128) and the wrap of the low byte (254,
    // 255, 256), with 300 acting as 44, and the same on the negative side.
    const int deltas[] = {1, 30, 127, 128, 254, 255, 256, 300, INT_MAX, -1, -30, -128, -255, -256, -300, INT_MIN,
                          INT_MIN + 1};
    for (ConverterPath path : allPaths)
    {
        // A path the processor lacks must not be called, as its instructions could not be
        // executed.
        if (!ConverterPaths::IsAvailable(path))
            continue;
        for (int delta : deltas)
        {
            // A fresh run for each delta, because the conversion overwrites its input and Input()
            // describes the untouched state.
            GuardedRun run;
            ConverterPaths::Brightnes(path, run.Data(), run.length, delta);
            for (int i = 0; i < run.length; ++i)
                if (run.Data()[i] != BrightenedByte(run.Input(i), delta))
                    QFAIL(qPrintable(QStringLiteral("%1 path, delta %2: byte %3 became %4")
                                         .arg(PathName(path))
                                         .arg(delta)
                                         .arg(run.Input(i))
                                         .arg(run.Data()[i])));
            // Checked after the bytes, so a path that converts correctly but writes before or past
            // the run still fails.
            QVERIFY2(run.GuardsIntact(), PathName(path));
        }
    }
}

void tst_Converter::contrast_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("expected");

    // Inputs 0, 64, 128, 192, 255.
    QTest::newRow("0") << 0 << Bytes({127, 127, 127, 127, 127});
    QTest::newRow("50") << 50 << Bytes({63, 95, 127, 159, 191});
    // For byte 64: (64 / 255 - 0.5) * 1.5 + 0.5 is about 0.1265, times 255 is 32.25, cut to 32.
    // Byte 0 falls below zero and is clamped.
    QTest::newRow("150") << 150 << Bytes({0, 32, 128, 224, 255});
    QTest::newRow("200") << 200 << Bytes({0, 0, 128, 255, 255});
    // The single-precision factor: 0.2 in double would give 102.
    QTest::newRow("20") << 20 << Bytes({101, 114, 127, 140, 153});
}

void tst_Converter::contrast()
{
    QFETCH(int, level);
    QFETCH(QByteArray, expected);

    QByteArray bytes = Bytes({0, 64, 128, 192, 255});
    Converter::Contrast(Data(bytes), bytes.size(), level);
    QCOMPARE(bytes, expected);
}

void tst_Converter::contrastEveryPathMatchesItsDefinition()
{
    // The extreme levels have a table no fixed-point line reproduces: without byte
    // permutes they go through the shuffled look-up, the others through the line.
    const int levels[] = {0, 1, 20, 50, 99, 101, 110, 150, 200, 255, 1000, -50, INT_MAX, INT_MIN};
    for (ConverterPath path : allPaths)
    {
        if (!ConverterPaths::IsAvailable(path))
            continue;
        // Negative levels invert: at -50 byte 0 becomes 191 and byte 255 becomes 63. At INT_MAX
        // the factor is so large that the table is a step, 127 going to 0 and 128 to 255.
        for (int level : levels)
        {
            GuardedRun run;
            ConverterPaths::Contrast(path, run.Data(), run.length, level);
            for (int i = 0; i < run.length; ++i)
                if (run.Data()[i] != ContrastedByte(run.Input(i), level))
                    QFAIL(qPrintable(QStringLiteral("%1 path, level %2: byte %3 became %4, not %5")
                                         .arg(PathName(path))
                                         .arg(level)
                                         .arg(run.Input(i))
                                         .arg(run.Data()[i])
                                         .arg(ContrastedByte(run.Input(i), level))));
            QVERIFY2(run.GuardsIntact(), PathName(path));
        }
    }
}

void tst_Converter::contrastLevel100LeavesBytesAndTable()
{
    const QByteArray input = Bytes({0, 64, 128, 192, 255});
    const QByteArray level150 = Bytes({0, 32, 128, 224, 255});

    // The table holds level 0 (all 127): level 100 must not use it.
    QByteArray bytes = input;
    // This call's result is thrown away; it only leaves a table behind that would turn every byte
    // into 127 if the next call used it.
    Converter::Contrast(Data(bytes), bytes.size(), 0);
    bytes = input;
    Converter::Contrast(Data(bytes), bytes.size(), 100);
    QCOMPARE(bytes, input);

    // 150, 100, 150: the level between leaves the bytes and the 150 table in place.
    for (int level : {150, 100, 150})
    {
        // Contrast works in place, so each round has to start from the input again.
        bytes = input;
        Converter::Contrast(Data(bytes), bytes.size(), level);
        QCOMPARE(bytes, level == 100 ? input : level150);
    }
}

void tst_Converter::badInputTouchesNothing()
{
    const QByteArray input = Bytes({0, 10, 128, 250, 255, 7});
    QByteArray bytes = input;
    // The pointer is valid here, so the length alone must stop the work, including a negative one
    // that would become huge if converted to unsigned.
    for (int length : {0, -1, INT_MIN})
    {
        Converter::Brightnes(Data(bytes), length, 30);
        Converter::Contrast(Data(bytes), length, 150);
    }
    QCOMPARE(bytes, input);
    // With null pointers there is nothing to compare; returning at all is the check.
    Converter::Brightnes(nullptr, 100, 30);
    Converter::Contrast(nullptr, 100, 160);

    QCOMPARE(Converter::CalculateRGBImageIntensity(nullptr, 10, 10), 0);
    // The caller owns the returned array. Even for a null picture it must hold three readable
    // ints, all zero.
    const std::unique_ptr<int[]> sums(Converter::CalculateRGBComponentsIntensity(nullptr, 10, 10));
    QCOMPARE(QVector<int>({sums[0], sums[1], sums[2]}), QVector<int>({0, 0, 0}));

    Converter::MirrorRGBImage(nullptr, 4, 4);
    for (int size : {0, -1})
    {
        Converter::MirrorRGBImage(Data(bytes), size, 2);
        Converter::MirrorRGBImage(Data(bytes), 2, size);
        Converter::BayerGR8_To_RGB8(Data(bytes), Data(bytes), size, 2);
        Converter::BayerRG8_To_RGB8(Data(bytes), Data(bytes), 2, size);
    }
    QCOMPARE(bytes, input);
    // The sizes would fit a turn, so the null pointers alone must end the call, and quietly,
    // without the int that a bad size throws.
    Converter::RotateFrameCounterClockwise90(nullptr, 2, 2, nullptr, 2, 2);
    Converter::BayerGR8_To_RGB8(nullptr, Data(bytes), 3, 2);
    Converter::BayerRG8_To_RGB8(Data(bytes), nullptr, 1, 1);
    QCOMPARE(bytes, input);
}

void tst_Converter::intensity_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("sum");
    QTest::addColumn<QVector<int>>("components");

    // Pixel (x, y) sampled: red x / 100 + 1, green y / 100 + 1, blue 10; every other pixel 200.
    QTest::newRow("one sample") << 100 << 100 << 12 << QVector<int>({1, 1, 10});
    // Columns 0, 100, 200 and rows 0, 100 are sampled. Red is (1 + 2 + 3) * 2 = 12, green 1 * 3 +
    // 2 * 3 = 9, blue 6 * 10 = 60, together 81.
    QTest::newRow("three columns, two rows") << 250 << 101 << (1 + 2 + 3) * 2 + 2 * 3 + 1 * 3 + 60
                                             << QVector<int>({12, 9, 60});
    QTest::newRow("one row, two columns") << 101 << 1 << 3 + 2 + 20 << QVector<int>({3, 2, 20});
    QTest::newRow("one column, three rows") << 1 << 201 << 3 + 6 + 30 << QVector<int>({3, 6, 30});
    QTest::newRow("no rows") << 10 << 0 << 0 << QVector<int>({0, 0, 0});
    QTest::newRow("no columns") << 0 << 10 << 0 << QVector<int>({0, 0, 0});
}

void tst_Converter::intensity()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, sum);
    QFETCH(QVector<int>, components);

    // At least one byte is allocated so that data() is not null for an empty picture, and the zero
    // size itself is tested. The fill of 200 makes a sample taken from a wrong pixel visible in
    // the sums.
    std::vector<unsigned char> picture(std::size_t(qMax(width * height * 3, 1)), 200);
    for (int y = 0; y < height; y += 100)
        for (int x = 0; x < width; x += 100)
        {
            unsigned char* pixel = picture.data() + (std::size_t(y) * width + x) * 3;
            pixel[0] = static_cast<unsigned char>(x / 100 + 1);
            pixel[1] = static_cast<unsigned char>(y / 100 + 1);
            pixel[2] = 10;
        }

    QCOMPARE(Converter::CalculateRGBImageIntensity(picture.data(), width, height), sum);
    const std::unique_ptr<int[]> sums(Converter::CalculateRGBComponentsIntensity(picture.data(), width, height));
    QCOMPARE(QVector<int>({sums[0], sums[1], sums[2]}), components);
}

void tst_Converter::mirror_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // Pixels change places but the three bytes within each keep their order; with an odd width the
    // middle pixel stays where it is.
    QTest::newRow("A B C") << 3 << 1 << Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9}) << Bytes({7, 8, 9, 4, 5, 6, 1, 2, 3});
    QTest::newRow("two rows, each on its own")
        << 3 << 2 << Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        << Bytes({7, 8, 9, 4, 5, 6, 1, 2, 3, 17, 18, 19, 14, 15, 16, 11, 12, 13});
    QTest::newRow("even width") << 2 << 1 << Bytes({1, 2, 3, 4, 5, 6}) << Bytes({4, 5, 6, 1, 2, 3});
    QTest::newRow("one pixel") << 1 << 1 << Bytes({1, 2, 3}) << Bytes({1, 2, 3});
    QTest::newRow("no rows") << 2 << 0 << Bytes({1, 2, 3, 4, 5, 6}) << Bytes({1, 2, 3, 4, 5, 6});
}

void tst_Converter::mirror()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);

    QByteArray bytes = input;
    Converter::MirrorRGBImage(Data(bytes), width, height);
    QCOMPARE(bytes, expected);
}

void tst_Converter::rotateCounterClockwise()
{
    // Three pixels by two:  A B C      turned:  C F
    //                       D E F               B E
    //                                           A D
    // into a destination one pixel wider than needed, whose last column stays.
    QByteArray source = Bytes({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6});
    // Source pixel (x, y) goes to column y, row 2 - x: C at (2, 0) lands at (0, 0) and F at (2, 1)
    // at (1, 0). The fill '\x63' is the 99 seen in the expected spare column.
    QByteArray destination(3 * 3 * 3, '\x63');
    Converter::RotateFrameCounterClockwise90(Data(destination), 3, 3, Data(source), 3, 2);
    QCOMPARE(destination,
             Bytes({3, 3, 3, 6, 6, 6, 99, 99, 99, 2, 2, 2, 5, 5, 5, 99, 99, 99, 1, 1, 1, 4, 4, 4, 99, 99, 99}));
}

void tst_Converter::rotateRefusesDestinationsThatDoNotFit_data()
{
    QTest::addColumn<int>("destinationWidth");
    QTest::addColumn<int>("destinationHeight");

    // The source is three pixels by two.
    QTest::newRow("height other than the source width") << 2 << 2;
    QTest::newRow("narrower than the source height") << 1 << 3;
}

void tst_Converter::rotateRefusesDestinationsThatDoNotFit()
{
    QFETCH(int, destinationWidth);
    QFETCH(int, destinationHeight);

    QByteArray source = Bytes({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6});
    // Larger than the 18 bytes of the whole turned picture, so pixels written in spite of the
    // refusal would still land in memory that is compared.
    QByteArray destination(64, '\x63');
    const QByteArray untouched = destination;
    int thrown = 0;
    try
    {
        Converter::RotateFrameCounterClockwise90(Data(destination), destinationWidth, destinationHeight,
                                                 Data(source), 3, 2);
    }
    catch (int error)
    {
        // The refusal arrives as a plain int. Starting thrown at 0 tells a call that did not throw
        // from one that threw 1.
        thrown = error;
    }
    QCOMPARE(thrown, 1);
    QCOMPARE(destination, untouched);
}

void tst_Converter::otherRotationsDoNothing()
{
    QByteArray source = Bytes({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6});
    QByteArray destination(18, '\x63');
    const QByteArray untouched = destination;
    // Each destination has the right size for its operation, so the untouched bytes cannot be put
    // down to a refused size.
    Converter::RotateFrameClockwise90(Data(destination), 2, 3, Data(source), 3, 2);
    Converter::RotateFrameMirror(Data(destination), 3, 2, Data(source), 3, 2);
    QCOMPARE(destination, untouched);
}

void tst_Converter::bayer_data()
{
    QTest::addColumn<bool>("rggb");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QByteArray>("mosaic");
    QTest::addColumn<QByteArray>("expected");

    // G R G R over B G B G: two pixels, each from a green and a red of the first
    // row and a blue of the second.
    QTest::newRow("GRBG 4x2") << false << 4 << 2 << Bytes({10, 20, 30, 40, 50, 60, 70, 80})
                              << Bytes({20, 10, 50, 20, 30, 70});
    // The two pixels share red 20 from column 1. The first takes green 10 and blue 50 from column
    // 0, the second green 30 and blue 70 from column 2.
    QTest::newRow("GRBG 4x3, the odd row unused")
        << false << 4 << 3 << Bytes({10, 20, 30, 40, 50, 60, 70, 80, 1, 2, 3, 4}) << Bytes({20, 10, 50, 20, 30, 70});
    QTest::newRow("GRBG 3x2") << false << 3 << 2 << Bytes({10, 20, 30, 50, 60, 70}) << Bytes({20, 10, 50});
    // An empty expectation makes bayer() require that the whole destination keeps its fill.
    QTest::newRow("GRBG too narrow") << false << 2 << 2 << Bytes({10, 20, 50, 60}) << QByteArray();
    QTest::newRow("GRBG one row") << false << 4 << 1 << Bytes({10, 20, 30, 40}) << QByteArray();

    // R G R G over G B G B, worked by hand: means cut toward zero (130 / 3 is 43,
    // 140 / 3 is 46), border pixels from the neighbours inside only.
    QTest::newRow("RGGB 4x2") << true << 4 << 2 << Bytes({10, 20, 30, 40, 50, 60, 70, 80})
                              << Bytes({10, 35, 60, 20, 20, 60, 30, 43, 70, 30, 40, 80,
                                         10, 50, 60, 20, 46, 60, 30, 70, 70, 30, 55, 80});
    // One pixel wide or high: a colour with no neighbour at all is 0.
    QTest::newRow("RGGB 1x3") << true << 1 << 3 << Bytes({10, 20, 30}) << Bytes({10, 20, 0, 20, 20, 0, 30, 20, 0});
    // The green pixel in the middle has reds 10 and 31 beside it: 41 / 2 is cut to 20.
    QTest::newRow("RGGB 3x1") << true << 3 << 1 << Bytes({10, 20, 31}) << Bytes({10, 20, 0, 20, 20, 0, 31, 20, 0});
    QTest::newRow("RGGB 1x1") << true << 1 << 1 << Bytes({77}) << Bytes({77, 0, 0});
}

void tst_Converter::bayer()
{
    QFETCH(bool, rggb);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QByteArray, mosaic);
    QFETCH(QByteArray, expected);

    // The whole destination a full-size conversion could write, and a guard
    // after it: nothing beyond the expected pixels may change.
    QByteArray destination(width * height * 3 + 16, '\x63');
    if (rggb)
        Converter::BayerRG8_To_RGB8(Data(destination), Data(mosaic), width, height);
    else
        Converter::BayerGR8_To_RGB8(Data(destination), Data(mosaic), width, height);
    QCOMPARE(destination.left(expected.size()), expected);
    // For GRBG 4x2 only 6 of the 40 bytes may change, so this covers the unused part of the
    // picture as well as the 16 guard bytes.
    QCOMPARE(destination.mid(expected.size()), QByteArray(destination.size() - expected.size(), '\x63'));
}

QTEST_GUILESS_MAIN(tst_Converter)
#include "tst_Converter.moc"
