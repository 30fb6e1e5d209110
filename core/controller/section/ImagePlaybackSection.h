#pragma once

#include "hvcore_export.h"

#include "controller/section/ImageSegment.h"
#include "interface/PlaybackSectionInterface.h"

#include <QList>
#include <QTimer>

#include <exception>

namespace Hv::Interface
{
class ProcessorInterface;
}

namespace Hv::Controller
{
class GenericController;

namespace Section
{

// A playback section that shows, for each event time it is given, a strip of
// images cut from the recordings around that time: each event becomes a segment
// from half a second before it to half a second after it, overlapping segments
// are joined, the recordings index (and, for the file still being written, the
// recorder) tells which stretches of which files cover them, and the image player
// gets one command per stretch (type 7) and then the request for the strip (type
// 5), which comes back as a frame.
//
// The first event is shown at once; later ones wait in the list until the viewer
// seeks them by index, except one that arrives right after the newest shown.
//
// Lives on its creator's thread (its timers move with it) and never blocks it:
// where the recording has not yet reached the event, or a strip came back with
// the segment's end still being recorded, the section asks again from a
// single-shot timer. The index and the recorder are called directly, the player
// through its queued seeks. Nothing it calls may throw past it: failures become
// ErrorOccurred or a "throw" trace.
class HVCORE_EXPORT ImagePlaybackSection : public Hv::Interface::PlaybackSectionInterface
{
    Q_OBJECT

public:
    // Microseconds.
    static constexpr qint64 DefaultMargin = 500000;
    static constexpr qint64 DefaultRecordingWaitLimit = 3000000;
    // After a strip whose segment is still being recorded.
    static constexpr int RetryMilliseconds = 500;

    ImagePlaybackSection(GenericController* controller, Hv::Interface::ProcessorInterface* player,
                         Hv::Interface::ProcessorInterface* index,
                         Hv::Interface::ProcessorInterface* recorder);
    ~ImagePlaybackSection() override;
    ImagePlaybackSection(const ImagePlaybackSection&) = delete;
    ImagePlaybackSection& operator=(const ImagePlaybackSection&) = delete;

    // A view over the player's own parameters.
    Hv::Setting::VideoProcessorSettings GetParameters() override;
    Hv::Enum::ModuleStatus GetStatus() override;
    // Stops a running player; the path is not read.
    void StartPlayback(QString path) override;
    void StartPlayback() { StartPlayback(QString()); }
    // Nothing to pause or resume in a still strip.
    void PausePlayback(Hv::Entity::ControlFrame command) override;
    void ResumePlayback(Hv::Entity::ControlFrame command) override;
    // Appends an event (player idle or beyond only) and builds its strip when it is
    // the first or follows the newest one sought.
    void SeekPlaybackFrameByTime(qulonglong time) override;
    // Builds the strip of an event already listed.
    void SeekPlaybackFrameByIndex(qulonglong index) override;
    // The offset is not read.
    void SeekPlaybackFrameByTimeAndOffset(qulonglong time, int offset) override;
    void StopPlayback() override;
    // 21 brightness, 22 contrast, 1 both spacings; values cut toward zero.
    void SetParameter(Hv::Entity::Parameter parameter) override;
    void SetPlaybackBrightness(int value) override;
    void SetPlaybackContrast(int value) override;
    // Writes "SpacingBefore" and "SpacingAfter", then seeks the current time again,
    // which lists it as a further event.
    void SetPlaybackOffset(int before, int after) override;

    QList<qulonglong> GetEvents() const { return _events; }
    ImageSegments GetSegments() const { return _segments; }
    int GetCurrentIndex() const { return _currentIndex; }
    int GetHighestIndex() const { return _highestIndex; }
    quint64 GetCurrentTime() const { return _currentTime; }
    // A strip is to be built again later: the recording had not reached the event, or
    // it was still growing past the last strip.
    bool IsRebuildPending() const { return _retryTimer.isActive() || _recordingWaitTimer.isActive(); }

signals:
    void AddSegmentByTimeRetry(qulonglong timestamp);

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame frame);
    void OnParametersChanged(Hv::Entity::Bucket parameters);
    void OnStatusChanged(Hv::Enum::ModuleStatus status);
    void OnErrorOccurred(Hv::Exception::ErrorHandler error);
    // Builds the event's segment again, unless the viewer has moved to another event.
    void OnAddSegmentByTimeRetry(qulonglong timestamp);

protected:
    // Merges a segment into the list ordered by start: an entry that the segment
    // overlaps or touches becomes their union and takes in every later entry it then
    // reaches. A segment with the times of an entry whose file is unknown (or the same
    // file) is dropped.
    static void GroupSegments(ImageSegments& segments, const ImageSegment& segment);

private:
    void AddSegmentByTime(qulonglong time);
    void AddSegment(ImageSegment segment);
    ImageSegments GetSegmentsFiles(const ImageSegments& segments);
    ImageSegments GetSegmentFiles(const ImageSegment& segment);
    Hv::Setting::VideoFileParameters GetRecordingFile(const ImageSegment& segment);
    void MakeDiafilm(const ImageSegments& files);
    void AddSegments(const ImageSegments& files);
    void AddEvents(Hv::Entity::DeviceFrame frame, const QList<qulonglong>& events);
    void UpdateParameters();
    void RequestResult();

    // Clears the segments, resumes the player and builds the segment of event index.
    void ShowEvent(int index);
    void OnRecordingWaitTimeout();
    // Traces what was thrown on the "throw" channel and makes an error record of it.
    Hv::Exception::ErrorHandler TraceError(std::exception_ptr error, const QString& where);
    void ReportError(std::exception_ptr error, const QString& where);

    GenericController* _controller;
    Hv::Interface::ProcessorInterface* _player;
    Hv::Interface::ProcessorInterface* _index;
    Hv::Interface::ProcessorInterface* _recorder;

    quint64 _currentTime = 0;
    quint64 _marginBefore = DefaultMargin;
    quint64 _marginAfter = DefaultMargin;
    qint64 _recordingWaitLimit = DefaultRecordingWaitLimit;
    int _highestIndex = 0;
    int _currentIndex = 0;
    ImageSegments _segments;
    QList<qulonglong> _events;
    quint64 _lastEventTime = 0;
    bool _recorderAsked = false;
    bool _endMissing = false;

    // The recording had not reached the event when its file was sought: how long to
    // give it (microseconds, 0 for no wait), and whether this build already waited.
    qint64 _recordingWait = 0;
    bool _recordingWaited = false;
    QTimer _recordingWaitTimer;
    quint64 _recordingWaitEvent = 0;
    // End of the recorder's file at the last search, and when the last retry was
    // scheduled: a retry only follows a file that grew meanwhile.
    quint64 _recorderEnd = 0;
    quint64 _retriedRecorderEnd = 0;
    QTimer _retryTimer;
    quint64 _retryEvent = 0;
};

} // namespace Section
} // namespace Hv::Controller
