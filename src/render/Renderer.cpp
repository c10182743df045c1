#include "render/Renderer.h"

#include "core/Layer_store.h"
#include "core/Preferences.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "state/Los_overlay.h"
#include "core/Play_records.h"
#include "platform/Graphics.h"
#include "platform/Picture_block.h"
#include "symbols/Symbol_sets.h"
#include "render/Draw_layers.h"
#include "render/Draw_overlays.h"
#include "render/Draw_raster.h"
#include "render/Render_links.h"
#include "render/Unit_stacks.h"
#include "state/Stack_marks.h"
#include "state/View_state.h"
#include "state/Window_notify.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

std::vector<std::int32_t> HexViewX;
std::vector<std::int32_t> HexViewY;

namespace {

// A hidden buffer filled black as a whole by the last pass and not written since (its cache key
// changes with every write) is still black: the fill is left out.
struct BlackFill {
    const TBitmap* bitmap = nullptr;
    qint64 key = 0;
};

// How far past its cell square the drawing of each drawn layer (and of the marks drawn per
// location) can reach, over the locations of one pass.
struct Reach {
    std::vector<int> layer;   // per layer slot
    int stacks = 0, groups = 0, highlights = 0;
    int all = 0;
    // The same as `all` towards each side (left, up, right, down): a text may hang past one side
    // of its cell only.
    int side[4] = {0, 0, 0, 0};
};
enum { kLeft, kUp, kRight, kDown };

// What the last FillPassHexes wrote, by the block and geometry and the places and sizes of the
// three lists: a pass over the same block finds them as they are and leaves them (only
// FillPassHexes writes them; whoever replaces a list gives it another place, and whatever
// empties or refills one in place forgets this first).
struct PassFill {
    const std::int32_t *xs = nullptr, *ys = nullptr, *hexes = nullptr;
    std::size_t xsSize = 0, ysSize = 0, hexesSize = 0;
    int top = -1, rows = 0, cols = 0, mapCols = 0, sX = 0, sY = 0, gridKind = 0;
    bool operator==(const PassFill&) const = default;
};

// What the view shows beyond the locations' own items: the layers drawn and in which order, the
// group numbers, the move trail and the line of sight. When one of them changed since the last
// pass, no part of the view can be drawn alone.
struct ViewWide {
    std::vector<std::int32_t> drawn;
    bool groups = false;
    bool path = false;
    std::vector<int> movePath;
    int los[4] = {0, 0, 0, 0};
    bool operator==(const ViewWide&) const = default;
};

// The view MapBuffer shows, as the last pass left it: a scroll may move its pixels while the
// buffer, its size, the zoom and the view origin are those of the last pass and nothing else
// has written to it since (its cache key changes with every write). `bound` is at least the
// reach of every item drawn since the last whole pass, as it was drawn and as it is now.
struct LastPass {
    bool valid = false;
    const TBitmap* buffer = nullptr;
    qint64 key = 0;
    int top = 0, zoomLevel = 0, zoomByLevel = 0, zoomPercent = 0, w = 0, h = 0;
    Reach bound;
    ViewWide wide;
    std::vector<std::int32_t> highlights, highlightColours;
};

// What the renderer keeps from pass to pass, with its reset (ResetRendererGlobals). Its memory:
// the pass's locations (one entry per location of the view), the region buffer (4 bytes per
// pixel of the view, up to 8 after a zoom to a smaller view; made when a region pass first needs
// it) and the last pass's bound (one entry per layer) and highlights.
struct RendererCaches {
    // The locations drawn by the current pass, in row order, and what filled them last.
    std::vector<std::int32_t> passHexes;
    PassFill passFill;
    // The hidden buffers the last pass filled black.
    BlackFill hitFill, overlayFill;
    LastPass last;
    // The hit pictures are painted when they are read after a pass.
    bool stackHitsStale = false;
    bool sketchHitsStale = false;
    // A bitmap of MapBuffer's size that region passes draw into (never larger than the buffer),
    // laid out in memory kept from zoom to zoom (at most twice what the buffer needs).
    std::unique_ptr<TBitmap> regionBuffer;
    PictureBlock regionMemory;
    // Tests: every reach counts as nothing; a scroll drawn straight into MapBuffer first fills
    // all of it with this colour instead of moving its pixels (-1: moves them); the strips the
    // last scroll drew straight in.
    bool wrongReach = false;
    std::int64_t markOutsideStrips = -1;
    std::vector<TRect> lastStrips;

    std::int64_t HeldBytes() const
    {
        std::int64_t bytes = std::int64_t(passHexes.capacity() * sizeof(std::int32_t) +
                                          last.bound.layer.capacity() * sizeof(int) +
                                          (last.highlights.capacity() + last.highlightColours.capacity() +
                                           last.wide.drawn.capacity() + last.wide.movePath.capacity()) *
                                              sizeof(std::int32_t) +
                                          lastStrips.capacity() * sizeof(TRect));
        bytes += std::int64_t(regionMemory.Bytes());
        return bytes;
    }
};
RendererCaches g_render;

// The rectangle filled with one colour (a bitmap the rectangle covers is filled in one go).
void FillArea(TBitmap* b, const TRect& r, TColor colour)
{
    QImage& img = b->Image();
    if (img.format() == QImage::Format_RGB32 && r.Left <= 0 && r.Top <= 0 && r.Right >= img.width() &&
        r.Bottom >= img.height()) {
        img.fill(TColorToQRgb(colour) | 0xFF000000u);
        return;
    }
    if (img.format() == QImage::Format_RGB32) {
        // A rectangle of rows: written directly, as the canvas would fill it.
        const int x0 = std::max(r.Left, 0), x1 = std::min(r.Right, img.width());
        const int y0 = std::max(r.Top, 0), y1 = std::min(r.Bottom, img.height());
        if (x0 >= x1 || y0 >= y1) return;
        draw_raster::FillRect32(img.bits(), img.bytesPerLine(), x0, x1, y0, y1, TColorToQRgb(colour) | 0xFF000000u);
        return;
    }
    TCanvas* c = b->Canvas();
    c->Brush.Style = bsSolid;
    c->Brush.Bitmap = nullptr;
    c->Brush.Color = colour;
    c->FillRect(r);
}

void FillBlack(TBitmap* b, const TRect& r, BlackFill& last)
{
    QImage& img = b->Image();
    if (last.bitmap == b && last.key == img.cacheKey()) return;
    FillArea(b, r, clBlack);
    const bool whole = img.format() == QImage::Format_RGB32 && r.Left <= 0 && r.Top <= 0 &&
                       r.Right >= img.width() && r.Bottom >= img.height();
    last.bitmap = whole ? b : nullptr;
    last.key = img.cacheKey();
}

template <typename T>
int At(const std::vector<T>& v, int i)
{
    return (i >= 0 && i < int(v.size())) ? int(v[i]) : 0;
}

}  // namespace

ViewGeometry CurrentViewGeometry()
{
    ViewGeometry g;
    if (TerrainSymbolSets.empty()) return g;
    const symbol_data& set = TerrainSymbolSets[0];
    g.sX = At(HexStepX, ZoomLevel);
    g.sY = At(HexStepY, ZoomLevel);
    g.cell = At(set.CellSizes, ZoomLevel);
    g.gridKind = set.GridKind;
    g.hexShaped = set.HexShaped;
    g.ok = g.sX > 0 && g.sY > 0 && g.cell > 0;
    return g;
}

int ComputeBufferOffsets()
{
    BufferOffsetX = 0;
    BufferOffsetY = 0;
    const ViewGeometry g = CurrentViewGeometry();
    if (MapData.MapCols <= 0) return 0;
    int bits = 0;
    if (ViewTopLeftHex / MapData.MapCols != 0) {
        BufferOffsetY = g.sY;
        bits |= 1;
    }
    if (ViewTopLeftHex % MapData.MapCols != 0) {
        BufferOffsetX = g.sX;
        bits |= 2;
    }
    return bits;
}

bool IsLayerDrawn(int slot)
{
    if (slot < 0 || slot >= int(MapLayers.size())) return false;
    const layer_struct& L = MapLayers[slot];
    if (L.LayerVisible == 0) return false;
    if (ZoomByLevel == 1) return true;
    return L.ZoomFromPercent <= ZoomPercent && ZoomPercent <= L.ZoomToPercent;
}

RenderPass ViewPass()
{
    RenderPass pass;
    pass.origin = ViewTopLeftHex;
    pass.target = MapBuffer;
    pass.hits = OverlayBuffer;
    return pass;
}

int PassHexViewPos(const RenderPass& pass, int h, bool noShift, int& x, int& y)
{
    const ViewGeometry g = CurrentViewGeometry();
    const int cols = MapData.MapCols;
    if (cols <= 0) {
        x = y = 0;
        return -1;
    }
    const int d = h - pass.origin;
    x = g.sX * (d % cols);
    y = g.sY * (d / cols);
    if (!noShift) {
        if (g.gridKind == GridHexColumns && (h % cols) % 2 != 0) y += g.sY / 2;
        if (g.gridKind == GridHexRows && (h / cols) % 2 != 0) x += g.sX / 2;
    }
    return (x < 0 || y < 0) ? -1 : 1;
}

int GetHexViewPos(int h, bool noShift, int& x, int& y) { return PassHexViewPos(ViewPass(), h, noShift, x, y); }

void PassHexPos(const RenderPass& pass, int h, int& x, int& y, bool centre)
{
    const ViewGeometry g = CurrentViewGeometry();
    const int cols = MapData.MapCols;
    if (cols <= 0) {
        x = y = 0;
        return;
    }
    const int c = h % cols, r = h / cols;
    x = g.sX * (c - pass.origin % cols);
    y = g.sY * (r - pass.origin / cols);
    if (g.gridKind == GridHexColumns && c % 2 != 0) y += g.sY / 2;
    if (g.gridKind == GridHexRows && r % 2 != 0) x += g.sX / 2;
    if (centre) {
        x += g.cell / 2;
        y += g.cell / 2;
    }
}

void GetHexScreenPos(int h, int& x, int& y, bool centre) { PassHexPos(ViewPass(), h, x, y, centre); }

int PixelToHex(int px, int py)
{
    if (MapData.MapHexCount < 1) return -1;
    const int cols = MapData.MapCols, rows = MapData.MapRows;
    if (cols == 0 || rows == 0) return -2;
    const ViewGeometry g = CurrentViewGeometry();
    if (!g.ok) return 63000;
    const int x = px + 3;
    const int c0 = ViewTopLeftHex % cols, r0 = ViewTopLeftHex / cols;
    int col = 0, row = 0;
    if (g.gridKind == GridHexColumns) {
        col = c0 + x / g.sX;
        int step;
        if (col % 2 != 0)
            step = py > g.sY / 2 ? (py - g.sY / 2) / g.sY : -1;
        else
            step = py / g.sY;
        row = r0 + step;
    } else if (g.gridKind == GridHexRows) {
        row = r0 + py / g.sY;
        int step;
        if (row % 2 != 0)
            step = x > g.sX / 2 ? (x - g.sX / 2) / g.sX : -1;
        else
            step = x / g.sX;
        col = c0 + step;
    } else {
        col = c0 + x / g.cell;
        row = r0 + py / g.cell;
    }
    if (col < 0 || row < 0 || col >= cols || row >= rows) return 63000;
    return row * cols + col;
}

void PassOriginPx(const RenderPass& pass, int& x, int& y)
{
    const ViewGeometry g = CurrentViewGeometry();
    const int cols = MapData.MapCols;
    if (cols <= 0) {
        x = y = 0;
        return;
    }
    x = (pass.origin % cols) * g.sX;
    y = (pass.origin / cols) * g.sY;
}

void GetViewOriginPx(int& x, int& y) { PassOriginPx(ViewPass(), x, y); }

namespace {

// The block of locations a pass draws: its first location and its size, cut to the map.
struct PassBlock {
    int top = 0, rows = 0, cols = 0;
    bool ok = false;
};

// The bits of ComputeBufferOffsets for a view whose top-left location is `top`.
int ExtraBits(int top)
{
    const int cols = MapData.MapCols;
    if (cols <= 0) return 0;
    return (top / cols != 0 ? 1 : 0) | (top % cols != 0 ? 2 : 0);
}

// The block of a view of w x h pixels whose top-left location is `top`: its columns and rows
// plus the row above and the column left of the view when there are such (ComputeBufferOffsets).
PassBlock BlockOfView(int top, int w, int h)
{
    PassBlock b;
    const ViewGeometry g = CurrentViewGeometry();
    if (!g.ok || MapData.MapCols <= 0) return b;
    b.cols = w / g.sX;
    b.rows = h / g.sY;
    b.top = top;
    const int extra = ExtraBits(top);
    if (extra & 1) {
        b.top -= MapData.MapCols;
        b.rows += 1;
    }
    if (extra & 2) {
        b.top -= 1;
        b.cols += 1;
    }
    b.ok = true;
    return b;
}

// The block of the current view, its buffer offsets set (ComputeBufferOffsets).
PassBlock ViewBlock()
{
    if (!CurrentViewGeometry().ok || MapData.MapCols <= 0) return PassBlock{};
    ComputeBufferOffsets();
    return BlockOfView(ViewTopLeftHex, ViewWidthPx, ViewHeightPx);
}

// The pass's locations with their pixels (HexViewX/HexViewY) for the block; false when it is
// empty. The block's rows and columns are cut to the map.
bool FillPassHexes(PassBlock& b)
{
    const int mapCols = MapData.MapCols, mapRows = MapData.MapRows;
    const auto none = [] {
        g_render.passFill = {};
        g_render.passHexes.clear();
        return false;
    };
    if (mapCols <= 0 || mapRows <= 0 || b.top < 0) return none();
    const int r0 = b.top / mapCols, c0 = b.top % mapCols;
    if (r0 + b.rows > mapRows) b.rows -= r0 + b.rows - mapRows;
    if (c0 + b.cols > mapCols) b.cols -= c0 + b.cols - mapCols;
    if (b.rows < 1 || b.cols < 1) return none();
    // One entry per location of the block's grid (also when the count disagrees with the size).
    const std::size_t need = std::max<std::size_t>(std::size_t(std::max(MapData.MapHexCount, 0)),
                                                   std::size_t(mapCols) * std::size_t(mapRows));
    if (HexViewX.size() < need || HexViewY.size() < need) {
        g_render.passFill = {};
        HexViewX.assign(need, 0);
        HexViewY.assign(need, 0);
    }
    const ViewGeometry g = CurrentViewGeometry();
    const int rows = b.rows, cols = b.cols;   // in locals: the writes below cannot change them
    g_render.passHexes.resize(std::size_t(rows) * std::size_t(cols));   // every entry is written below
    const PassFill fill{HexViewX.data(), HexViewY.data(), g_render.passHexes.data(), HexViewX.size(), HexViewY.size(),
                        g_render.passHexes.size(), b.top, rows, cols, mapCols, g.sX, g.sY, g.gridKind};
    if (fill == g_render.passFill) return true;
    g_render.passFill = {};
    // Row by row with plain arithmetic (no test per location): an odd column moves down by
    // halfY, an odd row right by halfX.
    const int halfY = g.gridKind == GridHexColumns ? g.sY / 2 : 0, halfX = g.gridKind == GridHexRows ? g.sX / 2 : 0;
    std::int32_t* const xs = HexViewX.data();
    std::int32_t* const ys = HexViewY.data();
    std::int32_t* out = g_render.passHexes.data();
    for (int r = 0; r < rows; ++r, out += cols) {
        const int row = r0 + r;
        const int first = row * mapCols + c0;
        const int shiftX = (row & 1) * halfX, y = g.sY * r;
        std::int32_t* __restrict const rx = xs + first;
        std::int32_t* __restrict const ry = ys + first;
        std::int32_t* __restrict const ro = out;
        for (int c = 0; c < cols; ++c) {
            rx[c] = g.sX * c + shiftX;
            ry[c] = y + ((c0 + c) & 1) * halfY;
            ro[c] = first + c;
        }
    }
    g_render.passFill = fill;
    return true;
}

std::vector<std::int32_t> DrawList()
{
    std::vector<std::int32_t> drawList = LayerDrawOrder;
    if (CurrentLayer >= 0 && KeepLayerOrder == 0) drawList.push_back(CurrentLayer);
    return drawList;
}

int CharsOf(std::int64_t v)
{
    int n = v < 0 ? 2 : 1;
    for (std::int64_t a = v < 0 ? -v : v; a >= 10; a /= 10) ++n;
    return n;
}

int LinesReach()
{
    const ViewGeometry g = CurrentViewGeometry();
    int w = 0;
    for (const linedefs_struct& d : LineDefs)
        if (ZoomLevel >= 0 && ZoomLevel < int(d.LineWidths.size()))
            w = std::max(w, std::min(std::abs(int(d.LineWidths[std::size_t(ZoomLevel)])), 255));
    int over = std::max({0, g.sX - g.cell, g.sY - g.cell});
    if (ZoomLevel >= 0 && ZoomLevel < int(ZoomSideLayout.size()))
        for (const SidePoint& p : ZoomSideLayout[std::size_t(ZoomLevel)].Points)
            over = std::max({over, -p.x, -p.y, p.x - g.cell, p.y - g.cell});
    return over + w + 2;
}

// How far the boxes reach past the cell square at (x, y).
int Overhang(const TRect& box, int x, int y, int cell)
{
    return std::max({0, x - box.Left, box.Right - (x + cell), y - box.Top, box.Bottom - (y + cell)});
}

// The reach of the text layers' boxes learnt while a whole pass drew them, by layer slot.
using TextReaches = std::vector<std::pair<int, TextReach>>;

// The reach over the listed locations of the pass (their pixels in HexViewX/HexViewY); with
// `texts`, those of the text layers listed there are taken from it (they were drawn at these
// locations).
Reach ComputeReachOver(const RenderPass& pass, const std::vector<std::int32_t>& hexes,
                       const TextReaches* texts = nullptr)
{
    Reach reach;
    const ViewGeometry g = CurrentViewGeometry();
    reach.layer.assign(MapLayers.size(), 0);
    if (g_render.wrongReach) return reach;
    int every = 0;   // the reach of the layers that reach as far to every side
    for (const int slot : DrawList()) {
        if (!IsLayerDrawn(slot)) continue;
        const layer_struct& L = MapLayers[std::size_t(slot)];
        int r = 0;
        switch (L.LayerType) {
        case LayerHexLines:
        case LayerHexSides: {
            // The pixels of the entries of a few locations (those a scroll or a change draws
            // near) where they are known, else the widest line type's: looking at the entries
            // of every location of the pass would cost a whole pass more than it saves.
            const int drawn = &hexes == &g_render.passHexes ? -1 : LineEntriesReachOver(pass.target, slot, hexes);
            r = drawn >= 0 ? drawn : LinesReach();
            break;
        }
        case LayerElevation: r = ElevationReachOver(slot, hexes); break;
        case LayerText: {
            const TextReach* known = nullptr;
            if (texts)
                for (const auto& [drawn, t] : *texts)
                    if (drawn == slot) {
                        known = &t;
                        break;
                    }
            if (known && known->any) {
                const int over[4] = {known->left, known->up, known->right - g.cell, known->down - g.cell};
                for (int k = 0; k < 4; ++k) reach.side[k] = std::max(reach.side[k], over[k]);
                r = std::max({0, over[0], over[1], over[2], over[3]});
            }
            static const std::vector<std::int32_t> kNone;
            // Else learnt while drawn; none when no text of the layer is written at this zoom.
            const std::vector<std::int32_t>& measured = known || !TextLayerDrawsAtZoom(slot) ? kNone : hexes;
            const std::vector<map_text_type_struct>& lists = L.HexTextLists.AsStored();
            const int n = int(lists.size());
            for (const int h : measured) {
                if (h >= n || lists[std::size_t(h)].empty()) continue;
                const int count = int(lists[std::size_t(h)].size());
                const int x = HexViewX[h], y = HexViewY[h];
                for (int i = 0; i < count; ++i) {
                    TRect box;
                    if (!TextEntryBox(pass, slot, h, i, x, y, box)) continue;
                    const int over[4] = {x - box.Left, y - box.Top, box.Right - (x + g.cell), box.Bottom - (y + g.cell)};
                    for (int k = 0; k < 4; ++k) reach.side[k] = std::max(reach.side[k], over[k]);
                    r = std::max(r, Overhang(box, x, y, g.cell));
                }
            }
            reach.layer[std::size_t(slot)] = std::max(reach.layer[std::size_t(slot)], r);
            reach.all = std::max(reach.all, r);
            continue;   // its sides are its own
        }
        case LayerFree:
        case LayerSymbols:
        case LayerGrid:
        case LayerImage:
        case LayerStoredImage:
        case LayerObjects: break;
        }
        reach.layer[std::size_t(slot)] = std::max(reach.layer[std::size_t(slot)], r);
        every = std::max(every, r);
    }
    if (!GameObjects.empty()) {
        const int n = int(HexObjects.size());
        for (const int h : hexes) {
            if (h >= n || HexObjects[std::size_t(h)].empty()) continue;
            int w, ht;
            HexUnitImageSize(h, w, ht);
            reach.stacks = std::max({reach.stacks, w - g.cell, ht - g.cell});
        }
    }
    if (SymbolFillToolActive()) {
        const std::vector<std::int32_t>* groups = render_links::HexGroupNumbersList();
        if (groups && !groups->empty()) {
            int chars = 1;
            for (const int h : hexes)
                if (h < int(groups->size())) chars = std::max(chars, CharsOf((*groups)[std::size_t(h)]));
            reach.groups = GroupNumberReach(chars);
        }
    }
    reach.highlights = HighlightReach();
    const int around = std::max({every, reach.stacks, reach.groups, reach.highlights});
    for (int& k : reach.side) k = std::max(k, around);
    reach.all = std::max(reach.all, around);
    return reach;
}

Reach ComputeReach(const RenderPass& pass, const TextReaches* texts = nullptr)
{
    return ComputeReachOver(pass, g_render.passHexes, texts);
}

// The larger of two reaches, layer by layer: a bound of both.
void Widen(Reach& bound, const Reach& r)
{
    if (bound.layer.size() < r.layer.size()) bound.layer.resize(r.layer.size(), 0);
    for (std::size_t i = 0; i < r.layer.size(); ++i) bound.layer[i] = std::max(bound.layer[i], r.layer[i]);
    bound.stacks = std::max(bound.stacks, r.stacks);
    bound.groups = std::max(bound.groups, r.groups);
    bound.highlights = std::max(bound.highlights, r.highlights);
    bound.all = std::max(bound.all, r.all);
    for (int k = 0; k < 4; ++k) bound.side[k] = std::max(bound.side[k], r.side[k]);
}

// The pass's locations whose cell square, grown by `reach`, meets one of the rectangles (all of
// them without rectangles), in the pass's order. Only the rows and columns near a rectangle are
// looked at.
class Candidates {
public:
    Candidates(const PassBlock& b, const std::vector<TRect>* clips) : block_(b), clips_(clips) {}
    const std::vector<std::int32_t>& For(int reach) { return For({reach, reach, reach, reach}); }
    // The same with the square grown by reach[k] towards each side k (kLeft, kUp, kRight, kDown).
    const std::vector<std::int32_t>& For(const std::array<int, 4>& reach)
    {
        if (!clips_) return g_render.passHexes;
        for (const auto& [r, list] : lists_)
            if (r == reach) return list;
        const ViewGeometry g = CurrentViewGeometry();
        const int mapCols = MapData.MapCols, r0 = block_.top / mapCols, c0 = block_.top % mapCols;
        struct Span {
            int rowLo, rowHi, colLo, colHi;
        };
        std::vector<Span> spans;
        const int left = reach[kLeft], up = reach[kUp], right = reach[kRight], down = reach[kDown];
        for (const TRect& c : *clips_) {
            Span sp{(c.Top - g.cell - down - g.sY) / g.sY - 1, (c.Bottom + up) / g.sY + 1,
                    (c.Left - g.cell - right - g.sX) / g.sX - 1, (c.Right + left) / g.sX + 1};
            sp.rowLo = std::max(sp.rowLo, 0);
            sp.colLo = std::max(sp.colLo, 0);
            sp.rowHi = std::min(sp.rowHi, block_.rows - 1);
            sp.colHi = std::min(sp.colHi, block_.cols - 1);
            if (sp.rowLo <= sp.rowHi && sp.colLo <= sp.colHi) spans.push_back(sp);
        }
        std::vector<std::int32_t> list;
        std::vector<std::pair<int, int>> cols;
        for (int r = 0; r < block_.rows; ++r) {
            cols.clear();
            for (const Span& sp : spans)
                if (r >= sp.rowLo && r <= sp.rowHi) cols.emplace_back(sp.colLo, sp.colHi);
            if (cols.empty()) continue;
            std::sort(cols.begin(), cols.end());
            int next = 0;   // the first column not looked at yet on this row
            for (const auto& [lo, hi] : cols) {
                for (int c = std::max(lo, next); c <= hi; ++c) {
                    const int h = (r0 + r) * mapCols + c0 + c;
                    const int x = HexViewX[h], y = HexViewY[h];
                    for (const TRect& k : *clips_)
                        if (x - left < k.Right && x + g.cell + right > k.Left && y - up < k.Bottom &&
                            y + g.cell + down > k.Top) {
                            list.push_back(h);
                            break;
                        }
                }
                next = std::max(next, hi + 1);
            }
        }
        lists_.emplace_back(reach, std::move(list));
        return lists_.back().second;
    }

private:
    PassBlock block_;
    const std::vector<TRect>* clips_;
    std::vector<std::pair<std::array<int, 4>, std::vector<std::int32_t>>> lists_;
};

// Every layer and overlay of the block's locations into the pass's target (the pass's origin is
// the block's first location); with the pass's clips only what can reach them (the caller keeps
// nothing outside them). With `texts` (a whole pass), the text layers' reach is learnt as they
// are drawn. A scroll draws it straight into MapBuffer through a clipped pass: a drawing added
// here that does not clip itself to the pass's writable rectangle must be named in
// PassClipsItself.
void DrawPass(const RenderPass& pass, const PassBlock& b, const Reach* reach, TextReaches* texts = nullptr)
{
    RebuildMarkedStacks();   // what the game records marked since the last pass
    const ViewGeometry g = CurrentViewGeometry();
    const std::vector<TRect>* const clips = pass.clips;
    Candidates candidates(b, clips);
    auto layerReach = [&](int slot) {
        return reach && slot < int(reach->layer.size()) ? reach->layer[std::size_t(slot)] : 0;
    };
    // A text hangs past its cell towards each side by no more than the layer's reach, nor than
    // the bound's reach towards that side (a text centred in its cell reaches less up and down).
    auto sidesReach = [&](int slot) {
        const int r = layerReach(slot);
        if (!reach) return std::array<int, 4>{r, r, r, r};
        return std::array<int, 4>{std::min(r, reach->side[kLeft]), std::min(r, reach->side[kUp]),
                                  std::min(r, reach->side[kRight]), std::min(r, reach->side[kDown])};
    };

    for (const int slot : DrawList()) {
        if (!IsLayerDrawn(slot)) continue;
        const layer_struct& L = MapLayers[slot];
        if (L.LayerType != LayerSymbols) draw_raster::FinishFill();   // only symbol copies fill ahead
        const std::vector<std::int32_t>& hexes =
            L.LayerType == LayerText ? candidates.For(sidesReach(slot)) : candidates.For(layerReach(slot));
        switch (L.LayerType) {
        case LayerSymbols: DrawSymbolsLayer(pass, slot, hexes); break;
        case LayerHexLines: DrawHexLinesLayer(pass, slot, hexes); break;
        case LayerHexSides: DrawHexSidesLayer(pass, slot, hexes); break;
        case LayerElevation: DrawElevationLayer(pass, slot, hexes); break;
        case LayerText:
            if (texts && !clips) {
                texts->emplace_back(slot, TextReach{});
                DrawTextLayer(pass, slot, hexes, &texts->back().second);
            } else {
                DrawTextLayer(pass, slot, hexes, nullptr, clips ? &g_render.passHexes : nullptr);
            }
            break;
        case LayerGrid: DrawGridLayer(pass, slot, hexes); break;
        case LayerImage:
            if (clips)
                for (const TRect& c : *clips) DrawImageLayerClipped(pass, slot, g.sX * b.cols, g.sY * b.rows, c);
            else
                DrawImageLayer(pass, slot, g.sX * b.cols, g.sY * b.rows);
            break;
        case LayerObjects:
            DrawSketchLayer(pass, slot);
            break;
        case LayerFree:
        case LayerStoredImage:
            break;
        }
    }
    draw_raster::FinishFill();

    // Location group numbers while the area fill tool is active.
    if (SymbolFillToolActive()) {
        const std::vector<std::int32_t>* groups = render_links::HexGroupNumbersList();
        if (groups && !groups->empty()) {
            for (const int h : candidates.For(reach ? reach->groups : 0)) {
                if (h >= int(groups->size())) continue;
                const int n = (*groups)[h];
                DrawMapText(pass, HexViewX[h], HexViewY[h], 0, 0, 0,
                            n > 0 ? QString::number(n) : QStringLiteral("X"));
            }
        }
    }

    if (StructuredMoveActive == 1) DrawPathLine(pass);

    // Unit stacks: the cached images of every location that holds objects (their hit images go
    // into the hit picture when it is read).
    if (!GameObjects.empty()) {
        const int n = int(HexObjects.size());
        for (const int h : candidates.For(reach ? reach->stacks : 0))
            if (h < n && !HexObjects[h].empty()) DrawHexUnitImagesOn(h, HexViewX[h], HexViewY[h], pass.target, nullptr);
    }

    DrawHexHighlights(pass);
}

// ---- what the last pass left in the buffers ---------------------------------------------------

ViewWide CurrentViewWide()
{
    ViewWide v;
    for (const int slot : DrawList())
        if (IsLayerDrawn(slot)) v.drawn.push_back(slot);
    v.groups = SymbolFillToolActive();
    v.path = StructuredMoveActive == 1;
    if (v.path) v.movePath = MovePath;
    v.los[0] = LosLineShown;
    v.los[1] = LosLineMode;
    v.los[2] = LosLineFromHex;
    v.los[3] = LosLineToHex;
    return v;
}

TBitmap* RegionBuffer()
{
    if (!MapBuffer) return nullptr;
    if (!g_render.regionBuffer || g_render.regionBuffer->Width() != MapBuffer->Width() ||
        g_render.regionBuffer->Height() != MapBuffer->Height()) {
        // Every region is filled before it is drawn: the pixels need not be kept.
        if (!g_render.regionBuffer) {
            g_render.regionMemory.Free();
            g_render.regionBuffer = std::make_unique<TBitmap>(0, 0, pf32bit);
        }
        TBitmap* region = g_render.regionBuffer.get();
        region->ShareImage(g_render.regionMemory.Picture(MapBuffer->Width(), MapBuffer->Height(), region->Image()),
                           pf32bit);
        if (region->Empty() || region->Image().format() != QImage::Format_RGB32) g_render.regionBuffer.reset();
    }
    return g_render.regionBuffer.get();
}

// After a pass: what it showed. The stacks' hit picture is out of date unless the pass kept it.
void NoteFinishedPass(int top, const Reach& bound, bool hitsKept = false)
{
    g_render.last.valid = MapBuffer != nullptr;
    g_render.last.buffer = MapBuffer;
    g_render.last.key = MapBuffer ? MapBuffer->Image().cacheKey() : 0;
    g_render.last.top = top;
    g_render.last.zoomLevel = ZoomLevel;
    g_render.last.zoomByLevel = ZoomByLevel;
    g_render.last.zoomPercent = ZoomPercent;
    g_render.last.w = ViewWidthPx;
    g_render.last.h = ViewHeightPx;
    g_render.last.bound = bound;
    g_render.last.wide = CurrentViewWide();
    g_render.last.highlights = MapData.HighlightHexes;
    g_render.last.highlightColours = MapData.HighlightColours;
    StacksRebuiltSinceDrawn() = {};
    g_render.stackHitsStale = !hitsKept;
    g_render.sketchHitsStale = true;
}

// The stacks' hit picture is up to date and can be kept so by a region pass (it has the view
// buffer's size and form).
bool StackHitsKeepable()
{
    return !g_render.stackHitsStale && ObjectHitBitmap && MapBuffer && ObjectHitBitmap->Width() == MapBuffer->Width() &&
           ObjectHitBitmap->Height() == MapBuffer->Height() &&
           ObjectHitBitmap->Image().format() == QImage::Format_RGB32;
}

// The rectangles of one bitmap copied into another of the same size and form, row by row.
void CopyRects(TBitmap* to, const TBitmap* from, const std::vector<TRect>& rects)
{
    QImage& dst = to->Image();
    const QImage& src = from->Image();
    // The rows found once (finding a row of the bitmap written to checks it is not shared, each time).
    uchar* const dbits = dst.bits();
    const uchar* const sbits = src.constBits();
    const qsizetype dbpl = dst.bytesPerLine(), sbpl = src.bytesPerLine();
    for (const TRect& r : rects)
        for (int y = r.Top; y < r.Bottom; ++y)
            std::memcpy(dbits + y * dbpl + std::size_t(r.Left) * 4, sbits + y * sbpl + std::size_t(r.Left) * 4,
                        std::size_t(r.Right - r.Left) * 4);
}

bool LastPassShows(int top)
{
    return g_render.last.valid && MapBuffer && g_render.last.buffer == MapBuffer && g_render.last.key == MapBuffer->Image().cacheKey() &&
           g_render.last.top == top && g_render.last.zoomLevel == ZoomLevel && g_render.last.zoomByLevel == ZoomByLevel &&
           g_render.last.zoomPercent == ZoomPercent && g_render.last.w == ViewWidthPx && g_render.last.h == ViewHeightPx;
}

// What changed since the last pass besides what the caller names: the locations of highlights
// that moved or changed colour and of stacks rebuilt, added to `locations`. False when the view
// as a whole changed (the layers drawn, every stack rebuilt, ...): only a whole pass is right then.
bool AddChangesSinceLastPass(std::vector<int>& locations)
{
    const RebuiltStacks& rebuilt = StacksRebuiltSinceDrawn();
    if (rebuilt.all) return false;
    if (!(CurrentViewWide() == g_render.last.wide)) return false;
    locations.insert(locations.end(), rebuilt.locations.begin(), rebuilt.locations.end());
    if (MapData.HighlightHexes != g_render.last.highlights || MapData.HighlightColours != g_render.last.highlightColours) {
        locations.insert(locations.end(), g_render.last.highlights.begin(), g_render.last.highlights.end());
        locations.insert(locations.end(), MapData.HighlightHexes.begin(), MapData.HighlightHexes.end());
    }
    return true;
}

bool ViewDrawable()
{
    if (MapData.MapLoaded == 0 || MapData.MapHexCount == 0) return false;
    if (!MapBuffer) return false;
    return CurrentViewGeometry().ok && MapData.MapCols > 0;
}

bool TableImageShown() { return Prefs.TableImageBitmap && !Prefs.TableImageBitmap->Empty(); }

// The view's pixels depend on more than the map under them: a table picture stretched over the
// buffer, hatch and pattern fills (aligned to the buffer), the move trail (left out where an end
// lies left of or above the pass). Moving the pixels then would not give a fresh pass's result.
bool ViewMovable()
{
    if (TableImageShown()) return false;
    if (StructuredMoveActive == 1 && MovePath.size() >= 2) return false;
    for (const int slot : DrawList()) {
        if (!IsLayerDrawn(slot) || MapLayers[std::size_t(slot)].LayerType != LayerObjects) continue;
        for (const vectortype_struct& o : MapLayers[std::size_t(slot)].LayerObjects)
            if (o.VecKind >= 0 && o.BrushStyle >= 2) return false;
    }
    return true;
}

// A region pass needs what a full pass would set up first; otherwise the full pass is made.
bool RegionPassPossible()
{
    if (TableImageShown()) return false;
    if (StacksMarkedForRebuild()) return false;
    if (HexObjects.empty() && !GameObjects.empty()) return false;
    return MapBuffer->Image().format() == QImage::Format_RGB32;
}

bool CoversView(const TRect& r)
{
    return r.Left <= 0 && r.Top <= 0 && r.Right >= ViewWidthPx && r.Bottom >= ViewHeightPx;
}

// The buffer rectangles of the locations' cells grown by m, those in the view only; more than a
// few are drawn as their bounds (one pass over the locations costs less than many).
std::vector<TRect> LocationRects(const std::vector<int>& locations, int m)
{
    const ViewGeometry g = CurrentViewGeometry();
    std::vector<TRect> rects;
    if (MapData.MapCols <= 0) return rects;
    for (const int h : locations) {
        if (h < 0 || h >= MapData.MapHexCount) continue;
        int x, y;
        GetHexScreenPos(h, x, y, false);
        x += BufferOffsetX;
        y += BufferOffsetY;
        const TRect r = Rect(x - m, y - m, x + g.cell + m, y + g.cell + m);
        if (r.Right <= 0 || r.Bottom <= 0 || r.Left >= ViewWidthPx || r.Top >= ViewHeightPx) continue;
        rects.push_back(r);
    }
    if (rects.size() > 4) {
        TRect u = rects[0];
        for (const TRect& r : rects) {
            u.Left = std::min(u.Left, r.Left);
            u.Top = std::min(u.Top, r.Top);
            u.Right = std::max(u.Right, r.Right);
            u.Bottom = std::max(u.Bottom, r.Bottom);
        }
        rects = {u};
    }
    return rects;
}

// The pass's locations among the listed ones (their pixels are in HexViewX/HexViewY).
std::vector<std::int32_t> InPass(const std::vector<int>& locations)
{
    std::vector<std::int32_t> in;
    if (g_render.passHexes.empty() || MapData.MapCols <= 0) return in;
    const int cols = MapData.MapCols, first = g_render.passHexes.front(), last = g_render.passHexes.back();
    const int c0 = first % cols, c1 = last % cols;
    for (const int h : locations)
        if (h >= first && h <= last && h % cols >= c0 && h % cols <= c1) in.push_back(h);
    return in;
}

// A scroll's move of the view bitmaps' pixels (MovePixels): by (dx, dy), for the
// destination columns (dx) or rows (dy) from `from` to before `to`.
struct PixelMove {
    int dx = 0, dy = 0, from = 0, to = 0;
};

// A view bitmap's pixels moved in place: a pixel at (x, y) goes to (x - dx, y - dy), for the
// destination columns (dx) or rows (dy) from `from` to before `to`; the rest keeps its pixels.
void MovePixels(TBitmap* b, const PixelMove& move)
{
    QImage& img = b->Image();
    const int dx = move.dx, dy = move.dy;
    const int W = img.width(), H = img.height();
    if (W <= 0 || H <= 0) return;
    uchar* bits = img.bits();
    const qsizetype bpl = img.bytesPerLine();
    if (dy != 0) {
        // Destination rows whose source row lies in the bitmap, row by row in the order that
        // reads each row before it is written: a row's copy is as fast as the rows of a frame
        // copy, where one move of the whole block is slower.
        const int lo = std::max({move.from, 0, -dy}), hi = std::min({move.to, H, H - dy});
        const std::size_t n = std::size_t(bpl);
        if (dy > 0)
            for (int y = lo; y < hi; ++y) std::memcpy(bits + y * bpl, bits + (y + dy) * bpl, n);
        else
            for (int y = hi - 1; y >= lo; --y) std::memcpy(bits + y * bpl, bits + (y + dy) * bpl, n);
        return;
    }
    const int lo = std::max({move.from, 0, -dx}), hi = std::min({move.to, W, W - dx});
    if (lo >= hi) return;
    const std::size_t n = std::size_t(hi - lo) * 4;
    for (int y = 0; y < H; ++y) std::memmove(bits + y * bpl + std::size_t(lo) * 4, bits + y * bpl + std::size_t(lo + dx) * 4, n);
}

// MapBuffer's pixels moved and the rectangles of the region buffer copied into it; on a move
// across, row by row (each row is written while it is at hand).
void MoveAndCopyRects(const PixelMove& move, const TBitmap* region, const std::vector<TRect>& rects)
{
    if (move.dx == 0) {
        MovePixels(MapBuffer, move);
        CopyRects(MapBuffer, region, rects);
        return;
    }
    QImage& img = MapBuffer->Image();
    const QImage& src = region->Image();
    const int W = img.width(), H = img.height();
    const int lo = std::max({move.from, 0, -move.dx}), hi = std::min({move.to, W, W - move.dx});
    uchar* bits = img.bits();
    const qsizetype bpl = img.bytesPerLine();
    const uchar* const sbits = src.constBits();
    const qsizetype sbpl = src.bytesPerLine();
    for (int y = 0; y < H; ++y) {
        uchar* row = bits + y * bpl;
        if (lo < hi) std::memmove(row + std::size_t(lo) * 4, row + std::size_t(lo + move.dx) * 4, std::size_t(hi - lo) * 4);
        for (const TRect& r : rects)
            if (y >= r.Top && y < r.Bottom)
                std::memcpy(row + std::size_t(r.Left) * 4, sbits + y * sbpl + std::size_t(r.Left) * 4,
                            std::size_t(r.Right - r.Left) * 4);
    }
}

// Every drawing a pass of the block's locations makes into the rectangles clips itself to the
// rectangle it is drawn for: the layers' symbols, lines and texts and the pictures do, through
// the clipped pass; the sketch objects, the unit stacks and the overlays (group numbers, move
// trail, highlights, line of sight) do not, so none of them may draw there.
bool PassClipsItself(const PassBlock& b, const std::vector<TRect>& clips, const Reach& reach)
{
    const RenderPass pass{b.top, MapBuffer, nullptr, &clips};
    if (SymbolFillToolActive()) {
        const std::vector<std::int32_t>* groups = render_links::HexGroupNumbersList();
        if (groups && !groups->empty()) return false;
    }
    if (StructuredMoveActive == 1 || LosLineShown != 0 || !MapData.HighlightHexes.empty()) return false;
    for (const int slot : DrawList())
        if (IsLayerDrawn(slot) && MapLayers[std::size_t(slot)].LayerType == LayerObjects &&
            SketchLayerDrawsNear(pass, slot, clips))
            return false;
    if (!GameObjects.empty()) {
        Candidates candidates(b, &clips);
        const int n = int(HexObjects.size());
        for (const int h : candidates.For(reach.stacks))
            if (h < n && !HexObjects[std::size_t(h)].empty()) return false;
    }
    return true;
}

// A scroll's strips drawn straight into MapBuffer after its other pixels moved: a clipped pass
// per strip, each from the table colour, so that nothing outside the strips is written (the
// region buffer is not needed). With `hits` the stacks' hit picture (already moved) gets the
// strips' hit images: there are none, as the pass draws no stack.
void DrawStripsInPlace(const std::vector<TRect>& clips, const Reach& reach, bool hits, const PassBlock& b, bool any,
                       const PixelMove& move)
{
    g_render.lastStrips = clips;
    if (g_render.markOutsideStrips >= 0)
        FillArea(MapBuffer, Rect(0, 0, MapBuffer->Width(), MapBuffer->Height()), TColor(g_render.markOutsideStrips));
    else
        MovePixels(MapBuffer, move);
    TCanvas* mc = MapBuffer->Canvas();
    for (const TRect& c : clips) {
        FillArea(MapBuffer, c, TColor(Prefs.PrefTableColor));
        if (hits && any) FillArea(ObjectHitBitmap, c, clBlack);
        if (!any) continue;
        mc->Brush.Style = bsSolid;
        mc->Brush.Color = TColor(Prefs.PrefTableColor);
        const std::vector<TRect> one{c};
        if (!draw_raster::BeginClippedPass(MapBuffer, c)) {
            // Its rows cannot be written directly (the scroll checked they can): a whole pass.
            RedrawMap();
            return;
        }
        // The sketch objects' hit colours are painted when read.
        const RenderPass pass{b.top, MapBuffer, nullptr, &one};
        DrawPass(pass, b, &reach);
        DrawLosMarkers(pass);
        draw_raster::EndPass();
    }
    NoteFinishedPass(ViewTopLeftHex, reach, hits && any);
}

// The rectangles of MapBuffer redrawn from nothing: the table colour, then every layer and
// overlay of the view's locations that can reach them (by `reach`, a bound over every item the
// rectangles may show). Nothing outside them changes. With `hits` the stacks' hit picture is
// brought up to date in the rectangles too (it is then kept up to date). `b` is the view's
// block, its locations filled in when `any` (FillPassHexes). With `move`, the view bitmaps'
// other pixels are moved first (a scroll). False (nothing changed) when the region buffer the
// rectangles need cannot be had: only a whole pass is right then.
bool DrawRegions(const std::vector<TRect>& rects, const Reach& reach, bool hits, const PassBlock& b, bool any,
                 const PixelMove* move = nullptr)
{
    const TRect all = Rect(0, 0, ViewWidthPx, ViewHeightPx);
    std::vector<TRect> clips;
    for (TRect r : rects) {
        r.Left = std::max(r.Left, all.Left);
        r.Top = std::max(r.Top, all.Top);
        r.Right = std::min(r.Right, std::min(all.Right, MapBuffer->Width()));
        r.Bottom = std::min(r.Bottom, std::min(all.Bottom, MapBuffer->Height()));
        if (r.Left < r.Right && r.Top < r.Bottom) clips.push_back(r);
    }
    const int top = ViewTopLeftHex;
    // A scroll's strips whose drawing clips itself are drawn in place (the copy back of strips of
    // the window's width would cost more than drawing them); anything else goes through the
    // region buffer (made when first needed).
    const bool inPlace = move && !clips.empty() && (!any || PassClipsItself(b, clips, reach));
    TBitmap* region = clips.empty() || inPlace ? nullptr : RegionBuffer();
    if (!clips.empty() && !inPlace && !region) return false;
    if (move && hits) MovePixels(ObjectHitBitmap, *move);
    if (clips.empty()) {
        if (move) MovePixels(MapBuffer, *move);
        NoteFinishedPass(top, reach, hits);
        return true;
    }
    if (inPlace) {
        DrawStripsInPlace(clips, reach, hits, b, any, *move);
        return true;
    }
    for (const TRect& r : clips) FillArea(region, r, TColor(Prefs.PrefTableColor));
    TCanvas* rc = region->Canvas();
    rc->Brush.Style = bsSolid;
    rc->Brush.Color = TColor(Prefs.PrefTableColor);

    if (any) {
        // Into the region buffer; the sketch objects' hit colours are painted when read.
        const RenderPass pass{b.top, region, nullptr, &clips};
        draw_raster::BeginPass(region, &clips);
        DrawPass(pass, b, &reach);
        DrawLosMarkers(pass);
        draw_raster::EndPass();
    }
    // Without locations the rectangles show the table, as a whole pass leaves them.
    if (move) MoveAndCopyRects(*move, region, clips);
    else CopyRects(MapBuffer, region, clips);
    if (any && hits) {
        // The stacks' hit images of the rectangles, in the order a whole painting has.
        for (const TRect& r : clips) FillArea(region, r, clBlack);
        if (!GameObjects.empty()) {
            Candidates candidates(b, &clips);
            const int n = int(HexObjects.size());
            for (const int h : candidates.For(reach.stacks))
                if (h < n && !HexObjects[h].empty()) DrawHexUnitImagesOn(h, HexViewX[h], HexViewY[h], nullptr, region);
        }
        CopyRects(ObjectHitBitmap, region, clips);
    }
    if (!any) hits = false;
    NoteFinishedPass(top, reach, hits);
    return true;
}

// Map pixel of the buffer's top-left corner for a view origin.
void BufferOriginPx(int top, int& x, int& y)
{
    const ViewGeometry g = CurrentViewGeometry();
    const int cols = MapData.MapCols;
    const int c0 = top % cols, r0 = top / cols;
    x = (c0 - (c0 != 0 ? 1 : 0)) * g.sX;
    y = (r0 - (r0 != 0 ? 1 : 0)) * g.sY;
}

// After the view origin moved from oldTop: the pixels that stay in view are moved, and only
// what they cannot give is drawn: the uncovered strip and, on both sides, the band where the
// locations of the pass changed (their drawing reaches that far into the view).
bool ScrollRedraw(int oldTop)
{
    g_render.lastStrips.clear();
    if (!ViewDrawable()) return false;
    if (!LastPassShows(oldTop) || !ViewMovable() || !RegionPassPossible()) return RedrawMap();
    std::vector<int> changed;
    if (!AddChangesSinceLastPass(changed) || !changed.empty()) return RedrawMap();
    const ViewGeometry g = CurrentViewGeometry();
    int ox, oy, nx, ny;
    BufferOriginPx(oldTop, ox, oy);
    BufferOriginPx(ViewTopLeftHex, nx, ny);
    const int dx = nx - ox, dy = ny - oy;
    const int W = ViewWidthPx, H = ViewHeightPx;
    if ((dx != 0 && dy != 0) || std::abs(dx) >= W / 2 || std::abs(dy) >= H / 2) return RedrawMap();

    PassBlock was = BlockOfView(oldTop, ViewWidthPx, ViewHeightPx);
    PassBlock b = ViewBlock();
    const bool any = b.ok && FillPassHexes(b);
    // The joining locations' texts are measured as the view's (their stamps count as in view).
    const RenderPass measure = ViewPass();
    const int mapCols = MapData.MapCols;
    if (was.ok && was.top >= 0) {
        // The old block cut to the map as its pass cut it.
        was.rows = std::min(was.rows, MapData.MapRows - was.top / mapCols);
        was.cols = std::min(was.cols, mapCols - was.top % mapCols);
    }
    // The reach bound covers the locations that stay and those that leave; only those that join
    // the pass are measured. The bands on both sides only have to cover the drawing of the
    // locations that left or joined there: those before the kept block (above it, or left of it)
    // reach into the view down or right, those after it up or left. A location beside the kept
    // block across the scroll has no band of its own; then both bands take the whole bound.
    Reach bound = g_render.last.bound;
    Reach before, after;
    bool split = false;
    if (any) {
        // The locations that joined, and those that joined or left before and after the kept block.
        std::vector<std::int32_t> joined, joinedBefore, joinedAfter, leftBefore, leftAfter;
        const int wr0 = was.ok ? was.top / mapCols : 0, wc0 = was.ok ? was.top % mapCols : 0;
        const int wr1 = was.ok ? wr0 + was.rows : 0, wc1 = was.ok ? wc0 + was.cols : 0;
        const int r0 = b.top / mapCols, c0 = b.top % mapCols;
        const int r1 = r0 + b.rows, c1 = c0 + b.cols;
        // The kept block: the rows and columns of both blocks.
        const int keptLo = dy != 0 ? std::max(wr0, r0) : std::max(wc0, c0);
        const int keptHi = dy != 0 ? std::min(wr1, r1) : std::min(wc1, c1);
        const int acrossLo = dy != 0 ? std::max(wc0, c0) : std::max(wr0, r0);
        const int acrossHi = dy != 0 ? std::min(wc1, c1) : std::min(wr1, r1);
        split = was.ok && keptLo < keptHi;
        const auto sort = [&](int row, int col, std::vector<std::int32_t>& lo, std::vector<std::int32_t>& hi) {
            const int along = dy != 0 ? row : col, across = dy != 0 ? col : row;
            if (across < acrossLo || across >= acrossHi) split = false;
            else if (along < keptLo) lo.push_back(row * mapCols + col);
            else if (along >= keptHi) hi.push_back(row * mapCols + col);
            else split = false;
        };
        // The columns [lo, hi) of a row outside the other block's columns [olo, ohi) when the row
        // is in both blocks (else all of them), in order: only those are looked at.
        const auto outside = [](bool kept, int lo, int hi, int olo, int ohi, auto&& each) {
            if (!kept || ohi <= olo) {
                for (int col = lo; col < hi; ++col) each(col);
                return;
            }
            for (int col = lo, end = std::min(hi, olo); col < end; ++col) each(col);
            for (int col = std::max(lo, ohi); col < hi; ++col) each(col);
        };
        for (int row = r0; row < r1; ++row)
            outside(row >= wr0 && row < wr1, c0, c1, wc0, wc1, [&](int col) {
                joined.push_back(row * mapCols + col);
                if (split) sort(row, col, joinedBefore, joinedAfter);
            });
        for (int row = wr0; split && row < wr1; ++row)
            outside(row >= r0 && row < r1, wc0, wc1, c0, c1, [&](int col) {
                if (split) sort(row, col, leftBefore, leftAfter);
            });
        if (split) {
            // Each location is measured once: the bound takes those that joined.
            before = ComputeReachOver(measure, joinedBefore);
            after = ComputeReachOver(measure, joinedAfter);
            Widen(bound, before);
            Widen(bound, after);
            Widen(before, ComputeReachOver(measure, leftBefore));
            Widen(after, ComputeReachOver(measure, leftAfter));
        } else {
            Widen(bound, ComputeReachOver(measure, joined));
        }
    }
    if (!split) before = after = bound;
    // A location that joins or leaves the pass lies just outside the kept block, and its drawing
    // reaches m[side] past its cell square towards that side. On the right or below, the cells of
    // the locations beyond the kept block start where it ends; on the left or above, the cells
    // of those before it end `over` past its first line (the cell is larger than the step; on a
    // hex grid whose lines are shifted across the scroll, by half a step more).
    int m[4];
    m[kLeft] = after.side[kLeft];
    m[kUp] = after.side[kUp];
    m[kRight] = before.side[kRight];
    m[kDown] = before.side[kDown];
    if (g_render.wrongReach) std::fill(std::begin(m), std::end(m), 0);
    const int overX = std::max(0, g.cell - g.sX + (g.gridKind == GridHexRows ? g.sX / 2 : 0));
    const int overY = std::max(0, g.cell - g.sY + (g.gridKind == GridHexColumns ? g.sY / 2 : 0));
    // The ends of the old and the new block, past the view's edge where their last column (row)
    // is cut by it: the strip the scroll uncovers begins at the view's old edge, or earlier, where
    // the drawing of the locations beyond the kept block reaches back to.
    const int oldRight = std::max(was.cols, 0) * g.sX, newRight = std::max(b.cols, 0) * g.sX;
    const int oldBottom = std::max(was.rows, 0) * g.sY, newBottom = std::max(b.rows, 0) * g.sY;
    std::vector<TRect> rects;
    if (dx > 0) rects = {Rect(std::min(W, oldRight - m[kLeft]) - dx, 0, W, H), Rect(0, 0, overX + m[kRight], H)};
    else if (dx < 0) rects = {Rect(0, 0, -dx + overX + m[kRight], H), Rect(std::min(W, newRight - m[kLeft]), 0, W, H)};
    else if (dy > 0) rects = {Rect(0, std::min(H, oldBottom - m[kUp]) - dy, W, H), Rect(0, 0, W, overY + m[kDown])};
    else if (dy < 0) rects = {Rect(0, 0, W, -dy + overY + m[kDown]), Rect(0, std::min(H, newBottom - m[kUp]), W, H)};
    if (g_render.wrongReach) rects.resize(std::min<std::size_t>(rects.size(), 1));
    if (rects.empty()) return true;
    int covered = 0;
    for (const TRect& r : rects) covered += dx != 0 ? r.Right - r.Left : r.Bottom - r.Top;
    if (covered >= (dx != 0 ? W : H)) return RedrawMap();

    // The stacks' hit picture moves with the view when it is up to date; else it is painted
    // whole when next read. What the rectangles cover is drawn again and need not move.
    const bool hits = StackHitsKeepable();
    int keepFrom = 0, keepTo = dx != 0 ? W : H;
    for (const TRect& r : rects) {
        const int lo = dx != 0 ? r.Left : r.Top, hi = dx != 0 ? r.Right : r.Bottom;
        if (lo <= keepFrom) keepFrom = std::max(keepFrom, hi);
        else keepTo = std::min(keepTo, lo);
    }
    const PixelMove move{dx, dy, keepFrom, keepTo};
    return DrawRegions(rects, bound, hits, b, any, &move) || RedrawMap();
}

// The hit pictures from the view's pass locations, as a full pass would have left them.
void PaintStackHitsInto(TBitmap* hitsPicture, BlackFill& fill)
{
    if (!hitsPicture || !MapBuffer) return;
    const TRect all = Rect(0, 0, ViewWidthPx, ViewHeightPx);
    FillBlack(hitsPicture, all, fill);
    if (GameObjects.empty() || HexObjects.empty()) return;
    PassBlock b = ViewBlock();
    if (b.ok && FillPassHexes(b)) {
        const int n = int(HexObjects.size());
        for (const int h : g_render.passHexes)
            if (h < n && !HexObjects[h].empty()) DrawHexUnitImagesOn(h, HexViewX[h], HexViewY[h], nullptr, hitsPicture);
    }
}

void PaintStackHits()
{
    g_render.stackHitsStale = false;
    PaintStackHitsInto(ObjectHitBitmap, g_render.hitFill);
}

void PaintSketchHitsInto(TBitmap* hitsPicture, BlackFill& fill)
{
    if (!hitsPicture || !MapBuffer) return;
    const TRect all = Rect(0, 0, ViewWidthPx, ViewHeightPx);
    FillBlack(hitsPicture, all, fill);
    std::vector<int> sketchSlots;
    for (const int slot : DrawList())
        if (IsLayerDrawn(slot) && MapLayers[std::size_t(slot)].LayerType == LayerObjects) sketchSlots.push_back(slot);
    if (sketchSlots.empty()) return;
    TBitmap* region = RegionBuffer();
    if (!region) return;
    // The objects go to the region buffer as well, where nothing of them is kept.
    const PassBlock b = ViewBlock();
    if (b.ok) {
        const RenderPass pass{b.top, region, hitsPicture, nullptr};
        for (const int slot : sketchSlots) DrawSketchLayer(pass, slot);
    }
}

void PaintSketchHits()
{
    g_render.sketchHitsStale = false;
    PaintSketchHitsInto(OverlayBuffer, g_render.overlayFill);
}

// The rectangles and the locations the caller names, with what changed since the last pass.
bool RedrawParts(const std::vector<TRect>& given, std::vector<int> locations)
{
    if (!ViewDrawable()) return false;
    for (const TRect& r : given)
        if (CoversView(r)) return RedrawMap();
    if (!RegionPassPossible() || !LastPassShows(ViewTopLeftHex)) return RedrawMap();
    if (!AddChangesSinceLastPass(locations)) return RedrawMap();
    // The reach of the locations' drawing before the change (bounded since the last whole pass)
    // and after it; a rectangle of unknown content is measured over the whole pass.
    PassBlock b = ViewBlock();
    const bool any = b.ok && FillPassHexes(b);
    Reach bound = g_render.last.bound;
    // The texts are measured for the block's pass.
    const RenderPass measure{b.top, MapBuffer, nullptr, nullptr};
    if (any) Widen(bound, given.empty() ? ComputeReachOver(measure, InPass(locations)) : ComputeReach(measure));
    std::vector<TRect> rects = LocationRects(locations, g_render.wrongReach ? 0 : bound.all);
    rects.insert(rects.end(), given.begin(), given.end());
    for (const TRect& r : rects)
        if (CoversView(r)) return RedrawMap();
    return DrawRegions(rects, bound, StackHitsKeepable(), b, any) || RedrawMap();
}

// A whole pass of the block into the pass's target, whose rectangle `all` shows the table colour
// (or the table picture) under the map; the reach of what it drew.
Reach DrawWholePass(const RenderPass& pass, PassBlock b, const TRect& all)
{
    TCanvas* mc = pass.target->Canvas();
    if (TableImageShown()) {
        const TCopyMode old = mc->CopyMode;
        mc->CopyMode = cmSrcCopy;
        mc->StretchDraw(all, Prefs.TableImageBitmap.get());
        mc->CopyMode = old;
    } else {
        mc->Brush.Style = bsSolid;
        mc->Brush.Color = TColor(Prefs.PrefTableColor);
    }
    Reach reach;
    draw_raster::BeginPass(pass.target);
    // The table colour: filled by the pass just ahead of its symbol copies, or here.
    if (!TableImageShown() && !draw_raster::FillAhead(all, TColorToQRgb(TColor(Prefs.PrefTableColor)) | 0xFF000000u))
        FillArea(pass.target, all, TColor(Prefs.PrefTableColor));
    if (FillPassHexes(b)) {
        TextReaches texts;
        DrawPass(pass, b, nullptr, &texts);
        reach = ComputeReach(pass, &texts);
    }
    draw_raster::FinishFill();
    DrawLosMarkers(pass);
    draw_raster::EndPass();
    return reach;
}

// The map drawable into the target: a map with locations and a zoom slot with measures.
bool MapDrawableInto(const TBitmap* target)
{
    if (MapData.MapLoaded == 0 || MapData.MapHexCount == 0 || !target) return false;
    return CurrentViewGeometry().ok && MapData.MapCols > 0;
}

}  // namespace

void DrawVisibleHexes(int top, int rows, int cols)
{
    PassBlock b{top, rows, cols, true};
    if (!FillPassHexes(b)) return;
    DrawPass(RenderPass{top, MapBuffer, OverlayBuffer, nullptr}, b, nullptr);
}

bool RedrawMap()
{
    if (!ViewDrawable()) return false;

    // The open game's on-map index is built once; later changes keep it up to date.
    if (HexObjects.empty() && !GameObjects.empty()) RebuildOnMapObjects();

    const PassBlock b = ViewBlock();
    // The sketch objects' hit colours are painted when read.
    const RenderPass pass{b.top, MapBuffer, nullptr, nullptr};
    const Reach reach = DrawWholePass(pass, b, Rect(0, 0, ViewWidthPx, ViewHeightPx));
    NoteFinishedPass(ViewTopLeftHex, reach);
    return true;
}

bool DrawWholeMapPicture(TBitmap* picture)
{
    if (!MapDrawableInto(picture)) return false;
    if (HexObjects.empty() && !GameObjects.empty()) RebuildOnMapObjects();
    const int w = picture->Width(), h = picture->Height();
    const RenderPass pass{0, picture, nullptr, nullptr};
    DrawWholePass(pass, BlockOfView(0, w, h), Rect(0, 0, w, h));
    // The view's buffers no longer count as showing the last pass: the stacks rebuilt meanwhile
    // are not in them.
    g_render.last = {};
    StacksRebuiltSinceDrawn() = {};
    g_render.stackHitsStale = true;
    g_render.sketchHitsStale = true;
    return true;
}

bool RedrawRegion(const TRect& rect) { return RedrawParts({rect}, {}); }

bool RedrawRegions(const std::vector<TRect>& rects) { return RedrawParts(rects, {}); }

bool RedrawLocations(const std::vector<int>& locations) { return RedrawParts({}, locations); }

TRect SketchObjectReach(int slot, int i)
{
    TRect none = Rect(0, 0, 0, 0);
    if (slot < 0 || slot >= int(MapLayers.size())) return none;
    const layer_struct& layer = MapLayers[std::size_t(slot)];
    if (i < 0 || i >= int(layer.LayerObjects.size())) return none;
    const vectortype_struct& o = layer.LayerObjects[std::size_t(i)];
    if (o.VecLeft.size() < 2 || o.VecTop.size() < 2 || o.VecRight.size() < 2 || o.VecBottom.size() < 2) return none;
    int ox, oy;
    GetViewOriginPx(ox, oy);
    const std::int64_t L = std::int64_t(o.VecLeft[1]) - ox + BufferOffsetX, T = std::int64_t(o.VecTop[1]) - oy + BufferOffsetY;
    const std::int64_t R = std::int64_t(o.VecRight[1]) - ox + BufferOffsetX, B = std::int64_t(o.VecBottom[1]) - oy + BufferOffsetY;
    // The pen, the selection's outline and handles; a text turns about its corner at any angle.
    std::int64_t m = (o.PenWidths.size() >= 2 ? std::abs(std::int64_t(o.PenWidths[1])) : 0) + SketchHandleSize + 4;
    if (g_render.wrongReach) m = 0;
    std::int64_t l = std::min(L, R) - m, t = std::min(T, B) - m, r = std::max(L, R) + m, b = std::max(T, B) + m;
    if (o.VecKind == SketchText && !g_render.wrongReach) {
        TFont f;
        f.Name = o.FontName;
        f.Size = -(o.FontSizes.size() >= 2 ? o.FontSizes[1] : 0);
        f.Style = o.FontStyle & (fsBold | fsItalic | fsUnderline | fsStrikeOut);
        int w = 0, h = 0;
        MeasureText(o.Text, f, w, h);
        const std::int64_t k = std::int64_t(w) + h + m;
        l = std::min(l, L - k);
        t = std::min(t, T - k);
        r = std::max(r, L + k);
        b = std::max(b, T + k);
    }
    const auto cut = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, -1, 1 << 24)); };
    return Rect(cut(l), cut(t), cut(r), cut(b));
}

TBitmap* StackHitPicture()
{
    if (g_render.stackHitsStale) PaintStackHits();
    return ObjectHitBitmap;
}

TBitmap* SketchHitPicture()
{
    if (g_render.sketchHitsStale) PaintSketchHits();
    return OverlayBuffer;
}

void SetWrongReachForTests(bool wrong) { g_render.wrongReach = wrong; }

void MarkOutsideScrollStripsForTests(std::int64_t colour) { g_render.markOutsideStrips = colour; }

std::vector<TRect> LastScrollStripsForTests() { return g_render.lastStrips; }

void FreshPassForTests(TBitmap* map, TBitmap* stackHits, TBitmap* sketchHits)
{
    if (!MapDrawableInto(map) || !MapBuffer) return;
    const RebuiltStacks rebuilt = StacksRebuiltSinceDrawn();
    const int offX = BufferOffsetX, offY = BufferOffsetY;
    if (HexObjects.empty() && !GameObjects.empty()) RebuildOnMapObjects();
    const PassBlock b = ViewBlock();
    DrawWholePass(RenderPass{b.top, map, nullptr, nullptr}, b, Rect(0, 0, ViewWidthPx, ViewHeightPx));
    BlackFill stackFill, sketchFill;
    PaintStackHitsInto(stackHits, stackFill);
    PaintSketchHitsInto(sketchHits, sketchFill);
    BufferOffsetX = offX;
    BufferOffsetY = offY;
    StacksRebuiltSinceDrawn() = rebuilt;
}

// ---- scrolling --------------------------------------------------------------------------------

namespace {

int EvenCount(int n) { return (n % 2 != 0) ? n + 1 : n; }

}  // namespace

bool ScrollViewRight(int n)
{
    const ViewGeometry g = CurrentViewGeometry();
    const int cols = MapData.MapCols;
    if (!g.ok || cols <= 0) return false;
    n = EvenCount(n);
    const int c0 = ViewTopLeftHex % cols;
    const int vc = MapWinWidth / g.sX;
    if (c0 + vc >= cols) return false;
    // The origin stays in its row: a step past the last column would move it to the next row.
    int room = cols - 1 - c0;
    if (room % 2 != 0) room -= 1;
    if (n > room) n = room;
    if (n <= 0) return false;
    const int oldTop = ViewTopLeftHex;
    ViewTopLeftHex += n;
    ScrollRedraw(oldTop);
    return true;
}

bool ScrollViewLeft(int n)
{
    const int cols = MapData.MapCols;
    if (cols <= 0) return false;
    n = EvenCount(n);
    const int c0 = ViewTopLeftHex % cols;
    if (c0 == 0) return false;
    if (n > c0) n = c0;
    const int oldTop = ViewTopLeftHex;
    ViewTopLeftHex -= n;
    ScrollRedraw(oldTop);
    return true;
}

bool ScrollViewUp(int n)
{
    const int cols = MapData.MapCols;
    if (cols <= 0) return false;
    n = EvenCount(n);
    const int r0 = ViewTopLeftHex / cols;
    if (r0 == 0) return false;
    if (n > r0) n = r0;
    const int oldTop = ViewTopLeftHex;
    ViewTopLeftHex -= n * cols;
    ScrollRedraw(oldTop);
    return true;
}

bool ScrollViewDown(int n)
{
    const ViewGeometry g = CurrentViewGeometry();
    const int cols = MapData.MapCols;
    if (!g.ok || cols <= 0) return false;
    n = EvenCount(n);
    const int r0 = ViewTopLeftHex / cols;
    const int vr = MapWinHeight / g.sY;
    if (r0 + vr >= MapData.MapRows) return false;
    const int oldTop = ViewTopLeftHex;
    ViewTopLeftHex += n * cols;
    ScrollRedraw(oldTop);
    return true;
}

void MakeHexVisible(int h)
{
    const ViewGeometry g = CurrentViewGeometry();
    const int cols = MapData.MapCols;
    if (!g.ok || cols <= 0 || h < 0) return;
    const int c0 = ViewTopLeftHex % cols, r0 = ViewTopLeftHex / cols;
    const int vc = MapWinWidth / g.sX, vr = MapWinHeight / g.sY;
    const int right = c0 + vc, bottom = r0 + vr;
    const int c = h % cols, r = h / cols;
    const int dx = c < c0 ? c - c0 : (c >= right ? c - right + 1 : 0);
    const int dy = r < r0 ? r - r0 : (r >= bottom ? r - bottom + 1 : 0);
    if (std::abs(dx) >= right || std::abs(dy) >= bottom) {
        CentreViewOnHex(h);
        return;
    }
    if (dx < 0) ScrollViewLeft(-dx + 1);
    else if (dx > 0) ScrollViewRight(dx + 1);
    if (dy < 0) ScrollViewUp(-dy + 1);
    else if (dy > 0) ScrollViewDown(dy + 1);
}

void CentreViewOnHex(int h)
{
    const ViewGeometry g = CurrentViewGeometry();
    const int cols = MapData.MapCols;
    if (!g.ok || cols <= 0 || h < 0) return;
    const int vc = MapWinWidth / g.sX, vr = MapWinHeight / g.sY;
    const int c = h % cols, r = h / cols;
    int c0 = c - vc / 2, r0 = r - vr / 2;
    if (vc + c0 > cols + 2) c0 = cols + 2 - vc;
    if (vr + r0 > MapData.MapRows + 2) r0 = MapData.MapRows + 2 - vr;
    if (c0 < 0) c0 = 0;
    if (r0 < 0) r0 = 0;
    if (c0 % 2 != 0) c0 += 1;
    if (r0 % 2 != 0) r0 += 1;
    // With a window of one or two columns the rule can land past the last column, where the
    // index would name a location of the next row: keep the origin in the map's columns.
    if (c0 >= cols) c0 = (cols - 1) - (cols - 1) % 2;
    ViewTopLeftHex = r0 * cols + c0;
}

void ResetRendererGlobals()
{
    g_render = RendererCaches{};
    HexViewX.clear();
    HexViewY.clear();
    StacksRebuiltSinceDrawn() = {};
}
