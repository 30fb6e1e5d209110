#pragma once

#include "controller/GenericController.h"

#include <QObject>
#include <QStringList>

namespace Test
{

// Plays the operator at the window's place: answers each question of the
// controller with the next scripted answer (give up when none is left) through
// the window's three answer signals, queued as the window's are, so that the
// controller serves them inside its waits.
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

signals:
    void ModuleErrorSolved(Hv::Enum::ModuleStatus status);
    void ModuleOfflineSolved(Hv::Enum::ModuleStatus status);
    void ModuleSelectionSolved(Hv::Enum::ModuleStatus status, QString master);

private:
    Hv::Enum::ModuleStatus NextAnswer();
};

} // namespace Test
