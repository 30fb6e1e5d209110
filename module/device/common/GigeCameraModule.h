#pragma once

#include "gigecamera_export.h"

#include "GigeFrameBuilder.h"

#include "interface/GigeVisionCameraDeviceInterface.h"

#include "GigeConnection.h"
#include "GigeError.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QString>
#include <QTime>
#include <QTimer>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

namespace Hv::Module::Device
{

// What both GigE Vision camera families share: the camera settings carried onto
// the camera's GenICam nodes (five groups, one node-writing rule, resets, the
// automatic gain and white balance copies) and acquisition with frame delivery
// (Start, Stop, Close, the grab loop, the loss of the camera). A family derives
// from it and supplies its node tables, limits, discovery and connection, and a
// frame builder for its pictures.
//
// Threads: the module lives on its owning thread (the controller's), which runs
// every operation, both timers and every node access; the camera connection is
// opened and used there only, and released there too unless its camera no longer
// answers (then on a pool thread, as that takes seconds of time-outs). The grab loop runs on a thread of Qt's
// global pool and only takes pictures from the connection's stream, builds
// frames and emits NewFrame, the corrupted-frame error and the status. The
// library reports the loss of the camera on a thread of its own: that only
// clears the running flag, emits the connection error once and posts the rest
// (timers, release of the connection) to the owning thread.
class GIGECAMERA_EXPORT GigeCameraModule : public Hv::Interface::GigeVisionCameraDeviceInterface
{
    Q_OBJECT

public:
    GigeCameraModule();
    ~GigeCameraModule() override;

    // The module's settings become the given ones (sharing their data) and are
    // carried onto the camera. A refused setting is traced and rethrown as its
    // ErrorHandler, except while Initialize applies the settings; the integer 1
    // (line scan) passes through.
    void SetParameters(Hv::Entity::Bucket parameters) override;
    // A Bucket sharing the module's settings.
    Hv::Entity::Bucket GetParameters() override;
    void Initialize(Hv::Entity::Bucket parameters) override;
    // Starts acquisition and the grab loop; a second Start while the loop runs
    // changes nothing. Throws the node errors of "AcquisitionMode" and the clock latch.
    void Start(Hv::Entity::ControlFrame command) override;
    // Ends the grab loop (waiting for it), the camera's acquisition and the
    // automatic gain and white balance copies (Start takes both up again).
    void Stop(Hv::Entity::ControlFrame command) override;
    // Stop when a loop runs, then waits for the loop's end; the camera stays open.
    void Close(Hv::Entity::ControlFrame command) override;
    using HvModule::Close;
    using HvModule::Initialize;
    using HvModule::Start;
    using HvModule::Stop;

    bool IsRunning() const { return _running.load(); }
    bool IsGrabbing() const { return _grabbing.load(); }
    bool IsConnected() const { return _connection != nullptr; }
    // The automatic gain copies run; a one-shot white balance is being polled.
    bool IsAutoGainActive() const { return _autoGainTimer.isActive(); }
    bool IsWhiteBalancePending() const { return _whiteBalanceTimer.isActive(); }

public slots:
    // Start, with whatever it throws reported through ErrorOccurred.
    void OnStartCapturing(Hv::Entity::ControlFrame command) override;
    void OnStartCapturing() override;
    // Emits NewFrame while the grab loop is active; otherwise drops the frame.
    void OnNewFrame(Hv::Entity::DeviceFrame frame) override;
    // Applies the module's own settings again, then emits ParametersChanged with the given bucket.
    void OnParametersChanged(Hv::Entity::Bucket parameters) override;
    void OnStatusChanged(Hv::Enum::ModuleStatus status) override;
    // Polls a one-shot white balance until the camera ends it or 10 s have passed.
    void OnAutoWhiteBalanceTimeout();
    // Copies the camera's automatically chosen gain into the settings.
    void OnAutoGainTimeout();

protected:
    struct ExposureLimits
    {
        double Lower = 0.0;
        double Upper = 0.0;
    };

    // Shared resets: 2 and 3 write the packet delay and size fields, every other
    // name is SetCameraParameter(name, 0.0).
    void ResetDeviceParameter(Hv::Entity::ParameterName name) override;
    QString GetDeviceParameter(Hv::Entity::ParameterName name) override;

    // ---- What each family supplies --------------------------------------------
    // Node tables: the nodes each parameter writes and reads. Names a family does
    // not handle write and read nothing and give "".
    virtual QString SetCameraParameter(Hv::Entity::ParameterName name, double value) = 0;
    virtual QString GetCameraParameter(Hv::Entity::ParameterName name) = 0;
    // Exposure range the acquisition group clamps to (may read the camera).
    virtual ExposureLimits GetExposureLimits() = 0;
    // Gamma written when the settings switch gamma on (may read the camera).
    virtual double GetGammaValue() = 0;
    // The frame rate kept in the settings from the value the camera returned.
    virtual int ToStoredFramerate(double returned) const = 0;
    // Written first by every image format pass (centring switched on in the camera).
    virtual void PrepareImageFormat();
    // The picture is centred on the sensor through the offsets: offsets 0, size, offsets.
    virtual bool CentresWithOffsets() const;
    // Made at every Start, after ConfigureCamera; see GigeFrameBuilder.
    virtual std::unique_ptr<GigeFrameBuilder> CreateFrameBuilder() = 0;
    // The library's message as it appears in a refused write's text.
    virtual QString DescribeError(const Hv::Gige::GigeError& error) const;
    // A float node is written through single precision.
    virtual bool WritesFloatsInSinglePrecision() const;
    // Nodes other than integer, float, boolean and enumeration are read and
    // written by their text form; otherwise they read "" and are not written.
    virtual bool HandlesOtherNodeTypes() const;

    // ---- Node access (on the owning thread) ---------------------------------
    virtual QString GetCameraProperty(const QString& name);
    virtual QString SetCameraProperty(const QString& name, const QString& value);
    virtual QString GetStreamProperty(const QString& name);
    virtual QString SetStreamProperty(const QString& name, const QString& value);
    virtual QString GetTransportProperty(const QString& name);
    virtual QString SetTransportProperty(const QString& name, const QString& value);
    // Reads a node's text; ErrorHandler 4302 (the name) when it is missing or not
    // available, or cannot be read ("name: message").
    QString GetProperty(Hv::Gige::NodeMap map, const QString& name);
    // Writes a node by the shared rule and returns its text read afterwards.
    // 4302 for a missing or unavailable node, 4308 for a refused write.
    QString SetProperty(Hv::Gige::NodeMap map, const QString& name, const QString& value);
    // The node exists and is neither not implemented nor not available.
    bool IsPropertyAvailable(Hv::Gige::NodeMap map, const QString& name) const;
    // Executes a command node (4302, 4308 as above).
    void ExecuteProperty(Hv::Gige::NodeMap map, const QString& name);

    // ---- The connection -----------------------------------------------------
    // Releases the previous connection, then opens this camera and watches for
    // its loss. Throws the layer's GigeError (nothing stays open), which the
    // family turns into its own error.
    void OpenConnection(const Hv::Gige::DiscoveredCamera& camera);
    // Ends the grab loop and the timers and closes the connection.
    void ReleaseConnection();
    Hv::Gige::GigeConnection* GetConnection() const { return _connection.get(); }

    // ---- What ConfigureCamera finds ----------------------------------------
    void SetSensorSize(double width, double height);
    double GetMaximumWidth() const { return _maximumWidth; }
    double GetMaximumHeight() const { return _maximumHeight; }
    void SetPacketSize(quint32 size) { _packetSize = size; }
    quint32 GetPacketSize() const { return _packetSize; }
    quint32 GetPacketDelay() const { return _packetDelay; }
    // The command node that latches the camera clock and the node that holds the latched ticks.
    void SetClockLatch(const QString& command, const QString& value);
    void SetNanosecondsPerTick(quint64 nanoseconds) { _nanosecondsPerTick = nanoseconds; }
    quint64 GetNanosecondsPerTick() const { return _nanosecondsPerTick; }
    quint64 GetReferenceTime() const { return _referenceTime; }
    qint64 GetClockOffset() const { return _clockOffset.load(); }
    // The loss of the camera is not reported while the module is idle (status 8).
    void SetIgnoreRemovalWhileIdle(bool ignore) { _ignoreRemovalWhileIdle = ignore; }
    // For a family that learns of the camera's removal its own way: calling the
    // notice (on any thread) reports the loss of the connection open now, as its
    // control-lost notice would; a notice kept past that connection does nothing.
    std::function<void()> MakeLossNotice();

    // The text form of numbers written to nodes: 'g' with 6 significant digits.
    static QString Number(double value);
    // A text read as a whole number, cut toward zero; 0 when it is not a number.
    static qint64 ReadWhole(const QString& text);
    // The stream's packet time-out: three frame periods in whole milliseconds, a
    // rate below one frame a second counting as one.
    QString PacketTimeoutText();
    // An error of this module; safe on any thread once the module was started or connected.
    Hv::Exception::ErrorHandler MakeError(int code, const QString& text = QString()) const;

private:
    // Carries the settings onto the camera: the five groups in order, and
    // ParametersChanged when any of them changed something.
    void ApplySettings(Hv::Setting::VideoSettings settings);
    bool SetTimingParameters(Hv::Setting::VideoSettings settings);
    bool SetDeviceParameters(Hv::Setting::VideoSettings settings);
    bool SetImageFormatParameters(Hv::Setting::VideoSettings settings);
    bool SetAcquisitionParameters(Hv::Setting::VideoSettings settings);
    bool SetAnalogParameters(Hv::Setting::VideoSettings settings);

    void StartImageGrabbing(Hv::Gige::GigeConnection* connection, GigeFrameBuilder* builder);
    // Builds the frame of one good picture, releases the picture and delivers the
    // frame; false when the picture made no frame.
    bool OnImageGrabbed(Hv::Gige::GigePicture& picture, GigeFrameBuilder* builder);
    void OnCameraDisconnection(quint64 generation);
    void OnCameraRemovalSettled(quint64 generation);
    void OnImageCorrupted();
    void OnCameraTimeout();
    void ReinitializeCamera();

    // Ends the loop and the camera's acquisition, leaving the timers alone (an
    // image format change stops and restarts grabbing underneath them).
    void StopGrabbing();
    void EndLoop();
    void StopTimers();
    bool IsLoopActive() const;
    // Sets running and runs the grab loop on the pool.
    void RunLoop();
    // Ends the loop for a while without ending grabbing (status and timers stay).
    void PauseLoop();
    void ResumeLoop();
    Hv::Gige::NodeInfo FindProperty(Hv::Gige::NodeMap map, const QString& name) const;
    QString ReadNode(Hv::Gige::NodeMap map, const Hv::Gige::NodeInfo& node) const;
    void WriteNode(Hv::Gige::NodeMap map, const Hv::Gige::NodeInfo& node, const QString& text);
    // Traces what a slot caught and emits it as ErrorOccurred.
    void ReportError(std::exception_ptr error);
    // The same for the periodic copies, which only trace what failed once the
    // camera no longer answers.
    void ReportPeriodicError(std::exception_ptr error);
    // A connection is open, its camera is not lost and answers a register read
    // within a short wait (not asked again for a moment after it did not).
    bool IsCameraAnswering();
    // Closes the connection; one whose camera no longer answers is closed on a
    // pool thread, so this thread never waits on a silent camera.
    void DropConnection();

    // Parameters
    quint32 _packetSize = 1400;
    quint32 _packetDelay = 1000;
    double _maximumWidth = 0.0;
    double _maximumHeight = 0.0;
    QTimer _autoGainTimer{this};
    QTimer _whiteBalanceTimer{this};
    QTime _whiteBalanceStart;
    bool _initializing = false;

    // Acquisition
    std::atomic<bool> _running{false};
    std::atomic<bool> _grabbing{false};
    std::atomic<bool> _pausing{false};
    quint64 _referenceTime = 0;
    std::atomic<qint64> _clockOffset{0};
    quint64 _nanosecondsPerTick = 1;
    QString _latchCommand = QStringLiteral("GevTimestampControlLatch");
    QString _latchValue = QStringLiteral("GevTimestampValue");
    QFuture<void> _loop;
    std::unique_ptr<GigeFrameBuilder> _builder;
    // The class name errors carry, kept for the threads that must not ask the
    // meta-object while the family's derived object may be going.
    QString _senderName;

    // Connection
    std::unique_ptr<Hv::Gige::GigeConnection> _connection;
    // Counts connections, so a late loss report of an old one changes nothing.
    std::atomic<quint64> _generation{0};
    std::atomic<bool> _removalReported{false};
    // Since the camera last left a periodic copy's question unanswered.
    QElapsedTimer _unanswered;
    bool _ignoreRemovalWhileIdle = false;
};

} // namespace Hv::Module::Device
