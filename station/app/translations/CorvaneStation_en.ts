<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>CGKDLApp</name>
    <message>
        <source>Eine andere CorvaneStation läuft bereits; der Auftrag wurde nicht ausgeführt. Bitte warten, bis sie beendet ist, und erneut starten.</source>
        <translation>Another CorvaneStation is running; nothing was done. Wait until it has finished and start again.</translation>
    </message>
</context>
<context>
    <name>CardReadingRun</name>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Eine andere Instanz benutzt den Kartenleser.</source>
        <translation>Another program is using the card reader.</translation>
    </message>
    <message>
        <source>Die Karte wurde vorzeitig entzogen</source>
        <translation>The card was removed too early</translation>
    </message>
    <message>
        <source>Fehler beim lesen der Karte.</source>
        <translation>The card could not be read.</translation>
    </message>
    <message>
        <source>oder der Kontakt zur Karte ging verloren.</source>
        <translation>or the contact to the card was lost.</translation>
    </message>
    <message>
        <source>Das Programm %1 konnte nicht gestartet werden: bitte prüfen, ob es installiert ist.</source>
        <translation>The program %1 could not be started: check that it is installed.</translation>
    </message>
    <message>
        <source>Karte lesen</source>
        <translation>Read card</translation>
    </message>
    <message>
        <source>Das Kartenleseprogramm &quot;%1&quot; kann nicht gestartet werden: bitte in den Einstellungen prüfen oder corvane-cardreader installieren.</source>
        <translation>The card-reader program "%1" cannot be started: check the settings or install corvane-cardreader.</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Die Kartendaten konnten nicht nach %1 geschrieben werden: %2. Bitte Platz schaffen oder die Schreibrechte des Ordners prüfen und die Karte erneut lesen.</source>
        <translation>The card data could not be written to %1: %2. Free some space or check the folder's write permissions, then read the card again.</translation>
    </message>
    <message>
        <source>Die Karte wurde unvollständig gelesen (es fehlen die EFs %1); die Dateien sind als unvollständig benannt. Bitte die Karte erneut lesen.</source>
        <translation>The card was read only in part (EFs %1 are missing); the files are named as incomplete. Read the card again.</translation>
    </message>
</context>
<context>
    <name>ReaderPresence</name>
    <message>
        <source>Kein Kartenleser gefunden: bitte den Kartenleser anstecken.</source>
        <translation>No card reader found: plug in the card reader.</translation>
    </message>
    <message>
        <source>Der Kartenleser-Dienst pcscd antwortet nicht: bitte pcscd installieren und starten (systemctl start pcscd).</source>
        <translation>The card reader service pcscd does not answer: install and start pcscd (systemctl start pcscd).</translation>
    </message>
</context>
<context>
    <name>ReportOpener</name>
    <message>
        <source>Bericht</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Der Bericht wurde als %1 geschrieben, aber kein Browser konnte ihn öffnen: bitte einen Browser installieren oder die Datei von Hand öffnen.</source>
        <translation>The report was written as %1, but no browser could open it: install a browser or open the file yourself.</translation>
    </message>
</context>
<context>
    <name>RunSummary</name>
    <message>
        <source>nicht lesbar: %1</source>
        <translation>not readable: %1</translation>
    </message>
    <message>
        <source>nicht signiert</source>
        <translation>not signed</translation>
    </message>
    <message>
        <source>alle %1 Signaturen gültig</source>
        <translation>all %1 signatures valid</translation>
    </message>
    <message>
        <source>%1 von %2 Signaturen UNGÜLTIG</source>
        <translation>%1 of %2 signatures INVALID</translation>
    </message>
    <message>
        <source>%1 bis %2, %3 Tage mit Aktivitäten</source>
        <translation>%1 to %2, %3 days with activities</translation>
    </message>
    <message>
        <source>keine Aktivitäten</source>
        <translation>no activities</translation>
    </message>
    <message>
        <source>Karte</source>
        <translation>Card</translation>
    </message>
    <message>
        <source>Karte: %1 (%2)</source>
        <translation>Card: %1 (%2)</translation>
    </message>
    <message>
        <source>Fahrzeug %1 (%2)</source>
        <translation>Vehicle %1 (%2)</translation>
    </message>
    <message>
        <source>VIN unbekannt</source>
        <translation>VIN unknown</translation>
    </message>
    <message>
        <source>Kennzeichen unbekannt</source>
        <translation>registration unknown</translation>
    </message>
</context>
<context>
    <name>VuDownloadRun</name>
    <message>
        <source>Bitte die Schreibrechte des Ausgabe-Verzeichnisses prüfen</source>
        <translation>Check the write permissions of the output folder</translation>
    </message>
    <message>
        <source>oder in den Einstellungen ein anderes wählen.</source>
        <translation>or choose another one in the settings.</translation>
    </message>
    <message>
        <source>Der COM-Port %1 kann nicht geöffnet werden:</source>
        <translation>The serial port %1 cannot be opened:</translation>
    </message>
    <message>
        <source>Kein COM-Port zur VU gefunden: bitte das Download-Kabel anstecken und in den Einstellungen &quot;COM-Port suchen&quot; wählen.</source>
        <translation>No serial port to the VU found: plug in the download cable and choose "Search serial port" in the settings.</translation>
    </message>
    <message>
        <source>Mehrere COM-Ports gefunden: bitte nur das Download-Kabel zur VU anstecken oder in den Einstellungen den Port wählen.</source>
        <translation>Several serial ports found: plug in only the download cable to the VU, or choose the port in the settings.</translation>
    </message>
    <message>
        <source>  (unvollständig, es fehlen: %1)</source>
        <translation>  (incomplete, missing: %1)</translation>
    </message>
    <message>
        <source>Dateien:</source>
        <translation>Files:</translation>
    </message>
    <message>
        <source>Abgebrochen.</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>Der Download konnte nicht geschrieben werden: bitte Platz schaffen oder die Schreibrechte des Ausgabe-Verzeichnisses prüfen.</source>
        <translation>The download could not be written: free some space or check the write permissions of the output folder.</translation>
    </message>
    <message>
        <source>Keine Antwort vom Fahrtenschreiber: Zündung an? Kabel gesteckt? Unternehmenskarte gesteckt?</source>
        <translation>No answer from the tachograph: ignition on? Cable plugged in? Company card inserted?</translation>
    </message>
    <message>
        <source>Nicht geladen: %1</source>
        <translation>Not downloaded: %1</translation>
    </message>
    <message>
        <source>VU wird gesucht</source>
        <translation>Looking for the VU</translation>
    </message>
    <message>
        <source>Verbindung wird hergestellt</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>Daten werden geladen</source>
        <translation>Downloading</translation>
    </message>
    <message>
        <source>Verbindung wird geschlossen</source>
        <translation>Closing the connection</translation>
    </message>
    <message>
        <source>Dateien werden geschrieben</source>
        <translation>Writing the files</translation>
    </message>
    <message>
        <source>Die Fahrerkarte konnte nicht gelesen werden.</source>
        <translation>The driver card could not be read.</translation>
    </message>
    <message>
        <source>Befindet sich die Fahrerkarte im Steckplatz 1?</source>
        <translation>Is the driver card in slot 1?</translation>
    </message>
</context>
<context>
    <name>corvane::app::CGKDLDlg</name>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Fahrtenschreiber - Download</source>
        <translation>Tachograph download</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Fahrerkarte lesen</source>
        <translation>Read driver card</translation>
    </message>
    <message>
        <source>Test 22</source>
        <translation>Test 22</translation>
    </message>
    <message>
        <source>Was möchten Sie herunterladen?</source>
        <translation>What do you want to download?</translation>
    </message>
    <message>
        <source>Aktivitäten</source>
        <translation>Activities</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>15</source>
        <translation>15</translation>
    </message>
    <message>
        <source>29</source>
        <translation>29</translation>
    </message>
    <message>
        <source>57</source>
        <translation>57</translation>
    </message>
    <message>
        <source>92</source>
        <translation>92</translation>
    </message>
    <message>
        <source>Komplett</source>
        <translation>Complete</translation>
    </message>
    <message>
        <source>Tage:</source>
        <translation>Days:</translation>
    </message>
    <message>
        <source>Letzter Download</source>
        <translation>Last download</translation>
    </message>
    <message>
        <source>Ereignisse und Fehler</source>
        <translation>Events and faults</translation>
    </message>
    <message>
        <source>24h Geschwindigkeiten</source>
        <translation>24h speed</translation>
    </message>
    <message>
        <source>Technische Daten</source>
        <translation>Technical data</translation>
    </message>
    <message>
        <source>Karte auslesen</source>
        <translation>Read card</translation>
    </message>
    <message>
        <source>(Steckplatz 1)</source>
        <translation>(slot 1)</translation>
    </message>
    <message>
        <source>Sonderdaten</source>
        <translation>Special data</translation>
    </message>
    <message>
        <source>mit 168h Geschwindigkeiten</source>
        <translation>with 168h speed</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Baudrate (Bit/s):</source>
        <translation>Baud rate (bit/s):</translation>
    </message>
    <message>
        <source>Statisch</source>
        <translation>Static</translation>
    </message>
    <message>
        <source>&gt; 115.200</source>
        <translation>&gt; 115,200</translation>
    </message>
    <message>
        <source>115.200</source>
        <translation>115,200</translation>
    </message>
    <message>
        <source>57.600</source>
        <translation>57,600</translation>
    </message>
    <message>
        <source>38.400</source>
        <translation>38,400</translation>
    </message>
    <message>
        <source>19.200</source>
        <translation>19,200</translation>
    </message>
    <message>
        <source>9.600</source>
        <translation>9,600</translation>
    </message>
    <message>
        <source>Grün: erreichbar
Rot: nicht erreicht</source>
        <translation>Green: reached
Red: not reached</translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Die Baudrate der Verbindung zur VU in Bit/s. Grün: die Raten bis zu der, die VU und Kabel zuletzt erreicht haben; rot: schnellere, nicht erreichte Raten.</source>
        <translation>The baud rate of the connection to the VU in bit/s. Green: the rates up to the one the VU and the cable reached last; red: faster rates not reached.</translation>
    </message>
    <message>
        <source>Wird abgebrochen...</source>
        <translation>Cancelling...</translation>
    </message>
    <message>
        <source>Liest die Karte im Kartenleser und speichert sie.</source>
        <translation>Reads the card in the card reader and files it.</translation>
    </message>
    <message>
        <source>Ein Download läuft. Abbrechen und das Programm beenden, sobald das bisher Geladene gespeichert ist?</source>
        <translation>A download is running. Cancel it and quit once what was downloaded so far is filed?</translation>
    </message>
    <message>
        <source>Ordner:</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>Nicht gelungen:</source>
        <translation>Failed:</translation>
    </message>
</context>
<context>
    <name>corvane::app::CSettings</name>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>COM-Port zur VU:</source>
        <translation>Serial port to VU:</translation>
    </message>
    <message>
        <source>&lt;&lt;&lt; COM-Port suchen</source>
        <translation>&lt;&lt;&lt; Search serial port</translation>
    </message>
    <message>
        <source>Temp-Verzeichnis:</source>
        <translation>Temporary folder:</translation>
    </message>
    <message>
        <source>Ein eigener Ordner dieses Programms im temporären Verzeichnis des Systems ($TMPDIR); er wird beim Beenden gelöscht.</source>
        <translation>A folder of this program's own in the system's temporary folder ($TMPDIR); it is removed when the program ends.</translation>
    </message>
    <message>
        <source>Ausgabe-Verzeichnis:</source>
        <translation>Output folder:</translation>
    </message>
    <message>
        <source>Durchsuchen...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Bitte wählen Sie ein Ausgabe-Verzeichnis aus</source>
        <translation>Choose an output folder</translation>
    </message>
    <message>
        <source>Sprache:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>wie das System</source>
        <translation>as the system</translation>
    </message>
    <message>
        <source>Gilt ab dem nächsten Start des Programms.</source>
        <translation>Takes effect when the program starts next.</translation>
    </message>
    <message>
        <source>EU (ddd)</source>
        <translation>EU (ddd)</translation>
    </message>
    <message>
        <source>Ausgabe-Verzeichnis</source>
        <translation>output folder</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>language</translation>
    </message>
    <message>
        <source>Die Einstellungen (%1) konnten nicht gespeichert werden: bitte die Schreibrechte der Datei %2 prüfen.</source>
        <translation>The settings (%1) could not be saved: check the write permissions of the file %2.</translation>
    </message>
</context>
</TS>
