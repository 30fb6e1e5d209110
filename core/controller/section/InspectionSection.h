#pragma once

#include "hvcore_export.h"

#include "enum/ModuleStatus.h"
#include "setting/VideoFileParameters.h"
#include "setting/VideoProcessorSettings.h"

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
// application's file extension, asks the index what a file holds and has it look
// again when a recording ends. Lives on the controller thread; the index lives on
// its own worker thread and is called directly (it guards itself); starting it hops
// to its thread and returns at once.
class HVCORE_EXPORT InspectionSection : public QObject
{
    Q_OBJECT

public:
    InspectionSection(GenericController* controller, Hv::Interface::ProcessorInterface* inspector);
    ~InspectionSection() override = default;
    InspectionSection(const InspectionSection&) = delete;
    InspectionSection& operator=(const InspectionSection&) = delete;

    void StartInspection();
    // The index's description of the file at path (a type-8 request), as it answers it.
    Hv::Setting::VideoFileParameters GetVideoFileInfo(QString path);
    // The index's description of the file that covers a capture time (µs; type 6).
    Hv::Setting::VideoFileParameters GetVideoFileInfo(qulonglong time);
    Hv::Enum::ModuleStatus GetStatus() const;
    // A view over the index's parameters, sharing its bucket.
    Hv::Setting::VideoProcessorSettings GetParameters();

public slots:
    void OnRecorderStatusChanged(Hv::Enum::ModuleStatus status);

private:
    GenericController* _controller;
    Hv::Interface::ProcessorInterface* _inspector;
};

} // namespace Section
} // namespace Hv::Controller
