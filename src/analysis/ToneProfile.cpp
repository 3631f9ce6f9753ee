/*
 * Adds the amplitudes of spectral lines into a tone profile over pitch points, or into an overtone
 * profile with one value per harmonic for each base point. The direct route places lines at 1/1001
 * point resolution through subPos and forEachCandidate; the other starts from a finished tone
 * profile and uses whole-point shifts. The plain versions credit each possible fundamental with
 * the full amplitude, while the Map versions let plausibilities decide, by sharing or by a single
 * winner.
 */
#include "ToneProfile.h"

#include "Err.h"
#include "FilterWindow.h"
#include "NumTools.h"
#include "PitchTools.h"
#include "SpecSample.h"
#include "WaveSpectrum.h"

#include <algorithm>

namespace {

// Calls fn(amplitude, true pitch) for every line with a non-zero amplitude
// and a non-zero nominal frequency, in line order.
template <typename Fn>
void forEachLine(CWaveSpectrum* pSpec, CSpecSample& frame, double dStdPitchFrq, Fn fn)
{
    const int nLines = frame.getSize();
    for (int l = 0; l < nLines; ++l) {
        const CFrqPhase& line = frame[l];
        const double dAmpl = line.getAmpl();
        if (dAmpl == 0.0)
            continue;
        const double dFrq = pSpec->getFrq(l);
        if (dFrq == 0.0)
            continue;
        fn(dAmpl, frqToPitch(dStdPitchFrq, dFrq + line.getFrqOffset()));
    }
}

void checkSpectrum(CWaveSpectrum* pSpec, CSpecSample& frame, const char* pszFunc)
{
    if (!pSpec)
        ERR(QString("%1 - No wave spectrum specified").arg(pszFunc));
    if (frame.getSize() != pSpec->getNumFrqs())
        ERR(QString("%1 - Invalid sample size").arg(pszFunc));
}

// The candidates (point, harmonic index) of a line at sub-position s
// (1/1001 point) on the grid's base points.
template <typename Fn>
void forEachCandidate(const COTProfileFormat& format, int s, Fn fn)
{
    for (int k = 1; k <= OT_COUNT; ++k) {
        // Adding 500 rounds to the nearest point: with a shift of 0, s from 1502 to 2502 gives r
        // from 2002 to 3002 and so point 2.
        const int r = s - format.getOtShiftFine(k) + 500;
        // Integer division truncates toward zero, so r from -1000 to 1000 yields point 0; at -1001
        // the index would be -1, which the lower bound keeps out.
        if (r >= -1000 && r / 1001 < format.getNumBase())
            fn(r / 1001, k - 1);
    }
}

// Position 0 is the middle of base point 0, half a step above the base pitch; a pitch 2.5 steps
// above the base gives 2002, the middle of point 2.
int subPos(const COTProfileFormat& format, double dPitch)
{
    return RND(((dPitch - format.getBasePitch()) / format.getStep() - 0.5) * 1001.0);
}

// Shares one amplitude among candidates by plausibility (strategy 1) or
// gives it to the first most plausible one (otherwise). getPlaus(point, ot)
// reads the plausibility; a plausibility of 0 excludes a candidate.
template <typename Cands, typename Plaus, typename Apply>
void distribute(int nStrategy, double dAmpl, Cands forCands, Plaus getPlaus, Apply apply)
{
    if (nStrategy == 1) {
        // forCands runs twice, so it must yield the same candidates both times. An amplitude of
        // 0.6 with plausibilities 0.3 and 0.1 has w = 0.4 and splits into 0.45 and 0.15.
        double w = 0.0;
        forCands([&](int nInd, int nOt) { w += getPlaus(nInd, nOt); });
        // At or below this sum nothing is applied and the amplitude is dropped; the test also
        // keeps the division away from 0.
        if (w > 0.0001)
            forCands([&](int nInd, int nOt) {
                const double p = getPlaus(nInd, nOt);
                if (p != 0.0)
                    apply(nInd, nOt, dAmpl * p / w);
            });
        return;
    }
    int nBestInd = -1, nBestOt = -1;
    double dBest = 0.0;
    forCands([&](int nInd, int nOt) {
        const double p = getPlaus(nInd, nOt);
        if (p > dBest) {
            dBest = p;
            nBestInd = nInd;
            nBestOt = nOt;
        }
    });
    if (nBestInd >= 0)
        apply(nBestInd, nBestOt, dAmpl);
}

// Old contents must go, because the callers either add to entries or set only some of them.
void zeroProfile(const COTProfileFormat& format, std::vector<COTStruct>& vOut)
{
    vOut.assign(format.getNumBase(), COTStruct());
    for (COTStruct& ot : vOut)
        ot.clear();
}

} // namespace

void getToneProfileFromSpectrum(CWaveSpectrum* pSpec, CSpecSample& frame, COTProfileFormat& format,
                                std::vector<double>& vProfile)
{
    checkSpectrum(pSpec, frame, "getToneProfileFromSpectrum");
    const int nExt = format.getNumExt();
    vProfile.assign(nExt, 0.0);
    forEachLine(pSpec, frame, format.getStdPitchFrq(), [&](double dAmpl, double dPitch) {
        const int i = format.getExtPitchInd(dPitch, false);
        // Pitches outside the extended range are dropped, and lines that fall on the same point
        // add up.
        if (i >= 0 && i < nExt)
            vProfile[i] += dAmpl;
    });
}

void smoothToneProfile(std::vector<double>& vProfile, int nSize, int nType, double dParam)
{
    if (nSize < 0)
        ERR("smoothToneProfile - Invalid smooth size");
    if (vProfile.empty())
        return;
    CFilterWindow kernel;
    kernel.init(2 * nSize + 1, nType, dParam);
    kernel.normMax1();
    const int n = int(vProfile.size());
    // Small kernels (the recogniser's has 5 weights): a local copy per call
    // would allocate; a thread-local scratch keeps this allocation-free.
    thread_local std::vector<double> vOut;
    vOut.assign(n, 0.0);
    for (int i = 0; i < n; ++i) {
        double s = 0.0;
        // The kernel is cut at the profile's ends without rescaling the remaining weights. With
        // nSize 2 and n 10, i = 0 uses j from 2 to 4 and reads points 0 to 2.
        const int jLo = std::max(0, nSize - i);
        const int jHi = std::min(2 * nSize, n - 1 - i + nSize);
        for (int j = jLo; j <= jHi; ++j)
            s += kernel[j] * vProfile[i - nSize + j];
        vOut[i] = s;
    }
    // The scratch takes over the caller's old buffer for the next call. Smoothing in place would
    // feed already smoothed neighbours into later sums.
    vProfile.swap(vOut);
}

void getOTProfileFromToneProfile(COTProfileFormat& format, const std::vector<double>& vProfile,
                                 std::vector<COTStruct>& vOut)
{
    const int nExt = format.getNumExt();
    if (int(vProfile.size()) != nExt)
        ERR("getOTProfileFromToneProfile - Invalid tone profile size");
    const int nBase = format.getNumBase();
    vOut.resize(nBase);
    for (int k = 1; k <= OT_COUNT; ++k) {
        const int nShift = format.getOtShift(k);
        // One tone value is copied to each point it could be a harmonic of; with a shift of 12,
        // point 3 reads entry 15. Entries past the extended range count as 0.
        for (int j = 0; j < nBase; ++j)
            vOut[j][k - 1] = j + nShift < nExt ? vProfile[j + nShift] : 0.0;
    }
}

void getOTProfileFromSpectrum(CWaveSpectrum* pSpec, CSpecSample& frame, COTProfileFormat& format,
                              std::vector<COTStruct>& vOut)
{
    checkSpectrum(pSpec, frame, "getOTProfileFromSpectrum");
    zeroProfile(format, vOut);
    forEachLine(pSpec, frame, format.getStdPitchFrq(), [&](double dAmpl, double dPitch) {
        // Each candidate gets the whole amplitude, so one line can count several times in the
        // profile.
        forEachCandidate(format, subPos(format, dPitch), [&](int nInd, int nOt) { vOut[nInd][nOt] += dAmpl; });
    });
}

static void checkPlausMap(CWaveSpectrum* pSpec, CSpecSample& frame, COTProfileFormat& format, int nStrategy,
                          int nPlausSize, const char* pszFunc)
{
    checkSpectrum(pSpec, frame, pszFunc);
    if (nPlausSize != format.getNumBase())
        ERR(QString("%1 - Invalid size of tone-plausibility-vector").arg(pszFunc));
    if (nStrategy > 1)
        ERR(QString("%1 - Invalid map strategy").arg(pszFunc));
}

void getOTProfileFromSpectrumMap(CWaveSpectrum* pSpec, CSpecSample& frame, COTProfileFormat& format, int nStrategy,
                                 const std::vector<double>& vPlaus, std::vector<COTStruct>& vOut)
{
    checkPlausMap(pSpec, frame, format, nStrategy, int(vPlaus.size()), "getOTProfileFromSpectrumMap");
    zeroProfile(format, vOut);
    forEachLine(pSpec, frame, format.getStdPitchFrq(), [&](double dAmpl, double dPitch) {
        const int s = subPos(format, dPitch);
        // The plausibility belongs to the base point alone, whatever harmonic the line would be
        // there.
        distribute(
            nStrategy, dAmpl, [&](auto fn) { forEachCandidate(format, s, fn); },
            [&](int nInd, int) { return vPlaus[nInd]; }, [&](int nInd, int nOt, double a) { vOut[nInd][nOt] += a; });
    });
}

void getOTProfileFromSpectrumMapOT(CWaveSpectrum* pSpec, CSpecSample& frame, COTProfileFormat& format, int nStrategy,
                                   std::vector<COTStruct>& vPlaus, std::vector<COTStruct>& vOut)
{
    checkPlausMap(pSpec, frame, format, nStrategy, int(vPlaus.size()), "getOTProfileFromSpectrumMapOT");
    zeroProfile(format, vOut);
    forEachLine(pSpec, frame, format.getStdPitchFrq(), [&](double dAmpl, double dPitch) {
        const int s = subPos(format, dPitch);
        distribute(
            nStrategy, dAmpl, [&](auto fn) { forEachCandidate(format, s, fn); },
            [&](int nInd, int nOt) { return vPlaus[nInd][nOt]; },
            [&](int nInd, int nOt, double a) { vOut[nInd][nOt] += a; });
    });
}

void getOTProfileFromToneProfileMapOT(COTProfileFormat& format, const std::vector<double>& vProfile, int nStrategy,
                                      std::vector<COTStruct>& vPlaus, std::vector<COTStruct>& vOut)
{
    const int nExt = format.getNumExt(), nBase = format.getNumBase();
    if (int(vProfile.size()) != nExt)
        ERR("getOTProfileFromToneProfileMapOT - Invalid tone profile size");
    if (int(vPlaus.size()) != nBase)
        ERR("getOTProfileFromToneProfileMapOT - Invalid size of tone-plausibility-vector");
    if (nStrategy != 0 && nStrategy != 1)
        ERR("getOTProfileFromToneProfileMapOT - Invalid map strategy");
    zeroProfile(format, vOut);
    for (int i = 0; i < nExt; ++i) {
        const double g = vProfile[i];
        if (g == 0.0)
            continue;
        auto forCands = [&](auto fn) {
            for (int k = 1; k <= OT_COUNT; ++k) {
                const int j = i - format.getOtShift(k);
                if (j >= 0 && j < nBase && vPlaus[j][k - 1] != 0.0)
                    fn(j, k - 1);
            }
        };
        // Plain assignment is enough: a given j and harmonic come from just one i, namely j plus
        // that harmonic's shift, so no cell is written twice.
        distribute(
            nStrategy, g, forCands, [&](int j, int nOt) { return vPlaus[j][nOt]; },
            [&](int j, int nOt, double a) { vOut[j][nOt] = a; });
    }
}

// Lists, for each extended point of grid A, the harmonics it can be in both grids at once. The map
// has to be rebuilt when either format changes.
void calcOTMap(COTProfileFormat& formatA, COTProfileFormat& formatB, std::vector<std::vector<COTMapEntry>>& vvMap)
{
    const int nExtA = formatA.getNumExt(), nBaseA = formatA.getNumBase();
    const int nBaseB = formatB.getNumBase();
    vvMap.assign(nExtA, {});
    for (int i = 0; i < nExtA; ++i) {
        // Index of the B step whose middle lies nearest to the pitch of i: base 0, step 2 and
        // pitch 7 give 7 / 2 - 0.5 = 3, the step from 6 to 8. It may lie outside B, so only the
        // shifted index is tested.
        const int nNearB = RND((formatA.getMidPitch(i) - formatB.getBasePitch()) / formatB.getStep() - 0.5);
        for (int k = 1; k <= OT_COUNT; ++k) {
            const int a = i - formatA.getOtShift(k);
            if (a < 0 || a >= nBaseA)
                continue;
            const int b = nNearB - formatB.getOtShift(k);
            // Entries go in with rising k, so the first one has harmonic index 0 only if the
            // fundamental fits both grids; the two-grid mapping relies on this order.
            if (b >= 0 && b < nBaseB)
                vvMap[i].push_back({k - 1, a, b});
        }
    }
}

// Reads plausibilities on grid B and writes the overtone profile on grid A. The indices in vvMap
// address both directly, so calcOTMap must have built it from the same two formats. pInfo may be
// null and takes effect only with strategy 1.
void getOTProfileFromToneProfileMapOT(COTProfileFormat& formatA, COTProfileFormat& formatB,
                                      std::vector<std::vector<COTMapEntry>>& vvMap, const std::vector<double>& vProfile,
                                      int nStrategy, std::vector<COTStruct>& vPlaus, std::vector<COTStruct>& vOut,
                                      CF0ToneMapInfo* pInfo)
{
    const int nExtA = formatA.getNumExt(), nBaseA = formatA.getNumBase();
    if (int(vvMap.size()) != nExtA)
        ERR("getOTProfileFromToneProfileMapOT - Invalid ot map size");
    if (int(vProfile.size()) != nExtA)
        ERR("getOTProfileFromToneProfileMapOT - Invalid tone profile size");
    if (int(vPlaus.size()) != formatB.getNumBase())
        ERR("getOTProfileFromToneProfileMapOT - Invalid size of tone-plausibility-vector");
    if (nStrategy > 1)
        ERR("getOTProfileFromToneProfileMapOT - Invalid map strategy");
    zeroProfile(formatA, vOut);
    for (int i = 0; i < nExtA; ++i) {
        const double g = vProfile[i];
        const std::vector<COTMapEntry>& vList = vvMap[i];
        if (g == 0.0 || vList.empty())
            continue;
        auto plaus = [&](const COTMapEntry& e) { return vPlaus[e.m_nIndB][e.m_nOtInd]; };
        if (nStrategy != 1) {
            const COTMapEntry* pBest = nullptr;
            double dBest = 0.0;
            for (const COTMapEntry& e : vList)
                if (plaus(e) > dBest) {
                    dBest = plaus(e);
                    pBest = &e;
                }
            if (pBest)
                vOut[pBest->m_nIndA][pBest->m_nOtInd] = g;
            continue;
        }
        double w = 0.0;
        for (const COTMapEntry& e : vList)
            w += plaus(e);
        if (w > 0.0001)
            for (const COTMapEntry& e : vList)
                vOut[e.m_nIndA][e.m_nOtInd] = g * plaus(e) / w;
        // A strong tone can also count as a fundamental beyond its share, even where w was too
        // small to share anything.
        if (pInfo && vList.front().m_nOtInd == 0) {
            double dOther = 0.0;
            for (size_t n = 1; n < vList.size(); ++n)
                dOther = std::max(dOther, plaus(vList[n]));
            // The best plausibility among the other harmonics, scaled, is the level g has to
            // exceed: 0.5 with a factor of 1 takes 0.8 down to 0.3. With no other entry v is 0.
            const double v = dOther * pInfo->m_dFactor;
            if (g > v && i < nBaseA) {
                double dWeight = 1.0;
                // No weight up to m_nLowInd and full weight from m_nHighInd; getAreaF is called
                // only for i strictly between them, so the two limits differ there.
                if (i <= pInfo->m_nLowInd)
                    dWeight = 0.0;
                else if (i < pInfo->m_nHighInd)
                    dWeight = getAreaF(pInfo->m_nLowInd, pInfo->m_nHighInd, i);
                vOut[i][0] = std::max(vOut[i][0], (g - v) * dWeight);
            }
        }
    }
}
