/*
 * Keeps lyric syllables and their times in two parallel lists that grow together in append and are
 * checked as a pair after loading.
 */
#include "MidiLyricTab.h"

#include "Archive.h"

#include <QDataStream>

#include <cmath>

void CMidiLyricTab::clear()
{
    m_vRhythmT.clear();
    m_vSyllables.clear();
}

void CMidiLyricTab::append(double dRhythmT, const QString& sText)
{
    m_vRhythmT.push_back(dRhythmT);
    m_vSyllables.push_back(sText);
}

void CMidiLyricTab::serialize(CArchive& ar)
{
    int nVersion = 1;
    serInt32(ar, nVersion);
    serializeVecDouble(ar, m_vRhythmT);
    serializeVecString(ar, m_vSyllables);
    if (ar.isStoring())
        return;

    bool bValid = m_vRhythmT.size() == m_vSyllables.size();
    // Equal times fail too: 0, 0.25, 0.25 is rejected. Infinity could pass the comparison, hence
    // isfinite.
    for (size_t i = 0; bValid && i < m_vRhythmT.size(); ++i)
        bValid = std::isfinite(m_vRhythmT[i]) && (i == 0 || m_vRhythmT[i] > m_vRhythmT[i - 1]);
    if (!bValid) {
        clear();
        ar.rStr()->setStatus(QDataStream::ReadCorruptData);
    }
}
