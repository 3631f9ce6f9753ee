// The kernel's project files and template adoption: opening a project with
// a sung ten-minute free-practice take (60 000 pitch samples with ten
// harmonic amplitudes each, 13.2 million audio samples) through the kernel
// (read, check, rebuild tones and ratings), saving it, and adopting the
// import of the largest score of the shared test data; and how soon a
// stored count that the bytes behind it cannot back is refused.
#include "Archive.h"
#include "BenchKernelTools.h"
#include "MusicChord.h"
#include "SongDoc.h"
#include "SpecImport.h"
#include "WavePool.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

void singTenMinutes(CSongDoc& doc)
{
    doc.m_nPractMode = CSongDoc::MODE_FREE;
    doc.setDocDuration(CSongDoc::MODE_FREE, 600.0);
    doc.m_vvRecs[0].clear();
    doc.m_vvRecs[0].push_back(doc.createRecording(QString(), CSongDoc::MODE_FREE));
    doc.m_nCurrRec[0] = 0;
    CSongRecording& rec = *doc.m_vvRecs[0][0];
    std::mt19937 rng(7);
    std::normal_distribution<float> noise(0.0f, 0.01f);
    for (size_t i = 0; i < rec.m_vSongSamples.size(); ++i) {
        CSongSample& s = rec.m_vSongSamples[i];
        s.m_fLevel = 0.1f + noise(rng);
        s.m_fStrength = 0.8f;
        s.m_fPitch = float(60.0 + 5.0 * std::sin(double(i) * 0.001) + noise(rng));
        s.m_vOtAmpl.resize(10);
        for (size_t h = 0; h < s.m_vOtAmpl.size(); ++h)
            s.m_vOtAmpl[h] = float(1.0 / double(h + 1)) + noise(rng);
        s.m_bAboveThr = true;
    }
    rec.growAudio(rec.getAudioLength());
    std::vector<float>& audio = rec.m_pWavePool->m_vValues;
    for (size_t i = 0; i < audio.size(); ++i)
        audio[i] = float(0.3 * std::sin(double(i) * 0.0627)) + noise(rng);
}

struct KernelWithTake
{
    CBenchStore store;
    QTemporaryDir dir;
    QString sPath = dir.filePath("take.sorvt");
    std::unique_ptr<CKernel> pKernel;
    KernelWithTake()
    {
        pKernel.reset(new CKernel(QStringLiteral(SORVANTA_MODULE_DIR)));
        pKernel->init();
        singTenMinutes(*pKernel->getDoc());
        pKernel->calcSongSampleAll(-1, -1);
        pKernel->fileSave(sPath);
    }
};

void BM_KernelFileOpenTenMinutes(benchmark::State& state)
{
    KernelWithTake k;
    for (auto _ : state) {
        if (!k.pKernel->fileOpen(k.sPath, nullptr))
            state.SkipWithError("refused");
    }
    state.counters["MB"] = double(QFile(k.sPath).size()) / 1e6;
}
BENCHMARK(BM_KernelFileOpenTenMinutes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_KernelFileSaveTenMinutes(benchmark::State& state)
{
    KernelWithTake k;
    for (auto _ : state) {
        if (!k.pKernel->fileSave(k.sPath))
            state.SkipWithError("not saved");
    }
}
BENCHMARK(BM_KernelFileSaveTenMinutes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_KernelAdoptLargestScore(benchmark::State& state)
{
    CBenchStore store;
    CKernel kernel(QStringLiteral(SORVANTA_MODULE_DIR));
    kernel.init();
    QTemporaryDir dir;
    const QString sCopy = dir.filePath("largest.mir");
    QFile::copy(QStringLiteral(SORVANTA_TESTDATA_DIR "/musicxml/BWV_67.07_FB.musicxml"), sCopy);
    CSpecImport im(kernel.getTonaris());
    if (!im.doImport(sCopy, 1, CTonarisFlags())) {
        state.SkipWithError("import failed");
        return;
    }
    for (auto _ : state)
        kernel.importSpec(&im, 0, 1, nullptr);
    state.counters["voices"] = double(im.m_vVoiceNames.size());
    state.counters["tones"] = double(kernel.getDoc()->m_vSpToneStart.size());
}
BENCHMARK(BM_KernelAdoptLargestScore)->Unit(benchmark::kMillisecond);

// A chord count of four million over four MB of zeros: refused at the count
// (the suite checks where reading stops; this is how long it takes).
void BM_ReadChordCountBomb(benchmark::State& state)
{
    const int nBytes = 4 * 1024 * 1024;
    QByteArray ba;
    {
        QDataStream st(&ba, QIODevice::WriteOnly);
        st.setByteOrder(QDataStream::LittleEndian);
        st << qint32(nBytes);
    }
    ba.append(QByteArray(nBytes, '\0'));
    for (auto _ : state) {
        QDataStream st(ba);
        CArchive ar(&st, false, true);
        std::vector<CMusicChord> v;
        serializeVecSer(ar, v);
        benchmark::DoNotOptimize(v.size());
    }
}
BENCHMARK(BM_ReadChordCountBomb)->Unit(benchmark::kMicrosecond);

} // namespace
