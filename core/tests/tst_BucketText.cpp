/*
 * Takes Bucket through its text forms: brace text, separated lines, the comma-separated
 * constructor argument and settings files with sections. Reading is mostly forgiving, keeping what
 * it understood, whereas the comma form throws. Before each test, init() makes a new temporary
 * folder the current one, so files written under a relative name, such as the trace "throw.txt",
 * land there. WriteFile puts input files into the same folder. Tests that change the application
 * name put it back at their end, because the settings paths depend on it.
 */
#include "entity/Bucket.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Hv::Entity::Bucket;

class BucketTextTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void braceTextWrite();
    void braceTextRead_data();
    void braceTextRead();
    void braceTextRoundTrip();
    void lineForm();
    void commaForm_data();
    void commaForm();

    void userFileWinsPerKeyAndPerSection();
    void deserializeBadFiles_data();
    void deserializeBadFiles();
    void serializeRoundTrip();
    void serializeKeepsForeignKeys();
    void serializeFailureIsReported();
    void settingsPaths();
    void deserializeWithoutArgumentReadsUserFile();

private:
    QString WriteFile(const QString& name, const QByteArray& content);
    QScopedPointer<QTemporaryDir> _dir;
};

void BucketTextTest::initTestCase()
{
    // Switches QStandardPaths to its test locations, so that paths taken from it do not lead to
    // the user's real settings.
    QStandardPaths::setTestModeEnabled(true);
}

void BucketTextTest::init()
{
    // Replacing the pointer deletes the previous test's folder with its contents, so no file
    // carries over.
    _dir.reset(new QTemporaryDir);
    QVERIFY(_dir->isValid());
    QVERIFY(QDir::setCurrent(_dir->path()));
}

QString BucketTextTest::WriteFile(const QString& name, const QByteArray& content)
{
    const QString path = _dir->filePath(name);
    QFile file(path);
    // Returns a null path if the file cannot be created. Opening for writing only truncates an
    // existing file.
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(content);
    return path;
}

void BucketTextTest::braceTextWrite()
{
    Bucket bucket;
    QCOMPARE(bucket.ToJSON(), QString("{}"));
    bucket.Add("B", "x");
    bucket.Add("A", "1");
    bucket.GetCategory("Hidden").Add("C", "2");
    // Keys come out sorted, not in the order added, and the last pair has its semicolon too.
    // Categories are left out, so "Hidden" does not appear.
    QCOMPARE(bucket.ToJSON(), QString("{\"A\":\"1\";\"B\":\"x\";}"));
}

void BucketTextTest::braceTextRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("example") << "{\"A\":\"1\";\"B\":\"x\";}" << QStringList{"A", "B"} << QStringList{"1", "x"};
    QTest::newRow("empty braces") << "{}" << QStringList{} << QStringList{};
    QTest::newRow("empty text") << "" << QStringList{} << QStringList{};
    QTest::newRow("one character") << "{" << QStringList{} << QStringList{};
    // A colon within a value makes its pair unreadable, and reading ends there: "B" and the intact
    // "C" behind it are lost, while "A" stays.
    QTest::newRow("colon stops reading") << "{\"A\":\"1\";\"B\":\"x:y\";\"C\":\"3\";}" << QStringList{"A"}
                                         << QStringList{"1"};
    QTest::newRow("entity quote") << "{\"A\":\"say &quot;hi&quot;\";}" << QStringList{"A"}
                                  << QStringList{"say \"hi\""};
    QTest::newRow("empty value") << "{\"A\":\"\";\"B\":\"2\";}" << QStringList{"A", "B"} << QStringList{"", "2"};
    QTest::newRow("short key stops") << "{\"A\":\"1\";x:\"2\";}" << QStringList{"A"} << QStringList{"1"};
    QTest::newRow("garbage") << "no braces at all" << QStringList{} << QStringList{};
    // Only the outer quotes are taken off, so a bare quote inside the value survives.
    QTest::newRow("quote inside value") << "{\"A\":\"a\"b\";}" << QStringList{"A"} << QStringList{"a\"b"};
}

void BucketTextTest::braceTextRead()
{
    QFETCH(QString, text);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, values);

    const Bucket bucket = Bucket::FromJSON(text);
    // The count is compared as well, so an extra key read from the rest of the text would be
    // noticed.
    QCOMPARE(bucket.GetCount(), keys.size());
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(bucket.GetString(keys.at(i)), values.at(i));
}

void BucketTextTest::braceTextRoundTrip()
{
    Bucket bucket;
    bucket.Add("Time", quint64(1700000000123456ULL));
    // Comma and spaces have no meaning in brace text, so this value needs no escaping.
    bucket.Add("Name", "Long jump, pit 2");
    bucket.Add("Empty", "");
    const Bucket back = Bucket::FromJSON(bucket.ToJSON());
    QCOMPARE(back.ToJSON(), bucket.ToJSON());
    QCOMPARE(back.GetTime("Time"), quint64(1700000000123456ULL));
}

void BucketTextTest::lineForm()
{
    Bucket bucket;
    bucket.Add("Kept", "yes");
    // Covers the odd lines: an empty one is skipped, "B" without a tab gets empty text, the third
    // field after "C" is dropped and the carriage return stays in the value.
    bucket.Deserialize("A\t1\n\nB\nC\t2\t3\nD\tcr\r", QChar('\n'), QChar('\t'));
    QCOMPARE(bucket.GetString("A"), QString("1"));
    QVERIFY(!bucket.GetString("B").isNull());
    QCOMPARE(bucket.GetString("B"), QString(""));
    QCOMPARE(bucket.GetString("C"), QString("2"));
    QCOMPARE(bucket.GetString("D"), QString("cr\r"));
    QCOMPARE(bucket.GetString("Kept"), QString("yes"));
    // Four keys were read and "Kept" was there before: reading adds to the Bucket instead of
    // replacing its contents.
    QCOMPARE(bucket.GetCount(), 5);
}

void BucketTextTest::commaForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("throws");
    // Spaces around names and values are trimmed: " A = 1 " gives "1" for "A".
    QTest::newRow("pairs") << " A = 1 , B=x" << false;
    QTest::newRow("empty") << "" << true;
    // The comma leaves an empty piece behind it, which is refused just like an empty text.
    QTest::newRow("trailing comma") << "A=1," << true;
    QTest::newRow("no equals") << "A=1,B" << true;
    QTest::newRow("two equals") << "A=1=2" << true;
}

void BucketTextTest::commaForm()
{
    QFETCH(QString, text);
    QFETCH(bool, throws);
    int thrown = 0;
    try
    {
        Bucket bucket(text);
        QCOMPARE(bucket.GetString("A"), QString("1"));
        QCOMPARE(bucket.GetString("B"), QString("x"));
    }
    catch (int code)
    {
        thrown = code;
    }
    // A row that should throw fails here if the constructor raised some other int.
    QCOMPARE(thrown, throws ? 1 : 0);
}

void BucketTextTest::userFileWinsPerKeyAndPerSection()
{
    const QString machine = WriteFile("machine.ini", "X=1\nY=2\n[Camera]\nExposure=100\nGain=5\n[Only]\nA=1\n");
    const QString user = WriteFile("user.ini", "X=3\n[Camera]\nGain=7\n[Mine]\nB=2\n");

    Bucket bucket;
    bucket.Add("Z", "own");
    // The order decides: the later file wins. "X" goes from 1 to 3, "Y" appears only in the first
    // file and stays 2, and "Z" is in neither and keeps the value set in code.
    bucket.Deserialize(machine);
    bucket.Deserialize(user);

    QCOMPARE(bucket.GetString("X"), QString("3"));
    QCOMPARE(bucket.GetString("Y"), QString("2"));
    QCOMPARE(bucket.GetString("Z"), QString("own"));
    // A section of the user file replaces the machine-wide section whole.
    QCOMPARE(bucket.GetCategory("Camera").GetCount(), 1);
    QCOMPARE(bucket.GetCategory("Camera").GetInt("Gain"), 7);
    QVERIFY(!bucket.GetCategory("Camera").IsExist("Exposure"));
    QCOMPARE(bucket.GetCategory("Only").GetInt("A"), 1);
    QCOMPARE(bucket.GetCategory("Mine").GetInt("B"), 2);
    // Values read from files stay out of the mirror.
    QVERIFY(!bucket.GetJsonObject().contains("X"));
}

void BucketTextTest::deserializeBadFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("readable");
    QTest::newRow("garbled") << QByteArray("\x01\x02[[[=\n===\n[Cam\nx\xff\xfe=\n", 20) << true;
    QTest::newRow("binary") << QByteArray(4096, '\0') << true;
    QTest::newRow("unreadable") << QByteArray("X=9\n") << false;
}

void BucketTextTest::deserializeBadFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, readable);
    const QString path = WriteFile("bad.ini", content);
    if (!readable)
    {
        // Taking away the permissions does not stop every account, so the file is opened once as a
        // probe before the test relies on it being unreadable.
        QFile::setPermissions(path, QFileDevice::Permissions());
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("running with privileges that read any file");
    }

    Bucket bucket;
    bucket.Add("Default", "kept");
    bucket.Deserialize(path);
    // A missing file must be as harmless as a damaged one: nothing is thrown and existing values
    // stay.
    bucket.Deserialize(_dir->filePath("does-not-exist.ini"));
    QCOMPARE(bucket.GetString("Default"), QString("kept"));
}

void BucketTextTest::serializeRoundTrip()
{
    Bucket bucket;
    bucket.Add("BaseDir", "/data/recordings, pit 2");
    bucket.Add("Width", 1920);
    bucket.GetCategory("Camera").Add("Exposure", "100");
    // The file has a single level of sections, so a category inside a category is not written. The
    // last check expects it to be absent after reading.
    bucket.GetCategory("Camera").GetCategory("Nested").Add("Lost", "1");
    bucket.AddCategory("Recorder").Add("TimeSpacing", "2000");

    // Neither folder exists yet; Serialize has to create both.
    const QString path = _dir->filePath("new/folder/settings.ini");
    QVERIFY(bucket.Serialize(path));
    QVERIFY(QFile::exists(path));

    Bucket back;
    back.Deserialize(path);
    QCOMPARE(back.GetString("BaseDir"), QString("/data/recordings, pit 2"));
    QCOMPARE(back.GetInt("Width"), 1920);
    QCOMPARE(back.GetCategory("Camera").GetString("Exposure"), QString("100"));
    QCOMPARE(back.GetCategory("Recorder").GetInt("TimeSpacing"), 2000);
    QVERIFY(!back.GetCategory("Camera").IsCategoryExist("Nested"));
}

void BucketTextTest::serializeKeepsForeignKeys()
{
    const QString path = WriteFile("settings.ini", "Foreign=1\n[Camera]\nOld=2\n");
    Bucket bucket;
    bucket.Add("Mine", "3");
    // Writing merges into the existing file: keys and sections that this Bucket does not hold must
    // remain.
    QVERIFY(bucket.Serialize(path));
    Bucket back;
    back.Deserialize(path);
    QCOMPARE(back.GetInt("Foreign"), 1);
    QCOMPARE(back.GetInt("Mine"), 3);
    QCOMPARE(back.GetCategory("Camera").GetInt("Old"), 2);
}

void BucketTextTest::serializeFailureIsReported()
{
    // A file where a folder should be: the settings cannot be written.
    WriteFile("blocker", "x");
    Bucket bucket;
    bucket.Add("Calibration", "1");
    QVERIFY(!bucket.Serialize(_dir->filePath("blocker/settings.ini")));

    const QString readOnly = WriteFile("readonly.ini", "");
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    // Probes whether the read-only mark really prevents writing; if it does not, the check is left
    // out. Append mode keeps the probe from truncating the file.
    QFile probe(readOnly);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
        QVERIFY(!bucket.Serialize(readOnly));

    // The failure must also be traced, with the path concerned. The relative trace file is found
    // here because init() made this folder current.
    QFile trace(_dir->filePath("throw.txt"));
    QVERIFY(trace.open(QIODevice::ReadOnly));
    QVERIFY(trace.readAll().contains("blocker"));
}

void BucketTextTest::settingsPaths()
{
    const QString original = QCoreApplication::applicationName();
    // The machine-wide file drops the version from the name, so "Kelvaro v1.2.3" reads
    // Kelvaro.ini, while the user's path keeps the full name.
    QCoreApplication::setApplicationName("Kelvaro v1.2.3");
#ifdef Q_OS_WIN
    QCOMPARE(Bucket::GetDefaultSettingsFilePath(), QString("C:/Windows/Kelvaro.ini"));
#else
    QCOMPARE(Bucket::GetDefaultSettingsFilePath(), QString("/etc/Kelvaro.ini"));
#endif
    const QString user = Bucket::GetSettingsFilePath();
    QVERIFY2(user.endsWith("/Halvern/Kelvaro v1.2.3/settings.ini"), qPrintable(user));

    QCoreApplication::setApplicationName("Kelvaro");
    QVERIFY(Bucket::GetDefaultSettingsFilePath().endsWith("/Kelvaro.ini"));
    QVERIFY(Bucket::GetSettingsFilePath().endsWith("/Halvern/Kelvaro/settings.ini"));
    QCoreApplication::setApplicationName(original);
}

void BucketTextTest::deserializeWithoutArgumentReadsUserFile()
{
    const QString original = QCoreApplication::applicationName();
    // A name of its own gives this test a settings file that no other test here uses.
    QCoreApplication::setApplicationName("KelvaroSettingsTest");
    const QString userPath = Bucket::GetSettingsFilePath();
    // Serialize merges into an existing file, so one left by an earlier run could hide a failure.
    QFile::remove(userPath);

    Bucket written;
    written.GetCategory("Calculation").Add("Width", "200");
    // Without an argument, writing and reading both use the user's settings path, which the next
    // line confirms.
    QVERIFY(written.Serialize());
    QVERIFY(QFile::exists(userPath));

    Bucket read;
    read.Deserialize();
    QCOMPARE(read.GetCategory("Calculation").GetInt("Width"), 200);
    QFile::remove(userPath);
    QCoreApplication::setApplicationName(original);
}

QTEST_GUILESS_MAIN(BucketTextTest)
#include "tst_BucketText.moc"
