// Full redraws of a 1600 x 1000 map window over a 250 x 250 hex-column map that carries symbols,
// hex lines, hex sides, text and a grid overlay on every location, at the smallest, the base and
// the largest zoom level of its terrain set; and the pixel-to-location lookup.
#include "core/Layer_store.h"
#include "core/Preferences.h"
#include "platform/Graphics.h"
#include "symbols/Symbol_sets.h"
#include "view/Draw_layers.h"
#include "view/Renderer.h"
#include "view/View_state.h"

#include "Bench_terrain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kCols = 250, kRows = 250, kWinW = 1600, kWinH = 1000, kSymbols = 24;
// Levels 0..2: smallest, base (100 %), largest; slot 3 is the scaled slot at 10 % of the base
// level, where the whole map fits in the window.
const std::vector<int> kCells = {20, 40, 80, 4};

// A sheet of kSymbols cells per level: a filled hexagon-ish body on a black (see-through) ground,
// and the last symbol a grid outline.
void BuildTerrainSet() { BuildBenchTerrainSet(kCells, 3, kSymbols, true); }

void BuildMap()
{
    ResetLayerStoreGlobals();
    MapData.MapLoaded = 1;
    MapData.MapCols = kCols;
    MapData.MapRows = kRows;
    MapData.MapHexCount = kCols * kRows;
    const std::size_t n = std::size_t(kCols) * kRows;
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
    grid.GridSymbol = kSymbols - 1;
    add(std::move(grid));
}

void Prepare()
{
    static bool done = false;
    if (done) return;
    done = true;
    BuildTerrainSet();
    BuildMap();
    Prefs.PrefTableColor = 0x406040;
    ZoomByLevel = 1;
    MapWinWidth = kWinW;
    MapWinHeight = kWinH;
}

void UseZoomLevel(int z)
{
    ZoomLevel = z;
    ViewWidthPx = HexStepX[z] + kWinW;
    ViewHeightPx = HexStepY[z] + kWinH;
    for (TBitmap** b : {&MapBuffer, &OverlayBuffer, &ObjectHitBitmap}) {
        delete *b;
        *b = new TBitmap(ViewWidthPx, ViewHeightPx, pf24bit);
    }
    // Inside the map, so that the extra row and column are drawn; at 10 % the whole map shows.
    ViewTopLeftHex = z == 3 ? 0 : 100 * kCols + 100;
}

void BM_RedrawMap(benchmark::State& state)
{
    Prepare();
    const int z = int(state.range(0));
    UseZoomLevel(z);
    RedrawMap();   // the first pass fills the text cache
    for (auto _ : state) benchmark::DoNotOptimize(RedrawMap());
    const int visible = std::min(kCols, ViewWidthPx / HexStepX[z] + 1) * std::min(kRows, ViewHeightPx / HexStepY[z] + 1);
    state.counters["cell"] = kCells[std::size_t(z)];
    state.counters["locations"] = visible;
    state.SetLabel(z == 0 ? "smallest level" : z == 1 ? "base level" : z == 2 ? "largest level" : "10 % slot");
}
BENCHMARK(BM_RedrawMap)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The first redraw after a jump to an unseen part of the map (texts not yet in the cache).
void BM_RedrawMapColdText(benchmark::State& state)
{
    Prepare();
    UseZoomLevel(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        ClearTextStampCache();
        state.ResumeTiming();
        benchmark::DoNotOptimize(RedrawMap());
    }
}
BENCHMARK(BM_RedrawMapColdText)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PixelToHex(benchmark::State& state)
{
    Prepare();
    UseZoomLevel(1);
    int x = 0, y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PixelToHex(x, y));
        x = (x + 7) % kWinW;
        y = (y + 3) % kWinH;
    }
}
BENCHMARK(BM_PixelToHex);

}  // namespace
