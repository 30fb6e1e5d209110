/*
 * Forwards each call unchanged to one section and hands back its result, adding no checks or state
 * of its own. A test passes a frame to a reader, then compares the section's remembered values
 * through the getters. Since the calls run on the real section, whatever one message leaves behind
 * is there for the next. Access to private members depends on the section granting friendship to
 * this class under this exact name and namespace.
 */
#pragma once

// Reaches the controlling section's message readers, which are its private
// operations, and the memory they keep between messages.

#include "controller/section/ControllingSection.h"

namespace Test
{

class ControllingSectionProbe
{
public:
    using Section = Hv::Controller::Section::ControllingSection;
    using Frame = Hv::Entity::ControlFrame;
    using Status = Hv::Enum::ControlStatus;

    // The section is not owned: it must be non-null and outlive the probe, as every call
    // dereferences it unchecked.
    explicit ControllingSectionProbe(Section* section) : _section(section) {}

    bool IsCorviskCommand(const Frame& f) { return _section->IsCorviskCommand(f); }
    bool IsOrbekCommand(const Frame& f) { return _section->IsOrbekCommand(f); }
    bool IsOrbekMouseMoveCommand(const Frame& f) { return _section->IsOrbekMouseMoveCommand(f); }
    bool IsOrbekStatusCommand(const Frame& f) { return _section->IsOrbekStatusCommand(f); }
    bool IsMouseMoveCommand(const Frame& f) { return _section->IsMouseMoveCommand(f); }
    bool IsStatusCommand(const Frame& f) { return _section->IsStatusCommand(f); }
    Status ProcessStatusUpdate(const Frame& f) { return _section->ProcessStatusUpdate(f); }
    Status ProcessCorviskStatusUpdate(const Frame& f) { return _section->ProcessCorviskStatusUpdate(f); }
    Status ProcessOrbekStatusUpdate(const Frame& f) { return _section->ProcessOrbekStatusUpdate(f); }
    // Nothing is returned, so a test has to look for the effect on the section itself.
    void ProcessRecordingCommand(Status status, const Frame& f)
    {
        _section->ProcessRecordingCommand(status, f);
    }
    quint64 ProcessPlaybackCommandCorvisk(const Frame& f)
    {
        return _section->ProcessPlaybackCommandCorvisk(f);
    }
    quint64 ProcessPlaybackCommandOrbek(const Frame& f) { return _section->ProcessPlaybackCommandOrbek(f); }
    quint64 ProcessPlaybackCommandJSON(const Frame& f) { return _section->ProcessPlaybackCommandJSON(f); }

    Status GetMasterStatus() const { return _section->GetMasterStatus(); }
    bool SetMasterStatus(Status status) { return _section->SetMasterStatus(status); }
    // Returned by value: read it before and after a message to see the change.
    qint32 ArrivalCount() const { return _section->_arrivalCount; }
    qint32 LastCorviskStatus() const { return _section->_lastCorviskStatus; }
    qint64 LastOrbekArrivalTime() const { return _section->_lastOrbekArrivalTime; }
    qint32 LastRemoteOffset() const { return _section->_lastRemoteOffset; }
    // A reference into the section, not a snapshot: it shows later changes and dangles once the
    // section is destroyed.
    const Hv::Controller::Section::MasterWatch& Quality() const { return _section->_quality; }

private:
    Section* _section;
};

} // namespace Test
