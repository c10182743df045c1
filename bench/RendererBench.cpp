// Full redraws of a 1600 x 1000 map window over a 250 x 250 hex-column map that carries symbols,
// hex lines, hex sides, text and a grid overlay on every location, at the smallest, the base and
// the largest zoom level of its terrain set; and the pixel-to-location lookup.
#include "core/Layer_store.h"
#include "core/Preferences.h"
#include "platform/Graphics.h"
#include "symbols/Symbol_sets.h"
#include "render/Draw_layers.h"
#include "render/Renderer.h"
#include "state/View_state.h"

#include "Bench_renderer_map.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using namespace benchmap;

void Prepare()
{
    static bool done = false;
    if (done) return;
    done = true;
    BuildRendererMap();
}

void BM_RedrawMap(benchmark::State& state)
{
    Prepare();
    const int z = int(state.range(0));
    UseZoomLevel(z);
    RedrawMap();   // the first pass fills the text cache
    for (auto _ : state) benchmark::DoNotOptimize(RedrawMap());
    const int visible = std::min(kCols, ViewWidthPx / HexStepX[z] + 1) * std::min(kRows, ViewHeightPx / HexStepY[z] + 1);
    state.counters["cell"] = kCells[std::size_t(z)];
    state.counters["locations"] = visible;
    state.SetLabel(z == 0 ? "smallest level" : z == 1 ? "base level" : z == 2 ? "largest level" : "10 % slot");
}
BENCHMARK(BM_RedrawMap)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The first redraw after a jump to an unseen part of the map (texts not yet in the cache).
void BM_RedrawMapColdText(benchmark::State& state)
{
    Prepare();
    UseZoomLevel(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        ClearTextStampCache();
        state.ResumeTiming();
        benchmark::DoNotOptimize(RedrawMap());
    }
}
BENCHMARK(BM_RedrawMapColdText)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PixelToHex(benchmark::State& state)
{
    Prepare();
    UseZoomLevel(1);
    int x = 0, y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PixelToHex(x, y));
        x = (x + 7) % kWinW;
        y = (y + 3) % kWinH;
    }
}
BENCHMARK(BM_PixelToHex);

}  // namespace
