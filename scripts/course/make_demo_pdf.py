#!/usr/bin/env python3
"""Writes the companion book's sample pages of one language,
resources/help/Velmora_Demo_<lang>.pdf (the course dialog opens the one of
the GUI language).

    make_demo_pdf.py [--lang de|en] [output.pdf]

One short document of our own: a title page that describes the course, then
one page per chapter with its description, its book page and the first
exercise of the chapter engraved from the course's own melody notation
(resources/courses/source/course.txt, the source of the exercise scores).
Plain PDF 1.4 drawing with the standard Helvetica font; standard library only.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from course_notation import parse_course  # noqa: E402

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOURCE = os.path.join(REPO, "resources", "courses", "source", "course.txt")
OUT = os.path.join(REPO, "resources", "help", "Velmora_Demo_%s.pdf")

W, H = 595, 842            # A4 in points
STEP_INDEX = {"C": 0, "D": 1, "E": 2, "F": 3, "G": 4, "A": 5, "B": 6}
# Diatonic position (C4 = 28) of the bottom staff line: E4 treble, G2 bass.
BOTTOM_LINE = {"treble": 4 * 7 + 2, "bass": 2 * 7 + 4}
SHARP_ORDER = "FCGDAEB"
# Staff positions (0 = bottom line, in half spaces) of the key signature's
# accidentals in each clef.
SHARP_POS = {"treble": [8, 5, 9, 6, 3, 7, 4], "bass": [6, 3, 7, 4, 1, 5, 2]}
FLAT_POS = {"treble": [4, 7, 3, 6, 2, 5, 1], "bass": [2, 5, 1, 4, 0, 3, -1]}

TEXTS = {
    "de": {
        "title": "Velmora",
        "subtitle": "Notenlesen und Blatt-Singen Schritt für Schritt",
        "intro": ["Diese Demoseiten zeigen den Aufbau des Begleitkurses zum Buch.",
                  "Der Kurs führt in 21 Kapiteln mit 100 Übungen vom Grundton",
                  "bis zu Moll, Modulation und Chromatik. Jede Seite nennt den",
                  "Inhalt eines Kapitels, die Seite im Buch und zeigt seine erste",
                  "Übung. Alle Übungen singen Sie im Programm mit: Kurs zum",
                  "Blatt-Singen, dort mit Bewertung und Übungsstand."],
        "chapters": "Die Kapitel",
        "chapter": "Kapitel %d",
        "page": "Buchseite %s",
        "example": "Übung 1 von %d:",
        "tempo": "Tempo: %s = %d",
        "footer": "Velmora – Demoseiten",
    },
    "en": {
        "title": "Velmora",
        "subtitle": "Reading music and sight-singing step by step",
        "intro": ["These sample pages show how the companion course is built.",
                  "In 21 chapters with 100 exercises the course leads from the",
                  "tonic to minor keys, modulation and chromatic steps. Each page",
                  "names a chapter's content and its page in the book and shows",
                  "its first exercise. You sing every exercise in the program's",
                  "sight-singing course, with rating and progress."],
        "chapters": "The chapters",
        "chapter": "Chapter %d",
        "page": "Book page %s",
        "example": "Exercise 1 of %d:",
        "tempo": "Tempo: %s = %d",
        "footer": "Velmora – sample pages",
    },
}


def pdf_text(s):
    """A PDF string literal in WinAnsi (Latin-1 plus the en dash)."""
    out = []
    for ch in s:
        code = 0x96 if ch == "\u2013" else ord(ch)
        if code > 255:
            code = ord("?")
        c = chr(code)
        if c in "()\\":
            out.append("\\" + c)
        elif code < 32 or code > 126:
            out.append("\\%03o" % code)
        else:
            out.append(c)
    return "(" + "".join(out) + ")"


class Page:
    def __init__(self):
        self.ops = []

    def text(self, x, y, size, s, bold=False):
        self.ops.append("BT /%s %g Tf %.2f %.2f Td %s Tj ET" % ("F2" if bold else "F1", size, x, y, pdf_text(s)))

    def line(self, x0, y0, x1, y1, width=0.8):
        self.ops.append("%.2f w %.2f %.2f m %.2f %.2f l S" % (width, x0, y0, x1, y1))

    def rect(self, x, y, w, h):
        self.ops.append("%.2f %.2f %.2f %.2f re f" % (x, y, w, h))

    def ellipse(self, cx, cy, rx, ry, filled, angle=20):
        # Four Bezier arcs around the centre, turned like a note head.
        import math
        k = 0.5523
        a = math.radians(angle)
        ca, sa = math.cos(a), math.sin(a)

        def pt(x, y):
            return (cx + x * ca - y * sa, cy + x * sa + y * ca)
        p = [pt(rx, 0), pt(rx, k * ry), pt(k * rx, ry), pt(0, ry), pt(-k * rx, ry), pt(-rx, k * ry),
             pt(-rx, 0), pt(-rx, -k * ry), pt(-k * rx, -ry), pt(0, -ry), pt(k * rx, -ry), pt(rx, -k * ry)]
        s = "%.2f %.2f m " % p[0]
        for i in range(4):
            c1, c2, e = p[3 * i + 1], p[3 * i + 2], p[(3 * i + 3) % 12]
            s += "%.2f %.2f %.2f %.2f %.2f %.2f c " % (c1 + c2 + e)
        self.ops.append(s + ("f" if filled else "1.2 w S"))

    def content(self):
        return "\n".join(self.ops).encode("latin-1")


def draw_staff(page, ex, x0, y_bottom, width):
    gap = 7.0
    clef = ex.clef
    for i in range(5):
        page.line(x0, y_bottom + i * gap, x0 + width, y_bottom + i * gap, 0.6)
    # The clef and key as text beside the staff, then the key signature.
    page.text(x0 + 2, y_bottom + 1.2 * gap, 18, "G" if clef == "treble" else "F", bold=True)
    x = x0 + 20
    fifths = ex.fifths
    positions = SHARP_POS[clef] if fifths > 0 else FLAT_POS[clef]
    for i in range(abs(fifths)):
        page.text(x, y_bottom + positions[i] * gap / 2 - 3, 11, "#" if fifths > 0 else "b", bold=True)
        x += 6
    x += 4
    page.text(x, y_bottom + 2.1 * gap, 12, str(ex.beats), bold=True)
    page.text(x, y_bottom + 0.1 * gap, 12, str(ex.beat_type), bold=True)
    x += 14

    total = sum(float(n.length) for n in ex.notes())
    per_whole = (x0 + width - x - 8) / total
    bottom = BOTTOM_LINE[clef]
    for bar in ex.bars:
        for n in bar:
            nx = x + 5
            if n.is_rest:
                page.rect(nx - 2, y_bottom + 1.5 * gap, 5, gap * (1.5 if n.base <= 2 else 1.0))
            else:
                pos = n.octave * 7 + STEP_INDEX[n.step] - bottom  # half spaces above the bottom line
                ny = y_bottom + pos * gap / 2
                # Ledger lines below and above the staff.
                for led in range(-2, pos - 1, -2):
                    page.line(nx - 6, y_bottom + led * gap / 2, nx + 6, y_bottom + led * gap / 2, 0.6)
                for led in range(10, pos + 1, 2):
                    page.line(nx - 6, y_bottom + led * gap / 2, nx + 6, y_bottom + led * gap / 2, 0.6)
                page.ellipse(nx, ny, 3.9, 2.7, filled=n.base >= 4)
                if n.alter and not _in_key(n, fifths):
                    page.text(nx - 12, ny - 3, 10, "#" if n.alter > 0 else "b", bold=True)
                if n.base >= 2:
                    up = pos < 4
                    sx = nx + 3.6 if up else nx - 3.6
                    page.line(sx, ny, sx, ny + (3.3 if up else -3.3) * gap, 0.8)
                    if n.base >= 8:
                        fy = ny + (3.3 if up else -3.3) * gap
                        page.line(sx, fy, sx + 5, fy - (6 if up else -6), 1.4)
                for d in range(n.dots):
                    page.ellipse(nx + 7 + 3 * d, ny + (gap / 4 if pos % 2 == 0 else 0), 0.9, 0.9, True)
            x += float(n.length) * per_whole
        page.line(x, y_bottom, x, y_bottom + 4 * gap, 0.8)
    page.line(x + 2, y_bottom, x + 2, y_bottom + 4 * gap, 2.0)


def _in_key(n, fifths):
    if fifths > 0:
        return n.alter == 1 and n.step in SHARP_ORDER[:fifths]
    if fifths < 0:
        return n.alter == -1 and n.step in SHARP_ORDER[::-1][:-fifths]
    return False


def build(lang, out_path):
    t = TEXTS[lang]
    chapters = parse_course(SOURCE)
    pages = []

    first = Page()
    first.text(70, 720, 40, t["title"], bold=True)
    first.text(70, 690, 15, t["subtitle"])
    y = 640
    for s in t["intro"]:
        first.text(70, y, 12, s)
        y -= 17
    y -= 20
    first.text(70, y, 15, t["chapters"], bold=True)
    y -= 22
    for i, ch in enumerate(chapters):
        desc = ch.desc[lang]
        first.text(70, y, 9.5, "%2d" % (i + 1), bold=True)
        first.text(90, y, 9.5, desc[:88] + ("..." if len(desc) > 88 else ""))
        first.text(500, y, 9.5, ch.page)
        y -= 14
    pages.append(first)

    for i, ch in enumerate(chapters):
        p = Page()
        p.text(70, 760, 20, t["chapter"] % (i + 1), bold=True)
        p.text(420, 760, 12, t["page"] % ch.page)
        words, line, y = ch.desc[lang].split(), "", 725
        for w in words:
            if len(line) + len(w) > 70:
                p.text(70, y, 13, line)
                y -= 18
                line = ""
            line = (line + " " + w).strip()
        p.text(70, y, 13, line)
        ex = ch.exercises[0]
        y -= 40
        p.text(70, y, 12, t["example"] % len(ch.exercises), bold=True)
        tempo_note = ("1/%d" % ex.tempo_base) + ("." if ex.tempo_dotted else "")
        p.text(380, y, 11, t["tempo"] % (tempo_note, ex.tempo_bpm))
        # The melody over two staves when it is long.
        bars = ex.bars
        rows = [bars] if len(bars) <= 6 else [bars[:(len(bars) + 1) // 2], bars[(len(bars) + 1) // 2:]]
        ys = y - 70
        for row in rows:
            part = _Part(ex, row)
            draw_staff(p, part, 70, ys, 455)
            ys -= 90
        p.text(70, 40, 9, t["footer"])
        p.text(500, 40, 9, str(i + 2))
        pages.append(p)

    write_pdf(pages, out_path, t["footer"].replace("\u2013", "-"))


class _Part:
    """An exercise restricted to some of its bars."""

    def __init__(self, ex, bars):
        self.__dict__.update(ex.__dict__)
        self.bars = bars
        self.fifths = ex.fifths

    def notes(self):
        return [n for bar in self.bars for n in bar]


def write_pdf(pages, path, title):
    objs = []

    def add(body):
        objs.append(body)
        return len(objs)

    font1 = add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    font2 = add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>")
    pages_id = len(objs) + 1 + 2 * len(pages)
    kids = []
    for p in pages:
        data = p.content()
        cid = add(b"<< /Length %d >>\nstream\n" % len(data) + data + b"\nendstream")
        kids.append(add(("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %d %d] /Contents %d 0 R "
                         "/Resources << /Font << /F1 %d 0 R /F2 %d 0 R >> >> >>"
                         % (pages_id, W, H, cid, font1, font2)).encode()))
    assert add(("<< /Type /Pages /Kids [%s] /Count %d >>"
                % (" ".join("%d 0 R" % k for k in kids), len(kids))).encode()) == pages_id
    catalog = add(b"<< /Type /Catalog /Pages %d 0 R >>" % pages_id)
    info = add(b"<< /Title " + pdf_text(title).encode("latin-1") + b" /Producer (Sorvanta make_demo_pdf.py) >>")

    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for i, body in enumerate(objs):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % (i + 1) + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
    for off in offsets:
        out += b"%010d 00000 n \n" % off
    out += b"trailer\n<< /Size %d /Root %d 0 R /Info %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objs) + 1, catalog, info, xref)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(out)


def main():
    args = sys.argv[1:]
    lang = "de"
    if len(args) >= 2 and args[0] == "--lang":
        lang = args[1]
        args = args[2:]
    build(lang, args[0] if args else OUT % lang)


if __name__ == "__main__":
    main()
