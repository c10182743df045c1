// The card moves that put cards on the board or into groups and record them for the replay.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Gme_card_stuff.h"
#include "platform/Random.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

units_struct& O(int i) { return GameObjects[static_cast<std::size_t>(i)]; }

// Deck 0 holds cards 0 to 3 (0 on top), hand 1 is empty; a unit (4) stands at location 2; play
// has begun, so the moves are recorded.
class CardMoves : public ::testing::Test {
protected:
    void SetUp() override
    {
        MapData.MapCols = 3;
        MapData.MapRows = 3;
        MapData.MapHexCount = 9;
        GameData.CurrentTurn = 1;
        CardContainers.resize(2);
        CardContainers[1].kind = CardHand;
        for (int i = 0; i < 4; ++i) {
            NewObject(2);
            O(i).cardGroup = 0;
            CardContainers[0].pile.push_back(i);
        }
        NewObject(1);
        O(4).location = 2;
        RebuildOnMapObjects();
    }
    static std::vector<int>& Pile(int g) { return CardContainers[static_cast<std::size_t>(g)].pile; }
};

TEST_F(CardMoves, MoveCardsToGroupRecordsTheGroupOfTheFirstCardAfterTheMove)
{
    MoveCardsToGroup({1, 2}, 1, 1, 1, true);
    EXPECT_EQ(Pile(1), (std::vector<int>{2, 1}));   // on top one after the other
    EXPECT_EQ(Pile(0), (std::vector<int>{0, 3}));
    EXPECT_EQ(O(2).faceUp, 1);
    ASSERT_EQ(ReplayEntries.size(), 1u);
    const replay_struct& e = ReplayEntries[0];
    EXPECT_EQ(e.entryKind, ReplayCardsToGroup);
    EXPECT_EQ(EntryValue(e, 1), 1);
    EXPECT_EQ(EntryValue(e, 2), 1);
    EXPECT_EQ(EntryValue(e, 3), 1);
    EXPECT_EQ(EntryValue(e, 4), 1);
    EXPECT_EQ(e.entryObjects, (std::vector<int>{1, 2}));
    MoveCardsToGroup({}, 1, 0, 0, true);   // an empty list: nothing, no entry
    MoveCardsToGroup({3}, 1, 0, -1, false);
    EXPECT_EQ(ReplayEntries.size(), 1u);
    // A pile handed in as the list: every card moves once.
    MoveCardsToGroup(Pile(1), 0, 0, -1, false);
    EXPECT_TRUE(Pile(1).empty());
    EXPECT_EQ(Pile(0), (std::vector<int>{0, 2, 1, 3}));
}

TEST_F(CardMoves, PlacingAndPickingUpCards)
{
    std::vector<int> cards = {0, 1};
    PlaceCardsOnMap(5, cards);
    EXPECT_TRUE(cards.empty());
    EXPECT_EQ(HexObjects[5], (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(Pile(0).size(), 4u);   // cards on the board keep their place in the pile
    ASSERT_EQ(ReplayEntries.size(), 1u);
    EXPECT_EQ(ReplayEntries[0].entryKind, ReplayPlaceCards);
    EXPECT_EQ(ReplayEntries[0].entryLocation, 5);
    EXPECT_EQ(ReplayEntries[0].entryObjects, (std::vector<int>{0, 1}));
    cards = {2};
    PlaceCardsOnMap(63000, cards);   // outside the map: nothing
    EXPECT_EQ(cards, std::vector<int>{2});
    EXPECT_EQ(O(2).location, -1);

    // Only the listed cards that lie on the board are picked up; the unit is no card.
    PickUpCards({1, 3, 4}, 1, 0, 0, true);
    EXPECT_EQ(O(1).location, -1);
    EXPECT_EQ(O(4).location, 2);
    EXPECT_EQ(Pile(1), std::vector<int>{1});
    EXPECT_EQ(HexObjects[5], std::vector<std::int32_t>{0});
    ASSERT_EQ(ReplayEntries.size(), 2u);
    EXPECT_EQ(ReplayEntries[1].entryKind, ReplayPickUpCards);
    EXPECT_EQ(ReplayEntries[1].entryObjects, std::vector<int>{1});
    EXPECT_EQ(EntryValue(ReplayEntries[1], 1), 1);

    // Every card on the board back into the group it is in: out of the pile and in at the top.
    MoveCardsOnBoardToGroup(0, 1, 1, true);
    EXPECT_EQ(O(0).location, -1);
    EXPECT_EQ(Pile(0), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(O(0).faceUp, 1);
    EXPECT_EQ(ReplayEntries.back().entryObjects, std::vector<int>{0});
    EXPECT_FALSE(AnyCardOnBoard());

    // Only cards go onto the map: a unit and a freed slot in the list stay where they are.
    DeleteObject(3);
    cards = {4, 3, 2};
    PlaceCardsOnMap(6, cards);
    EXPECT_TRUE(cards.empty());
    EXPECT_EQ(O(2).location, 6);
    EXPECT_EQ(O(3).location, -1);
    EXPECT_EQ(O(4).location, 2);
    EXPECT_EQ(ReplayEntries.back().entryObjects, std::vector<int>{2});
}

TEST_F(CardMoves, ShuffleRecordsThePileItMade)
{
    SeedPlayRandom(7);
    ShuffleGroup(0);
    std::vector<int> sorted = Pile(0);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(ReplayEntries.size(), 1u);
    EXPECT_EQ(ReplayEntries[0].entryKind, ReplayShuffle);
    EXPECT_EQ(EntryValue(ReplayEntries[0], 1), 0);
    EXPECT_EQ(ReplayEntries[0].entryObjects, Pile(0));
    ShuffleGroup(5);   // no such group
    EXPECT_EQ(ReplayEntries.size(), 1u);
    GameData.CurrentTurn = 0;   // set-up: shuffled, not recorded
    ShuffleGroup(0);
    EXPECT_EQ(ReplayEntries.size(), 1u);
}

}  // namespace
