// The form's camera, recording and playback controls on real widgets
// (offscreen): reports shown without echo, operator edits converted, the
// recording and playback buttons kept in step with the states the controller
// reports, seeks from buttons, slider, keys, wheel and the time field, and long
// paths shortened to the room the window gives them.

#include "ViewTestSupport.h"

#include "ElidedComboBox.h"
#include "ElidedLabel.h"
#include "tool/Initializer.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <ctime>

using Hv::Enum::ModuleStatus;
using Hv::Setting::VideoProcessorSettings;
using Hv::Setting::VideoSettings;

// Each test builds on a fresh view and controller double, drives the view through its report slots
// or its real widgets, and then checks two things: what the widgets show and which signals the
// view sent. Spies are created after the setup steps, so signals caused by preparing a test are
// not counted.
class tst_WindowControls : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once, then init() and cleanup() around every test function and
    // every data row, so rows share no widget state.
    void initTestCase();
    void init();
    void cleanup();

    void ReportsShownWithoutEcho_data();
    void ReportsShownWithoutEcho();
    void OperatorEditsSendConverted_data();
    void OperatorEditsSendConverted();
    void LiveLevelsReachPlayback();
    void StrictFlagsAndDefaults();
    void WhiteBalanceDisablesUntilCameraSaysOff();
    void MotionParametersToHooks_data();
    void MotionParametersToHooks();

    void DurationToTime_data();
    void DurationToTime();
    void RecordingControls_data();
    void RecordingControls();
    void RecordingControlsReadController();
    void StreamAndControlledButtons_data();
    void StreamAndControlledButtons();
    void RecordingParametersShown();
    void RecordingFileNameOpensPlayback();
    void LongPathsShortenedInTheMiddle_data();
    void LongPathsShortenedInTheMiddle();

    void TransportByFrameCount_data();
    void TransportByFrameCount();
    void ButtonsSeek();
    void PlayButtonsFollowStatus();
    void DirectionIcons_data();
    void DirectionIcons();
    void DragBurstSeeksOnce();
    void KeysAndWheel_data();
    void KeysAndWheel();
    void TimeFieldSeek_data();
    void TimeFieldSeek();
    void SeekOnOpenOnce();
    void PlayedFrameMovesSliderWithoutSeek();
    void PlaybackStatus();

private:
    // Looks a child widget up by object name and type at any depth. A miss returns null after a
    // warning that gives the type and name; callers use the result unchecked, so that warning is
    // what identifies a renamed widget.
    template <typename T> T* Find(const char* name)
    {
        T* widget = _view->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qWarning("no %s named %s", T::staticMetaObject.className(), name);
        return widget;
    }
    // Reports a playback file of this many frames to the view. The playback tests call it first,
    // because the frame count sets the slider's range and thereby which transport controls are
    // usable.
    void OpenFile(int frames);

    // Both objects are owned by the fixture and live from init() to cleanup(). The view is given
    // the controller pointer, so the controller has to outlive it.
    ViewControllerDouble* _controller = nullptr;
    ExposedView* _view = nullptr;
};

void tst_WindowControls::initTestCase()
{
    // Redirects the standard settings and data locations to test ones, so a run neither reads nor
    // overwrites the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    // Fixes the local time zone, so that a conversion to local time gives the same text on every
    // machine.
    qputenv("TZ", "UTC");
    // Makes the C library read the changed TZ; setting the variable alone need not affect a zone
    // already loaded.
    tzset();
    Hv::Tool::Initializer::RegisterTypes();
    // Installed before the first init(), so that warnings raised while a view is being built are
    // collected as well; cleanup() takes them after each test.
    ConnectWarnings::Install();
}

// A new pair for each data row: values typed, tabs chosen and widgets disabled in one row cannot
// carry over into the next.
void tst_WindowControls::init()
{
    _controller = new ViewControllerDouble();
    _view = new ExposedView();
    // Connected here, before a test body creates its spies, so whatever the view emits while it
    // takes the controller stays out of the tests' counts.
    _view->SetController(_controller);
}

void tst_WindowControls::cleanup()
{
    // The view goes first because it was given the controller; the other order would leave it with
    // a dangling pointer during its own destruction.
    delete _view;
    _view = nullptr;
    delete _controller;
    _controller = nullptr;
    // Taken after both deletions, so warnings from tearing down are included. A leftover warning
    // fails the row that caused it, even if the row's own checks passed.
    const QStringList warnings = ConnectWarnings::Take();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

// ---------------------------------------------------------------- editors

void tst_WindowControls::ReportsShownWithoutEcho_data()
{
    // The report column picks the slot, and key and value form a report with that single entry.
    // Shown is in the editor's own unit; for a check box 1.0 means ticked.
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<double>("shown");

    // Reports carry microseconds and the editor shows milliseconds: 800 / 1000 = 0.8.
    QTest::newRow("camera exposure 800us") << "camera"
                                           << "Exposure"
                                           << "800"
                                           << "PreviewExposureDoubleSpinBox" << 0.8;
    QTest::newRow("camera exposure 2010us") << "camera"
                                            << "Exposure"
                                            << "2010"
                                            << "PreviewExposureDoubleSpinBox" << 2.01;
    QTest::newRow("camera framerate") << "camera"
                                      << "Framerate"
                                      << "25"
                                      << "PreviewFramerateSpinBox" << 25.0;
    QTest::newRow("camera gain") << "camera"
                                 << "Gain"
                                 << "6.5"
                                 << "PreviewGainDoubleSpinBox" << 6.5;
    // Flags arrive as text, so "true" has to be read as a boolean before the box is ticked.
    QTest::newRow("camera gain auto") << "camera"
                                      << "GainAuto"
                                      << "true"
                                      << "previewGainAutoCheckbox" << 1.0;
    QTest::newRow("camera red") << "camera"
                                << "GainRed"
                                << "1.75"
                                << "PreviewGainRedDoubleSpinBox" << 1.75;
    QTest::newRow("camera blue") << "camera"
                                 << "GainBlue"
                                 << "2.25"
                                 << "PreviewGainBlueDoubleSpinBox" << 2.25;
    QTest::newRow("camera black level") << "camera"
                                        << "BlackLevel"
                                        << "3.5"
                                        << "PreviewBlackLevelDoubleSpinBox" << 3.5;
    QTest::newRow("camera gamma") << "camera"
                                  << "Gamma"
                                  << "true"
                                  << "PreviewGammaCheckbox" << 1.0;
    // The editor stops at 2000, so a report of 2048 shows as 2000. Sending that clamped value back
    // would change the stream's width without the operator having asked for it.
    QTest::newRow("stream width 2048 clamped, not echoed") << "stream"
                                                           << "Width"
                                                           << "2048"
                                                           << "PreviewWidthSpinBox" << 2000.0;
    QTest::newRow("stream height") << "stream"
                                   << "Height"
                                   << "600"
                                   << "PreviewHeightSpinBox" << 600.0;
    QTest::newRow("stream brightness") << "stream"
                                       << "Brightness"
                                       << "12"
                                       << "PreviewBrightnessSpinBox" << 12.0;
    QTest::newRow("stream contrast") << "stream"
                                     << "Contrast"
                                     << "150"
                                     << "PreviewContrastSpinBox" << 150.0;
    // The stream's report fills the same exposure editor as the camera's, with the same
    // conversion: 1500 microseconds show as 1.5.
    QTest::newRow("stream exposure") << "stream"
                                     << "Exposure"
                                     << "1500"
                                     << "PreviewExposureDoubleSpinBox" << 1.5;
    QTest::newRow("stream gain") << "stream"
                                 << "Gain"
                                 << "4"
                                 << "PreviewGainDoubleSpinBox" << 4.0;
    QTest::newRow("stream gamma") << "stream"
                                  << "Gamma"
                                  << "true"
                                  << "PreviewGammaCheckbox" << 1.0;
    // The spacing is reported in microseconds but edited in seconds: 4100000 / 1000000 = 4.1.
    QTest::newRow("recording spacing 4.1s") << "recording"
                                            << "TimeSpacing"
                                            << "4100000"
                                            << "RecordingTimeSpacingDoubleSpinBox" << 4.1;
    // The report has an entry, but not TimeSpacing; the editor must then read 2.0 rather than 0.
    QTest::newRow("recording spacing missing") << "recording"
                                               << "Other"
                                               << "1"
                                               << "RecordingTimeSpacingDoubleSpinBox" << 2.0;
}

void tst_WindowControls::ReportsShownWithoutEcho()
{
    QFETCH(QString, report);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, editor);
    QFETCH(double, shown);

    // Listens to the view's signals from before the report, so an echo sent while the report is
    // being shown is caught.
    ViewSignalSpies all(_view);
    Hv::Entity::Bucket bucket;
    bucket.Add(key, value);
    // A camera report is wrapped in VideoSettings, the other two in VideoProcessorSettings, so the
    // same key can reach the view by different paths.
    if (report == QLatin1String("camera"))
        _view->OnCameraParametersChanged(VideoSettings(bucket));
    else if (report == QLatin1String("stream"))
        _view->OnStreamingParametersChanged(VideoProcessorSettings(bucket));
    else
        _view->OnRecordingParametersChanged(VideoProcessorSettings(bucket));

    // Looked up as a plain QWidget because the editor's type differs from row to row; the casts
    // below find out which it is.
    QWidget* widget = _view->findChild<QWidget*>(editor);
    QVERIFY(widget);
    // The two spin box classes are siblings, neither derived from the other, so each needs its own
    // cast; what is left is a check box. QCOMPARE compares doubles with a small tolerance, so 2.01
    // need not match to the last bit.
    if (auto* box = qobject_cast<QDoubleSpinBox*>(widget))
        QCOMPARE(box->value(), shown);
    else if (auto* spin = qobject_cast<QSpinBox*>(widget))
        QCOMPARE(double(spin->value()), shown);
    else
        QCOMPARE(qobject_cast<QCheckBox*>(widget)->isChecked(), shown != 0.0);
    // The live levels are handed on to playback on purpose; nothing else goes back.
    QCOMPARE(
        all.Emitted({QStringLiteral("PlaybackBrightnessChanged"), QStringLiteral("PlaybackContrastChanged")}),
        QStringList());
}

void tst_WindowControls::OperatorEditsSendConverted_data()
{
    // Typed is in the editor's unit, sent is the argument the signal must carry, so a row states
    // the whole conversion.
    QTest::addColumn<QString>("editor");
    QTest::addColumn<double>("typed");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QVariant>("sent");

    QTest::newRow("exposure 1.5ms") << "PreviewExposureDoubleSpinBox" << 1.5 << "VideoExposureChanged"
                                    << QVariant(1500);
    // In floating point 2.01 * 1000 is 2009.9999999999998. Cutting off the fraction would send
    // 2009, so the conversion has to round to give 2010.
    QTest::newRow("exposure 2.01ms rounds")
        << "PreviewExposureDoubleSpinBox" << 2.01 << "VideoExposureChanged" << QVariant(2010);
    QTest::newRow("spacing 2.5s") << "RecordingTimeSpacingDoubleSpinBox" << 2.5 << "VideoSpacingChanged"
                                  << QVariant(2500000);
    // The same trap with seconds: 4.1 * 1000000 comes out just below 4100000, and truncation would
    // send 4099999.
    QTest::newRow("spacing 4.1s rounds")
        << "RecordingTimeSpacingDoubleSpinBox" << 4.1 << "VideoSpacingChanged" << QVariant(4100000);
    QTest::newRow("width") << "PreviewWidthSpinBox" << 1024.0 << "VideoWidthChanged" << QVariant(1024);
    QTest::newRow("height") << "PreviewHeightSpinBox" << 600.0 << "VideoHeightChanged" << QVariant(600);
    QTest::newRow("framerate") << "PreviewFramerateSpinBox" << 30.0 << "VideoFramerateChanged"
                               << QVariant(30);
    QTest::newRow("gain") << "PreviewGainDoubleSpinBox" << 3.5 << "VideoGainChanged" << QVariant(3.5);
    QTest::newRow("red") << "PreviewGainRedDoubleSpinBox" << 1.25 << "VideoGainRedChanged" << QVariant(1.25);
    QTest::newRow("blue") << "PreviewGainBlueDoubleSpinBox" << 2.5 << "VideoGainBlueChanged" << QVariant(2.5);
    // A negative level has to pass through with its sign and fraction intact.
    QTest::newRow("black level") << "PreviewBlackLevelDoubleSpinBox" << -2.5 << "VideoBlackLevelChanged"
                                 << QVariant(-2.5);
    // The signal carries the check state as an integer, where Qt::Checked is 2, not a boolean 1.
    QTest::newRow("gain auto") << "previewGainAutoCheckbox" << 1.0 << "VideoGainAutoChanged" << QVariant(2);
    QTest::newRow("gamma") << "PreviewGammaCheckbox" << 1.0 << "VideoGammaChanged" << QVariant(2);
    // An operator's edit of a live level sends this one signal only. A report of the same level is
    // handed on to playback as well, which LiveLevelsReachPlayback() covers.
    QTest::newRow("live brightness") << "PreviewBrightnessSpinBox" << 7.0 << "PreviewBrightnessChanged"
                                     << QVariant(7);
    QTest::newRow("live contrast") << "PreviewContrastSpinBox" << 120.0 << "PreviewContrastChanged"
                                   << QVariant(120);
    QTest::newRow("playback brightness")
        << "PlaybackBrightnessSpinBox" << -7.0 << "PlaybackBrightnessChanged" << QVariant(-7);
    // 300 has to lie within the editor's range; a clamped value would send a different number and
    // fail the row.
    QTest::newRow("playback contrast")
        << "PlaybackContrastSpinBox" << 300.0 << "PlaybackContrastChanged" << QVariant(300);
    // The offset is sent as a double, unlike exposure and spacing: 0.3 * 1000000 = 300000.0.
    QTest::newRow("offset 0.3s rounds")
        << "PlaybackOffselDoubleSpinBox" << 0.3 << "PlaybackOffsetChanged" << QVariant(300000.0);
}

void tst_WindowControls::OperatorEditsSendConverted()
{
    QFETCH(QString, editor);
    QFETCH(double, typed);
    QFETCH(QString, signal);
    QFETCH(QVariant, sent);

    // Created before the edit and attached to the whole view, so a second signal set off by the
    // same edit would show up too.
    ViewSignalSpies all(_view);
    QWidget* widget = _view->findChild<QWidget*>(editor);
    QVERIFY(widget);
    // Setting the value in code takes the same valueChanged path as typing does. Qt emits it only
    // on a real change, so each typed value must differ from the one the editor starts with.
    if (auto* box = qobject_cast<QDoubleSpinBox*>(widget))
        box->setValue(typed);
    else if (auto* spin = qobject_cast<QSpinBox*>(widget))
        spin->setValue(int(typed));
    else
        qobject_cast<QCheckBox*>(widget)->setChecked(typed != 0.0);

    const QList<QList<QVariant>> calls = all.Calls(signal);
    // Checked before first() is used: QCOMPARE leaves the function on a mismatch, so an empty list
    // is not read.
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().first(), sent);
    // One signal in total, so the edit neither triggers a related control nor gets sent twice.
    QCOMPARE(all.Emitted().size(), 1);
}

void tst_WindowControls::LiveLevelsReachPlayback()
{
    ViewSignalSpies all(_view);
    Hv::Entity::Bucket bucket;
    // Both values are set explicitly because a report without a level shows that level's default
    // instead.
    bucket.Add(QStringLiteral("Brightness"), 20);
    bucket.Add(QStringLiteral("Contrast"), 140);
    _view->OnStreamingParametersChanged(VideoProcessorSettings(bucket));
    QCOMPARE(Find<QSpinBox>("PlaybackBrightnessSpinBox")->value(), 20);
    QCOMPARE(Find<QSpinBox>("PlaybackContrastSpinBox")->value(), 140);
    // value(0) on a missing call gives an empty QVariant, so a signal that was not sent fails the
    // comparison instead of reading past the list.
    QCOMPARE(all.Calls(QStringLiteral("PlaybackBrightnessChanged")).value(0).value(0), QVariant(20));
    QCOMPARE(all.Calls(QStringLiteral("PlaybackContrastChanged")).value(0).value(0), QVariant(140));
    // The preview editor changed through a report, not through the operator, so its own signal
    // must stay silent or the stream would receive its own level back.
    QCOMPARE(all.Calls(QStringLiteral("PreviewBrightnessChanged")).size(), 0);
}

void tst_WindowControls::StrictFlagsAndDefaults()
{
    // The boxes are ticked and the contrast set away from 100 first; otherwise keeping a value and
    // resetting it would look the same afterwards.
    Find<QCheckBox>("previewGainAutoCheckbox")->setChecked(true);
    Find<QCheckBox>("PreviewGammaCheckbox")->setChecked(true);
    Find<QSpinBox>("PreviewContrastSpinBox")->setValue(300);
    Find<QSpinBox>("PreviewWidthSpinBox")->setValue(640);

    Hv::Entity::Bucket bucket;
    // "maybe" is neither true nor false. Gamma, contrast and width are left out altogether, so one
    // report covers both the unreadable and the missing case.
    bucket.Add(QStringLiteral("GainAuto"), QStringLiteral("maybe"));
    _view->OnStreamingParametersChanged(VideoProcessorSettings(bucket));
    // No boolean text, or none at all: the boxes stay; missing levels take their defaults.
    QVERIFY(Find<QCheckBox>("previewGainAutoCheckbox")->isChecked());
    QVERIFY(Find<QCheckBox>("PreviewGammaCheckbox")->isChecked());
    // The contrast goes from 300 back to 100, although the report did not mention it.
    QCOMPARE(Find<QSpinBox>("PreviewContrastSpinBox")->value(), 100);
    // The width is missing from the report as well, yet 640 must still be shown.
    QCOMPARE(Find<QSpinBox>("PreviewWidthSpinBox")->value(), 640);
}

void tst_WindowControls::WhiteBalanceDisablesUntilCameraSaysOff()
{
    // Simulated mouse clicks are delivered through the window, so it has to be shown and exposed
    // before the click.
    _view->show();
    QVERIFY(QTest::qWaitForWindowExposed(_view));
    ViewSignalSpies all(_view);
    auto* button = Find<QPushButton>("PreviewAutoWhiteBalanceButton");
    QTest::mouseClick(button, Qt::LeftButton);
    // The text form gives the signal, its argument types and how often it was sent, so a second
    // click signal would fail here.
    QCOMPARE(all.Emitted(), QStringList(QStringLiteral("VideoAutoWhiteBalanceClicked() x1")));
    // The red and blue gains are locked together with the button, since white balancing adjusts
    // those two gains.
    const QList<QWidget*> three = {button, Find<QWidget>("PreviewGainRedDoubleSpinBox"),
                                   Find<QWidget>("PreviewGainBlueDoubleSpinBox")};
    // Disabled by the click itself, before the camera has reported anything; this keeps a second
    // click from getting in ahead of the answer.
    for (QWidget* widget : three)
        QVERIFY(!widget->isEnabled());

    // A report that balancing is still going on must not release the controls; only the "false"
    // below does.
    Hv::Entity::Bucket balancing;
    balancing.Add(QStringLiteral("AutoWhiteBalance"), QStringLiteral("true"));
    _view->OnCameraParametersChanged(VideoSettings(balancing));
    for (QWidget* widget : three)
        QVERIFY(!widget->isEnabled());

    // The end of balancing comes from the camera, not from a timer or the click, so this report is
    // what makes the three usable again.
    Hv::Entity::Bucket done;
    done.Add(QStringLiteral("AutoWhiteBalance"), QStringLiteral("false"));
    _view->OnCameraParametersChanged(VideoSettings(done));
    for (QWidget* widget : three)
        QVERIFY(widget->isEnabled());
}

void tst_WindowControls::MotionParametersToHooks_data()
{
    // Minimum and maximum set the slider's range. An empty amount or threshold stands for a report
    // without that key.
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<int>("thresholdSent");

    // The amount is a percentage mapped onto the slider's range: 3% of a span of 100, counted from
    // 0, is 3.
    QTest::newRow("3% of 0..100") << 0 << 100 << "3.0" << 3 << "40" << 40;
    // The span is 99, so 3% is 2.97; counted from the minimum of 1 that is 3.97, sent as 4. The
    // missing threshold is sent as 25.
    QTest::newRow("3% of 1..100") << 1 << 100 << "3.0" << 4 << "" << 25;
    // With no amount given, 6 on a range of 0 to 200 corresponds to 3%, so a missing amount counts
    // as 3.0.
    QTest::newRow("defaults") << 0 << 200 << "" << 6 << "" << 25;
}

void tst_WindowControls::MotionParametersToHooks()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, amount);
    QFETCH(int, position);
    QFETCH(QString, threshold);
    QFETCH(int, thresholdSent);

    auto* slider = Find<QSlider>("MotionAmountSlider");
    slider->setRange(minimum, maximum);
    // Read after setRange(), which may itself move the value into the new range; only a change
    // caused by the report should count.
    const int before = slider->value();
    Hv::Entity::Bucket parameters;
    // Empty cells are left out rather than added as empty text, because the defaults are meant for
    // a missing key.
    if (!amount.isEmpty())
        parameters.Add(QStringLiteral("MotionAmountDiffPixels"), amount);
    if (!threshold.isEmpty())
        parameters.Add(QStringLiteral("MotionThresholdDiff"), threshold);

    ViewSignalSpies all(_view);
    _view->OnMotionParametersChanged(parameters);
    // The converted position travels in the signal, not the percentage; the position depends on
    // the range set above.
    QCOMPARE(all.Calls(QStringLiteral("MotionAmountChanged")).value(0).value(0), QVariant(position));
    QCOMPARE(all.Calls(QStringLiteral("MotionThresholdChanged")).value(0).value(0), QVariant(thresholdSent));
    // The report only sends the values on; the slider the operator sees stays where it was.
    QCOMPARE(slider->value(), before);
}

// ---------------------------------------------------------------- recording and streaming

void tst_WindowControls::DurationToTime_data()
{
    // The casts in the rows are needed: Qt Test checks the type of each cell against its column,
    // and a plain int does not match qint64.
    QTest::addColumn<qint64>("frames");
    QTest::addColumn<qint64>("framerate");
    QTest::addColumn<QString>("text");

    // 250 frames / 25 per second = 10 seconds.
    QTest::newRow("250 at 25") << qint64(250) << qint64(25) << "00:00:10.000";
    // A third of a second is 333.33 ms and is shown as 333, so the division must not be done in
    // whole seconds.
    QTest::newRow("1 at 3") << qint64(1) << qint64(3) << "00:00:00.333";
    // A day at 25 frames per second has 25 * 86400 = 2160000 frames. One more adds 40 ms, and the
    // day count appears in front.
    QTest::newRow("a day and a frame") << qint64(2160001) << qint64(25) << "1 00:00:00.040";
    // One frame short of a day: the hours reach 23 and no day count is shown, not even a zero.
    QTest::newRow("just under a day") << qint64(2159999) << qint64(25) << "23:59:59.960";
    QTest::newRow("no frames") << qint64(0) << qint64(25) << "";
    // A frame rate of zero gives an empty text; it must be caught before it is used as a divisor.
    QTest::newRow("no frame rate") << qint64(250) << qint64(0) << "";
}

void tst_WindowControls::DurationToTime()
{
    QFETCH(qint64, frames);
    QFETCH(qint64, framerate);
    QFETCH(QString, text);
    QCOMPARE(_view->DurationToTime(frames, framerate), text);
}

void tst_WindowControls::RecordingControls_data()
{
    // Three states go in: the recorder, the following of a master for recording, and the same for
    // playback. The other columns say what the buttons and the folder controls make of them
    // together.
    QTest::addColumn<ModuleStatus>("recorder");
    QTest::addColumn<ModuleStatus>("control");
    QTest::addColumn<ModuleStatus>("playbackControl");
    QTest::addColumn<QString>("recordIcon");
    QTest::addColumn<bool>("recordEnabled");
    QTest::addColumn<QString>("controlledIcon");
    QTest::addColumn<QString>("playbackIcon");
    QTest::addColumn<bool>("playbackEnabled");
    QTest::addColumn<bool>("folderEnabled");

    // With nothing going on the operator may record and change the folder, but following for
    // playback is off because the recording control is idle.
    QTest::newRow("all idle") << ModuleStatus::Idle << ModuleStatus::Idle << ModuleStatus::Idle
                              << "Record.png" << true << "Corvisk.ico"
                              << "Corvisk.ico" << false << true;
    // While the recording control runs, the master decides about recording, so the manual button
    // is disabled. The folder is locked although no recording has begun yet.
    QTest::newRow("ready, following") << ModuleStatus::Ready << ModuleStatus::Running << ModuleStatus::Idle
                                      << "Record.png" << false << "Stop.png"
                                      << "Corvisk.ico" << true << false;
    // Recording by hand turns the button into an enabled stop button and locks the folder, so the
    // target cannot change under a running recording.
    QTest::newRow("recording by hand") << ModuleStatus::Running << ModuleStatus::Idle << ModuleStatus::Idle
                                       << "Stop.png" << true << "Corvisk.ico"
                                       << "Corvisk.ico" << false << false;
    // The stop icon stays until the recorder has finished, but the button is disabled so that
    // stopping cannot be requested twice.
    QTest::newRow("stopping") << ModuleStatus::Stopping << ModuleStatus::Idle << ModuleStatus::Idle
                              << "Stop.png" << false << "Corvisk.ico"
                              << "Corvisk.ico" << false << false;
    // A control that is only Ready already shows the stop icon, locks the folder and allows
    // playback following. The manual record button stays enabled, unlike with a Running control.
    QTest::newRow("control ready, playback following")
        << ModuleStatus::Idle << ModuleStatus::Ready << ModuleStatus::Running << "Record.png" << true
        << "Stop.png"
        << "Stop.png" << true << false;
}

void tst_WindowControls::RecordingControls()
{
    QFETCH(ModuleStatus, recorder);
    QFETCH(ModuleStatus, control);
    QFETCH(ModuleStatus, playbackControl);
    QFETCH(QString, recordIcon);
    QFETCH(bool, recordEnabled);
    QFETCH(QString, controlledIcon);
    QFETCH(QString, playbackIcon);
    QFETCH(bool, playbackEnabled);
    QFETCH(bool, folderEnabled);

    // Icons have no useful equality of their own, so they are compared by the pixels they render
    // at a fixed size.
    auto shown = [this](const char* name)
    {
        const QIcon icon = Find<QAbstractButton>(name)->icon();
        return icon.pixmap(16).toImage();
    };
    auto same = [&](const char* name, const QString& file)
    { return shown(name) == QIcon(QStringLiteral(":/Icons/Resources/") + file).pixmap(16).toImage(); };

    // All three states are passed in one call, so the expected result does not depend on which
    // status change came last.
    _view->UpdateRecordingControls(recorder, control, playbackControl);
    QVERIFY(same("StreamRecordingControlButton", recordIcon));
    QCOMPARE(Find<QWidget>("StreamRecordingControlButton")->isEnabled(), recordEnabled);
    QVERIFY(same("ControlledRecordingControlButton", controlledIcon));
    // The button for following is enabled in each of the rows, hence no column for it: the
    // operator can leave the master in any of these states.
    QVERIFY(Find<QWidget>("ControlledRecordingControlButton")->isEnabled());
    QVERIFY(same("ControlledPlaybackControlButton", playbackIcon));
    QCOMPARE(Find<QWidget>("ControlledPlaybackControlButton")->isEnabled(), playbackEnabled);
    QCOMPARE(Find<QWidget>("FileStorageDirComboBox")->isEnabled(), folderEnabled);
    QCOMPARE(Find<QWidget>("FileStorageDirButton")->isEnabled(), folderEnabled);
    // The Measurement tab's copy keeps its own icon and state.
    QVERIFY(same("StreamRecordingControlPlaybackDuplicateButton", QStringLiteral("Record.png")));
    QVERIFY(Find<QWidget>("StreamRecordingControlPlaybackDuplicateButton")->isEnabled());
}

void tst_WindowControls::RecordingControlsReadController()
{
    auto same = [this](const char* name, const QString& file)
    {
        return Find<QAbstractButton>(name)->icon().pixmap(16).toImage() ==
               QIcon(QStringLiteral(":/Icons/Resources/") + file).pixmap(16).toImage();
    };
    // A controller not started: recording control idle, playback control as the controller starts it.
    const bool playbackIdle = _controller->GetPlaybackControlStatus() == ModuleStatus::Idle;
    // The call brings only the recorder's state; the view has to get the other two from the
    // controller.
    _view->OnRecorderStatusChanged(ModuleStatus::Idle);
    // The expectations around this line hold only for an idle recording control, so that is
    // checked rather than assumed.
    QCOMPARE(_controller->GetRecordingControlStatus(), ModuleStatus::Idle);
    QVERIFY(Find<QWidget>("FileStorageDirComboBox")->isEnabled());
    QVERIFY(same("ControlledRecordingControlButton", QStringLiteral("Corvisk.ico")));
    QVERIFY(same("ControlledPlaybackControlButton",
                 playbackIdle ? QStringLiteral("Corvisk.ico") : QStringLiteral("Stop.png")));
    // Whatever the playback control's own state, its button stays disabled as long as the
    // recording control is idle.
    QVERIFY(!Find<QWidget>("ControlledPlaybackControlButton")->isEnabled());

    // The new state comes as the argument and the test does not change the controller, so the view
    // must go by what it was told.
    _view->OnControlStatusChanged(ModuleStatus::Running);
    QVERIFY(same("ControlledRecordingControlButton", QStringLiteral("Stop.png")));
    QVERIFY(!Find<QWidget>("StreamRecordingControlButton")->isEnabled());
    QVERIFY(Find<QWidget>("ControlledPlaybackControlButton")->isEnabled());
    // The folder is locked by following alone; the recorder was reported idle.
    QVERIFY(!Find<QWidget>("FileStorageDirComboBox")->isEnabled());
}

void tst_WindowControls::StreamAndControlledButtons_data()
{
    // Sent holds the complete list of signals expected from one click, each with its argument
    // types and count.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("sent");

    // A controller not started streams nothing and follows no master.
    QTest::newRow("preview") << "PreviewControlButton"
                             << "StartStreaming() x1";
    // This button and the three master fields below are separate widgets that must all lead to the
    // same request.
    QTest::newRow("controlled") << "ControlledRecordingControlButton"
                                << "ActivateControlledRecording() x1";
    QTest::newRow("master name") << "ControllMasterNameButton"
                                 << "ActivateControlledRecording() x1";
    QTest::newRow("master status") << "ControlMasterStatusButton"
                                   << "ActivateControlledRecording() x1";
    QTest::newRow("master time") << "ControlMasterTimeButton"
                                 << "ActivateControlledRecording() x1";
}

void tst_WindowControls::StreamAndControlledButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, sent);

    ViewSignalSpies all(_view);
    // click() runs the slot before it returns and works on a window that is not shown, so nothing
    // has to be waited for.
    _view->findChild<QAbstractButton*>(button)->click();
    // Comparing the whole list also rules out that a button starts something else along with its
    // own request.
    QCOMPARE(all.Emitted(), QStringList(sent));
}

void tst_WindowControls::RecordingParametersShown()
{
    Hv::Entity::Bucket bucket;
    bucket.Add(QStringLiteral("BaseDir"), QStringLiteral("/data/Kelvaro/Video"));
    bucket.Add(QStringLiteral("Path"), QStringLiteral("/data/Kelvaro/Video/a.kel"));
    // Length and rate are only shown combined: 250 frames at 25 per second read as ten seconds in
    // the duration label.
    bucket.Add(QStringLiteral("Frames"), 250);
    bucket.Add(QStringLiteral("Framerate"), 25);
    bucket.Add(QStringLiteral("TimeSpacing"), 2500000);
    ViewSignalSpies all(_view);
    _view->OnRecordingParametersChanged(VideoProcessorSettings(bucket));
    // The label must give back the complete path, since the file name button takes the path to
    // play from its text.
    QCOMPARE(Find<QLabel>("RecordingFileNameLabel")->text(), QStringLiteral("/data/Kelvaro/Video/a.kel"));
    QCOMPARE(Find<QLabel>("RecordingFileDurationLabel")->text(), QStringLiteral("00:00:10.000"));
    QCOMPARE(Find<QDoubleSpinBox>("RecordingTimeSpacingDoubleSpinBox")->value(), 2.5);
    // Showing 2.5 in the spacing editor changes its value, and that change must not be sent as if
    // the operator had made it.
    QCOMPARE(all.Emitted(), QStringList());
}

void tst_WindowControls::RecordingFileNameOpensPlayback()
{
    auto* tabs = Find<QTabWidget>("DistanceMeasurementTabs");
    ViewSignalSpies all(_view);
    // No file has been recorded yet, so the label holds no path: the view must stay on the first
    // tab and request nothing.
    _view->OnRecordingFileNameButtonClicked();
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(all.Emitted(), QStringList());

    // The path is put straight into the label, which shows that the label's text is the source of
    // the path that gets played.
    Find<QLabel>("RecordingFileNameLabel")->setText(QStringLiteral("/v/b.kel"));
    Find<QAbstractButton>("RecordingFileNameButton")->click();
    // The click does two things: it switches to the second tab and asks for playback of that file.
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(all.Calls(QStringLiteral("StartPlayback")).value(0).value(0),
             QVariant(QStringLiteral("/v/b.kel")));
}

namespace
{
// The text a control draws; empty for one that draws its text whole.
QString Shown(QWidget* control)
{
    // What is drawn may be shortened while text() stays whole, so the drawn form has to be asked
    // for separately.
    if (auto* label = qobject_cast<Hv::Widget::ElidedLabel*>(control))
        return label->ShownText();
    if (auto* box = qobject_cast<Hv::Widget::ElidedComboBox*>(control))
        return box->ShownText();
    return QString();
}

QString Text(QWidget* control)
{
    // A combo box gives its text through currentText(); other controls passed here must be labels,
    // as the second cast is not checked.
    if (auto* box = qobject_cast<QComboBox*>(control))
        return box->currentText();
    return qobject_cast<QLabel*>(control)->text();
}

// The single Unicode ellipsis character that Qt puts in when it shortens text, not three full
// stops.
const QChar Ellipsis(0x2026);

} // namespace

void tst_WindowControls::LongPathsShortenedInTheMiddle_data()
{
    // Shown chooses how the text reaches the control. Tab is the page the control sits on; it has
    // to be the current one, because a hidden page is not laid out.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("tab");

    QTest::newRow("recorded file") << "recording"
                                   << "RecordingFileNameLabel" << 0;
    QTest::newRow("played file") << "playback"
                                 << "PlaybackFileNameLabel" << 1;
    // The same label as in the row before, but holding rich text, where shortening must count the
    // visible characters and not the markup.
    QTest::newRow("played file's error") << "error"
                                         << "PlaybackFileNameLabel" << 1;
    QTest::newRow("recordings folder") << "folder"
                                       << "FileStorageDirComboBox" << 2;
}

void tst_WindowControls::LongPathsShortenedInTheMiddle()
{
    QFETCH(QString, shown);
    QFETCH(QString, control);
    QFETCH(int, tab);

    // A folder and a file name of 200 characters each.
    QTemporaryDir temporary;
    // The temporary folder only supplies a realistic start of the path; the long folder and file
    // are not created.
    QVERIFY(temporary.isValid());
    const QString folder = temporary.path() + QLatin1Char('/') + LongName(200);
    // 196 characters plus the four of ".kel" make a name of 200. The full path has over 400, more
    // than a control can show at either window width.
    const QString file = folder + QStringLiteral("/2026.12.18/") + LongName(196) + QStringLiteral(".kel");

    // Chosen before the window is shown, so the first layout already includes the control under
    // test.
    _view->SetActiveTab(tab);
    _view->show();
    QVERIFY(QTest::qWaitForWindowExposed(_view));
    // Resizes, lets the layout settle and reports whether the width was really reached. Qt does
    // not make a window narrower than its minimum, so text that widened the window would make this
    // return false.
    const auto lay = [this](int width)
    {
        _view->resize(width, 700);
        Settle();
        return _view->width() == width;
    };
    QVERIFY(lay(1366));
    // Measured before the long text is set, as the reference for what the window needs without it.
    const int smallest = _view->minimumSizeHint().width();

    // The control's whole text, and that text as it reads.
    QString whole = file;
    // Kept apart from the whole text because the error row holds markup around the message, and
    // only the message is drawn.
    QString reads = file;
    Hv::Entity::Bucket settings;
    settings.Add(QStringLiteral("Path"), file);
    if (shown == QLatin1String("recording"))
        _view->OnRecordingParametersChanged(VideoProcessorSettings(settings));
    else if (shown == QLatin1String("playback"))
        _view->OnPlaybackParametersChanged(VideoProcessorSettings(settings));
    else if (shown == QLatin1String("error"))
    {
        // The error in red in place of the name; the module's text names the file.
        reads = QStringLiteral("Cannot open ") + file;
        // The message contains the long path, so the error has to be shortened just like the name
        // it replaces.
        _view->OnPlaybackErrorOccurred(Hv::Exception::ErrorHandler(nullptr, 4013, reads, false));
        // Text and tool tip are compared with exactly this string, including the spaces in the
        // closing tag, so the view must build it the same way. The message is escaped, which keeps
        // characters in a path from being read as markup.
        whole = QStringLiteral("<font color = 'red'>") + reads.toHtmlEscaped() + QStringLiteral("< / font>");
    }
    else
    {
        // As the operator picks it from the list.
        auto* box = Find<QComboBox>("FileStorageDirComboBox");
        box->addItem(folder);
        // Selecting the last entry makes the new folder the current text; adding it alone would
        // not if another entry was already selected.
        box->setCurrentIndex(box->count() - 1);
        whole = reads = folder;
    }
    // The changed text triggers a new layout through posted events, so sizes are only valid after
    // these have been handled.
    Settle();

    // It leaves the smallest window as it was.
    QCOMPARE(_view->minimumSizeHint().width(), smallest);
    // Repeated with the long text in place: the window must still accept this width.
    QVERIFY(lay(1366));
    // The text stays whole where it is read back, and in the tool tip.
    QWidget* widget = Find<QWidget>(qPrintable(control));
    // Other code reads paths back from these controls, so only the drawing may be shortened, not
    // the stored text.
    QCOMPARE(Text(widget), whole);
    QCOMPARE(widget->toolTip(), whole);

    // Drawn shortened in the middle, within the control: the start of the text and the
    // end of its last name.
    const QString drawn = Shown(widget);
    // One ellipsis and no more: none would mean the text was cut off or not shortened, two that it
    // was shortened twice.
    QVERIFY2(drawn.count(Ellipsis) == 1, qPrintable(drawn));
    // Splitting at the ellipsis gives the two visible parts, which must be a true beginning and a
    // true end of the full text.
    const QString start = drawn.section(Ellipsis, 0, 0);
    const QString end = drawn.section(Ellipsis, 1);
    // At least ten characters at the end keep the extension and part of the file's own name
    // visible, which is what tells long paths apart.
    QVERIFY2(reads.startsWith(start) && reads.endsWith(end) && !start.isEmpty() && end.size() >= 10,
             qPrintable(drawn));
    // Measured with the control's own font; a text wider than the control would be clipped at the
    // edge and lose its end.
    QVERIFY2(widget->fontMetrics().horizontalAdvance(drawn) <= widget->width(),
             qPrintable(QStringLiteral("%1 px drawn in %2 px")
                            .arg(widget->fontMetrics().horizontalAdvance(drawn))
                            .arg(widget->width())));

    // An error stays in red.
    if (shown == QLatin1String("error"))
    {
        // The colour can only be checked in the rendered picture, because the shortened text is
        // plain characters without colour.
        const QImage image = widget->grab().toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
            {
                const QColor pixel = image.pixelColor(x, y);
                // The limits leave room for smoothed letter edges. Grey and black text has equal
                // channels and cannot pass, so only clearly red pixels are counted.
                red += pixel.red() > 150 && pixel.green() < 90 && pixel.blue() < 90;
            }
        QVERIFY(red > 0);
    }

    // A wider window shows more of it.
    QVERIFY(lay(1900));
    // More characters than at 1366 pixels, which is what the text in drawn was measured at.
    QVERIFY2(Shown(widget).size() > drawn.size(), qPrintable(Shown(widget)));
}

// ---------------------------------------------------------------- playback

void tst_WindowControls::OpenFile(int frames)
{
    // Built as a report from the playback module, so the file itself need not exist; the view
    // works from these values alone.
    Hv::Entity::Bucket bucket;
    bucket.Add(QStringLiteral("Frames"), frames);
    // The fixed rate, size and path leave the frame count as the only thing that differs between
    // callers.
    bucket.Add(QStringLiteral("Framerate"), 25);
    bucket.Add(QStringLiteral("Width"), 640);
    bucket.Add(QStringLiteral("Height"), 480);
    bucket.Add(QStringLiteral("Path"), QStringLiteral("/v/a.kel"));
    _view->OnPlaybackParametersChanged(VideoProcessorSettings(bucket));
}

namespace
{
// The order matters: TransportByFrameCount() builds its string of digits in this order, first
// frame button to slider.
const char* const Transport[] = {"PlaybackFirstFrameButton",
                                 "PlaybackStepBackwardButton",
                                 "PlaybackPlayBackwardButton",
                                 "PlaybackPlayForwardButton",
                                 "PlaybackStepForwardButton",
                                 "PlaybackLastFrameButton",
                                 "PlaybackSlider"};
}

void tst_WindowControls::TransportByFrameCount_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("enabled"); // one digit per transport control, in order

    // With no frames the range must end at 0 and not at -1.
    QTest::newRow("no frames") << 0 << 0 << "0000000";
    // A single frame is first and last at once, so there is nowhere to seek to and even the slider
    // is disabled.
    QTest::newRow("one frame") << 1 << 0 << "0000000";
    // At the first frame the three backward controls are off; the three forward ones and the
    // slider stay on.
    QTest::newRow("100 at first") << 100 << 0 << "0001111";
    QTest::newRow("100 in between") << 100 << 50 << "1111111";
    // The mirror image: at index 99, the last of 100, only the backward controls and the slider
    // remain.
    QTest::newRow("100 at last") << 100 << 99 << "1110001";
}

void tst_WindowControls::TransportByFrameCount()
{
    QFETCH(int, frames);
    QFETCH(int, position);
    QFETCH(QString, enabled);

    OpenFile(frames);
    // Set after the file is opened, because the slider cuts values off at its maximum and position
    // 99 needs the range of 100 frames.
    Find<QSlider>("PlaybackSlider")->setValue(position);
    // Positions are frame indexes counted from 0, so 100 frames end at 99.
    QCOMPARE(Find<QSlider>("PlaybackSlider")->maximum(), qMax(0, frames - 1));
    QString state;
    // Collects the states into one string, so a failure shows all seven controls at once and not
    // just the first wrong one.
    for (const char* name : Transport)
        state += Find<QWidget>(name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(state, enabled);
    QCOMPARE(Find<QLabel>("PlaybackFileNameLabel")->text(), QStringLiteral("/v/a.kel"));
    QCOMPARE(Find<QSpinBox>("PlaybackWidthSpinBox")->value(), 640);
}

void tst_WindowControls::ButtonsSeek()
{
    OpenFile(100);
    auto* slider = Find<QSlider>("PlaybackSlider");
    // Set before the spies exist, so only the four clicks below are recorded.
    slider->setValue(40);
    ViewSignalSpies all(_view);
    Find<QAbstractButton>("PlaybackFirstFrameButton")->click();
    Find<QAbstractButton>("PlaybackStepBackwardButton")->click();
    Find<QAbstractButton>("PlaybackStepForwardButton")->click();
    Find<QAbstractButton>("PlaybackLastFrameButton")->click();
    const QList<QList<QVariant>> calls = all.Calls(QStringLiteral("SeekPlaybackFrameByIndex"));
    // Also protects the indexed access below, as a mismatch ends the test here.
    QCOMPARE(calls.size(), 4);
    QCOMPARE(calls[0][0].toULongLong(), 0ull);
    // Both steps are counted from 40, giving 39 and 41. If a click moved the slider itself, the
    // step forward would start from 39 and send 40.
    QCOMPARE(calls[1][0].toULongLong(), 39ull);
    QCOMPARE(calls[2][0].toULongLong(), 41ull);
    QCOMPARE(calls[3][0].toULongLong(), 99ull);
    // The form sends; the slider moves only with the frames that come back.
    QCOMPARE(slider->value(), 40);
}

void tst_WindowControls::PlayButtonsFollowStatus()
{
    // Nothing plays on a controller not started: both buttons start playing.
    QVERIFY(_controller->GetPlaybackStatus() != ModuleStatus::Running);
    ViewSignalSpies all(_view);
    // Called as slots rather than clicked: no file is open, and click() does nothing on a disabled
    // button.
    _view->OnPlaybackPlayBackwardButtonClicked();
    _view->OnPlaybackPlayForwardButtonClicked();
    QCOMPARE(all.Emitted(),
             QStringList({QStringLiteral("BackwardPlayback() x1"), QStringLiteral("ForwardPlayback() x1")}));
}

void tst_WindowControls::DirectionIcons_data()
{
    // An int column, so that the test can convert it and also try a number outside the table.
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("backward");
    QTest::addColumn<QString>("forward");
    // Each button shows the pause icon only while playback runs in its own direction; otherwise it
    // offers to play.
    QTest::newRow("stopped") << 0 << "PlayBackward.png"
                             << "PlayForward.png";
    QTest::newRow("forward") << 1 << "PlayBackward.png"
                             << "Pause.png";
    QTest::newRow("backward") << 2 << "Pause.png"
                              << "PlayForward.png";
}

void tst_WindowControls::DirectionIcons()
{
    QFETCH(int, direction);
    QFETCH(QString, backward);
    QFETCH(QString, forward);
    auto same = [this](const char* name, const QString& file)
    {
        return Find<QAbstractButton>(name)->icon().pixmap(16).toImage() ==
               QIcon(QStringLiteral(":/Icons/Resources/") + file).pixmap(16).toImage();
    };
    // The direction is passed in directly, so the test needs no running playback.
    _view->ShowPlaybackDirection(Hv::Enum::PlaybackDirection(direction));
    QVERIFY(same("PlaybackPlayBackwardButton", backward));
    QVERIFY(same("PlaybackPlayForwardButton", forward));

    // A direction outside the table leaves both icons.
    _view->ShowPlaybackDirection(Hv::Enum::PlaybackDirection(7));
    QVERIFY(same("PlaybackPlayBackwardButton", backward));
    QVERIFY(same("PlaybackPlayForwardButton", forward));
}

void tst_WindowControls::DragBurstSeeksOnce()
{
    OpenFile(100);
    auto* slider = Find<QSlider>("PlaybackSlider");
    ViewSignalSpies all(_view);
    // A spy of its own for this signal, because the test has to wait for it to arrive.
    QSignalSpy seeks(_view, &GeneralView::SeekPlaybackFrameByIndex);
    // Marks the slider as held, so the following positions count as a drag and not as separate
    // jumps.
    slider->setSliderDown(true);
    // Ten positions in a row with no event processing in between, as a fast drag produces them.
    for (int position = 10; position <= 19; ++position)
        slider->setSliderPosition(position);
    slider->setSliderDown(false);
    // Nothing is sent straight away, not even on release: the seek is put off until the event loop
    // runs.
    QCOMPARE(seeks.size(), 0);
    QVERIFY(seeks.wait(2000));
    // Ten moves lead to one seek with the last position, so the player is not flooded with frames
    // the operator only passed over.
    QCOMPARE(seeks.size(), 1);
    QCOMPARE(seeks.first().first().toULongLong(), 19ull);

    // Single and page steps seek at once, to where the slider goes.
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // A page step back right after the single step forward; it starts from 20 because the single
    // step moved the slider on from 19.
    slider->triggerAction(QAbstractSlider::SliderPageStepSub);
    // Counted without waiting, so the two steps must have been sent directly and not through the
    // delay used for dragging.
    QCOMPARE(seeks.size(), 3);
    QCOMPARE(seeks[1].first().toULongLong(), 20ull);
    // The page step is read from the slider, so the test does not depend on its size as long as it
    // is at most 20.
    QCOMPARE(seeks[2].first().toULongLong(), 20ull - quint64(slider->pageStep()));
}

void tst_WindowControls::KeysAndWheel_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("sent");

    // F5 and B both go one frame back, F6 and N one forward: from 50 to 49 or 51.
    QTest::newRow("F5 in the middle") << 50 << "F5"
                                      << "49";
    QTest::newRow("B in the middle") << 50 << "B"
                                     << "49";
    QTest::newRow("F6 in the middle") << 50 << "F6"
                                      << "51";
    QTest::newRow("N in the middle") << 50 << "N"
                                     << "51";
    // At the first frame a step back must send nothing at all, neither index 0 again nor a
    // wrapped-around number.
    QTest::newRow("F5 at first") << 0 << "F5"
                                 << "";
    QTest::newRow("B at first") << 0 << "B"
                                << "";
    QTest::newRow("F6 at last") << 99 << "F6"
                                << "";
    QTest::newRow("N at last") << 99 << "N"
                               << "";
    // Only the direction that leads out of the file is blocked; the other one still works from the
    // end positions.
    QTest::newRow("F6 at first") << 0 << "F6"
                                 << "1";
    QTest::newRow("F5 at last") << 99 << "F5"
                                << "98";
    // Turning the wheel away from the operator goes back, towards the operator goes forward.
    QTest::newRow("wheel away in the middle") << 50 << "wheel+"
                                              << "49";
    QTest::newRow("wheel toward in the middle") << 50 << "wheel-"
                                                << "51";
    QTest::newRow("wheel away at first") << 0 << "wheel+"
                                         << "";
    QTest::newRow("wheel toward at last") << 99 << "wheel-"
                                          << "";
    // A wheel event may carry no vertical turn at all; it must not be taken for a step in either
    // direction.
    QTest::newRow("wheel without turn") << 50 << "wheel0"
                                        << "";
}

void tst_WindowControls::KeysAndWheel()
{
    QFETCH(int, position);
    QFETCH(QString, input);
    QFETCH(QString, sent);

    OpenFile(100);
    // Done before the spies start; the range from OpenFile() has to be in place so that 99 is
    // accepted.
    Find<QSlider>("PlaybackSlider")->setValue(position);
    // Keys go to the window and wheel turns to the page below, not to the slider, so handling them
    // depends on the view's own event filter.
    _view->ActivateFilterEvents(GeneralViewControls::PlaybackTab);
    QSignalSpy seeks(_view, &GeneralView::SeekPlaybackFrameByIndex);
    ViewSignalSpies all(_view);
    if (input.startsWith(QLatin1String("wheel")))
    {
        // Qt counts wheel turns in eighths of a degree, and 120 is one notch of an ordinary mouse;
        // the sign gives the direction.
        const int delta = input.endsWith(QLatin1Char('+'))   ? 120
                          : input.endsWith(QLatin1Char('-')) ? -120
                                                             : 0;
        QWidget* page = Find<QWidget>("PlaybackTab");
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent() delivers at once, so the result can be checked without an event loop.
        QCoreApplication::sendEvent(page, &wheel);
    }
    else
    {
        const Qt::Key key = input == QLatin1String("F5")   ? Qt::Key_F5
                            : input == QLatin1String("F6") ? Qt::Key_F6
                            : input == QLatin1String("B")  ? Qt::Key_B
                                                           : Qt::Key_N;
        QTest::keyClick(_view, key);
    }
    // For an empty expectation no signal whatever may be sent, which is stricter than counting
    // seeks alone.
    if (sent.isEmpty())
    {
        QCOMPARE(all.Emitted(), QStringList());
        return;
    }
    QCOMPARE(seeks.size(), 1);
    QCOMPARE(seeks.first().first().toULongLong(), sent.toULongLong());
}

void tst_WindowControls::TimeFieldSeek_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");
    // The number is far beyond 32 bits and must arrive in full, down to the last digit.
    QTest::newRow("microseconds") << "1600000000123456"
                                  << "1600000000123456";
    // Zero is a valid time. Qt also returns 0 when a text is not a number, so the view has to tell
    // the two apart by the conversion's success and not by its value.
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("letters") << "abc"
                             << "";
    // Only whole numbers count: "12.5" must not be shortened to 12.
    QTest::newRow("decimal") << "12.5"
                             << "";
    // The signal carries an unsigned number, so a negative time must be refused and not turned
    // into a huge one.
    QTest::newRow("negative") << "-5"
                              << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_WindowControls::TimeFieldSeek()
{
    QFETCH(QString, text);
    QFETCH(QString, sent);
    // Filled in before the spies are created, so only the button's click is observed.
    Find<QLineEdit>("PlaybackTimestampValue")->setText(text);
    ViewSignalSpies all(_view);
    Find<QAbstractButton>("PlaybackGetFrameByTimeButton")->click();
    if (sent.isEmpty())
    {
        QCOMPARE(all.Emitted(), QStringList());
        return;
    }
    // The list holds this one request, so the click does not also seek by index.
    QCOMPARE(all.Emitted(), QStringList(QStringLiteral("SeekPlaybackFrameByTime(qulonglong) x1")));
    QCOMPARE(all.Calls(QStringLiteral("SeekPlaybackFrameByTime")).first().first().toULongLong(),
             sent.toULongLong());
}

void tst_WindowControls::SeekOnOpenOnce()
{
    // A named object rather than a temporary, because the view changes the settings it is given
    // and the test looks at them afterwards.
    VideoProcessorSettings settings;
    settings.Add(QStringLiteral("Frames"), 100);
    settings.Add(QStringLiteral("Framerate"), 25);
    // A request stored in the settings: opening the file should go straight to this time.
    settings.Add(QStringLiteral("SeekFrameByTimeOnOpen"), quint64(1600000000123456ull));
    QSignalSpy seeks(_view, &GeneralView::SeekPlaybackFrameByTime);
    _view->OnPlaybackParametersChanged(settings);
    // Sent during the call itself, so the seek happens as part of showing the opened file.
    QCOMPARE(seeks.size(), 1);
    QCOMPARE(seeks.first().first().toULongLong(), 1600000000123456ull);
    // The module's own settings lose the request too.
    QVERIFY(!settings.IsExist(QStringLiteral("SeekFrameByTimeOnOpen")));
    // Further reports about the same file use the same settings. If the request were still in
    // them, each report would throw playback back to the start time.
    _view->OnPlaybackParametersChanged(settings);
    QCOMPARE(seeks.size(), 1);
}

void tst_WindowControls::PlayedFrameMovesSliderWithoutSeek()
{
    OpenFile(100);
    ViewSignalSpies all(_view);
    Hv::Entity::DeviceFrame frame;
    // The last index of 100 frames, so the slider reaches its end and the forward buttons have to
    // react.
    frame.Id = 99;
    // As microseconds this is 45296 seconds, or 12:34:56 on a clock; the field below shows the
    // plain number, in the form TimeFieldSeek() sends back.
    frame.Timestamps = {45296000000ull};
    _view->OnNewPlaybackFrame(frame);
    QCOMPARE(Find<QSlider>("PlaybackSlider")->value(), 99);
    QCOMPARE(Find<QLineEdit>("PlaybackTimestampValue")->text(), QStringLiteral("45296000000"));
    // The buttons follow the slider when a frame moves it, just as they do when its value is set
    // directly.
    QVERIFY(!Find<QWidget>("PlaybackLastFrameButton")->isEnabled());
    QVERIFY(Find<QWidget>("PlaybackFirstFrameButton")->isEnabled());

    // A frame without a time leaves the fields.
    Hv::Entity::DeviceFrame bare;
    bare.Id = 10;
    _view->OnNewPlaybackFrame(bare);
    // The earlier time stays; a missing time must not clear the field or show 0.
    QCOMPARE(Find<QLineEdit>("PlaybackTimestampValue")->text(), QStringLiteral("45296000000"));
    // The position is still updated, since the index does not depend on the frame having a time.
    QCOMPARE(Find<QSlider>("PlaybackSlider")->value(), 10);
    // Neither frame may cause a seek: a slider that answered played frames with seeks would keep
    // interrupting the playback it follows.
    QCOMPARE(all.Emitted(), QStringList());
}

void tst_WindowControls::PlaybackStatus()
{
    OpenFile(100);
    // A controller not started plays in no direction.
    auto same = [this](const char* name, const QString& file)
    {
        return Find<QAbstractButton>(name)->icon().pixmap(16).toImage() ==
               QIcon(QStringLiteral(":/Icons/Resources/") + file).pixmap(16).toImage();
    };
    // Checked right after opening, before a status report: with no direction, both buttons offer
    // to play.
    QVERIFY(same("PlaybackPlayBackwardButton", QStringLiteral("PlayBackward.png")));
    QVERIFY(same("PlaybackPlayForwardButton", QStringLiteral("PlayForward.png")));
    // In the middle of the file the position alone would enable all seven controls, so what
    // follows is due to the status only.
    Find<QSlider>("PlaybackSlider")->setValue(50);
    _view->OnPlaybackStatusChanged(ModuleStatus::Idle);
    for (const char* name : Transport)
        QVERIFY(!Find<QWidget>(name)->isEnabled());
    // Running straight after Idle does not bring the controls back.
    _view->OnPlaybackStatusChanged(ModuleStatus::Running);
    for (const char* name : Transport)
        QVERIFY(!Find<QWidget>(name)->isEnabled());
    // Ready is the state that enables them again, with the slider still at 50 so that none is held
    // back by the position.
    _view->OnPlaybackStatusChanged(ModuleStatus::Ready);
    for (const char* name : Transport)
        QVERIFY(Find<QWidget>(name)->isEnabled());
}

// Creates the application object that widgets need and runs the tests. The moc file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_WindowControls)
#include "tst_WindowControls.moc"
