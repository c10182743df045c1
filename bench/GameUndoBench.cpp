// A game undo step pushed and undone (a structured move of one unit, then its undo) in a game of
// 2,000 and 4,000 objects on one 250 x 250 map: both the snapshot and the restore should grow in
// step with the game, so 4,000 objects take about twice as long as 2,000 (at most 2.5 times).
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "symbols/Reset_all_data.h"
#include "game/Game_objects.h"
#include "game/Game_placing.h"
#include "core/Game_records.h"
#include "game/Game_undo.h"
#include "game/Game_utilities.h"
#include "state/Edition.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

void BuildGame(int objects)
{
    ResetAllData();
    MapData.MapLoaded = 1;
    MapData.MapCols = MapData.MapRows = 250;
    MapData.MapHexCount = 250 * 250;
    MapFileName = QStringLiteral("Maps\\Bench.qm3");
    for (int p = 0; p < 4; ++p) AddPlayer();
    CreateDefaultActionValues();
    for (int i = 0; i < objects; ++i) {
        const int o = NewObject(1);
        units_struct& u = GameObjects[static_cast<std::size_t>(o)];
        u.id = QString::number(i);
        u.owner = i % 4;
        u.symbol = i % 30;
        u.location = i % 4 ? (i * 7919) % MapData.MapHexCount : -1;
        SetObjectActionValue(o, 0, 1, i % 9, QString());
    }
    GameData.GameActive = 1;
    GameData.CurrentTurn = 1;
    Edition = 1;
    RebuildOnMapObjects();
}

void BM_GameUndoPushAndUndo(benchmark::State& state)
{
    static QTemporaryDir dir;
    ProgramFolder = dir.path() + QLatin1Char('/');
    BuildGame(static_cast<int>(state.range(0)));
    int to = 0;
    for (auto _ : state) {
        PlaceOrMoveUnits(to, {1}, PlaceMode::Moving);
        if (GameData.GameUndoStack.size() != 1 || !UndoGameStep(GameUndoRead::Whole)) state.SkipWithError("the step was not pushed or undone");
        to = (to + 251) % MapData.MapHexCount;
    }
    ResetAllData();
}
BENCHMARK(BM_GameUndoPushAndUndo)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
