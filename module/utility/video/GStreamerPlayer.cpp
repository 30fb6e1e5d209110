#include "GStreamerPlayer.h"

#include "GStreamerInspector.h"
#include "GStreamerRecorder.h"
#include "entity/Bucket.h"
#include "setting/SegmentParameters.h"

#include <QMutexLocker>

namespace Hv::Module::Utility::Video
{

GStreamerPlayer::GStreamerPlayer()
{
    RegisterCallbackConnector(&GStreamerInspector::BusCallbackConnector);
}

GStreamerPlayer::~GStreamerPlayer()
{
    if (_pipeline != nullptr)
        DeactivatePipeline();
}

void GStreamerPlayer::OpenVideoFile(const QString& path)
{
    const CallDeadline call(*this);
    MakePlaybackPipeline(path);
    ReadVideoFile();
    ReadVideoSettings();
    const quint64 first = GetTimingData(0);
    quint64 second = 0;
    if (int(_description.Frames) > 1 && !ReadableTime(1, second))
        second = 0;
    // A one-frame file has no second frame, a damaged one no time: the nominal
    // interval stands in.
    _interval = second > first ? second - first : quint64(1000000 / qMax(1, int(_description.Framerate)));
    SeekFrame(0);
}

void GStreamerPlayer::OpenVideoFile(const Setting::VideoFileParameters& description)
{
    const CallDeadline call(*this);
    OpenVideoFile(QString(description.Path));
    _description = Setting::VideoFileParameters(description);
}

void GStreamerPlayer::MakePlaybackPipeline(const QString& path)
{
    if (_pipeline != nullptr)
        DeactivatePipeline();
    Initialize(path);
    _interval = 0;
    InitPipeline(QStringLiteral("ClipViewer"), path, &GStreamerInspector::NewPadAddedConnector,
                 &GStreamerInspector::NoMorePadsConnector);
    ActivateVideoChain();
    ActivateSubtitleChain();
    ActivateTimeChain();
    ActivateTimingChain();
    ActivateContentChain();
    ActivateMetadataChain();
}

void GStreamerPlayer::CloseVideoFile()
{
    if (_pipeline != nullptr)
        DeactivatePipeline();
}

Setting::VideoFileParameters GStreamerPlayer::GetVideoSettings()
{
    const CallDeadline call(*this);
    ReadVideoSettings();
    return Setting::VideoFileParameters(_description);
}

Entity::DeviceFrame GStreamerPlayer::SeekVideoFrameByIndex(int index)
{
    const CallDeadline call(*this);
    const int frames = int(_description.Frames);
    // In a file cut short the frames after the last whole one are lost, not merely absent;
    // in one still being written they are yet to come.
    if (_cutShort && frames > 0 && index >= frames &&
        !GStreamerRecorder::IsWriting(QString(_description.Path)))
        throw EngineError(4108, QStringLiteral("frame %1 is not in the file: it was cut short after frame %2")
                                    .arg(index)
                                    .arg(frames - 1));
    if (index < 0 || index >= frames)
        throw EngineError(4108, QStringLiteral("outside of file frames range"));
    SeekFrame(quint64(index) * _frameDuration);
    return GetDeviceFrame();
}

Entity::DeviceFrame GStreamerPlayer::SeekVideoFrameByTime(quint64 time)
{
    const CallDeadline call(*this);
    if (time >= quint64(_description.StartTime) && time <= quint64(_description.EndTime))
    {
        SeekFrame(SearchContent(time));
        return GetDeviceFrame();
    }
    Entity::DeviceFrame frame;
    frame.Kind = 1;
    frame.Width = int(_description.Width);
    frame.Height = int(_description.Height);
    frame.Timestamps.append(0);
    return frame;
}

QList<Entity::DeviceFrame> GStreamerPlayer::SeekVideoSegmentByTime(quint64 start, quint64 end)
{
    QMutexLocker locker(&_segmentLock);
    quint64 a = 0;
    quint64 b = 0;
    {
        const CallDeadline call(*this);
        a = SearchContent(start);
        b = SearchContent(end);
    }
    QList<Entity::DeviceFrame> frames;
    // Frame-exact seeks, one per frame: each frame read is the frame asked for.
    // The list is as long as asked for: each frame may take what one read does.
    for (quint64 position = a; position < b; position += _frameDuration)
    {
        const CallDeadline call(*this);
        SeekFrame(position);
        frames.append(GetDeviceFrame());
    }
    return frames;
}

void GStreamerPlayer::SeekVideoSegmentByIndex(int, int)
{
    throw 1;
}

Entity::DeviceFrame GStreamerPlayer::StepFramesForward(int frames)
{
    const CallDeadline call(*this);
    StepFrame(frames);
    return GetDeviceFrame();
}

Entity::DeviceFrame GStreamerPlayer::StepOneFrameForward()
{
    return StepFramesForward(1);
}

Entity::DeviceFrame GStreamerPlayer::StepOneFrameBackwards()
{
    const CallDeadline call(*this);
    StepFrame(-1);
    return GetDeviceFrame();
}

Entity::DeviceFrame GStreamerPlayer::GetDeviceFrame()
{
    Entity::DeviceFrame frame;
    frame.Kind = 1;
    frame.Width = int(_description.Width);
    frame.Height = int(_description.Height);
    const quint64 time = GetTimingData();
    frame.Timestamps.append(time);
    if (time == 0)
        return frame;
    if (!ReadVideoData(frame))
        return frame;
    frame.Id = qint64(_position / _frameDuration);
    frame.Metadata = Entity::Bucket::FromJSON(GetMetadata());
    return frame;
}

quint64 GStreamerPlayer::SeekTime(quint64 time)
{
    return SearchContent(time);
}

quint64 GStreamerPlayer::SearchContent(quint64 time)
{
    Entity::Bucket content = _description.GetContent();
    const int count = content.GetCategoriesCount();
    if (count == 0)
        throw EngineError(4108, QStringLiteral("outside of file frames range"));
    Setting::SegmentParameters segment;
    bool found = false;
    for (int item = 0; item < count && !found; ++item)
    {
        const QString name = QStringLiteral("Item ") + QString::number(item);
        if (!content.IsCategoryExist(name))
            continue;
        Setting::SegmentParameters candidate(content.GetCategory(name));
        if (quint64(candidate.Time) <= time)
        {
            segment = candidate;
            found = true;
        }
    }
    if (!found || quint64(segment.Lenght) == 0)
        return 0;
    // Camera intervals jitter and drift: the first two frames' interval is only
    // a first guess; once a later frame's time is known, the guess interpolates
    // between the two frames read nearest either side. The frame kept is the
    // last one captured at or before the time.
    quint64 low = quint64(segment.FirstFrame);
    quint64 lowTime = quint64(segment.Time);
    quint64 high = low + quint64(segment.Lenght);
    quint64 highTime = 0;
    const quint64 interval = qMax<quint64>(1, _interval);
    while (high - low > 1)
    {
        quint64 guess;
        if (highTime > lowTime)
            guess = low + quint64((long double)(time - lowTime) * (long double)(high - low) /
                                  (long double)(highTime - lowTime));
        else
            guess = low + (time - lowTime) / interval;
        guess = qBound(low + 1, guess, high - 1);
        // A frame whose time is damaged tells nothing: the next readable one answers.
        quint64 probe = guess;
        quint64 guessTime = 0;
        while (probe < high && !ReadableTime(probe, guessTime))
            ++probe;
        if (probe == high)
        {
            high = guess;
            highTime = 0;
        }
        else if (guessTime != 0 && guessTime <= time)
        {
            low = probe;
            lowTime = guessTime;
        }
        else
        {
            high = probe;
            highTime = guessTime;
        }
    }
    return low * _frameDuration;
}

} // namespace Hv::Module::Utility::Video
