/*
 * Turns pitch deviations into errors from 0 to 1 and manages the tolerances they are measured
 * against. The sample and pitch functions convert cents to semitones, choose the tolerance of the
 * practice mode and pass both to getErrorRating, which holds the curve.
 */
#include "RatingSettings.h"

#include "Archive.h"
#include "MusicReadCheck.h"
#include "SongSample.h"

#include <climits>
#include <cmath>

double CRatingSettings::getErrorRating(double dDev, double dTol)
{
    if (dDev <= dTol)
        return 0.5 * dDev / dTol;
    // With a tolerance of 0.5 the error reaches 1 at 0.75; a deviation of 0.6 gives 0.5 + 0.5 *
    // 0.1 / 0.25 = 0.7. Both branches yield 0.5 at the tolerance, so the curve has no jump.
    if (dDev < TOL_F * dTol)
        return 0.5 + 0.5 * (dDev - dTol) / (TOL_F * dTol - dTol);
    return 1.0; // also for a deviation that is not a number
}

double CRatingSettings::difPitchToRating(double dDif, int nMode, double dSoftF) const
{
    // Each nonzero mode uses the template tolerance: 50 cents with dSoftF 1.2 become 0.6
    // semitones.
    return getErrorRating(std::fabs(dDif), m_nTolCent[nMode != 0 ? 1 : 0] * dSoftF / 100.0);
}

double CRatingSettings::getSamRatingForModeFree(const CSongSample& sam) const
{
    const float fDev = std::fabs(sam.m_fSmPitch - float(sam.m_nCurrDiscrPitch));
    return getErrorRating(fDev, m_nTolCent[0] / 100.0);
}

double CRatingSettings::getSamRatingForModeSpec(const CSongSample& sam, int nTonePitch, double dSoftF,
                                                double* pDev) const
{
    // Set before the early return, so the caller's variable is defined even when the sample is not
    // rated.
    if (pDev)
        *pDev = 0.0;
    // -1 lies outside the error range, so callers must test for it before averaging or grading.
    if (nTonePitch == INT_MIN || !sam.m_bValid || sam.m_nCurrDiscrPitch != nTonePitch)
        return -1.0;
    const double dDev = double(sam.m_fSmPitch) - nTonePitch;
    if (pDev)
        *pDev = dDev;
    return getErrorRating(std::fabs(dDev), m_nTolCent[1] * dSoftF / 100.0);
}

int CRatingSettings::getMaxTolCent(int nMode)
{
    return nMode != 0 ? MAX_TOL_CENT_SPEC : MAX_TOL_CENT_FREE;
}

void CRatingSettings::getStdTolValues(std::vector<int>& out, int nMode)
{
    out.clear();
    const int nMax = getMaxTolCent(nMode);
    // The list order is the output order. Free practice gets 50, 30, 20; a template gets all four.
    for (int nCents : {80, 50, 30, 20}) {
        if (nCents == 80 && nMode == 0)
            continue;
        if (nCents <= nMax)
            out.push_back(nCents);
    }
}

QString CRatingSettings::getStdTolName(int nCents)
{
    // The German texts are also the lookup keys of the translations, so changing one detaches its
    // translation.
    switch (nCents) {
    case 20:
        return tr("Ton sehr sauber treffen");
    case 30:
        return tr("Ton sauber treffen");
    case 50:
        return tr("Ton treffen");
    case 80:
        return tr("Ton ungefähr treffen");
    default:
        return QString();
    }
}

void CRatingSettings::serialize(CArchive& ar)
{
    if (!ar.isStoring())
        *this = CRatingSettings();
    int nVersion = 1;
    serInt32(ar, nVersion);
    serInt32(ar, m_nTolCent[0]);
    serInt32(ar, m_nTolCent[1]);
    // One bad tolerance resets both, so a damaged pair is never half kept.
    if (!ar.isStoring() && (m_nTolCent[0] < 1 || m_nTolCent[1] < 1)) {
        markReadCorrupt(ar);
        *this = CRatingSettings();
    }
}
