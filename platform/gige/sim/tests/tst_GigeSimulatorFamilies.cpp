// The Basler and Point Grey simulated cameras through the Aravis library: their
// node sets, the switches that take nodes away, and what their own nodes do.

#include "AravisTest.h"
#include "GigeTypes.h"
#include "SimulatedScene.h"
#include "SimulatedSegment.h"

#include <QStandardPaths>
#include <QUdpSocket>
#include <QtEndian>
#include <QtTest>

// GLib's headers name a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <arv.h>
#pragma pop_macro("signals")

#include <functional>
#include <memory>

using namespace Hv::Gige;
using namespace Hv::Gige::Sim;

// Runs simulated Basler and Point Gray cameras on an in-process network segment and drives them
// through Aravis, comparing what the library sees with what the camera object itself holds. Tables
// of feature names, kinds and values feed the data-driven tests, and shared helpers turn a kind
// name into the matching Aravis call and a common text form. Each test row gets a new segment from
// init(), adds one camera to it, and then opens that camera by address. A setup must be complete
// before AddCamera(), and devices and streams are locals, so they are gone before cleanup() drops
// the segment. The two metatype declarations let a family and a setup-changing function travel as
// test data columns.
Q_DECLARE_METATYPE(Hv::Gige::Sim::Family)
Q_DECLARE_METATYPE(std::function<void(Hv::Gige::Sim::CameraSetup&)>)

namespace
{

// The pixel format code a received buffer must carry for BayerRG8, the format baslerStreamsBayer()
// reads from the camera before it starts the stream.
constexpr quint32 Bayer8 = 0x01080009;

using namespace AravisTest;

// Any family other than Basler gets the Point Gray setup, so a further family would need its own
// branch here.
CameraSetup SetupFor(Family family, const QString& serial)
{
    return family == Family::Basler ? CameraSetup::Basler(serial) : CameraSetup::PointGray(serial);
}

// Whether the node has the kind the family's cameras give it.
bool HasKind(ArvGcNode* node, const QString& kind)
{
    // An enumeration node in Aravis also answers to the integer and string interfaces, so the
    // interface check alone would accept an enumeration where a plain integer is expected. The
    // exclusions keep the kinds apart.
    if (kind == QLatin1String("integer"))
        return ARV_IS_GC_INTEGER(node) && !ARV_IS_GC_ENUMERATION(node) && !ARV_IS_GC_BOOLEAN(node);
    if (kind == QLatin1String("float"))
        return ARV_IS_GC_FLOAT(node);
    if (kind == QLatin1String("boolean"))
        return ARV_IS_GC_BOOLEAN(node);
    if (kind == QLatin1String("enumeration"))
        return ARV_IS_GC_ENUMERATION(node);
    // Enumerations are ruled out here for the same reason: their entries can be read as strings.
    if (kind == QLatin1String("string"))
        return ARV_IS_GC_STRING(node) && !ARV_IS_GC_ENUMERATION(node);
    if (kind == QLatin1String("command"))
        return ARV_IS_GC_COMMAND(node);
    // An unknown kind matches no node, so a misspelt kind in a feature table fails its row instead
    // of passing unnoticed.
    return false;
}

// A feature's value through Aravis in the camera side's text form.
QString ReadThroughAravis(ArvDevice* device, const QByteArray& name, const QString& kind, GErrorHolder& error)
{
    // The kind picks the typed getter, and the result is put into the text form that GetFeature()
    // uses, since the callers compare the two as strings. A failed read still returns some text,
    // so the caller has to look at the error first.
    if (kind == QLatin1String("integer"))
        return QString::number(arv_device_get_integer_feature_value(device, name, &error));
    // Fifteen significant digits hide binary rounding: 0.55 comes back as "0.55", where seventeen
    // digits would give 0.55000000000000004. Whole numbers lose their point, so 30.0 reads as
    // "30".
    if (kind == QLatin1String("float"))
        return QString::number(arv_device_get_float_feature_value(device, name, &error), 'g', 15);
    if (kind == QLatin1String("boolean"))
        return arv_device_get_boolean_feature_value(device, name, &error) ? QStringLiteral("1")
                                                                          : QStringLiteral("0");
    // A command has no value to read. The null string compares equal to an empty one, so the
    // camera side has to report empty text for its commands.
    if (kind == QLatin1String("command"))
        return QString();
    // Strings and enumerations share this path; an enumeration gives the name of its current
    // entry.
    return QString::fromUtf8(arv_device_get_string_feature_value(device, name, &error));
}

// The counterpart of ReadThroughAravis(): it takes the same text form, so a value written here can
// be compared unchanged with what is read back.
void WriteThroughAravis(ArvDevice* device, const QByteArray& name, const QString& kind, const QString& value,
                        GErrorHolder& error)
{
    // Only "1" sets a boolean to true; other text sets it to false. Number text that does not
    // parse becomes 0 without an error, so table values must be well formed. Enumerations and
    // strings both end in the string setter, as would a command, which the write tables therefore
    // leave out.
    if (kind == QLatin1String("integer"))
        arv_device_set_integer_feature_value(device, name, value.toLongLong(), &error);
    else if (kind == QLatin1String("float"))
        arv_device_set_float_feature_value(device, name, value.toDouble(), &error);
    else if (kind == QLatin1String("boolean"))
        arv_device_set_boolean_feature_value(device, name, value == QLatin1String("1"), &error);
    else
        arv_device_set_string_feature_value(device, name, value.toUtf8().constData(), &error);
}

using FeatureList = QList<QPair<const char*, const char*>>;

// Feature names and kinds that a Basler camera must offer in its default setup. The kind strings
// have to be ones that HasKind() and ReadThroughAravis() know.
const FeatureList& BaslerFeatures()
{
    // Built once on the first call and handed out by reference. GevTimestampTickFrequency belongs
    // here only because the default setup leaves it readable; switchesMakeNodesAvailable() covers
    // the setup that hides it.
    static const FeatureList features{{"DeviceVendorName", "string"},
                                      {"DeviceModelName", "string"},
                                      {"DeviceVersion", "string"},
                                      {"DeviceManufacturerInfo", "string"},
                                      {"DeviceSerialNumber", "string"},
                                      {"DeviceID", "string"},
                                      {"DeviceUserID", "string"},
                                      {"DeviceScanType", "enumeration"},
                                      {"Width", "integer"},
                                      {"Height", "integer"},
                                      {"OffsetX", "integer"},
                                      {"OffsetY", "integer"},
                                      {"CenterX", "boolean"},
                                      {"CenterY", "boolean"},
                                      {"WidthMax", "integer"},
                                      {"HeightMax", "integer"},
                                      {"PixelFormat", "enumeration"},
                                      {"PayloadSize", "integer"},
                                      {"TLParamsLocked", "integer"},
                                      {"AcquisitionMode", "enumeration"},
                                      {"AcquisitionStart", "command"},
                                      {"AcquisitionStop", "command"},
                                      {"AcquisitionFrameRateEnable", "boolean"},
                                      {"AcquisitionFrameRateAbs", "float"},
                                      {"ResultingFrameRateAbs", "float"},
                                      {"ExposureMode", "enumeration"},
                                      {"ExposureAuto", "enumeration"},
                                      {"ExposureTimeRaw", "integer"},
                                      {"GainAuto", "enumeration"},
                                      {"GainSelector", "enumeration"},
                                      {"GainRaw", "integer"},
                                      {"BalanceRatioSelector", "enumeration"},
                                      {"BalanceRatioAbs", "float"},
                                      {"BalanceWhiteAuto", "enumeration"},
                                      {"BlackLevelSelector", "enumeration"},
                                      {"BlackLevelRaw", "integer"},
                                      {"GammaEnable", "boolean"},
                                      {"GammaSelector", "enumeration"},
                                      {"Gamma", "float"},
                                      {"GevSCPD", "integer"},
                                      {"GevSCPSPacketSize", "integer"},
                                      {"GevStreamChannelSelector", "enumeration"},
                                      {"GevTimestampTickFrequency", "integer"},
                                      {"GevTimestampControlLatch", "command"},
                                      {"GevTimestampValue", "integer"},
                                      {"GevHeartbeatTimeout", "integer"}};
    return features;
}

// The Point Gray counterpart of BaslerFeatures(). Several settings have other names or kinds here:
// exposure time is the float ExposureTime where Basler has the integer ExposureTimeRaw, and gain
// is the float Gain where Basler has GainRaw.
const FeatureList& PointGrayFeatures()
{
    // AcquisitionFrameRateEnable is left out on purpose: with the default setup that node is
    // unavailable, and every row built from this list demands an available node. Both GammaEnabled
    // and GammaEnable are listed, as are both timestamp latches, because the default camera has
    // them side by side.
    static const FeatureList features{{"DeviceVendorName", "string"},
                                      {"DeviceModelName", "string"},
                                      {"DeviceVersion", "string"},
                                      {"DeviceManufacturerInfo", "string"},
                                      {"DeviceSerialNumber", "string"},
                                      {"DeviceID", "string"},
                                      {"DeviceUserID", "string"},
                                      {"DeviceScanType", "enumeration"},
                                      {"Width", "integer"},
                                      {"Height", "integer"},
                                      {"OffsetX", "integer"},
                                      {"OffsetY", "integer"},
                                      {"SensorWidth", "integer"},
                                      {"SensorHeight", "integer"},
                                      {"PixelFormat", "enumeration"},
                                      {"PayloadSize", "integer"},
                                      {"TLParamsLocked", "integer"},
                                      {"AcquisitionMode", "enumeration"},
                                      {"AcquisitionStart", "command"},
                                      {"AcquisitionStop", "command"},
                                      {"ExposureMode", "enumeration"},
                                      {"ExposureAuto", "enumeration"},
                                      {"ExposureTime", "float"},
                                      {"AcquisitionFrameRate", "float"},
                                      {"AcquisitionFrameRateEnabled", "boolean"},
                                      {"AcquisitionFrameRateAuto", "enumeration"},
                                      {"GainAuto", "enumeration"},
                                      {"Gain", "float"},
                                      {"BalanceRatioSelector", "enumeration"},
                                      {"BalanceRatio", "float"},
                                      {"BalanceWhiteAuto", "enumeration"},
                                      {"BlackLevel", "float"},
                                      {"GammaEnabled", "boolean"},
                                      {"GammaEnable", "boolean"},
                                      {"Gamma", "float"},
                                      {"GevSCPD", "integer"},
                                      {"GevSCPSPacketSize", "integer"},
                                      {"TimestampLatch", "command"},
                                      {"TimestampLatchValue", "integer"},
                                      {"GevTimestampControlLatch", "command"},
                                      {"GevTimestampValue", "integer"},
                                      {"GevTimestampTickFrequency", "integer"},
                                      {"GevHeartbeatTimeout", "integer"}};
    return features;
}

} // namespace

// Qt Test runs the private slots. A slot whose name ends in _data fills the table for the slot of
// the same name without the ending, which then runs once per row.
class TestGigeSimulatorFamilies : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void everyFeatureReadsAlikeOnBothSides_data();
    void everyFeatureReadsAlikeOnBothSides();
    void featuresWriteThroughAravis_data();
    void featuresWriteThroughAravis();
    void limits_data();
    void limits();
    void switchesMakeNodesAvailable_data();
    void switchesMakeNodesAvailable();
    void resultingFrameRateFollowsTheRate_data();
    void resultingFrameRateFollowsTheRate();
    void centredPictureKeepsItsOffsets();
    void timestampLatchGivesNanoseconds();
    void baslerStreamsBayer();

private:
    // Valid only between init() and cleanup(), while a segment exists.
    quint32 Host() const { return _segment->GetInterface().Address; }

    // Renewed for each row, which is why a test may use one serial number for all its rows.
    // AddCamera() returns plain pointers into this segment's world; the tests never delete them
    // and must not keep them past cleanup().
    std::unique_ptr<SimulatedSegment> _segment;
};

void TestGigeSimulatorFamilies::initTestCase()
{
    // Sends standard paths to test locations, so that a run does not touch the user's own files.
    // It has to come before anything asks for a path.
    QStandardPaths::setTestModeEnabled(true);
    qRegisterMetaType<Family>();
}

void TestGigeSimulatorFamilies::init()
{
    _segment = std::make_unique<SimulatedSegment>();
}

void TestGigeSimulatorFamilies::cleanup()
{
    _segment.reset();
}

void TestGigeSimulatorFamilies::cleanupTestCase()
{
    // Called once at the very end and not in cleanup(), because Aravis must not be used again
    // after its shutdown.
    arv_shutdown();
}

// Makes one row per feature, so that a wrong register fails under its own name and leaves the
// other features to be tested.
void TestGigeSimulatorFamilies::everyFeatureReadsAlikeOnBothSides_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<QString>("feature");
    QTest::addColumn<QString>("kind");
    // The family goes into the row name because many features, Width for one, appear in both lists
    // and would otherwise give two rows the same name.
    for (const auto& [name, kind] : BaslerFeatures())
        QTest::addRow("Basler %s", name)
            << Family::Basler << QString::fromLatin1(name) << QString::fromLatin1(kind);
    for (const auto& [name, kind] : PointGrayFeatures())
        QTest::addRow("PointGray %s", name)
            << Family::PointGray << QString::fromLatin1(name) << QString::fromLatin1(kind);
}

// Sets known values on the camera object, opens the camera through Aravis, and then checks one
// feature in order: the node exists, has the right kind, is available, and reads the same as on
// the camera side. The whole camera is prepared for every row, whichever feature that row reads.
void TestGigeSimulatorFamilies::everyFeatureReadsAlikeOnBothSides()
{
    QFETCH(Family, family);
    QFETCH(QString, feature);
    QFETCH(QString, kind);
    CameraSetup setup = SetupFor(family, QStringLiteral("21012345"));
    // Width, height and rate all differ from one another, so an exchange of registers cannot go
    // unseen. They are set in the setup, before the camera exists.
    setup.Width = 800;
    setup.Height = 600;
    setup.FrameRate = 29.5;
    SimulatedCamera* camera = _segment->AddCamera(setup);
    const bool basler = family == Family::Basler;
    // Values that differ from the defaults, so a feature on the wrong register shows.
    camera->SetFeature(QStringLiteral("DeviceUserID"), QStringLiteral("Board cam"));
    // The ratio depends on the selector, so the channel is chosen first. The ratio set next and
    // the later read through Aravis then both refer to Blue.
    camera->SetFeature(QStringLiteral("BalanceRatioSelector"), QStringLiteral("Blue"));
    camera->SetFeature(basler ? QStringLiteral("BalanceRatioAbs") : QStringLiteral("BalanceRatio"),
                       QStringLiteral("3.5"));
    // The text "7" suits both families: GainRaw is an integer, and the float Gain of 7.0 is also
    // printed as "7".
    camera->SetFeature(basler ? QStringLiteral("GainRaw") : QStringLiteral("Gain"), QStringLiteral("7"));
    camera->SetFeature(basler ? QStringLiteral("BlackLevelRaw") : QStringLiteral("BlackLevel"),
                       QStringLiteral("12"));
    camera->SetFeature(QStringLiteral("GammaEnable"), QStringLiteral("1"));
    camera->SetFeature(QStringLiteral("Gamma"), QStringLiteral("0.75"));
    // This is 0x0123456789ABCDEF, whose eight bytes all differ, so swapped bytes or swapped
    // register halves change the result. It is also odd and above 2^53, so a detour through a
    // double would lose its last digits.
    camera->SetFeature(QStringLiteral("GevTimestampValue"), QStringLiteral("81985529216486895"));
    if (!basler)
    {
        camera->SetFeature(QStringLiteral("ExposureTime"), QStringLiteral("12345"));
        // The value is 2^32 + 2, with 1 in the high half and 2 in the low half. Cut to 32 bits it
        // would read 2, and with the halves exchanged 8589934593.
        camera->SetFeature(QStringLiteral("TimestampLatchValue"), QStringLiteral("4294967298"));
    }
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    const QByteArray name = feature.toLatin1();
    // Finding the node shows only that the camera's description names it. Whether it can be used
    // at the moment is a separate question, asked by the availability check below.
    ArvGcNode* node = arv_device_get_feature(device.get(), name);
    QVERIFY(node);
    QVERIFY2(HasKind(node, kind), G_OBJECT_TYPE_NAME(node));
    QVERIFY(arv_device_is_feature_available(device.get(), name, nullptr));

    GErrorHolder error;
    // The error is checked before the texts are compared, so a failed read is reported with its
    // reason and not as a puzzling difference in value.
    const QString aravis = ReadThroughAravis(device.get(), name, kind, error);
    QVERIFY2(!error, qPrintable(error.Text()));
    QCOMPARE(aravis, camera->GetFeature(feature));
}

void TestGigeSimulatorFamilies::featuresWriteThroughAravis_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<QString>("feature");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    // Values are compared as text after the round trip, so they must be in the form the reader
    // produces: "30", not "30.0". Numbers also have to lie within range and on the increment:
    // Width starts at 16 in steps of 4, and 320 is 16 + 76 * 4. Each row starts with a new camera,
    // so no row relies on an earlier one.
    const QList<std::tuple<const char*, const char*, const char*>> basler{
        {"Width", "integer", "320"},
        {"Height", "integer", "240"},
        {"OffsetX", "integer", "64"},
        {"OffsetY", "integer", "32"},
        {"CenterX", "boolean", "1"},
        {"CenterY", "boolean", "1"},
        {"PixelFormat", "enumeration", "RGB8Packed"},
        {"AcquisitionMode", "enumeration", "SingleFrame"},
        {"AcquisitionFrameRateEnable", "boolean", "0"},
        {"AcquisitionFrameRateAbs", "float", "30"},
        {"ExposureAuto", "enumeration", "Continuous"},
        {"ExposureTimeRaw", "integer", "90000"},
        {"GainAuto", "enumeration", "Continuous"},
        {"GainSelector", "enumeration", "DigitalAll"},
        {"GainRaw", "integer", "512"},
        {"BalanceRatioSelector", "enumeration", "Blue"},
        {"BalanceRatioAbs", "float", "2.5"},
        {"BalanceWhiteAuto", "enumeration", "Continuous"},
        {"BlackLevelRaw", "integer", "32"},
        {"GammaEnable", "boolean", "1"},
        {"GammaSelector", "enumeration", "sRGB"},
        {"Gamma", "float", "0.5"},
        {"GevSCPD", "integer", "1000"},
        {"GevSCPSPacketSize", "integer", "8192"},
        {"GevHeartbeatTimeout", "integer", "5000"},
        {"DeviceUserID", "string", "Lane 3"}};
    // The value 0.55 has no exact binary form and comes back unchanged only through the
    // fifteen-digit output. "Once" is a passing state, which can be read back only because the
    // test keeps the one-shot balance from ending.
    const QList<std::tuple<const char*, const char*, const char*>> pointGray{
        {"Width", "integer", "320"},
        {"Height", "integer", "240"},
        {"OffsetX", "integer", "64"},
        {"OffsetY", "integer", "32"},
        {"PixelFormat", "enumeration", "BayerRG8"},
        {"ExposureTime", "float", "20000"},
        {"AcquisitionFrameRate", "float", "30"},
        {"AcquisitionFrameRateEnabled", "boolean", "0"},
        {"AcquisitionFrameRateAuto", "enumeration", "Continuous"},
        {"Gain", "float", "6.5"},
        {"BalanceRatio", "float", "2.5"},
        {"BalanceWhiteAuto", "enumeration", "Once"},
        {"BlackLevel", "float", "1.5"},
        {"GammaEnabled", "boolean", "1"},
        {"GammaEnable", "boolean", "1"},
        {"Gamma", "float", "0.55"},
        {"GevSCPD", "integer", "1000"},
        {"GevSCPSPacketSize", "integer", "8192"}};
    for (const auto& [name, kind, value] : basler)
        QTest::addRow("Basler %s", name) << Family::Basler << QString::fromLatin1(name)
                                         << QString::fromLatin1(kind) << QString::fromLatin1(value);
    for (const auto& [name, kind, value] : pointGray)
        QTest::addRow("PointGray %s", name) << Family::PointGray << QString::fromLatin1(name)
                                            << QString::fromLatin1(kind) << QString::fromLatin1(value);
}

// Writes one value through Aravis and looks for it in two places: read back through Aravis, and on
// the camera object. Agreement of both shows that the write and the read use the register the
// camera itself uses.
void TestGigeSimulatorFamilies::featuresWriteThroughAravis()
{
    QFETCH(Family, family);
    QFETCH(QString, feature);
    QFETCH(QString, kind);
    QFETCH(QString, value);
    SimulatedCamera* camera = _segment->AddCamera(SetupFor(family, QStringLiteral("21012346")));
    // A one-shot white balance that never ends, so that "Once" stays to be read.
    camera->SetBalanceOnce(-1, 1.0, 1.0);
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    const QByteArray name = feature.toLatin1();
    // Counted after the device is open, so that writes made while opening are not taken for the
    // test's own.
    const int writesBefore = camera->GetWriteCount(feature);

    GErrorHolder error;
    WriteThroughAravis(device.get(), name, kind, value, error);
    QVERIFY2(!error, qPrintable(error.Text()));
    QCOMPARE(ReadThroughAravis(device.get(), name, kind, error), value);
    QVERIFY2(!error, qPrintable(error.Text()));
    QCOMPARE(camera->GetFeature(feature), value);
    // Equal values alone would also pass if the feature had held the value from the start. The
    // higher count proves that the write reached the camera.
    QVERIFY(camera->GetWriteCount(feature) > writesBefore);
}

// Each row gives a feature's range and, for integers, its step. Float rows carry 0.0 as the
// increment, which limits() does not read.
void TestGigeSimulatorFamilies::limits_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<QString>("feature");
    QTest::addColumn<bool>("isFloat");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("increment");
    QTest::newRow("Basler Width") << Family::Basler << "Width" << false << 16.0 << 1920.0 << 4.0;
    QTest::newRow("Basler Height") << Family::Basler << "Height" << false << 16.0 << 1200.0 << 2.0;
    // An offset's maximum is what the picture leaves of the sensor: 1920 - 640 = 1280 with the
    // default width. A changed default size would change this row.
    QTest::newRow("Basler OffsetX") << Family::Basler << "OffsetX" << false << 0.0 << 1280.0 << 2.0;
    QTest::newRow("Basler ExposureTimeRaw")
        << Family::Basler << "ExposureTimeRaw" << false << 10.0 << 1000000.0 << 1.0;
    QTest::newRow("Basler GainRaw") << Family::Basler << "GainRaw" << false << 0.0 << 1023.0 << 1.0;
    QTest::newRow("Basler BlackLevelRaw")
        << Family::Basler << "BlackLevelRaw" << false << 0.0 << 1023.0 << 1.0;
    QTest::newRow("Basler GevSCPSPacketSize")
        << Family::Basler << "GevSCPSPacketSize" << false << 576.0 << 9000.0 << 4.0;
    QTest::newRow("Basler AcquisitionFrameRateAbs")
        << Family::Basler << "AcquisitionFrameRateAbs" << true << 1.0 << 120.0 << 0.0;
    QTest::newRow("Basler BalanceRatioAbs")
        << Family::Basler << "BalanceRatioAbs" << true << 0.0 << 15.98 << 0.0;
    QTest::newRow("Basler Gamma") << Family::Basler << "Gamma" << true << 0.0 << 3.99 << 0.0;
    QTest::newRow("PointGray Width") << Family::PointGray << "Width" << false << 16.0 << 1920.0 << 4.0;
    // The same rule for the height: 1200 - 480 = 720.
    QTest::newRow("PointGray OffsetY") << Family::PointGray << "OffsetY" << false << 0.0 << 720.0 << 2.0;
    QTest::newRow("PointGray ExposureTime")
        << Family::PointGray << "ExposureTime" << true << 10.0 << 1000000.0 << 0.0;
    QTest::newRow("PointGray AcquisitionFrameRate")
        << Family::PointGray << "AcquisitionFrameRate" << true << 1.0 << 120.0 << 0.0;
    QTest::newRow("PointGray Gain") << Family::PointGray << "Gain" << true << 0.0 << 48.0 << 0.0;
    QTest::newRow("PointGray BalanceRatio")
        << Family::PointGray << "BalanceRatio" << true << 0.25 << 8.0 << 0.0;
    QTest::newRow("PointGray BlackLevel") << Family::PointGray << "BlackLevel" << true << 0.0 << 100.0 << 0.0;
    QTest::newRow("PointGray Gamma") << Family::PointGray << "Gamma" << true << 0.25 << 4.0 << 0.0;
}

// Compares the bounds Aravis reports with the row, then writes a value above the maximum and
// expects an error and an unchanged camera.
void TestGigeSimulatorFamilies::limits()
{
    QFETCH(Family, family);
    QFETCH(QString, feature);
    QFETCH(bool, isFloat);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, increment);
    SimulatedCamera* camera = _segment->AddCamera(SetupFor(family, QStringLiteral("21012347")));
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    const QByteArray name = feature.toLatin1();
    // Taken before the forbidden write, to show afterwards that nothing was changed.
    const QString before = camera->GetFeature(feature);

    GErrorHolder error;
    // Kept apart from the other holder: that one must stay empty through the reads, while this one
    // must be filled by the write.
    GErrorHolder refused;
    if (isFloat)
    {
        double low = 0;
        double high = 0;
        arv_device_get_float_feature_bounds(device.get(), name, &low, &high, &error);
        QCOMPARE(low, minimum);
        QCOMPARE(high, maximum);
        // Twice the maximum plus one lies above the range for every maximum in the table: 120
        // gives 241, and 15.98 gives 32.96.
        arv_device_set_float_feature_value(device.get(), name, maximum * 2 + 1, &refused);
    }
    else
    {
        gint64 low = 0;
        gint64 high = 0;
        arv_device_get_integer_feature_bounds(device.get(), name, &low, &high, &error);
        QCOMPARE(double(low), minimum);
        QCOMPARE(double(high), maximum);
        QCOMPARE(double(arv_device_get_integer_feature_increment(device.get(), name, &error)), increment);
        // The first value past the end that is still on the step, such as 1924 for Width. It can
        // be refused only for its range, not for a wrong increment.
        arv_device_set_integer_feature_value(device.get(), name, gint64(maximum + increment), &refused);
    }
    QVERIFY2(!error, qPrintable(error.Text()));
    QVERIFY(refused);
    // Rules out clamping as well: a camera that turned 1924 into 1920 would differ from the
    // earlier value.
    QCOMPARE(camera->GetFeature(feature), before);
}

// Each row changes a setup and names the nodes that must then be usable and those that must not.
void TestGigeSimulatorFamilies::switchesMakeNodesAvailable_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<std::function<void(CameraSetup&)>>("change");
    QTest::addColumn<QStringList>("available");
    QTest::addColumn<QStringList>("unavailable");
    // For rows that test the default setup. The lambdas are wrapped in std::function explicitly
    // because a value's type must match its column's type exactly.
    const auto none = [](CameraSetup&) {};
    QTest::newRow("Basler tick frequency") << Family::Basler << std::function<void(CameraSetup&)>(none)
                                           << QStringList{"GevTimestampTickFrequency"} << QStringList{};
    QTest::newRow("Basler tick frequency hidden")
        << Family::Basler
        << std::function<void(CameraSetup&)>([](CameraSetup& setup) { setup.TickFrequencyReadable = false; })
        << QStringList{"GevTimestampValue"} << QStringList{"GevTimestampTickFrequency"};
    QTest::newRow("PointGray defaults") << Family::PointGray << std::function<void(CameraSetup&)>(none)
                                        << QStringList{"AcquisitionFrameRateEnabled",
                                                       "AcquisitionFrameRateAuto",
                                                       "GammaEnabled",
                                                       "GammaEnable",
                                                       "TimestampLatch",
                                                       "TimestampLatchValue"}
                                        << QStringList{"AcquisitionFrameRateEnable"};
    // The reverse of the defaults row: the one node that was unavailable there is now usable, and
    // the Enabled and Auto nodes are not.
    QTest::newRow("PointGray enable only")
        << Family::PointGray
        << std::function<void(CameraSetup&)>(
               [](CameraSetup& setup) { setup.FrameRateSwitch = CameraSetup::FrameRateNodes::EnableOnly; })
        << QStringList{"AcquisitionFrameRateEnable"}
        << QStringList{"AcquisitionFrameRateEnabled", "AcquisitionFrameRateAuto"};
    QTest::newRow("PointGray without GammaEnabled")
        << Family::PointGray
        << std::function<void(CameraSetup&)>([](CameraSetup& setup) { setup.GammaEnabledNode = false; })
        << QStringList{"GammaEnable"} << QStringList{"GammaEnabled"};
    // Only the camera's own latch pair goes; the GigE Vision latch command and value must remain
    // usable.
    QTest::newRow("PointGray without latch")
        << Family::PointGray
        << std::function<void(CameraSetup&)>([](CameraSetup& setup) { setup.TimestampLatch = false; })
        << QStringList{"GevTimestampControlLatch", "GevTimestampValue"}
        << QStringList{"TimestampLatch", "TimestampLatchValue"};
}

// Opens a camera with the changed setup and checks the availability of the named nodes, then tries
// to overwrite the switch registers with raw GigE Vision packets, which do not depend on the node
// description.
void TestGigeSimulatorFamilies::switchesMakeNodesAvailable()
{
    QFETCH(Family, family);
    QFETCH(std::function<void(CameraSetup&)>, change);
    QFETCH(QStringList, available);
    QFETCH(QStringList, unavailable);
    CameraSetup setup = SetupFor(family, QStringLiteral("21012348"));
    // Must come before AddCamera(), which takes the setup as it stands.
    change(setup);
    SimulatedCamera* camera = _segment->AddCamera(setup);
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    for (const QString& name : available)
    {
        QVERIFY2(arv_device_get_feature(device.get(), name.toLatin1()), qPrintable(name));
        QVERIFY2(arv_device_is_feature_available(device.get(), name.toLatin1(), nullptr), qPrintable(name));
    }
    for (const QString& name : unavailable)
    {
        // A switched-off node must still be found in the description. The switch makes it
        // unavailable but does not remove it, so a client sees a known feature that cannot be
        // used.
        QVERIFY2(arv_device_get_feature(device.get(), name.toLatin1()), qPrintable(name));
        QVERIFY2(!arv_device_is_feature_available(device.get(), name.toLatin1(), nullptr), qPrintable(name));
    }

    // The switches stay the camera's: a client cannot write them.
    device.reset();
    QUdpSocket host;
    // Port 0 lets the system pick a free port; the camera's answers come back to it.
    QVERIFY(host.bind(QHostAddress(Host()), 0));
    // Five registers of four bytes each, from 0x1078 to 0x1088; the end address itself is not
    // tried.
    for (quint32 address = 0x1078; address < 0x108c; address += 4)
    {
        // A GigE Vision write-register command: the 0x42 key, a flag asking for an
        // acknowledgement, the command code 0x0082 and a payload length of 8. The remaining bytes
        // start as zero and are filled in below, all in big-endian order.
        uchar command[16] = {0x42, 0x01, 0x00, 0x82, 0x00, 0x08, 0x00, 0x00};
        // The request number must not be zero. Using the register address gives each command a
        // number of its own.
        qToBigEndian<quint16>(quint16(address), command + 6);
        qToBigEndian<quint32>(address, command + 8);
        qToBigEndian<quint32>(1, command + 12);
        host.writeDatagram(reinterpret_cast<const char*>(command), sizeof(command),
                           QHostAddress(camera->GetAddress()), 3956);
        QVERIFY(host.waitForReadyRead(5000));
        QByteArray answer(int(host.pendingDatagramSize()), '\0');
        host.readDatagram(answer.data(), answer.size());
        // The acknowledgement header is eight bytes long, so this check comes before the status is
        // read from its start.
        QVERIFY(answer.size() >= 8);
        // Status 0x8004 is GigE Vision's write-protected answer. Success, or a refusal for another
        // reason such as a bad address, would fail here.
        QCOMPARE(qFromBigEndian<quint16>(answer.constData()), quint16(0x8004));
    }
}

// The rates 1 and 120 are the two ends of the range that limits_data() gives for
// AcquisitionFrameRateAbs.
void TestGigeSimulatorFamilies::resultingFrameRateFollowsTheRate_data()
{
    QTest::addColumn<double>("rate");
    QTest::newRow("1") << 1.0;
    QTest::newRow("12.5") << 12.5;
    QTest::newRow("30") << 30.0;
    QTest::newRow("120") << 120.0;
}

// Checks that the resulting rate follows the set rate, whether the change comes from the client or
// from the camera side.
void TestGigeSimulatorFamilies::resultingFrameRateFollowsTheRate()
{
    QFETCH(double, rate);
    CameraSetup setup = CameraSetup::Basler(QStringLiteral("21012349"));
    // None of the rows uses 25, so every row brings a visible change from the starting figure.
    setup.FrameRate = 25.0;
    SimulatedCamera* camera = _segment->AddCamera(setup);
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    GErrorHolder error;
    QCOMPARE(arv_device_get_float_feature_value(device.get(), "ResultingFrameRateAbs", &error), 25.0);
    arv_device_set_float_feature_value(device.get(), "AcquisitionFrameRateAbs", rate, &error);
    QVERIFY2(!error, qPrintable(error.Text()));
    QCOMPARE(arv_device_get_float_feature_value(device.get(), "ResultingFrameRateAbs", &error), rate);
    QCOMPARE(camera->GetFeature(QStringLiteral("ResultingFrameRateAbs")).toDouble(), rate);

    // It is the camera's own figure, not a copy of what was written.
    GErrorHolder refused;
    arv_device_set_float_feature_value(device.get(), "ResultingFrameRateAbs", 10.0, &refused);
    QVERIFY(refused);
    // Changed behind the client's back: a figure remembered from the last read would still show
    // the row's rate, not 50.
    camera->SetFeature(QStringLiteral("AcquisitionFrameRateAbs"), QStringLiteral("50"));
    QCOMPARE(arv_device_get_float_feature_value(device.get(), "ResultingFrameRateAbs", &error), 50.0);
    QVERIFY2(!error, qPrintable(error.Text()));
}

// Follows the offsets through a change of size while centring is on, then checks that they are
// locked until centring is switched off.
void TestGigeSimulatorFamilies::centredPictureKeepsItsOffsets()
{
    CameraSetup setup = CameraSetup::Basler(QStringLiteral("21012350"));
    setup.Width = 640;
    setup.Height = 480;
    SimulatedCamera* camera = _segment->AddCamera(setup);
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    ArvDevice* d = device.get();
    GErrorHolder error;
    arv_device_set_boolean_feature_value(d, "CenterX", TRUE, &error);
    arv_device_set_boolean_feature_value(d, "CenterY", TRUE, &error);
    QVERIFY2(!error, qPrintable(error.Text()));
    // Half of what the picture leaves of the sensor: (1920 - 640) / 2 = 640 across and (1200 -
    // 480) / 2 = 360 down.
    QCOMPARE(arv_device_get_integer_feature_value(d, "OffsetX", nullptr), 640);
    QCOMPARE(arv_device_get_integer_feature_value(d, "OffsetY", nullptr), 360);
    // Centring stays on, so the new size alone must move the offsets.
    arv_device_set_integer_feature_value(d, "Width", 1000, &error);
    arv_device_set_integer_feature_value(d, "Height", 598, &error);
    QVERIFY2(!error, qPrintable(error.Text()));
    // Across, (1920 - 1000) / 2 = 460. Down, (1200 - 598) / 2 = 301, which is brought down to 300
    // to stay on the offset's step of 2.
    QCOMPARE(arv_device_get_integer_feature_value(d, "OffsetX", nullptr), 460);
    QCOMPARE(arv_device_get_integer_feature_value(d, "OffsetY", nullptr), 300);
    // A centred picture's offsets are not the client's to set.
    GErrorHolder locked;
    arv_device_set_integer_feature_value(d, "OffsetX", 0, &locked);
    QVERIFY(locked);
    // The one write counted is the refused one, so it did reach the camera and was turned down
    // there. The moves made by centring do not count as writes.
    QCOMPARE(camera->GetWriteCount(QStringLiteral("OffsetX")), 1);
    QCOMPARE(camera->GetFeature(QStringLiteral("OffsetX")), QStringLiteral("460"));

    // Switching centring off has to come first, as it is what makes the offset writable again.
    arv_device_set_boolean_feature_value(d, "CenterX", FALSE, &error);
    arv_device_set_integer_feature_value(d, "OffsetX", 0, &error);
    QVERIFY2(!error, qPrintable(error.Text()));
    QCOMPARE(camera->GetFeature(QStringLiteral("OffsetX")), QStringLiteral("0"));
}

// Uses a clock moved by hand, so that exact tick counts can be expected from both latches.
void TestGigeSimulatorFamilies::timestampLatchGivesNanoseconds()
{
    SimulatedCamera* camera = _segment->AddCamera(CameraSetup::PointGray(QStringLiteral("17012345")));
    // 125 MHz: one tick is 8 ns.
    camera->SetClockManual(125000000, 375000005ULL, 0);
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    GErrorHolder error;
    // The value register shows the time of the last latch, so the command has to run before each
    // read.
    arv_device_execute_command(device.get(), "TimestampLatch", &error);
    QVERIFY2(!error, qPrintable(error.Text()));
    // 375000005 ticks * 8 ns = 3000000040 ns. The five odd ticks account for the 40, which a
    // result rounded to whole seconds would lose.
    QCOMPARE(arv_device_get_integer_feature_value(device.get(), "TimestampLatchValue", &error), 3000000040LL);
    // The GigE Vision latch keeps counting ticks.
    arv_device_execute_command(device.get(), "GevTimestampControlLatch", &error);
    QCOMPARE(arv_device_get_integer_feature_value(device.get(), "GevTimestampValue", &error), 375000005LL);
    QCOMPARE(arv_device_get_integer_feature_value(device.get(), "GevTimestampTickFrequency", &error),
             125000000LL);

    // One second's worth of ticks: 500000005 * 8 = 4000000040 ns, exactly 1000000000 more than
    // before.
    camera->StepClock(125000000);
    arv_device_execute_command(device.get(), "TimestampLatch", &error);
    QCOMPARE(arv_device_get_integer_feature_value(device.get(), "TimestampLatchValue", &error), 4000000040LL);
    QVERIFY2(!error, qPrintable(error.Text()));

    // The value is the latch's alone.
    GErrorHolder refused;
    arv_device_set_integer_feature_value(device.get(), "TimestampLatchValue", 0, &refused);
    QVERIFY(refused);
}

// Receives three frames and compares every byte with the scene drawn locally for the same frame
// number.
void TestGigeSimulatorFamilies::baslerStreamsBayer()
{
    // Small pictures: a whole frame fits the receiving socket's buffer.
    CameraSetup setup = CameraSetup::Basler(QStringLiteral("21012351"));
    setup.Width = 160;
    setup.Height = 120;
    setup.FootFrame = 1;
    SimulatedCamera* camera = _segment->AddCamera(setup);
    DevicePtr device = OpenDevice(Host(), camera->GetAddress());
    QVERIFY(device);
    QCOMPARE(QString::fromUtf8(arv_device_get_string_feature_value(device.get(), "PixelFormat", nullptr)),
             QStringLiteral("BayerRG8"));
    // BayerRG8 takes one byte per pixel, so the payload is 19200 bytes.
    QCOMPARE(arv_device_get_integer_feature_value(device.get(), "PayloadSize", nullptr), 160 * 120);

    // The stream is created before AcquisitionStart, so that a receiver is ready for the first
    // packet.
    StreamPtr stream = CreateStream(device.get(), 4);
    QVERIFY(stream);
    GErrorHolder error;
    arv_device_execute_command(device.get(), "AcquisitionStart", &error);
    QVERIFY2(!error, qPrintable(error.Text()));

    // Every frame whole: packets a busy machine lost on loopback are sent again.
    for (quint64 frame = 0; frame < 3; ++frame)
    {
        // The timeout is in microseconds, here five seconds. A null buffer means that no frame
        // came in that time.
        ArvBuffer* buffer = arv_stream_timeout_pop_buffer(stream.get(), 5000000);
        QVERIFY(buffer);
        const auto status = arv_buffer_get_status(buffer);
        const quint32 format = arv_buffer_get_image_pixel_format(buffer);
        size_t size = 0;
        const auto* data = static_cast<const uchar*>(arv_buffer_get_data(buffer, &size));
        // A deep copy, needed because the buffer's memory may be filled with a later frame once it
        // is pushed back.
        const QByteArray copy(reinterpret_cast<const char*>(data), int(size));
        // Given back before the checks: a failing check leaves the function at once, and a buffer
        // still held then would be lost. Nothing may read the buffer after this line.
        arv_stream_push_buffer(stream.get(), buffer);
        QCOMPARE(int(status), int(ARV_BUFFER_STATUS_SUCCESS));
        QCOMPARE(format, Bayer8);
        QCOMPARE(copy.size(), 160 * 120);
        std::vector<uchar> expected(160 * 120);
        // The loop counter is also the scene's frame number, so the frames must arrive from 0
        // upwards with none skipped.
        SimulatedScene::DrawBayer(expected.data(), 160, 120, frame, 1);
        QVERIFY(
            std::equal(expected.begin(), expected.end(), reinterpret_cast<const uchar*>(copy.constData())));
    }
    arv_device_execute_command(device.get(), "AcquisitionStop", &error);
    // The stop command has been answered by now, so the camera must already be idle.
    QVERIFY(!camera->IsAcquiring());
}

// Provides an application object without a user interface, so the tests run on machines with no
// display.
QTEST_GUILESS_MAIN(TestGigeSimulatorFamilies)
#include "tst_GigeSimulatorFamilies.moc"
