/*
 * Runs a camera module against a simulated GigE camera and checks how its settings reach the
 * camera's nodes. A typical test connects a module, pushes a changed copy of its settings, then
 * compares the simulated camera's nodes, the settings the module stored and the signals it sent.
 * Each test and data row gets a fresh rig, so refused writes or drifting gain never carry over.
 * Faults such as a refused write or a renamed node are set up after connecting when start-up
 * itself has to succeed. Later tests cover error reporting and the timed automatic gain and white
 * balance.
 */
#include "CameraRig.h"
#include "GenericCamera.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using namespace Test;
using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ParameterName;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Gige::Sim::CameraSetup;
using Hv::Gige::Sim::SimulatedCamera;
using Hv::Setting::VideoSettings;

namespace
{
// Nodes the parameter groups write (the selectors are also written by reads).
const QStringList WrittenNodes{QStringLiteral("Width"),         QStringLiteral("Height"),
                               QStringLiteral("OffsetX"),       QStringLiteral("OffsetY"),
                               QStringLiteral("ExposureTime"),  QStringLiteral("AcquisitionFrameRate"),
                               QStringLiteral("Gain"),          QStringLiteral("GainAuto"),
                               QStringLiteral("BalanceRatio"),  QStringLiteral("BlackLevel"),
                               QStringLiteral("GammaEnable"),   QStringLiteral("Gamma"),
                               QStringLiteral("BalanceWhiteAuto")};

// Takes a snapshot of the write counters. Two equal snapshots mean that none of the listed nodes
// was written in between, even with a value it already held, which comparing node values would not
// show. Selectors are left out because a read moves them too.
QMap<QString, int> WriteCounts(const SimulatedCamera* camera)
{
    QMap<QString, int> counts;
    for (const QString& node : WrittenNodes)
        counts.insert(node, camera->GetWriteCount(node));
    return counts;
}
} // namespace

// Qt Test pairs each function with the slot of the same name ending in _data and runs it once per
// row. It calls init and cleanup around every row, so a row can rely on the start-up state and on
// nothing an earlier row did.
class GigeCameraParametersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void initializeResetsAndAppliesTheSettings();
    void resetsWriteTheirValues_data();
    void resetsWriteTheirValues();

    void sizeFollowsTheIncrement_data();
    void sizeFollowsTheIncrement();
    void resizeZeroesTheOffsetsFirst();
    void exposureAndGainsAreClamped_data();
    void exposureAndGainsAreClamped();
    void gammaOnAndOff_data();
    void gammaOnAndOff();

    void equalSettingsWriteNothingButAnnounceAChange();
    void lineScanThrowsBeforeAnyWrite();
    void onParametersChangedAppliesAgainAndPassesTheBucketOn();

    void refusedWriteIsReported_data();
    void refusedWriteIsReported();
    void missingNodeIsReported_data();
    void missingNodeIsReported();
    void refusedSettingDoesNotBlockStartUp();

    void slotsReportWhatTheyCatch();
    void autoGainFollowsTheCameraUntilTurnedOff();
    void oneShotWhiteBalanceEnds();
    void oneShotWhiteBalanceGivesUpAfterTenSeconds();

private:
    // A module connected to the rig's first camera.
    std::unique_ptr<GenericCamera> Connect();

    QTemporaryDir _folder;
    std::unique_ptr<CameraRig> _rig;
    // A plain pointer to a camera that belongs to the rig, valid from init until cleanup.
    SimulatedCamera* _camera = nullptr;
};

void GigeCameraParametersTest::initTestCase()
{
    PrepareCameraTests(_folder);
}

void GigeCameraParametersTest::init()
{
    _rig = std::make_unique<CameraRig>();
    CameraSetup setup;
    // The row's tag selects the camera model, so renaming a row that starts with BFS changes what
    // it tests. The tag is null in tests without data rows and has to be checked before it is
    // turned into a byte array.
    if (QTest::currentDataTag() != nullptr && QByteArray(QTest::currentDataTag()).startsWith("BFS"))
        setup.Model = QStringLiteral("BFS-PGE-31S4C");
    _camera = _rig->AddCamera(setup);
}

void GigeCameraParametersTest::cleanup()
{
    // The pointer is cleared before the rig goes, so it never refers to a destroyed camera.
    // Modules held by a test function are already gone here, as they are locals of that function.
    _camera = nullptr;
    _rig.reset();
}

// Start-up has already applied the default settings when this returns, so tests begin with 800 ×
// 400, exposure 800 and gain 12 on the camera. Anything start-up should meet must be set on the
// simulated camera before this call. The caller owns the module.
std::unique_ptr<GenericCamera> GigeCameraParametersTest::Connect()
{
    auto camera = std::make_unique<GenericCamera>();
    camera->Initialize();
    return camera;
}

void GigeCameraParametersTest::initializeResetsAndAppliesTheSettings()
{
    // These three values differ from the ones expected after start-up, so the checks below fail if
    // Initialize leaves the nodes alone.
    _camera->SetFeature(QStringLiteral("PixelFormat"), QStringLiteral("BayerRG8"));
    _camera->SetFeature(QStringLiteral("GainAuto"), QStringLiteral("Continuous"));
    _camera->SetFeature(QStringLiteral("BalanceWhiteAuto"), QStringLiteral("Continuous"));

    GenericCamera camera;
    QSignalSpy changes(&camera, &GenericCamera::ParametersChanged);
    QCOMPARE(camera.GetStatus(), ModuleStatus::Idle);
    camera.Initialize();
    QCOMPARE(camera.GetStatus(), ModuleStatus::Ready);
    QVERIFY(camera.IsConnected());
    // The whole start-up announces one change, however many nodes it writes.
    QCOMPARE(changes.count(), 1);

    QCOMPARE(_camera->GetFeature(QStringLiteral("PixelFormat")), QStringLiteral("RGB8Packed"));
    QCOMPARE(_camera->GetFeature(QStringLiteral("GainAuto")), QStringLiteral("Off"));
    QCOMPARE(_camera->GetFeature(QStringLiteral("BalanceWhiteAuto")), QStringLiteral("Off"));
    QCOMPARE(_camera->GetFeature(QStringLiteral("GevSCPD")), QStringLiteral("1000"));
    QCOMPARE(_camera->GetFeature(QStringLiteral("GevSCPSPacketSize")), QString::number(camera.GetPacketSize()));
    QCOMPARE(_camera->GetFeature(QStringLiteral("AcquisitionFrameRateEnable")), QStringLiteral("1"));

    // The default settings, centred on the 1920 × 1200 sensor.
    QCOMPARE(_camera->GetFeature(QStringLiteral("Width")), QStringLiteral("800"));
    QCOMPARE(_camera->GetFeature(QStringLiteral("Height")), QStringLiteral("400"));
    // Centring halves the free space: (1920 - 800) / 2 = 560 across and (1200 - 400) / 2 = 400
    // down.
    QCOMPARE(_camera->GetFeature(QStringLiteral("OffsetX")), QStringLiteral("560"));
    QCOMPARE(_camera->GetFeature(QStringLiteral("OffsetY")), QStringLiteral("400"));
    QCOMPARE(_camera->GetFeature(QStringLiteral("ExposureTime")).toDouble(), 800.0);
    // A reset leaves the frame rate at 1 and the gain at 0, as the rows of resetsWriteTheirValues
    // show. Finding 20 and 12 here therefore requires the settings to be written after any such
    // reset.
    QCOMPARE(_camera->GetFeature(QStringLiteral("AcquisitionFrameRate")).toDouble(), 20.0);
    QCOMPARE(_camera->GetFeature(QStringLiteral("Gain")).toDouble(), 12.0);
    QCOMPARE(_camera->GetFeature(QStringLiteral("GammaEnable")), QStringLiteral("0"));

    // The simulated camera counts 10^9 ticks a second.
    QCOMPARE(camera.GetNanosecondsPerTick(), quint64(1));
    VideoSettings settings(camera.GetParameters());
    QCOMPARE(int(settings.Width), 800);
    // The settings also carry the serial of the camera the module connected to.
    QCOMPARE(settings.GetString(QStringLiteral("Serial")), _camera->GetSerial());
}

void GigeCameraParametersTest::resetsWriteTheirValues_data()
{
    // The parameter name travels as an int, which Qt's meta-type system knows without a
    // declaration, and is cast back to the enum in the test.
    QTest::addColumn<int>("name");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("packet delay") << int(ParameterName::PacketDelay) << "GevSCPD" << "5000" << "1000";
    QTest::newRow("pixel format") << int(ParameterName::PixelFormat) << "PixelFormat" << "Mono8" << "RGB8Packed";
    QTest::newRow("gain") << int(ParameterName::Gain) << "Gain" << "7" << "0";
    // Rate 0 is raised to the node's minimum.
    QTest::newRow("frame rate") << int(ParameterName::Framerate) << "AcquisitionFrameRate" << "30" << "1";
    QTest::newRow("white balance off") << int(ParameterName::AutoWhiteBalanceOff) << "BalanceWhiteAuto" << "Continuous"
                                       << "Off";
}

void GigeCameraParametersTest::resetsWriteTheirValues()
{
    QFETCH(int, name);
    QFETCH(QString, node);
    QFETCH(QString, before);
    QFETCH(QString, after);

    const auto camera = Connect();
    // The old value is set after connecting, so a correct result must come from the single reset
    // below and not from start-up.
    _camera->SetFeature(node, before);
    camera->ResetDeviceParameter(static_cast<ParameterName>(name));
    bool number = false;
    // Numeric expectations are compared as numbers, so a node that reports 0 in another notation
    // still matches. Texts such as Off or RGB8Packed fail the conversion and are compared as
    // strings.
    const double value = after.toDouble(&number);
    if (number)
        QCOMPARE(_camera->GetFeature(node).toDouble(), value);
    else
        QCOMPARE(_camera->GetFeature(node), after);
    if (name == int(ParameterName::Gain))
        QCOMPARE(_camera->GetFeature(QStringLiteral("GainAuto")), QStringLiteral("Off"));
}

void GigeCameraParametersTest::sizeFollowsTheIncrement_data()
{
    QTest::addColumn<int>("currentWidth");
    QTest::addColumn<int>("currentHeight");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("expectedWidth");
    QTest::addColumn<int>("expectedHeight");

    // Width moves on a grid of 4 and height on a grid of 2, both anchored at the current value.
    QTest::newRow("641 up to 644") << 640 << 480 << 641 << 480 << 644 << 480;
    // Values off the grid move away from the current one: 641 and 643 both go up from 640 to 644.
    // Rounding to the nearest step would have turned 641 into 640.
    QTest::newRow("643 up to 644") << 640 << 480 << 643 << 480 << 644 << 480;
    // Below the current value the same rule goes down: 637 lies between 636 and 640 and ends at
    // 636.
    QTest::newRow("637 down to 636") << 640 << 480 << 637 << 480 << 636 << 480;
    QTest::newRow("648 on the grid") << 640 << 480 << 648 << 480 << 648 << 480;
    QTest::newRow("height 481 up to 482") << 640 << 480 << 640 << 481 << 640 << 482;
    // 2000 is itself on the grid, since 2000 - 640 = 340 × 4, so the cut to 1920 comes from the
    // sensor limit alone. The height is limited to 1200 in the same way.
    QTest::newRow("beyond the sensor") << 640 << 480 << 2000 << 1300 << 1920 << 1200;
}

void GigeCameraParametersTest::sizeFollowsTheIncrement()
{
    QFETCH(int, currentWidth);
    QFETCH(int, currentHeight);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, expectedWidth);
    QFETCH(int, expectedHeight);

    const auto camera = Connect();
    // The starting size goes straight to the camera, behind the module's back. This shows that the
    // grid is anchored at the node's value and not at the stored 800: moving away from 800, a
    // request for 641 would end at 640 instead of 644.
    _camera->SetFeature(QStringLiteral("OffsetX"), QStringLiteral("0"));
    _camera->SetFeature(QStringLiteral("OffsetY"), QStringLiteral("0"));
    _camera->SetFeature(QStringLiteral("Width"), QString::number(currentWidth));
    _camera->SetFeature(QStringLiteral("Height"), QString::number(currentHeight));

    // The tests edit a copy because a VideoSettings built on GetParameters writes through to the
    // module's own settings.
    VideoSettings settings = CopyOfSettings(*camera);
    settings.Width = width;
    settings.Height = height;
    camera->SetParameters(settings);

    QCOMPARE(_camera->GetFeature(QStringLiteral("Width")).toInt(), expectedWidth);
    QCOMPARE(_camera->GetFeature(QStringLiteral("Height")).toInt(), expectedHeight);
    // The module must store the size it actually wrote, not the one requested, so its settings and
    // the camera agree after rounding and limiting.
    const VideoSettings stored(camera->GetParameters());
    QCOMPARE(int(stored.Width), expectedWidth);
    QCOMPARE(int(stored.Height), expectedHeight);
}

void GigeCameraParametersTest::resizeZeroesTheOffsetsFirst()
{
    // 640 wide and centred: the offset leaves room for at most 1280, so the wider
    // picture only fits when the offsets go to 0 before the size is written.
    const auto camera = Connect();
    VideoSettings settings = CopyOfSettings(*camera);
    settings.Width = 640;
    settings.Height = 480;
    camera->SetParameters(settings);
    // Centred offsets for 640 × 480: (1920 - 640) / 2 = 640 and (1200 - 480) / 2 = 360.
    QCOMPARE(_camera->GetFeature(QStringLiteral("OffsetX")), QStringLiteral("640"));
    QCOMPARE(_camera->GetFeature(QStringLiteral("OffsetY")), QStringLiteral("360"));

    // The counters are read after the first resize, so the differences below belong to the second
    // one alone.
    const int offsetWrites = _camera->GetWriteCount(QStringLiteral("OffsetX"));
    const int sizeWrites = _camera->GetWriteCount(QStringLiteral("Width"));
    settings.Width = 1600;
    settings.Height = 1000;
    camera->SetParameters(settings);
    // Offset 0, size, centred offset.
    QCOMPARE(_camera->GetWriteCount(QStringLiteral("OffsetX")), offsetWrites + 2);
    QCOMPARE(_camera->GetWriteCount(QStringLiteral("Width")), sizeWrites + 1);
    QCOMPARE(_camera->GetFeature(QStringLiteral("Width")), QStringLiteral("1600"));
    QCOMPARE(_camera->GetFeature(QStringLiteral("Height")), QStringLiteral("1000"));
    // The new centre is (1920 - 1600) / 2 = 160 across and (1200 - 1000) / 2 = 100 down.
    QCOMPARE(_camera->GetFeature(QStringLiteral("OffsetX")), QStringLiteral("160"));
    QCOMPARE(_camera->GetFeature(QStringLiteral("OffsetY")), QStringLiteral("100"));
}

void GigeCameraParametersTest::exposureAndGainsAreClamped_data()
{
    QTest::addColumn<int>("exposure");
    QTest::addColumn<double>("gain");
    QTest::addColumn<double>("red");
    QTest::addColumn<double>("blue");
    QTest::addColumn<int>("expectedExposure");
    QTest::addColumn<double>("expectedGain");
    QTest::addColumn<double>("expectedRed");
    QTest::addColumn<double>("expectedBlue");

    QTest::newRow("within every range") << 12000 << 20.5 << 1.5 << 2.25 << 12000 << 20.5 << 1.5 << 2.25;
    // The exposure bound depends on the model. A request for 20000 is cut to 16000 here but passes
    // unchanged on the BFS camera, whose bound is 50000.
    QTest::newRow("exposure above the family's bound") << 20000 << 12.0 << 1.2 << 1.5 << 16000 << 12.0 << 1.2 << 1.5;
    // Tags starting with BFS run on a camera whose model name contains it.
    QTest::newRow("BFS exposure bound") << 20000 << 12.0 << 1.2 << 1.5 << 20000 << 12.0 << 1.2 << 1.5;
    QTest::newRow("BFS exposure above its bound") << 60000 << 12.0 << 1.2 << 1.5 << 50000 << 12.0 << 1.2 << 1.5;
    QTest::newRow("gain beyond the node") << 800 << 60.0 << 1.2 << 1.5 << 800 << 48.0 << 1.2 << 1.5;
    // Both ends of the ratio range are hit in one row: red 10 falls to 8 and blue 0.1 rises to
    // 0.25.
    QTest::newRow("ratios beyond the node") << 800 << 12.0 << 10.0 << 0.1 << 800 << 12.0 << 8.0 << 0.25;
}

void GigeCameraParametersTest::exposureAndGainsAreClamped()
{
    QFETCH(int, exposure);
    QFETCH(double, gain);
    QFETCH(double, red);
    QFETCH(double, blue);
    QFETCH(int, expectedExposure);
    QFETCH(double, expectedGain);
    QFETCH(double, expectedRed);
    QFETCH(double, expectedBlue);

    const auto camera = Connect();
    VideoSettings settings = CopyOfSettings(*camera);
    settings.Exposure = exposure;
    settings.Gain = gain;
    settings.GainRed = red;
    settings.GainBlue = blue;
    camera->SetParameters(settings);

    QCOMPARE(_camera->GetFeature(QStringLiteral("ExposureTime")).toDouble(), double(expectedExposure));
    QCOMPARE(_camera->GetFeature(QStringLiteral("Gain")).toDouble(), expectedGain);
    const VideoSettings stored(camera->GetParameters());
    QCOMPARE(int(stored.Exposure), expectedExposure);
    QCOMPARE(double(stored.Gain), expectedGain);
    QCOMPARE(double(stored.GainRed), expectedRed);
    QCOMPARE(double(stored.GainBlue), expectedBlue);
    // Red and blue share the BalanceRatio node, and the selector decides which one it shows. Blue
    // is selected at the end, so the node can be checked for blue only, while red is checked
    // through the stored settings.
    QCOMPARE(camera->GetCameraProperty(QStringLiteral("BalanceRatioSelector")), QStringLiteral("Blue"));
    QCOMPARE(_camera->GetFeature(QStringLiteral("BalanceRatio")).toDouble(), expectedBlue);
}

void GigeCameraParametersTest::gammaOnAndOff_data()
{
    QTest::addColumn<double>("gamma");
    QTest::newRow("generic camera") << 1.8;
    // The setting only switches gamma on or off; the value written depends on the model. The tag
    // makes init create the BFS camera, for which 0.55 is expected instead of 1.8.
    QTest::newRow("BFS camera") << 0.55;
}

void GigeCameraParametersTest::gammaOnAndOff()
{
    QFETCH(double, gamma);

    const auto camera = Connect();
    VideoSettings settings = CopyOfSettings(*camera);
    settings.Gamma = true;
    camera->SetParameters(settings);
    QCOMPARE(_camera->GetFeature(QStringLiteral("GammaEnable")), QStringLiteral("1"));
    QCOMPARE(_camera->GetFeature(QStringLiteral("Gamma")).toDouble(), gamma);
    QCOMPARE(bool(VideoSettings(camera->GetParameters()).Gamma), true);

    // Switching off must write GammaEnable alone. An unchanged counter shows that the Gamma value
    // is not written again.
    const int gammaWrites = _camera->GetWriteCount(QStringLiteral("Gamma"));
    settings.Gamma = false;
    camera->SetParameters(settings);
    QCOMPARE(_camera->GetFeature(QStringLiteral("GammaEnable")), QStringLiteral("0"));
    QCOMPARE(_camera->GetWriteCount(QStringLiteral("Gamma")), gammaWrites);
    QCOMPARE(bool(VideoSettings(camera->GetParameters()).Gamma), false);
}

void GigeCameraParametersTest::equalSettingsWriteNothingButAnnounceAChange()
{
    const auto camera = Connect();
    const QMap<QString, int> before = WriteCounts(_camera);
    // The start-up wrote the size, so the counts see writes.
    QVERIFY(before.value(QStringLiteral("Width")) > 0);
    QSignalSpy changes(camera.get(), &GenericCamera::ParametersChanged);

    camera->SetParameters(CopyOfSettings(*camera));

    // The change is announced even though no node was written, so listeners cannot take the signal
    // as proof that the camera changed.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(WriteCounts(_camera), before);
}

void GigeCameraParametersTest::lineScanThrowsBeforeAnyWrite()
{
    const auto camera = Connect();
    const QMap<QString, int> before = WriteCounts(_camera);
    QSignalSpy changes(camera.get(), &GenericCamera::ParametersChanged);

    // Every group would write something, were it reached.
    VideoSettings settings = CopyOfSettings(*camera);
    settings.ScanMode = Hv::Setting::DeviceScanMode::LineScan;
    // These values differ from the 800, 800 and 12 left by start-up, so a group that ran before
    // the throw would raise its write counter.
    settings.Width = 1000;
    settings.Exposure = 1234;
    settings.Gain = 20.0;
    QCOMPARE(ThrownInteger([&] { camera->SetParameters(settings); }), 1);

    QCOMPARE(changes.count(), 0);
    QCOMPARE(WriteCounts(_camera), before);
}

void GigeCameraParametersTest::onParametersChangedAppliesAgainAndPassesTheBucketOn()
{
    const auto camera = Connect();
    QSignalSpy changes(camera.get(), &GenericCamera::ParametersChanged);
    QSignalSpy errors(camera.get(), &GenericCamera::ErrorOccurred);

    // The module's own settings changed behind its back, as the controller does.
    VideoSettings(camera->GetParameters()).Gain = 20.0;
    // The assignment above goes through a temporary that wraps the module's own settings, so it
    // reaches them. The bucket given here holds no gain, which shows that the slot applies the
    // module's settings and merely forwards the bucket.
    Bucket given;
    given.Add(QStringLiteral("Marker"), QStringLiteral("given"));
    camera->OnParametersChanged(given);

    QCOMPARE(errors.count(), 0);
    QCOMPARE(_camera->GetFeature(QStringLiteral("Gain")).toDouble(), 20.0);
    // One change comes from applying the settings and one passes the bucket on. The forwarded
    // bucket must come last, and the marker identifies it.
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.last().first().value<Bucket>().GetString(QStringLiteral("Marker")), QStringLiteral("given"));
}

void GigeCameraParametersTest::refusedWriteIsReported_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");

    // Each row asks for a value other than the start-up one, because equal settings write nothing
    // and would never meet the refusal.
    QTest::newRow("size") << "Width"
                          << "Width"
                          << "1000"
                          << "Width 1000: ";
    QTest::newRow("exposure") << "ExposureTime"
                              << "Exposure"
                              << "1234"
                              << "ExposureTime 1234: ";
    QTest::newRow("gain") << "Gain"
                          << "Gain"
                          << "20"
                          << "Gain 20: ";
}

void GigeCameraParametersTest::refusedWriteIsReported()
{
    QFETCH(QString, node);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, text);

    const auto camera = Connect();
    // Writes are refused only after connecting, so the push below is the first to meet the
    // refusal.
    _camera->RefuseWrites(node, true);
    VideoSettings settings = CopyOfSettings(*camera);
    settings.Add(key, value);

    const ErrorHandler error = ThrownError([&] { camera->SetParameters(settings); });
    QCOMPARE(error.Code, 4308);
    QVERIFY2(error.Text.startsWith(text), qPrintable(error.Text));
    // The text must go on after the node and value, so the reason for the refusal is not lost.
    QVERIFY(error.Text.size() > text.size());
    QCOMPARE(error.Sender, QStringLiteral("Test::GenericCamera"));
    // The error is written to the trace as well as thrown.
    QVERIFY(ReadTrace(QStringLiteral("throw")).contains(QStringLiteral("4308")));
}

void GigeCameraParametersTest::missingNodeIsReported_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("read by the analog group") << "BlackLevel"
                                              << "BlackLevel"
                                              << "5";
    // The key and the node differ on purpose: a new width first sets the offsets to 0, so a
    // missing OffsetX stops a change of size.
    QTest::newRow("written by the image format group") << "OffsetX"
                                                       << "Width"
                                                       << "1000";
}

void GigeCameraParametersTest::missingNodeIsReported()
{
    QFETCH(QString, node);
    QFETCH(QString, key);
    QFETCH(QString, value);

    const auto camera = Connect();
    // Renaming changes the name the module asks for, and the camera has no node under the new
    // name. The error must give that new name, here with Raw at the end.
    camera->RenameNode(node, node + QStringLiteral("Raw"));
    VideoSettings settings = CopyOfSettings(*camera);
    settings.Add(key, value);

    const ErrorHandler error = ThrownError([&] { camera->SetParameters(settings); });
    QCOMPARE(error.Code, 4302);
    QCOMPARE(error.Text, node + QStringLiteral("Raw"));
}

void GigeCameraParametersTest::refusedSettingDoesNotBlockStartUp()
{
    GenericCamera camera;
    VideoSettings settings;
    settings.Exposure = 1234;
    // Without a camera the settings are kept, and the first node says so.
    const ErrorHandler early = ThrownError([&] { camera.SetParameters(settings); });
    QCOMPARE(early.Code, 4302);
    // Width is the first node the module reaches when it applies settings, so it is the one named
    // when no camera is connected.
    QCOMPARE(early.Text, QStringLiteral("Width"));

    // Start-up now meets a refused exposure. It must still reach Ready and leave the error in the
    // trace. The 1234 found there also proves that the settings pushed before connecting were
    // kept.
    _camera->RefuseWrites(QStringLiteral("ExposureTime"), true);
    camera.Initialize();
    QCOMPARE(camera.GetStatus(), ModuleStatus::Ready);
    QVERIFY(ReadTrace(QStringLiteral("throw")).contains(QStringLiteral("ExposureTime 1234: ")));

    // Afterwards the same setting is refused openly.
    QCOMPARE(ThrownError([&] { camera.SetParameters(settings); }).Code, 4308);
}

void GigeCameraParametersTest::slotsReportWhatTheyCatch()
{
    const auto camera = Connect();
    QSignalSpy errors(camera.get(), &GenericCamera::ErrorOccurred);
    QSignalSpy changes(camera.get(), &GenericCamera::ParametersChanged);

    camera->RenameNode(QStringLiteral("Gain"), QStringLiteral("GainRaw"));
    // The slots are called directly, so an exception that escaped one would fail the test. In use
    // they can run from the event loop, and Qt does not support exceptions thrown through it.
    camera->OnAutoGainTimeout();
    camera->OnParametersChanged(camera->GetParameters());
    camera->RenameNode(QStringLiteral("BalanceWhiteAuto"), QStringLiteral("BalanceWhiteAutoRaw"));
    camera->OnAutoWhiteBalanceTimeout();

    // OnParametersChanged fails while applying the settings, so it announces nothing and does not
    // pass its bucket on.
    QCOMPARE(changes.count(), 0);
    QCOMPARE(errors.count(), 3);
    const QStringList expected{QStringLiteral("GainRaw"), QStringLiteral("GainRaw"),
                               QStringLiteral("BalanceWhiteAutoRaw")};
    // The errors must arrive in call order: the gain timeout, the applied settings, then the white
    // balance timeout.
    for (int i = 0; i < errors.count(); ++i)
    {
        const auto error = errors.at(i).first().value<ErrorHandler>();
        QCOMPARE(error.Code, 4302);
        QCOMPARE(error.Text, expected.at(i));
    }
    const QString trace = ReadTrace(QStringLiteral("throw"));
    QVERIFY(trace.contains(QStringLiteral("GainRaw")));
    QVERIFY(trace.contains(QStringLiteral("BalanceWhiteAutoRaw")));
}

void GigeCameraParametersTest::autoGainFollowsTheCameraUntilTurnedOff()
{
    _camera->SetGainAutoDrift(2.0);
    const auto camera = Connect();
    // The recorder starts after connecting, so its first entry is the push below and not the
    // start-up announcement.
    CameraRecorder recorder(*camera);

    VideoSettings settings = CopyOfSettings(*camera);
    settings.GainAuto = true;
    camera->SetParameters(settings);
    QCOMPARE(_camera->GetFeature(QStringLiteral("GainAuto")), QStringLiteral("Continuous"));
    QVERIFY(camera->IsAutoGainActive());
    QCOMPARE(bool(VideoSettings(camera->GetParameters()).GainAuto), true);

    // The push itself, then one copy a second, each with the gain the camera chose.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Parameters.size() >= 4, 15000);
    // Entry 0 is the push itself and is skipped; four entries leave at least three gains. Each
    // must exceed the one before, which shows that every copy reads the camera again instead of
    // repeating a stored gain.
    QList<double> gains;
    for (int i = 1; i < recorder.Parameters.size(); ++i)
        gains.append(recorder.Parameters.at(i).GetDouble(QStringLiteral("Gain")));
    for (int i = 1; i < gains.size(); ++i)
        QVERIFY2(gains.at(i) > gains.at(i - 1), qPrintable(QStringLiteral("%1 %2").arg(gains.at(i - 1)).arg(gains.at(i))));
    QVERIFY(gains.first() > 12.0);
    QVERIFY(recorder.Errors.isEmpty());

    settings.GainAuto = false;
    camera->SetParameters(settings);
    QVERIFY(!camera->IsAutoGainActive());
    QCOMPARE(_camera->GetFeature(QStringLiteral("GainAuto")), QStringLiteral("Off"));
    QCOMPARE(bool(VideoSettings(camera->GetParameters()).GainAuto), false);

    // Stop ends the copies too, and grabbing again resumes them.
    settings.GainAuto = true;
    camera->SetParameters(settings);
    QVERIFY(camera->IsAutoGainActive());
    camera->Start();
    camera->Stop();
    QVERIFY(!camera->IsAutoGainActive());
    // Stop ends the copying but leaves the GainAuto setting on, which is why Start can resume it
    // without another push.
    camera->Start();
    QVERIFY(camera->IsAutoGainActive());
    camera->Close();
    QVERIFY(!camera->IsAutoGainActive());
}

void GigeCameraParametersTest::oneShotWhiteBalanceEnds()
{
    _camera->SetBalanceOnce(2500, 1.75, 2.25);
    const auto camera = Connect();
    CameraRecorder recorder(*camera);

    VideoSettings settings = CopyOfSettings(*camera);
    settings.AutoWhiteBalance = true;
    camera->SetParameters(settings);
    QVERIFY(camera->IsWhiteBalancePending());
    QCOMPARE(bool(VideoSettings(camera->GetParameters()).AutoWhiteBalance), true);

    // The wait of 9000 ms is shorter than the ten seconds after which the module gives up, so
    // passing means that the camera finished by itself. The settings are fetched again on every
    // poll.
    QTRY_VERIFY_WITH_TIMEOUT(!VideoSettings(camera->GetParameters()).AutoWhiteBalance, 9000);
    const VideoSettings stored(camera->GetParameters());
    QCOMPARE(double(stored.GainRed), 1.75);
    QCOMPARE(double(stored.GainBlue), 2.25);
    QVERIFY(!camera->IsWhiteBalancePending());
    // Two announcements are expected, the push and the end of the balancing. The second may arrive
    // after the stored setting has changed, so the check waits for it.
    QTRY_COMPARE(recorder.Parameters.size(), 2);
    QCOMPARE(recorder.Parameters.last().GetString(QStringLiteral("AutoWhiteBalance")), QStringLiteral("0"));
    QVERIFY(recorder.Errors.isEmpty());
}

void GigeCameraParametersTest::oneShotWhiteBalanceGivesUpAfterTenSeconds()
{
    // With -1 the simulated camera never finishes, so only the module's own time limit can end the
    // balancing.
    _camera->SetBalanceOnce(-1, 1.75, 2.25);
    const auto camera = Connect();
    VideoSettings settings = CopyOfSettings(*camera);
    settings.AutoWhiteBalance = true;
    // These ratios differ from the 1.75 and 2.25 given to the simulated camera, so the final check
    // can tell kept values from balanced ones.
    settings.GainRed = 1.5;
    settings.GainBlue = 1.25;

    QElapsedTimer clock;
    // The clock starts before the push, so the measured time includes the whole wait. The limit of
    // 25000 ms leaves room for a slow machine, while the check for 10000 catches giving up too
    // early.
    clock.start();
    camera->SetParameters(settings);
    QCOMPARE(_camera->GetFeature(QStringLiteral("BalanceWhiteAuto")), QStringLiteral("Once"));
    QTRY_VERIFY_WITH_TIMEOUT(!VideoSettings(camera->GetParameters()).AutoWhiteBalance, 25000);
    QVERIFY(clock.elapsed() >= 10000);
    // The camera would stay at Once, so the module has to write Off itself when it gives up.
    QCOMPARE(_camera->GetFeature(QStringLiteral("BalanceWhiteAuto")), QStringLiteral("Off"));
    // The ratios present when it gave up are kept.
    const VideoSettings stored(camera->GetParameters());
    QCOMPARE(double(stored.GainRed), 1.5);
    QCOMPARE(double(stored.GainBlue), 1.25);
}

// The main function creates a QCoreApplication, which the timers need but which requires no
// display. The moc output is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(GigeCameraParametersTest)
#include "tst_GigeCameraParameters.moc"
