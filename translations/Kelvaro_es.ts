<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>GeneralView</name>
    <message>
        <location filename="../widget/GeneralView.cpp" line="503" />
        <source>Initialization</source>
        <translation>Inicialización</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="527" />
        <source>Offline</source>
        <translation>Sin conexión</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="559" />
        <source>Fault</source>
        <translation>Fallo</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="561" />
        <source>Check environment</source>
        <translation>Comprobando el entorno</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="563" />
        <source>Creating modules</source>
        <translation>Creando módulos</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="565" />
        <source>Initializing environment</source>
        <translation>Inicializando el entorno</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="567" />
        <source>Connecting modules</source>
        <translation>Conectando módulos</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="569" />
        <source>Start application</source>
        <translation>Iniciando la aplicación</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="571" />
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="573" />
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="575" />
        <source>Playback</source>
        <translation>Reproducción</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="577" />
        <source>Follow</source>
        <translation>Seguimiento</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="579" />
        <source>Recording</source>
        <translation>Grabando</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="581" />
        <source>Recording paused</source>
        <translation>Grabación en pausa</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="583" />
        <source>Connected to master</source>
        <translation>Conectado al maestro</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="585" />
        <source>Connection error</source>
        <translation>Error de conexión</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="587" />
        <source>Closing</source>
        <translation>Cerrando</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="589" />
        <source>Unknown status</source>
        <translation>Estado desconocido</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="798" />
        <source>Do you want to run the application in offline mode?</source>
        <translation>¿Desea ejecutar la aplicación en modo sin conexión?</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="799" />
        <source>Offline mode</source>
        <translation>Modo sin conexión</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="841" />
        <source>Critical error</source>
        <translation>Error crítico</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="845" />
        <source>Undefined code</source>
        <translation>Código no definido</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="893" />
        <source>File have wrong format</source>
        <translation>El archivo tiene un formato incorrecto</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1426" />
        <source>The folder %1 cannot be used for recordings.</source>
        <translation>La carpeta %1 no se puede usar para las grabaciones.</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1444" />
        <source>Select Directory</source>
        <translation>Seleccionar carpeta</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1467" />
        <source>HvCore</source>
        <translation>HvCore</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1467" />
        <source>HvWidget</source>
        <translation>HvWidget</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1467" />
        <source>GStreamer</source>
        <translation>GStreamer</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1467" />
        <source>PointGrayCamera</source>
        <translation>PointGrayCamera</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1467" />
        <source>Fennick</source>
        <translation>Fennick</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1468" />
        <source>FrameStore</source>
        <translation>FrameStore</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1468" />
        <source>Pictorix</source>
        <translation>Pictorix</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1468" />
        <source>ClipViewer</source>
        <translation>ClipViewer</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1468" />
        <source>ClipCapture</source>
        <translation>ClipCapture</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1468" />
        <source>LiveFeed</source>
        <translation>LiveFeed</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1469" />
        <source>ClipProbe</source>
        <translation>ClipProbe</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1469" />
        <source>SubnetLink</source>
        <translation>SubnetLink</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1469" />
        <source>Qt5Core</source>
        <translation>Qt5Core</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1469" />
        <source>Qt5Gui</source>
        <translation>Qt5Gui</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1469" />
        <source>Qt5Network</source>
        <translation>Qt5Network</translation>
    </message>
</context>
<context>
    <name>GeneralViewClass</name>
    <message>
        <location filename="../widget/GeneralView.ui" line="14" />
        <source>GeneralView</source>
        <translation>GeneralView</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="40" />
        <location filename="../widget/GeneralView.ui" line="156" />
        <location filename="../widget/GeneralView.ui" line="1041" />
        <source>Calibration</source>
        <translation>Calibración</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="56" />
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="84" />
        <source>Scan mode</source>
        <translation>Modo de escaneo</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="106" />
        <location filename="../widget/GeneralView.ui" line="1019" />
        <source>Manual recording</source>
        <translation>Grabación manual</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="131" />
        <source>Controlled recording</source>
        <translation>Grabación controlada</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="178" />
        <location filename="../widget/GeneralView.ui" line="1063" />
        <source>Send take-off result to the scoreboard</source>
        <translation>Enviar el resultado de la batida al marcador</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="205" />
        <location filename="../widget/GeneralView.ui" line="1110" />
        <source>Arm motion detection</source>
        <translation>Armar la detección de movimiento</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="224" />
        <source>motion detection</source>
        <translation>detección de movimiento</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="238" />
        <source>Sensitivity:</source>
        <translation>Sensibilidad:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="259" />
        <source>Threshold:</source>
        <translation>Umbral:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="298" />
        <source>Amount:</source>
        <translation>Cantidad:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="366" />
        <source>File name</source>
        <translation>Nombre del archivo</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="379" />
        <location filename="../widget/GeneralView.ui" line="1235" />
        <source>File duration</source>
        <translation>Duración del archivo</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="432" />
        <location filename="../widget/GeneralView.ui" line="1272" />
        <source>Width, px</source>
        <translation>Ancho, px</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="474" />
        <location filename="../widget/GeneralView.ui" line="1326" />
        <source>Height, px</source>
        <translation>Alto, px</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="516" />
        <location filename="../widget/GeneralView.ui" line="1380" />
        <location filename="../widget/GeneralView.ui" line="1402" />
        <source>Frame rate</source>
        <translation>Velocidad de fotogramas</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="555" />
        <location filename="../widget/GeneralView.ui" line="1437" />
        <source>Brightness</source>
        <translation>Brillo</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="594" />
        <location filename="../widget/GeneralView.ui" line="1476" />
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="636" />
        <source>Recording offset, sec</source>
        <translation>Desfase de grabación, s</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="684" />
        <source>Exposure time, ms</source>
        <translation>Tiempo de exposición, ms</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="729" />
        <source>Gain, dB</source>
        <translation>Ganancia, dB</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="752" />
        <source>Auto gain</source>
        <translation>Ganancia automática</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="758" />
        <location filename="../widget/GeneralView.ui" line="1152" />
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="787" />
        <source>Auto white balance</source>
        <translation>Balance de blancos automático</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="837" />
        <source>Gain red, dB</source>
        <translation>Ganancia rojo, dB</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="873" />
        <source>Gain blue, dB</source>
        <translation>Ganancia azul, dB</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="909" />
        <source>Black level, %</source>
        <translation>Nivel de negro, %</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="951" />
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1000" />
        <source>Measurement</source>
        <translation>Medición</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1085" />
        <source>Controlled playback</source>
        <translation>Reproducción controlada</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1134" />
        <source>Clear scoreboard</source>
        <translation>Borrar el marcador</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1149" />
        <source>Auto clear scoreboard</source>
        <translation>Borrado automático del marcador</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1162" />
        <source>Clear scoreboard timeout, sec</source>
        <translation>Tiempo hasta borrar el marcador, s</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1182" />
        <source>Open file</source>
        <translation>Abrir archivo</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1222" />
        <source>Open current file</source>
        <translation>Abrir el archivo actual</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1518" />
        <source>Playback offset, sec</source>
        <translation>Desfase de reproducción, s</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1573" />
        <source>Go to first frame</source>
        <translation>Ir al primer fotograma</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1598" />
        <source>One frame backward</source>
        <translation>Un fotograma atrás</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1623" />
        <source>Play backward</source>
        <translation>Reproducir hacia atrás</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1683" />
        <source>Frame time</source>
        <translation>Hora del fotograma</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1704" />
        <source>Go to frame</source>
        <translation>Ir al fotograma</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1746" />
        <source>Play forward</source>
        <translation>Reproducir hacia adelante</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1774" />
        <source>One frame forward</source>
        <translation>Un fotograma adelante</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1799" />
        <source>Go to last frame</source>
        <translation>Ir al último fotograma</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1826" />
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1851" />
        <source>Application full name with version</source>
        <translation>Nombre completo de la aplicación con versión</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1904" />
        <source>Directory</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1924" />
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1946" />
        <source>Library versions</source>
        <translation>Versiones de las bibliotecas</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1982" />
        <source>Not calibrated</source>
        <translation>Sin calibrar</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2012" />
        <source>Calibration required to measure the distance</source>
        <translation>Se requiere calibración para medir la distancia</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2032" />
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
</context>
<context>
    <name>Hv::Widget::IconsDropDown</name>
    <message>
        <location filename="../widget/IconsDropDown.cpp" line="13" />
        <source>auto 10</source>
        <translation>auto 10</translation>
    </message>
    <message>
        <location filename="../widget/IconsDropDown.cpp" line="14" />
        <source>manual</source>
        <translation>manual</translation>
    </message>
</context>
<context>
    <name>Hv::Widget::VideoFrameWidget</name>
    <message>
        <location filename="../widget/VideoFrameWidget.cpp" line="249" />
        <source>Context menu</source>
        <translation>Menú contextual</translation>
    </message>
</context>
<context>
    <name>StatusBar</name>
    <message>
        <location filename="../widget/StatusBar.ui" line="14" />
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="35" />
        <source>Application mode</source>
        <translation>Modo de la aplicación</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="54" />
        <source>Application mode status</source>
        <translation>Estado del modo de la aplicación</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="57" />
        <source>Initializing</source>
        <translation>Inicializando</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="64" />
        <source>Controlled master name</source>
        <translation>Nombre del maestro</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="67" />
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="80" />
        <source>Controlled master status</source>
        <translation>Estado del maestro</translation>
    </message>
</context>
<context>
    <name>VideoFileDialog</name>
    <message>
        <location filename="../widget/VideoFileDialog.ui" line="14" />
        <source>VideoFileDialog</source>
        <translation>VideoFileDialog</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.ui" line="40" />
        <source>Select file to view details</source>
        <translation>Seleccione un archivo para ver los detalles</translation>
    </message>
</context>
</TS>