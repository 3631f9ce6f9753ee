/*
 * Trims all-zero border rows and columns off a filter mask while each remaining weight keeps its
 * frame and line.
 */
#include "WaveFilterMask.h"

namespace {

bool rowIsZero(const std::vector<double>& vRow)
{
    for (double d : vRow)
        if (d != 0.0)
            return false;
    return true;
}

bool columnIsZero(const std::vector<std::vector<double>>& vv, size_t nCol)
{
    for (const std::vector<double>& vRow : vv)
        if (vRow[nCol] != 0.0)
            return false;
    return true;
}

} // namespace

void CWaveFilterMask::compact()
{
    auto& vv = m_vvMask;
    while (vv.size() > 1 && rowIsZero(vv.front())) {
        vv.erase(vv.begin());
        // Dropping row 0 renumbers the rest: a weight in row 2 with centre 1 lies on frame p + 1,
        // and in row 1 with centre 0 it still does.
        --m_nCenterFrame;
    }
    while (vv.size() > 1 && rowIsZero(vv.back()))
        vv.pop_back();
    if (vv.empty())
        return;
    while (vv.front().size() > 1 && columnIsZero(vv, 0)) {
        for (std::vector<double>& vRow : vv)
            vRow.erase(vRow.begin());
        --m_nCenterLine;
    }
    while (vv.front().size() > 1 && columnIsZero(vv, vv.front().size() - 1)) {
        for (std::vector<double>& vRow : vv)
            vRow.pop_back();
    }
}
