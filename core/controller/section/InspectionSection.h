#pragma once

#include "hvcore_export.h"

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

// The controller's handle on the recordings index: starts indexing with the
// application's file extension and has the index look again when a recording ends.
// Lives on the controller thread; the index lives on its own worker thread.
class HVCORE_EXPORT InspectionSection : public QObject
{
    Q_OBJECT

public:
    InspectionSection(GenericController* controller, Hv::Interface::ProcessorInterface* inspector);
    ~InspectionSection() override = default;
    InspectionSection(const InspectionSection&) = delete;
    InspectionSection& operator=(const InspectionSection&) = delete;

    void StartInspection();
    Hv::Enum::ModuleStatus GetStatus() const;

public slots:
    void OnRecorderStatusChanged(Hv::Enum::ModuleStatus status);

private:
    GenericController* _controller;
    Hv::Interface::ProcessorInterface* _inspector;
};

} // namespace Section
} // namespace Hv::Controller
