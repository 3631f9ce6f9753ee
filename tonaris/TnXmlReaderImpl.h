/*
 * Turns a forward-only XML stream into a score, with methods that share the parser's current
 * element: each must consume its element up to the end tag, or its caller's loop loses its place.
 * State has two lifetimes: PartState carries settings from measure to measure, while MeasureCtx
 * starts afresh for each measure of a part. Positions and lengths are exact fractions of a whole
 * note. Errors are recorded rather than thrown, so loops test failed() and unwind by themselves.
 */
#pragma once
// Inside the MusicXML reader: its state while a score is read, small
// helpers, and the reader class whose parts lie in TnXml*.cpp.

#include "TnErrors.h"
#include "TnScore.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <map>

namespace tn {
namespace xml {

// Limits beyond which a score counts as absurd or too large.
constexpr int64_t MAX_DIVISIONS = 1000000;
constexpr int MAX_STAVES = 16;
constexpr int MAX_PARTS = 128;
constexpr int MAX_MEASURES = 20000;
constexpr int64_t MAX_NOTES = 2000000;
const Frac MAX_NOTE_LEN(32); // whole notes
const Frac MAX_MEASURE_LEN(64);

struct StaffState
{
    int nTransp = 0; // sounding minus written, semitones
    int nFifths = 0;
};

// Kept at the same index as the part in the score. In a timewise file the parts alternate, so
// whatever must outlast a measure belongs here.
struct PartState
{
    int nPart = 0;
    // MusicXML counts divisions per quarter note: at 4, a duration of 6 is 6/16 of a whole note.
    int64_t nDivisions = 1;
    // One slot more than MAX_STAVES, so staff numbers counted from 1 to 16 can index it directly.
    std::vector<StaffState> vStaves = std::vector<StaffState>(MAX_STAVES + 1);
    std::map<QString, int> mapVoices;
    // Copied into following measures while bEndingOpen is set.
    std::vector<int> vOpenEnding;
    bool bEndingOpen = false;
    int nMeasureCount = 0; // measures read so far (score-partwise)
};

// Context of one measure of one part while it is read.
struct MeasureCtx
{
    int nIndex = 0;
    Frac cursor;
    // The measure's length comes from this and not from the cursor, which a backup moves back.
    Frac reached;
    Frac lastStart;
    bool bHaveLast = false;
    bool bCloseEnding = false;
};

// Gives 0 for C up to 6 for B in either case ("g" gives 4), and -1 for anything else, including an
// empty string.
inline int stepIndex(const QString& s)
{
    static const QString STEPS = QStringLiteral("CDEFGAB");
    return s.size() == 1 ? STEPS.indexOf(s.at(0).toUpper()) : -1;
}

// Semitones above C. The step must be 0 to 6: stepIndex()'s -1 has to be ruled out first, as
// nothing is checked here.
inline int stepSemitone(int nStep)
{
    static const int SEMI[7] = {0, 2, 4, 5, 7, 9, 11};
    return SEMI[nStep];
}

// Length in whole notes of a MusicXML note type ("quarter", "eighth" ...).
inline Frac typeLength(const QString& sType)
{
    static const struct
    {
        const char* psz;
        int64_t n, d;
    } TYPES[] = {{"maxima", 8, 1},  {"long", 4, 1},    {"breve", 2, 1},   {"whole", 1, 1},    {"half", 1, 2},
                 {"quarter", 1, 4}, {"eighth", 1, 8},  {"16th", 1, 16},   {"32nd", 1, 32},    {"64th", 1, 64},
                 {"128th", 1, 128}, {"256th", 1, 256}, {"512th", 1, 512}, {"1024th", 1, 1024}};
    for (const auto& t : TYPES)
        if (sType == QLatin1String(t.psz))
            return Frac(t.n, t.d);
    // No table entry is zero, so zero tells the caller that the type is unknown.
    return Frac(0);
}

// Each dot adds half of the previous addition: a quarter with two dots is 1/4 + 1/8 + 1/16 = 7/16.
// Dots beyond the fourth are ignored, which bounds the loop and the denominator.
inline Frac dotted(Frac len, int nDots)
{
    Frac add = len;
    for (int i = 0; i < nDots && i < 4; ++i) {
        add = add * Frac(1, 2);
        len += add;
    }
    return len;
}

inline int alterOfAccidental(const QString& s)
{
    if (s == QLatin1String("sharp"))
        return 1;
    if (s == QLatin1String("flat"))
        return -1;
    if (s == QLatin1String("natural"))
        return 0;
    if (s == QLatin1String("double-sharp") || s == QLatin1String("sharp-sharp"))
        return 2;
    if (s == QLatin1String("flat-flat") || s == QLatin1String("double-flat"))
        return -2;
    // Marks an unknown name; 0 and the negative values are real alterations.
    return 99;
}

// The first number in a text ("c. 90" gives 90), or a negative value.
inline double firstNumber(const QString& s)
{
    // The pattern has no sign, so a match can't be negative and -1 stays unambiguous.
    static const QRegularExpression RE(QStringLiteral("[0-9]+(\\.[0-9]+)?"));
    const QRegularExpressionMatch m = RE.match(s);
    return m.hasMatch() ? m.captured(0).toDouble() : -1.0;
}

// Keeps the order of the text and drops repeats: "1, 2, 2" gives 1 and 2. Numbers outside 1 to 16
// are left out, as are those too big for an int, for which toInt() gives 0.
inline std::vector<int> endingNumbers(const QString& s)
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

// Good for one run(), as the stream can't be rewound and m_nErr isn't reset. The score is held by
// reference and must outlive the reader.
class Reader
{
public:
    Reader(const QByteArray& xml, Score& score)
        : m_xml(xml)
        , m_score(score)
    {}
    int run();

private:
    bool failed() const { return m_nErr != OK; }
    // The first error stays, so a later consequence can't hide the cause.
    void fail(int nErr)
    {
        if (m_nErr == OK)
            m_nErr = nErr;
    }
    // Moves the parser past the end tag, so call it once per element and read attributes before
    // it.
    QString text() { return m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed(); }
    // A missing attribute gives an empty string, the same as an empty one.
    QString attr(const char* psz) const { return m_xml.attributes().value(QLatin1String(psz)).toString().trimmed(); }
    bool isName(const char* psz) const { return m_xml.name() == QLatin1String(psz); }

    // TnXmlReader.cpp
    void readPartwise();
    void readTimewise();
    void readPartList();
    void readScorePart();
    int partIndex(const QString& sId);
    void readMeasure(PartState& ps, int nIndex);
    void finish();
    // TnXmlNotes.cpp
    void readNote(PartState& ps, MeasureCtx& mc);
    void readLyric(Note& note, Part& part);
    void readNotations(Note& note);
    void readOrnaments(Note& note);
    bool readDuration(PartState& ps, Frac& dur);
    void readBackupForward(PartState& ps, MeasureCtx& mc, bool bForward);
    // TnXmlAttributes.cpp
    void readAttributes(PartState& ps, MeasureCtx& mc);
    void readKey(PartState& ps, MeasureCtx& mc);
    void readTime(PartState& ps, MeasureCtx& mc);
    void readClef(PartState& ps, MeasureCtx& mc);
    void readTranspose(PartState& ps);
    void readBarline(PartState& ps, MeasureCtx& mc);
    // TnXmlDirections.cpp
    void readDirection(PartState& ps, MeasureCtx& mc);
    void readSound(PartState& ps, MeasureCtx& mc, bool* pbJump);
    void applyWords(const QString& sWords, Measure& m);
    bool readNavigationMark(Measure& m); // a segno or coda sign: marks the measure

    // Grows the table on demand, together with m_vTimeOwner so that both have one entry per
    // measure. The caller must have checked nIndex against MAX_MEASURES. Growth may move the
    // elements, so a reference holds only until a higher index is asked for.
    Measure& measure(int nIndex)
    {
        if (int(m_score.vMeasures.size()) <= nIndex) {
            m_score.vMeasures.resize(nIndex + 1);
            m_vTimeOwner.resize(nIndex + 1, -1);
        }
        return m_score.vMeasures[nIndex];
    }
    // Grows this part alone; finish() evens out the parts later.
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
    std::vector<int> m_vTimeOwner; // per measure the part whose time signature it took
    int64_t m_nNotes = 0;
};

} // namespace xml
} // namespace tn
