// Both camera families when their camera goes away under them: a simulated
// camera that falls silent and a GigeCameraSim program that is killed, with the
// automatic gain and white balance on and off. The operator hears of it once,
// the module's thread is never held up, and the camera, once back, grabs again.
// Also: a one-shot white balance that Stop cuts off.

#include "CameraRig.h"

#include "BaslerCamera.h"
#include "GigeConnection.h"
#include "PointGrayCamera.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <csignal>

#include <unistd.h>

using namespace Test;
using Hv::Exception::ErrorHandler;
using Hv::Gige::GigeNetwork;
using Hv::Gige::Sim::CameraSetup;
using Hv::Gige::Sim::SimulatedCamera;
using Hv::Module::Device::GigeCameraModule;
using Hv::Setting::VideoSettings;

namespace
{
// Generous: everything also runs under the sanitizers, pinned to one core.
constexpr int FrameTimeoutMs = 20000;
constexpr int RemovalTimeoutMs = 30000;
// The module reports the loss when the library notices it (5 to 6 s after the
// camera went silent, as the bare connection shows): this much later at most,
// one heartbeat period (a second: the two connections beat out of step) and
// half a second. Measured: -0.3 to +0.7 s; a periodic read that held the
// library's channel delayed the report by 2.3 s and more.
constexpr qint64 LossMarginMs = 1500;
// The module's thread may be held for one short "does the camera answer" (300 ms)
// and its work around it, never for a camera's time-outs (seconds): half a
// second beyond what this machine holds it for while the camera is healthy.
constexpr qint64 StallTargetMs = 500;
// Ceilings beside the limits measured in the same run: a slowdown that holds up
// the bare connection as much as the module must not hide a late report or a
// held thread. The library alone notices within 5 to 6 s.
constexpr qint64 LossCeilingMs = 9000;
constexpr qint64 StallCeilingMs = 2000;

enum class Family
{
    Basler,
    PointGray,
};

QString FamilyName(Family family)
{
    return family == Family::Basler ? QStringLiteral("basler") : QStringLiteral("pointgray");
}

// A serial of this test process's own, a decimal number as PointGray removal events need.
QString SerialFor(Family family)
{
    const qint64 own = qint64(::getpid()) % 1000000;
    return QString::number((family == Family::Basler ? 21000000 : 17000000) + own);
}

std::unique_ptr<GigeCameraModule> MakeModule(Family family)
{
    if (family == Family::Basler)
        return std::make_unique<Hv::Module::Device::Basler::BaslerCamera>();
    return std::make_unique<Hv::Module::Device::PointGray::PointGrayCamera>();
}

// The second camera, which only a bare connection watches.
CameraSetup ReferenceSetup()
{
    CameraSetup setup;
    setup.Serial = QStringLiteral("REF%1").arg(qint64(::getpid()) % 1000000);
    setup.Width = 160;
    setup.Height = 120;
    return setup;
}

CameraSetup SmallSetup(Family family)
{
    CameraSetup setup =
        family == Family::Basler ? CameraSetup::Basler(SerialFor(family)) : CameraSetup::PointGray(SerialFor(family));
    setup.Width = 160;
    setup.Height = 120;
    return setup;
}

VideoSettings SmallSettings(bool automatic)
{
    VideoSettings settings;
    settings.Width = 160;
    settings.Height = 120;
    settings.GainAuto = automatic;
    settings.AutoWhiteBalance = automatic;
    return settings;
}

// The longest time the test's thread, which owns the module, went without
// running its event loop.
class StallWatch
{
public:
    StallWatch()
    {
        _timer.setInterval(10);
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            _longest = qMax(_longest, _since.restart());
        });
        _since.start();
        _timer.start();
    }

    qint64 Longest() const { return qMax(_longest, _since.elapsed()); }

private:
    QTimer _timer;
    QElapsedTimer _since;
    qint64 _longest = 0;
};

// A GigeCameraSim program of one family, on an address of the test's own segment.
class CameraProgram
{
public:
    CameraProgram(Family family, quint32 address) : _family(family), _address(address) {}
    ~CameraProgram()
    {
        _program.kill();
        _program.waitForFinished(30000);
    }

    bool Start()
    {
        _program.start(QStringLiteral(GIGE_CAMERA_SIM),
                       {QStringLiteral("--family"), FamilyName(_family), QStringLiteral("--address"),
                        Hv::Gige::Ipv4Text(_address), QStringLiteral("--serial"), SerialFor(_family),
                        QStringLiteral("--width"), QStringLiteral("160"), QStringLiteral("--height"),
                        QStringLiteral("120")});
        if (!_program.waitForStarted(30000))
            return false;
        // The program names its camera once it answers.
        QElapsedTimer waited;
        waited.start();
        while (!_program.canReadLine() && _program.state() == QProcess::Running && waited.elapsed() < 20000)
            _program.waitForReadyRead(100);
        _program.readAll();
        return _program.state() == QProcess::Running;
    }

    void Kill()
    {
        _program.kill();
        _program.waitForFinished(30000);
    }

private:
    Family _family;
    quint32 _address;
    QProcess _program;
};

} // namespace

Q_DECLARE_METATYPE(Family)

class CameraSilenceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void cameraGoesAway_data();
    void cameraGoesAway();
    void balanceCutOffByStopEndsAfterStart_data();
    void balanceCutOffByStopEndsAfterStart();

private:
    QTemporaryDir _folder;
};

void CameraSilenceTest::initTestCase()
{
    PrepareCameraTests(_folder);
}

void CameraSilenceTest::cameraGoesAway_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("killed");
    for (const Family family : {Family::Basler, Family::PointGray})
        for (const bool automatic : {false, true})
            for (const bool killed : {false, true})
                QTest::addRow("%s, automatic gain and balance %s, camera %s", qPrintable(FamilyName(family)),
                              automatic ? "on" : "off", killed ? "program killed" : "silent")
                    << family << automatic << killed;
}

void CameraSilenceTest::cameraGoesAway()
{
    QFETCH(Family, family);
    QFETCH(bool, automatic);
    QFETCH(bool, killed);

    // In-process cameras live on the rig's segment; the program's camera answers
    // discovery on loopback's broadcast address, on an address of that segment.
    CameraRig rig;
    // When the camera went; when the library alone noticed, beside the module.
    QElapsedTimer gone;
    std::atomic<qint64> referenceMs{-1};
    SimulatedCamera* reference = rig.AddCamera(ReferenceSetup());
    std::unique_ptr<Hv::Gige::GigeConnection> bare;
    for (const Hv::Gige::DiscoveredCamera& found : GigeNetwork::Discover())
        if (found.Serial == reference->GetSerial())
            bare = std::make_unique<Hv::Gige::GigeConnection>(found);
    QVERIFY(bare);
    SimulatedCamera* simulated = nullptr;
    std::unique_ptr<CameraProgram> program;
    if (killed)
    {
        GigeNetwork::SetInterfaceSetting({QStringLiteral("lo")});
        program = std::make_unique<CameraProgram>(family, (rig.Segment->GetInterface().Address & 0xffffff00) | 200);
        QVERIFY(program->Start());
    }
    else
    {
        simulated = rig.AddCamera(SmallSetup(family));
        // A balance that never ends is being polled when the camera goes.
        simulated->SetBalanceOnce(-1, 1.5, 2.0);
    }

    const auto camera = MakeModule(family);
    CameraRecorder recorder(*camera);
    camera->SetMaster(SerialFor(family));
    ThrownError([&] { camera->SetParameters(SmallSettings(automatic)); });
    InitializeOrFail(*camera);
    AskForLostPackets(*camera);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(camera->IsAutoGainActive(), automatic);
    camera->Start();
    // How late this machine runs the module's thread while all is well: over
    // a second of grabbing, with the automatic copies asking the camera.
    qint64 healthyStall = 0;
    {
        StallWatch healthy;
        QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= 25, FrameTimeoutMs);
        healthyStall = healthy.Longest();
    }
    QCOMPARE(recorder.ErrorCodes(), QString());

    // When the loss is reported, on the library's thread, whatever this thread is doing.
    std::atomic<qint64> lossMs{-1};
    bare->SetControlLostHandler([&gone, &referenceMs] { referenceMs = gone.elapsed(); });
    QObject::connect(
        camera.get(), &GigeCameraModule::ErrorOccurred, camera.get(),
        [&gone, &lossMs](ErrorHandler error) {
            if (error.Code == 5212)
                lossMs = gone.elapsed();
        },
        Qt::DirectConnection);

    StallWatch watch;
    gone.start();
    reference->SetSilent(true);
    if (killed)
        program->Kill();
    else
        simulated->SetSilent(true);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.CountErrors(5212), 1, RemovalTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(referenceMs >= 0, RemovalTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!camera->IsConnected(), FrameTimeoutMs);
    // The copies end with the camera: nothing can come after the loss.
    QVERIFY(!camera->IsAutoGainActive());
    QVERIFY(!camera->IsWhiteBalancePending());
    QVERIFY(!camera->IsGrabbing());
    const qint64 stall = watch.Longest();
    qInfo("%s: loss reported %lld ms after the camera went (the library alone: %lld ms), longest stall of the "
          "module's thread %lld ms (healthy: %lld ms)",
          QTest::currentDataTag(), qint64(lossMs), qint64(referenceMs), stall, healthyStall);
    const qint64 lossLimit = referenceMs + LossMarginMs;
    QVERIFY2(lossMs >= 0 && lossMs < lossLimit,
             qPrintable(QStringLiteral("loss after %1 ms, limit %2 ms").arg(lossMs).arg(lossLimit)));
    QVERIFY2(lossMs < LossCeilingMs,
             qPrintable(QStringLiteral("loss after %1 ms, ceiling %2 ms").arg(lossMs).arg(LossCeilingMs)));
    const qint64 stallLimit = healthyStall + StallTargetMs;
    QVERIFY2(stall < stallLimit, qPrintable(QStringLiteral("stall %1 ms, limit %2 ms").arg(stall).arg(stallLimit)));
    QVERIFY2(stall < StallCeilingMs,
             qPrintable(QStringLiteral("stall %1 ms, ceiling %2 ms").arg(stall).arg(StallCeilingMs)));
    // One clear report: no read error before it (or after it, on its way here).
    QVERIFY2(recorder.ReportsOnlyTheLoss(), qPrintable(recorder.ErrorCodes()));
    bare.reset();

    // The camera is back: the module starts again and grabs.
    if (killed)
        QVERIFY(program->Start());
    else
        simulated->SetSilent(false);
    InitializeOrFail(*camera);
    AskForLostPackets(*camera);
    QVERIFY(camera->IsConnected());
    const int before = recorder.Frames.size();
    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(recorder.Frames.size() >= before + 3, FrameTimeoutMs);
    camera->Stop();
    QVERIFY2(recorder.ReportsOnlyTheLoss(), qPrintable(recorder.ErrorCodes()));
}

void CameraSilenceTest::balanceCutOffByStopEndsAfterStart_data()
{
    QTest::addColumn<Family>("family");
    QTest::newRow("basler") << Family::Basler;
    QTest::newRow("pointgray") << Family::PointGray;
}

void CameraSilenceTest::balanceCutOffByStopEndsAfterStart()
{
    QFETCH(Family, family);
    CameraRig rig;
    SimulatedCamera* simulated = rig.AddCamera(SmallSetup(family));
    simulated->SetBalanceOnce(1500, 1.5, 2.0);

    const auto camera = MakeModule(family);
    CameraRecorder recorder(*camera);
    camera->SetMaster(SerialFor(family));
    VideoSettings settings = SmallSettings(false);
    settings.AutoWhiteBalance = true;
    ThrownError([&] { camera->SetParameters(settings); });
    InitializeOrFail(*camera);
    AskForLostPackets(*camera);
    QVERIFY(camera->IsWhiteBalancePending());

    camera->Start();
    camera->Stop();
    QVERIFY(!camera->IsWhiteBalancePending());
    QVERIFY(CopyOfSettings(*camera).AutoWhiteBalance);

    camera->Start();
    QTRY_VERIFY_WITH_TIMEOUT(!CopyOfSettings(*camera).AutoWhiteBalance, FrameTimeoutMs);
    QVERIFY(std::fabs(CopyOfSettings(*camera).GainRed - 1.5) < 1e-3);
    QVERIFY(std::fabs(CopyOfSettings(*camera).GainBlue - 2.0) < 1e-3);
    QCOMPARE(simulated->GetFeature(QStringLiteral("BalanceWhiteAuto")), QStringLiteral("Off"));
    camera->Stop();
    QCOMPARE(recorder.ErrorCodes(), QString());
}

QTEST_GUILESS_MAIN(CameraSilenceTest)
#include "tst_CameraSilence.moc"
