#pragma once

#include "hvcore_export.h"

#include "entity/ControlFrame.h"
#include "entity/DeviceMeta.h"
#include "enum/ModuleStatus.h"
#include "tool/CalibrationSet.h"

#include <QMutex>
#include <QObject>

#include <optional>

namespace Hv::Tool
{

using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceMeta;
using Hv::Enum::ModuleStatus;

// Turns four clicked points into a calibration and afterwards a clicked point
// into a take-off distance. Lives on the controller thread with its section.
//
// The controller thread is the only writer. The window reads the status and the
// calibration lines directly from the GUI thread, so the status and the point list
// are written, and read for those getters, under a lock; signals are emitted with
// the lock released, since their receivers may call back into the getters.
class HVCORE_EXPORT Calculator : public QObject
{
    Q_OBJECT

public:
    // Stored as "Result" when a measurement has no defined value: a reference or
    // scale line whose two points share a picture row (equal points included), a
    // row where the scale line's offset is 0, the uncollected fresh points of a
    // replaced calibration, or a step whose value does not fit a 32-bit integer.
    // It is the scoreboard's empty-board value: such a result is never sent, and
    // the window says that no distance can be measured there.
    static constexpr int NoResult = -10000;

    explicit Calculator(QObject* parent = nullptr);
    ~Calculator() override;

    void SetSettings(ControlFrame settings);
    void Calibrate(ControlFrame settings);
    void Calculate(ControlFrame click);
    void SetCalibrationPoints(DeviceMeta points);
    DeviceMeta GetCalibrationPoints() const;
    void Reset();
    ModuleStatus GetStatus() const;

signals:
    void NewCalibrationSlot(ControlFrame slot);
    void NewCalibrationResult(ControlFrame slot);
    void CurrentCalibrationSlot(ControlFrame slot);
    void StatusChanged(ModuleStatus status);

public slots:
    void OnNewCalibrationPoint(ControlFrame point);

private:
    bool Validate() const;
    // Signed horizontal offset of (x, y) from the reference line; empty when it has
    // no defined integer value.
    std::optional<int> CalculateOffset(int x, int y) const;
    int PointValue(int index, const char* key) const;
    void SetStatus(ModuleStatus status);

    ModuleStatus _status = ModuleStatus::Offline;
    CalibrationSet _points;
    int _offset = 0;
    int _width = 0;
    int _height = 0;

    mutable QMutex _lock;
};

} // namespace Hv::Tool
