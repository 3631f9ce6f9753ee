// Foundation hot paths: the program clock, the archive's vector forms, the
// build-time construction of the compact-number tables and number text.
#include "Archive.h"
#include "Clock.h"
#include "CompactNum.h"
#include "CompactNumBuild.h"
#include "NumTools.h"

#include <QByteArray>
#include <QDataStream>
#include <benchmark/benchmark.h>

#include <memory>

static void BM_getTickSecs(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(getTickSecs());
}
// Runs with 1, 2 and 4 threads, so that a slowdown between concurrent callers shows.
BENCHMARK(BM_getTickSecs)->ThreadRange(1, 4);

static void BM_storeVecDouble(benchmark::State& state)
{
    std::vector<double> v(size_t(state.range(0)), 0.5);
    for (auto _ : state) {
        // A new array each pass: the output does not pile up, and the buffer's growth is part of
        // the measured time.
        QByteArray ba;
        QDataStream st(&ba, QIODevice::WriteOnly);
        // The second argument sets the direction: true stores, false in the loading loops reads.
        CArchive ar(&st, true, true);
        serializeVecDouble(ar, v);
        benchmark::DoNotOptimize(ba.data());
    }
    // Counts the doubles alone, 8 bytes each: 65536 values give 524288 bytes a pass.
    state.SetBytesProcessed(state.iterations() * state.range(0) * 8);
}
BENCHMARK(BM_storeVecDouble)->Arg(1 << 16);

static void BM_loadVecDouble(benchmark::State& state)
{
    std::vector<double> v(size_t(state.range(0)), 0.5);
    // Filled once, untimed; the inner scope ends the writing stream and archive before the loop
    // reads the bytes.
    QByteArray ba;
    {
        QDataStream st(&ba, QIODevice::WriteOnly);
        CArchive ar(&st, true, true);
        serializeVecDouble(ar, v);
    }
    for (auto _ : state) {
        QDataStream st(ba);
        CArchive ar(&st, false, true);
        // Starts empty each pass, so the time includes allocating the elements.
        std::vector<double> w;
        serializeVecDouble(ar, w);
        benchmark::DoNotOptimize(w.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 8);
}
BENCHMARK(BM_loadVecDouble)->Arg(1 << 16);

static void BM_loadVecString(benchmark::State& state)
{
    std::vector<QString> v(size_t(state.range(0)), QStringLiteral("Sopran"));
    QByteArray ba;
    {
        QDataStream st(&ba, QIODevice::WriteOnly);
        CArchive ar(&st, true, true);
        serializeVecString(ar, v);
    }
    for (auto _ : state) {
        QDataStream st(ba);
        CArchive ar(&st, false, true);
        std::vector<QString> w;
        serializeVecString(ar, w);
        benchmark::DoNotOptimize(w.data());
    }
    // Throughput is in strings, 4096 a pass, not in bytes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_loadVecString)->Arg(1 << 12);

// The construction of the compact-number tables, which the build runs once.
static void BM_buildCompactNumTables(benchmark::State& state)
{
    // Allocated once outside the loop; each pass builds into the same object, so only the
    // construction is timed.
    std::unique_ptr<CompactNumTables> pTables(new CompactNumTables);
    for (auto _ : state)
        buildCompactNumTables(*pTables);
}
BENCHMARK(BM_buildCompactNumTables)->Unit(benchmark::kMillisecond);

static void BM_dZuStr(benchmark::State& state)
{
    double d = 0.123;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dZuStr(d, 3, true));
        // Changes the number each pass (0.123, 1.123, 2.123), so no two calls format the same
        // value.
        d += 1.0;
    }
}
BENCHMARK(BM_dZuStr);

static void BM_strZuD(benchmark::State& state)
{
    // Made before the loop, so that only the parsing is timed.
    const QString s = QStringLiteral("1234.5678");
    double d = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(strZuD(s, d));
}
BENCHMARK(BM_strZuD);

// Supplies a main that creates no Qt application object, so benchmarks added here must do without
// one.
BENCHMARK_MAIN();
