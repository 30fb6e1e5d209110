#pragma once

#include "controller/GenericController.h"

#include <QObject>
#include <QStringList>

namespace Test
{

// Plays the operator at the window's place: answers each question of the
// controller with the next scripted answer (give up when none is left), as a
// queued call that the controller serves inside its waits. Lives on the thread
// that creates it; questions from another thread arrive queued.
class ScriptedOperator : public QObject
{
    Q_OBJECT

public:
    explicit ScriptedOperator(Hv::Controller::GenericController* controller);

    QList<Hv::Enum::ModuleStatus> answers;
    // Devices chosen at selection questions; an empty or missing one gives up.
    QStringList devices;
    // "error <code>", "offline", "select <options>", in the order asked.
    QStringList questions;
    QStringList senders;

private:
    void Answer(void (Hv::Controller::GenericController::*slot)(Hv::Enum::ModuleStatus));

    Hv::Controller::GenericController* _controller;
};

} // namespace Test
