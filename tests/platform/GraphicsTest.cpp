#include "QelTest.h"
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QImage>

#include <set>
#include <utility>
#include <vector>

namespace {

// A bitmap filled with one colour.
TBitmap Filled(int w, int h, TColor c, TPixelFormat f = pf24bit)
{
    TBitmap b(w, h, f);
    b.Canvas()->Brush.Color = c;
    b.Canvas()->Brush.Style = bsSolid;
    b.Canvas()->FillRect(Rect(0, 0, w, h));
    return b;
}

// The set of pixels of colour c.
std::set<std::pair<int, int>> PixelsOf(const TBitmap& b, TColor c)
{
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Canvas()->Pixel(x, y) == c) s.insert({x, y});
    return s;
}

}  // namespace

TEST(GraphicsCopy, CopyModesCombineThePixelValues)
{
    const TColor d = 0x00F0CC33, s = 0x003C0FF0;
    struct Case { TCopyMode mode; TColor expected; } cases[] = {
        {cmSrcCopy, s},
        {cmSrcAnd, d & s},
        {cmSrcPaint, d | s},
        {cmSrcInvert, d ^ s},
        {cmNotSrcCopy, ~s & 0xFFFFFF},
        {cmDstInvert, ~d & 0xFFFFFF},
        {cmBlackness, 0},
        {cmWhiteness, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        // The scan-line path (24 to 24, same size), the palette-source path and the stretched path.
        for (int path = 0; path < 3; ++path) {
            TBitmap src = Filled(4, 4, s);
            if (path == 1) {   // an 8-bit source whose palette holds s
                src = TBitmap(4, 4, pf8bit);
                QList<QRgb> pal = src.Image().colorTable();
                pal[9] = TColorToQRgb(s);
                src.Image().setColorTable(pal);
                src.Image().fill(9u);
            }
            TBitmap dst = Filled(8, 8, d);
            dst.Canvas()->CopyMode = c.mode;
            const TRect from = path == 2 ? Rect(1, 1, 3, 3) : Rect(0, 0, 4, 4);
            dst.Canvas()->CopyRect(Rect(2, 2, 6, 6), src.Canvas(), from);
            SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " path " << path);
            EXPECT_EQ(dst.Canvas()->Pixel(2, 2), c.expected);
            EXPECT_EQ(dst.Canvas()->Pixel(5, 5), c.expected);
            EXPECT_EQ(dst.Canvas()->Pixel(1, 2), d);   // outside the destination rectangle
            EXPECT_EQ(dst.Canvas()->Pixel(6, 5), d);
        }
    }
}

TEST(GraphicsCopy, MaskAndThenSheetOrShowsBackgroundThroughBlack)
{
    // A 2x1 symbol: pixel 0 is see-through black, pixel 1 red. The mask is 8-bit, 255 where the
    // sheet is black, as symbol sets build it.
    TBitmap sheet(2, 1);
    sheet.Canvas()->SetPixel(0, 0, clBlack);
    sheet.Canvas()->SetPixel(1, 0, clRed);
    TBitmap mask(2, 1, pf8bit);
    mask.ScanLine(0)[0] = 255;
    mask.ScanLine(0)[1] = 0;
    for (TPixelFormat destFormat : {pf24bit, pf8bit}) {
        TBitmap map = Filled(4, 1, 0x808080, destFormat);
        map.Canvas()->CopyMode = cmSrcAnd;
        map.Canvas()->CopyRect(Rect(1, 0, 3, 1), mask.Canvas(), Rect(0, 0, 2, 1));
        map.Canvas()->CopyMode = cmSrcPaint;
        map.Canvas()->CopyRect(Rect(1, 0, 3, 1), sheet.Canvas(), Rect(0, 0, 2, 1));
        EXPECT_EQ(map.Canvas()->Pixel(1, 0), 0x808080u);
        EXPECT_EQ(map.Canvas()->Pixel(2, 0), destFormat == pf24bit ? clRed : TColor(0x555555));   // nearest grey of red
        EXPECT_EQ(map.Canvas()->Pixel(0, 0), 0x808080u);
        EXPECT_EQ(map.Canvas()->Pixel(3, 0), 0x808080u);
    }
}

TEST(GraphicsCopy, CopiesAreClippedToBothBitmaps)
{
    TBitmap src(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src.Canvas()->SetPixel(x, y, TColor(x + 10 * y + 1));
    TBitmap dst = Filled(6, 6, clWhite);
    // Hanging off the destination's top-left and bottom-right corners.
    dst.Canvas()->CopyRect(Rect(-2, -2, 2, 2), src.Canvas(), Rect(0, 0, 4, 4));
    dst.Canvas()->CopyRect(Rect(4, 4, 8, 8), src.Canvas(), Rect(0, 0, 4, 4));
    EXPECT_EQ(dst.Canvas()->Pixel(0, 0), TColor(2 + 20 + 1));
    EXPECT_EQ(dst.Canvas()->Pixel(1, 1), TColor(3 + 30 + 1));
    EXPECT_EQ(dst.Canvas()->Pixel(2, 2), clWhite);
    EXPECT_EQ(dst.Canvas()->Pixel(5, 5), TColor(1 + 10 + 1));
    EXPECT_EQ(dst.Canvas()->Pixel(3, 3), clWhite);
    // A source rectangle partly outside the source copies only what exists.
    TBitmap d2 = Filled(6, 6, clWhite);
    d2.Canvas()->CopyRect(Rect(0, 0, 6, 6), src.Canvas(), Rect(-1, -1, 5, 5));
    EXPECT_EQ(d2.Canvas()->Pixel(0, 0), clWhite);
    EXPECT_EQ(d2.Canvas()->Pixel(1, 1), TColor(1));
    EXPECT_EQ(d2.Canvas()->Pixel(4, 4), TColor(3 + 30 + 1));
    EXPECT_EQ(d2.Canvas()->Pixel(5, 5), clWhite);
    // Entirely outside: nothing, no crash.
    d2.Canvas()->CopyRect(Rect(100, 100, 104, 104), src.Canvas(), Rect(0, 0, 4, 4));
    d2.Canvas()->CopyRect(Rect(0, 0, 4, 4), src.Canvas(), Rect(50, 50, 54, 54));
    EXPECT_EQ(d2.Canvas()->Pixel(0, 0), clWhite);
}

TEST(GraphicsCopy, DrawSkipsTheTransparentColourAndStretchDrawMirrors)
{
    TBitmap src(2, 2);
    src.Canvas()->SetPixel(0, 0, clBlack);
    src.Canvas()->SetPixel(1, 0, clRed);
    src.Canvas()->SetPixel(0, 1, clBlue);
    src.Canvas()->SetPixel(1, 1, clBlack);
    src.Transparent = true;
    src.TransparentColor = clBlack;
    TBitmap dst = Filled(4, 4, clLime);
    dst.Canvas()->Draw(1, 1, &src);
    EXPECT_EQ(dst.Canvas()->Pixel(1, 1), clLime);
    EXPECT_EQ(dst.Canvas()->Pixel(2, 1), clRed);
    EXPECT_EQ(dst.Canvas()->Pixel(1, 2), clBlue);
    EXPECT_EQ(dst.Canvas()->Pixel(2, 2), clLime);

    src.Transparent = false;
    TBitmap big = Filled(4, 4, clLime);
    big.Canvas()->StretchDraw(Rect(0, 0, 4, 4), &src);   // each pixel becomes 2x2
    EXPECT_EQ(big.Canvas()->Pixel(3, 0), clRed);
    EXPECT_EQ(big.Canvas()->Pixel(2, 1), clRed);
    EXPECT_EQ(big.Canvas()->Pixel(0, 3), clBlue);
    EXPECT_EQ(big.Canvas()->Pixel(3, 3), clBlack);
    TBitmap mirrored = Filled(2, 2, clLime);
    mirrored.Canvas()->CopyRect(Rect(2, 0, 0, 2), src.Canvas(), Rect(0, 0, 2, 2));   // negative width
    EXPECT_EQ(mirrored.Canvas()->Pixel(0, 0), clRed);
    EXPECT_EQ(mirrored.Canvas()->Pixel(1, 1), clBlue);
}

TEST(GraphicsLines, LineToLeavesOutItsEndPixel)
{
    struct Case { int x0, y0, x1, y1; std::set<std::pair<int, int>> pixels; } cases[] = {
        {1, 1, 5, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {5, 1, 1, 1, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
        {2, 0, 2, 3, {{2, 0}, {2, 1}, {2, 2}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {4, 0, 1, 3, {{4, 0}, {3, 1}, {2, 2}}},
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},   // Bresenham
        {3, 3, 3, 3, {}},
        {-5, -3, 5, 7, {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}}},                       // clipped ends
        {-2000000000, 7, 2000000000, 7, {{0, 7}, {1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}}},
    };
    for (const Case& c : cases) {
        TBitmap b = Filled(8, 8, clWhite);
        b.Canvas()->Pen.Color = clBlack;
        b.Canvas()->MoveTo(c.x0, c.y0);
        b.Canvas()->LineTo(c.x1, c.y1);
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
        EXPECT_EQ(PixelsOf(b, clBlack), c.pixels);
        EXPECT_EQ(b.Canvas()->PenPos(), QPoint(c.x1, c.y1));
    }
}

TEST(GraphicsLines, DashedPenGapsFollowTheBrush)
{
    TBitmap b = Filled(30, 2, clWhite);
    b.Canvas()->Pen.Style = psDash;
    b.Canvas()->Brush.Style = bsClear;
    b.Canvas()->MoveTo(0, 0);
    b.Canvas()->LineTo(30, 0);
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), clBlack);
    EXPECT_EQ(b.Canvas()->Pixel(17, 0), clBlack);
    EXPECT_EQ(b.Canvas()->Pixel(18, 0), clWhite);   // gap, background kept
    EXPECT_EQ(b.Canvas()->Pixel(24, 0), clBlack);
    b.Canvas()->Brush.Style = bsSolid;
    b.Canvas()->Brush.Color = clRed;
    b.Canvas()->MoveTo(0, 1);
    b.Canvas()->LineTo(30, 1);
    EXPECT_EQ(b.Canvas()->Pixel(18, 1), clRed);     // gap in the brush colour (opaque mode)
}

TEST(GraphicsShapes, RectangleAndFillRectCoverRightAndBottomExclusive)
{
    TBitmap b = Filled(10, 10, clWhite);
    b.Canvas()->Pen.Color = clBlack;
    b.Canvas()->Brush.Color = clRed;
    b.Canvas()->Rectangle(2, 2, 6, 5);
    std::set<std::pair<int, int>> outline;
    for (int x = 2; x <= 5; ++x) { outline.insert({x, 2}); outline.insert({x, 4}); }
    outline.insert({2, 3});
    outline.insert({5, 3});
    EXPECT_EQ(PixelsOf(b, clBlack), outline);
    EXPECT_EQ(PixelsOf(b, clRed), (std::set<std::pair<int, int>>{{3, 3}, {4, 3}}));

    // No pen: the filled area is one pixel smaller each way.
    TBitmap c = Filled(10, 10, clWhite);
    c.Canvas()->Pen.Style = psClear;
    c.Canvas()->Brush.Color = clRed;
    c.Canvas()->Rectangle(2, 2, 5, 4);
    EXPECT_EQ(PixelsOf(c, clRed), (std::set<std::pair<int, int>>{{2, 2}, {3, 2}}));

    TBitmap f = Filled(10, 10, clWhite);
    f.Canvas()->Brush.Color = clBlue;
    f.Canvas()->FillRect(Rect(7, 8, 12, 12));   // clipped at the edge
    f.Canvas()->FillRect(Rect(1, 1, 3, 2));
    EXPECT_EQ(PixelsOf(f, clBlue).size(), size_t(3 * 2 + 2));
    EXPECT_EQ(f.Canvas()->Pixel(1, 1), clBlue);
    EXPECT_EQ(f.Canvas()->Pixel(3, 1), clWhite);
    EXPECT_EQ(f.Canvas()->Pixel(1, 2), clWhite);

    TBitmap fr = Filled(6, 6, clWhite);
    fr.Canvas()->Brush.Color = clBlue;
    fr.Canvas()->FrameRect(Rect(1, 1, 5, 4));
    EXPECT_EQ(PixelsOf(fr, clBlue).size(), size_t(4 + 4 + 2));
    EXPECT_EQ(fr.Canvas()->Pixel(2, 2), clWhite);
}

TEST(GraphicsShapes, HatchBrushDrawsLinesOnlyAndPolygonsFill)
{
    TBitmap b = Filled(16, 16, clLime);
    b.Canvas()->Brush.Style = bsHorizontal;
    b.Canvas()->Brush.Color = clBlue;
    b.Canvas()->FillRect(Rect(0, 0, 16, 16));
    const auto blue = PixelsOf(b, clBlue);
    EXPECT_EQ(blue.size(), size_t(2 * 16));                   // two hatch rows of 16
    EXPECT_EQ(PixelsOf(b, clLime).size(), size_t(16 * 14));   // the rest keeps its colour
    for (const auto& [x, y] : blue) EXPECT_EQ(y % 8, 0) << x;

    TBitmap p = Filled(12, 12, clWhite);
    p.Canvas()->Pen.Style = psClear;
    p.Canvas()->Brush.Color = clRed;
    p.Canvas()->Polygon({QPoint(2, 2), QPoint(10, 2), QPoint(10, 10), QPoint(2, 10)});
    EXPECT_EQ(p.Canvas()->Pixel(5, 5), clRed);
    EXPECT_EQ(p.Canvas()->Pixel(1, 5), clWhite);
    EXPECT_EQ(p.Canvas()->Pixel(11, 5), clWhite);
    p.Canvas()->Pen.Style = psSolid;
    p.Canvas()->Brush.Style = bsClear;
    p.Canvas()->Ellipse(0, 0, 12, 12);
    EXPECT_EQ(p.Canvas()->Pixel(6, 0), clBlack);   // top of the outline
    EXPECT_EQ(p.Canvas()->Pixel(0, 0), clWhite);   // corner outside the ellipse
    EXPECT_EQ(p.Canvas()->Pixel(6, 6), clRed);     // inside untouched (clear brush)
}

TEST(GraphicsFill, SurfaceAndBorderFloodFillsStayInsideTheFigure)
{
    // A black square outline with a diagonal through it: 4-connected fills do not leak
    // through the diagonal steps.
    auto figure = [] {
        TBitmap b = Filled(12, 12, clWhite);
        b.Canvas()->Brush.Style = bsClear;
        b.Canvas()->Rectangle(1, 1, 11, 11);
        b.Canvas()->MoveTo(1, 1);
        b.Canvas()->LineTo(11, 11);
        return b;
    };
    for (TFillStyle style : {fsSurface, fsBorder}) {
        TBitmap b = figure();
        b.Canvas()->Brush.Style = bsSolid;
        b.Canvas()->Brush.Color = clRed;
        b.Canvas()->FloodFill(7, 3, style == fsSurface ? clWhite : clBlack, style);
        SCOPED_TRACE(style == fsSurface ? "surface" : "border");
        // The upper-right triangle inside the square: x > y, 2 <= y, x <= 9.
        std::set<std::pair<int, int>> tri;
        for (int y = 2; y <= 8; ++y)
            for (int x = y + 1; x <= 9; ++x) tri.insert({x, y});
        EXPECT_EQ(PixelsOf(b, clRed), tri);
        EXPECT_EQ(b.Canvas()->Pixel(0, 0), clWhite);
        EXPECT_EQ(b.Canvas()->Pixel(3, 7), clWhite);
    }
    // A surface fill that does not start on the colour does nothing; a border fill starting on
    // the border does nothing; a hatch fill ends although hatching leaves the colour in place.
    TBitmap b = figure();
    b.Canvas()->Brush.Color = clRed;
    b.Canvas()->FloodFill(1, 1, clWhite, fsSurface);
    b.Canvas()->FloodFill(1, 1, clBlack, fsBorder);
    EXPECT_TRUE(PixelsOf(b, clRed).empty());
    b.Canvas()->Brush.Style = bsCross;
    b.Canvas()->FloodFill(0, 0, clWhite, fsSurface);
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), clRed);
    EXPECT_EQ(b.Canvas()->Pixel(3, 3 + 0), clBlack);
    EXPECT_EQ(b.Canvas()->Pixel(4, 11), clWhite);   // outside row 11 is not a hatch line
}

TEST(GraphicsBitmap, PixelsFormatsAndCopies)
{
    TBitmap b(3, 2);
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), clWhite);   // new pixels are white
    EXPECT_EQ(b.Canvas()->Pixel(3, 0), 0xFFFFFFFFu);
    EXPECT_EQ(b.Canvas()->Pixel(-1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(TBitmap().Canvas()->Pixel(0, 0), 0xFFFFFFFFu);
    b.Canvas()->SetPixel(1, 1, 0x123456);
    EXPECT_EQ(reinterpret_cast<const QRgb*>(b.ScanLine(1))[1], qRgb(0x56, 0x34, 0x12));

    TBitmap copy(b);
    copy.Canvas()->SetPixel(0, 0, clRed);
    EXPECT_EQ(copy.Canvas()->Owner(), &copy);
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), clWhite);
    EXPECT_EQ(copy.Canvas()->Pixel(1, 1), 0x123456u);

    // 8-bit: grey palette, nearest entry stored; 1-bit: black and white.
    TBitmap g(4, 1, pf8bit);
    g.Canvas()->SetPixel(0, 0, 0x404040);
    EXPECT_EQ(g.ScanLine(0)[0], 0x40);
    g.Canvas()->Pen.Color = 0x202020;
    g.Canvas()->MoveTo(1, 0);
    g.Canvas()->LineTo(4, 0);
    EXPECT_EQ(g.ScanLine(0)[3], 0x20);
    TBitmap m(10, 1, pf1bit);
    EXPECT_TRUE(m.Monochrome());
    m.Canvas()->SetPixel(0, 0, clBlack);
    m.Canvas()->SetPixel(9, 0, 0x202020);
    EXPECT_EQ(m.Canvas()->Pixel(0, 0), clBlack);
    EXPECT_EQ(m.Canvas()->Pixel(1, 0), clWhite);
    EXPECT_EQ(m.Canvas()->Pixel(9, 0), clBlack);
    m.SetPixelFormat(pf24bit);
    EXPECT_EQ(m.Canvas()->Pixel(9, 0), clBlack);
    EXPECT_EQ(m.Canvas()->Pixel(8, 0), clWhite);

    // A picture put in by hand in another QImage format is still drawn on correctly.
    TBitmap odd;
    odd.Image() = QImage(2, 1, QImage::Format_RGB888);
    odd.Image().fill(Qt::white);
    odd.Canvas()->Brush.Color = clRed;
    odd.Canvas()->FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(odd.Canvas()->Pixel(0, 0), clRed);
    EXPECT_EQ(odd.Canvas()->Pixel(1, 0), clWhite);
}

TEST(GraphicsBitmap, MovesTakeThePixelsAndEachCanvasDrawsOnItsOwnBitmap)
{
    // Moved by construction and by assignment (onto a bitmap of another size and format).
    struct Case { const char* name; bool assign; } cases[] = {{"construction", false}, {"assignment", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap from(4, 3, pf8bit);
        from.Canvas()->SetPixel(1, 1, 0x404040);
        from.Transparent = true;
        from.TransparentColor = clLime;
        from.Canvas()->Pen.Color = 0x808080;
        const uchar* bits = from.Image().constBits();

        TBitmap into(9, 9, pf24bit);
        if (c.assign) into = std::move(from);
        TBitmap built(c.assign ? TBitmap() : std::move(from));
        TBitmap& to = c.assign ? into : built;

        EXPECT_EQ(to.Image().constBits(), bits);   // the pixels moved, not copied
        EXPECT_EQ(to.Width(), 4);
        EXPECT_EQ(to.PixelFormat(), pf8bit);
        EXPECT_EQ(to.Canvas()->Pixel(1, 1), 0x404040u);
        EXPECT_TRUE(to.Transparent);
        EXPECT_EQ(to.TransparentColor, clLime);
        EXPECT_EQ(to.Canvas()->Pen.Color, 0x808080u);
        EXPECT_EQ(to.Canvas()->Owner(), &to);
        to.Canvas()->MoveTo(0, 2);
        to.Canvas()->LineTo(4, 2);
        EXPECT_EQ(to.Canvas()->Pixel(3, 2), 0x808080u);

        // The bitmap moved from is empty and still draws on itself.
        EXPECT_TRUE(from.Empty());
        EXPECT_EQ(from.Canvas()->Owner(), &from);
        from.SetSize(2, 2);
        from.Canvas()->SetPixel(0, 0, clBlack);
        EXPECT_EQ(from.Canvas()->Pixel(0, 0), clBlack);
        EXPECT_EQ(to.Canvas()->Pixel(0, 0), clWhite);
    }

    // A vector that grows moves its bitmaps; each canvas follows its own.
    std::vector<TBitmap> many;
    for (int i = 0; i < 20; ++i) many.push_back(Filled(2, 2, TColor(i)));
    for (int i = 0; i < 20; ++i) {
        TBitmap& b = many[std::size_t(i)];
        EXPECT_EQ(b.Canvas()->Owner(), &b) << i;
        EXPECT_EQ(b.Canvas()->Pixel(1, 1), TColor(i)) << i;
    }

    // A bitmap moved onto itself keeps its pixels.
    TBitmap self = Filled(3, 3, clRed);
    TBitmap& same = self;
    self = std::move(same);
    EXPECT_EQ(self.Canvas()->Pixel(2, 2), clRed);
    EXPECT_EQ(self.Canvas()->Owner(), &self);
}

TEST(GraphicsText, DefaultFontResolvesAndTextOutFillsItsCell)
{
    TBitmap b = Filled(100, 30, clWhite);
    TCanvas* c = b.Canvas();
    EXPECT_EQ(QFontInfo(c->Font.ToQFont()).family(), QStringLiteral("DejaVu Sans"));
    c->Font.Size = 12;
    EXPECT_EQ(c->Font.ToQFont().pixelSize(), 16);
    const int w = c->TextWidth("Hex"), h = c->TextHeight("Hex");
    EXPECT_GT(w, 10);
    EXPECT_GT(h, 12);
    c->Brush.Color = clYellow;
    c->Font.Color = clBlue;
    c->TextOut(2, 3, "Hex");
    EXPECT_EQ(c->PenPos(), QPoint(2 + w, 3));
    EXPECT_EQ(c->Pixel(2, 3), clYellow);
    EXPECT_EQ(c->Pixel(2 + w - 1, 3 + h - 1), clYellow);
    EXPECT_EQ(c->Pixel(2 + w, 3), clWhite);
    EXPECT_GT(PixelsOf(b, clBlue).size(), size_t(20));
    // Only exact colours: no antialiasing.
    EXPECT_EQ(PixelsOf(b, clBlue).size() + PixelsOf(b, clYellow).size() + PixelsOf(b, clWhite).size(), size_t(100 * 30));
}

// Several texts found with one painter write what each writes alone with TextOut: each placed
// in a bitmap of its own size, clipped to it where it runs over an edge, and not touched by the
// texts found with it (overhangs of italics included).
TEST(GraphicsText, TextOutRunsEqualEachTextWrittenAlone)
{
    struct Case {
        const char* text;
        int x, y, w, h;
    };
    const Case cases[] = {
        {"W", 6, 6, 30, 30},        // wide, with room all round
        {"fj", 6, 6, 30, 30},       // overhangs left and right in italic
        {"Kg", -3, 6, 30, 30},      // runs over the left edge
        {"Tyl", 4, 14, 16, 20},     // over the right and the bottom edge
        {"", 4, 4, 20, 20},         // writes nothing
        {"@%8", 2, -4, 40, 30},     // over the top edge
    };
    for (const int style : {0, fsBold | fsItalic}) {
        TFont f;
        f.Size = 12;
        f.Style = style;
        std::vector<TextAlone> texts;
        for (const Case& k : cases) texts.push_back(TextAlone{QString::fromLatin1(k.text), k.x, k.y, k.w, k.h});
        std::vector<std::vector<TextRun>> runs;
        TextOutRuns(f, texts, runs);
        ASSERT_EQ(runs.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(std::string(cases[i].text) + (style ? " bold italic" : ""));
            TBitmap b = Filled(cases[i].w, cases[i].h, clBlack);
            TCanvas* c = b.Canvas();
            c->Font = f;
            c->Font.Color = clWhite;
            c->Brush.Style = bsClear;
            c->TextOut(cases[i].x, cases[i].y, texts[i].text);
            const std::set<std::pair<int, int>> alone = PixelsOf(b, clWhite);
            std::set<std::pair<int, int>> found;
            for (const TextRun& r : runs[i])
                for (int x = r.x0; x < r.x1; ++x) EXPECT_TRUE(found.insert({x, r.y}).second);
            EXPECT_EQ(found, alone);
            EXPECT_EQ(alone.empty(), texts[i].text.isEmpty());
        }
    }
    // More texts than one layer holds side by side: each writes what it writes in the first.
    TFont f;
    f.Size = 36;
    const std::vector<TextAlone> one{TextAlone{QStringLiteral("WMW"), 10, 10, 200, 90}};
    std::vector<std::vector<TextRun>> alone, many;
    TextOutRuns(f, one, alone);
    ASSERT_FALSE(alone[0].empty());
    TextOutRuns(f, std::vector<TextAlone>(60, one[0]), many);
    ASSERT_EQ(many.size(), 60u);
    for (const std::vector<TextRun>& r : many) {
        ASSERT_EQ(r.size(), alone[0].size());
        for (std::size_t k = 0; k < r.size(); ++k)
            EXPECT_TRUE(r[k].y == alone[0][k].y && r[k].x0 == alone[0][k].x0 && r[k].x1 == alone[0][k].x1);
    }
}

TEST(GraphicsBmp, RoundTripKeepsPixelsAndFormat)
{
    for (TPixelFormat f : {pf1bit, pf4bit, pf8bit, pf24bit}) {
        TBitmap b(13, 5, f);   // odd width: row padding
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 13; ++x) b.Canvas()->SetPixel(x, y, (x + y) % 3 ? clBlack : clWhite);
        b.Canvas()->SetPixel(4, 2, f == pf24bit ? 0x123456 : f == pf8bit ? 0x777777 : f == pf4bit ? 0x008000 : clBlack);
        if (f == pf8bit) {   // a loaded 8-bit file keeps its own palette
            QList<QRgb> pal = b.Image().colorTable();
            pal[7] = qRgb(1, 2, 3);
            b.Image().setColorTable(pal);
            b.ScanLine(0)[0] = 7;
        }
        const QString path = QelTest::ProgramDir() + "rt.bmp";
        ASSERT_TRUE(b.SaveToFile(path));
        TBitmap r;
        ASSERT_TRUE(r.LoadFromFile(path));
        SCOPED_TRACE(int(f));
        EXPECT_EQ(r.PixelFormat(), f);
        ASSERT_EQ(r.Width(), 13);
        ASSERT_EQ(r.Height(), 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 13; ++x) {
                ASSERT_EQ(r.Canvas()->Pixel(x, y), b.Canvas()->Pixel(x, y)) << x << "," << y;
            }
        if (f == pf8bit) {
            EXPECT_EQ(r.Canvas()->Pixel(0, 0), 0x030201u);
        }
    }
}

// A picture large enough to get memory of its own decodes exactly, is saved as it is encoded, and
// behaves as any other picture: a copy written to leaves the decoded one as it was.
TEST(GraphicsBmp, LargePictureDecodesExactlyAndCopiesOnWrite)
{
    const int W = 1601, H = 1400;   // more than 8 MB of pixels; odd width: row padding
    QImage pic(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y) {
        auto* row = reinterpret_cast<QRgb*>(pic.scanLine(y));
        for (int x = 0; x < W; ++x) row[x] = qRgb((x * 7 + y) & 0xFF, (x ^ y) & 0xFF, (x + 3 * y) & 0xFF);
    }
    QImage out;
    TPixelFormat format = pf1bit;
    ASSERT_TRUE(DecodeBmp(EncodeBmp(pic, pf24bit), &out, &format));
    EXPECT_EQ(format, pf24bit);
    ASSERT_EQ(out.format(), QImage::Format_RGB32);
    EXPECT_EQ(out, pic);
    // Written to a file a few rows at a time, the same bytes.
    TBitmap saved;
    saved.SetImage(pic);
    const QString path = QelTest::ProgramDir() + "large.bmp";
    ASSERT_TRUE(saved.SaveToFile(path));
    EXPECT_TRUE(QelTest::ReadAll(path) == EncodeBmp(pic, pf24bit));
    QImage copy = out;
    copy.setPixel(W - 1, H - 1, qRgb(1, 2, 3));
    EXPECT_EQ(out.pixel(W - 1, H - 1), pic.pixel(W - 1, H - 1));
    EXPECT_EQ(copy.pixel(W - 1, H - 1), qRgb(1, 2, 3));

    const QImage made = NewPictureImage(W, H, QImage::Format_Indexed8);
    EXPECT_EQ(made.size(), QSize(W, H));
    EXPECT_EQ(made.format(), QImage::Format_Indexed8);
    EXPECT_TRUE(NewPictureImage(0, 5, QImage::Format_RGB32).isNull());
}

TEST(GraphicsBmp, ReadsTopDownAnd32BitFilesOfOtherWriters)
{
    // A 2x2 top-down 32-bit file with a 40-byte header, BI_RGB.
    QByteArray f("BM", 2);
    auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) f.append(char((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](quint16 v) { f.append(char(v & 0xFF)); f.append(char(v >> 8)); };
    u32(14 + 40 + 16); u32(0); u32(14 + 40);
    u32(40); u32(2); u32(quint32(-2)); u16(1); u16(32); u32(0); u32(16); u32(0); u32(0); u32(0); u32(0);
    const quint32 px[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00102030};   // B G R X in memory
    for (quint32 p : px) u32(p);
    TBitmap b;
    const QString path = QelTest::ProgramDir() + "td.bmp";
    ASSERT_TRUE(QelTest::WriteAll(path, f));
    ASSERT_TRUE(b.LoadFromFile(path));
    EXPECT_EQ(b.PixelFormat(), pf24bit);
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), clRed);    // first row in the file is the top row
    EXPECT_EQ(b.Canvas()->Pixel(1, 0), clLime);
    EXPECT_EQ(b.Canvas()->Pixel(0, 1), clBlue);
    EXPECT_EQ(b.Canvas()->Pixel(1, 1), 0x302010u);
}

TEST(GraphicsBmp, DamagedFilesAreRefusedAndTheBitmapKept)
{
    TBitmap good(5, 3, pf8bit);
    const QByteArray bytes = EncodeBmp(good.Image(), pf8bit);
    auto patched = [&](int at, quint32 v) {
        QByteArray b = bytes;
        for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    const QByteArray cases[] = {
        bytes.left(bytes.size() - 4),        // truncated pixel data (the top row lacks a pixel)
        bytes.left(30),                      // truncated header
        patched(14, 1000),                   // header size beyond the file
        patched(18, 100000),                 // width beyond the data
        patched(18, 0x10000), patched(18, 0x7FFFFFFF),   // absurd width: no huge allocation
        patched(30, 1),                      // RLE-compressed
        patched(10, 0x7FFFFFF0),             // pixel data offset beyond the file
        patched(46, 0x10000000),             // palette count: clamped, still consistent
        QByteArray("BM"),
        QByteArray(),
    };
    TBitmap keep = Filled(2, 2, clRed);
    int i = 0;
    for (const QByteArray& c : cases) {
        const QString path = QelTest::ProgramDir() + QString("bad%1.bmp").arg(i);
        ASSERT_TRUE(QelTest::WriteAll(path, c));
        const bool expectOk = i == 8;   // an oversized palette count is clamped to 256 entries
        EXPECT_EQ(keep.LoadFromFile(path), expectOk) << "case " << i;
        if (!expectOk) {
            EXPECT_EQ(keep.Width(), 2) << "case " << i;
            EXPECT_EQ(keep.Canvas()->Pixel(1, 1), clRed) << "case " << i;
        }
        keep = Filled(2, 2, clRed);
        ++i;
    }
    EXPECT_FALSE(keep.LoadFromFile(QelTest::ProgramDir() + "missing.bmp"));
    EXPECT_FALSE(keep.SaveToFile(QelTest::ProgramDir() + "no/such/folder/x.bmp"));
}

TEST(GraphicsBmp, PngAndJpegLoadAs24Bit)
{
    QImage img(3, 2, QImage::Format_ARGB32);
    img.fill(qRgb(10, 20, 30));
    img.setPixel(2, 1, qRgb(200, 100, 50));
    const QString path = QelTest::ProgramDir() + "p.png";
    ASSERT_TRUE(img.save(path, "PNG"));
    TBitmap b;
    ASSERT_TRUE(b.LoadFromFile(path));
    EXPECT_EQ(b.PixelFormat(), pf24bit);
    EXPECT_EQ(b.Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), 0x1E140Au);
    EXPECT_EQ(b.Canvas()->Pixel(2, 1), 0x3264C8u);
    // A damaged PNG is refused.
    QByteArray bytes = QelTest::ReadAll(path);
    ASSERT_TRUE(QelTest::WriteAll(path, bytes.left(20)));
    EXPECT_FALSE(b.LoadFromFile(path));
    EXPECT_EQ(b.Width(), 3);

    QImage flat(16, 8, QImage::Format_RGB32);
    flat.fill(qRgb(40, 120, 200));
    const QString jpg = QelTest::ProgramDir() + "p.JPG";
    ASSERT_TRUE(flat.save(jpg, "JPEG", 100));
    ASSERT_TRUE(b.LoadFromFile(jpg));
    EXPECT_EQ(b.PixelFormat(), pf24bit);
    EXPECT_EQ(b.Width(), 16);
    const TColor c = b.Canvas()->Pixel(5, 5);
    EXPECT_NEAR(int(c & 0xFF), 40, 6);
    EXPECT_NEAR(int((c >> 8) & 0xFF), 120, 6);
    EXPECT_NEAR(int((c >> 16) & 0xFF), 200, 6);
}
