/*
 * Checks the building blocks of a recording against fixed values: frame durations, the texts
 * stored beside each frame, and the path of a new file. Where a text can also be read, the case
 * writes it, compares the literal and reads it back, and separate tables list inputs the readers
 * must refuse. A method ending in _data fills the rows for the method of the same name. The time
 * zone and the working directory belong to the whole process, so init and cleanup set them around
 * each run, and the cases cannot run side by side.
 */
#include "RecordingFormat.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <thread>
#include <vector>

using Hv::Module::Utility::Video::RecordingFormat;

namespace
{
// The largest unsigned 64-bit value, 2^64 - 1, used to probe overflow in both the number and the
// date texts.
constexpr quint64 Largest = Q_UINT64_C(18446744073709551615);
// A POSIX zone rule, in which -1 means one hour east of UTC. Summer time runs from the last Sunday
// in March to the last Sunday in October. The rule is spelled out, so no zone database has to be
// installed.
const char* const CentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

void SetTimeZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    // The C library keeps the zone it has read, so the changed variable takes effect reliably
    // after this call.
    tzset();
}

// The fields are read in the zone in force at the time, so SetTimeZone has to come before this
// when a case needs another zone.
QDateTime Local(int year, int month, int day, int hour, int minute, int second, int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), Qt::LocalTime);
}
} // namespace

class TestRecordingFormat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void frameDuration_data();
    void frameDuration();
    void timingTextRoundTrip_data();
    void timingTextRoundTrip();
    void timingTextReadsLegacyMilliseconds();
    void timingTextRejects_data();
    void timingTextRejects();
    void timeText_data();
    void timeText();
    void contentTextRoundTrip_data();
    void contentTextRoundTrip();
    void contentTextRejects_data();
    void contentTextRejects();

    void pathIsBaseDayFolderAndStartText_data();
    void pathIsBaseDayFolderAndStartText();
    void sameSecondGetsSuffixAndKeepsEarlierFile();
    void racingRecordersGetDistinctNames();
    void uncreatableBaseFallsBackToWorkingDirectory();
    void nothingCreatableGivesEmptyPath();
    void clockOverloadNamesTheCurrentMoment();

private:
    QScopedPointer<QTemporaryDir> _dir;
    QString _previousWorkingDirectory;
};

void TestRecordingFormat::initTestCase()
{
    SetTimeZone("UTC0");
    // Test mode redirects the standard locations to separate folders, away from the user's own
    // data.
    QStandardPaths::setTestModeEnabled(true);
}

// Each case works in a folder of its own, also as working directory.
void TestRecordingFormat::init()
{
    _dir.reset(new QTemporaryDir);
    QVERIFY(_dir->isValid());
    // Remembered before the change, because cleanup has to leave the temporary folder before it
    // can be removed.
    _previousWorkingDirectory = QDir::currentPath();
    QVERIFY(QDir::setCurrent(_dir->path()));
}

void TestRecordingFormat::cleanup()
{
    // Runs after a failed case too, so a zone set by a timeText row does not leak into the next
    // one.
    SetTimeZone("UTC0");
    QDir::setCurrent(_previousWorkingDirectory);
    _dir.reset();
}

void TestRecordingFormat::frameDuration_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<quint64>("nanoseconds");
    // The duration is cut and not rounded: 1000000000 / 24 is 41666666.67 and gives 41666666.
    QTest::newRow("24") << 24 << quint64(41666666);
    QTest::newRow("25") << 25 << quint64(40000000);
    QTest::newRow("30") << 30 << quint64(33333333);
    QTest::newRow("1") << 1 << quint64(1000000000);
    // Rates of 0 and below yield 0, which callers have to treat as having no duration before they
    // divide by it.
    QTest::newRow("0") << 0 << quint64(0);
    QTest::newRow("negative") << -25 << quint64(0);
}

void TestRecordingFormat::frameDuration()
{
    QFETCH(int, rate);
    QFETCH(quint64, nanoseconds);
    QCOMPARE(RecordingFormat::FrameDuration(rate), nanoseconds);
}

void TestRecordingFormat::timingTextRoundTrip_data()
{
    QTest::addColumn<quint64>("micros");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("example") << Q_UINT64_C(1600000000123456) << QByteArray("00000005AF3107A5E240");
    QTest::newRow("zero") << quint64(0) << QByteArray(20, '0');
    QTest::newRow("one") << quint64(1) << QByteArray("00000000000000000001");
    // 64 bits fill 16 hexadecimal digits, so the first four of the 20 remain 0 even for the
    // largest value.
    QTest::newRow("largest") << Largest << QByteArray("0000FFFFFFFFFFFFFFFF");
}

void TestRecordingFormat::timingTextRoundTrip()
{
    QFETCH(quint64, micros);
    QFETCH(QByteArray, text);
    QCOMPARE(RecordingFormat::TimingText(micros), text);

    // The outputs start with values no row expects, 7 and true, so a reader that returned success
    // without setting them would be caught.
    quint64 read = 7;
    bool legacy = true;
    QVERIFY(RecordingFormat::ReadTimingText(text, read, legacy));
    QCOMPARE(read, micros);
    QVERIFY(!legacy);
}

void TestRecordingFormat::timingTextReadsLegacyMilliseconds()
{
    quint64 micros = 0;
    bool legacy = false;
    // The length selects the meaning: 16 digits are milliseconds, 20 are microseconds. Here
    // 174876E8000 is 1600000000000 ms, which is multiplied by 1000.
    QVERIFY(RecordingFormat::ReadTimingText("00000174876E8000", micros, legacy));
    QVERIFY(legacy);
    QCOMPARE(micros, Q_UINT64_C(1600000000000000));
}

void TestRecordingFormat::timingTextRejects_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    // These lengths lie directly beside the two accepted ones, 16 and 20. The digits themselves
    // are valid, so the length alone has to cause the refusal.
    QTest::newRow("19 digits") << QByteArray(19, '0');
    QTest::newRow("21 digits") << QByteArray(21, '0');
    QTest::newRow("17 digits") << QByteArray(17, '0');
    QTest::newRow("15 digits") << QByteArray(15, '0');
    QTest::newRow("not hexadecimal") << QByteArray("00000005AF3107A5E24G");
    // The blank and the sign below it keep the text at 20 characters. General number parsers may
    // accept either, so the reader has to check the characters itself.
    QTest::newRow("space") << QByteArray(" 0000005AF3107A5E240");
    QTest::newRow("sign") << QByteArray("-0000005AF3107A5E240");
    // This is 2^64, one more than fits. A reader that dropped the upper digits would return 0 and
    // report success.
    QTest::newRow("beyond 64 bits") << QByteArray("00010000000000000000");
    // The digits fit into 64 bits as milliseconds, but the multiplication by 1000 does not.
    QTest::newRow("legacy beyond 64 bits in micros") << QByteArray("FFFFFFFFFFFFFFFF");
}

void TestRecordingFormat::timingTextRejects()
{
    QFETCH(QByteArray, text);
    quint64 micros = 0;
    bool legacy = false;
    QVERIFY(!RecordingFormat::ReadTimingText(text, micros, legacy));
}

void TestRecordingFormat::timeText_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<quint64>("micros");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("epoch") << QByteArray("UTC0") << quint64(0) << QByteArray("01/01/1970 00:00:00.000");
    // 1999 microseconds are 1.999 ms and become .001. Rounding would give .002 and could move a
    // text into the next second.
    QTest::newRow("truncated to ms") << QByteArray("UTC0") << quint64(1999) << QByteArray("01/01/1970 00:00:00.001");
    QTest::newRow("example UTC") << QByteArray("UTC0") << Q_UINT64_C(1600000000123456)
                                 << QByteArray("13/09/2020 12:26:40.123");
    // The same instant as the row before, two hours ahead in summer. The winter row is one hour
    // ahead.
    QTest::newRow("example summer time") << QByteArray(CentralEurope) << Q_UINT64_C(1600000000123456)
                                         << QByteArray("13/09/2020 14:26:40.123");
    QTest::newRow("winter time") << QByteArray(CentralEurope) << Q_UINT64_C(1577836800000000)
                                 << QByteArray("01/01/2020 01:00:00.000");
    QTest::newRow("epoch west of UTC") << QByteArray("EST5") << quint64(0) << QByteArray("31/12/1969 19:00:00.000");
    QTest::newRow("last of 9999 UTC") << QByteArray("UTC0") << Q_UINT64_C(253402300799999000)
                                      << QByteArray("31/12/9999 23:59:59.999");
    // Later times stay at the last millisecond of the year 9999, which keeps the year at four
    // digits and the text at its fixed length.
    QTest::newRow("year 10000 UTC") << QByteArray("UTC0") << Q_UINT64_C(253402300800000000)
                                    << QByteArray("31/12/9999 23:59:59.999");
    // The same instant as the last one accepted in UTC, but an hour further east it already falls
    // in the year 10000. The limit therefore applies to the local date and not to the number of
    // microseconds.
    QTest::newRow("year 10000 local") << QByteArray(CentralEurope) << Q_UINT64_C(253402300799999000)
                                      << QByteArray("31/12/9999 23:59:59.999");
    QTest::newRow("largest UTC") << QByteArray("UTC0") << Largest << QByteArray("31/12/9999 23:59:59.999");
    QTest::newRow("largest local") << QByteArray(CentralEurope) << Largest << QByteArray("31/12/9999 23:59:59.999");
    QTest::newRow("largest west of UTC") << QByteArray("EST5") << Largest << QByteArray("31/12/9999 23:59:59.999");
}

void TestRecordingFormat::timeText()
{
    QFETCH(QByteArray, zone);
    QFETCH(quint64, micros);
    QFETCH(QByteArray, text);
    SetTimeZone(zone);
    const QByteArray written = RecordingFormat::TimeText(micros);
    QCOMPARE(written, text);
    // The date takes 10 characters, the blank 1 and the time with milliseconds 12, together 23.
    QCOMPARE(written.size(), 23);
}

void TestRecordingFormat::contentTextRoundTrip_data()
{
    QTest::addColumn<quint64>("index");
    QTest::addColumn<quint64>("first");
    QTest::addColumn<quint64>("start");
    QTest::addColumn<QByteArray>("text");
    // The start fits a recording at 25 fps that began at 1600000000123456: 731 frames of 40000
    // microseconds are 29240000, which gives 1600000029363456.
    QTest::newRow("example") << quint64(2) << quint64(731) << Q_UINT64_C(1600000029363456)
                             << QByteArray("2;731;1600000029363456;");
    QTest::newRow("first segment at 0") << quint64(1) << quint64(0) << quint64(0) << QByteArray("1;0;0;");
    QTest::newRow("largest") << Largest << Largest << Largest
                             << QByteArray("18446744073709551615;18446744073709551615;18446744073709551615;");
}

void TestRecordingFormat::contentTextRoundTrip()
{
    QFETCH(quint64, index);
    QFETCH(quint64, first);
    QFETCH(quint64, start);
    QFETCH(QByteArray, text);
    QCOMPARE(RecordingFormat::ContentText(index, first, start), text);

    // No row contains a 9, so an output left untouched is noticed.
    quint64 readIndex = 9;
    quint64 readFirst = 9;
    quint64 readStart = 9;
    QVERIFY(RecordingFormat::ReadContentText(text, readIndex, readFirst, readStart));
    QCOMPARE(readIndex, index);
    QCOMPARE(readFirst, first);
    QCOMPARE(readStart, start);
}

void TestRecordingFormat::contentTextRejects_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("two numbers") << QByteArray("1;2;");
    // The last number needs its semicolon as well. Without it, a text cut off in the middle of a
    // number could be read as a smaller one.
    QTest::newRow("last unterminated") << QByteArray("1;2;3");
    QTest::newRow("four numbers") << QByteArray("1;2;3;4;");
    QTest::newRow("trailing space") << QByteArray("1;2;3; ");
    QTest::newRow("leading space") << QByteArray(" 1;2;3;");
    QTest::newRow("empty field") << QByteArray("1;;3;");
    QTest::newRow("plus sign") << QByteArray("+1;2;3;");
    QTest::newRow("minus sign") << QByteArray("-1;2;3;");
    QTest::newRow("letters") << QByteArray("a;2;3;");
    QTest::newRow("commas") << QByteArray("1,2,3,");
    // The explicit length of 7 keeps the zero byte in the array. Without it the text would end
    // before that byte and be the valid "1;2;3;".
    QTest::newRow("terminator inside") << QByteArray("1;2;3;\0", 7);
    QTest::newRow("beyond 64 bits") << QByteArray("18446744073709551616;0;0;");
}

void TestRecordingFormat::contentTextRejects()
{
    QFETCH(QByteArray, text);
    quint64 index = 0;
    quint64 first = 0;
    quint64 start = 0;
    QVERIFY(!RecordingFormat::ReadContentText(text, index, first, start));
}

void TestRecordingFormat::pathIsBaseDayFolderAndStartText_data()
{
    QTest::addColumn<QString>("baseTail");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("fileTail");
    QTest::newRow("no trailing slash") << "/a/b/video" << "kel" << "/a/b/video/2024.05.17/2024.05.17 14.03.59.kel";
    QTest::newRow("trailing slash") << "/a/b/video/" << "kel" << "/a/b/video/2024.05.17/2024.05.17 14.03.59.kel";
    // An empty extension falls back to mkv.
    QTest::newRow("no extension") << "/video" << "" << "/video/2024.05.17/2024.05.17 14.03.59.mkv";
}

void TestRecordingFormat::pathIsBaseDayFolderAndStartText()
{
    QFETCH(QString, baseTail);
    QFETCH(QString, extension);
    QFETCH(QString, fileTail);
    const QDateTime moment = Local(2024, 5, 17, 14, 3, 59, 870);
    // The first moment names the day folder, the second the file. The 870 milliseconds of the
    // moment do not appear in the name.
    const QString path = RecordingFormat::MakeRecordingPath(_dir->path() + baseTail, extension, moment, moment);
    QCOMPARE(path, _dir->path() + fileTail);
    // The path is returned with the file already created, which is what reserves the name against
    // other callers.
    QVERIFY(QFileInfo(path).isFile());

    // The day and the start are two readings of the clock: around midnight they may differ.
    const QString late = RecordingFormat::MakeRecordingPath(_dir->path() + baseTail, extension,
                                                            Local(2024, 5, 17, 23, 59, 59, 999),
                                                            Local(2024, 5, 18, 0, 0, 0));
    QCOMPARE(QFileInfo(late).dir().dirName(), QString("2024.05.17"));
    // The dot after the seconds also rules out a suffix such as _2, and it leaves the extension
    // open because that differs between the rows.
    QVERIFY(QFileInfo(late).fileName().startsWith("2024.05.18 00.00.00."));
}

void TestRecordingFormat::sameSecondGetsSuffixAndKeepsEarlierFile()
{
    const QString base = _dir->path() + "/video";
    const QDateTime moment = Local(2024, 5, 17, 14, 3, 59);
    const QString first = RecordingFormat::MakeRecordingPath(base, "kel", moment, moment);
    QCOMPARE(first, base + "/2024.05.17/2024.05.17 14.03.59.kel");
    {
        // The block closes the file, and so flushes the text, before the name is asked for again.
        QFile recording(first);
        QVERIFY(recording.open(QIODevice::WriteOnly));
        recording.write("frames");
    }

    // Each call leaves its own file behind. The second therefore finds the plain name taken and
    // gets _2, and the third finds _2 taken as well and gets _3.
    QCOMPARE(RecordingFormat::MakeRecordingPath(base, "kel", moment, moment),
             base + "/2024.05.17/2024.05.17 14.03.59_2.kel");
    QCOMPARE(RecordingFormat::MakeRecordingPath(base, "kel", moment, moment),
             base + "/2024.05.17/2024.05.17 14.03.59_3.kel");
    // Another extension is another name.
    QCOMPARE(RecordingFormat::MakeRecordingPath(base, "", moment, moment),
             base + "/2024.05.17/2024.05.17 14.03.59.mkv");

    QFile kept(first);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("frames"));
}

void TestRecordingFormat::racingRecordersGetDistinctNames()
{
    constexpr int Recorders = 8;
    const QString base = _dir->path() + "/video";
    const QDateTime moment = Local(2024, 5, 17, 14, 3, 59);
    // Sized in advance, so each thread writes to its own element without a lock and the vector
    // does not move while they run.
    std::vector<QString> paths(Recorders);
    std::vector<std::thread> recorders;
    for (int i = 0; i < Recorders; ++i)
        recorders.emplace_back([&paths, &base, &moment, i]
                               { paths[i] = RecordingFormat::MakeRecordingPath(base, "kel", moment, moment); });
    // All threads are joined before the paths are read. The checks stay on the main thread, since
    // a failed check returns from the function it stands in.
    for (std::thread& recorder : recorders)
        recorder.join();

    QSet<QString> distinct;
    for (const QString& path : paths)
    {
        QVERIFY(!path.isEmpty());
        QVERIFY(QFileInfo(path).isFile());
        distinct.insert(path);
    }
    // Eight callers with the same moment must end up with eight names. Testing for a file first
    // and creating it afterwards could give two of them the same one.
    QCOMPARE(distinct.size(), Recorders);
}

// /proc refuses new folders even to root.
void TestRecordingFormat::uncreatableBaseFallsBackToWorkingDirectory()
{
    const QDateTime moment = Local(2024, 5, 17, 14, 3, 59);
    const QString path =
        RecordingFormat::MakeRecordingPath("/proc/kelvaro-no-such-folder/video", "kel", moment, moment);
    // The fallback still adds the day folder. The working directory is the temporary folder set by
    // init, so nothing is written elsewhere.
    QCOMPARE(path, QDir::currentPath() + "/2024.05.17/2024.05.17 14.03.59.kel");
    QVERIFY(QFileInfo(path).isFile());
}

void TestRecordingFormat::nothingCreatableGivesEmptyPath()
{
    const QDateTime moment = Local(2024, 5, 17, 14, 3, 59);
    RecordingFormat::PathFailure failure;
    // Here the base exists and it is the day folder inside it that cannot be made. In this case
    // there is no move to the working directory: the path is empty and the failure says why.
    QVERIFY(RecordingFormat::MakeRecordingPath("/proc/self", "kel", moment, moment, &failure).isEmpty());
    // What could not be made, and the system's word for why.
    QCOMPARE(failure.Path, QStringLiteral("/proc/self/2024.05.17"));
    QVERIFY(!failure.Reason.isEmpty());
    QVERIFY(failure.Reason != QStringLiteral("mkdir failed"));
}

void TestRecordingFormat::clockOverloadNamesTheCurrentMoment()
{
    const QString base = _dir->path() + "/video";
    const QDateTime before = QDateTime::currentDateTime();
    const QString path = RecordingFormat::MakeRecordingPath(base, "kel");
    const QDateTime after = QDateTime::currentDateTime();

    // The suffix is optional in the pattern, and the base is escaped because a path can contain
    // characters with a meaning in expressions.
    const QRegularExpressionMatch match =
        QRegularExpression("^" + QRegularExpression::escape(base) +
                           R"(/(\d{4}\.\d\d\.\d\d)/(\d{4}\.\d\d\.\d\d \d\d\.\d\d\.\d\d)(_\d+)?\.kel$)")
            .match(path);
    QVERIFY2(match.hasMatch(), qPrintable(path));
    QVERIFY(QFileInfo(path).isFile());
    const QDateTime started = QDateTime::fromString(match.captured(2), "yyyy.MM.dd HH.mm.ss");
    QVERIFY(started.isValid());
    // The name holds whole seconds, so the earlier reading is cut to its second first. A start at
    // 14:03:59.870 is named 14.03.59 and would otherwise seem to lie before it.
    QVERIFY(started >= before.addMSecs(-before.time().msec()) && started <= after);
}

QTEST_GUILESS_MAIN(TestRecordingFormat)
#include "tst_RecordingFormat.moc"
