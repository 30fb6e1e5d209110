#include "support/ScriptedOperator.h"

namespace Test
{

using Hv::Controller::GenericController;
using Hv::Enum::ModuleStatus;

ScriptedOperator::ScriptedOperator(GenericController* controller) : _controller(controller)
{
    connect(controller, &GenericController::ModuleErrorOccurred, this,
            [this](const Hv::Exception::ErrorHandler& error) {
                questions << QString("error %1").arg(error.Code);
                senders << error.Sender;
                Answer(&GenericController::OnModuleErrorSolved);
            });
    connect(controller, &GenericController::ModuleOfflineRequest, this, [this] {
        questions << "offline";
        Answer(&GenericController::OnModuleOfflineSolved);
    });
    connect(controller, &GenericController::ModuleSelectionRequired, this,
            [this](const Hv::Exception::SelectionHandler& selection) {
                questions << QString("select %1").arg(selection.Options.join(','));
                const QString device = devices.isEmpty() ? QString() : devices.takeFirst();
                const ModuleStatus status = device.isEmpty() ? ModuleStatus::Failed : ModuleStatus::Ready;
                GenericController* controller = _controller;
                QMetaObject::invokeMethod(
                    controller, [controller, status, device] { controller->OnModuleSelectionSolved(status, device); },
                    Qt::QueuedConnection);
            });
}

void ScriptedOperator::Answer(void (GenericController::*slot)(ModuleStatus))
{
    const ModuleStatus status = answers.isEmpty() ? ModuleStatus::Failed : answers.takeFirst();
    GenericController* controller = _controller;
    QMetaObject::invokeMethod(controller, [controller, slot, status] { (controller->*slot)(status); },
                              Qt::QueuedConnection);
}

} // namespace Test
