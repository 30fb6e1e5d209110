/*
 * Fits GenericController to this application: it creates the modules, builds the playback section,
 * supplies the calibration lines and names, and passes the window's requests on. CreateModules has
 * to come before InitializeSections, whose playback section is built from three of the modules.
 * Motion requests both update the View parameters and go to the camera section if it exists.
 * Calibration lines are built from the Calibration parameters for the calculation and camera
 * sections, and are written into a recording's metadata.
 */
#include "KelvaroController.h"

#include "ClipCapture.h"
#include "ClipProbe.h"
#include "ClipViewer.h"
#include "DeviceScout.h"
#include "framestore/FrameStore.h"
#include "GroupLink.h"
#include "livefeed/LiveFeed.h"
#include "seriallink/SerialLink.h"
#include "SubnetLink.h"

#include "controller/section/CalculationSection.h"
#include "controller/section/CameraSection.h"
#include "controller/section/ClipViewerSection.h"
#include "entity/DeviceMetaLine.h"
#include "exception/ErrorHandler.h"
#include "interface/BufferInterface.h"
#include "interface/ControlInterface.h"
#include "interface/DeviceInterface.h"
#include "interface/PlaybackSectionInterface.h"
#include "interface/ProcessorInterface.h"
#include "setting/VideoSettings.h"
#include "tool/Logger.h"

#include <exception>

using Hv::Entity::Bucket;
using Hv::Entity::ControlFrame;
using Hv::Entity::DeviceMeta;
using Hv::Entity::DeviceMetaLine;
using Hv::Entity::MotionStatusFrame;
using Hv::Enum::ApplicationStatus;
using Hv::Exception::ErrorHandler;

namespace
{
const QString ViewCategory = QStringLiteral("View");
const QString CalibrationCategory = QStringLiteral("Calibration");
// The one code carried by each error CreateModules throws; the message text tells the causes
// apart.
constexpr int ModuleCreationFailed = 3001;

// Rethrows a caught exception to recover its type and turn it into text. The pointer must not be
// null, so call this from inside a catch block, as CreateModules does.
QString DescribeFailure(std::exception_ptr failure)
{
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const ErrorHandler& error)
    {
        return error.GetMessage();
    }
    catch (const std::exception& error)
    {
        return QString::fromLocal8Bit(error.what());
    }
    catch (...)
    {
        return QStringLiteral("unknown failure");
    }
}
} // namespace

KelvaroController::KelvaroController(QObject* parent) : GenericController(parent) {}

KelvaroController::~KelvaroController() = default;

void KelvaroController::PrepareParameters() {}

// The result may be null, which CreateModules treats as a failure.
Hv::Interface::DeviceInterface* KelvaroController::CreateCamera()
{
    return Hv::Module::Utility::GigE::DeviceScout::CreateGigEVisionCameraDevice();
}

// Creates the modules in one try block, so a failure at any step leaves by the same path: logged,
// then thrown again as an ErrorHandler.
void KelvaroController::CreateModules()
{
    SetApplicationStatus(ApplicationStatus::CreatingModules);
    try
    {
        // The camera comes first, so that without one no other module is created.
        Hv::Interface::DeviceInterface* camera = CreateCamera();
        // Nothing runs without a camera module: no camera at all is a creation failure.
        if (!camera)
            throw ErrorHandler(this, ModuleCreationFailed, tr("No camera module was made"), false);
        ReplaceModule(_camera, camera);

        using namespace Hv::Module;
        ReplaceModule(_buffer, static_cast<Hv::Interface::BufferInterface*>(new Buffer::Stream::FrameStore()));
        ReplaceModule(_recorder,
                      static_cast<Hv::Interface::ProcessorInterface*>(new Processor::Video::ClipCapture()));
        ReplaceModule(_inspector,
                      static_cast<Hv::Interface::ProcessorInterface*>(new Processor::Video::ClipProbe()));
        ReplaceModule(_player, static_cast<Hv::Interface::ProcessorInterface*>(new Processor::Video::ClipViewer()));
        ReplaceModule(_preview, static_cast<Hv::Interface::ProcessorInterface*>(new Processor::Video::LiveFeed()));
        ReplaceModule(_communicator,
                      static_cast<Hv::Interface::ProcessorInterface*>(new Processor::Communication::SerialLink()));
        ReplaceModule(_broadcastControl,
                      static_cast<Hv::Interface::ControlInterface*>(new Control::Network::SubnetLink()));
        ReplaceModule(_multicastControl,
                      static_cast<Hv::Interface::ControlInterface*>(new Control::Network::GroupLink()));

        // Worker threads are handed out only after each module has been created. These six get one
        // each; the camera, the preview and the communicator get none here.
        _player->MakeAsync(GetWorkerThread(PlayerThread));
        _buffer->MakeAsync(GetWorkerThread(BufferThread));
        _inspector->MakeAsync(GetWorkerThread(InspectorThread));
        _broadcastControl->MakeAsync(GetWorkerThread(BroadcastThread));
        _multicastControl->MakeAsync(GetWorkerThread(MulticastThread));
        _recorder->MakeAsync(GetWorkerThread(RecorderThread));
    }
    catch (...)
    {
        // The exception for a missing camera passes through here as well, so callers meet one
        // exception type and one code whatever went wrong.
        const QString reason = DescribeFailure(std::current_exception());
        Hv::Tool::Logger::Trace(QStringLiteral("throw"), QStringLiteral("CreateModules\t") + reason);
        throw ErrorHandler(this, ModuleCreationFailed, reason, false);
    }
}

void KelvaroController::InitializeSections()
{
    GenericController::InitializeSections();
    // The section takes the module pointers as they are now, so the modules must already exist,
    // and it must be in place before it is connected.
    _playbackSection = new Hv::Controller::Section::ClipViewerSection(this, _player, _inspector, _recorder);
    ConnectPlaybackSection();
}

// Carries no values: the window answers the signal by fetching the view parameters itself.
void KelvaroController::LoadViewDefaults()
{
    emit LoadViewDefaultSettings();
}

// Collects what is stored with a recording: the exposure and, if there is a calibration, eight
// coordinates under keys from RX0 to SY1.
Bucket KelvaroController::GetRecordingMetadata()
{
    Bucket metadata;
    metadata.Add(QStringLiteral("exposure"), GetVideoSettings().GetString(QStringLiteral("Exposure")));

    const DeviceMeta lines = GetCalibrationPoints();
    // Anything but exactly two lines counts as no calibration, and the coordinates are left out.
    if (lines.Items.size() == 2)
    {
        const struct
        {
            // Prefix and position belong together: MakeCalibrationPoints puts the reference line
            // at 0 and the scale line at 1, so a change of order there must be made here too.
            const char* prefix;
            int item;
        } parts[] = {{"R", 0}, {"S", 1}};
        for (const auto& part : parts)
        {
            const Bucket line = lines.Items.at(part.item);
            for (const char* key : {"X0", "Y0", "X1", "Y1"})
                metadata.Add(QLatin1String(part.prefix) + QLatin1String(key),
                             line.GetString(QLatin1String(key)));
        }
    }
    return metadata;
}

// Turns the saved coordinates into two lines, Reference and then Scale. The keys are prefix plus
// coordinate, such as RX0 or SY1, the same as in the recording metadata.
DeviceMeta KelvaroController::MakeCalibrationPoints(Bucket calibration)
{
    DeviceMeta meta;
    // Without saved values the result has no lines at all, rather than two lines of zero length at
    // the origin.
    if (calibration.GetCount() == 0)
        return meta;

    const struct
    {
        const char* name;
        int category;
        const char* prefix;
    } lines[] = {{"Reference", 1, "R"}, {"Scale", 2, "S"}};
    for (const auto& line : lines)
    {
        const QString prefix = QLatin1String(line.prefix);
        DeviceMetaLine item;
        item.Type = 3;
        item.Name = QString::fromLatin1(line.name);
        item.Category = line.category;
        // A single missing coordinate becomes 0, and the line is still added, so a category with
        // any entry gives two lines.
        item.X0 = calibration.GetInt(prefix + QStringLiteral("X0"), 0);
        item.Y0 = calibration.GetInt(prefix + QStringLiteral("Y0"), 0);
        item.X1 = calibration.GetInt(prefix + QStringLiteral("X1"), 0);
        item.Y1 = calibration.GetInt(prefix + QStringLiteral("Y1"), 0);
        meta.Items.append(item);
    }
    return meta;
}

// Both sections must exist by now, as neither pointer is checked. Each gets a list built from the
// same category, so measuring and the camera side use the same lines.
void KelvaroController::LoadCalibration()
{
    _calculationSection->SetCalibrationPoints(MakeCalibrationPoints(_parameters.GetCategory(CalibrationCategory)));
    _cameraSection->SetCalibrationPoints(MakeCalibrationPoints(_parameters.GetCategory(CalibrationCategory)));
}

QString KelvaroController::GetApplicationName()
{
    return QStringLiteral("Kelvaro");
}

QString KelvaroController::GetApplicationVersion()
{
    return QStringLiteral("v1.0.5");
}

QString KelvaroController::GetApplicationDescription()
{
    return tr("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
              "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
              "p, li { white-space: pre-wrap; }\n"
              "</style></head><body style=\" font-family:'MS Shell Dlg 2'; font-size:8.25pt; "
              "font-weight:400; font-style:normal;\">\n"
              "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
              "-qt-block-indent:0; text-indent:0px;\">Kelvaro is an application for distance measurement on "
              "the take off board</p></body></html>");
}

// The extension is given without a leading dot.
QString KelvaroController::GetVideoFileExtension()
{
    return QStringLiteral("kel");
}

QString KelvaroController::GetVideoFileType()
{
    return tr("Video");
}

// ---------------------------------------------------------------------------------------------
// The window's requests

void KelvaroController::OnStartCalibration()
{
    // The window's signals are connected to these slots by signature text, so renaming one means
    // changing its row in Kelvaro::ConnectController.
    StartCalibration();
}

void KelvaroController::OnNewStreamAction(ControlFrame clickPoint)
{
    UserStreamAction(clickPoint);
}

void KelvaroController::OnNewPlaybackAction(ControlFrame clickPoint)
{
    Guard("UserPlaybackAction",
          [&]
          {
              // The section may not have been created yet; a click that comes too early is
              // dropped.
              if (_calculationSection)
                  _calculationSection->UserPlaybackAction(clickPoint);
          });
}

// The choice is written to the parameters even when there is no camera section, under the key the
// window reads in OnLoadViewDefaults.
void KelvaroController::OnEnableMotionDetection(bool enable)
{
    Guard("EnableMotionDetection",
          [&]
          {
              _parameters.GetCategory(ViewCategory).Add(QStringLiteral("MotionEnabled"), enable ? 1 : 0);
              if (_cameraSection)
                  _cameraSection->SetMotionEnabled(enable);
          });
}

// Empty, as the sensitivity takes effect through the threshold and amount it stands for. The slot
// has to exist because the window's connection table names it.
void KelvaroController::OnMotionSensitivityChanged(int) {}

// Takes the slider's raw value, not its percentage. The slider ends at 70, so the value fits the
// unsigned char it is converted to for the camera section.
void KelvaroController::OnMotionThresholdChanged(int value)
{
    Guard("MotionThresholdChanged",
          [&]
          {
              _parameters.GetCategory(ViewCategory).Add(QStringLiteral("MotionThresholdDiff"), value);
              if (_cameraSection)
                  _cameraSection->SetMotionIntensityDiff(static_cast<unsigned char>(value));
          });
}

// Takes a percentage, despite the setting's name, and saves it in the form the window turns back
// into a slider position.
void KelvaroController::OnMotionAmountChanged(int percent)
{
    Guard("MotionAmountChanged",
          [&]
          {
              _parameters.GetCategory(ViewCategory).Add(QStringLiteral("MotionAmountDiffPixels"), percent);
              if (_cameraSection)
                  _cameraSection->SetMotionAmountOfDiffPixels(double(percent));
          });
}

// Passes the camera's report on as the controller's own signal, which is the one the window is
// connected to.
void KelvaroController::OnCameraNewMotionStatus(MotionStatusFrame motion)
{
    emit NewMotionStatus(motion);
}

// The request carries no wanted state: each one flips the present state, so two quick presses
// cancel each other out.
void KelvaroController::OnArmMotionDetection()
{
    Guard("ArmMotionDetection",
          [&]
          {
              if (_cameraSection)
                  _cameraSection->ToggleArmMotionDetection();
          });
}

// Sent when the motion lamp is clicked; no saved setting is changed.
void KelvaroController::OnInitMotionDetection()
{
    Guard("InitMotionDetection",
          [&]
          {
              if (_cameraSection)
                  _cameraSection->ReinitMotionDetection();
          });
}
