// The program's start-up from the kernel to the shown main window (without
// the splash's one-second minimum), and the GUI coordinator's relay of a
// kernel notification while recording in free practice (new samples and
// the moving play cursor), with and without the repaints that follow.
// Headless (offscreen), 1600 x 900.

#include "BenchKernelTools.h"
#include "Gui.h"
#include "MainWindow.h"
#include "SongDoc.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_StartUpToShownWindow(benchmark::State& state)
{
    for (auto _ : state) {
        CBenchStore store;
        CKernel kernel(QStringLiteral(SORVANTA_MODULE_DIR));
        kernel.init();
        CGui gui;
        gui.createWidgets();
        gui.mainWindow()->resize(1600, 900);
        gui.mainWindow()->show();
        gui.mainWindow()->initAfterShow();
        QCoreApplication::processEvents(); // the first paint
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

void relay(benchmark::State& state, bool bPaint)
{
    CBenchStore store;
    CKernel kernel(QStringLiteral(SORVANTA_MODULE_DIR));
    kernel.init();
    CGui gui;
    gui.createWidgets();
    gui.mainWindow()->resize(1600, 900);
    gui.mainWindow()->show();
    QCoreApplication::processEvents();
    kernel.setSoundState(CKernel::SOUND_RECORD);
    const int nSamples = kernel.getDoc()->m_nNumSongSamples[0];
    int i = 0;
    for (auto _ : state) {
        // One notification pair of a recording's 10 ms step.
        emit kernel.si_docSongSampleUpdate(i, i + 1);
        emit kernel.si_playCursorUpdate(CKernel::songSampleIndToTime(i));
        if (bPaint)
            QCoreApplication::processEvents();
        i = (i + 1) % nSamples;
    }
    state.SetItemsProcessed(state.iterations() * 2);
    kernel.setSoundState(CKernel::SOUND_OFF);
}

void BM_RelayWhileRecording(benchmark::State& state)
{
    relay(state, false);
}
void BM_RelayAndRepaintWhileRecording(benchmark::State& state)
{
    relay(state, true);
}
BENCHMARK(BM_RelayWhileRecording)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelayAndRepaintWhileRecording)->Unit(benchmark::kMicrosecond);

} // namespace
