#include "TnXmlReader.h"

#include "TnErrors.h"
#include "TnScore.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <map>

namespace tn {

namespace {

// Limits beyond which a score counts as absurd or too large.
constexpr int64_t MAX_DIVISIONS = 1000000;
constexpr int MAX_STAVES = 16;
constexpr int MAX_PARTS = 128;
constexpr int MAX_MEASURES = 20000;
constexpr int64_t MAX_NOTES = 2000000;
const Frac MAX_NOTE_LEN(32);      // whole notes
const Frac MAX_MEASURE_LEN(64);

struct StaffState
{
    int nTransp = 0;   // sounding minus written, semitones
    int nFifths = 0;
};

struct PartState
{
    int nPart = 0;
    int64_t nDivisions = 1;
    std::vector<StaffState> vStaves = std::vector<StaffState>(MAX_STAVES + 1);
    std::map<QString, int> mapVoices;
    std::vector<int> vOpenEnding;
    bool bEndingOpen = false;
    int nMeasureCount = 0;     // measures read so far (score-partwise)
};

// Context of one measure of one part while it is read.
struct MeasureCtx
{
    int nIndex = 0;
    Frac cursor;
    Frac reached;
    Frac lastStart;
    bool bHaveLast = false;
    bool bCloseEnding = false;
};

int stepIndex(const QString& s)
{
    static const QString STEPS = QStringLiteral("CDEFGAB");
    return s.size() == 1 ? STEPS.indexOf(s.at(0).toUpper()) : -1;
}

int stepSemitone(int nStep)
{
    static const int SEMI[7] = {0, 2, 4, 5, 7, 9, 11};
    return SEMI[nStep];
}

// Length in whole notes of a MusicXML note type ("quarter", "eighth" ...).
Frac typeLength(const QString& sType)
{
    static const struct { const char* psz; int64_t n, d; } TYPES[] = {
        {"maxima", 8, 1}, {"long", 4, 1}, {"breve", 2, 1}, {"whole", 1, 1}, {"half", 1, 2},
        {"quarter", 1, 4}, {"eighth", 1, 8}, {"16th", 1, 16}, {"32nd", 1, 32}, {"64th", 1, 64},
        {"128th", 1, 128}, {"256th", 1, 256}, {"512th", 1, 512}, {"1024th", 1, 1024}};
    for (const auto& t : TYPES)
        if (sType == QLatin1String(t.psz))
            return Frac(t.n, t.d);
    return Frac(0);
}

Frac dotted(Frac len, int nDots)
{
    Frac add = len;
    for (int i = 0; i < nDots && i < 4; ++i) {
        add = add * Frac(1, 2);
        len += add;
    }
    return len;
}

int alterOfAccidental(const QString& s)
{
    if (s == QLatin1String("sharp")) return 1;
    if (s == QLatin1String("flat")) return -1;
    if (s == QLatin1String("natural")) return 0;
    if (s == QLatin1String("double-sharp") || s == QLatin1String("sharp-sharp")) return 2;
    if (s == QLatin1String("flat-flat") || s == QLatin1String("double-flat")) return -2;
    return 99;
}

// The first number in a text ("c. 90" gives 90), or a negative value.
double firstNumber(const QString& s)
{
    static const QRegularExpression RE(QStringLiteral("[0-9]+(\\.[0-9]+)?"));
    const QRegularExpressionMatch m = RE.match(s);
    return m.hasMatch() ? m.captured(0).toDouble() : -1.0;
}

std::vector<int> endingNumbers(const QString& s)
{
    std::vector<int> v;
    static const QRegularExpression RE(QStringLiteral("[0-9]+"));
    auto it = RE.globalMatch(s);
    while (it.hasNext()) {
        const int n = it.next().captured(0).toInt();
        if (n >= 1 && n <= 16 && std::find(v.begin(), v.end(), n) == v.end())
            v.push_back(n);
    }
    return v;
}

class Reader
{
public:
    Reader(const QByteArray& xml, Score& score) : m_xml(xml), m_score(score) {}
    int run();

private:
    bool failed() const { return m_nErr != OK; }
    void fail(int nErr) { if (m_nErr == OK) m_nErr = nErr; }
    QString text() { return m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed(); }
    QString attr(const char* psz) const
    {
        return m_xml.attributes().value(QLatin1String(psz)).toString().trimmed();
    }
    bool isName(const char* psz) const { return m_xml.name() == QLatin1String(psz); }

    void readPartwise();
    void readTimewise();
    void readPartList();
    void readScorePart();
    int partIndex(const QString& sId);
    void readMeasure(PartState& ps, int nIndex);
    void readNote(PartState& ps, MeasureCtx& mc);
    void readLyric(Note& note, Part& part);
    void readNotations(Note& note);
    void readOrnaments(Note& note);
    bool readDuration(PartState& ps, Frac& dur);
    void readBackupForward(PartState& ps, MeasureCtx& mc, bool bForward);
    void readAttributes(PartState& ps, MeasureCtx& mc);
    void readKey(PartState& ps, MeasureCtx& mc);
    void readTime(PartState& ps, MeasureCtx& mc);
    void readClef(PartState& ps, MeasureCtx& mc);
    void readTranspose(PartState& ps);
    void readDirection(PartState& ps, MeasureCtx& mc);
    void readSound(PartState& ps, MeasureCtx& mc, bool* pbJump);
    void readBarline(PartState& ps, MeasureCtx& mc);
    void applyWords(const QString& sWords, Measure& m);
    void finish();

    Measure& measure(int nIndex)
    {
        if (int(m_score.vMeasures.size()) <= nIndex) {
            m_score.vMeasures.resize(nIndex + 1);
            m_vTimeOwner.resize(nIndex + 1, -1);
        }
        return m_score.vMeasures[nIndex];
    }
    PartMeasure& partMeasure(int nPart, int nIndex)
    {
        auto& v = m_score.vParts[nPart].vMeasures;
        if (int(v.size()) <= nIndex)
            v.resize(nIndex + 1);
        return v[nIndex];
    }

    QXmlStreamReader m_xml;
    Score& m_score;
    int m_nErr = OK;
    std::vector<PartState> m_vStates;
    std::map<QString, int> m_mapParts;
    std::vector<int> m_vTimeOwner;  // per measure the part whose time signature it took
    int64_t m_nNotes = 0;
};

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
            const int nPart = partIndex(attr("id"));
            if (failed())
                return;
            PartState& ps = m_vStates[nPart];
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
            m_score.sTitle = text();
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

void Reader::readTimewise()
{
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
                    if (bOk && n >= 1 && n <= 128 && part.nProgram < 0)
                        part.nProgram = n - 1;
                } else if (isName("volume")) {
                    const double d = text().toDouble(&bOk);
                    if (bOk && d >= 0 && d <= 100 && part.nVolume < 0)
                        part.nVolume = int(std::lround(d * 127.0 / 100.0));
                } else if (isName("pan")) {
                    const double d = text().toDouble(&bOk);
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
    m_score.vParts.emplace_back();
    m_score.vParts.back().sId = sId;
    m_vStates.emplace_back();
    m_vStates.back().nPart = n;
    return n;
}

void Reader::readMeasure(PartState& ps, int nIndex)
{
    if (nIndex >= MAX_MEASURES) {
        fail(ERR_TOO_LARGE);
        return;
    }
    Measure& m = measure(nIndex);
    if (m.sNumber.isEmpty())
        m.sNumber = attr("number");
    PartMeasure& pm = partMeasure(ps.nPart, nIndex);
    MeasureCtx mc;
    mc.nIndex = nIndex;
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
            if (attr("new-system") == QLatin1String("yes") || attr("new-page") == QLatin1String("yes"))
                measure(nIndex).bNewSystem = true;
            m_xml.skipCurrentElement();
        } else
            m_xml.skipCurrentElement();
    }
    if (mc.bCloseEnding)
        ps.bEndingOpen = false;
    partMeasure(ps.nPart, nIndex).reached = fracMax(pm.reached, mc.reached);
}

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
        divs = Frac(std::llround(d * 1000.0), 1000);
    }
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

void Reader::readNote(PartState& ps, MeasureCtx& mc)
{
    Part& part = m_score.vParts[ps.nPart];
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
            bPitched = nStep >= 0;
        } else if (isName("rest")) {
            note.bRest = true;
            m_xml.skipCurrentElement();
        } else if (isName("duration")) {
            bHasDur = readDuration(ps, dur);
        } else if (isName("tie")) {
            const QString s = attr("type");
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

    if (note.bGrace) {
        dur = Frac(0);
    } else if (!bHasDur) {
        // A note without duration: its written value tells it.
        dur = dotted(typeLength(sType), nDots);
        if (nActual > 0 && nNormal > 0 && nActual <= 1000 && nNormal <= 1000)
            dur = dur * Frac(nNormal, nActual);
    }
    if (!note.bGrace && dur.isZero())
        return;  // takes no time and is not an ornament: nothing to keep
    if (!note.bRest && !bPitched)
        note.bRest = true;  // a note without pitch is kept as a rest

    part.nStaves = std::max(part.nStaves, note.nStaff);
    const StaffState& st = ps.vStaves[note.nStaff];
    if (!note.bRest) {
        nOctave = std::max(0, std::min(9, nOctave));
        const int nAlter = int(std::lround(dAlter));
        note.nDiatonic = (nOctave - 4) * 7 + nStep;
        note.nAlter = std::max(-2, std::min(2, nAlter));
        note.nSoundKey = std::max(0, std::min(127, (nOctave + 1) * 12 + stepSemitone(nStep) + nAlter + st.nTransp));
        note.nKeyFifths = st.nFifths;
    }

    // Voice of the part
    auto it = ps.mapVoices.find(sVoice);
    if (it == ps.mapVoices.end()) {
        it = ps.mapVoices.emplace(sVoice, int(part.vVoices.size())).first;
        part.vVoices.emplace_back();
        part.vVoices.back().sXmlId = sVoice;
        part.vVoices.back().nHomeStaff = note.nStaff;
    }
    note.nVoice = it->second;
    Voice& voice = part.vVoices[note.nVoice];
    if (!note.bRest && !note.bCue && !note.bGrace && !voice.bHasNotes) {
        voice.bHasNotes = true;
        voice.nHomeStaff = note.nStaff;
    }

    // Position: a chord note starts with the note before it.
    if (note.bChord && mc.bHaveLast) {
        note.start = mc.lastStart;
    } else {
        note.bChord = false;
        note.start = mc.cursor;
        mc.lastStart = mc.cursor;
        mc.bHaveLast = true;
        mc.cursor += dur;
    }
    note.dur = dur;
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
    if (lyric.sNumber.isEmpty())
        lyric.sNumber = attr("name");
    if (lyric.sNumber.isEmpty())
        lyric.sNumber = QStringLiteral("1");
    QString sSyllabic;
    while (m_xml.readNextStartElement()) {
        if (isName("text")) {
            const QString s = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
            if (!lyric.sText.isEmpty())
                lyric.sText += QChar(0x203F);  // an elision joins two syllables on one note
            lyric.sText += s.trimmed();
        } else if (isName("syllabic")) {
            sSyllabic = text();
        } else if (isName("extend")) {
            lyric.bExtend = attr("type") != QLatin1String("stop") && attr("type") != QLatin1String("continue");
            m_xml.skipCurrentElement();
        } else {
            m_xml.skipCurrentElement();
        }
    }
    if (lyric.sText.isEmpty())
        return;
    lyric.bHyphen = sSyllabic == QLatin1String("begin") || sSyllabic == QLatin1String("middle");
    if (std::find(part.vLyricLines.begin(), part.vLyricLines.end(), lyric.sNumber) == part.vLyricLines.end())
        part.vLyricLines.push_back(lyric.sNumber);
    note.vLyrics.push_back(lyric);
}

void Reader::readNotations(Note& note)
{
    while (m_xml.readNextStartElement()) {
        if (isName("tied")) {
            const QString s = attr("type");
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
            const bool bBelow = attr("placement") == QLatin1String("below");
            const int n = alterOfAccidental(text());
            (bBelow ? note.nOrnLowerAlter : note.nOrnUpperAlter) = n;
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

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
        mc.reached = fracMax(mc.reached, mc.cursor);
        if (mc.reached > MAX_MEASURE_LEN)
            fail(ERR_DURATION);
    } else {
        mc.cursor = fracMax(Frac(0), mc.cursor - dur);
    }
    mc.bHaveLast = false;
}

void Reader::readAttributes(PartState& ps, MeasureCtx& mc)
{
    while (!failed() && m_xml.readNextStartElement()) {
        if (isName("divisions")) {
            bool bOk = false;
            const double d = text().toDouble(&bOk);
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
    if (bSenza || nBeats <= 0 || nBeats > 128 || nBeatType <= 0 || nBeatType > 128)
        return;
    Measure& m = measure(mc.nIndex);
    int& nOwner = m_vTimeOwner[mc.nIndex];
    if (nOwner >= 0 && nOwner < ps.nPart)
        return;  // an earlier part's time signature rules the measure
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
        ch.nStaff = 1;  // a clef without a number belongs to the first staff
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
        ch.nClefSign = nLine >= 4 ? 9 : 17;
    } else if (sSign == QLatin1String("percussion") || sSign == QLatin1String("TAB")) {
        ch.nClefSign = 24;
        ch.bPercussion = sSign == QLatin1String("percussion");
        if (ch.bPercussion)
            m_score.vParts[ps.nPart].bPercussion = true;
    } else {
        return;  // no clef ("none", "jianpu" ...)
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
    const int nTransp = std::max(-60, std::min(60, nChromatic + 12 * std::max(-4, std::min(4, nOctave))));
    for (int s = 1; s <= MAX_STAVES; ++s)
        if (nStaff == 0 || nStaff == s)
            ps.vStaves[s].nTransp = nTransp;
    Part& part = m_score.vParts[ps.nPart];
    if (!part.bTranspSet) {
        part.bTranspSet = true;
        part.nTransp = nTransp;
    }
}

void Reader::readDirection(PartState& ps, MeasureCtx& mc)
{
    Measure& m = measure(mc.nIndex);
    PartMeasure& pm = partMeasure(ps.nPart, mc.nIndex);
    QString sWords, sDynMark;
    double dMetronome = -1.0;
    bool bSoundJump = false;
    const size_t nEventsBefore = pm.vEvents.size();
    while (!failed() && m_xml.readNextStartElement()) {
        if (isName("direction-type")) {
            while (m_xml.readNextStartElement()) {
                if (isName("words")) {
                    sWords += m_xml.readElementText(QXmlStreamReader::SkipChildElements);
                } else if (isName("segno")) {
                    m.bSegno = true;
                    m_xml.skipCurrentElement();
                } else if (isName("coda")) {
                    m.bCoda = true;
                    m_xml.skipCurrentElement();
                } else if (isName("dynamics")) {
                    while (m_xml.readNextStartElement()) {
                        const QString sName = m_xml.name().toString();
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
                        else if (isName("beat-unit-dot"))
                            ++nDots, m_xml.skipCurrentElement();
                        else if (isName("per-minute"))
                            dPerMin = firstNumber(text());
                        else
                            m_xml.skipCurrentElement();
                    }
                    if (!unit.isZero() && dPerMin > 0)
                        dMetronome = dPerMin * dotted(unit, nDots).toDouble() * 4.0;
                } else {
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
        e.sMark = sDynMark;
        pm.vEvents.push_back(e);
    }
    if (!bSoundJump && !sWords.isEmpty())
        applyWords(sWords, m);
}

// Jump words of scores written without playback marks.
void Reader::applyWords(const QString& sWords, Measure& m)
{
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
    if (bOk && dDyn >= 0.0 && dDyn < 1000.0) {
        Event e;
        e.pos = mc.cursor;
        e.kind = EV_DYNAMICS;
        e.dValue = dDyn;
        pm.vEvents.push_back(e);
    }
    bool bJump = false;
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
            if (e.nSwingFirst <= 0 || e.nSwingSecond <= 0 || e.nSwingFirst > 100 || e.nSwingSecond > 100)
                e.nSwingFirst = e.nSwingSecond = 0;  // straight
            pm.vEvents.push_back(e);
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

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
                if (nTimes >= 1)
                    m.nRepeatTimes = std::min(nTimes, 16);
            }
            m_xml.skipCurrentElement();
        } else if (isName("ending")) {
            const QString sType = attr("type");
            if (sType == QLatin1String("start")) {
                ps.vOpenEnding = endingNumbers(attr("number"));
                ps.bEndingOpen = !ps.vOpenEnding.empty();
                if (ps.bEndingOpen && m.vEndings.empty())
                    m.vEndings = ps.vOpenEnding;
            } else if (sType == QLatin1String("stop") || sType == QLatin1String("discontinue")) {
                mc.bCloseEnding = true;
            }
            m_xml.skipCurrentElement();
        } else if (isName("segno")) {
            m.bSegno = true;
            m_xml.skipCurrentElement();
        } else if (isName("coda")) {
            m.bCoda = true;
            m_xml.skipCurrentElement();
        } else {
            m_xml.skipCurrentElement();
        }
    }
}

void Reader::finish()
{
    if (m_score.vParts.empty()) {
        fail(ERR_NO_PARTS);
        return;
    }
    const size_t nMeasures = m_score.vMeasures.size();
    auto byPos = [](const auto& a, const auto& b) { return a.pos < b.pos; };
    for (Part& part : m_score.vParts) {
        part.vMeasures.resize(nMeasures);
        for (PartMeasure& pm : part.vMeasures) {
            std::stable_sort(pm.vEvents.begin(), pm.vEvents.end(), byPos);
            std::stable_sort(pm.vAttr.begin(), pm.vAttr.end(), byPos);
        }
    }
    for (size_t i = 0; i < nMeasures; ++i) {
        Measure& m = m_score.vMeasures[i];
        if (!m.bTimeChange && i > 0) {
            m.nTimeNum = m_score.vMeasures[i - 1].nTimeNum;
            m.nTimeDen = m_score.vMeasures[i - 1].nTimeDen;
        }
        m.nominal = Frac(m.nTimeNum, m.nTimeDen);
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

} // namespace

int readMusicXml(const QByteArray& xml, Score& score)
{
    Reader reader(xml, score);
    const int nErr = reader.run();
    if (nErr != OK)
        score = Score();
    return nErr;
}

} // namespace tn
