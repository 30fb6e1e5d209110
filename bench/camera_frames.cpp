// Camera frames: what the shared camera code costs per picture.
//
//   camera_frames [seconds]
//
// (a) Building a 1920 × 1200 RGB frame from a camera picture (allocation, copy,
//     capture time) against a bare allocation and copy of the same bytes.
// (b) 1280 × 1024 RGB at 25 frames a second from a simulated camera on loopback,
//     through the GigE Vision layer and the grab loop, for 10 s by default: the
//     share of the pictures sent that arrive as frames, and the corrupted ones.
//     Measure it pinned to one core: taskset -c 0 camera_frames

#include "FrameBuildTiming.h"
#include "GenericCamera.h"

#include "GigeNetwork.h"
#include "SimulatedCamera.h"
#include "SimulatedScene.h"
#include "SimulatedSegment.h"

#include "setting/VideoSettings.h"
#include "tool/Initializer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

using Hv::Entity::DeviceFrame;
using Hv::Gige::GigePicture;
using Hv::Module::Device::GigeFrameBuilder;

// The shared frame building with a plain camera clock (1 GHz ticks).
class PlainBuilder : public GigeFrameBuilder
{
public:
    int GetWaitMilliseconds() const override { return 50; }
    quint64 GetCameraTime(const GigePicture& picture) const override { return picture.Ticks / 1000; }
};

using Bench::Median;
using Bench::PrintLine;

// (a) Frame building against allocation and copy, interleaved so both see the same machine.
void MeasureFrameBuilding()
{
    constexpr int Width = 1920;
    constexpr int Height = 1200;
    constexpr int Size = Width * Height * 3;
    constexpr int Rounds = 300;

    std::vector<uchar> source(Size);
    Hv::Gige::Sim::SimulatedScene::DrawRgb(source.data(), Width, Height, 30, 25);

    GigePicture picture;
    picture.PictureStatus = GigePicture::Status::Success;
    picture.Width = Width;
    picture.Height = Height;
    picture.PixelFormat = Hv::Gige::PixelFormat::RGB8Packed;
    picture.Data = source.data();
    picture.Size = Size;

    PlainBuilder builder;
    const Bench::BuildTiming timing = Bench::TimeBuildAgainstCopy(builder, picture, source, Rounds, 40000000ULL);
    PrintLine("frame_build_1920x1200_rgb", timing.Built, "us", timing.Copied, "us", timing.Built / timing.Copied,
              "<= 1.2");
}

// (b) Frames through the layer and the grab loop.
int MeasureDelivery(int seconds)
{
    constexpr int Width = 1280;
    constexpr int Height = 1024;
    constexpr int Rate = 25;

    Hv::Gige::Sim::SimulatedSegment segment;
    Hv::Gige::GigeNetwork::SetInterfaceSetting({segment.GetInterfaceSetting()});
    Hv::Gige::Sim::CameraSetup setup;
    setup.Width = Width;
    setup.Height = Height;
    setup.FrameRate = Rate;
    Hv::Gige::Sim::SimulatedCamera* simulated = segment.AddCamera(setup);

    std::atomic<int> delivered{0};
    std::atomic<qint64> lastId{0};
    std::atomic<int> wrongSize{0};
    std::atomic<int> corrupted{0};
    {
        Test::GenericCamera camera;
        Hv::Setting::VideoSettings settings;
        settings.Width = Width;
        settings.Height = Height;
        settings.Framerate = Rate;
        try
        {
            // Kept for the start-up: there is no camera yet to carry them to.
            camera.SetParameters(settings);
        }
        catch (const Hv::Exception::ErrorHandler&)
        {
        }
        try
        {
            camera.Initialize();
        }
        catch (const Hv::Exception::ErrorHandler& error)
        {
            std::fprintf(stderr, "camera_frames: the camera did not start: %d %s\n", error.Code,
                         qPrintable(error.Text));
            return 1;
        }

        // Counted where they are emitted: nothing queues up behind the measurement.
        QObject::connect(
            &camera, &Test::GenericCamera::NewFrame, &camera,
            [&](DeviceFrame frame) {
                if (frame.Width != Width || frame.Height != Height || frame.Size != Width * Height * 3)
                    ++wrongSize;
                lastId = frame.Id;
                ++delivered;
            },
            Qt::DirectConnection);
        QObject::connect(
            &camera, &Test::GenericCamera::ErrorOccurred, &camera,
            [&](Hv::Exception::ErrorHandler error) {
                if (error.Code == 4007)
                    ++corrupted;
            },
            Qt::DirectConnection);

        camera.Start();
        QElapsedTimer waited;
        waited.start();
        while (delivered.load() == 0 && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (delivered.load() == 0)
        {
            std::fprintf(stderr, "camera_frames: no frame arrived\n");
            return 1;
        }

        // The window runs from one delivered frame to another; the camera numbers
        // every frame it sends (16-bit block ids that skip 0), so the ids say how
        // many were sent in between, delivered or not.
        const auto snapshot = [&](qint64& id, int& count) {
            do
            {
                id = lastId.load();
                count = delivered.load();
            } while (id != lastId.load());
        };
        qint64 firstId = 0;
        int deliveredBefore = 0;
        snapshot(firstId, deliveredBefore);
        const int corruptedBefore = corrupted.load();
        const quint64 sentBefore = simulated->GetFramesSent();
        QElapsedTimer window;
        window.start();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        qint64 lastSeen = 0;
        int deliveredAfter = 0;
        snapshot(lastSeen, deliveredAfter);
        const double elapsed = double(window.elapsed()) / 1000.0;
        const quint64 sentByCamera = simulated->GetFramesSent() - sentBefore;
        const int spoilt = corrupted.load() - corruptedBefore;
        camera.Close();

        const qint64 sent = (lastSeen - firstId + 65535) % 65535;
        const int received = deliveredAfter - deliveredBefore;
        const double share = sent == 0 ? 0.0 : double(received) / double(sent);
        PrintLine("grab_delivered_1280x1024_rgb_25fps", double(received), "frames", double(sent), "frames sent",
                  share, ">= 0.95");
        std::fprintf(stderr, "(window %.2f s, %llu frames counted by the camera, %.2f frames a second)\n", elapsed,
                    static_cast<unsigned long long>(sentByCamera), double(received) / elapsed);
        std::printf("grab_incomplete_1280x1024_rgb_25fps: %d frames (reference: %d frames delivered, ratio %.4f, "
                    "target 0)\n",
                    spoilt + wrongSize.load(), received, received == 0 ? 0.0 : double(spoilt) / received);
        std::fflush(stdout);
    }
    return 0;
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

    const int seconds = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 10;
    MeasureFrameBuilding();
    return MeasureDelivery(seconds);
}
