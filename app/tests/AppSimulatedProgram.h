#pragma once

// The whole program on a simulated camera of its own loopback segment, started
// the way the entry point starts it, and an operator who answers the window's
// questions as they come.

#include "AppTestEnvironment.h"
#include "Kelvaro.h"
#include "KelvaroController.h"
#include "KelvaroProgram.h"

#include "support/ScriptedModules.h"

#include "GigeNetwork.h"
#include "SimulatedCamera.h"
#include "SimulatedSegment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <memory>

namespace Test
{

// Answers every question box the window opens: a module error is closed (no
// more retries), the offline question accepted, anything else closed. Keeps the
// texts asked, in order, and everything each box showed.
class OperatorStandIn : public QObject
{
public:
    OperatorStandIn()
    {
        _timer.setInterval(20);
        QObject::connect(&_timer, &QTimer::timeout, this, [this] { Answer(); });
        _timer.start();
    }

    QStringList questions;
    // Per box: its text, informative text, detailed text, then its buttons' texts.
    QList<QStringList> boxes;

private:
    void Answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The same address may come back for the next box: mark the answered ones.
        if (!box || box->property("answered").toBool() || !box->isVisible())
            return;
        box->setProperty("answered", true);
        questions << box->text();
        QStringList shown{box->text(), box->informativeText(), box->detailedText()};
        for (QAbstractButton* button : box->buttons())
            shown << button->text();
        boxes << shown;
        for (QMessageBox::StandardButton choice : {QMessageBox::Ok, QMessageBox::Close, QMessageBox::No})
            if (QAbstractButton* button = box->button(choice))
            {
                button->click();
                return;
            }
        box->reject();
    }

    QTimer _timer;
};

class SimulatedProgram
{
public:
    explicit SimulatedProgram(Hv::Gige::Sim::CameraSetup setup)
        : _segment(std::make_unique<Hv::Gige::Sim::SimulatedSegment>())
    {
        Hv::Gige::GigeNetwork::SetInterfaceSetting({_segment->GetInterfaceSetting()});
        camera = _segment->AddCamera(setup);
        _runtime = DefaultCameraRuntime()();
        program = std::make_unique<KelvaroProgram>();
    }

    // The program first (it closes its controller and waits), then the camera layer, then the cameras.
    ~SimulatedProgram()
    {
        program.reset();
        _runtime.reset();
        _segment.reset();
    }

    SimulatedProgram(const SimulatedProgram&) = delete;
    SimulatedProgram& operator=(const SimulatedProgram&) = delete;

    // Starts the program and waits for "Ready" online with live frames shown.
    bool StartAndWaitForLive(int milliseconds = 60000)
    {
        program->Start();
        QObject::connect(program->GetController(), &Hv::Controller::GenericController::NewStreamingFrame,
                         program->GetWindow(), [this] { ++liveFrames; });
        return WaitForLive(milliseconds);
    }

    // "Ready" online with new live frames.
    bool WaitForLive(int milliseconds)
    {
        const int before = liveFrames;
        return WaitFor(
            [&]
            {
                KelvaroController* controller = program->GetController();
                return controller->GetApplicationMode() == Hv::Enum::ApplicationMode::Online &&
                       controller->GetApplicationStatus() == Hv::Enum::ApplicationStatus::Ready &&
                       liveFrames > before + 2;
            },
            milliseconds);
    }

    // Mode, status, frames and the camera's side, for a failure's message.
    QString State() const
    {
        KelvaroController* controller = program->GetController();
        return QStringLiteral("mode %1 status %2 live frames %3 camera sent %4 controlled %5 acquiring %6 ")
            .arg(int(controller->GetApplicationMode()))
            .arg(int(controller->GetApplicationStatus()))
            .arg(liveFrames)
            .arg(camera->GetFramesSent())
            .arg(camera->IsControlled())
            .arg(camera->IsAcquiring());
    }

    Kelvaro* Window() const { return program->GetWindow(); }
    KelvaroController* Controller() const { return program->GetController(); }

    Hv::Gige::Sim::SimulatedCamera* camera = nullptr;
    std::unique_ptr<KelvaroProgram> program;
    // Live frames the window received.
    int liveFrames = 0;

private:
    std::unique_ptr<Hv::Gige::Sim::SimulatedSegment> _segment;
    std::shared_ptr<void> _runtime;
};

} // namespace Test
