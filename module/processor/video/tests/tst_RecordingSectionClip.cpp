// The recording section driving the real recorder module: the commands the
// operator, motion detection and a timing master give become files.

#include "ClipRig.h"

#include "controller/section/RecordingSection.h"
#include "entity/Parameter.h"
#include "support/SectionController.h"

#include <QSignalSpy>

using namespace Clip;
using Hv::Controller::Section::RecordingSection;
using Hv::Enum::ApplicationMode;
using Hv::Enum::ApplicationStatus;

namespace
{

// The section, its controller and the recorder rig, with the application statuses seen.
struct SectionRig
{
    explicit SectionRig(ApplicationMode mode = ApplicationMode::Online)
        : controller(mode), section(&controller, rig.clip)
    {
        QObject::connect(&controller, &Hv::Controller::GenericController::ApplicationStatusChanged,
                         [this](ApplicationStatus status) { statuses << status; });
    }

    Rig rig;
    Test::SectionController controller;
    RecordingSection section;
    QList<ApplicationStatus> statuses;
};

// The section's own commands carry the time they are made at: capture times near now.
quint64 Now()
{
    return quint64(QDateTime::currentMSecsSinceEpoch()) * 1000;
}

} // namespace

class RecordingSectionClipTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PrepareTests(); }

    void offlineStartLeavesTheRecorderAlone();
    void startWhileRecordingFinishesTheFirstFile();
    void pauseAndResumeFollowTheRecorder();
    void masterTimeGivesTheOffset();
    void timeSpacingReachesTheRecorder();
};

void RecordingSectionClipTest::offlineStartLeavesTheRecorderAlone()
{
    SectionRig s(ApplicationMode::Offline);
    s.section.StartRecording();
    QCOMPARE(s.rig.clip->GetStatus(), ModuleStatus::Idle);
    QVERIFY(s.statuses.isEmpty());
    QVERIFY(s.rig.Files().isEmpty());
}

void RecordingSectionClipTest::startWhileRecordingFinishesTheFirstFile()
{
    SectionRig s;
    const quint64 t = Now();
    s.section.StartRecording();
    QCOMPARE(s.statuses, QList<ApplicationStatus>{ApplicationStatus::Recording});
    s.rig.clip->Resume(Command(qint64(t)));
    s.rig.Feed({t, t + 40000, t + 80000});

    s.statuses.clear();
    s.section.StartRecording();
    // The running recording is stopped first, then the new one starts.
    QCOMPARE(s.statuses, (QList<ApplicationStatus>{ApplicationStatus::Ready, ApplicationStatus::Recording}));
    s.rig.clip->Resume(Command(qint64(t)));
    s.rig.Feed({t + 120000, t + 160000});
    s.section.StopRecording();
    QVERIFY(s.rig.StopAndFinish(Now() + 200000));

    const QStringList files = s.rig.Files();
    QCOMPARE(files.size(), 2);
    for (const QString& path : files)
    {
        const File file = ReadFile(path);
        QVERIFY2(file.Complete, qPrintable(path));
        QVERIFY2(Discover(path).Ok, qPrintable(path));
    }
}

void RecordingSectionClipTest::pauseAndResumeFollowTheRecorder()
{
    SectionRig s;
    // Idle: a pause is nothing, a resume makes a recording and resumes it.
    s.section.PauseRecording(Command());
    QVERIFY(s.statuses.isEmpty());
    QCOMPARE(s.rig.clip->GetStatus(), ModuleStatus::Idle);

    const quint64 t = Now();
    s.section.ResumeRecording(Command(qint64(t)));
    QCOMPARE(s.statuses.last(), ApplicationStatus::Recording);
    QCOMPARE(s.rig.clip->GetStatus(), ModuleStatus::Running);
    s.rig.Feed({t, t + 40000});

    // Running: the pause reaches the recorder, which still records the window after it.
    s.section.PauseRecording(Command(qint64(t + 40000)));
    QCOMPARE(s.statuses.last(), ApplicationStatus::RecordingPaused);
    QCOMPARE(s.rig.clip->GetStatus(), ModuleStatus::Running);

    s.section.ResumeRecording(Command(qint64(t + 80000)));
    QCOMPARE(s.statuses.last(), ApplicationStatus::Recording);
    QCOMPARE(s.rig.clip->GetStatus(), ModuleStatus::Running);
    s.section.StopRecording();
    QCOMPARE(s.statuses.last(), ApplicationStatus::Ready);
    QVERIFY(s.rig.StopAndFinish(Now() + 200000));
    QCOMPARE(s.rig.Files().size(), 1);
}

void RecordingSectionClipTest::masterTimeGivesTheOffset()
{
    SectionRig s;
    ControlFrame command = Command(1700000000500000LL);
    command.Data.Add(QStringLiteral("CurrentTime"), Q_UINT64_C(1700000000000));
    s.section.StartRecording(command);
    // The section's keys are in the caller's frame: the data is shared.
    QCOMPARE(command.Data.GetLongLong(QStringLiteral("TimeOffset")), -500000LL);
    QCOMPARE(command.Data.GetString(QStringLiteral("Extension")), QStringLiteral("kel"));
    QCOMPARE(s.rig.clip->GetStatus(), ModuleStatus::Ready);
    QVERIFY(s.rig.StopAndFinish(T0));
}

void RecordingSectionClipTest::timeSpacingReachesTheRecorder()
{
    SectionRig s;
    Hv::Entity::Parameter spacing;
    spacing.Name = Hv::Entity::ParameterName::RecordingOffset;
    spacing.Value = 2.9;
    s.section.SetParameter(spacing);
    QCOMPARE(s.rig.clip->GetParameters().GetString(QStringLiteral("TimeSpacing")), QStringLiteral("2"));
}

QTEST_MAIN(RecordingSectionClipTest)
#include "tst_RecordingSectionClip.moc"
