<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>ActionAreaWidget</name>
    <message>
        <source>&amp;Endlosschleife</source>
        <translation>&amp;Loop</translation>
    </message>
    <message>
        <source>Wenn aktiviert, wird beim Vorspielen der markierte Bereich
als Endlosschleife gespielt</source>
        <translation>When on, playback plays the marked range
in an endless loop</translation>
    </message>
    <message>
        <source>Vorspielen des markierten Bereichs als Endlosschleife</source>
        <translation>Play the marked range in an endless loop</translation>
    </message>
    <message>
        <source>Wenn &apos;Stelle üben&apos; aktiviert ist, wird nach Start der Aufnahme nur der markierte
Bereich geändert; dadurch ist ein Üben oder Ausbessern dieser Stelle möglich.
Die Aufnahme startet (einstellbar) etwas vor dem Bereich, damit Sie den Anschluss
finden. Sie können also bereits direkt nach Start mitsingen, eine Änderung wird aber
erst innerhalb des Bereichs übernommen.
Kurz hinter dem Bereich stoppt die Aufnahme.</source>
        <translation>When &apos;Practise this excerpt&apos; is on, recording changes only the marked range;
this lets you practise or mend that excerpt.
Recording starts (adjustable) a little before the range so that you can find
your way in. So you may sing along right from the start, but a change is
taken over only inside the range.
Recording stops shortly after the range.</translation>
    </message>
    <message>
        <source>Änderung der Aufnahme im markierten Bereich; Start etwas vorher</source>
        <translation>Change the recording in the marked range; start a little earlier</translation>
    </message>
    <message>
        <source>&amp;Stelle üben</source>
        <translation>Practise this e&amp;xcerpt</translation>
    </message>
    <message>
        <source>&amp;Markierung entfernen</source>
        <translation>Remove markin&amp;g</translation>
    </message>
    <message>
        <source>Markierung entfernen</source>
        <translation>Remove marking</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>%1 + Linksklick</source>
        <translation>%1 + left click</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source> Schläge</source>
        <translation> beats</translation>
    </message>
    <message>
        <source>Vorher starten:</source>
        <translation>Start earlier:</translation>
    </message>
    <message>
        <source>Stellen Sie hier ein, wie lange die Aufnahme vor dem markierten
Bereich starten soll, damit Sie den Anschluss bekommen.
Eine Änderung wird erst innerhalb des Bereichs übernommen.</source>
        <translation>Set here how long before the marked range the recording
starts, so that you can find your way in.
A change is taken over only inside the range.</translation>
    </message>
    <message>
        <source>Wie lange soll die Aufnahme vor dem Bereich starten?</source>
        <translation>How long before the range should the recording start?</translation>
    </message>
</context>
<context>
    <name>ActionWidget</name>
    <message>
        <source>&amp;Global</source>
        <translation>&amp;Global</translation>
    </message>
    <message>
        <source>Alteration gemäß der globalen Einstellung -&gt; Fenster &apos;Notenzeilenkopf&apos;, Knopf &apos;Mehr&apos;</source>
        <translation>Accidentals as in the global setting -&gt; window &apos;Staff Head&apos;, button &apos;More&apos;</translation>
    </message>
    <message>
        <source>&amp;Erhöhung</source>
        <translation>&amp;Sharp</translation>
    </message>
    <message>
        <source>Alteration: als Erhöhung</source>
        <translation>Accidentals: as sharps</translation>
    </message>
    <message>
        <source>E&amp;rniedrigung</source>
        <translation>&amp;Flat</translation>
    </message>
    <message>
        <source>Alteration: als Erniedrigung</source>
        <translation>Accidentals: as flats</translation>
    </message>
    <message>
        <source>Linke Bildhälfte: Kontinuierliches Scrollen</source>
        <translation>Left half of the view: continuous scrolling</translation>
    </message>
    <message>
        <source>Rechte Bildhälfte: Umblättern</source>
        <translation>Right half of the view: page turning</translation>
    </message>
    <message>
        <source> Klicken und ziehen, um einen Übebereich mit mehreren Tönen aufzuziehen.</source>
        <translation> Click and drag to mark a practice range of several tones.</translation>
    </message>
    <message>
        <source>Play-Cursor. Bewegen durch Linksklick auf neue Stelle.</source>
        <translation>Play cursor. Move it with a left click on a new place.</translation>
    </message>
    <message>
        <source>Letzter Vorspielanfang. Zurück-Knopf in der Sound-Leiste springt dorthin zurück.</source>
        <translation>Last playback start. The Rewind button in the Sound Bar jumps back there.</translation>
    </message>
    <message>
        <source>Markierung zum Üben einzelner Töne. Veränderbar durch Klick auf Klaviatur (rechts).</source>
        <translation>Marking for practising single tones. Change it by clicking the keyboard (right).</translation>
    </message>
    <message>
        <source>Umblättermarke. Ziehen mit Maustaste. Linke Bildhälfte -&gt; kontinuierliches Mitscrollen.</source>
        <translation>Page-turn mark. Drag it with the mouse. Left half of the view -&gt; continuous scrolling.</translation>
    </message>
    <message>
        <source>Klicken, um den Ton vorzuspielen.</source>
        <translation>Click to hear the tone.</translation>
    </message>
    <message>
        <source>Bewertungsleiste Töne.</source>
        <translation>Rating bar of the tones.</translation>
    </message>
    <message>
        <source>Scrollen: R-Maustaste; (%1 +) Mausrad.  Zoom: %2 + R-Maustaste; %2 + (%3 +) Mausrad.</source>
        <translation>Scroll: right mouse button; (%1 +) mouse wheel.  Zoom: %2 + right mouse button; %2 + (%3 +) mouse wheel.</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>zu hoch</source>
        <translation>too high</translation>
    </message>
    <message>
        <source>zu tief</source>
        <translation>too low</translation>
    </message>
    <message>
        <source> (%1 Cent)</source>
        <translation> (%1 cents)</translation>
    </message>
    <message>
        <source>&lt;br&gt;Klicken und ziehen Sie, um einen Übebereich&lt;br&gt;mit mehreren Tönen zu markieren.</source>
        <translation>&lt;br&gt;Click and drag to mark a practice range&lt;br&gt;of several tones.</translation>
    </message>
    <message>
        <source>&lt;br&gt;R-Maustaste: Alteration festlegen (fis/ges).</source>
        <translation>&lt;br&gt;Right mouse button: choose the accidental (F♯/G♭).</translation>
    </message>
    <message>
        <source>&lt;br&gt;Klicken und ziehen, um einen Übebereich mit mehreren Tönen zu markieren.</source>
        <translation>&lt;br&gt;Click and drag to mark a practice range of several tones.</translation>
    </message>
    <message>
        <source>Play-Cursor.
Bewegen durch Linksklick auf neue Stelle.</source>
        <translation>Play cursor.
Move it with a left click on a new place.</translation>
    </message>
    <message>
        <source>Letzter Vorspielanfang.
Zurück-Knopf in der Sound-Leiste verwenden, um hierhin zu springen.</source>
        <translation>Last playback start.
Use the Rewind button in the Sound Bar to jump here.</translation>
    </message>
    <message>
        <source>Markierung zum Üben einzelner Töne.
Markieren Sie einen Ton durch Klick auf die Klaviatur (rechts),
und versuchen Sie dann, ihn nachzusingen.
Sie können auch mehrere Töne gleichzeitig markieren
(Haltepedal: %1-Taste).
Löschen durch erneuten Klick auf die gleiche Klaviertaste.</source>
        <translation>Marking for practising single tones.
Mark a tone by clicking the keyboard (right),
then try to sing it back.
You can also mark several tones at once
(sustain pedal: %1 key).
Click the same key again to clear it.</translation>
    </message>
    <message>
        <source>Umblättermarke.
Ziehen Sie diese an die Stelle, an der beim Vorspielen umgeblättert
werden soll.
Wenn sich die Marke in der linken Bildhälfte befindet, wird nicht
umgeblättert, sondern kontinuierlich mitgescrollt (wobei der Cursor
an der Markenposition fixiert wird).</source>
        <translation>Page-turn mark.
Drag it to the place where playback should turn
the page.
When the mark is in the left half of the view, the page is not
turned; the view scrolls continuously instead (with the cursor
fixed at the mark&apos;s position).</translation>
    </message>
</context>
<context>
    <name>ActionZoomWidget</name>
    <message>
        <source>Zoom - auch durch %1 + R-Maustaste oder %1 + (%2 +) Mausrad</source>
        <translation>Zoom - also with %1 + right mouse button or %1 + (%2 +) mouse wheel</translation>
    </message>
    <message>
        <source>Verkleinern (Zeitachse)</source>
        <translation>Zoom out (time axis)</translation>
    </message>
    <message>
        <source>Verkleinern (Tonhöhenachse)</source>
        <translation>Zoom out (pitch axis)</translation>
    </message>
    <message>
        <source>Vergrößern (Zeitachse)</source>
        <translation>Zoom in (time axis)</translation>
    </message>
    <message>
        <source>Vergrößern (Tonhöhenachse)</source>
        <translation>Zoom in (pitch axis)</translation>
    </message>
</context>
<context>
    <name>CAsyncMidiSamplePlayer</name>
    <message>
        <source>Fehler: Midi-Wiedergabe kann nicht gestartet werden.</source>
        <translation>Error: MIDI playback cannot be started.</translation>
    </message>
</context>
<context>
    <name>CClavMenus</name>
    <message>
        <source>Lautstärke (der Klaviatur)</source>
        <translation>Volume (of the keyboard)</translation>
    </message>
    <message>
        <source>Instrument (der Klaviatur)</source>
        <translation>Instrument (of the keyboard)</translation>
    </message>
    <message>
        <source>Ansicht (der Klaviatur)</source>
        <translation>View (of the keyboard)</translation>
    </message>
    <message>
        <source>Dieses Instrument verwenden</source>
        <translation>Use this instrument</translation>
    </message>
    <message>
        <source>&amp;Weitere...</source>
        <translation>&amp;More...</translation>
    </message>
    <message>
        <source>Instrument auswählen</source>
        <translation>Choose instrument</translation>
    </message>
    <message>
        <source>&amp;C-Marker</source>
        <translation>&amp;C markers</translation>
    </message>
    <message>
        <source>Oktavnummern auf C-Tasten anzeigen</source>
        <translation>Show octave numbers on the C keys</translation>
    </message>
    <message>
        <source>&amp;Oktavtrenner</source>
        <translation>&amp;Octave separators</translation>
    </message>
    <message>
        <source>Oktaven durch farbige Linien abtrennen</source>
        <translation>Separate the octaves with coloured lines</translation>
    </message>
</context>
<context>
    <name>CCourse</name>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Fehler: Der Benutzername enthält ungültige Zeichen. Es können nur Zeichen verwendet werden, die in Dateinamen erlaubt sind.</source>
        <translation>Error: The user name contains invalid characters. Only characters that are allowed in file names can be used.</translation>
    </message>
    <message>
        <source>Fehler: Es existiert bereits ein Benutzer mit diesem Namen.</source>
        <translation>Error: A user with this name already exists.</translation>
    </message>
    <message>
        <source>Fehler: Ein Benutzer mit diesem Namen konnte nicht angelegt werden. Es können nur Zeichen verwendet werden, die in Dateinamen erlaubt sind.</source>
        <translation>Error: A user with this name could not be created. Only characters that are allowed in file names can be used.</translation>
    </message>
    <message>
        <source>Fehler: Ungültiger Benutzername.</source>
        <translation>Error: Invalid user name.</translation>
    </message>
    <message>
        <source>Fehler: Der Benutzer kann momentan nicht gelöscht werden, weil noch eine Übung dieses Benutzers geöffnet ist.</source>
        <translation>Error: The user cannot be deleted right now, because an exercise of this user is still open.</translation>
    </message>
    <message>
        <source>Fehler: Es existiert kein Benutzer mit diesem Namen.</source>
        <translation>Error: There is no user with this name.</translation>
    </message>
    <message>
        <source>Fehler: Der Benutzer konnte nicht vollständig gelöscht werden.</source>
        <translation>Error: The user could not be deleted completely.</translation>
    </message>
    <message>
        <source>Fehler: Ungültiger alter Benutzername.</source>
        <translation>Error: Invalid old user name.</translation>
    </message>
    <message>
        <source>Fehler: Der neue Benutzername enthält ungültige Zeichen. Es können nur Zeichen verwendet werden, die in Dateinamen erlaubt sind.</source>
        <translation>Error: The new user name contains invalid characters. Only characters that are allowed in file names can be used.</translation>
    </message>
    <message>
        <source>Fehler: Der Benutzer kann momentan nicht umbenannt werden, weil noch eine Übung dieses Benutzers geöffnet ist.</source>
        <translation>Error: The user cannot be renamed right now, because an exercise of this user is still open.</translation>
    </message>
    <message>
        <source>Fehler: Es existiert kein Benutzer mit dem alten Namen.</source>
        <translation>Error: There is no user with the old name.</translation>
    </message>
    <message>
        <source>Fehler: Für diesen Benutzer gibt es keinen Übungsinhalt, der sich exportieren ließe.</source>
        <translation>Error: This user has no exercise progress that could be exported.</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen der Datei &apos;%1&apos;.</source>
        <translation>Error opening the file &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Fehler beim Lesen der Datei &apos;%1&apos;.</source>
        <translation>Error reading the file &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Fehler beim Schreiben der Exportdatei.</source>
        <translation>Error writing the export file.</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen der Datei &apos;%1&apos;: Unbekanntes Dateiformat.</source>
        <translation>Error opening the file &apos;%1&apos;: Unknown file format.</translation>
    </message>
    <message>
        <source>Fehler: Die Importdatei kann nicht geladen werden, da sie mit einer neueren Programmversion erstellt wurde. Besorgen Sie sich die aktuelle Programmversion, um diese Datei zu importieren.</source>
        <translation>Error: The import file cannot be loaded, because it was made with a newer version of the program. Get the current version of the program to import this file.</translation>
    </message>
    <message>
        <source>Fehler: Die Datei enthält den Übungsstand einer anderen Kursart.</source>
        <translation>Error: The file holds the exercise progress of a different kind of course.</translation>
    </message>
    <message>
        <source>Fehler beim Lesen der Importdatei.</source>
        <translation>Error reading the import file.</translation>
    </message>
    <message>
        <source>Fehler beim Schreiben der Datei &apos;%1&apos;.</source>
        <translation>Error writing the file &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Fehler: Der Benutzer konnte nicht umbenannt werden. Es können nur Zeichen verwendet werden, die in Dateinamen erlaubt sind.</source>
        <translation>Error: The user could not be renamed. Only characters that are allowed in file names can be used.</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt.</source>
        <translation>The file is damaged.</translation>
    </message>
    <message>
        <source>Die Datei wurde mit einer neueren Programmversion geschrieben.</source>
        <translation>The file was written by a newer version of the program.</translation>
    </message>
    <message>
        <source>Der Übungsstand in &apos;%1&apos; kann nicht ganz gelesen werden:
%2

Die Datei kann nicht aufbewahrt werden (%3). Sie wird daher nicht überschrieben, und neue Ergebnisse werden nicht gespeichert.</source>
        <translation>The course progress in &apos;%1&apos; cannot be read in full:
%2

The file cannot be kept (%3). It is therefore not overwritten, and new results are not saved.</translation>
    </message>
    <message numerus="yes">
        <source>Der Übungsstand in &apos;%1&apos; kann nicht ganz gelesen werden:
%2

Die Datei wurde als &apos;%3&apos; aufbewahrt. Die Ergebnisse von %n Übung(en) ließen sich lesen und bleiben erhalten.</source>
        <translation>
            <numerusform>The course progress in &apos;%1&apos; cannot be read in full:
%2

The file was kept as &apos;%3&apos;. The result of %n exercise could be read and is kept.</numerusform>
            <numerusform>The course progress in &apos;%1&apos; cannot be read in full:
%2

The file was kept as &apos;%3&apos;. The results of %n exercises could be read and are kept.</numerusform>
        </translation>
    </message>
    <message>
        <source>Der Übungsstand in &apos;%1&apos; kann nicht gelesen werden:
%2

Die Datei wurde als &apos;%3&apos; aufbewahrt.</source>
        <translation>The course progress in &apos;%1&apos; cannot be read:
%2

The file was kept as &apos;%3&apos;.</translation>
    </message>
    <message>
        <source>Der Übungsstand kann nicht in &apos;%1&apos; gespeichert werden:
%2</source>
        <translation>The course progress cannot be saved in &apos;%1&apos;:
%2</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt und kann nicht aufbewahrt werden.</source>
        <translation>The file is damaged and cannot be kept.</translation>
    </message>
</context>
<context>
    <name>CDisplaySettManager</name>
    <message>
        <source>Klaviatur</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>Noten</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Klaviatur und Noten</source>
        <translation>Keyboard and notes</translation>
    </message>
    <message>
        <source>Klaviatur; Blink-Noten</source>
        <translation>Keyboard; flashing notes</translation>
    </message>
    <message>
        <source>Klaviatur; blasse Noten</source>
        <translation>Keyboard; pale notes</translation>
    </message>
    <message>
        <source>Noten; blasse Klaviatur</source>
        <translation>Notes; pale keyboard</translation>
    </message>
    <message>
        <source>Noten bunt</source>
        <translation>Coloured notes</translation>
    </message>
    <message>
        <source>Noten; blasse Halbtöne</source>
        <translation>Notes; pale semitones</translation>
    </message>
    <message>
        <source>Noten ohne Kurve</source>
        <translation>Notes without curve</translation>
    </message>
    <message>
        <source>Blatt-Sing-Kurs</source>
        <translation>Sight-singing course</translation>
    </message>
</context>
<context>
    <name>CFilterWindow</name>
    <message>
        <source>Rechteck</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Gauß</source>
        <translation>Gaussian</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>Exponentiell</source>
        <translation>Exponential</translation>
    </message>
</context>
<context>
    <name>CFluidSynthOut</name>
    <message>
        <source>Soundfont &apos;%1&apos; nicht gefunden.</source>
        <translation>Sound font &apos;%1&apos; not found.</translation>
    </message>
    <message>
        <source>Kann Synthesizer-Einstellungen nicht anlegen.</source>
        <translation>Cannot create the synthesizer settings.</translation>
    </message>
    <message>
        <source>Kann Synthesizer nicht anlegen.</source>
        <translation>Cannot create the synthesizer.</translation>
    </message>
    <message>
        <source>Kann Soundfont &apos;%1&apos; nicht laden.</source>
        <translation>Cannot load the sound font &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Midi-Gerät ist nicht geöffnet.</source>
        <translation>MIDI device is not open.</translation>
    </message>
    <message>
        <source>Unerlaubte Midi-Nachricht-Länge.</source>
        <translation>Invalid MIDI message length.</translation>
    </message>
    <message>
        <source>Ungültiges Midi-Kommando (%1).</source>
        <translation>Invalid MIDI command (%1).</translation>
    </message>
    <message>
        <source>Fehler beim Versenden von Midi-Nachricht (Command %1, Data %2/%3).</source>
        <translation>Error sending a MIDI message (command %1, data %2/%3).</translation>
    </message>
    <message>
        <source>Kann FluidSynth nicht laden.</source>
        <translation>Cannot load FluidSynth.</translation>
    </message>
    <message>
        <source>Kann Audio-Ausgabe nicht starten: Die Verbindung zum Sound-Server (PulseAudio) ist fehlgeschlagen.</source>
        <translation>Cannot start the audio output: the connection to the sound server (PulseAudio) failed.</translation>
    </message>
    <message>
        <source>Kann Audio-Ausgabe nicht starten: Es läuft kein Sound-Server (PulseAudio), und das Audio-Gerät (ALSA) lässt sich nicht öffnen.</source>
        <translation>Cannot start the audio output: no sound server (PulseAudio) is running, and the audio device (ALSA) cannot be opened.</translation>
    </message>
</context>
<context>
    <name>CGui</name>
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
    <message>
        <source>

Rufen Sie die Sound-Einrichtung unter &lt;b&gt;Extras -&gt; Sound-Einrichtung&lt;/b&gt; erneut auf, um den Fehler zu beheben.</source>
        <translation>

Run the sound setup again under &lt;b&gt;Tools -&gt; Sound Setup&lt;/b&gt; to fix the problem.</translation>
    </message>
    <message>
        <source>&lt;p&gt;Möchten Sie jetzt das &lt;b&gt;Video&lt;/b&gt; zur Einführung ansehen?&lt;/p&gt;&lt;p&gt;Sie können dieses auch später im Menü &lt;b&gt;Hilfe&lt;/b&gt; aufrufen.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Would you like to watch the introduction &lt;b&gt;video&lt;/b&gt; now?&lt;/p&gt;&lt;p&gt;You can also open it later from the &lt;b&gt;Help&lt;/b&gt; menu.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>CKernel</name>
    <message>
        <source>Kann Datei &apos;%1&apos; nicht öffnen:
%2</source>
        <translation>Cannot open the file &apos;%1&apos;:
%2</translation>
    </message>
    <message>
        <source>Kann Datei &apos;%1&apos; nicht öffnen:
Unbekanntes Dateiformat.</source>
        <translation>Cannot open the file &apos;%1&apos;:
Unknown file format.</translation>
    </message>
    <message>
        <source>Die Datei &apos;%1&apos; kann nicht geladen werden, da sie mit einer neueren Programmversion erstellt wurde.
Besorgen Sie sich die aktuelle Programmversion, um diese Datei zu öffnen.</source>
        <translation>The file &apos;%1&apos; cannot be loaded, because it was made with a newer version of the program.
Get the current version of the program to open this file.</translation>
    </message>
    <message>
        <source>Kann Datei &apos;%1&apos; nicht öffnen:
Die Datei ist beschädigt.</source>
        <translation>Cannot open the file &apos;%1&apos;:
The file is damaged.</translation>
    </message>
    <message>
        <source>Kann Datei &apos;%1&apos; nicht speichern:
%2</source>
        <translation>Cannot save the file &apos;%1&apos;:
%2</translation>
    </message>
    <message>
        <source>Qt Runtime</source>
        <translation>Qt Runtime</translation>
    </message>
    <message>
        <source>Die Einstellungen in &apos;%1&apos; können nicht ganz gelesen werden:
%2

Die Datei kann nicht aufbewahrt werden (%3). Was sich lesen ließ, wird verwendet; alle übrigen Einstellungen haben wieder ihre Grundwerte.</source>
        <translation>The settings in &apos;%1&apos; cannot be read in full:
%2

The file cannot be kept (%3). What could be read is used; all other settings are back at their defaults.</translation>
    </message>
    <message>
        <source>Die Einstellungen in &apos;%1&apos; können nicht ganz gelesen werden:
%2

Die Datei wurde als &apos;%3&apos; aufbewahrt. Was sich lesen ließ, wird verwendet; alle übrigen Einstellungen haben wieder ihre Grundwerte.</source>
        <translation>The settings in &apos;%1&apos; cannot be read in full:
%2

The file was kept as &apos;%3&apos;. What could be read is used; all other settings are back at their defaults.</translation>
    </message>
    <message>
        <source>Unbekannter Fehler.</source>
        <translation>Unknown error.</translation>
    </message>
    <message>
        <source>Die Einstellungen können nicht in &apos;%1&apos; gespeichert werden:
%2

Änderungen der Einstellungen gehen am Ende des Programms verloren.</source>
        <translation>The settings cannot be saved in &apos;%1&apos;:
%2

Changes of the settings will be lost when the program ends.</translation>
    </message>
    <message>
        <source>Die Einstellungen können nicht in &apos;%1&apos; gespeichert werden:
%2

Die Änderungen der Einstellungen in diesem Programmlauf gehen verloren.</source>
        <translation>The settings cannot be saved in &apos;%1&apos;:
%2

The changes of the settings made in this run are lost.</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt.</source>
        <translation>The file is damaged.</translation>
    </message>
</context>
<context>
    <name>CMidiInstr</name>
    <message>
        <source>Klaviere</source>
        <translation>Pianos</translation>
    </message>
    <message>
        <source>Schlaginstrumente</source>
        <translation>Chromatic percussion</translation>
    </message>
    <message>
        <source>Orgeln u. ä.</source>
        <translation>Organs and the like</translation>
    </message>
    <message>
        <source>Gitarren</source>
        <translation>Guitars</translation>
    </message>
    <message>
        <source>Bässe</source>
        <translation>Basses</translation>
    </message>
    <message>
        <source>Streicher, Harfe, Pauken</source>
        <translation>Strings, harp, timpani</translation>
    </message>
    <message>
        <source>Ensemble</source>
        <translation>Ensemble</translation>
    </message>
    <message>
        <source>Blechbläser</source>
        <translation>Brass</translation>
    </message>
    <message>
        <source>Holzbläser (ohne Flöten)</source>
        <translation>Reeds (without flutes)</translation>
    </message>
    <message>
        <source>Flöten</source>
        <translation>Pipes</translation>
    </message>
    <message>
        <source>Synth. Lead</source>
        <translation>Synth lead</translation>
    </message>
    <message>
        <source>Synth. Pad</source>
        <translation>Synth pad</translation>
    </message>
    <message>
        <source>Synth. Effekte</source>
        <translation>Synth effects</translation>
    </message>
    <message>
        <source>Regionale Instrumente</source>
        <translation>Ethnic instruments</translation>
    </message>
    <message>
        <source>Schlagzeug</source>
        <translation>Percussive</translation>
    </message>
    <message>
        <source>Geräusche</source>
        <translation>Sound effects</translation>
    </message>
    <message>
        <source>Konzertflügel</source>
        <translation>Acoustic grand piano</translation>
    </message>
    <message>
        <source>Klavier</source>
        <translation>Bright acoustic piano</translation>
    </message>
    <message>
        <source>Elektrischer Flügel</source>
        <translation>Electric grand piano</translation>
    </message>
    <message>
        <source>Kneipenklavier (honky-tonk)</source>
        <translation>Honky-tonk piano</translation>
    </message>
    <message>
        <source>Fender-Rhodes E-Piano</source>
        <translation>Electric piano 1 (Rhodes)</translation>
    </message>
    <message>
        <source>Piano mit Chorus-Effekt</source>
        <translation>Electric piano 2 (chorused)</translation>
    </message>
    <message>
        <source>Cembalo</source>
        <translation>Harpsichord</translation>
    </message>
    <message>
        <source>Hohner Clavinet D6</source>
        <translation>Clavinet</translation>
    </message>
    <message>
        <source>Celesta</source>
        <translation>Celesta</translation>
    </message>
    <message>
        <source>Glockenspiel</source>
        <translation>Glockenspiel</translation>
    </message>
    <message>
        <source>Music Box</source>
        <translation>Music box</translation>
    </message>
    <message>
        <source>Vibraphon</source>
        <translation>Vibraphone</translation>
    </message>
    <message>
        <source>Marimba</source>
        <translation>Marimba</translation>
    </message>
    <message>
        <source>Xylophon</source>
        <translation>Xylophone</translation>
    </message>
    <message>
        <source>Röhrenglocken</source>
        <translation>Tubular bells</translation>
    </message>
    <message>
        <source>Hackbrett</source>
        <translation>Dulcimer</translation>
    </message>
    <message>
        <source>Hammond-Orgel</source>
        <translation>Drawbar organ</translation>
    </message>
    <message>
        <source>Perkussive Orgel</source>
        <translation>Percussive organ</translation>
    </message>
    <message>
        <source>Rock-Orgel</source>
        <translation>Rock organ</translation>
    </message>
    <message>
        <source>Kirchenorgel</source>
        <translation>Church organ</translation>
    </message>
    <message>
        <source>Zungenorgel</source>
        <translation>Reed organ</translation>
    </message>
    <message>
        <source>Akkordeon</source>
        <translation>Accordion</translation>
    </message>
    <message>
        <source>Mundharmonika</source>
        <translation>Harmonica</translation>
    </message>
    <message>
        <source>Tango-Akkordeon</source>
        <translation>Tango accordion</translation>
    </message>
    <message>
        <source>Akustische Gitarre (Nylon)</source>
        <translation>Acoustic guitar (nylon)</translation>
    </message>
    <message>
        <source>Akustische Gitarre (Stahl)</source>
        <translation>Acoustic guitar (steel)</translation>
    </message>
    <message>
        <source>E-Gitarre (Jazz)</source>
        <translation>Electric guitar (jazz)</translation>
    </message>
    <message>
        <source>E-Gitarre, unverzerrt</source>
        <translation>Electric guitar (clean)</translation>
    </message>
    <message>
        <source>E-Gitarre, gedämpft</source>
        <translation>Electric guitar (muted)</translation>
    </message>
    <message>
        <source>E-Gitarre, übersteuert</source>
        <translation>Overdriven guitar</translation>
    </message>
    <message>
        <source>E-Gitarre, stark verzerrt</source>
        <translation>Distortion guitar</translation>
    </message>
    <message>
        <source>Gitarrenflageoletts</source>
        <translation>Guitar harmonics</translation>
    </message>
    <message>
        <source>Kontrabass, gezupft</source>
        <translation>Acoustic bass</translation>
    </message>
    <message>
        <source>E-Bass, gezupft</source>
        <translation>Electric bass (finger)</translation>
    </message>
    <message>
        <source>E-Bass Plektrum</source>
        <translation>Electric bass (pick)</translation>
    </message>
    <message>
        <source>Bundloser Bass</source>
        <translation>Fretless bass</translation>
    </message>
    <message>
        <source>Schlagbass 1</source>
        <translation>Slap bass 1</translation>
    </message>
    <message>
        <source>Schlagbass 2</source>
        <translation>Slap bass 2</translation>
    </message>
    <message>
        <source>Synthesizer-Bass 1</source>
        <translation>Synth bass 1</translation>
    </message>
    <message>
        <source>Synthesizer-Bass 2</source>
        <translation>Synth bass 2</translation>
    </message>
    <message>
        <source>Geige</source>
        <translation>Violin</translation>
    </message>
    <message>
        <source>Bratsche</source>
        <translation>Viola</translation>
    </message>
    <message>
        <source>Cello</source>
        <translation>Cello</translation>
    </message>
    <message>
        <source>Kontrabass, gestrichen</source>
        <translation>Contrabass</translation>
    </message>
    <message>
        <source>Geigen, tremolo</source>
        <translation>Tremolo strings</translation>
    </message>
    <message>
        <source>Geigen, pizzicato</source>
        <translation>Pizzicato strings</translation>
    </message>
    <message>
        <source>Orchesterharfe</source>
        <translation>Orchestral harp</translation>
    </message>
    <message>
        <source>Pauken</source>
        <translation>Timpani</translation>
    </message>
    <message>
        <source>Streicherensemble 1</source>
        <translation>String ensemble 1</translation>
    </message>
    <message>
        <source>Streicherensemble 2</source>
        <translation>String ensemble 2</translation>
    </message>
    <message>
        <source>Synthesizer Strings 1</source>
        <translation>Synth strings 1</translation>
    </message>
    <message>
        <source>Synthesizer Strings 2</source>
        <translation>Synth strings 2</translation>
    </message>
    <message>
        <source>Chor a singend</source>
        <translation>Choir aahs</translation>
    </message>
    <message>
        <source>Stimme o singend</source>
        <translation>Voice oohs</translation>
    </message>
    <message>
        <source>Synthesizerstimme</source>
        <translation>Synth voice</translation>
    </message>
    <message>
        <source>Orchester komplett</source>
        <translation>Orchestra hit</translation>
    </message>
    <message>
        <source>Trompete</source>
        <translation>Trumpet</translation>
    </message>
    <message>
        <source>Posaune</source>
        <translation>Trombone</translation>
    </message>
    <message>
        <source>Tuba</source>
        <translation>Tuba</translation>
    </message>
    <message>
        <source>Gedämpfte Trompete</source>
        <translation>Muted trumpet</translation>
    </message>
    <message>
        <source>Horn</source>
        <translation>French horn</translation>
    </message>
    <message>
        <source>Bläsersatz</source>
        <translation>Brass section</translation>
    </message>
    <message>
        <source>Synthesizer-Bläser 1</source>
        <translation>Synth brass 1</translation>
    </message>
    <message>
        <source>Synthesizer-Bläser 2</source>
        <translation>Synth brass 2</translation>
    </message>
    <message>
        <source>Sopransaxophon</source>
        <translation>Soprano sax</translation>
    </message>
    <message>
        <source>Altsaxophon</source>
        <translation>Alto sax</translation>
    </message>
    <message>
        <source>Tenorsaxophon</source>
        <translation>Tenor sax</translation>
    </message>
    <message>
        <source>Baritonsaxophon</source>
        <translation>Baritone sax</translation>
    </message>
    <message>
        <source>Oboe</source>
        <translation>Oboe</translation>
    </message>
    <message>
        <source>Englisch Horn</source>
        <translation>English horn</translation>
    </message>
    <message>
        <source>Fagott</source>
        <translation>Bassoon</translation>
    </message>
    <message>
        <source>Klarinette</source>
        <translation>Clarinet</translation>
    </message>
    <message>
        <source>Piccolo-Flöte</source>
        <translation>Piccolo</translation>
    </message>
    <message>
        <source>Querflöte</source>
        <translation>Flute</translation>
    </message>
    <message>
        <source>Blockflöte</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <source>Panflöte</source>
        <translation>Pan flute</translation>
    </message>
    <message>
        <source>Flaschenblasen</source>
        <translation>Blown bottle</translation>
    </message>
    <message>
        <source>Shakuhachi</source>
        <translation>Shakuhachi</translation>
    </message>
    <message>
        <source>Pfeifen</source>
        <translation>Whistle</translation>
    </message>
    <message>
        <source>Okarina</source>
        <translation>Ocarina</translation>
    </message>
    <message>
        <source>Lead 1 (Rechteck)</source>
        <translation>Lead 1 (square)</translation>
    </message>
    <message>
        <source>Lead 2 (Sägezahn)</source>
        <translation>Lead 2 (sawtooth)</translation>
    </message>
    <message>
        <source>Lead 3 (caliope lead)</source>
        <translation>Lead 3 (calliope)</translation>
    </message>
    <message>
        <source>Lead 4 (chiff lead)</source>
        <translation>Lead 4 (chiff)</translation>
    </message>
    <message>
        <source>Lead 5 (charang)</source>
        <translation>Lead 5 (charang)</translation>
    </message>
    <message>
        <source>Lead 6 (voice)</source>
        <translation>Lead 6 (voice)</translation>
    </message>
    <message>
        <source>Lead 7 (fifth)</source>
        <translation>Lead 7 (fifths)</translation>
    </message>
    <message>
        <source>Lead 8 (brass+lead)</source>
        <translation>Lead 8 (bass + lead)</translation>
    </message>
    <message>
        <source>Pad 1 (new age)</source>
        <translation>Pad 1 (new age)</translation>
    </message>
    <message>
        <source>Pad 2 (warm)</source>
        <translation>Pad 2 (warm)</translation>
    </message>
    <message>
        <source>Pad 3 (polysynth)</source>
        <translation>Pad 3 (polysynth)</translation>
    </message>
    <message>
        <source>Pad 4 (choir)</source>
        <translation>Pad 4 (choir)</translation>
    </message>
    <message>
        <source>Pad 5 (bowed)</source>
        <translation>Pad 5 (bowed)</translation>
    </message>
    <message>
        <source>Pad 6 (metallic)</source>
        <translation>Pad 6 (metallic)</translation>
    </message>
    <message>
        <source>Pad 7 (halo)</source>
        <translation>Pad 7 (halo)</translation>
    </message>
    <message>
        <source>Pad 8 (sweep)</source>
        <translation>Pad 8 (sweep)</translation>
    </message>
    <message>
        <source>FX 1 (rain)</source>
        <translation>FX 1 (rain)</translation>
    </message>
    <message>
        <source>FX 2 (soundtrack)</source>
        <translation>FX 2 (soundtrack)</translation>
    </message>
    <message>
        <source>FX 3 (crystal)</source>
        <translation>FX 3 (crystal)</translation>
    </message>
    <message>
        <source>FX 4 (atmosphere)</source>
        <translation>FX 4 (atmosphere)</translation>
    </message>
    <message>
        <source>FX 5 (brightness)</source>
        <translation>FX 5 (brightness)</translation>
    </message>
    <message>
        <source>FX 6 (goblins)</source>
        <translation>FX 6 (goblins)</translation>
    </message>
    <message>
        <source>FX 7 (echoes)</source>
        <translation>FX 7 (echoes)</translation>
    </message>
    <message>
        <source>FX 8 (sci-fi)</source>
        <translation>FX 8 (sci-fi)</translation>
    </message>
    <message>
        <source>Sitar</source>
        <translation>Sitar</translation>
    </message>
    <message>
        <source>Banjo</source>
        <translation>Banjo</translation>
    </message>
    <message>
        <source>Shamisen</source>
        <translation>Shamisen</translation>
    </message>
    <message>
        <source>Koto</source>
        <translation>Koto</translation>
    </message>
    <message>
        <source>Kalimba</source>
        <translation>Kalimba</translation>
    </message>
    <message>
        <source>Dudelsack</source>
        <translation>Bagpipe</translation>
    </message>
    <message>
        <source>Fidel (Western-Violine)</source>
        <translation>Fiddle</translation>
    </message>
    <message>
        <source>Shanai</source>
        <translation>Shanai</translation>
    </message>
    <message>
        <source>Tinkle Bell</source>
        <translation>Tinkle bell</translation>
    </message>
    <message>
        <source>Agogo</source>
        <translation>Agogo</translation>
    </message>
    <message>
        <source>Stahltrommeln</source>
        <translation>Steel drums</translation>
    </message>
    <message>
        <source>Klangholz</source>
        <translation>Woodblock</translation>
    </message>
    <message>
        <source>Taiko-Trommel</source>
        <translation>Taiko drum</translation>
    </message>
    <message>
        <source>Melodische Trommel</source>
        <translation>Melodic tom</translation>
    </message>
    <message>
        <source>Synth. Trommel</source>
        <translation>Synth drum</translation>
    </message>
    <message>
        <source>Schließendes Hi-Hat</source>
        <translation>Reverse cymbal</translation>
    </message>
    <message>
        <source>Gitarrenbund-Geräusch</source>
        <translation>Guitar fret noise</translation>
    </message>
    <message>
        <source>Atemgeräusch</source>
        <translation>Breath noise</translation>
    </message>
    <message>
        <source>Brandung</source>
        <translation>Seashore</translation>
    </message>
    <message>
        <source>Vogelgezwitscher</source>
        <translation>Bird tweet</translation>
    </message>
    <message>
        <source>Telefonklingeln</source>
        <translation>Telephone ring</translation>
    </message>
    <message>
        <source>Hubschrauber</source>
        <translation>Helicopter</translation>
    </message>
    <message>
        <source>Applaus</source>
        <translation>Applause</translation>
    </message>
    <message>
        <source>Gewehrschuss</source>
        <translation>Gunshot</translation>
    </message>
</context>
<context>
    <name>CMidiOut</name>
    <message>
        <source>Fehler beim Öffnen von Midi-Ausgabegerät &apos;%1&apos;: </source>
        <translation>Error opening the MIDI output device &apos;%1&apos;: </translation>
    </message>
    <message>
        <source>Gerät nicht vorhanden.</source>
        <translation>Device not present.</translation>
    </message>
    <message>
        <source>Software-Synthesizer</source>
        <translation>Software synthesizer</translation>
    </message>
    <message>
        <source>Fehler: Midi-Ausgabegerät ist nicht geöffnet.</source>
        <translation>Error: MIDI output device is not open.</translation>
    </message>
    <message>
        <source>Fehler beim Senden von Midi-Nachricht: Unerlaubte Länge.</source>
        <translation>Error sending a MIDI message: Invalid length.</translation>
    </message>
    <message>
        <source>Fehler beim Senden von Midi-Nachricht: Ungültiges Kommando (%1).</source>
        <translation>Error sending a MIDI message: Invalid command (%1).</translation>
    </message>
    <message>
        <source>Fehler beim Senden von Midi-Nachricht: %1</source>
        <translation>Error sending a MIDI message: %1</translation>
    </message>
    <message>
        <source>Nachricht nicht angenommen.</source>
        <translation>Message not accepted.</translation>
    </message>
    <message>
        <source>Der MIDI-Dienst des Systems (ALSA-Sequenzer) ist nicht verfügbar.</source>
        <translation>The system&apos;s MIDI service (ALSA sequencer) is not available.</translation>
    </message>
    <message>
        <source>Das Gerät lässt sich nicht öffnen.</source>
        <translation>The device cannot be opened.</translation>
    </message>
    <message>
        <source>Das Gerät nimmt sie nicht an.</source>
        <translation>The device does not accept it.</translation>
    </message>
</context>
<context>
    <name>CMidiParser</name>
    <message>
        <source>Fehler beim Laden der Datei &apos;%1&apos;.</source>
        <translation>Error loading the file &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Ungültige Header-Größe.</source>
        <translation>Invalid header size.</translation>
    </message>
    <message>
        <source>Ungültiges Format. Unterstützt wird nur SMF-0 und SMF-1.</source>
        <translation>Invalid format. Only SMF 0 and SMF 1 are supported.</translation>
    </message>
    <message>
        <source>Kann Track-Anzahl nicht lesen.</source>
        <translation>Cannot read the number of tracks.</translation>
    </message>
    <message>
        <source>Kein Track vorhanden.</source>
        <translation>No track present.</translation>
    </message>
    <message>
        <source>Ungültige Track-Anzahl. Eine SMF-0-Datei hat genau einen Track, diese gibt %1 an.</source>
        <translation>Invalid number of tracks. An SMF 0 file has exactly one track; this one states %1.</translation>
    </message>
    <message>
        <source>Kann zeitliche Auflösung nicht lesen.</source>
        <translation>Cannot read the time resolution.</translation>
    </message>
    <message>
        <source>Ungültiges Zeitformat. Unterstützt werden nur positive Werte für Ticks-per-Quarter-Note (kein SMPTE).</source>
        <translation>Invalid time format. Only positive values for ticks per quarter note are supported (no SMPTE).</translation>
    </message>
    <message>
        <source>Fehler beim Analysieren von Midi-Track %1: </source>
        <translation>Error analysing MIDI track %1: </translation>
    </message>
    <message>
        <source>Länge eines unbekannten Chunks ungültig.</source>
        <translation>Invalid length of an unknown chunk.</translation>
    </message>
    <message>
        <source>Ungültige Header-ID.</source>
        <translation>Invalid header ID.</translation>
    </message>
    <message>
        <source>Kann Track-Länge nicht lesen.</source>
        <translation>Cannot read the track length.</translation>
    </message>
    <message>
        <source>Track-Länge zu klein.</source>
        <translation>Track length too small.</translation>
    </message>
    <message>
        <source>Track-Länge zu groß.</source>
        <translation>Track length too large.</translation>
    </message>
    <message>
        <source>Ungültiges Track-Ende.</source>
        <translation>Invalid end of track.</translation>
    </message>
    <message>
        <source>Ungültige Anzahl von Track-Ende-Markierungen.</source>
        <translation>Invalid number of end-of-track markers.</translation>
    </message>
    <message>
        <source>Ungültiger Delta-Tick-Wert.</source>
        <translation>Invalid delta tick value.</translation>
    </message>
    <message>
        <source>Zeitpunkt des Events liegt jenseits des darstellbaren Bereichs (Summe der Delta-Ticks zu groß).</source>
        <translation>The time of the event lies beyond the range that can be shown (sum of the delta ticks too large).</translation>
    </message>
    <message>
        <source>Kann Event-Kommando-Byte nicht lesen.</source>
        <translation>Cannot read the event command byte.</translation>
    </message>
    <message>
        <source>Ungültiges Event-Kommando-Byte.</source>
        <translation>Invalid event command byte.</translation>
    </message>
    <message>
        <source>Kann Event-Daten-Byte nicht lesen.</source>
        <translation>Cannot read the event data byte.</translation>
    </message>
    <message>
        <source>Ungültige Event-Daten-Bytes.</source>
        <translation>Invalid event data bytes.</translation>
    </message>
    <message>
        <source>Kann Meta-Event-Kommando-Byte nicht lesen.</source>
        <translation>Cannot read the meta event command byte.</translation>
    </message>
    <message>
        <source>Kann Länge von Meta-Event nicht lesen.</source>
        <translation>Cannot read the length of a meta event.</translation>
    </message>
    <message>
        <source>Kann Länge von SysEx-Event nicht lesen.</source>
        <translation>Cannot read the length of a SysEx event.</translation>
    </message>
    <message>
        <source>Länge von Meta-Event ungültig.</source>
        <translation>Invalid length of a meta event.</translation>
    </message>
    <message>
        <source>Länge von SysEx-Event ungültig.</source>
        <translation>Invalid length of a SysEx event.</translation>
    </message>
    <message>
        <source>Fehler beim Analysieren der Midi-Datei: </source>
        <translation>Error analysing the MIDI file: </translation>
    </message>
    <message>
        <source>Datei ist keine Midi-Datei (ungültige Header-ID).</source>
        <translation>The file is not a MIDI file (invalid header ID).</translation>
    </message>
</context>
<context>
    <name>CMidiParserAnalysis</name>
    <message>
        <source>Kanal %1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>Stimme %1</source>
        <translation>Voice %1</translation>
    </message>
    <message>
        <source> (</source>
        <translation> (voice </translation>
    </message>
    <message>
        <source>. Stimme)</source>
        <translation>)</translation>
    </message>
</context>
<context>
    <name>CMidiPerc</name>
    <message>
        <source>Acoustic Bass Drum</source>
        <translation>Acoustic Bass Drum</translation>
    </message>
    <message>
        <source>Bass Drum 1</source>
        <translation>Bass Drum 1</translation>
    </message>
    <message>
        <source>Side Stick</source>
        <translation>Side Stick</translation>
    </message>
    <message>
        <source>Acoustic Snare</source>
        <translation>Acoustic Snare</translation>
    </message>
    <message>
        <source>Hand Clap</source>
        <translation>Hand Clap</translation>
    </message>
    <message>
        <source>Electric Snare</source>
        <translation>Electric Snare</translation>
    </message>
    <message>
        <source>Low Floor Tom</source>
        <translation>Low Floor Tom</translation>
    </message>
    <message>
        <source>Closed High-Hat</source>
        <translation>Closed Hi-Hat</translation>
    </message>
    <message>
        <source>High Floor Tom</source>
        <translation>High Floor Tom</translation>
    </message>
    <message>
        <source>Pedal High-Hat</source>
        <translation>Pedal Hi-Hat</translation>
    </message>
    <message>
        <source>Low Tom</source>
        <translation>Low Tom</translation>
    </message>
    <message>
        <source>Open High-Hat</source>
        <translation>Open Hi-Hat</translation>
    </message>
    <message>
        <source>Low-Mid Tom</source>
        <translation>Low-Mid Tom</translation>
    </message>
    <message>
        <source>High-Mid Tom</source>
        <translation>High-Mid Tom</translation>
    </message>
    <message>
        <source>Crash Cymbal 1</source>
        <translation>Crash Cymbal 1</translation>
    </message>
    <message>
        <source>High Tom</source>
        <translation>High Tom</translation>
    </message>
    <message>
        <source>Ride Cymbal 1</source>
        <translation>Ride Cymbal 1</translation>
    </message>
    <message>
        <source>Chinese Cymbal</source>
        <translation>Chinese Cymbal</translation>
    </message>
    <message>
        <source>Ride Bell</source>
        <translation>Ride Bell</translation>
    </message>
    <message>
        <source>Tambourine</source>
        <translation>Tambourine</translation>
    </message>
    <message>
        <source>Splash Cymbal</source>
        <translation>Splash Cymbal</translation>
    </message>
    <message>
        <source>Cowbell</source>
        <translation>Cowbell</translation>
    </message>
    <message>
        <source>Crash Cymbal 2</source>
        <translation>Crash Cymbal 2</translation>
    </message>
    <message>
        <source>Vibraslap</source>
        <translation>Vibraslap</translation>
    </message>
    <message>
        <source>Ride Cymbal 2</source>
        <translation>Ride Cymbal 2</translation>
    </message>
    <message>
        <source>High Bongo</source>
        <translation>High Bongo</translation>
    </message>
    <message>
        <source>Low Bongo</source>
        <translation>Low Bongo</translation>
    </message>
    <message>
        <source>Mute High Conga</source>
        <translation>Mute High Conga</translation>
    </message>
    <message>
        <source>Open High Conga</source>
        <translation>Open High Conga</translation>
    </message>
    <message>
        <source>Low Conga</source>
        <translation>Low Conga</translation>
    </message>
    <message>
        <source>High Timbale</source>
        <translation>High Timbale</translation>
    </message>
    <message>
        <source>Low Timbale</source>
        <translation>Low Timbale</translation>
    </message>
    <message>
        <source>High Agogo</source>
        <translation>High Agogo</translation>
    </message>
    <message>
        <source>Low Agogo</source>
        <translation>Low Agogo</translation>
    </message>
    <message>
        <source>Cabasa</source>
        <translation>Cabasa</translation>
    </message>
    <message>
        <source>Maracas</source>
        <translation>Maracas</translation>
    </message>
    <message>
        <source>Short Whistle</source>
        <translation>Short Whistle</translation>
    </message>
    <message>
        <source>Long Whistle</source>
        <translation>Long Whistle</translation>
    </message>
    <message>
        <source>Short Guiro</source>
        <translation>Short Guiro</translation>
    </message>
    <message>
        <source>Long Guiro</source>
        <translation>Long Guiro</translation>
    </message>
    <message>
        <source>Claves</source>
        <translation>Claves</translation>
    </message>
    <message>
        <source>High Wood Block</source>
        <translation>High Wood Block</translation>
    </message>
    <message>
        <source>Low Wood Block</source>
        <translation>Low Wood Block</translation>
    </message>
    <message>
        <source>Mute Cuica</source>
        <translation>Mute Cuica</translation>
    </message>
    <message>
        <source>Open Cuica</source>
        <translation>Open Cuica</translation>
    </message>
    <message>
        <source>Mute Triangle</source>
        <translation>Mute Triangle</translation>
    </message>
    <message>
        <source>Open Triangle</source>
        <translation>Open Triangle</translation>
    </message>
</context>
<context>
    <name>CMusicClef</name>
    <message>
        <source>Violin</source>
        <translation>Treble</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alto</translation>
    </message>
    <message>
        <source>Tenor</source>
        <translation>Tenor</translation>
    </message>
    <message>
        <source>Bass</source>
        <translation>Bass</translation>
    </message>
    <message>
        <source>Violinschlüssel</source>
        <translation>Treble clef</translation>
    </message>
    <message>
        <source>Altschlüssel</source>
        <translation>Alto clef</translation>
    </message>
    <message>
        <source>Tenorschlüssel</source>
        <translation>Tenor clef</translation>
    </message>
    <message>
        <source>Bassschlüssel</source>
        <translation>Bass clef</translation>
    </message>
    <message>
        <source>alta (nach oben)</source>
        <translation>alta (upwards)</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>bassa (nach unten)</source>
        <translation>bassa (downwards)</translation>
    </message>
</context>
<context>
    <name>CMusicKey</name>
    <message>
        <source>Ges-Dur / es-Moll (6b)</source>
        <translation>G♭ major / E♭ minor (6♭)</translation>
    </message>
    <message>
        <source>Des-Dur / b-Moll (5b)</source>
        <translation>D♭ major / B♭ minor (5♭)</translation>
    </message>
    <message>
        <source>As-Dur / f-Moll (4b)</source>
        <translation>A♭ major / F minor (4♭)</translation>
    </message>
    <message>
        <source>Es-Dur / c-Moll (3b)</source>
        <translation>E♭ major / C minor (3♭)</translation>
    </message>
    <message>
        <source>B-Dur / g-Moll (2b)</source>
        <translation>B♭ major / G minor (2♭)</translation>
    </message>
    <message>
        <source>F-Dur / d-Moll (1b)</source>
        <translation>F major / D minor (1♭)</translation>
    </message>
    <message>
        <source>C-Dur / a-Moll (kein Vorz.)</source>
        <translation>C major / A minor (no accidentals)</translation>
    </message>
    <message>
        <source>G-Dur / e-Moll (1#)</source>
        <translation>G major / E minor (1♯)</translation>
    </message>
    <message>
        <source>D-Dur / h-Moll (2#)</source>
        <translation>D major / B minor (2♯)</translation>
    </message>
    <message>
        <source>A-Dur / fis-Moll (3#)</source>
        <translation>A major / F♯ minor (3♯)</translation>
    </message>
    <message>
        <source>E-Dur / cis-Moll (4#)</source>
        <translation>E major / C♯ minor (4♯)</translation>
    </message>
    <message>
        <source>H-Dur / gis-Moll (5#)</source>
        <translation>B major / G♯ minor (5♯)</translation>
    </message>
    <message>
        <source>Fis-Dur / dis-Moll (6#)</source>
        <translation>F♯ major / D♯ minor (6♯)</translation>
    </message>
    <message>
        <source>Ges</source>
        <translation>G♭</translation>
    </message>
    <message>
        <source>Des</source>
        <translation>D♭</translation>
    </message>
    <message>
        <source>As</source>
        <translation>A♭</translation>
    </message>
    <message>
        <source>Es</source>
        <translation>E♭</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B♭</translation>
    </message>
    <message>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>D</source>
        <translation>D</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>E</source>
        <translation>E</translation>
    </message>
    <message>
        <source>H</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Fis</source>
        <translation>F♯</translation>
    </message>
    <message>
        <source>es</source>
        <translation>E♭</translation>
    </message>
    <message>
        <source>b</source>
        <translation>B♭</translation>
    </message>
    <message>
        <source>f</source>
        <translation>F</translation>
    </message>
    <message>
        <source>c</source>
        <translation>C</translation>
    </message>
    <message>
        <source>g</source>
        <translation>G</translation>
    </message>
    <message>
        <source>d</source>
        <translation>D</translation>
    </message>
    <message>
        <source>a</source>
        <translation>A</translation>
    </message>
    <message>
        <source>e</source>
        <translation>E</translation>
    </message>
    <message>
        <source>h</source>
        <translation>B</translation>
    </message>
    <message>
        <source>fis</source>
        <translation>F♯</translation>
    </message>
    <message>
        <source>cis</source>
        <translation>C♯</translation>
    </message>
    <message>
        <source>gis</source>
        <translation>G♯</translation>
    </message>
    <message>
        <source>dis</source>
        <translation>D♯</translation>
    </message>
    <message>
        <source>Moll</source>
        <translation>minor</translation>
    </message>
    <message>
        <source>Dur</source>
        <translation>major</translation>
    </message>
    <message>
        <source>%1-%2</source>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>CQuantGuiGroup</name>
    <message>
        <source>Keine Pause</source>
        <translation>No rest</translation>
    </message>
    <message>
        <source>Kleinste Pause</source>
        <translation>Shortest rest</translation>
    </message>
    <message>
        <source>Die kleinste Pause kann nicht kürzer sein als das Raster und wurde angepasst.</source>
        <translation>The shortest rest cannot be shorter than the grid and has been adjusted.</translation>
    </message>
</context>
<context>
    <name>CRatingSettings</name>
    <message>
        <source>Ton sehr sauber treffen</source>
        <translation>Hit the tone very precisely</translation>
    </message>
    <message>
        <source>Ton sauber treffen</source>
        <translation>Hit the tone precisely</translation>
    </message>
    <message>
        <source>Ton treffen</source>
        <translation>Hit the tone</translation>
    </message>
    <message>
        <source>Ton ungefähr treffen</source>
        <translation>Hit the tone roughly</translation>
    </message>
</context>
<context>
    <name>CRecogSettManager</name>
    <message>
        <source>Gesang</source>
        <translation>Singing</translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation>Instrument</translation>
    </message>
</context>
<context>
    <name>CRecordRating</name>
    <message>
        <source>%1 von %2 Sternen</source>
        <translation>%1 of %2 stars</translation>
    </message>
    <message>
        <source>sehr gut</source>
        <translation>very good</translation>
    </message>
    <message>
        <source>gut</source>
        <translation>good</translation>
    </message>
    <message>
        <source>befriedigend</source>
        <translation>satisfactory</translation>
    </message>
    <message>
        <source>ausreichend</source>
        <translation>sufficient</translation>
    </message>
    <message>
        <source>mangelhaft</source>
        <translation>poor</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>CSongDoc</name>
    <message>
        <source>Übestimme</source>
        <translation>Practice voice</translation>
    </message>
    <message>
        <source>Freies Üben</source>
        <translation>Free practice</translation>
    </message>
    <message>
        <source>Meine Aufnahme</source>
        <translation>My recording</translation>
    </message>
</context>
<context>
    <name>CSoundCapture</name>
    <message>
        <source>Fehler beim Öffnen von Sound-Eingabe: &apos;%1&apos; ist kein gültiges Gerät.</source>
        <translation>Error opening the sound input: &apos;%1&apos; is not a valid device.</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen von Sound-Eingabe: Das gewünschte Format (%1, Sample-Rate %2) wird nicht unterstützt.</source>
        <translation>Error opening the sound input: The requested format (%1, sample rate %2) is not supported.</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen von Standard-Sound-Eingabe-Gerät.</source>
        <translation>Error opening the default sound input device.</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen von Sound-Eingabe-Gerät &apos;%1&apos;.</source>
        <translation>Error opening the sound input device &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Fehler beim Lesen Sound-Daten: Aufnahme nicht gestartet.</source>
        <translation>Error reading sound data: Recording not started.</translation>
    </message>
    <message>
        <source>Fehler beim Lesen Sound-Daten: Ungültige Angabe Wave-Pools.</source>
        <translation>Error reading sound data: Invalid wave pools given.</translation>
    </message>
    <message>
        <source>Fehler beim Lesen Sound-Daten: Ungültiger Sample-Bereich.</source>
        <translation>Error reading sound data: Invalid sample range.</translation>
    </message>
    <message>
        <source>Fehler beim Lesen Sound-Ergebnis-Daten: Aufnahme ist noch gestartet.</source>
        <translation>Error reading the sound result data: Recording is still running.</translation>
    </message>
    <message>
        <source>Fehler beim Lesen Sound-Ergebnis-Daten: Keine Daten verfügbar.</source>
        <translation>Error reading the sound result data: No data available.</translation>
    </message>
    <message>
        <source>Fehler beim Lesen Sound-Ergebnis-Daten: Aufnahme ist leer.</source>
        <translation>Error reading the sound result data: Recording is empty.</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen von Sound-Eingabe: Die Audio-Geräte können nicht geladen werden. Die Installation des Programms ist unvollständig.</source>
        <translation>Error opening the sound input: the audio devices cannot be loaded. The program&apos;s installation is incomplete.</translation>
    </message>
</context>
<context>
    <name>CSoundManager</name>
    <message>
        <source>Die Aufnahme kann nicht gestartet werden, weil das Sound-Eingabe-Gerät nicht ordnungsgemäß funktioniert.</source>
        <translation>Recording cannot start, because the sound input device does not work properly.</translation>
    </message>
    <message>
        <source>Die Aufnahme kann nicht gestartet werden, weil das Sound-Eingabe-Gerät nicht ordnungsgemäß funktioniert (keine Zeitbasis).</source>
        <translation>Recording cannot start, because the sound input device does not work properly (no time base).</translation>
    </message>
    <message>
        <source>Die Sound-Eingabe ist ausgefallen. Die Aufnahme wurde beendet; das Aufgenommene bleibt erhalten.</source>
        <translation>The sound input has failed. The recording has ended; what was recorded is kept.</translation>
    </message>
    <message>
        <source>Die Sound-Eingabe ist ausgefallen. Die nächste Aufnahme versucht sie wieder zu öffnen.</source>
        <translation>The sound input has failed. The next recording tries to open it again.</translation>
    </message>
    <message>
        <source>Die Sound-Ausgabe ist ausgefallen. Die Aufnahme wurde beendet; das Aufgenommene bleibt erhalten.</source>
        <translation>The sound output has failed. The recording has ended; what was recorded is kept.</translation>
    </message>
    <message>
        <source>Die Sound-Ausgabe ist ausgefallen. Die Wiedergabe wurde beendet.</source>
        <translation>The sound output has failed. Playing has ended.</translation>
    </message>
</context>
<context>
    <name>CSoundWizard</name>
    <message>
        <source>Fehler: Kann Sound-Datei &apos;%1&apos; nicht laden.</source>
        <translation>Error: Cannot load the sound file &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Fehler: Es wurde keine Sound-Datei angegeben.</source>
        <translation>Error: No sound file was given.</translation>
    </message>
    <message>
        <source>Fehler: Die Sound-Datei &apos;%1&apos; besitzt eine falsche Sample-Rate.</source>
        <translation>Error: The sound file &apos;%1&apos; has a wrong sample rate.</translation>
    </message>
    <message>
        <source>Fehler: Sample-Rate von Wave-Eingabe und Wave-Ausgabe sind unterschiedlich.</source>
        <translation>Error: The sample rates of wave input and wave output differ.</translation>
    </message>
    <message>
        <source>Fehler: Sound-Eingabe läuft noch nicht lange genug.</source>
        <translation>Error: The sound input has not been running long enough yet.</translation>
    </message>
    <message>
        <source>Fehler: Es muss zunächst eine Aufnahme angefertigt werden.</source>
        <translation>Error: A recording must be made first.</translation>
    </message>
    <message>
        <source>Fehler: Die Aufnahme ist stumm, das Mikrofon hat nichts gehört. Prüfen Sie Mikrofon und Eingangslautstärke, und wiederholen Sie die Aufnahme.</source>
        <translation>Error: The recording is silent, the microphone heard nothing. Check the microphone and the input volume, and repeat the recording.</translation>
    </message>
    <message>
        <source>Fehler: Die Sound-Eingabe ist ausgefallen.</source>
        <translation>Error: The sound input has failed.</translation>
    </message>
</context>
<context>
    <name>CSpecImport</name>
    <message>
        <source>Fehler beim Anlegen eines temporären Ordners (&apos;%1&apos;).</source>
        <translation>Error creating a temporary folder (&apos;%1&apos;).</translation>
    </message>
    <message>
        <source>Fehler beim Kopieren der Datei &apos;%1&apos; nach &apos;%2&apos;.</source>
        <translation>Error copying the file &apos;%1&apos; to &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>Fehler beim Lesen des Inhalts der Datei &apos;%1&apos;.</source>
        <translation>Error reading the contents of the file &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Fehler: Die Datei enthält keine einzige Stimme.</source>
        <translation>Error: The file does not hold a single voice.</translation>
    </message>
    <message>
        <source>Fehler: Keine Stimme der Datei enthält eine Note, und der Einzähler ist länger als die Vorlage.</source>
        <translation>Error: No voice of the file holds a note, and the count-in is longer than the template.</translation>
    </message>
    <message>
        <source>Fehler: Die Vorlage dauert %1 Minuten. Erlaubt sind höchstens %2 Minuten.</source>
        <translation>Error: The template lasts %1 minutes. At most %2 minutes are allowed.</translation>
    </message>
    <message>
        <source>Fehler beim Laden der Datei &apos;%1&apos;.</source>
        <translation>Error loading the file &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Die Datei &apos;%1&apos; ist weder eine MIDI-Datei noch eine MusicXML-Datei.</source>
        <translation>The file &apos;%1&apos; is neither a MIDI file nor a MusicXML file.</translation>
    </message>
</context>
<context>
    <name>CTonaris</name>
    <message>
        <source>Fehler beim Laden der tonaris-Bibliothek (&apos;%1&apos;).</source>
        <translation>Error loading the tonaris library (&apos;%1&apos;).</translation>
    </message>
    <message>
        <source>Fehler beim Laden von ini-Datei (&apos;%1&apos;).</source>
        <translation>Error loading the ini file (&apos;%1&apos;).</translation>
    </message>
    <message>
        <source>Fehler: Die tonaris-Bibliothek wurde nicht geladen.</source>
        <translation>Error: The tonaris library has not been loaded.</translation>
    </message>
    <message>
        <source>Die Datei ist beschädigt oder unvollständig und lässt sich nicht lesen (Fehlercode: %1).</source>
        <translation>The file is damaged or incomplete and cannot be read (error code: %1).</translation>
    </message>
    <message>
        <source>Die Datei ist keine MusicXML-Datei (Fehlercode: %1).</source>
        <translation>The file is not a MusicXML file (error code: %1).</translation>
    </message>
    <message>
        <source>Fehler beim Laden der MusicXML-Datei (Fehlercode: %1).</source>
        <translation>Error loading the MusicXML file (error code: %1).</translation>
    </message>
    <message>
        <source>Fehler beim Umwandeln der MusicXML-Datei in eine MIDI-Datei (Fehlercode: %1).</source>
        <translation>Error converting the MusicXML file to a MIDI file (error code: %1).</translation>
    </message>
</context>
<context>
    <name>CTranspGuiGroup</name>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>Des</source>
        <translation>D♭</translation>
    </message>
    <message>
        <source>D</source>
        <translation>D</translation>
    </message>
    <message>
        <source>Es</source>
        <translation>E♭</translation>
    </message>
    <message>
        <source>E</source>
        <translation>E</translation>
    </message>
    <message>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <source>Fis</source>
        <translation>F♯</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>As</source>
        <translation>A♭</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B♭</translation>
    </message>
    <message>
        <source>H</source>
        <translation>B</translation>
    </message>
    <message>
        <source>kleine Sekunde</source>
        <translation>minor second</translation>
    </message>
    <message>
        <source>große Sekunde</source>
        <translation>major second</translation>
    </message>
    <message>
        <source>kleine Terz</source>
        <translation>minor third</translation>
    </message>
    <message>
        <source>große Terz</source>
        <translation>major third</translation>
    </message>
    <message>
        <source>Quarte</source>
        <translation>perfect fourth</translation>
    </message>
    <message>
        <source>Tritonus</source>
        <translation>tritone</translation>
    </message>
    <message>
        <source>%1 (in %2)</source>
        <translation>%1 (in %2)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>CWaveFileIO</name>
    <message>
        <source>Fehler: Kein Wave-Pool 0 angegeben.</source>
        <translation>Error: No wave pool 0 given.</translation>
    </message>
    <message>
        <source>Fehler: Größe von Wave-Pool 0 und 1 sind unterschiedlich.</source>
        <translation>Error: Wave pools 0 and 1 differ in size.</translation>
    </message>
    <message>
        <source>Fehler: Die Datei &apos;%1&apos; konnte nicht geöffnet werden.</source>
        <translation>Error: The file &apos;%1&apos; could not be opened.</translation>
    </message>
    <message>
        <source>Fehler: Die Datei &apos;%1&apos; konnte nicht vollständig geschrieben werden.</source>
        <translation>Error: The file &apos;%1&apos; could not be written completely.</translation>
    </message>
    <message>
        <source>Fehler: WAV-Import wird nur auf Win-Plattform unterstützt.</source>
        <translation>Error: WAV import is supported on Windows only.</translation>
    </message>
</context>
<context>
    <name>CWavePool</name>
    <message>
        <source>linken und rechten Kanal mitteln</source>
        <translation>average the left and right channels</translation>
    </message>
    <message>
        <source>linken Kanal übernehmen</source>
        <translation>take the left channel</translation>
    </message>
    <message>
        <source>rechten Kanal übernehmen</source>
        <translation>take the right channel</translation>
    </message>
    <message>
        <source>linken und rechten Kanal subtrahieren</source>
        <translation>subtract the left and right channels</translation>
    </message>
</context>
<context>
    <name>ClavWidget</name>
    <message>
        <source>Halte-Pedal: %1-Taste</source>
        <translation>Sustain pedal: %1 key</translation>
    </message>
    <message>
        <source>Tonhöhe außerhalb des Erkennungsbereichs.
Einstellbar unter &apos;Optimierung Erkennung&apos; in der Sound-Leiste.</source>
        <translation>Pitch outside the recognition range.
Adjustable under &apos;Optimize Recognition&apos; in the Sound Bar.</translation>
    </message>
</context>
<context>
    <name>Claviature</name>
    <message>
        <source>Taste: %1 (%2)</source>
        <translation>Key: %1 (%2)</translation>
    </message>
    <message>
        <source>Midi-Nr: %1</source>
        <translation>MIDI no.: %1</translation>
    </message>
    <message>
        <source>Halte-Pedal: %1-Taste verwenden.</source>
        <translation>Sustain pedal: use the %1 key.</translation>
    </message>
</context>
<context>
    <name>CompletenessWidget</name>
    <message>
        <source>Komplett: %1 / %2</source>
        <translation>Complete: %1 / %2</translation>
    </message>
    <message>
        <source>Komplett: %1 %</source>
        <translation>Complete: %1 %</translation>
    </message>
</context>
<context>
    <name>CourseUserAddDlg</name>
    <message>
        <source>Benutzer hinzufügen</source>
        <translation>Add User</translation>
    </message>
    <message>
        <source>&amp;Name des neuen Benutzers:</source>
        <translation>&amp;Name of the new user:</translation>
    </message>
</context>
<context>
    <name>CourseUserImportDlg</name>
    <message>
        <source>Übungsstand importieren</source>
        <translation>Import Exercise Progress</translation>
    </message>
    <message>
        <source>Die Datei enthält den Übungsstand eines Benutzers &lt;b&gt;&apos;_USER_&apos;&lt;/b&gt;, dieser Benutzer existiert auf diesem Computer aber bereits.</source>
        <translation>The file holds the exercise progress of a user &lt;b&gt;&apos;_USER_&apos;&lt;/b&gt;, but this user already exists on this computer.</translation>
    </message>
    <message>
        <source>&amp;Neuer Benutzername für den Import:</source>
        <translation>&amp;New user name for the import:</translation>
    </message>
</context>
<context>
    <name>CourseUserRenameDlg</name>
    <message>
        <source>Benutzer umbenennen</source>
        <translation>Rename User</translation>
    </message>
    <message>
        <source>&amp;Neuer Name des Benutzers:</source>
        <translation>&amp;New name of the user:</translation>
    </message>
</context>
<context>
    <name>CourseVarrelCellWidget</name>
    <message>
        <source>&amp;Übung zurücksetzen</source>
        <translation>&amp;Reset Exercise</translation>
    </message>
    <message>
        <source>Setzt Inhalt und Bewertung dieser Übung zurück</source>
        <translation>Resets the contents and the rating of this exercise</translation>
    </message>
    <message>
        <source>unbearbeitet</source>
        <translation>not started</translation>
    </message>
    <message>
        <source>&lt;br&gt;(Übung ist gerade geöffnet)</source>
        <translation>&lt;br&gt;(exercise is open now)</translation>
    </message>
    <message>
        <source>Übung %1</source>
        <translation>Exercise %1</translation>
    </message>
    <message>
        <source>(geöffnet)</source>
        <translation>(open)</translation>
    </message>
    <message>
        <source>dd-MMM-yy</source>
        <translation>dd-MMM-yy</translation>
    </message>
</context>
<context>
    <name>CourseVarrelDlg</name>
    <message>
        <source>Kurs zum Blatt-Singen</source>
        <translation>Sight-Singing Course</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Velmora - Begleitkurs zum Buch&lt;/h2&gt;</source>
        <translation>&lt;h2&gt;Velmora - Companion Course to the Book&lt;/h2&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Dieser Kurs ergänzt das Buch&lt;br&gt;&lt;a href=&quot;_LINK_&quot;&gt;Velmora&lt;/a&gt;, mit&lt;br&gt;dem Sie Schritt für Schritt das&lt;br&gt;&lt;b&gt;Notenlesen&lt;/b&gt; und &lt;b&gt;Blatt-Singen&lt;/b&gt;&lt;br&gt;erlernen können.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;This course accompanies the book&lt;br&gt;&lt;a href=&quot;_LINK_&quot;&gt;Velmora&lt;/a&gt;, which&lt;br&gt;teaches you &lt;b&gt;reading music&lt;/b&gt;&lt;br&gt;and &lt;b&gt;sight-singing&lt;/b&gt;&lt;br&gt;step by step.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;&lt;a href=&quot;_LINK_&quot;&gt;Demoseiten&lt;/a&gt;&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;&lt;a href=&quot;_LINK_&quot;&gt;Sample pages&lt;/a&gt;&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Benutzer:</source>
        <translation>&amp;User:</translation>
    </message>
    <message>
        <source>Klicken Sie auf eine Übung, um sie zu starten.</source>
        <translation>Click an exercise to start it.</translation>
    </message>
    <message>
        <source>Sie können beliebig viele Benutzer anlegen;
für jeden wird ein kompletter Übungsstand gespeichert.</source>
        <translation>You can add as many users as you like;
a complete exercise progress is stored for each one.</translation>
    </message>
    <message>
        <source>Neuen Benutzer hinzufügen</source>
        <translation>Add a new user</translation>
    </message>
    <message>
        <source>Benutzer löschen</source>
        <translation>Delete the user</translation>
    </message>
    <message>
        <source>Benutzer umbenennen</source>
        <translation>Rename the user</translation>
    </message>
    <message>
        <source>Übungsstand des aktuellen Benutzers als Datei exportieren
(-&gt; Datensicherung, Mitnehmen zum Lehrer, ...)</source>
        <translation>Export the current user&apos;s exercise progress to a file
(-&gt; backup, taking it to your teacher, ...)</translation>
    </message>
    <message>
        <source>Übungsstand aus Datei importieren
(erzeugt neuen Benutzer)</source>
        <translation>Import exercise progress from a file
(creates a new user)</translation>
    </message>
    <message>
        <source>Anzahl der bearbeiteten Übungen</source>
        <translation>Number of exercises done</translation>
    </message>
    <message>
        <source>Gesamtbewertung aller bearbeiteten Übungen (Durchschnitt).
0 bis %1 Sterne.</source>
        <translation>Overall rating of all exercises done (average).
0 to %1 stars.</translation>
    </message>
    <message>
        <source>Gesamtbewertung aller bearbeiteten Übungen (Durchschnitt).
Note %1 bis %2.</source>
        <translation>Overall rating of all exercises done (average).
Grade %1 to %2.</translation>
    </message>
    <message>
        <source>Übungsinhalt</source>
        <translation>Exercise content</translation>
    </message>
    <message>
        <source> Buchseite </source>
        <translation> Book page </translation>
    </message>
    <message>
        <source>Übungen</source>
        <translation>Exercises</translation>
    </message>
    <message>
        <source>Benutzer hinzufügen</source>
        <translation>Add User</translation>
    </message>
    <message>
        <source>Benutzer &apos;%1&apos; inklusive zugehörigem Übungsstand löschen?</source>
        <translation>Delete the user &apos;%1&apos; with all of their exercise progress?</translation>
    </message>
    <message>
        <source>Übungsstand exportieren</source>
        <translation>Export Exercise Progress</translation>
    </message>
    <message>
        <source>&lt;p&gt;Bitte wählen Sie die Datei, in die Sie den Übungsstand von Benutzer &apos;%1&apos; exportieren möchten.&lt;/p&gt;&lt;p&gt;Benötigter Speicherplatz: &lt;b&gt;%2 MB&lt;/b&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Please choose the file to export the exercise progress of the user &apos;%1&apos; to.&lt;/p&gt;&lt;p&gt;Space needed: &lt;b&gt;%2 MB&lt;/b&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Übungsstand importieren</source>
        <translation>Import Exercise Progress</translation>
    </message>
    <message>
        <source>Übungsstand</source>
        <translation>Course Progress</translation>
    </message>
</context>
<context>
    <name>DesktopOpen</name>
    <message>
        <source>Kein Programm konnte diese Datei öffnen:
%1</source>
        <translation>No program could open this file:
%1</translation>
    </message>
    <message>
        <source>Kein Programm konnte diese Adresse öffnen:
%1</source>
        <translation>No program could open this address:
%1</translation>
    </message>
    <message>
        <source>Der Desktop kennt kein Programm dafür, oder es ließ sich nicht starten.</source>
        <translation>The desktop knows no program for it, or it could not be started.</translation>
    </message>
</context>
<context>
    <name>DisplayWidget</name>
    <message>
        <source>&amp;Klaviatur (Hintergrund)</source>
        <translation>Key&amp;board (background)</translation>
    </message>
    <message>
        <source>Okta&amp;vtrenner:</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Octave separators:</translation>
    </message>
    <message>
        <source>&amp;Tonhöhenkurve</source>
        <translation>&amp;Pitch curve</translation>
    </message>
    <message>
        <source>Geglättete K&amp;urve:</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Smoothed curve:</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
    <message>
        <source>dünn</source>
        <translation>thin</translation>
    </message>
    <message>
        <source>dick</source>
        <translation>thick</translation>
    </message>
    <message>
        <source>&amp;Halbtöne</source>
        <translation>&amp;Semitones</translation>
    </message>
    <message>
        <source>&amp;Bewertung:</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Rating:</translation>
    </message>
    <message>
        <source>ohne</source>
        <translation>none</translation>
    </message>
    <message>
        <source>zweifarbig</source>
        <translation>two colours</translation>
    </message>
    <message>
        <source>Farbverlauf</source>
        <translation>colour gradient</translation>
    </message>
    <message>
        <source>&amp;Notenbild</source>
        <translation>Notat&amp;ion</translation>
    </message>
    <message>
        <source>L&amp;inien:</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Lines:</translation>
    </message>
    <message>
        <source>N&amp;oten:</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Notes:</translation>
    </message>
    <message>
        <source>&amp;Gleiche Werte</source>
        <translation>E&amp;qual values</translation>
    </message>
    <message>
        <source>Be&amp;wertung:</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Rating:</translation>
    </message>
    <message>
        <source>Mischfarbe</source>
        <translation>mixed colour</translation>
    </message>
    <message>
        <source>&amp;Metrum</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Metre</translation>
    </message>
    <message>
        <source>&amp;Schläge:</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Beats:</translation>
    </message>
    <message>
        <source>Taktst&amp;riche</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Bar lines</translation>
    </message>
    <message>
        <source>Takt&amp;zahlen</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Bar numbers</translation>
    </message>
    <message>
        <source>&amp;Liedtext</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Lyrics</translation>
    </message>
    <message>
        <source>&amp;Farbige Hervorhebung</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Coloured highlight</translation>
    </message>
    <message>
        <source>S&amp;chriftgröße:</source>
        <translation>Font si&amp;ze:</translation>
    </message>
    <message>
        <source>Stimm&amp;e:</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Voice:</translation>
    </message>
    <message>
        <source>Lücken &amp;auffüllen</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Fill gaps</translation>
    </message>
    <message>
        <source>sehr klein</source>
        <translation>very small</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>small</translation>
    </message>
    <message>
        <source>mittel</source>
        <translation>medium</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>large</translation>
    </message>
    <message>
        <source>sehr groß</source>
        <translation>very large</translation>
    </message>
    <message>
        <source>Schema (Liste von häufig benötigten Einstellungen).
Wenn Sie ein Schema wählen, ändern Sie dadurch alle restlichen
Einstellungen im Fenster &apos;Anzeige&apos;. Sie können auch eigene Schemas
erstellen und diese dann auch in anderen Projekten verwenden.</source>
        <translation>Profile (a list of settings often needed).
Choosing a profile changes all the other settings
in the &apos;Display&apos; window. You can also create your own profiles
and use them in other projects as well.</translation>
    </message>
    <message>
        <source>Schema (Änderung setzt alle Einstellungen in diesem Fenster um)</source>
        <translation>Profile (a change resets all the settings in this window)</translation>
    </message>
    <message>
        <source>Neues Schema hinzufügen (Speicherung projektübergreifend)</source>
        <translation>Add a new profile (stored for all projects)</translation>
    </message>
    <message>
        <source>Schema löschen</source>
        <translation>Delete the profile</translation>
    </message>
    <message>
        <source>Dieses Element ein-/ausblenden. Details durch Aufklappen (rechts).</source>
        <translation>Show/hide this element. Details by expanding it (right).</translation>
    </message>
    <message>
        <source>Diesen Abschnitt auf- und zuklappen</source>
        <translation>Expand and collapse this section</translation>
    </message>
    <message>
        <source>Sichtbarkeit Klaviatur (Hintergrund)</source>
        <translation>Visibility of the keyboard (background)</translation>
    </message>
    <message>
        <source>Sichtbarkeit Oktavtrenner</source>
        <translation>Visibility of the octave separators</translation>
    </message>
    <message>
        <source>Sichtbarkeit Tonhöhenkurve</source>
        <translation>Visibility of the pitch curve</translation>
    </message>
    <message>
        <source>Bestimmt, ob und wie die geglättete Tonhöhenkurve angezeigt wird.
Mehr zur Glättung erfahren Sie, wenn Sie den Mauszeiger in das
Fenster &apos;Tonhöhe und Bewertung&apos; bewegen, und in der Sound-Leiste
unter &apos;Optimierung Erkennung&apos;.</source>
        <translation>Sets whether and how the smoothed pitch curve is shown.
To learn more about smoothing, move the mouse pointer into the
&apos;Pitch and Rating&apos; window, and see &apos;Optimize Recognition&apos;
in the Sound Bar.</translation>
    </message>
    <message>
        <source>Geglättete Tonhöhenkurve anzeigen? Mehr im Fenster &apos;Tonhöhe und Bewertung&apos; und Sound-Leiste, &apos;Optimierung Erkennung&apos;.</source>
        <translation>Show the smoothed pitch curve? More in the &apos;Pitch and Rating&apos; window and the Sound Bar, &apos;Optimize Recognition&apos;.</translation>
    </message>
    <message>
        <source>Sichtbarkeit Halbtöne</source>
        <translation>Visibility of the semitones</translation>
    </message>
    <message>
        <source>Bestimmt, ob und wie die Bewertung der Halbtöne angezeigt wird.
Die Toleranz bei der Bewertung können Sie einstellen im Fenster
&apos;Tonhöhe und Bewertung&apos;.</source>
        <translation>Sets whether and how the rating of the semitones is shown.
You can set the tolerance of the rating in the
&apos;Pitch and Rating&apos; window.</translation>
    </message>
    <message>
        <source>Bestimmt, ob und wie die Bewertung der Halbtöne angezeigt wird. Mehr im Fenster &apos;Tonhöhe und Bewertung&apos;.</source>
        <translation>Sets whether and how the rating of the semitones is shown. More in the &apos;Pitch and Rating&apos; window.</translation>
    </message>
    <message>
        <source>Sichtbarkeit Notenlinien</source>
        <translation>Visibility of the staff lines</translation>
    </message>
    <message>
        <source>Sichtbarkeit Noten</source>
        <translation>Visibility of the notes</translation>
    </message>
    <message>
        <source>Gleiche Werte für beide Intensitäten</source>
        <translation>Equal values for both intensities</translation>
    </message>
    <message>
        <source>Bestimmt, ob und wie die Bewertung im Notenbild angezeigt wird
(Gesamtbewertung jedes Solltons).
Die Toleranz bei der Bewertung können Sie einstellen im Fenster
&apos;Tonhöhe und Bewertung&apos;.</source>
        <translation>Sets whether and how the rating is shown in the notation
(overall rating of each target tone).
You can set the tolerance of the rating in the
&apos;Pitch and Rating&apos; window.</translation>
    </message>
    <message>
        <source>Bestimmt, ob und wie die Bewertung (komplette Solltöne) im Notenbild angezeigt wird. Mehr im Fenster &apos;Tonhöhe und Bewertung&apos;.</source>
        <translation>Sets whether and how the rating (whole target tones) is shown in the notation. More in the &apos;Pitch and Rating&apos; window.</translation>
    </message>
    <message>
        <source>Sichtbarkeit Taktschläge</source>
        <translation>Visibility of the beats</translation>
    </message>
    <message>
        <source>Taktstriche anzeigen
(Intensität wird bestimmt durch Klaviatur und Notenlinien).
Beeinflusst auch die dargestellten Vorzeichen im Notenbild.</source>
        <translation>Show bar lines
(their intensity follows the keyboard and the staff lines).
Also affects the accidentals shown in the notation.</translation>
    </message>
    <message>
        <source>Taktstriche anzeigen (Intensität -&gt; Klaviatur, Notenlinien)</source>
        <translation>Show bar lines (intensity -&gt; keyboard, staff lines)</translation>
    </message>
    <message>
        <source>Taktzahlen anzeigen</source>
        <translation>Show bar numbers</translation>
    </message>
    <message>
        <source>Sichtbarkeit Liedtext</source>
        <translation>Visibility of the lyrics</translation>
    </message>
    <message>
        <source>Aktive Silbe farbig hervorheben?</source>
        <translation>Highlight the active syllable in colour?</translation>
    </message>
    <message>
        <source>Schriftgröße des Liedtexts</source>
        <translation>Font size of the lyrics</translation>
    </message>
    <message>
        <source>Stimme, deren Liedtext angezeigt wird</source>
        <translation>Voice whose lyrics are shown</translation>
    </message>
    <message>
        <source>Wenn aktiviert, werden Lücken im Liedtext der obigen Stimme
aus anderen Stimmen aufgefüllt, wenn möglich.
In miradon-Dateien wird der Liedtext oft &quot;schlampig&quot; in verschiedenen
Ausschnitten an unterschiedliche Stimmen geheftet, diese Option ist zur
automatischen Korrektur gedacht.</source>
        <translation>When on, gaps in the lyrics of the voice above are filled
from other voices where possible.
In MusicXML files the lyrics are often attached &quot;sloppily&quot; to different
voices in different sections; this option is meant to correct
that automatically.</translation>
    </message>
    <message>
        <source>Lücken im Liedtext (der gewählten Stimme) durch andere Stimmen auffüllen</source>
        <translation>Fill gaps in the lyrics (of the chosen voice) from other voices</translation>
    </message>
    <message>
        <source>Kursübung</source>
        <translation>Course exercise</translation>
    </message>
    <message>
        <source>Diese Option kann erst umgeschaltet werden, wenn Sie alle Töne richtig gesungen haben.</source>
        <translation>This option can be switched only after you have sung all tones correctly.</translation>
    </message>
    <message>
        <source>Schema überschreiben</source>
        <translation>Overwrite Profile</translation>
    </message>
    <message>
        <source>Schema &apos;%1&apos; überschreiben?</source>
        <translation>Overwrite the profile &apos;%1&apos;?</translation>
    </message>
    <message>
        <source>Schema &apos;%1&apos; löschen?</source>
        <translation>Delete the profile &apos;%1&apos;?</translation>
    </message>
</context>
<context>
    <name>DocDurationDlg</name>
    <message>
        <source>Aufnahmedauer</source>
        <translation>Recording Length</translation>
    </message>
    <message>
        <source>&amp;Aufnahmedauer beim freien Üben:</source>
        <translation>&amp;Recording length in free practice:</translation>
    </message>
    <message>
        <source>Minuten</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>Die Aufnahme beim freien Üben ist als &lt;b&gt;Endlosband&lt;/b&gt; zu verstehen, d.h. wenn die Aufnahme am Ende angekommen ist, beginnt sie wieder von vorne. Die Länge dieses Bandes können Sie hier einstellen.</source>
        <translation>In free practice the recording works like an &lt;b&gt;endless tape&lt;/b&gt;: when the recording reaches its end, it starts again from the beginning. Here you can set the length of this tape.</translation>
    </message>
    <message>
        <source>Verkleinerung der Dauer löscht den rechten Teil der bestehenden Aufnahme.

Fortfahren?</source>
        <translation>Shortening the length deletes the right-hand part of the existing recording.

Continue?</translation>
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
        <translation>Scroll: drag the bar.  Zoom: drag the bar&apos;s edges (also with %1).</translation>
    </message>
    <message>
        <source>[Standardgerät]</source>
        <translation>[Default device]</translation>
    </message>
    <message>
        <source>sorvt</source>
        <translation>sorvt</translation>
    </message>
    <message>
        <source>Sorvanta-Projekte</source>
        <translation>Sorvanta projects</translation>
    </message>
    <message>
        <source>sorvtc</source>
        <translation>sorvtc</translation>
    </message>
    <message>
        <source>Sorvanta-Kurse</source>
        <translation>Sorvanta courses</translation>
    </message>
    <message>
        <source>1/2: Üben mit Vorlage</source>
        <translation>1/2: Practice with a template</translation>
    </message>
    <message>
        <source>2/2: Freies Üben</source>
        <translation>2/2: Free practice</translation>
    </message>
    <message>
        <source>https://www.miradon-software.com/sorvanta/videos/de</source>
        <translation>https://www.miradon-software.com/sorvanta/videos/en</translation>
    </message>
    <message>
        <source>Sorvanta-Team (Programm)
Sorvanta-Team (miradon-Import)
Sorvanta-Team (Blatt-Sing-Kurs)</source>
        <translation>The Sorvanta team (program)
The Sorvanta team (miradon import)
The Sorvanta team (sight-singing course)</translation>
    </message>
    <message>
        <source>&lt;p&gt;zlib: &amp;copy; &lt;a href=&quot;https://zlib.net&quot;&gt;zlib.net&lt;/a&gt; Jean-loup Gailly, Mark Adler&lt;/p&gt;&lt;p&gt;QuaZIP: &amp;copy; &lt;a href=&quot;https://github.com/stachenov/quazip&quot;&gt;github.com/stachenov/quazip&lt;/a&gt; Sergey A. Tachenov und die QuaZIP-Entwickler (LGPL 2.1)&lt;/p&gt;&lt;p&gt;RtMidi: &amp;copy; &lt;a href=&quot;https://www.music.mcgill.ca/~gary/rtmidi/&quot;&gt;www.music.mcgill.ca/~gary/rtmidi&lt;/a&gt; Gary P. Scavone&lt;/p&gt;&lt;p&gt;FluidSynth: &amp;copy; &lt;a href=&quot;https://www.fluidsynth.org&quot;&gt;www.fluidsynth.org&lt;/a&gt; Peter Hanappe und die FluidSynth-Entwickler (LGPL 2.1)&lt;/p&gt;&lt;p&gt;FluidR3_GM Soundfont: &amp;copy; Frank Wen (MIT-Lizenz)&lt;/p&gt;&lt;p&gt;Symbole (Breeze-Icons): &amp;copy; &lt;a href=&quot;https://invent.kde.org/frameworks/breeze-icons&quot;&gt;invent.kde.org/frameworks/breeze-icons&lt;/a&gt; KDE (LGPL 3)&lt;/p&gt;&lt;p&gt;Beispieldateien&lt;br&gt;Stille Nacht: F. X. Gruber, J. Mohr, J. F. Young&lt;br&gt;Ode an die Freude: L. van Beethoven, F. Schiller, H. van Dyke&lt;br&gt;Hänschen klein: Volksweise, F. Wiedemann&lt;br&gt;Melodien und Texte gemeinfrei&lt;br&gt;Bearbeitungen: Sorvanta-Team&lt;/p&gt;&lt;p&gt;Siehe Handbuch (Danksagung) für Details.&lt;/p&gt;</source>
        <translation>&lt;p&gt;zlib: &amp;copy; &lt;a href=&quot;https://zlib.net&quot;&gt;zlib.net&lt;/a&gt; Jean-loup Gailly, Mark Adler&lt;/p&gt;&lt;p&gt;QuaZIP: &amp;copy; &lt;a href=&quot;https://github.com/stachenov/quazip&quot;&gt;github.com/stachenov/quazip&lt;/a&gt; Sergey A. Tachenov and the QuaZIP developers (LGPL 2.1)&lt;/p&gt;&lt;p&gt;RtMidi: &amp;copy; &lt;a href=&quot;https://www.music.mcgill.ca/~gary/rtmidi/&quot;&gt;www.music.mcgill.ca/~gary/rtmidi&lt;/a&gt; Gary P. Scavone&lt;/p&gt;&lt;p&gt;FluidSynth: &amp;copy; &lt;a href=&quot;https://www.fluidsynth.org&quot;&gt;www.fluidsynth.org&lt;/a&gt; Peter Hanappe and the FluidSynth developers (LGPL 2.1)&lt;/p&gt;&lt;p&gt;FluidR3_GM soundfont: &amp;copy; Frank Wen (MIT licence)&lt;/p&gt;&lt;p&gt;Icons (Breeze icons): &amp;copy; &lt;a href=&quot;https://invent.kde.org/frameworks/breeze-icons&quot;&gt;invent.kde.org/frameworks/breeze-icons&lt;/a&gt; KDE (LGPL 3)&lt;/p&gt;&lt;p&gt;Example files&lt;br&gt;Silent Night: F. X. Gruber, J. Mohr, J. F. Young&lt;br&gt;Ode to Joy: L. van Beethoven, F. Schiller, H. van Dyke&lt;br&gt;Lightly Row: traditional&lt;br&gt;Melodies and words in the public domain&lt;br&gt;Arrangements: the Sorvanta team&lt;/p&gt;&lt;p&gt;See the manual (Acknowledgements) for details.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>InfoDlg</name>
    <message>
        <source>&lt;a href=&quot;LINK&quot;&gt;Mehr&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;LINK&quot;&gt;More&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Dateiversionen&lt;/b&gt;</source>
        <translation>&lt;b&gt;File versions&lt;/b&gt;</translation>
    </message>
    <message>
        <source>In die Zwischenablage kopieren</source>
        <translation>Copy to the clipboard</translation>
    </message>
    <message>
        <source>&amp;Kopieren</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Dateiversionen</source>
        <translation>&amp;File versions</translation>
    </message>
    <message>
        <source>&amp;Versionsgeschichte</source>
        <translation>&amp;Version history</translation>
    </message>
    <message>
        <source>Über %1</source>
        <translation>About %1</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Autor(en)&lt;/b&gt;&lt;br&gt;_AUTHORS_&lt;/p&gt;&lt;p&gt;&lt;b&gt;Herausgeber&lt;/b&gt;&lt;br&gt;miradon software&lt;br&gt;&lt;a href=&quot;https://www.miradon-software.com&quot;&gt;www.miradon-software.com&lt;/a&gt;&lt;br&gt;info@miradon-software.com&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Author(s)&lt;/b&gt;&lt;br&gt;_AUTHORS_&lt;/p&gt;&lt;p&gt;&lt;b&gt;Publisher&lt;/b&gt;&lt;br&gt;miradon software&lt;br&gt;&lt;a href=&quot;https://www.miradon-software.com&quot;&gt;www.miradon-software.com&lt;/a&gt;&lt;br&gt;info@miradon-software.com&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Wir danken für die Bereitstellung folgender Software:&lt;/b&gt;&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;We thank the makers of the following software:&lt;/b&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>&amp;Rechtliche Hinweise</source>
        <translation>&amp;Legal notes</translation>
    </message>
</context>
<context>
    <name>LanguageDlg</name>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>&amp;Sprache:</source>
        <translation>&amp;Language:</translation>
    </message>
    <message>
        <source>Eine Änderung wirkt sich erst nach &lt;b&gt;Neustart des Programms&lt;/b&gt; aus.</source>
        <translation>A change takes effect only after the &lt;b&gt;program is restarted&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>[Automatisch]</source>
        <translation>[Automatic]</translation>
    </message>
</context>
<context>
    <name>MagnifierWidget</name>
    <message>
        <source>Lupe.
Zoom: Mausrad (+ %1/%2).
Die Ansicht der Lupe entspricht den
Einstellungen im FREIEN Übemodus.</source>
        <translation>Magnifier.
Zoom: mouse wheel (+ %1/%2).
The magnifier&apos;s view follows the
settings of the FREE practice mode.</translation>
    </message>
    <message>
        <source>Lupe. Zoom: Mausrad (+ %1/%2).</source>
        <translation>Magnifier. Zoom: mouse wheel (+ %1/%2).</translation>
    </message>
    <message>
        <source>Verkleinern (Zeitachse)</source>
        <translation>Zoom out (time axis)</translation>
    </message>
    <message>
        <source>Verkleinern (Tonhöhenachse)</source>
        <translation>Zoom out (pitch axis)</translation>
    </message>
    <message>
        <source>Vergrößern (Zeitachse)</source>
        <translation>Zoom in (time axis)</translation>
    </message>
    <message>
        <source>Vergrößern (Tonhöhenachse)</source>
        <translation>Zoom in (pitch axis)</translation>
    </message>
    <message>
        <source>Lupen-Zoom (Zeitachse)</source>
        <translation>Magnifier zoom (time axis)</translation>
    </message>
    <message>
        <source>Lupen-Zoom (Tonhöhenachse)</source>
        <translation>Magnifier zoom (pitch axis)</translation>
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
        <translation>Imports a MusicXML or MIDI file as practice template (into the current project)</translation>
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
        <translation>Tone Rating &amp;Bar</translation>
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
        <translation>O&amp;verall Rating</translation>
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
        <source>Macht alle ausgeschalteten Hinweisdialoge (&quot;nicht mehr anzeigen&quot;) wieder sichtbar</source>
        <translation>Shows every hint dialog that was switched off (&quot;don&apos;t show again&quot;) again</translation>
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
        <translation>Change the program&apos;s language</translation>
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
        <translation>Shows the help&apos;s table of contents</translation>
    </message>
    <message>
        <source>&amp;Stichwortsuche</source>
        <translation>&amp;Index</translation>
    </message>
    <message>
        <source>Zeigt die Stichwortsuche (Index) der Hilfe an</source>
        <translation>Shows the help&apos;s index</translation>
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
        <source>Los geht&apos;s: &amp;Freies Üben</source>
        <translation>Getting Started: &amp;Free Practice</translation>
    </message>
    <message>
        <source>Zeigt Einführung zum freien Üben an</source>
        <translation>Shows the introduction to free practice</translation>
    </message>
    <message>
        <source>Los geht&apos;s: Üben mit &amp;Vorlage</source>
        <translation>Getting Started: Practice with &amp;Template</translation>
    </message>
    <message>
        <source>Zeigt Einführung zum Üben mit Vorlage an</source>
        <translation>Shows the introduction to practice with a template</translation>
    </message>
    <message>
        <source>Los geht&apos;s: &amp;Blatt-Sing-Kurs</source>
        <translation>Getting Started: &amp;Sight-Singing Course</translation>
    </message>
    <message>
        <source>Zeigt Einführung zum Blatt-Sing-Kurs an</source>
        <translation>Shows the introduction to the sight-singing course</translation>
    </message>
    <message>
        <source>Übevorlage (&amp;miradon/Midi-Datei) suchen</source>
        <translation>Finding Practice Templates (&amp;MusicXML/MIDI Files)</translation>
    </message>
    <message>
        <source>Zeigt Hilfe, wo Sie nach Übevorlagen (miradon- und Midi-Dateien) suchen können</source>
        <translation>Shows where to look for practice templates (MusicXML and MIDI files)</translation>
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
        <translation>A&amp;uto</translation>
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
        <translation>Rating.
Overall rating of all tones (grade %1 to %2).
Tones of the exercise that have not been sung yet
count as grade %3 (-&gt; completeness, left).</translation>
    </message>
    <message>
        <source>Bewertung.
Gesamtbewertung über alle Töne (0 bis %1 Sterne).
Töne der Übung, die noch nicht gesungen wurden,
gehen dabei als 0 Sterne ein (-&gt; Vollständigkeit, links).</source>
        <translation>Rating.
Overall rating of all tones (0 to %1 stars).
Tones of the exercise that have not been sung yet
count as 0 stars (-&gt; completeness, left).</translation>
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
        <translation>Rating.
Overall rating of all tones (grade %1 to %2).
It counts only the tones that the recording
already covers (-&gt; completeness, left).</translation>
    </message>
    <message>
        <source>Bewertung.
Gesamtbewertung über alle Töne (0 bis %1 Sterne).
Dabei werden nur die Töne erfasst, die durch die Aufnahme
bereits abgedeckt werden (-&gt; Vollständigkeit, links).</source>
        <translation>Rating.
Overall rating of all tones (0 to %1 stars).
It counts only the tones that the recording
already covers (-&gt; completeness, left).</translation>
    </message>
    <message>
        <source>Übevorlage importieren</source>
        <translation>Import Practice Template</translation>
    </message>
    <message>
        <source>Tonhöhe (absoluter Wert nach Midi-Konvention und
Abweichung vom zugeordneten Halbton; 1.0 = 100 Cent).
Die Werte sind die der nicht-geglätteten Tonhöhenkurve,
im Gegensatz zum Fenster &apos;Tonhöhe und Bewertung&apos;,
das die geglätteten Werte anzeigt.</source>
        <translation>Pitch (absolute value by the MIDI convention and
deviation from the nearest semitone; 1.0 = 100 cents).
The values are those of the unsmoothed pitch curve,
unlike the &apos;Pitch and Rating&apos; window,
which shows the smoothed values.</translation>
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
    <message>
        <source>Datei erfolgreich geladen</source>
        <translation>File loaded</translation>
    </message>
    <message>
        <source>Fehler beim Laden</source>
        <translation>Error While Loading</translation>
    </message>
    <message>
        <source>Fehler beim Laden der Datei</source>
        <translation>Error loading the file</translation>
    </message>
    <message>
        <source>Projekt speichern unter</source>
        <translation>Save Project As</translation>
    </message>
    <message>
        <source>Fehler beim Speichern</source>
        <translation>Error While Saving</translation>
    </message>
    <message>
        <source>Fehler beim Speichern der Datei</source>
        <translation>Error saving the file</translation>
    </message>
    <message>
        <source>Datei erfolgreich gespeichert</source>
        <translation>File saved</translation>
    </message>
    <message>
        <source>Beispiel-Übevorlage öffnen</source>
        <translation>Open Example Template</translation>
    </message>
    <message>
        <source>WAV-Dateien (*.wav)</source>
        <translation>WAV files (*.wav)</translation>
    </message>
    <message>
        <source>WAV-Export</source>
        <translation>WAV Export</translation>
    </message>
    <message>
        <source>Fehler beim Import</source>
        <translation>Import Error</translation>
    </message>
    <message>
        <source>&lt;p&gt;Warnung: Wenn Sie fortfahren, wird die momentane Übevorlage des aktuellen Projekts und die zugehörige Aufnahme gelöscht. Wenn dies nicht Ihre Absicht ist, wählen Sie &lt;b&gt;Abbrechen&lt;/b&gt; und dann &lt;b&gt;Datei -&gt; Neues Projekt&lt;/b&gt;, und wiederholen Sie den Vorgang.&lt;/p&gt;&lt;p&gt;Fortfahren?&lt;/p&gt;</source>
        <translation>&lt;p&gt;Warning: if you continue, the current project&apos;s practice template and its recording will be deleted. If that is not what you want, choose &lt;b&gt;Cancel&lt;/b&gt;, then &lt;b&gt;File -&gt; New Project&lt;/b&gt;, and do it again.&lt;/p&gt;&lt;p&gt;Continue?&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Sind Sie sicher, dass Sie die aktuelle Aufnahme im markierten Bereich auf Stille zurücksetzen möchten?</source>
        <translation>Are you sure you want to reset the current recording to silence in the marked range?</translation>
    </message>
    <message>
        <source>Sind Sie sicher, dass Sie die aktuelle Aufnahme im kompletten Zeitbereich auf Stille zurücksetzen möchten?</source>
        <translation>Are you sure you want to reset the whole of the current recording to silence?</translation>
    </message>
    <message>
        <source>Aufnahme löschen</source>
        <translation>Clear Recording</translation>
    </message>
    <message>
        <source>Übung &apos;%1&apos;</source>
        <translation>Exercise &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Fehler beim Laden der Übung</source>
        <translation>Error loading the exercise</translation>
    </message>
    <message>
        <source>Übung erfolgreich geladen</source>
        <translation>Exercise loaded</translation>
    </message>
    <message>
        <source>Fehler beim Übungsimport</source>
        <translation>Error Importing the Exercise</translation>
    </message>
    <message>
        <source>Änderungen in &apos;%1&apos; speichern?</source>
        <translation>Save the changes to &apos;%1&apos;?</translation>
    </message>
    <message>
        <source>Alle Musik (%1)</source>
        <translation>All music (%1)</translation>
    </message>
    <message>
        <source>MusicXML-Dateien (%1)</source>
        <translation>MusicXML files (%1)</translation>
    </message>
    <message>
        <source>MIDI-Dateien (%1)</source>
        <translation>MIDI files (%1)</translation>
    </message>
    <message>
        <source>Alle Dateien (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Alle ladbaren Dateien (%1)</source>
        <translation>All supported files (%1)</translation>
    </message>
    <message>
        <source>MusicXML- oder MIDI-Datei importieren</source>
        <translation>Import a MusicXML or MIDI File</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Möchten Sie das Programm beenden, ohne zu speichern?</source>
        <translation>Do you want to quit the program without saving?</translation>
    </message>
    <message>
        <source>Ohne Speichern beenden</source>
        <translation>Quit Without Saving</translation>
    </message>
</context>
<context>
    <name>MidiInstrDlg</name>
    <message>
        <source>Instrument</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>&amp;Instrument:</source>
        <translation>&amp;Instrument:</translation>
    </message>
    <message>
        <source>Liste aller Midi-Instrumente nach dem General-Midi-Standard; 16 Gruppen zu je 8 Instrumenten</source>
        <translation>All MIDI instruments of the General MIDI standard; 16 groups of 8 instruments each</translation>
    </message>
    <message>
        <source>&amp;Midi-Nr:</source>
        <translation>&amp;MIDI no.:</translation>
    </message>
    <message>
        <source>Nummer des Instruments nach dem General-Midi-Standard (0 - 127)</source>
        <translation>Number of the instrument in the General MIDI standard (0 - 127)</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>&amp;Oktave:</source>
        <translation>&amp;Octave:</translation>
    </message>
    <message>
        <source>Stellen Sie hier die Oktavlage ein, die Sie beim Test-Sound hören möchten.</source>
        <translation>Set the octave in which you want to hear the test sound.</translation>
    </message>
    <message>
        <source>Test-Sound</source>
        <translation>Test sound</translation>
    </message>
    <message>
        <source>Spielt einen Test-Sound ab.</source>
        <translation>Plays a test sound.</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen von Midi-Ausgabegerät</source>
        <translation>Error opening the MIDI output device</translation>
    </message>
    <message>
        <source>C7 - C8</source>
        <translation>C7 - C8</translation>
    </message>
    <message>
        <source>C6 - C7</source>
        <translation>C6 - C7</translation>
    </message>
    <message>
        <source>C5 - C6</source>
        <translation>C5 - C6</translation>
    </message>
    <message>
        <source>C4 - C5</source>
        <translation>C4 - C5</translation>
    </message>
    <message>
        <source>C3 - C4</source>
        <translation>C3 - C4</translation>
    </message>
    <message>
        <source>C2 - C3</source>
        <translation>C2 - C3</translation>
    </message>
    <message>
        <source>C1 - C2</source>
        <translation>C1 - C2</translation>
    </message>
</context>
<context>
    <name>MidiMetrDlg</name>
    <message>
        <source>Klang Metronom</source>
        <translation>Metronome Sound</translation>
    </message>
    <message>
        <source>&amp;Erster Taktschlag:</source>
        <translation>&amp;First beat:</translation>
    </message>
    <message>
        <source>Liste aller Midi-Percussions nach dem General-Midi-Standard (Tonnummern im Schlagzeugkanal)</source>
        <translation>All MIDI percussion sounds of the General MIDI standard (note numbers in the drum channel)</translation>
    </message>
    <message>
        <source>Anschlagsstärke (1 - 127)</source>
        <translation>Velocity (1 - 127)</translation>
    </message>
    <message>
        <source>plus</source>
        <translation>plus</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Spielt diesen Klang zum Testen ab</source>
        <translation>Plays this sound as a test</translation>
    </message>
    <message>
        <source>&amp;Übrige Schläge:</source>
        <translation>&amp;Other beats:</translation>
    </message>
    <message>
        <source>[Kein]</source>
        <translation>[None]</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen von Midi-Ausgabegerät</source>
        <translation>Error opening the MIDI output device</translation>
    </message>
</context>
<context>
    <name>NoteControlWidget</name>
    <message>
        <source>&amp;Mehr...</source>
        <translation>Mo&amp;re...</translation>
    </message>
    <message>
        <source>Weitere Einstellungen zur Notendarstellung
(Alteration: fis oder ges?, transponierende Instrumente, Quantisierung)</source>
        <translation>More notation settings
(accidentals: F sharp or G flat?, transposing instruments, quantization)</translation>
    </message>
    <message>
        <source>Weitere Einstellungen zur Notendarstellung (Alteration, transponierende Instrumente, Quantisierung)</source>
        <translation>More notation settings (accidentals, transposing instruments, quantization)</translation>
    </message>
    <message>
        <source>&amp;Echtzeitkontrolle</source>
        <translation>Live chec&amp;k</translation>
    </message>
    <message>
        <source>Anzeige der aktuellen Tonhöhe aus der Aufnahme zur sofortigen Kontrolle.
Die Anzeige basiert auf der geglätteten Tonhöhe, siehe Fenster &apos;Tonhöhe und Bewertung&apos;.</source>
        <translation>Shows the current pitch of the recording so that you can check it at once.
The display follows the smoothed pitch, see the &apos;Pitch and Rating&apos; window.</translation>
    </message>
    <message>
        <source>Anzeige der aktuellen Tonhöhe zur sofortigen Kontrolle</source>
        <translation>Shows the current pitch so that you can check it at once</translation>
    </message>
    <message>
        <source>&amp;Schlüssel:</source>
        <translation>&amp;Clef:</translation>
    </message>
    <message>
        <source>Notenschlüssel (Typ und Oktavierung)</source>
        <translation>Clef (type and octave shift)</translation>
    </message>
    <message>
        <source>Notenschlüssel (Typ)</source>
        <translation>Clef (type)</translation>
    </message>
    <message>
        <source>Notenschlüssel (Oktavierung)</source>
        <translation>Clef (octave shift)</translation>
    </message>
    <message>
        <source>Takt (Zähler und Nenner)</source>
        <translation>Time signature (numerator and denominator)</translation>
    </message>
    <message>
        <source>Taktstriche verschieben
(Korrektur Auftakt, Taktwechsel)</source>
        <translation>Move the bar lines
(to correct an upbeat or a change of time)</translation>
    </message>
    <message>
        <source>Taktstriche verschieben (Korrektur Auftakt, Taktwechsel)</source>
        <translation>Move the bar lines (to correct an upbeat or a change of time)</translation>
    </message>
    <message>
        <source>Tonart (klingend).
Dur/Moll beeinflusst die Alteration (fis oder ges?).
Hier können Sie die Tonart (ohne Transponierung) korrigieren,
sollte sie nach Import einer Übevorlage nicht stimmen.
Alteration und für transponierende Instrumente: Mehr...
Transponieren: Extras -&gt; Transponieren.</source>
        <translation>Key (at concert pitch).
Major/minor decides the accidentals (F sharp or G flat?).
Here you can correct the key (without transposing)
if it is wrong after a practice template was imported.
Accidentals and transposing instruments: More...
Transposing: Tools -&gt; Transpose.</translation>
    </message>
    <message>
        <source>Tonart (klingend)</source>
        <translation>Key (at concert pitch)</translation>
    </message>
    <message>
        <source>Verschiebe alle Taktstriche um:</source>
        <translation>Move all bar lines by:</translation>
    </message>
    <message>
        <source>Sollten die Taktstriche an falschen Stellen sitzen,
können Sie sie hier nach rechts oder links verschieben.</source>
        <translation>If the bar lines are in the wrong places,
you can move them right or left here.</translation>
    </message>
    <message>
        <source>&amp;Takt und Tonart:</source>
        <translation>Time and ke&amp;y:</translation>
    </message>
    <message>
        <source>Takt und Tonart (klingend).
Dur/Moll beeinflusst die Alteration (fis oder ges?).
Details und für transponierende Instrumente -&gt; Mehr...</source>
        <translation>Time signature and key (at concert pitch).
Major/minor decides the accidentals (F sharp or G flat?).
Details and transposing instruments -&gt; More...</translation>
    </message>
    <message>
        <source>Takt und Tonart (klingend)</source>
        <translation>Time signature and key (at concert pitch)</translation>
    </message>
    <message>
        <source>&amp;Tonart:</source>
        <translation>&amp;Key:</translation>
    </message>
    <message>
        <source>Tonart (klingend).
Dur/Moll beeinflusst die Alteration (fis oder ges?).
Details und für transponierende Instrumente -&gt; Mehr...</source>
        <translation>Key (at concert pitch).
Major/minor decides the accidentals (F sharp or G flat?).
Details and transposing instruments -&gt; More...</translation>
    </message>
    <message>
        <source>Kursübung</source>
        <translation>Course exercise</translation>
    </message>
    <message>
        <source>Diese Option kann erst umgeschaltet werden, wenn Sie alle Töne richtig gesungen haben.</source>
        <translation>You can switch this option only after you have sung every tone correctly.</translation>
    </message>
</context>
<context>
    <name>NoteSettingsDlg</name>
    <message>
        <source>Notendarstellung</source>
        <translation>Notation</translation>
    </message>
    <message>
        <source>&amp;Alteration</source>
        <translation>&amp;Accidentals</translation>
    </message>
    <message>
        <source>Notation der Halbtöne in aktueller Tonart &lt;b&gt;XXX&lt;/b&gt;:</source>
        <translation>Notation of the semitones in the current key &lt;b&gt;XXX&lt;/b&gt;:</translation>
    </message>
    <message>
        <source>Klicken Sie auf die schwarzen Tasten, um die Alterationen zu ändern.</source>
        <translation>Click the black keys to change the accidentals.</translation>
    </message>
    <message>
        <source>Die Einstellung wirkt sich nur beim &lt;b&gt;freien Üben&lt;/b&gt; oder beim Verwenden einer &lt;b&gt;Midi-Datei&lt;/b&gt; aus (nicht bei miradon-Datei).</source>
        <translation>This setting takes effect only in &lt;b&gt;free practice&lt;/b&gt; or with a &lt;b&gt;MIDI file&lt;/b&gt; (not with a MusicXML file).</translation>
    </message>
    <message>
        <source>Um die Alteration &lt;b&gt;einzelner Töne&lt;/b&gt; zu ändern, klicken Sie im Hauptfenster mit der rechten Maustaste auf die Halbtonbalken.</source>
        <translation>To change the accidental of &lt;b&gt;single tones&lt;/b&gt;, right-click their semitone bars in the main window.</translation>
    </message>
    <message>
        <source>&amp;Transpon. Instrument</source>
        <translation>&amp;Transposing Instrument</translation>
    </message>
    <message>
        <source>Verschiebe Notation gegenüber klingend um:</source>
        <translation>Shift the notation from concert pitch by:</translation>
    </message>
    <message>
        <source>&amp;Halbtöne:</source>
        <translation>&amp;Semitones:</translation>
    </message>
    <message>
        <source>&amp;Oktaven:</source>
        <translation>&amp;Octaves:</translation>
    </message>
    <message>
        <source>Klingende Tonart</source>
        <translation>Concert key</translation>
    </message>
    <message>
        <source>wird notiert als</source>
        <translation>is written as</translation>
    </message>
    <message>
        <source>Diese Einstellung verändert die Notation gegenüber dem Klang (-&gt; transponierendes Instrument). Um &lt;i&gt;Klang und Notation&lt;/i&gt; zu verschieben, wählen Sie &lt;b&gt;Extras -&gt; Transponieren&lt;/b&gt;.</source>
        <translation>This setting shifts the notation against the sound (-&gt; transposing instrument). To shift &lt;i&gt;sound and notation&lt;/i&gt;, choose &lt;b&gt;Tools -&gt; Transpose&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>&amp;Quantisierung</source>
        <translation>&amp;Quantization</translation>
    </message>
    <message>
        <source>&amp;Raster:</source>
        <translation>&amp;Grid:</translation>
    </message>
    <message>
        <source>&amp;Kleinste Pause:</source>
        <translation>Shortest &amp;rest:</translation>
    </message>
    <message>
        <source>Tri&amp;olen erlaubt</source>
        <translation>Allow tri&amp;plets</translation>
    </message>
    <message>
        <source>Die Quantisierung bestimmt, wie exakt die zeitlichen Tonanfänge und -enden im Rhythmus des Notenbilds abgebildet werden. Bezieht sich nur auf die Verwendung von &lt;b&gt;Midi-Dateien&lt;/b&gt; (nicht miradon-Dateien).</source>
        <translation>Quantization decides how exactly the starts and ends of the tones are shown in the rhythm of the notation. It applies only to &lt;b&gt;MIDI files&lt;/b&gt; (not to MusicXML files).</translation>
    </message>
    <message>
        <source>Hier ist eine (chromatische) Tonleiter in der aktuellen Tonart dargestellt. Durch Klick auf die schwarzen Klaviertasten können Sie festlegen, ob eine Note durch Erhöhung oder Erniedrigung dargestellt werden soll (z.B. fis oder ges?; enharmonische Verwechslung).</source>
        <translation>This is a (chromatic) scale in the current key. Click the black piano keys to choose whether a note is written with a sharp or a flat (e.g. F sharp or G flat?; enharmonic change).</translation>
    </message>
    <message>
        <source>Tonanfänge und -enden, die in der Midi-Datei zunächst als beliebige Zeitwerte vorliegen,
müssen bei der Darstellung als Notenbild in ein rhythmisches Raster gezwungen werden.
Hier stellen Sie die Weite dieses Rasters ein; alle Tongrenzen werden auf den
nächstliegenden Rasterzeitpunkt abgebildet.</source>
        <translation>In a MIDI file, tones start and end at arbitrary times;
to be written as notes they must be fitted into a rhythmic grid.
Here you set the spacing of this grid; every start and end of a tone
moves to the nearest point of the grid.</translation>
    </message>
    <message>
        <source>Kleinste Pause, die notiert werden darf (-&gt; künstliche Verlängerung von Tönen).
Kann nicht kleiner sein als obiges Raster. Pausen am Anfang von Takten werden immer
notiert, unabhängig von dieser Einstellung.</source>
        <translation>Shortest rest that may be written (-&gt; shorter rests lengthen the tone before them).
Cannot be shorter than the grid above. Rests at the start of a bar are always
written, whatever this setting.</translation>
    </message>
    <message>
        <source>Dürfen Triolen notiert werden?</source>
        <translation>May triplets be written?</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt; (transponiert &lt;b&gt;%2&lt;/b&gt;)</source>
        <translation>&lt;b&gt;%1&lt;/b&gt; (transposed &lt;b&gt;%2&lt;/b&gt;)</translation>
    </message>
    <message>
        <source>Notation der Halbtöne in aktueller Tonart %1:</source>
        <translation>Notation of the semitones in the current key %1:</translation>
    </message>
</context>
<context>
    <name>NoteWidget</name>
    <message>
        <source>Fenster &apos;Notenzeilenkopf&apos;. Einstellungen zur Notendarstellung.</source>
        <translation>&apos;Staff Head&apos; window. Notation settings.</translation>
    </message>
    <message>
        <source>+%1 Halbtöne</source>
        <translation>+%1 semitones</translation>
    </message>
    <message>
        <source>-%1 Halbtöne</source>
        <translation>-%1 semitones</translation>
    </message>
</context>
<context>
    <name>OvertoneControl</name>
    <message>
        <source>&amp;Achse:</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Axis:</translation>
    </message>
    <message>
        <source>lineare Frequenz</source>
        <translation>linear frequency</translation>
    </message>
    <message>
        <source>lineare Tonhöhe</source>
        <translation>linear pitch</translation>
    </message>
    <message>
        <source>Horizontale Skalierung (x-Achse):
lineare Frequenzachse (= logarithmische Tonhöhenachse) oder
lineare Tonhöhenachse (= logarithmische Frequenzachse).</source>
        <translation>Horizontal scale (x axis):
linear frequency axis (= logarithmic pitch axis) or
linear pitch axis (= logarithmic frequency axis).</translation>
    </message>
    <message>
        <source>Horizontale Skalierung (x-Achse)</source>
        <translation>Horizontal scale (x axis)</translation>
    </message>
    <message>
        <source>Scrollen / Zoom (x-Achse)</source>
        <translation>Scroll / zoom (x axis)</translation>
    </message>
    <message>
        <source>  &amp;Mehr</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>  More</translation>
    </message>
    <message>
        <source>Klappt mehr Einstellungen ein oder aus</source>
        <translation>Shows or hides more settings</translation>
    </message>
    <message>
        <source>&amp;Skala:</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Scale:</translation>
    </message>
    <message>
        <source>Frequenz</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Klaviatur</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>Angezeigte Skalen:
Wahl zwischen Frequenz oder Klaviatur mit Zwischenstufen.</source>
        <translation>Scales shown:
frequency, or keyboard with steps in between.</translation>
    </message>
    <message>
        <source>Angezeigte Skalen: Frequenz oder Klaviatur mit Zwischenstufen</source>
        <translation>Scales shown: frequency, or keyboard with steps in between</translation>
    </message>
    <message>
        <source>Sichtbarkeit Hintergrund (Skala)</source>
        <translation>Visibility of the background (scale)</translation>
    </message>
    <message>
        <source>Anti-&amp;Flacker</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Anti-flicker</translation>
    </message>
    <message>
        <source>Macht die Anzeige künstlich träge, damit sie weniger flackert</source>
        <translation>Slows the display down on purpose so that it flickers less</translation>
    </message>
</context>
<context>
    <name>OvertoneView</name>
    <message>
        <source>Verkleinern (y-Achse)</source>
        <translation>Zoom out (y axis)</translation>
    </message>
    <message>
        <source>Vergrößern (y-Achse)</source>
        <translation>Zoom in (y axis)</translation>
    </message>
    <message>
        <source>Zoom (y-Achse)</source>
        <translation>Zoom (y axis)</translation>
    </message>
</context>
<context>
    <name>OvertoneWidget</name>
    <message>
        <source>Obertöne.
Zoom y-Achse: Mausrad. Zoom x-Achse: %1 + Mausrad.
Scrollen x-Achse: %2 + Mausrad.</source>
        <translation>Overtones.
Zoom y axis: mouse wheel. Zoom x axis: %1 + mouse wheel.
Scroll x axis: %2 + mouse wheel.</translation>
    </message>
    <message>
        <source>Obertöne. Zoom y-Achse: Mausrad. Zoom x-Achse: %1 + Mausrad. Scrollen x-Achse: %2 + Mausrad.</source>
        <translation>Overtones. Zoom y axis: mouse wheel. Zoom x axis: %1 + mouse wheel. Scroll x axis: %2 + mouse wheel.</translation>
    </message>
    <message>
        <source>Frequenzskala.
Scrollen x-Achse: Mausrad. Zoom x-Achse: %1 + Mausrad.
Zoom y-Achse: %2 + Mausrad.</source>
        <translation>Frequency scale.
Scroll x axis: mouse wheel. Zoom x axis: %1 + mouse wheel.
Zoom y axis: %2 + mouse wheel.</translation>
    </message>
    <message>
        <source>Frequenzskala. Scrollen x-Achse: Mausrad. Zoom x-Achse: %1 + Mausrad. Zoom y-Achse: %2 + Mausrad.</source>
        <translation>Frequency scale. Scroll x axis: mouse wheel. Zoom x axis: %1 + mouse wheel. Zoom y axis: %2 + mouse wheel.</translation>
    </message>
</context>
<context>
    <name>PitchAreaWidget</name>
    <message>
        <source>C%1</source>
        <translation>C%1</translation>
    </message>
</context>
<context>
    <name>PitchControlWidget</name>
    <message>
        <source>&amp;Toleranz:</source>
        <translation>Tolera&amp;nce:</translation>
    </message>
    <message>
        <source>+/-</source>
        <translation>+/-</translation>
    </message>
    <message>
        <source> Cent</source>
        <translation> cents</translation>
    </message>
    <message>
        <source>Legt die Abweichung (+/- in Cent) fest, innerhalb derer ein Ton als ok (grün) bewertet wird.
Diese Bewertung und die Anzeige des Messgeräts richten sich nach der geglätteten Tonhöhenkurve,
die im Fenster &apos;Anzeige&apos; unter &apos;Tonhöhenkurve&apos; sichtbar gemacht werden kann.
Die Stärke der Glättung ist einstellbar in der Sound-Leiste unter &apos;Optimierung Erkennung&apos;.
Beim Üben mit Vorlage kann die Toleranz bei kurzen Tönen aufgeweicht werden, ebenfalls
einstellbar in der Sound-Leiste unter &apos;Optimierung Erkennung&apos;.</source>
        <translation>Sets the deviation (+/- in cents) within which a tone is rated ok (green).
This rating and the meter follow the smoothed pitch curve,
which you can show in the &apos;Display&apos; window under &apos;Pitch curve&apos;.
The strength of the smoothing is set in the Sound Bar under &apos;Optimize Recognition&apos;.
When practising with a template, the tolerance can be widened for short tones,
also set in the Sound Bar under &apos;Optimize Recognition&apos;.</translation>
    </message>
    <message>
        <source>Abweichung (+/- in Cent) für Bewertung eines Tons. Bewertung aufgrund der geglätteten Tonhöhenkurve.</source>
        <translation>Deviation (+/- in cents) allowed when a tone is rated. The rating uses the smoothed pitch curve.</translation>
    </message>
</context>
<context>
    <name>PitchWidget</name>
    <message>
        <source>Tonhöhe und Bewertung.
Die Anzeige richtet sich nach der geglätteten Tonhöhenkurve (sichtbar,
während die Maus in diesem Fenster; kann dauerhaft sichtbar gemacht
werden im Fenster &apos;Anzeige&apos; unter &apos;Tonhöhenkurve&apos;).
Die Stärke der Glättung ist einstellbar in der Sound-Leiste unter
&apos;Optimierung Erkennung&apos;.</source>
        <translation>Pitch and rating.
The display follows the smoothed pitch curve (visible while
the mouse is in this window; it can be shown all the time
in the &apos;Display&apos; window under &apos;Pitch curve&apos;).
The strength of the smoothing is set in the Sound Bar under
&apos;Optimize Recognition&apos;.</translation>
    </message>
    <message>
        <source>Tonhöhe und Bewertung. Verwendet wird die geglättete Tonhöhe.</source>
        <translation>Pitch and rating. Uses the smoothed pitch.</translation>
    </message>
    <message>
        <source>Cent</source>
        <translation>cents</translation>
    </message>
    <message>
        <source>Kurzer Ton: Größere Toleranz</source>
        <translation>Short tone: wider tolerance</translation>
    </message>
    <message>
        <source>Okt: %1</source>
        <translation>Oct: %1</translation>
    </message>
</context>
<context>
    <name>ProfileAddDlg</name>
    <message>
        <source>Neues Schema</source>
        <translation>New Profile</translation>
    </message>
    <message>
        <source>&amp;Name:
(bestehenden zum Überschreiben)</source>
        <translation>&amp;Name:
(an existing one to overwrite it)</translation>
    </message>
</context>
<context>
    <name>QThread</name>
    <message>
        <source>Fehler: Kein Sound-Gerät angegeben.</source>
        <translation>Error: no sound device given.</translation>
    </message>
    <message>
        <source>Fehler: Kein Wave-Spektrum angegeben.</source>
        <translation>Error: no wave spectrum given.</translation>
    </message>
    <message>
        <source>Fehler: Spektrum ist kein FFT-Spektrum.</source>
        <translation>Error: the spectrum is not an FFT spectrum.</translation>
    </message>
    <message>
        <source>Fehler: Spektrum hat andere Sample-Rate als Sound-Gerät.</source>
        <translation>Error: the spectrum has a different sample rate from the sound device.</translation>
    </message>
    <message>
        <source>Fehler: Kein Wave-Sample angegeben.</source>
        <translation>Error: no wave sample given.</translation>
    </message>
    <message>
        <source>Fehler: Angegebenes Sample passt nicht zum Spektrum.</source>
        <translation>Error: the given sample does not match the spectrum.</translation>
    </message>
    <message>
        <source>Fehler: Obertonstruktur kann nur im Nicht-FFT-Modus abgespielt werden.</source>
        <translation>Error: an overtone structure can only be played in non-FFT mode.</translation>
    </message>
    <message>
        <source>Fehler: Obertonstruktur nur im Mono-Modus und einem Sample verwendbar.</source>
        <translation>Error: an overtone structure can only be used in mono mode with one sample.</translation>
    </message>
    <message>
        <source>Fehler: Angegebene Obertonstruktur passt nicht zum Spektrum.</source>
        <translation>Error: the given overtone structure does not match the spectrum.</translation>
    </message>
    <message>
        <source>Fehler: Ungültige zyklische Einmischzeit.</source>
        <translation>Error: invalid cyclic mixing period.</translation>
    </message>
    <message>
        <source>Fehler: Ungültige Lautstärkeskalierung für zyklisches Einmischen.</source>
        <translation>Error: invalid volume scaling for cyclic mixing.</translation>
    </message>
    <message>
        <source>Fehler: Ungültige Syntheserate.</source>
        <translation>Error: invalid synthesis rate.</translation>
    </message>
    <message>
        <source>Fehler: Wave-Blöcke werden durch iFFT nicht vollständig überdeckt.</source>
        <translation>Error: the inverse FFT does not fully cover the wave blocks.</translation>
    </message>
    <message>
        <source>Fehler: Ungültige FFT-Fensterdauer.</source>
        <translation>Error: invalid FFT window length.</translation>
    </message>
    <message>
        <source>Fehler: Ungültiger FFT-Fenster-Offset.</source>
        <translation>Error: invalid FFT window offset.</translation>
    </message>
    <message>
        <source>Fehler: Ungültiger Wave-Sample-Bereich.</source>
        <translation>Error: invalid wave sample range.</translation>
    </message>
    <message>
        <source>Fehler: Kein Kanal angegeben.</source>
        <translation>Error: no channel given.</translation>
    </message>
    <message>
        <source>Fehler: Inkonsistenz Kanalangabe/Callback.</source>
        <translation>Error: the channels given do not fit the callback.</translation>
    </message>
    <message>
        <source>Fehler: Inkonsistenz Kanal 0.</source>
        <translation>Error: channel 0 is inconsistent.</translation>
    </message>
    <message>
        <source>Fehler: Inkonsistenz Kanal 1.</source>
        <translation>Error: channel 1 is inconsistent.</translation>
    </message>
    <message>
        <source>Fehler: Ungültiges Benachrichtigungs-Intervall.</source>
        <translation>Error: invalid notification interval.</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen von Sound-Ausgabe: Der Ausgabe-Thread konnte nicht gestartet werden.</source>
        <translation>Error opening the sound output: the output thread could not be started.</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen von Sound-Ausgabe: &apos;%1&apos; ist kein gültiges Gerät.</source>
        <translation>Error opening the sound output: &apos;%1&apos; is not a valid device.</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen von Sound-Ausgabe: Das gewünschte Format (%1, Sample-Rate %2) wird nicht unterstützt.</source>
        <translation>Error opening the sound output: the format wanted (%1, sample rate %2) is not supported.</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>stereo</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>mono</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen von Standard-Sound-Ausgabe-Gerät.</source>
        <translation>Error opening the default sound output device.</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen von Sound-Ausgabe-Gerät &apos;%1&apos;.</source>
        <translation>Error opening the sound output device &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen von Sound-Ausgabe: Die Audio-Geräte können nicht geladen werden. Die Installation des Programms ist unvollständig.</source>
        <translation>Error opening the sound output: the audio devices cannot be loaded. The program&apos;s installation is incomplete.</translation>
    </message>
</context>
<context>
    <name>QtAssistant</name>
    <message>
        <source>Aufruf der Hilfe</source>
        <translation>Opening the help</translation>
    </message>
    <message>
        <source>Fehler: Verzeichnis wurde nicht gesetzt.</source>
        <translation>Error: the folder has not been set.</translation>
    </message>
    <message>
        <source>Fehler: Collection-Datei wurde nicht gesetzt.</source>
        <translation>Error: the collection file has not been set.</translation>
    </message>
    <message>
        <source>Fehler beim Starten von Qt Assistant (&apos;%1&apos;).</source>
        <translation>Error starting Qt Assistant (&apos;%1&apos;).</translation>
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
<context>
    <name>RecogPitchAreaDlg</name>
    <message>
        <source>Tonhöhenbereich Erkennung</source>
        <translation>Recognition Pitch Range</translation>
    </message>
    <message>
        <source>Tonhöhenbereich der Erkennung:</source>
        <translation>Pitch range of the recognition:</translation>
    </message>
    <message>
        <source>C4 - C5</source>
        <translation>C4 - C5</translation>
    </message>
    <message>
        <source>Ziehen Sie die Ränder der blauen Markierung mit der Maus.</source>
        <translation>Drag the edges of the blue marking with the mouse.</translation>
    </message>
    <message>
        <source>Sie können den Tonhöhenbereich &lt;b&gt;einschränken&lt;/b&gt;, falls Töne in einer falschen Oktavlage erkannt werden.</source>
        <translation>You can &lt;b&gt;narrow&lt;/b&gt; the pitch range if tones are recognized in the wrong octave.</translation>
    </message>
    <message>
        <source>Wenn Sie&lt;b&gt; Obertongesang&lt;/b&gt; üben und das Fenster &lt;b&gt;Obertöne&lt;/b&gt; verwenden, sollten Sie den Tonhöhenbereich auf den &lt;b&gt;Grundtonbereich&lt;/b&gt; begrenzen.</source>
        <translation>If you practise&lt;b&gt; overtone singing&lt;/b&gt; and use the &lt;b&gt;Overtones&lt;/b&gt; window, limit the pitch range to the range of the &lt;b&gt;fundamental&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>%1%2 - %3%4</source>
        <translation>%1%2 - %3%4</translation>
    </message>
</context>
<context>
    <name>RecogSettWidget</name>
    <message>
        <source>Profi-Funktion!</source>
        <translation>Expert feature!</translation>
    </message>
    <message>
        <source>Tonhöhenbereich:</source>
        <translation>Pitch range:</translation>
    </message>
    <message>
        <source>&amp;Ändern...</source>
        <translation>&amp;Change...</translation>
    </message>
    <message>
        <source>&amp;Halbtöne:</source>
        <translation>&amp;Semitones:</translation>
    </message>
    <message>
        <source>G&amp;lättung:</source>
        <translation>S&amp;moothing:</translation>
    </message>
    <message>
        <source>A&amp;usreißer korrigieren</source>
        <translation>Correct &amp;outliers</translation>
    </message>
    <message>
        <source>Bei &amp;kurzen Tönen Toleranz aufweichen</source>
        <translation>Widen the tolerance for s&amp;hort tones</translation>
    </message>
    <message>
        <source>Als &amp;Standard</source>
        <translation>Set as &amp;Default</translation>
    </message>
    <message>
        <source>Verstellen Sie diese Werte nur, wenn Sie sich über die Auswirkung
im Klaren sind. Normalerweise reichen die fertigen Standardschemas
(Auswahl unten).</source>
        <translation>Change these values only if you are sure of their effect.
The ready-made standard profiles are normally enough
(choice below).</translation>
    </message>
    <message>
        <source>Profi-Funktion für Spezialfälle. Standardschemas sind meist ausreichend.</source>
        <translation>Expert feature for special cases. The standard profiles are usually enough.</translation>
    </message>
    <message>
        <source>Tonhöhenbereich der Erkennung.
Sie können diesen einschränken, falls Töne in falschen Oktavlagen
erkannt werden.
Bei Obertongesang sollten Sie ihn auf den Grundtonbereich begrenzen.</source>
        <translation>Pitch range of the recognition.
You can narrow it if tones are recognized
in the wrong octave.
For overtone singing, limit it to the range of the fundamental.</translation>
    </message>
    <message>
        <source>Tonhöhenbereich der Erkennung. Einschränken bei falschen Oktavlagen oder Obertongesang (-&gt; Grundtonbereich).</source>
        <translation>Pitch range of the recognition. Narrow it for wrong octaves or for overtone singing (-&gt; range of the fundamental).</translation>
    </message>
    <message>
        <source>Berechnung der Halbtöne aus der kontinuierlichen Tonhöhenkurve.
Sie geben ein Zeitfenster (+/- in Sekunden) an; je größer dieses ist,
umso mehr werden kurze Ausreißer, Schlenker und Vibrato ignoriert;
je kleiner es ist, umso mehr entstehen für solche kurzen Elemente
eigene Halbtöne.
Gesang besitzt starke Schlenker-Elemente, dort sollte der Wert also groß
gewählt werden; bei Instrumenten, wenn jedes Detail aufgelöst werden soll,
sollte der Wert eher klein gewählt werden.</source>
        <translation>How the semitones are worked out from the continuous pitch curve.
You give a time window (+/- in seconds); the larger it is,
the more short outliers, slides and vibrato are ignored;
the smaller it is, the more such short events
get semitones of their own.
Singing has strong slides, so choose a large value for it;
for instruments, when every detail should be resolved,
choose a rather small value.</translation>
    </message>
    <message>
        <source>Berechnung Halbtöne aus Tonhöhenkurve (Zeitfenster +/- in s). Große Werte unterdrücken Schlenker und Vibrato.</source>
        <translation>Semitones from the pitch curve (time window +/- in s). Large values suppress slides and vibrato.</translation>
    </message>
    <message>
        <source>Legt fest, wie stark die Tonhöhenkurve geglättet wird (Zeitfenster +/- in Sekunden).
Aufgrund dieser geglätteten Kurve erfolgt die Bewertung (Toleranz, siehe Fenster
&apos;Tonhöhe und Bewertung&apos;); das Messgerät dort zeigt immer die geglättete Tonhöhe an.
Eine starke Glättung unterdrückt Schlenker und Vibrato und ist daher für Gesang geeignet.
Soll jede Detail-Abweichung sichtbar gemacht werden, z.B. bei Musikinstrumenten, muss
die Glättung reduziert werden.
Die geglättete Kurve ist im Hauptfenster nur zu sehen, während Einstellungen vorgenommen
werden. Soll sie immer sichtbar sein, kann dies im Fenster &apos;Anzeige&apos; unter &apos;Tonhöhenkurve&apos;
geändert werden.</source>
        <translation>Sets how strongly the pitch curve is smoothed (time window +/- in seconds).
The rating uses this smoothed curve (tolerance, see the
&apos;Pitch and Rating&apos; window); the meter there always shows the smoothed pitch.
Strong smoothing suppresses slides and vibrato and so suits singing.
To see every small deviation, e.g. with musical instruments,
reduce the smoothing.
The main window shows the smoothed curve only while you change settings.
To see it all the time, change this in the &apos;Display&apos; window
under &apos;Pitch curve&apos;.</translation>
    </message>
    <message>
        <source>Glättung der Tonhöhenkurve in Sekunden (+/-). Große Werte unterdrücken Schlenker und Vibrato.</source>
        <translation>Smoothing of the pitch curve in seconds (+/-). Large values suppress slides and vibrato.</translation>
    </message>
    <message>
        <source>Korrigiert Ausreißer in der Tonhöhenkurve. Deaktivieren Sie diese Option,
falls es zu ungewollten Korrekturen (falschen Oktavlagen) kommen sollte.</source>
        <translation>Corrects outliers in the pitch curve. Switch this option off
if it makes unwanted corrections (wrong octaves).</translation>
    </message>
    <message>
        <source>Korrigiert Ausreißer in der Tonhöhenkurve</source>
        <translation>Corrects outliers in the pitch curve</translation>
    </message>
    <message>
        <source>Wenn aktiviert, wird die im Fenster &apos;Tonhöhe und Bewertung&apos; vorgegebene
Toleranz für kurze Solltöne etwas aufgeweitet. Eignet sich für Gesang, da es
naturgemäß sehr schwierig ist, kurze Töne sauber zu singen.</source>
        <translation>When on, the tolerance set in the &apos;Pitch and Rating&apos; window
is widened a little for short target tones. This suits singing,
as short tones are by nature very hard to sing in tune.</translation>
    </message>
    <message>
        <source>Toleranz (-&gt; Fenster &apos;Tonhöhe und Bewertung&apos;) für kurze Solltöne aufweiten?</source>
        <translation>Widen the tolerance (-&gt; &apos;Pitch and Rating&apos; window) for short target tones?</translation>
    </message>
    <message>
        <source>Neues Schema hinzufügen (Speicherung projektübergreifend)</source>
        <translation>Add a new profile (stored for all projects)</translation>
    </message>
    <message>
        <source>Schema löschen</source>
        <translation>Delete the profile</translation>
    </message>
    <message>
        <source>Als Standard für neue Projekte festlegen</source>
        <translation>Make this the default for new projects</translation>
    </message>
</context>
<context>
    <name>ScaleWidget</name>
    <message>
        <source>Zeit (Minuten:Sekunden, ggf. Teilsekunden)</source>
        <translation>Time (minutes:seconds, with fractions of a second where needed)</translation>
    </message>
</context>
<context>
    <name>SoundBar</name>
    <message>
        <source>Sound-Leiste</source>
        <translation>Sound Bar</translation>
    </message>
    <message>
        <source>Aufnahmepegel und Einstellung des Schwellwerts</source>
        <translation>Recording level and threshold</translation>
    </message>
    <message>
        <source>Stellen Sie den Schwellwert so ein, dass der rote Balken bei vorhandenem Signal (Gesang) über die Schwelle reicht, und ohne Signal darunter.</source>
        <translation>Set the threshold so that the red bar reaches above it while there is a signal (singing), and stays below it while there is none.</translation>
    </message>
    <message>
        <source>Optimierung Erkennung: Wählen Sie das passende Schema.
Sie können auch eigene Schemas erstellen und diese dann
auch in anderen Projekten verwenden.</source>
        <translation>Optimize recognition: choose the fitting profile.
You can also create profiles of your own and then
use them in other projects as well.</translation>
    </message>
    <message>
        <source>Schema für Optimierung Erkennung</source>
        <translation>Profile for optimizing the recognition</translation>
    </message>
    <message>
        <source>&amp;Zurück</source>
        <translation>Rewi&amp;nd</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Zurück: 1. Klick -&gt; letzter Vorspielanfang, 2. Klick -&gt; Stückanfang</source>
        <translation>Rewind: 1st click -&gt; last playback start, 2nd click -&gt; start of the piece</translation>
    </message>
    <message>
        <source>&amp;Vorspielen</source>
        <translation>&amp;Play</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Doppelklick</source>
        <translation>Double-click</translation>
    </message>
    <message>
        <source>Vorspielen. Tempo regeln rechts beim Metronom.</source>
        <translation>Play. Set the tempo on the right, at the metronome.</translation>
    </message>
    <message>
        <source>&amp;Mausmodus</source>
        <translation>Mou&amp;se Mode</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>mittlere Maustaste</source>
        <translation>middle mouse button</translation>
    </message>
    <message>
        <source>Mausmodus: Streichen Sie in beliebiger Weise über das Hauptfenster, um den zugehörigen Inhalt zu hören.</source>
        <translation>Mouse mode: move the mouse over the main window in any way to hear what lies under it.</translation>
    </message>
    <message>
        <source>&amp;Aufnahme</source>
        <translation>&amp;Record</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>Aufnahme. Beachten Sie dabei die Einstellung des nebenstehenden Schwellwerts.</source>
        <translation>Record. Mind the setting of the threshold next to it.</translation>
    </message>
    <message>
        <source>&amp;Tempo</source>
        <translation>Temp&amp;o</translation>
    </message>
    <message>
        <source>Tempo einstellen</source>
        <translation>Set the tempo</translation>
    </message>
    <message>
        <source>&amp;Optimierung Erkennung</source>
        <translation>Optimize Re&amp;cognition</translation>
    </message>
    <message>
        <source>Tonerkennung optimieren</source>
        <translation>Optimize the pitch recognition</translation>
    </message>
    <message>
        <source>
1. Klick -&gt; letzter Vorspielanfang
2. Klick -&gt; Stückanfang</source>
        <translation>
1st click -&gt; last playback start
2nd click -&gt; start of the piece</translation>
    </message>
    <message>
        <source>Tempo:</source>
        <translation>Tempo:</translation>
    </message>
    <message>
        <source>Tempo</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Tempo zurück auf Original (100 %)</source>
        <translation>Tempo back to the original (100 %)</translation>
    </message>
    <message>
        <source>Aufnahmetempo: 100 %</source>
        <translation>Recording tempo: 100 %</translation>
    </message>
    <message>
        <source>Tempo während der Aufnahme (muss für das gesamte Stück gleich sein)</source>
        <translation>Tempo while recording (must be the same for the whole piece)</translation>
    </message>
    <message>
        <source>&amp;Wave:</source>
        <translation>W&amp;ave:</translation>
    </message>
    <message>
        <source>M&amp;idi:</source>
        <translation>MI&amp;DI:</translation>
    </message>
    <message>
        <source>Gesamtlautstärke Wave-Sound
-&gt; Abspielen der Aufnahme</source>
        <translation>Master volume of the wave sound
-&gt; playback of the recording</translation>
    </message>
    <message>
        <source>Gesamtlautstärke Wave-Sound (-&gt; Abspielen der Aufnahme)</source>
        <translation>Master volume of the wave sound (-&gt; playback of the recording)</translation>
    </message>
    <message>
        <source>Gesamtlautstärke Midi-Sound
-&gt; Abspielen Solltöne, Begleitung und Metronom</source>
        <translation>Master volume of the MIDI sound
-&gt; playback of target tones, accompaniment and metronome</translation>
    </message>
    <message>
        <source>Gesamtlautstärke Midi-Sound (-&gt; Abspiel Solltöne, Begleitung, Metronom)</source>
        <translation>Master volume of the MIDI sound (-&gt; target tones, accompaniment, metronome)</translation>
    </message>
    <message>
        <source>Tempo zurück auf Aufnahmetempo (%1 %)</source>
        <translation>Tempo back to the recording tempo (%1 %)</translation>
    </message>
    <message>
        <source>Aufnahmetempo: %1 %</source>
        <translation>Recording tempo: %1 %</translation>
    </message>
    <message>
        <source>Aktuelles Tempo (%1 %) zum Aufnahmetempo machen</source>
        <translation>Make the current tempo (%1 %) the recording tempo</translation>
    </message>
    <message>
        <source>Schema überschreiben</source>
        <translation>Overwrite Profile</translation>
    </message>
    <message>
        <source>Schema &apos;%1&apos; überschreiben?</source>
        <translation>Overwrite the profile &apos;%1&apos;?</translation>
    </message>
    <message>
        <source>Schema löschen</source>
        <translation>Delete Profile</translation>
    </message>
    <message>
        <source>Schema &apos;%1&apos; löschen?</source>
        <translation>Delete the profile &apos;%1&apos;?</translation>
    </message>
    <message>
        <source>Optimierung Erkennung</source>
        <translation>Optimize Recognition</translation>
    </message>
    <message>
        <source>Die aktuelle Einstellung wurde zum Standard für neue Projekte gemacht.</source>
        <translation>The current setting is now the default for new projects.</translation>
    </message>
    <message>
        <source>Klänge werden geladen …</source>
        <translation>Loading sounds …</translation>
    </message>
    <message>
        <source>Der Software-Synthesizer lädt seine Klänge.
Die Midi-Wiedergabe ist zu hören, sobald sie da sind.</source>
        <translation>The software synthesizer is loading its sounds.
MIDI playback can be heard as soon as they are there.</translation>
    </message>
    <message>
        <source>Der Software-Synthesizer lädt seine Klänge; die Midi-Wiedergabe ist zu hören, sobald sie da sind.</source>
        <translation>The software synthesizer is loading its sounds; MIDI playback can be heard as soon as they are there.</translation>
    </message>
</context>
<context>
    <name>SoundWidget</name>
    <message>
        <source>Diesen Abschnitt auf- und zuklappen</source>
        <translation>Expand or collapse this section</translation>
    </message>
    <message>
        <source>&amp;Aufnahme</source>
        <translation>Record&amp;ing</translation>
    </message>
    <message>
        <source>Sound der Aufnahme ein-/ausschalten</source>
        <translation>Switch the sound of the recording on/off</translation>
    </message>
    <message>
        <source>Lautstärke der Aufnahme</source>
        <translation>Volume of the recording</translation>
    </message>
    <message>
        <source>&amp;Solltöne</source>
        <translation>Target tone&amp;s</translation>
    </message>
    <message>
        <source>Sound der Solltöne ein-/ausschalten</source>
        <translation>Switch the sound of the target tones on/off</translation>
    </message>
    <message>
        <source>Lautstärke der Solltöne</source>
        <translation>Volume of the target tones</translation>
    </message>
    <message>
        <source>&amp;Instrument:</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Instrument:</translation>
    </message>
    <message>
        <source>Midi-Instrument zum Abspielen der Solltöne.
Sie können wählen zwischen dem Original aus der Vorlage
und einem beliebigen anderen Instrument.</source>
        <translation>MIDI instrument that plays the target tones.
You can choose between the template&apos;s original
and any other instrument.</translation>
    </message>
    <message>
        <source>Midi-Instrument zum Abspielen der Solltöne</source>
        <translation>MIDI instrument that plays the target tones</translation>
    </message>
    <message>
        <source>Imme&amp;r aus während Aufnahme</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Always off while recording</translation>
    </message>
    <message>
        <source>Schaltet den Sound der Solltöne immer aus, während Sie eine Aufnahme
durchführen (auch dann, wenn das Häkchen &apos;Solltöne&apos; aktiviert ist).
Diese Option ist hilfreich, wenn Sie im Wechsel die Vorlage anhören
und eine Aufnahme machen möchten, und dabei nicht jedesmal das Häkchen
&apos;Solltöne&apos; umschalten wollen.</source>
        <translation>Always switches the sound of the target tones off while you record
(even when the &apos;Target tones&apos; box is ticked).
This helps when you take turns listening to the template
and recording, and do not want to switch the
&apos;Target tones&apos; box every time.</translation>
    </message>
    <message>
        <source>Schaltet den Sound der Solltöne immer aus während einer Aufnahme</source>
        <translation>Always switches the sound of the target tones off while recording</translation>
    </message>
    <message>
        <source>&amp;Begleitung</source>
        <translation>Accom&amp;paniment</translation>
    </message>
    <message>
        <source>Sound der Begleitung ein-/ausschalten</source>
        <translation>Switch the sound of the accompaniment on/off</translation>
    </message>
    <message>
        <source>Lautstärke der Begleitung</source>
        <translation>Volume of the accompaniment</translation>
    </message>
    <message>
        <source>Sound für diese Stimme ein-/ausschalten</source>
        <translation>Switch the sound of this voice on/off</translation>
    </message>
    <message>
        <source>Lautstärke dieser Stimme</source>
        <translation>Volume of this voice</translation>
    </message>
    <message>
        <source>Midi-Instrument zum Abspielen dieser Stimme</source>
        <translation>MIDI instrument that plays this voice</translation>
    </message>
    <message>
        <source>&amp;Metronom</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Metronome</translation>
    </message>
    <message>
        <source>Metronom ein-/ausschalten</source>
        <translation>Switch the metronome on/off</translation>
    </message>
    <message>
        <source>Lautstärke des Metronoms</source>
        <translation>Volume of the metronome</translation>
    </message>
    <message>
        <source>Ak&amp;tiv:</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Active:</translation>
    </message>
    <message>
        <source>immer</source>
        <translation>always</translation>
    </message>
    <message>
        <source>nur Vorzählen</source>
        <translation>count-in only</translation>
    </message>
    <message>
        <source>Legt fest, ob das Metronom immer aktiv sein soll
oder nur während des Vorzählens am Stückanfang</source>
        <translation>Sets whether the metronome is always on
or only during the count-in at the start of the piece</translation>
    </message>
    <message>
        <source>Metronom immer aktiv oder nur Vorzählen?</source>
        <translation>Metronome always on, or for the count-in only?</translation>
    </message>
    <message>
        <source>I&amp;ntervall:</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Interval:</translation>
    </message>
    <message>
        <source>Schlagintervall für das Metronom (Zähler und Nenner).
Der Wert muss den aktuellen Takt teilen.</source>
        <translation>Beat interval of the metronome (numerator and denominator).
It must divide the current bar evenly.</translation>
    </message>
    <message>
        <source>Schlagintervall für das Metronom (Zähler und Nenner)</source>
        <translation>Beat interval of the metronome (numerator and denominator)</translation>
    </message>
    <message>
        <source>&amp;Klang...</source>
        <translatorcomment>No letter: more texts show at once than Alt has letters; Tab reaches it.</translatorcomment>
        <translation>Sound...</translation>
    </message>
    <message>
        <source>Klang des Metronoms</source>
        <translation>Sound of the metronome</translation>
    </message>
    <message>
        <source>Original-Instrument verwenden</source>
        <translation>Use the original instrument</translation>
    </message>
    <message>
        <source>Dieses Instrument verwenden</source>
        <translation>Use this instrument</translation>
    </message>
    <message>
        <source>&amp;Weitere...</source>
        <translation>&amp;More...</translation>
    </message>
    <message>
        <source>Instrument auswählen</source>
        <translation>Choose instrument</translation>
    </message>
    <message>
        <source>Original (%1)</source>
        <translation>Original (%1)</translation>
    </message>
    <message>
        <source>[Restakkorde]</source>
        <translation>[Other chord tones]</translation>
    </message>
    <message>
        <source>Sound der restlichen Akkordtöne aus der Übestimme</source>
        <translation>Sound of the other chord tones of the practice voice</translation>
    </message>
    <message>
        <source>Instrument dieser Stimme entspricht immer dem der Solltöne</source>
        <translation>This voice always uses the instrument of the target tones</translation>
    </message>
    <message>
        <source>Midi-Instrument zum Abspielen dieser Stimme.
Sie können wählen zwischen dem Original aus der Vorlage
und einem beliebigen anderen Instrument.</source>
        <translation>MIDI instrument that plays this voice.
You can choose between the template&apos;s original
and any other instrument.</translation>
    </message>
    <message>
        <source>&amp;Original (%1)</source>
        <translation>&amp;Original (%1)</translation>
    </message>
</context>
<context>
    <name>SoundWizardDlg</name>
    <message>
        <source>Klänge werden geladen …</source>
        <translation>Loading sounds …</translation>
    </message>
    <message>
        <source>Der Software-Synthesizer lädt seine Klänge.
Die Midi-Wiedergabe ist zu hören, sobald sie da sind.</source>
        <translation>The software synthesizer is loading its sounds.
MIDI playback can be heard as soon as they are there.</translation>
    </message>
    <message>
        <source>Sie sollten Software-Verstärkung nur dann verwenden, wenn die
anderen Maßnahmen zur Pegeleinstellung keine Wirkung erzielt haben.
Die software-mäßige Verstärkung des Mikrofonsignals führt zu einer
kleineren Auflösung und daher ggf. schlechterer Klangqualität.</source>
        <translation>Use software gain only if the other ways of setting
the level have had no effect.
Amplifying the microphone signal in software lowers
its resolution and so may worsen the sound quality.</translation>
    </message>
    <message>
        <source>der Leiste Ihrer Arbeitsfläche</source>
        <translation>the panel of your desktop</translation>
    </message>
    <message>
        <source>Sound-Einstellungen der Arbeitsfläche -&gt; Ausgabe, oder pavucontrol -&gt; Ausgabegeräte</source>
        <translation>the desktop&apos;s sound settings -&gt; Output, or pavucontrol -&gt; Output Devices</translation>
    </message>
    <message>
        <source>Sound-Einstellungen der Arbeitsfläche -&gt; Eingabe -&gt; Eingangslautstärke, oder pavucontrol -&gt; Eingabegeräte</source>
        <translation>the desktop&apos;s sound settings -&gt; Input -&gt; Input Volume, or pavucontrol -&gt; Input Devices</translation>
    </message>
    <message>
        <source>helpMenuGo_de.png</source>
        <translation>helpMenuGo_en.png</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>&amp;Stopp</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;%1 ms&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;%1 ms&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&amp;Aufnahme wiederholen</source>
        <translation>&amp;Record again</translation>
    </message>
    <message>
        <source>&amp;Aufnahme starten</source>
        <translation>&amp;Start recording</translation>
    </message>
    <message>
        <source>Sound-Einrichtung abbrechen und Programm beenden?</source>
        <translation>Cancel the sound setup and quit the program?</translation>
    </message>
    <message>
        <source>Sound-Einrichtung abbrechen und alle Änderungen verwerfen?</source>
        <translation>Cancel the sound setup and discard all changes?</translation>
    </message>
    <message>
        <source>Sound-Einrichtung</source>
        <translation>Sound Setup</translation>
    </message>
    <message>
        <source>Test Wave-Ausgabe</source>
        <translation>Wave Output Test</translation>
    </message>
    <message>
        <source>Fehler: Kann Datei &apos;%1&apos; nicht laden.</source>
        <translation>Error: cannot load the file &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Test Midi-Ausgabe</source>
        <translation>MIDI Output Test</translation>
    </message>
    <message>
        <source>Kalibrierung Midi-Ausgabe</source>
        <translation>MIDI Output Calibration</translation>
    </message>
    <message>
        <source>Kalibrierung Wave-Ausgabe</source>
        <translation>Wave Output Calibration</translation>
    </message>
    <message>
        <source>Starten der Aufnahme</source>
        <translation>Starting the Recording</translation>
    </message>
    <message>
        <source>Kalibrierung Aufnahme</source>
        <translation>Recording Calibration</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Ausschlag immer noch gering? &lt;b&gt;Zur Not&lt;/b&gt; hilft&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;Level still low? &lt;b&gt;As a last resort&lt;/b&gt; there is&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&amp;Software-Verstärkung</source>
        <translation>&amp;Software gain</translation>
    </message>
    <message>
        <source>Willkommen</source>
        <translation>Welcome</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Herzlich willkommen bei&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;A warm welcome to&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=5&gt;&lt;i&gt;Sorvanta &lt;/i&gt;!&lt;/font&gt;</source>
        <translation>&lt;font size=5&gt;&lt;i&gt;Sorvanta &lt;/i&gt;!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Bitte gehen Sie vor der ersten Benutzung die folgenden Schritte durch, um den &lt;b&gt;Sound&lt;/b&gt; einzurichten.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;Before you use it for the first time, please go through the following steps to set up the &lt;b&gt;sound&lt;/b&gt;.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>1) Allgemeines</source>
        <translation>1) General</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;&lt;i&gt;Sorvanta&lt;/i&gt; spielt &lt;b&gt;Begleitungs-Sound&lt;/b&gt; ab und macht&lt;br&gt;gleichzeitig eine &lt;b&gt;Aufnahme&lt;/b&gt; Ihres Gesangs (oder Instruments).&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;&lt;i&gt;Sorvanta&lt;/i&gt; plays &lt;b&gt;accompaniment&lt;/b&gt; and at the same time&lt;br&gt;makes a &lt;b&gt;recording&lt;/b&gt; of your singing (or instrument).&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Wichtig dabei ist, dass die Aufnahme &lt;b&gt;nur Ihren&lt;/b&gt; Gesang&lt;br&gt;(bzw. Instrument) enthält. Sie haben daher zwei Möglichkeiten:&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;It matters that the recording holds &lt;b&gt;only your&lt;/b&gt; singing&lt;br&gt;(or instrument). So you have two choices:&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Am besten: Verwenden Sie &lt;b&gt;Kopfhörer&lt;/b&gt; (und ein beliebiges Mikrofon).&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;Best: use &lt;b&gt;headphones&lt;/b&gt; (and any microphone).&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Benutzen Sie ein &lt;b&gt;Mikrofon direkt an Ihrem Mund&lt;/b&gt; (bzw. Instrument). Entfernen Sie sich möglichst weit von den Lautsprechern, und regeln Sie die Lautstärke möglichst leise.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;Use a &lt;b&gt;microphone right at your mouth&lt;/b&gt; (or instrument). Keep as far from the loudspeakers as you can, and turn the volume as low as you can.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>2) Wave-Ausgabe</source>
        <translation>2) Wave Output</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Wählen Sie das &lt;b&gt;Wave-&amp;Gerät&lt;/b&gt;, über das später Ihre &lt;b&gt;Aufnahme&lt;/b&gt; (Gesang bzw. Instrument) &lt;b&gt;vorgespielt&lt;/b&gt; werden soll:&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;Choose the &lt;b&gt;wave &amp;device&lt;/b&gt; that will later &lt;b&gt;play back&lt;/b&gt; your &lt;b&gt;recording&lt;/b&gt; (singing or instrument):&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&amp;Test</source>
        <translation>&amp;Test</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Bei Bedarf können Sie die &lt;b&gt;Wave-&amp;Lautstärke&lt;/b&gt; anpassen:&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;If needed, adjust the &lt;b&gt;wave &amp;volume&lt;/b&gt;:&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Die Lautstärke ist außerdem regelbar in der &lt;b&gt;globalen Sound-Einstellung&lt;/b&gt; Ihres Rechners (Sound-Symbol in XXX).&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;You can also set the volume in your computer&apos;s &lt;b&gt;system sound settings&lt;/b&gt; (sound icon in XXX).&lt;/font&gt;</translation>
    </message>
    <message>
        <source>3) Midi-Ausgabe</source>
        <translation>3) MIDI Output</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Wählen Sie das &lt;b&gt;Midi-&amp;Gerät&lt;/b&gt;, über das &lt;b&gt;Solltöne und Begleitung&lt;/b&gt; vorgespielt werden sollen:&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;Choose the &lt;b&gt;MIDI &amp;device&lt;/b&gt; that will play the &lt;b&gt;target tones and accompaniment&lt;/b&gt;:&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Wenn das gewünschte Gerät (z.B. USB-Kopfhörer) nicht in der Liste enthalten ist, versuchen Sie stattdessen, dieses Gerät in der &lt;b&gt;globalen Sound-Einstellung&lt;/b&gt; Ihres Rechners als &lt;b&gt;Standardgerät&lt;/b&gt; festzulegen (XXX).&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;If the device you want (e.g. USB headphones) is not in the list, try instead to make it the &lt;b&gt;default device&lt;/b&gt; in your computer&apos;s &lt;b&gt;system sound settings&lt;/b&gt; (XXX).&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Bei Bedarf können Sie die &lt;b&gt;Midi-&amp;Lautstärke&lt;/b&gt; anpassen:&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;If needed, adjust the &lt;b&gt;MIDI &amp;volume&lt;/b&gt;:&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Sollten Sie &lt;b&gt;keinen&lt;/b&gt; oder nur sehr &lt;b&gt;geringen&lt;/b&gt; Ausschlag sehen, oder wenn der Ausschlag den rechten Rand erreicht (&lt;b&gt;Übersteuerung&lt;/b&gt;), können Sie womöglich den Pegel bzw. Verstärkung des Mikrofons in der &lt;b&gt;globalen Sound-Einstellung&lt;/b&gt; Ihres Rechners nachregeln (XXX).&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;If you see &lt;b&gt;no&lt;/b&gt; level or only a very &lt;b&gt;low&lt;/b&gt; one, or if it reaches the right edge (&lt;b&gt;clipping&lt;/b&gt;), you may be able to adjust the microphone&apos;s level or gain in your computer&apos;s &lt;b&gt;system sound settings&lt;/b&gt; (XXX).&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;&lt;a href=&quot;_LINK_&quot;&gt;Hinweise zum Mikrofon&lt;/a&gt;&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;&lt;a href=&quot;_LINK_&quot;&gt;Notes on the microphone&lt;/a&gt;&lt;/font&gt;</translation>
    </message>
    <message>
        <source>4) Aufnahme: Gerät</source>
        <translation>4) Recording: Device</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Wählen Sie das &lt;b&gt;&amp;Eingabegerät (Mikrofon)&lt;/b&gt;, über das Sie Ihren Gesang (bzw. Instrument) &lt;b&gt;aufnehmen&lt;/b&gt; möchten:&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;Choose the &lt;b&gt;&amp;input device (microphone)&lt;/b&gt; with which you want to &lt;b&gt;record&lt;/b&gt; your singing (or instrument):&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Während Sie singen (spielen), sollten Sie hier einen &lt;b&gt;Ausschlag&lt;/b&gt; sehen:&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;While you sing (play), you should see the &lt;b&gt;level&lt;/b&gt; move here:&lt;/font&gt;</translation>
    </message>
    <message>
        <source>5) Aufnahme: Schwellwert</source>
        <translation>5) Recording: Threshold</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Ob Sie gerade singen (spielen) oder nicht, erkennt &lt;i&gt;Sorvanta&lt;/i&gt; an der &lt;b&gt;Lautstärke des Mikrofonsignals&lt;/b&gt;.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;&lt;i&gt;Sorvanta&lt;/i&gt; tells whether you are singing (playing) or not by the &lt;b&gt;loudness of the microphone signal&lt;/b&gt;.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Verstellen Sie den &lt;b&gt;Schieber&lt;/b&gt; mit der Maus so, dass der rote Ausschlag &lt;b&gt;bei vorhandenem Signal (Gesang / Instrument) über die Schwelle&lt;/b&gt; reicht, und &lt;b&gt;ohne Signal darunter&lt;/b&gt; bleibt.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;Move the &lt;b&gt;slider&lt;/b&gt; with the mouse so that the red level reaches &lt;b&gt;above the threshold while there is a signal (singing / instrument)&lt;/b&gt;, and stays &lt;b&gt;below it without a signal&lt;/b&gt;.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>6) Optimierung Erkennung</source>
        <translation>6) Optimize Recognition</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Wählen Sie, für welchen &lt;b&gt;&amp;Anwendungsfall&lt;/b&gt; Sie &lt;i&gt;Sorvanta&lt;/i&gt; nutzen möchten (Standardwert für neue Projekte):&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;Choose the &lt;b&gt;&amp;purpose&lt;/b&gt; for which you want to use &lt;i&gt;Sorvanta&lt;/i&gt; (the default for new projects):&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Sie können dies später bei &lt;img src=&quot;:/gui/icons/soundRecog.png&quot;&gt; in der Sound-Leiste ändern.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;You can change this later with &lt;img src=&quot;:/gui/icons/soundRecog.png&quot;&gt; in the Sound Bar.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Dort können Sie außerdem den &lt;b&gt;Tonhöhenbereich&lt;/b&gt; einschränken, falls Sie feststellen sollten, dass falsche Oktavlagen erkannt werden.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;There you can also narrow the &lt;b&gt;pitch range&lt;/b&gt; if you find that tones are recognized in the wrong octave.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Wenn Sie &lt;b&gt;Obertongesang&lt;/b&gt; üben möchten, begrenzen Sie den Tonhöhenbereich dort auf den &lt;b&gt;Grundtonbereich&lt;/b&gt;.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;If you want to practise &lt;b&gt;overtone singing&lt;/b&gt;, limit the pitch range there to the range of the &lt;b&gt;fundamental&lt;/b&gt;.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Fertig</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>&lt;font size=5&gt;Geschafft!&lt;/font&gt;</source>
        <translation>&lt;font size=5&gt;All done!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Wenn Sie später Änderungen vornehmen möchten, finden Sie diesen Dialog im Menü unter &lt;b&gt;Extras -&gt; Sound-Einrichtung&lt;/b&gt;.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;If you want to make changes later, you will find this dialog in the menu under &lt;b&gt;Tools -&gt; Sound Setup&lt;/b&gt;.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Dort können Sie auch eine &lt;b&gt;zeitliche Kalibrierung&lt;/b&gt; durchführen, wenn Sie feststellen sollten, dass Wave-Sound, Midi-Sound, Aufnahme und Grafik nicht exakt aufeinander synchronisiert sind.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;There you can also run a &lt;b&gt;timing calibration&lt;/b&gt; if you find that wave sound, MIDI sound, recording and graphics are not exactly in sync.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=5&gt;Und nun viel Spaß!&lt;/font&gt;</source>
        <translation>&lt;font size=5&gt;Now enjoy yourself!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Sollten Sie &lt;b&gt;Hilfe&lt;/b&gt; benötigen, empfehlen wir Ihnen&lt;br&gt;die &lt;b&gt;Los geht&apos;s&lt;/b&gt;-Kapitel und das &lt;b&gt;Video&lt;/b&gt; im Hilfemenü:&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;For &lt;b&gt;help&lt;/b&gt;, we recommend the &lt;b&gt;Getting Started&lt;/b&gt;&lt;br&gt;chapters and the &lt;b&gt;video&lt;/b&gt; in the Help menu:&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Zeitliche Kalibrierung</source>
        <translation>Timing Calibration</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Im Folgenden ist eine &lt;b&gt;zeitliche Kalibrierung&lt;/b&gt; möglich, um &lt;b&gt;Wave-Sound&lt;/b&gt;, &lt;b&gt;Midi-Sound&lt;/b&gt;, &lt;b&gt;Aufnahme&lt;/b&gt; und &lt;b&gt;Grafik&lt;/b&gt; exakt aufeinander zu synchronisieren.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;The next steps offer a &lt;b&gt;timing calibration&lt;/b&gt; that brings &lt;b&gt;wave sound&lt;/b&gt;, &lt;b&gt;MIDI sound&lt;/b&gt;, &lt;b&gt;recording&lt;/b&gt; and &lt;b&gt;graphics&lt;/b&gt; exactly into sync.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Abhängig von Ihrem Rechner und den verwendeten Geräten sind die vorgegebenen Standardwerte mehr oder weniger geeignet. Um auch bei &lt;b&gt;schnellen Stücken&lt;/b&gt; (mit kürzeren Tönen) auf der sicheren Seite zu sein, verwenden Sie die Kalibrierung.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;Depending on your computer and the devices you use, the default values fit more or less well. To be on the safe side with &lt;b&gt;fast pieces&lt;/b&gt; too (with shorter tones), use the calibration.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&amp;Nein, Standardwerte</source>
        <translation>N&amp;o, default values</translation>
    </message>
    <message>
        <source>&amp;Ja, Kalibrierung</source>
        <translation>&amp;Yes, calibrate</translation>
    </message>
    <message>
        <source>7) Latenzzeit Midi-Ausgabe</source>
        <translation>7) Latency of the MIDI Output</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;In diesem Schritt geht es darum, &lt;b&gt;zeitlich&lt;/b&gt; den &lt;b&gt;Midi-Sound&lt;/b&gt; auf die &lt;b&gt;Bildschirmanzeige&lt;/b&gt; abzustimmen.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;This step brings the &lt;b&gt;timing&lt;/b&gt; of the &lt;b&gt;MIDI sound&lt;/b&gt; in line with the &lt;b&gt;screen&lt;/b&gt;.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Nach Starten &lt;b&gt;hören&lt;/b&gt; Sie Töne, und Sie &lt;b&gt;sehen&lt;/b&gt; einen hüpfenden Ball, der Klaviertasten drückt.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;After you start, you &lt;b&gt;hear&lt;/b&gt; tones and &lt;b&gt;see&lt;/b&gt; a bouncing ball that presses piano keys.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Stellen Sie den &amp;Regler so ein, dass Sie den Anschlag eines Tons &lt;b&gt;genau dann&lt;/b&gt; hören, wenn die Taste aufblinkt (d.h. der Ball aufkommt):&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;Set the sli&amp;der so that you hear each tone begin &lt;b&gt;exactly when&lt;/b&gt; its key flashes (that is, when the ball lands):&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;&amp;Midi:&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;&amp;MIDI:&lt;/font&gt;</translation>
    </message>
    <message>
        <source>8) Latenzzeit Wave-Ausgabe</source>
        <translation>8) Latency of the Wave Output</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;In diesem Schritt geht es um die &lt;b&gt;zeitliche Zuordnung&lt;/b&gt; zwischen &lt;b&gt;Wave-Sound&lt;/b&gt; und &lt;b&gt;Midi-Sound&lt;/b&gt;.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;This step is about the &lt;b&gt;timing&lt;/b&gt; between &lt;b&gt;wave sound&lt;/b&gt; and &lt;b&gt;MIDI sound&lt;/b&gt;.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Nach Starten hören Sie Akkorde, die je aus &lt;b&gt;zwei Tönen&lt;/b&gt; bestehen.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;After you start, you hear chords of &lt;b&gt;two tones&lt;/b&gt; each.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Stellen Sie den &amp;Regler so ein, dass Sie den Anschlag beider Töne &lt;b&gt;genau zeitgleich&lt;/b&gt; hören:&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;Set the sli&amp;der so that you hear both tones begin &lt;b&gt;at exactly the same time&lt;/b&gt;:&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;&amp;Wave:&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;&amp;Wave:&lt;/font&gt;</translation>
    </message>
    <message>
        <source>9) Latenzzeit Aufnahme (1. Schritt)</source>
        <translation>9) Latency of the Recording (Step 1)</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Zuletzt geht es noch um die &lt;b&gt;zeitliche Kalibrierung&lt;/b&gt; der &lt;b&gt;Aufnahme&lt;/b&gt;. Dazu werden &lt;b&gt;Midi-Töne&lt;/b&gt; vorgespielt und davon eine Aufnahme über das &lt;b&gt;Mikrofon&lt;/b&gt; gemacht.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;Last comes the &lt;b&gt;timing calibration&lt;/b&gt; of the &lt;b&gt;recording&lt;/b&gt;. For it, &lt;b&gt;MIDI tones&lt;/b&gt; are played and recorded through the &lt;b&gt;microphone&lt;/b&gt;.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;In diesem Schritt ist es daher - &lt;b&gt;ausnahmsweise&lt;/b&gt; - wichtig, dass das &lt;b&gt;Mikrofon&lt;/b&gt; den &lt;b&gt;vorgespielten Sound&lt;/b&gt; möglichst gut &lt;b&gt;mitbekommt&lt;/b&gt;:&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;So in this step - &lt;b&gt;for once&lt;/b&gt; - it matters that the &lt;b&gt;microphone&lt;/b&gt; &lt;b&gt;picks up&lt;/b&gt; the &lt;b&gt;sound being played&lt;/b&gt; as well as it can:&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Erhöhen Sie ggf. die &lt;b&gt;(Midi-)Lautstärke&lt;/b&gt;.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;Raise the &lt;b&gt;(MIDI) volume&lt;/b&gt; if needed.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Wenn Sie &lt;b&gt;Kopfhörer&lt;/b&gt; verwenden, halten Sie das Mikrofon direkt an die Muschel des Kopfhörers.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;If you use &lt;b&gt;headphones&lt;/b&gt;, hold the microphone right against an ear cup.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Wenn das &lt;b&gt;schwierig&lt;/b&gt; ist, klopfen Sie die Töne möglichst exakt mit (Stift auf Tischplatte o.ä), um ein Mikrofonsignal zu erzeugen. Die Ballgrafik hilft dabei. Sie können die ersten 4 Töne auslassen, um sich auf den Rhythmus einzustellen.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;If that is &lt;b&gt;difficult&lt;/b&gt;, tap along with the tones as exactly as you can (a pen on the table or the like) to make a microphone signal. The bouncing ball helps. You may leave out the first 4 tones to get into the rhythm.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>10) Latenzzeit Aufnahme (2. Schritt)</source>
        <translation>10) Latency of the Recording (Step 2)</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Die eben gemachte Aufnahme wird jetzt zusammen mit weiteren &lt;b&gt;Midi-Tönen&lt;/b&gt; vorgespielt, so dass Sie &lt;b&gt;Akkorde&lt;/b&gt; hören.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;The recording you have just made is now played together with more &lt;b&gt;MIDI tones&lt;/b&gt;, so that you hear &lt;b&gt;chords&lt;/b&gt;.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Wenn Sie &lt;b&gt;keine&lt;/b&gt; Akkorde hören, wird wahrscheinlich die Aufnahme zu leise wiedergegeben: Erhöhen Sie die &lt;b&gt;Wave-&lt;/b&gt; und verringern Sie die &lt;b&gt;Midi-Lautstärke&lt;/b&gt;.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;If you hear &lt;b&gt;no&lt;/b&gt; chords, the recording is probably played too quietly: raise the &lt;b&gt;wave&lt;/b&gt; volume and lower the &lt;b&gt;MIDI volume&lt;/b&gt;.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4&gt;Wenn Sie dann immer noch keine Akkorde hören, gehen Sie einen Schritt &lt;b&gt;zurück&lt;/b&gt;, und wiederholen Sie die Aufnahme.&lt;/font&gt;</source>
        <translation>&lt;font size=4&gt;If you still hear no chords, go one step &lt;b&gt;back&lt;/b&gt; and record again.&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font size=4 color=#b00000&gt;&lt;b&gt;Keine Sound-Eingabe:&lt;/b&gt; Das Gerät fehlt oder ist ausgefallen. Sobald es wieder da ist, zeigt der Balken den Pegel von selbst wieder an.&lt;/font&gt;</source>
        <translation>&lt;font size=4 color=#b00000&gt;&lt;b&gt;No sound input:&lt;/b&gt; The device is missing or has failed. As soon as it is back, the bar shows the level again by itself.&lt;/font&gt;</translation>
    </message>
</context>
<context>
    <name>SpecImportInfoDlg</name>
    <message>
        <source>Übevorlage importieren</source>
        <translation>Import Practice Template</translation>
    </message>
    <message>
        <source>&amp;Diesen Hinweis nicht mehr anzeigen</source>
        <translation>&amp;Don&apos;t show this hint again</translation>
    </message>
    <message>
        <source>&lt;p&gt;Wählen Sie eine &lt;b&gt;MusicXML-&lt;/b&gt; oder &lt;b&gt;MIDI-Datei&lt;/b&gt;, die Sie&lt;br&gt;üben möchten.&lt;/p&gt;&lt;p&gt;Die Datei kann &lt;b&gt;auch mehrere Stimmen&lt;/b&gt; enthalten&lt;br&gt;(die zu übende Stimme plus Begleitung).&lt;/p&gt;</source>
        <translation>&lt;p&gt;Choose a &lt;b&gt;MusicXML&lt;/b&gt; or &lt;b&gt;MIDI file&lt;/b&gt; that you&lt;br&gt;want to practise.&lt;/p&gt;&lt;p&gt;The file may &lt;b&gt;also hold several voices&lt;/b&gt;&lt;br&gt;(the voice to practise plus accompaniment).&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>SpecImportParamsDlg</name>
    <message>
        <source>Übevorlage importieren</source>
        <translation>Import Practice Template</translation>
    </message>
    <message>
        <source>Stimme</source>
        <translation>Voice</translation>
    </message>
    <message>
        <source>Wäh&amp;len Sie die zu übende Stimme:</source>
        <translation>Choose the &amp;voice to practise:</translation>
    </message>
    <message>
        <source>Stimme enthält &amp;Akkorde: Verwende</source>
        <translation>The voice has &amp;chords: use the tone</translation>
    </message>
    <message>
        <source>Ton</source>
        <translation>of each chord</translation>
    </message>
    <message>
        <source>Kann später unter &lt;b&gt;Extras -&gt; Stimme wählen&lt;/b&gt;&lt;br&gt; verändert werden.</source>
        <translation>You can change this later under&lt;br&gt;&lt;b&gt;Tools -&gt; Choose Voice&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Vorzählen</source>
        <translation>Count-in</translation>
    </message>
    <message>
        <source>Am An&amp;fang</source>
        <translation>At the &amp;start, add</translation>
    </message>
    <message>
        <source>Pausentakt(e) einfügen</source>
        <translation>bar(s) of rest</translation>
    </message>
    <message>
        <source>Importoptionen</source>
        <translation>Import options</translation>
    </message>
    <message>
        <source>&amp;Tempowechsel</source>
        <translation>&amp;Tempo changes</translation>
    </message>
    <message>
        <source>&amp;Dynamik</source>
        <translation>&amp;Dynamics</translation>
    </message>
    <message>
        <source>&amp;Wiederholungen</source>
        <translation>&amp;Repeats</translation>
    </message>
    <message>
        <source>&amp;Besondere Rhythmen (Swing, ...)</source>
        <translation>Special r&amp;hythms (swing, ...)</translation>
    </message>
    <message>
        <source>&amp;Sprünge (da capo, ...)</source>
        <translation>&amp;Jumps (da capo, ...)</translation>
    </message>
    <message>
        <source>T&amp;riller und Verzierungen</source>
        <translation>Tri&amp;lls and ornaments</translation>
    </message>
    <message>
        <source> T&amp;empo, Dynamik, ...</source>
        <translation> T&amp;empo, dynamics, ...</translation>
    </message>
    <message>
        <source>höchsten</source>
        <translation>at the top</translation>
    </message>
    <message>
        <source>%1-höchsten</source>
        <translation>no. %1 from the top</translation>
    </message>
    <message>
        <source>tiefsten</source>
        <translation>at the bottom</translation>
    </message>
    <message>
        <source>%1-tiefsten</source>
        <translation>no. %1 from the bottom</translation>
    </message>
    <message>
        <source>In MusicXML-Datei berücksichtigen:</source>
        <translation>Take from the MusicXML file:</translation>
    </message>
</context>
<context>
    <name>SpecImportSuccessDlg</name>
    <message>
        <source>Übevorlage importieren</source>
        <translation>Import Practice Template</translation>
    </message>
    <message>
        <source>Import erfolgreich.</source>
        <translation>Import successful.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Zoom:&lt;/b&gt;&amp;nbsp;&amp;nbsp;Um den Maßstab der Noten in waagrechter oder&lt;br&gt;senkrechter Richtung zu ändern, halten Sie die &lt;b&gt;_KEY_-Taste&lt;/b&gt;&lt;br&gt;gedrückt, und ziehen Sie mit &lt;b&gt;gedrückter rechter Maustaste&lt;/b&gt;&lt;br&gt;in eine der vier Richtungen.</source>
        <translation>&lt;b&gt;Zoom:&lt;/b&gt;&amp;nbsp;&amp;nbsp;To change the scale of the notes horizontally or&lt;br&gt;vertically, hold down the &lt;b&gt;_KEY_ key&lt;/b&gt; and drag&lt;br&gt;with the &lt;b&gt;right mouse button&lt;/b&gt; held down&lt;br&gt;in one of the four directions.</translation>
    </message>
    <message>
        <source>Verwenden Sie das Fenster &lt;b&gt;Tonhöhe und Bewertung&lt;/b&gt;,&lt;br&gt; um die Tonhöhenabweichung anzuzeigen und die Toleranz&lt;br&gt; bei der Bewertung einzustellen.</source>
        <translation>Use the &lt;b&gt;Pitch and Rating&lt;/b&gt; window&lt;br&gt; to show the pitch deviation and to set the tolerance&lt;br&gt; of the rating.</translation>
    </message>
    <message>
        <source>Verwenden Sie die Fenster &lt;b&gt;Anzeige&lt;/b&gt; und &lt;b&gt;Sound&lt;/b&gt;, um die&lt;br&gt;Darstellung und das Vorspiel Ihren Wünschen anzupassen.</source>
        <translation>Use the &lt;b&gt;Display&lt;/b&gt; and &lt;b&gt;Sound&lt;/b&gt; windows to suit&lt;br&gt;the view and the playback to your wishes.</translation>
    </message>
    <message>
        <source>&amp;Diesen Hinweis nicht mehr anzeigen</source>
        <translation>&amp;Don&apos;t show this hint again</translation>
    </message>
</context>
<context>
    <name>TransposeDlg</name>
    <message>
        <source>Transponieren</source>
        <translation>Transpose</translation>
    </message>
    <message>
        <source>Transponiere um:</source>
        <translation>Transpose by:</translation>
    </message>
    <message>
        <source>&amp;Halbtöne:</source>
        <translation>&amp;Semitones:</translation>
    </message>
    <message>
        <source>&amp;Oktaven:</source>
        <translation>&amp;Octaves:</translation>
    </message>
    <message>
        <source>Ausgangstonart</source>
        <translation>Original key</translation>
    </message>
    <message>
        <source>wird zu</source>
        <translation>becomes</translation>
    </message>
    <message>
        <source>&amp;alle Stimmen</source>
        <translation>&amp;all voices</translation>
    </message>
    <message>
        <source>&amp;nur Übestimme</source>
        <translation>the &amp;practice voice only</translation>
    </message>
    <message>
        <source>Diese Funktion verändert die Notation und den Klang. Um &lt;i&gt;nur die Notation&lt;/i&gt; zu verschieben, wählen Sie im Fenster &lt;b&gt;Notenzeilenkopf&lt;/b&gt; den Knopf &lt;b&gt;Mehr&lt;/b&gt; und dann &lt;b&gt;Transpon. Instrument&lt;/b&gt;.</source>
        <translation>This changes both the notation and the sound. To shift &lt;i&gt;only the notation&lt;/i&gt;, choose the &lt;b&gt;More&lt;/b&gt; button in the &lt;b&gt;Staff Head&lt;/b&gt; window, then &lt;b&gt;Transposing Instrument&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>A&amp;usgangstonhöhe</source>
        <translation>O&amp;riginal Pitch</translation>
    </message>
    <message>
        <source>Setzt alle Stimmen auf ihre originale Tonlage zurück.</source>
        <translation>Sets all voices back to their original pitch.</translation>
    </message>
    <message>
        <source>Warnung: Sie haben ein Nicht-Oktav-Intervall angegeben, und möchten nur die Übestimme transponieren. Das wird dazu führen, dass die Übestimme mit den restlichen Stimmen (Begleitung) nicht mehr zusammenklingt.

Fortfahren?</source>
        <translation>Warning: you have given an interval that is not a whole number of octaves, and want to transpose only the practice voice. The practice voice will then no longer fit the other voices (accompaniment).

Continue?</translation>
    </message>
    <message>
        <source>Möchten Sie alle Stimmen auf ihre originale Ausgangstonhöhe zurücksetzen?</source>
        <translation>Do you want to set all voices back to their original pitch?</translation>
    </message>
</context>
<context>
    <name>TuningDlg</name>
    <message>
        <source>Stimmung</source>
        <translation>Tuning</translation>
    </message>
    <message>
        <source>&amp;Frequenz Kammerton a:</source>
        <translation>&amp;Frequency of concert A:</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>= 440 Hz +</source>
        <translation>= 440 Hz +</translation>
    </message>
    <message>
        <source>Cent</source>
        <translation>cents</translation>
    </message>
    <message>
        <source>Hier können Sie die &lt;b&gt;absolute Tonhöhe&lt;/b&gt; des Projekts abgleichen, z.B. auf Ihr Instrument. Dazu können Sie (im freien Übemodus) einen Ton aufnehmen, die Abweichung im Fenster &apos;Tonhöhe und Bewertung&apos; ablesen und hier als Cent-Wert eingeben.</source>
        <translation>Here you can match the project&apos;s &lt;b&gt;absolute pitch&lt;/b&gt;, e.g. to your instrument: record a tone (in free practice mode), read its deviation in the &apos;Pitch and Rating&apos; window and enter it here in cents.</translation>
    </message>
</context>
<context>
    <name>VideoDlg</name>
    <message>
        <source>Sorvanta - Video</source>
        <translation>Sorvanta - Video</translation>
    </message>
    <message>
        <source>&amp;Video:</source>
        <translation>&amp;Video:</translation>
    </message>
    <message>
        <source>Probleme bei der Anzeige oder falsche Sprache?</source>
        <translation>Problems with the picture, or the wrong language?</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;_LINK_&quot;&gt;Direkt starten&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;_LINK_&quot;&gt;Open directly&lt;/a&gt;</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;_LINK_&quot;&gt;Im Internet ansehen&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;_LINK_&quot;&gt;Watch on the internet&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Wählen Sie das gewünschte Video</source>
        <translation>Choose the video you want to watch</translation>
    </message>
    <message>
        <source>Zurück</source>
        <translation>Back to the start</translation>
    </message>
    <message>
        <source>Play / Pause</source>
        <translation>Play / Pause</translation>
    </message>
    <message>
        <source>Abspielposition</source>
        <translation>Playing position</translation>
    </message>
    <message>
        <source>Lautstärke</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Das Video kann nicht gezeigt werden.</source>
        <translation>The video cannot be shown.</translation>
    </message>
</context>
<context>
    <name>VoiceChoiceDlg</name>
    <message>
        <source>Stimme wählen</source>
        <translation>Choose Voice</translation>
    </message>
    <message>
        <source>&amp;Wählen Sie die zu übende Stimme:</source>
        <translation>Choose the &amp;voice to practise:</translation>
    </message>
    <message>
        <source>Stimme enthält &amp;Akkorde: Verwende</source>
        <translation>The voice has &amp;chords: use the tone</translation>
    </message>
    <message>
        <source>Ton</source>
        <translation>of each chord</translation>
    </message>
    <message>
        <source>Änderung löscht die aktuelle Aufnahme.</source>
        <translation>A change deletes the current recording.</translation>
    </message>
    <message>
        <source>höchsten</source>
        <translation>at the top</translation>
    </message>
    <message>
        <source>%1-höchsten</source>
        <translation>no. %1 from the top</translation>
    </message>
    <message>
        <source>tiefsten</source>
        <translation>at the bottom</translation>
    </message>
    <message>
        <source>%1-tiefsten</source>
        <translation>no. %1 from the bottom</translation>
    </message>
</context>
<context>
    <name>Wave_formatStdPitchFrq</name>
    <message>
        <source>440 Hz + %1 Halbtöne</source>
        <translation>440 Hz + %1 semitones</translation>
    </message>
    <message>
        <source>440 Hz - %1 Halbtöne</source>
        <translation>440 Hz - %1 semitones</translation>
    </message>
</context>
</TS>
