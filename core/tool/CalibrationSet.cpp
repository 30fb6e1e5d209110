#include "tool/CalibrationSet.h"

#include <QObject>

namespace Hv::Tool
{

CalibrationSet::CalibrationSet() = default;

CalibrationSet::CalibrationSet(const CalibrationSet& other) = default;

CalibrationSet::CalibrationSet(CalibrationSet&& other) noexcept = default;

CalibrationSet& CalibrationSet::operator=(const CalibrationSet& other) = default;

CalibrationSet& CalibrationSet::operator=(CalibrationSet&& other) noexcept = default;

CalibrationSet::~CalibrationSet() = default;

CalibrationSet CalibrationSet::GetRectangularSet(int offset, int width, int height)
{
    // The corners follow the rectangle's edge in turn, so the top scaling point
    // lies at the bottom edge and the bottom scaling point at the top one.
    struct Corner
    {
        QString name;
        int x;
        int y;
    };
    // Settings come from outside; a sum past the integer range wraps instead of overflowing.
    const int scaleX = static_cast<int>(static_cast<quint32>(offset) + static_cast<quint32>(width));
    const Corner corners[] = {
        {QObject::tr("Top reference point"), offset, 0},
        {QObject::tr("Bottom reference point"), offset, height},
        {QObject::tr("Top scaling point"), scaleX, height},
        {QObject::tr("Bottom scaling point"), scaleX, 0},
    };

    CalibrationSet set;
    int index = 0;
    for (const Corner& corner : corners)
    {
        Hv::Entity::ControlFrame point;
        point.Data.Add("Name", corner.name);
        point.Data.Add("Collected", 0);
        point.Data.Add("X", corner.x);
        point.Data.Add("Y", corner.y);
        point.Data.Add("Index", index++);
        set.Append(point);
    }
    return set;
}

} // namespace Hv::Tool
