// The PointGray module's view of the network on injected interfaces and
// discovery answers: the interface scan, the adapter's hardware address, the
// reachability rule, the automatic force-IP and the failures of the handle.

#include "PointGrayCamera.h"

#include "tool/Initializer.h"

#include <QStandardPaths>
#include <QTest>

using Hv::Entity::IpDevice;
using Hv::Gige::DiscoveredCamera;
using Hv::Gige::GigeError;
using Hv::Gige::GigePicture;
using Hv::Gige::HostInterface;
using Hv::Gige::Ipv4FromText;
using Hv::Module::Device::GigeFrameBuilder;
using Hv::Module::Device::PointGray::PointGrayCamera;
using Hv::Module::Device::PointGray::PointGrayFrameBuilder;

// QVariant carries the test columns, so these enums must be declared as metatypes, at global scope
// and ahead of the first addColumn or QFETCH that names them.
Q_DECLARE_METATYPE(GigeError::Kind)
Q_DECLARE_METATYPE(GigePicture::Status)
Q_DECLARE_METATYPE(GigeFrameBuilder::Verdict)

namespace
{
// Addresses and masks are given as dotted text and stored in the numeric form of Ipv4FromText. The
// index must equal the key used in ScriptedPointGray::Cameras, or the interface finds no cameras.
HostInterface MakeInterface(int index, const QString& name, const QString& hardware, const QString& address,
                            const QString& mask)
{
    HostInterface through;
    through.Index = index;
    through.Name = name;
    through.HardwareAddress = hardware;
    through.Address = Ipv4FromText(address);
    through.Mask = Ipv4FromText(mask);
    return through;
}

DiscoveredCamera MakeCamera(const QString& serial, const QString& address, const QString& mask)
{
    DiscoveredCamera camera;
    camera.Serial = serial;
    // The last two digits of the serial become the last byte: 17000001 gives 02:00:00:00:00:01.
    // Serials that end alike would therefore share one hardware address.
    camera.MacAddress = QStringLiteral("02:00:00:00:00:") + serial.right(2);
    camera.Address = Ipv4FromText(address);
    camera.Mask = Ipv4FromText(mask);
    camera.Model = QStringLiteral("Blackfly BFLY-PGE-13S2C");
    return camera;
}

// One recorded force-IP command. SendForceIp fills it by position, so the order of the fields is
// part of the contract: swapping Address and Mask would still compile.
struct ForceIpSent
{
    QString Interface;
    QString Serial;
    quint32 Address = 0;
    quint32 Mask = 0;
};

// The module over a scripted system: the interfaces and what each one's update finds.
class ScriptedPointGray : public PointGrayCamera
{
public:
    QList<HostInterface> Interfaces;
    // Keyed by HostInterface::Index, not by the position in Interfaces. A test may change an entry
    // after a scan to let a camera come or go.
    QMap<int, QList<DiscoveredCamera>> Cameras;
    QString DriverVersion = QStringLiteral("2.6.0.160");
    // Interface indexes in the order they were asked. A test clears the list first when it wants
    // to see only the calls of its next step.
    QList<int> Updated;
    QList<ForceIpSent> Forced;
    bool FailUpdate = false;

    using PointGrayCamera::ConnectToCamera;
    using PointGrayCamera::ForceCameraIp;
    using PointGrayCamera::GetAllDevices;
    using PointGrayCamera::GetCameraList;
    using PointGrayCamera::HasCameraHandle;
    using PointGrayCamera::IsCameraAccessible;
    using PointGrayCamera::RescanBus;

protected:
    QList<HostInterface> ListInterfaces() override { return Interfaces; }
    QList<DiscoveredCamera> UpdateCameras(const HostInterface& through) override
    {
        // The throw comes before the append, so a failed update leaves no trace in Updated. It is
        // the library's own error type, which the module has to translate.
        if (FailUpdate)
            throw GigeError(GigeError::Kind::Io, QStringLiteral("socket closed"));
        Updated.append(through.Index);
        // value() yields an empty list for an index without an entry and does not insert one, so
        // an unscripted interface simply has no cameras.
        return Cameras.value(through.Index);
    }
    QString GetDriverVersion(const DiscoveredCamera& camera) override
    {
        Q_UNUSED(camera)
        return DriverVersion;
    }
    void SendForceIp(const HostInterface& through, const DiscoveredCamera& camera, quint32 address,
                     quint32 mask) override
    {
        // The command is only recorded. The scripted camera keeps its old address, so a later
        // update in the same test would still find it there.
        Forced.append({through.Name, camera.Serial, address, mask});
    }
};

// Runs the call and turns an ErrorHandler into its code, with 0 for a call that returns normally;
// text is written only when something was caught. Other exception types pass through, so a
// GigeError that leaks out of the module fails the test instead of being counted as a code.
int ThrownCode(const std::function<void()>& call, QString* text = nullptr)
{
    try
    {
        call();
    }
    catch (const Hv::Exception::ErrorHandler& error)
    {
        if (text != nullptr)
            *text = error.Text;
        return error.Code;
    }
    return 0;
}
} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data. The tests that
// need a module build their own ScriptedPointGray, so no interface list, camera list or handle
// carries over from one row to the next.
class TestPointGrayNetwork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode is set before the types are registered, so that whatever is looked up through
        // QStandardPaths from here on falls in the test locations and not in the user's own
        // folders.
        QStandardPaths::setTestModeEnabled(true);
        Hv::Tool::Initializer::RegisterTypes();
    }

    // The rule behind the rows: when the last twelve characters are hexadecimal they are the
    // address, put in upper case and split into pairs. Otherwise the whole identifier comes back
    // in upper case, without colons. In the last row the tail is 00c0dfxy3456, and x and y rule it
    // out.
    void hardwareAddressFromIdentifier_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("expected");
        QTest::newRow("adapter MAC") << "GEV_eth0_00c0df123456"
                                     << "00:C0:DF:12:34:56";
        QTest::newRow("only the MAC") << "00c0df123456"
                                      << "00:C0:DF:12:34:56";
        QTest::newRow("upper case") << "GEV_x_A0B1C2D3E4F5"
                                    << "A0:B1:C2:D3:E4:F5";
        // A short or malformed identifier gives no address of an adapter, and no crash.
        QTest::newRow("short") << "c0df12"
                               << "C0DF12";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("not hexadecimal") << "GEV_eth0_00c0dfxy3456"
                                         << "GEV_ETH0_00C0DFXY3456";
    }

    void hardwareAddressFromIdentifier()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, expected);
        QCOMPARE(PointGrayCamera::HardwareAddressFromIdentifier(identifier), expected);
    }

    // The two conversions must stay inverse to each other: the identifier holds the address in
    // lower case without colons, and reading it back restores the form that HostInterface uses.
    void identifierEndsInTheAdapterAddress()
    {
        const HostInterface through = MakeInterface(
            0, QStringLiteral("eth1"), QStringLiteral("00:C0:DF:12:34:56"), "10.1.2.3", "255.0.0.0");
        const QString identifier = PointGrayCamera::InterfaceIdentifier(through);
        QVERIFY(identifier.endsWith(QLatin1String("00c0df123456")));
        QCOMPARE(PointGrayCamera::HardwareAddressFromIdentifier(identifier), through.HardwareAddress);
    }

    void reachability_data()
    {
        QTest::addColumn<QString>("cameraAddress");
        QTest::addColumn<QString>("cameraMask");
        QTest::addColumn<QString>("interfaceAddress");
        QTest::addColumn<QString>("interfaceMask");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("same /8") << "10.0.0.5"
                                 << "255.0.0.0"
                                 << "10.1.2.3"
                                 << "255.0.0.0" << true;
        QTest::newRow("interface mask /16") << "10.0.0.5"
                                            << "255.0.0.0"
                                            << "10.1.2.3"
                                            << "255.255.0.0" << false;
        QTest::newRow("masks differ, same address") << "10.1.2.3"
                                                    << "255.255.255.0"
                                                    << "10.1.2.4"
                                                    << "255.255.0.0" << false;
        QTest::newRow("other subnet") << "192.168.2.50"
                                      << "255.255.255.0"
                                      << "192.168.1.10"
                                      << "255.255.255.0" << false;
        QTest::newRow("same /24") << "192.168.1.50"
                                  << "255.255.255.0"
                                  << "192.168.1.10"
                                  << "255.255.255.0" << true;
    }

    void reachability()
    {
        QFETCH(QString, cameraAddress);
        QFETCH(QString, cameraMask);
        QFETCH(QString, interfaceAddress);
        QFETCH(QString, interfaceMask);
        QFETCH(bool, reachable);
        QCOMPARE(PointGrayCamera::IsReachable(Ipv4FromText(cameraAddress), Ipv4FromText(cameraMask),
                                              Ipv4FromText(interfaceAddress), Ipv4FromText(interfaceMask)),
                 reachable);
    }

    // Several kinds fold into one code, so the kind cannot be recovered from it: no answer and
    // time-out share -1015, a broken description and a socket error share -1010.
    void initErrorCodes_data()
    {
        QTest::addColumn<GigeError::Kind>("kind");
        QTest::addColumn<int>("code");
        QTest::newRow("no answer") << GigeError::Kind::NotFound << -1015;
        QTest::newRow("time-out") << GigeError::Kind::Timeout << -1015;
        QTest::newRow("controlled elsewhere") << GigeError::Kind::AccessDenied << -1005;
        QTest::newRow("broken description") << GigeError::Kind::InvalidDescription << -1010;
        QTest::newRow("socket") << GigeError::Kind::Io << -1010;
    }

    void initErrorCodes()
    {
        QFETCH(GigeError::Kind, kind);
        QFETCH(int, code);
        QCOMPARE(PointGrayCamera::ToInitErrorCode(kind), code);
    }

    // Only Success is good. Cleared and Aborted are ignored rather than counted as corrupted; the
    // other statuses listed here are corrupted pictures.
    void imageStatus_data()
    {
        QTest::addColumn<GigePicture::Status>("status");
        QTest::addColumn<GigeFrameBuilder::Verdict>("verdict");
        QTest::newRow("complete") << GigePicture::Status::Success << GigeFrameBuilder::Verdict::Good;
        QTest::newRow("missing packets")
            << GigePicture::Status::MissingPackets << GigeFrameBuilder::Verdict::Corrupted;
        QTest::newRow("wrong packet id")
            << GigePicture::Status::WrongPacketId << GigeFrameBuilder::Verdict::Corrupted;
        QTest::newRow("size mismatch")
            << GigePicture::Status::SizeMismatch << GigeFrameBuilder::Verdict::Corrupted;
        QTest::newRow("time-out") << GigePicture::Status::Timeout << GigeFrameBuilder::Verdict::Corrupted;
        QTest::newRow("filling") << GigePicture::Status::Filling << GigeFrameBuilder::Verdict::Corrupted;
        QTest::newRow("payload") << GigePicture::Status::PayloadNotSupported
                                 << GigeFrameBuilder::Verdict::Corrupted;
        QTest::newRow("unknown") << GigePicture::Status::Unknown << GigeFrameBuilder::Verdict::Corrupted;
        QTest::newRow("cleared") << GigePicture::Status::Cleared << GigeFrameBuilder::Verdict::Ignored;
        QTest::newRow("aborted") << GigePicture::Status::Aborted << GigeFrameBuilder::Verdict::Ignored;
    }

    void imageStatus()
    {
        QFETCH(GigePicture::Status, status);
        QFETCH(GigeFrameBuilder::Verdict, verdict);
        GigePicture picture;
        picture.PictureStatus = status;
        const int code = PointGrayFrameBuilder::ToImageStatus(status);
        QCOMPARE(PointGrayFrameBuilder(1).Classify(picture), verdict);
        // These two comparisons work in both directions. A good picture needs code 0 and a
        // corrupted one a code from 1 to 12, while an ignored one must have a code outside 0 to
        // 12, because both right-hand sides are then false.
        QCOMPARE(code == 0, verdict == GigeFrameBuilder::Verdict::Good);
        QCOMPARE(code >= 1 && code <= 12, verdict == GigeFrameBuilder::Verdict::Corrupted);
    }

    // The expected value is ticks times nanoseconds per tick, divided by 1000, plus the offset,
    // which is in microseconds. First row: 2500999 ns gives 2500 us, and 2500 - 1000000 is not
    // meant: the offset is added, giving 1002500.
    void captureTimeFromTicks_data()
    {
        QTest::addColumn<quint64>("nanosecondsPerTick");
        QTest::addColumn<quint64>("ticks");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<quint64>("expected");
        // "TimestampLatch": the clock counts nanoseconds.
        QTest::newRow("latch, 1 ns") << quint64(1) << quint64(2500999) << qint64(1000000) << quint64(1002500);
        // "GevTimestampTickFrequency" 125 MHz: 8 ns a tick.
        QTest::newRow("125 MHz") << quint64(8) << quint64(125000000) << qint64(1700000000000000)
                                 << quint64(1700000001000000);
        // 124 ticks of 8 ns are 992 ns. The part of a microsecond is cut off, not rounded, so only
        // the offset of 5 remains.
        QTest::newRow("125 MHz, part of a microsecond")
            << quint64(8) << quint64(124) << qint64(5) << quint64(5);
    }

    void captureTimeFromTicks()
    {
        QFETCH(quint64, nanosecondsPerTick);
        QFETCH(quint64, ticks);
        QFETCH(qint64, offset);
        QFETCH(quint64, expected);
        // Twelve bytes for 2 x 2 pixels, three per pixel. The picture only points into this array,
        // so the array has to live until Build has returned.
        const QByteArray pixels(12, '\x7f');
        GigePicture picture;
        picture.PictureStatus = GigePicture::Status::Success;
        picture.Ticks = ticks;
        picture.Width = 2;
        picture.Height = 2;
        picture.Data = reinterpret_cast<const uchar*>(pixels.constData());
        picture.Size = pixels.size();
        picture.BlockId = 0;
        PointGrayFrameBuilder builder(nanosecondsPerTick);
        const Hv::Entity::DeviceFrame frame = builder.Build(picture, offset);
        QCOMPARE(frame.Kind, 1);
        QCOMPARE(frame.Timestamps.value(0), expected);
        // The buffer as the camera sent it.
        QCOMPARE(frame.Size, 12);
    }

    // Devices come in the order of the interfaces, and Index names the interface a camera was
    // found through. Later calls use it to find that interface again.
    void interfaceScan()
    {
        ScriptedPointGray module;
        module.Interfaces = {
            MakeInterface(0, QStringLiteral("eth0"), QStringLiteral("00:C0:DF:12:34:56"), "10.1.2.3",
                          "255.0.0.0"),
            MakeInterface(1, QStringLiteral("eth1"), QStringLiteral("00:C0:DF:AB:CD:EF"), "192.168.7.1",
                          "255.255.255.0"),
        };
        module.Cameras[0] = {MakeCamera(QStringLiteral("17000001"), "10.0.0.5", "255.0.0.0")};
        module.Cameras[1] = {MakeCamera(QStringLiteral("17000002"), "192.168.7.20", "255.255.255.0")};

        const QList<IpDevice> devices = module.GetAllDevices();
        QCOMPARE(devices.size(), 2);
        QCOMPARE(devices.at(0).Serial, QStringLiteral("17000001"));
        QCOMPARE(devices.at(0).Index, 0);
        QCOMPARE(devices.at(0).InterfaceHardwareAddress, QStringLiteral("00:C0:DF:12:34:56"));
        QCOMPARE(devices.at(1).Serial, QStringLiteral("17000002"));
        QCOMPARE(devices.at(1).Index, 1);
        QCOMPARE(devices.at(1).InterfaceHardwareAddress, QStringLiteral("00:C0:DF:AB:CD:EF"));
        // The scan leaves these fields empty even though the scripted cameras do have a hardware
        // address, so code that takes a device from the scan cannot rely on them.
        for (const IpDevice& device : devices)
        {
            QVERIFY(device.InterfaceAddress.isEmpty());
            QVERIFY(device.MacAddress.isEmpty());
            QVERIFY(device.Gateway.isEmpty());
        }
        // The camera list is replaced interface by interface.
        QCOMPARE(module.GetCameraList().size(), 1);
        QCOMPARE(module.GetCameraList().first().Serial, QStringLiteral("17000002"));
    }

    void interfaceWithoutAddressContributesNothing()
    {
        ScriptedPointGray module;
        module.Interfaces = {
            MakeInterface(0, QStringLiteral("eth0"), QStringLiteral("00:C0:DF:12:34:56"), "0.0.0.0",
                          "0.0.0.0"),
            MakeInterface(1, QStringLiteral("eth1"), QStringLiteral("00:C0:DF:AB:CD:EF"), "192.168.7.1",
                          "255.255.255.0"),
        };
        module.Cameras[0] = {MakeCamera(QStringLiteral("17000001"), "10.0.0.5", "255.0.0.0")};
        module.Cameras[1] = {MakeCamera(QStringLiteral("17000002"), "192.168.7.20", "255.255.255.0")};
        const QList<IpDevice> devices = module.GetAllDevices();
        QCOMPARE(devices.size(), 1);
        QCOMPARE(devices.first().Serial, QStringLiteral("17000002"));
        QCOMPARE(devices.first().Index, 1);
        QCOMPARE(module.Updated, QList<int>{1});
    }

    // The scan does not merge by serial. A camera that answers through two adapters gives two
    // entries that differ in their interface, and the choice is left to the caller.
    void sameCameraSeenTwiceIsListedTwice()
    {
        ScriptedPointGray module;
        module.Interfaces = {
            MakeInterface(0, QStringLiteral("eth0"), QStringLiteral("00:C0:DF:12:34:56"), "10.1.2.3",
                          "255.0.0.0"),
            MakeInterface(1, QStringLiteral("eth1"), QStringLiteral("00:C0:DF:AB:CD:EF"), "10.1.2.4",
                          "255.0.0.0"),
        };
        module.Cameras[0] = {MakeCamera(QStringLiteral("17000001"), "10.0.0.5", "255.0.0.0")};
        module.Cameras[1] = module.Cameras[0];
        const QList<IpDevice> devices = module.GetAllDevices();
        QCOMPARE(devices.size(), 2);
        QCOMPARE(devices.at(0).Index, 0);
        QCOMPARE(devices.at(1).Index, 1);
    }

    // A code of 0 means that nothing was thrown. An unreachable camera is a normal answer of
    // false, whereas an absent driver or a camera that cannot be found is an exception.
    void accessibility_data()
    {
        QTest::addColumn<QString>("interfaceMask");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("reachable") << "255.0.0.0"
                                   << "2.6.0.160" << false << 0 << 0 << true;
        QTest::newRow("mask differs") << "255.255.0.0"
                                      << "2.6.0.160" << false << 0 << 0 << false;
        // The addresses match the reachable row, so only the driver text makes the difference: a
        // version starting with "none" ends in 5200 instead of an answer.
        QTest::newRow("no driver") << "255.0.0.0"
                                   << "none : 0.0.0.0" << false << 0 << 5200 << false;
        QTest::newRow("gone since the scan") << "255.0.0.0"
                                             << "2.6.0.160" << true << 0 << 5205 << false;
        QTest::newRow("index beyond the interfaces") << "255.0.0.0"
                                                     << "2.6.0.160" << false << 3 << 5205 << false;
    }

    void accessibility()
    {
        QFETCH(QString, interfaceMask);
        QFETCH(QString, driver);
        QFETCH(bool, gone);
        QFETCH(int, index);
        QFETCH(int, code);
        QFETCH(bool, reachable);
        ScriptedPointGray module;
        module.Interfaces = {MakeInterface(0, QStringLiteral("eth0"), QStringLiteral("00:C0:DF:12:34:56"),
                                           "10.1.2.3", interfaceMask)};
        module.Cameras[0] = {MakeCamera(QStringLiteral("17000001"), "10.0.0.5", "255.0.0.0")};
        module.DriverVersion = driver;
        QList<IpDevice> devices = module.GetAllDevices();
        QCOMPARE(devices.size(), 1);
        // The camera disappears after a successful scan. The expected 5205 shows that
        // IsCameraAccessible asks the interface again and does not trust the earlier list.
        if (gone)
            module.Cameras[0].clear();
        IpDevice device = devices.first();
        device.Index = index;
        // The lambda assigns this only if the call returns, so it stays false when an error is
        // thrown. That is why the error rows expect false.
        bool result = false;
        QString text;
        QCOMPARE(ThrownCode([&] { result = module.IsCameraAccessible(device); }, &text), code);
        QCOMPARE(result, reachable);
        if (code == 5205)
        {
            QCOMPARE(text, QStringLiteral("Camera not found"));
            QVERIFY(!module.HasCameraHandle());
            // Without a handle nothing is opened.
            QCOMPARE(ThrownCode([&] { module.ConnectToCamera(device); }, &text), 5205);
            QCOMPARE(text, QStringLiteral("Camera not found"));
        }
    }

    // The serial must match as a whole. 1700000 is the start of 17000001 and still finds nothing,
    // and an empty serial does not stand for the first camera.
    void unknownSerialHasNoHandle_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::newRow("other serial") << "17000009";
        QTest::newRow("prefix of the serial") << "1700000";
        QTest::newRow("empty") << "";
    }

    void unknownSerialHasNoHandle()
    {
        QFETCH(QString, serial);
        ScriptedPointGray module;
        module.Interfaces = {MakeInterface(0, QStringLiteral("eth0"), QStringLiteral("00:C0:DF:12:34:56"),
                                           "10.1.2.3", "255.0.0.0")};
        module.Cameras[0] = {MakeCamera(QStringLiteral("17000001"), "10.0.0.5", "255.0.0.0")};
        module.GetAllDevices();
        IpDevice device;
        device.Serial = serial;
        QCOMPARE(ThrownCode([&] { module.IsCameraAccessible(device); }), 5205);
        QVERIFY(!module.HasCameraHandle());
    }

    // The GigeError from the update must come out as an ErrorHandler with code 5209 and the
    // original text, so callers have one exception type to handle.
    void discoveryFailureIsAnError()
    {
        ScriptedPointGray module;
        module.Interfaces = {MakeInterface(0, QStringLiteral("eth0"), QStringLiteral("00:C0:DF:12:34:56"),
                                           "10.1.2.3", "255.0.0.0")};
        module.FailUpdate = true;
        QString text;
        QCOMPARE(ThrownCode([&] { module.GetAllDevices(); }, &text), 5209);
        QCOMPARE(text, QStringLiteral("socket closed"));
    }

    void forceIpFreesAddressesOfTheRange()
    {
        ScriptedPointGray module;
        module.Interfaces = {MakeInterface(0, QStringLiteral("eth0"), QStringLiteral("00:C0:DF:12:34:56"),
                                           "10.1.2.254", "255.255.255.0")};
        module.Cameras[0] = {
            MakeCamera(QStringLiteral("17000001"), "10.1.2.253", "255.255.255.0"),
            MakeCamera(QStringLiteral("17000002"), "192.168.0.5", "255.255.255.0"),
            MakeCamera(QStringLiteral("17000003"), "10.1.2.7", "255.0.0.0"),
        };
        const QList<IpDevice> devices = module.GetAllDevices();
        QCOMPARE(devices.size(), 3);
        // The address and mask asked for are the SDK's to choose.
        module.ForceCameraIp(devices.at(1), Ipv4FromText("10.1.2.2"), Ipv4FromText("255.255.0.0"));
        QCOMPARE(module.Forced.size(), 2);
        // The own address (.254) and the known camera (.253) are skipped.
        QCOMPARE(module.Forced.at(0).Serial, QStringLiteral("17000002"));
        // With .254 and .253 taken, the first free address is .252. It then counts as used, so the
        // next camera gets .251.
        QCOMPARE(Hv::Gige::Ipv4Text(module.Forced.at(0).Address), QStringLiteral("10.1.2.252"));
        QCOMPARE(module.Forced.at(1).Serial, QStringLiteral("17000003"));
        QCOMPARE(Hv::Gige::Ipv4Text(module.Forced.at(1).Address), QStringLiteral("10.1.2.251"));
        for (const ForceIpSent& sent : qAsConst(module.Forced))
        {
            QCOMPARE(sent.Interface, QStringLiteral("eth0"));
            QCOMPARE(sent.Mask, Ipv4FromText("255.255.255.0"));
        }
    }

    void rescanClearsTheCameraList()
    {
        ScriptedPointGray module;
        module.Interfaces = {MakeInterface(0, QStringLiteral("eth0"), QStringLiteral("00:C0:DF:12:34:56"),
                                           "10.1.2.3", "255.0.0.0")};
        module.Cameras[0] = {MakeCamera(QStringLiteral("17000001"), "10.0.0.5", "255.0.0.0")};
        const QList<IpDevice> devices = module.GetAllDevices();
        // Forgets the update made by the scan, so that the check below sees only what RescanBus
        // does.
        module.Updated.clear();
        module.RescanBus(devices.first());
        // The interface was asked once and the scripted camera still answers, yet the list ends up
        // empty. A camera has to be looked up again after a rescan before it can be used.
        QVERIFY(module.GetCameraList().isEmpty());
        QCOMPARE(module.Updated, QList<int>{0});
    }
};

// The test class with Q_OBJECT is defined in this source file, so the moc output has to be
// included after it; without that the program would not link.
QTEST_MAIN(TestPointGrayNetwork)
#include "tst_PointGrayNetwork.moc"
