/*
 * Fills a score table and a direction table over all prefix pairs of the two sequences, then reads
 * alignments back out of them. init stores the problem, calc builds both tables, and the getters
 * only look things up, so one calc answers queries for every prefix pair. The two static helpers
 * work on finished index vectors and need no object state.
 */
#include "Alignment.h"

#include "Err.h"
#include "NumTools.h"

#include <algorithm>
#include <limits>

void CAlignment::init(int n, int m, ScoreFunc fnScore, void* pContext)
{
    if (n < 0 || m < 0)
        ERR("CAlignment::init - n and m must be >= 0");
    if (!fnScore)
        ERR("CAlignment::init - scoreFunc must be != NULL");
    m_nN = n;
    m_nM = m;
    m_fnScore = fnScore;
    // Only the pointer is kept, so the context must stay valid until calc has run.
    m_pContext = pContext;
    m_bInit = true;
    // A new problem makes the old tables stale; the getters fail until calc runs again.
    m_bCalculated = false;
}

void CAlignment::calc()
{
    if (!m_bInit)
        ERR("CAlignment::calc - Not init");
    const int n = m_nN, m = m_nM;
    m_vvScore.clear();
    m_vvDir.clear();
    setDim2(m_vvScore, n + 1, m + 1, 0.0f);
    setDim2(m_vvDir, n + 1, m + 1, (unsigned char)DIR_START);
    auto& S = m_vvScore;
    auto& D = m_vvDir;
    // The borders align a prefix with nothing, so gap scores add up: at -1 per gap, column 0 reads
    // 0, -1, -2. Cell (0,0) keeps DIR_START.
    for (int i = 0; i < n; ++i) {
        S[i + 1][0] = S[i][0] + m_fnScore(m_pContext, i, -1);
        D[i + 1][0] = DIR_UP;
    }
    for (int j = 0; j < m; ++j) {
        S[0][j + 1] = S[0][j] + m_fnScore(m_pContext, -1, j);
        D[0][j + 1] = DIR_LEFT;
    }
    const float LOWEST = std::numeric_limits<float>::lowest();
    // Row order guarantees that the diagonal, upper and left neighbours are final before a cell
    // reads them.
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= m; ++j) {
            // When no candidate exceeds the lowest float the diagonal stays.
            float dBest = std::max(LOWEST, S[i - 1][j - 1] + m_fnScore(m_pContext, i - 1, j - 1));
            unsigned char nDir = DIR_DIAG;
            const float dUp = S[i - 1][j] + m_fnScore(m_pContext, i - 1, -1);
            if (dUp > dBest) {
                dBest = dUp;
                nDir = DIR_UP;
            }
            const float dLeft = S[i][j - 1] + m_fnScore(m_pContext, -1, j - 1);
            if (dLeft > dBest) {
                dBest = dLeft;
                nDir = DIR_LEFT;
            }
            S[i][j] = dBest;
            D[i][j] = nDir;
        }
    }
    m_bCalculated = true;
}

float CAlignment::getScore(int i, int j) const
{
    if (!m_bCalculated)
        ERR("CAlignment::getScore - calc was not called");
    return m_vvScore[size_t(i)][size_t(j)];
}

void CAlignment::getAlignment(int i, int j, std::vector<int>& vA, std::vector<int>& vB) const
{
    if (!m_bCalculated)
        ERR("CAlignment::getAlignment - calc was not called");
    vA.clear();
    vB.clear();
    // Walks from (i, j) back to the DIR_START cell. Each step lowers i or j, and the borders lead
    // straight to (0,0), so the loop ends. i and j are not range-checked.
    for (;;) {
        const unsigned char nDir = m_vvDir[size_t(i)][size_t(j)];
        if (nDir == DIR_DIAG) {
            --i;
            --j;
            vA.push_back(i);
            vB.push_back(j);
        } else if (nDir == DIR_UP) {
            --i;
            vA.push_back(i);
            vB.push_back(-1);
        } else if (nDir == DIR_LEFT) {
            --j;
            vA.push_back(-1);
            vB.push_back(j);
        } else {
            break;
        }
    }
    // Columns were collected last to first.
    std::reverse(vA.begin(), vA.end());
    std::reverse(vB.begin(), vB.end());
}

void CAlignment::calcInvAlignment(int nCount, const std::vector<int>& vA, std::vector<int>& vOut)
{
    // Entries already in vOut survive the resize, so elements without a column keep their earlier
    // value.
    vOut.resize(size_t(std::max(0, nCount)), 0);
    for (size_t k = 0; k < vA.size(); ++k) {
        if (vA[k] >= 0 && size_t(vA[k]) < vOut.size())
            vOut[size_t(vA[k])] = int(k);
    }
}

void CAlignment::fillGaps(const std::vector<int>& vIn, std::vector<int>& vOut)
{
    vOut = vIn;
    // Working left to right in place lets a run of gaps inherit one value: {-1, 3, -1, -1, 5}
    // becomes {0, 3, 3, 3, 5}.
    for (size_t k = 0; k < vOut.size(); ++k) {
        if (vOut[k] < 0)
            vOut[k] = k > 0 ? vOut[k - 1] : 0;
    }
}
