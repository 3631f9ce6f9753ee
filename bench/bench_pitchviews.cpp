// Paint cost of the views beside the practice plane (headless): the
// magnifier at 220 x 220 over a sung template, the overtone view (600 x 200)
// with its cached background, and the pitch meter at 220 x 136.
#include "../tests/common/FakeGuiHub.h"
#include "BenchKernelTools.h"
#include "Kernel.h"
#include "MagnifierWidget.h"
#include "OvertoneView.h"
#include "OvertoneWidget.h"
#include "PitchWidget.h"
#include "ScrollZoomWidget.h"
#include "SongDoc.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <climits>
#include <cmath>
#include <memory>
#include <set>

namespace {

// The coordinator's test stand-in: a rated pitch 64 and a wide window.
class CBenchHub : public CFakeGuiHub
{
public:
    CBenchHub()
    {
        m_nPitch = 64;
        m_nRating = 0;
        m_nCentralWidth = 1200;
    }
    ScrollZoomWidget& m_y = m_yBar;
};

// A template of quarters wandering over an octave, sung with vibrato and a
// vowel's partials, rated.
void makeDoc(CSongDoc& doc)
{
    const int steps[8] = {60, 62, 64, 65, 67, 65, 64, 62};
    // The set sorts the start and end times and drops duplicates, so samples enter the map in
    // rising time order, one per time.
    std::set<double> times;
    std::vector<std::pair<double, int>> notes;
    for (int i = 0; i < 120; ++i) {
        notes.push_back({i * 0.25, steps[i % 8]});
        times.insert(i * 0.25);
        // Each note sounds for 0.24 s of its 0.25 s slot, which leaves a 10 ms gap before the next
        // one starts.
        times.insert(i * 0.25 + 0.24);
    }
    CMidiSampleMap map;
    for (double t : times) {
        CMidiSample sample;
        std::vector<int> vel(128, 0), id(128, 0);
        for (size_t k = 0; k < notes.size(); ++k) {
            // The interval is half open: at 0.24 note 0 no longer matches and note 1 starts at
            // 0.25, so that sample holds only zeros and ends the tone. Ids are k + 1, which keeps
            // 0 for "no note".
            if (notes[k].first <= t && t < notes[k].first + 0.24) {
                vel[size_t(notes[k].second)] = 80;
                id[size_t(notes[k].second)] = int(k) + 1;
            }
        }
        sample.setComplNoteVec(vel, id);
        map.addSample(t, sample);
    }
    doc.newDoc(nullptr, nullptr);
    doc.m_tempoMap = CTempoMap(2.0);
    doc.m_vVoiceMaps.assign(1, map);
    doc.m_bSpecLoaded = true;
    doc.setDocDuration(CSongDoc::MODE_SPEC, doc.calcSpecDocDuration());
    doc.m_vvRecs[CSongDoc::MODE_SPEC].clear();
    doc.m_vvRecs[CSongDoc::MODE_SPEC].push_back(doc.createRecording(QString(), CSongDoc::MODE_SPEC));
    doc.m_nPractMode = CSongDoc::MODE_SPEC;
    doc.setSpTonesFromMidiVoice(0, 1);
    doc.buildSpChords(nullptr);
    const double a[12] = {1.0, 0.55, 0.7, 0.35, 0.2, 0.3, 0.12, 0.08, 0.1, 0.05, 0.03, 0.02};
    std::vector<CSongSample>& v = doc.getRec()->m_vSongSamples;
    for (size_t i = 0; i < v.size(); ++i) {
        // Time at the middle of a 10 ms sample: index 0 gives 0.005 s, and index 24 gives 0.245 s,
        // in the gap after the first note.
        const double t = (i + 0.5) / 100;
        const int k = doc.getSpToneFromTime(t);
        CSongSample& s = v[i];
        // Between tones the sample stays as it was created; a negative k must not reach the size_t
        // cast below.
        if (k < 0)
            continue;
        // The vibrato swings by 0.15 around the tone's pitch, so a tone at 60 stays within 59.85
        // to 60.15 and the rounding below still gives 60.
        const double p = doc.m_vSpTonePitch[size_t(k)] + 0.15 * std::sin(2 * M_PI * 5.5 * t);
        s.m_bValid = true;
        s.m_fPitch = s.m_fCorrPitch = s.m_fSmPitch = float(p);
        s.m_nDiscrPitch = s.m_nCurrDiscrPitch = short(std::lround(p));
        for (double x : a)
            s.m_vOtAmpl.push_back(float(0.01 * x));
    }
}

struct CBench
{
    // Declared first, so it is built before the kernel and destroyed after it; the hub, declared
    // last, goes first.
    CBenchStore store;
    std::unique_ptr<CKernel> pKernel;
    CBenchHub hub;

    CBench()
    {
        pKernel.reset(new CKernel(QStringLiteral(SORVANTA_MODULE_DIR)));
        pKernel->init();
        makeDoc(*pKernel->getDoc());
        // Rates the samples makeDoc has just written, so it has to follow that call.
        pKernel->calcSpToneRating(-1);
        // Taken as seconds, 10.1 lies inside note 40, which runs from 10.0 to 10.24 at step 60.
        pKernel->setMouseCursor(10.1);
    }
};

CBench* s_pBench = nullptr; // made by main, so that it ends before the application

// The image is allocated once and painted over in each pass, so neither its allocation nor the
// first render counts in the measured time.
void renderLoop(benchmark::State& state, QWidget* pWidget)
{
    QImage img(pWidget->size(), QImage::Format_ARGB32_Premultiplied);
    pWidget->render(&img); // builds the cached pictures
    for (auto _ : state) {
        pWidget->render(&img);
        benchmark::DoNotOptimize(img.bits());
    }
}

} // namespace

static void BM_MagnifierRepaint220(benchmark::State& state)
{
    MagnifierWidget w(&s_pBench->hub);
    w.resize(220, 220);
    w.on_update();
    renderLoop(state, &w);
}
BENCHMARK(BM_MagnifierRepaint220)->Unit(benchmark::kMicrosecond);

static void BM_OvertoneViewRepaint(benchmark::State& state)
{
    OvertoneWidget w(&s_pBench->hub);
    w.resize(610, 280);
    w.on_update();
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    w.render(&img); // lays the children out
    OvertoneView* pView = w.getView();
    // The view's size comes from the parent's layout, not from a resize here, so the counters
    // report the area really painted.
    state.counters["width"] = pView->width();
    state.counters["height"] = pView->height();
    renderLoop(state, pView);
}
BENCHMARK(BM_OvertoneViewRepaint)->Unit(benchmark::kMicrosecond);

static void BM_MeterRepaint(benchmark::State& state)
{
    PitchWidget w(&s_pBench->hub);
    w.resize(220, 136);
    w.on_update();
    renderLoop(state, &w);
}
BENCHMARK(BM_MeterRepaint)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // QApplication chooses its platform plugin while it is constructed, so the default must be set
    // before; a value from the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    s_pBench = new CBench;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    delete s_pBench;
    return 0;
}
