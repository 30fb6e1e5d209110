/*
 * Checks how camera pictures become device frames: the timed copy, the refusal of unusable
 * pictures, the verdict for a stream status and the conversion of a colour mosaic to RGB. Small
 * builders override the virtual hooks, so Build and Classify of the base class run on hand-made
 * pictures. The conversion is tested in three steps: a mosaic of one colour, a drawn scene
 * compared where it is flat, and pseudo-random samples compared byte by byte with a slow
 * reference.
 */
#include "GigeFrameBuilder.h"

#include "SimulatedScene.h"

#include <QStandardPaths>
#include <QTest>

#include <vector>

using Hv::Entity::DeviceFrame;
using Hv::Gige::GigePicture;
using Hv::Gige::Sim::SimulatedScene;
using Hv::Module::Device::GigeFrameBuilder;

namespace
{
// Stamps pictures with their ticks as microseconds and remembers the ids it saw.
class CopyingBuilder : public GigeFrameBuilder
{
public:
    int GetWaitMilliseconds() const override { return 10; }
    quint64 GetCameraTime(const GigePicture& picture) const override { return picture.Ticks; }
    void NoteFrameId(quint64 id) override { Ids.append(id); }

    // Keeps order and repeats, so a test can tell an id noted twice from one noted once or not at
    // all.
    QList<quint64> Ids;
};

// A camera that sends the mosaic.
class BayerBuilder : public CopyingBuilder
{
public:
    // Build reaches the mosaic conversion through this hook; when it returns false, the caller
    // gets a frame of Kind 0.
    bool FillFrame(const GigePicture& picture, DeviceFrame& frame) override
    {
        return FillFrameFromBayerRG8(picture, frame);
    }
};

// The picture only points at the vector's bytes, so the vector must outlive it and must not be
// resized meanwhile. BlockId and Ticks are left for the caller to set.
GigePicture Picture(const std::vector<uchar>& bytes, int width, int height, quint32 format)
{
    GigePicture picture;
    picture.PictureStatus = GigePicture::Status::Success;
    picture.Width = width;
    picture.Height = height;
    picture.PixelFormat = format;
    picture.Data = bytes.data();
    picture.Size = qint64(bytes.size());
    return picture;
}

// A mosaic sampled from one colour everywhere.
std::vector<uchar> UniformMosaic(int width, int height, uchar red, uchar green, uchar blue)
{
    // Even rows alternate red and green, odd rows green and blue: a 3 × 2 mosaic reads R G R, then
    // G B G. As all samples of a colour are equal, any mean of them is that same value.
    std::vector<uchar> mosaic(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mosaic[size_t(y) * size_t(width) + size_t(x)] =
                (y % 2 == 0) ? (x % 2 == 0 ? red : green) : (x % 2 == 0 ? green : blue);
    return mosaic;
}
} // namespace

class GigeFrameBuilderTest : public QObject
{
    Q_OBJECT

private slots:
    // Test mode points QStandardPaths at separate locations, which keeps anything written there
    // out of the user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void buildsATimedCopy();
    void refusedPictureMakesNoFrame_data();
    void refusedPictureMakesNoFrame();
    void classifiesByTheLibrarysStatus_data();
    void classifiesByTheLibrarysStatus();

    void uniformMosaicGivesItsColour_data();
    void uniformMosaicGivesItsColour();
    void sceneMosaicMatchesTheSceneWhereItIsFlat();
    void conversionMatchesThePlainDefinition_data();
    void conversionMatchesThePlainDefinition();
    void bayerFillRefusesOtherPictures_data();
    void bayerFillRefusesOtherPictures();
};

void GigeFrameBuilderTest::buildsATimedCopy()
{
    std::vector<uchar> bytes(4 * 2 * 3);
    // The last value is 23 * 7 = 161, so nothing wraps and all 24 bytes differ; a shifted or
    // swapped copy would show.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uchar(i * 7);
    GigePicture picture = Picture(bytes, 4, 2, Hv::Gige::PixelFormat::RGB8Packed);
    picture.BlockId = 41;
    picture.Ticks = 2500;

    CopyingBuilder builder;
    const DeviceFrame frame = builder.Build(picture, -1000);
    QCOMPARE(frame.Kind, 1);
    QCOMPARE(frame.Id, qint64(41));
    QCOMPARE(frame.Width, 4);
    QCOMPARE(frame.Height, 2);
    QCOMPARE(frame.Size, 24);
    // The builder hands on 2500 ticks as 2500 microseconds, and the offset of -1000 given to Build
    // makes that 1500.
    QCOMPARE(frame.Timestamps, QList<quint64>{1500});
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(frame.GetPixels()), frame.Size),
             QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
    // The frame owns its copy: the stream's buffer can go back at once.
    QVERIFY(frame.GetPixels() != bytes.data());
    QCOMPARE(builder.Ids, QList<quint64>{41});
}

void GigeFrameBuilderTest::refusedPictureMakesNoFrame_data()
{
    QTest::addColumn<bool>("data");
    QTest::addColumn<qint64>("size");
    // Each row breaks one condition and leaves the other intact, so both checks have to work on
    // their own.
    QTest::newRow("no data") << false << qint64(24);
    QTest::newRow("no bytes") << true << qint64(0);
}

void GigeFrameBuilderTest::refusedPictureMakesNoFrame()
{
    QFETCH(bool, data);
    QFETCH(qint64, size);
    std::vector<uchar> bytes(24);
    GigePicture picture = Picture(bytes, 4, 2, Hv::Gige::PixelFormat::RGB8Packed);
    if (!data)
        picture.Data = nullptr;
    picture.Size = size;

    CopyingBuilder builder;
    const DeviceFrame frame = builder.Build(picture, 0);
    QCOMPARE(frame.Kind, 0);
    QVERIFY(frame.GetPixels() == nullptr);
    // A refused picture must not note its id either, or it would count as a received frame in the
    // sequence.
    QVERIFY(builder.Ids.isEmpty());
}

void GigeFrameBuilderTest::classifiesByTheLibrarysStatus_data()
{
    // The enumerators travel as int, which QtTest can store and print without a registered
    // metatype; the test casts the status back.
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("verdict");
    QTest::newRow("success") << int(GigePicture::Status::Success) << int(GigeFrameBuilder::Verdict::Good);
    QTest::newRow("missing packets") << int(GigePicture::Status::MissingPackets)
                                     << int(GigeFrameBuilder::Verdict::Corrupted);
    QTest::newRow("size mismatch") << int(GigePicture::Status::SizeMismatch)
                                   << int(GigeFrameBuilder::Verdict::Corrupted);
    QTest::newRow("timeout") << int(GigePicture::Status::Timeout)
                             << int(GigeFrameBuilder::Verdict::Corrupted);
}

void GigeFrameBuilderTest::classifiesByTheLibrarysStatus()
{
    QFETCH(int, status);
    QFETCH(int, verdict);
    GigePicture picture;
    picture.PictureStatus = GigePicture::Status(status);
    // Nothing but the status is set, so the verdict can't depend on data, size or format.
    QCOMPARE(int(CopyingBuilder().Classify(picture)), verdict);
}

void GigeFrameBuilderTest::uniformMosaicGivesItsColour_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("even") << 8 << 6;
    // With odd sizes the last row and column both begin and end like the first, so the far edges
    // meet other colours than in an even picture.
    QTest::newRow("odd") << 7 << 5;
    QTest::newRow("smallest mosaic") << 2 << 2;
    QTest::newRow("one row") << 5 << 1;
    QTest::newRow("one pixel") << 1 << 1;
}

void GigeFrameBuilderTest::uniformMosaicGivesItsColour()
{
    QFETCH(int, width);
    QFETCH(int, height);
    const uchar red = 200;
    const uchar green = 90;
    const uchar blue = 17;
    const std::vector<uchar> mosaic = UniformMosaic(width, height, red, green, blue);
    // Zero differs from all three colours, so a channel that was never written can't pass for a
    // right one.
    std::vector<uchar> rgb(size_t(width) * size_t(height) * 3, 0);

    GigeFrameBuilder::ConvertBayerRG8(mosaic.data(), width, height, rgb.data());

    // A picture of one row or column has no blue samples, only pictures of 2 × 2 and up do.
    const bool complete = width >= 2 && height >= 2;
    for (int i = 0; i < width * height; ++i)
    {
        QCOMPARE(rgb[size_t(i) * 3], red);
        // A single pixel holds only a red sample, so its other channels are not judged. The row of
        // five has green samples in columns 1 and 3 and must give green everywhere.
        if (width >= 2)
            QCOMPARE(rgb[size_t(i) * 3 + 1], green);
        if (complete)
            QCOMPARE(rgb[size_t(i) * 3 + 2], blue);
    }
}

void GigeFrameBuilderTest::sceneMosaicMatchesTheSceneWhereItIsFlat()
{
    constexpr int Width = 320;
    constexpr int Height = 240;
    std::vector<uchar> scene(size_t(Width) * Height * 3);
    std::vector<uchar> mosaic(size_t(Width) * Height);
    SimulatedScene::DrawRgb(scene.data(), Width, Height, 30, 25);
    // Same size and same last two arguments as the RGB drawing, so both pictures show the same
    // scene.
    SimulatedScene::DrawBayer(mosaic.data(), Width, Height, 30, 25);

    std::vector<uchar> rgb(scene.size());
    GigeFrameBuilder::ConvertBayerRG8(mosaic.data(), Width, Height, rgb.data());

    // Wherever the scene is one colour around a pixel, the conversion gives it back exactly.
    const auto pixel = [&scene](int x, int y)
    {
        const uchar* p = scene.data() + (size_t(y) * Width + size_t(x)) * 3;
        // Packs the channels into one int so that a colour compares in one step: 1, 2, 3 becomes
        // 0x010203.
        return (int(p[0]) << 16) | (int(p[1]) << 8) | int(p[2]);
    };
    int flat = 0;
    // The outermost pixels are left out, since their 3 × 3 neighbourhood would reach outside the
    // picture.
    for (int y = 1; y < Height - 1; ++y)
        for (int x = 1; x < Width - 1; ++x)
        {
            const int colour = pixel(x, y);
            bool uniform = true;
            // A missing colour comes from samples at most one pixel away, so a uniform 3 × 3 block
            // is enough to expect the exact colour. The flag in both conditions ends the search at
            // the first difference.
            for (int dy = -1; dy <= 1 && uniform; ++dy)
                for (int dx = -1; dx <= 1 && uniform; ++dx)
                    uniform = pixel(x + dx, y + dy) == colour;
            if (!uniform)
                continue;
            ++flat;
            const uchar* converted = rgb.data() + (size_t(y) * Width + size_t(x)) * 3;
            QCOMPARE((int(converted[0]) << 16) | (int(converted[1]) << 8) | int(converted[2]), colour);
        }
    // Guards against passing with hardly anything compared: more than 38400 of the 76800 pixels
    // must have been flat.
    QVERIFY2(flat > Width * Height / 2, qPrintable(QString::number(flat)));
}

namespace
{
// The conversion as defined, one pixel at a time: each missing colour is the
// rounded mean of its nearest samples, neighbours beyond an edge mirrored.
QByteArray PlainConversion(const QByteArray& mosaic, int width, int height)
{
    // Mirrors without repeating the edge sample: at width 5, column -1 becomes 1 and column 5
    // becomes 3. The parity stays the same, and with it the colour of the sample. This needs at
    // least two rows and two columns; at width 1, column 1 would map to -1.
    const auto at = [&](int x, int y)
    {
        x = x < 0 ? -x : (x >= width ? 2 * width - 2 - x : x);
        y = y < 0 ? -y : (y >= height ? 2 * height - 2 - y : y);
        return int(uchar(mosaic.at(y * width + x)));
    };
    QByteArray rgb(width * height * 3, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Adding half the divisor first rounds halves up: 10 and 13 give 24 / 2 = 12, and of
            // four samples 1, 1, 2, 2 give 8 / 4 = 2. The conversion under test must round in the
            // same way to match.
            const int across = (at(x - 1, y) + at(x + 1, y) + 1) / 2;
            const int vertical = (at(x, y - 1) + at(x, y + 1) + 1) / 2;
            const int cross = (at(x - 1, y) + at(x + 1, y) + at(x, y - 1) + at(x, y + 1) + 2) / 4;
            const int diagonal =
                (at(x - 1, y - 1) + at(x + 1, y - 1) + at(x - 1, y + 1) + at(x + 1, y + 1) + 2) / 4;
            const bool redRow = y % 2 == 0;
            const bool evenColumn = x % 2 == 0;
            int r, g, b;
            // A red sample has green on its four sides and blue at its corners, a blue one the
            // reverse. A green sample in a red row has red left and right and blue above and
            // below; in a blue row these two change places.
            if (redRow && evenColumn)
                r = at(x, y), g = cross, b = diagonal;
            else if (!redRow && !evenColumn)
                r = diagonal, g = cross, b = at(x, y);
            else if (redRow)
                r = across, g = at(x, y), b = vertical;
            else
                r = vertical, g = at(x, y), b = across;
            char* pixel = rgb.data() + (y * width + x) * 3;
            pixel[0] = char(r);
            pixel[1] = char(g);
            pixel[2] = char(b);
        }
    return rgb;
}
} // namespace

void GigeFrameBuilderTest::conversionMatchesThePlainDefinition_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("160x120") << 160 << 120;
    QTest::newRow("odd both 161x121") << 161 << 121;
    // Without the two edge columns, 34 leaves 32 and 33 leaves 31, so the pair lies on both sides
    // of one step. At 1920 there are 1918, which is 59 steps and 30 columns over.
    QTest::newRow("one step of 32 columns 34x3") << 34 << 3;
    QTest::newRow("one column short of a step 33x3") << 33 << 3;
    QTest::newRow("full width 1920x4") << 1920 << 4;
    QTest::newRow("smallest for the row functions 4x2") << 4 << 2;
    QTest::newRow("5x3") << 5 << 3;
    QTest::newRow("6x7") << 6 << 7;
    QTest::newRow("3x3 edge pixels only") << 3 << 3;
    QTest::newRow("2x2") << 2 << 2;
}

void GigeFrameBuilderTest::conversionMatchesThePlainDefinition()
{
    QFETCH(int, width);
    QFETCH(int, height);

    // Values that make every rounding of the means count.
    QByteArray mosaic(width * height, Qt::Uninitialized);
    // The seed depends only on the size, so a failure repeats on every run while the sizes get
    // different patterns.
    quint32 state = 12345u + quint32(width * 31 + height);
    for (char& sample : mosaic)
    {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The top byte is
        // used because the low bits of such a sequence repeat after short periods.
        state = state * 1664525u + 1013904223u;
        sample = char(state >> 24);
    }
    const QByteArray expected = PlainConversion(mosaic, width, height);
    // Prefilled with a value other than zero, so that a byte the conversion leaves out is unlikely
    // to match.
    QByteArray converted(width * height * 3, '\xa5');
    GigeFrameBuilder::ConvertBayerRG8(reinterpret_cast<const uchar*>(mosaic.constData()), width, height,
                                      reinterpret_cast<uchar*>(converted.data()));
    // Compared byte by byte so that the first difference can be named. At width 160, index 964 is
    // pixel 321, so column 1, row 2, channel 1.
    for (int i = 0; i < expected.size(); ++i)
        if (expected.at(i) != converted.at(i))
            QFAIL(qPrintable(QStringLiteral("pixel %1 %2, channel %3: %4 instead of %5")
                                 .arg((i / 3) % width)
                                 .arg((i / 3) / width)
                                 .arg(i % 3)
                                 .arg(int(uchar(converted.at(i))))
                                 .arg(int(uchar(expected.at(i))))));
}

void GigeFrameBuilderTest::bayerFillRefusesOtherPictures_data()
{
    QTest::addColumn<quint32>("format");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("built");
    QTest::newRow("mosaic") << Hv::Gige::PixelFormat::BayerRG8 << 16 * 8 << true;
    // The RGB row has more bytes than a mosaic needs, so only its format can refuse it. The short
    // mosaic has the right format but 127 of 128 samples, so only its size can.
    QTest::newRow("RGB picture") << Hv::Gige::PixelFormat::RGB8Packed << 16 * 8 * 3 << false;
    QTest::newRow("short mosaic") << Hv::Gige::PixelFormat::BayerRG8 << 16 * 8 - 1 << false;
}

void GigeFrameBuilderTest::bayerFillRefusesOtherPictures()
{
    QFETCH(quint32, format);
    QFETCH(int, bytes);
    QFETCH(bool, built);
    const std::vector<uchar> data = UniformMosaic(16, 8, 1, 2, 3);
    std::vector<uchar> sized(size_t(bytes), 0);
    // Copies the shorter of the two lengths: the RGB row gets 128 samples followed by zeros, the
    // short one loses its last sample.
    std::copy(data.begin(), data.begin() + std::min<ptrdiff_t>(bytes, ptrdiff_t(data.size())), sized.begin());

    BayerBuilder builder;
    const DeviceFrame frame = builder.Build(Picture(sized, 16, 8, format), 0);
    QCOMPARE(frame.Kind, built ? 1 : 0);
    if (built)
    {
        QCOMPARE(frame.Size, 16 * 8 * 3);
        // Three different values also show the channel order, red first.
        QCOMPARE(frame.GetPixels()[0], uchar(1));
        QCOMPARE(frame.GetPixels()[1], uchar(2));
        QCOMPARE(frame.GetPixels()[2], uchar(3));
    }
}

QTEST_GUILESS_MAIN(GigeFrameBuilderTest)
#include "tst_GigeFrameBuilder.moc"
