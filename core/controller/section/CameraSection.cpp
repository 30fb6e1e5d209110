/*
 * Stands between the camera module and the controller: it relays the camera's signals, changes its
 * settings, and watches its frames for motion. A setter writes its value into the camera's
 * parameters and restarts one shared timer; when that runs out, UpdateParameters hands all
 * parameters to the camera together, provided the application is online. Frames enter through
 * OnNewFrame and go to the motion detector, whose report becomes the start, end and status
 * signals. Automatic gain and the colour trace are separate entries, ProcessAutoGain and
 * ProcessFrame, which OnNewFrame does not call.
 */
#include "controller/section/CameraSection.h"

#include "controller/GenericController.h"
#include "entity/DeviceMetaLine.h"
#include "exception/SelectionHandler.h"
#include "interface/DeviceInterface.h"
#include "setting/VideoProcessorSettings.h"
#include "tool/Converter.h"
#include "tool/Logger.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <exception>

namespace Hv::Controller::Section
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceFrame;
using Hv::Entity::ParameterName;
using Hv::Exception::ErrorHandler;
using Hv::Exception::MessageHandler;
using Hv::Setting::DeviceScanMode;
using Hv::Setting::VideoSettings;
using Hv::Tool::Logger;

namespace
{

const QString ThrowChannel = QStringLiteral("throw");

// A camera event: the controller seeks the playback to its time.
constexpr int EventFrameKind = 4;
// A camera or file picture.
constexpr int PictureFrameKind = 1;
// Qt's check state of a ticked box.
constexpr int CheckedState = 2;

// Runs a slot's or a timer's body; nothing it throws goes on into the event loop.
template <typename Body> void Guarded(const char* where, Body body)
{
    // Qt does not support exceptions that leave a slot. The relays emit inside the body, so what a
    // directly connected receiver throws is caught here as well. The int and catch-all handlers
    // are needed because a module may throw something that is not a std::exception.
    try
    {
        body();
    }
    catch (const ErrorHandler& error)
    {
        Logger::Trace(ThrowChannel, QStringLiteral("CameraSection::%1\t%2\t%3")
                                        .arg(QLatin1String(where))
                                        .arg(error.Code)
                                        .arg(error.Text));
    }
    catch (const Hv::Exception::SelectionHandler&)
    {
        Logger::Trace(ThrowChannel, QStringLiteral("CameraSection::%1\tselection").arg(QLatin1String(where)));
    }
    catch (int code)
    {
        Logger::Trace(ThrowChannel,
                      QStringLiteral("CameraSection::%1\t%2").arg(QLatin1String(where)).arg(code));
    }
    catch (const std::exception& error)
    {
        Logger::Trace(ThrowChannel, QStringLiteral("CameraSection::%1\t%2")
                                        .arg(QLatin1String(where), QString::fromLocal8Bit(error.what())));
    }
    catch (...)
    {
        Logger::Trace(ThrowChannel, QStringLiteral("CameraSection::%1\tunknown").arg(QLatin1String(where)));
    }
}

// First capture time of the colour trace's previous frame, shared by the whole process.
std::atomic<quint64> previousTraceTime{0};

} // namespace

// The section deletes neither pointer. The camera is used without a null check by the getters and
// setters, so it must outlive their use; a null controller only means that UpdateParameters sends
// nothing.
CameraSection::CameraSection(GenericController* controller, Hv::Interface::DeviceInterface* camera)
    : QObject(nullptr), _controller(controller), _camera(camera), _parameterTimer(this)
{
    // A late timer would send the settings to the camera before the operator is done.
    _parameterTimer.setTimerType(Qt::PreciseTimer);
    // One change leads to one update; a repeating timer would send the same settings again and
    // again.
    _parameterTimer.setSingleShot(true);

    connect(camera, &Hv::Interface::DeviceInterface::NewFrame, this, &CameraSection::OnNewFrame);
    connect(camera, &Hv::Interface::DeviceInterface::ParametersChanged, this,
            &CameraSection::OnParametersChanged);
    connect(camera, &Hv::Interface::DeviceInterface::StatusChanged, this, &CameraSection::OnStatusChanged);
    connect(camera, &Hv::Interface::DeviceInterface::ErrorOccurred, this, &CameraSection::OnErrorOccurred);
    connect(&_parameterTimer, &QTimer::timeout, this, &CameraSection::UpdateParameters);
}

CameraSection::~CameraSection()
{
    // Only the owning thread may stop the timer; the controller stops it at close.
    if (QThread::currentThread() == thread())
        _parameterTimer.stop();
}

// ---------------------------------------------------------------------------------------------
// Relays

void CameraSection::OnNewFrame(DeviceFrame frame)
{
    Guarded("OnNewFrame",
            [&]
            {
                // Only events go on to the controller from here; pictures are used for motion
                // detection alone.
                if (frame.Kind == EventFrameKind)
                    emit NewFrame(frame);
                ProcessMotionDetection(frame);
            });
}

void CameraSection::OnParametersChanged(Bucket parameters)
{
    Guarded("OnParametersChanged", [&] { emit ParametersChanged(parameters); });
}

void CameraSection::OnStatusChanged(Hv::Enum::ModuleStatus status)
{
    Guarded("OnStatusChanged", [&] { emit StatusChanged(status); });
}

void CameraSection::OnErrorOccurred(ErrorHandler error)
{
    Guarded("OnErrorOccurred", [&] { emit ErrorOccurred(ErrorHandler(error)); });
}

VideoSettings CameraSection::GetParameters()
{
    return VideoSettings(_camera->GetParameters());
}

Hv::Enum::ModuleStatus CameraSection::GetStatus() const
{
    return _camera->GetStatus();
}

// ---------------------------------------------------------------------------------------------
// Settings

void CameraSection::SetWidth(int value)
{
    // This and the setters below rely on VideoSettings writing through to the camera's own
    // parameters: the temporary is gone after the statement, and UpdateParameters later reads the
    // value back from the camera.
    VideoSettings(_camera->GetParameters()).Width = value;
    StartParametersUpdateTimer(_parameterDelay);
}

void CameraSection::SetHeight(int value)
{
    VideoSettings(_camera->GetParameters()).Height = value;
    StartParametersUpdateTimer(_parameterDelay);
}

void CameraSection::SetExposure(int value)
{
    VideoSettings(_camera->GetParameters()).Exposure = value;
    StartParametersUpdateTimer(_parameterDelay);
}

void CameraSection::SetFramerate(int value)
{
    VideoSettings(_camera->GetParameters()).Framerate = value;
    // Waits 1000 ms instead of _parameterDelay. The timer is shared, so the latest change sets the
    // delay: a new width shortly after a new frame rate restarts it with _parameterDelay, and both
    // values are sent together.
    StartParametersUpdateTimer(1000);
}

void CameraSection::SetGain(double value)
{
    VideoSettings(_camera->GetParameters()).Gain = value;
    StartParametersUpdateTimer(_parameterDelay);
}

void CameraSection::SetGainRed(double value)
{
    VideoSettings(_camera->GetParameters()).GainRed = value;
    StartParametersUpdateTimer(_parameterDelay);
}

void CameraSection::SetGainBlue(double value)
{
    VideoSettings(_camera->GetParameters()).GainBlue = value;
    StartParametersUpdateTimer(_parameterDelay);
}

void CameraSection::SetBlackLevel(double value)
{
    VideoSettings(_camera->GetParameters()).BlackLevel = value;
    StartParametersUpdateTimer(_parameterDelay);
}

void CameraSection::SetGamma(bool value)
{
    VideoSettings(_camera->GetParameters()).Gamma = value;
    StartParametersUpdateTimer(_parameterDelay);
}

void CameraSection::SetGainAuto(int value)
{
    // The value is a check state, not a flag: 2 turns automatic gain on, while 0 (unticked) and 1
    // (partly ticked) turn it off.
    VideoSettings(_camera->GetParameters()).GainAuto = value == CheckedState;
    StartParametersUpdateTimer(_parameterDelay);
}

void CameraSection::DoAutoWhiteBalance()
{
    // Travels to the camera like any other setting, with the next update; this section does not
    // set the flag back.
    VideoSettings(_camera->GetParameters()).AutoWhiteBalance = true;
    StartParametersUpdateTimer(_parameterDelay);
}

void CameraSection::SetScanMode(DeviceScanMode mode)
{
    // The mode brings its picture size with it, and all values go out in one update. Area scan
    // also sets the frame rate to 20, line scan keeps the current one, and any other mode changes
    // nothing but ScanMode.
    VideoSettings settings(_camera->GetParameters());
    settings.ScanMode = static_cast<int>(mode);
    switch (mode)
    {
    case DeviceScanMode::AreaScan:
        settings.Width = 500;
        settings.Height = 5000;
        settings.Framerate = 20;
        break;
    case DeviceScanMode::LineScan:
        settings.Width = 5000;
        settings.Height = 64;
        break;
    default:
        break;
    }
    StartParametersUpdateTimer(_parameterDelay);
}

void CameraSection::SetParameter(Hv::Entity::Parameter parameter)
{
    double value = 0.0;
    // A value refused here is ignored whatever the parameter's name. The whole-number settings
    // must pass GetIntegerValue as well, while the gains and the black level take the double as it
    // is.
    if (!parameter.GetFiniteValue(value))
        return;
    int integer = 0;
    const ParameterName name = parameter.Name;
    // Each case goes through its setter, so the change is delayed and merged like one made in the
    // window. Names without a case are ignored.
    switch (name)
    {
    case ParameterName::Width:
        if (parameter.GetIntegerValue(integer))
            SetWidth(integer);
        break;
    case ParameterName::Height:
        if (parameter.GetIntegerValue(integer))
            SetHeight(integer);
        break;
    case ParameterName::Exposure:
        if (parameter.GetIntegerValue(integer))
            SetExposure(integer);
        break;
    case ParameterName::Framerate:
        if (parameter.GetIntegerValue(integer))
            SetFramerate(integer);
        break;
    case ParameterName::Gain:
        SetGain(value);
        break;
    case ParameterName::GainRed:
        SetGainRed(value);
        break;
    case ParameterName::GainBlue:
        SetGainBlue(value);
        break;
    case ParameterName::BlackLevel:
        SetBlackLevel(value);
        break;
    default:
        break;
    }
}

void CameraSection::SetTimingReference(quint64 reference)
{
    Hv::Setting::VideoProcessorSettings settings(_camera->GetParameters());
    // Kept as text, which holds the full 64-bit range: 18446744073709551615 would not fit a signed
    // number and would lose digits in a double.
    settings.Add(QStringLiteral("Reference"), QString::number(reference));
    // Sent at once, without the timer and without the check for online mode that UpdateParameters
    // makes.
    _camera->SetParameters(settings);
}

void CameraSection::StartParametersUpdateTimer(int interval)
{
    // Also stops a request that another thread queued before StopTimers and that is delivered only
    // afterwards.
    if (_timersStopped)
        return;
    if (QThread::currentThread() == thread())
    {
        // start() stops a running timer first: a burst of changes is applied once.
        _parameterTimer.start(interval);
        return;
    }
    // A QTimer may be started only on its own thread, so the request is queued there. The lambda
    // calls this method again, which then takes the branch above and checks _timersStopped once
    // more. With this as the context object, Qt drops the call if the section is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, interval]
        { Guarded("StartParametersUpdateTimer", [&] { StartParametersUpdateTimer(interval); }); },
        Qt::QueuedConnection);
}

void CameraSection::StopTimers()
{
    // Set before the timer is stopped, so that no start slips in between: a queued start that runs
    // later sees the flag and returns, and one that ran earlier is undone by the stop that
    // follows.
    _timersStopped = true;
    if (QThread::currentThread() == thread())
        _parameterTimer.stop();
    else
        QMetaObject::invokeMethod(&_parameterTimer, &QTimer::stop, Qt::QueuedConnection);
}

void CameraSection::UpdateParameters()
{
    Guarded(
        "UpdateParameters",
        [&]
        {
            // The timer has already run out when it calls this slot; for a direct call, this
            // cancels the pending update that the call replaces.
            _parameterTimer.stop();
            // The mode that counts is the one at this moment, not the one when the setting was
            // changed.
            if (!_controller || _controller->GetApplicationMode() != Hv::Enum::ApplicationMode::Online)
                return;
            // Guarded alone would only trace a failure. These handlers also tell the operator why
            // the settings were not applied, and Guarded still catches whatever a receiver of that
            // message throws.
            try
            {
                _camera->SetParameters(_camera->GetParameters());
            }
            catch (const ErrorHandler& error)
            {
                Logger::Trace(ThrowChannel, QStringLiteral("CameraSection::UpdateParameters\t%1\t%2")
                                                .arg(error.Code)
                                                .arg(error.Text));
                ReportSettingFailure(error.GetMessage());
            }
            catch (const Hv::Exception::SelectionHandler&)
            {
                Logger::Trace(ThrowChannel, QStringLiteral("CameraSection::UpdateParameters\tselection"));
                ReportSettingFailure(tr("The camera asked for a choice while applying the settings."));
            }
            catch (int code)
            {
                Logger::Trace(ThrowChannel, QStringLiteral("CameraSection::UpdateParameters\t%1").arg(code));
                ReportSettingFailure(tr("The camera module failed to apply the settings (%1).").arg(code));
            }
            catch (const std::exception& error)
            {
                const QString text = QString::fromLocal8Bit(error.what());
                Logger::Trace(ThrowChannel, QStringLiteral("CameraSection::UpdateParameters\t") + text);
                ReportSettingFailure(tr("The camera module failed to apply the settings: %1").arg(text));
            }
            catch (...)
            {
                Logger::Trace(ThrowChannel, QStringLiteral("CameraSection::UpdateParameters\tunknown"));
                ReportSettingFailure(tr("The camera module failed to apply the settings."));
            }
        });
}

void CameraSection::ReportSettingFailure(const QString& reason)
{
    emit MessageOccurred(MessageHandler(2, tr("Can not set camera parameters.\n") + reason));
}

// ---------------------------------------------------------------------------------------------
// Motion detection

void CameraSection::SetCalibrationPoints(Hv::Entity::DeviceMeta points)
{
    // With no lines, the present region and grid stay as they are.
    if (points.Items.isEmpty())
        return;
    // A set of one line has no second line: its points read as 0.
    const Bucket first = points.Items.at(0);
    const Bucket second = points.Items.size() > 1 ? Bucket(points.Items.at(1)) : Bucket();
    // The order gives the points their indices: 0 and 1 are the ends of the first line, 2 and 3
    // those of the second. A first line from (10, 20) to (110, 20) becomes point 0 at (10, 20) and
    // point 1 at (110, 20). The second line's X1, Y1 must come last, because index 3 makes
    // SetCalibrationPoint build the grid.
    const struct
    {
        // Refers to the local buckets first and second, which outlive this array.
        const Bucket& line;
        const char* x;
        const char* y;
    } corners[] = {{first, "X0", "Y0"}, {first, "X1", "Y1"}, {second, "X0", "Y0"}, {second, "X1", "Y1"}};
    int index = 0;
    for (const auto& corner : corners)
    {
        Bucket point;
        point.Add(QStringLiteral("PointX"), corner.line.GetInt(QLatin1String(corner.x)));
        point.Add(QStringLiteral("PointY"), corner.line.GetInt(QLatin1String(corner.y)));
        point.Add(QStringLiteral("Index"), index++);
        SetCalibrationPoint(point);
    }
}

void CameraSection::OnCalculatorCurrentCalibrationSlot(ControlFrame slot)
{
    Guarded("OnCalculatorCurrentCalibrationSlot",
            [&]
            {
                // Detection pauses while a calibration is being clicked.
                _motion.SuspendGrid();
                // Takes the same path as loaded points, so the slot with index 3 leads to a new
                // grid.
                SetCalibrationPoint(slot.Data);
            });
}

void CameraSection::SetCalibrationPoint(Bucket point)
{
    const int index = point.GetInt(QStringLiteral("Index"));
    _motion.SetRegionPoint(index, point.GetInt(QStringLiteral("PointX")),
                           point.GetInt(QStringLiteral("PointY")));
    // Index 3 is taken as the end of a set of four; whether points 0 to 2 were renewed is not
    // checked. Callers therefore have to send the points in rising order, or the grid is built
    // from old corners.
    if (index == 3)
        InitMotionDetection();
}

void CameraSection::InitMotionDetection()
{
    // The grid spans the camera's picture width, whatever the width of the frames seen so far.
    _motion.BuildGrid(VideoSettings(_camera->GetParameters()).Width);
}

void CameraSection::ReinitMotionDetection()
{
    _motion.RestartLearning();
}

void CameraSection::CleanUpMotionDetection()
{
    _motion.CleanUp();
}

void CameraSection::ToggleArmMotionDetection()
{
    _motion.ToggleArmed();
}

void CameraSection::SetArmMotionDetection(bool armed)
{
    _motion.SetArmed(armed);
}

bool CameraSection::getArmMotionDetection() const
{
    return _motion.IsArmed();
}

void CameraSection::SetMotionEnabled(bool enabled)
{
    _motion.SetEnabled(enabled);
}

void CameraSection::SetMotionIntensityDiff(unsigned char threshold)
{
    _motion.SetThreshold(threshold);
}

void CameraSection::SetMotionAmountOfDiffPixels(double percent)
{
    _motion.SetAmount(percent);
}

void CameraSection::ResetMotionDetectionStatus()
{
    _motion.ResetStatus();
}

void CameraSection::ProcessMotionDetection(const DeviceFrame& frame)
{
    // Runs for every frame, events included, and ends with a NewMotionStatus even when nothing
    // began or ended. Start and end are emitted first, so listeners learn of the change before
    // they get the status of the same frame.
    const MotionDetector::Report report = _motion.Process(frame);
    if (report.started)
        emit StartMotion(ControlFrame());
    if (report.ended)
    {
        // The recorder's window after the end counts from this frame: the frames
        // it has been handed may trail it by several on a busy machine.
        ControlFrame end;
        // A first timestamp of 0 counts as no time; CaptureTime then keeps its default.
        if (!frame.Timestamps.isEmpty() && frame.Timestamps.first() != 0)
            end.CaptureTime = frame.Timestamps.first();
        emit EndMotion(end);
    }

    Hv::Entity::MotionStatusFrame status;
    status.Armed = report.armed;
    status.AverageDifference = report.meanDifference;
    status.ChangedPercent = report.share;
    emit NewMotionStatus(status);
}

// ---------------------------------------------------------------------------------------------
// Automatic gain

void CameraSection::ProcessAutoGain(DeviceFrame frame)
{
    // One step is taken per frame. State 1 clears the values, 2 learns the reference brightness, 3
    // means that the brightness was last found within its bounds or has just been learned, and 4
    // that a correction was made. Any other value leaves the gain alone. The frame that meets
    // state 1 is not measured; learning begins with the next one.
    switch (_gainState)
    {
    case 1:
        ResetAutoGain();
        break;
    case 2:
        InitAutoGainParameters(frame);
        break;
    case 3:
    case 4:
        MonitoreGain(frame);
        break;
    default:
        break;
    }
}

void CameraSection::ResetAutoGain()
{
    // The tolerance is a percentage of the learned brightness, and the step is the amount by which
    // one correction changes the gain. The bounds may stay 0 for now, since they are not read
    // before learning has filled them.
    _gainLevelSum = 0;
    _gainTolerance = 3;
    _gainFramesCounted = 0;
    _gainFramesToAverage = 10;
    _gainLowBound = 0;
    _gainHighBound = 0;
    _gainStep = 0.05;
    _gainState = 2;
}

namespace
{
// The picture's brightness; a frame that does not hold the picture it states is not measured.
bool MeasureIntensity(const DeviceFrame& frame, int bytesPerPixel, int& intensity)
{
    // The size is worked out in 64 bits because large stated dimensions could overflow an int. At
    // 3 bytes per pixel, a 5000 by 64 picture needs 960000 bytes, and a frame with a smaller Size
    // is refused. On refusal, intensity is left untouched.
    if (frame.GetPixels() == nullptr || frame.Width < 1 || frame.Height < 1 ||
        static_cast<qint64>(frame.Width) * frame.Height * bytesPerPixel > frame.Size)
        return false;
    intensity = Hv::Tool::Converter::CalculateRGBImageIntensity(frame.GetPixels(), frame.Width, frame.Height);
    return true;
}
} // namespace

void CameraSection::InitAutoGainParameters(DeviceFrame frame)
{
    int intensity = 0;
    // A frame that can't be measured is not counted, so learning takes longer instead of averaging
    // in a false value.
    if (!MeasureIntensity(frame, _bytesPerPixel, intensity))
        return;
    _gainLevelSum += intensity;
    ++_gainFramesCounted;
    if (_gainFramesCounted < _gainFramesToAverage)
        return;
    const int mean = _gainLevelSum / _gainFramesToAverage;
    // From here on the field holds the mean, not a sum; ResetAutoGain clears it before frames are
    // added up again.
    _gainLevelSum = mean;
    _gainState = 3;
    // The cast cuts off the fraction. With a mean of 120 and 3 percent, 3.6 becomes 3 and the
    // bounds are 117 and 123. With a mean below 34 the tolerance is 0, so only the exact mean
    // counts as within bounds.
    const int tolerance = static_cast<int>((static_cast<double>(_gainTolerance) * mean) / 100.0);
    _gainLowBound = mean - tolerance;
    _gainHighBound = mean + tolerance;
}

void CameraSection::MonitoreGain(DeviceFrame frame)
{
    int intensity = 0;
    if (!MeasureIntensity(frame, _bytesPerPixel, intensity))
        return;
    // The bounds themselves are still accepted. With 117 and 123, a brightness of 116 raises the
    // gain by one step, 124 lowers it by one, and 117 or 123 sets the state back to 3.
    if (intensity < _gainLowBound)
        CorrectGain(_gainStep);
    else if (intensity > _gainHighBound)
        CorrectGain(-_gainStep);
    else
        _gainState = 3;
}

void CameraSection::CorrectGain(double delta)
{
    const double gain = VideoSettings(_camera->GetParameters()).Gain;
    SetGain(gain + delta);
    // Must follow SetGain, which starts the same timer with _parameterDelay; this restart makes
    // _gainCorrectionDelay the one that counts.
    StartParametersUpdateTimer(_gainCorrectionDelay);
    _gainState = 4;
}

// ---------------------------------------------------------------------------------------------
// Colour trace

void CameraSection::ProcessFrame(DeviceFrame frame)
{
    // Returns before the exchange below, so events and frames without a time do not disturb the
    // reference for the next picture.
    if (frame.Kind != PictureFrameKind || frame.Timestamps.isEmpty())
        return;
    const quint64 first = frame.Timestamps.first();
    // Stores this frame's time and fetches the previous one in a single atomic step. The first
    // picture has nothing to be compared with and only leaves its time behind.
    const quint64 previous = previousTraceTime.exchange(first);
    if (previous == 0 || frame.Height < 1 || frame.Width < 1)
        return;

    const qint64 lines = frame.Height;
    const qint64 step = (static_cast<qint64>(first) - static_cast<qint64>(previous)) / lines;
    const qint64 lineBytes = static_cast<qint64>(frame.Width) * _bytesPerPixel;
    const uchar* pixels = frame.GetPixels();
    // Limits reading to what the frame holds and to the picture it states. Without pixels, or with
    // a negative Size, this is 0 and the loop ends at its first line.
    const qint64 bytes = pixels ? std::min<qint64>(std::max(frame.Size, 0), lineBytes * lines) : 0;
    // The trace covers the first 1596 pixels of a line, never past the line or the frame.
    constexpr qint64 TracedBytes = 4788;
    for (qint64 line = 0; line < lines; ++line)
    {
        const qint64 start = line * lineBytes;
        if (start >= bytes)
            break;
        // Takes the nearest of three ends: the line, the traced part and the data. At 3 bytes per
        // pixel, a line of 500 pixels is read whole (1500 bytes), one of 5000 pixels only up to
        // byte 4788.
        const qint64 end = std::min({start + std::min(lineBytes, TracedBytes), bytes});
        // The division drops a pixel that the end of the data cuts in two, so its missing bytes
        // are not read.
        const qint64 count = (end - start) / _bytesPerPixel;
        qint64 sums[3] = {0, 0, 0};
        for (qint64 pixel = 0; pixel < count; ++pixel)
        {
            const uchar* source = pixels + start + pixel * _bytesPerPixel;
            sums[0] += source[0];
            sums[1] += source[1];
            sums[2] += source[2];
        }
        // A line with less than one whole pixel left has a count of 0; it is traced with zeros
        // instead of dividing by zero.
        const qint64 divisor = std::max<qint64>(count, 1);
        // Each row holds the line's estimated time and the averages of the three bytes of a pixel,
        // in the order in which they lie in memory.
        Logger::Trace(QStringLiteral("Colors"), QStringLiteral("%1\t%2\t%3\t%4")
                                                    .arg(static_cast<qint64>(first) + line * step)
                                                    .arg(sums[0] / divisor)
                                                    .arg(sums[1] / divisor)
                                                    .arg(sums[2] / divisor));
    }
}

} // namespace Hv::Controller::Section
