// Small maps, terrain sets and views built in memory for the renderer's tests.
#pragma once

#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Preferences.h"
#include "core/Game_records.h"
#include "state/Los_overlay.h"
#include "core/Play_records.h"
#include "platform/Graphics.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "render/Draw_layers.h"
#include "render/Renderer.h"
#include "state/View_state.h"
#include "view/View_buffers.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace rfx {

// The table colour that MakeView stores in the preferences; tests expect it wherever no symbol
// covers the buffer.
constexpr TColor kTable = 0x404040;

// The low byte is 40 + 10s, the next is 200 - 7s and the third is always 100, so s = 0 gives
// 0x64C828 and s = 1 gives 0x64C132; the fixed third byte keeps every symbol colour away from pure
// black, which the masks treat as see-through.
inline TColor SymbolColour(int s) { return TColor((40 + 10 * s) | ((200 - 7 * s) << 8) | (100 << 16)); }

inline void ResetAll()
{
    // Clears the globals of each module the renderer reads, so no map, set, layer or view leaks
    // from one test into the next; RenderTest runs it before and after each test.
    ResetRendererGlobals();
    ResetDrawLayersGlobals();
    ResetViewStateGlobals();
    ResetLayerStoreGlobals();
    ResetSymbolSetsGlobals();
    ResetLosOverlayGlobals();
    ResetPlayRecordsGlobals();
    ResetGameRecordsGlobals();
    ResetPreferencesGlobals();
    ResetMapFileGlobals();
    ResetSymbolSetFilesGlobals();
    ResetScaledZoomGlobals();
}

// Hex-line end points of a cell of size c, as the terrain set computes them.
inline ZoomSideRecord SideLayout(int gridKind, int hexShaped, int c)
{
    // Marks the layout as built so it is used as given.
    ZoomSideRecord r;
    r.Built = 1;
    const double d = c;
    // Truncates toward zero like the int conversion, so fractional points round down the same way
    // for every entry.
    auto T = [](double v) { return int(v); };
    std::array<SidePoint, 12> p;
    // Square cells, and cells not hex-shaped, put the twelve points at the quarter marks of the
    // cell border; for c = 40 they start {30,0}, {40,0}, {40,10}.
    if (gridKind == 3 || hexShaped == 0) {
        p = {{{3 * c / 4, 0}, {c, 0}, {c, c / 4}, {c, 3 * c / 4}, {c, c}, {3 * c / 4, c}, {c / 4, c}, {0, c},
              {0, 3 * c / 4}, {0, c / 4}, {0, 0}, {c / 4, 0}}};
    } else if (gridKind == 1) {
        // Hex columns inset the points 5 to 15 % from the sides; for c = 40 the first three are
        // {34,5}, {36,10}, {38,15}.
        p = {{{T(d - 0.15 * d), T(0.125 * d)}, {9 * c / 10, c / 4}, {T(d - 0.05 * d), T(0.5 * d - 0.125 * d)},
              {T(d - 0.05 * d), T(0.5 * d + 0.125 * d)}, {9 * c / 10, 3 * c / 4}, {T(d - 0.15 * d), T(d - 0.125 * d)},
              {T(0.15 * d), T(d - 0.125 * d)}, {c / 10, 3 * c / 4}, {T(0.05 * d), T(0.5 * d + 0.125 * d)},
              {T(0.05 * d), T(0.5 * d - 0.125 * d)}, {c / 10, c / 4}, {T(0.15 * d), T(0.125 * d)}}};
    } else {
        // Hex rows use the same insets as hex columns with x and y swapped, so the pointed ends
        // face up and down.
        p = {{{T(0.5 * d + 0.15 * d), T(0.05 * d)}, {3 * c / 4, c / 10}, {T(d - 0.15 * d), T(0.15 * d)},
              {T(d - 0.15 * d), T(d - 0.15 * d)}, {3 * c / 4, 9 * c / 10}, {T(0.5 * d + 0.15 * d), T(d - 0.05 * d)},
              {T(0.5 * d - 0.15 * d), T(d - 0.05 * d)}, {c / 4, 9 * c / 10}, {T(0.15 * d), T(d - 0.15 * d)},
              {T(0.15 * d), T(0.15 * d)}, {c / 4, c / 10}, {T(0.5 * d - 0.15 * d), T(0.05 * d)}}};
    }
    r.Points = p;
    return r;
}

enum class SheetLook {
    Marks,   // black (see-through) cells with the symbol's colour at the top-left pixel and a 4 x 4 centre block
    Solid,   // whole cells in the symbol's colour
};

// A terrain set with one symbol sheet per zoom slot: symbols side by side, cell c of each slot.
inline void MakeTerrainSet(int gridKind, int hexShaped, const std::vector<int>& cells, int symbols,
                           SheetLook look = SheetLook::Marks)
{
    // Rebuilds a single set at index 0, and empties the per-slot step and side tables so that they
    // stay parallel to CellSizes.
    TerrainSymbolSets.clear();
    TerrainSymbolSets.emplace_back();
    symbol_data& set = TerrainSymbolSets[0];
    set.Kind = 1;
    set.GridKind = gridKind;
    set.HexShaped = hexShaped;
    set.ZoomCount = int(cells.size());
    set.CellSizes = cells;
    set.Symbols.resize(std::size_t(symbols));
    HexStepX.clear();
    HexStepY.clear();
    ZoomSideLayout.clear();
    for (std::size_t z = 0; z < cells.size(); ++z) {
        const int c = cells[z];
        // One row of cells, symbol s occupying x from s*c to s*c + c - 1.
        auto sheet = std::make_unique<TBitmap>(c * symbols, c, pf24bit);
        TCanvas* sc = sheet->Canvas();
        sc->Brush.Style = bsSolid;
        sc->Brush.Color = clBlack;
        // Black first: whatever a symbol does not paint stays black and the mask below makes it
        // see-through.
        sc->FillRect(Rect(0, 0, c * symbols, c));
        for (int s = 0; s < symbols; ++s) {
            sc->Brush.Color = SymbolColour(s);
            if (look == SheetLook::Solid) {
                sc->FillRect(Rect(s * c, 0, s * c + c, c));
            } else {
                sc->SetPixel(s * c, 0, SymbolColour(s));
                // FillRect excludes the right and bottom edges, so the block covers c/2 - 2 to c/2
                // + 1; for c = 20 that is pixels 8 to 11, leaving c/2 + 3 see-through.
                sc->FillRect(Rect(s * c + c / 2 - 2, c / 2 - 2, s * c + c / 2 + 2, c / 2 + 2));
            }
            // Bounds are inclusive, one entry per zoom slot, in the same order as Sheets.
            set.Symbols[std::size_t(s)].Left.push_back(s * c);
            set.Symbols[std::size_t(s)].Top.push_back(0);
            set.Symbols[std::size_t(s)].Right.push_back(s * c + c - 1);
            set.Symbols[std::size_t(s)].Bottom.push_back(c - 1);
        }
        auto mask = std::make_unique<TBitmap>(c * symbols, c, pf8bit);
        for (int y = 0; y < c; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(sheet->Image().constScanLine(y));
            std::uint8_t* m = mask->ScanLine(y);
            // Alpha is ignored: a pixel whose colour bits are all zero gets 255 in the mask and
            // every other pixel gets 0.
            for (int x = 0; x < c * symbols; ++x) m[x] = (row[x] & 0xFFFFFFu) == 0 ? 255 : 0;
        }
        set.Sheets.emplace_back();
        set.Sheets.back().Sheet = std::move(sheet);
        set.Sheets.back().Mask = std::move(mask);
        // Steps between neighbouring cells: hex columns overlap horizontally (c = 40 gives sX 32,
        // sY 39) and hex rows vertically (c = 50 gives sX 50, sY 39); squares step by the whole
        // cell.
        int sx = c, sy = c;
        if (hexShaped && gridKind == 1) {
            sx = c * 4 / 5;
            sy = c - 1;
        } else if (hexShaped && gridKind == 2) {
            sy = c * 4 / 5 - 1;
        }
        HexStepX.push_back(sx);
        HexStepY.push_back(sy);
        ZoomSideLayout.push_back(SideLayout(gridKind, hexShaped, c));
    }
}

inline void MakeMap(int cols, int rows)
{
    MapData.MapLoaded = 1;
    MapData.MapCols = cols;
    MapData.MapRows = rows;
    // A 0 x 0 map gives no locations while MapLoaded is still set.
    MapData.MapHexCount = cols * rows;
}

inline int AddLayer(LayerKind type)
{
    layer_struct L;
    L.LayerType = type;
    L.LayerVisible = 1;
    L.LayerName = QStringLiteral("test");
    // Sizes the per-location lists from MapHexCount, so MakeMap must run before AddLayer; other
    // kinds get no per-location storage.
    const std::size_t n = std::size_t(MapData.MapHexCount);
    switch (type) {
    case LayerSymbols: L.HexSymbolLists.resize(n); break;
    case LayerHexLines: L.HexLineLists.resize(n); break;
    case LayerHexSides: L.HexSideLists.resize(n); break;
    case LayerElevation: L.HexElevations.assign(n, 0); break;
    case LayerText: L.HexTextLists.resize(n); break;
    default: break;
    }
    MapLayers.push_back(std::move(L));
    const int slot = int(MapLayers.size()) - 1;
    // Appended last to the draw order, so a later layer is drawn over an earlier one.
    LayerDrawOrder.push_back(slot);
    return slot;
}

// The window and its buffers at the current zoom slot (the buffers one step larger).
inline void MakeView(int winW, int winH)
{
    MapWinWidth = winW;
    MapWinHeight = winH;
    // Buffers are one step larger than the window so that a partly visible extra column and row
    // fit; with step 20, MakeView(100, 80) gives 120 x 100. HexStepX must already hold ZoomLevel.
    ViewWidthPx = HexStepX[std::size_t(ZoomLevel)] + winW;
    ViewHeightPx = HexStepY[std::size_t(ZoomLevel)] + winH;
    // The buffer globals are reset before new bitmaps are handed to their holders.
    ResetViewBuffersGlobals();
    MapWinBitmap.reset();
    MapBufferHolder.Hold(std::make_unique<TBitmap>(ViewWidthPx, ViewHeightPx, pf24bit));
    OverlayBufferHolder.Hold(std::make_unique<TBitmap>(ViewWidthPx, ViewHeightPx, pf24bit));
    ObjectHitBitmapHolder.Hold(std::make_unique<TBitmap>(ViewWidthPx, ViewHeightPx, pf24bit));
    MapWinBitmap = std::make_unique<TBitmap>(winW, winH, pf24bit);
    Prefs.PrefTableColor = std::int32_t(kTable);
    // Zoom by level at 100 %, which the layer zoom-range checks treat as drawn.
    ZoomByLevel = 1;
    ZoomPercent = 100;
}

// An image layer with one 90 x 70 picture of varied pixels at (130, 95) of the map.
inline int AddPictureLayer()
{
    const int slot = AddLayer(LayerImage);
    map_image_struct im;
    QImage pic(90, 70, QImage::Format_RGB32);
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) pic.setPixel(x, y, qRgb(x * 2, y * 3, (x ^ y) & 0xFF));
    // Two bitmaps of the same picture, each paired with an entry of ImagePositions below.
    for (int i = 0; i < 2; ++i) {
        auto* b = new TBitmap(90, 70, pf24bit);
        // Converted to the bitmap's own format so its pixels can be compared with the buffer
        // directly.
        b->Image() = pic.convertToFormat(b->Image().format());
        im.ImageBitmaps.emplace_back(b);
    }
    im.ImagePositions = {QPoint(130, 95), QPoint(130, 95)};
    MapLayers[std::size_t(slot)].LayerImages.push_back(std::move(im));
    return slot;
}

// A line type of the given colour, pen style and width on every slot.
inline int AddLineDef(TColor colour, int style, const std::vector<int>& widths)
{
    linedefs_struct d;
    d.LineColour = std::int32_t(colour);
    d.PenStyle = style;
    // One width for each zoom slot, indexed like CellSizes.
    d.LineWidths = widths;
    LineDefs.push_back(d);
    return int(LineDefs.size()) - 1;
}

inline TColor Px(const TBitmap* b, int x, int y) { return b->Canvas()->Pixel(x, y); }

inline void ClearBuffer(TBitmap* b, TColor c)
{
    TCanvas* cv = b->Canvas();
    cv->Brush.Style = bsSolid;
    // Drops any brush bitmap so that the fill is the plain colour.
    cv->Brush.Bitmap = nullptr;
    cv->Brush.Color = c;
    cv->FillRect(Rect(0, 0, b->Width(), b->Height()));
}

// Every pixel of the bitmap of that colour.
inline std::vector<QPoint> PixelsOf(const TBitmap* b, TColor c)
{
    std::vector<QPoint> out;
    for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x)
            if (Px(b, x, y) == c) out.push_back(QPoint(x, y));
    return out;
}

inline QRect BoundsOf(const std::vector<QPoint>& pts)
{
    QRect r;
    // Starts from a null rectangle, which united() replaces by the first pixel; an empty list
    // gives a null rectangle.
    for (const QPoint& p : pts) r = r.united(QRect(p, QSize(1, 1)));
    return r;
}

// A grid kind seen at a level or through a scaled zoom slot: the tests run at each.
struct GridZoomCase {
    const char* name;
    int gridKind;
    bool scaled;        // a scaled zoom slot instead of a level
    // Defaults to 150 %; the 25 % cases make cells only a few pixels wide.
    int percent = 150;  // the scaled slot's zoom (a small one has cells of a few pixels)
};
inline auto EveryGridAndZoom()
{
    // Nine cases: each of the three grid kinds at a level, at a scaled 150 % slot, and at a scaled
    // 25 % slot.
    return ::testing::Values(GridZoomCase{"SquaresLevel", 3, false}, GridZoomCase{"SquaresScaled", 3, true},
                             GridZoomCase{"HexColumnsLevel", 1, false}, GridZoomCase{"HexColumnsScaled", 1, true},
                             GridZoomCase{"HexRowsLevel", 2, false}, GridZoomCase{"HexRowsScaled", 2, true},
                             GridZoomCase{"SquaresSmallCells", 3, true, 25}, GridZoomCase{"HexColumnsSmallCells", 1, true, 25},
                             GridZoomCase{"HexRowsSmallCells", 2, true, 25});
}
// Names each parameterised test after its case, so the names must stay unique and valid as
// identifiers.
inline std::string GridZoomName(const ::testing::TestParamInfo<GridZoomCase>& i) { return i.param.name; }

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
};

}  // namespace rfx
