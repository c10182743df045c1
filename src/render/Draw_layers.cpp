#include "render/Draw_layers.h"

#include "core/Layer_store.h"
#include "symbols/Legacy_symbol_sets.h"
#include "symbols/Symbol_sets.h"
#include "render/Draw_raster.h"
#include "render/Render_links.h"
#include "render/Renderer.h"
#include "state/View_state.h"


#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

void DrawSymbolCell(TBitmap* dst, int s, int x, int y)
{
    if (TerrainSymbolSets.empty() || !dst) return;
    const symbol_data& set = TerrainSymbolSets[0];
    int L, T;
    if (!SymbolCellAt(set, s, L, T)) return;
    if (ZoomLevel >= int(set.Sheets.size()) || ZoomLevel >= int(set.CellSizes.size())) return;
    const unit_symbol_struct& sheet = set.Sheets[ZoomLevel];
    if (!sheet.Sheet) return;
    const int c = set.CellSizes[ZoomLevel];
    draw_raster::MaskedSymbolBlit(dst, x, y, c, c, sheet.Sheet.get(), sheet.Mask.get(), L, T);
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

// A patterned line wider than one pixel is drawn as w one-pixel lines side by side, at the
// offsets 0, 1, .., h - 1 and then -1, .., -h2 (along y for a horizontal line, else along x):
// those copies of the segments appended to out; with `cull`, a copy that lies wholly outside
// the target is left out (it would write nothing).
void SideBySide(const TBitmap* dst, const draw_raster::LineSeg* segs, int n, int w, bool cull,
                std::vector<draw_raster::LineSeg>& out)
{
    const int h = w / 2, h2 = h + (w % 2);
    const std::int64_t W = dst ? dst->Width() : 0, H = dst ? dst->Height() : 0;
    for (int q = 0; q < n; ++q) {
        const draw_raster::LineSeg& l = segs[q];
        const bool horizontal = (l.y1 == l.y2) && (l.x1 != l.x2);
        const std::int64_t x0 = std::min(l.x1, l.x2), x1 = std::max(l.x1, l.x2);
        const std::int64_t y0 = std::min(l.y1, l.y2), y1 = std::max(l.y1, l.y2);
        auto copy = [&](int off) {
            if (horizontal) {
                if (cull && (x1 < 0 || x0 >= W || y0 + off < 0 || y0 + off >= H)) return;
                out.push_back({l.x1, l.y1 + off, l.x2, l.y2 + off});
            } else {
                if (cull && (y1 < 0 || y0 >= H || x1 + off < 0 || x0 + off >= W)) return;
                out.push_back({l.x1 + off, l.y1, l.x2 + off, l.y2});
            }
        };
        for (int k = 0; k < h; ++k) copy(k);
        for (int k = 1; k <= h2; ++k) copy(-k);
    }
}

// The scratch lists of the layer drawers, emptied; kept in the caches' record (below), so that
// their room stays from pass to pass and counts in its bytes.
std::vector<draw_raster::LineSeg>& SideBySideScratch();   // a wide patterned line's thin copies
std::vector<draw_raster::LineSeg>& PenCheckScratch();     // the copies looked at by PatternedMovesPen
std::vector<draw_raster::SymbolCopy>& CopiesScratch();   // the copies a symbols layer gathers

// DrawCanvasLine for several segments of one look, with the canvas set up once.
void DrawCanvasLines(TBitmap* dst, const draw_raster::LineSeg* segs, int n, TColor colour, int style, int w)
{
    if (style == 0 || w == 0 || !dst || n <= 0) return;
    w = std::min(w, kMaxDrawnLineWidth);
    TCanvas* cv = dst->Canvas();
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
        draw_raster::CanvasLines(dst, segs, n);
        return;
    }
    // A patterned line wider than one pixel: one-pixel lines side by side.
    cv->Pen.Width = 1;
    std::vector<draw_raster::LineSeg>& copies = SideBySideScratch();
    SideBySide(dst, segs, n, w, true, copies);
    draw_raster::CanvasLines(dst, copies.data(), int(copies.size()));
}

// The sheet, mask and cell size of the current zoom slot; false when nothing can be drawn.
bool CurrentSheet(const TBitmap* dst, const TBitmap*& sheet, const TBitmap*& mask, int& cell)
{
    if (TerrainSymbolSets.empty() || !dst) return false;
    const symbol_data& set = TerrainSymbolSets[0];
    if (ZoomLevel < 0 || ZoomLevel >= int(set.Sheets.size()) || ZoomLevel >= int(set.CellSizes.size())) return false;
    sheet = set.Sheets[ZoomLevel].Sheet.get();
    mask = set.Sheets[ZoomLevel].Mask.get();
    cell = set.CellSizes[ZoomLevel];
    return sheet != nullptr;
}


// A location's entries lie apart from the next one's in memory: the pass asks for those of the
// location kAhead places further on while it draws the current one.
constexpr std::size_t kAhead = 8;

template <class Lists>
inline void PrefetchEntries(const Lists& lists, const std::vector<std::int32_t>& hexes, std::size_t i)
{
    if (i + kAhead >= hexes.size()) return;
    const std::size_t h = std::size_t(hexes[i + kAhead]);
    if (h < lists.size()) __builtin_prefetch(lists[h].data());
}

}  // namespace

bool PassLocations::Take(const std::vector<std::int32_t>& from)
{
    rows = cols = 0;
    // The lists keep their size from pass to pass (a pass of the view's size fills as many):
    // emptied only when nothing is taken, else each entry written.
    auto none = [this] {
        xs.clear();
        ys.clear();
        first.clear();
        return false;
    };
    const int mc = MapData.MapCols, n = int(from.size());
    if (n == 0 || mc <= 0 || from[0] < 0) return none();
    const int t = from[0];
    int c = 1;
    while (c < n && t % mc + c < mc && from[std::size_t(c)] == t + c) ++c;
    if (n % c != 0) return none();
    const int r = n / c;
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j)
            if (from[std::size_t(i * c + j)] != t + i * mc + j) return none();
    top = t;
    rows = r;
    cols = c;
    mapCols = mc;
    xs.resize(from.size());
    ys.resize(from.size());
    if (first.size() != from.size() + 1) first.clear();   // each entry written by the layer
    // A row of the block lies in one stretch of the pixel lists.
    const std::size_t rowBytes = std::size_t(c) * sizeof(std::int32_t);
    for (int i = 0; i < r; ++i) {
        const std::size_t h = std::size_t(t) + std::size_t(i) * std::size_t(mc), k = std::size_t(i) * std::size_t(c);
        std::memcpy(xs.data() + k, HexViewX.data() + h, rowBytes);
        std::memcpy(ys.data() + k, HexViewY.data() + h, rowBytes);
    }
    return true;
}

std::int64_t ViewPixels() { return std::int64_t(std::max(ViewWidthPx, 1)) * std::max(ViewHeightPx, 1); }

bool PassLocations::Same(const std::vector<std::int32_t>& other) const
{
    if (rows == 0 || other.size() != xs.size() || mapCols != MapData.MapCols) return false;
    // Row by row: the row's locations follow one another in the map, as do their pixels.
    const std::size_t n = std::size_t(cols);
    for (int i = 0; i < rows; ++i) {
        const std::size_t k = std::size_t(i) * n, h = std::size_t(top + i * mapCols);
        const std::int32_t* const o = other.data() + k;
        std::int32_t differ = 0;
        for (std::size_t j = 0; j < n; ++j) differ |= o[j] ^ std::int32_t(h + j);
        if (differ != 0 || !std::equal(xs.begin() + std::ptrdiff_t(k), xs.begin() + std::ptrdiff_t(k + n), HexViewX.begin() + std::ptrdiff_t(h)) ||
            !std::equal(ys.begin() + std::ptrdiff_t(k), ys.begin() + std::ptrdiff_t(k + n), HexViewY.begin() + std::ptrdiff_t(h)))
            return false;
    }
    return true;
}

bool MovedPassRuns(const PassLocations& kept, const PassLocations& now, std::vector<PassRun>& runs, int& dx, int& dy)
{
    runs.clear();
    if (kept.rows == 0 || now.rows == 0 || kept.mapCols != now.mapCols || kept.first.size() != kept.Count() + 1)
        return false;
    const int mc = now.mapCols;
    const int kr0 = kept.top / mc, kc0 = kept.top % mc, nr0 = now.top / mc, nc0 = now.top % mc;
    bool shared = false;
    auto add = [&runs](int b, int e, int from) {
        if (b >= e) return;
        if (!runs.empty()) {
            PassRun& last = runs.back();
            if (last.end == b && ((from < 0 && last.from < 0) || (from >= 0 && last.from >= 0 && last.from + (b - last.begin) == from))) {
                last.end = e;
                return;
            }
        }
        runs.push_back({b, e, from});
    };
    for (int r = 0; r < now.rows; ++r) {
        const int i = r * now.cols, kr = nr0 + r - kr0;
        // The columns of this row the kept block has too: [lo, hi) of now's.
        int lo = 0, hi = 0;
        if (kr >= 0 && kr < kept.rows) {
            lo = std::clamp(kc0 - nc0, 0, now.cols);
            hi = std::clamp(kc0 + kept.cols - nc0, lo, now.cols);
        }
        add(i, i + lo, -1);
        if (lo < hi) {
            // The shared columns in stretches at the one shift and stretches not at it.
            const int k0 = kr * kept.cols + nc0 + lo - kc0, m = hi - lo;
            const std::int32_t *const nx = now.xs.data() + i + lo, *const ny = now.ys.data() + i + lo;
            const std::int32_t *const kx = kept.xs.data() + k0, *const ky = kept.ys.data() + k0;
            if (!shared) {
                dx = nx[0] - kx[0];
                dy = ny[0] - ky[0];
                shared = true;
            }
            for (int c = 0; c < m;) {
                int b = c;
                while (c < m && nx[c] == kx[c] + dx && ny[c] == ky[c] + dy) ++c;
                add(i + lo + b, i + lo + c, k0 + b);
                b = c;
                while (c < m && (nx[c] != kx[c] + dx || ny[c] != ky[c] + dy)) ++c;
                add(i + lo + b, i + lo + c, -1);
            }
        }
        add(i + hi, i + now.cols, -1);
    }
    return shared;
}

namespace {

// A symbol's cell at the zoom slot.
struct SymbolCell {
    int sx = 0, sy = 0;
    bool has = false;   // false: the symbol's cell lists do not reach the slot
    bool operator==(const SymbolCell&) const = default;
};

// The copies a symbols layer's last pass made, with what they were made from: a pass of the same
// locations at the same pixels, while the layer's lists keep their revision and the symbols
// their cells, makes the same copies, and a pass over a view moved by whole locations the same
// ones, shifted, for the locations the two share (the view's only, within a bound per pixel of
// it).
struct KeptCopies {
    int slot = -1;
    std::uint64_t revision = 0;
    std::vector<SymbolCell> cells;
    PassLocations locations;
    std::vector<draw_raster::SymbolCopy> copies;
};
constexpr std::size_t kKeptCopies = 4;
constexpr std::int64_t kKeptCopyBytesPerViewPixel = 2;

std::int64_t KeptBytes(std::size_t copies, std::size_t locations)
{
    return std::int64_t(copies * sizeof(draw_raster::SymbolCopy) + 3 * locations * sizeof(std::int32_t));
}

// How each line type draws at the current slot, looked up once per layer.
struct LineLook {
    bool drawn = false;
    TColor colour = 0;
    int style = 0, w = 0;
    bool thin = false;   // a one-pixel pen of a known style (thinStyle)
    TPenStyle thinStyle = psSolid;
    QRgb rgb = 0;        // the colour as the buffer's pixels hold it
    // The entries are written as their pixels (ThinEntries): a thin pen, or a wider one
    // (pixelWidth, as drawn), solid or of a known pattern (thinStyle).
    bool pixels = false;
    int pixelWidth = 1;
    bool patterned = false;   // wider than a pixel and patterned: drawn as thin copies side by side
    bool operator==(const LineLook&) const = default;
};

// The pixels of the thin line and side entries found so far (with ThinEntries, below).
struct ThinEntryTables;
struct ThinEntryTablesFree {
    void operator()(ThinEntryTables* t) const;
};
std::int64_t ThinEntryTablesBytes(const ThinEntryTables* t);

// The lines and sides layers' last whole passes (with KeptLinePass, below).
struct KeptLinePasses;
struct KeptLinePassesFree {
    void operator()(KeptLinePasses* k) const;
};
std::int64_t KeptLinePassesBytes(const KeptLinePasses* k);

// What the layer drawers keep from pass to pass, with its reset (ResetDrawLayersGlobals): the
// copies of the kKeptCopies symbols layers passed last, all of them together within
// kKeptCopyBytesPerViewPixel bytes per pixel of the view; the thin entries' pixels (two
// tables of ThinEntryTables::kSlots entries, each entry's pixels those of one cell's segments);
// and the kKeptLinePasses lines and sides layer passes met last, within kKeptLineBytesPerViewPixel
// bytes per pixel of the view all together.
struct DrawLayersCaches {
    std::vector<KeptCopies> keptCopies;   // the layers passed last at the back
    std::int64_t copiesKeptUsed = 0;      // tests: how many passes drew kept copies
    std::int64_t copiesMovedUsed = 0;     // tests: how many passes drew kept copies shifted
    // The pass under way: its locations and runs against the kept pass (room kept from pass to pass).
    PassLocations now;
    std::vector<PassRun> runs;
    std::unique_ptr<ThinEntryTables, ThinEntryTablesFree> thinEntries;   // made when first needed
    std::unique_ptr<KeptLinePasses, KeptLinePassesFree> keptLines;       // made when first needed
    std::int64_t linePassesKeptUsed = 0;   // tests: how many lines or sides passes wrote kept pixels
    // Scratch lists of a pass, their room kept from pass to pass.
    std::vector<draw_raster::LineSeg> sideBySide, penCheck, batchSegs;
    std::vector<draw_raster::SymbolCopy> copies;
    std::vector<SymbolCell> symbolCells;
    std::vector<LineLook> lineLooks;
    // The picture a kept line or side pass's pixels are found in (a byte a pixel of the view),
    // its room kept for the next one: fresh pages cost their faults at every pass that keeps.
    std::vector<std::uint8_t> keptPicture;

    std::int64_t HeldBytes() const
    {
        std::int64_t bytes = ThinEntryTablesBytes(thinEntries.get()) + KeptLinePassesBytes(keptLines.get());
        for (const KeptCopies& k : keptCopies) bytes += KeptBytes(k.copies.size(), k.locations.Count());
        bytes += std::int64_t((sideBySide.capacity() + penCheck.capacity() + batchSegs.capacity()) * sizeof(draw_raster::LineSeg) +
                              copies.capacity() * sizeof(draw_raster::SymbolCopy) + symbolCells.capacity() * sizeof(SymbolCell) +
                              lineLooks.capacity() * sizeof(LineLook) + keptPicture.capacity());
        return bytes + std::int64_t((now.xs.capacity() + now.ys.capacity() + now.first.capacity()) * sizeof(std::int32_t) +
                                    runs.capacity() * sizeof(PassRun));
    }
};
DrawLayersCaches g_layers;

template <class T>
std::vector<T>& Emptied(std::vector<T>& v)
{
    v.clear();
    return v;
}
std::vector<draw_raster::LineSeg>& SideBySideScratch() { return Emptied(g_layers.sideBySide); }
std::vector<draw_raster::LineSeg>& PenCheckScratch() { return Emptied(g_layers.penCheck); }
std::vector<draw_raster::SymbolCopy>& CopiesScratch() { return Emptied(g_layers.copies); }

}  // namespace

std::int64_t SymbolCopiesKeptUsed() { return g_layers.copiesKeptUsed; }
std::int64_t SymbolCopiesMovedUsed() { return g_layers.copiesMovedUsed; }

void DrawSymbolsLayer(const RenderPass& pass, int slot, const std::vector<std::int32_t>& hexes)
{
    if (slot < 0 || slot >= int(MapLayers.size())) return;
    const TBitmap *sheet, *mask;
    int c;
    if (!CurrentSheet(pass.target, sheet, mask, c)) return;
    const std::vector<symbol_data_struct>& symbols = TerrainSymbolSets[0].Symbols;
    const int count = int(symbols.size()), z = ZoomLevel;
    // Each symbol's cell at the slot, found once per layer.
    std::vector<SymbolCell>& cells = g_layers.symbolCells;
    cells.assign(symbols.size(), SymbolCell{});
    for (int s = 0; s < count; ++s) {
        const symbol_data_struct& sym = symbols[std::size_t(s)];
        if (z < int(sym.Left.size()) && z < int(sym.Top.size())) cells[std::size_t(s)] = {sym.Left[z], sym.Top[z], true};
    }
    const SymbolLists& symbolLists = std::as_const(MapLayers[std::size_t(slot)]).HexSymbolLists;
    // Only a pass that keeps every pixel is kept (a clipped pass's locations are a strip's).
    const bool whole = draw_raster::KeepsAll();
    const KeptCopies* moved = nullptr;   // the layer's kept pass over another view
    if (whole)
        for (const KeptCopies& k : g_layers.keptCopies)
            if (k.slot == slot && k.revision == symbolLists.Revision() && k.cells == cells) {
                if (k.locations.Same(hexes)) {
                    ++g_layers.copiesKeptUsed;
                    draw_raster::MaskedSymbolBlits(pass.target, c, c, sheet, mask, k.copies.data(), int(k.copies.size()));
                    return;
                }
                moved = &k;
            }
    const std::vector<map_ter_sym_struct>& lists = symbolLists.Items();
    const int n = int(lists.size());
    std::vector<draw_raster::SymbolCopy>& copies = CopiesScratch();
    // The copies of the locations [b, e) of the list; `first` (when given) gets where each
    // location's copies begin.
    auto find = [&](std::size_t b, std::size_t e, std::uint32_t* first) {
        for (std::size_t i = b; i < e; ++i) {
            PrefetchEntries(lists, hexes, i);
            if (first) first[i] = std::uint32_t(copies.size());
            const int h = hexes[i];
            if (h >= n) continue;
            for (const std::int32_t s : lists[std::size_t(h)]) {
                if (s < 0 || s >= count) continue;
                const SymbolCell& cell = cells[std::size_t(s)];
                if (cell.has) copies.push_back({HexViewX[h], HexViewY[h], cell.sx, cell.sy});
            }
        }
    };
    PassLocations& now = g_layers.now;
    const bool keep = whole && now.Take(hexes);
    if (!keep) {
        find(0, hexes.size(), nullptr);
    } else {
        now.first.resize(hexes.size() + 1);
        std::uint32_t* const first = now.first.data();
        int dx = 0, dy = 0;
        std::vector<PassRun>& runs = g_layers.runs;
        if (moved && MovedPassRuns(moved->locations, now, runs, dx, dy)) {
            // The locations the kept pass shares: its copies, shifted; the others found.
            ++g_layers.copiesMovedUsed;
            for (const PassRun& run : runs) {
                if (run.from < 0) {
                    find(std::size_t(run.begin), std::size_t(run.end), first);
                    continue;
                }
                const std::uint32_t a = moved->locations.FirstItem(std::size_t(run.from));
                const std::uint32_t e = moved->locations.FirstItem(std::size_t(run.from + run.end - run.begin));
                const std::uint32_t base = std::uint32_t(copies.size());
                for (int i = run.begin; i < run.end; ++i)
                    first[i] = base + moved->locations.FirstItem(std::size_t(run.from + i - run.begin)) - a;
                copies.resize(base + (e - a));
                const draw_raster::SymbolCopy* const from = moved->copies.data() + a;
                draw_raster::SymbolCopy* const to = copies.data() + base;
                for (std::uint32_t k = 0; k < e - a; ++k) to[k] = {from[k].x + dx, from[k].y + dy, from[k].sx, from[k].sy};
            }
        } else {
            find(0, hexes.size(), first);
        }
        first[hexes.size()] = std::uint32_t(copies.size());
    }
    draw_raster::MaskedSymbolBlits(pass.target, c, c, sheet, mask, copies.data(), int(copies.size()));
    if (!keep) return;
    // Kept for the next pass, the oldest kept layers making room: all of them together take no
    // more than kKeptCopyBytesPerViewPixel bytes per pixel of the view (a view of many small
    // cells holds many locations).
    auto at = std::find_if(g_layers.keptCopies.begin(), g_layers.keptCopies.end(), [slot](const KeptCopies& k) { return k.slot == slot; });
    // The layer's kept pass gives its room to the new one.
    KeptCopies made;
    if (at != g_layers.keptCopies.end()) {
        made = std::move(*at);
        g_layers.keptCopies.erase(at);
    }
    const std::int64_t budget = kKeptCopyBytesPerViewPixel * ViewPixels();
    const std::int64_t bytes = KeptBytes(copies.size(), hexes.size());
    if (bytes > budget) return;
    std::int64_t held = 0;
    for (const KeptCopies& k : g_layers.keptCopies) held += KeptBytes(k.copies.size(), k.locations.Count());
    while (!g_layers.keptCopies.empty() && (g_layers.keptCopies.size() >= kKeptCopies || held + bytes > budget)) {
        held -= KeptBytes(g_layers.keptCopies.front().copies.size(), g_layers.keptCopies.front().locations.Count());
        g_layers.keptCopies.erase(g_layers.keptCopies.begin());
    }
    made.slot = slot;
    made.revision = symbolLists.Revision();
    made.cells = cells;
    std::swap(made.locations, now);
    // The copies listed take the kept record's place, its room left for the next pass to list into.
    std::swap(made.copies, copies);
    g_layers.keptCopies.push_back(std::move(made));
}

void DrawGridLayer(const RenderPass& pass, int slot, const std::vector<std::int32_t>& hexes)
{
    if (slot < 0 || slot >= int(MapLayers.size()) || MissingSheetFlag) return;
    const int s = MapLayers[slot].GridSymbol;
    const TBitmap *sheet, *mask;
    int c, L, T;
    if (s < 0 || !CurrentSheet(pass.target, sheet, mask, c) || !SymbolCellAt(TerrainSymbolSets[0], s, L, T)) return;
    std::vector<draw_raster::SymbolCopy>& copies = CopiesScratch();
    for (const int h : hexes) copies.push_back({HexViewX[h], HexViewY[h], L, T});
    draw_raster::MaskedSymbolBlits(pass.target, c, c, sheet, mask, copies.data(), int(copies.size()));
}

void DrawTerrainSymbol(const RenderPass& pass, int s, int x, int y) { DrawSymbolCell(pass.target, s, x, y); }

void DrawGridOverlaySymbol(const RenderPass& pass, int s, int x, int y)
{
    if (MissingSheetFlag) return;
    DrawSymbolCell(pass.target, s, x, y);
}

void DrawLayerHexLines(const RenderPass& pass, int slot, int h, int x, int y)
{
    if (slot < 0 || slot >= int(MapLayers.size())) return;
    const layer_struct& L = MapLayers[slot];
    if (h < 0 || h >= int(L.HexLineLists.size())) return;
    const map_hexline_type_struct& list = L.HexLineLists[h];
    if (list.empty()) return;
    if (x == -1 || y == -1)
        if (PassHexViewPos(pass, h, false, x, y) == -1) return;
    for (const hxline_struct& e : list) DrawHexLine(pass, x, y, e.LineType, e.MaskA, e.MaskB);
}

void DrawLayerHexSides(const RenderPass& pass, int slot, int h, int x, int y)
{
    if (slot < 0 || slot >= int(MapLayers.size())) return;
    const layer_struct& L = MapLayers[slot];
    if (h < 0 || h >= int(L.HexSideLists.size())) return;
    const map_hexside_type_struct& list = L.HexSideLists[h];
    if (list.empty()) return;
    if (x == -1 || y == -1)
        if (PassHexViewPos(pass, h, false, x, y) == -1) return;
    for (const hxside_struct& e : list)
        if (e.SideBits != 0) DrawHexSides(pass, x, y, e.SideType, e.SideBits);
}

namespace {

// The segments an entry can draw at the current slot, relative to its cell's top-left corner,
// in the order its bits draw them: found once per layer (or per entry drawn alone), so that a
// location's segments are its cell position added to them.
struct SegShape {
    std::uint8_t inB, bit;   // the bit of the entry's first (A) or second (B) byte that draws it
    draw_raster::LineSeg seg;
};
struct SegShapes {
    int n = 0;
    SegShape s[16];
};

// A hex-line entry's segments: from the cell's centre to an edge or a point of the side layout.
SegShapes HexLineShapes()
{
    SegShapes out;
    if (TerrainSymbolSets.empty()) return out;
    const symbol_data& set = TerrainSymbolSets[0];
    if (ZoomLevel < 0 || ZoomLevel >= int(set.CellSizes.size())) return out;
    const int c = set.CellSizes[ZoomLevel];
    const int cx = c / 2, cy = c / 2;
    const bool haveLayout = ZoomLevel < int(ZoomSideLayout.size());
    auto to = [&](std::uint8_t inB, std::uint8_t bit, int ex, int ey) { out.s[out.n++] = {inB, bit, {cx, cy, ex, ey}}; };
    auto toP = [&](std::uint8_t inB, std::uint8_t bit, int k) {   // k = 1 .. 12
        if (!haveLayout) return;
        const SidePoint& p = ZoomSideLayout[ZoomLevel].Points[k - 1];
        to(inB, bit, p.x, p.y);
    };
    to(0, 0x01, cx, 0);
    toP(0, 0x02, 1);
    toP(0, 0x04, 2);
    toP(0, 0x08, 3);
    to(0, 0x10, c, cy);
    toP(0, 0x20, 4);
    toP(0, 0x40, 5);
    toP(0, 0x80, 6);
    to(1, 0x80, cx, c);
    toP(1, 0x01, 12);
    toP(1, 0x02, 11);
    toP(1, 0x04, 10);
    to(1, 0x08, 0, cy);
    toP(1, 0x10, 9);
    toP(1, 0x20, 8);
    toP(1, 0x40, 7);
    return out;
}

// A hex-side entry's segments, one per bit.
SegShapes HexSideShapes()
{
    SegShapes out;
    if (TerrainSymbolSets.empty()) return out;
    const symbol_data& set = TerrainSymbolSets[0];
    if (ZoomLevel < 0 || ZoomLevel >= int(set.CellSizes.size())) return out;
    const int c = set.CellSizes[ZoomLevel];
    const int sX = (ZoomLevel < int(HexStepX.size())) ? HexStepX[ZoomLevel] : c;
    const int sY = (ZoomLevel < int(HexStepY.size())) ? HexStepY[ZoomLevel] : c;
    const bool square = LegacySetOption == 0 && set.HexShaped == 0;
    auto line = [&](std::uint8_t bit, int x1, int y1, int x2, int y2) { out.s[out.n++] = {0, bit, {x1, y1, x2, y2}}; };
    if (square) line(0x01, 0, c / 2, 0, c);
    else line(0x01, 0, sY / 2 + 1, c / 5, sY);
    if (square) line(0x02, 0, c / 2, 0, 0);
    else line(0x02, 0, sY / 2, c / 5, 0);
    if (square) line(0x04, 0, 0, c, 0);
    else line(0x04, c / 5, 0, set.HexShaped == 0 ? c : (4 * c) / 5, 0);
    if (square) line(0x08, 0, c, c / 2, c);
    else line(0x08, 0, (4 * c) / 5, sX / 2, c);
    if (square) line(0x10, 0, 0, 0, c);
    else line(0x10, 0, c / 5, 0, (4 * c) / 5);
    if (square) line(0x20, 0, 0, c / 2, 0);
    else line(0x20, 0, c / 5, sX / 2, 0);
    line(0x40, 0, 0, 0, c);
    line(0x80, 0, 0, c, 0);
    return out;
}

// The segments of an entry with the bytes (A, B) at (x, y), appended to segs; their count.
int EntrySegs(const SegShapes& shapes, int x, int y, std::uint8_t A, std::uint8_t B, draw_raster::LineSeg* segs)
{
    int n = 0;
    for (int k = 0; k < shapes.n; ++k) {
        const SegShape& e = shapes.s[k];
        if (((e.inB ? B : A) & e.bit) == 0) continue;
        segs[n++] = {x + e.seg.x1, y + e.seg.y1, x + e.seg.x2, y + e.seg.y2};
    }
    return n;
}


const std::vector<LineLook>& LineLooksNow()
{
    std::vector<LineLook>& looks = g_layers.lineLooks;
    looks.assign(LineDefs.size(), LineLook{});
    for (int t = 0; t < int(looks.size()); ++t) {
        LineLook& k = looks[std::size_t(t)];
        k.drawn = LineTypeLook(t, k.colour, k.style, k.w);
        const TPenStyle styles[] = {psSolid, psDot, psDashDot, psDash, psDashDotDot};
        k.thin = k.drawn && k.w == 1 && k.style >= 1 && k.style <= 5;
        if (k.drawn && k.style >= 1 && k.style <= 5) k.thinStyle = styles[k.style - 1];
        k.rgb = TColorToQRgb(k.colour) | 0xFF000000u;
        k.pixels = k.drawn && k.style >= 1 && k.style <= 5;
        k.pixelWidth = k.thin ? 1 : std::min(k.w, kMaxDrawnLineWidth);
        k.patterned = k.pixels && k.pixelWidth > 1 && k.style != 1;
    }
    return looks;
}

// Segments of consecutive entries of one look drawn together, in their order.
class LineBatch {
public:
    explicit LineBatch(TBitmap* dst) : dst_(dst), segs_(g_layers.batchSegs) { segs_.clear(); }
    ~LineBatch() { Flush(true); }
    // Room for `n` more segments of the look; the entries before of another look are drawn.
    draw_raster::LineSeg* Room(const LineLook& look, int n)
    {
        if (!segs_.empty() && &look != look_) Flush(false);
        look_ = &look;
        const std::size_t at = segs_.size();
        segs_.resize(at + std::size_t(n));
        return segs_.data() + at;
    }
    // Keeps `used` of the `n` segments of the last Room.
    void Keep(int n, int used) { segs_.resize(segs_.size() - std::size_t(n - used)); }
    // The last batch sets the canvas's pen and position as drawing each batch with the canvas
    // would leave them; thin ones before it are drawn without the canvas.
    void Flush(bool last)
    {
        if (segs_.empty()) return;
        const int n = int(segs_.size());
        if (last || !look_->thin || !draw_raster::ThinLines(dst_, look_->colour, look_->thinStyle, segs_.data(), n))
            DrawCanvasLines(dst_, segs_.data(), n, look_->colour, look_->style, look_->w);
        segs_.clear();
    }

private:
    TBitmap* dst_;
    std::vector<draw_raster::LineSeg>& segs_;   // the caches' list: its room kept from layer to layer
    const LineLook* look_ = nullptr;
};

}  // namespace

void DrawHexLine(const RenderPass& pass, int x, int y, int t, std::uint8_t A, std::uint8_t B)
{
    TColor colour;
    int style, w;
    if (!LineTypeLook(t, colour, style, w)) return;
    draw_raster::LineSeg segs[16];
    DrawCanvasLines(pass.target, segs, EntrySegs(HexLineShapes(), x, y, A, B, segs), colour, style, w);
}

void DrawHexSides(const RenderPass& pass, int x, int y, int t, std::uint8_t bits)
{
    TColor colour;
    int style, w;
    if (!LineTypeLook(t, colour, style, w)) return;
    draw_raster::LineSeg segs[8];
    DrawCanvasLines(pass.target, segs, EntrySegs(HexSideShapes(), x, y, bits, 0, segs), colour, style, w);
}

namespace {

// The pixels a thin entry (or one of a wide solid pen) draws, as offsets in the buffer's rows
// from its cell's corner, and their bounds relative to that corner: the same entry of the same
// look draws the same pixels at every location whose cell lies far enough inside the buffer.
struct ThinEntry {
    int key = -1;   // type and bytes
    TPenStyle style = psSolid;
    int width = 1;
    bool usable = true;   // false: a wide segment too long for its pixels to be kept (the canvas draws it)
    int segs = 0;         // the entry's segments (none: the canvas draws nothing for it)
    // The entry's pixels all take its one colour, so they may be written in any order: level
    // runs of several pixels as runs, the others one by one.
    struct Run {
        qsizetype offset;
        int len;
    };
    std::vector<Run> runs;
    std::vector<qsizetype> offsets;
    // The same pixels as groups of up to sixteen of a row, for the processors that write such a
    // group at once (none when an offset does not fit).
    std::vector<draw_raster::PixelGroup> groups;
    // The same pixels by their place from the cell's corner, row by row (for an entry partly
    // outside the part of the buffer that may be written: whole rows are left out at once, and
    // a row's runs cut to its columns): the level runs of the row top + r are
    // rowRuns[rowStarts[r]] up to rowRuns[rowStarts[r + 1]].
    struct RowRun {
        int x, len;
    };
    std::vector<RowRun> rowRuns;
    std::vector<std::uint32_t> rowStarts;
    int left = 0, top = 0, right = -1, bottom = -1;   // inclusive; right < left: no pixel
};
constexpr int kThinRunPixels = 4;

// The entry's pixels at (x, y) inside the columns [l, r) and rows [t, b): f(row, from, to) for
// each level piece of them, the columns from `from` to before `to`.
template <class F>
__attribute__((always_inline)) inline void EachRunInside(const ThinEntry& e, std::int64_t x, std::int64_t y, std::int64_t l,
                                                         std::int64_t t, std::int64_t r, std::int64_t b, F&& f)
{
    if (e.right < e.left) return;
    const std::int64_t first = std::max<std::int64_t>(e.top, t - y), last = std::min<std::int64_t>(e.bottom, b - 1 - y);
    // The rows' columns all inside: no run is cut.
    const bool across = x + e.left >= l && x + e.right < r;
    for (std::int64_t row = first; row <= last; ++row) {
        const std::size_t k = std::size_t(row - e.top);
        const ThinEntry::RowRun* run = e.rowRuns.data() + e.rowStarts[k];
        const ThinEntry::RowRun* const end = e.rowRuns.data() + e.rowStarts[k + 1];
        const std::int64_t py = y + row;
        if (across) {
            for (; run != end; ++run) f(py, x + run->x, x + run->x + run->len);
            continue;
        }
        for (; run != end; ++run) {
            const std::int64_t a = std::max<std::int64_t>(x + run->x, l), z = std::min<std::int64_t>(x + run->x + run->len, r);
            if (a < z) f(py, a, z);
        }
    }
}

// The thin entries of one layer's drawing, found once per type and bytes.
bool SameShapes(const SegShapes& a, const SegShapes& b)
{
    if (a.n != b.n) return false;
    for (int k = 0; k < a.n; ++k) {
        const SegShape &p = a.s[k], &q = b.s[k];
        if (p.inB != q.inB || p.bit != q.bit || p.seg.x1 != q.seg.x1 || p.seg.y1 != q.seg.y1 || p.seg.x2 != q.seg.x2 ||
            p.seg.y2 != q.seg.y2)
            return false;
    }
    return true;
}

// The thin entries found so far, in two tables (of the segment shapes and row stride met last;
// the older one made room in first), kSlots entries each.
struct ThinEntryTables {
    static constexpr std::size_t kSlots = 64;
    struct Kept {
        bool used = false;
        qsizetype bpl = 0;
        SegShapes shapes;
        ThinEntry entries[kSlots];
    };
    Kept kept[2];
    int next = 0;
};

class ThinEntries {
public:
    // The entries found before are kept from layer to layer (a region pass draws few locations
    // per layer) while the segment shapes and the rows' stride stay.
    ThinEntries(TBitmap* dst, const SegShapes& shapes) : dst_(dst)
    {
        usable_ = draw_raster::TargetRows(dst, bits_, W_, H_, bpl_);
        out_ = draw_raster::WritableRect(dst);
        keepsAll_ = draw_raster::KeepsAll();
        groupsWritable_ = draw_raster::PixelGroupsWritable();
        if (!g_layers.thinEntries) g_layers.thinEntries.reset(new ThinEntryTables);
        ThinEntryTables& tables = *g_layers.thinEntries;
        Kept* k = nullptr;
        for (Kept& c : tables.kept)
            if (c.used && c.bpl == bpl_ && SameShapes(c.shapes, shapes)) k = &c;
        if (!k) {
            k = &tables.kept[tables.next];
            tables.next = 1 - tables.next;
            k->used = true;
            k->bpl = bpl_;
            k->shapes = shapes;
            for (ThinEntry& e : k->entries) e.key = -1;
        }
        slots_ = k->entries;
    }
    bool Usable() const { return usable_; }
    const ThinEntry& Of(const SegShapes& shapes, const LineLook& look, int t, std::uint8_t A, std::uint8_t B)
    {
        const int key = t < (1 << 14) ? (t << 16) | (A << 8) | B : -1;
        ThinEntry& e = slots_[key < 0 ? 0 : std::size_t(key * 31 + (key >> 11)) & (kSlots - 1)];
        if (key >= 0 && e.key == key && e.style == look.thinStyle && e.width == look.pixelWidth) return e;
        Make(e, key, shapes, look, A, B);
        return e;
    }
private:
    __attribute__((noinline)) void Make(ThinEntry& e, int key, const SegShapes& shapes, const LineLook& look, std::uint8_t A,
                                        std::uint8_t B)
    {
        e = ThinEntry{};
        e.key = key;
        e.style = look.thinStyle;
        e.width = look.pixelWidth;
        draw_raster::LineSeg segs[16];
        const int n = EntrySegs(shapes, 0, 0, A, B, segs);
        e.segs = n;
        points_.clear();
        if (e.width == 1) {
            draw_raster::ThinLinePixels(look.thinStyle, segs, n, points_);
        } else if (look.thinStyle == psSolid) {
            e.usable = draw_raster::WideLinePixels(e.width, segs, n, points_);
        } else {
            copies_.clear();
            SideBySide(dst_, segs, n, e.width, false, copies_);
            draw_raster::ThinLinePixels(look.thinStyle, copies_.data(), int(copies_.size()), points_);
        }
        if (!e.usable || points_.empty()) return;
        e.left = e.right = points_[0].x();
        e.top = e.bottom = points_[0].y();
        const qsizetype stride = bpl_ / qsizetype(sizeof(QRgb));
        std::sort(points_.begin(), points_.end(), [](const QPoint& a, const QPoint& b) {
            return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
        });
        points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
        for (std::size_t i = 0; i < points_.size();) {
            const QPoint& p = points_[i];
            e.left = std::min(e.left, p.x());
            e.top = std::min(e.top, p.y());
            std::size_t j = i + 1;
            while (j < points_.size() && points_[j].y() == p.y() && points_[j].x() == p.x() + int(j - i)) ++j;
            const int len = int(j - i);
            e.right = std::max(e.right, p.x() + len - 1);
            e.bottom = std::max(e.bottom, p.y());
            if (len >= kThinRunPixels) {
                e.runs.push_back({qsizetype(p.y()) * stride + p.x(), len});
            } else {
                for (int k = 0; k < len; ++k) e.offsets.push_back(qsizetype(p.y()) * stride + p.x() + k);
            }
            // The rows from the first one to this one start here (the points go row by row).
            while (e.rowStarts.size() < std::size_t(p.y() - e.top) + 1) e.rowStarts.push_back(std::uint32_t(e.rowRuns.size()));
            e.rowRuns.push_back({p.x(), len});
            i = j;
        }
        e.rowStarts.push_back(std::uint32_t(e.rowRuns.size()));   // the end of the last row
        for (std::size_t i = 0; i < points_.size();) {
            const QPoint& p = points_[i];
            const qsizetype offset = qsizetype(p.y()) * stride + p.x();
            if (offset < std::numeric_limits<std::int32_t>::min() || offset > std::numeric_limits<std::int32_t>::max()) {
                e.groups.clear();
                break;
            }
            std::uint16_t bits = 0;
            std::size_t j = i;
            for (; j < points_.size() && points_[j].y() == p.y() && points_[j].x() - p.x() < kGroupPixels; ++j)
                bits = std::uint16_t(bits | (1u << (points_[j].x() - p.x())));
            e.groups.push_back({std::int32_t(offset), bits});
            i = j;
        }
        // A group is one write as a pixel is, and the groups are written by a call of their
        // own: a small entry, or few pixels to a group (a thin diagonal), are written one by one.
        if (points_.size() < kGroupMinPixels * e.groups.size() || points_.size() < kGroupsMinEntryPixels) e.groups = {};
    }

public:
    // The corners (x, y) at which all of the entry's pixels lie in the part of the buffer that
    // may be written and are all kept: x0 <= x <= x0 + w, y0 <= y <= y0 + h. False when there
    // are none (or the entry has no pixels).
    bool InsideCorners(const ThinEntry& e, std::int64_t& x0, std::int64_t& y0, std::uint64_t& w, std::uint64_t& h) const
    {
        if (!keepsAll_ || e.right < e.left) return false;
        x0 = std::int64_t(out_.Left) - e.left;
        y0 = std::int64_t(out_.Top) - e.top;
        const std::int64_t x1 = std::int64_t(out_.Right) - 1 - e.right, y1 = std::int64_t(out_.Bottom) - 1 - e.bottom;
        if (x1 < x0 || y1 < y0) return false;
        w = std::uint64_t(x1 - x0);
        h = std::uint64_t(y1 - y0);
        return true;
    }
    // The entry's pixels at a corner InsideCorners gives.
    __attribute__((always_inline)) void WriteInside(const ThinEntry& e, int x, int y, QRgb colour) const
    {
        WriteAll(e, x, y, colour);
    }
    // The entry's pixels at (x, y) that lie in the part of the buffer that may be written (all
    // of it, or the rectangle of a clipped pass), unless the pass throws all of them away: the
    // pixels the canvas draws there for its segments (a segment draws the same pixels wherever
    // it lies, and the canvas leaves out those outside).
    __attribute__((always_inline)) void Write(const ThinEntry& e, int x, int y, const LineLook& look) const
    {
        const std::int64_t l = std::int64_t(x) + e.left, t = std::int64_t(y) + e.top;
        const std::int64_t r = std::int64_t(x) + e.right, b = std::int64_t(y) + e.bottom;   // inclusive
        if (keepsAll_ && e.right >= e.left && l >= out_.Left && t >= out_.Top && r < out_.Right && b < out_.Bottom) {
            // The usual case: all of it inside, all of it kept.
            WriteAll(e, x, y, look.rgb);
            return;
        }
        WriteClipped(e, x, y, look);
    }

private:
    // All of the entry's pixels at (x, y), which lie inside the part that may be written.
    __attribute__((always_inline)) void WriteAll(const ThinEntry& e, int x, int y, QRgb colour) const
    {
        QRgb* const corner = reinterpret_cast<QRgb*>(bits_ + qsizetype(y) * bpl_) + x;
        if (groupsWritable_ && !e.groups.empty()) {
            draw_raster::FillPixelGroups(corner, e.groups.data(), e.groups.size(), colour);
            return;
        }
        for (const ThinEntry::Run& run : e.runs) std::fill_n(corner + run.offset, run.len, colour);
        const qsizetype* o = e.offsets.data();
        const qsizetype* const end = o + e.offsets.size();
        // Four at a time: the stores, not the loop, bound the pace.
        for (; end - o >= 4; o += 4) {
            const qsizetype a = o[0], b = o[1], c = o[2], d = o[3];
            corner[a] = colour;
            corner[b] = colour;
            corner[c] = colour;
            corner[d] = colour;
        }
        for (; o != end; ++o) corner[*o] = colour;
    }
    // The rest of Write: the entry's pixels inside that part and kept.
    __attribute__((noinline)) void WriteClipped(const ThinEntry& e, int x, int y, const LineLook& look) const
    {
        if (e.right < e.left) return;
        const std::int64_t l = std::int64_t(x) + e.left, t = std::int64_t(y) + e.top;
        const std::int64_t r = std::int64_t(x) + e.right, b = std::int64_t(y) + e.bottom;   // inclusive
        if (l >= out_.Right || r < out_.Left || t >= out_.Bottom || b < out_.Top) return;
        if (!keepsAll_ && draw_raster::MissesKept(Rect(x + e.left, y + e.top, x + e.right + 1, y + e.bottom + 1))) return;
        const QRgb colour = look.rgb;
        if (l >= out_.Left && t >= out_.Top && r < out_.Right && b < out_.Bottom) {
            WriteAll(e, x, y, colour);
            return;
        }
        EachRunInside(e, x, y, out_.Left, out_.Top, out_.Right, out_.Bottom, [&](std::int64_t py, std::int64_t a, std::int64_t z) {
            QRgb* const row = reinterpret_cast<QRgb*>(bits_ + qsizetype(py) * bpl_);
            for (std::int64_t px = a; px < z; ++px) row[px] = colour;
        });
    }

private:
    static constexpr std::size_t kSlots = ThinEntryTables::kSlots;
    using Kept = ThinEntryTables::Kept;
    TBitmap* dst_;
    static constexpr int kGroupPixels = 16;
    // The pixels an entry has on the average in a group at least, for its groups to be written.
    static constexpr std::size_t kGroupMinPixels = 2;
    // And the pixels of the entry at least.
    static constexpr std::size_t kGroupsMinEntryPixels = 32;
    bool usable_ = false, keepsAll_ = true, groupsWritable_ = false;
    uchar* bits_ = nullptr;
    int W_ = 0, H_ = 0;
    TRect out_ = Rect(0, 0, 0, 0);
    qsizetype bpl_ = 0;
    ThinEntry* slots_ = nullptr;
    std::vector<QPoint> points_;
    std::vector<draw_raster::LineSeg> copies_;
};

void ThinEntryTablesFree::operator()(ThinEntryTables* t) const { delete t; }

std::int64_t ThinEntryTablesBytes(const ThinEntryTables* t)
{
    if (!t) return 0;
    std::int64_t bytes = std::int64_t(sizeof(ThinEntryTables));
    for (const ThinEntryTables::Kept& k : t->kept)
        for (const ThinEntry& e : k.entries)
            bytes += std::int64_t(e.runs.capacity() * sizeof(ThinEntry::Run) + e.offsets.capacity() * sizeof(qsizetype) +
                                  e.rowRuns.capacity() * sizeof(ThinEntry::RowRun) +
                                  e.rowStarts.capacity() * sizeof(std::uint32_t) +
                                  e.groups.capacity() * sizeof(draw_raster::PixelGroup));
    return bytes;
}

// Drawing the entry at (x, y) with a patterned pen `w` (> 1) pixels wide through the canvas
// keeps a copy of one of its segments, and so moves the pen.
__attribute__((noinline)) bool PatternedMovesPen(const TBitmap* dst, const SegShapes& shapes, int x, int y, std::uint8_t A,
                                                 std::uint8_t B, int w)
{
    draw_raster::LineSeg segs[16];
    std::vector<draw_raster::LineSeg>& copies = PenCheckScratch();
    SideBySide(dst, segs, EntrySegs(shapes, x, y, A, B, segs), w, true, copies);
    return !copies.empty();
}

// An entry drawn at (x, y) (type -1: none).
struct DrawnEntry {
    int t = -1, x = 0, y = 0;
    std::uint8_t A = 0, B = 0;
};
// Where a layer's entries leave the canvas's pen: the entry with segments drawn last when it was
// written as its pixels, and the last such one whose drawing with the canvas ends with the pen
// at one of its segments; movedIsLast: `last` moves the pen (`moved` is then the one before it).
struct PenEnd {
    DrawnEntry last, moved;
    bool movedIsLast = false;
};

// The canvas's pen and position as drawing each entry with the canvas leaves them: the pen
// moved to where the last entry that moves it leaves it (when that is not the last entry: a
// patterned one wholly outside the buffer moves it not), then the last entry drawn once more
// (its one colour over its own pixels changes none of them).
void FinishPen(TBitmap* dst, const std::vector<LineLook>& looks, const SegShapes& shapes, const PenEnd& end)
{
    const DrawnEntry &last = end.last, &moved = end.moved;
    if (!end.movedIsLast && moved.t >= 0) {
        const LineLook& look = looks[std::size_t(moved.t)];
        draw_raster::LineSeg segs[16];
        const int k = EntrySegs(shapes, moved.x, moved.y, moved.A, moved.B, segs);
        std::vector<draw_raster::LineSeg> copies;
        if (look.pixelWidth > 1 && look.thinStyle != psSolid) SideBySide(dst, segs, k, look.pixelWidth, true, copies);
        else copies.assign(segs, segs + k);
        if (!copies.empty()) dst->Canvas()->MoveTo(copies.back().x2, copies.back().y2);
    }
    if (last.t >= 0) {
        const LineLook& look = looks[std::size_t(last.t)];
        draw_raster::LineSeg segs[16];
        DrawCanvasLines(dst, segs, EntrySegs(shapes, last.x, last.y, last.A, last.B, segs), look.colour, look.style, look.w);
    }
}

// A lines or sides entry's type (-1 .. 255) and bytes as one number.
constexpr int EntryKey(int t, std::uint8_t A, std::uint8_t B) { return t * 65536 + A * 256 + B; }

// The type and bytes of a lines or sides entry, found once for the entries after it that have
// the same ones: where all of its pixels lie inside (px non-null), they are written with no more
// look-ups (corners x0 <= x <= x0 + w, y0 <= y <= y0 + h).
struct KnownEntry {
    int key = std::numeric_limits<int>::min();   // type * 65536 + bytes
    const LineLook* look = nullptr;
    const ThinEntry* px = nullptr;
    std::int64_t x0 = 0, y0 = 0;
    std::uint64_t w = 0, h = 0;
};

// The few combinations of type and bytes a layer's entries use (a road and a river in one
// location, a wall on two sides), each known once: entries that alternate between them stay
// on the known path. The oldest makes room for another beyond kSize.
struct KnownEntries {
    static constexpr int kSize = 8;
    KnownEntry e[kSize];
    int n = 0, next = 0;
    bool anyPixels = false;   // some entry is written as its pixels

    const KnownEntry* Find(int key) const
    {
        for (int i = 0; i < n; ++i)
            if (e[i].key == key) return &e[i];
        return nullptr;
    }
    KnownEntry& Add(int key)
    {
        KnownEntry& k = n < kSize ? e[n++] : e[std::exchange(next, (next + 1) % kSize)];
        k = KnownEntry{};
        k.key = key;
        return k;
    }
    // After a look-up of the thin entries (which may remake one): those whose pixels were made
    // again for another entry are forgotten (found again when next met).
    void Check()
    {
        anyPixels = false;
        for (int i = 0; i < n; ++i) {
            KnownEntry& k = e[i];
            if (k.px && k.px->key != k.key) k = KnownEntry{};
            anyPixels = anyPixels || k.px;
        }
    }
};

// The entries from the k-th of the location at[i] on, while each is a known one written as its
// pixels and lies wholly inside: their pixels written (the last of them in lastEntry, lastAt),
// (i, k) left at the first that is not; false when none is left. Apart from the rest of the
// layer's loop, so that what it keeps stays in registers.
template <class List, class TypeOf, class BytesOf>
__attribute__((noinline)) bool WriteKnownRun(const ThinEntries& thin, const KnownEntries& known, const std::int32_t* at,
                                             std::size_t count, const List* listOf, int n, std::size_t& i, std::size_t& k,
                                             const typename List::value_type*& lastEntry, int& lastAt, TypeOf typeOf,
                                             BytesOf bytesOf)
{
    const KnownEntry* last = &known.e[0];   // the entry met last (looked at first)
    const int *const viewX = HexViewX.data(), *const viewY = HexViewY.data();
    const typename List::value_type* written = lastEntry;
    int writtenAt = lastAt;
    std::size_t li = i, lk = k;
    bool stopped = false;
    for (; li < count; ++li, lk = 0) {
        if (lk == 0 && li + kAhead < count) {
            const int later = at[li + kAhead];
            if (later < n) __builtin_prefetch(listOf[later].data());
        }
        const int h = at[li];
        if (h >= n) continue;
        const List& list = listOf[h];
        const std::size_t size = list.size();
        if (lk >= size) continue;
        const int x = viewX[h], y = viewY[h];
        for (; lk < size; ++lk) {
            const auto& e = list[lk];
            std::uint8_t A, B;
            bytesOf(e, A, B);
            const int key = EntryKey(typeOf(e), A, B);
            if (last->key != key) {
                const KnownEntry* found = known.Find(key);
                if (!found) {
                    stopped = true;
                    break;
                }
                last = found;
            }
            if (!last->px || std::uint64_t(std::int64_t(x) - last->x0) > last->w ||
                std::uint64_t(std::int64_t(y) - last->y0) > last->h) {
                stopped = true;
                break;
            }
            thin.WriteInside(*last->px, x, y, last->look->rgb);
            written = &e;
            writtenAt = h;
        }
        if (stopped) break;
    }
    lastEntry = written;
    lastAt = writtenAt;
    i = li;
    k = stopped ? lk : 0;
    return stopped;
}

// The entries of a lines or sides layer at the locations, in order: typeOf(entry) gives an
// entry's line type (-1: nothing drawn), bytesOf(entry, A, B) the bits that pick its segments.
// kPatterned: some look is patterned and wider than a pixel (the loop for the others is spared
// following where such entries leave the pen).
// `end` gets where the entries leave the canvas's pen; `asPixels` is cleared when some entry was
// drawn with the canvas.
template <bool kPatterned, class Lists, class TypeOf, class BytesOf>
void DrawLineEntriesOf(TBitmap* dst, const std::vector<LineLook>& looks, const Lists& lists,
                       const std::vector<std::int32_t>& hexes, const SegShapes& shapes, TypeOf typeOf, BytesOf bytesOf,
                       PenEnd& end, bool& asPixels)
{
    const int n = int(lists.size()), types = int(looks.size());
    ThinEntries thin(dst, shapes);
    DrawnEntry last, moved;
    bool movedIsLast = false;   // `last` moves the pen (`moved` is then the one before it)
    KnownEntries table;
    const KnownEntry none;
    const KnownEntry* known = &none;   // the entry met last
    // The last entry so written, when it is the last one drawn (`last` is then that entry, with
    // movedIsLast): its location and its entry, `last` made from them only when needed.
    int pendingH = -1;
    const typename Lists::value_type::value_type* pendingE = nullptr;
    auto settle = [&] {
        if (!pendingE) return;
        std::uint8_t A, B;
        bytesOf(*pendingE, A, B);
        last = DrawnEntry{typeOf(*pendingE), HexViewX[pendingH], HexViewY[pendingH], A, B};
        movedIsLast = true;
        pendingE = nullptr;
    };
    {
        LineBatch batch(dst);
        bool batched = false;   // the batch may hold segments
        // The lists and places read through pointers found once: the pixels written between
        // could otherwise be taken to change the vectors that hold them.
        const std::int32_t* const at = hexes.data();
        const std::size_t count = hexes.size();
        const auto* const listOf = lists.data();
        const int *const viewX = HexViewX.data(), *const viewY = HexViewY.data();
        std::size_t i = 0, k = 0;   // the next entry: the k-th of the location at[i]
        while (i < count) {
            if (table.anyPixels && !batched &&
                !WriteKnownRun(thin, table, at, count, listOf, n, i, k, pendingE, pendingH, typeOf, bytesOf))
                break;
            if (k == 0 && i + kAhead < count) {
                const int later = at[i + kAhead];
                if (later < n) __builtin_prefetch(listOf[later].data());
            }
            const int h = at[i];
            if (h >= n || k >= listOf[h].size()) {
                ++i;
                k = 0;
                continue;
            }
            const int x = viewX[h], y = viewY[h];
            {
                const auto& e = listOf[h][k++];
                const int t = typeOf(e);
                std::uint8_t A, B;
                bytesOf(e, A, B);
                const int key = EntryKey(t, A, B);
                if (key != known->key) {
                    known = table.Find(key);
                    if (!known) {
                        KnownEntry& made = table.Add(key);
                        if (t >= 0 && t < types) {
                            const LineLook& look = looks[std::size_t(t)];
                            // A patterned wide entry too: one wholly inside draws some pixel,
                            // so drawing it with the canvas would move the pen as a solid one does.
                            if (look.drawn && look.pixels && thin.Usable()) {
                                const ThinEntry& px = thin.Of(shapes, look, t, A, B);
                                table.Check();
                                if (px.usable && thin.InsideCorners(px, made.x0, made.y0, made.w, made.h)) {
                                    made.px = &px;
                                    made.look = &look;
                                    table.anyPixels = true;
                                }
                            }
                        }
                        known = &made;
                    }
                }
                if (known->px && std::uint64_t(std::int64_t(x) - known->x0) <= known->w &&
                    std::uint64_t(std::int64_t(y) - known->y0) <= known->h) {
                    if (batched) {
                        batch.Flush(false);   // what came before it first
                        batched = false;
                    }
                    thin.WriteInside(*known->px, x, y, known->look->rgb);
                    pendingE = &e;
                    pendingH = h;
                    continue;
                }
                settle();
                if (t < 0 || t >= types || !looks[std::size_t(t)].drawn) continue;
                const LineLook& look = looks[std::size_t(t)];
                if (look.pixels && thin.Usable()) {
                    const ThinEntry& px = thin.Of(shapes, look, t, A, B);
                    table.Check();
                    if (px.usable) {
                        batch.Flush(false);   // what came before it first
                        batched = false;
                        thin.Write(px, x, y, look);
                        if (kPatterned && look.patterned) {
                            if (px.segs > 0) {
                                if (movedIsLast) moved = last;   // the one before moved the pen
                                last = DrawnEntry{t, x, y, A, B};
                                movedIsLast = PatternedMovesPen(dst, shapes, x, y, A, B, look.pixelWidth);
                            }
                        } else {
                            last = DrawnEntry{t, x, y, A, B};
                            movedIsLast = true;
                        }
                        continue;
                    }
                }
                last.t = -1;
                moved.t = -1;
                movedIsLast = false;
                asPixels = false;
                draw_raster::LineSeg* segs = batch.Room(look, shapes.n);
                batch.Keep(shapes.n, EntrySegs(shapes, x, y, A, B, segs));
                batched = true;
            }
        }
        settle();
    }
    end.last = last;
    end.moved = moved;
    end.movedIsLast = movedIsLast;
    FinishPen(dst, looks, shapes, end);
}

// A lines or sides layer's whole pass, kept with what it was drawn from: its locations at their
// pixels, the revision of the layer's lists, how the line types draw, the segments' shapes and
// the target's rows. A pass of the same is drawn the same; met a second time, the pixels the pass
// writes are kept too, each pixel once, as the last entry over it leaves it, in runs of one
// colour along a row, and every pass of the same after it writes them instead of its entries.
struct KeptLinePass {
    int slot = -1;
    bool sides = false;
    PassLocations locations;
    std::uint64_t revision = 0;
    std::vector<LineLook> looks;
    SegShapes shapes;
    qsizetype bpl = 0;
    int W = 0, H = 0;
    PenEnd pen;
    bool built = false;      // the pixels are kept
    bool unkeepable = false;   // they cannot be: the pass is drawn as it is
    std::vector<draw_raster::ColouredRun> runs;
    // The runs as groups instead, where the processor writes sixteen pixels under a mask or the
    // runs are many to a group (see KeepLinePixels): one of the two is empty.
    std::vector<draw_raster::ColouredGroup> groups;
    std::vector<QRgb> colours;

    std::int64_t Bytes() const
    {
        return std::int64_t(runs.capacity() * sizeof(draw_raster::ColouredRun) +
                            groups.capacity() * sizeof(draw_raster::ColouredGroup) +
                            colours.capacity() * sizeof(QRgb) + looks.capacity() * sizeof(LineLook) +
                            (locations.xs.capacity() + locations.ys.capacity() + locations.first.capacity()) * sizeof(std::int32_t));
    }
};
struct KeptLinePasses {
    std::vector<KeptLinePass> passes;   // the one met last at the back
};
constexpr std::size_t kKeptLinePasses = 4;
constexpr std::int64_t kKeptLineBytesPerViewPixel = 4;
// A kept pass gives each colour a 16-bit index; the pixels it keeps are numbered by a byte each
// while they are found (0: no entry's).
constexpr std::size_t kKeptLineColours = 255;

void KeptLinePassesFree::operator()(KeptLinePasses* k) const { delete k; }

std::int64_t KeptLinePassesBytes(const KeptLinePasses* k)
{
    if (!k) return 0;
    std::int64_t bytes = std::int64_t(sizeof(KeptLinePasses));
    for (const KeptLinePass& p : k->passes) bytes += std::int64_t(sizeof(KeptLinePass)) + p.Bytes();
    return bytes;
}

// The pass draws into all of dst, keeping every pixel: a pass that may be kept.
bool WholeLinePass(TBitmap* dst, uchar*& bits, int& W, int& H, qsizetype& bpl)
{
    if (!draw_raster::KeepsAll() || !draw_raster::TargetRows(dst, bits, W, H, bpl)) return false;
    const TRect out = draw_raster::WritableRect(dst);
    return out.Left == 0 && out.Top == 0 && out.Right == W && out.Bottom == H &&
           std::int64_t(bpl / qsizetype(sizeof(QRgb))) * H <= std::numeric_limits<std::int32_t>::max();
}

// A kept pass's pixels are found in a picture of a byte per pixel, sixteen at a time.
constexpr std::size_t kPictureGroup = 16;
// Where there are no sixteen-pixel masks, a kept pass whose runs are more than this many to a
// group of its pixels is kept as groups (measured at the smallest scaled slot: 2.6 runs to a
// group, its dotted lines' runs a pixel long, written faster as groups).
constexpr std::size_t kRunsToAGroup = 2;
// The longest run a kept pass keeps (a longer one is kept as several).
constexpr std::size_t kMaxRunPixels = std::numeric_limits<std::uint16_t>::max();

// The picture's pixels of the group's bits at p set to c.
inline void PaintPictureGroup(std::uint8_t* p, std::uint16_t bits, std::uint8_t c)
{
#if defined(__SSE2__)
    const __m128i bit = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m128i spread = _mm_set_epi64x(std::int64_t(0x0101010101010101ull * (bits >> 8)),
                                          std::int64_t(0x0101010101010101ull * (bits & 0xFFu)));
    const __m128i m = _mm_cmpeq_epi8(_mm_and_si128(spread, bit), bit);
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                     _mm_or_si128(_mm_andnot_si128(m, v), _mm_and_si128(m, _mm_set1_epi8(char(c)))));
#else
    for (std::uint32_t b = bits; b != 0; b &= b - 1) p[std::countr_zero(b)] = c;
#endif
}

// For each colour among the first `len` (1 .. 16) pixels of the picture at p (0: none), its
// pixels' bits: found(bits, colour).
template <class Found>
inline void PictureGroupColours(const std::uint8_t* p, int len, Found found)
{
    const std::uint32_t inLen = (1u << len) - 1u;
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    std::uint32_t left = ~std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128()))) & inLen;
    while (left != 0) {
        const std::uint8_t c = p[std::countr_zero(left)];
        const std::uint32_t bits = std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(c))))) & inLen;
        found(std::uint16_t(bits), c);
        left &= ~bits;
    }
#else
    std::uint32_t left = 0;
    for (int k = 0; k < len; ++k)
        if (p[k] != 0) left |= 1u << k;
    while (left != 0) {
        const std::uint8_t c = p[std::countr_zero(left)];
        std::uint32_t bits = 0;
        for (int k = 0; k < len; ++k)
            if (p[k] == c) bits |= 1u << k;
        found(std::uint16_t(bits), c);
        left &= ~bits;
    }
#endif
}

// The runs of one colour number along the picture's row of w pixels at p (0: none):
// found(x, len, colour), in order along the row. The row is read sixteen bytes at a time (a
// group's room lies past the picture's last row).
template <class Found>
inline void PictureRowRuns(const std::uint8_t* p, int w, Found found)
{
    for (int x = 0; x < w;) {
#if defined(__SSE2__)
        // Whole groups of none skipped.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
        const std::uint32_t some = ~std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128()))) & 0xFFFFu;
        if (some == 0) {
            x += int(kPictureGroup);
            continue;
        }
        x += std::countr_zero(some);
        if (x >= w) return;
#else
        if (p[x] == 0) {
            ++x;
            continue;
        }
#endif
        const std::uint8_t c = p[x];
        int e = x + 1;
#if defined(__SSE2__)
        // The run's end sixteen pixels at a time.
        const __m128i same = _mm_set1_epi8(char(c));
        for (;;) {
            const std::uint32_t other =
                ~std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + e)), same))) &
                0xFFFFu;
            if (other != 0) {
                e += std::countr_zero(other);
                break;
            }
            e += int(kPictureGroup);
            if (e >= w) break;
        }
        e = std::min(e, w);
        for (; e - x > int(kMaxRunPixels); x += int(kMaxRunPixels)) found(x, int(kMaxRunPixels), c);
#else
        while (e < w && p[e] == c && e - x < int(kMaxRunPixels)) ++e;
#endif
        found(x, e - x, c);
        x = e;
    }
}

// The pixels the kept pass's entries write, found by drawing them into a picture of colour
// numbers (in the order the pass draws them), then kept by runs or groups; false when they cannot be
// (an entry drawn with the canvas, too many colours, or more than the budget).
template <class Lists, class TypeOf, class BytesOf>
bool KeepLinePixels(KeptLinePass& kept, TBitmap* dst, const Lists& lists, const std::vector<std::int32_t>& hexes,
                    TypeOf typeOf, BytesOf bytesOf, std::int64_t budget)
{
    const int W = kept.W, H = kept.H, n = int(lists.size()), types = int(kept.looks.size());
    const qsizetype stride = kept.bpl / qsizetype(sizeof(QRgb));
    ThinEntries thin(dst, kept.shapes);
    if (!thin.Usable()) return false;
    // The picture's rows as the buffer's (so that an entry's groups fall on it as on the buffer),
    // and a group's room past the last one.
    std::vector<std::uint8_t>& picture = g_layers.keptPicture;
    picture.assign(std::size_t(stride) * std::size_t(H) + kPictureGroup, 0);
    kept.colours.clear();
    std::uint8_t lookColour[256] = {};   // by type: its number in the picture (0: none yet)
    for (const int h : hexes) {
        if (h >= n) continue;
        const int x = HexViewX[std::size_t(h)], y = HexViewY[std::size_t(h)];
        for (const auto& e : lists[std::size_t(h)]) {
            const int t = typeOf(e);
            if (t < 0 || t >= types || !kept.looks[std::size_t(t)].drawn) continue;
            const LineLook& look = kept.looks[std::size_t(t)];
            if (!look.pixels || t > 255) return false;
            std::uint8_t A, B;
            bytesOf(e, A, B);
            const ThinEntry& px = thin.Of(kept.shapes, look, t, A, B);
            if (!px.usable) return false;
            if (lookColour[t] == 0) {
                auto at = std::find(kept.colours.begin(), kept.colours.end(), look.rgb);
                if (at == kept.colours.end()) {
                    if (kept.colours.size() >= kKeptLineColours) return false;
                    at = kept.colours.insert(at, look.rgb);
                }
                lookColour[t] = std::uint8_t(at - kept.colours.begin() + 1);
            }
            const std::uint8_t c = lookColour[t];
            if (px.right < px.left) continue;
            const bool inside = std::int64_t(x) + px.left >= 0 && std::int64_t(x) + px.right < W &&
                                std::int64_t(y) + px.top >= 0 && std::int64_t(y) + px.bottom < H;
            if (inside && !px.groups.empty()) {
                std::uint8_t* const corner = picture.data() + qsizetype(y) * stride + x;
                for (const draw_raster::PixelGroup& g : px.groups) PaintPictureGroup(corner + g.offset, g.bits, c);
                continue;
            }
            EachRunInside(px, x, y, 0, 0, W, H, [&](std::int64_t py, std::int64_t a, std::int64_t z) {
                std::fill(picture.begin() + py * stride + a, picture.begin() + py * stride + z, c);
            });
        }
    }
    // The picture's sixteen-pixel groups of each colour, found straight from it; where a group
    // is one masked store they are kept, elsewhere the runs of one colour are, unless they are
    // many to a group (a dotted or stepped line's runs are a pixel or two long: its groups take
    // fewer writes). The pixels kept are each kept once, so the writes' order does not matter.
    // Both are counted first and the one kept is made in room of its size: a list grown as it is
    // found takes fresh pages at each step, and on a virtual machine their faults cost more than
    // finding the pixels.
    auto eachGroup = [&](auto found) {
        for (int y = 0; y < H; ++y) {
            const std::uint8_t* const row = picture.data() + qsizetype(y) * stride;
            for (int x0 = 0; x0 < W; x0 += int(kPictureGroup))
                PictureGroupColours(row + x0, std::min(int(kPictureGroup), W - x0),
                                    [&](std::uint16_t bits, std::uint8_t c) { found(qsizetype(y) * stride + x0, bits, c); });
        }
    };
    auto eachRun = [&](auto found) {
        for (int y = 0; y < H; ++y) {
            const qsizetype at = qsizetype(y) * stride;
            PictureRowRuns(picture.data() + at, W, [&](int x, int len, std::uint8_t c) { found(at + x, len, c); });
        }
    };
    std::size_t groups = 0, runs = 0;
    eachGroup([&](qsizetype, std::uint16_t, std::uint8_t) { ++groups; });
    const bool masks = draw_raster::PixelGroupsWritable();
    if (!masks) eachRun([&](qsizetype, int, std::uint8_t) { ++runs; });
    const bool byRuns = !masks && runs <= kRunsToAGroup * groups;
    const std::int64_t bytes = std::int64_t(byRuns ? runs * sizeof(draw_raster::ColouredRun) : groups * sizeof(draw_raster::ColouredGroup));
    if (bytes > budget) return false;
    std::vector<draw_raster::ColouredRun>().swap(kept.runs);
    std::vector<draw_raster::ColouredGroup>().swap(kept.groups);
    if (byRuns) {
        kept.runs.reserve(runs);
        eachRun([&](qsizetype at, int len, std::uint8_t c) {
            kept.runs.push_back({std::int32_t(at), std::uint16_t(len), std::uint16_t(c - 1)});
        });
    } else {
        kept.groups.reserve(groups);
        eachGroup([&](qsizetype at, std::uint16_t bits, std::uint8_t c) {
            kept.groups.push_back({std::int32_t(at), bits, std::uint16_t(c - 1)});
        });
    }
    kept.built = kept.Bytes() <= budget;
    return kept.built;
}

// The entries of a lines or sides layer at the locations, in order, written as their pixels
// where they can be (drawn with the canvas where not); a whole pass met before writes the pixels
// it kept.
template <class Lists, class TypeOf, class BytesOf>
void DrawLineEntries(TBitmap* dst, int slot, bool sides, const Lists& lists, const std::vector<std::int32_t>& hexes,
                     const SegShapes& shapes, TypeOf typeOf, BytesOf bytesOf)
{
    const std::vector<LineLook>& looks = LineLooksNow();
    if (std::none_of(looks.begin(), looks.end(), [](const LineLook& k) { return k.drawn; })) return;
    uchar* bits = nullptr;
    int W = 0, H = 0;
    qsizetype bpl = 0;
    const bool whole = WholeLinePass(dst, bits, W, H, bpl);
    bool known = false;   // the pass is kept, as one whose pixels cannot be
    if (whole) {
        if (!g_layers.keptLines) g_layers.keptLines.reset(new KeptLinePasses);
        std::vector<KeptLinePass>& passes = g_layers.keptLines->passes;
        for (auto at = passes.begin(); at != passes.end(); ++at) {
            KeptLinePass& k = *at;
            if (k.slot != slot || k.sides != sides || k.bpl != bpl || k.W != W || k.H != H || k.looks != looks ||
                k.revision != lists.Revision() || !SameShapes(k.shapes, shapes) || !k.locations.Same(hexes))
                continue;
            // Met again: the one met last.
            std::rotate(at, at + 1, passes.end());
            KeptLinePass& kept = passes.back();
            if (kept.unkeepable) {
                known = true;
                break;
            }
            if (!kept.built) {
                const std::int64_t budget = kKeptLineBytesPerViewPixel * ViewPixels();
                if (!KeepLinePixels(kept, dst, lists, hexes, typeOf, bytesOf, budget)) {
                    kept.unkeepable = true;
                    // Their room given back (an assignment of {} would keep it).
                    std::vector<draw_raster::ColouredRun>().swap(kept.runs);
                    std::vector<draw_raster::ColouredGroup>().swap(kept.groups);
                    std::vector<QRgb>().swap(kept.colours);
                    known = true;
                    break;
                }
                // The oldest make room.
                std::int64_t held = 0;
                for (const KeptLinePass& k : passes) held += k.Bytes();
                while (held > budget) {
                    held -= passes.front().Bytes();
                    passes.erase(passes.begin());
                }
            }
            ++g_layers.linePassesKeptUsed;
            const KeptLinePass& written = passes.back();   // (the others moved to make room)
            QRgb* const corner = reinterpret_cast<QRgb*>(bits);
            draw_raster::FillColouredRuns(corner, written.runs.data(), written.runs.size(), written.colours.data());
            draw_raster::FillColouredGroups(corner, written.groups.data(), written.groups.size(), written.colours.data(),
                                            corner + qsizetype(H) * (bpl / qsizetype(sizeof(QRgb))));
            FinishPen(dst, looks, shapes, written.pen);
            return;
        }
    }
    PenEnd pen;
    bool asPixels = true;
    if (std::any_of(looks.begin(), looks.end(), [](const LineLook& k) { return k.patterned; }))
        DrawLineEntriesOf<true>(dst, looks, lists, hexes, shapes, typeOf, bytesOf, pen, asPixels);
    else
        DrawLineEntriesOf<false>(dst, looks, lists, hexes, shapes, typeOf, bytesOf, pen, asPixels);
    if (!whole || !asPixels || known) return;
    // Kept as met once: the pixels are found when it is met again.
    KeptLinePass made;
    if (!made.locations.Take(hexes)) return;
    made.revision = lists.Revision();
    made.slot = slot;
    made.sides = sides;
    made.looks = looks;
    made.shapes = shapes;
    made.bpl = bpl;
    made.W = W;
    made.H = H;
    made.pen = pen;
    std::vector<KeptLinePass>& passes = g_layers.keptLines->passes;
    const std::int64_t budget = kKeptLineBytesPerViewPixel * ViewPixels();
    if (made.Bytes() > budget) return;
    std::int64_t held = made.Bytes();
    for (const KeptLinePass& k : passes) held += k.Bytes();
    while (!passes.empty() && (passes.size() >= kKeptLinePasses || held > budget)) {
        held -= passes.front().Bytes();
        passes.erase(passes.begin());
    }
    passes.push_back(std::move(made));
}

// How a lines layer's and a sides layer's entries give their type (-1: none drawn) and bytes.
constexpr auto kLineTypeOf = [](const hxline_struct& e) { return int(e.LineType); };
constexpr auto kLineBytesOf = [](const hxline_struct& e, std::uint8_t& A, std::uint8_t& B) {
    A = e.MaskA;
    B = e.MaskB;
};
constexpr auto kSideTypeOf = [](const hxside_struct& e) { return e.SideBits != 0 ? int(e.SideType) : -1; };
constexpr auto kSideBytesOf = [](const hxside_struct& e, std::uint8_t& A, std::uint8_t& B) {
    A = e.SideBits;
    B = 0;
};

}  // namespace

void DrawHexLinesLayer(const RenderPass& pass, int slot, const std::vector<std::int32_t>& hexes)
{
    if (slot < 0 || slot >= int(MapLayers.size())) return;
    DrawLineEntries(pass.target, slot, false, MapLayers[slot].HexLineLists, hexes, HexLineShapes(), kLineTypeOf, kLineBytesOf);
}

void DrawHexSidesLayer(const RenderPass& pass, int slot, const std::vector<std::int32_t>& hexes)
{
    if (slot < 0 || slot >= int(MapLayers.size())) return;
    DrawLineEntries(pass.target, slot, true, MapLayers[slot].HexSideLists, hexes, HexSideShapes(), kSideTypeOf, kSideBytesOf);
}

namespace {

// LineEntriesReachOver for one kind of entry (as DrawLineEntries takes them).
template <class Lists, class TypeOf, class BytesOf>
int EntriesReachOver(TBitmap* target, const Lists& lists, const std::vector<std::int32_t>& hexes, const SegShapes& shapes,
                     TypeOf typeOf, BytesOf bytesOf)
{
    if (TerrainSymbolSets.empty()) return -1;
    const symbol_data& set = TerrainSymbolSets[0];
    if (ZoomLevel < 0 || ZoomLevel >= int(set.CellSizes.size())) return -1;
    const int cell = set.CellSizes[std::size_t(ZoomLevel)];
    const std::vector<LineLook>& looks = LineLooksNow();
    ThinEntries thin(target, shapes);
    if (!thin.Usable()) return -1;
    const int n = int(lists.size()), types = int(looks.size());
    // The few kinds of entry a layer uses are each measured once.
    constexpr int kMeasured = 8;
    int measured[kMeasured];
    int count = 0, next = 0;
    int reach = 0;
    for (const int h : hexes) {
        if (h < 0 || h >= n) continue;
        for (const auto& e : lists[std::size_t(h)]) {
            const int t = typeOf(e);
            if (t < 0 || t >= types || !looks[std::size_t(t)].drawn) continue;
            std::uint8_t A, B;
            bytesOf(e, A, B);
            const int key = EntryKey(t, A, B);
            if (std::find(measured, measured + count, key) != measured + count) continue;
            const LineLook& look = looks[std::size_t(t)];
            if (!look.pixels) return -1;
            const ThinEntry& px = thin.Of(shapes, look, t, A, B);
            if (!px.usable) return -1;
            if (px.right >= px.left)
                reach = std::max({reach, -px.left, -px.top, px.right + 1 - cell, px.bottom + 1 - cell});
            if (count < kMeasured) measured[count++] = key;
            else measured[std::exchange(next, (next + 1) % kMeasured)] = key;
        }
    }
    return reach;
}

}  // namespace

int LineEntriesReachOver(TBitmap* target, int slot, const std::vector<std::int32_t>& hexes)
{
    if (slot < 0 || slot >= int(MapLayers.size()) || !target) return -1;
    const layer_struct& L = MapLayers[std::size_t(slot)];
    if (L.LayerType == LayerHexLines)
        return EntriesReachOver(target, L.HexLineLists, hexes, HexLineShapes(), kLineTypeOf, kLineBytesOf);
    if (L.LayerType == LayerHexSides)
        return EntriesReachOver(target, L.HexSideLists, hexes, HexSideShapes(), kSideTypeOf, kSideBytesOf);
    return -1;
}

void DrawCanvasLine(const RenderPass& pass, int x1, int y1, int x2, int y2, TColor colour, int style, int w)
{
    const draw_raster::LineSeg seg{x1, y1, x2, y2};
    DrawCanvasLines(pass.target, &seg, 1, colour, style, w);
}

void ResetDrawLayersGlobals()
{
    SketchHandleSize = 8;
    ClearTextStampCache();
    draw_raster::ClearRasterCaches();
    g_layers.keptCopies.clear();   // the count of kept copies used goes on
    g_layers.thinEntries.reset();
    g_layers.keptLines.reset();
    for (auto* v : {&g_layers.sideBySide, &g_layers.penCheck, &g_layers.batchSegs}) std::vector<draw_raster::LineSeg>().swap(*v);
    std::vector<draw_raster::SymbolCopy>().swap(g_layers.copies);
    std::vector<SymbolCell>().swap(g_layers.symbolCells);
    std::vector<LineLook>().swap(g_layers.lineLooks);
    std::vector<std::uint8_t>().swap(g_layers.keptPicture);
}

std::int64_t LinePassesKeptUsed() { return g_layers.linePassesKeptUsed; }

std::int64_t LayerCachesHeldBytes() { return g_layers.HeldBytes(); }
