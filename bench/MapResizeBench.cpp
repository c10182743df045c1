// An edge operation of the resize on a 250 x 250 map with a layer of every kind, next to copying
// each of the map's layers once in the same run ("ratio" = operation / copy; it should stay at 2
// or below). Argument: 0 add columns at the left, 1 trim rows at the top, 2 add rows at the
// bottom, 3 trim columns at the right.
#include "core/Layer_store.h"
#include "mapstruct/Map_resize.h"

#include "Bench_renderer_map.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The renderer benchmarks' map (symbols, hex lines, hex sides and text on every location, a grid
// overlay) with the kinds it lacks: two elevation layers, an image layer, an objects layer and
// map sheets.
void BuildMap()
{
    benchmap::BuildRendererMap();
    const std::size_t n = std::size_t(benchmap::kCols) * benchmap::kRows;
    for (int e = 0; e < 2; ++e) {
        const int slot = NewElevationLayer();
        LayerDrawOrder.push_back(slot);
        for (std::size_t h = 0; h < n; ++h) MapLayers[std::size_t(slot)].HexElevations[h] = int(h % 100);
    }
    LayerDrawOrder.push_back(NewImageLayer());
    LayerDrawOrder.push_back(NewObjectsLayer(1));
    MapSheets.resize(4);
}

void EdgeOperation(int which)
{
    ImageTrimRun run;
    switch (which) {
    case 0: AddMapColumnsLeft(10); break;
    case 1: TrimMapRowsTop(10, false, QString(), QStringLiteral("n"), run); break;
    case 2: AddMapRowsBottom(10); break;
    default: TrimMapColumnsRight(10, false, QString(), QStringLiteral("n"), run); break;
    }
}

void BM_EdgeOperationRatio(benchmark::State& state)
{
    const int which = int(state.range(0));
    double op = 0, copy = 0;
    for (auto _ : state) {
        BuildMap();
        const auto t0 = Clock::now();
        EdgeOperation(which);
        const auto t1 = Clock::now();
        BuildMap();
        const auto t2 = Clock::now();
        std::vector<layer_struct> copied = MapLayers;
        benchmark::DoNotOptimize(copied.data());
        const auto t3 = Clock::now();
        op += Seconds(t0, t1);
        copy += Seconds(t2, t3);
    }
    const double it = double(state.iterations());
    state.counters["operation_ms"] = 1000 * op / it;
    state.counters["layer_copy_ms"] = 1000 * copy / it;
    state.counters["ratio"] = op / copy;
    ResetLayerStoreGlobals();
}
BENCHMARK(BM_EdgeOperationRatio)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
