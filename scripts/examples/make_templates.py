#!/usr/bin/env python3
"""Writes the example practice templates into <out>/de and <out>/en:
"Stille Nacht" / "Silent Night" as a Standard MIDI File (format 1: a tempo
track and the melody, piano and bass tracks) and "Ode an die Freude" /
"Ode to Joy" as a compressed MusicXML score ("mirx"), "Haenschen klein" /
"Lightly Row" as a plain one ("mir"), both with melody and accompaniment
parts. The lyrics are the first verse in the folder's language. The output
is the same byte for byte on every run.

    make_templates.py <out folder>
"""
import os
import struct
import sys
import zipfile
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import songs  # noqa: E402

PPQ = 480
EIGHTH = PPQ // 2

# ---- Standard MIDI File ----


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def meta(kind, data):
    return bytes([0xFF, kind]) + vlq(len(data)) + data


def track_chunk(events):
    """events: (tick, order, bytes); order sorts events of one tick (note-offs first)."""
    body = b""
    now = 0
    for tick, _, data in sorted(events, key=lambda e: (e[0], e[1])):
        body += vlq(tick - now) + data
        now = tick
    body += vlq(0) + meta(0x2F, b"")
    return b"MTrk" + struct.pack(">I", len(body)) + body


def note_events(ch, notes, vel):
    """notes: (tick, ticks, key) -> note-on/off events on channel ch."""
    ev = []
    for tick, dur, key in notes:
        ev.append((tick, 2, bytes([0x90 | ch, key, vel])))
        ev.append((tick + dur, 0, bytes([0x80 | ch, key, 0])))
    return ev


CHORDS_C = {  # close voicing around the middle of the bass clef, and the root below
    "C": ([52, 55, 60], 36), "F": ([53, 57, 60], 41), "G": ([50, 55, 59], 43),
    "G7": ([50, 53, 59], 43),
}


def silent_night_mid(lang):
    s = songs.SILENT_NIGHT
    tr = s["transpose"]
    names = s["voices"][lang]
    bar = 6 * EIGHTH

    tempo = [
        (0, 0, meta(0x03, s["titles"][lang].encode("utf-8"))),
        (0, 0, meta(0x01, s["credit"][lang].encode("utf-8"))),
        (0, 0, meta(0x58, bytes([6, 3, 36, 8]))),
        (0, 0, meta(0x59, struct.pack("bB", s["key_fifths"], 0))),
        (0, 0, meta(0x51, struct.pack(">I", round(60e6 / s["tempo_qpm"]))[1:])),
    ]

    melody = [(0, 0, meta(0x03, names[0].encode("utf-8"))), (0, 1, bytes([0xC0, 52]))]
    tick = 0
    notes = []
    for (key, dur), syl in zip(songs.SILENT_NIGHT_MELODY, songs.SILENT_NIGHT_LYRICS[lang]):
        if syl is not None:
            melody.append((tick, 1, meta(0x05, syl.encode("utf-8"))))
        notes.append((tick, dur * EIGHTH - 10, key + tr))
        tick += dur * EIGHTH
    melody += note_events(0, notes, 90)

    # Piano: the chord on the second and third eighth of each half bar;
    # the closing chord held over the last two bars.
    piano = [(0, 0, meta(0x03, names[1].encode("utf-8"))), (0, 1, bytes([0xC1, 0]))]
    bass = [(0, 0, meta(0x03, names[2].encode("utf-8"))), (0, 1, bytes([0xC2, 42]))]
    pn, bn = [], []
    harmony = songs.SILENT_NIGHT_HARMONY
    for i, name in enumerate(harmony):
        chord, root = CHORDS_C[name]
        t0 = i * bar
        if i == len(harmony) - 1:
            continue  # held from the bar before
        if i == len(harmony) - 2:
            pn += [(t0, 2 * bar - 20, k + tr) for k in chord]
            bn.append((t0, 2 * bar - 20, root + tr))
            continue
        for half in (0, 3):
            for e in (1, 2):
                pn += [(t0 + (half + e) * EIGHTH, EIGHTH - 20, k + tr) for k in chord]
        bn.append((t0, bar - 20, root + tr))
    piano += note_events(1, pn, 52)
    bass += note_events(2, bn, 72)

    head = b"MThd" + struct.pack(">IHHH", 6, 1, 4, PPQ)
    return head + b"".join(track_chunk(t) for t in (tempo, melody, piano, bass))


# ---- MusicXML ----

SHARPS = [("C", 0), ("C", 1), ("D", 0), ("D", 1), ("E", 0), ("F", 0), ("F", 1), ("G", 0), ("G", 1),
          ("A", 0), ("A", 1), ("B", 0)]
FLATS = [("C", 0), ("D", -1), ("D", 0), ("E", -1), ("E", 0), ("F", 0), ("G", -1), ("G", 0), ("A", -1),
         ("A", 0), ("B", -1), ("B", 0)]
TYPES = {1: ("eighth", 0), 2: ("quarter", 0), 3: ("quarter", 1), 4: ("half", 0), 6: ("half", 1),
         8: ("whole", 0)}
CHORDS_D = {"D": [50, 54, 57], "A": [45, 49, 52], "E7": [44, 50, 52]}


def pitch_xml(key, flats):
    step, alter = (FLATS if flats else SHARPS)[key % 12]
    s = "<pitch><step>%s</step>" % step
    if alter:
        s += "<alter>%d</alter>" % alter
    return s + "<octave>%d</octave></pitch>" % (key // 12 - 1)


def note_xml(key, dur, chord=False, lyric=None, staff_voice=1, flats=False):
    typ, dots = TYPES[dur]
    s = "<note>" + ("<chord/>" if chord else "") + pitch_xml(key, flats)
    s += "<duration>%d</duration><voice>%d</voice><type>%s</type>" % (dur, staff_voice, typ)
    s += "<dot/>" * dots
    if lyric:
        s += lyric
    return s + "</note>"


def lyric_xml(syllables):
    """The MusicXML lyric of each note from the syllable list."""
    out = []
    prev_hyphen = False
    for syl in syllables:
        if syl is None:
            out.append(None)
            continue
        hyphen = syl.endswith("-")
        extend = syl.endswith("_")
        text = syl.rstrip("-_")
        if hyphen:
            kind = "middle" if prev_hyphen else "begin"
        else:
            kind = "end" if prev_hyphen else "single"
        prev_hyphen = hyphen
        out.append('<lyric number="1"><syllabic>%s</syllabic><text>%s</text>%s</lyric>'
                   % (kind, escape(text), "<extend/>" if extend else ""))
    return out


def score_xml(s, lang, melody, syllables, accomp_bars, programs):
    """A two-part score: the melody with its lyrics on a treble staff, the
    accompaniment (one list of note elements per bar) on a bass staff."""
    names = s["voices"][lang]
    beats, beat_type = s["time"]
    bar = beats * 8 // beat_type  # eighths
    head = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE score-partwise PUBLIC "-//Recordare//DTD MusicXML 3.1 Partwise//EN" '
            '"http://www.musicxml.org/dtds/partwise.dtd">\n'
            '<score-partwise version="3.1">\n'
            '<work><work-title>%s</work-title></work>\n'
            '<identification><rights>%s</rights></identification>\n'
            '<part-list>\n' % (escape(s["titles"][lang]), escape(s["credit"][lang])))
    for i, (name, prog) in enumerate(zip(names, programs)):
        head += ('<score-part id="P%d"><part-name>%s</part-name>'
                 '<score-instrument id="P%d-I1"><instrument-name>%s</instrument-name></score-instrument>'
                 '<midi-instrument id="P%d-I1"><midi-channel>%d</midi-channel><midi-program>%d</midi-program>'
                 '</midi-instrument></score-part>\n' % (i + 1, escape(name), i + 1, escape(name), i + 1, i + 1, prog))
    head += "</part-list>\n"

    def attributes(clef):
        sign, line = clef
        return ("<attributes><divisions>2</divisions><key><fifths>%d</fifths><mode>major</mode></key>"
                "<time><beats>%d</beats><beat-type>%d</beat-type></time>"
                "<clef><sign>%s</sign><line>%d</line></clef></attributes>"
                % (s["key_fifths"], beats, beat_type, sign, line))

    tempo = ('<direction placement="above"><direction-type><metronome><beat-unit>quarter</beat-unit>'
             '<per-minute>%d</per-minute></metronome></direction-type><sound tempo="%d"/></direction>'
             % (s["tempo_qpm"], s["tempo_qpm"]))

    # The melody, bar by bar.
    bars = []
    cur, filled = [], 0
    for (key, dur), lyr in zip(melody, lyric_xml(syllables)):
        cur.append(note_xml(key, dur, lyric=lyr, flats=s["key_fifths"] < 0))
        filled += dur
        if filled == bar:
            bars.append(cur)
            cur, filled = [], 0
    assert not cur and len(bars) == len(accomp_bars)

    def part(pid, bars, clef, extra):
        x = '<part id="%s">\n' % pid
        for i, notes in enumerate(bars):
            x += '<measure number="%d">' % (i + 1)
            if i == 0:
                x += attributes(clef) + extra
            x += "".join(notes)
            if i == len(bars) - 1:
                x += '<barline location="right"><bar-style>light-heavy</bar-style></barline>'
            x += "</measure>\n"
        return x + "</part>\n"

    return (head + part("P1", bars, ("G", 2), tempo) + part("P2", accomp_bars, ("F", 4), "")
            + "</score-partwise>\n").encode("utf-8")


def ode_musicxml(lang):
    """Ode an die Freude / Ode to Joy: a half-note chord on each half bar."""
    accomp = []
    for a, b in songs.ODE_HARMONY:
        accomp.append([note_xml(key, 4, chord=j > 0) for name in (a, b) for j, key in enumerate(CHORDS_D[name])])
    return score_xml(songs.ODE, lang, songs.ODE_MELODY, songs.ODE_LYRICS[lang], accomp, (53, 1))


def lightly_row_musicxml(lang):
    """Hänschen klein / Lightly Row: the root on beats 1 and 3, the chord on 2 and 4."""
    s = songs.LIGHTLY_ROW
    tr = s["transpose"]
    melody = [(key + tr, dur) for key, dur in songs.LIGHTLY_ROW_MELODY]
    accomp = []
    for name in songs.LIGHTLY_ROW_HARMONY:
        chord, root = CHORDS_C[name]
        notes = []
        low = [k + tr - 12 for k in chord]
        bass = root + tr if root + tr <= low[0] else root + tr - 12
        for _ in range(2):
            notes.append(note_xml(bass, 2, flats=True))
            notes += [note_xml(k, 2, chord=j > 0, flats=True) for j, k in enumerate(low)]
        accomp.append(notes)
    return score_xml(s, lang, melody, songs.LIGHTLY_ROW_LYRICS[lang], accomp, (1, 1))


def write_mirx(path, xml):
    """A compressed MusicXML file: the mimetype first and stored, the
    container description, the score. Fixed dates keep it reproducible."""
    date = (2026, 1, 1, 0, 0, 0)
    container = (b'<?xml version="1.0" encoding="UTF-8"?>\n'
                 b'<container><rootfiles><rootfile full-path="score.musicxml" '
                 b'media-type="application/vnd.recordare.musicxml+xml"/></rootfiles></container>\n')
    with zipfile.ZipFile(path, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype", date), b"application/vnd.recordare.musicxml",
                   compress_type=zipfile.ZIP_STORED)
        for name, data in (("META-INF/container.xml", container), ("score.musicxml", xml)):
            z.writestr(zipfile.ZipInfo(name, date), data, compress_type=zipfile.ZIP_DEFLATED)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    songs.check()
    out = sys.argv[1]
    for lang in ("de", "en"):
        d = os.path.join(out, lang)
        os.makedirs(d, exist_ok=True)
        with open(os.path.join(d, songs.SILENT_NIGHT["files"][lang] + ".mid"), "wb") as f:
            f.write(silent_night_mid(lang))
        write_mirx(os.path.join(d, songs.ODE["files"][lang] + ".mirx"), ode_musicxml(lang))
        with open(os.path.join(d, songs.LIGHTLY_ROW["files"][lang] + ".mir"), "wb") as f:
            f.write(lightly_row_musicxml(lang))


if __name__ == "__main__":
    main()
