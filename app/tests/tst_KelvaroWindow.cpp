// The application window on the offscreen platform, wired to an application
// controller that is not started (its getters answer from its own state) or, for
// the scoreboard's states, to one started on scripted modules.

#include "AppControllers.h"
#include "AppTestEnvironment.h"
#include "Kelvaro.h"
#include "ViewTestSupport.h"

#include "controller/RunningController.h"
#include "support/CalibrationFixtures.h"

#include "PtyPair.h"
#include "seriallink/SerialLink.h"
#include "VideoFrameWidget.h"

#include "entity/ControlFrame.h"
#include "entity/MotionStatusFrame.h"
#include "setting/VideoProcessorSettings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::MotionStatusFrame;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ModuleStatus;
using C = GeneralViewControls;

namespace
{
// Lifts members that the window inherits from GeneralView into public reach, so that the cases can
// move sliders, switch tabs and fill menus without synthetic mouse input. It overrides nothing:
// what is tested is the behaviour of Kelvaro itself.
class ExposedKelvaro : public Kelvaro
{
public:
    using GeneralView::FillDirectory;
    using GeneralView::FillLanguages;
    using GeneralView::GetMaximum;
    using GeneralView::GetMinimum;
    using GeneralView::GetValue;
    using GeneralView::SetActiveTab;
    using GeneralView::SetValue;
};

// The distance travels as text under the key "Result", as the window reads it back for its
// information bar. The type matters to the callers: a Click restarts the clearing interval, a Move
// (the pointer passing) must not.
ControlFrame Result(const QString& distance, ControlFrameType type = ControlFrameType::Click)
{
    ControlFrame frame;
    frame.Type = type;
    frame.Data.Add(QStringLiteral("Result"), distance);
    return frame;
}

// The difference is narrowed to a quint8, so it has to stay within 0 to 255: 256 would arrive as
// 0. The share is a percentage and keeps its fraction, which the lamp cases depend on.
MotionStatusFrame Motion(bool armed, int difference, double share)
{
    MotionStatusFrame motion;
    motion.Armed = armed;
    motion.AverageDifference = quint8(difference);
    motion.ChangedPercent = share;
    return motion;
}

// Marks the rows in which no question is expected. It differs from Yes and No, so a question that
// comes all the same is closed rather than agreed to.
constexpr int NoAnswer = QMessageBox::NoButton;
// What the window is waited for to show: long enough for a machine busy with other work.
constexpr int Patience = 30000;

// The English tips also serve as translation keys in languageChangeShowsTheRealState, so they have
// to match the window's source strings letter for letter; otherwise the lookup returns the English
// text again.
const QString SendTip = QStringLiteral("Send take-off result to the scoreboard");
const QString StopTip = QStringLiteral("Stop sending take-off result to the scoreboard");
// Shown after a line that was running is lost, as distinct from SendTip, which is also what a port
// that could not be opened leaves behind.
const QString LostTip = QStringLiteral("The scoreboard line is lost: press to send take-off results again");

// The window wired to a started application controller whose modules are scripted
// (the scoreboard link too, unless the test makes one), on a first start: no stored
// calibration or folder from an earlier case.
struct StartedWindow
{
    // Empty settings are written before the window is configured and before the application
    // starts. A case that needs settings of its own writes them after constructing this struct and
    // before Start, as everyControlOnASmallScreen does; written earlier, they would be replaced
    // here.
    explicit StartedWindow(Test::ScriptedAppController* c) : controller(c), running(c)
    {
        QVERIFY(Test::WriteUserSettings(Hv::Entity::Bucket()));
        window->ConnectController(controller);
        window->ConfigureView();
        window->show();
    }
    ~StartedWindow()
    {
        // The window goes first: the controller's Closed would end the application's loop.
        window.reset();
        running.Close();
    }
    // Starts the application and waits until the window has heard it start: the window
    // learns of the start through queued signals, and until then its tabs refuse clicks.
    bool Start()
    {
        // The start comes first and short-circuits: if it fails, no time is spent waiting for the
        // window to be exposed.
        if (!running.Start() || !QTest::qWaitForWindowExposed(window.get()))
            return false;
        // A missing widget makes Start return false instead of being dereferenced in the wait
        // below. Both signs are needed there: an enabled tab for clicks to be taken, and the
        // "Ready" text for the last start-up status to have arrived.
        const QWidget* tab = Find<QWidget>("RecordingTab");
        const QLabel* status = Find<QLabel>("StatusLabel");
        return tab && status &&
               QTest::qWaitFor(
                   [&]
                   {
                       // In whatever language the settings chose.
                       return tab->isEnabled() &&
                              status->text() == QCoreApplication::translate("GeneralView", "Ready");
                   },
                   Patience);
    }
    // Searches the whole tree below the window by object name and type, and gives null when
    // nothing matches. Most callers use the result unchecked, so a widget renamed in the form has
    // to be renamed in the cases too.
    template <typename T> T* Find(const char* name) const { return window->findChild<T*>(QLatin1String(name)); }
    // Calibrates through the window, as the operator's four clicks on the live view do.
    void Calibrate(const QPoint (&points)[4])
    {
        // The order of the points counts: the first two set the reference line, the last two the
        // scale line. The calibration is not finished on return; callers wait until the controller
        // or the calibration label reports it.
        emit window->StartCalibration();
        for (const QPoint& point : points)
            window->OnNewStreamAction(Test::MakeAction(point.x(), point.y()));
    }
    Hv::Widget::VideoFrameWidget* PlaybackView() const
    {
        // The view is found by way of the named layout that holds it: the layout's parent widget
        // is searched by type, and among direct children only, so that a frame widget nested
        // deeper is not taken for it. Null means that the layout or the view is missing.
        QLayout* layout = window->findChild<QLayout*>(QStringLiteral("PlaybackFrameLayout"));
        return layout && layout->parentWidget()
                   ? layout->parentWidget()->findChild<Hv::Widget::VideoFrameWidget*>(QString(),
                                                                                      Qt::FindDirectChildrenOnly)
                   : nullptr;
    }

    // The same object that `running` was given. Cases read its state through this pointer but
    // change it through running.OnController, and nothing in this struct deletes it.
    Test::ScriptedAppController* controller;
    Test::RunningController<Test::ScriptedAppController> running;
    // Declared after `running`, so it is made later and, left to the implicit member destruction,
    // would also go first. Its initialiser runs before the constructor's body, which means that
    // the window exists before the empty settings are written but is configured after them.
    std::unique_ptr<ExposedKelvaro> window = std::make_unique<ExposedKelvaro>();
};

// The window's space on a 1366 x 768 screen, common on officials' laptops: the full
// width, and the height less a 32 px title bar and a 40 px task bar.
const QSize SmallScreen(1366, 768 - 32 - 40);

// The controls the operator works with, and what shows them a value.
bool IsControl(const QWidget* widget)
{
    // The abstract bases take in their derived classes: check boxes and push buttons are
    // QAbstractButton, double spin boxes QAbstractSpinBox. Scroll bars are QAbstractSlider, so
    // visible ones count as controls too.
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSlider*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QProgressBar*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QLabel*>(widget);
}

// The shown controls of the window that lie outside its area of that size, and those
// squeezed to nothing; a control in a scroll area needs only to lie within what can be
// scrolled to, and the scroll area in the window.
QStringList Unreachable(QWidget* window, const QSize& area)
{
    QStringList unreachable;
    // In window coordinates, with the origin at the window's top left corner. For SmallScreen this
    // is 1366 x 696, from 768 - 32 - 40.
    const QRect inside(QPoint(0, 0), area);
    for (QWidget* widget : window->findChildren<QWidget*>())
    {
        // A spin box's or combo box's own line edit goes with its box.
        if (widget->window() != window || !widget->isVisible() || !IsControl(widget) ||
            qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) ||
            qobject_cast<QComboBox*>(widget->parentWidget()))
            continue;
        // Walks up to the nearest scroll area whose content holds the widget. A scroll area's own
        // scroll bars are not inside its content, so they do not match here and are judged against
        // the window like any other control outside it.
        const QScrollArea* scroll = nullptr;
        for (QWidget* up = widget->parentWidget(); up && up != window && !scroll; up = up->parentWidget())
        {
            auto* candidate = qobject_cast<QScrollArea*>(up);
            if (candidate && candidate->widget() && candidate->widget()->isAncestorOf(widget))
                scroll = candidate;
        }
        // The position is mapped to the window, whatever the nesting. A width or height of zero
        // makes the rectangle empty, which counts as unreachable even when the position is inside.
        const QRect own(widget->mapTo(window, QPoint(0, 0)), widget->size());
        bool reachable = !own.isEmpty();
        if (scroll)
        {
            // Measured in the content's coordinates, so the current scroll position does not
            // matter. A button at row 900 of a content 1000 high passes behind a viewport 500
            // high, provided that the viewport itself lies wholly in the window.
            const QRect content(widget->mapTo(scroll->widget(), QPoint(0, 0)), widget->size());
            const QRect viewport(scroll->viewport()->mapTo(window, QPoint(0, 0)), scroll->viewport()->size());
            reachable = reachable && scroll->widget()->rect().contains(content) && inside.contains(viewport);
        }
        else
            reachable = reachable && inside.contains(own);
        if (!reachable)
            unreachable << QStringLiteral("%1 %2 at %3,%4 %5x%6")
                               .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                               .arg(own.x())
                               .arg(own.y())
                               .arg(own.width())
                               .arg(own.height());
    }
    // Empty when everything shown can be reached. Hidden widgets were skipped, so a caller has to
    // bring each tab page to the front and ask again.
    return unreachable;
}

// A reference line straight down at x 100 and a scale line that crosses it at row 500:
// a click on row 1000 measures -100, one on row 500 has no distance.
const QPoint CrossedLines[4] = {{100, 0}, {100, 1000}, {200, 1000}, {0, 0}};

// A grey picture to draw the lines over.
Hv::Entity::DeviceFrame GreyPicture(int width, int height)
{
    // Geometry and byte count are filled in before InitializeFrame is called, and the pixels are
    // touched only after it has succeeded. Three bytes a pixel: a 320 x 1000 picture takes 960000.
    Hv::Entity::DeviceFrame frame;
    frame.Kind = 1;
    frame.Width = width;
    frame.Height = height;
    frame.Size = width * height * 3;
    // The QtTest macros return without a value and cannot be used in a function that returns a
    // frame, so a failure here ends the program instead.
    if (!frame.InitializeFrame())
        qFatal("no memory for a test picture");
    // The same value in each byte gives equal channels, so the picture itself has no pure red or
    // pure blue pixel that PixelsOf could mistake for a drawn line.
    memset(frame.GetPixels(), 0x80, size_t(frame.Size));
    return frame;
}

// How many pixels of the image are exactly the colour.
int PixelsOf(const QImage& image, QRgb colour)
{
    // The alpha byte is forced to opaque before the comparison because qRgb gives opaque colours,
    // while a grabbed image may hold another alpha. Blended pixels at the edge of a line do not
    // match, so a result above zero means that the full colour was drawn.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) | 0xff000000u) == colour;
    return count;
}
} // namespace

// The fixture gives each data row a shown window on a controller that is not started, which is
// enough where the cases feed the window its frames and signals by hand. Cases that need real
// module states or queued signals make a started controller of their own, usually through
// StartedWindow, and those whose window must load its own language drop the fixture's first.
class tst_KelvaroWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest runs init and cleanup around each data row and not just around each function, so
    // slider positions, spies and calibration of one row do not reach the next.
    void init();
    void cleanup();

    void viewDefaults_data();
    void viewDefaults();
    void garbledViewSettings_data();
    void garbledViewSettings();
    void lastSensitivityStepChangesOnlyTheAmount();
    void amountPercent_data();
    void amountPercent();
    void detectionLamp_data();
    void detectionLamp();
    void armedReportsShowTheCalibrationTab_data();
    void armedReportsShowTheCalibrationTab();
    void calibrateAsksOnlyWhenCalibrated_data();
    void calibrateAsksOnlyWhenCalibrated();
    void clearBoardOnceAfterTheLastClick();
    void hoverResultsDoNotPostponeTheClearing();
    void communicationButtonsFollowTheCommunicator_data();
    void communicationButtonsFollowTheCommunicator();
    void aFailingPortLeavesTheSendOffer();
    void communicationButtonByCommunicatorState_data();
    void communicationButtonByCommunicatorState();
    void languageChangeKeepsTheCalibrationState();
    void languageChangeShowsTheRealState_data();
    void languageChangeShowsTheRealState();
    void aFreshInstallShowsTheRecordingsFolder();
    void aClickWithoutDistanceSendsNothing();
    void sendingButtonsFollowALostPort();
    void everyControlOnASmallScreen_data();
    void everyControlOnASmallScreen();
    void meterPicturesLeaveTheSmallestWindow();
    void noLanguageWidensTheWindow_data();
    void noLanguageWidensTheWindow();
    void startUpStatusesInTheSavedLanguage();

private:
    // Looks in the fixture's window, so it must not be used once DropFixtureWindow has cleared the
    // pointer, nor for the window of a StartedWindow, which has its own Find.
    template <typename T> T* Find(const char* name) const { return _window->findChild<T*>(QLatin1String(name)); }
    // Takes the centre pixel, away from the lamp's outline. Without a picture the colour is
    // invalid, which equals neither the green nor the white the cases compare with, so a lamp that
    // was never drawn fails them.
    QColor LampColour() const
    {
        const QPixmap pixmap = Find<QLabel>("MotionDetectionStatusLabel")->pixmap(Qt::ReturnByValue);
        if (pixmap.isNull())
            return QColor();
        const QImage image = pixmap.toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    // A window follows the language of its own settings: the fixture's would load its
    // English over the language of the window under test.
    void DropFixtureWindow()
    {
        // The window goes before the controller it is connected to. Clearing the pointers lets
        // cleanup delete them again without effect.
        delete _window;
        _window = nullptr;
        delete _controller;
        _controller = nullptr;
    }

    // Both are owned by the fixture: made in init and deleted in cleanup, or earlier in
    // DropFixtureWindow.
    Test::AppController* _controller = nullptr;
    ExposedKelvaro* _window = nullptr;
};

void tst_KelvaroWindow::initTestCase()
{
    // Done once for the whole program; cleanup collects after each row what ConnectWarnings has
    // gathered since.
    Test::PrepareApplicationTests();
    ConnectWarnings::Install();
}

void tst_KelvaroWindow::init()
{
    _controller = new Test::AppController();
    _window = new ExposedKelvaro();
    // The same order as in StartedWindow: connect the controller, configure the view, then show.
    // The cases start only when the window is exposed, so that widget sizes and painting are real.
    _window->ConnectController(_controller);
    _window->ConfigureView();
    _window->show();
    QVERIFY(QTest::qWaitForWindowExposed(_window));
}

void tst_KelvaroWindow::cleanup()
{
    delete _window;
    _window = nullptr;
    delete _controller;
    _controller = nullptr;
    // Choosing a language can leave another default locale behind. Back on the C locale, number
    // texts in the next row are formed the same way whatever ran before.
    QLocale::setDefault(QLocale::c());
    // Taken after both objects are deleted, so that warnings raised while they are destroyed count
    // against the row as well.
    const QStringList warnings = ConnectWarnings::Take();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

void tst_KelvaroWindow::viewDefaults_data()
{
    // Settings as "Key=value" texts; what a row leaves out is absent from the controller's
    // parameters when the view loads its defaults.
    QTest::addColumn<QStringList>("view");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<int>("amount");
    // -1: the sensitivity slider stays where it was (position 12).
    QTest::addColumn<int>("sensitivity");
    QTest::addColumn<QString>("thresholdLabel");

    // With nothing stored the view falls back to threshold 25 and amount 3, the pair of
    // sensitivity position 7. The label shows the threshold as a share of 70, cut to a whole
    // percent: 25 / 70 is 35.7 %, shown as 35 %.
    QTest::newRow("no settings") << QStringList() << false << 25 << 3 << 7 << "Threshold: 35%";
    // No sensitivity position stands for 30 with 5, so that slider is left alone while the other
    // two follow the settings. The label is 30 / 70, 42.8 %, cut to 42 %.
    QTest::newRow("pair not in the table") << QStringList{"MotionThresholdDiff=30", "MotionAmountDiffPixels=5"}
                                           << false << 30 << 5 << -1 << "Threshold: 42%";
    QTest::newRow("first row") << QStringList{"MotionThresholdDiff=5", "MotionAmountDiffPixels=1"} << false << 5
                               << 1 << 0 << "Threshold: 7%";
    // More than one position has threshold 35, so the amount has to take part in the search: 6
    // selects position 14.
    QTest::newRow("shared threshold, second row")
        << QStringList{"MotionThresholdDiff=35", "MotionAmountDiffPixels=6"} << false << 35 << 6 << 14
        << "Threshold: 50%";
    // Threshold 65 belongs to positions 29 and 30; the amount of 20 instead of 15 makes it the
    // last one.
    QTest::newRow("last row, enabled")
        << QStringList{"MotionEnabled=1", "MotionThresholdDiff=65", "MotionAmountDiffPixels=20"} << true << 65
        << 20 << 30 << "Threshold: 92%";
    // A fraction is cut, not rounded: 4.9 becomes 4. With the default threshold of 25 that makes a
    // pair outside the table, so the sensitivity slider stays put.
    QTest::newRow("amount as a fraction") << QStringList{"MotionAmountDiffPixels=4.9"} << false << 25 << 4 << -1
                                          << "Threshold: 35%";
    QTest::newRow("disabled") << QStringList{"MotionEnabled=0"} << false << 25 << 3 << 7 << "Threshold: 35%";
}

void tst_KelvaroWindow::viewDefaults()
{
    QFETCH(QStringList, view);
    QFETCH(bool, checked);
    QFETCH(int, threshold);
    QFETCH(int, amount);
    QFETCH(int, sensitivity);
    QFETCH(QString, thresholdLabel);

    // The sliders' hooks reach the controller, which stores what they report: the
    // stored settings are written after the slider has been moved.
    _window->SetValue(C::MotionSensitivitySlider, 12);
    // The case counts on changes made through `settings` reaching the parameters that the
    // controller hands to the view.
    Hv::Entity::Bucket settings = _controller->GetViewParameters();
    // Moving the slider above has stored values for these keys. They are removed first, so that a
    // row which names no value really tests the default.
    for (const char* key : {"MotionEnabled", "MotionThresholdDiff", "MotionAmountDiffPixels"})
        settings.Remove(QLatin1String(key));
    // Split at the first equals sign; everything after it is the value.
    for (const QString& pair : view)
        settings.Add(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));

    _window->OnLoadViewDefaults();

    QCOMPARE(Find<QCheckBox>("MotionDetectionCheckbox")->isChecked(), checked);
    QCOMPARE(_window->GetValue(C::MotionThresholdSlider), threshold);
    QCOMPARE(_window->GetValue(C::MotionAmountSlider), amount);
    // Position 12, set at the start, is neither the default position nor one that a row expects,
    // so an untouched slider can be told from one that was set.
    QCOMPARE(_window->GetValue(C::MotionSensitivitySlider), sensitivity < 0 ? 12 : sensitivity);
    QCOMPARE(Find<QLabel>("MotionThresholdLabel")->text(), thresholdLabel);
}

void tst_KelvaroWindow::garbledViewSettings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // Each value becomes part of the row's name, which keeps the names apart, and is stored as
    // text, just as a settings file would supply it.
    for (const char* value : {"yes", "2", "", "-1"})
        QTest::addRow("MotionEnabled %s", value) << "MotionEnabled" << value;
    // Texts that are no number, numbers just and far outside the slider, a fraction, and
    // 2147483648 and -2147483649, which lie one step beyond the two ends of a 32-bit int.
    for (const char* value : {"abc", "-40", "71", "100000", "2147483648", "-2147483649", "25.5", ""})
        QTest::addRow("MotionThresholdDiff %s", value) << "MotionThresholdDiff" << value;
    // The amount may be a fraction, so values are tried that parse as floating point but fit no
    // int, such as inf and 1e308, beside ones just outside 0 to 100.
    for (const char* value : {"nan", "inf", "-inf", "1e308", "-1e308", "-5", "101", "x", ""})
        QTest::addRow("MotionAmountDiffPixels %s", value) << "MotionAmountDiffPixels" << value;
}

void tst_KelvaroWindow::garbledViewSettings()
{
    QFETCH(QString, key);
    QFETCH(QString, value);

    _controller->GetViewParameters().Add(key, value);
    _window->OnLoadViewDefaults();

    // The rows do not lay down which position a bad value leads to, only that each slider ends up
    // within its own range.
    for (C slider : {C::MotionThresholdSlider, C::MotionAmountSlider, C::MotionSensitivitySlider})
    {
        const int position = _window->GetValue(slider);
        QVERIFY(position >= _window->GetMinimum(slider) && position <= _window->GetMaximum(slider));
    }
    // The meters still draw from whatever the sliders hold.
    _window->OnNewMotionStatus(Motion(false, 255, 100.0));
}

void tst_KelvaroWindow::lastSensitivityStepChangesOnlyTheAmount()
{
    // The last two positions share threshold 65 and differ in the amount: 15 at position 29, 20 at
    // position 30.
    _window->SetValue(C::MotionSensitivitySlider, 29);
    QCOMPARE(_window->GetValue(C::MotionThresholdSlider), 65);
    QCOMPARE(_window->GetValue(C::MotionAmountSlider), 15);

    // The spies are made after the first move, so they count the signals of the single step from
    // 29 to 30.
    QSignalSpy threshold(_window, &GeneralView::MotionThresholdChanged);
    QSignalSpy amount(_window, &GeneralView::MotionAmountChanged);
    QSignalSpy sensitivity(_window, &GeneralView::MotionSensitivityChanged);
    _window->SetValue(C::MotionSensitivitySlider, 30);

    // The threshold slider is given the value it already has, and a slider that does not change
    // reports nothing. The step reaches listeners through the amount signal alone.
    QCOMPARE(threshold.count(), 0);
    QCOMPARE(amount.count(), 1);
    QCOMPARE(amount.at(0).at(0).toInt(), 20);
    QCOMPARE(sensitivity.count(), 0);
    QCOMPARE(_window->GetValue(C::MotionThresholdSlider), 65);
    // Threshold 65 of 70 is 92.8 %, cut to 92 %, followed by the amount.
    QCOMPARE(Find<QLabel>("MotionSensitivityLabel")->text(), QStringLiteral("Sensitivity: 92%, 20%"));
}

void tst_KelvaroWindow::amountPercent_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("percent");

    // Double precision cut toward zero: 29/100*100 is 28.999..., and so on.
    QTest::newRow("29") << 29 << 28;
    // In doubles 57 / 100 * 100 is 56.99999999999999 and 58 / 100 * 100 is 57.99999999999999, so
    // cutting loses a whole percent in both rows.
    QTest::newRow("57") << 57 << 56;
    QTest::newRow("58") << 58 << 57;
    // The ends of the range and the neighbours of the three odd positions, which come through the
    // same calculation unchanged.
    for (int position : {0, 1, 28, 30, 56, 59, 99, 100})
        QTest::addRow("%d", position) << position << position;
}

void tst_KelvaroWindow::amountPercent()
{
    QFETCH(int, position);
    QFETCH(int, percent);

    // The slider is first put somewhere else, because setting the value it already holds would
    // emit nothing and the count of one would fail. The 51 does the same for a row that tests 50.
    _window->SetValue(C::MotionAmountSlider, position == 50 ? 51 : 50);
    QSignalSpy amount(_window, &GeneralView::MotionAmountChanged);
    _window->SetValue(C::MotionAmountSlider, quint64(position));

    // The signal and the label have to agree on the cut percentage: position 29 reports 28 and
    // reads "Amount: 28%".
    QCOMPARE(amount.count(), 1);
    QCOMPARE(amount.at(0).at(0).toInt(), percent);
    QCOMPARE(Find<QLabel>("MotionAmountLabel")->text(), QStringLiteral("Amount: %1%").arg(percent));
}

void tst_KelvaroWindow::detectionLamp_data()
{
    QTest::addColumn<int>("amount");
    QTest::addColumn<double>("share");
    QTest::addColumn<bool>("green");

    // The share is cut to a whole percent and has to exceed the amount: 12.7 becomes 12, which is
    // not more than 12, while 13.2 becomes 13 and lights the lamp.
    QTest::newRow("12.7 of 12") << 12 << 12.7 << false;
    QTest::newRow("13.2 of 12") << 12 << 13.2 << true;
    QTest::newRow("nothing moves") << 12 << 0.0 << false;
    // The amount slider at 29 stands for 28 %.
    QTest::newRow("29.5 of 29") << 29 << 29.5 << true;
    // At 100 the lamp cannot light, since even a picture that changed completely is not above the
    // amount.
    QTest::newRow("all of 100") << 100 << 100.0 << false;
}

void tst_KelvaroWindow::detectionLamp()
{
    QFETCH(int, amount);
    QFETCH(double, share);
    QFETCH(bool, green);

    // The amount is set before the report, as the lamp is drawn from the slider's value when the
    // report arrives.
    _window->SetValue(C::MotionAmountSlider, quint64(amount));
    _window->OnNewMotionStatus(Motion(false, 30, share));
    QCOMPARE(LampColour(), green ? QColor(Qt::green) : QColor(Qt::white));
}

void tst_KelvaroWindow::armedReportsShowTheCalibrationTab_data()
{
    QTest::addColumn<bool>("armed");
    QTest::addColumn<int>("tab");

    // Index 0 is the calibration tab and 1 the measurement tab. An armed report brings the first
    // forward; an idle one leaves the operator's choice as it is.
    QTest::newRow("armed") << true << 0;
    QTest::newRow("idle") << false << 1;
}

void tst_KelvaroWindow::armedReportsShowTheCalibrationTab()
{
    QFETCH(bool, armed);
    QFETCH(int, tab);

    auto* tabs = Find<QTabWidget>("DistanceMeasurementTabs");
    // Two reports with the same state: the second shows that an armed report switches the tab
    // again, and not just the change from idle to armed.
    for (int report = 0; report < 2; ++report)
    {
        // The operator looks at the "Measurement" tab between reports.
        _window->SetActiveTab(1);
        _window->OnNewMotionStatus(Motion(armed, 10, 1.0));
        QCOMPARE(tabs->currentIndex(), tab);
    }
}

void tst_KelvaroWindow::calibrateAsksOnlyWhenCalibrated_data()
{
    QTest::addColumn<ModuleStatus>("calibration");
    QTest::addColumn<bool>("playbackButton");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("started");

    QTest::newRow("not calibrated") << ModuleStatus::Offline << false << NoAnswer << false << 1;
    // An unfinished calibration is started over without a question; only a finished one would be
    // lost.
    QTest::newRow("calibrating") << ModuleStatus::InProgress << true << NoAnswer << false << 1;
    QTest::newRow("calibrated, yes") << ModuleStatus::Ready << false << int(QMessageBox::Yes) << true << 1;
    QTest::newRow("calibrated, no") << ModuleStatus::Ready << false << int(QMessageBox::No) << true << 0;
    // Closing the box counts as No, so the existing calibration is kept.
    QTest::newRow("calibrated, box closed") << ModuleStatus::Ready << true << int(QMessageBox::Close) << true << 0;
    QTest::newRow("calibrated, playback yes") << ModuleStatus::Ready << true << int(QMessageBox::Yes) << true << 1;
}

void tst_KelvaroWindow::calibrateAsksOnlyWhenCalibrated()
{
    QFETCH(ModuleStatus, calibration);
    QFETCH(bool, playbackButton);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(int, started);

    // Set straight on the controller, which is not started. The comparison after it makes sure
    // that the state the window will ask for is the row's.
    _controller->OnCalculatorStatusChanged(calibration);
    QCOMPARE(_controller->GetCalibrationStatus(), calibration);

    QSignalSpy starts(_window, &Kelvaro::StartCalibration);
    // The message box blocks the click handler in an event loop of its own, so the answer has to
    // be queued before the button handler is called.
    ModalDriver driver;
    QString question;
    // Answers a question if one comes; an unexpected one is refused and shows up below.
    driver.Queue(
        [&](QWidget* modal)
        {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            question = box->text();
            // No is the default, so pressing Enter by habit does not throw a calibration away.
            QCOMPARE(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
            if (answer == QMessageBox::Yes || answer == QMessageBox::No)
                box->button(QMessageBox::StandardButton(answer))->click();
            else
                box->close();
        });
    if (playbackButton)
        _window->OnCalibrateCalculatorPlaybackButtonClicked();
    else
        _window->OnCalibrateCalculatorStreamButtonClicked();

    // Answered counts the boxes that were handled. It stays at 0 when no question came, which is
    // how an unexpected question shows up.
    QCOMPARE(driver.Answered, asked ? 1 : 0);
    if (asked)
        QCOMPARE(question, QStringLiteral("Application is calibrated. Do you want to recalibrate."));
    QCOMPARE(starts.count(), started);
}

void tst_KelvaroWindow::clearBoardOnceAfterTheLastClick()
{
    // Automatic clearing swaps the two ways to clear: the manual button is disabled and the delay
    // can be set.
    Find<QCheckBox>("ClearBoardAutoCheckbox")->setChecked(true);
    QVERIFY(!Find<QWidget>("ClearBoardButton")->isEnabled());
    QVERIFY(Find<QDoubleSpinBox>("ClearBoardDoubleSpinBox")->isEnabled());
    Find<QDoubleSpinBox>("ClearBoardDoubleSpinBox")->setValue(0.2);

    // On a time line in milliseconds: the clicks come at 0 and 100 and the delay is 200. A
    // clearing counted from the first click would come at 200; restarted by the second, it comes
    // at about 300.
    QSignalSpy clears(_window, &Kelvaro::ClearBoard);
    _window->OnNewCalculationResult(Result(QStringLiteral("6.12")));
    bool secondSent = false;
    QTimer::singleShot(100, _window,
                       [&]
                       {
                           // A failing comparison returns from this lambda only. secondSent then
                           // stays false, so the wait below fails as well and the case does not go
                           // on.
                           QCOMPARE(clears.count(), 0);
                           _window->OnNewCalculationResult(Result(QStringLiteral("6.40")));
                           secondSent = true;
                       });
    QTRY_VERIFY_WITH_TIMEOUT(secondSent, Patience);
    // A spy's wait looks for a signal emitted after the call, so it must begin while the interval
    // is still running, right after the second click.
    QVERIFY(clears.wait(5000));
    QCOMPARE(Find<QLabel>("CalibrationDataLabel")->text(), QStringLiteral("6.40"));

    // A further interval passes without a second clearing.
    bool intervalOver = false;
    // Twice the delay, enough for an interval left over from the first click to run out and show
    // itself as a second clearing.
    QTimer::singleShot(400, _window, [&] { intervalOver = true; });
    QTRY_VERIFY_WITH_TIMEOUT(intervalOver, Patience);
    QCOMPARE(clears.count(), 1);
}

void tst_KelvaroWindow::hoverResultsDoNotPostponeTheClearing()
{
    Find<QCheckBox>("ClearBoardAutoCheckbox")->setChecked(true);
    // Longer than the 50 ms between the moves below. If a move restarted the interval, it would
    // never run out and the wait would fail after five seconds.
    Find<QDoubleSpinBox>("ClearBoardDoubleSpinBox")->setValue(0.3);

    QSignalSpy clears(_window, &Kelvaro::ClearBoard);
    _window->OnNewCalculationResult(Result(QStringLiteral("5.87")));
    // The pointer keeps moving over the picture, each move giving a result.
    QTimer hover;
    int moves = 0;
    connect(&hover, &QTimer::timeout, _window,
            [&]
            {
                ++moves;
                // Each move carries a new distance (5.01, 5.02 and so on), so the results differ
                // as they do under a moving pointer; their type is what keeps them from counting
                // as clicks.
                _window->OnNewCalculationResult(Result(QString::number(5.0 + moves / 100.0), ControlFrameType::Move));
            });
    hover.start(50);
    QVERIFY(clears.wait(5000));
    hover.stop();
    // Without at least one move during the interval the case would prove nothing.
    QVERIFY(moves > 0);
    QCOMPARE(clears.count(), 1);
}

void tst_KelvaroWindow::communicationButtonsFollowTheCommunicator_data()
{
    QTest::addColumn<ModuleStatus>("status");
    QTest::addColumn<QString>("tip");

    const QString stop = QStringLiteral("Stop sending take-off result to the scoreboard");
    const QString send = QStringLiteral("Send take-off result to the scoreboard");
    // Only a running communicator turns the offer into Stop; each of the other states listed here
    // leaves the buttons offering to send.
    QTest::newRow("running") << ModuleStatus::Running << stop;
    QTest::newRow("ready") << ModuleStatus::Ready << send;
    QTest::newRow("offline") << ModuleStatus::Offline << send;
    QTest::newRow("failed") << ModuleStatus::Failed << send;
    QTest::newRow("idle") << ModuleStatus::Idle << send;
}

void tst_KelvaroWindow::communicationButtonsFollowTheCommunicator()
{
    QFETCH(ModuleStatus, status);
    QFETCH(QString, tip);

    // The signal is emitted in the controller's place, so no communicator is needed. The tips are
    // compared without a wait, which holds because window and controller live in the same thread
    // here.
    emit _controller->CommunicationStatusChanged(status);
    QCOMPARE(Find<QAbstractButton>("CommunicationControlStreamButton")->toolTip(), tip);
    QCOMPARE(Find<QAbstractButton>("CommunicationControlPlaybackButton")->toolTip(), tip);
}

void tst_KelvaroWindow::aFailingPortLeavesTheSendOffer()
{
    QSignalSpy starts(_window, &GeneralView::StartCommunication);
    // Not sending: a click starts sending.
    _window->OnCommunicationControlStreamButtonClicked();
    // The click asks for a start and no more. The button's tip must follow what the communicator
    // reports, not the request.
    QCOMPARE(starts.count(), 1);
    auto* button = Find<QAbstractButton>("CommunicationControlStreamButton");

    // The port cannot be opened: the communicator does not run.
    emit _controller->CommunicationStatusChanged(ModuleStatus::Failed);
    QCOMPARE(button->toolTip(), QStringLiteral("Send take-off result to the scoreboard"));
    QCOMPARE(Find<QAbstractButton>("CommunicationControlPlaybackButton")->toolTip(),
             QStringLiteral("Send take-off result to the scoreboard"));
}

void tst_KelvaroWindow::communicationButtonByCommunicatorState_data()
{
    QTest::addColumn<ModuleStatus>("status");
    QTest::addColumn<bool>("playbackButton");
    QTest::addColumn<int>("starts");
    QTest::addColumn<int>("stops");

    // Offline and Ready can be started and Running can be stopped. In the four remaining states a
    // click must send neither request.
    QTest::newRow("offline") << ModuleStatus::Offline << false << 1 << 0;
    QTest::newRow("ready") << ModuleStatus::Ready << true << 1 << 0;
    QTest::newRow("running") << ModuleStatus::Running << true << 0 << 1;
    QTest::newRow("in progress") << ModuleStatus::InProgress << false << 0 << 0;
    QTest::newRow("failed") << ModuleStatus::Failed << false << 0 << 0;
    QTest::newRow("idle") << ModuleStatus::Idle << true << 0 << 0;
    QTest::newRow("stopping") << ModuleStatus::Stopping << false << 0 << 0;
}

void tst_KelvaroWindow::communicationButtonByCommunicatorState()
{
    QFETCH(ModuleStatus, status);
    QFETCH(bool, playbackButton);
    QFETCH(int, starts);
    QFETCH(int, stops);

    // This case needs the communicator's real state: a window wired to a started
    // controller whose communicator is scripted.
    auto* controller = new Test::ScriptedAppController();
    Test::RunningController<Test::ScriptedAppController> running(controller);
    // Held by pointer so that it can be destroyed ahead of running.Close() at the end. Declared
    // after `running`, it also goes first when a failed check leaves the function early.
    auto owned = std::make_unique<ExposedKelvaro>();
    ExposedKelvaro& window = *owned;
    window.ConnectController(controller);
    window.ConfigureView();
    QVERIFY(running.Start());
    // The state is set through OnController because a started controller is not to be changed
    // directly from the test. The next line reads it back without a wait, so the call has to be
    // complete on return.
    running.OnController([status](Test::ScriptedAppController* c) { c->communicator->SetStatus(status); });
    QCOMPARE(controller->GetCommunicationStatus(), status);

    auto* button = window.findChild<QAbstractButton*>(QStringLiteral("CommunicationControlStreamButton"));
    const QString tipBefore = button->toolTip();
    QSignalSpy started(&window, &GeneralView::StartCommunication);
    QSignalSpy stopped(&window, &GeneralView::StopCommunication);
    if (playbackButton)
        window.OnCommunicationControlPlaybackButtonClicked();
    else
        window.OnCommunicationControlStreamButtonClicked();

    QCOMPARE(started.count(), starts);
    QCOMPARE(stopped.count(), stops);
    // A click that asks for nothing must leave the button as it was too, not promise a change that
    // never comes.
    if (starts + stops == 0)
        QCOMPARE(button->toolTip(), tipBefore);
    // The window goes first: the controller's Closed would end the application's loop.
    owned.reset();
    running.Close();
}

void tst_KelvaroWindow::languageChangeKeepsTheCalibrationState()
{
    _controller->SetApplicationStatus(ApplicationStatus::Ready);
    _controller->OnCalculatorStatusChanged(ModuleStatus::Ready);
    auto* status = Find<QLabel>("CalibratioStatusLabel");
    QCOMPARE(status->text(), QStringLiteral("Calibrated"));

    // Fills the language menu with one action per language; the action's data holds the language
    // code that is searched for below.
    _window->FillLanguages();
    QAction* french = nullptr;
    for (QAction* action : Find<QMenu>("menuLanguage")->actions())
        if (action->data().toString() == QLatin1String("fr"))
            french = action;
    QVERIFY2(french, "the French translation is built beside the test program");
    french->trigger();

    const QString calibrated = QCoreApplication::translate("Kelvaro", "Calibrated");
    // The two states must read differently in French, or the comparison that follows could not
    // tell a kept calibration from a lost one.
    QVERIFY(calibrated != QCoreApplication::translate("Kelvaro", "Not calibrated"));
    // The form hears of the new language through a posted event.
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), calibrated, Patience);
    // The hint belongs to the calibrated state, so the information bar has to be restored together
    // with the status label.
    QCOMPARE(Find<QLabel>("CalibrationDataLabel")->text(),
             QCoreApplication::translate(
                 "Kelvaro", "Move on the image to measure the distance. Click to send the distance to the scoreboard."));

    // Back to English for the cases that follow.
    for (QAction* action : Find<QMenu>("menuLanguage")->actions())
        if (action->data().toString() == QLatin1String("en"))
            action->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Calibrated"), Patience);
}

void tst_KelvaroWindow::languageChangeShowsTheRealState_data()
{
    // The application states are combined with a sending or a silent communicator, because a
    // change of language rewrites the texts of both and has to take each from its real state.
    QTest::addColumn<ApplicationStatus>("status");
    QTest::addColumn<bool>("sending");

    QTest::newRow("ready, sending") << ApplicationStatus::Ready << true;
    QTest::newRow("playback") << ApplicationStatus::Playback << false;
    QTest::newRow("playback, sending") << ApplicationStatus::Playback << true;
    QTest::newRow("recording, sending") << ApplicationStatus::Recording << true;
    QTest::newRow("preview") << ApplicationStatus::Preview << false;
}

void tst_KelvaroWindow::languageChangeShowsTheRealState()
{
    QFETCH(ApplicationStatus, status);
    QFETCH(bool, sending);

    StartedWindow started(new Test::ScriptedAppController());
    QVERIFY(started.Start());
    started.running.OnController(
        [&](Test::ScriptedAppController* c)
        {
            // The three states are set in one call on the controller. The window hears of them
            // later through queued signals, hence the waits for the label and the tip before the
            // language is changed.
            c->OnCalculatorStatusChanged(ModuleStatus::Ready);
            c->communicator->SetStatus(sending ? ModuleStatus::Running : ModuleStatus::Ready);
            c->SetApplicationStatus(status);
        });
    auto* calibration = started.Find<QLabel>("CalibratioStatusLabel");
    auto* button = started.Find<QAbstractButton>("CommunicationControlPlaybackButton");
    QTRY_COMPARE_WITH_TIMEOUT(calibration->text(), QStringLiteral("Calibrated"), Patience);
    QTRY_COMPARE_WITH_TIMEOUT(button->toolTip(), sending ? StopTip : SendTip, Patience);

    started.window->FillLanguages();
    // Returns whether an action with that code was found, so a translation that was not built
    // fails with a message.
    const auto choose = [&](const char* code)
    {
        for (QAction* action : started.Find<QMenu>("menuLanguage")->actions())
            if (action->data().toString() == QLatin1String(code))
            {
                action->trigger();
                return true;
            }
        return false;
    };
    QVERIFY2(choose("fr"), "the French translation is built beside the test program");

    // The form hears of the new language through a posted event.
    QTRY_COMPARE_WITH_TIMEOUT(calibration->text(), QCoreApplication::translate("Kelvaro", "Calibrated"), Patience);
    QCOMPARE(started.Find<QLabel>("CalibrationDataLabel")->text(),
             QCoreApplication::translate(
                 "Kelvaro", "Move on the image to measure the distance. Click to send the distance to the scoreboard."));
    // Looked up after the switch, so it gives the French text. Both buttons have to show it for
    // the state set above: Stop while sending, Send otherwise.
    const QString tip = QCoreApplication::translate("Kelvaro", qPrintable(sending ? StopTip : SendTip));
    QCOMPARE(button->toolTip(), tip);
    QCOMPARE(started.Find<QAbstractButton>("CommunicationControlStreamButton")->toolTip(), tip);
    QVERIFY(choose("en"));
    QTRY_COMPARE_WITH_TIMEOUT(calibration->text(), QStringLiteral("Calibrated"), Patience);
}

void tst_KelvaroWindow::aFreshInstallShowsTheRecordingsFolder()
{
    // A first start: no settings file, so no "BaseDir" anywhere.
    StartedWindow started(new Test::ScriptedAppController());
    QVERIFY(started.Start());
    // Establishes the precondition: with the key absent, the folder compared below can only come
    // from a default.
    QVERIFY(!started.controller->GetRecordingParameters().IsExist(QStringLiteral("BaseDir")));

    // Where the recorder puts recordings when the settings name no folder.
    const QString folder = Hv::Setting::VideoProcessorSettings().BaseDir;
    // An empty default would make the comparison with the controller's folder pass without saying
    // anything.
    QVERIFY(!folder.isEmpty());
    QCOMPARE(started.controller->GetBaseDir(), folder);

    // Called directly to fill the folder list; the default has to be its first entry.
    started.window->FillDirectory();
    auto* folders = started.Find<QComboBox>("FileStorageDirComboBox");
    QVERIFY(folders->count() > 0);
    QCOMPARE(folders->itemText(0), folder);

    // The disk gauge shows the volume the recordings go to.
    started.window->OnRecordingParametersChanged(started.controller->GetRecordingParameters());
    // Run by hand, so the case need not wait for the window's periodic update.
    started.window->StatusUpdateFunction();
    QVERIFY(started.Find<QProgressBar>("DiskUsage")->value() > 0);
}

void tst_KelvaroWindow::aClickWithoutDistanceSendsNothing()
{
    StartedWindow started(new Test::ScriptedAppController());
    QVERIFY(started.Start());
    // The reference line is x = 100. The scale line runs from (200, 1000) to (0, 0), that is y =
    // 5x, and meets it at row 500, where no distance can be worked out.
    started.Calibrate(CrossedLines);
    QTRY_COMPARE_WITH_TIMEOUT(started.controller->GetCalibrationStatus(), ModuleStatus::Ready, Patience);
    // The communicator has to count as running; otherwise no click would be sent and the frame
    // count would prove nothing.
    started.running.OnController([](Test::ScriptedAppController* c) { c->communicator->SetStatus(ModuleStatus::Running); });
    auto* bar = started.Find<QLabel>("CalibrationDataLabel");
    const QString noDistance = QStringLiteral("No distance can be measured at this point.");

    // Where the lines give a distance, a click sends it.
    started.window->OnNewPlaybackAction(Test::MakeAction(150, 1000));
    QTRY_COMPARE_WITH_TIMEOUT(bar->text(), QStringLiteral("-100"), Patience);
    // The counter is atomic because the frames are counted outside the test's own thread. It may
    // rise after the bar has changed, so it is waited for.
    QTRY_COMPARE_WITH_TIMEOUT(started.controller->communicator->frames.load(), 1, Patience);

    // Where they do not, the pointer passing and a click say so, and nothing reaches the scoreboard.
    started.window->OnNewPlaybackAction(Test::MakeAction(120, 500, ControlFrameType::Move));
    QTRY_COMPARE_WITH_TIMEOUT(bar->text(), noDistance, Patience);
    // A measurable click in between puts a distance back into the bar. The message after the next
    // click is then a new one and not the one left by the pointer's move.
    started.window->OnNewStreamAction(Test::MakeAction(150, 1000));
    QTRY_COMPARE_WITH_TIMEOUT(bar->text(), QStringLiteral("-100"), Patience);
    started.window->OnNewPlaybackAction(Test::MakeAction(150, 500));
    QTRY_COMPARE_WITH_TIMEOUT(bar->text(), noDistance, Patience);
    // Two frames, from the two clicks on row 1000. The move and the click on row 500 have added
    // none.
    QCOMPARE(started.controller->communicator->frames.load(), 2);

    // The playback view shows the lines the clicks there are measured with.
    Hv::Widget::VideoFrameWidget* playback = started.PlaybackView();
    QVERIFY(playback);
    // The playback view must be on the page in front before it is given a picture and grabbed.
    started.window->SetActiveTab(1);
    started.window->OnNewPlaybackFrame(GreyPicture(320, 1000));
    // Grabbing is repeated until the lines have been drawn. Red and blue are the colours of the
    // two lines, and the grey picture contains neither.
    QTRY_VERIFY_WITH_TIMEOUT(PixelsOf(playback->grab().toImage(), qRgb(255, 0, 0)) > 0, Patience);
    QVERIFY(PixelsOf(playback->grab().toImage(), qRgb(0, 0, 255)) > 0);
}

void tst_KelvaroWindow::sendingButtonsFollowALostPort()
{
    // The pair of pseudo terminals is made by socat, so without that program the case is skipped
    // rather than failed.
    if (!Test::PtyPair::Available())
        QSKIP("socat is not installed");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Test::PtyPair pair(folder.path());
    QVERIFY(pair.Start());
    // Directs the real serial link to this end of the pair. It is set before the application
    // starts, so that the link finds it whenever it looks for its port.
    qputenv(Hv::Module::Processor::Communication::SerialLink::PortEnvironmentVariable, pair.link.toLocal8Bit());

    auto* controller = new Test::ScriptedAppController();
    // Replaces the scripted communicator by a real serial link. The factory has to be in place
    // before StartedWindow starts the controller, which makes its modules then.
    controller->makeCommunicator = [] { return new Hv::Module::Processor::Communication::SerialLink(); };
    StartedWindow started(controller);
    QVERIFY(started.Start());
    started.Calibrate(CrossedLines);
    QTRY_COMPARE_WITH_TIMEOUT(controller->GetCalibrationStatus(), ModuleStatus::Ready, Patience);
    auto* stream = started.Find<QAbstractButton>("CommunicationControlStreamButton");
    auto* playback = started.Find<QAbstractButton>("CommunicationControlPlaybackButton");

    // A click starts the link from where the program's start leaves it (offline until its
    // port is opened, or ready); while it is still being set up the click finds nothing to start.
    const auto startable = [controller]
    {
        // The two states from which communicationButtonByCommunicatorState lets a click start the
        // link.
        const ModuleStatus status = controller->GetCommunicationStatus();
        return status == ModuleStatus::Offline || status == ModuleStatus::Ready;
    };
    QTRY_VERIFY_WITH_TIMEOUT(startable(), Patience);
    stream->click();
    QTRY_COMPARE_WITH_TIMEOUT(controller->GetCommunicationStatus(), ModuleStatus::Running, Patience);
    QTRY_COMPARE_WITH_TIMEOUT(stream->toolTip(), StopTip, Patience);
    // A result from the measurable row has to come out at the far end, which proves that the line
    // worked before it is cut.
    started.window->OnNewStreamAction(Test::MakeAction(150, 1000));
    QTRY_VERIFY_WITH_TIMEOUT(pair.received.contains("RESULT"), Patience);

    // The scoreboard's end goes away: without a further result, the link goes offline,
    // the operator is told, and the buttons show the loss and offer to send again.
    ModalDriver driver;
    QString report;
    // Queued before the line is cut, because the report may open during any of the waits that
    // follow. Its text is kept, as the box is gone by the time it is checked.
    driver.Queue(
        [&](QWidget* modal)
        {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            report = box->text();
            box->close();
        });
    pair.End();
    QTRY_COMPARE_WITH_TIMEOUT(controller->GetCommunicationStatus(), ModuleStatus::Offline, Patience);
    QTRY_COMPARE_WITH_TIMEOUT(stream->toolTip(), LostTip, Patience);
    QCOMPARE(playback->toolTip(), LostTip);
    QCOMPARE(started.Find<QLabel>("StatusLabel")->text(), QStringLiteral("Scoreboard line lost"));
    QTRY_COMPARE_WITH_TIMEOUT(driver.Answered, 1, Patience);
    // The report has to name the port, so that the operator knows which line to look at.
    QVERIFY2(report.contains(pair.link), qPrintable(report));

    // Later cases must not be led to a port that no longer exists.
    qunsetenv(Hv::Module::Processor::Communication::SerialLink::PortEnvironmentVariable);
}

void tst_KelvaroWindow::everyControlOnASmallScreen_data()
{
    QTest::addColumn<QString>("language");
    for (const char* language : {"be", "en", "es", "fr", "nl", "ru"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

void tst_KelvaroWindow::everyControlOnASmallScreen()
{
    QFETCH(QString, language);
    // Two windows would load two languages into one application, so the fixture's goes before this
    // case makes its own.
    DropFixtureWindow();

    // A start after a recording in a folder of 200 characters, under a name of 200
    // characters: the settings name both.
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString folder = temporary.path() + QLatin1Char('/') + LongName(200);
    // 196 characters and the ending of four make a name of 200. Only the folder is created: the
    // labels show the stored path, and no such recording exists.
    const QString file = folder + QStringLiteral("/2026.12.18/") + LongName(196) + QStringLiteral(".kel");
    QVERIFY(QDir().mkpath(folder));

    StartedWindow started(new Test::ScriptedAppController());
    Hv::Entity::Bucket settings;
    settings.AddCategory(QStringLiteral("Application")).Add(QStringLiteral("Language"), language);
    for (const char* name : {"Recording", "Playback"})
    {
        Hv::Entity::Bucket category = settings.AddCategory(QString::fromLatin1(name));
        category.Add(QStringLiteral("BaseDir"), folder);
        category.Add(QStringLiteral("Path"), file);
    }
    // Replaces the empty settings that the constructor of StartedWindow wrote, and has to come
    // before Start, which is when the language and both paths are taken up.
    QVERIFY(Test::WriteUserSettings(settings));
    QVERIFY(started.Start());
    ExposedKelvaro* window = started.window.get();
    // Online: the clock shows the date and time, the longest it gets.
    auto* clock = started.Find<QLabel>("Time");
    // The zeros are the clock's text until its first update. Measured earlier, the clock would not
    // have its real width.
    QTRY_VERIFY_WITH_TIMEOUT(clock->text() != QStringLiteral("00/00/0000 00:00"), Patience);
    QTRY_COMPARE_WITH_TIMEOUT(started.Find<QLabel>("RecordingFileNameLabel")->text(), file, Patience);
    QTRY_COMPARE_WITH_TIMEOUT(started.Find<QLabel>("PlaybackFileNameLabel")->text(), file, Patience);
    window->FillDirectory();
    QCOMPARE(started.Find<QComboBox>("FileStorageDirComboBox")->currentText(), folder);
    // The real lower limit is the larger of what the layout asks for and any minimum set on the
    // window, taken separately for width and height.
    const QSize before = window->minimumSizeHint().expandedTo(window->minimumSize());

    // Calibrated: the information bar shows its longest hint.
    started.Calibrate(CrossedLines);
    QTRY_COMPARE_WITH_TIMEOUT(started.Find<QLabel>("CalibratioStatusLabel")->text(),
                              QCoreApplication::translate("Kelvaro", "Calibrated"), Patience);
    const QSize after = window->minimumSizeHint().expandedTo(window->minimumSize());
    qInfo("%s: smallest window %dx%d not calibrated, %dx%d calibrated", qPrintable(language), before.width(),
          before.height(), after.width(), after.height());
    // Both states are checked, because the longer hint shown after calibration could raise the
    // minimum by itself.
    for (const QSize& minimum : {before, after})
    {
        QVERIFY2(minimum.width() <= SmallScreen.width(), qPrintable(QString::number(minimum.width())));
        QVERIFY2(minimum.height() <= SmallScreen.height(), qPrintable(QString::number(minimum.height())));
    }

    // The hint gives way, and its whole text is in its tool tip.
    auto* hint = started.Find<QLabel>("CalibrationDataLabel");
    // The visible label may be shortened to save width, so the full sentence has to be available
    // in the tool tip.
    QCOMPARE(hint->toolTip(),
             QCoreApplication::translate(
                 "Kelvaro", "Move on the image to measure the distance. Click to send the distance to the scoreboard."));

    // On the small screen every control of every page can be reached.
    window->showNormal();
    window->resize(SmallScreen);
    // A window is not made smaller than its minimum, so the expected size allows for that. The
    // resize may be completed later, hence the wait.
    QTRY_COMPARE(window->size(), SmallScreen.expandedTo(window->minimumSize()));
    auto* tabs = started.Find<QTabWidget>("DistanceMeasurementTabs");
    for (int page = 0; page < tabs->count(); ++page)
    {
        tabs->setCurrentIndex(page);
        QTRY_VERIFY(tabs->currentWidget()->isVisible());
        // Switching the page posts layout requests. They are delivered now so that the positions
        // measured next are final and not those from before the switch.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QStringList unreachable = Unreachable(window, SmallScreen);
        QVERIFY2(unreachable.isEmpty(), qPrintable(tabs->tabText(page) + QStringLiteral(": ") +
                                                   unreachable.join(QStringLiteral("; "))));
    }
}

void tst_KelvaroWindow::meterPicturesLeaveTheSmallestWindow()
{
    // Pending layout work is settled first, since the hint is calculated from the present contents
    // of the widgets.
    const auto smallest = [this]
    {
        Settle();
        return _window->minimumSizeHint().width();
    };
    const int before = smallest();

    // The motion meters drawn on a window as wide as a large screen, then on a small one.
    _window->showNormal();
    // From wide to narrow on purpose. A label with a picture asks for at least the picture's size,
    // so a meter drawn for 1900 pixels could keep the window from shrinking to 800.
    for (const int width : {1900, 800})
    {
        _window->resize(width, 800);
        // The window may have a minimum above 800, and then stops there.
        QTRY_COMPARE(_window->width(), qMax(width, _window->minimumWidth()));
        Settle();
        _window->OnNewMotionStatus(Motion(false, 30, 50.0));
        // The hint must be the same as before a meter was drawn, whatever width the meter was
        // drawn for.
        QCOMPARE(smallest(), before);
    }
    // The meters fill the width they are given.
    const auto* meter = Find<QLabel>("MotionSensitivityGraphLabel");
    // Not reserving the width must not lead to a small picture: it still spans the whole label.
    QCOMPARE(meter->pixmap(Qt::ReturnByValue).width(), meter->width());
}

void tst_KelvaroWindow::noLanguageWidensTheWindow_data()
{
    QTest::addColumn<QString>("language");
    // English is left out because each row uses it as the measure to compare with.
    for (const char* language : {"be", "es", "fr", "nl", "ru"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

void tst_KelvaroWindow::noLanguageWidensTheWindow()
{
    QFETCH(QString, language);
    // Motion reports keep coming: the meters are drawn again in each language.
    const auto smallest = [this]
    {
        // Settled twice: once so the meters are drawn for the final width in this language, and
        // once more so that the effect of the new pictures is part of the hint.
        Settle();
        _window->OnNewMotionStatus(Motion(false, 30, 50.0));
        Settle();
        return _window->minimumSizeHint().width();
    };
    _window->FillLanguages();
    auto* tabs = Find<QTabWidget>("DistanceMeasurementTabs");
    const auto choose = [&](const QString& code)
    {
        for (QAction* action : Find<QMenu>("menuLanguage")->actions())
            if (action->data().toString() == code)
                action->trigger();
        // The form hears of the new language through a posted event.
        QTRY_COMPARE_WITH_TIMEOUT(tabs->tabText(0),
                                  QCoreApplication::translate("GeneralViewClass", "Calibration"), Patience);
    };
    // English is chosen explicitly, so the first measurement is taken under the same conditions as
    // the last.
    choose(QStringLiteral("en"));
    const int english = smallest();
    choose(language);
    // With no translation loaded, the lookup in `choose` would return the English word and its
    // wait would pass. This check makes such a row fail instead of comparing English with English.
    QVERIFY2(tabs->tabText(0) != QStringLiteral("Calibration"),
             "the translation is built beside the test program");
    const int other = smallest();
    choose(QStringLiteral("en"));
    // The width has to come back exactly. The width in the other language is reported in the
    // message but not limited here; what must not happen is that a longer text or a wider meter
    // leaves the window wider afterwards.
    QVERIFY2(smallest() == english,
             qPrintable(QStringLiteral("%1 px in English, %2 px in %3, then %4 px in English")
                            .arg(english)
                            .arg(other)
                            .arg(language)
                            .arg(smallest())));
}

void tst_KelvaroWindow::startUpStatusesInTheSavedLanguage()
{
    DropFixtureWindow();
    Hv::Entity::Bucket settings;
    settings.AddCategory(QStringLiteral("Application")).Add(QStringLiteral("Language"), QStringLiteral("ru"));
    // The language is stored before the window is made, so that even the first status can be shown
    // in it.
    QVERIFY(Test::WriteUserSettings(settings));

    // The window and controller as the program makes and wires them.
    auto* controller = new Test::ScriptedAppController();
    Test::RunningController<Test::ScriptedAppController> running(controller);
    auto window = std::make_unique<ExposedKelvaro>();
    window->ConnectController(controller);
    window->ConfigureView();
    window->show();
    auto* status = window->findChild<QLabel*>(QStringLiteral("StatusLabel"));
    QStringList shown;
    // Connected after ConnectController, so for each change of status the window's own slot runs
    // first and the label already holds the new text when it is read. With the window as context,
    // the recording ends when the window is destroyed.
    connect(controller, &Hv::Controller::GenericController::ApplicationStatusChanged, window.get(),
            [&] { shown << status->text(); });
    QVERIFY(running.Start());
    // The Russian "Ready" is the last text of the start; once it has appeared, the earlier ones
    // have been recorded.
    QTRY_VERIFY_WITH_TIMEOUT(shown.contains(QString::fromUtf8("Готово")), Patience);
    window.reset();
    running.Close();

    const QStringList startUp = {QString::fromUtf8("Проверка окружения"), QString::fromUtf8("Создание модулей"),
                                 QString::fromUtf8("Инициализация окружения"),
                                 QString::fromUtf8("Запуск программы")};
    QVERIFY2(!shown.isEmpty(), "no status shown");
    // The first text of the start-up must already be in the saved language. The loop below asks
    // only that each text appeared, not in which order.
    QCOMPARE(shown.first(), startUp.first());
    for (const QString& text : startUp)
        QVERIFY2(shown.contains(text), qPrintable(shown.join(QStringLiteral(", "))));
}

// Supplies a main function that makes the application object and runs the slots. The generated moc
// file is included after it because the class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(tst_KelvaroWindow)
#include "tst_KelvaroWindow.moc"
