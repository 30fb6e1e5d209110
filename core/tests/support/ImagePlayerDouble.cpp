/*
 * Stands in for an image player in tests, turning time stretches into a synthetic strip. Commands
 * are logged on the caller's thread, while queued seeks reach SeakFrame, which collects stretches
 * until a RequestResult joins them and sends the strip through NewFrame. Stretches must therefore
 * be queued before the request that uses them. The lists and counters that both threads touch are
 * guarded by _mutex.
 */
#include "ImagePlayerDouble.h"

#include "exception/ErrorHandler.h"
#include "tool/Diafilmer.h"

#include <QMutexLocker>

namespace Test
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::DeviceFrame;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;

// The pixel bytes count up from the line's index on the time grid, modulo 256, so neighbouring
// lines differ. At time 30000 the index is 3 and the 12 bytes run from 3 to 14; the pattern
// repeats after 256 lines.
DeviceFrame MakeLineFrame(quint64 time)
{
    DeviceFrame frame;
    frame.Kind = 1;
    frame.Width = ImagePlayerDouble::LineWidth;
    frame.Height = 1;
    frame.Size = frame.Width * 3;
    frame.InitializeFrame();
    for (int byte = 0; byte < frame.Size; ++byte)
        frame.GetPixels()[byte] = uchar((time / ImagePlayerDouble::LineSpacing + quint64(byte)) & 0xFF);
    frame.Timestamps.append(time);
    return frame;
}

ImagePlayerDouble::ImagePlayerDouble(QThread* thread)
{
    SetName(QStringLiteral("ImagePlayerDouble"));
    SetStatus(ModuleStatus::Idle);
    MakeAsync(thread);
}

ImagePlayerDouble::~ImagePlayerDouble() = default;

void ImagePlayerDouble::SetParameters(Bucket parameters)
{
    QMutexLocker lock(&_mutex);
    _parameters = parameters;
}

Bucket ImagePlayerDouble::GetParameters()
{
    QMutexLocker lock(&_mutex);
    return _parameters;
}

void ImagePlayerDouble::Initialize(Bucket parameters)
{
    SetParameters(parameters);
    SetStatus(ModuleStatus::Idle);
}

void ImagePlayerDouble::Start(ControlFrame command)
{
    Record(QStringLiteral("Start"), command);
    SetStatus(ModuleStatus::Running);
}

void ImagePlayerDouble::Stop(ControlFrame command)
{
    Record(QStringLiteral("Stop"), command);
    SetStatus(ModuleStatus::Idle);
}

void ImagePlayerDouble::Close(ControlFrame command)
{
    Record(QStringLiteral("Close"), command);
}

void ImagePlayerDouble::Pause(ControlFrame command)
{
    Record(QStringLiteral("Pause"), command);
}

void ImagePlayerDouble::Resume(ControlFrame command)
{
    Record(QStringLiteral("Resume"), command);
}

void ImagePlayerDouble::SeakFrameQueue(ControlFrame command)
{
    // The empty operation makes Record keep the command's own name.
    Record(QString(), command);
    ProcessorInterface::SeakFrameQueue(command);
}

Bucket ImagePlayerDouble::SeakFrame(ControlFrame command)
{
    seekThread = QThread::currentThread();
    int failCode = 0;
    QList<ControlFrame> stretches;
    {
        QMutexLocker lock(&_mutex);
        ++_seeks;
        // Swapping with zero disarms the failure, so it strikes once; seeks of another type leave
        // it armed. The stretch handling below still runs, so a failing RequestResult also
        // discards the collected stretches.
        if (command.Type == _failType)
            std::swap(failCode, _failCode);
        if (command.Type == ControlFrameType::SegmentsByTime)
            _stretches.append(command);
        else if (command.Type == ControlFrameType::RequestResult)
            stretches.swap(_stretches);
    }
    if (failCode != 0)
        throw ErrorHandler(this, failCode, QStringLiteral("scripted seek failure"), true);
    if (command.Type != ControlFrameType::RequestResult)
        return Bucket();

    Hv::Tool::Diafilmer diafilmer;
    diafilmer.SetParameters(Hv::Entity::VideoRotation::CounterClockwise90, 0, 0, true);
    for (const ControlFrame& stretch : stretches)
    {
        const quint64 start = stretch.Data.GetULongLong(QStringLiteral("SegmentStartTime"));
        const quint64 end = stretch.Data.GetULongLong(QStringLiteral("SegmentEndTime"));
        // Rounds the start up to the grid and includes the end: a stretch from 25000 to 50000
        // gives lines at 30000, 40000 and 50000.
        for (quint64 time = (start + LineSpacing - 1) / LineSpacing * LineSpacing; time <= end;
             time += LineSpacing)
            diafilmer.AddFrame(MakeLineFrame(time));
    }
    const DeviceFrame strip = diafilmer.GetDiafilm();
    {
        // Stored before the signal, so a receiver already finds the strip in Strips(). The lock
        // ends before the signal too, because a directly connected slot calling an accessor would
        // deadlock on the non-recursive mutex.
        QMutexLocker lock(&_mutex);
        _strips.append(strip);
    }
    emit NewFrame(strip);
    return Bucket();
}

void ImagePlayerDouble::Record(const QString& operation, const ControlFrame& command)
{
    ControlFrame copy = command;
    if (!operation.isEmpty())
        copy.Name = operation;
    QMutexLocker lock(&_mutex);
    _commands.append(copy);
}

QList<ControlFrame> ImagePlayerDouble::Commands() const
{
    QMutexLocker lock(&_mutex);
    return _commands;
}

int ImagePlayerDouble::Seeks() const
{
    QMutexLocker lock(&_mutex);
    return _seeks;
}

int ImagePlayerDouble::Count(const QString& operation) const
{
    QMutexLocker lock(&_mutex);
    int count = 0;
    for (const ControlFrame& command : _commands)
    {
        // The type test keeps queued seeks of types 7 and 5 out of the count, even if their name
        // matches.
        if (command.Type == ControlFrameType::None && command.Name == operation)
            ++count;
    }
    return count;
}

// Leaves the seek count, the pending stretches and the strips as they are.
void ImagePlayerDouble::ClearCommands()
{
    QMutexLocker lock(&_mutex);
    _commands.clear();
}

QList<DeviceFrame> ImagePlayerDouble::Strips() const
{
    QMutexLocker lock(&_mutex);
    return _strips;
}

void ImagePlayerDouble::FailNextSeek(ControlFrameType type, int code)
{
    QMutexLocker lock(&_mutex);
    _failType = type;
    _failCode = code;
}

void ImagePlayerDouble::Report(int code)
{
    emit ErrorOccurred(ErrorHandler(this, code, QStringLiteral("scripted player failure"), true));
}

} // namespace Test
