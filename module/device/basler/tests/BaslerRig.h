#pragma once

#include "BaslerCamera.h"

#include "GigeNetwork.h"
#include "SimulatedCamera.h"
#include "SimulatedSegment.h"

#include "exception/SelectionHandler.h"
#include "setting/VideoSettings.h"
#include "tool/Initializer.h"

#include <QDir>
#include <QList>
#include <QObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

namespace Test
{

// The Basler module with its family operations open to the tests, and its
// discovery answers replaceable by made-up ones.
class TestBaslerCamera : public Hv::Module::Device::Basler::BaslerCamera
{
    Q_OBJECT

public:
    void SetAnswers(const QList<Hv::Gige::DiscoveredCamera>& answers) { _answers = answers; }

    using BaslerCamera::CheckDevice;
    using BaslerCamera::ConfigureCamera;
    using BaslerCamera::ConnectToCamera;
    using BaslerCamera::ForceCameraIp;
    using BaslerCamera::GetAllDevices;
    using BaslerCamera::GetCameraParameter;
    using BaslerCamera::GetCameraProperty;
    using BaslerCamera::GetConnection;
    using BaslerCamera::GetMaximumHeight;
    using BaslerCamera::GetMaximumWidth;
    using BaslerCamera::GetNanosecondsPerTick;
    using BaslerCamera::GetPacketSize;
    using BaslerCamera::GetStreamProperty;
    using BaslerCamera::GetTransportProperty;
    using BaslerCamera::IsCameraAccessible;
    using BaslerCamera::OnCameraOpened;
    using BaslerCamera::ResetDeviceParameter;
    using BaslerCamera::SetCameraParameter;
    using BaslerCamera::SetCameraProperty;
    using BaslerCamera::SetTransportProperty;

protected:
    QList<Hv::Gige::DiscoveredCamera> Enumerate() override
    {
        return _answers ? *_answers : BaslerCamera::Enumerate();
    }

private:
    std::optional<QList<Hv::Gige::DiscoveredCamera>> _answers;
};

// What a Basler module emits, collected on the test thread (frames and errors
// come from the grab loop's pool thread and the library's heartbeat thread).
class BaslerRecorder
{
public:
    explicit BaslerRecorder(Hv::Module::Device::GigeCameraModule& camera)
    {
        using Hv::Module::Device::GigeCameraModule;
        QObject::connect(
            &camera, &GigeCameraModule::NewFrame, &_context,
            [this](Hv::Entity::DeviceFrame frame) { Frames.append(frame); }, Qt::QueuedConnection);
        QObject::connect(
            &camera, &GigeCameraModule::ErrorOccurred, &_context,
            [this](Hv::Exception::ErrorHandler error) { Errors.append(error); }, Qt::QueuedConnection);
        QObject::connect(
            &camera, &GigeCameraModule::StatusChanged, &_context,
            [this](Hv::Enum::ModuleStatus status) { Statuses.append(status); }, Qt::QueuedConnection);
        QObject::connect(
            &camera, &GigeCameraModule::ParametersChanged, &_context,
            [this](Hv::Entity::Bucket parameters) {
                // A snapshot: the bucket shares the module's live settings.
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

    // Errors other than the corrupted frames a busy machine may cause.
    int CountUnexpectedErrors() const { return Errors.size() - CountErrors(4007); }

    QList<Hv::Entity::DeviceFrame> Frames;
    QList<Hv::Exception::ErrorHandler> Errors;
    QList<Hv::Enum::ModuleStatus> Statuses;
    QList<Hv::Entity::Bucket> Parameters;

private:
    QObject _context;
};

// Test-mode settings paths, a private working folder, room in the pool for every
// grab loop, the registered signal types.
inline void PrepareBaslerTests(QTemporaryDir& folder)
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(folder.isValid());
    QVERIFY(QDir::setCurrent(folder.path()));
    Hv::Tool::Initializer::RegisterTypes();
    QThreadPool::globalInstance()->setMaxThreadCount(qMax(16, QThreadPool::globalInstance()->maxThreadCount()));
}

// A loopback segment that discovery reaches, and nothing else.
class BaslerRig
{
public:
    BaslerRig() : Segment(std::make_unique<Hv::Gige::Sim::SimulatedSegment>())
    {
        Hv::Gige::GigeNetwork::SetInterfaceSetting({Segment->GetInterfaceSetting()});
    }

    // A Basler camera with small pictures, to spare the loopback on a busy machine.
    Hv::Gige::Sim::SimulatedCamera* AddCamera(const QString& serial)
    {
        Hv::Gige::Sim::CameraSetup setup = BaslerSetup(serial);
        return Segment->AddCamera(setup);
    }

    static Hv::Gige::Sim::CameraSetup BaslerSetup(const QString& serial)
    {
        Hv::Gige::Sim::CameraSetup setup;
        setup.CameraFamily = Hv::Gige::Sim::Family::Basler;
        setup.Serial = serial;
        setup.Manufacturer = QStringLiteral("Basler");
        setup.Model = QStringLiteral("acA1920-50gc");
        setup.Width = 160;
        setup.Height = 120;
        setup.PixelFormat = 0x01080009;
        setup.TickFrequency = 125000000ULL;
        return setup;
    }

    std::unique_ptr<Hv::Gige::Sim::SimulatedSegment> Segment;
};

// Settings with a small picture.
inline Hv::Setting::VideoSettings SmallSettings()
{
    Hv::Setting::VideoSettings settings;
    settings.Width = 160;
    settings.Height = 120;
    return settings;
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

// Initialize, with any error it throws turned into a readable failure (the
// start-up of a test camera must not fail).
inline void InitializeOrFail(Hv::Module::Device::GigeCameraModule& camera)
{
    try
    {
        camera.Initialize();
    }
    catch (const Hv::Exception::ErrorHandler& error)
    {
        QFAIL(qPrintable(QStringLiteral("Initialize: %1 %2").arg(error.Code).arg(error.Text)));
    }
    catch (const Hv::Exception::SelectionHandler& selection)
    {
        QFAIL(qPrintable(QStringLiteral("Initialize asks for a %1").arg(selection.Subject)));
    }
}

} // namespace Test
