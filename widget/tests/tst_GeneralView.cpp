// The main window form on real widgets (offscreen): the object tree as the
// operator sees it, its texts' translation contexts, the signals the wiring
// connects by name (checked against the controller's own), the hooks behind the
// buttons, mouse tracking of the frame views, closing, the configured titles,
// and screenshots of every tab.

#include "ViewTestSupport.h"

#include "ClickableLabel.h"
#include "VideoFileDialog.h"
#include "VideoFrameWidget.h"

#include "tool/Initializer.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <QtTest>

#include <ctime>

using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::DeviceFrame;
using Hv::Widget::VideoFrameWidget;

namespace
{
// Records the context of every text looked up while it is installed.
class RecordingTranslator : public QTranslator
{
public:
    // Called by Qt for each text lookup while the translator is installed. It only notes the
    // context and supplies no text, so TranslationContexts can build the widgets and then ask
    // which contexts they used.
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        Q_UNUSED(sourceText)
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        Contexts.insert(QString::fromLatin1(context));
        // A null string means that this translator has no answer, so Qt goes on to the next one
        // and in the end uses the source text. The widgets therefore keep their ordinary texts
        // while their lookups are recorded.
        return QString();
    }
    // A QTranslator with nothing loaded counts as empty, and installTranslator returns false for
    // an empty one. TranslationContexts checks that result, so this class has to report that it
    // has content.
    bool isEmpty() const override { return false; }

    // Mutable because translate is const in the base class and still has to record. As a set it
    // holds a context once, however many texts are looked up in it.
    mutable QSet<QString> Contexts;
};

// Builds a picture of one colour for the frame views, with three bytes to a pixel and no padding
// between rows. Running out of memory ends the whole test program through qFatal, so callers need
// not check the result.
DeviceFrame Plain(int width, int height)
{
    DeviceFrame frame;
    frame.Kind = 1;
    frame.Width = width;
    frame.Height = height;
    // The byte count must agree with the loop below, which writes width * height * 3 bytes: 64 x
    // 48 gives 9216, and 640 x 360 gives 691200. It is set, like the dimensions, before
    // InitializeFrame is called.
    frame.Size = width * height * 3;
    if (!frame.InitializeFrame())
        qFatal("no memory for a test picture");
    uchar* pixels = frame.GetPixels();
    // Each turn fills one pixel of three bytes. The last turn starts three bytes before the end,
    // so for 64 x 48 it begins at 9213 and writes up to byte 9215.
    for (int i = 0; i < width * height * 3; i += 3)
    {
        pixels[i] = 90;
        pixels[i + 1] = 140;
        pixels[i + 2] = 200;
    }
    return frame;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, apart from initTestCase, init and
// cleanup, which it calls around them. A slot with a matching _data slot runs once for each row
// that one adds. Every run gets its own view from init, so a test may click, switch tabs or change
// values without undoing it.
class tst_GeneralView : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test. What it sets (test paths, time zone, registered types,
    // message handler) holds for the whole program.
    void initTestCase();
    // Together with cleanup this brackets each test function and, where there is a data table,
    // each row of it.
    void init();
    void cleanup();

    void WindowAndTabs();
    void Controls_data();
    void Controls();
    void Icons_data();
    void Icons();
    void LayoutOrder_data();
    void LayoutOrder();
    void PageLayoutMargins_data();
    void PageLayoutMargins();
    void FrameViewsAndStatusStrip();
    void TranslationContexts();

    void SignalsDeclared_data();
    void SignalsDeclared();
    void WiringMatchesController_data();
    void WiringMatchesController();
    void EmptyHookButtonsEmitNothing_data();
    void EmptyHookButtonsEmitNothing();
    void MotionControlsEmitOnce();
    void FrameViewClicksAfterMouseTracking_data();
    void FrameViewClicksAfterMouseTracking();

    void ConfigureView();
    void CloseWaitsForController();
    void Screenshots();
    // Last: ends the application's event loop.
    void ClosedEndsEventLoop();

private:
    // The check inside Show returns from Show only. A window that is not exposed in time fails the
    // test, but the calling test still runs on to its next line.
    void Show();
    // Looks up a descendant of the view by object name and type together, at any depth. A right
    // name on a widget of another class also gives null. The warning names both, because a bare
    // null in a later check would not tell which widget was meant.
    template <typename T> T* Find(const char* name) const
    {
        T* widget = _view->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qWarning("no %s named %s", T::staticMetaObject.className(), name);
        return widget;
    }

    // Owned by this class: made in init, deleted in cleanup and null in between. Tests must not
    // keep pointers to its widgets beyond their own run.
    ExposedView* _view = nullptr;
};

// The steps come before the first view exists, since a view may read paths, times and registered
// types as soon as it is constructed, and its connections by name are to be caught as well.
void tst_GeneralView::initTestCase()
{
    // Makes QStandardPaths give out separate test locations, so that what is read or written
    // through it stays apart from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    qputenv("TZ", "UTC");
    // The C library keeps the zone it read earlier, so the changed TZ variable has to be read
    // again here. Local times then equal UTC on every machine; PlaybackTimeValue, for one, works
    // in local time.
    tzset();
    Hv::Tool::Initializer::RegisterTypes();
    // QSignalSpy can store an argument only if its type is registered under the name in the
    // signature. ViewSignalSpies spies on every signal of the view, which includes
    // VideoSettingsChanged with this pointer type.
    qRegisterMetaType<Hv::Entity::DeviceFrame*>("Hv::Entity::DeviceFrame*");
    // From here on a failed connection by name is collected as well as printed, and cleanup turns
    // it into a test failure.
    ConnectWarnings::Install();
}

// The view has no parent and is not shown yet. Tests that need real clicks or visibility call Show
// themselves; the others read the object tree as it stands after construction.
void tst_GeneralView::init()
{
    _view = new ExposedView();
}

// Qt Test calls this also after a test that failed and returned early, so the view is freed in
// every case.
void tst_GeneralView::cleanup()
{
    delete _view;
    _view = nullptr;
    // Taken after the view is deleted, so complaints from its construction, the test and its
    // destruction all count for the same test. Take also empties the list, which keeps one test's
    // warnings from failing the next.
    const QStringList warnings = ConnectWarnings::Take();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

// Gives the window the size that WindowAndTabs expects of the form and waits until it is exposed.
// Clicks and visibility checks depend on that, because a widget in a window not yet shown is not
// visible.
void tst_GeneralView::Show()
{
    _view->resize(1716, 566);
    _view->show();
    QVERIFY(QTest::qWaitForWindowExposed(_view));
}

// Checks the frame of the form before it is shown and without a controller, so the size and the
// title are the ones the view's own construction gives.
void tst_GeneralView::WindowAndTabs()
{
    QCOMPARE(_view->objectName(), QStringLiteral("GeneralViewClass"));
    QCOMPARE(_view->windowTitle(), QStringLiteral("GeneralView"));
    QCOMPARE(_view->size(), QSize(1716, 566));

    auto* tabs = Find<QTabWidget>("DistanceMeasurementTabs");
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->currentIndex(), 0);
    // Object names and visible texts differ: RecordingTab reads Calibration and PlaybackTab reads
    // Measurement. The order matters beyond this test, because others pick tabs by index, 0 for
    // RecordingTab, 1 for PlaybackTab and 2 for AboutTab.
    const QStringList pages{QStringLiteral("RecordingTab"), QStringLiteral("PlaybackTab"),
                            QStringLiteral("AboutTab")};
    const QStringList texts{QStringLiteral("Calibration"), QStringLiteral("Measurement"),
                            QStringLiteral("About")};
    for (int i = 0; i < 3; ++i)
    {
        QCOMPARE(tabs->widget(i)->objectName(), pages[i]);
        QCOMPARE(tabs->tabText(i), texts[i]);
        QVERIFY(tabs->widget(i)->isEnabled());
    }
    // The index was checked to be 0 above, so reading 2 afterwards shows that the call moved the
    // tabs.
    _view->SetActiveTab(2);
    QCOMPARE(tabs->currentIndex(), 2);

    QCOMPARE(_view->menuBar()->objectName(), QStringLiteral("menuBar"));
    auto* language = Find<QMenu>("menuLanguage");
    QVERIFY(language);
    QCOMPARE(language->title(), QStringLiteral("Language"));
    // A menu can be a child of the window without being reachable by the operator. Only its action
    // in the bar's list shows that it was added there.
    QVERIFY(_view->menuBar()->actions().contains(language->menuAction()));

    auto* central = _view->centralWidget();
    QCOMPARE(central->objectName(), QStringLiteral("centralWidget"));
    QCOMPARE(central->layout()->objectName(), QStringLiteral("verticalLayout"));
    QCOMPARE(central->layout()->spacing(), 0);
    QCOMPARE(central->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    // In a vertical layout the item order is the order from top to bottom: the tabs first, the
    // information bar under them.
    QCOMPARE(central->layout()->itemAt(0)->widget(), tabs);
    QCOMPARE(central->layout()->itemAt(1)->widget(), Find<QFrame>("InformationBar"));
}

// One row checks one property of one widget: the object name, the exact class name, the property's
// name in Qt's property system, and the expected value. A new check needs a new row only, unless
// its type needs its own comparison in Controls.
void tst_GeneralView::Controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("property");
    // The type of the value chooses the comparison in Controls, so write it in the property's own
    // type. The bounds of a QDoubleSpinBox are written 0.0 or 100.0, because an int here would
    // make both sides compare as ints and drop the fraction.
    QTest::addColumn<QVariant>("expected");

    const auto row = [](const char* name, const char* className, const char* property, QVariant expected)
    {
        // The row is called by name and property, such as MotionAmountSlider.maximum, so a failure
        // says at once which value is wrong.
        QTest::addRow("%s.%s", name, property) << QString::fromLatin1(name) << QString::fromLatin1(className)
                                               << QString::fromLatin1(property) << expected;
    };
    // Push buttons show their icon only.
    for (const char* button : {"PreviewControlButton",
                               "CameraScanModeControlButton",
                               "StreamRecordingControlButton",
                               "ControlledRecordingControlButton",
                               "CalibrateCalculatorStreamButton",
                               "CommunicationControlStreamButton",
                               "btnRecordingArmMotionDetection",
                               "RecordingFileNameButton",
                               "PreviewAutoWhiteBalanceButton",
                               "StreamRecordingControlPlaybackDuplicateButton",
                               "CalibrateCalculatorPlaybackButton",
                               "CommunicationControlPlaybackButton",
                               "ControlledPlaybackControlButton",
                               "btnPlaybackArmMotionDetection",
                               "ClearBoardButton",
                               "PlaybackOpenFileButton",
                               "PlaybackFileNameButton",
                               "PlaybackFirstFrameButton",
                               "PlaybackStepBackwardButton",
                               "PlaybackPlayBackwardButton",
                               "PlaybackPlayForwardButton",
                               "PlaybackStepForwardButton",
                               "PlaybackLastFrameButton",
                               "PlaybackGetFrameByTimeButton",
                               "FileStorageDirOpenButton"})
        row(button, "QPushButton", "text", QString());

    row("PreviewControlButton", "QPushButton", "toolTip", QStringLiteral("Preview"));
    row("PreviewControlButton", "QPushButton", "checkable", false);
    row("PreviewControlButton", "QPushButton", "enabled", true);
    row("CameraScanModeControlButton", "QPushButton", "toolTip", QStringLiteral("Scan mode"));
    row("StreamRecordingControlButton", "QPushButton", "toolTip", QStringLiteral("Manual recording"));
    row("ControlledRecordingControlButton", "QPushButton", "toolTip", QStringLiteral("Controlled recording"));
    row("CalibrateCalculatorStreamButton", "QPushButton", "toolTip", QStringLiteral("Calibration"));
    row("CommunicationControlStreamButton", "QPushButton", "toolTip",
        QStringLiteral("Send take-off result to the scoreboard"));
    row("btnRecordingArmMotionDetection", "QPushButton", "toolTip", QStringLiteral("Arm motion detection"));
    row("MotionDetectionCheckbox", "QCheckBox", "text", QStringLiteral("motion detection"));
    // Classes in a namespace are given with it, because the meta object reports the full name. The
    // same goes for ElidedLabel and ElidedComboBox further down.
    row("MotionDetectionStatusLabel", "Hv::Widget::ClickableLabel", "text", QString());
    row("MotionSensitivityLabel", "QLabel", "text", QStringLiteral("Sensitivity:"));
    row("MotionSensitivitySlider", "QSlider", "minimum", 0);
    row("MotionSensitivitySlider", "QSlider", "maximum", 99);
    row("MotionThresholdLabel", "QLabel", "text", QStringLiteral("Threshold:"));
    // MotionControlsEmitOnce builds on these slider bounds. One step up from this minimum gives 2,
    // one step up from the sensitivity minimum of 0 gives 1, and the End key takes the amount to
    // its maximum of 100.
    row("MotionThresholdSlider", "QSlider", "minimum", 1);
    row("MotionThresholdSlider", "QSlider", "maximum", 200);
    row("MotionThresholdSlider", "QSlider", "minimumWidth", 150);
    // Controls has a branch of its own for size policies, which compares the horizontal and the
    // vertical policy and nothing else.
    row("MotionThresholdSlider", "QSlider", "sizePolicy",
        QVariant::fromValue(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed)));
    row("MotionAmountLabel", "QLabel", "text", QStringLiteral("Amount:"));
    row("MotionAmountSlider", "QSlider", "minimum", 1);
    row("MotionAmountSlider", "QSlider", "maximum", 100);
    row("MotionAmountSlider", "QSlider", "minimumWidth", 150);
    row("MotionAmountSlider", "QSlider", "maximumHeight", 20);
    row("RecordingFileNameButton", "QPushButton", "toolTip", QStringLiteral("File name"));
    row("RecordingFileDurationIcon", "QLabel", "toolTip", QStringLiteral("File duration"));
    row("RecordingFileNameLabel", "Hv::Widget::ElidedLabel", "text", QString());
    row("RecordingFileDurationLabel", "QLabel", "text", QString());

    row("PreviewWidthLabel", "QLabel", "toolTip", QStringLiteral("Width, px"));
    row("PreviewWidthSpinBox", "QSpinBox", "minimum", 0);
    row("PreviewWidthSpinBox", "QSpinBox", "maximum", 2000);
    row("PreviewWidthSpinBox", "QSpinBox", "singleStep", 2);
    row("PreviewWidthSpinBox", "QSpinBox", "toolTip", QString());
    row("PreviewHeightLabel", "QLabel", "toolTip", QStringLiteral("Height, px"));
    row("PreviewHeightSpinBox", "QSpinBox", "maximum", 1500);
    row("PreviewHeightSpinBox", "QSpinBox", "singleStep", 2);
    row("PreviewFramerateLabel", "QLabel", "toolTip", QStringLiteral("Frame rate"));
    row("PreviewFramerateSpinBox", "QSpinBox", "maximum", 9999);
    row("PreviewBrightnessLabel", "QLabel", "toolTip", QStringLiteral("Brightness"));
    row("PreviewBrightnessSpinBox", "QSpinBox", "minimum", -255);
    row("PreviewBrightnessSpinBox", "QSpinBox", "maximum", 255);
    row("PreviewContrastLabel", "QLabel", "toolTip", QStringLiteral("Contrast"));
    row("PreviewContrastSpinBox", "QSpinBox", "maximum", 900);
    // A plain spin box would start at 0; the contrast boxes start at 100, here and on the playback
    // page, while their range goes up to 900.
    row("PreviewContrastSpinBox", "QSpinBox", "value", 100);
    row("RecordingTimeSpacingLabel", "QLabel", "toolTip", QStringLiteral("Recording offset, sec"));
    // The number of decimals also rounds the bounds and the value of a QDoubleSpinBox. With one
    // decimal and steps of 0.1, each step changes the last digit shown.
    row("RecordingTimeSpacingDoubleSpinBox", "QDoubleSpinBox", "decimals", 1);
    row("RecordingTimeSpacingDoubleSpinBox", "QDoubleSpinBox", "minimum", 0.0);
    row("RecordingTimeSpacingDoubleSpinBox", "QDoubleSpinBox", "maximum", 50.0);
    row("RecordingTimeSpacingDoubleSpinBox", "QDoubleSpinBox", "singleStep", 0.1);
    row("RecordingTimeSpacingDoubleSpinBox", "QDoubleSpinBox", "value", 1.0);
    row("PreviewExposureLabel", "QLabel", "toolTip", QStringLiteral("Exposure time, ms"));
    row("PreviewExposureDoubleSpinBox", "QDoubleSpinBox", "decimals", 2);
    row("PreviewExposureDoubleSpinBox", "QDoubleSpinBox", "maximum", 99.99);
    row("PreviewExposureDoubleSpinBox", "QDoubleSpinBox", "singleStep", 0.1);
    row("grpBoxGain", "QGroupBox", "title", QString());
    row("PreviewGainLabel", "QLabel", "toolTip", QStringLiteral("Gain, dB"));
    row("PreviewGainDoubleSpinBox", "QDoubleSpinBox", "decimals", 1);
    row("PreviewGainDoubleSpinBox", "QDoubleSpinBox", "singleStep", 0.1);
    row("previewGainAutoCheckbox", "QCheckBox", "text", QStringLiteral("Auto"));
    row("previewGainAutoCheckbox", "QCheckBox", "toolTip", QStringLiteral("Auto gain"));
    // Right to left puts the tick box on the right of its text. As an enum the value has no branch
    // of its own in Controls and is compared as a number in the last one.
    row("previewGainAutoCheckbox", "QCheckBox", "layoutDirection", QVariant::fromValue(Qt::RightToLeft));
    row("PreviewAutoWhiteBalanceButton", "QPushButton", "toolTip", QStringLiteral("Auto white balance"));
    row("PreviewAutoWhiteBalanceButton", "QPushButton", "flat", true);
    row("PreviewAutoWhiteBalanceButton", "QPushButton", "maximumWidth", 60);
    row("PreviewAutoWhiteBalanceButton", "QPushButton", "checkable", false);
    row("PreviewAutoWhiteBalanceButton", "QPushButton", "autoRepeat", false);
    row("PreviewGainRedLabel", "QLabel", "toolTip", QStringLiteral("Gain red, dB"));
    row("PreviewGainRedDoubleSpinBox", "QDoubleSpinBox", "decimals", 2);
    row("PreviewGainRedDoubleSpinBox", "QDoubleSpinBox", "maximum", 99.99);
    row("PreviewGainRedDoubleSpinBox", "QDoubleSpinBox", "singleStep", 0.1);
    row("PreviewGainBlueLabel", "QLabel", "toolTip", QStringLiteral("Gain blue, dB"));
    row("PreviewGainBlueDoubleSpinBox", "QDoubleSpinBox", "singleStep", 0.1);
    row("PreviewBlackLevelLabel", "QLabel", "toolTip", QStringLiteral("Black level, %"));
    row("PreviewBlackLevelDoubleSpinBox", "QDoubleSpinBox", "decimals", 1);
    row("PreviewBlackLevelDoubleSpinBox", "QDoubleSpinBox", "minimum", -100.0);
    // One decimal rounds the toolkit's default maximum of 99.99.
    row("PreviewBlackLevelDoubleSpinBox", "QDoubleSpinBox", "maximum", 100.0);
    row("PreviewGammaCheckbox", "QCheckBox", "toolTip", QStringLiteral("Gamma"));
    row("PreviewGammaCheckbox", "QCheckBox", "text", QString());
    row("PreviewGammaCheckbox", "QCheckBox", "layoutDirection", QVariant::fromValue(Qt::RightToLeft));

    row("StreamRecordingControlPlaybackDuplicateButton", "QPushButton", "toolTip",
        QStringLiteral("Manual recording"));
    row("CalibrateCalculatorPlaybackButton", "QPushButton", "toolTip", QStringLiteral("Calibration"));
    row("CommunicationControlPlaybackButton", "QPushButton", "toolTip",
        QStringLiteral("Send take-off result to the scoreboard"));
    // This button keeps its state when clicked, unlike PreviewControlButton and the two play
    // buttons, which are checked to be not checkable. EmptyHookButtonsEmitNothing relies on it
    // when it expects the button to be checked after one click.
    row("ControlledPlaybackControlButton", "QPushButton", "checkable", true);
    row("ControlledPlaybackControlButton", "QPushButton", "toolTip", QStringLiteral("Controlled playback"));
    row("btnPlaybackArmMotionDetection", "QPushButton", "toolTip", QStringLiteral("Arm motion detection"));
    row("ClearBoardButton", "QPushButton", "toolTip", QStringLiteral("Clear scoreboard"));
    row("ClearBoardAutoCheckbox", "QCheckBox", "text", QStringLiteral("Auto"));
    row("ClearBoardAutoCheckbox", "QCheckBox", "toolTip", QStringLiteral("Auto clear scoreboard"));
    // The timeout box starts disabled but already holds 5.0, and its minimum of 0.1 keeps a
    // timeout of zero from being entered.
    row("ClearBoardDoubleSpinBox", "QDoubleSpinBox", "enabled", false);
    row("ClearBoardDoubleSpinBox", "QDoubleSpinBox", "minimum", 0.1);
    row("ClearBoardDoubleSpinBox", "QDoubleSpinBox", "value", 5.0);
    row("ClearBoardDoubleSpinBox", "QDoubleSpinBox", "toolTip",
        QStringLiteral("Clear scoreboard timeout, sec"));
    row("PlaybackOpenFileButton", "QPushButton", "toolTip", QStringLiteral("Open file"));
    row("PlaybackFileNameButton", "QPushButton", "toolTip", QStringLiteral("Open current file"));
    row("PlaybackFileDurationIcon", "QLabel", "toolTip", QStringLiteral("File duration"));
    row("PlaybackFileNameLabel", "Hv::Widget::ElidedLabel", "text", QString());
    row("PlaybackFileDurationLabel", "QLabel", "text", QString());
    // These three boxes display values and take no input: disabled, read-only and without arrow
    // buttons. The brightness box of the same row is checked further down to be enabled.
    for (const char* box : {"PlaybackWidthSpinBox", "PlaybackHeightSpinBox", "PlaybackFramerateSpinBox"})
    {
        row(box, "QSpinBox", "enabled", false);
        row(box, "QSpinBox", "readOnly", true);
        row(box, "QSpinBox", "buttonSymbols", QVariant::fromValue(QAbstractSpinBox::NoButtons));
        row(box, "QSpinBox", "minimumWidth", 54);
        row(box, "QSpinBox", "minimum", 0);
    }
    row("PlaybackWidthLabel", "QLabel", "toolTip", QStringLiteral("Width, px"));
    row("PlaybackWidthSpinBox", "QSpinBox", "maximum", 2000);
    row("PlaybackHeightLabel", "QLabel", "toolTip", QStringLiteral("Height, px"));
    row("PlaybackHeightSpinBox", "QSpinBox", "maximum", 2000);
    row("PlaybackFramerateLabel", "QLabel", "toolTip", QStringLiteral("Frame rate"));
    row("PlaybackFramerateSpinBox", "QSpinBox", "maximum", 9999);
    row("PlaybackFramerateSpinBox", "QSpinBox", "toolTip", QStringLiteral("Frame rate"));
    row("PlaybackBrightnessLabel", "QLabel", "toolTip", QStringLiteral("Brightness"));
    row("PlaybackBrightnessSpinBox", "QSpinBox", "minimum", -255);
    row("PlaybackBrightnessSpinBox", "QSpinBox", "maximum", 255);
    row("PlaybackBrightnessSpinBox", "QSpinBox", "enabled", true);
    row("PlaybackContrastLabel", "QLabel", "toolTip", QStringLiteral("Contrast"));
    row("PlaybackContrastSpinBox", "QSpinBox", "maximum", 900);
    row("PlaybackContrastSpinBox", "QSpinBox", "value", 100);
    row("PlaybackOffselLabel", "QLabel", "toolTip", QStringLiteral("Playback offset, sec"));
    row("PlaybackOffselDoubleSpinBox", "QDoubleSpinBox", "decimals", 1);
    // The playback offset may be negative and runs from -5.0 to 5.0, whereas the recording offset
    // above runs from 0.0 to 50.0.
    row("PlaybackOffselDoubleSpinBox", "QDoubleSpinBox", "minimum", -5.0);
    row("PlaybackOffselDoubleSpinBox", "QDoubleSpinBox", "maximum", 5.0);
    row("PlaybackOffselDoubleSpinBox", "QDoubleSpinBox", "singleStep", 0.1);
    // Without a focus policy these buttons do not take the keyboard focus when clicked, so it
    // stays where the operator had it.
    for (const char* button :
         {"PlaybackFirstFrameButton", "PlaybackStepBackwardButton", "PlaybackPlayBackwardButton",
          "PlaybackPlayForwardButton", "PlaybackStepForwardButton", "PlaybackLastFrameButton"})
        row(button, "QPushButton", "focusPolicy", QVariant::fromValue(Qt::NoFocus));
    row("PlaybackFirstFrameButton", "QPushButton", "toolTip", QStringLiteral("Go to first frame"));
    row("PlaybackStepBackwardButton", "QPushButton", "toolTip", QStringLiteral("One frame backward"));
    row("PlaybackPlayBackwardButton", "QPushButton", "toolTip", QStringLiteral("Play backward"));
    row("PlaybackPlayBackwardButton", "QPushButton", "checkable", false);
    row("PlaybackPlayForwardButton", "QPushButton", "toolTip", QStringLiteral("Play forward"));
    row("PlaybackPlayForwardButton", "QPushButton", "checkable", false);
    row("PlaybackStepForwardButton", "QPushButton", "toolTip", QStringLiteral("One frame forward"));
    row("PlaybackLastFrameButton", "QPushButton", "toolTip", QStringLiteral("Go to last frame"));
    row("PlaybackSlider", "QSlider", "minimumHeight", 26);
    // The upper bound is the one a QSlider has by default, so this is the state before any video
    // has set a range.
    row("PlaybackSlider", "QSlider", "maximum", 99);
    row("PlaybackSlider", "QSlider", "orientation", QVariant::fromValue(Qt::Horizontal));
    row("PlaybackTimeValue", "QDateTimeEdit", "displayFormat", QStringLiteral("yyyy/MM/dd HH:mm:ss.zzz"));
    // Local time is the reason initTestCase fixes the time zone: the same instant would otherwise
    // show different text on different machines.
    row("PlaybackTimeValue", "QDateTimeEdit", "timeSpec", QVariant::fromValue(Qt::LocalTime));
    row("PlaybackTimeValue", "QDateTimeEdit", "toolTip", QStringLiteral("Frame time"));
    row("PlaybackTimestampValue", "QLineEdit", "text", QString());
    row("PlaybackGetFrameByTimeButton", "QPushButton", "toolTip", QStringLiteral("Go to frame"));

    // The text the form holds until ConfigureView has a controller to ask. After that the label
    // shows name and version, which the ConfigureView test checks.
    row("VersionLabel", "QLabel", "text", QStringLiteral("Application full name with version"));
    row("SupportEmailLabel", "QLabel", "textFormat", QVariant::fromValue(Qt::RichText));
    row("SupportEmailLabel", "QLabel", "openExternalLinks", true);
    row("HvUrlLabel", "QLabel", "openExternalLinks", true);
    row("ApplicationDescriptionEdit", "QTextEdit", "readOnly", true);
    row("FileStorageDirLabel", "QLabel", "text", QStringLiteral("Directory"));
    row("FileStorageDirComboBox", "Hv::Widget::ElidedComboBox", "editable", false);
    row("FileStorageDirButton", "QPushButton", "text", QStringLiteral("..."));
    row("FileStorageDirButton", "QPushButton", "maximumWidth", 30);
    row("LibraryVersionsLabel", "QLabel", "text", QStringLiteral("Library versions"));
    row("LibraryVersionsLabelTextEdit", "QPlainTextEdit", "readOnly", true);
    row("CopyrightLabel", "QLabel", "text", QString());

    // Object names are looked up letter for letter, here and in the layout and icon tables. A name
    // changed in the form has to be changed in each table that uses it.
    row("CalibratioStatusLabel", "QLabel", "text", QStringLiteral("Not calibrated"));
    row("CalibrationDataLabel", "QLabel", "text",
        QStringLiteral("Calibration required to measure the distance"));

    // The status strip.
    row("ModeButton", "QPushButton", "flat", true);
    row("ModeButton", "QPushButton", "text", QString());
    row("ModeButton", "QPushButton", "toolTip", QStringLiteral("Application mode"));
    row("StatusLabel", "QLabel", "text", QStringLiteral("Initializing"));
    row("StatusLabel", "QLabel", "toolTip", QStringLiteral("Application mode status"));
    row("ControllMasterNameButton", "QPushButton", "text", QStringLiteral("N/A"));
    row("ControllMasterNameButton", "QPushButton", "checkable", false);
    row("ControllMasterNameButton", "QPushButton", "flat", true);
    row("ControllMasterNameButton", "QPushButton", "toolTip", QStringLiteral("Controlled master name"));
    row("ControlMasterStatusButton", "QPushButton", "flat", true);
    row("ControlMasterStatusButton", "QPushButton", "toolTip", QStringLiteral("Controlled master status"));
    row("MissingArrivalCountLabel", "QLabel", "text", QStringLiteral("0"));
    row("ControlMasterTimeButton", "QPushButton", "flat", true);
    // The text shown before any time has arrived, and not a date that could be parsed. The strip's
    // own Time label starts with the same text.
    row("ControlMasterTimeButton", "QPushButton", "text", QStringLiteral("00/00/0000 00:00"));
    row("ControlMasterTimeButton", "QPushButton", "minimumWidth", 120);
    row("ControlMasterTimeButton", "QPushButton", "sizePolicy",
        QVariant::fromValue(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed)));
    row("DiskUsage", "QProgressBar", "value", 0);
    row("DiskUsage", "QProgressBar", "textVisible", true);
    row("Time", "QLabel", "text", QStringLiteral("00/00/0000 00:00"));
}

// Fetches one row, finds the widget by name whatever its type, and then checks class and property.
// Reading through the property system lets one body serve spin boxes, buttons, labels and sliders
// alike.
void tst_GeneralView::Controls()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);

    QWidget* widget = _view->findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    // Compares the widget's own class, not whether it derives from it. A ClickableLabel would
    // therefore fail a row that says QLabel, even though it is one.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
    const QVariant actual = widget->property(property.toLatin1().constData());
    // A property name the widget does not have gives an invalid value. Without this check it would
    // convert to 0, false or an empty text and match the rows that expect just that.
    QVERIFY(actual.isValid());
    // The expected type decides the comparison. Doubles are compared with Qt's small tolerance, so
    // 0.1 need not match to the last bit. Types without a branch of their own, such as enums for
    // alignment or focus, end in the last branch and are compared as ints.
    if (expected.userType() == QMetaType::Double)
        QCOMPARE(actual.toDouble(), expected.toDouble());
    else if (expected.userType() == QMetaType::Int && actual.userType() != QMetaType::Int)
        QCOMPARE(actual.toInt(), expected.toInt());
    else if (expected.userType() == QMetaType::QString)
        QCOMPARE(actual.toString(), expected.toString());
    else if (expected.userType() == QMetaType::Bool)
        QCOMPARE(actual.toBool(), expected.toBool());
    else if (expected.userType() == qMetaTypeId<QSizePolicy>())
    {
        // The two policies are compared one by one, so a failure shows which direction differs.
        // Stretch factors held in the same object are left out of the comparison.
        QCOMPARE(actual.value<QSizePolicy>().horizontalPolicy(),
                 expected.value<QSizePolicy>().horizontalPolicy());
        QCOMPARE(actual.value<QSizePolicy>().verticalPolicy(),
                 expected.value<QSizePolicy>().verticalPolicy());
    }
    else
        QCOMPARE(actual.toInt(), expected.toInt());
}

// The size column also says how the picture is checked. A positive number is a button's icon size
// in pixels, 0 is a button whose icon size is not checked, and -1 is a label that shows the
// picture itself.
void tst_GeneralView::Icons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("size");

    // A file that starts with a colon is a complete resource path and is kept, as with
    // :/Icons/idle. Any other gets the common folder, so Record.png becomes
    // :/Icons/Resources/Record.png.
    const auto row = [](const char* name, const char* file, int size)
    {
        QTest::newRow(name) << QString::fromLatin1(name)
                            << (file[0] == ':' ? QString::fromLatin1(file)
                                               : QStringLiteral(":/Icons/Resources/") + QLatin1String(file))
                            << size;
    };
    row("PreviewControlButton", "PreviewOff.png", 32);
    // Shares the PreviewOff.png picture with PreviewControlButton, so the picture alone does not
    // tell these two buttons apart.
    row("CameraScanModeControlButton", "PreviewOff.png", 32);
    row("StreamRecordingControlButton", "Record.png", 32);
    row("ControlledRecordingControlButton", "Corvisk.ico", 32);
    row("CalibrateCalculatorStreamButton", "Calibrate.png", 32);
    row("CommunicationControlStreamButton", "Communicate.png", 32);
    row("btnRecordingArmMotionDetection", ":/Icons/idle", 32);
    row("RecordingFileNameButton", "FileName.png", 0);
    row("PreviewAutoWhiteBalanceButton", "AutoWhiteBalance.png", 40);
    row("PreviewGammaCheckbox", "Gamma.png", 32);
    row("StreamRecordingControlPlaybackDuplicateButton", "Record.png", 32);
    row("CalibrateCalculatorPlaybackButton", "Calibrate.png", 32);
    row("CommunicationControlPlaybackButton", "Communicate.png", 32);
    row("ControlledPlaybackControlButton", "Corvisk.ico", 32);
    row("btnPlaybackArmMotionDetection", ":/Icons/idle", 32);
    row("ClearBoardButton", "ClearBoard.png", 0);
    row("PlaybackOpenFileButton", "OpenFile.png", 32);
    row("PlaybackFileNameButton", "FileName.png", 0);
    row("PlaybackFirstFrameButton", "FirstFrame.png", 48);
    row("PlaybackStepBackwardButton", "OneFrameBackward.png", 48);
    row("PlaybackPlayBackwardButton", "PlayBackward.png", 48);
    row("PlaybackPlayForwardButton", "PlayForward.png", 48);
    row("PlaybackStepForwardButton", "OneFrameForward.png", 48);
    row("PlaybackLastFrameButton", "LastFrame.png", 48);
    row("PlaybackGetFrameByTimeButton", "GoToFrame.png", 24);
    row("FileStorageDirOpenButton", "OpenFolder.png", 0);
    row("ModeButton", "Connecting.gif", 0);
    row("ControlMasterStatusButton", "Disconnected.png", 0);
    // Labels showing a picture.
    row("PreviewWidthLabel", "Width.png", -1);
    row("PreviewHeightLabel", "Height.png", -1);
    row("PreviewFramerateLabel", "Framerate.png", -1);
    row("PreviewBrightnessLabel", "Brightness.png", -1);
    row("PreviewContrastLabel", "Contrast.png", -1);
    row("RecordingTimeSpacingLabel", "Offset.png", -1);
    row("PreviewExposureLabel", "Exposure.png", -1);
    row("PreviewGainLabel", "Gain.png", -1);
    row("PreviewGainRedLabel", "GainRed.png", -1);
    row("PreviewGainBlueLabel", "GainBlue.png", -1);
    row("PreviewBlackLevelLabel", "BlackLevel.png", -1);
    row("RecordingFileDurationIcon", "Duration.png", -1);
    row("PlaybackFileDurationIcon", "Duration.png", -1);
    row("PlaybackWidthLabel", "Width.png", -1);
    row("PlaybackHeightLabel", "Height.png", -1);
    row("PlaybackFramerateLabel", "Framerate.png", -1);
    row("PlaybackBrightnessLabel", "Brightness.png", -1);
    row("PlaybackContrastLabel", "Contrast.png", -1);
    row("PlaybackOffselLabel", "Offset.png", -1);
    row("label", "Logo.jpg", -1);
}

// Compares pictures by their pixels, since neither a pixmap nor an icon tells which file it was
// loaded from.
void tst_GeneralView::Icons()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(int, size);

    const QImage expected(file);
    // Has to come before the comparisons. If the resource were missing, a button with an empty
    // icon and the icon built from the missing file would both give null images, and those compare
    // as equal.
    QVERIFY2(!expected.isNull(), qPrintable(file));
    QWidget* widget = _view->findChild<QWidget*>(name);
    QVERIFY(widget);
    if (size < 0)
    {
        auto* label = qobject_cast<QLabel*>(widget);
        QVERIFY(label && !label->pixmap(Qt::ReturnByValue).isNull());
        // Both sides are brought to one pixel format first, because the same picture held as a
        // pixmap and loaded from a file may be stored differently, and images of different formats
        // do not compare reliably.
        QCOMPARE(label->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32),
                 expected.convertToFormat(QImage::Format_ARGB32));
        // A label has neither an icon nor an icon size, so the button checks below do not apply to
        // it.
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(widget);
    QVERIFY(button);
    if (size > 0)
        QCOMPARE(button->iconSize(), QSize(size, size));
    // The icon on the button and one made from the file are both drawn at the same small size.
    // That makes them comparable whatever the original size of the picture, and independent of the
    // icon size checked above.
    const QSize probe(16, 16);
    QCOMPARE(button->icon().pixmap(probe).toImage().convertToFormat(QImage::Format_ARGB32),
             QIcon(file).pixmap(probe).toImage().convertToFormat(QImage::Format_ARGB32));
}

// Each row gives a layout, its direct items in order and the stretch factors. An empty stretch
// list means they are not checked; a filled one is checked from the first item on, with spacers
// counted, so its length should be that of the item list.
void tst_GeneralView::LayoutOrder_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QList<int>>("stretches");

    // Items by object name; "-" a 20 x 20 spacer, "=" a wide one.
    const auto row = [](const char* layout, const QString& items, QList<int> stretches)
    { QTest::newRow(layout) << QString::fromLatin1(layout) << items.split(QLatin1Char(' ')) << stretches; };
    // The last item alone has a stretch, so the live picture takes all spare height and the two
    // rows above it keep theirs.
    row("RecordingLayout", QStringLiteral("RecordingMenuLayout VideoSettingsLayout PreviewFrameLayout"),
        {0, 0, 1});
    // The text is split at each single space. Where it runs over several literals, each but the
    // last must end in exactly one space, as a missing one joins two names and a double one adds
    // an empty item.
    row("RecordingMenuLayout",
        QStringLiteral(
            "PreviewControlButton CameraScanModeControlButton StreamRecordingControlButton "
            "ControlledRecordingControlButton CalibrateCalculatorStreamButton "
            "CommunicationControlStreamButton gridLayout - verticalLayout_4 RecordingStatisticLayout ="),
        {});
    row("verticalLayout_4", QStringLiteral("RecordingFileNameButton RecordingFileDurationIcon"), {});
    row("RecordingStatisticLayout", QStringLiteral("RecordingFileNameLabel RecordingFileDurationLabel"), {});
    // A spacer follows each label with its editor and none stands between the two, so the pairs
    // read as groups. The wide spacer at the end takes up the remaining width and keeps the
    // controls to the left.
    row("VideoSettingsLayout",
        QStringLiteral(
            "PreviewWidthLabel PreviewWidthSpinBox - PreviewHeightLabel PreviewHeightSpinBox - "
            "PreviewFramerateLabel PreviewFramerateSpinBox - PreviewBrightnessLabel PreviewBrightnessSpinBox "
            "- "
            "PreviewContrastLabel PreviewContrastSpinBox - RecordingTimeSpacingLabel "
            "RecordingTimeSpacingDoubleSpinBox - PreviewExposureLabel PreviewExposureDoubleSpinBox - "
            "grpBoxGain - PreviewAutoWhiteBalanceButton - PreviewGainRedLabel PreviewGainRedDoubleSpinBox - "
            "PreviewGainBlueLabel PreviewGainBlueDoubleSpinBox - PreviewBlackLevelLabel "
            "PreviewBlackLevelDoubleSpinBox - PreviewGammaCheckbox ="),
        {});
    row("horizontalLayout_7",
        QStringLiteral("PreviewGainLabel PreviewGainDoubleSpinBox previewGainAutoCheckbox"), {});
    row("PlaybackLayout",
        QStringLiteral("PlaybackFileLayout PlaybackParamatersLayout PlaybackFrameLayout PlaybackMenuLayout"),
        {0, 0, 1, 0});
    // Ten items and ten factors, the spacer being the eighth. Only the last item, the layout with
    // file name and duration, grows with the window.
    row("PlaybackFileLayout",
        QStringLiteral("StreamRecordingControlPlaybackDuplicateButton CalibrateCalculatorPlaybackButton "
                       "CommunicationControlPlaybackButton ControlledPlaybackControlButton "
                       "btnPlaybackArmMotionDetection "
                       "verticalLayout_5 PlaybackOpenFileButton - verticalLayout_6 verticalLayout_2"),
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    row("verticalLayout_5", QStringLiteral("ClearBoardButton horizontalLayout_5"), {});
    row("horizontalLayout_5", QStringLiteral("ClearBoardAutoCheckbox ClearBoardDoubleSpinBox"), {});
    row("verticalLayout_6", QStringLiteral("PlaybackFileNameButton PlaybackFileDurationIcon"), {});
    row("verticalLayout_2", QStringLiteral("PlaybackFileNameLabel PlaybackFileDurationLabel"), {});
    row("PlaybackParamatersLayout",
        QStringLiteral(
            "PlaybackWidthLabel PlaybackWidthSpinBox - PlaybackHeightLabel PlaybackHeightSpinBox - "
            "PlaybackFramerateLabel PlaybackFramerateSpinBox - PlaybackBrightnessLabel "
            "PlaybackBrightnessSpinBox - PlaybackContrastLabel PlaybackContrastSpinBox - "
            "PlaybackOffselLabel PlaybackOffselDoubleSpinBox ="),
        {});
    row("PlaybackMenuLayout",
        QStringLiteral(
            "PlaybackFirstFrameButton PlaybackStepBackwardButton PlaybackPlayBackwardButton verticalLayout_3 "
            "PlaybackPlayForwardButton PlaybackStepForwardButton PlaybackLastFrameButton"),
        {});
    row("verticalLayout_3", QStringLiteral("PlaybackSlider horizontalLayout_2"), {});
    // The two outer spacers and the time fields share the spare width in equal parts, which keeps
    // the group centred. The button has factor 0 and keeps its own width.
    row("horizontalLayout_2", QStringLiteral("= verticalLayout_7 PlaybackGetFrameByTimeButton ="),
        {1, 1, 0, 1});
    row("verticalLayout_7", QStringLiteral("PlaybackTimeValue PlaybackTimestampValue"), {});
    row("horizontalLayout_6", QStringLiteral("verticalLayout_8 label"), {1, 0});
    row("verticalLayout_8", QStringLiteral("VersionLabel SupportEmailLabel HvUrlLabel"), {});
    row("FileStorageLayout",
        QStringLiteral(
            "FileStorageDirLabel FileStorageDirComboBox FileStorageDirButton FileStorageDirOpenButton"),
        {0, 1, 0, 0});
    row("horizontalLayout_3", QStringLiteral("CalibratioStatusLabel = CalibrationDataLabel"), {0, 0, 1});
    // Only the status text and the disk usage bar have a stretch, so they share the spare width of
    // the strip and the other items keep their preferred size.
    row("horizontalLayout",
        QStringLiteral("ModeButton StatusLabel ControllMasterNameButton ControlMasterStatusButton "
                       "MissingArrivalCountLabel ControlMasterTimeButton DiskUsage Time"),
        {0, 1, 0, 0, 0, 0, 1, 0});
}

// Turns the layout that was found into a list of names and symbols written like the data row, then
// compares the two lists as a whole. A missing, extra or swapped item shows up as a difference.
void tst_GeneralView::LayoutOrder()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, items);
    QFETCH(QList<int>, stretches);

    // "horizontalLayout" exists twice: the Measurement page's and the status strip's.
    QLayout* found = nullptr;
    // For every name but horizontalLayout any match is accepted, and the last one found wins. For
    // horizontalLayout only the one whose parent widget is the strip's host counts; the other is
    // checked in PageLayoutMargins.
    for (QLayout* candidate : _view->findChildren<QLayout*>(layout))
        if (layout != QLatin1String("horizontalLayout") ||
            candidate->parentWidget()->objectName() == "StatusBar")
            found = candidate;
    QVERIFY(found);
    QStringList actual;
    // Only direct items are listed. A nested layout appears under its own name, and its contents
    // have a row of their own, such as verticalLayout_4 within RecordingMenuLayout.
    for (int i = 0; i < found->count(); ++i)
    {
        QLayoutItem* item = found->itemAt(i);
        if (item->widget())
            actual.append(item->widget()->objectName());
        else if (item->layout())
            actual.append(item->layout()->objectName());
        else if (QSpacerItem* spacer = item->spacerItem())
        {
            // The horizontal policy tells the two kinds of spacer apart, and each kind must then
            // have its exact size: 40 x 20 if it expands and 20 x 20 if not. The symbols match
            // those in the data rows.
            const bool wide = spacer->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding;
            QCOMPARE(spacer->sizeHint(), wide ? QSize(40, 20) : QSize(20, 20));
            actual.append(wide ? QStringLiteral("=") : QStringLiteral("-"));
        }
    }
    QCOMPARE(actual, items);
    // Only box layouts have a stretch for each item. This runs after the lists were found equal,
    // so the indexes used here point at the items named in the row.
    if (auto* box = qobject_cast<QBoxLayout*>(found))
        for (int i = 0; i < stretches.size(); ++i)
            QCOMPARE(box->stretch(i), stretches[i]);
}

// Rows name the widget that holds the layout as well as the layout itself, because the name
// horizontalLayout alone would not be unique.
void tst_GeneralView::PageLayoutMargins_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("margin");

    // The form's margin, not the style's, wherever the tree names no other.
    QTest::newRow("central") << "centralWidget" << "verticalLayout" << 0;
    QTest::newRow("calibration page") << "RecordingTab" << "horizontalLayout_4" << 11;
    QTest::newRow("gain box") << "grpBoxGain" << "horizontalLayout_7" << 11;
    // This is the other of the two layouts called horizontalLayout, the one that LayoutOrder
    // passes over.
    QTest::newRow("measurement page") << "PlaybackTab" << "horizontalLayout" << 11;
    QTest::newRow("about page") << "AboutTab" << "AboutTabLayout" << 11;
    QTest::newRow("information bar") << "InformationBar" << "horizontalLayout_3" << 11;
}

void tst_GeneralView::PageLayoutMargins()
{
    QFETCH(QString, widget);
    QFETCH(QString, layout);
    QFETCH(int, margin);

    auto* holder = _view->findChild<QWidget*>(widget);
    QVERIFY(holder);
    QVERIFY(holder->layout());
    // The layout is reached through its widget and its name is checked afterwards, so a second
    // layout with the same name elsewhere cannot be taken by mistake.
    QCOMPARE(holder->layout()->objectName(), layout);
    // One number stands for all four sides; a layout with a single side different fails.
    QCOMPARE(holder->layout()->contentsMargins(), QMargins(margin, margin, margin, margin));
}

void tst_GeneralView::FrameViewsAndStatusStrip()
{
    auto* preview = Find<QHBoxLayout>("PreviewFrameLayout");
    auto* playback = Find<QHBoxLayout>("PlaybackFrameLayout");
    QVERIFY(preview && playback);
    // Other tests take the frame view as item 0 of these layouts, so each must hold exactly one
    // item, and that item must be a VideoFrameWidget. The last check makes sure the two pages do
    // not share one view.
    QCOMPARE(preview->count(), 1);
    QCOMPARE(playback->count(), 1);
    QVERIFY(qobject_cast<VideoFrameWidget*>(preview->itemAt(0)->widget()));
    QVERIFY(qobject_cast<VideoFrameWidget*>(playback->itemAt(0)->widget()));
    QVERIFY(preview->itemAt(0)->widget() != playback->itemAt(0)->widget());

    // The strip's host sits in the window's status bar.
    auto* host = _view->findChild<QWidget*>(QStringLiteral("StatusBar"));
    QVERIFY(host);
    // Two names differ only in the case of one letter: StatusBar is the host widget with the
    // strip, and statusBar is the window's own bar, which is its parent. Lookups by name respect
    // case, so they are not interchangeable.
    QCOMPARE(host->parentWidget(), static_cast<QWidget*>(_view->statusBar()));
    QCOMPARE(_view->statusBar()->objectName(), QStringLiteral("statusBar"));
    QCOMPARE(host->layout()->spacing(), 20);
    QCOMPARE(host->layout()->contentsMargins(), QMargins(0, 0, 0, 0));

    // The about page grid: its rows as the form places them.
    auto* about = Find<QGridLayout>("AboutTabLayout");
    QVERIFY(about);
    // Grid rows and what stands in their first column. The numbers have gaps, as from 0 to 4 and
    // from 5 to 10, and only the rows named here are checked.
    const QList<QPair<int, QString>> rows{{0, QStringLiteral("horizontalLayout_6")},
                                          {4, QStringLiteral("ApplicationDescriptionEdit")},
                                          {5, QStringLiteral("FileStorageLayout")},
                                          {10, QStringLiteral("LibraryVersionsLabel")},
                                          {11, QStringLiteral("LibraryVersionsLabelTextEdit")},
                                          {12, QStringLiteral("CopyrightLabel")}};
    for (const auto& row : rows)
    {
        QLayoutItem* item = about->itemAtPosition(row.first, 0);
        // An empty cell gives null, which has to be caught here because the next line uses the
        // item.
        QVERIFY(item);
        // A cell holds either a widget or a nested layout; the row lists the object name of
        // whichever it is.
        QCOMPARE(item->widget() ? item->widget()->objectName() : item->layout()->objectName(), row.second);
    }
    auto* grid = Find<QGridLayout>("gridLayout");
    QVERIFY(grid);
    // The grid reports positions by item index, so the widget is first turned into an index.
    // getItemPosition then fills the four variables, which the later calls below use again.
    int index = grid->indexOf(Find<QPushButton>("btnRecordingArmMotionDetection"));
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // The arm button fills the first column over three rows, beside the motion controls.
    QCOMPARE(QList<int>({row, column, rowSpan, columnSpan}), QList<int>({0, 0, 3, 1}));
    grid->getItemPosition(grid->indexOf(Find<QCheckBox>("MotionDetectionCheckbox")), &row, &column, &rowSpan,
                          &columnSpan);
    // The check box starts in row 0 of the next column and covers two rows.
    QCOMPARE(QList<int>({row, column, rowSpan, columnSpan}), QList<int>({0, 1, 2, 1}));
    grid->getItemPosition(grid->indexOf(Find<QSlider>("MotionAmountSlider")), &row, &column, &rowSpan,
                          &columnSpan);
    // Only row and column count for the slider; its spans are read but not compared.
    QCOMPARE(QList<int>({row, column}), QList<int>({1, 4}));

    QCOMPARE(Find<QLabel>("CalibratioStatusLabel")->font().pointSize(), 14);
    QCOMPARE(Find<QLabel>("CalibrationDataLabel")->font().pointSize(), 20);
    QVERIFY(Find<QLabel>("CalibrationDataLabel")->font().bold());
}

// Each text must be looked up under the context its translation is stored under, or it would stay
// untranslated. The test records the contexts used while the form and the dialog are built and
// checks for the three expected ones.
void tst_GeneralView::TranslationContexts()
{
    RecordingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    {
        // The view from init looked up its texts before the translator was in place, so a second
        // one is built here. The inner block destroys it and the dialog again while the translator
        // is still installed.
        GeneralView view;
        Hv::Widget::VideoFileDialog dialog(QDir::tempPath(), QStringLiteral("Video"), QStringLiteral("kel"));
    }
    // Taken out before the checks, because a failing check returns at once and the translator is a
    // local object. The contexts it has recorded stay readable.
    QCoreApplication::removeTranslator(&translator);
    QVERIFY(translator.Contexts.contains(QStringLiteral("GeneralViewClass")));
    QVERIFY(translator.Contexts.contains(QStringLiteral("StatusBar")));
    QVERIFY(translator.Contexts.contains(QStringLiteral("VideoFileDialog")));
}

void tst_GeneralView::SignalsDeclared_data()
{
    QTest::addColumn<QString>("signature");
    // The complete list of 52 signals the form declares, with parameter types spelled out in full.
    // Connections by name compare this text, so a renamed type or a dropped namespace breaks them
    // even if the code still compiles.
    for (const char* signature : {"ModuleErrorSolved(Hv::Enum::ModuleStatus)",
                                  "ModuleOfflineSolved(Hv::Enum::ModuleStatus)",
                                  "ModuleSelectionSolved(Hv::Enum::ModuleStatus,QString)",
                                  "ReconnectCamera()",
                                  "Close()",
                                  "VideoInfoRequested(QString)",
                                  "VideoInfoReceived(Hv::Setting::VideoFileParameters)",
                                  "VideoWidthChanged(int)",
                                  "VideoHeightChanged(int)",
                                  "VideoExposureChanged(int)",
                                  "VideoGainChanged(double)",
                                  "VideoGainAutoChanged(int)",
                                  "VideoGainRedChanged(double)",
                                  "VideoGainBlueChanged(double)",
                                  "VideoBlackLevelChanged(double)",
                                  "VideoGammaChanged(int)",
                                  "VideoAutoWhiteBalanceClicked()",
                                  "VideoFramerateChanged(int)",
                                  "VideoSpacingChanged(int)",
                                  "CameraScanModeChanged(Hv::Setting::DeviceScanMode)",
                                  "ParameterChanged(Hv::Entity::Parameter)",
                                  "EnableMotionDetection(bool)",
                                  "MotionSensitivityChanged(int)",
                                  "MotionThresholdChanged(int)",
                                  "MotionAmountChanged(int)",
                                  "ArmMotionDetection()",
                                  "InitMotionDetection()",
                                  "StartStreaming()",
                                  "StopStreaming()",
                                  "StartStreamIntervalRecording()",
                                  "ActivateControlledRecording()",
                                  "StopControlledRecording()",
                                  "NewStreamAction(Hv::Entity::ControlFrame)",
                                  "PreviewBrightnessChanged(int)",
                                  "PreviewContrastChanged(int)",
                                  "StartPlayback(QString)",
                                  "PausePlayback()",
                                  "BackwardPlayback()",
                                  "ForwardPlayback()",
                                  "SeekPlaybackFrameByIndex(unsigned long long)",
                                  "SeekPlaybackFrameByTime(unsigned long long)",
                                  "PlaybackBrightnessChanged(int)",
                                  "PlaybackContrastChanged(int)",
                                  "PlaybackOffsetChanged(double)",
                                  "NewPlaybackAction(Hv::Entity::ControlFrame)",
                                  "StartCommunication()",
                                  "StopCommunication()",
                                  "VideoSettingsChanged(Hv::Entity::DeviceFrame*)",
                                  "StartRecording()",
                                  "StopRecording()",
                                  "ActivateControlledPlayback()",
                                  "StopControlledPlayback()"})
        QTest::newRow(signature) << QString::fromLatin1(signature);
}

// Works in both directions: each row shows that a listed signal exists, and the count at the end
// shows that no other has been added.
void tst_GeneralView::SignalsDeclared()
{
    QFETCH(QString, signature);
    // The meta object stores signatures in Qt's normalized spelling, without spare spaces for
    // instance. The row's text goes through the same step, so only real differences make the
    // lookup fail.
    const QByteArray normalized = QMetaObject::normalizedSignature(signature.toLatin1().constData());
    const int index = GeneralView::staticMetaObject.indexOfSignal(normalized.constData());
    // indexOfSignal also searches base classes, whose methods have indexes below methodOffset. The
    // comparison therefore rejects both a signal that is not found, with -1, and one that is only
    // inherited.
    QVERIFY2(index >= GeneralView::staticMetaObject.methodOffset(), normalized.constData());

    // Nothing beyond the form's own list.
    int declared = 0;
    const QMetaObject& meta = GeneralView::staticMetaObject;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        declared += meta.method(i).methodType() == QMetaMethod::Signal ? 1 : 0;
    // Equal to the number of rows in the data slot, so a new signal needs a new row and a higher
    // number here. A signal with a default argument counts more than once, because moc lists its
    // shorter form as a method too.
    QCOMPARE(declared, 52);
}

// Each row is one connection: its direction, the signal and the slot. The helper named in stands
// for a controller signal that reaches the window, and the helper named out for a window signal
// that reaches the controller.
void tst_GeneralView::WiringMatchesController_data()
{
    QTest::addColumn<bool>("fromWindow");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("slot");

    // The application's wiring, as its connection strings spell it. Rows whose
    // window end belongs to the application's own window are left out.
    const auto in = [](const char* signal, const char* slot)
    {
        // The direction is part of the row name, because a signal such as VideoInfoReceived may
        // exist under the same name at both ends.
        QTest::addRow("controller %s", signal)
            << false << QString::fromLatin1(signal) << QString::fromLatin1(slot);
    };
    const auto out = [](const char* signal, const char* slot) {
        QTest::addRow("window %s", signal)
            << true << QString::fromLatin1(signal) << QString::fromLatin1(slot);
    };
    // The type is written without its namespace here and in the next row, unlike the rows further
    // down. Qt compares the parameter text of both ends, so signal and slot must use the same
    // spelling for the connection to be made.
    in("CommunicationStatusChanged(ModuleStatus)", "OnCommunicationStatusChanged(ModuleStatus)");
    in("CameraParametersChanged(VideoSettings)", "OnCameraParametersChanged(VideoSettings)");
    out("MotionSensitivityChanged(int)", "OnMotionSensitivityChanged(int)");
    out("MotionThresholdChanged(int)", "OnMotionThresholdChanged(int)");
    out("MotionAmountChanged(int)", "OnMotionAmountChanged(int)");
    out("ArmMotionDetection()", "OnArmMotionDetection()");
    out("InitMotionDetection()", "OnInitMotionDetection()");
    out("NewStreamAction(Hv::Entity::ControlFrame)", "OnNewStreamAction(Hv::Entity::ControlFrame)");
    out("NewPlaybackAction(Hv::Entity::ControlFrame)", "OnNewPlaybackAction(Hv::Entity::ControlFrame)");
    out("StartCommunication()", "OnStartCommunication()");
    out("StopCommunication()", "OnStopCommunication()");
    in("NewStreamingFrame(Hv::Entity::DeviceFrame)", "OnNewStreamingFrame(Hv::Entity::DeviceFrame)");
    in("NewPlaybackFrame(Hv::Entity::DeviceFrame)", "OnNewPlaybackFrame(Hv::Entity::DeviceFrame)");
    in("StreamingParametersChanged(Hv::Setting::VideoProcessorSettings)",
       "OnStreamingParametersChanged(Hv::Setting::VideoProcessorSettings)");
    in("RecordingParametersChanged(Hv::Setting::VideoProcessorSettings)",
       "OnRecordingParametersChanged(Hv::Setting::VideoProcessorSettings)");
    in("PlaybackParametersChanged(Hv::Setting::VideoProcessorSettings)",
       "OnPlaybackParametersChanged(Hv::Setting::VideoProcessorSettings)");
    in("CameraStatusChanged(Hv::Enum::ModuleStatus)", "OnCameraStatusChanged(Hv::Enum::ModuleStatus)");
    in("RecorderStatusChanged(Hv::Enum::ModuleStatus)", "OnRecorderStatusChanged(Hv::Enum::ModuleStatus)");
    // The slot is not always the signal's name with On in front. Here the signal speaks of
    // recording and the slot does not, and LoadViewDefaultSettings further down goes to
    // OnLoadViewDefaults.
    in("ControlRecordingStatusChanged(Hv::Enum::ModuleStatus)",
       "OnControlStatusChanged(Hv::Enum::ModuleStatus)");
    in("PlaybackStatusChanged(Hv::Enum::ModuleStatus)", "OnPlaybackStatusChanged(Hv::Enum::ModuleStatus)");
    in("ControlMasterStatusChanged(Hv::Enum::ControlStatus)",
       "OnControlMasterStatusChanged(Hv::Enum::ControlStatus)");
    in("ApplicationStatusChanged(Hv::Enum::ApplicationStatus)",
       "OnApplicationStatusChanged(Hv::Enum::ApplicationStatus)");
    in("ApplicationModeChanged(Hv::Enum::ApplicationMode)",
       "OnApplicationModeChanged(Hv::Enum::ApplicationMode)");
    in("ControlMasterTimeUpdate(unsigned long long)", "OnControlMasterTimeUpdate(unsigned long long)");
    in("CameraErrorOccurred(Hv::Exception::ErrorHandler)",
       "OnCameraErrorOccurred(Hv::Exception::ErrorHandler)");
    in("PlaybackErrorOccurred(Hv::Exception::ErrorHandler)",
       "OnPlaybackErrorOccurred(Hv::Exception::ErrorHandler)");
    in("ControlErrorOccurred(Hv::Exception::ErrorHandler)",
       "OnControlErrorOccurred(Hv::Exception::ErrorHandler)");
    in("ModuleErrorOccurred(Hv::Exception::ErrorHandler)",
       "OnModuleErrorOccurred(Hv::Exception::ErrorHandler)");
    in("ModuleOfflineRequest()", "OnModuleOfflineRequest()");
    in("ModuleSelectionRequired(Hv::Exception::SelectionHandler)",
       "OnModuleSelectionRequired(Hv::Exception::SelectionHandler)");
    in("ModuleMessageOccurred(Hv::Exception::MessageHandler)",
       "OnModuleMessageOccurred(Hv::Exception::MessageHandler)");
    in("NewMotionStatus(Hv::Entity::MotionStatusFrame)", "OnNewMotionStatus(Hv::Entity::MotionStatusFrame)");
    in("Closing(Hv::Exception::ErrorHandler)", "OnClosing(Hv::Exception::ErrorHandler)");
    in("Closed()", "OnClosed()");
    in("VideoInfoReceived(Hv::Setting::VideoFileParameters)",
       "OnVideoInfoReceived(Hv::Setting::VideoFileParameters)");
    in("LoadViewDefaultSettings()", "OnLoadViewDefaults()");
    out("Close()", "OnClose()");
    out("ModuleErrorSolved(Hv::Enum::ModuleStatus)", "OnModuleErrorSolved(Hv::Enum::ModuleStatus)");
    out("ModuleOfflineSolved(Hv::Enum::ModuleStatus)", "OnModuleOfflineSolved(Hv::Enum::ModuleStatus)");
    out("ModuleSelectionSolved(Hv::Enum::ModuleStatus,QString)",
        "OnModuleSelectionSolved(Hv::Enum::ModuleStatus,QString)");
    out("VideoWidthChanged(int)", "OnVideoWidthChanged(int)");
    out("VideoHeightChanged(int)", "OnVideoHeightChanged(int)");
    out("VideoExposureChanged(int)", "OnVideoExposureChanged(int)");
    out("VideoGainChanged(double)", "OnVideoGainChanged(double)");
    out("VideoGainAutoChanged(int)", "OnVideoGainAutoChanged(int)");
    out("VideoGainRedChanged(double)", "OnVideoGainRedChanged(double)");
    out("VideoGainBlueChanged(double)", "OnVideoGainBlueChanged(double)");
    out("VideoBlackLevelChanged(double)", "OnVideoBlackLevelChanged(double)");
    out("VideoGammaChanged(int)", "OnVideoGammaChanged(int)");
    out("VideoAutoWhiteBalanceClicked()", "OnVideoAutoWhiteBalanceClicked()");
    out("VideoFramerateChanged(int)", "OnVideoFramerateChanged(int)");
    out("VideoSpacingChanged(int)", "OnVideoSpacingChanged(int)");
    out("PreviewBrightnessChanged(int)", "OnPreviewBrightnessChanged(int)");
    out("PreviewContrastChanged(int)", "OnPreviewContrastChanged(int)");
    out("PlaybackBrightnessChanged(int)", "OnPlaybackBrightnessChanged(int)");
    out("PlaybackContrastChanged(int)", "OnPlaybackContrastChanged(int)");
    out("PlaybackOffsetChanged(double)", "OnPlaybackOffsetChanged(double)");
    out("PausePlayback()", "OnPausePlayback()");
    out("BackwardPlayback()", "OnBackwardPlayback()");
    out("ForwardPlayback()", "OnForwardPlayback()");
    out("SeekPlaybackFrameByIndex(unsigned long long)", "OnSeekPlaybackFrameByIndex(unsigned long long)");
    out("SeekPlaybackFrameByTime(unsigned long long)", "OnSeekPlaybackFrameByTime(unsigned long long)");
    out("StopControlledRecording()", "OnStopControlledRecording()");
    out("ActivateControlledRecording()", "OnActivateControlledRecording()");
    out("StopStreaming()", "OnStopStreaming()");
    out("StartStreaming()", "OnStartStreaming()");
    out("StartStreamIntervalRecording()", "OnStartStreamIntervalRecording()");
    out("StartPlayback(QString)", "OnStartPlayback(QString)");
    out("ReconnectCamera()", "OnReconnectCamera()");
    out("VideoInfoRequested(QString)", "OnVideoInfoRequested(QString)");
}

// The window's end is always required. The controller's end is looked up first, and only if it
// exists is a real connection made, which also compares the parameters of the two.
void tst_GeneralView::WiringMatchesController()
{
    QFETCH(bool, fromWindow);
    QFETCH(QString, signal);
    QFETCH(QString, slot);

    // The window's end must exist as written; the controller's end is checked
    // by a real connection wherever the controller declares it already.
    const QByteArray signalName = QMetaObject::normalizedSignature(signal.toLatin1().constData());
    const QByteArray slotName = QMetaObject::normalizedSignature(slot.toLatin1().constData());
    // For the row with StartPlayback(QString) the window's end is that signal and the controller's
    // end is OnStartPlayback(QString). For a row the other way round, such as Closed(), the
    // window's end is the slot OnClosed().
    const QByteArray windowEnd = fromWindow ? signalName : slotName;
    const QByteArray controllerEnd = fromWindow ? slotName : signalName;
    const QMetaObject& window = GeneralView::staticMetaObject;
    QVERIFY2((fromWindow ? window.indexOfSignal(windowEnd.constData())
                         : window.indexOfSlot(windowEnd.constData())) >= 0,
             windowEnd.constData());

    ViewControllerDouble controller;
    // The double declares no Q_OBJECT of its own, so this is the meta object of GenericController,
    // and the lookup speaks for the real controller's signals and slots.
    const QMetaObject& meta = *controller.metaObject();
    const bool controllerHasIt = fromWindow ? meta.indexOfSlot(controllerEnd.constData()) >= 0
                                            : meta.indexOfSignal(controllerEnd.constData()) >= 0;
    // Ends the row as passed, with the window's end checked and nothing to connect to.
    if (!controllerHasIt)
        return;
    // Connections by name take the signature with a leading code digit, 2 for a signal and 1 for a
    // slot. The SIGNAL and SLOT macros add it in ordinary code; here the text comes from the row,
    // so it is added by hand.
    const QByteArray signalString = QByteArray("2") + signalName;
    const QByteArray slotString = QByteArray("1") + slotName;
    // The casts bring both branches to one type, since the view and the controller are unrelated
    // classes apart from QObject.
    QObject* sender = fromWindow ? static_cast<QObject*>(_view) : &controller;
    QObject* receiver = fromWindow ? static_cast<QObject*>(&controller) : _view;
    // A failed connection returns a false value here and also prints a warning, which cleanup
    // would report too. The controller is a local object, and its destruction at the end of the
    // test removes the connection from the view.
    QVERIFY(QObject::connect(sender, signalString.constData(), receiver, slotString.constData()));
}

// Controls that the form itself reacts to without sending any signal. If one of them comes to send
// a signal on purpose, its row has to leave this list.
void tst_GeneralView::EmptyHookButtonsEmitNothing_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"CalibrateCalculatorStreamButton", "CommunicationControlStreamButton",
          "CalibrateCalculatorPlaybackButton", "CommunicationControlPlaybackButton", "ClearBoardButton",
          "ClearBoardAutoCheckbox", "btnRecordingArmMotionDetection", "btnPlaybackArmMotionDetection",
          "StreamRecordingControlButton", "StreamRecordingControlPlaybackDuplicateButton",
          "ControlledPlaybackControlButton", "MotionDetectionStatusLabel"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Clicks the control as the operator would, on its own tab, and expects none of the view's 52
// signals.
void tst_GeneralView::EmptyHookButtonsEmitNothing()
{
    QFETCH(QString, name);
    Show();
    QWidget* widget = _view->findChild<QWidget*>(name);
    QVERIFY(widget);
    // Finds the tab from the object tree: a control inside PlaybackTab needs index 1, and any
    // other is taken to be on tab 0. No row names a control of the about page.
    const bool tabOne =
        widget->window() == _view && _view->findChild<QWidget*>("PlaybackTab")->isAncestorOf(widget);
    _view->SetActiveTab(tabOne ? 1 : 0);
    // Layout and tab change may need a few rounds of the event loop. A click on a control that is
    // not visible would not reach it.
    QTRY_VERIFY(widget->isVisible());

    // Created only after the window is shown and the tab is set, so signals sent by those steps
    // are not counted against the click.
    ViewSignalSpies all(_view);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    // Shows that the click arrived. Without it a click that missed would also leave the signal
    // list empty and the test would pass; for controls that are not checkable there is no such
    // sign.
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable())
        QVERIFY(button->isChecked());
    // Lets queued work triggered by the click run before the signals are counted.
    QCoreApplication::processEvents();
    QCOMPARE(all.Emitted(), QStringList());
}

// Checks that one action by the operator gives one signal with the right value. A slot connected
// twice would show up as a count of two.
void tst_GeneralView::MotionControlsEmitOnce()
{
    Show();
    ViewSignalSpies all(_view);
    QSignalSpy enable(_view, &GeneralView::EnableMotionDetection);
    auto* box = Find<QCheckBox>("MotionDetectionCheckbox");
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    QCOMPARE(enable.size(), 1);
    QCOMPARE(enable.at(0).at(0).toBool(), true);
    // The second click unticks the box, so the signal must carry false. Reading both entries shows
    // that the new state is sent, and not merely that something was clicked.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    QCOMPARE(enable.size(), 2);
    QCOMPARE(enable.at(1).at(0).toBool(), false);

    QSignalSpy sensitivity(_view, &GeneralView::MotionSensitivityChanged);
    QSignalSpy threshold(_view, &GeneralView::MotionThresholdChanged);
    QSignalSpy amount(_view, &GeneralView::MotionAmountChanged);
    // The right arrow adds one step: sensitivity goes from 0 to 1 and threshold from 1 to 2. The
    // End key takes the amount to 100 in a single change, which is why only one signal is
    // expected.
    QTest::keyClick(Find<QSlider>("MotionSensitivitySlider"), Qt::Key_Right);
    QTest::keyClick(Find<QSlider>("MotionThresholdSlider"), Qt::Key_Right);
    QTest::keyClick(Find<QSlider>("MotionAmountSlider"), Qt::Key_End);
    QCOMPARE(sensitivity.size(), 1);
    QCOMPARE(sensitivity.at(0).at(0).toInt(), 1);
    QCOMPARE(threshold.size(), 1);
    QCOMPARE(threshold.at(0).at(0).toInt(), 2);
    QCOMPARE(amount.size(), 1);
    QCOMPARE(amount.at(0).at(0).toInt(), 100);
    // Lists every signal sent during the whole test, so it also shows that nothing else was sent.
    // The entries come in the order the signals are declared in the view, not in the order they
    // were sent.
    QCOMPARE(all.Emitted(), QStringList({QStringLiteral("EnableMotionDetection(bool) x2"),
                                         QStringLiteral("MotionSensitivityChanged(int) x1"),
                                         QStringLiteral("MotionThresholdChanged(int) x1"),
                                         QStringLiteral("MotionAmountChanged(int) x1")}));
}

// The control travels as an int and is cast back to its enum in the test. The signal text comes
// from the SIGNAL macro and already carries its code digit, so QSignalSpy can take it as it is.
void tst_GeneralView::FrameViewClicksAfterMouseTracking_data()
{
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("live") << int(GeneralViewControls::PreviewFrameWidget) << 0
                          << QStringLiteral("PreviewFrameLayout")
                          << QByteArray(SIGNAL(NewStreamAction(Hv::Entity::ControlFrame)));
    QTest::newRow("playback") << int(GeneralViewControls::PlaybackFrameWidget) << 1
                              << QStringLiteral("PlaybackFrameLayout")
                              << QByteArray(SIGNAL(NewPlaybackAction(Hv::Entity::ControlFrame)));
}

// Sends the same click three times: before tracking is active, after activating it once and after
// activating it twice. The spy keeps counting throughout, so the expected totals are 0, 1 and 3.
void tst_GeneralView::FrameViewClicksAfterMouseTracking()
{
    QFETCH(int, control);
    QFETCH(int, tab);
    QFETCH(QString, layout);
    QFETCH(QByteArray, signal);

    Show();
    _view->SetActiveTab(tab);
    auto* view = qobject_cast<VideoFrameWidget*>(_view->findChild<QLayout*>(layout)->itemAt(0)->widget());
    QVERIFY(view);
    // A view on a tab that has just been selected is given its size by the layout a little later.
    // The click position is worked out from that size, so the test waits until the view is wide
    // enough to be laid out.
    QTRY_VERIFY(view->isVisible() && view->width() > 100);
    view->SetFrame(Plain(64, 48));
    auto* timer = view->findChild<QTimer*>(QStringLiteral("UpdateTimer"));
    QVERIFY(timer);
    // Waits for the view's own timer to stop after the new frame was handed over, so that the
    // click does not come in the middle of an update.
    QTRY_VERIFY(!timer->isActive());

    auto* image = view->findChild<QWidget*>(QStringLiteral("ImageView"));
    QVERIFY(image);
    QSignalSpy actions(_view, signal.constData());
    // Clicks the window rather than the widget, so Qt itself decides which widget lies under the
    // point, as with a real mouse. The centre of the frame view is converted into window
    // coordinates for this.
    const auto click = [&]
    {
        // The picture's top-left corner lies at the centre of its viewport minus half the picture.
        QTest::mouseClick(_view->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          view->mapTo(_view, view->rect().center()));
    };
    // The control test for what follows: with a picture shown but tracking not active, a click on
    // the view sends no action.
    click();
    QCOMPARE(actions.size(), 0);

    _view->ActivateMouseTracking(GeneralViewControls(control));
    click();
    QCOMPARE(actions.size(), 1);
    // The spy stores arguments as variants; the frame is taken out as a ControlFrame, and it must
    // be a click that carries both coordinates.
    const auto command = actions.at(0).at(0).value<ControlFrame>();
    QCOMPARE(command.Type, ControlFrameType::Click);
    QVERIFY(command.Data.IsExist(QStringLiteral("X")));
    QVERIFY(command.Data.IsExist(QStringLiteral("Y")));
    // The bounds are those of the 64 x 48 picture, not of the much larger view, so coordinates of
    // the widget or window would in general fall outside. Both ends are included: 0 and 64 across,
    // 0 and 48 down.
    QVERIFY(command.Data.GetInt(QStringLiteral("X")) >= 0 && command.Data.GetInt(QStringLiteral("X")) <= 64);
    QVERIFY(command.Data.GetInt(QStringLiteral("Y")) >= 0 && command.Data.GetInt(QStringLiteral("Y")) <= 48);

    // Each call connects once more.
    _view->ActivateMouseTracking(GeneralViewControls(control));
    click();
    // One signal from the click after the first call plus two from this click, as the view is now
    // connected twice.
    QCOMPARE(actions.size(), 3);
}

// Covers both cases: without a controller the call leaves the title alone, and with one the title,
// the version label and the description come from the controller's getters.
void tst_GeneralView::ConfigureView()
{
    // Without a controller there is nothing to show.
    _view->ConfigureView();
    QCOMPARE(_view->windowTitle(), QStringLiteral("GeneralView"));

    ViewControllerDouble controller;
    _view->SetController(&controller);
    _view->ConfigureView();
    QCOMPARE(_view->windowTitle(), QStringLiteral("Kelvaro"));
    // Name and version are joined by one space, here Kelvaro and v1.0.5.
    QCOMPARE(Find<QLabel>("VersionLabel")->text(), QStringLiteral("Kelvaro v1.0.5"));
    auto* about = Find<QTextEdit>("ApplicationDescriptionEdit");
    // The controller gives the description as HTML with a bold name. The plain text must be free
    // of tags, and the next check makes sure the bold was kept, which Qt 5 writes as a font weight
    // of 600.
    QCOMPARE(about->toPlainText(), QStringLiteral("Kelvaro measures distances"));
    QVERIFY(about->toHtml().contains(QLatin1String("font-weight:600")));
    // The view lives until cleanup, but the controller is a local object that ends with this
    // function, so the view has to let go of it first.
    _view->SetController(nullptr);
}

// Closing is a request: the window refuses the close event, sends Close and stays open until the
// controller has finished.
void tst_GeneralView::CloseWaitsForController()
{
    Show();
    QSignalSpy close(_view, &GeneralView::Close);
    // QWidget::close returns false when the widget did not accept the event. The window must still
    // be visible after pending events have run, so a delayed hide would be noticed as well.
    QVERIFY(!_view->close());
    QCoreApplication::processEvents();
    QVERIFY(_view->isVisible());
    QCOMPARE(close.size(), 1);

    // A second attempt while the controller shuts down asks nothing more.
    QVERIFY(!_view->close());
    QVERIFY(_view->isVisible());
    QCOMPARE(close.size(), 1);
}

// Saves a picture of each tab for a person to look at. The test itself checks only that each
// picture has at least the form's size and can be written; it does not compare contents.
void tst_GeneralView::Screenshots()
{
    ViewControllerDouble controller;
    _view->SetController(&controller);
    _view->ConfigureView();
    Show();
    // A picture in both views, as the operator would see them at work.
    for (const char* layout : {"PreviewFrameLayout", "PlaybackFrameLayout"})
    {
        // Each frame layout holds its view as item 0, which FrameViewsAndStatusStrip checks.
        auto* view = qobject_cast<VideoFrameWidget*>(Find<QLayout>(layout)->itemAt(0)->widget());
        view->SetFrame(Plain(640, 360));
        auto* timer = view->findChild<QTimer*>(QStringLiteral("UpdateTimer"));
        // Each view must have finished its update before any tab is grabbed, or its picture might
        // be absent from the image.
        QTRY_VERIFY(!timer->isActive());
    }
    // The folder is made under the directory the test is started from. mkpath also succeeds if it
    // exists already, so a later run writes its files over the earlier ones.
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
    QVERIFY(QDir().mkpath(folder));
    // The names follow the tab index, so their order must be that of the tabs: index 0 gives
    // GeneralView-calibration.png.
    const QStringList names{QStringLiteral("calibration"), QStringLiteral("measurement"),
                            QStringLiteral("about")};
    for (int tab = 0; tab < 3; ++tab)
    {
        _view->SetActiveTab(tab);
        // The page of a newly selected tab gets its layout through events, which have to run
        // before the window is drawn into the image.
        QCoreApplication::processEvents();
        QTest::qWait(0);
        // The window keeps at least what its rows need, which the offscreen
        // fonts may make a little more than the size it asks for.
        const QImage shot = _view->grab().toImage();
        QVERIFY(shot.width() >= 1716 && shot.height() >= 566);
        const QString path = folder + QStringLiteral("/GeneralView-") + names[tab] + QStringLiteral(".png");
        QVERIFY(shot.save(path));
    }
    // Detaches the view from the local controller, which is destroyed when this function returns,
    // before cleanup deletes the view.
    _view->SetController(nullptr);
}

// The call to OnClosed has to come from inside the running loop, since a request to quit has no
// effect before exec has started. The timer with zero delay runs it as soon as the loop does, and
// exec must then return 0. If OnClosed did not end the loop, this line would not return.
void tst_GeneralView::ClosedEndsEventLoop()
{
    QTimer::singleShot(0, _view, &GeneralView::OnClosed);
    QCOMPARE(QApplication::exec(), 0);
}

// Supplies main, which creates the application object the widgets need and runs the test class.
// The class is defined in a source file, so the moc output for its Q_OBJECT has to be included
// after it.
QTEST_MAIN(tst_GeneralView)
#include "tst_GeneralView.moc"
