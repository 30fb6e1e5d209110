#pragma once

// The test controller as the tests of following a timing master run it: its playback
// section records the seeks asked of it, and its controlling section is in reach.

#include "controller/TestController.h"
#include "support/MasterFixtures.h"

#include "controller/section/ControllingSection.h"

namespace Test
{

class Following : public TestController
{
public:
    SeekRecorder* seeks = nullptr;
    Hv::Controller::Section::ControllingSection* Controlling() const { return _controllingSection; }

    void InitializeSections() override
    {
        TestController::InitializeSections();
        delete _playbackSection;
        playback = nullptr;
        _playbackSection = seeks = new SeekRecorder();
    }
};

} // namespace Test
