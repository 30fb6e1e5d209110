#include "seriallink/SerialLink.h"

#include "tool/Logger.h"

#include <QTimer>

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace Hv::Module::Processor::Communication
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceFrame;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;

const QString SerialLink::DefaultPort = QStringLiteral("/dev/ttyUSB0");
const QString SerialLink::ClearResult = QStringLiteral("-10000");

namespace
{
// 5000: "Hardware error"; the detail text names the port and the reason.
constexpr int PortErrorCode = 5000;
constexpr int LowestBaudRate = 1;
constexpr int HighestBaudRate = 4000000;
// How often an open port is looked at: a lost line shows well within a second.
constexpr int WatchMilliseconds = 250;
const QString PortKey = QStringLiteral("Port");
const QString BaudRateKey = QStringLiteral("BaudRate");
const QString SettingsCategory = QStringLiteral("Scoreboard");

// A result is one line on the wire: control characters would break the framing.
QString Printable(const QString& text)
{
    QString printable;
    printable.reserve(text.size());
    for (const QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            printable.append(c);
    return printable;
}
} // namespace

SerialLink::SerialLink() : _port(new QSerialPort(this)), _watch(new QTimer(this))
{
    SetName(QString::fromLatin1(metaObject()->className()));
    TakePortSetting();
    connect(_port, &QSerialPort::errorOccurred, this, &SerialLink::OnPortError);
    _watch->setInterval(WatchMilliseconds);
    connect(_watch, &QTimer::timeout, this, &SerialLink::WatchPort);
    SetStatus(ModuleStatus::Offline);
}

SerialLink::~SerialLink()
{
    // The port outlives this part of the object: nothing it says may reach us any more.
    disconnect(_port, nullptr, this, nullptr);
    _port->close();
}

void SerialLink::SetParameters(Bucket parameters)
{
    NoteExplicitKeys(parameters);
    _parameters.Add(parameters);
    emit ParametersChanged(_parameters);
}

Bucket SerialLink::GetParameters()
{
    return _parameters;
}

void SerialLink::Initialize(Bucket parameters)
{
    NoteExplicitKeys(parameters);
    _parameters.Add(parameters);
    OpenPort();
    SetStatus(ModuleStatus::Ready);
}

void SerialLink::Start(ControlFrame)
{
    if (!IsPortUsable())
        OpenPort();
    SetStatus(ModuleStatus::Running);
}

void SerialLink::Stop(ControlFrame)
{
    SetStatus(IsPortUsable() ? ModuleStatus::Ready : ModuleStatus::Offline);
}

void SerialLink::Close(ControlFrame)
{
    ClosePort();
    SetStatus(ModuleStatus::Offline);
}

Bucket SerialLink::SeakFrame(ControlFrame)
{
    return Bucket();
}

void SerialLink::Pause(ControlFrame)
{
}

void SerialLink::Resume(ControlFrame)
{
}

void SerialLink::NoteExplicitKeys(const Bucket& parameters)
{
    for (const QString& key : {PortKey, BaudRateKey})
        if (parameters.IsExist(key))
            _explicit.Add(parameters, key);
}

void SerialLink::TakePortSetting()
{
    QString port = DefaultPort;
    int baudRate = DefaultBaudRate;
    try
    {
        Bucket settings;
        settings.Deserialize();
        if (settings.IsCategoryExist(SettingsCategory))
        {
            const Bucket scoreboard = settings.GetCategory(SettingsCategory);
            port = scoreboard.GetString(PortKey, port).trimmed();
            baudRate = scoreboard.GetInt(BaudRateKey, baudRate, LowestBaudRate, HighestBaudRate);
        }
    }
    catch (...)
    {
        // A garbled entry counts as none: the defaults stand.
        port = DefaultPort;
        baudRate = DefaultBaudRate;
        Hv::Tool::Logger::Trace(QStringLiteral("throw"),
                                QStringLiteral("SerialLink\tthe [Scoreboard] settings could not be read"));
    }
    if (port.isEmpty())
        port = DefaultPort;

    const QString fromEnvironment = qEnvironmentVariable(PortEnvironmentVariable).trimmed();
    if (!fromEnvironment.isEmpty())
        port = fromEnvironment;

    // A key the caller gave, when not empty, wins.
    port = _explicit.GetString(PortKey, port);
    baudRate = _explicit.GetInt(BaudRateKey, baudRate, LowestBaudRate, HighestBaudRate);
    _parameters.Add(PortKey, port);
    _parameters.Add(BaudRateKey, baudRate);
}

void SerialLink::OpenPort()
{
    ClosePort();
    TakePortSetting();
    const QString name = _parameters.GetString(PortKey, DefaultPort);
    const int baudRate = _parameters.GetInt(BaudRateKey, DefaultBaudRate, LowestBaudRate, HighestBaudRate);
    _portName = name;
    _port->setPortName(name);
    _port->setBaudRate(baudRate);
    _port->setDataBits(QSerialPort::Data8);
    _port->setParity(QSerialPort::NoParity);
    _port->setStopBits(QSerialPort::OneStop);
    _port->setFlowControl(QSerialPort::NoFlowControl);

    _opening = true;
    const bool opened = _port->open(QIODevice::WriteOnly);
    _opening = false;
    if (!opened)
    {
        const QString reason = _port->errorString();
        _port->clearError();
        SetStatus(ModuleStatus::Offline);
        throw ErrorHandler(this, PortErrorCode, name + QStringLiteral(": ") + reason, true);
    }
    _watch->start();
}

void SerialLink::ClosePort()
{
    _watch->stop();
    _broken = false;
    if (_port->isOpen())
        _port->close();
    _port->clearError();
}

bool SerialLink::IsPortUsable() const
{
    return _port->isOpen() && !_broken;
}

void SerialLink::OnNewFrame(DeviceFrame frame)
{
    try
    {
        if (frame.Kind != 5 || !frame.Metadata.IsExist(QStringLiteral("Result")))
            return;
        const QString result = frame.Metadata.GetString(QStringLiteral("Result"));
        if (result == ClearResult)
        {
            // Asked for whatever the status; it only goes out while there is a line to send it on.
            if (IsPortUsable())
                Send(QStringLiteral("CLEAR"));
        }
        else if (GetStatus() == ModuleStatus::Running)
        {
            Send(QStringLiteral("RESULT ") + Printable(result));
        }
    }
    catch (...)
    {
        emit ErrorOccurred(ToError(this, std::current_exception()));
    }
}

void SerialLink::Send(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + QByteArrayLiteral("\r\n");
    if (_port->write(bytes) != bytes.size())
    {
        Fail(_port->errorString());
        return;
    }
    // Out now rather than at the next turn of the event loop; a failure comes back through OnPortError.
    _port->flush();
}

void SerialLink::OnPortError(QSerialPort::SerialPortError error)
{
    try
    {
        if (_opening || error == QSerialPort::NoError || error == QSerialPort::TimeoutError || !_port->isOpen())
            return;
        Fail(_port->errorString());
    }
    catch (...)
    {
        emit ErrorOccurred(ToError(this, std::current_exception()));
    }
}

void SerialLink::WatchPort()
{
    try
    {
        if (!_port->isOpen() || _broken)
            return;
        pollfd watched{int(_port->handle()), POLLOUT, 0};
        if (::poll(&watched, 1, 0) <= 0 || (watched.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0)
            return;
        // An empty write brings the system's reason without sending anything.
        const int error = ::write(watched.fd, "", 0) < 0 ? errno : EIO;
        Fail(qt_error_string(error));
    }
    catch (...)
    {
        emit ErrorOccurred(ToError(this, std::current_exception()));
    }
}

void SerialLink::Fail(const QString& reason)
{
    if (_broken)
        return;
    _broken = true;
    SetStatus(ModuleStatus::Offline);
    emit ErrorOccurred(ErrorHandler(this, PortErrorCode, _portName + QStringLiteral(": ") + reason, true));
    // The port may be inside its own notifier right now: it is closed from the event loop.
    QTimer::singleShot(0, this, [this] {
        if (_broken)
            ClosePort();
    });
}

void SerialLink::OnParametersChanged(Bucket)
{
}

void SerialLink::OnStatusChanged(ModuleStatus)
{
}

} // namespace Hv::Module::Processor::Communication
