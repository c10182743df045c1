// Playing the replay log back: a log of 1,000 and of 2,000 structured moves over the same game of
// 600 units on a 120 x 120 map. The run applies one entry after another, so 2,000 moves take
// about twice as long as 1,000 (at most 2.2 times): no entry may cost more as the log grows.
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "symbols/Reset_all_data.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "play/Replay_playback.h"
#include "game/Replay_recording.h"
#include "state/Edition.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

constexpr int kSide = 120, kUnits = 600;

void BuildGame(int moves)
{
    ResetAllData();
    MapData.MapLoaded = 1;
    MapData.MapCols = MapData.MapRows = kSide;
    MapData.MapHexCount = kSide * kSide;
    MapFileName = QStringLiteral("Maps\\Bench.qm3");
    for (int p = 0; p < 4; ++p) AddPlayer();
    PlayerList[0].gameMaster = 1;
    CreateDefaultActionValues();
    for (int i = 0; i < kUnits; ++i) {
        const int o = NewObject(1);
        units_struct& u = GameObjects[static_cast<std::size_t>(o)];
        u.id = QString::number(i);
        u.owner = i % 4;
        u.symbol = i % 30;
        u.location = (i * 7919) % MapData.MapHexCount;
    }
    GameData.GameActive = 1;
    GameData.CurrentPlayer = 0;
    Edition = 1;
    RebuildOnMapObjects();
    StartGame();
    for (int m = 0; m < moves; ++m) RecordMoveUnitsReplay({m % kUnits}, (m * 104729) % MapData.MapHexCount);
}

void BM_ReplayMoves(benchmark::State& state)
{
    static QTemporaryDir dir;
    ProgramFolder = dir.path() + QLatin1Char('/');
    BuildGame(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ReplayLogLines sink;
        if (!RunReplayPlayback(sink)) state.SkipWithError("the replay did not run");
        benchmark::DoNotOptimize(sink.lines.size());
    }
    ResetAllData();
}
BENCHMARK(BM_ReplayMoves)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
