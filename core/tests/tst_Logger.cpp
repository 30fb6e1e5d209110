/*
 * Writes through the logger's static calls and reads the resulting text files back from the
 * working directory, which initTestCase moves into a temporary folder. Trace adds numbered,
 * timestamped lines to one file per channel, while Record and Drop work on log.txt. The line
 * counter is shared by the channels and lasts as long as the process, so the test that expects
 * numbers 1 and 2 has to run first. Qt Test runs the slots in the order they are declared.
 */
#include "tool/Logger.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

using Hv::Tool::Logger;

class LoggerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void traceNumbersLinesAcrossChannels();
    void recordAndDrop();
    void concurrentTracesStayWhole();

private:
    static QStringList ReadLines(const QString& name);
    QTemporaryDir _dir;
};

void LoggerTest::initTestCase()
{
    QVERIFY(_dir.isValid());
    QVERIFY(QDir::setCurrent(_dir.path()));
}

QStringList LoggerTest::ReadLines(const QString& name)
{
    QFile file(name);
    // A file that cannot be opened yields an empty list, so the caller's size check fails before
    // it reads a line.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Skipping empty parts drops the piece after the last newline, which would otherwise count as
    // one more line.
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

void LoggerTest::traceNumbersLinesAcrossChannels()
{
    // This must stay the first trace of the process: numbering starts at 1.
    Logger::Trace("throw", "first");
    Logger::Trace("Status", "");

    // The three captures are the line number, the timestamp with milliseconds after the colon, and
    // the text. The text may be empty, as in the second trace.
    const QRegularExpression line(
        R"(^(\d+)\t\|\t(\d{4}\.\d{2}\.\d{2} \d{2}\.\d{2}\.\d{2}:\d{3})\t\|\t(.*)$)");
    const QStringList first = ReadLines("throw.txt");
    QCOMPARE(first.size(), 1);
    auto match = line.match(first.at(0));
    QVERIFY2(match.hasMatch(), qPrintable(first.at(0)));
    QCOMPARE(match.captured(1), QString("1"));
    QCOMPARE(match.captured(3), QString("first"));

    const QStringList second = ReadLines("Status.txt");
    QCOMPARE(second.size(), 1);
    match = line.match(second.at(0));
    QVERIFY2(match.hasMatch(), qPrintable(second.at(0)));
    // This is the first line of its own file, yet it carries number 2, because the count does not
    // start again for a new channel.
    QCOMPARE(match.captured(1), QString("2"));
    QCOMPARE(match.captured(3), QString());
}

void LoggerTest::recordAndDrop()
{
    Logger::Drop(); // nothing to delete yet: no error
    QVERIFY(!QFile::exists("log.txt"));
    Logger::Record("one");
    Logger::Record("two");
    QCOMPARE(ReadLines("log.txt"), QStringList({"one", "two"}));
    Logger::Drop();
    QVERIFY(!QFile::exists("log.txt"));
}

void LoggerTest::concurrentTracesStayWhole()
{
    // At least eight pool threads let the four writers overlap even on a machine with few cores.
    // With fewer, they could run one after another and prove nothing.
    QThreadPool::globalInstance()->setMaxThreadCount(qMax(8, QThreadPool::globalInstance()->maxThreadCount()));
    const int threads = 4;
    const int perThread = 200;
    QList<QFuture<void>> futures;
    for (int t = 0; t < threads; ++t)
        futures << QtConcurrent::run([t] {
            for (int i = 0; i < perThread; ++i)
                Logger::Trace("Concurrent", QString("thread %1 line %2 %3").arg(t).arg(i).arg(QString(50, 'x')));
        });
    for (auto& future : futures)
        future.waitForFinished();

    const QStringList lines = ReadLines("Concurrent.txt");
    QCOMPARE(lines.size(), threads * perThread);
    QSet<QString> numbers;
    // The anchors and the exact run of 50 letters make a cut or interleaved line fail to match.
    const QRegularExpression whole(R"(^(\d+)\t\|\t[^\t]+\t\|\tthread \d line \d+ x{50}$)");
    for (const QString& text : lines)
    {
        const auto match = whole.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        numbers.insert(match.captured(1));
    }
    // A set keeps one copy of each number, so reaching 4 * 200 = 800 entries proves that no two
    // traces received the same number.
    QCOMPARE(numbers.size(), threads * perThread);
}

QTEST_GUILESS_MAIN(LoggerTest)
#include "tst_Logger.moc"
