/*
 * Checks the recording records VideoFileParameters and SegmentParameters, whose members are views
 * over the keys of a Bucket. One table reads each listed key first from empty data and then from
 * stored text. The other tests follow the nesting in which a file's Content category holds one
 * category per segment, and show that records made over the same data see each other's writes.
 * Assignment, copying and the Qt meta-type registration are covered last, because each must leave
 * the views bound to live data.
 */
#include "entity/Bucket.h"
#include "setting/SegmentParameters.h"
#include "setting/VideoFileParameters.h"
#include "tool/Initializer.h"

#include <QStandardPaths>
#include <QVariant>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Hv::Entity;
using namespace Hv::Setting;

// Reads one key of the given data through a record's view.
using Reader = std::function<QVariant(const Bucket&)>;
// Lets a std::function travel in a QVariant, which is how test table columns are stored. It has to
// stand outside any namespace and before the first addColumn with this type.
Q_DECLARE_METATYPE(Reader)

#define READ(Record, View, Type)                                                                             \
    Reader([](const Bucket& data) { return QVariant::fromValue(static_cast<Type>(Record(data).View)); })

class TestRecordingRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keysReadTheirDefaultsAndStoredText_data();
    void keysReadTheirDefaultsAndStoredText();
    void readingContentCreatesAnEmptyCategory();
    void segmentOverAnItemWritesIntoTheFile();
    void assignmentSharesContentAndWritesEffectiveValues();
    void copiesKeepTheirOwnViews();
    void recordsAreRegisteredMetaTypes();
};

void TestRecordingRecords::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestRecordingRecords::keysReadTheirDefaultsAndStoredText_data()
{
    // READ builds a record over the given data and converts the view to the named type inside a
    // QVariant. That type has to match the one in the value columns: an int read against a quint64
    // column would compare variants of different types.
    QTest::addColumn<Reader>("read");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("storedValue");

    // The macro adds the unsigned suffix; without it the literal would not fit a signed 64-bit
    // type.
    const quint64 big = Q_UINT64_C(18446744073709551615);
    QTest::newRow("file Width") << READ(VideoFileParameters, Width, int) << "Width" << QVariant(0) << "1280"
                                << QVariant(1280);
    QTest::newRow("file Height") << READ(VideoFileParameters, Height, int) << "Height" << QVariant(0) << "720"
                                 << QVariant(720);
    QTest::newRow("file Framerate") << READ(VideoFileParameters, Framerate, int) << "Framerate" << QVariant(0)
                                    << "25" << QVariant(25);
    QTest::newRow("file Frames") << READ(VideoFileParameters, Frames, int) << "Frames" << QVariant(0) << "731"
                                 << QVariant(731);
    QTest::newRow("file StartTime") << READ(VideoFileParameters, StartTime, quint64) << "StartTime"
                                    << QVariant::fromValue(quint64(0)) << "18446744073709551615"
                                    << QVariant::fromValue(big);
    QTest::newRow("file EndTime") << READ(VideoFileParameters, EndTime, quint64) << "EndTime"
                                  << QVariant::fromValue(quint64(0)) << "1600000029363456"
                                  << QVariant::fromValue(quint64(1600000029363456));
    QTest::newRow("file Inspected") << READ(VideoFileParameters, Inspected, bool) << "Inspected" << QVariant(false)
                                    << "1" << QVariant(true);
    // The default is a null text, not an empty one. The test checks this separately, since
    // comparing strings treats null and empty as equal.
    QTest::newRow("file Path") << READ(VideoFileParameters, Path, QString) << "Path" << QVariant(QString())
                               << "/data/a b.kel" << QVariant(QString("/data/a b.kel"));
    QTest::newRow("file CreationTime") << READ(VideoFileParameters, CreationTime, quint64) << "CreationTime"
                                       << QVariant::fromValue(quint64(0)) << "1715947439000"
                                       << QVariant::fromValue(quint64(1715947439000));
    QTest::newRow("file ModificationTime") << READ(VideoFileParameters, ModificationTime, quint64)
                                           << "ModificationTime" << QVariant::fromValue(quint64(0))
                                           << "1715947440000" << QVariant::fromValue(quint64(1715947440000));
    // Above 4294967295, so a size cut to 32 bits would fail here.
    QTest::newRow("file Size") << READ(VideoFileParameters, Size, quint64) << "Size"
                               << QVariant::fromValue(quint64(0)) << "5000000000"
                               << QVariant::fromValue(quint64(5000000000));
    QTest::newRow("file Healty") << READ(VideoFileParameters, Healty, bool) << "Healty" << QVariant(false) << "1"
                                 << QVariant(true);
    // The only default in this table that is not zero, false or null text: without stored text
    // Error reads -1.
    QTest::newRow("file Error") << READ(VideoFileParameters, Error, int) << "Error" << QVariant(-1) << "4003"
                                << QVariant(4003);
    QTest::newRow("segment Healty") << READ(SegmentParameters, Healty, bool) << "Healty" << QVariant(false) << "1"
                                    << QVariant(true);
    QTest::newRow("segment Index") << READ(SegmentParameters, Index, int) << "Index" << QVariant(0) << "2"
                                   << QVariant(2);
    QTest::newRow("segment Lenght") << READ(SegmentParameters, Lenght, quint64) << "Lenght"
                                    << QVariant::fromValue(quint64(0)) << "731"
                                    << QVariant::fromValue(quint64(731));
    QTest::newRow("segment FirstFrame") << READ(SegmentParameters, FirstFrame, quint64) << "FirstFrame"
                                        << QVariant::fromValue(quint64(0)) << "731"
                                        << QVariant::fromValue(quint64(731));
    QTest::newRow("segment Time") << READ(SegmentParameters, Time, quint64) << "Time"
                                  << QVariant::fromValue(quint64(0)) << "1600000029363456"
                                  << QVariant::fromValue(quint64(1600000029363456));
}

// Each view names its key exactly as stored ("Healty", "Lenght") and reads its default from empty data.
void TestRecordingRecords::keysReadTheirDefaultsAndStoredText()
{
    QFETCH(Reader, read);
    QFETCH(QString, key);
    QFETCH(QVariant, defaultValue);
    QFETCH(QString, stored);
    QFETCH(QVariant, storedValue);

    Bucket data;
    QCOMPARE(read(data), defaultValue);
    // Neither making the record nor reading a view may leave anything behind, not even the Content
    // category, which appears once it is read.
    QVERIFY(data.IsEmpty());
    QCOMPARE(data.GetCategoriesCount(), 0);
    if (defaultValue.userType() == QMetaType::QString)
        QVERIFY(read(data).toString().isNull());

    // The key goes in only after the default was read. The next read makes a new record over the
    // same Bucket and must find it.
    data.Add(key, stored);
    QCOMPARE(read(data), storedValue);
}

void TestRecordingRecords::readingContentCreatesAnEmptyCategory()
{
    VideoFileParameters file;
    // Has to come before GetContent, which creates the category as a side effect.
    QVERIFY(!file.IsCategoryExist("Content"));
    const Bucket content = file.GetContent();
    QVERIFY(file.IsCategoryExist("Content"));
    QCOMPARE(content.GetCategoriesCount(), 0);
    QVERIFY(content.IsEmpty());

    // The view and the accessor name one category.
    Bucket(file.Content).AddCategory("Item 0");
    // The item was added through a temporary handle taken from the view. Finding it here shows
    // that GetContent returns the same data and not a second category.
    QCOMPARE(file.GetContent().GetCategoriesCount(), 1);
}

void TestRecordingRecords::segmentOverAnItemWritesIntoTheFile()
{
    Bucket data;
    {
        // The inner block ends the life of the writer and the item before anything is read, so the
        // values can only come from the data itself.
        VideoFileParameters writer(data);
        // AddCategory returns a handle to the new category, so the three values below land inside
        // the file's Content.
        Bucket item = writer.GetContent().AddCategory("Item 0");
        item.Add("Index", 2);
        item.Add("FirstFrame", quint64(731));
        item.Add("Time", quint64(1600000029363456));
    }

    const VideoFileParameters file(data);
    // Made over the existing item instead of a Bucket of its own, which is what lets a write to
    // the segment change the file.
    SegmentParameters segment(file.GetContent().GetCategory("Item 0"));
    QCOMPARE(int(segment.Index), 2);
    QCOMPARE(quint64(segment.FirstFrame), quint64(731));
    QCOMPARE(quint64(segment.Time), quint64(1600000029363456));
    // The writer did not set this key, so the default applies.
    QCOMPARE(quint64(segment.Lenght), quint64(0));

    segment.Lenght = 69;
    // A new record walks from the data through Content to the item, so the 69 must have reached
    // the shared data and not just this segment.
    const Bucket seen = VideoFileParameters(data).GetContent().GetCategory("Item 0");
    QCOMPARE(seen.GetString("Lenght"), QString("69"));
    QCOMPARE(quint64(SegmentParameters(seen).Lenght), quint64(69));
}

void TestRecordingRecords::assignmentSharesContentAndWritesEffectiveValues()
{
    // The source without Content is the harder case: assignment has to create the category there,
    // otherwise the two records would have nothing to share.
    for (const bool sourceHasContent : {true, false})
    {
        const QByteArray row = sourceHasContent ? "source with segments" : "source without segments";
        Bucket sourceData;
        if (sourceHasContent)
            VideoFileParameters(sourceData).GetContent().AddCategory("Item 0").Add("Index", 1);
        const VideoFileParameters source(sourceData);
        VideoFileParameters target;
        // Content is replaced as a whole and not merged, so this item must be gone after the
        // assignment.
        target.GetContent().AddCategory("Stale");

        target = source;
        Bucket targetContent = target.GetContent();
        QVERIFY2(!targetContent.IsCategoryExist("Stale"), row);
        QCOMPARE(targetContent.IsCategoryExist("Item 0"), sourceHasContent);

        // Added through the target and looked up in the source; "Item 2" then goes the other way.
        // Copied content would fail both checks.
        targetContent.AddCategory("Item 1").Add("Index", 2);
        Bucket sourceContent = VideoFileParameters(sourceData).GetContent();
        QVERIFY2(sourceContent.IsCategoryExist("Item 1"), row);
        sourceContent.AddCategory("Item 2");
        QVERIFY2(target.GetContent().IsCategoryExist("Item 2"), row);

        // Every declared key now holds text: defaults included.
        QCOMPARE(sourceData.GetString("Error"), QString("-1"));
        // The source is const and only stands on the right-hand side, yet its own data gains these
        // texts. A record whose data must stay as it is should therefore not be assigned from.
        QCOMPARE(sourceData.GetString("Width"), QString("0"));
        QCOMPARE(sourceData.GetString("StartTime"), QString("0"));
        QCOMPARE(sourceData.GetString("Healty"), QString("0"));
    }

    Bucket segmentData;
    segmentData.Add("Lenght", "12");
    SegmentParameters segment;
    segment = SegmentParameters(segmentData);
    QCOMPARE(quint64(segment.Lenght), quint64(12));
    // The same holds for segments: the source had only "Lenght", and assigning from it also left
    // "Index" there as "0".
    QCOMPARE(segmentData.GetString("Index"), QString("0"));
}

// A copy reads and writes through its own views, also once the record it came from is gone.
void TestRecordingRecords::copiesKeepTheirOwnViews()
{
    // On the heap so that the originals can be destroyed while their copies live on.
    auto file = std::make_unique<VideoFileParameters>();
    auto segment = std::make_unique<SegmentParameters>();
    const VideoFileParameters fileCopy(*file);
    const SegmentParameters segmentCopy(*segment);
    // If the copies had taken over the originals' views as they were, those would now refer to
    // destroyed objects, and the reads below would be undefined.
    file.reset();
    segment.reset();

    // The copy is const, so the write goes through another record made from it. It shows in the
    // copy because both share one data set.
    VideoFileParameters writer(fileCopy);
    writer.Size = quint64(42);
    QCOMPARE(quint64(fileCopy.Size), quint64(42));
    SegmentParameters(segmentCopy).Lenght = quint64(7);
    QCOMPARE(quint64(segmentCopy.Lenght), quint64(7));
}

void TestRecordingRecords::recordsAreRegisteredMetaTypes()
{
    // Must run before the lookup, since QMetaType::type finds a type only under a name already
    // registered. It compares exact text, so the short and the qualified name each need an entry.
    Hv::Tool::Initializer::RegisterTypes();
    for (const char* name : {"VideoFileParameters", "Hv::Setting::VideoFileParameters", "SegmentParameters",
                             "Hv::Setting::SegmentParameters"})
        QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);

    VideoFileParameters file;
    file.Path = QString("/data/video/2024.05.17/2024.05.17 14.03.59.kel");
    const QVariant carried = QVariant::fromValue(file);
    // The record is copied into the variant and out again, and its Path view must still lead to
    // the stored text.
    QCOMPARE(QString(carried.value<VideoFileParameters>().Path), QString(file.Path));
}

QTEST_GUILESS_MAIN(TestRecordingRecords)
#include "tst_RecordingRecords.moc"
