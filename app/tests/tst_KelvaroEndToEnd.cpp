// The whole program on the offscreen platform, started by its own start-up code,
// against a simulated Basler camera on this process's loopback segment and a
// scoreboard at the far end of a socat pseudo-terminal pair. The operator's part
// is played with real clicks on the form's buttons and on the picture, and with
// the keys the form answers; the loop is the program's own, so a close ends it
// the way it ends the program.
//
// The functions run in order: the restart reads the settings that the first
// run wrote back when it closed.

#include "AppTestEnvironment.h"
#include "EndToEndScene.h"
#include "EndToEndWatch.h"

#include "Kelvaro.h"
#include "KelvaroController.h"
#include "KelvaroProgram.h"

#include "GigeNetwork.h"
#include "GigeRuntime.h"
#include "PtyPair.h"
#include "SimulatedCamera.h"
#include "SimulatedSegment.h"
#include "VideoFrameWidget.h"
#include "ViewTestSupport.h"

#include "entity/Bucket.h"
#include "entity/DeviceMetaLine.h"
#include "enum/ModuleStatus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using EndToEnd::Distance;
using EndToEnd::FramePeriod;
using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceMeta;
using Hv::Entity::DeviceMetaLine;
using Hv::Enum::ApplicationMode;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ModuleStatus;
using Hv::Widget::VideoFrameWidget;

namespace
{

constexpr int Patience = 30000;
const char* const CameraSerial = "21690001";
// The recorder keeps this much before a motion start and after its end; shorter
// than the default, so the frame-by-frame walk stays short.
constexpr qint64 TimeSpacing = 1000000;

// The picture as the camera sends it.
const EndToEnd::Scene scene(EndToEnd::FrameWidth, EndToEnd::FrameHeight);

QList<QPoint> CalibrationClicks()
{
    return scene.CalibrationClicks();
}

QString Line(int distance)
{
    return QStringLiteral("RESULT %1\r\n").arg(distance);
}

// The picture as the frame view shows it.
QImage Shown(VideoFrameWidget* view)
{
    auto* image = view->findChild<QGraphicsView*>(QStringLiteral("ImageView"));
    if (!image || !image->scene())
        return QImage();
    for (QGraphicsItem* item : image->scene()->items())
        if (auto* pixmap = dynamic_cast<QGraphicsPixmapItem*>(item))
            return pixmap->pixmap().toImage();
    return QImage();
}

QString Played(const QList<EndToEnd::PlayedFrame>& frames)
{
    QStringList played;
    for (const EndToEnd::PlayedFrame& frame : frames)
        played << QStringLiteral("%1 at %2%3").arg(frame.Id).arg(frame.Time).arg(frame.FootLanded ? " landed" : "");
    return played.join(QStringLiteral(", "));
}

bool IsColour(QRgb pixel, int r, int g, int b)
{
    return qRed(pixel) == r && qGreen(pixel) == g && qBlue(pixel) == b;
}

// The scene's board, track and sand as the view shows them: light, red, sandy.
bool ShowsTheScene(const QImage& shown)
{
    if (shown.width() < EndToEnd::FrameWidth || shown.height() < EndToEnd::FrameHeight)
        return false;
    const QRgb track = shown.pixel(scene.OnTrack());
    const QRgb board = shown.pixel(scene.OnBoard());
    const QRgb sand = shown.pixel(scene.InSand());
    return qRed(track) > qGreen(track) + 60 && qGray(board) > 200 && qRed(sand) > qBlue(sand) + 40;
}

} // namespace

class tst_KelvaroEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void calibrateByClicksAndMeasure();
    void restartComesUpCalibrated();
    void motionRecordsAClipThatPlaysFrameByFrame();

private:
    // Runs the program's start-up on this application and waits for "Ready" and
    // the live picture; checks the statuses and modes on the way.
    void StartProgram();
    // Closes the window inside the program's own loop, as the operator does, and
    // takes the program down; the loop's and Finish's result.
    int CloseProgram();
    // Fresh settings: the recordings folder, the recorder's spacing and, when
    // given, a stored calibration.
    void WriteSettings(const QList<QPoint>& calibration = {});

    Kelvaro* Window() const { return _program->GetWindow(); }
    KelvaroController* Controller() const { return _program->GetController(); }
    template <typename T>
    T* Control(const char* name) const
    {
        T* control = Window()->findChild<T*>(QString::fromLatin1(name));
        if (!control)
            qWarning("no control %s", name);
        return control;
    }
    QString Text(const char* label) const { return Control<QLabel>(label)->text(); }
    // The frame view in the named layout of the form.
    VideoFrameWidget* View(const char* layout) const;
    VideoFrameWidget* LiveView() const { return View("PreviewFrameLayout"); }
    VideoFrameWidget* PlaybackView() const { return View("PlaybackFrameLayout"); }
    // Where the view shows the picture's pixel, in its viewport, scrolled into sight.
    QPoint ViewportPoint(VideoFrameWidget* view, const QPoint& pixel) const;
    // A left click on the picture at that pixel; the view must report that pixel.
    void ClickPicture(VideoFrameWidget* view, const QPoint& pixel);
    void Click(const char* button);
    void ClickCheckBox(const char* name);
    void CalibrateByClicks();
    void CheckCalibrationShown(const QList<QPoint>& clicks);
    void StartSending(const char* button);
    // Waits for the line at the scoreboard's end and takes it off.
    void ExpectOnBoard(const QString& line);

    std::unique_ptr<Hv::Gige::GigeRuntime> _runtime;
    std::unique_ptr<Hv::Gige::Sim::SimulatedSegment> _segment;
    Hv::Gige::Sim::SimulatedCamera* _camera = nullptr;
    std::unique_ptr<QTemporaryDir> _folder;
    std::unique_ptr<Test::PtyPair> _line;
    QString _recordings;
    std::unique_ptr<KelvaroProgram> _program;
    std::unique_ptr<EndToEnd::ControllerWatch> _watch;
    // Texts of the modal dialogs that came up (each is answered No / closed).
    QStringList _dialogs;
    QTimer _dialogAnswer;
    // The result of the track click in the first run, for the restart.
    int _firstResult = 0;
};

void tst_KelvaroEndToEnd::initTestCase()
{
    // The timing network modules on loopback; the camera layer follows below.
    Test::PrepareApplicationTests();
    ConnectWarnings::Install();

    // The distance rule on its own example: reference x = 100, scale x = 300.
    const QList<QPoint> example{QPoint(100, 0), QPoint(100, 1000), QPoint(300, 1000), QPoint(300, 0)};
    QCOMPARE(Distance(example, 200, 500), -100);
    QCOMPARE(Distance(example, 50, 500), 50);
    QCOMPARE(Distance(example, 100, 500), 0);

    _folder.reset(new QTemporaryDir);
    QVERIFY(_folder->isValid());
    _recordings = _folder->path() + QStringLiteral("/recordings");
    QVERIFY(QDir().mkpath(_recordings));

    // The camera layer on loopback too, on this process's segment.
    _runtime.reset(new Hv::Gige::GigeRuntime());
    _segment.reset(new Hv::Gige::Sim::SimulatedSegment());
    Hv::Gige::GigeNetwork::SetInterfaceSetting({_segment->GetInterfaceSetting()});

    if (!Test::PtyPair::Available())
        QSKIP("socat is not installed");
    _line.reset(new Test::PtyPair(_folder->path()));
    QVERIFY(_line->Start());
    qputenv("KELVARO_SCOREBOARD_PORT", _line->link.toLocal8Bit());

    // A question would wait in its own loop for ever: note it and say No.
    _dialogAnswer.setInterval(200);
    connect(&_dialogAnswer, &QTimer::timeout, this,
            [this]
            {
                if (QWidget* modal = QApplication::activeModalWidget())
                {
                    auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                    _dialogs << (label ? label->text() : modal->windowTitle());
                    modal->close();
                }
            });
    _dialogAnswer.start();
}

void tst_KelvaroEndToEnd::init()
{
    _dialogs.clear();
    _line->received.clear();
    // A camera of its own for each run: its scene counts frames from its first
    // acquisition, and the foot stays out of the picture until a test calls it.
    Hv::Gige::Sim::CameraSetup setup = Hv::Gige::Sim::CameraSetup::Basler(QString::fromLatin1(CameraSerial));
    setup.FootFrame = 1 << 30;
    _camera = _segment->AddCamera(setup);
    QVERIFY(_camera);
}

void tst_KelvaroEndToEnd::cleanup()
{
    // After a failure: the program's own failure-path teardown.
    _program.reset();
    _watch.reset();
    if (_camera)
        _segment->RemoveCamera(_camera);
    _camera = nullptr;
    QVERIFY2(_dialogs.isEmpty(), qPrintable(_dialogs.join(QStringLiteral(" | "))));
    const QStringList warnings = ConnectWarnings::Take();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QStringLiteral("\n"))));
}

void tst_KelvaroEndToEnd::cleanupTestCase()
{
    _program.reset();
    _line.reset();
    _segment.reset();
    Hv::Gige::GigeNetwork::SetInterfaceSetting({});
    _runtime.reset();
}

// ---------------------------------------------------------------- the runs

void tst_KelvaroEndToEnd::calibrateByClicksAndMeasure()
{
    WriteSettings();
    const QString settingsPath = Hv::Entity::Bucket::GetSettingsFilePath();
    const QByteArray writtenBefore = [&] {
        QFile file(settingsPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    StartProgram();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Text("CalibratioStatusLabel"), QStringLiteral("Not calibrated"));
    QCOMPARE(Text("CalibrationDataLabel"), QStringLiteral("Calibration required to measure the distance."));

    CalibrateByClicks();
    if (QTest::currentTestFailed())
        return;
    CheckCalibrationShown(CalibrationClicks());
    if (QTest::currentTestFailed())
        return;

    // Sending on; a click on the track goes to the board and to the information bar.
    StartSending("CommunicationControlStreamButton");
    if (QTest::currentTestFailed())
        return;
    const int result = Distance(CalibrationClicks(), scene.TrackPoint().x(), scene.TrackPoint().y());
    QVERIFY(result != 0);
    ClickPicture(LiveView(), scene.TrackPoint());
    ExpectOnBoard(Line(result));
    QTRY_COMPARE_WITH_TIMEOUT(Text("CalibrationDataLabel"), QString::number(result), Patience);
    _firstResult = result;

    // A hover measures and shows, but sends nothing: the next line on the board is
    // the clear asked for after it.
    VideoFrameWidget* live = LiveView();
    const QPoint hover = scene.TrackPoint() + QPoint(scene.Width() / 10, 0);
    QSignalSpy actions(Window(), &GeneralView::NewStreamAction);
    QWidget* viewport = live->findChild<QGraphicsView*>(QStringLiteral("ImageView"))->viewport();
    const QPoint over = ViewportPoint(live, hover);
    QMouseEvent moved(QEvent::MouseMove, over, viewport->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &moved);
    QTRY_VERIFY_WITH_TIMEOUT(!actions.isEmpty(), Patience);
    const ControlFrame move = actions.last().at(0).value<ControlFrame>();
    QCOMPARE(int(move.Type), int(Hv::Entity::ControlFrameType::Move));
    QCOMPARE(move.Data.GetInt(QStringLiteral("X")), hover.x());
    QTRY_COMPARE_WITH_TIMEOUT(Text("CalibrationDataLabel"),
                              QString::number(Distance(CalibrationClicks(), hover.x(), hover.y())), Patience);
    // The clear button is on the "Measurement" tab.
    auto* tabs = Control<QTabWidget>("DistanceMeasurementTabs");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(1).center());
    QCOMPARE(tabs->currentIndex(), 1);
    Click("ClearBoardButton");
    ExpectOnBoard(QStringLiteral("CLEAR\r\n"));

    // Written back once, when the controller goes: not at the calibration.
    {
        QFile file(settingsPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), writtenBefore);
    }
    QCOMPARE(CloseProgram(), 0);
    QSettings stored(settingsPath, QSettings::IniFormat);
    stored.beginGroup(QStringLiteral("Calibration"));
    const QList<QPoint> clicks = CalibrationClicks();
    const QStringList keys{"RX0", "RY0", "RX1", "RY1", "SX0", "SY0", "SX1", "SY1"};
    const QList<int> values{clicks[0].x(), clicks[0].y(), clicks[1].x(), clicks[1].y(),
                            clicks[2].x(), clicks[2].y(), clicks[3].x(), clicks[3].y()};
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(stored.value(keys[i]).toString(), QString::number(values[i]));
}

void tst_KelvaroEndToEnd::restartComesUpCalibrated()
{
    QVERIFY2(_firstResult != 0, "runs after the first run, from the settings it wrote");
    StartProgram();
    if (QTest::currentTestFailed())
        return;
    // Calibrated from the settings alone: no click, no prompt.
    QTRY_COMPARE_WITH_TIMEOUT(Text("CalibratioStatusLabel"), QStringLiteral("Calibrated"), Patience);
    CheckCalibrationShown(CalibrationClicks());
    if (QTest::currentTestFailed())
        return;
    StartSending("CommunicationControlStreamButton");
    if (QTest::currentTestFailed())
        return;
    ClickPicture(LiveView(), scene.TrackPoint());
    ExpectOnBoard(Line(_firstResult));
    QCOMPARE(CloseProgram(), 0);
}

void tst_KelvaroEndToEnd::motionRecordsAClipThatPlaysFrameByFrame()
{
    // The stored calibration spans the rows where the foot lands: the detection band.
    WriteSettings(CalibrationClicks());
    StartProgram();
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(Text("CalibratioStatusLabel"), QStringLiteral("Calibrated"), Patience);
    QTRY_COMPARE_WITH_TIMEOUT(_watch->timeSpacing, TimeSpacing, Patience);

    // Detection on and armed; the background learned (20 frames) before the foot comes.
    ClickCheckBox("MotionDetectionCheckbox");
    QTRY_VERIFY_WITH_TIMEOUT(Control<QCheckBox>("MotionDetectionCheckbox")->isChecked(), Patience);
    Click("btnRecordingArmMotionDetection");
    QTRY_VERIFY_WITH_TIMEOUT(_watch->armedReports > 0, Patience);
    const int reports = _watch->motionReports;
    QTRY_VERIFY_WITH_TIMEOUT(_watch->motionReports > reports + 25, Patience);
    _camera->SetFootFrame(int(_camera->GetFramesSent()) + 10);

    QTRY_VERIFY_WITH_TIMEOUT(_watch->statuses.contains(ApplicationStatus::Recording), Patience);
    QTRY_VERIFY_WITH_TIMEOUT(!_watch->recordingPath.isEmpty(), Patience);
    const QString path = _watch->recordingPath;
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).isFile(), Patience);
    // <BaseDir>/<yyyy.MM.dd>/<yyyy.MM.dd HH.mm.ss>.kel
    const QRegularExpression name(QStringLiteral("^(\\d{4}\\.\\d{2}\\.\\d{2})/(\\d{4}\\.\\d{2}\\.\\d{2}) "
                                                 "\\d{2}\\.\\d{2}\\.\\d{2}\\.kel$"));
    const QRegularExpressionMatch match = name.match(QDir(_recordings).relativeFilePath(path));
    QVERIFY2(match.hasMatch(), qPrintable(path));
    QCOMPARE(match.captured(1), match.captured(2));
    QVERIFY(QDateTime::fromString(QFileInfo(path).completeBaseName(), QStringLiteral("yyyy.MM.dd HH.mm.ss")).isValid());

    // The motion ends, the recorder finishes the clip and the window opens it on
    // "Measurement", sought to the motion's start.
    QTRY_VERIFY_WITH_TIMEOUT(_watch->motionEnd != 0, Patience);
    QTRY_COMPARE_WITH_TIMEOUT(Control<QTabWidget>("DistanceMeasurementTabs")->currentIndex(), 1, Patience);
    QTRY_COMPARE_WITH_TIMEOUT(Text("PlaybackFileNameLabel"), path, Patience);
    QTRY_COMPARE_WITH_TIMEOUT(_watch->seekOnOpen.size(), 1, Patience);
    const quint64 motionStart = _watch->seekOnOpen.first();
    QTRY_VERIFY_WITH_TIMEOUT(!_watch->playback.isEmpty(), Patience);
    // Opening may show the first frame before the window's seek to the motion's
    // start brings its frame.
    const auto sought = [this]
    {
        return std::find_if(_watch->playback.cbegin(), _watch->playback.cend(),
                            [](const EndToEnd::PlayedFrame& frame) { return frame.Id > 0; });
    };
    QTRY_VERIFY2_WITH_TIMEOUT(sought() != _watch->playback.cend(), qPrintable(Played(_watch->playback)), Patience);
    const EndToEnd::PlayedFrame opened = *sought();
    for (auto frame = _watch->playback.cbegin(); frame != sought(); ++frame)
        QCOMPARE(frame->Id, qint64(0));
    QVERIFY(opened.FootLanded);

    // First frame, then F6 through every frame of the clip. The window steps from
    // the frame it shows, and it hears a frame after this watch does: each key
    // waits until the window shows the frame the controller sent.
    auto* slider = Control<QSlider>("PlaybackSlider");
    QTRY_VERIFY_WITH_TIMEOUT(slider->maximum() > 0, Patience);
    const int last = slider->maximum();
    const auto shown = [this, slider](int id)
    { return !_watch->playback.isEmpty() && _watch->playback.last().Id == id && slider->value() == id; };
    _watch->playback.clear();
    Click("PlaybackFirstFrameButton");
    QTRY_VERIFY2_WITH_TIMEOUT(shown(0), qPrintable(Played(_watch->playback)), Patience);
    QList<EndToEnd::PlayedFrame> walk{_watch->playback.last()};
    for (int k = 1; k <= last; ++k)
    {
        QTest::keyClick(Window(), Qt::Key_F6);
        QTRY_VERIFY2_WITH_TIMEOUT(shown(k), qPrintable(Played(_watch->playback)), Patience);
        walk << _watch->playback.last();
    }
    // At the end F6 asks for nothing more; F5 steps back, and the last frame button forward.
    QTest::keyClick(Window(), Qt::Key_F5);
    QTRY_VERIFY2_WITH_TIMEOUT(shown(last - 1), qPrintable(Played(_watch->playback)), Patience);
    QCOMPARE(_watch->playback.last().Time, walk[last - 1].Time);
    Click("PlaybackLastFrameButton");
    QTRY_VERIFY2_WITH_TIMEOUT(shown(last), qPrintable(Played(_watch->playback)), Patience);
    QCOMPARE(_watch->playback.last().Time, walk[last].Time);

    // Frame k is the k-th camera frame of the clip's span, with its own capture
    // time: none the program got is left out or comes twice. The camera's own
    // spacing is about one frame period; one that a loaded machine lost on the way
    // from the camera never reached the program and is no gap of the recording.
    int landing = -1;
    for (int k = 0; k <= last; ++k)
    {
        QCOMPARE(walk[k].Id, qint64(k));
        QVERIFY2(_watch->liveTimes.contains(walk[k].Time), qPrintable(QString::number(k)));
        if (k > 0)
            QVERIFY2(qint64(walk[k].Time) - qint64(walk[k - 1].Time) > FramePeriod / 2,
                     qPrintable(QString::number(k)));
        if (landing < 0 && walk[k].FootLanded)
            landing = k;
    }
    int captured = 0;
    for (const quint64 time : qAsConst(_watch->liveTimes))
        captured += time >= walk.first().Time && time <= walk.last().Time ? 1 : 0;
    QCOMPARE(captured, walk.size());
    // The foot lands within the clip and stays; the clip opened on the frame of the
    // motion's start: the landing one or, as late as the detection came, a later one.
    QVERIFY(landing > 0);
    QVERIFY(walk.last().FootLanded);
    const int openedAt = int(opened.Id);
    QCOMPARE(opened.Time, walk[openedAt].Time);
    QVERIFY(openedAt >= landing);
    QVERIFY(walk[openedAt].Time <= motionStart + quint64(FramePeriod / 2));
    QVERIFY(openedAt == last || walk[openedAt + 1].Time + quint64(FramePeriod / 2) > motionStart);
    // The spacing before the start: the clip begins with the first frame the program
    // got that was captured less than the spacing before it.
    const qint64 before = qint64(motionStart) - qint64(walk.first().Time);
    QVERIFY2(before < TimeSpacing, qPrintable(QString::number(before)));
    quint64 earlier = 0;
    for (const quint64 time : qAsConst(_watch->liveTimes))
        if (time < walk.first().Time)
            earlier = qMax(earlier, time);
    QVERIFY2(earlier == 0 || qint64(motionStart) - qint64(earlier) >= TimeSpacing,
             qPrintable(QStringLiteral("%1 us before the start").arg(qint64(motionStart) - qint64(earlier))));
    // After the end: the recorder goes on for the spacing after the frame the motion
    // ended on, or after the latest frame it has been handed when that is later, and
    // the first frame after that is no longer in the clip.
    int end = openedAt;
    while (end < last && qint64(walk[end + 1].Time) <= _watch->motionEnd)
        ++end;
    QVERIFY2(end > openedAt, qPrintable(QStringLiteral("%1 of %2").arg(end).arg(last)));
    const auto later = [this, &walk]
    {
        quint64 next = 0;
        for (const quint64 time : qAsConst(_watch->liveTimes))
            if (time > walk.last().Time && (next == 0 || time < next))
                next = time;
        return next;
    };
    QTRY_VERIFY_WITH_TIMEOUT(later() != 0, Patience);
    const quint64 next = later();
    const bool counted = std::any_of(walk.cbegin(), walk.cend(),
                                     [&walk, next](const EndToEnd::PlayedFrame& frame)
                                     {
                                         const quint64 stop = frame.Time + quint64(TimeSpacing);
                                         return walk.last().Time <= stop && stop < next;
                                     });
    QVERIFY2(counted, qPrintable(QStringLiteral("the clip ends at %1, the next frame at %2")
                                     .arg(walk.last().Time)
                                     .arg(next)));
    // However late frames reach the recorder on a busy machine, the clip reaches the
    // spacing past the motion's end, judged by capture times: it holds every frame the
    // program got up to then.
    const quint64 reach = _watch->motionEndCaptured + quint64(TimeSpacing);
    QVERIFY(_watch->motionEndCaptured != 0);
    QVERIFY2(next > reach,
             qPrintable(QStringLiteral("the clip ends at %1, the next frame at %2, the end shown at %3")
                            .arg(walk.last().Time)
                            .arg(next)
                            .arg(_watch->motionEndCaptured)));

    // A click on the footprint in the playback sends its distance.
    StartSending("CommunicationControlPlaybackButton");
    if (QTest::currentTestFailed())
        return;
    ClickPicture(PlaybackView(), scene.FootToe());
    ExpectOnBoard(Line(Distance(CalibrationClicks(), scene.FootToe().x(), scene.FootToe().y())));
    QCOMPARE(CloseProgram(), 0);
}

// ---------------------------------------------------------------- helpers

void tst_KelvaroEndToEnd::StartProgram()
{
    _watch.reset(new EndToEnd::ControllerWatch());
    _program.reset(new KelvaroProgram());
    EndToEnd::ControllerWatch* watch = _watch.get();
    _program->makeController = [watch]
    {
        auto* controller = new KelvaroController();
        watch->Watch(controller);
        return controller;
    };
    _program->Start();
    QVERIFY(Window()->isVisible());

    QTRY_VERIFY_WITH_TIMEOUT(_watch->statuses.contains(ApplicationStatus::Ready), Patience);
    const QList<ApplicationStatus> upToReady = _watch->statuses.mid(0, _watch->statuses.indexOf(ApplicationStatus::Ready) + 1);
    QCOMPARE(upToReady, QList<ApplicationStatus>({ApplicationStatus::CheckEnvironment, ApplicationStatus::CreatingModules,
                                                  ApplicationStatus::ConnectingModules,
                                                  ApplicationStatus::InitializingEnvironment,
                                                  ApplicationStatus::StartApplication,
                                                  ApplicationStatus::StartApplication, ApplicationStatus::Ready}));
    // Up to online: a machine too busy for the camera's heartbeat may reconnect it later.
    QCOMPARE(_watch->modes.mid(0, _watch->modes.indexOf(ApplicationMode::Online) + 1),
             QList<ApplicationMode>({ApplicationMode::Initialization, ApplicationMode::Online}));

    // The live picture: frames from the camera, shown on the live view.
    QTRY_VERIFY_WITH_TIMEOUT(_watch->liveFrames >= 5, Patience);
    QCOMPARE(_watch->liveWidth, EndToEnd::FrameWidth);
    QCOMPARE(_watch->liveHeight, EndToEnd::FrameHeight);
    QTRY_VERIFY_WITH_TIMEOUT(ShowsTheScene(Shown(LiveView())), Patience);
    const QStringList warnings = ConnectWarnings::Take();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QStringLiteral("\n"))));
}

int tst_KelvaroEndToEnd::CloseProgram()
{
    Kelvaro* window = Window();
    QTimer::singleShot(0, window, [window] { window->close(); });
    // Only a controller that never reports Closed lets this fire.
    QTimer stuck;
    stuck.setSingleShot(true);
    connect(&stuck, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
    stuck.start(Patience);
    const int result = _program->Finish(QApplication::exec());
    _program.reset();
    if (_watch->closed != 1)
    {
        qWarning("Closed reported %d times", _watch->closed);
        return -1;
    }
    return result;
}

void tst_KelvaroEndToEnd::WriteSettings(const QList<QPoint>& calibration)
{
    const QString path = Hv::Entity::Bucket::GetSettingsFilePath();
    QFile::remove(path);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QSettings settings(path, QSettings::IniFormat);
    for (const char* category : {"Recording", "Playback", "Inspection", "Preview"})
        settings.setValue(QStringLiteral("%1/BaseDir").arg(QLatin1String(category)), _recordings);
    settings.setValue(QStringLiteral("Recording/TimeSpacing"), QString::number(TimeSpacing));
    if (calibration.size() == 4)
    {
        const QStringList keys{"RX0", "RY0", "RX1", "RY1", "SX0", "SY0", "SX1", "SY1"};
        for (int i = 0; i < 4; ++i)
        {
            settings.setValue(QStringLiteral("Calibration/") + keys[2 * i], QString::number(calibration[i].x()));
            settings.setValue(QStringLiteral("Calibration/") + keys[2 * i + 1], QString::number(calibration[i].y()));
        }
    }
    settings.sync();
    QCOMPARE(settings.status(), QSettings::NoError);
}

VideoFrameWidget* tst_KelvaroEndToEnd::View(const char* layout) const
{
    auto* frameLayout = Window()->findChild<QLayout*>(QString::fromLatin1(layout));
    if (!frameLayout)
        return nullptr;
    for (int i = 0; i < frameLayout->count(); ++i)
        if (auto* view = qobject_cast<VideoFrameWidget*>(frameLayout->itemAt(i)->widget()))
            return view;
    return nullptr;
}

QPoint tst_KelvaroEndToEnd::ViewportPoint(VideoFrameWidget* view, const QPoint& pixel) const
{
    auto* image = view->findChild<QGraphicsView*>(QStringLiteral("ImageView"));
    // The scene is the picture as drawn, so its width over the frame's is the zoom.
    const double scale = image->sceneRect().width() / EndToEnd::FrameWidth;
    // At 1:1 a pixel is its own scene point; zoomed, aim at the pixel's middle.
    const QPointF scene = qFuzzyCompare(scale, 1.0) ? QPointF(pixel)
                                                    : QPointF((pixel.x() + 0.5) * scale, (pixel.y() + 0.5) * scale);
    image->ensureVisible(QRectF(scene, QSizeF(1.0, 1.0)), 20, 20);
    return image->mapFromScene(scene);
}

void tst_KelvaroEndToEnd::ClickPicture(VideoFrameWidget* view, const QPoint& pixel)
{
    QVERIFY(view);
    const bool live = view == LiveView();
    QSignalSpy actions(Window(), live ? &GeneralView::NewStreamAction : &GeneralView::NewPlaybackAction);
    auto* image = view->findChild<QGraphicsView*>(QStringLiteral("ImageView"));
    QVERIFY(image && image->isVisible());
    QTest::mouseClick(image->viewport(), Qt::LeftButton, Qt::NoModifier, ViewportPoint(view, pixel));
    QVERIFY(!actions.isEmpty());
    const ControlFrame click = actions.last().at(0).value<ControlFrame>();
    QCOMPARE(int(click.Type), int(Hv::Entity::ControlFrameType::Click));
    QCOMPARE(QPoint(click.Data.GetInt(QStringLiteral("X")), click.Data.GetInt(QStringLiteral("Y"))), pixel);
}

void tst_KelvaroEndToEnd::Click(const char* name)
{
    auto* button = Control<QAbstractButton>(name);
    QVERIFY(button);
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled() && button->isVisible(), Patience);
    QTest::mouseClick(button, Qt::LeftButton);
}

void tst_KelvaroEndToEnd::ClickCheckBox(const char* name)
{
    auto* box = Control<QCheckBox>(name);
    QVERIFY(box);
    QTRY_VERIFY_WITH_TIMEOUT(box->isEnabled() && box->isVisible(), Patience);
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

void tst_KelvaroEndToEnd::CalibrateByClicks()
{
    Click("CalibrateCalculatorStreamButton");
    QTRY_COMPARE_WITH_TIMEOUT(Text("CalibratioStatusLabel"), QStringLiteral("Calibrating"), Patience);
    const QStringList prompts{"Top reference point", "Bottom reference point", "Top scaling point",
                              "Bottom scaling point"};
    const QList<QPoint> clicks = CalibrationClicks();
    for (int i = 0; i < clicks.size(); ++i)
    {
        QTRY_COMPARE_WITH_TIMEOUT(Text("CalibrationDataLabel"), prompts[i], Patience);
        ClickPicture(LiveView(), clicks[i]);
        if (QTest::currentTestFailed())
            return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(Text("CalibratioStatusLabel"), QStringLiteral("Calibrated"), Patience);
    QCOMPARE(Text("CalibrationDataLabel"),
             QStringLiteral("Move on the image to measure the distance. Click to send the distance to the scoreboard."));
}

void tst_KelvaroEndToEnd::CheckCalibrationShown(const QList<QPoint>& clicks)
{
    QCOMPARE(Controller()->GetCalibrationStatus(), ModuleStatus::Ready);
    // The two lines the live view draws are the clicked ones.
    const DeviceMeta lines = Controller()->GetCalibrationPoints();
    QCOMPARE(lines.Items.size(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const DeviceMetaLine line(lines.Items.at(i));
        QCOMPARE(int(line.Category), i + 1);
        QCOMPARE(QLine(line.X0, line.Y0, line.X1, line.Y1), QLine(clicks[2 * i], clicks[2 * i + 1]));
    }
    // Drawn over the picture: the reference line red, the scale line blue, at their middles.
    const QPoint reference = (clicks[0] + clicks[1]) / 2;
    const QPoint scale = (clicks[2] + clicks[3]) / 2;
    QTRY_VERIFY_WITH_TIMEOUT(IsColour(Shown(LiveView()).pixel(reference), 255, 0, 0), Patience);
    QTRY_VERIFY_WITH_TIMEOUT(IsColour(Shown(LiveView()).pixel(scale), 0, 0, 255), Patience);
}

void tst_KelvaroEndToEnd::StartSending(const char* button)
{
    Click(button);
    QTRY_COMPARE_WITH_TIMEOUT(Controller()->GetCommunicationStatus(), ModuleStatus::Running, Patience);
    QTRY_COMPARE_WITH_TIMEOUT(Control<QAbstractButton>(button)->toolTip(),
                              QStringLiteral("Stop sending take-off result to the scoreboard"), Patience);
}

void tst_KelvaroEndToEnd::ExpectOnBoard(const QString& line)
{
    QTRY_VERIFY_WITH_TIMEOUT(_line->received.contains('\n'), Patience);
    const int end = _line->received.indexOf('\n') + 1;
    QCOMPARE(QString::fromLatin1(_line->received.left(end)), line);
    _line->received.remove(0, end);
}

QTEST_MAIN(tst_KelvaroEndToEnd)
#include "tst_KelvaroEndToEnd.moc"
