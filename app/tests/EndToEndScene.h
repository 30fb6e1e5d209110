#pragma once

// What the end-to-end run knows of the simulated camera's picture and of the
// measurement, worked out here from the scene's layout and the distance rule
// rather than taken from the program.

#include "SimulatedScene.h"

#include <QList>
#include <QPoint>

#include <algorithm>
#include <cmath>

namespace EndToEnd
{

// The picture the camera module sets up at its start: 800 × 400 at 20 frames a
// second, one frame every 50 ms.
constexpr int FrameWidth = 800;
constexpr int FrameHeight = 400;
constexpr qint64 FramePeriod = 50000;

// Places in the simulated camera's picture of the size the program runs it at,
// from the scene's layout: the board from 45 % to 55 % of the width, the ground
// line at 70 % of the height, and a foot 1/12 of the width wide and 1/16 of the
// height tall that lands centred on the board. One frame before landing the foot
// is a foot height higher, so a detection band of the landed foot's rows first
// sees it on the landing frame.
class Scene
{
public:
    Scene(int width, int height) : _width(width), _height(height) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    int LandedTop() const { return Ground() - FootHeight(); }
    int LandedBottom() const { return Ground() - 1; }
    int BoardLeft() const { return _width * 45 / 100; }
    int BoardRight() const { return _width * 55 / 100; }

    // Four calibration clicks in the order the prompts ask for them: the reference
    // line along the board's far edge (slightly slanted, as a camera beside the
    // board sees it), then the scale line out in the sand pit; together they span
    // the rows of the landed foot, the detection band.
    QList<QPoint> CalibrationClicks() const
    {
        const int far = BoardRight() + _width / 4;
        return {QPoint(BoardRight(), LandedTop()), QPoint(BoardRight() + 2, LandedBottom()),
                QPoint(far, LandedBottom()), QPoint(far - 2, LandedTop())};
    }
    // A point on the track before the board, and the landed foot's toe.
    QPoint TrackPoint() const { return QPoint(BoardLeft() - _width / 20, (LandedTop() + LandedBottom()) / 2); }
    QPoint FootToe() const
    {
        return QPoint(Hv::Gige::Sim::SimulatedScene::FootColumn(_width) + FootWidth() / 2 - 3,
                      Hv::Gige::Sim::SimulatedScene::FootRow(_height));
    }
    // Pixels on the track, the board and the sand, clear of lane lines and foot.
    QPoint OnTrack() const { return QPoint(_width / 5, _height * 2 / 5); }
    QPoint OnBoard() const { return QPoint(_width / 2, _height * 2 / 5); }
    QPoint InSand() const { return QPoint(_width * 4 / 5, _height * 2 / 5); }

private:
    int Ground() const { return _height * 70 / 100; }
    int FootHeight() const { return std::max(2, _height / 16); }
    int FootWidth() const { return std::max(4, _width / 12); }

    int _width;
    int _height;
};

// The known distance between the two lines.
constexpr int CalibrationWidth = 200;

// Signed horizontal offset of (x, y) from the line through a and b: the products
// in integers, the rest in double, cut toward zero at the end.
inline int OffsetFromLine(const QPoint& a, const QPoint& b, int x, int y)
{
    const int dx = b.x() - a.x();
    const int dy = b.y() - a.y();
    const double length = std::sqrt(double(dx * dx + dy * dy));
    const int num = b.x() * a.y() - b.y() * a.x() - dx * y + dy * x;
    return int(((num / length) * length) / dy);
}

// The take-off distance of a click: its offset from the reference line, scaled by
// the width over the scale line's offset at the same row, sign reversed.
inline int Distance(const QList<QPoint>& points, int x, int y, int width = CalibrationWidth)
{
    const QPoint& p2 = points.at(2);
    const QPoint& p3 = points.at(3);
    const int d = OffsetFromLine(points.at(0), points.at(1), x, y);
    const int xs = int((double(y - p2.y()) / double(p3.y() - p2.y())) * double(p3.x() - p2.x()) + p2.x());
    const int s = OffsetFromLine(points.at(0), points.at(1), xs, y);
    return int((double(width * d) / double(s)) * -1.0);
}

} // namespace EndToEnd
