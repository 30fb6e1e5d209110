#pragma once

// A processor whose seeks answer from a function the test sets: a recordings index
// or a recorder with scripted answers. It is called directly, as a section calls
// them, and records each request.

#include "interface/ProcessorInterface.h"

#include <QList>
#include <QMutex>

#include <functional>

namespace Test
{

class AnsweringProcessor : public Hv::Interface::ProcessorInterface
{
    Q_OBJECT

public:
    using Answer = std::function<Hv::Entity::Bucket(const Hv::Entity::ControlFrame&)>;

    // Answers every seek with an empty Bucket until told otherwise; status Idle.
    AnsweringProcessor();
    ~AnsweringProcessor() override;

    void SetAnswer(Answer answer);
    QList<Hv::Entity::ControlFrame> Requests() const;
    void ClearRequests();

    void SetParameters(Hv::Entity::Bucket) override {}
    Hv::Entity::Bucket GetParameters() override { return Hv::Entity::Bucket(); }
    void Initialize(Hv::Entity::Bucket) override {}
    void Start(Hv::Entity::ControlFrame) override {}
    void Stop(Hv::Entity::ControlFrame) override {}
    void Close(Hv::Entity::ControlFrame) override {}
    Hv::Entity::Bucket SeakFrame(Hv::Entity::ControlFrame command) override;
    void Pause(Hv::Entity::ControlFrame) override {}
    void Resume(Hv::Entity::ControlFrame) override {}

    using Hv::Interface::HvModule::SetStatus;

public slots:
    void OnNewFrame(Hv::Entity::DeviceFrame) override {}
    void OnParametersChanged(Hv::Entity::Bucket) override {}
    void OnStatusChanged(Hv::Enum::ModuleStatus) override {}

private:
    mutable QMutex _mutex;
    Answer _answer;
    QList<Hv::Entity::ControlFrame> _requests;
};

} // namespace Test
