// MusicXML reader: divisions, keys, time signatures, clefs, transpositions
// and barlines (repeats, endings).
#include "TnXmlReaderImpl.h"

namespace tn {
namespace xml {

// Each branch has to consume its child element to the end, because readNextStartElement looks for
// the next sibling from there; unknown children are skipped for the same reason. The values kept
// in ps stay in force for later measures of the part.
void Reader::readAttributes(PartState& ps, MeasureCtx& mc)
{
    while (!failed() && m_xml.readNextStartElement()) {
        if (isName("divisions")) {
            bool bOk = false;
            const double d = text().toDouble(&bOk);
            // readDuration divides by this value, so zero, fractions and oversized numbers stop
            // the reading here. Written as !(d > 0), the test also catches NaN, which fails every
            // comparison.
            if (!bOk || !(d > 0) || d > MAX_DIVISIONS || d != std::floor(d))
                fail(ERR_DURATION);
            else
                ps.nDivisions = int64_t(d);
        } else if (isName("key")) {
            readKey(ps, mc);
        } else if (isName("time")) {
            readTime(ps, mc);
        } else if (isName("staves")) {
            Part& part = m_score.vParts[ps.nPart];
            // The count only grows: readNote may already have raised it for a note on a higher
            // staff, and a smaller value here must not lose that staff. Text that is no number
            // reads as 0 and becomes 1.
            part.nStaves = std::max(part.nStaves, std::max(1, std::min(MAX_STAVES, text().toInt())));
        } else if (isName("clef")) {
            readClef(ps, mc);
        } else if (isName("transpose")) {
            readTranspose(ps);
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

void Reader::readKey(PartState& ps, MeasureCtx& mc)
{
    AttrChange ch;
    ch.pos = mc.cursor;
    ch.bKey = true;
    // A missing number attribute reads as 0, which stands for all staffs of the part.
    ch.nStaff = std::max(0, std::min(MAX_STAVES, attr("number").toInt()));
    bool bMinor = false;
    while (m_xml.readNextStartElement()) {
        if (isName("fifths"))
            ch.nFifths = std::max(-7, std::min(7, text().toInt()));
        else if (isName("mode"))
            bMinor = text() == QLatin1String("minor");
        else
            m_xml.skipCurrentElement();
    }
    // vStaves is indexed from 1. This running state is what readNote copies into each pitched
    // note, while the change stored below keeps the position inside the measure.
    for (int s = 1; s <= MAX_STAVES; ++s)
        if (ch.nStaff == 0 || ch.nStaff == s)
            ps.vStaves[s].nFifths = ch.nFifths;
    if (ps.nPart == 0 && mc.nIndex == 0 && mc.cursor.isZero()) {
        m_score.nFirstFifths = ch.nFifths;
        m_score.bFirstMinor = bMinor;
    }
    partMeasure(ps.nPart, mc.nIndex).vAttr.push_back(ch);
}

void Reader::readTime(PartState& ps, MeasureCtx& mc)
{
    int nBeats = 0, nBeatType = 0;
    bool bSenza = false;
    while (m_xml.readNextStartElement()) {
        // Once a count is set, further beats elements are skipped, so a signature made of several
        // pairs is read by its first pair.
        if (isName("beats") && nBeats == 0) {
            // "3+2" counts as five beats
            for (const QString& s : text().split(QLatin1Char('+')))
                nBeats += std::max(0, s.trimmed().toInt());
        } else if (isName("beat-type") && nBeatType == 0) {
            nBeatType = text().split(QLatin1Char('+')).first().trimmed().toInt();
        } else if (isName("senza-misura")) {
            bSenza = true;
            m_xml.skipCurrentElement();
        } else {
            m_xml.skipCurrentElement();
        }
    }
    // Free time and unusable numbers leave the measure's time fields and its owner untouched.
    if (bSenza || nBeats <= 0 || nBeats > 128 || nBeatType <= 0 || nBeatType > 128)
        return;
    Measure& m = measure(mc.nIndex);
    // A negative owner means that no part has set this measure's time yet. The owner itself may
    // set it again, and a part with a lower index may take it over.
    int& nOwner = m_vTimeOwner[mc.nIndex];
    if (nOwner >= 0 && nOwner < ps.nPart)
        return; // an earlier part's time signature rules the measure
    nOwner = ps.nPart;
    m.bTimeChange = true;
    m.nTimeNum = nBeats;
    m.nTimeDen = nBeatType;
}

void Reader::readClef(PartState& ps, MeasureCtx& mc)
{
    AttrChange ch;
    ch.pos = mc.cursor;
    ch.bClef = true;
    ch.nStaff = std::max(0, std::min(MAX_STAVES, attr("number").toInt()));
    if (ch.nStaff == 0)
        ch.nStaff = 1; // a clef without a number belongs to the first staff
    QString sSign;
    int nLine = 0;
    while (m_xml.readNextStartElement()) {
        if (isName("sign"))
            sSign = text();
        else if (isName("line"))
            nLine = text().toInt();
        else if (isName("clef-octave-change"))
            ch.nClefOctave = std::max(-1, std::min(1, text().toInt()));
        else
            m_xml.skipCurrentElement();
    }
    if (sSign == QLatin1String("G")) {
        ch.nClefSign = 24;
    } else if (sSign == QLatin1String("F")) {
        ch.nClefSign = 10;
    } else if (sSign == QLatin1String("C")) {
        // A C clef without a line has nLine 0 and so falls in with the lower ones.
        ch.nClefSign = nLine >= 4 ? 9 : 17;
    } else if (sSign == QLatin1String("percussion") || sSign == QLatin1String("TAB")) {
        // Tablature takes the same sign as percussion, but only percussion marks the whole part.
        ch.nClefSign = 24;
        ch.bPercussion = sSign == QLatin1String("percussion");
        if (ch.bPercussion)
            m_score.vParts[ps.nPart].bPercussion = true;
    } else {
        return; // no clef ("none", "jianpu" ...)
    }
    partMeasure(ps.nPart, mc.nIndex).vAttr.push_back(ch);
}

void Reader::readTranspose(PartState& ps)
{
    const int nStaff = std::max(0, std::min(MAX_STAVES, attr("number").toInt()));
    int nChromatic = 0, nOctave = 0;
    while (m_xml.readNextStartElement()) {
        if (isName("chromatic"))
            nChromatic = int(std::lround(text().toDouble()));
        else if (isName("octave-change"))
            nOctave = text().toInt();
        else
            m_xml.skipCurrentElement();
    }
    // A chromatic value of -2 with an octave change of -1 gives -14 semitones. The octave change
    // is limited before it is multiplied, the sum once more afterwards.
    const int nTransp = std::max(-60, std::min(60, nChromatic + 12 * std::max(-4, std::min(4, nOctave))));
    for (int s = 1; s <= MAX_STAVES; ++s)
        if (nStaff == 0 || nStaff == s)
            ps.vStaves[s].nTransp = nTransp;
    Part& part = m_score.vParts[ps.nPart];
    // The part keeps its first transposition, the one collectVoices copies into its voices. Later
    // ones act through vStaves alone, on the notes read after them.
    if (!part.bTranspSet) {
        part.bTranspSet = true;
        part.nTransp = nTransp;
    }
}

// The measure is shared by all parts, and repeat flags are only ever set here, so a repeat written
// in a single part holds for the whole score.
void Reader::readBarline(PartState& ps, MeasureCtx& mc)
{
    Measure& m = measure(mc.nIndex);
    while (m_xml.readNextStartElement()) {
        if (isName("repeat")) {
            const QString sDir = attr("direction");
            if (sDir == QLatin1String("forward")) {
                m.bRepeatForward = true;
            } else if (sDir == QLatin1String("backward")) {
                m.bRepeatBackward = true;
                const int nTimes = attr("times").toInt();
                // Without a usable times attribute the measure keeps the repeat count it had.
                if (nTimes >= 1)
                    m.nRepeatTimes = std::min(nTimes, 16);
            }
            m_xml.skipCurrentElement();
        } else if (isName("ending")) {
            const QString sType = attr("type");
            if (sType == QLatin1String("start")) {
                // The numbers stay in ps because an ending can span several measures. A start
                // without usable numbers opens nothing, and the first list stored in a measure is
                // not replaced by another part's.
                ps.vOpenEnding = endingNumbers(attr("number"));
                ps.bEndingOpen = !ps.vOpenEnding.empty();
                if (ps.bEndingOpen && m.vEndings.empty())
                    m.vEndings = ps.vOpenEnding;
            } else if (sType == QLatin1String("stop") || sType == QLatin1String("discontinue")) {
                // The ending stays open in ps while the barline is read; only the wish to close it
                // is noted in the measure context.
                mc.bCloseEnding = true;
            }
            m_xml.skipCurrentElement();
        } else if (!readNavigationMark(m)) {
            m_xml.skipCurrentElement();
        }
    }
}

} // namespace xml
} // namespace tn
