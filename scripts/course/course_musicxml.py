"""Writes one course exercise as compressed MusicXML (a "mirx" score).

The score is one part with one voice: key, time, clef and tempo in the
first bar, an implicit first bar for an up-beat, a new system every four
bars, beams by beat, the accidentals a reader needs and a final bar line.
The zip is written with fixed dates so that it only changes when its
content does.
"""

import io
import math
import zipfile
from fractions import Fraction
from xml.sax.saxutils import escape

DIVISIONS = 12                # per quarter: holds triplet eighths and sixteenths
TYPE_NAME = {1: "whole", 2: "half", 4: "quarter", 8: "eighth", 16: "16th"}
ACCIDENTAL_NAME = {-2: "flat-flat", -1: "flat", 0: "natural", 1: "sharp", 2: "double-sharp"}
SHARP_ORDER = "FCGDAEB"
ZIP_DATE = (2024, 1, 1, 0, 0, 0)
MIME = "application/vnd.recordare.musicxml"


def _key_alters(fifths):
    """Alteration of every step under a key signature."""
    alters = {s: 0 for s in "CDEFGAB"}
    if fifths > 0:
        for s in SHARP_ORDER[:fifths]:
            alters[s] = 1
    else:
        for s in SHARP_ORDER[::-1][:-fifths]:
            alters[s] = -1
    return alters


def _divisions(length):
    d = length * 4 * DIVISIONS
    assert d.denominator == 1, length
    return d.numerator


def _beat_length(ex):
    """Beams group the notes of one beat: a dotted quarter in 6/8, else one
    beat of the time signature."""
    if ex.beat_type == 8 and ex.beats % 3 == 0:
        return Fraction(3, 8)
    return Fraction(1, ex.beat_type)


def _beams(ex, bar, start):
    """Beam marks per note of a bar (a dict level -> kind each): eighths and
    shorter notes that lie within one beat are beamed together."""
    beat = _beat_length(ex)
    groups, group, group_beat = [], [], None
    pos = start
    for k, n in enumerate(bar):
        first = math.floor(pos / beat)
        last = math.ceil((pos + n.length) / beat) - 1
        pos += n.length
        if not n.is_rest and n.base >= 8 and first == last:
            if first != group_beat:
                groups.append(group)
                group = []
            group.append(k)
            group_beat = first
        else:
            groups.append(group)
            group, group_beat = [], None
    groups.append(group)
    groups = [g for g in groups if len(g) > 1]
    marks = [dict() for _ in bar]
    for g in groups:
        for j, k in enumerate(g):
            marks[k][1] = "begin" if j == 0 else ("end" if j == len(g) - 1 else "continue")
        # Second beam between neighbouring sixteenths, hooks for single ones.
        j = 0
        while j < len(g):
            if bar[g[j]].base < 16:
                j += 1
                continue
            run = j
            while run + 1 < len(g) and bar[g[run + 1]].base >= 16:
                run += 1
            if run > j:
                for r in range(j, run + 1):
                    marks[g[r]][2] = "begin" if r == j else ("end" if r == run else "continue")
            else:
                marks[g[j]][2] = "backward hook" if j > 0 else "forward hook"
            j = run + 1
    return marks


def _note_xml(n, beams, accidental):
    out = ["      <note>"]
    if n.is_rest:
        out.append("        <rest/>")
    else:
        out.append("        <pitch>")
        out.append("          <step>%s</step>" % n.step)
        if n.alter:
            out.append("          <alter>%d</alter>" % n.alter)
        out.append("          <octave>%d</octave>" % n.octave)
        out.append("        </pitch>")
    out.append("        <duration>%d</duration>" % _divisions(n.length))
    if n.tie_stop:
        out.append('        <tie type="stop"/>')
    if n.tie_start:
        out.append('        <tie type="start"/>')
    out.append("        <voice>1</voice>")
    out.append("        <type>%s</type>" % TYPE_NAME[n.base])
    out.extend(["        <dot/>"] * n.dots)
    if accidental is not None:
        out.append("        <accidental>%s</accidental>" % ACCIDENTAL_NAME[accidental])
    if n.triplet:
        out.append("        <time-modification>")
        out.append("          <actual-notes>3</actual-notes>")
        out.append("          <normal-notes>2</normal-notes>")
        out.append("        </time-modification>")
    for level in sorted(beams):
        out.append('        <beam number="%d">%s</beam>' % (level, beams[level]))
    notations = []
    if n.tie_stop:
        notations.append('          <tied type="stop"/>')
    if n.tie_start:
        notations.append('          <tied type="start"/>')
    if n.triplet == "start":
        notations.append('          <tuplet type="start" bracket="yes"/>')
    elif n.triplet == "stop":
        notations.append('          <tuplet type="stop"/>')
    if notations:
        out.append("        <notations>")
        out.extend(notations)
        out.append("        </notations>")
    out.append("      </note>")
    return out


def _attributes_xml(ex):
    clef = ("G", 2) if ex.clef == "treble" else ("F", 4)
    return [
        "      <attributes>",
        "        <divisions>%d</divisions>" % DIVISIONS,
        "        <key>",
        "          <fifths>%d</fifths>" % ex.fifths,
        "          <mode>%s</mode>" % ex.mode,
        "        </key>",
        "        <time>",
        "          <beats>%d</beats>" % ex.beats,
        "          <beat-type>%d</beat-type>" % ex.beat_type,
        "        </time>",
        "        <clef>",
        "          <sign>%s</sign>" % clef[0],
        "          <line>%d</line>" % clef[1],
        "        </clef>",
        "      </attributes>",
    ]


def _tempo_xml(ex):
    beat = Fraction(1, ex.tempo_base) * (Fraction(3, 2) if ex.tempo_dotted else 1)
    quarters_per_minute = ex.tempo_bpm * beat * 4
    sound = str(quarters_per_minute.numerator) if quarters_per_minute.denominator == 1 \
        else "%.2f" % float(quarters_per_minute)
    out = [
        '      <direction placement="above">',
        "        <direction-type>",
        "          <metronome>",
        "            <beat-unit>%s</beat-unit>" % TYPE_NAME[ex.tempo_base],
    ]
    if ex.tempo_dotted:
        out.append("            <beat-unit-dot/>")
    out += [
        "            <per-minute>%d</per-minute>" % ex.tempo_bpm,
        "          </metronome>",
        "        </direction-type>",
        '        <sound tempo="%s"/>' % sound,
        "      </direction>",
    ]
    return out


def score_xml(ex):
    """The MusicXML text (score-partwise) of one exercise."""
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE score-partwise PUBLIC "-//Recordare//DTD MusicXML 3.1 Partwise//EN" '
        '"http://www.musicxml.org/dtds/partwise.dtd">',
        '<score-partwise version="3.1">',
        "  <movement-title>%d.%d</movement-title>" % (ex.chapter, ex.number),
        "  <identification>",
        "    <encoding>",
        "      <software>Sorvanta course generator</software>",
        "    </encoding>",
        "  </identification>",
        "  <part-list>",
        '    <score-part id="P1">',
        "      <part-name>Melodie</part-name>",
        '      <score-instrument id="P1-I1">',
        "        <instrument-name>Piano</instrument-name>",
        "      </score-instrument>",
        '      <midi-instrument id="P1-I1">',
        "        <midi-channel>1</midi-channel>",
        "        <midi-program>1</midi-program>",
        "      </midi-instrument>",
        "    </score-part>",
        "  </part-list>",
        '  <part id="P1">',
    ]
    key_alters = _key_alters(ex.fifths)
    first_number = 0 if ex.upbeat else 1
    for k, bar in enumerate(ex.bars):
        number = first_number + k
        implicit = ' implicit="yes"' if ex.upbeat and k == 0 else ""
        out.append('    <measure number="%d"%s>' % (number, implicit))
        if number > 1 and (number - 1) % 4 == 0:
            out.append('      <print new-system="yes"/>')
        if k == 0:
            out += _attributes_xml(ex)
            out += _tempo_xml(ex)
        # Bars of an up-beat piece are counted from the first full bar, so
        # the beams of the up-beat bar start where it ends in a full bar.
        start = ex.bar_length - sum((n.length for n in bar), Fraction(0)) \
            if ex.upbeat and k == 0 else Fraction(0)
        beams = _beams(ex, bar, start)
        shown = {}            # (step, octave) -> alteration in force in this bar
        for n, b in zip(bar, beams):
            accidental = None
            if not n.is_rest:
                in_force = shown.get((n.step, n.octave), key_alters[n.step])
                if n.alter != in_force and not n.tie_stop:
                    accidental = n.alter
                shown[(n.step, n.octave)] = n.alter
            out += _note_xml(n, b, accidental)
        if k == len(ex.bars) - 1:
            out += ['      <barline location="right">',
                    "        <bar-style>light-heavy</bar-style>",
                    "      </barline>"]
        out.append("    </measure>")
    out += ["  </part>", "</score-partwise>", ""]
    return "\n".join(out)


def container_xml(root_name):
    return "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<container>",
        "  <rootfiles>",
        '    <rootfile full-path="%s" media-type="application/vnd.recordare.musicxml+xml"/>'
        % escape(root_name),
        "  </rootfiles>",
        "</container>",
        "",
    ])


def mirx_entries(ex):
    """The files of the compressed score, name -> bytes, in zip order."""
    root = ex.base_name + ".xml"
    return {
        "mimetype": MIME.encode("ascii"),
        "META-INF/container.xml": container_xml(root).encode("utf-8"),
        root: score_xml(ex).encode("utf-8"),
    }


def mirx_bytes(ex):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        for name, data in mirx_entries(ex).items():
            info = zipfile.ZipInfo(name, date_time=ZIP_DATE)
            # The mime type comes first and uncompressed, as the format asks.
            info.compress_type = zipfile.ZIP_STORED if name == "mimetype" else zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, data)
    return buf.getvalue()
