/*
 * Checks the records that carry errors, messages and selection requests through the program. For
 * errors it covers the table from code to text and solution, the defaults each constructor sets,
 * and the message that GetMessage joins from those fields. A small translator stands in for a
 * loaded language to show that the table texts and the joining words are looked up through Qt's
 * translation. The last tests copy, assign and pass the records through QVariant and compare the
 * fields afterwards.
 */
#include "exception/ErrorHandler.h"
#include "exception/MessageHandler.h"
#include "exception/SelectionHandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QVariant>
#include <QtTest>

#include <climits>

using Hv::Exception::ErrorHandler;
using Hv::Exception::MessageHandler;
using Hv::Exception::SelectionHandler;

namespace Hv::Module
{
// Stands for a module that raises errors; its name carries namespaces as real ones do.
class MulticastModule : public QObject
{
    Q_OBJECT
};
} // namespace Hv::Module

namespace
{
// Answers a few texts of the "QObject" context, as a loaded language would.
class Translator : public QTranslator
{
public:
    // The base class reports an empty translator when no file was loaded, and installTranslator
    // returns false for an empty one, so the check in TextsAreTranslated would fail without this
    // override.
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        // Both are part of the signature to override but have no influence on the lookup here.
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (QByteArray(context) != "QObject")
            return QString();
        // Wrapped in a QByteArray so that == compares the characters and not the pointers.
        const QByteArray text(sourceText);
        if (text == "Camera module error")
            return QStringLiteral("Kamerafehler");
        if (text == "Check network connection")
            return QStringLiteral("Netz pruefen");
        // The leading space and the newlines belong to the source text. A lookup that trimmed them
        // would find no match here and stay in English.
        if (text == " with text: ")
            return QStringLiteral(" mit Text: ");
        if (text == "\n\nin object ")
            return QStringLiteral("\n\nim Objekt ");
        // A null string means no translation, so Qt goes on to use the source text. That is why
        // "Not defined" stays English in the translated message.
        return QString();
    }
};
} // namespace

class tst_ErrorHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Qt Test pairs a slot with the slot of the same name plus _data: the latter fills the table,
    // and the former then runs once per row.
    void CodeTable_data();
    void CodeTable();
    void Constructors();
    void MessageJoinsAllFields_data();
    void MessageJoinsAllFields();
    void TextsAreTranslated();
    void CopiesKeepEveryField();
    void MessageAndSelectionRecords();

private:
    // Holds the working directory of the tests and removes it when the test object is destroyed.
    QTemporaryDir _folder;
};

void tst_ErrorHandler::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_folder.isValid());
    QVERIFY(QDir::setCurrent(_folder.path()));
}

void tst_ErrorHandler::CodeTable_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("solution");

    const QString notListed = QStringLiteral("Not listed error");
    const QString noSolution = QStringLiteral("Not listed solution");
    // One row covers an inclusive range of codes that share both texts. A single code is named by
    // its number, a range by both ends, such as "4000-4001".
    const auto row = [](int first, int last, const char* text, const char* solution) {
        const QString name = first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last);
        QTest::newRow(qPrintable(name)) << first << last << QString::fromUtf8(text) << QString::fromUtf8(solution);
    };

    // -1 and 0 are different entries: -1 says that there is no error, 0 that the error is
    // undefined. 0 is also the code of a default-made ErrorHandler.
    row(-1, -1, "No error is detected", "");
    row(0, 0, "Undefined error is detected", "");
    row(3004, 3004, "Module initialization error", "Module initialization is taking too long");
    row(4000, 4001, "Software error", "");
    row(4002, 4003, "Wrong file format", "");
    row(4004, 4004, "Vide file processing error", "");
    row(4005, 4005, "File open timeout", "");
    row(4006, 4006, "Bad frame time", "");
    row(4007, 4007, "Corrupted frame", "");
    row(4012, 4012, "Can not find file", "");
    row(4013, 4013, "Wrong seek parameter", "");
    row(4015, 4015, "Images burrer is empty", "");
    row(4016, 4016, "Buffer have wrong size", "");
    row(4017, 4017, "Buffer is empty", "");
    row(4100, 4109, "Video processing module error", "");
    row(4200, 4201, "Communication error", "");
    row(4300, 4305, "Camera module error", "");
    row(4308, 4313, "Camera module error", "");
    row(5000, 5000, "Hardware error", "");
    row(5200, 5200, "Camera driver is not installed", "Repeat driver installation");
    row(5201, 5201, "Can not start looking for the cameras", "Check network interface");
    row(5202, 5202, "No cameras detected", "Check network connection");
    // Shares both texts with 5202 but needs its own row, because 5203 and 5204 in between have
    // other texts.
    row(5205, 5205, "No cameras detected", "Check network connection");
    row(5203, 5203, "More than one camera on network is detected", "");
    row(5204, 5204, "Cannot find camera", "");
    row(5206, 5206, "Cannot force camera to correct subnet", "");
    row(5207, 5212, "Camera connection error", "");
    // A standard text but no solution entry.
    row(5213, 5213, "Camera connection error", "Not listed solution");

    // Neighbours of the listed codes and codes raised without texts of their own.
    const QList<QPair<int, int>> unlisted = {{INT_MIN, INT_MIN}, {-2, -2}, {1, 1},       {3001, 3003}, {3005, 3005},
                                             {3999, 3999},       {4008, 4011}, {4014, 4014}, {4018, 4018}, {4099, 4099},
                                             {4110, 4110},       {4199, 4199}, {4202, 4203}, {4299, 4299}, {4306, 4307},
                                             {4314, 4314},       {4999, 4999}, {5001, 5001}, {5199, 5199}, {5214, 5214},
                                             {INT_MAX, INT_MAX}};
    // These ranges sit in the gaps next to the listed codes, so an entry that grows by one code
    // too many fails here. For example, 4306-4307 separates the two camera module ranges. The
    // extreme int values check that far-off codes get the fallback texts too.
    for (const auto& range : unlisted)
        row(range.first, range.second, qPrintable(notListed), qPrintable(noSolution));
}

void tst_ErrorHandler::CodeTable()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, text);
    QFETCH(QString, solution);

    // The end is tested inside the loop, before the increment. With code <= last as the condition,
    // the row for INT_MAX would have to count past the largest int, which is undefined. A failing
    // QCOMPARE leaves the slot at once, so the row name gives the range but not which code in it
    // failed.
    for (int code = first;; ++code)
    {
        QCOMPARE(ErrorHandler::GetCodeText(code), text);
        QCOMPARE(ErrorHandler::GetCodeSolution(code), solution);
        if (code == last)
            break;
    }
}

void tst_ErrorHandler::Constructors()
{
    Hv::Module::MulticastModule module;
    const QString name = QStringLiteral("Hv::Module::MulticastModule");

    // The default constructor differs from the others: Detail is 0 and not -1, retrying is not
    // allowed, and Sender stays empty where a null sender would give "Not defined".
    const ErrorHandler none;
    QCOMPARE(int(none.type()), 1000);
    QCOMPARE(none.Code, 0);
    QCOMPARE(none.Text, QString());
    QCOMPARE(none.Detail, 0);
    QCOMPARE(none.RetryAllowed, false);
    QCOMPARE(none.Sender, QString());

    // With only a sender and a code, Detail becomes -1 and retrying is allowed. Sender is the
    // class name with its namespaces, as text.
    const ErrorHandler plain(&module, 4105);
    QCOMPARE(int(plain.type()), 1000);
    QCOMPARE(plain.Code, 4105);
    QCOMPARE(plain.Text, QString());
    QCOMPARE(plain.Detail, -1);
    QCOMPARE(plain.RetryAllowed, true);
    QCOMPARE(plain.Sender, name);

    // A string as third argument goes to Text and leaves Detail at -1.
    const ErrorHandler withText(&module, 4012, QStringLiteral("/data/video.mkv"), false);
    QCOMPARE(withText.Code, 4012);
    QCOMPARE(withText.Text, QStringLiteral("/data/video.mkv"));
    QCOMPARE(withText.Detail, -1);
    QCOMPARE(withText.RetryAllowed, false);
    QCOMPARE(withText.Sender, name);

    // An int as third argument goes to Detail and leaves Text empty, so the type of that argument
    // decides which field is filled.
    const ErrorHandler withDetail(&module, 4200, 45454, true);
    QCOMPARE(withDetail.Code, 4200);
    QCOMPARE(withDetail.Text, QString());
    QCOMPARE(withDetail.Detail, 45454);
    QCOMPARE(withDetail.RetryAllowed, true);
    QCOMPARE(withDetail.Sender, name);

    const ErrorHandler orphan(nullptr, 5204, QStringLiteral("21345678"), false);
    QCOMPARE(orphan.Sender, QStringLiteral("Not defined"));
}

void tst_ErrorHandler::MessageJoinsAllFields_data()
{
    QTest::addColumn<ErrorHandler>("error");
    QTest::addColumn<QString>("message");

    // Lives only until this function returns, before the rows are used. That works because an
    // error keeps its sender's name as text.
    Hv::Module::MulticastModule module;
    QTest::newRow("no error") << ErrorHandler(&module, -1)
                              << QStringLiteral("No error is detected(-1)\n\nin object Hv::Module::MulticastModule\n\n");
    QTest::newRow("no sender") << ErrorHandler(nullptr, 3001)
                               << QStringLiteral("Not listed error(3001)\n\nin object Not defined\n\nNot listed solution");
    // Detail is printed after "with code:", while the error's own code stands in the brackets.
    QTest::newRow("port not bound")
        << ErrorHandler(&module, 4200, 45454, false)
        << QStringLiteral("Communication error(4200) with code: 45454\n\nin object Hv::Module::MulticastModule\n\n");
    QTest::newRow("with text and solution")
        << ErrorHandler(nullptr, 5202, QStringLiteral("eth1"), true)
        << QStringLiteral("No cameras detected(5202) with text: eth1\n\nin object Not defined\n\nCheck network connection");
    // Detail is 0 here and is still printed: 0 counts as a value, and the rows above show that -1
    // leaves the part out.
    QTest::newRow("default made") << ErrorHandler()
                                  << QStringLiteral("Undefined error is detected(0) with code: 0\n\nin object \n\n");

    // The constructors used here fill either Text or Detail, so both are set by hand. The row
    // fixes their order, text before detail, and shows that a negative Detail other than -1 is
    // printed.
    ErrorHandler both(nullptr, -7);
    both.Text = QStringLiteral("file.mkv");
    both.Detail = -2;
    QTest::newRow("text then detail, negative numbers")
        << both
        << QStringLiteral("Not listed error(-7) with text: file.mkv with code: -2\n\nin object Not defined\n\n"
                          "Not listed solution");
}

void tst_ErrorHandler::MessageJoinsAllFields()
{
    QFETCH(ErrorHandler, error);
    QFETCH(QString, message);
    QCOMPARE(error.GetMessage(), message);
}

void tst_ErrorHandler::TextsAreTranslated()
{
    Translator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // 4301 lies in the 4300-4305 range, whose text the translator knows.
    const ErrorHandler error(nullptr, 4301, QStringLiteral("cam"), false);
    const QString message = error.GetMessage();
    const QString text = ErrorHandler::GetCodeText(4301);
    const QString solution = ErrorHandler::GetCodeSolution(5205);
    // The results are collected first and compared only after the translator is gone, so a failing
    // compare cannot leave the slot with it still installed.
    QVERIFY(QCoreApplication::removeTranslator(&translator));

    QCOMPARE(text, QStringLiteral("Kamerafehler"));
    QCOMPARE(solution, QStringLiteral("Netz pruefen"));
    QCOMPARE(message, QStringLiteral("Kamerafehler(4301) mit Text: cam\n\nim Objekt Not defined\n\n"));
}

void tst_ErrorHandler::CopiesKeepEveryField()
{
    Hv::Module::MulticastModule module;
    const ErrorHandler source(&module, 4310, QStringLiteral("serial 123"), false);

    const ErrorHandler copy(source);
    // Starts with another code, detail, retry flag and sender than source, so a field that the
    // assignment skipped would show up in the loop below.
    ErrorHandler assigned(nullptr, 1, 2, true);
    assigned = source;
    // Queued signals carry errors as meta-type values.
    const ErrorHandler carried = QVariant::fromValue(source).value<ErrorHandler>();

    // The list holds pointers so that the three objects themselves are checked. A list of values
    // would make a further copy of each and test that instead.
    for (const ErrorHandler* error : std::initializer_list<const ErrorHandler*>{&copy, &assigned, &carried})
    {
        QCOMPARE(int(error->type()), 1000);
        QCOMPARE(error->Code, 4310);
        QCOMPARE(error->Text, QStringLiteral("serial 123"));
        QCOMPARE(error->Detail, -1);
        QCOMPARE(error->RetryAllowed, false);
        QCOMPARE(error->Sender, QStringLiteral("Hv::Module::MulticastModule"));
        QCOMPARE(error->GetMessage(), source.GetMessage());
    }
}

void tst_ErrorHandler::MessageAndSelectionRecords()
{
    const MessageHandler critical(2, QStringLiteral("Disk is full"));
    MessageHandler message;
    QCOMPARE(message.Text, QString());
    // Assigning over a default-made record tests the way through QVariant and the assignment in
    // one step.
    message = QVariant::fromValue(critical).value<MessageHandler>();
    QCOMPARE(message.Type, 2);
    QCOMPARE(message.Text, QStringLiteral("Disk is full"));

    const QStringList serials = {QStringLiteral("21345678"), QStringLiteral("21345679")};
    // This constructor takes no prompt and leaves Prompt empty; the one used for asked takes it
    // between subject and options.
    const SelectionHandler camera(5200, QStringLiteral("camera"), serials);
    QCOMPARE(camera.Code, 5200);
    QCOMPARE(camera.Subject, QStringLiteral("camera"));
    QCOMPARE(camera.Prompt, QString());
    QCOMPARE(camera.Options, serials);

    const SelectionHandler asked(5200, QStringLiteral("Photofinish"), QStringLiteral("Select a photofinish to listen to:"),
                                 serials);
    SelectionHandler selection;
    QVERIFY(selection.Options.isEmpty());
    selection = QVariant::fromValue(asked).value<SelectionHandler>();
    QCOMPARE(selection.Code, 5200);
    QCOMPARE(selection.Subject, QStringLiteral("Photofinish"));
    QCOMPARE(selection.Prompt, QStringLiteral("Select a photofinish to listen to:"));
    // QStringList compares element by element, so the order of the options has to survive as well.
    QCOMPARE(selection.Options, serials);
}

// Provides the QCoreApplication that installTranslator needs, without requiring a display. The moc
// include after it supplies the meta-object code for the Q_OBJECT classes declared in this source,
// including the module whose class name the tests read.
QTEST_GUILESS_MAIN(tst_ErrorHandler)
#include "tst_ErrorHandler.moc"
