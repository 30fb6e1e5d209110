#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"

#include "exception/SelectionHandler.h"

#include <QString>

namespace Hv::Controller
{
class GenericController;

namespace Section
{

// What the sections that follow a timing master learn from its messages: how
// regularly they arrive (the time-out after which a frame counts as late), and
// which Corvisk status codes are news.
//
// The learning is 64-bit: a 32-bit sum overflows once the mean interval passes
// 21 s, and a 32-bit interval wraps after 35 minutes.
class HVCORE_EXPORT MasterWatch
{
public:
    // Frames counted before the time-out is fixed.
    static constexpr qint64 CountLimit = 100;
    // The status code no Corvisk message carries: marks an arrival whose own message was lost.
    static constexpr qint32 MissingArrivalCode = 999999999;

    static constexpr qint32 CorviskIdle = 512;
    static constexpr qint32 CorviskReady = 1024;
    static constexpr qint32 CorviskRunning = 2048;
    static constexpr qint32 CorviskRunningAgain = 18432;
    static constexpr qint32 CorviskArrival = 6144;
    static constexpr qint32 CorviskArrivalAgain = 22528;

    // Takes the frame's arrival time (microseconds): learns its interval until the
    // time-out is fixed, then answers whether the frame came later than the time-out.
    // A frame stamped 0, or not after the previous one (a clock set back), is neither
    // learned nor late.
    bool IsLate(qint64 time);
    // Learns anew; the previous frame's time is kept, so the first interval counted
    // is the one since the last frame before.
    void Restart();

    bool IsCalibrated() const { return _calibrated; }
    // Microseconds; 0 until calibrated.
    qint64 GetTimeout() const { return _calibrated ? _timeout : 0; }

    // Reads a Corvisk status message against what the previous ones left and returns
    // the code to act on: 0 for nothing new, MissingArrivalCode when the arrival count
    // moved while the status stayed (traced). A message whose "Status" or "Arrivals"
    // cannot be read changes nothing. Idle and ready clear the arrival count.
    static qint32 TakeCorviskStatus(const Hv::Entity::Bucket& message, qint32& lastCode, qint32& arrivalCount);

    // Puts the choice to the operator through the controller and returns it, or the
    // empty text when cancelled. A question asked while another one still waits on this
    // thread, or one that nobody is connected to answer, is cancelled at once: the wait
    // serves the thread's events, and must neither nest nor last for ever.
    static QString AskOperator(GenericController* controller, const Hv::Exception::SelectionHandler& selection);

    // The system beep, sounded on the GUI thread; nothing without a GUI application.
    static void Beep();

private:
    bool _calibrated = false;
    qint64 _countLimit = CountLimit;
    qint64 _messageCount = 0;
    qint64 _previousTime = 0;
    qint64 _intervalSum = 0;
    qint64 _timeout = 0;
};

} // namespace Section
} // namespace Hv::Controller
