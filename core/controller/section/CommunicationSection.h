#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"
#include "entity/ControlFrame.h"
#include "enum/ModuleStatus.h"

#include <QObject>

namespace Hv::Interface
{
class ProcessorInterface;
}

namespace Hv::Controller
{
class GenericController;

namespace Section
{

// The controller's section for the scoreboard communicator: hands measured
// results to it while it is running, clears the board, and starts and stops it
// when the operator switches sending on and off. Lives on the controller thread,
// where the communicator lives too; the communicator is called directly, and
// whatever it throws passes to the caller.
class HVCORE_EXPORT CommunicationSection : public QObject
{
    Q_OBJECT

public:
    CommunicationSection(GenericController* controller, Hv::Interface::ProcessorInterface* communicator);
    ~CommunicationSection() override = default;

    // Sends the result's "Result" while the communicator runs; otherwise drops it.
    void SendData(Hv::Entity::ControlFrame result);
    // Empties the board whatever the communicator's status.
    void ClearBoard();
    void StartCommunication();
    void StopCommunication();
    Hv::Enum::ModuleStatus GetStatus() const;

    // The "Result" that empties the board.
    static const QString ClearResult;

signals:
    void ParametersChanged(Hv::Entity::Bucket parameters);

public slots:
    void OnParametersChanged(Hv::Entity::Bucket parameters);

private:
    void Show(const QString& result);

    GenericController* _controller;
    Hv::Interface::ProcessorInterface* _communicator;
};

} // namespace Section
} // namespace Hv::Controller
