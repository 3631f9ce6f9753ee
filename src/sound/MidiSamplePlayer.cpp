/*
 * Turns the wanted state of a MIDI channel into the few messages that lead there from the state
 * stored for it. The stored states stand for what the output was last told, so each comparison is
 * only as good as the copy kept at the end of the previous call. An incremental change goes out as
 * note-offs, controllers, then note-ons, while a complete send silences the channel and builds it
 * up again without comparing. Without an output the states are still recorded, and a complete send
 * can deliver them later.
 */
#include "MidiSamplePlayer.h"

#include "Err.h"
#include "MidiOut.h"

#include <vector>

namespace {

// Keys whose note must stop (bOff) or start (!bOff) between two spread states:
// a changed velocity, or the same velocity struck anew (another id).
bool keyChanges(int nVelCur, int nIdCur, int nVelNew, int nIdNew, bool bOff)
{
    // The off pass looks at the old velocity and the on pass at the new one. Velocity 80 to 100 is
    // true in both passes, so the key is stopped and struck again; 80 to 0 is true only in the off
    // pass, 0 to 80 only in the on pass.
    const int nVel = bOff ? nVelCur : nVelNew;
    if (nVel <= 0)
        return false;
    return nVelNew != nVelCur || nIdNew != nIdCur;
}

} // namespace

void CMidiSamplePlayer::setCurrSample(int nChannel, const CMidiSample& sample)
{
    if (nChannel < 0 || nChannel >= NUM_CHANNELS)
        ERR("CMidiSamplePlayer::setCurrSample - Invalid channel");
    CMidiSample& cur = m_samples[nChannel];
    if (m_pOut) {
        if (sample.m_nProgram != cur.m_nProgram) {
            // The old instrument's notes end before the program changes.
            for (const CMidiSampleNote& note : cur.m_notes)
                m_pOut->switchNote(nChannel, note.m_nKey, 0);
            // The list is emptied so that the comparison below does not count these notes as
            // sounding: they get no second note-off, and a note held across the program change is
            // struck again.
            cur.m_notes.clear();
        }
        // The key vectors are filled only when the lists differ; both loops below depend on this
        // same flag.
        const bool bNotesDiffer = cur.m_notes != sample.m_notes;
        std::vector<int> vVelCur, vIdCur, vVelNew, vIdNew;
        if (bNotesDiffer) {
            cur.getComplNoteVec(vVelCur, vIdCur);
            sample.getComplNoteVec(vVelNew, vIdNew);
            for (int k = 0; k < CMidiSample::NUM_KEYS; ++k)
                if (keyChanges(vVelCur[k], vIdCur[k], vVelNew[k], vIdNew[k], true))
                    m_pOut->switchNote(nChannel, k, 0);
        }
        sendControllers(nChannel, cur, sample);
        if (bNotesDiffer) {
            for (int k = 0; k < CMidiSample::NUM_KEYS; ++k)
                if (keyChanges(vVelCur[k], vIdCur[k], vVelNew[k], vIdNew[k], false))
                    m_pOut->switchNote(nChannel, k, vVelNew[k]);
        }
    }
    // Must come last, since everything above compares against the old state. It also runs without
    // an output.
    cur = sample;
}

// Each controller only where it changed, in this order.
void CMidiSamplePlayer::sendControllers(int nChannel, const CMidiSample& cur, const CMidiSample& next)
{
    if (next.m_nVolume != cur.m_nVolume)
        m_pOut->setVolume(nChannel, next.m_nVolume);
    if (next.m_nExpr != cur.m_nExpr)
        m_pOut->setExpression(nChannel, next.m_nExpr);
    if (next.m_nPan != cur.m_nPan)
        m_pOut->setPanorama(nChannel, next.m_nPan);
    if (!(next.m_fTuning == cur.m_fTuning)) // a NaN counts as changed
        m_pOut->setTuning(nChannel, next.m_fTuning);
    if (next.m_nBendRange != cur.m_nBendRange)
        m_pOut->setPitchBendRange(nChannel, next.m_nBendRange);
    if (next.m_nBend != cur.m_nBend)
        m_pOut->setPitchBend(nChannel, next.m_nBend);
    if (next.m_nProgram != cur.m_nProgram)
        m_pOut->setInstrument(nChannel, next.m_nProgram);
}

void CMidiSamplePlayer::getCurrSample(int nChannel, CMidiSample& sample) const
{
    if (nChannel < 0 || nChannel >= NUM_CHANNELS)
        ERR("CMidiSamplePlayer::getCurrSample - Invalid channel");
    sample = m_samples[nChannel];
}

void CMidiSamplePlayer::sendCompleteSample(int nChannel)
{
    // Unlike setCurrSample, an index above the last channel is ignored here.
    if (!m_pOut || nChannel >= NUM_CHANNELS)
        return;
    if (nChannel >= 0) {
        sendComplete(nChannel);
        return;
    }
    for (int c = 0; c < NUM_CHANNELS; ++c)
        sendComplete(c);
}

void CMidiSamplePlayer::sendComplete(int nChannel)
{
    const CMidiSample& s = m_samples[nChannel];
    // Silence comes first so that old notes do not sound on under the new controllers, and the
    // stored notes come last so that they start with program and tuning in place.
    m_pOut->switchAllNotesOffWithoutRelease(nChannel);
    m_pOut->setVolume(nChannel, s.m_nVolume);
    m_pOut->setExpression(nChannel, s.m_nExpr);
    m_pOut->setPanorama(nChannel, s.m_nPan);
    m_pOut->setTuning(nChannel, s.m_fTuning);
    m_pOut->setPitchBendRange(nChannel, s.m_nBendRange);
    m_pOut->setPitchBend(nChannel, s.m_nBend);
    m_pOut->setInstrument(nChannel, s.m_nProgram);
    for (const CMidiSampleNote& note : s.m_notes)
        m_pOut->switchNote(nChannel, note.m_nKey, note.m_nVel);
}
