#include "ExampleTake.h"

#include "ConfigSound.h"
#include "FluidSynthOut.h"
#include "Kernel.h"
#include "NumTools.h"
#include "PitchRecog.h"
#include "SineGen.h"
#include "SongDoc.h"
#include "SongRecording.h"
#include "SpecImport.h"
#include "TonarisFlags.h"
#include "WavePool.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace {

const int RATE = CSongRecording::SAMPLE_RATE;
const int VOICE_PROGRAM = 53; // General MIDI "Voice Oohs"

struct CSungNote
{
    double dOn, dOff; // s
    int nKey;
    double dCents; // intonation error
};

// The singer: every target tone, a little late, released a little early,
// off by a few cents, now and then unsure (30 to 45 cents off) and once in a
// while a semitone wrong, with a slight vibrato.
std::vector<CSungNote> singTones(const CSongDoc& doc, unsigned nSeed)
{
    std::mt19937 gen(nSeed);
    std::uniform_real_distribution<double> late(0.02, 0.07), unsure(30.0, 45.0);
    std::normal_distribution<double> cents(0.0, 9.0);
    std::uniform_int_distribution<int> dice(0, 119);
    std::vector<CSungNote> v;
    for (size_t t = 0; t < doc.m_vSpTonePitch.size(); ++t) {
        const double d0 = doc.m_vSpToneStart[t], d1 = doc.m_vSpToneEnd[t];
        double c = std::clamp(cents(gen), -22.0, 22.0);
        int nKey = doc.m_vSpTonePitch[t];
        const int nDice = dice(gen);
        if (nDice < 15)
            c = c < 0 ? -unsure(gen) : unsure(gen);
        else if (nDice < 23)
            nKey += c < 0 ? -1 : 1;
        const double dOn = d0 + late(gen) * std::min(1.0, d1 - d0);
        v.push_back({dOn, std::max(dOn + 0.05, d1 - 0.04), nKey, c});
    }
    return v;
}

// Renders the notes one after the other on channel 0, each with its pitch
// bend (the synthesizer's default range of 2 semitones) and a vibrato of
// +-15 cents at 5 Hz that sets in after 0.3 s.
bool renderSinger(const std::vector<CSungNote>& notes, int nTotal, std::vector<float>& out, QString& sErr)
{
    CFluidSynthOut synth;
    if (!synth.openOffline(RATE)) {
        sErr = synth.getLastError();
        return false;
    }
    synth.sendEvent({0xC0, VOICE_PROGRAM});
    out.assign(size_t(nTotal), 0.0f);
    const int nBlock = 64;
    std::vector<float> vL(nBlock), vR(nBlock);
    size_t n = 0;
    int nOn = -1;
    for (int nPos = 0; nPos < nTotal; nPos += nBlock) {
        const double t = double(nPos) / RATE;
        if (nOn >= 0 && t >= notes[size_t(nOn)].dOff) {
            synth.sendEvent({0x80, (unsigned char)notes[size_t(nOn)].nKey, 0});
            nOn = -1;
        }
        if (nOn < 0 && n < notes.size() && t >= notes[n].dOn)
            nOn = int(n++);
        if (nOn >= 0) {
            const CSungNote& s = notes[size_t(nOn)];
            const double dAge = t - s.dOn;
            const double dVib =
                dAge > 0.3 ? 15.0 * std::min(1.0, (dAge - 0.3) / 0.3) * std::sin(2 * M_PI * 5.0 * dAge) : 0.0;
            const int nBend = std::clamp(int(std::lround(8192.0 + (s.dCents + dVib) / 200.0 * 8192.0)), 0, 16383);
            synth.sendEvent({0xE0, (unsigned char)(nBend & 0x7f), (unsigned char)(nBend >> 7)});
            if (dAge < double(nBlock) / RATE)
                synth.sendEvent({0x90, (unsigned char)s.nKey, 96});
        }
        const int k = std::min(nBlock, nTotal - nPos);
        if (!synth.renderFloat(k, vL.data(), vR.data())) {
            sErr = synth.getLastError();
            return false;
        }
        for (int i = 0; i < k; ++i)
            out[size_t(nPos + i)] = 0.5f * (vL[size_t(i)] + vR[size_t(i)]);
    }
    float fMax = 0.0f;
    for (float f : out)
        fMax = std::max(fMax, std::fabs(f));
    for (float& f : out)
        f *= 0.5f / std::max(fMax, 1e-6f);
    return true;
}

// What the live intake writes for each step, with the analysis window
// centred on the step's time, then the kernel's post-processing and rating.
void analyseTake(CKernel& kernel, CSongRecording& rec, double dThresholdRms)
{
    const CSongDoc& doc = *kernel.getDoc();
    CPitchRecog recog;
    recog.init(RATE, 0.0, 0.05, 0.01, doc.m_dStdPitchFrq, doc.m_recogSett.m_nRecogPitchLow,
               doc.m_recogSett.m_nRecogPitchHigh);
    const int nWave = recog.getWaveSize();
    const double dOffset = recog.getAnalyzeOffset();
    CWavePool& pool = *rec.m_pWavePool;
    for (size_t e = 0; e < rec.m_vSongSamples.size(); ++e) {
        const int d = int(std::lround((CKernel::songSampleIndToTime(int(e)) - dOffset) * RATE));
        if (d < 0 || d + nWave > pool.getSize())
            continue;
        double dLevel = 0.0, dStrength = 0.0, dPitch = 0.0;
        CSongSample& x = rec.m_vSongSamples[e];
        recog.analyze(&pool, d, dLevel, dStrength, dPitch, 11025, &x.m_vOtAmpl);
        x.m_fLevel = float(dLevel);
        x.m_fStrength = float(dStrength);
        x.m_fPitch = float(limitFmodValue(dPitch, 20.5, 108.5, 12.0));
        x.m_bInterpolated = false;
        x.m_bAboveThr = dStrength > dThresholdRms;
    }
    kernel.calcSongSampleAll(-1, -1);
    kernel.calcSpToneRating(-1);
    kernel.adaptDocRating();
    kernel.adaptRecOctAuto();
}

} // namespace

bool makeExampleTake(CKernel& kernel, const QString& sTemplate, unsigned nSeed, QString& sErr)
{
    CSpecImport im(kernel.getTonaris());
    if (!im.doImport(sTemplate, 1, CTonarisFlags())) {
        sErr = im.getLastError();
        return false;
    }
    kernel.fileNew();
    kernel.importSpec(&im, 0, 1, nullptr);
    CSongDoc& doc = *kernel.getDoc();
    CSongRecording* pRec = doc.getRec();
    if (doc.m_nPractMode != CSongDoc::MODE_SPEC || !pRec || doc.m_vSpTonePitch.empty()) {
        sErr = QStringLiteral("the template holds no tones to sing");
        return false;
    }
    // The pitch window centred on the tones, as the import in the window does.
    doc.m_guiValues.m_dYPos[CSongDoc::MODE_SPEC] =
        std::accumulate(doc.m_vSpTonePitch.begin(), doc.m_vSpTonePitch.end(), 0.0) / double(doc.m_vSpTonePitch.size());

    std::vector<float> vAudio;
    if (!renderSinger(singTones(doc, nSeed), doc.m_nNumRecordSamples[CSongDoc::MODE_SPEC], vAudio, sErr))
        return false;
    pRec->m_pWavePool->m_vValues = vAudio;
    analyseTake(kernel, *pRec, levelValueToRms(kernel.getConfigSound()->m_dWaveInThreshold));
    return true;
}
