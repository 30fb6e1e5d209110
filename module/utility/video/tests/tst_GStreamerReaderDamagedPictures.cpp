// Recordings with a damaged picture (a bit flipped on the disk or in a copy): a
// damaged picture costs its own frame only, every other frame reads back
// exactly, and the file gives the same answer however often it is opened.

#include "GStreamerInspector.h"
#include "GStreamerPlayer.h"
#include "PlaybackFixture.h"
#include "RecorderFixture.h"
#include "entity/DeviceFrame.h"
#include "setting/VideoFileParameters.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using Hv::Entity::DeviceFrame;
using Hv::Module::Utility::Video::GStreamerInspector;
using Hv::Module::Utility::Video::GStreamerPlayer;
using Hv::Setting::VideoFileParameters;

namespace
{

constexpr int Rate = 25;
constexpr int Frames = 60;
constexpr int Attempts = 20;
// A stalled preroll fails the wait after this instead of the default minute:
// a fault then fails each attempt quickly. Nothing undamaged comes near it.
constexpr int WaitGuardMs = 5000;
// A few hundred bytes after a picture's start: its Huffman tables.
constexpr qint64 HeaderDamage = 200;

// Where one picture lies in the file.
struct Picture
{
    qint64 Start = 0; // its start-of-image marker
    qint64 Frame = 0; // its frame header's height (the width follows it)
    qint64 Scan = 0;  // the first byte of its compressed data
    qint64 End = 0;   // its end-of-image marker
};

} // namespace

class TestGStreamerReaderDamagedPictures : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir _folder;
    Fixture::PlaybackFile _file;
    QByteArray _bytes;
    QList<Picture> _pictures;

    // Frame k read back: "k" when it is whole and its own, "k skipped" when it
    // comes back with its own time and without a picture, else what is wrong.
    QString Outcome(const DeviceFrame& frame, int k) const
    {
        if (frame.Timestamps != QList<quint64>{_file.Times.at(k)})
            return QStringLiteral("%1 wrong time").arg(k);
        if (frame.Size == 0)
            return QStringLiteral("%1 skipped").arg(k);
        if (frame.Id != k)
            return QStringLiteral("%1 as id %2").arg(k).arg(frame.Id);
        const QByteArray pixels(reinterpret_cast<const char*>(frame.GetPixels()), frame.Size);
        if (frame.Size != Fixture::PlaybackWidth * Fixture::PlaybackHeight * 3)
            return QStringLiteral("%1 size %2").arg(k).arg(frame.Size);
        if (!Fixture::IsFrame(pixels, Fixture::PlaybackWidth, Fixture::PlaybackHeight, k))
            return QStringLiteral("%1 damaged picture").arg(k);
        return QString::number(k);
    }

private slots:
    void initTestCase()
    {
        Fixture::PrepareRecorderTests();
        QVERIFY(_folder.isValid());
        _file = Fixture::WritePlaybackFile(_folder.filePath(QStringLiteral("whole.kel")), Rate, Frames);
        _bytes = Fixture::FileBytes(_file.Path);
        QVERIFY(!_bytes.isEmpty());
        const Fixture::Layout layout = Fixture::ReadLayout(_bytes);
        QCOMPARE(layout.Clusters.size(), Frames);
        for (const auto& cluster : layout.Clusters)
        {
            Picture picture;
            picture.Start = _bytes.indexOf(QByteArray("\xFF\xD8\xFF"), int(cluster.first));
            const qint64 scan = _bytes.indexOf(QByteArray("\xFF\xDA"), int(picture.Start));
            picture.Frame = _bytes.indexOf(QByteArray("\xFF\xC0"), int(picture.Start)) + 5;
            QVERIFY(picture.Frame > picture.Start + 5 && picture.Frame < scan);
            QVERIFY(picture.Start > 0 && scan > picture.Start + HeaderDamage);
            picture.Scan =
                scan + 2 + (quint8(_bytes.at(int(scan + 2))) << 8 | quint8(_bytes.at(int(scan + 3))));
            picture.End = _bytes.indexOf(QByteArray("\xFF\xD9"), int(picture.Scan));
            QVERIFY(picture.End > picture.Scan && picture.End < cluster.second);
            _pictures.append(picture);
        }
    }

    void damaged_data()
    {
        QTest::addColumn<QList<qint64>>("offsets");
        // In its compressed data the picture decodes, damaged; in its tables
        // the decoder rejects it; in its frame size it claims another size
        // than the recording's (here a huge height, there a narrower width).
        const auto data = [this](int k) { return (_pictures.at(k).Scan + _pictures.at(k).End) / 2; };
        const auto header = [this](int k) { return _pictures.at(k).Start + HeaderDamage; };
        const auto height = [this](int k) { return _pictures.at(k).Frame; };
        const auto width = [this](int k) { return _pictures.at(k).Frame + 3; };
        QTest::newRow("first picture") << QList<qint64>{header(0)};
        QTest::newRow("first picture's compressed data") << QList<qint64>{data(0)};
        QTest::newRow("middle picture") << QList<qint64>{data(Frames / 2)};
        QTest::newRow("last picture") << QList<qint64>{header(Frames - 1)};
        QTest::newRow("picture header") << QList<qint64>{header(10)};
        QTest::newRow("middle picture's height") << QList<qint64>{height(Frames / 2)};
        QTest::newRow("first picture's width") << QList<qint64>{width(0)};
        QTest::newRow("first picture and three later")
            << QList<qint64>{header(0), header(17), data(33), header(48)};
    }

    void damaged()
    {
        QFETCH(QList<qint64>, offsets);
        QByteArray bytes = _bytes;
        for (qint64 offset : offsets)
            bytes[int(offset)] = char(bytes.at(int(offset)) ^ 0x5A);
        const QString path = _folder.filePath(QStringLiteral("damaged-%1.kel").arg(offsets.first()));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), qint64(bytes.size()));
        }
        // Every attempt the same: the whole description, then every frame by
        // index. Whether a damaged picture stalls the first seek may depend on
        // how far the paused pipeline has decoded ahead: the attempts give such
        // a race its chances.
        QStringList first;
        for (int attempt = 0; attempt < Attempts; ++attempt)
        {
            QStringList outcome;
            GStreamerInspector inspector;
            inspector.SetWaitTimeout(WaitGuardMs);
            const auto inspected = Fixture::Failure(
                [&]()
                {
                    inspector.OpenVideoFile(path);
                    const VideoFileParameters description = inspector.GetVideoSettings();
                    outcome << QStringLiteral("inspector %1 frames, %2 to %3, %4 segments")
                                   .arg(int(description.Frames))
                                   .arg(quint64(description.StartTime))
                                   .arg(quint64(description.EndTime))
                                   .arg(description.GetContent().GetCategoriesCount());
                });
            QCOMPARE(inspected.second, QString());
            GStreamerPlayer player;
            player.SetWaitTimeout(WaitGuardMs);
            const auto opened = Fixture::Failure([&]() { player.OpenVideoFile(path); });
            QCOMPARE(opened.second, QString());
            QCOMPARE(int(player.GetVideoSettings().Frames), Frames);
            for (int k = 0; k < Frames; ++k)
                outcome << Outcome(player.SeekVideoFrameByIndex(k), k);
            if (attempt == 0)
            {
                first = outcome;
                QCOMPARE(outcome.first(), QStringLiteral("inspector %1 frames, %2 to %3, 2 segments")
                                              .arg(Frames)
                                              .arg(_file.Times.first())
                                              .arg(_file.Times.last()));
                // A damaged picture costs its own frame only: it comes back
                // with its own time, its picture damaged or none.
                for (int k = 0; k < Frames; ++k)
                {
                    const QString& got = outcome.at(k + 1);
                    const bool hit =
                        std::any_of(offsets.cbegin(), offsets.cend(),
                                    [&](qint64 offset) {
                                        return offset > _pictures.at(k).Start && offset < _pictures.at(k).End;
                                    });
                    if (!hit || (got != QStringLiteral("%1 skipped").arg(k) &&
                                 got != QStringLiteral("%1 damaged picture").arg(k)))
                        QCOMPARE(got, QString::number(k));
                }
                // By time as well, the damaged frames included.
                for (int k = 0; k < Frames; ++k)
                {
                    const QString got = Outcome(player.SeekVideoFrameByTime(_file.Times.at(k)), k);
                    QCOMPARE(got, outcome.at(k + 1));
                }
            }
            QCOMPARE(outcome, first);
        }
    }
};

QTEST_GUILESS_MAIN(TestGStreamerReaderDamagedPictures)
#include "tst_GStreamerReaderDamagedPictures.moc"
