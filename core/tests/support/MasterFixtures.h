#pragma once

// What the tests of the sections that follow a timing master share: master frames as
// the network modules make them, a playback section that records the seeks asked of
// it, and a record of a section's signals heard on the test thread.

#include "entity/ControlFrame.h"
#include "enum/ControlStatus.h"
#include "enum/ModuleStatus.h"
#include "exception/ErrorHandler.h"
#include "exception/MessageHandler.h"
#include "interface/PlaybackSectionInterface.h"

#include <QJsonDocument>
#include <QList>
#include <QMutex>
#include <QStringList>

namespace Test
{

// A Corvisk frame from "key=value,key=value", sent by the serial at a time (µs).
inline Hv::Entity::ControlFrame CorviskFrame(const QString& serial, qint64 time, const QString& pairs = QString())
{
    Hv::Entity::ControlFrame frame;
    frame.Marker = 1;
    frame.Type = Hv::Entity::ControlFrameType::BroadcastMessage;
    frame.Name = serial;
    frame.Time = time;
    if (!pairs.isEmpty())
        frame.Data = Hv::Entity::Bucket(pairs);
    frame.Data.Add(QStringLiteral("Serial"), serial);
    return frame;
}

// An Orbek frame carrying a JSON document.
inline Hv::Entity::ControlFrame OrbekFrame(const QString& serial, qint64 time, const QByteArray& json)
{
    Hv::Entity::ControlFrame frame;
    frame.Marker = 1;
    frame.Type = Hv::Entity::ControlFrameType::MulticastMessage;
    frame.Name = serial;
    frame.Time = time;
    frame.Data.SetJson(QJsonDocument::fromJson(json));
    return frame;
}

// Records the seeks the controller hands on: "time" or "time@offset"; safe to read
// from the test thread while the controller thread adds.
class SeekRecorder : public Hv::Interface::PlaybackSectionInterface
{
public:
    Hv::Setting::VideoProcessorSettings GetParameters() override { return Hv::Setting::VideoProcessorSettings(); }
    Hv::Enum::ModuleStatus GetStatus() override { return Hv::Enum::ModuleStatus::Idle; }
    void StartPlayback(QString) override {}
    void PausePlayback(Hv::Entity::ControlFrame) override {}
    void ResumePlayback(Hv::Entity::ControlFrame) override {}
    void SeekPlaybackFrameByTime(qulonglong time) override { Add(QString::number(time)); }
    void SeekPlaybackFrameByIndex(qulonglong index) override { Add(QStringLiteral("index %1").arg(index)); }
    void SeekPlaybackFrameByTimeAndOffset(qulonglong time, int offset) override
    {
        Add(QStringLiteral("%1@%2").arg(time).arg(offset));
    }
    void StopPlayback() override {}
    void SetParameter(Hv::Entity::Parameter) override {}
    void SetPlaybackBrightness(int) override {}
    void SetPlaybackContrast(int) override {}
    void SetPlaybackOffset(int, int) override {}

    QStringList Seeks() const
    {
        QMutexLocker lock(&_mutex);
        return _seeks;
    }

private:
    void Add(const QString& seek)
    {
        QMutexLocker lock(&_mutex);
        _seeks << seek;
    }

    mutable QMutex _mutex;
    QStringList _seeks;
};

// A section's signals, recorded as they are emitted on the section's thread; read copies
// from any thread. A call run on the section's thread and waited for has left all of its
// signals here.
template <typename Section> class HeardSignals
{
public:
    explicit HeardSignals(Section* section)
    {
        QObject::connect(
            section, &Section::MasterStatusChanged, &_context,
            [this](Hv::Enum::ControlStatus status) { Add(_masterStatuses, int(status)); }, Qt::DirectConnection);
        QObject::connect(
            section, &Section::MasterTimeChanged, &_context,
            [this](qulonglong time) { Add(_times, time); }, Qt::DirectConnection);
        QObject::connect(
            section, &Section::MessageOccurred, &_context,
            [this](const Hv::Exception::MessageHandler& message) { Add(_messages, QStringLiteral("%1 %2").arg(message.Type).arg(message.Text)); },
            Qt::DirectConnection);
        QObject::connect(
            section, &Section::StatusChanged, &_context,
            [this](Hv::Enum::ModuleStatus status) { Add(_statuses, int(status)); }, Qt::DirectConnection);
        QObject::connect(
            section, &Section::ErrorOccurred, &_context,
            [this](const Hv::Exception::ErrorHandler& error) { Add(_errors, error.Code); }, Qt::DirectConnection);
    }

    QList<int> MasterStatuses() const { return Get(_masterStatuses); }
    QList<qulonglong> Times() const { return Get(_times); }
    // "type text"
    QStringList Messages() const { return Get(_messages); }
    QList<int> Statuses() const { return Get(_statuses); }
    QList<int> Errors() const { return Get(_errors); }

private:
    template <typename List, typename Value> void Add(List& list, const Value& value)
    {
        QMutexLocker lock(&_mutex);
        list << value;
    }
    template <typename List> List Get(const List& list) const
    {
        QMutexLocker lock(&_mutex);
        return list;
    }

    mutable QMutex _mutex;
    QList<int> _masterStatuses;
    QList<qulonglong> _times;
    QStringList _messages;
    QList<int> _statuses;
    QList<int> _errors;
    QObject _context;
};

} // namespace Test
