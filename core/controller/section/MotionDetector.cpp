/*
 * Keeps a running brightness sum per sample point and turns the number of samples that stray from
 * it into the start and end of a motion. Region points take effect at the next BuildGrid, which
 * lays out the samples and zeroes the sums; Process then adds the first 20 usable frames to the
 * sums and judges those after them. _samples, _sums and _offsets are matched by index. SuspendGrid
 * and CleanUp silence Process until BuildGrid runs again.
 */
#include "controller/section/MotionDetector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Hv::Controller::Section
{

namespace
{
// No picture is wider than a camera's widest setting; the grid never spans more.
constexpr int WidestPicture = 10000;
} // namespace

MotionDetector::MotionDetector() = default;

void MotionDetector::SetRegionPoint(int index, int x, int y)
{
    if (index < 0 || index >= static_cast<int>(_region.size()))
        return;
    _region[static_cast<size_t>(index)] = QPoint(x, y);
}

QPoint MotionDetector::GetRegionPoint(int index) const
{
    if (index < 0 || index >= static_cast<int>(_region.size()))
        return QPoint();
    return _region[static_cast<size_t>(index)];
}

void MotionDetector::BuildGrid(int cameraWidth)
{
    _gridReady = false;
    _samples.clear();
    _sums.clear();
    _framesLearned = 0;
    // Forces PlaceSamples to rebuild: the new grid may have as many samples as the old one, and
    // the size check alone would then keep stale offsets.
    _offsetsWidth = -1;

    int top = _region[0].y();
    int bottom = top;
    for (const QPoint& point : _region)
    {
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y());
    }
    // Points come from clicks and stored files: the band never leaves the rows a picture can have.
    top = std::clamp(top, LowestRow, HighestRow);
    bottom = std::clamp(bottom, LowestRow, HighestRow);
    const int width = std::clamp(cameraWidth, 0, WidestPicture);

    const int columns = (width + ColumnStep - 1) / ColumnStep;
    // A partial step still gets its line of samples. Width 640 gives 32 columns, and rows 100 to
    // 200 give 8 (100, 113 and so on to 191), so 256 samples; a band of no height gives none.
    const int rows = bottom > top ? (bottom - top + RowStep - 1) / RowStep : 0;
    _samples.reserve(columns * rows);
    for (int x = 0; x < width; x += ColumnStep)
        for (int y = top; y < bottom; y += RowStep)
            _samples.append(QPoint(x, y));
    _sums.fill(0, _samples.size());
    _gridReady = true;
}

void MotionDetector::SuspendGrid()
{
    _gridReady = false;
}

// Process leaves before the motion logic while it learns, so a motion under way stays open until
// detection resumes.
void MotionDetector::RestartLearning()
{
    _sums.fill(0, _samples.size());
    _framesLearned = 0;
}

void MotionDetector::CleanUp()
{
    _gridReady = false;
    _samples.clear();
    _sums.clear();
    _framesLearned = 0;
    _offsetsWidth = -1;
}

void MotionDetector::ResetStatus()
{
    _share = 0.0;
    _meanDifference = 0;
}

void MotionDetector::PlaceSamples(int width, int height, qint64 bytes)
{
    if (width == _offsetsWidth && height == _offsetsHeight && bytes == _offsetsBytes &&
        _offsets.size() == _samples.size())
        return;
    _offsets.resize(_samples.size());
    for (int i = 0; i < _samples.size(); ++i)
    {
        const QPoint& sample = _samples.at(i);
        qint64 offset = -1;
        // A sample beyond the frame's width would wrap into the next row: it is left out instead.
        if (sample.x() < width && sample.y() < height)
        {
            // Rows are packed, three bytes a pixel. In a frame 640 wide the sample (20, 100)
            // starts at (64000 + 20) * 3 = 192060.
            offset = (static_cast<qint64>(sample.y()) * width + sample.x()) * 3;
            if (offset + 3 > bytes)
                offset = -1;
        }
        _offsets[i] = offset;
    }
    _offsetsWidth = width;
    _offsetsHeight = height;
    _offsetsBytes = bytes;
}

MotionDetector::Report MotionDetector::Process(const Hv::Entity::DeviceFrame& frame)
{
    _share = 0.0;
    _meanDifference = 0;

    Report report;
    report.armed = _armed;
    if (!_gridReady || _samples.isEmpty())
        return report;

    const uchar* pixels = frame.GetPixels();
    const int width = std::max(frame.Width, 0);
    const int height = std::max(frame.Height, 0);
    // The bytes the frame really has, never more than its stated geometry.
    const qint64 bytes =
        pixels ? std::min<qint64>(std::max(frame.Size, 0), static_cast<qint64>(width) * height * 3) : 0;
    PlaceSamples(width, height, bytes);

    const int learned = _framesLearned;
    const int needed = _framesNeeded;
    const bool detecting = learned >= needed;
    // Formed first, so every sum keeps the same share of itself.
    const double keep = static_cast<double>(needed - 1) / needed;
    const int threshold = _threshold;

    const qint64* offsets = _offsets.constData();
    int* sums = _sums.data();
    const int count = _samples.size();
    quint64 total = 0;
    int changed = 0;
    int read = 0;
    for (int i = 0; i < count; ++i)
    {
        const qint64 offset = offsets[i];
        if (offset < 0)
            continue;
        const uchar* pixel = pixels + offset;
        // The weights add up to 32 and the shift divides by 32, so the result stays within 0 to
        // 255; bytes 10, 200 and 50 give 3560 >> 5 = 111.
        const int luma = (11 * pixel[0] + 16 * pixel[1] + 5 * pixel[2]) >> 5;
        ++read;
        int& sum = sums[i];
        if (detecting)
        {
            // With a sum of 2000 the background is 100, so a luma of 140 differs by 40 and counts
            // as changed at threshold 35. The sum then becomes 1900 + 140 = 2040 and the
            // background 102: a lasting change fades into it.
            const int difference = std::abs(luma - sum / needed);
            total += static_cast<quint64>(difference);
            changed += difference > threshold ? 1 : 0;
            sum = static_cast<int>(keep * sum) + luma;
        }
        else
        {
            sum += luma;
        }
    }
    report.samplesRead = read;

    // A frame that holds none of the samples (a camera event without pixels) teaches nothing.
    if (read == 0)
        return report;

    if (!detecting)
    {
        ++_framesLearned;
        return report;
    }

    _meanDifference = static_cast<quint8>(total / static_cast<quint64>(read));
    _share = changed * 100.0 / read;
    if (_enabled)
    {
        // Compared against the cut value itself, so any amount (NaN included) is well defined.
        const double limit = std::trunc(read * _amount / 100.0);
        // With 256 samples read and an amount of 10 the limit is 25, so 26 changed samples make a
        // motion.
        if (changed > limit)
        {
            // Disarming during a motion does not cut it short; it keeps a new one from starting.
            if (!_inMotion && _armed)
            {
                _inMotion = true;
                report.started = true;
            }
        }
        else if (_inMotion)
        {
            _inMotion = false;
            // The caller must arm again before another motion can start.
            _armed = false;
            report.ended = true;
        }
    }
    else if (_inMotion)
    {
        _inMotion = false;
        _armed = false;
        report.ended = true;
    }

    report.armed = _armed;
    report.meanDifference = _meanDifference;
    report.share = _share;
    return report;
}

} // namespace Hv::Controller::Section
