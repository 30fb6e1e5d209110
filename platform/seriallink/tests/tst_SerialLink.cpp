/*
 * Drives a SerialLink against a pseudo-terminal pair, or against a device path that does not
 * exist, and checks the bytes that arrive, the status and the errors. A test that needs a line
 * takes a fresh pair from MakeLine, opens the link on one end, pushes frames in through OnNewFrame
 * and compares what the other end collected in received. Both ends live on the test's own thread,
 * so nothing is collected until a QTRY_ macro or a spy's wait runs the event loop. The settings
 * file and the environment variable are shared state, which cleanup removes between runs.
 */
#include "seriallink/SerialLink.h"

#include "tool/Initializer.h"

#include "PtyPair.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

using Hv::Entity::Bucket;
using Hv::Entity::DeviceFrame;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Module::Processor::Communication::SerialLink;
using Test::PtyPair;

namespace
{
// QSKIP returns from the function it stands in, so this works only directly in a test's body, not
// in a helper. With a data table each row is skipped on its own.
#define REQUIRE_SOCAT()                                                                                      \
    if (!PtyPair::Available())                                                                               \
    QSKIP("socat is not installed: no pseudo-terminal pair to talk over")

// An empty text still adds the "Result" key, which gives a different case from a frame without the
// key; both have to be ignored by the link.
DeviceFrame Scoreboard(const QString& result)
{
    DeviceFrame frame;
    frame.Kind = 5;
    frame.Metadata.Add(QStringLiteral("Result"), result);
    return frame;
}
} // namespace

// Qt Test runs the private slots in the order declared here: initTestCase once at the start,
// cleanup after every test and every data row, and a slot ending in _data to supply the rows of
// its namesake. The helpers stand outside the slots section so that they are not run as tests.
class SerialLinkTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void defaults();
    void sendsTheLine_data();
    void sendsTheLine();
    void sendsOnlyWhatTheStatusAllows();
    void missingPortGoesToTheOperator();
    void failingLineIsReported();
    void lostLineIsReportedWhenItGoes_data();
    void lostLineIsReportedWhenItGoes();
    void portFromTheSettings_data();
    void portFromTheSettings();
    void anEditedPortTakesEffectAtTheNextStart();
    void cleanup();

private:
    // The user's settings file with a "[Scoreboard]" category of these lines ("Key=value").
    void WriteScoreboardSettings(const QStringList& lines);
    // A fresh pair in a folder of its own; null when socat did not come up.
    std::unique_ptr<PtyPair> MakeLine();

    // Holds the folders of all pairs and is deleted with the test object. Nothing creates
    // "no-such-port" in it, which makes that path a device that cannot be opened.
    QTemporaryDir _dir;
};

void SerialLinkTest::initTestCase()
{
    // Test mode turns QStandardPaths' user locations into separate test folders, so it is set
    // before a path is asked for.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_dir.isValid());
    QVERIFY(QDir::setCurrent(_dir.path()));
    Hv::Tool::Initializer::RegisterTypes();
}

// The pair is handed out by pointer because its read handler captures the object's address: moving
// the unique_ptr leaves the object where it is. Callers must check for null before they use it.
std::unique_ptr<PtyPair> SerialLinkTest::MakeLine()
{
    static int made = 0;
    // The counter gives line-1, line-2 and so on, so a link left behind by an earlier pair can
    // never be taken for the new one.
    const QString folder = _dir.filePath(QStringLiteral("line-%1").arg(++made));
    QDir().mkpath(folder);
    auto line = std::make_unique<PtyPair>(folder);
    if (!line->Start())
        return nullptr;
    return line;
}

// Nothing has been initialised here: the constructor alone must already have taken the port and
// the speed, while the port itself stays closed.
void SerialLinkTest::defaults()
{
    SerialLink link;
    QCOMPARE(link.GetName(), QString("Hv::Module::Processor::Communication::SerialLink"));
    QCOMPARE(link.GetStatus(), ModuleStatus::Offline);
    QCOMPARE(link.GetParameters().GetString("Port"), QString("/dev/ttyUSB0"));
    QCOMPARE(link.GetParameters().GetInt("BaudRate"), 9600);
}

void SerialLinkTest::sendsTheLine_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("distance") << "735" << QByteArray("RESULT 735\r\n");
    QTest::newRow("negative") << "-135" << QByteArray("RESULT -135\r\n");
    QTest::newRow("decimal text") << "7.35" << QByteArray("RESULT 7.35\r\n");
    // CR, LF and tab are dropped from the text and the digits close up, so "7\r\n3\t5" goes out as
    // 735. A CR LF let through would reach the board as the end of a line.
    QTest::newRow("control characters cannot split the line") << "7\r\n3\t5" << QByteArray("RESULT 735\r\n");
    QTest::newRow("clear") << "-10000" << QByteArray("CLEAR\r\n");
}

void SerialLinkTest::sendsTheLine()
{
    QFETCH(QString, result);
    QFETCH(QByteArray, line);

    REQUIRE_SOCAT();
    auto pair = MakeLine();
    QVERIFY(pair);
    // Declared after the pair and therefore destroyed before it: the link is gone by the time the
    // pair ends socat.
    SerialLink link;
    QSignalSpy errors(&link, &SerialLink::ErrorOccurred);
    link.Initialize(pair->Parameters());
    link.Start();
    QCOMPARE(link.GetStatus(), ModuleStatus::Running);

    link.OnNewFrame(Scoreboard(result));
    // Waits for the full length first, since the bytes may come in several reads; the contents are
    // then compared once.
    QTRY_COMPARE(pair->received.size(), line.size());
    QCOMPARE(pair->received, line);
    QCOMPARE(errors.count(), 0);
}

// Walks one link through closed, open, running, stopped, closed and running again, offering a
// frame at each stage. The results carry different numbers, so the received text shows which stage
// let something through.
void SerialLinkTest::sendsOnlyWhatTheStatusAllows()
{
    REQUIRE_SOCAT();
    auto pair = MakeLine();
    QVERIFY(pair);
    SerialLink link;
    QSignalSpy errors(&link, &SerialLink::ErrorOccurred);
    QList<ModuleStatus> statuses;

    // Not yet open: nowhere to send even a clear, and no failure either.
    link.OnNewFrame(Scoreboard("-10000"));
    link.Stop();
    statuses << link.GetStatus();

    link.Initialize(pair->Parameters());
    statuses << link.GetStatus();
    link.OnNewFrame(Scoreboard("101"));    // open but not started: dropped
    link.OnNewFrame(Scoreboard("-10000")); // a clear goes whatever the status

    link.Start();
    statuses << link.GetStatus();
    link.OnNewFrame(Scoreboard("102"));
    DeviceFrame picture;
    picture.Kind = 1;
    // The metadata is as good as a scoreboard frame's; the kind alone must keep 103 off the line.
    picture.Metadata.Add(QStringLiteral("Result"), QStringLiteral("103"));
    link.OnNewFrame(picture); // not a scoreboard frame
    DeviceFrame noResult;
    noResult.Kind = 5;
    link.OnNewFrame(noResult);
    link.OnNewFrame(Scoreboard("")); // nothing to show

    link.Stop();
    statuses << link.GetStatus();
    link.OnNewFrame(Scoreboard("104"));
    // After Stop the port is still open, so 104 is dropped but the clear is sent. After the Close
    // below, even a clear has nowhere to go.
    link.OnNewFrame(Scoreboard("-10000"));

    link.Close();
    statuses << link.GetStatus();
    link.OnNewFrame(Scoreboard("-10000"));

    // Started again the way the operator does it: initialise, then start.
    link.Initialize(Bucket());
    statuses << link.GetStatus();
    link.Start();
    statuses << link.GetStatus();
    link.OnNewFrame(Scoreboard("105"));

    // The line's order proves what was dropped: only these went out.
    const QByteArray expected("CLEAR\r\nRESULT 102\r\nCLEAR\r\nRESULT 105\r\n");
    QTRY_COMPARE(pair->received.size(), expected.size());
    QCOMPARE(pair->received, expected);
    QCOMPARE(errors.count(), 0);
    const QList<ModuleStatus> expectedStatuses = {ModuleStatus::Offline, ModuleStatus::Ready,   ModuleStatus::Running,
                                                  ModuleStatus::Ready,   ModuleStatus::Offline, ModuleStatus::Ready,
                                                  ModuleStatus::Running};
    QCOMPARE(statuses, expectedStatuses);
}

void SerialLinkTest::missingPortGoesToTheOperator()
{
    const QString missing = _dir.filePath(QStringLiteral("no-such-port"));
    SerialLink link;
    QSignalSpy errors(&link, &SerialLink::ErrorOccurred);
    Bucket parameters;
    parameters.Add(QStringLiteral("Port"), missing);

    // The first pass fails in Initialize, the second in Start, which tries to open the port
    // because it is still closed. The second pass gives no parameters, so it also shows that the
    // port survives the failed Initialize.
    for (const bool start : {false, true})
    {
        try
        {
            if (start)
                link.Start();
            else
                link.Initialize(parameters);
            // Reached only when nothing was thrown; QFAIL then returns from the test.
            QFAIL("a missing port must be thrown");
        }
        catch (const ErrorHandler& error)
        {
            QCOMPARE(error.Code, 5000);
            QVERIFY2(error.Text.startsWith(missing + ": "), qPrintable(error.Text));
            QVERIFY(error.RetryAllowed);
            QCOMPARE(error.Sender, QString("Hv::Module::Processor::Communication::SerialLink"));
        }
        QCOMPARE(link.GetStatus(), ModuleStatus::Offline);
    }

    // Nothing to send on, and nothing to complain about either.
    link.OnNewFrame(Scoreboard("-10000"));
    link.Stop();
    link.Close();
    QCOMPARE(link.GetStatus(), ModuleStatus::Offline);
    QCOMPARE(errors.count(), 0);
}

void SerialLinkTest::failingLineIsReported()
{
    REQUIRE_SOCAT();
    auto pair = MakeLine();
    QVERIFY(pair);
    SerialLink link;
    QSignalSpy errors(&link, &SerialLink::ErrorOccurred);
    link.Initialize(pair->Parameters());
    link.Start();
    link.OnNewFrame(Scoreboard("201"));
    // The first result has to arrive before the line is cut; otherwise the test could not tell a
    // line that broke from one that never worked.
    QTRY_COMPARE(pair->received, QByteArray("RESULT 201\r\n"));

    pair->End();
    link.OnNewFrame(Scoreboard("202"));
    // Whether the failed write or the watch on the port notices first, there must be exactly one
    // report.
    QTRY_COMPARE(errors.count(), 1);
    const ErrorHandler error = errors.at(0).at(0).value<ErrorHandler>();
    QCOMPARE(error.Code, 5000);
    QVERIFY2(error.Text.startsWith(pair->link + ": "), qPrintable(error.Text));
    // No longer sending: the window offers to start again.
    QCOMPARE(link.GetStatus(), ModuleStatus::Offline);

    // Further results are dropped without a second report.
    link.OnNewFrame(Scoreboard("-10000"));
    // Gives a second report that is still queued the chance to arrive before the count is checked
    // again.
    QCoreApplication::processEvents();
    QCOMPARE(errors.count(), 1);
    link.Stop();
    QCOMPARE(link.GetStatus(), ModuleStatus::Offline);
}

void SerialLinkTest::lostLineIsReportedWhenItGoes_data()
{
    QTest::addColumn<bool>("sending");
    QTest::newRow("sending") << true;
    QTest::newRow("not sending") << false;
}

void SerialLinkTest::lostLineIsReportedWhenItGoes()
{
    // The scoreboard's end going away is told at once, not at the next result, which
    // would be lost with it.
    QFETCH(bool, sending);
    REQUIRE_SOCAT();
    auto pair = MakeLine();
    QVERIFY(pair);
    SerialLink link;
    QSignalSpy errors(&link, &SerialLink::ErrorOccurred);
    QSignalSpy statuses(&link, &SerialLink::StatusChanged);
    link.Initialize(pair->Parameters());
    if (sending)
        link.Start();
    // Running in one row, Ready in the other: the loss must be noticed in both.
    const ModuleStatus before = link.GetStatus();

    pair->End();
    // No frame is sent after the pair has ended, so only the link's own watch on the open port can
    // raise this. End blocks without running the event loop, so the signal cannot come before the
    // spy starts to wait.
    QVERIFY(errors.wait(10000));
    const ErrorHandler error = errors.at(0).at(0).value<ErrorHandler>();
    QCOMPARE(error.Code, 5000);
    // The whole text is compared here: the device's path, then the system's message for EIO, the
    // I/O error of a terminal whose other side has gone.
    QCOMPARE(error.Text, pair->link + QStringLiteral(": ") + qt_error_string(EIO));
    QCOMPARE(link.GetStatus(), ModuleStatus::Offline);
    QCOMPARE(statuses.last().at(0).value<ModuleStatus>(), ModuleStatus::Offline);
    QVERIFY(before != ModuleStatus::Offline);
    QCoreApplication::processEvents();
    QCOMPARE(errors.count(), 1);
}

// Runs after each data row too, and also after a failed or skipped one, so no row inherits the
// port of the row before it. Removing a file that was never written does no harm.
void SerialLinkTest::cleanup()
{
    QFile::remove(Bucket::GetSettingsFilePath());
    qunsetenv(SerialLink::PortEnvironmentVariable);
}

void SerialLinkTest::WriteScoreboardSettings(const QStringList& lines)
{
    const QString path = Bucket::GetSettingsFilePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    // Truncate replaces the earlier contents, so a second call stands for an edit of the file. The
    // data is on disk once the QFile is destroyed on return, before the caller goes on to the
    // link.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    file.write("[Scoreboard]\n");
    for (const QString& line : lines)
        file.write(line.toUtf8() + "\n");
}

// Where the port comes from when the controller passes the empty bucket. "line"
// stands for the test's pseudo-terminal, "missing" for a device that surely does not exist.
void SerialLinkTest::portFromTheSettings_data()
{
    QTest::addColumn<QString>("filePort");
    QTest::addColumn<QString>("environmentPort");
    QTest::addColumn<QString>("givenPort");
    QTest::addColumn<QString>("expected");

    // An empty cell means that the source is not set at all. In each row the expected port comes
    // from the strongest source that is set: caller, then environment, then file, then the
    // default.
    QTest::newRow("settings file") << "line" << "" << "" << "line";
    QTest::newRow("settings file, missing device") << "missing" << "" << "" << "missing";
    QTest::newRow("environment over the file") << "missing" << "line" << "" << "line";
    QTest::newRow("environment without a file") << "" << "line" << "" << "line";
    QTest::newRow("environment, missing device") << "line" << "missing" << "" << "missing";
    QTest::newRow("caller's key over both") << "missing" << "missing" << "line" << "line";
    QTest::newRow("nothing set: the default") << "" << "" << "" << "/dev/ttyUSB0";
}

void SerialLinkTest::portFromTheSettings()
{
    QFETCH(QString, filePort);
    QFETCH(QString, environmentPort);
    QFETCH(QString, givenPort);
    QFETCH(QString, expected);

    REQUIRE_SOCAT();
    auto pair = MakeLine();
    QVERIFY(pair);
    const QString missing = _dir.filePath(QStringLiteral("no-such-port"));
    // Turns the table's words into real paths, which exist only once the pair is made; other text,
    // such as the default device, passes through unchanged.
    const auto device = [&](const QString& token) { return token == "line" ? pair->link : token == "missing" ? missing : token; };

    if (!filePort.isEmpty())
        WriteScoreboardSettings({QStringLiteral("Port=") + device(filePort), QStringLiteral("BaudRate=19200")});
    if (!environmentPort.isEmpty())
        qputenv(SerialLink::PortEnvironmentVariable, device(environmentPort).toUtf8());
    SerialLink link;
    if (!givenPort.isEmpty())
    {
        Bucket given;
        given.Add(QStringLiteral("Port"), device(givenPort));
        link.SetParameters(given);
    }

    const QString port = device(expected);
    QSignalSpy errors(&link, &SerialLink::ErrorOccurred);
    try
    {
        link.Initialize(Bucket());
        // Only reached when the port did open, which must not happen for the missing device.
        QVERIFY2(expected != "missing", "a missing device must be thrown");
        link.Start();
        if (expected == "line")
        {
            link.OnNewFrame(Scoreboard("612"));
            QTRY_COMPARE(pair->received, QByteArray("RESULT 612\r\n"));
        }
    }
    catch (const ErrorHandler& error)
    {
        // Whether the default device exists here is not known; it must be the one tried.
        QVERIFY2(expected != "line", qPrintable(error.Text));
        QCOMPARE(error.Code, 5000);
        QVERIFY2(error.Text.startsWith(port + ": "), qPrintable(error.Text));
        QCOMPARE(link.GetStatus(), ModuleStatus::Offline);
    }
    QCOMPARE(link.GetParameters().GetString("Port"), port);
    // The keys are resolved one by one. In the row "caller's key over both" the port comes from
    // the caller, yet the speed is still the file's 19200.
    QCOMPARE(link.GetParameters().GetInt("BaudRate"), filePort.isEmpty() ? 9600 : 19200);
    // Holds for the rows that threw as well: a failed open is thrown and not signalled too.
    QCOMPARE(errors.count(), 0);
}

// The operator corrects the settings file while the program runs: the next start of communication uses it.
void SerialLinkTest::anEditedPortTakesEffectAtTheNextStart()
{
    REQUIRE_SOCAT();
    auto pair = MakeLine();
    QVERIFY(pair);
    const QString missing = _dir.filePath(QStringLiteral("no-such-port"));
    WriteScoreboardSettings({QStringLiteral("Port=") + missing});
    SerialLink link;
    QCOMPARE(link.GetParameters().GetString("Port"), missing);
    try
    {
        link.Initialize(Bucket());
        QFAIL("a missing device must be thrown");
    }
    catch (const ErrorHandler& error)
    {
        QCOMPARE(error.Code, 5000);
    }

    // A port read from the file is not kept as a caller's key, so the next Initialize with an
    // empty bucket reads the file again and finds the new one.
    WriteScoreboardSettings({QStringLiteral("Port=") + pair->link});
    link.Initialize(Bucket());
    link.Start();
    QCOMPARE(link.GetStatus(), ModuleStatus::Running);
    link.OnNewFrame(Scoreboard("733"));
    QTRY_COMPARE(pair->received, QByteArray("RESULT 733\r\n"));
}

// A main without a GUI, but with the event loop that serial ports, processes and timers need.
QTEST_GUILESS_MAIN(SerialLinkTest)
#include "tst_SerialLink.moc"
