<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>GeneralView</name>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="27"/>
        <source>Initialization</source>
        <translation>Initialization</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="51"/>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="278"/>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="83"/>
        <source>Fault</source>
        <translation>Fault</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="85"/>
        <source>Check environment</source>
        <translation>Check environment</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="87"/>
        <source>Creating modules</source>
        <translation>Creating modules</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="89"/>
        <source>Initializing environment</source>
        <translation>Initializing environment</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="91"/>
        <source>Connecting modules</source>
        <translation>Connecting modules</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="93"/>
        <source>Start application</source>
        <translation>Start application</translation>
    </message>
    <message>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="121"/>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="95"/>
        <source>Ready</source>
        <translation>Ready</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="97"/>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="99"/>
        <source>Playback</source>
        <translation>Playback</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="101"/>
        <source>Follow</source>
        <translation>Follow</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="103"/>
        <source>Recording</source>
        <translation>Recording</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="105"/>
        <source>Recording paused</source>
        <translation>Recording paused</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="107"/>
        <source>Connected to master</source>
        <translation>Connected to master</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="109"/>
        <source>Connection error</source>
        <translation>Connection error</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="111"/>
        <source>Closing</source>
        <translation>Closing</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="113"/>
        <source>Unknown status</source>
        <translation>Unknown status</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="263"/>
        <source>Lost frames for last 10 sec: %1(%2%)
Empty: %3
Corrupted: %4
Timeout: %5</source>
        <translation>Lost frames for last 10 sec: %1(%2%)
Empty: %3
Corrupted: %4
Timeout: %5</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="21"/>
        <source>Do you want to retry?</source>
        <translation>Do you want to retry?</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="28"/>
        <source>Application will close</source>
        <translation>Application will close</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="45"/>
        <source>Do you want to run the application in offline mode?</source>
        <translation>Do you want to run the application in offline mode?</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="46"/>
        <source>Offline mode</source>
        <translation>Offline mode</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="56"/>
        <source>Select one of detected</source>
        <translation>Select one of detected</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="56"/>
        <source>No text is available</source>
        <translation>No text is available</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="62"/>
        <source>Selection requested</source>
        <translation>Selection requested</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="87"/>
        <source>Critical error</source>
        <translation>Critical error</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="91"/>
        <source>Undefined code</source>
        <translation>Undefined code</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="139"/>
        <source>File have wrong format</source>
        <translation>File have wrong format</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="160"/>
        <source>The folder %1 cannot be used for recordings.</source>
        <translation>The folder %1 cannot be used for recordings.</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="178"/>
        <source>Select Directory</source>
        <translation>Select Directory</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="201"/>
        <source>HvCore</source>
        <translation>HvCore</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="201"/>
        <source>HvWidget</source>
        <translation>HvWidget</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="201"/>
        <source>GStreamer</source>
        <translation>GStreamer</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="201"/>
        <source>PointGrayCamera</source>
        <translation>PointGrayCamera</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="201"/>
        <source>Fennick</source>
        <translation>Fennick</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="202"/>
        <source>FrameStore</source>
        <translation>FrameStore</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="202"/>
        <source>Pictorix</source>
        <translation>Pictorix</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="202"/>
        <source>ClipViewer</source>
        <translation>ClipViewer</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="202"/>
        <source>ClipCapture</source>
        <translation>ClipCapture</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="202"/>
        <source>LiveFeed</source>
        <translation>LiveFeed</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="203"/>
        <source>ClipProbe</source>
        <translation>ClipProbe</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="203"/>
        <source>SubnetLink</source>
        <translation>SubnetLink</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="203"/>
        <source>Qt5Core</source>
        <translation>Qt5Core</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="203"/>
        <source>Qt5Gui</source>
        <translation>Qt5Gui</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="203"/>
        <source>Qt5Network</source>
        <translation>Qt5Network</translation>
    </message>
</context>
<context>
    <name>GeneralViewClass</name>
    <message>
        <location filename="../widget/GeneralView.ui" line="14"/>
        <source>GeneralView</source>
        <translation>GeneralView</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="40"/>
        <location filename="../widget/GeneralView.ui" line="168"/>
        <location filename="../widget/GeneralView.ui" line="1077"/>
        <source>Calibration</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="68"/>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="96"/>
        <source>Scan mode</source>
        <translation>Scan mode</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="118"/>
        <location filename="../widget/GeneralView.ui" line="1055"/>
        <source>Manual recording</source>
        <translation>Manual recording</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="143"/>
        <source>Controlled recording</source>
        <translation>Controlled recording</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="190"/>
        <location filename="../widget/GeneralView.ui" line="1099"/>
        <source>Send take-off result to the scoreboard</source>
        <translation>Send take-off result to the scoreboard</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="217"/>
        <location filename="../widget/GeneralView.ui" line="1146"/>
        <source>Arm motion detection</source>
        <translation>Arm motion detection</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="236"/>
        <source>motion detection</source>
        <translation>motion detection</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="250"/>
        <source>Sensitivity:</source>
        <translation>Sensitivity:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="271"/>
        <source>Threshold:</source>
        <translation>Threshold:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="310"/>
        <source>Amount:</source>
        <translation>Amount:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="378"/>
        <source>File name</source>
        <translation>File name</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="391"/>
        <location filename="../widget/GeneralView.ui" line="1271"/>
        <source>File duration</source>
        <translation>File duration</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="444"/>
        <location filename="../widget/GeneralView.ui" line="1308"/>
        <source>Width, px</source>
        <translation>Width, px</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="486"/>
        <location filename="../widget/GeneralView.ui" line="1362"/>
        <source>Height, px</source>
        <translation>Height, px</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="528"/>
        <location filename="../widget/GeneralView.ui" line="1416"/>
        <location filename="../widget/GeneralView.ui" line="1438"/>
        <source>Frame rate</source>
        <translation>Frame rate</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="567"/>
        <location filename="../widget/GeneralView.ui" line="1473"/>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="606"/>
        <location filename="../widget/GeneralView.ui" line="1512"/>
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="648"/>
        <source>Recording offset, sec</source>
        <translation>Recording offset, sec</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="696"/>
        <source>Exposure time, ms</source>
        <translation>Exposure time, ms</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="753"/>
        <source>Gain, dB</source>
        <translation>Gain, dB</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="776"/>
        <source>Auto gain</source>
        <translation>Auto gain</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="782"/>
        <location filename="../widget/GeneralView.ui" line="1188"/>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="811"/>
        <source>Auto white balance</source>
        <translation>Auto white balance</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="861"/>
        <source>Gain red, dB</source>
        <translation>Gain red, dB</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="897"/>
        <source>Gain blue, dB</source>
        <translation>Gain blue, dB</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="933"/>
        <source>Black level, %</source>
        <translation>Black level, %</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="975"/>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1024"/>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="276"/>
        <source>Measurement</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1121"/>
        <source>Controlled playback</source>
        <translation>Controlled playback</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1170"/>
        <source>Clear scoreboard</source>
        <translation>Clear scoreboard</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1185"/>
        <source>Auto clear scoreboard</source>
        <translation>Auto clear scoreboard</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1198"/>
        <source>Clear scoreboard timeout, sec</source>
        <translation>Clear scoreboard timeout, sec</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1218"/>
        <source>Open file</source>
        <translation>Open file</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1258"/>
        <source>Open current file</source>
        <translation>Open current file</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1554"/>
        <source>Playback offset, sec</source>
        <translation>Playback offset, sec</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1609"/>
        <source>Go to first frame</source>
        <translation>Go to first frame</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1634"/>
        <source>One frame backward</source>
        <translation>One frame backward</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1659"/>
        <source>Play backward</source>
        <translation>Play backward</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1719"/>
        <source>Frame time</source>
        <translation>Frame time</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1740"/>
        <source>Go to frame</source>
        <translation>Go to frame</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1782"/>
        <source>Play forward</source>
        <translation>Play forward</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1810"/>
        <source>One frame forward</source>
        <translation>One frame forward</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1835"/>
        <source>Go to last frame</source>
        <translation>Go to last frame</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1862"/>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1887"/>
        <source>Application full name with version</source>
        <translation>Application full name with version</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1940"/>
        <source>Directory</source>
        <translation>Directory</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1960"/>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1982"/>
        <source>Library versions</source>
        <translation>Library versions</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2030"/>
        <source>Not calibrated</source>
        <translation>Not calibrated</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2063"/>
        <source>Calibration required to measure the distance</source>
        <translation>Calibration required to measure the distance</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2083"/>
        <source>Language</source>
        <translation>Language</translation>
    </message>
</context>
<context>
    <name>Hv::Controller::Section::CameraSection</name>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="330"/>
        <source>The camera asked for a choice while applying the settings.</source>
        <translation>The camera asked for a choice while applying the settings.</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="335"/>
        <source>The camera module failed to apply the settings (%1).</source>
        <translation>The camera module failed to apply the settings (%1).</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="341"/>
        <source>The camera module failed to apply the settings: %1</source>
        <translation>The camera module failed to apply the settings: %1</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="346"/>
        <source>The camera module failed to apply the settings.</source>
        <translation>The camera module failed to apply the settings.</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="353"/>
        <source>Can not set camera parameters.
</source>
        <translation>Can not set camera parameters.
</translation>
    </message>
</context>
<context>
    <name>Hv::Controller::Section::ControllingSection</name>
    <message>
        <location filename="../core/controller/section/ControllingSection.cpp" line="99"/>
        <location filename="../core/controller/section/ControllingSection.cpp" line="130"/>
        <source>Master timeout</source>
        <translation>Master timeout</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ControllingSection.cpp" line="170"/>
        <source>There is no photofinish camera found on the network</source>
        <translation>There is no photofinish camera found on the network</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ControllingSection.cpp" line="366"/>
        <source>Missing arrival</source>
        <translation>Missing arrival</translation>
    </message>
</context>
<context>
    <name>Hv::Controller::Section::ListeningSection</name>
    <message>
        <location filename="../core/controller/section/ListeningSection.cpp" line="62"/>
        <location filename="../core/controller/section/ListeningSection.cpp" line="79"/>
        <source>Master timeout</source>
        <translation>Master timeout</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ListeningSection.cpp" line="110"/>
        <source>Missing arrival</source>
        <translation>Missing arrival</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ListeningSection.cpp" line="138"/>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="283"/>
        <source>No Corvisk is found on network</source>
        <translation>No Corvisk is found on network</translation>
    </message>
</context>
<context>
    <name>Hv::Module::Control::Network::NetworkControlModule</name>
    <message>
        <location filename="../module/control/network/NetworkControlModule.cpp" line="401"/>
        <source>Master timeout</source>
        <translation>Master timeout</translation>
    </message>
</context>
<context>
    <name>Hv::Module::Utility::Video::GStreamerWriter</name>
    <message>
        <location filename="../module/utility/video/GStreamerWriter.cpp" line="82"/>
        <source>Recording cannot be written to %1: %2</source>
        <translation>Recording cannot be written to %1: %2</translation>
    </message>
</context>
<context>
    <name>Hv::Tool::Initializer</name>
    <message>
        <location filename="../core/tool/Initializer.cpp" line="111"/>
        <source>Can not initialize module. Do you want to continue trying?</source>
        <translation>Can not initialize module. Do you want to continue trying?</translation>
    </message>
</context>
<context>
    <name>Hv::Widget::IconsDropDown</name>
    <message>
        <location filename="../widget/IconsDropDown.cpp" line="13"/>
        <source>auto 10</source>
        <translation>auto 10</translation>
    </message>
    <message>
        <location filename="../widget/IconsDropDown.cpp" line="14"/>
        <source>manual</source>
        <translation>manual</translation>
    </message>
</context>
<context>
    <name>Hv::Widget::VideoFileDialog</name>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="32"/>
        <source>Any files (*)</source>
        <translation>Any files (*)</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>Start time</source>
        <translation>Start time</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>End time</source>
        <translation>End time</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>Framerate</source>
        <translation>Framerate</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>Sections</source>
        <translation>Sections</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="109"/>
        <source>cut short: %1 frames, %2</source>
        <translation>cut short: %1 frames, %2</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="110"/>
        <source>cut short: %1 frames</source>
        <translation>cut short: %1 frames</translation>
    </message>
</context>
<context>
    <name>Hv::Widget::VideoFrameWidget</name>
    <message>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="280"/>
        <location filename="../widget/VideoFrameWidget.cpp" line="249"/>
        <source>Context menu</source>
        <translation>Context menu</translation>
    </message>
    <message>
        <location filename="../widget/VideoFrameWidget.cpp" line="251"/>
        <source>Copy to clipboard</source>
        <translation>Copy to clipboard</translation>
    </message>
</context>
<context>
    <name>Kelvaro</name>
    <message>
        <location filename="../app/Kelvaro.cpp" line="175"/>
        <source>Calibration</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="176"/>
        <source>Measurement</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="231"/>
        <source>No distance can be measured at this point.</source>
        <translation>No distance can be measured at this point.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="262"/>
        <source>Calibrating</source>
        <translation>Calibrating</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="265"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="714"/>
        <source>Not calibrated</source>
        <translation>Not calibrated</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="266"/>
        <source>Calibration required to measure the distance.</source>
        <translation>Calibration required to measure the distance.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="269"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="713"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="773"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="922"/>
        <source>Calibrated</source>
        <translation>Calibrated</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="271"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="718"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="775"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="935"/>
        <source>Move on the image to measure the distance. Click to send the distance to the scoreboard.</source>
        <translation>Move on the image to measure the distance. Click to send the distance to the scoreboard.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="300"/>
        <source>Application is calibrated. Do you want to recalibrate.</source>
        <translation>Application is calibrated. Do you want to recalibrate.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="374"/>
        <source>The scoreboard line is lost: press to send take-off results again</source>
        <translation>The scoreboard line is lost: press to send take-off results again</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="380"/>
        <source>Scoreboard line lost</source>
        <translation>Scoreboard line lost</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="388"/>
        <source>Stop sending take-off result to the scoreboard</source>
        <translation>Stop sending take-off result to the scoreboard</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="389"/>
        <source>Send take-off result to the scoreboard</source>
        <translation>Send take-off result to the scoreboard</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="469"/>
        <source>Threshold: %1%</source>
        <translation>Threshold: %1%</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="470"/>
        <location filename="../app/Kelvaro.cpp" line="480"/>
        <source>Sensitivity: %1%, %2%</source>
        <translation>Sensitivity: %1%, %2%</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="479"/>
        <source>Amount: %1%</source>
        <translation>Amount: %1%</translation>
    </message>
</context>
<context>
    <name>KelvaroController</name>
    <message>
        <location filename="../app/KelvaroController.cpp" line="82"/>
        <source>No camera module was made</source>
        <translation>No camera module was made</translation>
    </message>
    <message>
        <location filename="../app/KelvaroController.cpp" line="197"/>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:8.25pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Kelvaro is an application for distance measurement on the take off board&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:8.25pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Kelvaro is an application for distance measurement on the take off board&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/KelvaroController.cpp" line="214"/>
        <source>Video</source>
        <translation>Video</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../core/tool/CalibrationSet.cpp" line="33"/>
        <source>Top reference point</source>
        <translation>Top reference point</translation>
    </message>
    <message>
        <location filename="../core/tool/CalibrationSet.cpp" line="34"/>
        <source>Bottom reference point</source>
        <translation>Bottom reference point</translation>
    </message>
    <message>
        <location filename="../core/tool/CalibrationSet.cpp" line="35"/>
        <source>Top scaling point</source>
        <translation>Top scaling point</translation>
    </message>
    <message>
        <location filename="../core/tool/CalibrationSet.cpp" line="36"/>
        <source>Bottom scaling point</source>
        <translation>Bottom scaling point</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="29"/>
        <source>No error is detected</source>
        <translation>No error is detected</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="31"/>
        <source>Undefined error is detected</source>
        <translation>Undefined error is detected</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="33"/>
        <source>Module initialization error</source>
        <translation>Module initialization error</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="36"/>
        <source>Software error</source>
        <translation>Software error</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="39"/>
        <source>Wrong file format</source>
        <translation>Wrong file format</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="41"/>
        <source>Vide file processing error</source>
        <translation>Vide file processing error</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="43"/>
        <source>File open timeout</source>
        <translation>File open timeout</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="45"/>
        <source>Bad frame time</source>
        <translation>Bad frame time</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="47"/>
        <source>Corrupted frame</source>
        <translation>Corrupted frame</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="49"/>
        <source>Can not find file</source>
        <translation>Can not find file</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="51"/>
        <source>Wrong seek parameter</source>
        <translation>Wrong seek parameter</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="53"/>
        <source>Images burrer is empty</source>
        <translation>Images burrer is empty</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="55"/>
        <source>Buffer have wrong size</source>
        <translation>Buffer have wrong size</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="57"/>
        <source>Buffer is empty</source>
        <translation>Buffer is empty</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="60"/>
        <source>Communication error</source>
        <translation>Communication error</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="62"/>
        <source>Hardware error</source>
        <translation>Hardware error</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="64"/>
        <source>Camera driver is not installed</source>
        <translation>Camera driver is not installed</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="66"/>
        <source>Can not start looking for the cameras</source>
        <translation>Can not start looking for the cameras</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="69"/>
        <source>No cameras detected</source>
        <translation>No cameras detected</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="71"/>
        <source>More than one camera on network is detected</source>
        <translation>More than one camera on network is detected</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="73"/>
        <source>Cannot find camera</source>
        <translation>Cannot find camera</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="75"/>
        <source>Cannot force camera to correct subnet</source>
        <translation>Cannot force camera to correct subnet</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="80"/>
        <source>Video processing module error</source>
        <translation>Video processing module error</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="83"/>
        <source>Camera module error</source>
        <translation>Camera module error</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="85"/>
        <source>Camera connection error</source>
        <translation>Camera connection error</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="86"/>
        <source>Not listed error</source>
        <translation>Not listed error</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="95"/>
        <source>Module initialization is taking too long</source>
        <translation>Module initialization is taking too long</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="97"/>
        <source>Repeat driver installation</source>
        <translation>Repeat driver installation</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="99"/>
        <source>Check network interface</source>
        <translation>Check network interface</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="102"/>
        <source>Check network connection</source>
        <translation>Check network connection</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="118"/>
        <source>Not listed solution</source>
        <translation>Not listed solution</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="175"/>
        <source> with text: </source>
        <translation> with text: </translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="177"/>
        <source> with code: </source>
        <translation> with code: </translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="178"/>
        <source>

in object </source>
        <translation>

in object </translation>
    </message>
    <message>
        <location filename="../core/interface/GigeVisionCameraDeviceInterface.cpp" line="76"/>
        <source>camera</source>
        <translation>camera</translation>
    </message>
</context>
<context>
    <name>StatusBar</name>
    <message>
        <location filename="../widget/StatusBar.ui" line="14"/>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="35"/>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="277"/>
        <source>Application mode</source>
        <translation>Application mode</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="54"/>
        <source>Application mode status</source>
        <translation>Application mode status</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="57"/>
        <source>Initializing</source>
        <translation>Initializing</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="64"/>
        <source>Controlled master name</source>
        <translation>Controlled master name</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="67"/>
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="80"/>
        <source>Controlled master status</source>
        <translation>Controlled master status</translation>
    </message>
</context>
<context>
    <name>VideoFileDialog</name>
    <message>
        <location filename="../widget/VideoFileDialog.ui" line="14"/>
        <source>VideoFileDialog</source>
        <translation>VideoFileDialog</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.ui" line="40"/>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="279"/>
        <source>Select file to view details</source>
        <translation>Select file to view details</translation>
    </message>
</context>
</TS>
