// The camera and motion-detection controls of the form.

#include "GeneralView.h"

#include "ui_GeneralView.h"

#include "VideoFrameWidget.h"
#include "tool/Logger.h"

#include <QCheckBox>
#include <QSignalBlocker>

using Hv::Entity::DeviceFrame;

// ---------------------------------------------------------------- camera and motion detection

void GeneralView::OnNewStreamingFrame(DeviceFrame frame)
{
    // The frame goes to the view before it is counted, so the counter means frames handed over,
    // not frames known to be painted.
    _liveView->SetFrame(frame);
    ++_framesShown;
}

// Shows a camera report in the preview editors with their signals blocked until the function
// returns, then decides whether white balance can be operated. A key missing from the report falls
// back to 0 or unchecked, so a partial report resets those editors instead of leaving them alone.
void GeneralView::OnCameraParametersChanged(Hv::Setting::VideoSettings settings)
{
    const int exposure = settings.GetInt(QStringLiteral("Exposure"), 0);
    Hv::Tool::Logger::Trace(QStringLiteral("Exposure"),
                            QStringLiteral("OnCameraParametersChanged %1").arg(exposure));

    // A report from the controller is shown, not sent back: an echo would come
    // back clamped or cut by the editors' ranges and steps.
    Ui::GeneralViewClass* ui = _ui;
    // The blockers are named locals because each one works until it is destroyed at the end of the
    // scope. An unnamed temporary would unblock its editor at once, and the setValue below would
    // send the value back.
    const QSignalBlocker b1(ui->PreviewExposureDoubleSpinBox);
    const QSignalBlocker b2(ui->PreviewFramerateSpinBox);
    const QSignalBlocker b3(ui->PreviewGainDoubleSpinBox);
    const QSignalBlocker b4(ui->previewGainAutoCheckbox);
    const QSignalBlocker b5(ui->PreviewGainRedDoubleSpinBox);
    const QSignalBlocker b6(ui->PreviewGainBlueDoubleSpinBox);
    const QSignalBlocker b7(ui->PreviewBlackLevelDoubleSpinBox);
    const QSignalBlocker b8(ui->PreviewGammaCheckbox);
    // The stored exposure is an integer in microseconds and the box shows milliseconds. Dividing
    // by 1000.0 keeps the fraction: 2010 becomes 2.01, where integer division would give 2.
    ui->PreviewExposureDoubleSpinBox->setValue(exposure / 1000.0);
    ui->PreviewFramerateSpinBox->setValue(settings.GetInt(QStringLiteral("Framerate"), 0));
    ui->PreviewGainDoubleSpinBox->setValue(settings.GetDouble(QStringLiteral("Gain"), 0.0));
    ui->previewGainAutoCheckbox->setChecked(settings.GetBool(QStringLiteral("GainAuto"), false));
    ui->PreviewGainRedDoubleSpinBox->setValue(settings.GetDouble(QStringLiteral("GainRed"), 0.0));
    ui->PreviewGainBlueDoubleSpinBox->setValue(settings.GetDouble(QStringLiteral("GainBlue"), 0.0));
    ui->PreviewBlackLevelDoubleSpinBox->setValue(settings.GetDouble(QStringLiteral("BlackLevel"), 0.0));
    ui->PreviewGammaCheckbox->setChecked(settings.GetBool(QStringLiteral("Gamma"), false));

    // The button and both color gains are locked while the camera balances by itself. A report
    // with the flag off or absent unlocks them again, which also ends the lock set by
    // OnVideoAutoWhiteBalanceClicked.
    const bool autoWhiteBalance = settings.GetBool(QStringLiteral("AutoWhiteBalance"), false);
    ui->PreviewAutoWhiteBalanceButton->setDisabled(autoWhiteBalance);
    ui->PreviewGainRedDoubleSpinBox->setDisabled(autoWhiteBalance);
    ui->PreviewGainBlueDoubleSpinBox->setDisabled(autoWhiteBalance);
}

namespace
{
// A flag that is missing or holds no boolean text leaves the check box as it is.
void ShowStrictFlag(QCheckBox* box, const Hv::Entity::Bucket& settings, const QString& key)
{
    // The argument is evaluated before setChecked is entered, so a throwing lookup skips the call
    // and the box keeps its state. No fallback is passed here, unlike in
    // OnCameraParametersChanged, where a missing flag unchecks the box.
    try
    {
        box->setChecked(settings.GetBool(key));
    }
    catch (...)
    {
    }
}
} // namespace

// Works in three stages: the preview editors are filled silently, brightness and contrast are
// copied to the playback boxes with signals on, and the settings go to the live view. Exposure,
// gains, black level and gamma are also written by OnCameraParametersChanged, so the later report
// decides what is shown.
void GeneralView::OnStreamingParametersChanged(Hv::Setting::VideoProcessorSettings settings)
{
    Ui::GeneralViewClass* ui = _ui;
    // Brightness and contrast are read ahead of the inner block because the playback boxes need
    // them after it. The neutral fallbacks are 0 and 100, the same as in
    // OnPlaybackParametersChanged.
    const int brightness = settings.GetInt(QStringLiteral("Brightness"), 0);
    const int contrast = settings.GetInt(QStringLiteral("Contrast"), 100);
    {
        // These blockers end with the inner block. An editor that gets a new setValue in this
        // block needs its own blocker here, or the report is echoed.
        const QSignalBlocker b1(ui->PreviewWidthSpinBox);
        const QSignalBlocker b2(ui->PreviewHeightSpinBox);
        const QSignalBlocker b3(ui->PreviewBrightnessSpinBox);
        const QSignalBlocker b4(ui->PreviewContrastSpinBox);
        const QSignalBlocker b5(ui->PreviewExposureDoubleSpinBox);
        const QSignalBlocker b6(ui->PreviewGainDoubleSpinBox);
        const QSignalBlocker b7(ui->previewGainAutoCheckbox);
        const QSignalBlocker b8(ui->PreviewGainRedDoubleSpinBox);
        const QSignalBlocker b9(ui->PreviewGainBlueDoubleSpinBox);
        const QSignalBlocker b10(ui->PreviewBlackLevelDoubleSpinBox);
        const QSignalBlocker b11(ui->PreviewGammaCheckbox);

        // The fallback is the size already shown, so a report without the key compares equal below
        // and leaves the box untouched. With 640 in the box and no Width key, width is 640 and
        // setValue is skipped.
        const int width = settings.GetInt(QStringLiteral("Width"), ui->PreviewWidthSpinBox->value());
        const int height = settings.GetInt(QStringLiteral("Height"), ui->PreviewHeightSpinBox->value());
        if (width != ui->PreviewWidthSpinBox->value())
            ui->PreviewWidthSpinBox->setValue(width);
        if (height != ui->PreviewHeightSpinBox->value())
            ui->PreviewHeightSpinBox->setValue(height);
        ui->PreviewBrightnessSpinBox->setValue(brightness);
        ui->PreviewContrastSpinBox->setValue(contrast);

        const int exposure = settings.GetInt(QStringLiteral("Exposure"), 0);
        Hv::Tool::Logger::Trace(QStringLiteral("Exposure"),
                                QStringLiteral("OnStreamingParametersChanged %1").arg(exposure));
        ui->PreviewExposureDoubleSpinBox->setValue(exposure / 1000.0);
        ui->PreviewGainDoubleSpinBox->setValue(settings.GetDouble(QStringLiteral("Gain"), 0.0));
        ShowStrictFlag(ui->previewGainAutoCheckbox, settings, QStringLiteral("GainAuto"));
        ui->PreviewGainRedDoubleSpinBox->setValue(settings.GetDouble(QStringLiteral("GainRed"), 0.0));
        ui->PreviewGainBlueDoubleSpinBox->setValue(settings.GetDouble(QStringLiteral("GainBlue"), 0.0));
        ui->PreviewBlackLevelDoubleSpinBox->setValue(settings.GetDouble(QStringLiteral("BlackLevel"), 0.0));
        ShowStrictFlag(ui->PreviewGammaCheckbox, settings, QStringLiteral("Gamma"));
    }
    // The live levels are handed on to playback: these boxes still send.
    ui->PlaybackBrightnessSpinBox->setValue(brightness);
    // A spin box signals a change only when its value differs, so repeating the same contrast does
    // not send it again.
    ui->PlaybackContrastSpinBox->setValue(contrast);

    Hv::Tool::Logger::Trace(QStringLiteral("streaming"), settings.ToJSON());
    // The view receives the settings as reported rather than values read back from the editors, so
    // the boxes' ranges and rounding do not affect the picture.
    _liveView->SetParameters(settings);
}

void GeneralView::OnVideoWidthChanged(int value)
{
    emit VideoWidthChanged(value);
}

void GeneralView::OnVideoHeightChanged(int value)
{
    emit VideoHeightChanged(value);
}

void GeneralView::OnVideoFramerateChanged(int value)
{
    emit VideoFramerateChanged(value);
}

// Reverses the division by 1000.0 in the two report handlers. The product of 2.01 and 1000.0 lands
// just below 2010 in binary floating point, and a plain cast would send 2009.
void GeneralView::OnVideoExposureChanged(double value)
{
    // Milliseconds shown, microseconds sent; rounded so that 2.01 is 2010.
    emit VideoExposureChanged(int(qRound64(value * 1000.0)));
}

void GeneralView::OnVideoGainChanged(double value)
{
    emit VideoGainChanged(value);
}

// The state is forwarded as the integer received, not reduced to a bool. With Qt's check states
// that is 0 for unchecked and 2 for checked, so receivers should not compare it with 1.
// OnVideoGammaChanged does the same.
void GeneralView::OnVideoGainAutoStateChanged(int state)
{
    emit VideoGainAutoChanged(state);
}

void GeneralView::OnVideoGainRedChanged(double value)
{
    emit VideoGainRedChanged(value);
}

void GeneralView::OnVideoGainBlueChanged(double value)
{
    emit VideoGainBlueChanged(value);
}

void GeneralView::OnVideoBlackLevelChanged(double value)
{
    emit VideoBlackLevelChanged(value);
}

void GeneralView::OnVideoGammaChanged(int state)
{
    emit VideoGammaChanged(state);
}

void GeneralView::OnVideoAutoWhiteBalanceClicked()
{
    // The camera balances on its own; the gains come back with its settings.
    _ui->PreviewAutoWhiteBalanceButton->setDisabled(true);
    _ui->PreviewGainRedDoubleSpinBox->setDisabled(true);
    _ui->PreviewGainBlueDoubleSpinBox->setDisabled(true);
    // Emitted after the controls are locked. A directly connected receiver may report new settings
    // during this call, and OnCameraParametersChanged may then unlock them; locking afterwards
    // would undo that.
    emit VideoAutoWhiteBalanceClicked();
}

// Scales by a million and rounds to the nearest whole number, so 0.25 is sent as 250000. The
// result has to fit an int, which limits the value to about 2147.48.
void GeneralView::OnVideoSpacingChanged(double value)
{
    emit VideoSpacingChanged(int(qRound64(value * 1000000.0)));
}

void GeneralView::OnPreviewBrightnessChanged(int value)
{
    emit PreviewBrightnessChanged(value);
}

void GeneralView::OnPreviewContrastChanged(int value)
{
    emit PreviewContrastChanged(value);
}

// Feeds reported motion settings through the same handlers that take threshold and amount values,
// with 25 and 3.0 standing in for missing keys.
void GeneralView::OnMotionParametersChanged(Hv::Entity::Bucket parameters)
{
    OnMotionThresholdValueChanged(parameters.GetInt(QStringLiteral("MotionThresholdDiff"), 25));
    const double amount = parameters.GetDouble(QStringLiteral("MotionAmountDiffPixels"), 3.0);
    QSlider* slider = _ui->MotionAmountSlider;
    // Turns a percentage into a slider position, and the cast drops the fraction. With a slider
    // from 0 to 255, 3.0 percent gives 7.65 and therefore position 7. The slider's range must be
    // set before this runs, because the result depends on it.
    OnMotionAmountValueChanged(int(amount / 100.0 * slider->maximum() + slider->minimum()));
}

void GeneralView::OnArmMotionDetection()
{
    emit ArmMotionDetection();
}

void GeneralView::OnInitMotionDetection()
{
    emit InitMotionDetection();
}
