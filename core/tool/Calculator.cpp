#include "tool/Calculator.h"

#include "entity/DeviceMetaLine.h"

#include <QMutexLocker>

#include <cmath>

namespace Hv::Tool
{

namespace
{

// Coordinates are added and multiplied as 32-bit signed integers. Loaded values
// are not checked, so a sum or product past the range wraps as the hardware does
// instead of overflowing.
int Add32(int a, int b)
{
    return static_cast<int>(static_cast<quint32>(a) + static_cast<quint32>(b));
}

int Sub32(int a, int b)
{
    return static_cast<int>(static_cast<quint32>(a) - static_cast<quint32>(b));
}

int Mul32(int a, int b)
{
    return static_cast<int>(static_cast<quint32>(a) * static_cast<quint32>(b));
}

// Cut toward zero; empty for NaN, infinity and values outside the integer range,
// whose conversion would be undefined.
std::optional<int> CutToInt(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

Calculator::Calculator(QObject* parent) : QObject(parent) {}

Calculator::~Calculator() = default;

void Calculator::SetSettings(ControlFrame settings)
{
    const int offset = settings.Data.GetInt("Offset");
    const int width = settings.Data.GetInt("Width");
    const int height = settings.Data.GetInt("Height");
    _offset = offset;
    _width = width;
    _height = height;

    CalibrationSet points = CalibrationSet::GetRectangularSet(offset, width, height);
    QMutexLocker lock(&_lock);
    _points = std::move(points);
}

void Calculator::Calibrate(ControlFrame settings)
{
    SetStatus(ModuleStatus::InProgress);
    SetSettings(settings);

    ControlFrame first;
    {
        QMutexLocker lock(&_lock);
        first = _points[0];
    }
    emit NewCalibrationSlot(first);
}

void Calculator::OnNewCalibrationPoint(ControlFrame point)
{
    const int x = point.Data.GetInt("X");
    const int y = point.Data.GetInt("Y");

    ControlFrame collected;
    ControlFrame next;
    bool hasNext = false;
    {
        QMutexLocker lock(&_lock);
        int index = 0;
        while (index < _points.GetCount() && _points[index].Data.GetBool("Collected", false))
            ++index;
        // A direct call after the last point (or before any settings) has no point to fill.
        if (index >= _points.GetCount())
            return;

        ControlFrame& target = _points[index];
        target.Data.Add("Collected", 1);
        target.Data.Add("PointX", x);
        target.Data.Add("PointY", y);
        collected = target;

        hasNext = index + 1 < _points.GetCount();
        if (hasNext)
            next = _points[index + 1];
    }

    emit CurrentCalibrationSlot(collected);
    if (hasNext)
        emit NewCalibrationSlot(next);
    else
        SetStatus(ModuleStatus::Ready);
}

void Calculator::Calculate(ControlFrame click)
{
    if (GetStatus() == ModuleStatus::Offline)
        return;

    const int x = click.Data.GetInt("X");
    const int y = click.Data.GetInt("Y");

    std::optional<int> result;
    const std::optional<int> d = CalculateOffset(x, y);
    if (d)
    {
        // The scale line's x at row y.
        const int p2x = PointValue(2, "PointX");
        const int p2y = PointValue(2, "PointY");
        const int p3x = PointValue(3, "PointX");
        const int p3y = PointValue(3, "PointY");
        const int rise = Sub32(p3y, p2y);
        std::optional<int> xs;
        if (rise != 0)
            xs = CutToInt((static_cast<double>(Sub32(y, p2y)) / static_cast<double>(rise)) *
                              static_cast<double>(Sub32(p3x, p2x)) +
                          static_cast<double>(p2x));

        const std::optional<int> s = xs ? CalculateOffset(*xs, y) : std::nullopt;
        if (s && *s != 0)
            result = CutToInt(
                ((static_cast<double>(_width) * static_cast<double>(*d)) / static_cast<double>(*s)) * (-1.0));
    }

    click.Data.Add("Result", result.value_or(NoResult));
    emit NewCalibrationResult(click);
}

void Calculator::SetCalibrationPoints(DeviceMeta points)
{
    // Only an empty list or the two lines (reference, then scale) occur; anything
    // else is taken as empty.
    if (points.Items.size() != 2)
        return;

    const Hv::Entity::DeviceMetaLine reference(points.Items[0]);
    const Hv::Entity::DeviceMetaLine scale(points.Items[1]);
    const int values[4][2] = {
        {reference.X0, reference.Y0},
        {reference.X1, reference.Y1},
        {scale.X0, scale.Y0},
        {scale.X1, scale.Y1},
    };

    {
        QMutexLocker lock(&_lock);
        // The caller gives the settings first, so the four rectangular points are
        // there; without them there is nothing to load into.
        if (_points.GetCount() < 4)
            return;
        for (int index = 0; index < 4; ++index)
        {
            ControlFrame& point = _points[index];
            point.Data.Add("Collected", 1);
            point.Data.Add("PointX", values[index][0]);
            point.Data.Add("PointY", values[index][1]);
        }
    }
    SetStatus(ModuleStatus::Ready);
}

DeviceMeta Calculator::GetCalibrationPoints() const
{
    DeviceMeta meta;
    meta.Source = "Calculator";

    CalibrationSet points;
    {
        QMutexLocker lock(&_lock);
        if (_status != ModuleStatus::Ready || _points.GetCount() < 4)
            return meta;
        points = _points;
    }

    struct Line
    {
        const char* name;
        int category;
        int first;
        int second;
    };
    const Line lines[] = {{"Reference", 1, 0, 1}, {"Scale", 2, 2, 3}};
    for (const Line& line : lines)
    {
        Hv::Entity::DeviceMetaLine item;
        item.Name = QString::fromLatin1(line.name);
        item.Type = 3;
        item.Category = line.category;
        item.X0 = points[line.first].Data.GetInt("PointX");
        item.Y0 = points[line.first].Data.GetInt("PointY");
        item.X1 = points[line.second].Data.GetInt("PointX");
        item.Y1 = points[line.second].Data.GetInt("PointY");
        meta.Items.append(item);
    }
    return meta;
}

void Calculator::Reset()
{
    SetStatus(ModuleStatus::Offline);
}

ModuleStatus Calculator::GetStatus() const
{
    QMutexLocker lock(&_lock);
    return _status;
}

bool Calculator::Validate() const
{
    return true;
}

std::optional<int> Calculator::CalculateOffset(int x, int y) const
{
    const int p0x = PointValue(0, "PointX");
    const int p0y = PointValue(0, "PointY");
    const int p1x = PointValue(1, "PointX");
    const int p1y = PointValue(1, "PointY");

    const int dx = Sub32(p1x, p0x);
    const int dy = Sub32(p1y, p0y);
    const double length = std::sqrt(static_cast<double>(Add32(Mul32(dx, dx), Mul32(dy, dy))));
    const int num = Add32(Sub32(Sub32(Mul32(p1x, p0y), Mul32(p1y, p0x)), Mul32(dx, y)), Mul32(dy, x));

    // A line along one row (or two equal points) gives no offset. A length that is
    // not positive can only come from wrapped absurd coordinates.
    if (dy == 0 || !(length > 0.0))
        return std::nullopt;

    // The way through the length is kept: it decides the last bit of some quotients.
    const double quotient = num / length;
    const double scaled = quotient * length;
    return CutToInt(scaled / static_cast<double>(dy));
}

int Calculator::PointValue(int index, const char* key) const
{
    // Only the controller thread writes the points, and this runs on it.
    if (index >= _points.GetCount())
        return 0;
    return _points[index].Data.GetInt(key);
}

void Calculator::SetStatus(ModuleStatus status)
{
    {
        QMutexLocker lock(&_lock);
        _status = status;
    }
    emit StatusChanged(status);
}

} // namespace Hv::Tool
