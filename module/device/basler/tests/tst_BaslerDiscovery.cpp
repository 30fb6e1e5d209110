/*
 * Hands made-up discovery answers to a TestBaslerCamera and checks which of them become devices,
 * which count as reachable and which errors come back when nothing suitable is found. Answer
 * builds one entry and SetAnswers puts the list in place of a network search, so it has to come
 * before the call under test. The remaining cases need no answers: they look at calls made without
 * an open camera and at the conversion of ticks to microseconds.
 */
#include "BaslerRig.h"

#include "BaslerFrameBuilder.h"

#include <QSignalSpy>

using namespace Test;
using Hv::Entity::IpDevice;
using Hv::Gige::DiscoveredCamera;
using Hv::Gige::Ipv4FromText;
using Hv::Module::Device::Basler::BaslerCamera;
using Hv::Module::Device::Basler::BaslerFrameBuilder;

namespace
{
// One discovery answer: the camera at this address and mask, seen through the
// host adapter at that address ("0": through none).
DiscoveredCamera Answer(const QString& serial, const QString& address, const QString& mask,
                        const QString& interface, const QString& mac = QStringLiteral("00:30:53:01:02:03"))
{
    DiscoveredCamera camera;
    camera.Serial = serial;
    camera.MacAddress = mac;
    camera.Address = Ipv4FromText(address);
    camera.Mask = Ipv4FromText(mask);
    // The same gateway for every answer, which the listing test expects to find again in the
    // device.
    camera.Gateway = Ipv4FromText(QStringLiteral("192.168.1.1"));
    // For "0" the interface stays as default-constructed, which stands for an answer that belongs
    // to no host adapter.
    if (interface != QLatin1String("0"))
    {
        camera.Interface.Address = Ipv4FromText(interface);
        camera.Interface.Index = 0;
    }
    return camera;
}
} // namespace

// The family's discovery rules on answers made up by the test: nothing is sent.
class BaslerDiscoveryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void oneCameraSeenTwiceIsListedOnceAsFirstSeen();
    void answersWithoutAdapterOrSerialAreSkipped();
    void reachability_data();
    void reachability();
    void unknownOrEmptySerialIsNotAccessible();
    void noAdapterMeansNoTransport();
    void cameraNotListedCannotBeConnected();
    void transportMapIsNotReadByName();
    void packetSizingThatFailsIsReportedNotThrown();
    void captureTimeFromTicks_data();
    void captureTimeFromTicks();

private:
    QTemporaryDir _folder;
};

void BaslerDiscoveryTest::initTestCase()
{
    PrepareCameraTests(_folder);
}

// The serial alone identifies a camera. The third answer differs from the first in address,
// adapter and MAC and is still dropped, and the device keeps the data of the first.
void BaslerDiscoveryTest::oneCameraSeenTwiceIsListedOnceAsFirstSeen()
{
    TestBaslerCamera camera;
    camera.SetAnswers(
        {Answer("21000001", "192.168.1.50", "255.255.255.0", "192.168.1.10", "00:30:53:aa:bb:01"),
         Answer("21000002", "192.168.1.51", "255.255.255.0", "192.168.1.10", "00:30:53:aa:bb:02"),
         Answer("21000001", "10.0.0.50", "255.0.0.0", "10.0.0.1", "00:30:53:aa:bb:03")});
    const QList<IpDevice> devices = camera.GetAllDevices();
    QCOMPARE(devices.size(), 2);
    QCOMPARE(devices.at(0).Serial, QStringLiteral("21000001"));
    QCOMPARE(devices.at(0).MacAddress, QStringLiteral("00:30:53:aa:bb:01"));
    QCOMPARE(devices.at(0).InterfaceAddress, QStringLiteral("192.168.1.10"));
    QCOMPARE(devices.at(0).Gateway, QStringLiteral("192.168.1.1"));
    QCOMPARE(devices.at(0).Index, 0);
    QVERIFY(devices.at(0).InterfaceHardwareAddress.isEmpty());
    QCOMPARE(devices.at(1).Serial, QStringLiteral("21000002"));
    QCOMPARE(devices.at(1).Index, 1);
}

// Four answers give two devices. The index counts the devices kept and not the answers received:
// the third and fourth answers become 0 and 1.
void BaslerDiscoveryTest::answersWithoutAdapterOrSerialAreSkipped()
{
    TestBaslerCamera camera;
    camera.SetAnswers({Answer("21000001", "192.168.1.50", "255.255.255.0", "0"),
                       Answer("", "192.168.1.52", "255.255.255.0", "192.168.1.10"),
                       Answer("21000001", "192.168.1.50", "255.255.255.0", "192.168.1.10"),
                       Answer("2", "192.168.1.53", "255.255.255.0", "192.168.1.10")});
    const QList<IpDevice> devices = camera.GetAllDevices();
    QCOMPARE(devices.size(), 2);
    // The entry through no adapter is skipped, so the serial is taken from the next one.
    QCOMPARE(devices.at(0).Serial, QStringLiteral("21000001"));
    QCOMPARE(devices.at(0).InterfaceAddress, QStringLiteral("192.168.1.10"));
    QCOMPARE(devices.at(0).Index, 0);
    // A short serial is a serial like any other.
    QCOMPARE(devices.at(1).Serial, QStringLiteral("2"));
    QCOMPARE(devices.at(1).Index, 1);
}

void BaslerDiscoveryTest::reachability_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<bool>("reachable");

    QTest::newRow("/24 same subnet") << "192.168.1.50"
                                     << "255.255.255.0"
                                     << "192.168.1.10" << true;
    QTest::newRow("/24 other subnet") << "192.168.2.50"
                                      << "255.255.255.0"
                                      << "192.168.1.10" << false;
    QTest::newRow("/16 compares two parts") << "192.168.2.50"
                                            << "255.255.0.0"
                                            << "192.168.1.10" << true;
    QTest::newRow("/16 other network") << "192.169.1.50"
                                       << "255.255.0.0"
                                       << "192.168.1.10" << false;
    QTest::newRow("/25 lower half") << "192.168.1.50"
                                    << "255.255.255.128"
                                    << "192.168.1.10" << true;
    // The mask can cut through a part: 200 & 128 is 128 but 10 & 128 is 0, so the two are in
    // different halves. Comparing whole parts would miss this.
    QTest::newRow("/25 upper half") << "192.168.1.200"
                                    << "255.255.255.128"
                                    << "192.168.1.10" << false;
    // A special case: masking with zero makes any two addresses equal, yet the expected result is
    // not reachable.
    QTest::newRow("mask 0.0.0.0") << "192.168.1.50"
                                  << "0.0.0.0"
                                  << "192.168.1.10" << false;
    QTest::newRow("through no adapter") << "192.168.1.50"
                                        << "255.255.255.0"
                                        << "0" << false;
}

void BaslerDiscoveryTest::reachability()
{
    QFETCH(QString, address);
    QFETCH(QString, mask);
    QFETCH(QString, interface);
    QFETCH(bool, reachable);

    TestBaslerCamera camera;
    // The first answer is unreachable and has another serial. A lookup that took the first entry
    // instead of matching the serial would fail the rows that expect true.
    camera.SetAnswers({Answer("21000009", "10.1.1.1", "255.0.0.0", "172.16.0.1"),
                       Answer("21000001", address, mask, interface)});
    IpDevice device;
    device.Serial = QStringLiteral("21000001");
    QCOMPARE(camera.IsCameraAccessible(device), reachable);
}

// Serials must match in full. An empty one must not find the answer without a serial, and 2100000
// must not match 21000001 as a prefix, although both answers lie in the adapter's subnet.
void BaslerDiscoveryTest::unknownOrEmptySerialIsNotAccessible()
{
    TestBaslerCamera camera;
    camera.SetAnswers({Answer("21000001", "192.168.1.50", "255.255.255.0", "192.168.1.10"),
                       Answer("", "192.168.1.51", "255.255.255.0", "192.168.1.10")});
    IpDevice device;
    QVERIFY(!camera.IsCameraAccessible(device));
    device.Serial = QStringLiteral("2100000");
    QVERIFY(!camera.IsCameraAccessible(device));
    device.Serial = QStringLiteral("21000001");
    QVERIFY(camera.IsCameraAccessible(device));
}

void BaslerDiscoveryTest::noAdapterMeansNoTransport()
{
    // No selected adapter has an IPv4 address: the GigE transport is missing.
    Hv::Gige::GigeNetwork::SetInterfaceSetting({QStringLiteral("kelvaro-no-such-adapter")});
    TestBaslerCamera camera;
    // No answers are set here, so the missing transport shows up in listing, in the reachability
    // check and in connecting. It must be reported as 5200 and not pass for an empty list or an
    // unreachable camera.
    QCOMPARE(ThrownError([&] { camera.GetAllDevices(); }).Code, 5200);
    IpDevice device;
    device.Serial = QStringLiteral("21000001");
    QCOMPARE(ThrownError([&] { camera.IsCameraAccessible(device); }).Code, 5200);
    QCOMPARE(ThrownError([&] { camera.ConnectToCamera(device); }).Code, 5200);
    QCOMPARE(camera.GetStatus(), Hv::Enum::ModuleStatus::Idle);
}

// The answers are valid but lack the wanted serial. The error equals that of a failed open, so a
// caller cannot tell the two apart by code or text.
void BaslerDiscoveryTest::cameraNotListedCannotBeConnected()
{
    TestBaslerCamera camera;
    camera.SetAnswers({Answer("21000001", "192.168.1.50", "255.255.255.0", "192.168.1.10")});
    IpDevice device;
    device.Serial = QStringLiteral("21000002");
    const auto error = ThrownError([&] { camera.ConnectToCamera(device); });
    QCOMPARE(error.Code, 5209);
    QCOMPARE(error.Text, QStringLiteral("Cannot connect to camera"));
    QVERIFY(!camera.IsConnected());
}

void BaslerDiscoveryTest::transportMapIsNotReadByName()
{
    // Known names and an empty name give the same empty result. QCOMPARE treats a null and an
    // empty QString as equal, so either would do.
    TestBaslerCamera camera;
    for (const QString& name :
         {QStringLiteral("DeviceModelName"), QStringLiteral("HeartbeatTimeout"), QString()})
        QCOMPARE(camera.GetTransportProperty(name), QStringLiteral(""));
    // The name is set while the Basler object is being constructed.
    QCOMPARE(camera.GetName(), QStringLiteral("Hv::Module::Device::Basler::BaslerCamera"));
    QCOMPARE(camera.CheckDevice(IpDevice()), Hv::Enum::DeviceStatus::Unchecked);
}

void BaslerDiscoveryTest::packetSizingThatFailsIsReportedNotThrown()
{
    // Without an open camera the stream's automatic packet sizing cannot be set.
    TestBaslerCamera camera;
    // The spy records from its construction on, so it has to exist before OnCameraOpened is
    // called.
    QSignalSpy errors(&camera, &TestBaslerCamera::ErrorOccurred);
    camera.OnCameraOpened();
    QCOMPARE(errors.size(), 1);
    // First emission, then its first argument, which carries the error as a QVariant.
    const auto error = errors.first().first().value<Hv::Exception::ErrorHandler>();
    QCOMPARE(error.Code, 5209);
    QCOMPARE(error.Text, QStringLiteral("Could not apply AutoPacketSizeConfiguration"));
}

void BaslerDiscoveryTest::captureTimeFromTicks_data()
{
    QTest::addColumn<quint64>("ticks");
    QTest::addColumn<quint64>("frequency");
    QTest::addColumn<quint64>("microseconds");

    QTest::newRow("one second at 125 MHz") << quint64(125000000) << quint64(125000000) << quint64(1000000);
    // At 125 MHz a tick lasts 8 ns: 124 ticks are 992 ns and give 0, 249 ticks are 1992 ns and
    // give 1. The result is cut, not rounded.
    QTest::newRow("cut toward zero") << quint64(124) << quint64(125000000) << quint64(0);
    QTest::newRow("one tick short of a microsecond") << quint64(249) << quint64(125000000) << quint64(1);
    // 450,000,000,000 ticks do not fit into 32 bits, so the row fails if the conversion narrows
    // its input on the way.
    QTest::newRow("an hour at 125 MHz") << quint64(450000000000) << quint64(125000000) << quint64(3600000000);
    QTest::newRow("1 GHz") << quint64(1500) << quint64(1000000000) << quint64(1);
}

void BaslerDiscoveryTest::captureTimeFromTicks()
{
    QFETCH(quint64, ticks);
    QFETCH(quint64, frequency);
    QFETCH(quint64, microseconds);
    // A static function, so neither a camera nor a frame is needed. Both arguments are quint64 and
    // could be swapped unnoticed: ticks come first, then the frequency.
    QCOMPARE(BaslerFrameBuilder::TicksToMicroseconds(ticks, frequency), microseconds);
}

QTEST_GUILESS_MAIN(BaslerDiscoveryTest)
#include "tst_BaslerDiscovery.moc"
