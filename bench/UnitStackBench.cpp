// Game pieces on the renderer benchmarks' map (at its base level): 2,000 units on 1,000 locations,
// two a location, all in the window's part of the map (the redraw also with them spread over the
// whole map); the left half of them the viewer's, the right half another player's who hides his
// pieces (they stand in as his hidden-piece symbol where the viewer's search ranges do not reach).
// The viewer has facing arrows. As ratios in one run:
// - a full rebuild of every stack while hidden pieces are in force, next to the same rebuild with
//   every piece revealed ("ratio" = hidden / revealed);
// - a full redraw of the map with the pieces, next to the same redraw without them ("ratio" =
//   with / without).
#include "core/Reset_all.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "platform/Graphics.h"
#include "symbols/Symbol_sets.h"
#include "render/Renderer.h"
#include "render/Unit_stacks.h"
#include "state/View_state.h"

#include "Bench_renderer_map.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>
#include <vector>

namespace {

using namespace benchmap;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

constexpr int kBaseLevel = 1;
constexpr int kUnitSymbols = 8, kUnitSize = 32;
constexpr int kStackCols = 40, kStackRows = 25;   // 1,000 locations
constexpr int kStandIn = kUnitSymbols - 1;

// Where the k-th of the 1,000 locations lies: all in the window's part of the map (dense), or
// spread over the whole map (a location in every 62 or so, a few dozen of them in view).
int StackLocation(int k, bool spread)
{
    const int r = k / kStackCols, c = k % kStackCols;
    if (spread) return (k * (kCols * kRows / (kStackCols * kStackRows))) % (kCols * kRows);
    return (100 + r) * kCols + 100 + c;   // the window's top-left location is (100, 100)
}

void BuildGame(bool spread)
{
    GameObjects.clear();
    OnMapObjects.clear();
    HexObjects.clear();
    PlayerList.assign(2, players_struct{});
    PlayerList[1].useHiddenPieces = 1;
    PlayerList[1].overrideHiddenSymbols = 1;
    PlayerList[1].hiddenPieceSymbol = kStandIn;
    PlayerList[1].hiddenPieceSymbolSet = 0;
    GameData.AllianceLists.assign(2, alliance_struct{});
    GameData.FacingSets.assign(2, facing_set_struct{});
    for (facing_set_struct& fs : GameData.FacingSets) {
        fs.mode = 1;
        fs.flags = 2;
        fs.sizes.assign(kCells.size(), 3);
        fs.fillColour = 0x00FFFF;
        fs.penColour = 0x0000FF;
    }
    GameData.GameActive = 1;
    GameData.CurrentPlayer = 0;
    BaseZoomLevel = kBaseLevel;
    for (int k = 0; k < kStackCols * kStackRows; ++k)
        for (int piece = 0; piece < 2; ++piece) {
            const int o = NewObject(1);
            units_struct& u = GameObjects[std::size_t(o)];
            // The left half of the columns (of the window's part, or of the map) the viewer's.
            u.location = StackLocation(k, spread);
            u.owner = u.location % kCols < (spread ? kCols : 2 * 100 + kStackCols) / 2 ? 0 : 1;
            u.symbol = o % (kUnitSymbols - 1);
            u.symbolSet = 0;
            u.facing = (o * 60) % 360;
        }
    RebuildOnMapObjects();
}

void Prepare(bool spread)
{
    BuildRendererMap();
    UseZoomLevel(kBaseLevel);
    BuildUnitSet(kUnitSymbols, kUnitSize);
    BuildGame(spread);
}

// The game goes again, so that a benchmark run after these draws the map alone.
void Finish()
{
    ClearGameData(false, false);
    RevealAllObjects = 0;
    GameData.CurrentPlayer = -1;
}

void BM_StackRebuildHiddenRatio(benchmark::State& state)
{
    Prepare(false);
    double hidden = 0, revealed = 0;
    for (auto _ : state) {
        RevealAllObjects = 0;
        const auto t0 = Clock::now();
        PreDrawAllUnits();
        const auto t1 = Clock::now();
        RevealAllObjects = 1;
        PreDrawAllUnits();
        const auto t2 = Clock::now();
        hidden += Seconds(t0, t1);
        revealed += Seconds(t1, t2);
    }
    RevealAllObjects = 0;
    const double it = double(state.iterations());
    state.counters["hidden_ms"] = 1000 * hidden / it;
    state.counters["revealed_ms"] = 1000 * revealed / it;
    state.counters["ratio"] = hidden / revealed;
    state.counters["pieces"] = double(GameObjects.size());
    Finish();
}
BENCHMARK(BM_StackRebuildHiddenRatio)->Unit(benchmark::kMillisecond);

void BM_RedrawWithPiecesRatio(benchmark::State& state)
{
    const bool spread = state.range(0) == 1;
    Prepare(spread);
    RevealAllObjects = 0;
    PreDrawAllUnits();
    std::vector<units_struct> none;
    RedrawMap();   // the first pass fills the text cache
    double with = 0, without = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(RedrawMap());
        const auto t1 = Clock::now();
        std::swap(GameObjects, none);   // no game objects: the stacks are not drawn
        benchmark::DoNotOptimize(RedrawMap());
        const auto t2 = Clock::now();
        std::swap(GameObjects, none);
        with += Seconds(t0, t1);
        without += Seconds(t1, t2);
    }
    const double it = double(state.iterations());
    state.counters["with_ms"] = 1000 * with / it;
    state.counters["without_ms"] = 1000 * without / it;
    state.counters["ratio"] = with / without;
    int stacks = 0;
    for (const auto& images : HexUnitImages) stacks += images.empty() ? 0 : 1;
    state.counters["stacks"] = stacks;
    state.SetLabel(spread ? "spread over the map" : "all in view");
    Finish();
}
BENCHMARK(BM_RedrawWithPiecesRatio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
