// Players, facing sets, action values, turns and the list utilities.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "game/Game_file.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "platform/Paths.h"
#include "core/Play_records.h"
#include "symbols/Symbol_sets.h"

#include <gtest/gtest.h>

namespace {

using Ints = std::vector<int>;

void SetTerrainLevels(int levels)
{
    TerrainSymbolSets.resize(1);
    TerrainSymbolSets[0].ZoomCount = levels;
}

// AddPlayer returns the new player's index and also grows the alliance and facing-set lists, so
// each stays one per player. With no terrain set, the per-level stack lists are empty, yet the
// facing set still gets three size entries of 3.
TEST(Players, AddingGivesDefaultsAnAllianceListAndAFacingSet)
{
    EXPECT_EQ(AddPlayer(), 0);
    EXPECT_EQ(AddPlayer(), 1);
    const players_struct& p = PlayerList[1];
    EXPECT_EQ(p.name, QStringLiteral("Player 2"));
    EXPECT_TRUE(p.stackDisplayMode.empty());  // no terrain set: no zoom levels
    EXPECT_EQ(p.searchShort, 5);
    EXPECT_EQ(p.searchLong, 10);
    EXPECT_EQ(p.replayDelay, -1);
    EXPECT_EQ(p.legacyValueA, -1);
    EXPECT_EQ(p.hiddenPieceSymbol, -1);
    EXPECT_EQ(GameData.AllianceLists.size(), 2u);
    ASSERT_EQ(GameData.FacingSets.size(), 2u);
    EXPECT_EQ(GameData.FacingSets[1].name, QStringLiteral("Default Set"));
    EXPECT_EQ(GameData.FacingSets[1].sizes, (Ints{3, 3, 3}));   // a size code the stack drawing reads

    // With two zoom levels, each per-level list of the game master has two entries: display mode
    // 1, at most 5 in a stack, facing size 3.
    SetTerrainLevels(2);
    const int gm = AddGameMasterPlayer();
    EXPECT_EQ(PlayerList[gm].name, QStringLiteral("GameMaster"));
    EXPECT_EQ(PlayerList[gm].gameMaster, 1);
    EXPECT_EQ(PlayerList[gm].stackDisplayMode, (Ints{1, 1}));
    EXPECT_EQ(PlayerList[gm].stackMaxCount, (Ints{5, 5}));
    EXPECT_EQ(GameData.FacingSets[gm].sizes, (Ints{3, 3}));
}

// Deleting player 0 shifts every later index down by one wherever it is stored. A reference to the
// deleted player becomes -1, and his own objects also get kind -1. For example, player 2's allies
// {0, 1} lose 0 and keep 1 as 0, and the logged-on player 2 becomes 1.
TEST(Players, DeletingRenumbersEveryReference)
{
    for (int i = 0; i < 3; ++i) AddPlayer();
    PlayerList[2].name = "Third";
    const int mine = NewObject(1), his1 = NewObject(1), his2 = NewObject(2);
    GameObjects[mine].owner = 0;
    GameObjects[his1].owner = 1;
    GameObjects[his2].owner = 2;
    GameData.AllianceLists[0].allies = {1, 2};
    GameData.AllianceLists[2].allies = {0, 1};
    GameData.FacingSets[2].name = "Third's";
    GameData.ForcePoolList.resize(3);
    GameData.ForcePoolList[0].controller = 0;
    GameData.ForcePoolList[1].controller = 2;
    // Controller 200 is not a player index, so renumbering leaves it as it is.
    GameData.ForcePoolList[2].controller = 200;
    CardContainers.resize(2);
    CardContainers[0].owner = 0;
    CardContainers[1].owner = 2;
    GameData.CurrentPlayer = 2;

    DeletePlayer(0);
    EXPECT_EQ(PlayerList.size(), 2u);
    EXPECT_EQ(PlayerList[1].name, QStringLiteral("Third"));
    EXPECT_EQ(GameObjects[mine].kind, -1);
    EXPECT_EQ(GameObjects[mine].owner, -1);
    EXPECT_EQ(GameObjects[his1].owner, 0);
    EXPECT_EQ(GameObjects[his2].owner, 1);
    ASSERT_EQ(GameData.AllianceLists.size(), 2u);
    EXPECT_EQ(GameData.AllianceLists[1].allies, (Ints{0}));  // "him" dropped, 1 became 0
    ASSERT_EQ(GameData.FacingSets.size(), 2u);
    EXPECT_EQ(GameData.FacingSets[1].name, QStringLiteral("Third's"));
    EXPECT_EQ(GameData.ForcePoolList[0].controller, -1);
    EXPECT_EQ(GameData.ForcePoolList[1].controller, 1);
    EXPECT_EQ(GameData.ForcePoolList[2].controller, 200);
    EXPECT_EQ(CardContainers[0].owner, -1);
    EXPECT_EQ(CardContainers[1].owner, 1);
    EXPECT_EQ(GameData.CurrentPlayer, 1);

    // Deleting the logged-on player leaves nobody logged on.
    DeletePlayer(1);
    EXPECT_EQ(GameData.CurrentPlayer, -1);
    DeletePlayer(5);  // not a player: nothing
    EXPECT_EQ(PlayerList.size(), 1u);
}

// The list is refilled on each call, not added to. Player 1 gets pools 1 and 3, which he controls,
// plus pool 2 with controller 200. A game master gets every pool, and an index that is not a
// player gets none.
TEST(Players, ForcePoolsOfAPlayer)
{
    AddPlayer();
    AddPlayer();
    GameData.ForcePoolList.resize(4);
    const int controllers[] = {0, 1, 200, 1};
    for (int i = 0; i < 4; ++i) GameData.ForcePoolList[i].controller = controllers[i];
    Ints pools;
    GetPlayerForcePools(1, pools);
    EXPECT_EQ(pools, (Ints{1, 2, 3}));
    PlayerList[0].gameMaster = 1;
    GetPlayerForcePools(0, pools);
    EXPECT_EQ(pools, (Ints{0, 1, 2, 3}));
    GetPlayerForcePools(2, pools);
    EXPECT_TRUE(pools.empty());
}

// Surplus sets are cut to the player count and missing ones are appended, so set 4's sizes are
// simply dropped. An appended set carries the defaults checked below.
TEST(Players, FacingSetsFollowThePlayerCount)
{
    PlayerList.resize(3);
    GameData.FacingSets.resize(5);
    GameData.FacingSets[4].sizes = {1, 2};
    EnsureFacingSets();
    EXPECT_EQ(GameData.FacingSets.size(), 3u);
    GameData.FacingSets.resize(1);
    EnsureFacingSets();
    ASSERT_EQ(GameData.FacingSets.size(), 3u);
    const facing_set_struct& f = GameData.FacingSets[2];
    EXPECT_EQ(f.name, QStringLiteral("Default Set"));
    EXPECT_EQ(f.mode, 0);
    EXPECT_EQ(f.flags, 2);
    EXPECT_EQ(f.fillColour, 65535);
    EXPECT_EQ(f.penColour, 255);
    EXPECT_EQ(f.sizes, (Ints{3, 3, 3}));
}

// Two calls on the same object and value share one entry. The third argument picks the field
// written: 1 sets the number and 0 sets the text. SetClassActionValue reaches only objects whose
// class matches, so object b stays empty.
TEST(ActionValues, DefaultsAndSettingValues)
{
    CreateDefaultActionValues();
    ASSERT_EQ(ActionValueDefs.size(), 12u);
    EXPECT_EQ(ActionValueDefs[0].name, QStringLiteral("Attack"));
    EXPECT_EQ(ActionValueDefs[11].name, QStringLiteral("Can Sight"));
    EXPECT_EQ(ActionValueDefs[6].valueType, 1);

    const int a = NewObject(1), b = NewObject(1);
    GameObjects[a].legacyClass = 3;
    EXPECT_FALSE(ActionValueInUse(2));
    SetObjectActionValue(a, 2, 1, 7, "ignored");
    SetObjectActionValue(a, 2, 0, 9, "text");
    ASSERT_EQ(GameObjects[a].actionValues.size(), 1u);
    EXPECT_EQ(GameObjects[a].actionValues[0].value, 7);  // the other field keeps what it held
    EXPECT_EQ(GameObjects[a].actionValues[0].text, QStringLiteral("text"));
    EXPECT_TRUE(ActionValueInUse(2));
    SetClassActionValue(3, 4, 1, 1, {});
    EXPECT_EQ(GameObjects[a].actionValues.size(), 2u);
    EXPECT_TRUE(GameObjects[b].actionValues.empty());
    SetObjectActionValue(9, 1, 1, 1, {});  // not an object: nothing
}

// ExtendTurnNames adds names up to the current turn inclusive and keeps names already given.
// StartGame moves from turn 0 to turn 1, clears the replay log and writes the replay start point
// file.
TEST(Turns, NamesAndTheStartOfPlay)
{
    GameData.CurrentTurn = 3;
    ExtendTurnNames();
    ASSERT_EQ(GameData.TurnNames.size(), 4u);
    EXPECT_EQ(GameData.TurnNames[0].name, QStringLiteral("Turn 0 (SetUp Phase)"));
    EXPECT_EQ(GameData.TurnNames[3].name, QStringLiteral("Turn 3"));
    GameData.TurnNames[1].name = "Landing";
    GameData.CurrentTurn = 4;
    ExtendTurnNames();
    EXPECT_EQ(GameData.TurnNames[1].name, QStringLiteral("Landing"));
    EXPECT_EQ(GameData.TurnNames.size(), 5u);

    GameData.TurnNames.clear();
    GameData.CurrentTurn = 0;
    ReplayEntries.resize(3);
    StartGame();
    EXPECT_EQ(GameData.CurrentTurn, 1);
    EXPECT_EQ(GameData.TurnNames.size(), 2u);
    EXPECT_TRUE(ReplayEntries.empty());
    EXPECT_TRUE(LocalFileExists(ReplayStartPointPath()));
}

// The item is taken out and put back at the target index: 10 leaves index 0 and lands at index 2.
// An index outside 0 to 3 changes nothing.
TEST(IntLists, MovesAndMembership)
{
    Ints l = {10, 11, 12, 13};
    MoveListItem(0, 2, l);
    EXPECT_EQ(l, (Ints{11, 12, 10, 13}));
    MoveListItem(0, 4, l);  // outside: nothing
    MoveListItem(-1, 0, l);
    EXPECT_EQ(l, (Ints{11, 12, 10, 13}));

    // The given items move to the position in the order given, and the others keep their order
    // after them.
    Ints m = {1, 20, 2, 30, 3};  // x, a, y, b, z
    MoveItemsToPosition(m, {30, 20}, 0);
    EXPECT_EQ(m, (Ints{30, 20, 1, 2, 3}));

    // The membership setter adds an item only when it is absent, so two calls grow the list by
    // one. The alternative form removes on 0 and appends at the end on 1.
    EXPECT_EQ(IndexInList(2, m), 3);
    EXPECT_EQ(IndexInList(7, m), -1);
    SetIntListMember(7, true, m);
    SetIntListMember(7, true, m);
    EXPECT_EQ(m.size(), 6u);
    SetIntListMemberAlt(7, m, 0);
    EXPECT_EQ(IndexInList(7, m), -1);
    SetIntListMemberAlt(8, m, 1);
    EXPECT_EQ(m.back(), 8);
}

// An integer text is an optional sign followed by digits, and a lone sign also passes. A game file
// name must end in .gme, in any case.
TEST(TextTests, IntegerTextsAndGameFileNames)
{
    const struct {
        const char* text;
        bool integer;
    } cases[] = {{"+12", true}, {"-", true}, {"007", true}, {"1+2", false}, {" 1", false}, {"", false}, {"12a", false}};
    for (const auto& c : cases) EXPECT_EQ(IsIntegerText(QLatin1String(c.text)), c.integer) << c.text;
    EXPECT_TRUE(IsGameFileName("C:\\Games\\War.GmE"));
    EXPECT_FALSE(IsGameFileName("war.gme.bak"));
    EXPECT_FALSE(IsGameFileName("war"));
}

}  // namespace
