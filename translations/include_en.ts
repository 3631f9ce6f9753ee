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
</TS>
