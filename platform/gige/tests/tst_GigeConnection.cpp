/*
 * Opens simulated cameras on a loopback segment through the real discovery, control and stream
 * code, and checks what the library side reports against what the camera saw. A test adds a camera
 * to the segment, looks it up by serial with Find, and builds a GigeConnection from the result.
 * Node reads and writes, acquisition and pictures then go through that connection, while the
 * SimulatedCamera pointer stays at hand to inject failures and to read features and write counts
 * directly. Expected errors are caught by Failure and compared by kind. The segment and the static
 * interface setting of GigeNetwork are set up and taken down around each test, so a discovery has
 * to run after AddCamera to find the camera.
 */
#include "GigeConnection.h"
#include "GigeError.h"
#include "GigeNetwork.h"
#include "SimulatedCamera.h"
#include "SimulatedScene.h"
#include "SimulatedSegment.h"

#include <QDir>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>

using Hv::Gige::DiscoveredCamera;
using Hv::Gige::GigeConnection;
using Hv::Gige::GigeError;
using Hv::Gige::GigeNetwork;
using Hv::Gige::GigePicture;
using Hv::Gige::Ipv4FromText;
using Hv::Gige::Ipv4Text;
using Hv::Gige::NodeAccess;
using Hv::Gige::NodeInfo;
using Hv::Gige::NodeMap;
using Hv::Gige::NodeType;
using Hv::Gige::Sim::CameraSetup;
using Hv::Gige::Sim::SimulatedCamera;
using Hv::Gige::Sim::SimulatedScene;
using Hv::Gige::Sim::SimulatedSegment;

// A test table can carry an enumeration as a column only when it is a declared meta type: NodeType
// and NodeAccess in nodeInfo_data, GigeError::Kind in nodeFailures_data, ForceIpEffect in
// forceIp_data.
Q_DECLARE_METATYPE(GigeError::Kind)
Q_DECLARE_METATYPE(NodeType)
Q_DECLARE_METATYPE(NodeAccess)
Q_DECLARE_METATYPE(NodeMap)
Q_DECLARE_METATYPE(SimulatedCamera::ForceIpEffect)

namespace
{
// Threads of this process: the library starts one per opened device.
int ThreadCount()
{
    // Linux keeps one directory per thread under /proc/self/task. The count is a snapshot, and a
    // thread that is ending may still be listed, which is why the tests compare it with
    // QTRY_COMPARE.
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// The receive room of each UDP socket of this process bound to the address, by
// the port it is bound to.
QMap<quint16, int> ReceiveRoomsByPort(quint32 address)
{
    // Keyed by port, so two sockets bound to the same address and port would leave one entry.
    QMap<quint16, int> rooms;
    // Socket descriptors show up as links whose target is no real path, and QDir lists such links
    // only with QDir::System. Without that flag the sockets would be missing from the result.
    const QStringList descriptors =
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : descriptors)
    {
        bool ok = false;
        // Each entry is named by its descriptor number. The descriptor QDir opened to read the
        // directory can be among them; it is closed by now, so getsockname fails for it and it is
        // passed over.
        const int fd = name.toInt(&ok);
        sockaddr_in local{};
        socklen_t length = sizeof(local);
        int type = 0;
        socklen_t typeLength = sizeof(type);
        int room = 0;
        socklen_t roomLength = sizeof(room);
        // The order matters: getsockname fails for files and pipes, the family must be AF_INET
        // before sin_addr means anything, and SO_TYPE leaves out TCP sockets. The address is
        // compared in host byte order, as the rest of the tests hold it. Linux reports SO_RCVBUF
        // as twice the size that was asked for, its own overhead included, so the tests take the
        // figure as a lower bound.
        if (ok && ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0 &&
            local.sin_family == AF_INET && ntohl(local.sin_addr.s_addr) == address &&
            ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeLength) == 0 && type == SOCK_DGRAM &&
            ::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &room, &roomLength) == 0)
            rooms.insert(ntohs(local.sin_port), room);
    }
    return rooms;
}

// The same rooms, largest first.
QList<int> ReceiveRooms(quint32 address)
{
    // The ports are dropped here, so a caller can only tell sockets apart by size; the first entry
    // is the largest.
    QList<int> rooms = ReceiveRoomsByPort(address).values();
    std::sort(rooms.begin(), rooms.end(), std::greater<int>());
    return rooms;
}

// Derives the identity fields from the serial so that two cameras never share them by accident:
// "SIM0002" gives the model "SIM-SIM0002" and, from its last character, the version "3.2". What is
// not set here keeps the defaults of CameraSetup.
CameraSetup Setup(const QString& serial)
{
    CameraSetup setup;
    setup.Serial = serial;
    setup.Model = QStringLiteral("SIM-") + serial;
    setup.Version = QStringLiteral("3.") + serial.right(1);
    setup.Manufacturer = QStringLiteral("Kelvaro Simulation");
    return setup;
}

// Runs the call and returns the kind of GigeError it throws (Other with an
// empty message when it throws nothing).
template <typename Call> GigeError Failure(Call call)
{
    // Only GigeError is caught. Another exception type passes through and fails the test in Qt
    // Test itself.
    try
    {
        call();
    }
    catch (const GigeError& error)
    {
        return error;
    }
    // The tests that expect a failure name a kind other than Other or ask for a message, so a call
    // that wrongly succeeds fails their comparison. forceIp uses the same pair, Other and no
    // message, as its sign of success.
    return GigeError(GigeError::Kind::Other, QString());
}

} // namespace

// Qt Test runs the private slots in order of declaration, with init and cleanup around each one
// and around each row of its _data table. No state passes from one test to the next, so a new test
// can be added anywhere.
class tst_GigeConnection : public QObject
{
    Q_OBJECT

private:
    // Keeps the simulated cameras reachable through the plain pointers AddCamera returns; the
    // tests never delete these. It is replaced in init, so no pointer may be kept from one test to
    // another.
    std::unique_ptr<SimulatedSegment> _segment;

    // Runs a whole discovery and picks the camera by serial, since its address may have changed or
    // may differ from the one it reports. The result is a copy that also holds the interface it
    // was found on, which ForceIp needs.
    DiscoveredCamera Find(const SimulatedCamera* camera)
    {
        for (const DiscoveredCamera& found : GigeNetwork::Discover())
            if (found.Serial == camera->GetSerial())
                return found;
        // An empty result does not stop the test by itself: the caller goes on with no serial and
        // no address. The warning names the camera, so the failure that follows can be traced back
        // to discovery.
        qWarning("camera %s not discovered", qPrintable(camera->GetSerial()));
        return DiscoveredCamera();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Turns the standard locations to test directories, so that files kept there by the user
        // are neither read nor changed.
        QStandardPaths::setTestModeEnabled(true);
        qRegisterMetaType<GigeError::Kind>();
    }

    void init()
    {
        // The segment has to exist first, because the setting below names its interface.
        _segment = std::make_unique<SimulatedSegment>();
        // Only the simulated segment: no datagram leaves the machine.
        GigeNetwork::SetInterfaceSetting({_segment->GetInterfaceSetting()});
    }

    void cleanup()
    {
        // Qt Test calls this after a failed check too, since a failing macro only returns from the
        // test slot. The connection is a local of the test and is gone by then, so the cameras
        // outlive it. The interface setting is static and would otherwise still name the segment
        // just removed.
        _segment.reset();
        GigeNetwork::SetInterfaceSetting({});
    }

    void discoveryListsEveryField()
    {
        SimulatedCamera* first = _segment->AddCamera(Setup(QStringLiteral("SIM0001")));
        SimulatedCamera* second = _segment->AddCamera(Setup(QStringLiteral("SIM0002")));
        // The first reports an address above the second's, so it sorts last.
        const quint32 reported = second->GetAddress() + 100;
        // Changes what the camera says about itself, not where it sends from. Its reported address
        // is 100 above the second camera's and its gateway 50 below that, so Address, Gateway and
        // SourceAddress must each come from their own field.
        first->SetReportedNetwork(reported, 0xffff0000u, reported - 50);

        const QList<DiscoveredCamera> cameras = GigeNetwork::Discover();
        // A wrong count ends the test here, before the two entries are read by index.
        QCOMPARE(cameras.size(), 2);
        const DiscoveredCamera& a = cameras[0];
        const DiscoveredCamera& b = cameras[1];
        QCOMPARE(a.Serial, QStringLiteral("SIM0002"));
        QCOMPARE(a.Address, second->GetAddress());
        QCOMPARE(a.MaskText(), QStringLiteral("255.255.255.0"));
        QCOMPARE(a.Gateway, 0u);
        // For a camera that reports its real address, the sender of the answer and the reported
        // address agree; for the other one below they differ.
        QCOMPARE(a.SourceAddress, second->GetAddress());
        QCOMPARE(a.Model, QStringLiteral("SIM-SIM0002"));
        QCOMPARE(a.Version, QStringLiteral("3.2"));
        QCOMPARE(a.Manufacturer, QStringLiteral("Kelvaro Simulation"));
        // The discovered text is in lower case, while the simulated camera's may not be. Both
        // sides have to be brought to one form before comparing.
        QCOMPARE(a.MacAddress, second->GetMacAddress().toLower());
        QCOMPARE(a.Interface.Address, _segment->GetInterface().Address);
        QCOMPARE(a.Interface.Name, QStringLiteral("lo"));
        QCOMPARE(a.Interface.Index, 0);

        QCOMPARE(b.Serial, QStringLiteral("SIM0001"));
        QCOMPARE(b.Address, reported);
        QCOMPARE(b.MaskText(), QStringLiteral("255.255.0.0"));
        QCOMPARE(b.Gateway, reported - 50);
        QCOMPARE(b.SourceAddress, first->GetAddress());
        QCOMPARE(b.MacAddress, first->GetMacAddress().toLower());
        QVERIFY(a.MacAddress != b.MacAddress);
    }

    void openTakesControl()
    {
        SimulatedCamera* first = _segment->AddCamera(Setup(QStringLiteral("SIM0011")));
        // With two cameras on the segment, a connection that took whichever answered first would
        // be noticed: the second must be controlled and the first left alone.
        SimulatedCamera* second = _segment->AddCamera(Setup(QStringLiteral("SIM0012")));
        GigeConnection connection(Find(second));
        QCOMPARE(connection.GetCamera().Serial, QStringLiteral("SIM0012"));
        QVERIFY(second->IsControlled());
        QVERIFY(!first->IsControlled());
        QVERIFY(!connection.IsControlLost());
        QCOMPARE(connection.GetText(NodeMap::Transport, QStringLiteral("DeviceID")),
                 QStringLiteral("SIM0012"));
    }

    void secondControllerIsRefused()
    {
        SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("SIM0021")));
        const DiscoveredCamera found = Find(camera);
        GigeConnection connection(found);
        // Counted while the first connection is open, so its threads belong to the baseline and
        // only what the refused attempt leaves behind would raise the number.
        const int threads = ThreadCount();

        const GigeError refused = Failure([&] { GigeConnection second(found); });
        QCOMPARE(refused.GetKind(), GigeError::Kind::AccessDenied);
        // The monitor the library opened instead is gone again, thread and all.
        QTRY_COMPARE(ThreadCount(), threads);
        QVERIFY(camera->IsControlled());
        // Reads over the wire through the first connection, which shows that the refused attempt
        // did not disturb it. 640 is the default width of the simulated camera.
        QCOMPARE(connection.GetInteger(NodeMap::Camera, QStringLiteral("Width")), 640);
    }

    void brokenDescriptionIsRefused()
    {
        CameraSetup setup = Setup(QStringLiteral("SIM0023"));
        // The text breaks off inside an attribute, so it can be fetched whole from the camera but
        // cannot be parsed. The failure therefore comes after the camera has been reached, when
        // there is something to give back.
        setup.Description = QByteArrayLiteral("<?xml version=\"1.0\"?><RegisterDescription><Integer Name=");
        SimulatedCamera* camera = _segment->AddCamera(setup);
        const DiscoveredCamera found = Find(camera);
        // Taken with the camera running and no connection, so the count after the failure must
        // come back to exactly this.
        const int threads = ThreadCount();

        const GigeError error = Failure([&] { GigeConnection connection(found); });
        QCOMPARE(error.GetKind(), GigeError::Kind::InvalidDescription);
        QVERIFY(!error.GetMessage().isEmpty());
        // Nothing is left open: the camera is free for the next try.
        QTRY_COMPARE(ThreadCount(), threads);
        QTRY_VERIFY(!camera->IsControlled());
    }

    void openFailures()
    {
        SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("SIM0031")));
        DiscoveredCamera found = Find(camera);
        const int threads = ThreadCount();

        // Same address, but a serial no camera has. The camera there answers, so the failure is
        // NotConnected, unlike the NotFound further down, where nothing answers at that address.
        DiscoveredCamera renamed = found;
        renamed.Serial = QStringLiteral("SIM9999");
        QCOMPARE(Failure([&] { GigeConnection connection(renamed); }).GetKind(),
                 GigeError::Kind::NotConnected);
        QTRY_COMPARE(ThreadCount(), threads);
        QVERIFY(!camera->IsControlled());

        // The camera's own threads go with it.
        _segment->RemoveCamera(camera);
        // The baseline is counted anew, because the earlier number still includes the threads of
        // the removed camera and could not be reached again.
        const int remaining = ThreadCount();
        // The value in found is a copy, so the old address can still be tried once the camera is
        // off the segment.
        QCOMPARE(Failure([&] { GigeConnection connection(found); }).GetKind(), GigeError::Kind::NotFound);
        QTRY_COMPARE(ThreadCount(), remaining);
    }

    void nodeInfo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<NodeType>("type");
        QTest::addColumn<NodeAccess>("access");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("increment");
        QTest::addColumn<bool>("fixed");

        // A fixed increment of 4 from a minimum of 16 means widths of 16, 20, 24 and so on up to
        // 1920.
        QTest::newRow("integer") << "Width" << NodeType::Integer << NodeAccess::ReadWrite << 16.0 << 1920.0
                                 << 4.0 << true;
        // The limits in this row are placeholders: nodeInfo compares them only for read-write
        // integers and for floats. The increment and its flag are compared.
        QTest::newRow("read-only integer")
            << "SensorWidth" << NodeType::Integer << NodeAccess::ReadOnly << 0.0 << 0.0 << 1.0 << false;
        // A float without a step reports an increment of 0 and no fixed increment.
        QTest::newRow("float") << "Gain" << NodeType::Float << NodeAccess::ReadWrite << 0.0 << 48.0 << 0.0
                               << false;
        QTest::newRow("enumeration") << "PixelFormat" << NodeType::Enumeration << NodeAccess::ReadWrite << 0.0
                                     << 0.0 << 0.0 << false;
        QTest::newRow("boolean") << "GammaEnable" << NodeType::Boolean << NodeAccess::ReadWrite << 0.0 << 0.0
                                 << 0.0 << false;
        QTest::newRow("command") << "AcquisitionStart" << NodeType::Command << NodeAccess::WriteOnly << 0.0
                                 << 0.0 << 0.0 << false;
        QTest::newRow("string") << "DeviceModelName" << NodeType::String << NodeAccess::ReadOnly << 0.0 << 0.0
                                << 0.0 << false;
    }

    void nodeInfo()
    {
        QFETCH(QString, name);
        QFETCH(NodeType, type);
        QFETCH(NodeAccess, access);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(double, increment);
        QFETCH(bool, fixed);

        GigeConnection connection(Find(_segment->AddCamera(Setup(QStringLiteral("SIM0041")))));
        const NodeInfo info = connection.GetNode(NodeMap::Camera, name);
        QCOMPARE(info.Name, name);
        QCOMPARE(info.Type, type);
        // Commands may be read-write registers too; they must be writable.
        if (type == NodeType::Command)
            QVERIFY(info.IsWritable());
        else
            QCOMPARE(info.Access, access);
        QVERIFY(connection.IsAvailable(NodeMap::Camera, name));
        // A read-only integer is left out, as its row does not state real limits.
        if (type == NodeType::Integer && access == NodeAccess::ReadWrite)
        {
            QCOMPARE(info.Minimum, minimum);
            QCOMPARE(info.Maximum, maximum);
        }
        if (type == NodeType::Float)
        {
            QCOMPARE(info.Minimum, minimum);
            QCOMPARE(info.Maximum, maximum);
        }
        if (type == NodeType::Integer || type == NodeType::Float)
        {
            QCOMPARE(info.Increment, increment);
            QCOMPARE(info.FixedIncrement, fixed);
        }
    }

    void nodeValues_data()
    {
        // The third column is the text read back, which need not be the text written: numbers and
        // booleans come back in the layer's own form.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");

        QTest::newRow("integer") << "Width"
                                 << "320"
                                 << "320";
        // An integer node accepts exponent notation as long as it gives a whole number: 2e+03 is
        // read as 2000 and comes back in plain digits.
        QTest::newRow("integer in exponent form") << "GevSCPD"
                                                  << "2e+03"
                                                  << "2000";
        QTest::newRow("float") << "Gain"
                               << "12.5"
                               << "12.5";
        // Floats are given as text with six significant digits, so 3.14159265 comes back as
        // 3.14159. Code that needs the full value has to use GetFloat.
        QTest::newRow("float, six digits") << "BlackLevel"
                                           << "3.14159265"
                                           << "3.14159";
        QTest::newRow("enumeration") << "PixelFormat"
                                     << "BayerRG8"
                                     << "BayerRG8";
        QTest::newRow("boolean from 1") << "GammaEnable"
                                        << "1"
                                        << "1";
        QTest::newRow("boolean from true") << "GammaEnable"
                                           << "true"
                                           << "1";
        // Text other than the accepted forms of true sets a boolean to false without an error,
        // whereas a number node refuses text it cannot read, as nodeFailures shows with "wide".
        QTest::newRow("boolean from other text") << "AcquisitionFrameRateEnable"
                                                 << "yes"
                                                 << "0";
    }

    void nodeValues()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        QFETCH(QString, read);

        SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("SIM0051")));
        GigeConnection connection(Find(camera));
        // One call serves all rows: SetText finds out the type of the node and converts the text
        // to it.
        connection.SetText(NodeMap::Camera, name, written);
        QCOMPARE(connection.GetText(NodeMap::Camera, name), read);
        // It went to the camera.
        QVERIFY(camera->GetWriteCount(name) >= 1);
    }

    void typedAccess()
    {
        SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("SIM0061")));
        GigeConnection connection(Find(camera));

        connection.SetInteger(NodeMap::Camera, QStringLiteral("Width"), 800);
        QCOMPARE(connection.GetInteger(NodeMap::Camera, QStringLiteral("Width")), 800);
        // Asks the camera itself, so a value that was only remembered on the connection's side
        // would not pass.
        QCOMPARE(camera->GetFeature(QStringLiteral("Width")), QStringLiteral("800"));

        connection.SetFloat(NodeMap::Camera, QStringLiteral("Gain"), 6.25);
        QCOMPARE(connection.GetFloat(NodeMap::Camera, QStringLiteral("Gain")), 6.25);

        connection.SetEnumeration(NodeMap::Camera, QStringLiteral("GainAuto"), QStringLiteral("Continuous"));
        QCOMPARE(connection.GetEnumeration(NodeMap::Camera, QStringLiteral("GainAuto")),
                 QStringLiteral("Continuous"));
        QCOMPARE(camera->GetFeature(QStringLiteral("GainAuto")), QStringLiteral("Continuous"));

        connection.SetBoolean(NodeMap::Camera, QStringLiteral("GammaEnable"), true);
        QVERIFY(connection.GetBoolean(NodeMap::Camera, QStringLiteral("GammaEnable")));
        connection.SetBoolean(NodeMap::Camera, QStringLiteral("GammaEnable"), false);
        QVERIFY(!connection.GetBoolean(NodeMap::Camera, QStringLiteral("GammaEnable")));

        QCOMPARE(connection.GetString(NodeMap::Camera, QStringLiteral("DeviceModelName")),
                 QStringLiteral("SIM-SIM0061"));
        // A command has no value. Asking for its text gives an empty string and not an error, so a
        // caller can read a list of nodes without leaving commands out.
        QCOMPARE(connection.GetText(NodeMap::Camera, QStringLiteral("AcquisitionStart")), QString());

        // A selector picks which entry the selected node reaches.
        connection.SetEnumeration(NodeMap::Camera, QStringLiteral("BalanceRatioSelector"),
                                  QStringLiteral("Blue"));
        connection.SetFloat(NodeMap::Camera, QStringLiteral("BalanceRatio"), 2.5);
        connection.SetEnumeration(NodeMap::Camera, QStringLiteral("BalanceRatioSelector"),
                                  QStringLiteral("Red"));
        connection.SetFloat(NodeMap::Camera, QStringLiteral("BalanceRatio"), 0.5);
        connection.SetEnumeration(NodeMap::Camera, QStringLiteral("BalanceRatioSelector"),
                                  QStringLiteral("Blue"));
        // Blue was set to 2.5 and Red to 0.5 after it. If the selector had no effect, both writes
        // would land in one place and this would read 0.5.
        QCOMPARE(connection.GetFloat(NodeMap::Camera, QStringLiteral("BalanceRatio")), 2.5);
    }

    void nodeFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<GigeError::Kind>("kind");

        QTest::newRow("missing node") << "NoSuchFeature"
                                      << "1" << GigeError::Kind::NodeMissing;
        // Each value breaks one rule: 4000 is above the width limit of 1920, -3 is below the gain
        // limit of 0, Mono99 is no entry of the enumeration. They share one error kind; only a
        // node that does not exist has its own.
        QTest::newRow("above the maximum") << "Width"
                                           << "4000" << GigeError::Kind::AccessRefused;
        QTest::newRow("below the minimum") << "Gain"
                                           << "-3" << GigeError::Kind::AccessRefused;
        QTest::newRow("unknown entry") << "PixelFormat"
                                       << "Mono99" << GigeError::Kind::AccessRefused;
        QTest::newRow("not a number") << "Width"
                                      << "wide" << GigeError::Kind::AccessRefused;
        QTest::newRow("read-only") << "SensorWidth"
                                   << "100" << GigeError::Kind::AccessRefused;
    }

    void nodeFailures()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(GigeError::Kind, kind);

        SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("SIM0071")));
        GigeConnection connection(Find(camera));
        // Width is watched in every row, whichever node is written. In the Width rows this shows
        // that the refused value did not get through, and in the others that nothing else was
        // touched.
        const QString before = camera->GetFeature(QStringLiteral("Width"));
        const GigeError error = Failure([&] { connection.SetText(NodeMap::Camera, name, value); });
        QCOMPARE(error.GetKind(), kind);
        // The message has to name the node, since the kind alone does not tell which of several
        // writes failed.
        QVERIFY(error.GetMessage().contains(name));
        QCOMPARE(camera->GetFeature(QStringLiteral("Width")), before);
    }

    void wrongTypeIsRefused()
    {
        GigeConnection connection(Find(_segment->AddCamera(Setup(QStringLiteral("SIM0081")))));
        // Width is an integer. The typed getters do not convert between number types, so the
        // caller must use the one that fits or go through GetText.
        QCOMPARE(Failure([&] { connection.GetFloat(NodeMap::Camera, QStringLiteral("Width")); }).GetKind(),
                 GigeError::Kind::AccessRefused);
        QCOMPARE(Failure([&] { connection.Execute(NodeMap::Camera, QStringLiteral("Gain")); }).GetKind(),
                 GigeError::Kind::AccessRefused);
        QCOMPARE(
            Failure([&] { connection.GetNode(NodeMap::Camera, QStringLiteral("NoSuchFeature")); }).GetKind(),
            GigeError::Kind::NodeMissing);
        // Asking whether a missing node is available gives false, where GetNode throws. This is
        // the call to use before touching a node that a camera may not have.
        QVERIFY(!connection.IsAvailable(NodeMap::Camera, QStringLiteral("NoSuchFeature")));
    }

    void refusedWriteKeepsTheLibraryText()
    {
        SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("SIM0091")));
        GigeConnection connection(Find(camera));
        // 3.0 lies within the gain's range of 0 to 48, so the write passes the checks on this side
        // and it is the camera that turns it down. The write count below confirms that it got
        // there.
        camera->RefuseWrites(QStringLiteral("Gain"), true);

        const GigeError error =
            Failure([&] { connection.SetFloat(NodeMap::Camera, QStringLiteral("Gain"), 3.0); });
        QCOMPARE(error.GetKind(), GigeError::Kind::AccessRefused);
        // Aravis's own words for the camera's error status.
        QVERIFY2(error.GetMessage().contains(QLatin1String("GigEVision")), qPrintable(error.GetMessage()));
        QVERIFY(camera->GetWriteCount(QStringLiteral("Gain")) >= 1);

        camera->RefuseWrites(QStringLiteral("Gain"), false);
        // The same connection is used again: one refused write must not leave it in a failed
        // state.
        connection.SetFloat(NodeMap::Camera, QStringLiteral("Gain"), 3.0);
        QCOMPARE(connection.GetFloat(NodeMap::Camera, QStringLiteral("Gain")), 3.0);
    }

    void sizeIsLockedWhileAcquiring()
    {
        SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("SIM0101")));
        GigeConnection connection(Find(camera));
        QCOMPARE(connection.GetNode(NodeMap::Camera, QStringLiteral("Width")).Access, NodeAccess::ReadWrite);

        connection.StartAcquisition();
        QVERIFY(connection.IsAcquiring());
        // Starting acquisition sets this lock on the camera, and the access of the size nodes
        // follows from it. StopAcquisition has to clear it again, or the size could not be changed
        // between acquisitions.
        QCOMPARE(camera->GetFeature(QStringLiteral("TLParamsLocked")), QStringLiteral("1"));
        QCOMPARE(connection.GetNode(NodeMap::Camera, QStringLiteral("Width")).Access, NodeAccess::ReadOnly);
        QCOMPARE(connection.GetNode(NodeMap::Camera, QStringLiteral("Height")).Access, NodeAccess::ReadOnly);
        // An unchanged count after the refusal shows that the write was stopped before it was
        // sent, unlike the refusal in refusedWriteKeepsTheLibraryText, which comes from the
        // camera.
        const int writes = camera->GetWriteCount(QStringLiteral("Width"));
        QCOMPARE(
            Failure([&] { connection.SetInteger(NodeMap::Camera, QStringLiteral("Width"), 320); }).GetKind(),
            GigeError::Kind::AccessRefused);
        QCOMPARE(camera->GetWriteCount(QStringLiteral("Width")), writes);
        // What is not locked stays writable.
        connection.SetFloat(NodeMap::Camera, QStringLiteral("Gain"), 2.0);

        connection.StopAcquisition();
        QVERIFY(!connection.IsAcquiring());
        QCOMPARE(camera->GetFeature(QStringLiteral("TLParamsLocked")), QStringLiteral("0"));
        QCOMPARE(connection.GetNode(NodeMap::Camera, QStringLiteral("Width")).Access, NodeAccess::ReadWrite);
        connection.SetInteger(NodeMap::Camera, QStringLiteral("Width"), 320);
        QCOMPARE(camera->GetFeature(QStringLiteral("Width")), QStringLiteral("320"));
    }

    void forceIp_data()
    {
        QTest::addColumn<SimulatedCamera::ForceIpEffect>("effect");
        QTest::addColumn<bool>("acknowledged");
        QTest::addColumn<bool>("moved");

        QTest::newRow("applied") << SimulatedCamera::ForceIpEffect::Apply << true << true;
        // The camera acknowledges the request and stays where it is. An acknowledgement is
        // therefore no proof of a move, and only a new discovery tells the address.
        QTest::newRow("ignored") << SimulatedCamera::ForceIpEffect::Ignore << true << false;
        QTest::newRow("silent") << SimulatedCamera::ForceIpEffect::Silent << false << false;
    }

    void forceIp()
    {
        QFETCH(SimulatedCamera::ForceIpEffect, effect);
        QFETCH(bool, acknowledged);
        QFETCH(bool, moved);

        SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("SIM0111")));
        SimulatedCamera* other = _segment->AddCamera(Setup(QStringLiteral("SIM0112")));
        camera->SetForceIpEffect(effect);
        const DiscoveredCamera found = Find(camera);
        // Kept from before the request, as the two rows in which the camera does not move must
        // find it here again.
        const quint32 before = found.Address;
        // A free address of the segment, above every camera's.
        const quint32 target = (_segment->GetInterface().Address & 0xffffff00u) | 200;

        const GigeError error =
            Failure([&] { GigeNetwork::ForceIp(found.Interface, found.MacAddress, target, 0xffffff00u, 0); });
        // True on the left means that ForceIp returned without throwing, by the value Failure
        // gives in that case.
        QCOMPARE(error.GetKind() == GigeError::Kind::Other && error.GetMessage().isEmpty(), acknowledged);
        if (!acknowledged)
            QCOMPARE(error.GetKind(), GigeError::Kind::Timeout);
        // At least one and not exactly one, as the request may be sent again when no
        // acknowledgement arrives.
        QVERIFY(camera->GetForceIpCount() >= 1);
        QCOMPARE(camera->GetLastForcedAddress(), target);
        // Both cameras are on the same segment, so the request must reach only the one whose MAC
        // address it names.
        QCOMPARE(other->GetForceIpCount(), 0);

        // The earlier result still holds the old address, so the camera is looked up again by its
        // serial.
        const DiscoveredCamera after = Find(camera);
        QCOMPARE(after.Serial, camera->GetSerial());
        QCOMPARE(after.Address, moved ? target : before);
        QCOMPARE(after.SourceAddress, moved ? target : before);
        if (moved)
        {
            // And it can be opened at its new address.
            GigeConnection connection(after);
            QCOMPARE(connection.GetInteger(NodeMap::Transport, QStringLiteral("GevDeviceIPAddress")),
                     qint64(target));
        }
    }

    void controlLoss_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<int>("withinMs");

        QTest::newRow("camera releases control") << false << 5000;
        // A silent camera sends nothing that could report the loss; it shows only in answers that
        // fail to come. This row therefore gets 12 s where the other gets 5 s. Both are upper
        // limits, and the wait ends as soon as the handler has run.
        QTest::newRow("camera falls silent") << true << 12000;
    }

    void controlLoss()
    {
        QFETCH(bool, silent);
        QFETCH(int, withinMs);

        SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("SIM0121")));
        // Held by pointer so that it can be closed before the last check and not only at the end
        // of the test.
        auto connection = std::make_unique<GigeConnection>(Find(camera));
        // Atomic because the handler may run on a thread other than the one polling here.
        std::atomic<int> calls{0};
        connection->SetControlLostHandler([&calls] { ++calls; });

        if (silent)
            camera->SetSilent(true);
        else
            camera->ReleaseControl();
        QTRY_COMPARE_WITH_TIMEOUT(calls.load(), 1, withinMs);
        QVERIFY(connection->IsControlLost());

        // Closing a connection whose control is already lost must not call the handler a second
        // time, so the count has to stay at 1.
        connection.reset();
        QCOMPARE(calls.load(), 1);
    }

    void pictures()
    {
        CameraSetup setup = Setup(QStringLiteral("SIM0131"));
        setup.Width = 320;
        setup.Height = 240;
        SimulatedCamera* camera = _segment->AddCamera(setup);
        // A frozen clock that moves by a fixed count each frame.
        const quint64 frequency = 125000000;
        // At 125,000,000 ticks a second a tick lasts 8 ns, so a frame takes 5,000,003 x 8 =
        // 40,000,024 ns. The uneven count makes a single tick lost in a conversion visible in the
        // exact comparisons below.
        const quint64 perFrame = 5000003;
        camera->SetClockManual(frequency, 1234567891, perFrame);
        // Three ids before the 16-bit range ends, so that five pictures are enough to pass the
        // wrap. It is set before acquisition starts, as the first picture must already carry it.
        camera->SetNextBlockId(65533);
        GigeConnection connection(Find(camera));
        QCOMPARE(connection.GetTickFrequency(), frequency);
        connection.StartAcquisition();

        // 16-bit block ids skip 0. Every picture comes whole, in order, with its
        // fields: what loopback loses on a busy machine is sent again.
        const QList<quint64> sequence{65533, 65534, 65535, 1, 2};
        quint64 lastTicks = 0;
        for (int position = 0; position < sequence.size(); ++position)
        {
            // Declared inside the loop, so that each picture hands its buffer back before the next
            // one is asked for.
            GigePicture picture;
            QVERIFY(connection.NextPicture(3000, picture));
            QCOMPARE(quint64(picture.BlockId), sequence[position]);
            QCOMPARE(picture.PictureStatus, GigePicture::Status::Success);
            QVERIFY(picture.IsValid());
            QCOMPARE(picture.Width, 320);
            QCOMPARE(picture.Height, 240);
            QCOMPARE(picture.PixelFormat, Hv::Gige::PixelFormat::RGB8Packed);
            // Three bytes a pixel and no padding: 320 x 240 x 3 = 230,400.
            QCOMPARE(picture.Size, qint64(320 * 240 * 3));
            QVERIFY(picture.Data != nullptr);
            // Ticks come back exactly from the library's nanoseconds.
            QCOMPARE(picture.TimestampNs, picture.Ticks * 8);
            // The first picture has no predecessor to measure from.
            if (position > 0)
                QCOMPARE(picture.Ticks - lastTicks, perFrame);
            lastTicks = picture.Ticks;
        }

        connection.StopAcquisition();
    }

    void pictureHoldsTheScene()
    {
        CameraSetup setup = Setup(QStringLiteral("SIM0141"));
        setup.Width = 160;
        setup.Height = 120;
        SimulatedCamera* camera = _segment->AddCamera(setup);
        GigeConnection connection(Find(camera));
        connection.StartAcquisition();

        // The first picture of an acquisition is its frame 0, whole.
        GigePicture picture;
        QVERIFY(connection.NextPicture(3000, picture));
        QCOMPARE(picture.PictureStatus, GigePicture::Status::Success);
        // 160 x 120 x 3 = 57,600 bytes, drawn here by the same routine for frame 0 with the
        // camera's own FootFrame. A packet stored at the wrong offset or a row out of place would
        // differ.
        QByteArray expected(160 * 120 * 3, '\0');
        SimulatedScene::DrawRgb(reinterpret_cast<uchar*>(expected.data()), 160, 120, 0, setup.FootFrame);
        QVERIFY(expected == QByteArray(reinterpret_cast<const char*>(picture.Data), int(picture.Size)));
    }

    void picturesGoBackToTheStream()
    {
        CameraSetup setup = Setup(QStringLiteral("SIM0151"));
        setup.Width = 64;
        setup.Height = 48;
        // At this rate the 41 pictures below take less than half a second.
        setup.FrameRate = 100.0;
        SimulatedCamera* camera = _segment->AddCamera(setup);
        GigeConnection connection(Find(camera));
        connection.StartAcquisition();

        // Many more pictures than the stream has buffers: each one handed back, each whole.
        GigePicture picture;
        // The same object is filled again each time, so the buffer it held has to go back to the
        // stream on the way. If it did not, the stream would run out of buffers and NextPicture
        // would time out.
        for (int i = 0; i < 41; ++i)
        {
            QVERIFY(connection.NextPicture(3000, picture));
            QCOMPARE(picture.PictureStatus, GigePicture::Status::Success);
        }

        // Moving hands the buffer over; the moved-from picture is empty.
        GigePicture moved = std::move(picture);
        QVERIFY(moved.IsValid());
        QVERIFY(!picture.IsValid());
        QCOMPARE(picture.Data, nullptr);

        // A picture may outlive the acquisition and even the stream's renewal.
        connection.StopAcquisition();
        // The stream is renewed while moved still holds a buffer of the earlier one. New pictures
        // must arrive, and the old picture must stay usable.
        connection.StartAcquisition();
        QVERIFY(connection.NextPicture(3000, picture));
        QCOMPARE(moved.Size, qint64(64 * 48 * 3));
    }

    void streamHasRoomForAPictureBeforeItsFirst()
    {
        // The first picture of an acquisition comes as fast as any other: a host
        // that is late to read its leader must not lose the rest of it for want
        // of room in the stream's socket.
        CameraSetup setup = Setup(QStringLiteral("SIM0153"));
        setup.Width = 640;
        setup.Height = 480;
        SimulatedCamera* camera = _segment->AddCamera(setup);
        GigeConnection connection(Find(camera));
        // The stream is made, and the camera never starts: not one packet comes.
        camera->RefuseWrites(QStringLiteral("AcquisitionStart"), true);
        // A message that is not empty means StartAcquisition threw; Failure gives an empty one
        // otherwise.
        QVERIFY(!Failure([&] { connection.StartAcquisition(); }).GetMessage().isEmpty());
        QVERIFY(!camera->IsAcquiring());
        // The control socket may be bound to the same address, so the largest room is taken as the
        // stream's.
        const QList<int> rooms = ReceiveRooms(_segment->GetInterface().Address);
        QVERIFY(!rooms.isEmpty());
        // One picture is 640 x 480 x 3 = 921,600 bytes.
        QVERIFY2(rooms.first() >= 640 * 480 * 3, qPrintable(QStringLiteral("%1 bytes").arg(rooms.first())));

        // The next start renews the stream, and it streams.
        camera->RefuseWrites(QStringLiteral("AcquisitionStart"), false);
        connection.StartAcquisition();
        GigePicture picture;
        QVERIFY(connection.NextPicture(3000, picture));
        QCOMPARE(picture.PictureStatus, GigePicture::Status::Success);
    }

    void streamSocketKeepsRoomForSeveralPictures_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("rate");
        // Sized to one picture, the socket of a small one would hold a few packets.
        QTest::newRow("64 x 48 at 100 fps") << 64 << 48 << 100.0;
        QTest::newRow("640 x 480 at 25 fps") << 640 << 480 << 25.0;
    }

    void streamSocketKeepsRoomForSeveralPictures()
    {
        // A receiver held up for a few frame periods on a busy machine must find
        // every packet still waiting in its socket: room for four pictures, never
        // less than a megabyte, as far as the system lets a socket have.
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, rate);
        // Holds the largest receive buffer an ordinary process may ask for. Without it the
        // expected size cannot be worked out, so the test is skipped and not failed.
        QFile limitFile(QStringLiteral("/proc/sys/net/core/rmem_max"));
        if (!limitFile.open(QIODevice::ReadOnly))
            QSKIP("the system's limit on a socket's room is not readable");
        const qint64 limit = limitFile.readAll().trimmed().toLongLong();
        // toLongLong gives 0 for text it cannot read, and a limit of 0 would make the size check
        // below pass for anything.
        QVERIFY(limit > 0);

        CameraSetup setup = Setup(QStringLiteral("SIM0157"));
        setup.Width = width;
        setup.Height = height;
        setup.FrameRate = rate;
        SimulatedCamera* camera = _segment->AddCamera(setup);
        GigeConnection connection(Find(camera));
        const quint32 address = _segment->GetInterface().Address;
        // Taken after the connection is open but before acquisition, so the connection's own
        // sockets are in it and drop out of the difference below.
        const QMap<quint16, int> before = ReceiveRoomsByPort(address);
        connection.StartAcquisition();
        // The room is kept once pictures come in, not only before the first.
        GigePicture picture;
        for (int i = 0; i < 3; ++i)
            QVERIFY(connection.NextPicture(3000, picture));
        // The stream's socket is the one that acquisition opened.
        QMap<quint16, int> opened = ReceiveRoomsByPort(address);
        // Leaves only the ports that were not there before. Exactly one must remain, or the size
        // below could belong to another socket.
        for (auto port = before.keyBegin(); port != before.keyEnd(); ++port)
            opened.remove(*port);
        QCOMPARE(opened.size(), 1);
        // For 64 x 48, four pictures are 36,864 bytes, so the floor of 1,048,576 applies. For 640
        // x 480 they are 3,686,400 bytes. Either figure is then cut to the system's limit, beyond
        // which no request could succeed.
        const qint64 wanted = std::min(std::max<qint64>(4LL * width * height * 3, 1024 * 1024), limit);
        QVERIFY2(opened.first() >= wanted,
                 qPrintable(QStringLiteral("%1 bytes, %2 wanted").arg(opened.first()).arg(wanted)));
        connection.StopAcquisition();
    }

    void streamRenewedUnderAPoppingThread()
    {
        // The grab loop pops on its own thread while the module thread stops and
        // restarts acquisition (a locked node being written): the camera must go
        // on sending to the renewed stream every time.
        CameraSetup setup = Setup(QStringLiteral("SIM0155"));
        setup.Width = 64;
        setup.Height = 48;
        setup.FrameRate = 100.0;
        SimulatedCamera* camera = _segment->AddCamera(setup);
        GigeConnection connection(Find(camera));
        connection.StartAcquisition();

        // Shared between the test thread, which clears running and watches good, and the popping
        // thread.
        std::atomic<bool> running{true};
        std::atomic<int> good{0};
        std::thread loop(
            [&]
            {
                // Belongs to the popping thread alone; it is not touched from outside.
                GigePicture picture;
                // NextPicture waits at most 500 ms and gives false when nothing came, as may
                // happen between a stop and a start. That is no failure here: the loop just looks
                // at running again and tries once more.
                while (running)
                    if (connection.NextPicture(500, picture) && picture.PictureStatus == GigePicture::Status::Success)
                        ++good;
                // Gives the last buffer back on this thread, before join lets the test go on to
                // close the connection.
                picture = GigePicture();
            });
        for (int renewal = 0; renewal < 5; ++renewal)
        {
            const int before = good;
            // At least three new pictures must arrive before each renewal: from a count of 10 the
            // wait ends at 13. Proof that the stream flows is needed each time, or a renewal that
            // failed could go unnoticed behind the next.
            QTRY_VERIFY_WITH_TIMEOUT(good > before + 2, 5000);
            connection.StopAcquisition();
            connection.StartAcquisition();
        }
        // The loop checks the stream before each renewal, so the last renewal still has to be
        // checked here.
        const int before = good;
        QTRY_VERIFY_WITH_TIMEOUT(good > before + 2, 5000);
        // Must come before join, which would otherwise wait for a loop that never ends.
        running = false;
        loop.join();
    }

    void droppedPacket_data()
    {
        QTest::addColumn<bool>("forGood");
        QTest::newRow("lost on the way: sent again") << false;
        QTest::newRow("lost for good: one spoiled picture") << true;
    }

    void droppedPacket()
    {
        QFETCH(bool, forGood);
        CameraSetup setup = Setup(QStringLiteral("SIM0161"));
        setup.Width = 320;
        setup.Height = 240;
        // While a frame waits for its packets, the pictures behind it wait too: at
        // this rate a second of them fits in the stream's buffers.
        setup.FrameRate = 5.0;
        SimulatedCamera* camera = _segment->AddCamera(setup);
        GigeConnection connection(Find(camera));
        // The layer leaves packet resend on unless told otherwise.
        QVERIFY(connection.GetBoolean(NodeMap::Stream, QStringLiteral("EnableResend")));
        // A busy machine holds the receiver up: what overflows its socket meanwhile,
        // often most of a picture, is asked for again, and the answer gets a second.
        connection.SetInteger(NodeMap::Stream, QStringLiteral("ResendRequestLimit"), 200);
        connection.SetInteger(NodeMap::Stream, QStringLiteral("ResendTimeout"), 1000);
        connection.StartAcquisition();

        GigePicture picture;
        // Taken before the drop is ordered, so that the stream is known to run and the block ids
        // below have a starting point.
        QVERIFY(connection.NextPicture(3000, picture));
        QCOMPARE(picture.PictureStatus, GigePicture::Status::Success);
        // The two orders differ in what happens to the resend request: after DropNextPacketOnce
        // the packet arrives on the second try, after DropNextPacket it never does.
        if (forGood)
            camera->DropNextPacket();
        else
            camera->DropNextPacketOnce();

        // Every picture whole but, when the camera lost the packet for good, the one
        // that missed it; the pictures keep their order.
        quint64 expected = picture.BlockId + 1;
        for (;;)
        {
            QVERIFY(connection.NextPicture(3000, picture));
            QCOMPARE(picture.BlockId, expected);
            // Read after the picture has come in, by which time a drop in that picture is already
            // recorded. It is 0 as long as nothing has been dropped, and no block carries that id.
            const quint64 dropped = camera->GetDroppedBlockId();
            // Compares both ways: the picture that lost its packet for good must be spoiled, and
            // each other one must be a success.
            QCOMPARE(picture.PictureStatus != GigePicture::Status::Success,
                     forGood && picture.BlockId == dropped);
            // Goes on until four blocks past the drop, so a late effect on the following pictures
            // would show. With the drop in block 3, the last picture checked is block 7.
            if (dropped != 0 && picture.BlockId >= dropped + 4)
                break;
            ++expected;
        }
        // A whole picture alone could also mean that no packet was dropped; the count shows that
        // the camera was asked and sent it again.
        if (!forGood)
            QVERIFY(camera->GetResentPacketCount() >= 1);
    }

    void streamMap_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<NodeType>("type");
        QTest::addColumn<QString>("written");

        QTest::newRow("packet time-out") << "PacketTimeout" << NodeType::Integer << "120";
        QTest::newRow("resend time-out") << "ResendTimeout" << NodeType::Integer << "250";
        QTest::newRow("resend request limit") << "ResendRequestLimit" << NodeType::Integer << "200";
        // Resend is on by default, as droppedPacket checks, so writing 0 is a real change that a
        // renewed default would undo.
        QTest::newRow("packet resend") << "EnableResend" << NodeType::Boolean << "0";
        QTest::newRow("packet resend mode") << "GevPacketResendMode" << NodeType::Boolean << "0";
        QTest::newRow("automatic packet size") << "AutoPacketSize" << NodeType::Boolean << "0";
    }

    void streamMap()
    {
        QFETCH(QString, name);
        QFETCH(NodeType, type);
        QFETCH(QString, written);

        GigeConnection connection(Find(_segment->AddCamera(Setup(QStringLiteral("SIM0171")))));
        const NodeInfo info = connection.GetNode(NodeMap::Stream, name);
        QCOMPARE(info.Type, type);
        QCOMPARE(info.Access, NodeAccess::ReadWrite);
        QVERIFY(connection.IsAvailable(NodeMap::Stream, name));

        // Written before the stream exists, kept when it is made.
        connection.SetText(NodeMap::Stream, name, written);
        QCOMPARE(connection.GetText(NodeMap::Stream, name), written);
        connection.StartAcquisition();
        // Starting acquisition creates the stream, which would bring its own defaults if the value
        // written earlier were not carried over to it.
        QCOMPARE(connection.GetText(NodeMap::Stream, name), written);
        connection.StopAcquisition();
    }

    void transportMap()
    {
        CameraSetup setup = Setup(QStringLiteral("SIM0181"));
        SimulatedCamera* camera = _segment->AddCamera(setup);
        GigeConnection connection(Find(camera));

        QCOMPARE(connection.GetText(NodeMap::Transport, QStringLiteral("DeviceID")),
                 QStringLiteral("SIM0181"));
        QCOMPARE(connection.GetString(NodeMap::Transport, QStringLiteral("DeviceSerialNumber")),
                 QStringLiteral("SIM0181"));
        QCOMPARE(connection.GetText(NodeMap::Transport, QStringLiteral("DeviceModelName")), setup.Model);
        QCOMPARE(connection.GetText(NodeMap::Transport, QStringLiteral("DeviceVendorName")),
                 setup.Manufacturer);
        QCOMPARE(connection.GetText(NodeMap::Transport, QStringLiteral("DeviceVersion")), setup.Version);
        // Only the start is compared, so that the patch number of the installed Aravis does not
        // matter.
        QVERIFY(connection.GetText(NodeMap::Transport, QStringLiteral("DeviceDriverVersion"))
                    .startsWith(QLatin1String("Aravis 0.8.")));
        QCOMPARE(connection.GetInteger(NodeMap::Transport, QStringLiteral("GevDeviceIPAddress")),
                 qint64(camera->GetAddress()));
        // The comparison is made in 64 bits: as a signed 32-bit number this mask would be
        // negative.
        QCOMPARE(connection.GetInteger(NodeMap::Transport, QStringLiteral("GevDeviceSubnetMask")),
                 qint64(0xffffff00u));
        QCOMPARE(connection.GetInteger(NodeMap::Transport, QStringLiteral("GevDeviceDefaultGateway")), 0);
        const qint64 mac = connection.GetInteger(NodeMap::Transport, QStringLiteral("GevDeviceMACAddress"));
        // The node gives the MAC address as one number, in which leading zeros are lost. Padding
        // to 12 hex digits restores them: 1a2b becomes 000000001a2b. The camera's text loses its
        // colons to match.
        QCOMPARE(QString::number(mac, 16).rightJustified(12, QLatin1Char('0')),
                 camera->GetMacAddress().remove(QLatin1Char(':')).toLower());

        const NodeInfo heartbeat = connection.GetNode(NodeMap::Transport, QStringLiteral("HeartbeatTimeout"));
        QCOMPARE(heartbeat.Type, NodeType::Integer);
        QCOMPARE(heartbeat.Access, NodeAccess::ReadWrite);
        QVERIFY(heartbeat.Minimum >= 1000);
        connection.SetInteger(NodeMap::Transport, QStringLiteral("HeartbeatTimeout"), 5000);
        QCOMPARE(connection.GetInteger(NodeMap::Transport, QStringLiteral("HeartbeatTimeout")), 5000);
        // The node has another name on the camera, and the value must arrive there, not just be
        // remembered on this side.
        QCOMPARE(camera->GetFeature(QStringLiteral("GevHeartbeatTimeout")), QStringLiteral("5000"));
        QCOMPARE(Failure(
                     [&]
                     {
                         // One below the minimum the node itself reports, so the check holds
                         // whatever that minimum is.
                         connection.SetInteger(NodeMap::Transport, QStringLiteral("HeartbeatTimeout"),
                                               qint64(heartbeat.Minimum) - 1);
                     })
                     .GetKind(),
                 GigeError::Kind::AccessRefused);

        QCOMPARE(connection.GetNode(NodeMap::Transport, QStringLiteral("DeviceID")).Access,
                 NodeAccess::ReadOnly);
        QCOMPARE(
            Failure(
                [&]
                { connection.SetText(NodeMap::Transport, QStringLiteral("DeviceID"), QStringLiteral("X")); })
                .GetKind(),
            GigeError::Kind::AccessRefused);
        // Width exists on the camera but not in this map. A name is looked up in the map given and
        // not in the others.
        QCOMPARE(Failure([&] { connection.GetText(NodeMap::Transport, QStringLiteral("Width")); }).GetKind(),
                 GigeError::Kind::NodeMissing);
        QVERIFY(!connection.IsAvailable(NodeMap::Transport, QStringLiteral("Width")));
    }

    void packetSize()
    {
        SimulatedCamera* camera = _segment->AddCamera(Setup(QStringLiteral("SIM0191")));
        GigeConnection connection(Find(camera));
        // GetFeature gives text, so the number is turned into text for the comparison.
        QCOMPARE(QString::number(connection.GetPacketSize()),
                 camera->GetFeature(QStringLiteral("GevSCPSPacketSize")));

        const quint32 negotiated = connection.NegotiatePacketSize();
        // Only a lower bound is checked, as the size that comes out depends on the interface and
        // the camera.
        QVERIFY(negotiated >= 576);
        // Negotiating also applies the result: the connection and the camera must both hold the
        // returned size afterwards.
        QCOMPARE(connection.GetPacketSize(), negotiated);
        QCOMPARE(QString::number(negotiated), camera->GetFeature(QStringLiteral("GevSCPSPacketSize")));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include below is
// required because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(tst_GigeConnection)
#include "tst_GigeConnection.moc"
