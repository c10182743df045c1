/*
 * Renders the whole map into a bitmap of its own and cuts that bitmap into printed sheets.
 * RenderWholeMapPicture rebuilds the scaled zoom slot, either at the base level or at a smaller
 * percentage when the picture would pass the pixel cap, and has DrawWholeMap draw it with the view
 * sizes set to the picture's. It then rebuilds the slot and puts back the zoom values. The
 * printing side is integer arithmetic over the picture's size: BuildPrintSheets pairs picture
 * rectangles with page rectangles, and PrintSheets paints one page per sheet.
 */
#include "render/Print_map.h"

#include "core/Layer_store.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_sets.h"
#include "render/Renderer.h"
#include "state/View_state.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Negative sizes count as 0, and the product is taken in 64 bits so that a large picture cannot
// overflow int.
std::int64_t PixelsOf(int w, int h) { return std::int64_t(std::max(w, 0)) * std::int64_t(std::max(h, 0)); }

// The view values a whole-map pass changes, put back on destruction: the size of the view (the
// caches of the layers keep what a pass of that many pixels may hold) and the pixels of the pass's
// locations.
class ViewSnapshot {
public:
    // Captured before DrawWholeMap overwrites the view sizes; the drawing pass refills
    // HexViewX/HexViewY for the picture's block.
    ViewSnapshot() : viewW_(ViewWidthPx), viewH_(ViewHeightPx), hexX_(HexViewX), hexY_(HexViewY) {}
    ~ViewSnapshot()
    {
        ViewWidthPx = viewW_;
        ViewHeightPx = viewH_;
        HexViewX = std::move(hexX_);
        HexViewY = std::move(hexY_);
    }
    ViewSnapshot(const ViewSnapshot&) = delete;
    ViewSnapshot& operator=(const ViewSnapshot&) = delete;

private:
    std::int32_t viewW_, viewH_;
    std::vector<std::int32_t> hexX_, hexY_;
};

// Draws the whole map at the current zoom slot into a new picture.
std::unique_ptr<TBitmap> DrawWholeMap(int w, int h)
{
    // Made 24-bit; an empty bitmap (allocation refused) gives null before any view value is
    // touched.
    auto picture = std::make_unique<TBitmap>(w, h, pf24bit);
    if (picture->Empty()) return nullptr;
    const ViewSnapshot keep;
    // The print shows the layers in their order: the current layer is not drawn once more on top
    // as the screen draws it while editing.
    const std::int32_t keepOrder = KeepLayerOrder;
    KeepLayerOrder = 1;
    ViewWidthPx = w;
    ViewHeightPx = h;
    DrawWholeMapPicture(picture.get());
    KeepLayerOrder = keepOrder;
    return picture;
}

}  // namespace

void WholeMapPictureSize(int& width, int& height)
{
    width = height = 0;
    const ViewGeometry g = CurrentViewGeometry();
    const int cols = MapData.MapCols, rows = MapData.MapRows;
    if (!g.ok || cols <= 0 || rows <= 0) return;
    // Example: 10 columns, step 30, cell 40 give 9 x 30 + 40 = 310 pixels, since cells overlap by
    // cell minus step.
    width = (cols - 1) * g.sX + g.cell;
    height = (rows - 1) * g.sY + g.cell;
    if (g.gridKind == GridHexColumns && cols > 1) height += g.sY / 2;
    if (g.gridKind == GridHexRows && rows > 1) width += g.sX / 2;
}

std::unique_ptr<TBitmap> RenderWholeMapPicture(std::int64_t maxPixels)
{
    if (MapData.MapLoaded == 0 || MapData.MapHexCount <= 0 || TerrainSymbolSets.empty()) return nullptr;
    const symbol_data& T = TerrainSymbolSets[0];
    if (T.ZoomCount < 1) return nullptr;

    const std::int32_t savedLevel = ZoomLevel, savedPercent = ZoomPercent, savedBase = BaseZoomLevel;
    const int base = std::clamp<int>(BaseZoomLevel, 0, T.ZoomCount - 1);
    // In zoom-by-level mode the view's scaled slot already is a copy of the base level.
    const bool viewIsBase = ZoomByLevel == 1 && ZoomLevel == T.ZoomCount && savedBase == base;
    bool rebuilt = false;
    if (!viewIsBase) {
        AddScaledZoomLevel(100, base);
        rebuilt = true;
    }
    int w = 0, h = 0;
    WholeMapPictureSize(w, h);
    if (PixelsOf(w, h) > maxPixels && w > 0 && h > 0) {
        // The largest percentage of the last level whose picture fits the cap.
        const int last = T.ZoomCount - 1;
        // The base level's cell as a percentage of the last level's cell, which is the scale that
        // AddScaledZoomLevel's percentage is taken against.
        const double basePercent =
            last < static_cast<int>(T.CellSizes.size()) && T.CellSizes[std::size_t(last)] > 0 && base < static_cast<int>(T.CellSizes.size())
                ? 100.0 * T.CellSizes[std::size_t(base)] / T.CellSizes[std::size_t(last)]
                : 100.0;
        // Pixels grow with the square of the percentage. Example: 4M pixels against a 1M cap with
        // basePercent 200 give 200 x 0.5 = 100, then 101 after the +1 below; the loop steps down
        // from there until the picture fits.
        int percent = static_cast<int>(basePercent * std::sqrt(double(maxPixels) / double(PixelsOf(w, h))));
        percent = std::clamp(percent + 1, 1, 1000);
        for (; percent >= 1; --percent) {
            AddScaledZoomLevel(percent, -1);
            rebuilt = true;
            WholeMapPictureSize(w, h);
            if (PixelsOf(w, h) <= maxPixels) break;
        }
        // No percentage from 1 up fits the cap, so no picture is drawn.
        if (percent < 1) w = h = 0;
    }
    std::unique_ptr<TBitmap> picture = (w > 0 && h > 0) ? DrawWholeMap(w, h) : nullptr;

    // Puts the scaled slot back as the view used it: the base level at 100 in zoom-by-level mode,
    // else the saved percentage.
    if (rebuilt) {
        if (ZoomByLevel == 1) AddScaledZoomLevel(100, savedBase);
        else AddScaledZoomLevel(savedPercent, -1);
    }
    ZoomLevel = savedLevel;
    ZoomPercent = savedPercent;
    BaseZoomLevel = savedBase;
    return picture;
}

void GetScaledSize(int width, int height, int scale, int& scaledW, int& scaledH)
{
    // Taken in 64 bits; truncated, so 1000 at 33 % gives 330.
    scaledW = static_cast<int>(std::int64_t(width) * scale / 100);
    scaledH = static_cast<int>(std::int64_t(height) * scale / 100);
}

void CountPrintPages(int width, int height, int pageW, int pageH, int scale, int& pages, int& columns, int& rows)
{
    int w = 0, h = 0;
    GetScaledSize(width, height, scale, w, h);
    // Ceiling division: 1000 pixels on pages 300 wide need 4 columns. A page size of 0 gives 0
    // sheets.
    columns = pageW > 0 ? (w + pageW - 1) / pageW : 0;
    rows = pageH > 0 ? (h + pageH - 1) / pageH : 0;
    pages = columns * rows;
}

int FitScaleToSheet(int width, int height, int pageW, int pageH)
{
    int scale = 10;
    int pages = 0, columns = 0, rows = 0;
    // Tries 20, 30, ... and stops at the first scale that needs two sheets. If every scale up to
    // 1000 fits one sheet, or the picture gives 0 pages, the loop runs to 1010.
    do {
        scale += 10;
        CountPrintPages(width, height, pageW, pageH, scale, pages, columns, rows);
    } while (pages < 2 && scale < 1010);
    return std::min(scale - 10, 1000);
}

void FitExtent(int w, int h, int boxW, int boxH, int& outW, int& outH)
{
    outW = outH = 0;
    if (w <= 0 || h <= 0 || boxW <= 0 || boxH <= 0) return;
    // The larger ratio is used so that both sides fit. Example: 400 x 200 in a 100 x 100 box gives
    // f = 4, so the result is 100 x 50.
    const float f = std::max(float(w) / float(boxW), float(h) / float(boxH));
    outW = static_cast<int>(float(w) / f);
    outH = static_cast<int>(float(h) / f);
}

std::vector<print_sheet_struct> BuildPrintSheets(int width, int height, int pageW, int pageH, int scale)
{
    std::vector<print_sheet_struct> sheets;
    int pages = 0, columns = 0, rows = 0;
    CountPrintPages(width, height, pageW, pageH, scale, pages, columns, rows);
    int sw = 0, sh = 0;
    GetScaledSize(width, height, scale, sw, sh);
    if (pages < 1 || sw <= 0 || sh <= 0) return sheets;
    if (pages == 1) {
        sheets.push_back({QRect(0, 0, width, height), QRect(0, 0, sw, sh)});
        return sheets;
    }
    // The map pixels one sheet holds: width x pageW / sw rounded up (in integers, so that an
    // exact fit does not gain a pixel from rounding).
    const int tw = static_cast<int>((std::int64_t(width) * pageW + sw - 1) / sw);
    const int th = static_cast<int>((std::int64_t(height) * pageH + sh - 1) / sh);
    int y = 0, remainingH = sh;
    for (int r = 0; r < rows; ++r) {
        const int bottom = std::min(y + th, height);
        int x = 0, remainingW = sw;
        for (int c = 0; c < columns; ++c) {
            const int right = std::min(x + tw, width);
            // QRect(QPoint, QPoint) is inclusive, hence the -1. In the example, the sources are
            // 0..599 and 600..999 (cut to the picture's width), and the page widths are 300 and
            // then what remains of sw, 200.
            sheets.push_back({QRect(QPoint(x, y), QPoint(right - 1, bottom - 1)),
                              QRect(0, 0, std::min(remainingW, pageW), std::min(remainingH, pageH))});
            x += tw;
            remainingW -= pageW;
        }
        y += th;
        remainingH -= pageH;
    }
    return sheets;
}

void DrawPrintSheet(QPainter& painter, const TBitmap* picture, const print_sheet_struct& sheet)
{
    if (!picture || picture->Empty() || sheet.Source.isEmpty() || sheet.Dest.isEmpty()) return;
    // Source mode copies the picture's pixels onto the page instead of blending them; drawImage
    // scales Source to the size of Dest.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(sheet.Dest, picture->Image(), sheet.Source);
}

bool PrintSheets(QPagedPaintDevice& device, const TBitmap* picture, const std::vector<print_sheet_struct>& sheets)
{
    QPainter painter;
    if (!painter.begin(&device)) return false;
    bool first = true;
    for (const print_sheet_struct& s : sheets) {
        // A new page goes before every sheet but the first, since the device starts with a page
        // open.
        if (!first) device.newPage();
        first = false;
        DrawPrintSheet(painter, picture, s);
    }
    return painter.end();
}
