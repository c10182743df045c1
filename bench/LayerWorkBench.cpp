// The layer windows' work on the largest map (62,999 locations), as ratios to copying one
// symbols layer (CopySymbolsLayer) in the same run ("ratio" = ours / copy):
// - merging two symbols layers into a third;
// - "Move Items" of one symbol name from one symbols layer to another.
#include "core/Layer_store.h"
#include "mapedit/Layer_work.h"
#include "symbols/Symbol_sets.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Converts the span between two clock readings to seconds; the benchmarks add these up themselves,
// so their totals hold only the calls bracketed by the readings, whatever PauseTiming does to the
// framework's own timer.
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

constexpr int kCols = 863, kRows = 73;   // 62,999 locations
constexpr int kSymbols = 24;

// Slots of the two source layers and of the target layer, set by BuildMap and -1 before it.
int g_a = -1, g_b = -1, g_copy = -1;

// Starts from reset layer globals, so each benchmark gets the same three layers. Layer a holds
// symbols h % 24 and (h + 5) % 24 at location h, layer b holds (h + 3) % 24, and the target stays
// empty. Symbol 7 is thus in layer a wherever h % 24 is 7 or 2, which is 2 × 2,625 = 5,250
// locations, since 62,999 = 24 × 2,624 + 23.
void BuildMap()
{
    ResetLayerStoreGlobals();
    TerrainSymbolSets.resize(1);
    TerrainSymbolSets[0].Symbols.resize(kSymbols);
    // There is one name to a symbol, so the name "Sym 7" matches index 7 alone.
    for (int s = 0; s < kSymbols; ++s) TerrainSymbolSets[0].Symbols[std::size_t(s)].Name = QStringLiteral("Sym %1").arg(s);
    MapData.MapCols = kCols;
    MapData.MapRows = kRows;
    MapData.MapHexCount = kCols * kRows;
    MapData.MapLoaded = 1;
    g_a = NewSymbolsLayer();
    g_b = NewSymbolsLayer();
    g_copy = NewSymbolsLayer();
    LayerDrawOrder = {g_a, g_b, g_copy};
    for (int h = 0; h < kCols * kRows; ++h) {
        MapLayers[std::size_t(g_a)].HexSymbolLists[std::size_t(h)] = {h % kSymbols, (h + 5) % kSymbols};
        MapLayers[std::size_t(g_b)].HexSymbolLists[std::size_t(h)] = {(h + 3) % kSymbols};
    }
}

double TimeCopy()
{
    const auto t0 = Clock::now();
    CopySymbolsLayer(g_a, g_copy);
    return Seconds(t0, Clock::now());
}

void BM_MergeTwoSymbolsLayersRatio(benchmark::State& state)
{
    BuildMap();
    double ours = 0, copy = 0;
    for (auto _ : state) {
        copy += TimeCopy();
        // The copy left the target filled, so it is emptied before the merge; this clear and the
        // one after the merge fall outside both the framework's timing and ours.
        state.PauseTiming();
        ClearSymbolsLayerHexes(g_copy);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        const int merged = MergeLayers(LayerSymbols, {g_a, g_b}, g_copy, QString(), false);
        ours += Seconds(t0, Clock::now());
        benchmark::DoNotOptimize(merged);
        state.PauseTiming();
        ClearSymbolsLayerHexes(g_copy);
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    state.counters["merge_ms"] = 1000 * ours / it;
    state.counters["copy_ms"] = 1000 * copy / it;
    // Both totals run over the same iterations, so this is also the ratio of the per-iteration
    // means shown above.
    state.counters["ratio"] = ours / copy;
}
BENCHMARK(BM_MergeTwoSymbolsLayersRatio)->Unit(benchmark::kMillisecond);

void BM_MoveItemsOfOneSymbolRatio(benchmark::State& state)
{
    BuildMap();
    double ours = 0, copy = 0;
    for (auto _ : state) {
        copy += TimeCopy();
        const auto t0 = Clock::now();
        // Every location holding symbol 7 gives it to the other layer, and takes it back.
        const int moved = MoveLayerItems(LayerSymbols, g_a, g_b, {7}, {QStringLiteral("Sym 7")}, true);
        ours += Seconds(t0, Clock::now());
        benchmark::DoNotOptimize(moved);
        state.PauseTiming();
        // Moving symbol 7 back, untimed, gives every timed move the same 5,250 locations to take
        // it from.
        MoveLayerItems(LayerSymbols, g_b, g_a, {7}, {QStringLiteral("Sym 7")}, true);
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    state.counters["move_ms"] = 1000 * ours / it;
    state.counters["copy_ms"] = 1000 * copy / it;
    state.counters["ratio"] = ours / copy;
}
BENCHMARK(BM_MoveItemsOfOneSymbolRatio)->Unit(benchmark::kMillisecond);

}  // namespace
