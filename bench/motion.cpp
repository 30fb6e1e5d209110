// Motion detection: what every camera frame costs the camera section.
//
//   motion
//
// 1920 × 1200 RGB frames through CameraSection::OnNewFrame on a camera whose
// "Width" is 1920, for two bands: 600 rows of the picture (96 × 47 samples) and
// the whole picture (96 × 93 samples). Per band: 20 frames to learn the
// background, then 2,000 timed frames, a foot on the board in every other block
// of 50 (the detector armed again after each motion, so motions start and end).
// The frames are distinct pictures, together far larger than the processor's
// caches, as a camera's are. The sample count and the motions go to the error
// stream. Measure it pinned: taskset -c 4 motion

#include "support/SectionController.h"
#include "controller/section/CameraSection.h"
#include "entity/DeviceMeta.h"
#include "entity/DeviceMetaLine.h"
#include "interface/DeviceInterface.h"
#include "setting/VideoSettings.h"
#include "tool/Initializer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

namespace
{

using Hv::Controller::Section::CameraSection;
using Hv::Entity::DeviceFrame;

constexpr int Width = 1920;
constexpr int Height = 1200;
constexpr int LearningFrames = 20;
constexpr int TimedFrames = 2000;
constexpr int Block = 50;
// Distinct pictures of each kind: 16 × 6.9 MB, well past any cache.
constexpr int Variants = 8;
constexpr double TargetMicroseconds = 1000.0;

// A camera that only holds its settings.
class SettingsCamera : public Hv::Interface::DeviceInterface
{
public:
    void SetParameters(Hv::Entity::Bucket parameters) override { _parameters = parameters; }
    Hv::Entity::Bucket GetParameters() override { return _parameters; }
    void Initialize(Hv::Entity::Bucket) override {}
    void Start(Hv::Entity::ControlFrame) override {}
    void Stop(Hv::Entity::ControlFrame) override {}
    void Close(Hv::Entity::ControlFrame) override {}
    void OnNewFrame(Hv::Entity::DeviceFrame) override {}
    void OnParametersChanged(Hv::Entity::Bucket) override {}
    void OnStatusChanged(Hv::Enum::ModuleStatus) override {}

private:
    Hv::Entity::Bucket _parameters;
};

// The track, the board across rows 560 to 640, a little noise; when asked, a foot
// over the board large enough to start a motion in either band.
DeviceFrame Picture(int variant, bool foot)
{
    DeviceFrame frame;
    frame.Kind = 1;
    frame.Width = Width;
    frame.Height = Height;
    frame.InitializeFrame(Width * Height * 3);
    uchar* pixels = frame.GetPixels();
    quint32 state = 12345u + static_cast<quint32>(variant) * 7919u + (foot ? 104729u : 0u);
    for (int y = 0; y < Height; ++y)
    {
        const int base = y >= 560 && y < 640 ? 225 : 100;
        uchar* row = pixels + static_cast<size_t>(y) * Width * 3;
        for (int x = 0; x < Width; ++x)
        {
            state = state * 1664525u + 1013904223u;
            const uchar value = static_cast<uchar>(base + static_cast<int>((state >> 24) % 9) - 4);
            const bool shoe = foot && x >= 600 && x < 1400 && y >= 300 && y < 700;
            row[x * 3] = shoe ? 30 : value;
            row[x * 3 + 1] = shoe ? 28 : value;
            row[x * 3 + 2] = shoe ? 36 : value;
        }
    }
    return frame;
}

Hv::Entity::DeviceMeta Band(int top, int bottom)
{
    Hv::Entity::DeviceMeta meta;
    for (int line = 0; line < 2; ++line)
    {
        Hv::Entity::DeviceMetaLine item;
        item.X0 = 100;
        item.Y0 = line == 0 ? top : bottom;
        item.X1 = 1800;
        item.Y1 = line == 0 ? top : bottom;
        meta.Items.append(item);
    }
    return meta;
}

void PrintLine(const char* name, double value, double reference)
{
    std::printf("%s: %.1f us (reference: %.1f us max, ratio %.3f, target mean <= %.0f us)\n", name, value,
                reference, value / TargetMicroseconds, TargetMicroseconds);
    std::fflush(stdout);
}

void Measure(const char* name, int top, int bottom, const std::vector<DeviceFrame>& quiet,
             const std::vector<DeviceFrame>& foot)
{
    Test::SectionController controller;
    SettingsCamera camera;
    Hv::Setting::VideoSettings(camera.GetParameters()).Width = Width;
    CameraSection section(&controller, &camera);
    int starts = 0;
    int ends = 0;
    QObject::connect(&section, &CameraSection::StartMotion, [&starts] { ++starts; });
    QObject::connect(&section, &CameraSection::EndMotion, [&ends] { ++ends; });
    section.SetCalibrationPoints(Band(top, bottom));
    section.SetMotionEnabled(true);
    section.SetArmMotionDetection(true);
    const int samples = section.GetMotionDetector().GetSamples().size();

    for (int i = 0; i < LearningFrames; ++i)
        section.OnNewFrame(quiet[static_cast<size_t>(i) % quiet.size()]);

    std::vector<double> times;
    times.reserve(TimedFrames);
    QElapsedTimer clock;
    for (int i = 0; i < TimedFrames; ++i)
    {
        const bool withFoot = (i / Block) % 2 == 1;
        const std::vector<DeviceFrame>& pictures = withFoot ? foot : quiet;
        const DeviceFrame& frame = pictures[static_cast<size_t>(i) % pictures.size()];
        if (!withFoot && !section.getArmMotionDetection())
            section.SetArmMotionDetection(true);
        clock.start();
        section.OnNewFrame(frame);
        times.push_back(clock.nsecsElapsed() / 1000.0);
    }
    const double mean = std::accumulate(times.begin(), times.end(), 0.0) / times.size();
    const double longest = *std::max_element(times.begin(), times.end());
    PrintLine(name, mean, longest);
    // What was measured, apart from the figure lines.
    std::fprintf(stderr, "%s: %d samples, %d motions started, %d ended\n", name, samples, starts, ends);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    Hv::Tool::Initializer::RegisterTypes();

    std::vector<DeviceFrame> quiet;
    std::vector<DeviceFrame> foot;
    for (int variant = 0; variant < Variants; ++variant)
    {
        quiet.push_back(Picture(variant, false));
        foot.push_back(Picture(variant, true));
    }

    Measure("motion_600_rows_mean", 300, 900, quiet, foot);
    Measure("motion_whole_picture_mean", 0, Height, quiet, foot);
    return 0;
}
