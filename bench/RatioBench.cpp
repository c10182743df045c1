// Benchmarks as ratios to work the same machine does in the same run, so that the figures can be
// compared between machines:
// - the redraw of a 1600 x 1000 window at each zoom level and at zoom percentages, next to
//   copying one full frame of that size ("ratio" = redraw / frame copy), over a 250 x 250 map
//   with two line and two side entries of different, wide types in every location; a view just
//   moved next to one redrawn where it was; the first zoom to a zoom never drawn next to a warm
//   redraw and to a revisit; and the redraw next to a plain QPainter drawing of one symbol and
//   an outline per location ("ratio" = ours / the plain painter's);
// - opening, saving and undoing a 250 x 250 map with a layer of every kind and a 4000 x 3000
//   transparent picture, next to reading the same bytes and decoding the same picture with Qt
//   ("ratio" = ours / Qt's). Argument 0: the picture's see-through colour is black (its pixels
//   need no blackening); 1: it is white (the see-through form is a copy of its own).
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "mapedit/Map_undo.h"
#include "core/Preferences.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_sets.h"
#include "render/Draw_layers.h"
#include "render/Renderer.h"
#include "state/Main_window.h"
#include "state/View_state.h"
#include "view/View_buffers.h"
#include "view/Zoom.h"

#include "Bench_plain_painter.h"
#include "Bench_renderer_map.h"
#include "Bench_terrain.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Minor page faults of this thread so far.
long ThreadFaults()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt;
}

double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

constexpr int kCols = 250, kRows = 250, kWinW = 1600, kWinH = 1000, kSymbols = 24;
constexpr int kPictureW = 4000, kPictureH = 3000;
const std::vector<int> kCells = {20, 40, 80};

// The terrain symbols, and after them the grid's outline as a map's grid symbol is.
void BuildTerrainSet() { BuildBenchTerrainSet(kCells, int(kCells.size()), kSymbols + 1, true); }

layer_struct& Add(int slot)
{
    LayerDrawOrder.push_back(slot);
    return MapLayers[std::size_t(slot)];
}

// A map with a layer of every kind; `picture` names the picture of its image layer (none: empty).
void BuildMap(const QString& picture)
{
    ResetLayerStoreGlobals();
    MapData.MapLoaded = 1;
    MapData.MapCols = kCols;
    MapData.MapRows = kRows;
    MapData.MapHexCount = kCols * kRows;
    const std::size_t n = std::size_t(kCols) * kRows;
    // Wide line types, as a map's main roads, rivers, borders and walls are: several pixels at
    // every level, so that they still show one pixel wide when zoomed out to 20 % (the scaled
    // widths are those of the smallest level times the cell's scale).
    auto line = [](const char* name, TColor colour, int style, std::vector<std::int32_t> widths) {
        linedefs_struct d;
        d.LineName = QLatin1String(name);
        d.LineColour = std::int32_t(colour);
        d.PenStyle = style;
        d.LineWidths = std::move(widths);
        return d;
    };
    LineDefs = {line("Road", 0x2050A0, 1, {6, 8, 12, 6}), line("River", 0xC08020, 1, {8, 12, 20, 8}),
                line("Border", 0x0000C0, 4, {6, 8, 12, 6}),   // dashed: wide ones are several thin lines
                line("Wall", 0x606060, 1, {7, 10, 16, 7})};

    layer_struct& syms = Add(NewSymbolsLayer());
    for (std::size_t h = 0; h < n; ++h) syms.HexSymbolLists[h] = {int(h % kSymbols)};
    // Two entries of different types in every location, as where a road meets a river or a wall
    // runs along a border.
    layer_struct& sides = Add(NewHexSidesLayer());
    for (std::size_t h = 0; h < n; ++h) sides.HexSideLists[h] = {{2, 0x04}, {3, 0x03}};
    layer_struct& lines = Add(NewHexLinesLayer());
    for (std::size_t h = 0; h < n; ++h) lines.HexLineLists[h] = {{0, 0x11, 0x80}, {1, 0x04, 0x20}};
    layer_struct& heights = Add(NewElevationLayer());
    for (std::size_t h = 0; h < n; ++h) heights.HexElevations[h] = int(h % 100);
    layer_struct& text = Add(NewTextLayer());
    // A name in every location, of syllables and a number as a map's place names are.
    static const char* const kSyllables[] = {"Ka", "ro", "Ve", "ta", "lo", "Wy", "AV", "fe"};
    for (std::size_t h = 0; h < n; ++h) {
        text_struct t;
        t.FontName = QStringLiteral("DejaVu Sans");
        t.Text = QString::fromLatin1(kSyllables[h % 8]) + QString::fromLatin1(kSyllables[(h / 8) % 8]) +
                 QString::fromLatin1(kSyllables[(h / 64) % 8]) + QString::number(h % 97);
        t.FontSizes = {6, 8, 12};
        t.TextAnchors = {8, 0, 0};
        text.HexTextLists[h] = {t};
    }
    Add(NewGridLayer()).GridSymbol = kSymbols;
    layer_struct& objects = Add(NewObjectsLayer(1));
    for (int i = 0; i < 50; ++i) {
        vectortype_struct o = objects.LayerObjects[0];
        o.VecKind = i % 3;
        o.VecLeft = {i * 10, 0};
        o.VecTop = {i * 5, 0};
        o.VecRight = {i * 10 + 40, 0};
        o.VecBottom = {i * 5 + 30, 0};
        o.PenWidths = {1, 0};
        objects.LayerObjects.push_back(o);
    }
    if (!picture.isEmpty()) {
        layer_struct& images = Add(NewImageLayer());
        map_image_struct img;
        img.ImageFile = picture;
        img.ImageTransparent = 1;
        img.ImagePositions = {QPoint(0, 0), QPoint()};
        images.LayerImages.push_back(img);
    }
}

// ---- redraw per zoom level ----------------------------------------------------------------

// One full frame of the window copied row by row (what showing a finished frame costs).
void CopyFrame(const TBitmap& from, TBitmap& to)
{
    const std::size_t bytes = std::size_t(to.Width()) * 4;
    for (int y = 0; y < to.Height(); ++y) std::memcpy(to.ScanLine(y), from.ScanLine(y), bytes);
}

// The map and window of the redraw measures, made once.
void PrepareRedrawMap()
{
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    BuildTerrainSet();
    BuildMap(QString());
    Prefs.PrefTableColor = 0x406040;
    ZoomByLevel = 1;
    MapWinWidth = kWinW;
    MapWinHeight = kWinH;
}

// Times `work` (it answers the seconds it measured) against one frame copy after it, each turn.
template <class Work>
void RatioToFrameCopy(benchmark::State& state, int z, const char* name, Work work)
{
    TBitmap window(kWinW, kWinH, pf24bit);
    double measured = 0, copy = 0;
    for (auto _ : state) {
        measured += work();
        const auto t0 = Clock::now();
        for (int i = 0; i < 10; ++i) CopyFrame(*MapBuffer, window);
        copy += Seconds(t0, Clock::now()) / 10;
    }
    const double it = double(state.iterations());
    state.counters[name] = 1000 * measured / it;
    state.counters["frame_copy_ms"] = 1000 * copy / it;
    state.counters["ratio"] = measured / copy;
    state.counters["cell"] = kCells[std::size_t(z)];
}

// What the layers and the texts keep after the passes, in bytes per pixel of the view buffers.
void CountKeptBytes(benchmark::State& state)
{
    const double px = double(ViewWidthPx) * double(ViewHeightPx);
    state.counters["layer_caches_per_px"] = double(LayerCachesHeldBytes()) / px;
    state.counters["text_caches_per_px"] = double(TextCachesHeldBytes()) / px;
}

void BM_RedrawRatio(benchmark::State& state)
{
    PrepareRedrawMap();
    const int z = int(state.range(0));
    benchmap::UseZoomLevel(z);
    RedrawMap();   // the first pass fills the text cache
    RatioToFrameCopy(state, z, "redraw_ms", [] {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(RedrawMap());
        return Seconds(t0, Clock::now());
    });
    CountKeptBytes(state);
}
BENCHMARK(BM_RedrawRatio)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The view at a zoom percentage, in the scaled slot built for it as the zoom command builds it
// (a loaded set carries its scaled slot before the zoom changes), the view buffers sized for it
// and the view's top-left location at `top`; the line widths the slot was given (the largest).
int UseScaledZoom(int percent, int top)
{
    ZoomByLevel = 0;
    AddScaledZoomLevel(100, -1);
    AddScaledZoomLevel(percent, -1);
    const int z = ZoomLevel;
    ViewWidthPx = HexStepX[std::size_t(z)] + kWinW;
    ViewHeightPx = HexStepY[std::size_t(z)] + kWinH;
    for (ViewBufferHolder* b : {&MapBufferHolder, &OverlayBufferHolder, &ObjectHitBitmapHolder}) {
        b->Free();
        b->Hold(std::make_unique<TBitmap>(ViewWidthPx, ViewHeightPx, pf24bit));
    }
    ViewTopLeftHex = top;
    int widest = 0;
    for (const linedefs_struct& d : LineDefs) widest = std::max(widest, int(d.LineWidths[std::size_t(z)]));
    return widest;
}

// Back to the levels: the scaled slot taken off.
void LeaveScaledZoom()
{
    DropScaledZoomSlots();
    ZoomByLevel = 1;
    ZoomPercent = 100;
    ZoomLevel = 0;
}

// A warm full redraw of the scaled view against the frame copy, with its cell and percentage.
void ScaledRedrawRatio(benchmark::State& state)
{
    RedrawMap();   // the first pass fills the text cache
    const int cell = TerrainSymbolSets[0].CellSizes[std::size_t(ZoomLevel)];
    RatioToFrameCopy(state, 0, "redraw_ms", [] {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(RedrawMap());
        return Seconds(t0, Clock::now());
    });
    state.counters["cell"] = cell;
    state.counters["percent"] = ZoomPercent;
    CountKeptBytes(state);
}

// The full redraw at the smallest zoom percentage, in the scaled slot built for it, where the
// whole 250 x 250 map shows in the window. The zoom's own scaling takes the line widths to
// nothing there (a 6-pixel line of the smallest level times 0.06); here every line type is drawn
// one pixel wide, as a map whose line types are wider still would be, so that the two line and
// two side entries of every location are drawn. The slot is taken off again afterwards.
void BM_RedrawSmallestScaledRatio(benchmark::State& state)
{
    PrepareRedrawMap();
    UseScaledZoom(10, 0);
    for (linedefs_struct& d : LineDefs) {
        std::int32_t& w = d.LineWidths[std::size_t(ZoomLevel)];
        w = std::max(w, 1);
    }
    ScaledRedrawRatio(state);
    state.counters["line_width"] = 1;
    LeaveScaledZoom();
}
BENCHMARK(BM_RedrawSmallestScaledRatio)->Unit(benchmark::kMillisecond);

// The full redraw zoomed out to 20, 25 and 30 %, the wide line types scaled as the zoom scales
// them (drawn, one or two pixels wide), two line and two side entries in every location; the
// view inside the map (its extra row and column drawn).
void BM_RedrawScaledRatio(benchmark::State& state)
{
    PrepareRedrawMap();
    const int widest = UseScaledZoom(int(state.range(0)), 80 * kCols + 80);
    ScaledRedrawRatio(state);
    state.counters["line_width"] = widest;
    LeaveScaledZoom();
}
BENCHMARK(BM_RedrawScaledRatio)->Arg(20)->Arg(25)->Arg(30)->Unit(benchmark::kMillisecond);

// A view just moved, drawn whole with every cache warm: its origin two columns (argument 1: 0)
// or two rows (1) from the view drawn before it, and back, as a centring or a jump moves it.
// Both views were drawn before, so every text stamp is there; what the layers kept comes from
// the other view. Each turn also draws the same view again ("same_ms"): "moved_over_same" is the
// moved view's redraw over the unmoved one's, in the same run; "ratio" the moved one in frame
// copies.
void BM_MovedViewRatio(benchmark::State& state)
{
    PrepareRedrawMap();
    const int z = int(state.range(0));
    benchmap::UseZoomLevel(z);
    const int here = ViewTopLeftHex, there = here + (state.range(1) != 0 ? 2 * kCols : 2);
    for (const int top : {there, here}) {
        ViewTopLeftHex = top;
        RedrawMap();
        RedrawMap();
    }
    TBitmap window(kWinW, kWinH, pf24bit);
    double moved = 0, same = 0, copy = 0;
    for (auto _ : state) {
        for (const int top : {there, here}) {
            ViewTopLeftHex = top;
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(RedrawMap());
            const auto t1 = Clock::now();
            benchmark::DoNotOptimize(RedrawMap());
            const auto t2 = Clock::now();
            moved += Seconds(t0, t1);
            same += Seconds(t1, t2);
        }
        const auto t0 = Clock::now();
        for (int i = 0; i < 10; ++i) CopyFrame(*MapBuffer, window);
        copy += 2 * Seconds(t0, Clock::now()) / 10;
    }
    const double it = 2 * double(state.iterations());
    state.counters["moved_ms"] = 1000 * moved / it;
    state.counters["same_ms"] = 1000 * same / it;
    state.counters["frame_copy_ms"] = 1000 * copy / it;
    state.counters["ratio"] = moved / copy;
    state.counters["same_ratio"] = same / copy;
    state.counters["moved_over_same"] = moved / same;
    state.counters["cell"] = kCells[std::size_t(z)];
}
BENCHMARK(BM_MovedViewRatio)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// A zoom to a zoom never drawn before, command to view drawn: the zoom command (one step in or
// out, as the "+" and "-" buttons give it; no window, so no blit) builds the zoom's slot, sizes
// the view buffers and draws the view. Argument 0: the kind of zoom, 0 by level, 1 by
// percentage; argument 1: the cell zoomed to, 80 (level 3 from level 2, or 100 % from 110 %) or
// 20 (level 1 from level 2, or 25 % from 35 %). Each turn starts with everything the renderer
// keeps emptied (stamps, glyphs, kept passes, the pass's tables) and the view at the zoom it
// comes from drawn twice there; then
// - "first_ms": the command to the new zoom, and "warm_ms" a redraw of the view there;
// - "revisit_ms": after the command back, the command to the same zoom again.
// "first_over_warm" and "first_over_revisit" are the turns' medians. The first turn of the
// process is the only one where the new zoom's fonts were never drawn by the process itself
// (the font engine's own glyph caches stay warm after it): "process_first_over_warm". A command
// that sizes the view buffers anew may be given fresh pages by the system, each faulted in on
// its first write (on a virtual machine a buffer's worth costs more than the rest of the
// command): "first_faults" and "revisit_faults" are the minor page faults of the commands, a turn.
void BM_FirstZoomVisitRatio(benchmark::State& state)
{
    PrepareRedrawMap();
    const bool byLevel = state.range(0) == 0;
    const bool large = state.range(1) == 80;
    ResetZoomGlobals();
    MapData.SelectedHex = kRows / 2 * kCols + kCols / 2;   // every zoom centres the view on it
    ZoomByLevel = byLevel ? 1 : 0;
    const int fromPercent = large ? 110 : 35;
    auto zoomToStart = [&] {
        if (byLevel) SetZoom(nullptr, -1, 1, 1);
        else SetZoom(nullptr, fromPercent, -1, 0);
    };
    // In only to the largest level; every other zoom here is one step out.
    const bool in = byLevel && large;
    auto toTarget = [in] { in ? ZoomStepIn(nullptr) : ZoomStepOut(nullptr); };
    auto back = [in] { in ? ZoomStepOut(nullptr) : ZoomStepIn(nullptr); };
    TBitmap window(kWinW, kWinH, pf24bit);
    std::vector<double> overWarm, overRevisit;
    double first = 0, warm = 0, revisit = 0, copy = 0, processFirst = 0, processWarm = 0;
    long firstFaults = 0, revisitFaults = 0;
    int cell = 0;
    for (auto _ : state) {
        ResetDrawLayersGlobals();
        ResetRendererGlobals();
        zoomToStart();
        RedrawMap();
        long faults = ThreadFaults();
        const auto t0 = Clock::now();
        toTarget();
        const auto t1 = Clock::now();
        firstFaults += ThreadFaults() - faults;
        benchmark::DoNotOptimize(RedrawMap());
        const auto t2 = Clock::now();
        cell = TerrainSymbolSets[0].CellSizes[std::size_t(ZoomLevel)];
        back();
        RedrawMap();
        faults = ThreadFaults();
        const auto t3 = Clock::now();
        toTarget();
        const auto t4 = Clock::now();
        revisitFaults += ThreadFaults() - faults;
        for (int i = 0; i < 10; ++i) CopyFrame(*MapBuffer, window);
        copy += Seconds(t4, Clock::now()) / 10;
        const double f = Seconds(t0, t1), w = Seconds(t1, t2), r = Seconds(t3, t4);
        if (overWarm.empty()) {
            processFirst = f;
            processWarm = w;
        }
        first += f;
        warm += w;
        revisit += r;
        overWarm.push_back(f / w);
        overRevisit.push_back(f / r);
    }
    const double it = double(state.iterations());
    state.counters["first_ms"] = 1000 * first / it;
    state.counters["warm_ms"] = 1000 * warm / it;
    state.counters["revisit_ms"] = 1000 * revisit / it;
    state.counters["frame_copy_ms"] = 1000 * copy / it;
    state.counters["first_over_warm"] = Median(overWarm);
    state.counters["first_over_revisit"] = Median(overRevisit);
    state.counters["process_first_over_warm"] = processFirst / processWarm;
    state.counters["first_faults"] = double(firstFaults) / it;
    state.counters["revisit_faults"] = double(revisitFaults) / it;
    state.counters["cell"] = cell;
    MapData.SelectedHex = -1;
    LeaveScaledZoom();
}
BENCHMARK(BM_FirstZoomVisitRatio)
    ->ArgsProduct({{0, 1}, {80, 20}})
    ->Iterations(12)
    ->Unit(benchmark::kMillisecond);

// The first zoom to each percentage the "+" and "-" buttons reach, command to view drawn, over
// the same command on a revisit. Each turn starts with everything the renderer keeps emptied and
// walks down from the largest percentage one step at a time: the step to a percentage is its
// first visit (nothing of it drawn since the caches were emptied), then a step back up and down
// again is its revisit. "pN" is the median first / revisit of percentage N over the turns,
// "worst" the largest of those, "worst_percent" where it is, "worst_first_ms" its first visit.
constexpr int kFewestPercent = 10, kMostPercent = 200, kPercentStep = 10;
constexpr int kPercents = (kMostPercent - kFewestPercent) / kPercentStep + 1;

void BM_FirstZoomEveryPercent(benchmark::State& state)
{
    PrepareRedrawMap();
    ResetZoomGlobals();
    MapData.SelectedHex = kRows / 2 * kCols + kCols / 2;
    ZoomByLevel = 0;
    std::vector<std::vector<double>> overRevisit(kPercents);
    std::vector<std::vector<double>> firstMs(kPercents);
    for (auto _ : state) {
        ResetDrawLayersGlobals();
        ResetRendererGlobals();
        SetZoom(nullptr, kMostPercent, -1, 0);
        RedrawMap();
        for (int p = kMostPercent - kPercentStep; p >= kFewestPercent; p -= kPercentStep) {
            const auto t0 = Clock::now();
            ZoomStepOut(nullptr);
            const auto t1 = Clock::now();
            ZoomStepIn(nullptr);
            const auto t2 = Clock::now();
            ZoomStepOut(nullptr);
            const auto t3 = Clock::now();
            const std::size_t i = std::size_t((p - kFewestPercent) / kPercentStep);
            overRevisit[i].push_back(Seconds(t0, t1) / Seconds(t2, t3));
            firstMs[i].push_back(1000 * Seconds(t0, t1));
        }
    }
    double worst = 0;
    int worstPercent = 0;
    double worstFirst = 0;
    for (int i = 0; i + 1 < kPercents; ++i) {   // the largest percentage is where each turn starts
        const int p = kFewestPercent + i * kPercentStep;
        const double m = Median(overRevisit[std::size_t(i)]);
        std::string name = "p";
        name += std::to_string(p);
        state.counters[name] = m;
        if (m > worst) {
            worst = m;
            worstPercent = p;
            worstFirst = Median(firstMs[std::size_t(i)]);
        }
    }
    state.counters["worst"] = worst;
    state.counters["worst_percent"] = worstPercent;
    state.counters["worst_first_ms"] = worstFirst;
    MapData.SelectedHex = -1;
    LeaveScaledZoom();
}
BENCHMARK(BM_FirstZoomEveryPercent)->Iterations(5)->Unit(benchmark::kMillisecond);

// One scroll step (two columns or rows, as the view moves) onto the one strip the step before
// uncovered, and back again: every text of both strips is known already. Each step is timed
// apart (the ratio is the step onward); argument 1: 0 right and left, 1 down and up.
void BM_ScrollOneStripRatio(benchmark::State& state)
{
    PrepareRedrawMap();
    const int z = int(state.range(0));
    benchmap::UseZoomLevel(z);
    RedrawMap();
    const bool vertical = state.range(1) != 0;
    double back = 0;
    RatioToFrameCopy(state, z, "step_ms", [vertical, &back] {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(vertical ? ScrollViewDown(1) : ScrollViewRight(1));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(vertical ? ScrollViewUp(1) : ScrollViewLeft(1));
        back += Seconds(t1, Clock::now());
        return Seconds(t0, t1);
    });
    state.counters["back_ms"] = 1000 * back / double(state.iterations());
}
BENCHMARK(BM_ScrollOneStripRatio)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// Scrolling onto new ground as a user does: 15 steps in one direction, each onto columns or rows
// not drawn before, every repetition starting from an empty text cache with the view drawn once
// where the steps begin. Each step is timed apart: "ratio" is the median step over the median
// frame copy, "mean_ratio" the mean step, "worst_ratio" the slowest (on a loaded machine the
// slowest step is mostly the time the process waited). Argument 1: 0 right, 1 down, 2 left, 3 up.
void BM_ScrollOntoNewGroundRatio(benchmark::State& state)
{
    PrepareRedrawMap();
    const int z = int(state.range(0));
    const int dir = int(state.range(1));
    benchmap::UseZoomLevel(z);
    constexpr int kSteps = 15;
    // The view's columns and rows, and a start that leaves room for the steps inside the map.
    const int viewCols = kWinW / HexStepX[std::size_t(z)] + 2, viewRows = kWinH / HexStepY[std::size_t(z)] + 2;
    const int midRow = (kRows - viewRows) / 2 & ~1, midCol = (kCols - viewCols) / 2 & ~1;
    const int farCol = (kCols - viewCols - 2) & ~1, farRow = (kRows - viewRows - 2) & ~1;
    const int start = dir == 0   ? midRow * kCols
                      : dir == 1 ? midCol
                      : dir == 2 ? midRow * kCols + farCol
                                 : farRow * kCols + midCol;
    TBitmap window(kWinW, kWinH, pf24bit);
    std::vector<double> steps, copies;
    for (auto _ : state) {
        ClearTextStampCache();
        ViewTopLeftHex = start;
        RedrawMap();
        for (int s = 0; s < kSteps; ++s) {
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(dir == 0   ? ScrollViewRight(1)
                                     : dir == 1 ? ScrollViewDown(1)
                                     : dir == 2 ? ScrollViewLeft(1)
                                                : ScrollViewUp(1));
            steps.push_back(Seconds(t0, Clock::now()));
        }
        for (int i = 0; i < 3; ++i) {
            const auto t0 = Clock::now();
            for (int k = 0; k < 10; ++k) CopyFrame(*MapBuffer, window);
            copies.push_back(Seconds(t0, Clock::now()) / 10);
        }
    }
    double sum = 0;
    for (const double t : steps) sum += t;
    const double step = Median(steps), copy = Median(copies), mean = sum / double(std::max<std::size_t>(steps.size(), 1));
    state.counters["step_ms"] = 1000 * step;
    state.counters["frame_copy_ms"] = 1000 * copy;
    state.counters["ratio"] = step / copy;
    state.counters["mean_ratio"] = mean / copy;
    state.counters["worst_ratio"] = *std::max_element(steps.begin(), steps.end()) / copy;
    state.counters["cell"] = kCells[std::size_t(z)];
    benchmap::UseZoomLevel(z);   // the view where the other measures expect it
}
BENCHMARK(BM_ScrollOntoNewGroundRatio)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);

// The first full redraw of a view with an empty text cache next to a warm one of the same view
// ("ratio": the first one; "warm_ratio": the warm one; "first_over_warm": the two divided).
// Argument 1: 0 every text cache emptied (the glyphs too, as when the program starts), 1 the
// stamps of the map's texts emptied (the glyphs of the fonts kept, as after opening a map).
void BM_FirstDrawRatio(benchmark::State& state)
{
    PrepareRedrawMap();
    const int z = int(state.range(0));
    const bool keepGlyphs = state.range(1) != 0;
    benchmap::UseZoomLevel(z);
    RedrawMap();
    TBitmap window(kWinW, kWinH, pf24bit);
    double first = 0, warm = 0, copy = 0;
    for (auto _ : state) {
        if (keepGlyphs) ClearTextEntryStamps();
        else ClearTextStampCache();
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(RedrawMap());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(RedrawMap());
        const auto t2 = Clock::now();
        for (int i = 0; i < 10; ++i) CopyFrame(*MapBuffer, window);
        copy += Seconds(t2, Clock::now()) / 10;
        first += Seconds(t0, t1);
        warm += Seconds(t1, t2);
    }
    const double it = double(state.iterations());
    state.counters["first_ms"] = 1000 * first / it;
    state.counters["warm_ms"] = 1000 * warm / it;
    state.counters["frame_copy_ms"] = 1000 * copy / it;
    state.counters["ratio"] = first / copy;
    state.counters["warm_ratio"] = warm / copy;
    state.counters["first_over_warm"] = first / warm;
    state.counters["cell"] = kCells[std::size_t(z)];
    // What the view's text stamps take, per pixel of the view buffer.
    state.counters["text_bytes_per_view_px"] =
        double(TextEntryStampBytes()) / (double(MapBuffer->Width()) * double(MapBuffer->Height()));
    state.counters["texts"] = double(TextEntryStampCount());
}
BENCHMARK(BM_FirstDrawRatio)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// The warm full redraw of the map with every item kind next to a plain QPainter drawing of the
// same view that draws only a symbol and the cell's outline per location (Bench_plain_painter.h),
// both into a buffer of the view's size, each turn: "ratio" = ours / the plain painter's.
void BM_PlainPainterRatio(benchmark::State& state)
{
    PrepareRedrawMap();
    const int z = int(state.range(0));
    benchmap::UseZoomLevel(z);
    RedrawMap();   // the first pass fills the text cache
    const plainpaint::Pictures pictures = plainpaint::PicturesOf(
        TerrainSymbolSets[0], z, kSymbols, HexStepX[std::size_t(z)], HexStepY[std::size_t(z)], 0x303030);
    const layer_struct& symbols = MapLayers[std::size_t(LayerDrawOrder[0])];
    const QRgb table = TColorToQRgb(TColor(Prefs.PrefTableColor));
    QImage plain(ViewWidthPx, ViewHeightPx, QImage::Format_RGB32);
    int locations = plainpaint::Paint(plain, pictures, symbols, ViewTopLeftHex, kCols, kRows, table);
    TBitmap window(kWinW, kWinH, pf24bit);
    double ours = 0, painter = 0, copy = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(RedrawMap());
        const auto t1 = Clock::now();
        locations = plainpaint::Paint(plain, pictures, symbols, ViewTopLeftHex, kCols, kRows, table);
        benchmark::DoNotOptimize(plain.constBits());
        const auto t2 = Clock::now();
        for (int i = 0; i < 10; ++i) CopyFrame(*MapBuffer, window);
        copy += Seconds(t2, Clock::now()) / 10;
        ours += Seconds(t0, t1);
        painter += Seconds(t1, t2);
    }
    const double it = double(state.iterations());
    state.counters["redraw_ms"] = 1000 * ours / it;
    state.counters["plain_ms"] = 1000 * painter / it;
    state.counters["frame_copy_ms"] = 1000 * copy / it;
    state.counters["ratio"] = ours / painter;
    state.counters["plain_frames"] = painter / copy;
    state.counters["locations"] = locations;
    state.counters["cell"] = kCells[std::size_t(z)];
}
BENCHMARK(BM_PlainPainterRatio)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A symbol painted at one location and the view brought up to date (without the window blit).
void BM_PaintOneLocationRatio(benchmark::State& state)
{
    PrepareRedrawMap();
    const int z = int(state.range(0));
    benchmap::UseZoomLevel(z);
    RedrawMap();
    const int h = ViewTopLeftHex + 5 * kCols + 7;
    layer_struct& syms = MapLayers[std::size_t(LayerDrawOrder[0])];
    int k = 0;
    RatioToFrameCopy(state, z, "redraw_ms", [&] {
        syms.HexSymbolLists[std::size_t(h)] = {(k++) % kSymbols};
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(RedrawLocations({h}));
        return Seconds(t0, Clock::now());
    });
}
BENCHMARK(BM_PaintOneLocationRatio)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// ---- open, save and undo ------------------------------------------------------------------

struct MapFiles {
    QTemporaryDir dir;
    QString map, picture;   // the map file and the picture it names (re-saved beside it)
};

MapFiles& Files(int whiteKey)
{
    static MapFiles* all[2] = {nullptr, nullptr};
    MapFiles*& files = all[whiteKey ? 1 : 0];
    if (files) {
        ProgramFolder = files->dir.path() + QStringLiteral("/");
        return *files;
    }
    files = new MapFiles;
    Dialogs::SetScripted(true);   // no window may wait for an answer
    ProgramFolder = files->dir.path() + QStringLiteral("/");
    BuildTerrainSet();
    // A picture with detail everywhere (so that its decode is real work), its corner colour
    // see-through.
    const QRgb flip = whiteKey ? 0xFFFFFFu : 0u;
    QImage pic(kPictureW, kPictureH, QImage::Format_RGB32);
    for (int y = 0; y < kPictureH; ++y) {
        auto* row = reinterpret_cast<QRgb*>(pic.scanLine(y));
        for (int x = 0; x < kPictureW; ++x) row[x] = qRgb((x * 7 + y) & 0xFF, (x ^ y) & 0xFF, (y * 3) & 0xFF) ^ flip;
    }
    const QString png = files->dir.path() + QStringLiteral("/picture.png");
    pic.save(png, "PNG", 1);
    BuildMap(png);
    files->map = files->dir.path() + QStringLiteral("/maps/Bench.qm3");
    QDir().mkpath(files->dir.path() + QStringLiteral("/maps"));
    MapFileName = files->map;
    LoadImageLayerBitmaps(MapFileName);
    WriteMapFile(files->map);   // re-saves the picture beside the map as a .bmp
    files->picture = MapLayers[LayerDrawOrder.back()].LayerImages[0].ImageFile;
    return *files;
}

// Reading the map's bytes and the picture's with Qt, and decoding the picture with Qt.
double QtReadAndDecode(const MapFiles& f)
{
    const auto t0 = Clock::now();
    QFile m(f.map);
    m.open(QIODevice::ReadOnly);
    benchmark::DoNotOptimize(m.readAll());
    QImageReader reader(f.picture);
    QImage img = reader.read();
    benchmark::DoNotOptimize(img.bits());
    return Seconds(t0, Clock::now());
}

void BM_OpenMapRatio(benchmark::State& state)
{
    MapFiles& f = Files(int(state.range(0)));
    double ours = 0, qt = 0;
    for (auto _ : state) {
        qt += QtReadAndDecode(f);
        const auto t0 = Clock::now();
        ResetLayerStoreGlobals();   // as opening a map does: nothing decoded is kept
        MapFileName = f.map;
        benchmark::DoNotOptimize(ReadMapFile(0, f.map));
        ours += Seconds(t0, Clock::now());
    }
    state.counters["open_ms"] = 1000 * ours / double(state.iterations());
    state.counters["qt_read_decode_ms"] = 1000 * qt / double(state.iterations());
    state.counters["ratio"] = ours / qt;
}
BENCHMARK(BM_OpenMapRatio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveMapRatio(benchmark::State& state)
{
    MapFiles& f = Files(int(state.range(0)));
    ResetLayerStoreGlobals();
    MapFileName = f.map;
    ReadMapFile(0, f.map);
    QFile m(f.map);
    m.open(QIODevice::ReadOnly);
    const QByteArray bytes = m.readAll();
    const QString copy = f.dir.path() + QStringLiteral("/copy.bin");
    double ours = 0, qt = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        QFile out(copy);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        out.close();
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(WriteMapFile(f.map));
        const auto t2 = Clock::now();
        qt += Seconds(t0, t1);
        ours += Seconds(t1, t2);
    }
    state.counters["save_ms"] = 1000 * ours / double(state.iterations());
    state.counters["qt_write_ms"] = 1000 * qt / double(state.iterations());
    state.counters["ratio"] = ours / qt;
}
BENCHMARK(BM_SaveMapRatio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// A map step pushed and undone: the restore reads the snapshot, but its picture is not decoded
// again (ratio against reading the bytes and decoding the picture with Qt).
void BM_UndoMapStepRatio(benchmark::State& state)
{
    MapFiles& f = Files(int(state.range(0)));
    ResetLayerStoreGlobals();
    MapFileName = f.map;
    ReadMapFile(0, f.map);
    PrepareUndoFolder();
    double ours = 0, qt = 0;
    for (auto _ : state) {
        qt += QtReadAndDecode(f);
        BeginUndoStep(-1, QStringLiteral("Bench"));
        UndoOperation(MapUndoOp::Push);
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(UndoOperation(MapUndoOp::Undo));
        ours += Seconds(t0, Clock::now());
    }
    state.counters["undo_ms"] = 1000 * ours / double(state.iterations());
    state.counters["qt_read_decode_ms"] = 1000 * qt / double(state.iterations());
    state.counters["ratio"] = ours / qt;
}
BENCHMARK(BM_UndoMapStepRatio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
