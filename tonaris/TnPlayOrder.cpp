#include "TnPlayOrder.h"

#include "TnScore.h"

#include <algorithm>
#include <set>

namespace tn {

namespace {

bool contains(const std::vector<int>& v, int n)
{
    return std::find(v.begin(), v.end(), n) != v.end();
}

// Groups of adjacent measures with endings: per measure the index of its
// group (-1 none), and per group its highest ending number.
void calcEndingGroups(const std::vector<Measure>& vMeasures, std::vector<int>& vGroupOf, std::vector<int>& vGroupMax)
{
    const int n = int(vMeasures.size());
    vGroupOf.assign(size_t(n), -1);
    vGroupMax.clear();
    for (int i = 0; i < n; ++i) {
        if (vMeasures[size_t(i)].vEndings.empty())
            continue;
        if (i == 0 || vGroupOf[size_t(i - 1)] < 0)
            vGroupMax.push_back(0);
        vGroupOf[size_t(i)] = int(vGroupMax.size()) - 1;
        for (int e : vMeasures[size_t(i)].vEndings)
            vGroupMax.back() = std::max(vGroupMax.back(), e);
    }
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

// One repeat being played: where it starts and which pass runs.
struct Repeat
{
    int nStart = 0;
    int nPass = 1;
};

} // namespace

std::vector<Played> calcPlayOrder(const std::vector<Measure>& vMeasures, bool bRepeats, bool bJumps)
{
    std::vector<Played> vOrder;
    const int n = int(vMeasures.size());
    if (n == 0)
        return vOrder;
    const size_t nLimit = size_t(std::max(1000, n * 40));
    std::vector<int> vGroupOf, vGroupMax;
    calcEndingGroups(vMeasures, vGroupOf, vGroupMax);
    std::set<int> jumpsTaken;

    // The repeats open at the current measure, innermost last. The bottom one
    // stands for the stretch since the start or since the last finished
    // repeat, where a backward sign without a forward one returns to.
    std::vector<Repeat> vStack(1);
    int nOwner = -1;      // the repeat whose endings are being played (index into vStack), -1 none
    int nOwnerGroup = -1; // and the group of those endings
    int nPos = 0, nLastPlayed = -1;
    bool bJumped = false;
    double dPlayed = 0.0; // whole notes played so far

    // Ends the repeat at index i and every one inside it. Unless the bottom
    // stretch is still waiting for its own endings, it starts anew at nFrom.
    auto closeRepeat = [&](size_t i, int nFrom) {
        vStack.resize(std::max<size_t>(i, 1));
        if (i == 0 || (vStack.size() == 1 && nOwner != 0))
            vStack[0] = {nFrom, 1};
    };
    auto restartAt = [&](int nFrom) {
        vStack.assign(1, {nFrom, 1});
        nOwner = nOwnerGroup = -1;
        nLastPlayed = nFrom - 1;
    };

    while (nPos < n && vOrder.size() < nLimit && dPlayed < MAX_PLAYED_WHOLES) {
        const Measure& m = vMeasures[size_t(nPos)];
        const bool bForward = nPos > nLastPlayed;
        const int nGroup = vGroupOf[size_t(nPos)];
        const bool bOnce = !bRepeats || bJumped; // repeats are not taken
        if (nGroup < 0 && nOwner >= 0) {
            // Moving on past the endings ends their repeat; going back to
            // its start begins its next pass.
            if (bForward)
                closeRepeat(size_t(nOwner), nPos);
            nOwner = nOwnerGroup = -1;
        }
        if (nGroup >= 0 && nGroup != nOwnerGroup) {
            // The endings belong to the innermost repeat open when they are reached.
            nOwner = int(vStack.size()) - 1;
            nOwnerGroup = nGroup;
        }
        if (nGroup >= 0) {
            const int nMax = vGroupMax[size_t(nGroup)];
            const int nWant = bOnce ? nMax : std::min(vStack[size_t(nOwner)].nPass, nMax);
            if (!contains(m.vEndings, nWant)) {
                ++nPos;
                continue;
            }
        }
        if (m.bRepeatForward && bForward)
            vStack.push_back({nPos, 1});

        Repeat& inner = vStack.back();
        vOrder.push_back({nPos, inner.nPass});
        nLastPlayed = nPos;
        dPlayed += m.len.toDouble();

        if (m.bRepeatBackward) {
            // A repeat with endings runs until its highest ending has been played.
            const bool bOwnsEndings = nGroup >= 0 && nOwner == int(vStack.size()) - 1;
            const int nPasses = bOwnsEndings ? std::max(m.nRepeatTimes, vGroupMax[size_t(nGroup)]) : m.nRepeatTimes;
            if (!bOnce && inner.nPass < nPasses) {
                ++inner.nPass;
                nPos = inner.nStart;
                continue;
            }
            // The repeat is over, unless its later endings are still to come.
            if (!bOwnsEndings)
                closeRepeat(vStack.size() - 1, nPos + 1);
        }
        if (bJumps) {
            if (bJumped && m.bFine)
                break;
            if (bJumped && m.bToCoda) {
                const int nCoda = findCodaAfter(vMeasures, nPos);
                if (nCoda < 0)
                    break; // no coda written: the piece ends here
                nPos = nCoda;
                restartAt(nPos);
                continue;
            }
            if ((m.bDaCapo || m.bDalSegno) && jumpsTaken.insert(nPos).second) {
                bJumped = true;
                nPos = m.bDaCapo ? 0 : findSegno(vMeasures, nPos);
                restartAt(nPos);
                continue;
            }
        }
        ++nPos;
    }
    return vOrder;
}

} // namespace tn
