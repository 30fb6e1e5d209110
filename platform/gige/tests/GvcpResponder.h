#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

// A bare GVCP responder for tests: listens on one loopback address and port
// 3956 and answers each command with whatever datagrams the test scripts, sent
// from any loopback address it names. It stands for a camera that misbehaves in
// ways the simulated camera never does.
class GvcpResponder
{
public:
    struct Reply
    {
        // Loopback address the reply is sent from (0: the listening address).
        quint32 From = 0;
        QByteArray Datagram;
        // Waits this long before sending it.
        int DelayMs = 0;
    };

    // The command as received, and where it came from.
    struct Command
    {
        QByteArray Datagram;
        quint32 Source = 0;
        quint32 Destination = 0;
    };

    using Script = std::function<QList<Reply>(const Command& command)>;

    // Binds to address:3956; IsValid tells whether it could.
    explicit GvcpResponder(quint32 address);
    ~GvcpResponder();

    GvcpResponder(const GvcpResponder&) = delete;
    GvcpResponder& operator=(const GvcpResponder&) = delete;

    bool IsValid() const { return _fd >= 0; }
    quint32 GetAddress() const { return _address; }

    void SetScript(Script script);
    QList<Command> GetCommands() const;

    // The request id of a command.
    static quint16 RequestId(const QByteArray& command);
    static quint16 CommandCode(const QByteArray& command);

    // A standard discovery answer with these bootstrap fields.
    struct Identity
    {
        quint64 Mac = 0;
        quint32 Address = 0;
        quint32 Mask = 0;
        quint32 Gateway = 0;
        QString Manufacturer;
        QString Model;
        QString Version;
        QString ManufacturerInfo;
        QString Serial;
        QString UserName;
    };
    static QByteArray DiscoveryAnswer(quint16 requestId, const Identity& identity);
    static QByteArray Answer(quint16 status, quint16 code, quint16 requestId, const QByteArray& payload = {});

    // A /24 of loopback that no one else listens on: binds a responder to its
    // broadcast address (127.a.b.255), trying other subnets when one is taken.
    static quint32 FreeSubnet(int salt);

private:
    void Run();
    bool SendFrom(quint32 from, const QByteArray& datagram, quint32 to, quint16 port);

    quint32 _address = 0;
    int _fd = -1;
    int _wake[2] = {-1, -1};
    mutable QMutex _mutex;
    Script _script;
    QList<Command> _commands;
    std::thread _thread;
};
