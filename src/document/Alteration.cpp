/*
 * Turns five sharp-or-flat choices into a spelling for all twelve semitones. The tables hold the
 * all-flat spelling, and getNotationTab changes just the black keys set to sharp. The setters fill
 * the same array that comparison and serialization walk in key order.
 */
#include "Alteration.h"

#include "Archive.h"
#include "MusicGlyphs.h"

namespace {

// All flats: semitone -> (step, alteration).
const int FLAT_STEP[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
const int FLAT_ALTER[12] = {0, -1, 0, -1, 0, 0, -1, 0, -1, 0, -1, 0};
// The semitones of the five black keys.
const int BLACK_SEMI[CAlteration::NUM_BLACK] = {1, 3, 6, 8, 10};

} // namespace

void CAlteration::setMajor()
{
    const bool bMajor[NUM_BLACK] = {true, false, true, true, false};
    for (int i = 0; i < NUM_BLACK; i++)
        m_bSharp[i] = bMajor[i];
}

void CAlteration::setMinor()
{
    setAllSharp();
}

void CAlteration::setAllSharp()
{
    for (bool& b : m_bSharp)
        b = true;
}

void CAlteration::setAllFlat()
{
    for (bool& b : m_bSharp)
        b = false;
}

QIcon CAlteration::getAlterIcon(bool bSharp, bool bWhite)
{
    return musicIcon(QString(bSharp ? "musicAlterSharp" : "musicAlterFlat") + (bWhite ? "White" : "") + ".png");
}

void CAlteration::getNotationTab(std::vector<int>& steps, std::vector<int>& alters) const
{
    steps.assign(FLAT_STEP, FLAT_STEP + 12);
    alters.assign(FLAT_ALTER, FLAT_ALTER + 12);
    for (int i = 0; i < NUM_BLACK; i++) {
        if (!m_bSharp[i])
            continue;
        // The flat entry names the step above, so a sharp moves one step down: semitone 6 starts
        // as step 4 with -1 (Gb) and becomes step 3 with 1 (F#).
        steps[BLACK_SEMI[i]]--;
        alters[BLACK_SEMI[i]] = 1;
    }
}

bool CAlteration::operator==(const CAlteration& o) const
{
    for (int i = 0; i < NUM_BLACK; i++)
        if (m_bSharp[i] != o.m_bSharp[i])
            return false;
    return true;
}

void CAlteration::serialize(CArchive& ar)
{
    int nVersion = 1;
    serInt32(ar, nVersion);
    for (bool& b : m_bSharp)
        serBool8(ar, b);
}
