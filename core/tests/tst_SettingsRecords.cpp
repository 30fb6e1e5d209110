/*
 * Checks settings records that act as typed views over key/text data held in a Bucket. A table
 * drives the first checks: each row carries a callable that builds the record and reads one key,
 * so a single test body covers every record type, with defaults, empty text, bounds and unreadable
 * text tried in turn. Later tests cover what assignment writes back, how two records with
 * different ranges read the same data, and whether copies stay usable once their source is gone.
 * Reading must leave the data untouched, while assigning a record writes all its keys.
 */
#include "entity/Bucket.h"
#include "entity/Parameter.h"
#include "setting/BufferSettings.h"
#include "setting/ControlSettings.h"
#include "setting/ProcessorSettings.h"
#include "setting/VideoProcessorSettings.h"
#include "setting/VideoSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using namespace Hv::Entity;
using namespace Hv::Setting;

// Reads one key of the given data through a record's view.
using Reader = std::function<QVariant(const Bucket&)>;
// Assigns a record over `source` to a default-made record and hands back the target.
using Assigner = std::function<Bucket(const Bucket&)>;
// The test table stores these std::function types by metatype, so both must be declared before any
// addColumn or QFETCH names them.
Q_DECLARE_METATYPE(Reader)
Q_DECLARE_METATYPE(Assigner)

#define READ(Record, View, Type)                                                                             \
    Reader([](const Bucket& data) { return QVariant::fromValue(static_cast<Type>(Record(data).View)); })

// One row of the key table: the record, its view, the type the view reads as, the key's
// text, its default and, for a key with a range, its minimum and maximum.
#define KEY(Record, View, Type, key, ...)                                                                    \
    AddKeyRow(#Record " " key, READ(Record, View, Type), key, __VA_ARGS__)

namespace
{
template <typename Record> Assigner Assign()
{
    return [](const Bucket& source)
    {
        // The target starts with data of its own and must switch to that of source on assignment.
        // The returned Bucket is sliced from a local record, so the caller's checks also show that
        // the data outlives the record.
        Record target;
        target = Record(source);
        return Bucket(target);
    };
}

QString DefaultBaseDir(const QString& applicationName)
{
    // value(0) gives an empty string instead of failing when the platform reports no documents
    // location; the path then starts at "/".
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0) + "/" +
           applicationName + "/Video";
}

void AddKeyRow(const char* row, const Reader& read, const QString& key, const QVariant& defaultValue,
               const QVariant& minimum = QVariant(), const QVariant& maximum = QVariant())
{
    // The C++ type of each literal matters. The default's type picks the branch in
    // keyDefaultsAndRanges, and the minimum's type tells Beyond, Exactly and ZeroIn whether to
    // work in whole numbers, so a double key needs 0.0 and not 0.
    QTest::newRow(row) << read << key << defaultValue << minimum << maximum;
}

// Text just outside a bound, and the text of the bound itself.
QString Beyond(const QVariant& bound, int direction)
{
    // The step is a whole 1 for both kinds: a minimum of 4 gives "3", a maximum of 3.99 gives
    // about 4.99.
    if (bound.userType() == QMetaType::Int)
        return QString::number(bound.toInt() + direction);
    return QString::number(bound.toDouble() + direction, 'g', 17);
}

QString Exactly(const QVariant& bound)
{
    if (bound.userType() == QMetaType::Int)
        return QString::number(bound.toInt());
    // Seventeen significant digits bring any double back unchanged from its text, so the value
    // read can be compared with the bound itself.
    return QString::number(bound.toDouble(), 'g', 17);
}

// What text that is not a number reads as: 0, brought into the range.
QVariant ZeroIn(const QVariant& minimum, const QVariant& maximum)
{
    // The result takes the type of the bounds, so it can be compared with what the view returns.
    // For 4 to 9999 zero lies below the range and 4 comes back; for -128.0 to 127.0 it lies inside
    // and 0.0 comes back.
    const bool whole = minimum.userType() == QMetaType::Int;
    const QVariant zero = whole ? QVariant(0) : QVariant(0.0);
    if (maximum.toDouble() < 0)
        return maximum;
    if (minimum.toDouble() > 0)
        return minimum;
    return zero;
}
} // namespace

class TestSettingsRecords : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots and their _data functions, so the tables are
    // built with the environment already set up.
    void initTestCase();

    void keyDefaultsAndRanges_data();
    void keyDefaultsAndRanges();
    void assignmentWritesEveryKey_data();
    void assignmentWritesEveryKey();
    void assignmentWritesEffectiveValues();

    void recordsOverOneBucket();
    void bufferKeySpelling();
    void baseDirFollowsApplicationName();
    void metadataBelongsToEachRecord();

    void copiesNeverReachAnotherRecord();

private:
    // Current directory for the whole run; it has to live as long as the test object, because the
    // folder is removed when this member is destroyed.
    QTemporaryDir _folder;
};

void TestSettingsRecords::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // QVERIFY leaves the function on failure, so the directory change is not tried with a folder
    // that could not be created.
    QVERIFY(_folder.isValid());
    QVERIFY(QDir::setCurrent(_folder.path()));
}

// Every declared key: its exact text, default and range. An invalid minimum means no range.
void TestSettingsRecords::keyDefaultsAndRanges_data()
{
    // Columns must exist before the first row, in the order AddKeyRow streams its values, and with
    // the names and types that QFETCH asks for.
    QTest::addColumn<Reader>("read");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QVariant>("minimum");
    QTest::addColumn<QVariant>("maximum");

    KEY(VideoSettings, Width, int, "Width", 800, 4, 9999);
    KEY(VideoSettings, Height, int, "Height", 400, 2, 9999);
    KEY(VideoSettings, Exposure, int, "Exposure", 800, 16, 90000);
    KEY(VideoSettings, Gain, double, "Gain", 12.0, 0.0, 95.0);
    KEY(VideoSettings, GainAuto, bool, "GainAuto", false);
    KEY(VideoSettings, GainRed, double, "GainRed", 1.2, 0.0, 256.0);
    KEY(VideoSettings, GainBlue, double, "GainBlue", 1.5, 0.0, 256.0);
    KEY(VideoSettings, BlackLevel, double, "BlackLevel", 0.0, -128.0, 127.0);
    KEY(VideoSettings, Framerate, int, "Framerate", 20, 1, 9999);
    KEY(VideoSettings, ScanMode, int, "ScanMode", 0);
    KEY(VideoSettings, Gamma, bool, "Gamma", false);
    KEY(VideoSettings, AutoWhiteBalance, bool, "AutoWhiteBalance", false);

    // Keys shared with VideoSettings may have other limits here: Exposure starts at 200 instead of
    // 16 and Gain stops at 24 instead of 95. The record name in the row title keeps such rows
    // apart.
    KEY(VideoProcessorSettings, Width, int, "Width", 800, 1, 2000);
    KEY(VideoProcessorSettings, Height, int, "Height", 400, 1, 2000);
    KEY(VideoProcessorSettings, Framerate, int, "Framerate", 24, 1, 2000);
    KEY(VideoProcessorSettings, Frames, int, "Frames", 0);
    KEY(VideoProcessorSettings, Brightness, int, "Brightness", 0, 0, 255);
    KEY(VideoProcessorSettings, Contrast, int, "Contrast", 100, 0, 900);
    KEY(VideoProcessorSettings, RecordingOffset, double, "RecordingOffset", 2.0, 0.0, 50.0);
    KEY(VideoProcessorSettings, Exposure, int, "Exposure", 800, 200, 90000);
    KEY(VideoProcessorSettings, Gain, double, "Gain", 12.0, 0.0, 24.0);
    KEY(VideoProcessorSettings, GainAuto, bool, "GainAuto", false);
    KEY(VideoProcessorSettings, GainRed, double, "GainRed", 1.2, 0.25, 3.99);
    KEY(VideoProcessorSettings, GainBlue, double, "GainBlue", 1.5, 0.25, 3.99);
    KEY(VideoProcessorSettings, BlackLevel, double, "BlackLevel", 0.0, 0.0, 16.0);
    KEY(VideoProcessorSettings, Gamma, bool, "Gamma", false);
    KEY(VideoProcessorSettings, Rotation, int, "Rotation", 0);
    KEY(VideoProcessorSettings, BaseDir, QString, "BaseDir",
        DefaultBaseDir(QCoreApplication::applicationName()));
    KEY(VideoProcessorSettings, Path, QString, "Path", "");

    KEY(BufferSettings, Lenght, int, "Lenght", 100, 1, 10000);
    KEY(ProcessorSettings, Quality, int, "Quality", 800, 100, 1600);

    KEY(ControlSettings, Type, int, "Type", 0);
    KEY(ControlSettings, Source, QString, "Source", "127.0.0.1");
    KEY(ControlSettings, Master, QString, "Master", "");
    KEY(ControlSettings, Content, int, "Content", 1);
    KEY(ControlSettings, Data, QString, "Data", "");

    // No default: numbers read 0 when missing.
    KEY(Parameter, Name, int, "Name", 0);
    KEY(Parameter, Section, int, "Section", 0);
    KEY(Parameter, Status, int, "Status", 0);
    KEY(Parameter, View, int, "View", 0);
    KEY(Parameter, Value, double, "Value", 0.0);
    KEY(Parameter, Maximum, double, "Maximum", 0.0);
    KEY(Parameter, Minimum, double, "Minimum", 0.0);
    KEY(Parameter, Step, double, "Step", 0.0);
    // The one bool key that reads true when missing, so its row is flipped with "0" while the
    // other bool rows are flipped with "1".
    KEY(Parameter, Enable, bool, "Enable", true);
    KEY(Parameter, Auto, bool, "Auto", false);
    KEY(Parameter, Unit, QString, "Unit", "");
}

void TestSettingsRecords::keyDefaultsAndRanges()
{
    QFETCH(Reader, read);
    QFETCH(QString, key);
    QFETCH(QVariant, defaultValue);
    QFETCH(QVariant, minimum);
    QFETCH(QVariant, maximum);

    Bucket data;
    QCOMPARE(read(data), defaultValue);
    QVERIFY2(data.IsEmpty(), "reading must not write");
    // Empty text counts as missing and gives the default, not 0. Each later Add on this key has to
    // replace the previous text for the next read to be meaningful.
    data.Add(key, "");
    QCOMPARE(read(data), defaultValue);

    switch (defaultValue.userType())
    {
    case QMetaType::Bool:
        // Unreadable text falls back to the default for a bool, unlike a number, which goes to 0
        // first.
        data.Add(key, "maybe");
        QCOMPARE(read(data), defaultValue);
        data.Add(key, defaultValue.toBool() ? "0" : "1");
        QCOMPARE(read(data), QVariant(!defaultValue.toBool()));
        break;
    case QMetaType::QString:
        data.Add(key, "x y");
        QCOMPARE(read(data), QVariant(QString("x y")));
        break;
    default:
        if (minimum.isValid())
        {
            // For Exposure in VideoSettings the texts run "15", "16", "90000", "90001" and then
            // words, and the reads must be 16, 16, 90000, 90000 and 16.
            data.Add(key, Beyond(minimum, -1));
            QCOMPARE(read(data), minimum);
            data.Add(key, Exactly(minimum));
            QCOMPARE(read(data), minimum);
            data.Add(key, Exactly(maximum));
            QCOMPARE(read(data), maximum);
            data.Add(key, Beyond(maximum, +1));
            QCOMPARE(read(data), maximum);
            data.Add(key, "not a number");
            QCOMPARE(read(data), ZeroIn(minimum, maximum));
        }
        else
        {
            // No range: any number passes, text that is not one reads 0.
            data.Add(key, "-123456");
            // Comparing as double lets int keys such as Frames and double keys such as Step share
            // this branch.
            QCOMPARE(read(data).toDouble(), -123456.0);
            data.Add(key, "not a number");
            QCOMPARE(read(data).toDouble(), 0.0);
        }
    }
}

// After a = b over empty data, the shared data holds every declared key and nothing else.
void TestSettingsRecords::assignmentWritesEveryKey_data()
{
    // The expected text lists keys in alphabetical order, each pair closed by a semicolon, with
    // bools as 0 or 1 and 12.0 as "12". A key added to a record has to be inserted at its sorted
    // place here as well as in the key table.
    QTest::addColumn<Assigner>("assign");
    QTest::addColumn<QString>("text");

    QTest::newRow("VideoSettings")
        << Assign<VideoSettings>()
        << R"({"AutoWhiteBalance":"0";"BlackLevel":"0";"Exposure":"800";"Framerate":"20";"Gain":"12";"GainAuto":"0";)"
           R"("GainBlue":"1.5";"GainRed":"1.2";"Gamma":"0";"Height":"400";"ScanMode":"0";"Width":"800";})";
    QTest::newRow("VideoProcessorSettings")
        << Assign<VideoProcessorSettings>()
        << R"({"BaseDir":")" + DefaultBaseDir(QCoreApplication::applicationName()) +
               R"(";"BlackLevel":"0";"Brightness":"0";"Contrast":"100";"Exposure":"800";"Framerate":"24";"Frames":"0";)"
               R"("Gain":"12";"GainAuto":"0";"GainBlue":"1.5";"GainRed":"1.2";"Gamma":"0";"Height":"400";"Path":"";)"
               R"("RecordingOffset":"2";"Rotation":"0";"Width":"800";})";
    QTest::newRow("BufferSettings") << Assign<BufferSettings>() << R"({"Lenght":"100";})";
    QTest::newRow("ProcessorSettings") << Assign<ProcessorSettings>() << R"({"Quality":"800";})";
    QTest::newRow("ControlSettings")
        << Assign<ControlSettings>()
        << R"({"Content":"1";"Data":"";"Master":"";"Source":"127.0.0.1";"Type":"0";})";
    QTest::newRow("Parameter")
        << Assign<Parameter>()
        << R"({"Auto":"0";"Enable":"1";"Maximum":"0";"Minimum":"0";"Name":"0";"Section":"0";"Status":"0";"Step":"0";)"
           R"("Unit":"";"Value":"0";"View":"0";})";
}

void TestSettingsRecords::assignmentWritesEveryKey()
{
    QFETCH(Assigner, assign);
    QFETCH(QString, text);

    Bucket source;
    // The source is empty before this call. The defaults end up in it because the record built
    // over it shares its data and the assignment writes through that shared data.
    const Bucket target = assign(source);
    QCOMPARE(source.ToJSON(), text);
    // The target shares the source's data.
    QCOMPARE(target.ToJSON(), text);
    // Adding a key after the assignment shows that the target holds the same data and not a
    // snapshot of it.
    source.Add("Extra", "1");
    QVERIFY(target.IsExist("Extra"));
}

void TestSettingsRecords::assignmentWritesEffectiveValues()
{
    Bucket data;
    data.Add("Width", "1");
    data.Add("Gain", "12.3456789");
    data.Add("Exposure", "exposure");
    data.Add("Serial", "21345678");

    VideoSettings target;
    target = VideoSettings(data);
    // Assignment replaces the stored text with what the views read: "1" is raised to the minimum
    // 4, and "exposure" reads as 0 and is raised to 16.
    QCOMPARE(data.GetString("Width"), QString("4"));
    // Doubles are written with six significant digits, so an assignment can shorten a more precise
    // stored value.
    QCOMPARE(data.GetString("Gain"), QString("12.3457"));
    QCOMPARE(data.GetString("Exposure"), QString("16"));
    // Keys the record does not declare stay as they are.
    QCOMPARE(data.GetString("Serial"), QString("21345678"));
    QCOMPARE(int(target.Width), 4);

    // Assigning a record to itself makes its effective values explicit too.
    VideoSettings self;
    self.Add("Height", "0");
    VideoSettings& alias = self;
    self = alias;
    QCOMPARE(self.GetString("Height"), QString("2"));
    // Only Height was added by hand; the count is the twelve keys VideoSettings declares and must
    // change along with them.
    QCOMPARE(self.GetCount(), 12);
}

void TestSettingsRecords::recordsOverOneBucket()
{
    Bucket camera;
    const VideoSettings video(camera);
    const VideoProcessorSettings processor(camera);
    QCOMPARE(int(video.Width), 800);
    QCOMPARE(int(video.Exposure), 800);
    QCOMPARE(double(video.Gain), 12.0);
    QCOMPARE(Hv::Setting::DeviceScanMode(video.ScanMode), DeviceScanMode::AreaScan);
    // Building records over a Bucket and reading them writes nothing; the defaults exist only in
    // the views.
    QVERIFY(camera.IsEmpty());

    camera.Add("Exposure", "100000");
    QCOMPARE(int(video.Exposure), 90000);
    QCOMPARE(int(processor.Exposure), 90000);
    // Each record applies its own range when it reads. 150 is valid for VideoSettings, whose
    // minimum is 16, but VideoProcessorSettings raises it to 200, and neither read alters the
    // stored text.
    camera.Add("Exposure", "150");
    QCOMPARE(int(video.Exposure), 150);
    QCOMPARE(int(processor.Exposure), 200);
    camera.Add("BlackLevel", "-200");
    QCOMPARE(double(video.BlackLevel), -128.0);
    QCOMPARE(double(processor.BlackLevel), 0.0);

    // A write through one record is read through the other and every handle.
    VideoSettings writer(camera);
    writer.Gain = 20.5;
    QCOMPARE(double(processor.Gain), 20.5);
    // 30 fits the 95 limit of the writer and is stored as "30"; the processor view reads it as its
    // own maximum, 24.
    writer.Gain = 30.0;
    QCOMPARE(double(processor.Gain), 24.0);
    QCOMPARE(camera.GetString("Gain"), QString("30"));
}

void TestSettingsRecords::bufferKeySpelling()
{
    Bucket buffer;
    // Keys match by exact text. "0" under "Lenght" is found and raised to 1, while a value under
    // "Length" is ignored and the default 100 is read. Renaming the key would make values stored
    // under it fall back to the default.
    buffer.Add("Lenght", "0");
    QCOMPARE(int(BufferSettings(buffer).Lenght), 1);

    Bucket misspelt;
    misspelt.Add("Length", "50");
    QCOMPARE(int(BufferSettings(misspelt).Lenght), 100);

    BufferSettings written;
    written.Lenght = 250;
    QCOMPARE(written.GetString("Lenght"), QString("250"));
    QVERIFY(!written.IsExist("Length"));
}

void TestSettingsRecords::baseDirFollowsApplicationName()
{
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("Kelvaro");
    // The QString type forces the conversion while the temporary record still exists; it is
    // destroyed at the end of this statement.
    const QString baseDir = VideoProcessorSettings().BaseDir;
    // The name is put back before the comparison, since a failing QCOMPARE returns at once and
    // would leave the changed name to later tests.
    QCoreApplication::setApplicationName(name);

    const QString documents = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
    QCOMPARE(baseDir, documents + "/Kelvaro/Video");
}

void TestSettingsRecords::metadataBelongsToEachRecord()
{
    VideoProcessorSettings original;
    original.Metadata.Add("Reference", "1");
    original.Width = 640;

    const VideoProcessorSettings copy(original);
    // Copying a record shares its keys, so Width reads 640, but the copy starts with an empty
    // Metadata.
    QVERIFY(copy.Metadata.IsEmpty());
    QCOMPARE(int(copy.Width), 640);

    // The cast selects construction from a Bucket instead of the copy constructor, and the outcome
    // must be the same.
    const VideoProcessorSettings over(static_cast<const Bucket&>(original));
    QVERIFY(over.Metadata.IsEmpty());

    VideoProcessorSettings assigned;
    assigned.Metadata.Add("Own", "1");
    assigned = original;
    // Assignment touches the keys only: the target keeps its own Metadata and receives nothing
    // from the source's.
    QCOMPARE(assigned.Metadata.GetString("Own"), QString("1"));
    QVERIFY(!assigned.Metadata.IsExist("Reference"));
    QCOMPARE(original.Metadata.GetString("Reference"), QString("1"));

    // Travelling through a QVariant (as in a queued signal) copies the record.
    const QVariant carried = QVariant::fromValue(original);
    QVERIFY(carried.value<VideoProcessorSettings>().Metadata.IsEmpty());
}

namespace
{
// Every way a record is copied must leave the copy reading and writing the shared
// data through views of its own: the sources are freed before the copies are used,
// so a view left pointing at its source shows up as a use-after-free.
template <typename Record> void CheckCopies(IntegerProperty Record::*view, const QString& key)
{
    // Each step writes a different number, so a lost write cannot be hidden by an earlier one. The
    // numbers run from 501 to 839, and the view passed in must accept them unchanged, as Quality
    // does with 100 to 1600.
    Bucket shared;

    // Holding the source by pointer lets reset() destroy it at a chosen moment, before the copy is
    // used.
    auto source = std::make_unique<Record>(shared);
    Record copied(*source);
    source.reset();
    copied.*view = 501;
    QCOMPARE(shared.GetString(key), QString("501"));
    QCOMPARE(int(copied.*view), 501);

    source = std::make_unique<Record>(shared);
    Record moved(std::move(*source));
    source.reset();
    moved.*view = 502;
    QCOMPARE(shared.GetString(key), QString("502"));

    Record assigned;
    source = std::make_unique<Record>(shared);
    // The target was made over other data, so its views must now follow the source's data, or 503
    // would be written where shared cannot see it.
    assigned = *source;
    source.reset();
    assigned.*view = 503;
    QCOMPARE(shared.GetString(key), QString("503"));

    Record moveAssigned;
    source = std::make_unique<Record>(shared);
    moveAssigned = std::move(*source);
    source.reset();
    moveAssigned.*view = 504;
    QCOMPARE(shared.GetString(key), QString("504"));

    // A record made in a function and returned by value.
    const auto make = [&](const Bucket& data)
    {
        // The compiler may build this record directly in the caller or move it out; the views must
        // work either way.
        Record made(data);
        made.*view = 505;
        return made;
    };
    Record returned = make(shared);
    returned.*view = 506;
    QCOMPARE(shared.GetString(key), QString("506"));
    QCOMPARE(int(Record(shared).*view), 506);

    // Containers that grow, detach and get reordered.
    const int count = 40;
    // Keeps a handle to every Bucket, so each write below can be checked without going through a
    // record.
    QList<Bucket> data;
    auto vector = std::make_unique<QVector<Record>>();
    QList<Record> list;
    std::vector<Record> standard;
    for (int i = 0; i < count; ++i)
    {
        data.append(Bucket());
        vector->append(Record(data.last()));
        // Prepending reverses the order: the record for data item 0 ends at index 39, which is why
        // the loop below uses count - 1 - i.
        list.prepend(Record(data.last()));
        standard.push_back(Record(data.last()));
    }
    // QVector shares its storage until one side changes. The append forces a separate copy of the
    // elements, which must survive the release of the first vector; the extra record sits at index
    // 40, past the loop.
    QVector<Record> detached = *vector;
    detached.append(Record());
    vector.reset();
    // Erasing the first element assigns each later record one place down, so the record for item i
    // is then at i - 1 and item 0 has none.
    standard.erase(standard.begin());
    for (int i = 0; i < count; ++i)
    {
        // Three records write to the same Bucket in turn. For i = 3, detached[3] writes 603,
        // list[36] writes 703 and standard[2] writes 803, so the value read back tells which write
        // arrived.
        detached[i].*view = 600 + i;
        QCOMPARE(data.at(i).GetInt(key), 600 + i);
        list[count - 1 - i].*view = 700 + i;
        QCOMPARE(data.at(i).GetInt(key), 700 + i);
        QCOMPARE(int(detached.at(i).*view), 700 + i);
        if (i > 0)
        {
            standard[i - 1].*view = 800 + i;
            QCOMPARE(data.at(i).GetInt(key), 800 + i);
        }
    }
    list.clear();
    detached.clear();

    // Through a QVariant, as in a queued signal.
    auto carried = std::make_unique<QVariant>(QVariant::fromValue(Record(shared)));
    // The type of carried depends on Record, so the template keyword is needed for value to be
    // parsed as a member template.
    Record received = carried->template value<Record>();
    carried.reset();
    received.*view = 507;
    QCOMPARE(shared.GetString(key), QString("507"));

    // A slice kept as a plain Bucket still names the data.
    source = std::make_unique<Record>(shared);
    const Bucket slice = *source;
    source.reset();
    // Expects the 507 written just above through received, so this check has to stay after that
    // step.
    QCOMPARE(int(Record(slice).*view), 507);
}
} // namespace

void TestSettingsRecords::copiesNeverReachAnotherRecord()
{
    CheckCopies<VideoSettings>(&VideoSettings::Width, "Width");
    // A failed QCOMPARE returns only from CheckCopies, so the caller has to ask for the result and
    // stop by itself.
    if (QTest::currentTestFailed())
        return;
    CheckCopies<VideoProcessorSettings>(&VideoProcessorSettings::Frames, "Frames");
    if (QTest::currentTestFailed())
        return;
    CheckCopies<BufferSettings>(&BufferSettings::Lenght, "Lenght");
    if (QTest::currentTestFailed())
        return;
    CheckCopies<ProcessorSettings>(&ProcessorSettings::Quality, "Quality");
    if (QTest::currentTestFailed())
        return;
    CheckCopies<ControlSettings>(&ControlSettings::Content, "Content");
    if (QTest::currentTestFailed())
        return;
    CheckCopies<Parameter>(&Parameter::Status, "Status");
}

// Supplies a main with a QCoreApplication and no GUI. The moc include after it is needed because
// the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSettingsRecords)
#include "tst_SettingsRecords.moc"
