#pragma once

#include "seriallink_export.h"

#include "interface/ProcessorInterface.h"

#include <QSerialPort>

class QTimer;

namespace Hv::Module::Processor::Communication
{

// Sends take-off results to the scoreboard over a serial line, one text line
// each: "RESULT <text>" for a result and "CLEAR" to empty the board, ended by
// CR LF. It has no worker thread and lives on the controller thread, which
// makes every call.
//
// Parameters: "Port" (the device, "/dev/ttyUSB0" by default) and "BaudRate"
// (9600 by default); the line is always 8 data bits, no parity, one stop bit,
// no flow control. The controller initialises the module with an empty bucket,
// so the module finds its port itself, each time before it opens it (an
// operator's edit takes effect at the next start of communication). For each
// key the first of these that has it wins:
// 1. a key given through SetParameters or Initialize (kept from then on);
// 2. for "Port" only: the environment variable KELVARO_SCOREBOARD_PORT, when
//    not empty (points a run at a test line without touching the settings);
// 3. the settings files' "[Scoreboard]" category, "Port" and "BaudRate" (the
//    machine-wide file, then the user's, the user's winning);
// 4. the defaults.
// GetParameters shows the values last taken.
//
// Statuses: Offline while the port is closed, Ready while it is open, Running
// while results may be sent. Initialize opens the port (Start opens it too when
// it is not open yet); a port that cannot be opened is thrown as an
// ErrorHandler. A clear is sent whenever the port is open, a result only while
// running. A port that fails later is reported with ErrorOccurred, closed, and
// the module goes Offline until it is started again.
class SERIALLINK_EXPORT SerialLink : public Hv::Interface::ProcessorInterface
{
    Q_OBJECT

public:
    SerialLink();
    ~SerialLink() override;

    // Merges the given keys into the parameters.
    void SetParameters(Hv::Entity::Bucket parameters) override;
    Hv::Entity::Bucket GetParameters() override;
    // Merges the given keys into the parameters and (re)opens the port.
    void Initialize(Hv::Entity::Bucket parameters) override;
    void Start(Hv::Entity::ControlFrame command) override;
    void Stop(Hv::Entity::ControlFrame command) override;
    void Close(Hv::Entity::ControlFrame command) override;
    using HvModule::Close;
    using HvModule::Initialize;
    using HvModule::Start;
    using HvModule::Stop;

    Hv::Entity::Bucket SeakFrame(Hv::Entity::ControlFrame command) override;
    void Pause(Hv::Entity::ControlFrame command) override;
    void Resume(Hv::Entity::ControlFrame command) override;

    static const QString DefaultPort;
    // Overrides the settings files' "Port".
    static constexpr const char* PortEnvironmentVariable = "KELVARO_SCOREBOARD_PORT";
    static constexpr int DefaultBaudRate = 9600;
    // The "Result" that empties the board.
    static const QString ClearResult;

public slots:
    // Sends a scoreboard frame (kind 5 with a non-empty "Result" in its metadata); anything else is ignored.
    void OnNewFrame(Hv::Entity::DeviceFrame frame) override;
    void OnParametersChanged(Hv::Entity::Bucket parameters) override;
    void OnStatusChanged(Hv::Enum::ModuleStatus status) override;

private:
    void NoteExplicitKeys(const Hv::Entity::Bucket& parameters);
    // Puts the port and speed in effect into the parameters, in the order above.
    void TakePortSetting();
    void OpenPort();
    void ClosePort();
    bool IsPortUsable() const;
    void Send(const QString& line);
    void OnPortError(QSerialPort::SerialPortError error);
    // The port is only written to, so nothing tells of a device or far end that went away
    // until the next write: it is looked at while open.
    void WatchPort();
    void Fail(const QString& reason);

    Hv::Entity::Bucket _parameters;
    // "Port" and "BaudRate" as given by a caller; they win over the settings.
    Hv::Entity::Bucket _explicit;
    QSerialPort* _port;
    QTimer* _watch;
    // The device the port was last opened on, for error texts.
    QString _portName;
    // Set while open() runs: its failure is thrown, not reported as well.
    bool _opening = false;
    // Set when the open port has failed; it is closed once control is back in the event loop.
    bool _broken = false;
};

} // namespace Hv::Module::Processor::Communication
