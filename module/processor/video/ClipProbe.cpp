#include "ClipProbe.h"

#include "GStreamerInspector.h"
#include "GStreamerRecorder.h"
#include "RecordingFormat.h"
#include "enum/ControlFrameType.h"
#include "tool/Logger.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemWatcher>
#include <QMutexLocker>
#include <QPair>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <exception>

namespace Hv::Module::Processor::Video
{

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::DeviceFrame;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Module::Utility::Video::GStreamerInspector;
using Hv::Module::Utility::Video::GStreamerRecorder;
using Hv::Module::Utility::Video::RecordingFormat;
using Hv::Setting::VideoFileParameters;
using Hv::Setting::VideoProcessorSettings;
using Hv::Tool::Logger;

namespace
{
// Day folders go one level below the base directory; deeper trees are listed, but
// a link loop or a runaway tree must not exhaust the stack.
constexpr int MaxDepth = 32;
// Steps of a time-range search over a gap between files, in µs.
constexpr quint64 GapStep = 1000;
// How long after its last change a file without a whole frame may still be a recording
// that has just begun elsewhere (ms). Older, it is what a crash or a power cut left.
constexpr qint64 JustBegunMs = 5000;

QString Clean(const QString& path)
{
    return QDir::cleanPath(path);
}

// The folder part of a path: the text before its last "/".
QString FolderOf(const QString& path)
{
    const QString cleaned = Clean(path);
    const int slash = cleaned.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? (slash == 0 ? QStringLiteral("/") : QString()) : cleaned.left(slash);
}

quint64 Millis(const QDateTime& moment)
{
    return moment.isValid() ? quint64(qMax<qint64>(0, moment.toMSecsSinceEpoch())) : 0;
}

// The muxer writes its head (header, seek head, info, tracks) in far less than this.
constexpr qint64 HeadBytes = 64 * 1024;

// A file that holds no whole frame: nothing written, or the container's head with no
// finished cluster after it. A recording just begun looks like this until its first frame
// is on disk; so does one that a crash or a power cut stopped there. Anything else,
// damaged files included, is for the reader to judge.
bool HoldsNoFrameYet(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 total = file.size();
    if (total == 0)
        return true;
    const QByteArray data = file.read(HeadBytes);
    // Beyond what was read the file may hold anything: the reader decides.
    const bool all = data.size() == total;
    static const QByteArray Magic = QByteArray::fromHex("1A45DFA3");
    if (data.size() < Magic.size())
        return all && Magic.startsWith(data);
    int pos = 0;
    quint32 id = 0;
    qint64 size = 0;
    using Head = RecordingFormat::ElementHead;
    Head head = RecordingFormat::ReadElementHead(data, pos, id, size);
    if (head != Head::Whole || id != RecordingFormat::EbmlId || size < 0)
        return all && head == Head::Cut;
    if (size >= data.size() - pos)
        return all;
    pos += int(size);
    head = RecordingFormat::ReadElementHead(data, pos, id, size);
    if (head != Head::Whole || id != RecordingFormat::SegmentId)
        return all && head == Head::Cut;
    // The segment's children up to the first cluster: the first frame is whole once that
    // cluster is finished and on disk.
    while (true)
    {
        head = RecordingFormat::ReadElementHead(data, pos, id, size);
        if (head != Head::Whole)
            return all && head == Head::Cut;
        if (size < 0)
            return all && id == RecordingFormat::ClusterId;
        if (size > data.size() - pos)
            return all;
        if (id == RecordingFormat::ClusterId)
            return false;
        pos += int(size);
    }
}

// Entries in modification-time order, oldest first, as QDir's time order reversed gives them
// (equal times by name, reversed too). QDir converts both times of every comparison to local
// time, which costs a time-zone lookup each: a thousand files took a third of a second. Here
// each time is taken once.
QFileInfoList OldestFirst(const QFileInfoList& entries)
{
    QVector<QPair<quint64, int>> order;
    order.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i)
        order.append(qMakePair(Millis(entries.at(i).lastModified()), i));
    std::sort(order.begin(), order.end(),
              [&entries](const QPair<quint64, int>& a, const QPair<quint64, int>& b)
              {
                  if (a.first != b.first)
                      return a.first < b.first;
                  return entries.at(a.second).fileName() > entries.at(b.second).fileName();
              });
    QFileInfoList sorted;
    sorted.reserve(entries.size());
    for (const auto& entry : order)
        sorted.append(entries.at(entry.second));
    return sorted;
}
} // namespace

ClipProbe::ClipProbe() : _inspector(std::make_unique<GStreamerInspector>())
{
    SetName(QString::fromLatin1(metaObject()->className()));
    SetStatus(ModuleStatus::Idle);
    // A child, so that it moves with the module to its thread.
    _watcher = new QFileSystemWatcher(this);
    connect(_watcher, &QFileSystemWatcher::directoryChanged, this, &ClipProbe::BaseDirContentChanged);
    connect(_watcher, &QFileSystemWatcher::fileChanged, this, &ClipProbe::FileChanged);
}

ClipProbe::~ClipProbe()
{
    _stop = true;
    while (_busy.load())
        QThread::usleep(10);
    QMutexLocker lock(&_inspectorLock);
    // The inspector's destructor closes a pipeline still open.
    _inspector.reset();
}

// ---- parameters ----------------------------------------------------------

void ClipProbe::SetParameters(Bucket parameters)
{
    {
        QMutexLocker lock(&_lock);
        // Shares the caller's data; the views' clamping is not written back.
        static_cast<Bucket&>(_settings) = parameters;
        const QString extension = _settings.GetString(QStringLiteral("Extension"), QString());
        _extension = extension.isEmpty() ? QStringLiteral("mkv") : extension;
    }
    // The caller may be the controller thread: the pass, and the watcher's reset to
    // the new base directory that comes with it, happen on the module's thread.
    RequestPass(false);
}

void ClipProbe::SetParameters(const VideoProcessorSettings& settings)
{
    SetParameters(static_cast<const Bucket&>(settings));
}

Bucket ClipProbe::GetParameters()
{
    QMutexLocker lock(&_lock);
    return _settings;
}

void ClipProbe::Initialize(Bucket parameters)
{
    // Idle before the pass is asked for: a pass that ends at once leaves Ready, not Idle.
    SetStatus(ModuleStatus::Idle);
    SetParameters(parameters);
}

QString ClipProbe::BaseDirectory() const
{
    QMutexLocker lock(&_lock);
    return QString(_settings.BaseDir);
}

QString ClipProbe::Extension() const
{
    QMutexLocker lock(&_lock);
    return _extension;
}

QStringList ClipProbe::GetWatchedFolders() const
{
    QMutexLocker lock(&_lock);
    return _watchedFolders;
}

// ---- commands ------------------------------------------------------------

void ClipProbe::Start(ControlFrame)
{
    // A start queued during a pass is served by the further pass already posted.
    if (GetStatus() != ModuleStatus::Running && !_further.load())
        RequestPass(true);
}

void ClipProbe::Resume(ControlFrame command)
{
    Start(command);
}

void ClipProbe::Stop(ControlFrame)
{
    StopInspecting();
}

void ClipProbe::Pause(ControlFrame)
{
    StopInspecting();
}

void ClipProbe::Close(ControlFrame)
{
    _stop = true;
}

void ClipProbe::StopInspecting()
{
    if (GetStatus() == ModuleStatus::Running)
        _stop = true;
}

void ClipProbe::StartInspecting(const QString&)
{
    if (GetStatus() != ModuleStatus::Running)
        RequestPass(true);
}

void ClipProbe::OnStatusChanged(ModuleStatus)
{
    // Called directly from the controller thread when a recording has ended. The pass is
    // asked for now, not when a queued Start would run: a request made during a pass
    // then merges into the one further pass.
    RequestPass(false);
}

void ClipProbe::OnNewFrame(DeviceFrame) {}

void ClipProbe::OnParametersChanged(Bucket) {}

void ClipProbe::BaseDirContentChanged(QString folder)
{
    // Only a change in what the index lists asks for a pass: the statistics file,
    // or anything else written beside the recordings, does not.
    const QString cleaned = Clean(folder);
    const QStringList now = FolderSignature(cleaned, Extension());
    {
        QMutexLocker lock(&_lock);
        if (_signatures.contains(cleaned) && _signatures.value(cleaned) == now)
            return;
    }
    RequestPass(false);
}

void ClipProbe::FileChanged(QString)
{
    // Only folders are watched; a changed file shows at the next pass by its size and time.
}

// ---- passes --------------------------------------------------------------

void ClipProbe::RequestPass(bool runHere)
{
    _pending = false;
    if (runHere && QThread::currentThread() == thread())
        RunRequestedPass();
    else
        QMetaObject::invokeMethod(this, &ClipProbe::RunRequestedPass, Qt::QueuedConnection);
}

void ClipProbe::RunRequestedPass()
{
    // A pass that started after the request has served it, or the further pass
    // posted behind it will.
    if (_pending.load() || _further.load())
        return;
    try
    {
        SetDirWatcher(BaseDirectory());
    }
    catch (...)
    {
        // Runs from the event loop: nothing may escape.
        HvModule::ToError(this, std::current_exception());
    }
}

void ClipProbe::SetDirWatcher(const QString& baseDirectory)
{
    SyncWatcher(baseDirectory);
    InspectVideoFiles(baseDirectory, Extension());
}

void ClipProbe::SyncWatcher(const QString& baseDirectory)
{
    QStringList wanted;
    if (!baseDirectory.isEmpty())
    {
        const QString base = Clean(QDir(baseDirectory).absolutePath());
        if (QFileInfo(base).isDir())
        {
            wanted.append(base);
            const QFileInfoList folders =
                QDir(base).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Time);
            for (const QFileInfo& folder : folders)
                wanted.append(Clean(folder.absoluteFilePath()));
        }
        else
        {
            // Until the base directory exists, its nearest existing parent tells when it appears.
            QString parent = FolderOf(base);
            while (!parent.isEmpty() && !QFileInfo(parent).isDir())
                parent = FolderOf(parent);
            if (!parent.isEmpty())
                wanted.append(parent);
        }
    }
    // The watcher itself drops a folder that was removed, so its own list is the one to compare.
    QStringList held = _watcher->directories();
    QStringList sortedWanted = wanted;
    held.sort();
    sortedWanted.sort();
    if (held == sortedWanted)
    {
        QMutexLocker lock(&_lock);
        _watchedFolders = wanted;
        return;
    }
    if (!held.isEmpty())
        _watcher->removePaths(held);
    QStringList added;
    if (!wanted.isEmpty())
    {
        const QStringList failed = _watcher->addPaths(wanted);
        for (const QString& folder : wanted)
        {
            if (!failed.contains(folder))
                added.append(folder);
        }
    }
    QMutexLocker lock(&_lock);
    _watchedFolders = added;
}

QStringList ClipProbe::FolderSignature(const QString& folder, const QString& extension) const
{
    const QDir dir(folder);
    QStringList names = dir.entryList({QStringLiteral("*.") + extension}, QDir::Files | QDir::NoSymLinks);
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        names.append(sub + QLatin1Char('/'));
    names.sort();
    return names;
}

void ClipProbe::InspectVideoFiles(const QString& baseDirectory, const QString& extension)
{
    if (_pending.load())
        return;
    // A pass already running (only possible from a nested call) keeps the request:
    // pending is clear, so that pass runs once more at its end.
    if (_busy.exchange(true))
        return;
    _pending = true;
    PassStarted();
    QElapsedTimer clock;
    clock.start();
    try
    {
        // What each watched folder holds, taken before the listing: a change from here on
        // differs from it, so the watcher's report of it asks for another pass.
        QStringList watched;
        {
            QMutexLocker lock(&_lock);
            watched = _watchedFolders;
        }
        QMap<QString, QStringList> signatures;
        for (const QString& folder : watched)
            signatures.insert(folder, FolderSignature(folder, extension));
        {
            QMutexLocker lock(&_lock);
            _signatures = signatures;
        }
        FileList files;
        if (!baseDirectory.isEmpty())
            files = GetFilesList(Clean(QDir(baseDirectory).absolutePath()), extension);
        Records old;
        {
            QMutexLocker lock(&_lock);
            old = _cache;
        }
        const Records fresh = NewestFirst(GetVideoFilesList(old, files));
        {
            QMutexLocker lock(&_lock);
            _cache = fresh;
            // The last answer may name a file that is gone or has changed.
            _answer = VideoFileParameters();
        }
        UpdateRecordsParameters(fresh);
        Records done;
        {
            QMutexLocker lock(&_lock);
            done = _cache;
        }
        RecordStatistics(files, done, clock.elapsed());
    }
    catch (const ErrorHandler& error)
    {
        Logger::Trace(QStringLiteral("throw"), error.GetMessage());
    }
    catch (const std::exception& error)
    {
        Logger::Trace(QStringLiteral("throw"), QString::fromLocal8Bit(error.what()));
    }
    catch (...)
    {
        Logger::Trace(QStringLiteral("throw"), QStringLiteral("ClipProbe: indexing pass failed"));
    }
    ++_passes;
    _busy = false;
    ArmRecheck();
    PassFinished();
    SetStatus(ModuleStatus::Ready);
    // A request came during the pass: one more, with the folders as they are now.
    // It is posted behind every request already queued here (a queued Start
    // among them), which it serves: together they make exactly one more pass.
    if (!_pending.load())
    {
        _further = true;
        QMetaObject::invokeMethod(this, &ClipProbe::RunFurtherPass, Qt::QueuedConnection);
    }
}

void ClipProbe::ArmRecheck()
{
    if (_recheckAt < 0 || _stop.load())
    {
        if (_recheckTimer != nullptr)
            _recheckTimer->stop();
        return;
    }
    if (_recheckTimer == nullptr)
    {
        // Made here, on the module's thread, where it runs and is stopped when that thread ends.
        _recheckTimer = new QTimer(this);
        _recheckTimer->setSingleShot(true);
        connect(_recheckTimer, &QTimer::timeout, this, [this] { RequestPass(true); });
        connect(QThread::currentThread(), &QThread::finished, _recheckTimer, &QTimer::stop);
    }
    // A little after the moment, so that the file is then clearly older than the limit.
    const qint64 delay = _recheckAt - QDateTime::currentMSecsSinceEpoch() + 100;
    _recheckTimer->start(int(qBound<qint64>(0, delay, 2 * JustBegunMs)));
}

void ClipProbe::RunFurtherPass()
{
    _further = false;
    StartInspecting(Extension());
}

ClipProbe::FileList ClipProbe::GetFilesList(const QString& directory, const QString& extension,
                                            int depth) const
{
    FileList files;
    if (_stop.load() || depth > MaxDepth)
        return files;
    const QDir dir(directory);
    files = OldestFirst(
        dir.entryInfoList({QStringLiteral("*.") + extension}, QDir::Files | QDir::NoSymLinks, QDir::Unsorted));
    const QFileInfoList folders =
        OldestFirst(dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted));
    for (const QFileInfo& folder : folders)
    {
        if (_stop.load())
            return FileList();
        files.append(GetFilesList(folder.absoluteFilePath(), extension, depth + 1));
    }
    return files;
}

ClipProbe::Records ClipProbe::GetVideoFilesList(const Records& cache, const FileList& files) const
{
    // Each file is looked up once: a pass costs in proportion to the files, not their square.
    QHash<QString, int> byPath;
    byPath.reserve(cache.size());
    for (int i = 0; i < cache.size(); ++i)
    {
        const QString path = cache.at(i).Path;
        if (!byPath.contains(path))
            byPath.insert(path, i);
    }
    Records list;
    list.reserve(files.size());
    for (const QFileInfo& file : files)
    {
        if (_stop.load())
            return Records();
        if (file.isFile())
            list.append(GetVideoFile(cache, byPath, file));
    }
    return list;
}

ClipProbe::Records ClipProbe::NewestFirst(const Records& records)
{
    // Sorting the records themselves would assign them, and a record's assignment writes
    // every key back: the order is found on the times alone, then the handles are taken over.
    QVector<QPair<quint64, int>> order;
    order.reserve(records.size());
    for (int i = 0; i < records.size(); ++i)
        order.append(qMakePair(quint64(records.at(i).CreationTime), i));
    std::stable_sort(order.begin(), order.end(),
                     [](const QPair<quint64, int>& a, const QPair<quint64, int>& b) { return a.first > b.first; });
    Records sorted;
    sorted.reserve(records.size());
    for (const auto& entry : order)
        sorted.append(records.at(entry.second));
    return sorted;
}

VideoFileParameters ClipProbe::GetVideoFile(const Records& cache, const QHash<QString, int>& byPath,
                                            const QFileInfo& file) const
{
    const QString path = Clean(file.absoluteFilePath());
    const auto found = byPath.constFind(path);
    if (found != byPath.constEnd())
    {
        const VideoFileParameters& entry = cache.at(found.value());
        if (quint64(entry.Size) == quint64(file.size()) &&
            quint64(entry.ModificationTime) == Millis(file.lastModified()))
            return entry;
        // Changed since it was inspected: a new record, so that a lookup holding the old
        // one never sees it change.
        VideoFileParameters changed = Copy(entry);
        changed.Size = quint64(file.size());
        changed.CreationTime = FileRecord(file).CreationTime;
        changed.ModificationTime = Millis(file.lastModified());
        changed.Inspected = false;
        return changed;
    }
    return FileRecord(file);
}

VideoFileParameters ClipProbe::FileRecord(const QFileInfo& file)
{
    VideoFileParameters record;
    record.Path = Clean(file.absoluteFilePath());
    record.Size = quint64(qMax<qint64>(0, file.size()));
    // Not every file system keeps a birth time; the last status change stands in.
    const QDateTime birth = file.birthTime();
    record.CreationTime = Millis(birth.isValid() ? birth : file.metadataChangeTime());
    record.ModificationTime = Millis(file.lastModified());
    return record;
}

void ClipProbe::UpdateRecordsParameters(const Records& cache)
{
    _recheckAt = -1;
    for (int i = 0; i < cache.size(); ++i)
    {
        if (_stop.load())
            return;
        const VideoFileParameters& entry = cache.at(i);
        if (bool(entry.Inspected))
            continue;
        VideoFileParameters inspected = Copy(entry);
        UpdateRecordParameters(inspected);
        // Left for now as just begun: looked at again once that can no longer be, even
        // when nothing else asks for a pass (the writer may have died with it). A file
        // in the recorder's hands gets its pass when the recording ends.
        if (!bool(inspected.Inspected) && !GStreamerRecorder::IsWriting(inspected.Path))
        {
            const qint64 at = qint64(quint64(inspected.ModificationTime)) + JustBegunMs;
            _recheckAt = _recheckAt < 0 ? at : qMin(_recheckAt, at);
        }
        // Swapped in whole: lookups may hold the record that was there. The cache is the
        // list given here, in the same order, unless it was replaced meanwhile.
        const QString path = inspected.Path;
        QMutexLocker lock(&_lock);
        if (i < _cache.size() && QString(_cache.at(i).Path) == path)
        {
            static_cast<Bucket&>(_cache[i]) = inspected;
            continue;
        }
        for (VideoFileParameters& cached : _cache)
        {
            if (QString(cached.Path) == path)
            {
                static_cast<Bucket&>(cached) = inspected;
                break;
            }
        }
    }
}

bool ClipProbe::IsJustBegun(const VideoFileParameters& entry)
{
    const qint64 age = QDateTime::currentMSecsSinceEpoch() - qint64(quint64(entry.ModificationTime));
    return age > -JustBegunMs && age < JustBegunMs && HoldsNoFrameYet(entry.Path);
}

void ClipProbe::UpdateRecordParameters(VideoFileParameters& entry)
{
    // A recording still in the recorder's hands, or one just begun elsewhere, is no
    // failure: it stays listed, not playable and not yet inspected (so a later pass looks
    // again); the recorder answers for the file it writes.
    if (GStreamerRecorder::IsWriting(entry.Path) || IsJustBegun(entry))
    {
        entry.Inspected = false;
        entry.Healty = false;
        entry.Error = -1;
        return;
    }
    entry.Inspected = true;
    QMutexLocker inspecting(&_inspectorLock);
    if (!_inspector)
        return;
    try
    {
        _inspector->OpenVideoFile(QString(entry.Path));
        const VideoFileParameters description = Copy(_inspector->GetVideoSettings());
        entry.Width = int(description.Width);
        entry.Height = int(description.Height);
        entry.Framerate = int(description.Framerate);
        entry.Frames = int(description.Frames);
        entry.StartTime = quint64(description.StartTime);
        entry.EndTime = quint64(description.EndTime);
        Bucket content = entry.GetContent();
        content.ClearCategories();
        content.Add(description.GetContent());
        // A file cut short (a crash, a full disk) is described up to its last whole frame,
        // and those frames play; its error stays as the mark of the frames lost.
        const bool whole = bool(description.Healty);
        entry.Healty = true;
        entry.Error = whole ? -1 : 4003;
        if (!whole)
            Logger::Trace(QStringLiteral("ClipProbe"),
                          QString(entry.Path) +
                              QStringLiteral(": cut short, frames 0 to %1 play").arg(int(entry.Frames) - 1));
        QMutexLocker lock(&_lock);
        _latestEnd = qMax(_latestEnd, quint64(entry.EndTime));
        _earliestStart =
            _hasEarliest ? qMin(_earliestStart, quint64(entry.StartTime)) : quint64(entry.StartTime);
        _hasEarliest = true;
    }
    catch (const ErrorHandler& error)
    {
        entry.Healty = false;
        entry.Error = error.Code;
        Logger::Trace(QStringLiteral("ClipProbe"),
                      QString(entry.Path) + QStringLiteral(": ") + error.GetMessage());
    }
    catch (...)
    {
        entry.Healty = false;
        entry.Error = HvModule::ToError(this, std::current_exception()).Code;
    }
    try
    {
        _inspector->CloseVideoFile();
    }
    catch (...)
    {
        HvModule::ToError(this, std::current_exception());
    }
}

void ClipProbe::RecordStatistics(const FileList& files, const Records& cache, qint64 elapsed) const
{
    quint64 sectors = 0;
    quint64 time = 0;
    quint64 frames = 0;
    for (const VideoFileParameters& entry : cache)
    {
        Bucket content = entry.GetContent();
        sectors += quint64(content.GetCategoriesCount());
        const quint64 start = entry.StartTime;
        const quint64 end = entry.EndTime;
        time += end > start ? end - start : 0;
        frames += quint64(qMax(0, int(entry.Frames)));
    }
    QFile report(QStringLiteral("report.txt"));
    if (!report.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&report);
    out << "Files :" << files.size() << '\n';
    out << "Video files :" << cache.size() << '\n';
    out << "Sectors :" << sectors << '\n';
    out << "Time :" << time << '\n';
    out << "Frames :" << frames << '\n';
    out << "indexing time :" << elapsed << '\n';
}

// ---- answers -------------------------------------------------------------

VideoFileParameters ClipProbe::Copy(const Bucket& record)
{
    Bucket copy;
    copy.Add(record);
    return VideoFileParameters(copy);
}

bool ClipProbe::Covers(const VideoFileParameters& record, quint64 time)
{
    return bool(record.Inspected) && bool(record.Healty) && quint64(record.StartTime) <= time &&
           time <= quint64(record.EndTime);
}

void ClipProbe::SetAnswer(const VideoFileParameters& answer)
{
    QMutexLocker lock(&_lock);
    _answer = Copy(answer);
}

VideoFileParameters ClipProbe::SeakFrameByTime(quint64 time) const
{
    QMutexLocker lock(&_lock);
    if (Covers(_answer, time))
        return Copy(_answer);
    for (const VideoFileParameters& entry : _cache)
    {
        if (Covers(entry, time))
            return Copy(entry);
    }
    return VideoFileParameters();
}

VideoFileParameters ClipProbe::SeakFrameByName(const QString& path)
{
    const QString cleaned = Clean(path);
    {
        QMutexLocker lock(&_lock);
        if (bool(_answer.Healty) && QString(_answer.Path) == cleaned)
            return Copy(_answer);
        for (const VideoFileParameters& entry : _cache)
        {
            if (bool(entry.Inspected) && QString(entry.Path) == cleaned)
                return Copy(entry);
        }
    }
    const QFileInfo file(cleaned);
    const bool watched = GetWatchedFolders().contains(FolderOf(cleaned));
    if (!cleaned.isEmpty() && !watched && file.isFile())
    {
        VideoFileParameters record = FileRecord(file);
        UpdateRecordParameters(record);
        return record;
    }
    VideoFileParameters bare;
    bare.Path = path;
    return bare;
}

Bucket ClipProbe::SeakSegmentsByTime(const ControlFrame& command) const
{
    Bucket data = command.Data;
    const quint64 start = data.GetULongLong(QStringLiteral("SegmentStartTime"), 0);
    const quint64 end = data.GetULongLong(QStringLiteral("SegmentEndTime"), 0);
    Bucket result;
    quint64 earliest = 0;
    quint64 latest = 0;
    {
        QMutexLocker lock(&_lock);
        if (!_hasEarliest)
            return result;
        earliest = _earliestStart;
        latest = _latestEnd;
    }
    if (end < earliest || start > latest)
        return result;
    quint64 t = start;
    int i = 0;
    while (t < end)
    {
        const VideoFileParameters p = SeakFrameByTime(t);
        if (bool(p.Healty))
        {
            result.AddCategory(QStringLiteral("Segment") + QString::number(i), p);
            ++i;
            const quint64 next = quint64(p.EndTime) + 1;
            if (next <= t)
                break;
            t = next;
            continue;
        }
        // A gap: go straight to the 1000 µs step at which the next file would be met.
        quint64 nextStart = 0;
        bool found = false;
        {
            QMutexLocker lock(&_lock);
            auto consider = [&](const VideoFileParameters& record)
            {
                if (bool(record.Inspected) && bool(record.Healty) && quint64(record.StartTime) > t &&
                    (!found || quint64(record.StartTime) < nextStart))
                {
                    nextStart = record.StartTime;
                    found = true;
                }
            };
            consider(_answer);
            for (const VideoFileParameters& entry : _cache)
                consider(entry);
        }
        if (!found)
            break;
        const quint64 steps = (nextStart - t + GapStep - 1) / GapStep;
        if (steps > (~quint64(0) - t) / GapStep)
            break;
        t += steps * GapStep;
    }
    return result;
}

Bucket ClipProbe::SeakFrame(ControlFrame command)
{
    switch (command.Type)
    {
    case ControlFrameType::SeekByTime:
    {
        const VideoFileParameters p =
            command.Time < 0 ? VideoFileParameters() : SeakFrameByTime(quint64(command.Time));
        SetAnswer(p);
        return Copy(p);
    }
    case ControlFrameType::SegmentsByTime:
        return SeakSegmentsByTime(command);
    case ControlFrameType::OpenFile:
    case ControlFrameType::SeekByIndex:
    {
        const VideoFileParameters p = SeakFrameByName(command.Name);
        SetAnswer(p);
        return Copy(p);
    }
    case ControlFrameType::SeekByTimeAndOffset:
    {
        const VideoFileParameters p =
            command.Time < 0 ? VideoFileParameters() : SeakFrameByTime(quint64(command.Time));
        qint64 offset = 0;
        if (bool(p.Healty))
        {
            // A text that is no number counts as 0 frames.
            const qint64 frames = command.Data.GetLongLong(QStringLiteral("RemoteFrameOffset"), 0);
            const qint64 interval = 1000000 / qMax(1, int(p.Framerate));
            const qint64 bound = Q_INT64_C(4611686018427387903) / qMax<qint64>(1, interval);
            offset = qBound(-bound, frames, bound) * interval;
        }
        const qint64 target = command.Time + offset;
        VideoFileParameters answer = command.Time < 0 || target < 0 || (offset > 0 && target < command.Time)
                                         ? VideoFileParameters()
                                         : SeakFrameByTime(quint64(target));
        // The stored answer is the file as found; the offset goes only into this reply.
        SetAnswer(answer);
        VideoFileParameters reply = Copy(answer);
        reply.Add(QStringLiteral("RemoteFrameOffsetTime"), offset);
        return reply;
    }
    default:
    {
        QMutexLocker lock(&_lock);
        return Copy(_answer);
    }
    }
}

} // namespace Hv::Module::Processor::Video
