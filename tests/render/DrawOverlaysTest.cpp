#include "QelTest.h"
#include "RenderFixture.h"

#include "render/Draw_overlays.h"

using namespace rfx;

namespace {

class DrawOverlays : public RenderTest {
protected:
    // A square map at the given cell sizes, view at the origin, buffer black.
    void Map(const std::vector<int>& cells, int zoom = 0)
    {
        MakeTerrainSet(3, 0, cells, 1);
        MakeMap(10, 10);
        ZoomLevel = zoom;
        MakeView(400, 400);
        ClearBuffer(MapBuffer, clBlack);
    }
};

}  // namespace

TEST_F(DrawOverlays, MapTextFromCellSizeTwentyFour)
{
    Map({23, 24});
    DrawMapText(ViewPass(), 0, 0, 0, 0, 0, QStringLiteral("X"));
    EXPECT_TRUE(PixelsOf(MapBuffer, clWhite).empty());
    ZoomLevel = 1;
    DrawMapText(ViewPass(), 0, 0, 0, 0, 0, QStringLiteral("X"));
    const auto px = PixelsOf(MapBuffer, clWhite);
    ASSERT_FALSE(px.empty());
    EXPECT_TRUE(QRect(0, 0, 24, 24).contains(BoundsOf(px)));
}

TEST_F(DrawOverlays, HighlightCirclesAroundTheCells)
{
    Map({40, 40, 40, 40});
    MapData.HighlightHexes = {-1, 2 * 10 + 2, 5};
    MapData.HighlightColours = {int(clBlue), int(clRed), int(clLime)};
    DrawHexHighlights(ViewPass());
    // Location 22: centre (100, 100); diameter 50, radius 25, pen 2 wide.
    auto ring = [](TColor c, double& minR, double& maxR) {
        const auto px = PixelsOf(MapBuffer, c);
        minR = 1e9;
        maxR = 0;
        for (const QPoint& p : px) {
            const double r = std::hypot(p.x() + 0.5 - 100, p.y() + 0.5 - 100);
            minR = std::min(minR, r);
            maxR = std::max(maxR, r);
        }
        return px.size();
    };
    double minR, maxR;
    ASSERT_GT(ring(clRed, minR, maxR), 0u);
    EXPECT_GE(minR, 22.5);
    EXPECT_LE(maxR, 26.5);
    EXPECT_NEAR(BoundsOf(PixelsOf(MapBuffer, clRed)).width(), 50, 2);
    EXPECT_EQ(Px(MapBuffer, 100, 100), clBlack);
    // The entry -1 is skipped, the entries after it are drawn.
    EXPECT_TRUE(PixelsOf(MapBuffer, clBlue).empty());
    EXPECT_FALSE(PixelsOf(MapBuffer, clLime).empty());
    // At zoom level 3 the rim is 5 pixels wide.
    ZoomLevel = 3;
    ClearBuffer(MapBuffer, clBlack);
    DrawHexHighlights(ViewPass());
    int across = 0;
    for (int x = 60; x < 100; ++x) across += Px(MapBuffer, x, 100) == clRed;
    EXPECT_EQ(across, 5);
    ZoomLevel = 0;
    ClearBuffer(MapBuffer, clBlack);
    DrawHexHighlights(ViewPass());
    across = 0;
    for (int x = 60; x < 100; ++x) across += Px(MapBuffer, x, 100) == clRed;
    EXPECT_EQ(across, 2);
    // A location left of the pass is skipped, the later entries still drawn.
    ViewTopLeftHex = 4;
    MapData.HighlightHexes = {2, 6};
    MapData.HighlightColours = {int(clBlue), int(clRed)};
    ClearBuffer(MapBuffer, clBlack);
    DrawHexHighlights(ViewPass());
    EXPECT_TRUE(PixelsOf(MapBuffer, clBlue).empty());
    EXPECT_FALSE(PixelsOf(MapBuffer, clRed).empty());
}

TEST_F(DrawOverlays, MovePathTrailAndForcePools)
{
    Map({30});
    MovePath = {11};
    DrawPathLine(ViewPass());
    EXPECT_TRUE(PixelsOf(MapBuffer, clRed).empty());   // one location: nothing, not even the dot

    MovePath = {11, 12, -1, 14};
    DrawPathLine(ViewPass());
    const auto red = PixelsOf(MapBuffer, clRed);
    ASSERT_FALSE(red.empty());
    // The start dot (diameter 10 on (45, 45)) and the segment to (75, 45); nothing into or out of
    // the pool, so nothing reaches location 14 at (135, 45).
    EXPECT_EQ(Px(MapBuffer, 45, 45), clRed);
    EXPECT_EQ(Px(MapBuffer, 60, 45), clRed);
    EXPECT_EQ(Px(MapBuffer, 60, 44), clRed);   // three pixels wide
    EXPECT_LT(BoundsOf(red).right(), 90);

    // Through the renderer: only while a structured move is under way.
    const int s = AddLayer(LayerSymbols);
    (void)s;
    StructuredMoveActive = 0;
    ASSERT_TRUE(RedrawMap());
    EXPECT_TRUE(PixelsOf(MapBuffer, clRed).empty());
    StructuredMoveActive = 1;
    ASSERT_TRUE(RedrawMap());
    EXPECT_FALSE(PixelsOf(MapBuffer, clRed).empty());
}

TEST_F(DrawOverlays, LineOfSightWithItsMarkers)
{
    Map({30, 6});
    LosLineShown = 1;
    LosLineMode = 1;
    LosLineFromHex = 11;
    LosLineToHex = 2 * 10 + 8;
    ASSERT_TRUE(RedrawMap());
    // White discs with a red rim and a red letter on both ends; the white line between them.
    int rimLeft = 0;
    for (int x = 28; x <= 33; ++x) rimLeft += Px(MapBuffer, x, 45) == clRed;
    EXPECT_GT(rimLeft, 0);                                   // rim of the spotter's disc
    EXPECT_EQ(Px(MapBuffer, 45 - 9, 45 - 9), clWhite);       // inside the disc
    const auto rim = PixelsOf(MapBuffer, clRed);
    EXPECT_EQ(Px(MapBuffer, 150, 60), clWhite);              // the line, half way
    // Red pixels inside the disc beyond the rim: the letter.
    int letter = 0;
    for (const QPoint& p : rim)
        if (std::abs(p.x() - 45) < 8 && std::abs(p.y() - 45) < 8) ++letter;
    EXPECT_GT(letter, 3);
    // Mode other than 1, or not shown: nothing.
    LosLineMode = 2;
    ASSERT_TRUE(RedrawMap());
    EXPECT_TRUE(PixelsOf(MapBuffer, clRed).empty());
    // Cell 6: circles without letters.
    LosLineMode = 1;
    ZoomLevel = 1;
    MakeView(200, 200);
    ClearBuffer(MapBuffer, clBlack);
    DrawHexMarker(ViewPass(), 11, 6, clRed, 2, clWhite, bsSolid, clRed, QStringLiteral("S"));
    const auto small = PixelsOf(MapBuffer, clRed);
    ASSERT_FALSE(small.empty());
    EXPECT_TRUE(QRect(4, 4, 10, 10).contains(BoundsOf(small)));
    ClearBuffer(MapBuffer, clBlack);
    DrawHexMarker(ViewPass(), 11, 8, clBlack, 1, clBlack, bsSolid, clRed, QStringLiteral("S"));
    EXPECT_FALSE(PixelsOf(MapBuffer, clRed).empty());        // from 8 pixels the letter shows
}

// The two marks lie over the line of sight: every pixel the marks draw on their own keeps its
// colour when the line is drawn with them, whichever way the line runs.
TEST_F(DrawOverlays, LineOfSightMarksLieOverTheLine)
{
    const int targets[] = {18, 81, 88, 15, 91};   // along the row, down the column, diagonal, near, steep
    for (int to : targets) {
        SCOPED_TRACE(to);
        Map({30, 6});
        ClearBuffer(MapBuffer, clBlack);
        DrawHexMarker(ViewPass(), 11, 30, clRed, 2, clWhite, bsSolid, clRed, QStringLiteral("S"));
        DrawHexMarker(ViewPass(), to, 30, clRed, 2, clWhite, bsSolid, clRed, QStringLiteral("T"));
        const std::vector<QPoint> marks = PixelsOf(MapBuffer, clRed);
        ASSERT_FALSE(marks.empty());
        LosLineShown = 1;
        LosLineMode = 1;
        LosLineFromHex = 11;
        LosLineToHex = to;
        ClearBuffer(MapBuffer, clBlack);
        DrawLosMarkers(ViewPass());
        int covered = 0;
        for (const QPoint& p : marks) covered += Px(MapBuffer, p.x(), p.y()) != clRed;
        EXPECT_EQ(covered, 0);
        EXPECT_FALSE(PixelsOf(MapBuffer, clWhite).empty());
    }
}
