#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"
#include "enum/ModuleStatus.h"
#include "exception/ErrorHandler.h"
#include "exception/MessageHandler.h"
#include "exception/SelectionHandler.h"

#include <QObject>
#include <QString>

namespace Hv::Interface
{
class HvModule;
}
namespace Hv::Controller
{
class GenericController;
}

namespace Hv::Tool
{

// Initialises one module at a time for the controller, on the controller thread.
// Failures are retried silently a given number of times, then put to the operator
// through the controller's signals; the answers come back through the controller's
// slots and are picked up by the polling waits here, which keep the controller
// thread's events served.
class HVCORE_EXPORT Initializer : public QObject
{
    Q_OBJECT

public:
    Initializer() = default;
    ~Initializer() override = default;

    // Registers every shared type that crosses threads in a queued signal.
    static void RegisterTypes();

    void SetController(Hv::Controller::GenericController* controller) { _controller = controller; }

    Hv::Enum::ModuleStatus InitializeModule(Hv::Interface::HvModule* module, Hv::Entity::Bucket parameters);
    Hv::Enum::ModuleStatus InitializeModule(Hv::Interface::HvModule* module, Hv::Entity::Bucket parameters,
                                            int retries, bool offlineAllowed);
    Hv::Enum::ModuleStatus InitializeModuleAsync(Hv::Interface::HvModule* module, Hv::Entity::Bucket parameters);
    // The chosen device, or the empty text when none was chosen.
    QString ProcessModuleSelection(Hv::Exception::SelectionHandler selection);

    void ModuleErrorSolved(Hv::Enum::ModuleStatus status) { _waitState = status; }
    // The application closes: a wait in progress ends as failed, and from now on every
    // initialisation fails at once without a question to the window, whose loop is over.
    void Abandon();
    void ModuleSelectionSolved(Hv::Enum::ModuleStatus status, const QString& master);

private:
    Hv::Enum::ModuleStatus Run(Hv::Interface::HvModule* module, const Hv::Entity::Bucket& parameters, int retries,
                               bool offlineAllowed, bool async);
    Hv::Enum::ModuleStatus ProcessModuleError(Hv::Exception::ErrorHandler error);
    Hv::Enum::ModuleStatus ProcessModuleOffline();
    void ProcessModuleMessage(Hv::Exception::MessageHandler message);
    // Serves events in 200 ms steps while the wait state still holds the marker.
    void WaitForAnswer(Hv::Enum::ModuleStatus marker);

    Hv::Controller::GenericController* _controller = nullptr;
    Hv::Enum::ModuleStatus _waitState = Hv::Enum::ModuleStatus::Idle;
    QString _master;
    bool _abandoned = false;
};

} // namespace Hv::Tool
