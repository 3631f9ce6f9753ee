/*
 * Finds the recording behind the pitch curve and turns times into its samples. The count n from
 * curveRecording is the bound that interpolCurveSample relies on.
 */
#include "CurveSamples.h"

#include "SongDoc.h"
#include "SongRecording.h"
#include "SongSample.h"

#include <algorithm>
#include <cmath>

CSongRecording* curveRecording(const CSongDoc& doc, int& nMode, int& nRec, int& n)
{
    n = 0;
    if (nMode < 0 || nMode > 1)
        nMode = doc.m_nPractMode;
    const auto& vRecs = doc.m_vvRecs[size_t(nMode)];
    if (nRec < 0)
        nRec = doc.m_nCurrRec[nMode];
    if (nRec < 0 || nRec >= int(vRecs.size()))
        return nullptr;
    CSongRecording* pRec = vRecs[size_t(nRec)].get();
    n = std::min(doc.m_nNumSongSamples[nMode], int(pRec->m_vSongSamples.size()));
    return n > 0 ? pRec : nullptr;
}

int curveSampleIndex(const CSongDoc& doc, double dTime)
{
    const int n = doc.m_nNumSongSamples[doc.m_nPractMode];
    const double x = dTime * 100.0;
    if (n <= 0 || !(x > 0.0))
        return 0;
    // Compared as double before the cast, so a huge time cannot overflow int; 0.537 s gives index
    // 53.
    return x >= n - 1 ? n - 1 : int(x);
}

void interpolCurveSample(const CSongRecording& rec, int n, double dTime, CSongSample& out, bool bWithOtAmpl)
{
    // The half step accounts for samples standing at mid-interval: 1.00 s gives 99.5, midway
    // between samples 99 and 100.
    double x = dTime * 100.0 - 0.5;
    x = std::min(x, double(n - 1));
    if (!(x > 0.0))
        x = 0.0;
    const int i0 = int(std::floor(x));
    const int i1 = int(std::ceil(x));
    interpolate(rec.m_vSongSamples[size_t(i0)], rec.m_vSongSamples[size_t(i1)], x - i0, out, bWithOtAmpl);
    out.m_fPitch = float(rec.getShiftedPitch(out.m_fPitch));
}
