#include "view/Draw_layers.h"

#include "core/Layer_store.h"
#include "symbols/Legacy_symbol_sets.h"
#include "symbols/Symbol_sets.h"
#include "view/Draw_raster.h"
#include "view/Render_links.h"
#include "view/Renderer.h"
#include "state/View_state.h"


#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The symbol's cell at the current slot: false when the symbol or its cell lists do not reach it.
bool SymbolCellAt(const symbol_data& set, int s, int& L, int& T)
{
    if (s < 0 || s >= int(set.Symbols.size())) return false;
    const symbol_data_struct& sym = set.Symbols[s];
    if (ZoomLevel < 0 || ZoomLevel >= int(sym.Left.size()) || ZoomLevel >= int(sym.Top.size())) return false;
    L = sym.Left[ZoomLevel];
    T = sym.Top[ZoomLevel];
    return true;
}

void DrawSymbolCell(int s, int x, int y)
{
    if (TerrainSymbolSets.empty() || !MapBuffer) return;
    const symbol_data& set = TerrainSymbolSets[0];
    int L, T;
    if (!SymbolCellAt(set, s, L, T)) return;
    if (ZoomLevel >= int(set.Sheets.size()) || ZoomLevel >= int(set.CellSizes.size())) return;
    const unit_symbol_struct& sheet = set.Sheets[ZoomLevel];
    if (!sheet.Sheet) return;
    const int c = set.CellSizes[ZoomLevel];
    draw_raster::MaskedSymbolBlit(MapBuffer, x, y, c, c, sheet.Sheet, sheet.Mask, L, T);
}

// Line colour, pen style and width of a type at the current slot; false when it is not drawn.
bool LineTypeLook(int t, TColor& colour, int& style, int& width)
{
    if (t < 0 || t >= int(LineDefs.size())) return false;
    const linedefs_struct& d = LineDefs[t];
    if (ZoomLevel < 0 || ZoomLevel >= int(d.LineWidths.size())) return false;
    colour = TColor(d.LineColour);
    style = d.PenStyle;
    width = d.LineWidths[ZoomLevel];
    return style != 0 && width != 0;
}

// Line types are drawn at most this wide (the widths of the older line-type records are bytes);
// the stored widths keep their values.
constexpr int kMaxDrawnLineWidth = 255;

// DrawCanvasLine for several segments of one look, with the canvas set up once.
void DrawCanvasLines(const draw_raster::LineSeg* segs, int n, TColor colour, int style, int w)
{
    if (style == 0 || w == 0 || !MapBuffer || n <= 0) return;
    w = std::min(w, kMaxDrawnLineWidth);
    TCanvas* cv = MapBuffer->Canvas();
    cv->Brush.Color = clBlack;
    cv->Brush.Style = bsClear;
    cv->Pen.Color = colour;
    cv->Pen.Width = w;
    switch (style) {
    case 1: cv->Pen.Style = psSolid; break;
    case 2: cv->Pen.Style = psDot; break;
    case 3: cv->Pen.Style = psDashDot; break;
    case 4: cv->Pen.Style = psDash; break;
    case 5: cv->Pen.Style = psDashDotDot; break;
    default: break;
    }
    if (w == 1 || style == 1) {
        draw_raster::CanvasLines(MapBuffer, segs, n);
        return;
    }
    // A patterned line wider than one pixel: w one-pixel lines side by side, at the offsets
    // 0, 1, .., h - 1 and then -1, .., -h2 (along y for a horizontal line, else along x). A copy
    // that lies wholly outside the buffer is left out: it would write nothing.
    cv->Pen.Width = 1;
    const int h = w / 2, h2 = h + (w % 2);
    const std::int64_t W = MapBuffer->Width(), H = MapBuffer->Height();
    static std::vector<draw_raster::LineSeg> copies;
    copies.clear();
    for (int q = 0; q < n; ++q) {
        const draw_raster::LineSeg& l = segs[q];
        const bool horizontal = (l.y1 == l.y2) && (l.x1 != l.x2);
        const std::int64_t x0 = std::min(l.x1, l.x2), x1 = std::max(l.x1, l.x2);
        const std::int64_t y0 = std::min(l.y1, l.y2), y1 = std::max(l.y1, l.y2);
        auto copy = [&](int off) {
            if (horizontal) {
                if (x1 < 0 || x0 >= W || y0 + off < 0 || y0 + off >= H) return;
                copies.push_back({l.x1, l.y1 + off, l.x2, l.y2 + off});
            } else {
                if (y1 < 0 || y0 >= H || x1 + off < 0 || x0 + off >= W) return;
                copies.push_back({l.x1 + off, l.y1, l.x2 + off, l.y2});
            }
        };
        for (int k = 0; k < h; ++k) copy(k);
        for (int k = 1; k <= h2; ++k) copy(-k);
    }
    draw_raster::CanvasLines(MapBuffer, copies.data(), int(copies.size()));
}

// The sheet, mask and cell size of the current zoom slot; false when nothing can be drawn.
bool CurrentSheet(const TBitmap*& sheet, const TBitmap*& mask, int& cell)
{
    if (TerrainSymbolSets.empty() || !MapBuffer) return false;
    const symbol_data& set = TerrainSymbolSets[0];
    if (ZoomLevel < 0 || ZoomLevel >= int(set.Sheets.size()) || ZoomLevel >= int(set.CellSizes.size())) return false;
    sheet = set.Sheets[ZoomLevel].Sheet;
    mask = set.Sheets[ZoomLevel].Mask;
    cell = set.CellSizes[ZoomLevel];
    return sheet != nullptr;
}

// The list the symbol layers gather their copies in, emptied (its room kept from pass to pass).
std::vector<draw_raster::SymbolCopy>& CopiesScratch()
{
    static std::vector<draw_raster::SymbolCopy> copies;
    copies.clear();
    return copies;
}

// Whether some line type draws at the current slot (else a lines or sides layer draws nothing).
bool AnyLineTypeDrawn()
{
    for (int t = 0; t < int(LineDefs.size()); ++t) {
        TColor colour;
        int style, w;
        if (LineTypeLook(t, colour, style, w)) return true;
    }
    return false;
}

}  // namespace

void DrawSymbolsLayer(int slot, const std::vector<std::int32_t>& hexes)
{
    if (slot < 0 || slot >= int(MapLayers.size())) return;
    const TBitmap *sheet, *mask;
    int c;
    if (!CurrentSheet(sheet, mask, c)) return;
    const std::vector<symbol_data_struct>& symbols = TerrainSymbolSets[0].Symbols;
    const int count = int(symbols.size()), z = ZoomLevel;
    const std::vector<map_ter_sym_struct>& lists = MapLayers[slot].HexSymbolLists;
    const int n = int(lists.size());
    std::vector<draw_raster::SymbolCopy>& copies = CopiesScratch();
    for (const int h : hexes) {
        if (h >= n) continue;
        for (const std::int32_t s : lists[std::size_t(h)]) {
            if (s < 0 || s >= count) continue;
            const symbol_data_struct& sym = symbols[std::size_t(s)];
            if (z >= int(sym.Left.size()) || z >= int(sym.Top.size())) continue;
            copies.push_back({HexViewX[h], HexViewY[h], sym.Left[z], sym.Top[z]});
        }
    }
    draw_raster::MaskedSymbolBlits(MapBuffer, c, c, sheet, mask, copies.data(), int(copies.size()));
}

void DrawGridLayer(int slot, const std::vector<std::int32_t>& hexes)
{
    if (slot < 0 || slot >= int(MapLayers.size()) || MissingSheetFlag) return;
    const int s = MapLayers[slot].GridSymbol;
    const TBitmap *sheet, *mask;
    int c, L, T;
    if (s < 0 || !CurrentSheet(sheet, mask, c) || !SymbolCellAt(TerrainSymbolSets[0], s, L, T)) return;
    std::vector<draw_raster::SymbolCopy>& copies = CopiesScratch();
    for (const int h : hexes) copies.push_back({HexViewX[h], HexViewY[h], L, T});
    draw_raster::MaskedSymbolBlits(MapBuffer, c, c, sheet, mask, copies.data(), int(copies.size()));
}

void DrawTerrainSymbol(int s, int x, int y) { DrawSymbolCell(s, x, y); }

void DrawGridOverlaySymbol(int s, int x, int y)
{
    if (MissingSheetFlag) return;
    DrawSymbolCell(s, x, y);
}

void DrawLayerHexLines(int slot, int h, int x, int y)
{
    if (slot < 0 || slot >= int(MapLayers.size())) return;
    const layer_struct& L = MapLayers[slot];
    if (h < 0 || h >= int(L.HexLineLists.size())) return;
    const map_hexline_type_struct& list = L.HexLineLists[h];
    if (list.empty()) return;
    if (x == -1 || y == -1)
        if (GetHexViewPos(h, false, x, y) == -1) return;
    for (const hxline_struct& e : list) DrawHexLine(x, y, e.LineType, e.MaskA, e.MaskB);
}

void DrawLayerHexSides(int slot, int h, int x, int y)
{
    if (slot < 0 || slot >= int(MapLayers.size())) return;
    const layer_struct& L = MapLayers[slot];
    if (h < 0 || h >= int(L.HexSideLists.size())) return;
    const map_hexside_type_struct& list = L.HexSideLists[h];
    if (list.empty()) return;
    if (x == -1 || y == -1)
        if (GetHexViewPos(h, false, x, y) == -1) return;
    for (const hxside_struct& e : list)
        if (e.SideBits != 0) DrawHexSides(x, y, e.SideType, e.SideBits);
}

namespace {

// The segments of one hex-line entry at (x, y) into segs (room for 16); their count.
int HexLineSegs(int x, int y, std::uint8_t A, std::uint8_t B, draw_raster::LineSeg* segs)
{
    if (A == 0 && B == 0) return 0;
    if (TerrainSymbolSets.empty()) return 0;
    const symbol_data& set = TerrainSymbolSets[0];
    if (ZoomLevel < 0 || ZoomLevel >= int(set.CellSizes.size())) return 0;
    const int c = set.CellSizes[ZoomLevel];
    const int cx = x + c / 2, cy = y + c / 2;
    const bool haveLayout = ZoomLevel < int(ZoomSideLayout.size());
    auto P = [&](int k, int& px, int& py) {   // k = 1 .. 12
        const SidePoint& p = ZoomSideLayout[ZoomLevel].Points[k - 1];
        px = x + p.x;
        py = y + p.y;
    };
    int n = 0;
    auto seg = [&](int ex, int ey) { segs[n++] = {cx, cy, ex, ey}; };
    auto segP = [&](int k) {
        if (!haveLayout) return;
        int px, py;
        P(k, px, py);
        seg(px, py);
    };
    if (A & 0x01) seg(cx, y);
    if (A & 0x02) segP(1);
    if (A & 0x04) segP(2);
    if (A & 0x08) segP(3);
    if (A & 0x10) seg(x + c, cy);
    if (A & 0x20) segP(4);
    if (A & 0x40) segP(5);
    if (A & 0x80) segP(6);
    if (B & 0x80) seg(cx, y + c);
    if (B & 0x01) segP(12);
    if (B & 0x02) segP(11);
    if (B & 0x04) segP(10);
    if (B & 0x08) seg(x, cy);
    if (B & 0x10) segP(9);
    if (B & 0x20) segP(8);
    if (B & 0x40) segP(7);
    return n;
}

// The segments of one hex-side entry at (x, y) into segs (room for 8); their count.
int HexSideSegs(int x, int y, std::uint8_t bits, draw_raster::LineSeg* segs)
{
    if (TerrainSymbolSets.empty()) return 0;
    const symbol_data& set = TerrainSymbolSets[0];
    if (ZoomLevel < 0 || ZoomLevel >= int(set.CellSizes.size())) return 0;
    const int c = set.CellSizes[ZoomLevel];
    const int sX = (ZoomLevel < int(HexStepX.size())) ? HexStepX[ZoomLevel] : c;
    const int sY = (ZoomLevel < int(HexStepY.size())) ? HexStepY[ZoomLevel] : c;
    const bool square = LegacySetOption == 0 && set.HexShaped == 0;
    int n = 0;
    auto line = [&](int x1, int y1, int x2, int y2) { segs[n++] = {x1, y1, x2, y2}; };
    if (bits & 0x01) {
        if (square) line(x, y + c / 2, x, y + c);
        else line(x, y + sY / 2 + 1, x + c / 5, y + sY);
    }
    if (bits & 0x02) {
        if (square) line(x, y + c / 2, x, y);
        else line(x, y + sY / 2, x + c / 5, y);
    }
    if (bits & 0x04) {
        if (square) line(x, y, x + c, y);
        else line(x + c / 5, y, set.HexShaped == 0 ? x + c : x + (4 * c) / 5, y);
    }
    if (bits & 0x08) {
        if (square) line(x, y + c, x + c / 2, y + c);
        else line(x, y + (4 * c) / 5, x + sX / 2, y + c);
    }
    if (bits & 0x10) {
        if (square) line(x, y, x, y + c);
        else line(x, y + c / 5, x, y + (4 * c) / 5);
    }
    if (bits & 0x20) {
        if (square) line(x, y, x + c / 2, y);
        else line(x, y + c / 5, x + sX / 2, y);
    }
    if (bits & 0x40) line(x, y, x, y + c);
    if (bits & 0x80) line(x, y, x + c, y);
    return n;
}

// Segments of consecutive entries of one look drawn together, in their order.
class LineBatch {
public:
    ~LineBatch() { Flush(); }
    // Room for `n` more segments of the look; the entries before of another look are drawn.
    draw_raster::LineSeg* Room(TColor colour, int style, int w, int n)
    {
        if (!segs_.empty() && (colour != colour_ || style != style_ || w != w_)) Flush();
        colour_ = colour;
        style_ = style;
        w_ = w;
        const std::size_t at = segs_.size();
        segs_.resize(at + std::size_t(n));
        return segs_.data() + at;
    }
    // Keeps `used` of the `n` segments of the last Room.
    void Keep(int n, int used) { segs_.resize(segs_.size() - std::size_t(n - used)); }
    void Flush()
    {
        if (!segs_.empty()) DrawCanvasLines(segs_.data(), int(segs_.size()), colour_, style_, w_);
        segs_.clear();
    }

private:
    std::vector<draw_raster::LineSeg> segs_;
    TColor colour_ = 0;
    int style_ = 0, w_ = 0;
};

}  // namespace

void DrawHexLine(int x, int y, int t, std::uint8_t A, std::uint8_t B)
{
    TColor colour;
    int style, w;
    if (!LineTypeLook(t, colour, style, w)) return;
    draw_raster::LineSeg segs[16];
    DrawCanvasLines(segs, HexLineSegs(x, y, A, B, segs), colour, style, w);
}

void DrawHexSides(int x, int y, int t, std::uint8_t bits)
{
    TColor colour;
    int style, w;
    if (!LineTypeLook(t, colour, style, w)) return;
    draw_raster::LineSeg segs[8];
    DrawCanvasLines(segs, HexSideSegs(x, y, bits, segs), colour, style, w);
}

namespace {

// The entries of a lines or sides layer at the locations, in order: typeOf(entry) gives an
// entry's line type (-1: nothing drawn), segsOf(entry, x, y, segs) its segments (at most room).
template <class Lists, class TypeOf, class SegsOf>
void DrawLineEntries(const Lists& lists, const std::vector<std::int32_t>& hexes, int room, TypeOf typeOf, SegsOf segsOf)
{
    if (!AnyLineTypeDrawn()) return;
    const int n = int(lists.size());
    LineBatch batch;
    for (const int h : hexes) {
        if (h >= n) continue;
        for (const auto& e : lists[std::size_t(h)]) {
            TColor colour;
            int style, w;
            if (!LineTypeLook(typeOf(e), colour, style, w)) continue;
            draw_raster::LineSeg* segs = batch.Room(colour, style, w, room);
            batch.Keep(room, segsOf(e, HexViewX[h], HexViewY[h], segs));
        }
    }
}

}  // namespace

void DrawHexLinesLayer(int slot, const std::vector<std::int32_t>& hexes)
{
    if (slot < 0 || slot >= int(MapLayers.size())) return;
    DrawLineEntries(
        MapLayers[slot].HexLineLists, hexes, 16, [](const hxline_struct& e) { return int(e.LineType); },
        [](const hxline_struct& e, int x, int y, draw_raster::LineSeg* segs) { return HexLineSegs(x, y, e.MaskA, e.MaskB, segs); });
}

void DrawHexSidesLayer(int slot, const std::vector<std::int32_t>& hexes)
{
    if (slot < 0 || slot >= int(MapLayers.size())) return;
    DrawLineEntries(
        MapLayers[slot].HexSideLists, hexes, 8,
        [](const hxside_struct& e) { return e.SideBits != 0 ? int(e.SideType) : -1; },
        [](const hxside_struct& e, int x, int y, draw_raster::LineSeg* segs) { return HexSideSegs(x, y, e.SideBits, segs); });
}

void DrawCanvasLine(int x1, int y1, int x2, int y2, TColor colour, int style, int w)
{
    const draw_raster::LineSeg seg{x1, y1, x2, y2};
    DrawCanvasLines(&seg, 1, colour, style, w);
}

void ResetDrawLayersGlobals()
{
    SketchHandleSize = 8;
    ClearTextStampCache();
    draw_raster::ClearRasterCaches();
}
