// Recordings whose track headers are damaged (a byte changed on the disk or in
// a copy): a codec the reader cannot take, a track number that no block names
// or that two tracks share. Opening such a file fails at once, with the error
// the damage causes, the same however often it is tried; nothing waits for a
// track that cannot deliver.

#include "GStreamerInspector.h"
#include "GStreamerPlayer.h"
#include "PlaybackFixture.h"
#include "RecorderFixture.h"
#include "setting/VideoFileParameters.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

using Hv::Module::Utility::Video::GStreamerInspector;
using Hv::Module::Utility::Video::GStreamerPlayer;

namespace
{

constexpr int Rate = 25;
constexpr int Attempts = 20;
// What one opening may cost at most. The readers keep their own bound on a
// call: a stall would end there, and fail the attempt.
constexpr qint64 CallLimitMs = 5000;

// Matroska element IDs, length markers kept.
constexpr quint64 SegmentId = 0x18538067;
constexpr quint64 TracksId = 0x1654AE6B;
constexpr quint64 TrackEntryId = 0xAE;
constexpr quint64 TrackNumberId = 0xD7;
constexpr quint64 CodecId = 0x86;
constexpr quint64 CodecPrivateId = 0x63A2;

// Where an element's data lie in the file.
struct Field
{
    qint64 Offset = 0;
    qint64 Size = 0;
};

// The fields of each track entry of the file's header, in header order.
QList<QHash<quint64, Field>> ReadTrackEntries(const QByteArray& bytes)
{
    QList<QHash<quint64, Field>> entries;
    qint64 offset = 0;
    qint64 end = bytes.size();
    quint64 id = 0;
    quint64 size = 0;
    while (offset < end && Fixture::ReadNumber(bytes, offset, true, id) &&
           Fixture::ReadNumber(bytes, offset, false, size))
    {
        const qint64 data = offset;
        offset += qint64(size);
        if (id == SegmentId || id == TracksId)
        {
            // Into the element: its children follow its head.
            end = qMin(offset, qint64(bytes.size()));
            offset = data;
        }
        else if (id == TrackEntryId)
        {
            QHash<quint64, Field> fields;
            qint64 child = data;
            quint64 childId = 0;
            quint64 childSize = 0;
            while (child < offset && Fixture::ReadNumber(bytes, child, true, childId) &&
                   Fixture::ReadNumber(bytes, child, false, childSize))
            {
                fields.insert(childId, Field{child, qint64(childSize)});
                child += qint64(childSize);
            }
            entries.append(fields);
        }
    }
    return entries;
}

QByteArray Data(const QByteArray& bytes, const Field& field)
{
    return bytes.mid(int(field.Offset), int(field.Size));
}

} // namespace

class TestGStreamerReaderDamagedHeaders : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir _folder;
    QByteArray _bytes;
    QList<QHash<quint64, Field>> _entries;

private slots:
    void initTestCase()
    {
        Fixture::PrepareRecorderTests();
        QVERIFY(_folder.isValid());
        const Fixture::PlaybackFile file =
            Fixture::WritePlaybackFile(_folder.filePath(QStringLiteral("whole.kel")), Rate);
        _bytes = Fixture::FileBytes(file.Path);
        QVERIFY(!_bytes.isEmpty());
        _entries = ReadTrackEntries(_bytes);
        // The recorder's header: the picture track, then the five text tracks.
        QCOMPARE(_entries.size(), 6);
        QCOMPARE(Data(_bytes, _entries.at(0).value(CodecId)), QByteArray("V_MS/VFW/FOURCC", 16));
        // A bitmap header, its compression (the picture codec) 16 bytes in.
        QCOMPARE(Data(_bytes, _entries.at(0).value(CodecPrivateId)).mid(16, 4), QByteArray("MJPG"));
        for (int entry = 0; entry < _entries.size(); ++entry)
        {
            if (entry > 0)
                QCOMPARE(Data(_bytes, _entries.at(entry).value(CodecId)), QByteArray("S_TEXT/UTF8", 12));
            QCOMPARE(Data(_bytes, _entries.at(entry).value(TrackNumberId)), QByteArray(1, char(entry + 1)));
        }
    }

    void damagedHeader_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<quint64>("element");
        QTest::addColumn<int>("at");
        QTest::addColumn<QByteArray>("replacement");
        // -1 and no text: the reader opens the file (the inspector describes it whole).
        QTest::addColumn<int>("inspectorCode");
        QTest::addColumn<QString>("inspectorText");
        QTest::addColumn<int>("playerCode");
        QTest::addColumn<QString>("playerText");

        const QString none;
        const QString empty = QStringLiteral("Empty content track");
        QTest::newRow("as written") << 0 << CodecId << 0 << QByteArray() << -1 << none << -1 << none;

        // "S_TEXT/UTF8" becomes "S_TEXT/UTFX": the inspector reads neither the
        // titles nor the time track.
        const char* const filters[] = {"TitlesFilter", "TimeFilter", "TimingFilter", "ContentFilter",
                                       "MetadataFilter"};
        const char* const names[] = {"titles", "time", "timing", "content", "metadata"};
        for (int text = 0; text < 5; ++text)
        {
            const QString filter = QString::fromLatin1(filters[text]);
            const bool inspected = text >= 2;
            QTest::newRow(qPrintable(QStringLiteral("%1 track's codec").arg(QLatin1String(names[text]))))
                << text + 1 << CodecId << 10 << QByteArray("X") << (inspected ? 4102 : -1)
                << (inspected ? filter : none) << 4102 << filter;
        }

        // The demuxer gives a picture codec it does not know no caps at all,
        // and one it knows its own, which the JPEG chain refuses.
        QTest::newRow("picture track's codec unknown")
            << 0 << CodecId << 14 << QByteArray("X") << 4109 << QStringLiteral("framerate") << 4109
            << QStringLiteral("framerate");
        QTest::newRow("picture codec unknown")
            << 0 << CodecPrivateId << 16 << QByteArray("MJPX") << 4109 << QStringLiteral("framerate") << 4109
            << QStringLiteral("framerate");
        QTest::newRow("picture codec another") << 0 << CodecPrivateId << 16 << QByteArray("H264") << -1
                                               << none << 4102 << QStringLiteral("VideoFilter");

        // A track number that no block names: the track is announced and never
        // delivers a sample.
        const QByteArray unnamed(1, char(9));
        QTest::newRow("picture track's number unnamed")
            << 0 << TrackNumberId << 0 << unnamed << -1 << none << 4003 << empty;
        QTest::newRow("titles track's number unnamed")
            << 1 << TrackNumberId << 0 << unnamed << -1 << none << 4003 << empty;
        QTest::newRow("content track's number unnamed")
            << 4 << TrackNumberId << 0 << unnamed << 4003 << empty << 4003 << empty;
        QTest::newRow("metadata track's number unnamed")
            << 5 << TrackNumberId << 0 << unnamed << 4003 << empty << 4003 << empty;
        // The demuxer drops a track whose number another one has, and 0.
        QTest::newRow("timing track's number the time track's")
            << 3 << TrackNumberId << 0 << QByteArray(1, char(3)) << 4003 << QStringLiteral("No timing track")
            << 4003 << QStringLiteral("No timing track");
        QTest::newRow("picture track's number 0")
            << 0 << TrackNumberId << 0 << QByteArray(1, char(0)) << 4003 << QStringLiteral("No video track")
            << 4003 << QStringLiteral("No video track");
    }

    // Each reader opens the file again and again, as the recordings index and
    // playback do: each time at once, each time with the same answer.
    void damagedHeader()
    {
        QFETCH(int, entry);
        QFETCH(quint64, element);
        QFETCH(int, at);
        QFETCH(QByteArray, replacement);
        QFETCH(int, inspectorCode);
        QFETCH(QString, inspectorText);
        QFETCH(int, playerCode);
        QFETCH(QString, playerText);

        QVERIFY(_entries.at(entry).contains(element));
        const Field field = _entries.at(entry).value(element);
        QVERIFY(at + replacement.size() <= field.Size);
        QByteArray bytes = _bytes;
        bytes.replace(int(field.Offset) + at, replacement.size(), replacement);
        const QString path = _folder.filePath(QStringLiteral("%1.kel").arg(QTest::currentDataTag()));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), qint64(bytes.size()));
        }

        GStreamerInspector inspector;
        GStreamerPlayer player;
        QElapsedTimer clock;
        for (int attempt = 0; attempt < Attempts; ++attempt)
        {
            int frames = 0;
            clock.start();
            const auto inspected = Fixture::Failure(
                [&]()
                {
                    inspector.OpenVideoFile(path);
                    frames = int(inspector.GetVideoSettings().Frames);
                });
            const qint64 inspection = clock.restart();
            inspector.CloseVideoFile();
            clock.restart();
            const auto played = Fixture::Failure([&]() { player.OpenVideoFile(path); });
            const qint64 opening = clock.elapsed();
            player.CloseVideoFile();

            const auto outcome = [attempt](const char* what, qint64 ms, const QPair<int, QString>& failure)
            {
                return QStringLiteral("attempt %1: %2 in %3 ms, %4 %5")
                    .arg(attempt)
                    .arg(QLatin1String(what))
                    .arg(ms)
                    .arg(failure.first)
                    .arg(failure.second);
            };
            QVERIFY2(inspection < CallLimitMs, qPrintable(outcome("inspected", inspection, inspected)));
            QVERIFY2(opening < CallLimitMs, qPrintable(outcome("opened", opening, played)));
            QCOMPARE(inspected, qMakePair(inspectorCode, inspectorText));
            QCOMPARE(played, qMakePair(playerCode, playerText));
            if (inspectorCode < 0)
                QCOMPARE(frames, Fixture::PlaybackFrames);
        }
    }
};

QTEST_GUILESS_MAIN(TestGStreamerReaderDamagedHeaders)
#include "tst_GStreamerReaderDamagedHeaders.moc"
