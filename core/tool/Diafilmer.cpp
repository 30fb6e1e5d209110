#include "tool/Diafilmer.h"

#include "tool/Converter.h"

#include <QMutexLocker>

#include <limits>

namespace Hv::Tool
{

using Hv::Entity::DeviceFrame;
using Hv::Entity::VideoRotation;

Diafilmer::Diafilmer() = default;

Diafilmer::~Diafilmer() = default;

void Diafilmer::AddFrame(DeviceFrame frame)
{
    QMutexLocker locker(&_lock);
    if (!AppendFrame(frame))
        return;
    while (_lineCap != 0 && _lineCount > _lineCap && !_frames.isEmpty())
        _lineCount -= _frames.takeFirst().Timestamps.size();
}

void Diafilmer::Clear()
{
    QMutexLocker locker(&_lock);
    _frames.clear();
    _lineCount = 0;
}

int Diafilmer::Count()
{
    QMutexLocker locker(&_lock);
    return _lineCount;
}

DeviceFrame Diafilmer::GetDiafilm()
{
    // A locker, not lock and unlock: the integer 1 thrown below must release it.
    QMutexLocker locker(&_lock);
    DeviceFrame diafilm;
    if (_frames.isEmpty())
    {
        diafilm.Timestamps.append(0);
        return diafilm;
    }
    FillSlides(diafilm, _frames);
    FillTiming(diafilm, _frames);
    return diafilm;
}

void Diafilmer::SetParameters(VideoRotation rotation, int, int, bool lineTiming)
{
    _rotation = rotation;
    _lineTiming = lineTiming;
}

bool Diafilmer::AppendFrame(const DeviceFrame& frame)
{
    if (frame.Timestamps.isEmpty())
        return false;
    const quint64 time = frame.Timestamps.first();
    if (_frames.isEmpty() || _frames.last().Timestamps.first() < time)
    {
        _frames.append(frame);
    }
    else
    {
        int position = 0;
        for (; position < _frames.size(); ++position)
        {
            const quint64 held = _frames.at(position).Timestamps.first();
            if (held == time)
                return false;
            if (held > time)
                break;
        }
        _frames.insert(position, frame);
    }
    _lineCount += frame.Timestamps.size();
    return true;
}

void Diafilmer::FillSlides(DeviceFrame& diafilm, QList<DeviceFrame>& frames)
{
    const int rotation = static_cast<int>(_rotation);
    if (rotation < static_cast<int>(VideoRotation::NoRotation) ||
        rotation > static_cast<int>(VideoRotation::Mirror))
        throw 1;

    // Every frame is checked before the strip is even allocated: the rotation writes
    // each frame's lines into the strip's columns, and a frame that is no line frame
    // of the strip's height (an area-scan picture carries one timestamp for many
    // rows) would be written past the strip's rows.
    const int width = frames.first().Width;
    if (width <= 0)
        throw 1;
    for (const DeviceFrame& frame : frames)
    {
        if (frame.Width != width || frame.Height != frame.Timestamps.size() ||
            qint64(frame.Size) != qint64(frame.Width) * frame.Height * _bytesPerPixel ||
            frame.GetPixels() == nullptr)
            throw 1;
    }
    const qint64 size = qint64(width) * _lineCount * _bytesPerPixel;
    if (size <= 0 || size > std::numeric_limits<int>::max())
        throw 1;

    diafilm.Kind = 2;
    diafilm.Size = static_cast<int>(size);
    if (!diafilm.InitializeFrame())
        throw 1;

    switch (_rotation)
    {
    case VideoRotation::CounterClockwise90:
        FillSlidesCounterClockwise90(diafilm, frames);
        break;
    case VideoRotation::Mirror:
        FillSlidesMirror(diafilm, frames);
        break;
    default:
        // Allocated, nothing laid in.
        break;
    }
}

void Diafilmer::FillSlidesCounterClockwise90(DeviceFrame& diafilm, QList<DeviceFrame>& frames)
{
    diafilm.Height = frames.first().Width;
    diafilm.Width = _lineCount;
    // Each frame starts at the column after the previous frame's last line.
    qsizetype position = 0;
    for (const DeviceFrame& frame : frames)
    {
        Converter::RotateFrameCounterClockwise90(diafilm.GetPixels() + position, diafilm.Width,
                                                 diafilm.Height, frame.GetPixels(), frame.Width,
                                                 frame.Height);
        position += qsizetype(frame.Timestamps.size()) * _bytesPerPixel;
    }
}

void Diafilmer::FillSlidesMirror(DeviceFrame&, QList<DeviceFrame>&) {}

void Diafilmer::FillTiming(DeviceFrame& diafilm, QList<DeviceFrame>& frames)
{
    if (!_lineTiming)
    {
        diafilm.Timestamps.append(frames.first().Timestamps.first());
        return;
    }
    for (const DeviceFrame& frame : frames)
        diafilm.Timestamps.append(frame.Timestamps);
}

} // namespace Hv::Tool
