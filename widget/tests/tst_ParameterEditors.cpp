// The parameter editors on real widgets: what they show at rest and open, how
// the wheel, the slider and the spin box change the value, what each change
// reports, the ranges they derive from the parameter, and that a value the
// operator enters comes out once, as entered. Also the unfinished drop-down.

#include "CombinedButton.h"
#include "DoubleCombinedButton.h"
#include "IconsDropDown.h"
#include "IntegerCombinedButton.h"

#include "tool/Initializer.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QWheelEvent>
#include <QtTest>

#include <limits>
#include <memory>

using Hv::Entity::Parameter;
using Hv::Widget::CombinedButton;
using Hv::Widget::DoubleCombinedButton;
using Hv::Widget::IconsDropDown;
using Hv::Widget::IntegerCombinedButton;

namespace
{
// Nothing is checked or clamped here, so rows can pass inverted ranges, a zero step or NaN
// straight to an editor.
Parameter Make(double value, double step, double minimum, double maximum, const QString& unit)
{
    Parameter parameter;
    parameter.Value = value;
    parameter.Step = step;
    parameter.Minimum = minimum;
    parameter.Maximum = maximum;
    parameter.Unit = unit;
    return parameter;
}

// Sends a vertical wheel turn straight to the widget, without a shown window or a pointer over it.
// sendEvent returns only after the event is handled, so callers can check the result on the next
// line. A delta of 120 is one notch of a common wheel. Inside the class the plain name finds the
// test slot, so the tests call this one as ::Wheel.
void Wheel(QWidget* widget, int delta)
{
    QWheelEvent event(QPointF(5, 5), widget->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}
} // namespace

// Each run builds one editor in a fresh host, drives it through its button, slider, spin box or
// SetValue, and compares what the parts show with what ValueChanged reported. Both editor kinds
// are handled through their common base, so a boolean column is enough to run the same test on
// either.
class tst_ParameterEditors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ViewText_data();
    void ViewText();
    void Wheel_data();
    void Wheel();
    void SameValueEmitsNothing();
    void Ranges_data();
    void Ranges();
    void EditAndViewMode();
    void SliderSetsValue();
    void EnteredValueKeptAndEmittedOnce_data();
    void EnteredValueKeptAndEmittedOnce();
    void UnusableParameters_data();
    void UnusableParameters();
    void IconsDropDownSwitchesEditing();

private:
    // The editor belongs to the widget that holds the layout, so callers must not delete it.
    CombinedButton* Create(bool integer, const Parameter& parameter);
    QPushButton* Button(CombinedButton* editor) const { return editor->findChild<QPushButton*>(); }
    QSlider* Slider(CombinedButton* editor) const { return editor->findChild<QSlider*>(); }
    // QAbstractSpinBox is the common base of QSpinBox and QDoubleSpinBox, so this finds the box in
    // either editor.
    QAbstractSpinBox* Box(CombinedButton* editor) const { return editor->findChild<QAbstractSpinBox*>(); }

    // Owns the layout and, as their parent, the editors put into it.
    std::unique_ptr<QWidget> _host;
    // Borrowed from the host. It dangles after cleanup until the next init sets it again.
    QHBoxLayout* _layout = nullptr;
};

void tst_ParameterEditors::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    Hv::Tool::Initializer::RegisterTypes();
}

void tst_ParameterEditors::init()
{
    // The host is not shown here. Tests that need real visibility or typed keys show it themselves
    // and wait for it.
    _host = std::make_unique<QWidget>();
    _layout = new QHBoxLayout(_host.get());
}

void tst_ParameterEditors::cleanup()
{
    _host.reset();
}

CombinedButton* tst_ParameterEditors::Create(bool integer, const Parameter& parameter)
{
    // The icon is painted in memory, so these tests do not depend on a picture resource.
    QPixmap icon(16, 16);
    icon.fill(Qt::darkGreen);
    if (integer)
        return new IntegerCombinedButton(_layout, QIcon(icon), parameter);
    return new DoubleCombinedButton(_layout, QIcon(icon), parameter);
}

// The text is the number with up to six significant digits, then a comma and the unit. Without a
// unit the comma goes too. Thus 0.1234567 gives 0.123457, and 12345678, having more than six
// digits before the point, turns to 1.23457e+07.
void tst_ParameterEditors::ViewText_data()
{
    QTest::addColumn<bool>("integer");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("text");
    QTest::newRow("unit after a comma") << false << 12.0 << QStringLiteral("dB") << QStringLiteral("12,dB");
    QTest::newRow("no unit") << false << 12.0 << QString() << QStringLiteral("12");
    QTest::newRow("six digits") << false << 0.1234567 << QStringLiteral("ms")
                                << QStringLiteral("0.123457,ms");
    QTest::newRow("large") << false << 12345678.0 << QString() << QStringLiteral("1.23457e+07");
    QTest::newRow("integer editor") << true << 640.0 << QStringLiteral("px") << QStringLiteral("640,px");
}

void tst_ParameterEditors::ViewText()
{
    QFETCH(bool, integer);
    QFETCH(double, value);
    QFETCH(QString, unit);
    QFETCH(QString, text);

    // The wide maximum keeps the row with 12345678 within range, and 1e9 still fits an int for the
    // integer editor.
    CombinedButton* editor = Create(integer, Make(value, 1, 0, 1e9, unit));
    // The editor was given only a layout; its parent must be the widget which that layout manages.
    QCOMPARE(editor->parentWidget(), _host.get());
    QCOMPARE(_layout->indexOf(editor), 0);
    QCOMPARE(Button(editor)->text(), text);
    QVERIFY(Box(editor)->isHidden());
    QVERIFY(Slider(editor)->isHidden());
    QCOMPARE(editor->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(editor->minimumSize(), QSize(100, 0));
    QCOMPARE(Button(editor)->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

void tst_ParameterEditors::Wheel_data()
{
    QTest::addColumn<bool>("integer");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("text");

    QTest::newRow("one step up") << false << 12.0 << 0.5 << 120 << 12.5 << QStringLiteral("12.5,dB");
    QTest::newRow("one step down") << false << 12.0 << 0.5 << -120 << 11.5 << QStringLiteral("11.5,dB");
    // A delta of 0 counts as a turn down: 12 - 0.5 = 11.5.
    QTest::newRow("zero steps down") << false << 12.0 << 0.5 << 0 << 11.5 << QStringLiteral("11.5,dB");
    // The wheel does not stop at the parameter's limits: with a maximum of 24, one step from 24
    // gives 24.5, and the row below goes from 0 to -0.5 in the same way.
    QTest::newRow("past the maximum") << false << 24.0 << 0.5 << 120 << 24.5 << QStringLiteral("24.5,dB");
    QTest::newRow("below the minimum") << false << 0.0 << 0.5 << -120 << -0.5 << QStringLiteral("-0.5,dB");
    QTest::newRow("integer editor") << true << 12.0 << 2.0 << 120 << 14.0 << QStringLiteral("14,dB");
}

void tst_ParameterEditors::Wheel()
{
    QFETCH(bool, integer);
    QFETCH(double, value);
    QFETCH(double, step);
    QFETCH(int, delta);
    QFETCH(double, expected);
    QFETCH(QString, text);

    // Kept in a variable because the last check reads the value back through this object and not
    // through the editor.
    Parameter parameter = Make(value, step, 0, 24, QStringLiteral("dB"));
    CombinedButton* editor = Create(integer, parameter);
    QSignalSpy changed(editor, &CombinedButton::ValueChanged);
    ::Wheel(editor, delta);
    QCOMPARE(Button(editor)->text(), text);
    QCOMPARE(changed.size(), 1);
    // The first index picks the emission, the second its argument: the signal carries the whole
    // parameter, with the new value already in it.
    QCOMPARE(changed.at(0).at(0).value<Parameter>().GetDouble(QStringLiteral("Value")), expected);
    // The editor's parameter shares its data with the one it was given.
    QCOMPARE(parameter.GetDouble(QStringLiteral("Value")), expected);
}

void tst_ParameterEditors::SameValueEmitsNothing()
{
    CombinedButton* editor = Create(false, Make(12, 0.5, 0, 24, QStringLiteral("dB")));
    QSignalSpy changed(editor, &CombinedButton::ValueChanged);
    // 12 is the value the editor was made with, so setting it is no change. Of the two calls with
    // 13 only the first is one.
    editor->SetValue(12.0);
    QCOMPARE(changed.size(), 0);
    editor->SetValue(13.0);
    editor->SetValue(13.0);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(Button(editor)->text(), QStringLiteral("13,dB"));
}

// The slider column holds minimum, maximum and single step in that order. The labels are listed as
// minimum, unit and maximum.
void tst_ParameterEditors::Ranges_data()
{
    QTest::addColumn<bool>("integer");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("boxMinimum");
    QTest::addColumn<double>("boxMaximum");
    QTest::addColumn<double>("boxStep");
    QTest::addColumn<QList<int>>("slider");
    QTest::addColumn<QStringList>("labels");

    // The slider knows only whole numbers, so the decimal editor runs it in hundredths: 24 becomes
    // 2400 and a step of 0.5 becomes 50.
    QTest::newRow("decimal in hundredths")
        << false << 0.0 << 24.0 << 0.5 << 0.0 << 24.0 << 0.5 << QList<int>{0, 2400, 50}
        << QStringList{QStringLiteral("0"), QStringLiteral(",dB"), QStringLiteral("24")};
    QTest::newRow("decimal below zero")
        << false << -100.0 << 99.5 << 0.1 << -100.0 << 99.5 << 0.1 << QList<int>{-10000, 9950, 10}
        << QStringList{QStringLiteral("-100"), QStringLiteral(",dB"), QStringLiteral("99.5")};
    // Box and slider take whole numbers, 0.9 to 0, 10.7 to 10 and step 1.5 to 1, while the labels
    // keep the parameter's own limits.
    QTest::newRow("integer cut toward zero")
        << true << 0.9 << 10.7 << 1.5 << 0.0 << 10.0 << 1.0 << QList<int>{0, 10, 1}
        << QStringList{QStringLiteral("0.9"), QStringLiteral(",dB"), QStringLiteral("10.7")};
    // Cutting toward zero raises negative limits: -3.7 gives -3 and -0.2 gives 0, where rounding
    // down would give -4 and -1.
    QTest::newRow("integer negative")
        << true << -3.7 << -0.2 << 1.0 << -3.0 << 0.0 << 1.0 << QList<int>{-3, 0, 1}
        << QStringList{QStringLiteral("-3.7"), QStringLiteral(",dB"), QStringLiteral("-0.2")};
}

void tst_ParameterEditors::Ranges()
{
    QFETCH(bool, integer);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);
    QFETCH(double, boxMinimum);
    QFETCH(double, boxMaximum);
    QFETCH(double, boxStep);
    QFETCH(QList<int>, slider);
    QFETCH(QStringList, labels);

    CombinedButton* editor = Create(integer, Make(minimum, step, minimum, maximum, QStringLiteral("dB")));
    if (integer)
    {
        // Asking for the exact class also proves that the editor made the right kind of box.
        auto* box = editor->findChild<QSpinBox*>();
        QVERIFY(box);
        QCOMPARE(double(box->minimum()), boxMinimum);
        QCOMPARE(double(box->maximum()), boxMaximum);
        QCOMPARE(double(box->singleStep()), boxStep);
    }
    else
    {
        auto* box = editor->findChild<QDoubleSpinBox*>();
        QVERIFY(box);
        // Two decimals match the slider's hundredths, so each value the box can show has a slider
        // position of its own, as long as the range fits an int.
        QCOMPARE(box->decimals(), 2);
        QCOMPARE(box->minimum(), boxMinimum);
        QCOMPARE(box->maximum(), boxMaximum);
        QCOMPARE(box->singleStep(), boxStep);
    }
    QCOMPARE(QList<int>({Slider(editor)->minimum(), Slider(editor)->maximum(), Slider(editor)->singleStep()}),
             slider);
    QStringList texts;
    // findChildren returns the labels in the order in which they became children, and both this
    // list and the alignment checks below rely on that order.
    for (QLabel* label : editor->findChildren<QLabel*>())
        texts.append(label->text());
    QCOMPARE(texts, labels);
    const QList<QLabel*> shown = editor->findChildren<QLabel*>();
    // The mask drops the vertical flags, so only the horizontal side is compared here; the unit
    // label must be centred both ways.
    QCOMPARE(shown[0]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(shown[1]->alignment(), Qt::AlignCenter);
    QCOMPARE(shown[2]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

void tst_ParameterEditors::EditAndViewMode()
{
    CombinedButton* editor = Create(false, Make(12, 0.5, 0, 24, QStringLiteral("dB")));
    // panelShown asks isVisible, which stays false for children of a window that is not shown.
    _host->show();
    QVERIFY(QTest::qWaitForWindowExposed(_host.get()));
    // True only when every label, the box and the slider are visible together.
    const auto panelShown = [&]
    {
        bool all = true;
        for (QLabel* label : editor->findChildren<QLabel*>())
            all = all && label->isVisible();
        return all && Box(editor)->isVisible() && Slider(editor)->isVisible();
    };
    QVERIFY(!panelShown());

    QSignalSpy changed(editor, &CombinedButton::ValueChanged);
    // The button switches between view and edit mode. Opening blanks its text and loads the
    // current value into box and slider, 12 as 1200 hundredths.
    QTest::mouseClick(Button(editor), Qt::LeftButton);
    QVERIFY(panelShown());
    QCOMPARE(Button(editor)->text(), QString());
    QCOMPARE(qobject_cast<QDoubleSpinBox*>(Box(editor))->value(), 12.0);
    QCOMPARE(Slider(editor)->value(), 1200);
    // Loading box and slider moves both of them, yet the operator has changed nothing, so nothing
    // may be reported.
    QCOMPARE(changed.size(), 0);

    // The wheel in edit mode moves box and slider with the value.
    ::Wheel(editor, 120);
    QCOMPARE(qobject_cast<QDoubleSpinBox*>(Box(editor))->value(), 12.5);
    QCOMPARE(Slider(editor)->value(), 1250);
    // One wheel step moves value, box and slider, but counts as a single change.
    QCOMPARE(changed.size(), 1);

    QTest::mouseClick(Button(editor), Qt::LeftButton);
    QVERIFY(!panelShown());
    QCOMPARE(Button(editor)->text(), QStringLiteral("12.5,dB"));

    QTest::mouseClick(Button(editor), Qt::LeftButton);
    QVERIFY(panelShown());
    // The pointer leaving the editor closes the panel just as a second click does. The event is
    // sent by hand, so no real pointer has to move.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(editor, &leave);
    QVERIFY(!panelShown());
    QCOMPARE(Button(editor)->text(), QStringLiteral("12.5,dB"));
    // Still the one report from the wheel: opening and closing add none.
    QCOMPARE(changed.size(), 1);
}

void tst_ParameterEditors::SliderSetsValue()
{
    CombinedButton* editor = Create(false, Make(12, 0.5, 0, 24, QStringLiteral("dB")));
    QTest::mouseClick(Button(editor), Qt::LeftButton);
    QSignalSpy changed(editor, &CombinedButton::ValueChanged);
    // 1234 hundredths give 12.34. The value is not rounded to the step of 0.5.
    Slider(editor)->setValue(1234);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<Parameter>().GetDouble(QStringLiteral("Value")), 12.34);
    QCOMPARE(qobject_cast<QDoubleSpinBox*>(Box(editor))->value(), 12.34);
    // The new value goes back to the slider as 12.34 x 100. It has to arrive at 1234 again, or the
    // slider would report a second, different value.
    QCOMPARE(Slider(editor)->value(), 1234);
}

void tst_ParameterEditors::EnteredValueKeptAndEmittedOnce_data()
{
    QTest::addColumn<bool>("integer");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("reports");
    // One report per keystroke that makes a new number ("0.2", "0.29"). 0.29 x 100
    // is 28.999...: cut toward zero, the slider would send 0.28 back as one more.
    QTest::newRow("decimal 0.29") << false << QStringLiteral("0.29") << 0.29 << 29 << 2;
    // The keystrokes make 1, then 1.1, then 1.15; the point alone changes no number, which leaves
    // three reports. 1.15 x 100 is 114.999... in binary, so the slider reaches 115 only by
    // rounding.
    QTest::newRow("decimal 1.15") << false << QStringLiteral("1.15") << 1.15 << 115 << 3;
    QTest::newRow("decimal 4.35") << false << QStringLiteral("4.35") << 4.35 << 435 << 3;
    // A single key makes a single new number.
    QTest::newRow("integer 7") << true << QStringLiteral("7") << 7.0 << 7 << 1;
}

void tst_ParameterEditors::EnteredValueKeptAndEmittedOnce()
{
    QFETCH(bool, integer);
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(int, slider);
    QFETCH(int, reports);

    // Starting at 0 means that the leading 0 of 0.29 is no change and gives no report.
    CombinedButton* editor = Create(integer, Make(0, 0.01, 0, 10, QString()));
    _host->show();
    QVERIFY(QTest::qWaitForWindowExposed(_host.get()));
    QTest::mouseClick(Button(editor), Qt::LeftButton);
    QSignalSpy changed(editor, &CombinedButton::ValueChanged);

    QAbstractSpinBox* box = Box(editor);
    // The first key replaces the selected text instead of being added to it.
    box->selectAll();
    // The keys arrive one by one and the box takes a new value after each, which is where the
    // reports in between come from.
    QTest::keyClicks(box, typed);
    QCOMPARE(changed.size(), reports);
    const auto last = changed.constLast().at(0).value<Parameter>();
    QCOMPARE(last.GetDouble(QStringLiteral("Value")), value);
    QCOMPARE(Slider(editor)->value(), slider);

    // The last keystroke's value is reported once: box and slider send nothing back.
    const int before = changed.size();
    // Gives anything still waiting in the event queue the chance to come back as an extra report.
    QCoreApplication::processEvents();
    QCOMPARE(changed.size(), before);
    QString shown = box->text();
    // The decimal box always shows two decimals; the integer box shows what was typed.
    QCOMPARE(shown, integer ? typed : QString::number(value, 'f', 2));
    QTest::mouseClick(Button(editor), Qt::LeftButton);
    // The parameter has no unit, so the button shows the bare number.
    QCOMPARE(Button(editor)->text(), QString::number(value, 'g', 6));
}

// Parameters that no spin box or slider can take as they are. The test expects no particular range
// for them, only that the editor keeps working.
void tst_ParameterEditors::UnusableParameters_data()
{
    QTest::addColumn<bool>("integer");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("step");
    QTest::newRow("decimal minimum above maximum") << false << 10.0 << 2.0 << 0.5;
    QTest::newRow("integer minimum above maximum") << true << 10.0 << 2.0 << 1.0;
    QTest::newRow("decimal step 0") << false << 0.0 << 10.0 << 0.0;
    QTest::newRow("integer step 0") << true << 0.0 << 10.0 << 0.0;
    // 1e12 is far above 2147483647, the largest int, and converting such a double to int is
    // undefined in C++.
    QTest::newRow("integer beyond int") << true << -1e12 << 1e12 << 1e11;
    // A double box could hold these limits, but the slider counts in int, and in hundredths they
    // grow to 1e14.
    QTest::newRow("decimal beyond the slider") << false << -1e12 << 1e12 << 1.0;
    // NaN makes every ordering comparison false, so it slips through limits tested with < or >
    // alone.
    QTest::newRow("not a number") << true << std::numeric_limits<double>::quiet_NaN()
                                  << std::numeric_limits<double>::infinity() << 1.0;
}

void tst_ParameterEditors::UnusableParameters()
{
    QFETCH(bool, integer);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, step);

    CombinedButton* editor = Create(integer, Make(5, step, minimum, maximum, QStringLiteral("x")));
    QSignalSpy changed(editor, &CombinedButton::ValueChanged);
    QTest::mouseClick(Button(editor), Qt::LeftButton);
    ::Wheel(editor, 120);
    // Where the slider stands now depends on the row, so the value is set to 3 afterwards to give
    // every row the same end.
    Slider(editor)->setValue(Slider(editor)->maximum());
    editor->SetValue(3);
    QTest::mouseClick(Button(editor), Qt::LeftButton);
    QVERIFY(Slider(editor)->minimum() <= Slider(editor)->maximum());
    // SetValue does not clamp: 3 is shown even in the rows whose minimum is 10.
    QCOMPARE(Button(editor)->text(), QStringLiteral("3,x"));
    // How many reports come depends on the range each row ends up with, so only their presence is
    // checked.
    QVERIFY(!changed.isEmpty());
}

void tst_ParameterEditors::IconsDropDownSwitchesEditing()
{
    IconsDropDown dropDown;
    // Listens from the start, so the final count covers the index changes as well as the two calls
    // with parameters.
    QSignalSpy frames(&dropDown, &IconsDropDown::NewFrame);
    auto* combo = dropDown.findChild<QComboBox*>();
    QVERIFY(combo);
    QVERIFY(combo->isHidden());
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("auto 10"));
    // Its icon names a resource that does not exist.
    QVERIFY(combo->itemIcon(0).pixmap(16, 16).isNull());
    QCOMPARE(combo->itemText(1), QStringLiteral("manual"));
    QCOMPARE(combo->itemData(1).toString(), QStringLiteral("50"));

    // The combo starts on its first entry, so this is a real change. Choosing manual makes the
    // text editable, and going back to the first entry ends that.
    combo->setCurrentIndex(1);
    QVERIFY(combo->isEditable());
    combo->setCurrentIndex(0);
    QVERIFY(!combo->isEditable());

    Hv::Entity::Bucket parameters;
    parameters.Add(QStringLiteral("Mode"), QStringLiteral("auto"));
    // Neither a filled set of parameters here nor the empty one below may announce a new frame.
    dropDown.Initialize(parameters);
    dropDown.SetParameters(Hv::Entity::Bucket());
    QCOMPARE(frames.size(), 0);
}

QTEST_MAIN(tst_ParameterEditors)
#include "tst_ParameterEditors.moc"
