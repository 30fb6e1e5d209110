/*
 * Pins down how Bucket behaves for its callers: a handle to shared text values, with named
 * categories that are Buckets themselves and a JSON mirror beside the value map. Qt Test runs the
 * private slots in declaration order and feeds a slot from its namesake ending in _data, once per
 * row. The tests build their own Buckets, so they share no values. Three distinctions recur
 * throughout: missing (null) against empty text, value map against mirror, and shared against
 * copied data. Errors arrive as a thrown int, which is why the tests catch int.
 */
#include "entity/Bucket.h"
#include "support/AllocatedBytes.h"

#include <QJsonObject>
#include <QTest>
#include <QtConcurrent>

using Hv::Entity::Bucket;

// Exposes the protected lookups for the tests.
class ProbeBucket : public Bucket
{
public:
    using Bucket::Bucket;
    // Inheriting constructors leaves out the base's copy constructor, so wrapping an existing
    // Bucket needs this one. The wrapper shares the data of the Bucket it is made from.
    ProbeBucket(const Bucket& other) : Bucket(other) {}
    using Bucket::Find;
    using Bucket::FindCategory;
    using Bucket::Validate;
    using Bucket::ValidateCategories;
};

class BucketTest : public QObject
{
    Q_OBJECT

private slots:
    void copiesShareData();
    void findPrefersValuesThenMirror();
    void typedGetters_data();
    void typedGetters();
    void clampingTestsMaximumFirst();
    void boolParse_data();
    void boolParse();
    void numbersAreStoredAsText();
    void updateOnlyTouchesPresentKeys();
    void removeAndClear();
    void getItemAndCount();
    void isEmpty();
    void categories();
    void deepMergeIsIndependent();
    void copyOneKey();
    void checks();
    void concurrentWritersKeepTheMapWhole();
    void rewrittenKeysKeepTheirSize_data();
    void rewrittenKeysKeepTheirSize();
};

void BucketTest::copiesShareData()
{
    Bucket a;
    Bucket b(a);
    Bucket c;
    c = a;
    a.Add("Key", "value");
    QCOMPARE(b.GetString("Key"), QString("value"));
    QCOMPARE(c.GetString("Key"), QString("value"));
    // Clearing through one handle empties the data for all three, since a, b and c refer to the
    // same values.
    c.Clear();
    QCOMPARE(a.GetCount(), 0);
    QVERIFY(!b.IsExist("Key"));

    a = a; // self-assignment keeps the data
    a.Add("Still", "here");
    QCOMPARE(b.GetString("Still"), QString("here"));
}

void BucketTest::findPrefersValuesThenMirror()
{
    ProbeBucket bucket;
    bucket.Add("Both", "from map");
    // A null string means missing; an empty but non-null string means that the key was found.
    QVERIFY(bucket.Find("Missing").isNull());

    QJsonObject object;
    object.insert("Both", "from mirror");
    object.insert("Text", "hello");
    object.insert("Number", 42);
    // SetJson replaces the mirror only. The map keeps "Both", so the two now disagree and the
    // order of lookup becomes visible.
    bucket.SetJson(QJsonDocument(object));

    QCOMPARE(bucket.Find("Both"), QString("from map"));
    QCOMPARE(bucket.Find("Text"), QString("hello"));
    // A member that is not a JSON string reads as empty, not as missing.
    QVERIFY(!bucket.Find("Number").isNull());
    QVERIFY(bucket.Find("Number").isEmpty());
    // Only the map is counted: the mirror has three members, but just "Both" was added as a value.
    QCOMPARE(bucket.GetCount(), 1);
    QCOMPARE(bucket.GetJsonObject().value("Number").toInt(), 42);

    // An array holds no object, so the mirror becomes empty and "Text", which existed only there,
    // is gone.
    bucket.SetJson(QJsonDocument(QJsonArray()));
    QVERIFY(bucket.GetJsonObject().isEmpty());
    QVERIFY(bucket.Find("Text").isNull());
}

void BucketTest::typedGetters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("intWithDefault5");
    QTest::addColumn<qint64>("longLongWithDefault7");
    QTest::addColumn<double>("doubleWithDefault2_5");
    QTest::addColumn<QString>("stringWithDefault");

    // Defaults stand in for missing or empty text only. Text that is present but cannot be parsed
    // gives zero, as the rows from "letters" on show.
    QTest::newRow("missing") << QString() << false << 5 << qint64(7) << 2.5 << QString("def");
    QTest::newRow("empty") << QString("") << true << 5 << qint64(7) << 2.5 << QString("def");
    QTest::newRow("letters") << QString("abc") << true << 0 << qint64(0) << 0.0 << QString("abc");
    QTest::newRow("number") << QString("12") << true << 12 << qint64(12) << 12.0 << QString("12");
    QTest::newRow("negative") << QString("-3") << true << -3 << qint64(-3) << -3.0 << QString("-3");
    QTest::newRow("decimal point") << QString("1.5") << true << 0 << qint64(0) << 1.5 << QString("1.5");
    // Numbers are read with a decimal point whatever the user's locale, so a comma makes the text
    // unparsable.
    QTest::newRow("decimal comma") << QString("1,5") << true << 0 << qint64(0) << 0.0 << QString("1,5");
    // Text for non-finite numbers is treated as unparsable too, so GetDouble gives 0.0 here and no
    // NaN enters later arithmetic.
    QTest::newRow("nan") << QString("nan") << true << 0 << qint64(0) << 0.0 << QString("nan");
    QTest::newRow("infinity") << QString("-inf") << true << 0 << qint64(0) << 0.0 << QString("-inf");
    // 5000000000 exceeds the int maximum of 2147483647, so GetInt gives 0 rather than a truncated
    // number, while the 64-bit getter returns it whole.
    QTest::newRow("big") << QString("5000000000") << true << 0 << qint64(5000000000LL) << 5e9
                         << QString("5000000000");
}

void BucketTest::typedGetters()
{
    QFETCH(QString, text);
    QFETCH(bool, present);
    QFETCH(int, intWithDefault5);
    QFETCH(qint64, longLongWithDefault7);
    QFETCH(double, doubleWithDefault2_5);
    QFETCH(QString, stringWithDefault);

    Bucket bucket;
    if (present)
        bucket.Add("K", text);

    QCOMPARE(bucket.GetInt("K", 5), intWithDefault5);
    QCOMPARE(bucket.GetLongLong("K", 7), longLongWithDefault7);
    QCOMPARE(bucket.GetDouble("K", 2.5), doubleWithDefault2_5);
    QCOMPARE(bucket.GetString("K", "def"), stringWithDefault);
    // IsExist asks for non-empty text: a key stored with "" is reported as not existing, although
    // GetString still returns a non-null string for it.
    QCOMPARE(bucket.IsExist("K"), !text.isEmpty());
    QCOMPARE(bucket.GetString("K").isNull(), !present);
    // The key-only getters never use a default.
    if (text.isEmpty())
    {
        QCOMPARE(bucket.GetInt("K"), 0);
        QCOMPARE(bucket.GetDouble("K"), 0.0);
        QCOMPARE(bucket.GetTime("K"), quint64(0));
    }
}

void BucketTest::clampingTestsMaximumFirst()
{
    Bucket bucket;
    bucket.Add("High", "12");
    bucket.Add("Low", "-3");
    // The largest quint64, which no signed 64-bit number can hold; it shows that the unsigned
    // getters do not pass through a signed type.
    bucket.Add("Time", "18446744073709551615");
    QCOMPARE(bucket.GetInt("High", 5, 0, 10), 10);
    QCOMPARE(bucket.GetInt("Low", 5, 0, 10), 0);
    QCOMPARE(bucket.GetInt("Missing", 5, 0, 10), 5);
    // The default is clamped as well: 50 is above the maximum and comes back as 10.
    QCOMPARE(bucket.GetInt("Missing", 50, 0, 10), 10);
    QCOMPARE(bucket.GetDouble("High", 0.0, 0.5, 9.5), 9.5);
    QCOMPARE(bucket.GetLongLong("Low", 0, -2, 2), qint64(-2));
    QCOMPARE(bucket.GetULongLong("Time", 0, 0, 1000), quint64(1000));
    QCOMPARE(bucket.GetTime("Time"), quint64(18446744073709551615ULL));
    // Minimum above maximum: a large value still gives the maximum, a small one the minimum.
    QCOMPARE(bucket.GetInt("High", 0, 20, 10), 10);
    // The value -3 is not above 10, so the check moves on to the minimum and gives 20. The 12
    // before it was settled by the maximum and never compared with 20.
    QCOMPARE(bucket.GetInt("Low", 0, 20, 10), 20);
}

void BucketTest::boolParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("value");

    // Just three spellings of each word are accepted, plus the digits. "tRuE" further down shows
    // that the comparison is not simply case-insensitive.
    QTest::newRow("true") << "true" << true << true << true;
    QTest::newRow("True") << "True" << true << true << true;
    QTest::newRow("TRUE") << "TRUE" << true << true << true;
    QTest::newRow("1") << "1" << true << true << true;
    QTest::newRow("false") << "false" << true << true << false;
    QTest::newRow("False") << "False" << true << true << false;
    QTest::newRow("FALSE") << "FALSE" << true << true << false;
    QTest::newRow("0") << "0" << true << true << false;
    QTest::newRow("yes") << "yes" << true << false << false;
    QTest::newRow("tRuE") << "tRuE" << true << false << false;
    QTest::newRow("2") << "2" << true << false << false;
    QTest::newRow("empty") << "" << true << false << false;
    QTest::newRow("missing") << "" << false << false << false;
}

void BucketTest::boolParse()
{
    QFETCH(QString, text);
    QFETCH(bool, present);
    QFETCH(bool, valid);
    QFETCH(bool, value);

    Bucket bucket;
    if (present)
        bucket.Add("Flag", text);

    if (valid)
    {
        QCOMPARE(bucket.GetBool("Flag"), value);
        // The opposite value is passed as default, so a getter that fell back to it would fail
        // here.
        QCOMPARE(bucket.GetBool("Flag", !value), value);
        return;
    }
    bool threwOne = false;
    try
    {
        // Without a default there is nothing to return for unusable text, so this call has to
        // throw. If it returns normally, threwOne stays false and the test fails.
        bucket.GetBool("Flag");
    }
    catch (int code)
    {
        threwOne = code == 1;
    }
    QVERIFY(threwOne);
    QCOMPARE(bucket.GetBool("Flag", true), true);
    QCOMPARE(bucket.GetBool("Flag", false), false);
}

void BucketTest::numbersAreStoredAsText()
{
    Bucket bucket;
    bucket.Add("Int", -42);
    bucket.Add("Long", qint64(-5000000000LL));
    bucket.Add("Time", quint64(1700000000123456ULL));
    QCOMPARE(bucket.GetString("Int"), QString("-42"));
    QCOMPARE(bucket.GetString("Long"), QString("-5000000000"));
    QCOMPARE(bucket.GetString("Time"), QString("1700000000123456"));
    // Numbers enter the mirror as JSON strings. A JSON number would make toString() return an
    // empty string here.
    QCOMPARE(bucket.GetJsonObject().value("Time").toString(), QString("1700000000123456"));
}

void BucketTest::updateOnlyTouchesPresentKeys()
{
    Bucket bucket;
    bucket.Update("Missing", "x");
    QVERIFY(bucket.GetString("Missing").isNull());
    bucket.Add("Empty", "");
    // Update treats an empty value as absent, just as IsExist does, so the key keeps its "".
    bucket.Update("Empty", "x");
    QCOMPARE(bucket.GetString("Empty"), QString(""));
    bucket.Add("Set", "old");
    bucket.Update("Set", "new");
    QCOMPARE(bucket.GetString("Set"), QString("new"));
    bucket.Update("Set", 7);
    QCOMPARE(bucket.GetInt("Set"), 7);
}

void BucketTest::removeAndClear()
{
    Bucket bucket;
    bucket.Add("A", "1");
    bucket.Add("B", "2");
    bucket.AddCategory("Cat").Add("C", "3");
    bucket.Remove("A");
    QVERIFY(!bucket.IsExist("A"));
    // Remove has to take the key out of the mirror as well, otherwise lookups would still find it
    // there.
    QVERIFY(!bucket.GetJsonObject().contains("A"));
    QCOMPARE(bucket.GetCount(), 1);

    bucket.Clear();
    QCOMPARE(bucket.GetCount(), 0);
    QVERIFY(bucket.GetJsonObject().isEmpty());
    // Values and categories are cleared separately: Clear leaves "Cat" in place, and
    // ClearCategories below leaves "D".
    QVERIFY(bucket.IsCategoryExist("Cat"));

    bucket.Add("D", "4");
    bucket.ClearCategories();
    QCOMPARE(bucket.GetCategoriesCount(), 0);
    QCOMPARE(bucket.GetString("D"), QString("4"));
}

void BucketTest::getItemAndCount()
{
    Bucket bucket;
    bucket.Add("b", "2");
    bucket.Add("a", "1");
    bucket.Add("B", "3");
    // Keys compare by character code: "B" < "a" < "b".
    QCOMPARE(bucket.GetItem(0), QString("3"));
    QCOMPARE(bucket.GetItem(1), QString("1"));
    QCOMPARE(bucket.GetItem(2), QString("2"));
    // An index outside the range gives empty text instead of throwing, below zero as well as past
    // the end.
    QCOMPARE(bucket.GetItem(3), QString(""));
    QCOMPARE(bucket.GetItem(-1), QString(""));

    // A mirror with fewer members than the index hides the item.
    QJsonObject one;
    one.insert("x", "y");
    bucket.SetJson(QJsonDocument(one));
    QCOMPARE(bucket.GetItem(0), QString("3"));
    // The map still has three values, but the mirror now has one member, so index 1 is already out
    // of range.
    QCOMPARE(bucket.GetItem(1), QString(""));
}

void BucketTest::isEmpty()
{
    Bucket bucket;
    QVERIFY(bucket.IsEmpty());
    bucket.Add("A", "1");
    QVERIFY(!bucket.IsEmpty());
    bucket.Clear();
    bucket.AddCategory("Cat");
    // An empty mirror object counts as empty, whatever else the Bucket holds.
    QVERIFY(bucket.IsEmpty());

    Bucket categoriesOnly;
    // An array leaves no mirror object that could count as empty, so here the category decides,
    // unlike in the case above.
    categoriesOnly.SetJson(QJsonDocument(QJsonArray()));
    QVERIFY(categoriesOnly.IsEmpty());
    categoriesOnly.AddCategory("Cat");
    QVERIFY(!categoriesOnly.IsEmpty());
}

void BucketTest::categories()
{
    Bucket root;
    QVERIFY(!root.IsCategoryExist("Camera"));
    // GetCategory creates a category that does not exist yet. Code that only wants to look must
    // ask IsCategoryExist first.
    Bucket camera = root.GetCategory("Camera");
    QVERIFY(root.IsCategoryExist("Camera"));
    QCOMPARE(root.GetCategoriesCount(), 1);

    // Changes through the handle are changes of the parent's category.
    camera.Add("Exposure", "100");
    QCOMPARE(root["Camera"].GetInt("Exposure"), 100);

    // AddCategory replaces a filled category by an empty one.
    root.AddCategory("Camera");
    QCOMPARE(root.GetCategory("Camera").GetCount(), 0);
    QCOMPARE(camera.GetInt("Exposure"), 100); // the old handle keeps its data alive

    // The probe shares root's data, so a category created by FindCategory would show up in root.
    // The lookup gives an empty Bucket and creates nothing.
    ProbeBucket probe(root);
    QCOMPARE(probe.FindCategory("Nothing").GetCount(), 0);
    QVERIFY(!root.IsCategoryExist("Nothing"));

    bool threwOne = false;
    try
    {
        // Asking by number throws 1 even though root holds "Camera" at this point; the name is the
        // way to reach a category.
        root.GetCategory(0);
    }
    catch (int code)
    {
        threwOne = code == 1;
    }
    QVERIFY(threwOne);
}

void BucketTest::deepMergeIsIndependent()
{
    Bucket source;
    source.Add("A", "1");
    source.GetCategory("Cat").Add("X", "old");
    source.GetCategory("Cat").GetCategory("Deep").Add("Y", "1");

    Bucket merged;
    merged.Add("Own", "kept");
    // Adding a whole Bucket copies its values and its categories at every depth, and keeps keys
    // that only the target has.
    merged.Add(source);
    QCOMPARE(merged.GetString("A"), QString("1"));
    QCOMPARE(merged.GetString("Own"), QString("kept"));
    QCOMPARE(merged.GetCategory("Cat").GetCategory("Deep").GetString("Y"), QString("1"));

    source.GetCategory("Cat").Add("X", "new");
    source.GetCategory("Cat").GetCategory("Deep").Add("Y", "2");
    QCOMPARE(merged.GetCategory("Cat").GetString("X"), QString("old"));
    QCOMPARE(merged.GetCategory("Cat").GetCategory("Deep").GetString("Y"), QString("1"));

    Bucket shared;
    // AddCategory with a Bucket stores a handle instead of a copy, so later changes to the source
    // show through.
    shared.AddCategory("Cat", source.GetCategory("Cat"));
    source.GetCategory("Cat").Add("X", "newer");
    QCOMPARE(shared.GetCategory("Cat").GetString("X"), QString("newer"));

    // Merging a Bucket into itself must neither deadlock nor lose anything.
    merged.Add(merged);
    QCOMPARE(merged.GetString("A"), QString("1"));
    QCOMPARE(merged.GetCategory("Cat").GetString("X"), QString("old"));
}

void BucketTest::copyOneKey()
{
    Bucket source;
    source.Add("From", "v");
    Bucket target;
    target.Add(source, "From");
    target.Add(source, "From", "To");
    // Copying a missing key still creates it in the target, with empty text rather than null.
    target.Add(source, "Missing");
    QCOMPARE(target.GetString("From"), QString("v"));
    QCOMPARE(target.GetString("To"), QString("v"));
    QVERIFY(!target.GetString("Missing").isNull());
    QVERIFY(target.GetString("Missing").isEmpty());
}

void BucketTest::checks()
{
    ProbeBucket bucket;
    bucket.Add("Empty", "");
    bucket.Add("Full", "x");
    bucket.AddCategory("One");
    // Validate succeeds when none of the keys holds text, so the filled "Full" makes the next call
    // fail. ValidateCategories works the other way round and wants the named categories to exist.
    QVERIFY(bucket.Validate({"Empty", "Missing"}));
    QVERIFY(!bucket.Validate({"Empty", "Full"}));
    QVERIFY(bucket.ValidateCategories({"One"}));
    QVERIFY(!bucket.ValidateCategories({"One", "Two"}));
}

void BucketTest::concurrentWritersKeepTheMapWhole()
{
    // The window reads categories from the GUI thread while the controller creates them.
    QThreadPool::globalInstance()->setMaxThreadCount(qMax(8, QThreadPool::globalInstance()->maxThreadCount()));
    Bucket root;
    const int perThread = 300;
    // Capturing root by value copies the handle, not the data, so all four tasks write into one
    // Bucket.
    auto writer = [root](int id) mutable {
        for (int i = 0; i < perThread; ++i)
        {
            // Each task uses its own twenty category names, so what the tasks compete for is
            // root's own containers.
            Bucket category = root.GetCategory(QString("C%1_%2").arg(id).arg(i % 20));
            category.Add(QString("K%1").arg(i), i);
            root.Add(QString("T%1_%2").arg(id).arg(i), i);
            root.GetCategoriesCount();
            if (i % 10 == 0)
            {
                // Every tenth step walks the whole Bucket, as text and as a deep copy, while other
                // tasks insert into it.
                root.ToJSON();
                Bucket copy;
                copy.Add(root);
            }
        }
    };
    QList<QFuture<void>> futures;
    for (int id = 0; id < 4; ++id)
        futures << QtConcurrent::run(writer, id);
    for (auto& future : futures)
        future.waitForFinished();

    // No key is written twice: 4 tasks with 300 keys each must leave 1200 values, and one lost
    // insertion shows in the count.
    QCOMPARE(root.GetCount(), 4 * perThread);
    QCOMPARE(root.GetCategoriesCount(), 4 * 20);
    // The last step has i = 299 and 299 % 20 = 19, so task 3 puts K299 into C3_19.
    QCOMPARE(root.GetCategory("C3_19").GetInt("K299"), 299);
}

void BucketTest::rewrittenKeysKeepTheirSize_data()
{
    QTest::addColumn<bool>("changing");
    // Records are written back whole on every assignment.
    QTest::newRow("the same texts again") << false;
    QTest::newRow("texts that change") << true;
}

void BucketTest::rewrittenKeysKeepTheirSize()
{
    QFETCH(bool, changing);
    // A recording's description: fourteen keys, rewritten many times over its life.
    Bucket record;
    // A second handle made before the writes; reading through it later proves that they reached
    // the shared data.
    Bucket handle(record);
    auto rewrite = [&](int round)
    {
        for (int key = 0; key < 14; ++key)
        {
            // The three variants have equal length, so the live data stays the same size and
            // lasting growth means that old texts are being kept.
            const int variant = changing ? round % 3 : 0;
            record.Add(QString("Key%1").arg(key), QString("/recordings/2025.06.15/%1 %2.kel").arg(key).arg(variant));
        }
    };
    // These rounds let the containers reach their working size, so that the measurement starts
    // from a steady state.
    for (int round = 0; round < 100; ++round)
        rewrite(round);
    const qint64 before = Test::AllocatedBytes();
    for (int round = 0; round < 1000; ++round)
        rewrite(round);
    const qint64 grown = Test::AllocatedBytes() - before;
    // 1000 rounds of 14 keys are 14,000 writes. The limit of 16384 bytes allows little more than
    // one byte per write, so keeping even one short text each time would exceed it.
    QVERIFY2(grown < 16 * 1024, qPrintable(QString("%1 bytes more after 14,000 writes").arg(grown)));
    // The mirror still answers every key, the latest text of each.
    const QJsonObject mirror = handle.GetJsonObject();
    QCOMPARE(mirror.size(), 14);
    // The last round is 999 and 999 % 3 = 0, so both rows expect variant 0.
    QCOMPARE(mirror.value("Key13").toString(), QString("/recordings/2025.06.15/13 %1.kel").arg(changing ? 999 % 3 : 0));
    QCOMPARE(handle.GetString("Key0"), mirror.value("Key0").toString());
}

// Supplies main() with a QCoreApplication, so no display is needed. The generated moc code is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(BucketTest)
#include "tst_Bucket.moc"
