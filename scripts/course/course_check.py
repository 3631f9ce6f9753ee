"""Reads a compressed course score back, independently of the writer.

Follows the container to the root file, parses the MusicXML and checks
what a singer relies on: one part with one voice and no chords, full
bars (an up-beat completed by the last bar), 4 to 16 bars, a tempo mark,
the expected clef, at least four tones and every tone inside the clef's
comfortable range.
"""

import xml.etree.ElementTree as ET
import zipfile
from fractions import Fraction

from course_notation import CLEF_RANGE, MAX_BARS, MIN_BARS

STEP = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
CLEF_SIGN = {("G", "2"): "treble", ("F", "4"): "bass"}


def _root_xml(path):
    with zipfile.ZipFile(path) as z:
        container = ET.fromstring(z.read("META-INF/container.xml"))
        rootfile = container.find("rootfiles/rootfile")
        if rootfile is None:
            raise ValueError("container names no root file")
        return ET.fromstring(z.read(rootfile.get("full-path")))


def check_score(path, clef):
    """Problems of the score at path (expected clef: "treble" or "bass")."""
    try:
        score = _root_xml(path)
    except (zipfile.BadZipFile, KeyError, ET.ParseError, ValueError) as e:
        return ["unreadable: %s" % e]
    problems = []
    parts = score.findall("part")
    if score.tag != "score-partwise" or len(parts) != 1:
        return ["not one part of a score-partwise"]
    measures = parts[0].findall("measure")
    divisions = int(measures[0].findtext("attributes/divisions", "0"))
    beats = int(measures[0].findtext("attributes/time/beats", "0"))
    beat_type = int(measures[0].findtext("attributes/time/beat-type", "1"))
    sign = (measures[0].findtext("attributes/clef/sign"), measures[0].findtext("attributes/clef/line"))
    if divisions <= 0 or beats <= 0:
        return ["no divisions or time signature"]
    if CLEF_SIGN.get(sign) != clef:
        problems.append("clef %s, expected %s" % ("/".join(map(str, sign)), clef))
    if measures[0].find("direction/sound[@tempo]") is None:
        problems.append("no tempo mark")
    if not MIN_BARS <= len(measures) <= MAX_BARS:
        problems.append("%d bars" % len(measures))

    full = Fraction(beats, beat_type)
    lengths, pitches, open_tie = [], [], None
    for m in measures:
        length = Fraction(0)
        for note in m.findall("note"):
            if note.find("chord") is not None or note.findtext("voice", "1") != "1":
                problems.append("bar %s: a second voice or a chord" % m.get("number"))
            length += Fraction(int(note.findtext("duration")), 4 * divisions)
            pitch = note.find("pitch")
            if pitch is None:
                continue
            midi = (12 * (int(pitch.findtext("octave")) + 1) + STEP[pitch.findtext("step")]
                    + int(pitch.findtext("alter", "0")))
            ties = {t.get("type") for t in note.findall("tie")}
            if "stop" in ties:
                if open_tie != midi:
                    problems.append("bar %s: a tie ends on another tone" % m.get("number"))
            else:
                pitches.append(midi)
            open_tie = midi if "start" in ties else None
        lengths.append(length)
    upbeat = lengths[0] < full
    for k, length in enumerate(lengths):
        if (k == 0 and upbeat) or (k == len(lengths) - 1 and upbeat and length + lengths[0] == full):
            continue
        if length != full:
            problems.append("bar %d lasts %s" % (k + 1, length))

    low, high = CLEF_RANGE[clef]
    if len(pitches) < 4:
        problems.append("only %d tones" % len(pitches))
    outside = [p for p in pitches if not low <= p <= high]
    if outside:
        problems.append("tones outside %d..%d: %s" % (low, high, outside))
    return problems
