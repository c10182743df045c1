// Visibility of pieces: who sees how much of a piece, the grid distance the search ranges use,
// and whether object lists are limited to the logged-on player's own objects.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/Game_visibility.h"
#include "mapstruct/Grid_distance.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

units_struct& O(int i) { return GameObjects[static_cast<std::size_t>(i)]; }

TEST(GridDistance_, RoundsTheSinglePrecisionRootUp)
{
    QelTest::SetMapSize(10, 10);
    struct Case { int a, b, expected; };
    const Case cases[] = {
        {7, 7, 0},     // the same location
        {0, 3, 3},     // along a row
        {0, 50, 5},    // along a column
        {0, 11, 2},    // one step diagonally: sqrt 2 rounded up
        {13, 0, 4},    // sqrt 10
        {0, 44, 6},    // sqrt 32
        {44, 0, 6},    // symmetric
    };
    for (const Case& c : cases) EXPECT_EQ(GridDistance(c.a, c.b), c.expected) << c.a << " -> " << c.b;
    // 5000 columns and 1 row apart: sqrt(25000001) is 5000.0001, but the sum is not representable
    // in single precision and its root there is exactly 5000.
    MapData.MapCols = 10000;
    EXPECT_EQ(GridDistance(0, 10000 + 5000), 5000);
    MapData.MapCols = 0;
    EXPECT_EQ(GridDistance(0, 12), 0);
}

// Players: 0 game master, 1 the owner of the piece (hides his pieces), 2 his ally, 3 another
// player; pool 0 open, pool 1 always hidden. Player 2 and 3 each have a piece at location 0 (the
// other player's is a card: cards on the map count as own pieces too).
class Visibility : public ::testing::Test {
protected:
    void SetUp() override
    {
        QelTest::SetMapSize(30, 30);
        PlayerList.resize(4);
        PlayerList[0].gameMaster = 1;
        PlayerList[1].useHiddenPieces = 1;
        for (players_struct& p : PlayerList) {
            p.searchShort = 5;
            p.searchLong = 10;
        }
        GameData.AllianceLists.resize(4);
        GameData.AllianceLists[2].allies = {1};
        GameData.AllianceLists[1].allies = {3};   // one-way: 3 does not count 1 as an ally
        GameData.ForcePoolList.resize(2);
        GameData.ForcePoolList[1].piecesAlwaysHidden = 1;
        piece_ = NewObject(1);
        O(piece_).owner = 1;
        const int allyPiece = NewObject(1);
        O(allyPiece).owner = 2;
        O(allyPiece).location = 0;
        const int otherCard = NewObject(2);
        O(otherCard).owner = 3;
        O(otherCard).location = 0;
    }
    int piece_ = -1;
};

// A pool decides for the pieces still in it; a piece placed from a pool (it keeps the link) is
// seen by the search ranges like any other piece on the map.
TEST_F(Visibility, ViewerByPoolByDistanceByRevealAll)
{
    enum Pool { None, Open, Hidden };
    const int viewers[] = {0, 1, 2, 3, -1};       // game master, owner, ally, other, visitor
    const int distances[] = {5, 6, 10, 11, -1};   // ranges 5 and 10; -1: off the map
    for (int reveal : {0, 1})
        for (int viewer : viewers)
            for (Pool pool : {None, Open, Hidden})
                for (int d : distances) {
                    RevealAllObjects = reveal;
                    GameData.CurrentPlayer = viewer;
                    O(piece_).forcePool = pool == None ? -1 : pool == Open ? 0 : 1;
                    O(piece_).location = d;   // row 0: the distance to location 0 is the column
                    int expected = 2;
                    if (!reveal && (viewer == 3 || viewer == -1)) {
                        if (d >= 0) expected = d <= 5 ? 2 : d <= 10 ? 1 : 0;
                        else expected = pool == Open ? 2 : 0;
                    }
                    EXPECT_EQ(GetObjectVisibilityToViewer(piece_), expected)
                        << "reveal " << reveal << " viewer " << viewer << " pool " << pool << " distance " << d;
                }
}

// Each search range holds its own boundary: a piece exactly at the short range is seen whole, one
// exactly at the long range is seen as a piece, one step further is not seen.
TEST_F(Visibility, EachSearchRangeIncludesItsBoundary)
{
    struct Case { int distance, expected; };
    const Case cases[] = {{0, 2}, {4, 2}, {5, 2}, {6, 1}, {9, 1}, {10, 1}, {11, 0}, {12, 0}};
    GameData.CurrentPlayer = 3;
    for (const Case& c : cases) {
        O(piece_).location = c.distance;   // row 0: the distance to location 0 is the column
        EXPECT_EQ(GetObjectVisibilityToViewer(piece_), c.expected) << "distance " << c.distance << ", ranges 5/10";
    }
}

TEST_F(Visibility, IndicesThatAreNotValidAnswerZeroUnlessAllIsRevealed)
{
    O(piece_).location = 1;
    EXPECT_EQ(GetObjectVisibility(piece_, 3), 2);
    struct Case { const char* what; int object, player, owner, pool; int alliances; int location = 1; };
    const Case cases[] = {
        {"object", 99, 3, 1, -1, 4},
        {"negative object", -1, 3, 1, -1, 4},
        {"player", piece_, 7, 1, -1, 4},
        {"owner", piece_, 3, 9, -1, 4},
        {"pool, the piece in it", piece_, 3, 1, 5, 4, -1},
        {"alliance list", piece_, 3, 1, -1, 3},
    };
    for (const Case& c : cases) {
        O(piece_).location = c.location;
        O(piece_).owner = c.owner;
        O(piece_).forcePool = c.pool;
        GameData.AllianceLists.resize(static_cast<std::size_t>(c.alliances));
        RevealAllObjects = 0;
        EXPECT_EQ(GetObjectVisibility(c.object, c.player), 0) << c.what;
        RevealAllObjects = 1;
        EXPECT_EQ(GetObjectVisibility(c.object, c.player), 2) << c.what;
    }
}

TEST_F(Visibility, TheWholeTableAndTheNearestOwnPiece)
{
    O(piece_).location = 8;
    EXPECT_EQ(DistanceToNearestOwnUnit(3, piece_), 8);
    EXPECT_EQ(DistanceToNearestOwnUnit(0, piece_), -1);   // the game master has nothing on the map
    const int nearer = NewObject(1);
    O(nearer).owner = 3;
    O(nearer).location = 30 + 9;   // one row down, one column over: sqrt 2 -> 2
    EXPECT_EQ(DistanceToNearestOwnUnit(3, piece_), 2);
    EXPECT_EQ(GetVisibilityToAllPlayers(piece_), 2);
    O(nearer).location = -1;
    EXPECT_EQ(GetVisibilityToAllPlayers(piece_), 1);   // player 3 at 8 cells: long range
    // Only game masters besides the owner's friends: nobody restricts the answer.
    PlayerList.resize(1);
    EXPECT_EQ(GetVisibilityToAllPlayers(piece_), 2);
}

TEST_F(Visibility, ListsOfALocationLeaveHiddenPiecesOut)
{
    O(piece_).location = 11;
    const int card = NewObject(2);
    O(card).owner = 1;
    O(card).location = 11;
    O(card).faceUp = 0;
    RebuildOnMapObjects();
    std::vector<int> objects;
    std::vector<QString> texts;
    GameData.CurrentPlayer = 3;   // 11 cells from his card: sees nothing of player 1's pieces
    GetVisibleObjectsAtHex(11, objects, texts, true);
    EXPECT_TRUE(objects.empty());
    GameData.CurrentPlayer = 1;
    GetVisibleObjectsAtHex(11, objects, texts, false);
    EXPECT_EQ(objects, std::vector<int>{piece_});
    GetVisibleObjectsAtHex(11, objects, texts, true);
    EXPECT_EQ(objects, (std::vector<int>{piece_, card}));
    EXPECT_EQ(texts.back(), QStringLiteral("Card (?)"));
    GetVisibleObjectsAtHex(900, objects, texts, true);
    EXPECT_TRUE(objects.empty() && texts.empty());
}

TEST_F(Visibility, AListingAnswersAsEachObjectAlone)
{
    // Many pieces of every player spread over the map, ranges from none to the whole map; the
    // index a listing uses must give every answer the plain search gives, also across the end of
    // a row (the next location by index is a whole row away).
    std::uint32_t seed = 12345;
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    for (int i = 0; i < 400; ++i) {
        const int o = NewObject(next(3) == 0 ? 2 : 1);
        O(o).owner = next(5) - 1;   // -1 to 3
        O(o).location = next(10) == 0 ? -1 : next(900);
        O(o).forcePool = next(8) == 0 ? next(3) - 1 : -1;
    }
    const int rowEnd = NewObject(1);
    O(rowEnd).owner = 1;
    O(rowEnd).location = 29;
    const int ranges[][2] = {{0, 0}, {1, 2}, {2, 1}, {-1, 3}, {3, 7}, {-1, -1}, {40, 60}};
    for (const auto& r : ranges) {
        for (players_struct& p : PlayerList) {
            p.searchShort = r[0];
            p.searchLong = r[1];
        }
        for (int viewer : {0, 1, 2, 3, -1}) {
            GameData.CurrentPlayer = viewer;
            std::vector<int> alone, listed, distanceAlone, distanceListed;
            for (int o = 0; o < static_cast<int>(GameObjects.size()); ++o) {
                alone.push_back(GetObjectVisibilityToViewer(o));
                distanceAlone.push_back(DistanceToNearestOwnUnit(viewer, o));
            }
            {
                const VisibilityListing listing;
                for (int o = 0; o < static_cast<int>(GameObjects.size()); ++o) {
                    listed.push_back(GetObjectVisibilityToViewer(o));
                    distanceListed.push_back(DistanceToNearestOwnUnit(viewer, o));
                }
            }
            EXPECT_EQ(distanceListed, distanceAlone) << "viewer " << viewer;
            EXPECT_EQ(listed, alone) << "ranges " << r[0] << ", " << r[1] << " viewer " << viewer;
        }
    }
}

TEST(OwnObjectsOnly_, VisitorsGameMastersAndPasswords)
{
    PlayerList.resize(2);
    struct Case { int viewer; int gameMaster; bool password; bool expected; };
    const Case cases[] = {
        {-1, 0, false, true},  {-1, 0, true, true},  {5, 0, false, true},
        {0, 1, true, false},   {0, 0, false, false}, {0, 0, true, true},
    };
    for (const Case& c : cases) {
        GameData.CurrentPlayer = c.viewer;
        PlayerList[0].gameMaster = c.gameMaster;
        PlayerList[1].password = c.password ? QStringLiteral("x") : QString();
        EXPECT_EQ(OwnObjectsOnly(), c.expected) << c.viewer << " " << c.gameMaster << " " << c.password;
    }
}

}  // namespace
