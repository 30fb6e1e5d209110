<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>GeneralView</name>
    <message>
        <location filename="../widget/GeneralView.cpp" line="503"/>
        <source>Initialization</source>
        <translation>Initialisation</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="527"/>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="236"/>
        <source>Offline</source>
        <translation>Hors ligne</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="559"/>
        <source>Fault</source>
        <translation>Défaillance</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="561"/>
        <source>Check environment</source>
        <translation>Vérification de l&apos;environnement</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="563"/>
        <source>Creating modules</source>
        <translation>Création des modules</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="565"/>
        <source>Initializing environment</source>
        <translation>Initialisation de l&apos;environnement</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="567"/>
        <source>Connecting modules</source>
        <translation>Connexion des modules</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="569"/>
        <source>Start application</source>
        <translation>Démarrage de l&apos;application</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="571"/>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="573"/>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="575"/>
        <source>Playback</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="577"/>
        <source>Follow</source>
        <translation>Suivi</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="579"/>
        <source>Recording</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="581"/>
        <source>Recording paused</source>
        <translation>Enregistrement en pause</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="583"/>
        <source>Connected to master</source>
        <translation>Connecté au maître</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="585"/>
        <source>Connection error</source>
        <translation>Erreur de connexion</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="587"/>
        <source>Closing</source>
        <translation>Fermeture</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="589"/>
        <source>Unknown status</source>
        <translation>État inconnu</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="801"/>
        <source>Do you want to run the application in offline mode?</source>
        <translation>Voulez-vous lancer l&apos;application en mode hors ligne ?</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="802"/>
        <source>Offline mode</source>
        <translation>Mode hors ligne</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="844"/>
        <source>Critical error</source>
        <translation>Erreur critique</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="848"/>
        <source>Undefined code</source>
        <translation>Code non défini</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="896"/>
        <source>File have wrong format</source>
        <translation>Le fichier a un format incorrect</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1434"/>
        <source>The folder %1 cannot be used for recordings.</source>
        <translation>Le dossier %1 ne peut pas servir aux enregistrements.</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.cpp" line="1452"/>
        <source>Select Directory</source>
        <translation>Choisir un dossier</translation>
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
        <translation>Étalonnage</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="56"/>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="84"/>
        <source>Scan mode</source>
        <translation>Mode de balayage</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="106"/>
        <location filename="../widget/GeneralView.ui" line="1019"/>
        <source>Manual recording</source>
        <translation>Enregistrement manuel</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="131"/>
        <source>Controlled recording</source>
        <translation>Enregistrement piloté</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="178"/>
        <location filename="../widget/GeneralView.ui" line="1063"/>
        <source>Send take-off result to the scoreboard</source>
        <translation>Envoyer le résultat de l&apos;appel au tableau d&apos;affichage</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="205"/>
        <location filename="../widget/GeneralView.ui" line="1110"/>
        <source>Arm motion detection</source>
        <translation>Armer la détection de mouvement</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="224"/>
        <source>motion detection</source>
        <translation>détection de mouvement</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="238"/>
        <source>Sensitivity:</source>
        <translation>Sensibilité :</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="259"/>
        <source>Threshold:</source>
        <translation>Seuil :</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="298"/>
        <source>Amount:</source>
        <translation>Quantité :</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="366"/>
        <source>File name</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="379"/>
        <location filename="../widget/GeneralView.ui" line="1235"/>
        <source>File duration</source>
        <translation>Durée du fichier</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="432"/>
        <location filename="../widget/GeneralView.ui" line="1272"/>
        <source>Width, px</source>
        <translation>Largeur, px</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="474"/>
        <location filename="../widget/GeneralView.ui" line="1326"/>
        <source>Height, px</source>
        <translation>Hauteur, px</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="516"/>
        <location filename="../widget/GeneralView.ui" line="1380"/>
        <location filename="../widget/GeneralView.ui" line="1402"/>
        <source>Frame rate</source>
        <translation>Fréquence d&apos;images</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="555"/>
        <location filename="../widget/GeneralView.ui" line="1437"/>
        <source>Brightness</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="594"/>
        <location filename="../widget/GeneralView.ui" line="1476"/>
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="636"/>
        <source>Recording offset, sec</source>
        <translation>Décalage d&apos;enregistrement, s</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="684"/>
        <source>Exposure time, ms</source>
        <translation>Temps d&apos;exposition, ms</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="729"/>
        <source>Gain, dB</source>
        <translation>Gain, dB</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="752"/>
        <source>Auto gain</source>
        <translation>Gain automatique</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="758"/>
        <location filename="../widget/GeneralView.ui" line="1152"/>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="787"/>
        <source>Auto white balance</source>
        <translation>Balance des blancs automatique</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="837"/>
        <source>Gain red, dB</source>
        <translation>Gain rouge, dB</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="873"/>
        <source>Gain blue, dB</source>
        <translation>Gain bleu, dB</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="909"/>
        <source>Black level, %</source>
        <translation>Niveau de noir, %</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="951"/>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1000"/>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="234"/>
        <source>Measurement</source>
        <translation>Mesure</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1085"/>
        <source>Controlled playback</source>
        <translation>Lecture pilotée</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1134"/>
        <source>Clear scoreboard</source>
        <translation>Effacer le tableau</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1149"/>
        <source>Auto clear scoreboard</source>
        <translation>Effacement automatique du tableau</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1162"/>
        <source>Clear scoreboard timeout, sec</source>
        <translation>Délai d&apos;effacement du tableau, s</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1182"/>
        <source>Open file</source>
        <translation>Ouvrir un fichier</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1222"/>
        <source>Open current file</source>
        <translation>Ouvrir le fichier actuel</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1518"/>
        <source>Playback offset, sec</source>
        <translation>Décalage de lecture, s</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1573"/>
        <source>Go to first frame</source>
        <translation>Aller à la première image</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1598"/>
        <source>One frame backward</source>
        <translation>Une image en arrière</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1623"/>
        <source>Play backward</source>
        <translation>Lire en arrière</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1683"/>
        <source>Frame time</source>
        <translation>Heure de l&apos;image</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1704"/>
        <source>Go to frame</source>
        <translation>Aller à l&apos;image</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1746"/>
        <source>Play forward</source>
        <translation>Lire en avant</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1774"/>
        <source>One frame forward</source>
        <translation>Une image en avant</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1799"/>
        <source>Go to last frame</source>
        <translation>Aller à la dernière image</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1826"/>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1851"/>
        <source>Application full name with version</source>
        <translation>Nom complet de l&apos;application avec sa version</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1904"/>
        <source>Directory</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1924"/>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1946"/>
        <source>Library versions</source>
        <translation>Versions des bibliothèques</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="1982"/>
        <source>Not calibrated</source>
        <translation>Non étalonné</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2012"/>
        <source>Calibration required to measure the distance</source>
        <translation>Un étalonnage est nécessaire pour mesurer la distance</translation>
    </message>
    <message>
        <location filename="../widget/GeneralView.ui" line="2032"/>
        <source>Language</source>
        <translation>Langue</translation>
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
    <name>Hv::Widget::VideoFrameWidget</name>
    <message>
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="238"/>
        <location filename="../widget/VideoFrameWidget.cpp" line="249"/>
        <source>Context menu</source>
        <translation>Menu contextuel</translation>
    </message>
</context>
<context>
    <name>Kelvaro</name>
    <message>
        <location filename="../app/Kelvaro.cpp" line="177"/>
        <source>Calibration</source>
        <translation>Étalonnage</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="178"/>
        <source>Measurement</source>
        <translation>Mesure</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="251"/>
        <source>Calibrating</source>
        <translation>Étalonnage en cours</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="255"/>
        <source>Not calibrated</source>
        <translation>Non étalonné</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="256"/>
        <source>Calibration required to measure the distance.</source>
        <translation>Un étalonnage est nécessaire pour mesurer la distance.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="260"/>
        <source>Calibrated</source>
        <translation>Étalonné</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="262"/>
        <source>Move on the image to measure the distance. Click to send the distance to the scoreboard.</source>
        <translation>Déplacez-vous sur l&apos;image pour mesurer la distance. Cliquez pour l&apos;envoyer au tableau d&apos;affichage.</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="288"/>
        <source>Application is calibrated. Do you want to recalibrate.</source>
        <translation>L&apos;application est étalonnée. Voulez-vous refaire l&apos;étalonnage ?</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="366"/>
        <source>Stop sending take-off result to the scoreboard</source>
        <translation>Arrêter l&apos;envoi du résultat de l&apos;appel au tableau d&apos;affichage</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="367"/>
        <source>Send take-off result to the scoreboard</source>
        <translation>Envoyer le résultat de l&apos;appel au tableau d&apos;affichage</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="447"/>
        <source>Threshold: %1%</source>
        <translation>Seuil : %1%</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="448"/>
        <location filename="../app/Kelvaro.cpp" line="458"/>
        <source>Sensitivity: %1%, %2%</source>
        <translation>Sensibilité : %1%, %2%</translation>
    </message>
    <message>
        <location filename="../app/Kelvaro.cpp" line="457"/>
        <source>Amount: %1%</source>
        <translation>Quantité : %1%</translation>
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
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Kelvaro est une application de mesure de la distance sur la planche d&apos;appel&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location filename="../app/KelvaroController.cpp" line="222"/>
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
        <location filename="../widget/tests/tst_WindowLanguages.cpp" line="237"/>
        <source>Select file to view details</source>
        <translation>Choisissez un fichier pour voir les détails</translation>
    </message>
</context>
</TS>
