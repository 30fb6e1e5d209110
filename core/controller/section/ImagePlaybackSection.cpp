#include "controller/section/ImagePlaybackSection.h"

#include "controller/GenericController.h"
#include "interface/ProcessorInterface.h"
#include "tool/Logger.h"

#include <QDateTime>
#include <QThread>

#include <limits>
#include <stdexcept>

namespace Hv::Controller::Section
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::DeviceFrame;
using Hv::Entity::ParameterName;
using Hv::Enum::ApplicationStatus;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Interface::ProcessorInterface;
using Hv::Setting::VideoFileParameters;
using Hv::Setting::VideoProcessorSettings;
using Hv::Tool::Logger;

namespace
{
const QString ThrowChannel = QStringLiteral("throw");

// Local date and time of a capture time, as the operator reads it in a message.
QString ShowTime(quint64 microseconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(microseconds / 1000))
        .toString(QStringLiteral("yyyy.MM.dd HH.mm.ss:zzz"));
}

QString Interval(const ImageSegment& segment)
{
    return ShowTime(segment.StartTime) + QStringLiteral(" - ") + ShowTime(segment.EndTime);
}

bool AtLeast(ModuleStatus status, ModuleStatus least)
{
    return static_cast<int>(status) >= static_cast<int>(least);
}

// The stretch of a file inside a segment, or false when the file's times are
// reversed or miss the segment altogether.
bool Stretch(const VideoFileParameters& file, const ImageSegment& segment, ImageSegment& stretch)
{
    const quint64 start = file.StartTime;
    const quint64 end = file.EndTime;
    if (end < start || end < segment.StartTime || start > segment.EndTime)
        return false;
    stretch.StartTime = start;
    stretch.EventTime = segment.EventTime;
    stretch.EndTime = end;
    stretch.File = file;
    return true;
}
} // namespace

ImagePlaybackSection::ImagePlaybackSection(GenericController* controller, ProcessorInterface* player,
                                           ProcessorInterface* index, ProcessorInterface* recorder)
    : _controller(controller), _player(player), _index(index), _recorder(recorder), _recordingWaitTimer(this),
      _retryTimer(this)
{
    connect(player, &ProcessorInterface::NewFrame, this, &ImagePlaybackSection::OnNewFrame);
    connect(player, &ProcessorInterface::ParametersChanged, this, &ImagePlaybackSection::OnParametersChanged);
    connect(player, &ProcessorInterface::StatusChanged, this, &ImagePlaybackSection::OnStatusChanged);
    connect(player, &ProcessorInterface::ErrorOccurred, this, &ImagePlaybackSection::OnErrorOccurred);
    // Same thread, direct: the retry runs inside the call that emits it.
    connect(this, &ImagePlaybackSection::AddSegmentByTimeRetry, this,
            &ImagePlaybackSection::OnAddSegmentByTimeRetry, Qt::DirectConnection);

    _retryTimer.setSingleShot(true);
    _recordingWaitTimer.setSingleShot(true);
    // Never early: the recording is given at least the time it needs to reach the event.
    _recordingWaitTimer.setTimerType(Qt::PreciseTimer);
    connect(&_retryTimer, &QTimer::timeout, this, [this] { emit AddSegmentByTimeRetry(_retryEvent); });
    connect(&_recordingWaitTimer, &QTimer::timeout, this, &ImagePlaybackSection::OnRecordingWaitTimeout);
    // An owner may delete the section after its thread has ended, and a timer can only
    // be stopped on its own thread: a pending retry is dropped there.
    if (thread() != nullptr)
    {
        connect(
            thread(), &QThread::finished, this,
            [this]
            {
                _retryTimer.stop();
                _recordingWaitTimer.stop();
            },
            Qt::DirectConnection);
    }
}

ImagePlaybackSection::~ImagePlaybackSection() = default;

VideoProcessorSettings ImagePlaybackSection::GetParameters()
{
    return VideoProcessorSettings(_player->GetParameters());
}

ModuleStatus ImagePlaybackSection::GetStatus()
{
    return _player->GetStatus();
}

void ImagePlaybackSection::StartPlayback(QString)
{
    if (GetStatus() == ModuleStatus::Running)
        StopPlayback();
}

void ImagePlaybackSection::PausePlayback(ControlFrame) {}

void ImagePlaybackSection::ResumePlayback(ControlFrame) {}

void ImagePlaybackSection::SeekPlaybackFrameByTime(qulonglong time)
{
    if (!AtLeast(GetStatus(), ModuleStatus::Idle))
        return;
    _events.append(time);
    UpdateParameters();
    if (_events.size() == 1)
    {
        _highestIndex = -1;
        ShowEvent(0);
    }
    else if (_events.size() == _highestIndex + 2)
    {
        ShowEvent(_highestIndex + 1);
    }
}

void ImagePlaybackSection::SeekPlaybackFrameByIndex(qulonglong index)
{
    if (!AtLeast(GetStatus(), ModuleStatus::Idle) || index >= qulonglong(_events.size()))
        return;
    _highestIndex = qMax(_highestIndex, int(index));
    ShowEvent(int(index));
}

void ImagePlaybackSection::SeekPlaybackFrameByTimeAndOffset(qulonglong time, int)
{
    SeekPlaybackFrameByTime(time);
}

void ImagePlaybackSection::StopPlayback()
{
    // Whatever was waiting to be shown again belongs to the playback that ends here.
    _retryTimer.stop();
    _recordingWaitTimer.stop();
    if (GetStatus() == ModuleStatus::Idle)
        return;
    try
    {
        _player->Stop(ControlFrame());
    }
    catch (...)
    {
        ReportError(std::current_exception(), QStringLiteral("StopPlayback"));
    }
    _controller->SetApplicationStatus(ApplicationStatus::Ready);
}

void ImagePlaybackSection::SetParameter(Hv::Entity::Parameter parameter)
{
    int value = 0;
    if (!parameter.GetIntegerValue(value))
        return;
    const ParameterName name = parameter.Name;
    switch (name)
    {
    case ParameterName::Brightness:
        SetPlaybackBrightness(value);
        break;
    case ParameterName::Contrast:
        SetPlaybackContrast(value);
        break;
    case ParameterName::RecordingOffset:
        SetPlaybackOffset(value, value);
        break;
    default:
        break;
    }
}

void ImagePlaybackSection::SetPlaybackBrightness(int value)
{
    // Written by key into the player's own parameters: a view assigned would write every
    // key back clamped to its range.
    VideoProcessorSettings settings = GetParameters();
    settings.Add(QStringLiteral("Brightness"), value);
    try
    {
        _player->SetParameters(settings);
    }
    catch (...)
    {
        ReportError(std::current_exception(), QStringLiteral("SetPlaybackBrightness"));
    }
}

void ImagePlaybackSection::SetPlaybackContrast(int value)
{
    VideoProcessorSettings settings = GetParameters();
    settings.Add(QStringLiteral("Contrast"), value);
    try
    {
        _player->SetParameters(settings);
    }
    catch (...)
    {
        ReportError(std::current_exception(), QStringLiteral("SetPlaybackContrast"));
    }
}

void ImagePlaybackSection::SetPlaybackOffset(int before, int after)
{
    VideoProcessorSettings settings = GetParameters();
    settings.Add(QStringLiteral("SpacingBefore"), before);
    settings.Add(QStringLiteral("SpacingAfter"), after);
    try
    {
        _player->SetParameters(settings);
    }
    catch (...)
    {
        ReportError(std::current_exception(), QStringLiteral("SetPlaybackOffset"));
    }
    SeekPlaybackFrameByTime(_currentTime);
}

void ImagePlaybackSection::OnNewFrame(DeviceFrame frame)
{
    if (frame.Size == 0)
        return;
    if (!frame.Timestamps.isEmpty())
        _currentTime = frame.Timestamps.first();
    _currentIndex = int(frame.Id);
    AddEvents(frame, _events);
    emit NewFrame(frame);

    // Shown again only while the recorder still writes the file that holds the event
    // and that file grew since the last try: a recording that ended early is shown
    // once as it is. A timer, not a wait, so the section's thread stays free.
    if (!_recorderAsked || !_endMissing || _recorderEnd == 0 || _recorderEnd <= _retriedRecorderEnd)
        return;
    if (static_cast<int>(_recorder->GetStatus()) <= static_cast<int>(ModuleStatus::Idle))
        return;
    _retriedRecorderEnd = _recorderEnd;
    _retryEvent = _lastEventTime;
    _retryTimer.start(RetryMilliseconds);
}

void ImagePlaybackSection::OnParametersChanged(Bucket parameters)
{
    parameters.Add(QStringLiteral("Frames"), int(_events.size()));
    emit ParametersChanged(parameters);
}

void ImagePlaybackSection::OnStatusChanged(ModuleStatus status)
{
    emit StatusChanged(status);
}

void ImagePlaybackSection::OnErrorOccurred(ErrorHandler error)
{
    emit ErrorOccurred(error);
}

void ImagePlaybackSection::OnAddSegmentByTimeRetry(qulonglong timestamp)
{
    // The viewer has moved on to another event: its strip is the one that counts now.
    if (timestamp != _lastEventTime)
        return;
    AddSegmentByTime(timestamp);
}

void ImagePlaybackSection::ShowEvent(int index)
{
    _segments.clear();
    try
    {
        _player->Resume(ControlFrame());
    }
    catch (...)
    {
        ReportError(std::current_exception(), QStringLiteral("Resume"));
    }
    _currentIndex = index;
    AddSegmentByTime(_events.at(index));
}

void ImagePlaybackSection::AddSegmentByTime(qulonglong time)
{
    if (time != _lastEventTime)
        _retriedRecorderEnd = 0;
    _lastEventTime = time;
    _recorderAsked = false;
    _endMissing = false;
    _recorderEnd = 0;
    _recordingWait = 0;

    // Held at the ends of the time range rather than wrapped round.
    ImageSegment segment;
    segment.EventTime = time;
    segment.StartTime = time > _marginBefore ? time - _marginBefore : 0;
    segment.EndTime = time > std::numeric_limits<quint64>::max() - _marginAfter
                          ? std::numeric_limits<quint64>::max()
                          : time + _marginAfter;
    try
    {
        AddSegment(segment);
    }
    catch (const ErrorHandler& error)
    {
        emit ErrorOccurred(error);
    }
    catch (...)
    {
        ReportError(std::current_exception(), QStringLiteral("AddSegment"));
    }
}

void ImagePlaybackSection::AddSegment(ImageSegment segment)
{
    if (!AtLeast(GetStatus(), ModuleStatus::Idle))
        return;
    GroupSegments(_segments, segment);
    if (_segments.isEmpty())
        throw ErrorHandler(
            this, 4009, QStringLiteral("Segments not found for time interval ") + Interval(segment), false);

    const ImageSegments files = GetSegmentsFiles(_segments);
    if (_recordingWait > 0 && !_recordingWaited)
    {
        // The recording has not reached the event yet: ask again once it may have,
        // from a timer instead of a sleep.
        _recordingWaitEvent = _lastEventTime;
        _recordingWaitTimer.start(
            int(qMin<qint64>(_recordingWait / 1000 + 1, std::numeric_limits<int>::max())));
        return;
    }
    if (files.isEmpty())
        throw ErrorHandler(this, 4010,
                           QStringLiteral("Video not found for time interval ") + Interval(segment), false);

    MakeDiafilm(files);
    _controller->SetApplicationStatus(ApplicationStatus::Playback);
}

void ImagePlaybackSection::OnRecordingWaitTimeout()
{
    if (_recordingWaitEvent != _lastEventTime)
        return;
    _recordingWaited = true;
    AddSegmentByTime(_recordingWaitEvent);
    _recordingWaited = false;
}

void ImagePlaybackSection::GroupSegments(ImageSegments& segments, const ImageSegment& segment)
{
    if (segments.isEmpty())
    {
        segments.append(segment);
        return;
    }
    for (const ImageSegment& entry : segments)
    {
        if (entry.StartTime != segment.StartTime || entry.EndTime != segment.EndTime)
            continue;
        const bool healthy = entry.File.Healty;
        const bool sameFile =
            healthy == bool(segment.File.Healty) && QString(entry.File.Path) == QString(segment.File.Path);
        if (!healthy || sameFile)
            return;
    }

    // A true union: a joined entry runs from the smaller start to the larger end and
    // takes in every later entry that it now reaches.
    for (int position = 0; position < segments.size(); ++position)
    {
        ImageSegment& entry = segments[position];
        if (entry.EndTime < segment.StartTime)
            continue;
        if (entry.StartTime > segment.EndTime)
        {
            segments.insert(position, segment);
            return;
        }
        entry.StartTime = qMin(entry.StartTime, segment.StartTime);
        entry.EndTime = qMax(entry.EndTime, segment.EndTime);
        while (position + 1 < segments.size() && segments.at(position + 1).StartTime <= entry.EndTime)
        {
            entry.EndTime = qMax(entry.EndTime, segments.at(position + 1).EndTime);
            segments.removeAt(position + 1);
        }
        return;
    }
    segments.append(segment);
}

ImageSegments ImagePlaybackSection::GetSegmentsFiles(const ImageSegments& segments)
{
    ImageSegments files;
    for (const ImageSegment& segment : segments)
        files.append(GetSegmentFiles(segment));
    return files;
}

ImageSegments ImagePlaybackSection::GetSegmentFiles(const ImageSegment& segment)
{
    ImageSegments files;

    ControlFrame request;
    request.Type = ControlFrameType::SegmentsByTime;
    request.Data.Add(QStringLiteral("SegmentStartTime"), segment.StartTime);
    request.Data.Add(QStringLiteral("SegmentEndTime"), segment.EndTime);
    Bucket answer;
    try
    {
        answer = _index->SeakFrame(request);
    }
    catch (...)
    {
        // Reported, and the search goes on as if the index knew no file.
        emit ErrorOccurred(TraceError(std::current_exception(), QStringLiteral("the recordings index")));
    }
    for (int number = 0;; ++number)
    {
        const QString name = QStringLiteral("Segment") + QString::number(number);
        if (!answer.IsCategoryExist(name))
            break;
        ImageSegment stretch;
        if (Stretch(VideoFileParameters(answer.GetCategory(name)), segment, stretch))
            files.append(stretch);
    }

    if (files.isEmpty() || files.last().EndTime < segment.EndTime)
    {
        _recorderAsked = true;
        const VideoFileParameters recording = GetRecordingFile(segment);
        if (bool(recording.Healty))
        {
            ImageSegment stretch;
            if (Stretch(recording, segment, stretch))
            {
                _recorderEnd = qMax(_recorderEnd, stretch.EndTime);
                // The index may already know the file being written; the recorder's
                // description of it is the newer one.
                if (!files.isEmpty() && QString(files.last().File.Path) == QString(recording.Path))
                    files.removeLast();
                files.append(stretch);
            }
        }
    }

    if (files.isEmpty())
        return files;
    files.first().StartTime = qMax(files.first().StartTime, segment.StartTime);
    files.last().EndTime = qMin(files.last().EndTime, segment.EndTime);
    if (files.last().EndTime < segment.EndTime)
        _endMissing = true;
    return files;
}

VideoFileParameters ImagePlaybackSection::GetRecordingFile(const ImageSegment& segment)
{
    ControlFrame request;
    request.Type = ControlFrameType::SeekByTime;
    request.Time = qint64(qMin<quint64>(segment.EventTime, quint64(std::numeric_limits<qint64>::max())));
    try
    {
        VideoFileParameters file(_recorder->SeakFrame(request));
        if (!bool(file.Healty))
        {
            // Recorded up to a moment shortly before the event: the frames around it are
            // still on their way to the file. Worth one more look, twice that gap later.
            const quint64 end = file.EndTime;
            if (end < segment.EventTime && segment.EventTime - end < quint64(_recordingWaitLimit) &&
                !_recordingWaited)
                _recordingWait = qint64(segment.EventTime - end) * 2;
        }
        return file;
    }
    catch (...)
    {
        // The recorder is only asked in case it holds the file: no answer is no file.
        TraceError(std::current_exception(), QStringLiteral("the recorder"));
    }
    return VideoFileParameters();
}

void ImagePlaybackSection::MakeDiafilm(const ImageSegments& files)
{
    try
    {
        AddSegments(files);
        ControlFrame request;
        request.Type = ControlFrameType::RequestResult;
        try
        {
            _player->SeakFrameQueue(request);
        }
        catch (const ErrorHandler& error)
        {
            // An earlier queued command failed; this one is on its way all the same.
            emit ErrorOccurred(error);
        }
    }
    catch (...)
    {
        ReportError(std::current_exception(), QStringLiteral("MakeDiafilm"));
    }
}

void ImagePlaybackSection::AddSegments(const ImageSegments& files)
{
    for (int number = 0; number < files.size(); ++number)
    {
        const ImageSegment& file = files.at(number);
        ControlFrame command;
        command.Type = ControlFrameType::SegmentsByTime;
        command.Name = QString::number(number);
        command.Time = qint64(_currentTime);
        // A copy of the description: the player's command must not share the index's answer.
        command.Data.Add(file.File);
        command.Data.Add(QStringLiteral("SegmentStartTime"), file.StartTime);
        command.Data.Add(QStringLiteral("SegmentEndTime"), file.EndTime);
        command.Data.AddCategory(QStringLiteral("Events"));
        try
        {
            _player->SeakFrameQueue(command);
        }
        catch (const ErrorHandler& error)
        {
            // The error of an earlier queued command; this one has been queued.
            emit ErrorOccurred(error);
        }
    }
}

void ImagePlaybackSection::AddEvents(DeviceFrame frame, const QList<qulonglong>& events)
{
    Bucket category = frame.Metadata.AddCategory(QStringLiteral("Events"));
    for (int number = 0; number < events.size(); ++number)
        category.Add(QString::number(number), quint64(events.at(number)));
}

void ImagePlaybackSection::UpdateParameters()
{
    VideoProcessorSettings settings = GetParameters();
    settings.Add(QStringLiteral("Frames"), int(_events.size()));
    emit ParametersChanged(settings);
}

void ImagePlaybackSection::RequestResult()
{
    ControlFrame request;
    request.Type = ControlFrameType::RequestResult;
    try
    {
        _player->SeakFrameQueue(request);
    }
    catch (...)
    {
        ReportError(std::current_exception(), QStringLiteral("RequestResult"));
    }
}

void ImagePlaybackSection::ReportError(std::exception_ptr error, const QString& where)
{
    emit ErrorOccurred(TraceError(error, where));
}

ErrorHandler ImagePlaybackSection::TraceError(std::exception_ptr error, const QString& where)
{
    ErrorHandler handler;
    try
    {
        std::rethrow_exception(error);
    }
    catch (const ErrorHandler& thrown)
    {
        handler = thrown;
    }
    catch (const std::exception& thrown)
    {
        handler = ErrorHandler(this, 4000, QString::fromLocal8Bit(thrown.what()), true);
    }
    catch (int code)
    {
        handler = ErrorHandler(this, 4000, QStringLiteral("error %1").arg(code), true);
    }
    catch (...)
    {
        handler = ErrorHandler(this, 4000, QString(), true);
    }
    Logger::Trace(
        ThrowChannel,
        QStringLiteral("ImagePlaybackSection %1: %2 %3").arg(where).arg(handler.Code).arg(handler.Text));
    return handler;
}

} // namespace Hv::Controller::Section
