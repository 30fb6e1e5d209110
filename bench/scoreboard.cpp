// Click to scoreboard: how long a measuring click takes from the window's queued
// call to the "RESULT" line at the scoreboard's end of the serial line.
//
// The calculation section, the communication section and the serial link live on
// a thread of their own, as on the controller thread; the calculation section's
// click results go to SendData as the controller wires them. This thread plays the
// window (it posts each click) and the scoreboard (it reads the far end of a socat
// pseudo-terminal pair and timestamps each line).
//
// Reference, in the same run: the same finished scoreboard frame handed straight
// to the serial link by a queued call, which is the thread hop and the line alone.

#include "controller/section/CalculationSection.h"
#include "controller/section/CommunicationSection.h"
#include "seriallink/SerialLink.h"
#include "support/CalibrationFixtures.h"
#include "tool/Initializer.h"

#include "PtyPair.h"
#include "ScoreboardTiming.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <vector>

using Hv::Controller::Section::CalculationSection;
using Hv::Controller::Section::CommunicationSection;
using Hv::Entity::ControlFrame;
using Hv::Entity::ControlFrameType;
using Hv::Entity::DeviceFrame;
using Hv::Module::Processor::Communication::SerialLink;

namespace
{
constexpr int Clicks = 200;
constexpr int WarmUp = 10;

// Runs a call on the worker thread and waits for it; false when it threw.
template <typename Call> bool OnWorker(QObject* context, Call call)
{
    bool ok = true;
    QMetaObject::invokeMethod(
        context,
        [&]
        {
            try
            {
                call();
            }
            catch (const Hv::Exception::ErrorHandler& error)
            {
                std::fprintf(stderr, "scoreboard: %d %s\n", error.Code, qPrintable(error.Text));
                ok = false;
            }
            catch (...)
            {
                ok = false;
            }
        },
        Qt::BlockingQueuedConnection);
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Hv::Tool::Initializer::RegisterTypes();

    if (!Test::PtyPair::Available())
    {
        std::fprintf(stderr, "scoreboard: socat is not installed\n");
        return 1;
    }
    QTemporaryDir folder;
    Test::PtyPair line(folder.path());
    if (!folder.isValid() || !line.Start())
    {
        std::fprintf(stderr, "scoreboard: no pseudo-terminal pair\n");
        return 1;
    }

    // The sections need no controller for measuring and sending.
    QThread worker;
    auto* link = new SerialLink();
    auto* calculation = new CalculationSection(nullptr);
    auto* communication = new CommunicationSection(nullptr, link);
    for (QObject* object : {static_cast<QObject*>(link), static_cast<QObject*>(calculation),
                            static_cast<QObject*>(communication)})
        object->moveToThread(&worker);
    QObject::connect(calculation, &CalculationSection::NewCalibrationResult, communication,
                     [communication](const ControlFrame& result)
                     {
                         if (result.Type == ControlFrameType::Click)
                             communication->SendData(result);
                     });
    worker.start();

    const Hv::Entity::Bucket parameters = line.Parameters();
    const bool ready = OnWorker(
        link,
        [&]
        {
            link->Initialize(parameters);
            link->Start();
            calculation->StartCalibration();
            for (const QPoint& point : {QPoint(100, 0), QPoint(100, 1000), QPoint(300, 1000), QPoint(300, 0)})
                calculation->UserStreamAction(Test::MakeAction(point.x(), point.y()));
        });
    if (!ready || calculation->GetStatus() != Hv::Enum::ModuleStatus::Ready)
    {
        std::fprintf(stderr, "scoreboard: the line or the calibration did not come up\n");
        return 1;
    }

    DeviceFrame finished;
    finished.Kind = 5;
    finished.Metadata.Add(QStringLiteral("Result"), QStringLiteral("-100"));

    Bench::Scoreboard board(line);
    // Alternated, so both see the same machine.
    const Bench::AlternatedTimes times = Bench::TimeAlternated(
        board, WarmUp, Clicks, [calculation]
            {
                QMetaObject::invokeMethod(
                    calculation, [calculation] { calculation->UserStreamAction(Test::MakeAction(200, 500)); },
                    Qt::QueuedConnection);
            }, link, finished);
    const std::vector<double>& clicks = times.clicks;
    const std::vector<double>& bare = times.bare;
    const int lost = times.lost;

    OnWorker(link,
             [&]
             {
                 link->Close();
                 delete communication;
                 delete calculation;
                 delete link;
             });
    worker.quit();
    worker.wait();

    if (clicks.empty())
    {
        std::fprintf(stderr, "scoreboard: no result reached the board\n");
        return 1;
    }
    const Bench::Figures ours = Bench::Summarise(clicks);
    const Bench::Figures reference = Bench::Summarise(bare);
    std::fprintf(stderr, "(%zu clicks timed, %d lost; median %.3f ms, bare line median %.3f ms)\n",
                 clicks.size(), lost, ours.median, reference.median);
    Bench::PrintLine("click_to_scoreboard_mean", ours.mean, reference.mean, "<= 20 ms");
    Bench::PrintLine("click_to_scoreboard_max", ours.max, reference.max, "<= 20 ms");
    return lost == 0 ? 0 : 1;
}
