#include "TnPlayOrder.h"

#include "TnScore.h"

#include <algorithm>
#include <set>

namespace tn {

namespace {

bool contains(const std::vector<int>& v, int n) { return std::find(v.begin(), v.end(), n) != v.end(); }

// Per measure the highest ending number of its group of adjacent endings.
std::vector<int> calcEndingGroupMax(const std::vector<Measure>& vMeasures)
{
    const int n = int(vMeasures.size());
    std::vector<int> vMax(size_t(n), 0);
    int i = 0;
    while (i < n) {
        if (vMeasures[size_t(i)].vEndings.empty()) {
            ++i;
            continue;
        }
        int j = i, nMax = 0;
        while (j < n && !vMeasures[size_t(j)].vEndings.empty()) {
            for (int e : vMeasures[size_t(j)].vEndings)
                nMax = std::max(nMax, e);
            ++j;
        }
        for (int k = i; k < j; ++k)
            vMax[size_t(k)] = nMax;
        i = j;
    }
    return vMax;
}

// The segno that a dal segno at nFrom returns to: the last one at or before
// it, else the first one anywhere, else the start.
int findSegno(const std::vector<Measure>& vMeasures, int nFrom)
{
    for (int i = nFrom; i >= 0; --i)
        if (vMeasures[size_t(i)].bSegno)
            return i;
    for (size_t i = 0; i < vMeasures.size(); ++i)
        if (vMeasures[i].bSegno)
            return int(i);
    return 0;
}

int findCodaAfter(const std::vector<Measure>& vMeasures, int nFrom)
{
    for (size_t i = size_t(nFrom) + 1; i < vMeasures.size(); ++i)
        if (vMeasures[i].bCoda)
            return int(i);
    return -1;
}

} // namespace

std::vector<Played> calcPlayOrder(const std::vector<Measure>& vMeasures, bool bRepeats, bool bJumps)
{
    std::vector<Played> vOrder;
    const int n = int(vMeasures.size());
    if (n == 0)
        return vOrder;
    const size_t nLimit = size_t(std::max(1000, n * 40));
    const std::vector<int> vGroupMax = calcEndingGroupMax(vMeasures);
    std::set<int> jumpsTaken;

    int nPos = 0, nRepeatStart = 0, nPass = 1, nLastPlayed = -1;
    bool bJumped = false;
    double dPlayed = 0.0;  // whole notes played so far
    while (nPos < n && vOrder.size() < nLimit && dPlayed < MAX_PLAYED_WHOLES) {
        const Measure& m = vMeasures[size_t(nPos)];
        const bool bForward = nPos > nLastPlayed;
        if (bForward && m.vEndings.empty() && nLastPlayed >= 0 &&
            !vMeasures[size_t(nLastPlayed)].vEndings.empty()) {
            // past a group of endings: the repeat is over
            nPass = 1;
            nRepeatStart = nPos;
        }
        if (m.bRepeatForward && nPos != nRepeatStart && bForward) {
            nRepeatStart = nPos;
            nPass = 1;
        }
        const bool bOnce = !bRepeats || bJumped;  // repeats are not taken
        if (!m.vEndings.empty()) {
            const int nWant = bOnce ? vGroupMax[size_t(nPos)] : std::min(nPass, vGroupMax[size_t(nPos)]);
            if (!contains(m.vEndings, nWant)) {
                ++nPos;
                continue;
            }
        }
        vOrder.push_back({nPos, nPass});
        nLastPlayed = nPos;
        dPlayed += m.len.toDouble();

        if (m.bRepeatBackward) {
            if (!bOnce && nPass < m.nRepeatTimes) {
                ++nPass;
                nPos = nRepeatStart;
                continue;
            }
            if (m.vEndings.empty()) {
                nPass = 1;
                nRepeatStart = nPos + 1;
            }
        }
        if (bJumps) {
            if (bJumped && m.bFine)
                break;
            if (bJumped && m.bToCoda) {
                const int nCoda = findCodaAfter(vMeasures, nPos);
                if (nCoda < 0)
                    break;  // no coda written: the piece ends here
                nPos = nCoda;
                nRepeatStart = nCoda;
                nPass = 1;
                continue;
            }
            if ((m.bDaCapo || m.bDalSegno) && jumpsTaken.insert(nPos).second) {
                bJumped = true;
                nPos = m.bDaCapo ? 0 : findSegno(vMeasures, nPos);
                nRepeatStart = nPos;
                nPass = 1;
                nLastPlayed = nPos - 1;
                continue;
            }
        }
        ++nPos;
    }
    return vOrder;
}

} // namespace tn
