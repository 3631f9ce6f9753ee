"""Reads the melody notation of the sight-singing course.

The notation (see the head of resources/courses/source/course.txt) is
checked strictly: every bar must be full, every tone must lie in the
comfortable range of its clef, no leap may exceed an octave and every
melody must end on its tonic. A fault names the file and line.
"""

import re
from fractions import Fraction

# MIDI pitches a singer reads comfortably in each clef (treble C4..F5,
# bass G2..D4); the exercises stay inside.
CLEF_RANGE = {"treble": (60, 77), "bass": (43, 62)}

MIN_BARS, MAX_BARS = 4, 16
MAX_LEAP = 12

STEP_SEMITONE = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
ACCIDENTAL_ALTER = {"": 0, "is": 1, "isis": 2, "es": -1, "eses": -2, "s": -1}

# Key signatures (fifths) of the tonics the course uses.
MAJOR_FIFTHS = {"c": 0, "g": 1, "d": 2, "a": 3, "e": 4, "f": -1, "bes": -2,
                "es": -3, "as": -4}
MINOR_FIFTHS = {"a": 0, "e": 1, "b": 2, "fis": 3, "d": -1, "g": -2, "c": -3}

NOTE_RE = re.compile(r"^([a-g])(isis|eses|is|es|s)?([',]*)(1|2|4|8|16)?(\.*)(~?)$")
REST_RE = re.compile(r"^r(1|2|4|8|16)?(\.*)$")
TEMPO_RE = re.compile(r"^(2|4|8)(\.?)=(\d+)$")
TIME_RE = re.compile(r"^(\d+)/(2|4|8)$")
KEY_RE = re.compile(r"^([a-g](?:is|es|s)?)-(major|minor)$")


class NotationError(Exception):
    pass


class Note:
    """One note or rest. pitch is the MIDI pitch (None for a rest)."""

    def __init__(self, step, alter, octave, pitch, base, dots, tie, triplet):
        self.step = step          # "C".."B", None for a rest
        self.alter = alter        # -2..2
        self.octave = octave      # scientific octave (4 holds middle C)
        self.pitch = pitch
        self.base = base          # written value: 1, 2, 4, 8 or 16
        self.dots = dots
        self.tie_start = tie
        self.tie_stop = False
        self.triplet = triplet    # None, "start", "middle" or "stop"

    @property
    def is_rest(self):
        return self.pitch is None

    @property
    def length(self):
        """Sounding length in whole notes."""
        written = Fraction(1, self.base) * (2 - Fraction(1, 2 ** self.dots))
        return written * Fraction(2, 3) if self.triplet else written


class Exercise:
    def __init__(self, clef, tonic, mode, beats, beat_type, tempo_base,
                 tempo_dotted, tempo_bpm, line):
        self.clef = clef
        self.tonic = tonic        # tonic name in the notation, e.g. "bes"
        self.mode = mode          # "major" or "minor"
        self.beats = beats
        self.beat_type = beat_type
        self.tempo_base = tempo_base
        self.tempo_dotted = tempo_dotted
        self.tempo_bpm = tempo_bpm
        self.line = line
        self.bars = []            # lists of Note
        self.upbeat = False
        self.chapter = 0          # 1-based, set by the course
        self.number = 0           # 1-based within its chapter

    @property
    def fifths(self):
        table = MAJOR_FIFTHS if self.mode == "major" else MINOR_FIFTHS
        return table[self.tonic]

    @property
    def bar_length(self):
        return Fraction(self.beats, self.beat_type)

    @property
    def base_name(self):
        return "ex_%02d_%02d" % (self.chapter, self.number)

    def notes(self):
        return [n for bar in self.bars for n in bar]


class Chapter:
    def __init__(self, page, line):
        self.page = page
        self.line = line
        self.desc = {}            # language -> text
        self.exercises = []


def _pitch_class(name):
    return (STEP_SEMITONE[name[0]] + ACCIDENTAL_ALTER[name[1:]]) % 12


def _duration(value, dots, prev_base, prev_dots, token, where):
    """A note without a value repeats the value (and dots) of the one before."""
    if value:
        return int(value), len(dots)
    if dots:
        raise NotationError("%s: dots without a value in '%s'" % (where, token))
    return prev_base, prev_dots


def _parse_note(token, prev_base, prev_dots, triplet, where):
    m = REST_RE.match(token)
    if m:
        base, dots = _duration(m.group(1), m.group(2), prev_base, prev_dots, token, where)
        return Note(None, 0, 0, None, base, dots, False, triplet)
    m = NOTE_RE.match(token)
    if not m:
        raise NotationError("%s: unreadable note '%s'" % (where, token))
    letter, acc, marks, value, dots, tie = m.groups()
    base, ndots = _duration(value, dots, prev_base, prev_dots, token, where)
    acc = acc or ""
    if acc == "s" and letter not in "ae":
        raise NotationError("%s: '%s' (write 'es' for a flat)" % (where, token))
    alter = ACCIDENTAL_ALTER[acc]
    # c' is middle C (MIDI 60); each ' raises, each , lowers an octave.
    octave = 3 + marks.count("'") - marks.count(",")
    pitch = 12 * (octave + 1) + STEP_SEMITONE[letter] + alter
    return Note(letter.upper(), alter, octave, pitch, base, ndots, bool(tie), triplet)


def _parse_melody(ex, text, where):
    tokens = text.replace("{", " { ").replace("}", " } ").replace("|", " | ").split()
    bars, bar = [], []
    prev_base, prev_dots = 4, 0
    triplet = None            # notes of an open triplet group
    i = 0
    while i < len(tokens):
        tok = tokens[i]
        i += 1
        if tok == "|":
            if triplet is not None:
                raise NotationError("%s: bar line inside a triplet" % where)
            bars.append(bar)
            bar = []
        elif tok == "3":
            if i >= len(tokens) or tokens[i] != "{" or triplet is not None:
                raise NotationError("%s: write a triplet as 3{ ... }" % where)
            i += 1
            triplet = []
        elif tok == "}":
            if not triplet:
                raise NotationError("%s: '}' without a triplet" % where)
            if sum(n.length for n in triplet) != Fraction(1, 4):
                raise NotationError("%s: a triplet must hold three eighths" % where)
            for k, n in enumerate(triplet):
                n.triplet = "start" if k == 0 else ("stop" if k == len(triplet) - 1 else "middle")
            bar.extend(triplet)
            triplet = None
        else:
            note = _parse_note(tok, prev_base, prev_dots, triplet is not None, where)
            prev_base, prev_dots = note.base, note.dots
            (triplet if triplet is not None else bar).append(note)
    if triplet is not None:
        raise NotationError("%s: unclosed triplet" % where)
    if bar:
        bars.append(bar)
    ex.bars = bars


def _link_ties(ex, where):
    notes = ex.notes()
    for a, b in zip(notes, notes[1:]):
        if a.tie_start:
            if a.is_rest or b.is_rest or a.pitch != b.pitch:
                raise NotationError("%s: a tie must join two equal tones" % where)
            b.tie_stop = True
    if notes and notes[-1].tie_start:
        raise NotationError("%s: the last note is tied" % where)


def _check_bars(ex, where):
    full = ex.bar_length
    lengths = [sum((n.length for n in bar), Fraction(0)) for bar in ex.bars]
    if not lengths:
        raise NotationError("%s: no melody" % where)
    ex.upbeat = lengths[0] < full
    for k, length in enumerate(lengths):
        last = k == len(lengths) - 1
        if k == 0 and ex.upbeat:
            if length <= 0:
                raise NotationError("%s: empty up-beat" % where)
        elif last and ex.upbeat and length == full - lengths[0]:
            pass            # the last bar completes the up-beat
        elif length != full:
            raise NotationError("%s: bar %d lasts %s, not %s" % (where, k + 1, length, full))
    if not MIN_BARS <= len(ex.bars) <= MAX_BARS:
        raise NotationError("%s: %d bars, not %d..%d" % (where, len(ex.bars), MIN_BARS, MAX_BARS))


def _check_singable(ex, where):
    low, high = CLEF_RANGE[ex.clef]
    tones = [n for n in ex.notes() if not n.is_rest]
    if len(tones) < 4:
        raise NotationError("%s: fewer than four tones" % where)
    for n in tones:
        if not low <= n.pitch <= high:
            raise NotationError("%s: pitch %d outside %d..%d of the %s clef"
                                % (where, n.pitch, low, high, ex.clef))
    for a, b in zip(tones, tones[1:]):
        if abs(a.pitch - b.pitch) > MAX_LEAP:
            raise NotationError("%s: leap %d -> %d wider than an octave" % (where, a.pitch, b.pitch))
    if tones[-1].pitch % 12 != _pitch_class(ex.tonic):
        raise NotationError("%s: the melody does not end on its tonic" % where)


def _parse_header(parts, where):
    if len(parts) != 5:
        raise NotationError("%s: write 'exercise <clef> <key> <time> <tempo>'" % where)
    _, clef, key, time, tempo = parts
    if clef not in CLEF_RANGE:
        raise NotationError("%s: unknown clef '%s'" % (where, clef))
    km, tm, qm = KEY_RE.match(key), TIME_RE.match(time), TEMPO_RE.match(tempo)
    if not km or not tm or not qm:
        raise NotationError("%s: bad key, time or tempo" % where)
    tonic, mode = km.groups()
    if tonic not in (MAJOR_FIFTHS if mode == "major" else MINOR_FIFTHS):
        raise NotationError("%s: key '%s' is not in the course's table" % (where, key))
    return Exercise(clef, tonic, mode, int(tm.group(1)), int(tm.group(2)),
                    int(qm.group(1)), bool(qm.group(2)), int(qm.group(3)), where)


def parse_course(path):
    """Returns the chapters of the notation file at path."""
    chapters = []
    current = None            # the exercise whose melody lines are being read
    melody = []

    def finish():
        nonlocal current, melody
        if current is not None:
            _parse_melody(current, " ".join(melody), current.line)
            _link_ties(current, current.line)
            _check_bars(current, current.line)
            _check_singable(current, current.line)
        current, melody = None, []

    with open(path, encoding="utf-8") as f:
        for nr, raw in enumerate(f, 1):
            where = "%s:%d" % (path, nr)
            line = raw.split("#", 1)[0].rstrip()
            if not line.strip():
                continue
            parts = line.split()
            if parts[0] == "chapter":
                finish()
                if len(parts) != 2 or not parts[1].startswith("page="):
                    raise NotationError("%s: write 'chapter page=<n>'" % where)
                chapters.append(Chapter(parts[1][5:], where))
            elif parts[0] in ("de:", "en:", "nl:"):
                finish()
                if not chapters:
                    raise NotationError("%s: text before the first chapter" % where)
                chapters[-1].desc[parts[0][:2]] = line.split(":", 1)[1].strip()
            elif parts[0] == "exercise":
                finish()
                if not chapters:
                    raise NotationError("%s: exercise before the first chapter" % where)
                current = _parse_header(parts, where)
                chapters[-1].exercises.append(current)
                current.chapter = len(chapters)
                current.number = len(chapters[-1].exercises)
            elif current is not None and raw[:1].isspace():
                melody.append(line)
            else:
                raise NotationError("%s: unexpected line" % where)
    finish()
    for ch in chapters:
        if not ch.exercises:
            raise NotationError("%s: chapter without exercises" % ch.line)
        if sorted(ch.desc) != ["de", "en", "nl"]:
            raise NotationError("%s: a chapter needs the texts de, en and nl" % ch.line)
    return chapters
