/*
 * Checks how ImagePlaybackSection turns a seek to an event into a strip of recorded lines. A seek
 * lists the event; building it asks the index, and where needed the recorder, for the files around
 * that time, then sends the player one stretch per file and a request for the result. The player
 * double answers from its own thread, and the section relays the strip together with the event
 * list. Fixture wires these parts up on the test's thread, so strips arrive only while the test
 * runs its event loop. That is why QTRY waits follow the seeks.
 */
#include "controller/section/ImagePlaybackSection.h"
#include "entity/ParametersLibrary.h"
#include "support/AnsweringProcessor.h"
#include "support/ImagePlayerDouble.h"
#include "support/SectionController.h"
#include "tool/Initializer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <limits>
#include <stdexcept>
#include <time.h>

using Hv::Controller::Section::ImagePlaybackSection;
using Hv::Controller::Section::ImageSegment;
using Hv::Controller::Section::ImageSegments;
using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::DeviceFrame;
using Hv::Entity::ParameterName;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Setting::VideoFileParameters;
using Test::AnsweringProcessor;
using Test::ImagePlayerDouble;

namespace
{
// 2023-11-14 22:13:20 UTC; the tests' local time is two hours ahead.
constexpr quint64 T0 = Q_UINT64_C(1700000000000000);

// Computes in signed numbers, so that times before T0 work: At(-3000) is three seconds earlier.
// The factor turns milliseconds into microseconds.
quint64 At(qint64 milliseconds)
{
    return quint64(qint64(T0) + milliseconds * 1000);
}

// The inverse of At. Both sides are made signed before subtracting, or a time before T0 would wrap
// to a huge number.
qint64 Milliseconds(quint64 time)
{
    return (qint64(time) - qint64(T0)) / 1000;
}

// Start and End are milliseconds from T0, like the numbers in the expected command lines.
struct File
{
    QString Name;
    qint64 Start;
    qint64 End;
};

// Describes a healthy, inspected file. Tests in which the recording does not reach the event reset
// Healty afterwards.
VideoFileParameters Describe(const File& file)
{
    VideoFileParameters description;
    // Show takes the base name of this path, so /recordings/A.kel appears as A in the expected
    // lines.
    description.Path = QStringLiteral("/recordings/") + file.Name + QStringLiteral(".kel");
    description.StartTime = At(file.Start);
    description.EndTime = At(file.End);
    description.Framerate = 25;
    description.Inspected = true;
    description.Healty = true;
    return description;
}

// Two files back to back, a gap, and a third file.
const QList<File> Recordings = {
    {QStringLiteral("A"), 0, 2000}, {QStringLiteral("B"), 2040, 4000}, {QStringLiteral("C"), 10000, 12000}};

// The index's answer to a range: one category per file met, oldest first.
Bucket Cover(const QList<File>& files, const ControlFrame& request)
{
    const quint64 start = request.Data.GetULongLong(QStringLiteral("SegmentStartTime"));
    const quint64 end = request.Data.GetULongLong(QStringLiteral("SegmentEndTime"));
    Bucket answer;
    // Counts the files met, not those looked at, so the categories run from Segment0 without gaps.
    int number = 0;
    for (const File& file : files)
    {
        // Both ends are inclusive: a file that ends exactly where the range starts still counts.
        // The range 1500..2500 meets A (0..2000) and B (2040..4000).
        if (At(file.End) < start || At(file.Start) > end)
            continue;
        answer.AddCategory(QStringLiteral("Segment") + QString::number(number++), Describe(file));
    }
    return answer;
}

// What the player was handed, one line each: "Resume", "7 <name> <start>..<end> <file>"
// (milliseconds from T0), "5".
QStringList Show(const QList<ControlFrame>& commands)
{
    // Reduces the commands to text so that a test can compare the order, the clipped times and the
    // file in one go.
    QStringList lines;
    for (const ControlFrame& command : commands)
    {
        switch (command.Type)
        {
        // The command's name is the stretch's number within its strip, so an event across two
        // files gives 7 0 and 7 1.
        case ControlFrameType::SegmentsByTime:
            lines << QStringLiteral("7 %1 %2..%3 %4")
                         .arg(command.Name)
                         .arg(Milliseconds(command.Data.GetULongLong(QStringLiteral("SegmentStartTime"))))
                         .arg(Milliseconds(command.Data.GetULongLong(QStringLiteral("SegmentEndTime"))))
                         .arg(QFileInfo(command.Data.GetString(QStringLiteral("Path"))).baseName());
            break;
        case ControlFrameType::RequestResult:
            lines << QStringLiteral("5");
            break;
        default:
            // Plain commands such as Resume or Stop are shown by name, without their data.
            lines << command.Name;
            break;
        }
    }
    return lines;
}

int CountOf(const QStringList& lines, const QString& line)
{
    // Made an int so that it compares with the count of a QSignalSpy.
    return int(lines.count(line));
}

// The section with its player, index and recorder, the test thread as the section's.
struct Fixture
{
    // The section gets pointers to the other parts and the spies connect to the section, so the
    // members must stay declared in this order: parts, section, spies. Destruction then runs the
    // other way round.
    Fixture()
        : section(&controller, player.player, &index, &recorder),
          frames(&section, &ImagePlaybackSection::NewFrame),
          parameters(&section, &ImagePlaybackSection::ParametersChanged),
          errors(&section, &ImagePlaybackSection::ErrorOccurred)
    {
        // Gives the status a known start: it stays Ready until a strip arrives and turns to
        // Playback then.
        controller.SetApplicationStatus(ApplicationStatus::Ready);
        // By default the index knows the three recordings. Tests that need another answer replace
        // it before the first seek.
        index.SetAnswer([](const ControlFrame& request) { return Cover(Recordings, request); });
    }

    ImagePlayerDouble* Player() { return player.player; }
    // Covers the commands since the fixture was made, not just those of the last seek.
    QStringList Sent() { return Show(Player()->Commands()); }
    // Every strip asked for has come back and been relayed.
    bool StripsBack() { return frames.count() == CountOf(Sent(), QStringLiteral("5")); }

    Test::SectionController controller;
    Test::ImagePlayerOnThread player;
    AnsweringProcessor index;
    AnsweringProcessor recorder;
    ImagePlaybackSection section;
    QSignalSpy frames;
    QSignalSpy parameters;
    QSignalSpy errors;
};

DeviceFrame FrameAt(const QSignalSpy& spy, int number)
{
    return spy.at(number).at(0).value<DeviceFrame>();
}

ErrorHandler ErrorAt(const QSignalSpy& spy, int number)
{
    return spy.at(number).at(0).value<ErrorHandler>();
}

// Makes GroupSegments callable from the tests, so that merging can be checked without a player or
// a seek.
class SectionUnderTest : public ImagePlaybackSection
{
public:
    using ImagePlaybackSection::GroupSegments;
};

ImageSegment Segment(quint64 start, quint64 end)
{
    ImageSegment segment;
    segment.StartTime = start;
    // Half the difference is added to the start; the sum of two large times could overflow.
    segment.EventTime = start + (end - start) / 2;
    segment.EndTime = end;
    return segment;
}

using Span = QPair<quint64, quint64>;
using Spans = QList<Span>;
} // namespace

// QFETCH carries the rows through QVariant, which needs the type declared. The macro specialises a
// template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Spans)

class ImagePlaybackSectionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void scenarios_data();
    void scenarios();
    void commandsCarryTheFileAndAnEmptyEventList();
    void segmentBounds_data();
    void segmentBounds();
    void oddAnswersGiveNoStretch_data();
    void oddAnswersGiveNoStretch();
    void groupingIsAUnion_data();
    void groupingIsAUnion();
    void rebuildsWhileTheRecordingGrows_data();
    void rebuildsWhileTheRecordingGrows();
    void waitsForARecordingJustBehind_data();
    void waitsForARecordingJustBehind();
    void retryForALeftEventIsDropped();
    void nothingThrownEscapes_data();
    void nothingThrownEscapes();
    void playerBelowIdleIsLeftAlone();
    void stopAndStart();
    void parameters();
    void relaysAndIgnoresEmptyFrames();
};

void ImagePlaybackSectionTest::initTestCase()
{
    // Keeps the user's own files and settings out of the run by redirecting the standard paths.
    QStandardPaths::setTestModeEnabled(true);
    // The error texts show local times: two hours east of UTC, without daylight saving.
    qputenv("TZ", "UTC-2");
    // Makes the C library take over the changed TZ. POSIX offsets count westwards, so the minus
    // sign gives a zone ahead of UTC.
    tzset();
    // The frames, errors and parameters cross threads and are stored by the spies, which needs
    // their types registered before the first fixture.
    Hv::Tool::Initializer::RegisterTypes();
}

void ImagePlaybackSectionTest::scenarios_data()
{
    // Actions: "time <ms from T0>", "index <n>", "offset <n>"; after each the strips
    // asked for are waited for.
    QTest::addColumn<QStringList>("actions");
    // The commands expected at the player over the whole row, in the notation of Show.
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QList<qint64>>("events");
    QTest::addColumn<int>("recorderAsked");
    QTest::addColumn<QString>("error");
    // The event index expected when no strip came. Rows with a strip do not use it, as the strip's
    // own number decides there.
    QTest::addColumn<int>("currentIndex");

    // The event at 1000 with 500 ms on either side, which lies wholly in A (0..2000). Several rows
    // begin with it.
    const QStringList first = {QStringLiteral("Resume"), QStringLiteral("7 0 500..1500 A"),
                               QStringLiteral("5")};

    QTest::newRow("event inside one file")
        << QStringList{QStringLiteral("time 1000")} << first << QList<qint64>{1000} << 0 << QString() << 0;
    // The segment 1500..2500 crosses from A to B. The stretches end and start with the files, so
    // the 40 ms between 2000 and 2040 belong to neither.
    QTest::newRow("event across two files")
        << QStringList{QStringLiteral("time 2000")}
        << QStringList{QStringLiteral("Resume"), QStringLiteral("7 0 1500..2000 A"),
                       QStringLiteral("7 1 2040..2500 B"), QStringLiteral("5")}
        << QList<qint64>{2000} << 0 << QString() << 0;
    // The segment runs to 12300 but C ends at 12000. The recorder is asked for the rest; it has
    // nothing, and the strip is shown as far as the file goes.
    QTest::newRow("event at the end of the last file: the recorder is asked")
        << QStringList{QStringLiteral("time 11800")}
        << QStringList{QStringLiteral("Resume"), QStringLiteral("7 0 11300..12000 C"), QStringLiteral("5")}
        << QList<qint64>{11800} << 1 << QString() << 0;
    // 5500..6500 lies between B and C, so no stretch is sent, though Resume has already gone out.
    // T0 is 22:13:20 UTC; two hours and 5.5 seconds on give the 00.13.25:500 of the text.
    QTest::newRow("event in the gap, recorder idle")
        << QStringList{QStringLiteral("time 6000")} << QStringList{QStringLiteral("Resume")}
        << QList<qint64>{6000} << 1
        << QStringLiteral(
               "Video not found for time interval 2023.11.15 00.13.25:500 - 2023.11.15 00.13.26:500")
        << 0;
    // The viewer still looks at the first event, so the second is listed and counted but not
    // built.
    QTest::newRow("a second event waits")
        << QStringList{QStringLiteral("time 1000"), QStringLiteral("time 3000")} << first
        << QList<qint64>{1000, 3000} << 0 << QString() << 0;
    // The event that waited is built when the viewer goes to it: B holds the whole of 2500..3500.
    QTest::newRow("an index seek builds the event")
        << QStringList{QStringLiteral("time 1000"), QStringLiteral("time 3000"), QStringLiteral("index 1")}
        << first +
               QStringList{QStringLiteral("Resume"), QStringLiteral("7 0 2500..3500 B"), QStringLiteral("5")}
        << QList<qint64>{1000, 3000} << 0 << QString() << 1;
    // One event is listed, so index 1 names nothing: no command, no error and no change to the
    // list.
    QTest::newRow("an index beyond the list is ignored")
        << QStringList{QStringLiteral("time 1000"), QStringLiteral("index 1")} << first << QList<qint64>{1000}
        << 0 << QString() << 0;
    // Once index 1 has been sought, the event that lands at index 2 is built at once. The next
    // one, at index 3, waits again: being built by a time seek does not move the mark.
    QTest::newRow("the event after the highest sought is built at once")
        << QStringList{QStringLiteral("time 1000"), QStringLiteral("time 3000"), QStringLiteral("index 1"),
                       QStringLiteral("time 11000"), QStringLiteral("time 11500")}
        << first +
               QStringList{
                   QStringLiteral("Resume"), QStringLiteral("7 0 2500..3500 B"),   QStringLiteral("5"),
                   QStringLiteral("Resume"), QStringLiteral("7 0 10500..11500 C"), QStringLiteral("5")}
        << QList<qint64>{1000, 3000, 11000, 11500} << 0 << QString() << 2;
    // The viewer goes back to index 0, yet the new event at index 2 is still built: the mark stays
    // at 1.
    QTest::newRow("seeking back does not raise the highest")
        << QStringList{QStringLiteral("time 1000"), QStringLiteral("time 3000"), QStringLiteral("index 1"),
                       QStringLiteral("index 0"), QStringLiteral("time 11000")}
        << first +
               QStringList{
                   QStringLiteral("Resume"), QStringLiteral("7 0 2500..3500 B"),   QStringLiteral("5"),
                   QStringLiteral("Resume"), QStringLiteral("7 0 500..1500 A"),    QStringLiteral("5"),
                   QStringLiteral("Resume"), QStringLiteral("7 0 10500..11500 C"), QStringLiteral("5")}
        << QList<qint64>{1000, 3000, 11000} << 0 << QString() << 2;
    // The current time is the strip's first line, where the segment starts.
    QTest::newRow("an offset lists the current time as an event")
        << QStringList{QStringLiteral("time 1000"), QStringLiteral("offset 3")} << first
        << QList<qint64>{1000, 500} << 0 << QString() << 0;
    // scenarios passes an offset of 25 along with the time, and the result is the same as for a
    // plain time seek.
    QTest::newRow("the time-and-offset seek is a time seek")
        << QStringList{QStringLiteral("timeoffset 1000")} << first << QList<qint64>{1000} << 0 << QString()
        << 0;
}

void ImagePlaybackSectionTest::scenarios()
{
    QFETCH(QStringList, actions);
    QFETCH(QStringList, sent);
    QFETCH(QList<qint64>, events);
    QFETCH(int, recorderAsked);
    QFETCH(QString, error);
    QFETCH(int, currentIndex);

    Fixture fixture;
    for (const QString& action : actions)
    {
        // An action is a verb and a number. For the time verbs the number is milliseconds from T0,
        // for index and offset it is used as it stands.
        const QStringList words = action.split(QLatin1Char(' '));
        const qint64 value = words.at(1).toLongLong();
        if (words.at(0) == QLatin1String("time"))
            fixture.section.SeekPlaybackFrameByTime(At(value));
        else if (words.at(0) == QLatin1String("timeoffset"))
            fixture.section.SeekPlaybackFrameByTimeAndOffset(At(value), 25);
        else if (words.at(0) == QLatin1String("index"))
            fixture.section.SeekPlaybackFrameByIndex(qulonglong(value));
        else if (words.at(0) == QLatin1String("offset"))
            fixture.section.SetPlaybackOffset(int(value), int(value));
        // Waiting after each action fixes the order of events: an offset seek, for example, lists
        // the current time, which is known once the strip has arrived.
        QTRY_VERIFY(fixture.StripsBack());
    }

    QCOMPARE(fixture.Sent(), sent);
    QList<qint64> listed;
    for (qulonglong event : fixture.section.GetEvents())
        listed << Milliseconds(event);
    QCOMPARE(listed, events);
    // Every event listed was announced as the viewer's frame count.
    QCOMPARE(fixture.parameters.count(), events.size());
    // The last announcement carries the full count, and the player's own parameters hold the same
    // number.
    QCOMPARE(fixture.parameters.last().at(0).value<Bucket>().GetInt(QStringLiteral("Frames")), events.size());
    QCOMPARE(fixture.Player()->GetParameters().GetInt(QStringLiteral("Frames")), events.size());

    const QList<ControlFrame> asked = fixture.recorder.Requests();
    QCOMPARE(asked.size(), recorderAsked);
    for (const ControlFrame& request : asked)
    {
        QCOMPARE(request.Type, ControlFrameType::SeekByTime);
        // The recorder is asked for the event's own time, not for the start of the segment. In
        // rows that ask it, the event sought is the last one listed.
        QCOMPARE(quint64(request.Time), fixture.section.GetEvents().last());
    }

    // A strip is asked for once, after its stretches, so the number of 5 lines is the number of
    // strips.
    const int strips = CountOf(sent, QStringLiteral("5"));
    QCOMPARE(fixture.frames.count(), strips);
    // Playback starts with a strip that arrives. A seek that found no video leaves the application
    // Ready.
    QCOMPARE(fixture.controller.GetApplicationStatus(),
             strips > 0 ? ApplicationStatus::Playback : ApplicationStatus::Ready);
    if (error.isEmpty())
    {
        QCOMPARE(fixture.errors.count(), 0);
    }
    else
    {
        QCOMPARE(fixture.errors.count(), 1);
        // Error 4010 is the answer when neither index nor recorder yields a stretch; its text
        // names the interval in local time.
        QCOMPARE(ErrorAt(fixture.errors, 0).Code, 4010);
        QCOMPARE(ErrorAt(fixture.errors, 0).Text, error);
    }

    // The strip is relayed with the events of the moment it arrived.
    if (strips > 0)
    {
        const DeviceFrame strip = FrameAt(fixture.frames, strips - 1);
        QCOMPARE(strip.Kind, 2);
        QCOMPARE(strip.Id, qint64(0));
        Bucket metadata = strip.Metadata;
        Bucket relayed = metadata.GetCategory(QStringLiteral("Events"));
        // The events are stored under their positions in the list, so the key 0 holds the first
        // one.
        QVERIFY(relayed.GetULongLong(QStringLiteral("0")) == At(events.first()));
        // The current time is the strip's first line, for the event at 1000 therefore 500.
        QCOMPARE(fixture.section.GetCurrentTime(), strip.Timestamps.first());
        // Seeking clears the list: it holds the one segment of the event shown.
        QCOMPARE(fixture.section.GetSegments().size(), 1);
    }
    // The double answers with frame number 0: the current index follows the strip
    // relayed last, or the event sought when none came.
    QCOMPARE(fixture.section.GetCurrentIndex(), strips > 0 ? 0 : currentIndex);
}

// Looks into the commands themselves, which Show reduces to a line: the time they carry, the
// file's description and the empty category for events.
void ImagePlaybackSectionTest::commandsCarryTheFileAndAnEmptyEventList()
{
    Fixture fixture;
    fixture.section.SeekPlaybackFrameByTime(At(1000));
    QTRY_VERIFY(fixture.StripsBack());
    // The second strip's commands carry the first strip's first line as their time.
    fixture.section.SeekPlaybackFrameByTime(At(3000));
    // The event at 3000 was listed but not built, so it takes an index seek to get a second strip.
    fixture.section.SeekPlaybackFrameByIndex(1);
    QTRY_VERIFY(fixture.StripsBack());

    const QList<ControlFrame> commands = fixture.Player()->Commands();
    QList<ControlFrame> stretches;
    for (const ControlFrame& command : commands)
    {
        if (command.Type == ControlFrameType::SegmentsByTime)
            stretches << command;
    }
    QCOMPARE(stretches.size(), 2);
    // No strip had arrived when the first command was made, so the current time was still 0.
    QCOMPARE(stretches.at(0).Time, qint64(0));
    QCOMPARE(quint64(stretches.at(1).Time), At(500));
    for (const ControlFrame& stretch : stretches)
    {
        QCOMPARE(stretch.Index, 0);
        Bucket data = stretch.Data;
        QVERIFY(data.IsCategoryExist(QStringLiteral("Events")));
        // The category has to exist although it is empty.
        QCOMPARE(data.GetCategory(QStringLiteral("Events")).GetCount(), 0);
        // The stretch's data can be read as a file description: the command holds the file's
        // fields beside the start and end of the segment.
        const VideoFileParameters file(data);
        QVERIFY(bool(file.Healty));
        QCOMPARE(int(file.Framerate), 25);
    }
    // This is the end of file B, 4000, not the end of the stretch, 3500: clipping does not change
    // the file's own times.
    QCOMPARE(VideoFileParameters(stretches.at(1).Data).EndTime, At(4000));
    // The strip holds one line per 10 ms of the stretch, ends included.
    QCOMPARE(FrameAt(fixture.frames, 0).Width, 101);
    // Time runs along the width: 500 to 1500 in steps of 10 ms gives 101 columns. The height is
    // the length of one line.
    QCOMPARE(FrameAt(fixture.frames, 0).Height, ImagePlayerDouble::LineWidth);
    // The second event less the margin, 3000 - 500.
    QCOMPARE(FrameAt(fixture.frames, 1).Timestamps.first(), At(2500));
}

// The margin is 500000 microseconds on either side. The times are unsigned, so the sums have to
// stop at 0 and at the largest value instead of wrapping round.
void ImagePlaybackSectionTest::segmentBounds_data()
{
    QTest::addColumn<quint64>("event");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<quint64>("end");

    constexpr quint64 top = std::numeric_limits<quint64>::max();
    QTest::newRow("ordinary") << At(1000) << At(500) << At(1500);
    // 200000 - 500000 would wrap to a huge start; it is held at 0, while the end is 200000 +
    // 500000.
    QTest::newRow("below the margin starts at 0") << quint64(200000) << quint64(0) << quint64(700000);
    QTest::newRow("exactly the margin") << quint64(500000) << quint64(0) << quint64(1000000);
    // Adding the margin to an event 100 below the top would overflow, so the end stays at the top.
    // The start is top - 100 - 500000.
    QTest::newRow("near the top ends at the largest time") << top - 100 << top - 500100 << top;
}

void ImagePlaybackSectionTest::segmentBounds()
{
    QFETCH(quint64, event);
    QFETCH(quint64, start);
    QFETCH(quint64, end);

    Fixture fixture;
    fixture.section.SeekPlaybackFrameByTime(event);
    const QList<ControlFrame> requests = fixture.index.Requests();
    // Checked without waiting: the index is asked within the call to seek.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0).Type, ControlFrameType::SegmentsByTime);
    QCOMPARE(requests.at(0).Data.GetULongLong(QStringLiteral("SegmentStartTime")), start);
    QCOMPARE(requests.at(0).Data.GetULongLong(QStringLiteral("SegmentEndTime")), end);
    const ImageSegments segments = fixture.section.GetSegments();
    QCOMPARE(segments.size(), 1);
    QCOMPARE(segments.at(0).StartTime, start);
    // The event keeps its time even where the segment was cut, so it need not lie in the middle.
    QCOMPARE(segments.at(0).EventTime, event);
    QCOMPARE(segments.at(0).EndTime, end);
    // The ordinary row still has a strip under way. Waiting for it keeps the fixture from being
    // torn down in the middle of an exchange.
    QTRY_VERIFY(fixture.StripsBack());
}

// An answer has to overlap the segment 500..1500 to give a stretch. One that lies outside it, or
// ends before it starts, counts as no video.
void ImagePlaybackSectionTest::oddAnswersGiveNoStretch_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<QStringList>("sent");

    // The event at 1000: its segment runs from 500 to 1500.
    const QStringList nothing = {QStringLiteral("Resume")};
    QTest::newRow("index: end before start") << "index" << qint64(1200) << qint64(800) << nothing;
    QTest::newRow("index: after the segment") << "index" << qint64(1600) << qint64(4000) << nothing;
    QTest::newRow("index: before the segment") << "index" << qint64(-3000) << qint64(400) << nothing;
    // The file runs from -3000 to 700; cut to the segment, 500..700 is left.
    QTest::newRow("index: overlapping the start")
        << "index" << qint64(-3000) << qint64(700)
        << QStringList{QStringLiteral("Resume"), QStringLiteral("7 0 500..700 X"), QStringLiteral("5")};
    QTest::newRow("recorder: end before start") << "recorder" << qint64(1200) << qint64(800) << nothing;
    QTest::newRow("recorder: after the segment") << "recorder" << qint64(1600) << qint64(4000) << nothing;
}

void ImagePlaybackSectionTest::oddAnswersGiveNoStretch()
{
    QFETCH(QString, who);
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(QStringList, sent);

    Fixture fixture;
    const Bucket file = Describe({QStringLiteral("X"), start, end});
    if (who == QLatin1String("index"))
    {
        // This answer ignores the range asked for, so the index can return a file that Cover would
        // have left out.
        fixture.index.SetAnswer(
            [file](const ControlFrame&)
            {
                Bucket answer;
                answer.AddCategory(QStringLiteral("Segment0"), file);
                return answer;
            });
    }
    else
    {
        // With an empty index the recorder is the one source left. It answers with the description
        // itself, not with a category per file.
        fixture.index.SetAnswer([](const ControlFrame&) { return Bucket(); });
        fixture.recorder.SetAnswer([file](const ControlFrame&) { return file; });
    }
    fixture.section.SeekPlaybackFrameByTime(At(1000));
    QTRY_VERIFY(fixture.StripsBack());
    QCOMPARE(fixture.Sent(), sent);
    // More than the single Resume means that a stretch was sent, and then no error may be
    // reported. Otherwise exactly one 4010 is due.
    QCOMPARE(fixture.errors.count(), sent.size() > 1 ? 0 : 1);
    if (sent.size() == 1)
        QCOMPARE(ErrorAt(fixture.errors, 0).Code, 4010);
}

// The list stays sorted and free of overlaps. An added span takes in what it overlaps or touches
// and runs from the smallest start to the largest end.
void ImagePlaybackSectionTest::groupingIsAUnion_data()
{
    QTest::addColumn<Spans>("held");
    QTest::addColumn<Span>("added");
    QTest::addColumn<Spans>("result");

    QTest::newRow("into an empty list") << Spans{} << Span{10, 20} << Spans{{10, 20}};
    QTest::newRow("before every entry") << Spans{{30, 40}} << Span{10, 20} << Spans{{10, 20}, {30, 40}};
    QTest::newRow("after every entry") << Spans{{10, 20}} << Span{30, 40} << Spans{{10, 20}, {30, 40}};
    // Touches neither neighbour, so it is put between them and the order is kept.
    QTest::newRow("between two entries")
        << Spans{{10, 20}, {50, 60}} << Span{30, 40} << Spans{{10, 20}, {30, 40}, {50, 60}};
    QTest::newRow("inside an entry") << Spans{{10, 40}} << Span{20, 30} << Spans{{10, 40}};
    QTest::newRow("the same times") << Spans{{10, 40}} << Span{10, 40} << Spans{{10, 40}};
    // The literal rules would give 10..40 here, cutting the entry's end off.
    QTest::newRow("reaching over an entry's start") << Spans{{20, 50}} << Span{10, 40} << Spans{{10, 50}};
    QTest::newRow("over a whole entry") << Spans{{20, 30}} << Span{10, 40} << Spans{{10, 40}};
    QTest::newRow("over the end of an entry") << Spans{{10, 30}} << Span{20, 40} << Spans{{10, 40}};
    // 15..55 reaches into 10..20 and 50..60 and covers 30..40. The three become 10..60, while
    // 80..90 is untouched.
    QTest::newRow("joining entries") << Spans{{10, 20}, {30, 40}, {50, 60}, {80, 90}} << Span{15, 55}
                                     << Spans{{10, 60}, {80, 90}};
    // The new span starts before both entries and ends inside the second, whose end at 70 has to
    // survive.
    QTest::newRow("joining entries from before them")
        << Spans{{20, 30}, {40, 70}} << Span{10, 45} << Spans{{10, 70}};
    // Equal ends are enough: 20..30 closes the gap between 10..20 and 30..40.
    QTest::newRow("touching entries join") << Spans{{10, 20}, {30, 40}} << Span{20, 30} << Spans{{10, 40}};
}

void ImagePlaybackSectionTest::groupingIsAUnion()
{
    QFETCH(Spans, held);
    QFETCH(Span, added);
    QFETCH(Spans, result);

    ImageSegments segments;
    for (const Span& span : held)
        segments << Segment(span.first, span.second);
    // The list is changed in place.
    SectionUnderTest::GroupSegments(segments, Segment(added.first, added.second));
    Spans merged;
    // Start and end alone are compared, so the table says nothing about the event time of a merged
    // entry.
    for (const ImageSegment& segment : segments)
        merged << Span{segment.StartTime, segment.EndTime};
    QCOMPARE(merged, result);
}

// The segment is 19500..20500. At a growth of 300 the looks find the end at 20100, 20400 and
// 20700; the last lies past the segment, so the third strip is cut at 20500 and no further look
// follows.
void ImagePlaybackSectionTest::rebuildsWhileTheRecordingGrows_data()
{
    QTest::addColumn<ModuleStatus>("recorderStatus");
    QTest::addColumn<qint64>("growth");
    QTest::addColumn<QStringList>("strips");

    // The event at 20000 lies in the file being recorded, begun at 18000 and recorded up
    // to 20100 at the first look; it grows by growth milliseconds at each further look.
    QTest::newRow("recording: rebuilt until covered")
        << ModuleStatus::Running << qint64(300)
        << QStringList{QStringLiteral("7 0 19500..20100 R"), QStringLiteral("7 0 19500..20400 R"),
                       QStringLiteral("7 0 19500..20500 R")};
    // The second look finds the same end as the first. The recording no longer grows, so the
    // section stops after showing the strip twice.
    QTest::newRow("recording stopped short: shown as it is")
        << ModuleStatus::Running << qint64(0)
        << QStringList{QStringLiteral("7 0 19500..20100 R"), QStringLiteral("7 0 19500..20100 R")};
    // Growth is scripted here too, but a recorder that is not running leads to no second look.
    QTest::newRow("recorder idle: shown once")
        << ModuleStatus::Idle << qint64(300) << QStringList{QStringLiteral("7 0 19500..20100 R")};
}

void ImagePlaybackSectionTest::rebuildsWhileTheRecordingGrows()
{
    QFETCH(ModuleStatus, recorderStatus);
    QFETCH(qint64, growth);
    QFETCH(QStringList, strips);

    Fixture fixture;
    fixture.recorder.SetStatus(recorderStatus);
    // What the section's thread did, in order: L the recorder answered a look, S a strip
    // came back through the section, . the pace timer ticked once or more.
    QString happened;
    // Gathered over all looks and checked at the end, since a failed comparison inside the answer
    // could not end the test.
    bool looksOnTheSectionsThread = true;
    int looks = 0;
    fixture.recorder.SetAnswer(
        [&](const ControlFrame& request)
        {
            happened += QLatin1Char('L');
            looksOnTheSectionsThread =
                looksOnTheSectionsThread && QThread::currentThread() == fixture.section.thread();
            // looks is raised after its use, so the first look gets 20100 with no growth added.
            VideoFileParameters file = Describe({QStringLiteral("R"), 18000, 20100 + growth * looks++});
            if (quint64(request.Time) > quint64(file.EndTime))
                file.Healty = false;
            return Bucket(file);
        });
    connect(&fixture.section, &ImagePlaybackSection::NewFrame, this, [&] { happened += QLatin1Char('S'); });

    // A timer of the section's thread, due long before any rebuild: it ticks between a
    // strip and the next look unless the section held its thread until the recording grew.
    QTimer pace;
    // Ticks in a row are written as one dot, so the text shows whether the loop ran between two
    // steps and not how often.
    connect(&pace, &QTimer::timeout,
            [&]
            {
                if (!happened.endsWith(QLatin1Char('.')))
                    happened += QLatin1Char('.');
            });
    pace.start(20);

    fixture.section.SeekPlaybackFrameByTime(At(20000));
    // Until the last strip is in and nothing more is due.
    QTRY_VERIFY_WITH_TIMEOUT(fixture.frames.count() >= strips.size() && fixture.StripsBack() &&
                                 !fixture.section.IsRebuildPending(),
                             10000);
    // Nothing is pending any more, so a strip too many would show here.
    QCOMPARE(fixture.frames.count(), strips.size());

    QStringList shown;
    for (const QString& line : fixture.Sent())
    {
        if (line.startsWith(QLatin1Char('7')))
            shown << line;
    }
    QCOMPARE(shown, strips);
    // A rebuild sends stretches and a request again, but not another Resume.
    QCOMPARE(fixture.Player()->Count(QStringLiteral("Resume")), 1);
    QCOMPARE(fixture.errors.count(), 0);

    QVERIFY(looksOnTheSectionsThread);
    // One look per strip, each strip back before the next look.
    QCOMPARE(QString(happened).remove(QLatin1Char('.')), QStringLiteral("LS").repeated(strips.size()));
    // The timer is due every 20 ms. An S followed directly by an L would mean that no tick got
    // through, as when the thread sleeps until the recording has grown.
    QVERIFY2(!happened.contains(QStringLiteral("SL")),
             qPrintable(QStringLiteral("the section looked again without returning to its event loop: %1")
                            .arg(happened)));
}

// Here the recording has not reached the event yet. A small lag is waited for; a large one or an
// empty answer gives 4010 at once. The value -1 stands for the empty answer.
void ImagePlaybackSectionTest::waitsForARecordingJustBehind_data()
{
    QTest::addColumn<qint64>("behind");
    QTest::addColumn<int>("looks");
    QTest::addColumn<int>("error");

    // The first look finds the recording behind the event; the next finds it past.
    QTest::newRow("200 ms behind: looked at again") << qint64(200) << 2 << 0;
    // The file ends at 20000 - 3500 = 16500. Although the recorder is running, one look is made
    // and the error follows.
    QTest::newRow("beyond the wait limit: not waited for") << qint64(3500) << 1 << 4010;
    QTest::newRow("ahead of nothing: an empty answer") << qint64(-1) << 1 << 4010;
}

void ImagePlaybackSectionTest::waitsForARecordingJustBehind()
{
    QFETCH(qint64, behind);
    QFETCH(int, looks);
    QFETCH(int, error);

    Fixture fixture;
    fixture.recorder.SetStatus(ModuleStatus::Running);
    int looked = 0;
    fixture.recorder.SetAnswer(
        [&](const ControlFrame&)
        {
            // From the second look on the recording reaches 20600, past the segment's end at
            // 20500, so one more look is enough.
            if (looked++ > 0 && behind >= 0)
                return Bucket(Describe({QStringLiteral("R"), 15000, 20600}));
            if (behind < 0)
                return Bucket();
            VideoFileParameters file = Describe({QStringLiteral("R"), 15000, 20000 - behind});
            // The file ends before the event, at 19800 for a lag of 200, and the description says
            // so by not being healthy.
            file.Healty = false;
            return Bucket(file);
        });

    QElapsedTimer clock;
    clock.start();
    fixture.section.SeekPlaybackFrameByTime(At(20000));
    if (error != 0)
    {
        // No waiting here: the error is reported before the seek returns.
        QCOMPARE(fixture.errors.count(), 1);
        QCOMPARE(ErrorAt(fixture.errors, 0).Code, error);
        QCOMPARE(looked, looks);
        QCOMPARE(fixture.Sent(), QStringList{QStringLiteral("Resume")});
        return;
    }
    // Nothing is shown until the recording had time to reach the event.
    QCOMPARE(fixture.Sent(), QStringList{QStringLiteral("Resume")});
    QTRY_COMPARE(fixture.frames.count(), 1);
    // The second look may come no sooner than twice the lag, here 400 ms for a recording 200 ms
    // behind.
    QVERIFY(clock.elapsed() >= 2 * behind);
    QCOMPARE(looked, looks);
    // A single strip that covers the whole segment: no partial one was shown before it.
    QCOMPARE(fixture.Sent(), (QStringList{QStringLiteral("Resume"), QStringLiteral("7 0 19500..20500 R"),
                                          QStringLiteral("5")}));
    QCOMPARE(fixture.errors.count(), 0);
}

// The event at 20000 is shown short, as its file ends at 20100, so a rebuild is due. The viewer
// then leaves for the event at 1000, and the late retry must not bring the first event back.
void ImagePlaybackSectionTest::retryForALeftEventIsDropped()
{
    Fixture fixture;
    fixture.recorder.SetStatus(ModuleStatus::Running);
    fixture.recorder.SetAnswer(
        [](const ControlFrame& request)
        {
            VideoFileParameters file = Describe({QStringLiteral("R"), 18000, 20100});
            // Computed from the time asked for, so the file counts as healthy just for an event
            // that lies inside it.
            file.Healty = quint64(request.Time) >= quint64(file.StartTime) &&
                          quint64(request.Time) <= quint64(file.EndTime);
            return Bucket(file);
        });
    fixture.section.SeekPlaybackFrameByTime(At(20000));
    // Second in the list and not sought by index yet, so it is listed without being built.
    fixture.section.SeekPlaybackFrameByTime(At(1000));
    QTRY_VERIFY(fixture.StripsBack());
    // The viewer moves to the other event before the retry of the first one is due.
    fixture.section.SeekPlaybackFrameByIndex(1);
    QTRY_VERIFY(fixture.StripsBack());
    const QStringList before = fixture.Sent();
    // Emitting the signal by hand runs the retry now instead of when its timer is due. It has been
    // handled when emit returns, so the comparison needs no wait. The event at 20000 is not the
    // one shown, and nothing is sent.
    emit fixture.section.AddSegmentByTimeRetry(At(20000));
    QCOMPARE(fixture.Sent(), before);
    // A retry of the event shown now builds it again, keeping the one segment.
    emit fixture.section.AddSegmentByTimeRetry(At(1000));
    QCOMPARE(fixture.Sent(), before + (QStringList{QStringLiteral("7 0 500..1500 A"), QStringLiteral("5")}));
    QCOMPARE(fixture.section.GetSegments().size(), 1);
    // The first event's retry, still due when the viewer moved, comes to nothing.
    QTRY_VERIFY(fixture.StripsBack() && !fixture.section.IsRebuildPending());
    // The two lines more are the stretch and the request of the retry for the event at 1000; the
    // first event's own retry added none.
    QCOMPARE(fixture.Sent().size(), before.size() + 2);
}

// An error record keeps its code, while anything else thrown by the index is reported as 4000. The
// search goes on after that, finds no video and adds 4010.
void ImagePlaybackSectionTest::nothingThrownEscapes_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("strips");

    QTest::newRow("index throws an error record") << "index"
                                                  << "error" << QList<int>{3100, 4010} << 0;
    QTest::newRow("index throws the integer 1") << "index"
                                                << "integer" << QList<int>{4000, 4010} << 0;
    QTest::newRow("index throws a standard exception") << "index"
                                                       << "standard" << QList<int>{4000, 4010} << 0;
    // The recorder is only asked in case it holds the file: its failure is traced.
    QTest::newRow("recorder throws an error record") << "recorder"
                                                     << "error" << QList<int>{4010} << 0;
    // Neither 4000 nor the thrown error shows up: what is reported is that no video was found.
    QTest::newRow("recorder throws the integer 1") << "recorder"
                                                   << "integer" << QList<int>{4010} << 0;
    // A queued seek that failed is reported by the next one, which goes ahead all the same.
    QTest::newRow("player's earlier seek failed") << "player"
                                                  << "error" << QList<int>{3100} << 1;
}

void ImagePlaybackSectionTest::nothingThrownEscapes()
{
    QFETCH(QString, who);
    QFETCH(QString, what);
    QFETCH(QList<int>, codes);
    QFETCH(int, strips);

    Fixture fixture;
    // The return type is spelled out because the body has no return statement; it would be taken
    // as void and not fit the answer's type.
    auto thrower = [what](const ControlFrame&) -> Bucket
    {
        if (what == QLatin1String("error"))
            throw ErrorHandler(nullptr, 3100, QStringLiteral("scripted"), true);
        if (what == QLatin1String("integer"))
            throw 1;
        throw std::runtime_error("scripted");
    };
    if (who == QLatin1String("index"))
        fixture.index.SetAnswer(thrower);
    else if (who == QLatin1String("recorder"))
        fixture.recorder.SetAnswer(thrower);

    if (who == QLatin1String("player"))
    {
        // The stretch is accepted and the request for the strip fails, so the first event brings
        // no strip.
        fixture.Player()->FailNextSeek(ControlFrameType::RequestResult, 3100);
        fixture.section.SeekPlaybackFrameByTime(At(1000));
        // The failed request for the strip has run on the player's thread.
        QTRY_COMPARE(fixture.Player()->Seeks(), 2);
        // The player notes the failure once the seek has returned on its thread: a call
        // queued there behind the seek runs after that.
        QMetaObject::invokeMethod(fixture.Player(), [] {}, Qt::BlockingQueuedConnection);
        // The second event is listed here and built by the index seek below; its commands are the
        // next ones queued, and they bring the earlier failure to light.
        fixture.section.SeekPlaybackFrameByTime(At(3000));
        fixture.section.SeekPlaybackFrameByIndex(1);
    }
    else
    {
        // 6000 lies in the gap between B and C, so the index finds nothing and the recorder is
        // asked as well.
        fixture.section.SeekPlaybackFrameByTime(At(6000));
    }
    QTRY_COMPARE(fixture.frames.count(), strips);
    // A failed queued seek is reported by every queued seek until one has run well:
    // one report or two, as the player's thread keeps up.
    QList<int> reported;
    for (int number = 0; number < fixture.errors.count(); ++number)
    {
        const int code = ErrorAt(fixture.errors, number).Code;
        // Repeats of the code reported last are dropped, so one report of 3100 and two in a row
        // compare alike.
        if (reported.isEmpty() || reported.last() != code)
            reported << code;
    }
    QCOMPARE(reported, codes);
    QTRY_COMPARE(fixture.frames.count(), strips);
    QCOMPARE(fixture.controller.GetApplicationStatus(),
             strips > 0 ? ApplicationStatus::Playback : ApplicationStatus::Ready);
}

void ImagePlaybackSectionTest::playerBelowIdleIsLeftAlone()
{
    // A fresh fixture per status, so that no event or command is left over from the one before.
    for (ModuleStatus status : {ModuleStatus::Placeholder, ModuleStatus::Failed, ModuleStatus::Standby})
    {
        Fixture fixture;
        fixture.Player()->SetStatus(status);
        fixture.section.SeekPlaybackFrameByTime(At(1000));
        fixture.section.SeekPlaybackFrameByIndex(0);
        fixture.section.SetPlaybackOffset(0, 3);
        // The seeks are dropped at the very start: the event is not even listed and the index is
        // not asked.
        QVERIFY(fixture.section.GetEvents().isEmpty());
        QCOMPARE(fixture.parameters.count(), 0);
        QVERIFY(fixture.index.Requests().isEmpty());
        QVERIFY(fixture.Sent().isEmpty());
    }

    // A player without a worker thread throws the integer 1 on a queued seek: reported,
    // never thrown on.
    Test::SectionController controller;
    AnsweringProcessor player;
    AnsweringProcessor index;
    AnsweringProcessor recorder;
    index.SetAnswer([](const ControlFrame& request) { return Cover(Recordings, request); });
    ImagePlaybackSection section(&controller, &player, &index, &recorder);
    QSignalSpy errors(&section, &ImagePlaybackSection::ErrorOccurred);
    section.SeekPlaybackFrameByTime(At(1000));
    // The seek returns normally, and the thrown integer has become a single error record with code
    // 4000.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(ErrorAt(errors, 0).Code, 4000);
}

void ImagePlaybackSectionTest::stopAndStart()
{
    Fixture fixture;
    // Idle: nothing to stop.
    fixture.section.StopPlayback();
    // With nothing playing, the start, pause and resume calls send the player nothing either.
    fixture.section.StartPlayback(QStringLiteral("/recordings/A.kel"));
    fixture.section.PausePlayback(ControlFrame());
    fixture.section.ResumePlayback(ControlFrame());
    QVERIFY(fixture.Sent().isEmpty());
    QCOMPARE(fixture.controller.GetApplicationStatus(), ApplicationStatus::Ready);

    // A strip has to arrive first, as it is what turns the application status to Playback.
    fixture.section.SeekPlaybackFrameByTime(At(1000));
    QTRY_VERIFY(fixture.StripsBack());
    QCOMPARE(fixture.controller.GetApplicationStatus(), ApplicationStatus::Playback);
    fixture.Player()->SetStatus(ModuleStatus::Running);
    // StartPlayback ends the strips: the player is sent Stop and the application goes back to
    // Ready.
    fixture.section.StartPlayback();
    QCOMPARE(fixture.Player()->Count(QStringLiteral("Stop")), 1);
    QCOMPARE(fixture.controller.GetApplicationStatus(), ApplicationStatus::Ready);
    fixture.Player()->SetStatus(ModuleStatus::Ready);
    // A player that is merely Ready is stopped too, although the application status had already
    // returned.
    fixture.section.StopPlayback();
    QCOMPARE(fixture.Player()->Count(QStringLiteral("Stop")), 2);
    // The one Resume came from the seek; ResumePlayback and PausePlayback at the beginning added
    // nothing.
    QCOMPARE(fixture.Player()->Count(QStringLiteral("Resume")), 1);
    QCOMPARE(fixture.Player()->Count(QStringLiteral("Pause")), 0);
}

void ImagePlaybackSectionTest::parameters()
{
    Fixture fixture;
    Bucket settings;
    settings.Add(QStringLiteral("Brightness"), 5);
    // Puts a Brightness into the player beforehand, so that the test sees an existing value
    // replaced.
    fixture.Player()->SetParameters(settings);

    auto parameter = [](ParameterName name, double value)
    {
        Hv::Entity::Parameter made = Hv::Entity::ParametersLibrary::GetParameter(name);
        made.Value = value;
        return made;
    };
    // The fraction is cut off, not rounded: -30.7 becomes -30 and 250.9 becomes 250.
    fixture.section.SetParameter(parameter(ParameterName::Brightness, -30.7));
    fixture.section.SetParameter(parameter(ParameterName::Contrast, 250.9));
    // Not a setting of the playback: the value is dropped and no key is written for it.
    fixture.section.SetParameter(parameter(ParameterName::Gain, 7));
    Bucket held = fixture.Player()->GetParameters();
    // Written by key, beyond the settings view's range, with no change flag.
    QCOMPARE(held.GetInt(QStringLiteral("Brightness")), -30);
    QCOMPARE(held.GetInt(QStringLiteral("Contrast")), 250);
    QVERIFY(!held.IsExist(QStringLiteral("BrightnessChanged")));
    QVERIFY(!held.IsExist(QStringLiteral("ContrastChanged")));
    QVERIFY(!held.IsExist(QStringLiteral("Gain")));

    // Name 1 sets both spacings and seeks the current time (0 before any strip).
    fixture.section.SetParameter(parameter(ParameterName::RecordingOffset, 2.9));
    held = fixture.Player()->GetParameters();
    QCOMPARE(held.GetInt(QStringLiteral("SpacingBefore")), 2);
    QCOMPARE(held.GetInt(QStringLiteral("SpacingAfter")), 2);
    // No strip has arrived yet, so the time listed is 0 and not a time from the recordings.
    QCOMPARE(fixture.section.GetEvents(), QList<qulonglong>{0});
    // Two different values show that before and after are not mixed up.
    fixture.section.SetPlaybackOffset(4, 9);
    held = fixture.Player()->GetParameters();
    QCOMPARE(held.GetInt(QStringLiteral("SpacingBefore")), 4);
    QCOMPARE(held.GetInt(QStringLiteral("SpacingAfter")), 9);
    // Setting the offset lists the current time again, even when that time is in the list already.
    QCOMPARE(fixture.section.GetEvents().size(), 2);
    QTRY_VERIFY(fixture.StripsBack());

    // A value that is no finite number changes nothing.
    Hv::Entity::Parameter broken = parameter(ParameterName::Brightness, 0);
    // Replaces the number by text under the key Value, so that reading the value gives no finite
    // number.
    broken.Add(QStringLiteral("Value"), QStringLiteral("nan"));
    fixture.section.SetParameter(broken);
    QCOMPARE(fixture.Player()->GetParameters().GetInt(QStringLiteral("Brightness")), -30);
}

void ImagePlaybackSectionTest::relaysAndIgnoresEmptyFrames()
{
    Fixture fixture;
    QSignalSpy statuses(&fixture.section, &ImagePlaybackSection::StatusChanged);
    fixture.section.SeekPlaybackFrameByTime(At(1000));
    // Not built, but listed: the counts checked below are 2 because of it.
    fixture.section.SeekPlaybackFrameByTime(At(3000));
    QTRY_VERIFY(fixture.StripsBack());
    const int parametersBefore = fixture.parameters.count();

    // The player's own parameters are relayed counting events as frames.
    Bucket announced;
    // A number far from the event count, so that relaying the player's own value would show.
    announced.Add(QStringLiteral("Frames"), 900);
    emit fixture.Player()->ParametersChanged(announced);
    QTRY_COMPARE(fixture.parameters.count(), parametersBefore + 1);
    QCOMPARE(fixture.parameters.last().at(0).value<Bucket>().GetInt(QStringLiteral("Frames")), 2);

    fixture.Player()->Report(3200);
    QTRY_COMPARE(fixture.errors.count(), 1);
    QCOMPARE(ErrorAt(fixture.errors, 0).Code, 3200);

    fixture.Player()->SetStatus(ModuleStatus::Running);
    QTRY_VERIFY(!statuses.isEmpty());
    // The player's status is passed on unchanged, unlike its parameters.
    QCOMPARE(statuses.last().at(0).value<ModuleStatus>(), ModuleStatus::Running);

    // A frame without pixels changes nothing; a real one with its own number is relayed
    // with every event listed.
    const quint64 before = fixture.section.GetCurrentTime();
    DeviceFrame empty;
    // The time and the number differ from what is shown, so using the empty frame would change the
    // current time or index.
    empty.Timestamps.append(At(9999));
    empty.Id = 7;
    fixture.Player()->Send(empty);
    DeviceFrame picture = Test::MakeLineFrame(At(2600));
    // The number of a frame is the event it belongs to: the current index follows it to 1.
    picture.Id = 1;
    fixture.Player()->Send(picture);
    // The first strip and the picture make 2. The empty frame was sent before the picture, so a
    // relay of it would have raised the count.
    QTRY_COMPARE(fixture.frames.count(), 2);
    QCOMPARE(before, At(500));
    QCOMPARE(fixture.section.GetCurrentTime(), At(2600));
    QCOMPARE(fixture.section.GetCurrentIndex(), 1);
    Bucket metadata = FrameAt(fixture.frames, 1).Metadata;
    Bucket events = metadata.GetCategory(QStringLiteral("Events"));
    QCOMPARE(events.GetCount(), 2);
    // Holds the event at 3000 although no strip was built for it.
    QVERIFY(events.GetULongLong(QStringLiteral("1")) == At(3000));
}

// QCoreApplication is enough: the strips are compared as data and not drawn.
QTEST_GUILESS_MAIN(ImagePlaybackSectionTest)
#include "tst_ImagePlaybackSection.moc"
