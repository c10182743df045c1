/*
 * Tests location geometry for the three grid kinds set through the first terrain symbol set. Kind
 * 1 is the hex-column layout and kind 2 the hex-row layout, as the test comments name them; kind 3
 * has eight neighbours. Locations are numbered row by row, so on a 10 by 10 map location 11 is
 * column 1, row 1. The tests cover neighbour lists, the bits two neighbours store for a shared
 * line or side, keypad-direction steps, short paths, world centres and their inverse, angle and
 * segment helpers, column letters, the overview bitmap and the view origin. Each test starts on a
 * 10 by 10 kind-1 map.
 */
#include "QelTest.h"
#include "core/Hex_layout.h"
#include "core/Layer_store.h"
#include "core/Location_items.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

using Ints = std::vector<int>;

class HexLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetLayerStoreGlobals();
        ResetSymbolSetsGlobals();
        ResetViewStateGlobals();
        MakeMap(1, 10, 10);
    }
    void TearDown() override
    {
        ResetLayerStoreGlobals();
        ResetSymbolSetsGlobals();
        ResetViewStateGlobals();
    }
    // Keeps only one terrain set: its GridKind picks the layout, and HexShaped picks the variant
    // whose side bits GetSharedSideBits returns.
    static void MakeMap(int kind, int cols, int rows, bool hexShaped = true)
    {
        TerrainSymbolSets.resize(1);
        TerrainSymbolSets[0].Kind = 1;
        TerrainSymbolSets[0].GridKind = kind;
        TerrainSymbolSets[0].HexShaped = hexShaped ? 1 : 0;
        QelTest::SetMapSize(cols, rows);
    }
    // Wraps GetHexNeighbours so a case can compare whole lists; -1 marks a neighbour off the map,
    // and each position keeps its direction.
    static Ints Neighbours(int hex)
    {
        Ints n;
        GetHexNeighbours(hex, n);
        return n;
    }
};

TEST_F(HexLayout, NeighboursOfHexColumnsInListOrder)
{
    // Kind 1 lists N, NE, SE, S, SW, NW. An odd column's east-side neighbours are on its own row
    // and the next (11 has 12 and 22); an even column's are on the row above and its own (12 has 3
    // and 13).
    EXPECT_EQ(Neighbours(0), (Ints{-1, -1, 1, 10, -1, -1}));
    EXPECT_EQ(Neighbours(11), (Ints{1, 12, 22, 21, 20, 10}));   // odd column 1, row 1
    EXPECT_EQ(Neighbours(12), (Ints{2, 3, 13, 22, 11, 1}));     // even column 2, row 1
    EXPECT_EQ(Neighbours(9), (Ints{-1, -1, -1, 19, 18, 8}));    // top-right corner, odd column
    EXPECT_EQ(Neighbours(99), (Ints{89, -1, -1, -1, -1, 98}));  // bottom-right, odd column
    EXPECT_EQ(Neighbours(90), (Ints{80, 81, 91, -1, -1, -1}));  // bottom-left, even column
    // Location 100 is past the 100 locations of the map, so all six entries are -1.
    EXPECT_EQ(Neighbours(100), (Ints{-1, -1, -1, -1, -1, -1}));

    MakeMap(2, 10, 10);
    // Kind 2 lists NE, E, SE, SW, W, NW. Odd rows sit half a step right, so 19's north-west is 9
    // directly above, while even row 20's north-east is 10 directly above.
    EXPECT_EQ(Neighbours(0), (Ints{-1, 1, 10, -1, -1, -1}));
    EXPECT_EQ(Neighbours(19), (Ints{-1, -1, -1, 29, 18, 9}));     // odd row, right edge
    EXPECT_EQ(Neighbours(20), (Ints{10, 21, 30, -1, -1, -1}));    // even row, left edge
    MakeMap(3, 10, 10);
    // Kind 3 lists N, NE, E, SE, S, SW, W, NW, so 55 (column 5, row 5) has 45 above it and 44 to
    // its north-west.
    EXPECT_EQ(Neighbours(0), (Ints{-1, -1, 1, 11, 10, -1, -1, -1}));
    EXPECT_EQ(Neighbours(19), (Ints{9, -1, -1, -1, 29, 28, 18, 8}));
    EXPECT_EQ(Neighbours(55), (Ints{45, 46, 56, 66, 65, 64, 54, 44}));
}

// On every grid kind and at every location: neighbours lie on the map, one column and one row
// away at most (no wrap into the next row), are mutual, step back with the opposite direction,
// and the line bits stored in the two are opposite.
TEST_F(HexLayout, NeighboursNeverWrapAndAreMutualEverywhere)
{
    for (int kind = 1; kind <= 3; ++kind) {
        for (bool shaped : {true, false}) {
            MakeMap(kind, 7, 5, shaped);
            for (int hex = 0; hex < 35; ++hex) {
                const Ints n = Neighbours(hex);
                ASSERT_EQ(n.size(), kind == 3 ? 8u : 6u);
                int onMap = 0;
                for (std::size_t p = 0; p < n.size(); ++p) {
                    const int b = n[p];
                    if (b == -1)
                        continue;
                    ++onMap;
                    SCOPED_TRACE(testing::Message() << "kind " << kind << " hex " << hex << " pos " << p);
                    ASSERT_GE(b, 0);
                    ASSERT_LT(b, 35);
                    // A column distance above 1 would show a wrap: stepping east from column 6
                    // into column 0 of the next row gives a distance of 6.
                    EXPECT_LE(std::abs(b % 7 - hex % 7), 1);
                    EXPECT_LE(std::abs(b / 7 - hex / 7), 1);
                    int back = -1;
                    // b must list hex, and back, its position in b's list, is used below for the
                    // side bits of the reverse step.
                    EXPECT_TRUE(FindNeighbourIndex(b, hex, back));
                    const int d = DirectionBetweenHexes(hex, b);
                    EXPECT_GT(d, 0);
                    EXPECT_EQ(HexInDirection(hex, d), b);
                    // Keypad opposites sum to 10: 8 and 2, 9 and 1, 7 and 3.
                    EXPECT_EQ(DirectionBetweenHexes(b, hex), 10 - d);   // keypad opposite
                    std::uint8_t aA, aB, bA, bB;
                    // aA or aB is this location's bit and bA or bB the neighbour's; when this side
                    // holds 1 << i the neighbour must hold 1 << (7 - i), for example 0x40 against
                    // 0x02.
                    GetSharedSideBits(kind, shaped, static_cast<int>(p), aA, aB, bA, bB);
                    const int aBit = aA | aB;
                    const int bBit = bA | bB;
                    ASSERT_NE(aBit, 0);
                    for (int i = 0; i < 8; ++i) {
                        if (aBit == (1 << i)) {
                            EXPECT_EQ(bBit, 1 << (7 - i));
                        }
                    }
                    // the bits of the way back are the same pair, seen from b
                    std::uint8_t cA, cB, dA, dB;
                    GetSharedSideBits(kind, shaped, back, cA, cB, dA, dB);
                    // Seen from b the roles swap: b's bits come out as the first pair and this
                    // location's as the second.
                    EXPECT_EQ(cA, bA);
                    EXPECT_EQ(cB, bB);
                    EXPECT_EQ(dA, aA);
                    EXPECT_EQ(dB, aB);
                }
                const int c = hex % 7, r = hex / 7;
                // Only locations clear of every edge must have a full set; edge locations may miss
                // some, which the -1 skip above allows.
                const bool inner = c > 0 && c < 6 && r > 0 && r < 4;
                if (inner) {
                    EXPECT_EQ(onMap, kind == 3 ? 8 : 6) << "kind " << kind << " hex " << hex;
                }
            }
        }
    }
}

TEST_F(HexLayout, SharedLineBitsFollowTheTable)
{
    int pos = -1;
    // 22 is at position 2 of 11's list; 33 is two rows down, so the lookup fails and sets pos to
    // -1.
    ASSERT_TRUE(FindNeighbourIndex(11, 22, pos));
    EXPECT_EQ(pos, 2);
    EXPECT_FALSE(FindNeighbourIndex(11, 33, pos));
    EXPECT_EQ(pos, -1);
    // A target of -1 is not matched, although edge lists hold -1 entries.
    EXPECT_FALSE(FindNeighbourIndex(0, -1, pos));

    struct Case {
        int kind;
        bool shaped;
        int pos;
        int aA, aB, bA, bB;
    };
    // In these cases every filled row sets either aA with bB or aB with bA, the first pair for the
    // earlier positions. Positions past the list (8 on kind 3, 6 on kind 1) and kind 4 give all
    // zeros.
    const Case cases[] = {
        {1, true, 2, 0x40, 0, 0, 0x02},  {1, true, 4, 0, 0x20, 0x04, 0}, {1, false, 1, 8, 0, 0, 16},
        {1, false, 5, 0, 4, 32, 0},      {2, true, 1, 16, 0, 0, 8},       {2, false, 0, 2, 0, 0, 64},
        {2, false, 2, 128, 0, 0, 1},     {2, false, 5, 0, 1, 128, 0},     {3, true, 3, 64, 0, 0, 2},
        {3, false, 7, 0, 2, 64, 0},      {3, true, 8, 0, 0, 0, 0},        {1, true, 6, 0, 0, 0, 0},
        {4, true, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Presetting 9 makes any output left unwritten fail the comparison, so the all-zero rows
        // also prove each output is set.
        std::uint8_t aA = 9, aB = 9, bA = 9, bB = 9;
        GetSharedSideBits(c.kind, c.shaped, c.pos, aA, aB, bA, bB);
        EXPECT_EQ((Ints{aA, aB, bA, bB}), (Ints{c.aA, c.aB, c.bA, c.bB}))
            << "kind " << c.kind << " shaped " << c.shaped << " pos " << c.pos;
    }
}

TEST_F(HexLayout, LinesBetweenNeighboursGoIntoBothLocations)
{
    // 11 and 33 are not adjacent, so no layer is made; with -1 as the third argument the call is
    // refused too.
    EXPECT_EQ(AddHexLineBetween(11, 33, 1, -1), -1);   // not adjacent
    EXPECT_TRUE(MapLayers.empty());
    EXPECT_EQ(AddHexLineBetween(11, 22, -1, -1), -1);

    CurrentLayer = 5;
    // A line that lands creates a hex-lines layer, puts it in the draw order and leaves
    // CurrentLayer at -1, whatever it held before.
    EXPECT_EQ(AddHexLineBetween(11, 22, 2, -1), 1);
    EXPECT_EQ(CurrentLayer, -1);
    ASSERT_EQ(MapLayers.size(), 1u);
    EXPECT_EQ(LayerDrawOrder, (Ints{0}));
    // Both ends store the line: 11 gets 0x40 in its first bit field and 22 the mirrored 0x02 in
    // its second, as in the table case for kind 1, position 2.
    EXPECT_EQ(MapLayers[0].HexLineLists[11], (map_hexline_type_struct{{2, 0x40, 0}}));
    EXPECT_EQ(MapLayers[0].HexLineLists[22], (map_hexline_type_struct{{2, 0, 0x02}}));
    EXPECT_EQ(AddHexLineBetween(11, 22, 2, -1), 1);   // offered again, refused as doubles
    EXPECT_EQ(MapLayers[0].HexLineLists[11].size(), 1u);

    std::vector<int> touched;
    // Each step along 0, 1, 2, 12 adds the line to both of its ends, so location 1 holds two
    // entries; touched lists each location once, in path order.
    EXPECT_EQ(AddHexLineAlongPath({0, 1, 2, 12}, 3, 0, touched), 1);
    EXPECT_EQ(touched, (Ints{0, 1, 2, 12}));
    EXPECT_EQ(MapLayers[0].HexLineLists[1].size(), 2u);   // toward 0 and toward 2
    // 12 is reached only by the last step, so it holds one entry.
    EXPECT_EQ(MapLayers[0].HexLineLists[12], (map_hexline_type_struct{{3, 0x01, 0}}));
}

TEST_F(HexLayout, SideOwnersByGridKind)
{
    std::array<SideOwner_struct, 7> o;
    // pairs(count) turns slots 0 to count into (owner, bit) pairs for a whole-list comparison.
    auto pairs = [&o](int count) {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i <= count; ++i)
            out.emplace_back(o[i].Owner, o[i].Bit);
        return out;
    };
    using P = std::vector<std::pair<int, int>>;
    GetHexSideOwners(11, o);   // odd column: NE 12, SE 22, S 21
    // In each case shown, slot 0 reads (63000, 0). The other sides belong either to 11 or to a
    // neighbour, so 12, 22 and 21 own three of 11's sides.
    EXPECT_EQ(pairs(6), (P{{63000, 0}, {11, 4}, {12, 1}, {22, 2}, {21, 4}, {11, 1}, {11, 2}}));
    GetHexSideOwners(9, o);    // top-right corner: NE and SE are off the map
    // Owners off the map come back as -1, but the bit is still given.
    EXPECT_EQ(pairs(6), (P{{63000, 0}, {9, 4}, {-1, 1}, {-1, 2}, {19, 4}, {9, 1}, {9, 2}}));

    MakeMap(2, 10, 10);
    GetHexSideOwners(11, o);   // odd row: NE 2, E 12, SE 22
    EXPECT_EQ(pairs(6), (P{{63000, 0}, {2, 8}, {12, 16}, {22, 32}, {11, 8}, {11, 16}, {11, 32}}));

    MakeMap(3, 10, 10);
    GetHexSideOwners(55, o);
    // On kind 3, slots 5 and 6 are unused as well.
    EXPECT_EQ(pairs(6), (P{{63000, 0}, {55, 128}, {56, 64}, {65, 128}, {55, 64}, {63000, 0}, {63000, 0}}));
    GetHexSideOwners(99, o);
    // 99 is the bottom-right corner, so the owners in slots 2 and 3 are off the map.
    EXPECT_EQ(o[2].Owner, -1);
    EXPECT_EQ(o[3].Owner, -1);
}

TEST_F(HexLayout, SteppingStopsAtTheMapEdges)
{
    // hex columns, 10 x 10
    EXPECT_EQ(HexInDirection(11, 3), 22);
    // 12 is an even column, so its north-east step (9) goes to 3 on the row above.
    EXPECT_EQ(HexInDirection(12, 9), 3);
    EXPECT_EQ(HexInDirection(11, 4), 11);    // no west on hex columns
    EXPECT_EQ(HexInDirection(11, 5), 11);
    EXPECT_EQ(HexInDirection(11, 0), 11);
    // Directions outside 0 to 9 give -1, while 0 and directions with no side on this grid return
    // the start location.
    EXPECT_EQ(HexInDirection(11, 10), -1);
    EXPECT_EQ(HexInDirection(11, -1), -1);
    EXPECT_EQ(HexInDirection(10, 7), -1);    // left edge
    EXPECT_EQ(HexInDirection(19, 3), -1);    // right edge, odd column: would be 30
    EXPECT_EQ(HexInDirection(9, 9), -1);     // would wrap into row 1
    EXPECT_EQ(HexInDirection(95, 2), -1);
    EXPECT_EQ(HexInDirection(100, 8), -1);   // off the map to begin with

    MakeMap(3, 10, 10);
    // On kind 3, 9 ends row 0 and 10 starts row 1: their numbers are consecutive, but they are not
    // neighbours.
    EXPECT_EQ(HexInDirection(9, 6), -1);     // not 10
    EXPECT_EQ(HexInDirection(10, 4), -1);    // not 9
    EXPECT_EQ(HexInDirection(10, 7), -1);
    EXPECT_EQ(HexInDirection(0, 3), 11);
    // The result is 0 for the same location and -1 for locations that are not neighbours, such as
    // 55 and 57, two columns apart.
    EXPECT_EQ(DirectionBetweenHexes(9, 10), -1);
    EXPECT_EQ(DirectionBetweenHexes(55, 55), 0);
    EXPECT_EQ(DirectionBetweenHexes(55, 57), -1);
    EXPECT_EQ(DirectionBetweenHexes(55, 44), 7);

    MakeMap(2, 10, 10);
    EXPECT_EQ(HexInDirection(19, 3), -1);    // odd row, right edge
    EXPECT_EQ(HexInDirection(20, 1), -1);    // even row, left edge
    EXPECT_EQ(HexInDirection(20, 3), 30);
    EXPECT_EQ(HexInDirection(11, 8), 11);    // no north on hex rows
}

TEST_F(HexLayout, ShortPathsOfAtMostSevenSteps)
{
    Ints path;
    // The return is the number of locations on the path, ends included, so a path to itself has
    // length 1.
    EXPECT_EQ(BuildHexPath(11, 22, path), 2);
    EXPECT_EQ(path, (Ints{11, 22}));
    EXPECT_EQ(BuildHexPath(11, 11, path), 1);
    EXPECT_EQ(BuildHexPath(0, 7, path), 8);   // seven steps east-ish along the top
    EXPECT_EQ(path.front(), 0);
    EXPECT_EQ(path.back(), 7);
    for (std::size_t i = 1; i < path.size(); ++i)
        EXPECT_GT(DirectionBetweenHexes(path[i - 1], path[i]), 0);
    // 0 to 8 needs eight steps, one more than allowed, so the call returns 0 and clears path.
    EXPECT_EQ(BuildHexPath(0, 8, path), 0);
    EXPECT_TRUE(path.empty());

    MakeMap(3, 30, 30);
    // On kind 3 a diagonal step counts once, so (20, 20) is twenty steps away, while (3, 3) takes
    // three steps through 31 and 62.
    EXPECT_EQ(BuildHexPath(0, 20 * 30 + 20, path), 0);   // 20 steps apart
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(BuildHexPath(0, 3 * 30 + 3, path), 4);
    EXPECT_EQ(path, (Ints{0, 31, 62, 93}));
}

TEST_F(HexLayout, CentresBearingsAndWorldPoints)
{
    double x, y;
    HexCentreWorld(1, x, y);   // column 1, row 0
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 100);
    EXPECT_EQ(HexBearingDegrees(11, 11), 0);
    // From 11, location 1 is straight up (8), 22 down-right (3) and 20 down-left (1).
    EXPECT_EQ(DirectionTowardHex(11, 1), 8);
    EXPECT_EQ(DirectionTowardHex(11, 22), 3);
    EXPECT_EQ(DirectionTowardHex(11, 20), 1);

    // For each kind, every centre maps back to its own location, and the bearing toward each
    // neighbour gives the same keypad direction as the neighbour tables.
    for (int kind = 1; kind <= 3; ++kind) {
        MakeMap(kind, 9, 7);
        for (int hex = 0; hex < 63; ++hex) {
            HexCentreWorld(hex, x, y);
            EXPECT_EQ(WorldPointToHex(x, y), hex) << "kind " << kind;
            Ints n;
            GetHexNeighbours(hex, n);
            for (int b : n) {   // the bearing toward a neighbour names its direction
                if (b >= 0) {
                    EXPECT_EQ(DirectionTowardHex(hex, b), DirectionBetweenHexes(hex, b)) << kind << ":" << hex << "->" << b;
                }
            }
        }
        // Points left of the map or far below it map to 63, one past the last of the 63 locations.
        EXPECT_EQ(WorldPointToHex(-1, 10), 63);
        EXPECT_EQ(WorldPointToHex(10, 1e12), 63);
    }
    MakeMap(2, 9, 7);
    HexCentreWorld(9, x, y);   // row 1 is shifted right
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 120);
    int ix, iy;
    // GetHexCentrePoint gives the same centre as integers.
    GetHexCentrePoint(9, ix, iy);
    EXPECT_EQ(ix, 100);
    MakeMap(7, 9, 7);
    EXPECT_EQ(DirectionTowardHex(0, 1), 0);
}

TEST_F(HexLayout, AnglesDistancesAndCrossings)
{
    // Angles are in degrees, counterclockwise from east, with y growing downward: a point above (y
    // -5) is at 90, one below at 270, and equal points give 0.
    EXPECT_EQ(PointAngleDegrees(0, 0, 0, -5), 90);
    EXPECT_EQ(PointAngleDegrees(0, 0, -5, 0), 180);
    EXPECT_EQ(PointAngleDegrees(0, 0, 0, 5), 270);
    EXPECT_EQ(PointAngleDegrees(3, 3, 3, 3), 0);
    EXPECT_NEAR(PointAngleDegrees(0, 0, 5, 5), 315, 1e-9);
    // A negative atan2 result moves up by a full turn: atan2(-1, 0) is -π/2, which becomes 1.5π.
    EXPECT_NEAR(Atan2Positive(-1, 0), 1.5 * std::numbers::pi, 1e-12);
    EXPECT_EQ(PointDistance(0, 0, 3, 4), 5);
    EXPECT_EQ(PointDistance(2, 7, 2, 1), 6);
    double px, py;
    // Uses the same convention: 5 units at 90 degrees from (10, 10) lands at (10, 5), and at 270
    // degrees at (10, 15).
    PointAtAngle(10, 10, 90, 5, px, py);
    EXPECT_EQ(px, 10);
    EXPECT_EQ(py, 5);
    PointAtAngle(10, 10, 270, 5, px, py);
    EXPECT_EQ(py, 15);

    QPoint c;
    // The diagonals of a 10 by 10 square meet at (5, 5), which comes back through c.
    EXPECT_TRUE(SegmentsIntersect(0, 0, 10, 10, 0, 10, 10, 0, c));
    EXPECT_EQ(c, QPoint(5, 5));
    EXPECT_FALSE(SegmentsIntersect(0, 0, 1, 1, 5, 0, 6, 1, c));   // parallel
    EXPECT_FALSE(SegmentsIntersect(0, 0, 0, 5, 2, 0, 2, 5, c));   // both vertical
    EXPECT_TRUE(SegmentsIntersect(3, -5, 3, 5, 0, 0, 10, 0, c));  // one vertical
    EXPECT_EQ(c, QPoint(3, 0));
    // The two lines meet at (5, 5), but that point is past the end (2, 2) of the first segment, so
    // there is no crossing.
    EXPECT_FALSE(SegmentsIntersect(0, 0, 2, 2, 0, 10, 10, 0, c)); // lines cross beyond the first
    // Only an exact match of both coordinates counts, so (0, 3) does not match (3, 0).
    EXPECT_TRUE(PointListContains(3, 0, {QPoint(1, 1), QPoint(3, 0)}));
    EXPECT_FALSE(PointListContains(0, 3, {QPoint(1, 1), QPoint(3, 0)}));
}

TEST_F(HexLayout, ColumnLettersAreBijectiveBase26)
{
    // Bijective base 26 has no zero digit: 25 is Z, 26 is AA, and 702 = 26 + 26 * 26 is AAA.
    const std::pair<int, const char*> cases[] = {{0, "A"},   {25, "Z"},   {26, "AA"},   {51, "AZ"},
                                                  {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {18277, "ZZZ"}};
    for (const auto& [col, text] : cases) {
        QString letters;
        HexColumnToLetters(col, letters);
        EXPECT_EQ(letters, QString::fromLatin1(text));
        EXPECT_EQ(LettersToHexColumn(letters), col);
    }
    QString letters = QStringLiteral("x");
    // A negative column empties the output instead of leaving the old text.
    HexColumnToLetters(-1, letters);
    EXPECT_TRUE(letters.isEmpty());
    EXPECT_EQ(LettersToHexColumn(QString()), -1);
    // ZZZZZZZ stands for over 8 billion, past the int range, so it parses to -1.
    EXPECT_EQ(LettersToHexColumn(QStringLiteral("ZZZZZZZ")), -1);   // beyond the integer range
}

TEST_F(HexLayout, OverviewBlocksFillAndFloodByLocation)
{
    // The 4 by 3 map draws into a 20 by 15 bitmap at five pixels per location each way, so
    // location 6 (column 2, row 1) starts at pixel (10, 5).
    MakeMap(1, 4, 3);
    TBitmap bmp(20, 15, pf24bit);
    bmp.Canvas()->Brush.Color = clWhite;
    bmp.Canvas()->FillRect(Rect(0, 0, 20, 15));
    EXPECT_EQ(HexToOverviewPixel(6), QPoint(10, 5));
    FillOverviewHex(6, clRed, &bmp);
    FillOverviewHex(7, clRed, &bmp);
    EXPECT_EQ(GetOverviewHexPixel(6, &bmp), clRed);
    // 6 and 7 cover x 10 to 19 and y 5 to 9; (15, 10) is in row 2 and (9, 5) in column 1, so both
    // stay white.
    EXPECT_EQ(bmp.Canvas()->Pixel(14, 9), clRed);
    EXPECT_EQ(bmp.Canvas()->Pixel(15, 9), clRed);
    EXPECT_EQ(bmp.Canvas()->Pixel(15, 10), clWhite);
    EXPECT_EQ(bmp.Canvas()->Pixel(9, 5), clWhite);
    EXPECT_EQ(GetOverviewHexPixel(5, &bmp), clWhite);

    bmp.Canvas()->Brush.Color = clBlue;
    // The flood uses the canvas brush colour and replaces only red reached from location 6, so
    // adjacent 7 turns blue and white 0 stays white.
    SetOverviewHexPixel(6, clRed, &bmp);   // the connected red area of 6 and 7 turns blue
    EXPECT_EQ(GetOverviewHexPixel(6, &bmp), clBlue);
    EXPECT_EQ(GetOverviewHexPixel(7, &bmp), clBlue);
    EXPECT_EQ(GetOverviewHexPixel(0, &bmp), clWhite);
}

TEST_F(HexLayout, ViewOriginSplitsIntoColumnAndRow)
{
    // 34 on a 10-column map is column 4, row 3.
    ViewTopLeftHex = 34;
    SplitViewOrigin();
    EXPECT_EQ(ScrollCol, 4);
    EXPECT_EQ(ScrollRow, 3);
}

}  // namespace
