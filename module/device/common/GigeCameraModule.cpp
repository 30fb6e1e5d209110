#include "GigeCameraModule.h"

#include "tool/Logger.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <cmath>
#include <limits>

namespace Hv::Module::Device
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceFrame;
using Hv::Entity::ParameterName;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Gige::GigeConnection;
using Hv::Gige::GigeError;
using Hv::Gige::GigePicture;
using Hv::Gige::NodeAccess;
using Hv::Gige::NodeInfo;
using Hv::Gige::NodeMap;
using Hv::Gige::NodeType;
using Hv::Setting::DeviceScanMode;
using Hv::Setting::VideoSettings;
using Hv::Tool::Logger;

namespace
{
const QString ThrowChannel = QStringLiteral("throw");
constexpr int AutoGainIntervalMs = 1000;
constexpr int WhiteBalanceIntervalMs = 1000;
constexpr int WhiteBalanceLimitMs = 9999;
// How long a periodic copy waits for the camera to answer at all before it
// leaves its turn out; a camera on a working network answers within a millisecond.
constexpr int AnswerWaitMs = 300;
// After a camera left a read unanswered, the copies give up at once for this
// long rather than ask again (both timers may fall due together).
constexpr int UnansweredHoldMs = 900;
// A pass that comes back empty before its wait is over (no stream yet, a broken
// one) sleeps in steps this long, so the loop never spins on a free core.
constexpr int IdlePassStepMs = 10;

int CutToInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

QString Describe(const ErrorHandler& error)
{
    return QString::number(error.Code) + QStringLiteral(" ") + ErrorHandler::GetCodeText(error.Code) +
           (error.Text.isEmpty() ? QString() : QStringLiteral(": ") + error.Text);
}
} // namespace

GigeCameraModule::GigeCameraModule()
{
    // Both timers are children, so they follow the module if it moves to a worker thread.
    _autoGainTimer.setInterval(AutoGainIntervalMs);
    connect(&_autoGainTimer, &QTimer::timeout, this, &GigeCameraModule::OnAutoGainTimeout);
    _whiteBalanceTimer.setSingleShot(true);
    _whiteBalanceTimer.setInterval(WhiteBalanceIntervalMs);
    connect(&_whiteBalanceTimer, &QTimer::timeout, this, &GigeCameraModule::OnAutoWhiteBalanceTimeout);
    SetStatus(ModuleStatus::Idle);
}

GigeCameraModule::~GigeCameraModule()
{
    // The loop and the library's threads end here, before any member goes.
    try
    {
        GigeCameraModule::Close(ControlFrame());
    }
    catch (...)
    {
        Logger::Trace(ThrowChannel, QStringLiteral("~GigeCameraModule\tClose failed"));
    }
    ReleaseConnection();
}

// ---------------------------------------------------------------------------------------------
// Settings

void GigeCameraModule::SetParameters(Bucket parameters)
{
    VideoSettings& settings = GetCameraSettings();
    settings = VideoSettings(parameters);
    try
    {
        ApplySettings(VideoSettings(settings));
    }
    catch (const ErrorHandler& error)
    {
        // The camera section shows a refused setting to the operator, so it is passed
        // on; only the start-up goes on without it, since one setting the camera
        // refuses must not keep the camera from starting.
        Logger::Trace(ThrowChannel, QStringLiteral("SetParameters\t") + Describe(error));
        if (_initializing)
            return;
        throw;
    }
}

Bucket GigeCameraModule::GetParameters()
{
    return GetCameraSettings();
}

void GigeCameraModule::Initialize(Bucket parameters)
{
    // Tells SetParameters that it runs as the last step of the start-up.
    _initializing = true;
    try
    {
        GigeVisionCameraDeviceInterface::Initialize(parameters);
    }
    catch (...)
    {
        _initializing = false;
        throw;
    }
    _initializing = false;
}

void GigeCameraModule::ApplySettings(VideoSettings settings)
{
    // Every group runs, whatever the earlier ones reported.
    const bool timing = SetTimingParameters(settings);
    const bool device = SetDeviceParameters(settings);
    const bool format = SetImageFormatParameters(settings);
    const bool acquisition = SetAcquisitionParameters(settings);
    const bool analog = SetAnalogParameters(settings);
    if (timing || device || format || acquisition || analog)
        emit ParametersChanged(settings);
}

bool GigeCameraModule::SetTimingParameters(VideoSettings settings)
{
    _referenceTime = settings.GetULongLong(QStringLiteral("Reference"), 0);
    return false;
}

bool GigeCameraModule::SetDeviceParameters(VideoSettings settings)
{
    const DeviceScanMode mode = settings.ScanMode;
    if (mode == DeviceScanMode::LineScan)
        throw 1;
    return true;
}

bool GigeCameraModule::SetImageFormatParameters(VideoSettings settings)
{
    PrepareImageFormat();

    const int width = settings.Width;
    const int height = settings.Height;
    const double cameraWidth = GetCameraProperty(QStringLiteral("Width")).toDouble();
    const double cameraHeight = GetCameraProperty(QStringLiteral("Height")).toDouble();
    if (cameraWidth == width && cameraHeight == height)
        return false;

    const bool centre = CentresWithOffsets();
    const double offsetX = (_maximumWidth - width) * 0.5;
    const double offsetY = (_maximumHeight - height) * 0.5;

    // The size cannot change under a running stream: grabbing stops and starts again.
    const bool restart = _running.load() && IsLoopActive();
    if (restart)
        StopGrabbing();

    QString returnedWidth;
    QString returnedHeight;
    try
    {
        if (centre)
        {
            // Offsets first to 0, so any size fits, and centred afterwards.
            SetCameraParameter(ParameterName::OffsetX, 0.0);
            SetCameraParameter(ParameterName::OffsetY, 0.0);
        }
        returnedWidth = SetCameraParameter(ParameterName::Width, width);
        returnedHeight = SetCameraParameter(ParameterName::Height, height);
        if (centre)
        {
            SetCameraParameter(ParameterName::OffsetX, offsetX);
            SetCameraParameter(ParameterName::OffsetY, offsetY);
        }
    }
    catch (...)
    {
        // A refused size must not leave the camera without pictures.
        if (restart)
        {
            try
            {
                Start(ControlFrame());
            }
            catch (...)
            {
                Logger::Trace(ThrowChannel, QStringLiteral("SetImageFormatParameters\tgrabbing did not restart"));
            }
        }
        throw;
    }
    if (restart)
        Start(ControlFrame());

    settings.Width = CutToInt(returnedWidth.toDouble());
    settings.Height = CutToInt(returnedHeight.toDouble());
    return true;
}

bool GigeCameraModule::SetAcquisitionParameters(VideoSettings settings)
{
    const int exposure = settings.Exposure;
    const int framerate = settings.Framerate;
    const double cameraExposure = Round(GetCameraParameter(ParameterName::Exposure).toDouble(), 0);
    const double cameraFramerate = GetCameraParameter(ParameterName::Framerate).toDouble();
    if (cameraExposure == exposure && cameraFramerate == framerate)
        return false;

    const ExposureLimits limits = GetExposureLimits();
    const double written = ValidateBoundaries(exposure, limits.Lower, limits.Upper);
    const QString returnedExposure = SetCameraParameter(ParameterName::Exposure, written);
    const QString returnedFramerate = SetCameraParameter(ParameterName::Framerate, framerate);

    settings.Exposure = CutToInt(returnedExposure.toDouble());
    settings.Framerate = ToStoredFramerate(returnedFramerate.toDouble());
    return true;
}

bool GigeCameraModule::SetAnalogParameters(VideoSettings settings)
{
    double gain = settings.Gain;
    bool gainAuto = settings.GainAuto;
    double gainRed = settings.GainRed;
    double gainBlue = settings.GainBlue;
    const double blackLevel = settings.BlackLevel;
    const bool gamma = settings.Gamma;
    const bool whiteBalance = settings.AutoWhiteBalance;

    // In this order, stopping at the first difference.
    const bool differs =
        GetCameraParameter(ParameterName::Gain).toDouble() != gain ||
        ReadWhole(GetCameraParameter(ParameterName::GainAuto)) != (gainAuto ? 1 : 0) ||
        GetCameraParameter(ParameterName::GainRed).toDouble() != gainRed ||
        GetCameraParameter(ParameterName::GainBlue).toDouble() != gainBlue ||
        GetCameraParameter(ParameterName::BlackLevel).toDouble() != blackLevel ||
        ReadWhole(GetCameraParameter(ParameterName::Gamma)) != (gamma ? 1 : 0) ||
        (GetCameraParameter(ParameterName::AutoWhiteBalance) == QLatin1String("Once")) != whiteBalance;
    if (!differs)
        return false;

    if (gainAuto)
    {
        gainAuto = SetCameraParameter(ParameterName::GainAuto, 1.0) == QLatin1String("Continuous");
        _autoGainTimer.start(AutoGainIntervalMs);
    }
    else
    {
        gain = SetCameraParameter(ParameterName::Gain, gain).toDouble();
        gainRed = SetCameraParameter(ParameterName::GainRed, gainRed).toDouble();
        gainBlue = SetCameraParameter(ParameterName::GainBlue, gainBlue).toDouble();
        _autoGainTimer.stop();
    }

    const double returnedBlackLevel = SetCameraParameter(ParameterName::BlackLevel, blackLevel).toDouble();

    const double gammaValue = gamma ? GetGammaValue() : 1.0;
    const bool returnedGamma = ReadWhole(SetCameraParameter(ParameterName::Gamma, gammaValue)) == 1;

    bool returnedWhiteBalance = false;
    if (whiteBalance)
    {
        GetCameraParameter(ParameterName::AutoWhiteBalance);
        returnedWhiteBalance = SetCameraParameter(ParameterName::AutoWhiteBalance, 1.0) == QLatin1String("Once");
        _whiteBalanceStart = QTime::currentTime();
        _whiteBalanceTimer.start(WhiteBalanceIntervalMs);
    }

    settings.Gain = gain;
    settings.GainAuto = gainAuto;
    settings.GainRed = gainRed;
    settings.GainBlue = gainBlue;
    settings.BlackLevel = returnedBlackLevel;
    settings.Gamma = returnedGamma;
    settings.AutoWhiteBalance = returnedWhiteBalance;
    return true;
}

void GigeCameraModule::OnParametersChanged(Bucket parameters)
{
    try
    {
        ApplySettings(VideoSettings(GetCameraSettings()));
        emit ParametersChanged(parameters);
    }
    catch (...)
    {
        ReportError(std::current_exception());
    }
}

void GigeCameraModule::OnAutoGainTimeout()
{
    // A camera that does not answer would hold this thread, and the library's
    // heartbeat behind it, for seconds at every read: this turn is left out, and
    // a camera that stays silent is reported lost by the heartbeat.
    if (!IsCameraAnswering())
        return;
    try
    {
        VideoSettings& settings = GetCameraSettings();
        settings.Gain = GetCameraParameter(ParameterName::Gain).toDouble();
        emit ParametersChanged(settings);
    }
    catch (...)
    {
        ReportPeriodicError(std::current_exception());
    }
}

void GigeCameraModule::OnAutoWhiteBalanceTimeout()
{
    // As for the gain; the balance is polled again while the camera is not lost.
    if (!IsCameraAnswering())
    {
        if (_connection && !_removalReported.load())
            _whiteBalanceTimer.start(WhiteBalanceIntervalMs);
        return;
    }
    try
    {
        bool balancing = GetCameraParameter(ParameterName::AutoWhiteBalance) == QLatin1String("Once");
        const int elapsed = _whiteBalanceStart.msecsTo(QTime::currentTime());
        if (balancing && elapsed >= 0 && elapsed <= WhiteBalanceLimitMs)
        {
            _whiteBalanceTimer.start(WhiteBalanceIntervalMs);
            return;
        }
        if (balancing)
        {
            // 10 s are enough for any camera (or the clock passed midnight): give up.
            SetCameraParameter(ParameterName::AutoWhiteBalance, 0.0);
            balancing = false;
        }
        const double red = GetCameraParameter(ParameterName::GainRed).toDouble();
        const double blue = GetCameraParameter(ParameterName::GainBlue).toDouble();

        VideoSettings& settings = GetCameraSettings();
        settings.AutoWhiteBalance = balancing;
        settings.GainRed = red;
        settings.GainBlue = blue;
        emit ParametersChanged(settings);
    }
    catch (...)
    {
        ReportPeriodicError(std::current_exception());
    }
}

bool GigeCameraModule::IsCameraAnswering()
{
    if (!_connection || _removalReported.load())
        return false;
    if (_unanswered.isValid() && _unanswered.elapsed() < UnansweredHoldMs)
        return false;
    if (_connection->Answers(AnswerWaitMs))
    {
        _unanswered.invalidate();
        return true;
    }
    _unanswered.start();
    return false;
}

void GigeCameraModule::ReportPeriodicError(std::exception_ptr error)
{
    // A copy cut off by the camera falling silent is no fault of its own: the
    // operator hears of the camera once, from its loss.
    if (IsCameraAnswering())
    {
        ReportError(error);
        return;
    }
    try
    {
        std::rethrow_exception(error);
    }
    catch (const ErrorHandler& handler)
    {
        Logger::Trace(ThrowChannel, Describe(handler) + QStringLiteral(" (the camera does not answer)"));
    }
    catch (...)
    {
        Logger::Trace(ThrowChannel, QStringLiteral("periodic copy failed (the camera does not answer)"));
    }
}

void GigeCameraModule::ResetDeviceParameter(ParameterName name)
{
    switch (name)
    {
    case ParameterName::PacketDelay:
        SetCameraProperty(QStringLiteral("GevSCPD"), QString::number(_packetDelay));
        break;
    case ParameterName::PacketSize:
        SetCameraProperty(QStringLiteral("GevSCPSPacketSize"), QString::number(_packetSize));
        break;
    default:
        SetCameraParameter(name, 0.0);
        break;
    }
}

QString GigeCameraModule::GetDeviceParameter(ParameterName name)
{
    return GetCameraParameter(name);
}

void GigeCameraModule::PrepareImageFormat() {}

bool GigeCameraModule::CentresWithOffsets() const
{
    return false;
}

QString GigeCameraModule::DescribeError(const GigeError& error) const
{
    return error.GetMessage();
}

bool GigeCameraModule::WritesFloatsInSinglePrecision() const
{
    return false;
}

bool GigeCameraModule::HandlesOtherNodeTypes() const
{
    return true;
}

// ---------------------------------------------------------------------------------------------
// Node access

QString GigeCameraModule::GetCameraProperty(const QString& name)
{
    return GetProperty(NodeMap::Camera, name);
}

QString GigeCameraModule::SetCameraProperty(const QString& name, const QString& value)
{
    return SetProperty(NodeMap::Camera, name, value);
}

QString GigeCameraModule::GetStreamProperty(const QString& name)
{
    return GetProperty(NodeMap::Stream, name);
}

QString GigeCameraModule::SetStreamProperty(const QString& name, const QString& value)
{
    return SetProperty(NodeMap::Stream, name, value);
}

QString GigeCameraModule::GetTransportProperty(const QString& name)
{
    return GetProperty(NodeMap::Transport, name);
}

QString GigeCameraModule::SetTransportProperty(const QString& name, const QString& value)
{
    return SetProperty(NodeMap::Transport, name, value);
}

NodeInfo GigeCameraModule::FindProperty(NodeMap map, const QString& name) const
{
    if (!_connection)
        throw MakeError(4302, name);
    NodeInfo node;
    try
    {
        node = _connection->GetNode(map, name);
    }
    catch (const GigeError&)
    {
        throw MakeError(4302, name);
    }
    if (node.Access == NodeAccess::NotImplemented || node.Access == NodeAccess::NotAvailable)
        throw MakeError(4302, name);
    node.Name = name;
    return node;
}

bool GigeCameraModule::IsPropertyAvailable(NodeMap map, const QString& name) const
{
    if (!_connection)
        return false;
    try
    {
        return _connection->IsAvailable(map, name);
    }
    catch (const GigeError&)
    {
        return false;
    }
}

QString GigeCameraModule::ReadNode(NodeMap map, const NodeInfo& node) const
{
    switch (node.Type)
    {
    case NodeType::Integer:
    case NodeType::Float:
    case NodeType::Boolean:
    case NodeType::Enumeration:
        return _connection->GetText(map, node.Name);
    default:
        return HandlesOtherNodeTypes() ? _connection->GetText(map, node.Name) : QString(QLatin1String(""));
    }
}

void GigeCameraModule::WriteNode(NodeMap map, const NodeInfo& node, const QString& text)
{
    switch (node.Type)
    {
    case NodeType::Integer:
        _connection->SetInteger(map, node.Name, ReadWhole(text));
        break;
    case NodeType::Float:
    {
        double value = text.toDouble();
        if (WritesFloatsInSinglePrecision())
            value = static_cast<double>(static_cast<float>(value));
        _connection->SetFloat(map, node.Name, value);
        break;
    }
    case NodeType::Boolean:
        _connection->SetBoolean(map, node.Name, ReadWhole(text) == 1);
        break;
    case NodeType::Enumeration:
        _connection->SetEnumeration(map, node.Name, text);
        break;
    default:
        if (HandlesOtherNodeTypes())
            _connection->SetText(map, node.Name, text);
        break;
    }
}

QString GigeCameraModule::GetProperty(NodeMap map, const QString& name)
{
    const NodeInfo node = FindProperty(map, name);
    try
    {
        return ReadNode(map, node);
    }
    catch (const GigeError& error)
    {
        throw MakeError(4302, name + QStringLiteral(": ") + DescribeError(error));
    }
}

QString GigeCameraModule::SetProperty(NodeMap map, const QString& name, const QString& value)
{
    NodeInfo node = FindProperty(map, name);
    QString requested = value;
    bool paused = false;
    bool stopped = false;
    const auto resume = [this, &paused, &stopped] {
        // A refused write must not leave the running loop without pictures.
        if (stopped)
        {
            stopped = false;
            try
            {
                _connection->StartAcquisition();
            }
            catch (const GigeError& error)
            {
                Logger::Trace(ThrowChannel, QStringLiteral("SetProperty\t") + DescribeError(error));
            }
        }
        if (paused)
        {
            paused = false;
            ResumeLoop();
        }
    };

    try
    {
        const QString current = ReadNode(map, node);
        if (current == requested)
            return current;

        if (node.Type == NodeType::Integer)
        {
            requested = Number(ValidateBoundaries(requested.toDouble(), node.Minimum, node.Maximum));
            if (node.FixedIncrement)
            {
                // An increment below one (an unset one) keeps every whole number.
                const qint64 increment = qMax<qint64>(1, static_cast<qint64>(node.Increment));
                requested = QString::number(ValidateParity(ReadWhole(current), ReadWhole(requested), increment,
                                                           static_cast<qint64>(node.Minimum),
                                                           static_cast<qint64>(node.Maximum)));
            }
        }
        else if (node.Type == NodeType::Float)
        {
            requested = Number(ValidateBoundaries(requested.toDouble(), node.Minimum, node.Maximum));
        }

        if (!node.IsWritable() && IsLoopActive())
        {
            // The camera's acquisition stops and starts again underneath the loop.
            // The loop holds off meanwhile: restarting renews the stream, and a
            // stream the loop still held would close the new one's channel when it goes.
            PauseLoop();
            paused = true;
            _connection->StopAcquisition();
            stopped = true;
            node = FindProperty(map, name);
            if (!node.IsWritable())
                throw MakeError(4308, name);
        }

        WriteNode(map, node, requested);
        if (stopped)
        {
            stopped = false;
            _connection->StartAcquisition();
        }
        resume();
        return ReadNode(map, node);
    }
    catch (const GigeError& error)
    {
        resume();
        throw MakeError(4308, name + QStringLiteral(" ") + requested + QStringLiteral(": ") + DescribeError(error));
    }
    catch (...)
    {
        resume();
        throw;
    }
}

void GigeCameraModule::ExecuteProperty(NodeMap map, const QString& name)
{
    const NodeInfo node = FindProperty(map, name);
    try
    {
        _connection->Execute(map, node.Name);
    }
    catch (const GigeError& error)
    {
        throw MakeError(4308, name + QStringLiteral(": ") + DescribeError(error));
    }
}

// ---------------------------------------------------------------------------------------------
// Connection

void GigeCameraModule::OpenConnection(const Hv::Gige::DiscoveredCamera& camera)
{
    ReleaseConnection();
    _senderName = QString::fromLatin1(metaObject()->className());
    _removalReported = false;
    _unanswered.invalidate();
    const quint64 generation = ++_generation;
    auto connection = std::make_unique<GigeConnection>(camera);
    connection->SetControlLostHandler([this, generation] { OnCameraDisconnection(generation); });
    _connection = std::move(connection);
}

std::function<void()> GigeCameraModule::MakeLossNotice()
{
    const quint64 generation = _generation.load();
    return [this, generation] { OnCameraDisconnection(generation); };
}

void GigeCameraModule::ReleaseConnection()
{
    StopTimers();
    EndLoop();
    DropConnection();
}

void GigeCameraModule::DropConnection()
{
    // A loss reported by this connection from now on is no news.
    ++_generation;
    std::unique_ptr<GigeConnection> connection = std::move(_connection);
    if (!connection || (!connection->IsControlLost() && connection->Answers(AnswerWaitMs)))
        return;
    // Letting go of a camera that no longer answers still sends it the
    // library's goodbyes, each waiting seconds for its time-out: that happens on
    // a pool thread. The loss handler, which knows this module, goes first.
    connection->SetControlLostHandler(nullptr);
    QThreadPool::globalInstance()->start([released = connection.release()] { delete released; });
}

void GigeCameraModule::SetSensorSize(double width, double height)
{
    _maximumWidth = width;
    _maximumHeight = height;
}

void GigeCameraModule::SetClockLatch(const QString& command, const QString& value)
{
    _latchCommand = command;
    _latchValue = value;
}

// ---------------------------------------------------------------------------------------------
// Acquisition

void GigeCameraModule::OnStartCapturing(ControlFrame command)
{
    try
    {
        Start(command);
    }
    catch (...)
    {
        ReportError(std::current_exception());
    }
}

void GigeCameraModule::OnStartCapturing()
{
    OnStartCapturing(ControlFrame());
}

void GigeCameraModule::Start(ControlFrame command)
{
    Q_UNUSED(command)
    // One grab loop at a time.
    if (_running.load() && IsLoopActive())
        return;
    // A loop that is still ending (its camera was lost) finishes first.
    _loop.waitForFinished();

    SetCameraProperty(QStringLiteral("AcquisitionMode"), QStringLiteral("Continuous"));
    if (_connection)
    {
        try
        {
            _connection->StartAcquisition();
        }
        catch (const GigeError& error)
        {
            // The loop then only waits in vain until Stop; the operator sees no pictures.
            Logger::Trace(ThrowChannel, QStringLiteral("Start\t") + DescribeError(error));
        }
    }

    const quint64 reference =
        _referenceTime != 0 ? _referenceTime : static_cast<quint64>(QDateTime::currentMSecsSinceEpoch()) * 1000;
    ExecuteProperty(NodeMap::Camera, _latchCommand);
    const quint64 ticks = static_cast<quint64>(ReadWhole(GetCameraProperty(_latchValue)));
    const quint64 cameraTime = ticks * _nanosecondsPerTick / 1000;

    _builder = CreateFrameBuilder();
    _clockOffset = static_cast<qint64>(reference) - static_cast<qint64>(cameraTime);
    RunLoop();

    // Stop ended the automatic gain copies and the polling of a one-shot white
    // balance; both go on with grabbing. A balance that ran out meanwhile is
    // ended at the next poll, its ratios copied.
    if (GetCameraSettings().GainAuto && !_autoGainTimer.isActive())
        _autoGainTimer.start(AutoGainIntervalMs);
    if (GetCameraSettings().AutoWhiteBalance && !_whiteBalanceTimer.isActive())
        _whiteBalanceTimer.start(WhiteBalanceIntervalMs);
}

void GigeCameraModule::Stop(ControlFrame command)
{
    Q_UNUSED(command)
    StopTimers();
    StopGrabbing();
}

void GigeCameraModule::Close(ControlFrame command)
{
    StopTimers();
    if (IsLoopActive() || _grabbing.load())
        Stop(command);
    _loop.waitForFinished();
}

void GigeCameraModule::StopGrabbing()
{
    EndLoop();
    if (!_connection)
        return;
    try
    {
        _connection->StopAcquisition();
    }
    catch (const GigeError& error)
    {
        Logger::Trace(ThrowChannel, QStringLiteral("Stop\t") + DescribeError(error));
    }
}

void GigeCameraModule::EndLoop()
{
    _running = false;
    // The loop notices within one pass. A loop still queued in the pool runs here
    // and ends at once, since running is already cleared.
    _loop.waitForFinished();
}

void GigeCameraModule::StopTimers()
{
    _autoGainTimer.stop();
    _whiteBalanceTimer.stop();
}

bool GigeCameraModule::IsLoopActive() const
{
    return _loop.isRunning();
}

void GigeCameraModule::RunLoop()
{
    _running = true;
    GigeConnection* const connection = _connection.get();
    GigeFrameBuilder* const builder = _builder.get();
    _loop = QtConcurrent::run([this, connection, builder] { StartImageGrabbing(connection, builder); });
}

void GigeCameraModule::PauseLoop()
{
    _pausing = true;
    EndLoop();
    _pausing = false;
}

void GigeCameraModule::ResumeLoop()
{
    // A camera lost meanwhile gets no new loop: the loss has ended grabbing.
    if (_removalReported.load() || !_connection)
    {
        SetStatus(ModuleStatus::Ready);
        return;
    }
    RunLoop();
}

void GigeCameraModule::StartImageGrabbing(GigeConnection* connection, GigeFrameBuilder* builder)
{
    _grabbing = true;
    try
    {
        const int wait = qMax(1, builder->GetWaitMilliseconds());
        QElapsedTimer pass;
        while (_running.load())
        {
            pass.start();
            bool taken = false;
            try
            {
                GigePicture picture;
                taken = connection != nullptr && connection->NextPicture(wait, picture);
                if (taken)
                {
                    switch (builder->Classify(picture))
                    {
                    case GigeFrameBuilder::Verdict::Good:
                        if (OnImageGrabbed(picture, builder))
                            SetStatus(ModuleStatus::Running);
                        else
                            OnImageCorrupted();
                        break;
                    case GigeFrameBuilder::Verdict::Corrupted:
                        OnImageCorrupted();
                        break;
                    case GigeFrameBuilder::Verdict::Ignored:
                        break;
                    }
                }
            }
            catch (const GigeError&)
            {
                // A failed pass (the stream is being renewed, the camera went): the next pass tries again.
            }
            catch (const std::exception& error)
            {
                Logger::Trace(ThrowChannel, QStringLiteral("StartImageGrabbing\t") + QString::fromLocal8Bit(error.what()));
            }
            catch (...)
            {
                Logger::Trace(ThrowChannel, QStringLiteral("StartImageGrabbing\tunknown exception"));
            }
            if (!taken)
            {
                while (_running.load() && pass.elapsed() < wait)
                    QThread::msleep(static_cast<unsigned long>(qMin<qint64>(IdlePassStepMs, wait - pass.elapsed())));
            }
        }
    }
    catch (...)
    {
        // Nothing may leave a pool task.
    }
    _grabbing = false;
    // A pause for a node write is no end of grabbing.
    if (!_pausing.load())
        SetStatus(ModuleStatus::Ready);
}

bool GigeCameraModule::OnImageGrabbed(GigePicture& picture, GigeFrameBuilder* builder)
{
    const DeviceFrame frame = builder->Build(picture, _clockOffset.load());
    // The stream gets its buffer back before the frame travels on.
    picture = GigePicture();
    if (frame.Kind != 1)
        return false;
    // Not through the virtual table: the family's derived object may already be gone while
    // the destructor waits for this loop.
    GigeCameraModule::OnNewFrame(frame);
    return true;
}

void GigeCameraModule::OnNewFrame(DeviceFrame frame)
{
    if (_grabbing.load())
        emit NewFrame(frame);
}

void GigeCameraModule::OnStatusChanged(ModuleStatus status)
{
    Q_UNUSED(status)
}

void GigeCameraModule::OnImageCorrupted()
{
    emit ErrorOccurred(MakeError(4007));
}

void GigeCameraModule::OnCameraTimeout()
{
    emit ErrorOccurred(MakeError(5213));
}

void GigeCameraModule::ReinitializeCamera() {}

void GigeCameraModule::OnCameraDisconnection(quint64 generation)
{
    // Runs on the library's heartbeat thread, which the release of the connection
    // joins: it only notes the loss, and everything else happens on the owning thread.
    try
    {
        if (generation != _generation.load())
            return;
        if (_ignoreRemovalWhileIdle && GetStatus() == ModuleStatus::Idle)
            return;
        if (_removalReported.exchange(true))
            return;
        _running = false;
        emit ErrorOccurred(MakeError(5212));
        QMetaObject::invokeMethod(
            this, [this, generation] { OnCameraRemovalSettled(generation); }, Qt::QueuedConnection);
    }
    catch (...)
    {
        Logger::Trace(ThrowChannel, QStringLiteral("OnCameraDisconnection\tunknown exception"));
    }
}

void GigeCameraModule::OnCameraRemovalSettled(quint64 generation)
{
    // Timers belong to this thread: they could not be stopped where the loss was noticed.
    StopTimers();
    if (generation != _generation.load())
        return;
    // The grab loop ends within one pass now that running is cleared; waiting
    // for it here would hold this thread, so this looks again a little later.
    if (IsLoopActive())
    {
        QTimer::singleShot(IdlePassStepMs, this, [this, generation] { OnCameraRemovalSettled(generation); });
        return;
    }
    DropConnection();
}

// ---------------------------------------------------------------------------------------------
// Helpers

QString GigeCameraModule::Number(double value)
{
    return QString::number(value, 'g', 6);
}

qint64 GigeCameraModule::ReadWhole(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qint64 whole = trimmed.toLongLong(&ok);
    if (ok)
        return whole;
    const double number = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return 0;
    if (number >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (number <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(number);
}

QString GigeCameraModule::PacketTimeoutText()
{
    const int framerate = qMax(1, static_cast<int>(GetCameraSettings().Framerate));
    return QString::number(3 * (1000 / framerate));
}

ErrorHandler GigeCameraModule::MakeError(int code, const QString& text) const
{
    if (_senderName.isEmpty())
        return ErrorHandler(this, code, text, true);
    ErrorHandler error(nullptr, code, text, true);
    error.Sender = _senderName;
    return error;
}

void GigeCameraModule::ReportError(std::exception_ptr error)
{
    try
    {
        std::rethrow_exception(error);
    }
    catch (const ErrorHandler& handler)
    {
        Logger::Trace(ThrowChannel, Describe(handler));
        emit ErrorOccurred(handler);
    }
    catch (...)
    {
        emit ErrorOccurred(ToError(this, std::current_exception()));
    }
}

} // namespace Hv::Module::Device
