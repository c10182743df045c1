#include "QelTest.h"
#include "RenderFixture.h"
#include "WholePass.h"

#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "symbols/Sample_data.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_set_files.h"
#include "state/Window_notify.h"
#include "render/Renderer.h"
#include "view/Map_blit.h"

using namespace rfx;

namespace {

class Renderer : public RenderTest {};

// A symbols layer in which location h shows symbol h % n.
int FillSymbols(int n)
{
    const int slot = AddLayer(LayerSymbols);
    for (int h = 0; h < MapData.MapHexCount; ++h) MapLayers[slot].HexSymbolLists[h] = {h % n};
    return slot;
}

}  // namespace

TEST_F(Renderer, NoMapOrNoLocationsDrawsNothing)
{
    MakeTerrainSet(1, 1, {40}, 2);
    MakeView(200, 200);
    EXPECT_FALSE(RedrawMap());   // no map loaded
    MakeMap(0, 0);
    EXPECT_FALSE(RedrawMap());
    EXPECT_EQ(PixelToHex(10, 10), -1);
    MapData.MapHexCount = 4;
    EXPECT_EQ(PixelToHex(10, 10), -2);
}

TEST_F(Renderer, BufferOffsetsAndTheExtraRowAndColumn)
{
    MakeTerrainSet(1, 1, {40}, 7);   // sX 32, sY 39
    MakeMap(12, 10);
    FillSymbols(7);
    MakeView(200, 160);

    ViewTopLeftHex = 0;
    EXPECT_EQ(ComputeBufferOffsets(), 0);
    EXPECT_EQ(BufferOffsetX, 0);
    EXPECT_EQ(BufferOffsetY, 0);

    ViewTopLeftHex = 2 * 12 + 4;
    ASSERT_TRUE(RedrawMap());
    EXPECT_EQ(ViewTopLeftHex, 2 * 12 + 4);   // restored after the pass
    EXPECT_EQ(BufferOffsetX, 32);
    EXPECT_EQ(BufferOffsetY, 39);
    // The pass started at column 3, row 1: that location lies in the margin at (0, shift).
    const int first = 1 * 12 + 3;
    EXPECT_EQ(HexViewX[first], 0);
    EXPECT_EQ(HexViewY[first], 39 / 2);   // odd column: half a row down
    EXPECT_EQ(HexViewX[2 * 12 + 4], 32);
    EXPECT_EQ(HexViewY[2 * 12 + 4], 39);
    // Its symbol's top-left mark is there in the buffer.
    EXPECT_EQ(Px(MapBuffer, 0, 39 / 2), SymbolColour(first % 7));
    // The window's top-left location is at the buffer offset, and the blit copies it to (0, 0).
    BlitMapBuffer();
    EXPECT_EQ(Px(MapWinBitmap.get(), 0, 0), SymbolColour((2 * 12 + 4) % 7));
}

TEST_F(Renderer, SymbolPlacementPerGridKindWithHalfSteps)
{
    struct Case {
        int grid, hex;
    };
    for (const Case k : {Case{1, 1}, Case{2, 1}, Case{3, 0}}) {
        SCOPED_TRACE(k.grid);
        ResetAll();
        MakeTerrainSet(k.grid, k.hex, {30}, 5);
        MakeMap(9, 7);
        FillSymbols(5);
        MakeView(400, 300);
        const int sX = HexStepX[0], sY = HexStepY[0], c = 30;
        for (const int top : {0, 2 * 9 + 2}) {
            ViewTopLeftHex = top;
            ASSERT_TRUE(RedrawMap());
            const int c0 = top % 9, r0 = top / 9;
            for (int h = 0; h < MapData.MapHexCount; ++h) {
                const int col = h % 9, row = h / 9;
                if (col < c0 - (c0 > 0) || row < r0 - (r0 > 0)) continue;   // not in this pass
                int x = (col - c0) * sX + BufferOffsetX, y = (row - r0) * sY + BufferOffsetY;
                if (k.grid == 1 && col % 2) y += sY / 2;
                if (k.grid == 2 && row % 2) x += sX / 2;
                if (x + c > ViewWidthPx || y + c > ViewHeightPx) continue;
                ASSERT_EQ(Px(MapBuffer, x, y), SymbolColour(h % 5)) << "location " << h;
                ASSERT_EQ(Px(MapBuffer, x + c / 2, y + c / 2), SymbolColour(h % 5)) << "location " << h;
                // Pure black is see-through: the table shows beside the centre mark.
                ASSERT_EQ(Px(MapBuffer, x + c / 2 + 3, y + c / 2 + 3), kTable) << "location " << h;
            }
        }
    }
}

TEST_F(Renderer, PixelToHexRoundTripsEveryLocationOfEachGridKind)
{
    struct Case {
        int grid, hex;
    };
    for (const Case k : {Case{1, 1}, Case{2, 1}, Case{3, 0}}) {
        SCOPED_TRACE(k.grid);
        ResetAll();
        MakeTerrainSet(k.grid, k.hex, {25}, 1);
        MakeMap(13, 11);
        MakeView(700, 700);
        for (const int top : {0, 4 * 13 + 2}) {
            ViewTopLeftHex = top;
            const int c0 = top % 13, r0 = top / 13;
            for (int h = 0; h < MapData.MapHexCount; ++h) {
                int x, y;
                GetHexScreenPos(h, x, y, false);
                // The middle of the step-sized rectangle the location owns, less the 3-pixel hit shift.
                const int px = x + HexStepX[0] / 2 - 3, py = y + HexStepY[0] / 2;
                const bool visible = h % 13 >= c0 && h / 13 >= r0;
                if (visible) {
                    ASSERT_EQ(PixelToHex(px, py), h) << "location " << h;
                }
            }
        }
        ViewTopLeftHex = 0;
        EXPECT_EQ(PixelToHex(100000, 10), 63000);
    }
}

TEST_F(Renderer, PixelToHexHalfStepAndPlusThreeRules)
{
    MakeTerrainSet(1, 1, {41}, 1);   // sX 32, sY 40
    MakeMap(10, 10);
    MakeView(400, 400);
    ASSERT_EQ(HexStepY[0], 40);
    // Column 1 (odd): y 15 lies in the half step above the first row, outside the map at row 0.
    EXPECT_EQ(PixelToHex(40, 15), 63000);
    EXPECT_EQ(PixelToHex(40, 25), 1);
    ViewTopLeftHex = 2 * 10;   // row 2: the half step belongs to row 1
    EXPECT_EQ(PixelToHex(40, 15), 1 * 10 + 1);
    EXPECT_EQ(PixelToHex(40, 25), 2 * 10 + 1);
    // x = sX - 3 already lies in the next column.
    ViewTopLeftHex = 0;
    EXPECT_EQ(PixelToHex(32 - 4, 5), 0);
    EXPECT_EQ(PixelToHex(32 - 3, 25), 1);

    ResetAll();
    MakeTerrainSet(2, 1, {50}, 1);   // sX 50, sY 39
    MakeMap(10, 10);
    MakeView(400, 400);
    // Row 1 (odd): x + 3 within the first half step belongs to the column left of it.
    EXPECT_EQ(PixelToHex(20, 45), 63000);
    EXPECT_EQ(PixelToHex(30, 45), 10);
}

TEST_F(Renderer, CurrentLayerDrawnAgainOnTopUnlessKeepLayerOrder)
{
    MakeTerrainSet(3, 0, {20}, 2, SheetLook::Solid);
    MakeMap(4, 4);
    const int a = AddLayer(LayerSymbols), b = AddLayer(LayerSymbols);
    MapLayers[a].HexSymbolLists[0] = {0};
    MapLayers[b].HexSymbolLists[0] = {1};
    MakeView(80, 80);

    CurrentLayer = a;
    KeepLayerOrder = 0;
    ASSERT_TRUE(RedrawMap());
    EXPECT_EQ(Px(MapBuffer, 5, 5), SymbolColour(0));
    KeepLayerOrder = 1;
    ASSERT_TRUE(RedrawMap());
    EXPECT_EQ(Px(MapBuffer, 5, 5), SymbolColour(1));
    // A layer switched off is not drawn, not even as the current layer.
    KeepLayerOrder = 0;
    MapLayers[a].LayerVisible = 0;
    ASSERT_TRUE(RedrawMap());
    EXPECT_EQ(Px(MapBuffer, 5, 5), SymbolColour(1));
    MapLayers[b].LayerVisible = 0;
    ASSERT_TRUE(RedrawMap());
    EXPECT_EQ(Px(MapBuffer, 5, 5), kTable);
}

TEST_F(Renderer, LayerZoomRange)
{
    MakeTerrainSet(3, 0, {20}, 1);
    MakeMap(2, 2);
    const int s = AddLayer(LayerSymbols);
    MapLayers[s].ZoomFromPercent = 50;
    MapLayers[s].ZoomToPercent = 100;
    ZoomByLevel = 0;
    for (const auto& [pct, drawn] : {std::pair{50, true}, {100, true}, {110, false}, {40, false}}) {
        ZoomPercent = pct;
        EXPECT_EQ(IsLayerDrawn(s), drawn) << pct;
    }
    ZoomByLevel = 1;
    ZoomPercent = 110;
    EXPECT_TRUE(IsLayerDrawn(s));
    EXPECT_FALSE(IsLayerDrawn(s + 1));
}

TEST_F(Renderer, ViewPastTheMapShowsTheTableOnly)
{
    MakeTerrainSet(3, 0, {20}, 1, SheetLook::Solid);
    MakeMap(4, 4);
    FillSymbols(1);
    MakeView(100, 100);
    ViewTopLeftHex = 5 * 4;   // below the last row
    ASSERT_TRUE(RedrawMap());
    EXPECT_TRUE(PixelsOf(MapBuffer, SymbolColour(0)).empty());
    EXPECT_EQ(Px(MapBuffer, 50, 50), kTable);
}

TEST_F(Renderer, ScrollingKeepsTheOriginEvenAndInsideTheMap)
{
    MakeTerrainSet(3, 0, {20}, 1);
    MakeMap(30, 30);
    MakeView(100, 100);   // 5 columns, 5 rows visible
    ViewTopLeftHex = 2;
    EXPECT_TRUE(ScrollViewLeft(1));
    EXPECT_EQ(ViewTopLeftHex, 0);
    EXPECT_FALSE(ScrollViewLeft(1));
    EXPECT_FALSE(ScrollViewUp(1));
    ViewTopLeftHex = 2 * 30;
    EXPECT_TRUE(ScrollViewUp(5));
    EXPECT_EQ(ViewTopLeftHex, 0);
    EXPECT_TRUE(ScrollViewRight(3));
    EXPECT_EQ(ViewTopLeftHex, 4);
    EXPECT_TRUE(ScrollViewDown(2));
    EXPECT_EQ(ViewTopLeftHex, 2 * 30 + 4);
    // Near the last column a step never moves the origin into the next row.
    ViewTopLeftHex = 24;
    EXPECT_TRUE(ScrollViewRight(10));
    EXPECT_EQ(ViewTopLeftHex % 30, 28);
    EXPECT_EQ(ViewTopLeftHex / 30, 0);
    EXPECT_FALSE(ScrollViewRight(2));   // the last column is visible

    // Making a location in column 0 visible from column 10 scrolls back to column 0.
    ViewTopLeftHex = 10;
    MakeHexVisible(3 * 30 + 0);
    EXPECT_EQ(ViewTopLeftHex % 30, 0);
    // Far away: the view centres on it, on an even column and row.
    ViewTopLeftHex = 0;
    MakeHexVisible(25 * 30 + 21);
    EXPECT_EQ(ViewTopLeftHex % 2, 0);
    EXPECT_EQ((ViewTopLeftHex / 30) % 2, 0);
    EXPECT_EQ(ViewTopLeftHex % 30, 20);
    EXPECT_EQ(ViewTopLeftHex / 30, 24);
}

TEST_F(Renderer, CentreViewOnHexClampsToTheMap)
{
    MakeTerrainSet(3, 0, {20}, 1);
    MakeMap(10, 10);
    MakeView(400, 400);   // 20 columns and rows visible
    CentreViewOnHex(5 * 10 + 5);
    EXPECT_EQ(ViewTopLeftHex, 0);
    MakeView(100, 100);   // 5 visible
    CentreViewOnHex(9 * 10 + 9);
    // 9 - 2 = 7, limited to 10 + 2 - 5 = 7, made even: 8.
    EXPECT_EQ(ViewTopLeftHex % 10, 8);
    EXPECT_EQ(ViewTopLeftHex / 10, 8);
    // A window of one column cannot put the origin past the last column.
    MakeView(20, 20);
    CentreViewOnHex(9);
    EXPECT_LT(ViewTopLeftHex % 10, 10);
    EXPECT_EQ(ViewTopLeftHex / 10, 0);
}

TEST_F(Renderer, PositionTablesFollowTheMapSize)
{
    MakeTerrainSet(3, 0, {4}, 1);
    MakeMap(300, 250);   // 75,000 locations: more than a fixed table of 63,000 holds
    FillSymbols(1);
    MakeView(2000, 1400);
    ViewTopLeftHex = 240 * 300 + 200;
    ASSERT_TRUE(RedrawMap());
    ASSERT_GE(HexViewX.size(), std::size_t(75000));
    EXPECT_EQ(HexViewX[240 * 300 + 200], 4);
    EXPECT_EQ(HexViewY[240 * 300 + 200], 4);
}

TEST_F(Renderer, SampleMapSymbolsAtTheirPositions)
{
    ASSERT_TRUE(MakeSampleData(QelTest::ProgramDir()));
    ASSERT_TRUE(LoadSymbolSet(SymbolSetsFolder + QString::fromLatin1(SampleTerrainSetName), 1));
    ASSERT_EQ(ReadMapFile(0, MapsFolder + QString::fromLatin1(SampleMapName)), 1);
    MapData.MapLoaded = 1;
    ASSERT_EQ(MapData.MapCols, SampleMapColumns);
    const symbol_data& set = TerrainSymbolSets[0];
    // Only the first symbols layer is shown: each location's centre shows its last symbol there.
    int symbols = -1;
    for (const int slot : LayerDrawOrder) {
        if (MapLayers[slot].LayerType == LayerSymbols && symbols < 0) symbols = slot;
        else MapLayers[slot].LayerVisible = 0;
    }
    ASSERT_GE(symbols, 0);
    auto check = [&](int z) {
        SCOPED_TRACE(z);
        ZoomLevel = z;
        MakeView(800, 600);
        ViewTopLeftHex = 2 * SampleMapColumns + 4;
        ASSERT_TRUE(RedrawMap());
        const int c = set.CellSizes[z];
        const QImage sheet = set.Sheets[z].Sheet->Image().convertToFormat(QImage::Format_RGB32);
        int checked = 0;
        for (int h = 0; h < MapData.MapHexCount; ++h) {
            const auto& list = MapLayers[symbols].HexSymbolLists[h];
            if (list.empty()) continue;
            if (h % SampleMapColumns < 3 || h / SampleMapColumns < 1) continue;   // not in the pass
            int x, y;
            GetHexScreenPos(h, x, y, true);
            x += BufferOffsetX;
            y += BufferOffsetY;
            if (x < 0 || y < 0 || x >= ViewWidthPx || y >= ViewHeightPx) continue;
            const symbol_data_struct& sym = set.Symbols[list.back()];
            const QRgb want = sheet.pixel(sym.Left[z] + c / 2, sym.Top[z] + c / 2) & 0xFFFFFFu;
            if (want == 0) continue;   // see-through there
            ASSERT_EQ(Px(MapBuffer, x, y), TColor(QRgbToTColor(want))) << "location " << h;
            ++checked;
        }
        EXPECT_GT(checked, 50);
    };
    for (int z = 0; z < set.ZoomCount; ++z) check(z);
    // The scaled slot of a zoom percentage.
    for (const int percent : {30, 70, 150}) {
        SCOPED_TRACE(percent);
        AddScaledZoomLevel(percent, -1);
        ASSERT_EQ(ZoomLevel, set.ZoomCount);
        check(ZoomLevel);
    }
}

TEST_F(Renderer, HiddenBuffersAreBlackAfterEveryPass)
{
    MakeTerrainSet(3, 0, {20}, 1);
    MakeMap(10, 10);
    MakeView(100, 100);
    const int slot = AddLayer(LayerObjects);
    vectortype_struct o;
    o.VecKind = SketchRectangle;
    o.VecLeft = {10, 10};
    o.VecTop = {10, 10};
    o.VecRight = {50, 50};
    o.VecBottom = {50, 50};
    o.PenWidths = {1, 1};
    MapLayers[slot].LayerObjects = {MakeSketchHeaderObject(0), o};
    ASSERT_TRUE(RedrawMap());
    EXPECT_EQ(Px(SketchHitPicture(), 20, 20), 1001u);
    EXPECT_EQ(Px(StackHitPicture(), 20, 20), 0u);
    // Something else writes into the hit bitmap between passes; the object goes.
    StackHitPicture()->Canvas()->SetPixel(5, 5, 0x123456);
    MapLayers[slot].LayerObjects.pop_back();
    ASSERT_TRUE(RedrawMap());
    EXPECT_EQ(Px(SketchHitPicture(), 20, 20), 0u);
    EXPECT_EQ(Px(StackHitPicture(), 5, 5), 0u);
    ASSERT_TRUE(RedrawMap());
    EXPECT_EQ(PixelsOf(SketchHitPicture(), 0).size(), std::size_t(120 * 120));
    EXPECT_EQ(PixelsOf(StackHitPicture(), 0).size(), std::size_t(120 * 120));
}

// A redraw of the locations whose texts changed measures their new texts: a text made far longer
// than any the view showed before (so that the reach kept since the last whole pass is short of
// it) is drawn whole, at each side of its cell it may hang past.
TEST_F(Renderer, ALocationsRedrawMeasuresItsTextGrownPastEveryTextBefore)
{
    MakeTerrainSet(3, 0, {24}, 2);
    MakeMap(20, 14);
    FillSymbols(2);
    const int text = AddLayer(LayerText);
    auto label = [](const QString& s, int anchor) {
        text_struct t;
        t.FontName = QStringLiteral("DejaVu Sans");
        t.Text = s;
        t.FontSizes = {9};
        t.TextAnchors = {anchor};
        t.TextColour = 0xF0F0F0;
        return t;
    };
    for (int h = 0; h < MapData.MapHexCount; h += 5) MapLayers[text].HexTextLists[h] = {label("a", 8)};
    MakeView(300, 220);
    ViewTopLeftHex = 2 * 20 + 2;
    const int h = ViewTopLeftHex + 3 * 20 + 5;
    for (const int anchor : {6, 7, 1, 0}) {   // left, right, above, below
        MapLayers[text].HexTextLists[h] = {label("a", 8)};
        ASSERT_TRUE(RedrawMap());
        MapLayers[text].HexTextLists[h] = {label("A much longer label than any before", anchor)};
        ASSERT_TRUE(RedrawLocations({h}));
        EXPECT_TRUE(QelTest::SameAsWholePass()) << "anchor " << anchor;
    }
}
