/*
 * Sets, compares and stores the metronome's two sounds for each of two beat rows; the comparison
 * and serialize walk both tables by row, then by sound.
 */
#include "MidiMetrConfig.h"

#include "Archive.h"

CMidiMetrConfig::CMidiMetrConfig()
{
    m_nKey[0][0] = 37; // Side Stick
    m_nKey[0][1] = 81; // Open Triangle
    m_nKey[1][0] = 37;
    // -1 leaves the other beats with a single sound; the velocity of the unused one is still
    // stored and compared.
    m_nKey[1][1] = -1;
    for (auto& row : m_nVel)
        row[0] = row[1] = 80;
}

bool CMidiMetrConfig::operator==(const CMidiMetrConfig& o) const
{
    for (int r = 0; r < 2; r++)
        for (int s = 0; s < 2; s++)
            if (m_nKey[r][s] != o.m_nKey[r][s] || m_nVel[r][s] != o.m_nVel[r][s])
                return false;
    return true;
}

void CMidiMetrConfig::serialize(CArchive& ar)
{
    int nVersion = 1;
    serInt32(ar, nVersion);
    for (int r = 0; r < 2; r++)
        for (int s = 0; s < 2; s++) {
            serInt32(ar, m_nKey[r][s]);
            serInt32(ar, m_nVel[r][s]);
        }
}
