// Symbol pattern numbers of a 250 x 250 map of mixed symbols on two switched-on symbols layers,
// next to copying the visible symbol lists of the same map in the same run; the counter
// "x_copy" is the ratio of the two (the target is at most 10).
#include "core/Layer_store.h"
#include "platform/Random.h"
#include "symbols/Placed_symbols.h"
#include "symbols/Symbol_sets.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kCols = 250, kRows = 250, kSymbols = 40;

void BuildMixedMap()
{
    TerrainSymbolSets.clear();
    TerrainSymbolSets.emplace_back();
    symbol_data& set = TerrainSymbolSets[0];
    set.Kind = 1;
    set.Symbols.resize(kSymbols);
    for (int s = 0; s < kSymbols; ++s)   // every name twice, so that names and indices differ
        set.Symbols[std::size_t(s)].Name = QStringLiteral("Terrain %1").arg(s / 2);
    MapLayers.clear();
    LayerDrawOrder.clear();
    MapData.MapCols = kCols;
    MapData.MapRows = kRows;
    MapData.MapHexCount = kCols * kRows;
    SeedPlayRandom(11);
    for (int layer = 0; layer < 2; ++layer) {
        const int slot = NewSymbolsLayer();
        MapLayers[std::size_t(slot)].LayerVisible = 1;
        LayerDrawOrder.push_back(slot);
        for (auto& list : MapLayers[std::size_t(slot)].HexSymbolLists) {
            const int n = PlayRandom(3) + (layer == 0 ? 1 : 0);
            for (int i = 0; i < n; ++i) list.push_back(PlayRandom(kSymbols));
        }
    }
}

// What the rebuild has to read at least: every visible list copied once.
double CopyVisibleListsSeconds(int rounds)
{
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
        std::vector<std::vector<std::int32_t>> copy(std::size_t(MapData.MapHexCount));
        for (std::int32_t slot : LayerDrawOrder) {
            const auto& lists = MapLayers[std::size_t(slot)].HexSymbolLists;
            for (std::size_t h = 0; h < lists.size(); ++h) copy[h].insert(copy[h].end(), lists[h].begin(), lists[h].end());
        }
        benchmark::DoNotOptimize(copy.data());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_RebuildHexGroupNumbers(benchmark::State& state)
{
    BuildMixedMap();
    const double copy = CopyVisibleListsSeconds(10);
    double total = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RebuildHexGroupNumbers();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        benchmark::DoNotOptimize(HexGroupNumbers.data());
    }
    state.counters["copy_ms"] = copy * 1000.0;
    state.counters["x_copy"] = runs > 0 && copy > 0 ? total / double(runs) / copy : 0.0;
    MapLayers.clear();
    LayerDrawOrder.clear();
    TerrainSymbolSets.clear();
    HexGroupNumbers.clear();
}
BENCHMARK(BM_RebuildHexGroupNumbers)->Unit(benchmark::kMillisecond);

}  // namespace
