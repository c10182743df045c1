/*
 * Maps locations (index = row * MapCols + column) to pixels and back, draws the visible block into
 * MapBuffer, copies it into MapWinBitmap and moves the view origin ViewTopLeftHex. RedrawMap
 * clears the buffers, sets BufferOffsetX/Y, moves the origin back one row or column while drawing
 * and restores it after. BlitMapBuffer must run after it, because it copies from the buffer
 * starting at those offsets. The scroll functions change the origin and redraw at once.
 * CentreViewOnHex only sets the origin.
 */
#include "view/Renderer.h"

#include "core/Layer_store.h"
#include "core/Preferences.h"
#include "game/Game_objects.h"
#include "game/Game_records.h"
#include "play/Play_records.h"
#include "platform/Graphics.h"
#include "symbols/Symbol_sets.h"
#include "view/Draw_layers.h"
#include "view/Draw_overlays.h"
#include "view/Draw_raster.h"
#include "view/Unit_drag.h"
#include "view/Render_links.h"
#include "view/Unit_stacks.h"
#include "state/View_state.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

// The pixel position of each location in MapBuffer from the last pass. Only the entries of
// locations drawn in that pass are current.
std::vector<std::int32_t> HexViewX;
std::vector<std::int32_t> HexViewY;

namespace {

// The locations drawn by the current pass, in row order.
std::vector<std::int32_t> g_passHexes;

// The rectangle filled with one colour (a bitmap the rectangle covers is filled in one go).
void FillArea(TBitmap* b, const TRect& r, TColor colour)
{
    QImage& img = b->Image();
    // Fast path: a whole RGB32 image is filled directly, with the alpha byte forced to opaque.
    if (img.format() == QImage::Format_RGB32 && r.Left <= 0 && r.Top <= 0 && r.Right >= img.width() &&
        r.Bottom >= img.height()) {
        img.fill(TColorToQRgb(colour) | 0xFF000000u);
        return;
    }
    TCanvas* c = b->Canvas();
    c->Brush.Style = bsSolid;
    // A brush bitmap left from an earlier draw is cleared, so the fill uses the colour alone.
    c->Brush.Bitmap = nullptr;
    c->Brush.Color = colour;
    c->FillRect(r);
}

// A hidden buffer filled black as a whole by the last pass and not written since (its cache key
// changes with every write) is still black: the fill is left out.
struct BlackFill {
    const TBitmap* bitmap = nullptr;
    qint64 key = 0;
};
BlackFill g_hitFill, g_overlayFill;

void FillBlack(TBitmap* b, const TRect& r, BlackFill& last)
{
    QImage& img = b->Image();
    // Nothing is done when the same bitmap still has the cache key recorded after its last whole
    // fill.
    if (last.bitmap == b && last.key == img.cacheKey()) return;
    FillArea(b, r, clBlack);
    const bool whole = img.format() == QImage::Format_RGB32 && r.Left <= 0 && r.Top <= 0 &&
                       r.Right >= img.width() && r.Bottom >= img.height();
    // Only a whole fill is remembered. After a partial fill the next call fills again. The key is
    // read after the fill, because the fill itself changes it.
    last.bitmap = whole ? b : nullptr;
    last.key = img.cacheKey();
}

template <typename T>
int At(const std::vector<T>& v, int i)
{
    // An index outside the vector yields 0, which makes CurrentViewGeometry report a geometry that
    // is not ok.
    return (i >= 0 && i < int(v.size())) ? int(v[i]) : 0;
}

}  // namespace

ViewGeometry CurrentViewGeometry()
{
    ViewGeometry g;
    // With no terrain set, the default-constructed geometry is returned.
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
    // The offsets are zeroed first, so a map without columns leaves them at 0.
    BufferOffsetX = 0;
    BufferOffsetY = 0;
    const ViewGeometry g = CurrentViewGeometry();
    if (MapData.MapCols <= 0) return 0;
    int bits = 0;
    // Bit 1 is set when the origin is below the first row, and bit 2 when it is right of the first
    // column. For example, with 40 columns and origin 85 (row 2, column 5) the result is 3, with
    // offsets sY and sX.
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
    // With ZoomByLevel 1 the layer's zoom range is ignored. Otherwise ZoomPercent must lie inside
    // it, both ends included.
    if (ZoomByLevel == 1) return true;
    return L.ZoomFromPercent <= ZoomPercent && ZoomPercent <= L.ZoomToPercent;
}

int GetHexViewPos(int h, bool noShift, int& x, int& y)
{
    const ViewGeometry g = CurrentViewGeometry();
    const int cols = MapData.MapCols;
    if (cols <= 0) {
        x = y = 0;
        return -1;
    }
    // The position comes from the index difference to the origin. For example, with 40 columns,
    // origin 85 and location 127: d = 42, so x = 2*sX and y = 1*sY. A location above or left of
    // the origin gives a negative coordinate and the result -1.
    const int d = h - ViewTopLeftHex;
    x = g.sX * (d % cols);
    y = g.sY * (d / cols);
    if (!noShift) {
        // The stagger follows the location's own column or row parity, not its place in the view:
        // grid kind 1 moves odd columns down half a step, kind 2 moves odd rows right.
        if (g.gridKind == 1 && (h % cols) % 2 != 0) y += g.sY / 2;
        if (g.gridKind == 2 && (h / cols) % 2 != 0) x += g.sX / 2;
    }
    return (x < 0 || y < 0) ? -1 : 1;
}

void GetHexScreenPos(int h, int& x, int& y, bool centre)
{
    const ViewGeometry g = CurrentViewGeometry();
    const int cols = MapData.MapCols;
    if (cols <= 0) {
        x = y = 0;
        return;
    }
    const int c = h % cols, r = h / cols;
    // Column and row are taken apart here, so a location left of the origin's column gets a
    // negative x rather than a shifted row.
    x = g.sX * (c - ViewTopLeftHex % cols);
    y = g.sY * (r - ViewTopLeftHex / cols);
    if (g.gridKind == 1 && c % 2 != 0) y += g.sY / 2;
    if (g.gridKind == 2 && r % 2 != 0) x += g.sX / 2;
    if (centre) {
        x += g.cell / 2;
        y += g.cell / 2;
    }
}

int PixelToHex(int px, int py)
{
    // -1 means no locations and -2 means zero columns or rows. 63000 means the geometry is not ok
    // or the point lies outside the map.
    if (MapData.MapHexCount < 1) return -1;
    const int cols = MapData.MapCols, rows = MapData.MapRows;
    if (cols == 0 || rows == 0) return -2;
    const ViewGeometry g = CurrentViewGeometry();
    if (!g.ok) return 63000;
    const int x = px + 3;
    const int c0 = ViewTopLeftHex % cols, r0 = ViewTopLeftHex / cols;
    int col = 0, row = 0;
    if (g.gridKind == 1) {
        col = c0 + x / g.sX;
        int step;
        if (col % 2 != 0)
            step = py > g.sY / 2 ? (py - g.sY / 2) / g.sY : -1;
        else
            step = py / g.sY;
        row = r0 + step;
    } else if (g.gridKind == 2) {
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

void GetViewOriginPx(int& x, int& y)
{
    const ViewGeometry g = CurrentViewGeometry();
    const int cols = MapData.MapCols;
    if (cols <= 0) {
        x = y = 0;
        return;
    }
    // This is the origin's pixel position in whole-map coordinates, without any stagger.
    x = (ViewTopLeftHex % cols) * g.sX;
    y = (ViewTopLeftHex / cols) * g.sY;
}

void DrawVisibleHexes(int top, int rows, int cols)
{
    const int mapCols = MapData.MapCols, mapRows = MapData.MapRows;
    if (mapCols <= 0 || mapRows <= 0 || top < 0) return;
    const int r0 = top / mapCols, c0 = top % mapCols;
    // The block is clipped to the map. For example, with 30 rows, r0 25 and 10 requested rows, 5
    // are drawn.
    if (r0 + rows > mapRows) rows -= r0 + rows - mapRows;
    if (c0 + cols > mapCols) cols -= c0 + cols - mapCols;
    if (rows < 1 || cols < 1) return;
    RebuildMarkedStacks();   // what the game records marked since the last pass

    // One entry per location of the block's grid (also when the count disagrees with the size).
    const std::size_t need = std::max<std::size_t>(std::size_t(std::max(MapData.MapHexCount, 0)),
                                                   std::size_t(mapCols) * std::size_t(mapRows));
    // assign zeroes every entry, so it runs only when the vectors are too small, not on every
    // pass.
    if (HexViewX.size() < need) {
        HexViewX.assign(need, 0);
        HexViewY.assign(need, 0);
    }
    g_passHexes.clear();
    g_passHexes.reserve(std::size_t(rows) * std::size_t(cols));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int h = (r0 + r) * mapCols + c0 + c;
            int x, y;
            GetHexViewPos(h, false, x, y);
            HexViewX[h] = x;
            HexViewY[h] = y;
            g_passHexes.push_back(h);
        }
    }
    const ViewGeometry g = CurrentViewGeometry();

    std::vector<std::int32_t> drawList = LayerDrawOrder;
    // When KeepLayerOrder is 0, the current layer is added at the end so it is drawn again over
    // the others.
    if (CurrentLayer >= 0 && KeepLayerOrder == 0) drawList.push_back(CurrentLayer);

    for (const int slot : drawList) {
        if (!IsLayerDrawn(slot)) continue;
        const layer_struct& L = MapLayers[slot];
        switch (L.LayerType) {
        case LayerSymbols: {
            const int n = int(L.HexSymbolLists.size());
            for (const int h : g_passHexes) {
                // A layer whose per-location lists are shorter than the map skips the locations it
                // lacks.
                if (h >= n) continue;
                for (const std::int32_t s : L.HexSymbolLists[h]) DrawTerrainSymbol(s, HexViewX[h], HexViewY[h]);
            }
            break;
        }
        case LayerHexLines:
            for (const int h : g_passHexes) DrawLayerHexLines(slot, h, HexViewX[h], HexViewY[h]);
            break;
        case LayerHexSides:
            for (const int h : g_passHexes) DrawLayerHexSides(slot, h, HexViewX[h], HexViewY[h]);
            break;
        case LayerElevation:
            for (const int h : g_passHexes) DrawElevationValue(slot, h, HexViewX[h], HexViewY[h]);
            break;
        case LayerText:
            for (const int h : g_passHexes) DrawTextEntries(slot, h, HexViewX[h], HexViewY[h]);
            break;
        case LayerGrid:
            if (L.GridSymbol >= 0)
                for (const int h : g_passHexes) DrawGridOverlaySymbol(L.GridSymbol, HexViewX[h], HexViewY[h]);
            break;
        case LayerImage:
            // An image layer is drawn once for the whole block, sized cols*sX by rows*sY pixels.
            DrawImageLayer(slot, top, g.sX * cols, g.sY * rows);
            break;
        case LayerObjects:
            DrawSketchLayer(slot);
            break;
        default:
            break;
        }
    }

    // Location group numbers while the area fill tool is active.
    if (DesignMode == 3 || PrevDesignMode == 3) {
        const std::vector<std::int32_t>* groups = render_links::HexGroupNumbersList();
        if (groups && !groups->empty()) {
            for (const int h : g_passHexes) {
                if (h >= int(groups->size())) continue;
                const int n = (*groups)[h];
                // A location with a group number of 0 or less shows "X".
                DrawMapText(HexViewX[h], HexViewY[h], 0, 0, 0,
                            n > 0 ? QString::number(n) : QStringLiteral("X"));
            }
        }
    }

    if (StructuredMoveActive == 1) DrawPathLine();

    // Unit stacks: the cached images of every location that holds objects.
    if (!GameObjects.empty()) {
        const int n = int(HexObjects.size());
        for (const int h : g_passHexes)
            if (h < n && !HexObjects[h].empty()) DrawHexUnitImages(h, HexViewX[h], HexViewY[h]);
    }

    // Highlights are drawn last, over the unit stacks.
    DrawHexHighlights();
}

bool RedrawMap()
{
    // Returns false without touching any buffer when no map is loaded, there is no buffer or the
    // geometry is not ok.
    if (MapData.MapLoaded == 0 || MapData.MapHexCount == 0) return false;
    if (!MapBuffer) return false;
    const ViewGeometry g = CurrentViewGeometry();
    if (!g.ok || MapData.MapCols <= 0) return false;

    // The open game's on-map index is built once; later changes keep it up to date.
    if (HexObjects.empty() && !GameObjects.empty()) RebuildOnMapObjects();

    const int savedTop = ViewTopLeftHex;
    const TRect all = Rect(0, 0, ViewWidthPx, ViewHeightPx);

    TCanvas* mc = MapBuffer->Canvas();
    // A table image is stretched over the whole view. Otherwise the table colour fills it, and the
    // brush is left at that colour for the later draws.
    if (Prefs.TableImageBitmap && !Prefs.TableImageBitmap->Empty()) {
        const TCopyMode old = mc->CopyMode;
        mc->CopyMode = cmSrcCopy;
        mc->StretchDraw(all, Prefs.TableImageBitmap);
        mc->CopyMode = old;
    } else {
        FillArea(MapBuffer, all, TColor(Prefs.PrefTableColor));
        mc->Brush.Style = bsSolid;
        mc->Brush.Color = TColor(Prefs.PrefTableColor);
    }
    // The hidden hit and overlay buffers are cleared to black; the clear is skipped when they are
    // unchanged since the last whole fill.
    if (ObjectHitBitmap) FillBlack(ObjectHitBitmap, all, g_hitFill);
    if (OverlayBuffer) FillBlack(OverlayBuffer, all, g_overlayFill);

    // Only whole cells are counted here; the extra row and column below cover the partly visible
    // ones.
    int cols = ViewWidthPx / g.sX;
    int rows = ViewHeightPx / g.sY;
    const int extra = ComputeBufferOffsets();
    // The origin steps back one row and one column, so the neighbours partly in view are drawn.
    // The blit then skips them by BufferOffsetY and BufferOffsetX.
    if (extra & 1) {
        ViewTopLeftHex -= MapData.MapCols;
        rows += 1;
    }
    if (extra & 2) {
        ViewTopLeftHex -= 1;
        cols += 1;
    }
    draw_raster::BeginPass(MapBuffer);
    DrawVisibleHexes(ViewTopLeftHex, rows, cols);
    DrawLosMarkers();
    draw_raster::EndPass();
    // The origin is restored, so callers never see the shifted value.
    ViewTopLeftHex = savedTop;
    return true;
}

void BlitMapBuffer(QWidget* mapWin)
{
    if (MapBuffer && MapWinBitmap) {
        TCanvas* dc = MapWinBitmap->Canvas();
        const TCopyMode old = dc->CopyMode;
        dc->CopyMode = cmSrcCopy;
        // A window-sized rectangle is copied, starting at the buffer offsets set by the last
        // RedrawMap.
        dc->CopyRect(Rect(0, 0, MapWinWidth, MapWinHeight), MapBuffer->Canvas(),
                     Rect(BufferOffsetX, BufferOffsetY, BufferOffsetX + MapWinWidth, BufferOffsetY + MapWinHeight));
        dc->CopyMode = old;
    }
    // The drag overlay is drawn after the copy, so it lies over the map.
    DrawDragOverlay();
    if (mapWin) mapWin->update();
}

// ---- scrolling --------------------------------------------------------------------------------

namespace {

// Scroll steps are rounded up to even, so an even origin stays even and the half-step stagger of
// the first visible column does not change.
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
    // No scroll happens when the last column is already in view.
    if (c0 + vc >= cols) return false;
    // The origin stays in its row: a step past the last column would move it to the next row.
    int room = cols - 1 - c0;
    // The room is kept even. For example, with 40 columns and c0 30, the room 9 becomes 8.
    if (room % 2 != 0) room -= 1;
    if (n > room) n = room;
    if (n <= 0) return false;
    ViewTopLeftHex += n;
    RedrawMap();
    return true;
}

bool ScrollViewLeft(int n)
{
    const int cols = MapData.MapCols;
    if (cols <= 0) return false;
    n = EvenCount(n);
    const int c0 = ViewTopLeftHex % cols;
    if (c0 == 0) return false;
    // The step is clamped so the origin stops at column 0; the same holds for row 0 in
    // ScrollViewUp.
    if (n > c0) n = c0;
    ViewTopLeftHex -= n;
    RedrawMap();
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
    ViewTopLeftHex -= n * cols;
    RedrawMap();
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
    // Scrolling down stops only once the last row is in view; the step itself is not clamped.
    if (r0 + vr >= MapData.MapRows) return false;
    ViewTopLeftHex += n * cols;
    RedrawMap();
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
    // dx is the column distance outside the view (0 when inside). For example, with c0 10 and vc
    // 20, column 33 gives dx 4, and ScrollViewRight(5) then scrolls 6.
    const int dx = c < c0 ? c - c0 : (c >= right ? c - right + 1 : 0);
    const int dy = r < r0 ? r - r0 : (r >= bottom ? r - bottom + 1 : 0);
    // A distance of at least c0+vc columns or r0+vr rows centres the view instead of scrolling.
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
    // The origin goes half a window before the location. It may leave room for up to two columns
    // or rows past the map's edge, and is clamped at 0 and rounded up to even. For example, with
    // 40 columns, vc 10 and c 38: 33 becomes 32. No redraw follows.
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
    HexViewX.clear();
    HexViewY.clear();
    g_passHexes.clear();
    // Clearing the black-fill records makes the next pass fill both hidden buffers.
    g_hitFill = {};
    g_overlayFill = {};
}
