/*
 * Turns a queued channel state into what is to sound under the present settings. shapeMidiSample
 * branches by sample kind; a score state is matched to its voice by channel and goes through the
 * shaping of either the practised voice or the accompaniment, then on channel 9 through the
 * metronome, and last through muting. Loudness factors are multiplied together: the master volume,
 * the volume of the practised or accompanying part and, for the accompaniment, the voice's own
 * setting. The functions change the given state and only read the realtime copy, which must
 * therefore hold still meanwhile.
 */
#include "AccompShaping.h"

#include "MidiSample.h"
#include "NumTools.h"
#include "SoundRealtime.h"

#include <algorithm>
#include <climits>
#include <cmath>

double waveVolPercentToFactor(int nPercent)
{
    // 100 gives 1 and 50 about 0.18; values above 100 amplify. Negative ones count as 0, since a
    // negative base has no real power 2.5.
    return std::pow(std::max(nPercent, 0) / 100.0, 2.5);
}

double midiVolPercentToFactor(int nPercent)
{
    // A gentler curve than the one for wave sound: 50 gives about 0.35.
    return std::pow(std::max(nPercent, 0) / 100.0, 1.5);
}

namespace {

uint8_t limitVel(int n)
{
    return uint8_t(std::clamp(n, 0, 127));
}

// Per-voice settings; a vector shorter than the voice list counts as the
// defaults (voice on, volume 100, own program off).
bool voiceOn(const CSoundSettings& s, int i)
{
    return i >= int(s.m_vAccVoiceOn.size()) || s.m_vAccVoiceOn[size_t(i)] != 0;
}
int voiceVol(const CSoundSettings& s, int i)
{
    return i < int(s.m_vAccVoiceVol.size()) ? s.m_vAccVoiceVol[size_t(i)] : 100;
}
bool voiceInstrOwn(const CSoundSettings& s, int i)
{
    return i < int(s.m_vAccVoiceInstrOwn.size()) && s.m_vAccVoiceInstrOwn[size_t(i)] != 0;
}
int voiceInstr(const CSoundSettings& s, int i)
{
    return i < int(s.m_vAccVoiceInstr.size()) ? std::clamp(s.m_vAccVoiceInstr[size_t(i)], 0, 127) : 0;
}

// The template tone sounding at dRhythmT, or -1.
int toneAt(const CSoundRealtime& rt, double dRhythmT)
{
    // The starts must ascend for the binary search. It yields the last tone begun by dRhythmT,
    // which counts only while its end, itself excluded, lies ahead: with tones from 0 to 0.25 and
    // from 0.5 to 1, 0.3 falls into the gap and gives -1.
    const std::vector<double>& v = rt.m_vToneStart;
    const int i = int(std::upper_bound(v.begin(), v.end(), dRhythmT) - v.begin()) - 1;
    if (i < 0 || i >= int(rt.m_vToneEnd.size()) || i >= int(rt.m_vTonePitch.size()))
        return -1;
    return rt.m_vToneEnd[size_t(i)] > dRhythmT ? i : -1;
}

// A chord of the practised voice: only one tone of it is sung. Its note
// follows the target volume e, the other notes the accompaniment volume h;
// the state's volume carries the larger share and velocities the rest.
void shapeChordVoice(const CSoundRealtime& rt, int nVoice, double dRhythmT, double d, double e, double dMasterF,
                     CMidiSample& s)
{
    const CSoundSettings& ss = rt.m_soundSett;
    const double h = ss.m_bAccSound && voiceOn(ss, nVoice) ? midiVolPercentToFactor(ss.m_nAccVol) * dMasterF *
                                                                 midiVolPercentToFactor(voiceVol(ss, nVoice))
                                                           : 0.0;
    // The whole state is scaled to the louder of the two parts; the quieter part is then brought
    // down through its velocities, because all notes of a channel share one volume.
    const double mx = std::max(h, e);
    if (mx == 0.0)
        s.m_notes.clear();
    s.adaptVolExprVel(mx, rt.m_config.m_bMidiOutVelAmplif);
    if (s.m_notes.empty())
        return;
    // The share of the scaling that went into volume and expression, d being the loudness before
    // it. A state with d = 0 has no such ratio, so the intended factor stands in.
    const double l = d > 0.0 ? s.getVolExprF() / d : mx;
    if (!(l > 0.0))
        return; // the state is silent as it is
    const int nTone = toneAt(rt, dRhythmT);
    CMidiSampleNote* pSung = nullptr;
    if (nTone >= 0)
        for (CMidiSampleNote& n : s.m_notes)
            if (n.m_nKey == rt.m_vTonePitch[size_t(nTone)]) {
                pSung = &n;
                break;
            }
    // With h = 0.8, e = 0.4 and l = 0.8, a sung velocity of 100 drops to 50 and the other notes
    // stay as they are.
    if (h > e) {
        if (pSung)
            pSung->m_nVel = limitVel(RND(pSung->m_nVel * e / l));
    } else if (e > h) {
        // If no sung tone was found, pSung is null and all notes fall to the accompaniment volume.
        for (CMidiSampleNote& n : s.m_notes)
            if (&n != pSung)
                n.m_nVel = limitVel(RND(n.m_nVel * h / l));
    }
    s.removeVel0();
}

void shapePracticeVoice(const CSoundRealtime& rt, int nVoice, double dRhythmT, double d, double dMasterF,
                        CMidiSample& s)
{
    const CSoundSettings& ss = rt.m_soundSett;
    const bool bSilent = !ss.m_bSpecSound || (rt.m_bRec && ss.m_bSpecOffRec);
    const double dTargetF = midiVolPercentToFactor(ss.m_nSpecVol) * dMasterF;
    const double e = bSilent ? 0.0 : dTargetF;
    const int nDepth = nVoice < int(rt.m_vVoiceDepth.size()) ? rt.m_vVoiceDepth[size_t(nVoice)] : 1;
    // A silent single voice loses its notes but still gets its volume. In a chord, e = 0 silences
    // the sung tone alone, and the rest plays on as accompaniment.
    if (nDepth <= 1) {
        if (bSilent)
            s.m_notes.clear();
        s.adaptVolExprVel(dTargetF, rt.m_config.m_bMidiOutVelAmplif);
    } else {
        shapeChordVoice(rt, nVoice, dRhythmT, d, e, dMasterF, s);
    }
    if (ss.m_bSpecInstrOwn)
        s.m_nProgram = uint8_t(std::clamp(ss.m_nSpecInstr, 0, 127));
    // In a course exercise not yet passed only the picked tone sounds.
    if (dRhythmT >= 0.0 && rt.m_dOneToneEnd > rt.m_dOneToneStart &&
        (dRhythmT < rt.m_dOneToneStart || dRhythmT >= rt.m_dOneToneEnd))
        s.m_notes.clear();
}

void shapeAccVoice(const CSoundRealtime& rt, int nVoice, int nChannel, double d, double dMasterF, CMidiSample& s)
{
    const CSoundSettings& ss = rt.m_soundSett;
    // Only the notes go; volume or velocities and the program are still treated below.
    if (!ss.m_bAccSound || !voiceOn(ss, nVoice))
        s.m_notes.clear();
    const double f = midiVolPercentToFactor(ss.m_nAccVol) * dMasterF * midiVolPercentToFactor(voiceVol(ss, nVoice));
    // shapeMidiSample has already raised the volume and expression of channel 9 to 127, so the
    // voice's own loudness d has to come in here.
    if (nChannel == METR_CHANNEL)
        s.adaptVel(d * f, true); // percussion carries its loudness in the velocities
    else
        s.adaptVolExprVel(f, rt.m_config.m_bMidiOutVelAmplif);
    if (voiceInstrOwn(ss, nVoice))
        s.m_nProgram = uint8_t(voiceInstr(ss, nVoice));
}

} // namespace

void addMetronomeBeat(const CSoundRealtime& rt, double dRhythmT, double dMasterF, CMidiSample& s)
{
    const CSoundSettings& ss = rt.m_soundSett;
    if (dRhythmT < 0.0 || !ss.m_bMetrSound)
        return;
    if (ss.m_bMetrCountInOnly && (rt.m_vToneStart.empty() || dRhythmT >= rt.m_vToneStart[0] - 0.001))
        return;
    // A beat interval of 0 or less (a damaged file) is no metronome.
    if (ss.m_nMetrIntervalQ <= 0 || ss.m_nMetrIntervalP <= 0)
        return;
    // P = 1 and Q = 4 make a beat of 0.25 whole notes. Without a time offset, 1.25 is then beat 5;
    // in a bar of 4 beats 5 % 4 = 1, so it takes row 1 and not the row for a bar's first beat.
    const double iv = double(ss.m_nMetrIntervalP) / ss.m_nMetrIntervalQ;
    const double dBeat = std::floor((dRhythmT - rt.m_noteSett.getTimeOffset().getD()) / iv);
    // Limited before the cast, as a double beyond the integer's range has no defined conversion;
    // the int range also lets the number fit m_nId below.
    const long long g = (long long)std::clamp(dBeat, double(INT_MIN), double(INT_MAX));
    // A bar shorter than half a beat rounds to no beat: count it as one, so
    // every beat is the first of its bar.
    const long long nb = std::max(1, RND(rt.m_noteSett.m_time.getRhythmDur().getD() / iv));
    // Holds for beats before the time offset too: -4 % 4 is 0, and a negative remainder is as good
    // as a positive one for row 1.
    const int nRow = g % nb == 0 ? 0 : 1;
    const double dVolF = midiVolPercentToFactor(ss.m_nMetrVol) * 2.5 * dMasterF * 80.0 / 127.0;
    for (int k = 0; k < 2; ++k) {
        const int nKey = ss.m_metrConfig.m_nKey[nRow][k];
        if (nKey < 0 || nKey > 127)
            continue;
        // The notes must be sorted by key, and inserting at the lower bound keeps them so. A key
        // that a voice already plays on this channel is shared, and the greater velocity stays.
        auto it = std::lower_bound(s.m_notes.begin(), s.m_notes.end(), nKey,
                                   [](const CMidiSampleNote& n, int key) { return n.m_nKey < key; });
        if (it == s.m_notes.end() || it->m_nKey != nKey)
            it = s.m_notes.insert(it, CMidiSampleNote(uint8_t(nKey), 0, 0));
        const int nVel = std::min(127, RND(dVolF * ss.m_metrConfig.m_nVel[nRow][k]));
        it->m_nVel = limitVel(std::max(int(it->m_nVel), nVel));
        it->m_nId = int(g);
    }
    // A beat note enters with velocity 0 and is dropped here if its configured velocity leaves it
    // there.
    s.removeVel0();
}

void shapeMidiSample(const CSoundRealtime& rt, int nChannel, int nKind, double dRhythmT, CMidiSample& s)
{
    const double M = midiVolPercentToFactor(rt.m_config.m_nMidiOutVol);
    const bool bVel = rt.m_config.m_bMidiOutVelAmplif;
    s.m_fTuning = float(rt.m_dTuningShift);
    if (nKind == MIDI_KIND_METR_TEST) {
        s.adaptVolExprVel(2.5 * M, bVel);
        return;
    }
    if (nKind == MIDI_KIND_INSTR_TEST) {
        s.adaptVolExprVel(M, bVel);
        return;
    }
    if (nKind != MIDI_KIND_SCORE)
        return; // the keyboards set their loudness when their state is built

    // Read before channel 9 is raised to 127, which would wipe out the voice's own value.
    const double d = s.getVolExprF(); // the voice's own loudness
    if (nChannel == METR_CHANNEL)
        s.m_nVolume = s.m_nExpr = 127;
    const std::vector<int>& ch = rt.m_vVoiceChannel;
    const int nVoice = int(std::find(ch.begin(), ch.end(), nChannel) - ch.begin());
    if (nVoice < int(ch.size())) {
        if (nVoice == rt.m_nPracticeVoice)
            shapePracticeVoice(rt, nVoice, dRhythmT, d, M, s);
        else
            shapeAccVoice(rt, nVoice, nChannel, d, M, s);
    }
    // Comes after the voice's shaping, which may clear or scale the notes and would do the same to
    // the beat.
    if (nChannel == METR_CHANNEL)
        addMetronomeBeat(rt, dRhythmT, M, s);
    // Comes last, so that no volume set above undoes it; the notes stay in the state.
    if (rt.m_bMuting)
        s.m_nVolume = 0;
}

void chooseClavChannels(const std::vector<int>& vVoiceChannels, int nChannels[2])
{
    enum { FREE = 0, VOICE = 1, TAKEN = 2 };
    int table[16] = {};
    for (int c : vVoiceChannels)
        if (c >= 0 && c < 16)
            table[c] = VOICE;
    // Marked after the voices, so channel 9 stays out of both searches even if a voice uses it.
    // Voices on 0 to 7 give the keyboards 8 and 10.
    table[METR_CHANNEL] = TAKEN;
    for (int k = 0; k < 2; ++k) {
        int c = int(std::find(table, table + 16, int(FREE)) - table);
        if (c == 16)
            c = int(std::find(table, table + 16, int(VOICE)) - table);
        if (c == 16)
            c = k; // cannot happen with 16 channels and one kept
        // Keeps the second keyboard off the first one's channel: if voices use all channels, the
        // two get 0 and 1.
        table[c] = TAKEN;
        nChannels[k] = c;
    }
}
