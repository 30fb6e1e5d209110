/*
 * Appends lines to text files, reopening the file for each line under one mutex shared by all
 * channels; a line whose file cannot be opened is dropped.
 */
#include "tool/Logger.h"

#include <QAtomicInteger>
#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTextStream>

namespace Hv::Tool
{

namespace
{
const QString LogFileName = QStringLiteral("log.txt");

QAtomicInteger<quint32> _traceMessageId(0);
// Each line is written whole: concurrent callers never mix within a line.
QMutex _fileMutex;

void AppendLine(const QString& fileName, const QString& line)
{
    // Declared first, so destroyed last: the stream flushes and the file closes before the next
    // caller gets in.
    QMutexLocker lock(&_fileMutex);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream stream(&file);
    stream << line << '\n';
}
} // namespace

void Logger::Drop()
{
    QFile::remove(LogFileName);
}

void Logger::Record(const QString& message)
{
    AppendLine(LogFileName, message);
}

void Logger::Trace(const QString& channel, const QString& message)
{
    // Numbered before the file lock is taken, so lines from different threads can land out of
    // numeric order.
    const quint32 number = _traceMessageId.fetchAndAddOrdered(1) + 1;
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd HH.mm.ss:zzz"));
    AppendLine(channel + QStringLiteral(".txt"),
               QString::number(number) + QStringLiteral("\t|\t") + time + QStringLiteral("\t|\t") + message);
}

} // namespace Hv::Tool
