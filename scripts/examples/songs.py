"""The example songs: traditional melodies and texts in the public domain,
with our own simple accompaniment.

Durations count eighth notes. A syllable ending in "-" is continued by the
next one; one ending in "_" is held over the following notes, which carry
None.
"""

# MIDI numbers
A3, B3 = 57, 59
C4, D4, E4, F4, G4, A4, B4 = 60, 62, 64, 65, 67, 69, 71
C5, D5, E5, F5 = 72, 74, 76, 77
FS4 = 66

# ---- Stille Nacht / Silent Night ----
# Melody by Franz Xaver Gruber (1818), German text by Joseph Mohr (1816),
# English text by John Freeman Young (1859). Written here in C and played a
# whole tone lower, in B flat major, so the melody lies between B flat 3 and
# E flat 5.
SILENT_NIGHT_MELODY = [
    (G4, 3), (A4, 1), (G4, 2), (E4, 6),
    (G4, 3), (A4, 1), (G4, 2), (E4, 6),
    (D5, 4), (D5, 2), (B4, 6),
    (C5, 4), (C5, 2), (G4, 6),
    (A4, 4), (A4, 2), (C5, 3), (B4, 1), (A4, 2), (G4, 3), (A4, 1), (G4, 2), (E4, 6),
    (A4, 4), (A4, 2), (C5, 3), (B4, 1), (A4, 2), (G4, 3), (A4, 1), (G4, 2), (E4, 6),
    (D5, 4), (D5, 2), (F5, 3), (D5, 1), (B4, 2), (C5, 6), (E5, 6),
    (C5, 3), (G4, 1), (E4, 2), (G4, 3), (F4, 1), (D4, 2), (C4, 12),
]

SILENT_NIGHT_LYRICS = {
    "de": ["Stil-", "le", "Nacht,_", None,
           "hei-", "li-", "ge", "Nacht!",
           "Al-", "les", "schläft,",
           "ein-", "sam", "wacht",
           "Nur", "das", "trau-", "te", "hoch-", "hei-", "li-", "ge", "Paar.",
           "Hol-", "der", "Kna-", "be", "im", "lo-", "cki-", "gen", "Haar,",
           "Schlaf", "in", "himm-", "li-", "scher", "Ruh!_", None,
           "Schlaf", "in", "himm-", "li-", "scher_", None, "Ruh!"],
    "en": ["Si-", "lent", "night,_", None,
           "ho-", "ly", "night,_", None,
           "All", "is", "calm,",
           "all", "is", "bright",
           "Round", "yon", "vir-", "gin", "mo-", "ther", "and", "child._", None,
           "Ho-", "ly", "in-", "fant", "so", "ten-", "der", "and", "mild,",
           "Sleep", "in", "heav-", "en-", "ly", "peace,_", None,
           "Sleep", "in", "heav-", "en-", "ly_", None, "peace."],
}

# One chord per bar (6/8), in C like the melody.
SILENT_NIGHT_HARMONY = ["C", "C", "C", "C", "G", "G", "C", "C", "F", "F", "C", "C",
                        "F", "F", "C", "C", "G", "G7", "C", "C", "C", "G7", "C", "C"]

SILENT_NIGHT = {
    "titles": {"de": "Stille Nacht", "en": "Silent Night"},
    "files": {"de": "Stille Nacht", "en": "Silent Night"},
    "credit": {"de": "Melodie: Franz Xaver Gruber (1818), Text: Joseph Mohr (1816), gemeinfrei. "
                     "Bearbeitung: Sorvanta-Team.",
               "en": "Melody: Franz Xaver Gruber (1818), words: Joseph Mohr (1816), translated by "
                     "John Freeman Young (1859), public domain. Arrangement: the Sorvanta team."},
    "voices": {"de": ["Melodie", "Klavier", "Bass"], "en": ["Melody", "Piano", "Bass"]},
    "transpose": -2,
    "key_fifths": -2,
    "time": (6, 8),
    "tempo_qpm": 99,  # a dotted quarter 66 times a minute
}

# ---- Ode an die Freude / Ode to Joy ----
# Melody by Ludwig van Beethoven (1824), German text by Friedrich Schiller
# (1785, as Beethoven set it), English text "Joyful, joyful, we adore thee" by
# Henry van Dyke (1907). In D major; the melody lies between A3 and A4.
ODE_MELODY = [
    (FS4, 2), (FS4, 2), (G4, 2), (A4, 2), (A4, 2), (G4, 2), (FS4, 2), (E4, 2),
    (D4, 2), (D4, 2), (E4, 2), (FS4, 2), (FS4, 3), (E4, 1), (E4, 4),
    (FS4, 2), (FS4, 2), (G4, 2), (A4, 2), (A4, 2), (G4, 2), (FS4, 2), (E4, 2),
    (D4, 2), (D4, 2), (E4, 2), (FS4, 2), (E4, 3), (D4, 1), (D4, 4),
    (E4, 2), (E4, 2), (FS4, 2), (D4, 2), (E4, 2), (FS4, 1), (G4, 1), (FS4, 2), (D4, 2),
    (E4, 2), (FS4, 1), (G4, 1), (FS4, 2), (E4, 2), (D4, 2), (E4, 2), (A3, 4),
    (FS4, 2), (FS4, 2), (G4, 2), (A4, 2), (A4, 2), (G4, 2), (FS4, 2), (E4, 2),
    (D4, 2), (D4, 2), (E4, 2), (FS4, 2), (E4, 3), (D4, 1), (D4, 4),
]

ODE_LYRICS = {
    "de": ["Freu-", "de,", "schö-", "ner", "Göt-", "ter-", "fun-", "ken,",
           "Toch-", "ter", "aus", "E-", "ly-", "si-", "um,",
           "wir", "be-", "tre-", "ten", "feu-", "er-", "trun-", "ken,",
           "Himm-", "li-", "sche,", "dein", "Hei-", "lig-", "tum!",
           "Dei-", "ne", "Zau-", "ber", "bin-", "den_", None, "wie-", "der,",
           "was", "die_", None, "Mo-", "de", "streng", "ge-", "teilt;",
           "al-", "le", "Men-", "schen", "wer-", "den", "Brü-", "der,",
           "wo", "dein", "sanf-", "ter", "Flü-", "gel", "weilt."],
    "en": ["Joy-", "ful,", "joy-", "ful,", "we", "a-", "dore", "thee,",
           "God", "of", "glo-", "ry,", "Lord", "of", "love;",
           "Hearts", "un-", "fold", "like", "flowers", "be-", "fore", "thee,",
           "op'-", "ning", "to", "the", "sun", "a-", "bove.",
           "Melt", "the", "clouds", "of", "sin", "and_", None, "sad-", "ness;",
           "drive", "the_", None, "dark", "of", "doubt", "a-", "way;",
           "Giv-", "er", "of", "im-", "mor-", "tal", "glad-", "ness,",
           "fill", "us", "with", "the", "light", "of", "day!"],
}

# Two chords per bar (4/4), in D.
ODE_HARMONY = [("D", "D"), ("A", "A"), ("D", "D"), ("D", "A"),
               ("D", "D"), ("A", "A"), ("D", "D"), ("A", "D"),
               ("A", "D"), ("A", "D"), ("A", "D"), ("E7", "A"),
               ("D", "D"), ("A", "A"), ("D", "D"), ("A", "D")]

ODE = {
    "titles": {"de": "Ode an die Freude", "en": "Ode to Joy"},
    "files": {"de": "Ode an die Freude", "en": "Ode to Joy"},
    "credit": {"de": "Melodie: Ludwig van Beethoven (1824), Text: Friedrich Schiller (1785), gemeinfrei. "
                     "Bearbeitung: Sorvanta-Team.",
               "en": "Melody: Ludwig van Beethoven (1824), words: Henry van Dyke (1907), public domain. "
                     "Arrangement: the Sorvanta team."},
    "voices": {"de": ["Melodie", "Begleitung"], "en": ["Melody", "Accompaniment"]},
    "key_fifths": 2,
    "time": (4, 4),
    "tempo_qpm": 104,
}


def check():
    """The lyrics fit the melodies note for note."""
    for melody, lyrics in ((SILENT_NIGHT_MELODY, SILENT_NIGHT_LYRICS), (ODE_MELODY, ODE_LYRICS)):
        for lang, syl in lyrics.items():
            assert len(syl) == len(melody), (lang, len(syl), len(melody))
    assert sum(d for _, d in SILENT_NIGHT_MELODY) == 6 * len(SILENT_NIGHT_HARMONY)
    assert sum(d for _, d in ODE_MELODY) == 8 * len(ODE_HARMONY)


# ---- Hänschen klein / Lightly Row ----
# Traditional German melody; German text by Franz Wiedemann (first printed
# 1860), English text "Lightly Row" from 19th-century American school song
# books. Written in C, sung a fourth higher in F major, between F4 and C5.
LIGHTLY_ROW_MELODY = [
    (G4, 2), (E4, 2), (E4, 4), (F4, 2), (D4, 2), (D4, 4),
    (C4, 2), (D4, 2), (E4, 2), (F4, 2), (G4, 2), (G4, 2), (G4, 4),
    (G4, 2), (E4, 2), (E4, 4), (F4, 2), (D4, 2), (D4, 4),
    (C4, 2), (E4, 2), (G4, 2), (G4, 2), (C4, 8),
    (D4, 2), (D4, 2), (D4, 2), (D4, 2), (D4, 2), (E4, 2), (F4, 4),
    (E4, 2), (E4, 2), (E4, 2), (E4, 2), (E4, 2), (F4, 2), (G4, 4),
    (G4, 2), (E4, 2), (E4, 4), (F4, 2), (D4, 2), (D4, 4),
    (C4, 2), (E4, 2), (G4, 2), (G4, 2), (C4, 8),
]

LIGHTLY_ROW_LYRICS = {
    "de": ["Häns-", "chen", "klein", "ging", "al-", "lein",
           "in", "die", "wei-", "te", "Welt", "hin-", "ein.",
           "Stock", "und", "Hut", "steht", "ihm", "gut,",
           "ist", "gar", "wohl-", "ge-", "mut.",
           "A-", "ber", "Mut-", "ter", "wei-", "net", "sehr,",
           "hat", "ja", "nun", "kein", "Häns-", "chen", "mehr!",
           "„Wünsch", "dir", "Glück!“", "sagt", "ihr", "Blick,",
           "„kehr", "nur", "bald", "zu-", "rück!“"],
    "en": ["Light-", "ly", "row,", "light-", "ly", "row,",
           "o'er", "the", "glass-", "y", "waves", "we", "go;",
           "Smooth-", "ly", "glide,", "smooth-", "ly", "glide,",
           "on", "the", "si-", "lent", "tide.",
           "Let", "the", "winds", "and", "wa-", "ters", "be",
           "min-", "gled", "with", "our", "mel-", "o-", "dy;",
           "Sing", "and", "float,", "sing", "and", "float,",
           "in", "our", "lit-", "tle", "boat."],
}

# One chord per bar (4/4), in C like the melody.
LIGHTLY_ROW_HARMONY = ["C", "G7", "C", "C", "C", "G7", "C", "C",
                       "G7", "G7", "C", "C", "C", "G7", "C", "C"]

LIGHTLY_ROW = {
    "titles": {"de": "Hänschen klein", "en": "Lightly Row"},
    "files": {"de": "Haenschen klein", "en": "Lightly Row"},
    "credit": {"de": "Volksweise, Text: Franz Wiedemann (1860), gemeinfrei. Bearbeitung: Sorvanta-Team.",
               "en": "Traditional melody and words, public domain. Arrangement: the Sorvanta team."},
    "voices": {"de": ["Melodie", "Klavier"], "en": ["Melody", "Piano"]},
    "transpose": 5,
    "key_fifths": -1,
    "time": (4, 4),
    "tempo_qpm": 112,
}
