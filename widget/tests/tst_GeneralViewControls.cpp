// The main window form's control-access interface on real widgets: every
// operation rejects the controls it does not serve with the integer 1 and
// changes nothing, and acts on the ones it serves; custom parameter editors
// land in the layout of their section and report their changes.

#include "ViewTestSupport.h"

#include "CombinedButton.h"
#include "DoubleCombinedButton.h"
#include "IntegerCombinedButton.h"

#include "tool/Initializer.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QTabWidget>
#include <QtTest>

#include <ctime>
#include <functional>
#include <map>

using Hv::Entity::Parameter;
using Hv::Entity::ParameterName;
using Hv::Entity::ParameterSection;
using Hv::Entity::ParameterView;
using Hv::Widget::CombinedButton;

using Operation = std::function<void(ExposedView*, GeneralViewControls)>;

namespace
{
// Each call builds a new pixmap with its own cache key, so setting one on a label or button always
// shows up in Snapshot, which compares keys rather than pixels. Pixmaps need a running GUI
// application, which is why the table below calls this inside its lambdas and not while the table
// is built.
QPixmap Square(Qt::GlobalColor color)
{
    QPixmap pixmap(8, 8);
    pixmap.fill(color);
    return pixmap;
}

// Every control-access operation with the controls it serves.
const std::map<QString, std::pair<Operation, QList<int>>>& Operations()
{
    // The numbers are raw GeneralViewControls values. The map is built on the first call and
    // sorted by name, so the data rows appear in key order, not in the order written here. Getter
    // results are dropped, because RejectedControls looks only at what is thrown and at what
    // changes. An empty list, as for SetBoolValue, means that every value has to be refused. An
    // operation that starts to serve another control needs its number added here, or
    // RejectedControls reports that control as not refused.
    static const std::map<QString, std::pair<Operation, QList<int>>> operations{
        {QStringLiteral("GetValue"),
         {[](ExposedView* v, GeneralViewControls c) { v->GetValue(c); }, {10, 13, 16}}},
        {QStringLiteral("GetMinimum"),
         {[](ExposedView* v, GeneralViewControls c) { v->GetMinimum(c); }, {10, 13, 16}}},
        {QStringLiteral("GetMaximum"),
         {[](ExposedView* v, GeneralViewControls c) { v->GetMaximum(c); }, {10, 13, 16}}},
        {QStringLiteral("SetRange"),
         {[](ExposedView* v, GeneralViewControls c) { v->SetRange(c, 3, 7); }, {10, 13, 16}}},
        {QStringLiteral("SetValue"),
         {[](ExposedView* v, GeneralViewControls c) { v->SetValue(c, 5); }, {10, 13, 16, 34, 35}}},
        {QStringLiteral("GetDoubleValue"),
         {[](ExposedView* v, GeneralViewControls c) { v->GetDoubleValue(c); }, {38}}},
        {QStringLiteral("IsChecked"), {[](ExposedView* v, GeneralViewControls c) { v->IsChecked(c); }, {37}}},
        {QStringLiteral("SetChecked"),
         {[](ExposedView* v, GeneralViewControls c) { v->SetChecked(c, true); }, {8, 37, 42}}},
        {QStringLiteral("SetDisabled"),
         {[](ExposedView* v, GeneralViewControls c) { v->SetDisabled(c, true); }, {36, 38, 42}}},
        {QStringLiteral("SetReadOnly"),
         {[](ExposedView* v, GeneralViewControls c) { v->SetReadOnly(c, true); }, {34, 35}}},
        {QStringLiteral("SetText"),
         {[](ExposedView* v, GeneralViewControls c) { v->SetText(c, QStringLiteral("changed")); },
          {1, 31, 11, 14, 17, 46, 47, 48}}},
        {QStringLiteral("SetTooltip"),
         {[](ExposedView* v, GeneralViewControls c) { v->SetTooltip(c, QStringLiteral("changed")); },
          {7, 40}}},
        {QStringLiteral("SetIcon(path)"),
         {[](ExposedView* v, GeneralViewControls c)
          { v->SetIcon(c, QStringLiteral(":/Icons/Resources/Stop.png")); },
          {7, 40}}},
        {QStringLiteral("SetIcon(icon)"),
         {[](ExposedView* v, GeneralViewControls c) { v->SetIcon(c, QIcon(Square(Qt::red))); }, {19, 43}}},
        {QStringLiteral("SetPixmap"),
         {[](ExposedView* v, GeneralViewControls c) { v->SetPixmap(c, Square(Qt::red)); }, {9, 12, 15, 18}}},
        {QStringLiteral("GetSize"),
         {[](ExposedView* v, GeneralViewControls c) { v->GetSize(c); }, {9, 12, 15, 18, 19, 43}}},
        {QStringLiteral("SetVisible"),
         {[](ExposedView* v, GeneralViewControls c) { v->SetVisible(c, false); },
          {2,  3,  4,  6,  7,  8,  9,  10, 13, 16, 19, 25, 32, 33,
           34, 35, 36, 37, 38, 39, 40, 42, 43, 45, 48, 49, 50}}},
        {QStringLiteral("SetBoolValue"),
         {[](ExposedView* v, GeneralViewControls c) { v->SetBoolValue(c, true); }, {}}},
        {QStringLiteral("ActivateMouseTracking"),
         {[](ExposedView* v, GeneralViewControls c) { v->ActivateMouseTracking(c); }, {5, 41}}},
        {QStringLiteral("ActivateDropEvents"),
         {[](ExposedView* v, GeneralViewControls c) { v->ActivateDropEvents(c); }, {5, 41}}},
        {QStringLiteral("ActivateFilterEvents"),
         {[](ExposedView* v, GeneralViewControls c) { v->ActivateFilterEvents(c); }, {31}}},
    };
    // The map is static, so the reference stays valid after the call, and RejectedControls can
    // hold references into one entry.
    return operations;
}

// What the operator could see of the form: every named widget's visibility,
// enabled state, text, tool tip, value and check state, and the tab texts.
QStringList Snapshot(QWidget* view)
{
    // One line is built per widget, in the order findChildren walks the tree. That order stays the
    // same while no widget is added or removed, so two snapshots can be compared index by index.
    QStringList state;
    for (QWidget* widget : view->findChildren<QWidget*>())
    {
        // Unnamed widgets and Qt's own inner parts, whose names start with "qt_", are left out. A
        // widget added without an object name therefore does not show in a snapshot, and a test
        // that cares about one has to look for it separately.
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // isHidden is used instead of isVisible because most tests never show the form: isVisible
        // would be false for each child, while isHidden still tells whether the widget itself was
        // hidden.
        QString line = widget->objectName() + QLatin1Char(' ') + QString::number(widget->isHidden()) +
                       QString::number(widget->isEnabled()) + QLatin1Char(' ') + widget->toolTip();
        // The properties are looked up by name, so one loop covers labels, sliders, check boxes
        // and editors alike. A widget without a given property returns an invalid QVariant and
        // adds nothing to its line.
        for (const char* property :
             {"text", "value", "checked", "minimum", "maximum", "readOnly", "dateTime"})
        {
            const QVariant value = widget->property(property);
            if (value.isValid())
                line += QLatin1Char(' ') + value.toString();
        }
        // A pixmap has no text form, so its cache key stands in for it. Copies share the key and
        // an empty pixmap gives 0, while a replacement gets a new key even if its pixels are the
        // same.
        if (auto* label = qobject_cast<QLabel*>(widget))
            line += QStringLiteral(" pixmap ") + QString::number(label->pixmap(Qt::ReturnByValue).cacheKey());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            line += QStringLiteral(" icon ") + QString::number(button->icon().cacheKey());
        // Tab texts belong to the tab widget and not to its pages, so they all go into that
        // widget's single line. Renaming one tab therefore changes exactly one line, which Texts
        // relies on.
        if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                line += QLatin1Char(' ') + tabs->tabText(i);
        state.append(line);
    }
    return state;
}
} // namespace

// Qt Test runs the private slots in order and calls init and cleanup around each data row, not
// just around each function. A slot ending in _data fills the rows for the slot of the same name,
// so the two must keep matching column names and types.
class tst_GeneralViewControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void RejectedControls_data();
    void RejectedControls();
    void Sliders_data();
    void Sliders();
    void PlaybackTimeFields();
    void CheckedStates();
    void DisabledAndReadOnly();
    void Texts_data();
    void Texts();
    void TooltipsIconsAndPixmaps();
    void Sizes();
    void Visibility_data();
    void Visibility();

    void CustomControls_data();
    void CustomControls();
    void CustomControlsRejected_data();
    void CustomControlsRejected();
    void ParameterIcons();

private:
    // The result is null when no child has both this name and type T, and the callers use it
    // directly. Renaming a widget in the form or changing its class means changing the name or
    // type here too.
    template <typename T> T* Find(const char* name) const
    {
        return _view->findChild<T*>(QString::fromLatin1(name));
    }

    // The view and the controller are both owned by this fixture. They are created in init,
    // deleted in cleanup, and so are valid only while a test row runs.
    ExposedView* _view = nullptr;
    ViewControllerDouble* _controller = nullptr;
};

void tst_GeneralViewControls::initTestCase()
{
    // Test mode sends the standard paths to separate test locations, so running the tests does not
    // touch the user's own settings or data.
    QStandardPaths::setTestModeEnabled(true);
    // PlaybackTimeFields compares date texts with fixed strings, which hold only in UTC. tzset
    // makes the C library read the changed variable, and both must happen before the first time
    // conversion.
    qputenv("TZ", "UTC");
    tzset();
    Hv::Tool::Initializer::RegisterTypes();
    // The handler goes in before the first form is built, so warnings from its construction can be
    // collected as well; cleanup takes them after each row.
    ConnectWarnings::Install();
}

void tst_GeneralViewControls::init()
{
    // A new form per row keeps slider ranges, texts and hidden states of one row from reaching the
    // next. Several tests also depend on the form's starting values, such as the 5.0 in
    // CheckedStates.
    _controller = new ViewControllerDouble();
    _view = new ExposedView();
    _view->SetController(_controller);
}

void tst_GeneralViewControls::cleanup()
{
    // The view goes first because it was handed the controller in init, so it never outlives the
    // object it may still use.
    delete _view;
    _view = nullptr;
    delete _controller;
    _controller = nullptr;
    // The warnings are taken only after both objects are gone, so those raised during destruction
    // count too. The check stands last because a failing QVERIFY2 returns at once and would
    // otherwise skip the deletes.
    const QStringList warnings = ConnectWarnings::Take();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

void tst_GeneralViewControls::RejectedControls_data()
{
    // Only the operation's name goes into the row. The test looks up the callable and its list by
    // that name, so std::function need not be a type QVariant can carry.
    QTest::addColumn<QString>("operation");
    for (const auto& entry : Operations())
        QTest::newRow(qPrintable(entry.first)) << entry.first;
}

void tst_GeneralViewControls::RejectedControls()
{
    QFETCH(QString, operation);
    const auto& [run, accepted] = Operations().at(operation);

    // Every value outside what the operation serves, the gaps and both ends included.
    for (int control = 0; control <= 51; ++control)
    {
        // Served controls are skipped here and tested by the other functions. For GetDoubleValue
        // only 38 is skipped, so its row tries the other 51 of the 52 values.
        if (accepted.contains(control))
            continue;
        // The snapshot is taken anew for each control, so a difference belongs to this one call
        // and not to an earlier one.
        const QStringList before = Snapshot(_view);
        int thrown = 0;
        try
        {
            // Only an int is caught. No throw leaves thrown at 0 and another number is kept as it
            // is, so both fail the check for 1; an exception of another type leaves the function.
            run(_view, GeneralViewControls(control));
        }
        catch (int value)
        {
            thrown = value;
        }
        // One row covers many controls and stops at the first failure, so the message carries the
        // number of the control that failed.
        QVERIFY2(thrown == 1, qPrintable(QStringLiteral("control %1").arg(control)));
        QCOMPARE(Snapshot(_view), before);
    }
}

void tst_GeneralViewControls::Sliders_data()
{
    // The slider's object name is kept next to its number so that the test can reach the widget
    // directly and compare it with what the view reports.
    QTest::addColumn<int>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("sensitivity") << 10 << QStringLiteral("MotionSensitivitySlider");
    QTest::newRow("threshold") << 13 << QStringLiteral("MotionThresholdSlider");
    QTest::newRow("amount") << 16 << QStringLiteral("MotionAmountSlider");
}

void tst_GeneralViewControls::Sliders()
{
    QFETCH(int, control);
    QFETCH(QString, name);
    auto* slider = _view->findChild<QSlider*>(name);
    const auto id = GeneralViewControls(control);

    // The range has to come before the value: QSlider clamps to its range, and 123 is kept only
    // because it lies within -20 to 300. The negative minimum also shows that signed limits pass
    // through.
    _view->SetRange(id, -20, 300);
    QCOMPARE(slider->minimum(), -20);
    QCOMPARE(slider->maximum(), 300);
    QCOMPARE(_view->GetMinimum(id), -20);
    QCOMPARE(_view->GetMaximum(id), 300);
    _view->SetValue(id, 123);
    QCOMPARE(slider->value(), 123);
    QCOMPARE(_view->GetValue(id), 123);
    // The operator's moves read back as well.
    slider->setValue(45);
    // This value was set on the widget itself and not through the view, so it reads back only if
    // GetValue asks the slider each time instead of returning the last value given to SetValue.
    QCOMPARE(_view->GetValue(id), 45);
}

void tst_GeneralViewControls::PlaybackTimeFields()
{
    // The time is passed in microseconds while the editor holds milliseconds, so 1000000 becomes
    // 1000 ms, one second after the epoch. The timestamp field below takes the same number and
    // shows it undivided.
    _view->SetValue(GeneralViewControls::PlaybackTimeValue, 1000000);
    auto* time = Find<QDateTimeEdit>("PlaybackTimeValue");
    QCOMPARE(time->dateTime().toMSecsSinceEpoch(), qint64(1000));
    QCOMPARE(time->text(), QStringLiteral("1970/01/01 00:00:01.000"));
    _view->SetValue(GeneralViewControls::PlaybackTimestampValue, 1000000);
    QCOMPARE(Find<QLineEdit>("PlaybackTimestampValue")->text(), QStringLiteral("1000000"));

    // Milliseconds kept, microseconds dropped; the full unsigned range in the text.
    _view->SetValue(GeneralViewControls::PlaybackTimeValue, 1577880000123999ull);
    // 1577880000123999 divided by 1000 is 1577880000123 with the rest dropped. Rounding would give
    // .124 instead of .123.
    QCOMPARE(time->text(), QStringLiteral("2020/01/01 12:00:00.123"));
    // This is the largest unsigned 64-bit value. A signed conversion anywhere on the way would
    // show it as -1.
    _view->SetValue(GeneralViewControls::PlaybackTimestampValue, 18446744073709551615ull);
    QCOMPARE(Find<QLineEdit>("PlaybackTimestampValue")->text(), QStringLiteral("18446744073709551615"));
}

void tst_GeneralViewControls::CheckedStates()
{
    // The spy is attached before the first change and keeps all emissions, so the second change is
    // found at index 1. The sizes 1 and 2 show that each change is announced once, not twice.
    QSignalSpy enable(_view, &GeneralView::EnableMotionDetection);
    _view->SetChecked(GeneralViewControls::MotionDetectionCheckbox, true);
    QVERIFY(Find<QCheckBox>("MotionDetectionCheckbox")->isChecked());
    QCOMPARE(enable.size(), 1);
    QCOMPARE(enable.at(0).at(0).toBool(), true);
    _view->SetChecked(GeneralViewControls::MotionDetectionCheckbox, false);
    QCOMPARE(enable.size(), 2);
    QCOMPARE(enable.at(1).at(0).toBool(), false);

    // The first check fixes the starting state as unchecked, so the later true can only come from
    // SetChecked.
    QVERIFY(!_view->IsChecked(GeneralViewControls::ClearBoardAutoCheckbox));
    _view->SetChecked(GeneralViewControls::ClearBoardAutoCheckbox, true);
    QVERIFY(_view->IsChecked(GeneralViewControls::ClearBoardAutoCheckbox));
    QVERIFY(Find<QCheckBox>("ClearBoardAutoCheckbox")->isChecked());

    _view->SetChecked(GeneralViewControls::ControlledPlaybackControlButton, true);
    QVERIFY(Find<QPushButton>("ControlledPlaybackControlButton")->isChecked());
    _view->SetChecked(GeneralViewControls::ControlledPlaybackControlButton, false);
    QVERIFY(!Find<QPushButton>("ControlledPlaybackControlButton")->isChecked());

    // 5.0 is the spin box's starting value in a new form. The 2.5 is then set on the widget
    // itself, as an operator would do, and has to come back through the view.
    QCOMPARE(_view->GetDoubleValue(GeneralViewControls::ClearBoardDoubleSpinBox), 5.0);
    Find<QDoubleSpinBox>("ClearBoardDoubleSpinBox")->setValue(2.5);
    QCOMPARE(_view->GetDoubleValue(GeneralViewControls::ClearBoardDoubleSpinBox), 2.5);
}

void tst_GeneralViewControls::DisabledAndReadOnly()
{
    // The flag is the reverse of Qt's enabled state: false here must give isEnabled true.
    // isEnabled is also false when a parent is disabled, so the enabled checks cover the
    // surrounding widgets too.
    _view->SetDisabled(GeneralViewControls::ClearBoardDoubleSpinBox, false);
    QVERIFY(Find<QDoubleSpinBox>("ClearBoardDoubleSpinBox")->isEnabled());
    _view->SetDisabled(GeneralViewControls::ClearBoardButton, true);
    QVERIFY(!Find<QPushButton>("ClearBoardButton")->isEnabled());
    _view->SetDisabled(GeneralViewControls::ControlledPlaybackControlButton, true);
    QVERIFY(!Find<QPushButton>("ControlledPlaybackControlButton")->isEnabled());
    _view->SetDisabled(GeneralViewControls::ControlledPlaybackControlButton, false);
    QVERIFY(Find<QPushButton>("ControlledPlaybackControlButton")->isEnabled());

    _view->SetReadOnly(GeneralViewControls::PlaybackTimeValue, true);
    QVERIFY(Find<QDateTimeEdit>("PlaybackTimeValue")->isReadOnly());
    _view->SetReadOnly(GeneralViewControls::PlaybackTimestampValue, true);
    QVERIFY(Find<QLineEdit>("PlaybackTimestampValue")->isReadOnly());
    // Switching back to false shows that the flag is passed on and that the call does not simply
    // set read-only.
    _view->SetReadOnly(GeneralViewControls::PlaybackTimestampValue, false);
    QVERIFY(!Find<QLineEdit>("PlaybackTimestampValue")->isReadOnly());
}

void tst_GeneralViewControls::Texts_data()
{
    QTest::addColumn<int>("control");
    QTest::addColumn<QString>("name");
    // "tab 0" and "tab 1" are not object names. They are markers from which Texts reads the tab
    // index, because a tab text cannot be found by looking up a widget. The other rows hold real
    // object names, spelled as the form spells them.
    QTest::newRow("first tab") << 1 << QStringLiteral("tab 0");
    QTest::newRow("second tab") << 31 << QStringLiteral("tab 1");
    QTest::newRow("sensitivity label") << 11 << QStringLiteral("MotionSensitivityLabel");
    QTest::newRow("threshold label") << 14 << QStringLiteral("MotionThresholdLabel");
    QTest::newRow("amount label") << 17 << QStringLiteral("MotionAmountLabel");
    QTest::newRow("calibration status") << 46 << QStringLiteral("CalibratioStatusLabel");
    QTest::newRow("calibration data") << 47 << QStringLiteral("CalibrationDataLabel");
    QTest::newRow("master name") << 48 << QStringLiteral("ControllMasterNameButton");
}

void tst_GeneralViewControls::Texts()
{
    QFETCH(int, control);
    QFETCH(QString, name);
    // The whole form is recorded before the change so that the end of the test can count every
    // line that differs, not only look at the target.
    const QStringList before = Snapshot(_view);
    _view->SetText(GeneralViewControls(control), QStringLiteral("Sprung 7.45"));

    auto* tabs = Find<QTabWidget>("DistanceMeasurementTabs");
    if (name.startsWith(QLatin1String("tab ")))
    {
        // Cutting the four characters of "tab " leaves the index, so "tab 1" gives 1. With two
        // tabs, 1 - index is the other one, which must still have its starting text: Calibration
        // for tab 0 and Measurement for tab 1.
        const int index = name.mid(4).toInt();
        QCOMPARE(tabs->tabText(index), QStringLiteral("Sprung 7.45"));
        QCOMPARE(tabs->tabText(1 - index),
                 index == 0 ? QStringLiteral("Measurement") : QStringLiteral("Calibration"));
    }
    else
        QCOMPARE(_view->findChild<QWidget*>(name)->property("text").toString(),
                 QStringLiteral("Sprung 7.45"));
    // Nothing but that one text changed.
    int changed = 0;
    // The comparison by position works because SetText adds and removes no named widgets, so both
    // lists have the same length and order.
    const QStringList after = Snapshot(_view);
    for (int i = 0; i < after.size(); ++i)
        changed += after[i] != before[i] ? 1 : 0;
    QCOMPARE(changed, 1);
}

void tst_GeneralViewControls::TooltipsIconsAndPixmaps()
{
    // The two buttons get different texts, so a call that reached the wrong button or both of them
    // would be noticed.
    _view->SetTooltip(GeneralViewControls::CommunicationControlStreamButton, QStringLiteral("Stop sending"));
    _view->SetTooltip(GeneralViewControls::CommunicationControlPlaybackButton,
                      QStringLiteral("Stop sending too"));
    QCOMPARE(Find<QPushButton>("CommunicationControlStreamButton")->toolTip(),
             QStringLiteral("Stop sending"));
    QCOMPARE(Find<QPushButton>("CommunicationControlPlaybackButton")->toolTip(),
             QStringLiteral("Stop sending too"));

    const QString path = QStringLiteral(":/Icons/Resources/NotCommunicate.png");
    _view->SetIcon(GeneralViewControls::CommunicationControlStreamButton, path);
    const QSize probe(16, 16);
    // The view builds its own QIcon from the path, so its cache key differs from that of an icon
    // made here. Both are drawn at the same size and compared as images instead.
    QCOMPARE(Find<QPushButton>("CommunicationControlStreamButton")->icon().pixmap(probe).toImage(),
             QIcon(path).pixmap(probe).toImage());

    const QIcon armed(QStringLiteral(":/Icons/armed"));
    _view->SetIcon(GeneralViewControls::btnPlaybackArmMotionDetection, armed);
    // This overload hands over a ready icon. Copies of a QIcon share their cache key, so equal
    // keys show that the button has this very icon.
    QCOMPARE(Find<QPushButton>("btnPlaybackArmMotionDetection")->icon().cacheKey(), armed.cacheKey());

    for (const char* name : {"MotionDetectionStatusLabel", "MotionSensitivityGraphLabel",
                             "MotionThresholdGraphLabel", "MotionAmountGraphLabel"})
        QVERIFY(Find<QLabel>(name)->pixmap(Qt::ReturnByValue).isNull());
    const QPixmap meter = Square(Qt::green);
    // All four labels were just checked to be empty, so the image on the threshold label can only
    // come from this call, and the amount label below must remain empty.
    _view->SetPixmap(GeneralViewControls::MotionThresholdGraphLabel, meter);
    QCOMPARE(Find<QLabel>("MotionThresholdGraphLabel")->pixmap(Qt::ReturnByValue).toImage(), meter.toImage());
    QVERIFY(Find<QLabel>("MotionAmountGraphLabel")->pixmap(Qt::ReturnByValue).isNull());
}

void tst_GeneralViewControls::Sizes()
{
    // Layouts give widgets their final sizes only when the form is shown, so it is resized, shown
    // and waited for before any size is read. The expected sizes are taken from the widgets and
    // not written as numbers, because they depend on style and fonts.
    _view->resize(1800, 700);
    _view->show();
    QVERIFY(QTest::qWaitForWindowExposed(_view));
    const QList<QPair<int, const char*>> controls{
        {9, "MotionDetectionStatusLabel"},      {12, "MotionSensitivityGraphLabel"},
        {15, "MotionThresholdGraphLabel"},      {18, "MotionAmountGraphLabel"},
        {19, "btnRecordingArmMotionDetection"}, {43, "btnPlaybackArmMotionDetection"}};
    for (const auto& control : controls)
    {
        QWidget* widget = _view->findChild<QWidget*>(QString::fromLatin1(control.second));
        QCOMPARE(_view->GetSize(GeneralViewControls(control.first)), widget->size());
    }
}

void tst_GeneralViewControls::Visibility_data()
{
    QTest::addColumn<int>("control");
    QTest::addColumn<QStringList>("hidden");
    // The names are separated by spaces and split into a list, and the control number becomes the
    // row name. Row 13, for example, expects three widgets to disappear together. The rows cover
    // the same 27 controls that the SetVisible entry in Operations lists, so a change to one
    // belongs in both.
    const auto row = [](int control, const char* names)
    { QTest::addRow("%d", control) << control << QString::fromLatin1(names).split(QLatin1Char(' ')); };
    row(2, "PreviewControlButton");
    row(3, "CameraScanModeControlButton");
    row(4, "ControlledRecordingControlButton");
    row(6, "CalibrateCalculatorStreamButton");
    row(7, "CommunicationControlStreamButton");
    row(8, "MotionDetectionCheckbox");
    row(9, "MotionDetectionStatusLabel");
    // Hiding control 10 takes the slider and its text label but leaves
    // MotionSensitivityGraphLabel, whereas 13 and 16 take their graph labels along.
    row(10, "MotionSensitivitySlider MotionSensitivityLabel");
    row(13, "MotionThresholdSlider MotionThresholdLabel MotionThresholdGraphLabel");
    row(16, "MotionAmountSlider MotionAmountLabel MotionAmountGraphLabel");
    row(19, "btnRecordingArmMotionDetection");
    row(25, "RecordingTimeSpacingLabel RecordingTimeSpacingDoubleSpinBox");
    row(32, "StreamRecordingControlPlaybackDuplicateButton");
    row(33, "PlaybackGetFrameByTimeButton");
    row(34, "PlaybackTimeValue");
    row(35, "PlaybackTimestampValue");
    row(36, "ClearBoardButton");
    row(37, "ClearBoardAutoCheckbox");
    row(38, "ClearBoardDoubleSpinBox");
    row(39, "CalibrateCalculatorPlaybackButton");
    row(40, "CommunicationControlPlaybackButton");
    row(42, "ControlledPlaybackControlButton");
    row(43, "btnPlaybackArmMotionDetection");
    row(45, "InformationBar");
    row(48, "ControllMasterNameButton");
    row(49, "ControlMasterStatusButton");
    row(50, "ControlMasterTimeButton");
}

void tst_GeneralViewControls::Visibility()
{
    QFETCH(int, control);
    QFETCH(QStringList, hidden);

    // Named widgets hidden by anything but their own state stay out of the count.
    const auto hiddenNow = [this]
    {
        QStringList names;
        for (QWidget* widget : _view->findChildren<QWidget*>())
            if (widget->isHidden() && !widget->objectName().isEmpty())
                names.append(widget->objectName());
        return names;
    };
    // Some widgets may be hidden from the start. Recording them first means that only those hidden
    // by the call are compared with the row.
    const QStringList before = hiddenNow();
    _view->SetVisible(GeneralViewControls(control), false);
    QStringList actual;
    for (const QString& name : hiddenNow())
        if (!before.contains(name))
            actual.append(name);
    // The found names come in tree order and the expected ones in the order written in the row, so
    // both are sorted before the comparison.
    actual.sort();
    hidden.sort();
    QCOMPARE(actual, hidden);

    // Showing the control again must bring back each widget of the group, not just the main one.
    _view->SetVisible(GeneralViewControls(control), true);
    for (const QString& name : hidden)
        QVERIFY(!_view->findChild<QWidget*>(name)->isHidden());
}

void tst_GeneralViewControls::CustomControls_data()
{
    // The enums travel as plain integers, so the rows need no registered enum types and the
    // rejection test can use numbers that name no enumerator. The value is a double for both
    // editor kinds.
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("name");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("editorClass");
    QTest::addColumn<double>("value");

    // Camera, recording and stream parameters share VideoSettingsLayout, while playback has a
    // layout of its own, so the rows cover all four sections and both editor classes.
    QTest::newRow("gain, camera") << int(ParameterView::DoubleEditor) << int(ParameterSection::Camera)
                                  << int(ParameterName::Gain) << QStringLiteral("VideoSettingsLayout")
                                  << QStringLiteral("Hv::Widget::DoubleCombinedButton") << 12.5;
    QTest::newRow("offset, recording")
        << int(ParameterView::DoubleEditor) << int(ParameterSection::Recording)
        << int(ParameterName::RecordingOffset) << QStringLiteral("VideoSettingsLayout")
        << QStringLiteral("Hv::Widget::DoubleCombinedButton") << 1.5;
    QTest::newRow("width, stream") << int(ParameterView::IntegerEditor) << int(ParameterSection::Stream)
                                   << int(ParameterName::Width) << QStringLiteral("VideoSettingsLayout")
                                   << QStringLiteral("Hv::Widget::IntegerCombinedButton") << 640.0;
    QTest::newRow("brightness, playback")
        << int(ParameterView::IntegerEditor) << int(ParameterSection::Playback)
        << int(ParameterName::Brightness) << QStringLiteral("PlaybackParamatersLayout")
        << QStringLiteral("Hv::Widget::IntegerCombinedButton") << -20.0;
}

void tst_GeneralViewControls::CustomControls()
{
    QFETCH(int, view);
    QFETCH(int, section);
    QFETCH(int, name);
    QFETCH(QString, layout);
    QFETCH(QString, editorClass);
    QFETCH(double, value);

    auto* box = _view->findChild<QHBoxLayout*>(layout);
    // The number of items before the call is also the index of the new one, because an editor is
    // expected at the end of the layout: with three items already there, it would be item 3.
    const int before = box->count();
    // The spy starts before the editor exists, so a signal sent while it is being created would be
    // counted too. The size of 1 after SetValue therefore also shows that creation reports
    // nothing.
    QSignalSpy changed(_view, &GeneralView::ParameterChanged);
    _view->AddCustomControl(ParameterView(view), ParameterSection(section), ParameterName(name));

    QCOMPARE(box->count(), before + 1);
    auto* editor = qobject_cast<CombinedButton*>(box->itemAt(before)->widget());
    QVERIFY(editor);
    // The class name comes from the object's own meta-object and so gives the derived class,
    // although the pointer is of the base type. It tells the double editor from the integer one.
    QCOMPARE(QString::fromLatin1(editor->metaObject()->className()), editorClass);
    // The search covers the whole form, so a second editor placed in some other layout would be
    // found as well.
    QCOMPARE(_view->findChildren<CombinedButton*>().size(), 1);

    editor->SetValue(value);
    QCOMPARE(changed.size(), 1);
    // The signal's argument is stored in a QVariant and unpacked as a Parameter. It must carry the
    // new value together with the name, view and section given to AddCustomControl, so that a
    // receiver can tell which parameter changed.
    const auto parameter = changed.at(0).at(0).value<Parameter>();
    QCOMPARE(parameter.GetDouble(QStringLiteral("Value")), value);
    QCOMPARE(int(ParameterName(parameter.Name)), name);
    QCOMPARE(int(ParameterView(parameter.View)), view);
    QCOMPARE(int(ParameterSection(parameter.Section)), section);
}

void tst_GeneralViewControls::CustomControlsRejected_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("name");
    QTest::addColumn<bool>("throws");

    // The raw 3 and 0 are used as sections that have no layout. In each throwing row only one
    // argument is unusable, so the refusal can be traced to it.
    QTest::newRow("unknown section") << int(ParameterView::DoubleEditor) << 3 << int(ParameterName::Gain)
                                     << true;
    QTest::newRow("section 0") << int(ParameterView::IntegerEditor) << 0 << int(ParameterName::Width) << true;
    QTest::newRow("name without icon") << int(ParameterView::DoubleEditor) << int(ParameterSection::Camera)
                                       << int(ParameterName::PacketDelay) << true;
    QTest::newRow("name 0") << int(ParameterView::IntegerEditor) << int(ParameterSection::Playback) << 0
                            << true;
    // Only the two editor views create anything; others end before the lookups.
    QTest::newRow("view 0") << 0 << int(ParameterSection::Camera) << int(ParameterName::Gain) << false;
    QTest::newRow("view 3, unknown section") << 3 << 3 << int(ParameterName::Gain) << false;
}

void tst_GeneralViewControls::CustomControlsRejected()
{
    QFETCH(int, view);
    QFETCH(int, section);
    QFETCH(int, name);
    QFETCH(bool, throws);

    const QStringList before = Snapshot(_view);
    int thrown = 0;
    try
    {
        _view->AddCustomControl(ParameterView(view), ParameterSection(section), ParameterName(name));
    }
    catch (int value)
    {
        thrown = value;
    }
    // A call that returns normally leaves thrown at 0, so the same check serves the rows that
    // throw and those that quietly do nothing.
    QCOMPARE(thrown, throws ? 1 : 0);
    // Snapshot skips widgets without an object name, so an editor left behind unnamed would escape
    // the comparison below. Searching by class finds it either way.
    QVERIFY(_view->findChildren<CombinedButton*>().isEmpty());
    QCOMPARE(Snapshot(_view), before);
}

void tst_GeneralViewControls::ParameterIcons()
{
    // The file names follow the parameter names except for RecordingOffset, which uses Offset.png,
    // so the pairs are written out and not derived.
    const QList<QPair<ParameterName, const char*>> icons{
        {ParameterName::RecordingOffset, "Offset.png"},
        {ParameterName::Width, "Width.png"},
        {ParameterName::Height, "Height.png"},
        {ParameterName::Exposure, "Exposure.png"},
        {ParameterName::Framerate, "Framerate.png"},
        {ParameterName::Gain, "Gain.png"},
        {ParameterName::GainRed, "GainRed.png"},
        {ParameterName::GainBlue, "GainBlue.png"},
        {ParameterName::BlackLevel, "BlackLevel.png"},
        {ParameterName::Brightness, "Brightness.png"},
        {ParameterName::Contrast, "Contrast.png"},
        {ParameterName::Gamma, "Gamma.png"},
        {ParameterName::AutoWhiteBalance, "AutoWhiteBalance.png"}};
    const QSize probe(16, 16);
    for (const auto& icon : icons)
    {
        const QIcon expected(QStringLiteral(":/Icons/Resources/") + QLatin1String(icon.second));
        // A missing resource gives an empty pixmap. Without this check, two missing icons would
        // compare as equal and the test would pass without showing anything.
        QVERIFY(!expected.pixmap(probe).isNull());
        QCOMPARE(_view->GetParameterIcon(icon.first).pixmap(probe).toImage(),
                 expected.pixmap(probe).toImage());
    }
    // These compare pointers, so the view must return the form's own layout objects, the same ones
    // in which CustomControls looks for new editors.
    QCOMPARE(_view->GetParameterLayout(ParameterSection::Camera),
             _view->findChild<QHBoxLayout*>("VideoSettingsLayout"));
    QCOMPARE(_view->GetParameterLayout(ParameterSection::Playback),
             _view->findChild<QHBoxLayout*>("PlaybackParamatersLayout"));
}

QTEST_MAIN(tst_GeneralViewControls)
#include "tst_GeneralViewControls.moc"
