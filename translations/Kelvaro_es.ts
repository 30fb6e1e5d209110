<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>GeneralView</name>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="27"/>
        <source>Initialization</source>
        <translation>Inicialización</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="51"/>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="278"/>
        <source>Offline</source>
        <translation>Sin conexión</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="83"/>
        <source>Fault</source>
        <translation>Fallo</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="85"/>
        <source>Check environment</source>
        <translation>Comprobando el entorno</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="87"/>
        <source>Creating modules</source>
        <translation>Creando módulos</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="89"/>
        <source>Initializing environment</source>
        <translation>Inicializando el entorno</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="91"/>
        <source>Connecting modules</source>
        <translation>Conectando módulos</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="93"/>
        <source>Start application</source>
        <translation>Iniciando la aplicación</translation>
    </message>
    <message>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="121"/>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="95"/>
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="97"/>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="99"/>
        <source>Playback</source>
        <translation>Reproducción</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="101"/>
        <source>Follow</source>
        <translation>Seguimiento</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="103"/>
        <source>Recording</source>
        <translation>Grabando</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="105"/>
        <source>Recording paused</source>
        <translation>Grabación en pausa</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="107"/>
        <source>Connected to master</source>
        <translation>Conectado al maestro</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="109"/>
        <source>Connection error</source>
        <translation>Error de conexión</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="111"/>
        <source>Closing</source>
        <translation>Cerrando</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="113"/>
        <source>Unknown status</source>
        <translation>Estado desconocido</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="263"/>
        <source>Lost frames for last 10 sec: %1(%2%)
Empty: %3
Corrupted: %4
Timeout: %5</source>
        <translation>Fotogramas perdidos en los últimos 10 s: %1(%2%)
Vacíos: %3
Dañados: %4
Tiempo agotado: %5</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="21"/>
        <source>Do you want to retry?</source>
        <translation>¿Desea volver a intentarlo?</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="28"/>
        <source>Application will close</source>
        <translation>La aplicación se cerrará</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="45"/>
        <source>Do you want to run the application in offline mode?</source>
        <translation>¿Desea ejecutar la aplicación en modo sin conexión?</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="46"/>
        <source>Offline mode</source>
        <translation>Modo sin conexión</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="56"/>
        <source>Select one of detected</source>
        <translation>Seleccione uno de los detectados:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="56"/>
        <source>No text is available</source>
        <translation>No hay texto disponible</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="62"/>
        <source>Selection requested</source>
        <translation>Se requiere una selección</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="87"/>
        <source>Critical error</source>
        <translation>Error crítico</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="91"/>
        <source>Undefined code</source>
        <translation>Código no definido</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="139"/>
        <source>File have wrong format</source>
        <translation>El archivo tiene un formato incorrecto</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="160"/>
        <source>The folder %1 cannot be used for recordings.</source>
        <translation>La carpeta %1 no se puede usar para las grabaciones.</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="178"/>
        <source>Select Directory</source>
        <translation>Seleccionar carpeta</translation>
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
        <translation>Calibración</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="68"/>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="96"/>
        <source>Scan mode</source>
        <translation>Modo de escaneo</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="118"/>
        <location filename="../widget/GeneralView.ui" line="1055"/>
        <source>Manual recording</source>
        <translation>Grabación manual</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="143"/>
        <source>Controlled recording</source>
        <translation>Grabación controlada</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="190"/>
        <location filename="../widget/GeneralView.ui" line="1099"/>
        <source>Send take-off result to the scoreboard</source>
        <translation>Enviar el resultado de la batida al marcador</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="217"/>
        <location filename="../widget/GeneralView.ui" line="1146"/>
        <source>Arm motion detection</source>
        <translation>Armar la detección de movimiento</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="236"/>
        <source>motion detection</source>
        <translation>detección de movimiento</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="250"/>
        <source>Sensitivity:</source>
        <translation>Sensibilidad:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="271"/>
        <source>Threshold:</source>
        <translation>Umbral:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="310"/>
        <source>Amount:</source>
        <translation>Cantidad:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="378"/>
        <source>File name</source>
        <translation>Nombre del archivo</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="391"/>
        <location filename="../widget/GeneralView.ui" line="1271"/>
        <source>File duration</source>
        <translation>Duración del archivo</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="444"/>
        <location filename="../widget/GeneralView.ui" line="1308"/>
        <source>Width, px</source>
        <translation>Ancho, px</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="486"/>
        <location filename="../widget/GeneralView.ui" line="1362"/>
        <source>Height, px</source>
        <translation>Alto, px</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="528"/>
        <location filename="../widget/GeneralView.ui" line="1416"/>
        <location filename="../widget/GeneralView.ui" line="1438"/>
        <source>Frame rate</source>
        <translation>Velocidad de fotogramas</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="567"/>
        <location filename="../widget/GeneralView.ui" line="1473"/>
        <source>Brightness</source>
        <translation>Brillo</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="606"/>
        <location filename="../widget/GeneralView.ui" line="1512"/>
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="648"/>
        <source>Recording offset, sec</source>
        <translation>Desfase de grabación, s</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="696"/>
        <source>Exposure time, ms</source>
        <translation>Tiempo de exposición, ms</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="753"/>
        <source>Gain, dB</source>
        <translation>Ganancia, dB</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="776"/>
        <source>Auto gain</source>
        <translation>Ganancia automática</translation>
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
        <translation>Balance de blancos automático</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="861"/>
        <source>Gain red, dB</source>
        <translation>Ganancia rojo, dB</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="897"/>
        <source>Gain blue, dB</source>
        <translation>Ganancia azul, dB</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="933"/>
        <source>Black level, %</source>
        <translation>Nivel de negro, %</translation>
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
        <translation>Medición</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1121"/>
        <source>Controlled playback</source>
        <translation>Reproducción controlada</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1170"/>
        <source>Clear scoreboard</source>
        <translation>Borrar el marcador</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1185"/>
        <source>Auto clear scoreboard</source>
        <translation>Borrado automático del marcador</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1198"/>
        <source>Clear scoreboard timeout, sec</source>
        <translation>Tiempo hasta borrar el marcador, s</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1218"/>
        <source>Open file</source>
        <translation>Abrir archivo</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1258"/>
        <source>Open current file</source>
        <translation>Abrir el archivo actual</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1554"/>
        <source>Playback offset, sec</source>
        <translation>Desfase de reproducción, s</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1609"/>
        <source>Go to first frame</source>
        <translation>Ir al primer fotograma</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1634"/>
        <source>One frame backward</source>
        <translation>Un fotograma atrás</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1659"/>
        <source>Play backward</source>
        <translation>Reproducir hacia atrás</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1719"/>
        <source>Frame time</source>
        <translation>Hora del fotograma</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1740"/>
        <source>Go to frame</source>
        <translation>Ir al fotograma</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1782"/>
        <source>Play forward</source>
        <translation>Reproducir hacia adelante</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1810"/>
        <source>One frame forward</source>
        <translation>Un fotograma adelante</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1835"/>
        <source>Go to last frame</source>
        <translation>Ir al último fotograma</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1862"/>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1887"/>
        <source>Application full name with version</source>
        <translation>Nombre completo de la aplicación con versión</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1940"/>
        <source>Directory</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1960"/>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1982"/>
        <source>Library versions</source>
        <translation>Versiones de las bibliotecas</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2030"/>
        <source>Not calibrated</source>
        <translation>Sin calibrar</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2063"/>
        <source>Calibration required to measure the distance</source>
        <translation>Se requiere calibración para medir la distancia</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2083"/>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
</context>
<context>
    <name>Hv::Controller::Section::CameraSection</name>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="330"/>
        <source>The camera asked for a choice while applying the settings.</source>
        <translation>La cámara pidió una elección al aplicar los ajustes.</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="335"/>
        <source>The camera module failed to apply the settings (%1).</source>
        <translation>El módulo de la cámara no pudo aplicar los ajustes (%1).</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="341"/>
        <source>The camera module failed to apply the settings: %1</source>
        <translation>El módulo de la cámara no pudo aplicar los ajustes: %1</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="346"/>
        <source>The camera module failed to apply the settings.</source>
        <translation>El módulo de la cámara no pudo aplicar los ajustes.</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="353"/>
        <source>Can not set camera parameters.
</source>
        <translation>No se pueden establecer los parámetros de la cámara.
</translation>
    </message>
</context>
<context>
    <name>Hv::Controller::Section::ControllingSection</name>
    <message>
        <location filename="../core/controller/section/ControllingSection.cpp" line="99"/>
        <location filename="../core/controller/section/ControllingSection.cpp" line="130"/>
        <source>Master timeout</source>
        <translation>El maestro no responde</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ControllingSection.cpp" line="170"/>
        <source>There is no photofinish camera found on the network</source>
        <translation>No se ha encontrado ninguna cámara de foto finish en la red</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ControllingSection.cpp" line="366"/>
        <source>Missing arrival</source>
        <translation>Falta una llegada</translation>
    </message>
</context>
<context>
    <name>Hv::Controller::Section::ListeningSection</name>
    <message>
        <location filename="../core/controller/section/ListeningSection.cpp" line="62"/>
        <location filename="../core/controller/section/ListeningSection.cpp" line="79"/>
        <source>Master timeout</source>
        <translation>El maestro no responde</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ListeningSection.cpp" line="110"/>
        <source>Missing arrival</source>
        <translation>Falta una llegada</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ListeningSection.cpp" line="138"/>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="283"/>
        <source>No Corvisk is found on network</source>
        <translation>No se ha encontrado ningún Corvisk en la red</translation>
    </message>
</context>
<context>
    <name>Hv::Module::Control::Network::NetworkControlModule</name>
    <message>
        <location filename="../module/control/network/NetworkControlModule.cpp" line="401"/>
        <source>Master timeout</source>
        <translation>El maestro no responde</translation>
    </message>
</context>
<context>
    <name>Hv::Module::Utility::Video::GStreamerWriter</name>
    <message>
        <location filename="../module/utility/video/GStreamerWriter.cpp" line="82"/>
        <source>Recording cannot be written to %1: %2</source>
        <translation>No se puede escribir la grabación en %1: %2</translation>
    </message>
</context>
<context>
    <name>Hv::Tool::Initializer</name>
    <message>
        <location filename="../core/tool/Initializer.cpp" line="111"/>
        <source>Can not initialize module. Do you want to continue trying?</source>
        <translation>No se puede inicializar el módulo. ¿Desea seguir intentándolo?</translation>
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
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>Start time</source>
        <translation>Hora de inicio</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>End time</source>
        <translation>Hora de fin</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>Framerate</source>
        <translation>Fotogramas por segundo</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>Sections</source>
        <translation>Segmentos</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="109"/>
        <source>cut short: %1 frames, %2</source>
        <translation>interrumpido: %1 fotogramas, %2</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="110"/>
        <source>cut short: %1 frames</source>
        <translation>interrumpido: %1 fotogramas</translation>
    </message>
</context>
<context>
    <name>Hv::Widget::VideoFrameWidget</name>
    <message>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="280"/>
        <location filename="../widget/VideoFrameWidget.cpp" line="249"/>
        <source>Context menu</source>
        <translation>Menú contextual</translation>
    </message>
    <message>
        <location filename="../widget/VideoFrameWidget.cpp" line="251"/>
        <source>Copy to clipboard</source>
        <translation>Copiar al portapapeles</translation>
    </message>
</context>
<context>
    <name>Kelvaro</name>
    <message>
        <location filename="../app/Kelvaro.cpp" line="175"/>
        <source>Calibration</source>
        <translation>Calibración</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="176"/>
        <source>Measurement</source>
        <translation>Medición</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="231"/>
        <source>No distance can be measured at this point.</source>
        <translation>No se puede medir ninguna distancia en este punto.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="262"/>
        <source>Calibrating</source>
        <translation>Calibrando</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="265"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="714"/>
        <source>Not calibrated</source>
        <translation>Sin calibrar</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="266"/>
        <source>Calibration required to measure the distance.</source>
        <translation>Se necesita calibrar para medir la distancia.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="269"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="713"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="773"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="922"/>
        <source>Calibrated</source>
        <translation>Calibrado</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="271"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="718"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="775"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="935"/>
        <source>Move on the image to measure the distance. Click to send the distance to the scoreboard.</source>
        <translation>Mueva el ratón sobre la imagen para medir la distancia. Haga clic para enviarla al marcador.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="300"/>
        <source>Application is calibrated. Do you want to recalibrate.</source>
        <translation>La aplicación está calibrada. ¿Desea volver a calibrar?</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="374"/>
        <source>The scoreboard line is lost: press to send take-off results again</source>
        <translation>Se perdió la línea del marcador: pulse para volver a enviar los resultados de la batida</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="380"/>
        <source>Scoreboard line lost</source>
        <translation>Línea del marcador perdida</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="388"/>
        <source>Stop sending take-off result to the scoreboard</source>
        <translation>Dejar de enviar el resultado de la batida al marcador</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="389"/>
        <source>Send take-off result to the scoreboard</source>
        <translation>Enviar el resultado de la batida al marcador</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="469"/>
        <source>Threshold: %1%</source>
        <translation>Umbral: %1%</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="470"/>
        <location filename="../app/Kelvaro.cpp" line="480"/>
        <source>Sensitivity: %1%, %2%</source>
        <translation>Sensibilidad: %1%, %2%</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="479"/>
        <source>Amount: %1%</source>
        <translation>Cantidad: %1%</translation>
    </message>
</context>
<context>
    <name>KelvaroController</name>
    <message>
        <location filename="../app/KelvaroController.cpp" line="82"/>
        <source>No camera module was made</source>
        <translation>No se ha creado ningún módulo de cámara</translation>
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
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Kelvaro es una aplicación para medir la distancia en la tabla de batida&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/KelvaroController.cpp" line="214"/>
        <source>Video</source>
        <translation>Vídeo</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../core/tool/CalibrationSet.cpp" line="33"/>
        <source>Top reference point</source>
        <translation>Punto de referencia superior</translation>
    </message>
    <message>
        <location filename="../core/tool/CalibrationSet.cpp" line="34"/>
        <source>Bottom reference point</source>
        <translation>Punto de referencia inferior</translation>
    </message>
    <message>
        <location filename="../core/tool/CalibrationSet.cpp" line="35"/>
        <source>Top scaling point</source>
        <translation>Punto de escala superior</translation>
    </message>
    <message>
        <location filename="../core/tool/CalibrationSet.cpp" line="36"/>
        <source>Bottom scaling point</source>
        <translation>Punto de escala inferior</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="29"/>
        <source>No error is detected</source>
        <translation>No se ha detectado ningún error</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="31"/>
        <source>Undefined error is detected</source>
        <translation>Se ha detectado un error no definido</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="33"/>
        <source>Module initialization error</source>
        <translation>Error de inicialización del módulo</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="36"/>
        <source>Software error</source>
        <translation>Error de software</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="39"/>
        <source>Wrong file format</source>
        <translation>Formato de archivo incorrecto</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="41"/>
        <source>Vide file processing error</source>
        <translation>Error al procesar el archivo de vídeo</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="43"/>
        <source>File open timeout</source>
        <translation>Tiempo de apertura del archivo agotado</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="45"/>
        <source>Bad frame time</source>
        <translation>Hora del fotograma incorrecta</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="47"/>
        <source>Corrupted frame</source>
        <translation>Fotograma dañado</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="49"/>
        <source>Can not find file</source>
        <translation>No se encuentra el archivo</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="51"/>
        <source>Wrong seek parameter</source>
        <translation>Parámetro de búsqueda incorrecto</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="53"/>
        <source>Images burrer is empty</source>
        <translation>El búfer de imágenes está vacío</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="55"/>
        <source>Buffer have wrong size</source>
        <translation>El búfer tiene un tamaño incorrecto</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="57"/>
        <source>Buffer is empty</source>
        <translation>El búfer está vacío</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="60"/>
        <source>Communication error</source>
        <translation>Error de comunicación</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="62"/>
        <source>Hardware error</source>
        <translation>Error de hardware</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="64"/>
        <source>Camera driver is not installed</source>
        <translation>El controlador de la cámara no está instalado</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="66"/>
        <source>Can not start looking for the cameras</source>
        <translation>No se puede iniciar la búsqueda de cámaras</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="69"/>
        <source>No cameras detected</source>
        <translation>No se han detectado cámaras</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="71"/>
        <source>More than one camera on network is detected</source>
        <translation>Se ha detectado más de una cámara en la red</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="73"/>
        <source>Cannot find camera</source>
        <translation>No se encuentra la cámara</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="75"/>
        <source>Cannot force camera to correct subnet</source>
        <translation>No se puede forzar la cámara a la subred correcta</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="80"/>
        <source>Video processing module error</source>
        <translation>Error del módulo de procesamiento de vídeo</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="83"/>
        <source>Camera module error</source>
        <translation>Error del módulo de la cámara</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="85"/>
        <source>Camera connection error</source>
        <translation>Error de conexión de la cámara</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="86"/>
        <source>Not listed error</source>
        <translation>Error no catalogado</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="95"/>
        <source>Module initialization is taking too long</source>
        <translation>La inicialización del módulo tarda demasiado</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="97"/>
        <source>Repeat driver installation</source>
        <translation>Repita la instalación del controlador</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="99"/>
        <source>Check network interface</source>
        <translation>Compruebe la interfaz de red</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="102"/>
        <source>Check network connection</source>
        <translation>Compruebe la conexión de red</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="118"/>
        <source>Not listed solution</source>
        <translation>Solución no catalogada</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="175"/>
        <source> with text: </source>
        <translation> con el texto: </translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="177"/>
        <source> with code: </source>
        <translation> con el código: </translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="178"/>
        <source>

in object </source>
        <translation>

en el objeto </translation>
    </message>
    <message>
        <location filename="../core/interface/GigeVisionCameraDeviceInterface.cpp" line="76"/>
        <source>camera</source>
        <translation>cámara</translation>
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
        <translation>Modo de la aplicación</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="54"/>
        <source>Application mode status</source>
        <translation>Estado del modo de la aplicación</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="57"/>
        <source>Initializing</source>
        <translation>Inicializando</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="64"/>
        <source>Controlled master name</source>
        <translation>Nombre del maestro</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="67"/>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="80"/>
        <source>Controlled master status</source>
        <translation>Estado del maestro</translation>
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
        <translation>Seleccione un archivo para ver los detalles</translation>
    </message>
</context>
</TS>
