#pragma once

// Recordings for the reading tests: small files written by the recorder, two
// segments, capture intervals that drift by about 1 % over the file, and a
// picture per frame that tells its index.

#include "RecorderFixture.h"
#include "entity/Bucket.h"
#include "entity/DeviceFrame.h"
#include "exception/ErrorHandler.h"
#include "setting/VideoFileParameters.h"

#include <QPair>
#include <QString>

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTest>

namespace Fixture
{

// The code and text an operation fails with; code -1 when it does not fail.
template <typename Call> QPair<int, QString> Failure(Call call)
{
    try
    {
        call();
    }
    catch (const Hv::Exception::ErrorHandler& error)
    {
        return {error.Code, error.Text};
    }
    return {-1, QString()};
}


constexpr int PlaybackWidth = 64;
constexpr int PlaybackHeight = 48;
constexpr int PlaybackFrames = 40;
constexpr int PlaybackSecondSegment = 25;

// Frame k's capture time: the nominal interval growing by 1 % over the file,
// a little jitter, and 2 s between the segments.
inline quint64 DriftingTime(int index, int rate)
{
    const quint64 nominal = quint64(1000000 / rate);
    const quint64 drift = quint64(index) * quint64(index) * nominal / (200 * PlaybackFrames);
    const quint64 jitter = quint64((index * 7919) % 301);
    quint64 time = FirstTime + quint64(index) * nominal + drift + jitter;
    if (index >= PlaybackSecondSegment)
        time += 2000000;
    return time;
}

inline Hv::Entity::Bucket PlaybackMetadata()
{
    Hv::Entity::Bucket metadata;
    metadata.Add(QStringLiteral("Athlete"), QStringLiteral("Zoë \"Quick\" <Ł> & 東京"));
    return metadata;
}

struct PlaybackFile
{
    QString Path;
    int Rate = 0;
    QList<quint64> Times;
    // What the recorder said of the file just before finishing it.
    Hv::Setting::VideoFileParameters Written;
};

inline PlaybackFile WritePlaybackFile(const QString& path, int rate, int frames = PlaybackFrames)
{
    PlaybackFile file;
    file.Path = path;
    file.Rate = rate;
    Recorder recorder;
    recorder.AttachMetadata(PlaybackMetadata());
    recorder.StartVideoFile(path, PlaybackWidth, PlaybackHeight, rate);
    for (int k = 0; k < frames; ++k)
    {
        if (k == PlaybackSecondSegment)
            recorder.StartNewSegment();
        file.Times.append(DriftingTime(k, rate));
        recorder.AttachFrameImage(MakeFrame(PlaybackWidth, PlaybackHeight, k), file.Times.last());
    }
    file.Written = recorder.GetVideoSettings();
    recorder.StopVideoFile();
    return file;
}

// Every byte of a file; empty when it cannot be read.
inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A recording as a crash leaves it: what a file still being written held when more
// than `atLeast` bytes had reached the disk, and every frame's capture time. Four
// times the frames of a playback file, the second segment where it begins there.
// Bytes empty when the file did not grow that far.
struct UnfinishedRecording
{
    QByteArray Bytes;
    QList<quint64> Times;
};

inline UnfinishedRecording CopyWhileRecording(const QString& path, int rate, qint64 atLeast)
{
    UnfinishedRecording copy;
    Recorder recorder;
    recorder.AttachMetadata(PlaybackMetadata());
    recorder.StartVideoFile(path, PlaybackWidth, PlaybackHeight, rate);
    for (int k = 0; k < 4 * PlaybackFrames; ++k)
    {
        if (k == PlaybackSecondSegment)
            recorder.StartNewSegment();
        copy.Times.append(DriftingTime(k, rate));
        recorder.AttachFrameImage(MakeFrame(PlaybackWidth, PlaybackHeight, k), copy.Times.last());
    }
    // What the writer has passed to the disk so far, a few dozen frames at least.
    if (QTest::qWaitFor([&] { return QFileInfo(path).size() > atLeast; }, 30000))
        copy.Bytes = FileBytes(path);
    recorder.StopVideoFile();
    return copy;
}

// Where the top-level Matroska elements of a file lie: the end of what comes
// before the first cluster, and each cluster's byte range.
struct Layout
{
    qint64 HeaderEnd = 0;
    QList<QPair<qint64, qint64>> Clusters;
};

// An EBML number at offset: an element ID keeps its length marker, a size does not.
inline bool ReadNumber(const QByteArray& bytes, qint64& offset, bool keepMarker, quint64& value)
{
    if (offset >= bytes.size())
        return false;
    const auto first = quint8(bytes.at(int(offset)));
    int length = 1;
    while (length <= 8 && (first & (0x80 >> (length - 1))) == 0)
        ++length;
    if (length > 8 || offset + length > bytes.size())
        return false;
    value = keepMarker ? first : first & quint8(0xFF >> length);
    for (int i = 1; i < length; ++i)
        value = (value << 8) | quint8(bytes.at(int(offset + i)));
    offset += length;
    return true;
}

inline Layout ReadLayout(const QByteArray& bytes)
{
    constexpr quint64 Segment = 0x18538067;
    constexpr quint64 Cluster = 0x1F43B675;
    Layout layout;
    qint64 offset = 0;
    quint64 id = 0;
    quint64 size = 0;
    qint64 start = offset;
    while (ReadNumber(bytes, offset, true, id) && ReadNumber(bytes, offset, false, size))
    {
        if (id != Segment) // the segment's children follow its head
        {
            if (id == Cluster)
            {
                if (layout.Clusters.isEmpty())
                    layout.HeaderEnd = start;
                layout.Clusters.append({start, offset + qint64(size)});
            }
            offset += qint64(size);
        }
        start = offset;
    }
    return layout;
}

// The first bytes of a file, as a recording cut off mid-write: a fraction of
// them, or (fraction 0) the header and the given bytes of the first cluster.
inline bool WriteCutCopy(const QString& source, const QString& target, double fraction,
                         qint64 intoCluster = 0)
{
    const QByteArray bytes = FileBytes(source);
    QFile out(target);
    if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly))
        return false;
    const qint64 cut =
        fraction > 0 ? qint64(bytes.size() * fraction) : ReadLayout(bytes).HeaderEnd + intoCluster;
    return out.write(bytes.left(int(cut))) >= 0;
}

// Empty when the frame is frame k of the file, with its own capture time and
// picture; else what is wrong with it.
inline QString PlayedFrameProblem(const Hv::Entity::DeviceFrame& frame, const PlaybackFile& file, int k)
{
    if (frame.Id != k)
        return QStringLiteral("id %1 instead of %2").arg(frame.Id).arg(k);
    if (frame.Timestamps != QList<quint64>{file.Times.at(k)})
        return QStringLiteral("frame %1: wrong capture time").arg(k);
    const QByteArray pixels(reinterpret_cast<const char*>(frame.GetPixels()), frame.Size);
    if (!IsFrame(pixels, PlaybackWidth, PlaybackHeight, k))
        return QStringLiteral("frame %1: not its own picture").arg(k);
    return QString();
}

} // namespace Fixture
