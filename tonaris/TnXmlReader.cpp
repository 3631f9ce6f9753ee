// MusicXML reader: the document, its parts and measures, and the measure
// table at the end.
#include "TnXmlReader.h"

#include "TnXmlReaderImpl.h"

namespace tn {
namespace xml {

// Reads the root and hands over to one of two readers, which fill m_score in place. Errors go into
// m_nErr, so each stage runs only while none is set, and finish() sees a tree that was read to its
// end.
int Reader::run()
{
    m_score = Score();
    if (!m_xml.readNextStartElement()) {
        fail(m_xml.hasError() ? ERR_XML : ERR_NOT_SCORE);
        return m_nErr;
    }
    if (isName("score-partwise"))
        readPartwise();
    else if (isName("score-timewise"))
        readTimewise();
    else
        fail(ERR_NOT_SCORE);
    // readNextStartElement() gives false at an end tag and also on malformed XML, so the loops
    // below just stop in both cases. This test tells the two apart.
    if (!failed() && m_xml.hasError())
        fail(ERR_XML);
    if (!failed())
        finish();
    return m_nErr;
}

void Reader::readPartwise()
{
    while (!failed() && m_xml.readNextStartElement()) {
        if (isName("part-list")) {
            readPartList();
        } else if (isName("part")) {
            // An id absent from the part list still gets a part here. The PartState reference is
            // taken after this call because partIndex() may grow m_vStates and move its elements.
            const int nPart = partIndex(attr("id"));
            if (failed())
                return;
            PartState& ps = m_vStates[nPart];
            // The measure's index is the part's own running count, so a second "part" element with
            // the same id goes on where the first one stopped.
            while (!failed() && m_xml.readNextStartElement()) {
                if (isName("measure"))
                    readMeasure(ps, ps.nMeasureCount++);
                else
                    m_xml.skipCurrentElement();
            }
        } else if (isName("work")) {
            while (m_xml.readNextStartElement()) {
                if (isName("work-title"))
                    m_score.sTitle = text();
                else
                    m_xml.skipCurrentElement();
            }
        } else if (isName("movement-title") && m_score.sTitle.isEmpty()) {
            // Reached while the title is still empty, else the element is skipped below. A
            // work-title that comes later replaces this one.
            m_score.sTitle = text();
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

void Reader::readTimewise()
{
    // Here measures enclose parts, so one index serves every part. A part absent from a measure
    // leaves a gap, which partMeasure() or finish() fills with an empty entry.
    int nIndex = 0;
    while (!failed() && m_xml.readNextStartElement()) {
        if (isName("part-list")) {
            readPartList();
        } else if (isName("measure")) {
            while (!failed() && m_xml.readNextStartElement()) {
                if (isName("part")) {
                    const int nPart = partIndex(attr("id"));
                    if (!failed())
                        readMeasure(m_vStates[nPart], nIndex);
                } else {
                    m_xml.skipCurrentElement();
                }
            }
            ++nIndex;
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

void Reader::readPartList()
{
    while (!failed() && m_xml.readNextStartElement()) {
        if (isName("score-part"))
            readScorePart();
        else
            m_xml.skipCurrentElement();
    }
}

// Registers the part, so vParts takes the order in which ids first appear. For program, volume and
// pan a negative value means "not set yet": the first valid one wins, also across several
// midi-instrument elements.
void Reader::readScorePart()
{
    const int nPart = partIndex(attr("id"));
    if (failed())
        return;
    Part& part = m_score.vParts[nPart];
    while (m_xml.readNextStartElement()) {
        if (isName("part-name")) {
            part.sName = text();
        } else if (isName("midi-instrument")) {
            while (m_xml.readNextStartElement()) {
                bool bOk = false;
                if (isName("midi-program")) {
                    const int n = text().toInt(&bOk);
                    // MusicXML counts programs from 1, the score from 0: 1 becomes 0 and 128
                    // becomes 127.
                    if (bOk && n >= 1 && n <= 128 && part.nProgram < 0)
                        part.nProgram = n - 1;
                } else if (isName("volume")) {
                    const double d = text().toDouble(&bOk);
                    // Percent to the MIDI range: 80 gives 101.6, rounded to 102.
                    if (bOk && d >= 0 && d <= 100 && part.nVolume < 0)
                        part.nVolume = int(std::lround(d * 127.0 / 100.0));
                } else if (isName("pan")) {
                    const double d = text().toDouble(&bOk);
                    // Degrees to MIDI pan with 64 as the middle: -90 gives 1, 0 gives 64, 90 gives
                    // 127. Angles behind the listener overshoot and are clamped, so 180 gives 190
                    // and then 127.
                    if (bOk && d >= -180 && d <= 180 && part.nPan < 0)
                        part.nPan = std::max(0, std::min(127, int(std::lround(64 + d * 63.0 / 90.0))));
                } else {
                    m_xml.skipCurrentElement();
                }
            }
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

// Finds the part with this id or appends one. Returns -1 after fail() when the table is full, so
// callers test failed() before they index with it. Parts without an id share the entry of the
// empty string.
int Reader::partIndex(const QString& sId)
{
    const auto it = m_mapParts.find(sId);
    if (it != m_mapParts.end())
        return it->second;
    if (int(m_score.vParts.size()) >= MAX_PARTS) {
        fail(ERR_TOO_LARGE);
        return -1;
    }
    const int n = int(m_score.vParts.size());
    m_mapParts[sId] = n;
    // vParts and m_vStates grow together, so one index fits both. Either may move its elements,
    // which ends references taken earlier.
    m_score.vParts.emplace_back();
    m_score.vParts.back().sId = sId;
    m_vStates.emplace_back();
    m_vStates.back().nPart = n;
    return n;
}

// Reads one measure of one part and dispatches its children in document order, since each may
// change the state that later ones use. Measure is shared by all parts, PartMeasure belongs to
// this one.
void Reader::readMeasure(PartState& ps, int nIndex)
{
    if (nIndex >= MAX_MEASURES) {
        fail(ERR_TOO_LARGE);
        return;
    }
    Measure& m = measure(nIndex);
    // The first part that gives a number names the measure for all.
    if (m.sNumber.isEmpty())
        m.sNumber = attr("number");
    PartMeasure& pm = partMeasure(ps.nPart, nIndex);
    MeasureCtx mc;
    mc.nIndex = nIndex;
    // An ending opened in an earlier measure also covers this one until it is closed, unless the
    // measure already has its endings, for instance from another part.
    if (ps.bEndingOpen && m.vEndings.empty())
        m.vEndings = ps.vOpenEnding;

    while (!failed() && m_xml.readNextStartElement()) {
        if (isName("note"))
            readNote(ps, mc);
        else if (isName("backup"))
            readBackupForward(ps, mc, false);
        else if (isName("forward"))
            readBackupForward(ps, mc, true);
        else if (isName("attributes"))
            readAttributes(ps, mc);
        else if (isName("direction"))
            readDirection(ps, mc);
        else if (isName("sound"))
            readSound(ps, mc, nullptr);
        else if (isName("barline"))
            readBarline(ps, mc);
        else if (isName("print")) {
            // One part asking for a break is enough; the flag is not cleared by parts that don't.
            if (attr("new-system") == QLatin1String("yes") || attr("new-page") == QLatin1String("yes"))
                measure(nIndex).bNewSystem = true;
            m_xml.skipCurrentElement();
        } else
            m_xml.skipCurrentElement();
    }
    // Applied after the loop, so the measure that closes the ending still counts as part of it and
    // the next one does not.
    if (mc.bCloseEnding)
        ps.bEndingOpen = false;
    // The maximum keeps the longer extent if the same part occurs twice in a timewise measure.
    partMeasure(ps.nPart, nIndex).reached = fracMax(pm.reached, mc.reached);
}

// Completes what needs all parts at once: equal measure counts, order by position, inherited time
// signatures and measure lengths.
void Reader::finish()
{
    if (m_score.vParts.empty()) {
        fail(ERR_NO_PARTS);
        return;
    }
    const size_t nMeasures = m_score.vMeasures.size();
    auto byPos = [](const auto& a, const auto& b) { return a.pos < b.pos; };
    for (Part& part : m_score.vParts) {
        // Parts may end early; padding them makes vMeasures[i] valid for every part in the loop
        // below.
        part.vMeasures.resize(nMeasures);
        for (PartMeasure& pm : part.vMeasures) {
            // A backup lets a later voice add events at earlier positions. The stable sort keeps
            // reading order among events at the same position.
            std::stable_sort(pm.vEvents.begin(), pm.vEvents.end(), byPos);
            std::stable_sort(pm.vAttr.begin(), pm.vAttr.end(), byPos);
        }
    }
    for (size_t i = 0; i < nMeasures; ++i) {
        Measure& m = m_score.vMeasures[i];
        // Going upwards passes a signature along: 3/4 in measure 0 reaches measures 1 and 2 if
        // neither changes it. Measure 0 has no predecessor and keeps its own values.
        if (!m.bTimeChange && i > 0) {
            m.nTimeNum = m_score.vMeasures[i - 1].nTimeNum;
            m.nTimeDen = m_score.vMeasures[i - 1].nTimeDen;
        }
        m.nominal = Frac(m.nTimeNum, m.nTimeDen);
        // The longest part decides the real length. A pickup of one quarter in 4/4 gets len 1/4
        // while nominal stays 4/4; a measure in which no part advanced gets the nominal length.
        Frac len;
        for (const Part& part : m_score.vParts)
            len = fracMax(len, part.vMeasures[i].reached);
        m.len = len.isZero() ? m.nominal : len;
        if (m.len > MAX_MEASURE_LEN) {
            fail(ERR_DURATION);
            return;
        }
    }
}

} // namespace xml

// The reader writes straight into score, so a failure midway leaves it half filled; it is emptied
// again before the code is returned.
int readMusicXml(const QByteArray& xml, Score& score)
{
    xml::Reader reader(xml, score);
    const int nErr = reader.run();
    if (nErr != OK)
        score = Score();
    return nErr;
}

} // namespace tn
