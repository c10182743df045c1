#include "TileMapFixture.h"

#include "core/Hex_layout.h"
#include "symbols/Map_checks.h"
#include "mapstruct/Tile_seams.h"

#include <array>

namespace {

// Two tiles side by side on hex rows, built in memory: a from column 0, b from column `split`.
class TileSeams : public TileMapTest {
public:
    void Make(int cols, int rows, int split)
    {
        Grid(2);
        Open(cols, rows);
        lines = Add(LayerHexLines, QStringLiteral("Hex Lines"));
        sides = Add(LayerHexSides, QStringLiteral("Hex Sides"));
        TessellarMaps = {Rec("a", 0, 0, split, rows), Rec("b", split, 0, cols - split, rows)};
    }
    void Line(int a, int b, int type) { ASSERT_EQ(AddHexLineBetween(a, b, type, lines), 1); }
    int LineEntries() const
    {
        int n = 0;
        for (const auto& list : L(lines).HexLineLists) n += static_cast<int>(list.size());
        return n;
    }
    int SideEntries(int type) const
    {
        int n = 0;
        for (const auto& list : L(sides).HexSideLists)
            for (const hxside_struct& e : list) n += e.SideType == type ? 1 : 0;
        return n;
    }
    int lines = -1, sides = -1;
};

TEST_F(TileSeams, ALineEndingAtASeamIsContinuedToTheNearestOfItsClassInAnotherTile)
{
    struct Case { const char* what; int seamType; int otherType; int otherCol; bool joined; };
    const Case cases[] = {
        {"a road to a trail two cells away", Road, Trail, 6, true},
        {"a road to a road four cells away", Road, Road, 4, true},
        {"a road and a road five cells away", Road, Road, 3, false},
        {"a wall never to a road", Wall, Road, 6, false},
        {"a stream to a river", Stream, River, 6, true},
    };
    for (const Case& c : cases) {
        Make(12, 5, 8);
        Line(At(8, 2), At(9, 2), c.seamType);          // ends on the left column of b
        Line(At(c.otherCol, 2), At(c.otherCol - 1, 2), c.otherType);
        const int before = LineEntries();
        JoinTessellarSeams(0);
        if (!c.joined) {
            EXPECT_EQ(LineEntries(), before) << c.what;
            continue;
        }
        // The path from the seam to the entry found carries the seam entry's own type.
        std::vector<int> path;
        ASSERT_EQ(BuildHexPath(At(8, 2), At(c.otherCol, 2), path), 8 - c.otherCol + 1) << c.what;
        for (std::size_t i = 0; i + 1 < path.size(); ++i)
            EXPECT_EQ(LinesConnectAcross(path[i], path[i + 1], c.seamType, lines), 1) << c.what << " step " << i;
        const auto& mid = L(lines).HexLineLists[std::size_t(path[1])];
        ASSERT_FALSE(mid.empty()) << c.what;
        EXPECT_EQ(mid.front().LineType, c.seamType) << c.what;
    }
}

TEST_F(TileSeams, NothingIsAddedWhereTheLineMeetsTheOtherTileOrOnlyItsOwnTileIsNear)
{
    struct Case { const char* what; int cols, split; std::vector<std::array<int, 5>> lines; };  // col, row, col, row, type
    const Case cases[] = {
        // A river crossing the seam with matching entries on both sides, and a river near it in a.
        {"already met", 12, 8, {{8, 2, 7, 2, River}, {8, 2, 9, 2, River}, {5, 2, 4, 2, River}}},
        {"every candidate in its own tile", 12, 8, {{8, 2, 9, 2, Road}, {10, 3, 11, 3, Road}}},
        // A tile at column 0 and row 0 has no seam of its own: b's seam is column 2, not column 0.
        {"no seam at column 0", 8, 2, {{0, 1, 0, 2, Road}, {3, 1, 4, 1, Trail}}},
    };
    for (const Case& c : cases) {
        Make(c.cols, 5, c.split);
        for (const auto& l : c.lines) Line(At(l[0], l[1]), At(l[2], l[3]), l[4]);
        const int before = LineEntries();
        JoinTessellarSeams(0);
        EXPECT_EQ(LineEntries(), before) << c.what;
    }
}

TEST_F(TileSeams, OfEqualPathsLinesTakeTheLastAndSidesTheFirst)
{
    Make(12, 7, 8);
    const int h = At(8, 3);
    const int up = At(6, 1), down = At(6, 5);
    std::vector<int> toUp, toDown;
    ASSERT_EQ(BuildHexPath(h, up, toUp), BuildHexPath(h, down, toDown));
    Line(up, up - 1, Road);
    Line(down, down - 1, Road);
    std::vector<int> path;
    EXPECT_EQ(FindLineContinuation(h, Road, lines, path), int(toDown.size()));
    EXPECT_EQ(path.back(), down);

    L(sides).HexSideLists[std::size_t(up)] = {{Fence, 16}};
    L(sides).HexSideLists[std::size_t(down)] = {{Wall, 16}};
    EXPECT_EQ(FindSideContinuation(h, Wall, sides, path), Fence);
    EXPECT_EQ(path.back(), up);
    // Side type 2 is never continued.
    L(sides).HexSideLists[std::size_t(up)] = {{Hedge, 16}};
    EXPECT_EQ(FindSideContinuation(h, Hedge, sides, path), 0);
    EXPECT_TRUE(path.empty());
}

TEST_F(TileSeams, LinesConnectAcrossNeedsBothEntriesAndANeighbour)
{
    Make(12, 5, 8);
    Line(At(8, 2), At(7, 2), Trail);
    EXPECT_EQ(LinesConnectAcross(At(8, 2), At(7, 2), Trail, lines), 1);
    EXPECT_EQ(LinesConnectAcross(At(8, 2), At(7, 2), Road, lines), 1);   // of its class
    EXPECT_EQ(LinesConnectAcross(At(8, 2), At(7, 2), River, lines), 0);
    EXPECT_EQ(LinesConnectAcross(At(8, 2), At(9, 2), Trail, lines), 0);
    EXPECT_EQ(LinesConnectAcross(At(8, 2), At(5, 2), Trail, lines), -1);
}

TEST_F(TileSeams, SideFlagsAndLinksAcrossTheSeamNeverStepOffTheMap)
{
    Make(8, 4, 4);
    // Sides around At(4,1) (odd row): its own W; the east neighbour's W; the SE neighbour's NW.
    L(sides).HexSideLists[std::size_t(At(4, 1))] = {{Wall, 16}};
    L(sides).HexSideLists[std::size_t(At(5, 1))] = {{Fence, 16}};
    L(sides).HexSideLists[std::size_t(At(5, 2))] = {{Wall, 32}};
    std::array<bool, 10> f{};
    GetHexSideFlags(At(4, 1), Wall, sides, f, 0);
    EXPECT_EQ(f, (std::array<bool, 10>{false, false, false, true, true, false, false, false, false, false}));
    GetHexSideFlags(At(4, 1), Wall, sides, f, 1);
    EXPECT_EQ(f, (std::array<bool, 10>{false, false, false, true, true, false, true, false, false, false}));
    // The last column's east, and the first row's north-east, are off the map.
    L(sides).HexSideLists[std::size_t(At(0, 1))] = {{Wall, 16}};
    GetHexSideFlags(At(7, 0), Wall, sides, f, 1);
    EXPECT_EQ(f, (std::array<bool, 10>{}));

    // A wall on the seam meeting a wall of a: one link; alone: none.
    Make(8, 4, 4);
    L(sides).HexSideLists[std::size_t(At(4, 2))] = {{Wall, 32}};   // NW of the seam location
    EXPECT_EQ(CountSideLinksAcrossSeam(At(4, 2), Wall, sides), 0);
    L(sides).HexSideLists[std::size_t(At(3, 2))] = {{Fence, 8 | 32}};
    EXPECT_EQ(CountSideLinksAcrossSeam(At(4, 2), Wall, sides), 0);  // sides of (3,2) that do not meet it
    L(sides).HexSideLists[std::size_t(At(3, 1))] = {{Fence, 8}};   // NE of (3,2) is (3,1) on even rows
    EXPECT_EQ(CountSideLinksAcrossSeam(At(4, 2), Wall, sides), 1);
    // One entry holding several sides counts for each of them, on both sides of the seam: (3,1)'s
    // SW meets the seam location's NW across its west, and (3,1)'s W across its north-west.
    L(sides).HexSideLists[std::size_t(At(3, 1))] = {{Fence, 8 | 16}};
    EXPECT_EQ(CountSideLinksAcrossSeam(At(4, 2), Wall, sides), 2);
    L(sides).HexSideLists[std::size_t(At(4, 2))] = {{Wall, 8 | 32}};
    GetHexSideFlags(At(4, 2), Wall, sides, f, 0);
    EXPECT_EQ(f, (std::array<bool, 10>{false, true, false, false, false, false, false, true, false, false}));
    // Its SW now meets (3,3)'s NW across the west and (3,3)'s W across the south-west.
    L(sides).HexSideLists[std::size_t(At(3, 3))] = {{Fence, 32 | 16}};
    EXPECT_EQ(CountSideLinksAcrossSeam(At(4, 2), Wall, sides), 4);
}

TEST_F(TileSeams, AnOpenSideRunIsRoutedToTheNearestSideOfItsClass)
{
    Make(12, 6, 8);
    L(sides).HexSideLists[std::size_t(At(8, 2))] = {{Wall, 8}};
    L(sides).HexSideLists[std::size_t(At(6, 3))] = {{Fence, 16}};
    std::vector<int> touched;
    JoinSideRunsAtHex(At(8, 2), sides, touched);
    EXPECT_FALSE(touched.empty());
    EXPECT_GT(SideEntries(Wall), 1);
    EXPECT_EQ(SideEntries(Fence), 1);   // the route lays the seam entry's own type
    for (int h : touched) EXPECT_TRUE(h >= 0 && h < MapData.MapHexCount);

    // The whole pass does the same from the seam column; a road never takes a wall's route.
    Make(12, 6, 8);
    L(sides).HexSideLists[std::size_t(At(8, 2))] = {{Wall, 8}};
    L(sides).HexSideLists[std::size_t(At(6, 3))] = {{Road, 16}};
    JoinTessellarSeams(0);
    EXPECT_EQ(SideEntries(Wall), 1);
    L(sides).HexSideLists[std::size_t(At(6, 3))] = {{Fence, 16}};
    JoinTessellarSeams(0);
    EXPECT_GT(SideEntries(Wall), 1);
}

// Four tiles, two across and two down: the seam column is passed over once for each tile on it.
// The first entry on the seam has nothing of its class near it until the entry below it is joined
// along a path through the other tile; when the seam is passed over again, the first entry is
// joined to that path too.
TEST_F(TileSeams, AnEntryPassedOverIsJoinedWhenALaterJoinBringsItsClassNear)
{
    auto make = [&] {
        Make(16, 12, 8);
        TessellarMaps = {Rec("a", 0, 0, 8, 6), Rec("b", 8, 0, 8, 6), Rec("c", 0, 6, 8, 6), Rec("d", 8, 6, 8, 6)};
    };
    make();
    Line(At(8, 1), At(9, 1), Road);
    Line(At(8, 4), At(9, 4), Road);
    Line(At(4, 4), At(3, 4), Road);
    std::vector<int> path;
    ASSERT_EQ(FindLineContinuation(At(8, 1), Road, lines, path), 0);
    JoinTessellarSeams(0);
    EXPECT_EQ(LinesConnectAcross(At(8, 4), At(7, 4), Road, lines), 1);
    EXPECT_GT(L(lines).HexLineLists[std::size_t(At(8, 1))].size(), 1u);

    // The same for sides: the walls laid with the first entry outnumber those laid without it.
    int laid[2] = {};
    for (int withFirst : {0, 1}) {
        make();
        if (withFirst) L(sides).HexSideLists[std::size_t(At(8, 1))] = {{Wall, 8}};
        L(sides).HexSideLists[std::size_t(At(8, 4))] = {{Wall, 8}};
        L(sides).HexSideLists[std::size_t(At(4, 4))] = {{Wall, 16}};
        ASSERT_EQ(FindSideContinuation(At(8, 1), Wall, sides, path), -1);
        const int before = SideEntries(Wall);
        JoinTessellarSeams(0);
        laid[withFirst] = SideEntries(Wall) - before;
    }
    EXPECT_GT(laid[0], 0);
    EXPECT_GT(laid[1], laid[0]);
}

}  // namespace
