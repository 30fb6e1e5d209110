#pragma once

#include "hvwidget_export.h"

#include "GeneralViewControls.h"

#include "entity/Bucket.h"
#include "entity/ControlFrame.h"
#include "entity/DeviceFrame.h"
#include "entity/MotionStatusFrame.h"
#include "entity/Parameter.h"
#include "enum/ApplicationMode.h"
#include "enum/ApplicationStatus.h"
#include "enum/ControlStatus.h"
#include "enum/DeviceScanMode.h"
#include "enum/ModuleStatus.h"
#include "enum/ParameterName.h"
#include "enum/ParameterSection.h"
#include "enum/ParameterView.h"
#include "enum/PlaybackDirection.h"
#include "exception/ErrorHandler.h"
#include "exception/MessageHandler.h"
#include "exception/SelectionHandler.h"
#include "setting/VideoFileParameters.h"
#include "setting/VideoProcessorSettings.h"
#include "setting/VideoSettings.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QMovie>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QTranslator>

class QAction;
class QHBoxLayout;
class QLabel;

namespace Ui
{
class GeneralViewClass;
class StatusBar;
} // namespace Ui

namespace Hv::Controller
{
class GenericController;
}

namespace Hv::Widget
{
class CombinedButton;
class VideoFrameWidget;
} // namespace Hv::Widget

// The main window form: the tabs with the live and the played-back picture, the
// camera, motion and playback controls, the about page, the information bar, the
// "Language" menu and the status strip. The operator's actions leave it as
// signals that the application's wiring connects to the controller by name,
// which is why every argument type is spelled as the controller spells it.
//
// A derived window gives the hooks their behaviour and reaches the controls only
// through the control-access operations, which throw the integer 1 for a control
// they do not serve. GUI thread only; the controller's getters are called
// directly from here.
class HVWIDGET_EXPORT GeneralView : public QMainWindow
{
    Q_OBJECT

public:
    explicit GeneralView(QWidget* parent = nullptr);
    ~GeneralView() override;

    GeneralView(const GeneralView&) = delete;
    GeneralView& operator=(const GeneralView&) = delete;

    // Window title, version line and about text from the controller.
    virtual void ConfigureView();

public slots:
    virtual void OnNewPlaybackFrame(Hv::Entity::DeviceFrame frame);
    virtual void OnNewMotionStatus(Hv::Entity::MotionStatusFrame motion);
    virtual void OnLoadViewDefaults();
    virtual void OnCameraScanModeControlButtonClicked();
    virtual void OnStreamRecordingControlButtonClicked();
    virtual void OnCalibrateCalculatorStreamButtonClicked();
    virtual void OnCommunicationControlStreamButtonClicked();
    virtual void OnControlledPlaybackControlButtonClicked();
    virtual void OnCalibrateCalculatorPlaybackButtonClicked();
    virtual void OnCommunicationControlPlaybackButtonClicked();
    virtual void OnClearBoardAutoCheckboxStateChanged(int state);
    virtual void OnClearBoardButtonClicked();
    virtual void OnClearBoardTimerTimeout();
    virtual void OnRecordingArmMotionDetectionClicked();
    virtual void OnPlaybackArmMotionDetectionClicked();
    virtual void OnEnableMotionDetectionCheckboxStateChanged(int state);
    virtual void OnMotionDetectionStatusLabelClicked();
    virtual void OnMotionSensitivityValueChanged(int value);
    virtual void OnMotionThresholdValueChanged(int value);
    virtual void OnMotionAmountValueChanged(int value);
    virtual void OnNewStreamAction(Hv::Entity::ControlFrame clickPoint);
    virtual void OnNewPlaybackAction(Hv::Entity::ControlFrame clickPoint);

    // Camera and motion detection.
    void OnNewStreamingFrame(Hv::Entity::DeviceFrame frame);
    void OnCameraParametersChanged(Hv::Setting::VideoSettings settings);
    void OnStreamingParametersChanged(Hv::Setting::VideoProcessorSettings settings);
    void OnVideoWidthChanged(int value);
    void OnVideoHeightChanged(int value);
    void OnVideoFramerateChanged(int value);
    void OnVideoExposureChanged(double value);
    void OnVideoGainChanged(double value);
    void OnVideoGainAutoStateChanged(int state);
    void OnVideoGainRedChanged(double value);
    void OnVideoGainBlueChanged(double value);
    void OnVideoBlackLevelChanged(double value);
    void OnVideoGammaChanged(int state);
    void OnVideoAutoWhiteBalanceClicked();
    void OnVideoSpacingChanged(double value);
    void OnPreviewBrightnessChanged(int value);
    void OnPreviewContrastChanged(int value);
    void OnMotionParametersChanged(Hv::Entity::Bucket parameters);
    void OnArmMotionDetection();
    void OnInitMotionDetection();

    // Application mode and the status strip.
    void OnApplicationModeChanged(Hv::Enum::ApplicationMode mode);
    void OnCameraStatusChanged(Hv::Enum::ModuleStatus status);
    void OnCameraErrorOccurred(Hv::Exception::ErrorHandler error);
    void OnControlErrorOccurred(Hv::Exception::ErrorHandler error);
    void OnControlMasterStatusChanged(Hv::Enum::ControlStatus status);
    void OnControlMasterTimeUpdate(qulonglong time);
    void StatusUpdateFunction();
    void OnStatusAnimatedIconChanged(int frame);
    void OnModeButtonClicked();
    void OnControlledRecordingButtonsClicked();
    void OnCommunicationStatusChanged(Hv::Enum::ModuleStatus status);

    // Operator dialogs.
    void OnModuleErrorOccurred(Hv::Exception::ErrorHandler error);
    void OnModuleOfflineRequest();
    void OnModuleSelectionRequired(Hv::Exception::SelectionHandler selection);
    void OnModuleMessageOccurred(Hv::Exception::MessageHandler message);
    void OnClosing(Hv::Exception::ErrorHandler reason);
    void OnClosed();
    void OnPlaybackErrorOccurred(Hv::Exception::ErrorHandler error);

    // Streaming and recording.
    void OnPreviewControlButtonClicked();
    void OnStreamingStatusChanged(Hv::Enum::ModuleStatus status);
    void OnControlledRecordingControlButtonClicked();
    void OnStreamRecordingControlPlaybackDuplicateButtonClicked();
    void OnRecordingParametersChanged(Hv::Setting::VideoProcessorSettings settings);

    // Playback.
    void OnPlaybackOpenFileButtonClicked();
    void OnPlaybackFileNameButtonClicked();
    void OnDropEvent(QString path);
    void OnVideoInfoRequested(QString path);
    void OnVideoInfoReceived(Hv::Setting::VideoFileParameters parameters);
    void OnPlaybackStatusChanged(Hv::Enum::ModuleStatus status);
    void OnPlaybackFirstFrameButtonClicked();
    void OnPlaybackLastFrameButtonClicked();
    void OnPlaybackStepBackwardButtonClicked();
    void OnPlaybackStepForwardButtonClicked();
    void OnPlaybackPlayBackwardButtonClicked();
    void OnPlaybackPlayForwardButtonClicked();
    void OnPlaybackSliderActionTriggered(int action);
    void OnPlaybackSliderMouseMoveTimerTimeout();
    void OnPlaybackSliderValueChanged(int value);
    void OnPlaybackGetFrameByTimeButtonClicked();
    void OnPlaybackBrightnessChanged(int value);
    void OnPlaybackContrastChanged(int value);
    void OnPlaybackOffsetChanged(double seconds);
    void OnCurrentTabChanged(int index);

    // Custom parameter editors.
    void OnParameterChanged(Hv::Entity::Parameter parameter);

    // Languages and the storage folder.
    void onLanguageChanged(QAction* action);
    void OnFileStorageDirComboBoxIndexChanged(QString path);
    void OnFileStorageDirButtonClicked();
    void OnFileStorageDirOpenButtonClicked();

signals:
    void ModuleErrorSolved(Hv::Enum::ModuleStatus status);
    void ModuleOfflineSolved(Hv::Enum::ModuleStatus status);
    void ModuleSelectionSolved(Hv::Enum::ModuleStatus status, QString master);
    void ReconnectCamera();
    void Close();

    void VideoInfoRequested(QString path);
    void VideoInfoReceived(Hv::Setting::VideoFileParameters parameters);

    void VideoWidthChanged(int value);
    void VideoHeightChanged(int value);
    void VideoExposureChanged(int value);
    void VideoGainChanged(double value);
    void VideoGainAutoChanged(int value);
    void VideoGainRedChanged(double value);
    void VideoGainBlueChanged(double value);
    void VideoBlackLevelChanged(double value);
    void VideoGammaChanged(int value);
    void VideoAutoWhiteBalanceClicked();
    void VideoFramerateChanged(int value);
    void VideoSpacingChanged(int value);
    void CameraScanModeChanged(Hv::Setting::DeviceScanMode mode);
    void ParameterChanged(Hv::Entity::Parameter parameter);

    void EnableMotionDetection(bool enable);
    void MotionSensitivityChanged(int value);
    void MotionThresholdChanged(int value);
    void MotionAmountChanged(int value);
    void ArmMotionDetection();
    void InitMotionDetection();

    void StartStreaming();
    void StopStreaming();
    void StartStreamIntervalRecording();
    void ActivateControlledRecording();
    void StopControlledRecording();
    void NewStreamAction(Hv::Entity::ControlFrame clickPoint);
    void PreviewBrightnessChanged(int value);
    void PreviewContrastChanged(int value);

    void StartPlayback(QString path);
    void PausePlayback();
    void BackwardPlayback();
    void ForwardPlayback();
    void SeekPlaybackFrameByIndex(qulonglong index);
    void SeekPlaybackFrameByTime(qulonglong timestamp);
    void PlaybackBrightnessChanged(int value);
    void PlaybackContrastChanged(int value);
    void PlaybackOffsetChanged(double value);
    void NewPlaybackAction(Hv::Entity::ControlFrame clickPoint);

    void StartCommunication();
    void StopCommunication();

    // Part of the form's interface; nothing emits or connects them.
    void VideoSettingsChanged(Hv::Entity::DeviceFrame* frame);
    void StartRecording();
    void StopRecording();
    void ActivateControlledPlayback();
    void StopControlledPlayback();

protected slots:
    void OnApplicationStatusChanged(Hv::Enum::ApplicationStatus status);
    void OnRecorderStatusChanged(Hv::Enum::ModuleStatus status);
    void OnControlStatusChanged(Hv::Enum::ModuleStatus status);
    void OnRecordingFileNameButtonClicked();
    void OnPlaybackParametersChanged(Hv::Setting::VideoProcessorSettings settings);

protected:
    void SetController(Hv::Controller::GenericController* controller);
    Hv::Controller::GenericController* GetController() const { return _controller; }

    void SetActiveTab(int index);
    // A note in the status strip's text, until the application's status next changes.
    void ShowStatusNote(const QString& text);
    void SetFormTitle(QString title);
    void SetApplicationName(QString name);
    void SetApplicationDescription(QString description);
    void UpdateLayout();

    // Control access: each throws the integer 1 for a control it does not serve,
    // before changing anything.
    int GetValue(GeneralViewControls control);
    int GetMinimum(GeneralViewControls control);
    int GetMaximum(GeneralViewControls control);
    void SetRange(GeneralViewControls control, int minimum, int maximum);
    void SetValue(GeneralViewControls control, quint64 value);
    double GetDoubleValue(GeneralViewControls control);
    bool IsChecked(GeneralViewControls control);
    void SetChecked(GeneralViewControls control, bool checked);
    void SetDisabled(GeneralViewControls control, bool disabled);
    void SetReadOnly(GeneralViewControls control, bool readOnly);
    void SetText(GeneralViewControls control, QString text);
    void SetTooltip(GeneralViewControls control, QString text);
    void SetIcon(GeneralViewControls control, QString path);
    void SetIcon(GeneralViewControls control, QIcon icon);
    void SetPixmap(GeneralViewControls control, QPixmap pixmap);
    QSize GetSize(GeneralViewControls control);
    void SetVisible(GeneralViewControls control, bool visible);
    void SetBoolValue(GeneralViewControls control, bool value);
    void ActivateMouseTracking(GeneralViewControls control);
    void ActivateDropEvents(GeneralViewControls control);
    void ActivateFilterEvents(GeneralViewControls control);

    void AddCustomControl(Hv::Entity::ParameterView view, Hv::Entity::ParameterSection section,
                          Hv::Entity::ParameterName name);
    QHBoxLayout* GetParameterLayout(Hv::Entity::ParameterSection section);
    QIcon GetParameterIcon(Hv::Entity::ParameterName name);

    QString DurationToTime(qint64 frames, qint64 framerate);
    void UpdateControllingParametersControls(bool disabled);
    void SetPlaybackControls(bool disabled);
    void ActivatePlaybackControls();
    void DeactivatePlaybackControls();

    // The recording buttons and the storage-folder controls for a recorder state,
    // a recording-control state and a playback-control state.
    void UpdateRecordingControls(Hv::Enum::ModuleStatus recorder, Hv::Enum::ModuleStatus control,
                                 Hv::Enum::ModuleStatus playbackControl);
    // The play buttons' icons for a playback direction.
    void ShowPlaybackDirection(Hv::Enum::PlaybackDirection direction);

    // A report for a playback file of the wrong format; nothing calls it.
    void ShowBadPlaybackFile(Hv::Exception::ErrorHandler error);

    // The about page: languages, storage folder, support line and module versions.
    void FillAboutPage();
    void FillLanguages();
    // Loads the language the settings files name, before the controller has read them
    // itself: its start-up statuses then show in that language.
    void LoadSavedLanguage();
    void LoadLanguage(QString language);
    void switchTranslator(QTranslator& translator, QString const& file);
    void FillDirectory();
    QStringList FillLibrariesList();
    QStringList FillLibrariesVersions(QStringList names);
    void FillLibrariesInformation();
    QString GetLibraryVersionWindows(QString path);
    QString GetLibraryVersion(QString path);
    void FillSupportLink();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // The live (PreviewFrameWidget) or the playback (PlaybackFrameWidget) view; any other
    // control throws the integer 1.
    Hv::Widget::VideoFrameWidget* FrameView(GeneralViewControls control) const;

private:

    void EnterInitializationMode();
    void EnterOnlineMode();
    void EnterOfflineMode();
    QString ApplicationStatusText(Hv::Enum::ApplicationStatus status);
    void ShowHint(const QString& text);
    // A file-name label's text (a path, or the error in its place): the label shortens
    // it to its width, the tool tip holds it whole.
    static void ShowPath(QLabel* label, const QString& text);
    static QString ExistingFolderOf(const QString& path);
    void UpdatePlaybackControls();
    // A seek by index relative to the slider's value.
    void SeekRelative(int step);
    QString ApplicationName() const;
    static QString SystemLanguage();
    void ShowLanguageFlag();
    bool AcceptStorageFolder(const QString& path);

    // The mode last entered; the quality icon is shown only while online.
    Hv::Enum::ApplicationMode _mode = Hv::Enum::ApplicationMode::Initialization;

    Hv::Controller::GenericController* _controller = nullptr;
    Ui::GeneralViewClass* _ui = nullptr;
    Ui::StatusBar* _statusBar = nullptr;
    QList<Hv::Widget::CombinedButton*> _customControls;
    QWidget* _statusHost = nullptr;
    Hv::Widget::VideoFrameWidget* _liveView = nullptr;
    Hv::Widget::VideoFrameWidget* _playbackView = nullptr;

    int _statusTicks = 0;
    int _framesShown = 0;
    int _emptyFrames = 0;
    int _timedOutFrames = 0;
    int _corruptedFrames = 0;
    int _missingArrivals = 0;

    QString _translationsFolder;
    QString _language;
    QTranslator _translator;
    // Qt's own texts (standard buttons, file dialogs) in the form's language.
    QTranslator _qtTranslator;
    bool _languagesFilled = false;

    QTimer _statusTimer;
    // The recordings folder, whose volume the disk gauge shows.
    QString _recordingDrive;
    QMovie _connectingAnimation;
    QString _lastPlaybackFolder;
    QTimer _sliderTimer;

    // The controller serves queued calls inside its own waits: a second Close
    // would start a shutdown within the first.
    bool _closeRequested = false;
};
