/*
 * Turns a parsed score into the flat list of voices that sound, and works out measure start times
 * and the length of an up-beat. The voice list is built in nested passes over parts, staffs and
 * voices; a running staff base carries the numbering from part to part, and tracks are given last,
 * by position in the finished list. The functions share no state and leave the score unchanged.
 */
#include "TnVoices.h"

#include "TnScore.h"

#include <algorithm>

namespace tn {

namespace {

// MusicXML voice numbers in numeric order; other names after them.
bool voiceIdLess(const QString& a, const QString& b)
{
    bool bA = false, bB = false;
    const int nA = a.toInt(&bA), nB = b.toInt(&bB);
    // Compared as text, "10" would come before "2".
    if (bA && bB)
        return nA < nB;
    if (bA != bB)
        return bA;
    return a < b;
}

} // namespace

std::vector<ScoreVoice> collectVoices(const Score& score)
{
    std::vector<ScoreVoice> vVoices;
    int nStaffBase = 0;
    for (size_t p = 0; p < score.vParts.size(); ++p) {
        const Part& part = score.vParts[p];
        for (int nStaff = 1; nStaff <= part.nStaves; ++nStaff) {
            std::vector<int> vIdx;
            for (size_t v = 0; v < part.vVoices.size(); ++v)
                if (part.vVoices[v].bHasNotes && part.vVoices[v].nHomeStaff == nStaff)
                    vIdx.push_back(int(v));
            std::sort(vIdx.begin(), vIdx.end(), [&](int a, int b) {
                return voiceIdLess(part.vVoices[size_t(a)].sXmlId, part.vVoices[size_t(b)].sXmlId);
            });
            for (size_t k = 0; k < vIdx.size(); ++k) {
                ScoreVoice sv;
                sv.nPart = int(p);
                sv.nVoice = vIdx[k];
                sv.nStaff = nStaffBase + nStaff;
                sv.nStaffVoice = int(k) + 1;
                sv.nTransp = part.nTransp;
                sv.bPercussion = part.bPercussion;
                vVoices.push_back(sv);
            }
        }
        // Added even when the part gave no voices, so silent staffs use up their numbers too.
        nStaffBase += part.nStaves;
    }
    for (size_t i = 0; i < vVoices.size(); ++i)
        vVoices[i].nTrack = i < 254 ? int(i) + 1 : 255; // track 0 holds tempo and metre
    return vVoices;
}

std::vector<Frac> calcMeasureStarts(const Score& score)
{
    std::vector<Frac> v(score.vMeasures.size() + 1);
    // Lengths of 1/4 and 1 give the starts 0, 1/4 and 5/4.
    for (size_t i = 0; i < score.vMeasures.size(); ++i)
        v[i + 1] = v[i] + score.vMeasures[i].len;
    return v;
}

int64_t calcUpBeatUnits(const Score& score)
{
    if (score.vMeasures.empty())
        return 0;
    const Measure& m = score.vMeasures.front();
    if (m.len.isZero() || m.len >= m.nominal)
        return 0;
    // A 4/4 bar holding one quarter lacks 3/4, which is 1152 units.
    return std::min<int64_t>((m.nominal - m.len).toUnits(), 65535);
}

} // namespace tn
