#pragma once
// Synthetic pitch curves and template tones for the curve and rating tests.

#include "SongDoc.h"
#include "WavePool.h"

#include <vector>

namespace curvetest {

// The current recording of practice mode nMode, sized to dSecs, every sample
// silent (below the threshold), its whole audio held.
inline std::vector<CSongSample>& freshCurve(CSongDoc& doc, int nMode, double dSecs)
{
    doc.m_nPractMode = nMode;
    doc.setDocDuration(nMode, dSecs);
    std::vector<CSongSample>& v = doc.getRec()->m_vSongSamples;
    v.assign(size_t(doc.m_nNumSongSamples[nMode]), CSongSample());
    doc.getRec()->setAudioLength(doc.m_nNumRecordSamples[nMode]);
    doc.getRec()->m_pWavePool->m_vValues.clear();
    doc.getRec()->growAudio(doc.m_nNumRecordSamples[nMode]);
    if (nMode == CSongDoc::MODE_SPEC)
        doc.updateSongSampleSpToneTable();
    return v;
}

// Raw pitch p, above the threshold, on samples i0..i1.
inline void sing(std::vector<CSongSample>& v, int i0, int i1, float p)
{
    for (int i = i0; i <= i1; ++i) {
        v[size_t(i)].m_fPitch = p;
        v[size_t(i)].m_bAboveThr = true;
    }
}

struct TTone
{
    double dStart, dEnd;
    int nPitch;
};

// Template tones of practice mode 1 and the sample-to-tone table.
inline void setTones(CSongDoc& doc, const std::vector<TTone>& tones)
{
    doc.m_vSpToneStart.clear();
    doc.m_vSpToneEnd.clear();
    doc.m_vSpTonePitch.clear();
    for (const TTone& t : tones) {
        doc.m_vSpToneStart.push_back(t.dStart);
        doc.m_vSpToneEnd.push_back(t.dEnd);
        doc.m_vSpTonePitch.push_back(t.nPitch);
    }
    doc.updateSongSampleSpToneTable();
}

} // namespace curvetest
