<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>GeneralView</name>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="27"/>
        <source>Initialization</source>
        <translation>Initialisatie</translation>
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
        <translation>Storing</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="85"/>
        <source>Check environment</source>
        <translation>Omgeving controleren</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="87"/>
        <source>Creating modules</source>
        <translation>Modules aanmaken</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="89"/>
        <source>Initializing environment</source>
        <translation>Omgeving initialiseren</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="91"/>
        <source>Connecting modules</source>
        <translation>Modules verbinden</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="93"/>
        <source>Start application</source>
        <translation>Toepassing starten</translation>
    </message>
    <message>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="121"/>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="95"/>
        <source>Ready</source>
        <translation>Gereed</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="97"/>
        <source>Preview</source>
        <translation>Voorbeeld</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="99"/>
        <source>Playback</source>
        <translation>Weergave</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="101"/>
        <source>Follow</source>
        <translation>Volgen</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="103"/>
        <source>Recording</source>
        <translation>Opname</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="105"/>
        <source>Recording paused</source>
        <translation>Opname gepauzeerd</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="107"/>
        <source>Connected to master</source>
        <translation>Verbonden met master</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="109"/>
        <source>Connection error</source>
        <translation>Verbindingsfout</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="111"/>
        <source>Closing</source>
        <translation>Afsluiten</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="113"/>
        <source>Unknown status</source>
        <translation>Onbekende status</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="263"/>
        <source>Lost frames for last 10 sec: %1(%2%)
Empty: %3
Corrupted: %4
Timeout: %5</source>
        <translation>Verloren beelden in de laatste 10 s: %1(%2%)
Leeg: %3
Beschadigd: %4
Time-out: %5</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="21"/>
        <source>Do you want to retry?</source>
        <translation>Wilt u het opnieuw proberen?</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="28"/>
        <source>Application will close</source>
        <translation>De toepassing wordt afgesloten</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="45"/>
        <source>Do you want to run the application in offline mode?</source>
        <translation>Wilt u de toepassing offline starten?</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="46"/>
        <source>Offline mode</source>
        <translation>Offlinemodus</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="56"/>
        <source>Select one of detected</source>
        <translation>Kies een van de gevonden:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="56"/>
        <source>No text is available</source>
        <translation>Geen tekst beschikbaar</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="62"/>
        <source>Selection requested</source>
        <translation>Keuze gevraagd</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="87"/>
        <source>Critical error</source>
        <translation>Kritieke fout</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="91"/>
        <source>Undefined code</source>
        <translation>Onbekende code</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="139"/>
        <source>File have wrong format</source>
        <translation>Het bestand heeft een verkeerd formaat</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="160"/>
        <source>The folder %1 cannot be used for recordings.</source>
        <translation>De map %1 kan niet voor opnamen worden gebruikt.</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="178"/>
        <source>Select Directory</source>
        <translation>Map kiezen</translation>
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
        <translation>Kalibratie</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="68"/>
        <source>Preview</source>
        <translation>Voorbeeld</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="96"/>
        <source>Scan mode</source>
        <translation>Scanmodus</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="118"/>
        <location filename="../widget/GeneralView.ui" line="1055"/>
        <source>Manual recording</source>
        <translation>Handmatige opname</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="143"/>
        <source>Controlled recording</source>
        <translation>Gestuurde opname</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="190"/>
        <location filename="../widget/GeneralView.ui" line="1099"/>
        <source>Send take-off result to the scoreboard</source>
        <translation>Het afzetresultaat naar het scorebord sturen</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="217"/>
        <location filename="../widget/GeneralView.ui" line="1146"/>
        <source>Arm motion detection</source>
        <translation>Bewegingsdetectie inschakelen</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="236"/>
        <source>motion detection</source>
        <translation>bewegingsdetectie</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="250"/>
        <source>Sensitivity:</source>
        <translation>Gevoeligheid:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="271"/>
        <source>Threshold:</source>
        <translation>Drempel:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="310"/>
        <source>Amount:</source>
        <translation>Hoeveelheid:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="378"/>
        <source>File name</source>
        <translation>Bestandsnaam</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="391"/>
        <location filename="../widget/GeneralView.ui" line="1271"/>
        <source>File duration</source>
        <translation>Duur van het bestand</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="444"/>
        <location filename="../widget/GeneralView.ui" line="1308"/>
        <source>Width, px</source>
        <translation>Breedte, px</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="486"/>
        <location filename="../widget/GeneralView.ui" line="1362"/>
        <source>Height, px</source>
        <translation>Hoogte, px</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="528"/>
        <location filename="../widget/GeneralView.ui" line="1416"/>
        <location filename="../widget/GeneralView.ui" line="1438"/>
        <source>Frame rate</source>
        <translation>Beeldsnelheid</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="567"/>
        <location filename="../widget/GeneralView.ui" line="1473"/>
        <source>Brightness</source>
        <translation>Helderheid</translation>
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
        <translation>Opnameverschuiving, s</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="696"/>
        <source>Exposure time, ms</source>
        <translation>Belichtingstijd, ms</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="753"/>
        <source>Gain, dB</source>
        <translation>Versterking, dB</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="776"/>
        <source>Auto gain</source>
        <translation>Automatische versterking</translation>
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
        <translation>Automatische witbalans</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="861"/>
        <source>Gain red, dB</source>
        <translation>Versterking rood, dB</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="897"/>
        <source>Gain blue, dB</source>
        <translation>Versterking blauw, dB</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="933"/>
        <source>Black level, %</source>
        <translation>Zwartniveau, %</translation>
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
        <translation>Meting</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1121"/>
        <source>Controlled playback</source>
        <translation>Gestuurde weergave</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1170"/>
        <source>Clear scoreboard</source>
        <translation>Scorebord wissen</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1185"/>
        <source>Auto clear scoreboard</source>
        <translation>Scorebord automatisch wissen</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1198"/>
        <source>Clear scoreboard timeout, sec</source>
        <translation>Wachttijd voor wissen scorebord, s</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1218"/>
        <source>Open file</source>
        <translation>Bestand openen</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1258"/>
        <source>Open current file</source>
        <translation>Huidig bestand openen</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1554"/>
        <source>Playback offset, sec</source>
        <translation>Weergaveverschuiving, s</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1609"/>
        <source>Go to first frame</source>
        <translation>Naar het eerste beeld</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1634"/>
        <source>One frame backward</source>
        <translation>Eén beeld terug</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1659"/>
        <source>Play backward</source>
        <translation>Achteruit afspelen</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1719"/>
        <source>Frame time</source>
        <translation>Tijd van het beeld</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1740"/>
        <source>Go to frame</source>
        <translation>Naar beeld gaan</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1782"/>
        <source>Play forward</source>
        <translation>Vooruit afspelen</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1810"/>
        <source>One frame forward</source>
        <translation>Eén beeld vooruit</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1835"/>
        <source>Go to last frame</source>
        <translation>Naar het laatste beeld</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1862"/>
        <source>About</source>
        <translation>Over</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1887"/>
        <source>Application full name with version</source>
        <translation>Volledige naam van de toepassing met versie</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1940"/>
        <source>Directory</source>
        <translation>Map</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1960"/>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1982"/>
        <source>Library versions</source>
        <translation>Versies van de bibliotheken</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2030"/>
        <source>Not calibrated</source>
        <translation>Niet gekalibreerd</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2063"/>
        <source>Calibration required to measure the distance</source>
        <translation>Kalibratie is nodig om de afstand te meten</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2083"/>
        <source>Language</source>
        <translation>Taal</translation>
    </message>
</context>
<context>
    <name>Hv::Controller::Section::CameraSection</name>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="330"/>
        <source>The camera asked for a choice while applying the settings.</source>
        <translation>De camera vroeg om een keuze bij het toepassen van de instellingen.</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="335"/>
        <source>The camera module failed to apply the settings (%1).</source>
        <translation>De cameramodule kon de instellingen niet toepassen (%1).</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="341"/>
        <source>The camera module failed to apply the settings: %1</source>
        <translation>De cameramodule kon de instellingen niet toepassen: %1</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="346"/>
        <source>The camera module failed to apply the settings.</source>
        <translation>De cameramodule kon de instellingen niet toepassen.</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="353"/>
        <source>Can not set camera parameters.
</source>
        <translation>Kan de cameraparameters niet instellen.
</translation>
    </message>
</context>
<context>
    <name>Hv::Controller::Section::ControllingSection</name>
    <message>
        <location filename="../core/controller/section/ControllingSection.cpp" line="99"/>
        <location filename="../core/controller/section/ControllingSection.cpp" line="130"/>
        <source>Master timeout</source>
        <translation>De master antwoordt niet</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ControllingSection.cpp" line="170"/>
        <source>There is no photofinish camera found on the network</source>
        <translation>Er is geen fotofinishcamera op het netwerk gevonden</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ControllingSection.cpp" line="366"/>
        <source>Missing arrival</source>
        <translation>Ontbrekende aankomst</translation>
    </message>
</context>
<context>
    <name>Hv::Controller::Section::ListeningSection</name>
    <message>
        <location filename="../core/controller/section/ListeningSection.cpp" line="62"/>
        <location filename="../core/controller/section/ListeningSection.cpp" line="79"/>
        <source>Master timeout</source>
        <translation>De master antwoordt niet</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ListeningSection.cpp" line="110"/>
        <source>Missing arrival</source>
        <translation>Ontbrekende aankomst</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ListeningSection.cpp" line="138"/>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="283"/>
        <source>No Corvisk is found on network</source>
        <translation>Er is geen Corvisk op het netwerk gevonden</translation>
    </message>
</context>
<context>
    <name>Hv::Module::Control::Network::NetworkControlModule</name>
    <message>
        <location filename="../module/control/network/NetworkControlModule.cpp" line="401"/>
        <source>Master timeout</source>
        <translation>De master antwoordt niet</translation>
    </message>
</context>
<context>
    <name>Hv::Module::Utility::Video::GStreamerWriter</name>
    <message>
        <location filename="../module/utility/video/GStreamerWriter.cpp" line="82"/>
        <source>Recording cannot be written to %1: %2</source>
        <translation>De opname kan niet worden geschreven naar %1: %2</translation>
    </message>
</context>
<context>
    <name>Hv::Tool::Initializer</name>
    <message>
        <location filename="../core/tool/Initializer.cpp" line="111"/>
        <source>Can not initialize module. Do you want to continue trying?</source>
        <translation>Kan de module niet initialiseren. Wilt u het blijven proberen?</translation>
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
        <translation>handmatig</translation>
    </message>
</context>
<context>
    <name>Hv::Widget::VideoFileDialog</name>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="32"/>
        <source>Any files (*)</source>
        <translation>Alle bestanden (*)</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>Start time</source>
        <translation>Begintijd</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>End time</source>
        <translation>Eindtijd</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>Framerate</source>
        <translation>Beeldsnelheid</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>Sections</source>
        <translation>Segmenten</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="109"/>
        <source>cut short: %1 frames, %2</source>
        <translation>afgebroken: %1 beelden, %2</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="110"/>
        <source>cut short: %1 frames</source>
        <translation>afgebroken: %1 beelden</translation>
    </message>
</context>
<context>
    <name>Hv::Widget::VideoFrameWidget</name>
    <message>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="280"/>
        <location filename="../widget/VideoFrameWidget.cpp" line="249"/>
        <source>Context menu</source>
        <translation>Contextmenu</translation>
    </message>
    <message>
        <location filename="../widget/VideoFrameWidget.cpp" line="251"/>
        <source>Copy to clipboard</source>
        <translation>Naar klembord kopiëren</translation>
    </message>
</context>
<context>
    <name>Kelvaro</name>
    <message>
        <location filename="../app/Kelvaro.cpp" line="175"/>
        <source>Calibration</source>
        <translation>Kalibratie</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="176"/>
        <source>Measurement</source>
        <translation>Meting</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="231"/>
        <source>No distance can be measured at this point.</source>
        <translation>Op dit punt kan geen afstand worden gemeten.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="262"/>
        <source>Calibrating</source>
        <translation>Bezig met kalibreren</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="265"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="714"/>
        <source>Not calibrated</source>
        <translation>Niet gekalibreerd</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="266"/>
        <source>Calibration required to measure the distance.</source>
        <translation>Kalibratie is nodig om de afstand te meten.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="269"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="713"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="773"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="922"/>
        <source>Calibrated</source>
        <translation>Gekalibreerd</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="271"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="718"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="775"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="935"/>
        <source>Move on the image to measure the distance. Click to send the distance to the scoreboard.</source>
        <translation>Beweeg over het beeld om de afstand te meten. Klik om de afstand naar het scorebord te sturen.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="300"/>
        <source>Application is calibrated. Do you want to recalibrate.</source>
        <translation>De toepassing is gekalibreerd. Opnieuw kalibreren?</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="374"/>
        <source>The scoreboard line is lost: press to send take-off results again</source>
        <translation>De verbinding met het scorebord is verbroken: druk om de afzetresultaten opnieuw te sturen</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="380"/>
        <source>Scoreboard line lost</source>
        <translation>Verbinding met scorebord verbroken</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="388"/>
        <source>Stop sending take-off result to the scoreboard</source>
        <translation>Stoppen met het sturen van het afzetresultaat naar het scorebord</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="389"/>
        <source>Send take-off result to the scoreboard</source>
        <translation>Het afzetresultaat naar het scorebord sturen</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="469"/>
        <source>Threshold: %1%</source>
        <translation>Drempel: %1%</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="470"/>
        <location filename="../app/Kelvaro.cpp" line="480"/>
        <source>Sensitivity: %1%, %2%</source>
        <translation>Gevoeligheid: %1%, %2%</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="479"/>
        <source>Amount: %1%</source>
        <translation>Hoeveelheid: %1%</translation>
    </message>
</context>
<context>
    <name>KelvaroController</name>
    <message>
        <location filename="../app/KelvaroController.cpp" line="82"/>
        <source>No camera module was made</source>
        <translation>Er is geen cameramodule gemaakt</translation>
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
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Kelvaro is een toepassing voor afstandsmeting op de afzetbalk&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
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
        <translation>Bovenste referentiepunt</translation>
    </message>
    <message>
        <location filename="../core/tool/CalibrationSet.cpp" line="34"/>
        <source>Bottom reference point</source>
        <translation>Onderste referentiepunt</translation>
    </message>
    <message>
        <location filename="../core/tool/CalibrationSet.cpp" line="35"/>
        <source>Top scaling point</source>
        <translation>Bovenste schaalpunt</translation>
    </message>
    <message>
        <location filename="../core/tool/CalibrationSet.cpp" line="36"/>
        <source>Bottom scaling point</source>
        <translation>Onderste schaalpunt</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="29"/>
        <source>No error is detected</source>
        <translation>Geen fout gevonden</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="31"/>
        <source>Undefined error is detected</source>
        <translation>Onbekende fout gevonden</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="33"/>
        <source>Module initialization error</source>
        <translation>Fout bij het initialiseren van de module</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="36"/>
        <source>Software error</source>
        <translation>Softwarefout</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="39"/>
        <source>Wrong file format</source>
        <translation>Verkeerd bestandsformaat</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="41"/>
        <source>Vide file processing error</source>
        <translation>Fout bij het verwerken van het videobestand</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="43"/>
        <source>File open timeout</source>
        <translation>Time-out bij het openen van het bestand</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="45"/>
        <source>Bad frame time</source>
        <translation>Onjuiste beeldtijd</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="47"/>
        <source>Corrupted frame</source>
        <translation>Beschadigd beeld</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="49"/>
        <source>Can not find file</source>
        <translation>Kan het bestand niet vinden</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="51"/>
        <source>Wrong seek parameter</source>
        <translation>Verkeerde zoekparameter</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="53"/>
        <source>Images burrer is empty</source>
        <translation>De beeldbuffer is leeg</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="55"/>
        <source>Buffer have wrong size</source>
        <translation>De buffer heeft een verkeerde grootte</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="57"/>
        <source>Buffer is empty</source>
        <translation>De buffer is leeg</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="60"/>
        <source>Communication error</source>
        <translation>Communicatiefout</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="62"/>
        <source>Hardware error</source>
        <translation>Hardwarefout</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="64"/>
        <source>Camera driver is not installed</source>
        <translation>Het camerastuurprogramma is niet geïnstalleerd</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="66"/>
        <source>Can not start looking for the cameras</source>
        <translation>Kan het zoeken naar camera&apos;s niet starten</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="69"/>
        <source>No cameras detected</source>
        <translation>Geen camera&apos;s gevonden</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="71"/>
        <source>More than one camera on network is detected</source>
        <translation>Meer dan één camera op het netwerk gevonden</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="73"/>
        <source>Cannot find camera</source>
        <translation>Kan de camera niet vinden</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="75"/>
        <source>Cannot force camera to correct subnet</source>
        <translation>Kan de camera niet in het juiste subnet dwingen</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="80"/>
        <source>Video processing module error</source>
        <translation>Fout in de videoverwerkingsmodule</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="83"/>
        <source>Camera module error</source>
        <translation>Fout in de cameramodule</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="85"/>
        <source>Camera connection error</source>
        <translation>Fout in de cameraverbinding</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="86"/>
        <source>Not listed error</source>
        <translation>Niet vermelde fout</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="95"/>
        <source>Module initialization is taking too long</source>
        <translation>Het initialiseren van de module duurt te lang</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="97"/>
        <source>Repeat driver installation</source>
        <translation>Installeer het stuurprogramma opnieuw</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="99"/>
        <source>Check network interface</source>
        <translation>Controleer de netwerkinterface</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="102"/>
        <source>Check network connection</source>
        <translation>Controleer de netwerkverbinding</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="118"/>
        <source>Not listed solution</source>
        <translation>Niet vermelde oplossing</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="175"/>
        <source> with text: </source>
        <translation> met tekst: </translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="177"/>
        <source> with code: </source>
        <translation> met code: </translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="178"/>
        <source>

in object </source>
        <translation>

in het object </translation>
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
        <translation>Toepassingsmodus</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="54"/>
        <source>Application mode status</source>
        <translation>Status van de toepassingsmodus</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="57"/>
        <source>Initializing</source>
        <translation>Bezig met initialiseren</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="64"/>
        <source>Controlled master name</source>
        <translation>Naam van de master</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="67"/>
        <source>N/A</source>
        <translation>n.v.t.</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="80"/>
        <source>Controlled master status</source>
        <translation>Status van de master</translation>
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
        <translation>Kies een bestand om de details te zien</translation>
    </message>
</context>
</TS>
