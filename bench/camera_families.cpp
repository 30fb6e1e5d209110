// Camera families: what is specific to each camera family's plug-in.
//
//   camera_families [rounds]
//
// (a) A Basler picture into a frame: a 1920 × 1200 BayerRG8 mosaic converted to
//     packed RGB on one core, against a bare allocation and copy of the RGB
//     picture in the same run.
// (b) Initialize to status 9 (ready) for each family on a simulated camera on a
//     loopback segment, discovery quiet time at its default (200 ms), against one
//     bare discovery of the same segment. The Basler family discovers three times
//     in its start-up (list, reachability, connection), so the quiet time sets
//     most of its figure.

#include "BaslerCamera.h"
#include "BaslerFrameBuilder.h"
#include "FrameBuildTiming.h"
#ifdef KELVARO_BENCH_POINTGRAY
#include "PointGrayCamera.h"
#endif

#include "GigeNetwork.h"
#include "SimulatedCamera.h"
#include "SimulatedScene.h"
#include "SimulatedSegment.h"

#include "setting/VideoSettings.h"
#include "tool/Initializer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{

using Hv::Entity::DeviceFrame;
using Hv::Gige::GigePicture;

using Bench::Median;
using Bench::PrintLine;

// (a) Interleaved, so both see the same machine.
void MeasureBayerConversion(int rounds)
{
    constexpr int Width = 1920;
    constexpr int Height = 1200;
    constexpr int RgbSize = Width * Height * 3;

    std::vector<uchar> mosaic(Width * Height);
    Hv::Gige::Sim::SimulatedScene::DrawBayer(mosaic.data(), Width, Height, 30, 25);
    std::vector<uchar> rgb(RgbSize);
    Hv::Gige::Sim::SimulatedScene::DrawRgb(rgb.data(), Width, Height, 30, 25);

    GigePicture picture;
    picture.PictureStatus = GigePicture::Status::Success;
    picture.Width = Width;
    picture.Height = Height;
    picture.PixelFormat = Hv::Gige::PixelFormat::BayerRG8;
    picture.Data = mosaic.data();
    picture.Size = qint64(mosaic.size());

    Hv::Module::Device::Basler::BaslerFrameBuilder builder(125000000ULL);
    const Bench::BuildTiming timing = Bench::TimeBuildAgainstCopy(builder, picture, rgb, rounds, 5000000ULL);
    PrintLine("basler_bayer_to_rgb_1920x1200", timing.Built, "us", timing.Copied, "us copy",
              timing.Built / timing.Copied, "<= 4");
}

// (b) One module per round, created, started and destroyed; the start-up alone is timed.
template <typename Module>
bool MeasureInitialize(const char* name, const Hv::Gige::Sim::CameraSetup& setup, int rounds)
{
    Hv::Gige::Sim::SimulatedSegment segment;
    Hv::Gige::GigeNetwork::SetInterfaceSetting({segment.GetInterfaceSetting()});
    Hv::Gige::Sim::CameraSetup small = setup;
    small.Width = 160;
    small.Height = 120;
    segment.AddCamera(small);

    std::vector<double> starting;
    std::vector<double> discovering;
    QElapsedTimer clock;
    for (int round = 0; round < rounds; ++round)
    {
        clock.start();
        const int found = Hv::Gige::GigeNetwork::Discover().size();
        discovering.push_back(double(clock.nsecsElapsed()) / 1e9);
        if (found != 1)
        {
            std::fprintf(stderr, "camera_families: %d cameras found\n", found);
            return false;
        }

        auto module = std::make_unique<Module>();
        Hv::Setting::VideoSettings settings;
        settings.Width = 160;
        settings.Height = 120;
        try
        {
            // Kept for the start-up: there is no camera yet to carry them to.
            module->SetParameters(settings);
        }
        catch (const Hv::Exception::ErrorHandler&)
        {
        }
        try
        {
            clock.start();
            module->Initialize();
            starting.push_back(double(clock.nsecsElapsed()) / 1e9);
        }
        catch (const Hv::Exception::ErrorHandler& error)
        {
            std::fprintf(stderr, "camera_families: %s did not start: %d %s\n", name, error.Code,
                         qPrintable(error.Text));
            return false;
        }
        if (module->GetStatus() != Hv::Enum::ModuleStatus::Ready)
        {
            std::fprintf(stderr, "camera_families: %s is not ready\n", name);
            return false;
        }
    }
    const double started = Median(starting);
    const double discovered = Median(discovering);
    PrintLine(name, started, "s", discovered, "s discovery", started / discovered, "<= 1.0 s");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    // Trace files go to a folder of their own.
    QTemporaryDir folder;
    if (folder.isValid())
        QDir::setCurrent(folder.path());
    Hv::Tool::Initializer::RegisterTypes();
    QThreadPool::globalInstance()->setMaxThreadCount(qMax(16, QThreadPool::globalInstance()->maxThreadCount()));

    const int rounds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 5;
    MeasureBayerConversion(std::max(rounds * 20, 50));
    bool ok = MeasureInitialize<Hv::Module::Device::Basler::BaslerCamera>(
        "basler_initialize_to_ready", Hv::Gige::Sim::CameraSetup::Basler(QStringLiteral("21000001")), rounds);
#ifdef KELVARO_BENCH_POINTGRAY
    ok = MeasureInitialize<Hv::Module::Device::PointGray::PointGrayCamera>(
             "pointgray_initialize_to_ready", Hv::Gige::Sim::CameraSetup::PointGray(QStringLiteral("17000001")),
             rounds) &&
         ok;
#endif
    return ok ? 0 : 1;
}
