// MusicXML reader: notes, rests, their lyrics and ornaments, backup and forward.
#include "TnXmlReaderImpl.h"

namespace tn {
namespace xml {

// Gives the length in whole notes, using the divisions last read for the part: with 480 divisions,
// 720 becomes 720 / (4 * 480) = 3/8, a dotted quarter. False means that fail() has been called and
// the whole reading stops.
bool Reader::readDuration(PartState& ps, Frac& dur)
{
    const QString s = text();
    bool bOk = false;
    const qlonglong n = s.toLongLong(&bOk);
    Frac divs;
    if (bOk) {
        divs = Frac(n);
    } else {
        const double d = s.toDouble(&bOk);
        if (!bOk || !std::isfinite(d) || std::fabs(d) > 1e12) {
            fail(ERR_DURATION);
            return false;
        }
        // Decimal text is kept to thousandths, so "2.5" becomes 2500/1000. The limit of 1e12 above
        // keeps the scaled number well inside 64 bits.
        divs = Frac(std::llround(d * 1000.0), 1000);
    }
    // The whole-number path arrives here without a range test of its own. A negative length would
    // turn the cursor back.
    if (divs.num < 0 || divs.toDouble() > 1e12) {
        fail(ERR_DURATION);
        return false;
    }
    dur = divs * Frac(1, 4 * ps.nDivisions);
    if (dur > MAX_NOTE_LEN) {
        fail(ERR_DURATION);
        return false;
    }
    return true;
}

// Collects the child elements into locals and settles length, pitch, voice and position
// afterwards, since each of these depends on several children. The note enters the measure only in
// the last step, so an early return stores no note.
void Reader::readNote(PartState& ps, MeasureCtx& mc)
{
    Part& part = m_score.vParts[ps.nPart];
    // Counts every note element, with rests, chord notes and those dropped later.
    if (++m_nNotes > MAX_NOTES) {
        fail(ERR_TOO_LARGE);
        return;
    }
    Note note;
    const QString sDyn = attr("dynamics");
    if (!sDyn.isEmpty()) {
        bool bOk = false;
        const double d = sDyn.toDouble(&bOk);
        if (bOk && d >= 0 && d < 1000)
            note.nDynamics = int(std::lround(d));
    }
    Frac dur;
    bool bHasDur = false, bPitched = false;
    int nStep = -1, nOctave = 4;
    double dAlter = 0.0;
    QString sVoice = QStringLiteral("1"), sType;
    int nDots = 0;
    int64_t nActual = 0, nNormal = 0;

    while (!failed() && m_xml.readNextStartElement()) {
        if (isName("grace")) {
            note.bGrace = true;
            m_xml.skipCurrentElement();
        } else if (isName("cue")) {
            note.bCue = true;
            m_xml.skipCurrentElement();
        } else if (isName("chord")) {
            note.bChord = true;
            m_xml.skipCurrentElement();
        } else if (isName("pitch") || isName("unpitched")) {
            const bool bUnpitched = isName("unpitched");
            if (bUnpitched)
                part.bPercussion = true;
            while (m_xml.readNextStartElement()) {
                // An unpitched note gives only its place on the staff; it is handled like a pitch
                // from here on.
                if (isName("step") || isName("display-step"))
                    nStep = stepIndex(text());
                else if (isName("octave") || isName("display-octave"))
                    nOctave = text().toInt();
                else if (isName("alter")) {
                    bool bOk = false;
                    const double d = text().toDouble(&bOk);
                    if (bOk && std::isfinite(d))
                        dAlter = d;
                } else
                    m_xml.skipCurrentElement();
            }
            // Without a recognised step the note has no pitch and becomes a rest further down.
            bPitched = nStep >= 0;
        } else if (isName("rest")) {
            note.bRest = true;
            m_xml.skipCurrentElement();
        } else if (isName("duration")) {
            bHasDur = readDuration(ps, dur);
        } else if (isName("tie")) {
            const QString s = attr("type");
            // Combined rather than assigned, because a note in the middle of a tie has both a stop
            // and a start, and readNotations sets the same flags.
            note.bTieStart |= s == QLatin1String("start");
            note.bTieStop |= s == QLatin1String("stop");
            m_xml.skipCurrentElement();
        } else if (isName("voice")) {
            const QString s = text();
            if (!s.isEmpty())
                sVoice = s;
        } else if (isName("type")) {
            sType = text();
        } else if (isName("dot")) {
            ++nDots;
            m_xml.skipCurrentElement();
        } else if (isName("time-modification")) {
            while (m_xml.readNextStartElement()) {
                if (isName("actual-notes"))
                    nActual = text().toLongLong();
                else if (isName("normal-notes"))
                    nNormal = text().toLongLong();
                else
                    m_xml.skipCurrentElement();
            }
        } else if (isName("staff")) {
            note.nStaff = std::max(1, std::min(MAX_STAVES, text().toInt()));
        } else if (isName("notations")) {
            readNotations(note);
        } else if (isName("lyric")) {
            readLyric(note, part);
        } else {
            m_xml.skipCurrentElement();
        }
    }
    if (failed())
        return;

    // Grace notes take no time from the bar: any duration read is dropped and the cursor stays
    // where it is.
    if (note.bGrace) {
        dur = Frac(0);
    } else if (!bHasDur) {
        // A note without duration: its written value tells it.
        dur = dotted(typeLength(sType), nDots);
        // A triplet eighth, three in the time of two, gives 1/8 * 2/3 = 1/12. A duration element
        // needs no such step, as it already holds the shortened length.
        if (nActual > 0 && nNormal > 0 && nActual <= 1000 && nNormal <= 1000)
            dur = dur * Frac(nNormal, nActual);
    }
    // Leaving here also keeps such a note from creating a voice.
    if (!note.bGrace && dur.isZero())
        return; // takes no time and is not an ornament: nothing to keep
    if (!note.bRest && !bPitched)
        note.bRest = true; // a note without pitch is kept as a rest

    // Notes may use a staff that the attributes never announced.
    part.nStaves = std::max(part.nStaves, note.nStaff);
    const StaffState& st = ps.vStaves[note.nStaff];
    if (!note.bRest) {
        nOctave = std::max(0, std::min(9, nOctave));
        const int nAlter = int(std::lround(dAlter));
        // nDiatonic and nAlter describe the written pitch, counted in steps from octave 4, while
        // nSoundKey is the MIDI key that sounds. A written B flat 4 in a part sounding two
        // semitones lower gives 5 * 12 + 11 - 1 - 2 = 68.
        note.nDiatonic = (nOctave - 4) * 7 + nStep;
        note.nAlter = std::max(-2, std::min(2, nAlter));
        note.nSoundKey = std::max(0, std::min(127, (nOctave + 1) * 12 + stepSemitone(nStep) + nAlter + st.nTransp));
        note.nKeyFifths = st.nFifths;
    }

    // Voice of the part
    auto it = ps.mapVoices.find(sVoice);
    // Voices are numbered in order of first appearance. The map holds indexes, which stay valid
    // when vVoices grows.
    if (it == ps.mapVoices.end()) {
        it = ps.mapVoices.emplace(sVoice, int(part.vVoices.size())).first;
        part.vVoices.emplace_back();
        part.vVoices.back().sXmlId = sVoice;
        part.vVoices.back().nHomeStaff = note.nStaff;
    }
    note.nVoice = it->second;
    // Taken only after a possible emplace_back, which may move the voices and leave an older
    // reference dangling.
    Voice& voice = part.vVoices[note.nVoice];
    // The home staff set at creation is provisional. A voice that opens with rests on staff 1 and
    // first plays on staff 2 is moved to staff 2, where collectVoices then lists it.
    if (!note.bRest && !note.bCue && !note.bGrace && !voice.bHasNotes) {
        voice.bHasNotes = true;
        voice.nHomeStaff = note.nStaff;
    }

    // Position: a chord note starts with the note before it.
    if (note.bChord && mc.bHaveLast) {
        note.start = mc.lastStart;
    } else {
        // A chord mark with no note before it, as after a backup, is cleared: the note stands
        // alone and moves the cursor like any other.
        note.bChord = false;
        note.start = mc.cursor;
        mc.lastStart = mc.cursor;
        mc.bHaveLast = true;
        mc.cursor += dur;
    }
    note.dur = dur;
    // Keeps the furthest end of any note, so a chord note longer than the first one still counts
    // although it does not move the cursor.
    mc.reached = fracMax(mc.reached, note.start + dur);
    if (mc.reached > MAX_MEASURE_LEN) {
        fail(ERR_DURATION);
        return;
    }
    partMeasure(ps.nPart, mc.nIndex).vNotes.push_back(std::move(note));
}

void Reader::readLyric(Note& note, Part& part)
{
    Lyric lyric;
    lyric.sNumber = attr("number");
    // The verse is known by its number, failing that by its name, and otherwise as "1".
    if (lyric.sNumber.isEmpty())
        lyric.sNumber = attr("name");
    if (lyric.sNumber.isEmpty())
        lyric.sNumber = QStringLiteral("1");
    QString sSyllabic;
    while (m_xml.readNextStartElement()) {
        if (isName("text")) {
            const QString s = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
            if (!lyric.sText.isEmpty())
                lyric.sText += QChar(0x203F); // an elision joins two syllables on one note
            lyric.sText += s.trimmed();
        } else if (isName("syllabic")) {
            sSyllabic = text();
        } else if (isName("extend")) {
            // An extend without a type counts as the start of a line.
            lyric.bExtend = attr("type") != QLatin1String("stop") && attr("type") != QLatin1String("continue");
            m_xml.skipCurrentElement();
        } else {
            m_xml.skipCurrentElement();
        }
    }
    // Without text nothing is stored, not even an extend, and no lyric line is added to the part.
    if (lyric.sText.isEmpty())
        return;
    lyric.bHyphen = sSyllabic == QLatin1String("begin") || sSyllabic == QLatin1String("middle");
    // Each line is listed once per part, in order of first appearance.
    if (std::find(part.vLyricLines.begin(), part.vLyricLines.end(), lyric.sNumber) == part.vLyricLines.end())
        part.vLyricLines.push_back(lyric.sNumber);
    note.vLyrics.push_back(lyric);
}

void Reader::readNotations(Note& note)
{
    while (m_xml.readNextStartElement()) {
        if (isName("tied")) {
            const QString s = attr("type");
            // The type "continue" ends one tie and starts the next, so it sets both flags.
            note.bTieStart |= s == QLatin1String("start") || s == QLatin1String("continue");
            note.bTieStop |= s == QLatin1String("stop") || s == QLatin1String("continue");
            m_xml.skipCurrentElement();
        } else if (isName("ornaments")) {
            readOrnaments(note);
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

void Reader::readOrnaments(Note& note)
{
    while (m_xml.readNextStartElement()) {
        // This chain only notes the kind and consumes nothing; the test after it consumes each
        // child exactly once. With several ornaments the last one stays.
        if (isName("trill-mark") || isName("shake"))
            note.ornament = ORN_TRILL;
        else if (isName("mordent"))
            note.ornament = ORN_MORDENT;
        else if (isName("inverted-mordent"))
            note.ornament = ORN_INV_MORDENT;
        else if (isName("turn") || isName("delayed-turn"))
            note.ornament = ORN_TURN;
        else if (isName("inverted-turn") || isName("delayed-inverted-turn"))
            note.ornament = ORN_INV_TURN;
        if (isName("accidental-mark")) {
            // Read before text() moves the reader past the start tag. An accidental without a
            // placement counts as above the note.
            const bool bBelow = attr("placement") == QLatin1String("below");
            const int n = alterOfAccidental(text());
            (bBelow ? note.nOrnLowerAlter : note.nOrnUpperAlter) = n;
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

// Moves the cursor without adding a note, which lets a further voice start earlier in the bar:
// after four quarters, a backup of a whole note returns to 0.
void Reader::readBackupForward(PartState& ps, MeasureCtx& mc, bool bForward)
{
    Frac dur;
    bool bHasDur = false;
    while (!failed() && m_xml.readNextStartElement()) {
        if (isName("duration"))
            bHasDur = readDuration(ps, dur);
        else
            m_xml.skipCurrentElement();
    }
    if (failed() || !bHasDur)
        return;
    if (bForward) {
        mc.cursor += dur;
        // A forward counts towards the length reached even when no note follows it.
        mc.reached = fracMax(mc.reached, mc.cursor);
        if (mc.reached > MAX_MEASURE_LEN)
            fail(ERR_DURATION);
    } else {
        // Never goes before the start of the measure. The furthest point reached stays, since the
        // music already read still fills the bar.
        mc.cursor = fracMax(Frac(0), mc.cursor - dur);
    }
    // After a jump, a chord mark must not attach to the note read before it.
    mc.bHaveLast = false;
}

} // namespace xml
} // namespace tn
