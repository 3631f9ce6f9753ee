/*
 * Converts between diatonic steps and staff positions for a clef, and supplies its signs, names,
 * icons and stored form. The clef type is the row index of the tables here, so they must keep the
 * order treble, alto, tenor, bass. The position and drawing methods use m_nType as an index
 * directly and rely on it being 0..3; serialize checks this for values read from a stream.
 */
#include "MusicClef.h"

#include "Archive.h"
#include "Err.h"
#include "MusicGlyphs.h"
#include "MusicReadCheck.h"

#include <QCoreApplication>

namespace {

// Added to a step's distance from middle C to give its staff position:
// middle C lies at -6 treble, 0 alto, +2 tenor, +6 bass.
const int LINE_OFFSET[CMusicClef::NUM_TYPES] = {-6, 0, 2, 6};

const int CLEF_GLYPH[CMusicClef::NUM_TYPES] = {GLYPH_CLEF_G, GLYPH_CLEF_C, GLYPH_CLEF_C, GLYPH_CLEF_F};
// Each sign sits on the line of the note it names: G above middle C is step 64, and 64 - 6 - 60 =
// -2 in treble.
const int CLEF_POS[CMusicClef::NUM_TYPES] = {-2, 0, 2, 2};
// The staff lines span -4..+4, so these marks lie outside the staff, below it here and above it in
// the next table.
const int OCT_POS_DOWN[CMusicClef::NUM_TYPES] = {-11, -8, -6, -6};
const int OCT_POS_UP[CMusicClef::NUM_TYPES] = {8, 5, 7, 5};

// The macro just marks the texts for translation; the lookup happens in getTypeName, whose context
// must match the one given here.
const char* const TYPE_SHORT[CMusicClef::NUM_TYPES] = {
    QT_TRANSLATE_NOOP("CMusicClef", "Violin"), QT_TRANSLATE_NOOP("CMusicClef", "Alt"),
    QT_TRANSLATE_NOOP("CMusicClef", "Tenor"), QT_TRANSLATE_NOOP("CMusicClef", "Bass")};
const char* const TYPE_LONG[CMusicClef::NUM_TYPES] = {
    QT_TRANSLATE_NOOP("CMusicClef", "Violinschlüssel"), QT_TRANSLATE_NOOP("CMusicClef", "Altschlüssel"),
    QT_TRANSLATE_NOOP("CMusicClef", "Tenorschlüssel"), QT_TRANSLATE_NOOP("CMusicClef", "Bassschlüssel")};
const char* const TYPE_ICON[CMusicClef::NUM_TYPES] = {"musicClefTreble.png", "musicClefAlto.png", "musicClefTenor.png",
                                                      "musicClefBass.png"};

bool isValidType(int nType)
{
    return nType >= 0 && nType < CMusicClef::NUM_TYPES;
}

} // namespace

QString CMusicClef::getTypeName(int nType, bool bLong)
{
    if (!isValidType(nType))
        ERR("CMusicClef::getTypeName : Invalid type");
    return QCoreApplication::translate("CMusicClef", bLong ? TYPE_LONG[nType] : TYPE_SHORT[nType]);
}

QString CMusicClef::getOctName(int nOct)
{
    const char* sText = nullptr;
    switch (nOct) {
    case 1:
        sText = QT_TRANSLATE_NOOP("CMusicClef", "alta (nach oben)");
        break;
    case 0:
        sText = QT_TRANSLATE_NOOP("CMusicClef", "keine");
        break;
    case -1:
        sText = QT_TRANSLATE_NOOP("CMusicClef", "bassa (nach unten)");
        break;
    default:
        ERR("CMusicClef::getOctName : Invalid oct value");
    }
    return QCoreApplication::translate("CMusicClef", sText);
}

QIcon CMusicClef::getTypeIcon(int nType)
{
    // An unknown type is not fatal here, unlike in getTypeName: it yields a file name with the
    // number, and a missing file draws nothing.
    return musicIcon(isValidType(nType) ? QString(TYPE_ICON[nType]) : QString("musicClef%1.png").arg(nType));
}

QIcon CMusicClef::getOctIcon(int nOct)
{
    const QString sSuffix = nOct > 0 ? QString("P%1").arg(nOct) : (nOct < 0 ? QString("M%1").arg(-nOct) : QString("0"));
    return musicIcon("musicClefOct" + sSuffix + ".png");
}

int CMusicClef::getPitchLinePos(int nStep) const
{
    // An octave shift moves the notes 7 positions the other way: with m_nOct 1, step 67 lands at
    // -6, where middle C lies in the plain treble clef.
    return nStep + LINE_OFFSET[m_nType] - 7 * m_nOct - 60;
}

int CMusicClef::getLinePosPitch(int nPos) const
{
    // Exact inverse of getPitchLinePos, so the two must change together. Position 0 in plain
    // treble gives step 66, the B above middle C.
    return nPos + 7 * m_nOct - LINE_OFFSET[m_nType] + 60;
}

void CMusicClef::getDrawInfo(QChar& clefGlyph, int& nClefPos, QChar& octGlyph, int& nOctPos) const
{
    clefGlyph = musicGlyph(CLEF_GLYPH[m_nType]);
    nClefPos = CLEF_POS[m_nType];
    if (m_nOct == 0) {
        octGlyph = QChar(0);
        nOctPos = 0;
        return;
    }
    octGlyph = musicGlyph(GLYPH_CLEF_OCT);
    nOctPos = m_nOct == -1 ? OCT_POS_DOWN[m_nType] : OCT_POS_UP[m_nType];
}

void CMusicClef::serialize(CArchive& ar)
{
    int nVersion = 1;
    serInt32(ar, nVersion);
    // Works on copies so that values read from the stream reach the members after the range check.
    int nType = m_nType, nOct = m_nOct;
    serInt32(ar, nType);
    serInt32(ar, nOct);
    if (ar.isStoring())
        return;
    if (!isValidType(nType) || nOct < -1 || nOct > 1) {
        markReadCorrupt(ar);
        *this = CMusicClef();
        return;
    }
    m_nType = nType;
    m_nOct = nOct;
}
