// Listing the objects of a game of 4,000 and 8,000 objects with hidden pieces in force, as the
// units editor lists them for a player and as the place-units panel lists "Open Units": both
// should grow in step with the game, so 8,000 objects take about twice as long as 4,000 (at most
// 2.5 times).
#include "core/Layer_store.h"
#include "symbols/Reset_all_data.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "game/Unit_editing.h"
#include "play/Unit_placing.h"
#include "state/Edition.h"

#include <benchmark/benchmark.h>

namespace {

// Four players who all hide their pieces, the second logged on; a quarter of the units wait off
// the map in no pool, the rest stand on it.
void BuildGame(int objects)
{
    ResetAllData();
    MapData.MapLoaded = 1;
    MapData.MapCols = MapData.MapRows = 250;
    MapData.MapHexCount = 250 * 250;
    for (int p = 0; p < 4; ++p) {
        AddPlayer();
        PlayerList.back().useHiddenPieces = 1;
    }
    for (int i = 0; i < objects; ++i) {
        const int o = NewObject(i % 50 == 0 ? 4 : 1);
        units_struct& u = GameObjects[static_cast<std::size_t>(o)];
        u.id = QString::number(i);
        u.owner = i % 4;
        u.location = i % 4 ? (i * 7919) % MapData.MapHexCount : -1;
    }
    GameData.GameActive = 1;
    GameData.CurrentPlayer = 1;
    Edition = 1;
    RebuildOnMapObjects();
}

void BM_UnitsEditorList(benchmark::State& state)
{
    BuildGame(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(EditorObjectList(-1, 1, false));
    ResetAllData();
}
BENCHMARK(BM_UnitsEditorList)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_PlaceUnitsOpenList(benchmark::State& state)
{
    BuildGame(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(OffMapUnitsOfPool(-1));
    ResetAllData();
}
BENCHMARK(BM_PlaceUnitsOpenList)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
