/*
 * Runs the receiving, registry and sending of a network control module on its worker thread.
 * Initialize stores the settings, makes the socket and starts the timers; from then on the event
 * loop drives the work. A pending datagram goes through ReadDatagram and RegisterCommand and is
 * emitted as NewFrame when its sender may be heard, while one timer ages the registry and another
 * sends the status datagram. _stateMutex covers settings and clock, _registryMutex the senders and
 * the followed address; both are released before a signal goes out. ResetSocket undoes what
 * Initialize built and may run repeatedly.
 */
#include "NetworkControlModule.h"

#include "setting/ControlNetworkSettings.h"
#include "tool/Logger.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <cstring>
#include <exception>
#include <limits>

namespace Hv::Module::Control::Network
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::Sender;
using Hv::Exception::ErrorHandler;
using Hv::Setting::ControlSettings;

namespace
{
const QString OwnName = QStringLiteral("Timing master");
} // namespace

NetworkControlModule::NetworkControlModule(const QString& name, quint16 standardPort)
    : _standardPort(standardPort), _port(standardPort)
{
    SetName(name);
    ClearMaster();
}

NetworkControlModule::~NetworkControlModule() = default;

void NetworkControlModule::Shutdown()
{
    if (QThread::currentThread() == thread())
    {
        Stop(ControlFrame());
        // Stop does nothing for a module that is not listening, so this frees whatever socket and
        // timers remain.
        ResetSocket();
    }
    else
    {
        // Destroyed from another thread after the worker ended without a Close: its
        // socket and timers went as that thread finished, and cannot be touched from here.
        _socket = nullptr;
        _transmitTimer = nullptr;
        _timeoutTimer = nullptr;
    }
    QMutexLocker lock(&_stateMutex);
    _parameters.Add(QStringLiteral("Master"), GetMaster());
}

template <typename Operation> void NetworkControlModule::Guarded(const char* what, Operation operation)
{
    // Slots run from the event loop: nothing may escape them.
    try
    {
        operation();
    }
    catch (...)
    {
        // The operation is abandoned where it threw and the error only traced. The timers keep
        // running, so the next tick starts afresh.
        const ErrorHandler error = ToError(this, std::current_exception());
        Hv::Tool::Logger::Trace(
            QStringLiteral("throw"),
            QStringLiteral("%1 %2: %3").arg(GetName(), QLatin1String(what), error.GetMessage()));
    }
}

// ---------------------------------------------------------------------------------------------
// Settings

void NetworkControlModule::SetParameters(Bucket parameters)
{
    SetParameters(ControlSettings(parameters));
}

// Rebuilds the status datagram from nothing, so time fields added by earlier ticks disappear. A
// transmit timer already running keeps its old period until the next Initialize, although
// GetInterval answers the new one at once.
void NetworkControlModule::SetParameters(const ControlSettings& settings)
{
    QMutexLocker lock(&_stateMutex);
    _parameters = settings;
    _ownName = OwnName;
    _statusDatagram = Bucket();
    _statusDatagram.Add(QStringLiteral("Serial"), _ownName);
    _statusDatagram.Add(QStringLiteral("Status"), QStringLiteral("1"));
    // A period that is not positive would send without pause.
    const qint64 interval = settings.GetLongLong(QStringLiteral("Interval"), DefaultInterval);
    // The upper bound is there because QTimer takes an int: 0 or -5 becomes 1000, and 3000000000
    // becomes 2147483647.
    _interval = interval > 0 ? qMin<qint64>(interval, std::numeric_limits<int>::max()) : DefaultInterval;
    _content = settings.GetInt(QStringLiteral("Content"), 1);
    _type = settings.GetInt(QStringLiteral("Type"), ListenType);
}

Bucket NetworkControlModule::GetParameters()
{
    QMutexLocker lock(&_stateMutex);
    return _parameters;
}

qint64 NetworkControlModule::GetInterval() const
{
    QMutexLocker lock(&_stateMutex);
    return _interval;
}

Bucket NetworkControlModule::GetStatusDatagram() const
{
    QMutexLocker lock(&_stateMutex);
    Bucket copy;
    copy.Add(_statusDatagram);
    return copy;
}

void NetworkControlModule::SetClock(Clock clock)
{
    QMutexLocker lock(&_stateMutex);
    _clock = std::move(clock);
}

qint64 NetworkControlModule::Now() const
{
    // The clock is copied under the lock and called outside it, so a clock that calls back into
    // the module cannot deadlock. The default scales milliseconds to microseconds and so steps by
    // 1000.
    Clock clock;
    {
        QMutexLocker lock(&_stateMutex);
        clock = _clock;
    }
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch() * 1000;
}

int NetworkControlModule::GetReceiveBufferCapacity() const
{
    return _bufferCapacity.load();
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void NetworkControlModule::Initialize(Bucket parameters)
{
    // The order matters: the settings give the type and interval read below, and listening
    // connects to the socket that InitializeSocket makes. If the socket cannot be made, the
    // exception leaves before any timer exists and before the status turns Idle.
    SetParameters(parameters);
    InitializeSocket();
    const ControlSettings settings(GetParameters());
    int type = ListenType;
    {
        QMutexLocker lock(&_stateMutex);
        type = _type;
    }
    if (type == ListenType || type == BothType)
        InitializeListening(settings);
    if (type == TransmitType || type == BothType)
        InitializeTransmission(settings);

    // Devices that fall silent leave the registry: checked on this thread at a steady pace.
    _timeoutTimer = new QTimer();
    connect(_timeoutTimer, &QTimer::timeout, this, &NetworkControlModule::TimeoutFinction);
    _timeoutTimer->start(CleanUpInterval);
    SetStatus(Hv::Enum::ModuleStatus::Idle);
}

// A repeated Initialize first tears down the old socket along with its timers, whose pointers
// would otherwise be overwritten. The port is read before CreateSocket because BindSocket uses it.
// The direct connection runs ResetSocket on the finishing thread, whose event loop has ended by
// then; the unique flag prevents a second connection.
void NetworkControlModule::InitializeSocket()
{
    if (_socket)
        ResetSocket();
    _port = Hv::Setting::ControlNetworkSettings::GetPort(_standardPort);
    _socket = CreateSocket();
    // A worker thread that ends without a Close would leave the socket and timers behind:
    // they can only be freed on their own thread, so they go as that thread finishes.
    connect(QThread::currentThread(), &QThread::finished, this, &NetworkControlModule::ResetSocket,
            static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::UniqueConnection));
}

void NetworkControlModule::InitializeListening(const ControlSettings&)
{
    _listening = true;
    connect(_socket, &QUdpSocket::readyRead, this, &NetworkControlModule::ProcessPendingDatagrams);
}

void NetworkControlModule::InitializeTransmission(const ControlSettings&)
{
    _transmitTimer = new QTimer();
    connect(_transmitTimer, &QTimer::timeout, this, &NetworkControlModule::TransmitFunction);
    // The cast loses nothing, as SetParameters caps the interval at the largest int.
    _transmitTimer->start(static_cast<int>(GetInterval()));
}

// Only opens the gate that ProcessPendingDatagrams checks. It makes no socket, so after a Stop
// that released it, Initialize has to run again.
void NetworkControlModule::Start(ControlFrame)
{
    _listening = true;
}

// Acts only while listening, so a second call changes nothing and a module that only transmits
// goes on sending. For a module that does both, sending ends too, because ResetSocket also deletes
// the transmit timer.
void NetworkControlModule::Stop(ControlFrame)
{
    if (_listening)
    {
        ResetSocket();
        _listening = false;
    }
}

void NetworkControlModule::Close(ControlFrame)
{
    Stop(ControlFrame());
    // A module that only sends never listened: closing ends its sending as well.
    ResetSocket();
}

// Must run on the thread that owns the socket and timers. Nulling each pointer makes a repeated
// call harmless and lets the slots see that there is no socket.
void NetworkControlModule::ResetSocket()
{
    delete _transmitTimer;
    _transmitTimer = nullptr;
    delete _timeoutTimer;
    _timeoutTimer = nullptr;
    if (_socket)
    {
        // Disconnected first, so that signals raised while the socket is being released no longer
        // reach this module.
        disconnect(_socket, nullptr, this, nullptr);
        ReleaseSocket(_socket);
        delete _socket;
        _socket = nullptr;
    }
}

// The caller owns the returned socket; on failure it is deleted here before the throw.
QUdpSocket* NetworkControlModule::BindSocket(const QHostAddress& address)
{
    auto* socket = new QUdpSocket();
    if (!socket->bind(address, _port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
    {
        delete socket;
        throw ErrorHandler(this, 4200, _port, true);
    }
    return socket;
}

// ---------------------------------------------------------------------------------------------
// Receiving

QNetworkDatagram NetworkControlModule::ReceiveOne(QUdpSocket* socket)
{
    // Growing before the read keeps the datagram whole. After one of 200 bytes, one of 300 grows
    // the buffer to 300, and a later one of 50 leaves it there.
    const qint64 size = socket->pendingDatagramSize();
    if (size > _buffer.size())
    {
        _buffer.resize(static_cast<int>(size));
        _bufferCapacity = _buffer.size();
    }
    _buffer.fill('\0');
    QNetworkDatagram datagram = socket->receiveDatagram(_buffer.size());
    const QByteArray data = datagram.data();
    if (!data.isEmpty())
        std::memcpy(_buffer.data(), data.constData(), static_cast<size_t>(qMin(data.size(), _buffer.size())));
    return datagram;
}

QString NetworkControlModule::ToIpv4Text(const QHostAddress& address)
{
    bool ok = false;
    const quint32 ipv4 = address.toIPv4Address(&ok);
    return ok ? QHostAddress(ipv4).toString() : address.toString();
}

void NetworkControlModule::ProcessPendingDatagrams()
{
    Guarded("receiving",
            [this]
            {
                if (!_socket)
                    return;
                // Read even when not listening: QUdpSocket does not signal readyRead again while a
                // datagram is left unread.
                const ControlFrame frame = ReadDatagram(_socket);
                if (!_listening)
                    return;
                QString ownName;
                {
                    QMutexLocker lock(&_stateMutex);
                    ownName = _ownName;
                }
                // The module's own status datagrams can come back to it; they carry _ownName as
                // their serial and are dropped here.
                if (frame.Type == ControlFrameType::None || frame.Name == ownName)
                    return;
                if (RegisterCommand(frame))
                    emit NewFrame(frame);
            });
}

// A sender is registered even when its frame is held back, so GetSenders also lists devices other
// than the master. With 64 entries held, a new sender is refused unless it is the followed master.
bool NetworkControlModule::RegisterCommand(const ControlFrame& frame)
{
    const QString address = frame.Data.GetString(QStringLiteral("SenderIP"), QStringLiteral("Unidentified"));
    ControlFrame entry = frame;
    if (entry.Name.isEmpty())
        entry.Name = address;
    // The choice first: a master set in between is then taken up by the next frame.
    const quint64 choice = GetMasterChoice();
    const QString master = GetMaster();

    QMutexLocker lock(&_registryMutex);
    // Tests the frame's own name, so a nameless sender listed by its address never counts as the
    // master. IsMasterAddress may fix the followed address, so it is called last, only for frames
    // bearing the master's serial, and before this sender is added.
    const bool fromMaster =
        !master.isEmpty() && frame.Name == master && IsMasterAddress(choice, master, address);
    // Serial and address together identify an entry: one serial heard from two addresses takes two
    // places.
    const int index = FindSender(entry.Name, address);
    if (index >= 0)
        _senders[index].Time = entry.Time;
    else if (_senders.size() < MaximumSenders)
        AddSender(entry, address);
    else if (fromMaster)
    {
        // The followed master always finds a place: the sender heard least recently gives way.
        DropSender(FindStalestSender());
        AddSender(entry, address);
    }
    else
        // Unauthenticated datagrams could otherwise grow the registry without end.
        return false;
    // Hearing the master's name again lets its next silence raise the time-out error once more.
    if (entry.Name == master)
        _masterTimeoutRaised = false;
    return master.isEmpty() || fromMaster;
}

int NetworkControlModule::FindSender(const QString& serial, const QString& address) const
{
    for (int i = 0; i < _senders.size(); ++i)
        if (_senders.at(i).Serial == serial && _senders.at(i).Address == address)
            return i;
    return -1;
}

int NetworkControlModule::FindSender(const QString& serial) const
{
    for (int i = 0; i < _senders.size(); ++i)
        if (_senders.at(i).Serial == serial)
            return i;
    return -1;
}

// Needs at least one sender, as an empty list also gives 0. Equal times favour the entry
// registered earlier.
int NetworkControlModule::FindStalestSender() const
{
    int stalest = 0;
    for (int i = 1; i < _senders.size(); ++i)
        if (_senders.at(i).Time < _senders.at(stalest).Time)
            stalest = i;
    return stalest;
}

void NetworkControlModule::AddSender(const ControlFrame& frame, const QString& address)
{
    // Caller holds the registry lock: senders and sources stay index for index.
    AddSource(frame.Name);
    _senders.append(Sender(frame.Name, address, frame.Time));
}

void NetworkControlModule::DropSender(int index)
{
    // Caller holds the registry lock.
    RemoveSource(index);
    _senders.removeAt(index);
}

bool NetworkControlModule::IsMasterAddress(quint64 choice, const QString& master, const QString& address)
{
    // Caller holds the registry lock. Anyone may send the master's serial: each choice of
    // the master follows the address it is heard from then, the first one registered.
    if (_masterChoice != choice)
    {
        _masterChoice = choice;
        const int index = FindSender(master);
        _masterAddress = index >= 0 ? _senders.at(index).Address : address;
    }
    return _masterAddress == address;
}

QList<Sender> NetworkControlModule::GetSenders() const
{
    QMutexLocker lock(&_registryMutex);
    return _senders;
}

void NetworkControlModule::TimeoutFinction()
{
    Guarded("dropping silent senders",
            [this]
            {
                const qint64 now = Now();
                const QString master = GetMaster();
                bool masterLost = false;
                {
                    QMutexLocker lock(&_registryMutex);
                    // The index stays put after a drop, because the next entry moves into its
                    // place. The limit is 20000000 microseconds and exactly that age is kept; with
                    // a check every 5 seconds, a sender leaves up to about 5 seconds late.
                    for (int i = 0; i < _senders.size();)
                    {
                        // Sender times are in microseconds.
                        if (now - _senders.at(i).Time > SenderTimeout * 1000)
                        {
                            if (!master.isEmpty() && _senders.at(i).Serial == master && !_masterTimeoutRaised)
                            {
                                masterLost = true;
                                _masterTimeoutRaised = true;
                            }
                            DropSender(i);
                        }
                        else
                            ++i;
                    }
                }
                // Emitted after the registry lock is released, so a directly connected receiver
                // can call GetSenders without deadlock.
                if (masterLost)
                    emit ErrorOccurred(ErrorHandler(this, 4201, tr("Master timeout"), true));
            });
}

// ---------------------------------------------------------------------------------------------
// Sending

void NetworkControlModule::TransmitFunction()
{
    Guarded("sending",
            [this]
            {
                if (!_socket)
                    return;
                // Now takes _stateMutex itself, so it must be called before the lock below.
                const qint64 nowMs = Now() / 1000;
                QByteArray bytes;
                {
                    QMutexLocker lock(&_stateMutex);
                    // With other content the datagram keeps just its serial and status.
                    if (_content == 1)
                    {
                        // A negative time is raised to 0, since -1 as an unsigned value would
                        // become enormous.
                        _statusDatagram.Add(QStringLiteral("CurrentTime"),
                                            static_cast<quint64>(qMax<qint64>(0, nowMs)));
                        _statusDatagram.Add(QStringLiteral("ActionType"), QStringLiteral("1"));
                        _statusDatagram.Add(QStringLiteral("ActionTime"), _interval);
                    }
                    bytes = _statusDatagram.ToJSON().toUtf8();
                }
                SendDatagram(_socket, bytes);
            });
}

} // namespace Hv::Module::Control::Network
