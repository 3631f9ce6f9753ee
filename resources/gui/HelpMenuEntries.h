#pragma once
// The entries of the window's help menu as the sound set-up wizard's
// picture of it shows them, in menu order; an empty text is a separator.
// A window test holds them against the real menu of each language.

struct HelpMenuEntry
{
    const char* szText;     // without mnemonic marks
    const char* szShortcut; // empty for none
    bool bMarked;           // the entries the wizard points the user to
};

static const HelpMenuEntry HELP_MENU_DE[] = {
    {"Inhalt", "F1", false},
    {"Stichwortsuche", "", false},
    {"PDF-Handbuch", "", false},
    {"", "", false},
    {"Los geht's: Freies Üben", "", true},
    {"Los geht's: Üben mit Vorlage", "", true},
    {"Los geht's: Blatt-Sing-Kurs", "", true},
    {"", "", false},
    {"Übevorlage (miradon/Midi-Datei) suchen", "", false},
    {"", "", false},
    {"Video ansehen", "", true},
    {"", "", false},
    {"Info über Sorvanta...", "", false},
    {"Über Qt", "", false},
};

static const HelpMenuEntry HELP_MENU_EN[] = {
    {"Contents", "F1", false},
    {"Index", "", false},
    {"PDF Manual", "", false},
    {"", "", false},
    {"Getting Started: Free Practice", "", true},
    {"Getting Started: Practice with Template", "", true},
    {"Getting Started: Sight-Singing Course", "", true},
    {"", "", false},
    {"Finding Practice Templates (MusicXML/MIDI Files)", "", false},
    {"", "", false},
    {"Watch the Video", "", true},
    {"", "", false},
    {"About Sorvanta...", "", false},
    {"About Qt", "", false},
};
