<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>GeneralView</name>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="27"/>
        <source>Initialization</source>
        <translation>Initialisation</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="51"/>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="278"/>
        <source>Offline</source>
        <translation>Hors ligne</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="83"/>
        <source>Fault</source>
        <translation>Défaillance</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="85"/>
        <source>Check environment</source>
        <translation>Vérification de l&apos;environnement</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="87"/>
        <source>Creating modules</source>
        <translation>Création des modules</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="89"/>
        <source>Initializing environment</source>
        <translation>Initialisation de l&apos;environnement</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="91"/>
        <source>Connecting modules</source>
        <translation>Connexion des modules</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="93"/>
        <source>Start application</source>
        <translation>Démarrage de l&apos;application</translation>
    </message>
    <message>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="121"/>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="95"/>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="97"/>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="99"/>
        <source>Playback</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="101"/>
        <source>Follow</source>
        <translation>Suivi</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="103"/>
        <source>Recording</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="105"/>
        <source>Recording paused</source>
        <translation>Enregistrement en pause</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="107"/>
        <source>Connected to master</source>
        <translation>Connecté au maître</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="109"/>
        <source>Connection error</source>
        <translation>Erreur de connexion</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="111"/>
        <source>Closing</source>
        <translation>Fermeture</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="113"/>
        <source>Unknown status</source>
        <translation>État inconnu</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewStatusStrip.cpp" line="263"/>
        <source>Lost frames for last 10 sec: %1(%2%)
Empty: %3
Corrupted: %4
Timeout: %5</source>
        <translation>Images perdues sur les 10 dernières secondes : %1(%2%)
Vides : %3
Corrompues : %4
Hors délai : %5</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="21"/>
        <source>Do you want to retry?</source>
        <translation>Voulez-vous réessayer ?</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="28"/>
        <source>Application will close</source>
        <translation>L&apos;application va se fermer</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="45"/>
        <source>Do you want to run the application in offline mode?</source>
        <translation>Voulez-vous lancer l&apos;application en mode hors ligne ?</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="46"/>
        <source>Offline mode</source>
        <translation>Mode hors ligne</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="56"/>
        <source>Select one of detected</source>
        <translation>Choisissez parmi les appareils détectés :</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="56"/>
        <source>No text is available</source>
        <translation>Aucun texte disponible</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="62"/>
        <source>Selection requested</source>
        <translation>Choix demandé</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="87"/>
        <source>Critical error</source>
        <translation>Erreur critique</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="91"/>
        <source>Undefined code</source>
        <translation>Code non défini</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewDialogs.cpp" line="139"/>
        <source>File have wrong format</source>
        <translation>Le fichier a un format incorrect</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="160"/>
        <source>The folder %1 cannot be used for recordings.</source>
        <translation>Le dossier %1 ne peut pas servir aux enregistrements.</translation>
    </message>
    <message>
        <location filename="../widget/GeneralViewAbout.cpp" line="178"/>
        <source>Select Directory</source>
        <translation>Choisir un dossier</translation>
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
        <translation>Étalonnage</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="68"/>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="96"/>
        <source>Scan mode</source>
        <translation>Mode de balayage</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="118"/>
        <location filename="../widget/GeneralView.ui" line="1055"/>
        <source>Manual recording</source>
        <translation>Enregistrement manuel</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="143"/>
        <source>Controlled recording</source>
        <translation>Enregistrement piloté</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="190"/>
        <location filename="../widget/GeneralView.ui" line="1099"/>
        <source>Send take-off result to the scoreboard</source>
        <translation>Envoyer le résultat de l&apos;appel au tableau d&apos;affichage</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="217"/>
        <location filename="../widget/GeneralView.ui" line="1146"/>
        <source>Arm motion detection</source>
        <translation>Armer la détection de mouvement</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="236"/>
        <source>motion detection</source>
        <translation>détection de mouvement</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="250"/>
        <source>Sensitivity:</source>
        <translation>Sensibilité :</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="271"/>
        <source>Threshold:</source>
        <translation>Seuil :</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="310"/>
        <source>Amount:</source>
        <translation>Quantité :</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="378"/>
        <source>File name</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="391"/>
        <location filename="../widget/GeneralView.ui" line="1271"/>
        <source>File duration</source>
        <translation>Durée du fichier</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="444"/>
        <location filename="../widget/GeneralView.ui" line="1308"/>
        <source>Width, px</source>
        <translation>Largeur, px</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="486"/>
        <location filename="../widget/GeneralView.ui" line="1362"/>
        <source>Height, px</source>
        <translation>Hauteur, px</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="528"/>
        <location filename="../widget/GeneralView.ui" line="1416"/>
        <location filename="../widget/GeneralView.ui" line="1438"/>
        <source>Frame rate</source>
        <translation>Fréquence d&apos;images</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="567"/>
        <location filename="../widget/GeneralView.ui" line="1473"/>
        <source>Brightness</source>
        <translation>Luminosité</translation>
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
        <translation>Décalage d&apos;enregistrement, s</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="696"/>
        <source>Exposure time, ms</source>
        <translation>Temps d&apos;exposition, ms</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="753"/>
        <source>Gain, dB</source>
        <translation>Gain, dB</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="776"/>
        <source>Auto gain</source>
        <translation>Gain automatique</translation>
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
        <translation>Balance des blancs automatique</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="861"/>
        <source>Gain red, dB</source>
        <translation>Gain rouge, dB</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="897"/>
        <source>Gain blue, dB</source>
        <translation>Gain bleu, dB</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="933"/>
        <source>Black level, %</source>
        <translation>Niveau de noir, %</translation>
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
        <translation>Mesure</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1121"/>
        <source>Controlled playback</source>
        <translation>Lecture pilotée</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1170"/>
        <source>Clear scoreboard</source>
        <translation>Effacer le tableau</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1185"/>
        <source>Auto clear scoreboard</source>
        <translation>Effacement automatique du tableau</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1198"/>
        <source>Clear scoreboard timeout, sec</source>
        <translation>Délai d&apos;effacement du tableau, s</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1218"/>
        <source>Open file</source>
        <translation>Ouvrir un fichier</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1258"/>
        <source>Open current file</source>
        <translation>Ouvrir le fichier actuel</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1554"/>
        <source>Playback offset, sec</source>
        <translation>Décalage de lecture, s</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1609"/>
        <source>Go to first frame</source>
        <translation>Aller à la première image</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1634"/>
        <source>One frame backward</source>
        <translation>Une image en arrière</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1659"/>
        <source>Play backward</source>
        <translation>Lire en arrière</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1719"/>
        <source>Frame time</source>
        <translation>Heure de l&apos;image</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1740"/>
        <source>Go to frame</source>
        <translation>Aller à l&apos;image</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1782"/>
        <source>Play forward</source>
        <translation>Lire en avant</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1810"/>
        <source>One frame forward</source>
        <translation>Une image en avant</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1835"/>
        <source>Go to last frame</source>
        <translation>Aller à la dernière image</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1862"/>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1887"/>
        <source>Application full name with version</source>
        <translation>Nom complet de l&apos;application avec sa version</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1940"/>
        <source>Directory</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1960"/>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1982"/>
        <source>Library versions</source>
        <translation>Versions des bibliothèques</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2030"/>
        <source>Not calibrated</source>
        <translation>Non étalonné</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2063"/>
        <source>Calibration required to measure the distance</source>
        <translation>Un étalonnage est nécessaire pour mesurer la distance</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2083"/>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
</context>
<context>
    <name>Hv::Controller::Section::CameraSection</name>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="330"/>
        <source>The camera asked for a choice while applying the settings.</source>
        <translation>La caméra a demandé un choix pendant l&apos;application des réglages.</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="335"/>
        <source>The camera module failed to apply the settings (%1).</source>
        <translation>Le module de la caméra n&apos;a pas pu appliquer les réglages (%1).</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="341"/>
        <source>The camera module failed to apply the settings: %1</source>
        <translation>Le module de la caméra n&apos;a pas pu appliquer les réglages : %1</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="346"/>
        <source>The camera module failed to apply the settings.</source>
        <translation>Le module de la caméra n&apos;a pas pu appliquer les réglages.</translation>
    </message>
    <message>
        <location filename="../core/controller/section/CameraSection.cpp" line="353"/>
        <source>Can not set camera parameters.
</source>
        <translation>Impossible de régler les paramètres de la caméra.
</translation>
    </message>
</context>
<context>
    <name>Hv::Controller::Section::ControllingSection</name>
    <message>
        <location filename="../core/controller/section/ControllingSection.cpp" line="99"/>
        <location filename="../core/controller/section/ControllingSection.cpp" line="130"/>
        <source>Master timeout</source>
        <translation>Le maître ne répond pas</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ControllingSection.cpp" line="170"/>
        <source>There is no photofinish camera found on the network</source>
        <translation>Aucune caméra de photo-finish n&apos;a été trouvée sur le réseau</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ControllingSection.cpp" line="366"/>
        <source>Missing arrival</source>
        <translation>Arrivée manquante</translation>
    </message>
</context>
<context>
    <name>Hv::Controller::Section::ListeningSection</name>
    <message>
        <location filename="../core/controller/section/ListeningSection.cpp" line="62"/>
        <location filename="../core/controller/section/ListeningSection.cpp" line="79"/>
        <source>Master timeout</source>
        <translation>Le maître ne répond pas</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ListeningSection.cpp" line="110"/>
        <source>Missing arrival</source>
        <translation>Arrivée manquante</translation>
    </message>
    <message>
        <location filename="../core/controller/section/ListeningSection.cpp" line="138"/>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="283"/>
        <source>No Corvisk is found on network</source>
        <translation>Aucun Corvisk n&apos;a été trouvé sur le réseau</translation>
    </message>
</context>
<context>
    <name>Hv::Module::Control::Network::NetworkControlModule</name>
    <message>
        <location filename="../module/control/network/NetworkControlModule.cpp" line="401"/>
        <source>Master timeout</source>
        <translation>Le maître ne répond pas</translation>
    </message>
</context>
<context>
    <name>Hv::Module::Utility::Video::GStreamerWriter</name>
    <message>
        <location filename="../module/utility/video/GStreamerWriter.cpp" line="82"/>
        <source>Recording cannot be written to %1: %2</source>
        <translation>Impossible d&apos;écrire l&apos;enregistrement dans %1 : %2</translation>
    </message>
</context>
<context>
    <name>Hv::Tool::Initializer</name>
    <message>
        <location filename="../core/tool/Initializer.cpp" line="111"/>
        <source>Can not initialize module. Do you want to continue trying?</source>
        <translation>Impossible d&apos;initialiser le module. Voulez-vous continuer à essayer ?</translation>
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
        <translation>manuel</translation>
    </message>
</context>
<context>
    <name>Hv::Widget::VideoFileDialog</name>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="32"/>
        <source>Any files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>Start time</source>
        <translation>Heure de début</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>End time</source>
        <translation>Heure de fin</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>Framerate</source>
        <translation>Fréquence d&apos;images</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="43"/>
        <source>Sections</source>
        <translation>Segments</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="109"/>
        <source>cut short: %1 frames, %2</source>
        <translation>interrompu : %1 images, %2</translation>
    </message>
    <message>
        <location filename="../widget/VideoFileDialog.cpp" line="110"/>
        <source>cut short: %1 frames</source>
        <translation>interrompu : %1 images</translation>
    </message>
</context>
<context>
    <name>Hv::Widget::VideoFrameWidget</name>
    <message>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="280"/>
        <location filename="../widget/VideoFrameWidget.cpp" line="249"/>
        <source>Context menu</source>
        <translation>Menu contextuel</translation>
    </message>
    <message>
        <location filename="../widget/VideoFrameWidget.cpp" line="251"/>
        <source>Copy to clipboard</source>
        <translation>Copier dans le presse-papiers</translation>
    </message>
</context>
<context>
    <name>Kelvaro</name>
    <message>
        <location filename="../app/Kelvaro.cpp" line="175"/>
        <source>Calibration</source>
        <translation>Étalonnage</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="176"/>
        <source>Measurement</source>
        <translation>Mesure</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="231"/>
        <source>No distance can be measured at this point.</source>
        <translation>Aucune distance ne peut être mesurée à cet endroit.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="262"/>
        <source>Calibrating</source>
        <translation>Étalonnage en cours</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="265"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="714"/>
        <source>Not calibrated</source>
        <translation>Non étalonné</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="266"/>
        <source>Calibration required to measure the distance.</source>
        <translation>Un étalonnage est nécessaire pour mesurer la distance.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="269"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="713"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="773"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="922"/>
        <source>Calibrated</source>
        <translation>Étalonné</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="271"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="718"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="775"/>
        <location filename="../app/tests/tst_KelvaroWindow.cpp" line="935"/>
        <source>Move on the image to measure the distance. Click to send the distance to the scoreboard.</source>
        <translation>Déplacez-vous sur l&apos;image pour mesurer la distance. Cliquez pour l&apos;envoyer au tableau d&apos;affichage.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="300"/>
        <source>Application is calibrated. Do you want to recalibrate.</source>
        <translation>L&apos;application est étalonnée. Voulez-vous refaire l&apos;étalonnage ?</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="374"/>
        <source>The scoreboard line is lost: press to send take-off results again</source>
        <translation>La liaison avec le tableau d&apos;affichage est perdue : appuyez pour renvoyer les résultats de l&apos;appel</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="380"/>
        <source>Scoreboard line lost</source>
        <translation>Liaison avec le tableau perdue</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="388"/>
        <source>Stop sending take-off result to the scoreboard</source>
        <translation>Arrêter l&apos;envoi du résultat de l&apos;appel au tableau d&apos;affichage</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="389"/>
        <source>Send take-off result to the scoreboard</source>
        <translation>Envoyer le résultat de l&apos;appel au tableau d&apos;affichage</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="469"/>
        <source>Threshold: %1%</source>
        <translation>Seuil : %1%</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="470"/>
        <location filename="../app/Kelvaro.cpp" line="480"/>
        <source>Sensitivity: %1%, %2%</source>
        <translation>Sensibilité : %1%, %2%</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="479"/>
        <source>Amount: %1%</source>
        <translation>Quantité : %1%</translation>
    </message>
</context>
<context>
    <name>KelvaroController</name>
    <message>
        <location filename="../app/KelvaroController.cpp" line="82"/>
        <source>No camera module was made</source>
        <translation>Aucun module de caméra n&apos;a été créé</translation>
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
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Kelvaro est une application de mesure de la distance sur la planche d&apos;appel&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/KelvaroController.cpp" line="214"/>
        <source>Video</source>
        <translation>Vidéo</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../core/tool/CalibrationSet.cpp" line="33"/>
        <source>Top reference point</source>
        <translation>Point de référence haut</translation>
    </message>
    <message>
        <location filename="../core/tool/CalibrationSet.cpp" line="34"/>
        <source>Bottom reference point</source>
        <translation>Point de référence bas</translation>
    </message>
    <message>
        <location filename="../core/tool/CalibrationSet.cpp" line="35"/>
        <source>Top scaling point</source>
        <translation>Point d&apos;échelle haut</translation>
    </message>
    <message>
        <location filename="../core/tool/CalibrationSet.cpp" line="36"/>
        <source>Bottom scaling point</source>
        <translation>Point d&apos;échelle bas</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="29"/>
        <source>No error is detected</source>
        <translation>Aucune erreur détectée</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="31"/>
        <source>Undefined error is detected</source>
        <translation>Erreur non définie détectée</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="33"/>
        <source>Module initialization error</source>
        <translation>Erreur d&apos;initialisation du module</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="36"/>
        <source>Software error</source>
        <translation>Erreur logicielle</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="39"/>
        <source>Wrong file format</source>
        <translation>Format de fichier incorrect</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="41"/>
        <source>Vide file processing error</source>
        <translation>Erreur de traitement du fichier vidéo</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="43"/>
        <source>File open timeout</source>
        <translation>Délai d&apos;ouverture du fichier dépassé</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="45"/>
        <source>Bad frame time</source>
        <translation>Heure d&apos;image incorrecte</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="47"/>
        <source>Corrupted frame</source>
        <translation>Image corrompue</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="49"/>
        <source>Can not find file</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="51"/>
        <source>Wrong seek parameter</source>
        <translation>Paramètre de positionnement incorrect</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="53"/>
        <source>Images burrer is empty</source>
        <translation>Le tampon d&apos;images est vide</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="55"/>
        <source>Buffer have wrong size</source>
        <translation>Le tampon a une taille incorrecte</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="57"/>
        <source>Buffer is empty</source>
        <translation>Le tampon est vide</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="60"/>
        <source>Communication error</source>
        <translation>Erreur de communication</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="62"/>
        <source>Hardware error</source>
        <translation>Erreur matérielle</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="64"/>
        <source>Camera driver is not installed</source>
        <translation>Le pilote de la caméra n&apos;est pas installé</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="66"/>
        <source>Can not start looking for the cameras</source>
        <translation>Impossible de lancer la recherche des caméras</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="69"/>
        <source>No cameras detected</source>
        <translation>Aucune caméra détectée</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="71"/>
        <source>More than one camera on network is detected</source>
        <translation>Plus d&apos;une caméra détectée sur le réseau</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="73"/>
        <source>Cannot find camera</source>
        <translation>Caméra introuvable</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="75"/>
        <source>Cannot force camera to correct subnet</source>
        <translation>Impossible de forcer la caméra dans le bon sous-réseau</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="80"/>
        <source>Video processing module error</source>
        <translation>Erreur du module de traitement vidéo</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="83"/>
        <source>Camera module error</source>
        <translation>Erreur du module de caméra</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="85"/>
        <source>Camera connection error</source>
        <translation>Erreur de connexion de la caméra</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="86"/>
        <source>Not listed error</source>
        <translation>Erreur non répertoriée</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="95"/>
        <source>Module initialization is taking too long</source>
        <translation>L&apos;initialisation du module prend trop de temps</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="97"/>
        <source>Repeat driver installation</source>
        <translation>Réinstallez le pilote</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="99"/>
        <source>Check network interface</source>
        <translation>Vérifiez l&apos;interface réseau</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="102"/>
        <source>Check network connection</source>
        <translation>Vérifiez la connexion réseau</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="118"/>
        <source>Not listed solution</source>
        <translation>Solution non répertoriée</translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="175"/>
        <source> with text: </source>
        <translation> avec le texte : </translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="177"/>
        <source> with code: </source>
        <translation> avec le code : </translation>
    </message>
    <message>
        <location filename="../core/exception/ErrorHandler.cpp" line="178"/>
        <source>

in object </source>
        <translation>

dans l&apos;objet </translation>
    </message>
    <message>
        <location filename="../core/interface/GigeVisionCameraDeviceInterface.cpp" line="76"/>
        <source>camera</source>
        <translation>caméra</translation>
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
        <translation>Mode de l&apos;application</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="54"/>
        <source>Application mode status</source>
        <translation>État du mode de l&apos;application</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="57"/>
        <source>Initializing</source>
        <translation>Initialisation en cours</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="64"/>
        <source>Controlled master name</source>
        <translation>Nom du maître</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="67"/>
        <source>N/A</source>
        <translation>N/D</translation>
    </message>
    <message>
        <location filename="../widget/StatusBar.ui" line="80"/>
        <source>Controlled master status</source>
        <translation>État du maître</translation>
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
        <translation>Choisissez un fichier pour voir les détails</translation>
    </message>
</context>
</TS>
