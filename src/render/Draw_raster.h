// Fast paths of the drawing pass that give the same pixels as the canvas operations they stand
// for (renderer only).
#pragma once

#include "platform/Graphics.h"

#include <cstdint>
#include <vector>


namespace draw_raster {

// dst (x, y, w, h) := (dst AND mask) OR sheet over the source cell at (sx, sy): the two copies
// CopyRect(cmSrcAnd, mask) and CopyRect(cmSrcPaint, sheet) in one pass over the rows. Without
// a mask the sheet's pure black pixels are left out (the mask the sheet would get).
void MaskedSymbolBlit(TBitmap* dst, int x, int y, int w, int h, const TBitmap* sheet,
                      const TBitmap* mask, int sx, int sy);

// One cell copy of MaskedSymbolBlits: to (x, y) from the sheet's cell at (sx, sy).
struct SymbolCopy {
    int x, y, sx, sy;
};
// MaskedSymbolBlit for each copy in turn, all of one w x h cell size from one sheet and mask.
void MaskedSymbolBlits(TBitmap* dst, int w, int h, const TBitmap* sheet, const TBitmap* mask,
                       const SymbolCopy* copies, int n);

// CopyRect from src's s to dst's d in the copy mode given, the canvas's own mode kept.
void CanvasCopy(TBitmap* dst, const TRect& d, const TBitmap* src, const TRect& s, TCopyMode mode);
// MoveTo(x1, y1) + LineTo(x2, y2) with the bitmap canvas's current pen and brush.
void CanvasLine(TBitmap* dst, int x1, int y1, int x2, int y2);
// One line segment (a plain record: arrays of it need no clearing).
struct LineSeg {
    int x1, y1, x2, y2;
};
// The same for each segment in turn (the pen position ends at the last end point).
void CanvasLines(TBitmap* dst, const LineSeg* segs, int n);
// CanvasLines with a one-pixel pen of the colour and style and a clear brush, leaving the
// canvas as it is; false (nothing drawn) when dst's rows cannot be written directly.
bool ThinLines(TBitmap* dst, TColor colour, TPenStyle style, const LineSeg* segs, int n);

// The pixels (x, y) that ThinLines draws for the segments, in drawing order, where each segment
// lies wholly inside the target (the same segment draws the same pixels wherever it lies).
void ThinLinePixels(TPenStyle style, const LineSeg* segs, int n, std::vector<QPoint>& out);
// The same for a solid pen `width` (2 .. 255) pixels wide; false (some pixels left out) when a
// segment is too long for its pixels to be kept.
bool WideLinePixels(int width, const LineSeg* segs, int n, std::vector<QPoint>& out);

// The drawing pass into dst begins and ends: meanwhile the fast paths find dst's rows once (the
// pass is dst's only writer) and keep the last symbol sheet's rows. With `keep`, only the pixels
// inside those rectangles are kept after the pass: symbol copies may leave out the rest.
void BeginPass(TBitmap* dst, const std::vector<TRect>* keep = nullptr);
// A pass into dst that writes nothing outside `clip`: every fast path clips to it, and so must
// every other drawing made during it (WritableRect). False (no pass) when dst's rows cannot be
// written directly.
bool BeginClippedPass(TBitmap* dst, const TRect& clip);
// Ends the pass (a fill still waiting is made first).
void EndPass();
// The pass under way (a whole pass that keeps every pixel) fills the rectangle of its target
// with the colour, as a fill made now would, but row by row just before its symbol copies reach
// the rows; FinishFill fills the rows still waiting. Every drawing into the target other than
// the symbol copies must come after FinishFill. False (nothing waits) for another pass: the
// caller fills the rectangle itself.
bool FillAhead(const TRect& r, QRgb colour);
void FinishFill();
// How many times a waiting fill left out the inside of a lattice of symbol copies whose pixels
// all ignore what lies under them (they write every pixel of it): for tests.
std::int64_t FillsLeftOut();
// The pass under way throws away every pixel of the rectangle (it lies outside the rectangles
// the pass keeps); false outside a pass and for a pass that keeps all.
bool MissesKept(const TRect& r);
// No pass is under way, or the one under way keeps every pixel it writes.
bool KeepsAll();
// The RGB32 rows of dst (its pass values during a pass); false for another pixel format.
bool TargetRows(TBitmap* dst, uchar*& bits, int& W, int& H, qsizetype& bpl);
// The part of dst a drawing may write: the clip of a clipped pass into it, else all of it.
TRect WritableRect(const TBitmap* dst);

void ClearRasterCaches();

// The pixels of `rows` rows of 32 from (x, y) whose bits are set in rowBits (bit i of a row: pixel
// x + i) set to the colour, sixteen at a time under a mask where the processor can, else eight at
// a time where it can, else one by one; false (nothing written) while tests turn the wide rows
// off. With `columns`, as many columns of 32 side by side, the rows of column k at rowBits + k *
// rows. Every pixel written lies inside dst's rows (the caller sees to it); `end` is one past the
// buffer's last byte (no pixel at or past it is read or written).
bool FillRowBits(uchar* bits, qsizetype bpl, const uchar* end, int x, int y, const std::uint32_t* rowBits, int rows,
                 QRgb colour, int columns = 1);
// One FillRowBits of a list.
struct RowBitsWrite {
    const std::uint32_t* rowBits;
    int x, y;
    std::int16_t rows, columns;
    QRgb colour;
};
// The writes one after another, as FillRowBits writes each; false (nothing written) where it
// writes nothing. With `fetchAhead`, the row bits and rows of the writes a few further on are
// fetched meanwhile (without: the writes' row bits lie one after another and their rows were
// just written).
bool FillRowBitsList(uchar* bits, qsizetype bpl, const uchar* end, const RowBitsWrite* writes, std::size_t n,
                     bool fetchAhead = true);

// Up to sixteen pixels of one row: the one `offset` pixels from a corner (rows apart by the
// buffer's stride) and the fifteen after it, those whose bits are set (bit i: offset + i).
struct PixelGroup {
    std::int32_t offset;
    std::uint16_t bits;
};
// The processor writes a group of pixels at once, under its bits (tests may turn it off).
bool PixelGroupsWritable();
// The groups' pixels from `corner` set to the colour, a group at a time where
// PixelGroupsWritable (else one by one). Every pixel written lies inside the buffer's rows
// (the caller sees to it).
void FillPixelGroups(QRgb* corner, const PixelGroup* groups, std::size_t n, QRgb colour);
// A PixelGroup with its own colour, by its index in a table of colours.
struct ColouredGroup {
    std::int32_t offset;
    std::uint16_t bits, colour;
};
// The same for groups each of its own colour, colours[group.colour]; `end` is one past the
// buffer's last pixel (a group's pixels lie before it, as do its rows' in the stride).
void FillColouredGroups(QRgb* corner, const ColouredGroup* groups, std::size_t n, const QRgb* colours,
                        const QRgb* end);

// A run of `len` (>= 1) pixels of one row, from the one `offset` pixels from a corner, of its
// own colour, by its index in a table of colours.
struct ColouredRun {
    std::int32_t offset;
    std::uint16_t len, colour;
};
// The runs' pixels from `corner` set to colours[run.colour], one run after another (the last
// over a pixel decides it): a run's first and last pixels by two stores that overlap, so that a
// short run takes no loop, sixteen, eight or four pixels at a time as the processor can (tests
// may ask for another way: SetRowBitsLanesForTests). Every pixel written lies inside the
// buffer's rows (the caller sees to it); no pixel outside the runs is read or written.
void FillColouredRuns(QRgb* corner, const ColouredRun* runs, std::size_t n, const QRgb* colours);

// The pixels x0..x1-1 of rows y0..y1-1 set to the colour, sixteen at a time where the processor
// can. The rectangle lies inside the rows (the caller sees to it).
void FillRect32(uchar* bits, qsizetype bpl, int x0, int x1, int y0, int y1, QRgb colour);

// Tests: whole symbol cells are written sixteen pixels at a time where the processor can (on),
// or four at a time everywhere (off); off, no row bits are written either (FillRowBits).
void SetWideRowsForTests(bool on);
// Tests: row bits written 16, 8 or 1 pixels at a time (0: the most the processor can); false
// when the processor cannot write them that way (they are then written one by one). 8 has the
// rows written as where there are no sixteen-pixel masks: coloured groups and runs and the
// rectangles eight at a time (false where the processor cannot), the symbol cells as without
// the wide rows (those 8 to 32 pixels wide eight at a time); 4 as where there are no eight-pixel
// stores either (runs and cells four at a time);
// 1 everything one by one or by plain words.
bool SetRowBitsLanesForTests(int lanes);
// Tests and benchmarks: every path is chosen as on a processor without sixteen-pixel masks
// (AVX-512), the eight-pixel ones where it has AVX2: SetRowBitsLanesForTests(8); off, (0).
void ActWithoutSixteenPixelMasks(bool on);

}  // namespace draw_raster
