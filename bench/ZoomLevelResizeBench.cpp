// Resizing one zoom level of a terrain set of 2,000 hex symbols ("Adjust Zoom Levels", +5 pixels
// in place), next to stretching the same cells into one new sheet in the same run ("ratio" =
// resize / stretch; it should stay at 3 or below).
#include "platform/Graphics.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "symedit/forms/TReSizeSyms.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <chrono>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// 2,000 cells of 60 pixels at 50 a row make a sheet 3,000 pixels wide and 40 rows (2,400 pixels)
// high.
constexpr int kSymbols = 2000;
constexpr int kCell = 60;
constexpr int kPerRow = 50;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A one-level hex set of kSymbols cells of kCell, each a full hexagon of its own colour.
void BuildSet()
{
    ResetSymbolSetsGlobals();
    TerrainSymbolSets.resize(1);
    symbol_data& set = TerrainSymbolSets[0];
    set.Kind = 1;
    set.HexShaped = 1;
    set.GridKind = 1;
    set.ZoomCount = 1;
    set.CellSizes = {kCell};
    // Ceiling division, so a last part-filled row is counted: (2000 + 49) / 50 = 40.
    const int rows = (kSymbols + kPerRow - 1) / kPerRow;
    TBitmap hex(kCell, kCell, pf24bit);
    DrawHexMaskShape(kCell, 1, &hex);
    InvertBlackWhite(&hex);
    QImage sheet(kPerRow * kCell, rows * kCell, QImage::Format_RGB32);
    sheet.fill(0xFF000000u);
    set.Symbols.resize(kSymbols);
    for (int i = 0; i < kSymbols; ++i) {
        symbol_data_struct& s = set.Symbols[i];
        s.Name = QStringLiteral("S%1").arg(i);
        const int x = (i % kPerRow) * kCell, y = (i / kPerRow) * kCell;
        // Each edge list has one entry, as the set has one zoom level. Cell 123, for example, lies
        // at column 23 and row 2, giving Left 1380, Top 120, Right 1439 and Bottom 179.
        s.Left = {x};
        s.Top = {y};
        s.Right = {x + kCell - 1};
        s.Bottom = {y + kCell - 1};
        // The colour varies with the index so that neighbouring cells differ. Cell 7 gets qRgb(47,
        // 61, 90).
        const QRgb colour = qRgb(40 + i % 200, 60 + (i / 7) % 180, 90);
        const QImage& m = hex.Image();
        for (int r = 0; r < kCell; ++r) {
            const QRgb* in = reinterpret_cast<const QRgb*>(m.constScanLine(r));
            QRgb* out = reinterpret_cast<QRgb*>(sheet.scanLine(y + r)) + x;
            // A pixel takes the cell's colour where the inverted mask is not black; every other
            // pixel stays black.
            for (int c = 0; c < kCell; ++c) out[c] = (in[c] & 0xFFFFFF) ? colour : 0xFF000000u;
        }
    }
    set.Sheets.resize(1);
    set.Sheets[0].Sheet = std::make_unique<TBitmap>();
    set.Sheets[0].Sheet->SetImage(sheet);
    set.DisplayOrder.resize(kSymbols);
    // The display order is the identity, and the working order below starts as a copy of it.
    for (int i = 0; i < kSymbols; ++i) set.DisplayOrder[i] = i;
    set.WorkingOrder = set.DisplayOrder;
    SetZoomLevelCount(1);
    BuildHexMasks(1);
    SymbolEditKind = 1;
}

// The baseline: every cell stretched to the new size into one sheet.
void StretchCells(int size)
{
    const symbol_data& set = TerrainSymbolSets[0];
    const QImage& from = set.Sheets[0].Sheet->Image();
    // The new sheet keeps 50 cells a row and 40 rows, each cell now size pixels square.
    QImage sheet(kPerRow * size, ((kSymbols + kPerRow - 1) / kPerRow) * size, QImage::Format_RGB32);
    sheet.fill(0xFF000000u);
    for (int i = 0; i < kSymbols; ++i) {
        const symbol_data_struct& s = set.Symbols[i];
        const QImage cell = from.copy(s.Left[0], s.Top[0], kCell, kCell)
                                .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                .convertToFormat(QImage::Format_RGB32);
        const int x = (i % kPerRow) * size, y = (i / kPerRow) * size;
        // RGB32 pixels are 4 bytes each, so the cell's x offset and the row length are both scaled
        // by 4.
        for (int r = 0; r < size; ++r) std::memcpy(sheet.scanLine(y + r) + 4 * x, cell.constScanLine(r), 4u * size);
    }
    // This keeps the compiler from discarding the unused sheet and with it the timed work.
    benchmark::DoNotOptimize(sheet.constBits());
}

void BM_ResizeZoomLevelRatio(benchmark::State& state)
{
    TReSizeSyms window;
    double resize = 0, stretch = 0;
    for (auto _ : state) {
        // ResizeLevel changes the set in place, so each pass starts again from freshly built
        // 60-pixel cells. Building the set is left out of both timings.
        BuildSet();
        const auto t0 = Clock::now();
        window.ResizeLevel(true, 5, 0, 1, false);
        const auto t1 = Clock::now();
        // The stretch must read the original cells, not the ones resized just before.
        BuildSet();
        const auto t2 = Clock::now();
        StretchCells(kCell + 5);
        const auto t3 = Clock::now();
        resize += Seconds(t0, t1);
        stretch += Seconds(t2, t3);
    }
    const double it = double(state.iterations());
    state.counters["resize_ms"] = 1000 * resize / it;
    state.counters["stretch_ms"] = 1000 * stretch / it;
    state.counters["ratio"] = resize / stretch;
    // The globals are reset so that a benchmark run after this one does not see the set or the
    // editor state.
    ResetSymbolSetsGlobals();
    ResetSymbolEditorStateGlobals();
}
BENCHMARK(BM_ResizeZoomLevelRatio)->Unit(benchmark::kMillisecond);

}  // namespace
