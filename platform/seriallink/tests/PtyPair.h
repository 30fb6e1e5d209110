#pragma once

// Two pseudo-terminals joined by socat: the module writes to one end, and the
// other end is read as the scoreboard would read it. Shared by every test and
// benchmark that needs a serial line without a device.

#include "entity/Bucket.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSerialPort>
#include <QStandardPaths>
#include <QString>

#include <functional>

namespace Test
{

class PtyPair
{
public:
    // The two ends appear as links in the folder.
    explicit PtyPair(const QString& folder)
        : link(folder + QStringLiteral("/scoreboard-link")),
          board(folder + QStringLiteral("/scoreboard-board"))
    {
    }

    ~PtyPair()
    {
        reader.close();
        End();
    }

    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    static bool Available() { return !QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty(); }

    // Starts socat and opens the scoreboard's end; false when either fails.
    bool Start()
    {
        socat.setProcessChannelMode(QProcess::SeparateChannels);
        socat.start(QStringLiteral("socat"), {QStringLiteral("-d"), QStringLiteral("-d"),
                                              QStringLiteral("pty,raw,echo=0,link=") + link,
                                              QStringLiteral("pty,raw,echo=0,link=") + board});
        if (!socat.waitForStarted(10000))
            return false;
        // socat reports on its error channel once both ends exist and it relays.
        QByteArray log;
        QDeadlineTimer deadline(10000);
        while (!log.contains("starting data transfer loop") && !deadline.hasExpired())
        {
            if (socat.state() != QProcess::Running)
                return false;
            socat.waitForReadyRead(100);
            log += socat.readAllStandardError();
        }
        if (!log.contains("starting data transfer loop"))
            return false;

        reader.setPortName(board);
        if (!reader.open(QIODevice::ReadOnly))
            return false;
        QObject::connect(&reader, &QSerialPort::readyRead,
                         [this]
                         {
                             received += reader.readAll();
                             if (arrived)
                                 arrived();
                         });
        return true;
    }

    // Ends socat: the module's end of the line then fails on the next write.
    void End()
    {
        if (socat.state() == QProcess::NotRunning)
            return;
        socat.terminate();
        if (!socat.waitForFinished(10000))
        {
            socat.kill();
            socat.waitForFinished(10000);
        }
    }

    // The module's parameters for its end of the line.
    Hv::Entity::Bucket Parameters() const
    {
        Hv::Entity::Bucket parameters;
        parameters.Add(QStringLiteral("Port"), link);
        parameters.Add(QStringLiteral("BaudRate"), 19200);
        return parameters;
    }

    const QString link;
    const QString board;
    // Everything the scoreboard's end has read so far.
    QByteArray received;
    // Called on the reading thread after each read, with received already extended.
    std::function<void()> arrived;

private:
    QProcess socat;
    QSerialPort reader;
};

} // namespace Test
