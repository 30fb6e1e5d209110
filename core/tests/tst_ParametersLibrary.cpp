/*
 * Pins what ParametersLibrary::GetParameter returns for a parameter number and what a
 * default-constructed Parameter holds. A table pairs numbers with the brace text expected from
 * ToJSON: described numbers carry range, step and unit, the others just name and value. Further
 * tests go through the typed fields to show how stored text, absent keys and separate calls
 * behave. Qt Test runs initTestCase first, so the current folder is already the temporary one at
 * the first lookup.
 */
#include "entity/Parameter.h"
#include "entity/ParametersLibrary.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Hv::Entity;

namespace
{
// The brace text of a described parameter: its keys in key order.
QString Described(int name, const char* value, const char* minimum, const char* maximum, const char* step,
                  const char* unit)
{
    // The placeholders are filled by number, so the arguments follow the text and not the
    // parameter list: maximum goes first, value last. For Gain this gives "Maximum":"60" at the
    // start and "Value":"0" at the end.
    return QString(R"({"Maximum":"%1";"Minimum":"%2";"Name":"%3";"Step":"%4";"Unit":"%5";"Value":"%6";})")
        .arg(maximum, minimum, QString::number(name), step, unit, value);
}

QString NameOnly(int name)
{
    return QString(R"({"Name":"%1";"Value":"0";})").arg(name);
}
} // namespace

class TestParametersLibrary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void getParameter_data();
    void getParameter();
    void typedReadsOfDescriptions();
    void defaultParameter();

private:
    // A member, because the folder is deleted with its contents on destruction and has to outlive
    // every test.
    QTemporaryDir _folder;
};

void TestParametersLibrary::initTestCase()
{
    // Test mode redirects the standard writable locations, so it is set before anything asks for a
    // path. If a check here fails, Qt Test skips the tests.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_folder.isValid());
    QVERIFY(QDir::setCurrent(_folder.path()));
}

// Exactly the keys GetParameter writes, with their stored text.
void TestParametersLibrary::getParameter_data()
{
    QTest::addColumn<int>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("RecordingOffset") << 1 << Described(1, "0", "0", "50", "0.1", "sec");
    QTest::newRow("Width") << 8 << Described(8, "0", "16", "2000", "4", "");
    QTest::newRow("Height") << 11 << Described(11, "0", "0", "2000", "1", "");
    QTest::newRow("Exposure") << 14 << Described(14, "0", "0", "100", "0.1", "ms");
    QTest::newRow("Framerate") << 15 << Described(15, "0", "0", "10000", "1", "");
    QTest::newRow("Gain") << 16 << Described(16, "0", "0", "60", "0.1", "dB");
    QTest::newRow("GainRed") << 18 << Described(18, "0", "0", "60", "0.1", "dB");
    QTest::newRow("GainBlue") << 19 << Described(19, "0", "0", "60", "0.1", "dB");
    QTest::newRow("BlackLevel") << 20 << Described(20, "0", "-100", "100", "0.1", "");
    QTest::newRow("Brightness") << 21 << Described(21, "0", "-255", "255", "1", "");
    // The one described row whose value is not 0. Width shows the opposite case: its value 0 stays
    // below its minimum 16.
    QTest::newRow("Contrast") << 22 << Described(22, "100", "0", "900", "1", "");

    // Together with the eleven described rows these numbers cover 1 to 27 once each, so a newly
    // described parameter has to move from this list to a row above.
    for (const int name : {2, 3, 4, 5, 6, 7, 9, 10, 12, 13, 17, 23, 24, 25, 26, 27})
        QTest::newRow(qPrintable(QString("unlisted %1").arg(name))) << name << NameOnly(name);
    QTest::newRow("zero") << 0 << NameOnly(0);
    QTest::newRow("beyond the enumeration") << 99 << NameOnly(99);
    QTest::newRow("negative") << -1 << NameOnly(-1);
}

void TestParametersLibrary::getParameter()
{
    QFETCH(int, name);
    QFETCH(QString, text);

    const Parameter parameter = ParametersLibrary::GetParameter(static_cast<ParameterName>(name));
    QCOMPARE(parameter.ToJSON(), text);
    QCOMPARE(int(parameter.Name), name);
}

void TestParametersLibrary::typedReadsOfDescriptions()
{
    const Parameter contrast = ParametersLibrary::GetParameter(ParameterName::Contrast);
    QCOMPARE(ParameterName(contrast.Name), ParameterName::Contrast);
    QCOMPARE(double(contrast.Value), 100.0);
    QCOMPARE(double(contrast.Minimum), 0.0);
    QCOMPARE(double(contrast.Maximum), 900.0);
    QCOMPARE(double(contrast.Step), 1.0);
    QVERIFY(QString(contrast.Unit).isEmpty());
    // Left to the caller.
    QCOMPARE(int(contrast.Section), 0);
    QCOMPARE(int(contrast.View), 0);
    QCOMPARE(int(contrast.Status), 0);
    // The text of Contrast has no Enable key, so true is the default for an absent key.
    QVERIFY(bool(contrast.Enable));
    QVERIFY(!bool(contrast.Auto));

    const Parameter blackLevel = ParametersLibrary::GetParameter(ParameterName::BlackLevel);
    QCOMPARE(double(blackLevel.Minimum), -100.0);
    QCOMPARE(double(blackLevel.Step), 0.1);

    // OffsetX is one of the unlisted numbers: the absent Maximum and Unit read as 0 and empty
    // text.
    const Parameter offset = ParametersLibrary::GetParameter(ParameterName::OffsetX);
    QCOMPARE(int(offset.Name), 10);
    QCOMPARE(double(offset.Value), 0.0);
    QCOMPARE(double(offset.Maximum), 0.0);
    QVERIFY(QString(offset.Unit).isEmpty());

    // Each call makes new data.
    Parameter first = ParametersLibrary::GetParameter(ParameterName::Gain);
    const Parameter second = ParametersLibrary::GetParameter(ParameterName::Gain);
    first.Value = 6.0;
    QCOMPARE(double(second.Value), 0.0);
}

void TestParametersLibrary::defaultParameter()
{
    Parameter parameter;
    QVERIFY(bool(parameter.Enable));
    QVERIFY(!bool(parameter.Auto));
    QCOMPARE(double(parameter.Value), 0.0);
    QCOMPARE(int(parameter.Name), 0);
    // Still empty after four reads, so reading a default stores nothing.
    QVERIFY(parameter.IsEmpty());

    parameter.Section = ParameterSection::Camera;
    parameter.View = ParameterView::DoubleEditor;
    parameter.Enable = false;
    // Enumerations are stored as their decimal number and booleans as 0 or 1.
    QCOMPARE(parameter.GetString("Section"), QString("2"));
    QCOMPARE(parameter.GetString("View"), QString("1"));
    QCOMPARE(parameter.GetString("Enable"), QString("0"));
    // The cast selects construction from a Bucket instead of the copy constructor; the new
    // Parameter must find the same Section there.
    QCOMPARE(ParameterSection(Parameter(static_cast<const Bucket&>(parameter)).Section),
             ParameterSection::Camera);
}

QTEST_GUILESS_MAIN(TestParametersLibrary)
#include "tst_ParametersLibrary.moc"
