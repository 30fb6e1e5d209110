#pragma once

#include "hvcore_export.h"

#include "controller/section/MasterWatch.h"
#include "entity/ControlFrame.h"
#include "enum/ControlStatus.h"
#include "enum/ModuleStatus.h"
#include "exception/ErrorHandler.h"
#include "exception/MessageHandler.h"
#include "setting/ControlSettings.h"

#include <QObject>
#include <QStringList>

namespace Hv::Interface
{
class ControlInterface;
class ProcessorInterface;
} // namespace Hv::Interface

namespace Test
{
class ListeningSectionProbe;
}

namespace Hv::Controller
{
class GenericController;

namespace Section
{

// A plain listener for a Corvisk master over one network control module: picks or
// auto-connects a master, watches how regularly its frames arrive, follows its status
// messages and resumes a processor on every arrival. Lives on the thread of its
// creator, who owns it; the module's frames and errors arrive queued.
class HVCORE_EXPORT ListeningSection : public QObject
{
    Q_OBJECT

public:
    // Only the second processor is used.
    ListeningSection(GenericController* controller, Hv::Interface::ControlInterface* control,
                     Hv::Interface::ProcessorInterface* first, Hv::Interface::ProcessorInterface* second,
                     Hv::Interface::ProcessorInterface* third);
    ~ListeningSection() override = default;
    ListeningSection(const ListeningSection&) = delete;
    ListeningSection& operator=(const ListeningSection&) = delete;

    // Lets the operator choose a master among the senders heard, then listens to it.
    void ActivateListening();
    void ActivateListening(QString master);
    void StopListening();
    void SetMaster(QString master);
    QString GetMaster();
    QStringList GetSources();
    Hv::Setting::ControlSettings GetParameters();
    Hv::Enum::ModuleStatus GetStatus() const { return _listening; }
    Hv::Enum::ModuleStatus GetListenerStatus();
    void SetPlaybackSpacing(int before, int after);

signals:
    void NewFrame(Hv::Entity::ControlFrame frame);
    void MasterStatusChanged(Hv::Enum::ControlStatus status);
    // The master's "runningtime" as it came, in microseconds.
    void MasterTimeChanged(qulonglong Time);
    void MessageOccurred(Hv::Exception::MessageHandler message);
    // Listening: 10 on, 8 off.
    void StatusChanged(Hv::Enum::ModuleStatus status);
    void ErrorOccurred(Hv::Exception::ErrorHandler error);

public slots:
    void OnNewFrame(Hv::Entity::ControlFrame frame);
    void OnErrorOccurred(Hv::Exception::ErrorHandler error);

private:
    friend class ::Test::ListeningSectionProbe;

    void CheckConnectionQuality(Hv::Entity::ControlFrame frame);
    void ProcessAutoConnection(Hv::Entity::ControlFrame frame);
    void ProcessCommand(Hv::Entity::ControlFrame frame);
    void ProcessStatusUpdate(Hv::Entity::ControlFrame frame);
    void ListeningTimeout();
    void SetStatus(Hv::Enum::ModuleStatus status);
    // Stores the status and announces it only when it changed; returns whether it did.
    bool SetMasterStatus(Hv::Enum::ControlStatus status);

    GenericController* _controller;
    Hv::Interface::ControlInterface* _control;
    Hv::Interface::ProcessorInterface* _first;
    Hv::Interface::ProcessorInterface* _second;
    Hv::Interface::ProcessorInterface* _third;

    Hv::Enum::ControlStatus _masterStatus = Hv::Enum::ControlStatus::Disconnected;
    Hv::Enum::ModuleStatus _listening = Hv::Enum::ModuleStatus::Idle;
    qint32 _lastStatusCode = 0;
    qint32 _arrivalCount = 0;
    MasterWatch _quality;
    qint32 _spacingBefore = 2000000;
    qint32 _spacingAfter = 2000000;
};

} // namespace Section
} // namespace Hv::Controller
