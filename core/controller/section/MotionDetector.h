#pragma once

#include "hvcore_export.h"

#include "entity/DeviceFrame.h"

#include <QPoint>
#include <QVector>
#include <QtGlobal>

#include <array>

namespace Hv::Controller::Section
{

// Watches the band of the picture between the highest and the lowest calibration
// point for motion. It learns a background brightness for a grid of sample
// points (every 20th pixel across the camera's width, every 13th row of the
// band), then counts per frame the samples that differ from it by more than the
// threshold. A motion starts on the first frame whose changed count exceeds the
// amount (in percent of the samples read) while armed and enabled, and ends, also
// disarming, on the first later frame that no longer does, or once detection is
// switched off: one motion, one clip.
//
// Frames come from cameras and files, so nothing is read outside a frame: a
// sample outside the frame's width, height or bytes is left out of that frame,
// and the counts are over the samples actually read.
//
// Plain data, no locking: the camera section owns it and drives it from its own
// thread.
class HVCORE_EXPORT MotionDetector
{
public:
    // What one frame gave.
    struct Report
    {
        // The armed flag after this frame.
        bool armed = false;
        quint8 meanDifference = 0;
        // Changed samples in percent.
        double share = 0.0;
        // Samples read from this frame.
        int samplesRead = 0;
        bool started = false;
        bool ended = false;
    };

    // Frames learned before detecting; also the divisor of the background sums.
    static constexpr int FramesNeeded = 20;
    static constexpr int ColumnStep = 20;
    static constexpr int RowStep = 13;
    // Rows outside the picture heights a camera can have; the band is cut to them.
    static constexpr int LowestRow = 0;
    static constexpr int HighestRow = 9999;

    MotionDetector();

    // Region points 0 to 3; other indices are ignored.
    void SetRegionPoint(int index, int x, int y);
    QPoint GetRegionPoint(int index) const;

    // Builds the grid over the band of the region points and restarts learning,
    // the columns spanning the camera's picture width. Armed and in motion stay.
    void BuildGrid(int cameraWidth);
    // Stops detection until the grid is built again (a calibration is being clicked).
    void SuspendGrid();
    // Learns the background again from the next frames; the grid stays.
    void RestartLearning();
    // Drops the grid, the samples and the background.
    void CleanUp();

    Report Process(const Hv::Entity::DeviceFrame& frame);

    void ToggleArmed() { _armed = !_armed; }
    void SetArmed(bool armed) { _armed = armed; }
    bool IsArmed() const { return _armed; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool IsEnabled() const { return _enabled; }
    void SetThreshold(quint8 threshold) { _threshold = threshold; }
    quint8 GetThreshold() const { return _threshold; }
    void SetAmount(double percent) { _amount = percent; }
    double GetAmount() const { return _amount; }
    // Share and mean difference back to 0.
    void ResetStatus();

    bool IsGridReady() const { return _gridReady; }
    bool IsInMotion() const { return _inMotion; }
    int GetFramesLearned() const { return _framesLearned; }
    double GetShare() const { return _share; }
    quint8 GetMeanDifference() const { return _meanDifference; }
    // Column by column: all rows of column 0 first.
    const QVector<QPoint>& GetSamples() const { return _samples; }

private:
    bool _armed = false;
    bool _enabled = false;
    std::array<QPoint, 4> _region{};
    QVector<QPoint> _samples;
    bool _gridReady = false;
    QVector<int> _sums;
    int _framesLearned = 0;
    int _framesNeeded = FramesNeeded;
    bool _inMotion = false;
    quint8 _threshold = 35;
    double _amount = 10.0;
    double _share = 0.0;
    quint8 _meanDifference = 0;

    // Byte offsets of the samples for the frame geometry last seen, -1 for a sample
    // that frame does not hold; rebuilt only when the geometry changes.
    QVector<qint64> _offsets;
    int _offsetsWidth = -1;
    int _offsetsHeight = -1;
    qint64 _offsetsBytes = -1;
    void PlaceSamples(int width, int height, qint64 bytes);
};

} // namespace Hv::Controller::Section
