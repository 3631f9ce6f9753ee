// Saving and loading a project with a ten-minute free-practice recording:
// 60 000 analysed pitch samples (each with ten harmonic amplitudes) and
// 13.2 million audio samples of a sung tone with breath noise (argument 1)
// or of silence (argument 0), through a file in the temporary folder.
#include "Archive.h"
#include "SongDoc.h"
#include "WavePool.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

const double RECORDING_SECS = 600.0;

// bSung false: the audio stays silent (stored as one run), which tells the
// pitch curve's share from the audio's.
std::unique_ptr<CSongDoc> makeDocument(bool bSung)
{
    auto pDoc = std::make_unique<CSongDoc>();
    pDoc->setDocDuration(0, RECORDING_SECS);
    pDoc->m_vvRecs[0][0] = pDoc->createRecording(QString(), 0);
    CSongRecording& rec = *pDoc->m_vvRecs[0][0];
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
        s.m_bValid = s.m_bAboveThr = true;
        s.m_fCorrPitch = s.m_fSmPitch = s.m_fPitch;
        s.m_nDiscrPitch = s.m_nCurrDiscrPitch = short(std::lround(s.m_fPitch));
    }
    if (bSung)
        rec.growAudio(rec.getAudioLength());
    std::vector<float>& audio = rec.m_pWavePool->m_vValues;
    for (size_t i = 0; bSung && i < audio.size(); ++i)
        audio[i] = float(0.3 * std::sin(double(i) * 0.0627)) + noise(rng);
    return pDoc;
}

struct ProjectFile
{
    QTemporaryDir dir;
    QString sPath = dir.filePath("project.body");

    void save(CSongDoc& doc) const
    {
        QFile f(sPath);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QDataStream stream(&f);
        stream.setVersion(QDataStream::Qt_4_8); // version 12
        CArchive ar(&stream, true, true);
        doc.serialize(ar);
    }

    bool load(CSongDoc& doc) const
    {
        QFile f(sPath);
        f.open(QIODevice::ReadOnly);
        QDataStream stream(&f);
        stream.setVersion(QDataStream::Qt_4_8);
        CArchive ar(&stream, false, true);
        return doc.serialize(ar);
    }
};

void BM_SaveProjectTenMinutes(benchmark::State& state)
{
    const std::unique_ptr<CSongDoc> pDoc = makeDocument(state.range(0) != 0);
    ProjectFile file;
    for (auto _ : state)
        file.save(*pDoc);
    state.counters["MB"] = double(QFile(file.sPath).size()) / 1e6;
}
BENCHMARK(BM_SaveProjectTenMinutes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_LoadProjectTenMinutes(benchmark::State& state)
{
    const std::unique_ptr<CSongDoc> pDoc = makeDocument(state.range(0) != 0);
    ProjectFile file;
    file.save(*pDoc);
    CSongDoc doc;
    for (auto _ : state) {
        if (!file.load(doc))
            state.SkipWithError("body refused");
    }
}
BENCHMARK(BM_LoadProjectTenMinutes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A new document (what the kernel's start and every "new" build): its one
// minute of free practice and its template take, nothing recorded yet.
void BM_NewDocument(benchmark::State& state)
{
    for (auto _ : state) {
        CSongDoc doc;
        benchmark::DoNotOptimize(doc.m_vvRecs.data());
    }
}
BENCHMARK(BM_NewDocument)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
