// The pictures the widget library carries: every path the window and the
// widgets use is there, in the kind its extension promises, and loads.

#include "TimeTable.h"

#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QStandardPaths>
#include <QtTest>

// The checks build on each other: first that the icon folder matches the list of names, then that
// each path decodes as the expected format, then that animations and flags show the right content.
// The table tests run once per path, so a broken picture is reported by itself and does not hide
// the others.
class tst_Resources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void IconFolderHoldsExactlyTheNamedFiles();
    void EveryPathLoadsInItsKind_data();
    void EveryPathLoadsInItsKind();
    void AnimationsHaveSeveralFrames_data();
    void AnimationsHaveSeveralFrames();
    void FlagsShowTheirCountriesColours_data();
    void FlagsShowTheirCountriesColours();
    void SpainsBandsAreOneTwoOne();
    void UnheldPathsGiveEmptyPictures();
};

// A pixel of a flag and the colour expected there.
struct FlagSample
{
    // Pixel coordinates from the top left of a flag of 24 x 16.
    QPoint Point;
    QColor Colour;
};
using FlagSamples = QList<FlagSample>;
// The samples travel through a test data column, which stores its values as QVariant, so their
// type must be known to the meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(FlagSamples)

namespace
{
// Bare file names, from which the tests build the resource paths; the extension also gives the
// format each file must have. Upper and lower case count, as in scoreboard.png. The order does not
// matter, since the folder test sorts its own copy.
const QStringList iconNames = {
    "Arrival.bmp",      "AutoWhiteBalance.png", "BlackLevel.png",       "Brightness.png",     "Calibrate.png",
    "ClearBoard.png",   "Communicate.png",      "Connected.png",        "Connecting.gif",     "ConnectionError.png",
    "Contrast.png",     "ControlledRecording.png", "Corvisk.ico",       "Disconnected.png",   "Duration.png",
    "Exposure.png",     "FileName.png",         "FirstFrame.png",       "Framerate.png",      "Gain.png",
    "GainBlue.png",     "GainRed.png",          "Gamma.png",            "GoToFrame.png",      "Height.png",
    "Idle.bmp",         "LastFrame.png",        "Logo.jpg",             "NotCommunicate.png", "Offline.png",
    "Offset.png",       "OneFrameBackward.png", "OneFrameForward.png",  "OnlineGood.png",     "OnlineMedium.png",
    "OnlinePoor.png",   "OpenFile.png",         "OpenFolder.png",       "Pause.png",          "PlayBackward.png",
    "PlayForward.png",  "PreviewOff.png",       "PreviewOn.png",        "Ready.bmp",          "Record.png",
    "Running.bmp",      "scoreboard.png",       "Stop.png",             "Width.png",
};
} // namespace

void tst_Resources::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Using the library loads it, and loading it registers the collections.
    Hv::Widget::TimeTable table;
    // A name added or dropped here also needs a new count.
    QCOMPARE(iconNames.size(), 49);
}

void tst_Resources::IconFolderHoldsExactlyTheNamedFiles()
{
    QStringList found;
    // Without the subdirectories flag the iterator lists only files directly in this folder.
    QDirIterator it(QStringLiteral(":/Icons/Resources"), QDir::Files);
    while (it.hasNext())
    {
        // fileName() speaks of the entry that next() has just stepped to, so next() must come
        // first.
        it.next();
        found.append(it.fileName());
    }
    // Both lists get the same sort, because the iterator promises no order. A missing file and an
    // extra one then both show up as a difference.
    found.sort(Qt::CaseSensitive);
    QStringList expected = iconNames;
    expected.sort(Qt::CaseSensitive);
    QCOMPARE(found, expected);
}

void tst_Resources::EveryPathLoadsInItsKind_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("format");

    for (const QString& name : iconNames)
    {
        // Takes the part after the last point, so Connecting.gif gives gif.
        QByteArray format = name.section(QLatin1Char('.'), -1).toLatin1();
        // QImageReader reports JPEG pictures as jpeg, whatever their extension.
        if (format == "jpg")
            format = "jpeg";
        const QString path = QStringLiteral(":/Icons/Resources/") + name;
        // The path is also the row's name, so a failure tells which picture is at fault.
        QTest::newRow(qPrintable(path)) << path << format;
    }
    // The flag paths carry no extension, so the expected format is written out, as it is for idle
    // and armed below.
    for (const char* code : {"be", "en", "es", "fr", "nl", "ru"})
    {
        const QString path = QStringLiteral(":/flags/") + QLatin1String(code);
        QTest::newRow(qPrintable(path)) << path << QByteArray("png");
    }
    QTest::newRow(":/Icons/idle") << QStringLiteral(":/Icons/idle") << QByteArray("png");
    QTest::newRow(":/Icons/armed") << QStringLiteral(":/Icons/armed") << QByteArray("png");
    QTest::newRow("spinner") << QStringLiteral(":/HvWidget/Resources/Spinner.gif") << QByteArray("gif");
}

void tst_Resources::EveryPathLoadsInItsKind()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, format);

    // Checked before decoding, so that a missing path is told apart from a file that cannot be
    // read.
    QVERIFY2(QFile::exists(path), qPrintable(path));
    // The content decides the kind, not the name.
    QImageReader reader(path);
    // Has to be set before the format is asked for; otherwise the reader may go by the file's
    // suffix first.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QVERIFY(image.width() >= 16 && image.height() >= 16);
    QVERIFY(!QIcon(path).isNull());
}

void tst_Resources::AnimationsHaveSeveralFrames_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("connecting") << QStringLiteral(":/Icons/Resources/Connecting.gif");
    QTest::newRow("spinner") << QStringLiteral(":/HvWidget/Resources/Spinner.gif");
}

void tst_Resources::AnimationsHaveSeveralFrames()
{
    QFETCH(QString, path);
    QMovie movie(path);
    QVERIFY(movie.isValid());
    // A still picture has one frame, and 0 means that the format cannot tell its count; both fail
    // here.
    QVERIFY(movie.frameCount() > 1);
    // The frames differ: the animation really moves.
    QVERIFY(movie.jumpToFrame(0));
    // A copy of its own, so stepping the movie on does not alter it.
    const QImage first = movie.currentImage();
    QVERIFY(movie.jumpToFrame(1));
    QVERIFY(movie.currentImage() != first);
}

// Each sample is a point followed by its colour, placed well inside a band so that the blended
// edges between bands are avoided.
void tst_Resources::FlagsShowTheirCountriesColours_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<FlagSamples>("samples");

    const QColor white(255, 255, 255);
    QTest::newRow("be: red over green, the white hoist band with its red ornament")
        << "be"
        << FlagSamples{{{18, 4}, QColor(200, 49, 62)},
                       {{18, 13}, QColor(74, 166, 87)},
                       {{1, 1}, white},
                       {{2, 2}, QColor(200, 49, 62)},
                       {{4, 13}, white}};
    // The Union Flag: the red cross meets in the middle, its white border beside it, the
    // blue field in each quarter's corner next to the cross.
    const QColor unionBlue(1, 33, 105), unionRed(200, 16, 46);
    QTest::newRow("en: red cross, white border, blue quarters")
        << "en"
        << FlagSamples{{{12, 8}, unionRed}, {{12, 2}, unionRed}, {{4, 7}, unionRed},
                       {{9, 2}, white},     {{5, 5}, white},     {{7, 1}, unionBlue},
                       {{16, 1}, unionBlue}, {{1, 11}, unionBlue}, {{16, 14}, unionBlue}};
    QTest::newRow("es") << "es"
                        << FlagSamples{{{12, 2}, QColor(170, 21, 27)}, {{12, 8}, QColor(241, 191, 0)}};
    // Upright bands are sampled along x: each is 8 pixels wide, and 3, 12 and 20 fall into the
    // first, second and third.
    QTest::newRow("fr") << "fr"
                        << FlagSamples{{{3, 8}, QColor(0, 35, 149)},
                                       {{12, 8}, white},
                                       {{20, 8}, QColor(237, 41, 57)}};
    // Three equal bands over 16 rows meet near y 5.3 and 10.7, so rows 2, 8 and 13 each fall into
    // a different one.
    QTest::newRow("nl") << "nl"
                        << FlagSamples{{{12, 2}, QColor(174, 28, 40)},
                                       {{12, 8}, white},
                                       {{12, 13}, QColor(33, 70, 139)}};
    QTest::newRow("ru") << "ru"
                        << FlagSamples{{{12, 2}, white},
                                       {{12, 8}, QColor(0, 57, 166)},
                                       {{12, 13}, QColor(213, 43, 30)}};
}

void tst_Resources::FlagsShowTheirCountriesColours()
{
    QFETCH(QString, code);
    QFETCH(FlagSamples, samples);

    const QImage flag(QStringLiteral(":/flags/") + code);
    // The sample points only make sense at this size.
    QCOMPARE(flag.size(), QSize(24, 16));
    for (const FlagSample& sample : samples)
    {
        const QColor found = flag.pixelColor(sample.Point);
        // Sums the differences of the three channels. A red of 210 instead of 200 gives 10 and
        // passes the limit of 30, which leaves room for slight shading; white in place of the
        // Union Flag's red gives 55 + 239 + 209 = 503.
        const int distance = qAbs(found.red() - sample.Colour.red()) +
                             qAbs(found.green() - sample.Colour.green()) +
                             qAbs(found.blue() - sample.Colour.blue());
        QVERIFY2(distance < 30, qPrintable(QStringLiteral("(%1, %2) is %3, not %4")
                                               .arg(sample.Point.x())
                                               .arg(sample.Point.y())
                                               .arg(found.name(), sample.Colour.name())));
    }
}

void tst_Resources::SpainsBandsAreOneTwoOne()
{
    // As the language menu shows it. Inside the border, in every column: red, yellow,
    // red, the yellow twice as tall as each red. A row where two bands meet counts by
    // its share of yellow, read from the green, which sets the two colours furthest apart.
    const QImage flag = QIcon(QStringLiteral(":/flags/es")).pixmap(QSize(24, 16)).toImage();
    // QIcon may hand out a smaller pixmap than asked for, and the row counts below are meant for
    // 16 rows.
    QCOMPARE(flag.size(), QSize(24, 16));
    // The green parts of the red and the yellow that the colour test expects for this flag.
    const int red = 21, yellow = 191;
    // Leaves out the outermost pixel on every side, which is the border. That keeps 14 rows, so
    // the ideal bands are 3.5, 7 and 3.5 rows.
    for (int x = 1; x < flag.width() - 1; ++x)
    {
        double top = 0.0, middle = 0.0, bottom = 0.0;
        for (int y = 1; y < flag.height() - 1; ++y)
        {
            // Green 21 gives 0, 191 gives 1 and 106 gives (106 - 21) / 170 = 0.5, half a row of
            // yellow. Shades beyond either colour are cut to 0 or 1.
            const double share =
                qBound(0.0, double(flag.pixelColor(x, y).green() - red) / (yellow - red), 1.0);
            // Each row is split: its yellow share goes to the middle, the rest to the red band of
            // the half it lies in.
            middle += share;
            (y < flag.height() / 2 ? top : bottom) += 1.0 - share;
        }
        // The ideal 3.5, 7 and 3.5 give a difference of 0. Bands of 4, 6 and 4 rows would give 6 -
        // 8 = -2 and fail, so the tolerance of a quarter row covers only blending.
        QVERIFY2(
            qAbs(middle - 2.0 * top) < 0.25 && qAbs(middle - 2.0 * bottom) < 0.25,
            qPrintable(
                QStringLiteral("column %1: rows %2, %3 and %4").arg(x).arg(top).arg(middle).arg(bottom)));
    }
}

void tst_Resources::UnheldPathsGiveEmptyPictures()
{
    // The drop-down widget's path is held by no collection.
    QVERIFY(!QFile::exists(QStringLiteral(":/Trakkel/Resources/Corvisk.ico")));
    QVERIFY(QIcon(QStringLiteral(":/Trakkel/Resources/Corvisk.ico")).pixmap(16, 16).isNull());
    QVERIFY(!QFile::exists(QStringLiteral(":/Trakkel")));
    // The other collections hold nothing beyond their paths.
    QCOMPARE(QDir(QStringLiteral(":/flags")).entryList(QDir::Files).size(), 6);
    // Files only: the Resources folder below this one is not counted, which leaves idle and armed.
    QCOMPARE(QDir(QStringLiteral(":/Icons")).entryList(QDir::Files).size(), 2);
    QCOMPARE(QDir(QStringLiteral(":/HvWidget/Resources")).entryList(QDir::Files),
             QStringList{QStringLiteral("Spinner.gif")});
}

// Icons and pixmaps need a running GUI application, which the generated main creates before the
// first test.
QTEST_MAIN(tst_Resources)
#include "tst_Resources.moc"
