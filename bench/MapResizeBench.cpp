// An edge operation of the resize on a 250 x 250 map with a layer of every kind, next to copying
// each of the map's layers once in the same run ("ratio" = operation / copy; it should stay at 2
// or below). Argument: 0 add columns at the left, 1 trim rows at the top, 2 add rows at the
// bottom, 3 trim columns at the right.
#include "core/Layer_store.h"
#include "mapstruct/Map_resize.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

constexpr int kCols = 250, kRows = 250;

layer_struct& Add(int slot)
{
    LayerDrawOrder.push_back(slot);
    return MapLayers[std::size_t(slot)];
}

void BuildMap()
{
    ResetLayerStoreGlobals();
    MapData.MapLoaded = 1;
    MapData.MapCols = kCols;
    MapData.MapRows = kRows;
    MapData.MapHexCount = kCols * kRows;
    const std::size_t n = std::size_t(kCols) * kRows;
    LineDefs.resize(2);
    layer_struct& syms = Add(NewSymbolsLayer());
    for (std::size_t h = 0; h < n; ++h) syms.HexSymbolLists[h] = {int(h % 24), 3};
    layer_struct& sides = Add(NewHexSidesLayer());
    for (std::size_t h = 0; h < n; ++h) sides.HexSideLists[h] = {{1, 0x04}};
    layer_struct& lines = Add(NewHexLinesLayer());
    for (std::size_t h = 0; h < n; ++h) lines.HexLineLists[h] = {{0, 0x11, 0x80}};
    for (int e = 0; e < 2; ++e) {
        layer_struct& heights = Add(NewElevationLayer());
        for (std::size_t h = 0; h < n; ++h) heights.HexElevations[h] = int(h % 100);
    }
    layer_struct& text = Add(NewTextLayer());
    for (std::size_t h = 0; h < n; h += 7) {
        text_struct t;
        t.Text = QString::number(h);
        t.FontSizes = {6, 8, 12};
        t.TextAnchors = {8, 0, 0};
        text.HexTextLists[h] = {t};
    }
    Add(NewGridLayer()).GridSymbol = 0;
    Add(NewImageLayer());
    Add(NewObjectsLayer(1));
    MapSheets.resize(4);
}

void EdgeOperation(int which)
{
    ImageTrimRun run;
    switch (which) {
    case 0: AddMapColumnsLeft(10); break;
    case 1: TrimMapRowsTop(10, false, QString(), QStringLiteral("n"), run); break;
    case 2: AddMapRowsBottom(10); break;
    default: TrimMapColumnsRight(10, false, QString(), QStringLiteral("n"), run); break;
    }
}

void BM_EdgeOperationRatio(benchmark::State& state)
{
    const int which = int(state.range(0));
    double op = 0, copy = 0;
    for (auto _ : state) {
        BuildMap();
        const auto t0 = Clock::now();
        EdgeOperation(which);
        const auto t1 = Clock::now();
        BuildMap();
        const auto t2 = Clock::now();
        std::vector<layer_struct> copied = MapLayers;
        benchmark::DoNotOptimize(copied.data());
        const auto t3 = Clock::now();
        op += Seconds(t0, t1);
        copy += Seconds(t2, t3);
    }
    const double it = double(state.iterations());
    state.counters["operation_ms"] = 1000 * op / it;
    state.counters["layer_copy_ms"] = 1000 * copy / it;
    state.counters["ratio"] = op / copy;
    ResetLayerStoreGlobals();
}
BENCHMARK(BM_EdgeOperationRatio)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
