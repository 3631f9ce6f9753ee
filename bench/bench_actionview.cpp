// Paint cost of the main practice view (1600 x 900, headless) over a
// five-minute template with lyrics and a sung, rated take: a blank widget of
// the same size rendered as the reference, a full repaint zoomed to the
// whole take and at the template mode's default zoom, the strip that new
// samples repaint, the keyboard tile, and the GUI thread's work while
// recording at 100 updates a second with continuous following. The view
// alone; scripts/bench.sh recording measures the whole window.
#include "../tests/common/FakeGuiHub.h"
#include "ActionWidget.h"
#include "BenchKernelTools.h"
#include "Kernel.h"
#include "ScrollZoomWidget.h"
#include "SongDoc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontDatabase>
#include <QImage>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <set>

namespace {

const QSize VIEW_SIZE(1600, 900);
const double TAKE_SECS = 300.0;

// The coordinator's test stand-in, its bars under the benchmark's names.
class CBenchHub : public CFakeGuiHub
{
public:
    ScrollZoomWidget& m_x = m_xBar;
    ScrollZoomWidget& m_y = m_yBar;
};

CMidiSampleMap buildMap(const std::vector<std::pair<double, int>>& notes, double dLen)
{
    std::set<double> times;
    for (const auto& n : notes) {
        times.insert(n.first);
        times.insert(n.first + dLen);
    }
    CMidiSampleMap map;
    for (double t : times) {
        CMidiSample sample;
        std::vector<int> vel(128, 0), id(128, 0);
        for (size_t k = 0; k < notes.size(); ++k) {
            if (notes[k].first <= t && t < notes[k].first + dLen) {
                vel[size_t(notes[k].second)] = 80;
                id[size_t(notes[k].second)] = int(k) + 1;
            }
        }
        sample.setComplNoteVec(vel, id);
        map.addSample(t, sample);
    }
    return map;
}

// Five minutes of quarters (0.5 s each) wandering over an octave, a syllable
// on each, sung with vibrato over the whole take and rated.
void makeDoc(CSongDoc& doc)
{
    const int nNotes = int(TAKE_SECS / 0.5);
    std::vector<std::pair<double, int>> notes;
    CMidiLyricTab lyrics;
    const int steps[8] = {60, 62, 64, 65, 67, 65, 64, 62};
    for (int i = 0; i < nNotes; ++i) {
        notes.push_back({i * 0.25, steps[i % 8] + (i / 32) % 2 * 2});
        lyrics.append(i * 0.25, i % 3 == 0 ? "la-" : i % 3 == 1 ? "li" : "lu_");
    }
    doc.newDoc(nullptr, nullptr);
    doc.m_tempoMap = CTempoMap(2.0);
    doc.m_vVoiceMaps.assign(1, buildMap(notes, 0.24));
    doc.m_vVoiceLyrics.assign(1, lyrics);
    doc.m_bHasLyrics = true;
    doc.m_bSpecLoaded = true;
    doc.setDocDuration(CSongDoc::MODE_SPEC, doc.calcSpecDocDuration());
    doc.m_vvRecs[CSongDoc::MODE_SPEC].clear();
    doc.m_vvRecs[CSongDoc::MODE_SPEC].push_back(doc.createRecording(QString(), CSongDoc::MODE_SPEC));
    doc.m_nPractMode = CSongDoc::MODE_SPEC;
    doc.setSpTonesFromMidiVoice(0, 1);
    doc.buildSpChords(nullptr);
    doc.buildSpLyrics();
    doc.m_displaySett[1].scoreRating = CDisplaySettings::RATING_GRADIENT;
}

void sing(CSongDoc& doc, int i0, int i1)
{
    std::vector<CSongSample>& v = doc.getRec()->m_vSongSamples;
    for (int i = i0; i <= i1 && i < int(v.size()); ++i) {
        const double t = (i + 0.5) / 100;
        const int k = doc.getSpToneFromTime(t);
        CSongSample& s = v[size_t(i)];
        if (k < 0) {
            s.m_bValid = false;
            continue;
        }
        const double p = doc.m_vSpTonePitch[size_t(k)] + 0.15 * std::sin(2 * M_PI * 5.5 * t) + (k % 5 == 0 ? 0.4 : 0);
        s.m_bValid = true;
        s.m_fPitch = s.m_fCorrPitch = s.m_fSmPitch = float(p);
        s.m_nDiscrPitch = s.m_nCurrDiscrPitch = short(std::lround(p));
    }
}

// One kernel, document and shown view for the whole run.
struct CBenchView
{
    CBenchStore store;
    std::unique_ptr<CKernel> pKernel;
    CBenchHub hub;
    std::unique_ptr<ActionWidget> pView;

    CBenchView()
    {
        QFontDatabase::addApplicationFont(QStringLiteral(SORVANTA_MODULE_DIR "/font/miradon3.ttf"));
        pKernel.reset(new CKernel(QStringLiteral(SORVANTA_MODULE_DIR)));
        pKernel->init();
        CSongDoc& doc = *pKernel->getDoc();
        makeDoc(doc);
        sing(doc, 0, int(doc.getRec()->m_vSongSamples.size()) - 1);
        pKernel->calcSpToneRating(-1);
        hub.m_x.setMaxZoomF(500, false);
        hub.m_y.setOrientation(Qt::Vertical);
        hub.m_y.setMaxZoomF(100, false);
        hub.m_x.setTotalX(0, doc.m_dDocDur[1], false);
        hub.m_y.setTotalX(108.5, 20.5, true);
        // Continuous following: the template mode's page-turn mark below one half.
        QSettings().setValue("gui/pageTurnF1", 0.3);
        pView.reset(new ActionWidget(&hub));
        QObject::connect(pKernel.get(), &CKernel::si_playCursorUpdate, pView.get(), &ActionWidget::on_playCursorUpdate);
        QObject::connect(&hub.m_x, &ScrollZoomWidget::si_update, pView.get(), &ActionWidget::on_scrollZoomUpdate);
        QObject::connect(&hub.m_y, &ScrollZoomWidget::si_update, pView.get(), &ActionWidget::on_scrollZoomUpdate);
        pView->resize(VIEW_SIZE);
        pView->show();
        // Offscreen the view is exposed at once; otherwise the times below
        // would be those of a view that paints nothing.
        if (!QTest::qWaitForWindowExposed(pView.get()))
            std::fprintf(stderr, "bench_actionview: the view was not shown on the screen\n");
        flush();
    }
    // The template mode's default zoom: 180 pixels a second, 15 a semitone
    // about 69.8.
    void defaultZoom(double t0 = 60)
    {
        hub.m_x.setScrollZoom(t0, 180);
        hub.m_y.setScrollZoom12(69.8, 15);
    }
    static void flush()
    {
        for (int i = 0; i < 2; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
};

CBenchView* s_pBench = nullptr; // made by main, so that it ends before the application

CBenchView& bench()
{
    return *s_pBench;
}

// With SORVANTA_BENCH_PNG set to a folder, each case's picture is written
// there as <name>.png, so that pictures before and after a change of the
// paint code can be compared.
void savePicture(const QImage& img, const char* pName)
{
    const QString sDir = qEnvironmentVariable("SORVANTA_BENCH_PNG");
    if (!sDir.isEmpty())
        img.save(sDir + '/' + pName + ".png");
}

void renderLoop(benchmark::State& state, const QRegion& region, const char* pName)
{
    ActionWidget* pView = bench().pView.get();
    QImage img(VIEW_SIZE, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    pView->render(&img, QPoint(), region); // builds the background tile
    savePicture(img, pName);
    for (auto _ : state) {
        pView->render(&img, QPoint(), region);
        benchmark::DoNotOptimize(img.bits());
    }
}

} // namespace

// The reference: a plain widget of the same size rendered the same way.
static void BM_BlankRender(benchmark::State& state)
{
    QWidget blank;
    blank.resize(VIEW_SIZE);
    QImage img(VIEW_SIZE, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        blank.render(&img, QPoint(), QRegion(QRect(QPoint(0, 0), VIEW_SIZE)));
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_BlankRender)->Unit(benchmark::kMillisecond);

static void BM_FullRepaintWholeTake(benchmark::State& state)
{
    bench().hub.m_x.setScrollZoomArea(0, TAKE_SECS, false);
    bench().hub.m_y.setScrollZoom12(69.8, 15);
    renderLoop(state, QRegion(QRect(QPoint(0, 0), VIEW_SIZE)), "whole_take");
}
BENCHMARK(BM_FullRepaintWholeTake)->Unit(benchmark::kMillisecond);

// The first paint after a change of state: the time zoom alternates by one
// pixel's worth, so that nothing kept for the axes of the last paint holds.
static void BM_FullRepaintWholeTakeAfterZoom(benchmark::State& state)
{
    ScrollZoomWidget& X = bench().hub.m_x;
    bench().hub.m_y.setScrollZoom12(69.8, 15);
    ActionWidget* pView = bench().pView.get();
    QImage img(VIEW_SIZE, QImage::Format_ARGB32_Premultiplied);
    const double dPixel = TAKE_SECS / VIEW_SIZE.width();
    int n = 0;
    for (auto _ : state) {
        X.setScrollZoomArea(0, TAKE_SECS - (n++ % 2) * dPixel, false);
        pView->render(&img, QPoint(), QRegion(QRect(QPoint(0, 0), VIEW_SIZE)));
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_FullRepaintWholeTakeAfterZoom)->Unit(benchmark::kMillisecond);

// A full repaint while the take grows: each paint follows a new sample, so
// that nothing kept for the samples of the last paint holds; the axes stay.
static void BM_FullRepaintWholeTakeNewSample(benchmark::State& state)
{
    bench().hub.m_x.setScrollZoomArea(0, TAKE_SECS, false);
    bench().hub.m_y.setScrollZoom12(69.8, 15);
    ActionWidget* pView = bench().pView.get();
    QImage img(VIEW_SIZE, QImage::Format_ARGB32_Premultiplied);
    int i = 1000;
    for (auto _ : state) {
        pView->on_songSampleUpdate(i, i);
        i = i < 29000 ? i + 1 : 1000;
        pView->render(&img, QPoint(), QRegion(QRect(QPoint(0, 0), VIEW_SIZE)));
        benchmark::DoNotOptimize(img.bits());
    }
    bench().flush();
}
BENCHMARK(BM_FullRepaintWholeTakeNewSample)->Unit(benchmark::kMillisecond);

static void BM_FullRepaintDefaultZoom(benchmark::State& state)
{
    bench().defaultZoom();
    renderLoop(state, QRegion(QRect(QPoint(0, 0), VIEW_SIZE)), "default_zoom");
}
BENCHMARK(BM_FullRepaintDefaultZoom)->Unit(benchmark::kMillisecond);

// New samples repaint a strip of about 120 columns (the samples' pixels and
// a margin of 31 on each side).
static void BM_StripRepaint120(benchmark::State& state)
{
    bench().defaultZoom();
    renderLoop(state, QRegion(QRect(800, 0, 120, VIEW_SIZE.height())), "strip");
}
BENCHMARK(BM_StripRepaint120)->Unit(benchmark::kMicrosecond);

// A pitch scroll by one pixel rebuilds the tile; the one-column repaint
// around it costs next to nothing.
static void BM_KeyboardTileRebuild(benchmark::State& state)
{
    bench().defaultZoom();
    ActionWidget* pView = bench().pView.get();
    ScrollZoomWidget& Y = bench().hub.m_y;
    QImage img(VIEW_SIZE, QImage::Format_ARGB32_Premultiplied);
    const QRegion column(QRect(0, 0, 1, VIEW_SIZE.height()));
    const double dStep = 1.0 / Y.zoomF();
    double dSign = 1;
    for (auto _ : state) {
        dSign = -dSign;
        Y.setX1(Y.x1() + dSign * dStep);
        pView->render(&img, QPoint(), column);
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_KeyboardTileRebuild)->Unit(benchmark::kMillisecond);

// One second of recording: 100 new samples and play-cursor moves, 10 ms
// apart in real time, with the view scrolling continuously (page-turn mark
// 0.3) and repainting on the GUI thread. The time per iteration is the GUI
// thread's CPU time in that second, so its share of one core.
static void BM_RecordingSecondContinuous(benchmark::State& state)
{
    CBenchView& b = bench();
    b.defaultZoom(100);
    ActionWidget* pView = b.pView.get();
    CKernel* k = b.pKernel.get();
    k->setPlayCursor(100);
    k->setSoundState(CKernel::SOUND_RECORD);
    b.flush();
    int i = 10000;
    for (auto _ : state) {
        timespec c0{}, c1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
        QEventLoop loop;
        QTimer step;
        step.setTimerType(Qt::PreciseTimer);
        int n = 0;
        QObject::connect(&step, &QTimer::timeout, [&]() {
            pView->on_songSampleUpdate(i, i);
            k->setPlayCursor((i + 0.5) / 100);
            ++i;
            if (++n == 100)
                loop.quit();
        });
        step.start(10);
        loop.exec();
        b.flush();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
        state.SetIterationTime(double(c1.tv_sec - c0.tv_sec) + (c1.tv_nsec - c0.tv_nsec) * 1e-9);
        if (i > 25000) {
            i = 10000;
            k->setSoundState(CKernel::SOUND_OFF);
            b.defaultZoom(100);
            k->setPlayCursor(100);
            k->setSoundState(CKernel::SOUND_RECORD);
            b.flush();
        }
    }
    k->setSoundState(CKernel::SOUND_OFF);
}
BENCHMARK(BM_RecordingSecondContinuous)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {

// With SORVANTA_BENCH_PNG set: the view's pictures over the settings that its
// paint code branches on (practice mode, a sung or an unsung take, curve
// intensity and smoothing, bands on and off) at five zooms, for comparing
// the paint code before and after a change pixel for pixel.
void saveVariantPictures()
{
    if (qEnvironmentVariable("SORVANTA_BENCH_PNG").isEmpty())
        return;
    CBenchView& b = bench();
    CSongDoc& doc = *b.pKernel->getDoc();
    ActionWidget* pView = b.pView.get();
    // The free practice mode gets a take of its own, sung as the template's.
    doc.setDocDuration(CSongDoc::MODE_FREE, TAKE_SECS);
    doc.m_vvRecs[CSongDoc::MODE_FREE].clear();
    doc.m_vvRecs[CSongDoc::MODE_FREE].push_back(doc.createRecording(QString(), CSongDoc::MODE_FREE));
    doc.m_nCurrRec[CSongDoc::MODE_FREE] = 0;
    const CDisplaySettings saved[2] = {doc.m_displaySett[0], doc.m_displaySett[1]};
    const int nSavedMode = doc.m_nPractMode;
    // The listening cursor on a tone, so that its highlight shows.
    b.pKernel->setMouseCursor(81.3);
    struct CZoom
    {
        const char* pName;
        double t0, t1, p0, dPitchZoom;
    };
    const CZoom zooms[] = {{"whole", 0, TAKE_SECS, 69.8, 15},
                           {"wholeless", 0, TAKE_SECS - TAKE_SECS / VIEW_SIZE.width(), 69.8, 15},
                           {"default", 60, 60 + VIEW_SIZE.width() / 180.0, 69.8, 15},
                           {"near", 80, 80 + VIEW_SIZE.width() / 500.0, 66, 40},
                           {"flat", 0, TAKE_SECS, 80, 5}};
    QImage img(VIEW_SIZE, QImage::Format_ARGB32_Premultiplied);
    for (int nMode = 0; nMode < 2; nMode++) {
        doc.m_nPractMode = nMode;
        for (int nSung = 0; nSung < 2; nSung++) {
            doc.m_vvRecs[size_t(nMode)][size_t(doc.m_nCurrRec[nMode])] = doc.createRecording(QString(), nMode);
            if (nSung)
                sing(doc, 0, int(doc.getRec()->m_vSongSamples.size()) - 1);
            b.pKernel->calcSpToneRating(-1);
            pView->on_update();
            for (int nIntens : {100, 50, 20}) {
                for (int nSmooth = 0; nSmooth < 4; nSmooth++) {
                    for (int nBands = 0; nBands < 2; nBands++) {
                        CDisplaySettings& sett = doc.m_displaySett[nMode];
                        sett = saved[nMode];
                        sett.songCurveIntens = nIntens;
                        sett.songCurveSmooth = std::min(nSmooth, 2);
                        sett.discrPitch = nBands == 0;
                        pView->on_showAlwaysSmoothedCurve(nSmooth == 3);
                        pView->on_displaySettUpdate();
                        for (const CZoom& z : zooms) {
                            b.hub.m_x.setScrollZoomArea(z.t0, z.t1, false);
                            b.hub.m_y.setScrollZoom12(z.p0, z.dPitchZoom);
                            img.fill(Qt::transparent);
                            pView->render(&img, QPoint(), QRegion(QRect(QPoint(0, 0), VIEW_SIZE)));
                            const QString sName = QString("var_m%1_s%2_i%3_c%4_b%5_%6")
                                                      .arg(nMode)
                                                      .arg(nSung)
                                                      .arg(nIntens)
                                                      .arg(nSmooth)
                                                      .arg(nBands)
                                                      .arg(z.pName);
                            savePicture(img, sName.toUtf8().constData());
                            // A strip as new samples repaint it: what the
                            // painter clips at its sides.
                            if (z.dPitchZoom == 15 && z.t0 == 60) {
                                img.fill(Qt::transparent);
                                pView->render(&img, QPoint(), QRegion(QRect(803, 0, 120, VIEW_SIZE.height())));
                                savePicture(img, (sName + "_strip").toUtf8().constData());
                            }
                        }
                    }
                }
            }
        }
    }
    // Back to the document the benchmarks paint.
    doc.m_displaySett[0] = saved[0];
    doc.m_displaySett[1] = saved[1];
    doc.m_nPractMode = nSavedMode;
    doc.m_vvRecs[1][size_t(doc.m_nCurrRec[1])] = doc.createRecording(QString(), 1);
    sing(doc, 0, int(doc.getRec()->m_vSongSamples.size()) - 1);
    b.pKernel->calcSpToneRating(-1);
    pView->on_showAlwaysSmoothedCurve(false);
    pView->on_update();
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    s_pBench = new CBenchView;
    saveVariantPictures();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    delete s_pBench;
    return 0;
}
