#include "QelTest.h"
#include "RenderFixture.h"

#include "render/Draw_layers.h"
#include "render/Draw_raster.h"

#include <QRandomGenerator>

#include <cstring>
#include <functional>

using namespace rfx;

namespace {

class DrawLayers : public RenderTest {};

constexpr TColor kLine = 0x00C0FF;

void RandomFill(TBitmap* b, QRandomGenerator& rng, bool withBlack)
{
    for (int y = 0; y < b->Height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(b->ScanLine(y));
        for (int x = 0; x < b->Width(); ++x) {
            QRgb v = rng.generate() | 0xFF000000u;
            if (withBlack && rng.bounded(3) == 0) v = 0xFF000000u;
            row[x] = v;
        }
    }
}

bool SameImage(const TBitmap* a, const TBitmap* b)
{
    if (a->Width() != b->Width() || a->Height() != b->Height()) return false;
    for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < a->Width(); ++x)
            if (Px(a, x, y) != Px(b, x, y)) return false;
    return true;
}

// Pixels of the line colour drawn by one call on a cleared buffer.
template <class F>
std::vector<QPoint> Drawn(F draw)
{
    ClearBuffer(MapBuffer, clBlack);
    draw();
    return PixelsOf(MapBuffer, kLine);
}

bool Has(const std::vector<QPoint>& pts, QPoint p) { return std::find(pts.begin(), pts.end(), p) != pts.end(); }

// The symbol copy written out pixel by pixel: dst := (dst AND mask) OR sheet, opaque, over the
// part of the c x c cell inside both bitmaps.
void RuleCopy(TBitmap* d, const TBitmap& sheet, const TBitmap& mask, int x, int y, int c, int sx, int sy)
{
    for (int r = 0; r < c; ++r)
        for (int i = 0; i < c; ++i) {
            const int dx = x + i, dy = y + r, px = sx + i, py = sy + r;
            if (dx < 0 || dy < 0 || dx >= d->Width() || dy >= d->Height()) continue;
            if (px < 0 || py < 0 || px >= sheet.Width() || py >= sheet.Height()) continue;
            const QRgb g = mask.ScanLine(py)[px];
            QRgb& v = reinterpret_cast<QRgb*>(d->ScanLine(dy))[dx];
            v = (v & (g | (g << 8) | (g << 16))) | reinterpret_cast<const QRgb*>(sheet.ScanLine(py))[px] | 0xFF000000u;
        }
}

// A random sheet and a mask (8-bit) of its size that keeps everything, copies everything,
// copies where the sheet is not black, or holds grey values.
enum MaskKind { KeepAll, CopyAll, Mixed, Grey };
void SymbolSheet(TBitmap* sheet, TBitmap* mask, MaskKind kind, QRandomGenerator& rng)
{
    RandomFill(sheet, rng, true);
    for (int y = 0; y < mask->Height(); ++y)
        for (int x = 0; x < mask->Width(); ++x) {
            const bool black = (reinterpret_cast<const QRgb*>(sheet->ScanLine(y))[x] & 0xFFFFFFu) == 0;
            std::uint8_t m = 0;
            if (kind == KeepAll) m = 255;
            else if (kind == Mixed) m = black ? 255 : 0;
            else if (kind == Grey) m = std::uint8_t(rng.bounded(256));
            mask->ScanLine(y)[x] = m;
        }
}

}  // namespace

TEST_F(DrawLayers, FastSymbolCopyEqualsMaskAndThenSheetOr)
{
    QRandomGenerator rng(7);
    TBitmap sheet(64, 40), mask(64, 40, pf8bit), viaCanvas(50, 50), fast(50, 50);
    RandomFill(&sheet, rng, true);
    // A mask that does not match the sheet, with grey values: the rule is still AND then OR.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x) mask.ScanLine(y)[x] = std::uint8_t(rng.bounded(4) == 0 ? rng.bounded(256) : (rng.bounded(2) ? 255 : 0));
    struct Case {
        int x, y, sx, sy, c;
    };
    for (const Case k : {Case{5, 5, 0, 0, 30}, Case{-7, 30, 20, 3, 30}, Case{40, -4, 40, 10, 30}, Case{10, 10, 50, 20, 30}}) {
        RandomFill(&viaCanvas, rng, false);
        fast.Assign(&viaCanvas);
        TCanvas* c = viaCanvas.Canvas();
        c->CopyMode = cmSrcAnd;
        c->CopyRect(Rect(k.x, k.y, k.x + k.c, k.y + k.c), mask.Canvas(), Rect(k.sx, k.sy, k.sx + k.c, k.sy + k.c));
        c->CopyMode = cmSrcPaint;
        c->CopyRect(Rect(k.x, k.y, k.x + k.c, k.y + k.c), sheet.Canvas(), Rect(k.sx, k.sy, k.sx + k.c, k.sy + k.c));
        draw_raster::MaskedSymbolBlit(&fast, k.x, k.y, k.c, k.c, &sheet, &mask, k.sx, k.sy);
        EXPECT_TRUE(SameImage(&viaCanvas, &fast)) << k.x << "," << k.y;
    }
}

// A layer's copies within a pass: small cells go through their pre-built masks, larger ones
// through their runs, cells that reach past the target through the clipped copy; every one
// gives the canvas's AND then OR, in order (later copies over earlier ones).
TEST_F(DrawLayers, SymbolCopiesOfAPassEqualMaskAndThenSheetOr)
{
    QRandomGenerator rng(19);
    for (const int cell : {5, 16, 30}) {
        TBitmap sheet(cell * 6, cell * 2), mask(cell * 6, cell * 2, pf8bit), viaCanvas(90, 70), fast(90, 70);
        RandomFill(&sheet, rng, true);
        for (int y = 0; y < mask.Height(); ++y)
            for (int x = 0; x < mask.Width(); ++x)
                mask.ScanLine(y)[x] = std::uint8_t(rng.bounded(5) == 0 ? rng.bounded(256) : (rng.bounded(2) ? 255 : 0));
        RandomFill(&viaCanvas, rng, false);
        fast.Assign(&viaCanvas);
        std::vector<draw_raster::SymbolCopy> copies;
        for (int i = 0; i < 60; ++i)
            copies.push_back({rng.bounded(-cell, 90), rng.bounded(-cell, 70), cell * rng.bounded(0, 6), cell * rng.bounded(0, 2)});
        copies.push_back(copies.back());   // the same cell twice in a row
        TCanvas* c = viaCanvas.Canvas();
        for (const draw_raster::SymbolCopy& k : copies) {
            const TRect d = Rect(k.x, k.y, k.x + cell, k.y + cell), from = Rect(k.sx, k.sy, k.sx + cell, k.sy + cell);
            c->CopyMode = cmSrcAnd;
            c->CopyRect(d, mask.Canvas(), from);
            c->CopyMode = cmSrcPaint;
            c->CopyRect(d, sheet.Canvas(), from);
        }
        draw_raster::BeginPass(&fast);
        draw_raster::MaskedSymbolBlits(&fast, cell, cell, &sheet, &mask, copies.data(), int(copies.size()));
        draw_raster::EndPass();
        EXPECT_TRUE(SameImage(&viaCanvas, &fast)) << "cell " << cell;
    }
}

// The symbol copies four pixels at a time against the rule written out pixel by pixel: cells of
// 1 to 20 pixels, masks that keep everything, copy everything or mix, cells cut at each edge of
// the target and of the sheet, in a pass and outside one.
TEST_F(DrawLayers, SymbolCopiesEqualTheRulePixelByPixel)
{
    QRandomGenerator rng(23);
    for (const int cell : {1, 2, 3, 4, 5, 7, 20})
        for (const MaskKind kind : {KeepAll, CopyAll, Mixed, Grey}) {
            TBitmap sheet(cell * 3, cell), mask(cell * 3, cell, pf8bit), expected(40, 30), viaPass(40, 30), single(40, 30);
            SymbolSheet(&sheet, &mask, kind, rng);
            RandomFill(&expected, rng, false);
            viaPass.Assign(&expected);
            single.Assign(&expected);
            // Inside, cut at the left, top, right and bottom edges, wholly outside, and a cell
            // whose source runs past the sheet's right edge.
            const std::vector<draw_raster::SymbolCopy> copies = {
                {10, 8, 0, 0},         {-cell / 2 - 1, 5, cell, 0}, {12, -cell / 2 - 1, 2 * cell, 0},
                {40 - cell / 2, 9, 0, 0}, {6, 30 - cell / 2, cell, 0}, {-cell, 40, 0, 0},
                {20, 15, 2 * cell + cell / 2, 0}, {11, 8, cell, 0}};
            for (const draw_raster::SymbolCopy& k : copies) {
                RuleCopy(&expected, sheet, mask, k.x, k.y, cell, k.sx, k.sy);
                draw_raster::MaskedSymbolBlit(&single, k.x, k.y, cell, cell, &sheet, &mask, k.sx, k.sy);
            }
            draw_raster::BeginPass(&viaPass);
            draw_raster::MaskedSymbolBlits(&viaPass, cell, cell, &sheet, &mask, copies.data(), int(copies.size()));
            draw_raster::EndPass();
            EXPECT_TRUE(SameImage(&expected, &viaPass)) << "cell " << cell << " mask " << kind;
            EXPECT_TRUE(SameImage(&expected, &single)) << "cell " << cell << " mask " << kind;
        }
}

// Many copies of few sheet cells, as a layer of a zoomed-out map: in a whole pass every pixel,
// and in a pass that keeps only some rectangles (a strip, a few locations) every pixel inside
// them, is the rule's; small cells and larger ones, cells cut by a rectangle's edges and by the
// target's.
TEST_F(DrawLayers, SymbolCopiesOfWholeAndStripPassesEqualTheRule)
{
    QRandomGenerator rng(29);
    const std::vector<TRect> strips = {Rect(0, 0, 7, 50), Rect(20, 11, 33, 19), Rect(58, 40, 64, 50)};
    const std::vector<TRect> whole = {Rect(0, 0, 64, 50)};
    for (const bool strip : {false, true})
        for (const int cell : {1, 2, 5, 6, 8, 10, 11, 17})
            for (const MaskKind kind : {KeepAll, CopyAll, Mixed, Grey}) {
                TBitmap sheet(cell * 4, cell * 2), mask(cell * 4, cell * 2, pf8bit), expected(64, 50), viaPass(64, 50);
                SymbolSheet(&sheet, &mask, kind, rng);
                RandomFill(&expected, rng, false);
                viaPass.Assign(&expected);
                std::vector<draw_raster::SymbolCopy> copies;
                for (int i = 0; i < 400; ++i)
                    copies.push_back({rng.bounded(-cell, 64 + 1), rng.bounded(-cell, 50 + 1), cell * rng.bounded(0, 4),
                                      cell * rng.bounded(0, 2)});
                for (const draw_raster::SymbolCopy& k : copies) RuleCopy(&expected, sheet, mask, k.x, k.y, cell, k.sx, k.sy);
                draw_raster::BeginPass(&viaPass, strip ? &strips : nullptr);
                draw_raster::MaskedSymbolBlits(&viaPass, cell, cell, &sheet, &mask, copies.data(), int(copies.size()));
                draw_raster::EndPass();
                int wrong = 0;
                for (const TRect& r : strip ? strips : whole)
                    for (int y = r.Top; y < r.Bottom; ++y)
                        for (int x = r.Left; x < r.Right; ++x) wrong += Px(&expected, x, y) != Px(&viaPass, x, y);
                EXPECT_EQ(wrong, 0) << "cell " << cell << " mask " << kind << " strip " << strip;
            }
}

// A rectangle of one colour of every width round the sixteen-pixel groups, written sixteen at a
// time and plainly: its pixels change and no other.
TEST_F(DrawLayers, RectanglesOfOneColourWriteOnlyTheirPixels)
{
    constexpr QRgb kOld = 0xFF102030u, kNew = 0xFFE0C0A0u;
    for (const bool wide : {true, false}) {
        draw_raster::SetWideRowsForTests(wide);
        for (const auto& [x0, width] : {std::pair{0, 1}, {2, 7}, {4, 8}, {6, 9}, {3, 15}, {5, 16}, {7, 17}, {1, 33}, {0, 64}, {9, 50}}) {
            QImage img(80, 6, QImage::Format_RGB32);
            img.fill(kOld);
            draw_raster::FillRect32(img.bits(), img.bytesPerLine(), x0, x0 + width, 1, 5, kNew);
            int wrong = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const bool in = x >= x0 && x < x0 + width && y >= 1 && y < 5;
                    wrong += img.pixel(x, y) != (in ? kNew : kOld);
                }
            EXPECT_EQ(wrong, 0) << x0 << "+" << width << (wide ? " wide" : " plain");
        }
    }
    draw_raster::SetWideRowsForTests(true);
}

// Row bits of one to four columns of 32 written sixteen, eight and one pixel at a time (each way
// the processor has) set the pixels of their set bits and no other, the last write over a pixel
// deciding it: blocks that end at the picture's last pixel, and columns reaching past a row's end
// and past the picture's (their bits there clear) whose last row ends at the last pixel; rows of
// no bits and of every bit. The pictures' rows lie in buffers of their exact size (a memory
// checker sees a read past the end).
TEST_F(DrawLayers, RowBitsWriteTheirPixelsEveryWay)
{
    constexpr int kW = 4 * 32 + 8, kH = 12, kWrites = 3;
    constexpr QRgb kOld = 0xFF102030u;
    const QRgb colours[kWrites] = {0xFFE0C0A0u, 0xFF00FF00u, 0xFF808080u};
    QRandomGenerator rng(17);
    for (const int lanes : {16, 8, 1}) {
        if (!draw_raster::SetRowBitsLanesForTests(lanes)) continue;   // not a way this processor has
        for (int columns = 1; columns <= 4; ++columns) {
            const int rows = 1 + columns * 2;
            // One write at the picture's bottom-right corner, one overlapping it, and one as far
            // down that reaches 3 + columns pixels past the rows' end.
            const int past = 3 + columns;
            std::vector<std::uint32_t> bits[kWrites];
            draw_raster::RowBitsWrite writes[kWrites];
            const QPoint at[kWrites] = {
                {kW - 32 * columns, kH - rows}, {kW - 32 * columns - 5, kH - rows - 1}, {kW - 32 * columns + past, kH - rows}};
            for (int k = 0; k < kWrites; ++k) {
                for (int c = 0; c < columns; ++c)
                    for (int r = 0; r < rows; ++r) {
                        const int i = c * rows + r;
                        std::uint32_t b = i % 5 == 0 ? 0u : i % 5 == 1 ? ~0u : rng.generate();
                        if (k == 2 && c == columns - 1) {
                            b &= ~0u >> past;   // nothing past the row's end
                            if (r == rows - 1) b |= 1u << (31 - past);   // the picture's last pixel
                        }
                        bits[k].push_back(b);
                    }
                writes[k] = {bits[k].data(), at[k].x(), at[k].y(), std::int16_t(rows), std::int16_t(columns), colours[k]};
            }
            std::vector<QRgb> oneRows(std::size_t(kW * kH), kOld), listRows(oneRows);
            QImage one(reinterpret_cast<uchar*>(oneRows.data()), kW, kH, kW * 4, QImage::Format_RGB32);
            QImage list(reinterpret_cast<uchar*>(listRows.data()), kW, kH, kW * 4, QImage::Format_RGB32);
            QImage rule(kW, kH, QImage::Format_RGB32);
            rule.fill(kOld);
            const uchar* const oneEnd = reinterpret_cast<const uchar*>(oneRows.data() + oneRows.size());
            const uchar* const listEnd = reinterpret_cast<const uchar*>(listRows.data() + listRows.size());
            for (int k = 0; k < kWrites; ++k) {
                ASSERT_TRUE(draw_raster::FillRowBits(one.bits(), one.bytesPerLine(), oneEnd, at[k].x(), at[k].y(),
                                                     bits[k].data(), rows, colours[k], columns));
                for (int c = 0; c < columns; ++c)
                    for (int r = 0; r < rows; ++r)
                        for (int i = 0; i < 32; ++i)
                            if (bits[k][std::size_t(c * rows + r)] & (1u << i))
                                rule.setPixel(at[k].x() + 32 * c + i, at[k].y() + r, colours[k]);
            }
            ASSERT_TRUE(draw_raster::FillRowBitsList(list.bits(), list.bytesPerLine(), listEnd, writes, kWrites));
            EXPECT_EQ(one, rule) << lanes << " at a time, " << columns << " columns";
            EXPECT_EQ(list, rule) << lanes << " at a time, " << columns << " columns, as a list";
        }
    }
    draw_raster::SetRowBitsLanesForTests(0);
}

// Coloured pixel groups written eight and one pixel at a time (each way the processor has) set
// the pixels of their set bits and no other, the last group over a pixel deciding it: rows of 1
// to 40 pixels, groups full, empty and with holes, at any offset, the last ones at the buffer's
// last pixel (the pixels past it are left alone).
TEST_F(DrawLayers, ColouredGroupsWriteTheirPixelsEveryWay)
{
    constexpr int kH = 3, kGroup = 16, kPast = 16;
    constexpr QRgb kOld = 0xFF102030u, kGuard = 0xFF0000FFu;
    const QRgb colours[] = {0xFFE0C0A0u, 0xFF00FF00u, 0xFF808080u};
    QRandomGenerator rng(23);
    for (const int lanes : {8, 1}) {
        if (!draw_raster::SetRowBitsLanesForTests(lanes)) continue;   // not a way this processor has
        for (int w = 1; w <= 40; ++w) {
            const int pixels = w * kH;
            std::vector<draw_raster::ColouredGroup> groups;
            for (int y = 0; y < kH; ++y)
                for (int x0 = 0; x0 < w; x0 += kGroup) {
                    const std::uint32_t inside = (1u << std::min(kGroup, w - x0)) - 1u;
                    for (const std::uint32_t b : {0xFFFFu, rng.generate(), 0x00FFu, 0xFF00u, rng.generate(), 0x8001u})
                        groups.push_back({y * w + x0, std::uint16_t(b & inside), std::uint16_t(rng.bounded(3))});
                }
            // Groups at any offset that end at the buffer's last pixel.
            for (int last = 0; last < kGroup && last < pixels; ++last)
                groups.push_back({pixels - 1 - last, std::uint16_t((1u << last) | (rng.generate() & ((1u << last) - 1u))),
                                  std::uint16_t(rng.bounded(3))});
            std::vector<QRgb> got(std::size_t(pixels + kPast), kGuard), rule(got.size(), kGuard);
            std::fill(got.begin(), got.begin() + pixels, kOld);
            std::fill(rule.begin(), rule.begin() + pixels, kOld);
            for (const draw_raster::ColouredGroup& g : groups)
                for (int i = 0; i < kGroup; ++i)
                    if (g.bits & (1u << i)) rule[std::size_t(g.offset + i)] = colours[g.colour];
            draw_raster::FillColouredGroups(got.data(), groups.data(), groups.size(), colours, got.data() + pixels);
            EXPECT_EQ(got, rule) << lanes << " at a time, rows of " << w;
        }
    }
    draw_raster::SetRowBitsLanesForTests(0);
}

// Coloured runs written every way the processor has (sixteen, eight, four and one pixel at a
// time) set the pixels of their runs and no other, the last run over a pixel deciding it: runs
// of every length 1 to 40 at a row's first pixel, ending at its last, at an odd place between,
// over one another, after and before one of their colour, the last ones ending at the buffer's
// last pixel (the pixels past it are left alone).
TEST_F(DrawLayers, ColouredSpansWriteTheirPixelsEveryWay)
{
    constexpr int kW = 48, kH = 4, kLongest = 40, kPast = 16;
    constexpr QRgb kOld = 0xFF102030u, kGuard = 0xFF0000FFu;
    const QRgb colours[] = {0xFFE0C0A0u, 0xFF00FF00u, 0xFF808080u};
    constexpr int kPixels = kW * kH;
    for (const int lanes : {16, 8, 4, 1}) {
        if (!draw_raster::SetRowBitsLanesForTests(lanes)) continue;   // not a way this processor has
        for (int len = 1; len <= kLongest; ++len) {
            std::vector<draw_raster::ColouredRun> runs;
            auto run = [&](int offset, int colour) {
                runs.push_back({offset, std::uint16_t(len), std::uint16_t(colour)});
            };
            run(0, 0);                      // the first row's left edge
            run(kW - len, 1);               // its right edge
            run(kW + 3, 2);                 // an odd place on the next row
            run(kW + 3 + len / 2, 0);       // over the one before it
            run(2 * kW + 1, 1);
            run(2 * kW + 1, 2);             // over it wholly
            run(2 * kW + 1 + len + 1, 2);   // of its colour after a gap
            run(2 * kW, 2);                 // of its colour again, before it
            run(3 * kW + 5, 1);
            run(3 * kW + 4, 0);             // one pixel before it, of another colour
            run(kPixels - len, 0);          // ending at the buffer's last pixel
            std::vector<QRgb> got(std::size_t(kPixels + kPast), kGuard), rule(got.size(), kGuard);
            std::fill(got.begin(), got.begin() + kPixels, kOld);
            std::fill(rule.begin(), rule.begin() + kPixels, kOld);
            for (const draw_raster::ColouredRun& r : runs)
                for (int i = 0; i < r.len; ++i) rule[std::size_t(r.offset + i)] = colours[r.colour];
            draw_raster::FillColouredRuns(got.data(), runs.data(), runs.size(), colours);
            EXPECT_EQ(got, rule) << lanes << " at a time, runs of " << len;
        }
    }
    draw_raster::SetRowBitsLanesForTests(0);
}

namespace {
// Two cells side by side whose row y holds runs of y + 1 pixels that alternate copy, rule and keep.
void RunsOfEveryLength(TBitmap* sheet, TBitmap* mask, int cell, QRandomGenerator& rng)
{
    RandomFill(sheet, rng, true);
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell * 2; ++x) {
            const int kind = (x / (y % cell + 1)) % 3;
            mask->ScanLine(y)[x] = std::uint8_t(kind == 0 ? 0 : kind == 1 ? rng.bounded(1, 255) : 255);
            if (kind == 2) reinterpret_cast<QRgb*>(sheet->ScanLine(y))[x] = 0xFF000000u;
        }
}
}  // namespace

// Stamps wholly inside the target are written through their ink; the pixels are the canvas's.
// Whole cells of 17 to 40 pixels, whose runs take every length, written sixteen, eight and four
// pixels at a time (each way the processor has) against the rule pixel by pixel, masks that
// copy, keep and mix.
TEST_F(DrawLayers, WholeCellRunsOfEveryLengthEqualTheRule)
{
    QRandomGenerator rng(53);
    for (const int lanes : {16, 8, 4}) {
        if (!draw_raster::SetRowBitsLanesForTests(lanes)) continue;   // not a way this processor has
        for (const int cell : {17, 24, 33, 40}) {
            TBitmap sheet(cell * 2, cell), mask(cell * 2, cell, pf8bit), expected(120, 100), drawn(120, 100);
            RunsOfEveryLength(&sheet, &mask, cell, rng);
            RandomFill(&expected, rng, false);
            drawn.Assign(&expected);
            std::vector<draw_raster::SymbolCopy> copies;
            for (int i = 0; i < 12; ++i) copies.push_back({rng.bounded(0, 120 - cell), rng.bounded(0, 100 - cell), cell * (i % 2), 0});
            for (const draw_raster::SymbolCopy& k : copies)
                for (int r = 0; r < cell; ++r)
                    for (int i = 0; i < cell; ++i) {
                        const QRgb g = mask.ScanLine(r)[k.sx + i];
                        QRgb& v = reinterpret_cast<QRgb*>(expected.ScanLine(k.y + r))[k.x + i];
                        v = (v & (g | (g << 8) | (g << 16))) | reinterpret_cast<const QRgb*>(sheet.ScanLine(r))[k.sx + i] | 0xFF000000u;
                    }
            draw_raster::BeginPass(&drawn);
            draw_raster::MaskedSymbolBlits(&drawn, cell, cell, &sheet, &mask, copies.data(), int(copies.size()));
            draw_raster::EndPass();
            EXPECT_TRUE(SameImage(&expected, &drawn)) << "cell " << cell << ", " << lanes << " at a time";
        }
    }
    draw_raster::SetRowBitsLanesForTests(0);
}

// Many copies of cells whose rows hold one copy run each, of every length up to the cell's
// width (opaque in most rows, see-through in some), beside kept pixels and a few under the rule;
// whole copies among copies cut by the target's edges and copies whose source runs past the
// sheet, written sixteen, eight and four pixels at a time against the rule pixel by pixel.
TEST_F(DrawLayers, WholeCopiesAmongCutOnesEqualTheRule)
{
    QRandomGenerator rng(61);
    for (const int lanes : {16, 8, 4}) {
        if (!draw_raster::SetRowBitsLanesForTests(lanes)) continue;   // not a way this processor has
        for (const int cell : {18, 20, 37}) {
            TBitmap sheet(cell * 3, cell), mask(cell * 3, cell, pf8bit), expected(150, 110), drawn(150, 110);
            RandomFill(&sheet, rng, false);
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell * 3; ++x) {
                    const int i = x % cell, k = x / cell;
                    const int len = 1 + (y * 7 + k * 5) % cell, at = (y * 3 + k) % (cell - len + 1);
                    QRgb& v = reinterpret_cast<QRgb*>(sheet.ScanLine(y))[x];
                    std::uint8_t& g = mask.ScanLine(y)[x];
                    if (i >= at && i < at + len) {
                        g = 0;
                        if (y % 4 == 1) v &= 0x00FFFFFFu;
                    } else if (y % 3 == 0 && i == (at + len + 1) % cell) {
                        g = std::uint8_t(rng.bounded(1, 255));
                    } else {
                        g = 255;
                        v = 0xFF000000u;
                    }
                }
            RandomFill(&expected, rng, false);
            drawn.Assign(&expected);
            std::vector<draw_raster::SymbolCopy> copies = {{5, 5, 0, 0}};
            for (int i = 0; i < 300; ++i) {
                const int sx = i % 29 == 0 ? cell * 2 + rng.bounded(1, cell) : cell * rng.bounded(0, 3);
                copies.push_back({rng.bounded(-cell / 2, 150 - cell / 2), rng.bounded(-cell / 2, 110 - cell / 2), sx, 0});
            }
            for (const draw_raster::SymbolCopy& k : copies) RuleCopy(&expected, sheet, mask, k.x, k.y, cell, k.sx, k.sy);
            draw_raster::BeginPass(&drawn);
            draw_raster::MaskedSymbolBlits(&drawn, cell, cell, &sheet, &mask, copies.data(), int(copies.size()));
            draw_raster::EndPass();
            int wrong = 0;
            for (int y = 0; y < expected.Height(); ++y)
                for (int x = 0; x < expected.Width(); ++x) wrong += Px(&expected, x, y) != Px(&drawn, x, y);
            EXPECT_EQ(wrong, 0) << "cell " << cell << ", " << lanes << " at a time";
        }
    }
    draw_raster::SetRowBitsLanesForTests(0);
}

// Cells cut by each edge and corner of what a pass writes (the whole target, a clipped pass's
// rectangle, a kept strip), whose runs take every length and are cut anywhere, written sixteen
// pixels at a time and four at a time against the rule pixel by pixel: the pixels inside are
// the rule's, and a clipped pass changes none outside its rectangle.
TEST_F(DrawLayers, CutCellRunsEqualTheRule)
{
    enum Area { Target, Clipped, Kept };
    struct Case {
        const char* name;
        Area area;
        TRect r;
    };
    const std::vector<Case> cases = {{"target", Target, Rect(0, 0, 120, 100)},
                                     {"clipped pass", Clipped, Rect(23, 17, 91, 70)},
                                     {"kept strip", Kept, Rect(11, 29, 103, 58)}};
    QRandomGenerator rng(59);
    for (const bool wide : {true, false}) {
        draw_raster::SetWideRowsForTests(wide);
        for (const int cell : {17, 24, 33})
            for (const Case& k : cases) {
                TBitmap sheet(cell * 2, cell), mask(cell * 2, cell, pf8bit), expected(120, 100), drawn(120, 100);
                RunsOfEveryLength(&sheet, &mask, cell, rng);
                RandomFill(&expected, rng, false);
                drawn.Assign(&expected);
                // A whole cell first (it sets up the sheet), then cells across each edge and corner
                // of the area, each cut a different number of pixels.
                std::vector<draw_raster::SymbolCopy> copies = {{k.r.Left + 2, k.r.Top + 2, 0, 0}};
                const TRect& a = k.r;
                int n = 0;
                for (const int xs : {0, 1, 2})
                    for (const int ys : {0, 1, 2}) {
                        if (xs == 1 && ys == 1) continue;
                        ++n;
                        const int x = xs == 0 ? a.Left - cell + 1 + n : xs == 1 ? a.Left + 3 * n : a.Right - n - 1;
                        const int y = ys == 0 ? a.Top - cell + 2 + n : ys == 1 ? a.Top + n : a.Bottom - 2 * n;
                        copies.push_back({x, y, cell * (n % 2), 0});
                    }
                TBitmap reference(120, 100);
                reference.Assign(&expected);
                for (const draw_raster::SymbolCopy& c : copies) RuleCopy(&reference, sheet, mask, c.x, c.y, cell, c.sx, c.sy);
                for (int y = 0; y < 100; ++y)
                    for (int x = 0; x < 120; ++x)
                        if (k.area == Target || (x >= a.Left && x < a.Right && y >= a.Top && y < a.Bottom))
                            reinterpret_cast<QRgb*>(expected.ScanLine(y))[x] = reinterpret_cast<const QRgb*>(reference.ScanLine(y))[x];
                const std::vector<TRect> keep = {a};
                if (k.area == Clipped) ASSERT_TRUE(draw_raster::BeginClippedPass(&drawn, a));
                else draw_raster::BeginPass(&drawn, k.area == Kept ? &keep : nullptr);
                draw_raster::MaskedSymbolBlits(&drawn, cell, cell, &sheet, &mask, copies.data(), int(copies.size()));
                draw_raster::EndPass();
                int wrong = 0;
                for (int y = 0; y < 100; ++y)
                    for (int x = 0; x < 120; ++x)
                        if (k.area != Kept || (x >= a.Left && x < a.Right && y >= a.Top && y < a.Bottom))
                            wrong += Px(&expected, x, y) != Px(&drawn, x, y);
                EXPECT_EQ(wrong, 0) << k.name << ", cell " << cell << (wide ? " wide" : " four at a time");
            }
    }
    draw_raster::SetWideRowsForTests(true);
}

// One cell at every place of a lattice (a grid layer) against the rule written out pixel by
// pixel, copy by copy in order: squares, hex columns and hex rows with either phase, cells that
// overlap their neighbours or leave gaps, lattices cut at each edge of the target and lying
// inside it, masks that keep everything, copy everything or mix, and a pass that keeps a strip;
// rows sixteen, eight and four pixels at a time (each way the processor has).
TEST_F(DrawLayers, LatticeOfOneCellEqualsTheRulePixelByPixel)
{
    auto reference = [](TBitmap* d, const TBitmap& sheet, const TBitmap& mask, int x, int y, int c, int sx, int sy) {
        for (int r = 0; r < c; ++r)
            for (int i = 0; i < c; ++i) {
                const int dx = x + i, dy = y + r;
                if (dx < 0 || dy < 0 || dx >= d->Width() || dy >= d->Height()) continue;
                const QRgb g = mask.ScanLine(sy + r)[sx + i];
                QRgb& v = reinterpret_cast<QRgb*>(d->ScanLine(dy))[dx];
                v = (v & (g | (g << 8) | (g << 16))) | reinterpret_cast<const QRgb*>(sheet.ScanLine(sy + r))[sx + i] | 0xFF000000u;
            }
    };
    enum MaskKind { KeepAll, CopyAll, Mixed, Grey, Outline };   // Outline: Mixed, the sheet of one colour
    struct Layout {
        int sX, sY, dxOdd, dyOdd;
    };
    const int c = 12;
    const std::vector<Layout> layouts = {{12, 12, 0, 0},  {9, 11, 0, 5},  {9, 11, 0, -5}, {12, 9, 6, 0},
                                         {12, 9, -6, 0},  {15, 14, 0, 0}, {7, 8, 3, 0}};
    struct Place {
        int x0, y0, cols, rows;
    };
    const std::vector<Place> places = {{-7, -5, 14, 12}, {6, 4, 9, 8}, {30, 20, 14, 12}, {-3, 25, 6, 10}};
    QRandomGenerator rng(31);
    TBitmap sheet(c * 3, c), mask(c * 3, c, pf8bit);
    for (const int lanes : {16, 8, 4})
        for (const MaskKind kind : {KeepAll, CopyAll, Mixed, Grey, Outline}) {
            if (!draw_raster::SetRowBitsLanesForTests(lanes)) continue;   // not a way this processor has
            RandomFill(&sheet, rng, true);
            if (kind == Outline)
                for (int y = 0; y < c; ++y)
                    for (int x = 0; x < c * 3; ++x) {
                        QRgb& v = reinterpret_cast<QRgb*>(sheet.ScanLine(y))[x];
                        if ((v & 0xFFFFFFu) != 0) v = 0xFF303030u;
                    }
            for (int y = 0; y < c; ++y)
                for (int x = 0; x < c * 3; ++x) {
                    const bool black = (reinterpret_cast<const QRgb*>(sheet.ScanLine(y))[x] & 0xFFFFFFu) == 0;
                    std::uint8_t m = 0;
                    if (kind == KeepAll) m = 255;
                    else if (kind == Mixed || kind == Outline) m = black ? 255 : 0;
                    else if (kind == Grey) m = std::uint8_t(rng.bounded(256));
                    mask.ScanLine(y)[x] = m;
                }
            for (const Layout& l : layouts)
                for (const Place& p : places)
                    for (const bool strip : {false, true}) {
                        std::vector<draw_raster::SymbolCopy> copies;
                        for (int r = 0; r < p.rows; ++r)
                            for (int k = 0; k < p.cols; ++k)
                                copies.push_back({p.x0 + k * l.sX + (r % 2 ? l.dxOdd : 0), p.y0 + r * l.sY + (k % 2 ? l.dyOdd : 0), c, 0});
                        TBitmap expected(110, 90), drawn(110, 90);
                        RandomFill(&expected, rng, false);
                        drawn.Assign(&expected);
                        for (const draw_raster::SymbolCopy& k : copies) reference(&expected, sheet, mask, k.x, k.y, c, k.sx, k.sy);
                        const std::vector<TRect> keep = {Rect(0, 30, 110, 47)};
                        draw_raster::BeginPass(&drawn, strip ? &keep : nullptr);
                        draw_raster::MaskedSymbolBlits(&drawn, c, c, &sheet, &mask, copies.data(), int(copies.size()));
                        draw_raster::EndPass();
                        bool same = true;
                        for (int y = 0; y < 90 && same; ++y)
                            for (int x = 0; x < 110 && same; ++x)
                                if (!strip || (y >= 30 && y < 47)) same = Px(&expected, x, y) == Px(&drawn, x, y);
                        EXPECT_TRUE(same) << "mask " << kind << " steps " << l.sX << "," << l.sY << " odd " << l.dxOdd << ","
                                          << l.dyOdd << " at " << p.x0 << "," << p.y0 << (strip ? " strip" : "")
                                          << " " << lanes << " at a time";
                    }
        }
    draw_raster::SetRowBitsLanesForTests(0);
}

// A fill that waits for the symbol copies of the pass against the fill made first and the
// copies after it: copies in row order, out of order, cut by the target's edges, a lattice (one
// cell everywhere), the fill's rectangle smaller than the target and a pass whose copies end
// above its bottom; the rows still waiting are filled when the pass ends or by FinishFill. A
// pass that does not keep every pixel leaves the fill to the caller.
TEST_F(DrawLayers, FillAheadOfSymbolCopiesEqualsTheFillMadeFirst)
{
    constexpr QRgb kTable = 0xFF406040u;
    QRandomGenerator rng(61);
    struct Case {
        const char* name;
        int cell;
        TRect fill;
        bool lattice, shuffled, endByFinish;
    };
    const std::vector<Case> cases = {
        {"row order", 12, Rect(0, 0, 97, 83), false, false, false},
        {"shuffled", 12, Rect(0, 0, 97, 83), false, true, true},
        {"part of the target", 20, Rect(5, 7, 90, 61), false, false, true},
        {"lattice", 12, Rect(0, 0, 97, 83), true, false, false},
        {"small cells", 5, Rect(-3, -3, 200, 200), false, false, false},
        {"copies stop early", 20, Rect(0, 0, 97, 83), false, false, true},
    };
    for (const Case& k : cases) {
        TBitmap sheet(k.cell * 3, k.cell), mask(k.cell * 3, k.cell, pf8bit), expected(97, 83), drawn(97, 83);
        SymbolSheet(&sheet, &mask, Mixed, rng);
        RandomFill(&expected, rng, false);
        drawn.Assign(&expected);
        std::vector<draw_raster::SymbolCopy> copies;
        if (k.lattice) {
            for (int r = 0; r < 10; ++r)
                for (int c = 0; c < 12; ++c) copies.push_back({-5 + c * 9, -4 + r * 11 + (c % 2 ? 5 : 0), k.cell, 0});
        } else {
            const int rows = std::string(k.name) == "copies stop early" ? 40 : 83;
            for (int y = -k.cell + 1; y < rows; y += std::max(1, k.cell - 3))
                for (int x = -k.cell + 2; x < 97; x += k.cell - 2) copies.push_back({x, y, k.cell * rng.bounded(0, 3), 0});
            if (k.shuffled)
                for (std::size_t i = copies.size(); i > 1; --i) std::swap(copies[i - 1], copies[std::size_t(rng.bounded(int(i)))]);
        }
        const int x0 = std::max(0, k.fill.Left), y0 = std::max(0, k.fill.Top);
        const int x1 = std::min(97, k.fill.Right), y1 = std::min(83, k.fill.Bottom);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) reinterpret_cast<QRgb*>(expected.ScanLine(y))[x] = kTable;
        for (const draw_raster::SymbolCopy& c : copies) RuleCopy(&expected, sheet, mask, c.x, c.y, k.cell, c.sx, c.sy);
        draw_raster::BeginPass(&drawn);
        ASSERT_TRUE(draw_raster::FillAhead(k.fill, kTable)) << k.name;
        draw_raster::MaskedSymbolBlits(&drawn, k.cell, k.cell, &sheet, &mask, copies.data(), int(copies.size()));
        if (k.endByFinish) draw_raster::FinishFill();
        draw_raster::EndPass();
        EXPECT_TRUE(SameImage(&expected, &drawn)) << k.name;
    }
    // Passes that do not keep every pixel, or none at all: nothing waits.
    TBitmap b(40, 30);
    const std::vector<TRect> keep = {Rect(0, 0, 10, 10)};
    draw_raster::BeginPass(&b, &keep);
    EXPECT_FALSE(draw_raster::FillAhead(Rect(0, 0, 40, 30), kTable));
    draw_raster::EndPass();
    ASSERT_TRUE(draw_raster::BeginClippedPass(&b, Rect(0, 0, 20, 20)));
    EXPECT_FALSE(draw_raster::FillAhead(Rect(0, 0, 40, 30), kTable));
    draw_raster::EndPass();
    EXPECT_FALSE(draw_raster::FillAhead(Rect(0, 0, 40, 30), kTable));
}

// Symbol copies at every place of a lattice whose cells write each pixel of their middle whatever
// lies under it, the middles touching: the waiting fill leaves the lattice's inside out, and the
// pixels are still those of the fill made first (the buffer held other pixels before). Middles
// one pixel apart, copies of different cells or only some places filled still get the fill.
TEST_F(DrawLayers, AFillUnderCopiesThatCoverItIsLeftOutWithTheSamePixels)
{
    constexpr QRgb kTable = 0xFF406040u;
    constexpr int c = 12;
    QRandomGenerator rng(83);
    // Three cells: grey-masked (read what lies under) around a middle of mask 0 (written as is),
    // the third one's middle a pixel narrower.
    TBitmap sheet(c * 3, c), mask(c * 3, c, pf8bit);
    RandomFill(&sheet, rng, true);
    for (int y = 0; y < c; ++y)
        for (int x = 0; x < c * 3; ++x) {
            const int cx = x % c, in = x / c == 2 ? 3 : 2;
            const bool middle = cx >= in && cx < c - in && y >= 2 && y < c - 2;
            mask.ScanLine(y)[x] = middle ? 0 : std::uint8_t(rng.bounded(1, 256));
        }
    struct Case {
        const char* name;
        int sX, sY, dyOdd, cells;
        bool everyPlace, leftOut;
    };
    const std::vector<Case> cases = {
        {"middles touch", c - 4, c - 4, 0, 2, true, true},
        {"hex columns, middles overlap", c - 5, c - 4, 4, 2, true, true},
        {"middles one pixel apart", c - 3, c - 4, 0, 2, true, false},
        {"a place left empty", c - 4, c - 4, 0, 2, false, false},
        {"one cell's middle narrower", c - 4, c - 4, 0, 3, true, false},
    };
    for (const Case& k : cases) {
        TBitmap expected(97, 83), drawn(97, 83);
        RandomFill(&expected, rng, false);
        drawn.Assign(&expected);
        std::vector<draw_raster::SymbolCopy> copies;
        // Inside the target, with a border the fill must still reach.
        for (int r = 0; r < 9; ++r)
            for (int col = 0; col < 10; ++col)
                if (k.everyPlace || r != 4 || col != 5)
                    copies.push_back({5 + col * k.sX, 4 + r * k.sY + (col % 2 ? k.dyOdd : 0),
                                      r + col == 0 ? 0 : c * rng.bounded(0, k.cells), 0});
        for (int y = 0; y < 83; ++y)
            for (int x = 0; x < 97; ++x) reinterpret_cast<QRgb*>(expected.ScanLine(y))[x] = kTable;
        for (const draw_raster::SymbolCopy& s : copies) RuleCopy(&expected, sheet, mask, s.x, s.y, c, s.sx, s.sy);
        const std::int64_t before = draw_raster::FillsLeftOut();
        draw_raster::BeginPass(&drawn);
        ASSERT_TRUE(draw_raster::FillAhead(Rect(0, 0, 97, 83), kTable)) << k.name;
        draw_raster::MaskedSymbolBlits(&drawn, c, c, &sheet, &mask, copies.data(), int(copies.size()));
        draw_raster::EndPass();
        EXPECT_TRUE(SameImage(&expected, &drawn)) << k.name;
        EXPECT_EQ(draw_raster::FillsLeftOut() - before, k.leftOut ? 1 : 0) << k.name;
    }
}

// Thin line entries, and wide solid ones, written as the pixels of their type and bytes against
// each entry drawn alone with the canvas, in order: every direction and side bit, all pen styles,
// thin looks mixed with a wide patterned one or with wide solid ones, cells cut at the buffer's
// edges, and a pass that keeps a strip; entries of random types and bytes, the same entries at
// every location (found once for all of them, cut cells too), or one combination of type and
// bytes met again between ever new ones; the canvas ends with the pen and position the last
// entry leaves.
TEST_F(DrawLayers, ThinLineEntriesEqualEachEntryDrawnAlone)
{
    for (const int mix : {0, 1, 2})   // random, alike, one known among new ones
    for (const bool wideSolid : {false, true})
    for (const int gridKind : {1, 3}) {
        ResetAll();
        MakeTerrainSet(gridKind, gridKind == 3 ? 0 : 1, {20}, 1);
        MakeMap(12, 9);
        MakeView(150, 110);
        std::vector<int> types;
        for (int style = 1; style <= 5; ++style) types.push_back(AddLineDef(TColor(0x101010 * style + 0x0000C0), style, {1}));
        if (wideSolid) {
            types.push_back(AddLineDef(0xC04040, 1, {2}));   // wide and solid: written as their pixels
            types.push_back(AddLineDef(0x4040C0, 1, {5}));
        } else {
            types.push_back(AddLineDef(0x40C040, 4, {3}));   // wide and patterned: thin copies side by side
        }
        const int lines = AddLayer(LayerHexLines), sides = AddLayer(LayerHexSides);
        const bool alike = mix == 1;
        QRandomGenerator rng(41 + gridKind);
        for (int h = 0; h < MapData.MapHexCount; ++h) {
            if (mix == 2) {
                // One combination in every location, each time after one not met before: the
                // pixels found for the new ones take the place of older ones, the known one's too.
                const std::uint8_t fresh = std::uint8_t(h + 1);
                MapLayers[lines].HexLineLists[h] = {{std::uint8_t(types[0]), 0x11, 0x80},
                                                    {std::uint8_t(types[1]), fresh, std::uint8_t(fresh * 7)}};
                MapLayers[sides].HexSideLists[h] = {{std::uint8_t(types[0]), 0x05}, {std::uint8_t(types[1]), fresh}};
                continue;
            }
            if (alike) {
                MapLayers[lines].HexLineLists[h] = {{std::uint8_t(types[0]), 0x11, 0x80}, {std::uint8_t(types[3]), 0x44, 0x22}};
                MapLayers[sides].HexSideLists[h] = {{std::uint8_t(types[0]), 0x05}, {std::uint8_t(types.back()), 0x98}};
                continue;
            }
            const int n = rng.bounded(0, 3);
            for (int k = 0; k < n; ++k) {
                const std::uint8_t t = std::uint8_t(types[std::size_t(rng.bounded(int(types.size())))]);
                MapLayers[lines].HexLineLists[h].push_back({t, std::uint8_t(rng.bounded(256)), std::uint8_t(rng.bounded(256))});
                MapLayers[sides].HexSideLists[h].push_back({t, std::uint8_t(rng.bounded(256))});
            }
        }
        std::vector<std::int32_t> hexes;
        for (int h = 0; h < MapData.MapHexCount; ++h) {
            hexes.push_back(h);
            const int row = h / 12, col = h % 12;
            HexViewX.resize(std::size_t(MapData.MapHexCount));
            HexViewY.resize(std::size_t(MapData.MapHexCount));
            HexViewX[std::size_t(h)] = HexStepX[0] * col - 9;
            HexViewY[std::size_t(h)] = HexStepY[0] * row + (gridKind == 1 && col % 2 ? HexStepY[0] / 2 : 0) - 7;
        }
        for (const bool strip : {false, true}) {
            TBitmap* const buffer = MapBuffer;
            TBitmap expected(buffer->Width(), buffer->Height());
            ClearBuffer(buffer, 0x202020);
            expected.Assign(buffer);
            MapBuffer = &expected;
            for (const int h : hexes)
                for (const auto& e : MapLayers[lines].HexLineLists[h]) DrawHexLine(ViewPass(), HexViewX[h], HexViewY[h], e.LineType, e.MaskA, e.MaskB);
            for (const int h : hexes)
                for (const auto& e : MapLayers[sides].HexSideLists[h])
                    if (e.SideBits != 0) DrawHexSides(ViewPass(), HexViewX[h], HexViewY[h], e.SideType, e.SideBits);
            MapBuffer = buffer;
            const std::vector<TRect> keep = {Rect(0, 40, buffer->Width(), 61)};
            draw_raster::BeginPass(buffer, strip ? &keep : nullptr);
            DrawHexLinesLayer(ViewPass(), lines, hexes);
            DrawHexSidesLayer(ViewPass(), sides, hexes);
            draw_raster::EndPass();
            bool same = true;
            for (int y = 0; y < buffer->Height() && same; ++y)
                for (int x = 0; x < buffer->Width() && same; ++x)
                    if (!strip || (y >= 40 && y < 61)) same = Px(&expected, x, y) == Px(buffer, x, y);
            EXPECT_TRUE(same) << "grid " << gridKind << (strip ? " strip" : "") << (wideSolid ? " wide solid" : "")
                              << (alike ? " alike" : "") << (mix == 2 ? " known among new" : "");
            const TCanvas* a = expected.Canvas();
            const TCanvas* b = buffer->Canvas();
            EXPECT_EQ(a->PenPos(), b->PenPos());
            EXPECT_EQ(a->Pen.Color, b->Pen.Color);
            EXPECT_EQ(a->Pen.Width, b->Pen.Width);
            EXPECT_EQ(a->Pen.Style, b->Pen.Style);
        }
    }
}

// The canvas after a lines layer whose entries are written as their pixels ends as drawing each
// entry alone with it leaves it: the pen of the last entry, at the place of the last one that
// moves it (a wide patterned entry wholly outside the buffer keeps no copy and moves it not).
TEST_F(DrawLayers, LineEntriesLeaveThePenAsTheCanvasDoes)
{
    ResetAll();
    MakeTerrainSet(1, 1, {20}, 1);
    MakeMap(4, 1);
    MakeView(150, 110);
    const int thin = AddLineDef(0x2040C0, 1, {1}), solid = AddLineDef(0xC04040, 1, {3});
    const int dashed = AddLineDef(0x40C040, 4, {3}), dotted = AddLineDef(0x4080C0, 2, {2});
    const int lines = AddLayer(LayerHexLines);
    struct Entry {
        int type, x, y;
    };
    struct Case {
        const char* name;
        std::vector<Entry> entries;
    };
    const int out = 1000;   // wholly outside the buffer
    const std::vector<Case> cases = {
        {"thin, then wide patterned outside", {{thin, 20, 20}, {dashed, out, out}}},
        {"wide patterned inside, then outside", {{dashed, 30, 30}, {dotted, out, 20}, {dashed, 20, out}}},
        {"wide solid, then wide patterned outside", {{solid, 40, 10}, {dotted, out, out}}},
        {"outside first, then inside", {{dashed, out, out}, {thin, 50, 50}}},
        {"all outside", {{dashed, out, out}, {dotted, -out, 0}}},
    };
    for (const Case& k : cases) {
        std::vector<std::int32_t> hexes;
        HexViewX.assign(4, 0);
        HexViewY.assign(4, 0);
        for (std::size_t i = 0; i < k.entries.size(); ++i) {
            MapLayers[lines].HexLineLists[i] = {{std::uint8_t(k.entries[i].type), 0xFF, 0x0F}};
            HexViewX[i] = k.entries[i].x;
            HexViewY[i] = k.entries[i].y;
            hexes.push_back(std::int32_t(i));
        }
        TBitmap* const buffer = MapBuffer;
        TBitmap expected(buffer->Width(), buffer->Height());
        ClearBuffer(buffer, 0x202020);
        expected.Assign(buffer);
        // Both canvases start from the same pen.
        for (TCanvas* c : {expected.Canvas(), buffer->Canvas()}) {
            c->MoveTo(3, 4);
            c->Pen.Color = clWhite;
            c->Pen.Width = 7;
            c->Pen.Style = psSolid;
        }
        MapBuffer = &expected;
        for (const Entry& e : k.entries) DrawHexLine(ViewPass(), e.x, e.y, e.type, 0xFF, 0x0F);
        MapBuffer = buffer;
        draw_raster::BeginPass(buffer);
        DrawHexLinesLayer(ViewPass(), lines, hexes);
        draw_raster::EndPass();
        EXPECT_TRUE(SameImage(&expected, buffer)) << k.name;
        const TCanvas* a = expected.Canvas();
        const TCanvas* b = buffer->Canvas();
        EXPECT_EQ(a->PenPos(), b->PenPos()) << k.name;
        EXPECT_EQ(a->Pen.Color, b->Pen.Color) << k.name;
        EXPECT_EQ(a->Pen.Width, b->Pen.Width) << k.name;
        EXPECT_EQ(a->Pen.Style, b->Pen.Style) << k.name;
        for (std::size_t i = 0; i < 4; ++i) MapLayers[lines].HexLineLists[i].clear();
    }
}

TEST_F(DrawLayers, TextStampsInsideTheTargetEqualTheCanvasText)
{
    TBitmap viaCanvas(240, 90), fast(240, 90);
    QRandomGenerator rng(5);
    RandomFill(&viaCanvas, rng, false);
    fast.Assign(&viaCanvas);
    int x = 4;
    for (const char* text : {"7", "-12", "Hill 203", "jq", "1 2"}) {
        TFont f;
        f.Name = QStringLiteral("Arial");
        f.Size = 8;
        f.Style = fsBold;
        f.Color = 0xF0E0D0;
        TCanvas* c = viaCanvas.Canvas();
        c->Font = f;
        c->Brush.Style = bsClear;
        c->TextOut(x, 30, QString::fromLatin1(text));
        StampText(&fast, x, 30, QString::fromLatin1(text), f);
        StampText(&fast, x, 30, QString::fromLatin1(text), f);   // the kept stamp, once more
        c->TextOut(x, 30, QString::fromLatin1(text));
        x += 45;
    }
    EXPECT_TRUE(SameImage(&viaCanvas, &fast));
}

// Small stamps written by the bits of their rows and pixel by pixel, in a buffer wider than any
// stamp and in one narrower than some, against the canvas's text: narrow and wide texts,
// descenders, a stamp right at the buffer's edge, and a text just too wide for the row bits.
TEST_F(DrawLayers, SmallStampsEqualTheCanvasTextBothWays)
{
    for (const bool wide : {true, false})
        for (const int width : {300, 61}) {
            draw_raster::SetWideRowsForTests(wide);
            ClearTextStampCache();
            TBitmap viaCanvas(width, 60), fast(width, 60);
            QRandomGenerator rng(9);
            RandomFill(&viaCanvas, rng, false);
            fast.Assign(&viaCanvas);
            int x = 0;
            for (const char* text : {"0", "-512", "99", "jq", "WWWW", "Hill"}) {
                TFont f;
                f.Name = QStringLiteral("DejaVu Sans");
                f.Size = 8;
                f.Style = x % 2 ? fsBold : 0;
                f.Color = 0x30C0F0;
                TCanvas* c = viaCanvas.Canvas();
                c->Font = f;
                c->Brush.Style = bsClear;
                int w, h;
                MeasureText(QString::fromLatin1(text), f, w, h);
                const int at = std::min(x, width - w - 1);
                c->TextOut(at, 20, QString::fromLatin1(text));
                StampText(&fast, at, 20, QString::fromLatin1(text), f);
                x += w + 8;
            }
            EXPECT_TRUE(SameImage(&viaCanvas, &fast)) << (wide ? "row bits" : "pixel by pixel") << " width " << width;
        }
    draw_raster::SetWideRowsForTests(true);
}

// Stamps crossing the edge of a clipped pass: written from their row bits masked to the clip
// where the processor can, run by run where it cannot. At every offset across each edge (and
// across the corners), the clip holds the canvas's text and nothing outside it is written:
// texts of one to four columns of 32 and a tall one of more rows than are masked at once.
TEST_F(DrawLayers, StampsCrossingAClipsEdgesEqualTheCanvasTextInsideIt)
{
    const TRect clip = Rect(70, 60, 190, 150);
    TBitmap background(260, 210), viaCanvas(260, 210), expected(260, 210), fast(260, 210);
    QRandomGenerator rng(13);
    RandomFill(&background, rng, false);
    const std::size_t rowBytes = std::size_t(background.Width()) * 4;
    struct Case {
        const char* text;
        int size;
    };
    for (const bool wide : {true, false}) {
        draw_raster::SetWideRowsForTests(wide);
        ClearTextStampCache();
        for (const Case k : {Case{"7", 8}, Case{"Hill 203", 8}, Case{"WMWMWMWMWM", 10}, Case{"|j", 60}}) {
            const QString text = QString::fromLatin1(k.text);
            TFont f;
            f.Name = QStringLiteral("DejaVu Sans");
            f.Size = k.size;
            f.Color = 0x30C0F0;
            int w, h;
            MeasureText(text, f, w, h);
            // Text origins moving the text from wholly outside to wholly inside across each edge,
            // and across each corner.
            std::vector<QPoint> at;
            const int midX = (clip.Left + clip.Right - w) / 2, midY = (clip.Top + clip.Bottom - h) / 2;
            for (int d = -w - 6; d <= 6; ++d) {
                at.emplace_back(clip.Left + d, midY);
                at.emplace_back(clip.Right - w - d, midY);
            }
            for (int d = -h - 6; d <= 6; ++d) {
                at.emplace_back(midX, clip.Top + d);
                at.emplace_back(midX, clip.Bottom - h - d);
            }
            for (int d = -std::max(w, h) - 6; d <= 6; d += 3) {
                at.emplace_back(clip.Left + d, clip.Top + d);
                at.emplace_back(clip.Right - w - d, clip.Bottom - h - d);
                at.emplace_back(clip.Right - w - d, clip.Top + d);
                at.emplace_back(clip.Left + d, clip.Bottom - h - d);
            }
            int written = 0;
            for (const QPoint p : at) {
                viaCanvas.Assign(&background);
                TCanvas* c = viaCanvas.Canvas();
                c->Font = f;
                c->Brush.Style = bsClear;
                c->TextOut(p.x(), p.y(), text);
                expected.Assign(&background);
                for (int y = clip.Top; y < clip.Bottom; ++y)
                    std::memcpy(expected.ScanLine(y) + std::size_t(clip.Left) * 4,
                                viaCanvas.ScanLine(y) + std::size_t(clip.Left) * 4, std::size_t(clip.Right - clip.Left) * 4);
                fast.Assign(&background);
                ASSERT_TRUE(draw_raster::BeginClippedPass(&fast, clip));
                StampText(&fast, p.x(), p.y(), text, f);
                draw_raster::EndPass();
                bool same = true, any = false;
                for (int y = 0; y < fast.Height(); ++y) {
                    same = same && std::memcmp(fast.ScanLine(y), expected.ScanLine(y), rowBytes) == 0;
                    any = any || std::memcmp(fast.ScanLine(y), background.ScanLine(y), rowBytes) != 0;
                }
                written += any;
                ASSERT_TRUE(same) << k.text << " at " << p.x() << ", " << p.y() << (wide ? " row bits" : " run by run");
            }
            EXPECT_GT(written, int(at.size()) / 2) << k.text;
        }
    }
    draw_raster::SetWideRowsForTests(true);
}

TEST_F(DrawLayers, FastLinesEqualTheCanvasLines)
{
    QRandomGenerator rng(11);
    TBitmap viaCanvas(120, 100), fast(120, 100);
    // Level and upright lines both ways, of no length, along the target's edges and crossing
    // them; then lines at random.
    struct Seg {
        int x1, y1, x2, y2;
    };
    const std::vector<Seg> axis = {{10, 20, 60, 20}, {60, 21, 10, 21}, {30, 5, 30, 90}, {31, 90, 31, 5}, {40, 40, 40, 40},
                                   {0, 0, 119, 0},   {119, 99, 0, 99}, {0, 99, 0, 0},   {119, 0, 119, 99}, {50, 50, 51, 50},
                                   {-10, 30, 130, 30}, {70, -5, 70, 110}};
    for (int i = 0; i < int(axis.size()) * 2 + 300; ++i) {
        ClearBuffer(&viaCanvas, 0x202020);
        ClearBuffer(&fast, 0x202020);
        const bool listed = i < int(axis.size()) * 2;
        const Seg a = listed ? axis[std::size_t(i / 2)] : Seg{};
        const int x1 = listed ? a.x1 : rng.bounded(-20, 140), y1 = listed ? a.y1 : rng.bounded(-20, 120);
        const int x2 = listed ? a.x2 : rng.bounded(-20, 140), y2 = listed ? a.y2 : rng.bounded(-20, 120);
        const int w = listed ? 1 : rng.bounded(1, 8);
        const TPenStyle st = listed ? (i % 2 ? psDash : psSolid) : TPenStyle(rng.bounded(0, 5));
        const bool solidBrush = listed ? i % 4 == 1 : rng.bounded(2) == 0;
        for (TBitmap* b : {&viaCanvas, &fast}) {
            TCanvas* c = b->Canvas();
            c->Pen.Color = 0x3060F0;
            c->Pen.Width = w;
            c->Pen.Style = st;
            c->Brush.Color = 0x00FF00;
            c->Brush.Style = solidBrush ? bsSolid : bsClear;
        }
        viaCanvas.Canvas()->MoveTo(x1, y1);
        viaCanvas.Canvas()->LineTo(x2, y2);
        draw_raster::CanvasLine(&fast, x1, y1, x2, y2);
        ASSERT_TRUE(SameImage(&viaCanvas, &fast)) << x1 << "," << y1 << " -> " << x2 << "," << y2 << " w " << w << " style " << st;
    }
}

TEST_F(DrawLayers, TextStampsEqualTheCanvasText)
{
    TBitmap viaCanvas(200, 80), fast(200, 80);
    struct Case {
        const char* font;
        int size, style;
        const char* text;
    };
    for (const Case k : {Case{"DejaVu Sans", 8, 0, "Hill 203"}, Case{"Arial", 12, fsBold | fsItalic, "Wood"},
                         Case{"DejaVu Serif", 6, fsUnderline, "jq"}, Case{"MS Sans Serif", 8, 0, "X"}}) {
        QRandomGenerator rng(3);
        RandomFill(&viaCanvas, rng, false);
        fast.Assign(&viaCanvas);
        TFont f;
        f.Name = QString::fromLatin1(k.font);
        f.Size = k.size;
        f.Style = k.style;
        f.Color = 0x1080F0;
        TCanvas* c = viaCanvas.Canvas();
        c->Font = f;
        c->Brush.Style = bsClear;
        c->TextOut(-3, 20, QString::fromLatin1(k.text));
        c->TextOut(150, 70, QString::fromLatin1(k.text));
        StampText(&fast, -3, 20, QString::fromLatin1(k.text), f);
        StampText(&fast, 150, 70, QString::fromLatin1(k.text), f);
        EXPECT_TRUE(SameImage(&viaCanvas, &fast)) << k.font;
        int w, h;
        MeasureText(QString::fromLatin1(k.text), f, w, h);
        EXPECT_EQ(w, c->TextWidth(QString::fromLatin1(k.text)));
        EXPECT_EQ(h, c->TextHeight(QString::fromLatin1(k.text)));
    }
}

TEST_F(DrawLayers, SymbolsInListOrderAndOutOfRangeIndices)
{
    MakeTerrainSet(3, 0, {20}, 10, SheetLook::Solid);
    MakeMap(3, 3);
    MakeView(60, 60);
    ClearBuffer(MapBuffer, clBlack);
    DrawTerrainSymbol(ViewPass(), 5, 0, 0);
    DrawTerrainSymbol(ViewPass(), 9, 0, 0);
    EXPECT_EQ(Px(MapBuffer, 10, 10), SymbolColour(9));
    ClearBuffer(MapBuffer, clBlack);
    DrawTerrainSymbol(ViewPass(), 10, 0, 0);
    DrawTerrainSymbol(ViewPass(), -1, 0, 0);
    DrawGridOverlaySymbol(ViewPass(), 10, 0, 0);
    EXPECT_TRUE(PixelsOf(MapBuffer, clBlack).size() == std::size_t(80 * 80));
    DrawGridOverlaySymbol(ViewPass(), 2, 20, 0);
    EXPECT_EQ(Px(MapBuffer, 30, 10), SymbolColour(2));
    MissingSheetFlag = 1;
    DrawGridOverlaySymbol(ViewPass(), 3, 40, 0);
    EXPECT_EQ(Px(MapBuffer, 50, 10), clBlack);
    DrawTerrainSymbol(ViewPass(), 3, 40, 0);   // the symbols layer still draws
    EXPECT_EQ(Px(MapBuffer, 50, 10), SymbolColour(3));
}

TEST_F(DrawLayers, HexLineEndPointsOfAllSixteenDirections)
{
    MakeTerrainSet(1, 1, {60}, 1);
    MakeMap(3, 3);
    MakeView(200, 200);
    // The end points of a 60-pixel vertical-hex cell.
    const std::vector<QPoint> P = {{51, 7}, {54, 15}, {57, 22}, {57, 37}, {54, 45}, {51, 52},
                                   {9, 52}, {6, 45},  {3, 37},  {3, 22},  {6, 15},  {9, 7}};
    for (int k = 0; k < 12; ++k) ASSERT_EQ(QPoint(ZoomSideLayout[0].Points[k].x, ZoomSideLayout[0].Points[k].y), P[k]);
    const int t = AddLineDef(kLine, 1, {1});
    const int x = 20, y = 20, cx = 50, cy = 50;
    struct Bit {
        int a, b;
        QPoint end;
    };
    const std::vector<Bit> bits = {
        {0x01, 0, {cx, y}},          {0x02, 0, P[0] + QPoint(x, y)},  {0x04, 0, P[1] + QPoint(x, y)},
        {0x08, 0, P[2] + QPoint(x, y)}, {0x10, 0, {x + 60, cy}},     {0x20, 0, P[3] + QPoint(x, y)},
        {0x40, 0, P[4] + QPoint(x, y)}, {0x80, 0, P[5] + QPoint(x, y)}, {0, 0x80, {cx, y + 60}},
        {0, 0x40, P[6] + QPoint(x, y)}, {0, 0x20, P[7] + QPoint(x, y)}, {0, 0x10, P[8] + QPoint(x, y)},
        {0, 0x08, {x, cy}},          {0, 0x04, P[9] + QPoint(x, y)},  {0, 0x02, P[10] + QPoint(x, y)},
        {0, 0x01, P[11] + QPoint(x, y)}};
    for (const Bit& b : bits) {
        SCOPED_TRACE(b.a * 256 + b.b);
        const auto px = Drawn([&] { DrawHexLine(ViewPass(), x, y, t, std::uint8_t(b.a), std::uint8_t(b.b)); });
        ASSERT_TRUE(Has(px, QPoint(cx, cy)));
        EXPECT_FALSE(Has(px, b.end));   // the end pixel is left to the neighbour's half
        bool nextToEnd = false;
        for (const QPoint& p : px) nextToEnd |= std::max(std::abs(p.x() - b.end.x()), std::abs(p.y() - b.end.y())) == 1;
        EXPECT_TRUE(nextToEnd);
        const QRect span(QPoint(std::min(cx, b.end.x()), std::min(cy, b.end.y())),
                         QPoint(std::max(cx, b.end.x()), std::max(cy, b.end.y())));
        EXPECT_TRUE(span.contains(BoundsOf(px)));
    }
    // East and west together: one horizontal line through the cell.
    const auto px = Drawn([&] { DrawHexLine(ViewPass(), x, y, t, 0x10, 0x08); });
    EXPECT_EQ(px.size(), std::size_t(59));
    EXPECT_EQ(BoundsOf(px), QRect(x + 1, cy, 59, 1));
    // A type beyond the line definitions draws nothing.
    EXPECT_TRUE(Drawn([&] { DrawHexLine(ViewPass(), x, y, t + 1, 0xFF, 0xFF); }).empty());
}

TEST_F(DrawLayers, PenStylesAndWidthsPerZoomSlot)
{
    MakeTerrainSet(3, 0, {40, 60, 80}, 1);
    MakeMap(3, 3);
    ZoomLevel = 0;
    MakeView(200, 200);
    // A dashed line of width 4: four one-pixel lines at offsets 0, 1, -1, -2.
    auto px = Drawn([] { DrawCanvasLine(ViewPass(), 10, 50, 150, 50, kLine, 4, 4); });
    EXPECT_EQ(BoundsOf(px).top(), 48);
    EXPECT_EQ(BoundsOf(px).bottom(), 51);
    for (int row = 48; row <= 51; ++row) {
        EXPECT_TRUE(Has(px, QPoint(10, row)));
        EXPECT_TRUE(Has(px, QPoint(27, row)));        // the first dash is 18 pixels
        EXPECT_FALSE(Has(px, QPoint(28, row)));       // then a gap of 6
        EXPECT_TRUE(Has(px, QPoint(34, row)));
    }
    // A solid line of width 4 is one wide line (with round ends).
    px = Drawn([] { DrawCanvasLine(ViewPass(), 10, 50, 150, 50, kLine, 1, 4); });
    for (int row = 48; row <= 51; ++row) EXPECT_TRUE(Has(px, QPoint(80, row)));
    EXPECT_FALSE(Has(px, QPoint(80, 47)));
    EXPECT_FALSE(Has(px, QPoint(80, 52)));
    // Width 3 of a dotted line covers the offsets -2, -1 and 0.
    px = Drawn([] { DrawCanvasLine(ViewPass(), 10, 50, 150, 50, kLine, 2, 3); });
    EXPECT_EQ(BoundsOf(px).top(), 48);
    EXPECT_EQ(BoundsOf(px).bottom(), 50);
    // A vertical patterned line is widened along x.
    px = Drawn([] { DrawCanvasLine(ViewPass(), 50, 10, 50, 150, kLine, 3, 2); });
    EXPECT_EQ(BoundsOf(px).left(), 49);
    EXPECT_EQ(BoundsOf(px).right(), 50);
    // Style 0 or width 0 draw nothing.
    EXPECT_TRUE(Drawn([] { DrawCanvasLine(ViewPass(), 10, 50, 150, 50, kLine, 0, 2); }).empty());
    EXPECT_TRUE(Drawn([] { DrawCanvasLine(ViewPass(), 10, 50, 150, 50, kLine, 1, 0); }).empty());

    // Widths per zoom slot: 0 hides the type at that slot only; a short list hides it where it ends.
    const int t = AddLineDef(kLine, 1, {2, 0});
    ZoomLevel = 0;
    EXPECT_FALSE(Drawn([&] { DrawHexLine(ViewPass(), 10, 10, t, 0x10, 0); }).empty());
    ZoomLevel = 1;
    EXPECT_TRUE(Drawn([&] { DrawHexLine(ViewPass(), 10, 10, t, 0x10, 0); }).empty());
    ZoomLevel = 2;
    EXPECT_TRUE(Drawn([&] { DrawHexLine(ViewPass(), 10, 10, t, 0x10, 0); }).empty());
    EXPECT_TRUE(Drawn([&] { DrawHexSides(ViewPass(), 10, 10, t, 0x40); }).empty());
}

// Very wide lines: the fast path gives the canvas's pixels for the part of the target they
// reach, and line types are drawn at most 255 pixels wide while their stored widths stay.
TEST_F(DrawLayers, WideLinesClippedToTheTargetAndClamped)
{
    struct Case {
        int x1, y1, x2, y2, w;
    };
    TBitmap viaCanvas(120, 100), fast(120, 100);
    for (const Case k : {Case{10, 10, 100, 90, 300}, Case{-400, 50, 500, 60, 700}, Case{60, -900, 60, -500, 1000},
                         Case{-2000, -2000, -1500, -1500, 5000}, Case{200, 200, 300, 300, 50}}) {
        SCOPED_TRACE(k.w);
        ClearBuffer(&viaCanvas, 0x202020);
        ClearBuffer(&fast, 0x202020);
        for (TBitmap* b : {&viaCanvas, &fast}) {
            TCanvas* c = b->Canvas();
            c->Pen.Color = 0x3060F0;
            c->Pen.Width = k.w;
            c->Pen.Style = psSolid;
        }
        viaCanvas.Canvas()->MoveTo(k.x1, k.y1);
        viaCanvas.Canvas()->LineTo(k.x2, k.y2);
        draw_raster::CanvasLine(&fast, k.x1, k.y1, k.x2, k.y2);
        EXPECT_TRUE(SameImage(&viaCanvas, &fast));
    }

    MakeTerrainSet(3, 0, {40}, 1);
    MakeMap(3, 3);
    MakeView(300, 300);
    for (int style : {1, 4}) {
        SCOPED_TRACE(style);
        const int huge = AddLineDef(kLine, style, {20000});
        const int most = AddLineDef(kLine, style, {255});
        EXPECT_EQ(Drawn([&] { DrawHexLine(ViewPass(), 100, 100, huge, 0x11, 0x88); }),
                  Drawn([&] { DrawHexLine(ViewPass(), 100, 100, most, 0x11, 0x88); }));
        EXPECT_EQ(Drawn([&] { DrawHexSides(ViewPass(), 100, 100, huge, 0xC0); }), Drawn([&] { DrawHexSides(ViewPass(), 100, 100, most, 0xC0); }));
        EXPECT_EQ(LineDefs[std::size_t(huge)].LineWidths, std::vector<std::int32_t>{20000});
    }
}

TEST_F(DrawLayers, HexSidesInHexAndSquareForms)
{
    struct Side {
        int bit;
        QLine hex, square;   // from, to (relative to the cell's top-left)
    };
    // Cell 50 on a vertical-hex set: sX 40, sY 49.
    const int c = 50, sX = 40, sY = 49;
    const std::vector<Side> sides = {
        {0x01, QLine(0, sY / 2 + 1, c / 5, sY), QLine(0, c / 2, 0, c)},
        {0x02, QLine(0, sY / 2, c / 5, 0), QLine(0, c / 2, 0, 0)},
        {0x04, QLine(10, 0, 40, 0), QLine(0, 0, c, 0)},
        {0x08, QLine(0, 4 * c / 5, sX / 2, c), QLine(0, c, c / 2, c)},
        {0x10, QLine(0, c / 5, 0, 4 * c / 5), QLine(0, 0, 0, c)},
        {0x20, QLine(0, c / 5, sX / 2, 0), QLine(0, 0, c / 2, 0)},
        {0x40, QLine(0, 0, 0, c), QLine(0, 0, 0, c)},
        {0x80, QLine(0, 0, c, 0), QLine(0, 0, c, 0)},
    };
    for (const int hexShaped : {1, 0}) {
        ResetAll();
        MakeTerrainSet(1, hexShaped, {c}, 1);
        HexStepX[0] = sX;   // the hex steps of the cell, for both forms
        HexStepY[0] = sY;
        MakeMap(3, 3);
        MakeView(200, 200);
        const int t = AddLineDef(kLine, 1, {1});
        for (const Side& s : sides) {
            SCOPED_TRACE(hexShaped * 1000 + s.bit);
            const QLine l = (hexShaped ? s.hex : s.square).translated(20, 20);
            const auto px = Drawn([&] { DrawHexSides(ViewPass(), 20, 20, t, std::uint8_t(s.bit)); });
            EXPECT_TRUE(Has(px, l.p1()));
            EXPECT_FALSE(Has(px, l.p2()));
            EXPECT_EQ(int(px.size()), std::max(std::abs(l.dx()), std::abs(l.dy())));
        }
    }
    // A legacy set option draws the hex form even on a set that is not hex-shaped: covered by
    // the option byte of the legacy reader (LegacySetOption).
}

TEST_F(DrawLayers, LayerListsDrawEveryEntryInOrder)
{
    MakeTerrainSet(3, 0, {40}, 1);
    MakeMap(3, 3);
    MakeView(200, 200);
    const int red = AddLineDef(clRed, 1, {1}), blue = AddLineDef(clBlue, 1, {1});
    const int lines = AddLayer(LayerHexLines), sides = AddLayer(LayerHexSides);
    MapLayers[lines].HexLineLists[4] = {{std::uint8_t(red), 0x10, 0}, {std::uint8_t(blue), 0x10, 0}};
    MapLayers[sides].HexSideLists[4] = {{std::uint8_t(red), 0x80}, {std::uint8_t(blue), 0}};
    ClearBuffer(MapBuffer, clBlack);
    DrawLayerHexLines(ViewPass(), lines, 4, 40, 40);
    EXPECT_EQ(Px(MapBuffer, 70, 60), clBlue);   // the later entry covers the earlier one
    DrawLayerHexSides(ViewPass(), sides, 4, 40, 40);
    EXPECT_EQ(Px(MapBuffer, 50, 40), clRed);    // side bits 0 draw nothing
    // Position -1: taken from the view (location 4 is column 1, row 1 of the view).
    ClearBuffer(MapBuffer, clBlack);
    DrawLayerHexSides(ViewPass(), sides, 4, -1, -1);
    EXPECT_EQ(Px(MapBuffer, 45, 40), clRed);
    // A layer without lists of the kind draws nothing.
    ClearBuffer(MapBuffer, clBlack);
    DrawLayerHexLines(ViewPass(), sides, 4, 0, 0);
    DrawLayerHexSides(ViewPass(), lines, 4, 0, 0);
    EXPECT_EQ(PixelsOf(MapBuffer, clBlack).size(), std::size_t(MapBuffer->Width()) * MapBuffer->Height());
}

TEST_F(DrawLayers, TextAnchorsSizesAndLevels)
{
    MakeTerrainSet(3, 0, {40, 60}, 1);
    MakeMap(3, 3);
    MakeView(300, 300);
    const int slot = AddLayer(LayerText);
    text_struct e;
    e.FontName = QStringLiteral("DejaVu Sans");
    e.Text = QStringLiteral("Ford");
    e.TextColour = std::int32_t(kLine);
    e.FontSizes = {10, 5};
    MapLayers[slot].HexTextLists[4] = {e};
    TFont f;
    f.Name = e.FontName;
    f.Size = 10;
    int w, ht;
    MeasureText(e.Text, f, w, ht);
    const int x = 100, y = 100, c = 40, cx = 120, cy = 120;
    const std::vector<QPoint> at = {{cx - w / 2, y + c}, {cx - w / 2, y - ht}, {cx, y + c},         {cx, y - ht},
                                    {cx - w, y - ht},     {cx - w, y + c},      {x - w, cy - ht / 2}, {x + c, cy - ht / 2},
                                    {cx - w / 2, cy - ht / 2}};
    for (int anchor = 0; anchor <= 9; ++anchor) {
        SCOPED_TRACE(anchor);
        MapLayers[slot].HexTextLists[4][0].TextAnchors = {anchor, anchor};
        const auto px = Drawn([&] { DrawTextEntries(ViewPass(), slot, 4, x, y); });
        if (anchor == 9) {
            EXPECT_TRUE(px.empty());
            continue;
        }
        ASSERT_FALSE(px.empty());
        EXPECT_TRUE(QRect(at[anchor].x() - 2, at[anchor].y(), w + 4, ht).contains(BoundsOf(px)));
    }
    // Size 5 at the second slot hides the text there only; a missing slot draws nothing.
    MapLayers[slot].HexTextLists[4][0].TextAnchors = {8, 8};
    ZoomLevel = 1;
    EXPECT_TRUE(Drawn([&] { DrawTextEntries(ViewPass(), slot, 4, x, y); }).empty());
    MapLayers[slot].HexTextLists[4][0].FontSizes = {10, 12};
    MapLayers[slot].HexTextLists[4][0].TextAnchors = {8};
    EXPECT_TRUE(Drawn([&] { DrawTextEntries(ViewPass(), slot, 4, x, y); }).empty());
    MapLayers[slot].HexTextLists[4][0].TextAnchors = {8, 8};
    EXPECT_FALSE(Drawn([&] { DrawTextEntries(ViewPass(), slot, 4, x, y); }).empty());
    MapLayers[slot].HexTextLists[4][0].Text.clear();
    EXPECT_TRUE(Drawn([&] { DrawTextEntries(ViewPass(), slot, 4, x, y); }).empty());
}

// Texts far larger than the window: drawn as the largest size the buffer can show, the entry
// keeps its size, and the stamps' scratch bitmap does not keep the memory of a large text.
TEST_F(DrawLayers, HugeTextsAreDrawnAtTheSizeTheWindowShows)
{
    MakeTerrainSet(3, 0, {40, 40}, 1);
    MakeMap(3, 3);
    MakeView(300, 260);   // buffer 340 x 300: texts are drawn at most 255 points
    const int slot = AddLayer(LayerText);
    text_struct e;
    e.FontName = QStringLiteral("DejaVu Sans");
    e.Text = QStringLiteral("WWWWWWWW Huge");
    e.TextColour = std::int32_t(kLine);
    e.FontSizes = {5000, 1200};
    e.TextAnchors = {8, 8};
    MapLayers[slot].HexTextLists[4] = {e};
    const auto clamped = [&](int size) {
        text_struct c = e;
        c.FontSizes = {size, size};
        MapLayers[slot].HexTextLists[4] = {c};
        const auto px = Drawn([&] { DrawTextEntries(ViewPass(), slot, 4, 100, 100); });
        MapLayers[slot].HexTextLists[4] = {e};
        return px;
    };
    const auto at255 = clamped(255);
    ASSERT_FALSE(at255.empty());
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        ZoomLevel = level;
        EXPECT_EQ(Drawn([&] { DrawTextEntries(ViewPass(), slot, 4, 100, 100); }), at255);
        EXPECT_LE(TextStampScratchPixels(), 512 * 512);
    }
    EXPECT_EQ(MapLayers[slot].HexTextLists[4][0].FontSizes, (std::vector<std::int32_t>{5000, 1200}));
    // A smaller text is still drawn at its own size.
    ZoomLevel = 0;
    EXPECT_NE(clamped(100), at255);

    // The stamp itself: a text whose stamp cannot be made is written with the canvas, clipped.
    TFont f;
    f.Name = e.FontName;
    f.Size = 3000;
    f.Color = kLine;
    TBitmap small(60, 50), viaCanvas(60, 50);
    ClearBuffer(&small, clBlack);
    ClearBuffer(&viaCanvas, clBlack);
    StampText(&small, -40, -30, e.Text, f);
    TCanvas* c = viaCanvas.Canvas();
    c->Font = f;
    c->Brush.Style = bsClear;
    c->TextOut(-40, -30, e.Text);
    EXPECT_TRUE(SameImage(&small, &viaCanvas));
    int w = 0, h = 0;
    MeasureText(e.Text, f, w, h);
    EXPECT_EQ(w, c->TextWidth(e.Text));
    EXPECT_EQ(h, c->TextHeight(e.Text));
}

// Many different large texts (a map can hold any number): the cached stamps' runs stay bounded,
// and a text stamped after the cache was emptied still writes what the canvas writes.
TEST_F(DrawLayers, TextStampCacheStaysBoundedOverManyLargeTexts)
{
    ClearTextStampCache();
    TFont f;
    f.Name = QStringLiteral("DejaVu Sans");
    f.Size = -60;
    f.Color = kLine;
    std::int64_t most = 0, before = 0;
    bool emptied = false;
    for (int i = 0; i < 400 && !emptied; ++i) {
        int w = 0, h = 0;
        MeasureText(QStringLiteral("WMWMWM %1").arg(i), f, w, h);
        const std::int64_t now = TextStampCachedSpans();
        emptied = emptied || now < before;
        before = now;
        most = std::max(most, now);
    }
    EXPECT_TRUE(emptied);
    EXPECT_GT(most, 200000);
    EXPECT_LE(most, (1 << 18) + 512 * 512 / 2);

    TBitmap stamped(400, 100), viaCanvas(400, 100);
    ClearBuffer(&stamped, clBlack);
    ClearBuffer(&viaCanvas, clBlack);
    StampText(&stamped, 5, 5, QStringLiteral("WMWMWM 7"), f);
    TCanvas* c = viaCanvas.Canvas();
    c->Font = f;
    c->Brush.Style = bsClear;
    c->TextOut(5, 5, QStringLiteral("WMWMWM 7"));
    EXPECT_TRUE(SameImage(&stamped, &viaCanvas));
    ClearTextStampCache();
}

// The elevation number sits at the cell's centre, and a text entry's style bits reach the font
// (the underline bit draws the text's underline), each case against the canvas's own pixels.
TEST_F(DrawLayers, ElevationCentredAndTextStyleBitsDrawn)
{
    MakeTerrainSet(3, 0, {40, 60}, 1);
    MakeMap(3, 3);
    MakeView(300, 300);
    const int elev = AddLayer(LayerElevation);
    MapLayers[elev].HexElevations[4] = 1234;
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        ZoomLevel = level;
        const int c = level == 0 ? 40 : 60;
        ClearBuffer(MapBuffer, clBlack);
        DrawElevationValue(ViewPass(), elev, 4, 50, 70);
        const QRect b = BoundsOf(PixelsOf(MapBuffer, clWhite));
        ASSERT_FALSE(b.isEmpty());
        EXPECT_LE(std::abs(b.center().x() - (50 + c / 2)), 2);
        EXPECT_LE(std::abs(b.center().y() - (70 + c / 2)), 4);
    }
    ZoomLevel = 0;
    const int text = AddLayer(LayerText);
    struct Case {
        std::uint8_t bits;
        int fontStyle;
    };
    for (const Case k : {Case{0, 0}, Case{TextBold, fsBold}, Case{TextItalic, fsItalic}, Case{TextUnderline, fsUnderline},
                         Case{std::uint8_t(TextBold | TextUnderline), fsBold | fsUnderline}}) {
        SCOPED_TRACE(int(k.bits));
        text_struct e;
        e.FontName = QStringLiteral("DejaVu Sans");
        e.Text = QStringLiteral("Ford");
        e.TextColour = std::int32_t(kLine);
        e.FontSizes = {14, 14};
        e.TextAnchors = {8, 8};
        e.FontStyle = k.bits;
        MapLayers[text].HexTextLists[4] = {e};
        const auto drawn = Drawn([&] { DrawTextEntries(ViewPass(), text, 4, 100, 100); });
        TFont f;
        f.Name = e.FontName;
        f.Size = 14;
        f.Style = k.fontStyle;
        f.Color = kLine;
        int w, h;
        MeasureText(e.Text, f, w, h);
        const auto expected = Drawn([&] { StampText(MapBuffer, 120 - w / 2, 120 - h / 2, e.Text, f); });
        EXPECT_EQ(drawn, expected);
        f.Style = 0;
        if (k.fontStyle != 0) {
            MeasureText(e.Text, f, w, h);
            EXPECT_NE(drawn, Drawn([&] { StampText(MapBuffer, 120 - w / 2, 120 - h / 2, e.Text, f); }));
        }
    }
}

TEST_F(DrawLayers, ElevationNumbersFromCellSizeTwenty)
{
    MakeTerrainSet(3, 0, {19, 20}, 1);
    MakeMap(3, 3);
    MakeView(200, 200);
    const int slot = AddLayer(LayerElevation);
    MapLayers[slot].HexElevations[4] = 0;
    ClearBuffer(MapBuffer, clBlack);
    DrawElevationValue(ViewPass(), slot, 4, 50, 50);
    EXPECT_TRUE(PixelsOf(MapBuffer, clWhite).empty());
    ZoomLevel = 1;
    DrawElevationValue(ViewPass(), slot, 4, 50, 50);
    const auto px = PixelsOf(MapBuffer, clWhite);
    ASSERT_FALSE(px.empty());
    EXPECT_TRUE(QRect(50, 50, 20, 20).adjusted(-4, -4, 4, 4).contains(BoundsOf(px)));
}

// An elevation layer against each value drawn alone: values met once and many times, cells cut
// at the buffer's edges, in a whole pass and in one that keeps a strip; and again after the
// stamps were emptied and others made in their place, so that what a layer kept of a value's
// stamp from before must not be taken.
TEST_F(DrawLayers, ElevationLayerEqualsEachValueDrawnAloneAfterTheStampsMove)
{
    MakeTerrainSet(3, 0, {20}, 1);
    MakeMap(9, 7);
    MakeView(150, 110);
    const int slot = AddLayer(LayerElevation);
    std::vector<std::int32_t> hexes;
    HexViewX.assign(std::size_t(MapData.MapHexCount), 0);
    HexViewY.assign(std::size_t(MapData.MapHexCount), 0);
    for (int h = 0; h < MapData.MapHexCount; ++h) {
        hexes.push_back(h);
        HexViewX[std::size_t(h)] = 18 * (h % 9) - 8;
        HexViewY[std::size_t(h)] = 17 * (h / 9) - 6;
    }
    TBitmap expected(MapBuffer->Width(), MapBuffer->Height());
    auto drawAlone = [&] {
        TBitmap* const buffer = MapBuffer;
        ClearBuffer(&expected, 0x203040);
        MapBuffer = &expected;
        for (const int h : hexes) DrawElevationValue(ViewPass(), slot, h, HexViewX[std::size_t(h)], HexViewY[std::size_t(h)]);
        MapBuffer = buffer;
    };
    ClearTextStampCache();
    for (const int round : {0, 1}) {
        SCOPED_TRACE(round);
        for (int h = 0; h < MapData.MapHexCount; ++h)
            MapLayers[slot].HexElevations[std::size_t(h)] = h % 5 == 0 ? -h : (h * 7) % 12;
        if (round == 1) {
            // Other stamps where those of the values were.
            ClearTextStampCache();
            for (int h = 0; h < MapData.MapHexCount; ++h) MapLayers[slot].HexElevations[std::size_t(h)] = 3000 + h;
            DrawElevationLayer(ViewPass(), slot, hexes);
            for (int h = 0; h < MapData.MapHexCount; ++h)
                MapLayers[slot].HexElevations[std::size_t(h)] = h % 5 == 0 ? -h : (h * 7) % 12;
        }
        for (const bool strip : {false, true}) {
            ClearBuffer(MapBuffer, 0x203040);
            const std::vector<TRect> keep = {Rect(0, 30, MapBuffer->Width(), 52)};
            draw_raster::BeginPass(MapBuffer, strip ? &keep : nullptr);
            DrawElevationLayer(ViewPass(), slot, hexes);
            draw_raster::EndPass();
            drawAlone();
            bool same = true;
            for (int y = 0; y < expected.Height() && same; ++y)
                for (int x = 0; x < expected.Width() && same; ++x)
                    if (!strip || (y >= 30 && y < 52)) same = Px(&expected, x, y) == Px(MapBuffer, x, y);
            EXPECT_TRUE(same) << (strip ? "strip" : "whole");
        }
    }
    ClearTextStampCache();
}

TEST_F(DrawLayers, ImageLayerClippedToThePassAndTransparent)
{
    MakeTerrainSet(3, 0, {40}, 1);
    MakeMap(20, 20);
    MakeView(400, 400);
    const int slot = AddLayer(LayerImage);
    auto* bmp = new TBitmap(50, 50);
    for (int yy = 0; yy < 50; ++yy)
        for (int xx = 0; xx < 50; ++xx) bmp->Canvas()->SetPixel(xx, yy, TColor(0x010000 * (xx + 1) + 0x000100 * (yy + 1) + 7));
    auto* mask = new TBitmap(50, 50);
    ClearBuffer(mask, clBlack);
    map_image_struct im;
    im.ImagePositions = {QPoint(0, 0), QPoint(100, 100)};
    im.ImageBitmaps = QelTest::OwnedBitmaps({nullptr, bmp});
    im.ImageMasks = QelTest::OwnedBitmaps({nullptr, mask});
    MapLayers[slot].LayerImages.push_back(std::move(im));
    // Pass origin (120, 80): column 3, row 2.
    ClearBuffer(MapBuffer, clBlack);
    DrawImageLayer(RenderPass{2 * 20 + 3, MapBuffer, OverlayBuffer, nullptr}, slot, 400, 400);
    EXPECT_EQ(Px(MapBuffer, 0, 20), Px(bmp, 20, 0));
    EXPECT_EQ(Px(MapBuffer, 29, 20), Px(bmp, 49, 0));
    EXPECT_EQ(Px(MapBuffer, 0, 69), Px(bmp, 20, 49));
    EXPECT_EQ(Px(MapBuffer, 30, 20), clBlack);
    EXPECT_EQ(Px(MapBuffer, 0, 70), clBlack);
    EXPECT_EQ(Px(MapBuffer, 0, 19), clBlack);

    // Transparent: white mask pixels keep the background where the bitmap is black.
    MapLayers[slot].LayerImages[0].ImageTransparent = 1;
    mask->Canvas()->SetPixel(30, 10, clWhite);
    bmp->Canvas()->SetPixel(30, 10, clBlack);
    ClearBuffer(MapBuffer, 0x123456);
    DrawImageLayer(RenderPass{2 * 20 + 3, MapBuffer, OverlayBuffer, nullptr}, slot, 400, 400);
    EXPECT_EQ(Px(MapBuffer, 10, 30), 0x123456u);
    EXPECT_EQ(Px(MapBuffer, 11, 30), Px(bmp, 31, 10));
    // An image whose right edge meets the view's left edge still counts (a copy of width 0).
    MapLayers[slot].LayerImages[0].ImagePositions[1] = QPoint(70, 100);
    ClearBuffer(MapBuffer, clBlack);
    DrawImageLayer(RenderPass{2 * 20 + 3, MapBuffer, OverlayBuffer, nullptr}, slot, 400, 400);
    EXPECT_EQ(PixelsOf(MapBuffer, clBlack).size(), std::size_t(440 * 440));
    // An entry without a bitmap is skipped: nothing is drawn where it lies.
    MapLayers[slot].LayerImages[0].ImagePositions[1] = QPoint(100, 100);
    MapLayers[slot].LayerImages[0].ImageTransparent = 0;
    ClearBuffer(MapBuffer, clBlack);
    DrawImageLayer(RenderPass{2 * 20 + 3, MapBuffer, OverlayBuffer, nullptr}, slot, 400, 400);
    EXPECT_NE(Px(MapBuffer, 0, 20), clBlack);   // with the bitmap it is drawn
    std::unique_ptr<TBitmap> taken = std::move(MapLayers[slot].LayerImages[0].ImageBitmaps[1]);
    ClearBuffer(MapBuffer, clBlack);
    DrawImageLayer(RenderPass{2 * 20 + 3, MapBuffer, OverlayBuffer, nullptr}, slot, 400, 400);
    EXPECT_EQ(PixelsOf(MapBuffer, clBlack).size(), std::size_t(440 * 440));
    MapLayers[slot].LayerImages[0].ImageBitmaps[1] = std::move(taken);   // the layer frees it
}

TEST_F(DrawLayers, SketchObjectsAndTheirHitColours)
{
    MakeTerrainSet(3, 0, {40}, 1);
    MakeMap(20, 20);
    MakeView(400, 400);
    const int slot = AddLayer(LayerObjects);
    auto obj = [](int kind, int l, int t, int r, int b, TColor pen, TColor brush) {
        vectortype_struct o;
        o.VecKind = kind;
        o.VecLeft = {l, l};
        o.VecTop = {t, t};
        o.VecRight = {r, r};
        o.VecBottom = {b, b};
        o.PenColour = std::int32_t(pen);
        o.BrushColour = std::int32_t(brush);
        o.PenWidths = {1, 1};
        o.FontSizes = {12, 12};
        return o;
    };
    auto& objs = MapLayers[slot].LayerObjects;
    objs.push_back(MakeSketchHeaderObject(0));
    objs.push_back(obj(SketchRectangle, 10, 10, 60, 60, clRed, clYellow));
    objs.push_back(obj(SketchRectangle, 40, 40, 100, 100, clBlue, clLime));
    vectortype_struct text = obj(SketchText, 200, 200, 0, 0, clRed, clWhite);
    text.Text = QStringLiteral("Camp");
    text.FontName = QStringLiteral("DejaVu Sans");
    objs.push_back(text);
    ClearBuffer(MapBuffer, clBlack);
    ClearBuffer(OverlayBuffer, clBlack);
    DrawSketchLayer(ViewPass(), slot);
    // The later rectangle wins in the overlap, in both bitmaps.
    EXPECT_EQ(Px(MapBuffer, 50, 50), clLime);
    EXPECT_EQ(Px(OverlayBuffer, 50, 50), 1002u);
    EXPECT_EQ(Px(MapBuffer, 20, 20), clYellow);
    EXPECT_EQ(Px(OverlayBuffer, 20, 20), 1001u);
    EXPECT_EQ(Px(OverlayBuffer, 10, 10), 1001u);   // the outline
    EXPECT_EQ(Px(OverlayBuffer, 5, 5), 0u);
    // The text's hit square is set from its start point.
    const vectortype_struct& t = MapLayers[slot].LayerObjects[3];
    EXPECT_GT(t.VecRight[1], 200);
    EXPECT_EQ(t.VecRight[1] - 200, t.VecBottom[1] - 200);
    EXPECT_FALSE(PixelsOf(OverlayBuffer, 1003u).empty());
    int l, tp, r, b;
    GetSketchObjectRect(slot, 3, l, tp, r, b);
    EXPECT_EQ(QRect(QPoint(l, tp), QPoint(r, b)), QRect(QPoint(200, 200), QPoint(212, 212)));
    // Scrolled by two columns and rows: the same objects 80 pixels up and left.
    ViewTopLeftHex = 2 * 20 + 2;
    GetSketchObjectRect(slot, 2, l, tp, r, b);
    EXPECT_EQ(QRect(QPoint(l, tp), QPoint(r, b)), QRect(QPoint(-40, -40), QPoint(20, 20)));
    GetSketchObjectRect(slot, 4, l, tp, r, b);
    EXPECT_EQ(l, -1);
    EXPECT_EQ(b, -1);
    ClearBuffer(OverlayBuffer, clBlack);
    DrawSketchLayer(ViewPass(), slot);
    EXPECT_EQ(Px(OverlayBuffer, 10, 10), 1002u);
    EXPECT_EQ(Px(OverlayBuffer, 0, 0), 1002u);
}

// A sketch text's stored angle may be any value: it turns the text within one circle, so a huge
// angle draws as its remainder does (the drawing itself used to overflow on such a value).
TEST_F(DrawLayers, SketchTextAnglesTurnWithinOneCircle)
{
    MakeTerrainSet(3, 0, {40}, 1);
    MakeMap(5, 5);
    MakeView(200, 200);
    const struct {
        int stored, same;
    } cases[] = {{503316480, 120}, {-503316480, -120}, {INT32_MAX, 127}, {INT32_MIN, -128}, {720 + 45, 45}};
    const auto drawn = [](int angle) {
        ClearBuffer(MapBuffer, clBlack);
        DrawSketchText(ViewPass(), angle, 80, 80, QStringLiteral("Ford"), clWhite, QStringLiteral("DejaVu Sans"), 20, 0, -1, -1);
        return PixelsOf(MapBuffer, clWhite);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const auto same = drawn(c.same);
        ASSERT_FALSE(same.empty());
        EXPECT_EQ(drawn(c.stored), same);
    }
}

TEST_F(DrawLayers, SketchSelectionHandles)
{
    MakeTerrainSet(3, 0, {40}, 1);
    MakeMap(20, 20);
    MakeView(400, 400);
    const int slot = AddLayer(LayerObjects);
    auto& objs = MapLayers[slot].LayerObjects;
    objs.push_back(MakeSketchHeaderObject(0));
    auto obj = [](int kind, int l, int t, int r, int b) {
        vectortype_struct o;
        o.VecKind = kind;
        o.VecLeft = {l, l};
        o.VecTop = {t, t};
        o.VecRight = {r, r};
        o.VecBottom = {b, b};
        o.PenWidths = {1, 1};
        o.FontSizes = {12, 12};
        return o;
    };
    objs.push_back(obj(SketchLine, 50, 50, 150, 110));
    objs.push_back(obj(SketchRectangle, 200, 50, 300, 150));
    objs.push_back(obj(SketchText, 100, 250, 112, 262));
    const int s = SketchHandleSize;
    ASSERT_EQ(s, 8);
    auto handle = [&](int x, int y) {   // a white handle with a (maybe dotted) black rim around (x, y)
        int rim = 0;
        for (int yy = y - s; yy < y + s; ++yy) rim += Px(MapBuffer, x - s, yy) == clBlack;
        return Px(MapBuffer, x, y) == clWhite && rim > 0;
    };
    ClearBuffer(MapBuffer, clGray);
    DrawSketchSelection(ViewPass(), 1, slot);
    EXPECT_TRUE(handle(50, 50));
    EXPECT_TRUE(handle(150, 110));
    EXPECT_TRUE(handle(100, 80));    // the circular middle handle
    EXPECT_EQ(Px(MapBuffer, 100 - s, 80 - s), clGray);   // round: its square's corner stays
    ClearBuffer(MapBuffer, clGray);
    DrawSketchSelection(ViewPass(), 2, slot);
    for (const QPoint p : {QPoint(200, 50), QPoint(250, 50), QPoint(200, 100), QPoint(300, 50), QPoint(200, 150),
                           QPoint(250, 150), QPoint(300, 100), QPoint(300, 150), QPoint(250, 100)})
        EXPECT_TRUE(handle(p.x(), p.y())) << p.x() << "," << p.y();
    // The dotted frame one pixel outside the rectangle.
    int frame = 0;
    for (int x = 215; x < 235; ++x) frame += Px(MapBuffer, x, 49) == clBlack;
    EXPECT_GT(frame, 3);
    EXPECT_LT(frame, 20);
    ClearBuffer(MapBuffer, clGray);
    DrawSketchSelection(ViewPass(), 3, slot);
    EXPECT_TRUE(handle(100, 250));
    EXPECT_EQ(PixelsOf(MapBuffer, clWhite).size() + PixelsOf(MapBuffer, clBlack).size() < 300u, true);
    // An index beyond the objects draws nothing.
    ClearBuffer(MapBuffer, clGray);
    DrawSketchSelection(ViewPass(), 4, slot);
    EXPECT_EQ(PixelsOf(MapBuffer, clGray).size(), std::size_t(440 * 440));
}

// A red-on-yellow sketch rectangle from (12, 14) to (150, 120) at both zoom levels.
static vectortype_struct RedOnYellowRectangle()
{
    vectortype_struct o;
    o.VecKind = SketchRectangle;
    o.VecLeft = {12, 12};
    o.VecTop = {14, 14};
    o.VecRight = {150, 150};
    o.VecBottom = {120, 120};
    o.PenColour = std::int32_t(clRed);
    o.BrushColour = std::int32_t(clYellow);
    o.PenWidths = {1, 1};
    o.FontSizes = {12, 12};
    return o;
}

// Each stored pen row and brush row of a sketch object is drawn with its own style: the object's
// pixels equal a rectangle drawn on the canvas with the style the row names, and no two rows look
// alike, so a swap of two rows shows.
TEST_F(DrawLayers, SketchPenAndBrushRowsDrawTheirOwnStyles)
{
    MakeTerrainSet(3, 0, {40}, 1);
    MakeMap(20, 20);
    MakeView(200, 200);
    const int slot = AddLayer(LayerObjects);
    struct Row {
        bool pen;   // a pen row (brush clear) or a brush row (pen solid)
        int stored;
        TPenStyle penStyle;
        TBrushStyle brushStyle;
    };
    const Row rows[] = {
        {true, 0, psSolid, bsClear},       {true, 1, psDash, bsClear},        {true, 2, psDot, bsClear},
        {true, 3, psDashDot, bsClear},     {true, 4, psClear, bsClear},       {false, 0, psSolid, bsSolid},
        {false, 1, psSolid, bsClear},      {false, 2, psSolid, bsBDiagonal},  {false, 3, psSolid, bsFDiagonal},
        {false, 4, psSolid, bsCross},      {false, 5, psSolid, bsDiagCross},  {false, 6, psSolid, bsHorizontal},
        {false, 7, psSolid, bsVertical},
    };
    std::vector<TBitmap> drawn;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.pen ? "pen row " : "brush row ") + std::to_string(row.stored));
        vectortype_struct o = RedOnYellowRectangle();
        o.PenStyle = row.pen ? row.stored : 0;
        o.BrushStyle = row.pen ? 1 : row.stored;
        MapLayers[slot].LayerObjects = {MakeSketchHeaderObject(0), o};
        ClearBuffer(MapBuffer, clBlack);
        DrawSketchLayer(ViewPass(), slot);

        TBitmap expected(MapBuffer->Width(), MapBuffer->Height(), pf24bit);
        ClearBuffer(&expected, clBlack);
        TCanvas* c = expected.Canvas();
        c->Pen.Width = 1;
        c->Pen.Color = clRed;
        c->Pen.Style = row.penStyle;
        c->Brush.Color = clYellow;
        c->Brush.Style = row.brushStyle;
        c->Rectangle(12, 14, 150, 120);
        EXPECT_TRUE(SameImage(MapBuffer, &expected));
        drawn.push_back(*MapBuffer);
    }
    for (std::size_t a = 0; a < drawn.size(); ++a)
        for (std::size_t b = a + 1; b < drawn.size(); ++b) {
            if (rows[a].penStyle == rows[b].penStyle && rows[a].brushStyle == rows[b].brushStyle) continue;
            EXPECT_FALSE(SameImage(&drawn[a], &drawn[b])) << "rows " << a << " and " << b << " look alike";
        }
}

// A "Custom" brush fills with the object's own recoloured pattern; without one, with its pattern
// in the object's own pen (black pixels) and brush (white pixels) colours; a coloured pattern keeps
// its colours; a pattern index outside the list leaves the shape unfilled. The hit picture is
// filled in the hit colour whenever the shape is filled.
TEST_F(DrawLayers, CustomBrushFillsWithTheObjectsColours)
{
    MakeTerrainSet(3, 0, {40}, 1);
    MakeMap(20, 20);
    MakeView(200, 200);
    const int slot = AddLayer(LayerObjects);
    // 4 x 4 patterns: a black-and-white one and a coloured one.
    auto pattern = [](TColor a, TColor b) {
        auto* p = new TBitmap(4, 4, pf24bit);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) p->Canvas()->SetPixel(x, y, (x < 2) == (y < 2) ? a : b);
        return p;
    };
    BrushPatternBitmaps = QelTest::OwnedBitmaps({pattern(clBlack, clWhite), pattern(clAqua, clFuchsia)});
    struct Case {
        const char* name;
        int index;
        bool own;              // the object carries its own recoloured copy (green and blue)
        TColor first, second;  // expected colours of the pattern's two halves; black: unfilled
    } cases[] = {{"black and white, recoloured", 0, false, clRed, clYellow},
                 {"own bitmap", 0, true, clLime, clBlue},
                 {"coloured pattern kept", 1, false, clAqua, clFuchsia},
                 {"index outside the list", 5, false, clBlack, clBlack},
                 {"own bitmap, index outside", 5, true, clLime, clBlue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vectortype_struct o = RedOnYellowRectangle();
        o.BrushStyle = 8;
        o.CustomPattern = c.index;
        if (c.own) o.ObjectBitmap.reset(pattern(clLime, clBlue));
        MapLayers[slot].LayerObjects = {MakeSketchHeaderObject(0), o};
        ClearBuffer(MapBuffer, clBlack);
        ClearBuffer(OverlayBuffer, clBlack);
        DrawSketchLayer(ViewPass(), slot);
        int wrong = 0, wrongHit = 0;
        for (int y = 16; y < 118; ++y)
            for (int x = 14; x < 148; ++x) {
                const TColor want = ((x % 4) < 2) == ((y % 4) < 2) ? c.first : c.second;
                wrong += Px(MapBuffer, x, y) != want;
                const bool filled = c.first != clBlack;
                wrongHit += Px(OverlayBuffer, x, y) != (filled ? 1001u : 0u);
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(wrongHit, 0);
        EXPECT_EQ(Px(MapBuffer, 12, 60), clRed);   // the outline in the pen colour
    }
    BrushPatternBitmaps.clear();
}

// Pictures wider than tall and taller than wide, clipped at the pass's left and top edges and at
// its right and bottom edges: the width clips the columns, the height the rows.
TEST_F(DrawLayers, ImageClippedByItsOwnWidthAndHeight)
{
    MakeTerrainSet(3, 0, {40}, 1);
    MakeMap(20, 20);
    MakeView(200, 200);   // the pass is 240 x 240
    struct Case {
        QSize size;      // the picture
        QPoint at;       // its top-left on the map
        QRect visible;   // the pass pixels it covers
        QPoint from;     // the picture pixel at the visible rectangle's top-left
    };
    // Pass origin (120, 80): column 3, row 2.
    const Case cases[] = {
        {QSize(90, 30), QPoint(100, 70), QRect(0, 0, 70, 20), QPoint(20, 10)},      // cut at the left and the top
        {QSize(90, 30), QPoint(300, 290), QRect(180, 210, 60, 30), QPoint(0, 0)},   // cut at the right and the bottom
        {QSize(90, 30), QPoint(150, 100), QRect(30, 20, 90, 30), QPoint(0, 0)},     // whole
        {QSize(30, 90), QPoint(100, 70), QRect(0, 0, 10, 80), QPoint(20, 10)},
        {QSize(30, 90), QPoint(340, 250), QRect(220, 170, 20, 70), QPoint(0, 0)},
        {QSize(30, 90), QPoint(150, 100), QRect(30, 20, 30, 90), QPoint(0, 0)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.size.width() << " x " << k.size.height() << " at " << k.at.x());
        auto* bmp = new TBitmap(k.size.width(), k.size.height());
        for (int yy = 0; yy < bmp->Height(); ++yy)
            for (int xx = 0; xx < bmp->Width(); ++xx)
                bmp->Canvas()->SetPixel(xx, yy, TColor(0x010000 * (xx + 1) + 0x000100 * (yy + 1) + 7));
        map_image_struct im;
        im.ImageBitmaps = QelTest::OwnedBitmaps({nullptr, bmp});
        im.ImageMasks = QelTest::OwnedBitmaps({nullptr, nullptr});
        im.ImagePositions = {k.at, k.at};
        const int slot = AddLayer(LayerImage);   // each layer owns its picture
        MapLayers[slot].LayerImages.push_back(std::move(im));
        ClearBuffer(MapBuffer, kTable);
        DrawImageLayer(RenderPass{2 * 20 + 3, MapBuffer, OverlayBuffer, nullptr}, slot, 240, 240);
        const std::vector<QPoint> untouched = PixelsOf(MapBuffer, kTable);
        EXPECT_EQ(untouched.size(), std::size_t(240 * 240 - k.visible.width() * k.visible.height()));
        EXPECT_EQ(BoundsOf(PixelsOf(MapBuffer, Px(bmp, k.from.x(), k.from.y()))).topLeft(), k.visible.topLeft());
        EXPECT_EQ(Px(MapBuffer, k.visible.right(), k.visible.bottom()),
                  Px(bmp, k.from.x() + k.visible.width() - 1, k.from.y() + k.visible.height() - 1));
    }
}

namespace {

class TextFromGlyphs : public RenderTest {};

// A text in every location of the map: `prefix` and the location's number, in one font.
void TextInEveryLocation(int slot, const char* prefix, std::vector<std::int32_t> sizes, std::vector<std::int32_t> anchors)
{
    for (int h = 0; h < MapData.MapHexCount; ++h) {
        text_struct e;
        e.FontName = QStringLiteral("DejaVu Sans");
        e.Text = QString::fromLatin1(prefix) + QString::number(h);
        e.TextColour = std::int32_t(kLine);
        e.FontSizes = sizes;
        e.TextAnchors = anchors;
        MapLayers[std::size_t(slot)].HexTextLists[std::size_t(h)] = {e};
    }
}

// Text entries written from the glyphs made once per font equal the canvas's text: kerning
// pairs, accents, bold and italic overhangs. Texts the glyphs cannot write as the shaper does
// (a ligature, a character beyond the glyphs or one the font lacks, an underline) are written
// by the shaper. Each entry's box, measured before its stamp is made, is the bounds of what it
// writes.
TEST_F(TextFromGlyphs, EntriesEqualTheCanvasTextAndTheirBoxesTheirPixels)
{
    MakeTerrainSet(3, 0, {40, 60}, 1);
    MakeMap(3, 3);
    MakeView(420, 200);
    const int slot = AddLayer(LayerText);
    struct Case {
        const char* font;
        int size, style;
        const char16_t* text;
        bool glyphs;   // written from the glyphs
    };
    const Case cases[] = {
        {"DejaVu Sans", 8, 0, u"AVATAR Wy To.Ve", true},
        {"DejaVu Sans", 6, TextBold, u"Karo 12 - (7)", true},
        {"DejaVu Sans", 12, TextItalic, u"Wavy jetty", true},
        {"DejaVu Serif", 10, TextBold | TextItalic, u"\u00c9lan \u00f1and\u00fa", true},
        {"Arial", 8, TextBold, u"Hill 203", true},
        {"DejaVu Sans", 8, 0, u"office", false},
        {"DejaVu Sans", 8, 0, u"\u03a9mega \u0416", false},
        {"DejaVu Sans", 8, 0, u"Tok\u65e5\u672c", false},
        {"DejaVu Sans", 8, TextUnderline, u"Ford", false},
    };
    const int x = 20, y = 40, c = 40;
    // Written with the processor's wide rows and pixel by pixel.
    for (const bool wide : {true, false}) {
        draw_raster::SetWideRowsForTests(wide);
        ClearTextStampCache();
        for (const Case& k : cases) {
            const QString text = QString::fromUtf16(k.text);
            SCOPED_TRACE(text.toStdString() + (wide ? " wide" : " narrow"));
            text_struct e;
            e.FontName = QString::fromLatin1(k.font);
            e.Text = text;
            e.TextColour = std::int32_t(kLine);
            e.FontStyle = std::uint8_t(k.style);
            e.FontSizes = {k.size, k.size};
            e.TextAnchors = {2, 2};   // from the cell's centre to the right: the place needs no width
            MapLayers[slot].HexTextLists[4] = {e};
            const std::int64_t fromGlyphs = TextEntryStampsMade(true), shaped = TextEntryStampsMade(false);
            TRect box;
            ASSERT_TRUE(TextEntryBox(ViewPass(), slot, 4, 0, x, y, box));
            const auto drawn = Drawn([&] { DrawTextEntries(ViewPass(), slot, 4, x, y); });
            EXPECT_EQ(TextEntryStampsMade(true) - fromGlyphs, k.glyphs ? 1 : 0);
            EXPECT_EQ(TextEntryStampsMade(false) - shaped, k.glyphs ? 0 : 1);
            TFont f;
            f.Name = e.FontName;
            f.Size = k.size;
            f.Style = ((k.style & TextBold) ? fsBold : 0) | ((k.style & TextItalic) ? fsItalic : 0) |
                      ((k.style & TextUnderline) ? fsUnderline : 0);
            f.Color = kLine;
            const auto canvas = Drawn([&] {
                TCanvas* cv = MapBuffer->Canvas();
                cv->Font = f;
                cv->Brush.Style = bsClear;
                cv->TextOut(x + c / 2, y + c, text);
            });
            ASSERT_FALSE(canvas.empty());
            EXPECT_EQ(drawn, canvas);
            EXPECT_EQ(QRect(box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top), BoundsOf(drawn));
            // A second draw finds the kept stamp.
            EXPECT_EQ(Drawn([&] { DrawTextEntries(ViewPass(), slot, 4, x, y); }), drawn);
            EXPECT_EQ(TextEntryStampsMade(true) + TextEntryStampsMade(false), fromGlyphs + shaped + 1);
        }
    }
    draw_raster::SetWideRowsForTests(true);
    // An entry whose text changes is drawn with its new text (its stamp is found by the entry,
    // and checked against the text it was made from).
    MapLayers[slot].HexTextLists[4][0].Text = QStringLiteral("Ford");
    MapLayers[slot].HexTextLists[4][0].FontStyle = 0;
    const auto before = Drawn([&] { DrawTextEntries(ViewPass(), slot, 4, x, y); });
    MapLayers[slot].HexTextLists[4][0].Text = QStringLiteral("Fort");
    const auto after = Drawn([&] { DrawTextEntries(ViewPass(), slot, 4, x, y); });
    EXPECT_NE(before, after);
    TFont f;
    f.Name = QStringLiteral("DejaVu Sans");
    f.Size = 8;
    f.Color = kLine;
    const auto canvas = Drawn([&] {
        TCanvas* cv = MapBuffer->Canvas();
        cv->Font = f;
        cv->Brush.Style = bsClear;
        cv->TextOut(x + c / 2, y + c, QStringLiteral("Fort"));
    });
    EXPECT_EQ(after, canvas);
}

namespace {

// A change before a redraw, and whether the redraw draws a layer's last pass again.
struct PassChange {
    const char* what;
    std::function<void()> apply;
    bool kept;
};
// The changes every kept pass must notice at the end of `changes`: the view moved to another
// place, then the zoom changed (the view made at the window's size of `winW` x `winH`).
std::vector<PassChange> ThenTheViewAndTheZoom(std::vector<PassChange> changes, int winW, int winH)
{
    changes.push_back({"the view", [] { ViewTopLeftHex = 2 * MapData.MapCols + 2; }, false});
    changes.push_back({"the zoom", [winW, winH] {
                           ZoomLevel = 1;
                           MakeView(winW, winH);
                       }, false});
    return changes;
}

}  // namespace

// A whole redraw of a view it drew last writes the texts of that pass again without finding
// them; after any change to what the texts or their places depend on it finds them anew. Either
// way the view equals a redraw with every text cache emptied.
TEST_F(TextFromGlyphs, ARedrawOfTheSameViewEqualsOneFromNothing)
{
    MakeTerrainSet(1, 0, {20, 40}, 1);
    MakeMap(40, 40);
    MakeView(300, 200);
    const int slot = AddLayer(LayerText);
    auto lists = [&]() -> TextLists& { return MapLayers[std::size_t(slot)].HexTextLists; };
    TextInEveryLocation(slot, "Ka", {8, 12}, {8, 2});
    const int inView = 3 * MapData.MapCols + 4;
    // kept: the redraw writes the last pass's texts again.
    const std::vector<PassChange> changes = ThenTheViewAndTheZoom(
        {
            {"nothing", [] {}, true},
            {"a text", [&] { lists()[std::size_t(inView)][0].Text = QStringLiteral("Wavy"); }, false},
            {"nothing again", [] {}, true},
            {"a colour", [&] { lists()[std::size_t(inView)][0].TextColour = 0x00FF00; }, false},
            {"an anchor", [&] { lists()[std::size_t(inView)][0].TextAnchors[0] = 4; }, false},
            {"a second entry", [&] { lists()[std::size_t(inView)].push_back(lists()[std::size_t(inView)][0]); }, false},
            {"the stamps emptied", [] { ClearTextEntryStamps(); }, false},
        },
        300, 200);
    // The first pass makes the stamps; a pass that made none is kept. Written with the
    // processor's wide rows and pixel by pixel.
    for (const bool wide : {true, false}) {
        draw_raster::SetWideRowsForTests(wide);
        ZoomLevel = 0;
        MakeView(300, 200);
        ViewTopLeftHex = 0;
        ClearTextStampCache();
        ASSERT_TRUE(RedrawMap());
        ASSERT_TRUE(RedrawMap());
        for (const PassChange& c : changes) {
            SCOPED_TRACE(std::string(c.what) + (wide ? " wide" : " narrow"));
            c.apply();
            const std::int64_t repeated = TextLayerPassesRepeated();
            ASSERT_TRUE(RedrawMap());
            EXPECT_EQ(TextLayerPassesRepeated() - repeated, c.kept ? 1 : 0);
            const QImage kept = MapBuffer->Image().copy();
            ClearTextStampCache();
            ASSERT_TRUE(RedrawMap());
            EXPECT_EQ(kept, MapBuffer->Image());
            ASSERT_TRUE(RedrawMap());   // kept, as it made no stamp
        }
    }
    draw_raster::SetWideRowsForTests(true);
}

// A redraw of the same view draws the symbol copies its symbols layer kept from the pass before,
// and finds them anew when what they were made from changed: a location's symbols, a symbol's
// cell on the sheet, the layer itself replaced, the view, the zoom. Each time the pixels are
// those of a pass that kept nothing.
TEST_F(DrawLayers, ARedrawDrawsTheSymbolCopiesKeptTillWhatTheyCameFromChanges)
{
    MakeTerrainSet(1, 1, {20, 40}, 4, SheetLook::Solid);
    MakeMap(14, 11);
    const int slot = AddLayer(LayerSymbols);
    for (int h = 0; h < MapData.MapHexCount; ++h) MapLayers[std::size_t(slot)].HexSymbolLists[std::size_t(h)] = {h % 3};
    const int inView = 2 * MapData.MapCols + 3;
    // kept: the redraw draws the copies kept.
    const std::vector<PassChange> changes = ThenTheViewAndTheZoom(
        {
            {"nothing", [] {}, true},
            {"a location's symbols", [&] { MapLayers[std::size_t(slot)].HexSymbolLists[std::size_t(inView)] = {3, 1}; }, false},
            {"nothing again", [] {}, true},
            {"a symbol's cell", [] { TerrainSymbolSets[0].Symbols[1].Left[0] = 3 * 20; }, false},
            {"the layer replaced", [&] {
                 layer_struct other = MapLayers[std::size_t(slot)];
                 other.HexSymbolLists[std::size_t(inView)] = {0};
                 MapLayers[std::size_t(slot)] = other;
             }, false},
        },
        300, 200);
    ZoomLevel = 0;
    MakeView(200, 150);
    ViewTopLeftHex = 0;
    ASSERT_TRUE(RedrawMap());
    for (const PassChange& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        const std::int64_t used = SymbolCopiesKeptUsed();
        ASSERT_TRUE(RedrawMap());
        EXPECT_EQ(SymbolCopiesKeptUsed() - used, c.kept ? 1 : 0);
        const QImage kept = MapBuffer->Image().copy();
        ResetDrawLayersGlobals();
        ASSERT_TRUE(RedrawMap());
        EXPECT_EQ(kept, MapBuffer->Image());
    }
}

// The same for an elevation layer's values, those cut at the view's edges too: written again
// from the last pass while its values, the stamps, the view and the zoom stay; found anew after
// any of them changed.
TEST_F(DrawLayers, ARedrawWritesTheElevationValuesKeptTillWhatTheyCameFromChanges)
{
    MakeTerrainSet(1, 1, {20, 40}, 4, SheetLook::Solid);
    MakeMap(30, 25);   // larger than the view: the values at its edges are cut
    const int symbols = AddLayer(LayerSymbols);
    for (int h = 0; h < MapData.MapHexCount; ++h) MapLayers[std::size_t(symbols)].HexSymbolLists[std::size_t(h)] = {h % 3};
    const int slot = AddLayer(LayerElevation);
    for (int h = 0; h < MapData.MapHexCount; ++h) MapLayers[std::size_t(slot)].HexElevations[std::size_t(h)] = h % 37;
    const int inView = 2 * MapData.MapCols + 3;
    // kept: the redraw writes the values kept.
    const std::vector<PassChange> changes = ThenTheViewAndTheZoom(
        {
            {"nothing", [] {}, true},
            {"a value", [&] { MapLayers[std::size_t(slot)].HexElevations[std::size_t(inView)] = 250; }, false},
            {"nothing again", [] {}, true},
            {"the values assigned anew", [&] {
                 std::vector<std::int32_t> v(std::size_t(MapData.MapHexCount), 8);
                 MapLayers[std::size_t(slot)].HexElevations = v;
             }, false},
            {"the stamps emptied", [] { ClearTextStampCache(); }, false},
        },
        300, 200);
    for (const bool wide : {true, false}) {
        draw_raster::SetWideRowsForTests(wide);
        ZoomLevel = 0;
        MakeView(200, 150);
        ViewTopLeftHex = 0;
        // Values of four digits in the first column: wider than their cells, cut by the view's edge.
        for (int h = 0; h < MapData.MapHexCount; ++h)
            MapLayers[std::size_t(slot)].HexElevations[std::size_t(h)] = h % MapData.MapCols == 0 ? 4000 + h % 90 : h % 37;
        // The stamps are made, then found by every value, then a pass is kept.
        auto settle = [] {
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(RedrawMap());
        };
        settle();
        for (const PassChange& c : changes) {
            SCOPED_TRACE(std::string(c.what) + (wide ? " wide" : " narrow"));
            c.apply();
            const std::int64_t repeated = ElevationPassesRepeated();
            ASSERT_TRUE(RedrawMap());
            // Kept only where the values go by their row bits (the processor's wide rows).
            const bool byRowBits = draw_raster::FillRowBitsList(nullptr, 0, nullptr, nullptr, 0);
            EXPECT_EQ(ElevationPassesRepeated() - repeated, c.kept && byRowBits ? 1 : 0);
            const QImage kept = MapBuffer->Image().copy();
            ResetDrawLayersGlobals();
            ASSERT_TRUE(RedrawMap());
            EXPECT_EQ(kept, MapBuffer->Image());
            settle();
        }
    }
    draw_raster::SetWideRowsForTests(true);
}

// The same for the lines and sides layers: a whole pass met a second time keeps the pixels it
// writes, and the redraws after it write those, while the layers' entries, the line types, the
// view and the zoom stay; entries of a thin, a wide solid and a wide dashed type, two of
// different types a location, those at the view's edges cut. After any change the pass draws its
// entries again, and every view equals a redraw with nothing kept; the canvas's pen ends where
// the entries leave it.
TEST_F(DrawLayers, ARedrawWritesTheLinePixelsKeptTillWhatTheyCameFromChanges)
{
    MakeTerrainSet(1, 1, {20, 40}, 4, SheetLook::Solid);
    MakeMap(30, 25);   // larger than the view: the entries at its edges are cut
    const int symbols = AddLayer(LayerSymbols);
    for (int h = 0; h < MapData.MapHexCount; ++h) MapLayers[std::size_t(symbols)].HexSymbolLists[std::size_t(h)] = {h % 3};
    const int thin = AddLineDef(0x2050A0, 1, {1, 1}), solid = AddLineDef(0xC08020, 1, {5, 8});
    const int dashed = AddLineDef(0x0000C0, 4, {3, 4});
    const int sides = AddLayer(LayerHexSides), lines = AddLayer(LayerHexLines);
    auto lineLists = [&]() -> LineEntryLists& { return MapLayers[std::size_t(lines)].HexLineLists; };
    auto sideLists = [&]() -> SideEntryLists& { return MapLayers[std::size_t(sides)].HexSideLists; };
    for (int h = 0; h < MapData.MapHexCount; ++h) {
        lineLists()[std::size_t(h)] = {{std::uint8_t(solid), 0x11, 0x80}, {std::uint8_t(h % 2 ? thin : dashed), 0x04, 0x20}};
        sideLists()[std::size_t(h)] = {{std::uint8_t(dashed), 0x04}, {std::uint8_t(solid), 0x03}};
    }
    const int inView = 2 * MapData.MapCols + 3;
    // kept: how many of the two layers write the pixels they kept.
    struct Change {
        const char* what;
        std::function<void()> apply;
        int kept;
    };
    const std::vector<Change> changes = {
        {"nothing", [] {}, 2},
        {"a line entry's bits", [&] { lineLists()[std::size_t(inView)][0].MaskA = 0x02; }, 1},
        {"nothing again", [] {}, 2},
        {"a side entry added", [&] { sideLists()[std::size_t(inView)].push_back({std::uint8_t(thin), 0x40}); }, 1},
        {"a line type's colour", [&] { LineDefs[std::size_t(solid)].LineColour ^= 0x303030; }, 0},
        {"a line type's width", [&] {
             std::int32_t& w = LineDefs[std::size_t(dashed)].LineWidths[0];
             w = w == 3 ? 2 : 3;
         }, 0},
        {"the lines layer replaced", [&] {
             layer_struct other = MapLayers[std::size_t(lines)];
             other.HexLineLists[std::size_t(inView)] = {{std::uint8_t(thin), 0xFF, 0xFF}};
             MapLayers[std::size_t(lines)] = other;
         }, 1},
        {"the view", [] { ViewTopLeftHex = 2 * MapData.MapCols + 2; }, 0},
        {"the zoom", [] {
             ZoomLevel = 1;
             MakeView(300, 200);
         }, 0},
    };
    // Rows sixteen (the pixels kept as groups), eight and four pixels at a time (as runs).
    for (const int lanes : {16, 8, 4}) {
        if (!draw_raster::SetRowBitsLanesForTests(lanes)) continue;   // not a way this processor has
        ZoomLevel = 0;
        MakeView(200, 150);
        ViewTopLeftHex = 0;
        ASSERT_TRUE(RedrawMap());
        ASSERT_TRUE(RedrawMap());
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(lanes) + " at a time");
            c.apply();
            const std::int64_t used = LinePassesKeptUsed();
            ASSERT_TRUE(RedrawMap());
            EXPECT_EQ(LinePassesKeptUsed() - used, c.kept);
            const QImage kept = MapBuffer->Image().copy();
            const TCanvas* canvas = MapBuffer->Canvas();
            const QPoint pen = canvas->PenPos();
            const TColor colour = canvas->Pen.Color;
            const int width = canvas->Pen.Width;
            ResetDrawLayersGlobals();
            ASSERT_TRUE(RedrawMap());
            EXPECT_EQ(kept, MapBuffer->Image());
            EXPECT_EQ(pen, canvas->PenPos());
            EXPECT_EQ(colour, canvas->Pen.Color);
            EXPECT_EQ(width, canvas->Pen.Width);
            ASSERT_TRUE(RedrawMap());   // met again: the next redraw writes what it keeps
        }
    }
    draw_raster::SetRowBitsLanesForTests(0);
}

// Scrolling over a map with a text in every location keeps the stamps of every text in view
// and drops those that left it: a whole redraw after many scroll steps makes no stamp, and what
// the stamps take stays near their budget.
TEST_F(TextFromGlyphs, TheStampsOfTheViewStayWhileScrolling)
{
    MakeTerrainSet(1, 0, {20, 40}, 1);
    MakeMap(120, 120);
    MakeView(200, 150);
    const int slot = AddLayer(LayerText);
    TextInEveryLocation(slot, "Wy", {8, 8}, {8, 8});
    ClearTextStampCache();
    ViewTopLeftHex = 0;
    ASSERT_TRUE(RedrawMap());
    const std::int64_t view = TextEntryStampBytes(), budget = 3 * view;
    SetTextEntryBudgetForTests(budget);
    std::int64_t most = 0;
    bool dropped = false;
    std::size_t count = TextEntryStampCount();
    for (int s = 0; s < 40; ++s) {
        ASSERT_TRUE(ScrollViewRight(1));
        if (s % 2) {
            ASSERT_TRUE(ScrollViewDown(1));
        }
        most = std::max(most, TextEntryStampBytes());
        dropped = dropped || TextEntryStampCount() < count;
        count = TextEntryStampCount();
    }
    EXPECT_TRUE(dropped);
    EXPECT_LE(most, budget + budget / 4 + view / 4);
    const std::int64_t made = TextEntryStampsMade(true) + TextEntryStampsMade(false);
    ASSERT_TRUE(RedrawMap());
    EXPECT_EQ(TextEntryStampsMade(true) + TextEntryStampsMade(false), made);
    SetTextEntryBudgetForTests(0);
    ClearTextStampCache();
}

}  // namespace
