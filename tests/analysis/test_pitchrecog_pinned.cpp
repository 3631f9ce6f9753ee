// The pitch recogniser's constants pinned. The coarse and fine scores of a
// few generated frames are recomputed here, straight from the formulas and
// with the constants written out once more (weights, line factor, grids,
// smoothing kernel, octave threshold, fine filter), from the recogniser's
// own spectrum of the frame. Any change of a constant in the recogniser,
// such as the odd-harmonic weight, makes the two disagree; the table at the
// end holds the results that the formulas give for each frame.
#include "PitchRecog.h"
#include "PitchTestSignals.h"
#include "SpecSample.h"
#include "WavePool.h"
#include "WaveSpectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

const int RATE = 22050;
const double STD = 440.0;
const int LOW = 36, HIGH = 84;

// The constants of the algorithm.
const double W_ODD = -9.0, W_EVEN = 1.0; // weights of the grid point's odd / even harmonics
const double LINE_FACTOR = 7.5;          // fine rows: times the line's amplitude
const int COARSE_PER_TONE = 3;
const int SHIFTS[16] = {0, 36, 57, 72, 84, 93, 101, 108, 114, 120, 125, 129, 133, 137, 141, 144};
const double OCTAVE_THR = 0.8;
const int FINE_PER_TONE = 50, FINE_COUNT = 70;
const int FILTER_HALF = 20;
const double FILTER_BASE = 1.1;

using Harm = std::array<double, 16>;

double weight(int k) // k = 1 .. 16
{
    return k % 2 == 1 ? W_ODD : W_EVEN;
}

double pitchOf(double dFrq)
{
    return 12.0 * (std::log(dFrq / STD) / std::log(2.0)) + 69.0;
}

int RNDi(double x)
{
    return int(x > 0 ? x + 0.5 : x - 0.5);
}

struct Reference
{
    std::vector<Harm> vOT;       // coarse overtone profile per base point
    std::vector<double> vCoarse; // coarse scores
    int o = -1, e = -1;          // coarse winner, after the octave check
    double dFineBase = 0.0;      // lower edge of fine point 0
    std::vector<Harm> vFine;     // smoothed fine rows per point
    std::vector<double> vFineScore;
    int h = -1;
    double dPitch = 0.0, dStrength = 0.0;
};

Reference computeReference(const CWaveSpectrum& spec)
{
    const CSpecSample& frame = spec.getSample(0);
    Reference r;

    // Coarse grid one octave below the range, 1/3 semitone.
    const double dBase = LOW - 12 - 0.5, dStep = 1.0 / COARSE_PER_TONE;
    const int nBase = (HIGH - LOW + 1) * COARSE_PER_TONE, nExt = (HIGH - LOW + 51) * COARSE_PER_TONE;
    std::vector<double> vTone(size_t(nExt), 0.0);
    for (int l = 0; l < frame.getSize(); ++l) {
        const double a = frame[l].getAmpl(), f = spec.getFrq(l);
        if (a == 0.0 || f == 0.0)
            continue;
        const int i = RNDi((pitchOf(f + frame[l].getFrqOffset()) - dBase) / dStep - 0.5);
        if (i >= 0 && i < nExt)
            vTone[size_t(i)] += a;
    }
    // 5-point Gauss kernel, parameter 2, largest weight 1.
    const double K[5] = {std::exp(-2.0), std::exp(-0.5), 1.0, std::exp(-0.5), std::exp(-2.0)};
    std::vector<double> vSmooth(vTone.size(), 0.0);
    for (int i = 0; i < nExt; ++i)
        for (int j = 0; j < 5; ++j)
            if (i - 2 + j >= 0 && i - 2 + j < nExt)
                vSmooth[size_t(i)] += K[j] * vTone[size_t(i - 2 + j)];

    r.vOT.assign(size_t(nBase), Harm{});
    r.vCoarse.assign(size_t(nBase), 0.0);
    double dBest = -1.0;
    for (int j = 0; j < nBase; ++j) {
        double s = 0.0;
        for (int k = 1; k <= 16; ++k) {
            const int i = j + SHIFTS[k - 1];
            r.vOT[size_t(j)][size_t(k - 1)] = i < nExt ? vSmooth[size_t(i)] : 0.0;
            s += weight(k) * r.vOT[size_t(j)][size_t(k - 1)];
        }
        r.vCoarse[size_t(j)] = std::max(0.0, s);
        if (r.vCoarse[size_t(j)] > dBest) {
            dBest = r.vCoarse[size_t(j)];
            r.o = j;
        }
    }

    // Octave check on the candidate's harmonics H1 .. H8 (even entries).
    const Harm& ot = r.vOT[size_t(r.o)];
    double H[9], S = 0.0;
    for (int i = 1; i <= 8; ++i)
        S += H[i] = ot[size_t(2 * i - 1)];
    const std::pair<int, double> tests[] = {
        {8, H[8]}, {7, H[7]}, {6, H[6]}, {5, H[5]}, {4, H[4] + H[8]}, {3, H[3] + H[6]}, {2, H[2] + H[4] + H[6] + H[8]}};
    r.e = r.o;
    for (const auto& t : tests) {
        const int e = r.o + SHIFTS[t.first - 1];
        if (e < nBase && t.second >= OCTAVE_THR * S) {
            r.e = e;
            break;
        }
    }

    // Fine grid of 70 points of 1/50 semitone around the middle of point e.
    const double dFineStep = 1.0 / FINE_PER_TONE;
    r.dFineBase = dBase + r.e * dStep + dStep / 2 - FINE_COUNT * 0.5 * dFineStep;
    std::vector<Harm> vRaw(size_t(FINE_COUNT), Harm{});
    for (int l = 0; l < frame.getSize(); ++l) {
        const double a = frame[l].getAmpl(), f = spec.getFrq(l);
        if (a == 0.0 || f == 0.0)
            continue;
        const double p = pitchOf(f + frame[l].getFrqOffset());
        for (int k = 1; k <= 16; ++k) {
            const int i = RNDi((p - 12.0 * std::log2(double(k)) - r.dFineBase) / dFineStep - 0.5);
            if (i >= 0 && i < FINE_COUNT)
                vRaw[size_t(i)][size_t(k - 1)] += LINE_FACTOR * a;
        }
    }
    // Each row smoothed: weights FILTER_BASE^-|d| up to FILTER_HALF points,
    // the mean over the positions inside the row.
    r.vFine.assign(size_t(FINE_COUNT), Harm{});
    for (int k = 0; k < 16; ++k)
        for (int p = 0; p < FINE_COUNT; ++p) {
            double dSum = 0.0, dWeights = 0.0;
            for (int d = -FILTER_HALF; d <= FILTER_HALF; ++d) {
                if (p + d < 0 || p + d >= FINE_COUNT)
                    continue;
                const double w = std::pow(FILTER_BASE, -std::abs(d));
                dSum += w * vRaw[size_t(p + d)][size_t(k)];
                dWeights += w;
            }
            r.vFine[size_t(p)][size_t(k)] = dSum / dWeights;
        }
    r.vFineScore.assign(size_t(FINE_COUNT), 0.0);
    dBest = -1.0;
    for (int i = 0; i < FINE_COUNT; ++i) {
        double s = 0.0;
        for (int k = 1; k <= 16; ++k)
            s += weight(k) * r.vFine[size_t(i)][size_t(k - 1)];
        r.vFineScore[size_t(i)] = std::max(0.0, s);
        const double dPitch = r.dFineBase + i * dFineStep + dFineStep / 2 + 12.0;
        if (dPitch > LOW - 0.5 && dPitch < HIGH + 0.5 && r.vFineScore[size_t(i)] > dBest) {
            dBest = r.vFineScore[size_t(i)];
            r.h = i;
        }
    }
    r.dPitch = r.dFineBase + r.h * dFineStep + dFineStep / 2 + 12.0;
    double s = 0.0;
    for (int k = 1; k <= 16; ++k)
        s += weight(k) * r.vFine[size_t(r.h)][size_t(k - 1)] * r.vFine[size_t(r.h)][size_t(k - 1)];
    r.dStrength = std::sqrt(std::max(0.0, s));
    return r;
}

// Every value agrees to 1e-9 relative (absolute near 0); a disagreement
// reports how many values differ and the first of them.
void expectClose(const std::vector<double>& vGot, const std::vector<double>& vWant, const char* szWhat)
{
    ASSERT_EQ(vGot.size(), vWant.size()) << szWhat;
    int nBad = 0, nFirst = -1;
    for (size_t i = 0; i < vGot.size(); ++i)
        if (!(std::fabs(vGot[i] - vWant[i]) <= 1e-9 * std::max(1.0, std::fabs(vWant[i]))) && nBad++ == 0)
            nFirst = int(i);
    EXPECT_EQ(nBad, 0) << szWhat << ": first at " << nFirst << ", " << vGot[size_t(nFirst)] << " instead of "
                       << vWant[size_t(nFirst)];
}

std::vector<double> flatten(const std::vector<COTStruct>& v)
{
    std::vector<double> vOut;
    for (const COTStruct& ot : v)
        for (int k = 0; k < 16; ++k)
            vOut.push_back(ot[k]);
    return vOut;
}

std::vector<double> flatten(const std::vector<Harm>& v)
{
    std::vector<double> vOut;
    for (const Harm& h : v)
        vOut.insert(vOut.end(), h.begin(), h.end());
    return vOut;
}

std::vector<double> lengths(const std::vector<COTStruct>& v)
{
    std::vector<double> vOut;
    for (const COTStruct& ot : v)
        vOut.push_back(abs(ot));
    return vOut;
}

std::vector<float> frame(double dPitch, const std::vector<double>& vAmpl, int nSize)
{
    std::vector<float> v(size_t(nSize), 0.0f);
    addHarmonicTone(v, RATE, dPitch, vAmpl, 0.7);
    return v;
}

const struct
{
    const char* szName;
    double dPitch;
    std::vector<double> vAmpl; // of harmonics 1, 2, ... of dPitch
    // What the formulas give: coarse winner before and after the octave
    // check, its coarse score, fine winner and its score, the reported
    // pitch and the overtone strength.
    int o, e;
    double dCoarse;
    int h;
    double dFine, dPitch0, dStrength;
} FRAMES[] = {
    {"voice-like at 57.3",
     57.3,
     {0.3, 0.2, 0.12, 0.08, 0.05, 0.03},
     29,
     65,
     1.14548226,
     33,
     0.449486008,
     57.30 + 1 / 300.0,
     0.263701715},
    {"sine at 69", 69.0, {0.4}, 16, 100, 0.68145856, 34, 0.261185438, 68.99, 0.271756496},
    {"odd harmonics at 50",
     50.0,
     {0.3, 0.0, 0.25, 0.0, 0.2, 0.0, 0.1},
     43,
     43,
     1.28230621,
     34,
     0.560924839,
     49.99,
     0.295108088},
    {"missing fundamental at 64.6",
     64.6,
     {0.0, 0.2, 0.2, 0.15, 0.1},
     87,
     87,
     0.946643967,
     31,
     0.43324355,
     64.60 - 1 / 300.0,
     0.228655196},
    // Energy between the harmonics: the candidate an octave below holds
    // 0.791 and 0.809 of its energy in the harmonic group of the octave.
    // Above the threshold the candidate moves up, where the odd harmonics
    // leave no fine point a positive score.
    {"just below the octave threshold",
     45.3,
     {0.08, 0.3, 0.06, 0.2, 0.06, 0.12, 0.0, 0.08},
     29,
     29,
     1.43289985,
     33,
     0.577572466,
     45.30 + 1 / 300.0,
     0.264368909},
    {"just above the octave threshold",
     45.3,
     {0.06, 0.3, 0.06, 0.2, 0.06, 0.12, 0.0, 0.08},
     29,
     65,
     1.39956658,
     0,
     0.0,
     56.64 + 1 / 300.0,
     0.0},
};

} // namespace

TEST(PitchRecogPinned, ScoresFollowTheFormulas)
{
    CPitchRecog recog;
    recog.init(RATE, 0.0, 0.05, 0.01, STD, LOW, HIGH);
    for (const auto& f : FRAMES) {
        SCOPED_TRACE(f.szName);
        CWavePool pool(0);
        pool.setRate(RATE);
        pool.m_vValues = frame(f.dPitch, f.vAmpl, recog.getWaveSize());
        double dLevel = 0, dStrength = 0, dPitch = 0;
        recog.analyze(&pool, 0, dLevel, dStrength, dPitch, 0, nullptr);
        const Reference r = computeReference(*recog.getSpectrum());

        // The recogniser's intermediate results: the overtone profiles and,
        // as the lengths of the scaled profiles, the scores.
        std::vector<COTStruct> vOT, vScaled;
        recog.getOTProfile(0, false, vOT);
        recog.getOTProfile(0, true, vScaled);
        expectClose(flatten(vOT), flatten(r.vOT), "coarse overtone profile");
        expectClose(lengths(vScaled), r.vCoarse, "coarse scores");
        EXPECT_NEAR(recog.getOTFormat(1)->getBasePitch(), r.dFineBase, 1e-9) << "fine grid";
        recog.getOTProfile(1, false, vOT);
        recog.getOTProfile(1, true, vScaled);
        expectClose(flatten(vOT), flatten(r.vFine), "fine rows");
        expectClose(lengths(vScaled), r.vFineScore, "fine scores");
        EXPECT_NEAR(dPitch, r.dPitch, 1e-9);
        EXPECT_NEAR(dStrength, r.dStrength, 1e-9);

        // The formulas' results for this frame, written out.
        EXPECT_EQ(r.o, f.o);
        EXPECT_EQ(r.e, f.e);
        EXPECT_EQ(r.h, f.h);
        EXPECT_NEAR(r.vCoarse[size_t(r.o)], f.dCoarse, 1e-8);
        EXPECT_NEAR(r.vFineScore[size_t(r.h)], f.dFine, 1e-8);
        EXPECT_NEAR(r.dPitch, f.dPitch0, 1e-9);
        EXPECT_NEAR(r.dStrength, f.dStrength, 1e-8);
    }
}
