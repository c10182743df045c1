// Overlay symbols generated from the hex lines of a 250 x 250 map with a line entry on every
// location and three symbols layers, next to the same appends into one fixed layer in the same run
// (each entry's configurations and linked symbols worked out and appended there; "ratio" =
// generation / fixed-layer appends). The two symbols of each entry go to a layer that already
// holds one and to a new overlay layer.
#include "core/Layer_store.h"
#include "mapedit/Line_links.h"
#include "core/Link_tables.h"
#include "mapedit/Overlay_symbols.h"
#include "symbols/Symbol_sets.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <chrono>
#include <numeric>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

constexpr int kCols = 250, kRows = 250, kSymbols = 24;
constexpr int kHeld = 14, kNew = 20;   // the symbols of the north and the south half of every line

std::vector<int> g_symbolLayers;
int g_fixed = -1, g_lines = -1;

void BuildMap()
{
    ResetLayerStoreGlobals();
    TerrainSymbolSets.resize(1);
    TerrainSymbolSets[0].GridKind = 1;
    TerrainSymbolSets[0].HexShaped = 1;
    TerrainSymbolSets[0].Symbols.resize(kSymbols);
    MapData.MapCols = kCols;
    MapData.MapRows = kRows;
    MapData.MapHexCount = kCols * kRows;
    MapData.MapLoaded = 1;
    LineDefs.assign(1, linedefs_struct{});
    LineDefs[0].LineName = QStringLiteral("Road");
    g_symbolLayers.clear();
    for (int layer = 0; layer < 3; ++layer) {
        const int slot = NewSymbolsLayer();
        LayerDrawOrder.push_back(slot);
        g_symbolLayers.push_back(slot);
        for (int h = 0; h < kCols * kRows; ++h)
            MapLayers[std::size_t(slot)].HexSymbolLists[std::size_t(h)] = {layer * 6 + h % 6};
    }
    g_lines = NewHexLinesLayer();
    LayerDrawOrder.push_back(g_lines);
    for (auto& list : MapLayers[std::size_t(g_lines)].HexLineLists) list = {{0, 0x01, 0x80}};
    g_fixed = NewSymbolsLayer();   // not in the display order: only the plain appends use it
    for (int h = 0; h < kCols * kRows; ++h) MapLayers[std::size_t(g_fixed)].HexSymbolLists[std::size_t(h)] = {h % 6};
    ResetLineSymbolLinks();
    LineSymbolLinks[0].Symbols[3] = kHeld;
    LineSymbolLinks[0].Symbols[6] = kNew;
}

// Takes back the last n entries of every location of every symbols layer that grew.
void TakeBack(const std::vector<std::size_t>& sizes)
{
    for (std::size_t slot = 0; slot < MapLayers.size(); ++slot) {
        if (MapLayers[slot].LayerType != LayerSymbols) continue;
        for (auto& list : MapLayers[slot].HexSymbolLists)
            if (list.size() > sizes[slot]) list.resize(sizes[slot]);
    }
}

void BM_OverlaySymbolsRatio(benchmark::State& state)
{
    BuildMap();
    std::vector<int> everywhere(std::size_t(kCols) * kRows);
    std::iota(everywhere.begin(), everywhere.end(), 0);
    double ours = 0, plain = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::size_t> sizes(MapLayers.size() + 1, 0);
        for (std::size_t slot = 0; slot < MapLayers.size(); ++slot)
            sizes[slot] = MapLayers[slot].HexSymbolLists.empty() ? 0 : MapLayers[slot].HexSymbolLists[0].size();
        state.ResumeTiming();

        auto t0 = Clock::now();
        GenerateOverlaySymbols(everywhere, {});
        ours += Seconds(t0, Clock::now());

        t0 = Clock::now();
        auto& fixed = MapLayers[std::size_t(g_fixed)].HexSymbolLists;
        const auto& lines = MapLayers[std::size_t(g_lines)].HexLineLists;
        for (int h : everywhere)
            for (const hxline_struct& e : lines[std::size_t(h)]) {
                int a = 0, b = 0;
                LineEntryConfigurations(1, e, a, b);
                for (int c : {a, b})
                    if (const int symbol = c != 0 ? LinkedConfigSymbol(e.LineType, c) : -1; symbol >= 0)
                        fixed[std::size_t(h)].push_back(symbol);
            }
        plain += Seconds(t0, Clock::now());

        state.PauseTiming();
        sizes.resize(MapLayers.size(), 0);   // a new overlay layer starts empty
        TakeBack(sizes);
        state.ResumeTiming();
    }
    const double it = double(state.iterations());
    state.counters["generate_ms"] = 1000 * ours / it;
    state.counters["fixed_layer_ms"] = 1000 * plain / it;
    state.counters["ratio"] = ours / plain;
}
BENCHMARK(BM_OverlaySymbolsRatio)->Unit(benchmark::kMillisecond);

}  // namespace
