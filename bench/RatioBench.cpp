// Benchmarks as ratios to work the same machine does in the same run, so that the figures can be
// compared between machines:
// - the redraw of a 1600 x 1000 window at each zoom level, next to copying one full frame of that
//   size ("ratio" = redraw / frame copy);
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
#include "state/View_state.h"
#include "view/View_buffers.h"

#include "Bench_renderer_map.h"
#include "Bench_terrain.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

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
    linedefs_struct road;
    road.LineName = QStringLiteral("Road");
    road.LineColour = 0x2050A0;
    road.PenStyle = 1;
    road.LineWidths = {1, 2, 3, 1};
    linedefs_struct border = road;
    border.LineName = QStringLiteral("Border");
    border.PenStyle = 4;
    LineDefs = {road, border};

    layer_struct& syms = Add(NewSymbolsLayer());
    for (std::size_t h = 0; h < n; ++h) syms.HexSymbolLists[h] = {int(h % kSymbols)};
    layer_struct& sides = Add(NewHexSidesLayer());
    for (std::size_t h = 0; h < n; ++h) sides.HexSideLists[h] = {{1, 0x04}};
    layer_struct& lines = Add(NewHexLinesLayer());
    for (std::size_t h = 0; h < n; ++h) lines.HexLineLists[h] = {{0, 0x11, 0x80}};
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
}
BENCHMARK(BM_RedrawRatio)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The full redraw at the smallest zoom percentage, in the scaled slot built for it, where the
// whole 250 x 250 map shows in the window; the slot is taken off again afterwards.
void BM_RedrawSmallestScaledRatio(benchmark::State& state)
{
    PrepareRedrawMap();
    ZoomByLevel = 0;
    AddScaledZoomLevel(100, -1);   // a loaded set carries its scaled slot before the zoom changes
    AddScaledZoomLevel(10, -1);
    const int z = ZoomLevel;
    ViewWidthPx = HexStepX[std::size_t(z)] + kWinW;
    ViewHeightPx = HexStepY[std::size_t(z)] + kWinH;
    for (ViewBufferHolder* b : {&MapBufferHolder, &OverlayBufferHolder, &ObjectHitBitmapHolder}) {
        b->Free();
        b->Hold(std::make_unique<TBitmap>(ViewWidthPx, ViewHeightPx, pf24bit));
    }
    ViewTopLeftHex = 0;
    RedrawMap();   // the first pass fills the text cache
    const int cell = TerrainSymbolSets[0].CellSizes[std::size_t(z)];
    RatioToFrameCopy(state, 0, "redraw_ms", [] {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(RedrawMap());
        return Seconds(t0, Clock::now());
    });
    state.counters["cell"] = cell;
    state.counters["percent"] = ZoomPercent;
    DropScaledZoomSlots();
    ZoomByLevel = 1;
    ZoomPercent = 100;
    ZoomLevel = 0;
}
BENCHMARK(BM_RedrawSmallestScaledRatio)->Unit(benchmark::kMillisecond);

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

double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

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
        UndoOperation(1);
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(UndoOperation(2));
        ours += Seconds(t0, Clock::now());
    }
    state.counters["undo_ms"] = 1000 * ours / double(state.iterations());
    state.counters["qt_read_decode_ms"] = 1000 * qt / double(state.iterations());
    state.counters["ratio"] = ours / qt;
}
BENCHMARK(BM_UndoMapStepRatio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
