// The pixel work of the symbol editor's tools on a canvas bitmap, without the panel.
#include "QelTest.h"

#include "platform/Random.h"
#include "symedit/Symbol_edit_tools.h"
#include "core/Symbol_editor_state.h"
#include "render/Draw_shapes.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

namespace {

constexpr TColor kBack = 0x00FF00;
constexpr TColor kPen = 0x0000FF;
constexpr TColor kFill = 0xFF0000;

std::unique_ptr<TBitmap> Canvas(int w, int h, TColor colour = kBack)
{
    auto b = std::make_unique<TBitmap>(w, h, pf24bit);
    FillImage(b.get(), colour);
    TCanvas* c = b->Canvas();
    c->Pen.Color = kPen;
    c->Pen.Width = 1;
    c->Pen.Style = psSolid;
    c->Brush.Color = kFill;
    c->Brush.Style = bsSolid;
    return b;
}

// The cells of the canvas whose colour differs from the background.
std::set<std::pair<int, int>> Changed(const TBitmap* b, TColor back = kBack)
{
    std::set<std::pair<int, int>> cells;
    for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x)
            if (b->Canvas()->Pixel(x, y) != back) cells.insert({x, y});
    return cells;
}

std::set<std::pair<int, int>> Square(int x0, int y0, int x1, int y1)
{
    std::set<std::pair<int, int>> cells;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) cells.insert({x, y});
    return cells;
}

class SymbolEditTools : public ::testing::Test {
protected:
    void SetUp() override { ResetSymbolEditorStateGlobals(); }
    void TearDown() override { ResetSymbolEditorStateGlobals(); }
};

}  // namespace

TEST_F(SymbolEditTools, GridFitsTheAreaAndMapsGridPixelsToCells)
{
    // A 40 x 40 cell in a panel 400 x 320 (area 400 x 300): 7, the 280 x 280 grid at 60, 10.
    EXPECT_EQ(FitEditMagnification(400, 300, 40, 40), 7);
    EXPECT_EQ(CentredGridOrigin(400, 300, 280, 280), QPoint(60, 10));
    EXPECT_EQ(GridPixelToCell(13, 20, 7), QPoint(1, 2));
    EXPECT_EQ(GridPixelToCell(6, 6, 7), QPoint(0, 0));
    EXPECT_EQ(FitEditMagnification(30, 300, 40, 40), 0);   // larger than the area
    EXPECT_EQ(FitEditMagnification(400, 300, 0, 40), 0);
}

TEST_F(SymbolEditTools, ShapesCoverTheirInclusiveCellsAndTheLineItsEndPixel)
{
    // The caller passes the end cell + 1: a rectangle from (2, 2) to (5, 4) covers columns 2..5, rows 2..4.
    auto b = Canvas(10, 10);
    DrawToolShapeOn(b.get(), SymToolRectangle, 2, 2, 6, 5, kPen);
    EXPECT_EQ(Changed(b.get()), Square(2, 2, 5, 4));
    EXPECT_EQ(b->Canvas()->Pixel(2, 2), kPen);   // outline in the pen colour
    EXPECT_EQ(b->Canvas()->Pixel(3, 3), kFill);  // inside in the brush colour

    auto line = Canvas(10, 10);
    DrawToolShapeOn(line.get(), SymToolLine, 0, 0, 4, 2, kPen);
    EXPECT_EQ(line->Canvas()->Pixel(4, 2), kPen);
    EXPECT_EQ(line->Canvas()->Pixel(0, 0), kPen);
    EXPECT_EQ(Changed(line.get()).size(), 5u);

    auto dot = Canvas(10, 10);
    DrawToolShapeOn(dot.get(), SymToolDraw, 0, 0, 3, 7, kPen);
    EXPECT_EQ(Changed(dot.get()), Square(3, 7, 3, 7));

    auto oval = Canvas(10, 10);
    DrawToolShapeOn(oval.get(), SymToolEllipse, 1, 1, 9, 9, kPen);
    EXPECT_EQ(oval->Canvas()->Pixel(5, 5), kFill);
    EXPECT_EQ(oval->Canvas()->Pixel(1, 1), kBack);   // the corner lies outside the ellipse
}

TEST_F(SymbolEditTools, AirBrushSquareByItsSize)
{
    struct Case {
        int size, x, y;
        std::set<std::pair<int, int>> square;
    };
    const Case cases[] = {
        {1, 5, 5, Square(4, 4, 5, 5)},   // r = 1 even for size 1: 2 x 2
        {5, 5, 5, Square(3, 3, 6, 6)},   // 4 x 4 from (x - 2, y - 2) to (x + 1, y + 1)
        {5, 0, 0, Square(0, 0, 1, 1)},   // clipped at the top-left
        {5, 9, 9, Square(7, 7, 9, 9)},   // and at the bottom-right
    };
    for (const Case& c : cases) {
        auto b = Canvas(10, 10);
        SprayOn(b.get(), c.x, c.y, c.size, 50, kPen);   // flow 50: every cell
        EXPECT_EQ(Changed(b.get()), c.square) << "size " << c.size << " at " << c.x << "," << c.y;
    }
    // Flow 5 with a fixed seed: the same cells each time, about one in ten, never outside the square.
    SeedPlayRandom(1234);
    auto first = Canvas(40, 40);
    for (int i = 0; i < 20; ++i) SprayOn(first.get(), 20, 20, 20, 5, kPen);
    SeedPlayRandom(1234);
    auto again = Canvas(40, 40);
    for (int i = 0; i < 20; ++i) SprayOn(again.get(), 20, 20, 20, 5, kPen);
    const auto cells = Changed(first.get());
    EXPECT_EQ(cells, Changed(again.get()));
    const auto square = Square(10, 10, 29, 29);
    for (const auto& cell : cells) EXPECT_TRUE(square.count(cell));
    EXPECT_GT(cells.size(), 40u);
    EXPECT_LT(cells.size(), 400u);
}

TEST_F(SymbolEditTools, GrabPasteFillAndReplace)
{
    EXPECT_EQ(GrabRegionRect(5, 5, 2, 3), Bounds(2, 3, 4, 3));
    EXPECT_EQ(GrabRegionRect(1, 1, 1, 1), Bounds(1, 1, 1, 1));

    auto b = Canvas(10, 10);
    b->Canvas()->SetPixel(2, 3, kPen);
    b->Canvas()->SetPixel(5, 5, kFill);
    std::unique_ptr<TBitmap> grab;
    GrabRegion(b.get(), GrabRegionRect(5, 5, 2, 3), grab);
    ASSERT_NE(grab, nullptr);
    EXPECT_EQ(grab->Width(), 4);
    EXPECT_EQ(grab->Height(), 3);
    EXPECT_EQ(grab->Canvas()->Pixel(0, 0), kPen);
    EXPECT_EQ(grab->Canvas()->Pixel(3, 2), kFill);
    // Pasted at (8, 8): clipped at the edges.
    auto target = Canvas(10, 10, clWhite);
    PasteOn(target.get(), grab.get(), 8, 8);
    EXPECT_EQ(target->Canvas()->Pixel(8, 8), kPen);
    EXPECT_EQ(Changed(target.get(), clWhite).size(), 4u);   // only the 2 x 2 corner is pasted

    // Region fill: only the area connected to the pixel, not a separate area of the same colour.
    auto f = Canvas(10, 10);
    TCanvas* c = f->Canvas();
    c->Pen.Color = kPen;
    for (int y = 0; y < 10; ++y) c->SetPixel(4, y, kPen);
    FillRegionOn(f.get(), 1, 1, kFill);
    EXPECT_EQ(c->Pixel(0, 9), kFill);
    EXPECT_EQ(c->Pixel(3, 0), kFill);
    EXPECT_EQ(c->Pixel(5, 0), kBack);
    EXPECT_EQ(c->Pixel(4, 4), kPen);

    ReplacePixelColour(f.get(), kFill, clWhite);
    EXPECT_EQ(c->Pixel(0, 9), clWhite);
    EXPECT_EQ(c->Pixel(9, 9), kBack);
}

TEST_F(SymbolEditTools, ColourRulesNoPureBlackAndTheRedNudge)
{
    EXPECT_EQ(NoPureBlack(0), 5u);
    EXPECT_EQ(NoPureBlack(0x102030), 0x102030u);
    EXPECT_EQ(NudgedRed(0x00FF00), 0x00FF01u);
    EXPECT_EQ(NudgedRed(0x0000FF), 0x0000FEu);
    EXPECT_EQ(NudgedRed(0x00FFFF), 0x00FFFEu);
    auto b = Canvas(4, 4, clWhite);
    b->Canvas()->SetPixel(1, 1, 0x00FF00);
    NudgeColourPixels(b.get(), 0x00FF00);
    EXPECT_EQ(b->Canvas()->Pixel(1, 1), 0x00FF01u);
    EXPECT_EQ(b->Canvas()->Pixel(0, 0), clWhite);
}

TEST_F(SymbolEditTools, GridPictureHexMaskAndText)
{
    auto view = Canvas(3, 2, clWhite);
    view->Canvas()->SetPixel(1, 0, kPen);
    TBitmap grid(12, 8, pf24bit);
    PaintEditGrid(view.get(), &grid, 4, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) EXPECT_EQ(grid.Canvas()->Pixel(x, y), kPen) << x << "," << y;
    EXPECT_EQ(grid.Canvas()->Pixel(3, 0), clWhite);
    EXPECT_EQ(grid.Canvas()->Pixel(8, 3), clWhite);
    std::unique_ptr<TBitmap> overlay;
    BuildGridOverlayBitmap(overlay, 12, 8, 4);
    PaintEditGrid(view.get(), &grid, 4, overlay.get());
    EXPECT_EQ(grid.Canvas()->Pixel(4, 1), clBlack);   // a grid line
    EXPECT_EQ(grid.Canvas()->Pixel(5, 1), kPen);
    EXPECT_EQ(grid.Canvas()->Pixel(0, 4), clBlack);

    auto canvas = Canvas(6, 6);
    TBitmap mask(6, 6, pf24bit);
    FillImage(&mask, clBlack);
    mask.Canvas()->Brush.Color = clWhite;
    mask.Canvas()->FillRect(Rect(1, 1, 5, 5));
    ApplyHexMask(canvas.get(), &mask);
    EXPECT_EQ(canvas->Canvas()->Pixel(0, 0), clBlack);
    EXPECT_EQ(canvas->Canvas()->Pixel(2, 2), kBack);

    // Text: the letters in the font colour, the rest of the canvas as it was.
    auto t = Canvas(40, 20, clBlack);
    std::unique_ptr<TBitmap> scratch;
    TFont font{QStringLiteral("DejaVu Sans"), 10, 0x00FFFF};
    DrawTextOn(t.get(), scratch, font, 0, 2, QStringLiteral("Ab"));
    const auto lit = Changed(t.get(), clBlack);
    EXPECT_GT(lit.size(), 5u);
    for (const auto& [x, y] : lit) EXPECT_EQ(t->Canvas()->Pixel(x, y), 0x00FFFFu);
}

TEST_F(SymbolEditTools, UndoSnapshotsRestoreAndKeepTheLastHundred)
{
    auto b = Canvas(5, 5, clWhite);
    PushUndoSnapshot(b.get());
    b->Canvas()->SetPixel(2, 2, kPen);
    EXPECT_TRUE(CopyLastSnapshotTo(b.get()));
    EXPECT_EQ(b->Canvas()->Pixel(2, 2), clWhite);
    EXPECT_EQ(SymEditUndoBitmaps.size(), 1u);
    EXPECT_TRUE(PopUndoSnapshotTo(b.get()));
    EXPECT_TRUE(SymEditUndoBitmaps.empty());
    EXPECT_FALSE(PopUndoSnapshotTo(b.get()));

    for (int i = 0; i < MaxSymEditUndoSnapshots + 5; ++i) {
        b->Canvas()->SetPixel(0, 0, static_cast<TColor>(i + 1));
        PushUndoSnapshot(b.get());
    }
    ASSERT_EQ(SymEditUndoBitmaps.size(), static_cast<std::size_t>(MaxSymEditUndoSnapshots));
    EXPECT_EQ(SymEditUndoBitmaps.front()->Canvas()->Pixel(0, 0), 6u);   // the five oldest went
    EXPECT_EQ(SymEditUndoBitmaps.back()->Canvas()->Pixel(0, 0), static_cast<TColor>(MaxSymEditUndoSnapshots + 5));
    ClearUndoSnapshots();
    EXPECT_TRUE(SymEditUndoBitmaps.empty());
}
