/*
 * Checks the factory against simulated cameras. Each test, and each data row, gets a fresh rig,
 * puts its cameras on it and then calls the factory, which has to come second because discovery
 * runs inside that call. The made module is identified by dynamic_cast. Two further tests
 * initialise it: one expects an error with no camera present, the other expects a real frame.
 */
#include "DeviceScout.h"

#include "BaslerRig.h"
#include "PointGrayCamera.h"

#include "exception/ErrorHandler.h"
#include "exception/SelectionHandler.h"

#include <QtTest>

#include <memory>

using namespace Test;
using Hv::Gige::Sim::CameraSetup;
using Hv::Module::Device::Basler::BaslerCamera;
using Hv::Module::Device::PointGray::PointGrayCamera;
using Hv::Module::Utility::GigE::DeviceScout;

namespace
{
// Generous: the suite also runs under the sanitizers, pinned to one core.
constexpr int FrameTimeoutMs = 20000;

// The expected module, kept apart from DeviceScout::Family because it has no None: rows without a
// known maker still expect a module, the Basler one.
enum class Made
{
    Basler,
    PointGray
};

// Takes the setup by value, so the caller's copy keeps its size.
CameraSetup Small(CameraSetup setup)
{
    setup.Width = 160;
    setup.Height = 120;
    return setup;
}

// Changes only the maker's text. In the "PointGrey", "FLIR" and "Teledyne" rows the rest of the
// setup stays that of a Point Grey camera, so the text alone makes the difference.
CameraSetup WithMaker(CameraSetup setup, const QString& manufacturer)
{
    setup.Manufacturer = manufacturer;
    return setup;
}

// A camera of a maker that has no module here.
CameraSetup Stranger(const QString& serial)
{
    CameraSetup setup;
    setup.Serial = serial;
    setup.Manufacturer = QStringLiteral("Allied Vision");
    return Small(setup);
}
} // namespace

// QTest stores column values by meta type, so both types used with addColumn and QFETCH are
// declared here, at global scope as the macro demands.
Q_DECLARE_METATYPE(QList<CameraSetup>)
Q_DECLARE_METATYPE(Made)

// Which module the factory makes for the cameras on a simulated segment.
class DeviceScoutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void makesTheModuleOfTheCamerasMaker_data();
    void makesTheModuleOfTheCamerasMaker();
    void withoutCameraTheDefaultReportsItMissing();
    void aMadeBaslerModuleDeliversFrames();

private:
    QTemporaryDir _folder;
    std::unique_ptr<CameraRig> _rig;
};

void DeviceScoutTest::initTestCase()
{
    PrepareCameraTests(_folder);
}

void DeviceScoutTest::init()
{
    // QtTest calls init before every data row as well, so cameras added for one row do not answer
    // in the next.
    _rig = std::make_unique<CameraRig>();
}

void DeviceScoutTest::cleanup()
{
    _rig.reset();
}

void DeviceScoutTest::makesTheModuleOfTheCamerasMaker_data()
{
    QTest::addColumn<QList<CameraSetup>>("cameras");
    QTest::addColumn<Made>("made");

    const CameraSetup basler = Small(CameraSetup::Basler(QStringLiteral("21000001")));
    const CameraSetup pointGray = Small(CameraSetup::PointGray(QStringLiteral("17000001")));
    QTest::newRow("Basler") << QList<CameraSetup>{basler} << Made::Basler;
    QTest::newRow("Basler, other case")
        << QList<CameraSetup>{WithMaker(basler, QStringLiteral("BASLER AG"))} << Made::Basler;
    QTest::newRow("Point Grey") << QList<CameraSetup>{pointGray} << Made::PointGray;
    QTest::newRow("PointGrey") << QList<CameraSetup>{WithMaker(pointGray, QStringLiteral("PointGrey"))}
                               << Made::PointGray;
    QTest::newRow("FLIR") << QList<CameraSetup>{WithMaker(pointGray, QStringLiteral("FLIR Integrated Imaging"))}
                          << Made::PointGray;
    // Written in lower case, so this row also covers the case-insensitive match. It contains two
    // of the known names, and both lead to the same family.
    QTest::newRow("Teledyne") << QList<CameraSetup>{WithMaker(pointGray, QStringLiteral("teledyne flir"))}
                              << Made::PointGray;
    // The loop in the factory has nothing to walk here, while the next row walks one answer and
    // rejects it. Both end in the default module.
    QTest::newRow("no camera") << QList<CameraSetup>{} << Made::Basler;
    QTest::newRow("unknown maker only") << QList<CameraSetup>{Stranger(QStringLiteral("AV0001"))} << Made::Basler;
    // The stranger answers first (lower address) and is passed over.
    QTest::newRow("unknown maker, then Point Grey")
        << QList<CameraSetup>{Stranger(QStringLiteral("AV0001")), pointGray} << Made::PointGray;
    // The first usable answer decides, whatever follows.
    QTest::newRow("Point Grey, then Basler") << QList<CameraSetup>{pointGray, basler} << Made::PointGray;
    // The mirror image of the row before: the same two cameras in the other order give the other
    // module, so order decides and not a preference for one maker.
    QTest::newRow("Basler, then Point Grey") << QList<CameraSetup>{basler, pointGray} << Made::Basler;
}

void DeviceScoutTest::makesTheModuleOfTheCamerasMaker()
{
    QFETCH(QList<CameraSetup>, cameras);
    QFETCH(Made, made);
    for (const CameraSetup& setup : cameras)
        _rig->AddCamera(setup);

    // The factory hands over ownership, so the unique_ptr deletes the module even when a check
    // below returns early.
    std::unique_ptr<Hv::Interface::DeviceInterface> device(DeviceScout::CreateGigEVisionCameraDevice());
    QVERIFY(device != nullptr);
    if (made == Made::Basler)
        QVERIFY(dynamic_cast<BaslerCamera*>(device.get()) != nullptr);
    else
        QVERIFY(dynamic_cast<PointGrayCamera*>(device.get()) != nullptr);
    // New and not initialised: nothing is connected yet.
    QVERIFY(!static_cast<Hv::Module::Device::GigeCameraModule*>(device.get())->IsConnected());
}

void DeviceScoutTest::withoutCameraTheDefaultReportsItMissing()
{
    std::unique_ptr<Hv::Interface::DeviceInterface> device(DeviceScout::CreateGigEVisionCameraDevice());
    QVERIFY(dynamic_cast<BaslerCamera*>(device.get()) != nullptr);

    // Records that the handler ran. Without it, an Initialize that returned normally would pass
    // the test unnoticed.
    bool thrown = false;
    try
    {
        device->Initialize(Hv::Setting::VideoSettings());
    }
    catch (const Hv::Exception::ErrorHandler& error)
    {
        thrown = true;
        QVERIFY2(error.Code != 0, qPrintable(error.Text));
    }
    catch (const Hv::Exception::SelectionHandler& selection)
    {
        // A request to select something is a different exception from an error. QFAIL ends the
        // test here with the subject in the message, so this case is not mistaken for the expected
        // one.
        QFAIL(qPrintable(QStringLiteral("Initialize asks for a %1").arg(selection.Subject)));
    }
    QVERIFY(thrown);
}

void DeviceScoutTest::aMadeBaslerModuleDeliversFrames()
{
    _rig->AddCamera(BaslerRig::BaslerSetup(QStringLiteral("21000001")));
    std::unique_ptr<Hv::Interface::DeviceInterface> device(DeviceScout::CreateGigEVisionCameraDevice());
    auto* camera = dynamic_cast<BaslerCamera*>(device.get());
    QVERIFY(camera != nullptr);
    // Before the connection the settings are only kept (what cannot reach a camera is thrown).
    ThrownError([&] { camera->SetParameters(SmallSettings()); });
    InitializeOrFail(*camera);
    // Attached before Start, so the recorder is already listening when the first frame comes.
    CameraRecorder recorder(*camera);
    camera->Start();
    // The macro keeps processing events while it waits, so frames queued to this thread can
    // arrive. It returns as soon as one is there and uses the full timeout only on failure.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= 1, FrameTimeoutMs);
    camera->Stop();
    QCOMPARE(recorder.Frames.first().Width, 160);
    QCOMPARE(recorder.Frames.first().Kind, 1);
}

QTEST_GUILESS_MAIN(DeviceScoutTest)
#include "tst_DeviceScout.moc"
