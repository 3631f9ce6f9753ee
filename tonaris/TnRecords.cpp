/*
 * Builds one byte block of voice, system and section records plus voice streams, linked to each
 * other by address. The score is first split into systems, the played bars are grouped into
 * sections, and the stream units are collected in a temporary vector. Only then is the total size
 * known, so the block is allocated once and filled, streams first. It must not be resized
 * afterwards, because the stored addresses point into it.
 */
#include "TnRecords.h"

#include "TnConfig.h"
#include "TnPlayOrder.h"
#include "TnScore.h"
#include "TnStreams.h"
#include "TnVoices.h"

#include <algorithm>
#include <cstring>

namespace tn {

namespace {

// The first measure of every system, and the end as last entry. Systems
// follow the score's system breaks; without any, a fixed number of bars.
std::vector<int> calcSystemStarts(const Score& score, int nBarsPerSystem)
{
    const int n = int(score.vMeasures.size());
    // A break flagged on the first bar is not counted, as that bar opens a system anyway. Ten bars
    // without breaks at 4 per system give 0, 4, 8, 10; an empty score gives just 0, hence no
    // system. Without breaks nBarsPerSystem is a divisor and must not be 0.
    bool bBreaks = false;
    for (int i = 1; i < n; ++i)
        bBreaks = bBreaks || score.vMeasures[size_t(i)].bNewSystem;
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        if (i == 0 || (bBreaks ? score.vMeasures[size_t(i)].bNewSystem : i % nBarsPerSystem == 0))
            v.push_back(i);
    v.push_back(n);
    return v;
}

struct Section
{
    int nFirst = 0, nCount = 0, nSystem = 0, nPass = 1;
};

// A new section begins when the next played bar does not directly follow, lies in another system
// or has another pass. Bars 0 and 1 of one system played as 0 1 0 1 give two sections of two bars,
// with passes 1 and 2.
std::vector<Section> calcSections(const std::vector<Played>& vOrder, const std::vector<int>& vSystemOf)
{
    std::vector<Section> v;
    for (const Played& p : vOrder) {
        const int nSys = vSystemOf[size_t(p.nMeasure)];
        if (!v.empty()) {
            Section& last = v.back();
            if (last.nFirst + last.nCount == p.nMeasure && last.nSystem == nSys && last.nPass == p.nPass) {
                ++last.nCount;
                continue;
            }
        }
        Section s;
        s.nFirst = p.nMeasure;
        s.nCount = 1;
        s.nSystem = nSys;
        s.nPass = p.nPass;
        v.push_back(s);
    }
    return v;
}

void put8(unsigned char* p, int nOff, int n)
{
    p[nOff] = static_cast<unsigned char>(n);
}
void put16(unsigned char* p, int nOff, uint16_t n)
{
    std::memcpy(p + nOff, &n, 2);
}
void put32(unsigned char* p, int nOff, int64_t n)
{
    const int32_t n32 = int32_t(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, n)));
    std::memcpy(p + nOff, &n32, 4);
}
void putPtr(unsigned char* p, int nOff, const unsigned char* pTarget)
{
    std::memcpy(p + nOff, &pTarget, 8);
}

} // namespace

uint16_t Records::accidentalCode(int nAlter)
{
    // The clamped alteration gives an even sum from 0 to 8; the subtraction goes negative and the
    // mask wraps it to 16 bits. Alteration 0 gives 4 - 7852 = -7848, stored as 57688.
    const int nSum = 4 + 2 * std::max(-2, std::min(2, nAlter));
    return uint16_t((nSum - 0x1EAC) & 0xFFFF);
}

uint8_t Records::clefCode(int nSign, int nOctave)
{
    // The octave mark goes into the top two bits: 0 up, 1 none, 2 down. Sign 24 without a mark
    // gives 24 + 64 = 88.
    const int nTop = nOctave > 0 ? 0 : (nOctave < 0 ? 2 : 1);
    return uint8_t((nSign & 0x3F) | (nTop << 6));
}

void Records::clear()
{
    m_vArena.clear();
    m_vArena.shrink_to_fit();
    m_nVoiceOff = m_nSystemOff = m_nSectionOff = 0;
    m_nVoices = m_nSystems = m_nSections = 0;
}

void Records::build(const Score& score, const std::vector<Played>& vOrder, const std::vector<ScoreVoice>& vVoices,
                    int64_t nUpBeat, const Config& config)
{
    clear();
    const std::vector<Frac> vStarts = calcMeasureStarts(score);
    const std::vector<int> vSysStarts = calcSystemStarts(score, config.m_nBarsPerSystem);
    const size_t nSystems = vSysStarts.size() - 1;
    std::vector<int> vSystemOf(score.vMeasures.size(), 0);
    for (size_t s = 0; s < nSystems; ++s)
        for (int m = vSysStarts[s]; m < vSysStarts[s + 1]; ++m)
            vSystemOf[size_t(m)] = int(s);
    const std::vector<Section> vSections = calcSections(vOrder, vSystemOf);

    // Voice streams, system by system; each voice carries its clef and key.
    std::vector<StreamUnit> vUnits;
    // Headers are kept as indices, because vUnits may move while it grows and the final addresses
    // do not exist yet.
    std::vector<std::vector<size_t>> vHeaders(nSystems);
    std::vector<ClefKey> vState(vVoices.size());
    // Systems must run in ascending order, since each call leaves the voice's clef and key in
    // vState for its next system.
    for (size_t s = 0; s < nSystems; ++s) {
        for (size_t v = 0; v < vVoices.size(); ++v) {
            vHeaders[s].push_back(vUnits.size());
            buildVoiceStream(score, vVoices[v], vStarts, vSysStarts[s], vSysStarts[s + 1], vState[v], vUnits);
        }
    }

    m_nVoices = vVoices.size();
    m_nSystems = nSystems;
    m_nSections = vSections.size();
    m_nVoiceOff = 0;
    m_nSystemOff = m_nVoiceOff + m_nVoices * VOICE_SIZE;
    m_nSectionOff = m_nSystemOff + m_nSystems * SYSTEM_SIZE;
    const size_t nStreamOff = m_nSectionOff + m_nSections * SECTION_SIZE;
    m_vArena.assign(nStreamOff + vUnits.size() * UNIT, 0);
    unsigned char* pBase = m_vArena.data();
    unsigned char* pStreams = pBase + nStreamOff;
    for (size_t i = 0; i < vUnits.size(); ++i)
        std::memcpy(pStreams + i * UNIT, vUnits[i].data(), UNIT);

    for (size_t v = 0; v < m_nVoices; ++v) {
        unsigned char* p = pBase + m_nVoiceOff + v * VOICE_SIZE;
        const ScoreVoice& sv = vVoices[v];
        putPtr(p, 0, v + 1 < m_nVoices ? p + VOICE_SIZE : nullptr);
        put8(p, 8, sv.nPart);
        put8(p, 9, std::min(sv.nStaff, 255));
        put8(p, 10, std::min(sv.nStaffVoice, 255));
        put8(p, 11, sv.bPercussion ? 128 : 0);
        put8(p, 35, sv.nTransp == 0 ? 65 : sv.nTransp);
        put8(p, 42, sv.nTrack);
    }
    for (size_t s = 0; s < m_nSystems; ++s) {
        unsigned char* p = pBase + m_nSystemOff + s * SYSTEM_SIZE;
        put32(p, 0, int64_t(s));
        put32(p, 4, vSysStarts[s]);
        put32(p, 8, vSysStarts[s + 1] - vSysStarts[s]);
        putPtr(p, 12, s + 1 < m_nSystems ? p + SYSTEM_SIZE : nullptr);
        const std::vector<size_t>& vH = vHeaders[s];
        putPtr(p, 20, vH.empty() ? nullptr : pStreams + vH.front() * UNIT);
        // Writes into units already copied above; copying them later would wipe these links.
        for (size_t k = 0; k + 1 < vH.size(); ++k)
            putPtr(pStreams + vH[k] * UNIT, 4, pStreams + vH[k + 1] * UNIT);
        put32(p, 28, vStarts[size_t(vSysStarts[s])].toUnits());
        // The last entry of vSysStarts is the measure count, so vStarts must also hold the end of
        // the last measure.
        put32(p, 32, vStarts[size_t(vSysStarts[s + 1])].toUnits());
        put16(p, 48, s == 0 ? uint16_t(std::max<int64_t>(0, std::min<int64_t>(nUpBeat, 65535))) : 0);
    }
    for (size_t i = 0; i < m_nSections; ++i) {
        unsigned char* p = pBase + m_nSectionOff + i * SECTION_SIZE;
        const Section& sec = vSections[i];
        put32(p, 0, int64_t(i));
        put32(p, 4, sec.nFirst);
        put32(p, 8, sec.nCount);
        putPtr(p, 12, i + 1 < m_nSections ? p + SECTION_SIZE : nullptr);
        putPtr(p, 20, pBase + m_nSystemOff + size_t(sec.nSystem) * SYSTEM_SIZE);
        put32(p, 28, sec.nPass);
        // Start and end are positions in the written score, so two passes over the same bars carry
        // the same times.
        put32(p, 32, vStarts[size_t(sec.nFirst)].toUnits());
        put32(p, 36, vStarts[size_t(sec.nFirst + sec.nCount)].toUnits());
    }
}

} // namespace tn
