#include "mapstruct/Tile_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

uvo_maps_struct T(int col, int row, int cols = 41, int rows = 31, int flip = 0, int mirror = 0)
{
    uvo_maps_struct t;
    t.TileFile = QStringLiteral("C:\\Tiles\\t.qm3");
    t.ColOffset = col;
    t.RowOffset = row;
    t.Cols = cols;
    t.Rows = rows;
    t.Flip = flip;
    t.Mirror = mirror;
    return t;
}

TEST(TileLayout, GridTextsShowThePlaceRowFirstAndTheFlags)
{
    struct Case { uvo_maps_struct tile; const char* text; };
    const Case cases[] = {
        {T(41, 10, 12, 8), "(10,41)-(18,53)"},
        {T(0, 0, 12, 8, 1, 0), "(0,0)-(8,12) (F)"},
        {T(0, 0, 12, 8, 1, 1), "(0,0)-(8,12) (F) (M)"},
        {T(63000, 63000, 12, 8, 0, 1), "(?,?)-(?,?) (M)"},
    };
    for (const Case& c : cases) EXPECT_EQ(TileGridPlace(c.tile), QLatin1String(c.text));
    EXPECT_EQ(TileGridName(T(0, 0)), QStringLiteral("t.qm3"));
    uvo_maps_struct plain = T(0, 0);
    plain.TileFile = QStringLiteral("/home/a/Tiles/Sample Tile.qm3");
    EXPECT_EQ(TileGridName(plain), QStringLiteral("Sample Tile.qm3"));
}

TEST(TileLayout, AutoPlacePutsNewTilesAtTheRightEdgeOneLessBesideAOneWayTurnedTileOnHexRows)
{
    struct Case { int grid; int flip, mirror; int col; };
    const Case cases[] = {
        {1, 0, 1, 41},  // hex columns: no edge rule
        {2, 0, 0, 41},
        {2, 0, 1, 40},  // mirrored, not flipped
        {2, 1, 0, 40},  // flipped, not mirrored
        {2, 1, 1, 41},  // both
        {3, 0, 1, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid * 100 + c.flip * 10 + c.mirror);
        std::vector<uvo_maps_struct> tiles = {T(0, 0, 41, 31, c.flip, c.mirror), T(63000, 63000)};
        EXPECT_TRUE(AutoPlaceTiles(tiles, 41, c.grid));
        EXPECT_EQ(tiles[1].ColOffset, c.col);
        EXPECT_EQ(tiles[1].RowOffset, 0);
        EXPECT_EQ(tiles[0].ColOffset, 0);
    }
    // Nothing unplaced: nothing happens. An empty map (width -1) starts at 0.
    std::vector<uvo_maps_struct> placed = {T(0, 0), T(41, 0)};
    EXPECT_FALSE(AutoPlaceTiles(placed, 82, 2));
    std::vector<uvo_maps_struct> fresh = {T(63000, 63000)};
    EXPECT_TRUE(AutoPlaceTiles(fresh, -1, 2));
    EXPECT_EQ(fresh[0].ColOffset, 0);
    // A tile ending two columns short of the edge does not count.
    std::vector<uvo_maps_struct> far = {T(0, 0, 41, 31, 0, 1), T(63000, 63000)};
    EXPECT_TRUE(AutoPlaceTiles(far, 43, 2));
    EXPECT_EQ(far[1].ColOffset, 43);
}

TEST(TileLayout, SnapTakesTheNearerEdgesOfTheNearestTile)
{
    // Tile 0 (41 x 31) at (tileCol, tileRow); tile 1 dropped at (col, row).
    struct Case { int tileCol, tileRow; int col, row; int outCol, outRow; };
    const Case cases[] = {
        {0, 0, 40, 20, 41, 31},    // near the right and the bottom edge
        {0, 0, 40, 10, 41, 0},     // the top edge nearer than the bottom (10 against 21)
        {0, 0, 45, 15, 41, 0},     // top 15 against bottom 16
        {0, 0, 20, 16, 0, 31},     // left 20 against right 21; 20 is not nearer the map's edge
        {0, 0, 5, 30, 0, 31},
        {50, 40, 10, 45, 0, 40},   // the map's left edge (10) nearer than the tile's (40)
        {50, 40, 60, 3, 50, 0},    // the map's top edge nearer than the tile's top (37)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col * 1000 + c.row);
        const std::vector<uvo_maps_struct> tiles = {T(c.tileCol, c.tileRow), T(c.col, c.row)};
        int col = -9, row = -9;
        ASSERT_EQ(SnapTile(tiles, 1, c.col, c.row, col, row), 1);
        EXPECT_EQ(col, c.outCol);
        EXPECT_EQ(row, c.outRow);
    }
}

TEST(TileLayout, SnapTiesGoToTheRightAndBottomEdgesAndTheFirstOfEquallyNearTiles)
{
    // Tile 0 at (10, 10) 20 x 20: x = 20 lies 10 from both edges, y = 20 too.
    std::vector<uvo_maps_struct> tiles = {T(10, 10, 20, 20), T(20, 20)};
    int col = 0, row = 0;
    ASSERT_EQ(SnapTile(tiles, 1, 20, 20, col, row), 1);
    EXPECT_EQ(col, 30);
    EXPECT_EQ(row, 30);
    // Two tiles equally near (100, 0): the first wins.
    tiles = {T(90, 0, 5, 5), T(110, 0, 7, 7), T(100, 0)};
    ASSERT_EQ(SnapTile(tiles, 2, 100, 0, col, row), 1);
    EXPECT_EQ(col, 95);   // 90 + 5: the first tile's right edge
    EXPECT_EQ(row, 0);
}

TEST(TileLayout, SnapRefusesTooFewTilesNoDraggedTileAndAnotherTilesPlace)
{
    int col = 7, row = 7;
    EXPECT_EQ(SnapTile({T(0, 0)}, 0, 10, 10, col, row), -1);
    EXPECT_EQ(SnapTile({T(0, 0), T(41, 0)}, -1, 10, 10, col, row), -2);
    EXPECT_EQ(SnapTile({T(0, 0), T(41, 0)}, 2, 10, 10, col, row), -2);
    // Only unplaced others: none is nearer than 63000.
    EXPECT_EQ(SnapTile({T(63000, 63000), T(0, 0)}, 1, 0, 0, col, row), -3);
    // Dropped right of tile 0 where tile 2 already lies.
    EXPECT_EQ(SnapTile({T(0, 0), T(0, 31), T(41, 0)}, 1, 38, 2, col, row), -4);
    EXPECT_EQ(col, 7);
    EXPECT_EQ(row, 7);
}

TEST(TileLayout, ParityLowersAfterADropAndRaisesAfterRebuildOnTheOffsetAxis)
{
    struct Case { int grid; int col, row; int dropCol, dropRow; int buildCol, buildRow; };
    const Case cases[] = {
        {1, 41, 31, 40, 31, 42, 31},
        {2, 41, 31, 41, 30, 41, 32},
        {3, 41, 31, 41, 31, 41, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        uvo_maps_struct dropped = T(c.col, c.row);
        DropParity(dropped, c.grid);
        EXPECT_EQ(dropped.ColOffset, c.dropCol);
        EXPECT_EQ(dropped.RowOffset, c.dropRow);
        std::vector<uvo_maps_struct> built = {T(c.col, c.row), T(63000, 63000)};
        RebuildParity(built, c.grid);
        EXPECT_EQ(built[0].ColOffset, c.buildCol);
        EXPECT_EQ(built[0].RowOffset, c.buildRow);
        EXPECT_EQ(built[1].ColOffset, 63000);
    }
    EXPECT_EQ(TileOffsetIncrement(true, 1), 2);
    EXPECT_EQ(TileOffsetIncrement(false, 1), 1);
    EXPECT_EQ(TileOffsetIncrement(true, 2), 1);
    EXPECT_EQ(TileOffsetIncrement(false, 2), 2);
    EXPECT_EQ(TileOffsetIncrement(true, 3), 1);
}

TEST(TileLayout, MirrorOnHexRowsShiftsTheColumn)
{
    struct Case { int grid; int col; int mirror; int afterCol; };
    const Case cases[] = {
        {2, 41, 0, 40},  // set: one left
        {2, 0, 0, 0},    // not below 0
        {2, 40, 1, 41},  // cleared: one right
        {2, 0, 1, 0},    // 1 becomes 0
        {1, 41, 0, 41},  // other grids keep the column
        {3, 40, 1, 40},
        {2, 63000, 0, 63000},  // a tile not placed stays so
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid * 100000 + c.col * 10 + c.mirror);
        uvo_maps_struct t = T(c.col, 0, 41, 31, 0, c.mirror);
        ToggleTileMirror(t, c.grid);
        EXPECT_EQ(t.Mirror, c.mirror ? 0 : 1);
        EXPECT_EQ(t.ColOffset, c.afterCol);
    }
}

TEST(TileLayout, SketchScaleIsTheSmallestWholeNumberThatFitsBothAxes)
{
    struct Case { int cols, rows, w, h; float scale; };
    const Case cases[] = {
        {82, 31, 200, 100, 1.0f},
        {200, 31, 200, 100, 1.0f},
        {201, 31, 200, 100, 2.0f},
        {82, 301, 200, 100, 4.0f},   // rows decide: 301 / 4 <= 100
        {820, 31, 200, 100, 5.0f},
        {-1, -1, 200, 100, 1.0f},
        {500, 500, 0, 0, 1.0f},      // no sketch yet
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(TileSketchScale(c.cols, c.rows, c.w, c.h), c.scale) << c.cols << "x" << c.rows;
}

TEST(TileLayout, SketchRectanglesAndTheHitTestLastTileWinsEdgesIncluded)
{
    // Scale 2: a 41 x 31 tile at (0, 0) covers pixels 0..20 x 0..15.
    EXPECT_EQ(TileSketchRect(T(0, 0), 2.0f, 3), QRect(QPoint(0, 0), QPoint(20, 15)));
    // One way turned: one row taller on hex columns, one column wider on hex rows.
    EXPECT_EQ(TileSketchRect(T(0, 0, 41, 31, 1, 0), 1.0f, 1), QRect(QPoint(0, 0), QPoint(41, 32)));
    EXPECT_EQ(TileSketchRect(T(0, 0, 41, 31, 0, 1), 1.0f, 2), QRect(QPoint(0, 0), QPoint(42, 31)));
    EXPECT_EQ(TileSketchRect(T(0, 0, 41, 31, 1, 1), 1.0f, 2), QRect(QPoint(0, 0), QPoint(41, 31)));

    // Tile 1 overlaps tile 0 from column 30 on.
    const std::vector<uvo_maps_struct> tiles = {T(0, 0), T(30, 0), T(63000, 63000)};
    struct Case { int x, y; int hit; };
    const Case cases[] = {{0, 0, 0}, {14, 15, 0}, {15, 0, 1}, {20, 15, 1}, {35, 15, 1},
                          {36, 0, -1}, {10, 16, -1}, {-1, 0, -1}};
    for (const Case& c : cases) EXPECT_EQ(TileAtSketchPixel(tiles, 2.0f, 3, c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(TileLayout, DragMovesInStepsOfTenAndLocateCentresOnTheMiddleCell)
{
    int col = -1, row = -1;
    DragOffsets(13, 7, 2.0f, col, row);   // cells 26, 14
    EXPECT_EQ(col, 20);
    EXPECT_EQ(row, 10);
    DragOffsets(-4, 4, 3.0f, col, row);   // left of the sketch: 0
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 10);
    // Middle of a 41 x 31 tile at (41, 0) on an 82-column map: column 61, row 15.
    EXPECT_EQ(TileCentreLocation(T(41, 0), 82), 61 + 15 * 82);
    EXPECT_EQ(TileCentreLocation(T(0, 10, 12, 9), 12), 6 + 14 * 12);
}

}  // namespace
