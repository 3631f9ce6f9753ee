<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>CGui</name>
    <message>
        <source>Hilfe: %1</source>
        <translation>Help: %1</translation>
    </message>
    <message>
        <source>Blatt-Sing-Kurs</source>
        <translation>Sight-singing course</translation>
    </message>
    <message>
        <source>&lt;h2&gt;&lt;i&gt;&lt;font color=blue&gt;Herzlichen Glückwunsch, alles richtig!&lt;/font&gt;&lt;/i&gt;&lt;/h2&gt;&lt;p&gt;Es wurden nun zum Vergleich die Halbtonkästchen eingeblendet, und beim Vorspielen hören Sie auch die Solltöne.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;&lt;i&gt;&lt;font color=blue&gt;Congratulations, all correct!&lt;/font&gt;&lt;/i&gt;&lt;/h2&gt;&lt;p&gt;The semitone boxes are now shown for comparison, and playback lets you hear the target tones as well.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Vom-Blatt-Singen üben</source>
        <translation>Practise sight-singing</translation>
    </message>
    <message>
        <source>

Wählen Sie &lt;b&gt;Extras -&gt; Sound-Einrichtung&lt;/b&gt;, um den Fehler zu beheben.</source>
        <translation>

Choose &lt;b&gt;Tools -&gt; Sound Setup&lt;/b&gt; to fix the problem.</translation>
    </message>
    <message>
        <source>Fehler bei Sound</source>
        <translation>Sound error</translation>
    </message>
    <message>
        <source>Aufnahmetempo umsetzen</source>
        <translation>Change recording tempo</translation>
    </message>
    <message>
        <source>Änderung des Aufnahmetempos löscht die aktuelle Aufnahme.</source>
        <translation>Changing the recording tempo deletes the current recording.</translation>
    </message>
</context>
<context>
    <name>Global</name>
    <message>
        <source>Sorvanta</source>
        <translation>Sorvanta</translation>
    </message>
    <message>
        <source>Scrollen: Balken ziehen.  Zoom: Ränder des Balkens ziehen (auch mit %1).</source>
        <translation>Scroll: drag the bar.  Zoom: drag the bar's edges (also with %1).</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Lupe</source>
        <translation>Magnifier</translation>
    </message>
    <message>
        <source>Tonhöhe und Bewertung</source>
        <translation>Pitch and Rating</translation>
    </message>
    <message>
        <source>Anzeige</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>Obertöne</source>
        <translation>Overtones</translation>
    </message>
    <message>
        <source>%1[*] - %2</source>
        <translation>%1[*] - %2</translation>
    </message>
    <message>
        <source>Unbenannt</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>&amp;Neues Projekt</source>
        <translation>&amp;New Project</translation>
    </message>
    <message>
        <source>Erstellt ein neues leeres Projekt</source>
        <translation>Creates a new empty project</translation>
    </message>
    <message>
        <source>Projekt &amp;öffnen...</source>
        <translation>&amp;Open Project...</translation>
    </message>
    <message>
        <source>Öffnet ein bestehendes Projekt, oder erstellt ein neues aus einer Übevorlage</source>
        <translation>Opens an existing project, or creates a new one from a practice template</translation>
    </message>
    <message>
        <source>Projekt öffnen / Neues erstellen aus Übevorlage</source>
        <translation>Open a project / create a new one from a practice template</translation>
    </message>
    <message>
        <source>Projekt &amp;speichern</source>
        <translation>&amp;Save Project</translation>
    </message>
    <message>
        <source>Speichert das aktuelle Projekt</source>
        <translation>Saves the current project</translation>
    </message>
    <message>
        <source>Projekt speichern &amp;unter...</source>
        <translation>Save Project &amp;As...</translation>
    </message>
    <message>
        <source>Speichert das aktuelle Projekt unter neuem Namen</source>
        <translation>Saves the current project under a new name</translation>
    </message>
    <message>
        <source>B&amp;eispiel öffnen...</source>
        <translation>Open &amp;Example...</translation>
    </message>
    <message>
        <source>Ctrl+B</source>
        <translation>Ctrl+B</translation>
    </message>
    <message>
        <source>Öffnet eine mitgelieferte Beispiel-Übevorlage (als neues Projekt)</source>
        <translation>Opens a supplied example template (as a new project)</translation>
    </message>
    <message>
        <source>Mitgeliefertes Übebeispiel öffnen</source>
        <translation>Open a supplied practice example</translation>
    </message>
    <message>
        <source>B&amp;latt-Sing-Kurs...</source>
        <translation>Sight-Singing &amp;Course...</translation>
    </message>
    <message>
        <source>Ctrl+K</source>
        <translation>Ctrl+K</translation>
    </message>
    <message>
        <source>Öffnet Kurs mit Übungen zum Blatt-Singen</source>
        <translation>Opens the course with sight-singing exercises</translation>
    </message>
    <message>
        <source>Übevorlage &amp;importieren...</source>
        <translation>&amp;Import Practice Template...</translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation>Ctrl+I</translation>
    </message>
    <message>
        <source>Importiert eine miradon- oder Midi-Datei als Übevorlage (in das bestehende Projekt)</source>
        <translation>Imports a miradon or MIDI file as practice template (into the current project)</translation>
    </message>
    <message>
        <source>&amp;WAV-Export...</source>
        <translation>&amp;WAV Export...</translation>
    </message>
    <message>
        <source>Ctrl+P</source>
        <translation>Ctrl+P</translation>
    </message>
    <message>
        <source>Exportiert Ihre Mikrofonaufnahme als WAV-Datei</source>
        <translation>Exports your microphone recording as a WAV file</translation>
    </message>
    <message>
        <source>Öffnet diese Projektdatei</source>
        <translation>Opens this project file</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Beendet das Programm</source>
        <translation>Quits the program</translation>
    </message>
    <message>
        <source>&amp;Freies Üben</source>
        <translation>&amp;Free Practice</translation>
    </message>
    <message>
        <source>F2</source>
        <translation>F2</translation>
    </message>
    <message>
        <source>Freies Üben ohne Vorlage (keine Soll-Töne) -&gt; Sauberkeit, Vibrato u.ä.</source>
        <translation>Free practice without a template (no target tones) -&gt; intonation, vibrato and the like</translation>
    </message>
    <message>
        <source>Üben mit &amp;Vorlage</source>
        <translation>Practice with &amp;Template</translation>
    </message>
    <message>
        <source>F3</source>
        <translation>F3</translation>
    </message>
    <message>
        <source>Üben nach einer Vorlage, die Soll-Töne enthält.</source>
        <translation>Practice with a template that holds target tones.</translation>
    </message>
    <message>
        <source>Aufnahme &amp;löschen...</source>
        <translation>&amp;Clear Recording...</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>Aufnahme auf Stille zurücksetzen</source>
        <translation>Reset the recording to silence</translation>
    </message>
    <message>
        <source>Aufnahme&amp;dauer...</source>
        <translation>Recording &amp;Length...</translation>
    </message>
    <message>
        <source>Dauer der Aufnahme festlegen</source>
        <translation>Set the length of the recording</translation>
    </message>
    <message>
        <source>&amp;Alles markieren</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>Gesamten Zeitbereich markieren</source>
        <translation>Mark the whole time range</translation>
    </message>
    <message>
        <source>&amp;Tonhöhe und Bewertung</source>
        <translation>&amp;Pitch and Rating</translation>
    </message>
    <message>
        <source>Ctrl+Y</source>
        <translation>Ctrl+Y</translation>
    </message>
    <message>
        <source>Tonhöhe (Messgerät) und Einstellungen zur Bewertung anzeigen</source>
        <translation>Show the pitch meter and the rating settings</translation>
    </message>
    <message>
        <source>&amp;Anzeige</source>
        <translation>&amp;Display</translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <translation>Ctrl+F</translation>
    </message>
    <message>
        <source>Einstellungen zur Anzeige einblenden</source>
        <translation>Show the display settings</translation>
    </message>
    <message>
        <source>&amp;Sound</source>
        <translation>&amp;Sound</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>Einstellungen zum Sound anzeigen</source>
        <translation>Show the sound settings</translation>
    </message>
    <message>
        <source>&amp;Lupe</source>
        <translation>&amp;Magnifier</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>Lupe anzeigen</source>
        <translation>Show the magnifier</translation>
    </message>
    <message>
        <source>&amp;Obertöne</source>
        <translation>&amp;Overtones</translation>
    </message>
    <message>
        <source>Ctrl+T</source>
        <translation>Ctrl+T</translation>
    </message>
    <message>
        <source>Obertöne anzeigen</source>
        <translation>Show the overtones</translation>
    </message>
    <message>
        <source>&amp;Notenzeilenkopf</source>
        <translation>S&amp;taff Head</translation>
    </message>
    <message>
        <source>Ctrl+G</source>
        <translation>Ctrl+G</translation>
    </message>
    <message>
        <source>Schlüssel, Tonart und ggf. Takt anzeigen. Weitere Einstellungen zur Notendarstellung.</source>
        <translation>Show clef, key and time signature. More settings of the notation.</translation>
    </message>
    <message>
        <source>&amp;Klaviatur</source>
        <translation>&amp;Keyboard</translation>
    </message>
    <message>
        <source>Ctrl+L</source>
        <translation>Ctrl+L</translation>
    </message>
    <message>
        <source>Klaviatur anzeigen</source>
        <translation>Show the keyboard</translation>
    </message>
    <message>
        <source>&amp;Zoom</source>
        <translation>&amp;Zoom</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Möglichkeit zum Zoomen anzeigen</source>
        <translation>Show the zoom handle</translation>
    </message>
    <message>
        <source>&amp;Bewertungsleiste Töne</source>
        <translation>Tone &amp;Rating Bar</translation>
    </message>
    <message>
        <source>Ctrl+J</source>
        <translation>Ctrl+J</translation>
    </message>
    <message>
        <source>Bewertungen der einzelnen Töne anzeigen</source>
        <translation>Show the rating of each tone</translation>
    </message>
    <message>
        <source>&amp;Gesamtbewertung</source>
        <translation>&amp;Overall Rating</translation>
    </message>
    <message>
        <source>Gesamtbewertung der Aufnahme anzeigen</source>
        <translation>Show the overall rating of the recording</translation>
    </message>
    <message>
        <source>Z&amp;eitskala</source>
        <translation>T&amp;ime Scale</translation>
    </message>
    <message>
        <source>Zeitskala anzeigen (-&gt; Minuten, Sekunden)</source>
        <translation>Show the time scale (-&gt; minutes, seconds)</translation>
    </message>
    <message>
        <source>&amp;Mini-Töne</source>
        <translation>&amp;Mini Tones</translation>
    </message>
    <message>
        <source>Im Scrollbalken Mini-Ansicht der Töne darstellen</source>
        <translation>Show a miniature of the tones in the scroll bar</translation>
    </message>
    <message>
        <source>&amp;Zeitskala</source>
        <translation>&amp;Time Scale</translation>
    </message>
    <message>
        <source>Im Scrollbalken Zeitskala darstellen (-&gt; Minuten, Sekunden)</source>
        <translation>Show a time scale in the scroll bar (-&gt; minutes, seconds)</translation>
    </message>
    <message>
        <source>&amp;Ansicht</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Ansicht auf Standardwerte zurücksetzen (auch Position aller Teilfenster)</source>
        <translation>Reset the view to its defaults (also the place of every panel)</translation>
    </message>
    <message>
        <source>&amp;Hinweisdialoge</source>
        <translation>&amp;Hint Dialogs</translation>
    </message>
    <message>
        <source>Macht alle ausgeschalteten Hinweisdialoge ("nicht mehr anzeigen") wieder sichtbar</source>
        <translation>Shows every hint dialog that was switched off ("don't show again") again</translation>
    </message>
    <message>
        <source>&amp;Stimme wählen...</source>
        <translation>Choose &amp;Voice...</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>Zu übende Stimme auswählen</source>
        <translation>Choose the voice to practise</translation>
    </message>
    <message>
        <source>&amp;Transponieren...</source>
        <translation>&amp;Transpose...</translation>
    </message>
    <message>
        <source>Transponieren (Klang und Notation)</source>
        <translation>Transpose (sound and notation)</translation>
    </message>
    <message>
        <source>St&amp;immung...</source>
        <translation>T&amp;uning...</translation>
    </message>
    <message>
        <source>Stimmung (absolute Tonhöhe) einstellen</source>
        <translation>Set the tuning (absolute pitch)</translation>
    </message>
    <message>
        <source>S&amp;ound-Einrichtung...</source>
        <translation>S&amp;ound Setup...</translation>
    </message>
    <message>
        <source>Interaktive Sound-Einrichtung starten</source>
        <translation>Start the interactive sound setup</translation>
    </message>
    <message>
        <source>S&amp;prache...</source>
        <translation>&amp;Language...</translation>
    </message>
    <message>
        <source>Sprache des Programms umstellen</source>
        <translation>Change the program's language</translation>
    </message>
    <message>
        <source>&amp;Im Dock ablegen</source>
        <translation>&amp;Minimize</translation>
    </message>
    <message>
        <source>Ctrl+M</source>
        <translation>Ctrl+M</translation>
    </message>
    <message>
        <source>Fenster im Dock ablegen</source>
        <translation>Minimize the window</translation>
    </message>
    <message>
        <source>&amp;Zoomen</source>
        <translation>&amp;Zoom Window</translation>
    </message>
    <message>
        <source>Fenster vergrößern</source>
        <translation>Enlarge the window</translation>
    </message>
    <message>
        <source>&amp;Vollbild</source>
        <translation>&amp;Full Screen</translation>
    </message>
    <message>
        <source>Fenster im Vollbildmodus anzeigen</source>
        <translation>Show the window full screen</translation>
    </message>
    <message>
        <source>In&amp;halt</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>Zeigt das Inhaltsverzeichnis der Hilfe an</source>
        <translation>Shows the help's table of contents</translation>
    </message>
    <message>
        <source>&amp;Stichwortsuche</source>
        <translation>&amp;Index</translation>
    </message>
    <message>
        <source>Zeigt die Stichwortsuche (Index) der Hilfe an</source>
        <translation>Shows the help's index</translation>
    </message>
    <message>
        <source>&amp;PDF-Handbuch</source>
        <translation>&amp;PDF Manual</translation>
    </message>
    <message>
        <source>Zeigt die Hilfe als PDF-Handbuch an (zum Drucken geeignet)</source>
        <translation>Shows the help as a PDF manual (for printing)</translation>
    </message>
    <message>
        <source>Los geht's: &amp;Freies Üben</source>
        <translation>Getting Started: &amp;Free Practice</translation>
    </message>
    <message>
        <source>Zeigt Einführung zum freien Üben an</source>
        <translation>Shows the introduction to free practice</translation>
    </message>
    <message>
        <source>Los geht's: Üben mit &amp;Vorlage</source>
        <translation>Getting Started: Practice with &amp;Template</translation>
    </message>
    <message>
        <source>Zeigt Einführung zum Üben mit Vorlage an</source>
        <translation>Shows the introduction to practice with a template</translation>
    </message>
    <message>
        <source>Los geht's: &amp;Blatt-Sing-Kurs</source>
        <translation>Getting Started: Sight-Singing &amp;Course</translation>
    </message>
    <message>
        <source>Zeigt Einführung zum Blatt-Sing-Kurs an</source>
        <translation>Shows the introduction to the sight-singing course</translation>
    </message>
    <message>
        <source>Übevorlage (&amp;miradon/Midi-Datei) suchen</source>
        <translation>Finding Practice Templates (&amp;miradon/MIDI Files)</translation>
    </message>
    <message>
        <source>Zeigt Hilfe, wo Sie nach Übevorlagen (miradon- und Midi-Dateien) suchen können</source>
        <translation>Shows where to look for practice templates (miradon and MIDI files)</translation>
    </message>
    <message>
        <source>Vi&amp;deo ansehen</source>
        <translation>Watch the Vi&amp;deo</translation>
    </message>
    <message>
        <source>Einführungsvideo anzeigen</source>
        <translation>Show the introduction video</translation>
    </message>
    <message>
        <source>&amp;Info über Sorvanta...</source>
        <translation>&amp;About Sorvanta...</translation>
    </message>
    <message>
        <source>Zeigt Programm-Info an</source>
        <translation>Shows information about the program</translation>
    </message>
    <message>
        <source>Über &amp;Qt</source>
        <translation>About &amp;Qt</translation>
    </message>
    <message>
        <source>Zeigt Info zur verwendeten Oberflächen-Bibliothek Qt an</source>
        <translation>Shows information about the Qt user-interface library</translation>
    </message>
    <message>
        <source>&amp;Sterne</source>
        <translation>&amp;Stars</translation>
    </message>
    <message>
        <source>Gesamtbewertung als Sterne</source>
        <translation>Overall rating as stars</translation>
    </message>
    <message>
        <source>&amp;Note</source>
        <translation>&amp;Grade</translation>
    </message>
    <message>
        <source>Gesamtbewertung als Note</source>
        <translation>Overall rating as a school grade</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Modus</source>
        <translation>&amp;Mode</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>S&amp;crollbalken</source>
        <translation>S&amp;croll Bar</translation>
    </message>
    <message>
        <source>&amp;Wiederherstellen</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>&amp;Extras</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>&amp;Fenster</source>
        <translation>&amp;Window</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Oktavierung</source>
        <translation>&amp;Octave</translation>
    </message>
    <message>
        <source>&amp;Oktavierung:</source>
        <translation>&amp;Octave:</translation>
    </message>
    <message>
        <source>Oktavierung Ihrer Aufnahme</source>
        <translation>Octave shift of your recording</translation>
    </message>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>&amp;Auto</source>
        <translation>&amp;Auto</translation>
    </message>
    <message>
        <source>Automatische Anpassung der Oktavierung während der Aufnahme
(an die Solltöne)</source>
        <translation>Automatic octave shift while recording
(to the target tones)</translation>
    </message>
    <message>
        <source>Automatische Anpassung der Oktavierung während der Aufnahme</source>
        <translation>Automatic octave shift while recording</translation>
    </message>
    <message>
        <source>&amp;Bewertung</source>
        <translation>&amp;Rating</translation>
    </message>
    <message>
        <source>Vollständigkeit der Aufnahme</source>
        <translation>Completeness of the recording</translation>
    </message>
    <message>
        <source>Bewertung der Aufnahme</source>
        <translation>Rating of the recording</translation>
    </message>
    <message>
        <source>Übung wird automatisch gespeichert</source>
        <translation>The exercise is saved automatically</translation>
    </message>
    <message>
        <source>Vollständigkeit.
Gibt an, zu welchem Anteil die Übung komplett ist.</source>
        <translation>Completeness.
How much of the exercise is complete.</translation>
    </message>
    <message>
        <source>Bewertung.
Gesamtbewertung über alle Töne (Note %1 bis %2).
Töne der Übung, die noch nicht gesungen wurden,
gehen dabei als Note %3 ein (-&gt; Vollständigkeit, links).</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Bewertung.
Gesamtbewertung über alle Töne (0 bis %1 Sterne).
Töne der Übung, die noch nicht gesungen wurden,
gehen dabei als 0 Sterne ein (-&gt; Vollständigkeit, links).</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Vollständigkeit.
Gibt an, zu welchem Anteil Ihre Aufnahme komplett ist.
Sie können zunächst Stellen auslassen und später nachpflegen;
die Bewertung (rechts) bezieht sich nur auf den vorhandenen Teil.</source>
        <translation>Completeness.
How much of your recording is complete.
You may leave out passages and sing them later;
the rating (right) covers only what is there.</translation>
    </message>
    <message>
        <source>Bewertung.
Gesamtbewertung über alle Töne (Note %1 bis %2).
Dabei werden nur die Töne erfasst, die durch die Aufnahme
bereits abgedeckt werden (-&gt; Vollständigkeit, links).</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Bewertung.
Gesamtbewertung über alle Töne (0 bis %1 Sterne).
Dabei werden nur die Töne erfasst, die durch die Aufnahme
bereits abgedeckt werden (-&gt; Vollständigkeit, links).</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Projekt öffnen</source>
        <translation>Open Project</translation>
    </message>
    <message>
        <source>Übevorlage importieren</source>
        <translation>Import Practice Template</translation>
    </message>
    <message>
        <source>Tonhöhe (absoluter Wert nach Midi-Konvention und
Abweichung vom zugeordneten Halbton; 1.0 = 100 Cent).
Die Werte sind die der nicht-geglätteten Tonhöhenkurve,
im Gegensatz zum Fenster 'Tonhöhe und Bewertung',
das die geglätteten Werte anzeigt.</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>00:00,00</source>
        <translation>00:00.00</translation>
    </message>
    <message>
        <source>Zeit (Minuten:Sekunden, 1/100 Sekunden)</source>
        <translation>Time (minutes:seconds, 1/100 seconds)</translation>
    </message>
    <message>
        <source>000, 00</source>
        <translation>000, 00</translation>
    </message>
    <message>
        <source>Takt und Taktschlag</source>
        <translation>Bar and beat</translation>
    </message>
    <message>
        <source>00.00 = 00 + 0.00</source>
        <translation>00.00 = 00 + 0.00</translation>
    </message>
    <message>
        <source>Tonhöhe (nicht geglättet): absolut und Abweichung vom Halbton</source>
        <translation>Pitch (not smoothed): absolute and deviation from the semitone</translation>
    </message>
    <message>
        <source>000 / min</source>
        <translation>000 / min</translation>
    </message>
    <message>
        <source>Tempo (an der aktuellen Position); Schläge / Minute</source>
        <translation>Tempo (at the current position); beats per minute</translation>
    </message>
    <message>
        <source>%1,%2</source>
        <translation>%1.%2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 / min</source>
        <translation>%1 / min</translation>
    </message>
    <message>
        <source>Sie singen/spielen in der originalen Oktavlage.</source>
        <translation>You sing/play in the octave as written.</translation>
    </message>
    <message>
        <source>Sie singen/spielen %1 Oktave(n) tiefer als dargestellt.</source>
        <translation>You sing/play %1 octave(s) lower than shown.</translation>
    </message>
    <message>
        <source>Sie singen/spielen %1 Oktave(n) höher als dargestellt.</source>
        <translation>You sing/play %1 octave(s) higher than shown.</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>&lt;p&gt;Möchten Sie jetzt das &lt;b&gt;Video&lt;/b&gt; zur Einführung ansehen?&lt;/p&gt;&lt;p&gt;Sie können dieses auch später im Menü &lt;b&gt;Hilfe&lt;/b&gt; aufrufen.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Would you like to watch the introduction &lt;b&gt;video&lt;/b&gt; now?&lt;/p&gt;&lt;p&gt;You can also open it later from the &lt;b&gt;Help&lt;/b&gt; menu.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Das Projekt "%1" wurde geändert.
Änderungen verwerfen?</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>RecTempoFreeDlg</name>
    <message>
        <source>Tempo</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>&lt;p&gt;Das Tempo ist auf &lt;b&gt;%1 %&lt;/b&gt; eingestellt, Aufnahme im freien Übemodus&lt;br&gt;ist aber nur mit Tempo &lt;b&gt;100 %&lt;/b&gt; möglich.&lt;/p&gt;&lt;p&gt;Das Tempo wird auf 100 % zurückgesetzt.&lt;/p&gt;</source>
        <translation>&lt;p&gt;The tempo is set to &lt;b&gt;%1 %&lt;/b&gt;, but free practice&lt;br&gt;records only at a tempo of &lt;b&gt;100 %&lt;/b&gt;.&lt;/p&gt;&lt;p&gt;The tempo is set back to 100 %.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>RecTempoSpecDlg</name>
    <message>
        <source>Tempo</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Das &lt;b&gt;Tempo&lt;/b&gt; ist auf &lt;b&gt;%1 %&lt;/b&gt; eingestellt, Aufnahme ist aber nur&lt;br&gt;im &lt;b&gt;Aufnahmetempo&lt;/b&gt; (zur Zeit auf &lt;b&gt;%2 %&lt;/b&gt; festgelegt) möglich.</source>
        <translation>The &lt;b&gt;tempo&lt;/b&gt; is set to &lt;b&gt;%1 %&lt;/b&gt;, but recording is only&lt;br&gt;possible at the &lt;b&gt;recording tempo&lt;/b&gt; (now &lt;b&gt;%2 %&lt;/b&gt;).</translation>
    </message>
    <message>
        <source>Aufnahme in welchem Tempo starten?</source>
        <translation>Start recording at which tempo?</translation>
    </message>
    <message>
        <source>Tempo zurück auf &amp;Aufnahmetempo (%1 %)   </source>
        <translation>Tempo back to the &amp;recording tempo (%1 %)   </translation>
    </message>
    <message>
        <source>&amp;Tempo (%1 %) zum Aufnahmetempo machen   </source>
        <translation>Make the &amp;tempo (%1 %) the recording tempo   </translation>
    </message>
    <message>
        <source>löscht die Aufnahme</source>
        <translation>deletes the recording</translation>
    </message>
</context>
</TS>