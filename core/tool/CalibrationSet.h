#pragma once

#include "hvcore_export.h"

#include "entity/ControlFrame.h"

#include <QList>

namespace Hv::Tool
{

// The four calibration points of the calculator, in point order: 0 and 1 on the
// reference line, 2 and 3 on the scale line. Copies share the list until one of
// them changes it; the points themselves are ControlFrames, so a copied point
// still shares its data Bucket with the point it was copied from.
class HVCORE_EXPORT CalibrationSet
{
public:
    CalibrationSet();
    CalibrationSet(const CalibrationSet& other);
    CalibrationSet(CalibrationSet&& other) noexcept;
    CalibrationSet& operator=(const CalibrationSet& other);
    CalibrationSet& operator=(CalibrationSet&& other) noexcept;
    ~CalibrationSet();

    // Four fresh, uncollected points on the corners of the calibration rectangle,
    // each with its prompt for the operator.
    static CalibrationSet GetRectangularSet(int offset, int width, int height);

    int GetCount() const { return _points.size(); }
    bool IsEmpty() const { return _points.isEmpty(); }
    void Append(const Hv::Entity::ControlFrame& point) { _points.append(point); }

    // The index must be below GetCount(). The writing form detaches a shared list.
    const Hv::Entity::ControlFrame& operator[](int index) const { return _points.at(index); }
    Hv::Entity::ControlFrame& operator[](int index) { return _points[index]; }

private:
    QList<Hv::Entity::ControlFrame> _points;
};

} // namespace Hv::Tool
