/*
 * Handles a key signature as a signed count of fifths, from which names, icons, accidentals and
 * transposition are derived by table lookup or modular arithmetic. Tables for names are indexed by
 * fifths + 6 and the accidental table by fifths + 7. Names and drawing cover six accidentals, so a
 * key with seven has to go through limitKey or transpose before it reaches them. The mode flag
 * affects names, comparison and storage, but not the signature or its transposition.
 */
#include "MusicKey.h"

#include "Archive.h"
#include "Err.h"
#include "MusicClef.h"
#include "MusicGlyphs.h"
#include "MusicReadCheck.h"
#include "NumTools.h"

#include <QCoreApplication>

namespace {

// Sets the size of the name tables and the shift into them: 2 * 6 + 1 = 13 entries, with C major
// at index 6.
const int MAX_NAMED_FIFTHS = 6;

// Key names for -6..+6 fifths.
const char* const KEY_NAMES[2 * MAX_NAMED_FIFTHS + 1] = {
    QT_TRANSLATE_NOOP("CMusicKey", "Ges-Dur / es-Moll (6b)"),
    QT_TRANSLATE_NOOP("CMusicKey", "Des-Dur / b-Moll (5b)"),
    QT_TRANSLATE_NOOP("CMusicKey", "As-Dur / f-Moll (4b)"),
    QT_TRANSLATE_NOOP("CMusicKey", "Es-Dur / c-Moll (3b)"),
    QT_TRANSLATE_NOOP("CMusicKey", "B-Dur / g-Moll (2b)"),
    QT_TRANSLATE_NOOP("CMusicKey", "F-Dur / d-Moll (1b)"),
    QT_TRANSLATE_NOOP("CMusicKey", "C-Dur / a-Moll (kein Vorz.)"),
    QT_TRANSLATE_NOOP("CMusicKey", "G-Dur / e-Moll (1#)"),
    QT_TRANSLATE_NOOP("CMusicKey", "D-Dur / h-Moll (2#)"),
    QT_TRANSLATE_NOOP("CMusicKey", "A-Dur / fis-Moll (3#)"),
    QT_TRANSLATE_NOOP("CMusicKey", "E-Dur / cis-Moll (4#)"),
    QT_TRANSLATE_NOOP("CMusicKey", "H-Dur / gis-Moll (5#)"),
    QT_TRANSLATE_NOOP("CMusicKey", "Fis-Dur / dis-Moll (6#)"),
};

// Same order as KEY_NAMES, so one index serves all three name tables; the minor table holds the
// relative minor of each major tonic.
const char* const TONIC_MAJOR[2 * MAX_NAMED_FIFTHS + 1] = {
    QT_TRANSLATE_NOOP("CMusicKey", "Ges"), QT_TRANSLATE_NOOP("CMusicKey", "Des"), QT_TRANSLATE_NOOP("CMusicKey", "As"),
    QT_TRANSLATE_NOOP("CMusicKey", "Es"),  QT_TRANSLATE_NOOP("CMusicKey", "B"),   QT_TRANSLATE_NOOP("CMusicKey", "F"),
    QT_TRANSLATE_NOOP("CMusicKey", "C"),   QT_TRANSLATE_NOOP("CMusicKey", "G"),   QT_TRANSLATE_NOOP("CMusicKey", "D"),
    QT_TRANSLATE_NOOP("CMusicKey", "A"),   QT_TRANSLATE_NOOP("CMusicKey", "E"),   QT_TRANSLATE_NOOP("CMusicKey", "H"),
    QT_TRANSLATE_NOOP("CMusicKey", "Fis"),
};

const char* const TONIC_MINOR[2 * MAX_NAMED_FIFTHS + 1] = {
    QT_TRANSLATE_NOOP("CMusicKey", "es"),  QT_TRANSLATE_NOOP("CMusicKey", "b"),   QT_TRANSLATE_NOOP("CMusicKey", "f"),
    QT_TRANSLATE_NOOP("CMusicKey", "c"),   QT_TRANSLATE_NOOP("CMusicKey", "g"),   QT_TRANSLATE_NOOP("CMusicKey", "d"),
    QT_TRANSLATE_NOOP("CMusicKey", "a"),   QT_TRANSLATE_NOOP("CMusicKey", "e"),   QT_TRANSLATE_NOOP("CMusicKey", "h"),
    QT_TRANSLATE_NOOP("CMusicKey", "fis"), QT_TRANSLATE_NOOP("CMusicKey", "cis"), QT_TRANSLATE_NOOP("CMusicKey", "gis"),
    QT_TRANSLATE_NOOP("CMusicKey", "dis"),
};

// The accidental of the steps C, D, E, F, G, A, B for -7..+7 fifths.
const int ALTER_TAB[15][7] = {
    {-1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, 0, -1, -1, -1}, {0, -1, -1, 0, -1, -1, -1}, {0, -1, -1, 0, 0, -1, -1},
    {0, 0, -1, 0, 0, -1, -1},     {0, 0, -1, 0, 0, 0, -1},     {0, 0, 0, 0, 0, 0, -1},     {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 1, 0, 0, 0},        {1, 0, 0, 1, 0, 0, 0},       {1, 0, 0, 1, 1, 0, 0},      {1, 1, 0, 1, 1, 0, 0},
    {1, 1, 0, 1, 1, 1, 0},        {1, 1, 1, 1, 1, 1, 0},       {1, 1, 1, 1, 1, 1, 1},
};

// Staff positions of the first to sixth accidental per clef type
// (treble, alto, tenor, bass).
const int POS_FLAT[4][6] = {{0, 3, -1, 2, -2, 1}, {-1, 2, -2, 1, -3, 0}, {1, 4, 0, 3, -1, 2}, {-2, 1, -3, 0, -4, -1}};
// Sharps come in the order F, C, G, D, A, E. The tenor row starts low at -2 instead of copying the
// treble shape, which keeps its signs within the staff lines at -4..+4.
const int POS_SHARP[4][6] = {{4, 1, 5, 2, -1, 3}, {3, 0, 4, 1, -2, 2}, {-2, 2, -1, 3, 0, 4}, {2, -1, 3, 0, -3, 1}};

QString translateKey(const char* sText)
{
    return QCoreApplication::translate("CMusicKey", sText);
}

} // namespace

QString CMusicKey::getKeyName(int nFifths)
{
    if (nFifths < -MAX_NAMED_FIFTHS || nFifths > MAX_NAMED_FIFTHS)
        ERR("CMusicKey::getKeyName : Invalid key");
    return translateKey(KEY_NAMES[nFifths + MAX_NAMED_FIFTHS]);
}

QString CMusicKey::getKeyToneName(int nFifths, bool bMinor)
{
    if (nFifths < -MAX_NAMED_FIFTHS || nFifths > MAX_NAMED_FIFTHS)
        ERR("CMusicKey::getKeyToneName : Invalid key");
    // For example -3 gives index 3, which is "Es" in major and "c" in minor.
    const int i = nFifths + MAX_NAMED_FIFTHS;
    return translateKey(bMinor ? TONIC_MINOR[i] : TONIC_MAJOR[i]);
}

QString CMusicKey::getKeyTypeName(bool bMinor)
{
    return bMinor ? translateKey(QT_TRANSLATE_NOOP("CMusicKey", "Moll"))
                  : translateKey(QT_TRANSLATE_NOOP("CMusicKey", "Dur"));
}

QString CMusicKey::getName() const
{
    // The pattern itself can be translated, so a language may reorder tone and mode. Passing both
    // arguments in one call fills the places in a single pass.
    return translateKey(QT_TRANSLATE_NOOP("CMusicKey", "%1-%2"))
        .arg(getKeyToneName(m_nFifths, m_bMinor), getKeyTypeName(m_bMinor));
}

QIcon CMusicKey::getKeyIcon(int nFifths)
{
    if (nFifths == 0)
        return musicIcon("musicKey0.png");
    if (nFifths > 0)
        return musicIcon(QString("musicKeySh%1.png").arg(nFifths));
    // The sign goes into the letters Sh or Fl and the number stays positive: -2 gives
    // musicKeyFl2.png.
    return musicIcon(QString("musicKeyFl%1.png").arg(-nFifths));
}

QIcon CMusicKey::getTranspIcon(int nDir, bool bOct)
{
    const char* sEnd = nDir == 0 ? "0.png" : (nDir < 0 ? "M.png" : "P.png");
    return musicIcon(QString("musicKeyTransp") + (bOct ? "Oct" : "") + sEnd);
}

void CMusicKey::getAlterTab(std::vector<int>& tab) const
{
    // Row 7 is C major. One sharp gives row 8, which raises just the F at index 3. The fifths must
    // lie in -7..+7.
    const int* pRow = ALTER_TAB[m_nFifths + 7];
    tab.assign(pRow, pRow + 7);
}

void CMusicKey::transpose(int nSemi, int nDir)
{
    const int nOld = m_nFifths;
    // A semitone up equals seven fifths up, or five down modulo 12. The 6 added here and taken off
    // below centres the result on 0. C up 2 semitones: 0 - 10 + 6 = -4, modulo 12 is 8, minus 6 is
    // 2, which is D major.
    const int m = modPos(m_nFifths - 5 * nSemi + 6, 12);
    m_nFifths = m - 6;
    // Six flats and six sharps sound the same and both give m = 0. The old key's side decides,
    // with C counted as sharp; +6 cannot come out of m - 6, whose maximum is 5.
    if (m == 0)
        m_nFifths = nOld >= 0 ? 6 : -6;
    // An explicit direction overrides that choice, and it applies to the tritone key alone.
    if (nDir < 0 && m_nFifths == 6)
        m_nFifths = -6;
    else if (nDir > 0 && m_nFifths == -6)
        m_nFifths = 6;
}

void CMusicKey::getDrawInfo(const CMusicClef& clef, QChar& glyph, std::vector<int>& positions) const
{
    // Cleared before the early return, so a key without accidentals leaves no positions from an
    // earlier call.
    positions.clear();
    if (m_nFifths == 0) {
        glyph = QChar(0);
        return;
    }
    const int n = m_nFifths > 0 ? m_nFifths : -m_nFifths;
    const int* pRow = m_nFifths > 0 ? POS_SHARP[clef.m_nType] : POS_FLAT[clef.m_nType];
    glyph = m_nFifths > 0 ? musicGlyph(GLYPH_SHARP) : musicGlyph(GLYPH_FLAT);
    // The rows are in the order in which accidentals are written, so the first n entries are the
    // signature. Three flats in treble give 0, 3, -1 for B, E, A. More than six would run past the
    // row.
    positions.assign(pRow, pRow + n);
}

void CMusicKey::limitKey()
{
    // Clamping changes the key: 7 becomes 6. A transpose by 0 semitones instead folds 7 to its
    // equal-sounding key -5.
    if (m_nFifths < -MAX_NAMED_FIFTHS)
        m_nFifths = -MAX_NAMED_FIFTHS;
    else if (m_nFifths > MAX_NAMED_FIFTHS)
        m_nFifths = MAX_NAMED_FIFTHS;
}

void CMusicKey::serialize(CArchive& ar)
{
    int nVersion = 1;
    serInt32(ar, nVersion);
    int nFifths = m_nFifths;
    bool bMinor = m_bMinor;
    serInt32(ar, nFifths);
    serBool8(ar, bMinor);
    if (ar.isStoring())
        return;
    // Seven accidentals pass this check although the name and position tables end at six; limitKey
    // below reduces them once they are in the member.
    if (nFifths < -7 || nFifths > 7) {
        markReadCorrupt(ar);
        *this = CMusicKey();
        return;
    }
    m_nFifths = nFifths;
    m_bMinor = bMinor;
    limitKey();
}
