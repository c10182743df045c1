// The cross-section chart of the line-of-sight window: merging the samples and drawing chart and
// legend for a line of 10,000 samples against one of 600, in the same run (median of several
// repetitions). The long line merges to about one column a pixel, so it may cost at most twice
// the short one.
#include "core/Layer_store.h"
#include "core/Game_records.h"
#include "los/Los_chart.h"
#include "symbols/Symbol_sets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A line over a 200 x 200 map with woods every fifth sample and a hexside every twentieth.
los_type_struct ChartLine(int samples)
{
    los_type_struct l;
    l.path.resize(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        lospath_struct& s = l.path[static_cast<std::size_t>(i)];
        s.loc.valid = 1;
        s.loc.index = (i / 4) % MapData.MapHexCount;
        s.loc.column = s.loc.index % MapData.MapCols;
        s.loc.row = s.loc.index / MapData.MapCols;
        s.ground_elev = static_cast<float>((i * 7) % 23);
        s.los_elev = 12;
        if (i % 5 == 0) s.codes_text = QStringLiteral("1");
        if (i % 20 == 0) s.codes_text = QStringLiteral("1, 32770");
    }
    l.sample_count = samples;
    l.spot_sample = 2;
    l.tgt_sample = samples - 3;
    l.spot_elev_agl = 1;
    l.tgt_elev_agl = 1;
    return l;
}

double MedianChartSeconds(const los_type_struct& line, int repetitions)
{
    TBitmap chart(663, 160, pf24bit), legend(668, 80, pf24bit);
    std::vector<double> t;
    for (int r = 0; r < repetitions; ++r) {
        los_chart_struct state;
        const auto start = Clock::now();
        BuildChartSamples(state, line, 623);
        DrawLOSCrossSection(state, chart, legend);
        t.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::nth_element(t.begin(), t.begin() + repetitions / 2, t.end());
    return t[static_cast<std::size_t>(repetitions / 2)];
}

void BM_LosChart(benchmark::State& state)
{
    TerrainSymbolSets.clear();
    TerrainSymbolSets.emplace_back();
    TerrainSymbolSets[0].Kind = 1;
    TerrainSymbolSets[0].GridKind = 1;
    TerrainSymbolSets[0].Symbols.resize(3);
    MapData.MapLoaded = 1;
    MapData.MapCols = 200;
    MapData.MapRows = 200;
    MapData.MapHexCount = 200 * 200;
    MapData.LosZoomPercent = 100;
    TecSymbols.assign(3, los_ter_struct{});
    TecSymbols[1].heightAgl = 4;
    TecSymbols[1].green = 160;
    TecLineTypes.assign(3, los_ter_struct{});
    TecLineTypes[2].heightAgl = 6;
    TecLineTypes[2].blue = 200;
    const los_type_struct shortLine = ChartLine(600), longLine = ChartLine(10000);
    for (auto _ : state) {
        const double s = MedianChartSeconds(shortLine, 15);
        const double l = MedianChartSeconds(longLine, 15);
        state.counters["chart_600_us"] = s * 1e6;
        state.counters["chart_10000_us"] = l * 1e6;
        state.counters["chart_10000_over_600"] = l / s;
        state.counters["limit_10000_over_600"] = 2;
    }
}
BENCHMARK(BM_LosChart)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
