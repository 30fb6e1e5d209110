#pragma once

#include "GigeCameraModule.h"

#include "GigeConnection.h"
#include "GigeNetwork.h"
#include "SimulatedCamera.h"
#include "SimulatedSegment.h"

#include "exception/SelectionHandler.h"
#include "setting/VideoSettings.h"
#include "tool/Initializer.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace Test
{

// What one picture looked like when it arrived.
struct FrameRecord
{
    qint64 Id = 0;
    int Kind = 0;
    int Width = 0;
    int Height = 0;
    int Size = 0;
    quint64 Timestamp = 0;
    // The first three bytes, to see that pixels came along.
    QByteArray Head;
};

// Collects what a camera module emits, on the test thread: the frames, errors
// and states come from the grab loop's pool thread and the library's heartbeat
// thread, so everything arrives through queued connections.
class CameraRecorder
{
public:
    // keepPictures: every frame is also kept whole, pixels and all.
    explicit CameraRecorder(Hv::Module::Device::GigeCameraModule& camera, bool keepPictures = false)
    {
        using Hv::Module::Device::GigeCameraModule;
        QObject::connect(
            &camera, &GigeCameraModule::NewFrame, &_context,
            [this, keepPictures](Hv::Entity::DeviceFrame frame) {
                if (keepPictures)
                    Pictures.append(frame);
                FrameRecord record;
                record.Id = frame.Id;
                record.Kind = frame.Kind;
                record.Width = frame.Width;
                record.Height = frame.Height;
                record.Size = frame.Size;
                record.Timestamp = frame.Timestamps.isEmpty() ? 0 : frame.Timestamps.first();
                if (frame.GetPixels() != nullptr && frame.Size >= 3)
                    record.Head = QByteArray(reinterpret_cast<const char*>(frame.GetPixels()), 3);
                Frames.append(record);
            },
            Qt::QueuedConnection);
        QObject::connect(
            &camera, &GigeCameraModule::ErrorOccurred, &_context,
            [this](Hv::Exception::ErrorHandler error) { Errors.append(error); }, Qt::QueuedConnection);
        QObject::connect(
            &camera, &GigeCameraModule::StatusChanged, &_context,
            [this](Hv::Enum::ModuleStatus status) { Statuses.append(status); }, Qt::QueuedConnection);
        QObject::connect(
            &camera, &GigeCameraModule::ParametersChanged, &_context,
            [this](Hv::Entity::Bucket parameters) {
                // A snapshot: the bucket itself shares the module's live settings.
                Hv::Entity::Bucket copy;
                copy.Add(parameters);
                Parameters.append(copy);
            },
            Qt::QueuedConnection);
    }

    int CountErrors(int code) const
    {
        int count = 0;
        for (const Hv::Exception::ErrorHandler& error : Errors)
            count += error.Code == code ? 1 : 0;
        return count;
    }

    // The camera's loss (5212), once, and at most the picture it was sending when it
    // went (4007): nothing else.
    bool ReportsOnlyTheLoss() const
    {
        const int loss = CountErrors(5212);
        const int cut = CountErrors(4007);
        return loss == 1 && cut <= 1 && Errors.size() == loss + cut;
    }

    // The codes in the order they came, for a failure's message.
    QString ErrorCodes() const
    {
        QStringList codes;
        for (const Hv::Exception::ErrorHandler& error : Errors)
            codes << QString::number(error.Code);
        return codes.join(QLatin1Char(' '));
    }

    QList<FrameRecord> Frames;
    QList<Hv::Entity::DeviceFrame> Pictures;
    QList<Hv::Exception::ErrorHandler> Errors;
    QList<Hv::Enum::ModuleStatus> Statuses;
    QList<Hv::Entity::Bucket> Parameters;

private:
    QObject _context;
};

// The environment of every camera test: a temporary working folder for the trace
// files, test-mode settings paths, room in the pool for every grab loop, and the
// registered signal types.
inline void PrepareCameraTests(QTemporaryDir& folder)
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(folder.isValid());
    QVERIFY(QDir::setCurrent(folder.path()));
    Hv::Tool::Initializer::RegisterTypes();
    QThreadPool::globalInstance()->setMaxThreadCount(qMax(16, QThreadPool::globalInstance()->maxThreadCount()));
}

// A loopback segment with simulated cameras that discovery reaches, and nothing else.
class CameraRig
{
public:
    CameraRig() : Segment(std::make_unique<Hv::Gige::Sim::SimulatedSegment>())
    {
        Hv::Gige::GigeNetwork::SetInterfaceSetting({Segment->GetInterfaceSetting()});
    }

    Hv::Gige::Sim::SimulatedCamera* AddCamera(const Hv::Gige::Sim::CameraSetup& setup = Hv::Gige::Sim::CameraSetup())
    {
        return Segment->AddCamera(setup);
    }

    std::unique_ptr<Hv::Gige::Sim::SimulatedSegment> Segment;
};

// An independent copy of a module's settings, to change and push.
inline Hv::Setting::VideoSettings CopyOfSettings(Hv::Module::Device::GigeCameraModule& camera)
{
    Hv::Setting::VideoSettings copy;
    copy.Add(camera.GetParameters());
    return copy;
}

inline int ThrownInteger(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (int value)
    {
        return value;
    }
    return 0;
}

// Initialises the module, failing the test with the camera's answer when it refuses;
// false then, and the caller returns.
inline bool InitializeOrFail(Hv::Module::Device::GigeCameraModule& camera)
{
    try
    {
        camera.Initialize();
        return true;
    }
    catch (const Hv::Exception::ErrorHandler& error)
    {
        QTest::qFail(qPrintable(QStringLiteral("Initialize: %1 %2").arg(error.Code).arg(error.Text)), __FILE__,
                     __LINE__);
    }
    catch (const Hv::Exception::SelectionHandler& selection)
    {
        QTest::qFail(qPrintable(QStringLiteral("Initialize asks for a %1").arg(selection.Subject)), __FILE__,
                     __LINE__);
    }
    return false;
}

// How long the library waits after a frame's latest packet before it gives the
// frame up: a second, not the library's 100 ms. On a busy machine the camera's
// answer to a resend request, the simulated camera's own sending, or the
// library's thread may be held up longer than that.
constexpr qint64 FrameRetentionMs = 1000;

// Frames a second for the tests that drop a packet for good. Where lost packets
// are asked for, the library holds the pictures behind that frame for its
// retention: at this rate they are fewer than the stream's ten buffers, so that
// none of them is lost or cut short for want of a buffer.
constexpr int DroppedPacketFramerate = 5;

// The module's connection, which only its family may touch.
inline Hv::Gige::GigeConnection* ConnectionOf(const Hv::Module::Device::GigeCameraModule& camera)
{
    struct Reach : Hv::Module::Device::GigeCameraModule
    {
        static Hv::Gige::GigeConnection* Connection(const GigeCameraModule& module)
        {
            return (module.*(&Reach::GetConnection))();
        }
    };
    return Reach::Connection(camera);
}

// Gives the module's stream the frame retention above, resend left as it is.
// Given again after every Initialize.
inline void RetainFramesLonger(Hv::Module::Device::GigeCameraModule& camera)
{
    Hv::Gige::GigeConnection* connection = ConnectionOf(camera);
    QVERIFY(connection != nullptr);
    // The layer's stream node for the library's frame retention.
    connection->SetInteger(Hv::Gige::NodeMap::Stream, QStringLiteral("ResendTimeout"), FrameRetentionMs);
    QCOMPARE(connection->GetInteger(Hv::Gige::NodeMap::Stream, QStringLiteral("ResendTimeout")), FrameRetentionMs);
}

// The modules switch packet resend off when they connect. A test that is not
// about loss switches it on again, through the module's own connection, so that
// a packet loopback drops on a busy machine is asked for again (the simulated
// camera answers) instead of spoiling its frame, and gives the answer time to
// come: every frame must arrive whole. A receiver held up on a busy machine
// loses whatever of a picture overflows its socket, often over half of it; the
// library asks for at most a quarter of a frame's packets unless told more, and
// would then give the frame up however long it waits. Asked again after every
// Initialize.
inline void AskForLostPackets(Hv::Module::Device::GigeCameraModule& camera)
{
    Hv::Gige::GigeConnection* connection = ConnectionOf(camera);
    QVERIFY(connection != nullptr);
    connection->SetBoolean(Hv::Gige::NodeMap::Stream, QStringLiteral("EnableResend"), true);
    QVERIFY(connection->GetBoolean(Hv::Gige::NodeMap::Stream, QStringLiteral("EnableResend")));
    // Every packet of a frame, twice over: the most the library takes.
    connection->SetInteger(Hv::Gige::NodeMap::Stream, QStringLiteral("ResendRequestLimit"), 200);
    QCOMPARE(connection->GetInteger(Hv::Gige::NodeMap::Stream, QStringLiteral("ResendRequestLimit")),
             qint64(200));
    RetainFramesLonger(camera);
}

inline Hv::Exception::ErrorHandler ThrownError(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const Hv::Exception::ErrorHandler& error)
    {
        return error;
    }
    Hv::Exception::ErrorHandler none;
    none.Code = -1;
    return none;
}

inline QString ReadTrace(const QString& channel)
{
    QFile file(channel + QStringLiteral(".txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Checks capture times stamped from a latched camera clock. The latch at Start
// read T0 + m frame periods, m being the frames already sent by then, and stands
// for the reference; frame n (id n + 1) was taken at T0 + n periods, so it is
// stamped (n − m) periods after the reference. Gives what is wrong, or nothing.
inline QString LatchedTimesMismatch(const QList<QPair<qint64, quint64>>& idsAndTimes, quint64 reference,
                                    quint64 period)
{
    if (idsAndTimes.isEmpty())
        return QStringLiteral("no frames");
    const auto& first = idsAndTimes.first();
    const qint64 sentBeforeLatch = (first.first - 1) - qint64(first.second - reference) / qint64(period);
    if (sentBeforeLatch < 0 || sentBeforeLatch > 3)
        return QStringLiteral("%1 frames sent before the latch").arg(sentBeforeLatch);
    for (const auto& frame : idsAndTimes)
    {
        const quint64 expected = reference + quint64(frame.first - 1 - sentBeforeLatch) * period;
        if (frame.second != expected)
            return QStringLiteral("frame %1 stamped %2 instead of %3").arg(frame.first).arg(frame.second).arg(expected);
    }
    return QString();
}

inline QString LatchedTimesMismatch(const QList<FrameRecord>& frames, quint64 reference, quint64 period)
{
    QList<QPair<qint64, quint64>> idsAndTimes;
    for (const FrameRecord& frame : frames)
        idsAndTimes.append({frame.Id, frame.Timestamp});
    return LatchedTimesMismatch(idsAndTimes, reference, period);
}

inline QString LatchedTimesMismatch(const QList<Hv::Entity::DeviceFrame>& frames, quint64 reference, quint64 period)
{
    QList<QPair<qint64, quint64>> idsAndTimes;
    for (const Hv::Entity::DeviceFrame& frame : frames)
        idsAndTimes.append({frame.Id, frame.Timestamps.value(0)});
    return LatchedTimesMismatch(idsAndTimes, reference, period);
}

} // namespace Test
