// The visibility of every object to the logged-on player, listed once (as a rebuild of every
// stack does), for games of 4,000 and 8,000 objects at the same density on the map: half of them
// the viewer's, half another player's who hides his pieces. One pass over every object, timed for
// both games in the same run: "ratio" = 8,000 / 4,000, which should stay near 2 (at most 2.2).
#include "core/Layer_store.h"
#include "symbols/Reset_all_data.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "game/Game_visibility.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

using Clock = std::chrono::steady_clock;

// A square map with two objects a location on average, spread by a fixed stride.
void BuildGame(int objects)
{
    ResetAllData();
    const int side = static_cast<int>(std::ceil(std::sqrt(objects / 2.0)));
    MapData.MapLoaded = 1;
    MapData.MapCols = MapData.MapRows = side;
    MapData.MapHexCount = side * side;
    AddPlayer();
    AddPlayer();
    PlayerList[1].useHiddenPieces = 1;
    for (players_struct& p : PlayerList) {
        p.searchShort = 3;
        p.searchLong = 6;
    }
    for (int i = 0; i < objects; ++i) {
        const int o = NewObject(1);
        units_struct& u = GameObjects[static_cast<std::size_t>(o)];
        u.owner = i % 2;
        u.location = static_cast<int>((static_cast<long long>(i) * 7919) % MapData.MapHexCount);
    }
    GameData.CurrentPlayer = 0;
}

double ListOnce(int objects)
{
    BuildGame(objects);
    const Clock::time_point start = Clock::now();
    int seen = 0;
    {
        const VisibilityListing listing;
        for (int o = 0; o < objects; ++o) seen += GetObjectVisibilityToViewer(o);
    }
    benchmark::DoNotOptimize(seen);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_VisibilityOfEveryObject(benchmark::State& state)
{
    double small = 0, large = 0;
    for (auto _ : state) {
        small += ListOnce(4000);
        large += ListOnce(8000);
    }
    state.counters["ratio"] = small > 0 ? large / small : 0;
    ResetAllData();
}
BENCHMARK(BM_VisibilityOfEveryObject)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
