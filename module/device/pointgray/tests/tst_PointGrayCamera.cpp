// The PointGray module end to end on simulated PointGray cameras over the
// loopback: selection, connection, configuration, the node tables, grabbing and
// the loss of the camera.

#include "CameraRig.h"
#include "PointGrayCamera.h"

#include "SimulatedScene.h"

#include "exception/SelectionHandler.h"
#include "tool/NetworkRange.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QScopeGuard>
#include <QSignalSpy>

#include <cmath>

using namespace Test;
using Hv::Entity::DeviceFrame;
using Hv::Entity::IpDevice;
using Hv::Entity::ParameterName;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Exception::SelectionHandler;
using Hv::Gige::NodeInfo;
using Hv::Gige::NodeMap;
using Hv::Gige::NodeType;
using Hv::Gige::Sim::CameraSetup;
using Hv::Gige::Sim::SimulatedCamera;
using Hv::Gige::Sim::SimulatedScene;
using Hv::Module::Device::PointGray::PointGrayCamera;
using Hv::Setting::VideoSettings;
using Hv::Tool::NetworkRange;

namespace
{
// Generous: the whole suite also runs under the sanitizers, pinned to one core.
constexpr int FrameTimeoutMs = 20000;
// The camera gives up its controller; the library notices at its next heartbeat.
constexpr int RemovalTimeoutMs = 30000;

// Both serials are plain decimal numbers, because the removal event carries an unsigned 32-bit
// serial and the tests convert these texts with toUInt.
const QString FirstSerial = QStringLiteral("17000001");
// One more than FirstSerial, so 17000001 + 1 in the removal test is a plausible serial of another
// camera and not a malformed one.
const QString SecondSerial = QStringLiteral("17000002");

// Small pictures spare the loopback when the machine is busy.
CameraSetup SmallPointGray(const QString& serial)
{
    // The sensor is twice the picture in both directions, so the picture need not fill it. At
    // three bytes a pixel, one 160 by 120 picture is 57,600 bytes.
    CameraSetup setup = CameraSetup::PointGray(serial);
    setup.SensorWidth = 320;
    setup.SensorHeight = 240;
    setup.Width = 160;
    setup.Height = 120;
    return setup;
}

// The module with its family operations open to the tests.
class OpenPointGray : public PointGrayCamera
{
public:
    using PointGrayCamera::ConnectToCamera;
    using PointGrayCamera::GetAllDevices;
    using PointGrayCamera::GetCameraParameter;
    using PointGrayCamera::GetCameraProperty;
    using PointGrayCamera::GetConnection;
    using PointGrayCamera::GetNanosecondsPerTick;
    using PointGrayCamera::GetPacketSize;
    using PointGrayCamera::GetStreamProperty;
    using PointGrayCamera::IsCameraAccessible;
    using PointGrayCamera::ResetDeviceParameter;
    using PointGrayCamera::SetCameraParameter;
    using PointGrayCamera::SetForceWait;
    using PointGrayCamera::SetStreamProperty;
};

// The colour of the pixel at the plasticine strip of each frame.
class StripProbe
{
public:
    // The connection is queued to the context object, so the lambda runs in the thread that made
    // the probe, and only while that thread processes events. The waiting QTRY macros do that. A
    // test that blocked instead would see no colours.
    explicit StripProbe(PointGrayCamera& camera)
    {
        QObject::connect(
            &camera, &PointGrayCamera::NewFrame, &_context,
            [this](DeviceFrame frame)
            {
                // The position is computed from the frame's own size, so the probe still hits the
                // strip when the picture size changes.
                const int x = SimulatedScene::StripColumn(frame.Width);
                const int y = SimulatedScene::StripRow(frame.Height);
                // Offset of the pixel in packed RGB rows without padding. With a width of 160,
                // column 80 of row 60 starts at byte (60 × 160 + 80) × 3 = 29,040. The row is
                // widened first so that the product is computed in 64 bits.
                const qint64 at = (qint64(y) * frame.Width + x) * 3;
                // A frame without pixels, or too short to hold the three bytes, is skipped without
                // an entry. In a frame of 57,600 bytes the last offset accepted is 57,597.
                if (frame.GetPixels() == nullptr || at + 3 > frame.Size)
                    return;
                const uchar* pixel = frame.GetPixels() + at;
                Colours.append({pixel[0], pixel[1], pixel[2]});
            },
            Qt::QueuedConnection);
    }

    // One entry of red, green and blue, 0 to 255, for each frame that had the pixel, in order of
    // arrival. It can be shorter than a list of the frames received, so a test has to wait for it
    // separately.
    QList<QList<int>> Colours;

private:
    // Receiver of the queued calls. It is declared after Colours and therefore destroyed before
    // it, which disconnects the lambda and drops calls still waiting before the list they write to
    // is gone.
    QObject _context;
};
} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for its namesake. The simulated cameras live in a rig that is built on first
// use and torn down after each row, so no row depends on what an earlier one did to a camera.
class PointGrayCameraTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void selection_data();
    void selection();
    void controlHeldElsewhereIsRefused();
    void brokenDescriptionIsNoConnection();
    void cameraGoneSinceTheScan_data();
    void cameraGoneSinceTheScan();
    void cameraOutsideTheSubnet_data();
    void cameraOutsideTheSubnet();

    void configureResetsTheCamera();
    void clockLatch_data();
    void clockLatch();
    void unusableTickFrequencyIsRefused_data();
    void unusableTickFrequencyIsRefused();

    void nodeTable_data();
    void nodeTable();
    void readTable_data();
    void readTable();
    void exposureLimit_data();
    void exposureLimit();
    void gamma_data();
    void gamma();
    void frameRateSwitch_data();
    void frameRateSwitch();
    void autoGainAndOneShotBalance();

    void grabDeliversTheCameraPictures();
    void captureTimes_data();
    void captureTimes();
    void droppedPacketGivesOneCorruptedFrame();
    void removalWhileGrabbing_data();
    void removalWhileGrabbing();
    void removalEventIsFiltered();
    void destroyWhileGrabbing();

private:
    // Gives a connected module, or null after a failed initialisation, so callers check the
    // pointer before using it. It sets no master and therefore suits tests with one camera.
    std::unique_ptr<OpenPointGray> Connect(const VideoSettings& settings = VideoSettings());
    // The rig owns the returned camera. The pointer must not be used after cleanup has reset the
    // rig.
    SimulatedCamera* AddCamera(const CameraSetup& setup);

    QTemporaryDir _folder;
    // Empty until the first AddCamera of a row.
    std::unique_ptr<CameraRig> _rig;
};

void PointGrayCameraTest::initTestCase()
{
    PrepareCameraTests(_folder);
}

void PointGrayCameraTest::cleanup()
{
    // Qt Test calls this even when a check has ended the test early. The modules are locals of the
    // test functions, so they are already destroyed and have let go of their cameras when the rig
    // goes.
    _rig.reset();
}

SimulatedCamera* PointGrayCameraTest::AddCamera(const CameraSetup& setup)
{
    // Later cameras of the same row join the existing rig, which is how two of them come to be
    // found by one scan.
    if (!_rig)
        _rig = std::make_unique<CameraRig>();
    return _rig->AddCamera(setup);
}

std::unique_ptr<OpenPointGray> PointGrayCameraTest::Connect(const VideoSettings& settings)
{
    auto camera = std::make_unique<OpenPointGray>();
    // Settings go in while no camera is connected, so that the initialisation already works with
    // them. An error thrown at this point is dropped and does not fail the test; what counts is
    // whether the module initialises.
    if (!settings.IsEmpty())
        ThrownError([&] { camera->SetParameters(settings); });
    // On failure the module is destroyed on return and the caller gets null.
    if (!InitializeOrFail(*camera))
        return nullptr;
    return camera;
}

// ---- Selection and connection ---------------------------------------------------------------

void PointGrayCameraTest::selection_data()
{
    // The column "chosen" is an index into the cameras in the order they were added, and -1 means
    // that the module must ask. A lone camera is taken even when the master names another serial;
    // with two cameras and no master there is nothing to decide by.
    QTest::addColumn<int>("cameras");
    QTest::addColumn<QString>("master");
    QTest::addColumn<int>("chosen");
    QTest::newRow("two, no master") << 2 << "" << -1;
    QTest::newRow("two, master the second") << 2 << SecondSerial << 1;
    QTest::newRow("one, any master") << 1 << "99999999" << 0;
    QTest::newRow("one, no master") << 1 << "" << 0;
}

void PointGrayCameraTest::selection()
{
    QFETCH(int, cameras);
    QFETCH(QString, master);
    QFETCH(int, chosen);
    QList<SimulatedCamera*> simulated;
    // The order of adding fixes what the index "chosen" refers to: 0 is FirstSerial and 1 is
    // SecondSerial.
    simulated.append(AddCamera(SmallPointGray(FirstSerial)));
    if (cameras > 1)
        simulated.append(AddCamera(SmallPointGray(SecondSerial)));

    OpenPointGray camera;
    camera.SetMaster(master);
    if (chosen < 0)
    {
        // The flag catches an Initialize that returns normally. Without it the checks inside the
        // handler would be skipped and nothing would show that the question was never asked.
        bool asked = false;
        try
        {
            camera.Initialize();
        }
        catch (const SelectionHandler& selection)
        {
            asked = true;
            QCOMPARE(selection.Code, 5200);
            QCOMPARE(selection.Subject, QStringLiteral("camera"));
            // The comparison includes the order: the serials are offered as a list with the first
            // camera ahead of the second.
            QCOMPARE(selection.Options, (QStringList{FirstSerial, SecondSerial}));
        }
        QVERIFY(asked);
        // Asking for a choice must leave no trace: the module holds no connection and is still
        // Idle, so a master can be set and the initialisation repeated.
        QVERIFY(!camera.IsConnected());
        QCOMPARE(camera.GetStatus(), ModuleStatus::Idle);
        return;
    }
    camera.Initialize();
    QCOMPARE(camera.GetStatus(), ModuleStatus::Ready);
    QVERIFY(camera.IsConnected());
    // Looks at control from the cameras' side. With the second as master, camera 0 must be free
    // and camera 1 controlled, so a module that opened both would fail here.
    for (int i = 0; i < simulated.size(); ++i)
        QCOMPARE(simulated.at(i)->IsControlled(), i == chosen);
    QCOMPARE(camera.GetConnection()->GetCamera().Serial, simulated.at(chosen)->GetSerial());
}

void PointGrayCameraTest::controlHeldElsewhereIsRefused()
{
    AddCamera(SmallPointGray(FirstSerial));
    // This module has to stay alive to the end of the test, because it holds the control that the
    // second one is refused.
    const auto first = Connect();
    QVERIFY(first);
    OpenPointGray second;
    const ErrorHandler error = ThrownError([&] { second.Initialize(); });
    QCOMPARE(error.Code, 5209);
    QVERIFY(!error.Text.isEmpty());
    QVERIFY(!second.IsConnected());
    QCOMPARE(second.GetStatus(), ModuleStatus::Idle);
    // The refused attempt must not take the control away from the module that has it.
    QVERIFY(first->IsConnected());
}

void PointGrayCameraTest::brokenDescriptionIsNoConnection()
{
    // The opening fails with neither -1015 nor -1005: still no connection.
    CameraSetup setup = SmallPointGray(FirstSerial);
    // The text breaks off inside open elements, and its pValue names a node that is defined
    // nowhere, so no usable node map can come from it. The camera itself is found and answers; it
    // is the opening that fails.
    setup.Description = QByteArrayLiteral("<RegisterDescription><Integer Name=\"Width\"><pValue>Nowhere");
    AddCamera(setup);
    OpenPointGray camera;
    const ErrorHandler error = ThrownError([&] { camera.Initialize(); });
    // The same code as for control held elsewhere. The code alone does not tell the two causes
    // apart, so the text must not be empty.
    QCOMPARE(error.Code, 5209);
    QVERIFY(!error.Text.isEmpty());
    QVERIFY(!camera.IsConnected());
    QCOMPARE(camera.GetStatus(), ModuleStatus::Idle);
}

void PointGrayCameraTest::cameraGoneSinceTheScan_data()
{
    QTest::addColumn<bool>("beforeTheHandle");
    // Gone before the handle is taken: no handle, nothing to open.
    QTest::newRow("before the reachability test") << true;
    // Gone after: the opening finds nobody (-1015).
    QTest::newRow("before the opening") << false;
}

void PointGrayCameraTest::cameraGoneSinceTheScan()
{
    QFETCH(bool, beforeTheHandle);
    SimulatedCamera* simulated = AddCamera(SmallPointGray(FirstSerial));
    OpenPointGray camera;
    // The steps of the initialisation are called one by one here, so that the camera can vanish
    // between the scan and a chosen later step. Initialize would run them without a gap.
    const QList<IpDevice> devices = camera.GetAllDevices();
    QCOMPARE(devices.size(), 1);
    if (beforeTheHandle)
    {
        // The device from the scan is now stale. The accessibility test updates the interface's
        // cameras again and must report the absence, not rely on the earlier list.
        _rig->Segment->RemoveCamera(simulated);
        const ErrorHandler error = ThrownError([&] { camera.IsCameraAccessible(devices.first()); });
        QCOMPARE(error.Code, 5205);
        QCOMPARE(error.Text, QStringLiteral("Camera not found"));
    }
    else
    {
        // This call is what takes the camera's handle, so it has to succeed before the camera
        // falls silent. Otherwise the row would test the same case as the other one.
        QVERIFY(camera.IsCameraAccessible(devices.first()));
        simulated->SetSilent(true);
    }
    // Both rows end in 5205, once because there is no handle and once because the handle leads to
    // a camera that no longer answers.
    const ErrorHandler error = ThrownError([&] { camera.ConnectToCamera(devices.first()); });
    QCOMPARE(error.Code, 5205);
    QVERIFY(!error.Text.isEmpty());
    QVERIFY(!camera.IsConnected());
}

void PointGrayCameraTest::cameraOutsideTheSubnet_data()
{
    QTest::addColumn<bool>("takesTheAddress");
    QTest::newRow("takes the address") << true;
    QTest::newRow("ignores the command") << false;
}

void PointGrayCameraTest::cameraOutsideTheSubnet()
{
    QFETCH(bool, takesTheAddress);
    SimulatedCamera* simulated = AddCamera(SmallPointGray(FirstSerial));
    // The neighbour keeps a reachable address. It is there to show that the forced address goes to
    // the selected camera alone.
    SimulatedCamera* neighbour = AddCamera(SmallPointGray(SecondSerial));
    // IsReachable wants the same mask on both sides and the same subnet under it. The camera
    // therefore reports a network other than the segment's, which makes the module force an
    // address before it connects.
    simulated->SetReportedNetwork(Hv::Gige::Ipv4FromText(QStringLiteral("192.168.77.20")),
                                  Hv::Gige::Ipv4FromText(QStringLiteral("255.255.255.0")), 0);
    if (!takesTheAddress)
        simulated->SetForceIpEffect(SimulatedCamera::ForceIpEffect::Ignore);
    // The host's ranges: the segment's subnet, on an adapter with the segment's hardware address.
    const Hv::Gige::HostInterface through = _rig->Segment->GetInterface();
    // The adapter source belongs to the whole process and not to this test. The lambda keeps its
    // own copy of the interface, so it does not depend on the local variable.
    NetworkRange::SetAdapterSource(
        [through]
        {
            NetworkRange::Adapter adapter;
            adapter.Up = true;
            adapter.HardwareAddress = through.HardwareAddress;
            adapter.Entries.append({QHostAddress(through.Address), QHostAddress(through.Mask)});
            return QList<NetworkRange::Adapter>{adapter};
        });
    // A guard rather than a last statement, because a failing QCOMPARE returns from the function
    // at once and would leave the replaced source in place for the tests that follow.
    const auto restore = qScopeGuard([] { NetworkRange::SetAdapterSource({}); });

    OpenPointGray camera;
    // With two cameras on the segment the initialisation would otherwise stop to ask for a choice
    // and never reach the address.
    camera.SetMaster(FirstSerial);
    // The simulated camera takes a forced address before it acknowledges.
    camera.SetForceWait(0);
    const ErrorHandler error = ThrownError([&] { camera.Initialize(); });
    // The interface's own force-IP chooses a free address at the top of its range;
    // the candidate of the host range is not used, but counted.
    QCOMPARE(simulated->GetForceIpCount(), 1);
    // The network part of the interface's address plus 254, which under a 24-bit mask is the
    // highest address a host can have.
    QCOMPARE(simulated->GetLastForcedAddress(), (through.Address & through.Mask) + 254);
    QCOMPARE(neighbour->GetForceIpCount(), 0);
    // The same in both rows: the index advances whether or not the camera obeys the command.
    QCOMPARE(camera.GetNextCandidateIndex(), 3u);
    if (takesTheAddress)
    {
        // The code -1 stands for no error thrown: the forced address was enough, and the same call
        // went on to connect.
        QCOMPARE(error.Code, -1);
        QVERIFY(camera.IsConnected());
        QVERIFY(simulated->IsControlled());
    }
    else
    {
        // A camera that keeps its old address gives 5206. The count of 1 above shows that the
        // command is not repeated before giving up.
        QCOMPARE(error.Code, 5206);
        QVERIFY(!camera.IsConnected());
    }
}

// ---- Configuration ----------------------------------------------------------------------------

void PointGrayCameraTest::configureResetsTheCamera()
{
    SimulatedCamera* simulated = AddCamera(SmallPointGray(FirstSerial));
    // The camera starts with values that the checks below would reject for the pixel format, the
    // packet delay and the white balance. They can therefore pass only if connecting really writes
    // these nodes, not because the camera's defaults happen to match.
    simulated->SetFeature(QStringLiteral("PixelFormat"), QStringLiteral("Mono8"));
    simulated->SetFeature(QStringLiteral("GevSCPD"), QStringLiteral("4000"));
    simulated->SetFeature(QStringLiteral("Gain"), QStringLiteral("6"));
    simulated->SetFeature(QStringLiteral("BalanceWhiteAuto"), QStringLiteral("Continuous"));
    const auto camera = Connect();
    QVERIFY(camera);
    QCOMPARE(camera->GetStatus(), ModuleStatus::Ready);
    // The frame builder copies the camera's pixels as delivered and expects packed 8-bit RGB, so a
    // camera left at Mono8 would give pictures of the wrong size and layout.
    QCOMPARE(simulated->GetFeature(QStringLiteral("PixelFormat")), QStringLiteral("RGB8Packed"));
    QCOMPARE(simulated->GetFeature(QStringLiteral("GevSCPD")), QStringLiteral("1000"));
    QCOMPARE(simulated->GetFeature(QStringLiteral("GainAuto")), QStringLiteral("Off"));
    QCOMPARE(simulated->GetFeature(QStringLiteral("BalanceWhiteAuto")), QStringLiteral("Off"));
    QCOMPARE(simulated->GetFeature(QStringLiteral("AcquisitionFrameRateEnabled")), QStringLiteral("1"));
    QCOMPARE(simulated->GetFeature(QStringLiteral("AcquisitionFrameRateAuto")), QStringLiteral("Off"));
    // Read from the module's stream and not from the simulated camera, because resending is a
    // matter of the receiving side.
    QCOMPARE(camera->GetStreamProperty(QStringLiteral("GevPacketResendMode")), QStringLiteral("0"));
    // The packet size the path carries, negotiated, then written by its reset.
    QVERIFY(camera->GetPacketSize() > 0);
    QCOMPARE(simulated->GetFeature(QStringLiteral("GevSCPSPacketSize")).toUInt(), camera->GetPacketSize());
    // The settings the camera took: the default size, the frame rate rounded.
    const VideoSettings settings = CopyOfSettings(*camera);
    QCOMPARE(simulated->GetFeature(QStringLiteral("Width")).toInt(), settings.Width);
    QCOMPARE(simulated->GetFeature(QStringLiteral("Height")).toInt(), settings.Height);
    // The settings hold a whole frame rate while the camera's node is a fraction. Adding 0.5 and
    // taking the floor rounds halves up: 29.97 becomes 30 and 24.5 becomes 25.
    QCOMPARE(double(settings.Framerate),
             std::floor(simulated->GetFeature(QStringLiteral("AcquisitionFrameRate")).toDouble() + 0.5));
    // The same name appears as the sender of the errors this module reports.
    QCOMPARE(camera->GetName(), QStringLiteral("Hv::Module::Device::PointGray::PointGrayCamera"));
}

void PointGrayCameraTest::clockLatch_data()
{
    // The expected period is 1,000,000,000 divided by the tick frequency: 125 MHz gives 8 ns and 1
    // GHz gives 1 ns. The first column chooses which kind of latch node the camera offers.
    QTest::addColumn<bool>("timestampLatch");
    QTest::addColumn<quint64>("frequency");
    QTest::addColumn<quint64>("nanosecondsPerTick");
    QTest::newRow("TimestampLatch") << true << quint64(1000000000) << quint64(1);
    QTest::newRow("GevTimestampControlLatch, 125 MHz") << false << quint64(125000000) << quint64(8);
    QTest::newRow("GevTimestampControlLatch, 1 GHz") << false << quint64(1000000000) << quint64(1);
}

void PointGrayCameraTest::clockLatch()
{
    QFETCH(bool, timestampLatch);
    QFETCH(quint64, frequency);
    QFETCH(quint64, nanosecondsPerTick);
    CameraSetup setup = SmallPointGray(FirstSerial);
    setup.TimestampLatch = timestampLatch;
    setup.TickFrequency = frequency;
    AddCamera(setup);
    const auto camera = Connect();
    QVERIFY(camera);
    // The period is already known after connecting, without a grab having been started.
    QCOMPARE(camera->GetNanosecondsPerTick(), nanosecondsPerTick);
}

void PointGrayCameraTest::unusableTickFrequencyIsRefused_data()
{
    // Neither frequency gives a usable whole number of nanoseconds. Zero cannot be divided by, and
    // 1,000,000,000 ÷ 2,000,000,000 is 0 in integers, which would turn every camera time into 0.
    QTest::addColumn<quint64>("frequency");
    QTest::newRow("0") << quint64(0);
    QTest::newRow("2 GHz") << quint64(2000000000);
}

void PointGrayCameraTest::unusableTickFrequencyIsRefused()
{
    QFETCH(quint64, frequency);
    CameraSetup setup = SmallPointGray(FirstSerial);
    // Without TimestampLatch the module has to rely on GevTimestampTickFrequency, the node this
    // test makes unusable.
    setup.TimestampLatch = false;
    setup.TickFrequency = frequency;
    AddCamera(setup);
    OpenPointGray camera;
    const ErrorHandler error = ThrownError([&] { camera.Initialize(); });
    // The error names the offending node in its text, and the module falls back to Idle instead of
    // grabbing with a wrong clock.
    QCOMPARE(error.Code, 4302);
    QCOMPARE(error.Text, QStringLiteral("GevTimestampTickFrequency"));
    QCOMPARE(camera.GetStatus(), ModuleStatus::Idle);
}

// ---- Node tables ------------------------------------------------------------------------------

void PointGrayCameraTest::nodeTable_data()
{
    // One row is one parameter written at one place relative to its node's range. The selector is
    // the entry of BalanceRatioSelector the node is read under, and is empty for a node without
    // one.
    QTest::addColumn<int>("name");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("where");

    const QList<std::tuple<ParameterName, QString, QString>> nodes = {
        {ParameterName::PacketDelay, "GevSCPD", ""},
        {ParameterName::PacketSize, "GevSCPSPacketSize", ""},
        {ParameterName::Width, "Width", ""},
        {ParameterName::Height, "Height", ""},
        {ParameterName::OffsetX, "OffsetX", ""},
        {ParameterName::OffsetY, "OffsetY", ""},
        {ParameterName::Exposure, "ExposureTime", ""},
        {ParameterName::Framerate, "AcquisitionFrameRate", ""},
        {ParameterName::Gain, "Gain", ""},
        {ParameterName::GainRed, "BalanceRatio", "Red"},
        {ParameterName::GainBlue, "BalanceRatio", "Blue"},
        {ParameterName::BlackLevel, "BlackLevel", ""},
        {ParameterName::Gamma, "Gamma", ""},
    };
    // Thirteen parameters at three places make 39 rows, and the five grid rows below bring the
    // total to 44. Red and blue share the node BalanceRatio, so the selector is part of the label
    // to keep the row names distinct.
    for (const auto& [name, node, selector] : nodes)
    {
        const QString label = node + (selector.isEmpty() ? QString() : QLatin1Char(' ') + selector);
        for (const char* where : {"below", "above", "inside"})
            QTest::newRow(qPrintable(label + QLatin1Char(' ') + QLatin1String(where)))
                << int(name) << node << selector << QString::fromLatin1(where);
    }
    // The integer nodes with a grid coarser than 1.
    for (const auto& [name, node] :
         QList<std::pair<ParameterName, QString>>{{ParameterName::PacketSize, "GevSCPSPacketSize"},
                                                  {ParameterName::Width, "Width"},
                                                  {ParameterName::Height, "Height"},
                                                  {ParameterName::OffsetX, "OffsetX"},
                                                  {ParameterName::OffsetY, "OffsetY"}})
        QTest::newRow(qPrintable(node + QStringLiteral(" off grid")))
            << int(name) << node << QString() << "off grid";
}

void PointGrayCameraTest::nodeTable()
{
    QFETCH(int, name);
    QFETCH(QString, node);
    QFETCH(QString, selector);
    QFETCH(QString, where);
    CameraSetup setup = SmallPointGray(FirstSerial);
    setup.Width = 160;
    setup.Height = 120;
    SimulatedCamera* simulated = AddCamera(setup);
    const auto camera = Connect();
    QVERIFY(camera);
    // BalanceRatio stands for a different value under each selector entry, so the entry is chosen
    // before the limits and the current value are read.
    if (!selector.isEmpty())
        simulated->SetFeature(QStringLiteral("BalanceRatioSelector"), selector);
    // The limits are taken from the connected camera and not written into the test, since they can
    // depend on what the configuration has set, such as the offsets' on the picture size.
    const NodeInfo info = camera->GetConnection()->GetNode(NodeMap::Camera, node);
    QVERIFY(info.Type == NodeType::Integer || info.Type == NodeType::Float);
    const bool integer = info.Type == NodeType::Integer;
    // Zero for a float node and for an integer node without a fixed increment. The grid check is
    // then skipped, and the tolerance at the limits shrinks to 0.01.
    const double increment = integer && info.FixedIncrement ? info.Increment : 0.0;
    if (where == QLatin1String("off grid"))
        QVERIFY(increment > 1.0);
    // The value the camera holds now lies on the node's grid, so it serves as the anchor for the
    // grid check.
    const double current = camera->GetCameraProperty(node).toDouble();

    // The two outer cases ask for 7 beyond a limit and expect clamping. Inside the range an
    // integer node gets its current value, which is sure to be on the grid, and a float node gets
    // the middle. Off the grid means one step of 1 from the current value, downwards when the
    // maximum is too near.
    double requested = 0.0;
    if (where == QLatin1String("below"))
        requested = info.Minimum - 7.0;
    else if (where == QLatin1String("above"))
        requested = info.Maximum + 7.0;
    else if (where == QLatin1String("inside"))
        requested = integer ? current : (info.Minimum + info.Maximum) / 2.0;
    else
        requested = current + 1.0 < info.Maximum ? current + 1.0 : current - 1.0;
    // Gamma 1.0 switches gamma off rather than writing it.
    if (ParameterName(name) == ParameterName::Gamma && requested == 1.0)
        requested = 1.1;

    const QString returned = camera->SetCameraParameter(ParameterName(name), requested);
    // The selector is set again so that the reading below is of this colour, whatever entry the
    // call above left selected.
    if (!selector.isEmpty())
        simulated->SetFeature(QStringLiteral("BalanceRatioSelector"), selector);
    // Read from the camera itself, independently of what the module returned. The returned text is
    // later compared at six significant digits, so 12345.678 is expected back as 12345.7.
    const double taken = simulated->GetFeature(node).toDouble();
    QVERIFY2(taken >= info.Minimum - 1e-9 && taken <= info.Maximum + 1e-9,
             qPrintable(QStringLiteral("%1 not in [%2, %3]").arg(taken).arg(info.Minimum).arg(info.Maximum)));
    // The camera may settle on either neighbouring grid point. With an increment of 4 and a
    // current value of 1000, a request for 1001 may give 1000 or 1004, but not 1001.
    if (increment > 1.0)
        QCOMPARE(std::fmod(taken - current, increment), 0.0);
    // A clamped value may still have to move onto the grid, so up to one increment from the limit
    // is accepted. Without a grid it must be the limit itself to within 0.01.
    if (where == QLatin1String("below"))
        QVERIFY(std::fabs(taken - info.Minimum) < increment + 0.01);
    if (where == QLatin1String("above"))
        QVERIFY(std::fabs(taken - info.Maximum) < increment + 0.01);
    // The tolerance is relative for large values and absolute for small ones: 25 for a request of
    // 25,000, and 0.001 for a request of 0.5.
    if (where == QLatin1String("inside") && increment <= 1.0 && !integer)
        QVERIFY(std::fabs(taken - requested) < 1e-3 * std::max(1.0, std::fabs(requested)));

    // What comes back is the value the camera took, in its text form ("1" for the
    // gamma switch).
    if (ParameterName(name) == ParameterName::Gamma)
        QCOMPARE(returned, QStringLiteral("1"));
    else
        QCOMPARE(returned.toDouble(), QString::number(taken, 'g', 6).toDouble());
}

void PointGrayCameraTest::readTable_data()
{
    // An empty node name marks a parameter that the module does not read from the camera; it must
    // answer with an empty text.
    QTest::addColumn<int>("name");
    QTest::addColumn<QString>("node");
    QTest::newRow("packet size") << int(ParameterName::PacketSize) << "GevSCPSPacketSize";
    QTest::newRow("scan type") << int(ParameterName::ScanType) << "DeviceScanType";
    QTest::newRow("width") << int(ParameterName::Width) << "Width";
    // The largest width and height come from the sensor's own nodes, not from the upper limits of
    // Width and Height.
    QTest::newRow("sensor width") << int(ParameterName::WidthMax) << "SensorWidth";
    QTest::newRow("height") << int(ParameterName::Height) << "Height";
    QTest::newRow("sensor height") << int(ParameterName::HeightMax) << "SensorHeight";
    QTest::newRow("exposure") << int(ParameterName::Exposure) << "ExposureTime";
    QTest::newRow("frame rate") << int(ParameterName::Framerate) << "AcquisitionFrameRate";
    QTest::newRow("gain") << int(ParameterName::Gain) << "Gain";
    QTest::newRow("gain auto") << int(ParameterName::GainAuto) << "GainAuto";
    QTest::newRow("black level") << int(ParameterName::BlackLevel) << "BlackLevel";
    // Reading gamma gives the switch and not the curve's value, matching the setting, which is a
    // yes or no.
    QTest::newRow("gamma switch") << int(ParameterName::Gamma) << "GammaEnabled";
    QTest::newRow("white balance") << int(ParameterName::AutoWhiteBalance) << "BalanceWhiteAuto";
    QTest::newRow("offset X: not read") << int(ParameterName::OffsetX) << "";
    QTest::newRow("centre X: not read") << int(ParameterName::CenterX) << "";
}

void PointGrayCameraTest::readTable()
{
    QFETCH(int, name);
    QFETCH(QString, node);
    AddCamera(SmallPointGray(FirstSerial));
    const auto camera = Connect();
    QVERIFY(camera);
    const QString text = camera->GetCameraParameter(ParameterName(name));
    // The expected text comes through the same connection by node name. The test therefore shows
    // which node the parameter is bound to, whatever value that node has at the time.
    if (node.isEmpty())
        QCOMPARE(text, QString());
    else
        QCOMPARE(text, camera->GetConnection()->GetText(NodeMap::Camera, node));
}

void PointGrayCameraTest::exposureLimit_data()
{
    // A model with "BFS" in its name may expose up to 50,000; the others stop at 16,000. A request
    // outside the limits is moved to the nearest one, so 60,000 becomes 50,000 and 5 becomes 16.
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("taken");
    QTest::newRow("Blackfly, 20000") << "Blackfly BFLY-PGE-23S6C" << 20000 << 16000;
    QTest::newRow("Blackfly, 5") << "Blackfly BFLY-PGE-23S6C" << 5 << 16;
    QTest::newRow("Blackfly S, 20000") << "Blackfly S BFS-PGE-31S4C" << 20000 << 20000;
    QTest::newRow("Blackfly S, 60000") << "Blackfly S BFS-PGE-31S4C" << 60000 << 50000;
    // An empty model name is no "BFS".
    QTest::newRow("no model name") << "" << 20000 << 16000;
}

void PointGrayCameraTest::exposureLimit()
{
    QFETCH(QString, model);
    QFETCH(int, requested);
    QFETCH(int, taken);
    CameraSetup setup = SmallPointGray(FirstSerial);
    setup.Model = model;
    SimulatedCamera* simulated = AddCamera(setup);
    const auto camera = Connect();
    QVERIFY(camera);
    // The test starts from a copy of the current settings, so that the exposure is the one value
    // it changes.
    VideoSettings settings = CopyOfSettings(*camera);
    settings.Exposure = requested;
    camera->SetParameters(settings);
    // ExposureTime is a float node, so the camera's value is rounded before it is compared with
    // the whole number expected.
    QCOMPARE(int(std::lround(simulated->GetFeature(QStringLiteral("ExposureTime")).toDouble())), taken);
    // The settings must show what the camera took, not the 20,000 or 5 that was asked for.
    QCOMPARE(CopyOfSettings(*camera).Exposure, taken);
}

void PointGrayCameraTest::gamma_data()
{
    // The gamma value depends on the model, 0.55 for the Blackfly S and 1.8 for the Blackfly, and
    // is not part of the settings. The middle column chooses whether the switch is called
    // GammaEnabled or GammaEnable.
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("gammaEnabledNode");
    QTest::addColumn<double>("value");
    QTest::newRow("Blackfly, GammaEnabled") << "Blackfly BFLY-PGE-23S6C" << true << 1.8;
    QTest::newRow("Blackfly, GammaEnable") << "Blackfly BFLY-PGE-23S6C" << false << 1.8;
    QTest::newRow("Blackfly S, GammaEnabled") << "Blackfly S BFS-PGE-31S4C" << true << 0.55;
}

void PointGrayCameraTest::gamma()
{
    QFETCH(QString, model);
    QFETCH(bool, gammaEnabledNode);
    QFETCH(double, value);
    CameraSetup setup = SmallPointGray(FirstSerial);
    setup.Model = model;
    setup.GammaEnabledNode = gammaEnabledNode;
    SimulatedCamera* simulated = AddCamera(setup);
    const auto camera = Connect();
    QVERIFY(camera);
    const QString enable = gammaEnabledNode ? QStringLiteral("GammaEnabled") : QStringLiteral("GammaEnable");

    VideoSettings settings = CopyOfSettings(*camera);
    settings.Gamma = true;
    camera->SetParameters(settings);
    // Switching gamma on takes two writes, the switch and the value, so both nodes are checked.
    QCOMPARE(simulated->GetFeature(enable), QStringLiteral("1"));
    QVERIFY(std::fabs(simulated->GetFeature(QStringLiteral("Gamma")).toDouble() - value) < 1e-6);
    QVERIFY(CopyOfSettings(*camera).Gamma);
    QCOMPARE(camera->GetCameraParameter(ParameterName::Gamma), QStringLiteral("1"));

    // Counted before switching off, because that must change the switch and leave the node Gamma
    // unwritten. Comparing values could not show this, since writing the same value again would go
    // unnoticed.
    const int gammaWrites = simulated->GetWriteCount(QStringLiteral("Gamma"));
    settings = CopyOfSettings(*camera);
    settings.Gamma = false;
    camera->SetParameters(settings);
    QCOMPARE(simulated->GetFeature(enable), QStringLiteral("0"));
    QCOMPARE(simulated->GetWriteCount(QStringLiteral("Gamma")), gammaWrites);
    QVERIFY(!CopyOfSettings(*camera).Gamma);
}

void PointGrayCameraTest::frameRateSwitch_data()
{
    // Cameras differ in the nodes that allow a manual frame rate: a switch together with an
    // automatic mode, or a single switch with a slightly different name.
    QTest::addColumn<bool>("enabledAndAuto");
    QTest::newRow("AcquisitionFrameRateEnabled and Auto") << true;
    QTest::newRow("AcquisitionFrameRateEnable") << false;
}

void PointGrayCameraTest::frameRateSwitch()
{
    QFETCH(bool, enabledAndAuto);
    CameraSetup setup = SmallPointGray(FirstSerial);
    setup.FrameRateSwitch =
        enabledAndAuto ? CameraSetup::FrameRateNodes::EnabledAndAuto : CameraSetup::FrameRateNodes::EnableOnly;
    SimulatedCamera* simulated = AddCamera(setup);
    const auto camera = Connect();
    QVERIFY(camera);
    VideoSettings settings = CopyOfSettings(*camera);
    settings.Framerate = 12;
    camera->SetParameters(settings);
    QVERIFY(std::fabs(simulated->GetFeature(QStringLiteral("AcquisitionFrameRate")).toDouble() - 12.0) <
            1e-3);
    // The settings keep the frame rate as a whole number, so 12 must come back as exactly 12 even
    // if the camera's fraction is slightly off.
    QCOMPARE(CopyOfSettings(*camera).Framerate, 12);
    if (enabledAndAuto)
    {
        // The rate is under manual control only with both in place: the switch on and the
        // automatic mode off.
        QCOMPARE(simulated->GetFeature(QStringLiteral("AcquisitionFrameRateEnabled")), QStringLiteral("1"));
        QCOMPARE(simulated->GetFeature(QStringLiteral("AcquisitionFrameRateAuto")), QStringLiteral("Off"));
    }
    else
    {
        QCOMPARE(simulated->GetFeature(QStringLiteral("AcquisitionFrameRateEnable")), QStringLiteral("1"));
    }
}

void PointGrayCameraTest::autoGainAndOneShotBalance()
{
    SimulatedCamera* simulated = AddCamera(SmallPointGray(FirstSerial));
    // Makes the camera change its gain by itself, so that a gain above zero in the settings can
    // only have been read back from the camera.
    simulated->SetGainAutoDrift(2.0);
    // The last two numbers are the red and blue ratios the camera arrives at when its balance
    // ends. They are chosen unequal so that a mix-up of the two colours shows.
    simulated->SetBalanceOnce(1500, 1.5, 2.0);
    const auto camera = Connect();
    QVERIFY(camera);
    CameraRecorder recorder(*camera);

    VideoSettings settings = CopyOfSettings(*camera);
    settings.GainAuto = true;
    settings.AutoWhiteBalance = true;
    camera->SetParameters(settings);
    QCOMPARE(simulated->GetFeature(QStringLiteral("GainAuto")), QStringLiteral("Continuous"));
    QVERIFY(camera->IsAutoGainActive());
    QVERIFY(CopyOfSettings(*camera).GainAuto);
    // Checked straight after the call: the balance is still running then, and the setting stays on
    // until the camera has finished.
    QVERIFY(CopyOfSettings(*camera).AutoWhiteBalance);

    // The camera's own gain arrives in the settings.
    QTRY_VERIFY_WITH_TIMEOUT(CopyOfSettings(*camera).Gain > 0.0, FrameTimeoutMs);
    // The one-shot balance ends with the camera's ratios and the switch off.
    QTRY_VERIFY_WITH_TIMEOUT(!CopyOfSettings(*camera).AutoWhiteBalance, FrameTimeoutMs);
    // The ratios the camera found must reach the settings; otherwise the next change of settings
    // would write the old gains over them.
    QVERIFY(std::fabs(CopyOfSettings(*camera).GainRed - 1.5) < 1e-3);
    QVERIFY(std::fabs(CopyOfSettings(*camera).GainBlue - 2.0) < 1e-3);
    QCOMPARE(simulated->GetFeature(QStringLiteral("BalanceWhiteAuto")), QStringLiteral("Off"));

    // A fresh copy is needed here. The earlier one still has the white balance switched on and the
    // gains from before the balance, so sending it would start the balance again.
    settings = CopyOfSettings(*camera);
    settings.GainAuto = false;
    settings.Gain = 3;
    camera->SetParameters(settings);
    QVERIFY(!camera->IsAutoGainActive());
    QCOMPARE(simulated->GetFeature(QStringLiteral("GainAuto")), QStringLiteral("Off"));
    // The manual gain must take hold in the same call that ends the automatic one.
    QVERIFY(std::fabs(simulated->GetFeature(QStringLiteral("Gain")).toDouble() - 3.0) < 1e-3);
}

// ---- Grabbing ---------------------------------------------------------------------------------

void PointGrayCameraTest::grabDeliversTheCameraPictures()
{
    AddCamera(SmallPointGray(FirstSerial));
    AddCamera(SmallPointGray(SecondSerial));
    auto camera = std::make_unique<OpenPointGray>();
    // The second camera is the master, so the pictures must come from the selected camera and not
    // simply from the first one found.
    camera->SetMaster(SecondSerial);
    camera->Initialize();
    // Comes after Initialize, because configuring the camera leaves the stream's resend mode at 0.
    AskForLostPackets(*camera);
    CameraRecorder recorder(*camera);
    StripProbe strip(*camera);
    VideoSettings settings = CopyOfSettings(*camera);
    settings.Width = 160;
    settings.Height = 120;
    camera->SetParameters(settings);

    camera->Start();
    // Two conditions, because the recorder and the probe fill their lists independently and the
    // probe leaves out a frame whose pixel it cannot read.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= 5 && strip.Colours.size() >= 5, FrameTimeoutMs);
    camera->Stop();
    QCOMPARE(camera->GetStatus(), ModuleStatus::Ready);
    const SimulatedScene::Rgb colour = SimulatedScene::StripColour();
    for (const FrameRecord& frame : recorder.Frames)
    {
        QCOMPARE(frame.Kind, 1);
        QCOMPARE(frame.Width, 160);
        QCOMPARE(frame.Height, 120);
        // The size must be exactly 57,600 bytes: three bytes a pixel and no padding at the end of
        // a row.
        QCOMPARE(frame.Size, 160 * 120 * 3);
    }
    for (const QList<int>& pixel : strip.Colours)
    {
        // Each channel may be off by 8, so an expected 200 accepts 192 to 208. Red and blue
        // exchanged would fail as long as the strip's two values differ by more than that.
        QVERIFY2(std::abs(pixel.at(0) - colour.R) <= 8 && std::abs(pixel.at(1) - colour.G) <= 8 &&
                     std::abs(pixel.at(2) - colour.B) <= 8,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(pixel.at(0)).arg(pixel.at(1)).arg(pixel.at(2))));
    }
    // An empty text means that no error was recorded during the whole grab.
    QCOMPARE(recorder.ErrorCodes(), QString());
}

void PointGrayCameraTest::captureTimes_data()
{
    // Both rows describe 25 frames a second: 40,000,000 ticks of 1 ns and 5,000,000 ticks of 8 ns
    // are each 40 ms, or 40,000 microseconds. A period applied wrongly would put the second row
    // off by a factor of 8.
    QTest::addColumn<bool>("timestampLatch");
    QTest::addColumn<quint64>("frequency");
    QTest::addColumn<quint64>("ticksPerFrame");
    QTest::addColumn<quint64>("microsecondsPerFrame");
    QTest::newRow("TimestampLatch, 1 GHz")
        << true << quint64(1000000000) << quint64(40000000) << quint64(40000);
    // 8 ns a tick.
    QTest::newRow("GevTimestampControlLatch, 125 MHz")
        << false << quint64(125000000) << quint64(5000000) << quint64(40000);
}

void PointGrayCameraTest::captureTimes()
{
    QFETCH(bool, timestampLatch);
    QFETCH(quint64, frequency);
    QFETCH(quint64, ticksPerFrame);
    QFETCH(quint64, microsecondsPerFrame);
    CameraSetup setup = SmallPointGray(FirstSerial);
    setup.TimestampLatch = timestampLatch;
    setup.TickFrequency = frequency;
    SimulatedCamera* simulated = AddCamera(setup);
    // The clock is driven by the test, so the distance between pictures is an exact number of
    // ticks and does not depend on how busy the machine is.
    simulated->SetClockManual(frequency, frequency * 10, ticksPerFrame);

    // In microseconds, and deliberately not round: a time cut to whole milliseconds would be off
    // by 456.
    const quint64 reference = Q_UINT64_C(1700000000123456);
    VideoSettings settings;
    settings.Add(QStringLiteral("Reference"), reference);
    // The reference has to be in the settings before Start, where the camera's clock is latched
    // and tied to it.
    const auto camera = Connect(settings);
    QVERIFY(camera);
    AskForLostPackets(*camera);
    CameraRecorder recorder(*camera);
    // Set while no grab is running, so that the first picture already carries a known id.
    simulated->SetNextBlockId(1);
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= 5, FrameTimeoutMs);
    camera->Stop();

    // An empty text means that the times fit; otherwise it describes the deviation and becomes the
    // failure message.
    const QString mismatch = LatchedTimesMismatch(recorder.Frames, reference, microsecondsPerFrame);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void PointGrayCameraTest::droppedPacketGivesOneCorruptedFrame()
{
    SimulatedCamera* simulated = AddCamera(SmallPointGray(FirstSerial));
    VideoSettings settings;
    settings.Framerate = DroppedPacketFramerate;
    const auto camera = Connect(settings);
    QVERIFY(camera);
    AskForLostPackets(*camera);
    CameraRecorder recorder(*camera);
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= 3, FrameTimeoutMs);
    // The count before the drop is the baseline, so that the wait below ends with the error this
    // drop causes.
    const int before = recorder.CountErrors(4007);
    simulated->DropNextPacket();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.CountErrors(4007) > before, FrameTimeoutMs);
    // Five more frames after the error show that one damaged picture does not stop the grab.
    const int after = recorder.Frames.size();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= after + 5, FrameTimeoutMs);
    camera->Stop();
    // The code must stand alone: a damaged picture may not bring further errors in its train.
    QCOMPARE(recorder.ErrorCodes(), QStringLiteral("4007"));
    QCOMPARE(recorder.Errors.first().Sender,
             QStringLiteral("Hv::Module::Device::PointGray::PointGrayCamera"));
}

void PointGrayCameraTest::removalWhileGrabbing_data()
{
    // Two ways to lose a camera. It can give up control while it still answers, or stop answering
    // altogether and come back later.
    QTest::addColumn<bool>("silent");
    QTest::newRow("control released") << false;
    QTest::newRow("falls silent and returns") << true;
}

void PointGrayCameraTest::removalWhileGrabbing()
{
    QFETCH(bool, silent);
    SimulatedCamera* simulated = AddCamera(SmallPointGray(FirstSerial));
    AddCamera(SmallPointGray(SecondSerial));
    VideoSettings settings;
    // With the automatic gain on, the module has more than the stream depending on the camera when
    // it disappears. No second error may come from that side.
    settings.GainAuto = true;
    auto camera = std::make_unique<OpenPointGray>();
    camera->SetMaster(FirstSerial);
    // The master is needed with two cameras, so the steps of Connect are written out here with
    // SetMaster ahead of them.
    ThrownError([&] { camera->SetParameters(settings); });
    camera->Initialize();
    AskForLostPackets(*camera);
    QVERIFY(camera->IsAutoGainActive());
    CameraRecorder recorder(*camera);
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= 3, FrameTimeoutMs);

    if (silent)
        simulated->SetSilent(true);
    else
        simulated->ReleaseControl();
    // The longer limit allows for the heartbeat, since the loss is noticed at the next one and not
    // at once.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.CountErrors(5212), 1, RemovalTimeoutMs);
    // Waited for separately, because the error may be reported before the connection has been
    // taken down.
    QTRY_VERIFY_WITH_TIMEOUT(!camera->IsConnected(), FrameTimeoutMs);
    QVERIFY(!camera->IsGrabbing());
    // After a loss the module is Ready and not Idle, although it has no connection. Code that
    // needs the camera has to ask IsConnected as well.
    QCOMPARE(camera->GetStatus(), ModuleStatus::Ready);
    QTRY_COMPARE(recorder.Statuses.last(), ModuleStatus::Ready);
    QVERIFY2(recorder.ReportsOnlyTheLoss(), qPrintable(recorder.ErrorCodes()));

    if (silent)
        simulated->SetSilent(false);
    // The camera is back: initialise again and grab.
    camera->Initialize();
    // Needed again, because the second Initialize opens a new connection and configures it from
    // the start.
    AskForLostPackets(*camera);
    QVERIFY(camera->IsConnected());
    QVERIFY(simulated->IsControlled());
    // The recorder stays attached to the same module and still holds the frames from before the
    // loss, so the new ones are counted from here.
    const int before = recorder.Frames.size();
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= before + 3, FrameTimeoutMs);
    camera->Stop();
    // Checked a second time over both grabs: neither the new connection nor the second Stop may
    // have added an error.
    QVERIFY2(recorder.ReportsOnlyTheLoss(), qPrintable(recorder.ErrorCodes()));
}

void PointGrayCameraTest::removalEventIsFiltered()
{
    AddCamera(SmallPointGray(FirstSerial));
    // The second camera's serial contains letters, which no number in a removal event can express.
    CameraSetup lettered = SmallPointGray(QStringLiteral("PG17A"));
    AddCamera(lettered);

    // Idle: ignored.
    OpenPointGray idle;
    // The counts are compared right after the calls, without waiting, so the event must be handled
    // within the call itself.
    QSignalSpy idleErrors(&idle, &PointGrayCamera::ErrorOccurred);
    idle.OnCameraDisconnection(FirstSerial.toUInt());
    QCOMPARE(idleErrors.count(), 0);

    auto camera = std::make_unique<OpenPointGray>();
    camera->SetMaster(FirstSerial);
    camera->Initialize();
    QSignalSpy errors(camera.get(), &PointGrayCamera::ErrorOccurred);
    // Another camera's serial: ignored.
    camera->OnCameraDisconnection(FirstSerial.toUInt() + 1);
    QCOMPARE(errors.count(), 0);
    camera->OnCameraDisconnection(FirstSerial.toUInt());
    // A matching serial is reported from the event alone. The simulated camera is still there, so
    // no other source can have raised the error.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().value<ErrorHandler>().Code, 5212);
    // Once per connection.
    camera->OnCameraDisconnection(FirstSerial.toUInt());
    QCOMPARE(errors.count(), 1);

    // A serial that is no decimal number never matches an event.
    auto other = std::make_unique<OpenPointGray>();
    other->SetMaster(QStringLiteral("PG17A"));
    other->Initialize();
    QSignalSpy otherErrors(other.get(), &PointGrayCamera::ErrorOccurred);
    // Converting "PG17A" to a number fails and gives 0, so an event for serial 0 would match if
    // the failure were not noticed. The 17 covers the digits inside the text.
    other->OnCameraDisconnection(0);
    other->OnCameraDisconnection(17);
    QCOMPARE(otherErrors.count(), 0);
}

void PointGrayCameraTest::destroyWhileGrabbing()
{
    SimulatedCamera* simulated = AddCamera(SmallPointGray(FirstSerial));
    // The first pass destroys the module right after Start, when no picture may have come yet; the
    // second does so in the middle of the stream.
    for (bool waitForAFrame : {false, true})
    {
        // The second pass connects to the same simulated camera, which works only if the first
        // module has released it.
        auto camera = Connect();
        QVERIFY(camera);
        CameraRecorder recorder(*camera);
        camera->Start();
        if (waitForAFrame)
            QTRY_VERIFY_WITH_TIMEOUT(!recorder.Frames.isEmpty(), FrameTimeoutMs);
        // The destructor has to end the grab and give up control before it returns, because the
        // camera is checked in the next statement without any waiting.
        camera.reset();
        QVERIFY(!simulated->IsControlled());
    }
}

// Runs the tests with an event loop, which the queued signals need, but without a display, so the
// suite also works on a machine that has none.
QTEST_GUILESS_MAIN(PointGrayCameraTest)
#include "tst_PointGrayCamera.moc"
