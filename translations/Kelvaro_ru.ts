<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>GeneralView</name>
    <message>
        <location filename="../widget/GeneralView.cpp" line="503"/>
        <source>Initialization</source>
        <translation>Инициализация</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="527"/>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="236"/>
        <source>Offline</source>
        <translation>Автономно</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="559"/>
        <source>Fault</source>
        <translation>Сбой</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="561"/>
        <source>Check environment</source>
        <translation>Проверка окружения</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="563"/>
        <source>Creating modules</source>
        <translation>Создание модулей</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="565"/>
        <source>Initializing environment</source>
        <translation>Инициализация окружения</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="567"/>
        <source>Connecting modules</source>
        <translation>Соединение модулей</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="569"/>
        <source>Start application</source>
        <translation>Запуск программы</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="571"/>
        <source>Ready</source>
        <translation>Готово</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="573"/>
        <source>Preview</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="575"/>
        <source>Playback</source>
        <translation>Воспроизведение</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="577"/>
        <source>Follow</source>
        <translation>Слежение</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="579"/>
        <source>Recording</source>
        <translation>Запись</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="581"/>
        <source>Recording paused</source>
        <translation>Запись приостановлена</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="583"/>
        <source>Connected to master</source>
        <translation>Подключено к ведущему</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="585"/>
        <source>Connection error</source>
        <translation>Ошибка соединения</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="587"/>
        <source>Closing</source>
        <translation>Закрытие</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="589"/>
        <source>Unknown status</source>
        <translation>Неизвестное состояние</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="801"/>
        <source>Do you want to run the application in offline mode?</source>
        <translation>Запустить программу в автономном режиме?</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="802"/>
        <source>Offline mode</source>
        <translation>Автономный режим</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="844"/>
        <source>Critical error</source>
        <translation>Критическая ошибка</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="848"/>
        <source>Undefined code</source>
        <translation>Неопределённый код</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="896"/>
        <source>File have wrong format</source>
        <translation>Файл имеет неверный формат</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1434"/>
        <source>The folder %1 cannot be used for recordings.</source>
        <translation>Папку %1 нельзя использовать для записей.</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1452"/>
        <source>Select Directory</source>
        <translation>Выберите папку</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1475"/>
        <source>HvCore</source>
        <translation>HvCore</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1475"/>
        <source>HvWidget</source>
        <translation>HvWidget</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1475"/>
        <source>GStreamer</source>
        <translation>GStreamer</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1475"/>
        <source>PointGrayCamera</source>
        <translation>PointGrayCamera</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1475"/>
        <source>Fennick</source>
        <translation>Fennick</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1476"/>
        <source>FrameStore</source>
        <translation>FrameStore</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1476"/>
        <source>Pictorix</source>
        <translation>Pictorix</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1476"/>
        <source>ClipViewer</source>
        <translation>ClipViewer</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1476"/>
        <source>ClipCapture</source>
        <translation>ClipCapture</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1476"/>
        <source>LiveFeed</source>
        <translation>LiveFeed</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1477"/>
        <source>ClipProbe</source>
        <translation>ClipProbe</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1477"/>
        <source>SubnetLink</source>
        <translation>SubnetLink</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1477"/>
        <source>Qt5Core</source>
        <translation>Qt5Core</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1477"/>
        <source>Qt5Gui</source>
        <translation>Qt5Gui</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1477"/>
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
        <location filename="../widget/GeneralView.ui" line="156"/>
        <location filename="../widget/GeneralView.ui" line="1041"/>
        <source>Calibration</source>
        <translation>Калибровка</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="56"/>
        <source>Preview</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="84"/>
        <source>Scan mode</source>
        <translation>Режим сканирования</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="106"/>
        <location filename="../widget/GeneralView.ui" line="1019"/>
        <source>Manual recording</source>
        <translation>Ручная запись</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="131"/>
        <source>Controlled recording</source>
        <translation>Управляемая запись</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="178"/>
        <location filename="../widget/GeneralView.ui" line="1063"/>
        <source>Send take-off result to the scoreboard</source>
        <translation>Отправлять результат отталкивания на табло</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="205"/>
        <location filename="../widget/GeneralView.ui" line="1110"/>
        <source>Arm motion detection</source>
        <translation>Взвести обнаружение движения</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="224"/>
        <source>motion detection</source>
        <translation>обнаружение движения</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="238"/>
        <source>Sensitivity:</source>
        <translation>Чувствительность:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="259"/>
        <source>Threshold:</source>
        <translation>Порог:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="298"/>
        <source>Amount:</source>
        <translation>Количество:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="366"/>
        <source>File name</source>
        <translation>Имя файла</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="379"/>
        <location filename="../widget/GeneralView.ui" line="1235"/>
        <source>File duration</source>
        <translation>Длительность файла</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="432"/>
        <location filename="../widget/GeneralView.ui" line="1272"/>
        <source>Width, px</source>
        <translation>Ширина, пкс</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="474"/>
        <location filename="../widget/GeneralView.ui" line="1326"/>
        <source>Height, px</source>
        <translation>Высота, пкс</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="516"/>
        <location filename="../widget/GeneralView.ui" line="1380"/>
        <location filename="../widget/GeneralView.ui" line="1402"/>
        <source>Frame rate</source>
        <translation>Частота кадров</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="555"/>
        <location filename="../widget/GeneralView.ui" line="1437"/>
        <source>Brightness</source>
        <translation>Яркость</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="594"/>
        <location filename="../widget/GeneralView.ui" line="1476"/>
        <source>Contrast</source>
        <translation>Контраст</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="636"/>
        <source>Recording offset, sec</source>
        <translation>Смещение записи, с</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="684"/>
        <source>Exposure time, ms</source>
        <translation>Время экспозиции, мс</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="729"/>
        <source>Gain, dB</source>
        <translation>Усиление, дБ</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="752"/>
        <source>Auto gain</source>
        <translation>Автоусиление</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="758"/>
        <location filename="../widget/GeneralView.ui" line="1152"/>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="787"/>
        <source>Auto white balance</source>
        <translation>Автобаланс белого</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="837"/>
        <source>Gain red, dB</source>
        <translation>Усиление красного, дБ</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="873"/>
        <source>Gain blue, dB</source>
        <translation>Усиление синего, дБ</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="909"/>
        <source>Black level, %</source>
        <translation>Уровень чёрного, %</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="951"/>
        <source>Gamma</source>
        <translation>Гамма</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1000"/>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="234"/>
        <source>Measurement</source>
        <translation>Измерение</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1085"/>
        <source>Controlled playback</source>
        <translation>Управляемое воспроизведение</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1134"/>
        <source>Clear scoreboard</source>
        <translation>Очистить табло</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1149"/>
        <source>Auto clear scoreboard</source>
        <translation>Автоочистка табло</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1162"/>
        <source>Clear scoreboard timeout, sec</source>
        <translation>Время до очистки табло, с</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1182"/>
        <source>Open file</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1222"/>
        <source>Open current file</source>
        <translation>Открыть текущий файл</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1518"/>
        <source>Playback offset, sec</source>
        <translation>Смещение воспроизведения, с</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1573"/>
        <source>Go to first frame</source>
        <translation>К первому кадру</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1598"/>
        <source>One frame backward</source>
        <translation>На кадр назад</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1623"/>
        <source>Play backward</source>
        <translation>Воспроизвести назад</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1683"/>
        <source>Frame time</source>
        <translation>Время кадра</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1704"/>
        <source>Go to frame</source>
        <translation>Перейти к кадру</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1746"/>
        <source>Play forward</source>
        <translation>Воспроизвести вперёд</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1774"/>
        <source>One frame forward</source>
        <translation>На кадр вперёд</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1799"/>
        <source>Go to last frame</source>
        <translation>К последнему кадру</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1826"/>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1851"/>
        <source>Application full name with version</source>
        <translation>Полное название программы с версией</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1904"/>
        <source>Directory</source>
        <translation>Папка</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1924"/>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1946"/>
        <source>Library versions</source>
        <translation>Версии библиотек</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1982"/>
        <source>Not calibrated</source>
        <translation>Не откалибровано</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2012"/>
        <source>Calibration required to measure the distance</source>
        <translation>Для измерения расстояния нужна калибровка</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2032"/>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
</context>
<context>
    <name>Hv::Widget::IconsDropDown</name>
    <message>
        <location filename="../widget/IconsDropDown.cpp" line="13"/>
        <source>auto 10</source>
        <translation>авто 10</translation>
    </message>
    <message>
        <location filename="../widget/IconsDropDown.cpp" line="14"/>
        <source>manual</source>
        <translation>ручной</translation>
    </message>
</context>
<context>
    <name>Hv::Widget::VideoFrameWidget</name>
    <message>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="238"/>
        <location filename="../widget/VideoFrameWidget.cpp" line="249"/>
        <source>Context menu</source>
        <translation>Контекстное меню</translation>
    </message>
</context>
<context>
    <name>Kelvaro</name>
    <message>
        <location filename="../app/Kelvaro.cpp" line="177"/>
        <source>Calibration</source>
        <translation>Калибровка</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="178"/>
        <source>Measurement</source>
        <translation>Измерение</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="251"/>
        <source>Calibrating</source>
        <translation>Идёт калибровка</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="255"/>
        <source>Not calibrated</source>
        <translation>Не откалибровано</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="256"/>
        <source>Calibration required to measure the distance.</source>
        <translation>Для измерения расстояния нужна калибровка.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="260"/>
        <source>Calibrated</source>
        <translation>Откалибровано</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="262"/>
        <source>Move on the image to measure the distance. Click to send the distance to the scoreboard.</source>
        <translation>Ведите по изображению, чтобы измерить расстояние. Щёлкните, чтобы отправить расстояние на табло.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="288"/>
        <source>Application is calibrated. Do you want to recalibrate.</source>
        <translation>Программа откалибрована. Выполнить калибровку заново?</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="366"/>
        <source>Stop sending take-off result to the scoreboard</source>
        <translation>Остановить отправку результата отталкивания на табло</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="367"/>
        <source>Send take-off result to the scoreboard</source>
        <translation>Отправлять результат отталкивания на табло</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="447"/>
        <source>Threshold: %1%</source>
        <translation>Порог: %1%</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="448"/>
        <location filename="../app/Kelvaro.cpp" line="458"/>
        <source>Sensitivity: %1%, %2%</source>
        <translation>Чувствительность: %1%, %2%</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="457"/>
        <source>Amount: %1%</source>
        <translation>Доля: %1%</translation>
    </message>
</context>
<context>
    <name>KelvaroController</name>
    <message>
        <location filename="../app/KelvaroController.cpp" line="205"/>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:8.25pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Kelvaro is an application for distance measurement on the take off board&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;MS Shell Dlg 2&apos;; font-size:8.25pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Kelvaro — программа для измерения расстояния на бруске для отталкивания&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/KelvaroController.cpp" line="222"/>
        <source>Video</source>
        <translation>Видео</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../core/tool/CalibrationSet.cpp" line="33"/>
        <source>Top reference point</source>
        <translation>Верхняя опорная точка</translation>
    </message>
    <message>
        <location filename="../core/tool/CalibrationSet.cpp" line="34"/>
        <source>Bottom reference point</source>
        <translation>Нижняя опорная точка</translation>
    </message>
    <message>
        <location filename="../core/tool/CalibrationSet.cpp" line="35"/>
        <source>Top scaling point</source>
        <translation>Верхняя точка масштаба</translation>
    </message>
    <message>
        <location filename="../core/tool/CalibrationSet.cpp" line="36"/>
        <source>Bottom scaling point</source>
        <translation>Нижняя точка масштаба</translation>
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
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="235"/>
        <source>Application mode</source>
        <translation>Режим программы</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="54"/>
        <source>Application mode status</source>
        <translation>Состояние режима программы</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="57"/>
        <source>Initializing</source>
        <translation>Инициализация...</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="64"/>
        <source>Controlled master name</source>
        <translation>Имя ведущего</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="67"/>
        <source>N/A</source>
        <translation>Н/Д</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="80"/>
        <source>Controlled master status</source>
        <translation>Состояние ведущего</translation>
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
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="237"/>
        <source>Select file to view details</source>
        <translation>Выберите файл, чтобы увидеть сведения</translation>
    </message>
</context>
</TS>
