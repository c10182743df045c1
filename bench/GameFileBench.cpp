// Writing and reading a game of 4,000 and 8,000 objects (units with action values, half of them on
// a 200 x 200 map, a card deck, players and replay entries): both should grow in step with the
// game, so 8,000 objects take about twice as long as 4,000.
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "symbols/Reset_all_data.h"
#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "core/Play_records.h"
#include "state/Edition.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// Object 0 is a type-4 template every other object refers to; each tenth object is a card in the
// deck's pile and the rest are units with two action values. With 4,000 objects that is 399 cards
// and 3,600 units.
void BuildGame(int objects)
{
    ResetAllData();
    MapData.MapCols = MapData.MapRows = 200;
    MapData.MapHexCount = 200 * 200;
    MapFileName = QStringLiteral("Maps\\Bench.qm3");
    for (int p = 0; p < 4; ++p) AddPlayer();
    CreateDefaultActionValues();
    const int tmpl = NewObject(4);
    GameObjects[static_cast<std::size_t>(tmpl)].typeName = QStringLiteral("Rifles");
    card_class deck;
    deck.name = QStringLiteral("Deck");
    CardContainers.push_back(deck);
    for (int i = 1; i < objects; ++i) {
        const bool card = i % 10 == 0;
        const int o = NewObject(card ? 2 : 1);
        units_struct& u = GameObjects[static_cast<std::size_t>(o)];
        u.id = QString::number(i);
        u.owner = i % 4;
        u.symbol = i % 30;
        u.templateIndex = tmpl;
        // Odd-numbered objects are spread over the 40,000 locations by the stride 7919; even ones
        // stay off the map (-1).
        u.location = i % 2 ? (i * 7919) % MapData.MapHexCount : -1;
        if (card) {
            u.cardGroup = 0;
            CardContainers[0].pile.push_back(o);
        } else {
            SetObjectActionValue(o, 0, 1, i % 9, QString());
            SetObjectActionValue(o, 2, 1, 4, QString());
        }
    }
    // One replay entry per 20 objects (200 for 4,000), each naming objects i and i + 1 and holding
    // a copy of object i + 1.
    for (int i = 0; i < objects / 20; ++i) {
        replay_struct e;
        e.entryKind = 0x10001;
        e.entryObjects = {i, i + 1};
        e.entryObjectCopy = GameObjects[static_cast<std::size_t>(i + 1)];
        ReplayEntries.push_back(e);
    }
    Edition = 1;
    // Runs after every object's location is set.
    RebuildOnMapObjects();
}

QString BenchFolder()
{
    // One temporary folder for the whole process, kept until it ends; ProgramFolder is pointed at
    // it on each call.
    static QTemporaryDir dir;
    ProgramFolder = dir.path() + QLatin1Char('/');
    return ProgramFolder;
}

void BM_WriteGame(benchmark::State& state)
{
    const QString path = BenchFolder() + QStringLiteral("bench.gme");
    BuildGame(static_cast<int>(state.range(0)));
    // Only the writing is timed: the game is built once, outside the loop, and each iteration
    // writes the same file again.
    for (auto _ : state)
        if (!SaveGameFile(path, true)) state.SkipWithError("the game could not be written");
    // Clears the game so the next benchmark in the process starts empty.
    ResetAllData();
}
BENCHMARK(BM_WriteGame)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_ReadGame(benchmark::State& state)
{
    const QString path = BenchFolder() + QStringLiteral("bench.gme");
    BuildGame(static_cast<int>(state.range(0)));
    // The file read in the loop is written once, before timing.
    if (!SaveGameFile(path, true)) state.SkipWithError("the game could not be written");
    for (auto _ : state)
        if (!LoadGameFile(path, true, false, true)) state.SkipWithError("the game could not be read");
    ResetAllData();
}
BENCHMARK(BM_ReadGame)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
