#pragma once

// Operator actions and calibration lines for the measurement tests.

#include "entity/ControlFrame.h"
#include "entity/DeviceMeta.h"
#include "entity/DeviceMetaLine.h"

#include <QPoint>

namespace Test
{

// A click (or another action) on a frame view at image coordinates x, y.
inline Hv::Entity::ControlFrame MakeAction(int x, int y,
                                           Hv::Entity::ControlFrameType type = Hv::Entity::ControlFrameType::Click)
{
    Hv::Entity::ControlFrame frame;
    frame.Type = type;
    frame.Data.Add("X", x);
    frame.Data.Add("Y", y);
    return frame;
}

inline Hv::Entity::DeviceMetaLine MakeLine(const QString& name, int category, QPoint first, QPoint second)
{
    Hv::Entity::DeviceMetaLine line;
    line.Add("Name", name);
    line.Add("Type", 3);
    line.Add("Category", category);
    line.Add("X0", first.x());
    line.Add("Y0", first.y());
    line.Add("X1", second.x());
    line.Add("Y1", second.y());
    return line;
}

// The calibration as the calculator exports it: the reference line, then the scale line.
inline Hv::Entity::DeviceMeta MakeLines(QPoint p0, QPoint p1, QPoint p2, QPoint p3)
{
    Hv::Entity::DeviceMeta meta;
    meta.Source = "Calculator";
    meta.Items.append(MakeLine("Reference", 1, p0, p1));
    meta.Items.append(MakeLine("Scale", 2, p2, p3));
    return meta;
}

// The worked example: a vertical reference line at x 100, a vertical scale line at
// x 300; with a width of 200 between them one pixel measures one unit.
inline Hv::Entity::DeviceMeta ExampleLines()
{
    return MakeLines({100, 0}, {100, 1000}, {300, 1000}, {300, 0});
}

} // namespace Test
