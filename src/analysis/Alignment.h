#pragma once
// Global alignment of two sequences A (n elements) and B (m elements) by
// dynamic programming, maximising the total of a caller-supplied score;
// -1 as an index stands for a gap. Ties prefer the diagonal, then a gap
// in B, then a gap in A.

#include <vector>

class CAlignment
{
public:
    // Score of aligning A[nA] with B[nB] (either may be -1: a gap).
    using ScoreFunc = float (*)(void* pContext, int nA, int nB);

    CAlignment() = default;

    // n, m >= 0 and a score function (fatal otherwise).
    void init(int n, int m, ScoreFunc fnScore, void* pContext);
    void calc(); // after init (fatal otherwise)

    // Best score of aligning A[0..i-1] with B[0..j-1]; after calc (fatal otherwise).
    float getScore(int i, int j) const;
    float getScore() const { return getScore(m_nN, m_nM); }
    // The best alignment of A[0..i-1] with B[0..j-1]: column k aligns
    // A[vA[k]] with B[vB[k]], -1 marking a gap; after calc (fatal otherwise).
    void getAlignment(int i, int j, std::vector<int>& vA, std::vector<int>& vB) const;
    void getAlignment(std::vector<int>& vA, std::vector<int>& vB) const { getAlignment(m_nN, m_nM, vA, vB); }

    // vOut gets nCount entries (new ones 0); then vOut[vA[k]] = k for every
    // aligned column k (entries outside vOut are skipped).
    static void calcInvAlignment(int nCount, const std::vector<int>& vA, std::vector<int>& vOut);
    // vOut = vIn with every gap (negative entry) replaced by the entry
    // before it (0 for a leading gap).
    static void fillGaps(const std::vector<int>& vIn, std::vector<int>& vOut);

private:
    enum { DIR_START = 0, DIR_DIAG = 1, DIR_UP = 2, DIR_LEFT = 3 };

    bool m_bInit = false;
    bool m_bCalculated = false;
    int m_nN = 0;
    int m_nM = 0;
    ScoreFunc m_fnScore = nullptr;
    void* m_pContext = nullptr;
    std::vector<std::vector<float>> m_vvScore;       // (n + 1) x (m + 1)
    std::vector<std::vector<unsigned char>> m_vvDir; // (n + 1) x (m + 1)
};
