// "Clear All" of the remove-items panel on a 250 x 250 map: the clearing with its status line
// (shown, redrawn at most ten times a second) next to the same clearing without one, in the same
// run ("ratio" = with status / without). Argument: 1 symbols, 3 hex sides.
#include "core/Layer_store.h"
#include "mapedit/forms/TDsnPnl_XItems.h"
#include "state/View_state.h"

#include <benchmark/benchmark.h>

#include <QLabel>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

constexpr int kCols = 250, kRows = 250;

// A map of two symbols layers, every location holding three symbols in each, and a hex-sides
// layer with one entry of three sides at every location.
void BuildMap()
{
    ResetLayerStoreGlobals();
    MapData.MapLoaded = 1;
    MapData.MapCols = kCols;
    MapData.MapRows = kRows;
    MapData.MapHexCount = kCols * kRows;
    for (int k = 0; k < 2; ++k) {
        const int slot = NewSymbolsLayer();
        LayerDrawOrder.push_back(slot);
        for (auto& list : MapLayers[std::size_t(slot)].HexSymbolLists) list = {1, 2, 3};
    }
    const int sides = NewHexSidesLayer();
    LayerDrawOrder.push_back(sides);
    for (auto& list : MapLayers[std::size_t(sides)].HexSideLists) list = {{0, 1 | 2 | 4}};
}

void BM_ClearAllStatusRatio(benchmark::State& state)
{
    const int kind = int(state.range(0));   // 1 symbols, 3 hex sides
    QLabel status;
    status.resize(600, 20);
    status.show();
    double with = 0, without = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BuildMap();
        CurrentLayer = kind == 1 ? LayerDrawOrder[0] : LayerDrawOrder[2];
        state.ResumeTiming();
        const auto a = Clock::now();
        ClearItemsAtEveryLocation(kind, &status);
        const auto b = Clock::now();
        state.PauseTiming();
        BuildMap();
        CurrentLayer = kind == 1 ? LayerDrawOrder[0] : LayerDrawOrder[2];
        state.ResumeTiming();
        const auto c = Clock::now();
        ClearItemsAtEveryLocation(kind, nullptr);
        const auto d = Clock::now();
        with += Seconds(a, b);
        without += Seconds(c, d);
    }
    const double it = double(state.iterations());
    state.counters["with_status_ms"] = 1000 * with / it;
    state.counters["without_status_ms"] = 1000 * without / it;
    state.counters["ratio"] = with / without;
    ResetLayerStoreGlobals();
}
BENCHMARK(BM_ClearAllStatusRatio)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
