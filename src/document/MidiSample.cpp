/*
 * Models a voice as channel states, each in force from its rhythm time until the next entry's.
 * CMidiSample builds its notes from per-key vectors or a metronome row and scales or transposes
 * them in place; CMidiSampleMap collects finished states in time order and looks them up by time.
 * The map keeps at least one entry, the first at time 0, and addSample and getRhythmDur rely on
 * that when they read the last element. Loading checks keys, programs and map times, and puts a
 * default in place of what fails.
 */
#include "MidiSample.h"

#include "Archive.h"
#include "MidiMetrConfig.h"
#include "MusicReadCheck.h"
#include "NumTools.h"

#include <algorithm>
#include <cmath>

namespace {

const int MAX_KEY = 127;

uint8_t limitVel(int nVel)
{
    return static_cast<uint8_t>(std::min(MAX_KEY, std::max(0, nVel)));
}

} // namespace

// ---- CMidiSampleNote ----

void CMidiSampleNote::serialize(CArchive& ar)
{
    unsigned char nVersion = 1;
    serBYTE(ar, nVersion);
    serBYTE(ar, m_nKey);
    serBYTE(ar, m_nVel);
    serInt32(ar, m_nId);
    if (!ar.isStoring() && m_nKey > MAX_KEY) {
        markReadCorrupt(ar);
        m_nKey = 60;
    }
}

// ---- CMidiSample ----

void CMidiSample::getComplNoteVec(std::vector<int>& vels, std::vector<int>& ids) const
{
    vels.assign(NUM_KEYS, 0);
    ids.assign(NUM_KEYS, 0);
    for (const CMidiSampleNote& note : m_notes) {
        // Such a key would index past the 128 entries. When a key occurs twice, the later note
        // wins.
        if (note.m_nKey > MAX_KEY)
            continue;
        vels[note.m_nKey] = note.m_nVel;
        ids[note.m_nKey] = note.m_nId;
    }
}

void CMidiSample::setComplNoteVec(const std::vector<int>& vels, const std::vector<int>& ids)
{
    m_notes.clear();
    // The shorter vector sets the limit, so keys beyond its end count as silent.
    const int n = std::min<int>(NUM_KEYS, static_cast<int>(std::min(vels.size(), ids.size())));
    for (int nKey = 0; nKey < n; nKey++)
        if (vels[static_cast<size_t>(nKey)] > 0)
            m_notes.emplace_back(static_cast<uint8_t>(nKey),
                                 static_cast<uint8_t>(vels[static_cast<size_t>(nKey)] & 0xFF),
                                 ids[static_cast<size_t>(nKey)]);
}

void CMidiSample::getNoteVec(std::vector<int>& keys) const
{
    keys.clear();
    for (const CMidiSampleNote& note : m_notes)
        keys.push_back(note.m_nKey);
}

void CMidiSample::setNoteFromMetrConf(const CMidiMetrConfig& config, int nRow, int nId)
{
    m_notes.clear();
    const int nKey0 = config.m_nKey[nRow][0], nKey1 = config.m_nKey[nRow][1];
    const int nVel0 = config.m_nVel[nRow][0], nVel1 = config.m_nVel[nRow][1];
    // Keys beyond MIDI's range sound as no sound.
    const bool bHas0 = nKey0 >= 0 && nKey0 <= MAX_KEY;
    const bool bHas1 = nKey1 >= 0 && nKey1 <= MAX_KEY;
    if (bHas0)
        m_notes.emplace_back(static_cast<uint8_t>(nKey0), static_cast<uint8_t>(nVel0 & 0xFF), nId);
    if (bHas1 && nKey1 != nKey0)
        m_notes.emplace_back(static_cast<uint8_t>(nKey1), static_cast<uint8_t>(nVel1 & 0xFF), nId);
    // The default sounds, 37 and 81, are already ascending; the swap serves a configuration that
    // names the higher key first.
    if (m_notes.size() == 2 && m_notes[1].m_nKey < m_notes[0].m_nKey)
        std::swap(m_notes[0], m_notes[1]);
    // One key given twice makes one note, with the larger of the two velocities; the note exists
    // because bHas0 holds.
    if (bHas0 && nKey0 == nKey1)
        m_notes[0].m_nVel = static_cast<uint8_t>(std::max(nVel0, nVel1) & 0xFF);
}

void CMidiSample::adaptVolExprVel(double dFactor, bool bToVel)
{
    // Taken before volume and expression are overwritten. With volume 80, expression 127 and
    // dFactor 2, a is about 1.26: the volume stops at 127, and with bToVel a velocity of 80 rises
    // to about 101.
    const double a = std::max(dFactor, 0.0) * getExprF() * getVolumeF();
    m_nVolume = limitVel(RND(127 * a));
    m_nExpr = 127;
    if (a > 1.0 && bToVel)
        for (CMidiSampleNote& note : m_notes)
            note.m_nVel = limitVel(RND(note.m_nVel * a));
}

void CMidiSample::adaptVel(double dFactor, bool bRemove0)
{
    const double f = std::max(dFactor, 0.0);
    for (CMidiSampleNote& note : m_notes)
        note.m_nVel = limitVel(RND(note.m_nVel * f));
    if (bRemove0)
        removeVel0();
}

void CMidiSample::removeVel0()
{
    m_notes.erase(
        std::remove_if(m_notes.begin(), m_notes.end(), [](const CMidiSampleNote& note) { return note.m_nVel == 0; }),
        m_notes.end());
}

void CMidiSample::transpose(int nSemi)
{
    // The sum is an int, so 125 + 7 reaches limitModValue as 132 and comes back an octave lower,
    // as 120.
    for (CMidiSampleNote& note : m_notes)
        note.m_nKey = static_cast<uint8_t>(limitModValue(note.m_nKey + nSemi, 0, MAX_KEY, 12));
}

bool CMidiSample::operator==(const CMidiSample& o) const
{
    return m_nVolume == o.m_nVolume && m_nExpr == o.m_nExpr && m_nPan == o.m_nPan && m_fTuning == o.m_fTuning &&
           m_nBendRange == o.m_nBendRange && m_nBend == o.m_nBend && m_nProgram == o.m_nProgram && m_notes == o.m_notes;
}

void CMidiSample::serialize(CArchive& ar)
{
    unsigned short nVersion = 1;
    serWORD(ar, nVersion);
    serBYTE(ar, m_nVolume);
    serBYTE(ar, m_nExpr);
    serBYTE(ar, m_nPan);
    serFloat(ar, m_fTuning);
    serBYTE(ar, m_nBendRange);
    serWORD(ar, m_nBend);
    serBYTE(ar, m_nProgram);
    serializeVecSer(ar, m_notes);
    if (!ar.isStoring() && m_nProgram > MAX_KEY) {
        markReadCorrupt(ar);
        m_nProgram = 0;
    }
}

// ---- CMidiSampleMap ----

CMidiSampleMap::CMidiSampleMap()
{
    clear();
}

void CMidiSampleMap::clear()
{
    m_rhythmT.assign(1, 0.0);
    m_samples.assign(1, CMidiSample());
}

void CMidiSampleMap::addSample(double dRhythmT, const CMidiSample& sample)
{
    const double t = m_rhythmT.back();
    // A state equal to the last one adds no entry, so each appended entry marks a real change.
    if (dRhythmT < t || sample == m_samples.back())
        return;
    if (dRhythmT > t) {
        m_rhythmT.push_back(dRhythmT);
        m_samples.push_back(sample);
        return;
    }
    // Replacing can undo a change: with A at 0 and B at 1, adding A at 1 turns the second entry
    // into A, which repeats the first and is dropped.
    m_samples.back() = sample;
    const size_t n = m_samples.size();
    if (n >= 2 && m_samples[n - 1] == m_samples[n - 2]) {
        m_rhythmT.pop_back();
        m_samples.pop_back();
    }
}

void CMidiSampleMap::getSample(double dRhythmT, CMidiSample& sample) const
{
    // upper_bound finds the first entry later than the time, so the one before it is in force;
    // with entries at 0, 1 and 2, time 1 gives entry 1.
    const auto it = std::upper_bound(m_rhythmT.begin(), m_rhythmT.end(), std::max(dRhythmT, 0.0));
    const size_t i = it == m_rhythmT.begin() ? 0 : static_cast<size_t>(it - m_rhythmT.begin()) - 1;
    sample = m_samples[i];
}

void CMidiSampleMap::transpose(int nSemi)
{
    for (CMidiSample& sample : m_samples)
        sample.transpose(nSemi);
}

int CMidiSampleMap::getMostUsedInstr() const
{
    // The last entry has no successor to end it and adds no duration; entries without notes do not
    // count either.
    std::vector<double> dur(CMidiSample::NUM_KEYS, 0.0);
    for (size_t i = 0; i + 1 < m_samples.size(); i++)
        if (!m_samples[i].m_notes.empty() && m_samples[i].m_nProgram <= MAX_KEY)
            dur[m_samples[i].m_nProgram] += m_rhythmT[i + 1] - m_rhythmT[i];
    int nBest = 0;
    for (int p = 1; p < CMidiSample::NUM_KEYS; p++)
        if (dur[static_cast<size_t>(p)] > dur[static_cast<size_t>(nBest)])
            nBest = p;
    return nBest;
}

int CMidiSampleMap::getChordDepth() const
{
    size_t nDepth = 0;
    for (const CMidiSample& sample : m_samples)
        nDepth = std::max(nDepth, sample.m_notes.size());
    return static_cast<int>(nDepth);
}

void CMidiSampleMap::serialize(CArchive& ar)
{
    int nVersion = 1;
    serInt32(ar, nVersion);
    serializeVecDouble(ar, m_rhythmT);
    serializeVecSer(ar, m_samples);
    if (ar.isStoring())
        return;
    // The empty test comes first, as m_rhythmT[0] needs an entry.
    bool bValid = !m_rhythmT.empty() && m_rhythmT.size() == m_samples.size() && m_rhythmT[0] == 0.0;
    for (size_t i = 1; bValid && i < m_rhythmT.size(); i++)
        bValid = std::isfinite(m_rhythmT[i]) && m_rhythmT[i] > m_rhythmT[i - 1];
    if (!bValid) {
        markReadCorrupt(ar);
        clear();
    }
}
