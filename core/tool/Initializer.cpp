/*
 * Brings one module up by calling Initialize or InitializeAsync on it until the state leaves
 * InProgress. The public entry points differ only in the arguments they give Run. A
 * SelectionHandler thrown by the module asks for a master; other exceptions count as failures and
 * reach the operator once the silent retries are spent. Each question puts a pending marker into
 * the shared _waitState, emits a controller signal and polls until ModuleErrorSolved,
 * ModuleSelectionSolved or Abandon replaces the marker.
 */
#include "tool/Initializer.h"

#include "controller/GenericController.h"
#include "entity/ControlFrame.h"
#include "entity/DeviceFrame.h"
#include "entity/DeviceFrameHeader.h"
#include "entity/DeviceMeta.h"
#include "entity/DeviceMetaData.h"
#include "entity/DeviceMetaLine.h"
#include "entity/IpDevice.h"
#include "entity/Parameter.h"
#include "entity/MotionStatusFrame.h"
#include "enum/ApplicationMode.h"
#include "enum/ApplicationStatus.h"
#include "enum/ControlStatus.h"
#include "enum/DeviceScanMode.h"
#include "enum/VideoRotation.h"
#include "interface/HvModule.h"
#include "setting/BufferSettings.h"
#include "setting/ControlSettings.h"
#include "setting/ProcessorSettings.h"
#include "setting/SegmentParameters.h"
#include "setting/VideoFileParameters.h"
#include "setting/VideoProcessorSettings.h"
#include "setting/VideoSettings.h"
#include "tool/Logger.h"

#include <QCoreApplication>
#include <QThread>

namespace Hv::Tool
{

using Hv::Entity::Bucket;
using Hv::Enum::ModuleStatus;
using Hv::Exception::ErrorHandler;
using Hv::Exception::MessageHandler;
using Hv::Exception::SelectionHandler;
using Hv::Interface::HvModule;

namespace
{
// More tries than this in a row without an error question asks whether to go on.
constexpr int MaximumQuietTries = 10;
constexpr int AnswerPollMilliseconds = 200;
} // namespace

// Qt needs a type's registered name to copy it into a queued call, so this has to run before the
// first such signal is emitted. Repeating it is harmless.
void Initializer::RegisterTypes()
{
    // Registered under the names the queued signals are declared with, short and qualified.
#define HV_REGISTER(Type, Name)                                                                                        \
    qRegisterMetaType<Type>(Name);                                                                                     \
    qRegisterMetaType<Type>(#Type);
    HV_REGISTER(Hv::Entity::Bucket, "Bucket")
    HV_REGISTER(Hv::Entity::Parameter, "Parameter")
    HV_REGISTER(Hv::Setting::VideoSettings, "VideoSettings")
    HV_REGISTER(Hv::Setting::BufferSettings, "BufferSettings")
    HV_REGISTER(Hv::Setting::ProcessorSettings, "ProcessorSettings")
    HV_REGISTER(Hv::Setting::VideoProcessorSettings, "VideoProcessorSettings")
    HV_REGISTER(Hv::Setting::ControlSettings, "ControlSettings")
    HV_REGISTER(Hv::Setting::VideoFileParameters, "VideoFileParameters")
    HV_REGISTER(Hv::Setting::SegmentParameters, "SegmentParameters")
    HV_REGISTER(Hv::Entity::DeviceFrame, "DeviceFrame")
    HV_REGISTER(Hv::Entity::DeviceFrameHeader, "DeviceFrameHeader")
    HV_REGISTER(Hv::Entity::DeviceMeta, "DeviceMeta")
    HV_REGISTER(Hv::Entity::DeviceMetaData, "DeviceMetaData")
    HV_REGISTER(Hv::Entity::DeviceMetaLine, "DeviceMetaLine")
    HV_REGISTER(Hv::Entity::ControlFrame, "ControlFrame")
    HV_REGISTER(Hv::Entity::IpDevice, "IpDevice")
    HV_REGISTER(Hv::Entity::MotionStatusFrame, "MotionStatusFrame")
    HV_REGISTER(Hv::Entity::VideoRotation, "VideoRotation")
    HV_REGISTER(Hv::Setting::DeviceScanMode, "DeviceScanMode")
    HV_REGISTER(Hv::Enum::ApplicationMode, "ApplicationMode")
    HV_REGISTER(Hv::Enum::ModuleStatus, "ModuleStatus")
    HV_REGISTER(Hv::Enum::ApplicationStatus, "ApplicationStatus")
    HV_REGISTER(Hv::Enum::ControlStatus, "ControlStatus")
    HV_REGISTER(Hv::Exception::ErrorHandler, "ErrorHandler")
    HV_REGISTER(Hv::Exception::SelectionHandler, "SelectionHandler")
    HV_REGISTER(Hv::Exception::MessageHandler, "MessageHandler")
#undef HV_REGISTER
}

ModuleStatus Initializer::InitializeModule(HvModule* module, Bucket parameters)
{
    // Zero retries: the first failure already goes to the operator, and a Failed answer is final,
    // with no offline offer.
    return Run(module, parameters, 0, false, false);
}

ModuleStatus Initializer::InitializeModule(HvModule* module, Bucket parameters, int retries, bool offlineAllowed)
{
    return Run(module, parameters, retries, offlineAllowed, false);
}

ModuleStatus Initializer::InitializeModuleAsync(HvModule* module, Bucket parameters)
{
    // Ready here means that InitializeAsync returned without throwing, not that anything it
    // started has finished.
    return Run(module, parameters, 0, false, true);
}

// Two counters: failures decides when an error is put to the operator, tries limits passes that
// raise no error question, such as a module asking for a selection again and again. With retries
// 3, three failures are silent and the fourth asks; failures then restarts at 1, so only two more
// are silent before the next question.
ModuleStatus Initializer::Run(HvModule* module, const Bucket& parameters, int retries, bool offlineAllowed,
                              bool async)
{
    ModuleStatus state = ModuleStatus::InProgress;
    int tries = 0;
    int failures = 0;

    while (state == ModuleStatus::InProgress)
    {
        if (_abandoned)
            return ModuleStatus::Failed;
        // After eleven passes tries is 11, so the question comes before the twelfth. An answer
        // other than Failed goes on, as state is still InProgress.
        if (tries > MaximumQuietTries)
        {
            ErrorHandler question(module, 3004, tr("Can not initialize module. Do you want to continue trying?"),
                                  true);
            if (ProcessModuleError(question) == ModuleStatus::Failed)
                return ModuleStatus::Failed;
            tries = 0;
        }

        std::exception_ptr failure;
        try
        {
            if (!module)
                // A module that was never made cannot come up: put it to the operator like any failure.
                throw ErrorHandler(nullptr, 3001, QStringLiteral("Module is not defined"), true);
            if (async)
                module->InitializeAsync(parameters);
            else
                module->Initialize(parameters);
            state = ModuleStatus::Ready;
            tries += 1;
            continue;
        }
        catch (const SelectionHandler& selection)
        {
            // A chosen master leaves state at InProgress, so the next pass initializes again with
            // it. The module is not null here: a null one throws an ErrorHandler instead.
            const QString master = ProcessModuleSelection(selection);
            if (master.isEmpty())
                state = ModuleStatus::Failed;
            else
                module->SetMaster(master);
            tries += 1;
            continue;
        }
        catch (...)
        {
            // Kept for use after the handler: the question below serves events for as long as the
            // operator takes, and that wait should not run inside the catch block.
            failure = std::current_exception();
        }

        if (failures < retries)
        {
            failures += 1;
        }
        else
        {
            // The answer becomes the state: InProgress tries again, other values end the loop.
            state = ProcessModuleError(HvModule::ToError(module, failure));
            failures = 1;
            tries = 0;
        }
        // Reached with Failed only after an error question; a declined selection or a refusal to
        // keep trying ends without the offline offer.
        if (offlineAllowed && state == ModuleStatus::Failed)
            state = ProcessModuleOffline();
        tries += 1;
    }
    return state;
}

void Initializer::Abandon()
{
    _abandoned = true;
    // A wait further down the stack sees the changed state when this returns.
    _waitState = ModuleStatus::Failed;
}

void Initializer::WaitForAnswer(ModuleStatus marker)
{
    while (_waitState == marker)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Checked again so that an answer just served is not held back by the sleep.
        if (_waitState != marker)
            break;
        QThread::msleep(AnswerPollMilliseconds);
    }
}

ModuleStatus Initializer::ProcessModuleError(ErrorHandler error)
{
    if (!_controller || _abandoned)
        return ModuleStatus::Failed; // nobody could ever answer
    Logger::Trace(QStringLiteral("throw"),
                  QStringLiteral("%1 initialization: %2 %3").arg(error.Sender).arg(error.Code).arg(error.Text));
    // Set before the emit: a directly connected slot may answer during it, and a marker set
    // afterwards would overwrite that answer and keep the wait going.
    _waitState = ModuleStatus::ErrorPending;
    emit _controller->ModuleErrorOccurred(error);
    WaitForAnswer(ModuleStatus::ErrorPending);
    return _waitState;
}

ModuleStatus Initializer::ProcessModuleOffline()
{
    if (!_controller || _abandoned)
        return ModuleStatus::Failed; // nobody could ever answer
    _waitState = ModuleStatus::OfflinePending;
    emit _controller->ModuleOfflineRequest();
    WaitForAnswer(ModuleStatus::OfflinePending);
    return _waitState;
}

QString Initializer::ProcessModuleSelection(SelectionHandler selection)
{
    if (!_controller || _abandoned)
        return QString(); // nobody could ever answer
    _waitState = ModuleStatus::SelectionPending;
    emit _controller->ModuleSelectionRequired(selection);
    WaitForAnswer(ModuleStatus::SelectionPending);
    // _master still holds the previous choice, so a Failed answer has to give the empty text
    // rather than that older device.
    return _waitState == ModuleStatus::Failed ? QString() : _master;
}

void Initializer::ProcessModuleMessage(MessageHandler message)
{
    if (_controller)
        emit _controller->ModuleMessageOccurred(message);
}

void Initializer::ModuleSelectionSolved(ModuleStatus status, const QString& master)
{
    _master = master;
    _waitState = status;
}

} // namespace Hv::Tool
