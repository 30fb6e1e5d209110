#pragma once

#include "hvcore_export.h"

#include "entity/DeviceFrame.h"
#include "enum/VideoRotation.h"

#include <QList>
#include <QMutex>
#include <QObject>

namespace Hv::Tool
{

// Joins line-scan frames into one strip picture (kind 2): frames are kept in the
// order of their first line time, at most LineCap image lines in all, and on
// request laid side by side, each turned a quarter turn counter-clockwise, so
// that every frame's lines become the next columns of the strip.
//
// A line frame is width x lines pixels with one timestamp per line. Frames are
// held by sharing their pixels, never copied when added.
//
// AddFrame, Clear, Count and GetDiafilm each hold the lock for their whole run:
// frames may be added on one thread while strips are read on another.
// SetParameters is not locked; it belongs to the thread that sets the strip up.
class HVCORE_EXPORT Diafilmer : public QObject
{
    Q_OBJECT

public:
    // Most lines kept; 0 would mean no cap.
    static constexpr int LineCap = 2500;

    Diafilmer();
    ~Diafilmer() override;

    // Inserts the frame by its first line time (a time already held drops it), then
    // removes the oldest frames while more than LineCap lines are held: the frame
    // just added can be the one removed. A frame without any timestamp has no place
    // in the order and is not added.
    void AddFrame(Hv::Entity::DeviceFrame frame);
    void Clear();
    // Lines held, not frames.
    int Count();
    // The strip: with no frames, a default frame with the single timestamp 0.
    // Throws the integer 1, writing nothing, when a held frame is no line frame
    // that fits the strip (width other than the oldest frame's, height other than
    // its timestamp count, size other than width x height x 3, or no pixels), or
    // when the rotation is none of the four.
    Hv::Entity::DeviceFrame GetDiafilm();
    // The width and height do not shape the strip: it takes the frames' own.
    void SetParameters(Hv::Entity::VideoRotation rotation, int width, int height, bool lineTiming);

private:
    // Ordered insertion; returns whether the frame was added.
    bool AppendFrame(const Hv::Entity::DeviceFrame& frame);
    void FillSlides(Hv::Entity::DeviceFrame& diafilm, QList<Hv::Entity::DeviceFrame>& frames);
    void FillSlidesCounterClockwise90(Hv::Entity::DeviceFrame& diafilm,
                                      QList<Hv::Entity::DeviceFrame>& frames);
    void FillSlidesMirror(Hv::Entity::DeviceFrame& diafilm, QList<Hv::Entity::DeviceFrame>& frames);
    void FillTiming(Hv::Entity::DeviceFrame& diafilm, QList<Hv::Entity::DeviceFrame>& frames);

    QList<Hv::Entity::DeviceFrame> _frames;
    QMutex _lock;
    Hv::Entity::VideoRotation _rotation = Hv::Entity::VideoRotation::CounterClockwise90;
    bool _lineTiming = false;
    int _bytesPerPixel = 3;
    int _lineCount = 0;
    int _lineCap = LineCap;
};

} // namespace Hv::Tool
