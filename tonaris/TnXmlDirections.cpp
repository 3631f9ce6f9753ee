// MusicXML reader: directions and sounds (tempo, dynamics, swing, jumps).
#include "TnXmlReaderImpl.h"

namespace tn {
namespace xml {

// Printed marks are gathered first and weighed after the loop, because a sound element follows the
// direction-type elements and its playback values take precedence over what is printed.
void Reader::readDirection(PartState& ps, MeasureCtx& mc)
{
    Measure& m = measure(mc.nIndex);
    PartMeasure& pm = partMeasure(ps.nPart, mc.nIndex);
    QString sWords, sDynMark;
    double dMetronome = -1.0;
    bool bSoundJump = false;
    // readSound appends to this same list, so the searches below start here and see only the
    // events of this direction. An index is kept because push_back may invalidate iterators.
    const size_t nEventsBefore = pm.vEvents.size();
    while (!failed() && m_xml.readNextStartElement()) {
        if (isName("direction-type")) {
            while (m_xml.readNextStartElement()) {
                if (isName("words")) {
                    // Joined without a separator, so applyWords sees a phrase split over several
                    // words elements as one text.
                    sWords += m_xml.readElementText(QXmlStreamReader::SkipChildElements);
                } else if (isName("dynamics")) {
                    while (m_xml.readNextStartElement()) {
                        const QString sName = m_xml.name().toString();
                        // Read for every mark, needed or not, since reading the text also consumes
                        // the element. Only the first mark is kept.
                        const QString sText = text();
                        if (sDynMark.isEmpty())
                            sDynMark = sName == QLatin1String("other-dynamics") ? sText : sName;
                    }
                } else if (isName("metronome")) {
                    Frac unit;
                    int nDots = 0;
                    double dPerMin = -1.0;
                    while (m_xml.readNextStartElement()) {
                        if (isName("beat-unit") && unit.isZero())
                            unit = typeLength(text());
                        else if (isName("beat-unit-dot")) {
                            ++nDots;
                            m_xml.skipCurrentElement();
                        } else if (isName("per-minute"))
                            dPerMin = firstNumber(text());
                        else
                            m_xml.skipCurrentElement();
                    }
                    // A relation between two note values has no per-minute number, so dPerMin
                    // stays at -1 and no tempo comes from it.
                    if (!unit.isZero() && dPerMin > 0)
                        dMetronome = dPerMin * dotted(unit, nDots).toDouble() * 4.0;
                } else if (!readNavigationMark(m)) {
                    m_xml.skipCurrentElement();
                }
            }
        } else if (isName("sound")) {
            readSound(ps, mc, &bSoundJump);
        } else {
            m_xml.skipCurrentElement();
        }
    }
    if (failed())
        return;
    const bool bSoundTempo = std::any_of(pm.vEvents.begin() + long(nEventsBefore), pm.vEvents.end(),
                                         [](const Event& e) { return e.kind == EV_TEMPO; });
    const bool bSoundDyn = std::any_of(pm.vEvents.begin() + long(nEventsBefore), pm.vEvents.end(),
                                       [](const Event& e) { return e.kind == EV_DYNAMICS; });
    // Used only when the sound gave no tempo; otherwise one position would get two tempo events.
    if (!bSoundTempo && dMetronome >= 10.0 && dMetronome <= 1000.0) {
        Event e;
        e.pos = mc.cursor;
        e.kind = EV_TEMPO;
        e.dValue = dMetronome;
        pm.vEvents.push_back(e);
    }
    if (!bSoundDyn && !sDynMark.isEmpty()) {
        Event e;
        e.pos = mc.cursor;
        e.kind = EV_DYNAMICS;
        // A printed mark travels by name in sMark, whereas readSound stores a number in dValue.
        e.sMark = sDynMark;
        pm.vEvents.push_back(e);
    }
    // Words count only when the sound named no jump, so playback marks win over the printed text.
    if (!bSoundJump && !sWords.isEmpty())
        applyWords(sWords, m);
}

// True means the element has been consumed. Callers skip it only on false; a second skip would
// swallow the rest of the parent element.
bool Reader::readNavigationMark(Measure& m)
{
    if (!isName("segno") && !isName("coda"))
        return false;
    (isName("segno") ? m.bSegno : m.bCoda) = true;
    m_xml.skipCurrentElement();
    return true;
}

// Jump words of scores written without playback marks.
void Reader::applyWords(const QString& sWords, Measure& m)
{
    // Case, line breaks and runs of spaces no longer matter after this. The first match wins, so
    // "D.C. al Fine" sets bDaCapo and not bFine. "Fine" and "coda" must be the whole text, while
    // the other phrases may go on.
    const QString w = sWords.simplified().toLower();
    auto starts = [&](const char* psz) { return w.startsWith(QLatin1String(psz)); };
    if (starts("d.c.") || starts("d. c.") || starts("da capo"))
        m.bDaCapo = true;
    else if (starts("d.s.") || starts("d. s.") || starts("dal segno"))
        m.bDalSegno = true;
    else if (w == QLatin1String("fine") || w == QLatin1String("fine."))
        m.bFine = true;
    else if (starts("to coda"))
        m.bToCoda = true;
    else if (w == QLatin1String("coda"))
        m.bCoda = true;
}

void Reader::readSound(PartState& ps, MeasureCtx& mc, bool* pbJump)
{
    Measure& m = measure(mc.nIndex);
    PartMeasure& pm = partMeasure(ps.nPart, mc.nIndex);
    // Copied before any child is read, because the reader's attributes belong to the current start
    // tag only.
    const QXmlStreamAttributes a = m_xml.attributes();
    auto has = [&](const char* psz) { return a.hasAttribute(QLatin1String(psz)); };
    bool bOk = false;
    const double dTempo = a.value(QLatin1String("tempo")).toDouble(&bOk);
    if (bOk && dTempo >= 10.0 && dTempo <= 1000.0) {
        Event e;
        e.pos = mc.cursor;
        e.kind = EV_TEMPO;
        e.dValue = dTempo;
        pm.vEvents.push_back(e);
    }
    const double dDyn = a.value(QLatin1String("dynamics")).toDouble(&bOk);
    // A missing attribute is an empty string, which fails the conversion and adds no event. Zero
    // is a valid loudness.
    if (bOk && dDyn >= 0.0 && dDyn < 1000.0) {
        Event e;
        e.pos = mc.cursor;
        e.kind = EV_DYNAMICS;
        e.dValue = dDyn;
        pm.vEvents.push_back(e);
    }
    bool bJump = false;
    // Only dacapo needs the value "yes"; the jump attributes below count by being present,
    // whatever they hold.
    if (has("dacapo") && a.value(QLatin1String("dacapo")) == QLatin1String("yes"))
        m.bDaCapo = bJump = true;
    if (has("dalsegno"))
        m.bDalSegno = bJump = true;
    if (has("segno"))
        m.bSegno = bJump = true;
    if (has("coda"))
        m.bCoda = bJump = true;
    if (has("tocoda"))
        m.bToCoda = bJump = true;
    if (has("fine"))
        m.bFine = bJump = true;
    // The pointer may be null. Combining with the old value keeps a jump found by an earlier sound
    // of the same direction.
    if (pbJump)
        *pbJump = *pbJump || bJump;

    while (m_xml.readNextStartElement()) {
        if (isName("swing")) {
            Event e;
            e.pos = mc.cursor;
            e.kind = EV_SWING;
            while (m_xml.readNextStartElement()) {
                if (isName("first"))
                    e.nSwingFirst = text().toInt();
                else if (isName("second"))
                    e.nSwingSecond = text().toInt();
                else if (isName("swing-type"))
                    e.nSwingDen = text() == QLatin1String("16th") ? 16 : 8;
                else
                    m_xml.skipCurrentElement();
            }
            // A ratio outside 1 to 100 is stored as 0:0. The event is still added, so that a
            // change back to straight playing is recorded.
            if (e.nSwingFirst <= 0 || e.nSwingSecond <= 0 || e.nSwingFirst > 100 || e.nSwingSecond > 100)
                e.nSwingFirst = e.nSwingSecond = 0; // straight
            pm.vEvents.push_back(e);
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

} // namespace xml
} // namespace tn
