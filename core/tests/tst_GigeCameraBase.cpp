/*
 * Runs the start-up logic of GigeVisionCameraDeviceInterface without a camera or a network.
 * ScriptedCamera takes the place of a camera family: it answers from lists the test fills and logs
 * the operations by name, so a test can compare the whole sequence Initialize makes with an
 * expected one. The host's adapters are scripted too, through a source that init installs before a
 * test and cleanup takes out after it. A start-up test fills both, calls Initialize and compares
 * calls, forced addresses, status and error. The rounding, boundary and parity tests call the
 * arithmetic helpers directly and need neither.
 */
#include "interface/GigeVisionCameraDeviceInterface.h"

#include "exception/ErrorHandler.h"
#include "exception/SelectionHandler.h"
#include "tool/Initializer.h"
#include "tool/NetworkRange.h"

#include <QHostAddress>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <limits>

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceFrame;
using Hv::Entity::IpDevice;
using Hv::Entity::Parameter;
using Hv::Entity::ParameterName;
using Hv::Enum::DeviceStatus;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Exception::SelectionHandler;
using Hv::Interface::GigeVisionCameraDeviceInterface;
using Hv::Setting::VideoSettings;
using Hv::Tool::NetworkRange;

namespace
{
// Takes the number in host byte order, so 0xC0A80102 becomes 192.168.1.2. Comparing text instead
// of numbers makes a failed address comparison readable.
QString Text(quint32 address)
{
    return QHostAddress(address).toString();
}

// The index tells two records apart when their serials are equal, which the duplicate-serial row
// of selection_data relies on.
IpDevice Camera(const QString& serial, int index = 0)
{
    IpDevice device;
    device.Serial = serial;
    device.Index = index;
    return device;
}

// A camera seen through a host adapter, named by its address, its hardware address or both.
IpDevice CameraBehind(const QString& adapterHardwareAddress, const QString& adapterAddress)
{
    // The serial does not matter here: tests that use this record list a single camera, which is
    // taken whatever the master is.
    IpDevice device = Camera(QStringLiteral("CAM-1"));
    device.InterfaceHardwareAddress = adapterHardwareAddress;
    device.InterfaceAddress = adapterAddress;
    return device;
}

// Builds an adapter that is up and has exactly one address with its netmask. The pair's order
// counts: address first, netmask second.
NetworkRange::Adapter Adapter(const QString& hardwareAddress, const QString& address, const QString& netmask)
{
    NetworkRange::Adapter adapter;
    adapter.Up = true;
    adapter.HardwareAddress = hardwareAddress;
    adapter.Entries.append(qMakePair(QHostAddress(address), QHostAddress(netmask)));
    return adapter;
}

// Plays the camera family's operations from lists the test fills, and records
// every call in order.
class ScriptedCamera : public GigeVisionCameraDeviceInterface
{
    Q_OBJECT

public:
    using GigeVisionCameraDeviceInterface::GetCameraSettings;
    using GigeVisionCameraDeviceInterface::GetSelectedCamera;
    using GigeVisionCameraDeviceInterface::SetForceWait;

    // A scan returns this list unchanged and does not use it up, so repeated start-ups of one
    // object find the same cameras.
    QList<IpDevice> devices;
    // Answers of IsCameraAccessible in order; once used up, reachable.
    QList<bool> accessible;
    // With this false and accessible empty, both the first check and the check after forcing fail.
    bool reachable = true;
    // The operation that throws ErrorHandler 4242 "scripted failure".
    QString failing;

    // Grows over the object's whole life. A test that compares a later start-up by itself has to
    // clear it first.
    QStringList calls;
    // Address and netmask per forcing, in call order, as numbers that Text can print.
    QList<QPair<quint32, quint32>> forced;
    QList<IpDevice> connected;
    int configuredWidth = 0;
    // The last Bucket handed to SetParameters. startUpSequence writes through it to show that it
    // shares its contents with the module's settings.
    Bucket applied;

    void SetParameters(Bucket parameters) override
    {
        // Recording comes first, so a scripted failure throws before anything is stored.
        Record(QStringLiteral("SetParameters"));
        applied = parameters;
    }
    // Leaves no entry in calls, so reading the settings cannot disturb a compared sequence.
    Bucket GetParameters() override { return GetCameraSettings(); }
    // These empty overrides are not recorded either, so the sequence comparisons cannot show
    // whether the base calls them.
    void Start(ControlFrame) override {}
    void Stop(ControlFrame) override {}
    void Close(ControlFrame) override {}
    void OnNewFrame(DeviceFrame) override {}
    void OnParametersChanged(Bucket) override {}
    void OnStatusChanged(ModuleStatus) override {}

protected:
    QList<IpDevice> GetAllDevices() override
    {
        Record(QStringLiteral("GetAllDevices"));
        return devices;
    }
    // Recorded although StartUpCalls does not list it: a start-up that began to call it would fail
    // the exact comparison.
    DeviceStatus CheckDevice(IpDevice) override
    {
        Record(QStringLiteral("CheckDevice"));
        return DeviceStatus::Unchecked;
    }
    bool IsCameraAccessible(IpDevice) override
    {
        Record(QStringLiteral("IsCameraAccessible"));
        // Uses up one scripted answer per call. With {false, true} the camera is unreachable at
        // first and reachable after the forcing; a third call would fall back to reachable.
        return accessible.isEmpty() ? reachable : accessible.takeFirst();
    }
    void ForceCameraIp(IpDevice, unsigned ip, unsigned mask) override
    {
        Record(QStringLiteral("ForceCameraIp"));
        // Not reached when ForceCameraIp is the failing operation, so forced holds completed
        // forcings.
        forced.append(qMakePair(quint32(ip), quint32(mask)));
    }
    void RescanBus(IpDevice) override { Record(QStringLiteral("RescanBus")); }
    void ConnectToCamera(IpDevice device) override
    {
        Record(QStringLiteral("ConnectToCamera"));
        connected.append(device);
    }
    void ConfigureCamera(VideoSettings settings) override
    {
        Record(QStringLiteral("ConfigureCamera"));
        // The width alone is kept, which is enough to tell the module's own settings from
        // parameters given to Initialize.
        configuredWidth = settings.Width;
    }
    void SetDeviceParameter(Parameter) override { Record(QStringLiteral("SetDeviceParameter")); }
    void ResetDeviceParameter(ParameterName name) override
    {
        // The enum's number goes into the log, so ResetCalls depends on the numeric values of
        // ParameterName and must follow if they change.
        Record(QStringLiteral("ResetDeviceParameter"), QString::number(int(name)));
    }
    QString GetDeviceParameter(ParameterName) override
    {
        Record(QStringLiteral("GetDeviceParameter"));
        return QString();
    }

private:
    // Logs before it throws, so the failing operation is the last entry in calls. The name is
    // compared without the detail: failing set to ResetDeviceParameter therefore stops at the
    // first of the eight resets.
    void Record(const QString& operation, const QString& detail = QString())
    {
        calls.append(detail.isEmpty() ? operation : operation + QLatin1Char(' ') + detail);
        if (operation == failing)
            throw ErrorHandler(nullptr, 4242, QStringLiteral("scripted failure"), false);
    }
};

// The order is part of the expectation, since the lists are compared entry by entry. The numbers
// are ParameterName values as ResetDeviceParameter logs them.
const QStringList ResetCalls{
    "ResetDeviceParameter 4",  "ResetDeviceParameter 6",  "ResetDeviceParameter 2",  "ResetDeviceParameter 3",
    "ResetDeviceParameter 16", "ResetDeviceParameter 21", "ResetDeviceParameter 15", "ResetDeviceParameter 23"};

// The network part is what varies between tests: one entry for a reachable camera, four when an
// address is forced. With one entry the list has 1 + 1 + 2 + 8 + 1 = 13 calls, the count the last
// row of failingStepLeavesStatus_data uses.
QStringList StartUpCalls(const QStringList& network)
{
    return QStringList{"GetAllDevices"} + network + QStringList{"ConnectToCamera", "ConfigureCamera"} + ResetCalls +
           QStringList{"SetParameters"};
}

// Checks an error raised by the shared start-up logic itself: retryable and sent under the derived
// class's name. A failed comparison returns from this helper alone, so the calling test runs on,
// already marked as failed.
void VerifyRetryable(const ErrorHandler& error, int code, const QString& text)
{
    QCOMPARE(error.Code, code);
    QCOMPARE(error.Text, text);
    QVERIFY(error.RetryAllowed);
    QCOMPARE(error.Sender, QStringLiteral("ScriptedCamera"));
}
} // namespace

// A slot ending in _data fills the table for the slot it is named after. Qt Test runs init and
// cleanup around every row, so a row starts without adapters and with the read counter at 0.
class tst_GigeCameraBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void selection_data();
    void selection();
    void answeredSelectionIsTakenOnRetry();
    void startUpSequence();
    void givenParametersAreNotApplied();
    void failingStepLeavesStatus_data();
    void failingStepLeavesStatus();

    void reachableCameraIsLeftAlone();
    void forcedAddressesCountOn_data();
    void forcedAddressesCountOn();
    void candidatesRunOut_data();
    void candidatesRunOut();
    void stillUnreachableAfterForcing();
    void noAdapterRange_data();
    void noAdapterRange();

    void round_data();
    void round();
    void boundaries_data();
    void boundaries();
    void parity_data();
    void parity();

    void recordIsRegistered();

private:
    // Counts how often the adapter source was asked, which shows whether start-up looked at the
    // network at all.
    int _adapterReads = 0;
    // The source reads this list when it is called, so a test may assign it after init has run.
    QList<NetworkRange::Adapter> _adapters;
};

void tst_GigeCameraBase::initTestCase()
{
    // Test mode redirects the standard paths, which keeps the user's own settings and data out of
    // the run.
    QStandardPaths::setTestModeEnabled(true);
    // Done once before the other slots, as recordIsRegistered looks a type up by name and the
    // status spies carry enum values through QVariant.
    Hv::Tool::Initializer::RegisterTypes();
}

void tst_GigeCameraBase::init()
{
    // Never the host's real adapters: each test says what the host has.
    _adapterReads = 0;
    _adapters.clear();
    // The setter is static, so the source is shared by whatever asks NetworkRange. The lambda
    // captures this and must not stay installed beyond the test object's life.
    NetworkRange::SetAdapterSource([this] {
        ++_adapterReads;
        return _adapters;
    });
}

void tst_GigeCameraBase::cleanup()
{
    // Replaces the lambda that holds this, so no row's source is carried on past its test.
    NetworkRange::SetAdapterSource({});
}

// A single camera is taken whatever the master says; with several, the master has to equal a
// serial exactly. An empty master then asks the operator with 5200, an unknown one fails with
// 5204, and an empty scan fails with 5202.
void tst_GigeCameraBase::selection_data()
{
    QTest::addColumn<QList<IpDevice>>("devices");
    QTest::addColumn<QString>("master");
    QTest::addColumn<int>("code");       // 0: selected
    QTest::addColumn<int>("chosen");     // position in the list when selected
    QTest::addColumn<QString>("text");   // the error's text
    QTest::addColumn<QStringList>("sources");

    const QList<IpDevice> two{Camera("21934001", 0), Camera("21934002", 1)};
    // selection adds this source beforehand. It has to survive scans of no or one camera, while
    // two or more cameras replace it with their serials.
    const QStringList untouched{"left alone"};
    const QStringList serials{"21934001", "21934002"};

    QTest::newRow("one camera, empty master") << QList<IpDevice>{Camera("21934009")} << "" << 0 << 0 << "" << untouched;
    QTest::newRow("one camera, other master")
        << QList<IpDevice>{Camera("21934009")} << "21934001" << 0 << 0 << "" << untouched;
    QTest::newRow("no camera") << QList<IpDevice>{} << "21934001" << 5202 << 0 << "" << untouched;
    QTest::newRow("two cameras, empty master") << two << "" << 5200 << 0 << "" << serials;
    QTest::newRow("two cameras, unknown master") << two << "21934003" << 5204 << 0 << "21934003" << serials;
    // The serial ab-1 differs from the master AB-1 in case alone, which is enough to be no match.
    QTest::newRow("two cameras, master in other case")
        << QList<IpDevice>{Camera("ab-1"), Camera("AB-2")} << "AB-1" << 5204 << 0 << "AB-1"
        << QStringList{"ab-1", "AB-2"};
    QTest::newRow("two cameras, master is the first") << two << "21934001" << 0 << 0 << "" << serials;
    QTest::newRow("two cameras, master is the second") << two << "21934002" << 0 << 1 << "" << serials;
    // Position 1 and position 2 both have the serial Y. Comparing Index shows that the earlier one
    // is chosen.
    QTest::newRow("same serial twice: the first one")
        << QList<IpDevice>{Camera("X", 0), Camera("Y", 1), Camera("Y", 2)} << "Y" << 0 << 1 << ""
        << QStringList{"X", "Y", "Y"};
}

void tst_GigeCameraBase::selection()
{
    QFETCH(QList<IpDevice>, devices);
    QFETCH(QString, master);
    QFETCH(int, code);
    QFETCH(int, chosen);
    QFETCH(QString, text);
    QFETCH(QStringList, sources);

    ScriptedCamera camera;
    camera.devices = devices;
    camera.AddSource(QStringLiteral("left alone"));
    camera.SetMaster(master);

    // Start-up can leave in three ways: a normal return, a SelectionHandler or an ErrorHandler.
    // Each branch compares with the row's code, so leaving the wrong way fails too.
    try
    {
        camera.Initialize(Bucket());
        QCOMPARE(code, 0);
    }
    catch (const SelectionHandler& selection)
    {
        QCOMPARE(code, 5200);
        QCOMPARE(selection.Code, 5200);
        QCOMPARE(selection.Subject, QStringLiteral("camera"));
        QVERIFY(selection.Prompt.isEmpty());
        // The operator is offered the serials in scan order, the same list that GetSources returns
        // afterwards.
        QCOMPARE(selection.Options, sources);
    }
    catch (const ErrorHandler& error)
    {
        VerifyRetryable(error, code, text);
    }

    // Checked however start-up ended: the sources are filled in even when no camera was chosen,
    // and the master is not rewritten.
    QCOMPARE(camera.GetSources(), sources);
    QCOMPARE(camera.GetMaster(), master);
    if (code != 0)
    {
        // A failed selection ends start-up right after the scan, before any camera is touched, and
        // leaves the status alone.
        QCOMPARE(camera.calls, QStringList{"GetAllDevices"});
        QCOMPARE(camera.GetStatus(), ModuleStatus::Idle);
        return;
    }
    const IpDevice& expected = devices.at(chosen);
    // Serial and index are both compared, because the serial does not identify the record when two
    // are equal.
    QCOMPARE(camera.GetSelectedCamera().Serial, expected.Serial);
    QCOMPARE(camera.GetSelectedCamera().Index, expected.Index);
    QCOMPARE(camera.connected.size(), 1);
    QCOMPARE(camera.connected.first().Index, expected.Index);
    // The chosen serial is written into the module's settings as well, where SetParameters
    // receives it.
    QCOMPARE(camera.GetCameraSettings().GetString(QStringLiteral("Serial")), expected.Serial);
    QCOMPARE(camera.GetStatus(), ModuleStatus::Ready);
}

// A selection error is meant to be answered and tried again on the same object, so the first
// attempt must leave nothing behind that hinders the second.
void tst_GigeCameraBase::answeredSelectionIsTakenOnRetry()
{
    ScriptedCamera camera;
    camera.devices = {Camera("21934001"), Camera("21934002")};
    QVERIFY_EXCEPTION_THROWN(camera.Initialize(Bucket()), SelectionHandler);

    // What the operator chose comes back as the master.
    camera.SetMaster(QStringLiteral("21934002"));
    camera.Initialize(Bucket());
    QCOMPARE(camera.GetSelectedCamera().Serial, QStringLiteral("21934002"));
    // One connection after two start-ups: the attempt that asked for a selection did not connect.
    QCOMPARE(camera.connected.size(), 1);
    QCOMPARE(camera.connected.first().Serial, QStringLiteral("21934002"));
    QCOMPARE(camera.GetSources(), QStringList({"21934001", "21934002"}));
}

void tst_GigeCameraBase::startUpSequence()
{
    ScriptedCamera camera;
    camera.devices = {Camera("21934001")};
    // Created before Initialize, since a spy sees just the signals emitted after it was connected.
    QSignalSpy statuses(&camera, &ScriptedCamera::StatusChanged);
    QCOMPARE(camera.GetStatus(), ModuleStatus::Idle);

    camera.Initialize(Bucket());

    QCOMPARE(camera.calls, StartUpCalls({"IsCameraAccessible"}));
    // A whole start-up emits a single status change, straight from Idle to Ready.
    QCOMPARE(statuses.size(), 1);
    QCOMPARE(statuses.first().first().value<ModuleStatus>(), ModuleStatus::Ready);
    // SetParameters got the module's own settings, the selected serial included.
    QCOMPARE(camera.applied.GetString(QStringLiteral("Serial")), QStringLiteral("21934001"));
    // Adding a key to the received Bucket and finding it in the settings shows that copies of a
    // Bucket share one content.
    camera.applied.Add(QStringLiteral("Marker"), QStringLiteral("shared"));
    QCOMPARE(camera.GetCameraSettings().GetString(QStringLiteral("Marker")), QStringLiteral("shared"));

    // Every further start-up selects, connects and configures afresh.
    camera.calls.clear();
    camera.Initialize(Bucket());
    QCOMPARE(camera.calls, StartUpCalls({"IsCameraAccessible"}));
}

// Initialize takes a Bucket but configures the camera from its own settings: 640 set in the module
// wins over 1234 in the argument.
void tst_GigeCameraBase::givenParametersAreNotApplied()
{
    ScriptedCamera camera;
    camera.devices = {Camera("21934001")};
    camera.GetCameraSettings().Width = 640;

    Bucket given;
    given.Add(QStringLiteral("Width"), 1234);
    camera.Initialize(given);

    QCOMPARE(camera.configuredWidth, 640);
    QCOMPARE(int(camera.GetCameraSettings().Width), 640);
    // The caller's record is only read.
    QCOMPARE(given.GetString(QStringLiteral("Width")), QStringLiteral("1234"));
    // The selected serial goes into the module's settings, not into the caller's record.
    QVERIFY(!given.IsExist(QStringLiteral("Serial")));
}

// The counts follow StartUpCalls with one network entry: scan 1, reachability 2, connect 3,
// configure 4, resets 5 to 12, settings 13.
void tst_GigeCameraBase::failingStepLeavesStatus_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("calls"); // calls made up to and including the failing one

    QTest::newRow("scan") << "GetAllDevices" << 1;
    QTest::newRow("reachability") << "IsCameraAccessible" << 2;
    QTest::newRow("connect") << "ConnectToCamera" << 3;
    QTest::newRow("configure") << "ConfigureCamera" << 4;
    QTest::newRow("first reset") << "ResetDeviceParameter" << 5;
    QTest::newRow("apply settings") << "SetParameters" << 13;
}

void tst_GigeCameraBase::failingStepLeavesStatus()
{
    QFETCH(QString, failing);
    QFETCH(int, calls);

    ScriptedCamera camera;
    camera.devices = {Camera("21934001")};
    camera.failing = failing;
    QSignalSpy statuses(&camera, &ScriptedCamera::StatusChanged);

    try
    {
        camera.Initialize(Bucket());
        QFAIL("Initialize went through");
    }
    catch (const ErrorHandler& error)
    {
        // A family operation's error passes through as it was thrown.
        QCOMPARE(error.Code, 4242);
        QCOMPARE(error.Text, QStringLiteral("scripted failure"));
        QVERIFY(!error.RetryAllowed);
    }
    // The log has to equal the first calls entries of a full start-up, so nothing may run after
    // the failing step, clean-up operations included.
    QCOMPARE(camera.calls, StartUpCalls({"IsCameraAccessible"}).mid(0, calls));
    // Ready is set after the last step. Even a failure in SetParameters, the thirteenth call,
    // leaves Idle and emits no status.
    QCOMPARE(camera.GetStatus(), ModuleStatus::Idle);
    QCOMPARE(statuses.size(), 0);
}

void tst_GigeCameraBase::reachableCameraIsLeftAlone()
{
    _adapters = {Adapter("00:C0:DF:00:00:01", "192.168.1.10", "255.255.255.0")};
    ScriptedCamera camera;
    camera.devices = {CameraBehind("00:C0:DF:00:00:01", "192.168.1.10")};
    camera.Initialize(Bucket());

    // The host's adapters are looked up when the camera cannot be reached, not before.
    QCOMPARE(_adapterReads, 0);
    QVERIFY(camera.forced.isEmpty());
    QCOMPARE(camera.GetNextCandidateIndex(), 2u);
}

// An empty column means that the record does not name its adapter that way. Three start-ups from
// index 2 force 2, 3 and 4 and leave 5 as next; a host address among them is stepped over and
// moves the end to 6.
void tst_GigeCameraBase::forcedAddressesCountOn_data()
{
    QTest::addColumn<QString>("hardwareAddress"); // of the record
    QTest::addColumn<QString>("address");         // of the record
    QTest::addColumn<QStringList>("expected");    // forced on three start-ups in a row
    QTest::addColumn<quint32>("nextIndex");

    // The host has 10.0.0.5/16 first and the camera's adapter second.
    QTest::newRow("adapter by address") << "" << "192.168.1.10"
                                        << QStringList{"192.168.1.2", "192.168.1.3", "192.168.1.4"} << 5u;
    QTest::newRow("adapter by hardware address")
        << "00:C0:DF:00:00:01" << "" << QStringList{"192.168.1.2", "192.168.1.3", "192.168.1.4"} << 5u;
    QTest::newRow("adapter by both") << "00:C0:DF:00:00:01" << "192.168.1.10"
                                     << QStringList{"192.168.1.2", "192.168.1.3", "192.168.1.4"} << 5u;
    // The host's own address is never forced onto the camera.
    QTest::newRow("host at index 3") << "" << "192.168.1.3"
                                     << QStringList{"192.168.1.2", "192.168.1.4", "192.168.1.5"} << 6u;
    // The host holds the very first candidate, so the skip is needed before anything has been
    // forced.
    QTest::newRow("host at index 2") << "" << "192.168.1.2"
                                     << QStringList{"192.168.1.3", "192.168.1.4", "192.168.1.5"} << 6u;
}

void tst_GigeCameraBase::forcedAddressesCountOn()
{
    QFETCH(QString, hardwareAddress);
    QFETCH(QString, address);
    QFETCH(QStringList, expected);
    QFETCH(quint32, nextIndex);

    const QString hostAddress = address.isEmpty() ? QStringLiteral("192.168.1.10") : address;
    // The adapter on another network comes first on purpose: a lookup that simply took the first
    // entry would force a 10.0 address.
    _adapters = {Adapter("00:C0:DF:00:00:02", "10.0.0.5", "255.255.0.0"),
                 Adapter("00:C0:DF:00:00:01", hostAddress, "255.255.255.0")};
    ScriptedCamera camera;
    // The camera answers from a list, so there is nothing to wait for after a forcing.
    camera.SetForceWait(0);
    camera.devices = {CameraBehind(hardwareAddress, address)};

    QStringList forced;
    // One object for all three attempts, because the candidate index lives in the module and goes
    // on counting even after a successful start-up.
    for (int attempt = 0; attempt < expected.size(); ++attempt)
    {
        camera.calls.clear();
        // Unreachable at the first check, which leads to the forcing, and reachable at the check
        // after the rescan.
        camera.accessible = {false, true};
        camera.Initialize(Bucket());
        QCOMPARE(camera.calls,
                 StartUpCalls({"IsCameraAccessible", "ForceCameraIp", "RescanBus", "IsCameraAccessible"}));
        QCOMPARE(Text(camera.forced.last().second), QStringLiteral("255.255.255.0"));
        forced.append(Text(camera.forced.last().first));
    }
    QCOMPARE(forced, expected);
    QCOMPARE(camera.GetNextCandidateIndex(), nextIndex);
    QCOMPARE(camera.GetStatus(), ModuleStatus::Ready);
}

// The first row steps through 2 to 254, which is 253 indices, less the host's own 10: 252
// forcings.
void tst_GigeCameraBase::candidatesRunOut_data()
{
    QTest::addColumn<QString>("hostAddress");
    QTest::addColumn<QString>("netmask");
    QTest::addColumn<int>("forcings");     // successful forcings before the range is used up
    QTest::addColumn<QString>("last");     // the last address forced
    QTest::addColumn<quint32>("exhausted"); // the candidate index that lies beyond

    // Indices 2 to 254 but the host's own 10; 255 lies beyond a /24.
    QTest::newRow("/24") << "192.168.1.10" << "255.255.255.0" << 252 << "192.168.1.254" << 255u;
    QTest::newRow("/30") << "10.0.0.1" << "255.255.255.252" << 1 << "10.0.0.2" << 3u;
    // The one candidate belongs to the host. Stepping over it leads to index 3, beyond the range,
    // without a forcing.
    QTest::newRow("/30, host at the only candidate") << "10.0.0.2" << "255.255.255.252" << 0 << "" << 3u;
    // Two addresses, indices 0 and 1: the starting index 2 already lies beyond.
    QTest::newRow("/31") << "10.0.0.1" << "255.255.255.254" << 0 << "" << 2u;
}

void tst_GigeCameraBase::candidatesRunOut()
{
    QFETCH(QString, hostAddress);
    QFETCH(QString, netmask);
    QFETCH(int, forcings);
    QFETCH(QString, last);
    QFETCH(quint32, exhausted);

    _adapters = {Adapter("00:C0:DF:00:00:01", hostAddress, netmask)};
    ScriptedCamera camera;
    camera.SetForceWait(0);
    camera.devices = {CameraBehind("", hostAddress)};

    for (int attempt = 0; attempt < forcings; ++attempt)
    {
        camera.accessible = {false, true};
        camera.Initialize(Bucket());
    }
    // Also guards the comparison below: with no forcing there is no last entry to read.
    QCOMPARE(camera.forced.size(), forcings);
    if (forcings > 0)
        QCOMPARE(Text(camera.forced.last().first), last);

    camera.calls.clear();
    camera.accessible = {false};
    try
    {
        camera.Initialize(Bucket());
        QFAIL("Initialize went through");
    }
    catch (const ErrorHandler& error)
    {
        VerifyRetryable(error, 5206, QStringLiteral("No more possibilities left"));
    }
    // The range is found to be used up before ForceCameraIp, so neither a forcing nor a rescan
    // takes place.
    QCOMPARE(camera.calls, QStringList({"GetAllDevices", "IsCameraAccessible"}));
    QCOMPARE(camera.forced.size(), forcings);
    // The index stays at the first value beyond the range, also when skipping the host's address
    // led there.
    QCOMPARE(camera.GetNextCandidateIndex(), exhausted);
}

// The forced address did not help. Start-up fails with a retryable error, and the address counts
// as used, so a retry does not repeat it.
void tst_GigeCameraBase::stillUnreachableAfterForcing()
{
    _adapters = {Adapter("00:C0:DF:00:00:01", "192.168.1.10", "255.255.255.0")};
    ScriptedCamera camera;
    camera.SetForceWait(5);
    // No scripted answers are set, so both checks get this value.
    camera.reachable = false;
    camera.devices = {CameraBehind("", "192.168.1.10")};
    QSignalSpy statuses(&camera, &ScriptedCamera::StatusChanged);

    try
    {
        camera.Initialize(Bucket());
        QFAIL("Initialize went through");
    }
    catch (const ErrorHandler& error)
    {
        VerifyRetryable(error, 5206, QString());
    }
    QCOMPARE(camera.calls,
             QStringList({"GetAllDevices", "IsCameraAccessible", "ForceCameraIp", "RescanBus", "IsCameraAccessible"}));
    QCOMPARE(camera.GetNextCandidateIndex(), 3u);
    QCOMPARE(camera.GetStatus(), ModuleStatus::Idle);
    QCOMPARE(statuses.size(), 0);

    // The retry tries the following address.
    camera.reachable = true;
    camera.accessible = {false, true};
    camera.Initialize(Bucket());
    QCOMPARE(Text(camera.forced.last().first), QStringLiteral("192.168.1.3"));
    QCOMPARE(camera.GetStatus(), ModuleStatus::Ready);
}

// The error text names what was searched for: the hardware address, the address or both, joined by
// a blank.
void tst_GigeCameraBase::noAdapterRange_data()
{
    QTest::addColumn<QString>("hardwareAddress");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("text");

    QTest::newRow("by address") << "" << "192.168.2.10" << "No network adapter 192.168.2.10";
    QTest::newRow("by hardware address") << "00:C0:DF:00:00:09" << "" << "No network adapter 00:C0:DF:00:00:09";
    // The hardware address belongs to the host's adapter but the address does not. One match is
    // not enough when the record gives both.
    QTest::newRow("by both") << "00:C0:DF:00:00:01" << "192.168.2.10"
                             << "No network adapter 00:C0:DF:00:00:01 192.168.2.10";
}

void tst_GigeCameraBase::noAdapterRange()
{
    QFETCH(QString, hardwareAddress);
    QFETCH(QString, address);
    QFETCH(QString, text);

    _adapters = {Adapter("00:C0:DF:00:00:01", "192.168.1.10", "255.255.255.0")};
    ScriptedCamera camera;
    camera.SetForceWait(0);
    camera.reachable = false;
    camera.devices = {CameraBehind(hardwareAddress, address)};
    try
    {
        camera.Initialize(Bucket());
        QFAIL("Initialize went through");
    }
    catch (const ErrorHandler& error)
    {
        VerifyRetryable(error, 5206, text);
    }
    // The lookup reads the adapters a single time, even when it finds no match.
    QCOMPARE(_adapterReads, 1);
    QVERIFY(camera.forced.isEmpty());
    // No address was tried, so no candidate is used up.
    QCOMPARE(camera.GetNextCandidateIndex(), 2u);
}

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. The digits argument has no effect on
// the result, whatever its value.
void tst_GigeCameraBase::round_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<double>("expected");

    QTest::newRow("half up") << 2.5 << 0 << 3.0;
    QTest::newRow("negative half away from zero") << -2.5 << 0 << -3.0;
    QTest::newRow("digits not used") << 2.5 << 2 << 3.0;
    QTest::newRow("negative, digits not used") << -2.5 << 5 << -3.0;
    // One digit is asked for, yet the result is 2.0 and not 2.5.
    QTest::newRow("below half") << 2.49 << 1 << 2.0;
    QTest::newRow("negative above half") << -2.51 << 0 << -3.0;
    QTest::newRow("zero point five") << 0.5 << 0 << 1.0;
    QTest::newRow("odd half") << 3.5 << 0 << 4.0;
}

void tst_GigeCameraBase::round()
{
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(double, expected);
    QCOMPARE(GigeVisionCameraDeviceInterface::Round(value, digits), expected);
}

// A value inside the bounds comes back unrounded. One outside gets the nearer bound moved inwards
// to two decimals: a minimum goes up, a maximum goes down.
void tst_GigeCameraBase::boundaries_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("expected");

    QTest::newRow("below the minimum") << 5.0 << 10.0 << 20.0 << 10.0;
    // 20.129 is cut to 20.12; rounding to the nearest would give 20.13, above the maximum.
    QTest::newRow("above a maximum off the grid") << 25.0 << 10.0 << 20.129 << 20.12;
    QTest::newRow("inside") << 15.0 << 10.0 << 20.0 << 15.0;
    QTest::newRow("inside, not rounded") << 12.3456 << 10.0 << 20.0 << 12.3456;
    QTest::newRow("on the minimum") << 10.0 << 10.0 << 20.0 << 10.0;
    // A minimum cut down would lie below what the node accepts.
    QTest::newRow("minimum just below a grid point") << 1.0 << 2.999 << 5.0 << 3.0;
    QTest::newRow("minimum half way") << 1.0 << 16.005 << 20.0 << 16.01;
    QTest::newRow("maximum just above a grid point") << 30.0 << 10.0 << 16.001 << 16.0;
    // Bounds on the grid stay where they are despite binary fractions.
    QTest::newRow("minimum on the grid") << 1.0 << 16.0 << 20.0 << 16.0;
    QTest::newRow("minimum 0.29") << 0.1 << 0.29 << 1.0 << 0.29;
    // In doubles 0.57 * 100 is 56.99999999999999, so a plain floor would give 0.56.
    QTest::newRow("maximum 0.57") << 1.0 << 0.0 << 0.57 << 0.57;
    QTest::newRow("maximum 1.1") << 2.0 << 0.0 << 1.1 << 1.1;
    // Upwards means towards zero for a negative minimum: -5.005 becomes -5.00, while the maximum
    // -5.009 in the next row goes down to -5.01.
    QTest::newRow("negative minimum") << -10.0 << -5.005 << 0.0 << -5.0;
    QTest::newRow("negative maximum") << 0.0 << -10.0 << -5.009 << -5.01;
    // No grid point between the bounds: the bound itself.
    QTest::newRow("narrow range, below") << 2.0 << 2.991 << 2.995 << 2.991;
    // Rounding 2.995 down would give 2.99, below the minimum 2.991, so the maximum is returned as
    // it is.
    QTest::newRow("narrow range, above") << 3.0 << 2.991 << 2.995 << 2.995;
}

void tst_GigeCameraBase::boundaries()
{
    QFETCH(double, value);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, expected);

    ScriptedCamera camera;
    const double result = camera.ValidateBoundaries(value, minimum, maximum);
    QCOMPARE(result, expected);
    // QCOMPARE lets doubles differ slightly, so a result just outside the bounds could pass it.
    // This check is exact, and 17 digits show a difference in the last bit.
    QVERIFY2(result >= minimum && result <= maximum, qPrintable(QString::number(result, 'g', 17)));
}

// The value moves to a point on the increment's grid, on the side away from the anchor. The
// five-argument form goes one increment back when that point leaves the range.
void tst_GigeCameraBase::parity_data()
{
    QTest::addColumn<qint64>("anchor");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("increment");
    QTest::addColumn<qint64>("minimum"); // the range of the five-argument form
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<qint64>("expected");      // three-argument form
    QTest::addColumn<qint64>("expectedRanged"); // five-argument form

    // Wide enough not to matter, so both forms agree in the rows that use them.
    const qint64 low = 0;
    const qint64 high = 10000;
    // 643 lies above 640, so it goes up to 644; in the next row 637 lies below and goes down to
    // 636.
    QTest::newRow("above the anchor") << 640LL << 643LL << 4LL << low << high << 644LL << 644LL;
    QTest::newRow("below the anchor") << 640LL << 637LL << 4LL << low << high << 636LL << 636LL;
    QTest::newRow("multiple of the increment") << 640LL << 648LL << 4LL << low << high << 648LL << 648LL;
    QTest::newRow("far below the anchor") << 10LL << 3LL << 4LL << low << high << 2LL << 2LL;
    // On the anchor's grid but no multiple of the increment: the next point on.
    QTest::newRow("anchor grid, not a multiple") << 642LL << 646LL << 4LL << low << high << 650LL << 650LL;
    QTest::newRow("increment 0 counts as 1") << 640LL << 641LL << 0LL << low << high << 641LL << 641LL;
    QTest::newRow("negative increment counts as 1") << 640LL << 641LL << -4LL << low << high << 641LL << 641LL;
    // 644 exceeds the maximum 643, and one increment of 4 back gives 640.
    QTest::newRow("snap above the maximum") << 640LL << 643LL << 4LL << low << 643LL << 644LL << 640LL;
    // The mirror case: 636 is below the minimum 637, and one increment up gives 640.
    QTest::newRow("snap below the minimum") << 640LL << 637LL << 4LL << 637LL << high << 636LL << 640LL;
    QTest::newRow("snap onto the maximum") << 640LL << 643LL << 4LL << low << 644LL << 644LL << 644LL;
    QTest::newRow("snap onto the minimum") << 640LL << 637LL << 4LL << 636LL << high << 636LL << 636LL;
    // The increment is larger than the range: 1000 goes up to 1024, past 1010, and one step back
    // lands on 0.
    QTest::newRow("large increment, past the maximum")
        << 0LL << 1000LL << 1024LL << low << 1010LL << 1024LL << 0LL;
}

void tst_GigeCameraBase::parity()
{
    QFETCH(qint64, anchor);
    QFETCH(qint64, value);
    QFETCH(qint64, increment);
    QFETCH(qint64, minimum);
    QFETCH(qint64, maximum);
    QFETCH(qint64, expected);
    QFETCH(qint64, expectedRanged);

    // Both forms are static, so the test needs no camera object.
    QCOMPARE(GigeVisionCameraDeviceInterface::ValidateParity(anchor, value, increment), expected);
    QCOMPARE(GigeVisionCameraDeviceInterface::ValidateParity(anchor, value, increment, minimum, maximum),
             expectedRanged);
}

void tst_GigeCameraBase::recordIsRegistered()
{
    // Registered under its short name too, for queued signals declared that way.
    QVERIFY(QMetaType::type("IpDevice") != QMetaType::UnknownType);
    // The name has to lead to the same id as the C++ type; a second type under that name would not
    // match in queued signals.
    QCOMPARE(QMetaType::type("IpDevice"), qMetaTypeId<IpDevice>());
}

// Runs on QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(tst_GigeCameraBase)
#include "tst_GigeCameraBase.moc"
