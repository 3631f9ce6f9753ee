<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>CBackgrWorkProtDlg</name>
    <message>
        <source>Bitte warten</source>
        <translation>Please wait</translation>
    </message>
    <message>
        <source>In Arbeit...</source>
        <translation>Working...</translation>
    </message>
</context>
<context>
    <name>CNumberBoxRule</name>
    <message>
        <source>„%1“ geht hier nicht: nur ganze Zahlen von %2 bis %3.</source>
        <translation>“%1” is not possible here: whole numbers from %2 to %3 only.</translation>
    </message>
    <message>
        <source>„%1“ geht hier nicht: nur Zahlen von %2 bis %3.</source>
        <translation>“%1” is not possible here: numbers from %2 to %3 only.</translation>
    </message>
    <message>
        <source>„%1“ ist keine Zahl.</source>
        <translation>“%1” is not a number.</translation>
    </message>
    <message>
        <source>„%1“ geht hier nicht: zu viele Nachkommastellen (höchstens %2).</source>
        <translation>“%1” is not possible here: too many decimals (at most %2).</translation>
    </message>
</context>
<context>
    <name>ErrorDetail</name>
    <message>
        <source>%1 (Details: %2)</source>
        <translation>%1 (details: %2)</translation>
    </message>
</context>
<context>
    <name>FileErrorText</name>
    <message>
        <source>Der Ordner oder die Datei existiert nicht.</source>
        <translation>The folder or the file does not exist.</translation>
    </message>
    <message>
        <source>Zugriff verweigert.</source>
        <translation>Permission denied.</translation>
    </message>
    <message>
        <source>Auf dem Datenträger ist kein Platz mehr frei.</source>
        <translation>There is no space left on the disk.</translation>
    </message>
    <message>
        <source>Ihr Speicherkontingent ist erschöpft.</source>
        <translation>Your disk quota is used up.</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß.</source>
        <translation>The file is too large.</translation>
    </message>
    <message>
        <source>Der Datenträger ist schreibgeschützt.</source>
        <translation>The disk is write-protected.</translation>
    </message>
    <message>
        <source>Der Pfad ist ein Ordner.</source>
        <translation>The path is a folder.</translation>
    </message>
    <message>
        <source>Ein Teil des Pfads ist kein Ordner.</source>
        <translation>A part of the path is not a folder.</translation>
    </message>
    <message>
        <source>Der Dateiname ist zu lang.</source>
        <translation>The file name is too long.</translation>
    </message>
    <message>
        <source>Zu viele Dateien sind geöffnet.</source>
        <translation>Too many files are open.</translation>
    </message>
    <message>
        <source>Ein-/Ausgabefehler des Datenträgers.</source>
        <translation>Input/output error of the disk.</translation>
    </message>
    <message>
        <source>Unbekannter Fehler.</source>
        <translation>Unknown error.</translation>
    </message>
    <message>
        <source>Das System meldet einen Fehler.</source>
        <translation>The system reports an error.</translation>
    </message>
</context>
<context>
    <name>Tools_ERR</name>
    <message>
        <source>Schwerer Fehler</source>
        <translation>Fatal Error</translation>
    </message>
    <message>
        <source>Bei der Ausführung des Programms ist ein Fehler aufgetreten.

%1

Das Programm wird beendet.</source>
        <translation>An error occurred while the program was running.

%1

The program will now close.</translation>
    </message>
</context>
<context>
    <name>WidgetTools</name>
    <message>
        <source>Die Datei &apos;%1&apos; existiert bereits.
Möchten Sie sie ersetzen?</source>
        <translation>The file &apos;%1&apos; already exists.
Do you want to replace it?</translation>
    </message>
</context>
</TS>
