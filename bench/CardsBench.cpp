// Deck composition, dealing and the pool editor's candidate list, each at two sizes: the work
// should grow in step with the game, so the larger size takes about twice as long (at most 2.5
// times).
// - "Update Deck" making 10,000 and 20,000 cards of ten symbols into an empty deck;
// - dealing all 10,000 and 20,000 cards of a deck to four hands;
// - the candidate units of the pool editor among 4,000 and 8,000 units on a 250 x 250 map, with
//   hidden pieces in force for a player without game-master rights.
#include "core/Layer_store.h"
#include "symbols/Reset_all_data.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "game/Gme_card_stuff.h"
#include "game/Gme_forcepool_stuff.h"
#include "symbols/Symbol_sets.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSymbols = 11;   // the card back and ten faces

void BuildCardGame()
{
    ResetAllData();
    UnitSymbolSets.resize(1);
    UnitSymbolSets[0].Symbols.resize(kSymbols);
    NewCardGroup(1);
    for (int h = 0; h < 4; ++h) NewCardGroup(2);
}

std::vector<int> Wanted(int cards) { return std::vector<int>(kSymbols, cards / (kSymbols - 1)); }

void BM_UpdateDeckMakingCards(benchmark::State& state)
{
    const int cards = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        BuildCardGame();
        state.ResumeTiming();
        if (SetDeckComposition(0, 0, Wanted(cards)) != cards) state.SkipWithError("the deck was not made");
    }
    ResetAllData();
}
BENCHMARK(BM_UpdateDeckMakingCards)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_DealingAllCards(benchmark::State& state)
{
    const int cards = static_cast<int>(state.range(0));
    const std::vector<int> hands = {1, 2, 3, 4}, ticked = {1, 1, 1, 1};
    for (auto _ : state) {
        state.PauseTiming();
        BuildCardGame();
        SetDeckComposition(0, 0, Wanted(cards));
        state.ResumeTiming();
        std::vector<std::vector<int>> dealt;
        if (DealCards(0, hands, ticked, cards, dealt) != cards) state.SkipWithError("not every card was dealt");
    }
    ResetAllData();
}
BENCHMARK(BM_DealingAllCards)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_PoolCandidatesWithHiddenPieces(benchmark::State& state)
{
    const int units = static_cast<int>(state.range(0));
    ResetAllData();
    MapData.MapLoaded = 1;
    MapData.MapCols = MapData.MapRows = 250;
    MapData.MapHexCount = 250 * 250;
    for (int p = 0; p < 4; ++p) {
        AddPlayer();
        PlayerList[static_cast<std::size_t>(p)].useHiddenPieces = 1;
    }
    for (int i = 0; i < units; ++i) {
        units_struct& u = GameObjects[static_cast<std::size_t>(NewObject(1))];
        u.owner = i % 4;
        u.location = (i * 7919) % MapData.MapHexCount;
    }
    RebuildOnMapObjects();
    GameData.CurrentPlayer = 0;
    std::size_t listed = 0;
    for (auto _ : state) {
        std::vector<int> candidates;
        ListPoolCandidates(-1, candidates);
        listed = candidates.size();
        benchmark::DoNotOptimize(candidates.data());
    }
    state.counters["listed"] = static_cast<double>(listed);
    ResetAllData();
}
BENCHMARK(BM_PoolCandidatesWithHiddenPieces)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
