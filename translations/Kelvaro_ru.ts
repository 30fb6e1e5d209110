<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>GeneralView</name>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="27"/>
        <source>Initialization</source>
        <translation>Инициализация</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="51"/>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="278"/>
        <source>Offline</source>
        <translation>Автономно</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="83"/>
        <source>Fault</source>
        <translation>Сбой</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="85"/>
        <source>Check environment</source>
        <translation>Проверка окружения</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="87"/>
        <source>Creating modules</source>
        <translation>Создание модулей</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="89"/>
        <source>Initializing environment</source>
        <translation>Инициализация окружения</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="91"/>
        <source>Connecting modules</source>
        <translation>Соединение модулей</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="93"/>
        <source>Start application</source>
        <translation>Запуск программы</translation>
    </message>
    <message>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="121"/>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="95"/>
        <source>Ready</source>
        <translation>Готово</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="97"/>
        <source>Preview</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="99"/>
        <source>Playback</source>
        <translation>Воспроизведение</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="101"/>
        <source>Follow</source>
        <translation>Слежение</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="103"/>
        <source>Recording</source>
        <translation>Запись</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="105"/>
        <source>Recording paused</source>
        <translation>Запись приостановлена</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="107"/>
        <source>Connected to master</source>
        <translation>Подключено к ведущему</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="109"/>
        <source>Connection error</source>
        <translation>Ошибка соединения</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="111"/>
        <source>Closing</source>
        <translation>Закрытие</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="113"/>
        <source>Unknown status</source>
        <translation>Неизвестное состояние</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="263"/>
        <source>Lost frames for last 10 sec: %1(%2%)
Empty: %3
Corrupted: %4
Timeout: %5</source>
        <translation>Потеряно кадров за последние 10 с: %1(%2%)
Пустых: %3
Повреждённых: %4
По тайм-ауту: %5</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="21"/>
        <source>Do you want to retry?</source>
        <translation>Повторить попытку?</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="28"/>
        <source>Application will close</source>
        <translation>Программа будет закрыта</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="45"/>
        <source>Do you want to run the application in offline mode?</source>
        <translation>Запустить программу в автономном режиме?</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="46"/>
        <source>Offline mode</source>
        <translation>Автономный режим</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="56"/>
        <source>Select one of detected</source>
        <translation>Выберите из обнаруженных:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="56"/>
        <source>No text is available</source>
        <translation>Текст отсутствует</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="62"/>
        <source>Selection requested</source>
        <translation>Требуется выбор</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="87"/>
        <source>Critical error</source>
        <translation>Критическая ошибка</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="91"/>
        <source>Undefined code</source>
        <translation>Неопределённый код</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="139"/>
        <source>File have wrong format</source>
        <translation>Файл имеет неверный формат</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="160"/>
        <source>The folder %1 cannot be used for recordings.</source>
        <translation>Папку %1 нельзя использовать для записей.</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="178"/>
        <source>Select Directory</source>
        <translation>Выберите папку</translation>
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
        <translation>Калибровка</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="68"/>
        <source>Preview</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="96"/>
        <source>Scan mode</source>
        <translation>Режим сканирования</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="118"/>
        <location filename="../widget/GeneralView.ui" line="1055"/>
        <source>Manual recording</source>
        <translation>Ручная запись</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="143"/>
        <source>Controlled recording</source>
        <translation>Управляемая запись</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="190"/>
        <location filename="../widget/GeneralView.ui" line="1099"/>
        <source>Send take-off result to the scoreboard</source>
        <translation>Отправлять результат отталкивания на табло</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="217"/>
        <location filename="../widget/GeneralView.ui" line="1146"/>
        <source>Arm motion detection</source>
        <translation>Взвести обнаружение движения</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="236"/>
        <source>motion detection</source>
        <translation>обнаружение движения</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="250"/>
        <source>Sensitivity:</source>
        <translation>Чувствительность:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="271"/>
        <source>Threshold:</source>
        <translation>Порог:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="310"/>
        <source>Amount:</source>
        <translation>Количество:</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="378"/>
        <source>File name</source>
        <translation>Имя файла</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="391"/>
        <location filename="../widget/GeneralView.ui" line="1271"/>
        <source>File duration</source>
        <translation>Длительность файла</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="444"/>
        <location filename="../widget/GeneralView.ui" line="1308"/>
        <source>Width, px</source>
        <translation>Ширина, пкс</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="486"/>
        <location filename="../widget/GeneralView.ui" line="1362"/>
        <source>Height, px</source>
        <translation>Высота, пкс</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="528"/>
        <location filename="../widget/GeneralView.ui" line="1416"/>
        <location filename="../widget/GeneralView.ui" line="1438"/>
        <source>Frame rate</source>
        <translation>Частота кадров</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="567"/>
        <location filename="../widget/GeneralView.ui" line="1473"/>
        <source>Brightness</source>
        <translation>Яркость</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="606"/>
        <location filename="../widget/GeneralView.ui" line="1512"/>
        <source>Contrast</source>
        <translation>Контраст</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="648"/>
        <source>Recording offset, sec</source>
        <translation>Смещение записи, с</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="696"/>
        <source>Exposure time, ms</source>
        <translation>Время экспозиции, мс</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="753"/>
        <source>Gain, dB</source>
        <translation>Усиление, дБ</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="776"/>
        <source>Auto gain</source>
        <translation>Автоусиление</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="782"/>
        <location filename="../widget/GeneralView.ui" line="1188"/>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="811"/>
        <source>Auto white balance</source>
        <translation>Автобаланс белого</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="861"/>
        <source>Gain red, dB</source>
        <translation>Усиление красного, дБ</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="897"/>
        <source>Gain blue, dB</source>
        <translation>Усиление синего, дБ</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="933"/>
        <source>Black level, %</source>
        <translation>Уровень чёрного, %</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="975"/>
        <source>Gamma</source>
        <translation>Гамма</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1024"/>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="276"/>
        <source>Measurement</source>
        <translation>Измерение</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1121"/>
        <source>Controlled playback</source>
        <translation>Управляемое воспроизведение</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1170"/>
        <source>Clear scoreboard</source>
        <translation>Очистить табло</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1185"/>
        <source>Auto clear scoreboard</source>
        <translation>Автоочистка табло</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1198"/>
        <source>Clear scoreboard timeout, sec</source>
        <translation>Время до очистки табло, с</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1218"/>
        <source>Open file</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1258"/>
        <source>Open current file</source>
        <translation>Открыть текущий файл</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1554"/>
        <source>Playback offset, sec</source>
        <translation>Смещение воспроизведения, с</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1609"/>
        <source>Go to first frame</source>
        <translation>К первому кадру</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1634"/>
        <source>One frame backward</source>
        <translation>На кадр назад</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1659"/>
        <source>Play backward</source>
        <translation>Воспроизвести назад</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1719"/>
        <source>Frame time</source>
        <translation>Время кадра</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1740"/>
        <source>Go to frame</source>
        <translation>Перейти к кадру</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1782"/>
        <source>Play forward</source>
        <translation>Воспроизвести вперёд</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1810"/>
        <source>One frame forward</source>
        <translation>На кадр вперёд</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1835"/>
        <source>Go to last frame</source>
        <translation>К последнему кадру</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1862"/>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1887"/>
        <source>Application full name with version</source>
        <translation>Полное название программы с версией</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1940"/>
        <source>Directory</source>
        <translation>Папка</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1960"/>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1982"/>
        <source>Library versions</source>
        <translation>Версии библиотек</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2030"/>
        <source>Not calibrated</source>
        <translation>Не откалибровано</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2063"/>
        <source>Calibration required to measure the distance</source>
        <translation>Для измерения расстояния нужна калибровка</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2083"/>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
</context>
<context>
    <name>Hv::Controller::Section::CameraSection</name>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="330"/>
        <source>The camera asked for a choice while applying the settings.</source>
        <translation>Камера запросила выбор при применении настроек.</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="335"/>
        <source>The camera module failed to apply the settings (%1).</source>
        <translation>Модулю камеры не удалось применить настройки (%1).</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="341"/>
        <source>The camera module failed to apply the settings: %1</source>
        <translation>Модулю камеры не удалось применить настройки: %1</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="346"/>
        <source>The camera module failed to apply the settings.</source>
        <translation>Модулю камеры не удалось применить настройки.</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="353"/>
        <source>Can not set camera parameters.
</source>
        <translation>Не удаётся задать параметры камеры.
</translation>
    </message>
</context>
<context>
    <name>Hv::Controller::Section::ControllingSection</name>
    <message>
        <location filename="../core/controller/section/ControllingSection.cpp" line="99"/>
        <location filename="../core/controller/section/ControllingSection.cpp" line="130"/>
        <source>Master timeout</source>
        <translation>Ведущий не отвечает</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ControllingSection.cpp" line="170"/>
        <source>There is no photofinish camera found on the network</source>
        <translation>В сети не найдено ни одной камеры фотофиниша</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ControllingSection.cpp" line="366"/>
        <source>Missing arrival</source>
        <translation>Пропущено прибытие</translation>
    </message>
</context>
<context>
    <name>Hv::Controller::Section::ListeningSection</name>
    <message>
        <location filename="../core/controller/section/ListeningSection.cpp" line="62"/>
        <location filename="../core/controller/section/ListeningSection.cpp" line="79"/>
        <source>Master timeout</source>
        <translation>Ведущий не отвечает</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ListeningSection.cpp" line="110"/>
        <source>Missing arrival</source>
        <translation>Пропущено прибытие</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ListeningSection.cpp" line="138"/>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="283"/>
        <source>No Corvisk is found on network</source>
        <translation>В сети не найдено ни одного Corvisk</translation>
    </message>
</context>
<context>
    <name>Hv::Module::Control::Network::NetworkControlModule</name>
    <message>
        <location filename="../module/control/network/NetworkControlModule.cpp" line="401"/>
        <source>Master timeout</source>
        <translation>Ведущий не отвечает</translation>
    </message>
</context>
<context>
    <name>Hv::Module::Utility::Video::GStreamerWriter</name>
    <message>
        <location filename="../module/utility/video/GStreamerWriter.cpp" line="82"/>
        <source>Recording cannot be written to %1: %2</source>
        <translation>Невозможно записать видеозапись в %1: %2</translation>
    </message>
</context>
<context>
    <name>Hv::Tool::Initializer</name>
    <message>
        <location filename="../core/tool/Initializer.cpp" line="111"/>
        <source>Can not initialize module. Do you want to continue trying?</source>
        <translation>Не удаётся инициализировать модуль. Продолжать попытки?</translation>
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
    <name>Hv::Widget::VideoFileDialog</name>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="32"/>
        <source>Any files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>Start time</source>
        <translation>Время начала</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>End time</source>
        <translation>Время окончания</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>Framerate</source>
        <translation>Частота кадров</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>Sections</source>
        <translation>Сегменты</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="109"/>
        <source>cut short: %1 frames, %2</source>
        <translation>запись оборвана, кадров: %1, %2</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="110"/>
        <source>cut short: %1 frames</source>
        <translation>запись оборвана, кадров: %1</translation>
    </message>
</context>
<context>
    <name>Hv::Widget::VideoFrameWidget</name>
    <message>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="280"/>
        <location filename="../widget/VideoFrameWidget.cpp" line="249"/>
        <source>Context menu</source>
        <translation>Контекстное меню</translation>
    </message>
    <message>
        <location filename="../widget/VideoFrameWidget.cpp" line="251"/>
        <source>Copy to clipboard</source>
        <translation>Копировать в буфер обмена</translation>
    </message>
</context>
<context>
    <name>Kelvaro</name>
    <message>
        <location filename="../app/Kelvaro.cpp" line="175"/>
        <source>Calibration</source>
        <translation>Калибровка</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="176"/>
        <source>Measurement</source>
        <translation>Измерение</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="231"/>
        <source>No distance can be measured at this point.</source>
        <translation>В этой точке невозможно измерить расстояние.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="262"/>
        <source>Calibrating</source>
        <translation>Идёт калибровка</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="265"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="714"/>
        <source>Not calibrated</source>
        <translation>Не откалибровано</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="266"/>
        <source>Calibration required to measure the distance.</source>
        <translation>Для измерения расстояния нужна калибровка.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="269"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="713"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="773"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="922"/>
        <source>Calibrated</source>
        <translation>Откалибровано</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="271"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="718"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="775"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="935"/>
        <source>Move on the image to measure the distance. Click to send the distance to the scoreboard.</source>
        <translation>Ведите по изображению, чтобы измерить расстояние. Щёлкните, чтобы отправить расстояние на табло.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="300"/>
        <source>Application is calibrated. Do you want to recalibrate.</source>
        <translation>Программа откалибрована. Выполнить калибровку заново?</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="374"/>
        <source>The scoreboard line is lost: press to send take-off results again</source>
        <translation>Связь с табло потеряна: нажмите, чтобы снова отправлять результаты</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="380"/>
        <source>Scoreboard line lost</source>
        <translation>Связь с табло потеряна</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="388"/>
        <source>Stop sending take-off result to the scoreboard</source>
        <translation>Остановить отправку результата отталкивания на табло</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="389"/>
        <source>Send take-off result to the scoreboard</source>
        <translation>Отправлять результат отталкивания на табло</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="469"/>
        <source>Threshold: %1%</source>
        <translation>Порог: %1%</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="470"/>
        <location filename="../app/Kelvaro.cpp" line="480"/>
        <source>Sensitivity: %1%, %2%</source>
        <translation>Чувствительность: %1%, %2%</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="479"/>
        <source>Amount: %1%</source>
        <translation>Доля: %1%</translation>
    </message>
</context>
<context>
    <name>KelvaroController</name>
    <message>
        <location filename="../app/KelvaroController.cpp" line="82"/>
        <source>No camera module was made</source>
        <translation>Модуль камеры не создан</translation>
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
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Kelvaro — программа для измерения расстояния на бруске для отталкивания&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/KelvaroController.cpp" line="214"/>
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
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="29"/>
        <source>No error is detected</source>
        <translation>Ошибок не обнаружено</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="31"/>
        <source>Undefined error is detected</source>
        <translation>Обнаружена неопределённая ошибка</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="33"/>
        <source>Module initialization error</source>
        <translation>Ошибка инициализации модуля</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="36"/>
        <source>Software error</source>
        <translation>Программная ошибка</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="39"/>
        <source>Wrong file format</source>
        <translation>Неверный формат файла</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="41"/>
        <source>Vide file processing error</source>
        <translation>Ошибка обработки видеофайла</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="43"/>
        <source>File open timeout</source>
        <translation>Истекло время открытия файла</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="45"/>
        <source>Bad frame time</source>
        <translation>Неверное время кадра</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="47"/>
        <source>Corrupted frame</source>
        <translation>Повреждённый кадр</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="49"/>
        <source>Can not find file</source>
        <translation>Не удаётся найти файл</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="51"/>
        <source>Wrong seek parameter</source>
        <translation>Неверный параметр позиционирования</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="53"/>
        <source>Images burrer is empty</source>
        <translation>Буфер изображений пуст</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="55"/>
        <source>Buffer have wrong size</source>
        <translation>Буфер имеет неверный размер</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="57"/>
        <source>Buffer is empty</source>
        <translation>Буфер пуст</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="60"/>
        <source>Communication error</source>
        <translation>Ошибка связи</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="62"/>
        <source>Hardware error</source>
        <translation>Аппаратная ошибка</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="64"/>
        <source>Camera driver is not installed</source>
        <translation>Драйвер камеры не установлен</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="66"/>
        <source>Can not start looking for the cameras</source>
        <translation>Не удаётся начать поиск камер</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="69"/>
        <source>No cameras detected</source>
        <translation>Камеры не обнаружены</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="71"/>
        <source>More than one camera on network is detected</source>
        <translation>В сети обнаружено больше одной камеры</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="73"/>
        <source>Cannot find camera</source>
        <translation>Не удаётся найти камеру</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="75"/>
        <source>Cannot force camera to correct subnet</source>
        <translation>Не удаётся перевести камеру в нужную подсеть</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="80"/>
        <source>Video processing module error</source>
        <translation>Ошибка модуля обработки видео</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="83"/>
        <source>Camera module error</source>
        <translation>Ошибка модуля камеры</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="85"/>
        <source>Camera connection error</source>
        <translation>Ошибка подключения камеры</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="86"/>
        <source>Not listed error</source>
        <translation>Ошибка не из списка</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="95"/>
        <source>Module initialization is taking too long</source>
        <translation>Инициализация модуля длится слишком долго</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="97"/>
        <source>Repeat driver installation</source>
        <translation>Повторите установку драйвера</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="99"/>
        <source>Check network interface</source>
        <translation>Проверьте сетевой интерфейс</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="102"/>
        <source>Check network connection</source>
        <translation>Проверьте сетевое подключение</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="118"/>
        <source>Not listed solution</source>
        <translation>Решение не из списка</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="175"/>
        <source> with text: </source>
        <translation> с текстом: </translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="177"/>
        <source> with code: </source>
        <translation> с кодом: </translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="178"/>
        <source>

in object </source>
        <translation>

в объекте </translation>
    </message>
    <message>
        <location filename="../core/interface/GigeVisionCameraDeviceInterface.cpp" line="76"/>
        <source>camera</source>
        <translation>камера</translation>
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
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="279"/>
        <source>Select file to view details</source>
        <translation>Выберите файл, чтобы увидеть сведения</translation>
    </message>
</context>
</TS>
