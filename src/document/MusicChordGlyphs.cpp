// The music-font glyphs and icons of notes, rests and their signs.
#include "MusicChord.h"

#include "Err.h"
#include "MusicClef.h"
#include "MusicGlyphs.h"
#include "NumTools.h"

#include <algorithm>

namespace {

// Rows by value 1, 2, 4, 8, 16, 32.
const int NOTE_STEM_DOWN[6] = {0xE3, 0xA1, 0xA3, 0xA5, 0xA7, 0xA9};
// Value 1 has the same glyph in all three note tables, as a whole note has no stem; from value 4
// on the heads are alike.
const int NOTE_HEAD[6] = {0xE3, 0xE4, 0xE5, 0xE5, 0xE5, 0xE5};
const int NOTE_STEM_UP[6] = {0xE3, 0xA0, 0xA2, 0xA4, 0xA6, 0xA8};
// The zeros for values 1, 2 and 4 pass through musicGlyph as character 0, so those notes get no
// flag.
const int FLAG_DOWN[6] = {0, 0, 0, 0xEA, 0xEB, 0xEC};
const int FLAG_UP[6] = {0, 0, 0, 0xE6, 0xE7, 0xE8};
// By alteration -2..+2: glyph and room in half staff spaces.
const int ACC_GLYPH[5] = {GLYPH_DOUBLE_FLAT, GLYPH_FLAT, GLYPH_NATURAL, GLYPH_SHARP, GLYPH_DOUBLE_SHARP};
const int ACC_OFFSET[5] = {3, 2, 2, 2, 2};

// Staff distance that a stem adds to a chord's extent.
const int STEM_LEN_POS = 5;

// Turns a note value into its table row, for example 8 into row 3. The result is used as an index,
// so nValue has to be a power of two from 1 to 32.
int valueRow(int nValue)
{
    return logInt(2, nValue);
}

} // namespace

QIcon CMusicChord::getNoteIcon(int nValue)
{
    return musicIcon(QString("musicNote%1.png").arg(nValue));
}

QIcon CMusicChord::getRestIcon(int nValue)
{
    return musicIcon(QString("musicRest%1.png").arg(nValue));
}

QIcon CMusicChord::getTripletIcon()
{
    return musicIcon("musicTriplet.png");
}

QChar CMusicChord::getDrawInfoNote(int nValue, int nStemDir)
{
    const int nRow = valueRow(nValue);
    if (nStemDir < 0)
        return musicGlyph(NOTE_STEM_DOWN[nRow]);
    return musicGlyph(nStemDir == 0 ? NOTE_HEAD[nRow] : NOTE_STEM_UP[nRow]);
}

QChar CMusicChord::getDrawInfoRest(int nValue)
{
    // The rest glyphs are consecutive codes in value order: an eighth gives 0x49 + 3 = 0x4C.
    return musicGlyph(GLYPH_REST_1 + valueRow(nValue));
}

QChar CMusicChord::getDrawInfoStemFlag(int nValue, int nStemDir)
{
    if (nStemDir == 0)
        return QChar(0);
    const int nRow = valueRow(nValue);
    return musicGlyph(nStemDir < 0 ? FLAG_DOWN[nRow] : FLAG_UP[nRow]);
}

void CMusicChord::getDrawInfoAcc(int nAlter, QChar& glyph, int& nOffset)
{
    // Shifts -2..+2 to the indexes 0..4; a caller must bring the alteration into that range first.
    glyph = musicGlyph(ACC_GLYPH[nAlter + 2]);
    nOffset = ACC_OFFSET[nAlter + 2];
}

void CMusicChord::getDrawInfoDot(int nValue, QChar& glyph, int& nOffset)
{
    glyph = musicGlyph(GLYPH_DOT);
    nOffset = nValue == 1 ? 1 : 0;
}

void CMusicChord::getDrawInfoTripletBracket(const CMusicClef& clef, const std::vector<CMusicChord>& group, bool& bBelow,
                                            double& dOuter, double& dInner, QChar& glyph, bool* pForceBelow)
{
    if (group.empty())
        ERR("CMusicChord::getDrawInfoTripletBracket - Chord vector length must be >= 1");
    int nLow = 0, nHigh = 0;
    bool bFirst = true;
    for (const CMusicChord& chord : group) {
        // A rest keeps 0 and 0, so it counts as lying on the middle line.
        int nLo = 0, nHi = 0;
        if (!chord.isRest()) {
            // Starts from a real note, not from 0, so that a chord wholly above or below the
            // middle line is not stretched to it.
            nLo = nHi = clef.getPitchLinePos(chord.m_notes[0].m_nStep);
            for (const CMusicNote& note : chord.m_notes) {
                const int nPos = clef.getPitchLinePos(note.m_nStep);
                nLo = std::min(nLo, nPos);
                nHi = std::max(nHi, nPos);
            }
            if (chord.m_nValue != 1) {
                // The stem points away from the side that reaches farther from the middle line; a
                // tie gives stem down. Notes at -4 and 1 get a stem up, which raises nHi to 6.
                if (-nLo > nHi)
                    nHi += STEM_LEN_POS; // stem up
                else
                    nLo -= STEM_LEN_POS; // stem down
            }
        }
        nLow = bFirst ? nLo : std::min(nLow, nLo);
        nHigh = bFirst ? nHi : std::max(nHigh, nHi);
        bFirst = false;
    }
    // Without a forced side the bracket goes where the group, stems included, reaches less far. A
    // quarter at 4 spans -1..4, so the bracket goes below with dInner -2.5 and dOuter -4.5.
    bBelow = pForceBelow ? *pForceBelow : nHigh >= -nLow;
    if (bBelow) {
        dInner = nLow - 1.5;
        dOuter = nLow - 3.5;
    } else {
        dInner = nHigh + 1.5;
        dOuter = nHigh + 3.5;
    }
    glyph = musicGlyph(GLYPH_TRIPLET);
}
