#pragma once

#include "clipprobe_export.h"

#include "entity/Bucket.h"
#include "entity/ControlFrame.h"
#include "entity/DeviceFrame.h"
#include "interface/ProcessorInterface.h"
#include "setting/VideoFileParameters.h"
#include "setting/VideoProcessorSettings.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class QFileSystemWatcher;
class QTimer;

namespace Hv::Module::Utility::Video
{
class GStreamerInspector;
}

namespace Hv::Module::Processor::Video
{

// The recordings index. Lists the recording files under the base directory
// ("BaseDir", its day folders and deeper), inspects each new or changed file
// once with one GStreamerInspector and keeps their descriptions newest first;
// answers which file covers a capture time, what a named file holds and which
// files cover a time range.
//
// Threads: the module lives on a worker thread of its own (MakeAsync). Indexing
// passes run only there, one at a time; SetParameters, Start, OnStatusChanged and
// the folder watcher merely ask for one (all requests that come during a pass,
// a queued Start among them, make exactly one more). SeakFrame is called
// directly from other threads: the module lock covers only reading or swapping
// the cache and the last answer, and the inspector has a lock of its own taken
// per file, so a lookup never waits for a whole pass. Every answer is a deep
// copy; a type-11 offset is in that reply only.
//
// The folder watcher follows the base directory and its direct subfolders (the
// nearest existing parent while the base directory is missing): a file added,
// removed or renamed there, or a new day folder, asks for a pass.
//
// A file that a recorder of this process has in hand, or one without a whole frame
// that changed within the last few seconds, is listed but not read: the recorder
// answers for its file, and a pass of its own looks at the other once it is older.
class CLIPPROBE_EXPORT ClipProbe : public Hv::Interface::ProcessorInterface
{
    Q_OBJECT

public:
    ClipProbe();
    ~ClipProbe() override;

    // Stores the parameters (sharing the caller's data) and asks for a pass on the
    // module's thread; the watcher follows the new "BaseDir" there.
    void SetParameters(Hv::Entity::Bucket parameters) override;
    Hv::Entity::Bucket GetParameters() override;
    void Initialize(Hv::Entity::Bucket parameters) override;
    // A pass over the base directory (on the module's thread: at once; from
    // elsewhere: requested).
    void Start(Hv::Entity::ControlFrame command) override;
    void Stop(Hv::Entity::ControlFrame command) override;
    // For good: later passes give an empty index.
    void Close(Hv::Entity::ControlFrame command) override;
    // 6 the file of a time; 7 the files of a time range ("SegmentStartTime",
    // "SegmentEndTime": categories Segment0, Segment1, ... oldest first); 8 and 9 the
    // file of a path; 11 the file of a time plus "RemoteFrameOffset" frames, with
    // "RemoteFrameOffsetTime"; anything else the last answer.
    Hv::Entity::Bucket SeakFrame(Hv::Entity::ControlFrame command) override;
    void Pause(Hv::Entity::ControlFrame command) override;
    void Resume(Hv::Entity::ControlFrame command) override;
    using HvModule::Close;
    using HvModule::Initialize;
    using HvModule::Start;
    using HvModule::Stop;

    // The folders the watcher holds, cleaned.
    QStringList GetWatchedFolders() const;

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame frame) override;
    void OnParametersChanged(Hv::Entity::Bucket parameters) override;
    void OnStatusChanged(Hv::Enum::ModuleStatus status) override;
    void BaseDirContentChanged(QString folder);
    void FileChanged(QString path);

protected:
    // Called on the module's thread as each pass begins and after it has ended.
    virtual void PassStarted() {}
    virtual void PassFinished() {}
    // How many passes have run since construction.
    int GetPassCount() const { return _passes.load(); }

private:
    using FileList = QList<QFileInfo>;
    using Records = QList<Hv::Setting::VideoFileParameters>;

    // Asks for a pass: clears pending, then runs one here when on the module's
    // thread (and allowed to), else posts it there.
    void RequestPass(bool runHere);
    void RunRequestedPass();
    // The one more pass that requests made during a pass asked for.
    void RunFurtherPass();
    void SetParameters(const Hv::Setting::VideoProcessorSettings& settings);
    void SetDirWatcher(const QString& baseDirectory);
    void SyncWatcher(const QString& baseDirectory);
    void InspectVideoFiles(const QString& baseDirectory, const QString& extension);
    void StartInspecting(const QString& extension);
    void StopInspecting();
    FileList GetFilesList(const QString& directory, const QString& extension, int depth = 0) const;
    Records GetVideoFilesList(const Records& cache, const FileList& files) const;
    Hv::Setting::VideoFileParameters GetVideoFile(const Records& cache, const QHash<QString, int>& byPath,
                                                  const QFileInfo& file) const;
    static Records NewestFirst(const Records& records);
    void UpdateRecordsParameters(const Records& cache);
    void UpdateRecordParameters(Hv::Setting::VideoFileParameters& entry);
    // A file without a whole frame that changed within the last few seconds: most likely
    // a recording that has just begun.
    static bool IsJustBegun(const Hv::Setting::VideoFileParameters& entry);
    // After a pass that left files as just begun: one more pass once they no longer can be.
    void ArmRecheck();
    void RecordStatistics(const FileList& files, const Records& cache, qint64 elapsed) const;
    Hv::Setting::VideoFileParameters SeakFrameByTime(quint64 time) const;
    Hv::Setting::VideoFileParameters SeakFrameByName(const QString& path);
    Hv::Entity::Bucket SeakSegmentsByTime(const Hv::Entity::ControlFrame& command) const;
    // What a folder holds that concerns the index: matching files and subfolders.
    QStringList FolderSignature(const QString& folder, const QString& extension) const;
    void SetAnswer(const Hv::Setting::VideoFileParameters& answer);
    // The base directory and extension as the settings give them now.
    QString BaseDirectory() const;
    QString Extension() const;

    static Hv::Setting::VideoFileParameters Copy(const Hv::Entity::Bucket& record);
    static Hv::Setting::VideoFileParameters FileRecord(const QFileInfo& file);
    static bool Covers(const Hv::Setting::VideoFileParameters& record, quint64 time);

    // Guards the settings handle, the cache, the answer, the watched folders and the
    // time bounds; never held across a file inspection.
    mutable QMutex _lock;
    // Taken for each file the inspector opens.
    QMutex _inspectorLock;
    Hv::Setting::VideoProcessorSettings _settings;
    std::unique_ptr<Hv::Module::Utility::Video::GStreamerInspector> _inspector;
    QFileSystemWatcher* _watcher = nullptr;
    // Runs the pass that looks again at files left as just begun (module's thread only).
    QTimer* _recheckTimer = nullptr;
    // When the earliest of them can no longer be just begun (ms since the epoch); -1: none.
    qint64 _recheckAt = -1;
    QStringList _watchedFolders;
    // Per watched folder, what the last pass saw there (watcher noise is ignored).
    QMap<QString, QStringList> _signatures;
    Records _cache;
    Hv::Setting::VideoFileParameters _answer;
    QString _extension = QStringLiteral("mkv");
    std::atomic<bool> _busy{false};
    std::atomic<bool> _pending{false};
    // A further pass is posted and serves every request queued before it.
    std::atomic<bool> _further{false};
    std::atomic<bool> _stop{false};
    std::atomic<int> _passes{0};
    bool _hasEarliest = false;
    quint64 _earliestStart = 0;
    quint64 _latestEnd = 0;
};

} // namespace Hv::Module::Processor::Video
