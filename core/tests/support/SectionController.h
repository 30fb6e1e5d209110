#pragma once

// A bare application controller for sections used on their own: a section asks
// its controller for the application mode and little else. Header-only, so
// benchmarks can use it as well as tests.

#include "controller/GenericController.h"

namespace Test
{

class SectionController : public Hv::Controller::GenericController
{
public:
    explicit SectionController(Hv::Enum::ApplicationMode mode = Hv::Enum::ApplicationMode::Online)
    {
        SetApplicationMode(mode);
    }

    void PrepareParameters() override {}
    void CreateModules() override {}
    Hv::Entity::Bucket GetRecordingMetadata() override { return Hv::Entity::Bucket(); }
    void LoadCalibration() override {}
    QString GetApplicationName() override { return QStringLiteral("Kelvaro"); }
    QString GetApplicationVersion() override { return QStringLiteral("1.0"); }
    QString GetApplicationDescription() override { return QString(); }
    QString GetVideoFileExtension() override { return QStringLiteral("kel"); }
    QString GetVideoFileType() override { return QStringLiteral("Kelvaro video files"); }
};

} // namespace Test
