/*
 * Answers a controller's questions from prepared lists, so tests run without a person. Each
 * question is logged, then answered at once by a signal queued back to the controller. Errors and
 * offline requests draw on the same answers list in the order they arrive, while selections draw
 * on devices, so both lists must be filled before the questions come.
 */
#include "support/ScriptedOperator.h"

namespace Test
{

using Hv::Controller::GenericController;
using Hv::Enum::ModuleStatus;

ScriptedOperator::ScriptedOperator(GenericController* controller)
{
    // Queued, so the slot runs from the controller thread's event loop and not inside the emit
    // that asked the question.
    connect(this, &ScriptedOperator::ModuleErrorSolved, controller, &GenericController::OnModuleErrorSolved,
            Qt::QueuedConnection);
    connect(this, &ScriptedOperator::ModuleOfflineSolved, controller, &GenericController::OnModuleOfflineSolved,
            Qt::QueuedConnection);
    connect(this, &ScriptedOperator::ModuleSelectionSolved, controller, &GenericController::OnModuleSelectionSolved,
            Qt::QueuedConnection);

    connect(controller, &GenericController::ModuleErrorOccurred, this,
            [this](const Hv::Exception::ErrorHandler& error) {
                questions << QString("error %1").arg(error.Code);
                // Only errors add a sender, so indexes here stop matching those in questions once
                // another kind is asked.
                senders << error.Sender;
                emit ModuleErrorSolved(NextAnswer());
            });
    connect(controller, &GenericController::ModuleOfflineRequest, this, [this] {
        questions << "offline";
        emit ModuleOfflineSolved(NextAnswer());
    });
    connect(controller, &GenericController::ModuleSelectionRequired, this,
            [this](const Hv::Exception::SelectionHandler& selection) {
                questions << QString("select %1").arg(selection.Options.join(','));
                const QString device = devices.isEmpty() ? QString() : devices.takeFirst();
                emit ModuleSelectionSolved(device.isEmpty() ? ModuleStatus::Failed : ModuleStatus::Ready, device);
            });
}

ModuleStatus ScriptedOperator::NextAnswer()
{
    return answers.isEmpty() ? ModuleStatus::Failed : answers.takeFirst();
}

} // namespace Test
