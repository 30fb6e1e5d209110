/*
 * Checks how GigeRuntime counts its live instances, that its constructor throws when the interface
 * setting selects nothing, and that a camera can still be read after the last instance is gone.
 * One data-driven test applies a setting and constructs a runtime; the other puts a simulated
 * camera on a segment and reads it during two rounds of nested runtimes, then once with none held.
 * The interface setting outlives a test function, so cleanup resets it.
 */
#include "GigeConnection.h"
#include "GigeError.h"
#include "GigeNetwork.h"
#include "GigeRuntime.h"
#include "SimulatedCamera.h"
#include "SimulatedSegment.h"

#include <QStandardPaths>
#include <QtTest>

#include <memory>

using Hv::Gige::DiscoveredCamera;
using Hv::Gige::GigeConnection;
using Hv::Gige::GigeError;
using Hv::Gige::GigeNetwork;
using Hv::Gige::GigeRuntime;
using Hv::Gige::NodeMap;
using Hv::Gige::Sim::CameraSetup;
using Hv::Gige::Sim::SimulatedSegment;

Q_DECLARE_METATYPE(GigeError::Kind)

// The layer's lifetime object: what it refuses at the start, and a layer that
// still works after the library was released.
class tst_GigeRuntime : public QObject
{
    Q_OBJECT

private:
    // Opens the segment's camera and reads what its description says of it.
    static void ReadCamera(const QString& serial)
    {
        // A failed QCOMPARE returns from this helper alone and the caller carries on, though the
        // test still counts as failed. The size check has to come before first(), which needs a
        // non-empty list.
        const QList<DiscoveredCamera> cameras = GigeNetwork::Discover();
        QCOMPARE(cameras.size(), 1);
        GigeConnection connection(cameras.first());
        QCOMPARE(connection.GetInteger(NodeMap::Camera, QStringLiteral("Width")), 160);
        QCOMPARE(connection.GetCamera().Serial, serial);
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs after each data row too, so no row inherits the setting of the one before.
    void cleanup() { GigeNetwork::SetInterfaceSetting({}); }

    void refusesASettingThatSelectsNothing_data()
    {
        QTest::addColumn<QStringList>("setting");
        QTest::addColumn<bool>("refused");
        QTest::newRow("loopback by name") << QStringList{QStringLiteral("lo")} << false;
        QTest::newRow("loopback subnet") << QStringList{QStringLiteral("127.31.9.1/24")} << false;
        QTest::newRow("no such adapter") << QStringList{QStringLiteral("nosuchadapter0")} << true;
        QTest::newRow("not an entry") << QStringList{QStringLiteral("127.31.9.1/99")} << true;
        // An entry that matches nothing is tolerated as long as another one matches.
        QTest::newRow("one of two matches") << QStringList{QStringLiteral("nosuchadapter0"), QStringLiteral("lo")}
                                            << false;
    }

    void refusesASettingThatSelectsNothing()
    {
        QFETCH(QStringList, setting);
        QFETCH(bool, refused);
        GigeNetwork::SetInterfaceSetting(setting);
        // Starts at a kind other than the expected NotFound, so the later comparison passes only
        // if the exception supplied it.
        GigeError::Kind kind = GigeError::Kind::Other;
        bool thrown = false;
        try
        {
            GigeRuntime runtime;
            QCOMPARE(GigeRuntime::GetCount(), 1);
        }
        catch (const GigeError& error)
        {
            thrown = true;
            kind = error.GetKind();
            QVERIFY(error.GetMessage().contains(setting.first()));
        }
        QCOMPARE(thrown, refused);
        if (refused)
            QCOMPARE(kind, GigeError::Kind::NotFound);
        // Holds on both paths: the runtime left its scope, or its constructor threw and must not
        // leave itself counted, since no destructor runs then.
        QCOMPARE(GigeRuntime::GetCount(), 0);
    }

    void theLayerWorksAgainAfterTheRelease()
    {
        CameraSetup setup = CameraSetup::Basler(QStringLiteral("21000009"));
        // ReadCamera expects this same 160.
        setup.Width = 160;
        setup.Height = 120;
        SimulatedSegment segment;
        segment.AddCamera(setup);
        GigeNetwork::SetInterfaceSetting({segment.GetInterfaceSetting()});

        for (int round = 0; round < 2; ++round)
        {
            auto outer = std::make_unique<GigeRuntime>();
            {
                // Nested: the inner one going does not release the library.
                GigeRuntime inner;
                QCOMPARE(GigeRuntime::GetCount(), 2);
            }
            ReadCamera(setup.Serial);
            // The count goes from 1 to 0 here, so the second round has to start the library
            // afresh.
            outer.reset();
            QCOMPARE(GigeRuntime::GetCount(), 0);
        }
        // No runtime is held by the test at this point; discovery and connection have to manage
        // without one.
        ReadCamera(setup.Serial);
    }
};

QTEST_GUILESS_MAIN(tst_GigeRuntime)
#include "tst_GigeRuntime.moc"
