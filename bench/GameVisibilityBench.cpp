// The visibility of every object to the logged-on player, listed once (as a rebuild of every
// stack does), for games of 4,000 and 8,000 objects at the same density on the map: half of them
// the viewer's, half another player's who hides his pieces. One pass over every object, timed for
// both games in the same run, in CPU time of the thread: "ratio" = the median over the runs of
// 8,000 / 4,000, which should stay near 2 (1.8 to 2.2); "viewer_share_*" = the share of the
// locations holding a piece of the viewer in each game.
#include "core/Layer_store.h"
#include "symbols/Reset_all_data.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "game/Game_visibility.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// CPU time of this thread: other programs on the machine do not count.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A square map with two objects a location on average: the i-th piece of each player on the
// location (i x 7919) modulo the map's locations, so that in both games each player's pieces stand
// on as large a share of the locations (7919 is prime, so no two of a player's pieces share a
// location while the map has as many locations as he has pieces).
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
        // The other player's pieces a little apart from the viewer's.
        const long long k = i / 2 + (u.owner == 1 ? side / 2 : 0);
        u.location = static_cast<int>((k * 7919) % MapData.MapHexCount);
    }
    GameData.CurrentPlayer = 0;
}

// The share of the locations that hold a piece of player 0.
double ViewerShare()
{
    std::vector<char> held(static_cast<std::size_t>(MapData.MapHexCount), 0);
    for (const units_struct& u : GameObjects)
        if (u.owner == 0) held[static_cast<std::size_t>(u.location)] = 1;
    return double(std::count(held.begin(), held.end(), 1)) / double(held.size());
}

double ListOnce(int objects, double* share = nullptr)
{
    BuildGame(objects);
    if (share) *share = ViewerShare();
    const double start = ThreadSeconds();
    int seen = 0;
    {
        const VisibilityListing listing;
        for (int o = 0; o < objects; ++o) seen += GetObjectVisibilityToViewer(o);
    }
    benchmark::DoNotOptimize(seen);
    return ThreadSeconds() - start;
}

void BM_VisibilityOfEveryObject(benchmark::State& state)
{
    double smallShare = 0, largeShare = 0;
    std::vector<double> ratios;
    for (auto _ : state) {
        const double small = ListOnce(4000, &smallShare);
        const double large = ListOnce(8000, &largeShare);
        ratios.push_back(small > 0 ? large / small : 0);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["viewer_share_4000"] = smallShare;
    state.counters["viewer_share_8000"] = largeShare;
    ResetAllData();
}
BENCHMARK(BM_VisibilityOfEveryObject)->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace
