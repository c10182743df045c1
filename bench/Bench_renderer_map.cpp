/*
 * Sets up the shared state the renderer benchmarks draw. BuildRendererMap builds the terrain set,
 * then a map whose every location has entries in each layer, and sets the table colour and window
 * size. UseZoomLevel then sizes the three view buffers and picks the origin for one zoom slot,
 * reading HexStepX and HexStepY, which only exist once BuildRendererMap has built the terrain set.
 * BuildUnitSet independently replaces the unit sets with a generated sheet and its masks.
 */
#include "Bench_renderer_map.h"

#include "Bench_terrain.h"

#include "core/Layer_store.h"
#include "core/Preferences.h"
#include "platform/Graphics.h"
#include "symbols/Symbol_sets.h"
#include "state/View_state.h"
#include "view/View_buffers.h"

#include <QString>

namespace benchmap {

namespace {

void BuildMap()
{
    // Starts from reset layer-store globals so no layer of an earlier map is kept.
    ResetLayerStoreGlobals();
    MapData.MapLoaded = 1;
    MapData.MapCols = kCols;
    MapData.MapRows = kRows;
    MapData.MapHexCount = kCols * kRows;
    const std::size_t n = std::size_t(kCols) * kRows;
    // Each layer is made visible, appended to MapLayers and its index appended to LayerDrawOrder,
    // so layers draw in the order built: symbols, sides, lines, text, grid.
    auto add = [](layer_struct&& L) {
        L.LayerVisible = 1;
        MapLayers.push_back(std::move(L));
        LayerDrawOrder.push_back(int(MapLayers.size()) - 1);
    };
    linedefs_struct road;
    road.LineColour = 0x2050A0;
    road.PenStyle = 1;
    road.LineWidths = {1, 2, 3, 1};
    linedefs_struct river;
    river.LineColour = 0xC08020;
    river.PenStyle = 1;
    river.LineWidths = {1, 2, 4, 1};
    linedefs_struct border;
    border.LineColour = 0x0000C0;
    border.PenStyle = 4;   // dashed: wide ones are drawn as several thin lines
    border.LineWidths = {1, 2, 3, 1};
    LineDefs = {road, river, border};

    layer_struct syms;
    syms.LayerType = LayerSymbols;
    syms.HexSymbolLists.resize(n);
    // Symbols cycle through 0 to kSymbols - 2 (0 to 22), never using the last symbol, the grid
    // outline: location 23 gets symbol 0 again.
    for (std::size_t h = 0; h < n; ++h) syms.HexSymbolLists[h] = {int(h % (kSymbols - 1))};
    add(std::move(syms));

    layer_struct sides;
    sides.LayerType = LayerHexSides;
    sides.HexSideLists.resize(n);
    for (std::size_t h = 0; h < n; ++h) sides.HexSideLists[h] = {{1, 0x04}, {2, 0x03}};
    add(std::move(sides));

    layer_struct lines;
    lines.LayerType = LayerHexLines;
    lines.HexLineLists.resize(n);
    for (std::size_t h = 0; h < n; ++h) lines.HexLineLists[h] = {{0, 0x11, 0x80}, {1, 0x04, 0x20}};
    add(std::move(lines));

    layer_struct text;
    text.LayerType = LayerText;
    text.HexTextLists.resize(n);
    for (std::size_t h = 0; h < n; ++h) {
        text_struct t;
        t.FontName = QStringLiteral("DejaVu Sans");
        t.Text = QString::number(h);   // a different text in every location
        t.TextColour = 0xFFFFFF;
        t.FontSizes = {6, 8, 12, 1};
        t.TextAnchors = {8, 0, 0, 0};
        text.HexTextLists[h] = {t};
    }
    add(std::move(text));

    layer_struct grid;
    grid.LayerType = LayerGrid;
    // The grid layer draws with the last symbol, the one made an outline because gridOutlineLast
    // is passed as true.
    grid.GridSymbol = kSymbols - 1;
    add(std::move(grid));
}

}  // namespace

void BuildRendererMap()
{
    // A sheet of kSymbols cells per level: a filled hexagon-ish body on a black (see-through)
    // ground, and the last symbol a grid outline.
    BuildBenchTerrainSet(kCells, 3, kSymbols, true);
    BuildMap();
    Prefs.PrefTableColor = 0x406040;
    ZoomByLevel = 1;
    MapWinWidth = kWinW;
    MapWinHeight = kWinH;
}

void UseZoomLevel(int z)
{
    ZoomLevel = z;
    // Each buffer is one location step wider and taller than the window: at slot 1 (cell 40)
    // HexStepX is 32 and HexStepY 39, giving 1632 x 1039.
    ViewWidthPx = HexStepX[z] + kWinW;
    ViewHeightPx = HexStepY[z] + kWinH;
    // Each buffer is freed before a new one is held, so switching slots leaves buffers of the new
    // size only.
    for (ViewBufferHolder* b : {&MapBufferHolder, &OverlayBufferHolder, &ObjectHitBitmapHolder}) {
        b->Free();
        b->Hold(std::make_unique<TBitmap>(ViewWidthPx, ViewHeightPx, pf24bit));
    }
    // At slot 3 the origin is location 0, since the whole map fits; otherwise it is column 100 of
    // row 100 (location 25,100), so a column to its left and a row above exist to be drawn.
    ViewTopLeftHex = z == 3 ? 0 : 100 * kCols + 100;
}

void BuildUnitSet(int symbols, int size)
{
    UnitSymbolSets.clear();
    UnitSymbolSets.emplace_back();
    symbol_data& set = UnitSymbolSets.back();
    set.Kind = 2;
    set.ZoomCount = 1;
    set.Symbols.resize(std::size_t(symbols));
    // One row of square cells side by side: symbol s spans x from s * size to s * size + size - 1.
    auto sheet = std::make_unique<TBitmap>(size * symbols, size, pf24bit);
    TCanvas* c = sheet->Canvas();
    c->Brush.Style = bsSolid;
    c->Brush.Color = clBlack;
    c->FillRect(Rect(0, 0, sheet->Width(), sheet->Height()));
    for (int s = 0; s < symbols; ++s) {
        const int x = s * size;
        c->Brush.Color = TColor(0x2030C0 + s * 0x101008);
        // The colour starts 2 pixels in, leaving a black band along the cell's top and left edges
        // for the masks to treat as see-through.
        c->FillRect(Rect(x + 2, 2, x + size, size));
        symbol_data_struct& sym = set.Symbols[std::size_t(s)];
        // The same rectangle is recorded for each of the four slots of kCells, so every zoom slot
        // finds a cell in the one sheet.
        const std::size_t zoomSlots = kCells.size();
        sym.Left.assign(zoomSlots, x);
        sym.Top.assign(zoomSlots, 0);
        sym.Right.assign(zoomSlots, x + size - 1);
        sym.Bottom.assign(zoomSlots, size - 1);
    }
    set.Sheets.emplace_back();
    set.Sheets.back().Sheet = std::move(sheet);
    BuildSheetMasks(2, 0);
    CurUnitSet = 0;
}

}  // namespace benchmap
