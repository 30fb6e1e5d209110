/*
 * Drives a TestBaslerCamera from discovery to image settings and checks two sides: what the module
 * reports and what the simulated cameras hold afterwards. A fresh rig with cameras 21000001 and
 * 21000002 is built before every test function and every data row, so one case cannot leave
 * features or control behind for the next. The selection and opening tests create their own camera
 * object, while the settings tests start from Connect, which pushes the settings, names the master
 * and then initializes, in that order. From there a test usually copies the stored settings,
 * changes one or two fields, pushes them back and reads the features on the first camera.
 */
#include "BaslerRig.h"

#include "GigeConnection.h"

#include "exception/SelectionHandler.h"

#include <QDateTime>

using namespace Test;
using Hv::Entity::IpDevice;
using Hv::Entity::ParameterName;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Exception::SelectionHandler;
using Hv::Gige::DiscoveredCamera;
using Hv::Gige::GigeNetwork;
using Hv::Gige::NodeMap;
using Hv::Gige::Sim::SimulatedCamera;
using Hv::Setting::VideoSettings;

// Needed before ParameterName can be used as a test data column in nodeTable_data. The macro has
// to stand outside any namespace and ahead of the first such use.
Q_DECLARE_METATYPE(Hv::Entity::ParameterName)

namespace
{
// Generous: the suite also runs under the sanitizers, pinned to one core.
constexpr int SettleTimeoutMs = 20000;

// Gives a test a camera that is already initialized on serial 21000001. The order matters:
// settings and master are in place before the start-up reads them. The caller owns the result, and
// its destruction at the end of the test comes before cleanup takes the rig away.
std::unique_ptr<TestBaslerCamera> Connect(const VideoSettings& settings = SmallSettings())
{
    auto camera = std::make_unique<TestBaslerCamera>();
    // Settings pushed before a camera is connected are kept for the start-up.
    ThrownError([&] { camera->SetParameters(settings); });
    camera->SetMaster(QStringLiteral("21000001"));
    InitializeOrFail(*camera);
    return camera;
}

// Starting from the stored values means that a test which changes one field pushes back a set that
// differs in that field alone. Fresh settings would bring their defaults along and cause other
// writes.
VideoSettings CopyOfSettings(TestBaslerCamera& camera)
{
    VideoSettings copy;
    copy.Add(camera.GetParameters());
    return copy;
}
} // namespace

// The Basler family end to end on two simulated Basler cameras.
class BaslerCameraTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name: initTestCase runs once, init and cleanup run around every
    // function and every data row, and a slot ending in _data fills the table for its namesake.
    // Renaming one of a pair separates it from its data.
    void initTestCase();
    void init();
    void cleanup();

    void twoCamerasWithoutMasterAskWithBothSerials();
    void masterSelectsTheSecondCamera();
    void oneCameraIsTakenWhateverTheMaster();
    void cameraControlledElsewhereIsRefused();
    void cameraGoneCannotBeConnected();
    void cameraSeenTwiceIsOpenedOnce_data();
    void cameraSeenTwiceIsOpenedOnce();

    void forcedAddressGoesToTheCameraByItsMac();
    void configurationAndResets();
    void tickFrequency_data();
    void tickFrequency();

    void nodeTable_data();
    void nodeTable();
    void exposureIsClampedToTheFamilyBound();
    void gammaOnWritesTheUserCurve();
    void autoGainCopiesTheCameraGain();
    void oneShotBalanceStoresTheRatios();
    void lineScanIsRefusedBeforeAnyNode();

private:
    // A member rather than a local, so the directory handed over in initTestCase exists until the
    // last test has run.
    QTemporaryDir _folder;
    std::unique_ptr<BaslerRig> _rig;
    // Plain pointers obtained from the rig and not deleted here. Whoever replaces _rig has to
    // reassign or clear both, as oneCameraIsTakenWhateverTheMaster and tickFrequency do.
    SimulatedCamera* _first = nullptr;
    SimulatedCamera* _second = nullptr;
};

void BaslerCameraTest::initTestCase()
{
    PrepareCameraTests(_folder);
    qRegisterMetaType<Hv::Entity::ParameterName>();
}

// The serials fixed here are relied on by name further down: Connect asks for 21000001, so _first
// is the camera whose features the settings tests read.
void BaslerCameraTest::init()
{
    _rig = std::make_unique<BaslerRig>();
    _first = _rig->AddCamera(QStringLiteral("21000001"));
    _second = _rig->AddCamera(QStringLiteral("21000002"));
}

// The pointers are cleared before the rig goes, so neither outlives what it was obtained from.
void BaslerCameraTest::cleanup()
{
    _first = nullptr;
    _second = nullptr;
    _rig.reset();
}

// With two cameras and no master the module cannot choose, so Initialize throws a SelectionHandler
// whose options are the serials. The status has to be Idle again afterwards, with nothing
// connected, so that the caller can set a master and start over.
void BaslerCameraTest::twoCamerasWithoutMasterAskWithBothSerials()
{
    TestBaslerCamera camera;
    try
    {
        // QFAIL leaves the test function, so a call that returns normally cannot slip through to
        // the status checks below the block.
        camera.Initialize();
        QFAIL("no selection asked");
    }
    catch (const SelectionHandler& selection)
    {
        QCOMPARE(selection.Code, 5200);
        QCOMPARE(selection.Subject, QStringLiteral("camera"));
        QCOMPARE(selection.Options, QStringList({QStringLiteral("21000001"), QStringLiteral("21000002")}));
    }
    QCOMPARE(camera.GetStatus(), ModuleStatus::Idle);
    QVERIFY(!camera.IsConnected());
}

// The second serial is used on purpose: a module that simply took the first camera found would
// pass with 21000001 and fails here.
void BaslerCameraTest::masterSelectsTheSecondCamera()
{
    TestBaslerCamera camera;
    ThrownError([&] { camera.SetParameters(SmallSettings()); });
    camera.SetMaster(QStringLiteral("21000002"));
    InitializeOrFail(camera);
    QCOMPARE(camera.GetStatus(), ModuleStatus::Ready);
    QVERIFY(_second->IsControlled());
    QVERIFY(!_first->IsControlled());
    // The stored settings must carry the serial of the camera that was really opened, not just the
    // one asked for.
    QCOMPARE(VideoSettings(camera.GetParameters()).GetString(QStringLiteral("Serial")), QStringLiteral("21000002"));
}

// The master decides between several cameras. When one is found it is taken even though the
// master, 21999999, matches nothing, and tickFrequency depends on this rule too.
void BaslerCameraTest::oneCameraIsTakenWhateverTheMaster()
{
    // The assignment replaces the two-camera rig from init, so both pointers have to be set anew.
    // _second has no counterpart in the new rig and becomes null.
    _rig = std::make_unique<BaslerRig>();
    _first = _rig->AddCamera(QStringLiteral("21000001"));
    _second = nullptr;
    TestBaslerCamera camera;
    ThrownError([&] { camera.SetParameters(SmallSettings()); });
    camera.SetMaster(QStringLiteral("21999999"));
    InitializeOrFail(camera);
    QCOMPARE(camera.GetStatus(), ModuleStatus::Ready);
    QVERIFY(_first->IsControlled());
}

void BaslerCameraTest::cameraControlledElsewhereIsRefused()
{
    // Another host holds the camera: opening it is refused.
    const QList<DiscoveredCamera> found = GigeNetwork::Discover();
    QCOMPARE(found.size(), 2);
    // Control is held for as long as this object lives, which is until the end of the test. The
    // check after it proves that the first answer really is _first, otherwise the refusal below
    // would concern the wrong camera.
    Hv::Gige::GigeConnection elsewhere(found.first());
    QVERIFY(_first->IsControlled());

    TestBaslerCamera camera;
    camera.SetMaster(QStringLiteral("21000001"));
    const ErrorHandler error = ThrownError([&] { camera.Initialize(); });
    QCOMPARE(error.Code, 5209);
    QCOMPARE(error.Text, QStringLiteral("Cannot connect to camera"));
    QVERIFY(!camera.IsConnected());
    QCOMPARE(camera.GetStatus(), ModuleStatus::Idle);
}

// Separates being listed from being open. The list is taken while the camera still answers and the
// camera is silenced afterwards, so the failure comes from the opening and not from the search.
void BaslerCameraTest::cameraGoneCannotBeConnected()
{
    TestBaslerCamera camera;
    const QList<IpDevice> devices = camera.GetAllDevices();
    QCOMPARE(devices.size(), 2);
    // Listed a moment ago, silent now: the open fails and nothing stays open.
    const QList<DiscoveredCamera> answers = GigeNetwork::Discover();
    _first->SetSilent(true);
    // Freezes the earlier answers. A search made now would miss the silent camera, and an unlisted
    // camera gives the same code and text, 5209 "Cannot connect to camera", so the test would pass
    // without reaching the open.
    camera.SetAnswers(answers);
    const ErrorHandler error = ThrownError([&] { camera.ConnectToCamera(devices.first()); });
    QCOMPARE(error.Code, 5209);
    QCOMPARE(error.Text, QStringLiteral("Cannot connect to camera"));
    QVERIFY(!camera.IsConnected());

    // Back again: it connects.
    _first->SetSilent(false);
    // The same camera object is used again, which shows that the failed attempt left no state that
    // blocks a later one.
    camera.ConnectToCamera(devices.first());
    QVERIFY(camera.IsConnected());
    QVERIFY(_first->IsControlled());
}

void BaslerCameraTest::cameraSeenTwiceIsOpenedOnce_data()
{
    QTest::addColumn<bool>("goodFirst");
    QTest::newRow("the good entry first") << true;
    QTest::newRow("a failing entry first") << false;
}

// Two answers share a serial, as happens when a camera is seen over two paths, and one of them
// cannot be opened. Good first checks that the module stops at the first success, because trying
// the wrong entry next would drop the connection. Wrong first checks that a failed entry does not
// end the attempt.
void BaslerCameraTest::cameraSeenTwiceIsOpenedOnce()
{
    QFETCH(bool, goodFirst);

    QList<DiscoveredCamera> found = GigeNetwork::Discover();
    QCOMPARE(found.size(), 2);
    DiscoveredCamera good = found.at(0);
    QCOMPARE(good.Serial, QStringLiteral("21000001"));
    // An entry with the same serial that leads to the other camera: opening it
    // fails (the serial it reports differs) after letting go of any earlier one.
    DiscoveredCamera wrong = found.at(1);
    wrong.Serial = good.Serial;

    TestBaslerCamera camera;
    camera.SetAnswers(goodFirst ? QList<DiscoveredCamera>{good, wrong} : QList<DiscoveredCamera>{wrong, good});
    IpDevice device;
    // Only the serial is filled in, so the matching entries have to be found by it.
    device.Serial = good.Serial;
    camera.ConnectToCamera(device);
    QVERIFY(camera.IsConnected());
    QVERIFY(_first->IsControlled());
    QVERIFY(!_second->IsControlled());
}

// Forcing an address must reach a camera by MAC, since its present IP address may not be usable.
// The device is the second one, and the force counters on both cameras show who was addressed.
void BaslerCameraTest::forcedAddressGoesToTheCameraByItsMac()
{
    TestBaslerCamera camera;
    const QList<IpDevice> devices = camera.GetAllDevices();
    QCOMPARE(devices.size(), 2);
    const IpDevice device = devices.at(1);
    QCOMPARE(device.MacAddress, _second->GetMacAddress());
    QCOMPARE(device.InterfaceAddress, _rig->Segment->GetInterface().AddressText());

    // Acknowledged but not taken: the camera stays where it is.
    _second->SetForceIpEffect(SimulatedCamera::ForceIpEffect::Ignore);
    const quint32 forced = _second->GetAddress() + 100;
    camera.ForceCameraIp(device, forced, 0xffffff00u);
    QCOMPARE(_second->GetForceIpCount(), 1);
    QCOMPARE(_second->GetLastForcedAddress(), forced);
    QCOMPARE(_first->GetForceIpCount(), 0);

    // No acknowledgement: the camera cannot be moved.
    _second->SetForceIpEffect(SimulatedCamera::ForceIpEffect::Silent);
    QCOMPARE(ThrownError([&] { camera.ForceCameraIp(device, forced, 0xffffff00u); }).Code, 5206);
}

// Checks what start-up leaves behind, first the values of the connection and stream, then the
// features that are reset and overwritten by the settings.
void BaslerCameraTest::configurationAndResets()
{
    const auto camera = Connect();
    QCOMPARE(camera->GetStatus(), ModuleStatus::Ready);
    QCOMPARE(camera->GetMaximumWidth(), 1920.0);
    QCOMPARE(camera->GetMaximumHeight(), 1200.0);
    QCOMPARE(camera->GetTickFrequency(), quint64(125000000));
    // 1,000,000,000 ns divided by 125,000,000 ticks gives 8 ns per tick.
    QCOMPARE(camera->GetNanosecondsPerTick(), quint64(8));
    // 1000 ms asked; the library beats once a second, so the nearest valid time-out is 3000 ms.
    QCOMPARE(camera->GetConnection()->GetInteger(NodeMap::Transport, QStringLiteral("HeartbeatTimeout")), qint64(3000));
    QCOMPARE(_first->GetFeature(QStringLiteral("GevStreamChannelSelector")), QStringLiteral("StreamChannel0"));
    // Compares the camera's node with the module's own value instead of a constant, since the size
    // is negotiated automatically.
    QCOMPARE(quint32(_first->GetFeature(QStringLiteral("GevSCPSPacketSize")).toUInt()), camera->GetPacketSize());
    QCOMPARE(camera->GetStreamProperty(QStringLiteral("AutoPacketSize")), QStringLiteral("1"));

    // Resets, where the settings applied afterwards leave them.
    QCOMPARE(_first->GetFeature(QStringLiteral("PixelFormat")), QStringLiteral("BayerRG8"));
    QCOMPARE(camera->GetStreamProperty(QStringLiteral("EnableResend")), QStringLiteral("0"));
    QCOMPARE(_first->GetFeature(QStringLiteral("GevSCPD")), QStringLiteral("1000"));
    QCOMPARE(_first->GetFeature(QStringLiteral("AcquisitionFrameRateEnable")), QStringLiteral("1"));
    QCOMPARE(_first->GetFeature(QStringLiteral("BalanceWhiteAuto")), QStringLiteral("Off"));
    QCOMPARE(_first->GetFeature(QStringLiteral("GainAuto")), QStringLiteral("Off"));
    // Every image format pass switches the camera's centring on.
    QCOMPARE(_first->GetFeature(QStringLiteral("CenterX")), QStringLiteral("1"));
    QCOMPARE(_first->GetFeature(QStringLiteral("CenterY")), QStringLiteral("1"));
    // The settings as the camera took them.
    QCOMPARE(_first->GetFeature(QStringLiteral("Width")), QStringLiteral("160"));
    QCOMPARE(_first->GetFeature(QStringLiteral("Height")), QStringLiteral("120"));
    const VideoSettings stored(camera->GetParameters());
    QCOMPARE(int(stored.Width), 160);
    QCOMPARE(int(stored.Height), 120);
    QCOMPARE(_first->GetFeature(QStringLiteral("ExposureTimeRaw")).toInt(), int(stored.Exposure));

    // Packet delay and size are reset from the module's own fields.
    camera->SetCameraProperty(QStringLiteral("GevSCPD"), QStringLiteral("5"));
    camera->ResetDeviceParameter(ParameterName::PacketDelay);
    QCOMPARE(_first->GetFeature(QStringLiteral("GevSCPD")), QStringLiteral("1000"));
}

void BaslerCameraTest::tickFrequency_data()
{
    QTest::addColumn<bool>("readable");
    QTest::addColumn<quint64>("declared");
    QTest::addColumn<quint64>("expected");

    QTest::newRow("125 MHz") << true << quint64(125000000) << quint64(125000000);
    QTest::newRow("1 GHz") << true << quint64(1000000000) << quint64(1000000000);
    QTest::newRow("100 MHz") << true << quint64(100000000) << quint64(100000000);
    // The declared 100 MHz differs from the fallback of 125 MHz, so the row shows that the
    // fallback was used. Above 1 GHz the fallback applies as well: 1,000,000,000 / 2,000,000,000
    // in whole numbers would give 0 ns per tick.
    QTest::newRow("unreadable") << false << quint64(100000000) << quint64(125000000);
    QTest::newRow("above 1 GHz") << true << quint64(2000000000) << quint64(125000000);
}

void BaslerCameraTest::tickFrequency()
{
    QFETCH(bool, readable);
    QFETCH(quint64, declared);
    QFETCH(quint64, expected);

    _rig = std::make_unique<BaslerRig>();
    Hv::Gige::Sim::CameraSetup setup = BaslerRig::BaslerSetup(QStringLiteral("21000003"));
    setup.TickFrequencyReadable = readable;
    setup.TickFrequency = declared;
    _first = _rig->Segment->AddCamera(setup);
    _second = nullptr;

    // Connect asks for master 21000001 while the rig holds only 21000003. This works because a
    // lone camera is taken whatever the master is.
    const auto camera = Connect();
    QCOMPARE(camera->GetTickFrequency(), expected);
    QCOMPARE(camera->GetNanosecondsPerTick(), quint64(1000000000) / expected);
}

// Each row gives the number passed to SetCameraParameter, the text it must return, and the feature
// with its expected text on the camera. An empty onCamera skips the look at the camera, and an
// empty feature also skips the read back.
void BaslerCameraTest::nodeTable_data()
{
    QTest::addColumn<ParameterName>("name");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("returned");
    QTest::addColumn<QString>("feature");
    QTest::addColumn<QString>("onCamera");

    // Integer nodes: clamped, then onto the grid anchored at the current value.
    QTest::newRow("width below min") << ParameterName::Width << 5.0 << "16" << "Width" << "16";
    QTest::newRow("width above max") << ParameterName::Width << 5000.0 << "1920" << "Width" << "1920";
    // The current size is 160 x 120 after Connect. 161 lands on 164 and 119 on 118, so an off-grid
    // value moves away from the current one to the next step instead of falling back onto it.
    QTest::newRow("width off grid") << ParameterName::Width << 161.0 << "164" << "Width" << "164";
    QTest::newRow("height off grid") << ParameterName::Height << 119.0 << "118" << "Height" << "118";
    QTest::newRow("height above max") << ParameterName::Height << 4000.0 << "1200" << "Height" << "1200";
    QTest::newRow("exposure below min") << ParameterName::Exposure << 5.0 << "10" << "ExposureTimeRaw" << "10";
    QTest::newRow("exposure above max") << ParameterName::Exposure << 2000000.0 << "1000000" << "ExposureTimeRaw"
                                        << "1000000";
    QTest::newRow("exposure in range") << ParameterName::Exposure << 1234.0 << "1234" << "ExposureTimeRaw" << "1234";
    QTest::newRow("gain below min") << ParameterName::Gain << -5.0 << "0" << "GainRaw" << "0";
    QTest::newRow("gain above max") << ParameterName::Gain << 2000.0 << "1023" << "GainRaw" << "1023";
    QTest::newRow("gain in range") << ParameterName::Gain << 36.0 << "36" << "GainRaw" << "36";
    QTest::newRow("black level above max") << ParameterName::BlackLevel << 5000.0 << "1023" << "BlackLevelRaw"
                                           << "1023";
    QTest::newRow("black level below min") << ParameterName::BlackLevel << -1.0 << "0" << "BlackLevelRaw" << "0";
    QTest::newRow("packet delay above max") << ParameterName::PacketDelay << 200000.0 << "100000" << "GevSCPD"
                                            << "100000";
    QTest::newRow("packet size below min") << ParameterName::PacketSize << 100.0 << "576" << "GevSCPSPacketSize"
                                           << "576";
    // Floating-point nodes: clamped to the range, the bound cut to two decimals.
    QTest::newRow("red above max") << ParameterName::GainRed << 20.0 << "15.98" << "BalanceRatioAbs" << "";
    QTest::newRow("red in range") << ParameterName::GainRed << 1.25 << "1.25" << "BalanceRatioAbs" << "";
    QTest::newRow("blue below min") << ParameterName::GainBlue << -1.0 << "0" << "BalanceRatioAbs" << "";
    // The lower bound of 1 belongs to the rate: 0.5 is raised to it. Rates are compared as numbers
    // when read back, so their text form on the camera does not matter.
    QTest::newRow("frame rate below one") << ParameterName::Framerate << 0.5 << "1" << "AcquisitionFrameRateAbs"
                                          << "";
    QTest::newRow("frame rate above max") << ParameterName::Framerate << 500.0 << "120" << "AcquisitionFrameRateAbs"
                                          << "";
    QTest::newRow("frame rate in range") << ParameterName::Framerate << 25.0 << "25" << "AcquisitionFrameRateAbs"
                                         << "";
    // Enumerations and booleans.
    QTest::newRow("automatic gain") << ParameterName::GainAuto << 0.0 << "Continuous" << "GainAuto" << "Continuous";
    // The number is a gamma value and not a switch: 0.5 turns the feature on and 1.0 turns it off.
    QTest::newRow("gamma on") << ParameterName::Gamma << 0.5 << "1" << "GammaEnable" << "1";
    QTest::newRow("gamma off") << ParameterName::Gamma << 1.0 << "0" << "GammaEnable" << "0";
    QTest::newRow("balance once") << ParameterName::AutoWhiteBalance << 1.0 << "Once" << "BalanceWhiteAuto" << "Once";
    // A number without a mode of its own, such as 3, must end in Off and not in an error.
    QTest::newRow("balance other") << ParameterName::AutoWhiteBalance << 3.0 << "Off" << "BalanceWhiteAuto" << "Off";
    QTest::newRow("balance off") << ParameterName::AutoWhiteBalanceOff << 0.0 << "Off" << "BalanceWhiteAuto" << "Off";
    QTest::newRow("pixel format") << ParameterName::PixelFormat << 0.0 << "BayerRG8" << "PixelFormat" << "BayerRG8";
    // Names the family does not handle write nothing.
    QTest::newRow("brightness") << ParameterName::Brightness << 5.0 << "" << "" << "";
    QTest::newRow("width max") << ParameterName::WidthMax << 5.0 << "" << "" << "";
}

// Takes a freshly connected camera for each row, because the grid of the integer nodes depends on
// the current value and an earlier row would shift it.
void BaslerCameraTest::nodeTable()
{
    QFETCH(ParameterName, name);
    QFETCH(double, value);
    QFETCH(QString, returned);
    QFETCH(QString, feature);
    QFETCH(QString, onCamera);

    const auto camera = Connect();
    QCOMPARE(camera->SetCameraParameter(name, value), returned);
    if (!onCamera.isEmpty())
        QCOMPARE(_first->GetFeature(feature), onCamera);
    // What the table reads back is what was written.
    const QString read = camera->GetCameraParameter(name);
    // Three ways to read back: rates and ratios are compared as numbers, since their text may
    // differ; most others must match the returned text exactly; the names excluded below, and rows
    // without a feature, are not compared.
    if (name == ParameterName::Framerate || name == ParameterName::GainRed || name == ParameterName::GainBlue)
        QCOMPARE(read.toDouble(), returned.toDouble());
    else if (!feature.isEmpty() && name != ParameterName::AutoWhiteBalanceOff && name != ParameterName::PixelFormat &&
             name != ParameterName::PacketDelay)
        QCOMPARE(read, returned);
}

// The bound of 90000 belongs to the settings path. The node itself takes up to 1000000, as the
// nodeTable rows show, so 100000 would get through if SetParameters relied on the node's range.
void BaslerCameraTest::exposureIsClampedToTheFamilyBound()
{
    const auto camera = Connect();
    VideoSettings settings = CopyOfSettings(*camera);
    settings.Add(QStringLiteral("Exposure"), 100000);
    camera->SetParameters(settings);
    QCOMPARE(_first->GetFeature(QStringLiteral("ExposureTimeRaw")), QStringLiteral("90000"));
    QCOMPARE(int(VideoSettings(camera->GetParameters()).Exposure), 90000);
    // The stored frame rate is the camera's resulting rate cut toward zero.
    QCOMPARE(int(VideoSettings(camera->GetParameters()).Framerate),
             int(_first->GetFeature(QStringLiteral("ResultingFrameRateAbs")).toDouble()));
}

void BaslerCameraTest::gammaOnWritesTheUserCurve()
{
    const auto camera = Connect();
    // Starts from a selector other than the expected one, so that finding User afterwards proves a
    // write and not a default.
    _first->SetFeature(QStringLiteral("GammaSelector"), QStringLiteral("sRGB"));
    VideoSettings settings = CopyOfSettings(*camera);
    settings.Gamma = true;
    camera->SetParameters(settings);
    QCOMPARE(_first->GetFeature(QStringLiteral("GammaEnable")), QStringLiteral("1"));
    QCOMPARE(_first->GetFeature(QStringLiteral("GammaSelector")), QStringLiteral("User"));
    QCOMPARE(_first->GetFeature(QStringLiteral("Gamma")).toDouble(), 0.5);
    QVERIFY(bool(VideoSettings(camera->GetParameters()).Gamma));

    // Gamma off writes only the switch.
    const int gammaWrites = _first->GetWriteCount(QStringLiteral("Gamma"));
    settings = CopyOfSettings(*camera);
    settings.Gamma = false;
    camera->SetParameters(settings);
    QCOMPARE(_first->GetFeature(QStringLiteral("GammaEnable")), QStringLiteral("0"));
    QCOMPARE(_first->GetWriteCount(QStringLiteral("Gamma")), gammaWrites);
    QVERIFY(!bool(VideoSettings(camera->GetParameters()).Gamma));
}

void BaslerCameraTest::autoGainCopiesTheCameraGain()
{
    const auto camera = Connect();
    // Declared after the camera, so it is destroyed first, while the camera it refers to still
    // exists.
    CameraRecorder recorder(*camera, true);
    // With no drift, the 40 written to the camera below is the value that has to arrive.
    _first->SetGainAutoDrift(0.0);
    VideoSettings settings = CopyOfSettings(*camera);
    settings.GainAuto = true;
    camera->SetParameters(settings);
    QCOMPARE(_first->GetFeature(QStringLiteral("GainAuto")), QStringLiteral("Continuous"));
    QVERIFY(camera->IsAutoGainActive());
    QVERIFY(bool(VideoSettings(camera->GetParameters()).GainAuto));

    // Each second the camera's gain arrives in the settings.
    _first->SetFeature(QStringLiteral("GainRaw"), QStringLiteral("40"));
    // The emptiness test comes first because last() must not be called on an empty list. The wait
    // ends as soon as 40 has arrived.
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.Parameters.isEmpty() &&
                                 double(VideoSettings(recorder.Parameters.last()).Gain) == 40.0,
                             SettleTimeoutMs);
    // The gain has to be in the stored settings too, not just in the parameters that were
    // announced.
    QCOMPARE(double(VideoSettings(camera->GetParameters()).Gain), 40.0);

    // "Continuous" reads as the number 0, like GainAuto off: switching it off alone
    // compares equal, so a new gain comes with it.
    settings = CopyOfSettings(*camera);
    settings.GainAuto = false;
    settings.Gain = 20.0;
    camera->SetParameters(settings);
    QVERIFY(!camera->IsAutoGainActive());
    QCOMPARE(_first->GetFeature(QStringLiteral("GainAuto")), QStringLiteral("Off"));
    QCOMPARE(_first->GetFeature(QStringLiteral("GainRaw")), QStringLiteral("20"));
}

// A one-shot balance ends later than the call that starts it. SetParameters returns with the
// balance pending, and once it is finished the ratios are stored and the request is switched off,
// so that pushing the stored settings again does not start another one.
void BaslerCameraTest::oneShotBalanceStoresTheRatios()
{
    const auto camera = Connect();
    CameraRecorder recorder(*camera, true);
    // The ratios 1.5 and 2.0 differ, so red and blue swapped on the way into the settings would be
    // noticed.
    _first->SetBalanceOnce(1500, 1.5, 2.0);
    VideoSettings settings = CopyOfSettings(*camera);
    settings.AutoWhiteBalance = true;
    camera->SetParameters(settings);
    QVERIFY(camera->IsWhiteBalancePending());
    QTRY_VERIFY_WITH_TIMEOUT(!camera->IsWhiteBalancePending(), SettleTimeoutMs);
    const VideoSettings stored(camera->GetParameters());
    QVERIFY(!bool(stored.AutoWhiteBalance));
    QCOMPARE(double(stored.GainRed), 1.5);
    QCOMPARE(double(stored.GainBlue), 2.0);
    QCOMPARE(_first->GetFeature(QStringLiteral("BalanceWhiteAuto")), QStringLiteral("Off"));
}

// The refusal must come before the first image node is touched, so that a rejected set of settings
// does not leave the camera half configured.
void BaslerCameraTest::lineScanIsRefusedBeforeAnyNode()
{
    const auto camera = Connect();
    // Start-up has already written these nodes, so the counts are compared with their state here
    // and not with zero.
    const int widthWrites = _first->GetWriteCount(QStringLiteral("Width"));
    const int centreWrites = _first->GetWriteCount(QStringLiteral("CenterX"));
    VideoSettings settings = CopyOfSettings(*camera);
    settings.Add(QStringLiteral("ScanMode"), 1);
    // The refusal is thrown as a plain int, hence the handler of its own. The initial 0 differs
    // from the expected 1, so a call that does not throw fails the comparison.
    int thrown = 0;
    try
    {
        camera->SetParameters(settings);
    }
    catch (int value)
    {
        thrown = value;
    }
    QCOMPARE(thrown, 1);
    QCOMPARE(_first->GetWriteCount(QStringLiteral("Width")), widthWrites);
    QCOMPARE(_first->GetWriteCount(QStringLiteral("CenterX")), centreWrites);
}

// Runs without a GUI application but still with an event loop, which the timed waits above need.
// The moc include has to follow because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(BaslerCameraTest)
#include "tst_BaslerCamera.moc"
