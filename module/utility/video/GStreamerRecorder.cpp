#include "GStreamerRecorder.h"

#include "RecordingFormat.h"
#include "tool/Logger.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>

#include <exception>

namespace Hv::Module::Utility::Video
{

using Exception::ErrorHandler;

namespace
{
// The files the recorders of this process have in hand, by cleaned absolute path.
QMutex& HeldLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, int>& HeldFiles()
{
    static QHash<QString, int> files;
    return files;
}

QString HeldKey(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

GStreamerRecorder::GStreamerRecorder()
{
    RegisterCallbackConnector(&GStreamer::BusConnector);
}

GStreamerRecorder::~GStreamerRecorder()
{
    try
    {
        QMutexLocker locker(&_frameLock);
        FinishFile();
    }
    catch (const ErrorHandler& error)
    {
        Tool::Logger::Trace(QStringLiteral("throw"), error.GetMessage());
    }
    catch (const std::exception& error)
    {
        Tool::Logger::Trace(QStringLiteral("throw"), QString::fromLocal8Bit(error.what()));
    }
    catch (...)
    {
        Tool::Logger::Trace(QStringLiteral("throw"), QStringLiteral("finishing the recording failed"));
    }
}

void GStreamerRecorder::StartVideoFile(const QString& path, int width, int height, int rate)
{
    QMutexLocker locker(&_frameLock);
    FinishFile();
    Initialize(path, width, height, rate);
    _segmentIndex = 1;
    _contentText.clear();
    _segments.clear();
    _framesAttached = 0;
    _lastFrameTime = 0;
    Hold(path);
    try
    {
        MakeRecordingPipeline(path);
    }
    catch (const ErrorHandler& error)
    {
        ErrorHandler failure = error;
        if (error.Code == 4106 && _pipeline != nullptr)
        {
            // The file sink that cannot open its file has said why on the bus.
            SettleBus();
            const QString why = GetWriteFailure();
            if (!why.isEmpty())
                failure.Text = why;
        }
        ReleasePipeline();
        RemoveReservedFile();
        Release();
        throw failure;
    }
    catch (...)
    {
        ReleasePipeline();
        RemoveReservedFile();
        Release();
        throw;
    }
}

void GStreamerRecorder::MakeRecordingPipeline(const QString& path)
{
    InitPipeline(QStringLiteral("VideoRecording"));
    ActivateCommonChain(path);
    ActivateVideoChain();
    ActivateTitleChain();
    ActivateTimeChain();
    ActivateTimingChain();
    ActivateContentChain();
    ActivateMetadataChain();
    _creationTime = quint64(QDateTime::currentMSecsSinceEpoch());
    PlayElement(_pipeline);
}

void GStreamerRecorder::AttachMetadata(const Entity::Bucket& metadata)
{
    QMutexLocker locker(&_frameLock);
    _metadata = metadata;
}

void GStreamerRecorder::ClearMetadata()
{
    QMutexLocker locker(&_frameLock);
    // A new empty Bucket: the one attached before may still be the caller's.
    _metadata = Entity::Bucket();
}

void GStreamerRecorder::AttachFrameImage(const Entity::DeviceFrame& pixels, quint64 time)
{
    QMutexLocker locker(&_frameLock);
    if (_pipeline == nullptr)
        return;
    _busy = true;
    struct BusyGuard
    {
        bool& busy;
        ~BusyGuard()
        {
            busy = false;
        }
    } guard{_busy};

    // Checked before anything is pushed, so every track keeps one sample per frame.
    if (pixels.GetPixels() == nullptr || qint64(pixels.Size) != _imageSize)
        throw EngineError(4016);
    // A file with a queued error takes nothing more.
    ThrowQueuedError();
    CheckFileInPlace();
    WaitForVideoRoom();

    const QString content = GetContentString(time);
    PushVideoBuffer(pixels);
    PushTitleBuffer(QString());
    PushTimeBuffer(time);
    PushTimingBuffer(time);
    PushContentBuffer(content);
    PushMetadataBuffer(_metadata.ToJSON());

    _description.Frames = _description.Frames + 1;
    ++_framesAttached;
    _lastFrameTime = time;
    if (!_segments.isEmpty())
        _segments.last().Lenght++;
}

QString GStreamerRecorder::GetContentString(quint64 time)
{
    if (!_contentText.isEmpty())
        return _contentText;
    // Without a frame duration (rate 0) every timestamp is 0: count frames instead.
    const quint64 frame = _frameDuration > 0 ? GetTrackTime(ContentTrack) / _frameDuration : _framesAttached;
    _contentText = QString::fromLatin1(RecordingFormat::ContentText(quint64(_segmentIndex), frame, time));
    Setting::SegmentParameters segment;
    segment.Healty = true;
    segment.Index = _segmentIndex;
    segment.Lenght = 0;
    segment.FirstFrame = frame;
    segment.Time = time;
    segment.AddCategory(QStringLiteral("Metadata"), _metadata);
    _segments.append(segment);
    return _contentText;
}

void GStreamerRecorder::StartNewSegment()
{
    QMutexLocker locker(&_frameLock);
    ++_segmentIndex;
    _contentText.clear();
}

void GStreamerRecorder::ResetContent()
{
    _contentText.clear();
}

void GStreamerRecorder::StopVideoFile()
{
    QMutexLocker locker(&_frameLock);
    FinishFile();
}

void GStreamerRecorder::FinishFile()
{
    // Let go of the file once it is complete (or removed), however finishing ends.
    struct Releaser
    {
        GStreamerRecorder* recorder;
        ~Releaser() { recorder->Release(); }
    } releaser{this};
    if (_pipeline == nullptr)
        return;
    try
    {
        DeactivatePipeline();
    }
    catch (...)
    {
        // A failed file is kept as far as it got, unless no frame reached the disk.
        if (_framesAttached == 0 || !FrameReachedFile())
            RemoveFile();
        throw;
    }
    if (_framesAttached == 0)
    {
        RemoveFile();
        return;
    }
    // Removed after its last frame: the frames went nowhere.
    CheckFileInPlace();
}

void GStreamerRecorder::RemoveReservedFile()
{
    // Only the empty name reserved for it: a file that was never opened keeps what it held.
    if (GetRegularFileSize() == 0)
        RemoveFile();
}

Setting::VideoFileParameters GStreamerRecorder::GetVideoSettings()
{
    QMutexLocker locker(&_frameLock);
    Setting::VideoFileParameters settings;
    settings.Width = int(_description.Width);
    settings.Height = int(_description.Height);
    settings.Framerate = int(_description.Framerate);
    settings.Frames = int(_description.Frames);
    settings.Path = QString(_description.Path);
    settings.StartTime = _segments.isEmpty() ? 0 : quint64(_segments.first().Time);
    settings.EndTime = _lastFrameTime;
    settings.Inspected = true;
    settings.CreationTime = _creationTime;
    // The capture time of the last frame, not a file system time.
    settings.ModificationTime = _lastFrameTime;
    settings.Size = 0;
    settings.Healty = true;
    Entity::Bucket content = settings.GetContent();
    for (int item = 0; item < _segments.size(); ++item)
    {
        Setting::SegmentParameters source = _segments.at(_segments.size() - 1 - item);
        Setting::SegmentParameters segment;
        segment.Healty = bool(source.Healty);
        segment.Index = int(source.Index);
        segment.Lenght = quint64(source.Lenght);
        segment.FirstFrame = quint64(source.FirstFrame);
        segment.Time = quint64(source.Time);
        // As a reader describes the file: each segment with the metadata it was recorded with.
        segment.AddCategory(QStringLiteral("Metadata"), source.GetCategory(QStringLiteral("Metadata")));
        content.AddCategory(QStringLiteral("Item ") + QString::number(item), segment);
    }
    return settings;
}

void GStreamerRecorder::Hold(const QString& path)
{
    Release();
    _heldPath = HeldKey(path);
    QMutexLocker locker(&HeldLock());
    ++HeldFiles()[_heldPath];
}

void GStreamerRecorder::Release()
{
    if (_heldPath.isEmpty())
        return;
    QMutexLocker locker(&HeldLock());
    auto found = HeldFiles().find(_heldPath);
    if (found != HeldFiles().end() && --found.value() <= 0)
        HeldFiles().erase(found);
    _heldPath.clear();
}

bool GStreamerRecorder::IsWriting(const QString& path)
{
    const QString key = HeldKey(path);
    QMutexLocker locker(&HeldLock());
    return HeldFiles().contains(key);
}

quint64 GStreamerRecorder::GetFirstFrameTime()
{
    QMutexLocker locker(&_frameLock);
    return _segments.isEmpty() ? 0 : quint64(_segments.first().Time);
}

quint64 GStreamerRecorder::GetLastFrameTime()
{
    QMutexLocker locker(&_frameLock);
    return _lastFrameTime;
}

} // namespace Hv::Module::Utility::Video
