// The inspection section over scripted indexes: the extension it hands over, the
// recorder statuses it passes on, and the descriptions it asks for.

#include "controller/section/InspectionSection.h"
#include "enum/ControlFrameType.h"
#include "support/ScriptedModules.h"
#include "support/ScriptedPlayback.h"
#include "support/SectionController.h"
#include "tool/Initializer.h"

#include <QStandardPaths>
#include <QThread>
#include <QtTest>

using Hv::Controller::Section::InspectionSection;
using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Enum::ModuleStatus;
using Hv::Setting::VideoFileParameters;
using namespace Test;

// Each test hands the section a pointer to a scripted index. The index is declared before the
// section, so it is destroyed after it and the pointer stays valid for the section's whole life.
class InspectionSectionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Commands and statuses can travel between threads in queued signals, and Qt drops a
        // queued call whose argument types are not registered.
        Hv::Tool::Initializer::RegisterTypes();
    }

    void startInspectionHandsTheExtensionOver()
    {
        SectionController controller;
        // Before the module: the module's destructor still speaks to its thread.
        QThread thread;
        ScriptedProcessor index;
        index.MakeAsync(&thread);
        Bucket parameters;
        // An entry that is present beforehand shows that the section adds to the index's
        // parameters and does not replace them.
        parameters.Add(QStringLiteral("BaseDir"), QStringLiteral("/recordings"));
        index.parameters = parameters;
        InspectionSection section(&controller, &index);

        // Starting twice checks that a repeated start is accepted: the parameters are handed over
        // again and a second Start is queued.
        section.StartInspection();
        section.StartInspection();
        // This count is read without waiting, so the parameters must have been set on the calling
        // thread before StartInspection returned.
        QCOMPARE(index.script.Count(QStringLiteral("SetParameters")), 2);
        QCOMPARE(index.parameters.GetString(QStringLiteral("Extension")), QStringLiteral("kel"));
        QCOMPARE(index.parameters.GetString(QStringLiteral("BaseDir")), QStringLiteral("/recordings"));
        // Both starts run on the index's thread; the section did not wait for them.
        QVERIFY(WaitFor([&] { return index.script.Count(QStringLiteral("Start")) == 2; }));
        for (QThread* ran : index.script.Threads(QStringLiteral("Start")))
            QCOMPARE(ran, &thread);
        // The status is read after the wait above, since Start runs on the other thread and may
        // not have happened earlier.
        QCOMPARE(section.GetStatus(), ModuleStatus::Running);
        QCOMPARE(section.GetParameters().GetString(QStringLiteral("Extension")), QStringLiteral("kel"));
        // The view shares the index's bucket.
        section.GetParameters().Add(QStringLiteral("Marker"), 7);
        QCOMPARE(index.parameters.GetInt(QStringLiteral("Marker")), 7);
        // A QThread must not be destroyed while it is running. It is stopped here, before the
        // index and then the thread go out of scope.
        thread.quit();
        thread.wait();
    }

    void onlyAnEndedRecordingIsPassedOn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("passed");
        // Idle is the one status expected to get through. The row is named after the status
        // number, so a failing row can be told apart.
        for (ModuleStatus status :
             {ModuleStatus::Placeholder, ModuleStatus::Failed, ModuleStatus::Standby, ModuleStatus::Idle,
              ModuleStatus::Ready, ModuleStatus::Running, ModuleStatus::NewFile, ModuleStatus::Stopping})
            QTest::newRow(qPrintable(QString::number(int(status))))
                << int(status) << (status == ModuleStatus::Idle);
    }

    void onlyAnEndedRecordingIsPassedOn()
    {
        QFETCH(int, status);
        QFETCH(bool, passed);
        SectionController controller;
        ScriptedProcessor index;
        InspectionSection section(&controller, &index);
        section.OnRecorderStatusChanged(ModuleStatus(status));
        // This index has no worker thread, so the status arrives during the call and can be
        // counted right away.
        QCOMPARE(index.statuses.size(), passed ? 1 : 0);
        if (passed)
            QCOMPARE(index.statuses.first(), ModuleStatus::Idle);
    }

    void fileInfoIsTheIndexAnswer()
    {
        SectionController controller;
        ScriptedIndex index;
        // The scripted index knows one recording, which spans 100 to 200. It can be found by its
        // path or by the time 150, and any other request falls through to the bare answer.
        index.answer = [](const ControlFrame& command)
        {
            if (command.Type == ControlFrameType::OpenFile && command.Name == QLatin1String("/r/A.kel"))
                return MakeFileRecord(command.Name, 100, 200);
            if (command.Type == ControlFrameType::SeekByTime && command.Time == 150)
                return MakeFileRecord(QStringLiteral("/r/A.kel"), 100, 200);
            // A path it does not know: only the path, as the recordings index answers.
            Bucket bare;
            bare.Add(QStringLiteral("Path"), command.Name);
            return bare;
        };
        InspectionSection section(&controller, &index);

        const VideoFileParameters known = section.GetVideoFileInfo(QStringLiteral("/r/A.kel"));
        // The explicit conversions give both sides of a comparison the same type, which QCOMPARE
        // requires.
        QVERIFY(bool(known.Healty));
        QCOMPARE(quint64(known.StartTime), quint64(100));
        QCOMPARE(index.Commands().last().Type, ControlFrameType::OpenFile);

        const VideoFileParameters unknown = section.GetVideoFileInfo(QStringLiteral("/r/none.kel"));
        QCOMPARE(QString(unknown.Path), QStringLiteral("/r/none.kel"));
        // One entry means that the section passed the bare answer on without filling in anything.
        // The health flag, which is not in it, then reads as false.
        QCOMPARE(unknown.GetCount(), 1);
        QVERIFY(!bool(unknown.Healty));

        // The argument type selects the overload that searches by time. The index must receive a
        // seek carrying 150 unchanged, and not a request to open a file.
        const VideoFileParameters byTime = section.GetVideoFileInfo(qulonglong(150));
        QCOMPARE(QString(byTime.Path), QStringLiteral("/r/A.kel"));
        QCOMPARE(index.Commands().last().Type, ControlFrameType::SeekByTime);
        QCOMPARE(index.Commands().last().Time, qint64(150));
    }
};

QTEST_GUILESS_MAIN(InspectionSectionTest)
#include "tst_InspectionSection.moc"
