// The kernel: post-processing of a sung ten-minute take (60 000 pitch
// samples), rating 500 target tones against it, and the kernel's
// construction plus init with a silent sound layer.
#include "BenchKernelTools.h"
#include "SongDoc.h"
#include "WavePool.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

const double TAKE_SECS = 600.0;
const int NUM_TONES = 500;

// A sung melody: 500 target tones of 1.2 s, each sung with a slight
// vibrato and noise, a short breath between tones (below the threshold) and
// now and then an octave error of the recogniser.
void fillTake(CSongDoc& doc)
{
    doc.m_nPractMode = CSongDoc::MODE_SPEC;
    doc.setDocDuration(CSongDoc::MODE_SPEC, TAKE_SECS);
    doc.m_vSpToneStart.clear();
    doc.m_vSpToneEnd.clear();
    doc.m_vSpTonePitch.clear();
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> step(-4, 4);
    int nPitch = 62;
    for (int i = 0; i < NUM_TONES; ++i) {
        doc.m_vSpToneStart.push_back(i * 1.2);
        doc.m_vSpToneEnd.push_back(i * 1.2 + 1.2);
        nPitch = std::max(55, std::min(72, nPitch + step(rng)));
        doc.m_vSpTonePitch.push_back(nPitch);
    }
    doc.updateSongSampleSpToneTable();
    doc.m_vvRecs[1][0] = doc.createRecording(QString(), CSongDoc::MODE_SPEC);
    doc.m_nCurrRec[1] = 0;
    std::vector<CSongSample>& v = doc.m_vvRecs[1][0]->m_vSongSamples;
    std::normal_distribution<float> noise(0.0f, 0.08f);
    std::uniform_int_distribution<int> octaveError(0, 199);
    for (size_t i = 0; i < v.size(); ++i) {
        const int nTone = std::min(NUM_TONES - 1, int(i / 120));
        const int nInTone = int(i % 120);
        CSongSample& s = v[i];
        s.m_bAboveThr = nInTone >= 8;
        double p = doc.m_vSpTonePitch[size_t(nTone)] + 0.15 * std::sin(nInTone * 0.35) + noise(rng);
        if (octaveError(rng) == 0)
            p += 12.0;
        s.m_fPitch = float(p);
    }
}

struct Fixture
{
    CBenchStore store;
    std::unique_ptr<CKernel> pKernel;
    Fixture()
    {
        pKernel.reset(new CKernel(QStringLiteral(SORVANTA_MODULE_DIR)));
        pKernel->init();
        fillTake(*pKernel->getDoc());
    }
};

void BM_CalcSongSampleAll(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state)
        f.pKernel->calcSongSampleAll(-1, -1);
    state.SetItemsProcessed(state.iterations() * int64_t(f.pKernel->getDoc()->m_nNumSongSamples[1]));
}
BENCHMARK(BM_CalcSongSampleAll)->Unit(benchmark::kMillisecond);

void BM_RateAllTones(benchmark::State& state)
{
    Fixture f;
    f.pKernel->calcSongSampleAll(-1, -1);
    for (auto _ : state) {
        f.pKernel->calcSpToneRating(-1);
        f.pKernel->adaptDocRating();
    }
    state.SetItemsProcessed(state.iterations() * NUM_TONES);
}
BENCHMARK(BM_RateAllTones)->Unit(benchmark::kMillisecond);

void BM_KernelConstructAndInit(benchmark::State& state)
{
    CBenchStore store;
    for (auto _ : state) {
        CKernel kernel(QStringLiteral(SORVANTA_MODULE_DIR));
        kernel.init();
    }
}
BENCHMARK(BM_KernelConstructAndInit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
