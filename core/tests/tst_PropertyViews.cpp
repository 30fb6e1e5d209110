/*
 * Fixes the contract of the typed property views, which read and write one key of a Bucket as
 * text. The read tables run one stored text through views with and without default and range; the
 * write tables check the exact text an assignment leaves in the Bucket. The remaining tests cover
 * assignment between views, categories, counters, comparisons, enumerations and the untyped base
 * view. Throughout, a view keeps no value of its own: it looks the text up at each read, and
 * defaults and ranges shape what is read, not what is stored.
 */
#include "entity/BoolProperty.h"
#include "entity/Bucket.h"
#include "entity/CategoryProperty.h"
#include "entity/DoubleProperty.h"
#include "entity/EnumProperty.h"
#include "entity/IntegerProperty.h"
#include "entity/StringProperty.h"
#include "entity/ULongLongProperty.h"
#include "enum/VideoRotation.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using namespace Hv::Entity;

namespace
{
// A null text in a table row stands for a key that is not in the Bucket at all.
Bucket Holding(const QString& key, const QString& text)
{
    Bucket bucket;
    // The test is for null, not for empty: QString("") is empty but not null, so the "empty" rows
    // do add the key, with an empty text.
    if (!text.isNull())
        bucket.Add(key, text);
    return bucket;
}

// Default-constructed and therefore null. Writing "" in its place would turn a "missing" row into
// a second "empty" row.
const QString Missing;
} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. Each test makes its own Bucket, so rows and tests share no stored values and can run alone.
class TestPropertyViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void integerRead_data();
    void integerRead();
    void doubleRead_data();
    void doubleRead();
    void unsignedRead_data();
    void unsignedRead();
    void boolRead_data();
    void boolRead();
    void stringRead();

    void doubleWriteAsText_data();
    void doubleWriteAsText();
    void writeAsText();
    void writeStoresOutOfRangeValueUnchanged();
    void integerFromText_data();
    void integerFromText();
    void doubleFromText_data();
    void doubleFromText();

    void viewAssignmentCopiesValueNotBinding();
    void categoryView();
    void increments();
    void comparisonsAndTextOperations();
    void enumerationView();
    void baseViewAndCopies();

private:
    QTemporaryDir _folder;
};

void TestPropertyViews::initTestCase()
{
    // Both the standard paths and the current folder are redirected before the first Bucket is
    // made, so files written relative to either stay out of the user's real folders.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_folder.isValid());
    QVERIFY(QDir::setCurrent(_folder.path()));
}

// The three constructor forms over one stored text: no default, default only, default and range.
void TestPropertyViews::integerRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("plain");
    QTest::addColumn<int>("withDefault");
    QTest::addColumn<int>("withRange");

    // An absent key and an empty text are treated alike: the default applies, or 0 where the view
    // has none.
    QTest::newRow("missing") << Missing << 0 << 800 << 800;
    QTest::newRow("empty") << QString("") << 0 << 800 << 800;
    QTest::newRow("in range") << "1234" << 1234 << 1234 << 1234;
    // A number outside the range moves to the nearest bound and does not fall back to the default:
    // 5 reads as 16, not 800.
    QTest::newRow("below minimum") << "5" << 5 << 5 << 16;
    QTest::newRow("at minimum") << "16" << 16 << 16 << 16;
    QTest::newRow("at maximum") << "90000" << 90000 << 90000 << 90000;
    QTest::newRow("above maximum") << "100000" << 100000 << 100000 << 90000;
    QTest::newRow("negative") << "-7" << -7 << -7 << 16;
    // Text that is no whole number counts as 0, not as missing, so the default 800 is not used.
    // The range then applies to that 0 and gives 16. "12.7" goes the same way; it is not cut to
    // 12.
    QTest::newRow("letters") << "letters" << 0 << 0 << 16;
    QTest::newRow("fraction") << "12.7" << 0 << 0 << 16;
    // Too large for an int, so the conversion fails and yields 0. The ranged view therefore reads
    // the minimum 16, not the maximum 90000.
    QTest::newRow("overflow") << "99999999999" << 0 << 0 << 16;
}

void TestPropertyViews::integerRead()
{
    QFETCH(QString, text);
    QFETCH(int, plain);
    QFETCH(int, withDefault);
    QFETCH(int, withRange);

    Bucket bucket = Holding("Exposure", text);
    const IntegerProperty noDefault(&bucket, "Exposure");
    const IntegerProperty defaultOnly(&bucket, "Exposure", 800);
    const IntegerProperty ranged(&bucket, "Exposure", 800, 16, 90000);
    // The explicit conversions are needed because QCOMPARE wants both sides to have the same type,
    // and they are also what triggers the read.
    QCOMPARE(int(noDefault), plain);
    QCOMPARE(int(defaultOnly), withDefault);
    QCOMPARE(int(ranged), withRange);
}

void TestPropertyViews::doubleRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("plain");
    QTest::addColumn<double>("withDefault");
    QTest::addColumn<double>("withRange");

    QTest::newRow("missing") << Missing << 0.0 << 1.5 << 1.5;
    QTest::newRow("empty") << QString("") << 0.0 << 1.5 << 1.5;
    QTest::newRow("in range") << "2.25" << 2.25 << 2.25 << 2.25;
    QTest::newRow("above maximum") << "12.5" << 12.5 << 12.5 << 10.0;
    QTest::newRow("below minimum") << "-3" << -3.0 << -3.0 << 1.0;
    // Exponent form has to be readable because writing produces it: one million is stored as
    // "1e+06".
    QTest::newRow("exponent") << "1e3" << 1000.0 << 1000.0 << 10.0;
    QTest::newRow("letters") << "abc" << 0.0 << 0.0 << 1.0;
    // "inf" and "nan" convert but are no usable numbers: they read as 0 and must not slip through the range.
    QTest::newRow("infinity") << "inf" << 0.0 << 0.0 << 1.0;
    // NaN compares false with both bounds, so a range check alone would let it through. It becomes
    // 0 first, and 0 is then raised to the minimum 1.0.
    QTest::newRow("nan") << "nan" << 0.0 << 0.0 << 1.0;
}

void TestPropertyViews::doubleRead()
{
    QFETCH(QString, text);
    QFETCH(double, plain);
    QFETCH(double, withDefault);
    QFETCH(double, withRange);

    Bucket bucket = Holding("Gain", text);
    const DoubleProperty noDefault(&bucket, "Gain");
    const DoubleProperty defaultOnly(&bucket, "Gain", 1.5);
    const DoubleProperty ranged(&bucket, "Gain", 1.5, 1.0, 10.0);
    QCOMPARE(double(noDefault), plain);
    QCOMPARE(double(defaultOnly), withDefault);
    QCOMPARE(double(ranged), withRange);
}

void TestPropertyViews::unsignedRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("plain");
    QTest::addColumn<quint64>("withDefault");
    QTest::addColumn<quint64>("withRange");

    const quint64 largest = std::numeric_limits<quint64>::max();
    QTest::newRow("missing") << Missing << quint64(0) << quint64(7) << quint64(7);
    QTest::newRow("empty") << QString("") << quint64(0) << quint64(7) << quint64(7);
    QTest::newRow("in range") << "50" << quint64(50) << quint64(50) << quint64(50);
    QTest::newRow("below minimum") << "3" << quint64(3) << quint64(3) << quint64(5);
    // The largest 64-bit unsigned value, beyond any signed type of that width. The ranged view
    // still lowers it to 100.
    QTest::newRow("largest") << "18446744073709551615" << largest << largest << quint64(100);
    // A minus sign makes the text unreadable: the result is 0, raised to 5 by the range, and not a
    // huge number from wrapping around.
    QTest::newRow("negative") << "-1" << quint64(0) << quint64(0) << quint64(5);
    QTest::newRow("letters") << "abc" << quint64(0) << quint64(0) << quint64(5);
}

void TestPropertyViews::unsignedRead()
{
    QFETCH(QString, text);
    QFETCH(quint64, plain);
    QFETCH(quint64, withDefault);
    QFETCH(quint64, withRange);

    Bucket bucket = Holding("StartTime", text);
    const ULongLongProperty noDefault(&bucket, "StartTime");
    const ULongLongProperty defaultOnly(&bucket, "StartTime", 7);
    const ULongLongProperty ranged(&bucket, "StartTime", 7, 5, 100);
    QCOMPARE(quint64(noDefault), plain);
    QCOMPARE(quint64(defaultOnly), withDefault);
    QCOMPARE(quint64(ranged), withRange);
}

void TestPropertyViews::boolRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("defaultFalse");
    QTest::addColumn<bool>("defaultTrue");

    // A boolean view made without a default uses false, which is what the first of the two result
    // columns holds.
    QTest::newRow("missing") << Missing << false << true;
    QTest::newRow("empty") << QString("") << false << true;
    // Unlike the number views, which read unknown text as 0, a boolean view falls back to its
    // default.
    QTest::newRow("yes") << "yes" << false << true;
    // Case is not simply ignored: "TRUE" and "False" are understood, yet "tRue" counts as unknown
    // and gives the default.
    QTest::newRow("mixed case") << "tRue" << false << true;
    QTest::newRow("1") << "1" << true << true;
    QTest::newRow("TRUE") << "TRUE" << true << true;
    QTest::newRow("0") << "0" << false << false;
    QTest::newRow("False") << "False" << false << false;
}

// A boolean view always has a default, so no text makes it throw.
void TestPropertyViews::boolRead()
{
    QFETCH(QString, text);
    QFETCH(bool, defaultFalse);
    QFETCH(bool, defaultTrue);

    Bucket bucket = Holding("Gamma", text);
    const BoolProperty implicitDefault(&bucket, "Gamma");
    const BoolProperty explicitDefault(&bucket, "Gamma", true);
    // Both start as the opposite of the expected result, so a read that assigned nothing could not
    // pass.
    bool read = !defaultFalse;
    bool readTrue = !defaultTrue;
    try
    {
        read = implicitDefault;
        readTrue = explicitDefault;
    }
    catch (...)
    {
        QFAIL("reading a boolean view threw");
    }
    QCOMPARE(read, defaultFalse);
    QCOMPARE(readTrue, defaultTrue);
}

void TestPropertyViews::stringRead()
{
    Bucket bucket;
    const StringProperty noDefault(&bucket, "Path");
    const StringProperty withDefault(&bucket, "Path", "127.0.0.1");

    // Without a default an absent key gives a null text, which callers can tell from an empty one.
    QVERIFY(QString(noDefault).isNull());
    QCOMPARE(QString(withDefault), QString("127.0.0.1"));
    // The views were made before this text existed and still see it, because the lookup happens at
    // each read.
    bucket.Add("Path", "");
    QVERIFY(QString(noDefault).isEmpty());
    // An empty stored text counts as no value, so the default stays in force until real text
    // arrives.
    QCOMPARE(QString(withDefault), QString("127.0.0.1"));
    bucket.Add("Path", "/data/a b");
    QCOMPARE(QString(noDefault), QString("/data/a b"));
    QCOMPARE(QString(withDefault), QString("/data/a b"));
}

void TestPropertyViews::doubleWriteAsText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // Doubles are written with six significant digits, in the shorter of plain and exponent form.
    // What is stored can thus differ from what was assigned.
    QTest::newRow("12.5") << 12.5 << "12.5";
    QTest::newRow("0.1") << 0.1 << "0.1";
    // The sum is 0.30000000000000004 as a double; six digits hide the rounding error.
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("whole") << 12.0 << "12";
    // Seven digits before the point are one more than the precision, so the exponent form takes
    // over at one million.
    QTest::newRow("one million") << 1e6 << "1e+06";
    QTest::newRow("six digits") << 1.0 / 3.0 << "0.333333";
    // Leading zeros do not count towards the six digits: 1234567 is rounded to 123457 behind them.
    QTest::newRow("small negative") << -0.0001234567 << "-0.000123457";
    // Reading this text back gives 123457000, so large values do not survive a write and a read
    // exactly.
    QTest::newRow("large") << 123456789.0 << "1.23457e+08";
}

void TestPropertyViews::doubleWriteAsText()
{
    QFETCH(double, value);
    QFETCH(QString, text);

    Bucket bucket;
    // Several rows lie outside 0 to 95. They are compared with the raw text in the Bucket, since a
    // read through the view would clamp them.
    DoubleProperty view(&bucket, "Gain", 12.0, 0.0, 95.0);
    view = value;
    QCOMPARE(bucket.GetString("Gain"), text);
}

void TestPropertyViews::writeAsText()
{
    Bucket bucket;
    BoolProperty flag(&bucket, "GainAuto");
    IntegerProperty number(&bucket, "Width", 800, 4, 9999);
    ULongLongProperty time(&bucket, "StartTime", 0);
    StringProperty text(&bucket, "Source", "127.0.0.1");

    flag = true;
    QCOMPARE(bucket.GetString("GainAuto"), QString("1"));
    flag = false;
    QCOMPARE(bucket.GetString("GainAuto"), QString("0"));
    // Below the minimum 4 and still stored as it is; the range does not act on writes.
    number = -42;
    QCOMPARE(bucket.GetString("Width"), QString("-42"));
    // Checks the text and the way back, so no digit may be lost through a signed or floating-point
    // step.
    time = std::numeric_limits<quint64>::max();
    QCOMPARE(bucket.GetString("StartTime"), QString("18446744073709551615"));
    QCOMPARE(quint64(time), std::numeric_limits<quint64>::max());
    text = QString("10.0.0.7");
    QCOMPARE(bucket.GetString("Source"), QString("10.0.0.7"));
    // The write reaches every handle of the data at once.
    const Bucket other = bucket;
    // The other handle was copied before this write. Had the copy been separate data, it would
    // still show "-42".
    number = 640;
    QCOMPARE(other.GetString("Width"), QString("640"));
}

void TestPropertyViews::writeStoresOutOfRangeValueUnchanged()
{
    Bucket bucket;
    IntegerProperty exposure(&bucket, "Exposure", 800, 16, 90000);
    DoubleProperty gain(&bucket, "Gain", 12.0, 0.0, 95.0);

    // The stored text keeps 100000 while the view reads 90000, and -5.5 stays in the Bucket while
    // the view reads 0. Code that needs the clamped value must read through a view with that
    // range, not through GetString.
    exposure = 100000;
    gain = -5.5;
    QCOMPARE(bucket.GetString("Exposure"), QString("100000"));
    QCOMPARE(bucket.GetString("Gain"), QString("-5.5"));
    QCOMPARE(int(exposure), 90000);
    QCOMPARE(double(gain), 0.0);
}

void TestPropertyViews::integerFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");

    QTest::newRow("whole") << "7"
                           << "7";
    // Fractions follow a rule of their own: 2.5 goes to 2, where qRound would give 3, but 2.6 does
    // go up to 3.
    QTest::newRow("half rounds down") << "2.5"
                                      << "2";
    QTest::newRow("above half rounds up") << "2.6"
                                          << "3";
    // Negative values lose their fraction: -2.7 becomes -2, so the result does not mirror that of
    // 2.7.
    QTest::newRow("negative cuts toward zero") << "-2.7"
                                               << "-2";
    // Unreadable and empty text store "0". Neither the default 800 nor the minimum 4 of the view
    // has a part in the write.
    QTest::newRow("letters") << "abc"
                             << "0";
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("largest") << "2147483647"
                             << "2147483647";
    // Beyond the int range the text saturates instead of overflowing.
    QTest::newRow("too large") << "1e20"
                               << "2147483647";
    QTest::newRow("too small") << "-1e20"
                               << "-2147483648";
    // Infinity saturates here, while a stored "inf" read by a double view counts as 0. NaN has no
    // nearest int and becomes 0.
    QTest::newRow("infinity") << "inf"
                              << "2147483647";
    QTest::newRow("nan") << "nan"
                         << "0";
}

void TestPropertyViews::integerFromText()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);

    Bucket bucket;
    IntegerProperty view(&bucket, "Width", 800, 4, 9999);
    view = text;
    QCOMPARE(bucket.GetString("Width"), stored);
}

void TestPropertyViews::doubleFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");

    QTest::newRow("plain") << "12.5"
                           << "12.5";
    // The text is converted to a number and written again with six digits, so the Bucket holds
    // "0.3" and not the text assigned.
    QTest::newRow("long fraction") << "0.30000000000000004"
                                   << "0.3";
    QTest::newRow("one million") << "1000000"
                                 << "1e+06";
    QTest::newRow("letters") << "abc"
                             << "0";
}

void TestPropertyViews::doubleFromText()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);

    Bucket bucket;
    DoubleProperty view(&bucket, "Gain");
    view = text;
    QCOMPARE(bucket.GetString("Gain"), stored);
}

void TestPropertyViews::viewAssignmentCopiesValueNotBinding()
{
    Bucket source;
    Bucket target;

    // The source's own default and range decide what is copied.
    DoubleProperty gainSource(&source, "Gain", 12.0);
    DoubleProperty gainTarget(&target, "Gain");
    // The source has no "Gain" key, so its default 12 is what gets written to the target. The
    // source itself gains no key from being read.
    gainTarget = gainSource;
    QCOMPARE(target.GetString("Gain"), QString("12"));
    QVERIFY(!source.IsExist("Gain"));

    IntegerProperty widthSource(&source, "Width", 800, 4, 9999);
    // A different key on purpose: it shows that assignment leaves the target's key alone and
    // creates no "Width" in the target.
    IntegerProperty widthTarget(&target, "Breite");
    source.Add("Width", "1");
    // The stored 1 is below the source's minimum, so 4 is copied. The source keeps its "1".
    widthTarget = widthSource;
    QCOMPARE(target.GetString("Breite"), QString("4"));

    BoolProperty flagSource(&source, "Gamma", true);
    BoolProperty flagTarget(&target, "Gamma");
    flagTarget = flagSource;
    QCOMPARE(target.GetString("Gamma"), QString("1"));

    ULongLongProperty timeSource(&source, "StartTime", 5);
    ULongLongProperty timeTarget(&target, "StartTime");
    timeTarget = timeSource;
    QCOMPARE(target.GetString("StartTime"), QString("5"));

    StringProperty textSource(&source, "Source", "127.0.0.1");
    StringProperty textTarget(&target, "Source");
    textTarget = textSource;
    QCOMPARE(target.GetString("Source"), QString("127.0.0.1"));

    // The target stays bound to its own key and Bucket.
    gainTarget = 3.0;
    widthTarget = 77;
    QCOMPARE(target.GetString("Gain"), QString("3"));
    QCOMPARE(target.GetString("Breite"), QString("77"));
    // Had the earlier assignment rebound the target, writing 3.0 would have created this key in
    // the source, and 77 would have replaced the "1" under "Width".
    QVERIFY(!source.IsExist("Gain"));
    QCOMPARE(source.GetString("Width"), QString("1"));
}

void TestPropertyViews::categoryView()
{
    Bucket first;
    Bucket second;
    CategoryProperty content(&first, "Content");
    CategoryProperty other(&second, "Content");

    // Reading a missing category creates it empty.
    QVERIFY(!first.IsCategoryExist("Content"));
    // The conversion to Bucket is the read that creates the category; making the view did not, as
    // the check before it shows.
    Bucket category = content;
    QVERIFY(first.IsCategoryExist("Content"));
    QVERIFY(category.IsEmpty());

    // Assigning a view shares one data set between both owners' categories.
    other = content;
    // The temporary Bucket is a handle, so what is added through it stays in the shared data. It
    // is added after the assignment and still shows up on the other side.
    Bucket(content).Add("Item", "1");
    QCOMPARE(Bucket(other).GetString("Item"), QString("1"));
    Bucket(other).Add("Back", "2");
    QCOMPARE(first.GetCategory("Content").GetString("Back"), QString("2"));

    // Assigning a Bucket stores a handle to it, no text.
    Bucket segments;
    content = segments;
    // Added to the local Bucket after it was assigned; a copy made at assignment would lack this
    // item.
    segments.Add("Item 0", "x");
    QCOMPARE(first.GetCategory("Content").GetString("Item 0"), QString("x"));
    // The owner holds a category but no text, and GetCount does not include categories.
    QCOMPARE(first.GetCount(), 0);
}

void TestPropertyViews::increments()
{
    Bucket bucket;
    IntegerProperty frames(&bucket, "Frames", 0);
    ULongLongProperty time(&bucket, "Time", 9);

    // Unlike the built-in postfix operator, this one returns the new value: the absent key starts
    // from the default 0, and the first call gives 1. The new value is also written back as text.
    QCOMPARE(frames++, 1);
    QCOMPARE(frames++, 2);
    QCOMPARE(bucket.GetString("Frames"), QString("2"));
    QCOMPARE(time++, quint64(10));
    QCOMPARE(bucket.GetString("Time"), QString("10"));

    // At the end of the range the counter wraps rather than overflowing.
    frames = std::numeric_limits<int>::max();
    // Signed overflow is undefined in C++, so the step from the largest to the smallest int cannot
    // come from plain int addition.
    QCOMPARE(frames++, std::numeric_limits<int>::min());
    time = std::numeric_limits<quint64>::max();
    QCOMPARE(time++, quint64(0));
}

void TestPropertyViews::comparisonsAndTextOperations()
{
    Bucket bucket;
    bucket.Add("A", "2");
    bucket.Add("B", "10");
    const ULongLongProperty a(&bucket, "A");
    const ULongLongProperty b(&bucket, "B");
    // Numbers, not texts: "2" sorts after "10" as text.
    QVERIFY(a < b);
    QVERIFY(b > a);
    QVERIFY(!(a > b));
    // Less-than must be strict: a value is not less than itself, which sorting relies on.
    QVERIFY(!(a < a));

    const StringProperty master(&bucket, "Master", "127.0.0.1");
    const StringProperty source(&bucket, "Source", "127.0.0.1");
    const StringProperty path(&bucket, "Path");
    QVERIFY(master == source); // both read their defaults
    QVERIFY(master != path);
    bucket.Add("Source", "10.0.0.1");
    QVERIFY(master != source);
    QCOMPARE(source.Length(), 8);
    QCOMPARE(source.mid(3), QString("0.0.1"));
    QCOMPARE(source.mid(0, 2), QString("10"));
    QCOMPARE(path.Length(), 0);
    // A start position behind the end of the text gives empty text, so callers need not check the
    // length first.
    QVERIFY(path.mid(1).isEmpty());
}

void TestPropertyViews::enumerationView()
{
    Bucket bucket;
    EnumProperty<VideoRotation> rotation(&bucket, "Rotation", VideoRotation::NoRotation);
    QCOMPARE(VideoRotation(rotation), VideoRotation::NoRotation);
    QVERIFY(bucket.IsEmpty());

    rotation = VideoRotation::Mirror;
    // The number of the enumerator is stored, not its name, so renumbering the enumeration would
    // change the meaning of stored data.
    QCOMPARE(bucket.GetString("Rotation"), QString("3"));
    bucket.Add("Rotation", "2");
    QCOMPARE(VideoRotation(rotation), VideoRotation::Clockwise90);
    QCOMPARE(int(rotation), 2);
    // A plain int is accepted too and read back as the enumerator with that number.
    rotation = 1;
    QCOMPARE(VideoRotation(rotation), VideoRotation::CounterClockwise90);
    bucket.Add("Rotation", "turned");
    QCOMPARE(VideoRotation(rotation), VideoRotation::NoRotation);
}

void TestPropertyViews::baseViewAndCopies()
{
    Bucket first;
    Bucket second;
    Property view(&first, "Path");

    // FromString replaces only a value that is already there.
    view.FromString("/a");
    // The text is dropped when the key is absent, so the key has to be added first. Assigning to a
    // typed view, by contrast, creates the key.
    QVERIFY(!first.IsExist("Path"));
    QVERIFY(view.ToString().isNull());
    first.Add("Path", "/old");
    view.FromString("/new");
    QCOMPARE(view.ToString(), QString("/new"));

    // Assigning a base view rebinds it.
    second.Add("Path", "/second");
    // The opposite of the typed views, where assignment copies the value and leaves the binding
    // alone.
    view = Property(&second, "Path");
    QCOMPARE(view.ToString(), QString("/second"));

    // A copied typed view views the same key of the same Bucket.
    IntegerProperty width(&first, "Width", 800, 4, 9999);
    // Construction binds the copy to the original's key, whereas assignment between typed views
    // copies a value. The write below therefore shows through both.
    IntegerProperty copy(width);
    copy = 5000;
    QCOMPARE(int(width), 5000);
    QCOMPARE(first.GetString("Width"), QString("5000"));
}

// The macro defines main, so this source has to be built as an executable of its own.
QTEST_GUILESS_MAIN(TestPropertyViews)
#include "tst_PropertyViews.moc"
