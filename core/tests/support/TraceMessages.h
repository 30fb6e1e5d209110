#pragma once

// The messages a trace channel wrote to its file in the working folder, without
// the number and time in front of each.

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace Test
{

inline QStringList TraceMessages(const QString& channel)
{
    QStringList messages;
    QFile file(channel + ".txt");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return messages;
    QTextStream stream(&file);
    while (!stream.atEnd())
    {
        const QStringList fields = stream.readLine().split("\t|\t");
        if (fields.size() == 3)
            messages << fields.at(2);
    }
    return messages;
}

// The messages of "throw.txt" that name one of the lost-frame codes.
inline QStringList LostFrameLines()
{
    QStringList lines;
    for (const QString& message : TraceMessages(QStringLiteral("throw")))
    {
        if (message.contains(QStringLiteral("4007")) || message.contains(QStringLiteral("4008")) ||
            message.contains(QStringLiteral("5213")))
            lines << message;
    }
    return lines;
}

} // namespace Test
