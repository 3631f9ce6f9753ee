/*
 * Converts between MIDI numbers and written pitches, each a diatonic step plus an alteration.
 * Spelling works in the frame of C major and is then shifted to the key, while the way back adds
 * the semitone of the step, its alteration and the octave. Steps count 7 to the octave and MIDI
 * numbers 12, so both directions need division that rounds down below middle C.
 */
#include "MusicNote.h"

#include "Archive.h"
#include "MusicKey.h"
#include "MusicReadCheck.h"
#include "NumTools.h"

namespace {

const int MIDI_OF_STEP[7] = {0, 2, 4, 5, 7, 9, 11};   // semitone of C..B above C
const int SEMI_FROM_BELOW[7] = {1, 2, 2, 1, 2, 2, 2}; // from the step below up to C..B
// The same intervals as SEMI_FROM_BELOW, shifted by one step; the two must agree or limitAlter
// would change the sound.
const int SEMI_TO_ABOVE[7] = {2, 2, 1, 2, 2, 2, 1};   // from C..B up to the next step

int ceilDiv(int a, int b) // a, b > 0
{
    return (a + b - 1) / b;
}

} // namespace

int CMusicNote::getOctavePitch(int nStep)
{
    return modPos(nStep - 60, 7);
}

int CMusicNote::getValidPitch(int nStep)
{
    // Moves by whole octaves, so the note name stays: 24 becomes 31 and 96 becomes 89.
    if (nStep < MIN_STEP)
        return nStep + 7 * ceilDiv(MIN_STEP - nStep, 7);
    if (nStep > MAX_STEP)
        return nStep - 7 * ceilDiv(nStep - MAX_STEP, 7);
    return nStep;
}

void CMusicNote::setFromMidiNr(const CMusicKey& key, const std::vector<int>& keyAlterTab, const std::vector<int>& steps,
                               const std::vector<int>& alters, int nMidi, int* pUnfoldedStep)
{
    const int k = key.m_nFifths;
    const int r = nMidi - 7 * k - 60; // the pitch in the frame of C major
    const int nOct = modDiv(r, 12);
    const int i = r - 12 * nOct;
    // In G major MIDI 66 gives r = -1, nOct = -1 and i = 11. If steps[11] is 6, the step is 6 - 7
    // + 4 + 60 = 63, an F, which the key's alteration raises to F sharp.
    const int nStep = steps[i] + 7 * nOct + 4 * k + 60; // each fifth moves the tonic 4 steps
    if (pUnfoldedStep)
        *pUnfoldedStep = nStep;
    m_nStep = static_cast<short>(getValidPitch(nStep));
    m_nAlter = static_cast<short>(alters[i] + keyAlterTab[getOctavePitch(m_nStep)]);
}

int CMusicNote::getMidiNr() const
{
    // Step 59 with alteration -1 gives 11 - 1 - 12 + 60 = 58.
    return MIDI_OF_STEP[getOctavePitch(m_nStep)] + m_nAlter + 12 * modDiv(m_nStep - 60, 7) + 60;
}

void CMusicNote::limitAlter(int nLimit)
{
    int nStep = m_nStep, nAlter = m_nAlter;
    // Each turn respells the note one step lower: step 60 with -2 and limit 1 becomes step 59 with
    // -1, still MIDI 58.
    while (nAlter < -nLimit) {
        nAlter += SEMI_FROM_BELOW[getOctavePitch(nStep)];
        nStep--;
    }
    while (nAlter > nLimit) {
        nAlter -= SEMI_TO_ABOVE[getOctavePitch(nStep)];
        nStep++;
    }
    // Folding comes last; a step pushed outside 25..94 returns in another octave.
    m_nStep = static_cast<short>(getValidPitch(nStep));
    m_nAlter = static_cast<short>(nAlter);
}

bool CMusicNote::compare(const CMusicNote& a, const CMusicNote& b, bool bWithIndex)
{
    // Compares spelling, not sound: C sharp and D flat differ.
    return a.m_nStep == b.m_nStep && a.m_nAlter == b.m_nAlter && (!bWithIndex || a.m_nToneIndex == b.m_nToneIndex);
}

void CMusicNote::serialize(CArchive& ar)
{
    unsigned char nVersion = 1;
    serBYTE(ar, nVersion);
    short nStep = m_nStep, nAlter = m_nAlter;
    serShort_as8(ar, nStep);
    serShort_as8(ar, nAlter);
    if (ar.isStoring())
        return;
    m_nToneIndex = 0;
    if (nStep < MIN_STEP || nStep > MAX_STEP || nAlter < -MAX_ALTER || nAlter > MAX_ALTER) {
        markReadCorrupt(ar);
        nStep = 60;
        nAlter = 0;
    }
    m_nStep = nStep;
    m_nAlter = nAlter;
}
