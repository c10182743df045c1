/*
 * Pixel routines for the symbol editor, working on TBitmap canvases and the shared editor state.
 * The colour helpers keep pure black, which the sheets treat as see-through, out of painted
 * colours. The grid routines pick a whole-number magnification, centre the grid and map grid
 * pixels back to cells. PaintEditGrid enlarges the view and then ANDs in the line overlay made by
 * BuildGridOverlayBitmap with the same m. The tool routines draw, spray, fill, grab, paste and
 * print text. The undo routines keep a bounded stack of 24-bit copies in SymEditUndoBitmaps,
 * pushed before an edit and copied or popped back onto the canvas.
 */
#include "symedit/Symbol_edit_tools.h"

#include "platform/Random.h"
#include "core/Symbol_editor_state.h"
#include "platform/Bitmap_routines.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Alpha is forced to opaque so that colours compare by RGB alone.
QRgb Rgb(TColor c) { return TColorToQRgb(c) | 0xFF000000u; }

bool Usable(const TBitmap* b) { return b && !b->Empty(); }

}  // namespace

// ---- colours -------------------------------------------------------------------------------------

TColor NoPureBlack(TColor colour) { return colour == 0 ? SymEditReplaceColor : colour; }

// Moves the low byte one step down, or up from 0 to 1, so the result always differs from the
// input. For example 0x00102030 becomes 0x0010202F, and 0 becomes 1, which is no longer pure
// black.
TColor NudgedRed(TColor colour)
{
    const TColor red = colour & 0xFFu;
    return (colour & ~0xFFu) | (red == 0 ? 1u : red - 1u);
}

void NudgeColourPixels(TBitmap* bitmap, TColor colour) { ReplacePixelColour(bitmap, colour, NudgedRed(colour)); }

void ReplacePixelColour(TBitmap* bitmap, TColor oldColour, TColor newColour)
{
    // Nothing is done for an empty bitmap or when the colours are equal.
    if (!Usable(bitmap) || oldColour == newColour) return;
    if (bitmap->PixelFormat() != pf24bit && bitmap->PixelFormat() != pf32bit) bitmap->SetPixelFormat(pf24bit);
    const QRgb from = Rgb(oldColour), to = Rgb(newColour);
    for (int y = 0; y < bitmap->Height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(bitmap->ScanLine(y));
        for (int x = 0; x < bitmap->Width(); ++x)
            if ((row[x] | 0xFF000000u) == from) row[x] = to;
    }
}

// ---- the magnified grid --------------------------------------------------------------------------

int FitEditMagnification(int areaWidth, int areaHeight, int w, int h)
{
    // A size that is zero or negative gives 0. For example, an area of 400 x 300 and a symbol of
    // 32 x 24 give min(12, 12) = 12.
    if (w <= 0 || h <= 0) return 0;
    return std::max(0, std::min(areaWidth / w, areaHeight / h));
}

QPoint CentredGridOrigin(int areaWidth, int areaHeight, int gridWidth, int gridHeight)
{
    // When the grid is larger than the area, the origin goes negative.
    return QPoint((areaWidth - gridWidth) / 2, (areaHeight - gridHeight) / 2);
}

QPoint GridPixelToCell(int X, int Y, int m)
{
    if (m <= 0) return QPoint(0, 0);
    // Division truncates, so with m = 8 the grid pixel (17, 5) is cell (2, 0).
    return QPoint(X / m, Y / m);
}

void BuildGridOverlayBitmap(std::unique_ptr<TBitmap>& overlay, int width, int height, int m)
{
    // The 1-bit overlay is white with black lines on rows and columns 0, m, 2m and so on. With m =
    // 8 and a width of 64, there are lines at x = 0 .. 56 but none at the right edge.
    RecreateBitmap(overlay, std::max(width, 0), std::max(height, 0), 1);
    if (!Usable(overlay.get()) || m <= 0) return;
    TCanvas* c = overlay->Canvas();
    c->Brush.Color = clWhite;
    c->Brush.Style = bsSolid;
    c->FillRect(Rect(0, 0, width, height));
    for (int y = 0; y < height; y += m)
        for (int x = 0; x < width; ++x) c->SetPixel(x, y, clBlack);
    for (int x = 0; x < width; x += m)
        for (int y = 0; y < height; ++y) c->SetPixel(x, y, clBlack);
}

void PaintEditGrid(const TBitmap* view, TBitmap* grid, int m, const TBitmap* overlay)
{
    if (!Usable(view) || !Usable(grid) || m <= 0) return;
    // Each grid pixel copies the view pixel at (x / m, y / m), clipped to the smaller of the grid
    // and m times the view.
    const int gw = std::min(grid->Width(), view->Width() * m);
    const int gh = std::min(grid->Height(), view->Height() * m);
    QImage src = view->Image().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < gh; ++y) {
        auto* out = reinterpret_cast<QRgb*>(grid->ScanLine(y));
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y / m));
        for (int x = 0; x < gw; ++x) out[x] = in[x / m] | 0xFF000000u;
    }
    if (overlay && !overlay->Empty()) {
        TCanvas* c = grid->Canvas();
        // AND leaves pixels under the white overlay unchanged and turns pixels under a line black.
        // The copy mode is set back afterwards.
        c->CopyMode = cmSrcAnd;
        const TRect r = Rect(0, 0, std::min(grid->Width(), overlay->Width()), std::min(grid->Height(), overlay->Height()));
        c->CopyRect(r, overlay->Canvas(), r);
        c->CopyMode = cmSrcCopy;
    }
}

void ApplyHexMask(TBitmap* canvas, const TBitmap* mask)
{
    if (!Usable(canvas) || !Usable(mask)) return;
    TCanvas* c = canvas->Canvas();
    const TRect r = Rect(0, 0, canvas->Width(), canvas->Height());
    // AND with the hex mask, which is white inside and black outside, turns everything outside the
    // cell pure black and so see-through.
    c->CopyMode = cmSrcAnd;
    c->CopyRect(r, mask->Canvas(), r);
    c->CopyMode = cmSrcCopy;
}

// ---- tools ---------------------------------------------------------------------------------------

TPenStyle PenStyleOfIndex(int index)
{
    // Indices outside 1 .. 4 give a solid pen.
    switch (index) {
    case 1: return psDash;
    case 2: return psDot;
    case 3: return psDashDot;
    case 4: return psClear;
    default: return psSolid;
    }
}

TBrushStyle BrushStyleOfIndex(int index)
{
    // Indices outside 1 .. 7 give a solid brush.
    switch (index) {
    case 1: return bsClear;
    case 2: return bsBDiagonal;   // rising from left to right
    case 3: return bsFDiagonal;   // falling from left to right
    case 4: return bsCross;
    case 5: return bsDiagCross;
    case 6: return bsHorizontal;
    case 7: return bsVertical;
    default: return bsSolid;
    }
}

void DrawToolShapeOn(TBitmap* canvas, int tool, int x1, int y1, int x2, int y2, TColor current)
{
    if (!Usable(canvas)) return;
    TCanvas* c = canvas->Canvas();
    switch (tool) {
    case SymToolDraw:
        // A one-pixel line sets just (x2, y2), because a line leaves its last pixel out.
        c->MoveTo(x2, y2);
        c->LineTo(x2 + 1, y2 + 1);
        break;
    case SymToolRectangle:
    case SymToolSelect:
        // Shapes use the pen and brush the caller has already set on the canvas.
        c->Rectangle(x1, y1, x2, y2);
        break;
    case SymToolEllipse:
        c->Ellipse(x1, y1, x2, y2);
        break;
    case SymToolLine:
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
        // The end pixel is painted because LineTo leaves it out.
        c->SetPixel(x2, y2, current);
        break;
    default:
        break;
    }
}

void SprayOn(TBitmap* canvas, int x, int y, int size, int flow, TColor colour)
{
    if (!Usable(canvas)) return;
    // The square spans x - r to x + r - 1, clipped to the bitmap. Size 0 or 1 still gives r = 1,
    // which is a 2 x 2 square.
    const int r = std::max(size / 2, 1);
    const int f = flow * 10;
    const int x0 = std::max(x - r, 0), x1 = std::min(x + r, canvas->Width());
    const int y0 = std::max(y - r, 0), y1 = std::min(y + r, canvas->Height());
    for (int cx = x0; cx < x1; ++cx)
        for (int cy = y0; cy < y1; ++cy)
            if (PlayRandomRaw() % 500 < f) canvas->Canvas()->SetPixel(cx, cy, colour);
}

void FillRegionOn(TBitmap* canvas, int x, int y, TColor colour)
{
    // A point outside the bitmap does nothing.
    if (!Usable(canvas) || x < 0 || y < 0 || x >= canvas->Width() || y >= canvas->Height()) return;
    TCanvas* c = canvas->Canvas();
    const TBrush saved = c->Brush;
    c->Brush.Color = colour;
    c->Brush.Style = bsSolid;
    // The brush bitmap is cleared so that the fill is the plain colour. The caller's brush is
    // restored afterwards.
    c->Brush.Bitmap = nullptr;
    // fsSurface fills the connected area that has the clicked pixel's colour.
    c->FloodFill(x, y, c->Pixel(x, y), fsSurface);
    c->Brush = saved;
}

TRect GrabRegionRect(int sx, int sy, int x, int y)
{
    // The corners are inclusive and can be given in any order. For example, (5, 7) and (2, 3) give
    // left 2, top 3, width 4 and height 5.
    return Bounds(std::min(sx, x), std::min(sy, y), std::abs(x - sx) + 1, std::abs(y - sy) + 1);
}

void GrabRegion(const TBitmap* canvas, const TRect& region, std::unique_ptr<TBitmap>& grab)
{
    // An empty region leaves grab as an empty 24-bit bitmap and copies nothing.
    RecreateBitmap(grab, std::max(region.Width(), 0), std::max(region.Height(), 0), 24);
    if (!Usable(canvas) || !Usable(grab.get())) return;
    grab->Canvas()->CopyRect(Rect(0, 0, region.Width(), region.Height()), canvas->Canvas(), region);
}

void PasteOn(TBitmap* canvas, const TBitmap* grab, int x, int y)
{
    if (!Usable(canvas) || !Usable(grab)) return;
    TCanvas* c = canvas->Canvas();
    const TCopyMode saved = c->CopyMode;
    // The copy mode is forced to plain copy, so a mode left set on the canvas cannot blend the
    // paste. The caller's mode is restored afterwards.
    c->CopyMode = cmSrcCopy;
    c->CopyRect(Bounds(x, y, grab->Width(), grab->Height()), grab->Canvas(), Rect(0, 0, grab->Width(), grab->Height()));
    c->CopyMode = saved;
}

void DrawTextOn(TBitmap* canvas, std::unique_ptr<TBitmap>& textBitmap, const TFont& font, int x, int y, QString text)
{
    if (!Usable(canvas)) return;
    // Empty text is measured as a space, so the text bitmap still gets a line height.
    if (text.isEmpty()) text = QStringLiteral(" ");
    if (!textBitmap) textBitmap = std::make_unique<TBitmap>(1, 1, pf24bit);
    TCanvas* tc = textBitmap->Canvas();
    tc->Font = font;
    const int w = std::max(tc->TextWidth(text), 1), h = std::max(tc->TextHeight(text), 1);
    textBitmap->SetSize(w, h);
    tc->Font = font;
    tc->CopyMode = cmSrcCopy;
    tc->Brush.Style = bsSolid;
    tc->Brush.Bitmap = nullptr;
    // Mask pass: the letter shapes become black on the canvas.
    tc->Brush.Color = clWhite;
    tc->Font.Color = clBlack;
    tc->FillRect(Rect(0, 0, w, h));
    tc->TextOut(0, 0, text);
    TCanvas* c = canvas->Canvas();
    const TCopyMode saved = c->CopyMode;
    c->CopyMode = cmSrcAnd;
    // AND with black letters on white clears the letter pixels on the canvas and keeps everything
    // else.
    c->CopyRect(Rect(x, y, x + w, y + h), tc, Rect(0, 0, w, h));
    // Paint pass: the letters in the font's colour.
    tc->Brush.Color = clBlack;
    tc->Font.Color = font.Color;
    tc->FillRect(Rect(0, 0, w, h));
    tc->TextOut(0, 0, text);
    c->CopyMode = cmSrcPaint;
    // OR with coloured letters on black fills the cleared pixels. Under the black background the
    // canvas stays unchanged, so the text has no box around it.
    c->CopyRect(Rect(x, y, x + w, y + h), tc, Rect(0, 0, w, h));
    c->CopyMode = saved;
}

TFont FontFromQFont(const QFont& font, TColor colour)
{
    TFont f;
    f.Name = font.family();
    // A point size is used when set. Otherwise the pixel size is used, negated. When neither is
    // set, the size is 10.
    f.Size = font.pointSize() > 0 ? font.pointSize() : (font.pixelSize() > 0 ? -font.pixelSize() : 10);
    f.Color = colour;
    f.Style = (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) | (font.underline() ? fsUnderline : 0) |
              (font.strikeOut() ? fsStrikeOut : 0);
    return f;
}

// ---- undo snapshots ------------------------------------------------------------------------------

void PushUndoSnapshot(const TBitmap* source)
{
    if (!source) return;
    // The copy is always 24-bit and opaque, and is kept even when the source is empty.
    auto copy = std::make_unique<TBitmap>(std::max(source->Width(), 0), std::max(source->Height(), 0), pf24bit);
    copy->Transparent = false;
    if (!source->Empty() && !copy->Empty())
        copy->Canvas()->CopyRect(Rect(0, 0, source->Width(), source->Height()), source->Canvas(),
                                 Rect(0, 0, source->Width(), source->Height()));
    // The oldest snapshots are dropped first to keep the stack within MaxSymEditUndoSnapshots.
    while (static_cast<int>(SymEditUndoBitmaps.size()) >= MaxSymEditUndoSnapshots)
        SymEditUndoBitmaps.erase(SymEditUndoBitmaps.begin());
    SymEditUndoBitmaps.push_back(std::move(copy));
}

bool CopyLastSnapshotTo(TBitmap* canvas)
{
    // Returns false when there is no snapshot or no canvas. The snapshot stays on the stack, and
    // only the canvas-sized area is copied.
    if (SymEditUndoBitmaps.empty() || !SymEditUndoBitmaps.back() || !canvas) return false;
    const TBitmap* snap = SymEditUndoBitmaps.back().get();
    TCanvas* c = canvas->Canvas();
    const TCopyMode saved = c->CopyMode;
    c->CopyMode = cmSrcCopy;
    c->CopyRect(Rect(0, 0, canvas->Width(), canvas->Height()), snap->Canvas(), Rect(0, 0, canvas->Width(), canvas->Height()));
    c->CopyMode = saved;
    return true;
}

bool PopUndoSnapshotTo(TBitmap* canvas)
{
    // A failed copy leaves the stack as it was.
    if (!CopyLastSnapshotTo(canvas)) return false;
    SymEditUndoBitmaps.pop_back();
    return true;
}

void ClearUndoSnapshots()
{
    SymEditUndoBitmaps.clear();
}
