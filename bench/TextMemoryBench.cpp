// The memory the text caches hold when every text of a map is in view, at a zoom where the whole
// map fits in a 1600 x 1000 window. Three maps: 48,000 locations with a sentence of about 210
// characters each, its words without a pair the shaper writes as one glyph (as "fl": the texts
// are written from the glyph atlas) or with such words in every sentence; and 250 x 250
// locations with a short label each ("Cliff", "Field", "Office", "Fifth Wood" among labels
// without such pairs). Bound: the stamps stay within their budget per pixel of the view buffer
// (`stamps_per_px` against `budget_per_px`), so that the process grows by no more than that
// (`draw_rss_MB`, the peak resident size the draws added to the map's: run one map per process
// to read it); the warm redraw's frame ratio beside it (`ratio`: redraw / one frame copy of the
// window), and the stamps the shaper made in the warm redraw (`shaped_in_redraw`: 0 when every
// text it writes is kept or written from its glyphs).
#include "core/Layer_store.h"
#include "core/Preferences.h"
#include "platform/Graphics.h"
#include "render/Draw_layers.h"
#include "render/Renderer.h"
#include "state/View_state.h"
#include "symbols/Symbol_sets.h"
#include "view/View_buffers.h"

#include "Bench_terrain.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The largest resident size of the process so far, in MB.
double PeakRssMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

constexpr int kTexts = 48000, kWinW = 1600, kWinH = 1000, kCell = 6, kLabelSide = 250, kLabelCell = 4;

// The maps: the long sentences with words the glyphs write, the long sentences with a ligature
// in each, the short labels.
enum MapCase { kLongPlain = 0, kLongLigatures = 1, kShortLabels = 2 };

// The peak resident sizes before the map was built and after.
double g_beforeMap = 0, g_afterMap = 0;

// The text of location `h` of the map.
QString CaseText(int which, std::size_t h)
{
    if (which == kShortLabels) {
        static const char* const kLabels[] = {"Cliff", "Field", "Office", "Fifth Wood", "Hill",  "Ford",
                                              "Marsh", "Town",  "Bridge", "Old Mill",   "Ridge", "Lake"};
        return QString::fromLatin1(kLabels[(h * 7 + h / 250) % 12]);
    }
    static const char* const kPlain[] = {"the",  "old",   "road", "from",  "ford",   "climbs", "through", "beech",
                                         "woods", "pass", "toll", "house", "stood", "until",  "storm",   "mill"};
    static const char* const kLigatures[] = {"the",   "old",   "road", "from",  "ford",   "cliffs", "through", "fields",
                                             "woods", "fifth", "toll", "house", "stood", "flood",  "storm",   "mill"};
    const char* const* words = which == kLongLigatures ? kLigatures : kPlain;
    QString s;
    for (std::size_t w = 0; s.size() < 204; ++w) {
        s += QString::fromLatin1(words[(h * 7 + w * 5 + w * w) % 16]);
        s += QLatin1Char(' ');
    }
    return s + QString::number(h);
}

// A hex-column map that fits in the window at its one zoom level, with a symbol and a text in
// every location (a different one in each location of the long sentences). False when it does
// not fit. Each map is built once per process.
bool BuildTextMap(int which)
{
    static int built = -1;
    static bool fits = false;
    if (built == which) return fits;
    built = which;
    g_beforeMap = PeakRssMB();
    const int cell = which == kShortLabels ? kLabelCell : kCell;
    BuildBenchTerrainSet({cell}, 1, 2, false);
    const int sx = HexStepX[0], sy = HexStepY[0];
    int rows = 0, cols = 0;
    if (which == kShortLabels) {
        rows = cols = kLabelSide;
    } else {
        rows = (kWinH - sy) / sy;
        cols = (kTexts + rows - 1) / rows;
    }
    fits = sx > 0 && sy > 0 && (cols + 1) * sx <= kWinW && (rows + 1) * sy <= kWinH;
    if (!fits) return false;
    ResetLayerStoreGlobals();
    MapData.MapLoaded = 1;
    MapData.MapCols = cols;
    MapData.MapRows = rows;
    MapData.MapHexCount = cols * rows;
    const std::size_t n = std::size_t(cols) * std::size_t(rows);
    auto add = [](layer_struct&& L) {
        L.LayerVisible = 1;
        MapLayers.push_back(std::move(L));
        LayerDrawOrder.push_back(int(MapLayers.size()) - 1);
    };
    layer_struct syms;
    syms.LayerType = LayerSymbols;
    syms.HexSymbolLists.resize(n);
    for (std::size_t h = 0; h < n; ++h) syms.HexSymbolLists[h] = {int(h % 2)};
    add(std::move(syms));
    layer_struct text;
    text.LayerType = LayerText;
    text.HexTextLists.resize(n);
    for (std::size_t h = 0; h < n; ++h) {
        text_struct t;
        t.FontName = QStringLiteral("DejaVu Sans");
        t.Text = CaseText(which, h);
        t.TextColour = 0xFFFFFF;
        t.FontSizes = {6};
        t.TextAnchors = {8};
        text.HexTextLists[h] = {t};
    }
    add(std::move(text));
    Prefs.PrefTableColor = 0x406040;
    ZoomByLevel = 1;
    ZoomLevel = 0;
    MapWinWidth = kWinW;
    MapWinHeight = kWinH;
    ViewWidthPx = sx + kWinW;
    ViewHeightPx = sy + kWinH;
    for (ViewBufferHolder* b : {&MapBufferHolder, &OverlayBufferHolder, &ObjectHitBitmapHolder}) {
        b->Free();
        b->Hold(std::make_unique<TBitmap>(ViewWidthPx, ViewHeightPx, pf24bit));
    }
    ViewTopLeftHex = 0;
    g_afterMap = PeakRssMB();
    return true;
}

void CopyFrame(const TBitmap& from, TBitmap& to)
{
    const std::size_t bytes = std::size_t(to.Width()) * 4;
    for (int y = 0; y < to.Height(); ++y) std::memcpy(to.ScanLine(y), from.ScanLine(y), bytes);
}

// Each turn: the first draw with every text cache emptied, a warm redraw, ten frame copies.
// Argument: the map (MapCase).
void BM_AllTextsInViewMemory(benchmark::State& state)
{
    if (!BuildTextMap(int(state.range(0)))) {
        state.SkipWithError("the map does not fit in the window");
        return;
    }
    TBitmap window(kWinW, kWinH, pf24bit);
    double first = 0, warm = 0, copy = 0, shaped = 0;
    for (auto _ : state) {
        ClearTextStampCache();
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(RedrawMap());
        const auto t1 = Clock::now();
        const std::int64_t shapedBefore = TextEntryStampsMade(false);
        benchmark::DoNotOptimize(RedrawMap());
        const auto t2 = Clock::now();
        shaped += double(TextEntryStampsMade(false) - shapedBefore);
        for (int i = 0; i < 10; ++i) CopyFrame(*MapBuffer, window);
        copy += Seconds(t2, Clock::now()) / 10;
        first += Seconds(t0, t1);
        warm += Seconds(t1, t2);
    }
    const double it = double(state.iterations()), px = double(ViewWidthPx) * double(ViewHeightPx);
    state.counters["first_ms"] = 1000 * first / it;
    state.counters["redraw_ms"] = 1000 * warm / it;
    state.counters["first_ratio"] = first / copy;
    state.counters["ratio"] = warm / copy;
    state.counters["stamps_per_px"] = double(TextStampsHeldBytes()) / px;
    state.counters["text_caches_per_px"] = double(TextCachesHeldBytes()) / px;
    state.counters["budget_per_px"] = double(TextEntryStampBudget()) / px;
    state.counters["stamps_kept"] = double(TextEntryStampCount());
    state.counters["shaped_in_redraw"] = shaped / it;
    state.counters["map_rss_MB"] = g_afterMap - g_beforeMap;
    state.counters["draw_rss_MB"] = PeakRssMB() - g_afterMap;
}
BENCHMARK(BM_AllTextsInViewMemory)
    ->Arg(kLongPlain)
    ->Arg(kLongLigatures)
    ->Arg(kShortLabels)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The text tool's edit of one text of that map: the user types a letter at the end of a text in
// the middle of the view, or takes it away again (turn by turn), and the program changes the
// text as the text panel's handler does (its text set anew from the panel's box: the panel takes
// no undo step for it), redraws the parts of the view that text's drawing reaches, as the
// handler has the window do, and later the whole view (a redraw that moves nothing). Counters:
// each of those redraws in ms and as a ratio to a warm redraw of the view (`warm_ms`, measured
// after them in the same turn). Argument: the map (kLongPlain or kLongLigatures).
void BM_TextEditRedraw(benchmark::State& state)
{
    if (!BuildTextMap(int(state.range(0)))) {
        state.SkipWithError("the map does not fit in the window");
        return;
    }
    constexpr int kTextSlot = 1;
    const int h = MapData.MapHexCount / 2 + MapData.MapCols / 2;
    ClearTextStampCache();
    RedrawMap();
    RedrawMap();
    const QString typed = MapLayers[kTextSlot].HexTextLists[std::size_t(h)][0].Text + QLatin1Char('e');
    double region = 0, whole = 0, warm = 0;
    bool added = false;
    for (auto _ : state) {
        added = !added;
        const QString box = added ? typed : typed.left(typed.size() - 1);   // what the panel's box holds
        const auto t0 = Clock::now();
        text_struct* t = &MapLayers[kTextSlot].HexTextLists[std::size_t(h)][0];
        t->Text = QString(box.constData(), box.size());
        MapModified = 1;
        benchmark::DoNotOptimize(RedrawLocations({h}));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(RedrawMap());
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(RedrawMap());
        const auto t3 = Clock::now();
        region += Seconds(t0, t1);
        whole += Seconds(t1, t2);
        warm += Seconds(t2, t3);
    }
    const double it = double(state.iterations());
    state.counters["region_ms"] = 1000 * region / it;
    state.counters["whole_ms"] = 1000 * whole / it;
    state.counters["warm_ms"] = 1000 * warm / it;
    state.counters["region_ratio"] = region / warm;
    state.counters["whole_ratio"] = whole / warm;
    state.counters["text_caches_per_px"] = double(TextCachesHeldBytes()) / (double(ViewWidthPx) * double(ViewHeightPx));
    state.counters["draw_rss_MB"] = PeakRssMB() - g_afterMap;
}
BENCHMARK(BM_TextEditRedraw)->Arg(kLongPlain)->Arg(kLongLigatures)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
